// Modal requests of the GTK backend: each answer hook first, else the native dialog.

#include "platform/win/common_dialogs.h"
#include "platform/win/dialog.h"
#include "platform/win/gtk/gtk_internal.h"

#include <glib/gstdio.h>
#include <gtk/gtkunixprint.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace vistrel {

namespace {

// Runs message boxes, file, colour and print dialogs and popup menus, and readies the model's own
// dialogs, with an installed hook answering in place of the native widget. A native dialog is
// built over the owner's GtkWindow, run in a nested loop by RunNativeDialog, and destroyed by the
// method that made it once its result is read. The choices go back through the request passed in.
// Printing takes two steps: PrintDialog picks the output path and may queue a job, and
// PrintJobWritten later sends the finished file to the printer.
GtkWindow* OwnerWindow(CWnd* owner)
{
    GtkBackend::Impl* impl = CurrentImpl();
    owner = CWnd::GetSafeOwner(owner);
    // Without a node or a GtkWindow the answer is null, and the dialog then has no parent to be
    // centred on.
    GtkNode* n = impl && owner ? impl->Find(owner) : nullptr;
    return n && n->window ? GTK_WINDOW(n->window) : nullptr;
}

// Runs a GTK dialog to its answer with the model's input to its owner blocked meanwhile.
gint RunNativeDialog(GtkDialog* dialog)
{
    // The nested loop below lasts until the user answers, so a mouse capture held now would
    // otherwise stay in force throughout the dialog.
    if (CWnd::GetCapture())
        ReleaseCapture();
    // Centred on its owner by GTK itself, with or without a window manager to place it.
    if (gtk_window_get_transient_for(GTK_WINDOW(dialog)))
        gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ON_PARENT);
    return gtk_dialog_run(dialog);
}

} // namespace

int GtkBackend::MessageBox(CWnd* owner, const std::string& text, const std::string& caption, UINT type)
{
    MessageBoxRecord rec{text, caption, type, 0};
    // The hook sees the record with its answer still 0. Its reply is logged just like a user's.
    if (onMessageBox) {
        rec.answer = onMessageBox(rec);
        log_.push_back(rec);
        return rec.answer;
    }
    GtkMessageType icon = GTK_MESSAGE_OTHER;
    // The icon and the buttons sit in separate bits of the type: MB_YESNO | MB_ICONWARNING is
    // 0x34, which gives 0x30 here and 4 under MB_TYPEMASK.
    switch (type & 0xF0) {
    case MB_ICONERROR:
        icon = GTK_MESSAGE_ERROR;
        break;
    case MB_ICONQUESTION:
        icon = GTK_MESSAGE_QUESTION;
        break;
    case MB_ICONWARNING:
        icon = GTK_MESSAGE_WARNING;
        break;
    case MB_ICONINFORMATION:
        icon = GTK_MESSAGE_INFO;
        break;
    default:
        break;
    }
    // The text goes in as an argument of "%s", so a percent sign in it is shown and not read as a
    // format.
    GtkWidget* box = gtk_message_dialog_new(OwnerWindow(owner), GTK_DIALOG_MODAL, icon, GTK_BUTTONS_NONE, "%s",
                                            ShownText(text).c_str());
    gtk_window_set_title(GTK_WINDOW(box), ShownText(caption).c_str());
    // The buttons answer with their own ids (IDOK, IDYES, ...); closing the box is Cancel, or No, or OK.
    int closeAnswer = IDOK;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        gtk_dialog_add_buttons(GTK_DIALOG(box), "OK", IDOK, "Cancel", IDCANCEL, nullptr);
        closeAnswer = IDCANCEL;
        break;
    case MB_YESNO:
        gtk_dialog_add_buttons(GTK_DIALOG(box), "_Yes", IDYES, "_No", IDNO, nullptr);
        closeAnswer = IDNO;
        break;
    case MB_YESNOCANCEL:
        gtk_dialog_add_buttons(GTK_DIALOG(box), "_Yes", IDYES, "_No", IDNO, "Cancel", IDCANCEL, nullptr);
        closeAnswer = IDCANCEL;
        break;
    default:
        gtk_dialog_add_buttons(GTK_DIALOG(box), "OK", IDOK, nullptr);
        break;
    }
    gint r = RunNativeDialog(GTK_DIALOG(box));
    gtk_widget_destroy(box);
    // GTK's own responses, such as the one for closing the window, are negative, while the button
    // ids are positive. Closing a Yes/No box thus returns IDNO.
    rec.answer = r > 0 ? int(r) : closeAnswer;
    log_.push_back(rec);
    return rec.answer;
}

void GtkBackend::DialogReady(CDialog* dialog)
{
    // The handle is taken before the hook runs, because the hook may end and destroy the dialog.
    // Afterwards the pointer is only compared with what the handle finds, and used only if they
    // match.
    HWND h = dialog->m_hWnd;
    // The dialog is a modal window, also to a hook that answers it (a dialog shown while its owner
    // is disabled already is one, see WindowChanged).
    if (GtkNode* n = impl_->Find(dialog); n && n->window) {
        gtk_window_set_modal(GTK_WINDOW(n->window), TRUE);
        gtk_window_set_type_hint(GTK_WINDOW(n->window), GDK_WINDOW_TYPE_HINT_DIALOG);
    }
    if (onDialog) {
        onDialog(*dialog);
        // A hook that left the dialog open has given no answer: it is cancelled, as in headless.
        if (CWnd::FromHandle(h) == dialog && dialog->IsModalLoopRunning())
            dialog->EndDialog(IDCANCEL);
        return;
    }
    // Its loop runs until a button ends it.
}

namespace {

// ----- file chooser -----

// "Text|*.txt|All|*.*||" as (name, "*.a;*.b") pairs.
std::vector<std::pair<std::string, std::string>> FilterPairs(const std::string& filter)
{
    // A part is kept only when a bar closes it, so text after the last bar is dropped. The example
    // gives five parts: Text, *.txt, All, *.* and an empty one.
    std::vector<std::string> parts;
    std::string cur;
    for (char c : filter) {
        if (c == '|') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    std::vector<std::pair<std::string, std::string>> out;
    // Parts are taken in twos, and an empty name ends the list. With the five parts above i stops
    // at 4, leaving two pairs.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty())
            break;
        out.emplace_back(parts[i], parts[i + 1]);
    }
    return out;
}

bool FileExists(const std::string& path)
{
    return g_file_test(path.c_str(), G_FILE_TEST_EXISTS);
}

} // namespace

bool GtkBackend::FileDialog(CWnd* owner, FileDialogRequest& request)
{
    // The hook fills in the request itself, and none of the checks below are applied to its
    // answer.
    if (onFileDialog)
        return onFileDialog(request);
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        request.title.empty() ? (request.open ? "Open" : "Save As") : request.title.c_str(), OwnerWindow(owner),
        request.open ? GTK_FILE_CHOOSER_ACTION_OPEN : GTK_FILE_CHOOSER_ACTION_SAVE, "_Cancel", GTK_RESPONSE_CANCEL,
        request.open ? "_Open" : "_Save", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    std::vector<GtkFileFilter*> filters;
    for (const auto& [name, patterns] : FilterPairs(request.filter)) {
        GtkFileFilter* f = gtk_file_filter_new();
        gtk_file_filter_set_name(f, name.c_str());
        std::string p;
        // The loop runs one step past the end so that the last pattern, which has no semicolon
        // after it, is added too. Spaces are skipped: "*.a; *.b" gives "*.a" and "*.b".
        for (size_t i = 0; i <= patterns.size(); ++i) {
            if (i == patterns.size() || patterns[i] == ';') {
                if (!p.empty())
                    gtk_file_filter_add_pattern(f, p.c_str());
                p.clear();
            } else if (patterns[i] != ' ') {
                p += patterns[i];
            }
        }
        gtk_file_chooser_add_filter(chooser, f);
        // The chooser owns the filters; these pointers serve to match positions while the dialog
        // exists.
        filters.push_back(f);
    }
    // The index counts from 1. A value outside the list leaves the chooser's own default.
    if (request.filterIndex >= 1 && request.filterIndex <= int(filters.size()))
        gtk_file_chooser_set_filter(chooser, filters[size_t(request.filterIndex - 1)]);
    if (!request.initialDir.empty())
        gtk_file_chooser_set_current_folder(chooser, request.initialDir.c_str());
    if (!request.fileName.empty()) {
        // For saving, a bare name is no place on disk, so only a name with a directory selects a
        // file here. It follows the initial folder, so the directory in the name wins.
        if (request.open || request.fileName.find('/') != std::string::npos)
            gtk_file_chooser_set_filename(chooser, request.fileName.c_str());
        // "/tmp/a.txt" becomes "a.txt". For a name without a slash find_last_of gives npos, and
        // adding 1 wraps to 0, so the whole name is used.
        if (!request.open)
            gtk_file_chooser_set_current_name(chooser,
                                              request.fileName.substr(request.fileName.find_last_of('/') + 1).c_str());
    }
    bool ok = false;
    // Each continue below shows the same dialog again, with the user's folder and filter kept. The
    // request is not touched until a path has passed all the checks.
    while (RunNativeDialog(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        gchar* chosen = gtk_file_chooser_get_filename(chooser);
        if (!chosen)
            continue;
        std::string path = chosen;
        g_free(chosen);
        // The default extension goes onto a name typed without one before anything is asked about it.
        std::string name = path.substr(path.find_last_of('/') + 1);
        // With "txt" as the default, "report" becomes "report.txt", and the checks below then ask
        // about that file. A dot anywhere in the name counts as an extension.
        if (!request.defaultExt.empty() && name.find('.') == std::string::npos)
            path += "." + request.defaultExt;
        // Any answer but Yes, including closing the box, goes back to the chooser. The question
        // passes through MessageBox, so its hook and log apply here too.
        if (!request.open && (request.flags & OFN_OVERWRITEPROMPT) && FileExists(path) &&
            MessageBox(owner, path.substr(path.find_last_of('/') + 1) + " already exists.\nDo you want to replace it?",
                       request.title.empty() ? "Save As" : request.title, MB_YESNO | MB_ICONWARNING) != IDYES)
            continue;
        if (request.open && (request.flags & OFN_FILEMUSTEXIST) && !FileExists(path))
            continue;
        request.fileName = path;
        // The filter in use is turned back into its 1-based position; if it is none of ours,
        // filterIndex keeps its old value.
        GtkFileFilter* f = gtk_file_chooser_get_filter(chooser);
        for (size_t i = 0; i < filters.size(); ++i)
            if (filters[i] == f)
                request.filterIndex = int(i) + 1;
        ok = true;
        break;
    }
    gtk_widget_destroy(dialog);
    return ok;
}

// ----- colour chooser -----

namespace {

GdkRGBA RgbaOf(COLORREF c)
{
    return GdkRGBA{GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0, 1.0};
}

COLORREF ColorRefOf(const GdkRGBA& c)
{
    // Clamping keeps the product within a byte, and rounding to nearest lets RgbaOf's values come
    // back unchanged: 128 / 255.0 returns as 128, where plain truncation could lose one.
    auto byte = [](double v) { return BYTE(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return RGB(byte(c.red), byte(c.green), byte(c.blue));
}

} // namespace

bool GtkBackend::ColorDialog(CWnd* owner, ColorDialogRequest& request)
{
    if (onColorDialog)
        return onColorDialog(request);
    GtkWidget* dialog = gtk_color_chooser_dialog_new("Color", OwnerWindow(owner));
    GtkColorChooser* chooser = GTK_COLOR_CHOOSER(dialog);
    gtk_color_chooser_set_use_alpha(chooser, FALSE);
    // The sixteen custom colours stand as a palette of their own under the standard one.
    GdkRGBA custom[16];
    for (int i = 0; i < 16; ++i)
        custom[i] = RgbaOf(request.customColors[i]);
    // The sixteen colours are laid out eight to a line.
    gtk_color_chooser_add_palette(chooser, GTK_ORIENTATION_HORIZONTAL, 8, 16, custom);
    GdkRGBA initial = RgbaOf(request.color);
    gtk_color_chooser_set_rgba(chooser, &initial);
    if (request.flags & CC_FULLOPEN)
        g_object_set(dialog, "show-editor", TRUE, nullptr);
    bool ok = RunNativeDialog(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK;
    // On any other response neither the colour nor the custom colours are changed.
    if (ok) {
        GdkRGBA chosen;
        gtk_color_chooser_get_rgba(chooser, &chosen);
        request.color = ColorRefOf(chosen);
        // A colour made in the editor joins the custom colours, the oldest one giving way.
        if (std::find(std::begin(request.customColors), std::end(request.customColors), request.color) ==
            std::end(request.customColors)) {
            // Copying from the end downwards moves each colour one place on before it is
            // overwritten. The colour in slot 15 drops out and slot 0 is freed for the new one.
            for (int i = 15; i > 0; --i)
                request.customColors[i] = request.customColors[i - 1];
            request.customColors[0] = request.color;
        }
    }
    gtk_widget_destroy(dialog);
    return ok;
}

// ----- print dialog -----

namespace {

// A job on its way to a real printer: the dialog's choices, until the printing code has written it.
struct PendingPrint {
    std::string path;
    // These three are counted references taken by PrintDialog. Copying the struct does not add to
    // them, so exactly one copy may release them, as PrintJobWritten does.
    GtkPrinter* printer = nullptr;
    GtkPrintSettings* settings = nullptr;
    GtkPageSetup* setup = nullptr;
};

std::vector<PendingPrint>& Pending()
{
    // The vector is made on first use and never deleted, so no destructor runs on it at exit.
    static auto* p = new std::vector<PendingPrint>;
    return *p;
}

void JobSent(GtkPrintJob*, gpointer data, const GError*)
{
    // GTK calls this when it is done with the job, whether it succeeded or not. Only then can the
    // temporary file go; the path string was allocated for this call and is freed here.
    auto* path = static_cast<std::string*>(data);
    g_remove(path->c_str());
    delete path;
}

} // namespace

bool GtkBackend::PrintDialog(CWnd* owner, PrintDialogRequest& request)
{
    if (onPrintDialog)
        return onPrintDialog(request);
    GtkWidget* dialog = gtk_print_unix_dialog_new("Print", OwnerWindow(owner));
    GtkPrintUnixDialog* pd = GTK_PRINT_UNIX_DIALOG(dialog);
    gtk_print_unix_dialog_set_manual_capabilities(
        pd, GtkPrintCapabilities(GTK_PRINT_CAPABILITY_PAGE_SET | GTK_PRINT_CAPABILITY_COPIES |
                                 GTK_PRINT_CAPABILITY_COLLATE | GTK_PRINT_CAPABILITY_GENERATE_PDF));
    GtkPrintSettings* initial = gtk_print_settings_new();
    // The output format is preset to PDF, which is what the printing code writes.
    gtk_print_settings_set(initial, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    gtk_print_unix_dialog_set_settings(pd, initial);
    g_object_unref(initial);
    bool ok = RunNativeDialog(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK;
    if (ok) {
        GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(pd);
        // This returns a reference of our own, released at the end of the block.
        GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(pd);
        // The page range: all pages, or the first of the ranges given.
        request.allPages = gtk_print_settings_get_print_pages(settings) != GTK_PRINT_PAGES_RANGES;
        if (!request.allPages) {
            gint n = 0;
            GtkPageRange* ranges = gtk_print_settings_get_page_ranges(settings, &n);
            if (n > 0) {
                // GTK counts pages from 0 and the request from 1: a range of 1 to 3 becomes pages
                // 2 to 4. Taking the larger of start and end keeps toPage from falling below
                // fromPage.
                request.fromPage = UINT(std::max(0, ranges[0].start) + 1);
                request.toPage = UINT(std::max(ranges[0].start, ranges[0].end) + 1);
            } else {
                // Ranges were asked for but none given, so the whole document is printed.
                request.allPages = true;
            }
            g_free(ranges);
        }
        const char* uri = gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_URI);
        if (printer && gtk_printer_is_virtual(printer) && uri) {
            // Print to a file: the printing code writes the PDF there itself.
            gchar* file = g_filename_from_uri(uri, nullptr, nullptr);
            // A URI that is not a local file gives null, which becomes an empty path and makes the
            // dialog count as refused.
            request.outputPath = file ? file : "";
            g_free(file);
            ok = !request.outputPath.empty();
        } else if (printer) {
            // A real printer gets the PDF once it is written: into a file of our own meanwhile.
            gchar* tmp = nullptr;
            gint fd = g_file_open_tmp("vistrel-print-XXXXXX.pdf", &tmp, nullptr);
            if (fd >= 0 && tmp) {
                // Only the name is needed, since the printing code opens the file by its path. The
                // file itself stays, which keeps the name taken.
                close(fd);
                request.outputPath = tmp;
                // The path is the key by which PrintJobWritten finds this entry. The extra
                // references keep the printer, settings and page setup alive after the dialog is
                // destroyed.
                Pending().push_back(
                    PendingPrint{tmp, GTK_PRINTER(g_object_ref(printer)), GTK_PRINT_SETTINGS(g_object_ref(settings)),
                                 GTK_PAGE_SETUP(g_object_ref(gtk_print_unix_dialog_get_page_setup(pd)))});
            } else {
                ok = false;
            }
            g_free(tmp);
        } else {
            ok = false;
        }
        g_object_unref(settings);
    }
    gtk_widget_destroy(dialog);
    return ok;
}

void GtkBackend::PrintJobWritten(const std::string& path)
{
    auto& pending = Pending();
    auto it = std::find_if(pending.begin(), pending.end(), [&](const PendingPrint& p) { return p.path == path; });
    // A path that was not queued, such as that of a PDF printed to a file, needs nothing more and
    // is left on disk.
    if (it == pending.end())
        return;
    // The entry is copied out first, because erasing it makes the iterator invalid.
    PendingPrint job = *it;
    pending.erase(it);
    GtkPrintJob* pj = gtk_print_job_new("Vistrel", job.printer, job.settings, job.setup);
    GError* error = nullptr;
    // When sending starts, the file is left for JobSent to remove; when the source cannot be set,
    // no callback will come, so it is removed at once.
    if (gtk_print_job_set_source_file(pj, job.path.c_str(), &error))
        gtk_print_job_send(pj, &JobSent, new std::string(job.path), nullptr);
    else
        g_remove(job.path.c_str());
    if (error)
        g_error_free(error);
    g_object_unref(pj);
    // These release the references that PrintDialog stored in the entry.
    g_object_unref(job.printer);
    g_object_unref(job.settings);
    g_object_unref(job.setup);
}

// ----- popup menus -----

namespace {

struct MenuRun {
    GMainLoop* loop = nullptr;
    // Stays 0 when the menu is closed without a choice.
    UINT chosen = 0;
};

// "&Cut\tCtrl+X": the label with GTK's mnemonic mark, and the key hint as an accelerator shown beside it.
void LabelItem(GtkWidget* item, const std::string& text)
{
    // Without a tab, substr takes the whole text as the label and the hint stays empty.
    size_t tab = text.find('\t');
    std::string label = ShownText(text.substr(0, tab)), hint = tab == std::string::npos ? "" : text.substr(tab + 1);
    std::string mnemonic;
    // GTK marks the mnemonic with an underscore where the text uses an ampersand. "&Cut" becomes
    // "_Cut", "A && B" becomes "A & B", and "a_b" becomes "a__b" so that its underscore is shown
    // as such.
    for (size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '&' && i + 1 < label.size() && label[i + 1] == '&') {
            mnemonic += '&';
            ++i;
        } else if (label[i] == '&') {
            mnemonic += '_';
        } else if (label[i] == '_') {
            mnemonic += "__";
        } else {
            mnemonic += label[i];
        }
    }
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(item));
    gtk_label_set_text_with_mnemonic(GTK_LABEL(child), mnemonic.c_str());
    if (hint.empty())
        return;
    guint mods = 0;
    std::string key = hint;
    for (;;) {
        size_t plus = key.find('+');
        // A plus at the very end is the key itself: "Ctrl++" loses "Ctrl+" in the first round and
        // stops with "+" as the key.
        if (plus == std::string::npos || plus + 1 == key.size())
            break;
        std::string m = key.substr(0, plus);
        if (m == "Ctrl")
            mods |= GDK_CONTROL_MASK;
        else if (m == "Shift")
            mods |= GDK_SHIFT_MASK;
        else if (m == "Alt")
            mods |= GDK_MOD1_MASK;
        key = key.substr(plus + 1);
    }
    if (key == "Del")
        key = "Delete";
    else if (key == "Ins")
        key = "Insert";
    else if (key == "Esc")
        key = "Escape";
    // A single character is lowered, so "Ctrl+X" gives the key x with the Control mask; a longer
    // name has to be one that GDK knows.
    guint keyval = key.size() == 1 ? gdk_unicode_to_keyval(g_ascii_tolower(key[0])) : gdk_keyval_from_name(key.c_str());
    // This only displays the shortcut and binds no key. A hint GDK cannot name is appended to the
    // label as text instead.
    if (keyval != GDK_KEY_VoidSymbol && keyval != 0 && GTK_IS_ACCEL_LABEL(child))
        gtk_accel_label_set_accel(GTK_ACCEL_LABEL(child), keyval, GdkModifierType(mods));
    else
        gtk_label_set_text_with_mnemonic(GTK_LABEL(child), (mnemonic + "    " + hint).c_str());
}

GtkWidget* BuildMenu(const std::vector<PopupMenuItem>& items, MenuRun& run)
{
    GtkWidget* menu = gtk_menu_new();
    for (const PopupMenuItem& it : items) {
        GtkWidget* item;
        if (it.separator) {
            item = gtk_separator_menu_item_new();
        } else {
            // The empty label makes GTK create the label child that LabelItem then fills.
            item = it.checked ? gtk_check_menu_item_new_with_label("") : gtk_menu_item_new_with_label("");
            // Setting the check mark emits "activate", so it is done before the handler is
            // connected. Otherwise building the menu would already record this item as chosen.
            if (it.checked)
                gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), TRUE);
            LabelItem(item, it.text);
            gtk_widget_set_sensitive(item, !it.grayed);
            if (!it.submenu.empty()) {
                // The submenu shares the same run, so a choice at any depth ends up in one place.
                // The item that opens it gets no id and no handler.
                gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), BuildMenu(it.submenu, run));
            } else {
                g_object_set_data(G_OBJECT(item), "vistrel-id", GUINT_TO_POINTER(it.id));
                g_signal_connect(item, "activate", G_CALLBACK(+[](GtkMenuItem* mi, gpointer data) {
                                     static_cast<MenuRun*>(data)->chosen =
                                         GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(mi), "vistrel-id"));
                                 }),
                                 &run);
            }
        }
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    }
    gtk_widget_show_all(menu);
    return menu;
}

} // namespace

UINT GtkBackend::TrackPopupMenu(CWnd* owner, const std::vector<PopupMenuItem>& items, POINT screen)
{
    if (onPopupMenu)
        return onPopupMenu(items, screen);
    GtkBackend::Impl* impl = CurrentImpl();
    CWnd* topWnd = CWnd::GetSafeOwner(owner);
    GtkNode* top = impl && topWnd ? impl->Find(topWnd) : nullptr;
    // The model's screen points are placed by the client area's own window: the window manager's
    // frame and a header bar above it move it within the top-level window.
    GdkWindow* gw = top && top->window ? gtk_widget_get_window(top->layout) : nullptr;
    // Without a realised window there is nothing to place the menu against, and 0 means that
    // nothing was chosen.
    if (!gw)
        return 0;
    if (CWnd::GetCapture())
        ReleaseCapture();
    MenuRun run;
    GtkWidget* menu = BuildMenu(items, run);
    // The point in the owner's client area, from the model's screen coordinates.
    CRect tr;
    topWnd->GetWindowRect(&tr);
    // A screen point of (310, 220) with the owner's rectangle starting at (300, 200) becomes (10,
    // 20), a rectangle one pixel in size for GTK to anchor the menu's corner to.
    GdkRectangle at{screen.x - tr.left, screen.y - tr.top, 1, 1};
    run.loop = g_main_loop_new(nullptr, FALSE);
    g_signal_connect(menu, "deactivate", G_CALLBACK(+[](GtkMenuShell*, gpointer data) {
                         // The item's activation comes after the menu closes: end the loop from an idle.
                         g_idle_add(
                             [](gpointer d) {
                                 g_main_loop_quit(static_cast<GMainLoop*>(d));
                                 return G_SOURCE_REMOVE;
                             },
                             data);
                     }),
                     run.loop);
    gtk_menu_popup_at_rect(GTK_MENU(menu), gw, &at, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, nullptr);
    // Waits here until the menu has closed. The run structure lives on this stack frame, so the
    // menu whose handlers point to it is destroyed before returning.
    g_main_loop_run(run.loop);
    g_main_loop_unref(run.loop);
    gtk_widget_destroy(menu);
    return run.chosen;
}

} // namespace vistrel
