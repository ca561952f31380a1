/*
 * Tests how documents and selection records are read and written as bytes. Files of older versions
 * are put together by hand from BoxRecord and DocumentBody, wrapped by DocumentFileBytes and read
 * through Load, so the expected layout does not depend on the saving code. Further cases damage
 * such files, or grow a document past what the format can count, and check the error. The last two
 * tests paste selection records into a layer, one whole and one cut short. A load or paste that
 * fails must leave its target as it was.
 */
#include "tests/support/DocumentBytes.h"
#include "tests/support/TestObjects.h"

#include "foundation/Errors.h"
#include "foundation/MemStream.h"
#include "model/DiagramContainer.h"
#include "model/FileVersions.h"
#include "tests/support/SavedBytes.h"

#include <gtest/gtest.h>

namespace vt::test {
namespace {

void Load(TDiagramContainer& doc, const std::vector<uint8_t>& file)
{
  TMemBlockStream stream(file.data(), static_cast<int64_t>(file.size()));
  doc.LoadFromStream(stream);
}

// Returns the message of the error that loading raises. A load that succeeds gives "no error", so
// it fails a comparison with an expected message instead of passing silently.
std::string LoadError(const std::vector<uint8_t>& file)
{
  TDiagramContainer doc;
  try {
    Load(doc, file);
  } catch (const Exception& e) {
    return e.Message();
  }
  return "no error";
}

// The record of a TTestBox as a file of the given version stores it.
TBytes BoxRecord(int version, std::string_view name, const TRect& r, uint8_t anchors)
{
  TBytes b;
  b.Short(name).I32(r.Left).I32(r.Top).I32(r.Right).I32(r.Bottom);
  // Files before version 13 have no anchors byte. Writing it there would shift each field behind
  // it by one byte.
  if (version >= 13) b.U8(anchors);
  return b.I32(666).I32(0x00FF00).Long("text");
}

// A body in the layout of the given version: font, one page with one layer holding one box, and (from
// version 5) a global layer with one box.
TBytes DocumentBody(int version)
{
  TBytes b;
  b.Short("Times").I32(12).I32(77);
  if (version >= 19) b.U8(1);                          // Shadows
  b.U16(1);                                            // pages
  b.I32(1000).I32(2000).Short("Title").U16(1);         // page: width, height, title, layers
  b.I32(-1).U16(1).U8(TTestBox::Tag).Append(BoxRecord(version, "box", {1, 2, 3, 4}, 0x21));
  // The global layer has the same layout as a page's layer. Its attribute of 5 differs from the -1
  // of the page layer, so a mix-up of the two would show.
  if (version >= 5) b.I32(5).U16(1).U8(TTestBox::Tag).Append(BoxRecord(version, "stencil", {5, 6, 7, 8}, 3));
  return b;
}

TEST(DocumentFile, NewDocumentRoundTrips)
{
  TDiagramContainer doc;
  doc.FontName = "Arial";
  const std::vector<uint8_t> file = SavedBytes(doc);
  ASSERT_GE(file.size(), 6u);
  // The header is a length byte of 3, the three letters, and the version as two bytes with the low
  // one first.
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 6), (std::vector<uint8_t>{3, 'V', 'T', 'l', 19, 0}));

  TDiagramContainer loaded;
  // Gives the target a title of its own, to show that loading replaces the existing page instead
  // of adding to it.
  loaded[0]->Title = "will be replaced";
  Load(loaded, file);
  ASSERT_EQ(loaded.Count(), 1);
  const TDiagramPage& page = *loaded[0];
  EXPECT_EQ(page.Title, "");
  // An empty title is stored as empty; the shown title is made from the page index, 0 giving "Page
  // 1".
  EXPECT_EQ(page.GetTitle(0), "Page 1");
  EXPECT_EQ(page.Width, 529200);
  EXPECT_EQ(page.Height, 748440);
  ASSERT_EQ(page.Count(), 1);
  EXPECT_EQ(page[0]->LayerAttribute, -1);
  EXPECT_EQ(page[0]->Count(), 0);
  EXPECT_EQ(loaded.GlobalLayer->Count(), 0);
  EXPECT_EQ(loaded.FontName, "Arial");
  EXPECT_FALSE(loaded.Shadows);
}

TEST(DocumentFile, EveryVersionReadsItsFieldsAndDefaultsTheRest)
{
  TTestClasses classes;
  // Apart from version 1, the versions come in pairs on either side of a format change: 4 and 5
  // for the global layer, 12 and 13 for anchors, 18 and 19 for shadows.
  for (int version : {1, 4, 5, 12, 13, 18, 19}) {
    SCOPED_TRACE("version " + std::to_string(version));
    TDiagramContainer doc;
    Load(doc, DocumentFileBytes(DocumentBody(version), version));
    EXPECT_EQ(doc.FontName, "Times");
    EXPECT_EQ(doc.FontSize, 12);
    EXPECT_EQ(doc.Reserved, 77);
    EXPECT_EQ(doc.Shadows, version >= fvDocumentShadows);
    ASSERT_EQ(doc.Count(), 1);
    const TDiagramPage& page = *doc[0];
    EXPECT_EQ(page.Title, "Title");
    EXPECT_EQ(page.Width, 1000);
    ASSERT_EQ(page.Count(), 1);
    ASSERT_EQ(page[0]->Count(), 1);
    const auto& box = static_cast<const TTestBox&>(*(*page[0])[0]);
    EXPECT_EQ(box.Name, "box");
    EXPECT_EQ(box.Bounds, (TRect{1, 2, 3, 4}));
    // Anchors absent from the file must read as 0, although the body was built with 0x21 for each
    // version.
    EXPECT_EQ(box.Anchors, version >= fvObjectAnchors ? 0x21 : 0);
    EXPECT_EQ(box.Text, "text");
    EXPECT_EQ(box.Owner, page[0]);
    EXPECT_EQ(doc.GlobalLayer->Count(), version >= fvGlobalLayer ? 1 : 0);
    EXPECT_EQ(doc.GlobalLayer->LayerAttribute, version >= fvGlobalLayer ? 5 : -1);

    // Saving writes the current version; reading that back gives the same document.
    TDiagramContainer again;
    Load(again, SavedBytes(doc));
    // Comparing saved bytes covers every stored field at once, including those not checked one by
    // one above.
    EXPECT_EQ(SavedBytes(again), SavedBytes(doc));
  }
}

TEST(DocumentFile, BadFilesRaiseTheirMessages)
{
  TTestClasses classes;
  // Makes a file that is valid apart from the tag of its one object. A complete box record follows
  // the tag, so the error comes from the tag and not from missing data.
  const auto withObjectTag = [](uint8_t tag) {
    TBytes body;
    body.Short("").I32(10).I32(0).U8(0).U16(1).I32(1).I32(1).Short("").U16(1).I32(-1).U16(1).U8(tag);
    body.Append(BoxRecord(19, "x", {}, 0));
    return DocumentFileBytes(body, 19);
  };
  std::vector<uint8_t> truncated = DocumentFileBytes(DocumentBody(19), 19);
  truncated.resize(truncated.size() - 8);
  std::vector<uint8_t> corrupt = DocumentFileBytes(DocumentBody(19), 19);
  // Byte 6 is the first one behind the header, where the compressed data starts. Its bits 1 and 2
  // hold the deflate block type, and 3 is a reserved value that a decoder must reject.
  corrupt[6] |= 0x06;  // block type 3
  // The compressed data is intact here, but the body inside ends after the font size, so the
  // document reader runs out of data and not the decompressor.
  std::vector<uint8_t> shortBody = DocumentFileBytes(TBytes().Short("Arial").I32(10), 19);
  // Tag 3 is a known tag, but a null creator stands for its class here. The reader must then name
  // the unavailable class instead of calling the file invalid.
  const TObjectClassRegistrar noEllipse{3, nullptr};  // whatever this build contains

  const struct {
    const char* what;
    std::vector<uint8_t> file;
    std::string message;
  } cases[] = {
      {"wrong length byte", DocumentFileBytes(DocumentBody(19), 19, "VTlx"), "Invalid diagram"},
      {"palette signature", DocumentFileBytes(DocumentBody(19), 19, "VTp"), "Invalid diagram"},
      {"letter case", DocumentFileBytes(DocumentBody(19), 19, "VTL"), "Invalid diagram"},
      {"version 20", DocumentFileBytes(DocumentBody(19), 20), "File from later program version"},
      {"version 65535", DocumentFileBytes(DocumentBody(19), 65535), "File from later program version"},
      {"tag 0", withObjectTag(0), "Invalid diagram"},
      {"tag 13", withObjectTag(13), "Invalid diagram"},
      {"tag 255", withObjectTag(255), "Invalid diagram"},
      {"class not built", withObjectTag(3), "Object class TEllipseObject is not available"},
      {"corrupt compressed data", corrupt, "Error in compressed data"},
  };
  for (const auto& c : cases) EXPECT_EQ(LoadError(c.file), c.message) << c.what;
  // Truncations end in the short-read error of whichever stream ran dry.
  for (const auto& file : {truncated, shortBody, std::vector<uint8_t>{3, 'V', 'T'}})
    EXPECT_NE(LoadError(file), "no error");
}

TEST(DocumentFile, AFailedLoadLeavesTheDocumentAsItWas)
{
  TTestClasses classes;
  TDiagramContainer doc;
  doc[0]->Title = "kept";
  AddBox(*(*doc[0])[0], {1, 1, 2, 2});
  doc.FontName = "Kept font";
  std::vector<uint8_t> file = DocumentFileBytes(DocumentBody(19), 19);
  // Cuts the end of the file, so the reader can get through much of the document before it fails.
  // Nothing read up to that point may reach doc.
  file.resize(file.size() - 5);
  EXPECT_THROW(Load(doc, file), Exception);
  ASSERT_EQ(doc.Count(), 1);
  EXPECT_EQ(doc[0]->Title, "kept");
  EXPECT_EQ((*doc[0])[0]->Count(), 1);
  EXPECT_EQ(doc.FontName, "Kept font");
}

TEST(DocumentFile, CountsBeyondTheStoredLimitAreRefused)
{
  // The file stores these counts in 16 bits, so 65536 would be written as 0. Each grow function
  // loops until its count is 65536, the first value that does not fit, and saving must raise
  // instead of dropping objects.
  const struct {
    const char* what;
    void (*grow)(TDiagramContainer&);
    const char* message;
  } cases[] = {
      {"pages", [](TDiagramContainer& d) { while (d.Count() <= 65535) d.Add(std::make_unique<TDiagramPage>()); },
       "Too many pages to save: 65536 (at most 65535)"},
      {"layers", [](TDiagramContainer& d) { while (d[0]->Count() <= 65535) d[0]->Add(std::make_unique<TDiagramLayer>()); },
       "Too many layers on one page to save: 65536 (at most 65535)"},
      {"objects", [](TDiagramContainer& d) { while (d.GlobalLayer->Count() <= 65535) AddBox(*d.GlobalLayer, {}); },
       "Too many objects in one list to save: 65536 (at most 65535)"},
  };
  for (const auto& c : cases) {
    TDiagramContainer doc;
    c.grow(doc);
    TMemStream stream;
    try {
      doc.SaveToStream(stream);
      ADD_FAILURE() << c.what;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

// The record numbers just the objects it holds: A is 0, B is 1 and the connector is 2, though B
// stood at index 2 in the source. Pasting behind five boxes adds 5 to each, so the link to B
// becomes index 6. The end glued to the unselected box has no target in the record and comes out
// free.
TEST(SelectionRecord, PastingReindexesGlueAmongTheSelectedObjects)
{
  TTestClasses classes;
  TDiagramLayer source;
  source.LayerAttribute = 9;
  AddBox(source, {0, 0, 10, 10}, true).Name = "A";
  TTestBox& outside = AddBox(source, {20, 0, 30, 10});
  TTestBox& inside = AddBox(source, {40, 0, 50, 10}, true);
  inside.Name = "B";
  TTestConnector& connector = AddConnector(source, true);
  connector.Connect(connector.Start, inside, 4);
  connector.Connect(connector.End, outside, 3);
  TMemStream record;
  source.SaveSelection(record);

  TDiagramLayer target;
  for (int i = 0; i < 5; ++i) AddBox(target, {}, true);
  // Writing left the position at the end of the stream, so it must go back to the start before
  // reading.
  record.Seek(0);
  target.LoadAndSelect(record);
  ASSERT_EQ(target.Count(), 8);
  EXPECT_EQ(target.LayerAttribute, -1) << "the record's attribute is dropped";
  for (int i = 0; i < target.Count(); ++i) EXPECT_EQ(target[i]->Selected, i >= 5) << i;
  EXPECT_EQ(target[5]->Name, "A");
  EXPECT_EQ(target[6]->Name, "B");
  const auto& pasted = static_cast<const TTestConnector&>(*target[7]);
  EXPECT_EQ(pasted.Start.Object, target[6]) << "glued to the pasted box, index 1 + 5";
  EXPECT_EQ(pasted.Start.Index, 6);
  EXPECT_EQ(pasted.End.Object, nullptr) << "its target was not selected";
  // The link has to be restored on both sides: the box must list the connector too, or it would
  // not tell it about moves or its own destruction.
  EXPECT_EQ(target[6]->LinkedObjects(), (std::vector<TBaseObject*>{target[7]}));
}

TEST(SelectionRecord, AFailedPasteLeavesTheLayerAsItWas)
{
  TTestClasses classes;
  TDiagramLayer source;
  AddBox(source, {}, true);
  AddBox(source, {}, true);
  TMemStream record;
  source.SaveSelection(record);
  std::vector<uint8_t> bytes = MemStreamBytes(record);
  bytes.resize(bytes.size() - 3);  // the second box's record is cut short

  TDiagramLayer target;
  AddBox(target, {}, true);
  TMemBlockStream cut(bytes.data(), static_cast<int64_t>(bytes.size()));
  EXPECT_THROW(target.LoadAndSelect(cut), Exception);
  EXPECT_EQ(target.Count(), 1);
  // The old selection may be cleared only after the whole record has been read, so the box is
  // still selected here.
  EXPECT_TRUE(target[0]->Selected);
}

} // namespace
} // namespace vt::test
