#pragma once
// What the document targets share: a headless window layer, documents read from bytes, and
// drawing what was read, so that the conversions of drawing see the numbers too.

#include "document/kanvo_doc.h"
#include "platform/win/dc.h"
#include "platform/win/gdi_objects.h"
#include "platform/win/headless/headless_backend.h"
#include "shapes/base_obj.h"
#include "shapes/shape_registry.h"

#include <cstdio>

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

    // No library files here: a library id names a registered shape class, and its item k is a
    // shape of that class placed as kind k. The predefined shapes are written to XML as library
    // templates, so their XML is read only through a template.
    CBaseObj* LoadTemplateShape(const CString& libraryId, int item) override
    {
        if (item < 0 || item > kLastTemplateItem)
            return nullptr;
        const ShapeClass* c = FindShapeClass(CRuntimeClass::FromName(libraryId.str().c_str()));
        CBaseObj* shape = c && c->create ? c->create() : nullptr;
        if (!shape)
            return nullptr;
        shape->SetDocument(this);
        shape->SetPosition(Gdiplus::PointF(200, 150), 90, 45, item);
        char info[32];
        std::snprintf(info, sizeof info, ",%d", item);
        shape->SetTemplateInfo(CString(libraryId.str() + info));
        return shape;
    }
    static constexpr int kLastTemplateItem = 63;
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
