// The one-pass reading of a frame that comes before parsing: it must take exactly what the JSON parser takes, and
// name what the parsed object holds.
#include "server/core/FrameScan.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using nlohmann::json;
using Shape = room::FrameScan::Shape;

// Adds depth levels of arrays. Placed inside an object, nested(7) reaches depth 8, the deepest
// accepted, and nested(8) reaches 9.
std::string nested(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

TEST(FrameScan, ReadsWhatTheParserReadsAndNamesTheRequest) {
  struct Case {
    const char* rule;
    // A std::string rather than a C string, so that a frame can hold a NUL byte and its full
    // length is still scanned.
    std::string frame;
    Shape shape;
    // The op if it is a text of at most 32 UTF-16 units, otherwise empty. Only the outermost
    // object counts, and the last of repeated keys wins, even when its value is not a text.
    std::string echoed;
    json rid;
    // False when a rid is present but is not an integer that fits 64 bits, signed or unsigned. A
    // missing rid is valid and reads as null, and so does the rid of a malformed or too deep
    // frame.
    bool ridValid;
  };
  // Built by count, because a string made from the literal "\0" would end at once and be empty.
  const std::string nul(1, '\0');
  std::string emoji16;
  // One emoji is four bytes and two UTF-16 units, so sixteen make 64 bytes but exactly the 32
  // units allowed. One more letter makes 33, and the op is no longer echoed.
  for (int i = 0; i < 16; ++i)
    emoji16 += "\xf0\x9f\x98\x80";
  // The last case is broken as well as too deep and still reads as TooDeep, since the depth is
  // passed before the stray commas are reached.
  const Case cases[] = {
      {"a request", R"({"op":"chat","rid":7,"text":"hi"})", Shape::Object, "chat", 7, true},
      {"spaces everywhere", " \t\r\n{ \"op\" : \"move\" , \"rid\" : -3 } \n", Shape::Object, "move", -3, true},
      {"an escaped key and value", R"({"\u006fp":"c\u0068at"})", Shape::Object, "chat", nullptr, true},
      {"the last of repeated keys", R"({"op":"a","rid":1,"op":"b","rid":2})", Shape::Object, "b", 2, true},
      {"an op that is not a text", R"({"op":"a","op":5})", Shape::Object, "", nullptr, true},
      {"an op of 32 units", "{\"op\":\"" + std::string(32, 'o') + "\"}", Shape::Object, std::string(32, 'o'), nullptr,
       true},
      {"an op of 33 units", "{\"op\":\"" + std::string(32, 'o') + "\\u00e9\"}", Shape::Object, "", nullptr, true},
      {"an op of 16 emoji, 32 units", "{\"op\":\"" + emoji16 + "\"}", Shape::Object, emoji16, nullptr, true},
      {"an op of 16 emoji and a letter", "{\"op\":\"" + emoji16 + "a\"}", Shape::Object, "", nullptr, true},
      {"a nested op is not the request's", R"({"x":{"op":"a","rid":1}})", Shape::Object, "", nullptr, true},
      {"the largest unsigned rid", R"({"rid":18446744073709551615})", Shape::Object, "", 18446744073709551615u, true},
      {"a rid past 64 bits", R"({"rid":18446744073709551616})", Shape::Object, "", nullptr, false},
      {"the smallest signed rid", R"({"rid":-9223372036854775808})", Shape::Object, "", INT64_MIN, true},
      {"a rid below it", R"({"rid":-9223372036854775809})", Shape::Object, "", nullptr, false},
      {"a rid with a fraction", R"({"rid":1.0})", Shape::Object, "", nullptr, false},
      {"a rid with an exponent", R"({"rid":1e2})", Shape::Object, "", nullptr, false},
      {"a rid of minus nought", R"({"rid":-0})", Shape::Object, "", 0, true},
      {"a rid that is a text", R"({"rid":"1"})", Shape::Object, "", nullptr, false},
      {"a byte order mark", "\xef\xbb\xbf{\"op\":\"a\"}", Shape::Object, "a", nullptr, true},
      {"half a byte order mark", "\xef\xbb{\"op\":\"a\"}", Shape::Malformed, "", nullptr, true},
      {"a NUL after the object ends the frame", "{\"op\":\"a\"}" + nul + "garbage", Shape::Object, "a", nullptr, true},
      {"a NUL inside the object", "{\"op\":\"a\"" + nul + "}", Shape::Malformed, "", nullptr, true},
      {"a NUL inside a text", "{\"op\":\"a" + nul + "\"}", Shape::Malformed, "", nullptr, true},
      {"a surrogate pair", R"({"op":"\ud83d\ude00"})", Shape::Object, "\xf0\x9f\x98\x80", nullptr, true},
      {"a lone high surrogate", R"({"op":"\ud83d"})", Shape::Malformed, "", nullptr, true},
      {"a lone low surrogate", R"({"op":"\ude00"})", Shape::Malformed, "", nullptr, true},
      {"an overlong UTF-8 sequence", "{\"op\":\"\xc0\xaf\"}", Shape::Malformed, "", nullptr, true},
      {"an encoded surrogate", "{\"op\":\"\xed\xa0\x80\"}", Shape::Malformed, "", nullptr, true},
      {"past U+10FFFF", "{\"op\":\"\xf4\x90\x80\x80\"}", Shape::Malformed, "", nullptr, true},
      {"a control character", "{\"op\":\"\t\"}", Shape::Malformed, "", nullptr, true},
      {"a trailing comma", R"({"op":"a",})", Shape::Malformed, "", nullptr, true},
      {"a leading zero", R"({"rid":01})", Shape::Malformed, "", nullptr, true},
      {"two values", R"({"op":"a"}{})", Shape::Malformed, "", nullptr, true},
      {"nothing", "", Shape::Malformed, "", nullptr, true},
      {"an array", R"(["op","a"])", Shape::OtherValue, "", nullptr, true},
      {"a literal", "true", Shape::OtherValue, "", nullptr, true},
      {"eight deep", "{\"op\":\"a\",\"x\":" + nested(7) + "}", Shape::Object, "a", nullptr, true},
      {"nine deep", "{\"op\":\"a\",\"x\":" + nested(8) + "}", Shape::TooDeep, "", nullptr, true},
      {"deep and broken past the depth", "{\"op\":\"a\",\"x\":" + nested(8) + ",,}", Shape::TooDeep, "", nullptr, true},
  };
  for (const auto& c : cases) {
    const room::FrameScan scan(c.frame);
    EXPECT_EQ(scan.shape(), c.shape) << c.rule;
    EXPECT_EQ(scan.echoed(), c.echoed) << c.rule;
    // nlohmann::json compares integers by value, so a signed 7 in the table equals an unsigned 7
    // from the scan.
    EXPECT_EQ(scan.rid(), c.rid) << c.rule;
    EXPECT_EQ(scan.ridValid(), c.ridValid) << c.rule;
    // Left out because the depth limit is the scan's own: the parser accepts the frame that is
    // nine deep.
    if (c.shape != Shape::TooDeep) {
      // With exceptions switched off, parse returns a discarded value for bad input. Like the
      // scan, the parser takes a NUL after the object as the end of input.
      EXPECT_EQ(!json::parse(c.frame, nullptr, false).is_discarded(), c.shape != Shape::Malformed)
          << c.rule << ": the parser agrees";
    }
  }
}

} // namespace
