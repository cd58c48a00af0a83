#include "platform/win/clipboard.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>

struct HGLOBAL__ {
    std::vector<uint8_t> bytes;
    int locks = 0;
};

namespace {

constexpr size_t kMaxGlobalSize = size_t(1) << 30;

struct Clipboard {
    bool open = false;
    HWND owner = nullptr;
    std::map<UINT, HGLOBAL> blocks;
    bool hasPicture = false;
    vistrel::PixelBuffer picture;
    std::vector<std::string> names; // registered format names; id = 0xC000 + index
    std::unique_ptr<COleDataSource> source;
};

Clipboard& Clip()
{
    static auto* c = new Clipboard;
    return *c;
}

void ClearContents()
{
    auto& c = Clip();
    for (auto& [f, h] : c.blocks)
        GlobalFree(h);
    c.blocks.clear();
    c.hasPicture = false;
    c.picture = vistrel::PixelBuffer();
    c.source.reset();
}

HGLOBAL CopyBlock(HGLOBAL h)
{
    if (!h)
        return nullptr;
    HGLOBAL c = GlobalAlloc(GHND, h->bytes.size());
    if (c)
        c->bytes = h->bytes;
    return c;
}

} // namespace

HGLOBAL GlobalAlloc(UINT, size_t dwBytes)
{
    if (dwBytes > kMaxGlobalSize)
        return nullptr;
    auto* h = new HGLOBAL__;
    h->bytes.assign(dwBytes, 0);
    return h;
}

HGLOBAL GlobalReAlloc(HGLOBAL hMem, size_t dwBytes, UINT)
{
    if (!hMem || dwBytes > kMaxGlobalSize)
        return nullptr;
    hMem->bytes.resize(dwBytes, 0);
    return hMem;
}

void* GlobalLock(HGLOBAL hMem)
{
    if (!hMem)
        return nullptr;
    ++hMem->locks;
    return hMem->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL hMem)
{
    if (!hMem || hMem->locks == 0)
        return FALSE;
    return --hMem->locks > 0;
}

size_t GlobalSize(HGLOBAL hMem)
{
    return hMem ? hMem->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL hMem)
{
    delete hMem;
    return nullptr;
}

UINT RegisterClipboardFormat(LPCTSTR lpszFormat)
{
    if (!lpszFormat || !*lpszFormat)
        return 0;
    auto& names = Clip().names;
    for (size_t i = 0; i < names.size(); ++i)
        if (strcasecmp(names[i].c_str(), lpszFormat) == 0)
            return UINT(0xC000 + i);
    if (names.size() >= 0x3FFF)
        return 0;
    names.push_back(lpszFormat);
    return UINT(0xC000 + names.size() - 1);
}

BOOL OpenClipboard(HWND hWndNewOwner)
{
    auto& c = Clip();
    if (c.open)
        return FALSE;
    c.open = true;
    c.owner = hWndNewOwner;
    return TRUE;
}

BOOL CloseClipboard()
{
    auto& c = Clip();
    if (!c.open)
        return FALSE;
    c.open = false;
    return TRUE;
}

BOOL EmptyClipboard()
{
    if (!Clip().open)
        return FALSE;
    ClearContents();
    return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem)
{
    auto& c = Clip();
    if (!c.open || uFormat == 0)
        return nullptr;
    if (uFormat == CF_BITMAP)
        return hMem; // pictures go through vistrel::SetClipboardPicture
    auto* h = static_cast<HGLOBAL>(hMem);
    auto it = c.blocks.find(uFormat);
    if (it != c.blocks.end() && it->second != h)
        GlobalFree(it->second);
    c.blocks[uFormat] = h;
    return hMem;
}

HANDLE GetClipboardData(UINT uFormat)
{
    auto& c = Clip();
    if (!c.open)
        return nullptr;
    auto it = c.blocks.find(uFormat);
    return it == c.blocks.end() ? nullptr : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    auto& c = Clip();
    if (format == CF_BITMAP)
        return c.hasPicture;
    return c.blocks.count(format) != 0;
}

int CountClipboardFormats()
{
    auto& c = Clip();
    return int(c.blocks.size()) + (c.hasPicture ? 1 : 0);
}

void vistrel::SetClipboardPicture(const PixelBuffer& pixels)
{
    auto& c = Clip();
    c.picture = pixels;
    c.hasPicture = !pixels.IsEmpty();
}

bool vistrel::GetClipboardPicture(PixelBuffer& out)
{
    auto& c = Clip();
    if (!c.hasPicture)
        return false;
    out = c.picture;
    return true;
}

// ---------------------------------------------------------------------------------------------

CSharedFile::CSharedFile(UINT, UINT nGrowBytes) : CMemFile(nGrowBytes), m_growBytes(nGrowBytes ? nGrowBytes : 4096) {}

HGLOBAL CSharedFile::Detach()
{
    std::vector<BYTE> data = CMemFile::Detach();
    if (data.empty())
        return nullptr;
    size_t rounded = (data.size() + m_growBytes - 1) / m_growBytes * m_growBytes;
    HGLOBAL h = GlobalAlloc(GHND, rounded);
    if (!h)
        return nullptr;
    std::memcpy(h->bytes.data(), data.data(), data.size());
    return h;
}

void CSharedFile::SetHandle(HGLOBAL hGlobalMemory, BOOL)
{
    if (!hGlobalMemory || hGlobalMemory->bytes.size() > UINT32_MAX) {
        Attach(nullptr, 0, m_growBytes);
        return;
    }
    Attach(hGlobalMemory->bytes.data(), UINT(hGlobalMemory->bytes.size()), m_growBytes);
}

// ---------------------------------------------------------------------------------------------

COleDataSource::~COleDataSource()
{
    Empty();
}

void COleDataSource::Empty()
{
    for (auto& [f, h] : m_cache)
        GlobalFree(h);
    m_cache.clear();
    m_delayed.clear();
}

void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC)
{
    auto it = m_cache.find(cfFormat);
    if (it != m_cache.end() && it->second != hGlobal)
        GlobalFree(it->second);
    m_cache[cfFormat] = hGlobal;
}

void COleDataSource::DelayRenderData(CLIPFORMAT cfFormat, LPFORMATETC)
{
    if (std::find(m_delayed.begin(), m_delayed.end(), cfFormat) == m_delayed.end())
        m_delayed.push_back(cfFormat);
}

BOOL COleDataSource::OnRenderGlobalData(LPFORMATETC, HGLOBAL*)
{
    return FALSE;
}

void COleDataSource::SetClipboard()
{
    if (Clip().source.get() == this)
        (void)Clip().source.release(); // emptying below must not delete the running source
    if (!OpenClipboard(nullptr)) {
        delete this;
        return;
    }
    EmptyClipboard();
    for (auto& [f, h] : m_cache)
        SetClipboardData(f, CopyBlock(h));
    for (CLIPFORMAT f : m_delayed) {
        FORMATETC fe;
        fe.cfFormat = f;
        HGLOBAL h = nullptr;
        if (OnRenderGlobalData(&fe, &h) && h)
            SetClipboardData(f, h);
    }
    CloseClipboard();
    Clip().source.reset(this);
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC) const
{
    return m_attached && IsClipboardFormatAvailable(cfFormat);
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC) const
{
    if (!m_attached)
        return nullptr;
    auto& c = Clip();
    auto it = c.blocks.find(cfFormat);
    return it == c.blocks.end() ? nullptr : CopyBlock(it->second);
}
