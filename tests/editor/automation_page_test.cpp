#include "automation_fixture.h"

#include "platform/com/property_bag.h"
#include "support/doc_test_support.h"

#include <cmath>
#include <functional>
#include <memory>

namespace {

// Shown by its own style: the container window of the tests stays hidden.
bool Shown(CWnd& w)
{
    return (w.GetStyle() & WS_VISIBLE) != 0;
}

uint32_t PagePixel(CKanvoView* view, int x, int y)
{
    HBITMAP h = view->RenderPageBitmap(FALSE);
    EXPECT_NE(h, nullptr);
    std::unique_ptr<Gdiplus::Bitmap> picture(Gdiplus::Bitmap::FromHBITMAP(h, nullptr));
    ::DeleteObject(h);
    return picture->Pixels().GetPixel(x, y) & 0x00FFFFFF;
}

} // namespace

TEST_F(AutomationTest, PaperSizeHoldsOnlyOnACustomPageAndOrientationTurnsIt)
{
    Call("SetPagePaperSize", {F(500), F(400)});
    EXPECT_EQ(Call("GetPagePaperWidth"), F(793.8f));
    EXPECT_EQ(Call("GetPagePaperHeight"), F(1122.66f));
    Call("SetPageOrient", {S(1)});
    EXPECT_EQ(Call("GetPageOrient"), S(1));
    EXPECT_EQ(Call("GetPagePaperWidth"), F(1122.66f));
    EXPECT_EQ(Call("GetPagePaperHeight"), F(793.8f));
    Call("SetPageOrient", {S(0)});
    Call("SetPaperSizeByPrint", {S(31)});
    Call("SetPagePaperSize", {F(500), F(400)});
    EXPECT_EQ(Call("GetPagePaperWidth"), F(500));
    EXPECT_EQ(Call("GetPagePaperHeight"), F(400));
    EXPECT_EQ(Doc()->m_PageInfo.PageRect.Width, 500.0f); // the page rectangles follow
    // Not a number: refused, the page kept.
    EXPECT_EQ(CallError("SetPagePaperSize", {F(NAN), F(400)}), "exception: parameter 1 is not a finite number");
    EXPECT_EQ(CallError("SetPageMargin", {F(1), F(2), F(INFINITY), F(4)}),
              "exception: parameter 3 is not a finite number");
    EXPECT_EQ(Call("GetPagePaperWidth"), F(500));
    // No undo step, no modified flag, no repaint.
    EXPECT_EQ(Doc()->GetUndoStack().GetUndoList().size(), 1u);
}

TEST_F(AutomationTest, MarginsAndTheRulerAndGridValuesAreStoredAsGiven)
{
    Call("SetPageMargin", {F(10), F(20), F(30), F(40)});
    EXPECT_EQ(Call("GetPageLeftMargin"), F(10));
    EXPECT_EQ(Call("GetPageTopMargin"), F(20));
    EXPECT_EQ(Call("GetPageRightMargin"), F(30));
    EXPECT_EQ(Call("GetPageBottomMargin"), F(40));
    EXPECT_EQ(Doc()->m_PageInfo.PageRect.X, 10.0f);
    EXPECT_EQ(Doc()->m_PageInfo.PageRect.Y, 20.0f);
    struct Case {
        const char* set;
        VARIANT value;
        const char* get;
    } cases[] = {
        {"SetRulerUnit", S(2), "GetRulerUnit"},    {"SetRulerUnit", S(7), "GetRulerUnit"},
        {"SetGridSpace", F(2.5f), "GetGridSpace"}, {"SetSubGridNum", S(5), "GetSubGridNum"},
        {"SetGridStyle", S(1), "GetGridStyle"},
    };
    for (const Case& c : cases) {
        Call(c.set, {c.value});
        EXPECT_EQ(Call(c.get), c.value) << c.set;
    }
}

// A margin below zero puts the page's edge outside the canvas, which then starts inside the page:
// the margins are set, saved and read back in both formats, and the page picture holds the part of
// the page the canvas covers, with the shapes where the canvas puts them, and white beyond. Margins
// that leave no canvas give an empty one, never one below zero.
TEST_F(AutomationTest, NegativeMarginsAreStoredReadBackAndDrawn)
{
    Call("SetPageMargin", {F(-50), F(-30.5f), F(20), F(-10)});
    EXPECT_EQ(Call("GetPageLeftMargin"), F(-50));
    EXPECT_EQ(Call("GetPageTopMargin"), F(-30.5f));
    EXPECT_EQ(Call("GetPageRightMargin"), F(20));
    EXPECT_EQ(Call("GetPageBottomMargin"), F(-10));
    const PAGEINFO& page = Doc()->m_PageInfo;
    EXPECT_EQ(page.PageRect.X, -50.0f);
    EXPECT_EQ(page.PageRect.Y, -30.5f);
    const Gdiplus::SizeF extent = Doc()->GetPageExtent();
    EXPECT_FLOAT_EQ(extent.Width, page.PageWidth - 30);
    EXPECT_FLOAT_EQ(extent.Height, page.PageHeight - 40.5f);

    // A red square at the canvas's corner lies 50 and 30 pixels into the page; the paper is green
    // where the canvas covers the page.
    CVectorRect* r = AddRect(20, 20, 40, 40);
    Call("SetColorFill", {L(r->ObjectId), C(0x0000FF)});
    Call("SetPagePaperBkColor", {C(0x00FF00)});
    EXPECT_EQ(PagePixel(View(), 70, 50), 0xFF0000u);
    EXPECT_EQ(PagePixel(View(), 100, 200), 0x00FF00u);
    EXPECT_EQ(PagePixel(View(), 10, 200), 0xFFFFFFu);
    EXPECT_EQ(PagePixel(View(), 100, 10), 0xFFFFFFu);

    doc_test::TempDir dir;
    for (const char* name : {"margins.kvd", "margins.xml"}) {
        const std::string path = dir.File(name);
        ASSERT_EQ(Call("SaveDocument", {Str(path)}), B(true)) << name;
        CKanvoDoc back;
        ASSERT_TRUE(back.OnOpenDocument(path.c_str())) << name;
        EXPECT_EQ(back.m_PageInfo.LeftMargin, -50.0f) << name;
        EXPECT_EQ(back.m_PageInfo.TopMargin, -30.5f) << name;
        EXPECT_EQ(back.m_PageInfo.RightMargin, 20.0f) << name;
        EXPECT_EQ(back.m_PageInfo.BottomMargin, -10.0f) << name;
        EXPECT_EQ(back.m_PageInfo.PageRect.X, -50.0f) << name;
    }

    Call("SetPageMargin", {F(-1000), F(-2000), F(-1000), F(0)});
    EXPECT_EQ(Doc()->GetPageExtent().Width, 0.0f);
    EXPECT_EQ(Doc()->GetPageExtent().Height, 0.0f);
    EXPECT_EQ(Doc()->GetScrollExtent(), CSize(0, 0));
}

TEST_F(AutomationTest, PageColoursAreStoredOpaqueAndDrawn)
{
    struct Case {
        const char* set;
        const char* get;
        DWORD PAGEINFO::*field;
    } cases[] = {
        {"SetPagePaperBkColor", "GetPagePaperBkColor", &PAGEINFO::PaperColor},
        {"SetPageMarginColor", "GetPageMarginColor", &PAGEINFO::DeskColor},
        {"SetGridColor", "GetGridColor", &PAGEINFO::GridColor},
    };
    for (const Case& c : cases) {
        Call(c.set, {C(0x000000FF)});
        EXPECT_EQ(Call(c.get), C(0x000000FF)) << c.set;
        EXPECT_EQ(Doc()->m_PageInfo.*(c.field), 0xFFFF0000u) << c.set;
        Call(c.set, {C(0x80000000u | COLOR_WINDOW)});
        EXPECT_EQ(Call(c.get), C(GetSysColor(COLOR_WINDOW))) << c.set;
    }
    Call("SetPagePaperBkColor", {C(0x000000FF)});
    EXPECT_EQ(PagePixel(View(), 5, 5), 0xFF0000u);
}

// Each property put runs its handler and marks the control modified.
TEST_F(AutomationTest, PropertyPutsApplyTheirValueAndMarkTheControlModified)
{
    PAGEINFO& page = Doc()->m_PageInfo;
    struct Case {
        const char* name;
        VARIANT value;
        std::function<bool()> applied;
    } cases[] = {
        {"nLeftMargin", S(50),
         [&] { return page.LeftMargin == 50 && page.TopMargin == 189 && page.RightMargin == 189; }},
        // Each margin property sets its own margin.
        {"nRightMargin", S(100),
         [&] { return page.RightMargin == 100 && page.TopMargin == 189 && page.BottomMargin == 189; }},
        {"nTopMargin", S(70), [&] { return page.TopMargin == 70 && page.RightMargin == 100; }},
        {"nBottomMargin", S(-5), [&] { return page.BottomMargin == -5 && page.PageRect.Y == 70; }},
        {"clrPaper", C(0x000000FF), [&] { return page.PaperColor == 0xFFFF0000; }},
        {"clrMargin", C(0x00FF0000), [&] { return page.DeskColor == 0xFF0000FF; }},
        {"clrGrid", C(0x80000000u | COLOR_WINDOW),
         [&] {
             return page.GridColor ==
                    (0xFF000000u | (GetRValue(GetSysColor(COLOR_WINDOW)) << 16) |
                     (GetGValue(GetSysColor(COLOR_WINDOW)) << 8) | GetBValue(GetSysColor(COLOR_WINDOW)));
         }},
        {"clrTemplateBk", C(0x80000005), [&] { return Frame()->clrTemplateBk == 0x80000005; }},
        {"bShowToolBar", B(false), [&] { return !Shown(Frame()->GetToolBar()); }},
        {"bShowToolBar", B(true), [&] { return Shown(Frame()->GetToolBar()); }},
        {"bShowTemplate", B(false), [&] { return !Frame()->m_bShowTemplateBar && !Shown(Frame()->GetTemplateBar()); }},
    };
    for (const Case& c : cases) {
        ctrl->SetModifiedFlag(FALSE);
        Put(c.name, c.value);
        EXPECT_TRUE(c.applied()) << c.name;
        EXPECT_TRUE(ctrl->IsModified()) << c.name;
    }
    // A switch whose command has no handler yet keeps the value stored.
    for (const char* name : {"bShowGrid", "bShowRuler"}) {
        ctrl->SetModifiedFlag(FALSE);
        Put(name, B(false));
        EXPECT_EQ(Call(name), B(false)) << name;
        EXPECT_TRUE(ctrl->IsModified()) << name;
    }
    // Loading a bag applies nothing.
    CPropertyBag bag;
    bag.Parse("_Version=65536\nnLeftMargin=10\nclrPaper=255\nbShowToolBar=FALSE\n");
    ctrl->SetModifiedFlag(FALSE);
    ASSERT_EQ(ctrl->Load(bag), S_OK);
    EXPECT_EQ(ctrl->nLeftMargin, 10);
    EXPECT_EQ(page.LeftMargin, 50.0f);
    EXPECT_EQ(page.PaperColor, 0xFFFF0000u);
    EXPECT_TRUE(Shown(Frame()->GetToolBar()));
    EXPECT_FALSE(ctrl->IsModified());
}

TEST_F(AutomationTest, SwitchMethodsEndInTheWantedState)
{
    // The toolbar and the template bar: any non-zero value shows.
    Call("ShowToolBar", {L(0)});
    EXPECT_FALSE(Shown(Frame()->GetToolBar()));
    EXPECT_EQ(Call("bShowToolBar"), B(false)) << "the property reads the toolbar's state";
    Call("ShowToolBar", {L(5)});
    EXPECT_TRUE(Shown(Frame()->GetToolBar()));
    EXPECT_EQ(Call("bShowToolBar"), B(true));
    for (int round = 0; round < 2; ++round) {
        Call("ShowTemplates", {B(false)});
        EXPECT_FALSE(Frame()->m_bShowTemplateBar);
        EXPECT_FALSE(Shown(Frame()->GetTemplateBar()));
    }
    Call("ShowTemplates", {L(5)});
    EXPECT_TRUE(Frame()->m_bShowTemplateBar);
    EXPECT_TRUE(Shown(Frame()->GetTemplateBar()));

    // The view's display switches: either the command runs and the switch ends as asked, or the
    // command has no handler yet and nothing changes.
    struct Switch {
        const char* method;
        UINT command;
        std::function<bool()> shown;
    } switches[] = {
        {"ShowGrid", 32821, [&] { return Doc()->m_PageInfo.bShowGrid != 0; }},
        {"ShowRuler", 32822, [&] { return Doc()->m_PageInfo.bShowRuler != 0; }},
        {"ShowGuideLine", 32823, [&] { return Doc()->m_PageInfo.bShowGuideline != 0; }},
        {"ShowConnectDot", 32824, [&] { return (View()->ViewFlags & 0x2) != 0; }},
    };
    for (const Switch& s : switches) {
        AFX_CMDHANDLERINFO info;
        const bool handled = View()->OnCmdMsg(s.command, CN_COMMAND, nullptr, &info) != FALSE;
        const bool before = s.shown();
        for (const VARIANT& value : {L(5), L(0), L(0), B(true)}) {
            const std::string error = CallError(s.method, {value});
            if (!handled) {
                EXPECT_EQ(error, "exception: not available yet") << s.method;
                EXPECT_EQ(s.shown(), before) << s.method;
            } else {
                EXPECT_EQ(error, "") << s.method;
                EXPECT_EQ(s.shown(), value.lVal != 0) << s.method << " " << value.lVal;
            }
        }
    }
}
