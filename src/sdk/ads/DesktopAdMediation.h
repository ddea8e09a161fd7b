#pragma once
// The desktop stand-in for the ad mediation service: it initialises after a moment, loads house
// ads with a fill rate and a load time, can fail to display, and shows real full-screen ads,
// a banner and an MRec drawn above everything. All timing is on the engine's unscaled clock and
// random fill comes from the game's generator, so headless runs are repeatable.
//
// Settings: "ads_init_delay_s" (1), "ads_load_time_s" (2), "ads_fill_rate" (1.0),
// "ads_force_display_fail" (false), "ads_video_length_s" (5), "ads_close_delay_s" (3),
// "ads_refresh_s" (30, banner and MRec refresh).
#include <cstdint>
#include <map>
#include <vector>

#include "engine/Object.h"
#include "sdk/ads/AdMediation.h"

namespace sdk {

class AdStage;

class DesktopAdMediation : public AdMediation {
 public:
  DesktopAdMediation();
  ~DesktopAdMediation() override;

  void SetVerboseLogging(bool enabled) override { verbose_ = enabled; }
  void SetSdkKey(const std::string& key) override { sdkKey_ = key; }
  void InitializeSdk(std::function<void()> callback = nullptr) override;
  bool IsInitialized() const override { return initialized_; }
  void SetHasUserConsent(bool consent) override;

  void LoadInterstitial(const std::string& adUnitId) override { LoadFullScreen(Kind::Interstitial, adUnitId); }
  bool IsInterstitialReady(const std::string& adUnitId) const override;
  void ShowInterstitial(const std::string& adUnitId, const std::string& placement) override;

  void LoadRewardedAd(const std::string& adUnitId) override { LoadFullScreen(Kind::Rewarded, adUnitId); }
  bool IsRewardedAdReady(const std::string& adUnitId) const override;
  void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) override;

  void CreateBanner(const std::string& adUnitId, AdViewPosition position) override;
  void SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) override;
  void ShowBanner(const std::string& adUnitId) override { SetViewVisible(Kind::Banner, adUnitId, true); }
  void HideBanner(const std::string& adUnitId) override { SetViewVisible(Kind::Banner, adUnitId, false); }
  void DestroyBanner(const std::string& adUnitId) override { DestroyView(Kind::Banner, adUnitId); }

  void CreateMRec(const std::string& adUnitId, AdViewPosition position) override;
  void ShowMRec(const std::string& adUnitId) override { SetViewVisible(Kind::MRec, adUnitId, true); }
  void HideMRec(const std::string& adUnitId) override { SetViewVisible(Kind::MRec, adUnitId, false); }
  void DestroyMRec(const std::string& adUnitId) override { DestroyView(Kind::MRec, adUnitId); }

  // A full-screen ad is on screen.
  bool IsShowingFullScreen() const { return static_cast<bool>(fullScreen_); }
  bool HasUserConsent() const { return consent_; }

  // The stage calls this every frame with the unscaled clock.
  void Tick(double now);

 private:
  enum class Kind { Interstitial, Rewarded, Banner, MRec };
  struct FullScreenUnit {
    bool loading = false;
    bool ready = false;
  };
  struct ViewUnit {
    AdViewPosition position = AdViewPosition::Centered;
    engine::Color background = engine::Color::Clear();
    bool loaded = false;
    bool visible = false;
    int creative = 0;
    bool stale = false;  // a load or a colour came while hidden: built when shown
    uint64_t generation = 0;  // this unit's own: the timers of a unit since destroyed find no one
    engine::Ref<engine::GameObject> view;
  };
  // A view's own timers: its load coming in, its next refresh. They carry no closure, so the
  // refresh every half minute allocates nothing.
  enum class ViewTimer : uint8_t { None, Loaded, Refresh };
  struct Pending {
    double due;
    uint64_t sequence;
    std::function<void()> action;  // empty for a view's timer
    Kind kind = Kind::Banner;
    ViewTimer timer = ViewTimer::None;
    uint64_t generation = 0;
  };

  static const char* KindName(Kind kind);
  FullScreenAdEvents& EventsOf(Kind kind) { return kind == Kind::Interstitial ? Interstitial : Rewarded; }
  AdViewEvents& ViewEventsOf(Kind kind) { return kind == Kind::Banner ? Banner : MRec; }
  std::map<std::string, ViewUnit>& ViewsOf(Kind kind) { return kind == Kind::Banner ? banners_ : mrecs_; }

  // Runs `action` on a later frame, `seconds` from now.
  void After(double seconds, std::function<void()> action);
  bool Fill(int& errorCode) const;
  AdStage* Stage();

  void LoadFullScreen(Kind kind, const std::string& adUnitId);
  void ShowFullScreen(Kind kind, const std::string& adUnitId, const std::string& placement);
  void CloseFullScreen(Kind kind, const std::string& adUnitId);

  void CreateView(Kind kind, const std::string& adUnitId, AdViewPosition position);
  void LoadView(Kind kind, uint64_t generation);
  void RunViewTimer(const Pending& timer);
  void SetViewVisible(Kind kind, const std::string& adUnitId, bool visible);
  void DestroyView(Kind kind, const std::string& adUnitId);
  void RebuildView(Kind kind, const std::string& adUnitId, ViewUnit& unit);
  void ClickView(Kind kind, const std::string& adUnitId);

  bool verbose_ = false;
  bool initializing_ = false;
  bool initialized_ = false;
  bool consent_ = false;
  std::string sdkKey_;
  std::map<std::string, FullScreenUnit> interstitials_, rewardeds_;
  std::map<std::string, ViewUnit> banners_, mrecs_;
  engine::Ref<engine::GameObject> fullScreen_;
  int nextCreative_ = 0;

  std::vector<Pending> pending_;
  std::vector<Pending> due_;  // kept between ticks for its room
  uint64_t sequence_ = 0;
  uint64_t lastGeneration_ = 0;
  engine::Ref<AdStage> stage_;
};

}  // namespace sdk
