#include "shapes/text_obj.h"

#include "platform/afx/file_numbers.h"

#include "shapes/font_check.h"
#include "shapes/shape_graphics.h"
#include "shapes/shape_registry.h"
#include "shapes/shape_xml.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

using Gdiplus::PointF;
using Gdiplus::RectF;

using namespace shape_xml;

IMPLEMENT_SERIAL(CTextObj, CExtendObj, 0)
REGISTER_SHAPE_CLASS(CTextObj, ShapeClassTraits(TYPE_TEXT).XmlType("Text").NoFill().NoOutline());

// ---------------------------------------------------------------------------------------------
// Construction and copying

CTextObj::CTextObj()
{
    InitText();
}

CTextObj::CTextObj(CPoint p1, CPoint p2) : CExtendObj(p1, p2)
{
    InitText();
}

CTextObj::~CTextObj() = default;

void CTextObj::InitText()
{
    TypeCode = TYPE_TEXT;
    ClassName = "CTextObj";
    ShadowInfo.FillMode = kNoFill;
    ShadowInfo.ShadowMode = 0;
}

CBaseObj* CTextObj::Clone(IKanvoDoc* document)
{
    auto* copy = new CTextObj;
    copy->CopyTo(copy, this, document);
    return copy;
}

void CTextObj::CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document)
{
    if (!dest || !src || dest == src)
        return;
    CExtendObj::CopyTo(dest, src, document);
    auto* d = dynamic_cast<CTextObj*>(dest);
    auto* s = dynamic_cast<CTextObj*>(src);
    if (d && s) {
        d->Text = s->Text;
        d->TextInfo.CopyFrom(s->TextInfo);
    }
}

// ---------------------------------------------------------------------------------------------
// Archive record

void CTextObj::Serialize(CArchive& ar)
{
    CExtendObj::Serialize(ar);
    if (ar.IsStoring()) {
        for (const POINT& p : ReservedPoints)
            RequireBoundedNumbers({double(p.x), double(p.y)});
        RequireBoundedNumbers(
            {double(ReservedRect.X), double(ReservedRect.Y), double(ReservedRect.Width), double(ReservedRect.Height)});
        for (const POINT& p : ReservedPoints)
            ar.WriteFixed(int(p.x), int(p.y));
        ar << Text;
        ar.WriteFixed(int(0), ReservedRect.X, ReservedRect.Y, ReservedRect.Width, ReservedRect.Height, int(0));
    } else {
        for (POINT& p : ReservedPoints) {
            int x = 0, y = 0;
            ar >> x >> y;
            RequireBoundedNumbers({double(x), double(y)});
            p.x = x;
            p.y = y;
        }
        ar >> Text;
        if (Text.GetLength() > kMaxTextBytes)
            throw CArchiveException(CArchiveException::genericException);
        ar >> ReservedSecond;
        ar >> ReservedRect.X >> ReservedRect.Y >> ReservedRect.Width >> ReservedRect.Height;
        RequireBoundedNumbers(
            {double(ReservedRect.X), double(ReservedRect.Y), double(ReservedRect.Width), double(ReservedRect.Height)});
        ar >> ReservedFirst;
    }
    TextInfo.Serialize(ar);
}

void CTextObj::HashOwnedState(vistrel::StateHasher& hasher) const
{
    HashText(hasher, Text);
    HashText(hasher, TextInfo.FontName);
    HashText(hasher, TextInfo.Strikeout);
    CExtendObj::HashOwnedState(hasher);
}

// ---------------------------------------------------------------------------------------------
// Areas

CRect CTextObj::GetStrokeRect()
{
    return CExtendObj::GetStrokeBounds(nullptr);
}

void CTextObj::UpdateBounds()
{
    // The frame's repaint area widened by the stroke.
    CExtendObj::UpdateBounds();
    const CRect stroke = GetStrokeRect();
    RepaintRect.SetRect(std::min(RepaintRect.left, stroke.left), std::min(RepaintRect.top, stroke.top),
                        std::max(RepaintRect.right, stroke.right), std::max(RepaintRect.bottom, stroke.bottom));
}

void CTextObj::UniteStoredReach(CRect* r)
{
    // The reserved rectangle takes part even when it is all zero.
    r->SetRect(std::min<LONG>(r->left, ReservedRect.X), std::min<LONG>(r->top, ReservedRect.Y),
               std::max<LONG>(r->right, ReservedRect.X + ReservedRect.Width),
               std::max<LONG>(r->bottom, ReservedRect.Y + ReservedRect.Height));
    CExtendObj::UniteStoredReach(r);
}

void CTextObj::CreateConnectPoints() {}

CSize CTextObj::SampleTextExtent(const CString& face, int size)
{
    // A context with the screen's metrics, as the view's window has.
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr))
        return CSize(0, 0);
    // The given face and size only choose between the view's default and this object's own.
    CString name = TextInfo.FontName;
    int height = TextInfo.FontSize;
    IKanvoView* view = GetView();
    if (face.IsEmpty() && view)
        view->GetDefaultTextFont(&name, nullptr);
    if (size == 0 && view)
        view->GetDefaultTextFont(nullptr, &height);
    // Weight 400, ANSI character set, clip precision 0x10, proof quality, variable-pitch roman.
    CFont font;
    if (!font.CreateFont(height, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0x10, 2, 0x12, name.Left(31).GetString()))
        return CSize(0, 0);
    // The text extent in the font.
    CFont* previous = dc.SelectObject(&font);
    const CSize extent = dc.GetTextExtent("KV", 2);
    dc.SelectObject(previous);
    // The smallest box: a twentieth of the extent, the height nine fifths of that.
    return CSize(extent.cx / 20, ((extent.cy / 20) * 9) / 5);
}

// ---------------------------------------------------------------------------------------------
// Mouse

void CTextObj::TrackHandle(int hit, int x, int y)
{
    if (!IsBodyHit(hit)) {
        CExtendObj::TrackHandle(hit, x, y);
        return;
    }
    // Locks, the mouse step and the pending move.
    PointF before;
    if (!StartBodyStep(x, y, &before))
        return;
    // The first step fixes the area the drag covers: the frame with its outline and the text.
    if (HitCode == HIT_BODY) {
        const float lw = LineInfo.Width;
        RectF r(Frame.X - lw, Frame.Y - lw, Frame.Width + 2 * lw, Frame.Height + 2 * lw);
        const CRect stroke = GetStrokeRect();
        RectF::Union(r, r, RectF(float(stroke.left), float(stroke.top), float(stroke.Width()), float(stroke.Height())));
        TrackRect = r;
        HitCode = HIT_BODY_MOVING;
    }
    // Snapping and the frame and area following the delta.
    FollowBodyStep(x, y, before);
}

void CTextObj::OnDoubleClick(UINT, int, int)
{
    if (IKanvoView* view = GetView())
        view->EditSelectedText();
    InvalidateOffset(0, 0);
}

// ---------------------------------------------------------------------------------------------
// Drawing

namespace {

Gdiplus::Pen DashedGreenPen()
{
    Gdiplus::Pen pen(Gdiplus::Color(0xFF00FF00), 1.0f);
    const float dashes[] = {4.0f, 4.0f};
    pen.SetDashPattern(dashes, 2);
    return pen;
}

} // namespace

void CTextObj::DrawCtrlPts(CDC* ctx)
{
    PointF corners[4];
    GetFramePolygon(corners);
    if (IsSelected()) {
        // A dashed frame around the selected text.
        if (std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx)) {
            Gdiplus::Pen pen = DashedGreenPen();
            g->DrawPolygon(&pen, corners, 4);
            const bool rotation = FrameHandles[HANDLE_ROTATE].GetVisible() == CPT_SHOWN;
            const bool pivot = FrameHandles[HANDLE_PIVOT].GetVisible() == CPT_SHOWN;
            if (rotation && pivot)
                g->DrawLine(&pen, FrameHandles[HANDLE_ROTATE].GetPos(), FrameHandles[HANDLE_PIVOT].GetPos());
            else if (rotation && AnchorOff == 0)
                g->DrawLine(&pen, FrameHandles[HANDLE_ROTATE].GetPos(), RotAnchor);
            g->Flush();
        }
        CBaseObj::DrawCtrlPts(ctx);
        FrameHandles[HANDLE_PIVOT].Draw(ctx);
        for (int n = 0; n <= HANDLE_ROTATE; ++n)
            FrameHandles[n].Draw(ctx);
        return;
    }
    // The connection-point tool shows where text boxes are.
    IKanvoView* view = GetView();
    if (!view)
        return;
    if (IsConnectPointToolState(view->GetActionState()))
        if (std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx)) {
            Gdiplus::Pen pen = DashedGreenPen();
            g->DrawPolygon(&pen, corners, 4);
        }
}

namespace {

// The longest text, in bytes, drawn without a clip to the part of its box the target shows: the
// text layer lays out only the seen lines of texts of more than 16 KB, and a byte of text that is no
// UTF-8 becomes three.
constexpr size_t kShortText = 4096;

// The zoom at which the drawing shows (1 without a document or with a zoom that is no factor).
float DrawingZoom(IKanvoDoc* document)
{
    const float zoom = document ? document->GetZoom() : 1.0f;
    return std::isfinite(zoom) && zoom > 0.0f ? zoom : 1.0f;
}

// The part of layout that graphics can show when layout is mapped onto the parallelogram dest:
// the target's visible bounds mapped back, widened by margin on every side for ink outside the
// lines' boxes. False when the mapping cannot be undone.
bool VisiblePart(Gdiplus::Graphics& graphics, const RectF& layout, const PointF* dest, float margin, RectF* part)
{
    RectF seen;
    if (graphics.GetVisibleClipBounds(&seen) != Gdiplus::Ok)
        return false;
    Gdiplus::Matrix back(layout, dest);
    if (back.Invert() != Gdiplus::Ok)
        return false;
    PointF corners[4] = {{seen.X, seen.Y},
                         {seen.X + seen.Width, seen.Y},
                         {seen.X, seen.Y + seen.Height},
                         {seen.X + seen.Width, seen.Y + seen.Height}};
    back.TransformPoints(corners, 4);
    float x0 = corners[0].X, y0 = corners[0].Y, x1 = x0, y1 = y0;
    for (const PointF& c : corners) {
        x0 = std::min(x0, c.X);
        y0 = std::min(y0, c.Y);
        x1 = std::max(x1, c.X);
        y1 = std::max(y1, c.Y);
    }
    if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1)))
        return false;
    *part = RectF(x0 - margin, y0 - margin, x1 - x0 + 2 * margin, y1 - y0 + 2 * margin);
    return true;
}

} // namespace

void CTextObj::RenderText(Gdiplus::Graphics* graphics, bool printing)
{
    if (!graphics || Text.IsEmpty())
        return;
    // A frame without area has no picture to map; nothing would be visible.
    if (!(std::isfinite(Width) && std::isfinite(Height)) || Width <= 0 || Height <= 0)
        return;
    // The parallelogram of the frame and the layout rectangle.
    const PointF dest[3] = {FrameHandles[HANDLE_TOP_LEFT].GetPos(), FrameHandles[HANDLE_TOP_RIGHT].GetPos(),
                            FrameHandles[HANDLE_BOTTOM_LEFT].GetPos()};
    // The text is laid out in the frame as it is at zoom 1, at the font size of its record, and
    // that picture is mapped onto the frame as it is now: the zoom sizes the text with its frame.
    const float zoom = DrawingZoom(Document);
    const RectF layout(0, 0, Width / zoom, Height / zoom);
    // The picture is recorded in memory; its frame is the layout rectangle, so that mapped onto
    // the parallelogram the text keeps its size whatever its length.
    Gdiplus::Metafile picture(layout, Gdiplus::MetafileFrameUnitPixel, Gdiplus::EmfTypeEmfPlusDual);
    {
        Gdiplus::Graphics recording(&picture);
        // Smooth text on screen; printers take their own.
        if (!printing)
            recording.SetTextRenderingHint(Angle == 0 ? Gdiplus::TextRenderingHintClearTypeGridFit
                                                      : Gdiplus::TextRenderingHintAntiAlias);
        // The text colour.
        Gdiplus::SolidBrush brush{Gdiplus::Color(TextInfo.Color)};
        // The record's face when installed, else Arial.
        const CString face = IsFontInstalled(TextInfo.FontName) ? TextInfo.FontName : CString("Arial");
        Gdiplus::FontFamily family(face.GetString());
        // Bold and italic from the record.
        int style = Gdiplus::FontStyleRegular;
        if (TextInfo.bBold)
            style |= Gdiplus::FontStyleBold;
        if (TextInfo.bItalic)
            style |= Gdiplus::FontStyleItalic;
        if (TextInfo.bUnderline)
            style |= Gdiplus::FontStyleUnderline;
        if (TextInfo.Strikeout == "1")
            style |= Gdiplus::FontStyleStrikeout;
        // The font in pixels.
        Gdiplus::Font font(&family, float(TextInfo.FontSize), style, Gdiplus::UnitPixel);
        // Only what the target can show is laid out: a long text in a box far taller or wider than
        // the page or the view lays out the lines that reach into it (with two ems of margin for
        // ink). A short text is laid out whole whatever the clip, and what the clip would cut lies
        // out of sight, so it draws without one.
        RectF part;
        if (size_t(Text.GetLength()) > kShortText && VisiblePart(*graphics, layout, dest, 2.0f * font.GetSize(), &part))
            recording.SetClip(part, Gdiplus::CombineModeIntersect);
        // The alignment modes of the record do not enter the drawing.
        Gdiplus::StringFormat format(0, Gdiplus::LANG_NEUTRAL);
        format.SetAlignment(Gdiplus::StringAlignmentCenter);
        // The text laid out in the box.
        recording.DrawString(Text.GetString(), -1, &font, layout, &format, &brush);
    }
    // The recorded picture mapped onto the frame's parallelogram.
    graphics->DrawImage(&picture, dest, 3);
}

void CTextObj::DrawBody(CDC* ctx)
{
    if (std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx)) {
        RenderText(g.get(), IsPrintingContext(ctx));
        g->Flush();
    }
    // Labels of the text itself.
    CBaseObj::DrawBody(ctx);
}

void CTextObj::DrawDragOutline(CDC* ctx, float dx, float dy)
{
    CExtendObj::DrawDragOutline(ctx, dx, dy);
}

// ---------------------------------------------------------------------------------------------
// XML

void CTextObj::WriteXml(CXmlNavigator& nav)
{
    // The element opened with its type and id.
    AppendEnter(nav, "object");
    Set(nav, "type", "Text");
    Set(nav, "guid", Int(ObjectId));
    // Position, text style and text.
    AppendEnter(nav, "Content");
    AppendEnter(nav, "Position");
    Set(nav, "CenterX", Real(CenterX));
    Set(nav, "CenterY", Real(CenterY));
    Set(nav, "Width", Real(Width));
    Set(nav, "Height", Real(Height));
    Set(nav, "Angle", Real(Angle));
    nav.Leave();
    AppendEnter(nav, "Format");
    TextInfo.WriteXml(nav);
    nav.Leave();
    AppendEnter(nav, "Text");
    Set(nav, "PlainText", Text);
    nav.Leave();
    // Out of "Content" and "object".
    nav.Leave();
    nav.Leave();
}

void CTextObj::GetTextInfo(TEXTINFO* out)
{
    if (out)
        out->CopyFrom(TextInfo);
}

void CTextObj::ReadXml(CXmlNavigator& nav, const char* name)
{
    // The element is only read under the name "Content".
    if (!name || std::strcmp(name, "Content") != 0)
        return;
    // Into "Content".
    if (!FindEnter(nav, "Content"))
        return;
    if (ReadXmlPosition(nav))
        PlaceAtReadPosition(SubID, TRUE);
    // The text style.
    if (FindEnter(nav, "Format")) {
        TextInfo.ReadXml(nav, "TextInfo");
        nav.Leave();
    }
    // The text.
    if (FindEnter(nav, "Text")) {
        const CString text = nav.GetCurrentAttribute("PlainText");
        if (text.GetLength() > kMaxTextBytes)
            throw CArchiveException(CArchiveException::genericException);
        Text = text;
        nav.Leave();
    }
    // Out of "Content".
    nav.Leave();
}

bool CTextObj::XmlHasText(CXmlNavigator& nav, const char* name)
{
    if (!name || std::strcmp(name, "Content") != 0)
        return false;
    if (!FindEnter(nav, "Content"))
        return false;
    // The position's numbers, checked as ReadXmlPosition reads them.
    if (FindEnter(nav, "Position")) {
        const CXmlNavigator::Attributes position = nav.GetCurrentAttributes();
        for (const char* n : {"CenterX", "CenterY", "Width", "Height", "Angle"})
            ToReal(position.Get(n));
        nav.Leave();
    }
    if (FindEnter(nav, "Format")) {
        TEXTINFO::CheckXml(nav, "TextInfo");
        nav.Leave();
    }
    bool hasText = false;
    if (FindEnter(nav, "Text")) {
        const CString text = nav.GetCurrentAttribute("PlainText");
        if (text.GetLength() > kMaxTextBytes)
            throw CArchiveException(CArchiveException::genericException);
        hasText = !text.IsEmpty();
        nav.Leave();
    }
    nav.Leave();
    return hasText;
}
