/*
 * Checks JsonTable against nlohmann's own parser, which serves as the reference. A valid text is
 * read by both and compared value by value through a recursive walk. An invalid text must make
 * both throw with the same message.
 */
#include "model/JsonTable.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// The table read of a text holds what nlohmann's tree of the same text holds, value by value.
void expectSame(JsonTable::Value value, const nlohmann::json& tree, const std::string& path) {
  // The type checks are ASSERTs, so the getters below run only on a value of the right type. A
  // failure leaves this call alone: the caller goes on with the next sibling.
  ASSERT_EQ(value.isNull(), tree.is_null()) << path;
  ASSERT_EQ(value.isBoolean(), tree.is_boolean()) << path;
  ASSERT_EQ(value.isNumber(), tree.is_number()) << path;
  ASSERT_EQ(value.isString(), tree.is_string()) << path;
  ASSERT_EQ(value.isArray(), tree.is_array()) << path;
  ASSERT_EQ(value.isObject(), tree.is_object()) << path;
  if (tree.is_boolean()) {
    EXPECT_EQ(value.boolean(), tree.get<bool>()) << path;
  }
  if (tree.is_number()) {
    EXPECT_EQ(value.number(), tree.get<double>()) << path;
  }
  if (tree.is_string()) {
    EXPECT_EQ(value.string(), tree.get<std::string>()) << path;
  }
  if (tree.is_array()) {
    ASSERT_EQ(value.size(), tree.size()) << path;
    for (std::size_t i = 0; i < tree.size(); ++i)
      expectSame(value[i], tree[i], path + "[" + std::to_string(i) + "]");
  }
  if (tree.is_object()) {
    for (const auto& [key, member] : tree.items()) {
      const auto found = value.find(key);
      ASSERT_TRUE(found) << path << "." << key;
      expectSame(*found, member, path + "." + key);
    }
    // No sample text uses this key, so the lookup must come back empty.
    EXPECT_FALSE(value.find("absent")) << path;
  }
  // Scalars and null answer size and find as an empty container would.
  if (!tree.is_array() && !tree.is_object()) {
    EXPECT_EQ(value.size(), 0u) << path;
    EXPECT_FALSE(value.find("")) << path;
  }
}

TEST(JsonTable, HoldsWhatTheTreeOfTheSameTextHolds) {
  const char* texts[] = {
      "null",
      "true",
      "-12.5e3",
      "18446744073709551615",
      R"("caf\u00e9 \"quoted\"\n\ud83d\ude00")",
      "[]",
      "{}",
      R"([[1,2],[3,[4,[]]],{"a":{"b":[false,null]}},"",0])",
      R"({"name":"dog","level":7,"look":[{"name":"leg1","frame":1,"filter":true}],"exp":-0})",
  };
  for (const char* text : texts) {
    const JsonTable table(text);
    expectSame(table.root(), nlohmann::json::parse(text), text);
  }
}

TEST(JsonTable, FindsTheLastOfMembersThatShareAKey) {
  const JsonTable table(R"({"a":1,"b":{"c":2},"a":{"d":3},"b":true})");
  // The later "a" wins, so it is the object holding 3, not the number 1.
  EXPECT_EQ(table.root().find("a")->find("d")->number(), 3);
  EXPECT_TRUE(table.root().find("b")->boolean());
}

TEST(JsonTable, FailsAsTheTreeParserDoes) {
  const char* texts[] = {"", "{", "[1,]", "tru", "\"\xff\"", "1 2", R"({"a" 1})", "1e400", "[\"\\x\"]"};
  for (const char* text : texts) {
    std::string expected;
    try {
      [[maybe_unused]] const nlohmann::json parsed = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
      expected = error.what();
    }
    // Guards the sample list: a text that the reference parser accepts would prove nothing.
    ASSERT_FALSE(expected.empty()) << text;
    try {
      const JsonTable table(text);
      ADD_FAILURE() << text << " was read";
    } catch (const nlohmann::json::exception& error) {
      EXPECT_EQ(error.what(), expected) << text;
    }
  }
}

} // namespace
