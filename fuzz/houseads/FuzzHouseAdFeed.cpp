// The house-ad feed comes from the web: any bytes must parse to a list within the caps, or to none.
#include "online/HouseAdFeed.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto entries = house_ad_feed::parse({data, size}, "1234567");
  if (entries.size() > house_ad_feed::kMaxEntries)
    std::abort();
  for (const auto& entry : entries)
    if (entry.picture.find('?') != std::string::npos || entry.url.find("korvaxa2") != std::string::npos)
      std::abort();
  return 0;
}
