#include "dialogs/text_dialog.h"

#include "common/shape_codes.h"
#include "dialogs/format_dialog.h"
#include "document/kanvo_doc.h"
#include "editor/dialog_runners.h"
#include "editor/kanvo_view.h"
#include "platform/gfx/gdiplus.h"
#include "platform/win/dc.h"
#include "shapes/font_check.h"
#include "shapes/pack_obj.h"
#include "shapes/text_obj.h"

#include <cmath>

namespace {

// The zoom the view's drawing shows, by which a text measured at zoom 1 is sized on the page.
float ViewZoom(CKanvoView* view)
{
    CKanvoDoc* doc = view ? view->GetKanvoDocument() : nullptr;
    const float zoom = doc ? doc->m_PageInfo.Zoom : 1.0f;
    return std::isfinite(zoom) && zoom > 0.0f ? zoom : 1.0f;
}

// The face text boxes are drawn with when their own is not installed.
constexpr const char* kDrawingFallbackFace = "Arial";

// The runner of the view's Text command, text tool and double click.
const bool registered = [] {
    vistrel::GetDialogRunners().text = [](vistrel::TextDialogRequest& request) -> INT_PTR {
        CTextDlg dialog(request.text, request.body, request.mode, request.view, nullptr);
        const INT_PTR result = dialog.DoModal();
        // The format chosen, which the view keeps for the next new text.
        if (result == IDOK && request.text)
            request.text->CopyFrom(dialog.Record());
        return result;
    };
    return true;
}();

} // namespace

BEGIN_MESSAGE_MAP(CTextDlg, CDialog)
ON_BN_CLICKED(CTextDlg::kApplyButton, OnApply)
END_MESSAGE_MAP()

CTextDlg::CTextDlg(const TEXTINFO* record, const CString& text, int mode, CKanvoView* view, CWnd* pParentWnd)
    : CDialog(kTemplateId, pParentWnd), m_mode(mode), m_fontPage(this), m_pView(view), m_text(text)
{
    if (record)
        m_record.CopyFrom(*record);
    m_paraPage.m_alignMode = m_record.HAlignMode;
}

void CTextDlg::EnableApply(BOOL on)
{
    if (CWnd* apply = m_hWnd ? GetDlgItem(kApplyButton) : nullptr)
        apply->EnableWindow(on);
    m_bModified = on;
}

BOOL CTextDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Only the Font page is shown; the sheet is a visible child at the dialog's top-left corner.
    m_fontPage.SetOwner(this);
    m_sheet.AddPage(&m_fontPage);
    m_sheet.Create(this, WS_CHILD | WS_VISIBLE, WS_EX_CONTROLPARENT);
    m_sheet.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    if (CWnd* edit = m_fontPage.m_hWnd ? m_fontPage.GetDlgItem(CTextFontPage::kTextEdit) : nullptr)
        edit->SetFocus();
    EnableApply(FALSE);
    return FALSE;
}

void CTextDlg::OnOK()
{
    if (m_bModified)
        OnApply();
    EndDialog(IDOK);
}

void CTextDlg::TakePageFormat(TEXTINFO& record) const
{
    const CTextFontPage& page = m_fontPage;
    BOOL bold = FALSE, italic = FALSE;
    if (CTextFontPage::EntryStyle(page.SelectedStyleEntry(), &bold, &italic)) {
        record.bBold = bold;
        record.bItalic = italic;
    }
    record.Color = vistrel::ArgbFromColorRef(page.m_textColor);
    record.FontName = page.m_face;
    record.FontSize = page.m_size;
    record.bUnderline = page.m_bUnderline ? TRUE : FALSE;
    record.Strikeout = page.m_bStrikethrough ? "1" : "0";
}

CSize CTextDlg::MeasureText(const CString& text, CDC* dc)
{
    // The dialog's record follows the page.
    TakePageFormat(m_record);
    if (!dc)
        return CSize(0, 0);
    // The font of the record, in points, on the device context.
    int style = 0;
    if (m_record.bBold)
        style |= Gdiplus::FontStyleBold;
    if (m_record.bItalic)
        style |= Gdiplus::FontStyleItalic;
    if (m_record.bUnderline)
        style |= Gdiplus::FontStyleUnderline;
    if (m_record.Strikeout == "1")
        style |= Gdiplus::FontStyleStrikeout;
    // A face that is not installed is measured in the face the text is drawn with instead.
    const CString face = IsFontInstalled(m_record.FontName) ? m_record.FontName : CString(kDrawingFallbackFace);
    Gdiplus::Graphics g(dc->GetSafeHdc());
    const Gdiplus::Font font(face.GetString(), float(m_record.FontSize), style, Gdiplus::UnitPoint);
    // The bounding box without a layout limit or a format, truncated.
    Gdiplus::RectF box;
    g.MeasureString(text.GetString(), -1, &font, Gdiplus::PointF(0.0f, 0.0f), nullptr, &box);
    auto whole = [](float v) { return std::isfinite(v) && v > 0.0f ? int(v) : 0; };
    return CSize(whole(box.Width), whole(box.Height));
}

CTextObj* CTextDlg::EditTarget() const
{
    if (!m_pView || m_pView->Selection.IsEmpty())
        return nullptr;
    CBaseObj* first = m_pView->Selection.GetHead();
    if (!first)
        return nullptr;
    if (first->GetTypeCode() == TYPE_TEXT)
        return dynamic_cast<CTextObj*>(first);
    // A group and the multiple selection have no label of their own to edit.
    if (CPackObj::IsPackType(first->GetTypeCode()))
        return nullptr;
    return first->Labels.IsEmpty() ? nullptr : dynamic_cast<CTextObj*>(first->Labels.GetHead());
}

void CTextDlg::CreateText()
{
    CKanvoDoc* doc = m_pView ? m_pView->GetKanvoDocument() : nullptr;
    if (!doc)
        return;
    const CTextFontPage& page = m_fontPage;
    CSize size;
    {
        CClientDC dc(m_pView);
        size = MeasureText(page.m_text, &dc);
    }
    auto* text = new CTextObj;
    text->SetDocument(doc);
    text->Text = page.m_text;
    TEXTINFO& format = text->TextInfo;
    // The page's format; with no style entry the new text keeps its own bold and italic.
    TakePageFormat(format);
    // The top edge at the insertion point, centred on it. The centre is not rounded, so that an
    // odd height does not move the top edge half a pixel up.
    // Measured at zoom 1, sized at the zoom the drawing shows.
    const float zoom = ViewZoom(m_pView);
    const float cx = float(m_record.InsertX);
    const float cy = float(m_record.InsertY) + float(size.cy) * zoom / 2.0f;
    text->SetPosition(Gdiplus::PointF(cx, cy), float(size.cx) * zoom, float(size.cy) * zoom, 0);
    doc->AddAndSelectObject(text);
    m_pView->InvalidateClient();
    // A further Apply edits the new text.
    m_mode = kEditMode;
}

void CTextDlg::OnApply()
{
    // The page's controls; an empty text changes nothing.
    m_fontPage.UpdateData(TRUE);
    if (!m_fontPage.m_text.IsEmpty()) {
        if (m_mode != kEditMode) {
            // A new text box at the insertion point.
            CreateText();
        } else if (CTextObj* target = EditTarget()) {
            // The selected text box, or the selected shape's label.
            EditText(target);
            m_pView->InvalidateClient();
        }
    }
    // Nothing left to apply.
    EnableApply(FALSE);
}

void CTextDlg::EditText(CTextObj* target)
{
    if (!target || !m_pView)
        return;
    // Measured on the view, which also brings the record up to date.
    CSize size;
    {
        CClientDC dc(m_pView);
        size = MeasureText(m_fontPage.m_text, &dc);
    }
    // A text box that had no text is placed afresh at its own centre.
    if (target->Text.IsEmpty())
        target->SetPositionInt(int(target->CenterX), int(target->CenterY), int(target->Width), int(target->Height), 0);
    // The format and the text.
    TakePageFormat(target->TextInfo);
    target->Text = m_fontPage.m_text;
    // Sized to the text about its centre, at the zoom the drawing shows (the text is measured at
    // zoom 1). A side of zero (the header label of a new box has no height) cannot be scaled: the
    // measured size is then set directly.
    const float zoom = ViewZoom(m_pView);
    const float w = float(size.cx) * zoom, h = float(size.cy) * zoom;
    if (target->Width > 0.0f && target->Height > 0.0f && std::isfinite(target->Width) && std::isfinite(target->Height))
        target->Scale(w / target->Width, h / target->Height, 0.0f, 0.0f);
    else
        target->SetSize(w, h, 0.0f, 0.0f);
    target->GetBounds(nullptr, TRUE);
    target->UpdateBounds();
    target->InvalidateOffset(0, 0);
}
