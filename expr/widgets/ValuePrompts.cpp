#include "expr/widgets/ValuePrompts.h"

#include "expr/widgets/ValueEdits.h"
#include "services/InputQueryForm.h"
#include "services/MessageDialogs.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace vt {

namespace {

// The text prompt's window with the entry box in the place of its text line: the same layout in dialog
// units (the prompt at (8, 8), the box 3 units below it, "OK" and "Cancel" 9 units further down), centred
// on the screen. The text line stays hidden in the window, so the layout is defined once for both prompts.
class TValuePromptForm : public TInputQueryForm {
public:
  TValuePromptForm(const QString& caption, const QString& prompt, TValueEdit* box, int width)
      : TInputQueryForm(caption, prompt, QString(), false, {}, width), box_(box)
  {
    QLineEdit* line = Edit();
    box_->setParent(this);
    box_->setGeometry(line->geometry());
    line->hide();
    if (auto* label = findChild<QLabel*>()) label->setBuddy(box_);
    box_->show();
    box_->selectAll();
    box_->setFocus();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
  }

  // OK with a text that is no valid value explains why and keeps the window open.
  void accept() override
  {
    if (box_->TextValid()) {
      TInputQueryForm::accept();
      return;
    }
    ShowMessageDialog(box_->InvalidTextMessage().toStdString(), TMsgDlgType::Error, mbOK);
    box_->FocusFault();
  }

private:
  TValueEdit* box_;
};

template <class Box, class Value>
bool AskValue(const QString& caption, const QString& prompt, Value& value, Value spinIncrement, int width, Value max,
              Value min)
{
  auto* box = new Box;
  box->SetMin(min);
  box->SetMax(max);
  box->SetValue(value);
  box->SetSpinIncrement(spinIncrement);
  TValuePromptForm form(caption, prompt, box, width);
  if (form.exec() != QDialog::Accepted) return false;
  value = box->Value();
  return true;
}

} // namespace

bool AskInteger(const QString& caption, const QString& prompt, int32_t& value, int32_t spinIncrement, int width,
                int32_t max, int32_t min)
{
  return AskValue<TIntegerEdit>(caption, prompt, value, spinIncrement, width, max, min);
}

bool AskFloat(const QString& caption, const QString& prompt, long double& value, long double spinIncrement,
              int width, long double max, long double min)
{
  return AskValue<TFloatEdit>(caption, prompt, value, spinIncrement, width, max, min);
}

} // namespace vt
