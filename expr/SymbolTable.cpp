/*
 * Keeps symbols in a map sorted by name and binds names temporarily. Definitions and bindings both
 * go through Exchange, which hands back the displaced symbol so that Restore can undo the change.
 * Index access uses a cached array of pointers to the map's entries.
 */
#include "expr/SymbolTable.h"

namespace vt {

TSymbol* TSymbolTable::Find(std::string_view name) const
{
  const auto it = entries_.find(name);
  return it != entries_.end() ? it->second.get() : nullptr;
}

TSymbol* TSymbolTable::Define(std::string_view name, std::shared_ptr<TSymbol> symbol)
{
  TSymbol* defined = symbol.get();
  Exchange(name, std::move(symbol));
  return defined;
}

std::shared_ptr<TSymbol> TSymbolTable::Exchange(std::string_view name, std::shared_ptr<TSymbol> symbol)
{
  const auto it = entries_.lower_bound(name);
  if (it != entries_.end() && it->first == name) {
    // Only the pointer inside the entry changes, so the cached order stays valid.
    std::swap(it->second, symbol);
    return symbol;
  }
  entries_.emplace_hint(it, std::string(name), std::move(symbol));
  ordered_.clear();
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
  const auto it = entries_.find(name);
  if (it == entries_.end()) return false;
  entries_.erase(it);
  // Entry compares sizes only: removing one name and adding another would otherwise leave equal
  // counts and a dangling pointer.
  ordered_.clear();
  return true;
}

void TSymbolTable::Clear()
{
  entries_.clear();
  ordered_.clear();
}

const TSymbolTable::TEntries::value_type& TSymbolTable::Entry(size_t index) const
{
  if (ordered_.size() != entries_.size()) {
    ordered_.clear();
    ordered_.reserve(entries_.size());
    for (const auto& entry : entries_) ordered_.push_back(&entry);
  }
  return *ordered_.at(index);
}

TTemporaryBinding::TTemporaryBinding(TSymbolTable& table, std::string_view name, long double value)
  : table_(table), name_(name), value_(std::make_shared<TSymbolValue>(value))
{
  previous_ = table_.Exchange(name_, value_);
}

TTemporaryBinding::~TTemporaryBinding()
{
  // Bindings of one name must end in reverse order, or an outer meaning would return too early.
  table_.Restore(name_, std::move(previous_));
}

} // namespace vt
