#include "platform/win/resources.h"

#include "platform/gfx/image_codec.h"
#include "platform/win/toolbar.h"

#include <map>
#include <memory>

namespace {

struct Embedded {
    const uint8_t* data = nullptr;
    size_t size = 0;
    bool decoded = false;
    bool ok = false;
    vistrel::PixelBuffer pixels;
};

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

void vistrel::RegisterEmbeddedPicture(const char* name, const uint8_t* data, size_t size)
{
    if (!name || !data)
        return;
    Embedded e;
    e.data = data;
    e.size = size;
    Pictures()[name] = std::move(e);
}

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

bool vistrel::RegisterToolBarResource(const ToolBarResource& toolbar)
{
    auto t = std::make_unique<ToolBarTemplate>();
    if (!LoadEmbeddedPicture(toolbar.strip ? toolbar.strip : "", t->strip))
        return false;
    t->id = toolbar.id;
    t->keyColor = toolbar.keyColor;
    t->items = toolbar.items;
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
    if (!IS_INTRESOURCE(lpBitmapName))
        return nullptr;
    auto it = Bitmaps().find(UINT(reinterpret_cast<uintptr_t>(lpBitmapName)));
    vistrel::PixelBuffer pixels;
    if (it == Bitmaps().end() || !vistrel::LoadEmbeddedPicture(it->second->picture ? it->second->picture : "", pixels))
        return nullptr;
    return vistrel::CreateBitmapHandle(pixels);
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
