#pragma once
// Colours in XML: six upper-case hexadecimal digits, red, green, blue, from a colour word with red
// in the low byte. The style records and every shape's element use these, as does the document.

#include "platform/base/cstring.h"
#include "platform/base/win_types.h"

// "%02X" of the low, second and third byte; the top byte is ignored.
CString ColorToHex(DWORD colorWord);
// The pairs at positions 0, 2 and 4 read digit by digit as hexadecimal; a character that is not a
// hexadecimal digit adds 0 but still shifts by one digit; each pair is taken to 8 bits.
DWORD HexToColor(const char* text);
