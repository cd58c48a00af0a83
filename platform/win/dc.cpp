/*
 * Implements Win32-style device contexts for memory bitmaps, windows and painting over a GDI+-like
 * drawing layer. Shape and pixel calls take logical coordinates, map them through the window and
 * viewport origins and extents to device pixels, and then draw on whatever GetSurface returns at
 * that moment. The clip is a list of device rectangles plus their bounding box, which painters
 * receive through ApplyDeviceClip. A Graphics built on a handle takes another path: a resolver
 * registered at start-up hands it the surface, mapping and clip. Live contexts and stock objects
 * sit in process-wide tables shared by all contexts.
 */
#include "platform/win/dc.h"

#include "platform/gfx/emf.h"
#include "platform/gfx/graphics.h"
#include "platform/win/window_backend.h"

#include <cmath>
#include <cstdlib>
#include <unordered_set>

using vistrel::Gdiplus::Color;
using vistrel::Gdiplus::Graphics;
namespace gp = vistrel::Gdiplus;

namespace {

// a * b / c rounded half away from zero, as MulDiv.
int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // Widened before multiplying, because the product of two ints can exceed the range of int.
    long long n = (long long)a * b;
    // Works on magnitudes and adds half the divisor, so that halves move away from zero on both
    // sides: 5 * 1 / 2 gives (5 + 1) / 2 = 3, and -5 * 1 / 2 gives -3 once the sign is put back.
    long long q = (std::llabs(n) + std::llabs((long long)c) / 2) / std::llabs((long long)c);
    return int(((n < 0) != (c < 0)) ? -q : q);
}

int Sign(int v)
{
    return v < 0 ? -1 : 1;
}

} // namespace

namespace {

// Addresses of the contexts that exist now; the constructor adds and the destructor removes. The
// set is allocated on first use and not freed, so contexts with static lifetime can still use it
// at start-up and exit.
std::unordered_set<const CDC*>& LiveDCs()
{
    static auto* s = new std::unordered_set<const CDC*>;
    return *s;
}

// A COLORREF carries no alpha, so colours drawn through here are fully opaque.
Color ToColor(COLORREF c)
{
    return Color(255, GetRValue(c), GetGValue(c), GetBValue(c));
}

// One set of stock objects for the whole process. Contexts hold plain pointers into it as their
// default pen and brush, and callers get the same pointers back from the selection methods.
struct Stock {
    CPen blackPen{PS_SOLID, 1, RGB(0, 0, 0)};
    CPen whitePen{PS_SOLID, 1, RGB(255, 255, 255)};
    CPen nullPen{PS_NULL, 1, 0};
    CBrush white{RGB(255, 255, 255)}, ltgray{RGB(192, 192, 192)}, gray{RGB(128, 128, 128)}, dkgray{RGB(64, 64, 64)},
        black{RGB(0, 0, 0)};
    CBrush null;
    CFont guiFont;
    Stock()
    {
        // Must run before the brush is handed out: the drawing methods recognise a hollow brush by
        // its m_bNull flag, not by its address.
        null.CreateStockNull();
        // A negative height asks for the character height instead of the cell height, as in a
        // Win32 logical font.
        guiFont.CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Sans");
    }
    // Maps a stock index to the shared object; an index not listed gives null, which
    // SelectStockObject and GetStockObject pass on as their own null result.
    CGdiObject* Find(int nIndex)
    {
        switch (nIndex) {
        case WHITE_BRUSH:
            return &white;
        case LTGRAY_BRUSH:
            return &ltgray;
        case GRAY_BRUSH:
            return &gray;
        case DKGRAY_BRUSH:
            return &dkgray;
        case BLACK_BRUSH:
            return &black;
        case NULL_BRUSH:
            return &null;
        case WHITE_PEN:
            return &whitePen;
        case BLACK_PEN:
            return &blackPen;
        case NULL_PEN:
            return &nullPen;
        case DEFAULT_GUI_FONT:
            return &guiFont;
        default:
            return nullptr;
        }
    }
};

// Built on first use, so a context constructed during static initialisation already finds its
// default pen and brush. It is not freed, which keeps the pointers held by contexts valid until
// the process ends.
Stock& Stocks()
{
    static auto* s = new Stock;
    return *s;
}

// Gives a Graphics over a context its surface and the context's mapping as the base transform.
gp::Surface* ResolveDC(HDC hdc, gp::Matrix* base, std::vector<gp::Rect>* deviceClip, bool* hasClip)
{
    // An unknown handle is answered with null before any of the outputs is written.
    CDC* dc = CDC::FromHandle(hdc);
    if (!dc)
        return nullptr;
    float m[6];
    // Element order is that of a GDI+ matrix: two rows of scale and shear, then the translation.
    dc->GetMappingMatrix(m);
    *base = gp::Matrix(m[0], m[1], m[2], m[3], m[4], m[5]);
    CRect clip;
    *hasClip = dc->GetDeviceClip(clip);
    deviceClip->clear();
    // A clip with no parts leaves the list empty while hasClip is true. That means nothing may be
    // drawn, which differs from hasClip being false.
    if (*hasClip)
        for (const CRect& r : dc->GetDeviceClipParts())
            deviceClip->emplace_back(r.left, r.top, r.Width(), r.Height());
    return dc->GetSurface();
}

// The initialiser exists for its side effect: it registers the resolver during static
// initialisation. PlayEnhMetaFile depends on it, since it builds its Graphics from a handle.
const bool g_resolverSet = [] {
    Graphics::SetDeviceContextResolver(&ResolveDC);
    return true;
}();

} // namespace

IMPLEMENT_DYNAMIC(CDC, CObject)

CDC::CDC()
{
    // The handle is the object's own address, so FromHandle needs only a cast and a look-up in the
    // live set.
    m_hDC = reinterpret_cast<HDC>(this);
    LiveDCs().insert(this);
    // GDI's defaults for a new context are a black pen and a white brush. Both pointers are
    // borrowed.
    m_pSelPen = &Stocks().blackPen;
    m_pSelBrush = &Stocks().white;
}

// DeleteDC releases the default bitmap; leaving the live set then makes FromHandle answer null for
// this handle.
CDC::~CDC()
{
    DeleteDC();
    LiveDCs().erase(this);
}

// The address is only looked up, not dereferenced, so a null handle or one whose context has been
// destroyed gives null.
CDC* CDC::FromHandle(HDC hDC)
{
    auto* dc = reinterpret_cast<CDC*>(hDC);
    return LiveDCs().count(dc) ? dc : nullptr;
}

// Turns this object into a memory context; the context passed in is not consulted. DeleteDC comes
// first so that a repeated call releases the earlier default bitmap.
BOOL CDC::CreateCompatibleDC(CDC*)
{
    DeleteDC();
    m_bMemory = true;
    // Like a GDI memory context it starts with a 1 by 1 bitmap, here one opaque black pixel, so
    // there is something to draw on before a real bitmap is selected.
    m_hDefaultBitmap = vistrel::CreateBitmapHandle(vistrel::PixelBuffer(1, 1, 0xFF000000u), 1);
    m_hBitmap = m_hDefaultBitmap;
    m_pSurface = nullptr;
    return m_hBitmap != nullptr;
}

// Deletes only the default bitmap, which the context owns; a bitmap selected by the caller is
// merely forgotten. Repeated calls do no harm, and both CreateCompatibleDC and the destructor rely
// on that.
BOOL CDC::DeleteDC()
{
    if (m_hDefaultBitmap) {
        ::DeleteObject(m_hDefaultBitmap);
        m_hDefaultBitmap = nullptr;
    }
    m_hBitmap = nullptr;
    m_pSelBitmap = nullptr;
    m_bMemory = false;
    return TRUE;
}

vistrel::Gdiplus::Surface* CDC::GetSurface() const
{
    // Looked up afresh on each call, so selecting another bitmap redirects the next drawing call
    // at once.
    if (m_bMemory)
        return vistrel::BitmapSurface(m_hBitmap);
    return m_pSurface;
}

// The same mapping as LPtoDP in matrix form, but without rounding to whole pixels. The divisors
// cannot be zero here through the mapping methods: SetWindowExt refuses zero and the fixed modes
// set positive window extents.
void CDC::GetMappingMatrix(float m[6]) const
{
    double sx = double(m_viewportExt.cx) / m_windowExt.cx;
    double sy = double(m_viewportExt.cy) / m_windowExt.cy;
    m[0] = float(sx);
    m[1] = 0;
    m[2] = 0;
    m[3] = float(sy);
    // Makes the window origin land on the viewport origin. With scale 2, window origin 100 and
    // viewport origin 10 this is 10 - 200 = -190, so logical 100 maps to 200 - 190 = 10.
    m[4] = float(m_viewportOrg.x - m_windowOrg.x * sx);
    m[5] = float(m_viewportOrg.y - m_windowOrg.y * sy);
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    // Only a memory context accepts a bitmap, and only one whose handle has a surface. On refusal
    // the current selection stays as it was.
    if (!m_bMemory || !pBitmap || !vistrel::BitmapSurface(static_cast<HBITMAP>(pBitmap->m_hObject)))
        return nullptr;
    CBitmap* old = m_pSelBitmap;
    m_pSelBitmap = pBitmap;
    m_hBitmap = static_cast<HBITMAP>(pBitmap->m_hObject);
    // The default bitmap has no CBitmap of its own; a static stand-in lets callers select it back.
    static CBitmap defaultStandIn;
    if (!old) {
        defaultStandIn.m_hObject = nullptr;
        return &defaultStandIn;
    }
    return old;
}

// Null selects the stock black pen, so the selection does not become null here. The context keeps
// the bare pointer: the pen must outlive its selection.
CPen* CDC::SelectObject(CPen* pPen)
{
    CPen* old = m_pSelPen;
    m_pSelPen = pPen ? pPen : &Stocks().blackPen;
    return old;
}

// Null falls back to the stock white brush; ownership is as for pens.
CBrush* CDC::SelectObject(CBrush* pBrush)
{
    CBrush* old = m_pSelBrush;
    m_pSelBrush = pBrush ? pBrush : &Stocks().white;
    return old;
}

// The object's dynamic type picks the matching SelectObject overload, so the result is the earlier
// selection of the same kind. An unknown index fails all three casts and returns null without
// changing anything.
CGdiObject* CDC::SelectStockObject(int nIndex)
{
    CGdiObject* o = Stocks().Find(nIndex);
    if (auto* pen = dynamic_cast<CPen*>(o))
        return SelectObject(pen);
    if (auto* brush = dynamic_cast<CBrush*>(o))
        return SelectObject(brush);
    if (auto* font = dynamic_cast<CFont*>(o))
        return SelectObject(font);
    return nullptr;
}

HGDIOBJ GetStockObject(int nIndex)
{
    CGdiObject* o = Stocks().Find(nIndex);
    return o ? o->m_hObject : nullptr;
}

// Maps both corners and then sorts the edges, because a mode with y growing upwards turns the
// rectangle over. In MM_LOMETRIC at 96 dpi, (0, 0, 254, 254) becomes (0, 0, 96, -96) and is
// returned as (0, -96, 96, 0).
CRect CDC::ToDevice(int x1, int y1, int x2, int y2) const
{
    CRect r(x1, y1, x2, y2);
    LPtoDP(&r);
    r.NormalizeRect();
    return r;
}

namespace {

// A pixel-exact painter in device coordinates over a context's surface, clipped as the context.
std::unique_ptr<Graphics> DevicePainter(gp::Surface* s, const CDC& dc)
{
    // Callers take null as "no surface" and either draw nothing or report failure.
    if (!s)
        return nullptr;
    // Built on the surface and not on the context's handle: the coordinates are already in device
    // pixels, and the handle would apply the mapping a second time.
    auto g = std::make_unique<Graphics>(s);
    g->SetSmoothingMode(gp::SmoothingModeNone);
    vistrel::ApplyDeviceClip(*g, dc);
    return g;
}

// The parts of r outside cut: up to four rectangles (bands above and below, pieces left and right).
void Subtract(const CRect& r, const CRect& cut, std::vector<CRect>& out)
{
    CRect inter;
    // Without overlap the whole of r survives. When cut covers r, none of the four tests below
    // holds and nothing is added.
    if (!inter.IntersectRect(r, cut)) {
        out.push_back(r);
        return;
    }
    // The bands take the full width and the side pieces only the height of the overlap, so the
    // results never overlap. Cutting (3, 3, 6, 6) from (0, 0, 10, 10) leaves areas of 30, 40, 9
    // and 12, which is 100 less the 9 removed.
    if (r.top < inter.top)
        out.emplace_back(r.left, r.top, r.right, inter.top);
    if (inter.bottom < r.bottom)
        out.emplace_back(r.left, inter.bottom, r.right, r.bottom);
    if (r.left < inter.left)
        out.emplace_back(r.left, inter.top, inter.left, inter.bottom);
    if (inter.right < r.right)
        out.emplace_back(inter.right, inter.top, r.right, inter.bottom);
}

} // namespace

// Without a clip the Graphics is left as it is. One part is passed as a plain rectangle, where the
// bounds and the part are the same; no parts give an empty region, which blocks all drawing.
void vistrel::ApplyDeviceClip(Gdiplus::Graphics& g, const CDC& dc)
{
    CRect bounds;
    if (!dc.GetDeviceClip(bounds))
        return;
    const auto& parts = dc.GetDeviceClipParts();
    if (parts.size() == 1) {
        g.SetClip(gp::Rect(bounds.left, bounds.top, bounds.Width(), bounds.Height()));
        return;
    }
    gp::Region region;
    // A new GDI+ region is infinite, and a union with it would stay infinite, so it has to be
    // emptied first.
    region.MakeEmpty();
    for (const CRect& r : parts)
        region.Union(gp::Rect(r.left, r.top, r.Width(), r.Height()));
    g.SetClip(&region);
}

// Fills a rectangle given in device pixels, within the clip. Callers must map first, usually with
// ToDevice; an empty rectangle or a missing surface draws nothing.
void CDC::FillDevice(const CRect& r, COLORREF clr)
{
    if (r.IsRectEmpty())
        return;
    if (auto g = DevicePainter(GetSurface(), *this)) {
        gp::SolidBrush b(ToColor(clr));
        g->FillRectangle(&b, r.left, r.top, r.Width(), r.Height());
    }
}

void CDC::FillSolidRect(LPCRECT r, COLORREF clr)
{
    FillDevice(ToDevice(r->left, r->top, r->right, r->bottom), clr);
    m_bkColor = clr; // as the class library's FillSolidRect leaves it
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    CRect r(x, y, x + cx, y + cy);
    FillSolidRect(&r, clr);
}

// Unlike FillSolidRect this leaves the background colour alone. A null or hollow brush draws
// nothing.
void CDC::FillRect(LPCRECT r, CBrush* pBrush)
{
    if (pBrush && !pBrush->m_bNull)
        FillDevice(ToDevice(r->left, r->top, r->right, r->bottom), pBrush->m_color);
}

void CDC::FrameRect(LPCRECT r, CBrush* pBrush)
{
    if (!pBrush || pBrush->m_bNull)
        return;
    // The frame is built after mapping, so it stays one device pixel thick at any scale. The
    // strips overlap at the corners, which does not show because the colour is opaque.
    CRect d = ToDevice(r->left, r->top, r->right, r->bottom);
    FillDevice(CRect(d.left, d.top, d.right, d.top + 1), pBrush->m_color);
    FillDevice(CRect(d.left, d.bottom - 1, d.right, d.bottom), pBrush->m_color);
    FillDevice(CRect(d.left, d.top, d.left + 1, d.bottom), pBrush->m_color);
    FillDevice(CRect(d.right - 1, d.top, d.right, d.bottom), pBrush->m_color);
}

// Draws the region into an off-screen mask, picks the inside pixels that lie within the frame
// width of an outside pixel, and fills those on the surface. The widths count device pixels. A
// hollow brush succeeds without drawing.
BOOL CDC::FrameRgn(const gp::Region* pRgn, CBrush* pBrush, int nWidth, int nHeight)
{
    if (!pRgn || !pBrush || nWidth < 1 || nHeight < 1)
        return FALSE;
    gp::Surface* surface = GetSurface();
    if (!surface)
        return FALSE;
    if (pBrush->m_bNull)
        return TRUE;
    // The region in device pixels, over the part of the surface a frame can reach and the frame
    // widths beyond it (a region going on past the surface's edge has no frame there).
    float m[6];
    GetMappingMatrix(m);
    gp::Matrix mapping(m[0], m[1], m[2], m[3], m[4], m[5]);
    // Transform changes the region in place, so the caller's region is copied first.
    gp::Region device(*pRgn);
    device.Transform(&mapping);
    gp::RectF b;
    device.GetBounds(&b);
    const double kFar = 1 << 20;
    auto clampd = [&](double v, double lo, double hi) { return std::min(std::max(v, lo), hi); };
    // The mask reaches one frame width past each surface edge. On a surface 100 wide with nWidth
    // 2, a region from -50 to 200 gives x0 = -2 and x1 = 102: the false frame at the mask's own
    // border falls on columns -2, -1, 100 and 101, outside the surface.
    int x0 = int(clampd(std::floor(b.X), -nWidth, surface->Width() + nWidth));
    int y0 = int(clampd(std::floor(b.Y), -nHeight, surface->Height() + nHeight));
    // Using x0 as the lower limit keeps the width from going negative when the region lies wholly
    // to one side.
    int x1 = int(clampd(std::ceil(std::min<double>(b.GetRight(), kFar)), x0, surface->Width() + nWidth));
    int y1 = int(clampd(std::ceil(std::min<double>(b.GetBottom(), kFar)), y0, surface->Height() + nHeight));
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0)
        return TRUE;
    gp::Bitmap mask(w, h, gp::PixelFormat32bppARGB);
    {
        // The block ends the Graphics before the mask's pixels are read.
        Graphics g(&mask);
        g.SetSmoothingMode(gp::SmoothingModeNone);
        // Moves device position (x0, y0) to the mask's first pixel; the runs below add the offsets
        // back.
        g.TranslateTransform(float(-x0), float(-y0));
        gp::SolidBrush black(gp::Color(0xFF000000));
        g.FillRegion(&black, &device);
    }
    const vistrel::PixelBuffer& px = mask.Pixels();
    // Positions beyond the mask count as outside, so the neighbour tests need no bounds checks of
    // their own.
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && (px.GetPixel(x, y) >> 24) >= 128; };
    // A pixel of the region is on the frame when one within the widths is outside.
    auto onFrame = [&](int x, int y) {
        if (!inside(x, y))
            return false;
        // Looks straight left and right, then up and down, not diagonally. For a row inside from 0
        // to 9 and nWidth 2, the pixels 0, 1, 8 and 9 are on the frame: pixel 1 meets the outside
        // at distance 2, while pixel 2 does not.
        for (int d = 1; d <= nWidth; ++d)
            if (!inside(x - d, y) || !inside(x + d, y))
                return true;
        for (int d = 1; d <= nHeight; ++d)
            if (!inside(x, y - d) || !inside(x, y + d))
                return true;
        return false;
    };
    // The frame's runs in one fill.
    gp::GraphicsPath runs;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w;) {
            // Neighbouring frame pixels of a row are joined into one rectangle a pixel high, which
            // keeps the path much smaller than one rectangle per pixel.
            if (!onFrame(x, y)) {
                ++x;
                continue;
            }
            int start = x;
            while (x < w && onFrame(x, y))
                ++x;
            runs.AddRectangle(gp::Rect(x0 + start, y0 + y, x - start, 1));
        }
    if (runs.GetPointCount())
        if (auto g = DevicePainter(surface, *this)) {
            gp::SolidBrush brush(ToColor(pBrush->m_color));
            runs.SetFillMode(gp::FillModeWinding);
            g->FillPath(&brush, &runs);
        }
    return TRUE;
}

BOOL CDC::PlayEnhMetaFile(const gp::EnhMetafile* pMetafile, LPCRECT r)
{
    if (!pMetafile || !r || !GetSurface())
        return FALSE;
    // A graphics object on this context's handle draws through its mapping and clip.
    Graphics g(m_hDC);
    // Left in logical units on purpose: the Graphics already has the context's mapping as its base
    // transform, so calling ToDevice here would scale twice.
    const gp::RectF dest(float(r->left), float(r->top), float(r->right - r->left), float(r->bottom - r->top));
    const gp::Status status = pMetafile->Play(g, dest);
    g.Flush();
    return status == gp::Ok ? TRUE : FALSE;
}

// Reads and writes the same pixels, so a second call with the same rectangle restores them.
void CDC::InvertRect(LPCRECT r)
{
    CRect d = ToDevice(r->left, r->top, r->right, r->bottom);
    if (auto* s = GetSurface())
        gp::BitBlt(*s, d.left, d.top, d.Width(), d.Height(), *s, d.left, d.top, gp::BlitInvert);
}

void CDC::Draw3dRect(LPCRECT r, COLORREF tl, COLORREF br)
{
    Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, tl, br);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF tl, COLORREF br)
{
    // Top and left in the first colour, bottom and right in the second, one pixel wide.
    CRect d = ToDevice(x, y, x + cx, y + cy);
    // The first colour stops one pixel short, which leaves the top right and bottom left corners
    // to the second. In a 4 by 4 box the top strip covers columns 0 to 2, and column 3 is entirely
    // in the second colour.
    FillDevice(CRect(d.left, d.top, d.right - 1, d.top + 1), tl);
    FillDevice(CRect(d.left, d.top, d.left + 1, d.bottom - 1), tl);
    FillDevice(CRect(d.right - 1, d.top, d.right, d.bottom), br);
    FillDevice(CRect(d.left, d.bottom - 1, d.right, d.bottom), br);
}

namespace {

// The arrow of a scroll button: a solid triangle of n rows pointing the way asked, centred in rc.
void ScrollArrowGlyph(CDC& dc, const CRect& rc, UINT dir, COLORREF clr)
{
    const bool vertical = dir == DFCS_SCROLLUP || dir == DFCS_SCROLLDOWN;
    // The arrow is about a quarter of the shorter side and at least one row: a 17 by 17 button
    // gives (17 + 2) / 4 = 4 rows, 1, 3, 5 and 7 pixels across.
    const int n = std::max(1, (std::min(rc.Width(), rc.Height()) + 2) / 4);
    const int cx = rc.left + rc.Width() / 2, cy = rc.top + rc.Height() / 2;
    for (int k = 0; k < n; ++k) {
        // Row k from the tip: 2k + 1 pixels across.
        const bool tipFirst = dir == DFCS_SCROLLUP || dir == DFCS_SCROLLLEFT;
        // Rows are laid from the top or left, so arrows pointing down or right start with the wide
        // base. With n = 4 the half-width runs 3, 2, 1, 0 for them and 0, 1, 2, 3 for the others.
        const int at = tipFirst ? k : n - 1 - k;
        if (vertical)
            dc.FillSolidRect(cx - at, cy - n / 2 + k, 2 * at + 1, 1, clr);
        else
            dc.FillSolidRect(cx - n / 2 + k, cy - at, 1, 2 * at + 1, clr);
    }
}

} // namespace

// Draws scroll buttons and the DFC_BUTTON kinds from solid fills and edges in system colours;
// other types return FALSE with nothing drawn. The caller's rectangle is copied, not changed.
BOOL CDC::DrawFrameControl(LPRECT r, UINT nType, UINT nState)
{
    if (nType == DFC_SCROLL) {
        // A small push button with an arrow; pushed, it is framed flat in shadow and the arrow moves
        // one pixel down and right.
        CRect rc(*r);
        const COLORREF bk = m_bkColor; // FillSolidRect sets it; the caller's stays
        FillSolidRect(&rc, GetSysColor(COLOR_3DFACE));
        const bool pushed = (nState & DFCS_PUSHED) != 0;
        if (pushed) {
            Draw3dRect(&rc, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DSHADOW));
        } else {
            Draw3dRect(&rc, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
            CRect in = rc;
            in.DeflateRect(1, 1);
            Draw3dRect(&in, GetSysColor(COLOR_3DHILIGHT), GetSysColor(COLOR_3DSHADOW));
        }
        CRect glyph = rc;
        if (pushed)
            glyph.OffsetRect(1, 1);
        // The two low bits of the state hold the scroll direction; the pushed and inactive flags
        // lie above them.
        ScrollArrowGlyph(*this, glyph, nState & 0x3,
                         GetSysColor((nState & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
        m_bkColor = bk;
        return TRUE;
    }
    if (nType != DFC_BUTTON)
        return FALSE;
    CRect rc(*r);
    if (nState & DFCS_BUTTONPUSH) {
        FillSolidRect(&rc, GetSysColor(COLOR_3DFACE));
        // A checked push button looks the same as one held down: the light and dark edges change
        // places.
        bool pushed = (nState & (DFCS_PUSHED | DFCS_CHECKED)) != 0;
        Draw3dRect(&rc, GetSysColor(pushed ? COLOR_3DDKSHADOW : COLOR_3DHILIGHT),
                   GetSysColor(pushed ? COLOR_3DHILIGHT : COLOR_3DDKSHADOW));
        // A flat button keeps only the outer edge; otherwise a second edge one pixel further in
        // gives the raised or sunken look.
        if (!(nState & DFCS_FLAT)) {
            rc.DeflateRect(1, 1);
            Draw3dRect(&rc, GetSysColor(pushed ? COLOR_3DSHADOW : COLOR_3DLIGHT),
                       GetSysColor(pushed ? COLOR_3DLIGHT : COLOR_3DSHADOW));
        }
    } else {
        // A check box: sunken white square, with a tick when checked.
        FillSolidRect(&rc, GetSysColor((nState & DFCS_INACTIVE) ? COLOR_3DFACE : COLOR_WINDOW));
        Draw3dRect(&rc, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHILIGHT));
        if (nState & DFCS_CHECKED) {
            CPoint c = rc.CenterPoint();
            for (int i = -3; i <= 3; ++i) {
                int y = c.y + (i < 0 ? -i : i) / 2 * (i < 0 ? 1 : -1) + 1;
                FillSolidRect(c.x + i, y, 1, 2, GetSysColor(COLOR_WINDOWTEXT));
            }
        }
    }
    return TRUE;
}

void CDC::DrawFocusRect(LPCRECT r)
{
    // A dotted frame drawn by inversion, so that a second call removes it.
    CRect d = ToDevice(r->left, r->top, r->right, r->bottom);
    auto* s = GetSurface();
    if (!s)
        return;
    // Every second pixel from the left, with the top and bottom rows inverted in step.
    for (int x = d.left; x < d.right; x += 2) {
        gp::BitBlt(*s, x, d.top, 1, 1, *s, x, d.top, gp::BlitInvert);
        gp::BitBlt(*s, x, d.bottom - 1, 1, 1, *s, x, d.bottom - 1, gp::BlitInvert);
    }
    // Starts two below the top and ends before the bottom row, so that corner pixels are not
    // inverted a second time and lost.
    for (int y = d.top + 2; y < d.bottom - 1; y += 2) {
        gp::BitBlt(*s, d.left, y, 1, 1, *s, d.left, y, gp::BlitInvert);
        gp::BitBlt(*s, d.right - 1, y, 1, 1, *s, d.right - 1, y, gp::BlitInvert);
    }
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2)
{
    CRect d = ToDevice(x1, y1, x2, y2);
    bool pen = m_pSelPen && m_pSelPen->m_style != PS_NULL;
    int w = pen ? m_pSelPen->m_width : 0;
    // The outline lies inside the rectangle; the brush fills what it leaves.
    if (m_pSelBrush && !m_pSelBrush->m_bNull) {
        CRect in = d;
        // Keeps the brush off the outline. With a pen 2 wide in a 10 by 10 device rectangle the
        // fill covers 2 to 8 and the four strips below cover the rest.
        in.DeflateRect(w, w);
        FillDevice(pen ? in : d, m_pSelBrush->m_color);
    }
    if (pen) {
        COLORREF c = m_pSelPen->m_color;
        FillDevice(CRect(d.left, d.top, d.right, d.top + w), c);
        FillDevice(CRect(d.left, d.bottom - w, d.right, d.bottom), c);
        FillDevice(CRect(d.left, d.top, d.left + w, d.bottom), c);
        FillDevice(CRect(d.right - w, d.top, d.right, d.bottom), c);
    }
    return TRUE;
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2)
{
    CRect d = ToDevice(x1, y1, x2, y2);
    auto g = DevicePainter(GetSurface(), *this);
    if (!g)
        return FALSE;
    if (m_pSelBrush && !m_pSelBrush->m_bNull) {
        gp::SolidBrush b(ToColor(m_pSelBrush->m_color));
        // One less in each direction, because an outline along the right and bottom edge of the
        // box still colours that column and row. A 10 by 10 rectangle passes 9, which keeps the
        // outline on pixels 0 to 9. The fill uses the same box so that both agree.
        g->FillEllipse(&b, d.left, d.top, d.Width() - 1, d.Height() - 1);
    }
    if (m_pSelPen && m_pSelPen->m_style != PS_NULL) {
        gp::Pen p(ToColor(m_pSelPen->m_color), float(m_pSelPen->m_width));
        g->DrawEllipse(&p, d.left, d.top, d.Width() - 1, d.Height() - 1);
    }
    return TRUE;
}

// The position is kept in logical units, so changing the mapping before LineTo also changes where
// the line starts on the surface.
CPoint CDC::MoveTo(int x, int y)
{
    CPoint old = m_currentPos;
    m_currentPos = CPoint(x, y);
    return old;
}

BOOL CDC::LineTo(int x, int y)
{
    CPoint a = m_currentPos, b(x, y);
    // The position moves before any early return, so a null pen or a missing surface still
    // advances it.
    m_currentPos = b;
    if (!m_pSelPen || m_pSelPen->m_style == PS_NULL)
        return TRUE;
    LPtoDP(&a);
    LPtoDP(&b);
    // Different logical points can round to the same pixel. Since the end pixel is left out, such
    // a line has nothing to draw.
    if (a == b)
        return TRUE;
    // The layer's butt-capped one-pixel stroke already leaves out the last pixel, as GDI does.
    int dx = b.x - a.x, dy = b.y - a.y;
    auto g = DevicePainter(GetSurface(), *this);
    if (!g)
        return FALSE;
    // A pen width of 0 means one pixel, as in GDI.
    gp::Pen p(ToColor(m_pSelPen->m_color), m_pSelPen->m_width > 1 ? float(m_pSelPen->m_width) : 1.f);
    switch (m_pSelPen->m_style) {
    case PS_DASH:
        p.SetDashStyle(gp::DashStyleDash);
        break;
    case PS_DOT:
        p.SetDashStyle(gp::DashStyleDot);
        break;
    case PS_DASHDOT:
        p.SetDashStyle(gp::DashStyleDashDot);
        break;
    case PS_DASHDOTDOT:
        p.SetDashStyle(gp::DashStyleDashDotDot);
        break;
    default:
        break;
    }
    // Between touching pixels only the first remains once the end is left out, so it is filled
    // directly, without the stroker or the dash pattern: (5, 5) to (6, 6) colours just (5, 5).
    if (std::abs(dx) <= 1 && std::abs(dy) <= 1) {
        FillDevice(CRect(a.x, a.y, a.x + 1, a.y + 1), m_pSelPen->m_color);
        return TRUE;
    }
    g->DrawLine(&p, a.x, a.y, b.x, b.y);
    return TRUE;
}

BOOL CDC::Polyline(const POINT* pts, int n)
{
    if (!pts || n < 2)
        return FALSE;
    // Built from MoveTo and LineTo, which move the current position, so the caller's position is
    // put back at the end.
    CPoint save = m_currentPos;
    MoveTo(pts[0]);
    for (int i = 1; i < n; ++i)
        LineTo(pts[i]);
    // The last point is drawn too, unlike LineTo.
    if (m_pSelPen && m_pSelPen->m_style != PS_NULL) {
        CPoint e = pts[n - 1];
        LPtoDP(&e);
        FillDevice(CRect(e.x, e.y, e.x + 1, e.y + 1), m_pSelPen->m_color);
    }
    m_currentPos = save;
    return TRUE;
}

BOOL CDC::Polygon(const POINT* pts, int n)
{
    if (!pts || n < 2)
        return FALSE;
    auto g = DevicePainter(GetSurface(), *this);
    if (!g)
        return FALSE;
    std::vector<gp::Point> dev;
    // The painter works in device pixels, so each point is mapped here first. The outline is drawn
    // after the fill so that it stays on top.
    for (int i = 0; i < n; ++i) {
        CPoint p = pts[i];
        LPtoDP(&p);
        dev.push_back(gp::Point(p.x, p.y));
    }
    if (m_pSelBrush && !m_pSelBrush->m_bNull) {
        gp::SolidBrush b(ToColor(m_pSelBrush->m_color));
        g->FillPolygon(&b, dev.data(), n);
    }
    if (m_pSelPen && m_pSelPen->m_style != PS_NULL) {
        gp::Pen p(ToColor(m_pSelPen->m_color), float(m_pSelPen->m_width));
        g->DrawPolygon(&p, dev.data(), n);
    }
    return TRUE;
}

// Returns the colour asked for even when the clip or a missing surface kept it from being drawn.
COLORREF CDC::SetPixel(int x, int y, COLORREF c)
{
    CPoint p(x, y);
    LPtoDP(&p);
    FillDevice(CRect(p.x, p.y, p.x + 1, p.y + 1), c);
    return c;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    CPoint p(x, y);
    LPtoDP(&p);
    // Only a memory surface can be read back. Any other kind, no surface at all, or a point off
    // the surface gives the invalid colour; the clip is not consulted.
    auto* ms = dynamic_cast<gp::MemorySurface*>(GetSurface());
    if (!ms || p.x < 0 || p.y < 0 || p.x >= ms->Width() || p.y >= ms->Height())
        return COLORREF(0xFFFFFFFF); // CLR_INVALID
    return Color(ms->GetPixel(p.x, p.y)).ToCOLORREF();
}

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop)
{
    // ToDevice sorts the edges, so a negative width or height covers the area on the other side of
    // the point.
    CRect d = ToDevice(x, y, x + nWidth, y + nHeight);
    switch (dwRop) {
    case BLACKNESS:
        FillDevice(d, RGB(0, 0, 0));
        return TRUE;
    case WHITENESS:
        FillDevice(d, RGB(255, 255, 255));
        return TRUE;
    // A hollow brush counts as success with nothing painted.
    case PATCOPY:
        if (m_pSelBrush && !m_pSelBrush->m_bNull)
            FillDevice(d, m_pSelBrush->m_color);
        return TRUE;
    case DSTINVERT:
        if (auto* sf = GetSurface())
            gp::BitBlt(*sf, d.left, d.top, d.Width(), d.Height(), *sf, d.left, d.top, gp::BlitInvert);
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    // These operations use no source, so they are passed on before pSrcDC is looked at and it may
    // be null for them.
    if (dwRop == BLACKNESS || dwRop == WHITENESS || dwRop == PATCOPY || dwRop == DSTINVERT)
        return PatBlt(x, y, nWidth, nHeight, dwRop);
    auto* dst = GetSurface();
    auto* src = pSrcDC ? pSrcDC->GetSurface() : nullptr;
    if (!dst || !src)
        return FALSE;
    // Each point goes through the mapping of its own context, but the size goes through the
    // destination's alone: the pixels are copied one to one, without stretching.
    CPoint dp(x, y), sp(xSrc, ySrc);
    LPtoDP(&dp);
    pSrcDC->LPtoDP(&sp);
    CSize sz(nWidth, nHeight);
    LPtoDP(&sz);
    gp::BlitMode mode;
    switch (dwRop) {
    case SRCCOPY:
        mode = gp::BlitCopy;
        break;
    case SRCAND:
        mode = gp::BlitAnd;
        break;
    case SRCPAINT:
        mode = gp::BlitOr;
        break;
    case SRCINVERT:
        mode = gp::BlitXor;
        break;
    default:
        return FALSE;
    }
    if (!m_hasClip || sz.cx <= 0 || sz.cy <= 0)
        return gp::BitBlt(*dst, dp.x, dp.y, sz.cx, sz.cy, *src, sp.x, sp.y, mode) == gp::Ok;
    // Only the parts of the destination inside the clip change; the source moves with each.
    const CRect d(dp, sz);
    bool ok = true;
    for (const CRect& part : m_clipParts) {
        CRect visible;
        if (!visible.IntersectRect(d, part))
            continue;
        // The source shifts by as much as the clip cut off: with d.left 10, visible.left 15 and
        // sp.x 100, copying starts at 105. The call stands before the test of ok so that later
        // parts are still copied after one has failed.
        ok = gp::BitBlt(*dst, visible.left, visible.top, visible.Width(), visible.Height(), *src,
                        sp.x + visible.left - d.left, sp.y + visible.top - d.top, mode) == gp::Ok &&
             ok;
    }
    return ok ? TRUE : FALSE;
}

COLORREF CDC::SetBkColor(COLORREF c)
{
    COLORREF old = m_bkColor;
    m_bkColor = c;
    return old;
}

COLORREF CDC::SetTextColor(COLORREF c)
{
    COLORREF old = m_textColor;
    m_textColor = c;
    return old;
}

int CDC::SetBkMode(int nBkMode)
{
    int old = m_bkMode;
    m_bkMode = nBkMode;
    return old;
}

// Installs a new clip and recomputes its bounding box. The parts must be in device pixels and are
// expected not to overlap. An empty list still sets m_hasClip, meaning that everything is clipped
// away; the return value is the region kind, with 3 for more than one part.
int CDC::SetClipParts(std::vector<CRect> parts)
{
    m_clipParts = std::move(parts);
    m_clip.SetRectEmpty();
    for (const CRect& r : m_clipParts)
        m_clip = m_clip.IsRectEmpty() ? r : (m_clip | r);
    m_hasClip = true;
    return m_clipParts.empty() ? 1 /* NULLREGION */ : m_clipParts.size() == 1 ? 2 /* SIMPLEREGION */ : 3;
}

// On an unclipped context the mapped rectangle itself becomes the clip. Otherwise each part is
// trimmed to it, and parts left empty are dropped.
int CDC::IntersectClipRect(int x1, int y1, int x2, int y2)
{
    const CRect d = ToDevice(x1, y1, x2, y2);
    std::vector<CRect> parts;
    if (!m_hasClip) {
        if (!d.IsRectEmpty())
            parts.push_back(d);
    } else {
        for (const CRect& r : m_clipParts) {
            CRect inter;
            if (inter.IntersectRect(r, d))
                parts.push_back(inter);
        }
    }
    return SetClipParts(std::move(parts));
}

// Cuts the mapped rectangle out of each part. A hole in the middle of a single rectangle leaves
// four parts, so the result is then 3.
int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2)
{
    const CRect d = ToDevice(x1, y1, x2, y2);
    std::vector<CRect> from;
    if (m_hasClip) {
        from = m_clipParts;
    } else {
        // Unclipped: the whole surface, or a plane far larger than any surface without one.
        auto* s = GetSurface();
        from.push_back(s ? CRect(0, 0, s->Width(), s->Height()) : CRect(-0x3FFFFFF, -0x3FFFFFF, 0x3FFFFFF, 0x3FFFFFF));
    }
    std::vector<CRect> parts;
    for (const CRect& r : from)
        if (d.IsRectEmpty())
            parts.push_back(r);
        else
            Subtract(r, d, parts);
    return SetClipParts(std::move(parts));
}

// Lifts the clip entirely. Emptying the parts alone would not do, since a set clip without parts
// blocks all drawing.
void CDC::SelectClipRgnNull()
{
    m_hasClip = false;
    m_clip.SetRectEmpty();
    m_clipParts.clear();
}

int CDC::GetClipBox(LPRECT lpRect) const
{
    CRect r;
    if (m_hasClip) {
        r = m_clip;
    } else if (auto* s = GetSurface()) {
        r = CRect(0, 0, s->Width(), s->Height());
    }
    // Clip and surface sizes are in device pixels, but callers expect logical units. The edges are
    // sorted afterwards because modes with y upwards swap top and bottom.
    DPtoLP(&r);
    r.NormalizeRect();
    *lpRect = r;
    return r.IsRectEmpty() ? 1 : 2;
}

// Sets the extents so that perInch logical units span one inch of device pixels. In MM_TWIPS at 96
// dpi, 1440 units cover 96 pixels, or 15 units per pixel. The default case is one unit per pixel.
void CDC::ApplyFixedMode()
{
    int perInch = 0;
    switch (m_mapMode) {
    case MM_LOMETRIC:
        perInch = 254;
        break;
    case MM_HIMETRIC:
        perInch = 2540;
        break;
    case MM_LOENGLISH:
        perInch = 100;
        break;
    case MM_HIENGLISH:
        perInch = 1000;
        break;
    case MM_TWIPS:
        perInch = 1440;
        break;
    default:
        m_windowExt = CSize(1, 1);
        m_viewportExt = CSize(1, 1);
        return;
    }
    // Metric and English modes have y growing upwards.
    m_windowExt = CSize(perInch, perInch);
    m_viewportExt = CSize(m_dpiX, -m_dpiY);
}

int CDC::SetMapMode(int nMapMode)
{
    int old = m_mapMode;
    // A mode out of range returns 0 and changes nothing.
    if (nMapMode < MM_TEXT || nMapMode > MM_ANISOTROPIC)
        return 0;
    // Set before ApplyFixedMode, which chooses the extents from m_mapMode; that is also why the
    // isotropic case borrows MM_LOMETRIC for a moment. MM_ANISOTROPIC keeps the extents already in
    // force, and the origins survive any change of mode.
    m_mapMode = nMapMode;
    if (nMapMode == MM_ISOTROPIC) {
        // Starts from the extents of MM_LOMETRIC.
        m_mapMode = MM_LOMETRIC;
        ApplyFixedMode();
        m_mapMode = MM_ISOTROPIC;
    } else if (nMapMode != MM_ANISOTROPIC) {
        ApplyFixedMode();
    }
    return old;
}

// The logical point set here lands on the viewport origin, whatever the scale.
CPoint CDC::SetWindowOrg(int x, int y)
{
    CPoint old = m_windowOrg;
    m_windowOrg = CPoint(x, y);
    return old;
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    CPoint old = m_viewportOrg;
    m_viewportOrg = CPoint(x, y);
    return old;
}

CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    CPoint old = m_viewportOrg;
    m_viewportOrg.Offset(dx, dy);
    return old;
}

CPoint CDC::OffsetWindowOrg(int dx, int dy)
{
    CPoint old = m_windowOrg;
    m_windowOrg.Offset(dx, dy);
    return old;
}

CSize CDC::SetWindowExt(int cx, int cy)
{
    CSize old = m_windowExt;
    // The fixed modes own their extents, so the call is ignored there. Zero is refused because the
    // extents serve as divisors in both directions.
    if ((m_mapMode != MM_ISOTROPIC && m_mapMode != MM_ANISOTROPIC) || cx == 0 || cy == 0)
        return old;
    m_windowExt = CSize(cx, cy);
    // Refits the current viewport, which may already have been shrunk, so order matters. From a
    // 100 by 100 window, viewport 200 by 100 is stored as 100 by 100, and a later window of 200 by
    // 100 makes it 100 by 50; setting that window first keeps 200 by 100.
    if (m_mapMode == MM_ISOTROPIC)
        SetViewportExt(m_viewportExt.cx, m_viewportExt.cy);
    return old;
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    CSize old = m_viewportExt;
    if ((m_mapMode != MM_ISOTROPIC && m_mapMode != MM_ANISOTROPIC) || cx == 0 || cy == 0)
        return old;
    if (m_mapMode == MM_ISOTROPIC) {
        // Equal scales on both axes: the axis with the smaller scale decides, the other shrinks.
        double sx = std::fabs(double(cx) / m_windowExt.cx);
        double sy = std::fabs(double(cy) / m_windowExt.cy);
        if (sx < sy)
            cy = Sign(cy) * std::max(1, int(std::lround(sx * std::abs(m_windowExt.cy))));
        else if (sy < sx)
            cx = Sign(cx) * std::max(1, int(std::lround(sy * std::abs(m_windowExt.cx))));
    }
    m_viewportExt = CSize(cx, cy);
    return old;
}

// Rounds each coordinate to a whole pixel. In MM_LOMETRIC at 96 dpi with origins at zero, x = 10
// gives 960 / 254, rounded to 4.
void CDC::LPtoDP(LPPOINT p, int n) const
{
    for (int i = 0; i < n; ++i) {
        p[i].x = MulDiv(p[i].x - m_windowOrg.x, m_viewportExt.cx, m_windowExt.cx) + m_viewportOrg.x;
        p[i].y = MulDiv(p[i].y - m_windowOrg.y, m_viewportExt.cy, m_windowExt.cy) + m_viewportOrg.y;
    }
}

// The inverse mapping, but not an exact one: in the example of LPtoDP, pixel 4 goes back to 1016 /
// 96, rounded to 11 and not 10.
void CDC::DPtoLP(LPPOINT p, int n) const
{
    for (int i = 0; i < n; ++i) {
        p[i].x = MulDiv(p[i].x - m_viewportOrg.x, m_windowExt.cx, m_viewportExt.cx) + m_windowOrg.x;
        p[i].y = MulDiv(p[i].y - m_viewportOrg.y, m_windowExt.cy, m_viewportExt.cy) + m_windowOrg.y;
    }
}

void CDC::LPtoDP(LPRECT r) const
{
    // A RECT is laid out as two points, top left and bottom right. The edges may come back
    // swapped; ToDevice sorts them, this does not.
    LPtoDP(reinterpret_cast<LPPOINT>(r), 2);
}

void CDC::DPtoLP(LPRECT r) const
{
    DPtoLP(reinterpret_cast<LPPOINT>(r), 2);
}

// A size has no position, so the origins are left out, and the absolute extents keep it positive
// in modes with y upwards.
void CDC::LPtoDP(SIZE* s) const
{
    s->cx = MulDiv(s->cx, std::abs(m_viewportExt.cx), std::abs(m_windowExt.cx));
    s->cy = MulDiv(s->cy, std::abs(m_viewportExt.cy), std::abs(m_windowExt.cy));
}

void CDC::DPtoLP(SIZE* s) const
{
    s->cx = MulDiv(s->cx, std::abs(m_windowExt.cx), std::abs(m_viewportExt.cx));
    s->cy = MulDiv(s->cy, std::abs(m_windowExt.cy), std::abs(m_viewportExt.cy));
}

int CDC::SaveDC()
{
    // The values are matched to State by position, so their order here must follow its members.
    // The returned level counts from 1.
    m_saved.push_back({m_mapMode, m_windowOrg, m_viewportOrg, m_windowExt, m_viewportExt, m_clip, m_clipParts,
                       m_hasClip, m_bkColor, m_textColor, m_bkMode, m_pSelFont, m_textAlign});
    return int(m_saved.size());
}

BOOL CDC::RestoreDC(int nSavedDC)
{
    // A negative number counts back from the latest save: with three saved, -1 becomes 3 + 1 - 1 =
    // 3.
    if (nSavedDC < 0)
        nSavedDC = int(m_saved.size()) + 1 + nSavedDC;
    if (nSavedDC <= 0 || nSavedDC > int(m_saved.size()))
        return FALSE;
    // Copied out first, because the resize destroys this entry along with the later ones.
    // Restoring level 1 of 3 therefore leaves nothing saved.
    const State s = m_saved[size_t(nSavedDC - 1)];
    m_saved.resize(size_t(nSavedDC - 1));
    m_mapMode = s.mapMode;
    m_windowOrg = s.windowOrg;
    m_viewportOrg = s.viewportOrg;
    m_windowExt = s.windowExt;
    m_viewportExt = s.viewportExt;
    m_clip = s.clip;
    m_clipParts = s.clipParts;
    m_hasClip = s.hasClip;
    m_bkColor = s.bk;
    m_textColor = s.text;
    m_bkMode = s.bkMode;
    m_pSelFont = s.font;
    m_textAlign = s.textAlign;
    return TRUE;
}

int CDC::GetDeviceCaps(int nIndex) const
{
    int w = 1024, h = 768;
    // A paper size wins over the surface. Without one, only memory and printing contexts report
    // their surface; other contexts report the fixed 1024 by 768.
    if (m_paperSize.cx > 0 && m_paperSize.cy > 0) {
        w = m_paperSize.cx;
        h = m_paperSize.cy;
    } else if (auto* s = (m_bMemory || m_bPrinting) ? GetSurface() : nullptr) {
        w = s->Width();
        h = s->Height();
    }
    switch (nIndex) {
    case LOGPIXELSX:
        return m_dpiX;
    case LOGPIXELSY:
        return m_dpiY;
    case HORZRES:
    case PHYSICALWIDTH:
        return w;
    case VERTRES:
    case PHYSICALHEIGHT:
        return h;
    case HORZSIZE:
        // Pixels to millimetres at 25.4 per inch, with both factors multiplied by ten to stay in
        // integers: 1024 pixels at 96 dpi is 260096 / 960, rounded to 271.
        return MulDiv(w, 254, m_dpiX * 10);
    case VERTSIZE:
        return MulDiv(h, 254, m_dpiY * 10);
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY:
        // The whole paper is printable: the page's output has no unprintable edge.
        return 0;
    case BITSPIXEL:
        // A memory context still holding its default bitmap is monochrome.
        if (m_bMemory && m_hBitmap == m_hDefaultBitmap)
            return 1;
        return 32;
    case PLANES:
        return 1;
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------------------------

CPaintDC::CPaintDC(CWnd* pWnd) : m_pWnd(pWnd)
{
    CRect upd;
    // The update area and the erase flag are read before ValidateRect below, which marks the
    // window as painted.
    pWnd->GetUpdateRect(&upd);
    m_ps.rcPaint = upd;
    m_ps.fErase = pWnd->NeedsErase();
    // As BeginPaint's context it draws inside the update area only, and only that area is shown
    // anew; a paint with no update area (sent by hand) may draw anywhere.
    const bool clipped = !upd.IsRectEmpty();
    m_pSurface = vistrel::WindowSurface(pWnd, clipped ? &m_ps.rcPaint : nullptr);
    if (clipped && m_pSurface)
        IntersectClipRect(&upd);
    pWnd->ValidateRect(nullptr);
    // Sent last, when the surface and clip are in place, because the handler draws through this
    // context. The CDC address passed is also its handle value. A nonzero answer means the
    // background was erased, so fErase stays set only when the handler returned zero.
    if (m_ps.fErase)
        m_ps.fErase = !pWnd->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(static_cast<CDC*>(this)), 0);
}

CPaintDC::~CPaintDC() = default;

CClientDC::CClientDC(CWnd* pWnd) : m_pWnd(pWnd)
{
    // No update area is passed and nothing is validated or clipped: this context draws outside the
    // paint cycle.
    m_pSurface = vistrel::WindowSurface(pWnd);
}

CClientDC::~CClientDC() = default;

vistrel::Gdiplus::Surface* vistrel::WindowSurface(CWnd* pWnd, const RECT* drawn)
{
    // A null window, or one without a handle yet, has no surface; fills on such a context then do
    // nothing.
    return pWnd && pWnd->m_hWnd ? Backend().PaintSurface(pWnd, drawn) : nullptr;
}
