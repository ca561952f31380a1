// A small writer of JSON text that writes as it goes. Objects and arrays that hold other containers are laid
// out one member per line; those that hold only numbers, strings and literals stay on one line, so
// rectangles and points read as [1, 2, 3, 4].
//
// Which of the two a container is becomes known only when it holds a container or closes. Until then its
// members wait in a small buffer; as soon as it is known they go out, and from then on everything is written
// straight to the stream. So the whole text is never held: only the innermost container can be undecided,
// and the members it holds before its first container are a few names and numbers. A container whose waiting
// members grow beyond PendingLimit is laid out one member per line without waiting further.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

class TJsonWriter {
public:
  explicit TJsonWriter(std::ostream& out) : out(out) {}

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // The name of the next member of the current object.
  void Key(std::string_view name);
  // A UTF-8 string, escaped as JSON requires.
  void String(std::string_view utf8);
  // The same in pieces, for strings that are converted as they are written.
  void BeginString();
  void StringPart(std::string_view utf8);
  void EndString();
  void Integer(int64_t value);
  // Not-a-number and infinities, which JSON cannot express, are written as null.
  void Number(double value);
  void Boolean(bool value);
  void Null();

  static constexpr size_t PendingLimit = 0x10000;

private:
  struct TLevel {
    int Members = 0;
    bool Nested = false;  // holds another container: laid out one member per line
  };
  void BeforeValue();
  void Begin(char open);
  void End(char close);
  void Emit(std::string_view text);
  // The innermost container is laid out one member per line: its waiting members go out so.
  void DecideNested();
  void WritePending(std::string_view separator, bool separateFirst);

  std::ostream& out;
  std::vector<TLevel> levels;
  // The members of the innermost container while it is undecided, each begun by MemberMark.
  std::string pending;
  bool afterKey = false;
};

} // namespace vt
