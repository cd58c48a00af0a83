/*
 * Converts GUIDs to the registry's braced text and back, and holds the single definitions of the
 * interface ids and of IUnknown's destructor. Parsing checks length and punctuation first, then
 * reads each run of digits through HexRun, so whatever GuidToString writes reads back as the same
 * value.
 */
#include "platform/com/com_base.h"

#include <cctype>
#include <cstdio>

// The interface ids of the component layer's own interfaces.
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IOleObject = {0x00000112, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IPersistPropertyBag = {0x37D84F60, 0x42CB, 0x11CE, {0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};
const IID IID_ICatRegister = {0x0002E012, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace vistrel {

std::string GuidToString(const GUID& g)
{
    // 38 characters and the terminating null fit, so the text is never cut.
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", unsigned(g.Data1),
                  unsigned(g.Data2), unsigned(g.Data3), g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                  g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

namespace {

// Does no bounds check: the caller must know that the run lies inside text. Writes *out only when
// every character is hexadecimal; "1F" gives 1 * 16 + 15 = 31.
bool HexRun(const std::string& text, size_t at, size_t digits, uint32_t* out)
{
    uint32_t v = 0;
    for (size_t i = 0; i < digits; ++i) {
        const int c = static_cast<unsigned char>(text[at + i]);
        if (!std::isxdigit(c))
            return false;
        v = v * 16 + uint32_t(std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    *out = v;
    return true;
}

} // namespace

bool GuidFromString(const std::string& text, GUID* guid)
{
    // {8-4-4-4-12}: 38 characters.
    if (text.size() != 38 || text[0] != '{' || text[37] != '}' || text[9] != '-' || text[14] != '-' ||
        text[19] != '-' || text[24] != '-')
        return false;
    // Filled locally, so a failure halfway leaves the caller's GUID untouched.
    GUID g;
    uint32_t v = 0;
    if (!HexRun(text, 1, 8, &v))
        return false;
    g.Data1 = v;
    if (!HexRun(text, 10, 4, &v))
        return false;
    g.Data2 = uint16_t(v);
    if (!HexRun(text, 15, 4, &v))
        return false;
    g.Data3 = uint16_t(v);
    // The step from 22 to 25 skips the dash at 24.
    const size_t bytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!HexRun(text, bytePos[i], 2, &v))
            return false;
        g.Data4[i] = uint8_t(v);
    }
    if (guid)
        *guid = g;
    return true;
}

} // namespace vistrel

IUnknown::~IUnknown() = default;
