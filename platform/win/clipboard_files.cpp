// File lists on the clipboard.

#include "platform/win/clipboard_files.h"

#include "platform/win/clipboard.h"

#include <cstring>

namespace vistrel {

namespace {

constexpr const char* kUriListFormat = "text/uri-list";
constexpr const char* kGnomeFilesFormat = "x-special/gnome-copied-files";

// The -1 for any other character lets LocalPath refuse a bad escape with a sign test.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The local path of a "file:" URI, or empty: another scheme, a remote host, a bad escape, an
// escaped NUL or a path that is not absolute.
std::string LocalPath(const std::string& uri)
{
    static const char kScheme[] = "file:";
    if (uri.size() < 5 || strncasecmp(uri.c_str(), kScheme, 5) != 0)
        return std::string();
    std::string rest = uri.substr(5);
    if (rest.compare(0, 2, "//") == 0) {
        const size_t slash = rest.find('/', 2);
        if (slash == std::string::npos)
            return std::string();
        const std::string host = rest.substr(2, slash - 2);
        if (!host.empty() && strcasecmp(host.c_str(), "localhost") != 0)
            return std::string();
        rest = rest.substr(slash);
    }
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        // Both digits must lie inside the string, so a trailing "%4" is refused. "%20" gives 2 *
        // 16 + 0 = 32, a space, and i then steps over the two digits.
        if (i + 2 >= rest.size())
            return std::string();
        const int hi = HexValue(rest[i + 1]), lo = HexValue(rest[i + 2]);
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0))
            return std::string();
        path += char(hi * 16 + lo);
        i += 2;
    }
    // Tested after decoding, so "file:%2Fa" passes as "/a" while "file:a" gives an empty string.
    return !path.empty() && path[0] == '/' ? path : std::string();
}

// The text of a clipboard block, up to its first zero.
bool BlockText(UINT format, std::string& text)
{
    // The clipboard must be open here, which ClipboardFileList sees to. It keeps ownership of the
    // block, so the block is unlocked below but not freed.
    auto* block = static_cast<HGLOBAL>(GetClipboardData(format));
    if (!block)
        return false;
    const void* data = GlobalLock(block);
    const size_t size = GlobalSize(block);
    if (!data) {
        return false;
    }
    const char* p = static_cast<const char*>(data);
    // The block's size bounds the search, so text without a closing zero is taken whole.
    text.assign(p, strnlen(p, size));
    GlobalUnlock(block);
    return true;
}

} // namespace

void RegisterFileListFormats()
{
    RegisterClipboardFormat(kUriListFormat);
    RegisterClipboardFormat(kGnomeFilesFormat);
}

std::vector<std::string> ParseFileList(const std::string& text, bool gnomeForm)
{
    std::vector<std::string> entries;
    bool first = true;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        // After a last line without a newline this is one past the text's size, which ends the
        // loop.
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (gnomeForm && first) {
            first = false;
            // Any other first line falls through and is read as an ordinary entry.
            if (line == "copy" || line == "cut")
                continue;
        }
        first = false;
        // Comments and empty lines carry no entry.
        if (line.empty() || line[0] == '#')
            continue;
        // A refused line still adds an empty string, so the result keeps one element for each
        // entry line.
        entries.push_back(LocalPath(line));
    }
    return entries;
}

std::vector<std::string> ClipboardFileList()
{
    RegisterFileListFormats();
    if (!OpenClipboard(nullptr))
        return {};
    std::string text;
    bool gnomeForm = BlockText(RegisterClipboardFormat(kGnomeFilesFormat), text);
    // The URI list is read only when GNOME's block could not be; an empty GNOME block still wins
    // and gives an empty list.
    const bool found = gnomeForm || BlockText(RegisterClipboardFormat(kUriListFormat), text);
    CloseClipboard();
    return found ? ParseFileList(text, gnomeForm) : std::vector<std::string>();
}

} // namespace vistrel
