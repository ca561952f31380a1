// The "Rearrange pages" dialog: the pages in document order, moved up and down, deleted and renamed.
//
//   ArrangePages(document, currentPage) -> the page selected at the end, whether anything changed, and the
//                                          pages deleted on the way
//
// Moves, deletions and new titles act on the document at once; closing the dialog does not take them
// back. A deleted page leaves the document at once but is not destroyed there: the window that shows the
// document may still be drawing it, or hold objects of it as the active object, in a tree or in a search.
// The caller switches to the returned page first and releases RemovedPages after that.
//
// Keys in the list and on every button: Ctrl+Up and Ctrl+Down move the selected page, Delete deletes it
// (after a question), F2 renames it. A double click in the list closes the dialog; it has no Cancel, OK
// closes it and so does Escape.
#pragma once

#include "services/StyleForm.h"

#include <memory>
#include <vector>

class QListWidget;
class QPushButton;

namespace vt {

class TDiagramContainer;
class TDiagramPage;

struct TPageArrangement {
  int SelectedPage = 0;
  bool Changed = false;
  std::vector<std::unique_ptr<TDiagramPage>> RemovedPages;
};

TPageArrangement ArrangePages(TDiagramContainer& document, int currentPage);

class TRearrangePagesForm : public TStyleForm {
  Q_OBJECT
public:
  TRearrangePagesForm(TDiagramContainer& document, int currentPage, QWidget* owner = nullptr);
  ~TRearrangePagesForm() override;

  QListWidget* PageListBox() const { return list_; }
  QPushButton* UpButton() const { return up_; }
  QPushButton* DownButton() const { return down_; }
  QPushButton* DeleteButton() const { return delete_; }
  QPushButton* RenameButton() const { return rename_; }

  // The page selected now, whether the document changed, and the deleted pages (handed over once).
  TPageArrangement TakeResult();

  void MoveSelected(int direction);
  void DeleteSelected();
  void RenameSelected();

private:
  void UpdateControlStates();
  // "Page %d" for a page without title, with the number the page had when the dialog opened.
  QString DisplayName(int row) const;

  TDiagramContainer& document_;
  QListWidget* list_;
  QPushButton* up_;
  QPushButton* down_;
  QPushButton* delete_;
  QPushButton* rename_;
  bool changed_ = false;
  std::vector<std::unique_ptr<TDiagramPage>> removed_;
};

} // namespace vt
