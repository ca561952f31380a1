/*
 * Walks a loaded document or palette and streams it as one JSON object, keeping no copy of what it
 * wrote. Each of the two functions at the end builds a short-lived TDocumentWriter, whose one
 * piece of state is the JSON writer. Control goes from pages and layers down to Object, which
 * writes the common members itself and then lets the object report its own fields through the
 * TObjectFieldVisitor overrides. Objects leads back into ObjectList, so nested lists take the same
 * path. A Key must be followed by exactly one value before the next Key.
 */
#include "tools/vantrel-convert/DocumentJson.h"

#include "foundation/CodePage.h"
#include "imaging/LinearBitmap.h"
#include "model/DiagramContainer.h"
#include "model/ObjectFieldVisitor.h"
#include "model/TemplateObjects.h"
#include "tools/vantrel-convert/JsonWriter.h"

#include <ostream>

namespace vt {

namespace {

// The base is private, so outside code reaches the callbacks only through the visitor reference
// that Object passes to DescribeFields.
class TDocumentWriter : private TObjectFieldVisitor {
public:
  explicit TDocumentWriter(std::ostream& out) : json(out) {}
  void Document(const TDiagramContainer& doc);
  void Palette(const TTemplateSheet& sheet);

private:
  void Layer(const TDiagramLayer& layer);
  void ObjectList(const TBaseObjectList& list);
  void Object(const TBaseObject& obj);
  void Property(int id, const TPropertyValue& value);
  void Rect(const TRect& r);
  void Text(const std::string& stored);

  void Integer(std::string_view name, int64_t value) override;
  void Points(std::string_view name, const std::vector<TPoint>& points) override;
  void Links(std::string_view name, const std::optional<TStoredLink>& start,
             const std::optional<TStoredLink>& end) override;
  void Objects(std::string_view name, const TBaseObjectList& objects) override;
  void Record(std::string_view name, std::initializer_list<std::pair<std::string_view, int64_t>> fields) override;

  TJsonWriter json;
};

// A text can be as long as the document limit allows, so it is converted a piece at a time; Windows-1252
// has one byte per character, so any cut is between characters.
void TDocumentWriter::Text(const std::string& stored)
{
  // A stored text of 150000 bytes goes out as pieces of 65536, 65536 and 18928 bytes inside one
  // pair of quotes; an empty text skips the loop and leaves just the quotes.
  constexpr size_t Piece = 0x10000;
  json.BeginString();
  for (size_t start = 0; start < stored.size(); start += Piece)
    json.StringPart(Cp1252ToUtf8(std::string_view(stored).substr(start, Piece)));
  json.EndString();
}

bool IsBooleanProperty(int id) { return id == piInnerBounds || id == piHalftone; }
// Property casts these to unsigned, so a stored -1 comes out as 4294967295.
bool IsColorProperty(int id) { return id == piLineColor || id == piFillColor || id == piTextColor; }

void TDocumentWriter::Document(const TDiagramContainer& doc)
{
  json.BeginObject();
  json.Key("format");
  json.String("vtl");
  json.Key("version");
  json.Integer(doc.FileVersion);
  json.Key("fontName");
  Text(doc.FontName);
  json.Key("fontSize");
  json.Integer(doc.FontSize);
  json.Key("reserved");
  json.Integer(doc.Reserved);
  json.Key("shadows");
  json.Boolean(doc.Shadows);
  json.Key("pages");
  json.BeginArray();
  for (const TDiagramPage* page : doc) {
    json.BeginObject();
    json.Key("title");
    Text(page->Title);
    json.Key("width");
    json.Integer(page->Width);
    json.Key("height");
    json.Integer(page->Height);
    json.Key("layers");
    json.BeginArray();
    for (const TDiagramLayer* layer : *page) Layer(*layer);
    json.EndArray();
    json.EndObject();
  }
  json.EndArray();
  json.Key("globalLayer");
  // Dereferenced without a test, so the document must have its global layer by now.
  Layer(*doc.GlobalLayer);
  json.EndObject();
}

void TDocumentWriter::Palette(const TTemplateSheet& sheet)
{
  json.BeginObject();
  json.Key("format");
  json.String("vtp");
  json.Key("version");
  json.Integer(sheet.FileVersion);
  json.Key("sheetWidth");
  json.Integer(sheet.SheetWidth);
  json.Key("nextY");
  json.Integer(sheet.NextY);
  json.Key("objects");
  ObjectList(sheet);
  json.EndObject();
}

void TDocumentWriter::Layer(const TDiagramLayer& layer)
{
  json.BeginObject();
  json.Key("attribute");
  json.Integer(layer.LayerAttribute);
  json.Key("objects");
  ObjectList(layer);
  json.EndObject();
}

void TDocumentWriter::ObjectList(const TBaseObjectList& list)
{
  json.BeginArray();
  for (const TBaseObject* obj : list) Object(*obj);
  json.EndArray();
}

// The JSON object stays open while three sources fill it in turn: the fixed members, the
// properties of the mask in ascending id, and the fields the class reports.
void TDocumentWriter::Object(const TBaseObject& obj)
{
  json.BeginObject();
  json.Key("tag");
  json.Integer(obj.TypeTag());
  json.Key("class");
  json.String(obj.ClassName());
  json.Key("Bounds");
  Rect(obj.Bounds);
  // Bounds came first from the stored rectangle; the mask-only flags carry no value.
  const uint32_t mask = obj.GetPropertyMask() & ~MaskOnlyProperties & ~PropertyBit(piBounds);
  for (int id = 0; id < PropertyCount; ++id)
    if (mask & PropertyBit(id)) Property(id, obj.GetProperty(id));
  // The callbacks write their keys into whatever object is open, so this must come before
  // EndObject.
  obj.DescribeFields(*this);
  json.EndObject();
}

// Writes one member or none: the early return comes before Key, since a key without a value would
// break the JSON.
void TDocumentWriter::Property(int id, const TPropertyValue& value)
{
  using TKind = TPropertyValue::TKind;
  // Metafiles are described by their class (Record), which knows the stored form.
  if (value.Kind() == TKind::Empty || value.Kind() == TKind::Metafile) return;
  json.Key(PropertyNames[id]);
  switch (value.Kind()) {
  case TKind::Integer:
    if (IsBooleanProperty(id))
      json.Boolean(value.AsInteger() != 0);
    else if (IsColorProperty(id))
      json.Integer(static_cast<uint32_t>(value.AsInteger()));
    else
      json.Integer(value.AsInteger());
    break;
  case TKind::Float: json.Number(value.AsFloat()); break;
  case TKind::Text: Text(value.AsText()); break;
  case TKind::Rect: Rect(value.AsRect()); break;
  case TKind::Points:
    json.BeginArray();
    for (const TFloatPoint& p : value.AsPoints()) {
      json.BeginArray();
      json.Number(p.X);
      json.Number(p.Y);
      json.EndArray();
    }
    json.EndArray();
    break;
  case TKind::Bitmap:
    // A bitmap property that holds no bitmap is written as null, while an Empty value leaves out
    // the member altogether. Only the size and, for piBitmap, the pixel format are described, not
    // the pixels.
    if (const TLinearBitmap* bitmap = value.AsBitmap()) {
      json.BeginObject();
      json.Key("width");
      json.Integer(bitmap->Width());
      json.Key("height");
      json.Integer(bitmap->Height());
      if (id == piBitmap) {
        json.Key("pixelFormat");
        json.Integer(bitmap->PixelFormat());
      }
      json.EndObject();
    } else {
      json.Null();
    }
    break;
  // Already returned above, before the key was written.
  case TKind::Empty:
  case TKind::Metafile: break;
  }
}

void TDocumentWriter::Rect(const TRect& r)
{
  json.BeginArray();
  for (int32_t v : {r.Left, r.Top, r.Right, r.Bottom}) json.Integer(v);
  json.EndArray();
}

void TDocumentWriter::Integer(std::string_view name, int64_t value)
{
  json.Key(name);
  json.Integer(value);
}

void TDocumentWriter::Points(std::string_view name, const std::vector<TPoint>& points)
{
  json.Key(name);
  json.BeginArray();
  for (const TPoint& p : points) {
    json.BeginArray();
    json.Integer(p.X);
    json.Integer(p.Y);
    json.EndArray();
  }
  json.EndArray();
}

// Writes two entries, start then end, with null for a missing one, so position tells them apart: a
// start with TargetIndex 4 and LinkPoint 2 and no end gives [[4, 2], null].
void TDocumentWriter::Links(std::string_view name, const std::optional<TStoredLink>& start,
                            const std::optional<TStoredLink>& end)
{
  json.Key(name);
  json.BeginArray();
  for (const auto& link : {start, end}) {
    if (!link) {
      json.Null();
      continue;
    }
    json.BeginArray();
    json.Integer(link->TargetIndex);
    json.Integer(link->LinkPoint);
    json.EndArray();
  }
  json.EndArray();
}

// Closes the recursion through ObjectList and Object, so call depth grows with the nesting of the
// lists.
void TDocumentWriter::Objects(std::string_view name, const TBaseObjectList& objects)
{
  json.Key(name);
  ObjectList(objects);
}

// Keeps the fields in the order given; a name given twice would be written twice, as nothing
// merges them.
void TDocumentWriter::Record(std::string_view name,
                             std::initializer_list<std::pair<std::string_view, int64_t>> fields)
{
  json.Key(name);
  json.BeginObject();
  for (const auto& [key, value] : fields) {
    json.Key(key);
    json.Integer(value);
  }
  json.EndObject();
}

} // namespace

void WriteDocumentJson(const TDiagramContainer& doc, std::ostream& out)
{
  // Closing the outermost object sends out the last waiting text, so the newline lands after it.
  TDocumentWriter(out).Document(doc);
  out << '\n';
}

void WritePaletteJson(const TTemplateSheet& sheet, std::ostream& out)
{
  TDocumentWriter(out).Palette(sheet);
  out << '\n';
}

} // namespace vt
