/*
 * Turns a sequence of calls into JSON text, adding commas, layout and escapes. Values pass through
 * BeforeValue, which starts the member, and then Emit, which picks the stream or the pending
 * buffer by the state of the innermost level. Begin settles the parent's layout before pushing a
 * level, so pending belongs to one level at a time. Callers must pair Begin with End and follow
 * each Key with a value; nothing here checks it.
 */
#include "tools/vantrel-convert/JsonWriter.h"

#include <cmath>
#include <cstdio>
#include <ostream>

namespace vt {

namespace {
// Marks where a waiting member begins: a byte that JSON text never contains (strings escape control
// characters), replaced by the line break or the space once the layout is known.
constexpr char MemberMark = '\x01';

std::string Indent(size_t depth)
{
  return "\n" + std::string(2 * depth, ' ');
}
} // namespace

void TJsonWriter::Emit(std::string_view text)
{
  if (levels.empty() || levels.back().Nested) {
    out << text;
    return;
  }
  pending += text;
  if (pending.size() > PendingLimit) DecideNested();
}

void TJsonWriter::WritePending(std::string_view separator, bool separateFirst)
{
  size_t start = 0;
  // Runs one step past the end to write the last piece. With two waiting members, 1 and 2, a space
  // and separateFirst false give "1, 2"; a line break and true put each on its own line.
  for (size_t i = 0; i <= pending.size(); ++i) {
    if (i < pending.size() && pending[i] != MemberMark) continue;
    out << std::string_view(pending).substr(start, i - start);
    if (i < pending.size() && (i > 0 || separateFirst)) out << separator;
    start = i + 1;
  }
  pending.clear();
}

void TJsonWriter::DecideNested()
{
  levels.back().Nested = true;
  WritePending(Indent(levels.size()), true);
}

void TJsonWriter::BeforeValue()
{
  if (afterKey) {
    afterKey = false;
    return;
  }
  if (levels.empty()) return;
  TLevel& level = levels.back();
  // This comma can push pending over its limit and make the level nested, so Nested is tested only
  // afterwards.
  if (level.Members++ > 0) Emit(",");
  if (level.Nested)
    out << Indent(levels.size());
  else
    pending += MemberMark;
}

void TJsonWriter::Begin(char open)
{
  // Comes before DecideNested so that the comma and mark of the new container go out with its
  // parent's waiting members.
  BeforeValue();
  if (!levels.empty() && !levels.back().Nested) DecideNested();
  out << open;
  levels.push_back({});
}

void TJsonWriter::End(char close)
{
  const TLevel level = levels.back();
  if (!level.Nested)
    WritePending(" ", false);
  else if (level.Members > 0)
    out << Indent(levels.size() - 1);
  out << close;
  levels.pop_back();
}

void TJsonWriter::BeginObject() { Begin('{'); }
void TJsonWriter::EndObject() { End('}'); }
void TJsonWriter::BeginArray() { Begin('['); }
void TJsonWriter::EndArray() { End(']'); }

void TJsonWriter::Key(std::string_view name)
{
  // The name itself passes through BeforeValue, which places the comma, so afterKey may be set
  // only after it.
  String(name);
  Emit(": ");
  afterKey = true;
}

void TJsonWriter::String(std::string_view utf8)
{
  BeginString();
  StringPart(utf8);
  EndString();
}

void TJsonWriter::BeginString()
{
  BeforeValue();
  Emit("\"");
}

void TJsonWriter::StringPart(std::string_view utf8)
{
  std::string escaped;
  escaped.reserve(utf8.size());
  for (const char ch : utf8) {
    // Unsigned, so that UTF-8 bytes from 0x80 up are not taken for control characters where char
    // is signed.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
    case '"': escaped += "\\\""; break;
    case '\\': escaped += "\\\\"; break;
    case '\n': escaped += "\\n"; break;
    case '\r': escaped += "\\r"; break;
    case '\t': escaped += "\\t"; break;
    default:
      if (c < 0x20 || c == 0x7F) {
        char code[8];
        std::snprintf(code, sizeof code, "\\u%04x", c);
        escaped += code;
      } else {
        escaped += ch;
      }
    }
  }
  Emit(escaped);
}

void TJsonWriter::EndString()
{
  Emit("\"");
}

void TJsonWriter::Integer(int64_t value)
{
  BeforeValue();
  Emit(std::to_string(value));
}

void TJsonWriter::Number(double value)
{
  BeforeValue();
  if (!std::isfinite(value)) {
    Emit("null");  // JSON has no NaN or infinity
    return;
  }
  char buffer[32];
  // Nine significant digits: one third becomes 0.333333333.
  std::snprintf(buffer, sizeof buffer, "%.9g", value);
  Emit(buffer);
}

void TJsonWriter::Boolean(bool value)
{
  BeforeValue();
  Emit(value ? "true" : "false");
}

void TJsonWriter::Null()
{
  BeforeValue();
  Emit("null");
}

} // namespace vt
