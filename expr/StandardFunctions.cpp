// The functions work in extended precision through the C library's long double functions. Domain errors
// (the square root of -1, the logarithm of a negative number, arcsin(2)) are invalid operations; the
// function call turns them into the error "Invalid floating point operation" at the call.
//
// The inverse hyperbolic functions and tanh use the library's own forms rather than the textbook formulas:
// tanh as sinh/cosh overflows to inf/inf above |x| of about 11357, ln(x + sqrt(x^2+1)) cancels to
// ln(0) = -inf for arcsinh(-1e10), and ln((1+x)/(1-x))/2 loses every digit of arctanh(1e-30). Elsewhere
// they agree with the formulas up to rounding, and their domains are the same.
#include "expr/StandardFunctions.h"

#include "expr/ExpressionError.h"
#include "expr/Operators.h"
#include "foundation/TextFormat.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <numbers>
#include <random>

namespace vt {
namespace {

long double ArcTanh(long double x)
{
  if (EqualWithinTolerance(x, 1)) return std::numeric_limits<long double>::infinity();
  if (EqualWithinTolerance(x, -1)) return -std::numeric_limits<long double>::infinity();
  return std::atanh(x);
}

// A uniform number in [0, 1): 64 random bits are exact in the 64-bit mantissa, so the scaled value
// never rounds up to 1.
long double Uniform()
{
  thread_local std::mt19937_64 generator{std::random_device{}()};
  return static_cast<long double>(generator()) * 0x1p-64L;
}

// The polar method: draw u, v in (-1, 1) until 0 < s = u^2 + v^2 < 1.
long double RandomNormal(long double x)
{
  long double u, s;
  do {
    u = 2 * Uniform() - 1;
    const long double v = 2 * Uniform() - 1;
    s = u * u + v * v;
  } while (s >= 1 || s == 0);
  return u * std::sqrt(-2 * std::log(s) / s) * x;
}

struct TFunctionEntry {
  const char* name;
  TStandardFunction::TMath math;
  const char* description;  // nullptr: shown as "Standard function"
};

// The C library's functions are wrapped in lambdas: taking the address of a standard function is not allowed.
const TFunctionEntry kFunctions[] = {
  {"sin", [](long double x) { return std::sin(x); }, nullptr},
  {"cos", [](long double x) { return std::cos(x); }, nullptr},
  {"tan", [](long double x) { return std::tan(x); }, nullptr},
  {"arctan", [](long double x) { return std::atan(x); }, nullptr},
  {"arccos", [](long double x) { return std::atan2(std::sqrt(1 - x * x), x); }, nullptr},
  {"arcsin", [](long double x) { return std::atan2(x, std::sqrt(1 - x * x)); }, nullptr},
  {"cot", [](long double x) { return 1 / std::tan(x); }, nullptr},
  {"sinh", [](long double x) { return std::sinh(x); }, nullptr},
  {"cosh", [](long double x) { return std::cosh(x); }, nullptr},
  {"tanh", [](long double x) { return std::tanh(x); }, nullptr},
  {"arccosh", [](long double x) { return std::acosh(x); }, nullptr},
  {"arcsinh", [](long double x) { return std::asinh(x); }, nullptr},
  {"arctanh", ArcTanh, nullptr},
  {"log10", [](long double x) { return std::log10(x); }, Translatable("Base 10 logarithm")},
  {"log2", [](long double x) { return std::log2(x); }, Translatable("Base 2 logarithm")},
  {"ln", [](long double x) { return std::log(x); }, Translatable("Base e logarithm")},
  {"sqrt", [](long double x) { return std::sqrt(x); }, Translatable("Square root")},
  {"exp", [](long double x) { return std::exp(x); }, Translatable("e^x")},
  {"fac", Factorial, Translatable("x!")},
  {"abs", [](long double x) { return std::fabs(x); }, Translatable("|x|")},
  {"ceil", [](long double x) { return std::ceil(x); }, Translatable("Rounds up toward positive infinity")},
  {"floor", [](long double x) { return std::floor(x); }, Translatable("Rounds toward negative infinity")},
  // halves to even
  {"round", [](long double x) { return std::nearbyint(x); }, Translatable("Round to nearest integer")},
  {"frac", [](long double x) { return x - std::trunc(x); }, Translatable("Fractional part of real number")},
  {"rand", [](long double x) { return x * Uniform(); }, Translatable("Random number in [0;x[")},
  {"randn", RandomNormal, Translatable("Gaussian random number, StdDev=x")},
  {"bin", BinaryNumber, Translatable("Convert binary number")},
};

} // namespace

long double Factorial(long double x)
{
  const long double n = std::nearbyint(x);
  if (!(x >= 0) || std::isinf(x) || std::fabs(x - n) > 1e-6L) throw Exception(LookupString("Undefined"));
  // The product overflows to infinity near 1755!, which also ends the loop for huge arguments.
  long double product = 1;
  for (long double factor = 2; factor <= n && !std::isinf(product); ++factor) product *= factor;
  return product;
}

long double BinaryNumber(long double x)
{
  // x written as a decimal integer; beyond 10^17 that has more than 16 characters whatever its digits.
  const long double integral = std::nearbyint(x);
  if (std::fabs(integral) >= 1e17L) throw Exception(LookupString("Max 16 bits in binary number"));
  char digits[24];
  const int length = std::snprintf(digits, sizeof digits, "%.0Lf", integral == 0 ? 0.0L : integral);
  if (length > 16) throw Exception(LookupString("Max 16 bits in binary number"));
  uint32_t value = 0;
  for (int i = 0; i < length; ++i) {
    if (digits[i] != '0' && digits[i] != '1') throw Exception(LookupString("Invalid binary number"));
    value = value * 2 + static_cast<uint32_t>(digits[i] - '0');
  }
  return value;
}

void AddStandardFunctions(TSymbolTable& table)
{
  const auto value = [&](const char* name, long double v) { table.Define(name, std::make_shared<TSymbolValue>(v)); };
  value("pi", std::numbers::pi_v<long double>);
  value("e", std::numbers::e_v<long double>);
  value("inf", std::numeric_limits<long double>::infinity());
  value("kb", 1024);
  value("Mb", 1048576);
  value("Gb", 1073741824);
  for (const TFunctionEntry& f : kFunctions)
    table.Define(f.name, std::make_shared<TStandardFunction>(f.math, f.description ? LookupString(f.description) : ""));
}

} // namespace vt
