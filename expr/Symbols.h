// What the symbol table holds: named values, expressions and functions.
//
// The kind byte decides how the parser treats a reference to a name: a value or an expression stands alone
// ("r"), a function takes one argument in parentheses ("f(2)"), and a symbolic function reads its own
// argument text ("num.root(x^2-2, x)"). Symbols are shared: the parser keeps the one it is evaluating alive,
// so an evaluation that redefines or removes its own name never pulls the object out from under itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vt {

class TSymbolTable;

enum class TSymbolKind : uint8_t {
  Function = 0,    // name(argument)
  Value = 1,       // name: a stored number
  Expression = 2,  // name: a text evaluated at each reference
  Symbolic = 3,    // name(...): reads its own argument text
};

class TSymbol : public std::enable_shared_from_this<TSymbol> {
public:
  virtual ~TSymbol() = default;
  TSymbolKind Kind() const { return kind_; }

protected:
  explicit TSymbol(TSymbolKind kind) : kind_(kind) {}

private:
  TSymbolKind kind_;
};

class TSymbolValue : public TSymbol {
public:
  explicit TSymbolValue(long double value) : TSymbol(TSymbolKind::Value), Value(value) {}
  long double Value;
};

// A value that the evaluator window offers to change (the solvers' starting point).
class TParameterValue final : public TSymbolValue {
public:
  using TSymbolValue::TSymbolValue;
};

// Text of a user definition as it is stored: blanks trimmed, a trailing ";" dropped, and every tab,
// carriage return and line feed turned into a space.
std::string PrepareExpressionText(std::string_view text);

// "area" after ":area() = pi*r^2;": the text is evaluated afresh at each reference.
class TSymbolExpression : public TSymbol {
public:
  TSymbolExpression(std::string text, size_t startPosition);
  virtual long double EvaluateSymbol(TSymbolTable& table);

  const std::string Text;
  const size_t StartPosition;  // where the text began in the defining text

private:
  bool busy_ = false;
};

class TSymbolFunction : public TSymbol {
public:
  virtual long double CallFunction(TSymbolTable& table, long double x) = 0;

protected:
  TSymbolFunction() : TSymbol(TSymbolKind::Function) {}
};

// A built-in function of one argument.
class TStandardFunction final : public TSymbolFunction {
public:
  using TMath = long double (*)(long double);
  TStandardFunction(TMath math, std::string description) : math_(math), description_(std::move(description)) {}
  long double CallFunction(TSymbolTable& table, long double x) override;
  // The text the evaluator window shows for it; "Standard function" when it has none of its own.
  std::string Description() const;

private:
  TMath math_;
  std::string description_;
};

// "f" after ":f(x) = x^2+1;".
class TExpressionFunction final : public TSymbolFunction {
public:
  TExpressionFunction(std::string parameterName, std::string text, size_t startPosition);
  long double CallFunction(TSymbolTable& table, long double x) override;

  const std::string ParameterName;
  const std::string Text;
  const size_t StartPosition;

private:
  bool busy_ = false;
};

class TSymbolicFunction : public TSymbol {
public:
  // Reads the arguments from text starting at position (1-based, just behind the opening parenthesis and
  // any blanks) and leaves position just behind them; the caller then expects the closing parenthesis.
  virtual long double EvaluateCall(std::string_view text, size_t& position, TSymbolTable& table) = 0;
  // The arguments as the symbol list shows them, for example "expression,x".
  virtual std::string ParameterText() const = 0;
  virtual std::string Description() const = 0;

protected:
  TSymbolicFunction() : TSymbol(TSymbolKind::Symbolic) {}
};

} // namespace vt
