// The embedded-object shape: its item's presentation in the unrotated frame, the double-click verbs,
// the size taken from the presentation, and the archive record (after the extended record: the
// extent, then the item as a class-tagged object).

#include "shapes/ole_draw_obj.h"

#include "platform/win/cursor.h"
#include "platform/win/dc.h"
#include "platform/win/win_messages.h"
#include "shapes/embedded_file_item.h"
#include "shapes/shape_registry.h"

#include <cmath>
#include <cstdint>

IMPLEMENT_SERIAL(COleDrawObj, CExtendObj, 0)
// A shape made by its default constructor holds no item: it draws nothing of its own.
REGISTER_SHAPE_CLASS(COleDrawObj, ShapeClassTraits(TYPE_OLE).NoFill().NoOutline());

namespace {

// The size placeholder until the presentation's size is known.
constexpr int kUnknownExtent = 50;

// a × b / c rounded to the nearest integer, as the platform's multiply-divide does; 0 for c = 0.
int MulDivRounded(int a, int b, int c)
{
    if (c == 0)
        return 0;
    const double v = std::round(double(a) * double(b) / double(c));
    return v > double(INT32_MAX) ? INT32_MAX : v < double(INT32_MIN) ? INT32_MIN : int(v);
}

} // namespace

COleDrawObj::COleDrawObj()
{
    TypeCode = TYPE_OLE;
    ClassName = "COleDrawObj";
    HideRotationHandle();
    UpdateBounds();
}

COleDrawObj::COleDrawObj(CPoint start, CPoint end) : CExtendObj(start, end)
{
    TypeCode = TYPE_OLE;
    ClassName = "COleDrawObj";
    HideRotationHandle();
    UpdateBounds();
    SetFrame(float(start.x), float(start.y), float(kUnknownExtent), float(kUnknownExtent));
    GetBounds(nullptr, TRUE);
    UpdateBounds();
}

COleDrawObj::~COleDrawObj()
{
    ReleaseItem();
}

void COleDrawObj::HideRotationHandle()
{
    FrameHandles[HANDLE_ROTATE].SetVisible(CPT_OFF);
}

void COleDrawObj::SetPosition(Gdiplus::PointF c, float w, float h, int subID)
{
    CExtendObj::SetPosition(c, w, h, subID);
    HideRotationHandle();
}

void COleDrawObj::SetItem(CEmbeddedFileItem* item)
{
    Item = item;
    if (item)
        item->Shape = this;
}

void COleDrawObj::ReleaseItem()
{
    if (!Item)
        return;
    CEmbeddedFileItem* item = Item;
    Item = nullptr;
    item->Shape = nullptr;
    item->Delete();
}

void COleDrawObj::Serialize(CArchive& ar)
{
    CExtendObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(Extent.cx) << int32_t(Extent.cy);
        ar.WriteObject(Item);
        return;
    }
    int32_t cx = 0, cy = 0;
    ar >> cx >> cy;
    Extent = CSize(cx, cy);
    ReleaseItem();
    // Any class is read, so that a container item of another system gets to say what it is; only
    // an embedded file is taken.
    CObject* read = ar.ReadOwnedObject(nullptr);
    auto* item = dynamic_cast<CEmbeddedFileItem*>(read);
    if (read && !item) {
        delete read;
        throw CArchiveException(CArchiveException::badClass);
    }
    if (item) {
        item->Attach(Document, this);
        SetItem(item);
    }
}

void COleDrawObj::HashOwnedState(vistrel::StateHasher& hasher) const
{
    // The record holds the embedded file's record: its name, the file and the presentation.
    if (Item) {
        HashText(hasher, Item->DisplayName);
        HashVector(hasher, Item->FileBytes);
        HashVector(hasher, Item->PresentationBytes);
    } else {
        hasher.Word(0);
    }
    CExtendObj::HashOwnedState(hasher);
}

CBaseObj* COleDrawObj::Clone(IKanvoDoc* document)
{
    CWaitCursor wait;
    auto* copy = new COleDrawObj;
    try {
        copy->CopyTo(copy, this, document);
    } catch (...) {
        // The half-made item goes with the copy; the caller hears of the failure.
        copy->ReleaseItem();
        delete copy;
        throw;
    }
    return copy;
}

void COleDrawObj::CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document)
{
    if (!dest || !src || dest == src)
        return;
    CExtendObj::CopyTo(dest, src, document);
    auto* d = dynamic_cast<COleDrawObj*>(dest);
    auto* s = dynamic_cast<COleDrawObj*>(src);
    if (!d || !s)
        return;
    d->Extent = s->Extent;
    d->ReleaseItem();
    if (s->Item) {
        auto* item = new CEmbeddedFileItem(document ? document : d->Document, d);
        d->SetItem(item);
        item->CreateCloneFrom(s->Item);
    }
    d->UpdateExtent();
}

void COleDrawObj::OnDoubleClick(UINT flags, int, int)
{
    if (!Item)
        return;
    CWaitCursor wait;
    Item->DoVerb((flags & MK_CONTROL) ? OLEIVERB_OPEN : OLEIVERB_PRIMARY);
}

void COleDrawObj::DrawBody(CDC* ctx)
{
    // The presentation in the unrotated frame.
    if (Item) {
        CRect r = GetFrameRect();
        r.NormalizeRect();
        Item->Draw(ctx, r);
    }
    // Labels (the path is empty).
    CExtendObj::DrawBody(ctx);
}

void COleDrawObj::ShowProperties()
{
    if (Item)
        Item->ShowProperties();
}

BOOL COleDrawObj::UpdateExtent()
{
    // The presentation's size.
    CSize size;
    if (!Item || !Item->GetExtent(&size))
        return FALSE;
    // Unchanged.
    if (size == Extent)
        return FALSE;
    CRect r = GetFrameRect();
    if (Extent.cx == kUnknownExtent && Extent.cy == kUnknownExtent) {
        // The first size: 100 page units to the inch, one frame of 50 lower.
        SetFrame(r.left, r.top + kUnknownExtent, MulDivRounded(size.cx, 10, 254), MulDivRounded(size.cy, 10, 254));
    } else {
        // A later size scales the frame about its top-left corner; a side whose stored extent
        // is not positive keeps its size.
        const int w = Extent.cx > 0 ? MulDivRounded(r.Width(), size.cx, Extent.cx) : r.Width();
        const int h = Extent.cy > 0 ? MulDivRounded(r.Height(), size.cy, Extent.cy) : r.Height();
        SetFrame(r.left, r.top, w, h);
    }
    // The object keeps its new extent.
    Extent = size;
    GetBounds(nullptr, TRUE);
    UpdateBounds();
    InvalidateOffset(0, 0);
    return TRUE;
}
