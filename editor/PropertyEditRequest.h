// What the editor opens the property editor for, and how the change is recorded.
//
// The Properties command (Alt+Enter, the canvas menu, a double click on an object that carries no text)
// edits the selection of the active layer; the object tree edits an object inside groups, and the palette
// edits a template object, which is not in the document and so records no undo step. All of them go
// through TMainForm::EditProperties with one of these requests.
#pragma once

#include <vector>

namespace vt {

class TBaseObject;
class TBaseObjectList;
class TGroupObject;

struct TPropertyEditRequest {
  // One object, or else the selected objects of a list (one of them is edited as that object alone).
  TBaseObject* Object = nullptr;
  TBaseObjectList* Selection = nullptr;
  // The groups that hold Object, the innermost first; each recomputes its rectangle from its members after
  // a confirmed edit. Empty for an object that is not inside a group.
  std::vector<TGroupObject*> EnclosingGroups;
  // A confirmed edit is recorded as the undo step "edit properties" of the active layer; false for objects
  // that are not in the document.
  bool RecordUndoStep = true;
};

} // namespace vt
