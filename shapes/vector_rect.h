#pragma once
// The rectangle and the ellipse: the two plain closed shapes of the view's rectangle and ellipse
// tools. They differ only in the figure of their outline path, their codes and their XML type word.
// While being drawn with the mouse they show a dashed rubber band instead of themselves.

#include "shapes/vector_base.h"

class CVectorRect : public CVectorBase {
    DECLARE_SERIAL(CVectorRect)

public:
    CVectorRect();
    // Starts a drawing at p1 (page points); p2 is where the mouse is.
    CVectorRect(CPoint p1, CPoint p2);
    ~CVectorRect() override;

    void Serialize(CArchive& ar) override;
    CBaseObj* Clone(IKanvoDoc* document) override;
    void EndTrack(UINT flags, int x, int y) override;
    void TrackMouse(UINT flags, int x, int y) override;
    void Draw(CDC* ctx) override;
    void AddTextLabel() override;
    void InitParts() override;
    void BuildPath() override;
    void WriteXml(CXmlNavigator& nav) override;
    void ReadXml(CXmlNavigator& nav, const char* name) override;

    // TRUE from the two-point constructor until the mouse-up that finishes the drawing.
    BOOL bCreating = FALSE;
    // The mouse point of the rubber band.
    CPoint MousePoint;
};

class CVectorEllipse : public CVectorBase {
    DECLARE_SERIAL(CVectorEllipse)

public:
    CVectorEllipse();
    CVectorEllipse(CPoint p1, CPoint p2);
    ~CVectorEllipse() override;

    void Serialize(CArchive& ar) override;
    CBaseObj* Clone(IKanvoDoc* document) override;
    void EndTrack(UINT flags, int x, int y) override;
    void TrackMouse(UINT flags, int x, int y) override;
    void Draw(CDC* ctx) override;
    void AddTextLabel() override;
    void InitParts() override;
    void BuildPath() override;
    void WriteXml(CXmlNavigator& nav) override;
    void ReadXml(CXmlNavigator& nav, const char* name) override;

    BOOL bCreating = FALSE;
    CPoint MousePoint;
};
