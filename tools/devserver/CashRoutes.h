#pragma once
// The cash server's three endpoints, plus "/dev/player" for looking at what it stored.
#include <httplib.h>

#include <cstdint>

#include "CashStore.h"

void RegisterCashRoutes(httplib::Server& server, CashStore& store, std::int64_t cashTotalMicros);
