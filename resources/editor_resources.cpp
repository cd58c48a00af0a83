// The editor's own resources: the cursors of the view, toolbar 128 and its pictures (bitmap 262),
// the print and shape drop-down menus, the scale factor dialog, the template bar and its gallery
// picture (bitmap 155), the preview bar and the strings these name. The pictures are drawn by make_pictures.py.

#include "resources/editor_resources.h"

#include "platform/win/controls.h"
#include "platform/win/dialog_template.h"
#include "platform/win/menu.h"
#include "platform/win/resources.h"
#include "platform/win/toolbar.h"

namespace {

// Holds the editor's cursors, strings, bitmaps, menus, keys, dialogs and toolbar as constant
// tables, which RegisterEditorResources hands to the resource registers once. The command number
// ties the tables together: 57607, for instance, is a toolbar button, an entry of the print menu,
// the key Ctrl+P and a string with its help text. A changed number therefore has to be changed in
// each table that has it. Resource kinds are registered separately, so one number may serve two
// kinds, as 128 does for the keys and the toolbar, and 151 for a cursor and a dialog.
const vistrel::CursorResource kCursors[] = {
    {151, "cursor_151", {1, 1}},   {152, "cursor_152", {1, 1}},   {179, "cursor_179", {15, 15}},
    {180, "cursor_180", {15, 15}}, {181, "cursor_181", {15, 15}}, {182, "cursor_182", {1, 1}},
    {183, "cursor_183", {15, 15}}, {184, "cursor_184", {15, 15}}, {185, "cursor_185", {15, 15}},
    {186, "cursor_186", {15, 15}}, {187, "cursor_187", {1, 1}},   {188, "cursor_188", {15, 15}},
    {189, "cursor_189", {15, 15}}, {190, "cursor_190", {15, 15}}, {191, "cursor_191", {15, 15}},
    {192, "cursor_192", {15, 15}}, {193, "cursor_193", {15, 15}}, {194, "cursor_194", {1, 1}},
    {195, "cursor_195", {15, 15}}, {196, "cursor_196", {15, 15}}, {197, "cursor_197", {15, 15}},
    {198, "cursor_198", {15, 15}}, {199, "cursor_199", {1, 1}},   {200, "cursor_200", {1, 1}},
    {201, "cursor_201", {15, 15}},
};

// The text for a command has two parts split by a line feed, as in MFC: the status bar prompt,
// then the tooltip. The file filters 51599 and 51601 are pairs of label and pattern, separated by
// bars and closed by a double bar. Windows file dialogs count filters from 1, so in 51601 filter 1
// is *.bmp and filter 5 is *.png; moving a pair changes what an index means.
const vistrel::StringResource kStrings[] = {
    {32820, "Show/Hide Template Gallery\nShow/Hide Template Gallery(F4)"},
    {57600, "Create a new document\nNew Document (Ctrl+N)"},
    {57601, "Open an existing document\nOpen File (Ctrl+O)"},
    {57604, "Save the document under a new name\nSave As"},
    {57607, "Print the page\nPrint (Ctrl+P)"},
    {33018, "Save a region of the page as a picture\nSave Select Region"},
    {57635, "Cut the selection to the clipboard\nCut (Ctrl+X)"},
    {57634, "Copy the selection to the clipboard\nCopy (Ctrl+C)"},
    {57637, "Paste from the clipboard\nPaste (Ctrl+V)"},
    {32887, "Delete the selection\nDelete (Del)"},
    {57643, "Undo the last action\nUndo (Ctrl+Z)"},
    {57644, "Redo the action undone last\nRedo (Ctrl+Y)"},
    {32780, "Select shapes\nSelect Tool"},
    {32782, "Draw rectangle, please use the Key of Shift, Alt and Ctrl\nDraw Rectangle"},
    {32783, "Draw ellipse, please use the Key of Shift, Alt and Ctrl\nDraw Ellipse"},
    {32781, "Draw line\nDraw Line"},
    {32847, "Draw arc\nDraw Arc"},
    {32849, "Draw Bezier curve\nDraw Bezier"},
    {32815, "Draw a connector between shapes\nSmart Connector Tool"},
    {32784, "Add text\nText Tool"},
    {32851, "Insert a picture file\nInsert Picture"},
    {32790, "Format the text\nFormat Text"},
    {32786, "Format the line\nFormat Line"},
    {32787, "Fill the shape\nFill Shape"},
    {32898, "Format the selected shapes\nFormat Shapes"},
    {32895, "About the editor\nAbout"},
    {51447, "Arial"},
    {51539, "Draw"},
    {51599, "Kanvo Graphic File(*.kvd)|*.kvd|Kanvo XML File(*.xml)|*.xml||"},
    {51601, "Window Bitmap(*.bmp;*.dib)|*.bmp|JPEG File Change Format(*.jpg)|*.jpg|Joint Photegraphic Experts Group "
            "GFIT(*.gif)|*.gif|Tagged Image File Format(*.tif)|*.tif|Portable Network Graphics(*.png)|*.png|Windows "
            "Metafile(*.wmf)|*.wmf|Windows Enhance Metafile(*.emf)|*.emf||"},
    {61705, "Failed to execute the command."},
};

// Bitmap 262 has the same picture name, toolbar_128, as kToolBar, so a change to that picture
// affects both.
const vistrel::BitmapResource kBitmaps[] = {
    {262, "toolbar_128"},
    {155, "bitmap_155"},
    // The print preview bar's button strips (resources/make_button_pictures.py).
    {304, "bitmap_304"},
    {305, "bitmap_305"},
    {306, "bitmap_306"},
    {307, "bitmap_307"},
    {308, "bitmap_308"},
    {309, "bitmap_309"},
    {310, "bitmap_310"},
};

// The single top entry is a holder. Win32 shows a drop-down from a popup, so code that opens this
// menu has to take its first submenu, and the holder's own text is not seen then. The shortcut
// after a tab is text only; the key works through kFrameKeys, where Ctrl+Shift+P sends 57606.
const MenuTemplate kPrintMenu{242,
                              {{"Print menu",
                                0,
                                MF_POPUP,
                                {{"Print Pa&ge Setup\tCtlr+Shift+P", 57606, 0, {}},
                                 {"Print Pre&view", 57609, 0, {}},
                                 {"&Print...\tCtrl+P", 57607, 0, {}}}}}};

// Popups that the shape drop-down menu and the shape's context menu share.
const MenuItemTemplate kGroupingPopup{
    "&Grouping", 0, MF_POPUP, {{"&Group\tShift+Ctrl+G", 32870, 0, {}}, {"&Ungroup\tShift+Ctrl+U", 32871, 0, {}}}};
// Popup entries and separators have id 0, since they send no command, and flag 0 marks a plain
// command entry. The keys shown for 32872 to 32875 repeat what kFrameKeys defines, so a change of
// key has to be made in both places.
const MenuItemTemplate kRotatePopup{"&Rotate or Flip",
                                    0,
                                    MF_POPUP,
                                    {{"Rotate &Left\tCtrl+L", 32872, 0, {}},
                                     {"Rotate &Right\tCtrl+R", 32873, 0, {}},
                                     {"Flip &Horizontal\tCtrl+H", 32874, 0, {}},
                                     {"Flip &Verctical\tCtrl+F", 32875, 0, {}}}};
// A bare list of entries and not a finished popup, because the two menus that use it give it
// different titles: "&Order" in kShapeMenu and "Layer" in kShapeContextMenu.
const std::vector<MenuItemTemplate> kOrderItems{{"Bring to &Front", 32876, 0, {}},
                                                {"Send to &Back", 32877, 0, {}},
                                                {"Bring to F&orward", 32878, 0, {}},
                                                {"Send to B&ackward", 32879, 0, {}}};
// The ids do not follow the order on screen: left, center and right are 32802, 32804 and 32803,
// and top, middle and bottom are 32805, 32808 and 32806. The gap, 32807, is a command of
// kDistributePopup, so the kind of alignment cannot be worked out from an entry's position.
const MenuItemTemplate kAlignPopup{"&Align",
                                   0,
                                   MF_POPUP,
                                   {{"&Left", 32802, 0, {}},
                                    {"&Center", 32804, 0, {}},
                                    {"&Right", 32803, 0, {}},
                                    {"", 0, MF_SEPARATOR, {}},
                                    {"&Top", 32805, 0, {}},
                                    {"&Middle", 32808, 0, {}},
                                    {"&Bottom", 32806, 0, {}}}};
// Together with kAlignPopup these commands fill 32802 to 32813, except for Vertical Spacing, which
// is 32816. A range stretched to take it in would also catch 32815, the Smart Connector command.
const MenuItemTemplate kDistributePopup{"&Distribute",
                                        0,
                                        MF_POPUP,
                                        {{"Horizon Center Page", 32807, 0, {}},
                                         {"Vertical Middle Page", 32809, 0, {}},
                                         {"", 0, MF_SEPARATOR, {}},
                                         {"Horizontal Spacing", 32810, 0, {}},
                                         {"Vertical Spacing", 32816, 0, {}},
                                         {"Same Width", 32811, 0, {}},
                                         {"Same Height", 32812, 0, {}},
                                         {"Same Size", 32813, 0, {}}}};

// Four of the five popups are the shared ones, so an edit to one of them shows up here and in the
// shape's context menu alike.
const MenuTemplate kShapeMenu{
    263,
    {{"&Shape",
      0,
      MF_POPUP,
      {kGroupingPopup, kRotatePopup, {"&Order", 0, MF_POPUP, kOrderItems}, kAlignPopup, kDistributePopup}}}};

// The shape's context menu.
const MenuTemplate kShapeContextMenu{243,
                                     {{"Right Menu",
                                       0,
                                       MF_POPUP,
                                       {{"Cu&t\tCtrl+X", 57635, 0, {}},
                                        {"&Copy\tCtrl+C", 57634, 0, {}},
                                        {"Paste\tCtrl+V", 57637, 0, {}},
                                        {"", 0, MF_SEPARATOR, {}},
                                        {"Shape Format",
                                         0,
                                         MF_POPUP,
                                         {{"&Text...", 32790, 0, {}},
                                          {"&Line...", 32786, 0, {}},
                                          {"&Fill...", 32787, 0, {}},
                                          {"&Protection...", 32869, 0, {}}}},
                                        kGroupingPopup,
                                        kRotatePopup,
                                        {"Layer", 0, MF_POPUP, kOrderItems},
                                        kAlignPopup,
                                        kDistributePopup,
                                        {"", 0, MF_SEPARATOR, {}},
                                        {"&Insert Hyperlink", 32899, 0, {}},
                                        {"Export Shape...", 32893, 0, {}}}}}};

// The empty page's context menu.
const MenuTemplate kEmptyPageMenu{245,
                                  {{"RClick None",
                                    0,
                                    MF_POPUP,
                                    {{"&Paste", 33030, 0, {}},
                                     {"Select All\tCtrl+A", 32819, 0, {}},
                                     {"", 0, MF_SEPARATOR, {}},
                                     {"&Insert",
                                      0,
                                      MF_POPUP,
                                      {{"&Rectanle\tCtrl+1", 32844, 0, {}},
                                       {"&Ellipse\tCtrl+2", 32845, 0, {}},
                                       {"&Line\tCtrl+3", 32846, 0, {}},
                                       {"&Arc\tCtrl+4", 32847, 0, {}},
                                       {"&Curve\tCtrl+5", 32848, 0, {}},
                                       {"&Bezier\tCtrl+6", 32849, 0, {}},
                                       {"", 0, MF_SEPARATOR, {}},
                                       {"&Text\tCtrl+7", 32850, 0, {}},
                                       {"&Picture...", 32851, 0, {}},
                                       {"&Smart Connector\tCtrl+8", 32815, 0, {}},
                                       {"OLE Object...", 57856, 0, {}}}},
                                     {"&Format",
                                      0,
                                      MF_POPUP,
                                      {{"&Text...", 32790, 0, {}},
                                       {"&Line...", 32786, 0, {}},
                                       {"&Fill...", 32867, 0, {}},
                                       {"&Shadow...", 32868, 0, {}},
                                       {"&Protection...", 32869, 0, {}}}},
                                     {"", 0, MF_SEPARATOR, {}},
                                     {"Show &Grid", 32821, 0, {}},
                                     {"S&nap Grid", 32888, 0, {}},
                                     {"Show Connect Point", 32824, 0, {}},
                                     {"", 0, MF_SEPARATOR, {}},
                                     {"&Page Setup...", 32770, 0, {}}}}}};

// Virtual-key code of F4.
constexpr WORD kKeyF4 = 0x73;
// With FVIRTKEY the key is a virtual-key code, which for letters and digits equals the upper-case
// character. A lower-case 'p' would be 0x70, the code of F1, so the letters in the table have to
// stay upper-case. '1' to '8' mean the main digit keys, not those of the number pad.
constexpr BYTE kCtrl = FVIRTKEY | FCONTROL;
// Modifiers have to match exactly, so 'P' can stand in the table twice: Ctrl+P sends 57607 and
// Ctrl+Shift+P sends 57606.
constexpr BYTE kCtrlShift = FVIRTKEY | FCONTROL | FSHIFT;
// On keyboard layouts with an AltGr key, Windows reports that key as Ctrl+Alt, so AltGr with T or
// N triggers these commands too.
constexpr BYTE kCtrlAlt = FVIRTKEY | FCONTROL | FALT;

// The frame's keys, translated before the view's key handler sees them. Delete is not here: the
// view's own key handler deletes shapes and guidelines together.
const AcceleratorTemplate kFrameKeys{128,
                                     {// Files and edits.
                                      {kCtrl, 'N', 57600},
                                      {kCtrl, 'O', 57601},
                                      {kCtrl, 'P', 57607},
                                      {kCtrlShift, 'P', 57606},
                                      {kCtrl, 'X', 57635},
                                      {kCtrl, 'C', 57634},
                                      {kCtrl, 'V', 57637},
                                      {kCtrl, 'Z', 57643},
                                      {kCtrl, 'Y', 57644},
                                      {kCtrl, 'A', 32819},
                                      // Tools and view.
                                      {kCtrlAlt, 'T', 32824},
                                      {kCtrl, '1', 32844},
                                      {kCtrl, '2', 32845},
                                      {kCtrl, '3', 32846},
                                      {kCtrl, '4', 32847},
                                      {kCtrl, '5', 32848},
                                      {kCtrl, '6', 32849},
                                      {kCtrl, '7', 32850},
                                      {kCtrl, '8', 32815},
                                      {kCtrlAlt, 'N', 32817},
                                      // Arrange.
                                      {kCtrlShift, 'G', 32870},
                                      {kCtrlShift, 'U', 32871},
                                      {kCtrl, 'L', 32872},
                                      {kCtrl, 'R', 32873},
                                      {kCtrl, 'B', 32877},
                                      {kCtrl, 'H', 32874},
                                      {kCtrl, 'F', 32875},
                                      // Frame.
                                      {FVIRTKEY, kKeyF4, 32820},
                                      {FVIRTKEY, VK_F5, 32825}}};

// This is the value of BS_OWNERDRAW. Button types are numbers in the low bits and not separate
// flags, so another type cannot be added: 0x0B | BS_DEFPUSHBUTTON (0x01) is still 0x0B.
constexpr DWORD kOwnerDraw = 0x0000000B;
constexpr DWORD kHidden = 0x10000000;

// The bit 0x80 has this meaning for a dialog only; on an edit field the same bit is
// ES_AUTOHSCROLL, so this set must not be used for controls. WS_SYSMENU adds the close box, which
// a Win32 dialog reports as IDCANCEL (2), the id of the Cancel button.
constexpr DWORD kModalFrame = 0x80 /* DS_MODALFRAME */ | WS_POPUP | WS_CAPTION | WS_SYSMENU;

// A modal dialog with a title bar like the others; the factor field takes the keyboard as it opens
// (the first control that Tab reaches), and Return presses OK.
const DialogTemplate kScaleFactorDialog{150,
                                        "Scale Factor",
                                        kModalFrame,
                                        0,
                                        0,
                                        95,
                                        46,
                                        "Arial",
                                        9,
                                        {{"STATIC", "Factor:", 0xFFFF, 0, 8, 10, 27, 10},
                                         {"EDIT", "", 1000, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 37, 8, 41, 12},
                                         {"STATIC", "%", 0xFFFF, 0, 81, 10, 8, 10},
                                         {"BUTTON", "OK", 1, BS_DEFPUSHBUTTON | WS_TABSTOP, 8, 27, 36, 14},
                                         {"BUTTON", "Cancel", 2, BS_PUSHBUTTON | WS_TABSTOP, 51, 27, 36, 14}}};

// The template gives a size and a font but no controls, so whatever the bar shows has to be
// created or painted by code.
const DialogTemplate kTemplateBarDialog{151, "", 0, 0, 0, 122, 150, "Arial", 9, {}};

// Owner-drawn buttons paint nothing themselves: their parent has to draw each one when asked, and
// the captions here do not appear on their own. Close is the one ordinary button, so Windows draws
// its text. None of them has WS_TABSTOP, so Tab does not stop at them.
const DialogTemplate kPreviewBarDialog{246,
                                       "",
                                       0,
                                       0,
                                       0,
                                       219,
                                       18,
                                       "Arial",
                                       9,
                                       {{"BUTTON", "Print", 58116, kOwnerDraw, 4, 3, 15, 13},
                                        {"BUTTON", "Zoom In", 58117, kOwnerDraw, 22, 3, 15, 13},
                                        {"BUTTON", "Zoom Out", 58118, kOwnerDraw, 40, 3, 15, 13},
                                        {"BUTTON", "&Close", 58112, 0, 58, 3, 33, 13},
                                        {"BUTTON", "Previous Page", 58115, kOwnerDraw | kHidden, 99, 3, 15, 13},
                                        {"BUTTON", "Next Page", 58114, kOwnerDraw | kHidden, 119, 3, 15, 13},
                                        {"BUTTON", "One/Two Page", 58113, kOwnerDraw | kHidden, 137, 3, 15, 13}}};

// Zeros are separators: the 30 entries are 27 commands and 3 gaps. In a Win32 toolbar a separator
// uses up no picture, so 57635, at position 7 counted from 0, goes with picture 6. A command put
// in or taken out therefore needs the same change in the picture strip, or the later buttons show
// the wrong images. RGB(255, 0, 255) is magenta, the usual key colour for see-through pixels.
const vistrel::ToolBarResource kToolBar{
    128, "toolbar_128", RGB(255, 0, 255), {32820, 57600, 57601, 57604, 57607, 33018, 0,     57635, 57634, 57637,
                                           32887, 57643, 57644, 0,     32780, 32782, 32783, 32781, 32847, 32849,
                                           32815, 32784, 32851, 0,     32790, 32786, 32787, 32898, 32789, 32895}};

} // namespace

// Unlike the dialog files, which register themselves during start-up, these tables are not
// registered until this function is called, so the call has to come before the first use of a
// menu, cursor or string from here. It should not be made from another source file's static
// initialiser, because the tables with vectors may not be built yet at that point.
void RegisterEditorResources()
{
    // A local static is initialised once, even when several threads arrive together, so later
    // calls do nothing. If one of the calls inside throws, the static counts as not initialised
    // and the next call runs the whole list again, from the cursors on.
    static const bool registered = [] {
        vistrel::RegisterCursorResources(kCursors);
        vistrel::RegisterStringTable(kStrings);
        vistrel::RegisterBitmapResources(kBitmaps);
        // Menus, keys and dialogs go in by address. They are namespace-scope objects, so the
        // pointers stay good until static objects are destroyed at exit; a template built in a
        // local variable could not be passed this way.
        vistrel::RegisterMenuTemplate(&kPrintMenu);
        vistrel::RegisterMenuTemplate(&kShapeMenu);
        vistrel::RegisterMenuTemplate(&kShapeContextMenu);
        // The two context menus differ in some commands of the same name: Paste is 57637 for a
        // shape and 33030 for the empty page, and Fill is 32787 and 32867. A handler for one
        // number does not catch the other.
        vistrel::RegisterMenuTemplate(&kEmptyPageMenu);
        vistrel::RegisterAcceleratorTemplate(&kFrameKeys);
        vistrel::RegisterDialogTemplate(&kScaleFactorDialog);
        vistrel::RegisterDialogTemplate(&kTemplateBarDialog);
        vistrel::RegisterDialogTemplate(&kPreviewBarDialog);
        vistrel::RegisterToolBarResource(kToolBar);
        return true;
    }();
    (void)registered;
}
