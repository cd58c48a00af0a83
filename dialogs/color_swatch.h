#pragma once
// A static control that shows one colour: its client rectangle filled with the colour.

#include "platform/win/controls.h"

class CColorSwatch : public CStatic {
public:
    // Stores the colour and repaints the control.
    void SetColor(COLORREF colour);
    COLORREF GetColor() const { return m_color; }

    void OnPaint();

    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_color = 0xFFFFFF;
};
