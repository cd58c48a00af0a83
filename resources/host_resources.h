#pragma once
// The demo host's resources: its main dialog (102), the About dialog (100), the About entry's text
// (string 101) and the program's icon (icon 128), drawn by make_host_icon.py.

#include <string>

namespace vistrel::host {

constexpr unsigned IDD_ABOUTBOX = 100;
constexpr unsigned IDS_ABOUTBOX = 101;
constexpr unsigned IDD_DEMO_DIALOG = 102;
constexpr unsigned IDR_MAINFRAME = 128;
constexpr unsigned IDC_VISTREL = 1000;
constexpr unsigned IDC_SAVE_TO_SERVER = 1001;
constexpr unsigned IDC_OPEN_FROM_SERVER = 1002;
constexpr unsigned IDC_SHOW_HIDE_TOOLBAR = 1003;
constexpr unsigned IDC_ONLINE_DEMO = 1006;
constexpr unsigned IDC_OPEN_LOCAL_FILE = 1008;
constexpr unsigned IDC_SAVE_LOCAL_FILE = 1009;
constexpr unsigned IDM_ABOUTBOX = 0x0010;

// Registers the tables; the main dialog's caption is the product's name followed by "Online Demo", and
// its control item names classId (the control's class identifier, with braces).
void RegisterHostResources(const std::string& productName, const std::string& classId);

} // namespace vistrel::host
