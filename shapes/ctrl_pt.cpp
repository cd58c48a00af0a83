#include "shapes/ctrl_pt.h"

#include "platform/afx/file_float_numbers.h"
#include "platform/base/float_int.h"
#include "shapes/shape_graphics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

using namespace Gdiplus;

IMPLEMENT_SERIAL(CCtrlPt, CObject, 0)

namespace {

constexpr ARGB kFill = 0xFF00FF00;    // green
constexpr ARGB kOutline = 0xFF000000; // black
constexpr ARGB kConnect = 0xFF0000FF; // blue
constexpr ARGB kAdjust = 0xFFFFFF00;  // yellow
constexpr ARGB kGlued = 0xFFFF0000;   // red
constexpr ARGB kLockBody = 0xFFC0C0C0;
constexpr ARGB kLockShackle = 0x7D808080;

void UprightCross(Graphics& g, const Pen& pen, int x, int y, int r)
{
    g.DrawLine(&pen, x - r, y, x + r, y);
    g.DrawLine(&pen, x, y - r, x, y + r);
}

void DiagonalCross(Graphics& g, const Pen& pen, int x, int y, int r)
{
    g.DrawLine(&pen, x - r, y - r, x + r, y + r);
    g.DrawLine(&pen, x + r, y - r, x - r, y + r);
}

void Square(Graphics& g, const Pen& pen, ARGB fill, int x, int y)
{
    SolidBrush brush{Color(fill)};
    g.FillRectangle(&brush, x - 3, y - 3, 6, 6);
    g.DrawRectangle(&pen, x - 3, y - 3, 6, 6);
}

void Diamond(Graphics& g, const Pen& pen, ARGB fill, int x, int y, int r)
{
    const Point points[4] = {Point(x, y - r), Point(x + r, y), Point(x, y + r), Point(x - r, y)};
    SolidBrush brush{Color(fill)};
    g.FillPolygon(&brush, points, 4);
    g.DrawPolygon(&pen, points, 4);
}

void Circle(Graphics& g, const Pen& pen, int x, int y, int size)
{
    SolidBrush brush{Color(kFill)};
    g.FillEllipse(&brush, x - 3, y - 3, size, size);
    g.DrawEllipse(&pen, x - 3, y - 3, size, size);
}

void Padlock(Graphics& g, const Pen& pen, int x, int y)
{
    SolidBrush body{Color(kLockBody)};
    g.FillRectangle(&body, x - 4, y - 1, 6, 4);
    g.DrawRectangle(&pen, x - 4, y - 1, 6, 4);
    SolidBrush shackle{Color(kLockShackle)};
    g.FillPie(&shackle, x - 3, y - 4, 4, 4, 180, 180);
    g.DrawArc(&pen, x - 3, y - 4, 4, 4, 180, 180);
}

} // namespace

CCtrlPt::CCtrlPt(float x, float y, DWORD type, int visible, int radio)
    : Radio(radio), XCenter(x), YCenter(y), Visible(visible), Type(type)
{
}

CCtrlPt::CCtrlPt(const PointF& pos, DWORD type, int visible, int radio) : CCtrlPt(pos.X, pos.Y, type, visible, radio) {}

void CCtrlPt::UpdateScales(float w, float h, float x0, float y0)
{
    if (w > 0.5f)
        XScale = (XCenter - x0) / w;
    if (h > 0.5f)
        YScale = (YCenter - y0) / h;
}

void CCtrlPt::PlaceFromScales(float w, float h, float x0, float y0)
{
    XCenter = w * XScale + x0;
    YCenter = h * YScale + y0;
}

void CCtrlPt::Draw(CDC* ctx) const
{
    DrawOffset(ctx, 0, 0);
}

void CCtrlPt::DrawOffset(CDC* ctx, float dx, float dy) const
{
    if (Visible != CPT_SHOWN)
        return;
    if (std::unique_ptr<Graphics> g = MakeShapeGraphics(ctx)) {
        DrawOffset(g.get(), dx, dy);
        g->Flush();
    }
}

void CCtrlPt::Draw(Graphics* graphics) const
{
    DrawOffset(graphics, 0, 0);
}

void CCtrlPt::DrawOffset(Graphics* graphics, float dx, float dy) const
{
    if (!graphics || Visible != CPT_SHOWN)
        return;
    // The marks are drawn as on a fresh graphics of the device context: without anti-aliasing.
    GraphicsStateGuard guard(*graphics);
    graphics->SetSmoothingMode(SmoothingModeDefault);
    // Positions far off any surface are held at a distance where the figure's own offsets cannot
    // overflow.
    constexpr int kFar = 1 << 24;
    DrawAt(*graphics, std::clamp(TruncToInt(double(XCenter) + dx), -kFar, kFar),
           std::clamp(TruncToInt(double(YCenter) + dy), -kFar, kFar));
}

void CCtrlPt::DrawAt(Graphics& g, int x, int y) const
{
    const Pen pen(Color(kOutline), 1.0f);
    // The kind is compared with the lock bit kept, so a locked point of any kind is a padlock.
    switch (Type & 0xFFFFFF) {
    case CPT_PIVOT:
        Circle(g, pen, x, y, 6);
        UprightCross(g, pen, x, y, 1);
        break;
    case CPT_CONNECT: {
        const Pen blue(Color(kConnect), 1.0f);
        DiagonalCross(g, blue, x, y, 2);
        break;
    }
    case CPT_FREE_START:
        Square(g, pen, kFill, x, y);
        UprightCross(g, pen, x, y, 1);
        break;
    case CPT_FREE_END:
        Square(g, pen, kFill, x, y);
        DiagonalCross(g, pen, x, y, 1);
        break;
    case CPT_HANDLE:
        Square(g, pen, kFill, x, y);
        break;
    case CPT_ROTATE:
        Circle(g, pen, x, y, 7);
        break;
    case CPT_JOINT:
        Diamond(g, pen, kFill, x, y, 3);
        break;
    case CPT_MARKER: {
        SolidBrush brush{Color(kFill)};
        g.FillRectangle(&brush, x - 2, y - 2, 5, 5);
        DiagonalCross(g, pen, x, y, 1);
        break;
    }
    case CPT_ADJUST:
        Diamond(g, pen, kAdjust, x, y, 4);
        break;
    case CPT_GLUED_START:
        Square(g, pen, kGlued, x, y);
        UprightCross(g, pen, x, y, 1);
        break;
    case CPT_GLUED_END:
        Square(g, pen, kGlued, x, y);
        DiagonalCross(g, pen, x, y, 1);
        break;
    case CPT_ARC_DOT:
        Circle(g, pen, x, y, 6);
        DiagonalCross(g, pen, x, y, 2);
        break;
    default:
        // Kind 4 is never drawn, locked or not.
        if ((Type & CPT_LOCKED) && !IsKind(CPT_HIDDEN))
            Padlock(g, pen, x, y);
        break;
    }
}

BOOL CCtrlPt::HitTest(int x, int y, int tol) const
{
    return HitTestF(float(x), float(y), tol);
}

BOOL CCtrlPt::HitTestF(float x, float y, int tol) const
{
    if (Visible == CPT_OFF || (Type & CPT_LOCKED))
        return FALSE;
    return XCenter - tol <= x && x <= XCenter + tol && YCenter - tol <= y && y <= YCenter + tol;
}

namespace {

// A point's record: Radio, XCenter, YCenter, Visible, Type, XScale, YScale, four bytes each.
constexpr size_t kRecordSize = 28;

// Where the point's numbers lie in it. Laid out in the record's order (ctrl_pt.h), on a
// little-endian machine the record is the point's 28 bytes from Radio on, and each pair of floats
// tested together is one 64-bit word of them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
constexpr size_t kRadioAt = offsetof(CCtrlPt, Radio);
constexpr size_t kCenterAt = offsetof(CCtrlPt, XCenter);
constexpr size_t kScaleAt = offsetof(CCtrlPt, XScale);
constexpr bool kRecordInPlace =
    std::endian::native == std::endian::little && kCenterAt == kRadioAt + 4 &&
    offsetof(CCtrlPt, YCenter) == kRadioAt + 8 && offsetof(CCtrlPt, Visible) == kRadioAt + 12 &&
    offsetof(CCtrlPt, Type) == kRadioAt + 16 && kScaleAt == kRadioAt + 20 && offsetof(CCtrlPt, YScale) == kRadioAt + 24;
#pragma GCC diagnostic pop

const BYTE* BytesOf(const CCtrlPt& p)
{
    return reinterpret_cast<const BYTE*>(&p);
}

// Lays out the point's record at to.
void PutRecord(BYTE* to, const CCtrlPt& p)
{
    if constexpr (kRecordInPlace)
        std::memcpy(to, BytesOf(p) + kRadioAt, kRecordSize);
    else
        CArchive::PutFixed(to, p.Radio, p.XCenter, p.YCenter, p.Visible, p.Type, p.XScale, p.YScale);
}

// A 64-bit word of two copies of v.
constexpr uint64_t Twice(uint32_t v)
{
    return uint64_t(v) << 32 | v;
}

// The numbers of points tested together on their bits (file_float_numbers.h). A float's magnitude
// bits exceed a limit exactly when adding the limit's distance below 2^31 sets the top bit, with no
// carry out since the magnitude is below 2^31; so the floats are tested two to a 64-bit word and
// or-ed together for one test at the end. The radius is moved so that the bounded ones lie from 0 to
// twice the bound, and the largest is kept.
class PointNumbers {
public:
    void Add(const CCtrlPt& p)
    {
        m_overflow |=
            ((Pair(p, kCenterAt) & kMagnitudes) + kLengthGaps) | ((Pair(p, kScaleAt) & kMagnitudes) + kRatioGaps);
        m_radius = std::max(m_radius, uint32_t(p.Radio) + kRadiusShift);
    }
    // Whether every number added keeps the rule: positions and radius bounded, scales finite.
    bool Kept() const { return !(m_overflow & kTopBits) && m_radius <= 2 * kRadiusShift; }

private:
    // The bits of the floats at offset at and the one after it, the first in the low half.
    static uint64_t Pair(const CCtrlPt& p, size_t at)
    {
        if constexpr (kRecordInPlace) {
            uint64_t bits;
            std::memcpy(&bits, BytesOf(p) + at, sizeof bits);
            return bits;
        } else {
            const float low = at == kCenterAt ? p.XCenter : p.XScale;
            const float high = at == kCenterAt ? p.YCenter : p.YScale;
            return uint64_t(std::bit_cast<uint32_t>(high)) << 32 | std::bit_cast<uint32_t>(low);
        }
    }
    static constexpr uint64_t kMagnitudes = Twice(0x7FFFFFFFu);
    static constexpr uint64_t kTopBits = Twice(0x80000000u);
    static constexpr uint64_t kLengthGaps = Twice(0x7FFFFFFFu - kMaxFileMagnitudeBits);
    static constexpr uint64_t kRatioGaps = Twice(0x80000000u - kFloatInfinityBits);
    static constexpr uint32_t kRadiusShift = uint32_t(kMaxFileMagnitude);
    uint64_t m_overflow = 0;
    uint32_t m_radius = 0;
};

} // namespace

void CCtrlPt::Store(CArchive& ar) const
{
    PointNumbers numbers;
    numbers.Add(*this);
    if (!numbers.Kept())
        ThrowDamagedNumber();
    ar.WriteRecord<kRecordSize>([this](BYTE* record) { PutRecord(record, *this); });
}

void CCtrlPt::StoreAll(CArchive& ar, const CCtrlPt* points, size_t count)
{
    PointNumbers numbers;
    for (size_t i = 0; i < count; ++i)
        numbers.Add(points[i]);
    if (!numbers.Kept())
        ThrowDamagedNumber();
    ar.WriteRecords<kRecordSize>(count, [points](BYTE* record, size_t i) { PutRecord(record, points[i]); });
}

void CCtrlPt::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        Store(ar);
    } else {
        UINT type = 0;
        ar >> Radio >> XCenter >> YCenter >> Visible >> type >> XScale >> YScale;
        RequireBoundedNumbers({double(Radio), XCenter, YCenter});
        RequireFiniteNumbers({XScale, YScale});
        Type = type;
    }
}
