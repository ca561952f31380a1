/*
 * Turns clicks and wheel turns over the property buttons into new property values, and keeps the
 * glyphs in step with what is being edited. A command reads its starting value through ShownValue,
 * computes the new one in the unit the user sees, and hands the stored form to Apply. Apply writes
 * it to the selected objects or to the default style, then calls UpdatePropertyButtons, which
 * compares each value with shown_ and repaints the glyphs that differ. The same table index serves
 * Buttons and shown_, so both depend on the order of TPropertyKind.
 */
#include "editor/PropertyButtons.h"

#include "dialogs/ColorSwatch.h"
#include "editor/canvas/CanvasInteraction.h"
#include "editor/EditorHost.h"
#include "editor/StatusBar.h"
#include "editor/ToolBar.h"
#include "expr/widgets/ValuePrompts.h"
#include "expr/widgets/ValueText.h"
#include "foundation/Rounding.h"
#include "model/DiagramLayer.h"
#include "model/PropertyObject.h"
#include "objects/ConnectorObject.h"
#include "objects/LineEnds.h"
#include "services/DesignerSetup.h"
#include "services/DisplayUnits.h"
#include "services/UiText.h"

#include <QIcon>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

namespace vt {

namespace {

// A stored width of 889 is one point and reads as 4 quarter points. A single quarter point is
// 222.25, which is stored rounded, as 222.
constexpr double UnitsPerQuarterPoint = 889.0 / 4;
// What the wheel reaches: quarter points of line width, display units of corner radius, marker sizes.
constexpr double MaxStepValue = 100;
// The wheel stops at 1 because size 0 counts as "no size yet" in NextMarker, which replaces it by
// the default. The upper limit also keeps the size within the uint8_t it is cast to.
constexpr int MinMarkerSize = 1;
constexpr int MaxMarkerSize = 100;
constexpr int PromptWidth = 180;

// The rows must stand in the order of TPropertyKind: Info and shown_ are indexed by the enum's
// value, and nothing searches for the Kind. A row out of place would make a button edit another
// property.
const std::array<TPropertyButtonInfo, 7> Buttons = {{
    {TPropertyKind::LineWidth, "LineWidthAction", piLineWidth, -1},
    {TPropertyKind::CornerRadius, "CornerRadiusAction", piCornerRadius, -1},
    {TPropertyKind::LineColor, "LineColorAction", piLineColor, 0},
    {TPropertyKind::FillColor, "FillColorAction", piFillColor, 0xFFFFFF},
    {TPropertyKind::TextColor, "TextColorAction", piTextColor, 0},
    {TPropertyKind::LineStart, "LineStartAction", piLineStart, -1},
    {TPropertyKind::LineEnd, "LineEndAction", piLineEnd, -1},
}};

// A display unit's label without its leading blank, for a place where a blank is written anyway.
QString UnitLabel(const TDisplayUnit& unit) { return UiText(unit.Label).trimmed(); }

} // namespace

const std::array<TPropertyButtonInfo, 7>& PropertyButtons() { return Buttons; }

int32_t NextMarker(int32_t code)
{
  const uint8_t style = MarkerStyleOf(code);
  const auto current = std::find_if(MarkerStyles.begin(), MarkerStyles.end(),
                                    [style](const TMarkerStyleInfo& info) { return info.Code == style; });
  // The test for a style that is not in the list has to come first, since current + 1 may not be
  // formed from end().
  const bool wraps = current == MarkerStyles.end() || current + 1 == MarkerStyles.end();
  const uint8_t next = wraps ? uint8_t(msNone) : (current + 1)->Code;
  const uint8_t size = MarkerSizeOf(code) == 0 ? DefaultMarkerSize : MarkerSizeOf(code);
  return MarkerCode(next, size);
}

std::optional<QString> MarkerStyleName(int32_t code)
{
  for (const TMarkerStyleInfo& info : MarkerStyles) {
    if (info.Code == MarkerStyleOf(code)) return UiText(info.Name);
  }
  return std::nullopt;
}

// Fills shown_ before anything reads it and paints the matching glyphs without asking the host for
// a value. The first UpdatePropertyButtons then repaints just those buttons whose real value
// differs from the table's.
TPropertyCommands::TPropertyCommands(const TCommandParts& parts, TEditorToolBar& toolBar)
    : parts_(parts), toolBar_(toolBar)
{
  for (size_t i = 0; i < Buttons.size(); ++i) {
    shown_[i] = Buttons[i].InitialValue;
    Repaint(Buttons[i].Kind, shown_[i]);
  }
}

const TPropertyButtonInfo& TPropertyCommands::Info(TPropertyKind kind) const
{
  return Buttons[static_cast<size_t>(kind)];
}

// Three sources are tried in order: the active object if it supports the property, the default
// style if its Mask has the property's bit, and last the table's initial value. An active object
// without the property therefore shows the default style's value.
int32_t TPropertyCommands::ShownValue(TPropertyKind kind) const
{
  const TPropertyButtonInfo& info = Info(kind);
  if (const TBaseObject* active = parts_.Host.ActiveObject(); active && active->SupportsProperty(info.PropertyId)) {
    return active->GetProperty(info.PropertyId).AsInteger();
  }
  if (parts_.DefaultProperties.Mask & PropertyBit(info.PropertyId)) {
    return parts_.DefaultProperties.GetProperty(info.PropertyId).AsInteger();
  }
  return info.InitialValue;
}

void TPropertyCommands::UpdatePropertyButtons()
{
  for (const TPropertyButtonInfo& info : Buttons) {
    const int32_t value = ShownValue(info.Kind);
    int32_t& shown = shown_[static_cast<size_t>(info.Kind)];
    if (value == shown) continue;
    shown = value;
    Repaint(info.Kind, value);
  }
}

// The tool bar finds the button by its ActionName and the result is used at once. As the
// constructor already comes here, the tool bar must know all the names in the table by then.
void TPropertyCommands::Repaint(TPropertyKind kind, int32_t value)
{
  QPushButton* button = toolBar_.PropertyButton(QString::fromLatin1(Info(kind).ActionName));
  button->setIcon(QIcon(QPixmap::fromImage(PaintButtonGlyph(kind, value))));
  button->setIconSize({GlyphSize, GlyphSize});
}

void TPropertyCommands::Step(TPropertyKind kind, int direction)
{
  const int32_t value = ShownValue(kind);
  switch (kind) {
  case TPropertyKind::LineWidth: {
    // The step is taken in quarter points, not stored units: 889 is 4, one step up gives 5, stored
    // as 1111 after rounding 1111.25. A width beyond the wheel's range, say 150 quarter points,
    // drops to 100 on a step in either direction.
    const double quarterPoints = std::clamp(value / UnitsPerQuarterPoint + direction, 0.0, MaxStepValue);
    Apply(kind, RoundInt(quarterPoints * UnitsPerQuarterPoint));
    ShowStatus(UiText("Line width") + QStringLiteral(": ") + QString::number(quarterPoints, 'f', 1) +
               QLatin1Char(' ') + UiText("¼ points"));
    break;
  }
  case TPropertyKind::CornerRadius: {
    const TDisplayUnit& unit = DisplayUnit(parts_.Options.DisplayUnits);
    // The radius steps by one whole display unit, so the same turn changes the stored value by a
    // different amount when the unit in the options changes.
    const double radius = std::clamp(value / unit.UnitsPerUnit + direction, 0.0, MaxStepValue);
    Apply(kind, RoundInt(radius * unit.UnitsPerUnit));
    ShowStatus(UiText("Corner radius") + QStringLiteral(": ") + QString::number(radius, 'f', 2) + QLatin1Char(' ') +
               UnitLabel(unit));
    break;
  }
  case TPropertyKind::LineColor:
  // The direction plays no part here: a turn either way sets clNone, and turning back does not
  // restore the colour.
  case TPropertyKind::FillColor: Apply(kind, static_cast<int32_t>(clNone)); break;
  case TPropertyKind::TextColor: break;
  case TPropertyKind::LineStart:
  case TPropertyKind::LineEnd: {
    // Clamping is done in int before the cast. Size 1 turned down stays 1, where a bare uint8_t
    // could reach 0 and, one further down, wrap to 255.
    const int size = std::clamp(MarkerSizeOf(value) + direction, MinMarkerSize, MaxMarkerSize);
    Apply(kind, MarkerCode(MarkerStyleOf(value), static_cast<uint8_t>(size)));
    break;
  }
  }
}

void TPropertyCommands::Click(TPropertyKind kind)
{
  const int32_t value = ShownValue(kind);
  switch (kind) {
  case TPropertyKind::LineWidth: {
    // AskFloat takes this variable as both the value offered and the answer. When it returns
    // false, the command ends before Apply, so no property changes and no undo step is recorded.
    long double quarterPoints = value / UnitsPerQuarterPoint;
    const QString caption = UiText("Line width");
    if (!AskFloat(caption, caption + QStringLiteral(": (") + UiText("¼ points") + QLatin1Char(')'), quarterPoints, 1,
                  PromptWidth, MaxStepValue, 0)) {
      return;
    }
    Apply(kind, RoundInt(static_cast<double>(quarterPoints * UnitsPerQuarterPoint)));
    break;
  }
  case TPropertyKind::CornerRadius: {
    // The prompt goes as far as a radius a document can store, in the unit it shows.
    const TDisplayUnit& unit = DisplayUnit(parts_.Options.DisplayUnits);
    long double radius = value / unit.UnitsPerUnit;
    const QString caption = UiText("Corner radius");
    if (!AskFloat(caption, caption + QStringLiteral(": (") + UnitLabel(unit) + QLatin1Char(')'), radius, 1,
                  PromptWidth, StoredUnitsLimit(unit.UnitsPerUnit), 0)) {
      return;
    }
    // Where the product has no int32 result, the largest storable radius is used instead.
    Apply(kind, CheckedRoundToInt32(radius * unit.UnitsPerUnit).value_or(MaxStoredUnits));
    break;
  }
  case TPropertyKind::LineColor:
  case TPropertyKind::FillColor:
  case TPropertyKind::TextColor: {
    TColor color = static_cast<TColor>(value);
    if (!ChooseColor(color, &parts_.Window)) return;
    Apply(kind, static_cast<int32_t>(color));
    break;
  }
  case TPropertyKind::LineStart:
  case TPropertyKind::LineEnd: Apply(kind, NextMarker(value)); break;
  }
}

void TPropertyCommands::Apply(TPropertyKind kind, int32_t value)
{
  const int id = Info(kind).PropertyId;
  TDiagramLayer* layer = parts_.Host.ActiveLayer();
  // An active object without an active layer also counts as nothing to edit, as there is no layer
  // to change the selection through. Clearing the active object matters for the buttons too:
  // ShownValue prefers it, so they would go on showing its value instead of the style just set.
  if (!parts_.Host.ActiveObject() || !layer) {
    // Nothing is being edited: the value is the style of the objects drawn from now on.
    parts_.Host.SetActiveObject(nullptr);
    if (layer) layer->DeselectAll();
    parts_.DefaultProperties.SetProperty(id, TPropertyValue::Integer(value));
    parts_.Host.InvalidateCanvas();
  } else {
    // The change comes before the undo step is recorded, and a single call covers the whole
    // selection, so one undo takes it all back.
    layer->SetPropertyOfSelected(id, TPropertyValue::Integer(value), false);
    parts_.Interaction.RecordUndoStep(UiText("edit properties"), false);
  }
  // Done here rather than in Click and Step because both can set a marker. A style that is not in
  // the list clears the hint panel instead of leaving the text of an earlier command there.
  if (kind == TPropertyKind::LineStart || kind == TPropertyKind::LineEnd) {
    const std::optional<QString> name = MarkerStyleName(value);
    ShowStatus(name ? *name + QStringLiteral(", ") + UiText("size") + QLatin1Char('=') + QString::number(MarkerSizeOf(value))
                    : QString());
  }
  // Has to come last: it reads the values back from the object or the default style, which are up
  // to date only after the branches above.
  UpdatePropertyButtons();
}

void TPropertyCommands::ShowStatus(const QString& text)
{
  parts_.StatusBar.SetPanelText(TEditorStatusBar::HintPanel, text);
}

} // namespace vt
