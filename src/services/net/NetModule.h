#pragma once
// The cash-server client: login, balance upload and payout requests. The server's base address
// is the setting "cash_server_url". Main thread only; answers arrive in later frames.
#include <functional>
#include <memory>
#include <string>

#include "core/Decimal.h"
#include "core/GameShell.h"
#include "core/Singleton.h"
#include "services/net/NetTypes.h"

class WebRequest;

class NetModule : public Singleton<NetModule> {
 public:
  // Login results go to `analytics` ("LoginResult"); null sends none.
  explicit NetModule(IAnalyticsSink* analytics = nullptr) : m_Analytics(analytics) {}
  ~NetModule() override;

  static constexpr const char* LoginPath = "/www/line/login.php";
  static constexpr const char* BalancePath = "/www/line/balance.php";
  static constexpr const char* UploadBalancePath = "/www/line/upload_balance.php";
  static constexpr const char* ConnectFailedMsg = "Connect to server failed";
  static constexpr const char* AcceptedMsg = "Your request has been sent";
  static constexpr const char* RefusedMsg = "Your request could not be completed";

  // Logs in unless the network is down or this run is already logged in; `Callback` runs after
  // a successful login only.
  void Login(std::function<void()> Callback = nullptr);
  // Reports the balance and ladder position; logs in first when needed. The answer is ignored.
  // One upload at a time: a call while one is on its way sends again when it ends, with the
  // state of that moment, so the server always keeps the newest balance.
  void UploadBalance();
  // A payout that was on its way when the game last stopped is settled as paid: the server may
  // have paid it, and it takes the balance the next login reports, so keeping the amount would
  // let the same payout through twice. The owner calls this once at start, before any login.
  void SettlePayoutInFlight();
  // Requests a payout of `Balance`. The outcome arrives as "NET_DRAWALBALANCE_STATE"
  // [state, message]; an accepted permanent payout first lowers the balance by exactly
  // `Balance` and raises "UI_EVENT_CASH_UPDATE". An answer without a message carries
  // AcceptedMsg or RefusedMsg instead.
  void WithDrawBalance(const Decimal& Balance, PayType Type, RedeemType redeemType, const std::string& Email);

  bool IsLogin() const { return m_IsLogin; }

 private:
  IAnalyticsSink* m_Analytics;

  // `onFail` runs when this login attempt ends without an identity (refused, unreachable,
  // unusable answer), so a payout waiting on it can report the failure.
  void Login(std::function<void()> Callback, std::function<void()> onFail);
  void SendLogin(const std::string& roleId, bool isNewPlayer, std::function<void()> Callback,
                 std::function<void()> onFail);
  void OnLoginAnswer(const std::string& text, const std::function<void()>& Callback, const std::function<void()>& onFail);
  void OnDrawalAnswer(const std::string& text, const Decimal& Balance, RedeemType redeemType);
  static void ReportDrawalFailure(const std::string& error);
  static std::string Address(const char* path);
  void UploadEnded();

  bool m_IsLogin = false;
  std::weak_ptr<WebRequest> m_Upload;  // its end calls back here
  bool m_Uploading = false;     // a login for an upload or an upload is on its way
  bool m_UploadAgain = false;   // the state changed meanwhile
};
