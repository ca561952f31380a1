// The property editor: the "Properties" window, in which the user edits the properties of one drawing
// object, of all selected objects at once (through a TPropertyObject that holds their values), or of a
// template object of the palette.
//
// The window does not know object classes. It asks the object for its property mask and shows one row for
// each property the mask holds, on two tabs, "General" and "Style" (the latter hidden when none of its rows
// is shown); it converts between stored values and the user's display units; and on OK it writes back, each
// through SetProperty, only the properties whose controls the user touched. OK with nothing touched writes
// nothing and gives false, so the caller records no undo step.
//
// Every control's change marks its property in ChangedProperties and does nothing else; the entry boxes
// mark it for every edit, valid or not. OK checks the boxes of the marked properties first: a box whose text
// is not a valid number in its range keeps the window open with the reason, so the clamped or stale value
// such a box holds is never written. The ranges of the lengths are those whose stored document units fit
// the 32-bit values the objects keep, a position plus a size included.
//
// The bitmap row edits the picture in the companion image editor (ExternalPictureEdit.h) and exports it,
// the colour key makes a mask of one colour, the metafile row exports the metafile. They all work on copies
// the form owns (EditedBitmap, EditedMask), handed to the object only on OK, and leave the object's own
// pictures untouched.
#pragma once

#include "dialogs/ExternalPictureEdit.h"
#include "model/Geometry.h"
#include "platform/Canvas.h"
#include "services/StyleForm.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;

namespace vt {

class TBaseObject;
class TBaseObjectList;
class TColorSwatch;
class TFloatEdit;
class TIntegerEdit;
class TLinearBitmap;
class TMetafile;
class TValueEdit;

struct TPropertyEditorOptions {
  int DisplayUnits = 0;      // index into the display unit table
  bool InsideGroup = false;  // the object is a member of a group (its anchors matter then)
  TPictureEditor PictureEditor;
  QString ImageFolder;       // where a picture export starts
};

// The tab that was active when the window last closed, whatever its result; 0 at start.
int LastPropertyPage();
void SetLastPropertyPage(int page);

class TPropertyEditorForm : public TStyleForm {
  Q_OBJECT
public:
  enum TPage { GeneralPage = 0, StylePage = 1 };

  // Fills the window from object, which must outlive it.
  TPropertyEditorForm(TBaseObject& object, const TPropertyEditorOptions& options, QWidget* owner = nullptr);
  ~TPropertyEditorForm() override;

  // Bit n: the user touched a control of property n.
  uint32_t ChangedProperties() const { return changed_; }
  // Whether a row of property id is shown.
  bool RowShown(int id) const;
  // The caption of the (first) row of property id.
  QString RowCaption(int id) const;

  // The boxes of the touched properties hold valid numbers; otherwise the reason is shown, the box gets the
  // focus and the result is false.
  bool CheckTouchedValues();
  // Writes the touched properties into object, in the fixed order of the properties.
  void WriteChanges(TBaseObject& object) const;
  // The colour key chosen with "Set" when it made the edited mask; none when the mask came from elsewhere
  // (or was not changed). Several pictures each get the mask of that key in their own pixels.
  std::optional<TColor> ColorKey() const { return colorKey_; }

  // The working copies the bitmap buttons made; none until they do.
  const TLinearBitmap* EditedBitmap() const { return editedBitmap_.get(); }
  const TLinearBitmap* EditedMask() const { return editedMask_.get(); }
  const TLinkPoints& WorkingLinkPoints() const { return linkPoints_; }

  QTabWidget* PageControl() const { return pageControl_; }
  QLineEdit* NameEdit() const { return nameEdit_; }
  QLineEdit* TextEdit() const { return textEdit_; }
  QComboBox* TextXAlignBox() const { return textXAlignBox_; }
  QComboBox* TextYAlignBox() const { return textYAlignBox_; }
  TFloatEdit* MarginEdit() const { return marginEdit_; }
  TFloatEdit* LeftEdit() const { return leftEdit_; }
  TFloatEdit* TopEdit() const { return topEdit_; }
  TFloatEdit* WidthEdit() const { return widthEdit_; }
  TFloatEdit* HeightEdit() const { return heightEdit_; }
  TFloatEdit* AngleEdit() const { return angleEdit_; }
  QPushButton* EditBitmapButton() const { return editBitmapButton_; }
  QPushButton* ExportBitmapButton() const { return exportBitmapButton_; }
  QPushButton* ExportMetafileButton() const { return exportMetafileButton_; }
  QPushButton* EditLinksButton() const { return editLinksButton_; }
  QPushButton* ClearLinksButton() const { return clearLinksButton_; }
  QCheckBox* InnerBoundsBox() const { return innerBoundsBox_; }
  // Left, top, right, bottom, horizontal scaling, vertical scaling: the anchor bits in order.
  QCheckBox* AnchorBox(int bit) const { return anchorBoxes_[bit]; }
  TFloatEdit* LineWidthEdit() const { return lineWidthEdit_; }
  QComboBox* LineStartBox() const { return lineStartBox_; }
  TIntegerEdit* LineStartEdit() const { return lineStartEdit_; }
  QComboBox* LineEndBox() const { return lineEndBox_; }
  TIntegerEdit* LineEndEdit() const { return lineEndEdit_; }
  QComboBox* LineStyleBox() const { return lineStyleBox_; }
  TFloatEdit* AlphaValueEdit() const { return alphaValueEdit_; }
  TFloatEdit* CornerRadiusEdit() const { return cornerRadiusEdit_; }
  TColorSwatch* LineColorPanel() const { return lineColorPanel_; }
  TColorSwatch* FillColorPanel() const { return fillColorPanel_; }
  TColorSwatch* TextColorPanel() const { return textColorPanel_; }
  QPushButton* LineColorClearButton() const { return lineColorClear_; }
  QPushButton* FillColorClearButton() const { return fillColorClear_; }
  QPushButton* ColorKeyButton() const { return colorKeyButton_; }
  QCheckBox* HalftoneCheckBox() const { return halftoneCheckBox_; }
  QComboBox* LayoutBox() const { return layoutBox_; }
  QComboBox* CurveTypeBox() const { return curveTypeBox_; }
  QPushButton* OKButton() const { return okButton_; }

protected:
  void showEvent(QShowEvent* event) override;

private:
  struct TRow {
    int Id;
    int Page;
    QWidget* Widget;
    QLabel* Caption;
  };

  // PropertyEditor.cpp: the rows and their controls.
  void BuildGeneralPage(QWidget& page);
  void BuildStylePage(QWidget& page);
  QWidget* AddRow(QWidget& page, int id, const QString& caption, const QString& hint = {}, int height = 24);
  TFloatEdit* AddFloatBox(QWidget& row, const char* name, long double min, long double max,
                          long double spin, const QString& format);
  QLabel* AddUnitLabel(QWidget& row, const QString& unit);
  QComboBox* AddList(QWidget& row, const char* name);
  QPushButton* AddButton(QWidget& row, const char* name, const QString& caption);
  TColorSwatch* AddSwatch(QWidget& row, const char* name);
  void Fill();
  void ConnectHandlers();
  void AlignCaptions();
  void Touch(int id) { changed_ |= uint32_t(1) << id; }
  void AnchorBoxClick(int bit);
  void ChooseSwatchColor(TColorSwatch& swatch, int id);
  void EditLinksButtonClick();
  void ClearLinksButtonClick();
  void ShowLinkPointCount();
  // The boxes whose numbers property id writes.
  std::vector<TValueEdit*> BoxesOf(int id) const;

  // PropertyEditorPictures.cpp: the bitmap, colour key and metafile buttons.
  void EditBitmapButtonClick();
  void ExportBitmapButtonClick();
  void ExportMetafileButtonClick();
  void ColorKeyButtonClick();
  // The picture and mask as the dialog has them now: the edited ones where made, else the object's.
  const TLinearBitmap* WorkingBitmap() const;
  const TLinearBitmap* WorkingMask() const;

  TBaseObject& object_;
  TBaseObject* editedObject_ = nullptr;  // the object, when it is not a holder of several objects' values
  TPropertyEditorOptions options_;
  uint32_t mask_;
  uint32_t changed_ = 0;
  double unitScale_;
  uint8_t anchorsRead_ = 0;
  bool shownOnce_ = false;

  const TLinearBitmap* sourceBitmap_ = nullptr;
  const TLinearBitmap* sourceMask_ = nullptr;
  std::unique_ptr<TLinearBitmap> editedBitmap_;
  std::unique_ptr<TLinearBitmap> editedMask_;  // meaningful once maskEdited_: none then removes the mask
  bool maskEdited_ = false;
  std::optional<TColor> colorKey_;
  const TMetafile* metafile_ = nullptr;
  TLinkPoints linkPoints_;

  std::vector<TRow> rows_;
  QTabWidget* pageControl_;
  QLineEdit* nameEdit_;
  QLineEdit* textEdit_;
  QComboBox* textXAlignBox_;
  QComboBox* textYAlignBox_;
  TFloatEdit* marginEdit_;
  TFloatEdit* leftEdit_;
  TFloatEdit* topEdit_;
  TFloatEdit* widthEdit_;
  TFloatEdit* heightEdit_;
  TFloatEdit* angleEdit_;
  QPushButton* editBitmapButton_;
  QPushButton* exportBitmapButton_;
  QPushButton* exportMetafileButton_;
  QPushButton* editLinksButton_;
  QPushButton* clearLinksButton_;
  QCheckBox* innerBoundsBox_;
  std::array<QCheckBox*, 6> anchorBoxes_;
  TFloatEdit* lineWidthEdit_;
  QComboBox* lineStartBox_;
  TIntegerEdit* lineStartEdit_;
  QComboBox* lineEndBox_;
  TIntegerEdit* lineEndEdit_;
  QComboBox* lineStyleBox_;
  TFloatEdit* alphaValueEdit_;
  TFloatEdit* cornerRadiusEdit_;
  TColorSwatch* lineColorPanel_;
  QPushButton* lineColorClear_;
  TColorSwatch* fillColorPanel_;
  QPushButton* fillColorClear_;
  TColorSwatch* textColorPanel_;
  QPushButton* colorKeyButton_;
  QCheckBox* halftoneCheckBox_;
  QComboBox* layoutBox_;
  QComboBox* curveTypeBox_;
  QPushButton* okButton_;
};

// Opens the window for one object; true when OK was pressed with at least one property touched, which has
// then been written. What writing raises (an object refusing a value) passes to the caller, with the
// properties before it in the order already written.
bool EditObjectProperties(TBaseObject& object, const TPropertyEditorOptions& options);

// Opens the window for the selected objects of list: none gives false without a window, one edits that
// object (not inside a group), several are edited together through a TPropertyObject, whose caption says
// how many. Each object then gets the touched properties it supports; what was not touched stays its own.
bool EditSelectionProperties(TBaseObjectList& list, const TPropertyEditorOptions& options);

} // namespace vt
