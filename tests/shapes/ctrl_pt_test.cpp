/*
 * Pins down the control point class CCtrlPt: hit tests, positions kept as fractions of a frame,
 * the archive record and the drawing of each kind. The archive tests go both ways, comparing
 * hand-built bytes with what Serialize reads and writes, and the single-point Store with StoreAll.
 * The drawing tests put a point on a white canvas and sample chosen pixels, through a GDI+
 * Graphics or through a device context. A point's visibility and lock bit affect both hit tests
 * and drawing.
 */
#include "platform/afx/file_float_numbers.h"
#include "shapes/ctrl_pt.h"
#include "support/style_test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace Gdiplus;
using doc_test::Loaded;
using doc_test::Stored;
using style_test::Canvas;
using style_test::DcCanvas;
using style_test::PutFloat;
using style_test::PutInt;

namespace {

constexpr ARGB kGreen = 0xFF00FF00, kBlack = 0xFF000000, kYellow = 0xFFFFFF00, kBlue = 0xFF0000FF, kRed = 0xFFFF0000,
               kSilver = 0xFFC0C0C0;

// Counts the pixels of the canvas that are not white.
int Painted(Canvas& canvas, int w, int h)
{
    int n = 0;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            n += !canvas.IsWhite(x, y);
    return n;
}

} // namespace

TEST(CCtrlPt, ConstructorsAndDefaults)
{
    CCtrlPt plain;
    EXPECT_EQ(plain.Visible, 1);
    EXPECT_EQ(plain.Radio, 4);
    EXPECT_EQ(plain.Type, 0x20u);
    EXPECT_EQ(plain.GetPos(), PointF(0, 0));

    CCtrlPt connect(3.5f, 4.5f, 2, 1, 4);
    EXPECT_TRUE(connect.IsKind(CPT_CONNECT));
    EXPECT_EQ(connect.GetPos(), PointF(3.5f, 4.5f));
    // The type holds two parts at once: 0x100 in the low bits is the kind and 0x01 in the top byte
    // the vertical segment, so each is asked for separately.
    CCtrlPt route(PointF(1, 2), 0x1000100, 2, 4);
    EXPECT_TRUE(route.IsKind(CPT_MARKER));
    EXPECT_TRUE(route.IsSegKind(CPT_SEG_VERTICAL));
    EXPECT_FALSE(route.IsSegKind(CPT_SEG_HORIZONTAL));
    route.Offset(0.5f, -1);
    EXPECT_EQ(route.GetPos(), PointF(1.5f, 1));
}

TEST(CCtrlPt, HitTestIsAClosedSquare)
{
    CCtrlPt pt(10, 20, CPT_HANDLE, 1, 4);
    EXPECT_TRUE(pt.HitTest(16, 20, 6));
    // Both distances are exactly 6, a corner of the square; a round test would refuse it, since
    // the distance is about 8.5.
    EXPECT_TRUE(pt.HitTest(4, 26, 6));
    EXPECT_FALSE(pt.HitTest(17, 20, 6));
    EXPECT_FALSE(pt.HitTest(10, 13, 6));
    EXPECT_TRUE(pt.HitTestF(17.9f, 27.9f, 8));
    EXPECT_FALSE(pt.HitTestF(18.1f, 20, 8));

    // Visibility 2 still takes hits although such a handle draws nothing; with 3 it neither draws
    // nor takes hits.
    pt.SetVisible(2);
    EXPECT_TRUE(pt.HitTest(10, 20, 6));
    pt.SetVisible(3);
    EXPECT_FALSE(pt.HitTest(10, 20, 6));

    pt.SetVisible(1);
    pt.Lock();
    // The lock is one added bit, 0x100000, so the kind 0x20 survives and Unlock can restore the
    // point.
    EXPECT_EQ(pt.Type, 0x100020u);
    EXPECT_FALSE(pt.HitTest(10, 20, 6));
    pt.Unlock();
    EXPECT_TRUE(pt.HitTest(10, 20, 6));
}

TEST(CCtrlPt, ScalesPerAxis)
{
    CCtrlPt pt(30, 10, CPT_HANDLE, 1, 4);
    // 7 is a mark that no calculation below yields, so it shows whether an axis was left alone.
    pt.XScale = 7;
    pt.YScale = 7;
    pt.UpdateScales(0.5f, 0.51f, 20, 0);
    EXPECT_EQ(pt.XScale, 7); // a width of 0.5 keeps the old scale
    EXPECT_NEAR(pt.YScale, 10 / 0.51f, 1e-4);
    // The scale is the distance from the given point (20, 0) over the size: (30 - 20) / 40 is 0.25
    // and (10 - 0) / 20 is 0.5.
    pt.UpdateScales(40, 20, 20, 0);
    EXPECT_FLOAT_EQ(pt.XScale, 0.25f);
    EXPECT_FLOAT_EQ(pt.YScale, 0.5f);

    // The inverse with another frame: 100 + 0.25 * 80 is 120 and 50 + 0.5 * 40 is 70.
    pt.PlaceFromScales(80, 40, 100, 50);
    EXPECT_EQ(pt.GetPos(), PointF(120, 70));
}

TEST(CCtrlPt, ArchiveRecordIsTwentyEightBytesInFieldOrder)
{
    // Radio, XCenter, YCenter, Visible, Type, XScale, YScale.
    std::vector<BYTE> bytes;
    PutInt(bytes, 4);
    PutFloat(bytes, 12.5f);
    PutFloat(bytes, -3);
    PutInt(bytes, 2);
    PutInt(bytes, 0x4000200);
    PutFloat(bytes, 0.25f);
    PutFloat(bytes, -0.5f);
    ASSERT_EQ(bytes.size(), 28u);

    CCtrlPt pt;
    Loaded(bytes, [&](CArchive& ar) { pt.Serialize(ar); });
    EXPECT_EQ(pt.Radio, 4);
    EXPECT_EQ(pt.GetPos(), PointF(12.5f, -3));
    EXPECT_EQ(pt.Visible, 2);
    EXPECT_EQ(pt.Type, 0x4000200u);
    EXPECT_EQ(pt.XScale, 0.25f);
    EXPECT_EQ(pt.YScale, -0.5f);
    EXPECT_EQ(Stored([&](CArchive& ar) { pt.Serialize(ar); }), bytes);
    // A run of points is their records one after another, each field in its place.
    const CCtrlPt run[] = {pt, CCtrlPt(-7.25f, 9, CPT_ADJUST, 3, -2), CCtrlPt()};
    // The three points hold different values, so a field or record written in the wrong place
    // shows.
    std::vector<BYTE> records;
    for (const CCtrlPt& p : run) {
        const std::vector<BYTE> one = Stored([&](CArchive& ar) { p.Store(ar); });
        records.insert(records.end(), one.begin(), one.end());
    }
    EXPECT_EQ(records.size(), 3 * bytes.size());
    EXPECT_EQ(std::vector<BYTE>(records.begin(), records.begin() + 28), bytes);
    EXPECT_EQ(Stored([&](CArchive& ar) { CCtrlPt::StoreAll(ar, run, 3); }), records);
    CCtrlPt second;
    // Bytes 28 to 55 are the middle record and must read back alone.
    Loaded(std::vector<BYTE>(records.begin() + 28, records.begin() + 56), [&](CArchive& ar) { second.Serialize(ar); });
    EXPECT_EQ(second.Radio, -2);
    EXPECT_EQ(second.GetPos(), PointF(-7.25f, 9));
    EXPECT_EQ(second.Visible, 3);
    EXPECT_EQ(second.Type, DWORD(CPT_ADJUST));

    // A short record fails as an archive error.
    bytes.resize(20);
    CCtrlPt other;
    EXPECT_THROW(Loaded(bytes, [&](CArchive& ar) { other.Serialize(ar); }), CArchiveException);
}

TEST(CCtrlPt, ClassTaggedInObjectArchives)
{
    CCtrlPt pt(1, 2, CPT_ADJUST, 1, 4);
    const std::vector<BYTE> bytes = Stored([&](CArchive& ar) { ar.WriteObject(&pt); });
    CObject* read = nullptr;
    Loaded(bytes, [&](CArchive& ar) { read = ar.ReadObject(RUNTIME_CLASS(CCtrlPt)); });
    // ReadObject creates the object and leaves it to the caller; taking ownership before the
    // assertion frees it even when the test stops there.
    std::unique_ptr<CObject> owned(read);
    auto* back = DYNAMIC_DOWNCAST(CCtrlPt, read);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Type, CPT_ADJUST);
    EXPECT_EQ(back->GetPos(), PointF(1, 2));
}

TEST(CCtrlPt, StoringRefusesExactlyTheNumbersTheReaderRefuses)
{
    // The writer tests the floats' bits; the reader the values as doubles. Both must agree at the
    // bound, past it, and on infinities and NaN, for one point and for one among several.
    const float bound = float(kMaxFileMagnitude);
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // nextafter gives the very next float beyond the bound, so a limit that is off by one step is
    // caught.
    const float floats[] = {0.0f,
                            -0.0f,
                            1e-45f,
                            bound,
                            -bound,
                            std::nextafter(bound, inf),
                            -std::nextafter(bound, inf),
                            std::numeric_limits<float>::max(),
                            inf,
                            -inf,
                            nan,
                            -nan};
    const int radii[] = {0, 4, -4, 1 << 28, -(1 << 28), (1 << 28) + 1, -(1 << 28) - 1, INT_MAX, INT_MIN};
    auto readerTakes = [](const CCtrlPt& p) {
        try {
            // Radio and the centre are held to the bound, the scales only to being finite. Radio
            // goes through double, which holds every int exactly; as a float, (1 << 28) + 1 would
            // round back to 1 << 28.
            RequireBoundedNumbers({double(p.Radio), p.XCenter, p.YCenter});
            RequireFiniteNumbers({p.XScale, p.YScale});
        } catch (const CArchiveException&) {
            return false;
        }
        return true;
    };
    auto check = [&](const CCtrlPt& p, const char* field, double value) {
        SCOPED_TRACE(std::string(field) + " = " + std::to_string(value));
        const bool takes = readerTakes(p);
        bool stored = true;
        try {
            Stored([&](CArchive& ar) { p.Store(ar); });
        } catch (const CArchiveException&) {
            stored = false;
        }
        EXPECT_EQ(stored, takes);
        // The point under test stands between two good ones, so a check that looks only at the
        // ends of the run is caught.
        const CCtrlPt run[] = {CCtrlPt(), p, CCtrlPt()};
        stored = true;
        try {
            Stored([&](CArchive& ar) { CCtrlPt::StoreAll(ar, run, 3); });
        } catch (const CArchiveException&) {
            stored = false;
        }
        EXPECT_EQ(stored, takes);
    };
    for (float v : floats) {
        // Only one field differs from the defaults at a time, so a refusal can be traced to that
        // field.
        for (float CCtrlPt::*field : {&CCtrlPt::XCenter, &CCtrlPt::YCenter, &CCtrlPt::XScale, &CCtrlPt::YScale}) {
            CCtrlPt p;
            p.*field = v;
            const char* name = field == &CCtrlPt::XCenter   ? "XCenter"
                               : field == &CCtrlPt::YCenter ? "YCenter"
                               : field == &CCtrlPt::XScale  ? "XScale"
                                                            : "YScale";
            check(p, name, v);
        }
    }
    for (int r : radii) {
        CCtrlPt p;
        p.Radio = r;
        check(p, "Radio", r);
    }
}

TEST(CCtrlPt, PlainHandleIsDrawnAtTheTruncatedPosition)
{
    Canvas canvas(40, 40);
    CCtrlPt pt(10.9f, 20.9f, CPT_HANDLE, 1, 4);
    pt.Draw(&canvas.g());
    // The square (7, 17, 6, 6): black outline, green inside.
    EXPECT_EQ(canvas.At(7, 17), kBlack);
    // An outline of width 6 from 7 reaches 13, both edges included; 6 and 14 are the first white
    // columns.
    EXPECT_EQ(canvas.At(13, 23), kBlack);
    EXPECT_EQ(canvas.At(10, 20), kGreen);
    EXPECT_TRUE(canvas.IsWhite(14, 20));
    EXPECT_TRUE(canvas.IsWhite(6, 20));
}

TEST(CCtrlPt, KindsHaveTheirLooks)
{
    const struct {
        DWORD type;
        Point at;
        ARGB colour;
    } cases[] = {
        {CPT_ADJUST, {20, 20}, kYellow},
        {0x4000200, {20, 20}, kYellow}, // a segment family in the top byte keeps the kind
        {CPT_CONNECT, {20, 20}, kBlue},
        {CPT_CONNECT, {21, 21}, kBlue},
        {CPT_GLUED_START, {18, 18}, kRed},
        {CPT_GLUED_END, {22, 18}, kRed},
        {CPT_JOINT, {20, 20}, kGreen},
        {CPT_MARKER, {18, 21}, kGreen},
        {CPT_FREE_START, {20, 20}, kBlack}, // the small upright cross
        {CPT_ARC_DOT, {19, 19}, kBlack},    // the diagonal cross
        {CPT_ROTATE, {20, 20}, kGreen},
        {CPT_PIVOT, {18, 20}, kGreen},
        {0x100020, {18, 21}, kSilver}, // locked: the padlock body
    };
    for (const auto& c : cases) {
        Canvas canvas(40, 40);
        CCtrlPt pt(20, 20, c.type, 1, 4);
        pt.Draw(&canvas.g());
        EXPECT_EQ(canvas.At(c.at.X, c.at.Y), c.colour) << std::hex << c.type;
        EXPECT_TRUE(canvas.IsWhite(30, 30));
    }
}

TEST(CCtrlPt, PointsThatDrawNothing)
{
    // CPT_HIDDEN wins over the lock bit, and the unknown kinds 0x400 and 0 have no look of their
    // own.
    const struct {
        DWORD type;
        int visible;
    } cases[] = {
        {CPT_HANDLE, 2}, {CPT_HANDLE, 3}, {CPT_HIDDEN, 1}, {CPT_HIDDEN | CPT_LOCKED, 1}, {0x400, 1}, {0, 1},
    };
    for (const auto& c : cases) {
        Canvas canvas(40, 40);
        CCtrlPt pt(20, 20, c.type, c.visible, 4);
        pt.Draw(&canvas.g());
        EXPECT_EQ(Painted(canvas, 40, 40), 0) << std::hex << c.type << " visible " << c.visible;
    }
    // An unknown kind with the lock bit is a padlock.
    Canvas canvas(40, 40);
    CCtrlPt pt(20, 20, 0x400 | CPT_LOCKED, 1, 4);
    pt.Draw(&canvas.g());
    EXPECT_GT(Painted(canvas, 40, 40), 0);
}

TEST(CCtrlPt, DrawOffsetLeavesThePositionAlone)
{
    Canvas canvas(60, 60);
    CCtrlPt pt(10, 10, CPT_HANDLE, 1, 4);
    // 10 + 30.5 is 40.5 and is cut to 40; the offset applies to this drawing only.
    pt.DrawOffset(&canvas.g(), 30.5f, 30.5f);
    EXPECT_EQ(canvas.At(40, 40), kGreen);
    EXPECT_TRUE(canvas.IsWhite(10, 10));
    EXPECT_EQ(pt.GetPos(), PointF(10, 10));

    // Far-away positions saturate instead of overflowing and draw nothing here.
    CCtrlPt far(3e10f, -3e10f, CPT_HANDLE, 1, 4);
    // 3e10 does not fit an int, and a plain cast of it is undefined in C++, so the conversion has
    // to clamp first.
    far.Draw(&canvas.g());
}

TEST(CCtrlPt, DrawsOnADeviceContextWithoutAntiAliasing)
{
    DcCanvas canvas(60, 60);
    CCtrlPt pt(10.9f, 20.9f, CPT_ADJUST, 1, 4);
    pt.Draw(canvas.dc());
    // The diamond through (10, 16), (14, 20), (10, 24), (6, 20): hard black edge, yellow inside.
    EXPECT_EQ(canvas.At(10, 20), kYellow);
    EXPECT_EQ(canvas.At(10, 16), kBlack);
    EXPECT_EQ(canvas.At(14, 20), kBlack);
    EXPECT_TRUE(canvas.IsWhite(15, 20));
    // Smoothed edges would leave mixed colours along this row; only the three pure ones may
    // appear.
    for (int x = 5; x <= 15; ++x) {
        const ARGB c = canvas.At(x, 20);
        EXPECT_TRUE(c == kYellow || c == kBlack || c == 0xFFFFFFFF) << x << " " << std::hex << c;
    }

    CCtrlPt handle(10, 10, CPT_HANDLE, 1, 4);
    handle.DrawOffset(canvas.dc(), 30.5f, 30.5f);
    EXPECT_EQ(canvas.At(40, 40), kGreen);
    EXPECT_EQ(canvas.At(37, 37), kBlack);
    EXPECT_TRUE(canvas.IsWhite(10, 10));
    EXPECT_EQ(handle.GetPos(), PointF(10, 10));

    // Hidden points and contexts without a surface draw nothing and do not fail.
    CCtrlPt hidden(45, 10, CPT_HANDLE, 2, 4);
    hidden.Draw(canvas.dc());
    EXPECT_TRUE(canvas.IsWhite(45, 10));
    // A CDC that was never attached or created has no device context behind it.
    CDC info;
    handle.Draw(&info);
    // The cast selects the CDC overload, since a bare nullptr would fit the Graphics one as well.
    handle.Draw(static_cast<CDC*>(nullptr));
}
