// The functions work in extended precision through the C library's long double functions. Domain errors
// (the square root of -1, the logarithm of a negative number, arcsin(2)) are invalid operations; the
// function call turns them into the error "Invalid floating point operation" at the call.
//
// The inverse hyperbolic functions and tanh use the library's own forms rather than the textbook formulas:
// tanh as sinh/cosh overflows to inf/inf above |x| of about 11357, and ln(x + sqrt(x^2+1)) cancels to
// ln(0) = -inf for arcsinh(-1e10). They agree with the formulas everywhere else and have the same domains.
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

// Taking the address of a standard library function is not allowed, hence the small wrappers.
long double Sin(long double x) { return std::sin(x); }
long double Cos(long double x) { return std::cos(x); }
long double Tan(long double x) { return std::tan(x); }
long double ArcTan(long double x) { return std::atan(x); }
long double ArcCos(long double x) { return std::atan2(std::sqrt(1 - x * x), x); }
long double ArcSin(long double x) { return std::atan2(x, std::sqrt(1 - x * x)); }
long double Cot(long double x) { return 1 / std::tan(x); }
long double Sinh(long double x) { return std::sinh(x); }
long double Cosh(long double x) { return std::cosh(x); }
long double Tanh(long double x) { return std::tanh(x); }
long double ArcCosh(long double x) { return std::acosh(x); }
long double ArcSinh(long double x) { return std::asinh(x); }
long double Log10(long double x) { return std::log10(x); }
long double Log2(long double x) { return std::log2(x); }
long double Ln(long double x) { return std::log(x); }
long double Sqrt(long double x) { return std::sqrt(x); }
long double Exp(long double x) { return std::exp(x); }
long double Abs(long double x) { return std::fabs(x); }
long double Ceil(long double x) { return std::ceil(x); }
long double Floor(long double x) { return std::floor(x); }
long double Round(long double x) { return std::nearbyint(x); }  // halves to even in the default mode
long double Frac(long double x) { return x - std::trunc(x); }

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

long double Random(long double x) { return x * Uniform(); }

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

const TFunctionEntry kFunctions[] = {
  {"sin", Sin, nullptr},
  {"cos", Cos, nullptr},
  {"tan", Tan, nullptr},
  {"arctan", ArcTan, nullptr},
  {"arccos", ArcCos, nullptr},
  {"arcsin", ArcSin, nullptr},
  {"cot", Cot, nullptr},
  {"sinh", Sinh, nullptr},
  {"cosh", Cosh, nullptr},
  {"tanh", Tanh, nullptr},
  {"arccosh", ArcCosh, nullptr},
  {"arcsinh", ArcSinh, nullptr},
  {"arctanh", ArcTanh, nullptr},
  {"log10", Log10, "Base 10 logarithm"},
  {"log2", Log2, "Base 2 logarithm"},
  {"ln", Ln, "Base e logarithm"},
  {"sqrt", Sqrt, "Square root"},
  {"exp", Exp, "e^x"},
  {"fac", Factorial, "x!"},
  {"abs", Abs, "|x|"},
  {"ceil", Ceil, "Rounds up toward positive infinity"},
  {"floor", Floor, "Rounds toward negative infinity"},
  {"round", Round, "Round to nearest integer"},
  {"frac", Frac, "Fractional part of real number"},
  {"rand", Random, "Random number in [0;x["},
  {"randn", RandomNormal, "Gaussian random number, StdDev=x"},
  {"bin", BinaryNumber, "Convert binary number"},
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
