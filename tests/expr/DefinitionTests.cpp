// User definitions, the symbol table underneath them and the global table.
#include "ExprFixture.h"

#include <cmath>
#include <memory>
#include <vector>

namespace vt {
namespace {

TEST_F(ExprTest, DefinitionsAndRedefinitions)
{
  struct TCase {
    const char* text;
    long double expected;
  };
  // One table for the whole list: later lines see what earlier ones defined.
  const TCase cases[] = {
    {":r=3; 2*r", 6},
    {"r", 3},                                  // values survive between evaluations
    {":area() = pi*r^2; area/pi", 9},
    {":r=2; area/pi", 4},                      // an expression is evaluated at each reference
    {":f(x) = x^2+1; f(3)", 10},
    {"f(f(1))", 5},                            // nested calls of one function are fine
    {":f(x)=x*2; f(f(3))", 12},                // redefinition replaces
    {":g(t)=f(t)+1; g(2)", 5},                 // functions calling functions
    {":pi=3; pi", 3},                          // standard symbols can be replaced too
    {"2 :k=4; *k", 8},                         // a definition may stand wherever an operator could
    {":a=(:b=5; b); a+b", 10},                 // the value of a definition is an expression
    {"  :  s ( ) = \t1+\r\n2 ; s", 3},         // blanks everywhere
    {":h(x)=x; :x=7; h(1)+x", 8},              // the parameter hides x inside and x comes back afterwards
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.text), c.expected) << c.text;

  const auto* s = dynamic_cast<TSymbolExpression*>(table.Find("s"));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Text, "1+  2");  // tab, carriage return and line feed become spaces
  const auto* f = dynamic_cast<TExpressionFunction*>(table.Find("f"));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->ParameterName, "x");
  EXPECT_EQ(f->Text, "x*2");
  EXPECT_EQ(f->StartPosition, 7u);
}

TEST_F(ExprTest, TextWithOnlyDefinitionsKeepsThemButNeedsAValue)
{
  EXPECT_EQ(ErrorOf(":q=3;").message, "Value expected");
  EXPECT_EQ(Eval("q"), 3);
  EXPECT_TRUE(std::isnan(Evaluate(":q=4;", &table, false)));
  EXPECT_EQ(Eval("q"), 4);
}

TEST_F(ExprTest, RecursiveReferencesFailAndLeaveNoTrace)
{
  Eval(":g(x)=g(x); 1");
  EXPECT_EQ(ErrorOf("g(1)").message, "Recursive reference");
  Eval(":a()=b+1; :b()=a; 1");
  EXPECT_EQ(ErrorOf("a").message, "Recursive reference");
  // The busy marks are cleared again: once the cycle is broken both evaluate.
  Eval(":b()=1; 0");
  EXPECT_EQ(Eval("a"), 2);
  EXPECT_EQ(Eval(":g(x)=x+1; g(1)"), 2);
}

TEST_F(ExprTest, ParameterBindingIsUndoneOnError)
{
  Eval(":x=5; :w(x)=sqrt(x); 1");
  EXPECT_EQ(ErrorOf("w(-1)").message, "Invalid floating point operation");
  EXPECT_EQ(Eval("x"), 5);
  Eval(":p(y)=y; 1");
  Eval("p(2)");
  EXPECT_EQ(table.Find("y"), nullptr);  // a parameter that did not exist before is removed again
}

TEST_F(ExprTest, SymbolsThatRedefineThemselvesWhileEvaluating)
{
  // The running symbol is replaced in the middle of its own evaluation; it must stay alive until it returns.
  // (A value definition ends at the ")", so "(:a=7)a" is the parenthesis holding the definition and "a".)
  EXPECT_EQ(Eval(":a()=1+(:a=7)a; a"), 8);
  EXPECT_EQ(Eval("a"), 7);
  EXPECT_EQ(Eval(":f(x)=2*x+(:f=x)0; f(3)"), 6);
  EXPECT_EQ(Eval("f"), 3);
}

TEST_F(ExprTest, UndefinedNamesAreZeroWhenAllowed)
{
  table.UndefinedIsError = false;
  EXPECT_EQ(Eval("nothing+1"), 1);
  table.UndefinedIsError = true;
  EXPECT_EQ(ErrorOf("nothing+1").message, "Undefined symbol: nothing");
}

TEST(SymbolTable, SortedOrdinallyAndOwning)
{
  TSymbolTable table;
  for (const char* name : {"abs", "Gb", "_x", "a.b", "a", "Z"}) table.Define(name, std::make_shared<TSymbolValue>(1));
  std::vector<std::string> names;
  for (size_t i = 0; i < table.Count(); ++i) names.push_back(table.Name(i));
  EXPECT_EQ(names, (std::vector<std::string>{"Gb", "Z", "_x", "a", "a.b", "abs"}));

  TSymbol* defined = DefineSymbol(table, "a", std::make_unique<TSymbolValue>(2));
  EXPECT_EQ(table.Count(), 6u);  // replaced in place
  EXPECT_EQ(FindSymbol(table, "a"), defined);
  EXPECT_EQ(FindSymbol(table, "A"), nullptr);  // case-sensitive

  RemoveSymbol(table, "a");
  EXPECT_EQ(FindSymbol(table, "a"), nullptr);
  table.Define("b", std::make_shared<TSymbolValue>(3));
  names.clear();
  for (size_t i = 0; i < table.Count(); ++i) names.push_back(table.Name(i));
  EXPECT_EQ(names, (std::vector<std::string>{"Gb", "Z", "_x", "a.b", "abs", "b"})) << "in order after changes";
  EXPECT_THROW(table.Name(6), std::out_of_range);
  try {
    RemoveSymbol(table, "a");
    ADD_FAILURE() << "removing a missing symbol succeeded";
  } catch (const EExpressionError&) {
    ADD_FAILURE() << "a missing symbol is a plain error";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Symbol not found");
  }
}

TEST_F(ExprTest, ResetRestoresTheStandardSymbols)
{
  Eval(":pi=3; :mine=1; 0");
  ResetSymbolTable(table);
  EXPECT_EQ(table.Find("mine"), nullptr);
  EXPECT_GT(Eval("pi"), 3.14L);
}

// A symbolic function that answers the length of its argument text.
class TLengthFunction : public TSymbolicFunction {
public:
  long double EvaluateCall(std::string_view text, size_t& position, TSymbolTable&) override
  {
    const size_t start = position;
    while (position <= text.size() && text[position - 1] != ')') ++position;
    return static_cast<long double>(position - start);
  }
  std::string ParameterText() const override { return "text"; }
  std::string Description() const override { return "Length of the text"; }
};

TEST(GlobalSymbolTable, IsSharedAndTakesRegisteredFunctions)
{
  EXPECT_EQ(Evaluate(":shared=11; 0"), 0);
  EXPECT_EQ(Evaluate("shared"), 11);  // visible to every later evaluation
  EXPECT_THROW(Evaluate("undefinedname"), EExpressionError);

  RegisterSymbolicFunction("len", [] { return std::make_unique<TLengthFunction>(); });
  EXPECT_EQ(Evaluate("len(abc de)"), 6);  // added to the existing global table at once
  TSymbolTable fresh;
  AddStandardSymbols(fresh);
  EXPECT_EQ(Evaluate("len(ab)", &fresh), 2);  // and to every table filled from now on
  RemoveSymbol(GlobalSymbolTable(), "shared");
}

} // namespace
} // namespace vt
