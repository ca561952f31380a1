// Vantrel as the desktop's program for its file formats, registered for the current user only.
//
// For each format the registration writes a shared-mime-info package
// ($XDG_DATA_HOME/mime/packages/vantrel-EXT.xml: the MIME type, its "*.EXT" pattern and, when asked for,
// its description) and rebuilds the user's MIME database with update-mime-database; lists the types in
// the desktop entry vantrel-documents.desktop ($XDG_DATA_HOME/applications: the program's absolute path,
// quoted, as Exec; hidden from menus, where the installed entry already stands); makes that entry the
// default for the types in $XDG_CONFIG_HOME/mimeapps.list, whose other lines stay as they were; and
// names the types in the thumbnailer entry vantrel-documents.thumbnailer ($XDG_DATA_HOME/thumbnailers,
// for vantrel-thumbnailer beside the program). Unregistering a format takes it out of all four and
// leaves the other formats' entries alone. A format is "currently associated" when our desktop entry is
// its default.
//
// Nothing here needs administrator rights, helper programs run with argument lists, and every file
// write and every helper's exit status is checked: a failure raises an Exception that says what failed,
// after the steps before it took effect.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace vt {

struct TFileFormat {
  QString Extension;    // without the dot, lower case: "vtl"
  QString Description;  // "Diagram"
  int IconIndex = 0;

  // application/x-vantrel-diagram for vtl, application/x-vantrel-palette for vtp, else
  // application/x-vantrel-EXT.
  QString MimeType() const;
};

struct TDesktopFolders {
  QString DataHome;    // $XDG_DATA_HOME, default ~/.local/share
  QString ConfigHome;  // $XDG_CONFIG_HOME, default ~/.config
};
TDesktopFolders DefaultDesktopFolders();

// Runs a program with arguments and waits for it; its exit code, or -1 when it could not be started or
// did not end normally.
using TProgramRunner = std::function<int(const QString& program, const QStringList& arguments)>;
int RunProgram(const QString& program, const QStringList& arguments);

inline constexpr char DesktopEntryName[] = "vantrel-documents.desktop";

class TDesktopAssociations {
public:
  // programPath and thumbnailerPath are absolute.
  TDesktopAssociations(TDesktopFolders folders, QString programPath, QString thumbnailerPath,
                       TProgramRunner runner = RunProgram);

  // The program and the thumbnailer of this installation.
  static TDesktopAssociations ForThisProgram();

  bool IsAssociated(const TFileFormat& format) const;

  // Registers `registered`, unregisters those of `unregistered` that are ours; descriptions go into the
  // MIME packages when `withDescription` is set.
  void Apply(const std::vector<TFileFormat>& registered, const std::vector<TFileFormat>& unregistered,
             bool withDescription);

  QString MimeApplicationsFile() const;
  QString DesktopEntryFile() const;
  QString ThumbnailerFile() const;
  QString MimePackageFile(const TFileFormat& format) const;

private:
  void UpdateMimePackages(const std::vector<TFileFormat>& registered, const std::vector<TFileFormat>& unregistered,
                          bool withDescription);
  void UpdateDesktopEntry(const QStringList& types);
  void UpdateDefaults(const std::vector<TFileFormat>& registered, const std::vector<TFileFormat>& unregistered);
  void UpdateThumbnailer(const QStringList& types);
  void Run(const QString& program, const QStringList& arguments, bool required);
  // The MIME types listed by a key of one of our entries.
  QStringList ListedTypes(const QString& file, const QString& key) const;

  TDesktopFolders folders_;
  QString programPath_;
  QString thumbnailerPath_;
  TProgramRunner runner_;
};

// The Exec value of a desktop or thumbnailer entry that runs `program` (quoted and escaped as those files
// require) with the given field codes; raises for a path with control characters.
QString DesktopExecValue(const QString& program, const QString& fieldCodes);

} // namespace vt
