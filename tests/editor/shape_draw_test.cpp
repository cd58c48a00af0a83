// Shapes drawn onto a memory device context: body, outline and shadow, sampled pixel by pixel.

#include "document/kanvo_doc.h"
#include "editor/kanvo_view.h"
#include "platform/win/dc.h"
#include "platform/win/gdi_objects.h"
#include "shapes/extend_obj.h"
#include "support/stack_doc.h"

#include <gtest/gtest.h>

#include <cmath>

using Gdiplus::PointF;

namespace {

// An extended shape whose outline is its frame: the four corner handles, turned with the frame.
struct BoxShape : CExtendObj {
    void BuildPath() override
    {
        Path.Path.Reset();
        const PointF corners[] = {HandlePos(0), HandlePos(2), HandlePos(4), HandlePos(6)};
        Path.Path.AddPolygon(corners, 4);
        Path.Flags = PATH_FILLED;
    }
};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);

// A 100 x 60 box centred at (100, 80) with a red fill and a 4-wide blue outline, on a 240 x 200 page.
struct Canvas {
    StackDoc doc;
    CKanvoView view;
    BoxShape* shape = new BoxShape;
    CDC screen;
    CDC mem;
    CBitmap bitmap;
    CBitmap* old = nullptr;

    Canvas()
    {
        doc.AddView(&view);
        doc.AddObject(shape);
        shape->SetPosition(PointF(100, 80), 100, 60, 0);
        shape->FillInfo.Mode = 2;
        shape->FillInfo.BackColor = 0xFFFF0000;
        shape->LineInfo.Color = 0xFF0000FF;
        shape->LineInfo.Width = 4;
        mem.CreateCompatibleDC(&screen);
        bitmap.CreateCompatibleBitmap(&screen, 240, 200);
        old = mem.SelectObject(&bitmap);
    }
    ~Canvas() { mem.SelectObject(old); }

    // A grey solid shadow moved by (20, 20).
    void GiveShadow(int fillMode)
    {
        shape->ShadowInfo.ShadowMode = 1;
        shape->ShadowInfo.FillMode = fillMode;
        shape->ShadowInfo.BackColor = 0xFF808080;
        shape->ShadowInfo.OffsetX = 20;
        shape->ShadowInfo.OffsetY = 20;
        shape->UpdateShadowAnchor();
    }

    void Paint()
    {
        mem.FillSolidRect(0, 0, 240, 200, kWhite);
        shape->DrawShadow(&mem);
        shape->DrawBody(&mem);
    }
    COLORREF At(int x, int y) const { return mem.GetPixel(x, y); }
};

} // namespace

TEST(ShapeDrawing, BodyFillsAndStrokesItsOutline)
{
    Canvas c;
    c.Paint();
    EXPECT_EQ(c.At(100, 80), kRed);  // inside
    EXPECT_EQ(c.At(50, 80), kBlue);  // on the left edge
    EXPECT_EQ(c.At(100, 50), kBlue); // on the top edge
    EXPECT_EQ(c.At(30, 80), kWhite); // outside
    EXPECT_EQ(c.At(100, 120), kWhite);

    // Unfilled: only the outline; without a line: only the fill.
    c.shape->FillInfo.Mode = 0;
    c.Paint();
    EXPECT_EQ(c.At(100, 80), kWhite);
    EXPECT_EQ(c.At(150, 80), kBlue);
    c.shape->FillInfo.Mode = 2;
    c.shape->LineInfo.Style = 0;
    c.Paint();
    EXPECT_EQ(c.At(100, 80), kRed);
    EXPECT_EQ(c.At(49, 80), kWhite); // the half of the pen outside the frame stays unpainted
}

TEST(ShapeDrawing, RotatedBodyTurnsAboutItsCentre)
{
    Canvas c;
    c.shape->Angle = 90;
    c.shape->SetFrame(50.0f, 50.0f, 100.0f, 60.0f);
    c.shape->UpdateCtrlPts();
    c.shape->BuildPath();
    c.Paint();
    // Upright the box spans x 50..150; turned by 90 degrees it spans y 30..130 and x 70..130.
    EXPECT_EQ(c.At(100, 40), kRed);
    EXPECT_EQ(c.At(100, 120), kRed);
    EXPECT_EQ(c.At(60, 80), kWhite);
    EXPECT_EQ(c.At(140, 80), kWhite);
}

TEST(ShapeDrawing, ShadowFollowsFillAndLineRecords)
{
    // The shadow spans x 70..170 and y 70..130. Sample points: inside the shadow and clear of the
    // body, and just below the shadow's bottom edge, where only its 4-wide outline reaches.
    const int ix = 160, iy = 120, ex = 120, ey = 131;

    struct Case {
        const char* what;
        int shadowFill;
        int bodyFill;
        int lineStyle;
        COLORREF inside, edge;
    } cases[] = {
        {"filled shadow with outline", 2, 2, 1, kGrey, kGrey},
        {"no shadow fill: no shadow at all", 0, 2, 1, kWhite, kWhite},
        {"unfilled body: outline only", 2, 0, 1, kWhite, kGrey},
        {"no line: fill only, no outline", 2, 2, 0, kGrey, kWhite},
        {"unfilled and no line: nothing", 2, 0, 0, kWhite, kWhite},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Canvas c;
        c.GiveShadow(k.shadowFill);
        c.shape->FillInfo.Mode = k.bodyFill;
        c.shape->LineInfo.Style = k.lineStyle;
        c.Paint();
        EXPECT_EQ(c.At(ix, iy), k.inside);
        EXPECT_EQ(c.At(ex, ey), k.edge);
    }

    // A shadow mode of 0 draws nothing whatever the fill.
    Canvas c;
    c.GiveShadow(2);
    c.shape->ShadowInfo.ShadowMode = 0;
    c.Paint();
    EXPECT_EQ(c.At(ix, iy), kWhite);
}
