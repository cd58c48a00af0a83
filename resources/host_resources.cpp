/*
 * Holds the demo host's dialogs, menu text and icon as static tables and hands them to the
 * platform layer in one call. The main dialog is the one mutable table: its caption and the class
 * of its first item are known only at run time, so they are written into it just before it is
 * registered. The other tables are constant and go in as they stand.
 */
#include "resources/host_resources.h"

#include "platform/win/controls.h"
#include "platform/win/dialog_template.h"
#include "platform/win/icons.h"
#include "platform/win/resources.h"

namespace vistrel::host {

namespace {

constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD kFrame = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;

// Item 0 must stay first, because RegisterHostResources fills in its empty class name by index.
// Sizes are in dialog units with a margin of 7: the control spans 7 + 527 + 7 = 541 across and
// ends at 36 + 360 + 7 = 403.
DialogTemplate g_demoDialog{IDD_DEMO_DIALOG,
                            "Vistrel Online Demo",
                            kFrame,
                            0,
                            0,
                            541,
                            403,
                            "MS Sans Serif",
                            8,
                            {
                                {"", "", int(IDC_VISTREL), WS_TABSTOP, 7, 36, 527, 360},
                                {"BUTTON", "Open Local File", int(IDC_OPEN_LOCAL_FILE), kButton, 7, 7, 73, 18},
                                {"BUTTON", "Save Local File", int(IDC_SAVE_LOCAL_FILE), kButton, 83, 7, 72, 18},
                                {"BUTTON", "Open From Server", int(IDC_OPEN_FROM_SERVER), kButton, 158, 7, 71, 18},
                                {"BUTTON", "Save to Server", int(IDC_SAVE_TO_SERVER), kButton, 232, 7, 75, 18},
                                {"BUTTON", "Show/Hide Toolbar", int(IDC_SHOW_HIDE_TOOLBAR), kButton, 310, 7, 79, 18},
                                {"BUTTON", "Online Demo", int(IDC_ONLINE_DEMO), kButton, 424, 7, 54, 18},
                            }};

// The icon item's text "#128" refers to a resource by number, so it must change together with
// IDR_MAINFRAME. The static items take -1 as their id because no code needs to address them.
const DialogTemplate kAboutDialog{IDD_ABOUTBOX,
                                  "About Vistrel",
                                  DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                  0,
                                  0,
                                  235,
                                  55,
                                  "MS Sans Serif",
                                  8,
                                  {
                                      {"STATIC", "#128", -1, SS_ICON, 11, 17, 20, 20},
                                      {"STATIC", "Vistrel Version 1.0", -1, SS_LEFT, 40, 10, 119, 8},
                                      {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 178, 7, 50, 14},
                                  }};

// The ampersand makes A the entry's keyboard mnemonic.
const StringResource kStrings[] = {{IDS_ABOUTBOX, "&About Vistrel..."}};

const IconResource kIcons[] = {{IDR_MAINFRAME, "icon_128", "icon_128_small"}};

} // namespace

void RegisterHostResources(const std::string& productName, const std::string& classId)
{
    // An empty product name leaves the caption with a leading space. A second call overwrites both
    // values in the shared template.
    g_demoDialog.caption = productName + " Online Demo";
    g_demoDialog.items[0].className = classId;
    RegisterDialogTemplate(&g_demoDialog);
    RegisterDialogTemplate(&kAboutDialog);
    RegisterStringTable(kStrings);
    RegisterIconResources(kIcons);
}

} // namespace vistrel::host
