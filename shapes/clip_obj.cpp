// The clip frame: the veil over the canvas outside the frame, the animated frame line, and saving
// the framed area of the page as a picture file.

#include "shapes/clip_obj.h"

#include "common/image_encoders.h"
#include "platform/win/bitmap_file.h"
#include "platform/win/common_dialogs.h"
#include "platform/win/dc.h"
#include "platform/win/dialog.h"
#include "platform/win/gdi_objects.h"
#include "platform/win/wnd.h"
#include "shapes/shape_graphics.h"
#include "shapes/shape_registry.h"

#include <memory>

using Gdiplus::PointF;

IMPLEMENT_SERIAL(CClipObj, CExtendObj, 0)
// The frame draws no body of its own: only the veil outside it, over the whole canvas.
REGISTER_SHAPE_CLASS(CClipObj, ShapeClassTraits(TYPE_CLIP).NoFill().NoOutline().VeilsCanvas());

namespace {

// The veil: alpha 192 over RGB (144, 153, 174).
constexpr Gdiplus::ARGB kVeilColor = 0xC09099AE;

constexpr const char* kPictureFilter =
    "Window Bitmap(*.bmp;*.dib)|*.bmp|JPEG File Change Format(*.jpg)|*.jpg|Joint Photegraphic Experts Group "
    "GFIT(*.gif)|*.gif|Tagged Image File Format(*.tif)|*.tif|Portable Network Graphics(*.png)|*.png||";

// Extension and encoder of each filter, in the filter's order.
struct PictureFormat {
    const char* extension;
    const char* mimeType;
};
constexpr PictureFormat kPictureFormats[] = {
    {"bmp", "image/bmp"}, {"jpg", "image/jpeg"}, {"gif", "image/gif"}, {"tif", "image/tiff"}, {"png", "image/png"},
};

constexpr const char* kSaveFailedMessage = "Unable to save the picture.";

// The frame line is kept out of the saved picture.
constexpr int kFrameLineMargin = 4;

} // namespace

CClipObj::CClipObj()
{
    TypeCode = TYPE_CLIP;
    ClassName = "CClipObj";
    HideFrameParts();
    UpdateBounds();
}

CClipObj::CClipObj(CPoint start, CPoint end) : CExtendObj(start, end)
{
    TypeCode = TYPE_CLIP;
    ClassName = "CClipObj";
    SetFrame(start.x, start.y, end.x - start.x, end.y - start.y);
    HideFrameParts();
    GetBounds(nullptr, TRUE);
    UpdateBounds();
}

CClipObj::~CClipObj() = default;

void CClipObj::HideFrameParts()
{
    // Neither the rotation handle nor the pivot is drawn or hit; connection points are hidden.
    FrameHandles[HANDLE_ROTATE].SetVisible(CPT_OFF);
    FrameHandles[HANDLE_PIVOT].SetVisible(CPT_OFF);
    for (POSITION pos = ConnectCpt.GetHeadPosition(); pos;)
        if (CCtrlPt* pt = ConnectCpt.GetNext(pos))
            pt->SetVisible(CPT_HIT_ONLY);
}

CBaseObj* CClipObj::Clone(IKanvoDoc* document)
{
    auto* copy = new CClipObj;
    copy->CopyTo(copy, this, document);
    return copy;
}

void CClipObj::CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document)
{
    if (!dest || !src || dest == src)
        return;
    CExtendObj::CopyTo(dest, src, document);
    auto* d = dynamic_cast<CClipObj*>(dest);
    auto* s = dynamic_cast<CClipObj*>(src);
    if (d && s)
        d->FramePhase = s->FramePhase;
}

void CClipObj::SetPosition(PointF c, float w, float h, int subID)
{
    CExtendObj::SetPosition(c, w, h, subID);
    HideFrameParts();
}

void CClipObj::CreateConnectPoints() {}

void CClipObj::DrawCtrlPts(CDC* ctx)
{
    // A black pen dashed by the phase.
    Gdiplus::Pen pen(Gdiplus::Color(0xFF000000), 1.0f);
    const float dashesOff[] = {5, 5, 5, 5};
    const float dashesOn[] = {5, 3, 5, 3};
    pen.SetDashPattern(FramePhase == 1 ? dashesOn : dashesOff, 4);
    // Only a selected frame shows its line and handles.
    if (!IsSelected())
        return;
    if (std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx)) {
        PointF frame[4];
        GetFramePolygon(frame);
        g->DrawPolygon(&pen, frame, 4);
        g->Flush();
    }
    for (int n = 0; n < FRAME_HANDLE_COUNT; ++n)
        FrameHandles[n].Draw(ctx);
}

void CClipObj::DrawBody(CDC* ctx)
{
    // A graphics on the context and the veil's brush.
    std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx);
    if (!g || !Document)
        return;
    Gdiplus::SolidBrush veil{Gdiplus::Color(kVeilColor)};
    // The whole canvas, margins included.
    const Gdiplus::SizeF canvas = Document->GetPageExtent();
    Gdiplus::Region region(Gdiplus::RectF(0, 0, canvas.Width, canvas.Height));
    // Less the frame's rectangle.
    const PointF topLeft = FrameHandles[HANDLE_TOP_LEFT].GetPos();
    const float w = FrameHandles[HANDLE_TOP_RIGHT].GetPos().X - topLeft.X;
    const float h = FrameHandles[HANDLE_BOTTOM_LEFT].GetPos().Y - topLeft.Y;
    region.Exclude(Gdiplus::RectF(topLeft.X, topLeft.Y, w, h));
    // The veil over everything outside the clip.
    g->FillRegion(&veil, &region);
    g->Flush();
}

void CClipObj::DrawDragOutline(CDC* ctx, float dx, float dy)
{
    CBaseObj::DrawDragOutline(ctx, dx, dy);
}

BOOL CClipObj::SaveAsDib(HBITMAP bitmap, const CString& path)
{
    return WriteBitmapFile(bitmap, path.GetString());
}

void CClipObj::AnimateFrame()
{
    FramePhase = 1 - FramePhase;
    UpdateBounds();
    InvalidateOffset(0, 0);
}

BOOL CClipObj::SaveAsImage(IKanvoView* view)
{
    CWnd* window = view ? view->GetViewWindow() : nullptr;
    auto repaint = [view] {
        if (view)
            view->InvalidateClient();
    };
    // The file, filter 1 preselected.
    CFileDialog dialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kPictureFilter, window);
    dialog.m_ofn.nFilterIndex = 1;
    if (dialog.DoModal() != IDOK) {
        repaint();
        return FALSE;
    }
    // The chosen filter's extension and encoder.
    DWORD filter = dialog.m_ofn.nFilterIndex;
    if (filter < 1 || filter > std::size(kPictureFormats))
        filter = 1;
    const PictureFormat& format = kPictureFormats[filter - 1];
    vistrel::CLSID encoder{};
    const bool haveEncoder = FindEncoderClsid(format.mimeType, &encoder) >= 0;
    // A name without a dot gets the extension.
    std::string path = dialog.GetPathName().GetString();
    if (dialog.GetFileName().Find('.') < 0)
        path += std::string(".") + format.extension;
    // The page drawn on white into a bitmap of the canvas' size.
    const Gdiplus::SizeF extent = Document ? Document->GetPageExtent() : Gdiplus::SizeF();
    const int w = int(extent.Width), h = int(extent.Height);
    std::unique_ptr<Gdiplus::Bitmap> page;
    if (w > 0 && h > 0) {
        CDC screen;
        std::unique_ptr<CClientDC> windowDC;
        CDC* reference = &screen;
        if (window && window->m_hWnd) {
            windowDC = std::make_unique<CClientDC>(window);
            reference = windowDC.get();
        }
        CDC mem;
        CBitmap bitmap;
        if (mem.CreateCompatibleDC(reference) && bitmap.CreateCompatibleBitmap(reference, w, h)) {
            CBitmap* old = mem.SelectObject(&bitmap);
            mem.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
            if (view)
                view->DrawPage(&mem);
            mem.SelectObject(old);
            page.reset(Gdiplus::Bitmap::FromHBITMAP(HBITMAP(bitmap.m_hObject), nullptr));
        }
    }
    // The frame without the frame line.
    CRect area = GetFrameRect();
    area.NormalizeRect();
    area.DeflateRect(kFrameLineMargin, kFrameLineMargin);
    // and 7. The area on opaque white, saved with the encoder.
    bool saved = false;
    if (haveEncoder && page && page->GetLastStatus() == Gdiplus::Ok && area.Width() > 0 && area.Height() > 0) {
        Gdiplus::Bitmap picture(area.Width(), area.Height(), Gdiplus::PixelFormat32bppRGB);
        if (picture.GetLastStatus() == Gdiplus::Ok) {
            {
                Gdiplus::Graphics g(&picture);
                g.Clear(Gdiplus::Color(0xFFFFFFFF));
                g.DrawImage(page.get(), Gdiplus::Rect(0, 0, area.Width(), area.Height()), area.left, area.top,
                            area.Width(), area.Height(), Gdiplus::UnitPixel);
            }
            saved = picture.Save(path, &encoder) == Gdiplus::Ok;
        }
    }
    // A picture not written keeps the frame: the user hears of it and may try again.
    repaint();
    if (!saved) {
        AfxMessageBox(kSaveFailedMessage, MB_OK);
        return FALSE;
    }
    return TRUE;
}
