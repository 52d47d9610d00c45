#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace zembra {

// Key order is kept so that an object written back in an error message reads as it stood in the manifest.
using Json = nlohmann::ordered_json;

// The value of a required key; a present null passes. Throws "Required field '<field>' not present in <json>".
const Json& require(const Json& o, const std::string& field);

// Conversions of manifest values. A null reads as the type's empty value; a value of another type is a type
// error of the JSON library.
double toNumber(const Json& v);
// Integer fields cut a fractional number towards zero, held within the 32-bit range (NaN gives 0).
std::int32_t toInt(const Json& v);
std::string toText(const Json& v);
std::optional<std::string> optionalText(const Json& o, const char* key);
double numberOr(const Json& o, const char* key, double fallback);
bool boolOr(const Json& o, const char* key, bool fallback);
// Element `i` of the array `v`, as a number; an array too short is an out-of-range error of the JSON library.
double element(const Json& v, std::size_t i);
// The elements of a list value (a null reads as an empty list).
const Json& list(const Json& v);

} // namespace zembra
