#pragma once
// What the document targets share: a headless window layer, documents read from bytes, and
// drawing what was read, so that the conversions of drawing see the numbers too.

#include "document/kanvo_doc.h"
#include "platform/win/dc.h"
#include "platform/win/gdi_objects.h"
#include "platform/win/headless/headless_backend.h"
#include "shapes/base_obj.h"

namespace fuzz {

// A document that its own code never deletes, with the window layer it needs.
struct Document : CKanvoDoc {
    Document()
    {
        static bool installed = [] {
            vistrel::HeadlessBackend::Install();
            return true;
        }();
        (void)installed;
        m_bAutoDelete = FALSE;
    }
};

// Gives every shape its bounds and draws it onto a small memory bitmap.
inline void DrawAll(CKanvoDoc& doc)
{
    CDC screen;
    CDC mem;
    CBitmap bitmap;
    mem.CreateCompatibleDC(&screen);
    bitmap.CreateCompatibleBitmap(&screen, 64, 48);
    CBitmap* old = mem.SelectObject(&bitmap);
    for (CBaseObj* shape : doc.GetShapeList()) {
        shape->UpdateBounds();
        shape->Draw(&mem);
    }
    mem.SelectObject(old);
}

} // namespace fuzz
