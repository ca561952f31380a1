// A fresh table like the global one, so that each test starts from the standard symbols alone.
#pragma once

#include "expr/ExpressionEval.h"

#include <gtest/gtest.h>

#include <span>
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

  struct TErrorCase {
    std::string text;
    const char* message;
    size_t position;
  };
  void ExpectErrors(std::span<const TErrorCase> cases)
  {
    for (const TErrorCase& c : cases) {
      const TRaised raised = ErrorOf(c.text);
      EXPECT_EQ(raised.message, c.message) << c.text;
      EXPECT_EQ(raised.position, c.position) << c.text;
    }
  }

  TSymbolTable table;
};

} // namespace vt
