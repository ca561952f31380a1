// The options dialog: the editing options of TDesignerSetup (grid, print scaling, clipboard scale, undo
// depth, display units, antialiasing, dictionary folder) and the buttons that open the language selector
// and the file format associations. The grid is shown in the display unit chosen in the dialog; changing
// the unit shows the same grid in the new unit.
#pragma once

#include "services/DesignerSetup.h"
#include "services/StyleForm.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;

namespace vt {

class TFloatEdit;
class TIntegerEdit;

class TDesignerSetupForm : public TStyleForm {
  Q_OBJECT
public:
  explicit TDesignerSetupForm(const TDesignerSetup& setup, QWidget* owner = nullptr);

  // The options as the controls show them; false (with the box focused and the reason shown) while an
  // entry box holds text that is no valid number.
  bool Collect(TDesignerSetup& setup);

  QGroupBox* GridBox() const { return gridBox_; }
  TFloatEdit* GridXEdit() const { return gridXEdit_; }
  TFloatEdit* GridYEdit() const { return gridYEdit_; }
  QCheckBox* ShowGridBox() const { return showGridBox_; }
  TFloatEdit* PrintScalingEdit() const { return printScalingEdit_; }
  TIntegerEdit* ClipboardScaleEdit() const { return clipboardScaleEdit_; }
  TIntegerEdit* UndoHistoryEdit() const { return undoHistoryEdit_; }
  QComboBox* UnitsBox() const { return unitsBox_; }
  QCheckBox* AntialiasingBox() const { return antialiasingBox_; }
  QPushButton* DictionaryPathButton() const { return dictionaryPathButton_; }
  QPushButton* LanguageButton() const { return languageButton_; }
  QPushButton* FileFormatAssociationsButton() const { return associationsButton_; }
  const std::string& DictionaryPath() const { return dictionaryPath_; }

private:
  // Shows the grid, given in document units, in the unit of the units box.
  void ShowGrid(double gridX, double gridY);
  void UnitChanged();
  void ChooseDictionaryPath();
  void Confirm();

  int unit_;
  std::string dictionaryPath_;
  QGroupBox* gridBox_;
  TFloatEdit* gridXEdit_;
  TFloatEdit* gridYEdit_;
  QCheckBox* showGridBox_;
  TFloatEdit* printScalingEdit_;
  TIntegerEdit* clipboardScaleEdit_;
  TIntegerEdit* undoHistoryEdit_;
  QComboBox* unitsBox_;
  QCheckBox* antialiasingBox_;
  QPushButton* dictionaryPathButton_;
  QPushButton* languageButton_;
  QPushButton* associationsButton_;
};

// Opens the dialog on a copy of setup; on OK copies the options back and returns true.
bool EditOptions(TDesignerSetup& setup);

// Called when the dialog has chosen another dictionary folder, so that a spell check that has its
// dictionaries loaded loads them afresh; set by the spell check.
void SetDictionaryPathChangedHandler(std::function<void()> handler);

} // namespace vt
