#pragma once
// The cash server's three endpoints, plus "/dev/player" for looking at what it stored.
#include <httplib.h>

#include <cstdint>

#include "CashStore.h"

// With `payoutWithoutMsg` the payout answers carry their state only, as a careless server might.
void RegisterCashRoutes(httplib::Server& server, CashStore& store, std::int64_t cashTotalMicros, bool payoutWithoutMsg);
