// Fuzz target of the expression evaluator: any text must end in a value or an error of ours, never in a
// crash, a hang or a sanitizer report. Each input gets a fresh table, so that definitions made by one
// input cannot change what the next one means; the two low bits of the length choose the table's
// treatment of undefined names and whether a value is required.
#include "expr/ExpressionEval.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  vt::TSymbolTable table;
  vt::AddStandardSymbols(table);
  table.UndefinedIsError = (size & 1) != 0;
  table.WorkLimit = 1'000'000;  // some 40 ms of work at most per input keeps the fuzzer fast
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    vt::Evaluate(text, &table, (size & 2) != 0);
  } catch (const vt::Exception&) {
  }
  return 0;
}
