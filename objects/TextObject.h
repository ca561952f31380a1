// TTextObject, the drawing object that carries a marked-up text, and the base of every object that shows
// one (lines, shapes, connectors, curves, flowchart symbols, polygons). A bare text object draws nothing but
// its text; subclasses draw their figure and then call TTextObject::Draw to put the text on top.
//
// Stored record, after the common part of TBaseObject:
//   Text        long string (int32 length + bytes)   always
//   TextHAlign  int8                                 always
//   TextVAlign  int8                                 always
//   TextColor   int32                                always
//   TextMargin  int32                                version 11 on (fvTextMargin); older files: 1778
// Texts of files older than version 8 (fvNewSuperscriptCodes) have their \U and \u codes, which meant
// superscript there, rewritten to \H and \h when they are read.
#pragma once

#include "model/BaseObject.h"
#include "objects/TextLayout.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vt {

// The margin new objects get: 2 points.
constexpr int32_t DefaultTextMargin = 1778;

class TTextObject : public TBaseObject {
public:
  static constexpr int Tag = 1;
  static constexpr uint32_t Mask = BaseObjectMask | PropertyBit(piBounds) | PropertyBit(piTextHAlign) |
                                   PropertyBit(piTextVAlign) | PropertyBit(piTextMargin) |
                                   PropertyBit(piText) | PropertyBit(piTextColor);

  // Plain construction, for the loader and Clone: no text, no margin, black, block left, centred.
  TTextObject() = default;
  // Construction with a text, for new objects: the default margin, then SetText (which names the object).
  explicit TTextObject(const std::string& text);

  TPooledString Text;  // with markup (TextMarkup.h); empty means no text
  TColor TextColor = clBlack;
  int32_t TextMargin = 0;  // document units, kept from the edges by text that is not centred
  // The block in device pixels that the text covered when last drawn; neither stored nor copied.
  TRect TextRect;
  int8_t TextHAlign = haBlockLeft;
  int8_t TextVAlign = vaCenter;
  // Set by a subclass's Draw in the first antialiasing pass when it left something for the supersampled
  // pass to redraw. A cache of drawing: neither stored nor copied.
  bool NeedsAntialias = false;
  // Set by CreateFrom; the editor clears it when it opens the text editor after the first placement.
  bool JustCreated = false;

  const char* ClassName() const override { return "TTextObject"; }
  void SaveToStream(TBaseStream& stream) override;
  TPropertyValue GetProperty(int id) const override;
  void SetProperty(int id, const TPropertyValue& value) override;
  // A new text object reading "abc" (and so named "abc"), styled from templ, marked as just created.
  std::unique_ptr<TBaseObject> CreateFrom(const TBaseObject* templ) const override;
  std::unique_ptr<TBaseObject> Clone() const override;
  // The link-point crosses of the base, then the text (DrawText).
  void Draw(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor) override;
  // The rectangle and the block the text took when last drawn, which may reach beyond it.
  TRect PaintedExtent(const TDrawContext& context) const override;
  // When NeedsAntialias is set, Draw once more without the text: subclasses redraw their figure in the
  // supersampled pass, and text is never supersampled.
  void DrawAntialiased(TCanvas& canvas, const TDrawContext& context) override;
  uint32_t GetPropertyMask() const override { return Mask; }
  // The link target or note at the end of the text (FindMarkupHint), or empty.
  std::string GetHint() const override;
  int TypeTag() const override { return Tag; }
  void LoadVersioned(TBaseStream& stream, int version) override;

  // For edits of the text by the user: the name follows the text (AutoName) unless the user gave one.
  void SetText(const std::string& newText);
  // The name a text gives an object: its first 16 plain characters without surrounding spaces, or the
  // class's default name when nothing is left.
  std::string AutoName(std::string_view text) const;
  // The class name without its leading "T" and trailing "Object": "Text", "Rectangle".
  std::string DefaultName() const;

protected:
  // The text part of Draw: lays the text out in the object's rectangle, records TextRect and paints it on
  // the hit canvas; an empty text marks only the centre pixel there, so the object can still be hit.
  void DrawText(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor);
};

} // namespace vt
