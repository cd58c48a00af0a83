#include "platform/win/open_document.h"

#include "platform/win/window_backend.h"

namespace vistrel {

bool OpenDocumentFile(const std::string& path)
{
    return !path.empty() && Backend().OpenDocument(path);
}

} // namespace vistrel
