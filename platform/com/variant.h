#pragma once
// Automation values: empty, BOOL (TRUE is -1, any non-zero reads as TRUE), 16- and 32-bit integers,
// 32-bit floats, UTF-8 strings and colours (an OLE_COLOR held as a 32-bit integer), with the
// coercions that automation applies to arguments and results.

#include "platform/com/com_base.h"

#include <string>

enum VARTYPE : uint16_t {
    VT_EMPTY = 0,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_BSTR = 8,
    VT_BOOL = 11,
    VT_COLOR = 0x4000, // OLE_COLOR: a 32-bit integer that names a colour
};

using VARIANT_BOOL = int16_t;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;
using OLE_COLOR = DWORD;

class VARIANT {
public:
    VARIANT() = default;
    static VARIANT Bool(bool v);
    static VARIANT Short(int16_t v);
    static VARIANT Long(int32_t v);
    static VARIANT Float(float v);
    static VARIANT String(std::string v);
    static VARIANT Color(OLE_COLOR v);

    VARTYPE vt = VT_EMPTY;
    int32_t lVal = 0; // VT_I2, VT_I4, VT_BOOL (0 or -1) and VT_COLOR
    float fltVal = 0.0f;
    std::string bstrVal;

    bool operator==(const VARIANT& o) const = default;
};

namespace vistrel {

// The type's automation name: "BOOL", "short", "long", "float", "BSTR", "OLE_COLOR", "void".
const char* VarTypeName(VARTYPE vt);

// Coerces src to vt, as automation does for arguments:
// - integers and floats both ways; floats round half to even; a value out of the target's range is a
//   type mismatch;
// - numbers to BOOL: non-zero is TRUE; BOOL to numbers: TRUE is -1;
// - strings and numbers both ways in the C locale; a string must be a number as a whole;
//   "TRUE"/"FALSE" and numbers convert to BOOL;
// - anything to VT_EMPTY is the empty value; empty to anything is a type mismatch.
// S_OK or DISP_E_TYPEMISMATCH; out is untouched on failure.
HRESULT ChangeType(const VARIANT& src, VARTYPE vt, VARIANT* out);

} // namespace vistrel
