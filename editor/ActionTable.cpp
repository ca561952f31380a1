/*
 * Holds the program's commands as one constant table and hands it out read-only. A row gives a
 * command's name, its group, a caption, up to two key sequences, a hint and icon names; some rows
 * go on with a flag and a number. Rows are filled by position, so an unused text in the middle
 * must stay as "", while members left off the end take their defaults. The table is a compile-time
 * constant, so its texts are still in the source language, and translation has to happen after a
 * row is read. An "&" in a caption marks the letter after it as the mnemonic.
 */
#include "editor/ActionTable.h"

#include "foundation/TextFormat.h"

namespace vt {

namespace {

// The rotation and align hints are shared by their groups when the hints are completed; the help and
// support commands show the web addresses they open, which are build settings (Actions.cpp).
constexpr TActionRow Actions[] = {
  // File
  {"NewAction", "File", Translatable("&New..."), "", "", Translatable("New diagram"), "document-new", "new"},
  {"OpenAction", "File", Translatable("&Open..."), "Ctrl+O", "F3", "", "document-open", "open"},
  {"OpenNewAction", "File", Translatable("Open &in new window..."), "", "", "", "window-new", ""},
  {"ReloadAction", "File", Translatable("&Reload"), "", "", "", "view-refresh", ""},
  {"SaveAction", "File", Translatable("&Save"), "Ctrl+S", "", "", "document-save", "save"},
  {"SaveAsAction", "File", Translatable("S&ave as..."), "F12", "", "", "document-save-as", ""},
  {"ExportAction", "File", Translatable("&Export page..."), "", "", Translatable("Export page to bitmap or metafile"),
   "document-export", ""},
  {"PrintAction", "File", Translatable("Prin&t..."), "Ctrl+P", "", "", "document-print", ""},
  {"PrintPreviewAction", "File", Translatable("Pre&view mode"), "", "", "", "document-print-preview", "", true},
  {"SlideShowAction", "File", Translatable("S&lide show"), "F4", "", "", "x-office-presentation", ""},
  {"OptionsAction", "File", Translatable("O&ptions"), "F9", "", "", "preferences-system", ""},
  {"ExitAction", "File", Translatable("&Close"), "", "", "", "application-exit", ""},
  // Edit
  {"UndoAction", "Edit", Translatable("&Undo"), "Ctrl+Z", "Alt+Backspace", "", "edit-undo", "undo"},
  {"RedoAction", "Edit", Translatable("&Redo"), "Ctrl+Y", "Shift+Alt+Backspace", "", "edit-redo", "redo"},
  {"SelectAllAction", "Edit", Translatable("&Select all"), "Ctrl+A", "", "", "edit-select-all", ""},
  {"CutAction", "Edit", Translatable("&Cut"), "Shift+Del", "Ctrl+X", "", "edit-cut", "cut"},
  {"CopyAction", "Edit", Translatable("C&opy"), "Ctrl+Ins", "Ctrl+C", "", "edit-copy", "copy"},
  {"PasteAction", "Edit", Translatable("&Paste"), "Shift+Ins", "Ctrl+V", "", "edit-paste", "paste"},
  {"PasteSpecialAction", "Edit", Translatable("P&aste special"), "Ctrl+B", "", "", "edit-paste", "paste"},
  {"DeleteAction", "Edit", Translatable("&Delete"), "Del", "", "", "edit-delete", ""},
  {"InsertPictureAction", "Edit", Translatable("&Insert picture..."), "", "",
   Translatable("Insert picture from file"), "insert-image", ""},
  {"InheritLayerAction", "Edit", Translatable("I&nsert inherited layer..."), "", "", "", "", ""},
  // Diagram
  {"FindTextAction", "Diagram", Translatable("&Find text..."), "Ctrl+F", "", "", "edit-find", ""},
  {"SpellCheckAction", "Diagram", Translatable("Spe&ll checker..."), "Ctrl+F7", "", "", "tools-check-spelling", ""},
  {"DiagramFontAction", "Diagram", Translatable("&Default font..."), "", "", Translatable("Set diagram font"),
   "preferences-desktop-font", ""},
  {"ObjectShadowsAction", "Diagram", Translatable("&Objects cast shadows"), "", "", "", "", "", true},
  {"PagePropertiesAction", "Diagram", Translatable("&Page properties..."), "", "", "", "document-properties", ""},
  {"NewPageAction", "Diagram", Translatable("&New page"), "", "", "", "", ""},
  {"ReorderPagesAction", "Diagram", Translatable("&Rearrange pages..."), "Ctrl+R", "",
   Translatable("Reorder or delete pages"), "", ""},
  // Layer
  {"EditLayer1Action", "Layer", Translatable("Layer &1"), "", "", "", "", "", true, 0},
  {"EditLayer2Action", "Layer", Translatable("Layer &2"), "", "", "", "", "", true, 1},
  {"EditLayer3Action", "Layer", Translatable("Layer &3"), "", "", "", "", "", true, 2},
  {"EditStencilAction", "Layer", Translatable("&Global stencil"), "", "", "", "", "", true, -1},
  {"ConnectLinksAction", "Layer", Translatable("&Connect links"), "Ctrl+L", "",
   Translatable("Glue connectors to adjoining object link points in active layer"), "", ""},
  {"SetLayerColorAction", "Layer", Translatable("&Set layer color..."), "", "",
   Translatable("Change color of all objects in active layer"),
   "", ""},
  // Object
  {"PropertiesAction", "Object", Translatable("&Properties..."), "Alt+Return", "", Translatable("Object properties"),
   "document-properties", ""},
  {"EditTextAction", "Object", Translatable("&Edit text..."), "F2", "", "", "", ""},
  {"BringToFrontAction", "Object", Translatable("&Bring to front"), "", "", "", "go-top", ""},
  {"SendToBackAction", "Object", Translatable("&Send to back"), "", "", "", "go-bottom", ""},
  {"GroupAction", "Object", Translatable("&Group"), "Ctrl+G", "", Translatable("Group selected objects"), "", ""},
  {"UngroupAction", "Object", Translatable("&Ungroup"), "Ctrl+U", "", Translatable("Ungroup active object"), "", ""},
  // Rotate
  {"FlipLRAction", "Rotate", Translatable("&Mirror"), "", "", "", "object-flip-horizontal", ""},
  {"FlipUDAction", "Rotate", Translatable("&Flip"), "", "", "", "object-flip-vertical", ""},
  {"Rotate90Action", "Rotate", Translatable("&Rotate 90°"), "", "", "", "object-rotate-left", ""},
  {"Rotate180Action", "Rotate", Translatable("R&otate 180°"), "", "", "", "", ""},
  {"Rotate270Action", "Rotate", Translatable("Ro&tate 270°"), "", "", "", "object-rotate-right", ""},
  {"RotateAction", "Rotate", Translatable("&Any angle..."), "", "",
   Translatable("Rotate selected objects counter-clockwise. Note that not all object types support this operation."),
   "", ""},
  // Align
  {"AlignLeftAction", "Align", Translatable("&Left"), "", "", "", "format-justify-left", ""},
  {"AlignCenterHAction", "Align", Translatable("&Center"), "", "",
   Translatable("Align single object to page or multiple objects to group"),
   "format-justify-center", ""},
  {"AlignRightAction", "Align", Translatable("&Right"), "", "", "", "format-justify-right", ""},
  {"AlignTopAction", "Align", Translatable("&Top"), "", "", "", "", ""},
  {"AlignCenterVAction", "Align", Translatable("C&enter"), "", "", "", "", ""},
  {"AlignBottomAction", "Align", Translatable("&Bottom"), "", "", "", "", ""},
  {"AlignPageAction", "Align", Translatable("&Fill"), "", "", "", "format-justify-fill", ""},
  {"MakePolygonAction", "Object", Translatable("&Convert to polygon"), "", "",
   Translatable("Convert group object consisting of connected lines to polygon"), "", ""},
  {"MakeMetafileAction", "Object", Translatable("C&onvert to metafile"), "", "",
   Translatable("Group selected objects in metafile object"), "",
   ""},
  {"AddTemplateAction", "Object", Translatable("&Add template"), "", "", Translatable("Add to template palette"), "",
   ""},
  {"ShowTreeAction", "Object", Translatable("S&how object tree"), "", "", "", "", "", true},
  // Template
  {"LoadTemplateAction", "Template", Translatable("&Load template palette..."), "", "", "", "", ""},
  {"SaveTemplateAction", "Template", Translatable("&Save template palette..."), "", "", "", "", ""},
  {"TemplateToPageAction", "Template", Translatable("&Copy templates to page"), "", "", "", "", ""},
  {"PageToTemplateAction", "Template", Translatable("&Make palette from active layer"), "", "", "", "", ""},
  {"DeleteTemplateAction", "Template", Translatable("Delete template object"), "", "", "", "", ""},
  {"TemplatePropertiesAction", "Template", Translatable("Properties"), "", "", "", "", ""},
  // Mouse
  {"ZoomAction", "Mouse", Translatable("Zoom"), "F6", "", "", "zoom-in", "zoom", true},
  {"MoveCanvasAction", "Mouse", Translatable("Move canvas"), "F7", "", "", "", "move-canvas", true},
  {"MouseEditAction", "Mouse", Translatable("Edit"), "F8", "", "", "", "edit-pointer", true},
  {"DrawLineAction", "Mouse", Translatable("Draw line"), "", "", "", "", "draw-line", true},
  {"DrawArrowAction", "Mouse", Translatable("Draw arrow"), "", "", "", "", "draw-arrow", true},
  {"DrawConnectorAction", "Mouse", Translatable("Draw connector"), "", "", "", "", "draw-connector", true},
  {"DrawCurveAction", "Mouse", Translatable("Draw curve"), "", "", "", "", "draw-curve", true},
  {"DrawTextAction", "Mouse", Translatable("Insert text"), "", "", "", "", "draw-text", true},
  {"DrawRectangleAction", "Mouse", Translatable("Draw rectangle"), "", "", "", "", "draw-rectangle", true},
  {"DrawEllipseAction", "Mouse", Translatable("Draw ellipse"), "", "", "", "", "draw-ellipse", true},
  {"LineWidthAction", "Mouse", "", "", "", Translatable("Line width"), "", ""},
  {"CornerRadiusAction", "Mouse", "", "", "", Translatable("Corner radius"), "", ""},
  {"LineColorAction", "Mouse", "", "", "", Translatable("Line color"), "", ""},
  {"FillColorAction", "Mouse", "", "", "", Translatable("Fill color"), "", ""},
  {"TextColorAction", "Mouse", "", "", "", Translatable("Text color"), "", ""},
  {"LineStartAction", "Mouse", "", "", "", Translatable("Line start"), "", ""},
  {"LineEndAction", "Mouse", "", "", "", Translatable("Line end"), "", ""},
  // Help
  {"HelpFileAction", "Help", Translatable("&Help Contents"), "", "", "", "help-contents", ""},
  {"InternetHelpAction", "Help", Translatable("&Internet help page"), "", "", "", "help-browser", ""},
  {"ExpressionEvaluator", "Help", Translatable("&Expression evaluator..."), "F11", "", "", "accessories-calculator",
   ""},
  {"CheckForUpdatesAction", "Help", Translatable("&Check for updates"), "", "", "", "system-software-update", ""},
  {"SupportAction", "Help", Translatable("&Support Vantrel..."), "", "", "", "", ""},
  {"AboutAction", "Help", Translatable("&About..."), "F1", "", "", "help-about", ""},
};

} // namespace

// The span refers to the static array itself, so it stays valid for the whole run and its length
// follows the rows by itself. Rows come in table order, which doesn't keep each group together:
// "Object" runs from PropertiesAction to UngroupAction and resumes at MakePolygonAction after the
// "Align" rows, so a group must be picked by its text, not by a range. Names are unique and no key
// sequence occurs twice, which a new row should preserve; icon names do repeat, as in PasteAction
// and PasteSpecialAction. The closing number is 0, 1 and 2 for layers 1 to 3, and -1 for the
// global stencil.
std::span<const TActionRow> ActionTable() { return Actions; }

} // namespace vt
