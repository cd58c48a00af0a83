#include "platform/win/open_document.h"

#include "platform/win/window_backend.h"

#include <strings.h>

namespace vistrel {

bool OpenDocumentFile(const std::string& path)
{
    return !path.empty() && Backend().OpenDocument(path);
}

bool IsOpenableUrl(const std::string& url)
{
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F)
            return false;
    const size_t colon = url.find(':');
    if (colon == std::string::npos)
        return false;
    const std::string scheme = url.substr(0, colon);
    const std::string rest = url.substr(colon + 1);
    if (strcasecmp(scheme.c_str(), "mailto") == 0)
        return !rest.empty();
    if (strcasecmp(scheme.c_str(), "http") != 0 && strcasecmp(scheme.c_str(), "https") != 0)
        return false;
    // "//" and a host: the authority ends at the first "/", "?" or "#".
    if (rest.compare(0, 2, "//") != 0)
        return false;
    const size_t end = rest.find_first_of("/?#", 2);
    std::string authority = rest.substr(2, end == std::string::npos ? std::string::npos : end - 2);
    if (const size_t at = authority.rfind('@'); at != std::string::npos)
        authority = authority.substr(at + 1);
    return !authority.empty() && authority[0] != ':';
}

OpenUrlResult OpenUrl(const std::string& url)
{
    if (!IsOpenableUrl(url))
        return OpenUrlResult::refused;
    return Backend().OpenUrl(url) ? OpenUrlResult::opened : OpenUrlResult::failed;
}

} // namespace vistrel
