#include "editor/rich_text_editor.h"

#include "platform/win/cursor.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>

BEGIN_MESSAGE_MAP(CRichTextEditor, CRichEditCtrl)
ON_WM_CHAR()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

namespace {

constexpr const char kRtfHead[] = "{\\rtf";
constexpr size_t kRtfHeadLength = sizeof(kRtfHead) - 1;

// A text streamed in: the bytes, and how far the editor has read.
struct ReadCookie {
    const char* data;
    size_t length;
    size_t position;
};

DWORD ReadText(DWORD_PTR cookie, BYTE* buffer, LONG requested, LONG* delivered)
{
    auto* c = reinterpret_cast<ReadCookie*>(cookie);
    size_t n = 0;
    if (requested > 0 && c->position < c->length)
        n = std::min(size_t(requested), c->length - c->position);
    if (n)
        std::memcpy(buffer, c->data + c->position, n);
    c->position += n;
    *delivered = LONG(n);
    return 0;
}

DWORD WriteText(DWORD_PTR cookie, BYTE* buffer, LONG count, LONG* written)
{
    auto* out = reinterpret_cast<std::string*>(cookie);
    if (count > 0 && buffer)
        out->append(reinterpret_cast<const char*>(buffer), size_t(count));
    *written = count > 0 ? count : 0;
    return 0;
}

} // namespace

void CRichTextEditor::SetEditText(const CString& text)
{
    const size_t length = size_t(text.GetLength());
    const bool rtf = length > kRtfHeadLength && strncasecmp(text.GetString(), kRtfHead, kRtfHeadLength) == 0;
    ReadCookie cookie{text.GetString(), length, 0};
    EDITSTREAM es;
    es.dwCookie = reinterpret_cast<DWORD_PTR>(&cookie);
    es.pfnCallback = ReadText;
    StreamIn(rtf ? SF_RTF : SF_TEXT, es);
}

void CRichTextEditor::GetEditText(CString& text, BOOL rtf)
{
    text.Empty();
    std::string out;
    EDITSTREAM es;
    es.dwCookie = reinterpret_cast<DWORD_PTR>(&out);
    es.pfnCallback = WriteText;
    StreamOut(rtf ? SF_RTF : SF_TEXT, es);
    text.str() = std::move(out);
}

void CRichTextEditor::SetDefaultFont(int size, const CString& face)
{
    FontSize = size;
    CHARFORMAT cf;
    cf.dwMask = CFM_BOLD | CFM_SIZE | CFM_FACE;
    cf.dwEffects = 0;
    cf.yHeight = size;
    std::strncpy(cf.szFaceName, face.GetString(), sizeof(cf.szFaceName) - 1);
    cf.szFaceName[sizeof(cf.szFaceName) - 1] = '\0';
    SetDefaultCharFormat(cf);
}

void CRichTextEditor::RelayToParent(UINT message, UINT key)
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(message, WPARAM(key), 0);
}

void CRichTextEditor::OnChar(UINT nChar, UINT, UINT)
{
    RelayToParent(WM_CHAR, nChar);
    Default();
}

void CRichTextEditor::OnKeyDown(UINT nChar, UINT, UINT)
{
    RelayToParent(WM_KEYDOWN, nChar);
    Default();
}

void CRichTextEditor::OnKeyUp(UINT nChar, UINT, UINT)
{
    RelayToParent(WM_KEYUP, nChar);
    Default();
}

BOOL CRichTextEditor::OnSetCursor(CWnd*, UINT, UINT)
{
    ::SetCursor(LoadCursor(nullptr, IDC_IBEAM));
    return BOOL(Default());
}
