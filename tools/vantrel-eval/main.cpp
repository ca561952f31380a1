// vantrel-eval: evaluates expressions with the global symbol table, one per argument or, without
// arguments, one per line of standard input. Definitions carry over from one expression to the next.
#include "expr/ExpressionEval.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

void PrintUsage()
{
  std::puts(
    "Usage: vantrel-eval [--] [EXPRESSION...]\n"
    "Evaluates each EXPRESSION, or each line of standard input when none is given, and prints the result\n"
    "with 18 significant digits.\n"
    "Definitions such as \":r = 3;\" or \":f(x) = x^2+1;\" stay known to the expressions that follow.\n"
    "Errors go to standard error with their position; the exit code is 1 when any expression failed.\n"
    "Arguments may start with \"-\" (\"-2^2\"); \"--\" is only needed before one that reads \"--help\".");
}

// Position 0 means the error has no place in the text.
void PrintError(const vt::Exception& error, size_t position)
{
  std::fflush(stdout);  // keeps results and errors in order when both go to one place
  if (position != 0)
    std::fprintf(stderr, "error at position %zu: %s\n", position, error.what());
  else
    std::fprintf(stderr, "error: %s\n", error.what());
}

// Prints the value or the error; false on an error.
bool EvaluateAndPrint(const std::string& text)
{
  try {
    std::printf("%.18Lg\n", vt::Evaluate(text));  // 18 digits hide the noise of the last bit
    return true;
  } catch (const vt::EExpressionError& e) {
    PrintError(e, e.Position());
  } catch (const vt::Exception& e) {
    PrintError(e, 0);
  }
  return false;
}

} // namespace

int main(int argc, char** argv)
{
  std::vector<std::string> expressions;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    if (options && std::strcmp(argv[i], "--") == 0) {
      options = false;
    } else if (options && (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)) {
      PrintUsage();
      return 0;
    } else {
      expressions.emplace_back(argv[i]);
    }
  }

  bool ok = true;
  if (argc > 1) {
    for (const std::string& text : expressions) ok = EvaluateAndPrint(text) && ok;
  } else {
    for (std::string line; std::getline(std::cin, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) ok = EvaluateAndPrint(line) && ok;
    }
  }
  return ok ? 0 : 1;
}
