#pragma once
// The host's screenshot: the main dialog read back from the backend once it and the control have
// painted, written as a PNG file.

#include "platform/win/dialog.h"

#include <string>

namespace vistrel::host {

// Paints what is pending, reads the dialog's client area back and writes it to path as PNG. False,
// with the reason in error, when the window cannot be read or the file written.
bool WriteDialogScreenshot(CDialog& dialog, const std::string& path, std::string* error);

} // namespace vistrel::host
