/*
 * Connects the template panel, the palette files and the canvas document. The constructor gives
 * each action a handler that runs through Guarded, builds the pop-up menu from those same actions
 * and then listens to the panel's signals. Palette files come in through ReadPalette, whose
 * callers decide whether a failure is shown or passed over and whether the file is remembered in
 * the settings. Commands that change the sheet finish with InvalidatePalette so that the panel
 * shows the result, and those that replace or remove templates also clear the active one.
 */
#include "editor/TemplateCommands.h"

#include "editor/Actions.h"
#include "editor/canvas/CanvasInteraction.h"
#include "editor/EditorHost.h"
#include "editor/FileCommands.h"
#include "editor/GuardedCommand.h"
#include "editor/PaletteFolders.h"
#include "editor/StatusBar.h"
#include "editor/TemplatePanel.h"
#include "editor/UserPrompts.h"
#include "model/DiagramLayer.h"
#include "model/DiagramPage.h"
#include "model/TemplateObjects.h"
#include "services/BusyCursor.h"
#include "services/ProgramSetup.h"
#include "services/SettingsKeys.h"
#include "services/StoredText.h"
#include "services/UiText.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

#include <exception>

namespace vt {

namespace {

inline constexpr const char* PaletteFileFilter = "Diagram template palette (*.vtp)|*.vtp";

// Encodes the name the way the file system expects it, which need not be UTF-8; the settings store
// paths as UTF-8 instead.
std::string FileSystemName(const QString& path) { return QFile::encodeName(path).toStdString(); }

bool SameFolder(const QString& a, const QString& b)
{
  // canonicalFilePath resolves links and relative parts but is empty for a path that does not
  // exist. Without the check for empty, two missing folders would count as the same one.
  const QString canonical = QFileInfo(a).canonicalFilePath();
  return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

// An entry caption shows "&" itself, not as an access key.
QString EntryCaption(const QString& text)
{
  // Works on a copy because replace changes the string in place. "R&D" becomes "R&&D", which the
  // menu shows as "R&D".
  QString caption = text;
  return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

TTemplateCommands::TTemplateCommands(const TTemplateCommandParts& parts, QObject* parent)
    : QObject(parent), parts_(parts), popup_(new QMenu(&parts.Window)), submenu_(new QMenu(popup_))
{
  const auto attach = [this](const char* name, void (TTemplateCommands::*command)()) {
    // Captures the member pointer by value, since the handler outlives both this lambda's call and
    // the constructor.
    parts_.Actions.SetHandler(QString::fromLatin1(name), [this, command] { Guarded([&] { (this->*command)(); }); });
  };
  attach("LoadTemplateAction", &TTemplateCommands::LoadTemplateActionExecute);
  attach("SaveTemplateAction", &TTemplateCommands::SaveTemplateActionExecute);
  attach("TemplateToPageAction", &TTemplateCommands::TemplateToPageActionExecute);
  attach("PageToTemplateAction", &TTemplateCommands::PageToTemplateActionExecute);
  attach("DeleteTemplateAction", &TTemplateCommands::DeleteTemplateActionExecute);
  attach("TemplatePropertiesAction", &TTemplateCommands::TemplatePropertiesActionExecute);
  attach("AddTemplateAction", &TTemplateCommands::AddTemplateActionExecute);
  BuildPopupMenu();
  // No signal has come from the panel yet, so the two actions that need an active template get
  // their starting state here.
  ActiveTemplateChanged();

  TTemplatePanel& panel = parts_.Panel;
  connect(&panel, &TTemplatePanel::ActiveTemplateChanged, this, [this] { ActiveTemplateChanged(); });
  connect(&panel, &TTemplatePanel::HintChanged, this,
          [this](const QString& text) { parts_.StatusBar.SetPanelText(TEditorStatusBar::HintPanel, text); });
  connect(&panel, &TTemplatePanel::MenuRequested, this, [this](const QPoint& at) { ShowPopupMenu(at); });
  connect(&panel, &TTemplatePanel::Released, this, [this] { parts_.Host.TakeFocusFromControls(); });
  // Triggers the action instead of calling the method, so this way in shares the handler, and with
  // it the guard, with the menu entry.
  connect(&panel, &TTemplatePanel::PropertiesRequested, this,
          [this] { parts_.Actions[QStringLiteral("TemplatePropertiesAction")]->trigger(); });
}

void TTemplateCommands::Guarded(const std::function<void()>& command)
{
  RunGuardedCommand(parts_.Window, parts_.Prompts, command);
}

void TTemplateCommands::BuildPopupMenu()
{
  popup_->setObjectName(QStringLiteral("TemplatePopupMenu"));
  TEditorActions& actions = parts_.Actions;
  QAction* properties = actions[QStringLiteral("TemplatePropertiesAction")];
  popup_->addAction(properties);
  popup_->setDefaultAction(properties);
  popup_->addAction(actions[QStringLiteral("DeleteTemplateAction")]);
  popup_->addSeparator();
  submenu_->setObjectName(QStringLiteral("LoadPaletteMenu"));
  submenu_->setTitle(UiText("Load template palette"));
  submenu_->menuAction()->setStatusTip(UiText("Load template palette from library"));
  popup_->addMenu(submenu_);
  // A "-" in the list stands for a separator; the other names are looked up among the actions.
  for (const char* name : {"LoadTemplateAction", "SaveTemplateAction", "-", "TemplateToPageAction", "PageToTemplateAction"}) {
    if (name[0] == '-') {
      popup_->addSeparator();
    } else {
      popup_->addAction(actions[QString::fromLatin1(name)]);
    }
  }
  connect(submenu_, &QMenu::aboutToShow, this, [this] { FillPaletteSubmenu(); });
  // Filled once now as well as before each opening, so PaletteSubmenu has its entries even before
  // it was first shown.
  FillPaletteSubmenu();

  // The properties entry is captioned with the template it opens.
  const QString caption = properties->text();
  // The properties action is shared with the rest of the program, so the template's name is put in
  // only while this menu is open. The original caption is captured by value here and put back when
  // the menu hides.
  connect(popup_, &QMenu::aboutToShow, this, [this, properties, caption] {
    const TBaseObject* templ = parts_.Panel.ActiveTemplate();
    properties->setText(templ ? EntryCaption(FromStoredText(templ->Name)) : caption);
    ActiveTemplateChanged();
  });
  connect(popup_, &QMenu::aboutToHide, this, [properties, caption] { properties->setText(caption); });
}

void TTemplateCommands::FillPaletteSubmenu()
{
  // clear() also deletes the actions the submenu owns, and their connections go with them, so
  // refilling does not pile up old entries.
  submenu_->clear();
  QAction* standard = submenu_->addAction(UiText("Default"));
  connect(standard, &QAction::triggered, this, [this] { Guarded([this] { ChooseDefaultPalette(); }); });
  submenu_->addSeparator();
  const std::vector<TPaletteFile> files = ListPaletteFiles({parts_.PalettePath, parts_.InstalledFolder});
  for (const TPaletteFile& file : files) {
    QAction* entry = submenu_->addAction(EntryCaption(file.Caption));
    entry->setStatusTip(QDir::toNativeSeparators(file.Path));
    // The path is copied into the handler because the file list is gone by the time the entry is
    // chosen.
    connect(entry, &QAction::triggered, this, [this, path = file.Path] { Guarded([&] { ChoosePaletteFile(path); }); });
  }
  if (files.empty()) submenu_->addAction(UiText("No files found"))->setEnabled(false);
}

void TTemplateCommands::ShowPopupMenu(const QPoint& globalPosition) { popup_->popup(globalPosition); }

void TTemplateCommands::ActiveTemplateChanged()
{
  const bool active = parts_.Panel.ActiveTemplate() != nullptr;
  parts_.Actions.SetAllowed(QStringLiteral("TemplatePropertiesAction"), active);
  parts_.Actions.SetAllowed(QStringLiteral("DeleteTemplateAction"), active);
}

void TTemplateCommands::ReadPalette(const QString& path)
{
  TBusyCursor busy;
  // Loading comes first because it may throw. The active template is then still set and still
  // belongs to the unchanged sheet; after a successful load it would point to an object of the old
  // palette, so it is cleared before the repaint.
  parts_.Panel.Sheet().LoadFromFile(FileSystemName(path));
  parts_.Panel.SetActiveTemplate(nullptr);
  parts_.Panel.InvalidatePalette();
}

bool TTemplateCommands::LoadPaletteFile(const QString& path)
{
  try {
    ReadPalette(path);
    return true;
  } catch (const std::exception& error) {
    // The file's name first, unless the message names it already.
    const QString shown = QDir::toNativeSeparators(path);
    QString text = QString::fromUtf8(error.what());
    // The message is searched for the path with native separators, the same form that would be put
    // in front of it.
    if (!text.contains(shown)) text = shown + QStringLiteral("\n\n") + text;
    parts_.Prompts.ShowError(text + QStringLiteral("\n\n") + UiText("The template palette was left as it was."));
    return false;
  }
}

void TTemplateCommands::LoadStartPalette()
{
  // Uses ReadPalette directly, as LoadPaletteFile would show an error. The setting is kept after a
  // failure, so the same file is tried again at the next start.
  const std::string name = parts_.Settings.ReadStringDefault(SettingKey::PaletteName, "");
  if (!name.empty()) {
    try {
      ReadPalette(QString::fromStdString(name));
      return;
    } catch (const std::exception&) {
      // A palette that is gone or damaged gives way to the built-in one without a word.
    }
  }
  parts_.Panel.Sheet().MakeDefault();
  parts_.Panel.SetActiveTemplate(nullptr);
  parts_.Panel.InvalidatePalette();
}

void TTemplateCommands::LoadTemplateActionExecute()
{
  // The trailing slash makes the path a folder without a file name; the dialog replaces it with
  // the chosen file.
  QString path = parts_.PalettePath + QLatin1Char('/');
  if (!parts_.Prompts.SelectOpenFile(path, UiText(PaletteFileFilter))) return;
  if (!LoadPaletteFile(path)) return;
  UsePaletteFolderOf(path);
  // Stored as an absolute path, so the next start finds the file whatever its working directory
  // is. This is reached only after a successful load, so a file that failed is not remembered.
  parts_.Settings.WriteString(SettingKey::PaletteName, QFileInfo(path).absoluteFilePath().toStdString());
}

void TTemplateCommands::UsePaletteFolderOf(const QString& path)
{
  const QString folder = QFileInfo(path).absolutePath();
  if (!SameFolder(folder, parts_.InstalledFolder)) parts_.PalettePath = folder;
}

void TTemplateCommands::SaveTemplateActionExecute()
{
  // The palette folder is made when the first palette is saved into it.
  QDir().mkpath(parts_.PalettePath);
  QString path = parts_.PalettePath + QLatin1Char('/');
  if (!parts_.Prompts.SelectSaveFile(path, UiText(PaletteFileFilter))) return;
  // Taken over before the file is written, so the chosen folder stays the palette folder even if
  // SaveToFile throws. PaletteName is left alone: saving does not choose the start palette.
  parts_.PalettePath = QFileInfo(path).absolutePath();
  TBusyCursor busy;
  parts_.Panel.Sheet().SaveToFile(FileSystemName(path));
}

void TTemplateCommands::ChooseDefaultPalette()
{
  parts_.Panel.Sheet().MakeDefault();
  parts_.Panel.SetActiveTemplate(nullptr);
  parts_.Settings.DeleteValue(SettingKey::PaletteName);
  parts_.Panel.InvalidatePalette();
}

void TTemplateCommands::ChoosePaletteFile(const QString& path)
{
  // Unlike the file dialog's command, this leaves PalettePath alone, since the entry came from a
  // folder that is already listed.
  if (LoadPaletteFile(path)) parts_.Settings.WriteString(SettingKey::PaletteName, path.toStdString());
}

void TTemplateCommands::TemplateToPageActionExecute()
{
  // A document the user does not let go stays as it is.
  if (!parts_.Files.New()) return;
  IEditorHost& host = parts_.Host;
  host.SetActiveLayer(0);
  parts_.Panel.Sheet().PlaceOnPage(*host.ActivePage());
  host.SetModifiedCount(1);
  // The history is emptied and the snapshot taken only after the templates are placed, so the
  // filled page is the state undo starts from and the placing itself cannot be undone.
  parts_.Interaction.Undo().ClearUndoHistory();
  parts_.Interaction.Undo().TakeUndoSnapshot();
  host.InvalidateCanvas();
  host.UpdateScrollRanges();
  host.RefreshObjectTree();
}

void TTemplateCommands::PageToTemplateActionExecute()
{
  const TDiagramLayer* layer = parts_.Host.ActiveLayer();
  // A missing layer and an empty one get the same message, before the question, so the palette
  // cannot be replaced with nothing.
  if (!layer || layer->Count() == 0) {
    parts_.Prompts.ShowError(UiText("No objects in active layer"));
    return;
  }
  if (parts_.Prompts.Ask(UiText("Overwrite template palette contents with objects from active layer?"),
                         TMsgDlgType::Confirmation, mbYesNo) != mrYes) {
    return;
  }
  // Cleared before the sheet is refilled, while the template it points to still exists.
  parts_.Panel.SetActiveTemplate(nullptr);
  parts_.Panel.Sheet().ReplaceWithCopiesOf(*layer);
  parts_.Panel.InvalidatePalette();
}

void TTemplateCommands::DeleteTemplateActionExecute()
{
  // Held in a local because the panel forgets it two lines on; the pointer must not be used after
  // RemoveTemplate.
  TBaseObject* templ = parts_.Panel.ActiveTemplate();
  if (!templ) return;
  parts_.Panel.SetActiveTemplate(nullptr);
  TTemplateSheet& sheet = parts_.Panel.Sheet();
  sheet.RemoveTemplate(templ);
  sheet.UpdateNextY();
  parts_.Panel.InvalidatePalette();
}

void TTemplateCommands::TemplatePropertiesActionExecute()
{
  // The editor's answer is not needed, because the update and repaint below run whether or not
  // anything changed.
  if (TBaseObject* templ = parts_.Panel.ActiveTemplate()) parts_.EditTemplateProperties(*templ);
  // A template may have changed its size; the sheet follows in any case.
  parts_.Panel.Sheet().UpdateNextY();
  parts_.Panel.InvalidatePalette();
}

void TTemplateCommands::AddTemplateActionExecute()
{
  // Takes the object active on the canvas, not the panel's template. Only the palette changes, so
  // the document's modified count and undo history are not touched.
  const TBaseObject* active = parts_.Host.ActiveObject();
  if (!active) return;
  parts_.Panel.Sheet().InsertTemplate(*active);
  parts_.Panel.InvalidatePalette();
}

} // namespace vt
