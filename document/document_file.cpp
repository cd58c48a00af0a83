#include "document/document_file.h"

#include "platform/base/regular_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The part of the path after its last folder separator.
const char* FileNameOf(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace

DocumentFormat FormatOfPath(const char* path)
{
    const char* name = FileNameOf(path ? path : "");
    if (std::strstr(name, ".kvd"))
        return DocumentFormat::archive;
    if (std::strstr(name, ".xml"))
        return DocumentFormat::xml;
    return DocumentFormat::picture;
}

bool ReadWholeFile(const char* path, std::string* bytes)
{
    return vistrel::ReadRegularFile(path, kMaxDocumentFileBytes, *bytes);
}

bool ReplaceFile(const char* path, const std::string& bytes)
{
    if (!path || !*path)
        return false;
    const std::string target(path);
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.empty())
        return false;
    std::string temp = (slash == std::string::npos ? std::string() : folder) + "." + name + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    // The new file takes the old one's permissions, or those a newly created file gets.
    struct stat st {};
    mode_t mode;
    if (::stat(path, &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok)
        ok = std::rename(temp.c_str(), path) == 0;
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}
