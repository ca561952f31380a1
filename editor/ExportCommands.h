// Export page: the active page into a picture file, in any raster format the image library writes or as
// a metafile (enhanced or Windows), SVG or PDF, at a resolution the user chooses (export/PageExport.h).
//
// The save dialog starts in the document's folder with the enhanced metafile preselected. A failed
// export, for a format no handler writes, a picture too large or a file that cannot be written, is shown
// and leaves an existing file as it was.
#pragma once

#include <QString>

#include <functional>

namespace vt {

class TDocumentState;
class TOutputPrompts;
class TUserPrompts;
struct TDesignerSetup;

class TExportCommands {
public:
  // focus takes the focus from any control afterwards, so that keys reach the window again.
  TExportCommands(TDocumentState& state, const TDesignerSetup& options, TUserPrompts& messages,
                  TOutputPrompts& dialogs, std::function<void()> focus);

  // caption is the command's caption without "...", the title of the resolution prompt. screenDpi is the
  // resolution the prompt starts with.
  void ExportPage(const QString& caption, int screenDpi);

private:
  TDocumentState& state_;
  const TDesignerSetup& options_;
  TUserPrompts& messages_;
  TOutputPrompts& dialogs_;
  std::function<void()> focus_;
};

} // namespace vt
