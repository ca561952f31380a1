// An expression read once and evaluated many times: what a solver does with its expression at every trial
// point.
//
// Build reads the text exactly as the evaluating parser does (same operands, the same left-to-right
// combining on the operand stack, the bottom 0 and the leading "+" included) and records the steps as a
// postfix program: push a number, push the current value of a symbol, apply a function, combine the top
// two values. Running the program performs the same operations on the same values in the same order, so
// its result is bit for bit the parser's.
//
// Only texts whose evaluation cannot change anything are taken: numbers, operators, parentheses, value
// symbols and built-in functions (and missing names, when the table lets them stand for 0). Definitions,
// expression symbols and functions (whose texts may define names) and symbolic functions are left to the
// parser, as is any text that does not read cleanly; Build then answers none and the caller evaluates the
// text itself. Since nothing in a taken text changes the table, the symbols are found once.
//
// Invalid operations are detected from the sticky flag once, after the whole program, instead of after
// each operator: an operation that the parser would have stopped at sets the flag as well, so the program
// fails exactly when the parser would; only the message may differ (a solver counts every failing trial
// point alike).
#pragma once

#include "expr/Operators.h"

#include <memory>
#include <string_view>
#include <vector>

namespace vt {

class TStandardFunction;
class TSymbolTable;

class TExpressionTree {
public:
  // The program of text, or none (see above).
  static std::unique_ptr<TExpressionTree> Build(std::string_view text, TSymbolTable& table);

  // The value of the text with the symbols' current values. Raises EInvalidOperation for an invalid
  // operation and the functions' own errors. The invalid-operation flag must be clear when it starts (it
  // is tested once, at the end, and reading it waits for every operation in flight); it is clear again
  // when Evaluate returns or raises EInvalidOperation.
  long double Evaluate() const;

private:
  // The program works on an accumulator (the top of the parser's operand stack) over a stack of the
  // values below it; an operator whose right operand is a number or a symbol takes it straight from the
  // instruction.
  enum class TStep : uint8_t {
    Number,         // push Number
    Symbol,         // push *Value
    Function,       // top = Function(top)
    Combine,        // top = below op top, popping below
    CombineNumber,  // top = top op Number
    CombineSymbol,  // top = top op *Value
    IntegralPower,  // top = top ^ Number, for an integral Number that Power raises by repeated squaring
  };
  struct TInstruction {
    TStep Step;
    TOperator Op = TOperator::None;
    long double Number = 0;
    const long double* Value = nullptr;
    TStandardFunction* Function = nullptr;
    uint32_t Magnitude = 0;  // IntegralPower: |Number|
  };
  class TReader;

  // Merges a Combine with the push before it where that push is a number or a symbol.
  void Emit(const TInstruction& instruction);

  TSymbolTable* table_ = nullptr;
  std::vector<TInstruction> program_;
  size_t stackDepth_ = 0;
};

} // namespace vt
