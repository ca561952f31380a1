/*
 * Decides the kind of start from the first argument, testing the two markers, then the palette
 * extension, and taking anything else as a document; relative paths are completed from the current
 * directory.
 */
#include "editor/CommandLine.h"

#include <QFileInfo>

namespace vt {

namespace {

bool HasPaletteExtension(const QString& name)
{
  return QFileInfo(name).suffix().toLower() == QStringLiteral("vtp");
}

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
  } else if (HasPaletteExtension(first)) {
    request.Kind = TStartRequest::Palette;
    request.PalettePath = FullPath(first);
  } else {
    request.Kind = TStartRequest::Document;
    // With the arguments "My" and "Plan.x", where "My" is no file, the name becomes "My Plan.x"; a
    // run of several blanks comes back as one.
    const QString name = fileExists(first) ? first : arguments.join(QLatin1Char(' '));
    request.DocumentPath = FullPath(name);
    if (arguments.size() > 1 && HasPaletteExtension(arguments[1])) request.PalettePath = FullPath(arguments[1]);
  }
  return request;
}

} // namespace vt
