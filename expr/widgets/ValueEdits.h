// The entry boxes for numbers: TIntegerEdit and TFloatEdit, both a TValueEdit.
//
// What the user types is evaluated as an expression with the global symbol table, so "2*pi", "210/4" or a
// symbol defined in another box are accepted wherever a number is asked for. Each box keeps a Value that
// is always valid and inside [Min, Max]; text that is not a number of the box's kind, or that lies outside
// the range, is shown in InvalidTextColor while Value keeps the last valid number (or the bound the text
// went past). A caller that copies Value into a document when the user presses OK must first ask
// TextValid(): a box whose text is invalid holds a clamped or stale value that the user never typed. Keep
// OK disabled while it is false, or explain with InvalidTextMessage() as AskInteger and AskFloat do.
//
// The public interface, as the dialogs use it:
//
//   Value, SetValue       the number. Setting it clamps it to [Min, Max] (above Max gives Max, below Min
//                         gives Min), rewrites the text (an integer in decimal, a real number after
//                         FormatString) and restores the normal colour; no signal is emitted. Setting a
//                         real box to the value it holds while its text is valid changes nothing.
//   Min, Max              the range; moving a bound past Value moves Value to the bound and rewrites the
//                         text. Defaults 0 and 100.
//   SpinIncrement         0: no spin buttons. k > 0: the buttons, the Up and Down keys and the wheel add or
//                         subtract k. -k < 0: they multiply or divide by k (-2 doubles and halves).
//   FormatString          (real boxes) the picture the value is written after, default "0.##" (see
//                         NumberPicture.h).
//   OnChangeValue         signal: a user edit left a valid value in range (also the same number again), an
//                         edit moved Value to a bound, the text turned invalid, or a spin step was taken.
//                         Setting Value, Min or Max from the program emits nothing.
//   TextValid             true while the text is a number of the box's kind inside the range.
//   InvalidTextMessage    why the text is not valid: the evaluator's message, "Value must be integer", or
//                         "Value not in allowed range: [min - max]"; empty while it is valid.
//   FocusFault            focuses the box with the caret where the evaluator found the fault, or with all
//                         text selected when the fault has no place (after showing InvalidTextMessage).
//   SimpleValue           read the text as a plain number instead of an expression (default false).
//   Alignment             of the text (default left). A right-aligned box with spin buttons whose text
//                         outgrows it is shown left-aligned until the text fits again.
//   InvalidTextColor      default maroon.
//   FocusOnMouseWheel     (default true) the wheel over a control of the box's window that can take the
//                         focus gives it the focus first: a list then, a scrollable control scrolled one
//                         step, a box with spin buttons spun once. Without it the wheel spins only a focused
//                         box.
//   AutoSelect            (default true) all text is selected when the box gets the focus from the keyboard
//                         or is first shown.
//
// Enter inserts nothing and goes on to the dialog (its default button). Every evaluation error stays in the
// box: nothing a user types makes a box throw.
#pragma once

#include "expr/widgets/ValueText.h"

#include <QColor>
#include <QLineEdit>
#include <QString>

#include <cstdint>

namespace vt {

class TSpinButtons;

class TValueEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit TValueEdit(QWidget* parent = nullptr);
  ~TValueEdit() override;

  Qt::Alignment Alignment() const { return alignment_; }
  void SetAlignment(Qt::Alignment alignment);
  bool SimpleValue() const { return simpleValue_; }
  void SetSimpleValue(bool simple) { simpleValue_ = simple; }
  QColor InvalidTextColor() const { return invalidTextColor_; }
  void SetInvalidTextColor(const QColor& color);
  bool FocusOnMouseWheel() const { return focusOnMouseWheel_; }
  void SetFocusOnMouseWheel(bool focus);
  bool AutoSelect() const { return autoSelect_; }
  void SetAutoSelect(bool select) { autoSelect_ = select; }

  bool TextValid() const { return textValid_; }
  QString InvalidTextMessage() const;
  void FocusFault();
  bool HasSpinButtons() const { return spinButtons_ != nullptr; }

  // One spin step up (down): the value with the increment added or multiplied (subtracted or divided),
  // clamped; the caret goes to the end and OnChangeValue is emitted.
  virtual void SpinUp() = 0;
  virtual void SpinDown() = 0;

Q_SIGNALS:
  void OnChangeValue();

protected:
  // What the box's kind makes of text; whether it lies in range is decided here in the base.
  virtual TValueReading ReadText(const QString& text) const = 0;
  virtual long double StoredValue() const = 0;
  // value lies in [LowerBound, UpperBound].
  virtual void StoreValue(long double value) = 0;
  virtual long double LowerBound() const = 0;
  virtual long double UpperBound() const = 0;
  // A bound as the range message writes it.
  virtual QString BoundText(long double bound) const = 0;

  // Rewrites the text for a value set by the program: no signal, the normal colour.
  void ShowValueText(const QString& text);
  // Creates the spin buttons when shown, removes them otherwise.
  void SetSpinButtonsShown(bool shown);
  // The end of a spin step: caret to the end, OnChangeValue.
  void FinishSpin();

  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void TextEditedByUser();
  void SetTextValid(bool valid);
  void UpdateLongTextAlignment();
  bool TextFits() const;
  // Steps of a wheel turn; high-resolution wheels send parts of a notch, which add up.
  int TakeWheelSteps(int delta);

  Qt::Alignment alignment_ = Qt::AlignLeft;
  bool simpleValue_ = false;
  QColor invalidTextColor_{0x80, 0x00, 0x00};
  QColor normalTextColor_;  // the text colour to return to once the text is valid again
  bool focusOnMouseWheel_ = true;
  bool autoSelect_ = true;
  bool textValid_ = true;
  bool shownOnce_ = false;
  // Set while a right-aligned box shows long text left-aligned; the length of the text at the switch.
  bool leftForLongText_ = false;
  qsizetype longTextLength_ = 0;
  int wheelRemainder_ = 0;
  TSpinButtons* spinButtons_ = nullptr;
};

class TIntegerEdit : public TValueEdit {
  Q_OBJECT
public:
  explicit TIntegerEdit(QWidget* parent = nullptr);

  int32_t Value() const { return value_; }
  void SetValue(int32_t value);
  int32_t Min() const { return min_; }
  void SetMin(int32_t min);
  int32_t Max() const { return max_; }
  void SetMax(int32_t max);
  int32_t SpinIncrement() const { return spinIncrement_; }
  void SetSpinIncrement(int32_t increment);

  void SpinUp() override;
  void SpinDown() override;

protected:
  TValueReading ReadText(const QString& text) const override;
  long double StoredValue() const override { return value_; }
  void StoreValue(long double value) override;
  long double LowerBound() const override { return min_; }
  long double UpperBound() const override { return max_; }
  QString BoundText(long double bound) const override;

private:
  // Sets Value from a result that may lie far outside the int32 range.
  void SetClampedValue(long double value);

  int32_t value_ = 0;
  int32_t min_ = 0;
  int32_t max_ = 100;
  int32_t spinIncrement_ = 0;
};

class TFloatEdit : public TValueEdit {
  Q_OBJECT
public:
  explicit TFloatEdit(QWidget* parent = nullptr);

  long double Value() const { return value_; }
  void SetValue(long double value);
  long double Min() const { return min_; }
  void SetMin(long double min);
  long double Max() const { return max_; }
  void SetMax(long double max);
  long double SpinIncrement() const { return spinIncrement_; }
  void SetSpinIncrement(long double increment);
  const QString& FormatString() const { return formatString_; }
  // Rewrites the text in the new form.
  void SetFormatString(const QString& picture);

  // The value written after FormatString, as the box shows it.
  QString FormatValue(long double value) const;

  void SpinUp() override;
  void SpinDown() override;

protected:
  TValueReading ReadText(const QString& text) const override;
  long double StoredValue() const override { return value_; }
  void StoreValue(long double value) override { value_ = value; }
  long double LowerBound() const override { return min_; }
  long double UpperBound() const override { return max_; }
  QString BoundText(long double bound) const override { return FormatValue(bound); }

private:
  void WriteValue(long double value);

  long double value_ = 0;
  long double min_ = 0;
  long double max_ = 100;
  long double spinIncrement_ = 0;
  QString formatString_ = QStringLiteral("0.##");
};

} // namespace vt
