// The property editor's window: its rows, filling them from the object, and the control handlers.
// Checking and writing the values is in PropertyEditorValues.cpp, the picture buttons are in
// PropertyEditorPictures.cpp.
#include "dialogs/PropertyEditor.h"

#include "dialogs/ColorSwatch.h"
#include "dialogs/LinkEditor.h"
#include "dialogs/PropertyLists.h"
#include "expr/widgets/ValueEdits.h"
#include "imaging/LinearBitmap.h"
#include "model/ObjectList.h"
#include "model/PropertyObject.h"
#include "objects/DashStyles.h"
#include "objects/FlowchartObject.h"
#include "objects/LineEnds.h"
#include "services/DisplayUnits.h"
#include "services/StoredText.h"
#include "services/UiText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vt {

namespace {

// Controls begin here in every row; the caption takes the room before.
constexpr int CaptionWidth = 136;
constexpr int RowHeight = 24;
constexpr int AnchorsRowHeight = 40;

// Fill tests the mask this way before it reads a property, so GetProperty is not asked there for
// one whose bit is clear.
bool Has(uint32_t mask, int id) { return mask & PropertyBit(id); }

// The code goes into the item's data, so entries are looked up by code and their order is free.
// The list is cleared first, so filling a box again replaces its entries.
void FillList(QComboBox& box, std::span<const TListEntry> entries)
{
  box.clear();
  for (const TListEntry& entry : entries) box.addItem(UiText(entry.Text), entry.Code);
}

// findData answers -1 for a code the list does not hold, and index -1 leaves the box with nothing
// selected rather than with a wrong entry.
void SelectCode(QComboBox& box, int32_t code) { box.setCurrentIndex(box.findData(code)); }

// A scroll box of rows, one tab of the window.
QWidget& AddPage(QTabWidget& tabs, const char* name, const QString& caption)
{
  auto* scroll = new QScrollArea(&tabs);
  scroll->setObjectName(QString::fromLatin1(name));
  // The inner widget follows the width of the scroll area, so rows widen with the window.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* page = new QWidget(scroll);
  auto* rows = new QVBoxLayout(page);
  rows->setContentsMargins(0, 4, 0, 4);
  rows->setSpacing(0);
  // This stretch must stay the last item of the layout: it takes the spare height, which keeps the
  // rows together at the top, and AddRow inserts each row just before it.
  rows->addStretch();
  scroll->setWidget(page);
  tabs.addTab(scroll, caption);
  return *page;
}

} // namespace

// Every row is built whatever the object is, and Fill then hides those the mask does not name. The
// pages must be added in this order, because GeneralPage and StylePage are used as tab indexes.
TPropertyEditorForm::TPropertyEditorForm(TBaseObject& object, const TPropertyEditorOptions& options, QWidget* owner)
    : TStyleForm(owner), object_(object), options_(options), mask_(object.GetPropertyMask()),
      unitScale_(DisplayUnit(options.DisplayUnits).UnitsPerUnit)
{
  setObjectName(QStringLiteral("PropertyEditorForm"));
  setMinimumWidth(220);
  auto* layout = new QVBoxLayout(this);
  pageControl_ = new QTabWidget(this);
  pageControl_->setObjectName(QStringLiteral("PageControl"));
  BuildGeneralPage(AddPage(*pageControl_, "GeneralSheet", UiText("General")));
  BuildStylePage(AddPage(*pageControl_, "StyleSheet", UiText("Style")));
  layout->addWidget(pageControl_, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  okButton_ = new QPushButton(UiText("OK"), this);
  okButton_->setObjectName(QStringLiteral("OKButton"));
  okButton_->setDefault(true);
  auto* cancel = new QPushButton(UiText("Cancel"), this);
  cancel->setObjectName(QStringLiteral("CancelButton"));
  // A push button in a dialog is auto-default unless told otherwise, and would take the default
  // role from OK while it has the focus.
  cancel->setAutoDefault(false);
  buttons->addWidget(okButton_);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  // The window closes only when CheckTouchedValues returns true; otherwise it stays open with the
  // entries as they are.
  connect(okButton_, &QPushButton::clicked, this, [this] {
    if (CheckTouchedValues()) accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // The order matters. Filling before the handlers are connected keeps the object's own values
  // from being taken for the user's edits, and the captions are measured last because Fill decides
  // which rows show and sets the link point caption.
  Fill();
  ConnectHandlers();
  AlignCaptions();
  resize(440, 460);
}

TPropertyEditorForm::~TPropertyEditorForm() = default;

// Makes a row holding only its caption and returns it; the caller appends the controls to the
// row's layout from left to right. An id need not be unique: the four bounds rows share piBounds.
QWidget* TPropertyEditorForm::AddRow(QWidget& page, int id, const QString& caption, const QString& hint, int height)
{
  auto* row = new QWidget(&page);
  row->setFixedHeight(height);
  row->setToolTip(hint);
  auto* controls = new QHBoxLayout(row);
  controls->setContentsMargins(4, 0, 4, 0);
  controls->setSpacing(4);
  auto* label = new QLabel(caption, row);
  controls->addWidget(label);
  // Relies on page coming from AddPage, whose layout is a QVBoxLayout ending in a stretch. For the
  // first row count() is 1, so it goes in at 0; the second goes in at 1, again before the stretch.
  auto* rows = static_cast<QVBoxLayout*>(page.layout());
  rows->insertWidget(rows->count() - 1, row);
  // The page being built is the last tab added.
  rows_.push_back({id, pageControl_->count() - 1, row, label});
  return row;
}

// min, max and spin are in the unit the box shows, not in document units. An empty format leaves
// the box with its own number format.
TFloatEdit* TPropertyEditorForm::AddFloatBox(QWidget& row, const char* name, long double min, long double max,
                                             long double spin, const QString& format)
{
  auto* box = new TFloatEdit(&row);
  box->setObjectName(QString::fromLatin1(name));
  box->SetMin(min);
  box->SetMax(max);
  box->SetSpinIncrement(spin);
  if (!format.isEmpty()) box->SetFormatString(format);
  row.layout()->addWidget(box);
  return box;
}

QLabel* TPropertyEditorForm::AddUnitLabel(QWidget& row, const QString& unit)
{
  auto* label = new QLabel(unit, &row);
  label->setMinimumWidth(48);
  row.layout()->addWidget(label);
  return label;
}

QComboBox* TPropertyEditorForm::AddList(QWidget& row, const char* name)
{
  auto* box = new QComboBox(&row);
  box->setObjectName(QString::fromLatin1(name));
  row.layout()->addWidget(box);
  return box;
}

QPushButton* TPropertyEditorForm::AddButton(QWidget& row, const char* name, const QString& caption)
{
  auto* button = new QPushButton(caption, &row);
  button->setObjectName(QString::fromLatin1(name));
  // Keeps OK the default button when one of these has the focus, as with Cancel.
  button->setAutoDefault(false);
  row.layout()->addWidget(button);
  return button;
}

TColorSwatch* TPropertyEditorForm::AddSwatch(QWidget& row, const char* name)
{
  auto* swatch = new TColorSwatch(&row);
  swatch->setObjectName(QString::fromLatin1(name));
  swatch->setFixedWidth(96);
  row.layout()->addWidget(swatch);
  return swatch;
}

void TPropertyEditorForm::BuildGeneralPage(QWidget& page)
{
  QWidget* row = AddRow(page, piName, UiText("Name:"));
  nameEdit_ = new QLineEdit(row);
  nameEdit_->setObjectName(QStringLiteral("NameEdit"));
  row->layout()->addWidget(nameEdit_);

  row = AddRow(page, piText, UiText("Text:"));
  textEdit_ = new QLineEdit(row);
  textEdit_->setObjectName(QStringLiteral("TextEdit"));
  row->layout()->addWidget(textEdit_);

  // Left empty here, unlike the vertical list: its entries depend on whether the object takes
  // block alignments only, which Fill finds out.
  textXAlignBox_ = AddList(*AddRow(page, piTextHAlign, UiText("Horizontal text alignment:")), "TextXAlignBox");
  textYAlignBox_ = AddList(*AddRow(page, piTextVAlign, UiText("Vertical text alignment:")), "TextYAlignBox");
  FillList(*textYAlignBox_, VerticalAlignments);

  // Stored as document units in int32: every box below stops where the stored value would not fit.
  const QString quarterPoints = UiText("\u00bc points");
  const long double marginMax = StoredUnitsLimit(QuarterPointUnits);
  row = AddRow(page, piTextMargin, UiText("Text margin:"), UiText("Margin for non-centered text"));
  marginEdit_ = AddFloatBox(*row, "MarginEdit", 0, marginMax, 8, QStringLiteral("0.##"));
  AddUnitLabel(*row, quarterPoints);

  const TDisplayUnit& unit = DisplayUnit(options_.DisplayUnits);
  const long double limit = StoredUnitsLimit(unitScale_);
  const QString picture = QString::fromStdString(unit.NumberPicture());
  const QString position = UiText("Distance from top left corner");
  // Left and Top may be negative, down to -limit, while sizes begin at 0. Box is the address of
  // the member that the loop sets to the new control. All four rows carry piBounds, so they are
  // shown or hidden together.
  const struct {
    const char* Name;
    QString Caption;
    QString Hint;
    long double Min;
    TFloatEdit** Box;
  } boxes[] = {{"LeftEdit", UiText("Left:"), position, -limit, &leftEdit_},
               {"TopEdit", UiText("Top:"), position, -limit, &topEdit_},
               {"WidthEdit", UiText("Width:"), {}, 0, &widthEdit_},
               {"HeightEdit", UiText("Height:"), {}, 0, &heightEdit_}};
  for (const auto& box : boxes) {
    row = AddRow(page, piBounds, box.Caption, box.Hint);
    *box.Box = AddFloatBox(*row, box.Name, box.Min, limit, 1, picture);
    AddUnitLabel(*row, UiText(unit.Label));
  }

  row = AddRow(page, piRotationAngle, UiText("Rotation angle:"));
  // Takes more than two full turns either way, and one spin step is a quarter turn.
  angleEdit_ = AddFloatBox(*row, "AngleEdit", -1000, 1000, 90, QStringLiteral("0.##"));
  AddUnitLabel(*row, QStringLiteral("\u00b0"));

  row = AddRow(page, piBitmap, UiText("Bitmap:"));
  editBitmapButton_ = AddButton(*row, "EditBitmapButton", UiText("Edit"));
  exportBitmapButton_ = AddButton(*row, "ExportBitmapButton", UiText("Export"));

  row = AddRow(page, piMetafile, UiText("Metafile:"));
  exportMetafileButton_ = AddButton(*row, "ExportMetafileButton", UiText("Export"));
  static_cast<QHBoxLayout*>(row->layout())->addStretch();

  // The caption is empty for now; ShowLinkPointCount writes the number of points into it.
  row = AddRow(page, piLinkPoints, QString());
  editLinksButton_ = AddButton(*row, "EditLinksButton", UiText("Edit"));
  clearLinksButton_ = AddButton(*row, "ClearLinksButton", UiText("Clear"));

  row = AddRow(page, piInnerBounds, UiText("Link positions:"));
  innerBoundsBox_ = new QCheckBox(UiText("Inner bounds"), row);
  innerBoundsBox_->setObjectName(QStringLiteral("InnerBoundsBox"));
  row->layout()->addWidget(innerBoundsBox_);

  row = AddRow(page, piAnchors, UiText("Anchors:"), UiText("Anchors used when resizing group"), AnchorsRowHeight);
  // The order of this table is the order of the bits in the stored anchors value, and Fill and
  // AnchorBoxClick count on it: bits 0 to 3 are the sides, 4 and 5 the scalings. Moving an entry
  // would give its box the meaning of another bit.
  const struct {
    const char* Name;
    const char* Glyph;
    const char* Hint;
  } anchors[] = {{"LeftAnchorBox", "\u2190", Translatable("Left")},
                 {"RightAnchorBox", "\u2192", Translatable("Right")},
                 {"TopAnchorBox", "\u2191", Translatable("Top")},
                 {"BottomAnchorBox", "\u2193", Translatable("Bottom")},
                 {"HorzScaleAnchorBox", "\u2194", Translatable("Horizontal scaling")},
                 {"VertScaleAnchorBox", "\u2195", Translatable("Vertical scaling")}};
  for (int bit = 0; bit < 6; ++bit) {
    auto* box = new QCheckBox(QString::fromUtf8(anchors[bit].Glyph), row);
    box->setObjectName(QString::fromLatin1(anchors[bit].Name));
    box->setToolTip(UiText(anchors[bit].Hint));
    row->layout()->addWidget(box);
    anchorBoxes_[bit] = box;
  }
  static_cast<QHBoxLayout*>(row->layout())->addStretch();
}

// The rows made here also decide whether the Style tab appears at all: Fill hides the tab when
// none of them is shown.
void TPropertyEditorForm::BuildStylePage(QWidget& page)
{
  const QString quarterPoints = UiText("\u00bc points");
  QWidget* row = AddRow(page, piLineWidth, UiText("Line width:"));
  lineWidthEdit_ = AddFloatBox(*row, "LineWidthEdit", 0, 100, 1, QStringLiteral("0.##"));
  AddUnitLabel(*row, quarterPoints);

  // Builds one row with two controls for a single property, the marker's style and its size. The
  // list is returned and the size box comes back through the reference, so one lambda sets both
  // members for either end of the line.
  const auto lineEnd = [&](int id, const QString& caption, const char* listName, const char* sizeName,
                           TIntegerEdit*& size) {
    QWidget* endRow = AddRow(page, id, caption);
    QComboBox* list = AddList(*endRow, listName);
    for (const TMarkerStyleInfo& style : MarkerStyles)
      list->addItem(UiText(std::string(style.Name)), static_cast<int>(style.Code));
    size = new TIntegerEdit(endRow);
    size->setObjectName(QString::fromLatin1(sizeName));
    size->SetMin(1);
    // The size on show when the line end has no marker, as Fill then leaves this box alone.
    size->SetValue(2);
    size->SetSpinIncrement(1);
    size->setMaximumWidth(64);
    endRow->layout()->addWidget(size);
    return list;
  };
  lineStartBox_ = lineEnd(piLineStart, UiText("Line start:"), "LineStartBox", "LineStartEdit", lineStartEdit_);
  lineEndBox_ = lineEnd(piLineEnd, UiText("Line end:"), "LineEndBox", "LineEndEdit", lineEndEdit_);

  lineStyleBox_ = AddList(*AddRow(page, piLineStyle, UiText("Line style:")), "LineStyleBox");
  lineStyleBox_->setMaxVisibleItems(15);
  for (const TDashStyle& style : DashStyles) lineStyleBox_->addItem(UiText(std::string(style.Name)), style.Code);

  row = AddRow(page, piOpacity, UiText("Opacity:"));
  alphaValueEdit_ = AddFloatBox(*row, "AlphaValueEdit", 0, 100, 10, QStringLiteral("0"));
  AddUnitLabel(*row, QStringLiteral("%"));

  row = AddRow(page, piCornerRadius, UiText("Corner radius:"), UiText("Radius of corner arc"));
  // The limit follows the display unit, so that the radius still fits a stored 32-bit value once
  // it is scaled to document units.
  cornerRadiusEdit_ = AddFloatBox(*row, "CornerRadiusEdit", 0, StoredUnitsLimit(unitScale_), 0.1L,
                                  QStringLiteral("0.##"));
  AddUnitLabel(*row, UiText(DisplayUnit(options_.DisplayUnits).Label));

  row = AddRow(page, piLineColor, UiText("Line color:"));
  lineColorPanel_ = AddSwatch(*row, "LineColorPanel");
  lineColorClear_ = AddButton(*row, "Button1", UiText("Clear"));
  static_cast<QHBoxLayout*>(row->layout())->addStretch();
  row = AddRow(page, piFillColor, UiText("Fill color:"));
  fillColorPanel_ = AddSwatch(*row, "FillColorPanel");
  fillColorClear_ = AddButton(*row, "Button2", UiText("Clear"));
  static_cast<QHBoxLayout*>(row->layout())->addStretch();
  // Only the line and fill colors get a Clear button, which sets clNone; the text color can be
  // changed but not cleared.
  row = AddRow(page, piTextColor, UiText("Text color:"));
  textColorPanel_ = AddSwatch(*row, "TextColorPanel");
  static_cast<QHBoxLayout*>(row->layout())->addStretch();

  row = AddRow(page, piColorKeyMask, UiText("Transparent color key:"));
  colorKeyButton_ = AddButton(*row, "ColorKeyButton", UiText("Set"));
  static_cast<QHBoxLayout*>(row->layout())->addStretch();

  row = AddRow(page, piHalftone, UiText("Bitmap scaling:"));
  halftoneCheckBox_ = new QCheckBox(UiText("Halftone"), row);
  halftoneCheckBox_->setObjectName(QStringLiteral("HalftoneCheckBox"));
  row->layout()->addWidget(halftoneCheckBox_);

  layoutBox_ = AddList(*AddRow(page, piFlowchartLayout, UiText("Layout:")), "LayoutBox");
  for (const TFlowchartLayoutInfo& layout : FlowchartLayouts)
    layoutBox_->addItem(UiText(std::string(layout.Name)), layout.Code);

  curveTypeBox_ = AddList(*AddRow(page, piCurveType, UiText("Curve type:")), "CurveTypeBox");
  FillList(*curveTypeBox_, CurveTypes);
}

// Answers from the first row with this id, which is enough for piBounds because its four rows are
// hidden together. isHidden reports what Fill set on the row itself, so the answer also holds
// before the window is shown and for a row on the tab behind.
bool TPropertyEditorForm::RowShown(int id) const
{
  for (const TRow& row : rows_)
    if (row.Id == id) return !row.Widget->isHidden();
  return false;
}

// Gives the first caption where several rows share an id, so piBounds answers with that of the
// left edge. An id without a row gives an empty string.
QString TPropertyEditorForm::RowCaption(int id) const
{
  for (const TRow& row : rows_)
    if (row.Id == id) return row.Caption->text();
  return {};
}

// Shows the rows the mask names and copies their values from the object into the controls,
// converting from stored to shown units. It also keeps the link points, pictures and anchors that
// the button and checkbox handlers work with. Nothing is written to the object here.
void TPropertyEditorForm::Fill()
{
  const TBaseObject& object = object_;
  const uint32_t m = mask_;
  // A TPropertyObject stands for a selection of several objects, so the title gives their number,
  // or 0 without a list. editedObject_ is set only for a single object; EditLinksButtonClick hands
  // it on to the link editor.
  if (const auto* holder = dynamic_cast<const TPropertyObject*>(&object)) {
    const int count = holder->EditedList ? holder->EditedList->SelectedCount() : 0;
    setWindowTitle(UiTextFormat("Properties (%d objects)", QString::number(count)));
  } else {
    setWindowTitle(UiText("Properties"));
    editedObject_ = &object_;
  }

  bool styleShown = false;
  for (const TRow& row : rows_) {
    // The color key row needs the bitmap as well as the key, so it takes two bits; every other row
    // follows the bit of its own id.
    const bool shown = row.Id == piColorKeyMask ? Has(m, piBitmap) && Has(m, piColorKeyMask) : Has(m, row.Id);
    row.Widget->setHidden(!shown);
    styleShown = styleShown || (shown && row.Page == StylePage);
  }

  const auto integer = [&](int id) { return object.GetProperty(id).AsInteger(); };
  if (Has(m, piName)) nameEdit_->setText(FromStoredText(object.GetProperty(piName).AsText()));
  if (Has(m, piText)) textEdit_->setText(FromStoredText(object.GetProperty(piText).AsText()));
  if (Has(m, piTextHAlign)) {
    const bool blockOnly = Has(m, piBlockAlignOnly);
    // The list must be filled before a code can be looked up in it. When only block alignments are
    // offered, the stored value is first passed through BlockAlignment, so that the lookup uses a
    // code meant for that list.
    FillList(*textXAlignBox_, HorizontalAlignments(blockOnly));
    const int32_t value = integer(piTextHAlign);
    SelectCode(*textXAlignBox_, blockOnly ? BlockAlignment(value) : value);
  }
  if (Has(m, piTextVAlign)) SelectCode(*textYAlignBox_, integer(piTextVAlign));
  // A stored margin of 8 * QuarterPointUnits shows as 8.
  if (Has(m, piTextMargin)) marginEdit_->SetValue(integer(piTextMargin) / QuarterPointUnits);
  if (Has(m, piBounds)) {
    const TRect r = object.GetProperty(piBounds).AsRect();
    leftEdit_->SetValue(r.Left / unitScale_);
    topEdit_->SetValue(r.Top / unitScale_);
    // Widened to 64 bits because the difference of two 32-bit edges may not fit in 32: from
    // -2000000000 to 2000000000 is 4000000000, beyond the largest int32_t, 2147483647.
    widthEdit_->SetValue((int64_t(r.Right) - r.Left) / unitScale_);
    heightEdit_->SetValue((int64_t(r.Bottom) - r.Top) / unitScale_);
  }
  if (Has(m, piLineWidth)) lineWidthEdit_->SetValue(integer(piLineWidth) / QuarterPointUnits);
  if (Has(m, piLineColor)) lineColorPanel_->SetColor(static_cast<TColor>(integer(piLineColor)));
  if (Has(m, piFillColor)) fillColorPanel_->SetColor(static_cast<TColor>(integer(piFillColor)));
  if (Has(m, piTextColor)) textColorPanel_->SetColor(static_cast<TColor>(integer(piTextColor)));
  // One stored code holds both the style and the size of a marker. The size is taken from it only
  // when an entry after the first is selected; with the first entry, or with a style the list does
  // not have (index -1), the box keeps its starting 2.
  const auto showLineEnd = [&](int id, QComboBox& list, TIntegerEdit& size) {
    const int32_t code = integer(id);
    SelectCode(list, MarkerStyleOf(code));
    if (list.currentIndex() > 0) size.SetValue(MarkerSizeOf(code));
  };
  if (Has(m, piLineStart)) showLineEnd(piLineStart, *lineStartBox_, *lineStartEdit_);
  if (Has(m, piLineEnd)) showLineEnd(piLineEnd, *lineEndBox_, *lineEndEdit_);
  if (Has(m, piLineStyle)) SelectCode(*lineStyleBox_, integer(piLineStyle));
  if (Has(m, piCornerRadius)) cornerRadiusEdit_->SetValue(integer(piCornerRadius) / unitScale_);
  if (Has(m, piFlowchartLayout)) SelectCode(*layoutBox_, integer(piFlowchartLayout));
  if (Has(m, piCurveType)) SelectCode(*curveTypeBox_, integer(piCurveType));
  // The object keeps the angle in radians, the box shows degrees: pi / 2 appears as 90.
  if (Has(m, piRotationAngle)) angleEdit_->SetValue(DegreesFromRadians(object.GetProperty(piRotationAngle).AsFloat()));
  if (Has(m, piMetafile)) metafile_ = object.GetProperty(piMetafile).AsMetafile();
  if (Has(m, piBitmap)) {
    sourceBitmap_ = object.GetProperty(piBitmap).AsBitmap();
    // The mask is read only along with a bitmap, the same condition under which the color key row
    // is shown.
    if (Has(m, piColorKeyMask)) sourceMask_ = object.GetProperty(piColorKeyMask).AsBitmap();
  }
  if (Has(m, piHalftone)) halftoneCheckBox_->setChecked(integer(piHalftone) != 0);
  if (Has(m, piOpacity)) alphaValueEdit_->SetValue(PercentFromOpacity(integer(piOpacity)));
  if (Has(m, piInnerBounds)) innerBoundsBox_->setChecked(integer(piInnerBounds) != 0);
  if (Has(m, piLinkPoints)) {
    // The window works on this copy: the Edit and Clear buttons change linkPoints_, not the
    // object.
    linkPoints_ = object.GetProperty(piLinkPoints).AsPoints();
    ShowLinkPointCount();
  }
  if (Has(m, piAnchors)) {
    anchorsRead_ = static_cast<uint8_t>(integer(piAnchors));
    // A value of 5 is bits 0 and 2, so it checks the left and top boxes and clears the other four.
    for (int bit = 0; bit < 6; ++bit) anchorBoxes_[bit]->setChecked(anchorsRead_ & (1 << bit));
    // The four side boxes are disabled but still show the bits that were read, and the two scaling
    // boxes stay usable.
    if (Has(m, piNoEdgeAnchors))
      for (int bit = 0; bit < 4; ++bit) anchorBoxes_[bit]->setEnabled(false);
    // Anchors matter only inside a group; outside one their caption is grey, the boxes stay usable.
    if (!options_.InsideGroup) {
      for (const TRow& row : rows_) {
        if (row.Id != piAnchors) continue;
        // Only the color of the disabled state is borrowed; the label itself stays enabled.
        QPalette grey = row.Caption->palette();
        grey.setColor(QPalette::WindowText, grey.color(QPalette::Disabled, QPalette::WindowText));
        row.Caption->setPalette(grey);
      }
    }
  }
  // Hides the whole tab when no style row applies. showEvent checks for this before it returns to
  // the last page used.
  pageControl_->setTabVisible(StylePage, styleShown);
}

// The least width is 136 - 8 = 128, since AddRow puts a margin of 4 before the caption and a
// spacing of 4 after it: 4 + 128 + 4 brings the controls to 136. A shown caption 150 wide moves
// them all to 158.
void TPropertyEditorForm::AlignCaptions()
{
  // The controls of all rows begin in one column, right of the longest caption shown (in this language and
  // font).
  int width = CaptionWidth - 8;
  for (const TRow& row : rows_)
    if (!row.Widget->isHidden()) width = std::max(width, row.Caption->sizeHint().width());
  // Hidden rows get the width too, though their captions did not count in measuring it.
  for (const TRow& row : rows_) row.Caption->setFixedWidth(width);
}

// Has to be called after each change of linkPoints_, as the caption is plain text and does not
// follow the list by itself.
void TPropertyEditorForm::ShowLinkPointCount()
{
  for (const TRow& row : rows_)
    if (row.Id == piLinkPoints)
      row.Caption->setText(UiTextFormat("%d link points defined", QString::number(linkPoints_.size())));
}

// Ties each control to the id of the property it edits, so that a change reaches Touch with that
// id. It must run after Fill: currentIndexChanged is also emitted when code selects an entry,
// whereas textEdited and clicked come only from the user.
void TPropertyEditorForm::ConnectHandlers()
{
  // Makes a handler for one property. The id is captured by value, as the handler is called long
  // after this method has returned.
  const auto touch = [this](int id) { return [this, id] { Touch(id); }; };
  connect(nameEdit_, &QLineEdit::textEdited, this, touch(piName));
  connect(textEdit_, &QLineEdit::textEdited, this, touch(piText));
  connect(textXAlignBox_, &QComboBox::currentIndexChanged, this, touch(piTextHAlign));
  connect(textYAlignBox_, &QComboBox::currentIndexChanged, this, touch(piTextVAlign));
  connect(marginEdit_, &TValueEdit::OnChangeValue, this, touch(piTextMargin));
  // The bounds are one property with four boxes, so editing any of them touches the whole
  // rectangle.
  for (TFloatEdit* box : {leftEdit_, topEdit_, widthEdit_, heightEdit_})
    connect(box, &TValueEdit::OnChangeValue, this, touch(piBounds));
  connect(angleEdit_, &TValueEdit::OnChangeValue, this, touch(piRotationAngle));
  connect(innerBoundsBox_, &QCheckBox::clicked, this, touch(piInnerBounds));
  // Anchors do not go straight to Touch because checking one box may clear others. clicked is not
  // emitted by setChecked, so the boxes cleared in AnchorBoxClick do not call it again.
  for (int bit = 0; bit < 6; ++bit)
    connect(anchorBoxes_[bit], &QCheckBox::clicked, this, [this, bit] { AnchorBoxClick(bit); });
  connect(lineWidthEdit_, &TValueEdit::OnChangeValue, this, touch(piLineWidth));
  // The style list and the size box of a line end report the same id, because both go into one
  // stored code.
  connect(lineStartBox_, &QComboBox::currentIndexChanged, this, touch(piLineStart));
  connect(lineStartEdit_, &TValueEdit::OnChangeValue, this, touch(piLineStart));
  connect(lineEndBox_, &QComboBox::currentIndexChanged, this, touch(piLineEnd));
  connect(lineEndEdit_, &TValueEdit::OnChangeValue, this, touch(piLineEnd));
  connect(lineStyleBox_, &QComboBox::currentIndexChanged, this, touch(piLineStyle));
  connect(alphaValueEdit_, &TValueEdit::OnChangeValue, this, touch(piOpacity));
  connect(cornerRadiusEdit_, &TValueEdit::OnChangeValue, this, touch(piCornerRadius));
  connect(halftoneCheckBox_, &QCheckBox::clicked, this, touch(piHalftone));
  connect(layoutBox_, &QComboBox::currentIndexChanged, this, touch(piFlowchartLayout));
  connect(curveTypeBox_, &QComboBox::currentIndexChanged, this, touch(piCurveType));

  // The inner handler copies panel and id, since the parameters of this lambda are gone by the
  // time a swatch is clicked.
  const auto swatch = [this](TColorSwatch* panel, int id) {
    connect(panel, &TColorSwatch::Clicked, this, Guarded(this, [this, panel, id] { ChooseSwatchColor(*panel, id); }));
  };
  swatch(lineColorPanel_, piLineColor);
  swatch(fillColorPanel_, piFillColor);
  swatch(textColorPanel_, piTextColor);
  const auto clear = [this](QPushButton* button, TColorSwatch* panel, int id) {
    connect(button, &QPushButton::clicked, this, [this, panel, id] {
      // clNone is how the window holds "no color". Touch is called by hand here, as in
      // ChooseSwatchColor, because the swatch has only its Clicked signal connected.
      panel->SetColor(clNone);
      Touch(id);
    });
  };
  clear(lineColorClear_, lineColorPanel_, piLineColor);
  clear(fillColorClear_, fillColorPanel_, piFillColor);

  connect(editLinksButton_, &QPushButton::clicked, this, Guarded(this, [this] { EditLinksButtonClick(); }));
  connect(clearLinksButton_, &QPushButton::clicked, this, [this] { ClearLinksButtonClick(); });
  connect(editBitmapButton_, &QPushButton::clicked, this, Guarded(this, [this] { EditBitmapButtonClick(); }));
  connect(exportBitmapButton_, &QPushButton::clicked, this, Guarded(this, [this] { ExportBitmapButtonClick(); }));
  connect(exportMetafileButton_, &QPushButton::clicked, this,
          Guarded(this, [this] { ExportMetafileButtonClick(); }));
  connect(colorKeyButton_, &QPushButton::clicked, this, Guarded(this, [this] { ColorKeyButtonClick(); }));
}

void TPropertyEditorForm::AnchorBoxClick(int bit)
{
  // Comes before the early return, so that unchecking a box counts as an edit too.
  Touch(piAnchors);
  if (!anchorBoxes_[bit]->isChecked()) return;
  // Side anchors and scaling anchors exclude each other, disabled boxes included.
  const bool side = bit < 4;
  // Checking box 1 (right) runs over 4 and 5 and clears both scalings; checking box 4 (horizontal
  // scaling) runs over 0 to 3 and clears the sides. Boxes within one group may be combined freely.
  for (int other = side ? 4 : 0; other < (side ? 6 : 4); ++other) anchorBoxes_[other]->setChecked(false);
}

// The color is chosen in a local copy, so a cancelled dialog changes neither the swatch nor what
// counts as touched.
void TPropertyEditorForm::ChooseSwatchColor(TColorSwatch& swatch, int id)
{
  TColor color = swatch.Color();
  if (!ChooseColor(color, this)) return;
  swatch.SetColor(color);
  Touch(id);
}

void TPropertyEditorForm::EditLinksButtonClick()
{
  // Edited as a copy, so that a cancelled editor leaves linkPoints_ as it was. The points are
  // moved back before ShowLinkPointCount, which counts linkPoints_.
  TLinkPoints points = linkPoints_;
  if (!EditLinkPoints(points, editedObject_)) return;
  linkPoints_ = std::move(points);
  Touch(piLinkPoints);
  ShowLinkPointCount();
}

// Empties the window's own list only. It counts as an edit even when the list was already empty.
void TPropertyEditorForm::ClearLinksButtonClick()
{
  linkPoints_.clear();
  Touch(piLinkPoints);
  ShowLinkPointCount();
}

void TPropertyEditorForm::showEvent(QShowEvent* event)
{
  TStyleForm::showEvent(event);
  // A window can be shown more than once. The tab and the focus are chosen the first time only, so
  // showing it again keeps the tab the user was on.
  if (shownOnce_) return;
  shownOnce_ = true;
  const int last = LastPropertyPage();
  // The remembered page may come from another object, so it is used only if it is an existing tab
  // that Fill left visible. The general page goes to the other branch, which also puts the cursor
  // in the name box.
  if (last != GeneralPage && last < pageControl_->count() && pageControl_->isTabVisible(last)) {
    pageControl_->setCurrentIndex(last);
    pageControl_->setFocus();
  } else {
    pageControl_->setCurrentIndex(GeneralPage);
    nameEdit_->setFocus();
  }
}

} // namespace vt
