/*
 * Holds the command rows as one constant array, which TEditorActions walks once to make its
 * actions. Rows are filled by position, so a new field in TActionRow belongs at the end or every
 * row must change; rows that stop early get Checkable false and Tag 0. The name is the key for
 * looking up actions, attaching handlers and completing hints, so it must be unique and a renamed
 * row has to be renamed there too. The order of the rows is the order in which the actions are
 * listed. The layer commands carry 0, 1 and 2 as tags and the stencil -1.
 */
#include "editor/ActionTable.h"

namespace vt {

namespace {

// The rotation and align hints are shared by their groups when the hints are completed; the help and
// support commands show the web addresses they open, which are build settings (Actions.cpp).
constexpr TActionRow Actions[] = {
  // File
  {"NewAction", "File", "&New...", "", "", "New diagram", "document-new", "new"},
  {"OpenAction", "File", "&Open...", "Ctrl+O", "F3", "", "document-open", "open"},
  {"OpenNewAction", "File", "Open &in new window...", "", "", "", "window-new", ""},
  {"ReloadAction", "File", "&Reload", "", "", "", "view-refresh", ""},
  {"SaveAction", "File", "&Save", "Ctrl+S", "", "", "document-save", "save"},
  {"SaveAsAction", "File", "S&ave as...", "F12", "", "", "document-save-as", ""},
  {"ExportAction", "File", "&Export page...", "", "", "Export page to bitmap or metafile", "document-export", ""},
  {"PrintAction", "File", "Prin&t...", "Ctrl+P", "", "", "document-print", ""},
  {"PrintPreviewAction", "File", "Pre&view mode", "", "", "", "document-print-preview", "", true},
  {"SlideShowAction", "File", "S&lide show", "F4", "", "", "x-office-presentation", ""},
  {"OptionsAction", "File", "O&ptions", "F9", "", "", "preferences-system", ""},
  {"ExitAction", "File", "&Close", "", "", "", "application-exit", ""},
  // Edit
  {"UndoAction", "Edit", "&Undo", "Ctrl+Z", "Alt+Backspace", "", "edit-undo", "undo"},
  {"RedoAction", "Edit", "&Redo", "Ctrl+Y", "Shift+Alt+Backspace", "", "edit-redo", "redo"},
  {"SelectAllAction", "Edit", "&Select all", "Ctrl+A", "", "", "edit-select-all", ""},
  {"CutAction", "Edit", "&Cut", "Shift+Del", "Ctrl+X", "", "edit-cut", "cut"},
  {"CopyAction", "Edit", "C&opy", "Ctrl+Ins", "Ctrl+C", "", "edit-copy", "copy"},
  {"PasteAction", "Edit", "&Paste", "Shift+Ins", "Ctrl+V", "", "edit-paste", "paste"},
  {"PasteSpecialAction", "Edit", "P&aste special", "Ctrl+B", "", "", "edit-paste", "paste"},
  {"DeleteAction", "Edit", "&Delete", "Del", "", "", "edit-delete", ""},
  {"InsertPictureAction", "Edit", "&Insert picture...", "", "", "Insert picture from file", "insert-image", ""},
  {"InheritLayerAction", "Edit", "I&nsert inherited layer...", "", "", "", "", ""},
  // Diagram
  {"FindTextAction", "Diagram", "&Find text...", "Ctrl+F", "", "", "edit-find", ""},
  {"SpellCheckAction", "Diagram", "Spe&ll checker...", "Ctrl+F7", "", "", "tools-check-spelling", ""},
  {"DiagramFontAction", "Diagram", "&Default font...", "", "", "Set diagram font", "preferences-desktop-font", ""},
  {"ObjectShadowsAction", "Diagram", "&Objects cast shadows", "", "", "", "", "", true},
  {"PagePropertiesAction", "Diagram", "&Page properties...", "", "", "", "document-properties", ""},
  {"NewPageAction", "Diagram", "&New page", "", "", "", "", ""},
  {"ReorderPagesAction", "Diagram", "&Rearrange pages...", "Ctrl+R", "", "Reorder or delete pages", "", ""},
  // Layer
  {"EditLayer1Action", "Layer", "Layer &1", "", "", "", "", "", true, 0},
  {"EditLayer2Action", "Layer", "Layer &2", "", "", "", "", "", true, 1},
  {"EditLayer3Action", "Layer", "Layer &3", "", "", "", "", "", true, 2},
  {"EditStencilAction", "Layer", "&Global stencil", "", "", "", "", "", true, -1},
  {"ConnectLinksAction", "Layer", "&Connect links", "Ctrl+L", "",
   "Glue connectors to adjoining object link points in active layer", "", ""},
  {"SetLayerColorAction", "Layer", "&Set layer color...", "", "", "Change color of all objects in active layer",
   "", ""},
  // Object
  {"PropertiesAction", "Object", "&Properties...", "Alt+Return", "", "Object properties", "document-properties", ""},
  {"EditTextAction", "Object", "&Edit text...", "F2", "", "", "", ""},
  {"BringToFrontAction", "Object", "&Bring to front", "", "", "", "go-top", ""},
  {"SendToBackAction", "Object", "&Send to back", "", "", "", "go-bottom", ""},
  {"GroupAction", "Object", "&Group", "Ctrl+G", "", "Group selected objects", "", ""},
  {"UngroupAction", "Object", "&Ungroup", "Ctrl+U", "", "Ungroup active object", "", ""},
  // Rotate
  {"FlipLRAction", "Rotate", "&Mirror", "", "", "", "object-flip-horizontal", ""},
  {"FlipUDAction", "Rotate", "&Flip", "", "", "", "object-flip-vertical", ""},
  {"Rotate90Action", "Rotate", "&Rotate 90°", "", "", "", "object-rotate-left", ""},
  {"Rotate180Action", "Rotate", "R&otate 180°", "", "", "", "", ""},
  {"Rotate270Action", "Rotate", "Ro&tate 270°", "", "", "", "object-rotate-right", ""},
  {"RotateAction", "Rotate", "&Any angle...", "", "",
   "Rotate selected objects counter-clockwise. Note that not all object types support this operation.", "", ""},
  // Align
  {"AlignLeftAction", "Align", "&Left", "", "", "", "format-justify-left", ""},
  {"AlignCenterHAction", "Align", "&Center", "", "", "Align single object to page or multiple objects to group",
   "format-justify-center", ""},
  {"AlignRightAction", "Align", "&Right", "", "", "", "format-justify-right", ""},
  {"AlignTopAction", "Align", "&Top", "", "", "", "", ""},
  {"AlignCenterVAction", "Align", "C&enter", "", "", "", "", ""},
  {"AlignBottomAction", "Align", "&Bottom", "", "", "", "", ""},
  {"AlignPageAction", "Align", "&Fill", "", "", "", "format-justify-fill", ""},
  {"MakePolygonAction", "Object", "&Convert to polygon", "", "",
   "Convert group object consisting of connected lines to polygon", "", ""},
  {"MakeMetafileAction", "Object", "C&onvert to metafile", "", "", "Group selected objects in metafile object", "",
   ""},
  {"AddTemplateAction", "Object", "&Add template", "", "", "Add to template palette", "", ""},
  {"ShowTreeAction", "Object", "S&how object tree", "", "", "", "", "", true},
  // Template
  {"LoadTemplateAction", "Template", "&Load template palette...", "", "", "", "", ""},
  {"SaveTemplateAction", "Template", "&Save template palette...", "", "", "", "", ""},
  {"TemplateToPageAction", "Template", "&Copy templates to page", "", "", "", "", ""},
  {"PageToTemplateAction", "Template", "&Make palette from active layer", "", "", "", "", ""},
  {"DeleteTemplateAction", "Template", "Delete template object", "", "", "", "", ""},
  {"TemplatePropertiesAction", "Template", "Properties", "", "", "", "", ""},
  // Mouse
  {"ZoomAction", "Mouse", "Zoom", "F6", "", "", "zoom-in", "zoom", true},
  {"MoveCanvasAction", "Mouse", "Move canvas", "F7", "", "", "", "move-canvas", true},
  {"MouseEditAction", "Mouse", "Edit", "F8", "", "", "", "edit-pointer", true},
  {"DrawLineAction", "Mouse", "Draw line", "", "", "", "", "draw-line", true},
  {"DrawArrowAction", "Mouse", "Draw arrow", "", "", "", "", "draw-arrow", true},
  {"DrawConnectorAction", "Mouse", "Draw connector", "", "", "", "", "draw-connector", true},
  {"DrawCurveAction", "Mouse", "Draw curve", "", "", "", "", "draw-curve", true},
  {"DrawTextAction", "Mouse", "Insert text", "", "", "", "", "draw-text", true},
  {"DrawRectangleAction", "Mouse", "Draw rectangle", "", "", "", "", "draw-rectangle", true},
  {"DrawEllipseAction", "Mouse", "Draw ellipse", "", "", "", "", "draw-ellipse", true},
  {"LineWidthAction", "Mouse", "", "", "", "Line width", "", ""},
  {"CornerRadiusAction", "Mouse", "", "", "", "Corner radius", "", ""},
  {"LineColorAction", "Mouse", "", "", "", "Line color", "", ""},
  {"FillColorAction", "Mouse", "", "", "", "Fill color", "", ""},
  {"TextColorAction", "Mouse", "", "", "", "Text color", "", ""},
  {"LineStartAction", "Mouse", "", "", "", "Line start", "", ""},
  {"LineEndAction", "Mouse", "", "", "", "Line end", "", ""},
  // Help
  {"HelpFileAction", "Help", "&Help Contents", "", "", "", "help-contents", ""},
  {"InternetHelpAction", "Help", "&Internet help page", "", "", "", "help-browser", ""},
  {"ExpressionEvaluator", "Help", "&Expression evaluator...", "F11", "", "", "accessories-calculator", ""},
  {"CheckForUpdatesAction", "Help", "&Check for updates", "", "", "", "system-software-update", ""},
  {"SupportAction", "Help", "&Support Vantrel...", "", "", "", "", ""},
  {"AboutAction", "Help", "&About...", "F1", "", "", "help-about", ""},
};

} // namespace

// The span refers to the array itself, without a copy; the array has static storage, so the span
// and the row texts stay valid for the whole run, and its length follows the number of rows.
// Callers read names, categories and shortcuts as Latin-1, so these stay plain ASCII, while
// captions and hints go through Tr, which is why a caption can hold a degree sign. Text fields are
// dereferenced to test for emptiness, so an unused one must be "" and not a null pointer. A row
// with neither hint nor caption would end up with an empty tool tip.
std::span<const TActionRow> ActionTable() { return Actions; }

} // namespace vt
