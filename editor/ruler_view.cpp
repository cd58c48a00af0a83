#include "editor/ruler_view.h"

#include "document/kanvo_doc.h"
#include "editor/ruler_splitter.h"
#include "editor/view_memory_dc.h"
#include "platform/win/cursor.h"

#include <cmath>
#include <cstdio>

using Gdiplus::Color;
using Gdiplus::PointF;
using Gdiplus::RectF;

IMPLEMENT_DYNCREATE(CRulerView, CView)
IMPLEMENT_DYNCREATE(CRulerCornerView, CView)

BEGIN_MESSAGE_MAP(CRulerView, CView)
ON_WM_ERASEBKGND()
ON_WM_SETCURSOR()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CRulerCornerView, CView)
ON_WM_ERASEBKGND()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

namespace {

constexpr Gdiplus::ARGB kRulerShade = 0xFFE5E9EB;
constexpr Gdiplus::ARGB kCornerShade = 0xFFE3E7EA;
constexpr UINT kByteAlignWindow = 0x2000;
constexpr int COLOR_MENU = 4;

// Window class of both ruler views: double clicks, byte-aligned, the menu colour behind.
void RulerWindowClass(CREATESTRUCT& cs)
{
    if (cs.lpszClass.empty())
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | kByteAlignWindow, nullptr,
                                           reinterpret_cast<void*>(intptr_t(COLOR_MENU + 1)));
}

} // namespace

RulerScale GetRulerScale(int unit, float zoom, int dpi)
{
    // The zoom compares as stored, in single precision, against double constants.
    const double z = zoom;
    switch (unit) {
    case 0:
        if (z >= 2.0)
            return {5.0 * z, 50};
        if (z > 0.85 && z < 2.0)
            return int(z * 100.0) % 5 == 0 ? RulerScale{10.0 * z, 100} : RulerScale{20.0 * z, 200};
        if (z >= 0.5 && z <= 0.85)
            return {15.0 * z, 150};
        return {20.0 * z, 200};
    case 1:
        if (z > 0.0 && z <= 0.38)
            return {5.0 * dpi * z * 0.1, 5};
        return {dpi * z * 0.1, 1};
    case 2:
        if (z >= 2.0)
            return {1.89 * z, 5};
        if (z > 0.85)
            return {3.78 * z, 10};
        if (z > 0.38)
            return {7.56 * z, 20};
        if (z > 0.0)
            return {11.34 * z, 30};
        return {3.78 * z, 10};
    default:
        return {dpi * z * 0.1, 10};
    }
}

CRulerView::CRulerView() = default;
CRulerView::~CRulerView() = default;

BOOL CRulerView::PreCreateWindow(CREATESTRUCT& cs)
{
    RulerWindowClass(cs);
    return CView::PreCreateWindow(cs);
}

CRulerSplitterWnd* CRulerView::Splitter() const
{
    return dynamic_cast<CRulerSplitterWnd*>(GetParent());
}

void CRulerView::UpdateRuler(const RulerUpdate& update)
{
    m_record = update;
    for (Gdiplus::PointF& m : m_record.Markers) {
        m.X -= float(update.ScrollX);
        m.Y -= float(update.ScrollY);
    }
    m_record.MarkerCount = std::max(0, std::min(3, update.MarkerCount));
    const bool mine = (update.Mode == 2 && m_orientation == 1) || (update.Mode == 1 && m_orientation == 0);
    if (mine) {
        if (!m_hWnd)
            return;
        for (float& p : m_previous)
            p = -1.0f;
        // Nothing shows of a ruler without a client area, and one waiting for a paint of all of it
        // is drawn by that paint: neither draws its picture now.
        if (!RepaintShowsNow())
            return;
        // Repainted at once through an off-screen bitmap; the repaint covers the marker lines.
        CClientDC client(this);
        CViewMemoryDC mem(&client);
        mem.FillBackground();
        DrawRulerPicture(mem.Target());
    } else if (update.Mode == 3) {
        DrawMarkers();
    }
}

namespace {

// Whether two records give the same picture, which is drawn from the page's size and margins, the
// zoom and the unit alone (and the screen's resolution).
bool SamePicture(const RulerUpdate& a, const RulerUpdate& b)
{
    return a.Unit == b.Unit && a.PageWidth == b.PageWidth && a.PageHeight == b.PageHeight && a.Left == b.Left &&
           a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom && a.Zoom == b.Zoom;
}

} // namespace

void CRulerView::BuildRulerPicture(int orientation)
{
    m_orientation = orientation;
    // The picture drawn already is the one asked for: it is kept.
    if (!m_picturePending && m_picture && m_pictureOrientation == orientation && m_pictureDpi == GetScreenDpi().cx &&
        SamePicture(m_pictureRecord, m_record))
        return;
    m_pictureRecord = m_record;
    m_pictureOrientation = orientation;
    m_picturePending = true;
}

void CRulerView::DrawPendingPicture() const
{
    if (!m_picturePending)
        return;
    m_picturePending = false;
    m_picture.reset();
    m_labels.clear();
    const RulerUpdate& r = m_pictureRecord;
    const bool horizontal = m_pictureOrientation == 1;
    // In the record's single precision.
    const double length = horizontal ? double(r.PageWidth * r.Zoom + r.Right + r.Left + 20.0f)
                                     : double(r.PageHeight * r.Zoom + r.Bottom + r.Top + 20.0f);
    if (!std::isfinite(length) || length < 1.0 || length > double(1 << 24))
        return;
    const int len = int(length);
    auto picture = std::make_unique<Gdiplus::Bitmap>(horizontal ? len : kThickness, horizontal ? kThickness : len);
    // A picture that cannot be allocated is left out; the ruler then shows none.
    if (picture->GetLastStatus() != Gdiplus::Ok || picture->GetWidth() == 0)
        return;
    Gdiplus::Graphics g(picture.get());
    // The gradient across the thickness, white on the side named for each ruler.
    {
        const RectF strip(0.0f, 0.0f, float(picture->GetWidth()), float(picture->GetHeight()));
        Gdiplus::LinearGradientBrush shade(strip, horizontal ? Color(kRulerShade) : Color(0xFFFFFFFF),
                                           horizontal ? Color(0xFFFFFFFF) : Color(kRulerShade),
                                           horizontal ? Gdiplus::LinearGradientModeVertical
                                                      : Gdiplus::LinearGradientModeHorizontal);
        g.FillRectangle(&shade, strip);
    }
    Gdiplus::Pen pen(Color(0xFF000000), 1.0f);
    Gdiplus::SolidBrush ink(Color(0xFF000000));
    // The step and the label increment.
    m_pictureDpi = GetScreenDpi().cx;
    const RulerScale scale = GetRulerScale(r.Unit, r.Zoom, m_pictureDpi);
    if (!std::isfinite(scale.Step) || scale.Step <= 0.0)
        return void(m_picture = std::move(picture));
    const double origin = horizontal ? r.Left : r.Top;

    auto tick = [&](double offset, int i, int sign) {
        // The vertical ruler truncates its offsets to whole pixels.
        const double at = origin + sign * (horizontal ? offset : std::trunc(offset));
        const float t = float(at);
        const float size = i % 10 == 0 ? float(kThickness) : i % 5 == 0 ? 8.0f : 5.0f;
        if (horizontal)
            g.DrawLine(&pen, t, float(kThickness), t, float(kThickness) - size);
        else
            g.DrawLine(&pen, float(kThickness), t, float(kThickness) - size, t);
        if (i % 10 != 0)
            return;
        char text[32];
        std::snprintf(text, sizeof text, "%d", sign * (i / 10) * scale.Increment);
        // A font per label, Times New Roman 10 pixels high.
        Gdiplus::Font font("Times New Roman", 10.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
        if (horizontal) {
            g.DrawString(text, -1, &font, PointF(t + 3.0f, 0.0f), &ink);
        } else {
            // Turned to read upwards, ending 2 pixels below the tick.
            RectF box;
            g.MeasureString(text, -1, &font, PointF(0.0f, 0.0f), nullptr, &box);
            Gdiplus::GraphicsState state = g.Save();
            g.TranslateTransform(0.0f, t + 2.0f + box.Width);
            g.RotateTransform(-90.0f);
            g.DrawString(text, -1, &font, PointF(0.0f, -1.0f), &ink);
            g.Restore(state);
        }
        m_labels.push_back({at, CString(text)});
    };
    // Forward ticks from the origin.
    for (int i = 0; i < len; ++i) {
        const double offset = i * scale.Step;
        if (origin + offset > length)
            break;
        tick(offset, i, 1);
    }
    // Backward ticks, only with a margin before the page.
    if (origin > 0.0) {
        for (int i = 0; i < int(origin); ++i) {
            const double offset = i * scale.Step;
            if (origin - offset < 0.0)
                break;
            tick(offset, i, -1);
        }
    }
    m_picture = std::move(picture);
}

bool CRulerView::RepaintShowsNow() const
{
    CRect client, update;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return false;
    return !GetUpdateRect(&update) || (update & client) != client;
}

void CRulerView::DrawRulerPicture(CDC* dc)
{
    if (!dc || !m_hWnd)
        return;
    DrawPendingPicture();
    if (!m_picture)
        return;
    CRect client;
    GetClientRect(&client);
    Gdiplus::Graphics g(dc->GetSafeHdc());
    Gdiplus::TextureBrush brush(m_picture.get());
    if (brush.GetLastStatus() != Gdiplus::Ok)
        return;
    // Canvas coordinate c shows at ruler position c - scroll - 1.
    if (m_orientation == 1)
        brush.TranslateTransform(float(-m_record.ScrollX - 1), 0.0f);
    else
        brush.TranslateTransform(0.0f, float(-m_record.ScrollY - 1));
    g.FillRectangle(&brush, 0, 0, client.Width(), client.Height());
}

namespace {

// The pixel a marker line is drawn at, or -1 for none (before the ruler's start, or not a number).
int MarkerPixel(float at)
{
    if (!(at >= 0.0f))
        return -1;
    // Far past any ruler: nothing of it would show.
    return at < 1.0e9f ? int(at) : -1;
}

} // namespace

void CRulerView::DrawMarkers()
{
    if (!m_hWnd)
        return;
    // A line that stays on its pixel is inverted twice, which leaves the ruler as it was: only the
    // lines that move are drawn, and with none moving no context is made at all.
    int lines[3][2] = {};
    bool anyMoved = false;
    for (int i = 0; i < m_record.MarkerCount; ++i) {
        const float now = m_orientation == 1 ? m_record.Markers[i].X : m_record.Markers[i].Y;
        lines[i][0] = MarkerPixel(m_previous[i]);
        lines[i][1] = MarkerPixel(now);
        anyMoved = anyMoved || lines[i][0] != lines[i][1];
        m_previous[i] = now;
    }
    if (!anyMoved)
        return;
    CClientDC dc(this);
    dc.SetMapMode(MM_TEXT);
    CRect client;
    GetClientRect(&client);
    for (int i = 0; i < m_record.MarkerCount; ++i) {
        if (lines[i][0] == lines[i][1])
            continue;
        // Inversion undoes itself: the old line goes, the new one shows.
        for (int at : lines[i]) {
            if (at < 0)
                continue;
            if (m_orientation == 1)
                dc.PatBlt(at, 0, 1, client.Height(), DSTINVERT);
            else
                dc.PatBlt(0, at, client.Width(), 1, DSTINVERT);
        }
    }
}

void CRulerView::OnDraw(CDC* pDC)
{
    for (float& p : m_previous)
        p = -1.0f;
    DrawRulerPicture(pDC);
}

void CRulerView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    BuildRulerPicture(m_orientation);
}

void CRulerView::SetSizeCursor()
{
    ::SetCursor(LoadCursor(nullptr, m_orientation == 1 ? IDC_SIZENS : IDC_SIZEWE));
}

BOOL CRulerView::OnSetCursor(CWnd*, UINT, UINT)
{
    SetSizeCursor();
    return TRUE;
}

void CRulerView::OnMouseMove(UINT, CPoint)
{
    SetSizeCursor();
}

void CRulerView::OnLButtonDown(UINT, CPoint)
{
    m_pressed = TRUE;
    if (CRulerSplitterWnd* s = Splitter())
        s->SetPressedRuler(m_orientation);
    Default();
}

void CRulerView::OnLButtonUp(UINT, CPoint)
{
    m_pressed = FALSE;
}

void FocusSplitterView(CWnd* pane)
{
    auto* splitter = pane ? dynamic_cast<CRulerSplitterWnd*>(pane->GetParent()) : nullptr;
    CWnd* view = splitter ? splitter->DrawingView() : nullptr;
    if (!view)
        return;
    if (CFrameWnd* frame = splitter->GetParentFrame())
        if (auto* v = dynamic_cast<CView*>(view))
            frame->SetActiveView(v);
    view->SetFocus();
}

void CRulerView::OnSetFocus(CWnd* pOldWnd)
{
    CView::OnSetFocus(pOldWnd);
    FocusSplitterView(this);
}

BOOL CRulerCornerView::PreCreateWindow(CREATESTRUCT& cs)
{
    RulerWindowClass(cs);
    return CView::PreCreateWindow(cs);
}

void CRulerCornerView::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    Gdiplus::Graphics g(pDC->GetSafeHdc());
    const PointF corners[4] = {PointF(0.0f, 0.0f), PointF(float(client.Width()), 0.0f),
                               PointF(float(client.Width()), float(client.Height())),
                               PointF(0.0f, float(client.Height()))};
    Gdiplus::PathGradientBrush brush(corners, 4, Gdiplus::WrapModeClamp);
    const Color colors[2] = {Color(kCornerShade), Color(0xFFFFFFFF)};
    const Gdiplus::REAL positions[2] = {0.0f, 1.0f};
    brush.SetInterpolationColors(colors, positions, 2);
    g.FillRectangle(&brush, 0, 0, client.Width(), client.Height());
}

void CRulerCornerView::OnSetFocus(CWnd* pOldWnd)
{
    CView::OnSetFocus(pOldWnd);
    FocusSplitterView(this);
}
