#include "model/TemplateObjects.h"

#include "foundation/SafeFileSave.h"
#include "foundation/StreamUtils.h"
#include "foundation/TextFormat.h"
#include "model/DiagramLayer.h"
#include "model/DiagramPage.h"
#include "model/DocumentFile.h"
#include "model/FileVersions.h"
#include "model/Geometry.h"
#include "model/ObjectFactory.h"
#include "model/PropertyIds.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace vt {

// A new sheet has the current version until LoadFromStream replaces it with the version it read.
TTemplateSheet::TTemplateSheet() : FileVersion(CurrentFileVersion) {}

namespace {

// One template of the built-in palette: a new object of a stored class (CreateFrom without a template, so
// with the class's defaults), its size, and the properties that set it apart from those defaults.
struct TPaletteTemplate {
  int Tag;
  int32_t Width;
  int32_t Height;
  std::vector<std::pair<int, TPropertyValue>> Properties;
};

// The arrow-headed line classes are stored with the tags of their plain forms; these are their defaults.
constexpr int32_t ArrowHead = 0x233;  // "Arrow 3", size 2

TPaletteTemplate Flowchart(int32_t width, std::string name, int32_t layout)
{
  return {10, width, 37800,
          {{piName, TPropertyValue::Text(std::move(name))}, {piFlowchartLayout, TPropertyValue::Integer(layout)}}};
}

TPaletteTemplate ArrowHeaded(int tag, std::string name)
{
  return {tag, 78120, 47880,
          {{piName, TPropertyValue::Text(std::move(name))}, {piLineEnd, TPropertyValue::Integer(ArrowHead)},
           {piFillColor, TPropertyValue::Integer(0)}}};
}

// The rows of the built-in palette, left and right template.
std::vector<std::array<TPaletteTemplate, 2>> DefaultPaletteRows()
{
  const TPropertyValue textName = TPropertyValue::Text("Text");
  // Link points are fractions of the bounds: on a template of 78120 x 47880, {1, 0.5} lies at
  // (78120, 23940), the middle of the right edge.
  const TLinkPoints diamond{{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}};
  const TLinkPoints corners{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  return {
      {{{1, 78120, 12600, {{piName, textName}}},
        {1, 78120, 12600, {{piName, textName}, {piTextHAlign, TPropertyValue::Integer(-1)}}}}},
      {{{2, 78120, 47880, {}}, {9, 78120, 47880, {{piLinkPoints, TPropertyValue::Points(diamond)}}}}},
      {{{3, 78120, 47880, {}}, {9, 78120, 47880, {{piLinkPoints, TPropertyValue::Points(corners)}}}}},
      {{Flowchart(78120, "Rounded 2", 0x22), Flowchart(78120, "Side bars", 0x11)}},
      {{Flowchart(73080, "Slant left", 0x32), Flowchart(73080, "Slant right", 0x31)}},
      {{Flowchart(78120, "Odd rounded 1", 0x41), Flowchart(65520, "Odd rounded 2", 0x51)}},
      {{{4, 78120, 47880, {}}, ArrowHeaded(4, "Arrow")}},
      {{{5, 78120, 47880, {}}, ArrowHeaded(5, "Connector")}},
  };
}

// Copies of every object of a list that can be copied, in list order; a copy that fails raises before
// anything changes.
std::vector<std::unique_ptr<TBaseObject>> CloneObjects(const TBaseObjectList& objects)
{
  std::vector<std::unique_ptr<TBaseObject>> copies;
  copies.reserve(static_cast<size_t>(objects.Count()));
  for (const TBaseObject* obj : objects) {
    if (std::unique_ptr<TBaseObject> copy = obj->Clone()) copies.push_back(std::move(copy));
  }
  return copies;
}

} // namespace

void TTemplateSheet::MakeDefault()
{
  Clear();
  SheetWidth = DefaultSheetWidth;
  NextY = LeftMargin;
  for (const auto& row : DefaultPaletteRows()) {
    int32_t bottom = NextY;
    for (int column = 0; column < 2; ++column) {
      const TPaletteTemplate& entry = row[column];
      // The object from the factory serves only to reach CreateFrom of its class and is destroyed
      // at the end of this statement. A tag whose class is not registered raises here, after the
      // old contents have been cleared.
      std::unique_ptr<TBaseObject> obj = CreateObjectOfTag(entry.Tag)->CreateFrom(nullptr);
      for (const auto& [id, value] : entry.Properties) obj->SetProperty(id, value);
      const int32_t x = column == 0 ? LeftMargin : SecondColumn;
      obj->Bounds = {x, NextY, x + entry.Width, NextY + entry.Height};
      // The second column overwrites the first one's value, which works because both templates of
      // a row have the same height.
      bottom = obj->Bounds.Bottom;
      AddObject(std::move(obj));
    }
    NextY = bottom + RowGap;
  }
}

void TTemplateSheet::InsertTemplate(const TBaseObject& obj)
{
  const int index = AddObject(obj.Clone());
  TBaseObject& copy = *(*this)[index];
  const TRect bounds = NormalizedRect(copy.GetBounds());
  TPoint delta;
  copy.MoveHandle(SaturatedInt32(int64_t(LeftMargin) - bounds.Left), SaturatedInt32(int64_t(NextY) - bounds.Top),
                  delta, 0, TPoint{1, 1}, hdPlainMove);
  UpdateNextY();
}

void TTemplateSheet::UpdateNextY()
{
  NextY = SaturatedInt32(int64_t(GetObjectsBounds().Bottom) + RowGap);
}

void TTemplateSheet::PlaceOnPage(TDiagramPage& page) const
{
  // Every copy is made before the page changes, so a template that cannot be copied leaves it as it was.
  std::vector<std::unique_ptr<TBaseObject>> copies = CloneObjects(*this);
  TDiagramLayer& layer = *page[0];
  layer.SetCapacity(std::max(layer.Capacity(), layer.Count() + static_cast<int>(copies.size())));
  const TSize size = ShownSize();
  page.Width = std::max(size.Width, 1);
  page.Height = std::max(size.Height, 1);
  for (std::unique_ptr<TBaseObject>& copy : copies) layer.AddObject(std::move(copy));
}

void TTemplateSheet::ReplaceWithCopiesOf(const TBaseObjectList& objects)
{
  std::vector<std::unique_ptr<TBaseObject>> copies = CloneObjects(objects);
  Clear();
  SetCapacity(static_cast<int>(copies.size()));
  for (std::unique_ptr<TBaseObject>& copy : copies) AddObject(std::move(copy));
  UpdateNextY();
}

TSize TTemplateSheet::ShownSize() const
{
  return {std::clamp(SheetWidth, 0, MaxShownExtent), std::clamp(NextY, 0, MaxShownExtent)};
}

bool TTemplateSheet::RemoveTemplate(const TBaseObject* templ)
{
  const int index = IndexOf(templ);
  if (index < 0) return false;
  Delete(index);
  StoreAllLinkIndices();
  return true;
}

void TTemplateSheet::SaveToStream(TBaseStream& stream)
{
  WriteCompressedFile(stream, PaletteSignature, [this](TBaseStream& body) {
    WriteValue<int32_t>(body, SheetWidth);
    WriteValue<int32_t>(body, NextY);
    // The qualified name selects the base version; a plain SaveToStream would call this override
    // again without end.
    TBaseObjectList::SaveToStream(body);
  });
}

void TTemplateSheet::LoadFromStream(TBaseStream& stream)
{
  TTemplateSheet fresh;
  const int version =
      ReadCompressedFile(stream, PaletteSignature, Translatable("Invalid template palette"), [&](TBaseStream& body, int fileVersion) {
        fresh.SheetWidth = ReadValue<int32_t>(body);
        fresh.NextY = ReadValue<int32_t>(body);
        fresh.TBaseObjectList::LoadVersioned(body, fileVersion);
      });
  // Room for the pointers first, so nothing can fail once objects start moving over.
  Clear();
  SetCapacity(std::max(Capacity(), fresh.Count()));
  while (fresh.Count() > 0) AddObject(fresh.Extract(0));
  SheetWidth = fresh.SheetWidth;
  NextY = fresh.NextY;
  FileVersion = version;
}

void TTemplateSheet::SaveToFile(const std::string& fileName)
{
  SaveFileSafely(fileName, [this](TBaseStream& stream) { SaveToStream(stream); });
}

} // namespace vt
