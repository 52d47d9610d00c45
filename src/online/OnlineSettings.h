#pragma once

// The maker's account ids and addresses: build settings, never secrets. The ids below are placeholders that no
// service knows; the feed address is empty unless the build gives one (-DKORVAXA_HOUSE_ADS_FEED=...), and then the
// game has no house ads.
namespace online_settings {

#ifdef KORVAXA_HOUSE_ADS_FEED
inline constexpr const char* houseAdsFeed = KORVAXA_HOUSE_ADS_FEED;
#else
inline constexpr const char* houseAdsFeed = "";
#endif

inline constexpr const char* appStoreId = "0000000000";
inline constexpr const char* admobBannerIds[] = {"banner-unit-ios", "banner-unit-android"};
inline constexpr const char* admobInterstitialIds[] = {"interstitial-unit-ios", "interstitial-unit-android"};
inline constexpr const char* admobRewardedIos = "rewarded-unit-ios";
inline constexpr const char* admobRewardedAndroid = "rewarded-unit-android";
inline constexpr const char* adColonyAppIos = "adcolony-app-ios";
inline constexpr const char* adColonyZoneIos = "adcolony-zone-ios";
inline constexpr const char* adColonyAppAndroid = "adcolony-app-android";
inline constexpr const char* adColonyZoneAndroid = "adcolony-zone-android";
inline constexpr const char* trackingIdIos = "tracking-id-ios";
inline constexpr const char* trackingIdAndroid = "tracking-id-android";

} // namespace online_settings
