#pragma once
// The desktop's view of a file's type, from the shared MIME database through GIO's content types.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vistrel {

// Whether the content type guessed from the name and the first bytes, or from the bytes alone, is
// one that can be run: a program or a script. GIO counts every plain text as a possible script;
// here a text type counts only when it is also a kind of program (shell, Python, Perl ... scripts).
bool ContentCanBeExecutable(const std::string& name, const uint8_t* data, size_t size);

} // namespace vistrel
