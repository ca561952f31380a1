/*
 * Keeps the user's file associations by writing small text files and running two helper tools.
 * Apply drives the change in four steps: MIME packages, desktop entry, defaults and thumbnailer
 * entry. The object holds no list of registered types; each step reads the present state back from
 * the files, so formats a call doesn't name keep their place. The shared mimeapps.list is edited
 * line by line through TKeyFileLines, while the program's own files are written whole. Failures
 * travel as exceptions, so a failing step keeps the later ones from running.
 */
#include "services/DesktopAssociations.h"

#include "foundation/Errors.h"
#include "services/UiText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace vt {

namespace {

constexpr char ThumbnailerEntryName[] = "vantrel-documents.thumbnailer";
constexpr char DefaultsSection[] = "[Default Applications]";
constexpr char AddedSection[] = "[Added Associations]";

// An unset variable and an empty one count the same. The fallback must begin with a slash, since
// it is appended directly to the home folder.
QString HomeFolder(const char* variable, const QString& fallback)
{
  const QString value = qEnvironmentVariable(variable);
  // Relative paths in the XDG variables are ignored, as the desktop does.
  return !value.isEmpty() && QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : QDir::homePath() + fallback;
}

[[noreturn]] void FailWriting(const QString& path, const QString& reason)
{
  throw Exception(FormatText(LookupString("Cannot write \"%s\": %s"), {path.toStdString(), reason.toStdString()}));
}

// A file the user made read-only keeps its contents: the replacement would otherwise go through, since
// it is written beside the file and renamed over it.
void WriteTextFile(const QString& path, const QString& content)
{
  const QFileInfo info(path);
  if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner)) {
    FailWriting(path, UiText("the file is read-only"));
  }
  // mkpath also succeeds when the folder is already there, so this covers both a fresh account and
  // a later run.
  if (!QDir().mkpath(info.absolutePath())) FailWriting(path, UiText("its folder cannot be made"));
  // QSaveFile collects the text in a temporary file and replaces the target only in commit.
  // Leaving by an exception before that drops the temporary file and keeps the old contents.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) FailWriting(path, file.errorString());
  const QByteArray bytes = content.toUtf8();
  if (file.write(bytes) != bytes.size() || !file.commit()) FailWriting(path, file.errorString());
}

void RemoveFile(const QString& path)
{
  // A file that is already gone counts as success, so callers may ask for removal without checking
  // first.
  QFile file(path);
  if (file.exists() && !file.remove()) {
    throw Exception(FormatText(LookupString("Cannot remove \"%s\": %s"),
                               {path.toStdString(), file.errorString().toStdString()}));
  }
}

QStringList ReadLines(const QString& path)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  // Text ending in a newline splits into one extra empty string: "a\nb\n" gives "a", "b" and "".
  // Dropping it lets TKeyFileLines::Text, which adds the last newline itself, give back the same
  // text instead of growing by a line at each save.
  QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// Skipping empty parts lets the closing semicolon of a list pass: "a;b;" gives just "a" and "b".
QStringList SplitList(const QString& value) { return value.split(QLatin1Char(';'), Qt::SkipEmptyParts); }

QString XmlEscaped(const QString& text)
{
  // toHtmlEscaped covers the angle brackets, the ampersand and the double quote. The apostrophe
  // comes afterwards, so the ampersand of its entity is not escaped again.
  return text.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&apos;"));
}

QStringList Types(const std::vector<TFileFormat>& formats)
{
  QStringList types;
  for (const TFileFormat& format : formats) types.append(format.MimeType());
  return types;
}

// The types listed before, with the registered ones added and the unregistered ones taken out.
QStringList Merged(QStringList types, const std::vector<TFileFormat>& registered,
                   const std::vector<TFileFormat>& unregistered)
{
  // Types already listed keep their order and new ones go to the end without duplicates. Removal
  // comes last, so a type in both lists ends up removed.
  for (const QString& type : Types(registered))
    if (!types.contains(type)) types.append(type);
  for (const QString& type : Types(unregistered)) types.removeAll(type);
  return types;
}

// The lines of a desktop-entry style file, edited key by key inside sections; every other line stays.
class TKeyFileLines {
public:
  explicit TKeyFileLines(QStringList lines) : lines_(std::move(lines)) {}

  QString Value(const QString& section, const QString& key) const
  {
    const qsizetype line = Find(section, key);
    // Only the first equals sign separates key from value, so the value may contain more of them.
    // A missing key and a key without a value both give an empty string.
    return line < 0 ? QString() : lines_[line].mid(lines_[line].indexOf(QLatin1Char('=')) + 1).trimmed();
  }

  // An empty value removes the key.
  void SetValue(const QString& section, const QString& key, const QString& value)
  {
    const qsizetype line = Find(section, key);
    if (value.isEmpty()) {
      if (line >= 0) lines_.removeAt(line);
      return;
    }
    const QString text = key + QLatin1Char('=') + value;
    if (line >= 0) {
      lines_[line] = text;
      return;
    }
    qsizetype start = lines_.indexOf(section);
    if (start < 0) {
      // A new section goes at the end of the file, set off by one blank line unless the file is
      // empty or already ends in one.
      if (!lines_.isEmpty() && !lines_.last().trimmed().isEmpty()) lines_.append(QString());
      lines_.append(section);
      start = lines_.size() - 1;
    }
    qsizetype end = start + 1;
    while (end < lines_.size() && !lines_[end].startsWith(QLatin1Char('['))) ++end;
    while (end > start + 1 && lines_[end - 1].trimmed().isEmpty()) --end;
    lines_.insert(end, text);
  }

  QString Text() const { return lines_.join(QLatin1Char('\n')) + QLatin1Char('\n'); }

private:
  // Gives the index of the first matching line, or -1. Every header line switches the search on or
  // off, because the same MIME type can be a key under both the defaults and the added
  // associations. Spaces around the key are ignored.
  qsizetype Find(const QString& section, const QString& key) const
  {
    bool inside = false;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
      const QString line = lines_[i].trimmed();
      if (line.startsWith(QLatin1Char('['))) {
        inside = line == section;
      } else if (inside && line.section(QLatin1Char('='), 0, 0).trimmed() == key && line.contains(QLatin1Char('='))) {
        return i;
      }
    }
    return -1;
  }

  QStringList lines_;
};

} // namespace

QString TFileFormat::MimeType() const
{
  if (Extension == QLatin1String("vtl")) return QStringLiteral("application/x-vantrel-diagram");
  if (Extension == QLatin1String("vtp")) return QStringLiteral("application/x-vantrel-palette");
  return QStringLiteral("application/x-vantrel-") + Extension;
}

TDesktopFolders DefaultDesktopFolders()
{
  return {HomeFolder("XDG_DATA_HOME", QStringLiteral("/.local/share")),
          HomeFolder("XDG_CONFIG_HOME", QStringLiteral("/.config"))};
}

int RunProgram(const QString& program, const QStringList& arguments)
{
  QProcess process;
  // The helper's output goes straight to this program's own output streams, so nothing has to be
  // read here.
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start(program, arguments);
  // The wait blocks the caller for at most 120000 ms, two minutes, once the helper has started.
  // After that the result is -1, and destroying the QProcess kills a helper that still runs.
  if (!process.waitForStarted() || !process.waitForFinished(120000)) return -1;
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QString DesktopExecValue(const QString& program, const QString& fieldCodes)
{
  QString quoted;
  for (const QChar c : program) {
    // A line break in the path would end the entry's line early, so control characters are
    // refused, not escaped.
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
      throw Exception(FormatText(LookupString("The path \"%s\" cannot be written into a desktop entry"),
                                 {program.toStdString()}));
    }
    // These four characters keep a special meaning inside double quotes. A dollar sign first
    // becomes \$ and, after the doubling below, \\$; a single backslash ends up as four.
    if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')) {
      quoted += QLatin1Char('\\');
    }
    quoted += c;
  }
  // The key file's own escaping of backslashes comes on top of the quoting, and "%" starts a field code.
  quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('%'), QStringLiteral("%%"));
  // The field codes are added after the escaping, so their percent signs stay single while those
  // of the path are doubled.
  return QLatin1Char('"') + quoted + QStringLiteral("\" ") + fieldCodes;
}

TDesktopAssociations::TDesktopAssociations(TDesktopFolders folders, QString programPath, QString thumbnailerPath,
                                           TProgramRunner runner)
    : folders_(std::move(folders)), programPath_(std::move(programPath)), thumbnailerPath_(std::move(thumbnailerPath)),
      runner_(std::move(runner))
{
}

TDesktopAssociations TDesktopAssociations::ForThisProgram()
{
  const QDir folder(QCoreApplication::applicationDirPath());
  // Installed, the thumbnailer stands beside the program; in a build tree, in its own tool folder.
  QString thumbnailer = folder.filePath(QStringLiteral("vantrel-thumbnailer"));
  const QString built =
      QDir::cleanPath(folder.filePath(QStringLiteral("../tools/vantrel-thumbnailer/vantrel-thumbnailer")));
  // The build tree's thumbnailer is taken only when it can be run and the one beside the program
  // cannot. If neither can, the path beside the program stays.
  if (!QFileInfo(thumbnailer).isExecutable() && QFileInfo(built).isExecutable()) thumbnailer = built;
  return TDesktopAssociations(DefaultDesktopFolders(), QCoreApplication::applicationFilePath(), thumbnailer);
}

QString TDesktopAssociations::MimeApplicationsFile() const
{
  return folders_.ConfigHome + QStringLiteral("/mimeapps.list");
}

QString TDesktopAssociations::DesktopEntryFile() const
{
  return folders_.DataHome + QStringLiteral("/applications/") + QLatin1String(DesktopEntryName);
}

QString TDesktopAssociations::ThumbnailerFile() const
{
  return folders_.DataHome + QStringLiteral("/thumbnailers/") + QLatin1String(ThumbnailerEntryName);
}

QString TDesktopAssociations::MimePackageFile(const TFileFormat& format) const
{
  // One package file per extension lets a format be withdrawn by deleting its file, without
  // editing the others.
  return folders_.DataHome + QStringLiteral("/mime/packages/vantrel-") + format.Extension + QStringLiteral(".xml");
}

bool TDesktopAssociations::IsAssociated(const TFileFormat& format) const
{
  const TKeyFileLines lines(ReadLines(MimeApplicationsFile()));
  // Only the first entry of the default list counts: with "other.desktop;" ahead of ours the
  // format is not associated. An absent list gives an empty string here, which does not match.
  return SplitList(lines.Value(QLatin1String(DefaultsSection), format.MimeType())).value(0) ==
         QLatin1String(DesktopEntryName);
}

QStringList TDesktopAssociations::ListedTypes(const QString& file, const QString& key) const
{
  for (const QString& line : ReadLines(file)) {
    // The key must start the line and be followed directly by the equals sign, which is how the
    // entries are written below. Sections are not looked at, as those files have just one.
    if (line.startsWith(key + QLatin1Char('='))) return SplitList(line.mid(key.size() + 1));
  }
  return {};
}

void TDesktopAssociations::Apply(const std::vector<TFileFormat>& registered,
                                 const std::vector<TFileFormat>& unregistered, bool withDescription)
{
  UpdateMimePackages(registered, unregistered, withDescription);
  // The list is read back before the file is overwritten. If the entry holds the diagram type and
  // only the palette type is registered now, both are written.
  UpdateDesktopEntry(Merged(ListedTypes(DesktopEntryFile(), QStringLiteral("MimeType")), registered, unregistered));
  UpdateDefaults(registered, unregistered);
  UpdateThumbnailer(Merged(ListedTypes(ThumbnailerFile(), QStringLiteral("MimeType")), registered, unregistered));
}

void TDesktopAssociations::UpdateMimePackages(const std::vector<TFileFormat>& registered,
                                              const std::vector<TFileFormat>& unregistered, bool withDescription)
{
  // The database is rebuilt only if a package was written or deleted; unregistering a format that
  // has no package does not start the tool.
  bool changed = false;
  for (const TFileFormat& format : registered) {
    QString package = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                     "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                                     "  <mime-type type=\"%1\">\n")
                          .arg(format.MimeType());
    if (withDescription && !format.Description.isEmpty()) {
      package += QStringLiteral("    <comment>%1</comment>\n").arg(XmlEscaped(format.Description));
    }
    package += QStringLiteral("    <generic-icon name=\"vantrel\"/>\n    <glob pattern=\"*.%1\"/>\n  </mime-type>\n"
                              "</mime-info>\n")
                   .arg(XmlEscaped(format.Extension));
    WriteTextFile(MimePackageFile(format), package);
    changed = true;
  }
  for (const TFileFormat& format : unregistered) {
    if (!QFileInfo::exists(MimePackageFile(format))) continue;
    RemoveFile(MimePackageFile(format));
    changed = true;
  }
  // The tool is required, because the desktop learns the types from the database it builds and not
  // from the packages.
  if (changed) Run(QStringLiteral("update-mime-database"), {folders_.DataHome + QStringLiteral("/mime")}, true);
}

void TDesktopAssociations::UpdateDesktopEntry(const QStringList& types)
{
  // With no type left the entry is deleted instead of being written with an empty list.
  if (types.isEmpty()) {
    RemoveFile(DesktopEntryFile());
  } else {
    // Both values go into one arg call, which fills the places in a single pass. Chained calls
    // would search the inserted path too and could replace a "%2" inside it.
    WriteTextFile(DesktopEntryFile(),
                  QStringLiteral("[Desktop Entry]\nType=Application\nName=Vantrel\nExec=%1\nIcon=vantrel\n"
                                 "Terminal=false\nNoDisplay=true\nMimeType=%2;\n")
                      .arg(DesktopExecValue(programPath_, QStringLiteral("%f")), types.join(QLatin1Char(';'))));
  }
  // The desktop's cache of handlers is rebuilt where its tool is installed; without it the desktop reads
  // the entries themselves.
  const QString folder = folders_.DataHome + QStringLiteral("/applications");
  // The folder may be absent when nothing was ever registered for this user, and then there is no
  // cache to rebuild.
  if (QFileInfo(folder).isDir()) Run(QStringLiteral("update-desktop-database"), {folder}, false);
}

void TDesktopAssociations::UpdateDefaults(const std::vector<TFileFormat>& registered,
                                          const std::vector<TFileFormat>& unregistered)
{
  const QStringList before = ReadLines(MimeApplicationsFile());
  TKeyFileLines lines(before);
  const QString ours = QLatin1String(DesktopEntryName);
  const QString defaults = QLatin1String(DefaultsSection);
  const QString added = QLatin1String(AddedSection);
  // Reads from the lines as edited so far, not from the disk, and returns the other programs
  // listed for the type.
  const auto listWithout = [&](const QString& section, const QString& type) {
    QStringList list = SplitList(lines.Value(section, type));
    list.removeAll(ours);
    return list;
  };
  const auto joined = [](const QStringList& list) {
    // An empty list becomes an empty string, which makes SetValue remove the key.
    return list.isEmpty() ? QString() : list.join(QLatin1Char(';')) + QLatin1Char(';');
  };
  for (const QString& type : Types(registered)) {
    // The default is replaced outright, while the added associations keep other programs behind
    // ours: "other.desktop;" becomes "vantrel-documents.desktop;other.desktop;".
    lines.SetValue(defaults, type, ours + QLatin1Char(';'));
    lines.SetValue(added, type, joined(QStringList{ours} + listWithout(added, type)));
  }
  for (const TFileFormat& format : unregistered) {
    const QString type = format.MimeType();
    // The default line is touched only when our entry comes first in it, so another program chosen
    // as default stays. "vantrel-documents.desktop;other.desktop;" becomes "other.desktop;".
    if (IsAssociated(format)) lines.SetValue(defaults, type, joined(listWithout(defaults, type)));
    lines.SetValue(added, type, joined(listWithout(added, type)));
  }
  // Both sides pass through TKeyFileLines, so they differ only by real edits, and an unchanged
  // file is not rewritten.
  if (lines.Text() != TKeyFileLines(before).Text()) WriteTextFile(MimeApplicationsFile(), lines.Text());
}

void TDesktopAssociations::UpdateThumbnailer(const QStringList& types)
{
  if (types.isEmpty()) {
    RemoveFile(ThumbnailerFile());
    return;
  }
  // TryExec holds a plain path, not a command line, so it gets the key file's backslash doubling
  // but neither quotes nor doubled percent signs.
  QString tryExec = thumbnailerPath_;
  tryExec.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  WriteTextFile(ThumbnailerFile(), QStringLiteral("[Thumbnailer Entry]\nTryExec=%1\nExec=%2\nMimeType=%3;\n")
                                       .arg(tryExec, DesktopExecValue(thumbnailerPath_, QStringLiteral("-s %s %i %o")),
                                            types.join(QLatin1Char(';'))));
}

void TDesktopAssociations::Run(const QString& program, const QStringList& arguments, bool required)
{
  const QString path = QStandardPaths::findExecutable(program);
  if (path.isEmpty()) {
    // An optional tool that is not installed is skipped, but one that is found must succeed,
    // whether required or not.
    if (!required) return;
    throw Exception(FormatText(LookupString("The program %s was not found"), {program.toStdString()}));
  }
  const int code = runner_(path, arguments);
  // The runner's -1, for a helper that did not start or end normally, fails here like any other
  // nonzero code.
  if (code != 0) {
    throw Exception(FormatText(LookupString("The program %s failed (exit code %d)"),
                               {program.toStdString(), std::to_string(code)}));
  }
}

} // namespace vt
