/*
 * Runs the main window on a settings store that is cleared for each test and answers its questions
 * from scripted queues. SetUp prepares the store and a state folder, Start hands fresh prompts to
 * the program while keeping a plain pointer to them, and tests fill the queues through that
 * pointer before they trigger a command. The window must go before the store, because it writes
 * its settings there as it is destroyed.
 */
#include "MainWindowFixture.h"

#include "model/DiagramContainer.h"
#include "objects/TextObject.h"
#include "services/FileNames.h"
#include "services/SettingsKeys.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>

namespace vt::test {

namespace {

constexpr std::string_view TestApplication = "VantrelMainWindowTest";

} // namespace

TModalResult TScriptedPrompts::Ask(const QString& text, TMsgDlgType, TMsgDlgButtons)
{
  Questions.append(text);
  if (Answers.empty()) {
    ADD_FAILURE() << "unexpected question: " << text.toStdString();
    return mrCancel;
  }
  const TModalResult answer = Answers.front();
  Answers.pop_front();
  return answer;
}

bool TScriptedPrompts::SelectOpenFile(QString& path, const QString& filter)
{
  ++OpenDialogs;
  OpenFilter = filter;
  return Choose(OpenChoices, path);
}

bool TScriptedPrompts::SelectSaveFile(QString& path, const QString&)
{
  ++SaveDialogs;
  return Choose(SaveChoices, path);
}

bool TScriptedPrompts::Choose(std::deque<std::optional<QString>>& choices, QString& path)
{
  if (choices.empty()) {
    ADD_FAILURE() << "unexpected file dialog";
    return false;
  }
  const std::optional<QString> choice = choices.front();
  choices.pop_front();
  // The entry is already popped here, so a cancelled dialog uses up its place in the queue and
  // leaves path as it was.
  if (!choice) return false;
  path = *choice;
  return true;
}

void MainWindowTest::SetUp()
{
  // This temporary object is gone, and its clearing done, before the store below opens on the same
  // name, so nothing an earlier run left is read.
  QSettings(QString::fromLatin1(SettingsOrganisation.data(), SettingsOrganisation.size()),
            QString::fromLatin1(TestApplication.data(), TestApplication.size()))
      .clear();
  settings_ = std::make_unique<TProgramSetupRegistry>(SettingsOrganisation, TestApplication);
  // Crash notes and recovery copies of the test's own, never those of other tests or of the user.
  qputenv("XDG_STATE_HOME", QFile::encodeName(folder_.filePath("state")));
  // The reminder would wait for a person.
  settings_->WriteBool(SettingKey::ShowPleaseSupport, false);
}

void MainWindowTest::TearDown()
{
  start_.Window.reset();
  settings_.reset();
}

TMainForm* MainWindowTest::Start(const QStringList& arguments)
{
  auto prompts = std::make_unique<TScriptedPrompts>();
  // Taken before the move, which leaves the unique_ptr empty. A question asked while StartProgram
  // runs meets empty queues, since a test reaches these prompts only after Start returns.
  prompts_ = prompts.get();
  start_ = StartProgram(arguments, *settings_, std::move(prompts));
  if (!start_.Window) return nullptr;
  start_.Window->show();
  ProcessEvents();
  return start_.Window.get();
}

void MainWindowTest::DestroyWindow()
{
  start_.Window.reset();
}

QString MainWindowTest::WriteDocument(const QString& name, int pages)
{
  TDiagramContainer document;
  // The new document already has its first page, so for pages = 3 the loop adds two, with i = 1
  // and 2.
  for (int i = 1; i < pages; ++i) {
    auto page = std::make_unique<TDiagramPage>();
    page->Reset(nullptr);
    document.Add(std::move(page));
  }
  (*(*document[0])[0]).AddObject(std::make_unique<TTextObject>("hello"));
  const QString path = PathInFolder(name);
  document.SaveToFile(FileSystemName(path));
  return path;
}

void MainWindowTest::ProcessEvents()
{
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

} // namespace vt::test
