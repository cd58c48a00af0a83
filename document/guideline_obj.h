#pragma once
// A ruler guideline: a horizontal or vertical dashed line at a page position, kept in the
// document's guideline list, drawn across the visible part of the view and used for snapping.

#include "platform/afx/object.h"
#include "platform/base/win_geometry.h"
#include "platform/base/win_types.h"
#include "platform/gfx/gdiplus_fwd.h"

class CKanvoDoc;

class CGuidelineObj : public CObject {
    DECLARE_SERIAL(CGuidelineObj)

public:
    CGuidelineObj();
    CGuidelineObj(BOOL horizontal, const CRect& viewRect, CPoint scrollPos, CKanvoDoc* document);

    virtual void CopyTo(CGuidelineObj* dest, const CGuidelineObj* src);
    virtual void DrawGuidelineSelected(Gdiplus::Graphics* g);
    virtual void DrawGuideline(Gdiplus::Graphics* g);

    void Serialize(CArchive& ar) override;

    float GetPosition() const { return m_position; }
    BOOL IsHorizontal() const { return m_horizontal; }
    void SetPositionFromView(float v);
    void SetSelected(BOOL selected) { m_selected = selected; }
    BOOL IsSelected() const { return m_selected; }
    void SetScrollPos(int x, int y) { m_scrollPos = CPoint(x, y); }
    BOOL HitTest(float x, float y) const;
    CGuidelineObj* Clone() const;

    // The guideline's coordinate in the view at the document's zoom.
    float ViewCoordinate() const;

    DWORD m_id = 0;
    BOOL m_horizontal = TRUE;
    DWORD m_color = 0xFF0000FF;
    DWORD m_selectedColor = 0xFF00FF00;
    float m_position = -1.0f;
    BOOL m_selected = FALSE;
    CRect m_viewRect;
    CPoint m_scrollPos;
    CKanvoDoc* m_document = nullptr;

private:
    void DrawLine(Gdiplus::Graphics* g, const Gdiplus::Pen& pen);
};
