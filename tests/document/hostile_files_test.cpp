#include "document/document_file.h"
#include "document/kanvo_doc.h"
#include "document/undo_stack.h"
#include "platform/afx/file_numbers.h"
#include "platform/win/dc.h"
#include "platform/win/gdi_objects.h"
#include "platform/win/headless/headless_backend.h"
#include "shapes/extend_obj.h"
#include "shapes/object_counter.h"
#include "shapes/pack_obj.h"
#include "shapes/text_obj.h"
#include "shapes/vector_rect.h"
#include "support/doc_test_support.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <sys/stat.h>

using doc_test::Bytes;

namespace {

// The start of an archive: an empty scheme name and the page record.
Bytes Head()
{
    Bytes b;
    b.u8(0).raw(doc_test::NewPageRecord().b).u8(0);
    return b;
}

Bytes NewClassTag(const std::string& name, uint16_t schema = 0)
{
    Bytes b;
    b.u16(0xFFFF).u16(schema).u16(uint16_t(name.size()));
    b.b.insert(b.b.end(), name.begin(), name.end());
    return b;
}

// A document file made by saving a drawing that the builder sets up.
std::vector<BYTE> Saved(const std::function<void(CKanvoDoc&)>& build)
{
    doc_test::TempDir dir;
    CKanvoDoc doc;
    build(doc);
    const std::string path = dir.File("made.kvd");
    EXPECT_TRUE(doc.SaveDocument(path.c_str()));
    return doc_test::ReadBytes(path);
}

// Labels inside labels, depth levels deep.
void NestLabels(CKanvoDoc& doc, int depth)
{
    auto* top = new CExtendObj;
    CBaseObj* at = top;
    for (int i = 0; i < depth; ++i) {
        auto* label = new CExtendObj;
        at->Labels.AddTail(label);
        at = label;
    }
    doc.AddObject(top);
}

void NestGroups(CKanvoDoc& doc, int depth)
{
    auto* top = new CPackObj;
    CPackObj* at = top;
    for (int i = 0; i < depth; ++i) {
        auto* inner = new CPackObj;
        at->AppendMember(inner);
        at = inner;
    }
    at->AppendMember(new CExtendObj);
    doc.AddObject(top);
}

// A document holding one shape, which a failed open leaves as it was: the same shape, a usable
// default page and nothing to undo.
struct OneShapeDocument {
    CKanvoDoc doc;
    CBaseObj* kept = new CExtendObj;
    OneShapeDocument() { doc.AddObject(kept); }
    void ExpectAsItWas(const std::string& what)
    {
        ASSERT_EQ(doc.GetObjects().GetCount(), 1) << what;
        EXPECT_EQ(doc.GetObjects().GetHead(), kept) << what;
        EXPECT_TRUE(doc.GetGuidelines().IsEmpty()) << what;
        EXPECT_TRUE(std::isfinite(doc.m_PageInfo.PageWidth) && doc.m_PageInfo.PageWidth > 0) << what;
        EXPECT_EQ(doc.m_PageInfo.PaperIndex, 12) << what;
        EXPECT_FALSE(doc.GetUndoStack().CanUndo()) << what;
    }
};

} // namespace

TEST(HostileFiles, DamagedArchivesFailCleanly)
{
    const Bytes extendShape = [] {
        Bytes b = Head();
        b.u16(1).raw(NewClassTag("CExtendObj").b);
        return b;
    }();
    const std::vector<BYTE> good = Saved([](CKanvoDoc& doc) {
        auto* s = new CExtendObj;
        doc.AddObject(s);
        s->SetPosition(Gdiplus::PointF(300, 300), 50, 50, 0);
        doc.AddGuideline(new CGuidelineObj);
    });
    const std::vector<BYTE> head = Head().b;
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"empty file", {}},
        {"cut in the page record", std::vector<BYTE>(head.begin(), head.begin() + 60)},
        {"no lists", Head().b},
        {"two shapes announced, none there", Bytes(Head()).u16(2).b},
        {"cut inside a shape record", std::vector<BYTE>(good.begin(), good.begin() + ptrdiff_t(good.size() / 2))},
        {"cut before the guideline list ends", std::vector<BYTE>(good.begin(), good.end() - 3)},
        {"a class that is not a shape", Bytes(Head()).u16(1).raw(NewClassTag("PAGEINFO").b).b},
        {"a shape in the guideline list", Bytes(Head()).u16(0).u16(1).raw(NewClassTag("CExtendObj").b).b},
        {"an unknown class", Bytes(Head()).u16(1).raw(NewClassTag("CNoSuchShape").b).b},
        {"a wrong schema", Bytes(Head()).u16(1).raw(NewClassTag("CExtendObj", 1).b).b},
        {"a record cut after its class", extendShape.b},
        {"a back reference to nothing", Bytes(Head()).u16(1).u16(0x0005).b},
        // The null reference: a list of the drawing holds no empty place.
        {"a null shape", Bytes(Head()).u16(1).u16(0x0000).u16(0).b},
        {"a null guideline", Bytes(Head()).u16(0).u16(1).u16(0x0000).b},
        {"a class index never given", Bytes(Head()).u16(1).u16(0x8003).b},
        {"a huge shape count", Bytes(Head()).u16(0xFFFF).i32(0x7FFFFFFF).b},
        {"a huge name length", Bytes().u8(0xFF).u16(0xFFFF).i32(0x7FFFFFF0).b},
        {"labels nested too deep", Saved([](CKanvoDoc& doc) { NestLabels(doc, 300); })},
        {"groups nested too deep", Saved([](CKanvoDoc& doc) { NestGroups(doc, CPackObj::kMaxNesting + 5); })},
    };
    doc_test::TempDir dir;
    auto& backend = vistrel::HeadlessBackend::Install();
    for (const Case& c : cases) {
        backend.Reset();
        const std::string path = dir.File("hostile.kvd");
        doc_test::WriteBytes(path, c.bytes);
        OneShapeDocument d;
        EXPECT_FALSE(d.doc.OnOpenDocument(path.c_str())) << c.what;
        d.ExpectAsItWas(c.what);
        // Refused as damaged, as damaged XML is.
        ASSERT_EQ(backend.MessageBoxLog().size(), 1u) << c.what;
        EXPECT_EQ(backend.MessageBoxLog()[0].text, "Unexpected file format.") << c.what;
    }
    // The undamaged file and a moderate nesting open.
    const std::string path = dir.File("good.kvd");
    doc_test::WriteBytes(path, good);
    CKanvoDoc doc;
    EXPECT_TRUE(doc.OnOpenDocument(path.c_str()));
    EXPECT_EQ(doc.GetObjects().GetCount(), 1);
    doc_test::WriteBytes(path, Saved([](CKanvoDoc& d) { NestLabels(d, 20); }));
    EXPECT_TRUE(doc.OnOpenDocument(path.c_str()));
}

TEST(HostileFiles, DamagedXmlFailsCleanlyOrReadsWhatIsSound)
{
    vistrel::HeadlessBackend::Install().Reset();
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<a>";
    std::string deepGroups = "<KanvoDocument><Page><Objects>";
    for (int i = 0; i < 60; ++i)
        deepGroups += "<object type=\"PackObject\" guid=\"1\"><Content><Members>";
    // A rectangle in groups nested the given number of levels, as the writer writes them.
    auto nestedGroups = [](int levels) {
        std::string shape = "<object type=\"Rectangle\" guid=\"1\"><Content/></object>";
        for (int i = 0; i < levels; ++i)
            shape = "<object type=\"PackObject\" guid=\"2\"><Content><SubObjects>" + shape +
                    "</SubObjects></Content></object>";
        return "<KanvoDocument><Page><Objects>" + shape + "</Objects></Page></KanvoDocument>";
    };
    struct Case {
        const char* what;
        std::string text;
        bool opens;
        int shapes;
    } cases[] = {
        {"empty file", "", false, 0},
        {"not XML", "just some words", false, 0},
        {"cut short", "<KanvoDocument><Page><PageInfo>", false, 0},
        {"end tags crossed", "<KanvoDocument><Page></KanvoDocument></Page>", false, 0},
        {"nested too deep", deep, false, 0},
        {"groups nested too deep, unclosed", deepGroups, false, 0},
        {"groups nested past the depth the readers follow", nestedGroups(CPackObj::kMaxNesting + 1), false, 0},
        {"groups nested as deep as the readers follow", nestedGroups(CPackObj::kMaxNesting), true, 1},
        {"page numbers that are no sizes",
         "<KanvoDocument><Page><PageInfo><Paper index=\"-1\" width=\"nan\" height=\"-5\"/>"
         "<Margin left=\"-1\" top=\"inf\" right=\"1e39\" bottom=\"x\"/></PageInfo></Page></KanvoDocument>",
         true, 0},
        {"a huge selection count without members",
         "<KanvoDocument><Page><Objects/><MulSelObjects Count=\"2147483647\"/></Page></KanvoDocument>", true, 0},
        {"objects without type or guid",
         "<KanvoDocument><Page><Objects><object/><object guid=\"x\"/></Objects></Page></KanvoDocument>", true, 0},
    };
    doc_test::TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.File("hostile.xml");
        doc_test::WriteText(path, c.text);
        CKanvoDoc doc;
        EXPECT_EQ(doc.OnOpenDocument(path.c_str()), c.opens ? TRUE : FALSE) << c.what;
        EXPECT_EQ(doc.GetObjects().GetCount(), c.shapes) << c.what;
        const PAGEINFO& p = doc.m_PageInfo;
        for (float v : {p.PageWidth, p.PageHeight})
            EXPECT_TRUE(std::isfinite(v) && v > 0) << c.what;
        for (float v : {p.LeftMargin, p.TopMargin, p.RightMargin, p.BottomMargin})
            EXPECT_TRUE(IsBoundedFileNumber(v)) << c.what;
    }
}

TEST(HostileFiles, PathsThatAreNoRegularFilesFailAtOnce)
{
    doc_test::TempDir dir;
    const std::string pipeKvd = dir.File("pipe.kvd"), pipeXml = dir.File("pipe.xml");
    ASSERT_EQ(::mkfifo(pipeKvd.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(pipeXml.c_str(), 0600), 0);
    const std::string folder = dir.File("folder.kvd");
    std::filesystem::create_directory(folder);
    const std::string device = dir.File("zero.xml");
    std::filesystem::create_symlink("/dev/zero", device);
    const std::string large = dir.File("large.kvd");
    doc_test::WriteBytes(large, {});
    std::filesystem::resize_file(large, kMaxDocumentFileBytes + 1);
    for (const std::string& path : {pipeKvd, pipeXml, folder, device, large}) {
        OneShapeDocument d;
        EXPECT_FALSE(d.doc.OnOpenDocument(path.c_str())) << path;
        d.ExpectAsItWas(path);
    }
}

TEST(HostileFiles, AnIdAtTheEndOfTheRangeNeverMakesTheCounterWrap)
{
    doc_test::TempDir dir;
    for (const char* name : {"ids.kvd", "ids.xml"}) {
        const std::string path = dir.File(name);
        {
            CKanvoDoc doc;
            auto* s = new CVectorRect;
            s->SetPosition(Gdiplus::PointF(300, 300), 50, 50, 0);
            s->ObjectId = INT_MAX;
            doc.AddObject(s);
            auto* keep = new CVectorRect;
            keep->SetPosition(Gdiplus::PointF(400, 300), 50, 50, 0);
            keep->ObjectId = kMaxLoadedObjectId;
            doc.AddObject(keep);
            ASSERT_TRUE(doc.SaveDocument(path.c_str())) << name;
        }
        CKanvoDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str())) << name;
        ASSERT_EQ(doc.GetObjects().GetCount(), 2) << name;
        std::vector<int> ids;
        for (CBaseObj* shape : doc.GetShapeList())
            ids.push_back(shape->ObjectId);
        // The id at the end of the range is replaced; the largest id a file may give is kept.
        EXPECT_NE(std::find(ids.begin(), ids.end(), kMaxLoadedObjectId), ids.end()) << name;
        EXPECT_EQ(std::find(ids.begin(), ids.end(), INT_MAX), ids.end()) << name;
        EXPECT_LT(PeekObjectCounter(), INT_MAX) << name;
        CExtendObj fresh;
        EXPECT_GT(fresh.ObjectId, kMaxLoadedObjectId) << name;
        EXPECT_EQ(std::find(ids.begin(), ids.end(), fresh.ObjectId), ids.end()) << name;
    }
}

namespace {

// Draws every shape of the document, with its labels and shadow, onto a small memory bitmap.
void DrawAll(CKanvoDoc& doc)
{
    CDC screen;
    CDC mem;
    CBitmap bitmap;
    mem.CreateCompatibleDC(&screen);
    bitmap.CreateCompatibleBitmap(&screen, 120, 90);
    CBitmap* old = mem.SelectObject(&bitmap);
    for (CBaseObj* shape : doc.GetShapeList()) {
        shape->UpdateBounds();
        shape->Draw(&mem);
    }
    mem.SelectObject(old);
}

} // namespace

// The rule for numbers read from files: not finite, or beyond 2^28 in magnitude, and the file is
// damaged; within the bound, however absurd for drawing, it opens and draws. The writers keep the
// same rule: a drawing whose archive would be refused is saved in neither format (the save fails
// and writes nothing). Run under the sanitizer build, drawing what opens shows that no conversion
// overflows.
TEST(HostileFiles, NumbersFromFilesFailBeyondTheBoundAndDrawWithinIt)
{
    vistrel::HeadlessBackend::Install().Reset();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float bound = float(1 << 28);
    struct Case {
        const char* what;
        std::function<void(CKanvoDoc&, CVectorRect&)> spoil;
        bool archiveOpens;
        bool xmlOpens; // the XML text of NaN and infinity reads as 0
    } cases[] = {
        {"centre NaN", [&](CKanvoDoc&, CVectorRect& s) { s.CenterX = nan; }, false, true},
        {"centre infinite", [&](CKanvoDoc&, CVectorRect& s) { s.CenterY = -inf; }, false, true},
        {"centre 1e30", [&](CKanvoDoc&, CVectorRect& s) { s.CenterX = 1e30f; }, false, false},
        {"width 1e30", [&](CKanvoDoc&, CVectorRect& s) { s.Width = 1e30f; }, false, false},
        {"angle just beyond the bound", [&](CKanvoDoc&, CVectorRect& s) { s.Angle = 2 * bound; }, false, false},
        {"frame NaN", [&](CKanvoDoc&, CVectorRect& s) { s.Frame.X = nan; }, false, true},
        {"line width 1e30", [&](CKanvoDoc&, CVectorRect& s) { s.LineInfo.Width = 1e30f; }, false, false},
        {"line width NaN", [&](CKanvoDoc&, CVectorRect& s) { s.LineInfo.Width = nan; }, false, true},
        {"shadow offset 1e9", [&](CKanvoDoc&, CVectorRect& s) { s.ShadowInfo.OffsetX = 1e9f; }, false, false},
        // The rectangle's XML element carries no adjustment value (the predefined shapes' does).
        {"adjustment value 1e9", [&](CKanvoDoc&, CVectorRect& s) { s.AdjustValue = 1e9f; }, false, true},
        {"arrow size INT_MIN", [&](CKanvoDoc&, CVectorRect& s) { s.LineInfo.EndSize = INT_MIN; }, false, false},
        {"font size INT_MAX",
         [&](CKanvoDoc&, CVectorRect& s) {
             auto* label = dynamic_cast<CTextObj*>(s.Labels.IsEmpty() ? nullptr : s.Labels.GetHead());
             ASSERT_NE(label, nullptr);
             label->Text = "label";
             label->TextInfo.FontSize = INT_MAX;
         },
         false, false},
        {"guideline at 1e30",
         [&](CKanvoDoc& d, CVectorRect&) {
             auto* g = new CGuidelineObj;
             g->m_position = 1e30f;
             d.AddGuideline(g);
         },
         false, true},
        {"a huge shape at the bound",
         [&](CKanvoDoc&, CVectorRect& s) {
             // Every edge, the shadow and the line stay within the bound.
             s.SetPosition(Gdiplus::PointF(bound / 4, -bound / 4), bound / 4, bound / 4, 0);
             s.LineInfo.Width = bound / 16;
             s.ShadowInfo.ShadowMode = 1;
             s.ShadowInfo.OffsetX = 1 << 26;
             s.ShadowInfo.OffsetY = -(1 << 26);
             s.UpdateShadowAnchor();
         },
         true, true},
        {"a turned huge shape",
         [&](CKanvoDoc&, CVectorRect& s) {
             s.SetPosition(Gdiplus::PointF(bound / 4, bound / 4), bound / 3, bound / 5, 0);
             s.RotateGeometry(33.0f, Gdiplus::PointF(bound / 4, bound / 4));
         },
         true, true},
        {"zoom negative", [&](CKanvoDoc& d, CVectorRect&) { d.m_PageInfo.Zoom = -2.0f; }, true, true},
        {"zoom NaN", [&](CKanvoDoc& d, CVectorRect&) { d.m_PageInfo.Zoom = nan; }, true, true},
        {"zoom 1e30", [&](CKanvoDoc& d, CVectorRect&) { d.m_PageInfo.Zoom = 1e30f; }, true, true},
        {"page width 1e30", [&](CKanvoDoc& d, CVectorRect&) { d.m_PageInfo.PageWidth = 1e30f; }, true, true},
        {"shape id INT_MAX", [&](CKanvoDoc&, CVectorRect& s) { s.ObjectId = INT_MAX; }, true, true},
    };
    doc_test::TempDir dir;
    for (const Case& c : cases) {
        for (const char* name : {"hostile.kvd", "hostile.xml"}) {
            const bool archive = std::strstr(name, ".kvd") != nullptr;
            const std::string path = dir.File(name);
            {
                CKanvoDoc doc;
                auto* s = new CVectorRect;
                s->SetPosition(Gdiplus::PointF(300, 300), 80, 40, 0);
                doc.AddObject(s);
                c.spoil(doc, *s);
                std::filesystem::remove(path);
                // The XML's guidelines are read as the page record's values are, replaced when unusable:
                // a guideline of the XML keeps no rule its writer could break.
                const bool writes = c.archiveOpens || (!archive && std::strcmp(c.what, "guideline at 1e30") == 0);
                ASSERT_EQ(doc.SaveDocument(path.c_str()), writes ? TRUE : FALSE) << c.what << " in " << name;
                if (!writes) {
                    EXPECT_FALSE(std::filesystem::exists(path)) << c.what << " in " << name;
                    continue;
                }
            }
            const bool opens = archive ? c.archiveOpens : c.xmlOpens;
            if (!opens) {
                OneShapeDocument d;
                EXPECT_FALSE(d.doc.OnOpenDocument(path.c_str())) << c.what << " in " << name;
                d.ExpectAsItWas(c.what);
                continue;
            }
            CKanvoDoc doc;
            EXPECT_TRUE(doc.OnOpenDocument(path.c_str())) << c.what << " in " << name;
            EXPECT_EQ(doc.GetObjects().GetCount(), 1) << c.what << " in " << name;
            const PAGEINFO& p = doc.m_PageInfo;
            EXPECT_TRUE(std::isfinite(p.Zoom) && p.Zoom > 0 && p.Zoom <= bound) << c.what;
            EXPECT_TRUE(std::isfinite(p.PageWidth) && p.PageWidth > 0 && p.PageWidth <= bound) << c.what;
            DrawAll(doc);
        }
    }
    // The element of the finding, written by hand.
    const std::string path = dir.File("one.xml");
    doc_test::WriteText(path, "<KanvoDocument><Page><Objects><object type=\"Rectangle\" guid=\"1\"><Content>"
                              "<Position CenterX=\"1e30\" CenterY=\"10\" Width=\"10\" Height=\"10\" Angle=\"0\"/>"
                              "</Content></object></Objects></Page></KanvoDocument>");
    OneShapeDocument d;
    EXPECT_FALSE(d.doc.OnOpenDocument(path.c_str()));
    d.ExpectAsItWas("CenterX=\"1e30\"");
}
