#pragma once
// The template bar's gallery: an icon list of the selected library's templates whose items are
// dragged out onto the drawing view. Their picture follows the pointer; the release reaches the view
// of the gallery's own frame as a button release, while the gallery still reports the drag.

#include "platform/win/list_ctrl.h"

#include <functional>

class CMainFrame;
class CImageList;

class CQmListCtrl : public CListCtrl {
public:
    static constexpr UINT kHotCursor = 151;  // the hand over an item
    static constexpr UINT kDragCursor = 152; // the pointer while an item is dragged

    CQmListCtrl() = default;
    ~CQmListCtrl() override;

    int GetDragItem() const { return m_nItem; }
    BOOL IsDragging() const { return m_bDragging; }
    void EndDragging() { m_bDragging = FALSE; }
    // The owner's filling of the pictures its items name, run once before the next paint or drag
    // that needs them; until then the image lists may be empty. A later call replaces one not run.
    void DeferPictures(std::function<void()> fill) { m_fillPictures = std::move(fill); }
    // Runs the deferred filling now, if there is one.
    void FillPicturesNow();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CPoint m_ptPress{0, 0};
    int m_nItem = -1;
    CImageList* m_pDragImage = nullptr;
    CPoint m_ptHotSpot{0, 0};
    CMainFrame* m_pFrame = nullptr;
    BOOL m_bDragging = FALSE;

protected:
    // The window a drop goes to: the drawing view of the gallery's frame, or null.
    virtual CWnd* DropView() const;
    BOOL OnReflectedNotify(NMHDR* pNMHDR, LRESULT* pResult) override;
    void BeginItemDrag(int nItem);
    void ReleaseDrop(UINT nFlags);

private:
    std::function<void()> m_fillPictures;
};
