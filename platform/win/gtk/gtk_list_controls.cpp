// List boxes, simple and owner-drawn combo boxes as native GTK widgets. A list box is a GtkListBox of
// labels in a scrolled window, a simple combo box an entry over such a list; an owner-drawn combo box
// is a GtkComboBox whose rows are pictures the owner drew through CDC (DrawListItem), so that the
// native list shows exactly what the owner paints.

#include "platform/win/dc.h"
#include "platform/win/gdi_objects.h"
#include "platform/win/gtk/gtk_internal.h"
#include "platform/win/list_box.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vistrel {

namespace {

// Shows list boxes and two kinds of combo box as native GTK widgets and carries the user's choices
// back to the model. The Make functions build a widget tree and connect its signals with the
// GtkNode as their data, so the node has to outlive the widget. The Update functions copy the
// model's entries and selection into that tree, comparing with a copy kept on the widget so that
// unchanged rows stay as they are. Those writes raise the same signals as a user does, and the
// handlers ignore them only while the backend's syncing count is above zero.
bool Syncing()
{
    // With no backend current this answers true as well, so a late signal is dropped instead of
    // reaching the model.
    GtkBackend::Impl* impl = CurrentImpl();
    return !impl || impl->syncing > 0;
}

CWnd* NodeWnd(gpointer data)
{
    // The window is looked up by its handle at each signal instead of through the node's wnd
    // pointer. The handlers put the result through dynamic_cast, which turns null or another class
    // of window into null.
    return CWnd::FromHandle(static_cast<GtkNode*>(data)->hwnd);
}

template <typename T> void KeepData(GtkWidget* w, const char* key, const T& value)
{
    // The widget owns the copy: GObject runs the deleter when the key is set again or the widget
    // is finalised. A pointer got earlier from KeptData for that key is therefore dead after this
    // call.
    g_object_set_data_full(G_OBJECT(w), key, new T(value), [](gpointer p) { delete static_cast<T*>(p); });
}

template <typename T> const T* KeptData(GtkWidget* w, const char* key)
{
    // Null until something was kept under the key. The cast is unchecked, so T must be the very
    // type KeepData was called with.
    return static_cast<const T*>(g_object_get_data(G_OBJECT(w), key));
}

// ----- lists of texts: the list box and a simple combo box's list -----

GtkWidget* ListOf(GtkWidget* control)
{
    // The key holds a plain pointer without a reference; it stays good because the list lives
    // inside the control that carries it.
    return static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(control), "vistrel-list"));
}

// A single-selection GtkListBox in a scrolled window; rows are activated by a double click.
GtkWidget* NewTextList(GtkNode& n, GCallback selected, GCallback activated, GtkWidget** listOut)
{
    GtkWidget* scroll = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroll), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroll), GTK_SHADOW_IN);
    GtkWidget* list = gtk_list_box_new();
    gtk_list_box_set_selection_mode(GTK_LIST_BOX(list), GTK_SELECTION_SINGLE);
    gtk_list_box_set_activate_on_single_click(GTK_LIST_BOX(list), FALSE);
    // GtkListBox cannot scroll by itself, so GTK puts a viewport between the two. The list is thus
    // not the direct child of the scrolled window, which is why it is handed out separately
    // through listOut.
    gtk_container_add(GTK_CONTAINER(scroll), list);
    gtk_widget_show(list);
    g_signal_connect(list, "row-selected", selected, &n);
    // A null handler is allowed: the simple combo box passes one, and a double click then does
    // nothing beyond selecting.
    if (activated)
        g_signal_connect(list, "row-activated", activated, &n);
    *listOut = list;
    return scroll;
}

// Shows the texts (rebuilding the rows only when they changed) and the selection.
void ShowTextList(GtkWidget* list, const std::vector<std::string>& items, int selection)
{
    // The copy holds the texts as the model gave them, before ShownText, so the comparison is
    // between like and like. Without it each update would rebuild the rows and lose the scroll
    // position.
    auto* shown = KeptData<std::vector<std::string>>(list, "vistrel-items");
    if (!shown || *shown != items) {
        // This returns a list of its own, so destroying rows while walking it does not disturb the
        // walk; only the list cells are freed afterwards.
        GList* rows = gtk_container_get_children(GTK_CONTAINER(list));
        for (GList* r = rows; r; r = r->next)
            gtk_widget_destroy(GTK_WIDGET(r->data));
        g_list_free(rows);
        for (const std::string& s : items) {
            GtkWidget* label = gtk_label_new(ShownText(s).c_str());
            gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
            gtk_widget_show(label);
            // GTK wraps the label in a GtkListBoxRow, and -1 appends it. Row numbers therefore
            // equal item numbers, which the handlers rely on when they pass a row's index to the
            // model.
            gtk_list_box_insert(GTK_LIST_BOX(list), label, -1);
        }
        KeepData(list, "vistrel-items", items);
    }
    // A negative selection, or one past the last row, gives null here and clears the selection.
    GtkListBoxRow* row = selection >= 0 ? gtk_list_box_get_row_at_index(GTK_LIST_BOX(list), selection) : nullptr;
    if (row)
        gtk_list_box_select_row(GTK_LIST_BOX(list), row);
    else
        gtk_list_box_unselect_all(GTK_LIST_BOX(list));
}

void OnRowSelected(GtkListBox*, GtkListBoxRow* row, gpointer data)
{
    // GTK also sends this signal with a null row when the selection is cleared, which is no choice
    // of an item.
    if (Syncing() || !row)
        return;
    if (auto* lb = dynamic_cast<CListBox*>(NodeWnd(data))) {
        // The model may settle on something other than the clicked row, so the widget is refreshed
        // from it afterwards.
        lb->ChooseItem(gtk_list_box_row_get_index(row));
        if (CWnd::FromHandle(static_cast<GtkNode*>(data)->hwnd) == lb)
            UpdateControlWidget(*static_cast<GtkNode*>(data));
    }
}

void OnRowActivated(GtkListBox*, GtkListBoxRow* row, gpointer data)
{
    if (Syncing() || !row)
        return;
    if (auto* lb = dynamic_cast<CListBox*>(NodeWnd(data)))
        lb->DoubleClickItem(gtk_list_box_row_get_index(row));
}

void OnSimpleRowSelected(GtkListBox*, GtkListBoxRow* row, gpointer data)
{
    if (Syncing() || !row)
        return;
    if (auto* c = dynamic_cast<CComboBox*>(NodeWnd(data))) {
        c->ChooseItem(gtk_list_box_row_get_index(row));
        if (CWnd::FromHandle(static_cast<GtkNode*>(data)->hwnd) == c)
            UpdateControlWidget(*static_cast<GtkNode*>(data));
    }
}

void OnSimpleEntryChanged(GtkEditable* editable, gpointer data)
{
    if (Syncing())
        return;
    // Nothing is written back here, since the entry already shows what was typed.
    if (auto* c = dynamic_cast<CComboBox*>(NodeWnd(data)))
        c->TypeText(gtk_entry_get_text(GTK_ENTRY(editable)));
}

// ----- owner-drawn combo box -----

void OnOwnerComboChanged(GtkComboBox* combo, gpointer data)
{
    if (Syncing())
        return;
    auto* c = dynamic_cast<CComboBox*>(NodeWnd(data));
    // The active index is -1 when no row is active, for instance after the store was cleared. That
    // and the entry the model already has are not passed on as choices.
    int active = gtk_combo_box_get_active(combo);
    if (c && active >= 0 && active != c->GetCurSel())
        c->ChooseItem(active);
}

// The owner's picture of one entry, as the open list shows it.
PixelBuffer EntryPicture(CComboBox* combo, int index, int width)
{
    // A height below 1 is raised to 1 so that the bitmap has at least one row of pixels.
    const int height = std::max(1, combo->GetItemHeight(index));
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    // The owner paints over opaque white, so whatever it leaves untouched comes out white.
    bitmap.CreateFromPixels(PixelBuffer(width, height, 0xFFFFFFFF));
    CBitmap* old = mem.SelectObject(&bitmap);
    combo->DrawListItem(mem, index, CRect(0, 0, width, height), 0);
    // The bitmap is declared after the DC and so destroyed before it; it has to be selected out
    // first.
    mem.SelectObject(old);
    return BitmapPixels(HBITMAP(bitmap));
}

} // namespace

GtkWidget* MakeListBoxWidget(GtkNode& n)
{
    GtkWidget* list = nullptr;
    GtkWidget* scroll = NewTextList(n, G_CALLBACK(OnRowSelected), G_CALLBACK(OnRowActivated), &list);
    g_object_set_data(G_OBJECT(scroll), "vistrel-list", list);
    g_object_set_data(G_OBJECT(scroll), "vistrel-focus", list);
    return scroll;
}

void UpdateListBoxWidget(GtkNode& n, CListBox* box)
{
    if (GtkWidget* list = ListOf(n.control)) {
        std::vector<std::string> items;
        for (int i = 0; i < box->GetCount(); ++i) {
            CString s;
            box->GetText(i, s);
            items.push_back(s.str());
        }
        ShowTextList(list, items, box->GetCurSel());
    }
}

GtkWidget* MakeSimpleComboWidget(GtkNode& n)
{
    // The edit with its list always shown under it.
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
    GtkWidget* entry = gtk_entry_new();
    g_signal_connect(entry, "changed", G_CALLBACK(OnSimpleEntryChanged), &n);
    GtkWidget* list = nullptr;
    GtkWidget* scroll = NewTextList(n, G_CALLBACK(OnSimpleRowSelected), nullptr, &list);
    // The entry keeps its natural height and the list takes the rest of the box.
    gtk_box_pack_start(GTK_BOX(box), entry, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), scroll, TRUE, TRUE, 0);
    gtk_widget_show(entry);
    gtk_widget_show(scroll);
    g_object_set_data(G_OBJECT(box), "vistrel-list", list);
    g_object_set_data(G_OBJECT(box), "vistrel-entry", entry);
    g_object_set_data(G_OBJECT(box), "vistrel-focus", entry);
    return box;
}

void UpdateSimpleComboWidget(GtkNode& n, CComboBox* combo)
{
    auto* entry = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(n.control), "vistrel-entry"));
    GtkWidget* list = ListOf(n.control);
    if (!entry || !list)
        return;
    // The neutralised text is compared with what the entry holds. Comparing the raw text would
    // find a difference on every update once neutralising had altered it, and rewriting the entry
    // moves the user's cursor.
    const std::string text = ShownText(combo->GetWindowText());
    if (text != gtk_entry_get_text(GTK_ENTRY(entry)))
        gtk_entry_set_text(GTK_ENTRY(entry), text.c_str());
    std::vector<std::string> items;
    for (int i = 0; i < combo->GetCount(); ++i) {
        CString s;
        combo->GetLBText(i, s);
        items.push_back(s.str());
    }
    ShowTextList(list, items, combo->GetCurSel());
}

GtkWidget* MakeOwnerComboWidget(GtkNode& n)
{
    GtkListStore* store = gtk_list_store_new(1, GDK_TYPE_PIXBUF);
    GtkWidget* c = gtk_combo_box_new_with_model(GTK_TREE_MODEL(store));
    // The combo box holds its own reference to the store, so it now owns it alone.
    g_object_unref(store);
    GtkCellRenderer* cell = gtk_cell_renderer_pixbuf_new();
    // Without padding a row is exactly as large as its picture.
    gtk_cell_renderer_set_padding(cell, 0, 0);
    gtk_cell_layout_pack_start(GTK_CELL_LAYOUT(c), cell, TRUE);
    gtk_cell_layout_add_attribute(GTK_CELL_LAYOUT(c), cell, "pixbuf", 0);
    g_signal_connect(c, "changed", G_CALLBACK(OnOwnerComboChanged), &n);
    return c;
}

void UpdateOwnerComboWidget(GtkNode& n, CComboBox* combo)
{
    GtkWidget* c = n.control;
    // The pictures are as wide as the combo box's face, so a change of width changes them all and
    // refills the store.
    const int width = std::max(1, combo->FaceRect().Width());
    std::vector<PixelBuffer> pictures;
    // Every entry is drawn on each update, because only the pixels tell whether the owner would
    // now paint it differently.
    for (int i = 0; i < combo->GetCount(); ++i)
        pictures.push_back(EntryPicture(combo, i, width));
    auto* shown = KeptData<std::vector<PixelBuffer>>(c, "vistrel-pictures");
    if (!shown || *shown != pictures) {
        GtkListStore* store = GTK_LIST_STORE(gtk_combo_box_get_model(GTK_COMBO_BOX(c)));
        gtk_list_store_clear(store);
        for (const PixelBuffer& p : pictures) {
            GdkPixbuf* pb = PixbufOf(p);
            GtkTreeIter it;
            gtk_list_store_append(store, &it);
            // The store takes a reference of its own, so ours is dropped below. An entry without a
            // pixbuf still gets its row, which keeps row and entry numbers equal.
            gtk_list_store_set(store, &it, 0, pb, -1);
            if (pb)
                g_object_unref(pb);
        }
        KeepData(c, "vistrel-pictures", pictures);
    }
    // Clearing the store above also lost the active row, so this comes after the refill.
    if (gtk_combo_box_get_active(GTK_COMBO_BOX(c)) != combo->GetCurSel())
        gtk_combo_box_set_active(GTK_COMBO_BOX(c), combo->GetCurSel());
}

} // namespace vistrel
