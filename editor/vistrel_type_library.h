#pragma once
// The control library's type library VISTRELLib 1.0: the dispatch interface of the control, its
// empty event interface and the control's class.

#include "platform/com/type_library.h"

const vistrel::TypeLibrary& VistrelTypeLibrary();
