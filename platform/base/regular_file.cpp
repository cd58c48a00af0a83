#include "platform/base/regular_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vistrel {

namespace {

template <class Buffer> bool ReadInto(const char* path, uint64_t maxBytes, Buffer& out, bool owned = false)
{
    out.clear();
    if (!path || !*path)
        return false;
    // O_NONBLOCK: opening a pipe that has no writer returns at once instead of waiting for one.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 && uint64_t(st.st_size) <= maxBytes &&
              (!owned || OwnedByUserOrRoot(st.st_uid, st.st_mode));
    if (ok) {
        out.reserve(size_t(st.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                ok = false;
                break;
            }
            if (n == 0)
                break;
            if (uint64_t(out.size()) + uint64_t(n) > maxBytes) {
                ok = false;
                break;
            }
            out.insert(out.end(), buffer, buffer + n);
        }
    }
    ::close(fd);
    if (!ok) {
        out.clear();
        out.shrink_to_fit();
    }
    return ok;
}

} // namespace

bool OwnedByUserOrRoot(uid_t owner, mode_t mode)
{
    return (owner == ::getuid() || owner == 0) && (mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool IsOwnedRegularFile(const char* path, std::string* why)
{
    auto fail = [why](const char* text) {
        if (why)
            *why = text;
        return false;
    };
    struct stat st {};
    if (!path || ::stat(path, &st) != 0)
        return fail("no such file");
    if (!S_ISREG(st.st_mode))
        return fail("not a regular file");
    if (st.st_uid != ::getuid() && st.st_uid != 0)
        return fail("owned by another user");
    if (!OwnedByUserOrRoot(st.st_uid, st.st_mode))
        return fail("writable by others");
    return true;
}

bool ReadOwnedRegularFile(const char* path, uint64_t maxBytes, std::string& out)
{
    return ReadInto(path, maxBytes, out, true);
}

bool ReadRegularFile(const char* path, uint64_t maxBytes, std::string& out)
{
    return ReadInto(path, maxBytes, out);
}

bool ReadRegularFile(const char* path, uint64_t maxBytes, std::vector<uint8_t>& out)
{
    return ReadInto(path, maxBytes, out);
}

bool ReadRegularFile(const char* path, uint64_t maxBytes, ReleasableString& out)
{
    return ReadInto(path, maxBytes, out);
}

} // namespace vistrel
