// The document commands of the main window: their wiring, the recent files menu and dropped files.
#include "editor/MainWindow.h"

#include "editor/Actions.h"
#include "editor/canvas/CanvasInteraction.h"
#include "editor/canvas/CanvasView.h"
#include "editor/ClipboardCommands.h"
#include "editor/PaletteFolders.h"
#include "editor/TemplateCommands.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

namespace vt {

// Wires the document commands to the action table. The handlers keep only this and reach files_,
// menus_ and recentFiles_ when they run, so later changes to those members are seen without wiring
// again.
void TMainForm::ConnectFileCommands()
{
  // Turns a TFileCommands member that takes nothing and returns void into a guarded handler. The
  // returned lambda copies the member pointer because it outlives this call.
  const auto guarded = [this](void (TFileCommands::*command)()) {
    return [this, command] { RunGuarded([&] { (files_.*command)(); }); };
  };
  actions_->SetHandler(QStringLiteral("OpenAction"), guarded(&TFileCommands::Open));
  actions_->SetHandler(QStringLiteral("OpenNewAction"), guarded(&TFileCommands::OpenInNewWindow));
  actions_->SetHandler(QStringLiteral("ReloadAction"), guarded(&TFileCommands::Reload));
  actions_->SetHandler(QStringLiteral("SaveAction"), [this] { RunGuarded([&] { files_.Save(); }); });
  actions_->SetHandler(QStringLiteral("SaveAsAction"), [this] { RunGuarded([&] { files_.SaveAs(); }); });
  actions_->SetHandler(QStringLiteral("ExitAction"), [this] { close(); });
  // Whether a file can be offered may change while the window is open, so the entries are checked
  // at each opening of the menu, not when they are built.
  connect(menus_.RecentFilesMenu, &QMenu::aboutToShow, this,
          [this] { RefreshRecentFileStates(ClassifyVolume); });
}

// The list is changed first because the menu is rebuilt from it.
void TMainForm::AddRecentFile(const QString& path)
{
  recentFiles_.Add(path);
  RebuildRecentFilesMenu();
}

// Replaces the whole menu instead of patching it, so its entries follow the list. New entries
// start enabled until RefreshRecentFileStates runs at the next opening.
void TMainForm::RebuildRecentFilesMenu()
{
  menus_.RecentFilesMenu->clear();
  for (const TRecentFileItem& item : RecentFileMenuItems(recentFiles_)) {
    QAction* entry = menus_.RecentFilesMenu->addAction(item.Caption);
    entry->setStatusTip(item.Hint);
    // RefreshRecentFileStates reads the path back from here, so it does not depend on the caption.
    // The click handler carries its own copy, as item ends with the loop.
    entry->setData(item.Path);
    connect(entry, &QAction::triggered, this,
            [this, path = item.Path] { RunGuarded([&] { files_.OpenRecentFile(path); }); });
  }
}

void TMainForm::RefreshRecentFileStates(const TVolumeClassifier& classify)
{
  for (QAction* entry : menus_.RecentFilesMenu->actions()) {
    entry->setEnabled(IsRecentFileAvailable(entry->data().toString(), classify));
  }
}

// Web addresses are dropped from the result and the order of the rest is kept. Null data gives an
// empty list, which both drag handlers take as nothing to accept.
QStringList TMainForm::DroppedPaths(const QMimeData* data)
{
  QStringList paths;
  if (!data) return paths;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) paths.append(url.toLocalFile());
  }
  return paths;
}

// Only the first of the dropped files counts: a palette goes into the palette, the rest to the document
// commands.
bool TMainForm::IsDroppedPalette(const QStringList& paths) { return !paths.isEmpty() && IsPaletteFileName(paths.first()); }

// Any local file is accepted here whatever its type, since dropEvent has a route for each. Qt
// delivers no drop to a widget that left the drag unaccepted on entry.
void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
  const QStringList paths = DroppedPaths(event->mimeData());
  if (!paths.isEmpty()) event->acceptProposedAction();
}

TPoint TMainForm::DropPoint(const QPointF& windowPosition) const
{
  const QWidget* frame = canvas_->CanvasFrame();
  // With the frame's corner at (200, 80) in the window, a drop at (250, 100) becomes pixel (50,
  // 20). The result may lie outside the frame, which the next line tests.
  const QPoint pixel = frame->mapFrom(this, windowPosition.toPoint());
  if (!frame->rect().contains(pixel)) return interaction_->Tools().MousePos();
  return DocFromDevice(canvas_->ViewContext(), {pixel.x(), pixel.y()});
}

// Chooses one of three routes and posts the work to the event loop. The palette test comes first,
// then the document test; whatever both refuse is handed on as a picture.
void TMainForm::dropEvent(QDropEvent* event)
{
  const QStringList paths = DroppedPaths(event->mimeData());
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  // Only the first file counts: a palette, a document, or else a picture at the drop point.
  if (IsDroppedPalette(paths)) {
    // The path is copied because the event and its data no longer exist when the posted call runs.
    QMetaObject::invokeMethod(this, [this, path = paths.first()] { templateCommands_->LoadPaletteFile(path); },
                              Qt::QueuedConnection);
    return;
  }
  if (!TFileCommands::AcceptsDroppedFiles(paths)) {
    // The point is worked out now, while the event still holds its position and before scrolling
    // or zooming can change what lies under it.
    const TPoint at = DropPoint(event->position());
    QMetaObject::invokeMethod(this, [this, path = paths.first(), at] { clipboard_->InsertDroppedPicture(path, at); },
                              Qt::QueuedConnection);
    return;
  }
  // Opening may ask questions; the drop finishes first, so the source program is not kept waiting.
  QMetaObject::invokeMethod(this, [this, paths] { RunGuarded([&] { files_.DropFiles(paths); }); },
                            Qt::QueuedConnection);
}

} // namespace vt
