#pragma once
// The group: shapes bound into one shape that is selected, moved, sized, rotated, styled, copied,
// saved and reloaded as a whole. Groups nest. The group and every shape inside it share one pack
// code, which glue records copy so that connections inside a group can be told from the rest.
//
// Ownership: a group owns the members it holds and deletes them with itself. Members leave a
// group only through ReleaseMember/ReleaseMembers, which hand them back to the caller without
// deleting them (ungrouping, dissolving a multiple selection, grouping a multiple selection's
// members, and a new multiple selection taking over an old one's members all go through them).

#include "shapes/extend_obj.h"
#include "shapes/pack_obj_connector.h"

#include <vector>

class CPackObj : public CExtendObj {
    DECLARE_SERIAL(CPackObj)

public:
    CPackObj();
    CPackObj(CPoint p1, CPoint p2);
    // Deletes the members the group still holds.
    ~CPackObj() override;

    // Overrides, in the order of the root interface.
    void Serialize(CArchive& ar) override;
    void HashOwnedState(vistrel::StateHasher& hasher) const override;
    void AddImageGaps(ImageGaps& gaps) const override;
    void SetDocument(IKanvoDoc* document) override;
    void MoveBy(Gdiplus::PointF d) override;
    void ScaleAt(float angle, float gw, float gh, float dw, float dh, float ox, float oy) override;
    void RotateAt(float angle, float cx, float cy) override;
    void ClearConnections() override;
    CBaseObj* GlueFreeEnds(int unused, Gdiplus::PointF* delta, BOOL connect) override;
    void RemoveConnection(int index, int end, int connectorId, int packCode) override;
    void DetachConnectors() override;
    CBaseObj* Clone(IKanvoDoc* document) override;
    void CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document) override;
    void InvalidateOffset(int dx, int dy) override;
    void UpdateBounds() override;
    void UniteStoredReach(CRect* r) override;
    Gdiplus::RectF GetBounds(Gdiplus::RectF* out, BOOL store) override;
    Gdiplus::PointF UpdateShadowAnchor(Gdiplus::PointF* out = nullptr) override;
    BOOL HitTest(int x, int y) override;
    void TrackHandle(int hit, int x, int y) override;
    void BeginTrack(UINT flags, int x, int y) override;
    void EndTrack(UINT flags, int x, int y) override;
    void SetSelectBits(DWORD bits, BOOL on) override;
    void DrawPlain(CDC* ctx) override;
    void Draw(CDC* ctx) override;
    void DrawBody(CDC* ctx) override;
    void DrawDragOutline(CDC* ctx, float dx, float dy) override;
    void GetShadowInfo(SHADOWINFO* out) override;
    void SetShadowInfo(const SHADOWINFO* record) override;
    void SetLineInfo(const LINEINFO* record) override;
    void GetLineInfo(LINEINFO* out) override;
    void GetFillInfo(REGIONINFO* out) override;
    void SetFillInfo(const REGIONINFO* record) override;
    void WriteXml(CXmlNavigator& nav) override;
    void ReadXml(CXmlNavigator& nav, const char* name) override;
    void SetLineColorFrom(const LINEINFO* record) override;
    void SetLineStyleFrom(const LINEINFO* record) override;
    void SetLineWidthFrom(const LINEINFO* record) override;
    void SetLineArrowsFrom(const LINEINFO* record) override;
    void ScaleWithLabels(float angle, float gw, float gh, float dw, float dh, float ox, float oy) override;
    void SetTextColor(DWORD argb) override;
    void GetTextInfo(TEXTINFO* out) override;
    void SetTextInfo(const TEXTINFO* record) override;
    void SetColors(DWORD line, DWORD fillFore, DWORD fillBack, DWORD shadowFore, DWORD shadowBack, DWORD text) override;
    void SetPosition(Gdiplus::PointF c, float w, float h, int subID) override;
    void RefreshShadowBounds() override;
    void ShiftOrder(int delta) override;
    void AssignOrder(float* counter) override;
    void CreateConnectPoints() override;
    void ResizeByHandle(float dw, float dh, int n) override;
    void UpdateConnectors() override;

    // Operations this class adds to the interface.
    virtual CPackObj* Duplicate(IKanvoDoc* document);
    virtual void RotateGroup(float angle, float cx, float cy);
    virtual CBaseObj* FindMemberConnectPoint(Gdiplus::PointF* pt, int* index);
    virtual void AddAngleToMembers();
    virtual void MoveMembersBy(Gdiplus::PointF d);
    // The frame grown by dw and dh about its centre, every member re-fitted to it by its ratios
    // with its labels, as a zoom re-fits them; glued connectors follow.
    void ResizeAboutCentre(float dw, float dh);

    // Members, in ascending ZValue. The group takes ownership of a shape it is given.
    void InsertMember(CBaseObj* shape);
    // Inserts the shapes as InsertMember would one after another, in time linear in the members
    // and n log n in the shapes when the members are in ascending order (as InsertMember keeps
    // them) and no z value is NaN.
    void InsertMembers(const std::vector<CBaseObj*>& shapes);
    void AppendMember(CBaseObj* shape);
    // Hands one member back to the caller, who owns it from then on; null when it is no member.
    CBaseObj* ReleaseMember(CBaseObj* shape);
    // Hands every member back, in list order, and leaves the group empty.
    std::vector<CBaseObj*> ReleaseMembers();
    // A copy of the member list, in list order; safe to iterate while the group changes.
    std::vector<CBaseObj*> GetMembers() const;
    int GetMemberCount() const { return Members.GetCount(); }
    CBaseObj* GetMember(int index) const;

    void NumberMembers(float v);
    void SetZValue(float v);
    float GetMaxZValue() const;
    void CountItems();
    CBaseObj* FindMember(int id);
    void HideConnectPoints(BOOL hide);

    // Pack codes.
    void AssignPackCode();
    void SetPackCode(int code);
    void ReleasePackCodes();
    void UpdateLinkPackCodes();

    // Copying.
    static void RelinkCopiedConnections(CPackObj* copy, CPackObj* source);

    // Mouse operations and the frame that stands in for a large group while it is dragged.
    void RefreshConnectorRatios();
    void PlaceDragFrame(float dw, float dh, int n);
    void TurnDragFrame(float angle, Gdiplus::PointF pivot);
    void MoveDragFrame(float x, float y);
    void UpdateDragFrameRect();
    void DrawDragFrame(CDC* ctx);

    // Whether a TypeCode is that of a group or of a multiple selection.
    static bool IsPackType(DWORD typeCode) { return typeCode == TYPE_PACK || typeCode == TYPE_MULSEL; }
    // A shape as a group or multiple selection whose members flattening walks, or null.
    static CPackObj* AsPack(CBaseObj* obj);
    // The shapes of a list with every group and multiple selection replaced, in place, by its
    // flattened members.
    static std::vector<CBaseObj*> CollectLeafShapes(const std::vector<CBaseObj*>& shapes);

    // Mouse operations on groups of more than this many items drag a frame instead.
    static constexpr int kFrameDragItems = 10;
    // Nesting of groups that the archive and XML readers accept; deeper records fail to read.
    static constexpr int kMaxNesting = 32;

    // Members plus their labels that show text.
    int ItemCount = 0;
    // Drag state of a mouse operation; never stored.
    Gdiplus::SizeF DragSize;
    int DragHandle = 0;
    float DragAngle = 0;
    // Corners top-left, top-right, bottom-right, bottom-left, the rotation handle and the pivot.
    Gdiplus::PointF DragFrame[6];
    CRect DragFrameRect;

protected:
    // Members in ascending ZValue; owned (see the header comment).
    CTypedPtrList<CObList, CBaseObj*> Members{10};

    // The first part of a handle resize: the frame alone, the handle opposite n kept in place.
    void ResizeFrameByHandle(float dw, float dh, int n);
    // The new frame's member re-fit of a handle resize, one member.
    void RefitMemberByHandle(CBaseObj* member, float dw, float dh);
    // A frame change applied to one member: whole() to a shape and to a connector with both ends
    // free, end(connector, e) to the free end e of a connector glued at its other end, and nothing
    // to a connector glued at both ends, which its glue holds in place.
    template <class Whole, class End> static void FollowByFreeEnds(CBaseObj* member, Whole whole, End end)
    {
        if (IGroupConnector* conn = AsGroupConnector(member)) {
            const int free = conn->FreeEnds();
            if (free == 3)
                whole();
            else if (free != 0)
                end(conn, free);
            return;
        }
        whole();
    }
    // Ratios of every member against the frame c, w x h, taken in the unturned frame.
    void TakeMemberRatios(Gdiplus::PointF c, float w, float h);
    // Route scales of the smart-connector members against the frame as it is: a rebuild of a
    // route since the frame last changed leaves its handles without them.
    void TakeRouteScales();
    // Every member re-fitted to the frame as it now stands, which has grown by dw and dh, with its
    // labels; then the glued connectors. Smart connectors take their route scales before the
    // frame changes.
    void RefitMembersWithLabels(float dw, float dh);
    // Whether a mouse operation drags the stand-in frame.
    bool DragsFrame() const { return ItemCount > kFrameDragItems; }

private:
    void InitPack();
    void DeleteMembers();
};

// The process-wide pack-code counter: the next code (the first of a process is 2), the raise past
// a code read from outside, and the last code handed out.
int NextPackCode();
void NoteLoadedPackCode(int code);
int PeekPackCode();
