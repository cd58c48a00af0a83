/*
 * Keeps a process-wide registry of dialog templates and turns a template into a window with child
 * controls, its dialog units scaled by the measured size of the template's font. DoModal builds
 * the window, sends WM_INITDIALOG, disables the owner and runs a nested loop until EndDialog
 * stores a result, then undoes those steps. Field values travel through UpdateData, which runs the
 * dialog's DoDataExchange with a CDataExchange that carries the direction and the last control
 * touched. The DDX functions move one value each and the DDV functions check one; a bad value
 * shows a message and throws, which UpdateData turns into FALSE. A validation call belongs right
 * after the exchange of the same field, because the focus goes to the control prepared last.
 */
#include "platform/win/dialog.h"

#include "platform/base/number_text.h"
#include "platform/gfx/font_measures.h"
#include "platform/win/dc.h"
#include "platform/win/list_box.h"
#include "platform/win/window_backend.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

// ---------------------------------------------------------------------------------------------
// Templates

namespace vistrel {

namespace {

// Base units as kept: two whole numbers from 1 to 10,000, one space between.
bool ParseBaseUnits(const std::string& text, CSize* units)
{
    // from_chars skips no white space, so "6 13" gives 6 by 13 while "6  13" and "6 13 " are
    // refused. On failure *units stays as it was.
    int cx = 0, cy = 0;
    const char* end = text.data() + text.size();
    auto [p, e] = std::from_chars(text.data(), end, cx);
    // The test for the end comes before *p is read, since a lone number such as "6" leaves p at
    // the end of the text.
    if (e != std::errc() || p == end || *p != ' ')
        return false;
    auto [q, f] = std::from_chars(p + 1, end, cy);
    if (f != std::errc() || q != end || cx < 1 || cy < 1 || cx > 10000 || cy > 10000)
        return false;
    *units = CSize(cx, cy);
    return true;
}

// Made at first use, so a static initialiser elsewhere can register a template whatever the order
// of initialisation. The map is never deleted, so it can still be used while static objects are
// destroyed at exit.
std::map<UINT, const DialogTemplate*>& Templates()
{
    static auto* t = new std::map<UINT, const DialogTemplate*>;
    return *t;
}

} // namespace

// Keeps the pointer, not a copy: the template must live until it is unregistered. A second
// template with the same id replaces the first, and null is ignored.
void RegisterDialogTemplate(const DialogTemplate* dialogTemplate)
{
    if (dialogTemplate)
        Templates()[dialogTemplate->id] = dialogTemplate;
}

// An id that was never registered is no error.
void UnregisterDialogTemplate(UINT id)
{
    Templates().erase(id);
}

const DialogTemplate* FindDialogTemplate(UINT id)
{
    auto it = Templates().find(id);
    return it == Templates().end() ? nullptr : it->second;
}

// The map is ordered by key, so the ids come out in ascending order.
std::vector<UINT> RegisteredDialogTemplates()
{
    std::vector<UINT> ids;
    for (const auto& [id, t] : Templates())
        ids.push_back(id);
    return ids;
}

// Looks in the in-process cache first, then in the measurements kept from earlier runs, and
// measures the font only when both fail. A size of zero or less counts as 8 points.
CSize DialogBaseUnits(const std::string& fontName, int pointSize)
{
    if (pointSize <= 0)
        pointSize = 8;
    // Measured once per font: the average width of the 52 letters, rounded, and the font's cell height,
    // on a screen information context.
    static auto* cache = new std::map<std::pair<std::string, int>, CSize>;
    // Built after the size is corrected, so sizes 0 and 8 of one face share an entry.
    auto key = std::make_pair(fontName, pointSize);
    if (auto it = cache->find(key); it != cache->end())
        return it->second;
    // Also supplies the vertical pixels per inch that form part of the kept key, so a measurement
    // made at another resolution is not taken for this one.
    CDC dc;
    // A measurement kept by an earlier run while the fonts are as they were: a frame's first
    // layout then needs no font loaded (loading fontconfig is most of a start's work).
    const std::string kept = "dialog base units " + fontName + " " + std::to_string(pointSize) + " " +
                             std::to_string(dc.GetDeviceCaps(LOGPIXELSY));
    std::string text;
    CSize units;
    // A kept text that does not parse is treated like a missing one: the font is measured again
    // and the entry written anew.
    if (!Gdiplus::UserFontMeasures().Find(kept, &text) || !ParseBaseUnits(text, &units)) {
        CFont font;
        // CreatePointFont counts in tenths of a point, so 8 points are passed as 80.
        font.CreatePointFont(pointSize * 10, fontName.c_str(), &dc);
        // The former font is selected back before the block ends, because the local font is
        // destroyed there and must not still be selected in the DC.
        CFont* old = dc.SelectObject(&font);
        static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        CSize extent = dc.GetTextExtent(kLetters, 52);
        TEXTMETRIC tm;
        dc.GetTextMetrics(&tm);
        dc.SelectObject(old);
        // Dividing by 26, adding 1 and halving rounds the average of 52 letters: an extent of 338
        // gives 13, then 14 / 2 = 7, for a true average of 6.5. The lower bound of 1 keeps the
        // result within what ParseBaseUnits accepts on the next run.
        units = CSize(std::max(1, int((extent.cx / 26 + 1) / 2)), std::max(1, int(tm.tmHeight)));
        Gdiplus::UserFontMeasures().Keep(kept, std::to_string(units.cx) + " " + std::to_string(units.cy));
    }
    (*cache)[key] = units;
    return units;
}

// The map owns the font; callers share the pointer and must not delete it.
CFont* DialogTemplateFont(const std::string& fontName, int pointSize)
{
    if (pointSize <= 0)
        pointSize = 8;
    // One font per face and size, made as the base units' font is, kept for the program's life.
    static auto* fonts = new std::map<std::pair<std::string, int>, std::unique_ptr<CFont>>;
    // operator[] adds an empty slot for a new key, and the reference lets the code below fill that
    // slot in place.
    auto& font = (*fonts)[std::make_pair(fontName, pointSize)];
    if (!font) {
        CDC dc;
        font = std::make_unique<CFont>();
        font->CreatePointFont(pointSize * 10, fontName.c_str(), &dc);
    }
    return font.get();
}

} // namespace vistrel

// ---------------------------------------------------------------------------------------------
// Message boxes

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT)
{
    // The help id is not used. Null text is shown as an empty message, and a mouse capture is
    // released first so that the box can receive the mouse.
    CWnd* owner = CWnd::GetSafeOwner();
    if (CWnd::GetCapture())
        ReleaseCapture();
    return vistrel::Backend().MessageBox(owner, lpszText ? lpszText : "", "", nType);
}

int AfxMessageBox(const CString& text, UINT nType, UINT nIDHelp)
{
    return AfxMessageBox(text.c_str(), nType, nIDHelp);
}

// ---------------------------------------------------------------------------------------------
// Data exchange

namespace {

// Thrown by CDataExchange::Fail and caught in UpdateData. It unwinds the whole DoDataExchange, so
// the fields after the bad one are not touched.
struct DataExchangeFailure {};

// Fills in the first %1 and then the first %2; a message without one of them is left as it is
// there. The second search starts at the front again, so text put in for %1 must not itself
// contain "%2"; the callers here pass formatted numbers.
std::string Replace12(std::string msg, const std::string& a, const std::string& b)
{
    auto at = msg.find("%1");
    if (at != std::string::npos)
        msg.replace(at, 2, a);
    at = msg.find("%2");
    if (at != std::string::npos)
        msg.replace(at, 2, b);
    return msg;
}

// Strips blanks and tabs only, no line breaks. A text of nothing else becomes empty, which both
// parsers refuse.
std::string Trimmed(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return "";
    size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// Whole-text integer parse: optional sign, digits, nothing else but surrounding white space.
bool ParseInteger(const std::string& text, long long& out, bool allowSign)
{
    std::string t = Trimmed(text);
    const char* p = t.c_str();
    if (*p == 0)
        return false;
    // Refuses the sign itself, so "-0" fails for an unsigned field although its value would fit.
    if (!allowSign && *p == '-')
        return false;
    // from_chars takes a minus sign but no plus sign, so the plus is stepped over here.
    if (*p == '+')
        ++p;
    auto [end, ec] = std::from_chars(p, t.c_str() + t.size(), out);
    // Both tests are needed: "12a" converts to 12 without an error but stops at the "a", while a
    // number too large for long long sets ec.
    return ec == std::errc() && end == t.c_str() + t.size();
}

// The decimal sign is a point whatever the locale, as from_chars defines it. It also reads "inf"
// and "nan", which the isfinite test turns away.
bool ParseReal(const std::string& text, double& out)
{
    std::string t = Trimmed(text);
    const char* p = t.c_str();
    if (*p == '+')
        ++p;
    if (*p == 0)
        return false;
    auto [end, ec] = std::from_chars(p, t.c_str() + t.size(), out, std::chars_format::general);
    return ec == std::errc() && end == t.c_str() + t.size() && std::isfinite(out);
}

// The digits are significant digits, not decimals: the float 0.1 widened to double is
// 0.10000000149..., and 6 digits show it as "0.1". to_chars writes no terminating zero, so the
// string is built from the end pointer.
std::string RealText(double v, int digits)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
    return std::string(buf, r.ptr);
}

// Works in long long for each integer type and narrows only after the range test. The member is
// assigned only when the text is good; a missing control leaves it alone.
template <typename T> void ExchangeInteger(CDataExchange* pDX, int nIDC, T& value, bool isSigned)
{
    CWnd* ctl = pDX->PrepareEditCtrl(nIDC);
    if (!ctl)
        return;
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        bool ok = ParseInteger(ctl->GetWindowText(), v, isSigned);
        // Tests against the limits of the member's own type: "300" parses well but fails for a
        // BYTE, whose largest value is 255.
        ok = ok && v >= (long long)std::numeric_limits<T>::min() && v <= (long long)std::numeric_limits<T>::max();
        if (!ok) {
            // The message comes before Fail, so that the focus is set after the box has closed.
            // Fail never returns, so the assignment below runs only for a good value.
            AfxMessageBox(isSigned ? "Please enter an integer." : "Please enter a positive integer.",
                          MB_OK | MB_ICONEXCLAMATION);
            pDX->Fail();
        }
        value = T(v);
    } else {
        ctl->SetWindowText(vistrel::FormatInt((long long)value));
    }
}

template <typename T> void ExchangeReal(CDataExchange* pDX, int nIDC, T& value, int digits)
{
    CWnd* ctl = pDX->PrepareEditCtrl(nIDC);
    if (!ctl)
        return;
    if (pDX->m_bSaveAndValidate) {
        double v = 0;
        bool ok = ParseReal(ctl->GetWindowText(), v);
        // A float member cannot hold every finite double. "1e39" parses but exceeds FLT_MAX, and
        // is refused before the conversion to T.
        if (ok && sizeof(T) == sizeof(float) && std::fabs(v) > FLT_MAX)
            ok = false;
        if (!ok) {
            AfxMessageBox("Please enter a number.", MB_OK | MB_ICONEXCLAMATION);
            pDX->Fail();
        }
        value = T(v);
    } else {
        ctl->SetWindowText(RealText(double(value), digits));
    }
}

// Both limits are allowed values. With limits 1 and 10 a value of 12 shows "... between 1 and
// 10."; by then the DDX call has already stored 12 in the member.
template <typename T>
void ValidateRange(CDataExchange* pDX, T value, T minVal, T maxVal, const char* message, std::string lo, std::string hi)
{
    if (!pDX->m_bSaveAndValidate)
        return;
    if (value < minVal || value > maxVal) {
        AfxMessageBox(Replace12(message, lo, hi).c_str(), MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}

} // namespace

// Forgets the previous control even when nIDC is not found, so that a later Fail does not focus an
// unrelated field.
CWnd* CDataExchange::PrepareCtrl(int nIDC)
{
    m_pLastCtrl = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(nIDC) : nullptr;
    m_bEditLastControl = FALSE;
    return m_pLastCtrl;
}

// The flag is set after PrepareCtrl because that call clears it.
CWnd* CDataExchange::PrepareEditCtrl(int nIDC)
{
    CWnd* c = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return c;
}

void CDataExchange::Fail()
{
    // Loading can fail too, through DDX_Control; then no focus is moved, but the exchange is still
    // abandoned.
    if (m_bSaveAndValidate && m_pLastCtrl && CWnd::FromHandle(m_pLastCtrl->m_hWnd)) {
        m_pLastCtrl->SetFocus();
        // The range 0 to -1 selects the whole text, so that typing replaces the bad entry.
        if (m_bEditLastControl)
            m_pLastCtrl->SendMessage(EM_SETSEL, 0, -1);
    }
    throw DataExchangeFailure{};
}

// Text needs no parsing and cannot fail here; a limit on its length is checked by DDV_MaxChars.
// Without the control the member stays unchanged.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    CWnd* ctl = pDX->PrepareEditCtrl(nIDC);
    if (!ctl)
        return;
    if (pDX->m_bSaveAndValidate)
        ctl->GetWindowText(value);
    else
        ctl->SetWindowText(value.c_str());
}

void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value)
{
    CWnd* ctl = pDX->PrepareEditCtrl(nIDC);
    if (!ctl)
        return;
    if (pDX->m_bSaveAndValidate)
        value = ctl->GetWindowText();
    else
        ctl->SetWindowText(value.c_str());
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    ExchangeInteger(pDX, nIDC, value, true);
}
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    ExchangeInteger(pDX, nIDC, value, false);
}
void DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    ExchangeInteger(pDX, nIDC, value, true);
}
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value)
{
    ExchangeInteger(pDX, nIDC, value, false);
}
void DDX_Text(CDataExchange* pDX, int nIDC, short& value)
{
    ExchangeInteger(pDX, nIDC, value, true);
}
void DDX_Text(CDataExchange* pDX, int nIDC, float& value)
{
    // Shown with 6 significant digits, and with 15 for a double. Saving reads the shown text back,
    // so a member with more digits is rounded even if the user typed nothing: 1.0 / 3 as a double
    // returns as 0.333333333333333.
    ExchangeReal(pDX, nIDC, value, FLT_DIG);
}
void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    ExchangeReal(pDX, nIDC, value, DBL_DIG);
}

// The value is the button's check state as a number: 0 clear, 1 checked, 2 indeterminate for a
// three-state box.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    CWnd* ctl = pDX->PrepareCtrl(nIDC);
    if (!ctl)
        return;
    if (pDX->m_bSaveAndValidate)
        value = int(ctl->SendMessage(BM_GETCHECK));
    else
        ctl->SendMessage(BM_SETCHECK, WPARAM(value));
}

// Walks the parent's children in order from the first button up to the next one with WS_GROUP. The
// index counts radio buttons only: in a row of radio, label, radio the second button has index 1.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    CWnd* first = pDX->PrepareCtrl(nIDC);
    if (!first || !first->GetParent())
        return;
    const auto& sib = first->GetParent()->Children();
    auto it = std::find(sib.begin(), sib.end(), first);
    if (pDX->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    for (; it != sib.end(); ++it) {
        // The first button is exempt because it usually carries WS_GROUP itself, which would end
        // the walk at once.
        if (it != std::find(sib.begin(), sib.end(), first) && ((*it)->GetStyle() & WS_GROUP))
            break;
        auto* b = dynamic_cast<CButton*>(*it);
        if (!b || (b->ButtonType() != BS_AUTORADIOBUTTON && b->ButtonType() != BS_RADIOBUTTON))
            continue;
        if (pDX->m_bSaveAndValidate) {
            if (b->GetCheck() == BST_CHECKED)
                value = index;
        } else {
            // Sets each button of the group, not just the chosen one, so the old choice is
            // cleared. A value of -1 matches no index and leaves the group without a choice.
            b->SetCheck(index == value ? BST_CHECKED : BST_UNCHECKED);
        }
        ++index;
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    CWnd* ctl = pDX->PrepareCtrl(nIDC);
    if (!ctl)
        return;
    if (pDX->m_bSaveAndValidate)
        index = int(ctl->SendMessage(CB_GETCURSEL));
    else
        ctl->SendMessage(CB_SETCURSEL, WPARAM(index));
}

// When loading, the list is tried first, and text that no entry matches is put in as window text.
// A control that is not a combo box is passed over.
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    CWnd* ctl = pDX->PrepareCtrl(nIDC);
    auto* cb = dynamic_cast<CComboBox*>(ctl);
    if (!cb)
        return;
    if (pDX->m_bSaveAndValidate) {
        cb->GetWindowText(value);
    } else if (cb->SelectString(-1, value.c_str()) == int(CB_ERR)) {
        cb->SetWindowText(value.c_str());
    }
}

namespace {

// The member object takes the place of the parent's control nIDC: the control is made again in the
// member with the same class, text, style, rectangle, id and z-order, and the member keeps its state.
bool TakeOverControl(CWnd* parentWnd, int nIDC, CWnd& rControl)
{
    // Returns false with the old control still in place when there is nothing to replace or the
    // new window cannot be made. On success the old window is destroyed, and its object too if the
    // dialog owned it, so pointers to it obtained earlier must not be used.
    CWnd* existing = parentWnd ? parentWnd->GetDlgItem(nIDC) : nullptr;
    if (!existing || existing == &rControl)
        return false;
    // GetWindowRect gives screen coordinates, while a child window is created in its parent's
    // client coordinates.
    CRect r;
    existing->GetWindowRect(&r);
    CWnd* parent = existing->GetParent();
    parent->ScreenToClient(&r);
    const std::string text = existing->GetWindowText();
    const std::string cls = existing->ClassName();
    // The next sibling is remembered by handle and looked up again after the creation. If there is
    // none, or it has gone, the new control is placed before the old one, which then disappears.
    CWnd* after = existing->GetWindow(2 /* GW_HWNDNEXT */);
    const HWND afterH = after ? after->m_hWnd : nullptr;
    // The old control gives up its id first, so that what the new one asks of the parent while it is
    // made (an owner-drawn box's measure requests) comes back to the new one.
    existing->SetDlgCtrlID(0);
    if (!rControl.CreateEx(existing->GetExStyle(), cls.c_str(), text.c_str(), existing->GetStyle(), r, parent,
                           UINT(nIDC))) {
        // The old control stays in use, so it must answer to its id again.
        existing->SetDlgCtrlID(nIDC);
        return false;
    }
    // Has to run while the old control still exists, since its state is read from there.
    rControl.CopyControlState(*existing);
    if (CWnd* a = CWnd::FromHandle(afterH))
        vistrel::MoveBefore(&rControl, a);
    else
        vistrel::MoveBefore(&rControl, existing);
    // The focus moves over before the old window is destroyed, so the keyboard is not left without
    // its control.
    if (CWnd::GetFocus() == existing)
        rControl.SetFocus();
    existing->DestroyWindow();
    // Only after its window is gone is the object deleted; from here on "existing" may dangle.
    if (auto* dlg = dynamic_cast<CDialog*>(parent))
        dlg->ReleaseOwnedControl(existing);
    // Called last, when the control already has its id, state and place among its siblings, so an
    // override finds it complete.
    rControl.PreSubclassWindow();
    return true;
}

} // namespace

// Acts in either direction, but only while rControl has no window, so the exchanges after the
// first pass it by. A missing control makes UpdateData return FALSE.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd)
        return;
    if (!pDX->PrepareCtrl(nIDC) || !TakeOverControl(pDX->m_pDlgWnd, nIDC, rControl))
        pDX->Fail();
}

// Does the same as DDX_Control for a single call, but reports failure by its result instead of
// throwing. An object that already has a window is refused.
BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    return !m_hWnd && TakeOverControl(pParent, int(nID), *this);
}

// A control that is not in the list, such as a member of the dialog class, is left alone.
void CDialog::ReleaseOwnedControl(CWnd* control)
{
    std::erase_if(m_ownedControls, [control](const std::unique_ptr<CWnd>& p) { return p.get() == control; });
}

// These wrappers differ in type and wording only; ValidateRange does the test and ignores the call
// while loading.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    ValidateRange(pDX, value, minVal, maxVal, "Please enter an integer between %1 and %2.", vistrel::FormatInt(minVal),
                  vistrel::FormatInt(maxVal));
}
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    ValidateRange(pDX, value, minVal, maxVal, "Please enter a positive integer between %1 and %2.",
                  vistrel::FormatInt(minVal), vistrel::FormatInt(maxVal));
}
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
    ValidateRange(pDX, value, minVal, maxVal, "Please enter an integer between %1 and %2.", vistrel::FormatInt(minVal),
                  vistrel::FormatInt(maxVal));
}
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal)
{
    ValidateRange(pDX, value, minVal, maxVal, "Please enter a positive integer between %1 and %2.",
                  vistrel::FormatInt(minVal), vistrel::FormatInt(maxVal));
}
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal)
{
    ValidateRange(pDX, value, minVal, maxVal, "Please enter a positive integer between %1 and %2.",
                  vistrel::FormatInt(minVal), vistrel::FormatInt(maxVal));
}
void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal)
{
    ValidateRange(pDX, value, minVal, maxVal, "Please enter an integer between %1 and %2.", vistrel::FormatInt(minVal),
                  vistrel::FormatInt(maxVal));
}
// The limits are written with as many digits as DDX_Text uses for the field, so message and field
// look alike.
void DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal)
{
    ValidateRange(pDX, value, minVal, maxVal, "Please enter a number between %1 and %2.", RealText(minVal, FLT_DIG),
                  RealText(maxVal, FLT_DIG));
}
void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal)
{
    ValidateRange(pDX, value, minVal, maxVal, "Please enter a number between %1 and %2.", RealText(minVal, DBL_DIG),
                  RealText(maxVal, DBL_DIG));
}
// A text of exactly nChars passes.
void DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars)
{
    if (pDX->m_bSaveAndValidate && value.GetLength() > nChars) {
        AfxMessageBox(Replace12("Please enter no more than %1 characters.", vistrel::FormatInt(nChars), "").c_str(),
                      MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}

// ---------------------------------------------------------------------------------------------
// CDialog

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
ON_MESSAGE(WM_CLOSE, HandleClose)
END_MESSAGE_MAP()

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        // The paint that nobody else does erases the background.
        CPaintDC dc(this);
        return 0;
    }
    if (message != WM_ERASEBKGND)
        return CWnd::DefWindowProc(message, wParam, lParam);
    CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
    if (!dc)
        return 0;
    // The dialog asks itself for the brush by message, so a handler in a derived class can choose
    // the background.
    CBrush* brush = CBrush::FromHandle(reinterpret_cast<HBRUSH>(
        SendMessage(WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc->GetSafeHdc()), reinterpret_cast<LPARAM>(m_hWnd))));
    // Zero tells the sender that the background was not erased.
    if (!brush || brush->m_bNull)
        return 0;
    CRect rc;
    GetClientRect(&rc);
    dc->FillSolidRect(&rc, brush->m_color);
    return TRUE;
}

// The answer travels back through SendMessage to DoModal, which uses it to decide about the first
// focus.
LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    return OnInitDialog();
}

// Goes through WM_COMMAND, so a derived handler for IDCANCEL or an overridden OnCancel decides
// whether the dialog closes. The window is not destroyed here.
LRESULT CDialog::HandleClose(WPARAM, LPARAM)
{
    SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return 0;
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

// The window goes first, while the objects of its controls still exist.
CDialog::~CDialog()
{
    if (m_hWnd)
        CWnd::DestroyWindow();
    m_ownedControls.clear();
}

// A horizontal unit is a quarter of the base width, a vertical one an eighth of the base height.
// With base units 6 by 13, a size of 50 by 14 becomes 75 by 22 pixels (182 / 8, cut off).
// Multiplying before dividing keeps the fraction until the end.
void CDialog::MapDialogRect(LPRECT r) const
{
    r->left = r->left * m_baseUnits.cx / 4;
    r->right = r->right * m_baseUnits.cx / 4;
    r->top = r->top * m_baseUnits.cy / 8;
    r->bottom = r->bottom * m_baseUnits.cy / 8;
}

// Returns FALSE for an unregistered id or a window that cannot be made. Single controls that fail
// do not make it fail.
BOOL CDialog::CreateFromTemplate(CWnd* pParent)
{
    const DialogTemplate* t = vistrel::FindDialogTemplate(m_nIDTemplate);
    if (!t)
        return FALSE;
    m_baseUnits = vistrel::DialogBaseUnits(t->fontName, t->pointSize);
    CRect r(t->x, t->y, t->x + t->cx, t->y + t->cy);
    MapDialogRect(&r);
    if (pParent) {
        // Centred over the owner, as a dialog without DS_ABSALIGN appears.
        CRect o;
        pParent->GetTopLevelParent()->GetWindowRect(&o);
        // Subtracting r.left and r.top cancels the template's own position. For an owner from 100
        // to 900 and a dialog 300 wide, the left edge becomes 100 + (800 - 300) / 2 = 350.
        r.OffsetRect(o.left + (o.Width() - r.Width()) / 2 - r.left, o.top + (o.Height() - r.Height()) / 2 - r.top);
    }
    // The dialog is always a popup, even if its template says child, and starts hidden: DoModal
    // shows it once WM_INITDIALOG has been handled.
    DWORD style = (t->style & ~WS_CHILD) | WS_POPUP;
    if (!CreateEx(0, "#32770", t->caption.c_str(), style & ~WS_VISIBLE, r, pParent, 0))
        return FALSE;
    vistrel::CreateTemplateControls(this, *t, m_baseUnits, m_ownedControls);
    return TRUE;
}

namespace {

// Null until a maker is set. Being local to the function, it can be set during static
// initialisation as well.
vistrel::ClassIdControlMaker& ClassIdMaker()
{
    static vistrel::ClassIdControlMaker maker = nullptr;
    return maker;
}

} // namespace

// Tests the shape only: 36 characters of an identifier plus two braces make 38. The characters
// between are not examined.
bool vistrel::IsClassIdItem(const DialogItemTemplate& item)
{
    const std::string& c = item.className;
    return c.size() == 38 && c.front() == '{' && c.back() == '}';
}

// There is one maker at a time; a new one replaces it and null removes it.
void vistrel::SetClassIdControlMaker(ClassIdControlMaker maker)
{
    ClassIdMaker() = maker;
}

void vistrel::CreateTemplateControls(CWnd* parent, const DialogTemplate& t, CSize baseUnits,
                                     std::vector<std::unique_ptr<CWnd>>& owned)
{
    // Set before the loop, so the font is already on the parent while the controls are created.
    parent->m_pTemplateFont = DialogTemplateFont(t.fontName, t.pointSize);
    for (const DialogItemTemplate& item : t.items) {
        // Scales both edges instead of position and size, so that touching items still touch after
        // rounding. With a base width of 7, an item at 5 that is 5 wide runs from 8 to 17, and a
        // neighbour at 10 starts at 17; a scaled width would end it at 16.
        CRect ir(item.x * baseUnits.cx / 4, item.y * baseUnits.cy / 8, (item.x + item.cx) * baseUnits.cx / 4,
                 (item.y + item.cy) * baseUnits.cy / 8);
        if (IsClassIdItem(item)) {
            std::unique_ptr<CWnd> made;
            if (ClassIdMaker())
                made = ClassIdMaker()(parent, item, ir);
            else
                std::fprintf(stderr, "dialog item %d: no control container for %s\n", item.id, item.className.c_str());
            // An object without a window is dropped here, and the dialog goes on without that
            // control.
            if (made && made->m_hWnd)
                owned.push_back(std::move(made));
            continue;
        }
        std::unique_ptr<CWnd> ctl(AfxCreateControlObject(item.className));
        DWORD cs = item.style | WS_CHILD | WS_VISIBLE;
        // A control that cannot be created is skipped and its object deleted; the others are still
        // made.
        if (!ctl->CreateEx(item.exStyle, item.className.c_str(), item.text.c_str(), cs, ir, parent, UINT(item.id)))
            continue;
        // The template's initial entries apply to combo boxes and list boxes only.
        if (auto* combo = dynamic_cast<CComboBox*>(ctl.get()))
            for (const std::string& entry : item.initData)
                combo->AddString(entry.c_str());
        else if (auto* list = dynamic_cast<CListBox*>(ctl.get()))
            for (const std::string& entry : item.initData)
                list->AddString(entry.c_str());
        owned.push_back(std::move(ctl));
    }
}

INT_PTR CDialog::DoModal()
{
    // Without a parent the dialog is owned by the window the user works in (a control's dialog by
    // the window of the program it sits in).
    CWnd* parent = m_pParentWnd ? m_pParentWnd : CWnd::GetSafeOwner();
    // A capture left over from the click that opened the dialog would keep the mouse from it.
    if (CWnd::GetCapture())
        ReleaseCapture();
    // -1 means "not ended yet" to the loop and to IsModalLoopRunning, so it is of no use as a
    // result for EndDialog.
    m_nModalResult = -1;
    if (!CreateFromTemplate(parent))
        return -1;
    // Handlers run below may destroy the dialog, the owner or the focused window. Each is
    // therefore remembered by handle and looked up again before use.
    HWND self = m_hWnd;
    CWnd* top = parent ? parent->GetTopLevelParent() : nullptr;
    HWND topH = top ? top->m_hWnd : nullptr;
    // An owner that was already disabled, for instance by an outer modal dialog, must not be
    // enabled at the end.
    BOOL topWasEnabled = top && top->IsWindowEnabled();
    CWnd* oldFocus = CWnd::GetFocus();
    HWND oldFocusH = oldFocus ? oldFocus->m_hWnd : nullptr;

    // Set before WM_INITDIALOG, so that IsModalLoopRunning already answers TRUE inside
    // OnInitDialog.
    m_bInModalLoop = TRUE;
    CRect created;
    GetWindowRect(&created);
    // OnInitDialog may call EndDialog. The dialog is then never shown and the loop is skipped, but
    // the cleanup below still runs.
    BOOL focusDefault = BOOL(SendMessage(WM_INITDIALOG, 0, 0));
    if (CWnd::FromHandle(self) == this && m_nModalResult == -1) {
        // A dialog that gave itself another size as it started, and no place of its own, stays
        // centred on its owner.
        CRect now;
        GetWindowRect(&now);
        if (top && now.TopLeft() == created.TopLeft() && now.Size() != created.Size()) {
            CRect o;
            top->GetWindowRect(&o);
            SetWindowPos(nullptr, o.left + (o.Width() - now.Width()) / 2, o.top + (o.Height() - now.Height()) / 2, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        // Done only after initialisation, right before the dialog appears.
        if (top && topWasEnabled)
            top->EnableWindow(FALSE);
        ShowWindow(SW_SHOW);
        // A FALSE from OnInitDialog means that it took care of the focus. Otherwise the first
        // visible, enabled tab stop gets it, unless some control has it already.
        if (focusDefault && !CWnd::GetFocus()) {
            for (CWnd* c : Children())
                if ((c->GetStyle() & WS_TABSTOP) && c->IsWindowEnabled() && c->IsWindowVisible()) {
                    c->SetFocus();
                    break;
                }
            // Without a control to take it the dialog keeps the keyboard itself (Escape, Return).
            if (!CWnd::GetFocus())
                SetFocus();
        }
        vistrel::Backend().DialogReady(this);
        // Runs for as long as no result has been stored; EndDialog ends it by storing one.
        vistrel::RunModalLoop([](void* d) { return static_cast<CDialog*>(d)->m_nModalResult == -1; }, this);
    }
    m_bInModalLoop = FALSE;
    // The owner is enabled before the dialog's window goes, because Windows cannot activate a
    // disabled window and would turn to another one.
    if (CWnd* t = CWnd::FromHandle(topH); t && topWasEnabled)
        t->EnableWindow(TRUE);
    if (CWnd::FromHandle(self) == this)
        CWnd::DestroyWindow();
    m_ownedControls.clear();
    if (CWnd* f = CWnd::FromHandle(oldFocusH))
        f->SetFocus();
    // A loop that stopped without a result counts as Cancel, so -1 reaches the caller only when
    // the dialog could not be created.
    return m_nModalResult == -1 ? IDCANCEL : m_nModalResult;
}

// Only stores the result and hides the window. DoModal destroys it after its loop has stopped, so
// a handler can go on using the dialog and its controls after this call.
void CDialog::EndDialog(int nResult)
{
    m_nModalResult = nResult;
    if (m_hWnd)
        ShowWindow(SW_HIDE);
}

// Loads the members into the controls, which is also when DDX_Control first attaches its members.
// An override that skips this must call UpdateData(FALSE) itself.
BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

// A failed validation leaves the dialog open, with the focus on the bad field.
void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

// Nothing is rolled back: members saved before the bad field keep their new values. Other
// exceptions pass through.
BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const DataExchangeFailure&) {
        return FALSE;
    }
    return TRUE;
}

// OK and Cancel work even when the template has no such button; any other id without a button does
// nothing.
void CDialog::ClickButton(int nID)
{
    CWnd* c = GetDlgItem(nID);
    if (auto* b = dynamic_cast<CButton*>(c))
        b->Click();
    else if (nID == IDOK || nID == IDCANCEL)
        SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0);
}

// Starts behind the focused child and wraps round: with four children and the focus on index 2 it
// tries 3, 0, 1, 2. If no direct child has the focus, it starts at the first one.
void CDialog::NextDlgCtrl()
{
    const auto& kids = Children();
    CWnd* f = CWnd::GetFocus();
    auto it = std::find(kids.begin(), kids.end(), f);
    size_t start = it == kids.end() ? 0 : size_t(it - kids.begin()) + 1;
    for (size_t k = 0; k < kids.size(); ++k) {
        CWnd* c = kids[(start + k) % kids.size()];
        if ((c->GetStyle() & WS_TABSTOP) && c->IsWindowEnabled() && c->IsWindowVisible()) {
            c->SetFocus();
            return;
        }
    }
}

// The message maps are asked first, so a derived ON_COMMAND for IDOK replaces the call of OnOK.
// With pHandlerInfo set the caller only asks for a handler, so nothing may run.
BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // OK and Cancel reach the virtual handlers when the derived map does not take them.
    if (nCode == CN_COMMAND && !pHandlerInfo && (nID == IDOK || nID == IDCANCEL)) {
        if (nID == IDOK)
            OnOK();
        else
            OnCancel();
        return TRUE;
    }
    return FALSE;
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    // The dialog manager's keys: Enter presses the default button, Escape cancels, Tab moves the focus.
    if (pMsg->message != WM_KEYDOWN || !m_hWnd)
        return FALSE;
    // Keys for a window outside this dialog are left alone.
    CWnd* target = CWnd::FromHandle(pMsg->hwnd);
    if (target && target != this && !IsChild(target))
        return FALSE;
    // A window from the focus up to the dialog that asks for every key gets them: a control sited in
    // the dialog keeps Enter and Escape for its own windows (its view, its in-place editor), and
    // the dialog's OK and Cancel answer them only while one of the dialog's own controls has the focus.
    for (CWnd* w = target; w && w != this; w = (w->GetStyle() & WS_CHILD) ? w->GetParent() : nullptr)
        if (UINT(w->SendMessage(WM_GETDLGCODE, pMsg->wParam, 0)) & DLGC_WANTALLKEYS)
            return FALSE;
    switch (pMsg->wParam) {
    case VK_RETURN: {
        // With several default buttons the last in child order wins; with none, Return means OK.
        int def = IDOK;
        for (CWnd* c : Children())
            if (auto* b = dynamic_cast<CButton*>(c); b && b->ButtonType() == BS_DEFPUSHBUTTON)
                def = b->GetDlgCtrlID();
        SendMessage(WM_COMMAND, MAKEWPARAM(def, BN_CLICKED), 0);
        return TRUE;
    }
    case VK_ESCAPE:
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return TRUE;
    case VK_TAB:
        NextDlgCtrl();
        return TRUE;
    // All other keys go on to the focused window as usual.
    default:
        return FALSE;
    }
}
