#pragma once
// The frame's client area: a static splitter of two rows and two columns without visible bars, the
// corner square, the horizontal ruler, the vertical ruler and the drawing view.

#include "editor/ruler_view.h"
#include "platform/win/splitter.h"

class CRulerSplitterWnd : public CSplitterWnd {
    DECLARE_DYNAMIC(CRulerSplitterWnd)

public:
    CRulerSplitterWnd();

    BOOL CreatePanes(CFrameWnd* parent, CCreateContext* context);
    void ShowRulers(BOOL show);
    BOOL RulersShown() const { return m_bRulersShown; }
    void UpdateRulers(const RulerUpdate& update);
    void RepaintRulers();

    CRulerView* HorizontalRuler() const;
    CRulerView* VerticalRuler() const;
    CWnd* DrawingView() const { return GetPane(1, 1); }

    BOOL IsRulerPressed() const;
    void ClearRulerPressed();
    int GetPressedRuler() const { return m_pressedRuler; }
    void SetPressedRuler(int orientation) { m_pressedRuler = orientation; }

private:
    int m_pressedRuler = 1;
    BOOL m_bRulersShown = FALSE;
};
