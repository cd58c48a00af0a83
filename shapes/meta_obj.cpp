// The metafile picture: loading, its label and label handle, recolouring of its pens, drawing and
// its archive record (after the extended record: a marker, then N and N bytes of metafile bits).

#include "shapes/meta_obj.h"

#include "platform/base/regular_file.h"
#include "shapes/frame_math.h"
#include "shapes/picture_shadow.h"
#include "shapes/shape_graphics.h"
#include "shapes/shape_registry.h"
#include "shapes/text_obj.h"

#include <climits>
#include <cmath>

using Gdiplus::PointF;

IMPLEMENT_SERIAL(CMetaObj, CExtendObj, 0)
// A metafile picture made by its default constructor holds no picture: it draws nothing of its own.
REGISTER_SHAPE_CLASS(CMetaObj, ShapeClassTraits(TYPE_METAFILE).NoFill().NoOutline());

namespace {

constexpr uint32_t kNoMetafile = 0xFFFFFFFF;
// The type of the label handle: an adjustment handle of the label family.
constexpr DWORD kLabelHandle = 0x4000000 | CPT_ADJUST;
// The largest metafile file read.
constexpr uint64_t kMaxFileBytes = uint64_t(1) << 28;
// EMR_CREATEPEN: the logical pen's colour lies at byte 24 of the record.
constexpr size_t kPenColorAt = 24;

CCtrlPt* LabelHandle(CBaseObj& s)
{
    return s.CptAlter.IsEmpty() ? nullptr : s.CptAlter.GetHead();
}

} // namespace

CMetaObj::CMetaObj()
{
    TypeCode = TYPE_METAFILE;
    ClassName = "CMetaObj";
    ShadowInfo.FillMode = kNoFill;
    ShadowInfo.ShadowMode = 0;
}

// The two points are not used: a metafile picture is placed by LoadFromFile.
CMetaObj::CMetaObj(CPoint, CPoint) : CMetaObj() {}

CMetaObj::~CMetaObj() = default;

void CMetaObj::SetMetafileBits(std::vector<uint8_t> bits)
{
    MetafileBits = std::move(bits);
    Picture =
        MetafileBits.empty() ? nullptr : Gdiplus::EnhMetafile::FromBytes(MetafileBits.data(), MetafileBits.size());
}

BOOL CMetaObj::LoadFromFile(const CString& path)
{
    // and 2. The metafile and its picture.
    std::vector<uint8_t> bytes;
    if (!vistrel::ReadRegularFile(path.GetString(), kMaxFileBytes, bytes))
        bytes.clear();
    SetMetafileBits(std::move(bytes));
    if (!Picture)
        MetafileBits.clear();
    // 80 page units wide at the zoom, the picture's aspect ratio.
    const float zoom = Document ? Document->GetZoom() : 1.0f;
    const float w = 80.0f * zoom;
    const unsigned pw = Picture ? Picture->GetWidth() : 0, ph = Picture ? Picture->GetHeight() : 0;
    const float h = pw == 0 ? 0.0f : float(ph) * zoom * 80.0f / float(pw);
    // Placed at (600, 600), 80 wide at the zoom and as high as the picture's proportion gives.
    SetPosition(PointF(600, 600), w, h, 0);
    return Picture ? TRUE : FALSE;
}

void CMetaObj::Serialize(CArchive& ar)
{
    CExtendObj::Serialize(ar);
    if (ar.IsStoring()) {
        if (MetafileBits.empty()) {
            ar << UINT(kNoMetafile);
            return;
        }
        ar << UINT(0) << UINT(MetafileBits.size());
        ar.Write(MetafileBits.data(), UINT(MetafileBits.size()));
        return;
    }
    UINT marker = 0;
    ar >> marker;
    MetafileBits.clear();
    Picture.reset();
    if (marker == kNoMetafile)
        return;
    UINT n = 0;
    ar >> n;
    if (n == 0)
        return;
    // The length is checked against the bytes left before anything is made of it.
    ar.CheckCount(n, 1);
    if (n > UINT(INT_MAX))
        throw CArchiveException(CArchiveException::badIndex);
    std::vector<uint8_t> bits(n);
    ar.ReadExact(bits.data(), n);
    SetMetafileBits(std::move(bits));
}

void CMetaObj::HashOwnedState(vistrel::StateHasher& hasher) const
{
    // The record holds the bits; the picture played is made from them.
    HashVector(hasher, MetafileBits);
    CExtendObj::HashOwnedState(hasher);
}

void CMetaObj::RotateAt(float angle, float cx, float cy)
{
    RotateGeometry(angle, PointF(cx, cy));
    UpdateConnectors();
    AddAngle(angle);
    BuildPath();
}

void CMetaObj::RotateGeometry(float angle, PointF c)
{
    // By one matrix; the label follows through BuildPath.
    Gdiplus::Matrix m;
    m.RotateAt(angle, c);
    TurnFrameParts(m);
}

CBaseObj* CMetaObj::Clone(IKanvoDoc* document)
{
    auto* copy = new CMetaObj;
    copy->CopyTo(copy, this, document);
    return copy;
}

void CMetaObj::CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document)
{
    if (!dest || !src || dest == src)
        return;
    CExtendObj::CopyTo(dest, src, document);
    auto* d = dynamic_cast<CMetaObj*>(dest);
    auto* s = dynamic_cast<CMetaObj*>(src);
    if (!d || !s)
        return;
    // Bits that do not read are copied too, so that the copy writes them back as the source does.
    d->MetafileBits = s->MetafileBits;
    d->Picture = s->Picture ? s->Picture->Clone() : nullptr;
}

void CMetaObj::PlayOnto(CDC* ctx, float dx, float dy) const
{
    if (!Picture)
        return;
    std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx);
    if (!g)
        return;
    const PointF corners[3] = {HandlePos(HANDLE_TOP_LEFT) + PointF(dx, dy),
                               HandlePos(HANDLE_TOP_RIGHT) + PointF(dx, dy),
                               HandlePos(HANDLE_BOTTOM_LEFT) + PointF(dx, dy)};
    Picture->Play(*g, corners, 3);
    g->Flush();
}

void CMetaObj::DrawBody(CDC* ctx)
{
    PlayOnto(ctx, 0, 0);
    // The empty outline draws nothing; the labels with text follow.
    CExtendObj::DrawBody(ctx);
}

void CMetaObj::DrawShadow(CDC* ctx)
{
    DrawPictureShadow(*this, ctx);
}

void CMetaObj::DrawDragOutline(CDC* ctx, float dx, float dy)
{
    PlayOnto(ctx, dx, dy);
    CExtendObj::DrawDragOutline(ctx, dx, dy);
}

void CMetaObj::SetLineInfo(const LINEINFO* record)
{
    SetLineColorFrom(record);
}

void CMetaObj::CreateAdjustHandles()
{
    // The caption label, marked as a label.
    auto* label = new CTextObj;
    label->SelectState |= SELECT_LABEL;
    label->SetDocument(Document);
    // The view's default face and size.
    const CSize extent = label->SampleTextExtent(CString(), 0);
    // The caption centred under the picture.
    const PointF centre(CenterX, CenterY + Height / 2 + float(extent.cy / 2));
    // The caption's handle, hidden.
    auto* handle = new CCtrlPt(centre, kLabelHandle, CPT_SHOWN, 4);
    handle->SetVisible(CPT_OFF);
    handle->XScale = 0;
    handle->YScale = float(extent.cy) * 0.5f;
    CptAlter.AddTail(handle);
    // The caption placed and held.
    label->SetPositionMarked(centre, float(extent.cx), float(extent.cy), 0);
    Labels.AddTail(label);
}

void CMetaObj::BuildPath()
{
    CCtrlPt* handle = LabelHandle(*this);
    if (!handle)
        return;
    // The caption handle from its offsets below the picture.
    PointF p(CenterX + handle->XScale, CenterY + Height * 0.5f + handle->YScale);
    // Turned with the picture.
    p = RotatePointAbout(p, Angle, PointF(CenterX, CenterY));
    handle->SetPos(p);
    // The caption follows its handle.
    if (!Labels.IsEmpty())
        if (CBaseObj* label = Labels.GetHead())
            label->MoveBy(PointF(p.X - label->CenterX, p.Y - label->CenterY));
}

void CMetaObj::MoveAdjustHandle(int, int x, int y)
{
    // Only a move of the pointer drags.
    if (!SetTrackPoint(x, y))
        return;
    // The drag is an adjustment.
    PendingAction = PENDING_ADJUST;
    InvalidateOffset(0, 0);
    // The caption handle follows the pointer in the picture's frame.
    if (CCtrlPt* handle = LabelHandle(*this)) {
        const PointF m = RotatePointAbout(PointF(float(x), float(y)), -Angle, PointF(CenterX, CenterY));
        handle->XScale = m.X - CenterX;
        handle->YScale = m.Y - CenterY - Height * 0.5f;
    }
    // Outline and bounds from the new place.
    BuildPath();
    UpdateBounds();
    InvalidateOffset(0, 0);
}

void CMetaObj::SetLineColorFrom(const LINEINFO* record)
{
    if (!record || !Picture)
        return;
    // The record's colour from ARGB to a COLORREF.
    const DWORD argb = record->Color;
    const uint32_t c = ((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16);
    // Plain pens only; a record too short to hold a colour is left alone.
    Picture->EnumerateRecords([c](uint32_t type, uint8_t* rec, size_t size) {
        if (type == Gdiplus::EmfRecordCreatePen && size >= kPenColorAt + 4)
            for (int i = 0; i < 4; ++i)
                rec[kPenColorAt + i] = uint8_t(c >> (8 * i));
        return true;
    });
    // The picture's bits stand at the head of the bits kept.
    const std::vector<uint8_t>& bits = Picture->Bits();
    std::copy(bits.begin(), bits.end(), MetafileBits.begin());
}

void CMetaObj::RefreshBounds()
{
    UpdateBounds();
    UpdateShadowAnchor();
}
