/*
 * Computes the allowed commands afresh from a snapshot of the editor state, keeping nothing
 * between calls. Most rules hang on the active object; the tree selection, the undo counts and the
 * page count decide the rest. A command with no entry in Allowed is not ruled on here.
 */
#include "editor/CommandStates.h"

#include "foundation/Errors.h"
#include "objects/TextObject.h"

namespace vt {

namespace {

// The type tags of the classes the rules single out.
constexpr int GroupTag = 8;
constexpr int CurveTag = 11;

bool IsTextObject(const TBaseObject* object) { return dynamic_cast<const TTextObject*>(object) != nullptr; }

// A group answers the text property with the text of a member and refuses it without one.
bool GroupHasTextMember(const TBaseObject& group)
{
  // The text itself is dropped; only whether the property can be read matters, and a refusal
  // arrives as an exception.
  try {
    group.GetProperty(piText);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

} // namespace

bool CarriesEditableText(const TBaseObject& object)
{
  return IsTextObject(&object) || (object.TypeTag() == GroupTag && GroupHasTextMember(object));
}

TCommandStates EvaluateCommandStates(const TCommandContext& c)
{
  TCommandStates states;
  auto& allowed = states.Allowed;
  const TBaseObject* active = c.ActiveObject;
  const bool hasActive = active != nullptr;

  allowed["ReloadAction"] = c.HasFileName;
  states.SaveButtonEnabled = c.ModifiedCount != 0;
  for (const char* name : {"DeleteAction", "CutAction", "CopyAction"}) allowed[name] = hasActive;
  // Has to follow the loop above, which would otherwise allow the command again.
  if (c.TreeEditing) allowed["DeleteAction"] = false;
  allowed["UndoAction"] = c.UndoCount > 0;
  allowed["RedoAction"] = c.RedoCount > 0;
  // A null tree object needs no test, since dynamic_cast of null yields null. A group counts only
  // as the active object, not as the tree's.
  allowed["EditTextAction"] = (hasActive && CarriesEditableText(*active)) || IsTextObject(c.TreeNodeObject);
  for (const char* name : {"PropertiesAction", "BringToFrontAction", "SendToBackAction"}) {
    allowed[name] = hasActive || c.TreeNodeSelected;
  }
  for (const char* name :
       {"GroupAction", "MakeMetafileAction", "AddTemplateAction", "AlignLeftAction", "AlignCenterHAction",
        "AlignRightAction", "AlignTopAction", "AlignCenterVAction", "AlignBottomAction", "AlignPageAction",
        "FlipLRAction", "FlipUDAction", "Rotate90Action", "Rotate180Action", "Rotate270Action", "RotateAction"}) {
    allowed[name] = hasActive;
  }
  allowed["UngroupAction"] = hasActive && active->TypeTag() == GroupTag;
  // The same two kinds that PolygonOf in ConvertCommands.cpp converts; a new kind has to be added
  // in both places.
  allowed["MakePolygonAction"] = hasActive && (active->TypeTag() == GroupTag || active->TypeTag() == CurveTag);
  // A document without pages has nothing to print, export or show.
  for (const char* name : {"PrintAction", "ExportAction", "SlideShowAction"}) allowed[name] = c.PageCount > 0;
  return states;
}

} // namespace vt
