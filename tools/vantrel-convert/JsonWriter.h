// A small writer of JSON text. Objects and arrays that hold other containers are laid out one member per
// line; those that hold only numbers, strings and literals stay on one line, so rectangles and points read
// as [1, 2, 3, 4].
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

class TJsonWriter {
public:
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // The name of the next member of the current object.
  void Key(std::string_view name);
  // A UTF-8 string, escaped as JSON requires.
  void String(std::string_view utf8);
  void Integer(int64_t value);
  // Not-a-number and infinities, which JSON cannot express, are written as null.
  void Number(double value);
  void Boolean(bool value);
  void Null();

  // The text written so far (complete once every container is closed).
  const std::string& Text() const { return text; }

private:
  struct TLevel {
    size_t Start;         // where the container's members begin, for the layout on closing
    int Members = 0;
    bool Nested = false;  // holds another container
  };
  void BeforeValue();
  void Begin(char open);
  void End(char close);

  std::string text;
  std::vector<TLevel> levels;
  bool afterKey = false;
};

} // namespace vt
