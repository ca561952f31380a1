// Plays the user at the spell check window: at each word the check stops at, it notes the word and makes
// the next decision of its script; message boxes that come up (the end of the check, errors) are noted
// and closed. A stop the script has no decision for is a test failure, and stops the check.
#pragma once

#include "dialogs/SpellChecker.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace vt::test {

class TSpellCheckDriver {
public:
  using TDecision = std::function<void(TSpellCheckForm& form)>;

  // The common decisions, as the user takes them.
  static TDecision Ignore() { return [](TSpellCheckForm& form) { form.StartButton()->click(); }; }
  static TDecision IgnoreAll() { return [](TSpellCheckForm& form) { form.IgnoreAllButton()->click(); }; }
  static TDecision Add() { return [](TSpellCheckForm& form) { form.AddButton()->click(); }; }
  static TDecision Stop() { return [](TSpellCheckForm& form) { form.StopButton()->click(); }; }
  static TDecision Close() { return [](TSpellCheckForm& form) { form.CloseButton()->click(); }; }
  static TDecision Replace(const QString& by)
  {
    return [by](TSpellCheckForm& form) {
      form.WordEdit()->setText(by);
      form.ReplaceButton()->click();
    };
  }

  explicit TSpellCheckDriver(std::function<TSpellCheckForm*()> form) : form_(std::move(form))
  {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(2);
  }

  // The next stop should be at word; then decide.
  TSpellCheckDriver& At(const QString& word, TDecision decide)
  {
    script_.push_back({word, std::move(decide)});
    return *this;
  }
  // Runs at a stop before its decision (to look at the window as the user sees it).
  std::function<void(TSpellCheckForm& form)> OnStop;

  QStringList Stops;     // the words stopped at, in order
  QStringList Messages;  // the texts of the message boxes closed
  bool ScriptDone() const { return script_.empty(); }

private:
  struct TStep {
    QString Word;
    TDecision Decide;
  };

  void Poll()
  {
    TSpellCheckForm* form = form_();
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != form && modal->isVisible()) {
      QStringList texts;
      for (QLabel* label : modal->findChildren<QLabel*>())
        if (!label->text().isEmpty()) texts << label->text();
      Messages << texts.join(' ');
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
      return;
    }
    if (!form || !form->Waiting()) return;
    const QString word = form->WordEdit()->text();
    Stops << word;
    if (OnStop) OnStop(*form);
    if (script_.empty()) {
      ADD_FAILURE() << "no decision for " << word.toStdString();
      form->StopButton()->click();
      return;
    }
    TStep step = std::move(script_.front());
    script_.pop_front();
    EXPECT_EQ(word, step.Word);
    step.Decide(*form);
  }

  std::function<TSpellCheckForm*()> form_;
  std::deque<TStep> script_;
  QTimer timer_;
};

} // namespace vt::test
