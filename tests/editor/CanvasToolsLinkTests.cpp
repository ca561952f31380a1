// Following link targets: what each kind of target leads to, and that nothing runs unconfirmed.
#include "editor/canvas/CanvasToolsLinks.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

namespace vt {
namespace {

// Checks how a link target is read as a page number, how it is classified, and what following it
// does. LinkFilesTest is itself the opener host: it hands itself to FollowLinkTarget, answers the
// confirmation from answer_ and records each request in a list instead of carrying it out.
// Relative names are resolved against a temporary folder, so a file the classifier should find
// there must be made first.
TEST(LinkTargetTest, OnlyWholeNumbersArePageNumbers)
{
  const struct {
    const char* Target;
    std::optional<int> Page;
  } cases[] = {
      {"3", 3}, {"+4", 4}, {"-2", -2}, {"0", 0}, {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
      {"", std::nullopt}, {"3a", std::nullopt}, {" 3", std::nullopt}, {"-", std::nullopt}, {"3.5", std::nullopt},
  };
  // A sign is accepted and a number too large for int is clamped, so 99999999999 gives INT_MAX,
  // but one stray character such as the blank in " 3" means no page number.
  for (const auto& c : cases) EXPECT_EQ(LinkTargetPageNumber(c.Target), c.Page) << c.Target;
}

class LinkFilesTest : public testing::Test, protected ILinkOpenerHost {
protected:
  QString MakeFile(const QString& name, const QByteArray& content, bool executable = false)
  {
    const QString path = folder_.filePath(name);
    QFile file(path);
    // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and
    // this method returns the path.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    if (executable) file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return path;
  }

  TLinkAction Classify(const QString& target) { return ClassifyLinkTarget(target, folder_.path()); }

  bool Confirm(const QString& question) override
  {
    questions_ << question;
    return answer_;
  }
  void ShowError(const QString& message) override { errors_ << message; }
  bool OpenUrl(const QUrl& url) override
  {
    // Reports success without opening anything, so a test sees the request and the desktop stays
    // untouched.
    opened_ << url;
    return true;
  }
  bool StartProgram(const QString& program, const QStringList& arguments) override
  {
    started_ << (QStringList{program} + arguments);
    return true;
  }
  QString ProgramPath() const override { return QStringLiteral("/opt/vantrel/Vantrel"); }

  QTemporaryDir folder_;
  bool answer_ = true;
  QStringList questions_, errors_;
  QList<QUrl> opened_;
  QList<QStringList> started_;
};

TEST_F(LinkFilesTest, AddressesAndFilesOpenOnlyAfterConfirmation)
{
  const QString notes = MakeFile(QStringLiteral("notes.txt"), "plain text\n");
  EXPECT_EQ(Classify(QStringLiteral("https://example.org/a?b=c")).Kind, TLinkAction::OpenAddress);
  EXPECT_EQ(Classify(QStringLiteral("mailto:someone@example.org")).Kind, TLinkAction::OpenAddress);
  const TLinkAction file = Classify(QStringLiteral("notes.txt"));
  EXPECT_EQ(file.Kind, TLinkAction::OpenFile);
  EXPECT_EQ(file.Url, QUrl::fromLocalFile(notes));

  answer_ = false;
  FollowLinkTarget(*this, QStringLiteral("https://example.org"), folder_.path());
  EXPECT_EQ(questions_.size(), 1);
  // The question has to show the address itself, so the user knows what is being agreed to.
  EXPECT_TRUE(questions_[0].contains(QStringLiteral("https://example.org")));
  EXPECT_TRUE(opened_.isEmpty());
  answer_ = true;
  FollowLinkTarget(*this, QStringLiteral("notes.txt"), folder_.path());
  ASSERT_EQ(opened_.size(), 1);
  EXPECT_EQ(opened_[0], QUrl::fromLocalFile(notes));
}

TEST_F(LinkFilesTest, ADiagramOpensInANewInstanceWithAnArgumentList)
{
  FollowLinkTarget(*this, QStringLiteral("other plan; rm -rf x.vtl"), folder_.path());
  ASSERT_EQ(started_.size(), 1);
  // Exactly two elements: the blanks and the semicolon stay inside one argument, as they would not
  // if a shell split a command line.
  EXPECT_EQ(started_[0], (QStringList{QStringLiteral("/opt/vantrel/Vantrel"),
                                      folder_.filePath(QStringLiteral("other plan; rm -rf x.vtl"))}));
  EXPECT_TRUE(opened_.isEmpty());
}

TEST_F(LinkFilesTest, ProgramsScriptsDesktopEntriesAndOtherSchemesAreRefused)
{
  // The literal is split because a \x escape takes in all hex digits that follow, and the E would
  // be one of them.
  MakeFile(QStringLiteral("tool"), "\x7f" "ELF", true);
  MakeFile(QStringLiteral("setup.sh"), "#!/bin/sh\necho hi\n");
  MakeFile(QStringLiteral("launcher.desktop"), "[Desktop Entry]\nExec=sh -c true\n");
  // Neither an extension nor an execute permission marks this one as a script; only its first line
  // does.
  MakeFile(QStringLiteral("hidden"), "#!/bin/sh\necho hi\n");
  const char* refused[] = {"tool", "setup.sh", "launcher.desktop", "hidden", "missing.txt", ".",
                           "javascript:alert(1)", "ftp://example.org/f", "file:///bin/sh", ""};
  for (const char* target : refused) {
    EXPECT_EQ(Classify(QString::fromUtf8(target)).Kind, TLinkAction::Refused) << target;
  }
  FollowLinkTarget(*this, QStringLiteral("setup.sh"), folder_.path());
  // answer_ is still true here, so the empty lists below show that a refusal comes before the
  // question and cannot be confirmed away.
  EXPECT_EQ(errors_.size(), 1);
  EXPECT_TRUE(questions_.isEmpty());
  EXPECT_TRUE(opened_.isEmpty());
  EXPECT_TRUE(started_.isEmpty());
}

} // namespace
} // namespace vt
