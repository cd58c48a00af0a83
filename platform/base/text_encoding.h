#pragma once
// Conversions between UTF-8, UTF-16 and the Windows-1252 code page.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vistrel {

bool IsValidUtf8(std::string_view bytes);
// Each byte as a Windows-1252 character; the five bytes the code page leaves undefined map to the
// C1 control of the same value, as Windows does.
std::string Windows1252ToUtf8(std::string_view bytes);
// Valid UTF-8 is kept as it is, anything else is read as Windows-1252.
std::string LegacyBytesToUtf8(std::string_view bytes);
// Little-endian UTF-16 code units; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(const uint16_t* units, size_t count);
std::u16string Utf8ToUtf16(std::string_view utf8);
void AppendUtf8(std::string& out, uint32_t codePoint);

} // namespace vistrel
