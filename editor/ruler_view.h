#pragma once
// The rulers beside the editing view and the corner square between them. A ruler shows the page's
// scale in the document's ruler unit at the current zoom from a picture drawn once per change of
// page geometry and only moved when the view scrolls; marker lines that trace a mouse operation are
// drawn by inversion. Rulers keep a copy of the geometry the view hands them.

#include "platform/gfx/gdiplus.h"
#include "platform/win/doc_view.h"

#include <memory>

// The ruler update record: mode 2 concerns the horizontal ruler, 1 the vertical one, 3 the marker
// lines only; markers in page coordinates of the view.
struct RulerUpdate {
    int Mode = 3;
    int Unit = 2;
    int ScrollX = 0;
    int ScrollY = 0;
    float PageWidth = 0.0f;
    float PageHeight = 0.0f;
    float Left = 0.0f;
    float Top = 0.0f;
    float Right = 0.0f;
    float Bottom = 0.0f;
    float Zoom = 1.0f;
    Gdiplus::PointF Markers[3];
    int MarkerCount = 1;
};

// The tick step in pixels and the label increment of a ruler unit at a zoom.
struct RulerScale {
    double Step = 0.0;
    int Increment = 0;
};
RulerScale GetRulerScale(int unit, float zoom, int dpi);

// One label of a ruler picture, for checks of the layout.
struct RulerLabel {
    double Position = 0.0; // along the strip, in pixels
    CString Text;
};

class CRulerSplitterWnd;

class CRulerView : public CView {
    DECLARE_DYNCREATE(CRulerView)

public:
    static constexpr int kThickness = 16;

    CRulerView();
    ~CRulerView() override;

    void UpdateRuler(const RulerUpdate& update);
    // Sets the orientation and asks for the picture of the record as it is now; the picture is
    // drawn when it is first shown or read, so that a ruler never shown (a headless run) draws none.
    void BuildRulerPicture(int orientation);
    void DrawRulerPicture(CDC* dc);
    void DrawMarkers();
    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // The labels of the last picture built, in drawing order.
    const std::vector<RulerLabel>& Labels() const
    {
        DrawPendingPicture();
        return m_labels;
    }
    const Gdiplus::Bitmap* Picture() const
    {
        DrawPendingPicture();
        return m_picture.get();
    }
    const RulerUpdate& Record() const { return m_record; }
    // Where the marker lines were drawn last (-1 for none).
    float PreviousMarker(int i) const { return m_previous[i]; }

    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnSetFocus(CWnd* pOldWnd);

    // 1 horizontal ruler, 0 vertical ruler.
    int m_orientation = 1;
    BOOL m_pressed = FALSE;

    DECLARE_MESSAGE_MAP()

private:
    CRulerSplitterWnd* Splitter() const;
    void SetSizeCursor();
    // Whether a repaint now would show: the ruler has a client area and no paint of all of it waits.
    bool RepaintShowsNow() const;

    // Draws the picture asked for last, from the record as it was then, if it is not drawn yet.
    void DrawPendingPicture() const;

    RulerUpdate m_record;
    // The picture and its labels, drawn from m_pictureRecord when m_picturePending.
    mutable std::unique_ptr<Gdiplus::Bitmap> m_picture;
    mutable std::vector<RulerLabel> m_labels;
    mutable bool m_picturePending = false;
    RulerUpdate m_pictureRecord;
    int m_pictureOrientation = 1;
    // The screen's resolution the picture was drawn at.
    mutable int m_pictureDpi = 0;
    float m_previous[3] = {-1.0f, -1.0f, -1.0f};
};

class CRulerCornerView : public CView {
    DECLARE_DYNCREATE(CRulerCornerView)

public:
    void OnDraw(CDC* pDC) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnSetFocus(CWnd* pOldWnd);

    DECLARE_MESSAGE_MAP()
};

// The focus given to a ruler or the corner goes on to the drawing view of the splitter.
void FocusSplitterView(CWnd* pane);
