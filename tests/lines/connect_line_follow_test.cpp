// The smart connector in a drawing: following the shapes it is glued to, body drops that glue its
// ends, nudges and locks, its archive record against bytes built by hand, its "ConnectLine"
// element, and the document's rescale.

#include "common/xml_navigator.h"
#include "connect_line_support.h"
#include "support/shape_xml_support.h"

using Gdiplus::PointF;
using namespace line_test;
using namespace connect_test;

namespace {

PointF ConnectPos(CExtendObj* t, int i)
{
    return t->GetConnectPointPos(nullptr, i);
}

// Two shapes and a connector drawn from the right point of the first to the left point of the
// second: (150, 100) to (350, 300).
struct Joined {
    Page p;
    Target* a = p.AddTarget(100, 100, 100, 50);
    Target* b = p.AddTarget(400, 300, 100, 50);
    CConnectLine* line = DrawConnector(p, CPoint(150, 100), {CPoint(200, 150), CPoint(350, 300)});

    void ExpectFollowing(const char* after)
    {
        SCOPED_TRACE(after);
        ASSERT_NE(line, nullptr);
        const Route& r = line->TempPT;
        ASSERT_GE(r.size(), 2u);
        const PointF s = ConnectPos(a, 1), e = ConnectPos(b, 3);
        ExpectAt(r.front(), s.X, s.Y);
        ExpectAt(r.back(), e.X, e.Y);
        ExpectAt(line->GetStartPos(), s.X, s.Y);
        ExpectAt(line->GetEndPos(), e.X, e.Y);
        EXPECT_TRUE(AxisParallel(r)) << Text(r);
        // The end segments keep their axes: both run vertically, as drawn.
        EXPECT_EQ(r[0].X, r[1].X) << Text(r);
        EXPECT_EQ(r[r.size() - 2].X, r.back().X) << Text(r);
        EXPECT_EQ(line->StartRec, (ConnectionRecord{1, 1, a->ObjectId, 0}));
        EXPECT_EQ(line->EndRec, (ConnectionRecord{3, 2, b->ObjectId, 0}));
        ASSERT_EQ(a->ConnectInfo.size(), 1u);
        ASSERT_EQ(b->ConnectInfo.size(), 1u);
        EXPECT_EQ(a->ConnectInfo[0], (ConnectionRecord{1, 1, line->ObjectId, 0}));
        EXPECT_EQ(b->ConnectInfo[0], (ConnectionRecord{3, 2, line->ObjectId, 0}));
        EXPECT_TRUE(Same(line->TempPT2, r));
    }
};

} // namespace

TEST(ConnectFollow, EndsFollowGluedShapesOnTheirAxes)
{
    Joined j;
    ASSERT_NE(j.line, nullptr);
    EXPECT_TRUE(Same(j.line->TempPT, {{150, 100}, {150, 120}, {350, 120}, {350, 300}})) << Text(j.line->TempPT);
    j.ExpectFollowing("drawing");
    j.a->Offset(10, 5);
    j.ExpectFollowing("moving the first shape");
    j.b->ResizeByHandle(20, 10, HANDLE_BOTTOM_RIGHT);
    j.ExpectFollowing("resizing the second shape");
    j.b->Offset(-30, 40);
    j.ExpectFollowing("moving the second shape");
    // Turned by 90 degrees, the first shape's right point is at its bottom; the start segment
    // stays vertical.
    j.a->RotateAt(90, j.a->CenterX, j.a->CenterY);
    j.ExpectFollowing("turning the first shape");
}

TEST(ConnectFollow, ABodyDropGluesBothEndsAndRenewsTheRoute)
{
    Page p;
    Target* a = p.AddTarget(100, 100, 100, 50); // right point (150, 100)
    Target* b = p.AddTarget(400, 300, 100, 50); // left point (350, 300)
    CConnectLine* line = WithRoute(p, {{145, 95}, {145, 200}, {345, 200}, {345, 295}});
    p.view.Select(line, FALSE);
    // Dragged by its middle segment's body by (3, 3): each end lands within 8 of a point.
    Page::Drag(line, CPoint(200, 200), {CPoint(203, 203)});
    EXPECT_EQ(line->StartRec.ObjID, a->ObjectId);
    EXPECT_EQ(line->EndRec.ObjID, b->ObjectId);
    ASSERT_EQ(a->ConnectInfo.size(), 1u);
    ASSERT_EQ(b->ConnectInfo.size(), 1u);
    const Route want = {{150, 100}, {150, 205}, {350, 205}, {350, 300}};
    EXPECT_TRUE(Same(line->TempPT, want)) << Text(line->TempPT);
    // Handles, path and saved route show the route as it now stands.
    EXPECT_TRUE(Same(line->TempPT2, want));
    const std::vector<CCtrlPt> h = Handles(*line);
    ASSERT_EQ(h.size(), 7u);
    ExpectAt(h.front().GetPos(), 150, 100);
    ExpectAt(h.back().GetPos(), 350, 300);
    EXPECT_EQ(h.front().Type, DWORD(CPT_GLUED_START));
    EXPECT_EQ(h.back().Type, DWORD(CPT_GLUED_END));
    EXPECT_EQ(line->Path.Path.GetPointCount(), 7);
    EXPECT_EQ(p.doc.RecordedActions(), std::vector<UINT>{kMove});
}

TEST(ConnectFollow, NudgesUnglueAndLocksStopEndAndBodyDrags)
{
    {
        Joined j;
        j.line->Offset(5, 0);
        EXPECT_LT(j.line->StartRec.Index, 0);
        EXPECT_LT(j.line->EndRec.Index, 0);
        EXPECT_TRUE(j.a->ConnectInfo.empty());
        EXPECT_TRUE(j.b->ConnectInfo.empty());
        ExpectAt(j.line->TempPT.front(), 155, 100);
    }
    for (DWORD lock : {DWORD(LOCK_BEGIN), DWORD(LOCK_END)}) {
        SCOPED_TRACE(lock);
        Page p;
        CConnectLine* line = WithRoute(p, {{0, 0}, {0, 100}, {200, 100}, {200, 200}});
        p.view.Select(line, FALSE);
        line->LockState = lock;
        const Route before = line->TempPT;
        Page::Drag(line, CPoint(100, 100), {CPoint(100, 150)}); // the middle segment still moves
        EXPECT_TRUE(Same(line->TempPT, {{0, 0}, {0, 150}, {200, 150}, {200, 200}})) << Text(line->TempPT);
        Page::Drag(line, CPoint(0, 0), {CPoint(30, 0)});
        Page::Drag(line, CPoint(200, 200), {CPoint(230, 200)});
        Page::Drag(line, CPoint(60, 150), {CPoint(100, 190)});
        // The locked end stays; a body drag is refused under either lock.
        if (lock == LOCK_BEGIN)
            ExpectAt(line->TempPT.front(), 0, 0);
        else
            ExpectAt(line->TempPT.back(), 200, 200);
        ExpectAt(line->TempPT[1], lock == LOCK_BEGIN ? 0 : 30, 150);
    }
}

TEST(ConnectFollow, AnEndDraggedFromOnePointToAnother)
{
    Joined j;
    Target* c = j.p.AddTarget(400, 500, 100, 50); // top point (400, 475)
    j.p.view.Select(j.line, FALSE);
    Page::Drag(j.line, CPoint(350, 300), {CPoint(380, 400), CPoint(397, 471)});
    EXPECT_EQ(j.line->EndRec, (ConnectionRecord{0, 2, c->ObjectId, 0}));
    EXPECT_TRUE(j.b->ConnectInfo.empty());
    ASSERT_EQ(c->ConnectInfo.size(), 1u);
    ExpectAt(j.line->TempPT.back(), 400, 475);
    EXPECT_TRUE(AxisParallel(j.line->TempPT)) << Text(j.line->TempPT);
    EXPECT_EQ(j.p.doc.RecordedActions().back(), kAdjustEnd);
}

TEST(ConnectFollow, DeletingAGluedShapeFreesTheEnd)
{
    Joined j;
    j.b->DetachConnectors();
    j.p.doc.DeleteShape(j.b);
    EXPECT_LT(j.line->EndRec.Index, 0);
    EXPECT_EQ(j.line->ConnectPoint.GetTail()->Type, DWORD(CPT_FREE_END));
    EXPECT_EQ(j.line->StartRec.ObjID, j.a->ObjectId);
}

namespace {

// A connector glued at its end to point 3 of shape 40, with the four-point route
// (100, 100), (100, 120), (300, 120), (300, 200), built from the record layouts.
Bytes ConnectorFixture(int special = 0, int handles = 7)
{
    const Route r = {{100, 100}, {100, 120}, {300, 120}, {300, 200}};
    Bytes f;
    f.root(0x42001001, 41, "CConnectLine", 99, 99, 202, 102, 0, 0, 200, 150);
    f.path({{0, {100, 100}},
            {1, {100, 110}},
            {1, {100, 120}},
            {1, {200, 120}},
            {1, {300, 120}},
            {1, {300, 160}},
            {1, {300, 200}}});
    // Start: Index, ObjID, Port, PackCode; then the end's.
    f.i32(-1).i32(0).i32(-1).i32(0);
    f.i32(3).i32(40).i32(2).i32(0);
    f.point(300, 200, 1, CPT_FREE_END).point(100, 100, 1, CPT_FREE_START);
    f.i32(special);
    // The route handles, class-tagged: the first names the class, the others refer to it.
    const struct {
        PointF at;
        DWORD type;
    } layout[] = {{{100, 100}, CPT_FREE_START}, {{100, 110}, CPT_SEG_VERTICAL | CPT_MARKER},
                  {{100, 120}, CPT_JOINT},      {{200, 120}, CPT_SEG_HORIZONTAL | CPT_MARKER},
                  {{300, 120}, CPT_JOINT},      {{300, 160}, CPT_SEG_VERTICAL | CPT_MARKER},
                  {{300, 200}, CPT_GLUED_END}};
    f.u16(uint16_t(handles));
    for (int i = 0; i < handles; ++i) {
        if (i == 0)
            f.newClass("CCtrlPt");
        else
            f.u16(0x8001);
        f.point(layout[i].at.X, layout[i].at.Y, 1, layout[i].type);
    }
    for (int list = 0; list < 2; ++list) {
        f.u16(uint16_t(r.size()));
        for (const PointF& p : r)
            f.f32(p.X).f32(p.Y);
    }
    return f;
}

} // namespace

TEST(ConnectArchive, LoadsTheHandBuiltRecordAsStoredAndStoresTheSameBytes)
{
    const std::vector<BYTE> fixture = ConnectorFixture().b;
    CConnectLine line;
    doc_test::ReadRecord(line, fixture);
    EXPECT_EQ(line.TypeCode, 0x42001001u);
    EXPECT_EQ(line.EndRec, (ConnectionRecord{3, 2, 40, 0}));
    EXPECT_TRUE(Same(line.TempPT, {{100, 100}, {100, 120}, {300, 120}, {300, 200}}));
    EXPECT_TRUE(Same(line.TempPT2, line.TempPT));
    EXPECT_EQ(line.ConnectPoint.GetCount(), 7);
    EXPECT_FALSE(line.bSpecial);
    EXPECT_FALSE(line.bDrawing);
    EXPECT_EQ(doc_test::RecordOf(line), fixture);

    // bSpecial reads 1 only from a stored 1, and is written back as 1.
    for (int stored : {1, 5}) {
        CConnectLine special;
        doc_test::ReadRecord(special, ConnectorFixture(stored).b);
        EXPECT_EQ(special.bSpecial, stored == 1 ? TRUE : FALSE);
    }
    CConnectLine one;
    doc_test::ReadRecord(one, ConnectorFixture(1).b);
    EXPECT_EQ(doc_test::RecordOf(one), ConnectorFixture(1).b);
}

TEST(ConnectArchive, HandlesThatDoNotFitTheRouteAreRenewed)
{
    CConnectLine line;
    doc_test::ReadRecord(line, ConnectorFixture(0, 3).b);
    const std::vector<CCtrlPt> h = Handles(line);
    ASSERT_EQ(h.size(), 7u);
    ExpectAt(h[3].GetPos(), 200, 120);
    EXPECT_EQ(h[3].Type, DWORD(CPT_SEG_HORIZONTAL | CPT_MARKER));
    EXPECT_EQ(h.back().Type, DWORD(CPT_GLUED_END));
    // Renewed without simplifying.
    EXPECT_TRUE(Same(line.TempPT, {{100, 100}, {100, 120}, {300, 120}, {300, 200}}));
    EXPECT_TRUE(Same(line.TempPT2, line.TempPT));
}

TEST(ConnectArchive, PointCountsBeyondTheBytesFailCleanly)
{
    Bytes f = ConnectorFixture();
    // Cut after the handles and claim a huge route.
    f.b.resize(f.b.size() - 2 * (2 + 4 * 8));
    f.u16(0xFFFF).i32(100000000).f32(1).f32(2);
    CConnectLine line;
    EXPECT_ANY_THROW(doc_test::ReadRecord(line, f.b));
}

TEST(ConnectArchive, SaveLoadSaveKeepsGlueAndRoute)
{
    Joined j;
    const std::vector<BYTE> first = StoreShapes(j.p.doc);
    Page q;
    LoadShapes(q.doc, first);
    auto* line = dynamic_cast<CConnectLine*>(q.doc.FindObjectById(j.line->ObjectId));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->StartRec, j.line->StartRec);
    EXPECT_EQ(line->EndRec, j.line->EndRec);
    EXPECT_TRUE(Same(line->TempPT, j.line->TempPT));
    EXPECT_EQ(StoreShapes(q.doc), first);
}

TEST(ConnectXml, ElementNamesOrderAndFormats)
{
    Page p;
    CConnectLine* line = WithRoute(p, {{10, 20}, {10, 60.5f}, {110.25f, 60.5f}});
    line->bSpecial = TRUE;
    line->EndRec = ConnectionRecord{2, 2, 77, 0};
    const std::string text = WriteShapeXml(*line);
    const std::string id = std::to_string(line->ObjectId);
    const char* const inOrder[] = {
        "<object type=\"ConnectLine\" guid=\"",
        "<Content>",
        "<SubID>0</SubID>",
        "<Position CenterX=",
        "<Format ",
        "<LineInfo ",
        "<PropertiesInfo ",
        "</Format>",
        "<SubTextObj",
        "<CptAlter Count=\"0\"",
        "<ConnectPoint Count=\"5\">",
        "<CtrlPt Type=\"8\" XCenter=\"10.00\" YCenter=\"20.00\"",
        "<TempPT Count=\"3\">",
        "<TemptPoint PointX=\"10.00\" PointY=\"20.00\"/>",
        "<TemptPoint PointX=\"10.00\" PointY=\"60.50\"/>",
        "<TemptPoint PointX=\"110.25\" PointY=\"60.50\"/>",
        "<TempPT2 Count=\"3\">",
        ("<ConectLineInfo Start_Index=\"-1\" Start_Port=\"-1\" Start_ObjID=\"0\" Start_PackCode=\"0\" "
         "End_Index=\"2\" End_Port=\"2\" End_ObjID=\"77\" End_PackCode=\"0\" bSpecial=\"TRUE\">"),
        // The two end points (kinds as the default constructor leaves them).
        "<CtrlPt Type=\"32\" XCenter=\"10.00\" YCenter=\"20.00\"",
        "<CtrlPt Type=\"32\" XCenter=\"110.25\" YCenter=\"60.50\"",
        "</ConectLineInfo>",
    };
    size_t at = 0;
    for (const char* piece : inOrder) {
        const size_t found = text.find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece << "\nafter " << at << " in\n" << text;
        at = found + std::strlen(piece);
    }
    EXPECT_EQ(text.find("Hyperlink"), std::string::npos);
    EXPECT_NE(text.find("<Format LockState=\"0\" SelectState=\"0\">"), std::string::npos) << text;

    // Read back: the route rebuilt, bSpecial kept; "true" in lower case reads as 0.
    CConnectLine back;
    back.SetDocument(&p.doc);
    ReadShapeXml(back, text);
    EXPECT_TRUE(Same(back.TempPT, line->TempPT)) << Text(back.TempPT);
    EXPECT_EQ(back.ConnectPoint.GetCount(), 5);
    EXPECT_TRUE(back.bSpecial);
    EXPECT_EQ(back.EndRec, (ConnectionRecord{2, 2, 77, 0}));
    std::string lower = text;
    lower.replace(lower.find("bSpecial=\"TRUE\""), 15, "bSpecial=\"true\"");
    CConnectLine fromLower;
    ReadShapeXml(fromLower, lower);
    EXPECT_FALSE(fromLower.bSpecial);
}

TEST(ConnectXml, CountsReadOnlyTheChildrenThatAreThere)
{
    const std::string text = "<Objects><object type=\"ConnectLine\" guid=\"5\"><Content>"
                             "<CptAlter Count=\"2000000000\"><CtrlPt Type=\"512\"/></CptAlter>"
                             "<ConnectPoint Count=\"2000000000\"/>"
                             "<TempPT Count=\"2000000000\"><TemptPoint PointX=\"0\" PointY=\"0\"/>"
                             "<TemptPoint PointX=\"0\" PointY=\"50\"/></TempPT>"
                             "<TempPT2 Count=\"-7\"/></Content></object></Objects>";
    CConnectLine line;
    ReadShapeXml(line, text);
    EXPECT_EQ(line.CptAlter.GetCount(), 1);
    EXPECT_TRUE(Same(line.TempPT, {{0, 0}, {0, 50}}));
    EXPECT_EQ(line.ConnectPoint.GetCount(), 3);
}

TEST(ConnectFollow, TheDocumentsRescaleKeepsTheRoute)
{
    Joined j;
    const Route before = j.line->TempPT;
    std::vector<CBaseObj*> shapes;
    for (POSITION pos = j.p.doc.GetObjects().GetHeadPosition(); pos;)
        shapes.push_back(static_cast<CBaseObj*>(j.p.doc.GetObjects().GetNext(pos)));
    const float left = j.p.doc.m_PageInfo.LeftMargin, top = j.p.doc.m_PageInfo.TopMargin;
    j.p.doc.ScaleWithLabels(shapes, 1.0f, 2.0f);
    Route doubled;
    for (const PointF& p : before)
        doubled.emplace_back(left + 2 * (p.X - left), top + 2 * (p.Y - top));
    EXPECT_TRUE(Same(j.line->TempPT, doubled)) << Text(j.line->TempPT);
    j.p.doc.ScaleWithLabels(shapes, 2.0f, 1.0f);
    EXPECT_TRUE(Same(j.line->TempPT, before)) << Text(j.line->TempPT);
    ExpectAt(j.line->TempPT.front(), ConnectPos(j.a, 1).X, ConnectPos(j.a, 1).Y);
}
