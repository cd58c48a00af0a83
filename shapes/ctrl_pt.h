#pragma once
// CCtrlPt: the one point object of the shape tree. Frame handles, connection points, adjustment
// handles, line ends and joints are all control points: each knows its kind, whether it is shown
// and hittable, its page position and its position relative to its owner's frame; it draws itself,
// hit-tests itself and persists itself in archives and XML.

#include "common/shape_codes.h"
#include "platform/afx/archive.h"
#include "platform/afx/object.h"
#include "platform/base/win_types.h"
#include "platform/gfx/gdiplus_fwd.h"

class CDC;
class CXmlNavigator;

class CCtrlPt : public CObject {
    DECLARE_SERIAL(CCtrlPt)
public:
    CCtrlPt() = default;
    CCtrlPt(const CCtrlPt& other) = default;
    CCtrlPt& operator=(const CCtrlPt& other) = default;
    CCtrlPt(float x, float y, DWORD type, int visible, int radio);
    CCtrlPt(const Gdiplus::PointF& pos, DWORD type, int visible, int radio);

    void SetPos(float x, float y)
    {
        XCenter = x;
        YCenter = y;
    }
    void SetPos(const Gdiplus::PointF& p) { SetPos(p.X, p.Y); }
    Gdiplus::PointF GetPos() const { return Gdiplus::PointF(XCenter, YCenter); }
    void SetVisible(int v) { Visible = v; }
    int GetVisible() const { return Visible; }
    void SetType(DWORD t) { Type = t; }
    void Assign(const CCtrlPt& other) { *this = other; }
    void Offset(float dx, float dy)
    {
        XCenter += dx;
        YCenter += dy;
    }
    void Lock() { Type |= CPT_LOCKED; }
    void Unlock() { Type &= ~CPT_LOCKED; }
    BOOL IsKind(DWORD kind) const { return (Type & 0xFFFF) == kind; }
    BOOL IsSegKind(DWORD family) const { return (Type & 0xFF000000) == family; }

    // Position relative to a frame of size (w, h) and origin (x0, y0); an axis of size 0.5 or less
    // keeps its old scale.
    void UpdateScales(float w, float h, float x0, float y0);
    void PlaceFromScales(float w, float h, float x0, float y0);

    // Draws the point's figure (only when Visible is 1), at its position or as if moved by (dx, dy).
    // The context forms draw on a graphics of their own on the context, without anti-aliasing.
    void Draw(CDC* ctx) const;
    void DrawOffset(CDC* ctx, float dx, float dy) const;
    void Draw(Gdiplus::Graphics* graphics) const;
    void DrawOffset(Gdiplus::Graphics* graphics, float dx, float dy) const;

    // Whether (x, y) lies in the closed square of half side tol around the point. Locked points and
    // points with Visible 3 are never hit.
    BOOL HitTest(int x, int y, int tol) const;
    BOOL HitTestF(float x, float y, int tol) const;
    BOOL HitTestF(const Gdiplus::PointF& p, int tol) const { return HitTestF(p.X, p.Y, tol); }

    // Radio, XCenter, YCenter, Visible, Type, XScale, YScale: 28 bytes.
    void Serialize(CArchive& ar) override;
    // The record as Serialize stores it, inline for the runs of points that every shape holds.
    // Throws the damaged-file error for a number the reader would refuse.
    void Store(CArchive& ar) const;
    // The records of count points, as Store writes each, after one test of all their numbers.
    static void StoreAll(CArchive& ar, const CCtrlPt* points, size_t count);
    // Reads the next child element called name of the navigator's current element, if there is
    // one; a missing attribute reads as 0. Successive calls read successive elements.
    virtual void ReadXml(CXmlNavigator& xml, const char* name);
    // Appends a "CtrlPt" child to the navigator's current element, after the last child written.
    virtual void WriteXml(CXmlNavigator& xml) const;

    // In the order of the archive record, so that a record is a copy of these 28 bytes.
    int Radio = 4;
    float XCenter = 0;
    float YCenter = 0;
    int Visible = CPT_SHOWN;
    DWORD Type = CPT_HANDLE;
    float XScale = 0;
    float YScale = 0;

private:
    void DrawAt(Gdiplus::Graphics& g, int x, int y) const;
};
