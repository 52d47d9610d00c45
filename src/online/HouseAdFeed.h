#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The house-ad feed: an XML document whose `ad` elements, at any depth, name an interstitial slot, the advertised
// application's link and its picture. The feed comes from the web, so it is read without entity expansion and
// within caps, and a picture is fetched only from an http(s) address.
namespace house_ad_feed {

struct Entry {
  std::string url;     // the `adurl` attribute
  std::string picture; // `imgurl` cut at its first '?'; empty when that is no http(s) address
};

// Larger answers are not read at all.
inline constexpr std::size_t kMaxBytes = 64 * 1024;
// At most this many entries are kept.
inline constexpr std::size_t kMaxEntries = 16;

// The kept entries, from the document's last `ad` element to its first: those whose `slotid` contains
// "InterstitialAd" and whose `adurl` names neither the game ("korvaxa2") nor its App Store id. Empty for an
// answer that is too large, not well-formed XML, or declares a document type.
std::vector<Entry> parse(std::span<const std::uint8_t> bytes, const std::string& appStoreId);

} // namespace house_ad_feed
