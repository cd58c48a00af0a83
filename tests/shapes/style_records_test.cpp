/*
 * Fixes the archive bytes and the XML text of the style records, and the rules for reading them
 * back and copying them. A record is written through RecordOf or Xml, compared with bytes or text
 * put together by hand, and read into a record through ReadRecord or Reader. The two formats
 * differ in content: LineExtra, ShadowScale and Strikeout are archived but are not in the XML.
 * Line, fill, shadow and text records hold alpha twice, in the top byte of a colour and in Alpha;
 * the XML colour drops the top byte, and CopyFrom overwrites it with Alpha.
 */
#include "shapes/style_records.h"

#include "platform/afx/oblist.h"
#include "support/archive_support.h"
#include "support/doc_test_support.h"

#include <clocale>
#include <gtest/gtest.h>

namespace {

using doc_test::Bytes;

// Writes the record's element under a root and returns the root's text.
template <class T> std::string Xml(const T& record)
{
    CXmlNavigator xml;
    // The root has to exist before the record writes, since its element goes under it.
    xml.Append("r");
    record.WriteXml(xml);
    return xml.GetText().str();
}

// A navigator standing on the root of text, ready for a record's ReadXml.
struct Reader {
    explicit Reader(const char* text)
    {
        EXPECT_TRUE(xml.Parse(text));
        // Parsing alone does not select an element; this step moves onto the root, from where
        // ReadXml looks for the record's element.
        EXPECT_TRUE(xml.FindNext());
    }
    CXmlNavigator xml;
};

TEST(StyleRecords, ArchiveRecords)
{
    // The fields get different values so that two swapped fields change the bytes.
    LINEINFO line;
    line.Color = 0x80112233;
    line.Width = 2.5f;
    line.Style = 3;
    line.Cap = 2;
    line.Alpha = 128;
    line.StartStyle = 1;
    line.StartSize = 4;
    line.EndStyle = 5;
    line.EndSize = 6;
    line.LineExtra = 7;
    // Alpha takes a single byte between 32-bit fields, and the width is stored as float bits:
    // 0x40200000 is 2.5.
    const auto lineBytes =
        Bytes().argb(0x80112233).u32(0x40200000).i32(3).i32(2).u8(128).i32(1).i32(4).i32(5).i32(6).i32(7).b;
    EXPECT_EQ(doc_test::RecordOf(line), lineBytes);
    LINEINFO line2;
    EXPECT_EQ(doc_test::ReadRecord(line2, lineBytes), 0u);
    EXPECT_EQ(line2.Color, 0x80112233u);
    EXPECT_EQ(line2.Width, 2.5f);
    EXPECT_EQ(line2.LineExtra, 7);

    REGIONINFO fill;
    fill.Alpha = 100;
    fill.Mode = 1;
    fill.TexturePos = -2;
    fill.ForeColor = 0x64FF0000;
    fill.BackColor = 0x640000FF;
    // The record is later loaded over itself while it still holds this picture, which shows that
    // loading drops an existing texture.
    fill.Texture = std::make_unique<vistrel::PixelBuffer>(2, 2, 0xFF00FF00u);
    const auto fillBytes = Bytes().u8(100).i32(1).i32(-2).argb(0x64FF0000).argb(0x640000FF).b;
    EXPECT_EQ(doc_test::RecordOf(fill), fillBytes);
    // The texture is not archived: a loaded record has none.
    EXPECT_EQ(doc_test::ReadRecord(fill, fillBytes), 0u);
    EXPECT_EQ(fill.Texture, nullptr);
    EXPECT_EQ(fill.ForeColor, 0x64FF0000u);

    SHADOWINFO shadow;
    shadow.Alpha = 7;
    shadow.FillMode = 2;
    shadow.OffsetX = -3;
    shadow.OffsetY = 4;
    shadow.Angle = 30;
    shadow.ShadowScale = 0.5f;
    shadow.ShadowMode = 1;
    shadow.TexturePos = 9;
    // The two colours come last here, after TexturePos, unlike in the line and text records, where
    // colours come first. 0x3F000000 is the float 0.5.
    const auto shadowBytes =
        Bytes().u8(7).i32(2).i32(-3).i32(4).i32(30).u32(0x3F000000).i32(1).i32(9).argb(0xFFFFFFFF).argb(0xFF000000).b;
    EXPECT_EQ(doc_test::RecordOf(shadow), shadowBytes);
    SHADOWINFO shadow2;
    EXPECT_EQ(doc_test::ReadRecord(shadow2, shadowBytes), 0u);
    EXPECT_EQ(shadow2.ShadowScale, 0.5f);
    EXPECT_EQ(shadow2.OffsetX, -3);

    TEXTINFO text;
    text.bBold = TRUE;
    text.Strikeout = "1";
    // Flags such as bBold take 32 bits, while Strikeout is archived as a string and Alpha as one
    // byte at the end.
    const auto textBytes = Bytes()
                               .argb(0xFF000000)
                               .argb(0xFFFFFF00)
                               .i32(2)
                               .i32(5)
                               .str("Arial")
                               .i32(12)
                               .i32(1)
                               .i32(0)
                               .i32(0)
                               .str("1")
                               .u8(255)
                               .b;
    EXPECT_EQ(doc_test::RecordOf(text), textBytes);
    TEXTINFO text2;
    // The default font is Arial too, so without another name here a load that skipped the font
    // would go unnoticed.
    text2.FontName = "Other";
    EXPECT_EQ(doc_test::ReadRecord(text2, textBytes), 0u);
    EXPECT_EQ(text2.FontName, "Arial");
    EXPECT_EQ(text2.Strikeout, "1");
    EXPECT_TRUE(text2.bBold);

    PROPERTIESINFO props;
    props.ID = 5;
    props.EditTexts().Name = "n";
    props.EditTexts().Career = "c";
    // The ID is followed by eight strings, Name first and Career last; empty ones are written too,
    // so the positions stay fixed.
    const auto propBytes = Bytes().i32(5).str("n").str("").str("").str("").str("").str("").str("").str("c").b;
    EXPECT_EQ(doc_test::RecordOf(props), propBytes);
    PROPERTIESINFO props2;
    EXPECT_EQ(doc_test::ReadRecord(props2, propBytes), 0u);
    EXPECT_EQ(props2.ID, 5);
    EXPECT_EQ(props2.GetTexts().Career, "c");
    // Copies hold texts of their own.
    PROPERTIESINFO copy = props2;
    props2.EditTexts().Career = "changed";
    EXPECT_EQ(copy.GetTexts().Career, "c");
    EXPECT_EQ(copy.GetTexts().Name, "n");
    // Assigning a default record empties the copy only; props2 must keep its own Name.
    copy = PROPERTIESINFO();
    EXPECT_EQ(copy.GetTexts().Name, "");
    EXPECT_EQ(props2.GetTexts().Name, "n");
    EXPECT_EQ(doc_test::RecordOf(copy),
              Bytes().i32(-1).str("").str("").str("").str("").str("").str("").str("").str("").b);
}

// Attribute records live in a list and are archived class-tagged.
TEST(StyleRecords, AttributeListIsClassTagged)
{
    CTypedPtrList<CObList, CAttributes*> list;
    CAttributes a;
    a.Name = "k";
    a.Number = 3;
    a.Text5 = "z";
    list.AddTail(&a);
    list.AddTail(&a);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CAttributes b;
        // The second entry is swapped for a different object because an archive writes an object
        // it has already stored as a back reference, not as a second record. The list does not own
        // b, which ends with this block, so the tail must not be used afterwards.
        list.RemoveTail();
        list.AddTail(&b);
        list.Serialize(ar);
        // Closing flushes the archive's buffer, so the file holds all the bytes before they are
        // compared.
        ar.Close();
    }
    Bytes expected;
    // A 16-bit count of 2, then the new-class tag 0xFFFF, schema 0 and the name length 11, all low
    // byte first. The class name and the fields of the first object follow.
    expected.u8(2).u8(0).u8(0xFF).u8(0xFF).u8(0).u8(0).u8(11).u8(0);
    for (char c : std::string("CAttributes"))
        expected.u8(BYTE(c));
    expected.str("k").i32(3).str("").str("").str("").str("").str("z");
    // 0x8001 is the class flag 0x8000 with index 1: the class was the first thing stored, so the
    // second object refers back to it instead of repeating its name.
    expected.u8(0x01).u8(0x80).str("").i32(0).str("").str("").str("").str("").str("");
    EXPECT_EQ(file.Data(), expected.b);

    file.SeekToBegin();
    CTypedPtrList<CObList, CAttributes*> back;
    CArchive ar(&file, CArchive::load);
    back.Serialize(ar);
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_EQ(back.GetHead()->Text5, "z");
    // The clone is a separate object with its own owner, so it is not affected when the loaded
    // entries are deleted.
    std::unique_ptr<CAttributes> clone(back.GetHead()->Clone());
    EXPECT_EQ(clone->Name, "k");
    EXPECT_EQ(clone->Number, 3);
    // Loading creates the objects on the heap and the list does not delete them, so the test has
    // to.
    while (!back.IsEmpty())
        delete back.RemoveHead();
}

TEST(StyleRecords, XmlElements)
{
    LINEINFO line;
    line.Color = 0x80FF8001;
    // The nearest float lies just above 2.345, so rounding to two decimals gives 2.35. The exact
    // width is therefore lost in the XML.
    line.Width = 2.345f;
    EXPECT_EQ(Xml(line), "<r>\r\n<LineInfo Width=\"2.35\" Style=\"1\" Color=\"FF8001\" Alpha=\"255\" StartSize=\"2\" "
                         "StartStyle=\"0\" EndSize=\"2\" EndStyle=\"0\" Cap=\"0\"/>\r\n</r>\r\n");
    REGIONINFO fill;
    EXPECT_EQ(Xml(fill), "<r>\r\n<FillInfo Mode=\"2\" ForeColor=\"000000\" BackColor=\"FFFFFF\" Alpha=\"255\" "
                         "TexturePos=\"-2\"/>\r\n</r>\r\n");
    SHADOWINFO shadow;
    shadow.Angle = 30;
    shadow.OffsetX = -4;
    EXPECT_EQ(Xml(shadow),
              "<r>\r\n<ShadowInfo ShadowMode=\"0\" FillMode=\"0\" ForeColor=\"FFFFFF\" BackColor=\"000000\" "
              "Alpha=\"255\" TexturePos=\"-2\" OffsetX=\"-4\" OffsetY=\"0\" Angle=\"30.00\"/>\r\n</r>\r\n");
    TEXTINFO text;
    text.bItalic = TRUE;
    // Quotes, ampersands and angle brackets have to be escaped, or the attribute value would break
    // the element.
    text.FontName = "A \"quoted\" & <odd> name";
    EXPECT_EQ(Xml(text), "<r>\r\n<TextInfo bBold=\"FALSE\" bItalic=\"TRUE\" bUnderline=\"FALSE\" "
                         "FontName=\"A &quot;quoted&quot; &amp; &lt;odd&gt; name\" FontSize=\"12\" HAlignMode=\"5\" "
                         "VAlignMode=\"2\" Color=\"000000\" Alpha=\"255\"/>\r\n</r>\r\n");
    PROPERTIESINFO props;
    props.EditTexts().Name = "n";
    EXPECT_EQ(Xml(props), "<r>\r\n<PropertiesInfo ID=\"-1\" Name=\"n\" Date=\"\" Type=\"\" Function=\"\" History=\"\" "
                          "Count=\"\" Detail=\"\" Career=\"\"/>\r\n</r>\r\n");

    // Several records in a row are written in order after one another.
    CXmlNavigator xml;
    xml.Append("r");
    line.WriteXml(xml);
    fill.WriteXml(xml);
    LINEINFO line2;
    REGIONINFO fill2;
    Reader reader(xml.GetText().c_str());
    line2.ReadXml(reader.xml, "LineInfo");
    fill2.ReadXml(reader.xml, "FillInfo");
    // The top byte was 0x80 when written, but the text holds only FF8001, so the colour comes back
    // opaque.
    EXPECT_EQ(line2.Color, 0xFFFF8001u);
    EXPECT_FLOAT_EQ(line2.Width, 2.35f);
    EXPECT_EQ(fill2.BackColor, 0xFFFFFFFFu);
    // Readers go forward: LineInfo is not found again after FillInfo.
    line2.Width = 9.0f;
    line2.ReadXml(reader.xml, "LineInfo");
    EXPECT_EQ(line2.Width, 9.0f);
}

TEST(StyleRecords, XmlReadingRules)
{
    SHADOWINFO shadow;
    shadow.Angle = 30;
    shadow.ShadowScale = 0.25f;
    {
        SHADOWINFO back;
        back.ShadowScale = 3.0f;
        Reader r(Xml(shadow).c_str());
        back.ReadXml(r.xml, "ShadowInfo");
        EXPECT_EQ(back.Angle, 30) << "30.00 reads as 30";
        EXPECT_EQ(back.ShadowScale, 3.0f) << "not in the element, keeps the reader's value";
    }
    {
        REGIONINFO fill;
        // A number is read from its leading part and its fraction is cut, so "3.9x" gives 3. The
        // Alpha of 100 is stored in its own field and does not enter the top byte of ForeColor.
        Reader r("<r><FillInfo ForeColor=\"FF0000\" Alpha=\"100\" Mode=\"3.9x\"/></r>");
        fill.ReadXml(r.xml, "FillInfo");
        EXPECT_EQ(fill.ForeColor, 0xFFFF0000u);
        EXPECT_EQ(fill.Alpha, 100);
        EXPECT_EQ(fill.Mode, 3);
        EXPECT_EQ(fill.BackColor, 0xFF000000u) << "a missing colour reads as opaque black";
        EXPECT_EQ(fill.TexturePos, 0) << "a missing number reads as 0";
    }
    // Only the word TRUE counts as true, in upper, lower or mixed case; "1" and "yes" are false.
    for (auto [value, expected] : std::initializer_list<std::pair<const char*, BOOL>>{
             {"TRUE", TRUE}, {"true", TRUE}, {"True", TRUE}, {"yes", FALSE}, {"1", FALSE}, {"", FALSE}}) {
        TEXTINFO text;
        // Starting from the opposite value proves that the read sets the flag, even when the
        // result is FALSE.
        text.bBold = !expected;
        const std::string doc = std::string("<r><TextInfo bBold=\"") + value + "\"/></r>";
        Reader r(doc.c_str());
        text.ReadXml(r.xml, "TextInfo");
        EXPECT_EQ(text.bBold, expected) << value;
    }
    {
        // A missing element leaves every value.
        LINEINFO line;
        line.Width = 7.0f;
        line.Color = 0x12345678;
        // This differs from an element that is present but lacks attributes, where missing numbers
        // and colours are overwritten with 0 and opaque black.
        Reader r("<r><FillInfo/></r>");
        line.ReadXml(r.xml, "LineInfo");
        EXPECT_EQ(line.Width, 7.0f);
        EXPECT_EQ(line.Color, 0x12345678u);
    }
}

TEST(StyleRecords, CopyRule)
{
    LINEINFO src, dst;
    src.Alpha = 128;
    src.Color = 0xFF112233;
    src.Width = 3.0f;
    dst.CopyFrom(src);
    // Alpha 128 is 0x80 and replaces the top byte: 0xFF112233 becomes 0x80112233.
    EXPECT_EQ(dst.Color, 0x80112233u);
    EXPECT_EQ(dst.Width, 3.0f);

    TEXTINFO t1, t2;
    t1.Alpha = 0x10;
    t1.FontName = "Courier";
    t2.CopyFrom(t1);
    EXPECT_EQ(t2.Color, 0x10000000u);
    EXPECT_EQ(t2.Color2, 0x10FFFF00u);
    EXPECT_EQ(t2.FontName, "Courier");

    // The copy gets a picture of its own: the texture drawn over white, opaque.
    REGIONINFO fill, copy;
    fill.Alpha = 0x40;
    fill.Texture = std::make_unique<vistrel::PixelBuffer>(2, 1, 0xFF102030u);
    // One opaque and one fully transparent pixel: over white the first keeps its colour and the
    // second turns into 0xFFFFFFFF.
    fill.Texture->SetPixel(1, 0, 0x00000000u);
    // An older picture of another size shows that the copy replaces it.
    copy.Texture = std::make_unique<vistrel::PixelBuffer>(5, 5);
    copy.CopyFrom(fill);
    ASSERT_NE(copy.Texture, nullptr);
    EXPECT_NE(copy.Texture.get(), fill.Texture.get());
    EXPECT_EQ(copy.Texture->Width(), 2);
    EXPECT_EQ(copy.Texture->GetPixel(0, 0), 0xFF102030u);
    EXPECT_EQ(copy.Texture->GetPixel(1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(copy.ForeColor, 0x40000000u);
    // A source without texture leaves the destination without one.
    REGIONINFO plain;
    copy.CopyFrom(plain);
    EXPECT_EQ(copy.Texture, nullptr);

    // Copying a record from itself keeps its picture and data; the colours still take Alpha.
    SHADOWINFO shadow;
    shadow.Alpha = 0x20;
    shadow.OffsetX = 9;
    // The half-transparent pixel would change if the picture were drawn over white again, so its
    // unchanged value shows that a self-copy leaves the texture alone.
    shadow.Texture = std::make_unique<vistrel::PixelBuffer>(1, 1, 0x80FF0000u);
    const vistrel::PixelBuffer* picture = shadow.Texture.get();
    shadow.CopyFrom(shadow);
    EXPECT_EQ(shadow.Texture.get(), picture);
    EXPECT_EQ(shadow.Texture->GetPixel(0, 0), 0x80FF0000u);
    EXPECT_EQ(shadow.OffsetX, 9);
    EXPECT_EQ(shadow.ForeColor, 0x20FFFFFFu);
    EXPECT_EQ(shadow.BackColor, 0x20000000u);
}

// Number text in the XML ignores the process locale.
TEST(StyleRecords, CommaDecimalLocale)
{
    // The returned pointer may be overwritten by the next setlocale call, so the name is copied
    // into a string.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const char* set = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
        // A failed call returns null and leaves the locale as it was, so the next name can be
        // tried, and the assertion below can end the test without restoring anything.
        if ((set = std::setlocale(LC_ALL, name)))
            break;
    }
    ASSERT_NE(set, nullptr) << "no comma-decimal locale available (package locales-all)";
    LINEINFO line;
    line.Width = 2.5f;
    const std::string text = Xml(line);
    // Formatting that followed the locale would write "2,50", and parsing that followed it would
    // stop at the point and read 2.
    EXPECT_NE(text.find("Width=\"2.50\""), std::string::npos) << text;
    SHADOWINFO shadow;
    shadow.Angle = 30;
    EXPECT_NE(Xml(shadow).find("Angle=\"30.00\""), std::string::npos);
    LINEINFO back;
    Reader r(text.c_str());
    back.ReadXml(r.xml, "LineInfo");
    EXPECT_EQ(back.Width, 2.5f);
    // The locale belongs to the whole process and would affect later tests. The checks after the
    // switch are non-fatal ones, so that a failure still reaches this line.
    std::setlocale(LC_ALL, saved.c_str());
}

} // namespace
