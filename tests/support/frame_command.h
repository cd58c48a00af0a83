#pragma once
// A command sent to a frame as its menus, toolbar buttons and keys send one: WM_COMMAND with
// notification code 0, routed by the frame to its view and on.

#include "platform/win/wnd.h"

inline void SendFrameCommand(CWnd* frame, UINT id)
{
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
}
