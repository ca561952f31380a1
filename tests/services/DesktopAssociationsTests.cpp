// The registration of file formats with the desktop, in a private XDG home.
#include "services/DesktopAssociations.h"

#include "foundation/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vt {
namespace {

// The ampersand in the description is there to need escaping in the MIME package's XML.
const TFileFormat Diagram{"vtl", "Diagram & more", 0};
const TFileFormat Palette{"vtp", "Diagram template palette", 0};

QString Read(const QString& path)
{
  QFile file(path);
  // An unreadable file yields a marker text, so a check for expected contents fails and a printed
  // value shows why.
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
}

void Write(const QString& path, const QString& text)
{
  // Opening a file for writing does not create its folders, and a new temporary home has none.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text.toUtf8());
}

class DesktopAssociationsTest : public testing::Test {
protected:
  TDesktopAssociations Associations(TProgramRunner runner = RunProgram)
  {
    // Both program paths contain a space, so the Exec lines come out right only when they are
    // quoted. The runner can be replaced to observe or fake the programs that Apply starts.
    return TDesktopAssociations({home_.filePath("data"), home_.filePath("config")}, "/opt/my tools/Vantrel",
                                "/opt/my tools/vantrel-thumbnailer", std::move(runner));
  }
  QString Data(const QString& path) { return home_.filePath("data/" + path); }

  // Each test gets its own fixture object and so its own folder, which is deleted with it. No
  // registration carries over to another test.
  QTemporaryDir home_;
};

TEST_F(DesktopAssociationsTest, UnregisteringOneFormatLeavesTheOthersEntries)
{
  // The runner captures this list by reference, so it is declared before the object that holds the
  // runner and outlives it.
  QStringList ran;
  TDesktopAssociations associations = Associations([&](const QString& program, const QStringList& arguments) {
    ran.append(QFileInfo(program).fileName() + " " + arguments.join(' '));
    // The call is recorded and then really carried out, because the globs2 checks below read what
    // update-mime-database writes.
    return RunProgram(program, arguments);
  });
  // The user's other defaults survive every edit.
  Write(associations.MimeApplicationsFile(), "[Default Applications]\ntext/plain=editor.desktop;\n");

  // The arguments are the formats to register, those to remove, and whether descriptions are
  // written.
  associations.Apply({Diagram, Palette}, {}, true);
  EXPECT_TRUE(associations.IsAssociated(Diagram));
  EXPECT_TRUE(associations.IsAssociated(Palette));
  EXPECT_TRUE(ran.contains("update-mime-database " + Data("mime"))) << ran.join(", ").toStdString();
  EXPECT_TRUE(Read(Data("mime/packages/vantrel-vtl.xml")).contains("<comment>Diagram &amp; more</comment>"));
  EXPECT_TRUE(Read(Data("mime/packages/vantrel-vtl.xml")).contains("<glob pattern=\"*.vtl\"/>"));
  // The MIME database that update-mime-database made knows the pattern.
  EXPECT_TRUE(Read(Data("mime/globs2")).contains("application/x-vantrel-palette:*.vtp"));
  const QString entry = Read(associations.DesktopEntryFile());
  EXPECT_TRUE(entry.contains("Exec=\"/opt/my tools/Vantrel\" %f\n")) << entry.toStdString();
  EXPECT_TRUE(entry.contains("MimeType=application/x-vantrel-diagram;application/x-vantrel-palette;\n"));
  EXPECT_TRUE(Read(associations.ThumbnailerFile())
                  .contains("Exec=\"/opt/my tools/vantrel-thumbnailer\" -s %s %i %o\n"
                            "MimeType=application/x-vantrel-diagram;application/x-vantrel-palette;\n"));

  // Diagram is passed again while Palette goes: its package is rewritten without the description,
  // and the shared desktop entry and thumbnailer file must keep its type alone.
  associations.Apply({Diagram}, {Palette}, false);
  EXPECT_TRUE(associations.IsAssociated(Diagram));
  EXPECT_FALSE(associations.IsAssociated(Palette));
  EXPECT_FALSE(QFileInfo::exists(Data("mime/packages/vantrel-vtp.xml")));
  EXPECT_FALSE(Read(Data("mime/packages/vantrel-vtl.xml")).contains("<comment>")) << "no description asked for";
  EXPECT_TRUE(Read(Data("mime/globs2")).contains("application/x-vantrel-diagram:*.vtl"));
  // The check above found Diagram in this same file, so the missing palette type means it was
  // removed, not that the file could not be read.
  EXPECT_FALSE(Read(Data("mime/globs2")).contains("x-vantrel-palette"));
  EXPECT_TRUE(Read(associations.DesktopEntryFile()).contains("MimeType=application/x-vantrel-diagram;\n"));
  EXPECT_TRUE(Read(associations.ThumbnailerFile()).contains("MimeType=application/x-vantrel-diagram;\n"));
  const QString defaults = Read(associations.MimeApplicationsFile());
  // The existing line stays first and the new default follows it directly, inside the same
  // section.
  EXPECT_TRUE(defaults.startsWith("[Default Applications]\ntext/plain=editor.desktop;\n"
                                  "application/x-vantrel-diagram=vantrel-documents.desktop;\n"))
      << defaults.toStdString();
  EXPECT_FALSE(defaults.contains("x-vantrel-palette")) << defaults.toStdString();

  associations.Apply({}, {Diagram, Palette}, true);
  // With no format left, the shared files are deleted outright, not kept with an empty type list.
  EXPECT_FALSE(QFileInfo::exists(associations.DesktopEntryFile()));
  EXPECT_FALSE(QFileInfo::exists(associations.ThumbnailerFile()));
  EXPECT_TRUE(Read(associations.MimeApplicationsFile()).contains("text/plain=editor.desktop;"));
}

TEST_F(DesktopAssociationsTest, AnotherProgramsDefaultIsLeftWhenWeUnregister)
{
  TDesktopAssociations associations = Associations();
  Write(associations.MimeApplicationsFile(), "[Default Applications]\napplication/x-vantrel-palette=other.desktop;\n");
  // A default counts as ours when it names our desktop entry; a line for the type that names
  // another program does not.
  EXPECT_FALSE(associations.IsAssociated(Palette));
  associations.Apply({}, {Palette}, true);
  EXPECT_TRUE(Read(associations.MimeApplicationsFile()).contains("application/x-vantrel-palette=other.desktop;"));
}

TEST_F(DesktopAssociationsTest, FailuresAreReportedNotPassedOver)
{
  TDesktopAssociations associations = Associations();
  Write(associations.MimeApplicationsFile(), "[Default Applications]\n");
  // The file has to be written before its permissions are taken away, and its contents are
  // compared afterwards to show that the failed call left them alone.
  QFile::setPermissions(associations.MimeApplicationsFile(), QFileDevice::ReadOwner);
  try {
    associations.Apply({Diagram}, {}, true);
    ADD_FAILURE() << "a read-only mimeapps.list was written";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), "Cannot write \"" + associations.MimeApplicationsFile().toStdString() +
                                   "\": the file is read-only");
  }
  EXPECT_EQ(Read(associations.MimeApplicationsFile()), "[Default Applications]\n");

  // This runner starts nothing and reports exit code 3. The defaults file is still read-only, yet
  // the expected message is about the program, so update-mime-database must run before that file
  // is written.
  TDesktopAssociations failing = Associations([](const QString&, const QStringList&) { return 3; });
  try {
    failing.Apply({Palette}, {}, true);
    ADD_FAILURE() << "a failing update-mime-database went unnoticed";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), "The program update-mime-database failed (exit code 3)");
  }
}

TEST(DesktopExec, QuotesAndEscapesThePath)
{
  EXPECT_EQ(DesktopExecValue("/opt/a b/Vantrel", "%f"), "\"/opt/a b/Vantrel\" %f");
  // Two layers of escaping add up. A quote, dollar sign or backtick gets one backslash from
  // quoting, which the string value doubles to two; a backslash becomes two and then four. The
  // percent sign is doubled so that it is not read as a field code, while the real %f stays
  // outside the quotes.
  EXPECT_EQ(DesktopExecValue("/opt/\"$`\\%/V", "%f"), "\"/opt/\\\\\"\\\\$\\\\`\\\\\\\\%%/V\" %f");
  // A desktop entry holds one key per line, so a path with a line break is refused instead of
  // being written.
  EXPECT_THROW(DesktopExecValue("/opt/a\nb", "%f"), Exception);
}

} // namespace
} // namespace vt
