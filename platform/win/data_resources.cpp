#include "platform/win/data_resources.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

struct HRSRC__ {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

namespace {

struct Table {
    std::mutex lock;
    std::map<std::pair<std::string, UINT>, HRSRC__> blocks;
};

Table& Blocks()
{
    static Table table;
    return table;
}

} // namespace

namespace vistrel {

void RegisterDataResource(const char* type, UINT id, const uint8_t* data, size_t size)
{
    Table& t = Blocks();
    std::lock_guard<std::mutex> guard(t.lock);
    t.blocks[{type ? type : "", id}] = HRSRC__{data, size};
}

} // namespace vistrel

HRSRC FindResource(void*, LPCTSTR lpName, LPCTSTR lpType)
{
    if (!lpType || IS_INTRESOURCE(lpType) || !IS_INTRESOURCE(lpName))
        return nullptr;
    const UINT id = UINT(reinterpret_cast<uintptr_t>(lpName));
    Table& t = Blocks();
    std::lock_guard<std::mutex> guard(t.lock);
    auto found = t.blocks.find({lpType, id});
    return found == t.blocks.end() ? nullptr : &found->second;
}

DWORD SizeofResource(void*, HRSRC hResInfo)
{
    return hResInfo ? DWORD(hResInfo->size) : 0;
}

HGLOBAL LoadResource(void*, HRSRC hResInfo)
{
    return hResInfo ? hResInfo->data : nullptr;
}

const void* LockResource(HGLOBAL hResData)
{
    return hResData;
}
