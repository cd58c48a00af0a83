#pragma once
// The class library's socket start-up. libcurl is loaded and started by the first transfer, not
// here, so that a process that never transfers does not load it: a start that fails then fails
// that transfer (and every later one), as a transfer on a network layer that could not start
// always failed.

#include "platform/base/win_types.h"

// TRUE: the network layer starts at its first transfer, which reports a failed start itself.
BOOL AfxSocketInit(void* lpwsaData = nullptr);

namespace vistrel::net {

// Loads libcurl and runs its global initialisation, once per process; true when both succeeded.
// Later calls give the first call's answer.
bool StartTransfers();

} // namespace vistrel::net
