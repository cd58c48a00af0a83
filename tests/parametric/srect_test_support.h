#pragma once
// Helpers of the predefined-shape tests: placing a shape of a kind, reading its path and lists in
// the un-rotated frame, archive and XML round trips, and drawing it onto a small canvas.

#include "common/xml_navigator.h"
#include "parametric/srect.h"
#include "shapes/frame_math.h"
#include "shapes/text_obj.h"
#include "support/point_expect.h"
#include "support/shape_xml_support.h"
#include "support/style_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace srect_test {

using Gdiplus::PointF;

// The frame every kind is tried on.
constexpr float kCX = 400, kCY = 300, kW = 200, kH = 100;

// A shape of the kind placed at (cx, cy), w x h, then turned by angle about its centre.
inline std::unique_ptr<CSRect> Place(int kind, float angle = 0, float cx = kCX, float cy = kCY, float w = kW,
                                     float h = kH)
{
    auto s = std::make_unique<CSRect>();
    s->SetPosition(PointF(cx, cy), w, h, kind);
    if (angle != 0)
        s->RotateBy(angle);
    return s;
}

// A page point turned back into the shape's un-rotated frame, as an offset from the centre.
inline PointF Unturned(const CSRect& s, PointF p)
{
    const PointF u = RotatePointAbout(p, -s.Angle, PointF(s.CenterX, s.CenterY));
    return PointF(u.X - s.CenterX, u.Y - s.CenterY);
}

// A point given as an offset from the centre of the un-rotated frame, on the page.
inline PointF Turned(const CSRect& s, PointF offset)
{
    return RotatePointAbout(PointF(s.CenterX + offset.X, s.CenterY + offset.Y), s.Angle, PointF(s.CenterX, s.CenterY));
}

struct PathCopy {
    std::vector<PointF> points;
    std::vector<uint8_t> types;
};

// The path's points as offsets in the un-rotated frame, with their types.
inline PathCopy UnturnedPath(const CSRect& s)
{
    PathCopy c;
    c.types = s.Path.Path.Types();
    for (const PointF& p : s.Path.Path.Points())
        c.points.push_back(Unturned(s, p));
    return c;
}

inline PathCopy RawPath(const CSRect& s)
{
    return {s.Path.Path.Points(), s.Path.Path.Types()};
}

inline std::vector<CCtrlPt> Points(const CTypedPtrList<CObList, CCtrlPt*>& list)
{
    std::vector<CCtrlPt> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        if (const CCtrlPt* pt = list.GetNext(pos))
            out.push_back(*pt);
    return out;
}

inline void ExpectSamePath(const PathCopy& a, const PathCopy& b, float tol, const std::string& what)
{
    ASSERT_EQ(a.points.size(), b.points.size()) << what;
    EXPECT_EQ(a.types, b.types) << what;
    for (size_t i = 0; i < a.points.size(); ++i) {
        EXPECT_NEAR(a.points[i].X, b.points[i].X, tol) << what << " point " << i;
        EXPECT_NEAR(a.points[i].Y, b.points[i].Y, tol) << what << " point " << i;
    }
}

inline void ExpectSamePoints(const std::vector<CCtrlPt>& a, const std::vector<CCtrlPt>& b, float posTol, float scaleTol,
                             const std::string& what)
{
    ASSERT_EQ(a.size(), b.size()) << what;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].XCenter, b[i].XCenter, posTol) << what << " " << i;
        EXPECT_NEAR(a[i].YCenter, b[i].YCenter, posTol) << what << " " << i;
        EXPECT_NEAR(a[i].XScale, b[i].XScale, scaleTol) << what << " " << i;
        EXPECT_NEAR(a[i].YScale, b[i].YScale, scaleTol) << what << " " << i;
        EXPECT_EQ(a[i].Type, b[i].Type) << what << " " << i;
        EXPECT_EQ(a[i].Visible, b[i].Visible) << what << " " << i;
    }
}

// The archive record of a shape and a shape read back from it.
inline std::vector<BYTE> StoreObject(const CObject& object)
{
    return doc_test::Stored([&](CArchive& ar) { ar.WriteObject(&object); });
}

inline std::unique_ptr<CSRect> LoadShape(const std::vector<BYTE>& bytes)
{
    std::unique_ptr<CObject> object;
    doc_test::Loaded(bytes, [&](CArchive& ar) { object.reset(ar.ReadObject(nullptr)); });
    auto* shape = dynamic_cast<CSRect*>(object.get());
    if (!shape)
        return nullptr;
    object.release();
    return std::unique_ptr<CSRect>(shape);
}

// Drawing with a solid fill and a black line onto a white canvas that shows the page from
// (origin.X, origin.Y).
constexpr Gdiplus::ARGB kFill = 0xFF3060C0;

class ShapeCanvas {
public:
    ShapeCanvas(int w = 400, int h = 400, PointF origin = PointF(200, 100)) : canvas_(w, h), origin_(origin) {}
    void Draw(CSRect& s)
    {
        s.FillInfo.Mode = 2;
        s.FillInfo.BackColor = kFill;
        s.FillInfo.ForeColor = kFill;
        s.LineInfo.Color = 0xFF000000;
        s.LineInfo.Width = 1;
        canvas_->ResetTransform();
        canvas_->TranslateTransform(-origin_.X, -origin_.Y);
        s.Render(&canvas_.g());
    }
    // The pixel under a page point.
    Gdiplus::ARGB At(PointF page) { return canvas_.At(int(page.X - origin_.X), int(page.Y - origin_.Y)); }
    bool IsWhite(PointF page) { return At(page) == 0xFFFFFFFF; }
    // Whether any pixel within one of the point is painted: thin strokes on turned figures.
    bool PaintedNear(PointF page)
    {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (!IsWhite(PointF(page.X + float(dx), page.Y + float(dy))))
                    return true;
        return false;
    }
    bool IsFill(PointF page) { return style_test::Near(At(page), kFill, 8); }

private:
    style_test::Canvas canvas_;
    PointF origin_;
};

} // namespace srect_test
