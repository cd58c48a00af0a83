#include "platform/afx/exception.h"

#include <cerrno>

const char* CArchiveException::what() const noexcept
{
    switch (m_cause) {
    case genericException:
        return "archive: generic error";
    case readOnly:
        return "archive: writing to a loading archive";
    case endOfFile:
        return "archive: unexpected end of data";
    case writeOnly:
        return "archive: reading from a storing archive";
    case badIndex:
        return "archive: bad object or class index";
    case badClass:
        return "archive: unknown or unexpected class";
    case badSchema:
        return "archive: class schema mismatch";
    default:
        return "archive: no error";
    }
}

const char* CFileException::what() const noexcept
{
    switch (m_cause) {
    case fileNotFound:
        return "file: not found";
    case badPath:
        return "file: bad path";
    case tooManyOpenFiles:
        return "file: too many open files";
    case accessDenied:
        return "file: access denied";
    case badSeek:
        return "file: bad seek";
    case hardIO:
        return "file: input/output error";
    case diskFull:
        return "file: disk full";
    case endOfFile:
        return "file: end of file";
    case none:
        return "file: no error";
    default:
        return "file: error";
    }
}

int CFileException::OsErrorToException(int error)
{
    switch (error) {
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return accessDenied;
    case ESPIPE:
    case EINVAL:
        return badSeek;
    case EIO:
        return hardIO;
    case ENOSPC:
    case EDQUOT:
        return diskFull;
    default:
        return genericException;
    }
}
