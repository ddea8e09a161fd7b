/*
 * Answers the game's form posts about players, balances and payouts with small JSON documents.
 * Each POST handler reads its fields through a FormReader, rejects the form if a field is bad, and
 * otherwise hands typed values to the CashStore, whose result decides the answer. Money travels as
 * decimal text and is held as whole millionths of a dollar in between. The handlers keep no state
 * of their own, so whatever lasts lives in the store passed at registration.
 */
#include "CashRoutes.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "FormRules.h"

namespace {

using nlohmann::json;

// Answer states of "/www/line/balance.php"; 0 is the only one the game treats as accepted.
enum State { kAccepted = 0, kBadRequest = 1, kUnknownPlayer = 2, kBelowThreshold = 3, kAboveBalance = 4,
             kBadEmail = 5, kServerError = 6 };

void Answer(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json; charset=utf-8");
}

void Reply(httplib::Response& res, int httpStatus, int state, const std::string& message) {
  Answer(res, httpStatus, {{"state", state}, {"msg", message}});
}

// Reads the fields of one form, remembering the first that is missing, repeated or malformed.
class FormReader {
 public:
  // Holds the request by reference, so a reader must not outlive the handler call that made it.
  explicit FormReader(const httplib::Request& req) : m_Req(req) {}

  std::optional<std::string> Text(const char* name, size_t maxLength, bool allowEmpty = false) {
    // A count other than one covers both a missing field and one sent twice, so no handler has to
    // choose between two values.
    if (m_Req.get_param_value_count(name) != 1) return Fail(name);
    std::string value = m_Req.get_param_value(name);
    if (value.size() > maxLength || (!allowEmpty && value.empty())) return Fail(name);
    for (unsigned char c : value) {
      // Refuses ASCII control characters, including tab and newline; bytes from 0x80 up pass, so
      // UTF-8 text is accepted.
      if (c < 0x20 || c == 0x7f) return Fail(name);
    }
    return value;
  }

  std::optional<long> Int(const char* name, long min, long max) {
    // Twenty characters leave room for the longest number ParseInt takes, a minus and 18 digits.
    // The result must also lie between min and max, both inclusive.
    auto text = Text(name, 20);
    if (!text) return std::nullopt;
    auto value = FormRules::ParseInt(*text);
    if (!value || *value < min || *value > max) return Fail(name);
    return value;
  }

  std::optional<std::int64_t> Money(const char* name) {
    auto text = Text(name, 24);
    if (!text) return std::nullopt;
    auto value = FormRules::ParseMoney(*text);
    if (!value) return Fail(name);
    return value;
  }

  bool Good() const { return m_BadField.empty(); }
  const std::string& BadField() const { return m_BadField; }

 private:
  // Keeps the first failure only, so the message names the earliest bad field in reading order.
  // std::nullopt_t converts to whichever optional the caller returns.
  std::nullopt_t Fail(const char* name) {
    if (m_BadField.empty()) m_BadField = name;
    return std::nullopt;
  }

  const httplib::Request& m_Req;
  std::string m_BadField;
};

constexpr long kMaxCount = 1'000'000'000;

// Level, balance and login_time go out as strings while the other numbers stay numbers.
json PlayerJson(const PlayerRecord& player) {
  // The fields of the game's DBPlayerData, with their types.
  return {{"role_id", player.roleId},
          {"uid", player.uid},
          {"facebook_id", ""},
          {"name", ""},
          {"head_url", ""},
          {"level", std::to_string(player.level)},
          {"score", 0},
          {"balance_config", player.balanceConfig},
          {"balance_level", player.balanceLevel},
          {"balance", FormRules::FormatMoney(player.balanceMicros)},
          {"newuser_cash", 0},
          {"alluser_cash", 0},
          {"login_time", std::to_string(player.loginTime)}};
}

void Login(CashStore& store, const httplib::Request& req, httplib::Response& res) {
  FormReader form(req);
  auto roleId = form.Text("role_id", 128);
  auto isNew = form.Int("isnew_player", 0, 1);
  auto level = form.Int("level", 0, kMaxCount);
  auto balance = form.Money("balance");
  auto balanceLevel = form.Int("balance_level", 0, kMaxCount);
  auto balanceConfig = form.Int("balance_config", -1, 1000);
  auto platform = form.Text("platform", 32);
  auto version = form.Text("version", 64, true);
  // Must come before the dereferences below: once the form is good, each optional holds a value.
  if (!form.Good()) return Reply(res, 400, kBadRequest, "Invalid request: " + form.BadField());
  (void)isNew;  // a reinstall may claim to be new; the role id decides
  auto player = store.Login({*roleId, *level, *balance, *balanceLevel, *balanceConfig, *platform, *version});
  if (!player) return Reply(res, 500, kServerError, "Server error");
  Answer(res, 200, PlayerJson(*player));
}

void UploadBalance(CashStore& store, const httplib::Request& req, httplib::Response& res) {
  FormReader form(req);
  auto uid = form.Int("uid", 1, kMaxCount);
  auto balance = form.Money("balance");
  auto balanceLevel = form.Int("balance_level", 0, kMaxCount);
  if (!form.Good()) return Reply(res, 400, kBadRequest, "Invalid request: " + form.BadField());
  if (!store.UploadBalance(*uid, *balance, *balanceLevel)) return Reply(res, 404, kUnknownPlayer, "Unknown player");
  Reply(res, 200, kAccepted, "ok");
}

// Refusals of a payout are ordinary answers (HTTP 200) so the game shows their message.
void WithDraw(CashStore& store, std::int64_t cashTotalMicros, const httplib::Request& req, httplib::Response& res) {
  FormReader form(req);
  auto uid = form.Int("uid", 1, kMaxCount);
  auto level = form.Int("level", 0, kMaxCount);
  // Here the field named balance is the amount to pay out, not the player's balance; the store
  // compares it with the stored one.
  auto amount = form.Money("balance");
  auto interAd = form.Int("inter_ad", 0, kMaxCount);
  auto videoAd = form.Int("video_ad", 0, kMaxCount);
  auto email = form.Text("email", 254);
  auto payType = form.Text("pay_type", 16);
  auto redeemType = form.Int("redeem_type", 0, 0);
  if (!form.Good()) return Reply(res, 200, kBadRequest, "Invalid request: " + form.BadField());
  if (*payType != "PayPal" && *payType != "Amazon") return Reply(res, 200, kBadRequest, "Invalid request: pay_type");
  // An empty or overlong address has already been refused as a bad request; this catches text that
  // is not shaped like an address.
  if (!FormRules::IsPlainEmail(*email)) return Reply(res, 200, kBadEmail, "Please enter a valid email address");
  std::string total = FormRules::FormatMoney(cashTotalMicros);
  // With a threshold of 100000000 micros, a request for "99.99" is 99990000 and is refused before
  // the store is touched; exactly "100" goes on.
  if (*amount < cashTotalMicros) {
    return Reply(res, 200, kBelowThreshold, "You need to have $" + total + " to cash out");
  }
  switch (store.RequestPayout({*uid, *amount, *email, *payType, *redeemType, *level, *interAd, *videoAd})) {
    case PayoutOutcome::Accepted:
      return Reply(res, 200, kAccepted,
                    "Your request has been received. The reward will arrive within 7 working days.");
    case PayoutOutcome::UnknownPlayer:
      return Reply(res, 200, kUnknownPlayer, "Unknown player");
    case PayoutOutcome::AboveBalance:
      return Reply(res, 200, kAboveBalance, "Your balance is not enough");
    case PayoutOutcome::StorageError:
      // Leaves the switch for the 500 below, the one payout answer that is not HTTP 200.
      break;
  }
  Reply(res, 500, kServerError, "Server error");
}

void ShowPlayer(CashStore& store, const httplib::Request& req, httplib::Response& res) {
  // A missing uid reads as empty text, which ParseInt refuses, so it ends in the same 404 as an
  // unknown player.
  auto uid = FormRules::ParseInt(req.get_param_value("uid"));
  auto player = uid ? store.FindPlayer(*uid) : std::nullopt;
  if (!player) return Reply(res, 404, kUnknownPlayer, "Unknown player");
  json payouts = json::array();
  for (const auto& payout : store.Payouts(player->uid)) {
    payouts.push_back({{"balance", FormRules::FormatMoney(payout.amountMicros)},
                       {"email", payout.email},
                       {"pay_type", payout.payType},
                       {"created_at", payout.createdAt}});
  }
  Answer(res, 200, {{"player", PlayerJson(*player)}, {"payouts", payouts}});
}

}  // namespace

// The handlers capture the store by reference, so it must outlive the server's use of them; the
// two settings are copied.
void RegisterCashRoutes(httplib::Server& server, CashStore& store, std::int64_t cashTotalMicros, bool payoutWithoutMsg) {
  server.Post("/www/line/login.php",
              [&store](const httplib::Request& req, httplib::Response& res) { Login(store, req, res); });
  server.Post("/www/line/upload_balance.php",
              [&store](const httplib::Request& req, httplib::Response& res) { UploadBalance(store, req, res); });
  server.Post("/www/line/balance.php",
              [&store, cashTotalMicros, payoutWithoutMsg](const httplib::Request& req, httplib::Response& res) {
                WithDraw(store, cashTotalMicros, req, res);
                if (!payoutWithoutMsg) return;
                // With exceptions turned off, text that does not parse gives a discarded value,
                // which is not an object, and the answer stays as it was.
                json body = json::parse(res.body, nullptr, false);
                if (!body.is_object()) return;
                body.erase("msg");
                Answer(res, res.status, body);
              });
  server.Get("/dev/player",
             [&store](const httplib::Request& req, httplib::Response& res) { ShowPlayer(store, req, res); });
}
