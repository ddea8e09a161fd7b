/*
 * Serves two small JSON documents whose content comes from the server's start options unless a
 * query parameter overrides it for that one request. Both handlers copy their default when
 * registered, so later changes to the options have no effect and the options object need not
 * outlive the call.
 */
#include "ConfigRoutes.h"

#include <nlohmann/json.hpp>

void RegisterConfigRoutes(httplib::Server& server, const ServerOptions& options) {
  ConsentMode defaultMode = options.consent;
  server.Get("/getconfig/pubvendors", [defaultMode](const httplib::Request& req, httplib::Response& res) {
    ConsentMode mode = defaultMode;
    if (req.has_param("eea")) {
      auto asked = ParseConsentMode(req.get_param_value("eea"));
      if (!asked) {
        res.status = 400;
        res.set_content(R"({"error":"eea must be yes, no, missing or fail"})", "application/json");
        return;
      }
      mode = *asked;
    }
    nlohmann::json answer = {{"vendors", nlohmann::json::array()}};
    switch (mode) {
      case ConsentMode::Yes:
        answer["is_request_in_eea_or_unknown"] = true;
        break;
      case ConsentMode::No:
        answer["is_request_in_eea_or_unknown"] = false;
        break;
      // Sends a 200 answer with the vendors but without the consent field.
      case ConsentMode::Missing:
        break;
      case ConsentMode::Fail:
        res.status = 503;
        res.set_content(R"({"error":"consent service unavailable"})", "application/json");
        return;
    }
    res.set_content(answer.dump(), "application/json");
  });

  bool defaultVibrate = options.vibrate;
  server.Get("/remote-config", [defaultVibrate](const httplib::Request& req, httplib::Response& res) {
    bool vibrate = defaultVibrate;
    // Any text other than "false", even an empty value, counts as true.
    if (req.has_param("vibrate")) vibrate = req.get_param_value("vibrate") != "false";
    res.set_content(nlohmann::json{{"qmr_config_vibrate", vibrate}}.dump(), "application/json");
  });
}
