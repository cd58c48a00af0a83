#include "platform/com/variant.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

VARIANT VARIANT::Bool(bool v)
{
    VARIANT r;
    r.vt = VT_BOOL;
    r.lVal = v ? VARIANT_TRUE : VARIANT_FALSE;
    return r;
}

VARIANT VARIANT::Short(int16_t v)
{
    VARIANT r;
    r.vt = VT_I2;
    r.lVal = v;
    return r;
}

VARIANT VARIANT::Long(int32_t v)
{
    VARIANT r;
    r.vt = VT_I4;
    r.lVal = v;
    return r;
}

VARIANT VARIANT::Float(float v)
{
    VARIANT r;
    r.vt = VT_R4;
    r.fltVal = v;
    return r;
}

VARIANT VARIANT::String(std::string v)
{
    VARIANT r;
    r.vt = VT_BSTR;
    r.bstrVal = std::move(v);
    return r;
}

VARIANT VARIANT::Color(OLE_COLOR v)
{
    VARIANT r;
    r.vt = VT_COLOR;
    r.lVal = int32_t(v);
    return r;
}

namespace vistrel {

const char* VarTypeName(VARTYPE vt)
{
    switch (vt) {
    case VT_EMPTY:
        return "void";
    case VT_I2:
        return "short";
    case VT_I4:
        return "long";
    case VT_R4:
        return "float";
    case VT_BSTR:
        return "BSTR";
    case VT_BOOL:
        return "BOOL";
    case VT_COLOR:
        return "OLE_COLOR";
    }
    return "?";
}

namespace {

// A whole string as a number in the C locale: an optional sign, then digits with an optional
// fraction and exponent, nothing else.
bool ParseNumber(const std::string& s, double* out)
{
    const char* first = s.data();
    const char* last = first + s.size();
    bool negative = false;
    if (first < last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
    }
    if (first == last || *first == '+' || *first == '-')
        return false;
    double v = 0.0;
    auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
    if (ec != std::errc() || ptr != last || !std::isfinite(v))
        return false;
    *out = negative ? -v : v;
    return true;
}

// The numeric value of a numeric or Boolean variant.
double NumberOf(const VARIANT& v)
{
    return v.vt == VT_R4 ? double(v.fltVal) : double(v.lVal);
}

bool IsNumeric(VARTYPE vt)
{
    return vt == VT_I2 || vt == VT_I4 || vt == VT_R4 || vt == VT_BOOL || vt == VT_COLOR;
}

// Rounds half to even and checks the range of the target integer.
bool ToInteger(double d, double lo, double hi, int64_t* out)
{
    if (!std::isfinite(d))
        return false;
    const double r = std::nearbyint(d); // the default rounding mode rounds half to even
    if (r < lo || r > hi)
        return false;
    *out = int64_t(r);
    return true;
}

std::string NumberText(const VARIANT& v)
{
    char text[32];
    if (v.vt == VT_R4)
        std::snprintf(text, sizeof text, "%.7g", double(v.fltVal));
    else if (v.vt == VT_COLOR)
        std::snprintf(text, sizeof text, "%u", unsigned(uint32_t(v.lVal)));
    else
        std::snprintf(text, sizeof text, "%d", int(v.lVal));
    std::string s = text;
    // %g follows the process locale's decimal point; automation text here is always C locale.
    for (char& c : s)
        if (c == ',')
            c = '.';
    return s;
}

} // namespace

HRESULT ChangeType(const VARIANT& srcIn, VARTYPE vt, VARIANT* out)
{
    if (!out)
        return E_POINTER;
    VARIANT src = srcIn;
    if (src.vt == VT_EMPTY) {
        // An empty value reads as zero or the empty string.
        src = vt == VT_BSTR ? VARIANT::String("") : VARIANT::Long(0);
    }
    if (src.vt == vt) {
        *out = src;
        return S_OK;
    }
    if (vt == VT_EMPTY) {
        *out = VARIANT();
        return S_OK;
    }
    double number = 0.0;
    if (src.vt == VT_BSTR) {
        if (vt == VT_BSTR) {
            *out = src;
            return S_OK;
        }
        if (vt == VT_BOOL && (src.bstrVal == "TRUE" || src.bstrVal == "True" || src.bstrVal == "true")) {
            *out = VARIANT::Bool(true);
            return S_OK;
        }
        if (vt == VT_BOOL && (src.bstrVal == "FALSE" || src.bstrVal == "False" || src.bstrVal == "false")) {
            *out = VARIANT::Bool(false);
            return S_OK;
        }
        if (!ParseNumber(src.bstrVal, &number))
            return DISP_E_TYPEMISMATCH;
    } else if (IsNumeric(src.vt)) {
        if (vt == VT_BSTR) {
            *out = VARIANT::String(src.vt == VT_BOOL ? (src.lVal ? "TRUE" : "FALSE") : NumberText(src));
            return S_OK;
        }
        number = NumberOf(src);
        if (src.vt == VT_BOOL)
            number = src.lVal ? -1.0 : 0.0;
        else if (src.vt == VT_COLOR)
            number = double(uint32_t(src.lVal));
    } else {
        return DISP_E_TYPEMISMATCH;
    }

    int64_t i = 0;
    switch (vt) {
    case VT_BOOL:
        *out = VARIANT::Bool(number != 0.0);
        return S_OK;
    case VT_I2:
        if (!ToInteger(number, -32768.0, 32767.0, &i))
            return DISP_E_TYPEMISMATCH;
        *out = VARIANT::Short(int16_t(i));
        return S_OK;
    case VT_I4:
        if (!ToInteger(number, -2147483648.0, 2147483647.0, &i))
            return DISP_E_TYPEMISMATCH;
        *out = VARIANT::Long(int32_t(i));
        return S_OK;
    case VT_COLOR:
        // A colour is a 32-bit pattern: negative longs keep their bits (0x80000005 is a system colour).
        if (!ToInteger(number, -2147483648.0, 4294967295.0, &i))
            return DISP_E_TYPEMISMATCH;
        *out = VARIANT::Color(OLE_COLOR(uint32_t(int64_t(i) & 0xFFFFFFFF)));
        return S_OK;
    case VT_R4:
        if (std::fabs(number) > double(std::numeric_limits<float>::max()))
            return DISP_E_TYPEMISMATCH;
        *out = VARIANT::Float(float(number));
        return S_OK;
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

} // namespace vistrel
