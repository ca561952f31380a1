// The built-in template palette: the objects it is made of, in order, and its survival of a palette file
// round trip; and what copying templates does with one that cannot be copied.
#include "foundation/Errors.h"
#include "foundation/MemStream.h"
#include "model/DiagramLayer.h"
#include "model/DiagramPage.h"
#include "model/ObjectFactory.h"
#include "model/TemplateObjects.h"
#include "objects/PolygonObject.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vt {
namespace {

// Tag and name of every template, left and right of each row.
const std::vector<std::pair<int, std::string>> DefaultTemplates = {
    {1, "Text"},          {1, "Text"},          {2, "Rectangle"},    {9, "Polygon"},
    {3, "Ellipse"},       {9, "Polygon"},       {10, "Rounded 2"},   {10, "Side bars"},
    {10, "Slant left"},   {10, "Slant right"},  {10, "Odd rounded 1"}, {10, "Odd rounded 2"},
    {4, "StraightLine"},  {4, "Arrow"},         {5, "AxisLine"},     {5, "Connector"},
};

std::vector<std::pair<int, std::string>> Templates(const TTemplateSheet& sheet)
{
  std::vector<std::pair<int, std::string>> templates;
  for (const TBaseObject* obj : sheet) templates.emplace_back(obj->TypeTag(), obj->Name);
  return templates;
}

TEST(DefaultPalette, SixteenTemplatesInTwoColumnsThatSurviveAFileRoundTrip)
{
  TTemplateSheet sheet;
  sheet.MakeDefault();
  EXPECT_EQ(Templates(sheet), DefaultTemplates);
  EXPECT_EQ(sheet.SheetWidth, 216720);
  // Rows of 12600, 4 x 47880 and 3 x 37800 units below a margin, each followed by a gap.
  EXPECT_EQ(sheet.NextY, 20160 + 12600 + 4 * 47880 + 3 * 37800 + 8 * 20160);
  EXPECT_EQ(sheet[3]->Bounds, (TRect{118440, 52920, 196560, 100800}));
  EXPECT_EQ(sheet[3]->GetProperty(piLinkPoints).AsPoints(), (TLinkPoints{{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}}));
  EXPECT_EQ(sheet[1]->GetProperty(piTextHAlign).AsInteger(), -1);
  EXPECT_EQ(sheet[13]->GetProperty(piLineEnd).AsInteger(), 0x233);

  TMemStream file;
  sheet.SaveToStream(file);
  file.Seek(0);
  TTemplateSheet loaded;
  loaded.LoadFromStream(file);
  EXPECT_EQ(Templates(loaded), DefaultTemplates);
  EXPECT_EQ(loaded.SheetWidth, sheet.SheetWidth);
  EXPECT_EQ(loaded.NextY, sheet.NextY);
  for (int i = 0; i < loaded.Count(); ++i) EXPECT_EQ(loaded[i]->Bounds, sheet[i]->Bounds) << i;
}

TEST(DefaultPalette, ATemplateThatCannotBeCopiedLeavesThePageAndTheSheetAsTheyWere)
{
  // A polygon of one vertex, as a file may hold it, cannot be copied.
  TTemplateSheet sheet;
  sheet.MakeDefault();
  auto degenerate = TPolygonObject::CreatePolygon(nullptr);
  degenerate->LinkPoints = {{0.5, 0.5}};
  sheet.AddObject(std::move(degenerate));
  ASSERT_THROW((void)sheet[16]->Clone(), Exception);

  TDiagramPage page;
  page.Reset(nullptr);
  EXPECT_THROW(sheet.PlaceOnPage(page), Exception);
  EXPECT_EQ(page.Width, DefaultPageWidth);
  EXPECT_EQ(page[0]->Count(), 0);

  TTemplateSheet other;
  other.MakeDefault();
  EXPECT_THROW(other.ReplaceWithCopiesOf(sheet), Exception);
  EXPECT_EQ(Templates(other), DefaultTemplates);
}

} // namespace
} // namespace vt
