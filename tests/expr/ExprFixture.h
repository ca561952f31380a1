// A fresh table like the global one, so that each test starts from the standard symbols alone.
#pragma once

#include "expr/ExpressionEval.h"

#include <gtest/gtest.h>

#include <string>

namespace vt {

class ExprTest : public ::testing::Test {
protected:
  ExprTest()
  {
    table.UndefinedIsError = true;
    AddStandardSymbols(table);
  }

  long double Eval(const std::string& text) { return Evaluate(text, &table, true); }

  // The message and position of the EExpressionError the text raises.
  struct TRaised {
    std::string message;
    size_t position;
  };
  TRaised ErrorOf(const std::string& text)
  {
    try {
      Eval(text);
    } catch (const EExpressionError& e) {
      return {e.what(), e.Position()};
    }
    ADD_FAILURE() << "no EExpressionError for " << text;
    return {"", 0};
  }

  TSymbolTable table;
};

} // namespace vt
