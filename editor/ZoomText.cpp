#include "editor/ZoomText.h"

#include "expr/ExpressionError.h"
#include "expr/widgets/ValueText.h"
#include "foundation/Errors.h"
#include "foundation/TextFormat.h"

#include <cmath>

namespace vt {

double ZoomFactorFromText(const QString& text)
{
  // Read as every entry box reads a number: an expression with the global symbol table, where
  // not-a-number is no value at all.
  const TValueReading reading = ReadFloatText(text.section(QLatin1Char('%'), 0, 0).toStdString(), false);
  if (!reading.Valid) throw EExpressionError(reading.Message, reading.ErrorPosition);
  const long double factor = reading.Value / 100;
  if (!(factor >= 0.0001L && factor <= 100)) throw Exception(LookupString("Invalid numeric value"));
  return static_cast<double>(factor);
}

// A factor of 0.333 shows as "33%".
QString ZoomPercentText(double factor) { return QString::number(std::lrint(factor * 100)) + QLatin1Char('%'); }

} // namespace vt
