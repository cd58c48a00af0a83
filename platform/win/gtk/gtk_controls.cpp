// Standard controls shown as native GTK widgets. The control object keeps its state: a change the user
// makes in the widget goes into the object, which sends its notification; a change the program makes
// comes back here through WindowChanged and updates the widget while its signals are ignored.

#include "platform/base/text_encoding.h"
#include "platform/win/gdi_objects.h"
#include "platform/win/gtk/gtk_internal.h"
#include "platform/win/icons.h"
#include "platform/win/list_box.h"
#include "platform/win/rich_edit.h"
#include "platform/win/toolbar.h"
#include "platform/win/window_colors.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vistrel {

namespace {

enum class Kind {
    None,
    Push,
    Check,
    Radio,
    Group,
    Entry,
    MultiEdit,
    Combo,
    Label,
    Rich,
    List,
    OwnerCombo,
    SimpleCombo
};

// Gives a widget a style sheet of its own, replacing the one given before; nothing when unchanged.
void ApplyStyleSheet(GtkWidget* c, const std::string& css)
{
    auto* shown = static_cast<std::string*>(g_object_get_data(G_OBJECT(c), "vistrel-css"));
    if (shown && *shown == css)
        return;
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    GtkStyleContext* context = gtk_widget_get_style_context(c);
    if (auto* old = static_cast<GtkCssProvider*>(g_object_get_data(G_OBJECT(c), "vistrel-css-provider")))
        gtk_style_context_remove_provider(context, GTK_STYLE_PROVIDER(old));
    gtk_style_context_add_provider(context, GTK_STYLE_PROVIDER(provider), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_set_data_full(G_OBJECT(c), "vistrel-css-provider", provider, g_object_unref);
    g_object_set_data_full(G_OBJECT(c), "vistrel-css", new std::string(css),
                           [](gpointer p) { delete static_cast<std::string*>(p); });
}

// The font a control's text shows in: its own (WM_SETFONT), else the font of the dialog template it
// was laid out by, whose base units its box was measured in; null for neither.
CFont* ShownFont(CWnd* w)
{
    if (CFont* own = w->GetFont())
        return own;
    CWnd* parent = w->GetParent();
    return parent ? parent->m_pTemplateFont : nullptr;
}

// The style sheet's declarations for the window's font; none without one.
std::string FontCss(CWnd* w)
{
    CFont* font = ShownFont(w);
    if (!font)
        return "";
    const LOGFONT& lf = font->LogFont();
    std::string face(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    for (char& ch : face)
        if (ch == '"' || ch == '\\' || ch == ';' || ch == '}')
            ch = ' ';
    std::string css = " font-family: \"" + (face.empty() ? std::string("Sans") : face) + "\";";
    css += " font-size: " + std::to_string(std::max(1, std::abs(int(lf.lfHeight)))) + "px;";
    if (lf.lfWeight >= 600)
        css += " font-weight: bold;";
    if (lf.lfUnderline)
        css += " text-decoration-line: underline;";
    return css;
}

// An edit's font and, for a multi-line edit with WS_BORDER or WS_EX_CLIENTEDGE, a frame, given to its
// widget as a style sheet of its own.
void StyleEdit(GtkWidget* c, CWnd* w)
{
    std::string css = "* {" + FontCss(w);
    if (GTK_IS_TEXT_VIEW(c) && ((w->GetStyle() & WS_BORDER) || (w->GetExStyle() & WS_EX_CLIENTEDGE)))
        css += (w->GetExStyle() & WS_EX_CLIENTEDGE) ? " border: 2px inset #a0a0a0;" : " border: 1px solid #000000;";
    css += " }";
    ApplyStyleSheet(c, css);
}

// A label's colours as its parent's WM_CTLCOLORSTATIC answer gives them, and its font.
void StyleLabel(GtkWidget* c, CWnd* w)
{
    const ControlColors colors = QueryControlColors(w, WM_CTLCOLORSTATIC);
    auto hex = [](COLORREF v, char* out) {
        snprintf(out, 8, "#%02x%02x%02x", GetRValue(v), GetGValue(v), GetBValue(v));
    };
    char fg[8], bg[8];
    hex(w->IsWindowEnabled() ? colors.text : GetSysColor(COLOR_GRAYTEXT), fg);
    std::string css = std::string("* { color: ") + fg + ";";
    if (colors.hasBrush) {
        hex(colors.brush, bg);
        css += std::string(" background-color: ") + bg + ";";
    }
    css += FontCss(w) + " }";
    ApplyStyleSheet(c, css);
}

Kind KindOf(CWnd* w)
{
    if (auto* b = dynamic_cast<CButton*>(w)) {
        switch (b->ButtonType()) {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON:
            return Kind::Push;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
            return Kind::Check;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return Kind::Radio;
        case BS_GROUPBOX:
            return Kind::Group;
        default:
            return Kind::None; // owner-drawn buttons paint themselves
        }
    }
    if (dynamic_cast<CRichEditCtrl*>(w))
        return Kind::Rich;
    if (dynamic_cast<CEdit*>(w))
        return (w->GetStyle() & ES_MULTILINE) ? Kind::MultiEdit : Kind::Entry;
    if (auto* combo = dynamic_cast<CComboBox*>(w))
        return combo->IsOwnerDrawn()                     ? Kind::OwnerCombo
               : (combo->GetStyle() & 0x3) == CBS_SIMPLE ? Kind::SimpleCombo
                                                         : Kind::Combo;
    if (dynamic_cast<CListBox*>(w))
        return Kind::List;
    if (auto* s = dynamic_cast<CStatic*>(w))
        // Icons, pictures, frames, lines and owner-drawn faces are painted by the static itself.
        return s->IsTextStatic() ? Kind::Label : Kind::None;
    return Kind::None;
}

Kind KindOf(const GtkNode& n)
{
    return static_cast<Kind>(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(n.control), "vistrel-kind")));
}

// "&Save" to GTK's "_Save"; "&&" is a plain '&' and a plain '_' is doubled.
std::string Mnemonic(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += '&';
                ++i;
            } else {
                out += '_';
            }
        } else if (c == '_') {
            out += "__";
        } else {
            out += c;
        }
    }
    return out;
}

// The text without its mnemonic marks, for labels.
std::string Plain(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

bool Ignored()
{
    GtkBackend::Impl* impl = CurrentImpl();
    return !impl || impl->syncing > 0;
}

CWnd* WndOf(gpointer data)
{
    return CWnd::FromHandle(static_cast<GtkNode*>(data)->hwnd);
}

// ----- signals of the user's changes -----

void OnClicked(GtkButton*, gpointer data)
{
    if (Ignored())
        return;
    auto* n = static_cast<GtkNode*>(data);
    if (auto* b = dynamic_cast<CButton*>(WndOf(data))) {
        HWND h = n->hwnd;
        b->Click();
        // The object decides the check state (a plain check box waits for its program).
        if (CWnd::FromHandle(h) == b)
            UpdateControlWidget(*n);
    }
}

void OnEntryChanged(GtkEditable* editable, gpointer data)
{
    if (Ignored())
        return;
    if (auto* e = dynamic_cast<CEdit*>(WndOf(data)))
        e->TypeText(gtk_entry_get_text(GTK_ENTRY(editable)));
}

void OnBufferChanged(GtkTextBuffer* buffer, gpointer data)
{
    if (Ignored())
        return;
    GtkTextIter a, b;
    gtk_text_buffer_get_bounds(buffer, &a, &b);
    gchar* text = gtk_text_buffer_get_text(buffer, &a, &b, FALSE);
    if (auto* e = dynamic_cast<CEdit*>(WndOf(data))) {
        // Lines end in "\r\n" in the control's text.
        std::string t;
        for (const char* p = text; *p; ++p) {
            if (*p == '\n')
                t += '\r';
            t += *p;
        }
        e->TypeText(t.c_str());
    }
    g_free(text);
}

void OnComboChanged(GtkComboBox* combo, gpointer data)
{
    if (Ignored())
        return;
    auto* c = dynamic_cast<CComboBox*>(WndOf(data));
    if (!c)
        return;
    int active = gtk_combo_box_get_active(combo);
    if (active >= 0) {
        c->ChooseItem(active);
    } else if (gtk_combo_box_get_has_entry(combo)) {
        GtkWidget* entry = gtk_bin_get_child(GTK_BIN(combo));
        c->TypeText(gtk_entry_get_text(GTK_ENTRY(entry)));
    }
}

gboolean OnControlFocusIn(GtkWidget*, GdkEventFocus*, gpointer data)
{
    if (Ignored())
        return FALSE;
    // The user clicked into the control: the model's focus follows.
    CWnd* w = WndOf(data);
    if (w && CWnd::GetFocus() != w)
        w->SetFocus();
    return FALSE;
}

// Positions of the rich edit count UTF-16 units; GTK counts characters.
int CharOffset(const std::u16string& units, long pos)
{
    int chars = 0;
    for (long k = 0; k < pos && k < long(units.size()); ++k)
        if ((units[size_t(k)] & 0xFC00) != 0xDC00)
            ++chars;
    return chars;
}

long UnitOffset(const std::u16string& units, int chars)
{
    long k = 0;
    for (int c = 0; c < chars && k < long(units.size()); ++c) {
        ++k;
        if (k < long(units.size()) && (units[size_t(k)] & 0xFC00) == 0xDC00)
            ++k;
    }
    return k;
}

std::u16string AllUnits(CRichEditCtrl* r)
{
    std::u16string u;
    for (const auto& run : r->FormatRuns())
        u += run.text;
    return u;
}

void OnRichMarkSet(GtkTextBuffer* buffer, GtkTextIter*, GtkTextMark* mark, gpointer data)
{
    if (Ignored() ||
        (mark != gtk_text_buffer_get_insert(buffer) && mark != gtk_text_buffer_get_selection_bound(buffer)))
        return;
    auto* r = dynamic_cast<CRichEditCtrl*>(WndOf(data));
    if (!r)
        return;
    // A selection the user makes with the mouse is the control's selection.
    GtkTextIter a, b;
    gtk_text_buffer_get_selection_bounds(buffer, &a, &b);
    std::u16string units = AllUnits(r);
    r->SetSel(UnitOffset(units, gtk_text_iter_get_offset(&a)), UnitOffset(units, gtk_text_iter_get_offset(&b)));
}

// ----- the rich edit's text as tagged runs -----

void ApplyFormat(GtkTextTag* tag, const CHARFORMAT& cf)
{
    if (cf.szFaceName[0])
        g_object_set(tag, "family", std::string(cf.szFaceName, strnlen(cf.szFaceName, sizeof cf.szFaceName)).c_str(),
                     nullptr);
    if (cf.yHeight > 0)
        g_object_set(tag, "size-points", cf.yHeight / 20.0, nullptr);
    g_object_set(tag, "weight", (cf.dwEffects & CFE_BOLD) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL, "style",
                 (cf.dwEffects & CFE_ITALIC) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL, "underline",
                 (cf.dwEffects & CFE_UNDERLINE) ? PANGO_UNDERLINE_SINGLE : PANGO_UNDERLINE_NONE, "strikethrough",
                 (cf.dwEffects & CFE_STRIKEOUT) ? TRUE : FALSE, nullptr);
    if (!(cf.dwEffects & CFE_AUTOCOLOR)) {
        GdkRGBA c{GetRValue(cf.crTextColor) / 255.0, GetGValue(cf.crTextColor) / 255.0,
                  GetBValue(cf.crTextColor) / 255.0, 1.0};
        g_object_set(tag, "foreground-rgba", &c, nullptr);
    }
}

void ClearTags(GtkTextBuffer* buffer)
{
    GtkTextTagTable* table = gtk_text_buffer_get_tag_table(buffer);
    std::vector<GtkTextTag*> tags;
    gtk_text_tag_table_foreach(
        table, [](GtkTextTag* t, gpointer v) { static_cast<std::vector<GtkTextTag*>*>(v)->push_back(t); }, &tags);
    for (GtkTextTag* t : tags)
        gtk_text_tag_table_remove(table, t);
}

std::string ToUtf8(const std::u16string& t)
{
    return Utf16ToUtf8(reinterpret_cast<const uint16_t*>(t.data()), t.size());
}

std::string RunsKey(const std::vector<CRichEditCtrl::FormatRun>& runs)
{
    std::string key;
    for (const auto& r : runs) {
        key += ToUtf8(r.text);
        key.append(reinterpret_cast<const char*>(&r.format), sizeof r.format);
        key += '\x01';
    }
    return key;
}

void UpdateRich(GtkNode& n, CRichEditCtrl* r)
{
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(n.control));
    std::vector<CRichEditCtrl::FormatRun> runs = r->FormatRuns();
    std::string key = RunsKey(runs);
    auto* shown = static_cast<std::string*>(g_object_get_data(G_OBJECT(n.control), "vistrel-runs"));
    if (!shown || *shown != key) {
        gtk_text_buffer_set_text(buffer, "", 0);
        ClearTags(buffer);
        // The bidi controls nest across the runs, so the whole text is made safe at once; that
        // keeps every byte's place, and each run is its own part of it.
        std::string all;
        std::vector<size_t> ends;
        for (const auto& run : runs) {
            std::u16string t = run.text;
            for (char16_t& c : t)
                if (c == u'\r')
                    c = u'\n';
            all += ToUtf8(t);
            ends.push_back(all.size());
        }
        all = ShownText(std::move(all));
        for (size_t i = 0, start = 0; i < runs.size(); start = ends[i++]) {
            GtkTextTag* tag = gtk_text_buffer_create_tag(buffer, nullptr, nullptr);
            ApplyFormat(tag, runs[i].format);
            GtkTextIter end;
            gtk_text_buffer_get_end_iter(buffer, &end);
            gtk_text_buffer_insert_with_tags(buffer, &end, all.data() + start, int(ends[i] - start), tag, nullptr);
        }
        g_object_set_data_full(G_OBJECT(n.control), "vistrel-runs", new std::string(key),
                               [](gpointer p) { delete static_cast<std::string*>(p); });
    }
    std::u16string units;
    for (const auto& run : runs)
        units += run.text;
    long a = 0, b = 0;
    r->GetSel(a, b);
    GtkTextIter ia, ib;
    gtk_text_buffer_get_iter_at_offset(buffer, &ia, CharOffset(units, a));
    gtk_text_buffer_get_iter_at_offset(buffer, &ib, CharOffset(units, b));
    gtk_text_buffer_select_range(buffer, &ib, &ia);
    GdkRGBA bg{GetRValue(r->GetBackgroundColor()) / 255.0, GetGValue(r->GetBackgroundColor()) / 255.0,
               GetBValue(r->GetBackgroundColor()) / 255.0, 1.0};
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_widget_override_background_color(n.control, GTK_STATE_FLAG_NORMAL, &bg);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

// A push button with a picture shows it (drawn from the icon's or bitmap's pixels) in place of its
// caption; set again only when the picture changes.
void ShowButtonImage(GtkWidget* c, CButton* b)
{
    PixelBuffer picture;
    if (b->ShowsImage())
        picture = (b->GetStyle() & BS_ICON) && b->GetIcon() ? IconPixels(b->GetIcon()) : BitmapPixels(b->GetBitmap());
    auto* shown = static_cast<PixelBuffer*>(g_object_get_data(G_OBJECT(c), "vistrel-image"));
    if (shown && *shown == picture)
        return;
    if (picture.IsEmpty()) {
        gtk_button_set_image(GTK_BUTTON(c), nullptr);
    } else {
        GdkPixbuf* pb = PixbufOf(picture);
        gtk_button_set_image(GTK_BUTTON(c), gtk_image_new_from_pixbuf(pb));
        if (pb)
            g_object_unref(pb);
        gtk_button_set_label(GTK_BUTTON(c), "");
        gtk_button_set_always_show_image(GTK_BUTTON(c), TRUE);
    }
    g_object_set_data_full(G_OBJECT(c), "vistrel-image", new PixelBuffer(picture),
                           [](gpointer p) { delete static_cast<PixelBuffer*>(p); });
}

void SetKind(GtkWidget* w, Kind k)
{
    g_object_set_data(G_OBJECT(w), "vistrel-kind", GINT_TO_POINTER(int(k)));
}

} // namespace

bool IsNativeControl(CWnd* w)
{
    if (dynamic_cast<CToolBar*>(w))
        return false;
    return KindOf(w) != Kind::None;
}

void MakeControlWidget(GtkNode& n)
{
    CWnd* w = n.wnd;
    Kind k = KindOf(w);
    GtkWidget* c = nullptr;
    switch (k) {
    case Kind::Push:
        c = gtk_button_new_with_mnemonic(Mnemonic(ShownText(w->GetWindowText())).c_str());
        g_signal_connect(c, "clicked", G_CALLBACK(OnClicked), &n);
        break;
    case Kind::Check:
        c = gtk_check_button_new_with_mnemonic(Mnemonic(ShownText(w->GetWindowText())).c_str());
        g_signal_connect(c, "clicked", G_CALLBACK(OnClicked), &n);
        break;
    case Kind::Radio: {
        // The group is the model's; each button has a hidden partner so that it can be turned off.
        GtkWidget* partner = gtk_radio_button_new(nullptr);
        g_object_ref_sink(partner);
        c = gtk_radio_button_new_with_mnemonic_from_widget(GTK_RADIO_BUTTON(partner),
                                                           Mnemonic(ShownText(w->GetWindowText())).c_str());
        g_object_set_data_full(G_OBJECT(c), "vistrel-partner", partner, g_object_unref);
        g_signal_connect(c, "clicked", G_CALLBACK(OnClicked), &n);
        break;
    }
    case Kind::Group:
        c = gtk_frame_new(Plain(ShownText(w->GetWindowText())).c_str());
        break;
    case Kind::Entry:
        c = gtk_entry_new();
        // No minimum width of its own: a narrow edit is as wide as its window, so centred or
        // right-aligned text stays inside what shows.
        gtk_entry_set_width_chars(GTK_ENTRY(c), 0);
        g_signal_connect(c, "changed", G_CALLBACK(OnEntryChanged), &n);
        break;
    case Kind::MultiEdit:
        c = gtk_text_view_new();
        gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(c), GTK_WRAP_WORD_CHAR);
        g_signal_connect(gtk_text_view_get_buffer(GTK_TEXT_VIEW(c)), "changed", G_CALLBACK(OnBufferChanged), &n);
        break;
    case Kind::Combo: {
        DWORD type = w->GetStyle() & 0x3;
        c = type == CBS_DROPDOWNLIST ? gtk_combo_box_text_new() : gtk_combo_box_text_new_with_entry();
        g_signal_connect(c, "changed", G_CALLBACK(OnComboChanged), &n);
        break;
    }
    case Kind::Label:
        c = gtk_label_new(Plain(ShownText(w->GetWindowText())).c_str());
        gtk_label_set_line_wrap(GTK_LABEL(c), TRUE);
        break;
    case Kind::List:
        c = MakeListBoxWidget(n);
        break;
    case Kind::OwnerCombo:
        c = MakeOwnerComboWidget(n);
        break;
    case Kind::SimpleCombo:
        c = MakeSimpleComboWidget(n);
        break;
    case Kind::Rich:
        // The control edits its own text from the keys it gets; the view shows it and its selection.
        c = gtk_text_view_new();
        gtk_text_view_set_editable(GTK_TEXT_VIEW(c), FALSE);
        gtk_text_view_set_cursor_visible(GTK_TEXT_VIEW(c), TRUE);
        gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(c), GTK_WRAP_WORD_CHAR);
        g_signal_connect(gtk_text_view_get_buffer(GTK_TEXT_VIEW(c)), "mark-set", G_CALLBACK(OnRichMarkSet), &n);
        break;
    case Kind::None:
        return;
    }
    SetKind(c, k);
    n.control = c;
    g_signal_connect(c, "focus-in-event", G_CALLBACK(OnControlFocusIn), &n);
    gtk_layout_put(GTK_LAYOUT(n.layout), c, 0, 0);
    gtk_widget_show(c);
    UpdateControlWidget(n);
}

void UpdateControlWidget(GtkNode& n)
{
    CWnd* w = CWnd::FromHandle(n.hwnd);
    if (!w || !n.control)
        return;
    GtkBackend::Impl* impl = CurrentImpl();
    if (!impl)
        return;
    ++impl->syncing;
    GtkWidget* c = n.control;
    CRect r;
    w->GetClientRect(&r);
    gtk_widget_set_size_request(c, std::max(1, r.Width()), std::max(1, r.Height()));
    gtk_widget_set_sensitive(c, w->IsWindowEnabled());
    const std::string text = ShownText(w->GetWindowText());
    switch (KindOf(n)) {
    case Kind::Push:
    case Kind::Check:
    case Kind::Radio: {
        if (KindOf(n) == Kind::Push && static_cast<CButton*>(w)->ShowsImage())
            ; // the picture stands for the caption
        else if (gtk_button_get_label(GTK_BUTTON(c)) != Mnemonic(text))
            gtk_button_set_label(GTK_BUTTON(c), Mnemonic(text).c_str());
        if (KindOf(n) == Kind::Push) {
            ShowButtonImage(c, static_cast<CButton*>(w));
            break;
        }
        int check = static_cast<CButton*>(w)->GetCheck();
        if (KindOf(n) == Kind::Check) {
            gtk_toggle_button_set_inconsistent(GTK_TOGGLE_BUTTON(c), check == BST_INDETERMINATE);
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(c), check == BST_CHECKED);
        } else if (check == BST_CHECKED) {
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(c), TRUE);
        } else {
            auto* partner = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(c), "vistrel-partner"));
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(partner), TRUE);
        }
        break;
    }
    case Kind::Group:
        gtk_frame_set_label(GTK_FRAME(c), Plain(text).c_str());
        break;
    case Kind::Entry: {
        DWORD style = w->GetStyle();
        if (text != gtk_entry_get_text(GTK_ENTRY(c)))
            gtk_entry_set_text(GTK_ENTRY(c), text.c_str());
        gtk_entry_set_alignment(GTK_ENTRY(c), (style & ES_CENTER) ? 0.5f : (style & ES_RIGHT) ? 1.0f : 0.0f);
        StyleEdit(c, w);
        gtk_editable_set_editable(GTK_EDITABLE(c), !(style & ES_READONLY));
        gtk_entry_set_visibility(GTK_ENTRY(c), !(style & ES_PASSWORD));
        gtk_entry_set_max_length(GTK_ENTRY(c), int(std::min<UINT>(static_cast<CEdit*>(w)->GetLimitText(), 65535)));
        break;
    }
    case Kind::MultiEdit: {
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(c));
        std::string shown;
        for (char ch : text)
            if (ch != '\r')
                shown += ch;
        GtkTextIter a, b;
        gtk_text_buffer_get_bounds(buffer, &a, &b);
        gchar* now = gtk_text_buffer_get_text(buffer, &a, &b, FALSE);
        if (shown != now)
            gtk_text_buffer_set_text(buffer, shown.c_str(), int(shown.size()));
        g_free(now);
        gtk_text_view_set_editable(GTK_TEXT_VIEW(c), !(w->GetStyle() & ES_READONLY));
        gtk_text_view_set_justification(GTK_TEXT_VIEW(c), (w->GetStyle() & ES_CENTER)  ? GTK_JUSTIFY_CENTER
                                                          : (w->GetStyle() & ES_RIGHT) ? GTK_JUSTIFY_RIGHT
                                                                                       : GTK_JUSTIFY_LEFT);
        StyleEdit(c, w);
        break;
    }
    case Kind::Combo: {
        auto* combo = static_cast<CComboBox*>(w);
        std::vector<std::string> items;
        for (int i = 0; i < combo->GetCount(); ++i) {
            CString s;
            combo->GetLBText(i, s);
            items.push_back(ShownText(s.str()));
        }
        auto* shown = static_cast<std::vector<std::string>*>(g_object_get_data(G_OBJECT(c), "vistrel-items"));
        if (!shown || *shown != items) {
            gtk_combo_box_text_remove_all(GTK_COMBO_BOX_TEXT(c));
            for (const std::string& s : items)
                gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(c), s.c_str());
            g_object_set_data_full(G_OBJECT(c), "vistrel-items", new std::vector<std::string>(items),
                                   [](gpointer p) { delete static_cast<std::vector<std::string>*>(p); });
        }
        if (gtk_combo_box_get_active(GTK_COMBO_BOX(c)) != combo->GetCurSel())
            gtk_combo_box_set_active(GTK_COMBO_BOX(c), combo->GetCurSel());
        if (gtk_combo_box_get_has_entry(GTK_COMBO_BOX(c))) {
            GtkWidget* entry = gtk_bin_get_child(GTK_BIN(c));
            if (text != gtk_entry_get_text(GTK_ENTRY(entry)))
                gtk_entry_set_text(GTK_ENTRY(entry), text.c_str());
        }
        break;
    }
    case Kind::Label: {
        gtk_label_set_text(GTK_LABEL(c), Plain(text).c_str());
        DWORD align = w->GetStyle() & 0x3;
        gtk_label_set_xalign(GTK_LABEL(c), align == SS_CENTER ? 0.5f : align == SS_RIGHT ? 1.0f : 0.0f);
        gtk_label_set_yalign(GTK_LABEL(c), 0.0f);
        StyleLabel(c, w);
        break;
    }
    case Kind::Rich:
        UpdateRich(n, static_cast<CRichEditCtrl*>(w));
        break;
    case Kind::List:
        UpdateListBoxWidget(n, static_cast<CListBox*>(w));
        break;
    case Kind::OwnerCombo:
        UpdateOwnerComboWidget(n, static_cast<CComboBox*>(w));
        break;
    case Kind::SimpleCombo:
        UpdateSimpleComboWidget(n, static_cast<CComboBox*>(w));
        break;
    case Kind::None:
        break;
    }
    // Buttons, frames and lists show their text in the window's font too (edits and labels have a
    // style sheet of their own). A button's or frame's label takes it, so that the theme's look of
    // the button itself stays as it is.
    switch (KindOf(n)) {
    case Kind::Push:
    case Kind::Check:
    case Kind::Radio:
    case Kind::Group: {
        GtkWidget* label = GTK_IS_FRAME(c) ? gtk_frame_get_label_widget(GTK_FRAME(c)) : gtk_bin_get_child(GTK_BIN(c));
        if (std::string font = FontCss(w); !font.empty() && label && GTK_IS_LABEL(label))
            ApplyStyleSheet(label, "* {" + font + " }");
        break;
    }
    case Kind::Combo:
    case Kind::List:
    case Kind::OwnerCombo:
    case Kind::SimpleCombo:
        if (std::string font = FontCss(w); !font.empty())
            ApplyStyleSheet(c, "* {" + font + " }");
        break;
    default:
        break;
    }
    --impl->syncing;
}

bool NativeTextFocus(CWnd* focus)
{
    GtkBackend::Impl* impl = CurrentImpl();
    GtkNode* n = impl ? impl->Find(focus) : nullptr;
    if (!n || !n->control)
        return false;
    switch (KindOf(*n)) {
    case Kind::Entry:
    case Kind::MultiEdit:
    case Kind::SimpleCombo:
        return true;
    case Kind::Combo:
        return gtk_combo_box_get_has_entry(GTK_COMBO_BOX(n->control));
    default:
        // Buttons take Space and Return natively; the rich edit gets its keys from the model.
        return KindOf(*n) != Kind::Rich;
    }
}

void GtkBackend::ToolTipChanged(CWnd* wnd, const std::string& text, const RECT&)
{
    // The window layer's tool-tip filter decides the tip; GTK shows it over the window after its
    // hover delay, and hides it when the text goes.
    GtkNode* n = impl_ ? impl_->Find(wnd) : nullptr;
    if (!n || !n->layout)
        return;
    gtk_widget_set_tooltip_text(n->layout, text.empty() ? nullptr : ShownText(text).c_str());
    if (!text.empty())
        gtk_widget_trigger_tooltip_query(n->layout);
}

CRect GtkBackend::NativeTextInk(CWnd* w)
{
    RunUntilIdle();
    GtkNode* n = impl().Find(w);
    if (!n || !n->control)
        return CRect();
    GtkWidget* c = n->control;
    GtkWidget* label = GTK_IS_LABEL(c) ? c : GTK_IS_BIN(c) ? gtk_bin_get_child(GTK_BIN(c)) : nullptr;
    if (!label || !GTK_IS_LABEL(label) || !gtk_widget_get_mapped(label))
        return CRect();
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(gtk_label_get_layout(GTK_LABEL(label)), &ink, &logical);
    if (ink.width <= 0 || ink.height <= 0)
        return CRect();
    // The layout's offsets and both allocations are in the coordinates of the window they draw on.
    int ox = 0, oy = 0;
    gtk_label_get_layout_offsets(GTK_LABEL(label), &ox, &oy);
    GtkAllocation at;
    gtk_widget_get_allocation(c, &at);
    // Across, the text's advance (a glyph's overhang, as the T's, is drawn beyond it unclipped);
    // down, its ink (the line's spacing below is no text).
    const int x = ox + logical.x - at.x, y = oy + ink.y - at.y;
    return CRect(x, y, x + logical.width, y + ink.height);
}

bool GtkBackend::NativeClientOrigin(CWnd* topLevel, POINT* origin)
{
    GtkNode* n = impl().Find(topLevel);
    GdkWindow* gw = n && n->layout ? gtk_widget_get_window(n->layout) : nullptr;
    if (!gw)
        return false;
    int x = 0, y = 0;
    gdk_window_get_origin(gw, &x, &y);
    *origin = POINT{x, y};
    return true;
}

} // namespace vistrel
