// The decoded-document limit: documents, palettes and selection records whose bodies decode to more than
// the limit are refused while they are read, whatever their compressed size.
#include "tests/support/DocumentBytes.h"
#include "tests/support/SavedBytes.h"
#include "tests/support/ScopedLimits.h"
#include "tests/support/TestObjects.h"

#include "foundation/Errors.h"
#include "foundation/MemStream.h"
#include "model/DiagramContainer.h"
#include "model/DiagramLayer.h"
#include "model/DiagramPage.h"
#include "model/TemplateObjects.h"

#include <gtest/gtest.h>

#include <functional>

namespace vt::test {
namespace {

// 2 MiB of text: in a document or palette it compresses to a few KB, which says nothing of the decoded size.
const std::string BigText(2 * LimitUnit, 'x');

std::string ErrorOf(const std::function<void()>& step)
{
  try {
    step();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "no error";
}

TEST(DocumentLimit, BodiesThatDecodeToMoreThanTheLimitAreRefused)
{
  const TTestClasses classes;
  TDiagramContainer doc;
  AddBox(*(*doc[0])[0], {0, 0, 10, 10}).Text = BigText;
  const std::vector<uint8_t> document = SavedBytes(doc);

  TTemplateSheet sheet;
  AddBox(sheet, {0, 0, 10, 10}).Text = BigText;
  const std::vector<uint8_t> palette = SavedBytes(sheet);

  TDiagramLayer layer;
  AddBox(layer, {0, 0, 10, 10}, true).Text = BigText;
  TMemStream recordStream;
  layer.SaveSelection(recordStream);
  const std::vector<uint8_t> record = MemStreamBytes(recordStream);

  const struct {
    const char* what;
    const std::vector<uint8_t>& bytes;
    std::function<void(TBaseStream&)> load;
  } cases[] = {
      {"document", document, [](TBaseStream& s) { TDiagramContainer().LoadFromStream(s); }},
      {"palette", palette, [](TBaseStream& s) { TTemplateSheet().LoadFromStream(s); }},
      {"selection record", record, [](TBaseStream& s) { TDiagramLayer().LoadAndSelect(s); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto load = [&] {
      TMemBlockStream stream(c.bytes.data(), static_cast<int64_t>(c.bytes.size()));
      c.load(stream);
    };
    {
      const TScopedLimits limits(DefaultPictureLimit, LimitUnit);
      EXPECT_EQ(ErrorOf(load), "Document too large (limit 1 MB)");
    }
    {
      const TScopedLimits limits(DefaultPictureLimit, 3 * LimitUnit);
      EXPECT_EQ(ErrorOf(load), "no error");
    }
  }
}

// A long string that declares 2 GiB in a file of a few bytes is refused at its length, before any of the
// memory is taken.
TEST(DocumentLimit, ALengthBeyondTheLimitIsRefusedBeforeItIsRead)
{
  const TTestClasses classes;
  TBytes body;
  body.Short("Arial").I32(10).I32(0).U8(0).U16(1);           // font, size, reserved, shadows, 1 page
  body.I32(100).I32(100).Short("").U16(1);                   // page size, title, 1 layer
  body.I32(-1).U16(1).U8(TTestBox::Tag);                     // layer attribute, 1 box
  body.Short("box").I32(0).I32(0).I32(10).I32(10).U8(0);      // name, bounds, anchors
  body.I32(0).I32(0).I32(0x7FFFFFFF).Raw("only a few bytes"); // line width, colour, text of 2 GiB
  const std::vector<uint8_t> file = DocumentFileBytes(body, 19);
  TMemBlockStream stream(file.data(), static_cast<int64_t>(file.size()));
  TDiagramContainer doc;
  EXPECT_EQ(ErrorOf([&] { doc.LoadFromStream(stream); }), "Document too large (limit 1024 MB)");
}

} // namespace
} // namespace vt::test
