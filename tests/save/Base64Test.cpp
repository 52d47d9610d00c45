/*
 * Checks Base64 in both directions on fixed pairs, then the decoder alone on irregular text, then
 * a round trip over all byte values.
 */
#include "model/Base64.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct Case {
  const char* rule;
  std::string bytes;
  std::string text;
};

// Strings holding zero bytes are given a length, because a plain literal would end at the first
// zero.
const Case encodings[] = {
    {"nothing gives nothing", "", ""},
    {"one byte pads with two", "f", "Zg=="},
    {"two bytes pad with one", "fo", "Zm8="},
    {"three bytes need no padding", "foo", "Zm9v"},
    {"six bytes are two groups", "foobar", "Zm9vYmFy"},
    {"high bits use plus and slash", std::string("\xfb\xff\xfe", 3), "+//+"},
    {"zero bytes are kept", std::string("\0\0", 2), "AAA="},
    {"UTF-8 passes byte for byte", "\xc3\xa9t\xc3\xa9", "w6l0w6k="},
};

TEST(Base64, EncodesAndDecodesStandardGroups) {
  for (const Case& c : encodings) {
    EXPECT_EQ(Base64::encode(c.bytes), c.text) << c.rule;
    EXPECT_EQ(Base64::decode(c.text), c.bytes) << c.rule;
  }
}

// Decoded only, as encoding the bytes would not give these texts back. A lone character holds 6
// bits, too few for a byte; two hold 12, enough for one.
const Case stops[] = {
    {"a space ends the text", "foo", "Zm9v YmFy"},
    {"a line break ends the text", "foo", "Zm9v\nYmFy"},
    {"the first padding ends the text", "f", "Zg==Zm9v"},
    {"a foreign character ends the text", "foo", "Zm9v*YmFy"},
    {"a URL-safe character is foreign", "", "-_8="},
    {"a lone trailing character carries no byte", "foo", "Zm9vY"},
    {"missing padding still decodes", "fo", "Zm8"},
    {"a group cut after two characters gives one byte", "f", "Zg"},
};

TEST(Base64, DecoderStopsAtTheFirstPaddingOrForeignCharacter) {
  for (const Case& c : stops)
    EXPECT_EQ(Base64::decode(c.text), c.bytes) << c.rule;
}

TEST(Base64, EveryByteValueRoundTrips) {
  std::string bytes;
  for (int i = 0; i < 256; ++i)
    bytes += static_cast<char>(i);
  // The lengths leave remainders 2, 0 and 1 when divided by 3, so each padding form is met.
  for (std::size_t length = 254; length <= 256; ++length)
    EXPECT_EQ(Base64::decode(Base64::encode(bytes.substr(0, length))), bytes.substr(0, length));
}

} // namespace
