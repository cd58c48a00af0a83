/*
 * Keeps a process-wide clipboard in memory: a picture is held as pixels, other formats as global
 * memory blocks. Setting CF_BITMAP or CF_DIB decodes into that one picture, and the handle or DIB
 * block a reader asks for is made from it when none was handed in. OpenClipboard lets the backend
 * bring in outside contents, and CloseClipboard tells it when something changed in between. Data
 * sources publish copies of what they cache through the same calls, and data objects hand copies
 * back to their callers.
 */
#include "platform/win/clipboard.h"

#include "platform/gfx/image_codec.h"
#include "platform/win/window_backend.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>

// The handle is the address of this heap object, so it stays the same when the bytes are resized.
struct HGLOBAL__ {
    std::vector<uint8_t> bytes;
    int locks = 0;
};

namespace {

constexpr size_t kMaxGlobalSize = vistrel::kMaxClipboardBlock;

// The picture is the master for CF_BITMAP and for a CF_DIB that has no block of its own;
// pictureHandle and dibBlock are derived from it and must be dropped whenever it changes.
struct Clipboard {
    bool open = false;
    HWND owner = nullptr;
    // Owns its blocks. A null value is possible: the format then counts as available but yields no
    // data.
    std::map<UINT, HGLOBAL> blocks;
    bool hasPicture = false;
    vistrel::PixelBuffer picture;
    HBITMAP pictureHandle = nullptr; // CF_BITMAP as handed in or made on request; owned here
    HGLOBAL dibBlock = nullptr;      // CF_DIB made from the picture on request; owned here
    std::vector<std::string> names;  // registered format names; id = 0xC000 + index
    std::unique_ptr<COleDataSource> source;
    bool changed = false;    // the contents changed while the clipboard is open
    std::vector<UINT> order; // formats in the order they were put there
};

// Never destroyed, so code running at process exit can still reach it.
Clipboard& Clip()
{
    static auto* c = new Clipboard;
    return *c;
}

HGLOBAL GlobalFromBytes(const std::vector<uint8_t>& bytes)
{
    if (bytes.empty())
        return nullptr;
    HGLOBAL h = GlobalAlloc(GHND, bytes.size());
    if (h)
        std::memcpy(h->bytes.data(), bytes.data(), bytes.size());
    return h;
}

// Drops the bitmap handle and DIB block made for the current picture.
void ForgetPictureForms()
{
    auto& c = Clip();
    if (c.pictureHandle)
        DeleteObject(c.pictureHandle);
    c.pictureHandle = nullptr;
    // Deleting null does nothing, so this needs no test.
    GlobalFree(c.dibBlock);
    c.dibBlock = nullptr;
}

// The forms made from the old picture go first, or readers would keep getting the old image. An
// empty buffer leaves the clipboard without a picture.
void SetPicture(vistrel::PixelBuffer pixels)
{
    auto& c = Clip();
    ForgetPictureForms();
    c.picture = std::move(pixels);
    c.hasPicture = !c.picture.IsEmpty();
}

// Read byte by byte, so neither alignment nor the host's byte order matters: 28 00 00 00 (hex)
// gives 40.
uint32_t Le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The registered names stay, so format ids already given out remain valid. Resetting the source
// deletes it, which is why a source publishing itself must be released beforehand.
void ClearContents()
{
    auto& c = Clip();
    for (auto& [f, h] : c.blocks)
        GlobalFree(h);
    c.blocks.clear();
    c.hasPicture = false;
    c.picture = vistrel::PixelBuffer();
    ForgetPictureForms();
    c.source.reset();
    c.order.clear();
    c.changed = true;
}

// A format put again keeps its first place in the order.
void Noted(UINT format)
{
    auto& c = Clip();
    if (std::find(c.order.begin(), c.order.end(), format) == c.order.end())
        c.order.push_back(format);
    c.changed = true;
}

// The copy belongs to the caller; null stays null.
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

// The flags are ignored: the block is zero-filled in any case. A size of 0 still gives a valid
// handle.
HGLOBAL GlobalAlloc(UINT, size_t dwBytes)
{
    if (dwBytes > kMaxGlobalSize)
        return nullptr;
    auto* h = new HGLOBAL__;
    h->bytes.assign(dwBytes, 0);
    return h;
}

// On failure the old block is untouched. Growth is zero-filled, and since the bytes may move, a
// pointer from an earlier GlobalLock must be fetched again.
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

// TRUE means still locked: after two locks the first unlock gives TRUE and the second FALSE, so
// FALSE is also the normal answer to the last unlock.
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
    // Names match without regard to case, so "Rich Text" and "RICH TEXT" share one id.
    for (size_t i = 0; i < names.size(); ++i)
        if (strcasecmp(names[i].c_str(), lpszFormat) == 0)
            return UINT(0xC000 + i);
    // Ids run from 0xC000 to 0xFFFE at most, which keeps them within 16 bits.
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
    c.changed = false;
    // What another program put on the desktop's clipboard comes in now.
    vistrel::Backend().ClipboardOpened();
    // An import through SetClipboardFromOutside sets the flag; cleared here, so that closing does
    // not report the desktop's own contents back to it.
    c.changed = false;
    return TRUE;
}

BOOL CloseClipboard()
{
    auto& c = Clip();
    if (!c.open)
        return FALSE;
    c.open = false;
    if (c.changed) {
        // Cleared before the backend is called, with the clipboard already closed, so the callback
        // meets a settled state.
        c.changed = false;
        vistrel::Backend().ClipboardChanged();
    }
    return TRUE;
}

BOOL EmptyClipboard()
{
    if (!Clip().open)
        return FALSE;
    ClearContents();
    return TRUE;
}

// On success the clipboard owns the handle; on a null return for a closed clipboard, format 0 or
// an unreadable bitmap it stays with the caller.
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem)
{
    auto& c = Clip();
    if (!c.open || uFormat == 0)
        return nullptr;
    if (uFormat == CF_BITMAP) {
        auto* bitmap = static_cast<HBITMAP>(hMem);
        vistrel::PixelBuffer pixels = vistrel::BitmapPixels(bitmap);
        if (pixels.IsEmpty())
            return nullptr;
        // SetPicture deletes the current pictureHandle, which here is the very bitmap being set.
        if (bitmap == c.pictureHandle)
            c.pictureHandle = nullptr; // handed in again: keep it alive
        SetPicture(std::move(pixels));
        c.pictureHandle = bitmap; // the clipboard owns the handle from now on
        c.blocks.erase(CF_DIB);
        // A bitmap is noted as CF_DIB, so a picture appears once in the order whichever way it
        // came.
        Noted(CF_DIB);
        return hMem;
    }
    auto* h = static_cast<HGLOBAL>(hMem);
    // The block is decoded for CF_BITMAP readers and also stored below as it came. If it cannot be
    // decoded, the old picture is dropped but the block remains.
    if (uFormat == CF_DIB) {
        vistrel::PixelBuffer pixels;
        if (h)
            vistrel::DibToPixels(h->bytes.data(), h->bytes.size(), pixels);
        SetPicture(std::move(pixels));
    }
    auto it = c.blocks.find(uFormat);
    // Setting the same block again must not free it.
    if (it != c.blocks.end() && it->second != h)
        GlobalFree(it->second);
    c.blocks[uFormat] = h;
    Noted(uFormat);
    return hMem;
}

// The result stays the clipboard's: callers must not free it, and it is valid only until the
// contents change.
HANDLE GetClipboardData(UINT uFormat)
{
    auto& c = Clip();
    if (!c.open)
        return nullptr;
    if (uFormat == CF_BITMAP) {
        if (c.hasPicture && !c.pictureHandle)
            c.pictureHandle = vistrel::CreateBitmapHandle(c.picture);
        return c.hasPicture ? c.pictureHandle : nullptr;
    }
    // A DIB block that was handed in takes precedence over one made from the picture.
    auto it = c.blocks.find(uFormat);
    if (it != c.blocks.end())
        return it->second;
    if (uFormat == CF_DIB && c.hasPicture) {
        if (!c.dibBlock)
            c.dibBlock = GlobalFromBytes(vistrel::PixelsToDib(c.picture));
        return c.dibBlock;
    }
    return nullptr;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    auto& c = Clip();
    if (format == CF_BITMAP || format == CF_DIB)
        if (c.hasPicture)
            return TRUE;
    return c.blocks.count(format) != 0;
}

int CountClipboardFormats()
{
    auto& c = Clip();
    int n = int(c.blocks.size());
    // A picture stands for both CF_BITMAP and CF_DIB. Text plus a bitmap gives 1 + 2 = 3; text
    // plus a DIB block gives 2 + 1 = 3, since the block is already counted.
    if (c.hasPicture)
        n += c.blocks.count(CF_DIB) ? 1 : 2;
    return n;
}

// Needs no open clipboard and leaves the other formats in place.
void vistrel::SetClipboardPicture(const PixelBuffer& pixels)
{
    SetPicture(pixels);
    Clip().blocks.erase(CF_DIB);
    Noted(CF_DIB);
}

std::vector<UINT> vistrel::ClipboardFormats()
{
    auto& c = Clip();
    std::vector<UINT> out;
    // The order can name a format with nothing behind it, such as CF_DIB after SetClipboardPicture
    // with an empty buffer, so each entry is checked against the contents.
    for (UINT f : c.order)
        if (f == CF_DIB ? (c.hasPicture || c.blocks.count(CF_DIB)) : c.blocks.count(f) != 0)
            out.push_back(f);
    return out;
}

std::string vistrel::ClipboardFormatName(UINT format)
{
    auto& names = Clip().names;
    return format >= 0xC000 && format - 0xC000 < names.size() ? names[format - 0xC000] : std::string();
}

bool vistrel::ClipboardBytes(UINT format, std::vector<uint8_t>& out)
{
    auto& c = Clip();
    out.clear();
    auto it = c.blocks.find(format);
    if (it != c.blocks.end() && it->second) {
        out = it->second->bytes;
        return true;
    }
    // Encoded afresh, without filling dibBlock.
    if (format == CF_DIB && c.hasPicture) {
        out = PixelsToDib(c.picture);
        return !out.empty();
    }
    return false;
}

void vistrel::SetClipboardFromOutside(const std::vector<std::pair<UINT, std::vector<uint8_t>>>& blocks,
                                      const PixelBuffer& picture)
{
    auto& c = Clip();
    ClearContents();
    for (const auto& [format, bytes] : blocks) {
        // CF_BITMAP stands for a bitmap handle, not bytes; a picture comes in through its own
        // parameter.
        if (bytes.empty() || bytes.size() > kMaxGlobalSize || format == CF_BITMAP)
            continue;
        if (HGLOBAL h = GlobalFromBytes(bytes)) {
            // Frees the earlier block when a format is listed twice, so the last one wins; for a
            // new format this is null.
            GlobalFree(c.blocks[format]);
            c.blocks[format] = h;
            Noted(format);
        }
    }
    // A CF_DIB block from the list is kept beside the picture: the block then answers CF_DIB and
    // the picture CF_BITMAP.
    if (!picture.IsEmpty()) {
        SetPicture(picture);
        Noted(CF_DIB);
    }
}

// A DIB is a bitmap file without its 14-byte file header, so the header is rebuilt in front of a
// copy and the BMP reader does the decoding. On failure out is empty.
bool vistrel::DibToPixels(const uint8_t* data, size_t size, PixelBuffer& out)
{
    out = PixelBuffer();
    if (!data || size < 40)
        return false;
    const uint64_t headerSize = Le32(data);
    if (headerSize < 40 || headerSize > size)
        return false;
    const uint32_t bitCount = uint32_t(data[14]) | uint32_t(data[15]) << 8;
    const uint32_t compression = Le32(data + 16);
    uint64_t colours = Le32(data + 32);
    // A count of 0 means a full colour table: 16 entries at 4 bits, 256 at 8.
    if (colours == 0 && bitCount <= 8)
        colours = uint64_t(1) << bitCount;
    if (colours > 256)
        return false;
    // Three masks follow a plain 40-byte header for bit-field pictures.
    uint64_t offset = headerSize + colours * 4 + (compression == 3 && headerSize == 40 ? 12 : 0);
    // With a 40-byte header and 16 colours the offset is 40 + 64 = 104, and the pixels start at
    // 118 in the file. The second test keeps 14 + size within 32 bits.
    if (offset > size || size > UINT32_MAX - 14)
        return false;
    // The BMP reader checks the rest once the block has its file header.
    std::vector<uint8_t> file(14 + size);
    file[0] = 'B';
    file[1] = 'M';
    const uint32_t fileSize = uint32_t(14 + size), bitsAt = uint32_t(14 + offset);
    // Both fields are little-endian: the file size at byte 2, the start of the pixels at byte 10.
    // The reserved bytes between them stay 0.
    for (int i = 0; i < 4; ++i) {
        file[2 + i] = uint8_t(fileSize >> (8 * i));
        file[10 + i] = uint8_t(bitsAt >> (8 * i));
    }
    std::memcpy(file.data() + 14, data, size);
    Gdiplus::DecodedImage image;
    if (!Gdiplus::DecodeImage(file.data(), file.size(), image) || image.kind != Gdiplus::ImageFileKind::Bmp)
        return false;
    out = std::move(image.pixels);
    return !out.IsEmpty();
}

// The reverse of DibToPixels: encodes a bitmap file and cuts off its file header. Empty when
// encoding fails.
std::vector<uint8_t> vistrel::PixelsToDib(const PixelBuffer& pixels)
{
    std::vector<uint8_t> file;
    if (!Gdiplus::EncodeImage(Gdiplus::EncodeSource{pixels, false}, Gdiplus::ImageFileKind::Bmp, file) ||
        file.size() <= 14)
        return {};
    return std::vector<uint8_t>(file.begin() + 14, file.end());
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
    // Rounded up to whole growth steps: 5000 bytes at 4096 give a block of 8192. The tail is zero,
    // and GlobalSize reports the rounded size, not the data's length.
    size_t rounded = (data.size() + m_growBytes - 1) / m_growBytes * m_growBytes;
    HGLOBAL h = GlobalAlloc(GHND, rounded);
    if (!h)
        return nullptr;
    std::memcpy(h->bytes.data(), data.data(), data.size());
    return h;
}

void CSharedFile::SetHandle(HGLOBAL hGlobalMemory, BOOL)
{
    // The length is passed on as a UINT, so a block too large for one is treated like a null
    // handle.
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
    for (auto& [f, b] : m_bitmaps)
        DeleteObject(b);
    m_bitmaps.clear();
    m_delayed.clear();
}

// Takes over the block and frees the one it replaces, unless the same handle is cached again.
void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC)
{
    auto it = m_cache.find(cfFormat);
    if (it != m_cache.end() && it->second != hGlobal)
        GlobalFree(it->second);
    m_cache[cfFormat] = hGlobal;
}

// The handle moves to the source and the medium is reset, so the caller's later ReleaseStgMedium
// does not free it.
void COleDataSource::CacheData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC)
{
    if (!lpStgMedium)
        return;
    if (lpStgMedium->tymed == TYMED_GDI) {
        auto it = m_bitmaps.find(cfFormat);
        if (it != m_bitmaps.end() && it->second != lpStgMedium->hBitmap)
            DeleteObject(it->second);
        m_bitmaps[cfFormat] = lpStgMedium->hBitmap;
    } else if (lpStgMedium->tymed == TYMED_HGLOBAL) {
        CacheGlobalData(cfFormat, lpStgMedium->hGlobal);
    }
    *lpStgMedium = STGMEDIUM{};
}

// Records just the format; SetClipboard asks OnRenderGlobalData for the data when it publishes,
// not when someone pastes.
void COleDataSource::DelayRenderData(CLIPFORMAT cfFormat, LPFORMATETC)
{
    if (std::find(m_delayed.begin(), m_delayed.end(), cfFormat) == m_delayed.end())
        m_delayed.push_back(cfFormat);
}

BOOL COleDataSource::OnRenderGlobalData(LPFORMATETC, HGLOBAL*)
{
    return FALSE;
}

// The object must come from new and must not be used by the caller afterwards: it is deleted at
// once if the clipboard is already open, else when the contents are next cleared.
void COleDataSource::SetClipboard()
{
    if (Clip().source.get() == this)
        (void)Clip().source.release(); // emptying below must not delete the running source
    if (!OpenClipboard(nullptr)) {
        delete this;
        return;
    }
    EmptyClipboard();
    // Copies go out because the source still owns its cached blocks and frees them in Empty.
    for (auto& [f, h] : m_cache)
        SetClipboardData(f, CopyBlock(h));
    for (auto& [f, b] : m_bitmaps) {
        HBITMAP copy = vistrel::CreateBitmapHandle(vistrel::BitmapPixels(b), vistrel::BitmapBitsPixel(b));
        // A refused copy still belongs to this function.
        if (copy && !SetClipboardData(f, copy))
            DeleteObject(copy);
    }
    for (CLIPFORMAT f : m_delayed) {
        FORMATETC fe;
        fe.cfFormat = f;
        HGLOBAL h = nullptr;
        // A rendered block is handed over as it is, since the source keeps no reference to it.
        if (OnRenderGlobalData(&fe, &h) && h)
            SetClipboardData(f, h);
    }
    CloseClipboard();
    // Stored after the clearing above, which deletes whatever source the clipboard holds.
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
    if (cfFormat == CF_BITMAP)
        return nullptr;
    bool wasOpen = c.open;
    // GetClipboardData answers only while open. Setting the flag directly avoids the backend calls
    // of OpenClipboard and CloseClipboard and also works when the clipboard is open already.
    c.open = true;
    HGLOBAL h = CopyBlock(static_cast<HGLOBAL>(GetClipboardData(cfFormat)));
    c.open = wasOpen;
    return h;
}

// The caller owns the handle in the medium, a fresh copy made by this call, and gives it back
// through ReleaseStgMedium. On failure the medium is left empty.
BOOL COleDataObject::GetData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC) const
{
    if (!lpStgMedium)
        return FALSE;
    *lpStgMedium = STGMEDIUM{};
    if (!m_attached)
        return FALSE;
    if (cfFormat == CF_BITMAP) {
        vistrel::PixelBuffer pixels;
        if (!vistrel::GetClipboardPicture(pixels))
            return FALSE;
        lpStgMedium->hBitmap = vistrel::CreateBitmapHandle(pixels);
        lpStgMedium->tymed = lpStgMedium->hBitmap ? TYMED_GDI : TYMED_NULL;
        return lpStgMedium->hBitmap != nullptr;
    }
    lpStgMedium->hGlobal = GetGlobalData(cfFormat);
    lpStgMedium->tymed = lpStgMedium->hGlobal ? TYMED_HGLOBAL : TYMED_NULL;
    return lpStgMedium->hGlobal != nullptr;
}

// The medium is reset at the end, so releasing it twice does not free its handle twice.
void ReleaseStgMedium(LPSTGMEDIUM pMedium)
{
    if (!pMedium)
        return;
    if (pMedium->tymed == TYMED_GDI)
        DeleteObject(pMedium->hBitmap);
    else if (pMedium->tymed == TYMED_HGLOBAL)
        GlobalFree(pMedium->hGlobal);
    *pMedium = STGMEDIUM{};
}
