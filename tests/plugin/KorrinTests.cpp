// The Korrin library as hosts see it: loaded by a plain C program without Qt (KorrinHost.c, which checks
// the library's answers at natural and requested sizes and its failures), and by a Qt program that has
// its own application object and its own copy of the document model.
#include "tests/plugin/PluginFolder.h"

#include "model/DiagramContainer.h"
#include "model/TemplateObjects.h"
#include "platform/GuiSession.h"
#include "imaging/ImagePlugin.h"
#include "plugin/KorrinImage.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <dlfcn.h>

namespace vt::test {
namespace {

class KorrinTest : public PluginFolderTest {
protected:
  // The fixtures KorrinHost.c expects; returns the palette's page size in pixels at 96 dpi.
  std::pair<int, int> WriteFixtures()
  {
    TDiagramContainer a4;
    a4.SaveToFile(Path("a4.vtl"));
    std::string later = ReadFile(Path("a4.vtl"));
    later[4] = 20;  // the file version, one past the current one
    File("later.vtl", later);
    TDiagramContainer flat;
    flat[0]->Width = 0;
    flat.SaveToFile(Path("flat.vtl"));
    File("text.vtl", "This is not a diagram.\n");
    TTemplateSheet palette;
    palette.MakeDefault();
    palette.SaveToFile(Path("palette.vtp"));
    const auto pixels = [](int32_t units) { return int(std::ceil(units * 96.0 / 64008)); };
    return {pixels(palette.SheetWidth), pixels(palette.NextY)};
  }
};

TEST_F(KorrinTest, APlainCProgramDrawsThroughTheLibrary)
{
  const auto [paletteWidth, paletteHeight] = WriteFixtures();
  const TProgramRun run = RunProgram({VT_KORRIN_HOST, VT_KORRIN_LIBRARY, dir.string(), VT_SAMPLE_DOCUMENT,
                                      std::to_string(paletteWidth), std::to_string(paletteHeight)});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
}

TEST_F(KorrinTest, AQtHostKeepsItsApplicationAndGetsWhatItsOwnCopyDraws)
{
  EnsureGuiApplication();
  QCoreApplication* const hostApplication = QCoreApplication::instance();
  void* library = ::dlopen(VT_KORRIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << ::dlerror();
  const auto loadScaleImage = reinterpret_cast<TLibImageFunction>(::dlsym(library, "LibLoadScaleImage"));
  const auto freeImage = reinterpret_cast<TLibFreeImageFunction>(::dlsym(library, "LibFreeImage"));
  ASSERT_TRUE(loadScaleImage && freeImage);

  TImageContainer container{};
  container.Width = 256;
  container.Height = 256;
  ASSERT_EQ(loadScaleImage(VT_SAMPLE_DOCUMENT, "VTL", &container), 0);
  EXPECT_EQ(QCoreApplication::instance(), hostApplication);

  // The library's model, objects and canvas are its own: they draw exactly what the host's draw.
  TKorrinPicture own;
  ASSERT_EQ(RenderKorrinPicture(VT_SAMPLE_DOCUMENT, "VTL", 256, 256, own), 0);
  ASSERT_EQ(container.Width, own.Pixels.Width());
  ASSERT_EQ(container.Height, own.Pixels.Height());
  EXPECT_EQ(std::memcmp(container.Pixels, own.Pixels.Data(), size_t(own.Pixels.Size())), 0);
  EXPECT_EQ(freeImage(&container), 0);
  ::dlclose(library);
}

} // namespace
} // namespace vt::test
