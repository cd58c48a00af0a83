#pragma once
// The multi-path shape with link handles: points of the shape that the user drags onto a
// connection point of another shape, where they stay glued like connector ends. The shape keeps
// one glue record per link handle, the target the mirrored record; when the target moves it
// pushes its connection point's new place in through MoveConnectedEnd with the link number. The
// outline is rebuilt from the link handles, so the shape reaches out to what it is linked to.

#include "parametric/multi_path_vector.h"
#include "shapes/linked_shape.h"

#include <vector>

// Hit code of link handle k: HIT_LINK_HANDLE + k.
constexpr int HIT_LINK_HANDLE = 2000;

class CMultiConVector : public CMultiPathVector, public ILinkedShape {
    DECLARE_SERIAL(CMultiConVector)

public:
    CMultiConVector();
    ~CMultiConVector() override;

    // Overrides, in the order of the root interface.
    void Serialize(CArchive& ar) override;
    void HashOwnedState(vistrel::StateHasher& hasher) const override;
    void MoveBy(Gdiplus::PointF d) override;
    void RotateAt(float angle, float cx, float cy) override;
    void RotateGeometry(float angle, Gdiplus::PointF c) override;
    void Connect(int index, int k, CBaseObj* target) override;
    void ClearConnection(int k) override;
    void Disconnect(int k) override;
    void CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document) override;
    int HitTestHandle(int x, int y) override;
    void TrackHandle(int hit, int x, int y) override;
    void EndTrack(UINT flags, int x, int y) override;
    void DrawCtrlPts(CDC* ctx) override;
    void UpdateCtrlPts() override;
    void InitParts() override;
    void WriteXml(CXmlNavigator& nav) override;
    void ReadXml(CXmlNavigator& nav, const char* name) override;
    // The vector shape's rescale; glued link handles, which no frame places, go with the page (or
    // the group) they are rescaled in, as their targets do.
    void ScaleWithLabels(float angle, float gw, float gh, float dw, float dh, float ox, float oy) override;
    void MoveConnectedEnd(int k, Gdiplus::PointF p) override;

    // Operations this class adds.
    virtual void CreateLinkHandles();
    virtual void MoveLinkHandle(int hit, int x, int y);

    std::vector<ConnectionRecord>& GetLinkRecords() override { return LinkRecords; }

    // Link k exists when both the handle list and the record list hold position k.
    bool HasLink(int k) const;
    bool IsLinkGlued(int k) const { return HasLink(k) && LinkRecords[size_t(k)].Index >= 0; }
    // Link handle k, or null past the end of the handle list.
    CCtrlPt* LinkHandleAt(int k) const;
    int GetLinkHandleCount() const { return int(LinkHandles.GetCount()); }
    // Appends a link handle at p with the scales and a record.
    CCtrlPt* AddLinkHandle(Gdiplus::PointF p, float xs, float ys, const ConnectionRecord& record);

    // The link handles (link number k is the position), owned, and their records by position.
    CTypedPtrList<CObList, CCtrlPt*> LinkHandles;
    std::vector<ConnectionRecord> LinkRecords;

    static constexpr ConnectionRecord kFreeLink{-1, -1, 0, 0};

protected:
    // Every free link handle turned by m.
    void TurnFreeLinks(const Gdiplus::Matrix& m);
    // The link handles' page positions turned back by -Angle about the centre, in list order.
    std::vector<Gdiplus::PointF> UnrotatedLinkPositions() const;
    // Link k's record freed, its target told to drop its mirror.
    void UnglueLink(int k);
};
