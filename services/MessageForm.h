// The window behind ShowMessageDialog and ShowChoiceDialog: an icon by kind, the word-wrapped text and a
// centred row of equally wide buttons, laid out in dialog units of the message font.
#pragma once

#include "services/MessageDialogs.h"
#include "services/StyleForm.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPushButton;

namespace vt {

struct TMessageButton {
  QString Caption;         // with "&" before the access key
  TModalResult Result = mrNone;
  // When set, the button runs this and leaves the box open instead of closing it with Result.
  std::function<void()> Action;
};

class TMessageForm : public TStyleForm {
  Q_OBJECT
public:
  // `escapeIndex` is the button that Escape presses; the close box ends the box with `closeResult`.
  TMessageForm(const QString& text, TMsgDlgType kind, const std::vector<TMessageButton>& buttons,
               int defaultIndex, int escapeIndex, TModalResult closeResult, QWidget* owner = nullptr);

  int ButtonCount() const { return static_cast<int>(buttons_.size()); }
  QPushButton* Button(int index) const { return buttons_.at(static_cast<size_t>(index)); }
  QPushButton* EscapeButton() const { return escapeButton_; }

  // Puts the box's top-left corner at `position`; a negative coordinate centres it on the screen in that
  // direction.
  void PlaceOnScreen(const QPoint& position);

public slots:
  // Reached by the close box; Escape is taken before it.
  void reject() override;

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  std::vector<QPushButton*> buttons_;
  QPushButton* escapeButton_ = nullptr;
  TModalResult closeResult_;
};

// The boxes of ShowMessageDialog and ShowChoiceDialog, made but not shown.
std::unique_ptr<TMessageForm> CreateMessageDialog(std::string_view text, TMsgDlgType kind,
                                                  TMsgDlgButtons buttons, int helpContext = 0);
std::unique_ptr<TMessageForm> CreateChoiceDialog(std::string_view text, TMsgDlgType kind,
                                                 const std::vector<std::string>& captions, int cancelIndex);

} // namespace vt
