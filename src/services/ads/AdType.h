#pragma once
// The kinds of ad.
enum class AdType { Interstitial = 0, RewardedVideo = 1, Banner = 2 };
