/*
 * Names undo steps from the action's current text in the command table, so a step follows the
 * caption the user sees.
 */
#include "editor/CommandParts.h"

#include "editor/Actions.h"
#include "editor/canvas/CanvasInteraction.h"

#include <QAction>

namespace vt {

QString TCommandParts::Caption(const char* actionName) const
{
  return PlainCaption(Actions[QString::fromLatin1(actionName)]->text());
}

void TCommandParts::RecordStep(const char* actionName, bool refreshTree) const
{
  Interaction.RecordUndoStep(Caption(actionName), refreshTree);
}

} // namespace vt
