#pragma once
// A small JSON reader for the chassis file: values, arrays and objects, with a depth
// limit so that a hostile file cannot exhaust the stack.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qoemu::json {

struct Value;
using Array = std::vector<Value>;
using Object = std::map<std::string, Value, std::less<>>;

struct Value {
  std::variant<std::nullptr_t, bool, double, std::string, Array, Object> data;

  bool IsBool() const { return std::holds_alternative<bool>(data); }
  bool IsNumber() const { return std::holds_alternative<double>(data); }
  bool IsString() const { return std::holds_alternative<std::string>(data); }
  bool IsArray() const { return std::holds_alternative<Array>(data); }
  bool IsObject() const { return std::holds_alternative<Object>(data); }
  bool Bool() const { return std::get<bool>(data); }
  double Number() const { return std::get<double>(data); }
  const std::string& String() const { return std::get<std::string>(data); }
  const Array& Items() const { return std::get<Array>(data); }
  const Object& Members() const { return std::get<Object>(data); }
  // The member, or nullptr when this is no object or has no such member.
  const Value* Find(std::string_view key) const;
};

// False with a message naming the byte offset when the text is not one JSON value.
bool Parse(std::string_view text, Value* out, std::string* error);

}  // namespace qoemu::json
