// Modal requests of the GTK backend: each answer hook first, else the native dialog.

#include "platform/win/dialog.h"
#include "platform/win/gtk/gtk_internal.h"

namespace vistrel {

namespace {

GtkWindow* OwnerWindow(CWnd* owner)
{
    GtkBackend::Impl* impl = CurrentImpl();
    if (!owner)
        owner = AfxGetMainWnd();
    GtkNode* n = impl && owner ? impl->Find(owner->GetTopLevelParent()) : nullptr;
    return n && n->window ? GTK_WINDOW(n->window) : nullptr;
}

// Runs a GTK dialog to its answer with the model's input to its owner blocked meanwhile.
gint RunNativeDialog(GtkDialog* dialog)
{
    if (CWnd::GetCapture())
        ReleaseCapture();
    return gtk_dialog_run(dialog);
}

} // namespace

int GtkBackend::MessageBox(CWnd* owner, const std::string& text, const std::string& caption, UINT type)
{
    MessageBoxRecord rec{text, caption, type, 0};
    if (onMessageBox) {
        rec.answer = onMessageBox(rec);
        log_.push_back(rec);
        return rec.answer;
    }
    GtkMessageType icon = GTK_MESSAGE_OTHER;
    switch (type & 0xF0) {
    case MB_ICONERROR:
        icon = GTK_MESSAGE_ERROR;
        break;
    case MB_ICONQUESTION:
        icon = GTK_MESSAGE_QUESTION;
        break;
    case MB_ICONWARNING:
        icon = GTK_MESSAGE_WARNING;
        break;
    case MB_ICONINFORMATION:
        icon = GTK_MESSAGE_INFO;
        break;
    default:
        break;
    }
    GtkWidget* box =
        gtk_message_dialog_new(OwnerWindow(owner), GTK_DIALOG_MODAL, icon, GTK_BUTTONS_NONE, "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(box), caption.c_str());
    // The buttons answer with their own ids (IDOK, IDYES, ...); closing the box is Cancel, or No, or OK.
    int closeAnswer = IDOK;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        gtk_dialog_add_buttons(GTK_DIALOG(box), "OK", IDOK, "Cancel", IDCANCEL, nullptr);
        closeAnswer = IDCANCEL;
        break;
    case MB_YESNO:
        gtk_dialog_add_buttons(GTK_DIALOG(box), "_Yes", IDYES, "_No", IDNO, nullptr);
        closeAnswer = IDNO;
        break;
    case MB_YESNOCANCEL:
        gtk_dialog_add_buttons(GTK_DIALOG(box), "_Yes", IDYES, "_No", IDNO, "Cancel", IDCANCEL, nullptr);
        closeAnswer = IDCANCEL;
        break;
    default:
        gtk_dialog_add_buttons(GTK_DIALOG(box), "OK", IDOK, nullptr);
        break;
    }
    gint r = RunNativeDialog(GTK_DIALOG(box));
    gtk_widget_destroy(box);
    rec.answer = r > 0 ? int(r) : closeAnswer;
    log_.push_back(rec);
    return rec.answer;
}

void GtkBackend::DialogReady(CDialog* dialog)
{
    HWND h = dialog->m_hWnd;
    if (onDialog) {
        onDialog(*dialog);
        // A hook that left the dialog open has given no answer: it is cancelled, as in headless.
        if (CWnd::FromHandle(h) == dialog && dialog->IsModalLoopRunning())
            dialog->EndDialog(IDCANCEL);
        return;
    }
    // The dialog shows as a modal window; its loop runs until a button ends it.
    if (GtkNode* n = impl_->Find(dialog); n && n->window) {
        gtk_window_set_modal(GTK_WINDOW(n->window), TRUE);
        gtk_window_set_type_hint(GTK_WINDOW(n->window), GDK_WINDOW_TYPE_HINT_DIALOG);
    }
}

bool GtkBackend::FileDialog(CWnd*, FileDialogRequest& request)
{
    return onFileDialog ? onFileDialog(request) : false;
}

bool GtkBackend::ColorDialog(CWnd*, ColorDialogRequest& request)
{
    return onColorDialog ? onColorDialog(request) : false;
}

bool GtkBackend::PrintDialog(CWnd*, PrintDialogRequest& request)
{
    return onPrintDialog ? onPrintDialog(request) : false;
}

UINT GtkBackend::TrackPopupMenu(CWnd*, const std::vector<PopupMenuItem>& items, POINT screen)
{
    return onPopupMenu ? onPopupMenu(items, screen) : 0;
}

} // namespace vistrel
