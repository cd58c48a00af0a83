#include "shapes/vector_base.h"

#include "common/xml_navigator.h"
#include "platform/afx/file_numbers.h"
#include "platform/base/float_int.h"
#include "shapes/frame_math.h"
#include "shapes/label_follow.h"
#include "shapes/shape_xml.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

using Gdiplus::PointF;
using Gdiplus::RectF;

IMPLEMENT_SERIAL(CVectorBase, CExtendObj, 0)

CVectorBase::CVectorBase()
{
    InitVector();
}

CVectorBase::CVectorBase(CPoint p1, CPoint p2) : CExtendObj(p1, p2)
{
    InitVector();
}

CVectorBase::~CVectorBase() = default;

void CVectorBase::InitVector()
{
    AdjustValue = 0;
    MemberBounds = RectF(0, 0, 0, 0);
    TypeCode = TYPE_VECTOR;
    ClassName = "CVectorBase";
}

void CVectorBase::Serialize(CArchive& ar)
{
    CExtendObj::Serialize(ar);
    if (ar.IsStoring()) {
        const int value = StoredWhole(AdjustValue);
        RequireBoundedNumbers({double(value), MemberBounds.X, MemberBounds.Y, MemberBounds.X + MemberBounds.Width,
                               MemberBounds.Y + MemberBounds.Height});
        ar.WriteFixed(value, MemberBounds.X, MemberBounds.Y, MemberBounds.X + MemberBounds.Width,
                      MemberBounds.Y + MemberBounds.Height);
    } else {
        int value = 0;
        float l = 0, t = 0, r = 0, b = 0;
        ar >> value >> l >> t >> r >> b;
        RequireBoundedNumbers({double(value), l, t, r, b});
        AdjustValue = float(value);
        MemberBounds = RectF(l, t, r - l, b - t);
    }
}

void CVectorBase::CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document)
{
    if (!dest || !src || dest == src)
        return;
    CExtendObj::CopyTo(dest, src, document);
    auto* d = dynamic_cast<CVectorBase*>(dest);
    auto* s = dynamic_cast<CVectorBase*>(src);
    if (d && s)
        d->AdjustValue = s->AdjustValue;
}

RectF CVectorBase::GetBounds(RectF* out, BOOL store)
{
    return CBaseObj::GetBounds(out, store);
}

BOOL CVectorBase::IsInsideRect(int left, int top, int right, int bottom)
{
    return CBaseObj::IsInsideRect(left, top, right, bottom);
}

BOOL CVectorBase::HitTest(int x, int y)
{
    return CBaseObj::HitTest(x, y);
}

void CVectorBase::UpdateBounds()
{
    // The frame's repaint area.
    CExtendObj::UpdateBounds();
    // The outline's bounds.
    GetBounds(nullptr, TRUE);
    // Widened by the pen when the outline has area.
    if (Frame.Width > 1.1920929e-7f && Frame.Height > 1.1920929e-7f) {
        const int p = TruncToCoord(double(LineInfo.Width) + 6);
        const int l = TruncToCoord(Frame.X) - p, t = TruncToCoord(Frame.Y) - p;
        const CRect grown(l, t, l + TruncToCoord(Frame.Width) + 2 * p, t + TruncToCoord(Frame.Height) + 2 * p);
        RepaintRect.UnionRect(CRect(RepaintRect), grown);
    }
}

void CVectorBase::WidenRepaintByMembers()
{
    const RectF& m = MemberBounds;
    if (!(m.Width > 1.1920929e-7f && m.Height > 1.1920929e-7f))
        return;
    const int p = TruncToCoord(double(LineInfo.Width) + 6);
    const int l = TruncToCoord(m.X) - p, t = TruncToCoord(m.Y) - p;
    const CRect grown(l, t, l + TruncToCoord(m.Width) + 2 * p, t + TruncToCoord(m.Height) + 2 * p);
    RepaintRect.UnionRect(CRect(RepaintRect), grown);
}

void CVectorBase::TrackMemberBodyStep(int x, int y)
{
    // Locked both ways or no change: nothing moves.
    PointF before;
    if (!StartBodyStep(x, y, &before))
        return;
    // The first step widens the area by the connection points and the labels with text.
    if (HitCode == HIT_BODY) {
        MemberBounds = WithPointsAndLabels(MemberBounds);
        HitCode = HIT_BODY_MOVING;
    }
    // Repaint at the old place, snap, move the area and the frame, repaint at the new one.
    TrackRect = MemberBounds;
    FollowBodyStep(x, y, before);
    MemberBounds = TrackRect;
}

void CVectorBase::UpdateCtrlPts()
{
    CExtendObj::UpdateCtrlPts();
    const PointF c(CenterX, CenterY);
    for (POSITION pos = CptAlter.GetHeadPosition(); pos;)
        if (auto* pt = dynamic_cast<CCtrlPt*>(CptAlter.GetNext(pos))) {
            PointF p(CenterX + pt->XScale * Width, CenterY + pt->YScale * Height);
            if (Angle != 0)
                p = RotatePointAbout(p, Angle, c);
            pt->SetPos(p.X, p.Y);
        }
}

void CVectorBase::ScaleWithLabels(float angle, float gw, float gh, float dw, float dh, float ox, float oy)
{
    // The labels go where the rescale carries the frame.
    const LabelsFollowFrame follow(*this);
    MarkLabels(2);
    // The kind's proportion follows the change of the rescaled width, untruncated, and before the
    // outline is rebuilt at the new frame, which uses it.
    const float old = gw - dw;
    if (old != 0.0f)
        AdjustValue = RescaledLength(AdjustValue, double(gw) / double(old));
    ScaleAt(angle, gw, gh, dw, dh, ox, oy);
    RescaleShadowOffsets();
    MarkLabels(0);
}

namespace {

constexpr const char* kAdjustValueAttribute = "AdjustValue";

// The attribute's text as a whole decimal int; false for anything else. A whole number beyond the
// bound of numbers from files (however many digits) marks the file as damaged.
bool ParseAdjustValue(const CString& text, int* out)
{
    const char* s = text.GetString();
    if (!s || !*s)
        return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s, &end, 10);
    if (end == s || *end != '\0')
        return false;
    RequireBoundedNumbers({errno == ERANGE ? HUGE_VAL : double(v)});
    *out = int(v);
    return true;
}

} // namespace

void CVectorBase::WriteXml(CXmlNavigator& nav)
{
    CExtendObj::WriteXml(nav);
    // The element just written is the navigator's child; its first child is "Content".
    const int object = nav.GetChild();
    if (object <= 0 || object >= nav.GetRecordCount())
        return;
    const int content = nav.GetRecord(object).firstChild;
    if (content > 0)
        nav.SetAttribute(content, kAdjustValueAttribute, shape_xml::Int(StoredWhole(AdjustValue)).GetString());
}

void CVectorBase::ReadXml(CXmlNavigator& nav, const char* name)
{
    // The value is taken before the element is read, so that the rebuilt outline uses it.
    if (name && std::strcmp(name, "Content") == 0) {
        const int object = nav.GetCurrent();
        if (object > 0 && object < nav.GetRecordCount()) {
            const int content = nav.GetRecord(object).firstChild;
            int value = 0;
            if (content > 0 && ParseAdjustValue(nav.GetAttribute(content, kAdjustValueAttribute), &value))
                AdjustValue = float(value);
        }
    }
    CExtendObj::ReadXml(nav, name);
}

BOOL CVectorBase::CombineRegion(Gdiplus::Region*)
{
    return TRUE;
}

void CVectorBase::RefreshBounds()
{
    UpdateBounds();
    UpdateShadowAnchor();
}
