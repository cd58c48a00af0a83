#pragma once
// Handing a file to the desktop's application for its content type, as a double click in a file
// manager does. The backend decides how: GTK asks the desktop for the default handler and starts it
// with the file's URI as an argument, never through a shell; headless records the path.

#include <string>

namespace vistrel {

// FALSE when no application takes the file.
bool OpenDocumentFile(const std::string& path);

} // namespace vistrel
