/*
 * Parses one JSON text by recursive descent. Parse runs a Reader whose cursor only moves forward:
 * ReadValue looks at the next character and hands over to the method for that kind of value, and
 * arrays and objects call ReadValue again for what they hold. A failing step stores its message
 * with the cursor's position, and the false it returns passes up through the callers. Parsed
 * strings are copies, so the result does not depend on the input text afterwards.
 */
#include "json.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

namespace qoemu::json {

namespace {

// The outermost value has depth 0, so 65 arrays may nest and a 66th, at depth 65, is refused.
constexpr int kMaxDepth = 64;

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool ReadDocument(Value* out) {
    if (!ReadValue(out, 0)) return false;
    SkipSpace();
    return pos_ == text_.size() || Fail("text after the value");
  }
  std::string error;

 private:
  bool Fail(const char* what) {
    error = std::string(what) + " at byte " + std::to_string(pos_);
    return false;
  }
  void SkipSpace() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }
  // On a mismatch the cursor stays put, so ReadValue can try the next word. Only the prefix is
  // compared: "truex" reads as true, and the left-over x is refused by whoever reads on.
  bool Literal(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  bool ReadValue(Value* out, int depth) {
    if (depth > kMaxDepth) return Fail("nesting too deep");
    SkipSpace();
    if (pos_ >= text_.size()) return Fail("unexpected end");
    const char c = text_[pos_];
    if (c == '{') return ReadObject(out, depth);
    if (c == '[') return ReadArray(out, depth);
    if (c == '"') {
      std::string s;
      if (!ReadString(&s)) return false;
      out->data = std::move(s);
      return true;
    }
    if (Literal("true")) return out->data = true, true;
    if (Literal("false")) return out->data = false, true;
    if (Literal("null")) return out->data = nullptr, true;
    return ReadNumber(out);
  }

  bool ReadNumber(Value* out) {
    const std::size_t start = pos_;
    // Gathers any run of number characters; strtod then has to use up all of it. "1-2" is gathered
    // whole, but strtod stops after the 1, so it is a bad number.
    while (pos_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '-' ||
                                   text_[pos_] == '+' || text_[pos_] == '.' || text_[pos_] == 'e' || text_[pos_] == 'E')) {
      ++pos_;
    }
    if (start == pos_) return Fail("unexpected character");
    const std::string number(text_.substr(start, pos_ - start));
    char* end = nullptr;
    const double v = std::strtod(number.c_str(), &end);
    if (end != number.c_str() + number.size()) return Fail("bad number");
    out->data = v;
    return true;
  }

  bool ReadString(std::string* out) {
    ++pos_;  // the opening quote
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '"') return true;
      // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and be
      // refused here, instead of being copied through as they are.
      if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in string");
      if (c != '\\') {
        out->push_back(c);
        continue;
      }
      if (pos_ >= text_.size()) break;
      const char e = text_[pos_++];
      switch (e) {
        case '"': case '\\': case '/': out->push_back(e); break;
        case 'b': out->push_back('\b'); break;
        case 'f': out->push_back('\f'); break;
        case 'n': out->push_back('\n'); break;
        case 'r': out->push_back('\r'); break;
        case 't': out->push_back('\t'); break;
        case 'u': {
          unsigned code = 0;
          if (pos_ + 4 > text_.size()) return Fail("short escape");
          const auto [end, ec] = std::from_chars(text_.data() + pos_, text_.data() + pos_ + 4, code, 16);
          // from_chars stops at the first character that is no hex digit, so the end check refuses
          // "12G4", which would otherwise pass as 0x12.
          if (ec != std::errc() || end != text_.data() + pos_ + 4) return Fail("bad escape");
          pos_ += 4;
          // The chassis file needs no text beyond ASCII; other characters become '?'.
          out->push_back(code < 0x80 ? static_cast<char>(code) : '?');
          break;
        }
        default: return Fail("bad escape");
      }
    }
    return Fail("unterminated string");
  }

  bool ReadArray(Value* out, int depth) {
    ++pos_;
    Array items;
    SkipSpace();
    if (pos_ < text_.size() && text_[pos_] == ']') {
      ++pos_;
      out->data = std::move(items);
      return true;
    }
    for (;;) {
      Value v;
      // After a comma a value must follow, so "[1,]" fails here at the bracket.
      if (!ReadValue(&v, depth + 1)) return false;
      items.push_back(std::move(v));
      SkipSpace();
      if (pos_ >= text_.size()) return Fail("unterminated array");
      const char c = text_[pos_++];
      if (c == ']') break;
      if (c != ',') return Fail("expected , or ]");
    }
    out->data = std::move(items);
    return true;
  }

  bool ReadObject(Value* out, int depth) {
    ++pos_;
    Object members;
    SkipSpace();
    if (pos_ < text_.size() && text_[pos_] == '}') {
      ++pos_;
      out->data = std::move(members);
      return true;
    }
    for (;;) {
      SkipSpace();
      if (pos_ >= text_.size() || text_[pos_] != '"') return Fail("expected a member name");
      std::string key;
      if (!ReadString(&key)) return false;
      SkipSpace();
      if (pos_ >= text_.size() || text_[pos_++] != ':') return Fail("expected :");
      Value v;
      if (!ReadValue(&v, depth + 1)) return false;
      // The assignment overwrites, so the last of several equal names wins.
      members[std::move(key)] = std::move(v);
      SkipSpace();
      if (pos_ >= text_.size()) return Fail("unterminated object");
      const char c = text_[pos_++];
      if (c == '}') break;
      if (c != ',') return Fail("expected , or }");
    }
    out->data = std::move(members);
    return true;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

const Value* Value::Find(std::string_view key) const {
  if (!IsObject()) return nullptr;
  const auto& m = Members();
  const auto it = m.find(key);
  return it == m.end() ? nullptr : &it->second;
}

bool Parse(std::string_view text, Value* out, std::string* error) {
  Reader reader(text);
  // Text after a complete value gives false with *out already filled, so callers must go by the
  // result.
  if (reader.ReadDocument(out)) return true;
  if (error) *error = reader.error;
  return false;
}

}  // namespace qoemu::json
