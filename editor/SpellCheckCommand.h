// The Spell checker command (Ctrl+F7): the spell check window over the document, made on first use and
// kept for the rest of the run. The options dialog discards it when the dictionary folder changes, so
// that the next check lists the dictionaries afresh; with no dictionary at all the window is discarded
// and the user is told where dictionaries come from.
//
// The check changes texts on any page and layer, outside what the undo history holds, so when it has
// replaced a word the history starts again from the active layer as it is, and the document counts as
// modified.
#pragma once

#include "dialogs/SpellChecker.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace vt {

class IEditorHost;
class TCanvasInteraction;
class TCanvasView;
struct TDesignerSetup;
class TEditorActions;
class TProgramSetup;
class TUserPrompts;

struct TSpellCheckCommandParts {
  IEditorHost& Host;
  QWidget& Window;
  TEditorActions& Actions;
  TCanvasInteraction& Interaction;
  TCanvasView& Canvas;
  TProgramSetup& Settings;
  const TDesignerSetup& Options;  // the dictionary folder
  TUserPrompts& Prompts;
};

class TSpellCheckCommand : public QObject, private ISpellCheckHost {
public:
  // Attaches the command to SpellCheckAction.
  TSpellCheckCommand(const TSpellCheckCommandParts& parts, QObject* parent);
  ~TSpellCheckCommand() override;

  void SpellCheckActionExecute();
  // The window while it is kept; none before the first check and after it was discarded.
  TSpellCheckForm* Form() const { return form_; }

private:
  // ISpellCheckHost
  TDiagramContainer& Document() override;
  TDiagramLayer* ActiveLayer() override;
  void ShowPage(int index) override;
  void RepaintView() override;

  void DiscardForm();

  TSpellCheckCommandParts parts_;
  QPointer<TSpellCheckForm> form_;
};

} // namespace vt
