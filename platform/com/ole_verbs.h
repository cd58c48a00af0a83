#pragma once
// The verbs an embedded object or a control is asked to carry out.

#include "platform/base/win_types.h"

constexpr LONG OLEIVERB_PRIMARY = 0; // Edit: in-place activation
constexpr LONG OLEIVERB_SHOW = -1;
constexpr LONG OLEIVERB_OPEN = -2; // in a window of its own
constexpr LONG OLEIVERB_UIACTIVATE = -4;
constexpr LONG OLEIVERB_INPLACEACTIVATE = -5;
constexpr LONG OLEIVERB_PROPERTIES = -7;
