// Our texts (UTF-8) as Qt strings, and user-visible texts looked up for a translation on the way.
#pragma once

#include "foundation/TextFormat.h"

#include <QString>

#include <string_view>

namespace vt {

inline QString ToQString(std::string_view text)
{
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QString UiText(std::string_view text)
{
  return QString::fromStdString(LookupString(text));
}

// A message pattern looked up like UiText, with its placeholders filled (FormatText).
inline QString UiTextFormat(std::string_view pattern, const QString& argument)
{
  const std::string value = argument.toStdString();
  return QString::fromStdString(FormatText(LookupString(pattern), {value}));
}

} // namespace vt
