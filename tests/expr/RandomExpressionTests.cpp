// Random expressions generated from the grammar: the text the parser reads must mean the tree it was
// written from. The tree is evaluated here independently (powl for "^", the operators' rules written out
// again) and compared with the engine's result.
#include "ExprFixture.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>

namespace vt {
namespace {

struct TNode {
  enum class TType { Literal, Binary, Negate, Call } type;
  long double value = 0;  // Literal
  std::string text;       // Literal: how it is written; Binary: the operator; Call: the function name
  std::unique_ptr<TNode> left, right;
};

int PrecedenceOf(const std::string& op)
{
  if (op == "|" || op == "&") return 1;
  if (op == "=" || op == "#" || op == ">" || op == "<") return 2;
  if (op == "+" || op == "-") return 3;
  if (op == "*" || op == "/" || op == "%") return 4;
  return 5;
}

class TGenerator {
public:
  explicit TGenerator(unsigned seed) : random_(seed) {}

  std::unique_ptr<TNode> Expression(int depth)
  {
    const int choice = depth <= 0 ? 0 : Pick(10);
    if (choice <= 2) return Literal(true);
    auto node = std::make_unique<TNode>();
    if (choice == 3) {
      node->type = TNode::TType::Negate;
      node->left = Expression(depth - 1);
    } else if (choice == 4) {
      static const char* const kFunctions[] = {"sin", "cos", "sqrt", "abs", "exp", "ln", "arctan", "floor", "round", "frac"};
      node->type = TNode::TType::Call;
      node->text = kFunctions[Pick(10)];
      node->left = Expression(depth - 1);
    } else {
      static const char* const kOperators[] = {"|", "&", "=", "#", ">", "<", "+", "-", "*", "/", "%", "^"};
      node->type = TNode::TType::Binary;
      node->text = kOperators[Pick(12)];
      node->left = Expression(depth - 1);
      // Small literal exponents keep most powers finite, so that most cases are compared.
      node->right = node->text == "^" ? Literal(false) : Expression(depth - 1);
    }
    return node;
  }

  // The text of the tree with as few parentheses as the precedence rules allow and random blanks.
  // afterOperator: the text follows an operator character, where "-2" reads as one number.
  std::string Render(const TNode& node, int parentPrecedence, bool isRightOperand, bool afterOperator)
  {
    switch (node.type) {
    case TNode::TType::Literal:
      if (node.value < 0 && !afterOperator) return "(" + node.text + ")";
      return node.text;
    case TNode::TType::Negate:
      return "(-" + Render(*node.left, 4, false, true) + ")";
    case TNode::TType::Call:
      return node.text + "(" + Blank() + Render(*node.left, 0, false, false) + Blank() + ")";
    case TNode::TType::Binary: {
      const int precedence = PrecedenceOf(node.text);
      const bool parenthesize =
        precedence < parentPrecedence || (precedence == parentPrecedence && isRightOperand);
      const std::string text = Render(*node.left, precedence, false, afterOperator && !parenthesize) + Blank() +
                               node.text + Blank() + Render(*node.right, precedence, true, true);
      return parenthesize ? "(" + text + ")" : text;
    }
    }
    return {};
  }

private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  std::string Blank() { return Pick(4) == 0 ? " " : ""; }

  // Quarters from 0 to 20 (exponents: 0 to 4), written in every number format.
  std::unique_ptr<TNode> Literal(bool anySign)
  {
    auto node = std::make_unique<TNode>();
    node->type = TNode::TType::Literal;
    const int quarters = Pick(anySign ? 81 : 17);
    node->value = quarters / 4.0L;
    char text[32];
    if (quarters % 4 == 0) {
      const int n = quarters / 4;
      switch (Pick(3)) {
      case 0: std::snprintf(text, sizeof text, "%d", n); break;
      case 1: std::snprintf(text, sizeof text, "$%X", n); break;
      default: std::snprintf(text, sizeof text, "%de0", n); break;
      }
    } else {
      std::snprintf(text, sizeof text, "%.2f", static_cast<double>(node->value));
      if (Pick(2)) *std::strchr(text, '.') = ',';
    }
    node->text = text;
    if (anySign && Pick(4) == 0 && node->text[0] != '$') {
      node->value = -node->value;
      node->text = "-" + node->text;
    }
    return node;
  }

  std::mt19937 random_;
};

// What the independent evaluation found: the value, and whether an invalid operation or an infinity
// occurred on the way. Infinities make the comparison unsafe (inf-inf and 0*inf decide between a value
// and an error), so those cases only have to evaluate without crashing.
struct TReference {
  long double value;
  bool invalid;
  bool infinite;
};

bool Equal(long double a, long double b)
{
  return std::fabs(a - b) <= std::fmax(1e-16L * std::fmin(std::fabs(a), std::fabs(b)), 1e-16L);
}

long double Apply(const std::string& op, long double a, long double b, bool& invalid)
{
  if (op == "|") return (a != 0 || b != 0) ? 1 : 0;
  if (op == "&") return (a != 0 && b != 0) ? 1 : 0;
  if (op == "=") return Equal(a, b) ? 1 : 0;
  if (op == "#") return Equal(a, b) ? 0 : 1;
  if (op == ">") return a > b && !Equal(a, b) ? 1 : 0;
  if (op == "<") return a < b && !Equal(a, b) ? 1 : 0;
  if (op == "+") return a + b;
  if (op == "-") return a - b;
  if (op == "*") return a * b;
  if (op == "/") return a / b;
  if (op == "%") {
    // Not fmod: its exact remainder and frac(a/b)*b fall on different sides of a multiple of b.
    const long double quotient = a / b;
    if (std::isinf(quotient) || std::isinf(b)) invalid = true;
    return (quotient - std::trunc(quotient)) * b;
  }
  if (b == 0) return 1;
  if (a == 0 && b > 0) return 0;
  if (a < 0 && std::trunc(b) != b) invalid = true;
  return std::pow(a, b);
}

long double CallByName(const std::string& name, long double x)
{
  if (name == "sin") return std::sin(x);
  if (name == "cos") return std::cos(x);
  if (name == "sqrt") return std::sqrt(x);
  if (name == "abs") return std::fabs(x);
  if (name == "exp") return std::exp(x);
  if (name == "ln") return std::log(x);
  if (name == "arctan") return std::atan(x);
  if (name == "floor") return std::floor(x);
  if (name == "round") return std::nearbyint(x);
  return x - std::trunc(x);
}

TReference Reference(const TNode& node)
{
  TReference result{0, false, false};
  switch (node.type) {
  case TNode::TType::Literal:
    result.value = node.value;
    break;
  case TNode::TType::Negate:
    result = Reference(*node.left);
    result.value = 0 - result.value;
    break;
  case TNode::TType::Call:
    result = Reference(*node.left);
    result.value = CallByName(node.text, result.value);
    break;
  case TNode::TType::Binary: {
    const TReference left = Reference(*node.left);
    const TReference right = Reference(*node.right);
    result.invalid = left.invalid || right.invalid;
    result.infinite = left.infinite || right.infinite;
    result.value = Apply(node.text, left.value, right.value, result.invalid);
    break;
  }
  }
  if (std::isnan(result.value)) result.invalid = true;
  if (std::isinf(result.value)) result.infinite = true;
  return result;
}

TEST_F(ExprTest, RandomExpressionsMeanTheirTree)
{
  TGenerator generator(20261222);
  int compared = 0, failed = 0;
  constexpr int kExpressions = 3000;
  for (int i = 0; i < kExpressions; ++i) {
    const auto tree = generator.Expression(5);
    const std::string text = generator.Render(*tree, 0, false, false);
    const TReference expected = Reference(*tree);
    if (expected.infinite) {
      try {
        Eval(text);
      } catch (const Exception&) {
      }
      continue;
    }
    if (expected.invalid) {
      EXPECT_THROW(Eval(text), Exception) << text;
      ++failed;
      continue;
    }
    const long double value = Eval(text);
    // "^" by repeated squaring or through exp and ln rounds differently from powl.
    EXPECT_LE(std::fabs(value - expected.value), 1e-12L * std::fmax(1.0L, std::fabs(expected.value))) << text;
    ++compared;
  }
  // Most cases must have been compared, and some must have failed, for the test to mean anything.
  EXPECT_GT(compared, kExpressions / 2);
  EXPECT_GT(failed, 0);
}

} // namespace
} // namespace vt
