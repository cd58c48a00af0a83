#pragma once
// Files of the document: which format a path names, reading a whole file, and replacing a file
// safely (a temporary file beside it, renamed over it once complete).

#include "platform/base/releasable_allocator.h"

#include <cstdint>
#include <string>

enum class DocumentFormat { archive, xml, picture };

// By the file name only, not the folders: a name holding ".kvd" is an archive (also when it holds
// ".xml" too), else one holding ".xml" is XML, else a picture. Both tests are case-sensitive.
DocumentFormat FormatOfPath(const char* path);

// The largest file the document reads whole.
constexpr uint64_t kMaxDocumentFileBytes = uint64_t(1) << 30;

// The message of an XML file that is no drawing, and of one too large to be read.
constexpr const char* kBadXmlFileMessage = "Bad XML File for Rostavel!";

// Whether the path names a regular file larger than kMaxDocumentFileBytes.
bool IsPastReadBound(const char* path);

// The file's bytes; false when it cannot be read, is no regular file (a pipe, a device or a folder
// fails at once) or is larger than kMaxDocumentFileBytes.
bool ReadWholeFile(const char* path, std::string* bytes);
bool ReadWholeFile(const char* path, vistrel::ReleasableString* bytes);

// Writes the bytes to a new temporary file in the same folder and renames it over path, keeping
// the old file's permissions. False, with the old file untouched and no temporary file left, when
// any step fails.
bool ReplaceFile(const char* path, const std::string& bytes);
