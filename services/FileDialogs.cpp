/*
 * Shows Qt's open and save dialogs for filters written as "|"-separated pairs. ParseFilter splits
 * the filter text into entries, and both the name filters handed to Qt and the extension lookups
 * are built from that same parse, so entry n means the same pair in either. The path travels in
 * and out through one string: StartAt turns it into a folder and a proposed name, and it is
 * overwritten only after the user accepts.
 */
#include "services/FileDialogs.h"

#include "services/StyleForm.h"
#include "services/UiText.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace vt {

namespace {

struct TFilterEntry {
  QString Description;
  QStringList Patterns;
};

std::vector<TFilterEntry> ParseFilter(std::string_view filter)
{
  const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
  std::vector<TFilterEntry> entries;
  // Steps over whole pairs: a description left without patterns is dropped, so "A|*.a|B" gives one
  // entry and an empty filter gives none.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      // "*.*" asks for every file; on this system many files have no dot at all.
      const QString trimmed = pattern.trimmed();
      patterns << (trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
    }
    entries.push_back({parts[i].trimmed(), patterns});
  }
  return entries;
}

// The description without a trailing "(patterns)" that merely repeats the entry's patterns.
QString PlainDescription(const TFilterEntry& entry)
{
  // Both separators are tried, since a description may end in "(*.vtl *.vtp)" or "(*.vtl;*.vtp)";
  // ConvertFileFilter appends the patterns itself and would otherwise show them twice.
  const QString listed = QLatin1Char('(') + entry.Patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  const QString listedVcl = QLatin1Char('(') + entry.Patterns.join(QLatin1Char(';')) + QLatin1Char(')');
  for (const QString& suffix : {listed, listedVcl})
    if (entry.Description.endsWith(suffix)) return entry.Description.chopped(suffix.size()).trimmed();
  return entry.Description;
}

// Starts the dialog in the folder of `path`, proposing its file name unless the path names a folder or
// only an extension.
void StartAt(QFileDialog& dialog, const std::string& path)
{
  if (path.empty()) return;
  if (path.back() == '/') {
    dialog.setDirectory(ToQString(path));
    return;
  }
  const QFileInfo file(ToQString(path));
  dialog.setDirectory(file.absolutePath());
  // ".emf" has an empty base name, so only its folder is used.
  if (!file.completeBaseName().isEmpty()) dialog.selectFile(file.fileName());
}

} // namespace

QStringList ConvertFileFilter(std::string_view filter)
{
  QStringList converted;
  for (const TFilterEntry& entry : ParseFilter(filter)) {
    const QString description = PlainDescription(entry);
    const QString patterns = entry.Patterns.join(QLatin1Char(' '));
    converted << (description.isEmpty() ? patterns : description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
  }
  return converted;
}

int FilterEntryForExtension(std::string_view filter, std::string_view extension)
{
  if (extension.empty()) return -1;
  // A pattern has to equal this text as a whole: "VTL" finds "*.vtl", but "txt" does not find the
  // catch-all "*".
  const QString wanted = QStringLiteral("*.") + ToQString(extension);
  const std::vector<TFilterEntry> entries = ParseFilter(filter);
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].Patterns.contains(wanted, Qt::CaseInsensitive)) return static_cast<int>(i);
  return -1;
}

std::string FilterEntryExtension(std::string_view filter, int entry)
{
  const std::vector<TFilterEntry> entries = ParseFilter(filter);
  // The bounds are checked before indexing because the entry may be -1, from a search that found
  // nothing.
  if (entry < 0 || entry >= static_cast<int>(entries.size()) || entries[static_cast<size_t>(entry)].Patterns.isEmpty())
    return {};
  const QString& first = entries[static_cast<size_t>(entry)].Patterns.first();
  // ParseFilter has already made "*.*" into "*", so both end here. A pattern such as "*.vt?" gets
  // past and is turned away below, as a wildcard cannot be part of a suffix.
  if (!first.startsWith(QLatin1String("*."))) return {};
  const QString extension = first.mid(2);
  if (extension.contains(QLatin1Char('*')) || extension.contains(QLatin1Char('?'))) return {};
  return extension.toStdString();
}

bool SelectOpenFile(std::string& path, std::string_view filter, TOpenOptions options)
{
  return SelectOpenFile(path, filter, options, [](QFileDialog&) {});
}

bool SelectOpenFile(std::string& path, std::string_view filter, TOpenOptions options,
                    const std::function<void(QFileDialog& dialog)>& prepare)
{
  QFileDialog dialog(DefaultOwnerWindow());
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  const bool several = (options & ofAllowMultiSelect) != 0;
  if (options & ofFileMustExist)
    dialog.setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  else
    dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(ConvertFileFilter(filter));
  // Runs before StartAt, so the folder and name from a non-empty path are applied to the dialog as
  // the caller prepared it.
  prepare(dialog);
  StartAt(dialog, path);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  path = (several ? dialog.selectedFiles().join(QLatin1Char('\n')) : dialog.selectedFiles().first()).toStdString();
  return true;
}

bool SelectSaveFile(std::string& path, std::string_view filter, TOpenOptions options)
{
  QFileDialog dialog(DefaultOwnerWindow());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Qt's option switches the question off, so the flag is inverted.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !(options & ofOverwritePrompt));
  const QStringList filters = ConvertFileFilter(filter);
  dialog.setNameFilters(filters);

  int entry = 0;
  if (!path.empty() && path.back() != '/') {
    const std::string extension = QFileInfo(ToQString(path)).suffix().toStdString();
    // For "out/.emf" and "Bitmap|*.bmp|Metafile|*.emf" this picks entry 1. An extension that
    // matches no entry leaves entry 0 selected but still becomes the default suffix.
    if (const int match = FilterEntryForExtension(filter, extension); match >= 0) entry = match;
    dialog.setDefaultSuffix(ToQString(extension));
  }
  // An empty filter yields no entries, and then there is no entry 0 to select.
  if (entry < filters.size()) dialog.selectNameFilter(filters[entry]);
  if (dialog.defaultSuffix().isEmpty()) dialog.setDefaultSuffix(ToQString(FilterEntryExtension(filter, entry)));
  // A name typed without extension gets that of the filter entry chosen last.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &filters, filter](const QString& chosen) {
    // The list and FilterEntryExtension number the entries alike. An entry such as "*" has no
    // extension, and the suffix set before then stays.
    if (const std::string extension = FilterEntryExtension(filter, static_cast<int>(filters.indexOf(chosen)));
        !extension.empty())
      dialog.setDefaultSuffix(ToQString(extension));
  });
  StartAt(dialog, path);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  path = dialog.selectedFiles().first().toStdString();
  return true;
}

} // namespace vt
