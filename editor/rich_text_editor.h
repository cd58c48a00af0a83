#pragma once
// The view's in-place text editor: a rich-edit control that loads RTF or plain text, gives it back
// in either form, and copies every key message to its parent so that the view sees the keyboard
// while the editor has the focus.

#include "platform/base/cstring.h"
#include "platform/win/rich_edit.h"

class CRichTextEditor : public CRichEditCtrl {
public:
    CRichTextEditor() = default;

    // Replaces the contents: a text longer than five characters that begins with "{\rtf" (any
    // case) loads as RTF, anything else as plain text.
    void SetEditText(const CString& text);
    // The contents as RTF or as plain text.
    void GetEditText(CString& text, BOOL rtf);
    // The default character format: the face, the size in twips, bold off.
    void SetDefaultFont(int size, const CString& face);

    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);

    // The font size last set, in twips.
    int FontSize = 12;

    DECLARE_MESSAGE_MAP()

private:
    // The message to the parent first, with a zero second parameter.
    void RelayToParent(UINT message, UINT key);
};
