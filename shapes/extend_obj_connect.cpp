// Connection points of the extended shape and the records of the connector ends glued to them.
// Both sides name each other by object id through the document, never by pointer.

#include "shapes/extend_obj.h"

#include "platform/base/float_int.h"
#include "shapes/frame_math.h"

using Gdiplus::PointF;

void CExtendObj::CreateConnectPoints()
{
    for (int n : {1, 3, 5, 7}) {
        const PointF p = FrameHandles[n].GetPos();
        auto* pt = new CCtrlPt(p.X, p.Y, CPT_CONNECT, CPT_SHOWN, 4);
        pt->UpdateScales(Width, Height, CenterX, CenterY);
        ConnectCpt.AddTail(pt);
    }
}

int CExtendObj::AddConnectPoint(int x, int y)
{
    auto* pt = new CCtrlPt(float(x), float(y), CPT_CONNECT, CPT_SHOWN, 4);
    const PointF c(CenterX, CenterY);
    const PointF u = RotatePointAbout(PointF(float(x), float(y)), -Angle, c);
    pt->SetPos(u.X, u.Y);
    pt->UpdateScales(Width, Height, CenterX, CenterY);
    pt->SetPos(float(x), float(y));
    ConnectCpt.AddTail(pt);
    return 1;
}

void CExtendObj::MoveConnectPoint(int hit, int x, int y)
{
    // Only a move of the pointer drags.
    if (!SetTrackPoint(x, y))
        return;
    // The connection point is being moved.
    InvalidateOffset(0, 0);
    PendingAction = PENDING_CONNECT_DOT;
    // The point dragged, if it exists.
    CCtrlPt* pt = GetConnectPoint(hit - HIT_CONNECT_POINT);
    if (!pt)
        return;
    // Scales from the unrotated position, then the point goes to the mouse.
    const PointF tp(float(TrackPoint.x), float(TrackPoint.y));
    const PointF u = RotatePointAbout(tp, -Angle, PointF(CenterX, CenterY));
    pt->SetPos(u.X, u.Y);
    pt->UpdateScales(Width, Height, CenterX, CenterY);
    pt->SetPos(tp.X, tp.Y);
    // The view marks where the point goes.
    if (IKanvoView* view = GetView())
        view->SetMarkerPoint(tp);
    // Bounds and repaint for the new place.
    UpdateBounds();
    InvalidateOffset(0, 0);
}

void CExtendObj::HideConnectPoints(BOOL hide)
{
    for (POSITION pos = ConnectCpt.GetHeadPosition(); pos;)
        if (auto* pt = dynamic_cast<CCtrlPt*>(ConnectCpt.GetNext(pos)))
            pt->SetVisible(hide ? CPT_HIT_ONLY : CPT_SHOWN);
    InvalidateOffset(0, 0);
}

PointF CExtendObj::GetConnectPointPos(PointF* out, int index)
{
    PointF p(0, 0);
    if (CCtrlPt* pt = GetConnectPoint(index))
        p = pt->GetPos();
    if (out)
        *out = p;
    return p;
}

void CExtendObj::OffsetConnectPoints(int dx, int dy)
{
    for (POSITION pos = ConnectCpt.GetHeadPosition(); pos;)
        if (auto* pt = dynamic_cast<CCtrlPt*>(ConnectCpt.GetNext(pos)))
            pt->Offset(float(dx), float(dy));
}

int CExtendObj::HitTestConnectPoint(PointF* pt)
{
    if (!pt)
        return -1;
    int i = 0;
    for (POSITION pos = ConnectCpt.GetHeadPosition(); pos; ++i)
        if (auto* cp = dynamic_cast<CCtrlPt*>(ConnectCpt.GetNext(pos)))
            if (cp->HitTest(TruncToCoord(pt->X), TruncToCoord(pt->Y), 8)) {
                *pt = cp->GetPos();
                return i;
            }
    return -1;
}

void CExtendObj::AddConnection(int index, int end, CBaseObj* connector)
{
    if (!connector)
        return;
    ConnectInfo.push_back(ConnectionRecord{index, end, connector->ObjectId, connector->PackCode});
}

void CExtendObj::RemoveConnection(int index, int end, int connectorId, int)
{
    for (auto it = ConnectInfo.begin(); it != ConnectInfo.end(); ++it)
        if (it->Index == index && it->ObjID == connectorId && it->Port == end) {
            ConnectInfo.erase(it);
            return;
        }
}

void CExtendObj::ClearConnections()
{
    ConnectInfo.clear();
}

void CExtendObj::DetachConnectors()
{
    if (!Document)
        return;
    for (const ConnectionRecord& rec : ConnectInfo)
        if (CBaseObj* connector = Document->FindObjectByIdDeep(rec.ObjID))
            connector->ClearConnection(rec.Port);
}

void CExtendObj::UpdateConnectors()
{
    if (!Document)
        return;
    for (const ConnectionRecord& rec : ConnectInfo) {
        // A record naming a point this shape does not have is skipped like a vanished connector.
        CCtrlPt* pt = GetConnectPoint(rec.Index);
        if (!pt)
            continue;
        CBaseObj* connector = Document->FindObjectByIdDeep(rec.ObjID);
        if (!connector)
            continue;
        const PointF p = pt->GetPos();
        connector->MoveConnectedEnd(rec.Port, p);
    }
}

CBaseObj* CExtendObj::GlueFreeEnds(int, PointF* delta, BOOL connect)
{
    // Nothing to glue without a document and a move.
    if (!Document || !delta)
        return nullptr;
    CBaseObj* result = nullptr;
    IKanvoView* view = GetView();
    // Every line of the drawing whose free end the move brings onto a connection point.
    for (CBaseObj* line : Document->GetShapeList()) {
        if (line == this || !(line->TypeCode & TYPE_LINE_FAMILY))
            continue;
        int i = 0;
        for (POSITION pos = ConnectCpt.GetHeadPosition(); pos; ++i) {
            auto* cp = dynamic_cast<CCtrlPt*>(ConnectCpt.GetNext(pos));
            if (!cp)
                continue;
            const PointF at = cp->GetPos();
            // The point where it will be after the move.
            PointF q(at.X + delta->X, at.Y + delta->Y);
            // A free end of the line at that point.
            const int end = line->HitFreeEnd(&q);
            // Only an end of the line can be glued.
            if (end != 1 && end != 2)
                continue;
            if (!connect) {
                if (view)
                    view->AddHighlightPoint(q);
                if (!result) {
                    *delta = PointF(q.X - at.X, q.Y - at.Y);
                    result = line;
                }
            } else {
                line->Connect(i, end, this);
                line->MoveConnectedEnd(end, at);
                AddConnection(i, end, line);
            }
        }
    }
    // A search without gluing reports the line found.
    return connect ? nullptr : result;
}
