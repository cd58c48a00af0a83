#include "common/xml_color.h"

CString ColorToHex(DWORD colorWord)
{
    CString s;
    s.Format("%02X%02X%02X", unsigned(colorWord & 0xFF), unsigned((colorWord >> 8) & 0xFF),
             unsigned((colorWord >> 16) & 0xFF));
    return s;
}

DWORD HexToColor(const char* text)
{
    const CString s(text);
    DWORD result = 0;
    for (int pair = 0; pair < 3; ++pair) {
        unsigned value = 0;
        for (int k = 0; k < 2; ++k) {
            const int i = pair * 2 + k;
            if (i >= s.GetLength())
                break;
            const char c = s[i];
            unsigned digit = 0;
            if (c >= '0' && c <= '9')
                digit = unsigned(c - '0');
            else if (c >= 'a' && c <= 'f')
                digit = unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                digit = unsigned(c - 'A' + 10);
            value = value * 16 + digit;
        }
        result |= DWORD(value & 0xFF) << (8 * pair);
    }
    return result;
}
