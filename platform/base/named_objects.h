#pragma once
// Process-wide named kernel objects, as far as the system needs them: a named file mapping whose
// only use is its name. Creating a name that exists gives a handle and sets the last error to
// ERROR_ALREADY_EXISTS; the name goes with its last handle.

#include "platform/base/win_types.h"

using HANDLE = void*;
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD PAGE_READWRITE = 0x04;
constexpr DWORD SEC_COMMIT = 0x08000000;
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(intptr_t(-1)))

// A mapping backed by the paging file. Null for an empty name or a zero size.
HANDLE CreateFileMapping(HANDLE hFile, void* security, DWORD protect, DWORD sizeHigh, DWORD sizeLow, const char* name);
BOOL CloseHandle(HANDLE handle);
DWORD GetLastError();
void SetLastError(DWORD error);
DWORD GetCurrentProcessId();
