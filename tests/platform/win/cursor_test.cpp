#include "platform/win/cursor.h"

#include "win_test_support.h"

namespace {

// Shows its own picture cursor while no button is held, and lets the default run otherwise.
class PenWnd : public CWnd {
public:
    HCURSOR pen = nullptr;
    int asked = 0;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
    {
        ++asked;
        if (GetKeyState(VK_LBUTTON) < 0)
            return CWnd::OnSetCursor(pWnd, nHitTest, message);
        ::SetCursor(pen);
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(PenWnd, CWnd)
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

} // namespace

TEST_F(WinTest, CursorsFollowSetCursorWithoutCapture)
{
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow, LoadCursor(nullptr, IDC_ARROW));
    EXPECT_EQ(arrow->systemId, 32512);
    HCURSOR pen = vistrel::RegisterCursorResource(330, vistrel::PixelBuffer(32, 32, 0xFF000000u), {3, 28});
    EXPECT_EQ(LoadCursor(reinterpret_cast<void*>(1), MAKEINTRESOURCE(330)), pen);
    EXPECT_EQ(pen->hotSpot.y, 28);

    CWnd top;
    top.CreateEx(0, AfxRegisterWndClass(0, arrow), "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0);
    PenWnd child;
    child.pen = pen;
    child.Create(AfxRegisterWndClass(0, arrow), "", WS_VISIBLE, CRect(50, 0, 100, 100), &top, 1);

    vistrel::InputMouseMove({10, 10});
    EXPECT_EQ(GetCursor(), arrow);
    vistrel::InputMouseMove({60, 10});
    EXPECT_EQ(GetCursor(), pen);
    EXPECT_EQ(backend->LastCursor(), pen);

    // With the capture no WM_SETCURSOR is sent: the cursor stays as the capturing window set it.
    child.SetCapture();
    int before = child.asked;
    vistrel::InputMouseMove({10, 10});
    EXPECT_EQ(child.asked, before);
    EXPECT_EQ(GetCursor(), pen);
    ReleaseCapture();

    ASSERT_TRUE(CreateCaret(&child, 1, 14));
    SetCaretPos(4, 5);
    EXPECT_EQ(GetCaretPos(), CPoint(4, 5));
    EXPECT_EQ(vistrel::Caret().hideCount, 1); // created hidden
    ShowCaret(&child);
    EXPECT_EQ(vistrel::Caret().hideCount, 0);
    DestroyCaret();
    child.DestroyWindow();
    top.DestroyWindow();
}
