#include "model/JsonTable.h"

#include <nlohmann/json.hpp>

// Takes nlohmann's parse events in text order. A container's entries arrive between its start and its end,
// interleaved with those of the containers inside it, so each open container gathers its entries in a list of
// its depth (kept between containers, so that they stop allocating) and hands them to children_ at its end.
class JsonTable::Reader {
public:
  explicit Reader(JsonTable& table) : table_(table) {}

  bool null() { return add({.kind = Kind::Null}); }
  bool boolean(bool value) { return add({.kind = Kind::Boolean, .number = value ? 1.0 : 0.0}); }
  bool number_integer(std::int64_t value) { return add({.kind = Kind::Number, .number = double(value)}); }
  bool number_unsigned(std::uint64_t value) { return add({.kind = Kind::Number, .number = double(value)}); }
  bool number_float(double value, const std::string&) { return add({.kind = Kind::Number, .number = value}); }
  bool string(std::string& value) {
    return add({.kind = Kind::String, .at = store(value), .size = std::uint32_t(value.size())});
  }
  bool binary(nlohmann::json::binary_t&) { return false; } // JSON text holds none
  bool key(std::string& value) {
    keyAt_ = store(value);
    keySize_ = std::uint32_t(value.size());
    return true;
  }
  bool start_object(std::size_t) { return open(Kind::Object); }
  bool start_array(std::size_t) { return open(Kind::Array); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  template <class Exception> bool parse_error(std::size_t, const std::string&, const Exception& error) { throw error; }

private:
  std::uint32_t store(const std::string& text) {
    const auto at = std::uint32_t(table_.text_.size());
    table_.text_ += text;
    return at;
  }

  bool add(Node node) {
    const auto index = std::uint32_t(table_.nodes_.size());
    if (depth_ > 0) {
      Open& parent = open_[depth_ - 1];
      if (table_.nodes_[parent.node].kind == Kind::Object) {
        node.keyAt = keyAt_;
        node.keySize = keySize_;
      }
      parent.entries.push_back(index);
    }
    table_.nodes_.push_back(node);
    return true;
  }

  bool open(Kind kind) {
    const auto index = std::uint32_t(table_.nodes_.size());
    add({.kind = kind});
    if (depth_ == open_.size())
      open_.emplace_back();
    open_[depth_].node = index;
    open_[depth_].entries.clear();
    ++depth_;
    return true;
  }

  bool close() {
    const Open& open = open_[--depth_];
    Node& container = table_.nodes_[open.node];
    const std::vector<std::uint32_t>& entries = open.entries;
    container.at = std::uint32_t(table_.children_.size());
    container.size = std::uint32_t(entries.size());
    table_.children_.insert(table_.children_.end(), entries.begin(), entries.end());
    return true;
  }

  // A container being read: its node and the entries it has gathered so far.
  struct Open {
    std::uint32_t node = 0;
    std::vector<std::uint32_t> entries;
  };

  JsonTable& table_;
  // The open containers, outermost first; those past depth_ are kept for their storage.
  std::vector<Open> open_;
  std::size_t depth_ = 0;
  std::uint32_t keyAt_ = 0;
  std::uint32_t keySize_ = 0;
};

JsonTable::JsonTable(std::string_view text) {
  // Roughly a value for every dozen characters of a record and half of the text in strings and keys.
  nodes_.reserve(text.size() / 12 + 1);
  children_.reserve(text.size() / 12 + 1);
  text_.reserve(text.size() / 2);
  Reader reader(*this);
  nlohmann::json::sax_parse(text.begin(), text.end(), &reader);
}

std::string_view JsonTable::Value::string() const {
  return table_->textAt(node().at, node().size);
}

JsonTable::Value JsonTable::Value::operator[](std::size_t index) const {
  return Value(*table_, table_->children_[node().at + index]);
}

std::optional<JsonTable::Value> JsonTable::Value::find(std::string_view key) const {
  if (!isObject())
    return std::nullopt;
  for (std::size_t i = size(); i-- > 0;) {
    const Value member = (*this)[i];
    if (table_->textAt(member.node().keyAt, member.node().keySize) == key)
      return member;
  }
  return std::nullopt;
}
