/*
 * Keeps control properties as ordered name and value texts and converts between them and typed
 * members. A PX_ function puts the member's current value into a VARIANT and hands it to
 * ExchangeText, which writes it to the bag or replaces it with the parsed text, depending on the
 * mode. The member is assigned only after a successful load.
 */
#include "platform/com/property_bag.h"

#include "platform/base/number_text.h"
#include "platform/base/text_lines.h"

void CPropertyBag::Parse(const std::string& text)
{
    m_items.clear();
    for (const std::string& line : vistrel::SplitLines(text)) {
        // Splits at the first '=', so "Caption=a=b" gives the value "a=b". A line that starts with
        // '=' has no name and is skipped; spaces are kept.
        const size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0)
            continue;
        Write(line.substr(0, eq), line.substr(eq + 1));
    }
}

std::string CPropertyBag::Text() const
{
    std::string out;
    for (const auto& [name, value] : m_items)
        out += name + "=" + value + "\n";
    return out;
}

void CPropertyBag::Write(const std::string& name, const std::string& value)
{
    for (auto& item : m_items)
        if (item.first == name) {
            // Overwritten in place, so a rewritten property keeps its position in the text. Names
            // must match exactly, case included.
            item.second = value;
            return;
        }
    m_items.emplace_back(name, value);
}

bool CPropertyBag::Read(const std::string& name, std::string* value) const
{
    for (const auto& item : m_items)
        if (item.first == name) {
            // A null value only asks whether the name exists; a missing name leaves *value
            // untouched.
            if (value)
                *value = item.second;
            return true;
        }
    return false;
}

bool CPropExchange::ExchangeText(const std::string& name, VARTYPE vt, VARIANT* value)
{
    if (!m_pBag || !value)
        return false;
    if (m_mode == Mode::save) {
        std::string text;
        switch (vt) {
        case VT_BOOL:
            text = value->lVal ? "TRUE" : "FALSE";
            break;
        case VT_COLOR:
            // Written unsigned, so a system colour such as 0x80000005 is stored as 2147483653 and
            // not as a negative number.
            text = vistrel::FormatC("%u", unsigned(uint32_t(value->lVal)));
            break;
        case VT_R4:
            // Nine significant digits are enough for a float to read back as the same value.
            text = vistrel::FormatC("%.9g", double(value->fltVal));
            break;
        case VT_BSTR:
            text = value->bstrVal;
            break;
        default:
            text = vistrel::FormatInt(value->lVal);
            break;
        }
        m_pBag->Write(name, text);
        return true;
    }
    if (m_mode != Mode::load)
        return false;
    std::string text;
    if (!m_pBag->Read(name, &text))
        return false;
    // Parsed into a separate variable, so text that does not convert leaves *value as it was.
    VARIANT read;
    if (FAILED(vistrel::ChangeType(VARIANT::String(text), vt, &read)))
        return false;
    *value = read;
    return true;
}

namespace {

template <class T> BOOL ExchangeNumber(CPropExchange* pPX, const char* name, T& member, VARTYPE vt)
{
    // A reset, like a null exchange, reports success and leaves the member alone.
    if (!pPX || pPX->GetMode() == CPropExchange::Mode::reset)
        return TRUE;
    VARIANT v;
    v.vt = vt;
    if (vt == VT_R4)
        v.fltVal = float(member);
    else if (vt == VT_BOOL)
        v.lVal = member ? VARIANT_TRUE : VARIANT_FALSE;
    else
        v.lVal = int32_t(member);
    // Only a load can report FALSE, and the member then keeps its value; ExchangeVersion relies on
    // this to fall back to its default.
    if (!pPX->ExchangeText(name, vt, &v))
        return pPX->IsLoading() ? FALSE : TRUE;
    // VARIANT_TRUE is -1, so booleans are mapped back to TRUE. Colours pass through uint32_t, so
    // that a set top bit is not sign-extended into a wider type.
    if (pPX->IsLoading()) {
        if (vt == VT_R4)
            member = T(v.fltVal);
        else if (vt == VT_BOOL)
            member = T(v.lVal ? TRUE : FALSE);
        else if (vt == VT_COLOR)
            member = T(uint32_t(v.lVal));
        else
            member = T(v.lVal);
    }
    return TRUE;
}

} // namespace

BOOL PX_Bool(CPropExchange* pPX, const char* name, BOOL& value)
{
    return ExchangeNumber(pPX, name, value, VT_BOOL);
}

BOOL PX_Short(CPropExchange* pPX, const char* name, short& value)
{
    return ExchangeNumber(pPX, name, value, VT_I2);
}

BOOL PX_Long(CPropExchange* pPX, const char* name, long& value)
{
    return ExchangeNumber(pPX, name, value, VT_I4);
}

BOOL PX_Color(CPropExchange* pPX, const char* name, OLE_COLOR& value)
{
    return ExchangeNumber(pPX, name, value, VT_COLOR);
}

BOOL PX_Float(CPropExchange* pPX, const char* name, float& value)
{
    return ExchangeNumber(pPX, name, value, VT_R4);
}

BOOL PX_String(CPropExchange* pPX, const char* name, std::string& value)
{
    if (!pPX || pPX->GetMode() == CPropExchange::Mode::reset)
        return TRUE;
    // Strings follow the rules of ExchangeNumber but travel in bstrVal, which its numeric casts
    // cannot handle.
    VARIANT v = VARIANT::String(value);
    if (!pPX->ExchangeText(name, VT_BSTR, &v))
        return pPX->IsLoading() ? FALSE : TRUE;
    if (pPX->IsLoading())
        value = v.bstrVal;
    return TRUE;
}
