#pragma once

#include <string>
#include <string_view>

namespace zembra {

class Files {
public:
  // The name cut after the last separator, then before the last ".": "a/b/atlas0@2x.png" gives "atlas0@2x".
  static std::string stripPathAndDotSuffix(std::string_view filename, std::string_view separator = "/");
};

} // namespace zembra
