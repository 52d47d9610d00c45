/*
 * Converts manifest values for the mold readers and settles what a null or a missing key means.
 * Readers pair require with a conversion, so a required key must be present but may hold null. The
 * optional readers treat a missing key and a null alike.
 */
#include "zembra/mold/Json.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace zembra {

const Json& require(const Json& o, const std::string& field) {
  if (!o.is_object())
    throw std::runtime_error("Required field '" + field + "' not present in " + o.dump());
  const auto it = o.find(field);
  if (it == o.end())
    throw std::runtime_error("Required field '" + field + "' not present in " + o.dump());
  return *it;
}

double toNumber(const Json& v) {
  return v.is_null() ? 0.0 : v.get<double>();
}

// -2.7 gives -2, and 3000000000 gives 2147483647. The limits are checked before the cast, because
// casting a double outside the range is undefined.
std::int32_t toInt(const Json& v) {
  const double d = std::trunc(toNumber(v));
  if (std::isnan(d))
    return 0;
  if (d <= std::numeric_limits<std::int32_t>::min())
    return std::numeric_limits<std::int32_t>::min();
  if (d >= std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(d);
}

std::string toText(const Json& v) {
  return v.is_null() ? std::string() : v.get<std::string>();
}

// Unlike toText, this keeps an absent text apart from an empty one.
std::optional<std::string> optionalText(const Json& o, const char* key) {
  const auto it = o.find(key);
  if (it == o.end() || it->is_null())
    return std::nullopt;
  return it->get<std::string>();
}

// The fallback covers a missing key or a null only; a value of another type throws.
double numberOr(const Json& o, const char* key, double fallback) {
  const auto it = o.find(key);
  return it == o.end() || it->is_null() ? fallback : it->get<double>();
}

bool boolOr(const Json& o, const char* key, bool fallback) {
  const auto it = o.find(key);
  return it == o.end() || it->is_null() ? fallback : it->get<bool>();
}

// A null element throws here, where toNumber would read it as 0.
double element(const Json& v, std::size_t i) {
  return v.at(i).get<double>();
}

const Json& list(const Json& v) {
  // Static because the function returns a reference. Otherwise the result refers to `v` itself,
  // which must outlive it.
  static const Json empty = Json::array();
  if (v.is_null())
    return empty;
  if (!v.is_array())
    throw std::runtime_error("Expected a list but found " + v.dump());
  return v;
}

} // namespace zembra
