#pragma once
// Whether a menu item or button of a command is enabled, as menus and the toolbar ask: the update
// handler, or, without one, whether any handler takes the command.

#include "platform/win/cmd_target.h"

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
