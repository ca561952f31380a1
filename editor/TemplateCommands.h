// The template palette's commands and its pop-up menu: load and save palette files, the palette submenu
// (the built-in "Default" and the files of the palette folders, PaletteFolders.h), Copy templates to page,
// Make palette from active layer, Delete template object, template properties, Add template (Object menu),
// and the palette loaded at start, from the command line or dropped onto the window.
//
// The palette is not part of the document and has no undo history. A palette file is read completely
// before it replaces the sheet, so a failed load leaves the palette as it was (and says so); a save goes
// through a temporary file, so a failed save leaves the old file as it was. The active template is cleared
// whenever the sheet is replaced or emptied, and the commands that act on it find it through the panel,
// which hands it out only while it is still in the sheet: a command run from the command search after a
// reload never reaches a template that is gone.
//
// Settings: "PaletteName" is the palette loaded at start (missing: the built-in one); the load commands and
// the submenu write it, "Default" deletes it, a palette from the command line or a drop leaves it alone.
// The window keeps "PalettePath", the user's palette folder, where the file dialogs start and palettes are
// saved; loading a file through the dialog makes its folder the palette folder, unless it is the folder of
// the installed palettes, which is always listed anyway.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QMenu;
class QWidget;

namespace vt {

class IEditorHost;
class TBaseObject;
class TCanvasInteraction;
class TEditorActions;
class TEditorStatusBar;
class TFileCommands;
class TProgramSetup;
class TTemplatePanel;
class TUserPrompts;

struct TTemplateCommandParts {
  QWidget& Window;
  IEditorHost& Host;
  TEditorActions& Actions;
  TFileCommands& Files;
  TCanvasInteraction& Interaction;
  TTemplatePanel& Panel;
  TEditorStatusBar& StatusBar;
  TProgramSetup& Settings;
  TUserPrompts& Prompts;
  QString& PalettePath;
  // The folder of the palettes installed with the program.
  QString InstalledFolder;
  // The property editor on one template, without an undo step; true when the user changed something.
  std::function<bool(TBaseObject& templ)> EditTemplateProperties;
};

class TTemplateCommands : public QObject {
public:
  // Attaches the palette commands and the panel's mouse to them.
  TTemplateCommands(const TTemplateCommandParts& parts, QObject* parent);

  QMenu* PopupMenu() const { return popup_; }
  QMenu* PaletteSubmenu() const { return submenu_; }

  // At first show: the palette of "PaletteName", or the built-in one when the setting is missing or its
  // file cannot be read (silently).
  void LoadStartPalette();
  // Loads a palette file named on the command line or dropped onto the window; false after telling the
  // user why it was not loaded.
  bool LoadPaletteFile(const QString& path);
  // The folder of a palette the user chose becomes the palette folder, unless it holds the installed ones.
  void UsePaletteFolderOf(const QString& path);

  void LoadTemplateActionExecute();
  void SaveTemplateActionExecute();
  void TemplateToPageActionExecute();
  void PageToTemplateActionExecute();
  void DeleteTemplateActionExecute();
  void TemplatePropertiesActionExecute();
  void AddTemplateActionExecute();

private:
  void BuildPopupMenu();
  void FillPaletteSubmenu();
  void ShowPopupMenu(const QPoint& globalPosition);
  void ChooseDefaultPalette();
  void ChoosePaletteFile(const QString& path);
  // Makes the sheet the palette in path; raises the load error, after which the sheet is as it was.
  void ReadPalette(const QString& path);
  void ActiveTemplateChanged();
  void Guarded(const std::function<void()>& command);

  TTemplateCommandParts parts_;
  QMenu* popup_;
  QMenu* submenu_;
};

} // namespace vt
