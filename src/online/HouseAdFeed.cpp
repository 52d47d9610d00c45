#include "online/HouseAdFeed.h"

#include "engine/platform/Urls.h"

#include <pugixml.hpp>

namespace house_ad_feed {

std::vector<Entry> parse(std::span<const std::uint8_t> bytes, const std::string& appStoreId) {
  if (bytes.size() > kMaxBytes)
    return {};
  pugi::xml_document doc;
  // Entities other than the five predefined are never expanded; a feed has no need of a document type, so one
  // that declares any (an entity bomb's way in) is refused whole.
  if (!doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_doctype))
    return {};
  // Every `ad` element in document order, without recursion: a deep document must not exhaust the stack.
  std::vector<pugi::xml_node> ads;
  std::vector<pugi::xml_node> open{doc};
  while (!open.empty()) {
    const pugi::xml_node node = open.back();
    open.pop_back();
    if (node.type() == pugi::node_doctype)
      return {};
    if (node.type() == pugi::node_element && std::string_view(node.name()) == "ad")
      ads.push_back(node);
    std::vector<pugi::xml_node> children;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
      if (child.type() == pugi::node_element || child.type() == pugi::node_doctype)
        children.push_back(child);
    open.insert(open.end(), children.rbegin(), children.rend());
  }
  std::vector<Entry> kept;
  for (auto ad = ads.rbegin(); ad != ads.rend() && kept.size() < kMaxEntries; ++ad) {
    const std::string slot = ad->attribute("slotid").value();
    const std::string url = ad->attribute("adurl").value();
    std::string picture = ad->attribute("imgurl").value();
    if (slot.find("InterstitialAd") == std::string::npos || url.find("korvaxa2") != std::string::npos ||
        (!appStoreId.empty() && url.find(appStoreId) != std::string::npos))
      continue;
    picture = picture.substr(0, picture.find('?'));
    // The entry keeps its number; a picture at no web address simply never loads.
    if (!engine::isWebUrl(picture))
      picture.clear();
    kept.push_back({url, std::move(picture)});
  }
  return kept;
}

} // namespace house_ad_feed
