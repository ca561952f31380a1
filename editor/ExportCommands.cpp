/*
 * Exports the active page in three stages: a save dialog for the path, a prompt for the
 * resolution, then the export itself. Declining either prompt skips what follows, and a standard
 * exception from the export becomes a message. In all these cases focus_ is called last; only a
 * missing active page returns before it.
 */
#include "editor/ExportCommands.h"

#include "editor/DocumentState.h"
#include "editor/OutputPrompts.h"
#include "editor/UserPrompts.h"
#include "export/PageExport.h"
#include "services/BusyCursor.h"
#include "services/DesignerSetup.h"
#include "services/FileNames.h"
#include "services/UiText.h"

#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <new>

namespace vt {

TExportCommands::TExportCommands(TDocumentState& state, const TDesignerSetup& options, TUserPrompts& messages,
                                 TOutputPrompts& dialogs, std::function<void()> focus)
    : state_(state), options_(options), messages_(messages), dialogs_(dialogs), focus_(std::move(focus))
{
}

void TExportCommands::ExportPage(const QString& caption, int screenDpi)
{
  const int page = state_.ActivePageIndex;
  if (page < 0 || page >= state_.Document().Count()) return;
  // A name that is only the extension starts the dialog in the document's folder with the enhanced
  // metafile chosen, and proposes no name.
  QString path = QFileInfo(state_.FileName).absolutePath() + QStringLiteral("/.emf");
  const bool chosen = messages_.SelectSaveFile(path, ToQString(ExportSaveFilter()));
  // Keeps the proposed value within the export limits even when the screen's resolution lies
  // outside them.
  int32_t dpi = std::clamp(screenDpi, MinExportDpi, MaxExportDpi);
  if (chosen && dialogs_.AskExportResolution(caption, dpi)) {
    TBusyCursor busy;
    TExportOptions options;
    options.Dpi = dpi;
    options.Antialias = options_.Antialiasing;
    try {
      // The span covers the single local index, so just the active page is written.
      ExportPages(state_.Document(), std::span(&page, 1), FileSystemName(path), options);
    } catch (const std::bad_alloc&) {
      // std::bad_alloc is itself a std::exception, so its handler has to stand before the general
      // one to be reached.
      messages_.ShowError(UiText("Out of memory"));
    } catch (const std::exception& error) {
      messages_.ShowError(QString::fromUtf8(error.what()));
    }
  }
  focus_();
}

} // namespace vt
