/*
 * Finds the text object that stands for an object's text, lets the user edit a copy of that text
 * and writes it back on confirmation. The command takes its target from the host before the dialog
 * opens and checks it afterwards, then changes the text and records the undo step last.
 */
#include "editor/TextCommands.h"

#include "dialogs/TextEditor.h"
#include "editor/Actions.h"
#include "editor/canvas/CanvasInteraction.h"
#include "editor/canvas/CanvasView.h"
#include "editor/EditorHost.h"
#include "editor/GuardedCommand.h"
#include "model/DiagramLayer.h"
#include "objects/GroupObject.h"
#include "objects/TextObject.h"

#include <QAction>

#include <typeinfo>

namespace vt {

namespace {

// Searches backwards, so the last match wins. The typeid test rejects derived text classes, which
// the cast alone would accept; members of nested groups are not searched.
TTextObject* LastTextMember(TBaseObjectList& members, bool plainTextOnly)
{
  for (int i = members.Count() - 1; i >= 0; --i) {
    auto* text = dynamic_cast<TTextObject*>(members[i]);
    if (text && (!plainTextOnly || typeid(*text) == typeid(TTextObject))) return text;
  }
  return nullptr;
}

} // namespace

TTextObject* TextCarrier(TBaseObject& object)
{
  if (auto* text = dynamic_cast<TTextObject*>(&object)) return text;
  if (auto* group = dynamic_cast<TGroupObject*>(&object)) {
    // A plain text wins even when a derived one follows it: for plain A, derived B the result is
    // A. The second pass matters only for groups without plain text.
    TTextObject* member = LastTextMember(group->Members, true);
    return member ? member : LastTextMember(group->Members, false);
  }
  return nullptr;
}

void SetTextOfSelected(TDiagramLayer& layer, const std::string& text)
{
  for (TBaseObject* object : layer) {
    if (!object->Selected) continue;
    if (TTextObject* carrier = TextCarrier(*object)) carrier->SetText(text);
  }
}

TTextCommands::TTextCommands(const TTextCommandParts& parts, QObject* parent) : QObject(parent), parts_(parts)
{
  // The guard wraps only the action's handler; a direct call of EditTextActionExecute runs without
  // it.
  parts_.Actions.SetHandler(QStringLiteral("EditTextAction"), [this] {
    RunGuardedCommand(parts_.Window, parts_.Prompts, [this] { EditTextActionExecute(); });
  });
}

void TTextCommands::EditTextActionExecute()
{
  TBaseObject* active = parts_.Host.ActiveObject();
  // Without an active object: a group member chosen in the object tree.
  TBaseObject* object = active ? active : parts_.Host.TreeNodeObject();
  TDiagramLayer* layer = parts_.Host.ActiveLayer();
  TTextObject* carrier = object ? TextCarrier(*object) : nullptr;
  if (!carrier || !layer) return;
  // The dialog works on this copy, so cancelling leaves the object unchanged.
  std::string text(carrier->Text);
  TTextPreviewSetup preview;
  preview.Scale = parts_.Canvas.ViewContext().ScaleY;
  preview.DefaultFont = parts_.Canvas.DocumentFont();
  const bool confirmed = EditText(text, preview);
  // The dialog may have let the canvas repaint or a timer run; the object is looked up again.
  if (confirmed && parts_.Host.ActiveObject() == active && parts_.Host.ActiveLayer() == layer &&
      (active || parts_.Host.TreeNodeObject() == object)) {
    // A member gets the text alone; otherwise every selected object does.
    if (active) {
      SetTextOfSelected(*layer, text);
    } else {
      // The pointer dates from before the dialog; it is used only because the tree still names the
      // same object.
      carrier->SetText(text);
    }
    // Recorded after the change, and also when the confirmed text equals the old one.
    parts_.Interaction.RecordUndoStep(PlainCaption(parts_.Actions[QStringLiteral("EditTextAction")]->text()), true);
  }
}

} // namespace vt
