#include "platform/afx/file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CMemFile, CFile)

CFile::CFile(const char* path, UINT openFlags)
{
    CFileException error;
    if (!Open(path, openFlags, &error))
        throw error;
}

CFile::~CFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void CFile::ThrowOsError(int error) const
{
    throw CFileException(CFileException::OsErrorToException(error), error, m_strFileName);
}

BOOL CFile::Open(const char* path, UINT openFlags, CFileException* error)
{
    if (m_fd >= 0)
        Close();
    m_strFileName = path ? path : "";
    int flags = O_CLOEXEC;
    switch (openFlags & 3) {
    case modeRead:
        flags |= O_RDONLY;
        break;
    case modeWrite:
        flags |= O_WRONLY;
        break;
    default:
        flags |= O_RDWR;
        break;
    }
    if (openFlags & modeCreate) {
        flags |= O_CREAT;
        if (!(openFlags & modeNoTruncate))
            flags |= O_TRUNC;
    }
    const int fd = path ? ::open(path, flags, 0666) : -1;
    if (fd < 0) {
        const int e = path ? errno : ENOENT;
        if (error)
            *error = CFileException(CFileException::OsErrorToException(e), e, m_strFileName);
        return FALSE;
    }
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        if (error)
            *error = CFileException(CFileException::accessDenied, EISDIR, m_strFileName);
        return FALSE;
    }
    m_fd = fd;
    return TRUE;
}

UINT CFile::Read(void* buffer, UINT count)
{
    UINT done = 0;
    while (done < count) {
        const ssize_t n = ::read(m_fd, static_cast<char*>(buffer) + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowOsError(errno);
        }
        if (n == 0)
            break;
        done += UINT(n);
    }
    return done;
}

void CFile::Write(const void* buffer, UINT count)
{
    UINT done = 0;
    while (done < count) {
        const ssize_t n = ::write(m_fd, static_cast<const char*>(buffer) + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowOsError(errno);
        }
        done += UINT(n);
    }
}

uint64_t CFile::Seek(int64_t offset, UINT from)
{
    const int whence = from == current ? SEEK_CUR : (from == end ? SEEK_END : SEEK_SET);
    const off_t r = ::lseek(m_fd, off_t(offset), whence);
    if (r < 0)
        ThrowOsError(errno);
    return uint64_t(r);
}

uint64_t CFile::GetLength() const
{
    struct stat st;
    if (::fstat(m_fd, &st) != 0)
        ThrowOsError(errno);
    return uint64_t(st.st_size);
}

uint64_t CFile::GetPosition() const
{
    const off_t r = ::lseek(m_fd, 0, SEEK_CUR);
    if (r < 0)
        ThrowOsError(errno);
    return uint64_t(r);
}

void CFile::SetLength(uint64_t length)
{
    if (::ftruncate(m_fd, off_t(length)) != 0)
        ThrowOsError(errno);
}

void CFile::Flush()
{
    if (m_fd >= 0 && ::fsync(m_fd) != 0 && errno != EINVAL)
        ThrowOsError(errno);
}

void CFile::Close()
{
    if (m_fd >= 0) {
        const int r = ::close(m_fd);
        m_fd = -1;
        if (r != 0 && errno != EINTR)
            ThrowOsError(errno);
    }
}

void CFile::Abort()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

CMemFile::CMemFile(UINT growBytes) : m_growBytes(growBytes ? growBytes : 1024) {}

CMemFile::CMemFile(const BYTE* buffer, UINT size, UINT growBytes) : m_growBytes(1024)
{
    Attach(buffer, size, growBytes);
}

void CMemFile::Attach(const BYTE* buffer, UINT size, UINT growBytes)
{
    m_data.assign(buffer, buffer + (buffer ? size : 0));
    m_position = 0;
    m_growBytes = growBytes ? growBytes : 1024;
}

std::vector<BYTE> CMemFile::Detach()
{
    std::vector<BYTE> out;
    out.swap(m_data);
    m_position = 0;
    return out;
}

BOOL CMemFile::Open(const char*, UINT, CFileException* error)
{
    if (error)
        *error = CFileException(CFileException::genericException);
    return FALSE;
}

UINT CMemFile::Read(void* buffer, UINT count)
{
    if (m_position >= m_data.size())
        return 0;
    const UINT n = UINT(std::min<uint64_t>(count, m_data.size() - m_position));
    std::memcpy(buffer, m_data.data() + m_position, n);
    m_position += n;
    return n;
}

void CMemFile::Write(const void* buffer, UINT count)
{
    if (count == 0)
        return;
    const uint64_t endPos = m_position + count;
    const BYTE* in = static_cast<const BYTE*>(buffer);
    if (m_position == m_data.size() && endPos <= m_data.capacity()) {
        // Appending within the reserved room: the bytes go in once, without zeroing them first.
        m_data.insert(m_data.end(), in, in + count);
        m_position = endPos;
        return;
    }
    if (endPos > m_data.size()) {
        if (endPos > m_data.capacity()) {
            // Grow in whole steps of the growth size, as the class library does.
            const uint64_t steps = (endPos + m_growBytes - 1) / m_growBytes;
            m_data.reserve(std::max<uint64_t>(steps * m_growBytes, m_data.capacity() * 2));
        }
        m_data.resize(endPos);
    }
    std::memcpy(m_data.data() + m_position, buffer, count);
    m_position = endPos;
}

uint64_t CMemFile::Seek(int64_t offset, UINT from)
{
    const int64_t base = from == current ? int64_t(m_position) : (from == end ? int64_t(m_data.size()) : 0);
    const int64_t target = base + offset;
    if (target < 0)
        throw CFileException(CFileException::badSeek, EINVAL);
    m_position = uint64_t(target);
    return m_position;
}

void CMemFile::SetLength(uint64_t length)
{
    m_data.resize(length);
    if (m_position > length)
        m_position = length;
}

void CMemFile::Close()
{
    m_data.clear();
    m_data.shrink_to_fit();
    m_position = 0;
}
