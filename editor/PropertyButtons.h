// The seven property buttons of the tool bar and their commands: line width, corner radius, line, fill and
// text colour, line start and line end.
//
// Each button shows, and its command edits, one property: that of the active object when it has the
// property, else that of the style given to new objects. A command comes in two forms: a click (a prompt,
// the colour dialog, or the next marker style) and a step from the mouse wheel over the button (one
// quarter point or display unit more or less, the marker one size larger or smaller; a colour becomes
// "none"). The text colour has no wheel form. With an active object, the value goes to every selected object
// that has the property, group members included, as one undo step; without one, it becomes the style of
// new objects and the selection is cleared.
//
// A button repaints its glyph only when the value it shows changes.
#pragma once

#include "editor/ButtonGlyphs.h"
#include "editor/CommandParts.h"

#include <QString>

#include <array>
#include <optional>

namespace vt {

class TEditorToolBar;

struct TPropertyButtonInfo {
  TPropertyKind Kind;
  const char* ActionName;
  int PropertyId;
  int32_t InitialValue;  // what the glyph shows before any value source is known
};

const std::array<TPropertyButtonInfo, 7>& PropertyButtons();

// The marker style the click on a line end button gives: the next style in the cycle of the marker list,
// "None" after the last and after a style not in the list; a marker of size 0 becomes size 2.
int32_t NextMarker(int32_t code);
// The name of a marker's style, or none for a style not in the list.
std::optional<QString> MarkerStyleName(int32_t code);

class TPropertyCommands {
public:
  TPropertyCommands(const TCommandParts& parts, TEditorToolBar& toolBar);

  // Repaints the glyphs whose value source changed.
  void UpdatePropertyButtons();
  // The value a button shows and edits.
  int32_t ShownValue(TPropertyKind kind) const;
  // The click and wheel forms; direction is +1 for a forward turn, -1 for a backward one.
  void Click(TPropertyKind kind);
  void Step(TPropertyKind kind, int direction);

private:
  void Apply(TPropertyKind kind, int32_t value);
  void ShowStatus(const QString& text);
  void Repaint(TPropertyKind kind, int32_t value);
  const TPropertyButtonInfo& Info(TPropertyKind kind) const;

  TCommandParts parts_;
  TEditorToolBar& toolBar_;
  std::array<int32_t, 7> shown_;  // the value each glyph shows now
};

} // namespace vt
