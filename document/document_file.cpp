/*
 * Sorts document paths by file name and moves whole files between disk and memory. Both readers
 * share one size bound, and a separate query tells whether a file exceeds it. Replacing a file
 * stages the bytes first and commits last.
 */
#include "document/document_file.h"

#include "platform/base/regular_file.h"
#include "platform/base/staged_file.h"

#include <cstring>
#include <sys/stat.h>

namespace {

// The part of the path after its last folder separator.
const char* FileNameOf(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

} // namespace

DocumentFormat FormatOfPath(const char* path)
{
    const char* name = FileNameOf(path ? path : "");
    // The text may stand anywhere in the name: "plan.kvd.bak" is an archive, but
    // "old.kvd/plan.xml" is XML.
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

bool ReadWholeFile(const char* path, vistrel::ReleasableString* bytes)
{
    return vistrel::ReadRegularFile(path, kMaxDocumentFileBytes, *bytes);
}

bool IsPastReadBound(const char* path)
{
    struct stat st {};
    // A file of exactly the bound does not count as past it.
    return path && ::stat(path, &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_size) > kMaxDocumentFileBytes;
}

bool ReplaceFile(const char* path, const std::string& bytes)
{
    if (!path || !*path)
        return false;
    vistrel::StagedFile file;
    return file.Create(path) && file.Write(bytes.data(), bytes.size()) && file.Commit();
}
