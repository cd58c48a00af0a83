// The template bar of a control in a real window, with the build's system folder: its folder
// buttons, the selected library's icons and the selected folder on screen, a press that switches
// libraries, and a gallery item dragged onto the drawing view with its picture on screen.
#include "control_window_gui.h"
#include "document/library_file.h"
#include "editor/built_in_libraries.h"
#include "editor/kanvo_view.h"
#include "editor/main_frame.h"
#include "platform/win/gtk/gtk_backend.h"
#include "platform/win/image_list.h"

using gui_test::RectIn;
using gui_test::Rgb;

TEST(TemplateBarGui, LibrariesOnScreenSwitchAndDragOntoTheView)
{
    vistrel::GtkBackend* backend = vistrel::GtkBackend::Current();
    ASSERT_NE(backend, nullptr) << "the gui tests need a display and VISTREL_BACKEND=gtk";
    backend->Reset();
    CWnd host;
    CVistrelCtrl* control = gui_test::OpenControl(host, "editor", CRect(0, 0, 810, 560));
    ASSERT_NE(control, nullptr);
    backend->RunUntilIdle();
    CMainFrame* frame = control->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    CTemplateBar& tbar = frame->GetTemplateBar();
    CKVOutBarCtrl& bar = tbar.GetOutBar();
    CQmListCtrl& gallery = tbar.GetGallery();
    // The build's Config.xml lists every built-in library; the last one added is selected.
    const int last = int(BuiltInLibraries().size()) - 1;
    ASSERT_GE(last, 2);
    ASSERT_EQ(bar.GetFolderCount(), last + 1);
    ASSERT_EQ(bar.GetSelFolder(), last);
    ASSERT_GT(gallery.GetItemCount(), 0);

    auto shot = [&] {
        backend->RunUntilIdle();
        return backend->CaptureWindow(&host);
    };
    vistrel::PixelBuffer s = shot();
    const CRect barAt = RectIn(&host, &bar);
    // A folder button's face; the selected folder's button stands at the top, below the others.
    CRect b;
    bar.GetFolderRect(0, b);
    EXPECT_EQ(Rgb(s, barAt.TopLeft() + CPoint(6, b.top + 5)), Rgb(GetSysColor(COLOR_BTNFACE)));
    bar.GetFolderRect(last, b);
    EXPECT_EQ(b.top, last * 22 - 1);
    // The first icon as its library has it, on the gallery's background.
    const CRect galleryAt = RectIn(&host, &gallery);
    CRect icon;
    gallery.GetItemRect(0, &icon, LVIR_ICON);
    CImageList* large = gallery.GetImageList(LVSIL_NORMAL);
    ASSERT_NE(large, nullptr);
    const vistrel::PixelBuffer picture = large->Picture(0);
    ASSERT_EQ(picture.GetPixel(16, 16) >> 24, 0xFFu); // the middle of the shape
    EXPECT_EQ(Rgb(s, galleryAt.TopLeft() + icon.CenterPoint()), picture.GetPixel(16, 16) & 0xFFFFFFu);
    EXPECT_EQ(Rgb(s, CPoint(galleryAt.right - 5, galleryAt.bottom - 5)), 0xA0C1EEu);

    // A synthesized press on the first button opens its library.
    bar.GetFolderRect(0, b);
    ASSERT_TRUE(backend->SimulatePressPath(&bar, {b.CenterPoint(), b.CenterPoint()}));
    EXPECT_EQ(bar.GetSelFolder(), 0);
    EXPECT_EQ(tbar.GetCurrentLibraryId(), int(bar.GetFolderData(0)));
    ASSERT_NE(tbar.GetCurrentLibrary(), nullptr);
    EXPECT_EQ(gallery.GetItemCount(), int(tbar.GetCurrentLibrary()->m_Names.size()));

    // A synthesized drag of the first item onto the view: its picture follows on screen, and the
    // release ends the drag.
    backend->RunUntilIdle();
    gallery.GetItemRect(0, &icon, LVIR_ICON);
    const CPoint press = icon.CenterPoint();
    CKanvoView* view = control->GetKanvoView();
    ASSERT_NE(view, nullptr);
    CRect viewRect;
    view->GetWindowRect(&viewRect);
    CPoint target = viewRect.CenterPoint();
    gallery.ScreenToClient(&target);
    ASSERT_TRUE(backend->SimulateButton(&gallery, press, vistrel::MouseButton::Left, true));
    ASSERT_TRUE(backend->SimulateMouseMove(&gallery, press + CPoint(12, 0)));
    ASSERT_TRUE(backend->SimulateMouseMove(&gallery, target));
    const auto& d = vistrel::CurrentDragImage();
    ASSERT_TRUE(d.dragging);
    EXPECT_TRUE(d.visible);
    EXPECT_TRUE(gallery.IsDragging());
    EXPECT_EQ(gallery.GetDragItem(), 0);
    POINT at{0, 0};
    EXPECT_FALSE(backend->CaptureDragImage(&at).IsEmpty());
    EXPECT_EQ(CPoint(at), CPoint(d.screen.x - d.hotSpot.x, d.screen.y - d.hotSpot.y));
    ASSERT_TRUE(backend->SimulateButton(&gallery, target, vistrel::MouseButton::Left, false));
    EXPECT_FALSE(d.dragging);
    EXPECT_FALSE(gallery.IsDragging());
    EXPECT_TRUE(backend->CaptureDragImage(&at).IsEmpty());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);

    control->Release();
    host.DestroyWindow();
    backend->RunUntilIdle();
    backend->Reset();
}
