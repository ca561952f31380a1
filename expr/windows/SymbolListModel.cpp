/*
 * Presents the symbol table as a flat grid of two columns, reading name and description from the
 * table at each request and keeping no copy.
 */
#include "expr/windows/SymbolListModel.h"

#include "expr/SymbolTable.h"
#include "expr/windows/EvaluatorText.h"
#include "services/UiText.h"

namespace vt {

TSymbolListModel::TSymbolListModel(TSymbolTable& table, QObject* parent) : QAbstractTableModel(parent), table_(table)
{
}

int TSymbolListModel::rowCount(const QModelIndex& parent) const
{
  return parent.isValid() ? 0 : static_cast<int>(table_.Count());
}

int TSymbolListModel::columnCount(const QModelIndex& parent) const
{
  return parent.isValid() ? 0 : 2;
}

QVariant TSymbolListModel::data(const QModelIndex& index, int role) const
{
  // A view may still ask for a row that has gone from the table before Refresh is called; it gets
  // an empty value.
  if (role != Qt::DisplayRole || !index.isValid() || static_cast<size_t>(index.row()) >= table_.Count()) return {};
  const auto row = static_cast<size_t>(index.row());
  const TSymbolListRow texts = SymbolListRow(table_.Name(row), table_.Symbol(row));
  return ToQString(index.column() == 0 ? texts.Symbol : texts.Description);
}

QVariant TSymbolListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  return section == 0 ? UiText("Symbol") : UiText("Description");
}

void TSymbolListModel::Refresh()
{
  // The reset makes attached views drop their indexes and query the row count and texts afresh.
  beginResetModel();
  endResetModel();
}

} // namespace vt
