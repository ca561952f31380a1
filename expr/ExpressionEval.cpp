/*
 * Resolves the symbol table for a text, charges its length as work and hands it to the parser; the
 * rest fills and serves symbol tables. Two static slots hold the shared state: the registered
 * symbolic functions and the global table, null until first asked for. A registration goes into
 * both, so later fills and resets bring the function back.
 */
#include "expr/ExpressionEval.h"

#include "expr/EvaluationLimits.h"
#include "expr/FloatingPoint.h"
#include "expr/Parser.h"
#include "expr/Solvers.h"
#include "expr/StandardFunctions.h"
#include "foundation/TextFormat.h"

#include <vector>

namespace vt {
namespace {

struct TRegisteredFunction {
  std::string name;
  TSymbolicFunctionFactory factory;
};

// Built on first call, so a static initializer in another source file can register a function
// before main starts.
std::vector<TRegisteredFunction>& RegisteredFunctions()
{
  static std::vector<TRegisteredFunction> functions;
  return functions;
}

std::unique_ptr<TSymbolTable>& GlobalTableSlot()
{
  static std::unique_ptr<TSymbolTable> table;
  return table;
}

} // namespace

long double Evaluate(std::string_view text, TSymbolTable* table, bool valueRequired)
{
  if (text.empty()) throw EExpressionError(LookupString("Expression is empty"), 0);
  TSymbolTable& symbols = table ? *table : GlobalSymbolTable();
  // Nested evaluations pay too: a solver calls Evaluate once per trial point, so each trial costs
  // the length of its expression.
  ChargeEvaluation(text.size(), symbols.WorkLimit);
  // A flag left over from the caller's own arithmetic must not be taken for one of ours. Testing first is
  // much cheaper than clearing, which rewrites the whole floating-point environment.
  TakeInvalidOperation();
  TParseState state(text, symbols, valueRequired);
  return ParseExpression(state);
}

TSymbol* DefineSymbol(TSymbolTable& table, std::string_view name, std::unique_ptr<TSymbol> symbol)
{
  return table.Define(name, std::move(symbol));
}

TSymbol* FindSymbol(const TSymbolTable& table, std::string_view name)
{
  return table.Find(name);
}

void RemoveSymbol(TSymbolTable& table, std::string_view name)
{
  if (!table.Remove(name)) throw Exception(LookupString("Symbol not found"));
}

void AddStandardSymbols(TSymbolTable& table)
{
  AddStandardFunctions(table);
  AddSolvers(table);
  // These come last, so a registered function replaces a standard symbol of the same name.
  for (const TRegisteredFunction& function : RegisteredFunctions()) table.Define(function.name, function.factory());
}

void ResetSymbolTable(TSymbolTable& table)
{
  // User definitions are lost here, and num.Guess returns to its default.
  table.Clear();
  AddStandardSymbols(table);
}

TSymbolTable& GlobalSymbolTable()
{
  std::unique_ptr<TSymbolTable>& table = GlobalTableSlot();
  if (!table) {
    table = std::make_unique<TSymbolTable>();
    table->UndefinedIsError = true;
    AddStandardSymbols(*table);
  }
  return *table;
}

void RegisterSymbolicFunction(std::string name, TSymbolicFunctionFactory factory)
{
  // The factory must run before the next line moves it and the name away.
  if (std::unique_ptr<TSymbolTable>& table = GlobalTableSlot()) table->Define(name, factory());
  RegisteredFunctions().push_back({std::move(name), std::move(factory)});
}

} // namespace vt
