#pragma once
// A 128-bit globally unique identifier with the Windows field layout; class identifiers are GUIDs.

#include <cstdint>

namespace vistrel {

struct GUID {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    uint8_t Data4[8] = {};

    bool operator==(const GUID& other) const = default;
};

using CLSID = GUID;

} // namespace vistrel
