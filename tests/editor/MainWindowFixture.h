// Shared by the main window tests: a window started as the program starts it, on a settings store of its
// own, with its questions and file dialogs answered from a script.
#pragma once

#include "editor/MainWindow.h"
#include "editor/ProgramStart.h"
#include "editor/UserPrompts.h"
#include "services/ProgramSetup.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>

namespace vt::test {

// Answers in order; a question or dialog without a scripted answer is a test failure (and is cancelled).
class TScriptedPrompts : public TUserPrompts {
public:
  std::deque<TModalResult> Answers;
  std::deque<std::optional<QString>> OpenChoices;  // none: the dialog is cancelled
  std::deque<std::optional<QString>> SaveChoices;
  QStringList Questions;
  QStringList Errors;
  QString OpenFilter;  // of the last open dialog
  int OpenDialogs = 0;
  int SaveDialogs = 0;

  TModalResult Ask(const QString& text, TMsgDlgType kind, TMsgDlgButtons buttons) override;
  void ShowError(const QString& text) override { Errors.append(text); }
  bool SelectOpenFile(QString& path, const QString& filter) override;
  bool SelectSaveFile(QString& path, const QString& filter) override;

private:
  static bool Choose(std::deque<std::optional<QString>>& choices, QString& path);
};

class MainWindowTest : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Starts as the program does with these arguments and shows the window; none for a start without one.
  TMainForm* Start(const QStringList& arguments = {});
  // Closes and destroys the window, so that it writes its settings.
  void DestroyWindow();

  TMainForm& Window() { return *start_.Window; }
  TFileCommands& Files() { return Window().FileCommands(); }
  const TDocumentState& State() { return Window().State(); }
  TScriptedPrompts& Prompts() { return *prompts_; }
  TProgramSetup& Settings() { return *settings_; }

  // A document with the given number of pages in the test's folder.
  QString WriteDocument(const QString& name, int pages = 1);
  QString PathInFolder(const QString& name) const { return folder_.filePath(name); }
  // Lets queued work (the start request, idle-time command states) run.
  static void ProcessEvents();

private:
  QTemporaryDir folder_;
  std::unique_ptr<TProgramSetup> settings_;
  TScriptedPrompts* prompts_ = nullptr;
  TProgramStart start_;
};

} // namespace vt::test
