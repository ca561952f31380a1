/*
 * Keeps, stores and draws the marked-up text of a drawing object. SaveToStream and LoadVersioned
 * handle the base part first and then the same fields in the same order, so the two must change
 * together. Drawing runs the base first and then the text layout, whose result stays in TextRect
 * for a later PaintedExtent. Only SetText may rename the object; loading and property changes
 * replace Text without renaming.
 */
#include "objects/TextObject.h"

#include "model/FileVersions.h"
#include "model/ObjectFactory.h"
#include "objects/ScopedValue.h"
#include "objects/TextMarkup.h"

namespace vt {

namespace {

const TObjectClassRegistrar registerTextObject{TTextObject::Tag, MakeObjectOfClass<TTextObject>};

// The text a new text object starts with, until the user types another.
constexpr std::string_view NewObjectText = "abc";

} // namespace

TTextObject::TTextObject(const std::string& text)
{
  TextMargin = DefaultTextMargin;
  SetText(text);
}

void TTextObject::SaveToStream(TBaseStream& stream)
{
  TBaseObject::SaveToStream(stream);
  WriteLongString(Text, stream);
  WriteValue<int8_t>(stream, TextHAlign);
  WriteValue<int8_t>(stream, TextVAlign);
  WriteValue<uint32_t>(stream, TextColor);
  WriteValue<int32_t>(stream, TextMargin);
}

void TTextObject::LoadVersioned(TBaseStream& stream, int version)
{
  TBaseObject::LoadVersioned(stream, version);
  ReadLongString(stream, Text);
  std::tie(TextHAlign, TextVAlign, TextColor) = ReadValues<int8_t, int8_t, uint32_t>(stream);
  // A version 10 record holds no margin, so reading one would consume the bytes that follow it.
  TextMargin = version >= fvTextMargin ? ReadValue<int32_t>(stream) : DefaultTextMargin;
  if (version < fvNewSuperscriptCodes) ConvertOldSuperscriptCodes(Text);
}

TPropertyValue TTextObject::GetProperty(int id) const
{
  switch (id) {
  case piBounds: return TPropertyValue::Rect(Bounds);
  case piTextHAlign: return TPropertyValue::Integer(TextHAlign);
  case piTextVAlign: return TPropertyValue::Integer(TextVAlign);
  case piBlockAlignOnly: return TPropertyValue::Integer(0);
  case piTextMargin: return TPropertyValue::Integer(TextMargin);
  case piText: return TPropertyValue::Text(std::string(Text));
  case piTextColor: return TPropertyValue::Integer(static_cast<int32_t>(TextColor));
  default: return TBaseObject::GetProperty(id);
  }
}

void TTextObject::SetProperty(int id, const TPropertyValue& value)
{
  switch (id) {
  case piBounds:
    Bounds = value.AsRect();
    // Sent after Bounds is stored, so linked objects that look at it see the new rectangle.
    NotifyLinkedObjects();
    break;
  case piTextHAlign: TextHAlign = static_cast<int8_t>(value.AsInteger()); break;
  case piTextVAlign: TextVAlign = static_cast<int8_t>(value.AsInteger()); break;
  case piBlockAlignOnly: break;
  case piTextMargin: TextMargin = value.AsInteger(); break;
  // Unlike SetText, a property change never renames the object.
  case piText: Text = value.AsText(); break;
  case piTextColor: TextColor = static_cast<TColor>(value.AsInteger()); break;
  default: TBaseObject::SetProperty(id, value);
  }
}

std::unique_ptr<TBaseObject> TTextObject::CreateFrom(const TBaseObject* templ) const
{
  auto object = std::make_unique<TTextObject>(std::string(NewObjectText));
  if (templ) object->Assign(*templ);
  // Set after Assign, so the flag holds whatever the template carried.
  object->JustCreated = true;
  return object;
}

std::unique_ptr<TBaseObject> TTextObject::Clone() const
{
  return AssignedCopy(*this);
}

TRect TTextObject::PaintedExtent(const TDrawContext& context) const
{
  TRect extent = TBaseObject::PaintedExtent(context);
  // A text never drawn has a TextRect of all zeros; testing the width keeps that out of the
  // extent.
  if (TextRect.Right > TextRect.Left) UnionRect(extent, TextRect);
  return extent;
}

void TTextObject::Draw(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor)
{
  TBaseObject::Draw(canvas, context, hitColor);
  DrawText(canvas, context, hitColor);
}

void TTextObject::DrawAntialiased(TCanvas& canvas, const TDrawContext& context)
{
  TBaseObject::DrawAntialiased(canvas, context);
  if (!NeedsAntialias) return;
  // With Text empty, DrawText returns before the layout, so TextRect keeps the block recorded by
  // the ordinary pass. Draw is virtual, so a subclass's figure is what gets redrawn.
  const TScopedValue<TPooledString> withoutText(Text, {});
  Draw(canvas, context, 0);
}

void TTextObject::DrawText(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor)
{
  if (Text.empty()) {
    if (context.HitCanvas) {
      // Converting to double before adding avoids int32 overflow and keeps half units: edges 10
      // and 15 give 12.5.
      const TPoint centre = DocToDevice(context, (double(Bounds.Left) + Bounds.Right) / 2,
                                        (double(Bounds.Top) + Bounds.Bottom) / 2);
      context.HitCanvas->SetPixel(centre.X, centre.Y, hitColor);
    }
    return;
  }
  TTextStyle style;
  style.HAlign = TextHAlign;
  style.VAlign = TextVAlign;
  style.Margin = TextMargin;
  style.Color = TextColor;
  // Separator lines in the text follow the object's own line width and colour where its class has
  // them; otherwise the TTextStyle defaults stay.
  if (SupportsProperty(piLineWidth)) style.SeparatorWidth = GetProperty(piLineWidth).AsInteger();
  if (SupportsProperty(piLineColor)) style.SeparatorColor = static_cast<TColor>(GetProperty(piLineColor).AsInteger());
  TextRect = TTextLayout(canvas, context, style, DocRectToDevice(context, Bounds)).Run(Text);
  if (context.HitCanvas) {
    // The whole block is filled, so the gaps between letters hit the object too.
    context.HitCanvas->SetBrush(TBrush::SolidBrush(hitColor));
    context.HitCanvas->FillRect(TextRect);
  }
}

std::string TTextObject::GetHint() const
{
  return std::string(FindMarkupHint(Text).Text);
}

void TTextObject::SetText(const std::string& newText)
{
  // Must run before Text is replaced, because AutoName(Text) has to see the old text. With Text
  // and Name both "abc", a new text "Pump" renames the object to "Pump", while a Name of "Valve"
  // stays.
  if (Name.empty() || Name == DefaultName() || Name == AutoName(Text)) Name = AutoName(newText);
  Text = newText;
}

std::string TTextObject::AutoName(std::string_view text) const
{
  return AutoNameOf(text, DefaultName());
}

std::string TTextObject::DefaultName() const
{
  std::string_view name = ClassName();
  // Only one T goes: "TTextObject" becomes "TextObject", then loses the six letters of "Object" to
  // give "Text".
  if (name.starts_with('T')) name.remove_prefix(1);
  if (name.ends_with("Object")) name.remove_suffix(6);
  return std::string(name);
}

} // namespace vt
