/*
 * Runs three commands directly on the document and canvas reached through parts, then reports each
 * change to the undo object. The font command is the only one that can be cancelled, and it
 * touches nothing until its dialog is accepted.
 */
#include "editor/DiagramCommands.h"

#include "editor/Actions.h"
#include "editor/canvas/CanvasInteraction.h"
#include "editor/canvas/CanvasView.h"
#include "editor/CommandDialogs.h"
#include "editor/CommandParts.h"
#include "editor/EditorHost.h"
#include "model/DiagramContainer.h"

#include <QAction>
#include <QWidget>

#include <memory>

namespace vt {

void DiagramFontActionExecute(const TCommandParts& parts)
{
  TDiagramContainer& document = parts.Host.Document();
  // An empty name stands for the program's default font.
  std::string name = document.FontName.empty() ? std::string("Arial") : document.FontName;
  // The stored size counts only together with a stored name: while the name is empty, the dialog
  // starts at 10 whatever FontSize holds.
  int32_t size = document.FontName.empty() ? 10 : document.FontSize;
  if (!ChooseFont(&parts.Window, name, size)) return;
  parts.Canvas.SetDocumentFont(name, size);
  document.FontName = name;
  document.FontSize = size;
  TUndoCommands& undo = parts.Interaction.Undo();
  undo.RestartHistory();
  undo.CountChangeOutsideHistory();
  parts.Host.InvalidateCanvas();
}

void ObjectShadowsActionExecute(const TCommandParts& parts)
{
  parts.Host.Document().Shadows = parts.Actions["ObjectShadowsAction"]->isChecked();
  parts.Host.InvalidateCanvas();
  parts.Interaction.Undo().CountChangeOutsideHistory();
}

void NewPageActionExecute(const TCommandParts& parts)
{
  TDiagramContainer& document = parts.Host.Document();
  const int index = parts.Host.ActivePageIndex() + 1;
  auto page = std::make_unique<TDiagramPage>();
  page->Reset(parts.Host.ActivePage());
  document.Insert(index, page.get());
  // Given up only after Insert has returned, so the page is still freed here if Insert throws;
  // from then on it belongs to the document.
  page.release();
  parts.Host.SetActivePage(index);
  parts.Interaction.Undo().CountChangeOutsideHistory();
}

} // namespace vt
