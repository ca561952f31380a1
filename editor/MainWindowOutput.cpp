// Printing, preview mode and page export in the main window: the commands' wiring. The print and export
// commands themselves are PrintCommands.h and ExportCommands.h; preview mode is a check mark that the
// canvas reads when it paints (canvas/CanvasPainter.h).
#include "editor/MainWindow.h"

#include "editor/Actions.h"
#include "editor/ExportCommands.h"
#include "editor/OutputPrompts.h"
#include "editor/PrintCommands.h"

#include <QAction>

namespace vt {

void TMainForm::ConnectOutputCommands()
{
  outputPrompts_ = CreateOutputDialogs(this);
  const auto focus = [this] { TakeFocusFromControls(); };
  print_ = std::make_unique<TPrintCommands>(state_, editorOptions_, *prompts_, *outputPrompts_, focus);
  export_ = std::make_unique<TExportCommands>(state_, editorOptions_, *prompts_, *outputPrompts_, focus);
  actions_->SetHandler(QStringLiteral("PrintAction"), [this] { RunGuarded([&] { print_->Print(); }); });
  actions_->SetHandler(QStringLiteral("ExportAction"), [this] {
    RunGuarded([&] { export_->ExportPage(PlainCaption((*actions_)["ExportAction"]->text()), logicalDpiY()); });
  });
  // The action checks and unchecks itself; the canvas shows the page as it will print while it is checked.
  actions_->SetHandler(QStringLiteral("PrintPreviewAction"), [this] { InvalidateCanvas(); });
}

} // namespace vt
