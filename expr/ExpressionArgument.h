// The arguments of a symbolic function written as "name(expression, x)": the expression text up to the ","
// at parenthesis depth 0, then the name of the variable the expression is read in. The solvers and the
// plot read their arguments this way, with the same errors: "%s expected" with "," where the scan for the
// separator stopped, and "Name expected" where no name follows it.
#pragma once

#include <cstddef>
#include <string_view>

namespace vt {

struct TExpressionArgument {
  std::string_view Expression;  // a view into the text
  size_t ExpressionStart = 0;   // 1-based position of its first character
  std::string_view Name;
  size_t NameStart = 0;
};

// Reads from position (1-based, just behind the opening parenthesis) and leaves position just behind the
// name, where the caller expects the closing parenthesis.
TExpressionArgument ReadExpressionArgument(std::string_view text, size_t& position);

} // namespace vt
