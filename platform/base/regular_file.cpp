#include "platform/base/regular_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vistrel {

namespace {

template <class Buffer>
bool ReadInto(const char* path, uint64_t maxBytes, Buffer& out, bool owned = false, std::string* why = nullptr)
{
    out.clear();
    auto fail = [&](const std::string& text) {
        if (why)
            *why = text;
        out.clear();
        out.shrink_to_fit();
        return false;
    };
    if (!path || !*path)
        return fail("no such file");
    // O_NONBLOCK: opening a pipe that has no writer returns at once instead of waiting for one.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return fail(std::string("cannot be opened (") + std::strerror(errno) + ")");
    struct stat st {};
    std::string refused;
    if (::fstat(fd, &st) != 0)
        refused = "cannot be read";
    else if (!S_ISREG(st.st_mode))
        refused = "not a regular file";
    else if (st.st_size < 0 || uint64_t(st.st_size) > maxBytes)
        refused = "larger than " + std::to_string(maxBytes) + " bytes";
    else if (owned && st.st_uid != ::getuid() && st.st_uid != 0)
        refused = "owned by another user";
    else if (owned && !OwnedByUserOrRoot(st.st_uid, st.st_mode))
        refused = "writable by others";
    if (refused.empty()) {
        out.reserve(size_t(st.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                refused = "cannot be read";
                break;
            }
            if (n == 0)
                break;
            if (uint64_t(out.size()) + uint64_t(n) > maxBytes) {
                refused = "larger than " + std::to_string(maxBytes) + " bytes";
                break;
            }
            out.insert(out.end(), buffer, buffer + n);
        }
    }
    ::close(fd);
    return refused.empty() || fail(refused);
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

bool ReadOwnedRegularFile(const char* path, uint64_t maxBytes, std::string& out, std::string* why)
{
    return ReadInto(path, maxBytes, out, true, why);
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
