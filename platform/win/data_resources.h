#pragma once
// Resources of a named type ("FCL" and the like) compiled into a library as byte blocks: registered
// at start-up by the library that carries them, found by type and number as Win32 finds a custom
// resource in a module. The module handle is ignored: there is one table per process.

#include "platform/base/win_types.h"
#include "platform/win/cursor.h"

#include <cstddef>
#include <cstdint>

namespace vistrel {

// Adds the block of type and id; the bytes are kept by pointer and must live for the process. A
// later block of the same type and id replaces the earlier.
void RegisterDataResource(const char* type, UINT id, const uint8_t* data, size_t size);

} // namespace vistrel

struct HRSRC__;
using HRSRC = const HRSRC__*;
using HGLOBAL = const void*;

// The block of that type (compared with case, as Win32 compares upper-case names) and number given
// with MAKEINTRESOURCE; null when there is none or lpName is not a number.
HRSRC FindResource(void* hModule, LPCTSTR lpName, LPCTSTR lpType);
DWORD SizeofResource(void* hModule, HRSRC hResInfo);
HGLOBAL LoadResource(void* hModule, HRSRC hResInfo);
// The first byte of a loaded block; the bytes are read-only.
const void* LockResource(HGLOBAL hResData);
