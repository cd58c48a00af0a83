#pragma once
// Windows-style integer types, colour macros and boolean constants, at global scope so that code
// written against the Windows API names compiles unchanged.

#include <cstdint>

using BOOL = int;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using LONG = int32_t;
using ULONG = uint32_t;
using UINT = unsigned int;
using INT = int;
using SHORT = int16_t;
using USHORT = uint16_t;
using INT_PTR = intptr_t;
using UINT_PTR = uintptr_t;
using LONG_PTR = intptr_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using COLORREF = uint32_t;
using LPCTSTR = const char*;
using LPTSTR = char*;
using TCHAR = char;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// COLORREF keeps red in the low byte: 0x00BBGGRR.
constexpr COLORREF RGB(int r, int g, int b)
{
    return COLORREF(BYTE(r)) | (COLORREF(BYTE(g)) << 8) | (COLORREF(BYTE(b)) << 16);
}
constexpr BYTE GetRValue(COLORREF c)
{
    return BYTE(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c)
{
    return BYTE((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c)
{
    return BYTE((c >> 16) & 0xFF);
}

constexpr WORD LOWORD(uintptr_t v)
{
    return WORD(v & 0xFFFF);
}
constexpr WORD HIWORD(uintptr_t v)
{
    return WORD((v >> 16) & 0xFFFF);
}
constexpr BYTE LOBYTE(uintptr_t v)
{
    return BYTE(v & 0xFF);
}
constexpr BYTE HIBYTE(uintptr_t v)
{
    return BYTE((v >> 8) & 0xFF);
}
constexpr LONG MAKELONG(WORD lo, WORD hi)
{
    return LONG(DWORD(lo) | (DWORD(hi) << 16));
}
constexpr WORD MAKEWORD(BYTE lo, BYTE hi)
{
    return WORD(WORD(lo) | (WORD(hi) << 8));
}
