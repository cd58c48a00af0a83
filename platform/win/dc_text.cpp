// Fonts and text of the device context, drawn and measured through the graphics layer. Text is laid
// out in device pixels so that glyphs stay upright under any mapping; sizes convert at the edges.

#include "platform/win/dc.h"

#include "platform/gfx/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace gp = vistrel::Gdiplus;

namespace {

gp::Color ToColor(COLORREF c)
{
    return gp::Color(255, GetRValue(c), GetGValue(c), GetBValue(c));
}

// The font a context draws with when none was selected.
CFont& SystemFont()
{
    static auto* f = [] {
        auto* font = new CFont;
        font->CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Sans");
        return font;
    }();
    return *f;
}

// A logical font realised at a device pixel size, with the metrics of its face.
struct DeviceFont {
    std::unique_ptr<gp::Font> font;
    double em = 0;      // pixels
    double ascent = 0;  // pixels
    double descent = 0; // pixels
    // Whole pixels of a line, as the metrics report it.
    int Ascent() const { return int(std::lround(ascent)); }
    int Descent() const { return int(std::lround(descent)); }
    int Cell() const { return Ascent() + Descent(); }
};

DeviceFont Realise(const LOGFONT& lf, int deviceHeight)
{
    int style = gp::FontStyleRegular;
    if (lf.lfWeight >= 600)
        style |= gp::FontStyleBold;
    if (lf.lfItalic)
        style |= gp::FontStyleItalic;
    if (lf.lfUnderline)
        style |= gp::FontStyleUnderline;
    if (lf.lfStrikeOut)
        style |= gp::FontStyleStrikeout;
    std::string face(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    if (face.empty())
        face = "Sans";
    gp::FontFamily family(face);
    const double emUnits = family.GetEmHeight(style);
    const double asc = family.GetCellAscent(style), desc = family.GetCellDescent(style);
    const double cell = asc + desc > 0 ? asc + desc : emUnits;
    DeviceFont d;
    // Negative heights give the character height (the em), positive ones the cell height; zero a
    // default size.
    if (deviceHeight < 0)
        d.em = -deviceHeight;
    else if (deviceHeight > 0)
        d.em = deviceHeight * emUnits / cell;
    else
        d.em = 13;
    d.ascent = d.em * asc / emUnits;
    d.descent = d.em * desc / emUnits;
    d.font = std::make_unique<gp::Font>(face, gp::REAL(d.em), style, gp::UnitPixel);
    return d;
}

// A painter in device pixels over the context's surface, or over a scratch one for measuring.
struct TextPainter {
    std::unique_ptr<gp::MemorySurface> scratch;
    std::unique_ptr<gp::Graphics> g;
    explicit TextPainter(gp::Surface* s)
    {
        if (!s) {
            scratch = std::make_unique<gp::MemorySurface>(1, 1);
            s = scratch.get();
        }
        g = std::make_unique<gp::Graphics>(s);
        g->SetTextRenderingHint(gp::TextRenderingHintAntiAliasGridFit);
    }
};

// The unpadded format with the given placement and wrapping.
std::unique_ptr<gp::StringFormat> Format(gp::StringAlignment align, gp::StringAlignment lineAlign, bool wrap, bool clip)
{
    std::unique_ptr<gp::StringFormat> f(gp::StringFormat::GenericTypographic()->Clone());
    int flags = gp::StringFormatFlagsMeasureTrailingSpaces;
    if (!wrap)
        flags |= gp::StringFormatFlagsNoWrap;
    if (!clip)
        flags |= gp::StringFormatFlagsNoClip;
    f->SetFormatFlags(flags);
    f->SetAlignment(align);
    f->SetLineAlignment(lineAlign);
    return f;
}

std::string Slice(LPCTSTR s, int n)
{
    if (!s)
        return {};
    return n < 0 ? std::string(s) : std::string(s, strnlen(s, size_t(n)));
}

} // namespace

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont)
{
    if (!lpLogFont)
        return FALSE;
    m_lf = *lpLogFont;
    m_lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    m_hObject = this;
    return TRUE;
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename)
{
    LOGFONT lf;
    lf.lfHeight = nHeight;
    lf.lfWidth = nWidth;
    lf.lfEscapement = nEscapement;
    lf.lfOrientation = nOrientation;
    lf.lfWeight = nWeight;
    lf.lfItalic = bItalic;
    lf.lfUnderline = bUnderline;
    lf.lfStrikeOut = cStrikeOut;
    lf.lfCharSet = nCharSet;
    lf.lfOutPrecision = nOutPrecision;
    lf.lfClipPrecision = nClipPrecision;
    lf.lfQuality = nQuality;
    lf.lfPitchAndFamily = nPitchAndFamily;
    if (lpszFacename)
        std::strncpy(lf.lfFaceName, lpszFacename, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC)
{
    // Tenths of a point to device pixels, then to a (negative) logical character height.
    int dpi = pDC ? pDC->GetDeviceCaps(LOGPIXELSY) : 96;
    POINT p[2] = {{0, 0}, {0, int(std::lround(nPointSize * dpi / 720.0))}};
    if (pDC)
        pDC->DPtoLP(p, 2);
    LOGFONT lf;
    lf.lfHeight = -std::abs(p[1].y - p[0].y);
    if (lpszFaceName)
        std::strncpy(lf.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONT* pLogFont) const
{
    if (!pLogFont || !m_hObject)
        return 0;
    *pLogFont = m_lf;
    return int(sizeof(LOGFONT));
}

CFont* CDC::SelectObject(CFont* pFont)
{
    CFont* old = m_pSelFont ? m_pSelFont : &SystemFont();
    m_pSelFont = (pFont && pFont->m_hObject) ? pFont : nullptr;
    return old;
}

UINT CDC::SetTextAlign(UINT nFlags)
{
    UINT old = m_textAlign;
    m_textAlign = nFlags;
    return old;
}

namespace {

struct DcFont {
    DeviceFont d;
    explicit DcFont(const CDC& dc, const CFont* f)
    {
        const LOGFONT& lf = (f ? f : &SystemFont())->LogFont();
        // The height scales with the mapping's vertical extent, keeping its sign's meaning.
        SIZE s{0, std::abs(int(lf.lfHeight))};
        dc.LPtoDP(&s);
        d = Realise(lf, lf.lfHeight < 0 ? -std::max(1, int(s.cy)) : int(s.cy));
    }
};

// Width and height of one line in device pixels (the height is the font's cell).
gp::SizeF DeviceExtent(gp::Graphics& g, const DeviceFont& f, const std::string& text)
{
    gp::RectF box;
    auto fmt = Format(gp::StringAlignmentNear, gp::StringAlignmentNear, false, false);
    if (!text.empty())
        g.MeasureString(text.c_str(), int(text.size()), f.font.get(), gp::PointF(0, 0), fmt.get(), &box);
    return gp::SizeF(box.Width, gp::REAL(f.Cell()));
}

// Byte offsets where UTF-8 characters start in text, and its size at the end.
std::vector<size_t> CharStarts(const std::string& text)
{
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    starts.push_back(text.size());
    return starts;
}

// The line as is when it fits maxWidth device pixels, else its longest start that fits with "..."
// after it (just "..." when nothing does).
std::string Ellipsize(gp::Graphics& g, const DeviceFont& f, const std::string& line, double maxWidth)
{
    if (line.empty() || DeviceExtent(g, f, line).Width <= maxWidth + 1e-3)
        return line;
    const std::vector<size_t> starts = CharStarts(line);
    size_t lo = 0, hi = starts.size() - 1; // characters kept: lo fits, hi does not
    while (hi - lo > 1) {
        size_t mid = (lo + hi) / 2;
        if (DeviceExtent(g, f, line.substr(0, starts[mid]) + "...").Width <= maxWidth + 1e-3)
            lo = mid;
        else
            hi = mid;
    }
    return line.substr(0, starts[lo]) + "...";
}

// The width of the widest word (run of characters between blanks and line breaks), in device pixels.
double WidestWord(gp::Graphics& g, const DeviceFont& f, const std::string& text)
{
    double widest = 0;
    std::string word;
    auto measure = [&] {
        if (!word.empty())
            widest = std::max(widest, double(DeviceExtent(g, f, word).Width));
        word.clear();
    };
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            measure();
        else
            word += c;
    }
    measure();
    return std::ceil(widest - 1e-3);
}

// DT_END_ELLIPSIS: each line (wrapped: each word) wider than the rectangle is cut with "...".
std::string ApplyEllipsis(gp::Graphics& g, const DeviceFont& f, const std::string& text, double maxWidth, bool wrap)
{
    std::string out, piece;
    auto flush = [&] {
        out += Ellipsize(g, f, piece, maxWidth);
        piece.clear();
    };
    for (char c : text) {
        if (c == '\n' || c == '\r' || (wrap && (c == ' ' || c == '\t'))) {
            flush();
            out += c;
        } else {
            piece += c;
        }
    }
    flush();
    return out;
}

} // namespace

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
    DcFont f(*this, m_pSelFont);
    TextPainter p(GetSurface());
    gp::SizeF e = DeviceExtent(*p.g, f.d, Slice(lpszString, nCount));
    CSize s(int(std::ceil(e.Width - 1e-3)), int(std::ceil(e.Height - 1e-3)));
    DPtoLP(&s);
    return s;
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC tm) const
{
    if (!tm)
        return FALSE;
    DcFont f(*this, m_pSelFont);
    TextPainter p(GetSurface());
    const LOGFONT& lf = (m_pSelFont ? m_pSelFont : &SystemFont())->LogFont();
    *tm = TEXTMETRIC{};
    int ascent = f.d.Ascent(), descent = f.d.Descent();
    // The average width is that of the lower-case letters, weighted as the usual text average.
    static const char kSample[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    gp::SizeF sample = DeviceExtent(*p.g, f.d, kSample);
    gp::SizeF wide = DeviceExtent(*p.g, f.d, "W");
    CSize cell(int(std::lround(sample.Width / 52)), ascent + descent);
    CSize asc(0, ascent), desc(0, descent), maxw(int(std::ceil(wide.Width)), 0);
    CSize leading(0, std::max(0, ascent + descent - int(std::lround(f.d.em))));
    DPtoLP(&cell);
    DPtoLP(&asc);
    DPtoLP(&desc);
    DPtoLP(&maxw);
    DPtoLP(&leading);
    tm->tmHeight = cell.cy;
    tm->tmAscent = asc.cy;
    tm->tmDescent = desc.cy;
    tm->tmInternalLeading = leading.cy;
    tm->tmAveCharWidth = std::max(1, int(cell.cx));
    tm->tmMaxCharWidth = maxw.cx;
    tm->tmWeight = lf.lfWeight;
    tm->tmItalic = lf.lfItalic;
    tm->tmUnderlined = lf.lfUnderline;
    tm->tmStruckOut = lf.lfStrikeOut;
    return TRUE;
}

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount)
{
    const std::string text = Slice(lpszString, nCount);
    CPoint at = (m_textAlign & TA_UPDATECP) ? m_currentPos : CPoint(x, y);
    CPoint dp = at;
    LPtoDP(&dp);
    DcFont f(*this, m_pSelFont);
    TextPainter p(GetSurface());
    gp::SizeF e = DeviceExtent(*p.g, f.d, text);
    // The reference point is the left, centre or right of the box, and its top, baseline or bottom.
    double left = dp.x, top = dp.y;
    switch (m_textAlign & TA_CENTER) {
    case TA_RIGHT:
        left -= e.Width;
        break;
    case TA_CENTER:
        left -= e.Width / 2;
        break;
    default:
        break;
    }
    switch (m_textAlign & TA_BASELINE) {
    case TA_BASELINE:
        top -= f.d.Ascent();
        break;
    case TA_BOTTOM:
        top -= e.Height;
        break;
    default:
        break;
    }
    if (m_textAlign & TA_UPDATECP) {
        CSize adv(int(std::lround(e.Width)), 0);
        DPtoLP(&adv);
        int dir = (m_viewportExt.cx < 0) != (m_windowExt.cx < 0) ? -1 : 1;
        if ((m_textAlign & TA_CENTER) == TA_LEFT)
            m_currentPos.x += dir * adv.cx;
        else if ((m_textAlign & TA_CENTER) == TA_RIGHT)
            m_currentPos.x -= dir * adv.cx;
    }
    if (!GetSurface())
        return FALSE;
    vistrel::ApplyDeviceClip(*p.g, *this);
    gp::RectF box(gp::REAL(left), gp::REAL(top), e.Width, e.Height);
    if (m_bkMode == OPAQUE && !text.empty()) {
        gp::SolidBrush bk(ToColor(m_bkColor));
        p.g->FillRectangle(&bk, box);
    }
    if (text.empty())
        return TRUE;
    gp::SolidBrush brush(ToColor(m_textColor));
    auto fmt = Format(gp::StringAlignmentNear, gp::StringAlignmentNear, false, false);
    return p.g->DrawString(text.c_str(), int(text.size()), f.d.font.get(), gp::PointF(box.X, box.Y), fmt.get(),
                           &brush) == gp::Ok;
}

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
{
    if (!lpRect)
        return 0;
    std::string text = Slice(lpszString, nCount);
    const bool single = (nFormat & DT_SINGLELINE) != 0;
    if (single)
        std::replace_if(
            text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    CRect d = ToDevice(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    DcFont f(*this, m_pSelFont);
    TextPainter p(GetSurface());
    const bool wrap = (nFormat & DT_WORDBREAK) && !single;
    if ((nFormat & DT_END_ELLIPSIS) && d.Width() > 0)
        text = ApplyEllipsis(*p.g, f.d, text, d.Width(), wrap);
    gp::StringAlignment align = (nFormat & DT_CENTER)  ? gp::StringAlignmentCenter
                                : (nFormat & DT_RIGHT) ? gp::StringAlignmentFar
                                                       : gp::StringAlignmentNear;
    // Vertical placement applies to single lines only, as in GDI.
    gp::StringAlignment lineAlign = gp::StringAlignmentNear;
    if (single && (nFormat & DT_VCENTER))
        lineAlign = gp::StringAlignmentCenter;
    else if (single && (nFormat & DT_BOTTOM))
        lineAlign = gp::StringAlignmentFar;
    const bool clip = !(nFormat & (DT_NOCLIP | DT_CALCRECT));
    auto fmt = Format(align, lineAlign, wrap, clip);

    // Measure: the widest line, and the lines at the font's cell height.
    const int cellH = f.d.Cell();
    gp::RectF box;
    int lines = 0;
    // Lines break between words only, as in GDI: a word wider than the rectangle sticks out of it
    // (and widens the measured box) instead of breaking.
    double wrapWidth = std::max(1, d.Width());
    if (wrap && !text.empty())
        wrapWidth = std::max(wrapWidth, WidestWord(*p.g, f.d, text));
    if (!text.empty()) {
        gp::RectF layout(0, 0, wrap ? gp::REAL(wrapWidth) : 0, 0);
        auto mfmt = Format(gp::StringAlignmentNear, gp::StringAlignmentNear, wrap, false);
        p.g->MeasureString(text.c_str(), int(text.size()), f.d.font.get(), layout, mfmt.get(), &box, nullptr, &lines);
    }
    lines = std::max(lines, 1);
    const int textW = int(std::ceil(box.Width - 1e-3));
    const int textH = lines * cellH;
    CSize logical(textW, textH);
    DPtoLP(&logical);

    if (nFormat & DT_CALCRECT) {
        // Keeps the left and top; the right and bottom follow from the device box of the text, so that
        // mappings with y growing upwards give a bottom below the top.
        CPoint o(lpRect->left, lpRect->top);
        LPtoDP(&o);
        CPoint c(o.x + textW, o.y + textH);
        DPtoLP(&c);
        lpRect->right = c.x;
        lpRect->bottom = c.y;
        return logical.cy;
    }
    if (!GetSurface())
        return 0;

    // Where the block lands in the device rectangle.
    double bx = d.left, by = d.top;
    if (align == gp::StringAlignmentCenter)
        bx = d.left + (d.Width() - box.Width) / 2.0;
    else if (align == gp::StringAlignmentFar)
        bx = d.right - box.Width;
    const double blockH = textH;
    if (lineAlign == gp::StringAlignmentCenter)
        by = d.top + (d.Height() - blockH) / 2.0;
    else if (lineAlign == gp::StringAlignmentFar)
        by = d.bottom - blockH;

    vistrel::ApplyDeviceClip(*p.g, *this);
    if (clip)
        p.g->IntersectClip(gp::Rect(d.left, d.top, d.Width(), d.Height()));
    if (m_bkMode == OPAQUE && !text.empty()) {
        gp::SolidBrush bk(ToColor(m_bkColor));
        p.g->FillRectangle(&bk, gp::RectF(gp::REAL(bx), gp::REAL(by), box.Width, gp::REAL(blockH)));
    }
    if (!text.empty()) {
        gp::SolidBrush brush(ToColor(m_textColor));
        // The block is placed above; the layout rectangle spans it so that wrapped lines keep their
        // alignment within the width.
        double lx = d.left;
        const double lw = wrap ? wrapWidth : d.Width();
        if (align == gp::StringAlignmentCenter)
            lx = d.left + (d.Width() - lw) / 2.0;
        else if (align == gp::StringAlignmentFar)
            lx = d.right - lw;
        const gp::RectF layout(static_cast<gp::REAL>(lx), static_cast<gp::REAL>(by), static_cast<gp::REAL>(lw),
                               static_cast<gp::REAL>(blockH));
        auto dfmt = Format(align, gp::StringAlignmentNear, wrap, false);
        p.g->DrawString(text.c_str(), int(text.size()), f.d.font.get(), layout, dfmt.get(), &brush);
    }
    return logical.cy;
}
