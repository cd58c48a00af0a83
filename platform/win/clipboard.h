#pragma once
// Global memory blocks, the clipboard with registered formats, and the class library's OLE data
// source and data object and shared memory file that the clipboard code uses.

#include "platform/afx/file.h"
#include "platform/base/pixel_buffer.h"
#include "platform/win/gdi_objects.h"
#include "platform/win/wnd.h"

#include <map>
#include <memory>
#include <vector>

struct HGLOBAL__;
using HGLOBAL = HGLOBAL__*;
using HANDLE = void*;
using CLIPFORMAT = WORD;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_DIB = 8;
constexpr UINT CF_UNICODETEXT = 13;

// Blocks are always zero-filled; a block larger than kMaxGlobalSize is refused.
HGLOBAL GlobalAlloc(UINT uFlags, size_t dwBytes);
HGLOBAL GlobalReAlloc(HGLOBAL hMem, size_t dwBytes, UINT uFlags);
void* GlobalLock(HGLOBAL hMem);
BOOL GlobalUnlock(HGLOBAL hMem);
size_t GlobalSize(HGLOBAL hMem);
HGLOBAL GlobalFree(HGLOBAL hMem);

// Format ids of registered names start at 0xC000 and stay the same for a name (case-insensitive).
UINT RegisterClipboardFormat(LPCTSTR lpszFormat);
BOOL OpenClipboard(HWND hWndNewOwner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// Global memory formats: the clipboard takes ownership of the block. CF_BITMAP takes ownership of a
// bitmap handle; CF_DIB of a global block holding a packed device-independent bitmap (header, colour
// table, bits). Either one makes the other available too, converted on request. A CF_DIB block whose
// header or sizes do not hold together is kept but offers no picture.
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
// The clipboard's own block or bitmap handle (the caller must not free it), or null.
HANDLE GetClipboardData(UINT uFormat);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();

namespace vistrel {
// Pictures on the clipboard travel as pixels; the window layer's bitmaps convert to and from them.
void SetClipboardPicture(const PixelBuffer& pixels);
bool GetClipboardPicture(PixelBuffer& out);
// A packed device-independent bitmap (as CF_DIB holds it) to pixels and back (24-bit, bottom-up).
// Reading checks the header, colour table and bit sizes against the block's length.
bool DibToPixels(const uint8_t* data, size_t size, PixelBuffer& out);
std::vector<uint8_t> PixelsToDib(const PixelBuffer& pixels);

// What a backend needs to carry the clipboard to other programs and back.
// The largest block the clipboard holds (GlobalAlloc refuses more).
constexpr size_t kMaxClipboardBlock = size_t(1) << 30;
// The formats held now, pictures as CF_DIB, in the order they were put there.
std::vector<UINT> ClipboardFormats();
// The name a format was registered under, or empty for a standard one.
std::string ClipboardFormatName(UINT format);
// A copy of a format's bytes (CF_DIB made from the picture); false when the format is not held.
bool ClipboardBytes(UINT format, std::vector<uint8_t>& out);
// Replaces the contents by what another program offers: blocks by format, and a picture (may be
// empty). Blocks over the size cap are left out.
void SetClipboardFromOutside(const std::vector<std::pair<UINT, std::vector<uint8_t>>>& blocks,
                             const PixelBuffer& picture);
} // namespace vistrel

// A memory file over a global block, growing in steps (the block is rounded up to a whole number of
// steps and zero beyond the data).
class CSharedFile : public CMemFile {
public:
    explicit CSharedFile(UINT nAllocFlags = GMEM_DDESHARE | GMEM_MOVEABLE, UINT nGrowBytes = 4096);
    // The block holding the data (the caller owns it), or null when nothing was written.
    HGLOBAL Detach();
    // Reads from a copy of the block's bytes.
    void SetHandle(HGLOBAL hGlobalMemory, BOOL bAllowGrow = TRUE);

private:
    UINT m_growBytes;
};

struct FORMATETC {
    CLIPFORMAT cfFormat = 0;
    DWORD tymed = 1; // TYMED_HGLOBAL
};
using LPFORMATETC = FORMATETC*;
constexpr DWORD TYMED_NULL = 0;
constexpr DWORD TYMED_HGLOBAL = 1;
constexpr DWORD TYMED_GDI = 16;

// A storage medium: a global block (TYMED_HGLOBAL) or a bitmap handle (TYMED_GDI).
struct STGMEDIUM {
    DWORD tymed = TYMED_NULL;
    HBITMAP hBitmap = nullptr;
    HGLOBAL hGlobal = nullptr;
    void* pUnkForRelease = nullptr;
};
using LPSTGMEDIUM = STGMEDIUM*;
// Frees what the medium holds and empties it.
void ReleaseStgMedium(LPSTGMEDIUM pMedium);

// Data offered for the clipboard: cached blocks, or formats rendered on request by OnRenderGlobalData.
class COleDataSource : public CCmdTarget {
public:
    COleDataSource() = default;
    ~COleDataSource() override;
    // The source owns hGlobal from now on.
    void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc = nullptr);
    // The source owns the medium's block or bitmap from now on.
    void CacheData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc = nullptr);
    void DelayRenderData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);
    virtual BOOL OnRenderGlobalData(LPFORMATETC lpFormatEtc, HGLOBAL* phGlobal);
    // Hands this source to the clipboard, which owns it from then on (deleting it when the contents
    // change); every format is put on the clipboard now.
    void SetClipboard();
    void Empty();

private:
    std::map<CLIPFORMAT, HGLOBAL> m_cache;
    std::map<CLIPFORMAT, HBITMAP> m_bitmaps;
    std::vector<CLIPFORMAT> m_delayed;
};

// Data taken from the clipboard.
class COleDataObject {
public:
    void AttachClipboard() { m_attached = true; }
    void Release() { m_attached = false; }
    BOOL IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr) const;
    // A copy of the format's block that the caller frees, or null.
    HGLOBAL GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr) const;
    // A copy of the format in the medium its kind needs (a bitmap handle for CF_BITMAP, a block
    // otherwise), which the caller releases with ReleaseStgMedium; FALSE when not available.
    BOOL GetData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc = nullptr) const;

private:
    bool m_attached = false;
};
