// The symbol table: names kept sorted by an ordinal, case-sensitive comparison ("Gb" before "abs"). The table
// owns its symbols; replacing or deleting an entry releases the old symbol.
//
// The names live in a balanced tree, so finding, inserting and removing cost O(log n) even for tables of
// hundreds of thousands of user definitions (a sorted array would move half of them on every insertion).
// Access by index, which only the lists that show the table use, goes through an array of the entries in
// order that is rebuilt on the first such access after the names changed.
#pragma once

#include "expr/EvaluationLimits.h"
#include "expr/Symbols.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

class TSymbolTable {
public:
  // When set, a reference to a missing name is an error; when clear it evaluates to 0.
  bool UndefinedIsError = false;
  // The work one evaluation with this table may take before it fails (see EvaluationLimits.h).
  size_t WorkLimit = kDefaultWorkLimit;

  TSymbol* Find(std::string_view name) const;
  // Replaces the symbol of that name in place, or inserts the pair in sorted order. Returns the symbol.
  TSymbol* Define(std::string_view name, std::shared_ptr<TSymbol> symbol);
  // Like Define, but hands back the symbol that was replaced (empty when the name was new).
  std::shared_ptr<TSymbol> Exchange(std::string_view name, std::shared_ptr<TSymbol> symbol);
  // Puts back what Exchange returned: the earlier symbol, or no entry at all when there was none.
  void Restore(std::string_view name, std::shared_ptr<TSymbol> previous);
  // False when the name is missing.
  bool Remove(std::string_view name);
  void Clear();

  size_t Count() const { return entries_.size(); }
  // The entries in name order; an index beyond the table raises std::out_of_range.
  const std::string& Name(size_t index) const { return Entry(index).first; }
  TSymbol& Symbol(size_t index) const { return *Entry(index).second; }

private:
  // std::less<> compares std::string with std::string_view through char_traits<char>, which orders the bytes
  // as unsigned: the ordinal order.
  using TEntries = std::map<std::string, std::shared_ptr<TSymbol>, std::less<>>;
  const TEntries::value_type& Entry(size_t index) const;

  TEntries entries_;
  // The entries in order for access by index; empty until the first such access after a change of names.
  mutable std::vector<const TEntries::value_type*> ordered_;
};

// Binds a name to a fresh value for the lifetime of the object and puts back whatever the name meant
// before, also when an exception passes. Used for function parameters and the solvers' variable.
class TTemporaryBinding {
public:
  TTemporaryBinding(TSymbolTable& table, std::string_view name, long double value);
  ~TTemporaryBinding();
  TTemporaryBinding(const TTemporaryBinding&) = delete;
  TTemporaryBinding& operator=(const TTemporaryBinding&) = delete;

  // Sets the bound value. The binding holds its symbol, so this stays safe when the evaluated text
  // has redefined the name in the meantime.
  void SetValue(long double value) { value_->Value = value; }

private:
  TSymbolTable& table_;
  std::string name_;
  std::shared_ptr<TSymbolValue> value_;
  std::shared_ptr<TSymbol> previous_;
};

} // namespace vt
