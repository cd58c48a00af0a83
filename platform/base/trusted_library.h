#pragma once
// The one rule every library loaded by path passes before its code runs (control libraries, the
// window backend's module, libcurl): it is named by an absolute path, so that the current folder
// never chooses it, and it is a regular file that no one but the user or root could have written
// (IsOwnedRegularFile).

#include <string>

namespace vistrel {

// Whether the library at path may be loaded; why says, after the path, why not.
bool IsTrustedLibrary(const std::string& path, std::string* why);
// Loads it (every symbol resolved now, none made global) once it passes; nullptr otherwise, with
// why: the path and the reason it was refused, or the loader's own message.
void* LoadTrustedLibrary(const std::string& path, std::string* why);

} // namespace vistrel
