// The rules that decide, at idle time, which commands are allowed from the editor state.
#pragma once

#include <QHash>
#include <QString>

namespace vt {

class TBaseObject;

struct TCommandContext {
  bool HasFileName = false;
  int ModifiedCount = 0;
  const TBaseObject* ActiveObject = nullptr;
  int UndoCount = 0;
  int RedoCount = 0;
  const TBaseObject* TreeNodeObject = nullptr;  // the object of the selected tree node, if any
  bool TreeNodeSelected = false;
  bool TreeEditing = false;  // a node's name is being edited, and Del belongs to the edit
  int PageCount = 0;
};

struct TCommandStates {
  QHash<QString, bool> Allowed;  // by command name
  bool SaveButtonEnabled = false; // the tool button only; the Save command itself stays available
};

TCommandStates EvaluateCommandStates(const TCommandContext& context);

// A text object or one derived from it, or a group with a text member: what Edit text can edit.
bool CarriesEditableText(const TBaseObject& object);

} // namespace vt
