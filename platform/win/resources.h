#pragma once
// Resources compiled into the program: PNG pictures embedded at build time (vistrel_embed_pictures in
// cmake/Vistrel.cmake registers each file under its name without the extension), and the tables that
// give bitmaps, cursors, toolbars and strings their resource ids. Dialogs, menus and accelerators are
// registered by their own headers (dialog_template.h, menu.h).

#include "platform/base/named_objects.h"
#include "platform/win/cursor.h"
#include "platform/win/gdi_objects.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vistrel {

// An embedded picture file. The bytes are kept by pointer and must live for the process.
void RegisterEmbeddedPicture(const char* name, const uint8_t* data, size_t size);
// The picture decoded (once); false when no picture has the name or its bytes do not decode.
bool LoadEmbeddedPicture(const std::string& name, PixelBuffer& out);

struct BitmapResource {
    UINT id = 0;
    const char* picture = ""; // embedded picture name
};
struct CursorResource {
    UINT id = 0;
    const char* picture = "";
    POINT hotSpot{0, 0};
};
struct StringResource {
    UINT id = 0;
    const char* text = "";
};
// A toolbar whose strip (16 pixels per image) is an embedded picture.
struct ToolBarResource {
    UINT id = 0;
    const char* strip = "";
    COLORREF keyColor = RGB(192, 192, 192);
    std::vector<UINT> items; // command ids, 0 for a separator
};

// Table registration; tables are kept by pointer and later entries replace earlier ones of the same id.
// Pictures are looked up when a resource is first loaded, so tables may be registered before their
// pictures.
void RegisterBitmapResources(const BitmapResource* table, size_t count);
void RegisterCursorResources(const CursorResource* table, size_t count);
void RegisterStringTable(const StringResource* table, size_t count);
// Decodes the strip now; false when the picture is missing.
bool RegisterToolBarResource(const ToolBarResource& toolbar);

template <size_t N> void RegisterBitmapResources(const BitmapResource (&table)[N])
{
    RegisterBitmapResources(table, N);
}
template <size_t N> void RegisterCursorResources(const CursorResource (&table)[N])
{
    RegisterCursorResources(table, N);
}
template <size_t N> void RegisterStringTable(const StringResource (&table)[N])
{
    RegisterStringTable(table, N);
}

// The cursor of a registered cursor resource, made on first use; null when unknown.
HCURSOR FindCursorResource(int id);

} // namespace vistrel

// A new bitmap of a bitmap resource (the caller deletes it), or null; hInstance is ignored.
HBITMAP LoadBitmap(void* hInstance, LPCTSTR lpBitmapName);

// Image types (LoadImage, STM_SETIMAGE, BM_SETIMAGE).
constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;
constexpr UINT LR_DEFAULTCOLOR = 0x0000;
constexpr UINT LR_CREATEDIBSECTION = 0x2000;
constexpr UINT LR_LOADMAP3DCOLORS = 0x1000;
// A new bitmap of a bitmap resource (only IMAGE_BITMAP; sizes 0 keep the picture's). With
// LR_LOADMAP3DCOLORS the standard greys 128, 192 and 223 become the 3-D shadow, face and light colours.
// Every bitmap here is device independent, so LR_CREATEDIBSECTION changes nothing.
HANDLE LoadImage(void* hInstance, LPCTSTR name, UINT type, int cx, int cy, UINT fuLoad);
