#include "editor/FileCommands.h"

#include "editor/DocumentState.h"
#include "editor/EditorHost.h"
#include "editor/UserPrompts.h"
#include "foundation/Errors.h"
#include "services/BusyCursor.h"
#include "services/UiText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <exception>

namespace vt {

namespace {

QString ErrorText(const std::exception& error) { return QString::fromUtf8(error.what()); }

// The file's name first, then what went wrong with it, unless the text names it already.
QString FileErrorText(const QString& path, const std::exception& error)
{
  const QString text = ErrorText(error);
  const QString shown = QDir::toNativeSeparators(path);
  return text.contains(shown) ? text : shown + QStringLiteral("\n\n") + text;
}

// The previous version that a save kept beside a document.
bool IsBackupFile(const QString& path) { return path.endsWith(QStringLiteral(".vtl.bak"), Qt::CaseInsensitive); }

// A document, or a kept previous version of one.
bool IsDocumentFile(const QString& path)
{
  return QFileInfo(path).suffix().toUpper() == QStringLiteral("VTL") || IsBackupFile(path);
}

// The open dialogs offer the kept previous versions as a second choice.
QString OpenFilter() { return UiText(DiagramFileFilter) + QLatin1Char('|') + UiText(DiagramBackupFilter); }

} // namespace

TFileCommands::TFileCommands(TDocumentState& state, IEditorHost& editor, IFileCommandHost& window,
                             TUserPrompts& prompts)
    : state_(state), editor_(editor), window_(window), prompts_(prompts)
{
}

bool TFileCommands::CloseQuery()
{
  bool allowed = true;
  if (state_.IsModified()) {
    switch (prompts_.Ask(UiText("Diagram modified, save before closing?"), TMsgDlgType::Confirmation,
                         mbYesNoCancel)) {
    case mrYes:
      // A failed or cancelled save keeps the document open.
      Save();
      allowed = !state_.IsModified();
      break;
    case mrNo:
      break;
    default:
      allowed = false;
      break;
    }
  }
  window_.TakeFocusFromControls();
  return allowed;
}

bool TFileCommands::New()
{
  if (!CloseQuery()) return false;
  editor_.SetActiveObject(nullptr);
  state_.Document().New();
  editor_.SetFileName(QString());
  state_.HasFileName = false;
  editor_.ResetView();
  return true;
}

void TFileCommands::Open()
{
  if (!CloseQuery()) return;
  QString path = state_.FileName;
  if (prompts_.SelectOpenFile(path, OpenFilter())) OpenFile(path);
  window_.TakeFocusFromControls();
}

bool TFileCommands::OpenFile(const QString& fileName)
{
  const QString path = QFileInfo(fileName).absoluteFilePath();
  if (!ReadDocument(path, path)) return false;
  editor_.AddRecentFile(path);
  return true;
}

bool TFileCommands::OpenRecovered(const QString& copyPath, const QString& originalPath, int pageIndex)
{
  if (!ReadDocument(copyPath, originalPath)) return false;
  if (pageIndex < state_.Document().Count()) editor_.SetActivePage(pageIndex);
  // Modified, so that the next Save writes it where it belongs (or asks for a name).
  editor_.SetModifiedCount(1);
  return true;
}

bool TFileCommands::ReadDocument(const QString& source, const QString& boundName)
{
  {
    TBusyCursor busy;
    try {
      state_.LoadFromFile(source);
    } catch (const std::exception& error) {
      prompts_.ShowError(FileErrorText(source, error));
      return false;
    }
    // The old active object went with the old document; it must not be touched again.
    state_.ActiveObject = nullptr;
    editor_.MarkUiStateDirty();
    window_.ApplyDocumentSettings();
    editor_.SetFileName(boundName);
    state_.HasFileName = !boundName.isEmpty();
    editor_.ResetView();
  }
  window_.TakeFocusFromControls();
  return true;
}

void TFileCommands::OpenInNewWindow()
{
  QString path = state_.FileName;
  if (!prompts_.SelectOpenFile(path, OpenFilter())) return;
  // An argument list, so the path reaches the new instance as one argument whatever it contains.
  QProcess starter;
  starter.setProgram(QCoreApplication::applicationFilePath());
  starter.setArguments({path});
  if (!starter.startDetached()) prompts_.ShowError(starter.errorString());
}

void TFileCommands::Reload()
{
  if (!state_.HasFileName) return;
  if (state_.IsModified() &&
      prompts_.Ask(UiText("Reload and lose changes?"), TMsgDlgType::Confirmation, mbYesNo) != mrYes) {
    return;
  }
  OpenFile(state_.FileName);
}

bool TFileCommands::Save()
{
  // A new document is bound to no file, so its first save has to ask for a name.
  if (!state_.HasFileName || state_.FileName.isEmpty()) return SaveAs();
  if (WriteTo(state_.FileName)) return true;
  // The old file is still intact; offer another name.
  return SaveAs();
}

bool TFileCommands::SaveAs()
{
  QString path = state_.FileName;
  const bool chosen = prompts_.SelectSaveFile(path, UiText(DiagramFileFilter));
  bool saved = false;
  if (chosen && WriteTo(path)) {
    editor_.SetFileName(path);
    state_.HasFileName = true;
    editor_.AddRecentFile(path);
    saved = true;
  }
  window_.TakeFocusFromControls();
  return saved;
}

bool TFileCommands::WriteTo(const QString& fileName)
{
  // A kept previous version opened as a document has no previous version of its own.
  const bool keepBackup = window_.KeepsBackup() && !IsBackupFile(fileName);
  std::string backupProblem;
  {
    TBusyCursor busy;
    try {
      const std::string path = QFile::encodeName(fileName).toStdString();
      if (keepBackup) {
        backupProblem = state_.Document().SaveToFileKeepingBackup(path);
      } else {
        state_.Document().SaveToFile(path);
      }
    } catch (const std::exception& error) {
      prompts_.ShowError(ErrorText(error));
      return false;
    }
    state_.ModifiedCount = 0;
    editor_.MarkUiStateDirty();
  }
  if (!backupProblem.empty()) {
    prompts_.Ask(UiTextFormat("The diagram was saved, but the previous version was not kept: %s",
                              QString::fromStdString(backupProblem)),
                 TMsgDlgType::Warning, mbOK);
  }
  return true;
}

void TFileCommands::OpenRecentFile(const QString& path)
{
  // The open file goes to Reload, which asks whether to lose changes; another file goes through
  // CloseQuery, which offers to save them.
  if (path == state_.FileName) {
    Reload();
  } else if (CloseQuery()) {
    OpenFile(path);
  }
}

bool TFileCommands::AcceptsDroppedFiles(const QStringList& paths)
{
  // Palettes go to the palette and other files to the picture insertion before this (the window takes them).
  return !paths.isEmpty() && IsDocumentFile(paths.first());
}

void TFileCommands::DropFiles(const QStringList& paths)
{
  // The check comes first, so an unsuitable drop does not raise the save question, and first() is
  // called only on a list that is not empty.
  if (AcceptsDroppedFiles(paths) && CloseQuery()) OpenFile(paths.first());
}

} // namespace vt
