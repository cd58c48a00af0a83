/*
 * Keeps a guideline's position free of zoom and maps it to the view whenever the line is drawn or
 * hit-tested, so a zoom change needs no update here. The mapping takes zoom and margin from the
 * owning document. Drawing also refreshes the stored view rectangle and scroll position, which
 * serve as the line's extent when no view can be reached.
 */
#include "document/guideline_obj.h"

#include "document/kanvo_doc.h"
#include "platform/afx/archive.h"
#include "platform/afx/file_numbers.h"
#include "platform/gfx/gdiplus.h"
#include "shapes/object_counter.h"

IMPLEMENT_SERIAL(CGuidelineObj, CObject, 0)

CGuidelineObj::CGuidelineObj() : m_id(DWORD(NextObjectId())) {}

CGuidelineObj::CGuidelineObj(BOOL horizontal, const CRect& viewRect, CPoint scrollPos, CKanvoDoc* document)
    : m_id(DWORD(NextObjectId())), m_horizontal(horizontal), m_viewRect(viewRect), m_scrollPos(scrollPos),
      m_document(document)
{
}

// The id is left out, so dest keeps its own and two guidelines never share one through a copy.
void CGuidelineObj::CopyTo(CGuidelineObj* dest, const CGuidelineObj* src)
{
    if (!dest || !src || dest == src)
        return;
    dest->m_horizontal = src->m_horizontal;
    dest->m_color = src->m_color;
    dest->m_selectedColor = src->m_selectedColor;
    dest->m_position = src->m_position;
    dest->m_selected = src->m_selected;
    dest->m_viewRect = src->m_viewRect;
    dest->m_scrollPos = src->m_scrollPos;
    dest->m_document = src->m_document;
}

CGuidelineObj* CGuidelineObj::Clone() const
{
    auto* copy = new CGuidelineObj;
    copy->CopyTo(copy, this);
    return copy;
}

namespace {

// Zoom and fixed point of the mapping between stored and view positions.
void Mapping(const CKanvoDoc* doc, BOOL horizontal, float* zoom, float* fixed)
{
    *zoom = 1.0f;
    *fixed = 0.0f;
    // Without a document the mapping is the identity: stored and view positions are equal.
    if (!doc)
        return;
    *zoom = doc->m_PageInfo.Zoom;
    *fixed = horizontal ? doc->m_PageInfo.BottomMargin : doc->m_PageInfo.RightMargin;
}

} // namespace

float CGuidelineObj::ViewCoordinate() const
{
    float z, f;
    Mapping(m_document, m_horizontal, &z, &f);
    // The margin stays put while distances from it scale: position 120 with margin 20 and zoom 2
    // gives (120 - 20) * 2 + 20 = 220.
    return (m_position - f) * z + f;
}

void CGuidelineObj::SetPositionFromView(float v)
{
    float z, f;
    Mapping(m_document, m_horizontal, &z, &f);
    // A zero zoom has no inverse, so the position stays as it was.
    if (z == 0.0f)
        return;
    m_position = (v - f) / z + f;
}

BOOL CGuidelineObj::HitTest(float x, float y) const
{
    const float p = ViewCoordinate();
    const float v = m_horizontal ? y : x;
    // The tolerance is in view units at any zoom, with both ends excluded: a line at 220 is hit at
    // 219 and 221, not at 222.
    return (p - 2.0f < v && v < p + 2.0f) ? TRUE : FALSE;
}

void CGuidelineObj::DrawLine(Gdiplus::Graphics* g, const Gdiplus::Pen& pen)
{
    const float p = ViewCoordinate();
    if (m_document)
        if (IKanvoView* view = m_document->GetView()) {
            m_viewRect = view->GetViewClientRect();
            m_scrollPos = view->GetViewScrollPosition();
        }
    // Adding the scroll position makes the line span the visible part: a client width of 0 to 800
    // scrolled by 300 draws from 300 to 1100.
    const CRect& r = m_viewRect;
    if (m_horizontal)
        g->DrawLine(&pen, float(r.left + m_scrollPos.x), p, float(r.right + m_scrollPos.x), p);
    else
        g->DrawLine(&pen, p, float(r.top + m_scrollPos.y), p, float(r.bottom + m_scrollPos.y));
}

void CGuidelineObj::DrawGuideline(Gdiplus::Graphics* g)
{
    if (!g)
        return;
    // The wider solid line goes first, so that it shows beside the dashes and through their gaps.
    if (m_selected)
        DrawGuidelineSelected(g);
    Gdiplus::Pen pen(Gdiplus::Color(m_color), 1.0f);
    pen.SetDashStyle(Gdiplus::DashStyleDash);
    DrawLine(g, pen);
}

void CGuidelineObj::DrawGuidelineSelected(Gdiplus::Graphics* g)
{
    if (!g)
        return;
    Gdiplus::Pen pen(Gdiplus::Color(m_selectedColor), 3.0f);
    DrawLine(g, pen);
}

void CGuidelineObj::Serialize(CArchive& ar)
{
    // Colours go out highest byte first, so 0xFF0000FF is stored as FF 00 00 FF.
    auto putColor = [&ar](DWORD c) { ar << BYTE(c >> 24) << BYTE(c >> 16) << BYTE(c >> 8) << BYTE(c); };
    auto getColor = [&ar]() {
        BYTE a = 0, r = 0, g = 0, b = 0;
        ar >> a >> r >> g >> b;
        return (DWORD(a) << 24) | (DWORD(r) << 16) | (DWORD(g) << 8) | DWORD(b);
    };
    if (ar.IsStoring()) {
        // Checked before the first byte is written; loading applies the same check to what it
        // read.
        RequireBoundedNumbers({m_position, double(m_viewRect.left), double(m_viewRect.top), double(m_viewRect.right),
                               double(m_viewRect.bottom), double(m_scrollPos.x), double(m_scrollPos.y)});
        putColor(m_color);
        putColor(m_selectedColor);
        ar << m_position << int(m_horizontal ? 1 : 0) << int(m_selected ? 1 : 0) << m_id;
        ar << int(m_viewRect.left) << int(m_viewRect.top) << int(m_viewRect.right) << int(m_viewRect.bottom);
        ar << int(m_scrollPos.x) << int(m_scrollPos.y);
    } else {
        m_color = getColor();
        m_selectedColor = getColor();
        int horizontal = 0, selected = 0;
        int l = 0, t = 0, r = 0, b = 0, x = 0, y = 0;
        // The read below overwrites m_id, so the id drawn at construction is saved for
        // AdoptLoadedId.
        const DWORD fresh = m_id;
        ar >> m_position >> horizontal >> selected >> m_id >> l >> t >> r >> b >> x >> y;
        RequireBoundedNumbers({m_position, double(l), double(t), double(r), double(b), double(x), double(y)});
        // Just 1 counts as set; any other stored number loads as vertical, or below as unselected.
        m_horizontal = horizontal == 1;
        m_selected = selected == 1;
        m_viewRect = CRect(l, t, r, b);
        m_scrollPos = CPoint(x, y);
        // The owner is not stored; it comes from the archive, and m_document is kept if that names
        // no CKanvoDoc.
        if (auto* doc = dynamic_cast<CKanvoDoc*>(ar.m_pDocument))
            m_document = doc;
        m_id = DWORD(AdoptLoadedId(int(m_id), int(fresh)));
    }
}
