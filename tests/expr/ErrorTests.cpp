// Every error message with its position, invalid floating-point operations, and the safety limits.
#include "ExprFixture.h"

#include "expr/EvaluationLimits.h"

#include <cfenv>
#include <string>

namespace vt {
namespace {

TEST_F(ExprTest, ErrorMessagesAndPositions)
{
  Eval(":r=3; :f(x)=x; :g(x)=g(x); :a()=a; 0");
  const TErrorCase cases[] = {
    {"", "Expression is empty", 0},
    {":s()=  ;", "Expression is empty", 8},           // at the start of the definition's text
    {":f(x)= ", "Expression is empty", 8},
    {"*2", "Unexpected character: *", 1},
    {"2*)", "Unexpected character: )", 3},
    {"2+?", "Unexpected character: ?", 3},
    {"2*+3", "Unexpected character: +", 3},           // "+" does not start a number
    {"2+\xC3\xA9", "Unexpected character: \xC3\xA9", 3},  // the whole UTF-8 character
    {"2 3", "Operator expected", 3},
    {"pi(2)", "Operator expected", 3},
    {"2+", "Value expected", 3},
    {"(", "Value expected", 2},
    {"  ", "Value expected", 3},
    {"1e", "Invalid number format", 3},                // behind the number text
    {"2*-x", "Invalid number format", 4},              // a sign belongs to a number only before a digit
    {"1.2.3", "Invalid number format", 6},
    {"1,5,2", "Invalid number format", 6},             // only the first comma is a decimal point
    {"$", "Invalid number format", 2},
    {"$123456789", "Invalid number format", 11},       // at most eight hexadecimal digits
    {"1e99999", "Invalid number format", 8},           // beyond the extended range
    {"Sin(1)", "Undefined symbol: Sin", 4},            // names are case-sensitive
    {"r+zz*2", "Undefined symbol: zz", 5},
    {"sin", "( expected", 4},
    {"sin (1)", "( expected", 4},
    {":", "Name expected", 2},
    {": 1=2", "Name expected", 3},
    {":h(1)=2", "Name expected", 4},
    {":h(x=2", ") expected", 5},
    {":h(x) 2", "= expected", 7},
    {":h() 2", "= expected", 6},
    {":q 3", "= or ( expected", 4},
    {"a", "Recursive reference", 0},
    {"g(1)", "Recursive reference", 4},                // re-raised at the call's closing parenthesis
    {"f(1+*2)", "Unexpected character: *", 4},         // errors inside an argument come back at position - 1
    {"f(0/0)", "Invalid floating point operation", 5},
    {"inf%2", "Invalid floating point operation", 6},  // "%" and "^" report at the current position
    {"(-8)^(1/3)", "Invalid floating point operation", 11},
    {"1^inf", "Invalid floating point operation", 6},
  };
  ExpectErrors(cases);
}

TEST_F(ExprTest, InvalidOperationsInPlainOperatorsHaveNoPosition)
{
  for (const char* text : {"0/0", "inf-inf", "inf*0", "inf/inf", "inf=inf", "1+(0/0)"}) {
    try {
      Eval(text);
      ADD_FAILURE() << "no error for " << text;
    } catch (const EExpressionError&) {
      ADD_FAILURE() << "positioned error for " << text;
    } catch (const EInvalidOperation& e) {
      EXPECT_STREQ(e.what(), "Invalid floating point operation") << text;
    }
  }
}

TEST_F(ExprTest, InvalidOperationFlagIsTheEvaluationsOwn)
{
  // A flag left by the caller's arithmetic is not ours, and one caught inside a solver's search is gone
  // before the evaluation goes on ("+ 1" would otherwise fail).
  std::feraiseexcept(FE_INVALID);
  EXPECT_EQ(Eval("1+1"), 2);
  EXPECT_EQ(Eval("num.min(sqrt(x), x) + 1"), 1);
  EXPECT_THROW(Eval("0/0"), EInvalidOperation);
  EXPECT_EQ(Eval("2*3"), 6);
  EXPECT_EQ(fegetexcept(), 0);  // traps stay masked
}

TEST_F(ExprTest, DeepNestingIsAnErrorNotACrash)
{
  const TRaised parentheses = ErrorOf(std::string(1000, '(') + "1");
  EXPECT_EQ(parentheses.message, "Expression nested too deeply");
  EXPECT_EQ(parentheses.position, kMaxNestingDepth + 1);  // just behind the first parenthesis too many

  std::string calls;
  for (int i = 0; i < 1000; ++i) calls += "sin(";
  EXPECT_EQ(ErrorOf(calls + "1").message, "Expression nested too deeply");

  std::string definitions;
  for (int i = 0; i < 1000; ++i) definitions += ":v" + std::to_string(i) + "=";
  EXPECT_EQ(ErrorOf(definitions + "1").message, "Expression nested too deeply");

  // A chain of expression symbols, each defined separately, nests through the symbols' own texts.
  for (int i = 0; i < 400; ++i) Eval(":c" + std::to_string(i) + "()=c" + std::to_string(i + 1) + "+1; 0");
  Eval(":c400=0; 0");
  EXPECT_EQ(ErrorOf("c0").message, "Expression nested too deeply");
  EXPECT_EQ(Eval("c300"), 100);  // shorter chains are fine
  EXPECT_EQ(Eval(std::string(200, '(') + "1"), 1);
}

TEST_F(ExprTest, ExponentialWorkIsCutShort)
{
  // Each symbol refers twice to the one before: b40 would take 2^40 evaluations. A small allowance keeps
  // the test quick; b10 takes about 2^11 evaluations of 8 characters plus their overhead.
  table.WorkLimit = 100'000;
  Eval(":b0()=1; 0");
  for (int i = 1; i <= 40; ++i)
    Eval(":b" + std::to_string(i) + "()=b" + std::to_string(i - 1) + "+b" + std::to_string(i - 1) + "; 0");
  EXPECT_EQ(Eval("b10"), 1024);
  const TRaised raised = ErrorOf("b40");
  EXPECT_EQ(raised.message, "Expression too complex to evaluate");
  EXPECT_EQ(Eval("b10"), 1024);  // the next evaluation has its own budget
  // Solvers nested in solvers multiply their trials; the searches do not swallow the limit.
  EXPECT_EQ(ErrorOf("num.min(num.min((x-y)^2+(y-1)^2, x), y)").message, "Expression too complex to evaluate");
}

} // namespace
} // namespace vt
