#pragma once
// The side bar's off-screen drawing surface: a memory context over a bitmap the size of a rectangle
// of the target, copied to the target in one piece when released.

#include "platform/afx/object.h"
#include "platform/win/dc.h"

class CKVMemDC : public CDC {
    DECLARE_DYNAMIC(CKVMemDC)

public:
    // An empty rectangle stands for the target's clip box; clrFill -1 leaves the bitmap unfilled.
    CKVMemDC(CDC* pDC, const CRect& rect, COLORREF clrFill = COLORREF(-1));
    // Copies the picture to the target at the rectangle's top-left corner (when valid).
    ~CKVMemDC() override;
    CKVMemDC(const CKVMemDC&) = delete;
    CKVMemDC& operator=(const CKVMemDC&) = delete;

    BOOL IsValid() const { return m_bValid; }

private:
    CDC* m_pDC;
    CRect m_rect;
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
    BOOL m_bValid = FALSE;
};
