// The hyperlink label: the address and text standing in for each other, the fit to the text,
// hovering on the virtual clock, the colours of its states, and clicks that open the address only
// through the desktop's open service, with the beep and the explanation when it does not open.

#include "dialogs/hyperlink_label.h"
#include "platform/win/cursor.h"
#include "platform/win/dc.h"
#include "tests/platform/win/win_test_support.h"
#include "tests/support/pixel_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using pixel_test::Argb;
using pixel_test::Shows;

namespace {

// A top-level window holding a static made as a template makes it, for a label to take over.
class LabelBoard : public ::testing::Test {
protected:
    // Each test starts from a reset backend, because several tests compare its whole logs of
    // beeps, message boxes and opened addresses. The board has to exist before Attach, which
    // creates the static as its child.
    void SetUp() override
    {
        backend = &vistrel::HeadlessBackend::Install();
        backend->Reset();
        ASSERT_TRUE(board.CreateEx(0, "", "board", WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 300), nullptr, 0));
    }
    void TearDown() override
    {
        board.DestroyWindow();
        backend->Reset();
    }
    // The static (text, style, rectangle) taken over by the label.
    CHyperlinkLabel& Attach(const char* text, DWORD style, CRect rect, const char* url = nullptr)
    {
        // The static gets the id 50, by which SubclassDlgItem finds it below. Its wrapper moves
        // into originals, so it stays alive while the label holds the window.
        auto original = std::make_unique<CStatic>();
        EXPECT_TRUE(original->Create(text, WS_CHILD | WS_VISIBLE | style, rect, &board, 50));
        originals.push_back(std::move(original));
        // Assigning a new label deletes the one before, so a reference returned by an earlier call
        // is dead after this line. Tests that attach again destroy the old window first, which
        // leaves one child with the id 50.
        label = std::make_unique<CHyperlinkLabel>();
        // The address has to be set before the takeover, since that is when an empty text is
        // filled from it. Without one, the label falls back on the static's text as its address.
        if (url)
            label->SetURL(url);
        EXPECT_TRUE(label->SubclassDlgItem(50, &board));
        return *label;
    }
    // The rectangle comes back in the board's client coordinates, the same ones Attach takes, so
    // the two can be compared directly.
    CRect Placed() const
    {
        CRect r;
        label->GetWindowRect(&r);
        board.ScreenToClient(&r);
        return r;
    }
    // The input functions take screen points. With the board at (100, 100) and a label at (10,
    // 10), the client point (3, 3) becomes (113, 113).
    CPoint Screen(CPoint client) const
    {
        label->ClientToScreen(&client);
        return client;
    }
    // Invalidating the whole label first makes the snapshot show its present state, whether or not
    // the last change asked for a repaint.
    vistrel::PixelBuffer Painted()
    {
        label->Invalidate();
        backend->PaintAll();
        return backend->Snapshot(label.get());
    }

    vistrel::HeadlessBackend* backend = nullptr;
    // Members are destroyed in reverse order: the label first, then the statics' wrappers, and the
    // board they were created on last.
    CWnd board;
    std::vector<std::unique_ptr<CStatic>> originals;
    std::unique_ptr<CHyperlinkLabel> label;
};

} // namespace

TEST_F(LabelBoard, TheAddressAndTheTextStandInForEachOther)
{
    // No address is passed here, so the text has to serve as one.
    CHyperlinkLabel& named = Attach("Example Text", SS_LEFT, CRect(10, 10, 200, 30));
    EXPECT_EQ(named.GetURL(), "Example Text");
    // Attach did not ask for this style, so the label must have added it. A static without
    // SS_NOTIFY lets mouse input pass through to its parent and would get no clicks.
    EXPECT_TRUE(named.GetStyle() & SS_NOTIFY);
    named.DestroyWindow();
    CHyperlinkLabel& blank = Attach("", SS_LEFT, CRect(10, 10, 200, 30), "https://example.org/");
    EXPECT_EQ(blank.GetWindowText(), "https://example.org/");
    EXPECT_EQ(blank.GetURL(), "https://example.org/");
    // A later address changes the address, not the text.
    blank.SetURL("https://example.org/other");
    EXPECT_EQ(blank.GetWindowText(), "https://example.org/");
    EXPECT_EQ(blank.GetURL(), "https://example.org/other");
}

TEST_F(LabelBoard, TheLabelFitsItsTextKeepingTheEdgeOrCentreItsAlignmentNames)
{
    // The flags name which edges or centres of the original rectangle must survive the resize. An
    // edge left false is not checked.
    struct Row {
        const char* name;
        DWORD style;
        // What stays of the rectangle (10, 20) - (210, 60).
        bool left, right, hcentre, top, vcentre;
    };
    const Row rows[] = {
        {"left", SS_LEFT, true, false, false, true, false},
        {"right", SS_RIGHT, false, true, false, true, false},
        {"centred", SS_CENTER, false, false, true, true, false},
        {"centred vertically", SS_LEFT | SS_CENTERIMAGE, true, false, false, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const CRect from(10, 20, 210, 60);
        Attach("Visit us", r.style, from);
        const CRect now = Placed();
        // The text extent in the underlined font.
        CClientDC dc(label.get());
        // The label is measured with the underlined form of its font, although at rest its font
        // carries no underline. The same extent is rebuilt here from a copy of the font with the
        // underline switched on.
        LOGFONT lf;
        label->GetFont()->GetLogFont(&lf);
        lf.lfUnderline = TRUE;
        CFont underlined;
        underlined.CreateFontIndirect(&lf);
        CFont* old = dc.SelectObject(&underlined);
        const CSize extent = dc.GetTextExtent(CString("Visit us"));
        // The old font goes back before underlined is destroyed, as a font must not be deleted
        // while a device context has it selected.
        dc.SelectObject(old);
        EXPECT_EQ(now.Size(), extent);
        // The text must be narrower than the 200 pixels given. Otherwise the label would not have
        // shrunk, and the edge checks below would pass without showing anything.
        EXPECT_LT(now.Width(), from.Width());
        if (r.left) {
            EXPECT_EQ(now.left, from.left);
        }
        if (r.right) {
            EXPECT_EQ(now.right, from.right);
        }
        if (r.hcentre) {
            // One pixel of tolerance covers rounding: an odd surplus such as 149 pixels can only
            // be split into 74 and 75.
            EXPECT_LE(std::abs(now.CenterPoint().x - from.CenterPoint().x), 1);
        }
        if (r.top) {
            EXPECT_EQ(now.top, from.top);
        }
        if (r.vcentre) {
            EXPECT_LE(std::abs(now.CenterPoint().y - from.CenterPoint().y), 1);
        }
        label->DestroyWindow();
    }
}

TEST_F(LabelBoard, HoveringStartsAtTheFirstMoveAndEndsWithinATimerPeriodOfLeaving)
{
    CHyperlinkLabel& link = Attach("Visit us", SS_LEFT, CRect(10, 10, 200, 30), "https://example.org/");
    EXPECT_FALSE(link.GetFont()->LogFont().lfUnderline);
    vistrel::InputMouseMove(Screen(CPoint(3, 3)));
    EXPECT_TRUE(link.IsHovering());
    EXPECT_TRUE(link.GetFont()->LogFont().lfUnderline);
    // The hand cursor is the system's.
    EXPECT_EQ(backend->LastCursor(), LoadCursor(nullptr, IDC_HAND));
    // While the pointer stays, the ticks keep the hover.
    backend->AdvanceClock(250);
    EXPECT_TRUE(link.IsHovering());
    // This point lies on the board but outside the label. The label hears nothing of the move
    // itself and notices the absence at its next timer tick, so the hover still holds on the
    // following line.
    vistrel::InputMouseMove(CPoint(450, 250));
    EXPECT_TRUE(link.IsHovering());
    // One full period is enough for a tick to fall within it, wherever in the period the pointer
    // left.
    backend->AdvanceClock(CHyperlinkLabel::kHoverPeriod);
    EXPECT_FALSE(link.IsHovering());
    EXPECT_FALSE(link.GetFont()->LogFont().lfUnderline);
    // Always underlined: the font stays after the hover.
    link.SetUnderline(CHyperlinkLabel::kUnderlineAlways);
    EXPECT_TRUE(link.GetFont()->LogFont().lfUnderline);
    // A whole hover is run through again, entering, leaving and one tick, to show that its end
    // does not take away an underline that is set to stay.
    vistrel::InputMouseMove(Screen(CPoint(3, 3)));
    vistrel::InputMouseMove(CPoint(450, 250));
    backend->AdvanceClock(CHyperlinkLabel::kHoverPeriod);
    EXPECT_FALSE(link.IsHovering());
    EXPECT_TRUE(link.GetFont()->LogFont().lfUnderline);
    link.SetUnderline(CHyperlinkLabel::kUnderlineNever);
    EXPECT_FALSE(link.GetFont()->LogFont().lfUnderline);
}

TEST_F(LabelBoard, TheTextTakesTheColourOfTheStateOnTheButtonFace)
{
    CHyperlinkLabel& link = Attach("WWW", SS_LEFT, CRect(10, 10, 200, 30), "https://example.org/");
    const uint32_t face = Argb(GetSysColor(COLOR_BTNFACE));
    const uint32_t linkColour = Argb(RGB(0, 0, 238)), visited = Argb(RGB(85, 26, 139)), hover = Argb(RGB(255, 0, 0));
    vistrel::PixelBuffer px = Painted();
    ASSERT_FALSE(px.IsEmpty());
    // The bottom right corner is taken as a background pixel, clear of the glyphs.
    EXPECT_EQ(px.GetPixel(px.Width() - 1, px.Height() - 1), face);
    EXPECT_TRUE(Shows(px, linkColour));
    EXPECT_FALSE(Shows(px, visited));
    link.SetVisited(TRUE);
    px = Painted();
    EXPECT_TRUE(Shows(px, visited));
    EXPECT_FALSE(Shows(px, linkColour));
    // The label is still marked visited here, so this shows that the hover colour takes precedence
    // over the visited one.
    vistrel::InputMouseMove(Screen(CPoint(2, 2)));
    px = Painted();
    EXPECT_TRUE(Shows(px, hover));
    EXPECT_FALSE(Shows(px, visited));
}

TEST_F(LabelBoard, AClickHandsTheAddressToTheOpenServiceAndMarksTheLinkVisited)
{
    CHyperlinkLabel& link =
        Attach("Mail us", SS_LEFT, CRect(10, 10, 200, 30), "mailto:help@example.org?subject=Hi%20there");
    // The move puts the label into its hover state first. Only then does the check below show that
    // a click ends the hover.
    vistrel::InputMouseMove(Screen(CPoint(2, 2)));
    vistrel::InputMouseDown(vistrel::MouseButton::Left, Screen(CPoint(2, 2)));
    vistrel::InputMouseUp(vistrel::MouseButton::Left, Screen(CPoint(2, 2)));
    // The address must arrive unchanged, with its query and the escaped space still in place.
    EXPECT_EQ(backend->OpenedUrls(), std::vector<std::string>{"mailto:help@example.org?subject=Hi%20there"});
    EXPECT_TRUE(link.GetVisited());
    EXPECT_FALSE(link.IsHovering());
    EXPECT_TRUE(backend->Beeps().empty());
    EXPECT_TRUE(backend->MessageBoxLog().empty());
}

TEST_F(LabelBoard, LinksThatDoNotOpenBeepExplainAndStayUnvisited)
{
    struct Row {
        // Here handlerFails makes the backend's open service fail, while reachesTheDesktop tells
        // whether the address gets as far as that service at all.
        const char* url;
        bool handlerFails;
        bool reachesTheDesktop;
        const char* text;
    };
    // The first four addresses are turned down by the label itself and get the explanation of code
    // 5. The last one is passed on, fails there and gets that of code 2.
    const Row rows[] = {
        {"file:///etc/passwd", false, false, "The operating system denied\naccess to the specified file."},
        {"javascript:alert(1)", false, false, "The operating system denied\naccess to the specified file."},
        {"-https://example.org/", false, false, "The operating system denied\naccess to the specified file."},
        {"--new-window", false, false, "The operating system denied\naccess to the specified file."},
        {"https://example.org/", true, true, "The specified file was not found."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.url);
        // The reset comes before SetUrlOpensFail and empties the logs, so that the exact counts
        // below belong to this row alone.
        backend->Reset();
        backend->SetUrlOpensFail(r.handlerFails);
        CHyperlinkLabel& link = Attach("Visit us", SS_LEFT, CRect(10, 10, 200, 30), r.url);
        vistrel::InputMouseDown(vistrel::MouseButton::Left, Screen(CPoint(2, 2)));
        vistrel::InputMouseUp(vistrel::MouseButton::Left, Screen(CPoint(2, 2)));
        EXPECT_EQ(backend->OpenedUrls().size(), r.reachesTheDesktop ? 1u : 0u);
        EXPECT_FALSE(link.GetVisited());
        EXPECT_EQ(backend->Beeps(), std::vector<UINT>{MB_ICONEXCLAMATION});
        ASSERT_EQ(backend->MessageBoxLog().size(), 1u);
        EXPECT_EQ(backend->MessageBoxLog()[0].text, std::string("Unable to open hyperlink:\n\n") + r.text);
        // The mask 0xF0 keeps the icon bits of the message box type and drops the button bits.
        EXPECT_EQ(backend->MessageBoxLog()[0].type & 0xF0u, MB_ICONEXCLAMATION);
        label->DestroyWindow();
    }
}

TEST(HyperlinkLabel, EachErrorCodeHasItsExplanation)
{
    // Zero is an error here too, not success. The last three rows are codes without a text of
    // their own, whose number is put into the general message, negative ones included.
    const struct {
        int code;
        const char* text;
    } rows[] = {
        {0, "The operating system is out\nof memory or resources."},
        {2, "The specified file was not found."},
        {3, "The specified path was not found."},
        {5, "The operating system denied\naccess to the specified file."},
        {8, "There was not enough memory to complete the operation."},
        {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
        {26, "A sharing violation occurred. "},
        {27, "The filename association is\nincomplete or invalid."},
        {28, "The DDE transaction could not\nbe completed because the request timed out."},
        {29, "The DDE transaction failed."},
        {30, "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed."},
        {31, "There is no application associated\nwith the given filename extension."},
        {32, "The specified dynamic-link library was not found."},
        {7, "Unknown Error (7) occurred."},
        {-1, "Unknown Error (-1) occurred."},
        {33, "Unknown Error (33) occurred."},
    };
    // The comparison is exact, so line breaks and the trailing space of code 26 count.
    for (const auto& r : rows)
        EXPECT_EQ(CHyperlinkLabel::ErrorText(r.code), r.text) << r.code;
}
