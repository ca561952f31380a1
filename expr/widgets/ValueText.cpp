#include "expr/widgets/ValueText.h"

#include "expr/ExpressionEval.h"
#include "expr/NumberText.h"
#include "foundation/TextFormat.h"

#include <cmath>

namespace vt {

namespace {

// How far an expression's result may lie from the nearest integer and still count as that integer, so
// that "3*(1/3)*3" is 3 in spite of rounding errors.
constexpr long double IntegralTolerance = 1e-4L;

TValueReading Number(long double value)
{
  TValueReading reading;
  reading.Valid = true;
  reading.Value = value;
  return reading;
}

TValueReading Fault(std::string message, size_t position = 0)
{
  TValueReading reading;
  reading.Message = std::move(message);
  reading.ErrorPosition = position;
  return reading;
}

TValueReading NotANumberFault() { return Fault(LookupString("Invalid floating point operation")); }

// The evaluated text; a fault carries the evaluator's message and, where it has one, its position.
TValueReading EvaluateText(std::string_view text, TSymbolTable* table)
{
  try {
    const long double value = Evaluate(text, table ? table : &GlobalSymbolTable(), true);
    if (std::isnan(value)) return NotANumberFault();
    return Number(value);
  } catch (const EExpressionError& error) {
    return Fault(error.what(), error.Position());
  } catch (const Exception& error) {
    return Fault(error.what());
  }
}

bool IsPlainInteger(std::string_view text)
{
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

} // namespace

TValueReading ReadIntegerText(std::string_view text, bool simpleValue, TSymbolTable* table)
{
  if (simpleValue) {
    const std::string_view plain = TrimmedBlanks(text);
    const std::optional<long double> value = IsPlainInteger(plain) ? DecimalTextToValue(plain) : std::nullopt;
    if (!value) return Fault(FormatText(LookupString("'%s' is not a valid integer value"), {text}));
    return Number(*value);
  }
  TValueReading reading = EvaluateText(text, table);
  if (!reading.Valid) return reading;
  // Written so that infinity fails too: inf - inf is not-a-number, which is not within any tolerance.
  const long double rounded = std::nearbyint(reading.Value);
  if (!(std::fabs(rounded - reading.Value) <= IntegralTolerance)) return Fault(LookupString("Value must be integer"));
  reading.Value = rounded;
  return reading;
}

TValueReading ReadFloatText(std::string_view text, bool simpleValue, TSymbolTable* table)
{
  if (simpleValue) {
    std::string plain(TrimmedBlanks(text));
    if (const size_t comma = plain.find(','); comma != std::string::npos) plain[comma] = '.';
    const std::optional<long double> value = DecimalTextToValue(plain);
    if (!value) return Fault(FormatText(LookupString("'%s' is not a valid floating point value"), {text}));
    return Number(*value);
  }
  return EvaluateText(text, table);
}

std::optional<int32_t> CheckedRoundToInt32(long double value)
{
  if (!std::isfinite(value)) return std::nullopt;
  const long double rounded = std::nearbyint(value);
  if (rounded < -2147483648.0L || rounded > 2147483647.0L) return std::nullopt;
  return static_cast<int32_t>(rounded);
}

long double StoredUnitsLimit(long double unitsPerValue) { return MaxStoredUnits / unitsPerValue; }

} // namespace vt
