// The Edit text command (F2, a double click on a text, and the end of placing a new text): the text of the
// active object in the text editor, and on OK the new text for every selected object that carries one.
// Without an active object it edits the group member chosen in the object tree, and only that member.
#pragma once

#include <QObject>

#include <optional>
#include <string>

class QWidget;

namespace vt {

class IEditorHost;
class TBaseObject;
class TCanvasInteraction;
class TCanvasView;
class TDiagramLayer;
class TEditorActions;
class TTextObject;
class TUserPrompts;

struct TTextCommandParts {
  IEditorHost& Host;
  QWidget& Window;
  TEditorActions& Actions;
  TCanvasInteraction& Interaction;
  TCanvasView& Canvas;
  TUserPrompts& Prompts;
};

class TTextCommands : public QObject {
public:
  // Attaches the command to EditTextAction.
  TTextCommands(const TTextCommandParts& parts, QObject* parent);

  void EditTextActionExecute();

private:
  TTextCommandParts parts_;
};

// The text object that shows object's text: the object itself, or for a group the member that carries the
// group's text (its last plain text member, else its last member of the text family); none for objects
// without text.
TTextObject* TextCarrier(TBaseObject& object);
// Gives text to the text carrier of every selected object of layer; objects without text keep nothing.
void SetTextOfSelected(TDiagramLayer& layer, const std::string& text);

} // namespace vt
