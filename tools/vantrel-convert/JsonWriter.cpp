#include "tools/vantrel-convert/JsonWriter.h"

#include <cmath>
#include <cstdio>

namespace vt {

// Members are first written on one line separated by ", "; a container that turns out to hold containers is
// re-laid out when it closes, one member per line, indented by its depth. Member boundaries are marked with
// a byte that JSON text never contains (strings escape control characters) and replaced at the end.
namespace {
constexpr char MemberMark = '\x01';
}

void TJsonWriter::BeforeValue()
{
  if (afterKey) {
    afterKey = false;
    return;
  }
  if (levels.empty()) return;
  TLevel& level = levels.back();
  if (level.Members++ > 0) text += ',';
  text += MemberMark;
}

void TJsonWriter::Begin(char open)
{
  BeforeValue();
  if (!levels.empty()) levels.back().Nested = true;
  text += open;
  levels.push_back({text.size()});
}

void TJsonWriter::End(char close)
{
  const TLevel level = levels.back();
  levels.pop_back();
  std::string body = text.substr(level.Start);
  text.resize(level.Start);
  const std::string indent(2 * (levels.size() + 1), ' ');
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i] != MemberMark) {
      text += body[i];
    } else if (level.Nested) {
      text += '\n';
      text += indent;
    } else if (i > 0) {
      text += ' ';
    }
  }
  if (level.Nested && level.Members > 0) {
    text += '\n';
    text += std::string(2 * levels.size(), ' ');
  }
  text += close;
}

void TJsonWriter::BeginObject() { Begin('{'); }
void TJsonWriter::EndObject() { End('}'); }
void TJsonWriter::BeginArray() { Begin('['); }
void TJsonWriter::EndArray() { End(']'); }

void TJsonWriter::Key(std::string_view name)
{
  String(name);
  text += ": ";
  afterKey = true;
}

void TJsonWriter::String(std::string_view utf8)
{
  BeforeValue();
  text += '"';
  for (const char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
    case '"': text += "\\\""; break;
    case '\\': text += "\\\\"; break;
    case '\n': text += "\\n"; break;
    case '\r': text += "\\r"; break;
    case '\t': text += "\\t"; break;
    default:
      if (c < 0x20 || c == 0x7F) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
        text += escaped;
      } else {
        text += ch;
      }
    }
  }
  text += '"';
}

void TJsonWriter::Integer(int64_t value)
{
  BeforeValue();
  text += std::to_string(value);
}

void TJsonWriter::Number(double value)
{
  BeforeValue();
  if (!std::isfinite(value)) {
    text += "null";  // JSON has no NaN or infinity
    return;
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.9g", value);
  text += buffer;
}

void TJsonWriter::Boolean(bool value)
{
  BeforeValue();
  text += value ? "true" : "false";
}

void TJsonWriter::Null()
{
  BeforeValue();
  text += "null";
}

} // namespace vt
