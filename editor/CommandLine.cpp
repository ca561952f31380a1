/*
 * Sorts the arguments into one start request by the first of them: the star marks, then a palette
 * name, and anything else as a document. Relative paths are resolved against the current
 * directory.
 */
#include "editor/CommandLine.h"

#include "editor/PaletteFolders.h"

#include <QFileInfo>

namespace vt {

namespace {

QString FullPath(const QString& name) { return QFileInfo(name).absoluteFilePath(); }

} // namespace

TStartRequest ParseCommandLine(const QStringList& arguments,
                               const std::function<bool(const QString&)>& fileExists)
{
  TStartRequest request;
  if (arguments.isEmpty()) return request;
  const QString& first = arguments.first();
  if (first == QStringLiteral("**")) {
    request.Kind = TStartRequest::AssociationsOnly;
  } else if (first == QStringLiteral("*")) {
    request.Kind = TStartRequest::FirstRun;
  } else if (IsPaletteFileName(first)) {
    request.Kind = TStartRequest::Palette;
    request.PalettePath = FullPath(first);
  } else {
    request.Kind = TStartRequest::Document;
    // For "My" and "plan", when no file "My" exists, the name becomes "My plan"; an existing first
    // argument is taken alone.
    const QString name = fileExists(first) ? first : arguments.join(QLatin1Char(' '));
    request.DocumentPath = FullPath(name);
    if (arguments.size() > 1 && IsPaletteFileName(arguments[1])) request.PalettePath = FullPath(arguments[1]);
  }
  return request;
}

} // namespace vt
