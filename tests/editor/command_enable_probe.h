#pragma once
// Whether a menu item or button of a command is enabled, as menus and the toolbar ask: the update
// handler, or, without one, whether any handler takes the command.

#include "platform/win/cmd_target.h"
#include "platform/win/toolbar.h"

#include <string>

class CommandEnableProbe : public CCmdUI {
public:
    int enabled = -1;
    void Enable(BOOL on) override
    {
        enabled = on ? 1 : 0;
        m_bEnableChanged = TRUE;
    }
};

// 1 enabled, 0 greyed.
inline int MenuEnabled(CCmdTarget* target, UINT id)
{
    CommandEnableProbe probe;
    probe.m_nID = id;
    probe.DoUpdate(target, TRUE);
    return probe.enabled;
}

// Every button of a toolbar whose state differs from what its command's handlers answer through
// target, by command id: "32780 greyed " for a button shown greyed that its handlers enable.
inline std::string ToolbarOffItsHandlers(CCmdTarget* target, CToolBar& bar)
{
    std::string off;
    for (int i = 0; i < bar.GetCount(); ++i) {
        UINT id = 0, style = 0;
        int image = 0;
        bar.GetButtonInfo(i, id, style, image);
        if (style & TBBS_SEPARATOR)
            continue;
        const int handler = MenuEnabled(target, id);
        if (handler >= 0 && handler != !(style & TBBS_DISABLED))
            off += std::to_string(id) + (handler ? " greyed " : " enabled ");
    }
    return off;
}
