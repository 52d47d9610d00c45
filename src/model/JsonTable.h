#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A JSON text read once into flat tables, for readers that only look values up: the whole text costs a handful
// of allocations where a tree of json objects makes one or more for every value (the save record is read on
// every start, and by its fuzz target for every input). The grammar, escapes and UTF-8 checks
// are nlohmann's; numbers are kept as doubles; of an object's members that share a key, the last is found.
class JsonTable {
  enum class Kind : std::uint8_t { Null, Boolean, Number, String, Array, Object };
  struct Node {
    Kind kind = Kind::Null;
    // A string's text, or an array's or object's first entry in children_.
    std::uint32_t at = 0;
    // A string's length, or the count of elements or members.
    std::uint32_t size = 0;
    // The key, in text_, of a value that is an object's member.
    std::uint32_t keyAt = 0;
    std::uint32_t keySize = 0;
    double number = 0;
  };

public:
  // Throws what nlohmann::json::parse throws for the same text.
  explicit JsonTable(std::string_view text);
  JsonTable(const JsonTable&) = delete;
  JsonTable& operator=(const JsonTable&) = delete;

  // One value of the table; valid while the table lives.
  class Value {
  public:
    bool isNull() const { return node().kind == Kind::Null; }
    bool isBoolean() const { return node().kind == Kind::Boolean; }
    bool isNumber() const { return node().kind == Kind::Number; }
    bool isString() const { return node().kind == Kind::String; }
    bool isArray() const { return node().kind == Kind::Array; }
    bool isObject() const { return node().kind == Kind::Object; }

    // The value itself, of a value of that kind.
    bool boolean() const { return node().number != 0; }
    double number() const { return node().number; }
    std::string_view string() const;

    // The elements of an array or the members of an object, in the text's order; other values have none.
    std::size_t size() const { return isArray() || isObject() ? node().size : 0; }
    // Of an index below size().
    Value operator[](std::size_t index) const;
    // The member of an object under `key`, the last one when several share it; none of other values.
    std::optional<Value> find(std::string_view key) const;

    // True for a string of exactly that text.
    bool operator==(std::string_view text) const { return isString() && string() == text; }

  private:
    friend class JsonTable;
    Value(const JsonTable& table, std::uint32_t index) : table_(&table), index_(index) {}
    const Node& node() const { return table_->nodes_[index_]; }

    const JsonTable* table_;
    std::uint32_t index_;
  };

  Value root() const { return Value(*this, 0); }

private:
  class Reader;

  std::string_view textAt(std::uint32_t at, std::uint32_t size) const { return {text_.data() + at, size}; }

  std::vector<Node> nodes_;
  // The node indices of every array's elements and object's members, each container's in one run.
  std::vector<std::uint32_t> children_;
  // Strings and keys, end to end.
  std::string text_;
};
