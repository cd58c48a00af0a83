#pragma once
// The extended shape: a frame of ten handles that carries position, size and rotation, a movable
// rotation pivot, connection points to which connector ends glue, and the records of the glued
// ends. Almost every shape with an area derives from it.

#include "shapes/base_obj.h"
#include "shapes/ctrl_pt.h"

#include <vector>

// One glued connector end. On a shape: the connection point, the connector's end, the connector's
// id and its pack code. On a connector: the point, the end, the shape's id and its pack code.
struct ConnectionRecord {
    int Index = -1;
    int Port = 0;
    int ObjID = 0;
    int PackCode = 0;
    bool operator==(const ConnectionRecord&) const = default;
};

// Frame handle indices.
enum {
    HANDLE_TOP_LEFT = 0,
    HANDLE_TOP = 1,
    HANDLE_TOP_RIGHT = 2,
    HANDLE_RIGHT = 3,
    HANDLE_BOTTOM_RIGHT = 4,
    HANDLE_BOTTOM = 5,
    HANDLE_BOTTOM_LEFT = 6,
    HANDLE_LEFT = 7,
    HANDLE_ROTATE = 8,
    HANDLE_PIVOT = 9,
    FRAME_HANDLE_COUNT = 10,
};

class CExtendObj : public CBaseObj {
    DECLARE_SERIAL(CExtendObj)

public:
    CExtendObj();
    CExtendObj(CPoint p1, CPoint p2);
    ~CExtendObj() override;

    // Overrides, in the order of the root interface.
    void Serialize(CArchive& ar) override;
    void HashOwnedState(vistrel::StateHasher& hasher) const override;
    int GetTrackPoints(Gdiplus::PointF* p1, Gdiplus::PointF* p2, Gdiplus::PointF* p3) override;
    BOOL TrackMove(int x, int y) override;
    void Offset(int dx, int dy) override;
    void SnapDrag(int x, int y) override;
    void MoveBy(Gdiplus::PointF d) override;
    void RotateAt(float angle, float cx, float cy) override;
    void RotateGeometry(float angle, Gdiplus::PointF c) override;
    void ClearConnections() override;
    void AddConnection(int index, int end, CBaseObj* connector) override;
    int HitTestConnectPoint(Gdiplus::PointF* pt) override;
    CBaseObj* GlueFreeEnds(int unused, Gdiplus::PointF* delta, BOOL connect) override;
    void RemoveConnection(int index, int end, int connectorId, int packCode) override;
    void DetachConnectors() override;
    void RecalcBounds(int unused) override;
    void CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document) override;
    void UpdateBounds() override;
    CRect GetStrokeBounds(CRect* out) override;
    Gdiplus::RectF GetBounds(Gdiplus::RectF* out, BOOL store) override;
    BOOL IsInsideRect(int left, int top, int right, int bottom) override;
    BOOL HitTest(int x, int y) override;
    int HitTestHandle(int x, int y) override;
    ViewCursor GetHandleCursor(int hit, UINT flags) override;
    void TrackHandle(int hit, int x, int y) override;
    void ShowContextMenu(UINT flags, int x, int y) override;
    void EndTrack(UINT flags, int x, int y) override;
    void TrackMouse(UINT flags, int x, int y) override;
    void SetSelectBits(DWORD bits, BOOL on) override;
    void SetLockState(DWORD mask) override;
    void DrawCtrlPts(CDC* ctx) override;
    void DrawDragOutline(CDC* ctx, float dx, float dy) override;
    void DrawSelectMarks(CDC* ctx) override;
    void DrawConnectPoints(CDC* ctx) override;
    void UpdateCtrlPts() override;
    void InitParts() override;
    void WriteXml(CXmlNavigator& nav) override;
    void ReadXml(CXmlNavigator& nav, const char* name) override;
    void SetPosition(Gdiplus::PointF c, float w, float h, int subID) override;
    void SetPositionMarked(Gdiplus::PointF c, float w, float h, int subID) override;
    void RotateAboutCtrlPt(float angle) override;
    void RotateBy(float angle) override;

    // Operations this class adds to the interface.
    virtual void MoveConnectPoint(int hit, int x, int y);
    virtual void RefreshBounds();
    virtual void CreateConnectPoints();
    virtual Gdiplus::PointF GetConnectPointPos(Gdiplus::PointF* out, int index);
    virtual void ResizeByHandle(float dw, float dh, int n);
    virtual void OffsetConnectPoints(int dx, int dy);
    virtual void UpdateConnectors();
    virtual void CalcResizeDelta(Gdiplus::PointF h, Gdiplus::PointF m, int n, float* dw, float* dh);

    // Layout of the handles.
    // Where the frame puts its handles 0..9 (points 0..9) and the rotation anchor (point 10).
    void FrameLayout(Gdiplus::PointF out[FRAME_HANDLE_COUNT + 1]) const;
    void SetFrame(float x, float y, float w, float h);
    void SetFrame(int x, int y, int w, int h);
    void UpdateCornerHandles();
    CRect GetFrameRect() const;

    // Connection points.
    int AddConnectPoint(int x, int y);
    void HideConnectPoints(BOOL hide);
    CCtrlPt* GetConnectPoint(int index) const;
    int GetConnectPointCount() const { return int(ConnectCpt.GetCount()); }

    // Rotation by the rotation handle and the pivot.
    int CalcRotationStep(Gdiplus::PointF a, Gdiplus::PointF o, Gdiplus::PointF m);
    void MovePivot(int x, int y);

    // Corners of the rotated frame: handles 0, 2, 4 and 6.
    void GetFramePolygon(Gdiplus::PointF corners[4]) const;
    Gdiplus::PointF HandlePos(int n) const { return FrameHandles[n].GetPos(); }

    // Frame handles 0..9.
    CCtrlPt FrameHandles[FRAME_HANDLE_COUNT];
    // Start of the dashed line to the rotation handle while the pivot is hidden.
    Gdiplus::PointF RotAnchor;
    // 1 when the pivot lies outside the top edge's span (no anchor line).
    int AnchorOff = 0;
    // Connection points, owned.
    CTypedPtrList<CObList, CCtrlPt*> ConnectCpt;
    // Glued connector ends.
    std::vector<ConnectionRecord> ConnectInfo;

protected:
    void InitExtend();
    // Turns the frame handles, the centre, the rotation anchor, the connection points and the
    // adjustment handles by m (labels and path not).
    void TurnFrameParts(const Gdiplus::Matrix& m);
    void LayoutFrame(float x, float y, float w, float h);
    // Kinds, pivot visibility and layout of the handles of a newly placed frame.
    void PlaceHandles(Gdiplus::PointF c, float w, float h);
    bool IsSelected() const { return (SelectState & SELECT_SELECTED) != 0; }
    bool GridSnapOn() const { return Document && Document->IsGridSnapOn(); }

    // Steps of handle tracking that the extended shape and the group share.
    // A frame handle n: resizes towards the mouse.
    void TrackResizeStep(int n, int x, int y);
    // The rotation handle: turns by whole steps about the pivot (shown from now on).
    void TrackRotationStep(int x, int y);
    // The pivot: follows the mouse.
    void TrackPivotMove(int x, int y);
    // The body, in two halves around the area of the first step (TrackRect): StartBodyStep takes
    // the mouse step and gives the drag delta before it (FALSE: nothing moves); FollowBodyStep
    // snaps and moves the frame and the tracked area by what the step added.
    BOOL StartBodyStep(int x, int y, Gdiplus::PointF* before);
    // r widened by a 10 x 10 square around every connection point and by the labels with text:
    // the area of a body drag fixed at its first step.
    Gdiplus::RectF WithPointsAndLabels(Gdiplus::RectF r) const;
    void FollowBodyStep(int x, int y, Gdiplus::PointF before);
    // The body drag let go: the shape moves by the delta kept on the page, glues its free ends
    // and updates its connectors.
    void DropBodyMove();
    // Ends a mouse operation: the tracking fields cleared and the pending undo step recorded.
    void ResetTracking();
    // The first connection point under (x, y) while the view's connection-point tool is on, as its
    // hit code 200 + i; -1 otherwise.
    int HitConnectPointInTool(int x, int y);
    // Glue records as an XML child element of the current element: "Count", then one
    // "SubConnectInfo" per record with "Index", "ObjID", "Port" and "PackCode"; and read back from
    // the next such child, appended to records (FALSE when there is none).
    static void WriteXmlGlue(CXmlNavigator& nav, const char* element, const std::vector<ConnectionRecord>& records);
    static BOOL ReadXmlGlue(CXmlNavigator& nav, const char* element, std::vector<ConnectionRecord>& records);
};

// The checked downcast for code that a TypeCode test leads to: null unless the object really is an
// extended shape.
inline CExtendObj* AsExtendObj(CBaseObj* obj)
{
    return dynamic_cast<CExtendObj*>(obj);
}

// Moves the glued ends of the connectors of an extended shape, or of a group's members, to where
// their connection points are now; other shapes have none.
inline void UpdateConnectorsOf(CBaseObj* shape)
{
    if (shape && (shape->TypeCode & TYPE_EXTEND))
        if (CExtendObj* e = AsExtendObj(shape))
            e->UpdateConnectors();
}
