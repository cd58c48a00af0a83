#pragma once
// Reading a whole file that must be a regular file. The path is opened without blocking, so that a
// named pipe never hangs the caller, and the open file is checked before any byte is read: a pipe,
// a device, a socket or a folder fails at once, as does a file larger than the reader's bound.

#include "platform/base/releasable_allocator.h"

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vistrel {

// Whom a file that names or holds code must belong to: the user or root, with neither its group
// nor others able to write it (anyone else could otherwise choose what the program loads).
bool OwnedByUserOrRoot(uid_t owner, mode_t mode);
// The path, followed through links, is a regular file owned so; why says otherwise.
bool IsOwnedRegularFile(const char* path, std::string* why);

// The file's bytes. False, with out empty, when the path cannot be opened, is not a regular file,
// cannot be read, or holds more than maxBytes (also when it grows past them while being read).
bool ReadRegularFile(const char* path, uint64_t maxBytes, std::string& out);
bool ReadRegularFile(const char* path, uint64_t maxBytes, std::vector<uint8_t>& out);
bool ReadRegularFile(const char* path, uint64_t maxBytes, ReleasableString& out);
// The same, and also false when the open file is not owned as OwnedByUserOrRoot asks; why then says
// why the file was not read.
bool ReadOwnedRegularFile(const char* path, uint64_t maxBytes, std::string& out, std::string* why = nullptr);

} // namespace vistrel
