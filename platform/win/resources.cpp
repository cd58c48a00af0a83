/*
 * Turns embedded picture bytes and static tables into bitmaps, cursors, strings and toolbar
 * templates. A lookup goes from the resource id to a table entry, from its picture name to
 * LoadEmbeddedPicture, and from the pixels to a handle. A picture is decoded at the first request
 * and the outcome, good or bad, is kept. Toolbars differ: their strip is decoded at registration,
 * so its picture must be registered before them. The maps shared by these functions have no
 * locking.
 */
#include "platform/win/resources.h"

#include "platform/gfx/image_codec.h"
#include "platform/win/dc.h"
#include "platform/win/toolbar.h"

#include <map>
#include <memory>

namespace {

// decoded says that a decode was tried and ok how it went, so bytes that fail are not tried again.
// pixels is filled only when ok is true.
struct Embedded {
    const uint8_t* data = nullptr;
    size_t size = 0;
    bool decoded = false;
    bool ok = false;
    vistrel::PixelBuffer pixels;
};

// Made on the first call and never destroyed, like the registries below, so registration may run
// from static initialisers in any order and lookups still work during exit.
std::map<std::string, Embedded>& Pictures()
{
    static auto* p = new std::map<std::string, Embedded>;
    return *p;
}

std::map<UINT, const vistrel::BitmapResource*>& Bitmaps()
{
    static auto* b = new std::map<UINT, const vistrel::BitmapResource*>;
    return *b;
}

std::map<UINT, const vistrel::CursorResource*>& Cursors()
{
    static auto* c = new std::map<UINT, const vistrel::CursorResource*>;
    return *c;
}

// Toolbar templates made from toolbar resources; they live for the process, as registered templates must.
std::map<UINT, std::unique_ptr<ToolBarTemplate>>& ToolBarTemplates()
{
    static auto* t = new std::map<UINT, std::unique_ptr<ToolBarTemplate>>;
    return *t;
}

} // namespace

// Registering a name again replaces the whole entry, which also drops the pixels decoded from the
// former bytes.
void vistrel::RegisterEmbeddedPicture(const char* name, const uint8_t* data, size_t size)
{
    if (!name || !data)
        return;
    Embedded e;
    e.data = data;
    e.size = size;
    Pictures()[name] = std::move(e);
}

// out is written only on success; the entry keeps its own pixels for later calls.
bool vistrel::LoadEmbeddedPicture(const std::string& name, PixelBuffer& out)
{
    auto it = Pictures().find(name);
    if (it == Pictures().end())
        return false;
    Embedded& e = it->second;
    if (!e.decoded) {
        Gdiplus::DecodedImage image;
        e.ok = Gdiplus::DecodeImage(e.data, e.size, image) && !image.pixels.IsEmpty();
        if (e.ok)
            e.pixels = std::move(image.pixels);
        e.decoded = true;
    }
    if (!e.ok)
        return false;
    out = e.pixels;
    return true;
}

void vistrel::RegisterBitmapResources(const BitmapResource* table, size_t count)
{
    for (size_t i = 0; table && i < count; ++i)
        Bitmaps()[table[i].id] = &table[i];
}

void vistrel::RegisterCursorResources(const CursorResource* table, size_t count)
{
    for (size_t i = 0; table && i < count; ++i)
        Cursors()[table[i].id] = &table[i];
}

void vistrel::RegisterStringTable(const StringResource* table, size_t count)
{
    for (size_t i = 0; table && i < count; ++i)
        RegisterString(table[i].id, table[i].text ? table[i].text : "");
}

// A failed decode returns before anything is registered, so an earlier template with the same id
// stays in place.
bool vistrel::RegisterToolBarResource(const ToolBarResource& toolbar)
{
    auto t = std::make_unique<ToolBarTemplate>();
    if (!LoadEmbeddedPicture(toolbar.strip ? toolbar.strip : "", t->strip))
        return false;
    t->id = toolbar.id;
    t->keyColor = toolbar.keyColor;
    t->items = toolbar.items;
    // Moving the unique_ptr leaves the template at the same address, so the pointer registered
    // here stays valid. An older template of this id is freed by the assignment below, after the
    // new one is registered.
    RegisterToolBarTemplate(t.get());
    ToolBarTemplates()[toolbar.id] = std::move(t);
    return true;
}

HCURSOR vistrel::FindCursorResource(int id)
{
    auto it = Cursors().find(UINT(id));
    PixelBuffer picture;
    if (it == Cursors().end() || !LoadEmbeddedPicture(it->second->picture ? it->second->picture : "", picture))
        return nullptr;
    return RegisterCursorResource(id, std::move(picture), it->second->hotSpot);
}

HBITMAP LoadBitmap(void*, LPCTSTR lpBitmapName)
{
    // Only integer ids are resolved; a pointer to a name string gives null.
    if (!IS_INTRESOURCE(lpBitmapName))
        return nullptr;
    auto it = Bitmaps().find(UINT(reinterpret_cast<uintptr_t>(lpBitmapName)));
    vistrel::PixelBuffer pixels;
    if (it == Bitmaps().end() || !vistrel::LoadEmbeddedPicture(it->second->picture ? it->second->picture : "", pixels))
        return nullptr;
    return vistrel::CreateBitmapHandle(pixels);
}

namespace {

struct ColorMapping {
    uint32_t from; // 0xRRGGBB
    int sys;
};

// The resource's pixels, or false when there is no such bitmap.
bool ResourcePixels(LPCTSTR name, vistrel::PixelBuffer& pixels)
{
    if (!IS_INTRESOURCE(name))
        return false;
    auto it = Bitmaps().find(UINT(reinterpret_cast<uintptr_t>(name)));
    return it != Bitmaps().end() &&
           vistrel::LoadEmbeddedPicture(it->second->picture ? it->second->picture : "", pixels);
}

// Every pixel of a mapped colour that is not wholly transparent takes the system colour it stands for.
template <size_t N> void MapColors(vistrel::PixelBuffer& pixels, const ColorMapping (&map)[N])
{
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = 0; x < pixels.Width(); ++x) {
            const uint32_t p = pixels.GetPixel(x, y);
            if ((p >> 24) == 0)
                continue;
            for (const auto& m : map)
                if ((p & 0xFFFFFFu) == m.from) {
                    // COLORREF has red in its low byte, the pixel has it in bits 16 to 23, so the
                    // channels change places: a system colour of 0x00C8D0D4 is written as
                    // 0xFFD4D0C8. The result is opaque even where the source was partly
                    // transparent.
                    const COLORREF c = GetSysColor(m.sys);
                    pixels.SetPixel(x, y,
                                    0xFF000000u | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) |
                                        GetBValue(c));
                    // Stopping at the first match, with p still the source colour, keeps a
                    // replaced pixel from being mapped again.
                    break;
                }
        }
}

} // namespace

HANDLE LoadImage(void*, LPCTSTR name, UINT type, int cx, int cy, UINT fuLoad)
{
    vistrel::PixelBuffer pixels;
    if (type != IMAGE_BITMAP || !ResourcePixels(name, pixels))
        return nullptr;
    // For a 16 by 15 picture, cx 16 with cy 0 passes, while cx 32 gives null.
    if ((cx > 0 && cx != pixels.Width()) || (cy > 0 && cy != pixels.Height()))
        return nullptr; // no stretching of resource pictures
    if (fuLoad & LR_LOADMAP3DCOLORS) {
        const ColorMapping map[] = {{0x808080u, COLOR_3DSHADOW}, {0xC0C0C0u, COLOR_3DFACE}, {0xDFDFDFu, COLOR_3DLIGHT}};
        MapColors(pixels, map);
    }
    return vistrel::CreateBitmapHandle(pixels);
}

BOOL CBitmap::LoadMappedBitmap(UINT nIDBitmap)
{
    vistrel::PixelBuffer pixels;
    if (!ResourcePixels(MAKEINTRESOURCE(int(nIDBitmap)), pixels))
        return FALSE;
    const ColorMapping map[] = {{0x000000u, COLOR_BTNTEXT},
                                {0x808080u, COLOR_BTNSHADOW},
                                {0xC0C0C0u, COLOR_BTNFACE},
                                {0xFFFFFFu, COLOR_BTNHIGHLIGHT}};
    MapColors(pixels, map);
    // The new handle is made before Release, so on failure the object keeps the bitmap it had.
    HBITMAP h = vistrel::CreateBitmapHandle(pixels);
    if (!h)
        return FALSE;
    Release();
    m_hObject = h;
    return TRUE;
}

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    HBITMAP h = ::LoadBitmap(nullptr, MAKEINTRESOURCE(int(nIDResource)));
    if (!h)
        return FALSE;
    Release();
    m_hObject = h;
    return TRUE;
}
