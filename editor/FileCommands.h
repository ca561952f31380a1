// The document lifecycle: New, Open, Open in new window, Reload, Save, Save as, the question before the
// document is replaced or closed, recent files and dropped documents.
//
// An open reads into a fresh document first, so a file that cannot be read leaves the open document, its
// file name and the view as they were. A save goes through a temporary file renamed over the old one, so a
// failed save never destroys the file on disk; Save as binds the document to the new name only once the
// save under that name has succeeded. With the KeepBackup option the file a save replaces stays beside it
// as NAME.vtl.bak; when that cannot be done the user is told, and the document is saved all the same.
#pragma once

#include <QString>
#include <QStringList>

namespace vt {

class IEditorHost;
class TDocumentState;
class TUserPrompts;

// What the commands ask of the window beyond the editor operations.
class IFileCommandHost {
public:
  // After a document was read: take its default font for the view and its shadow flag for the command.
  virtual void ApplyDocumentSettings() = 0;
  // Keys go to the window again, not to the control that had the focus.
  virtual void TakeFocusFromControls() = 0;
  // The "KeepBackup" option: a save keeps the file it replaces as NAME.vtl.bak.
  virtual bool KeepsBackup() = 0;

protected:
  ~IFileCommandHost() = default;
};

inline constexpr const char* DiagramFileFilter = "Diagram (*.vtl)|*.vtl";
// The previous version of a document that a save keeps beside it (NAME.vtl.bak); it opens as a document.
inline constexpr const char* DiagramBackupFilter = "Diagram backup (*.vtl.bak)|*.vtl.bak";

class TFileCommands {
public:
  TFileCommands(TDocumentState& state, IEditorHost& editor, IFileCommandHost& window, TUserPrompts& prompts);

  // The window's close query, also asked before the document is replaced: true when the document may go.
  bool CloseQuery();

  // One empty A4 page; false when the open document may not go. (The page properties of the new page are
  // asked for by the New command, not here: the program's own New at start asks nothing.)
  bool New();
  // Asks CloseQuery, then for the file.
  void Open();
  // Opens fileName without a dialog; false (after telling the user why) when it cannot be read.
  bool OpenFile(const QString& fileName);
  // Opens a recovery copy as the document of originalPath (empty: a document never saved), on the page
  // that was shown, marked modified; false as for OpenFile.
  bool OpenRecovered(const QString& copyPath, const QString& originalPath, int pageIndex);
  // Starts a second instance of the program on a chosen file.
  void OpenInNewWindow();
  void Reload();
  // True when the document was written. A failed save is reported and followed by Save as.
  bool Save();
  bool SaveAs();
  // A recent file entry: the open document's own file reloads it.
  void OpenRecentFile(const QString& path);
  // Files dropped on the window; only the first counts, and only documents (and their kept previous
  // versions) are taken here: the window inserts dropped pictures itself.
  static bool AcceptsDroppedFiles(const QStringList& paths);
  void DropFiles(const QStringList& paths);

private:
  // Reads source into the document and binds it to boundName (none when empty), with a fresh view; false
  // after reporting the error.
  bool ReadDocument(const QString& source, const QString& boundName);
  // Writes the document to fileName; false after reporting the error.
  bool WriteTo(const QString& fileName);

  TDocumentState& state_;
  IEditorHost& editor_;
  IFileCommandHost& window_;
  TUserPrompts& prompts_;
};

} // namespace vt
