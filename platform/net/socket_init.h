#pragma once
// The class library's socket start-up: here libcurl's global initialisation, done once per process.

#include "platform/base/win_types.h"

// TRUE when the network layer is ready; later calls give the first call's answer.
BOOL AfxSocketInit(void* lpwsaData = nullptr);
