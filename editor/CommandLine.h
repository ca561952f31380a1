// What the program was asked to do at start, read from its arguments (the program name excluded):
// nothing (a new document), "**" (only the file-association dialog, for an installer), "*" (first run after
// an installation: language and associations), a template palette, or a document with an optional palette.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace vt {

struct TStartRequest {
  enum TKind { NewDocument, AssociationsOnly, FirstRun, Palette, Document };
  TKind Kind = NewDocument;
  QString DocumentPath;  // absolute, for Document
  QString PalettePath;   // absolute, for Palette and for a Document started with a palette
};

// A path given without quotes arrives split at its blanks: when the first argument names no file, the
// arguments joined with single spaces are taken as the document's name.
TStartRequest ParseCommandLine(const QStringList& arguments,
                               const std::function<bool(const QString&)>& fileExists);

} // namespace vt
