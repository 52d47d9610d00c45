#include "server/core/FrameScan.h"

#include <charconv>
#include <cstdint>

namespace room {

namespace {

// The frame's bytes as the JSON parser sees them: outside a text a NUL ends the input as the end does (the parser
// takes it for the end of a C string).
class Cursor {
public:
  explicit Cursor(std::string_view s) : s_(s) {}

  // The next byte outside a text, -1 at the end.
  int peek() const { return i_ < s_.size() && s_[i_] != '\0' ? static_cast<unsigned char>(s_[i_]) : -1; }
  // The next byte inside a text, where a NUL is a byte like any other.
  int raw() const { return i_ < s_.size() ? static_cast<unsigned char>(s_[i_]) : -1; }
  void next() { ++i_; }
  bool take(char c) {
    if (peek() != static_cast<unsigned char>(c))
      return false;
    ++i_;
    return true;
  }
  bool takeWord(std::string_view word) {
    if (s_.substr(i_, word.size()) != word)
      return false;
    i_ += word.size();
    return true;
  }
  void skipSpace() {
    for (int c = peek(); c == ' ' || c == '\t' || c == '\n' || c == '\r'; c = peek())
      ++i_;
  }
  std::size_t at() const { return i_; }
  std::string_view since(std::size_t start) const { return s_.substr(start, i_ - start); }

private:
  std::string_view s_;
  std::size_t i_ = 0;
};

bool digit(int c) {
  return c >= '0' && c <= '9';
}

bool hex4(Cursor& c, std::uint32_t& value) {
  value = 0;
  for (int k = 0; k < 4; ++k) {
    const int h = c.raw();
    const int v = digit(h) ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
    if (v < 0)
      return false;
    value = value << 4 | static_cast<std::uint32_t>(v);
    c.next();
  }
  return true;
}

void appendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xc0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3f));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xe0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3f));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3f));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3f));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  }
}

// One escape after its backslash; a high surrogate must be followed by the escape of a low one.
bool readEscape(Cursor& c, std::uint32_t& cp) {
  const int e = c.raw();
  c.next();
  switch (e) {
  case '"':
  case '\\':
  case '/':
    cp = static_cast<std::uint32_t>(e);
    return true;
  case 'b':
    cp = '\b';
    return true;
  case 'f':
    cp = '\f';
    return true;
  case 'n':
    cp = '\n';
    return true;
  case 'r':
    cp = '\r';
    return true;
  case 't':
    cp = '\t';
    return true;
  case 'u':
    break;
  default:
    return false;
  }
  if (!hex4(c, cp) || (cp >= 0xdc00 && cp <= 0xdfff))
    return false;
  if (cp < 0xd800 || cp > 0xdbff)
    return true;
  std::uint32_t low = 0;
  if (c.raw() != '\\')
    return false;
  c.next();
  if (c.raw() != 'u')
    return false;
  c.next();
  if (!hex4(c, low) || low < 0xdc00 || low > 0xdfff)
    return false;
  cp = 0x10000 + ((cp - 0xd800) << 10) + (low - 0xdc00);
  return true;
}

// One UTF-8 sequence after its lead byte: well formed, shortest form, no surrogates, at most U+10FFFF.
bool readUtf8(Cursor& c, int lead, std::uint32_t& cp) {
  int follow = 0;
  int low = 0x80;
  int high = 0xbf;
  if (lead >= 0xc2 && lead <= 0xdf) {
    follow = 1;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    follow = 2;
    low = lead == 0xe0 ? 0xa0 : 0x80;
    high = lead == 0xed ? 0x9f : 0xbf;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    follow = 3;
    low = lead == 0xf0 ? 0x90 : 0x80;
    high = lead == 0xf4 ? 0x8f : 0xbf;
  } else {
    return false;
  }
  cp = static_cast<std::uint32_t>(lead) & (0x3fu >> follow);
  for (int k = 0; k < follow; ++k) {
    const int b = c.raw();
    if (b < low || b > high)
      return false;
    c.next();
    cp = cp << 6 | (static_cast<std::uint32_t>(b) & 0x3f);
    low = 0x80;
    high = 0xbf;
  }
  return true;
}

// A text after its opening quote. Its first `keep` UTF-16 units go decoded to out, when there is one; units counts
// them all.
bool readText(Cursor& c, std::string* out, std::size_t keep, std::size_t& units) {
  units = 0;
  for (;;) {
    const int b = c.raw();
    if (b < 0)
      return false;
    c.next();
    if (b == '"')
      return true;
    std::uint32_t cp = static_cast<std::uint32_t>(b);
    if (b < 0x20)
      return false;
    if (b == '\\' && !readEscape(c, cp))
      return false;
    if (b >= 0x80 && !readUtf8(c, b, cp))
      return false;
    units += cp >= 0x10000 ? 2 : 1;
    if (out && units <= keep)
      appendUtf8(*out, cp);
  }
}

// A number as the grammar has it; integer says it has neither fraction nor exponent.
bool readNumber(Cursor& c, bool& integer) {
  integer = true;
  c.take('-');
  if (!c.take('0')) {
    if (!digit(c.peek()))
      return false;
    while (digit(c.peek()))
      c.next();
  }
  if (c.take('.')) {
    integer = false;
    if (!digit(c.peek()))
      return false;
    while (digit(c.peek()))
      c.next();
  }
  if (c.peek() == 'e' || c.peek() == 'E') {
    integer = false;
    c.next();
    if (!c.take('+'))
      c.take('-');
    if (!digit(c.peek()))
      return false;
    while (digit(c.peek()))
      c.next();
  }
  return true;
}

// The parser keeps an integer that fits 64 bits, signed when negative; a larger one becomes a float.
nlohmann::json integerOf(std::string_view text) {
  const char* end = text.data() + text.size();
  if (text.front() == '-') {
    std::int64_t v = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    return ec == std::errc() && ptr == end ? nlohmann::json(v) : nlohmann::json();
  }
  std::uint64_t v = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  return ec == std::errc() && ptr == end ? nlohmann::json(v) : nlohmann::json();
}

enum class Member { Other, Op, Rid };

} // namespace

FrameScan::FrameScan(std::string_view frame) {
  Cursor c(frame);
  // A byte order mark may lead, whole.
  if (c.raw() == 0xef) {
    c.next();
    if (c.raw() != 0xbb)
      return;
    c.next();
    if (c.raw() != 0xbf)
      return;
    c.next();
  }
  // Bit d - 1 tells whether the container at depth d is an object.
  std::uint64_t objects = 0;
  int depth = 0;
  Member member = Member::Other;
  bool topObject = false;
  bool ok = false;

  // Reads a member's key and its colon; at the top it tells which member follows.
  auto key = [&] {
    c.skipSpace();
    if (!c.take('"'))
      return false;
    std::string name;
    std::size_t units = 0;
    if (!readText(c, depth == 1 ? &name : nullptr, 3, units))
      return false;
    if (depth == 1)
      member = units == 2 && name == "op" ? Member::Op : units == 3 && name == "rid" ? Member::Rid : Member::Other;
    c.skipSpace();
    return c.take(':');
  };

  for (;;) {
    // A value.
    c.skipSpace();
    const bool top = depth == 1 && topObject;
    const int b = c.peek();
    // What the value is, for the top object's "op" and "rid".
    bool isText = false;
    bool isInteger = false;
    std::string text;
    std::size_t units = 0;
    std::size_t start = c.at();
    bool closed = true;
    if (b == '{' || b == '[') {
      c.next();
      if (++depth > kDepthMax) {
        shape_ = Shape::TooDeep;
        break;
      }
      const bool object = b == '{';
      if (depth == 1)
        topObject = object;
      objects = (objects & ~(std::uint64_t{1} << (depth - 1))) | (std::uint64_t{object} << (depth - 1));
      c.skipSpace();
      if (c.take(object ? '}' : ']')) {
        --depth;
      } else {
        closed = false;
        if (object && !key())
          break;
      }
    } else if (b == '"') {
      c.next();
      if (!readText(c, top && member == Member::Op ? &text : nullptr, kOpEchoMax, units))
        break;
      isText = true;
    } else if (b == '-' || digit(b)) {
      if (!readNumber(c, isInteger))
        break;
    } else if (!(c.takeWord("true") || c.takeWord("false") || c.takeWord("null"))) {
      break;
    }
    if (top && member == Member::Op) {
      hasOp_ = isText;
      echoed_ = isText && units <= kOpEchoMax ? text : std::string();
    } else if (top && member == Member::Rid) {
      rid_ = isInteger ? integerOf(c.since(start)) : nlohmann::json();
      ridValid_ = !rid_.is_null();
    }
    if (!closed)
      continue;

    // After a value: the next member or element, the end of containers, or the end of the frame.
    bool more = false;
    bool bad = false;
    while (!more && !bad) {
      c.skipSpace();
      if (depth == 0) {
        ok = c.peek() < 0;
        bad = true;
        break;
      }
      const bool inObject = (objects >> (depth - 1) & 1) != 0;
      if (c.take(',')) {
        more = !inObject || key();
        bad = !more;
      } else if (c.take(inObject ? '}' : ']')) {
        --depth;
      } else {
        bad = true;
      }
    }
    if (bad)
      break;
  }
  if (ok) {
    shape_ = topObject ? Shape::Object : Shape::OtherValue;
    if (topObject)
      return;
  }
  hasOp_ = false;
  echoed_.clear();
  rid_ = nullptr;
  ridValid_ = true;
}

} // namespace room
