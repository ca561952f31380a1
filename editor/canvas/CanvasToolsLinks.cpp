/*
 * Decides what a link target may do and then carries it out. ClassifyLinkTarget sorts the text by
 * its URL scheme and hands anything that looks like a path to ClassifyLocalFile, which checks the
 * file on disk; the result is a TLinkAction and nothing has been opened yet. FollowLinkTarget acts
 * on that result, and does so only through the host. LinkTargetPageNumber stands apart from this
 * path and merely parses text.
 */
#include "editor/canvas/CanvasToolsLinks.h"

#include "services/UiText.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>

#include <charconv>
#include <climits>

namespace vt {

namespace {

// File kinds the desktop would run rather than show. The MIME types catch files by their content; the
// suffixes catch kinds the MIME database may not know on every system.
constexpr const char* RunnableMimeTypes[] = {
    "application/x-executable", "application/x-sharedlib", "application/x-shellscript",
    "application/x-desktop",    "application/x-ms-dos-executable", "application/x-msdownload",
    "application/x-perl",       "application/x-ruby",       "text/x-python",  "text/x-python3",
    "application/x-java-archive", "application/x-appimage", "application/javascript",
};

// Entries must be lower case and without a dot, because IsRunnable lower-cases the last suffix
// before comparing: "Setup.EXE" is found as "exe", and "notes.txt.sh" as "sh".
constexpr const char* RunnableSuffixes[] = {
    "desktop", "sh",  "bash", "zsh", "csh", "ksh", "fish", "py",  "pyc", "pl",  "rb",  "php",
    "lua",     "tcl", "js",   "jar", "exe", "com", "bat",  "cmd", "msi", "vbs", "ps1", "appimage",
    "run",     "bin", "so",   "elf",
};

// One match is enough. The permission and the suffix are tested first because they are cheap;
// finding the MIME type may mean reading the file.
bool IsRunnable(const QFileInfo& file)
{
  if (file.isExecutable()) return true;
  const QString suffix = file.suffix().toLower();
  for (const char* s : RunnableSuffixes)
    if (suffix == QLatin1String(s)) return true;
  const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
  // inherits also matches types derived from a listed one, so subtypes need no entry of their own.
  for (const char* name : RunnableMimeTypes)
    if (type.inherits(QLatin1String(name))) return true;
  return false;
}

// Kind stays at its default, Refused, so only the reason has to be filled in.
TLinkAction Refuse(const QString& reason)
{
  TLinkAction action;
  action.Reason = reason;
  return action;
}

TLinkAction ClassifyLocalFile(const QString& path, const QString& documentFolder)
{
  // A path that is already absolute is kept and the folder ignored; "a.pdf" with the folder
  // "/docs" becomes "/docs/a.pdf". Without a folder the current directory of the process is used.
  const QString absolute = QDir(documentFolder.isEmpty() ? QDir::currentPath() : documentFolder).absoluteFilePath(path);
  const QFileInfo file(absolute);
  TLinkAction action;
  if (file.suffix().toUpper() == QLatin1String("VTL")) {
    action.Kind = TLinkAction::OpenDiagram;
    action.Path = file.absoluteFilePath();
    return action;
  }
  if (!file.exists()) return Refuse(UiTextFormat("File not found: %s", absolute));
  // Folders are sorted out before IsRunnable because on Unix they normally carry the execute
  // permission and would be reported as programs.
  if (file.isDir()) return Refuse(UiTextFormat("Folders are not opened from a diagram: %s", absolute));
  if (IsRunnable(file)) return Refuse(UiTextFormat("Programs and scripts are not started from a diagram: %s", absolute));
  action.Kind = TLinkAction::OpenFile;
  action.Url = QUrl::fromLocalFile(file.absoluteFilePath());
  return action;
}

} // namespace

std::optional<int> LinkTargetPageNumber(std::string_view target)
{
  std::string_view digits = target;
  bool negative = false;
  // The sign is taken off by hand since std::from_chars does not accept a leading "+". A sign with
  // no digits after it is not a number.
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return std::nullopt;
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  long long value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // On overflow from_chars leaves value at 0, so the error has to be tested as well as the size.
  // "-3000000000" fits a long long but not an int and gives INT_MIN.
  if (error == std::errc::result_out_of_range || value > INT_MAX) return negative ? INT_MIN : INT_MAX;
  return static_cast<int>(negative ? -value : value);
}

TLinkAction ClassifyLinkTarget(const QString& target, const QString& documentFolder)
{
  const QString trimmed = target.trimmed();
  if (trimmed.isEmpty()) return Refuse(UiText("The link has no target"));
  const QUrl url(trimmed, QUrl::StrictMode);
  // Text that is no valid URL gets an empty scheme, as does a plain relative path, and both are
  // then treated as local files. "my file.pdf" goes this way because strict parsing rejects the
  // space.
  const QString scheme = url.isValid() ? url.scheme().toLower() : QString();
  // One-letter schemes are drive letters of paths written on other systems, not addresses.
  if (scheme.size() <= 1) return ClassifyLocalFile(trimmed, documentFolder);
  if (scheme == QLatin1String("file")) return ClassifyLocalFile(url.toLocalFile(), documentFolder);
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")) {
    TLinkAction action;
    action.Kind = TLinkAction::OpenAddress;
    action.Url = url;
    return action;
  }
  // Schemes are accepted by list, so one that is not named above ends here without being tried.
  return Refuse(UiTextFormat("Links of this kind are not opened: %s", trimmed));
}

void FollowLinkTarget(ILinkOpenerHost& host, const QString& target, const QString& documentFolder)
{
  const TLinkAction action = ClassifyLinkTarget(target, documentFolder);
  switch (action.Kind) {
  case TLinkAction::Refused:
    host.ShowError(action.Reason);
    return;
  case TLinkAction::OpenDiagram:
    if (!host.StartProgram(host.ProgramPath(), {action.Path}))
      host.ShowError(UiTextFormat("The program could not be started for %s", action.Path));
    return;
  case TLinkAction::OpenAddress:
  case TLinkAction::OpenFile: {
    // The question and the failure message use the same text, a plain path for local files and the
    // full address otherwise. Declining ends the action without a message.
    const QString shown = action.Url.isLocalFile() ? action.Url.toLocalFile() : action.Url.toString();
    if (!host.Confirm(UiTextFormat("Open %s?", shown))) return;
    if (!host.OpenUrl(action.Url)) host.ShowError(UiTextFormat("%s could not be opened", shown));
    return;
  }
  }
}

} // namespace vt
