/*
 * Builds the options form, fills its controls from the stored setup and reads them back. The grid
 * is stored in whole document units but shown in the unit numbered unit_, so ShowGrid divides by
 * that unit's factor and RoundedGrid multiplies by it again. On OK, Confirm tries Collect on a
 * throwaway setup and closes the form only if that succeeds; EditOptions then collects once more
 * into a copy and hands it to its caller.
 */
#include "dialogs/DesignerSetup.h"

#include "dialogs/FormatAssociation.h"
#include "expr/widgets/ValueEdits.h"
#include "services/DisplayUnits.h"
#include "services/FileDialogs.h"
#include "services/LanguageSelector.h"
#include "services/UiText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vt {

namespace {

// The largest grid: 1001 mm.
constexpr double MaxGridUnits = 1001.0 * 2520;

// The one shared handler, reached by reference so that the same function serves to set it and to
// call it. It is empty until SetDictionaryPathChangedHandler fills it.
std::function<void()>& DictionaryPathChanged()
{
  static std::function<void()> handler;
  return handler;
}

// Turns a typed grid step into document units; scale is the number of those in one display unit.
// With 2520 to the millimetre, 0.0001 mm gives 0.252, rounds to 0 and is raised to 1, so a grid
// step is never zero. The upper limit, 2,522,520, keeps the cast within int32_t.
int32_t RoundedGrid(long double value, double scale)
{
  const long double units = std::nearbyint(value * scale);
  return static_cast<int32_t>(std::clamp<long double>(units, 1, MaxGridUnits));
}

QLabel* Caption(const QString& text, QWidget* buddy, QWidget* parent)
{
  auto* label = new QLabel(text, parent);
  label->setBuddy(buddy);
  return label;
}

} // namespace

// A stored unit number past the last known unit falls back to 0, so that DisplayUnit and the units
// box get a valid index.
TDesignerSetupForm::TDesignerSetupForm(const TDesignerSetup& setup, QWidget* owner)
    : TStyleForm(owner), unit_(setup.DisplayUnits < DisplayUnitCount ? setup.DisplayUnits : 0),
      dictionaryPath_(setup.DictionaryPath)
{
  setObjectName(QStringLiteral("DesignerSetupForm"));
  setWindowTitle(UiText("Options"));
  auto* layout = new QVBoxLayout(this);

  gridBox_ = new QGroupBox(this);
  gridBox_->setObjectName(QStringLiteral("GridBox"));
  auto* gridLayout = new QGridLayout(gridBox_);
  gridXEdit_ = new TFloatEdit(gridBox_);
  gridXEdit_->setObjectName(QStringLiteral("GridXEdit"));
  gridYEdit_ = new TFloatEdit(gridBox_);
  gridYEdit_->setObjectName(QStringLiteral("GridYEdit"));
  for (TFloatEdit* edit : {gridXEdit_, gridYEdit_}) edit->SetSpinIncrement(1);
  showGridBox_ = new QCheckBox(UiText("Show grid"), gridBox_);
  showGridBox_->setObjectName(QStringLiteral("ShowGridBox"));
  showGridBox_->setChecked(setup.ShowGrid);
  gridLayout->addWidget(Caption(UiText("X:"), gridXEdit_, gridBox_), 0, 0);
  gridLayout->addWidget(gridXEdit_, 0, 1);
  gridLayout->addWidget(Caption(UiText("Y:"), gridYEdit_, gridBox_), 1, 0);
  gridLayout->addWidget(gridYEdit_, 1, 1);
  gridLayout->addWidget(showGridBox_, 2, 0, 1, 2);
  layout->addWidget(gridBox_);

  auto* form = new QFormLayout;
  printScalingEdit_ = new TFloatEdit(this);
  printScalingEdit_->setObjectName(QStringLiteral("PrintScalingEdit"));
  printScalingEdit_->SetMin(0.01L);
  printScalingEdit_->SetMax(100);
  printScalingEdit_->SetSpinIncrement(-2);
  printScalingEdit_->SetFormatString(QStringLiteral("0.##"));
  printScalingEdit_->SetValue(setup.PrintScaling);
  printScalingEdit_->setToolTip(UiText("Size of print relative to design size"));
  form->addRow(Caption(UiText("Print scaling:"), printScalingEdit_, this), printScalingEdit_);

  // Adds one row with a whole-number box to the form and returns the box, which the constructor
  // keeps for Collect to read.
  const auto integerBox = [&](const char* name, int32_t min, int32_t max, int32_t value, const QString& caption,
                              const QString& hint) {
    auto* edit = new TIntegerEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->SetMin(min);
    edit->SetMax(max);
    edit->SetSpinIncrement(1);
    edit->SetValue(value);
    edit->setToolTip(hint);
    form->addRow(Caption(caption, edit, this), edit);
    return edit;
  };
  clipboardScaleEdit_ =
      integerBox("ClipboardScaleEdit", 1, 16, setup.ClipboardScale, UiText("Clipboard metafile scale:"),
                 UiText("Size of design when pasting from clipboard to other application"));
  undoHistoryEdit_ = integerBox("UndoHistoryEdit", 0, 100, setup.UndoHistory, UiText("Undo history size:"),
                                UiText("Maximum number of undos/redos"));

  unitsBox_ = new QComboBox(this);
  unitsBox_->setObjectName(QStringLiteral("UnitsBox"));
  // The order is part of the stored setting: the row number becomes unit_ and goes into
  // DisplayUnits unchanged, so these rows must follow the numbering that DisplayUnit uses.
  for (const char* unit : {Translatable("Millimeters"), Translatable("Centimeters"), Translatable("Inches"),
                           Translatable("points"), Translatable("300 DPI dots"), Translatable("600 DPI dots")}) {
    unitsBox_->addItem(UiText(unit));
  }
  unitsBox_->setCurrentIndex(unit_);
  form->addRow(Caption(UiText("Units:"), unitsBox_, this), unitsBox_);
  layout->addLayout(form);

  antialiasingBox_ = new QCheckBox(UiText("Antialiasing"), this);
  antialiasingBox_->setObjectName(QStringLiteral("AntialiasingBox"));
  antialiasingBox_->setChecked(setup.Antialiasing);
  antialiasingBox_->setToolTip(UiText("Antialiasing for slide show and bitmap export"));
  layout->addWidget(antialiasingBox_);

  const auto button = [&](const char* name, const QString& caption) {
    auto* pushButton = new QPushButton(caption, this);
    pushButton->setObjectName(QString::fromLatin1(name));
    // Push buttons in a dialog are auto-default, and a focused one would take Enter for itself.
    // Turned off here, Enter goes to OK.
    pushButton->setAutoDefault(false);
    layout->addWidget(pushButton);
    return pushButton;
  };
  dictionaryPathButton_ = button("DictionaryPathButton", UiText("Set dictionary path"));
  languageButton_ = button("LanguageButton", UiText("Set program language"));
  associationsButton_ = button("FileFormatAssociationsButton", UiText("File format associations"));
  connect(dictionaryPathButton_, &QPushButton::clicked, this, &TDesignerSetupForm::ChooseDictionaryPath);
  connect(languageButton_, &QPushButton::clicked, this, [] { ShowLanguageSelector(true); });
  connect(associationsButton_, &QPushButton::clicked, this,
          [] { AssociateFileFormats(ProgramFormatsFilter(), {0, 0}, false, false); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton(UiText("OK"), this);
  ok->setObjectName(QStringLiteral("OKButton"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(UiText("Cancel"), this);
  cancel->setObjectName(QStringLiteral("CancelButton"));
  connect(ok, &QPushButton::clicked, this, &TDesignerSetupForm::Confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  ShowGrid(setup.GridX, setup.GridY);
  // Connected only now, because adding the first item and selecting the stored unit change the
  // index too. UnitChanged would then have read the grid boxes before ShowGrid had filled them.
  connect(unitsBox_, &QComboBox::currentIndexChanged, this, &TDesignerSetupForm::UnitChanged);
  // Holds the dialog at its layout's size hint, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  gridXEdit_->setFocus();
  gridXEdit_->selectAll();
}

// The limit is converted along with the values: at 2520 units to the millimetre the maximum is
// 1001, and a grid of 12,600 units shows as 5.
void TDesignerSetupForm::ShowGrid(double gridX, double gridY)
{
  const TDisplayUnit& unit = DisplayUnit(unit_);
  gridBox_->setTitle(UiTextFormat("Grid (%s)", UiText(unit.Label).trimmed()));
  for (TFloatEdit* edit : {gridXEdit_, gridYEdit_}) {
    edit->SetFormatString(QString::fromStdString(unit.NumberPicture()));
    edit->SetMax(MaxGridUnits / unit.UnitsPerUnit);
  }
  gridXEdit_->SetValue(gridX / unit.UnitsPerUnit);
  gridYEdit_->SetValue(gridY / unit.UnitsPerUnit);
}

void TDesignerSetupForm::UnitChanged()
{
  // The grid goes through whole document units, as it is stored.
  const double scale = DisplayUnit(unit_).UnitsPerUnit;
  const int32_t gridX = RoundedGrid(gridXEdit_->Value(), scale);
  const int32_t gridY = RoundedGrid(gridYEdit_->Value(), scale);
  // unit_ may change only here, after both boxes are read with the factor of the unit they were
  // shown in. 10 mm becomes 25,200 document units, which ShowGrid then shows as 1 cm. The clamp
  // also turns -1, the index of a box with no selection, into 0.
  unit_ = std::clamp(unitsBox_->currentIndex(), 0, DisplayUnitCount - 1);
  ShowGrid(gridX, gridY);
}

void TDesignerSetupForm::ChooseDictionaryPath()
{
  // path is both the starting point and the result. The slash at the end marks the present folder
  // as a folder, with no file name after it.
  std::string path = dictionaryPath_.empty() ? std::string() : dictionaryPath_ + "/";
  if (!SelectOpenFile(path, LookupString("Dictionaries (*.dic)|*.dic"), ofFileMustExist)) return;
  // Only the folder of the chosen file is kept: picking /a/b/en.dic stores /a/b.
  dictionaryPath_ = QFileInfo(ToQString(path)).absolutePath().toStdString();
  // Tested first, since calling an empty std::function throws.
  if (DictionaryPathChanged()) DictionaryPathChanged()();
}

// Checks all five entry boxes before writing anything, so setup is untouched when it returns
// false. It stops at the first faulty box, so the user sees one message at a time.
bool TDesignerSetupForm::Collect(TDesignerSetup& setup)
{
  for (TValueEdit* edit : std::initializer_list<TValueEdit*>{gridXEdit_, gridYEdit_, printScalingEdit_,
                                                             clipboardScaleEdit_, undoHistoryEdit_}) {
    if (!edit->TextValid()) {
      ShowMessageDialog(edit->InvalidTextMessage().toStdString(), TMsgDlgType::Error, mbOK);
      edit->FocusFault();
      return false;
    }
  }
  const double scale = DisplayUnit(unit_).UnitsPerUnit;
  setup.DisplayUnits = static_cast<std::uint8_t>(unit_);
  setup.GridX = RoundedGrid(gridXEdit_->Value(), scale);
  setup.GridY = RoundedGrid(gridYEdit_->Value(), scale);
  setup.ShowGrid = showGridBox_->isChecked();
  setup.PrintScaling = static_cast<double>(printScalingEdit_->Value());
  setup.ClipboardScale = clipboardScaleEdit_->Value();
  setup.UndoHistory = undoHistoryEdit_->Value();
  setup.Antialiasing = antialiasingBox_->isChecked();
  setup.DictionaryPath = dictionaryPath_;
  return true;
}

// The collected values are dropped; the call serves to check the entries. If one is invalid, the
// dialog stays open with the message shown and the box focused.
void TDesignerSetupForm::Confirm()
{
  TDesignerSetup check;
  if (Collect(check)) accept();
}

bool EditOptions(TDesignerSetup& setup)
{
  TDesignerSetupForm form(setup);
  if (form.exec() != QDialog::Accepted) return false;
  // Starts from the caller's setup, so that members Collect does not write keep their values. The
  // caller's own is assigned only at the end, so it is unchanged whenever false is returned.
  TDesignerSetup edited = setup;
  if (!form.Collect(edited)) return false;
  setup = edited;
  return true;
}

// Replaces the handler set before, as there is just one; an empty function switches the notice
// off.
void SetDictionaryPathChangedHandler(std::function<void()> handler)
{
  DictionaryPathChanged() = std::move(handler);
}

} // namespace vt
