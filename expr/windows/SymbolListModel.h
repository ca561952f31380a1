// The evaluator's symbol list as a Qt model over the symbol table: one row per symbol in table order,
// made when the view asks for it, so that a table of thousands of definitions costs nothing until shown.
#pragma once

#include <QAbstractTableModel>

namespace vt {

class TSymbolTable;

class TSymbolListModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TSymbolListModel(TSymbolTable& table, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The table changed: rows are read again.
  void Refresh();

private:
  TSymbolTable& table_;
};

} // namespace vt
