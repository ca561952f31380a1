// The error report window: the message, the report text (editable, so the user can describe what happened
// and remove what they do not want to send), and the choices Ignore, Send bug report and, while the
// program still runs, Terminate application. Escape and the close box ignore.
#pragma once

#include "services/StyleForm.h"

#include <string>

class QPlainTextEdit;

namespace vt {

class TErrorReportForm : public TStyleForm {
  Q_OBJECT
public:
  // What exec() gives back.
  enum TChoice { Ignore = 0, SendReport = 1, Terminate = 2 };

  TErrorReportForm(const std::string& message, const std::string& report, bool offerTerminate,
                   QWidget* owner = nullptr);

  std::string ReportText() const;
  QPlainTextEdit* ReportEdit() const { return report_; }

private:
  QPlainTextEdit* report_;
};

} // namespace vt
