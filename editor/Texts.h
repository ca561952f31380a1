// User-visible texts of the editor pass through the program's text lookup, so that a translation can
// replace them.
#pragma once

#include "foundation/TextFormat.h"

#include <QString>

namespace vt {

inline QString Tr(std::string_view text) { return QString::fromStdString(LookupString(text)); }

// A message pattern with its placeholders filled (FormatText).
inline QString TrFormat(std::string_view pattern, const QString& argument)
{
  const std::string value = argument.toStdString();
  return QString::fromStdString(FormatText(LookupString(pattern), {value}));
}

} // namespace vt
