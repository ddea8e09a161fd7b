#pragma once
// The ad-consent answer and the remote-configuration document.
#include <httplib.h>

#include "ServerOptions.h"

// GET "/getconfig/pubvendors" (query "eea=yes|no|missing|fail" overrides --eea) and
// GET "/remote-config" (query "vibrate=true|false" overrides --vibrate).
void RegisterConfigRoutes(httplib::Server& server, const ServerOptions& options);
