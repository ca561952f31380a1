// Template palettes: the file round trip, the header checks, and where templates are placed.
#include "tests/support/DocumentBytes.h"
#include "tests/support/TestObjects.h"

#include "foundation/Errors.h"
#include "foundation/MemStream.h"
#include "model/DiagramLayer.h"
#include "model/DiagramPage.h"
#include "model/TemplateObjects.h"

#include <gtest/gtest.h>

namespace vt::test {
namespace {

// Returns the text of the exception that loading raises, or "no error" if the sheet loads, so that
// a table of cases can compare plain strings.
std::string LoadError(TTemplateSheet& sheet, const std::vector<uint8_t>& file)
{
  TMemBlockStream stream(file.data(), static_cast<int64_t>(file.size()));
  try {
    sheet.LoadFromStream(stream);
  } catch (const Exception& e) {
    return e.Message();
  }
  return "no error";
}

TEST(TemplateSheet, RoundTripsThroughItsFile)
{
  const TTestClasses classes;
  TTemplateSheet sheet;
  sheet.SheetWidth = 100000;
  sheet.InsertTemplate(TTestBox({500000, 500000, 530000, 510000}));
  sheet.InsertTemplate(TTestBox({0, 0, 1000, 2000}));

  TMemStream stream;
  sheet.SaveToStream(stream);
  // Writing leaves the position at the end, so the stream has to be rewound before it is read.
  stream.Seek(0);
  TTemplateSheet loaded;
  loaded.LoadFromStream(stream);

  EXPECT_EQ(loaded.SheetWidth, 100000);
  EXPECT_EQ(loaded.NextY, sheet.NextY);
  ASSERT_EQ(loaded.Count(), 2);
  EXPECT_EQ(loaded[1]->Bounds, sheet[1]->Bounds);
  // The owner must be the sheet that was loaded into, not the one that was saved.
  EXPECT_EQ(loaded[0]->Owner, &loaded);
}

TEST(TemplateSheet, InsertPlacesTheCopyBelowEverything)
{
  TTemplateSheet sheet;
  const int32_t oldNextY = sheet.NextY;
  const TTestBox box({500000, 500000, 530000, 510000});
  sheet.InsertTemplate(box);
  // The copy keeps its size of 30000 by 10000 and moves to the left margin, with its top at the
  // old NextY. NextY then advances by the height plus a gap of 20160.
  EXPECT_EQ(sheet[0]->Bounds, (TRect{20160, oldNextY, 20160 + 30000, oldNextY + 10000}));
  EXPECT_EQ(sheet.NextY, oldNextY + 10000 + 20160);
  EXPECT_EQ(box.Bounds.Left, 500000);  // the original stays where it was
}

TEST(TemplateSheet, PlaceOnPageGivesThePageTheSheetsSize)
{
  TTemplateSheet sheet;
  sheet.InsertTemplate(TTestBox({0, 0, 1000, 1000}));
  TDiagramPage page;
  page.Reset(nullptr);
  sheet.PlaceOnPage(page);
  EXPECT_EQ(page.Width, sheet.SheetWidth);
  EXPECT_EQ(page.Height, sheet.NextY);
  ASSERT_EQ(page[0]->Count(), 1);
  // The page holds an object of its own, and the palette still has its template afterwards.
  EXPECT_NE((*page[0])[0], sheet[0]);
  EXPECT_EQ(sheet.Count(), 1);
}

TEST(TemplateSheet, RefusesOtherFilesAndKeepsItsObjects)
{
  TBytes body;
  body.I32(216720).I32(20160).U16(0);
  struct Case { std::vector<uint8_t> file; const char* message; };
  // The first file fails on its signature and the second on its version number, 20, before the
  // body matters. The third announces three characters and supplies two, so the stream runs out.
  const Case cases[] = {
    {DocumentFileBytes(body, 19, "VTl"), "Invalid template palette"},
    {DocumentFileBytes(body, 20, "VTp"), "File from later program version"},
    {{3, 'V', 'T'}, "Error reading from stream - TMemBlockStream"},
  };
  for (const auto& c : cases) {
    TTemplateSheet sheet;
    sheet.InsertTemplate(TTestBox({0, 0, 10, 10}));
    EXPECT_EQ(LoadError(sheet, c.file), c.message);
    EXPECT_EQ(sheet.Count(), 1);
  }
}

TEST(TemplateSheet, RemovingATemplateKeepsTheGlueOfTheOthersInTheSavedFile)
{
  const TTestClasses classes;
  TTemplateSheet sheet;
  AddBox(sheet, {0, 0, 10, 10}).Name = "removed";
  TTestBox& from = AddBox(sheet, {0, 20, 10, 30});
  TTestBox& to = AddBox(sheet, {0, 40, 10, 50});
  TTestConnector& line = AddConnector(sheet);
  line.Connect(line.Start, from, 0);
  line.Connect(line.End, to, 1);
  // The indices stored here are 1 and 2. Removing the first template shifts both targets down by
  // one, so the file is right only if the stored indices are refreshed to 0 and 1.
  sheet.StoreAllLinkIndices();

  const TTestBox outsider({0, 0, 1, 1});
  // An object that is not on the sheet is refused with false, and nothing is removed.
  EXPECT_FALSE(sheet.RemoveTemplate(&outsider));
  ASSERT_TRUE(sheet.RemoveTemplate(sheet[0]));
  ASSERT_EQ(sheet.Count(), 3);

  TMemStream stream;
  sheet.SaveToStream(stream);
  stream.Seek(0);
  TTemplateSheet loaded;
  loaded.LoadFromStream(stream);
  const auto& copy = static_cast<const TTestConnector&>(*loaded[2]);
  EXPECT_EQ(copy.Start.Object, loaded[0]);
  EXPECT_EQ(copy.Start.LinkPoint, 0);
  EXPECT_EQ(copy.End.Object, loaded[1]);
  EXPECT_EQ(copy.End.LinkPoint, 1);

  // Removing a target lets go of the connector's end, and the rest still saves and loads.
  ASSERT_TRUE(loaded.RemoveTemplate(loaded[0]));
  EXPECT_EQ(copy.Start.Object, nullptr);
  // The other target has moved from index 1 to 0, and the connector from 2 to 1. The reference
  // copy stays valid because the connector itself was not removed.
  EXPECT_EQ(copy.End.Object, loaded[0]);
  TMemStream again;
  loaded.SaveToStream(again);
  again.Seek(0);
  TTemplateSheet reloaded;
  reloaded.LoadFromStream(again);
  EXPECT_EQ(static_cast<const TTestConnector&>(*reloaded[1]).End.Object, reloaded[0]);
}

TEST(TemplateSheet, SizesFromAFileAreClampedWhereTheSheetIsShown)
{
  constexpr int32_t max = TTemplateSheet::MaxShownExtent;
  // The shown size is held between 0 and the maximum, while a page gets at least 1 in each
  // direction: a NextY of -5 is shown as 0 and makes a page of height 1.
  const struct {
    int32_t width, nextY;
    TSize shown;
  } cases[] = {
      {216720, 40320, {216720, 40320}},
      {216720, 2000000000, {216720, max}},
      {INT32_MAX, -5, {max, 0}},
      {INT32_MIN, INT32_MIN, {0, 0}},
  };
  for (const auto& c : cases) {
    TTemplateSheet sheet;
    sheet.SheetWidth = c.width;
    sheet.NextY = c.nextY;
    EXPECT_EQ(sheet.ShownSize(), c.shown) << c.width << " x " << c.nextY;
    TDiagramPage page;
    page.Reset(nullptr);
    sheet.PlaceOnPage(page);
    EXPECT_EQ(page.Width, std::max(c.shown.Width, 1));
    EXPECT_EQ(page.Height, std::max(c.shown.Height, 1));
  }
}

TEST(TemplateSheet, TemplatesAtTheEdgeOfTheCoordinatesDoNotWrapNextY)
{
  TTemplateSheet sheet;
  // Only 100 units are left below the largest coordinate, and the template is 1000 high. The sum
  // would wrap to a negative number in 32 bits, so NextY has to stop at INT32_MAX.
  sheet.NextY = INT32_MAX - 100;
  sheet.InsertTemplate(TTestBox({0, -1000, 1000, 0}));
  EXPECT_EQ(sheet.NextY, INT32_MAX);
  EXPECT_EQ(sheet[0]->Bounds.Left, TTemplateSheet::LeftMargin);
}

} // namespace
} // namespace vt::test
