/*
 * An image-format plug-in for the host's tests, in plain C as outside plug-ins are written. It claims
 * "*.tst", "*.bad" and "*.jpg". A ".tst" file names on its first line the container to hand back, so that
 * every pixel layout, colour space and misbehaviour a plug-in can show reaches the host through the real
 * library interface; files the plug-in saved itself ("image FORMAT WIDTH HEIGHT" followed by the packed
 * rows and, for indexed images, the palette) load back as they were written.
 *
 * When VT_TEST_PLUGIN_LOG names a file, every LibLoadImage appends "load" and every LibFreeImage "free"
 * to it, so that a test can count the pairs. A call that finds another call still running returns 9: the
 * host must never enter the plug-in twice at once.
 *
 * Built with TEST_PLUGIN_WITHOUT_FREE, it lacks LibFreeImage and must not be used at all.
 */
#define _POSIX_C_SOURCE 200809L  /* nanosleep */

#include "imaging/ImagePlugin.h"

#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static atomic_int busy;

static void Log(const char *event)
{
  const char *name = getenv("VT_TEST_PLUGIN_LOG");
  FILE *log = name ? fopen(name, "a") : NULL;
  if (!log) return;
  fprintf(log, "%s\n", event);
  fclose(log);
}

/* Long enough for a second thread to arrive while this one is inside. */
static void Linger(void)
{
  const struct timespec pause = {0, 200000};
  nanosleep(&pause, NULL);
}

static int Enter(void)
{
  int expected = 0;
  return atomic_compare_exchange_strong(&busy, &expected, 1);
}

static void Leave(void) { atomic_store(&busy, 0); }

static uint8_t *Block(size_t size)
{
  uint8_t *block = malloc(size ? size : 1);
  if (block) memset(block, 0, size);
  return block;
}

/* Fills c as the named case asks; returns the load's result code. */
static int32_t Serve(const char *name, FILE *file, TImageContainer *c)
{
  int i;
  if (strcmp(name, "planar2") == 0 || strcmp(name, "planar3") == 0 || strcmp(name, "planar4") == 0) {
    /* 2 x 2 pixels; plane p holds 10 * (p + 1) + pixel index. */
    int planes = name[6] - '0', p;
    uint8_t *pixels = Block((size_t)planes * 4);
    if (!pixels) return 3;
    for (p = 0; p < planes; ++p)
      for (i = 0; i < 4; ++i) pixels[p * 4 + i] = (uint8_t)(10 * (p + 1) + i);
    c->Width = 2, c->Height = 2, c->BytesPerLine = 2, c->PixelFormat = 0x10 + planes, c->Pixels = pixels;
  } else if (strcmp(name, "gray16") == 0) {
    static const uint8_t levels[] = {0x34, 0x12, 0xFF, 0xFF, 0x00, 0x80};
    uint8_t *pixels = Block(sizeof levels);
    if (!pixels) return 3;
    memcpy(pixels, levels, sizeof levels);
    c->Width = 3, c->Height = 1, c->BytesPerLine = 6, c->PixelFormat = VT_IMAGE_16BIT_GRAY, c->Pixels = pixels;
  } else if (strcmp(name, "palette") == 0 || strcmp(name, "gray8") == 0) {
    uint8_t *pixels = Block(3);
    if (!pixels) return 3;
    pixels[0] = 0, pixels[1] = 1, pixels[2] = 255;
    if (name[0] == 'p') {
      c->Palette = Block(VT_IMAGE_PALETTE_BYTES);
      if (!c->Palette) return free(pixels), 3;
      for (i = 0; i < VT_IMAGE_PALETTE_BYTES; ++i) c->Palette[i] = (uint8_t)(255 - i % 256);
    }
    c->Width = 3, c->Height = 1, c->BytesPerLine = 3, c->PixelFormat = VT_IMAGE_8BIT_INDEXED, c->Pixels = pixels;
  } else if (strcmp(name, "bgrx") == 0 || strcmp(name, "stride") == 0) {
    /* 2 x 2 pixels of 4 bytes each, or of 3 bytes each on rows 8 bytes apart. */
    const int wide = name[0] == 'b';
    uint8_t *pixels = Block(16);
    if (!pixels) return 3;
    for (i = 0; i < 16; ++i) pixels[i] = (uint8_t)(i + 1);
    c->Width = 2, c->Height = 2, c->BytesPerLine = 8, c->PixelFormat = wide ? VT_IMAGE_32BIT : VT_IMAGE_24BIT;
    c->Pixels = pixels;
  } else if (strcmp(name, "ycbcr") == 0 || strcmp(name, "lab") == 0 || strcmp(name, "nullcs") == 0 ||
             strcmp(name, "ycbcr8") == 0 || strcmp(name, "shortstride") == 0) {
    /* The pixels follow on the next line as decimal bytes, three to a pixel in memory order. */
    unsigned value, n = 0;
    uint8_t *pixels = Block(48);
    if (!pixels) return 3;
    while (n < 48 && fscanf(file, "%u", &value) == 1) pixels[n++] = (uint8_t)value;
    c->Width = (int32_t)(n / 3), c->Height = 1, c->BytesPerLine = (int32_t)n, c->PixelFormat = VT_IMAGE_24BIT;
    c->Pixels = pixels;
    if (name[0] == 'y') c->ColorSpace = "YCbCr";
    if (name[0] == 'l') c->ColorSpace = "Lab";
    if (name[0] == 'n') c->ColorSpace = NULL;
    if (strcmp(name, "ycbcr8") == 0) c->Width = (int32_t)n, c->PixelFormat = VT_IMAGE_8BIT_INDEXED;
    if (name[0] == 's') c->BytesPerLine = (int32_t)n - 1;
  } else if (strcmp(name, "image") == 0) {
    int format, width, height;
    size_t size;
    uint8_t *pixels;
    if (fscanf(file, "%d %d %d", &format, &width, &height) != 3 || fgetc(file) != '\n') return 3;
    if (width < 1 || height < 1 || width > 4096 || height > 4096 || (format != 1 && format != 3)) return 3;
    size = (size_t)width * (size_t)height * (size_t)format;
    pixels = Block(size);
    if (!pixels) return 3;
    c->Width = width, c->Height = height, c->BytesPerLine = width * format, c->PixelFormat = format;
    c->Pixels = pixels;
    if (fread(pixels, 1, size, file) != size) return 3;
    if (format == 1) {
      c->Palette = Block(VT_IMAGE_PALETTE_BYTES);
      if (!c->Palette || fread(c->Palette, 1, VT_IMAGE_PALETTE_BYTES, file) != VT_IMAGE_PALETTE_BYTES) return 3;
    }
  } else if (strcmp(name, "code2") == 0) {
    return 2;
  } else if (strcmp(name, "code7") == 0) {
    /* A failing load that still leaves a block behind, which the host must give back. */
    c->Pixels = Block(8);
    return 7;
  } else if (strcmp(name, "format2") == 0 || strcmp(name, "noplanes") == 0) {
    c->Pixels = Block(8);
    c->Width = 2, c->Height = 2, c->BytesPerLine = 4, c->PixelFormat = name[0] == 'f' ? 2 : 0x10;
  } else if (strcmp(name, "negative") == 0) {
    c->Pixels = Block(8);
    c->Width = -5, c->Height = 2, c->BytesPerLine = 4, c->PixelFormat = VT_IMAGE_24BIT;
  } else if (strcmp(name, "huge") == 0) {
    /* Claims far more pixels than it has: the host must refuse before reading any. */
    c->Width = 100000, c->Height = 100000, c->BytesPerLine = 300000, c->PixelFormat = VT_IMAGE_24BIT;
    c->Pixels = Block(4);
  } else if (strcmp(name, "nullpixels") == 0) {
    c->Width = 2, c->Height = 2, c->BytesPerLine = 6, c->PixelFormat = VT_IMAGE_24BIT;
  } else {
    return 3;
  }
  return 0;
}

int32_t LibLoadImage(const char *FileName, const char *Extension, TImageContainer *Container)
{
  char name[32];
  int32_t result;
  FILE *file;
  if (!Enter()) return 9;
  Log("load");
  Linger();
  file = fopen(FileName, "rb");
  if (!file) {
    result = 2;
  } else {
    result = fscanf(file, "%31s", name) == 1 ? Serve(name, file, Container) : 3;
    fclose(file);
  }
  (void)Extension;
  Leave();
  return result;
}

int32_t LibSaveImage(const char *FileName, const char *Extension, TImageContainer *Container)
{
  const TImageContainer *c = Container;
  int32_t result = 0, y;
  FILE *file;
  if (!Enter()) return 9;
  file = fopen(FileName, "wb");
  if (!file) {
    Leave();
    return 2;
  }
  /* A broken writer: it leaves half a file behind and fails. */
  if (strcmp(Extension, "BAD") == 0) {
    fputs("image 3 1", file);
    result = 9;
  } else {
    fprintf(file, "image %d %d %d\n", (int)c->PixelFormat, (int)c->Width, (int)c->Height);
    for (y = 0; y < c->Height; ++y)
      fwrite((const uint8_t *)c->Pixels + (size_t)y * (size_t)c->BytesPerLine, 1,
             (size_t)c->Width * (size_t)c->PixelFormat, file);
    if (c->PixelFormat == VT_IMAGE_8BIT_INDEXED) fwrite(c->Palette, 1, VT_IMAGE_PALETTE_BYTES, file);
  }
  if (fclose(file) != 0 && result == 0) result = 5;
  Leave();
  return result;
}

#ifndef TEST_PLUGIN_WITHOUT_FREE
int32_t LibFreeImage(TImageContainer *Container)
{
  if (!Container) return 1;
  Log("free");
  free(Container->Pixels);
  free(Container->Palette);
  Container->Pixels = NULL;
  Container->Palette = NULL;
  return 0;
}
#endif

const char *LibGetLoadFilter(void)
{
  return "Test picture (*.tst)|*.tst|Test photo (*.jpg)|*.jpg";
}

const char *LibGetSaveFilter(void)
{
  return "Test picture (*.tst)|*.tst|Broken picture (*.bad)|*.bad";
}

/* A scaled load is the plain one here; hosts of this program do not call it. */
int32_t LibLoadScaleImage(const char *FileName, const char *Extension, TImageContainer *Container)
{
  return LibLoadImage(FileName, Extension, Container);
}
