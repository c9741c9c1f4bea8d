// A JSON text, written by hand: the page's modules stay small without a
// library.
#pragma once

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "layout.h"

namespace dunmere {

class Json {
 public:
  Json& Raw(std::string_view text) {
    text_ += text;
    return *this;
  }
  Json& Number(long value) { return Raw(std::to_string(value)); }
  Json& Flag(bool set) { return Raw(set ? "true" : "false"); }
  Json& String(std::string_view value) {
    text_ += '"';
    for (const char c : value) {
      if (static_cast<unsigned char>(c) < 0x20) {
        static constexpr char kHex[] = "0123456789abcdef";
        text_ += "\\u00";
        text_ += kHex[c >> 4];
        text_ += kHex[c & 15];
        continue;
      }
      if (c == '"' || c == '\\') text_ += '\\';
      text_ += c;
    }
    text_ += '"';
    return *this;
  }
  Json& Key(std::string_view key) { return Item().String(key).Raw(":"); }
  // A comma before the next member or element, unless it is the first.
  Json& Item() {
    if (!text_.empty() && text_.back() != '{' && text_.back() != '[') text_ += ',';
    return *this;
  }
  Json& Numbers(std::initializer_list<long> values) {
    Raw("[");
    for (const long value : values) Item().Number(value);
    return Raw("]");
  }
  Json& Rect(const dunmere::Rect& rect) {
    return Numbers({rect.left, rect.top, rect.width, rect.height});
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// A text the module hands to the page's script: NUL-terminated, in memory
// from malloc, which the script frees once it has read it (null when there
// is no memory for it).
inline char* HandedOver(std::string_view text) {
  auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

}  // namespace dunmere
