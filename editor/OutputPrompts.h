// The dialogs of printing and export, behind an interface so that the commands can be driven without a
// person at the screen (tests choose pages and resolutions from a script).
#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class QPrinter;
class QWidget;

namespace vt {

// The resolutions a page export offers, in dots per inch.
inline constexpr int32_t MinExportDpi = 64;
inline constexpr int32_t MaxExportDpi = 2400;

class TOutputPrompts {
public:
  virtual ~TOutputPrompts() = default;

  // The print dialog over the printer, with the pages 1 ... pageCount to choose from; what the user
  // chooses (printer, range, orientation, file) goes into the printer. False when cancelled.
  virtual bool ChoosePrintPages(QPrinter& printer, int pageCount) = 0;
  // The export's resolution, between MinExportDpi and MaxExportDpi; dpi is the start and, when the user
  // confirms, the result. False when cancelled.
  virtual bool AskExportResolution(const QString& caption, int32_t& dpi) = 0;
};

// The dialogs of the running program, owned by the window.
std::unique_ptr<TOutputPrompts> CreateOutputDialogs(QWidget* owner);

} // namespace vt
