#pragma once
// The demo host's application object: it runs the main dialog modally and ends when it closes.

#include "platform/win/win_app.h"

class CDemoApp : public CWinApp {
public:
    // Runs the main dialog; FALSE, so that the program ends when the dialog closes.
    virtual BOOL InitInstance();
};
