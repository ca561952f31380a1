// The "Paste special" dialog: which of the clipboard's formats to paste.
//
//   ChoosePasteFormat(entries) -> the format of the entry chosen, or none when cancelled
//
// The caller lists one entry per format it can paste, each with its caption and the format it stands for;
// the first is preselected. A double click on an entry closes the dialog as OK does.
#pragma once

#include "services/StyleForm.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

class QListWidget;

namespace vt {

struct TPasteEntry {
  QString Caption;
  QString Format;
};

// Shows the dialog over the active window; none when it is cancelled or there is nothing to choose.
std::optional<QString> ChoosePasteFormat(const std::vector<TPasteEntry>& entries);

class TPasteSpecialForm : public TStyleForm {
  Q_OBJECT
public:
  explicit TPasteSpecialForm(const std::vector<TPasteEntry>& entries, QWidget* owner = nullptr);

  QListWidget* FormatList() const { return list_; }
  // The format of the selected entry; none without a selection.
  std::optional<QString> SelectedFormat() const;

private:
  QListWidget* list_;
};

} // namespace vt
