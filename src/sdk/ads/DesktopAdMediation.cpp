/*
 * Simulates an ad service with a queue of timed entries in place of a network. Calls change the
 * state of a unit and queue the rest; Tick, driven by the stage, runs what is due and so fires the
 * events. Full-screen units go from loading to ready and are used up by a show, while banner and
 * MRec units go round between load and refresh timers. Loads, shows and view creation do nothing
 * useful until the delay started by InitializeSdk has run out. One creative counter serves
 * full-screen ads and views alike.
 */
#include "sdk/ads/DesktopAdMediation.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "sdk/Device.h"
#include "sdk/ads/AdCreatives.h"
#include "sdk/ads/AdStage.h"
#include "sdk/ads/InterstitialAdView.h"
#include "sdk/ads/RewardedAdView.h"

namespace sdk {
namespace {

// Clamps at zero, so a setting of -2 reads as 0. The setting is looked up on each call; timers
// already queued keep the delay they were given.
double Seconds(const char* key, double fallback) {
  return std::max(0.0, engine::Settings::GetNumber(key, fallback));
}

}  // namespace

std::unique_ptr<AdMediation> CreateAdMediation() { return std::make_unique<DesktopAdMediation>(); }

DesktopAdMediation::DesktopAdMediation() = default;

// Detach comes before Destroy: should the stage still get an Update after this, it finds no owner
// and does not call Tick on a dead object.
DesktopAdMediation::~DesktopAdMediation() {
  if (auto* stage = stage_.Get()) {
    stage->Detach();
    engine::GameObject::Destroy(stage->gameObject());
  }
}

const char* DesktopAdMediation::KindName(Kind kind) {
  switch (kind) {
    case Kind::Interstitial: return "interstitial";
    case Kind::Rewarded: return "rewarded";
    case Kind::Banner: return "banner";
    case Kind::MRec: return "mrec";
  }
  // The switch has no default, so a compiler can warn when a new Kind lacks a name; this line
  // covers values outside the enum.
  return "";
}

AdStage* DesktopAdMediation::Stage() {
  if (!stage_) stage_ = AdStage::Create(this);
  return stage_.Get();
}

// Even a delay of 0 goes through the queue, so the caller returns before its listeners hear of the
// result. Negative delays count as 0.
void DesktopAdMediation::After(double seconds, std::function<void()> action) {
  Stage();  // the stage's frames drive the queue
  pending_.push_back({engine::Time::unscaledTime() + std::max(0.0, seconds), sequence_++, std::move(action)});
}

void DesktopAdMediation::Tick(double now) {
  // Only what was queued before this tick runs now; what it queues waits for a later frame.
  const uint64_t cutoff = sequence_;
  // The 1e-9 absorbs rounding: an entry due at 3.0 still runs when the clock reads 2.9999999999.
  auto isDue = [&](const Pending& p) { return p.due <= now + 1e-9 && p.sequence < cutoff; };
  if (std::none_of(pending_.begin(), pending_.end(), isDue)) return;
  // The due ones move out in order, the rest close up; both vectors keep their room, so a tick
  // allocates nothing once they have grown.
  std::vector<Pending> due;
  // The actions run from a local vector, so whatever they do to the members cannot disturb the
  // loop over it.
  due.swap(due_);
  size_t kept = 0;
  for (auto& p : pending_) {
    if (isDue(p)) due.push_back(std::move(p));
    else pending_[kept++] = std::move(p);
  }
  pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(kept), pending_.end());
  // Sequences are unique: this is the order by time, then by when they were queued.
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
  });
  // pending_ is settled before the first action runs, because actions may queue more. Such entries
  // land in pending_ after it was scanned, and the next tick is the first to look at them.
  for (auto& p : due) {
    if (p.action) p.action();
    else RunViewTimer(p);
  }
  due.clear();
  due_.swap(due);
}

// A missing network is reported ahead of the fill rate. errorCode is written only on failure, so
// callers start it at 0.
bool DesktopAdMediation::Fill(int& errorCode) const {
  if (!Device::IsNetworkReachable()) {
    errorCode = AdErrorCode::NoNetwork;
    return false;
  }
  // A rate of 0.25 fills when the draw is below 0.25. A setting of 1.7 is clamped to 1 and fills
  // each time; 0 does not fill at all.
  const double rate = std::clamp(engine::Settings::GetNumber("ads_fill_rate", 1.0), 0.0, 1.0);
  // Certain outcomes draw nothing, so the game's random sequence is untouched by default.
  const bool filled = rate >= 1 || (rate > 0 && engine::Random::Value() < rate);
  if (!filled) errorCode = AdErrorCode::NoFill;
  return filled;
}

// Only the first call has an effect: a later one, during or after the delay, returns at once and
// its callback is not kept.
void DesktopAdMediation::InitializeSdk(std::function<void()> callback) {
  if (initialized_ || initializing_) return;
  initializing_ = true;
  if (verbose_) engine::Log::Info("DesktopAds initialising (key of {} characters)", sdkKey_.size());
  After(Seconds("ads_init_delay_s", 1), [this, callback = std::move(callback)] {
    // The flags change before the event and the callback run, so either of them may load ads or
    // create views straight away.
    initializing_ = false;
    initialized_ = true;
    if (verbose_) engine::Log::Info("DesktopAds initialised");
    if (OnSdkInitializedEvent) OnSdkInitializedEvent();
    if (callback) callback();
  });
}

void DesktopAdMediation::SetHasUserConsent(bool consent) {
  consent_ = consent;
  if (verbose_) engine::Log::Info("DesktopAds has user consent {}", consent);
}

// ---- interstitials and rewarded videos ----

bool DesktopAdMediation::IsInterstitialReady(const std::string& adUnitId) const {
  // find, unlike operator[], does not add an entry, so asking about an unknown unit leaves no
  // trace.
  auto it = interstitials_.find(adUnitId);
  return initialized_ && it != interstitials_.end() && it->second.ready;
}

bool DesktopAdMediation::IsRewardedAdReady(const std::string& adUnitId) const {
  auto it = rewardeds_.find(adUnitId);
  return initialized_ && it != rewardeds_.end() && it->second.ready;
}

// The first load of an id creates its unit; the outcome comes later as a loaded or failed event. A
// failed load leaves both flags false, so the caller can ask again, but nothing here retries by
// itself.
void DesktopAdMediation::LoadFullScreen(Kind kind, const std::string& adUnitId) {
  if (!initialized_) {
    engine::Log::Error("DesktopAds {} load before the SDK is initialised", KindName(kind));
    return;
  }
  auto& unit = (kind == Kind::Interstitial ? interstitials_ : rewardeds_)[adUnitId];
  if (unit.ready || unit.loading) return;  // one ad per unit, one load at a time
  unit.loading = true;
  if (verbose_) engine::Log::Info("DesktopAds loading {} {}", KindName(kind), adUnitId);
  After(Seconds("ads_load_time_s", 2), [this, kind, adUnitId] {
    auto& u = (kind == Kind::Interstitial ? interstitials_ : rewardeds_)[adUnitId];
    u.loading = false;
    int code = 0;
    auto& events = EventsOf(kind);
    if (Fill(code)) {
      // Set before the event, so a listener may show the ad from within it.
      u.ready = true;
      if (events.OnAdLoadedEvent) events.OnAdLoadedEvent(adUnitId);
    } else if (events.OnAdLoadFailedEvent) {
      events.OnAdLoadFailedEvent(adUnitId, code);
    }
  });
}

void DesktopAdMediation::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
  ShowFullScreen(Kind::Interstitial, adUnitId, placement);
}

void DesktopAdMediation::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
  ShowFullScreen(Kind::Rewarded, adUnitId, placement);
}

// Results are reported through events on a tick, not to the caller. Before initialisation the call
// is ignored without an event.
void DesktopAdMediation::ShowFullScreen(Kind kind, const std::string& adUnitId, const std::string& placement) {
  if (!initialized_) return;
  auto& events = EventsOf(kind);
  // The id is copied into the closure because the caller's string may be gone when the entry runs.
  auto fail = [this, &events, adUnitId](int code) {
    After(0, [&events, adUnitId, code] {
      if (events.OnAdDisplayFailedEvent) events.OnAdDisplayFailedEvent(adUnitId, code);
    });
  };
  auto& units = kind == Kind::Interstitial ? interstitials_ : rewardeds_;
  auto it = units.find(adUnitId);
  // NotReady covers a unit that was never loaded, one still loading or already used up, and
  // another full-screen ad being up. In the last case the unit keeps its ready ad for a later
  // show.
  if (it == units.end() || !it->second.ready || fullScreen_) return fail(AdErrorCode::NotReady);
  it->second.ready = false;  // an ad is shown once, whether or not it makes it to the screen
  if (engine::Settings::GetBool("ads_force_display_fail", false)) return fail(AdErrorCode::DisplayFailed);

  engine::Log::Info("DesktopAds showing {} at placement {}", KindName(kind), placement);
  const auto& ad = AdCreatives::At(nextCreative_++);
  auto onClick = [this, kind, adUnitId] {
    engine::Log::Info("DesktopAds {} clicked: a phone would open the store page here", KindName(kind));
    After(0, [this, kind, adUnitId] {
      if (auto& e = EventsOf(kind); e.OnAdClickedEvent) e.OnAdClickedEvent(adUnitId);
    });
  };
  // Not queued like the click: the view goes at once, and only the hidden event waits for a tick.
  auto onClose = [this, kind, adUnitId] { CloseFullScreen(kind, adUnitId); };
  engine::GameObject* view = nullptr;
  if (kind == Kind::Interstitial) {
    view = InterstitialAdView::Build(Stage()->gameObject(), ad, Seconds("ads_close_delay_s", 3), onClick, onClose)
               ->gameObject();
  } else {
    // The view calls this when the video has run to its end. A skip calls onClose alone, so the
    // hidden event then comes without a reward event.
    auto onRewarded = [this, adUnitId] {
      After(0, [this, adUnitId] {
        if (Rewarded.OnAdReceivedRewardEvent) Rewarded.OnAdReceivedRewardEvent(adUnitId);
      });
    };
    view = RewardedAdView::Build(Stage()->gameObject(), ad, Seconds("ads_video_length_s", 5), onClick, onRewarded,
                                 onClose)
               ->gameObject();
  }
  view->SetAsLastSibling();
  fullScreen_ = view;
  // Queued before a click or a close can be, so listeners hear of the display first: entries with
  // the same due time run in the order they were queued.
  After(0, [&events, adUnitId] {
    if (events.OnAdDisplayedEvent) events.OnAdDisplayedEvent(adUnitId);
  });
}

void DesktopAdMediation::CloseFullScreen(Kind kind, const std::string& adUnitId) {
  if (auto* view = fullScreen_.Get()) engine::GameObject::Destroy(view);
  // Cleared here rather than with the event, so a listener to OnAdHiddenEvent can already show the
  // next full-screen ad.
  fullScreen_ = nullptr;
  After(0, [this, kind, adUnitId] {
    if (auto& e = EventsOf(kind); e.OnAdHiddenEvent) e.OnAdHiddenEvent(adUnitId);
  });
}

// ---- banner and MRec ----

void DesktopAdMediation::CreateBanner(const std::string& adUnitId, AdViewPosition position) {
  CreateView(Kind::Banner, adUnitId, position);
}

void DesktopAdMediation::CreateMRec(const std::string& adUnitId, AdViewPosition position) {
  CreateView(Kind::MRec, adUnitId, position);
}

// The colour goes in when the banner is built, so a change needs a rebuild; for a hidden banner
// that only marks it stale. Unknown ids are ignored.
void DesktopAdMediation::SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) {
  auto it = banners_.find(adUnitId);
  if (it == banners_.end()) return;
  it->second.background = color;
  RebuildView(Kind::Banner, adUnitId, it->second);
}

// A new unit starts hidden and without a view. It appears once it has both been shown and had a
// load filled, in either order. Creating an id that exists changes nothing, not even its position.
void DesktopAdMediation::CreateView(Kind kind, const std::string& adUnitId, AdViewPosition position) {
  if (!initialized_) return;
  auto& views = ViewsOf(kind);
  if (views.count(adUnitId)) return;
  auto& unit = views[adUnitId];
  unit.position = position;
  unit.background = kind == Kind::Banner ? engine::Color::White() : engine::Color::Clear();
  // Numbers start at 1 and are not reused: if unit 4 is destroyed and its id created again, the
  // new unit is 5 and the timers of 4 match nothing.
  unit.generation = ++lastGeneration_;
  LoadView(kind, unit.generation);
}

// Banners and MRecs load on creation and refresh themselves while they exist.
void DesktopAdMediation::LoadView(Kind kind, uint64_t generation) {
  Stage();  // the stage's frames drive the queue
  // The values follow the order of Pending's fields. The null action is what makes Tick pass the
  // entry to RunViewTimer.
  pending_.push_back({engine::Time::unscaledTime() + Seconds("ads_load_time_s", 2), sequence_++, nullptr, kind,
                      ViewTimer::Loaded, generation});
}

// A Loaded timer settles the fill and queues a Refresh, which in turn queues the next load. With
// the default settings the first ad comes 2 s after creation and a new one about every 32 s: 30 s
// of waiting plus 2 s of loading.
void DesktopAdMediation::RunViewTimer(const Pending& timer) {
  auto& views = ViewsOf(timer.kind);
  auto it = std::find_if(views.begin(), views.end(), [&](const auto& v) { return v.second.generation == timer.generation; });
  if (it == views.end()) return;
  const std::string& adUnitId = it->first;
  ViewUnit& unit = it->second;
  if (timer.timer == ViewTimer::Refresh) {
    LoadView(timer.kind, timer.generation);
    return;
  }
  auto& events = ViewEventsOf(timer.kind);
  int code = 0;
  // A failed fill leaves loaded and creative alone, so an ad from an earlier load stays up.
  if (Fill(code)) {
    unit.loaded = true;
    unit.creative = nextCreative_++;
    RebuildView(timer.kind, adUnitId, unit);
    if (events.OnAdLoadedEvent) events.OnAdLoadedEvent(adUnitId);
  } else if (events.OnAdLoadFailedEvent) {
    events.OnAdLoadFailedEvent(adUnitId, code);
  }
  // A listener may have destroyed the unit: a refresh then finds no one.
  const double refresh = Seconds("ads_refresh_s", 30);
  // Zero turns refreshing off. Otherwise the timers go on while the view is hidden, and a failed
  // load gets its next chance this way.
  if (refresh > 0)
    pending_.push_back({engine::Time::unscaledTime() + refresh, sequence_++, nullptr, timer.kind, ViewTimer::Refresh,
                        timer.generation});
}

void DesktopAdMediation::SetViewVisible(Kind kind, const std::string& adUnitId, bool visible) {
  auto& views = ViewsOf(kind);
  auto it = views.find(adUnitId);
  if (it == views.end()) return;
  // Must be set before the rebuild: RebuildView reads it and would put the work off again if it
  // were still false.
  it->second.visible = visible;
  if (visible && it->second.stale) RebuildView(kind, adUnitId, it->second);
  if (auto* view = it->second.view.Get()) view->SetActive(visible);
}

void DesktopAdMediation::DestroyView(Kind kind, const std::string& adUnitId) {
  auto& views = ViewsOf(kind);
  auto it = views.find(adUnitId);
  if (it == views.end()) return;
  if (auto* view = it->second.view.Get()) engine::GameObject::Destroy(view);
  views.erase(it);  // pending loads see the unit gone
}

void DesktopAdMediation::RebuildView(Kind kind, const std::string& adUnitId, ViewUnit& unit) {
  // No one sees a hidden view: building it at each refresh would only churn memory.
  unit.stale = !unit.visible;
  if (unit.stale) return;
  if (auto* old = unit.view.Get()) engine::GameObject::Destroy(old);
  unit.view = nullptr;
  // Nothing has filled yet; the Loaded timer will call this again.
  if (!unit.loaded) return;
  const auto& ad = AdCreatives::At(unit.creative);
  auto onClick = [this, kind, adUnitId] { ClickView(kind, adUnitId); };
  engine::GameObject* view = kind == Kind::Banner
                                 ? AdCreatives::BuildBanner(Stage()->gameObject(), ad, unit.background, onClick)
                                 : AdCreatives::BuildMRec(Stage()->gameObject(), ad, onClick);
  // Only a centred banner and a bottom-centre MRec are moved; other pairings keep the placement
  // their builder gave them.
  if (unit.position == AdViewPosition::Centered && kind == Kind::Banner) {
    auto& r = view->rect();
    r.anchorMin = r.anchorMax = r.pivot = {0.5f, 0.5f};
    r.sizeDelta = {1080, 150};
  } else if (unit.position == AdViewPosition::BottomCenter && kind == Kind::MRec) {
    auto& r = view->rect();
    r.anchorMin = r.anchorMax = r.pivot = {0.5f, 0};
  }
  // Full-screen ads stay on top of the banner and the MRec.
  view->SetAsFirstSibling();
  view->SetActive(unit.visible);
  unit.view = view;
}

// Clicked and expanded fire together, collapsed about a second later. The events go by id alone,
// so the collapse still follows if the unit was destroyed in between.
void DesktopAdMediation::ClickView(Kind kind, const std::string& adUnitId) {
  engine::Log::Info("DesktopAds {} clicked: a phone would open the store page here", KindName(kind));
  After(0, [this, kind, adUnitId] {
    auto& e = ViewEventsOf(kind);
    if (e.OnAdClickedEvent) e.OnAdClickedEvent(adUnitId);
    if (e.OnAdExpandedEvent) e.OnAdExpandedEvent(adUnitId);
  });
  After(1, [this, kind, adUnitId] {
    if (auto& e = ViewEventsOf(kind); e.OnAdCollapsedEvent) e.OnAdCollapsedEvent(adUnitId);
  });
}

}  // namespace sdk
