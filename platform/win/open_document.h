#pragma once
// Handing a file or an address to the desktop, as a double click in a file manager or on a link does.
// The backend decides how: GTK asks the desktop for the default handler and starts it with the file's
// URI or the address as one argument, never through a shell; headless records what it was given.

#include <string>

namespace vistrel {

// FALSE when no application takes the file.
bool OpenDocumentFile(const std::string& path);

// What became of an address handed to OpenUrl.
enum class OpenUrlResult {
    opened,  // the desktop's handler for the scheme started
    refused, // not an http, https or mailto address, or not a well-formed one
    failed,  // no handler started
};

// Whether the address may go to the desktop: its scheme is http, https or mailto (in any case), http
// and https name a host after "//", mailto names someone, and it holds no space or control character.
bool IsOpenableUrl(const std::string& url);
// Opens the address with the desktop's handler for its scheme; anything else is refused before it
// reaches the desktop.
OpenUrlResult OpenUrl(const std::string& url);

} // namespace vistrel
