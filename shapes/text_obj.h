#pragma once
// The text shape: a free-standing text box in the document, or the text label of another shape in
// that shape's label list. It has no outline of its own; its frame handles carry position, size and
// rotation, and its text is recorded as a picture and drawn onto the frame's parallelogram, so the
// text turns with the frame without a rotated font.

#include "shapes/extend_obj.h"

// The longest text, in bytes, that a file may give a text shape or label: longer text marks the
// file as damaged. The editors that write a text hold far less.
constexpr int kMaxTextBytes = 1 << 20;

class CTextObj : public CExtendObj {
    DECLARE_SERIAL(CTextObj)

public:
    CTextObj();
    CTextObj(CPoint p1, CPoint p2);
    ~CTextObj() override;

    // Overrides, in the order of the root interface.
    void Serialize(CArchive& ar) override;
    void HashOwnedState(vistrel::StateHasher& hasher) const override;
    CBaseObj* Clone(IKanvoDoc* document) override;
    void CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document) override;
    void UpdateBounds() override;
    void UniteStoredReach(CRect* r) override;
    void TrackHandle(int hit, int x, int y) override;
    void OnDoubleClick(UINT flags, int x, int y) override;
    void DrawCtrlPts(CDC* ctx) override;
    void DrawBody(CDC* ctx) override;
    void DrawDragOutline(CDC* ctx, float dx, float dy) override;
    void WriteXml(CXmlNavigator& nav) override;
    void ReadXml(CXmlNavigator& nav, const char* name) override;
    // Whether ReadXml of the same element would give a text: the same walk, throwing where ReadXml
    // throws, keeping nothing. The navigator is left as ReadXml leaves it.
    static bool XmlHasText(CXmlNavigator& nav, const char* name);
    // A text box or label keeps its text record itself.
    void GetTextInfo(TEXTINFO* out) override;
    void CreateConnectPoints() override;

    CString GetText() const { return Text; }
    // The hook through which an owner's outline rebuild hands its label the text box of its figure
    // (centre, width, height). A label keeps the frame it was placed with and follows its owner
    // through moves, turns and rescales, so the hook changes nothing.
    void PlaceLabel(Gdiplus::PointF /*centre*/, float /*w*/, float /*h*/) {}
    // Integer bounds of the polygon through the four corner handles.
    CRect GetStrokeRect();
    // Default size of a label below a picture, from the extent of the two-letter sample "KV": an
    // empty face or a size of 0 takes the view's default, any other this object's own.
    CSize SampleTextExtent(const CString& face, int size);

    // Draws the text onto the parallelogram of handles 0, 2 and 6 on a graphics object; the layout
    // rectangle (0, 0, Width, Height) is the frame of the recorded picture.
    void RenderText(Gdiplus::Graphics* graphics, bool printing);

    // Text format.
    TEXTINFO TextInfo;
    // The text (XML attribute "PlainText").
    CString Text;
    // Reserved members: archived, not copied; the rectangle takes part in the repaint rectangle.
    POINT ReservedPoints[3] = {};
    Gdiplus::Rect ReservedRect;
    int ReservedFirst = 0;
    int ReservedSecond = 0;

private:
    void InitText();
};
