// Arrangement commands of the multiple selection: alignment against the anchor, same size as the
// anchor, and even spacing between the outermost members. They work on the outline bounds
// (Frame) that every member keeps.

#include "shapes/mul_sel_obj.h"

using Gdiplus::PointF;

void CMulSelObj::DoAlignCommand(int id)
{
    switch (id) {
    case 32802:
        AlignLeft();
        break;
    case 32803:
        AlignRight();
        break;
    case 32804:
        AlignVCenter();
        break;
    case 32805:
        AlignTop();
        break;
    case 32806:
        AlignBottom();
        break;
    case 32808:
        AlignHCenter();
        break;
    case 32810:
        EvenlyHSpace();
        break;
    case 32811:
        AdjustSameWidth();
        break;
    case 32812:
        AdjustSameHeight();
        break;
    case 32813:
        AdjustSameSize();
        break;
    case 32816:
        EvenlyVSpace();
        break;
    default:
        break;
    }
}

void CMulSelObj::AlignLeft()
{
    Align(false, Ref::Low, false);
}

void CMulSelObj::AlignRight()
{
    Align(false, Ref::High, true);
}

void CMulSelObj::AlignVCenter()
{
    Align(false, Ref::Middle, true);
}

void CMulSelObj::AlignTop()
{
    Align(true, Ref::Low, true);
}

void CMulSelObj::AlignBottom()
{
    Align(true, Ref::High, true);
}

void CMulSelObj::AlignHCenter()
{
    Align(true, Ref::Middle, true);
}

void CMulSelObj::Align(bool vertical, Ref ref, bool storeFrameBounds)
{
    CBaseObj* anchor = GetAnchor();
    if (!anchor)
        return;
    InvalidateOffset(0, 0);
    auto valueOf = [vertical, ref](const Gdiplus::RectF& f) {
        const float lo = vertical ? f.Y : f.X;
        const float size = vertical ? f.Height : f.Width;
        switch (ref) {
        case Ref::Low:
            return lo;
        case Ref::High:
            return lo + size;
        default:
            return (lo + size + lo) * 0.5f;
        }
    };
    const float r = valueOf(anchor->Frame);
    // Every movable member moved.
    for (CBaseObj* m : GetMembers()) {
        if (!IsMovable(m))
            continue;
        const float d = r - valueOf(m->Frame);
        m->MoveBy(vertical ? PointF(0, d) : PointF(d, 0));
        (vertical ? m->Frame.Y : m->Frame.X) += d;
        m->UpdateShadowAnchor();
    }
    // Glued connectors follow.
    for (CBaseObj* m : GetMembers())
        UpdateConnectorsOf(m);
    // The frame's turn handed to the members.
    AddAngleToMembers();
    Angle = 0;
    AdoptedAngle = 0;
    // A new frame around them.
    RecalcFrame();
    // Its bounds stored when asked.
    if (storeFrameBounds) {
        UpdateBounds();
        CExtendObj::GetBounds(nullptr, TRUE);
        InvalidateOffset(0, 0);
    }
}

void CMulSelObj::AdjustSameWidth()
{
    AdjustSame(true, false);
}

void CMulSelObj::AdjustSameHeight()
{
    AdjustSame(false, true);
}

void CMulSelObj::AdjustSameSize()
{
    AdjustSame(true, true);
}

void CMulSelObj::AdjustSame(bool width, bool height)
{
    CBaseObj* anchor = GetAnchor();
    if (!anchor)
        return;
    InvalidateOffset(0, 0);
    // A connector is no anchor to align to.
    if (anchor->TypeCode & TYPE_CLINE_FAMILY)
        return;
    // Every other member aligned to the anchor.
    for (CBaseObj* m : GetMembers()) {
        if (m == anchor || (m->TypeCode & TYPE_CLINE_FAMILY))
            continue;
        if (!(m->TypeCode & TYPE_EXTEND) && !IsMovable(m))
            continue;
        const float w = width ? anchor->Width : m->Width, h = height ? anchor->Height : m->Height;
        // A group's members follow its frame by their ratios, as a zoom re-fits them; a group that
        // already has the size stays as it is.
        if (CPackObj* pack = AsPack(m)) {
            if (w != m->Width || h != m->Height)
                pack->ResizeAboutCentre(w - m->Width, h - m->Height);
        } else {
            m->SetSize(w, h, 0, 0);
        }
    }
    // Glued connectors follow.
    for (CBaseObj* m : GetMembers())
        UpdateConnectorsOf(m);
    // A new frame around them.
    RecalcFrame();
    GetBounds(nullptr, TRUE);
    UpdateShadowAnchor();
    UpdateBounds();
    CExtendObj::GetBounds(nullptr, TRUE);
    InvalidateOffset(0, 0);
}

void CMulSelObj::EvenlyHSpace()
{
    EvenlySpace(false);
}

void CMulSelObj::EvenlyVSpace()
{
    EvenlySpace(true);
}

void CMulSelObj::EvenlySpace(bool vertical)
{
    if (GetMemberCount() == 0)
        return;
    InvalidateOffset(0, 0);
    auto lo = [vertical](CBaseObj* m) -> float& { return vertical ? m->Frame.Y : m->Frame.X; };
    auto size = [vertical](CBaseObj* m) { return vertical ? m->Frame.Height : m->Frame.Width; };
    // The members to space, with their total size.
    std::vector<CBaseObj*> work;
    float sum = 0;
    for (CBaseObj* m : GetMembers())
        if (IsMovable(m)) {
            work.push_back(m);
            sum += size(m);
        }
    // Repeated selection of the smallest remaining entry; equal positions keep the list order.
    std::vector<CBaseObj*> sorted;
    sorted.reserve(work.size());
    while (!work.empty()) {
        size_t best = 0;
        for (size_t j = 1; j < work.size(); ++j)
            if (lo(work[j]) < lo(work[best]))
                best = j;
        sorted.push_back(work[best]);
        work.erase(work.begin() + std::ptrdiff_t(best));
    }
    work.swap(sorted);
    // The outer entries stay; with fewer than three there is nothing between them.
    const size_t n = work.size();
    if (n >= 3) {
        CBaseObj* first = work.front();
        CBaseObj* last = work.back();
        const float gap = ((lo(last) + size(last)) - lo(first) - sum) / float(n - 1);
        for (size_t i = 1; i + 1 < n; ++i) {
            CBaseObj* prev = work[i - 1];
            CBaseObj* m = work[i];
            const float d = lo(prev) + size(prev) + gap - lo(m);
            m->MoveBy(vertical ? PointF(0, d) : PointF(d, 0));
            lo(m) += d;
        }
    }
    // Glued connectors follow.
    for (CBaseObj* m : work)
        UpdateConnectorsOf(m);
    // The frame's turn handed to the members.
    AddAngleToMembers();
    Angle = 0;
    AdoptedAngle = 0;
    RecalcFrame();
    GetBounds(nullptr, TRUE);
    UpdateShadowAnchor();
    UpdateBounds();
    InvalidateOffset(0, 0);
}
