// The About dialog (its settings' texts and links, white, moved by a press on it, the plain form)
// and the Insert Hyperlink dialog, both through the view's commands and automation.

#include "dialogs/about_dlg.h"
#include "dialogs/insert_hyperlink_dlg.h"
#include "tests/editor/view_input_fixture.h"
#include "tests/support/pixel_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

using pixel_test::Argb;
using pixel_test::Shows;

namespace {

// Settings for one test, put back afterwards.
class ScopedSetting {
public:
    // Keeps the name pointer without copying it, so callers pass string literals, which outlive
    // the object.
    ScopedSetting(const char* name, const char* value) : name_(name)
    {
        // The old value is copied before setenv, which may invalidate the pointer getenv gave.
        // had_ tells a variable set to an empty string from one that was not set, so the
        // destructor knows whether to set or unset it.
        if (const char* old = std::getenv(name))
            old_ = old, had_ = true;
        setenv(name, value, 1);
    }
    // Runs as well when a failed ASSERT leaves the test early, so the setting does not leak into
    // the next test.
    ~ScopedSetting()
    {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

} // namespace

// Drives a modal dialog from inside: Open hooks the backend's dialog callback and sends the
// command, and the test's lambda reads or clicks the controls while the dialog is up. Results
// wanted afterwards are carried out in captured locals.
class LinkDialogsTest : public ViewInputTest {
protected:
    // Runs the command; `act` gets the dialog once it is up and ends it.
    void Open(UINT command, const std::function<void(CDialog&)>& act)
    {
        // Counted afresh on each call, so a test can check that exactly one dialog, or none, came
        // up.
        opened = 0;
        backend->onDialog = [&](CDialog& d) {
            ++opened;
            act(d);
            // A failed ASSERT inside act returns from act alone, with the dialog still running;
            // cancelling it here lets the command come back.
            if (d.IsModalLoopRunning())
                d.EndDialog(IDCANCEL);
        };
        Command(command);
        // The hook refers to act, a parameter of this call, so it is taken off before Open
        // returns.
        backend->onDialog = nullptr;
    }
    int opened = 0;
};

TEST_F(LinkDialogsTest, InsertHyperlinkStoresItsFieldsJoinedByAComma)
{
    View()->Select(a, FALSE);
    a->Url = "old.htm,Old";
    struct Row {
        const char* href;
        const char* alt;
        int button;
        const char* stored;
    };
    // The rows run in order on one shape: two empty fields still store the comma, and the
    // cancelled third row expects that same comma, left over from the second.
    const Row rows[] = {
        {"page.htm", "Next", IDOK, "page.htm,Next"},
        {"", "", IDOK, ","},
        {"other.htm", "Other", IDCANCEL, ","},
    };
    const size_t steps = Steps();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stored);
        Open(CKanvoView::kInsertHyperlinkCommand, [&](CDialog& d) {
            EXPECT_EQ(d.GetTemplateID(), 265u);
            EXPECT_EQ(d.GetWindowText(), "Insert Hyperlink");
            // The fields start empty, whatever the shape's link is.
            EXPECT_EQ(d.GetDlgItemText(CInsertHyperlinkDlg::kHrefId), "");
            EXPECT_EQ(d.GetDlgItemText(CInsertHyperlinkDlg::kAltId), "");
            d.SetDlgItemText(CInsertHyperlinkDlg::kHrefId, r.href);
            d.SetDlgItemText(CInsertHyperlinkDlg::kAltId, r.alt);
            d.ClickButton(r.button);
        });
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(a->Url, r.stored);
    }
    EXPECT_EQ(Steps(), steps);
    // Nothing selected: no dialog.
    View()->DeselectAll();
    // Were a dialog to come up, the empty act would leave it to Open to cancel, and opened would
    // be 1.
    Open(CKanvoView::kInsertHyperlinkCommand, [](CDialog&) {});
    EXPECT_EQ(opened, 0);
}

TEST_F(LinkDialogsTest, AboutShowsItsSettingsAsLinksOnWhite)
{
    ScopedSetting product("VISTREL_ABOUT_PRODUCT", "Acme Draw Version 2.5");
    ScopedSetting date("VISTREL_ABOUT_RELEASE_DATE", "1 April 2027");
    ScopedSetting home("VISTREL_ABOUT_HOME_URL", "https://acme.example/draw");
    ScopedSetting mail("VISTREL_ABOUT_SUPPORT_MAIL", "help@acme.example");
    vistrel::PixelBuffer face, homeLink;
    Open(CKanvoView::kAboutCommand, [&](CDialog& d) {
        EXPECT_EQ(d.GetTemplateID(), 136u);
        EXPECT_EQ(d.GetDlgItemText(CAboutDlg::kProductLineId), "Acme Draw Version 2.5");
        EXPECT_EQ(d.GetDlgItemText(CAboutDlg::kReleaseDateId), "1 April 2027");
        auto* homePage = dynamic_cast<CHyperlinkLabel*>(d.GetDlgItem(CAboutDlg::kHomePageId));
        auto* supportMail = dynamic_cast<CHyperlinkLabel*>(d.GetDlgItem(CAboutDlg::kSupportMailId));
        ASSERT_NE(homePage, nullptr);
        ASSERT_NE(supportMail, nullptr);
        EXPECT_EQ(homePage->GetWindowText(), "https://acme.example/draw");
        EXPECT_EQ(homePage->GetURL(), "https://acme.example/draw");
        EXPECT_EQ(supportMail->GetWindowText(), "help@acme.example");
        // The setting is a bare address; the label shows it so, and the link's target gains the
        // mailto: prefix.
        EXPECT_EQ(supportMail->GetURL(), "mailto:help@acme.example");
        d.Invalidate();
        homePage->Invalidate();
        backend->PaintAll();
        face = backend->Snapshot(&d);
        homeLink = backend->Snapshot(homePage);
        // The mail link opens a new mail.
        CPoint p(2, 2);
        supportMail->ClientToScreen(&p);
        vistrel::InputMouseDown(vistrel::MouseButton::Left, p);
        vistrel::InputMouseUp(vistrel::MouseButton::Left, p);
        d.EndDialog(IDOK);
    });
    ASSERT_EQ(opened, 1);
    ASSERT_FALSE(face.IsEmpty());
    EXPECT_EQ(face.GetPixel(2, face.Height() - 2), 0xFFFFFFFFu);
    ASSERT_FALSE(homeLink.IsEmpty());
    EXPECT_EQ(homeLink.GetPixel(homeLink.Width() - 1, 0), 0xFFFFFFFFu);
    EXPECT_TRUE(Shows(homeLink, Argb(RGB(0, 0, 238))));
    EXPECT_EQ(backend->OpenedUrls(), std::vector<std::string>{"mailto:help@acme.example"});
}

TEST_F(LinkDialogsTest, APressOnTheAboutBoxMovesIt)
{
    CRect before, after;
    Open(CKanvoView::kAboutCommand, [&](CDialog& d) {
        d.GetWindowRect(&before);
        // A press on the dialog itself, away from its controls, dragged by (40, 30).
        CPoint p(3, 3);
        d.ClientToScreen(&p);
        // The moves are queued before the press because the press is expected to run the whole
        // drag before it returns, which is why the rectangle is read straight after it. Each
        // offset counts from the pressed point p, so the steps end at (40, 30), not at their sum
        // (55, 40).
        backend->LoopScript.push_back([p] { vistrel::InputMouseMove(p + CPoint(15, 10)); });
        backend->LoopScript.push_back([p] { vistrel::InputMouseMove(p + CPoint(40, 30)); });
        backend->LoopScript.push_back([p] { vistrel::InputMouseUp(vistrel::MouseButton::Left, p + CPoint(40, 30)); });
        vistrel::InputMouseDown(vistrel::MouseButton::Left, p);
        d.GetWindowRect(&after);
        d.EndDialog(IDOK);
    });
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(after, before + CPoint(40, 30));
}

TEST_F(LinkDialogsTest, ThePlainAboutBoxHasTheTextsButNoLinksColoursOrMoves)
{
    // Here the setting already carries mailto:, and the text shown is expected without it.
    ScopedSetting mail("VISTREL_ABOUT_SUPPORT_MAIL", "mailto:help@acme.example");
    vistrel::PixelBuffer face;
    CRect before, after;
    Open(CKanvoView::kAppAboutCommand, [&](CDialog& d) {
        EXPECT_EQ(d.GetTemplateID(), 136u);
        EXPECT_EQ(dynamic_cast<CHyperlinkLabel*>(d.GetDlgItem(CAboutDlg::kHomePageId)), nullptr);
        EXPECT_EQ(d.GetDlgItemText(CAboutDlg::kSupportMailId), "help@acme.example");
        d.Invalidate();
        backend->PaintAll();
        face = backend->Snapshot(&d);
        d.GetWindowRect(&before);
        CPoint p(3, 3);
        d.ClientToScreen(&p);
        backend->LoopScript.push_back([p] { vistrel::InputMouseMove(p + CPoint(40, 30)); });
        vistrel::InputMouseDown(vistrel::MouseButton::Left, p);
        d.GetWindowRect(&after);
        // No drag should start, so the queued move may still be waiting; clearing it keeps it out
        // of a later loop.
        backend->LoopScript.clear();
        d.EndDialog(IDOK);
    });
    ASSERT_EQ(opened, 1);
    ASSERT_FALSE(face.IsEmpty());
    EXPECT_EQ(face.GetPixel(2, face.Height() - 2), Argb(GetSysColor(COLOR_3DFACE)));
    EXPECT_EQ(after, before);
}

TEST_F(LinkDialogsTest, TheAboutMethodsOfAutomationOpenTheAboutBox)
{
    for (const char* method : {"AboutDlg", "AboutBox"}) {
        SCOPED_TRACE(method);
        // Starts at 0 for each method, so the second cannot pass on the first one's ID.
        UINT shown = 0;
        backend->onDialog = [&](CDialog& d) {
            shown = d.GetTemplateID();
            d.EndDialog(IDOK);
        };
        Call(method);
        EXPECT_EQ(shown, 136u);
    }
    backend->onDialog = nullptr;
}
