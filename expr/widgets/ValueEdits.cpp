/*
 * Keeps one stored number per entry box in step with typed text, spin steps and values set by the
 * program. A user edit goes through TextEditedByUser, which has the subclass read the text and
 * stores the number, clamped if need be, leaving the text as typed. A value from the program or a
 * spin goes the other way: it is stored first and then written out through ShowValueText. Both
 * paths meet in SetTextValid, which swaps the text colour. Buttons, keys and wheel all end in the
 * virtual SpinUp and SpinDown, which clamp and then call FinishSpin.
 */
#include "expr/widgets/ValueEdits.h"

#include "expr/widgets/NumberPicture.h"
#include "expr/widgets/SpinButtons.h"
#include "expr/widgets/WheelFocus.h"
#include "foundation/TextFormat.h"

#include <QKeyEvent>
#include <QWheelEvent>

#include <cmath>

namespace vt {

namespace {

// Qt gives wheel turns in eighths of a degree, and a usual notch is 15 degrees, hence 15 * 8.
constexpr int WheelNotch = 120;

} // namespace

// ---------------------------------------------------------------------------------------------- TValueEdit

TValueEdit::TValueEdit(QWidget* parent) : QLineEdit(parent)
{
  QLineEdit::setAlignment(alignment_);
  connect(this, &QLineEdit::textEdited, this, [this] { TextEditedByUser(); });
  connect(this, &QLineEdit::textChanged, this, [this] { UpdateLongTextAlignment(); });
}

TValueEdit::~TValueEdit() = default;

void TValueEdit::SetAlignment(Qt::Alignment alignment)
{
  alignment_ = alignment;
  leftForLongText_ = false;
  QLineEdit::setAlignment(alignment);
  UpdateLongTextAlignment();
}

void TValueEdit::SetInvalidTextColor(const QColor& color)
{
  invalidTextColor_ = color;
  if (!textValid_) {
    QPalette colours = palette();
    colours.setColor(QPalette::Text, invalidTextColor_);
    setPalette(colours);
  }
}

void TValueEdit::SetFocusOnMouseWheel(bool focus)
{
  focusOnMouseWheel_ = focus;
  // Before the first show the box may still be moved into another window, as the value prompts do,
  // so showEvent applies the rule then.
  if (focus && shownOnce_) FollowWheelFocusRule(*window());
}

// Validity and value are both settled before the signal goes out, so a slot sees them agree. With
// the range 0 to 100, typing "250" over "25" marks the text invalid, stores 100 and emits.
void TValueEdit::TextEditedByUser()
{
  const TValueReading reading = ReadText(text());
  if (!reading.Valid) {
    // The stored value stays as it was. Only the change from valid to invalid is signalled, not
    // each further keystroke in a faulty text.
    if (textValid_) {
      SetTextValid(false);
      Q_EMIT OnChangeValue();
    }
    return;
  }
  const long double low = LowerBound(), high = UpperBound();
  if (reading.Value >= low && reading.Value <= high) {
    SetTextValid(true);
    StoreValue(reading.Value);
    Q_EMIT OnChangeValue();
    return;
  }
  SetTextValid(false);
  const long double clamped = reading.Value < low ? low : high;
  if (clamped != StoredValue()) {
    StoreValue(clamped);
    Q_EMIT OnChangeValue();
  }
}

QString TValueEdit::InvalidTextMessage() const
{
  // The fault is not kept from the last edit; the text is read again against the present symbols
  // and bounds.
  const TValueReading reading = ReadText(text());
  if (!reading.Valid) return QString::fromStdString(reading.Message);
  if (reading.Value >= LowerBound() && reading.Value <= UpperBound()) return {};
  const std::string low = BoundText(LowerBound()).toStdString(), high = BoundText(UpperBound()).toStdString();
  return QString::fromStdString(FormatText(LookupString("Value not in allowed range: [%s - %s]"), {low, high}));
}

void TValueEdit::FocusFault()
{
  setFocus(Qt::OtherFocusReason);
  const std::string typed = text().toStdString();
  const size_t position = ReadText(text()).ErrorPosition;
  // Position is 1-based, and size + 1 means just after the last byte. In "é+x" a fault at x has
  // position 4, since é takes two bytes; the first 3 bytes are "é+", so the caret goes to 2.
  if (position == 0 || position > typed.size() + 1) {
    selectAll();
    return;
  }
  // The evaluator counts bytes of the UTF-8 text; the box counts characters.
  setCursorPosition(static_cast<int>(QString::fromStdString(typed.substr(0, position - 1)).size()));
}

void TValueEdit::SetTextValid(bool valid)
{
  // Needed for the colour as well: saving the normal colour a second time while the text is
  // invalid would store the invalid colour as the normal one.
  if (valid == textValid_) return;
  textValid_ = valid;
  QPalette colours = palette();
  if (!valid) normalTextColor_ = colours.color(QPalette::Text);
  colours.setColor(QPalette::Text, valid ? normalTextColor_ : invalidTextColor_);
  setPalette(colours);
}

void TValueEdit::ShowValueText(const QString& text)
{
  // setText emits textChanged only, never textEdited, so the text is not read back as a user edit.
  setText(text);
  SetTextValid(true);
}

void TValueEdit::SetSpinButtonsShown(bool shown)
{
  // A change of increment from 1 to 2 ends here and keeps the existing buttons.
  if (shown == HasSpinButtons()) return;
  if (shown) {
    spinButtons_ = new TSpinButtons(*this, [this] { SpinUp(); }, [this] { SpinDown(); });
    // Keeps the text from running under the buttons; TextFits subtracts the same margin.
    setTextMargins(0, 0, TSpinButtons::ButtonWidth, 0);
  } else {
    delete spinButtons_;
    spinButtons_ = nullptr;
    setTextMargins(0, 0, 0, 0);
  }
  UpdateLongTextAlignment();
}

void TValueEdit::FinishSpin()
{
  end(false);
  Q_EMIT OnChangeValue();
}

void TValueEdit::keyPressEvent(QKeyEvent* event)
{
  const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
  if (HasSpinButtons() && plain && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
    event->key() == Qt::Key_Up ? SpinUp() : SpinDown();
    event->accept();
    return;
  }
  // QLineEdit lets Enter through to the dialog without inserting anything.
  QLineEdit::keyPressEvent(event);
}

void TValueEdit::wheelEvent(QWheelEvent* event)
{
  // The wheel spins the box that has the focus; an unfocused one is given the focus by the window's wheel
  // rule first (WheelFocus.h).
  if (!HasSpinButtons() || !hasFocus()) {
    // An ignored event travels on to the parent, so a surrounding scroll area can still use it.
    event->ignore();
    return;
  }
  for (int steps = TakeWheelSteps(event->angleDelta().y()); steps != 0; steps += steps > 0 ? -1 : 1) {
    steps > 0 ? SpinUp() : SpinDown();
  }
  event->accept();
}

// The remainder carries over between events: three deltas of 50 add up to 150, which gives one
// step and leaves 30. Division rounds toward zero, so turning back works the same way with
// negative steps.
int TValueEdit::TakeWheelSteps(int delta)
{
  wheelRemainder_ += delta;
  const int steps = wheelRemainder_ / WheelNotch;
  wheelRemainder_ -= steps * WheelNotch;
  return steps;
}

void TValueEdit::focusInEvent(QFocusEvent* event)
{
  QLineEdit::focusInEvent(event);
  // A click places the caret where it lands; any other way in selects the whole text.
  if (autoSelect_ && event->reason() != Qt::MouseFocusReason) selectAll();
}

void TValueEdit::showEvent(QShowEvent* event)
{
  QLineEdit::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  if (autoSelect_) selectAll();
  if (focusOnMouseWheel_) FollowWheelFocusRule(*window());
}

void TValueEdit::resizeEvent(QResizeEvent* event)
{
  QLineEdit::resizeEvent(event);
  if (spinButtons_) spinButtons_->Place();
  UpdateLongTextAlignment();
}

bool TValueEdit::TextFits() const
{
  // QLineEdit keeps a small margin on either side of the text inside its contents.
  constexpr int LineEditMargins = 2 * 2 + 2;
  // Contents 100 pixels wide with the 15 pixel button margin leave 100 - 15 - 6 = 79 for the text.
  const int room = contentsRect().width() - textMargins().left() - textMargins().right() - LineEditMargins;
  return fontMetrics().horizontalAdvance(text()) <= room;
}

// Runs after each text change and resize. The way back asks for a text that fits and is also
// shorter than at the switch: one that went left at 12 characters returns at 11 or fewer, once it
// fits.
void TValueEdit::UpdateLongTextAlignment()
{
  if (!(alignment_ & Qt::AlignRight) || !HasSpinButtons()) return;
  if (!leftForLongText_ && !TextFits()) {
    leftForLongText_ = true;
    longTextLength_ = text().size();
    const int caret = cursorPosition();
    QLineEdit::setAlignment((alignment_ & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft);
    setCursorPosition(caret);
  } else if (leftForLongText_ && TextFits() && text().size() < longTextLength_) {
    leftForLongText_ = false;
    QLineEdit::setAlignment(alignment_);
  }
}

// -------------------------------------------------------------------------------------------- TIntegerEdit

TIntegerEdit::TIntegerEdit(QWidget* parent) : TValueEdit(parent) { ShowValueText(QStringLiteral("0")); }

void TIntegerEdit::SetValue(int32_t value) { SetClampedValue(value); }

// Max is applied before Min, so Min wins if the two are crossed. The cast is defined only because
// the value has been brought between int32 bounds by then.
void TIntegerEdit::SetClampedValue(long double value)
{
  // Checked in extended precision before any conversion: the result of a spin may lie far outside int32.
  if (value > max_) value = max_;
  if (value < min_) value = min_;
  value_ = static_cast<int32_t>(value);
  ShowValueText(QString::number(value_));
}

void TIntegerEdit::SetMin(int32_t min)
{
  // Min may pass Max while both are being changed: on a new box SetMin(200) gives 200 although Max
  // is still 100, and a following SetMax(300) leaves it there.
  min_ = min;
  if (value_ < min_) SetClampedValue(min_);
}

void TIntegerEdit::SetMax(int32_t max)
{
  max_ = max;
  if (value_ > max_) SetClampedValue(max_);
}

void TIntegerEdit::SetSpinIncrement(int32_t increment)
{
  spinIncrement_ = increment;
  SetSpinButtonsShown(increment != 0);
}

// An increment of -2 turns 5 into 10, one of 2 turns it into 7. The sum or product is formed in
// long double, and so is the negation, because the lowest int32 has no positive counterpart in
// int32.
void TIntegerEdit::SpinUp()
{
  const long double value = value_;
  SetClampedValue(spinIncrement_ < 0 ? value * -static_cast<long double>(spinIncrement_)
                                                : value + spinIncrement_);
  FinishSpin();
}

void TIntegerEdit::SpinDown()
{
  const long double value = value_;
  // Dividing an integer rounds toward zero, so that halving 5 gives 2.
  SetClampedValue(spinIncrement_ < 0 ? std::trunc(value / -static_cast<long double>(spinIncrement_))
                                                : value - spinIncrement_);
  FinishSpin();
}

TValueReading TIntegerEdit::ReadText(const QString& text) const
{
  return ReadIntegerText(text.toStdString(), SimpleValue());
}

// The base passes a value within the bounds, and ReadIntegerText has already made it whole, so the
// cast neither overflows nor drops a fraction.
void TIntegerEdit::StoreValue(long double value) { value_ = static_cast<int32_t>(value); }

QString TIntegerEdit::BoundText(long double bound) const { return QString::number(static_cast<int32_t>(bound)); }

// ---------------------------------------------------------------------------------------------- TFloatEdit

TFloatEdit::TFloatEdit(QWidget* parent) : TValueEdit(parent) { WriteValue(0); }

void TFloatEdit::SetValue(long double value)
{
  // Not-a-number compares false with both bounds and would be stored unclamped.
  if (std::isnan(value)) return;
  if (value > max_) value = max_;
  if (value < min_) value = min_;
  // Leaves a typed "100/2" standing when 50 is set again. The validity test matters after "250"
  // was clamped to 100: setting 100 must still replace the faulty text.
  if (value == value_ && TextValid()) return;
  WriteValue(value);
}

void TFloatEdit::WriteValue(long double value)
{
  // The value keeps its full precision; digits the picture leaves out are missing from the text
  // only. Callers clamp beforehand.
  value_ = value;
  ShowValueText(FormatValue(value));
}

void TFloatEdit::SetMin(long double min)
{
  min_ = min;
  if (value_ < min_) WriteValue(min_);
}

void TFloatEdit::SetMax(long double max)
{
  max_ = max;
  if (value_ > max_) WriteValue(max_);
}

void TFloatEdit::SetSpinIncrement(long double increment)
{
  spinIncrement_ = increment;
  SetSpinButtonsShown(increment != 0);
}

void TFloatEdit::SetFormatString(const QString& picture)
{
  formatString_ = picture;
  // Invalid text is left for the user to correct; the new picture applies at the next write.
  if (TextValid()) WriteValue(value_);
}

QString TFloatEdit::FormatValue(long double value) const
{
  return QString::fromStdString(FormatNumberPicture(formatString_.toStdString(), value));
}

void TFloatEdit::SpinUp()
{
  SetValue(spinIncrement_ < 0 ? value_ * -spinIncrement_ : value_ + spinIncrement_);
  FinishSpin();
}

// Unlike the integer box nothing is truncated: with an increment of -2, 3 becomes 1.5.
void TFloatEdit::SpinDown()
{
  SetValue(spinIncrement_ < 0 ? value_ / -spinIncrement_ : value_ - spinIncrement_);
  FinishSpin();
}

TValueReading TFloatEdit::ReadText(const QString& text) const { return ReadFloatText(text.toStdString(), SimpleValue()); }

} // namespace vt
