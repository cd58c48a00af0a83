#pragma once
// Whether a face name names a font family installed on the machine.

#include "platform/base/cstring.h"
#include "platform/base/win_types.h"

// TRUE when the face equals, ignoring letter case, the family name of one of the installed font
// families; FALSE otherwise (also for an empty face).
BOOL IsFontInstalled(const CString& face);
