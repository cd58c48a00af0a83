#pragma once
// The About dialog (dialog 100): the program's icon and its version.

#include "platform/win/dialog.h"

class CDemoAboutDlg : public CDialog {
public:
    CDemoAboutDlg();
};
