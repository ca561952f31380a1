// Following the link target written in an object's text ("\A" and what follows it). A page number switches
// pages (the canvas tools do that); everything else comes here.
//
// A link target comes from the document, that is from whoever wrote the file, so it never reaches a shell
// and never runs anything: a diagram opens in a new instance of this program (started with an argument
// list), web and mail addresses and other local files open through the desktop only after the user has
// confirmed the exact target, and programs, scripts and desktop entries are refused outright, even when
// the desktop would offer to run them.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <string_view>

namespace vt {

// The page number of a target that is a whole number (digits with an optional sign) and nothing else.
// Numbers beyond the int range come back clamped to it.
std::optional<int> LinkTargetPageNumber(std::string_view target);

struct TLinkAction {
  enum TKind {
    OpenDiagram,  // Path: a document of this program, opened in a new instance
    OpenAddress,  // Url: http, https or mailto
    OpenFile,     // Url: a local file other than a document, opened by the desktop
    Refused,      // Reason says why
  };
  TKind Kind = Refused;
  QString Path;
  QUrl Url;
  QString Reason;
};

// What a target asks for. Relative paths are taken from documentFolder (the folder of the open document,
// or empty for a document without a file). Local files are looked at on disk: missing files, folders,
// executables, scripts and desktop entries are refused.
TLinkAction ClassifyLinkTarget(const QString& target, const QString& documentFolder);

// The outside actions a followed link may take.
class ILinkOpenerHost {
public:
  virtual bool Confirm(const QString& question) = 0;
  virtual void ShowError(const QString& message) = 0;
  // Through the desktop (xdg-open); false when it refused.
  virtual bool OpenUrl(const QUrl& url) = 0;
  // Starts program with arguments, never through a shell; false when it could not be started.
  virtual bool StartProgram(const QString& program, const QStringList& arguments) = 0;
  // This program's own executable.
  virtual QString ProgramPath() const = 0;

protected:
  ~ILinkOpenerHost() = default;
};

// Carries out the action for target: asks first where the user must confirm, reports refusals and failures.
void FollowLinkTarget(ILinkOpenerHost& host, const QString& target, const QString& documentFolder);

} // namespace vt
