#pragma once
// CCtrlPt: the one point object of the shape tree. Frame handles, connection points, adjustment
// handles, line ends and joints are all control points: each knows its kind, whether it is shown
// and hittable, its page position and its position relative to its owner's frame; it draws itself,
// hit-tests itself and persists itself in archives and XML.

#include "platform/afx/archive.h"
#include "platform/afx/object.h"
#include "platform/base/win_types.h"
#include "platform/gfx/gdiplus.h"
#include "platform/win/dc.h"

class CXmlNavigator;

// Kinds of a control point (the low 16 bits of CCtrlPt::Type).
enum : DWORD {
    CPT_PIVOT = 0x1,
    CPT_CONNECT = 0x2,
    CPT_HIDDEN = 0x4,
    CPT_FREE_START = 0x8,
    CPT_FREE_END = 0x10,
    CPT_HANDLE = 0x20,
    CPT_ROTATE = 0x40,
    CPT_JOINT = 0x80,
    CPT_MARKER = 0x100,
    CPT_ADJUST = 0x200,
    CPT_GLUED_START = 0x800,
    CPT_GLUED_END = 0x1000,
    CPT_ARC_DOT = 0x2000,
};
// A locked point is never hit and is drawn as a padlock.
constexpr DWORD CPT_LOCKED = 0x100000;
// Segment families in the top byte.
constexpr DWORD CPT_SEG_HORIZONTAL = 0x1000000;
constexpr DWORD CPT_SEG_VERTICAL = 0x2000000;
constexpr DWORD CPT_SEG_SPECIAL = 0x4000000;

// Visible values: drawn and hit; hit but not drawn; neither.
enum : int { CPT_SHOWN = 1, CPT_HIT_ONLY = 2, CPT_OFF = 3 };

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
    // Reads the next child element called name of the navigator's current element, if there is
    // one; a missing attribute reads as 0. Successive calls read successive elements.
    virtual void ReadXml(CXmlNavigator& xml, const char* name);
    // Appends a "CtrlPt" child to the navigator's current element, after the last child written.
    virtual void WriteXml(CXmlNavigator& xml) const;

    int Visible = CPT_SHOWN;
    int Radio = 4;
    DWORD Type = CPT_HANDLE;
    float XCenter = 0;
    float YCenter = 0;
    float XScale = 0;
    float YScale = 0;

private:
    void DrawAt(Gdiplus::Graphics& g, int x, int y) const;
};
