// The metafile picture: loading and placing at the zoom, recolouring of plain pens, its archive
// record against hand-built metafiles, the label below it, and the picture played onto the turned
// frame by sampled pixels.
#include "shapes/meta_obj.h"
#include "support/canvas_test_support.h"
#include "support/doc_test_support.h"
#include "support/emf_test_support.h"
#include "support/stack_doc.h"
#include "support/style_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using canvas_test::Canvas;
using Gdiplus::PointF;
using namespace emf_test;

namespace {

// A 400 x 300 pixel picture: blue in its upper left quarter.
Bytes BluePicture()
{
    return Emf({SelectRec(kNullPen), BrushRec(1, 0xFF0000), SelectRec(1), RectangleRec(0, 0, 200, 150)}, 8, true, 4000,
               3000);
}

// The record of a metafile picture after its extended record.
Bytes PictureRecord(const CMetaObj& s)
{
    CMetaObj& m = const_cast<CMetaObj&>(s);
    const Bytes all = doc_test::Stored([&](CArchive& ar) { m.Serialize(ar); });
    const Bytes head = doc_test::Stored([&](CArchive& ar) { m.CExtendObj::Serialize(ar); });
    return all.size() >= head.size() ? Bytes(all.begin() + long(head.size()), all.end()) : Bytes();
}

// Reads a metafile picture from its extended record and the picture record, then the int after it.
std::unique_ptr<CMetaObj> Read(const Bytes& pictureRecord, int* marker)
{
    CMetaObj blank;
    Bytes b = doc_test::Stored([&](CArchive& ar) { blank.CExtendObj::Serialize(ar); });
    b.insert(b.end(), pictureRecord.begin(), pictureRecord.end());
    const Bytes tail = Build().i32(4711).b;
    b.insert(b.end(), tail.begin(), tail.end());
    auto s = std::make_unique<CMetaObj>();
    doc_test::Loaded(b, [&](CArchive& ar) {
        s->Serialize(ar);
        ar >> *marker;
    });
    return s;
}

} // namespace

TEST(MetaObj, LoadsAtEightyUnitsWideAtTheZoom)
{
    doc_test::TempDir dir;
    doc_test::WriteBytes(dir.File("p.emf"), BluePicture());
    for (auto [zoom, w, h] : {std::tuple{1.0f, 80.0f, 60.0f}, std::tuple{2.0f, 160.0f, 120.0f}}) {
        StackDoc doc;
        doc.m_PageInfo.Zoom = zoom;
        CMetaObj s;
        s.SetDocument(&doc);
        ASSERT_TRUE(s.LoadFromFile(CString(dir.File("p.emf").c_str())));
        EXPECT_FLOAT_EQ(s.Width, w);
        EXPECT_FLOAT_EQ(s.Height, h);
        EXPECT_FLOAT_EQ(s.CenterX, 600);
        EXPECT_FLOAT_EQ(s.CenterY, 600);
        EXPECT_EQ(s.GetMetafileBits(), BluePicture());
    }
    // A Windows metafile (placeable header), a missing file and a folder read no picture: 80 x 0.
    const Bytes wmf = Build().u32(0x9AC6CDD7).u16(0).u16(0).u16(0).u16(100).u16(100).u16(96).u32(0).u16(0).b;
    doc_test::WriteBytes(dir.File("p.wmf"), wmf);
    for (const std::string& path : {dir.File("p.wmf"), dir.File("none.emf"), dir.Path()}) {
        CMetaObj s;
        EXPECT_FALSE(s.LoadFromFile(CString(path.c_str()))) << path;
        EXPECT_FLOAT_EQ(s.Width, 80);
        EXPECT_FLOAT_EQ(s.Height, 0);
        EXPECT_EQ(s.GetPicture(), nullptr);
        EXPECT_EQ(PictureRecord(s), Build().u32(0xFFFFFFFF).b);
    }
}

TEST(MetaObj, LineColourRewritesOnlyPlainPens)
{
    // Three plain pens, an extended pen, and a pen record too short to hold a colour.
    const Bytes ext = Rec(95, Build().u32(4).u32(0).u32(0).u32(0).u32(0).u32(0).u32(1).u32(0).u32(0x00123456).b);
    const Bytes shortPen = Rec(38, Build().u32(5).u32(0x00ABCDEF).b);
    auto picture = [&](uint32_t a, uint32_t b, uint32_t c) {
        return Emf({PenRec(1, a), PenRec(2, b), ext, PenRec(3, c), shortPen});
    };
    CMetaObj s;
    s.SetMetafileBits(picture(0x11, 0x22, 0x33));
    ASSERT_NE(s.GetPicture(), nullptr);
    LINEINFO line;
    line.Color = 0xFF0000FF;
    line.Width = 7;
    const LINEINFO before = s.LineInfo;
    s.SetLineInfo(&line);
    EXPECT_EQ(s.GetMetafileBits(), picture(0xFF0000, 0xFF0000, 0xFF0000));
    // The shape's own line record stays; the picture played is the recoloured one.
    EXPECT_EQ(s.LineInfo.Color, before.Color);
    EXPECT_EQ(s.LineInfo.Width, before.Width);
    EXPECT_EQ(s.GetPicture()->Bits(), s.GetMetafileBits());
    // The recoloured bits go into the archive and into clones.
    int marker = 0;
    EXPECT_EQ(Read(PictureRecord(s), &marker)->GetMetafileBits(), s.GetMetafileBits());
    std::unique_ptr<CBaseObj> clone(s.Clone(nullptr));
    EXPECT_EQ(dynamic_cast<CMetaObj&>(*clone).GetMetafileBits(), s.GetMetafileBits());
}

TEST(MetaObj, RecordAgainstHandBuiltBlocks)
{
    const Bytes pic = BluePicture();
    const Bytes undecodable = Build().u32(1).u32(88).u32(0xDEADBEEF).u32(7).b;
    struct Case {
        const char* name;
        Bytes record;
        Bytes bits;      // kept after reading
        bool picture;    // plays
        Bytes writtenAs; // written back
    } cases[] = {
        {"no metafile", Build().u32(0xFFFFFFFF).b, {}, false, Build().u32(0xFFFFFFFF).b},
        {"marker then N = 0", Build().u32(0).u32(0).b, {}, false, Build().u32(0xFFFFFFFF).b},
        {"a metafile", Build().u32(0).u32(uint32_t(pic.size())).raw(pic).b, pic, true,
         Build().u32(0).u32(uint32_t(pic.size())).raw(pic).b},
        {"a block that does not read", Build().u32(0).u32(uint32_t(undecodable.size())).raw(undecodable).b, undecodable,
         false, Build().u32(0).u32(uint32_t(undecodable.size())).raw(undecodable).b},
    };
    for (const Case& c : cases) {
        int marker = 0;
        auto s = Read(c.record, &marker);
        EXPECT_EQ(marker, 4711) << c.name;
        EXPECT_EQ(s->GetMetafileBits(), c.bits) << c.name;
        EXPECT_EQ(s->GetPicture() != nullptr, c.picture) << c.name;
        EXPECT_EQ(PictureRecord(*s), c.writtenAs) << c.name;
        std::unique_ptr<CBaseObj> clone(s->Clone(nullptr));
        EXPECT_EQ(PictureRecord(dynamic_cast<CMetaObj&>(*clone)), c.writtenAs) << c.name;
    }
    // A length past the bytes left fails the read without allocating it.
    for (uint32_t n : {uint32_t(pic.size() + 8), 0x7FFFFFF0u, 0xFFFFFFF0u}) {
        Bytes b = Build().u32(0).u32(n).raw(pic).b;
        CMetaObj blank;
        Bytes all = doc_test::Stored([&](CArchive& ar) { blank.CExtendObj::Serialize(ar); });
        all.insert(all.end(), b.begin(), b.end());
        CMetaObj s;
        EXPECT_THROW(doc_test::Loaded(all, [&](CArchive& ar) { s.Serialize(ar); }), CArchiveException) << n;
    }
}

TEST(MetaObj, LabelBelowThePictureFollowsTheTurn)
{
    CMetaObj s;
    s.SetMetafileBits(BluePicture());
    s.SetPosition(PointF(200, 100), 80, 60, 0);
    ASSERT_EQ(s.Labels.GetCount(), 1);
    ASSERT_EQ(s.CptAlter.GetCount(), 1);
    CBaseObj* label = s.Labels.GetHead();
    CCtrlPt* handle = s.CptAlter.GetHead();
    EXPECT_EQ(handle->Type, 0x4000200u);
    EXPECT_EQ(handle->Visible, 3);
    EXPECT_TRUE(label->SelectState & SELECT_LABEL);
    const float cy = label->Height;
    // The path build places the label centre half its height below the picture's bottom edge.
    EXPECT_FLOAT_EQ(handle->YScale, cy * 0.5f);
    EXPECT_FLOAT_EQ(label->CenterX, 200);
    EXPECT_FLOAT_EQ(label->CenterY, 100 + 30 + cy * 0.5f);
    // A quarter turn about the centre carries the label to the left of it.
    s.RotateAt(90, 200, 100);
    EXPECT_NEAR(label->CenterX, 200 - 30 - cy * 0.5f, 1e-3);
    EXPECT_NEAR(label->CenterY, 100, 1e-3);
    EXPECT_NEAR(handle->XCenter, label->CenterX, 1e-3);
    // A handle dragged to a point: the offset is taken in the unturned frame.
    s.MoveAdjustHandle(HIT_SPECIAL_ADJUST, 150, 120);
    EXPECT_NEAR(handle->XScale, 20, 1e-3);
    EXPECT_NEAR(handle->YScale, 50 - 30, 1e-3);
    EXPECT_NEAR(label->CenterX, 150, 1e-3);
    EXPECT_NEAR(label->CenterY, 120, 1e-3);
    EXPECT_EQ(s.PendingAction, PENDING_ADJUST);
}

TEST(MetaObj, PlaysOntoTheTurnedFrame)
{
    // The picture's blue quarter, turned a quarter about the centre (100, 100), lies right of the
    // centre and above it.
    CMetaObj s;
    s.SetMetafileBits(Emf({SelectRec(kNullPen), BrushRec(1, 0xFF0000), SelectRec(1), RectangleRec(0, 0, 50, 50)}));
    s.SetPosition(PointF(100, 100), 80, 80, 0);
    s.RotateAt(90, 100, 100);
    Canvas c;
    s.Draw(&c.mem);
    EXPECT_EQ(c.At(125, 75), RGB(0, 0, 255));
    for (auto [x, y] : {std::pair{75, 75}, std::pair{125, 125}, std::pair{75, 125}, std::pair{170, 40}})
        EXPECT_EQ(c.At(x, y), RGB(255, 255, 255)) << x << "," << y;
    // While dragged by (-60, 40) the picture follows the drag.
    Canvas d;
    s.DrawDragOutline(&d.mem, -60, 40);
    EXPECT_EQ(d.At(65, 115), RGB(0, 0, 255));
    EXPECT_EQ(d.At(125, 75), RGB(255, 255, 255));
}
