/*
 * Lays out the menu bar and four pop-up menus from lists of action names. BuildMenus works from
 * top to bottom, and since entries are appended, the order of the calls is the order on screen; a
 * menu with a submenu in the middle is therefore filled in several calls. The actions are looked
 * up by name and shared, so one action can stand in several menus and shows the same text, check
 * mark and enabled state in each. The pop-up menus are handed back to the caller in a struct of
 * pointers.
 */
#include "editor/Menus.h"

#include "editor/Actions.h"
#include "services/UiText.h"

#include <QMenu>
#include <QMenuBar>

#include <initializer_list>

namespace vt {

namespace {

// Entries are action names; "-" is a separator.
void AddEntries(QMenu& menu, const TEditorActions& actions, std::initializer_list<const char*> entries)
{
  for (const char* entry : entries) {
    // Only the first character is tested, so an action name must not begin with a hyphen.
    if (entry[0] == '-') {
      menu.addSeparator();
    } else {
      // Adding an action to a menu doesn't pass on its ownership, which is what lets several menus
      // hold it.
      menu.addAction(actions[QString::fromLatin1(entry)]);
    }
  }
}

QMenu* AddSubmenu(QMenu& menu, const QString& title, const TEditorActions& actions,
                  std::initializer_list<const char*> entries)
{
  // The new submenu belongs to the menu it is added to and takes the next place at its end.
  QMenu* submenu = menu.addMenu(title);
  AddEntries(*submenu, actions, entries);
  return submenu;
}

// The title is a parameter because the menu bar's version marks a shortcut letter and the canvas
// menu's doesn't.
void AddRotateEntries(QMenu& menu, const TEditorActions& actions, const QString& title)
{
  AddSubmenu(menu, title, actions,
             {"FlipLRAction", "FlipUDAction", "-", "Rotate90Action", "Rotate180Action", "Rotate270Action",
              "RotateAction"});
}

void AddAlignEntries(QMenu& menu, const TEditorActions& actions, const QString& title)
{
  AddSubmenu(menu, title, actions,
             {"AlignLeftAction", "AlignCenterHAction", "AlignRightAction", "-", "AlignTopAction",
              "AlignCenterVAction", "AlignBottomAction", "-", "AlignPageAction"});
}

} // namespace

TEditorMenus BuildMenus(QMenuBar& menuBar, TEditorActions& actions, QWidget* parent)
{
  TEditorMenus menus;

  QMenu* file = menuBar.addMenu(UiText("&File"));
  // The separator at the end sets off the template submenu, which the next call appends.
  AddEntries(*file, actions,
             {"NewAction", "OpenAction", "OpenNewAction", "ReloadAction", "-", "SaveAction", "SaveAsAction",
              "ExportAction", "PrintAction", "PrintPreviewAction", "SlideShowAction", "-"});
  AddSubmenu(*file, UiText("Te&mplate palette"), actions,
             {"LoadTemplateAction", "SaveTemplateAction", "-", "TemplateToPageAction", "PageToTemplateAction"});
  AddEntries(*file, actions, {"OptionsAction", "-", "ExitAction"});

  QMenu* edit = menuBar.addMenu(UiText("&Edit"));
  AddEntries(*edit, actions,
             {"UndoAction", "RedoAction", "-", "SelectAllAction", "CutAction", "CopyAction", "PasteAction",
              "PasteSpecialAction", "DeleteAction", "-", "InsertPictureAction", "InheritLayerAction"});

  QMenu* diagram = menuBar.addMenu(UiText("&Diagram"));
  AddEntries(*diagram, actions,
             {"FindTextAction", "SpellCheckAction", "-", "DiagramFontAction", "ObjectShadowsAction", "-",
              "PagePropertiesAction", "NewPageAction", "ReorderPagesAction", "-"});
  // SetActiveLayer checks and unchecks these actions, so the mark for the current layer also shows
  // in LayerMenu below.
  AddSubmenu(*diagram, UiText("&Edit layer"), actions,
             {"EditLayer1Action", "EditLayer2Action", "EditLayer3Action", "-", "EditStencilAction"});
  AddEntries(*diagram, actions, {"ConnectLinksAction", "SetLayerColorAction"});

  QMenu* object = menuBar.addMenu(UiText("&Object"));
  AddEntries(*object, actions,
             {"-", "PropertiesAction", "EditTextAction", "-", "BringToFrontAction", "SendToBackAction",
              "GroupAction", "UngroupAction"});
  AddRotateEntries(*object, actions, UiText("&Rotate"));
  AddAlignEntries(*object, actions, UiText("A&lign"));
  AddEntries(*object, actions,
             {"-", "MakePolygonAction", "MakeMetafileAction", "AddTemplateAction", "-", "ShowTreeAction"});

  QMenu* help = menuBar.addMenu(UiText("&Help"));
  AddEntries(*help, actions,
             {"HelpFileAction", "InternetHelpAction", "ExpressionEvaluator", "CheckForUpdatesAction",
              "SupportAction", "AboutAction"});

  // The struct holds plain pointers, so they are good only as long as the parent keeps the menus.
  menus.CanvasMenu = new QMenu(parent);
  menus.CanvasMenu->setObjectName(QStringLiteral("CanvasMenu"));
  AddEntries(*menus.CanvasMenu, actions,
             {"PropertiesAction", "EditTextAction", "-", "BringToFrontAction", "SendToBackAction", "GroupAction",
              "UngroupAction"});
  AddRotateEntries(*menus.CanvasMenu, actions, UiText("Rotate"));
  AddAlignEntries(*menus.CanvasMenu, actions, UiText("Align"));
  AddSubmenu(*menus.CanvasMenu, UiText("Convert"), actions, {"MakePolygonAction", "MakeMetafileAction"});
  AddEntries(*menus.CanvasMenu, actions, {"-", "CutAction", "CopyAction", "PasteAction", "DeleteAction"});

  menus.PageMenu = new QMenu(parent);
  menus.PageMenu->setObjectName(QStringLiteral("PageMenu"));
  // These are the fixed entries. RebuildPageMenu appends one entry for each page after the last
  // separator and later removes just those.
  AddEntries(*menus.PageMenu, actions, {"PagePropertiesAction", "NewPageAction", "ReorderPagesAction", "-"});

  menus.LayerMenu = new QMenu(parent);
  menus.LayerMenu->setObjectName(QStringLiteral("LayerMenu"));
  AddEntries(*menus.LayerMenu, actions,
             {"EditLayer1Action", "EditLayer2Action", "EditLayer3Action", "-", "EditStencilAction"});

  // This menu gets no entries here.
  menus.RecentFilesMenu = new QMenu(parent);
  menus.RecentFilesMenu->setObjectName(QStringLiteral("RecentFilesMenu"));
  return menus;
}

} // namespace vt
