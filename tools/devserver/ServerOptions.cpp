/*
 * Turns the command line into a ServerOptions value, starting from the defaults and walking the
 * arguments once from left to right. A flag that takes a value consumes the next argument, and a
 * repeated flag overwrites its earlier value. The first unknown flag or unusable value ends
 * parsing with an error text and no options.
 */
#include "ServerOptions.h"

#include "FormRules.h"

std::optional<ConsentMode> ParseConsentMode(const std::string& text) {
  if (text == "yes") return ConsentMode::Yes;
  if (text == "no") return ConsentMode::No;
  if (text == "missing") return ConsentMode::Missing;
  if (text == "fail") return ConsentMode::Fail;
  return std::nullopt;
}

const char* ServerUsage() {
  return "usage: zq-devserver [--port N] [--bind ADDR] [--db FILE] [--delay-ms N] [--delay-path TEXT]\n"
         "                    [--fail-first N] [--hang] [--eea yes|no|missing|fail] [--vibrate true|false]\n"
         "                    [--cash-total DOLLARS] [--payout-without-msg] [--verbose]\n";
}

std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string& error) {
  ServerOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    // The reference stays on the flag itself even after value() moves i on, so the error message
    // below names the flag.
    const std::string& flag = args[i];
    // Advances the loop's own index, so the value is not read as a flag next time round. The next
    // argument is taken whatever it looks like: "--db --verbose" names a file "--verbose".
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    // A missing, malformed or out-of-range number comes back empty; both limits are allowed.
    auto number = [&](long min, long max) -> std::optional<long> {
      auto text = value();
      if (!text) return std::nullopt;
      auto parsed = FormRules::ParseInt(*text);
      if (!parsed || *parsed < min || *parsed > max) return std::nullopt;
      return parsed;
    };
    bool good = true;
    if (flag == "--hang") {
      options.hang = true;
    } else if (flag == "--verbose") {
      options.verbose = true;
    } else if (flag == "--payout-without-msg") {
      options.payoutWithoutMsg = true;
    } else if (flag == "--port") {
      auto n = number(0, 65535);
      good = n.has_value();
      if (good) options.port = static_cast<int>(*n);
    } else if (flag == "--delay-ms") {
      auto n = number(0, 600'000);
      good = n.has_value();
      if (good) options.delayMs = static_cast<int>(*n);
    } else if (flag == "--fail-first") {
      auto n = number(0, 1'000'000'000);
      good = n.has_value();
      if (good) options.failFirst = *n;
    } else if (flag == "--delay-path") {
      auto text = value();
      good = text && !text->empty();
      if (good) options.delayPath = *text;
    } else if (flag == "--bind" || flag == "--db") {
      auto text = value();
      good = text && !text->empty();
      // The conditional picks the member to assign to, so the two flags share one branch.
      if (good) (flag == "--bind" ? options.bind : options.db) = *text;
    } else if (flag == "--eea") {
      auto text = value();
      auto mode = text ? ParseConsentMode(*text) : std::nullopt;
      good = mode.has_value();
      if (good) options.consent = *mode;
    } else if (flag == "--vibrate") {
      auto text = value();
      good = text && (*text == "true" || *text == "false");
      if (good) options.vibrate = *text == "true";
    } else if (flag == "--cash-total") {
      auto text = value();
      // Read as dollars and kept as micros: "0.5" becomes 500000.
      auto micros = text ? FormRules::ParseMoney(*text) : std::nullopt;
      good = micros.has_value();
      if (good) options.cashTotalMicros = *micros;
    } else {
      error = "unknown option " + flag;
      return std::nullopt;
    }
    if (!good) {
      error = "bad or missing value for " + flag;
      return std::nullopt;
    }
  }
  return options;
}
