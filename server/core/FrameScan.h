#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace room {

// A frame read in one pass, without building it and without recursion: whether it is JSON the service reads (an
// object nested at most kDepthMax deep), and the operation and request id of its object, which an answer echoes.
// It accepts exactly what the JSON parser accepts, so a frame it passes parses, and what it names is what the
// parsed object holds. A frame nested deeper is not read past that depth.
class FrameScan {
public:
  enum class Shape { Object, OtherValue, Malformed, TooDeep };
  static constexpr int kDepthMax = 8;
  // An operation longer than this is not echoed.
  static constexpr std::size_t kOpEchoMax = 32;

  explicit FrameScan(std::string_view frame);

  Shape shape() const { return shape_; }
  // The object's "op" is a text (the last one, when the key repeats, as for the parser).
  bool hasOp() const { return hasOp_; }
  // That text when it has at most kOpEchoMax UTF-16 units; "" otherwise, and for anything but an object.
  const std::string& echoed() const { return echoed_; }
  // The object's "rid" when it is an integer; null when absent, not an integer or not an object.
  const nlohmann::json& rid() const { return rid_; }
  // False when a "rid" is there but is not an integer.
  bool ridValid() const { return ridValid_; }

private:
  Shape shape_ = Shape::Malformed;
  bool hasOp_ = false;
  std::string echoed_;
  nlohmann::json rid_ = nullptr;
  bool ridValid_ = true;
};

} // namespace room
