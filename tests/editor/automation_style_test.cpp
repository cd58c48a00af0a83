/*
 * Checks the automation methods that set and read a shape's line, fill, shadow, text and
 * protection by its id. Values go in through Call and are checked through the matching getter or
 * directly in the shape's record, which shows how the stored form differs from the one callers
 * see. The id decides what is reached: one shape on the page, every shape when a setter gets -1,
 * or nothing. Later tests repeat this for grouped shapes, shapes in a multiple selection, labels
 * and text boxes. Two of the tests need files on disk, which they place in a temporary directory.
 */
#include "automation_fixture.h"

#include "shapes/mul_sel_obj.h"
#include "shapes/pack_obj.h"
#include "shapes/text_obj.h"
#include "support/doc_test_support.h"

#include <filesystem>
#include <memory>

namespace {

// Two rectangles: a at the back, b in front with a half-transparent line.
class AutomationStyleTest : public AutomationTest {
protected:
    void SetUp() override
    {
        AutomationTest::SetUp();
        a = AddRect(300, 300, 100, 60);
        b = AddRect(500, 300, 100, 60);
        // The alpha is held twice, in its own field and in the top byte of the colour, and the two
        // have to agree: 128 is 0x80.
        b->LineInfo.Alpha = 128;
        b->LineInfo.Color = 0x80000000;
    }
    VARIANT A() { return L(a->ObjectId); }
    // Not called B, because that would clash with the B(...) that makes boolean variants.
    VARIANT Bid() { return L(b->ObjectId); }
    CVectorRect* a = nullptr;
    CVectorRect* b = nullptr;
};

// Drops the alpha byte, so a pixel can be compared as plain 0xRRGGBB.
uint32_t RgbAt(const vistrel::PixelBuffer& px, int x, int y)
{
    return px.GetPixel(x, y) & 0x00FFFFFF;
}

// A two by two picture as a 24-bit Windows bitmap file: blue, green on top, red, white below.
std::vector<BYTE> TwoByTwoBitmapFile()
{
    doc_test::Bytes b;
    // The pixels start at byte 54, after a 14-byte file header and a 40-byte info header. Each row
    // has 2 x 3 = 6 bytes padded to a multiple of four, so 8, and two rows make the 16 bytes added
    // to the size.
    b.u8('B').u8('M').i32(54 + 16).i32(0).i32(54);
    b.i32(40).i32(2).i32(2).u16(1).u16(24).i32(0).i32(16).i32(2835).i32(2835).i32(0).i32(0);
    // A pixel is stored as blue, green, red: 0, 0, 255 is red, then comes white, then two bytes of
    // padding.
    b.u8(0).u8(0).u8(255).u8(255).u8(255).u8(255).u8(0).u8(0); // bottom row first
    b.u8(255).u8(0).u8(0).u8(0).u8(255).u8(0).u8(0).u8(0);
    return b.b;
}

} // namespace

TEST_F(AutomationStyleTest, ColoursGoInTranslatedAndOpaqueAndComeOutWithoutAlpha)
{
    // With the high bit set, the low part is the index of a system colour. The getters are
    // expected to return the resolved colour, not the index.
    const OLE_COLOR system = 0x80000000u | COLOR_WINDOW;
    const OLE_COLOR sysRgb = GetSysColor(COLOR_WINDOW);
    // Methods that take two colours are checked through one getter per row, so SetPatternFill is
    // listed twice to cover both its foreground and its background.
    struct Case {
        const char* set;
        std::vector<VARIANT> extra; // arguments after the id, the colour last unless noted
        const char* get;
        OLE_COLOR want;
    } cases[] = {
        {"SetLineColor", {C(0x00336699)}, "GetLineColor", 0x00336699},
        {"SetLineColor", {C(system)}, "GetLineColor", sysRgb},
        {"SetColorFill", {C(0x00102030)}, "GetFillBackColor", 0x00102030},
        {"SetPatternFill", {S(3), C(0x000000FF), C(0x0000FF00)}, "GetFillForeColor", 0x000000FF},
        {"SetPatternFill", {S(3), C(0x000000FF), C(0x0000FF00)}, "GetFillBackColor", 0x0000FF00},
        {"SetGradientFill", {S(1), C(system), C(0x00FF0000)}, "GetFillForeColor", sysRgb},
        {"SetColorShadow", {C(0x00808080)}, "GetShadowBackColor", 0x00808080},
        {"SetPatternShadow", {S(2), C(0x00010203), C(0x00040506)}, "GetShadowForeColor", 0x00010203},
        {"SetGradientShadow", {S(0), C(0x00010203), C(0x00040506)}, "GetShadowBackColor", 0x00040506},
    };
    for (const Case& c : cases) {
        std::vector<VARIANT> args{A()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        Call(c.set, args);
        EXPECT_EQ(Call(c.get, {A()}), C(c.want)) << c.set << " " << c.get;
    }
    // Stored as ARGB with the record's alpha: red 0x33, green 0x66, blue 0x99 from 0x00996633.
    Call("SetLineColor", {A(), C(0x00996633)});
    EXPECT_EQ(a->LineInfo.Color, 0xFF336699u);
}

TEST_F(AutomationStyleTest, AllShapesTakeALineColourAndKeepTheirAlpha)
{
    // An id of -1 addresses every shape. Callers give red in the low byte and the record keeps it
    // in the third, so 0x000000FF becomes 0xFFFF0000 in a and, with the alpha of 128 kept,
    // 0x80FF0000 in b.
    Call("SetLineColor", {L(-1), C(0x000000FF)});
    EXPECT_EQ(a->LineInfo.Color, 0xFFFF0000u);
    EXPECT_EQ(b->LineInfo.Color, 0x80FF0000u);
    EXPECT_EQ(b->LineInfo.Alpha, 128);
    EXPECT_EQ(Call("GetLineColor", {Bid()}), C(0x000000FF));
    EXPECT_EQ(Call("GetLineAlpha", {Bid()}), S(128));
    // An alpha keeps its low byte only.
    Call("SetLineAlpha", {A(), S(0x1FF)});
    // 0x1FF is 511, and its low byte is 0xFF, or 255.
    EXPECT_EQ(Call("GetLineAlpha", {A()}), S(255));
    // Nothing recorded, nothing marked.
    EXPECT_EQ(Doc()->GetUndoStack().GetUndoList().size(), 1u);
}

TEST_F(AutomationStyleTest, PatternAndGradientNumbersAreCodedAndColourFillsKeepAHatch)
{
    // A pattern number is stored with 8 added, so 2 becomes mode 10.
    Call("SetPatternFill", {A(), S(2), C(0), C(0x00FFFFFF)});
    EXPECT_EQ(Call("GetFillMode", {A()}), S(10)); // the first hatch style
    // A gradient number is stored with 70 added, so 5 becomes mode 75.
    Call("SetGradientFill", {Bid(), S(5), C(0), C(0)});
    EXPECT_EQ(b->FillInfo.Mode, 75);
    // A colour fill keeps a hatch and changes its background; on mode 0 it makes a solid fill.
    a->FillInfo.Mode = 15;
    // The modes are written straight into the records, so that one call on all shapes meets both a
    // hatch and an empty fill.
    b->FillInfo.Mode = 0;
    Call("SetColorFill", {L(-1), C(0x0000FF00)});
    EXPECT_EQ(a->FillInfo.Mode, 15);
    EXPECT_EQ(a->FillInfo.BackColor, 0xFF00FF00u);
    EXPECT_EQ(b->FillInfo.Mode, 2);
    // A colour shadow is solid whatever it was.
    a->ShadowInfo.FillMode = 75;
    Call("SetColorShadow", {A(), C(0x00808080)});
    EXPECT_EQ(a->ShadowInfo.FillMode, 2);
    // Shadows code pattern numbers as fills do: 4 + 8 = 12.
    Call("SetPatternShadow", {A(), S(4), C(0), C(0)});
    EXPECT_EQ(a->ShadowInfo.FillMode, 12);
}

TEST_F(AutomationStyleTest, AShadowShowsOnlyWithBothAFormAndAFilling)
{
    // The page picture at 100 %: the shadow falls 20 pixels right of and below the shape.
    Call("SetShadowOffset", {A(), F(20.9f), F(20.2f)});
    // The fraction is cut off and not rounded, otherwise 20.9 would give 21.
    EXPECT_EQ(a->ShadowInfo.OffsetX, 20);
    // Renders the page anew on each call, so every reading shows the settings made just before it.
    // The bitmap handle belongs to the caller and is deleted once the picture has been made from
    // it.
    auto shadowPixel = [&] {
        HBITMAP h = View()->RenderPageBitmap(FALSE);
        EXPECT_NE(h, nullptr);
        std::unique_ptr<Gdiplus::Bitmap> picture(Gdiplus::Bitmap::FromHBITMAP(h, nullptr));
        ::DeleteObject(h);
        // Subtracting the margins turns canvas coordinates into picture coordinates. The point is
        // (360, 340) on the canvas: the shape ends at (350, 330) and its shadow, moved by 20, at
        // (370, 350), so the point lies 10 pixels outside the one and 10 inside the other.
        const PAGEINFO& page = Doc()->m_PageInfo;
        // Just outside the shape's bottom-right corner, inside its shadow.
        return RgbAt(picture->Pixels(), int(a->CenterX + 60 - page.LeftMargin), int(a->CenterY + 40 - page.TopMargin));
    };
    EXPECT_EQ(shadowPixel(), 0xFFFFFFu);
    Call("SetShadowMode", {A(), S(1)});
    EXPECT_EQ(shadowPixel(), 0xFFFFFFu) << "a form without a filling";
    // The form is taken away again, so the filling is tried on its own.
    Call("SetShadowMode", {A(), S(0)});
    Call("SetColorShadow", {A(), C(0x00808080)});
    EXPECT_EQ(shadowPixel(), 0xFFFFFFu) << "a filling without a form";
    Call("SetShadowMode", {A(), S(1)});
    EXPECT_EQ(shadowPixel(), 0x808080u);
}

TEST_F(AutomationStyleTest, ShadowNumbersAreTruncatedAndReadBackAsFloats)
{
    // Truncation goes towards zero: -5.9 becomes -5, where rounding down would give -6.
    Call("SetShadowOffset", {A(), F(5.9f), F(-5.9f)});
    EXPECT_EQ(a->ShadowInfo.OffsetX, 5);
    EXPECT_EQ(a->ShadowInfo.OffsetY, -5);
    EXPECT_EQ(Call("GetShadowHOffset", {A()}), F(5.0f));
    EXPECT_EQ(Call("GetShadowVOffset", {A()}), F(-5.0f));
    Call("SetShadowAngle", {A(), F(-44.7f)});
    EXPECT_EQ(Call("GetShadowAngle", {A()}), F(-44.0f));
    Call("SetShadowScale", {A(), F(1.25f)});
    // Unlike the offsets and the angle, the scale keeps its fraction.
    EXPECT_EQ(Call("GetShadowScale", {A()}), F(1.25f));
    Call("SetShadowAlpha", {A(), S(300)});
    // 300 & 0xFF is 44.
    EXPECT_EQ(Call("GetShadowAlpha", {A()}), S(300 & 0xFF));
    Call("SetLineWidth", {A(), F(-2.5f)}); // stored unchanged
    EXPECT_EQ(Call("GetLineWidth", {A()}), F(-2.5f));
    // Style 99 is stored as it is: the setter checks that the number fits a short, not that such a
    // style exists.
    Call("SetLineStyle", {A(), S(99)});
    Call("SetLineStartCap", {A(), S(3), S(4)});
    Call("SetLineEndCap", {A(), S(5), S(6)});
    EXPECT_EQ(Call("GetLineStyle", {A()}), S(99));
    EXPECT_EQ(Call("GetLineStartCapStyle", {A()}), S(3));
    EXPECT_EQ(Call("GetLineStartCapSize", {A()}), S(4));
    EXPECT_EQ(Call("GetLineEndCapStyle", {A()}), S(5));
    EXPECT_EQ(Call("GetLineEndCapSize", {A()}), S(6));
}

// The text record comes from the first label's GetTextInfo; a shape without labels leaves the
// defaults.
TEST_F(AutomationStyleTest, TextOfAShapeWithoutLabelsIsTheDefaultRecord)
{
    // GetNext moves pos on before the label is deleted, so the loop never steps from a deleted
    // label.
    for (POSITION pos = a->Labels.GetHeadPosition(); pos;)
        delete a->Labels.GetNext(pos);
    // The list still holds the deleted pointers until this line, so it has to be emptied before
    // any getter looks for a first label.
    a->Labels.RemoveAll();
    // The horizontal mode is stored 3 higher than it is reported, so this 2 stands for a stored 5.
    // The vertical mode is reported as stored.
    EXPECT_EQ(Call("GetTextHAlignMode", {A()}), S(2));
    EXPECT_EQ(Call("GetTextVAlignMode", {A()}), S(2));
    EXPECT_EQ(Call("GetTextFontName", {A()}), Str("Arial"));
    EXPECT_EQ(Call("GetTextFontSize", {A()}), F(12.0f));
    EXPECT_EQ(Call("GetTextBold", {A()}), B(false));
    EXPECT_EQ(Call("GetTextColor", {A()}), C(0));
    // The property text is kept in the shape itself, so it works without labels.
    Call("SetObjectProperty", {A(), Str("lib,3")});
    EXPECT_EQ(Call("GetObjectProperty", {A()}), Str("lib,3"));
    EXPECT_EQ(a->TemplateInfo, "lib,3");
}

TEST_F(AutomationStyleTest, AnIdThatMatchesNoShapeChangesNothingAndGetsTheEmptyResults)
{
    // A group member is not found by its id; the group's own id finds the group.
    Doc()->RemoveObject(b);
    auto* group = new CPackObj(CPoint(0, 0), CPoint(0, 0));
    // b was taken off the page first and is now held by the group alone. It keeps its id, which is
    // why that id can serve below as one that matches nothing.
    group->AppendMember(b);
    Doc()->AddObject(group);
    group->AssignPackCode();
    group->GetBounds(nullptr, TRUE);
    const VARIANT missing = L(b->ObjectId);
    EXPECT_EQ(Call("GetLineAlpha", {missing}), S(0));
    EXPECT_EQ(Call("GetProtectType", {L(group->ObjectId)}), L(int32_t(group->LockState)));

    const LINEINFO before = a->LineInfo;
    // Three ways to match no single shape: a group member's id, a number no shape has, and -1. For
    // a getter, -1 names no one shape, so it too gets the empty result.
    for (const VARIANT& id : {missing, L(-1000), L(-1)}) {
        struct Get {
            const char* name;
            VARIANT want;
        } gets[] = {
            {"GetLineColor", C(0)},       {"GetFillForeColor", C(0)},     {"GetFillBackColor", C(0)},
            {"GetShadowForeColor", C(0)}, {"GetShadowBackColor", C(0)},   {"GetTextColor", C(0)},
            {"GetLineStyle", S(0)},       {"GetLineStartCapStyle", S(0)}, {"GetLineStartCapSize", S(0)},
            {"GetLineEndCapStyle", S(0)}, {"GetLineEndCapSize", S(0)},    {"GetLineAlpha", S(0)},
            {"GetFillAlpha", S(0)},       {"GetFillMode", S(0)},          {"GetShadowMode", S(0)},
            {"GetShadowAlpha", S(0)},     {"GetTextHAlignMode", S(0)},    {"GetTextVAlignMode", S(0)},
            {"GetLineWidth", F(0)},       {"GetShadowScale", F(0)},       {"GetShadowAngle", F(0)},
            {"GetShadowHOffset", F(0)},   {"GetShadowVOffset", F(0)},     {"GetTextFontSize", F(0)},
            {"GetTextBold", B(false)},    {"GetTextItalic", B(false)},    {"GetTextUnderline", B(false)},
            {"GetTextFontName", Str("")}, {"GetObjectProperty", Str("")}, {"GetProtectType", L(0)},
        };
        for (const Get& g : gets)
            EXPECT_EQ(Call(g.name, {id}), g.want) << g.name << " " << id.lVal;
        // Setters are left out for -1, because there it means every shape and the colours compared
        // below would really change.
        if (id.lVal != -1) {
            Call("SetLineColor", {id, C(0x000000FF)});
            Call("SetObjectProperty", {id, Str("x")});
        }
    }
    EXPECT_EQ(a->LineInfo.Color, before.Color);
    // Still the colour given in SetUp, so neither setter reached the member through its own id.
    EXPECT_EQ(b->LineInfo.Color, 0x80000000u);
    EXPECT_TRUE(b->TemplateInfo.IsEmpty());
    // The group's own id reaches the group, which passes the colour to its member.
    Call("SetLineColor", {L(group->ObjectId), C(0x000000FF)});
    // Only the colour is compared and the alpha is masked off.
    EXPECT_EQ(b->LineInfo.Color & 0x00FFFFFF, 0x00FF0000u);
}

// Shapes held by the multiple selection are still on the page: every method by id finds them as
// if they were not selected. A member of a real group stays out of reach.
TEST_F(AutomationStyleTest, ShapesInTheMultipleSelectionAreFoundByTheirIds)
{
    a->LineInfo.Width = 2;
    CVectorRect* c = AddRect(300, 450, 100, 60);
    CPackObj* group = GroupAlone(c);
    View()->SelectAllShapes();
    // Selecting everything leaves one entry in the selection, a container that holds a, b and the
    // group, hence the three members checked below.
    ASSERT_EQ(View()->Selection.GetCount(), 1);
    // The type code is checked before the static_cast, which would not notice a wrong type itself.
    ASSERT_EQ(View()->Selection.GetHead()->GetTypeCode(), DWORD(TYPE_MULSEL));
    auto* multiple = static_cast<CMulSelObj*>(View()->Selection.GetHead());
    ASSERT_EQ(multiple->GetMembers().size(), 3u);

    // Getters and setters of the records and the descriptive text.
    EXPECT_EQ(Call("GetLineWidth", {A()}), F(2));
    Call("SetLineWidth", {A(), F(4)});
    EXPECT_FLOAT_EQ(a->LineInfo.Width, 4);
    EXPECT_EQ(Call("GetLineAlpha", {Bid()}), S(128));
    Call("SetColorFill", {Bid(), C(0x00102030)});
    EXPECT_EQ(Call("GetFillBackColor", {Bid()}), C(0x00102030));
    Call("SetShadowOffset", {A(), F(3), F(4)});
    EXPECT_EQ(Call("GetShadowHOffset", {A()}), F(3));
    Call("SetObjectProperty", {A(), Str("lib,2")});
    EXPECT_EQ(Call("GetObjectProperty", {A()}), Str("lib,2"));
    Call("SetProtectType", {A(), L(LOCK_ROTATION)});
    EXPECT_EQ(Call("GetProtectType", {A()}), L(LOCK_ROTATION));
    // The rotation lock is cleared again so that it cannot influence the geometry calls that
    // follow on the same shape.
    Call("SetProtectType", {A(), L(0)});
    EXPECT_EQ(Call("GetTextFontName", {A()}), Str("Arial"));

    // Geometry.
    Call("ScaleItem", {A(), F(120), F(80)});
    EXPECT_FLOAT_EQ(a->Width, 120);
    // ScaleItem sets the new size around the centre, which therefore stays at 300.
    EXPECT_FLOAT_EQ(a->CenterX, 300);
    Call("MoveOffset", {Bid(), F(10), F(-20)});
    // 500 + 10 across, and 300 - 20 down in the next check.
    EXPECT_FLOAT_EQ(b->CenterX, 510);
    EXPECT_FLOAT_EQ(b->CenterY, 280);
    Call("Rotate", {Bid(), F(30)});
    EXPECT_NEAR(b->Angle, 30, 1e-3);
    doc_test::TempDir dir;
    const std::string picture = dir.File("a.png");
    EXPECT_EQ(Call("ExportObjAsImage", {A(), S(5), Str(picture)}), B(true));
    EXPECT_TRUE(std::filesystem::exists(picture));

    // The group in the selection answers by its own id; its member's id finds nothing.
    EXPECT_EQ(Call("GetLineWidth", {L(group->ObjectId)}), F(c->LineInfo.Width));
    // Zero is the getter's empty result, not the width of c.
    EXPECT_EQ(Call("GetLineWidth", {L(c->ObjectId)}), F(0));
    Call("SetLineWidth", {L(c->ObjectId), F(9)});
    // The setter passes over the member's id without an error, so the 9 must not have arrived.
    EXPECT_NE(c->LineInfo.Width, 9);
    // The selection still holds all three.
    EXPECT_EQ(View()->Selection.GetHead(), multiple);
    EXPECT_EQ(multiple->GetMembers().size(), 3u);
}

// The text getters read the first label's record; a text box on the page reads its own. A
// label's own id finds nothing.
TEST_F(AutomationStyleTest, TextGettersReadTheFirstLabelOrTheTextBoxItself)
{
    auto* ellipse = new CVectorEllipse;
    Doc()->AddObject(ellipse);
    ellipse->SetPosition(Gdiplus::PointF(300, 150), 100, 60, 0);
    ASSERT_FALSE(ellipse->Labels.IsEmpty());
    // The label list hands out a more general type, so the cast also proves that the first label
    // is a text object.
    auto* label = dynamic_cast<CTextObj*>(ellipse->Labels.GetHead());
    ASSERT_NE(label, nullptr);
    label->Text = "Bold";
    label->TextInfo.bBold = 1;
    label->TextInfo.FontName = "DejaVu Serif";
    label->TextInfo.FontSize = 20;
    // Read back as 1, because the getter takes 3 off the stored horizontal mode.
    label->TextInfo.HAlignMode = 4;
    // Blue in the record's ARGB order; callers get it as 0x00FF0000, where blue is the high byte.
    label->TextInfo.Color = 0xFF0000FF;

    // The box sets other fields than the label did, bold against italic and size 20 against 30, so
    // a getter that read the wrong record would be noticed.
    auto* box = new CTextObj;
    Doc()->AddObject(box);
    box->SetPosition(Gdiplus::PointF(500, 150), 100, 40, 0);
    box->Text = "Box";
    box->TextInfo.bItalic = 1;
    box->TextInfo.bUnderline = 1;
    box->TextInfo.FontSize = 30;
    box->TextInfo.VAlignMode = 0;

    // Supplies the expected values for the fields the box leaves alone, so the table does not
    // repeat the defaults as numbers.
    const TEXTINFO defaults;
    struct Case {
        const char* getter;
        VARIANT ellipse;
        VARIANT box;
    } cases[] = {
        {"GetTextBold", B(true), B(false)},
        {"GetTextItalic", B(false), B(true)},
        {"GetTextUnderline", B(false), B(true)},
        {"GetTextFontName", Str("DejaVu Serif"), Str(defaults.FontName.str())},
        {"GetTextFontSize", F(20), F(30)},
        {"GetTextHAlignMode", S(1), S(int16_t(defaults.HAlignMode - 3))},
        {"GetTextVAlignMode", S(int16_t(defaults.VAlignMode)), S(0)},
        {"GetTextColor", C(0x00FF0000), C(OLE_COLOR(defaults.Color & 0x00FFFFFF))},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Call(c.getter, {L(ellipse->ObjectId)}), c.ellipse) << c.getter;
        EXPECT_EQ(Call(c.getter, {L(box->ObjectId)}), c.box) << c.getter;
    }
    // The label's size is 20, so the 0 shows that its id was not found.
    EXPECT_EQ(Call("GetTextFontSize", {L(label->ObjectId)}), F(0));
    EXPECT_EQ(Call("GetTextFontName", {L(label->ObjectId)}), Str(""));
}

TEST_F(AutomationStyleTest, ImageFillLoadsItsPictureAndAFileThatIsNoneLeavesNoPicture)
{
    doc_test::TempDir dir;
    const std::string picture = dir.File("tile.bmp"), text = dir.File("tile.txt");
    doc_test::WriteBytes(picture, TwoByTwoBitmapFile());
    doc_test::WriteText(text, "not a picture");
    // Set beforehand to show that loading a picture leaves the texture position as it was.
    a->FillInfo.TexturePos = 3;
    Call("SetImageFill", {A(), Str(picture)});
    EXPECT_EQ(Call("GetFillMode", {A()}), S(1));
    ASSERT_NE(a->FillInfo.Texture, nullptr);
    EXPECT_EQ(a->FillInfo.Texture->Width(), 2);
    // Blue at the top and red below it show that the rows, stored bottom first in the file, come
    // out the right way up.
    EXPECT_EQ(a->FillInfo.Texture->GetPixel(0, 0) & 0x00FFFFFF, 0x0000FFu);
    EXPECT_EQ(a->FillInfo.Texture->GetPixel(0, 1) & 0x00FFFFFF, 0xFF0000u);
    EXPECT_EQ(a->FillInfo.TexturePos, 3);
    EXPECT_EQ(b->FillInfo.Texture, nullptr);
    // Every shape; a file that is no picture leaves texture mode without a picture.
    Call("SetImageFill", {L(-1), Str(text)});
    // a loses the picture it had loaded, since a failed load does not keep the old one, and b
    // enters texture mode without ever having had one.
    for (CVectorRect* s : {a, b}) {
        EXPECT_EQ(s->FillInfo.Mode, 1);
        EXPECT_EQ(s->FillInfo.Texture, nullptr);
    }
    Call("SetImageFill", {A(), Str(dir.File("missing.png"))});
    // A path with no file ends like the text file did: the call returns and the shape has no
    // picture.
    EXPECT_EQ(a->FillInfo.Texture, nullptr);
}
