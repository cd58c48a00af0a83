/*
 * Implements a group: a shape that owns an ordered list of other shapes, possibly groups
 * themselves, and passes operations such as drawing order, bounds, hit tests and styles on to
 * them. The list is meant to run in ascending z value, which the insertion and the z value queries
 * rely on. Shapes of one group share a pack code, and the glue records between shapes carry that
 * code too, so grouping, ungrouping and copying must renew both. Cloning therefore runs in a fixed
 * order: copy the members, assign a fresh code, then glue the copies to each other.
 */
#include "shapes/pack_obj.h"

#include "shapes/linked_shape.h"

#include "shapes/pack_nesting.h"
#include "shapes/pack_obj_connector.h"
#include "shapes/shape_registry.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>
#include <vector>

using Gdiplus::PointF;
using Gdiplus::RectF;

IMPLEMENT_SERIAL(CPackObj, CExtendObj, 0)
// Its members draw and are hit; it has no fill or outline of its own.
REGISTER_SHAPE_CLASS(CPackObj, ShapeClassTraits(TYPE_PACK).XmlType("PackObject").NoFill().NoOutline());

// ---------------------------------------------------------------------------------------------
// Pack codes handed out by the process

namespace {

// The last code in use. Zero is kept for shapes outside a group, and since the counter is raised
// before it is read, the first code handed out is 2.
int g_packCodeCounter = 1;

} // namespace

int NextPackCode()
{
    return ++g_packCodeCounter;
}

// Keeps new codes clear of codes already in use: after a loaded code of 40 the next new group gets
// 41. A smaller code leaves the counter alone, so it only moves up here.
void NoteLoadedPackCode(int code)
{
    if (code > g_packCodeCounter)
        g_packCodeCounter = code;
}

int PeekPackCode()
{
    return g_packCodeCounter;
}

// ---------------------------------------------------------------------------------------------
// Construction

CPackObj::CPackObj()
{
    InitPack();
}

CPackObj::CPackObj(CPoint p1, CPoint p2) : CExtendObj(p1, p2)
{
    InitPack();
    UpdateBounds();
}

// Shared by both constructors. It runs after the base constructor, so the type code and class name
// set here are the ones that remain.
void CPackObj::InitPack()
{
    ItemCount = 0;
    DragSize = Gdiplus::SizeF(0, 0);
    DragHandle = 0;
    DragAngle = 0;
    for (PointF& p : DragFrame)
        p = PointF(0, 0);
    DragFrameRect = CRect(0, 0, 0, 0);
    TypeCode = TYPE_PACK;
    ClassName = "CPackObj";
}

// The group owns its members. A caller that wants them to outlive the group must take them out
// with ReleaseMembers first.
CPackObj::~CPackObj()
{
    DeleteMembers();
}

void CPackObj::DeleteMembers()
{
    // ReleaseMembers empties the list before the first delete, so the group holds no pointer to a
    // deleted member while the loop runs.
    for (CBaseObj* m : ReleaseMembers())
        delete m;
}

// ---------------------------------------------------------------------------------------------
// Members and their order

void CPackObj::InsertMember(CBaseObj* shape)
{
    if (!shape || shape == this)
        return;
    // Stops at the first member with a greater z value, so a shape lands behind members equal to
    // it. Into z values 1, 2, 2, 3 a new 2 goes just before the 3.
    for (POSITION pos = Members.GetHeadPosition(); pos;) {
        POSITION at = pos;
        CBaseObj* m = Members.GetNext(pos);
        if (m->ZValue > shape->ZValue) {
            Members.InsertBefore(at, shape);
            return;
        }
    }
    Members.AddTail(shape);
}

// Gives the same order as calling InsertMember for the shapes in turn, but walks the member list
// once for the whole batch when the list is in order. Null entries and the group itself are
// dropped first.
void CPackObj::InsertMembers(const std::vector<CBaseObj*>& shapes)
{
    std::vector<CBaseObj*> adding;
    adding.reserve(shapes.size());
    for (CBaseObj* shape : shapes)
        if (shape && shape != this)
            adding.push_back(shape);
    // InsertMember puts a shape after every member whose z value is not greater. Over members in
    // ascending order, one shape after another, that is a merge of the members with the shapes
    // sorted stably: a member goes before a shape of its z value, and shapes of one z value keep
    // their order. A NaN or members out of order take the shapes one at a time.
    const auto isNan = [](const CBaseObj* s) { return std::isnan(s->ZValue); };
    bool ordered = std::none_of(adding.begin(), adding.end(), isNan);
    const CBaseObj* previous = nullptr;
    for (POSITION pos = Members.GetHeadPosition(); pos && ordered;) {
        const CBaseObj* m = Members.GetNext(pos);
        // A NaN compares false with everything, so it would slip through the order test unnoticed;
        // it is checked by itself.
        ordered = !isNan(m) && (!previous || !(m->ZValue < previous->ZValue));
        previous = m;
    }
    if (!ordered) {
        for (CBaseObj* shape : adding)
            InsertMember(shape);
        return;
    }
    std::stable_sort(adding.begin(), adding.end(),
                     [](const CBaseObj* a, const CBaseObj* b) { return a->ZValue < b->ZValue; });
    // The position is kept from one shape to the next and only moves forward, which the sort
    // allows. With members 1, 3, 5 and shapes 3, 2, the 2 goes before the old 3, then the new 3
    // goes before the 5.
    POSITION pos = Members.GetHeadPosition();
    for (CBaseObj* shape : adding) {
        while (pos && !(Members.GetAt(pos)->ZValue > shape->ZValue))
            Members.GetNext(pos);
        if (pos)
            Members.InsertBefore(pos, shape);
        else
            Members.AddTail(shape);
    }
}

// Adds at the end without looking at the z value, so the caller answers for the order. CopyTo
// relies on this to keep the source's order, and on a null being ignored.
void CPackObj::AppendMember(CBaseObj* shape)
{
    if (shape && shape != this)
        Members.AddTail(shape);
}

// Takes one member out without deleting it; ownership passes to the caller. Null means the shape
// was not a direct member, and nothing has changed then.
CBaseObj* CPackObj::ReleaseMember(CBaseObj* shape)
{
    POSITION pos = shape ? Members.Find(shape) : nullptr;
    if (!pos)
        return nullptr;
    Members.RemoveAt(pos);
    return shape;
}

// Empties the group and hands the members, in list order, to the caller, who now owns them.
std::vector<CBaseObj*> CPackObj::ReleaseMembers()
{
    std::vector<CBaseObj*> out = GetMembers();
    Members.RemoveAll();
    return out;
}

// Returns a copy of the list, so a loop over it is not upset when the list itself changes. The
// pointers are still the group's own and are good only while the members live.
std::vector<CBaseObj*> CPackObj::GetMembers() const
{
    std::vector<CBaseObj*> out;
    out.reserve(size_t(Members.GetCount()));
    for (POSITION pos = Members.GetHeadPosition(); pos;)
        out.push_back(Members.GetNext(pos));
    return out;
}

CBaseObj* CPackObj::GetMember(int index) const
{
    POSITION pos = index >= 0 ? Members.FindIndex(index) : nullptr;
    return pos ? Members.GetAt(pos) : nullptr;
}

// Numbers upwards from the group's own value: with v = 5 and three members the group gets 5 and
// the members 6, 7 and 8. A nested group gets one number here; its own members are not renumbered.
void CPackObj::NumberMembers(float v)
{
    ZValue = v;
    float next = v;
    for (CBaseObj* m : GetMembers()) {
        next += 1.0f;
        m->ZValue = next;
    }
}

void CPackObj::SetZValue(float v)
{
    // A first member above zero is taken as a sign that the members are numbered already, so only
    // the group's value changes. Otherwise, or with no members, the numbering starts afresh from
    // v.
    if (!Members.IsEmpty() && Members.GetHead()->ZValue > 0)
        ZValue = v;
    else
        NumberMembers(v);
}

float CPackObj::GetMaxZValue() const
{
    if (Members.IsEmpty())
        return ZValue;
    // The tail stands for all the members, which holds as long as the list is in ascending order.
    return std::max(ZValue, Members.GetTail()->ZValue);
}

// Counts the direct members plus their labels that have text. Three members, one of them with two
// labels of which one is blank, give 4. A nested group counts as one member, whatever it holds.
void CPackObj::CountItems()
{
    int count = 0;
    for (CBaseObj* m : GetMembers()) {
        ++count;
        for (POSITION pos = m->Labels.GetHeadPosition(); pos;)
            if (LabelHasText(m->Labels.GetNext(pos)))
                ++count;
    }
    ItemCount = count;
}

// Searches depth first and returns the first match. A nested group is searched but its own id is
// not compared, so the result is a shape that is no group, or null.
CBaseObj* CPackObj::FindMember(int id)
{
    for (CBaseObj* m : GetMembers()) {
        if (CPackObj* pack = AsPack(m)) {
            if (CBaseObj* found = pack->FindMember(id))
                return found;
        } else if (m->ObjectId == id) {
            return m;
        }
    }
    return nullptr;
}

void CPackObj::HideConnectPoints(BOOL hide)
{
    // Walks the nested groups breadth first with a queue. This group only seeds the queue and does
    // not enter the list of shapes to change.
    std::deque<CBaseObj*> queue(1, this);
    std::vector<CBaseObj*> inside;
    while (!queue.empty()) {
        CBaseObj* s = queue.front();
        queue.pop_front();
        if (CPackObj* pack = AsPack(s))
            for (CBaseObj* m : pack->GetMembers()) {
                inside.push_back(m);
                queue.push_back(m);
            }
    }
    // The base version is called by its qualified name, which bypasses the override: nested groups
    // are in this list along with their members, and a virtual call would walk those members
    // again.
    for (CBaseObj* s : inside)
        if (s->TypeCode & TYPE_CONNECT_TARGET)
            if (CExtendObj* e = AsExtendObj(s))
                e->CExtendObj::HideConnectPoints(hide);
    InvalidateOffset(0, 0);
}

// Tests the type code before the cast, and accepts null. Callers use the null result to tell a
// plain shape from a group.
CPackObj* CPackObj::AsPack(CBaseObj* obj)
{
    return obj && IsPackType(obj->TypeCode) ? dynamic_cast<CPackObj*>(obj) : nullptr;
}

int GroupNestingLevels(CBaseObj* shape)
{
    // Walked with a list of its own, not the call stack.
    int deepest = 0;
    std::vector<std::pair<CPackObj*, int>> open;
    if (CPackObj* pack = CPackObj::AsPack(shape))
        open.emplace_back(pack, 1);
    // Each entry carries its own level, so the order of the walk does not matter. A group holding
    // a group of plain shapes enters as 1 and 2 and gives 2; an empty group still counts as a
    // level.
    while (!open.empty()) {
        const auto [pack, level] = open.back();
        open.pop_back();
        deepest = std::max(deepest, level);
        for (CBaseObj* m : pack->GetMembers())
            if (CPackObj* inner = CPackObj::AsPack(m))
                open.emplace_back(inner, level + 1);
    }
    return deepest;
}

// Replaces every group by the shapes inside it, at the group's place in the order. Nulls and empty
// groups add nothing. RelinkCopiedConnections depends on this fixed order to pair a copy with its
// source by position.
std::vector<CBaseObj*> CPackObj::CollectLeafShapes(const std::vector<CBaseObj*>& shapes)
{
    std::vector<CBaseObj*> out;
    for (CBaseObj* s : shapes) {
        if (!s)
            continue;
        if (CPackObj* pack = AsPack(s)) {
            const std::vector<CBaseObj*> inner = CollectLeafShapes(pack->GetMembers());
            out.insert(out.end(), inner.begin(), inner.end());
        } else {
            out.push_back(s);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Pack codes

void CPackObj::AssignPackCode()
{
    // A fresh code for the group.
    const int code = NextPackCode();
    // Nested groups take the same code as the outer one, so all shapes inside share one code and
    // glue between them counts as glue within the group, however deep they lie.
    PackCode = code;
    // Every member, nested groups with theirs, takes it.
    for (CBaseObj* m : GetMembers()) {
        if (m->TypeCode == TYPE_PACK)
            if (CPackObj* pack = AsPack(m)) {
                pack->SetPackCode(code);
                continue;
            }
        m->PackCode = code;
    }
}

// Spreads a code chosen by the outer group down through the nested ones. Unlike AssignPackCode it
// draws no new code.
void CPackObj::SetPackCode(int code)
{
    PackCode = code;
    for (CBaseObj* m : GetMembers()) {
        if (m->TypeCode == TYPE_PACK)
            if (CPackObj* pack = AsPack(m)) {
                pack->SetPackCode(code);
                continue;
            }
        m->PackCode = code;
    }
}

void CPackObj::ReleasePackCodes()
{
    // The group's own code cleared.
    PackCode = 0;
    // And every member's.
    for (CBaseObj* m : GetMembers()) {
        if (m->TypeCode == TYPE_PACK)
            if (CPackObj* pack = AsPack(m)) {
                // A nested group remains a group when the outer one is dissolved, so it gets a
                // fresh code for itself and its members. Plain members fall back to 0.
                pack->AssignPackCode();
                continue;
            }
        m->PackCode = 0;
    }
    // Glue records follow.
    UpdateLinkPackCodes();
}

// Brings the pack codes stored in glue records into line with the codes their targets have now. It
// covers the whole drawing, since a shape outside the group can be glued to one inside. Without a
// document there is no list to search, and nothing is done.
void CPackObj::UpdateLinkPackCodes()
{
    if (!Document)
        return;
    // The drawing's shapes, groups opened, by id.
    const std::vector<CBaseObj*> flat = CollectLeafShapes(Document->GetShapeList());
    // A target that is not in the drawing gives null, and its record then keeps the code it had.
    auto byId = [&flat](int id) -> CBaseObj* {
        for (CBaseObj* s : flat)
            if (s->ObjectId == id)
                return s;
        return nullptr;
    };
    // Each glue record takes its target's pack code.
    for (CBaseObj* s : flat) {
        if (s->TypeCode & TYPE_EXTEND) {
            if (CExtendObj* e = AsExtendObj(s))
                for (ConnectionRecord& rec : e->ConnectInfo)
                    if (CBaseObj* other = byId(rec.ObjID))
                        rec.PackCode = other->PackCode;
            // The links of a linked shape, like the ends of a connector.
            if (auto* linked = dynamic_cast<ILinkedShape*>(s))
                for (ConnectionRecord& rec : linked->GetLinkRecords())
                    if (rec.Index >= 0)
                        if (CBaseObj* other = byId(rec.ObjID))
                            rec.PackCode = other->PackCode;
        } else if (IGroupConnector* c = AsGroupConnector(s)) {
            // A connector has two ends, numbered 1 and 2. A negative index marks an end that is
            // not glued, so its record names no target to look up.
            for (int end : {1, 2})
                if (ConnectionRecord* rec = c->GetEndRecord(end))
                    if (rec->Index >= 0)
                        if (CBaseObj* other = byId(rec->ObjID))
                            rec->PackCode = other->PackCode;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Copying

void CPackObj::CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document)
{
    // Both sides must be groups, and different ones; otherwise nothing is copied. Members are
    // added behind those dest already has, which is why Clone and Duplicate start from a new,
    // empty group.
    auto* d = dynamic_cast<CPackObj*>(dest);
    auto* s = dynamic_cast<CPackObj*>(src);
    if (!d || !s || d == s)
        return;
    // The frame and styles.
    CExtendObj::CopyTo(dest, src, document);
    // The member count.
    d->ItemCount = s->ItemCount;
    // Every member copied in order.
    for (CBaseObj* m : s->GetMembers()) {
        CBaseObj* copy = nullptr;
        // Nested groups are copied with Duplicate, not Clone. Clone would glue the inner copies at
        // once, and the outer Clone, which covers all levels, would then add the same connect
        // records a second time.
        if (m->TypeCode == TYPE_PACK) {
            if (CPackObj* pack = AsPack(m))
                copy = pack->Duplicate(document);
        } else {
            copy = m->Clone(document);
        }
        // A copy that is still null is skipped here, which leaves the new group with fewer shapes
        // than the source; RelinkCopiedConnections checks for that.
        d->AppendMember(copy);
    }
}

CBaseObj* CPackObj::Clone(IKanvoDoc* document)
{
    auto* copy = new CPackObj;
    CopyTo(copy, this, document);
    // The code must be set before relinking, because the new glue records take their pack codes
    // from the copied shapes.
    copy->AssignPackCode();
    RelinkCopiedConnections(copy, this);
    return copy;
}

// Copies the group and gives it a code, but leaves the glue between its members to the outermost
// Clone.
CPackObj* CPackObj::Duplicate(IKanvoDoc* document)
{
    auto* copy = new CPackObj;
    CopyTo(copy, this, document);
    copy->AssignPackCode();
    return copy;
}

// Restores in the copy the glue that exists between shapes of the source. Shapes are matched by
// position: if a source record names the third shape of the source, the new record names the third
// shape of the copy, with that copy's id and pack code. Glue to shapes outside the group is not
// carried over.
void CPackObj::RelinkCopiedConnections(CPackObj* copy, CPackObj* source)
{
    if (!copy || !source)
        return;
    // The copy's shapes beside the source's, groups opened, in the same order.
    const std::vector<CBaseObj*> a = CollectLeafShapes(copy->GetMembers());
    const std::vector<CBaseObj*> b = CollectLeafShapes(source->GetMembers());
    // A member that could not be copied shifts every later position: no glue is restored then,
    // rather than glue to the wrong shapes.
    if (a.size() != b.size())
        return;
    // Gives -1 for an id that is not among the source's shapes, which the callers take as glue to
    // leave out.
    auto positionOf = [&b](int id) -> int {
        for (size_t j = 0; j < b.size(); ++j)
            if (b[j]->ObjectId == id)
                return int(j);
        return -1;
    };
    // Only the CLine family's ends and the links of extended shapes are glued again below; a
    // shape's record of any other connector (bar connectors, block arrows) would glue its copy on
    // one side only, and the copied shape would drag an end that is free.
    auto reglued = [&b](int j) { return (b[size_t(j)]->TypeCode & (TYPE_EXTEND | TYPE_CLINE_FAMILY)) != 0; };
    // Glue inside the group points at the copies.
    for (size_t i = 0; i < b.size(); ++i) {
        CBaseObj* m = b[i];
        if (m->TypeCode & TYPE_EXTEND) {
            CExtendObj* from = AsExtendObj(m);
            CExtendObj* to = AsExtendObj(a[i]);
            if (!from || !to)
                continue;
            for (const ConnectionRecord& r : from->ConnectInfo) {
                // A record with another pack code refers to a shape outside this group.
                if (r.PackCode != m->PackCode)
                    continue;
                const int j = positionOf(r.ObjID);
                if (j >= 0 && reglued(j))
                    to->ConnectInfo.push_back({r.Index, r.Port, a[size_t(j)]->ObjectId, a[size_t(j)]->PackCode});
            }
            // The links of a linked member are relinked as line ends are: the copy's link k names
            // the copy of the member that the source's link k is glued to.
            auto* linksFrom = dynamic_cast<ILinkedShape*>(m);
            auto* linksTo = dynamic_cast<ILinkedShape*>(a[i]);
            if (!linksFrom || !linksTo)
                continue;
            const std::vector<ConnectionRecord>& rf = linksFrom->GetLinkRecords();
            std::vector<ConnectionRecord>& rt = linksTo->GetLinkRecords();
            // Links are overwritten in place, not appended as the connect records are, so the loop
            // stops at the shorter of the two lists.
            for (size_t k = 0; k < rf.size() && k < rt.size(); ++k) {
                const ConnectionRecord& r = rf[k];
                if (r.Index < 0 || r.PackCode != m->PackCode)
                    continue;
                const int j = positionOf(r.ObjID);
                if (j >= 0)
                    rt[k] = {r.Index, r.Port, a[size_t(j)]->ObjectId, a[size_t(j)]->PackCode};
            }
        } else if (m->TypeCode & TYPE_CLINE_FAMILY) {
            IGroupConnector* from = AsGroupConnector(m);
            IGroupConnector* to = AsGroupConnector(a[i]);
            if (!from || !to)
                continue;
            for (int end : {1, 2}) {
                const ConnectionRecord* r = from->GetEndRecord(end);
                ConnectionRecord* t = to->GetEndRecord(end);
                // An end is skipped when either side has no record for it, when it is glued
                // outside the group, or when it is free.
                if (!r || !t || r->PackCode != m->PackCode || r->Index < 0)
                    continue;
                const int j = positionOf(r->ObjID);
                if (j >= 0) {
                    *t = {r->Index, r->Port, a[size_t(j)]->ObjectId, a[size_t(j)]->PackCode};
                    // Runs after the record is written, so that the end's style is worked out from
                    // the new glue.
                    to->UpdateEndStyle(end);
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Operations handed to the members

void CPackObj::SetDocument(IKanvoDoc* document)
{
    // The group's own document is set as well, so that a group added through any path reaches
    // its view.
    CExtendObj::SetDocument(document);
    for (CBaseObj* m : GetMembers())
        m->SetDocument(document);
}

void CPackObj::ClearConnections()
{
    for (CBaseObj* m : GetMembers())
        m->ClearConnections();
}

// Offers the call to all extended members without stopping at the first success, so that each gets
// its chance to glue. If several report a shape, the last one is returned.
CBaseObj* CPackObj::GlueFreeEnds(int unused, PointF* delta, BOOL connect)
{
    CBaseObj* result = nullptr;
    for (CBaseObj* m : GetMembers())
        if (m->TypeCode & TYPE_EXTEND)
            if (CBaseObj* r = m->GlueFreeEnds(unused, delta, connect))
                result = r;
    return result;
}

void CPackObj::RemoveConnection(int index, int end, int connectorId, int packCode)
{
    for (CBaseObj* m : GetMembers())
        if (m->TypeCode & TYPE_EXTEND)
            m->RemoveConnection(index, end, connectorId, packCode);
}

void CPackObj::DetachConnectors()
{
    for (CBaseObj* m : GetMembers())
        if (m->TypeCode & TYPE_EXTEND)
            m->DetachConnectors();
}

void CPackObj::UpdateConnectors()
{
    for (CBaseObj* m : GetMembers())
        UpdateConnectorsOf(m);
}

// A group has no connect points of its own; FindMemberConnectPoint looks for them on the members.
void CPackObj::CreateConnectPoints() {}

void CPackObj::InvalidateOffset(int dx, int dy)
{
    CBaseObj::InvalidateOffset(dx, dy);
    for (CBaseObj* m : GetMembers())
        m->InvalidateOffset(dx, dy);
}

// The repaint area is the group's own area joined with those of its members. Each member must
// update its area before it is joined, or the union would use an old one.
void CPackObj::UpdateBounds()
{
    CExtendObj::UpdateBounds();
    for (CBaseObj* m : GetMembers()) {
        m->UpdateBounds();
        CRect r = RepaintRect;
        RepaintRect.UnionRect(r, m->RepaintRect);
    }
}

void CPackObj::UniteStoredReach(CRect* r)
{
    CExtendObj::UniteStoredReach(r);
    for (CBaseObj* m : GetMembers())
        m->UniteStoredReach(r);
}

// Computes the union of the members' bounds. With store set, the members store theirs and the
// group takes the union as its frame; an empty group then gets a frame of zero size at the origin.
RectF CPackObj::GetBounds(RectF* out, BOOL store)
{
    RectF u(0, 0, 0, 0);
    bool first = true;
    for (CBaseObj* m : GetMembers()) {
        RectF r;
        m->GetBounds(&r, store);
        // The first member starts the union, because the zero rectangle would pull it to the
        // origin. Members at (10, 10) and (20, 20), both 5 by 5, give a 15 by 15 box at (10, 10)
        // and not a 25 by 25 box at (0, 0).
        if (first) {
            u = r;
            first = false;
        } else {
            RectF::Union(u, u, r);
        }
    }
    if (store)
        Frame = u;
    if (out)
        *out = u;
    return u;
}

PointF CPackObj::UpdateShadowAnchor(PointF* out)
{
    for (CBaseObj* m : GetMembers())
        m->UpdateShadowAnchor();
    return CBaseObj::UpdateShadowAnchor(out);
}

// Only the members are tested, so a point in a gap between them misses the group even though it
// lies within the frame.
BOOL CPackObj::HitTest(int x, int y)
{
    for (CBaseObj* m : GetMembers())
        if (m->HitTest(x, y))
            return TRUE;
    return FALSE;
}

void CPackObj::SetSelectBits(DWORD bits, BOOL on)
{
    CExtendObj::SetSelectBits(bits, on);
    // The comparison is exact: this one bit alone is passed to the members, while other bits, or a
    // combination containing it, stay with the group.
    if (bits == SELECT_MULSEL_MEMBER)
        for (CBaseObj* m : GetMembers())
            m->SetSelectBits(SELECT_MULSEL_MEMBER, on);
}

void CPackObj::RefreshShadowBounds()
{
    for (CBaseObj* m : GetMembers())
        if (!(m->TypeCode & TYPE_VECTOR))
            m->RefreshShadowBounds();
}

// Moves the group and its members by the same amount, which keeps their order among themselves.
void CPackObj::ShiftOrder(int delta)
{
    ZValue += float(delta);
    for (CBaseObj* m : GetMembers())
        m->ShiftOrder(delta);
}

void CPackObj::AssignOrder(float* counter)
{
    if (!counter)
        return;
    // The group takes the current number and the members continue from the next, through the same
    // counter. With the counter at 10 the group gets 10 and the first member starts from 11.
    ZValue = *counter;
    *counter += 1.0f;
    for (CBaseObj* m : GetMembers())
        m->AssignOrder(counter);
}

// Returns the first member, in list order and through nested groups, with a connect point at pt,
// and its index in *index. The index pointer may be null. If nothing is hit the result is null and
// the index is negative.
CBaseObj* CPackObj::FindMemberConnectPoint(PointF* pt, int* index)
{
    if (index)
        *index = -1;
    for (CBaseObj* m : GetMembers()) {
        if (m->TypeCode == TYPE_PACK) {
            if (CPackObj* pack = AsPack(m))
                if (CBaseObj* found = pack->FindMemberConnectPoint(pt, index))
                    return found;
        } else if (m->TypeCode & TYPE_CONNECT_TARGET) {
            const int i = m->HitTestConnectPoint(pt);
            if (index)
                *index = i;
            if (i >= 0)
                return m;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Styles

void CPackObj::GetShadowInfo(SHADOWINFO* out)
{
    // The first member speaks for the group when styles are read. An empty group leaves the
    // caller's record as it was, so it should be filled with defaults beforehand.
    if (!Members.IsEmpty())
        Members.GetHead()->GetShadowInfo(out);
}

// The members take the style, and the group then keeps it in its own record too. The line and fill
// setters below work the same way.
void CPackObj::SetShadowInfo(const SHADOWINFO* record)
{
    for (CBaseObj* m : GetMembers())
        m->SetShadowInfo(record);
    CExtendObj::SetShadowInfo(record);
}

void CPackObj::SetLineInfo(const LINEINFO* record)
{
    for (CBaseObj* m : GetMembers())
        m->SetLineInfo(record);
    CExtendObj::SetLineInfo(record);
}

void CPackObj::GetLineInfo(LINEINFO* out)
{
    if (!Members.IsEmpty())
        Members.GetHead()->GetLineInfo(out);
}

void CPackObj::GetFillInfo(REGIONINFO* out)
{
    if (!Members.IsEmpty())
        Members.GetHead()->GetFillInfo(out);
}

void CPackObj::SetFillInfo(const REGIONINFO* record)
{
    for (CBaseObj* m : GetMembers())
        m->SetFillInfo(record);
    CExtendObj::SetFillInfo(record);
}

void CPackObj::SetLineColorFrom(const LINEINFO* record)
{
    for (CBaseObj* m : GetMembers())
        m->SetLineColorFrom(record);
    CExtendObj::SetLineColorFrom(record);
}

void CPackObj::SetLineStyleFrom(const LINEINFO* record)
{
    for (CBaseObj* m : GetMembers())
        m->SetLineStyleFrom(record);
    CExtendObj::SetLineStyleFrom(record);
}

void CPackObj::SetLineWidthFrom(const LINEINFO* record)
{
    for (CBaseObj* m : GetMembers())
        m->SetLineWidthFrom(record);
    CExtendObj::SetLineWidthFrom(record);
}

void CPackObj::SetLineArrowsFrom(const LINEINFO* record)
{
    for (CBaseObj* m : GetMembers())
        m->SetLineArrowsFrom(record);
    CExtendObj::SetLineArrowsFrom(record);
}

void CPackObj::SetColors(DWORD line, DWORD fillFore, DWORD fillBack, DWORD shadowFore, DWORD shadowBack, DWORD text)
{
    // A lock on the group shields its members as well, whatever their own lock says, because the
    // call returns before reaching them.
    if (ColorLock == 1)
        return;
    for (CBaseObj* m : GetMembers())
        m->SetColors(line, fillFore, fillBack, shadowFore, shadowBack, text);
    CExtendObj::SetColors(line, fillFore, fillBack, shadowFore, shadowBack, text);
}

// Text settings go to the members only; unlike the line, fill and shadow setters, this does not
// call the base version for the group itself.
void CPackObj::SetTextColor(DWORD argb)
{
    for (CBaseObj* m : GetMembers())
        m->SetTextColor(argb);
}

void CPackObj::GetTextInfo(TEXTINFO* out)
{
    if (!Members.IsEmpty())
        Members.GetHead()->GetTextInfo(out);
}

void CPackObj::SetTextInfo(const TEXTINFO* record)
{
    for (CBaseObj* m : GetMembers())
        m->SetTextInfo(record);
}
