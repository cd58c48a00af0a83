#pragma once
// The off-screen device context of painting: over a window's context it draws into a compatible
// bitmap of the window (or of the clip box where the window has no surface), with the same mapping,
// and copies the clip box to the window when it closes;
// over a printer's context it is not off-screen and everything goes straight to the printer.

#include "platform/win/dc.h"

class CViewMemoryDC : public CDC {
public:
    explicit CViewMemoryDC(CDC* owner);
    ~CViewMemoryDC() override;
    CViewMemoryDC(const CViewMemoryDC&) = delete;
    CViewMemoryDC& operator=(const CViewMemoryDC&) = delete;

    // The context to draw on: this one when off-screen, else the owner.
    CDC* Target() { return m_bMemDC ? static_cast<CDC*>(this) : m_pDC; }
    // The clip box, in logical units.
    const CRect& ClipBox() const { return m_rect; }
    BOOL IsOffScreen() const { return m_bMemDC; }
    // Off-screen on a bitmap of the whole window, unclipped: what is drawn outside the clip box
    // is not shown, and the caller passes over what lies wholly outside it.
    bool DrawsWhole() const { return m_bMemDC && m_whole; }
    // Fills the clip box with the owner's background colour.
    void FillBackground();

private:
    CDC* m_pDC;
    CBitmap m_bitmap;
    CBitmap* m_oldBitmap = nullptr;
    CRect m_rect;
    BOOL m_bMemDC;
    bool m_whole = false;
};
