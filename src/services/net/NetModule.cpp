/*
 * Logs the player in, uploads the balance and requests payouts by sending forms to the cash
 * server. m_IsLogin gates the last two: without it they run Login first and enter themselves again
 * from its callback. m_Uploading and m_UploadAgain merge overlapping uploads. A payout is noted
 * under PayoutInFlight before it is sent; a readable answer, a failed request or
 * SettlePayoutInFlight removes the note.
 */
#include "services/net/NetModule.h"

#include <algorithm>
#include <any>
#include <utility>
#include <vector>

#include "core/EventManager.h"
#include "core/EventName.h"
#include "core/GameShell.h"
#include "core/Redact.h"
#include "core/Util.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Settings.h"
#include "sdk/Device.h"
#include "services/ads/AdsWrapper.h"
#include "services/net/ServerAnswers.h"
#include "services/net/ServerUrl.h"
#include "services/net/WebRequest.h"
#include "storage/GameDefine.h"
#include "storage/PlayerDataModule.h"

#ifndef ZQ_APP_VERSION
// Used when the build defines no version; the login form carries it.
#define ZQ_APP_VERSION "0"
#endif

namespace {

void SendLoginResult(IAnalyticsSink* analytics, bool success) {
  if (analytics) analytics->Send("LoginResult", {{"param", success ? "true" : "false"}});
}

}  // namespace

NetModule::~NetModule() {
  // The upload's finish callback captures this module, so a running upload is stopped first. The
  // weak pointer locks to null when the request no longer exists.
  if (auto upload = m_Upload.lock()) upload->Stop();
}

std::string NetModule::Address(const char* path) {
  return ServerUrl::Join(engine::Settings::GetString("cash_server_url"), path);
}

void NetModule::Login(std::function<void()> Callback) { Login(std::move(Callback), nullptr); }

void NetModule::Login(std::function<void()> Callback, std::function<void()> onFail) {
  // Neither callback runs when offline or already logged in, so a caller that waits for one must
  // check both conditions itself, as UploadBalance and WithDrawBalance do.
  if (!Util::NetAvailable() || m_IsLogin) return;
  PlayerDataModule& player = PlayerDataModule::Instance();
  // Decided now, while the UID is still the one from before this login; the answer may store a new
  // one.
  const bool isNewPlayer = player.UID() == GameDefine::DefaultPlayerUID;
  const std::string roleId = player.PID();
  // A stored PID is used again as the role id; the device is asked for an identifier only when
  // there is none.
  if (!roleId.empty()) {
    SendLogin(roleId, isNewPlayer, std::move(Callback), std::move(onFail));
    return;
  }
  sdk::Device::RequestAdvertisingIdentifierAsync(
      [this, isNewPlayer, Callback = std::move(Callback), onFail = std::move(onFail)](
          const std::string& advertisingId, bool, const std::string&) {
        // Falls back to the device's own identifier when no advertising id is given.
        const std::string id = advertisingId.empty() ? sdk::Device::DeviceUniqueIdentifier() : advertisingId;
        SendLogin(id, isNewPlayer, Callback, onFail);
      });
}

void NetModule::SendLogin(const std::string& roleId, bool isNewPlayer, std::function<void()> Callback,
                          std::function<void()> onFail) {
  // Without an id nothing is sent, and the login ends as a failure for the caller.
  if (roleId.empty()) {
    if (onFail) onFail();
    return;
  }
  PlayerDataModule& player = PlayerDataModule::Instance();
  engine::HttpForm form = {
      {"role_id", roleId},
      {"isnew_player", isNewPlayer ? "1" : "0"},
      {"level", std::to_string(player.CurrentLevel())},
      {"balance", player.Balance().ToString()},
      {"balance_level", std::to_string(player.BalanceLevel())},
      {"balance_config", std::to_string(player.BalanceConfig())},
      {"platform", "android"},
      {"version", ZQ_APP_VERSION},
  };
  auto request = WebRequest::Create(
      Address(LoginPath), std::move(form),
      [this, Callback, onFail](const std::string& text) { OnLoginAnswer(text, Callback, onFail); },
      [analytics = m_Analytics, onFail](const std::string& error) {
        engine::Log::Info("NetMoudle-Login : {}", Redact::Answer(error));
        SendLoginResult(analytics, false);
        if (onFail) onFail();
      });
  request->Start();
}

void NetModule::OnLoginAnswer(const std::string& text, const std::function<void()>& Callback,
                              const std::function<void()>& onFail) {
  engine::Log::Info("NetMoudle-Login : {}", Redact::Answer(text));
  // An answer that cannot be used counts as a failed login: m_IsLogin stays false, so a later call
  // can try again.
  auto record = ServerAnswers::ParseLogin(text);
  if (!record) {
    engine::Log::Error("NetMoudle-Login : answer without a usable role_id and uid");
    SendLoginResult(m_Analytics, false);
    if (onFail) onFail();
    return;
  }
  // The order matters: Callback may enter UploadBalance or WithDrawBalance again, which test
  // m_IsLogin and read the UID. With the flag set any later they would start another login.
  PlayerDataModule::Instance().SetPlayerData(&*record);
  m_IsLogin = true;
  if (Callback) Callback();
  SendLoginResult(m_Analytics, true);
}

void NetModule::UploadBalance() {
  if (!Util::NetAvailable()) return;
  // Changes during an upload are only noted: three of them lead to one further upload, which reads
  // the balance as it is by then.
  if (m_Uploading) {
    m_UploadAgain = true;
    return;
  }
  m_Uploading = true;
  if (!m_IsLogin) {
    Login(
        [this] {
          // Lowered before the call below, which would otherwise take the upload as still running
          // and return. The noted repeat is dropped too, since the new upload reads the current
          // balance anyway.
          m_Uploading = false;
          m_UploadAgain = false;
          UploadBalance();
        },
        [this] {
          // Without an identity there is nowhere to send it; the next change tries again.
          m_Uploading = false;
          m_UploadAgain = false;
        });
    return;
  }
  PlayerDataModule& player = PlayerDataModule::Instance();
  engine::HttpForm form = {
      {"uid", std::to_string(player.UID())},
      {"balance", player.Balance().ToString()},
      {"balance_level", std::to_string(player.BalanceLevel())},
  };
  // The answer's content is not used, hence no success or error handler; the finish callback alone
  // moves the upload state on and has to be set before Start.
  auto request = WebRequest::Create(Address(UploadBalancePath), std::move(form), nullptr, nullptr);
  request->SetFinishCallBack([this] { UploadEnded(); });
  m_Upload = request;
  request->Start();
}

void NetModule::UploadEnded() {
  m_Uploading = false;
  // Reads and clears the flag in one step. Left set, it would make each finished upload start
  // another without end.
  if (!std::exchange(m_UploadAgain, false)) return;
  UploadBalance();
}

void NetModule::WithDrawBalance(const Decimal& Balance, PayType Type, RedeemType redeemType, const std::string& Email) {
  if (!Util::NetAvailable()) return;
  // A negative amount would turn an accepted payout into a credit.
  if (Balance <= Decimal()) {
    engine::Log::Error("NetError-DrawalBalance : amount {} is not positive", Balance.ToString());
    return;
  }
  if (!m_IsLogin) {
    // Captures copies, because the caller's Balance and Email may be gone when the login answers.
    // The repeated call goes through the checks again and builds the form with the UID just
    // received.
    Login([this, Balance, Type, redeemType, Email] { WithDrawBalance(Balance, Type, redeemType, Email); },
          [] { ReportDrawalFailure("login failed"); });
    return;
  }
  PlayerDataModule& player = PlayerDataModule::Instance();
  engine::HttpForm form = {
      {"uid", std::to_string(player.UID())},
      {"level", std::to_string(player.CurrentLevel())},
      {"balance", Balance.ToString()},
      {"inter_ad", std::to_string(AdsWrapper::ShowInterstitialAdNum())},
      {"video_ad", std::to_string(AdsWrapper::ShowVideoAdNum())},
      {"email", Email},
      {"pay_type", PayTypeName(Type)},
      {"redeem_type", std::to_string(static_cast<int>(redeemType))},
  };
  // Recorded before it leaves, so a kill while it is out cannot let it be paid twice.
  engine::Preferences::SetString(GameDefine::PayoutInFlight, Balance.ToString());
  WebRequest::Create(
      Address(BalancePath), std::move(form),
      [this, Balance, redeemType](const std::string& text) { OnDrawalAnswer(text, Balance, redeemType); },
      [](const std::string& error) {
        engine::Preferences::DeleteKey(GameDefine::PayoutInFlight);
        ReportDrawalFailure(error);
      })
      ->Start();
}

// Settles a payout whose outcome was not learned, taking the noted amount as paid.
void NetModule::SettlePayoutInFlight() {
  const std::string text = engine::Preferences::GetString(GameDefine::PayoutInFlight);
  if (text.empty()) return;
  // Groups the new balance and the removal of the note into one change; saved apart, a stop
  // between them could have the same payout deducted twice.
  engine::Preferences::Transaction change;
  // A note that does not parse or is not positive leaves the balance alone but is still removed
  // below.
  if (const auto amount = Decimal::Parse(text); amount && *amount > Decimal()) {
    engine::Log::Info("NetMoudle-DrawalBalance : a payout of {} was on its way when the game stopped; settled as paid",
                      amount->ToString());
    PlayerDataModule& player = PlayerDataModule::Instance();
    // Takes no more than there is: a note of 50 against a balance of 30 deducts 30 and leaves 0,
    // not -20.
    player.UpdateBalance(-std::min(*amount, player.Balance()));
  }
  engine::Preferences::DeleteKey(GameDefine::PayoutInFlight);
  change.Commit();
}

void NetModule::OnDrawalAnswer(const std::string& text, const Decimal& Balance, RedeemType redeemType) {
  engine::Log::Info("NetMoudle-DrawalBalance-{}", Redact::Answer(text));
  auto answer = ServerAnswers::ParseDrawal(text);
  if (!answer) {
    // Unreadable: whether it was paid is unknown, so the record stays for the next start.
    engine::Log::Error("NetError-DrawalBalance : answer without a state");
    return;
  }
  {
    // The block ends the transaction before the events below fire, so listeners read the balance
    // after the commit.
    engine::Preferences::Transaction change;
    // State 0 means accepted. Only a Permanent redemption lowers the balance here; for other types
    // just the note goes.
    if (answer->state == 0 && redeemType == RedeemType::Permanent) PlayerDataModule::Instance().UpdateBalance(-Balance);
    engine::Preferences::DeleteKey(GameDefine::PayoutInFlight);
    change.Commit();
  }
  if (answer->state == 0 && redeemType == RedeemType::Permanent)
    EventManager::Instance().TriggerEvent(EventName::UI_EVENT_CASH_UPDATE);
  // The server's own message wins; without one, state 0 gives AcceptedMsg and any other state
  // RefusedMsg.
  std::string msg = answer->msg.value_or(answer->state == 0 ? AcceptedMsg : RefusedMsg);
  EventManager::Instance().TriggerEvent(EventName::NET_DRAWALBALANCE_STATE,
                                        std::vector<std::any>{std::any(answer->state), std::any(std::move(msg))});
}

void NetModule::ReportDrawalFailure(const std::string& error) {
  engine::Log::Info("NetError-DrawalBalance : {}", Redact::Answer(error));
  // Sends the same pair as a server answer, state then text, so listeners need one handler. State
  // 1 counts as not accepted, and the explicit std::string matters because std::any would
  // otherwise hold a different type from the one OnDrawalAnswer sends.
  EventManager::Instance().TriggerEvent(EventName::NET_DRAWALBALANCE_STATE,
                                        std::vector<std::any>{std::any(1), std::any(std::string(ConnectFailedMsg))});
}
