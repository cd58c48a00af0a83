/*
 * Drives the control in process on the headless backend, covering its start-up, timer, saving on
 * close, dispatch properties, property bag, verbs and colours, and the module-wide start-up state
 * its instances share. A test gets a control from the class factory and, where it needs a window,
 * frame or document, sites it in the fixture's host window. Closing is checked through Deactivate,
 * after which the control and its template can still be read because the test holds a reference.
 * The backend is shared by the tests, so the fixture resets it on both sides of each one. Tests
 * that read start-up counts depend on earlier controls having been released.
 */
#include "document/kanvo_doc.h"
#include "document/undo_stack.h"
#include "editor/control_module.h"
#include "editor/kanvo_view.h"
#include "editor/main_frame.h"
#include "editor/vistrel_ctrl.h"
#include "platform/com/dispatch_driver.h"
#include "platform/gfx/gdiplus.h"
#include "platform/win/headless/headless_backend.h"
#include "sdk/vistrel_ids.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A container's window and a control sited in it, as the control's class factory makes it.
class ControlTest : public ::testing::Test {
protected:
    // The backend is borrowed, not owned: Install returns a reference, and TearDown resets it
    // without deleting it. The reset comes before the host window is made, because a later one
    // would act on a backend that already holds it.
    void SetUp() override
    {
        backend = &vistrel::HeadlessBackend::Install();
        backend->Reset();
        // Hidden, so that the message loop's own idle update leaves the control's tree alone.
        ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 600), nullptr, 0));
    }
    // GoogleTest runs this even when the ASSERT in SetUp has failed, so there may be no host
    // window to destroy.
    void TearDown() override
    {
        if (host.m_hWnd)
            host.DestroyWindow();
        backend->Reset();
    }
    // A new control from the module's factory, one reference held by the caller.
    CVistrelCtrl* MakeControl()
    {
        IClassFactory* factory = nullptr;
        // EXPECT and not ASSERT, because the fatal macros return without a value and so compile
        // only in void functions.
        EXPECT_EQ(DllGetClassObject(vistrel::ids::CLSID_Vistrel, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
                  S_OK);
        IDispatch* dispatch = nullptr;
        EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
        // This gives back the factory's reference only. The one handed to the caller is the one
        // CreateInstance put in dispatch.
        factory->Release();
        // The cast goes through COleControl so that the compiler adjusts the pointer from the
        // IDispatch base to the whole object. Nothing is checked at run time: it holds because
        // this factory makes CVistrelCtrl objects.
        return static_cast<CVistrelCtrl*>(static_cast<COleControl*>(dispatch));
    }
    // Activates the control at the size it asks for itself, 810 by 480 when new. A failed ASSERT
    // in here ends Site alone, not the test that called it.
    void Site(CVistrelCtrl* c)
    {
        SIZE extent{};
        c->GetExtent(&extent);
        ASSERT_EQ(c->Activate(&host, CRect(0, 0, extent.cx, extent.cy)), S_OK);
    }
    vistrel::HeadlessBackend* backend = nullptr;
    CWnd host;
};

// Counts WM_IDLEUPDATECMDUI, as a toolbar button deep in the frame would see it.
class UpdateCounter : public CWnd {
public:
    int count = 0;
    WPARAM lastWParam = 0;
    // The message is counted and then still passed on, so the window behaves as a plain CWnd
    // would.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_IDLEUPDATECMDUI) {
            ++count;
            lastWParam = wParam;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The process id in the name keeps test programs running side by side apart. A folder left by an
// earlier process with the same id is emptied first; the tests remove their folder at the end.
fs::path TempDir(const char* name)
{
    fs::path p = fs::temp_directory_path() / (std::string("vistrel-ctrl-") + name + "-" + std::to_string(getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

} // namespace

TEST_F(ControlTest, ComesUpWithFrameViewAndANewDocument)
{
    CVistrelCtrl* c = MakeControl();
    SIZE extent{};
    c->GetExtent(&extent);
    EXPECT_EQ(extent.cx, 810);
    EXPECT_EQ(extent.cy, 480);
    EXPECT_EQ(c->GetMainFrame(), nullptr); // no window, no editor
    Site(c);
    CMainFrame* frame = c->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetParent(), c);
    CRect client, frameRect;
    c->GetClientRect(&client);
    frame->GetWindowRect(&frameRect);
    // Sizes only: frameRect is in screen coordinates and client in the control's own, so their
    // corners need not agree.
    EXPECT_EQ(frameRect.Width(), client.Width());
    EXPECT_EQ(frameRect.Height(), client.Height());
    EXPECT_EQ(c->GetBorderStyle(), 1);
    CKanvoDoc* doc = c->GetKanvoDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(c->GetKanvoView(), nullptr);
    EXPECT_EQ(c->GetKanvoView()->GetParentFrame(), frame);
    EXPECT_TRUE(doc->GetShapeList().empty());
    // A new document has no shapes but already one undo entry, so an untouched list has size 1,
    // not 0.
    ASSERT_EQ(doc->GetUndoStack().GetUndoList().size(), 1u);
    EXPECT_EQ(doc->GetUndoStack().GetUndoList().front()->ActionName, "New");
    EXPECT_TRUE(backend->MessageBoxLog().empty());
    c->Release();
}

TEST_F(ControlTest, UpdateTimerReachesEveryDescendantOnTheVirtualClock)
{
    CVistrelCtrl* c = MakeControl();
    Site(c);
    // A grandchild of the control: a child of the view.
    UpdateCounter grandchild;
    ASSERT_TRUE(grandchild.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), c->GetKanvoView(), 1));
    // The period is 300: nothing at 299, the first update at 300, then two more at 600 and 900
    // once the clock has moved on by 600, which makes 3.
    backend->AdvanceClock(299);
    EXPECT_EQ(grandchild.count, 0);
    backend->AdvanceClock(1);
    EXPECT_EQ(grandchild.count, 1);
    // In MFC this parameter is the flag to disable commands that have no handler, so TRUE greys
    // them.
    EXPECT_EQ(grandchild.lastWParam, WPARAM(TRUE));
    backend->AdvanceClock(600);
    EXPECT_EQ(grandchild.count, 3);
    // Any timer id arriving at the control does the same.
    c->SendMessage(WM_TIMER, 5, 0);
    EXPECT_EQ(grandchild.count, 4);
    // The counter is a local object and a child of the view, so its window goes before the control
    // takes the view down.
    grandchild.DestroyWindow();
    c->Release();
}

TEST_F(ControlTest, DestroyingClearsTheModifiedFlagAndWritesNothing)
{
    const fs::path dir = TempDir("destroy");
    const fs::path cwd = fs::current_path();
    // A save under a relative name would land in the current directory. Making that an empty
    // folder lets the is_empty check below catch it.
    fs::current_path(dir);
    CVistrelCtrl* c = MakeControl();
    Site(c);
    CKanvoDoc* doc = c->GetKanvoDoc();
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag(TRUE);
    // Fetched while the control is active and read after Deactivate, when the document can no
    // longer be asked anything.
    CControlDocTemplate* t = c->GetDocTemplate();
    c->Deactivate();
    EXPECT_EQ(t->GetDocument(), nullptr); // closed with its frame
    EXPECT_TRUE(fs::is_empty(dir));
    // The folder must stop being the current directory before it is removed.
    fs::current_path(cwd);
    c->Release();
    fs::remove_all(dir);
}

TEST_F(ControlTest, ModifiedFlagBeforeCloseIsCleared)
{
    CVistrelCtrl* c = MakeControl();
    Site(c);
    CKanvoDoc* doc = c->GetKanvoDoc();
    doc->SetModifiedFlag(TRUE);
    // Called directly, not by closing, so that the document is still there to have its flag read.
    // With no path recorded, the flag is cleared and the path stays empty.
    c->GetDocTemplate()->SaveDocumentFile();
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(c->GetDocTemplate()->GetDocumentPath().IsEmpty());
    c->Release();
}

TEST_F(ControlTest, OpenedFileIsWrittenBackWhenTheControlCloses)
{
    const fs::path dir = TempDir("open");
    // A document with one shape, saved as an archive by the document itself.
    const fs::path file = dir / "drawing.kvd";
    {
        CVistrelCtrl* c = MakeControl();
        Site(c);
        ASSERT_TRUE(c->GetKanvoDoc()->OnSaveDocument(file.c_str()));
        c->Release();
    }
    CVistrelCtrl* c = MakeControl();
    Site(c);
    CControlDocTemplate* t = c->GetDocTemplate();
    // Opening through the template is what records the path that closing writes to. The first
    // control above only produced the file.
    ASSERT_NE(t->OpenDocumentFile(file.c_str(), TRUE), nullptr);
    EXPECT_EQ(t->GetDocumentPath(), file.string());
    CKanvoDoc* doc = c->GetKanvoDoc();
    ASSERT_NE(doc, nullptr);
    // Flipped from whatever was read, 1 to 0 and anything else to 1, so the reread value cannot be
    // the one already in the file. It is assigned with no SetModifiedFlag call, so the write does
    // not wait for one from the test.
    const BOOL changed = doc->m_PageInfo.bShowGrid == 1 ? 0 : 1; // a change that the archive keeps
    doc->m_PageInfo.bShowGrid = changed;
    // With the old file gone, one found after Deactivate must have been written by the close.
    fs::remove(file);
    c->Deactivate();
    ASSERT_TRUE(fs::exists(file));
    // The written archive reads back with the change.
    CKanvoDoc reread;
    ASSERT_TRUE(reread.OnOpenDocument(file.c_str()));
    EXPECT_EQ(reread.m_PageInfo.bShowGrid, changed);
    c->Release();
    fs::remove_all(dir);
}

TEST_F(ControlTest, OpeningAFolderGivesANewDocumentAndKeepsThePath)
{
    const fs::path dir = TempDir("folder");
    CVistrelCtrl* c = MakeControl();
    Site(c);
    CControlDocTemplate* t = c->GetDocTemplate();
    CDocument* doc = t->OpenDocumentFile(dir.c_str(), TRUE);
    ASSERT_NE(doc, nullptr);
    // The template and the document differ here: the template remembers the folder, while the
    // document has no path name of its own.
    EXPECT_EQ(t->GetDocumentPath(), dir.string());
    EXPECT_TRUE(doc->GetPathName().IsEmpty());
    c->Release();
    fs::remove_all(dir);
}

TEST_F(ControlTest, PropertiesThroughDispatchMarkModified)
{
    CVistrelCtrl* c = MakeControl();
    // MFC's driver releases its pointer when destroyed unless told otherwise, which is why this
    // test has no Release of its own.
    COleDispatchDriver driver(static_cast<IDispatch*>(c));
    EXPECT_FALSE(c->IsModified());
    // Names in any case.
    EXPECT_EQ(driver.GetDispId("BSHOWGRID"), 4);
    EXPECT_EQ(driver.GetDispId("clrtemplatebk"), 12);
    driver.SetProperty(4, VT_BOOL, VARIANT::Bool(false));
    EXPECT_TRUE(c->IsModified());
    EXPECT_EQ(c->bShowGrid, FALSE);
    EXPECT_EQ(driver.GetProperty(4, VT_BOOL), VARIANT::Bool(false));
    // Coercion on the way in: 5 to BOOL, 2.5 to short (half to even), "12" to a colour.
    driver.SetProperty(1, VT_I4, VARIANT::Long(5));
    // Any nonzero number becomes exactly TRUE, so the 5 is stored as 1.
    EXPECT_EQ(c->bShowToolBar, TRUE);
    driver.InvokeHelper(8, DISPATCH_PROPERTYPUT, VT_EMPTY, {}, {VARIANT::Float(2.5f)});
    EXPECT_EQ(c->nLeftMargin, 2);
    driver.InvokeHelper(5, DISPATCH_PROPERTYPUT, VT_EMPTY, {}, {VARIANT::String("12")});
    EXPECT_EQ(c->clrPaper, 12u);
    // A put without a window only stores the value.
    EXPECT_EQ(c->GetMainFrame(), nullptr);
    try {
        driver.InvokeHelper(9, DISPATCH_PROPERTYPUT, VT_EMPTY, {}, {VARIANT::String("x")}, "nRightMargin");
        ADD_FAILURE();
    } catch (const vistrel::DispatchError& e) {
        EXPECT_STREQ(e.what(), "type mismatch in parameter 1");
    }
    // The conversion fails before the store, so the margin keeps its starting value.
    EXPECT_EQ(c->nRightMargin, 189);
}

TEST_F(ControlTest, MembersThatNeedTheWindowFailWithoutOne)
{
    CVistrelCtrl* c = MakeControl();
    try {
        c->RequireView();
        ADD_FAILURE();
    } catch (const COleDispatchException& e) {
        EXPECT_EQ(e.m_strDescription, "the control has no window");
    }
    Site(c);
    // The same control that threw now returns its view: the check is made on each call and an
    // earlier failure leaves nothing behind.
    EXPECT_NE(c->RequireView(), nullptr);
    c->Release();
}

TEST_F(ControlTest, BagHoldsTheTwelveInExchangeOrderAfterTheVersion)
{
    CVistrelCtrl* c = MakeControl();
    c->bShowGrid = FALSE;
    c->clrGrid = 0x80000005;
    c->nTopMargin = -7;
    CPropertyBag bag;
    ASSERT_EQ(c->Save(bag, TRUE), S_OK);
    // The order is not that of the dispatch ids: bShowGrid has id 4 and comes first, bShowToolBar
    // has id 1 and comes fourth. Colours are written unsigned, so 0x80000005 reads 2147483653,
    // while margins keep their sign.
    EXPECT_EQ(bag.Text(), "_Version=65536\n"
                          "bShowGrid=FALSE\n"
                          "bShowRuler=TRUE\n"
                          "bShowTemplate=TRUE\n"
                          "bShowToolBar=TRUE\n"
                          "clrGrid=2147483653\n"
                          "clrMargin=11442576\n"
                          "clrPaper=16777215\n"
                          "nBottomMargin=189\n"
                          "nTopMargin=-7\n"
                          "nLeftMargin=189\n"
                          "nRightMargin=189\n"
                          "clrTemplateBk=16777215\n");
    c->Release();
}

TEST_F(ControlTest, BagLoadSkipsMissingUnknownAndMalformedValues)
{
    CVistrelCtrl* c = MakeControl();
    CPropertyBag bag;
    bag.Parse("_Version=65536\n"
              "bShowGrid=FALSE\n"   // read
              "nTopMargin=12abc\n"  // malformed: kept
              "nLeftMargin=70000\n" // out of range for short: kept
              "clrPaper=255\n"      // read
              "NoSuchProperty=1\n"  // unknown: skipped
              "garbage line\n");    // not a property line
    // Load succeeds as a whole even when single lines are refused. 12abc is not cut down to 12,
    // and 70000, above the 32767 a short can hold, is not wrapped.
    ASSERT_EQ(c->Load(bag), S_OK);
    EXPECT_EQ(c->bShowGrid, FALSE);
    EXPECT_EQ(c->clrPaper, 255u);
    EXPECT_EQ(c->nTopMargin, 189);
    EXPECT_EQ(c->nLeftMargin, 189);
    EXPECT_EQ(c->bShowRuler, TRUE); // missing: unchanged
    EXPECT_FALSE(c->IsModified());  // loading applies nothing
    // A reset leaves the twelve alone: the exchange has no defaults.
    c->InitNew();
    EXPECT_EQ(c->bShowGrid, FALSE);
    c->Release();
}

TEST_F(ControlTest, GuardStartsTheDrawingLayerOncePerModule)
{
    // The counts run for the whole process, so the test compares differences. No other control may
    // be alive here, or the first one made would not start the layer.
    const int starts = Gdiplus::GdiplusStartupCount();
    const int stops = Gdiplus::GdiplusShutdownCount();
    CVistrelCtrl* a = MakeControl();
    CVistrelCtrl* b = MakeControl();
    EXPECT_EQ(Gdiplus::GdiplusStartupCount(), starts + 1);
    // A second module's record finds the name taken and never starts or stops it.
    CGdiplusStartupGuard other;
    other.AddInstance();
    EXPECT_FALSE(other.m_bStarted);
    EXPECT_EQ(other.m_nInstances, 1);
    a->Release();
    EXPECT_EQ(Gdiplus::GdiplusShutdownCount(), stops);
    b->Release();
    EXPECT_EQ(Gdiplus::GdiplusShutdownCount(), stops + 1);
    // This record's count drops to zero, but it did not start the layer and so does not stop it.
    other.RemoveInstance();
    EXPECT_EQ(Gdiplus::GdiplusShutdownCount(), stops + 1);
    other.RemoveInstance();
    // The next control starts it again under the same name.
    CVistrelCtrl* c = MakeControl();
    EXPECT_EQ(Gdiplus::GdiplusStartupCount(), starts + 2);
    c->Release();
}

TEST_F(ControlTest, DocumentManagerStartUpRunsAgainAfterAControlGoes)
{
    CVistrelCtrl* a = MakeControl();
    EXPECT_TRUE(CActiveXDocControl::DocManagerStarted());
    CVistrelCtrl* b = MakeControl();
    a->Release();
    // The state does not count controls: releasing a clears it although b is still alive, and the
    // next control made sets it again.
    EXPECT_FALSE(CActiveXDocControl::DocManagerStarted());
    CVistrelCtrl* c = MakeControl();
    EXPECT_TRUE(CActiveXDocControl::DocManagerStarted());
    b->Release();
    c->Release();
}

TEST(FindEncoderClsid, ExactMimeTypesOnly)
{
    CLSID clsid{};
    const int png = FindEncoderClsid("image/png", &clsid);
    EXPECT_EQ(png, 4); // the fifth of the fixed encoder order
    EXPECT_EQ(clsid, Gdiplus::FindImageEncoder("image/png")->Clsid);
    // Filled with recognisable values, so that any write to the output on a failed search would
    // show.
    const CLSID untouched = {1, 2, 3, {4}};
    for (const char* mime : {"image/tif", "IMAGE/PNG", ""}) {
        CLSID out = untouched;
        EXPECT_EQ(FindEncoderClsid(mime, &out), -1) << mime;
        EXPECT_EQ(out, untouched) << mime;
    }
}

TEST_F(ControlTest, PropertiesVerbShowsTheGeneralPageAndEditNeedsTheWindow)
{
    CVistrelCtrl* c = MakeControl();
    EXPECT_EQ(c->DoVerb(OLEIVERB_PRIMARY), OLE_E_NOWINDOW);
    Site(c);
    EXPECT_EQ(c->DoVerb(OLEIVERB_PRIMARY), S_OK);
    std::vector<std::pair<UINT, std::string>> shown;
    // Answers the modal dialog at once, as nobody is there to close it. The lambda holds shown by
    // reference, so it must not run after this test.
    backend->onDialog = [&](CDialog& d) {
        shown.emplace_back(d.GetTemplateID(), d.GetWindowText());
        d.EndDialog(IDCANCEL);
    };
    EXPECT_EQ(c->DoVerb(OLEIVERB_PROPERTIES), S_OK);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, IDD_PROPPAGE_VISTREL);
    EXPECT_EQ(shown[0].second, "General");
    c->Release();
}

TEST_F(ControlTest, TranslateColorResolvesSystemAndPaletteReferences)
{
    CVistrelCtrl* c = MakeControl();
    EXPECT_EQ(c->TranslateColor(0x00112233), COLORREF(0x00112233));
    // A top byte of 0x80 marks a system colour whose index is in the low byte. In the last case
    // below, 0x02 marks a palette-relative RGB, and dropping it leaves the plain colour.
    EXPECT_EQ(c->TranslateColor(0x80000000u | COLOR_WINDOW), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(c->TranslateColor(0x80000000u | COLOR_3DFACE), GetSysColor(COLOR_3DFACE));
    EXPECT_EQ(c->TranslateColor(0x02445566), COLORREF(0x00445566));
    c->Release();
}
