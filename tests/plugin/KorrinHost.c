/*
 * A host of the image-format plug-in interface written in plain C, without Qt or any other library of
 * its own: it opens libkorrin.so with dlopen, as outside programs do, and checks what the library answers.
 *
 * Usage: KorrinHost LIBRARY FOLDER SAMPLE PALETTE-WIDTH PALETTE-HEIGHT
 * FOLDER holds the fixtures the calling test wrote: a4.vtl (one empty A4 page), text.vtl (a text file),
 * later.vtl (a document of a later file version), flat.vtl (a page 0 units wide) and palette.vtp, whose
 * page is PALETTE-WIDTH x PALETTE-HEIGHT pixels at natural size. SAMPLE is a document saved by the editor.
 * Every failed check prints a line; the exit code is the number of failed checks.
 */
#include "imaging/ImagePlugin.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Korrin starts Qt's font matcher, which keeps its configuration until the process ends. The leak
   checker of this compiler cannot walk the thread-local blocks of libraries opened with dlopen (it
   crashes on them), so it is told not to look there, and GLib's per-thread data, which Qt's event loop
   holds only from there, is not counted either. */
#ifdef __SANITIZE_ADDRESS__
const char *__lsan_default_suppressions(void) { return "leak:libfontconfig.so\nleak:libglib-2.0.so\n"; }
const char *__lsan_default_options(void) { return "use_tls=0:print_suppressions=0"; }
#endif

static int failures;
static const char *folder;

#define CHECK(condition, ...)                         \
  do {                                                \
    if (!(condition)) {                               \
      ++failures;                                     \
      fprintf(stderr, "%s:%d: ", __FILE__, __LINE__); \
      fprintf(stderr, __VA_ARGS__);                   \
      fputc('\n', stderr);                            \
    }                                                 \
  } while (0)

static TLibImageFunction loadImage, loadScaleImage;
static TLibFreeImageFunction freeImage;

static const char *Fixture(const char *name)
{
  static char path[4096];
  snprintf(path, sizeof path, "%s/%s", folder, name);
  return path;
}

static const uint8_t *Pixel(const TImageContainer *c, int x, int y)
{
  return (const uint8_t *)c->Pixels + (size_t)y * (size_t)c->BytesPerLine + (size_t)x * (size_t)c->PixelFormat;
}

static int IsCleared(const TImageContainer *c)
{
  return c->Width == 0 && c->Height == 0 && c->BytesPerLine == 0 && c->PixelFormat == 0 && !c->Pixels &&
         !c->Palette && !c->ColorSpace;
}

/* The columns of the middle row that show the page, which is not pure white like the margins. */
static int PageColumns(const TImageContainer *c, int *first)
{
  int x, count = 0;
  *first = -1;
  for (x = 0; x < c->Width; ++x) {
    const uint8_t *p = Pixel(c, x, c->Height / 2);
    if (p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF) continue;
    if (*first < 0) *first = x;
    ++count;
  }
  return count;
}

static void CheckNaturalSize(void)
{
  TImageContainer c;
  memset(&c, 0x55, sizeof c); /* whatever the host had there */
  CHECK(loadImage(Fixture("a4.vtl"), "VTL", &c) == 0, "an A4 document loads");
  CHECK(c.Width == 794 && c.Height == 1123, "A4 at 96 dpi is 794 x 1123, not %d x %d", c.Width, c.Height);
  CHECK(c.PixelFormat == VT_IMAGE_24BIT && c.BytesPerLine == 794 * 3, "natural size: format 3, packed rows");
  CHECK(!c.Palette && !c.ColorSpace, "no palette, no colour space");
  if (c.Pixels) {
    const uint8_t *corner = Pixel(&c, 793, 1122);
    CHECK(corner[0] == 0xFF && corner[1] == 0xFF && corner[2] == 0xFF, "a white page");
  }
  CHECK(freeImage(&c) == 0 && !c.Pixels && !c.Palette, "LibFreeImage frees and clears");
  CHECK(freeImage(NULL) == 1, "LibFreeImage without a container gives 1");
}

/* The page's width in the picture reveals the supersampling: the drawing is ceil(page x fit x S) pixels
   wide and reduced by S, so a fit whose fraction f lies between 1 - 1/S and 1 - 1/(2S) loses a column at
   S but not at the smaller factors. */
static void CheckRequestedSizes(void)
{
  static const struct {
    int width, height, pageWidth;
  } cases[] = {
      {100, 100, 71},  /* 141.4 drawn at S = 2 */
      {39, 39, 27},    /* f = 0.575: only S = 4 gives 27, S = 2 and 1 give 28 */
      {40, 40, 28},    /* f = 0.283: S = 1 would give 29 */
      {40, 49, 35},    /* f = 0.646: S = 4 would give 34 */
      {200, 200, 142}, /* f = 0.414: S = 2 would give 141 */
  };
  size_t i;
  for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    TImageContainer c = {cases[i].width, cases[i].height, 0, 0, NULL, NULL, NULL};
    int first, columns;
    CHECK(loadScaleImage(Fixture("a4.vtl"), "VTL", &c) == 0, "a scaled load of %d x %d", cases[i].width,
          cases[i].height);
    if (!c.Pixels) continue;
    CHECK(c.Width == cases[i].width && c.Height == cases[i].height, "exactly the requested size");
    CHECK(c.PixelFormat == VT_IMAGE_32BIT && c.BytesPerLine == c.Width * 4, "requested size: format 4");
    columns = PageColumns(&c, &first);
    CHECK(columns == cases[i].pageWidth, "%d x %d: the page is %d pixels wide, not %d", cases[i].width,
          cases[i].height, cases[i].pageWidth, columns);
    CHECK(first == (c.Width - columns) / 2, "the page is centred");
    CHECK(Pixel(&c, c.Width / 2, c.Height / 2)[0] == 0xFA, "documents get the background 0xFAFFFF");
    freeImage(&c);
  }
}

static void CheckFailures(void)
{
  static const struct {
    const char *file;
    int width, height, result;
  } cases[] = {
      {"missing.vtl", -1, -1, 2},
      {"text.vtl", -1, -1, 3},
      {"later.vtl", -1, -1, 3},
      {"flat.vtl", -1, -1, 3},
      {"a4.vtl", 0, 100, 3},                   /* 0 pixels wide */
      {"a4.vtl", 2147483647, 2147483647, 3},   /* far beyond any bitmap */
  };
  size_t i;
  for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    TImageContainer c = {cases[i].width, cases[i].height, 1, 1, NULL, NULL, NULL};
    CHECK(loadScaleImage(Fixture(cases[i].file), "VTL", &c) == cases[i].result, "%s at %d x %d gives %d",
          cases[i].file, cases[i].width, cases[i].height, cases[i].result);
    CHECK(IsCleared(&c), "%s: a failed load leaves the container cleared", cases[i].file);
  }
  {
    TImageContainer c = {-1, -1, 0, 0, NULL, NULL, NULL};
    CHECK(loadImage(NULL, "VTL", &c) == 3, "no file name gives 3");
    CHECK(loadImage(Fixture("a4.vtl"), "VTL", NULL) == 3, "no container gives 3");
  }
}

static void CheckSampleAndPalette(const char *sample, int paletteWidth, int paletteHeight)
{
  TImageContainer c = {0, 0, 0, 0, NULL, NULL, NULL};
  CHECK(loadImage(sample, "VTL", &c) == 0, "the editor's sample document loads");
  freeImage(&c);

  CHECK(loadImage(Fixture("palette.vtp"), "VTP", &c) == 0, "a palette loads");
  CHECK(c.Width == paletteWidth && c.Height == paletteHeight, "the palette's page is %d x %d, not %d x %d",
        paletteWidth, paletteHeight, c.Width, c.Height);
  if (c.Pixels) {
    const uint8_t *corner = Pixel(&c, 1, 1);
    CHECK(corner[0] == 0xF0 && corner[1] == 0xF0 && corner[2] == 0xF0, "a palette shows on the button face");
  }
  freeImage(&c);
}

int main(int argc, char **argv)
{
  void *library;
  TLibFilterFunction loadFilter, saveFilter;
  static const char filter[] = "Diagram (*.vtl)|*.vtl|Diagram template palette (*.vtp)|*.vtp";
  if (argc != 6) {
    fprintf(stderr, "usage: %s LIBRARY FOLDER SAMPLE PALETTE-WIDTH PALETTE-HEIGHT\n", argv[0]);
    return 100;
  }
  library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    fprintf(stderr, "%s\n", dlerror());
    return 100;
  }
  folder = argv[2];
  loadImage = (TLibImageFunction)dlsym(library, "LibLoadImage");
  loadScaleImage = (TLibImageFunction)dlsym(library, "LibLoadScaleImage");
  freeImage = (TLibFreeImageFunction)dlsym(library, "LibFreeImage");
  loadFilter = (TLibFilterFunction)dlsym(library, "LibGetLoadFilter");
  saveFilter = (TLibFilterFunction)dlsym(library, "LibGetSaveFilter");
  if (!loadImage || !loadScaleImage || !freeImage || !loadFilter || !saveFilter) {
    fprintf(stderr, "a plug-in function is missing\n");
    return 100;
  }
  CHECK(dlsym(library, "LibSaveImage") == NULL, "Korrin does not save");
  CHECK(strcmp(loadFilter(), filter) == 0, "the load filter is \"%s\"", loadFilter());
  CHECK(strcmp(saveFilter(), filter) == 0, "the save filter is \"%s\"", saveFilter());

  CheckNaturalSize();
  CheckRequestedSizes();
  CheckFailures();
  CheckSampleAndPalette(argv[3], atoi(argv[4]), atoi(argv[5]));
  return failures;
}
