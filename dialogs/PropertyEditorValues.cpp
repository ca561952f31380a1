// The property editor's values: checking the touched boxes on OK, writing the touched properties back, and
// the two ways of opening the window.
#include "dialogs/PropertyEditor.h"

#include "dialogs/ColorKeyMask.h"
#include "dialogs/ColorSwatch.h"
#include "dialogs/PropertyLists.h"
#include "expr/widgets/ValueEdits.h"
#include "foundation/Errors.h"
#include "imaging/LinearBitmap.h"
#include "model/ObjectList.h"
#include "model/PropertyObject.h"
#include "services/StoredText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>

namespace vt {

namespace {

// Turns the touched controls back into stored property values. Once exec reports acceptance, both
// opening functions save the active tab, stop if nothing was touched and call WriteChanges,
// directly on a single object or on a holder that then spreads the values over the selection.
// WriteChanges reads the boxes without testing them, so CheckTouchedValues has to succeed first.
// The tab index below is the one state that outlives a window.
int lastPropertyPage = 0;

// A shown value in stored units. The boxes' ranges keep every valid value inside int32.
int32_t Stored(long double shown, double unitsPerValue)
{
  // The product is rounded once, after scaling: 2.5 shown at 100 units per value is stored as 250.
  // A result outside int32 comes back empty and raises instead of wrapping.
  const std::optional<int32_t> stored = CheckedRoundToInt32(shown * unitsPerValue);
  if (!stored) throw Exception(LookupString("Invalid numeric value"));
  return *stored;
}

TPropertyValue Integer(int32_t value) { return TPropertyValue::Integer(value); }

// Expects text that CheckTouchedValues has already confirmed as storable.
TPropertyValue StoredText(const QLineEdit& edit) { return TPropertyValue::Text(ToStoredText(edit.text())); }

// The code of the selected entry; none selected reads as 0.
int32_t SelectedCode(const QComboBox& box) { return box.currentIndex() < 0 ? 0 : box.currentData().toInt(); }

} // namespace

int LastPropertyPage() { return lastPropertyPage; }

void SetLastPropertyPage(int page) { lastPropertyPage = page; }

// CheckTouchedValues tests the boxes in the order given here, so for the bounds a bad left is
// reported before a bad width. A property without number boxes gives an empty list and passes.
std::vector<TValueEdit*> TPropertyEditorForm::BoxesOf(int id) const
{
  // A named empty vector gives both branches of the conditionals below the same type.
  const std::vector<TValueEdit*> noBoxes;
  switch (id) {
  case piBounds: return {leftEdit_, topEdit_, widthEdit_, heightEdit_};
  case piTextMargin: return {marginEdit_};
  case piLineWidth: return {lineWidthEdit_};
  // The size of a line end counts only with a marker.
  case piLineStart: return lineStartBox_->currentIndex() > 0 ? std::vector<TValueEdit*>{lineStartEdit_} : noBoxes;
  case piLineEnd: return lineEndBox_->currentIndex() > 0 ? std::vector<TValueEdit*>{lineEndEdit_} : noBoxes;
  case piCornerRadius: return {cornerRadiusEdit_};
  case piRotationAngle: return {angleEdit_};
  case piOpacity: return {alphaValueEdit_};
  default: return {};
  }
}

// Stops at the first fault, with the two texts tested before any number and the numbers in order
// of property id. Untouched properties are skipped, even if their boxes hold invalid text.
bool TPropertyEditorForm::CheckTouchedValues()
{
  // A typed character the document cannot store is the user's to drop, not ours to turn into "?".
  for (const auto& [id, edit] : {std::pair{piName, nameEdit_}, std::pair{piText, textEdit_}}) {
    if (!(changed_ & PropertyBit(id))) continue;
    QString text = edit->text();
    if (!ConfirmStorableText(text)) {
      pageControl_->setCurrentIndex(GeneralPage);
      edit->setFocus();
      return false;
    }
    // The confirmed text goes back into the box because WriteChanges reads the box, not this local
    // copy.
    edit->setText(text);
  }
  for (int id = 0; id < PropertyCount; ++id) {
    if (!(changed_ & PropertyBit(id))) continue;
    for (TValueEdit* box : BoxesOf(id)) {
      if (box->TextValid()) continue;
      // The box may sit on the hidden tab, so its page is found by ancestry and brought forward
      // before the message appears. The cast requires every tab page to be a QScrollArea.
      for (int page = 0; page < pageControl_->count(); ++page) {
        auto* scroll = static_cast<QScrollArea*>(pageControl_->widget(page));
        if (!scroll->widget()->isAncestorOf(box)) continue;
        pageControl_->setCurrentIndex(page);
        scroll->ensureWidgetVisible(box);
      }
      ShowMessageDialog(box->InvalidTextMessage().toStdString(), TMsgDlgType::Error, mbOK);
      // Focus is set after the message closes, so that the user returns directly to the faulty
      // box.
      box->FocusFault();
      return false;
    }
  }
  return true;
}

void TPropertyEditorForm::WriteChanges(TBaseObject& object) const
{
  // A touched bit outside the object's own property mask is dropped here.
  const uint32_t changed = changed_ & mask_;
  const auto has = [changed](int id) { return (changed & PropertyBit(id)) != 0; };
  // Marker and size share one stored integer, so touching either control rewrites both.
  const auto lineEnd = [](const QComboBox& list, const TIntegerEdit& size) {
    return Integer(LineEndCode(static_cast<uint8_t>(SelectedCode(list)), size.Value()));
  };
  if (has(piName)) object.SetProperty(piName, StoredText(*nameEdit_));
  if (has(piText)) object.SetProperty(piText, StoredText(*textEdit_));
  if (has(piBounds)) {
    TRect r;
    r.Left = Stored(leftEdit_->Value(), unitScale_);
    r.Top = Stored(topEdit_->Value(), unitScale_);
    // Position and size are rounded separately, so moving an object cannot change its stored
    // width. At scale 1, left 10.4 and width 5.4 give 10 and 15, while rounding their sum 15.8
    // would give 16. The addition runs in 64 bits so that it cannot overflow before it is
    // saturated.
    r.Right = SaturatedInt32(int64_t(r.Left) + Stored(widthEdit_->Value(), unitScale_));
    r.Bottom = SaturatedInt32(int64_t(r.Top) + Stored(heightEdit_->Value(), unitScale_));
    object.SetProperty(piBounds, TPropertyValue::Rect(r));
  }
  // With no entry selected nothing is written; SelectedCode would otherwise turn that state into
  // code 0.
  if (has(piTextHAlign) && textXAlignBox_->currentIndex() >= 0)
    object.SetProperty(piTextHAlign, Integer(SelectedCode(*textXAlignBox_)));
  // Margin and line width scale by a fixed factor, independent of the display unit that unitScale_
  // stands for.
  if (has(piTextMargin)) object.SetProperty(piTextMargin, Integer(Stored(marginEdit_->Value(), QuarterPointUnits)));
  if (has(piTextVAlign) && textYAlignBox_->currentIndex() >= 0)
    object.SetProperty(piTextVAlign, Integer(SelectedCode(*textYAlignBox_)));
  if (has(piLineWidth)) object.SetProperty(piLineWidth, Integer(Stored(lineWidthEdit_->Value(), QuarterPointUnits)));
  if (has(piLineColor)) object.SetProperty(piLineColor, Integer(static_cast<int32_t>(lineColorPanel_->Color())));
  if (has(piFillColor)) object.SetProperty(piFillColor, Integer(static_cast<int32_t>(fillColorPanel_->Color())));
  if (has(piTextColor)) object.SetProperty(piTextColor, Integer(static_cast<int32_t>(textColorPanel_->Color())));
  if (has(piLineStart)) object.SetProperty(piLineStart, lineEnd(*lineStartBox_, *lineStartEdit_));
  if (has(piLineEnd)) object.SetProperty(piLineEnd, lineEnd(*lineEndBox_, *lineEndEdit_));
  if (has(piLineStyle)) object.SetProperty(piLineStyle, Integer(SelectedCode(*lineStyleBox_)));
  if (has(piCornerRadius))
    object.SetProperty(piCornerRadius, Integer(Stored(cornerRadiusEdit_->Value(), unitScale_)));
  if (has(piFlowchartLayout) && layoutBox_->currentIndex() >= 0)
    object.SetProperty(piFlowchartLayout, Integer(SelectedCode(*layoutBox_)));
  if (has(piCurveType) && curveTypeBox_->currentIndex() >= 0)
    object.SetProperty(piCurveType, Integer(SelectedCode(*curveTypeBox_)));
  // The form keeps ownership of both working copies and passes plain pointers. A null mask is
  // still written once maskEdited_ is set, whereas a null picture is not.
  if (has(piBitmap) && editedBitmap_) object.SetProperty(piBitmap, TPropertyValue::Bitmap(editedBitmap_.get()));
  if (has(piColorKeyMask) && maskEdited_)
    object.SetProperty(piColorKeyMask, TPropertyValue::Bitmap(editedMask_.get()));
  if (has(piHalftone)) object.SetProperty(piHalftone, Integer(halftoneCheckBox_->isChecked()));
  if (has(piOpacity)) object.SetProperty(piOpacity, Integer(OpacityFromPercent(alphaValueEdit_->Value())));
  if (has(piLinkPoints)) object.SetProperty(piLinkPoints, TPropertyValue::Points(linkPoints_));
  if (has(piAnchors)) {
    // The bits beyond the six boxes are kept as they were read.
    uint8_t anchors = anchorsRead_ & 0xC0;
    // The box index is the bit number. If 0x81 was read and only boxes 1 and 2 are ticked, the
    // result is 0x80 | 0x02 | 0x04 = 0x86.
    for (int bit = 0; bit < 6; ++bit)
      if (anchorBoxes_[bit]->isChecked()) anchors |= uint8_t(1 << bit);
    object.SetProperty(piAnchors, Integer(anchors));
  }
  // Stored as a float in radians, so 90 degrees becomes about 1.5708.
  if (has(piRotationAngle))
    object.SetProperty(piRotationAngle, TPropertyValue::Float(RadiansFromDegrees(angleEdit_->Value())));
  if (has(piInnerBounds)) object.SetProperty(piInnerBounds, Integer(innerBoundsBox_->isChecked()));
}

bool EditObjectProperties(TBaseObject& object, const TPropertyEditorOptions& options)
{
  TPropertyEditorForm form(object, options);
  const bool confirmed = form.exec() == QDialog::Accepted;
  SetLastPropertyPage(form.PageControl()->currentIndex());
  if (!confirmed || form.ChangedProperties() == 0) return false;
  form.WriteChanges(object);
  return true;
}

bool EditSelectionProperties(TBaseObjectList& list, const TPropertyEditorOptions& options)
{
  const int count = list.SelectedCount();
  if (count == 0) return false;
  // The caller's options are const, so the group flag is cleared in a copy.
  TPropertyEditorOptions outside = options;
  outside.InsideGroup = false;
  if (count == 1) return EditObjectProperties(*list.LastSelected(), outside);

  // Declared before the form, which keeps a reference to it, and loaded first because the form
  // fills its controls from it.
  TPropertyObject holder;
  holder.LoadFromSelection(list);
  TPropertyEditorForm form(holder, outside);
  const bool confirmed = form.exec() == QDialog::Accepted;
  SetLastPropertyPage(form.PageControl()->currentIndex());
  const uint32_t changed = form.ChangedProperties();
  if (!confirmed || changed == 0) return false;
  form.WriteChanges(holder);
  // A colour key gives every picture the mask of its own pixels; the holder's mask is the first one's.
  const std::optional<TColor> key = form.ColorKey();
  // With a key, the mask bit is withheld so that the first picture's mask is not spread to the
  // others. This call must precede the loop below, which then builds each mask from the picture
  // just written when the bitmap was changed too.
  holder.WriteBackToSelection(key ? changed & ~PropertyBit(piColorKeyMask) : changed);
  if (key && (changed & PropertyBit(piColorKeyMask))) {
    for (TBaseObject* obj : list) {
      if (!obj->Selected || !obj->SupportsProperty(piColorKeyMask) || !obj->SupportsProperty(piBitmap)) continue;
      const TLinearBitmap* picture = obj->GetProperty(piBitmap).AsBitmap();
      // An object without a picture has no pixels to build a mask from and keeps what it has.
      if (!picture || !picture->Present()) continue;
      // The key is worked out anew for each picture, as the same colour has to be matched in that
      // picture's own pixels.
      const std::unique_ptr<TLinearBitmap> mask = MakeKeyMask(*picture, KeyOfColor(*picture, *key));
      obj->SetProperty(piColorKeyMask, TPropertyValue::Bitmap(mask.get()));
    }
  }
  return true;
}

} // namespace vt
