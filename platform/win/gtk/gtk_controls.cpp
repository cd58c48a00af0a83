// Standard controls shown as native GTK widgets.

#include "platform/win/gtk/gtk_internal.h"

namespace vistrel {

bool IsNativeControl(CWnd*)
{
    return false;
}

void MakeControlWidget(GtkNode&) {}

void UpdateControlWidget(GtkNode&) {}

bool NativeTextFocus(CWnd*)
{
    return false;
}

} // namespace vistrel
