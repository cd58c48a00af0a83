// Statics beyond text: frames and etched lines, centred pictures, owner-drawn faces, statics the
// parent paints, and whether a press goes to the static or through it; buttons that show a picture.

#include "platform/win/controls.h"
#include "platform/win/dc.h"
#include "platform/win/icons.h"

#include "win_test_support.h"

#include <functional>
#include <string>
#include <vector>

using vistrel::InputMouseDown;
using vistrel::InputMouseUp;
using vistrel::MouseButton;

namespace {

// COLORREF keeps red in its lowest byte, while a pixel has alpha on top and then red, green and
// blue. RGB(1, 2, 3) becomes 0xFF010203, always opaque.
uint32_t Argb(COLORREF c)
{
    return 0xFF000000u | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

// A top-level parent that records presses and the commands of its children.
class Board : public CWnd {
public:
    std::vector<std::string> log;
    std::vector<DRAWITEMSTRUCT> draws;
    // Messages are logged before the base class acts on them, so the log keeps the order of
    // arrival. Press coordinates are relative to the board's client area.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_LBUTTONDOWN)
            log.push_back("LDOWN " + std::to_string(GET_X_LPARAM(lParam)) + "," + std::to_string(GET_Y_LPARAM(lParam)));
        if (message == WM_COMMAND)
            log.push_back("CMD " + std::to_string(LOWORD(wParam)) + ":" + std::to_string(HIWORD(wParam)));
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // A popup without border or caption, so its client origin is at screen point (100, 100); the
    // press test's screen points include that offset.
    void Make() { CreateEx(0, "", "board", WS_POPUP | WS_VISIBLE, CRect(100, 100, 400, 300), nullptr, 0); }
};

class OwnerStatic : public CStatic {
public:
    std::vector<DRAWITEMSTRUCT> draws;
    void DrawItem(LPDRAWITEMSTRUCT d) override
    {
        // Copied because the pointer is good only during this call. The hDC in the copy must not
        // be drawn on later.
        draws.push_back(*d);
        CDC::FromHandle(d->hDC)->FillSolidRect(&d->rcItem, RGB(0, 0, 255));
    }
};

} // namespace

TEST_F(WinTest, StaticsWithoutTheNotifyStyleLetPressesThroughToTheirParent)
{
    Board board;
    board.Make();
    CButton group;
    ASSERT_TRUE(group.Create("Group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(0, 100, 290, 190), &board, 14));
    CStatic label, framed, notifying;
    ASSERT_TRUE(label.Create("Label", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 30), &board, 11));
    ASSERT_TRUE(framed.Create("", WS_CHILD | WS_VISIBLE | SS_ETCHEDFRAME, CRect(10, 40, 110, 90), &board, 12));
    ASSERT_TRUE(
        notifying.Create("", WS_CHILD | WS_VISIBLE | SS_BLACKFRAME | SS_NOTIFY, CRect(150, 40, 250, 90), &board, 13));
    struct Row {
        POINT screen;
        std::vector<std::string> log;
    };
    // Expected coordinates are the screen point less (100, 100). "CMD 13:0" is control 13 with
    // code 0, which is STN_CLICKED.
    const std::vector<Row> rows = {
        {{120, 115}, {"LDOWN 20,15"}},   // over the label
        {{130, 160}, {"LDOWN 30,60"}},   // over the etched frame
        {{270, 160}, {"CMD 13:0"}},      // the notifying static takes the press
        {{300, 250}, {"LDOWN 200,150"}}, // inside the group box
    };
    for (const Row& r : rows) {
        // The log and the input state start afresh for each row, so no row depends on the one
        // before it.
        board.log.clear();
        vistrel::ResetInputState();
        InputMouseDown(MouseButton::Left, r.screen);
        InputMouseUp(MouseButton::Left, r.screen);
        // Comparing the whole log also shows that the board gets no press of its own when the
        // notifying static takes it.
        EXPECT_EQ(board.log, r.log) << r.screen.x << "," << r.screen.y;
    }
    // Hit testing already skips the label, which is why the press arrives at the board in the
    // board's own coordinates.
    EXPECT_EQ(CWnd::WindowFromPoint({120, 115}), &board);
    EXPECT_EQ(CWnd::WindowFromPoint({270, 160}), &notifying);
    // Destroying the board takes its child windows with it while their C++ objects, locals of this
    // test, still exist.
    board.DestroyWindow();
}

TEST_F(WinTest, StaticsPaintTheirFramesLinesAndCentredPictures)
{
    Board board;
    board.Make();
    const COLORREF shadow = GetSysColor(COLOR_3DSHADOW), light = GetSysColor(COLOR_3DHILIGHT);
    CStatic line, frame, picture;
    ASSERT_TRUE(line.Create("", WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ, CRect(0, 0, 50, 2), &board));
    ASSERT_TRUE(frame.Create("", WS_CHILD | WS_VISIBLE | SS_BLACKFRAME, CRect(0, 10, 30, 30), &board));
    ASSERT_TRUE(picture.Create("", WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_CENTERIMAGE, CRect(60, 10, 80, 20), &board));
    // A 4 x 2 picture: its top-left pixel green, the rest red.
    vistrel::PixelBuffer px(4, 2, 0xFFFF0000u);
    px.SetPixel(0, 0, 0xFF00FF00u);
    CBitmap bitmap, other;
    bitmap.CreateFromPixels(px);
    other.CreateFromPixels(vistrel::PixelBuffer(2, 2, 0xFF0000FFu));
    // Setting a picture returns the one it replaces, null the first time. The message below does
    // the same and hands back other.
    EXPECT_EQ(picture.SetBitmap(other), nullptr);
    EXPECT_EQ(reinterpret_cast<HBITMAP>(
                  picture.SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(HBITMAP(bitmap)))),
              HBITMAP(other));
    EXPECT_EQ(reinterpret_cast<HBITMAP>(picture.SendMessage(STM_GETIMAGE, IMAGE_BITMAP)), HBITMAP(bitmap));
    // Snapshots show what has been painted, so painting has to come first.
    backend->PaintAll();

    vistrel::PixelBuffer l = backend->Snapshot(&line);
    // The line is two pixels high: the shadow colour on top and the highlight below it make it
    // look etched.
    EXPECT_EQ(l.GetPixel(25, 0), Argb(shadow));
    EXPECT_EQ(l.GetPixel(25, 1), Argb(light));
    vistrel::PixelBuffer f = backend->Snapshot(&frame);
    EXPECT_EQ(f.GetPixel(0, 0), Argb(GetSysColor(COLOR_WINDOWFRAME)));
    // The static is 30 x 20, so this is its last pixel; together with (0, 0) it shows the frame
    // reaches both corners.
    EXPECT_EQ(f.GetPixel(29, 19), Argb(GetSysColor(COLOR_WINDOWFRAME)));
    vistrel::PixelBuffer p = backend->Snapshot(&picture);
    // 20 x 10 with the picture at (8, 4): the picture's own pixels, the rest in its corner colour.
    EXPECT_EQ(p.GetPixel(8, 4), 0xFF00FF00u);
    EXPECT_EQ(p.GetPixel(9, 4), 0xFFFF0000u);
    EXPECT_EQ(p.GetPixel(11, 5), 0xFFFF0000u);
    // The picture starts at ((20 - 4) / 2, (10 - 2) / 2) = (8, 4) and ends at (11, 5). This is the
    // first pixel to its right, filled with the green of the picture's top-left pixel rather than
    // its red.
    EXPECT_EQ(p.GetPixel(12, 5), 0xFF00FF00u);
    EXPECT_EQ(p.GetPixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(p.GetPixel(19, 9), 0xFF00FF00u);

    // A member object taking the static over keeps its picture.
    CStatic member;
    // The static was created without an id of its own, and SubclassDlgItem finds its window by id.
    picture.SetDlgCtrlID(70);
    ASSERT_TRUE(member.SubclassDlgItem(70, &board));
    // The new C++ object never had a picture set, so the picture must belong to the window and not
    // to the object that set it.
    EXPECT_EQ(member.GetBitmap(), HBITMAP(bitmap));
    board.DestroyWindow();
}

TEST_F(WinTest, OwnerDrawnAndParentPaintedStatics)
{
    Board board;
    board.Make();
    OwnerStatic owner;
    CStatic preview;
    ASSERT_TRUE(owner.Create("", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, CRect(0, 0, 40, 20), &board, 21));
    ASSERT_TRUE(preview.Create("", WS_CHILD | WS_VISIBLE | SS_WHITERECT, CRect(50, 0, 150, 60), &board, 22));
    backend->PaintAll();
    // Exactly one draw: creating the static does not call DrawItem, and one round of painting
    // calls it once.
    ASSERT_EQ(owner.draws.size(), 1u);
    EXPECT_EQ(owner.draws[0].CtlType, ODT_STATIC);
    EXPECT_EQ(owner.draws[0].CtlID, 21u);
    EXPECT_EQ(owner.draws[0].itemAction, ODA_DRAWENTIRE);
    EXPECT_EQ(CRect(owner.draws[0].rcItem), CRect(0, 0, 40, 20));
    EXPECT_EQ(backend->Snapshot(&owner).GetPixel(20, 10), 0xFF0000FFu);

    // The parent repaints the static (erasing it), then draws on it through a context of its own.
    preview.Invalidate();
    // Paints at once. A repaint still pending would otherwise come later and cover what is drawn
    // below.
    preview.UpdateWindow();
    {
        // The inner scope releases the context before the snapshot is taken.
        CClientDC dc(&preview);
        dc.FillSolidRect(10, 10, 20, 20, RGB(255, 0, 0));
    }
    vistrel::PixelBuffer p = backend->Snapshot(&preview);
    EXPECT_EQ(p.GetPixel(15, 15), 0xFFFF0000u);
    // The red square covers 10 to 29 both ways, so (40, 40) still shows the static's own fill, the
    // window colour.
    EXPECT_EQ(p.GetPixel(40, 40), Argb(GetSysColor(COLOR_WINDOW)));
    board.DestroyWindow();
}
TEST_F(WinTest, ButtonsShowTheirIconOrBitmapCentred)
{
    CWnd board;
    board.CreateEx(0, "", "board", WS_POPUP | WS_VISIBLE, CRect(100, 100, 400, 300), nullptr, 0);
    CButton button;
    ASSERT_TRUE(button.Create("Go", WS_CHILD | WS_VISIBLE | BS_ICON, CRect(10, 10, 50, 40), &board, 31));
    HICON green = vistrel::CreateIconFromPixels(vistrel::PixelBuffer(8, 8, 0xFF00FF00u));
    HICON blue = vistrel::CreateIconFromPixels(vistrel::PixelBuffer(8, 8, 0xFF0000FFu));
    // As with statics, setting an icon returns the previous one; the message below returns green
    // and leaves blue in place.
    EXPECT_EQ(button.SetIcon(green), nullptr);
    EXPECT_EQ(reinterpret_cast<HICON>(button.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(blue))),
              green);
    EXPECT_EQ(reinterpret_cast<HICON>(button.SendMessage(BM_GETIMAGE, IMAGE_ICON)), blue);
    backend->PaintAll();
    vistrel::PixelBuffer px = backend->Snapshot(&button);
    // 40 x 30 with the 8 x 8 icon at (16, 11); the face around it.
    EXPECT_EQ(px.GetPixel(16, 11), 0xFF0000FFu);
    EXPECT_EQ(px.GetPixel(23, 18), 0xFF0000FFu);
    // The icon starts at ((40 - 8) / 2, (30 - 8) / 2) = (16, 11) and ends at (23, 18), so this is
    // the first pixel past its right edge.
    EXPECT_EQ(px.GetPixel(24, 18), Argb(GetSysColor(COLOR_BTNFACE)));
    // A member taking the button over keeps its icon; the caption stays its text.
    CButton member;
    ASSERT_TRUE(member.SubclassDlgItem(31, &board));
    EXPECT_EQ(member.GetIcon(), blue);
    EXPECT_EQ(member.GetWindowText(), "Go");
    board.DestroyWindow();
    // The test created both icons and destroys them itself, after the window that shows one of
    // them is gone.
    DestroyIcon(green);
    DestroyIcon(blue);
}
