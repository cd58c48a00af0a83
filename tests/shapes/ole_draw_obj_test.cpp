// The embedded-object shape and its embedded file: the item's record against hand-built bytes,
// lengths checked against the bytes left, the size taken from the presentation, and a container
// item of another system refused with a message.
#include "platform/afx/exception.h"
#include "platform/gfx/image_codec.h"
#include "platform/win/headless/headless_backend.h"
#include "shapes/embedded_file_item.h"
#include "shapes/ole_draw_obj.h"
#include "support/archive_support.h"
#include "support/doc_test_support.h"
#include "support/png_test_support.h"
#include "support/stack_doc.h"
#include "support/style_test_support.h"

#include <gtest/gtest.h>

#include <memory>

using doc_test::Bytes;
using png_test::Png;

namespace {

// A w x h picture in one colour as PNG.

// A shape at (x, y) holding a file.
COleDrawObj* EmbeddedAt(CKanvoDoc* doc, int x, int y, std::vector<uint8_t> bytes, const char* name)
{
    auto* shape = new COleDrawObj(CPoint(x, y), CPoint(0, 0));
    shape->SetDocument(doc);
    auto* item = new CEmbeddedFileItem(doc, shape);
    shape->SetItem(item);
    item->SetContent(std::move(bytes), name);
    doc->AddObject(shape);
    return shape;
}

} // namespace

TEST(EmbeddedFileItem, TheRecordIsNameFileAndPresentation)
{
    const std::vector<uint8_t> png = Png(4, 2, 0xFF00FF00);
    Bytes withIcon, withPicture;
    withIcon.str("notes.txt").u32(5).raw({'h', 'e', 'l', 'l', 'o'}).u32(0);
    withPicture.str("dot.png").u32(uint32_t(png.size())).raw(png).u32(uint32_t(png.size())).raw(png);
    // A presentation that does not decode: the icon is shown, the bytes are kept.
    Bytes broken;
    broken.str("x.bin").u32(1).u8(7).u32(3).raw({1, 2, 3});
    for (const Bytes* fixture : {&withIcon, &withPicture, &broken}) {
        CEmbeddedFileItem item;
        doc_test::Loaded(fixture->b, [&](CArchive& ar) { item.Serialize(ar); });
        EXPECT_EQ(doc_test::Stored([&](CArchive& ar) { item.Serialize(ar); }), fixture->b);
        CSize extent;
        EXPECT_TRUE(item.GetExtent(&extent));
    }
    CEmbeddedFileItem item;
    doc_test::Loaded(withIcon.b, [&](CArchive& ar) { item.Serialize(ar); });
    EXPECT_EQ(item.DisplayName, CString("notes.txt"));
    EXPECT_EQ(item.FileBytes, (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_FALSE(item.HasPicture());
    // A file made into an item: a picture shows itself, anything else the icon.
    CEmbeddedFileItem made;
    made.SetContent(png, "dot.png");
    EXPECT_TRUE(made.HasPicture());
    CSize extent;
    ASSERT_TRUE(made.GetExtent(&extent));
    EXPECT_EQ(extent, CSize(4 * 2540 / 96 + 1, 2 * 2540 / 96 + 1)); // 105.8 and 52.9 rounded
    made.SetContent({'a', 'b'}, "notes.txt");
    EXPECT_FALSE(made.HasPicture());
}

TEST(EmbeddedFileItem, LengthsPastTheBytesLeftFailBeforeAnythingIsTaken)
{
    const Bytes cases[] = {
        Bytes().str("a").u32(6).raw({1, 2, 3, 4, 5}).u32(0),       // N one past the end
        Bytes().str("a").u32(0xFFFFFFFF).raw({1, 2, 3}),           // N huge
        Bytes().str("a").u32(2).raw({1, 2}).u32(1000).raw({1, 2}), // P past the end
        Bytes().str("a").u32(2).raw({1, 2}),                       // P missing
    };
    for (const Bytes& c : cases) {
        CEmbeddedFileItem item;
        item.SetContent({9}, "kept.txt");
        EXPECT_THROW(doc_test::Loaded(c.b, [&](CArchive& ar) { item.Serialize(ar); }), CArchiveException);
        EXPECT_EQ(item.DisplayName, CString("kept.txt"));
        EXPECT_EQ(item.FileBytes, std::vector<uint8_t>{9});
    }
}

TEST(OleDrawObj, TheShapeSavesOpensAndSavesToTheSameBytesWithItsItemInTheDocument)
{
    StackDoc doc;
    COleDrawObj* shape = EmbeddedAt(&doc, 100, 100, Png(96, 48, 0xFFFF0000), "red.png");
    ASSERT_TRUE(shape->UpdateExtent());
    const std::vector<BYTE> first = doc_test::ObjectRecordOf(shape);
    // The record ends with the extent and the class-tagged item.
    Bytes tail;
    tail.i32(2540).i32(1270).u16(0xFFFF).u16(0).u16(17);
    const std::string cls = "CEmbeddedFileItem";
    tail.raw(std::vector<BYTE>(cls.begin(), cls.end())).str("red.png");
    const auto at = std::search(first.begin(), first.end(), tail.b.begin(), tail.b.end());
    ASSERT_NE(at, first.end());

    StackDoc other;
    std::unique_ptr<CObject> back = doc_test::ReadObjectRecord(first, &other);
    auto* read = dynamic_cast<COleDrawObj*>(back.get());
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->GetItem(), nullptr);
    EXPECT_EQ(read->GetItem()->Shape, read);
    EXPECT_EQ(other.GetItems(), std::vector<CEmbeddedFileItem*>{read->GetItem()});
    EXPECT_EQ(doc_test::ObjectRecordOf(read), first);
    // The shape going takes its item out of the list.
    back.reset();
    EXPECT_TRUE(other.GetItems().empty());
    // A clone has its own item in the copy's document.
    std::unique_ptr<CBaseObj> clone(shape->Clone(&other));
    auto* copy = dynamic_cast<COleDrawObj*>(clone.get());
    ASSERT_TRUE(copy && copy->GetItem());
    EXPECT_NE(copy->GetItem(), shape->GetItem());
    EXPECT_EQ(copy->GetItem()->FileBytes, shape->GetItem()->FileBytes);
    EXPECT_EQ(other.GetItems().size(), 1u);
}

TEST(OleDrawObj, TheExtentSizesTheFrameFirstByPlacementThenByRatio)
{
    StackDoc doc;
    // A 96 x 48 picture at (100, 100) is 2540 x 1270 HIMETRIC: 100 x 50 page units, 50 lower.
    COleDrawObj* shape = EmbeddedAt(&doc, 100, 100, Png(96, 48, 0xFFFF0000), "red.png");
    EXPECT_EQ(shape->GetFrameRect(), CRect(100, 100, 150, 150));
    ASSERT_TRUE(shape->UpdateExtent());
    EXPECT_EQ(shape->GetFrameRect(), CRect(100, 150, 200, 200));
    EXPECT_EQ(shape->Extent, CSize(2540, 1270));
    EXPECT_FALSE(shape->UpdateExtent()) << "the same size again changes nothing";
    // Twice the size doubles the frame about its top-left corner.
    shape->GetItem()->SetContent(Png(192, 96, 0xFFFF0000), "red.png");
    ASSERT_TRUE(shape->UpdateExtent());
    EXPECT_EQ(shape->GetFrameRect(), CRect(100, 150, 300, 250));
    // A stored side that is not positive is never divided by: that side keeps its size.
    shape->Extent = CSize(0, 1270);
    ASSERT_TRUE(shape->UpdateExtent());
    EXPECT_EQ(shape->GetFrameRect(), CRect(100, 150, 300, 350));
    // Without an item there is no size.
    COleDrawObj bare;
    EXPECT_FALSE(bare.UpdateExtent());
    EXPECT_EQ(bare.Extent, CSize(50, 50));
}

TEST(OleDrawObj, AContainerItemOfAnotherSystemFailsWithAMessageAndLeavesNothing)
{
    auto& backend = vistrel::HeadlessBackend::Install();
    backend.Reset();
    StackDoc doc;
    COleDrawObj bare;
    std::vector<BYTE> bytes = doc_test::ObjectRecordOf(&bare);
    // The null item at the record's end replaced by that system's item and some of its OLE data.
    ASSERT_EQ(bytes.back(), 0);
    bytes.resize(bytes.size() - 2);
    const std::string cls = "CKanvoCntrItem";
    Bytes foreign;
    foreign.u16(0xFFFF).u16(0).u16(uint16_t(cls.size())).raw(std::vector<BYTE>(cls.begin(), cls.end()));
    foreign.u32(0x00000501).u32(2).raw({0xD0, 0xCF, 0x11, 0xE0});
    bytes.insert(bytes.end(), foreign.b.begin(), foreign.b.end());
    EXPECT_THROW(doc_test::ReadObjectRecord(bytes, &doc), CArchiveException);
    ASSERT_EQ(backend.MessageBoxLog().size(), 1u);
    EXPECT_EQ(backend.MessageBoxLog()[0].text,
              "The drawing holds an embedded object of another system, which cannot be read here.");
    EXPECT_TRUE(doc.GetItems().empty());
    backend.Reset();
}
