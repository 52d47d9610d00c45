/*
 * Checks the house-ad feed parser by handing it XML text and comparing the entries it keeps. The
 * helpers turn text into the parser's byte input and flatten the resulting entries into plain
 * strings, so one table can cover filtering, order and rejected input. Separate tests cover the
 * cap on entries and very deep nesting.
 */
#include "online/HouseAdFeed.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The second argument is the game's own App Store id; the case whose link ends in `id1234567`
// relies on this value to be left out.
std::vector<house_ad_feed::Entry> parse(const std::string& text) {
  return house_ad_feed::parse({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, "1234567");
}

// Joins address and picture with a space, so an entry kept without a picture shows as "com.a "
// with the space at its end.
std::vector<std::string> urls(const std::vector<house_ad_feed::Entry>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries)
    out.push_back(e.url + " " + e.picture);
  return out;
}

// Builds nested entities: `a` is ten letters and each of `b` to `j` is ten references to the one
// before. Fully expanded, `b` has 100 characters and `j` has 10 to the power of 10. The slot and
// the picture address are ordinary, so the entity is what makes this feed unacceptable.
std::string bomb() {
  std::string text = "<?xml version=\"1.0\"?><!DOCTYPE f [<!ENTITY a \"aaaaaaaaaa\">";
  for (int i = 1; i < 10; ++i) {
    text += "<!ENTITY " + std::string(1, static_cast<char>('a' + i)) + " \"";
    for (int j = 0; j < 10; ++j)
      text += "&" + std::string(1, static_cast<char>('a' + i - 1)) + ";";
    text += "\">";
  }
  return text + "]><f><ad slotid=\"InterstitialAd\" adurl=\"&j;\" imgurl=\"http://h/p.png\"/></f>";
}

TEST(HouseAdFeed, KeepsInterstitialEntriesOfOtherGamesFromTheLastToTheFirst) {
  struct Case {
    const char* rule;
    std::string feed;
    std::vector<std::string> kept;
  };
  // Expected entries are listed from the end of the feed: in the first case `com.b` comes before
  // `com.a`, and the query `?v=3` is cut from the picture's address. Input that cannot be accepted
  // gives an empty list, not an error.
  const Case cases[] = {
      {"three entries, the game's own left out, numbered from the end",
       "<feed><ad slotid='InterstitialAd' adurl='com.a' imgurl='http://h/a.png'/>"
       "<group><ad slotid='x_InterstitialAd_y' adurl='com.korvaxa2.free' imgurl='http://h/k.png'/></group>"
       "<ad slotid='InterstitialAd' adurl='com.b' imgurl='https://h/b.png?v=3'/></feed>",
       {"com.b https://h/b.png", "com.a http://h/a.png"}},
      {"the App Store id is the game's own too",
       "<f><ad slotid='InterstitialAd' adurl='https://apps.apple.com/app/id1234567' imgurl='http://h/a.png'/></f>",
       {}},
      {"no slot or another slot is not kept",
       "<f><ad adurl='com.a' imgurl='http://h/a.png'/><ad slotid='Banner' adurl='com.b' imgurl='http://h/b.png'/></f>",
       {}},
      {"a picture at no web address keeps its entry and number, without a picture",
       "<f><ad slotid='InterstitialAd' adurl='com.a' imgurl='file:///etc/passwd'/>"
       "<ad slotid='InterstitialAd' adurl='com.b' imgurl='http://h/b.png'/></f>",
       {"com.b http://h/b.png", "com.a "}},
      {"malformed XML", "<f><ad slotid='InterstitialAd' adurl='com.a' imgurl='http://h/a.png'></f>", {}},
      {"not XML", "HTTP 502 Bad Gateway", {}},
      {"an entity bomb", bomb(), {}},
      {"an answer over the size cap",
       "<f><ad slotid='InterstitialAd' adurl='com.a' imgurl='http://h/a.png'/>" +
           std::string(house_ad_feed::kMaxBytes, ' ') + "</f>",
       {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(urls(parse(c.feed)), c.kept) << c.rule;
}

TEST(HouseAdFeed, KeepsAtMostTheCapOfEntries) {
  std::string feed = "<f>";
  // Writes five entries more than the cap. As reading starts from the end, the first one kept is
  // the last one written, numbered `kMaxEntries + 4`.
  for (std::size_t i = 0; i < house_ad_feed::kMaxEntries + 5; ++i)
    feed += "<ad slotid='InterstitialAd' adurl='com.a" + std::to_string(i) + "' imgurl='http://h/a.png'/>";
  const auto kept = parse(feed + "</f>");
  ASSERT_EQ(kept.size(), house_ad_feed::kMaxEntries);
  EXPECT_EQ(kept.front().url, "com.a" + std::to_string(house_ad_feed::kMaxEntries + 4));
}

TEST(HouseAdFeed, ADeepDocumentIsWalkedWithoutRecursion) {
  std::string feed;
  // At 5000 levels a recursive walk would need a stack frame for each level. The entry sits at the
  // very bottom, so finding it proves the walk got all the way down.
  for (int i = 0; i < 5000; ++i)
    feed += "<g>";
  feed += "<ad slotid='InterstitialAd' adurl='com.deep' imgurl='http://h/a.png'/>";
  for (int i = 0; i < 5000; ++i)
    feed += "</g>";
  EXPECT_EQ(urls(parse(feed)), std::vector<std::string>{"com.deep http://h/a.png"});
}

} // namespace
