// The page background: loading its metafile by name, playing it on screen, in print and in page
// pictures, and its archive record (after the extended record: the file name).

#include "shapes/back_obj.h"

#include "platform/base/folders.h"
#include "platform/win/dc.h"
#include "shapes/shape_registry.h"

using Gdiplus::PointF;

IMPLEMENT_SERIAL(CBackObj, CExtendObj, 0)
// A background made by its default constructor names no metafile: it draws nothing.
REGISTER_SHAPE_CLASS(CBackObj, ShapeClassTraits(TYPE_BACKGROUND).NoFill().NoOutline());

namespace {

// Width, height, x, y, rotation and aspect ratio locked.
constexpr DWORD kAllLocked = 0x3F;

// 100 logical units to the inch on a printer.
void SetPrinterMapping(CDC* ctx, int mapMode)
{
    ctx->SetMapMode(mapMode);
    ctx->SetWindowOrg(0, 0);
    ctx->SetWindowExt(100, 100);
    ctx->SetViewportExt(ctx->GetDeviceCaps(LOGPIXELSX), ctx->GetDeviceCaps(LOGPIXELSY));
}

} // namespace

std::vector<std::string> BackgroundFolders()
{
    return vistrel::FoldersBesideExecutable("Libraries/BkGround");
}

CBackObj::CBackObj()
{
    TypeCode = TYPE_BACKGROUND;
    ClassName = "CBackObj";
}

CBackObj::~CBackObj() = default;

void CBackObj::Serialize(CArchive& ar)
{
    CExtendObj::Serialize(ar);
    // Reading keeps the name only: the metafile comes with a copy or LoadMetafile.
    if (ar.IsStoring())
        ar << FileName;
    else
        ar >> FileName;
}

void CBackObj::HashOwnedState(vistrel::StateHasher& hasher) const
{
    // The record holds the name; the metafile is loaded from it.
    HashText(hasher, FileName);
    CExtendObj::HashOwnedState(hasher);
}

CBaseObj* CBackObj::Clone(IKanvoDoc* document)
{
    auto* copy = new CBackObj;
    copy->CopyTo(copy, this, document);
    return copy;
}

void CBackObj::CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document)
{
    if (!dest || !src || dest == src)
        return;
    CExtendObj::CopyTo(dest, src, document);
    auto* d = dynamic_cast<CBackObj*>(dest);
    auto* s = dynamic_cast<CBackObj*>(src);
    if (!d || !s)
        return;
    d->FileName = s->FileName;
    d->Metafile.reset();
    if (!d->FileName.IsEmpty())
        d->LoadMetafile();
}

void CBackObj::LoadMetafile()
{
    if (FileName.IsEmpty())
        return;
    Metafile.reset();
    // A bare name only; the first folder that holds it, as a regular file (the metafile reader
    // opens nothing else).
    const std::string name = FileName.GetString();
    if (name.find('\\') != std::string::npos)
        return;
    for (const std::string& folder : BackgroundFolders()) {
        const std::string path = vistrel::FindNameIgnoringCase(folder, name);
        if (!path.empty()) {
            Metafile = Gdiplus::EnhMetafile::FromFile(path);
            return;
        }
    }
}

void CBackObj::DrawBody(CDC* ctx)
{
    if (!Metafile || !ctx)
        return;
    // Printers take the page's mapping.
    const bool printing = ctx->IsPrinting() != FALSE;
    if (printing)
        SetPrinterMapping(ctx, MM_ANISOTROPIC);
    // The page rectangle, each value truncated.
    const Gdiplus::RectF page = Document ? Document->GetPageRect() : Gdiplus::RectF();
    const CRect r(int(page.X), int(page.Y), int(page.X + page.Width), int(page.Y + page.Height));
    // The picture over the page.
    ctx->PlayEnhMetaFile(Metafile.get(), &r);
    // The printer's mapping restored.
    if (printing)
        SetPrinterMapping(ctx, MM_TEXT);
}

void CBackObj::DrawPageBackground(CDC* ctx, int cx, int cy)
{
    if (!Metafile || !ctx)
        return;
    const bool printing = ctx->IsPrinting() != FALSE;
    CRect r(0, 0, cx, cy);
    // and 2.
    if (printing) {
        SetPrinterMapping(ctx, MM_ANISOTROPIC);
    } else {
        const Gdiplus::RectF page = Document ? Document->GetPageRect() : Gdiplus::RectF();
        r = CRect(int(page.X), int(page.Y), int(page.X) + cx, int(page.Y) + cy);
    }
    // The picture over the page.
    ctx->PlayEnhMetaFile(Metafile.get(), &r);
    if (printing)
        SetPrinterMapping(ctx, MM_TEXT);
}

void CBackObj::SetPosition(PointF c, float w, float h, int subID)
{
    // A background gets no label, adjustment handles or connection points.
    CBaseObj::SetPosition(c, w, h, subID);
    PlaceHandles(c, w, h);
    LockState = kAllLocked;
    GetBounds(nullptr, TRUE);
    UpdateShadowAnchor();
    UpdateBounds();
    InvalidateOffset(0, 0);
}
