// The expression evaluator: turns a line of text such as "2*pi*r^2" into an extended-precision number.
//
// Every number typed into the program passes through Evaluate with the global symbol table, so a value
// defined in one entry box (":r = 3;") is known in every other. Texts are UTF-8; error positions are 1-based
// byte indices into them. The engine has no notion of threads: a table is used by one thread at a time.
#pragma once

#include "expr/ExpressionError.h"
#include "expr/SymbolTable.h"
#include "expr/Symbols.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vt {

// Evaluates text with table (the global table when none is given). Text behind the character that ends the
// top-level expression (")" or ";") is not read: "1+2;x" is 3. With valueRequired clear, a text without a
// value (only definitions) gives not-a-number instead of failing; every caller of the program passes true.
// Raises EExpressionError, or the plain EInvalidOperation for an invalid operation in + - * / or a
// comparison outside any function argument.
long double Evaluate(std::string_view text, TSymbolTable* table = nullptr, bool valueRequired = true);

// Replaces the symbol of that name in place or inserts it in sorted order; returns it.
TSymbol* DefineSymbol(TSymbolTable& table, std::string_view name, std::unique_ptr<TSymbol> symbol);
TSymbol* FindSymbol(const TSymbolTable& table, std::string_view name);
// Deletes the symbol; raises the plain error "Symbol not found" when the name is missing.
void RemoveSymbol(TSymbolTable& table, std::string_view name);

// Adds the constants, the standard functions, the solvers and num.Guess, then one new instance of every
// registered symbolic function. Descriptions are looked up in the current user-interface language.
void AddStandardSymbols(TSymbolTable& table);
// Clears the table and adds the standard symbols again.
void ResetSymbolTable(TSymbolTable& table);

// The process-wide table used by entry boxes, the evaluator window and the zoom box: created on first use
// with UndefinedIsError set and the standard symbols added.
TSymbolTable& GlobalSymbolTable();

using TSymbolicFunctionFactory = std::function<std::unique_ptr<TSymbolicFunction>()>;
// Remembers a symbolic function for every table filled with the standard symbols from now on, and adds an
// instance to the global table at once if it exists already.
void RegisterSymbolicFunction(std::string name, TSymbolicFunctionFactory factory);

} // namespace vt
