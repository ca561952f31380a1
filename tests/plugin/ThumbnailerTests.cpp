// vantrel-thumbnailer run as a file manager runs it: the size of what it writes, the page without its
// margins, and failures that leave the output alone.
#include "tests/plugin/PluginFolder.h"

#include "imaging/LinearBitmap.h"
#include "model/TemplateObjects.h"
#include "plugin/KorrinImage.h"

#include <gtest/gtest.h>

namespace vt::test {
namespace {

TEST_F(PluginFolderTest, ThumbnailsAreThePageWithItsLongerSideAtTheSize)
{
  TTemplateSheet palette;
  palette.MakeDefault();
  palette.SaveToFile(Path("palette.vtp"));
  struct TCase {
    std::string input;
    const char* size;
    int width, height;
    TColor corner;
  };
  // Widths keep A4's 210:297 shape, to the nearest pixel: 128 * 210 / 297 is 90.5, giving 91, and
  // 30 gives 21.2, so 21. A width of 0 means that the exact width is not checked.
  const TCase cases[] = {
      {VT_SAMPLE_DOCUMENT, "128", 91, 128, KorrinScaledPageColor},  // A4 portrait
      {VT_SAMPLE_DOCUMENT, "30", 21, 30, KorrinScaledPageColor},
      {Path("palette.vtp"), "256", 0, 256, KorrinButtonFaceColor},  // the width follows the palette's shape
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.input + " at " + c.size);
    const TProgramRun run = RunProgram({VT_THUMBNAILER, "-s", c.size, c.input, Path("thumbnail.png")});
    // Every case writes the same thumbnail.png, so a failed run must end the test here, before a
    // picture left by an earlier case is read.
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    TLinearBitmap thumbnail;
    thumbnail.LoadFromFile(Path("thumbnail.png"));
    if (c.width) {
      EXPECT_EQ(thumbnail.Width(), c.width);
    }
    // For the palette this is the only check on the width.
    EXPECT_LT(thumbnail.Width(), thumbnail.Height());
    EXPECT_EQ(thumbnail.Height(), c.height);
    EXPECT_EQ(thumbnail.GetPixel(0, 0), c.corner) << "no margin is left around the page";
  }
}

TEST_F(PluginFolderTest, AThumbnailerFailureLeavesTheOutputAlone)
{
  // The output exists beforehand, so a failing run that deletes, truncates or replaces it shows up
  // below.
  const std::string output = File("thumbnail.png", "old");
  const std::string text = File("text.vtl", "not a diagram");
  // The bad sizes come with an unreadable diagram, yet expect the size message: the size is
  // checked before the input is read.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"-s", "128", Path("missing.vtl"), output}, "vantrel-thumbnailer: " + Path("missing.vtl") + ": Unable to open file\n"},
      {{"-s", "128", text, output}, "vantrel-thumbnailer: " + text + ": Error in bitmap data\n"},
      {{"-s", "0", text, output}, "vantrel-thumbnailer: -s expects a size in pixels from 1\n"},
      {{"-s", "12x", text, output}, "vantrel-thumbnailer: -s expects a size in pixels from 1\n"},
      {{text, output}, "vantrel-thumbnailer: expects -s SIZE INPUT OUTPUT\n"},
  };
  for (const auto& [args, message] : cases) {
    std::vector<std::string> command{VT_THUMBNAILER};
    command.insert(command.end(), args.begin(), args.end());
    const TProgramRun run = RunProgram(command);
    EXPECT_EQ(run.ExitCode, 1);
    // Only the first line counts. Without a newline, npos + 1 wraps to 0 and the empty string
    // fails the comparison.
    EXPECT_EQ(run.Err.substr(0, run.Err.find('\n') + 1), message);
    EXPECT_EQ(ReadFile(output), "old");
  }
}

} // namespace
} // namespace vt::test
