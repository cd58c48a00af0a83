/*
 * Fills the Font page's controls from the owner dialog's record, keeps the user's choices in
 * member values and shows them in a drawn sample. The change handlers for face, size, style and
 * colour update those members, call DrawPreview and then tell the owner that there is something to
 * apply. DrawPreview reads the same members, except for bold and italic, which it takes from the
 * style box each time. A page without an owner still works, but starts from the member defaults.
 * The Paragraph page sets up an alignment box and hides its indent controls, and the Char page
 * only names its template.
 */
#include "dialogs/text_pages.h"

#include "dialogs/format_dialog.h"
#include "dialogs/text_dialog.h"
#include "platform/gfx/gdiplus.h"
#include "platform/gfx/surface.h"
#include "platform/win/dc.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {
// GetWindow's previous sibling.
constexpr UINT kPreviousSibling = 3;
} // namespace

// ---------------------------------------------------------------------------------------------
// Font page

IMPLEMENT_DYNCREATE(CTextFontPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CTextFontPage, CPropertyPage)
ON_CBN_SELCHANGE(CTextFontPage::kFaceBox, OnFaceChange)
ON_CBN_SELCHANGE(CTextFontPage::kSizeBox, OnSizeChange)
ON_CBN_SELCHANGE(CTextFontPage::kStyleBox, OnStyleChange)
ON_BN_CLICKED(CTextFontPage::kStrikethroughCheck, OnStyleChange)
ON_BN_CLICKED(CTextFontPage::kUnderlineCheck, OnStyleChange)
ON_CBN_SELCHANGE(CTextFontPage::kColorBox, OnColorChange)
ON_EN_CHANGE(CTextFontPage::kTextEdit, OnTextChange)
ON_WM_PAINT()
END_MESSAGE_MAP()

CTextFontPage::CTextFontPage() : CPropertyPage(kTemplateId) {}

CTextFontPage::CTextFontPage(CTextDlg* owner) : CPropertyPage(kTemplateId), m_pOwner(owner) {}

CTextFontPage::~CTextFontPage() = default;

// Only the check boxes and the text pass through here in both directions. Face, size and colour
// are not exchanged, so their change handlers must keep m_face, m_size and m_textColor current.
void CTextFontPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, kPreview, m_preview);
    DDX_Control(pDX, kStyleBox, m_styleBox);
    DDX_Control(pDX, kSizeBox, m_sizeBox);
    DDX_Control(pDX, kFaceBox, m_faceBox);
    DDX_Control(pDX, kColorBox, m_colorBox);
    DDX_Check(pDX, kStrikethroughCheck, m_bStrikethrough);
    DDX_Check(pDX, kUnderlineCheck, m_bUnderline);
    DDX_Text(pDX, kTextEdit, m_text);
}

BOOL CTextFontPage::OnInitDialog()
{
    // The controls, and the face box filled.
    CPropertyPage::OnInitDialog();
    // This needs m_faceBox attached, which the base call above does through DoDataExchange.
    FillFaceList();
    if (!m_pOwner)
        return TRUE;
    const TEXTINFO& record = m_pOwner->Record();
    // The text, and the face shown in the face box's field; the box selects the first entry
    // after the first one (wrapping) that begins with the face name.
    m_text = m_pOwner->OpeningText();
    m_face = record.FontName;
    // The field is written before the selection, so the record's name is set even when
    // SelectString finds no entry.
    m_faceBox.SetWindowText(m_face.GetString());
    m_faceBox.SelectString(0, m_face.GetString());
    // The size: a record size above 72 is in twentieths of a point.
    m_size = record.FontSize > 72 ? record.FontSize / 20 : record.FontSize;
    // A record size of 240 has become 12 by now, while 72 has stayed 72. Sixteen bytes hold any
    // 32-bit int with its sign and terminator.
    char size[16];
    std::snprintf(size, sizeof size, "%d", m_size);
    m_sizeBox.SetWindowText(size);
    m_sizeBox.SelectString(0, size);
    // The style entry.
    int style = kRegular;
    // The test for both comes first, since either single test would also accept a bold italic
    // record.
    if (record.bBold && record.bItalic)
        style = kBoldItalic;
    else if (record.bItalic)
        style = kItalic;
    else if (record.bBold)
        style = kBold;
    m_styleBox.SetCurSel(style);
    // The colour list: the palette, the entry that opens the colour dialog, the text colour.
    m_textColor = vistrel::ColorRefFromArgb(record.Color);
    vistrel::AddPalette(m_colorBox);
    vistrel::AddMoreColorsEntry(m_colorBox, vistrel::kMoreColorsMarker);
    vistrel::ShowCurrentColor(m_colorBox, m_textColor);
    // Strikethrough and underline.
    m_bStrikethrough = record.Strikeout == "1";
    // Any non-zero value becomes 1, because DDX_Check gives 2 the meaning of an indeterminate box.
    m_bUnderline = record.bUnderline != 0;
    // Shown, previewed, the whole text selected in view; nothing to apply yet.
    UpdateData(FALSE);
    DrawPreview();
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(kTextEdit))) {
        edit->SetSel(0, -1);
        edit->SendMessage(EM_SCROLLCARET);
    }
    // This stays after the filling: setting the edit's text can raise EN_CHANGE, and OnTextChange
    // would switch Apply on.
    m_pOwner->EnableApply(FALSE);
    return TRUE;
}

void CTextFontPage::AddFaceNames(CComboBox& box, const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        box.AddString(name.c_str());
    // The box is sorted: equal names stand together, and one of each stays.
    const int count = box.GetCount();
    // With fewer than two entries there is nothing to compare, and an empty box would make the
    // index below -1.
    if (count < 2)
        return;
    CString next;
    box.GetLBText(count - 1, next);
    // Going downwards, a deletion shifts only entries already visited. For A, B, B, C the walk
    // starts with next = C, keeps the second B, deletes the first and keeps A.
    for (int i = count - 2; i >= 0; --i) {
        CString text;
        box.GetLBText(i, text);
        // After a deletion next stays the same, so a run of three or more equal names also shrinks
        // to one.
        if (text == next)
            box.DeleteString(UINT(i));
        else
            next = text;
    }
}

void CTextFontPage::FillFaceList()
{
    // Emptied first, so that a refill does not keep families that are no longer installed.
    m_faceBox.ResetContent();
    Gdiplus::InstalledFontCollection installed;
    AddFaceNames(m_faceBox, installed.Names());
}

int CTextFontPage::SelectedStyleEntry() const
{
    // Before the box is attached this gives -1, the same value GetCurSel returns for no selection.
    return m_styleBox.m_hWnd ? m_styleBox.GetCurSel() : -1;
}

bool CTextFontPage::EntryStyle(int entry, BOOL* bold, BOOL* italic)
{
    // Bold and italic of the entries, in the box's order.
    static constexpr BOOL kStyles[][2] = {{FALSE, FALSE}, {FALSE, TRUE}, {TRUE, FALSE}, {TRUE, TRUE}};
    // The rows are indexed by StyleEntry, so 1 is italic alone and 2 is bold alone; a new entry
    // needs its row at the same index. The upper bound follows the table's size.
    if (entry < 0 || entry >= int(std::size(kStyles)))
        return false;
    *bold = kStyles[entry][0];
    *italic = kStyles[entry][1];
    return true;
}

int CTextFontPage::SelectedStyleBits() const
{
    // EntryStyle leaves these untouched when no entry is selected, so the FALSE values make that
    // case regular.
    BOOL bold = FALSE, italic = FALSE;
    EntryStyle(SelectedStyleEntry(), &bold, &italic);
    return (bold ? Gdiplus::FontStyleBold : 0) | (italic ? Gdiplus::FontStyleItalic : 0);
}

CString CTextFontPage::FallbackFace()
{
    return CString(Gdiplus::FontFamily::GenericSansSerif()->Name().c_str());
}

void CTextFontPage::OnFaceChange()
{
    // The name is read from the list by index, because a combo box sends this notification before
    // its field shows the new choice.
    const int sel = m_faceBox.GetCurSel();
    if (sel >= 0) {
        m_faceBox.GetLBText(sel, m_face);
        DrawPreview();
    }
    if (m_pOwner)
        m_pOwner->EnableApply(TRUE);
}

void CTextFontPage::OnSizeChange()
{
    const int sel = m_sizeBox.GetCurSel();
    if (sel >= 0) {
        CString text;
        m_sizeBox.GetLBText(sel, text);
        // List entries are plain points, so "18" gives 18; the twentieths rule applies only to the
        // record's size.
        m_size = int(std::strtol(text.GetString(), nullptr, 10));
        DrawPreview();
    }
    if (m_pOwner)
        m_pOwner->EnableApply(TRUE);
}

void CTextFontPage::OnStyleChange()
{
    // Serves the style box and both check boxes. The exchange brings in the check states; the
    // style entry needs no copy, as DrawPreview asks the box itself.
    UpdateData(TRUE);
    DrawPreview();
    if (m_pOwner)
        m_pOwner->EnableApply(TRUE);
}

void CTextFontPage::OnColorChange()
{
    if (const ColorComboItem* item = m_colorBox.SelectedItem()) {
        if (item->Colour == vistrel::kMoreColorsMarker) {
            // The colour dialog starts at white; its Cancel keeps the colour.
            COLORREF chosen = 0;
            if (vistrel::ChooseCustomColor(m_colorBox, RGB(255, 255, 255), chosen, this))
                m_textColor = chosen;
        } else {
            m_textColor = item->Colour;
        }
        DrawPreview();
    }
    if (m_pOwner)
        m_pOwner->EnableApply(TRUE);
}

// The preview shows a fixed word, so typing needs no redraw. m_text keeps its old value until the
// next UpdateData(TRUE).
void CTextFontPage::OnTextChange()
{
    if (m_pOwner)
        m_pOwner->EnableApply(TRUE);
}

void CTextFontPage::OnPaint()
{
    // Constructing the paint DC validates the update region even though nothing is drawn on it;
    // without it WM_PAINT would keep arriving.
    CPaintDC dc(this);
    DrawPreview();
}

void CTextFontPage::DrawPreview()
{
    if (!m_preview.m_hWnd)
        return;
    CRect rc;
    m_preview.GetClientRect(&rc);
    if (rc.IsRectEmpty())
        return;
    // The off-screen picture at the static's size, made again when the size changed.
    if (!m_previewPicture.m_hObject || m_previewPicture.GetBitmapDimension() != rc.Size()) {
        m_previewPicture.DeleteObject();
        if (!m_previewPicture.CreateFromPixels(vistrel::PixelBuffer(rc.Width(), rc.Height(), 0xFFFFFFFFu)))
            return;
    }
    Gdiplus::MemorySurface* surface = vistrel::BitmapSurface(m_previewPicture);
    if (!surface)
        return;
    {
        // The Graphics lives only in this block, so it is gone before the picture is handed to the
        // static.
        Gdiplus::Graphics g(surface);
        // The picture is reused between calls, so the previous sample has to be wiped.
        g.Clear(Gdiplus::Color(255, 255, 255, 255));
        g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
        int style = SelectedStyleBits();
        if (m_bUnderline)
            style |= Gdiplus::FontStyleUnderline;
        if (m_bStrikethrough)
            style |= Gdiplus::FontStyleStrikeout;
        // A face that cannot be made shows in the generic sans-serif family.
        const Gdiplus::FontFamily family(m_face.GetString());
        const Gdiplus::FontFamily* face = family.IsAvailable() ? &family : Gdiplus::FontFamily::GenericSansSerif();
        const Gdiplus::Font font(face, float(m_size), style, Gdiplus::UnitPoint);
        Gdiplus::StringFormat format;
        format.SetAlignment(Gdiplus::StringAlignmentCenter);
        format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
        // A COLORREF holds red in its lowest byte and GDI+ holds it above green and blue: pure red
        // is 0x000000FF in one and 0xFFFF0000 in the other.
        const Gdiplus::SolidBrush brush{Gdiplus::Color(vistrel::ArgbFromColorRef(m_textColor))};
        // When no font can be made, the preview stays plain white.
        if (font.IsAvailable())
            g.DrawString(kPreviewSample, -1, &font, Gdiplus::RectF(0.0f, 0.0f, float(rc.Width()), float(rc.Height())),
                         &format, &brush);
        g.Flush();
    }
    // Handed to the static again, which repaints with it.
    m_preview.SetBitmap(m_previewPicture);
}

// ---------------------------------------------------------------------------------------------
// Paragraph page

BEGIN_MESSAGE_MAP(CTextParaPage, CPropertyPage)
ON_NOTIFY(UDN_DELTAPOS, CTextParaPage::kBeforeSpin, OnIndentSpin)
ON_NOTIFY(UDN_DELTAPOS, CTextParaPage::kFirstLineSpin, OnIndentSpin)
ON_NOTIFY(UDN_DELTAPOS, CTextParaPage::kAfterSpin, OnIndentSpin)
END_MESSAGE_MAP()

CTextParaPage::CTextParaPage() : CPropertyPage(kTemplateId) {}

void CTextParaPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, kFirstLineSpin, m_firstLineSpin);
    DDX_Control(pDX, kBeforeSpin, m_beforeSpin);
    DDX_Control(pDX, kAfterSpin, m_afterSpin);
    DDX_Control(pDX, kAlignBox, m_alignBox);
    DDX_Text(pDX, kFirstLineEdit, m_firstLine);
    // Each range check directly follows the exchange of its own edit, because a failed check
    // returns the focus to the control exchanged last. When saving, 360 passes and 361 stops the
    // exchange.
    DDV_MinMaxInt(pDX, m_firstLine, -360, 360);
    DDX_Text(pDX, kBeforeEdit, m_before);
    DDV_MinMaxInt(pDX, m_before, -360, 360);
    DDX_Text(pDX, kAfterEdit, m_after);
    DDV_MinMaxInt(pDX, m_after, -360, 360);
}

BOOL CTextParaPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The alignment of the record when it is one of the three entries; the indents at 0.
    m_alignBox.SetCurSel(m_alignMode >= 0 && m_alignMode <= 2 ? m_alignMode : -1);
    for (CSpinButtonCtrl* spin : {&m_firstLineSpin, &m_beforeSpin, &m_afterSpin}) {
        // The same limits as the range checks in DoDataExchange, so the arrows cannot step to a
        // value that would be refused.
        spin->SetRange32(-360, 360);
        spin->SetPos(0);
    }
    // The indents are not offered: their edits, spins and labels stay hidden.
    for (int id : {kFirstLineEdit, kBeforeEdit, kAfterEdit}) {
        if (CWnd* edit = GetDlgItem(id)) {
            // The label is found by sibling order, so in the template it must come directly before
            // its edit; another control placed between them would be hidden instead.
            if (CWnd* label = edit->GetWindow(kPreviousSibling))
                label->ShowWindow(SW_HIDE);
            edit->ShowWindow(SW_HIDE);
        }
    }
    for (CSpinButtonCtrl* spin : {&m_firstLineSpin, &m_beforeSpin, &m_afterSpin})
        spin->ShowWindow(SW_HIDE);
    return TRUE;
}

// One handler serves all three spins and does not look at which one moved. The zero result lets
// the position change go ahead; a non-zero one would block it.
void CTextParaPage::OnIndentSpin(NMHDR*, LRESULT* pResult)
{
    if (m_pOwner)
        m_pOwner->EnableApply(TRUE);
    *pResult = 0;
}

// ---------------------------------------------------------------------------------------------
// Char page

IMPLEMENT_DYNCREATE(CTextCharPage, CPropertyPage)

CTextCharPage::CTextCharPage() : CPropertyPage(kTemplateId) {}
