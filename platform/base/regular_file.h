#pragma once
// Reading a whole file that must be a regular file. The path is opened without blocking, so that a
// named pipe never hangs the caller, and the open file is checked before any byte is read: a pipe,
// a device, a socket or a folder fails at once, as does a file larger than the reader's bound.

#include <cstdint>
#include <string>
#include <vector>

namespace vistrel {

// The file's bytes. False, with out empty, when the path cannot be opened, is not a regular file,
// cannot be read, or holds more than maxBytes (also when it grows past them while being read).
bool ReadRegularFile(const char* path, uint64_t maxBytes, std::string& out);
bool ReadRegularFile(const char* path, uint64_t maxBytes, std::vector<uint8_t>& out);

} // namespace vistrel
