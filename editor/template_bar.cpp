#include "editor/template_bar.h"

IMPLEMENT_DYNAMIC(CTemplateBar, CDialogBar)
