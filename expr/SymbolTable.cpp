/*
 * Keeps entries in a sorted vector; lookup, insertion and removal share one binary search, whose
 * result is either the matching entry or the slot where the name belongs. Exchanging a symbol
 * hands back the displaced one and restoring undoes that, which is how a temporary binding shadows
 * a name. The raw pointers returned by lookups do not keep a symbol alive.
 */
#include "expr/SymbolTable.h"

#include <algorithm>

namespace vt {

size_t TSymbolTable::LowerBound(std::string_view name) const
{
  // std::string_view compares through char_traits<char>, which orders bytes as unsigned: an ordinal order.
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                                   [](const TEntry& entry, std::string_view key) { return entry.Name < key; });
  return static_cast<size_t>(it - entries_.begin());
}

TSymbol* TSymbolTable::Find(std::string_view name) const
{
  const size_t index = LowerBound(name);
  return IsAt(index, name) ? entries_[index].Symbol.get() : nullptr;
}

TSymbol* TSymbolTable::Define(std::string_view name, std::shared_ptr<TSymbol> symbol)
{
  // Taken before the move, which leaves symbol empty.
  TSymbol* defined = symbol.get();
  Exchange(name, std::move(symbol));
  return defined;
}

std::shared_ptr<TSymbol> TSymbolTable::Exchange(std::string_view name, std::shared_ptr<TSymbol> symbol)
{
  const size_t index = LowerBound(name);
  if (IsAt(index, name)) {
    // After the swap the parameter holds the displaced symbol; the entry keeps its place, so the
    // order is untouched.
    std::swap(entries_[index].Symbol, symbol);
    return symbol;
  }
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(index), TEntry{std::string(name), std::move(symbol)});
  return nullptr;
}

void TSymbolTable::Restore(std::string_view name, std::shared_ptr<TSymbol> previous)
{
  if (previous)
    Exchange(name, std::move(previous));
  else
    Remove(name);
}

bool TSymbolTable::Remove(std::string_view name)
{
  const size_t index = LowerBound(name);
  if (!IsAt(index, name)) return false;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

TTemporaryBinding::TTemporaryBinding(TSymbolTable& table, std::string_view name, long double value)
  : table_(table), name_(name), value_(std::make_shared<TSymbolValue>(value))
{
  previous_ = table_.Exchange(name_, value_);
}

TTemporaryBinding::~TTemporaryBinding()
{
  // Nested bindings of one name must end in reverse order of creation, or an older meaning
  // overwrites a newer one.
  table_.Restore(name_, std::move(previous_));
}

} // namespace vt
