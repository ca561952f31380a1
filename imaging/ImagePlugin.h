/*
 * The image-format plug-in interface of Vantrel, for plug-in libraries and for the programs that host them.
 *
 * A plug-in is a shared object exporting the functions below with plain C names. A host opens it with
 * dlopen, looks the functions up with dlsym, and exchanges pixels with it through one record, the
 * TImageContainer. The host calls LibLoadImage (or LibLoadScaleImage) with a cleared container; the plug-in
 * allocates the pixel block (and the palette) itself and fills the container; the host copies what it
 * needs and hands the container back through LibFreeImage, which releases the blocks with the plug-in's
 * own allocator. The host does so exactly once after every load, also after a failed one, so a load that
 * fails leaves the container cleared or holding only blocks of the plug-in's own. For saving, the host
 * points the container at its own pixels; the plug-in must neither free nor keep them.
 *
 * A plug-in is usable when it exports LibFreeImage and at least one of LibLoadImage and LibSaveImage.
 * LibGetLoadFilter and LibGetSaveFilter announce the formats as dialog filter pairs
 * "description|*.ext;*.ext2|description|*.ext3"; the texts must stay valid while the library is loaded.
 * LibLoadScaleImage is optional: it delivers the picture fitted into the size the container holds on entry.
 *
 * File names are the bytes of the file system's names (UTF-8 on a usual system), zero-terminated. The
 * extension is upper case, without the dot, at most VT_IMAGE_PLUGIN_MAX_EXTENSION characters. Nothing
 * may escape a call: a plug-in written in C++ catches everything and reports a result code.
 *
 * The record's layout is fixed: four 32-bit integers followed by three pointers, 40 bytes on 64-bit
 * Linux, in the platform's own byte order and alignment (checked below).
 */
#ifndef VANTREL_IMAGE_PLUGIN_H
#define VANTREL_IMAGE_PLUGIN_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* PixelFormat: the low 4 bits are the number of planes (bytes per pixel for interleaved data). */
enum {
  VT_IMAGE_8BIT_INDEXED = 1,      /* one byte per pixel, an index into Palette (or the gray ramp) */
  VT_IMAGE_24BIT = 3,             /* blue, green, red */
  VT_IMAGE_32BIT = 4,             /* blue, green, red and a byte that carries no colour */
  VT_IMAGE_PLANAR = 0x10,         /* + n (n >= 2): n planes of Height rows one after the other;
                                     plane 0 is blue, 1 green, 2 red; further planes are not used */
  VT_IMAGE_16BIT_GRAY = 0x21      /* one little-endian 16-bit gray level per pixel */
};

/* Result codes of LibLoadImage, LibLoadScaleImage and LibSaveImage; any other value is a failure too. */
enum {
  VT_IMAGE_OK = 0,
  VT_IMAGE_CANNOT_OPEN = 2,       /* "Unable to open file" */
  VT_IMAGE_BAD_DATA = 3,          /* "Error in bitmap data" */
  VT_IMAGE_BAD_PIXEL_FORMAT = 4,  /* "Unsupported pixel format" */
  VT_IMAGE_CANNOT_CLOSE = 5       /* "Unable to close file" */
};

#define VT_IMAGE_PLUGIN_MAX_EXTENSION 260
#define VT_IMAGE_PALETTE_BYTES 768

typedef struct TImageContainer {
  int32_t Width;         /* pixels; on entry to LibLoadScaleImage the requested width (negative: natural) */
  int32_t Height;        /* pixels; on entry to LibLoadScaleImage the requested height */
  int32_t BytesPerLine;  /* distance between the starts of two rows, at least a packed row */
  int32_t PixelFormat;   /* see above */
  void *Pixels;          /* the rows, top row first */
  uint8_t *Palette;      /* 256 entries of blue, green, red for indexed images, or NULL for the gray ramp */
  const char *ColorSpace; /* the host passes ""; a plug-in may point it at "YCbCr" or "Lab" */
} TImageContainer;

#ifdef __cplusplus
#define VT_IMAGE_PLUGIN_LAYOUT_CHECK static_assert
#else
#define VT_IMAGE_PLUGIN_LAYOUT_CHECK _Static_assert
#endif
VT_IMAGE_PLUGIN_LAYOUT_CHECK(offsetof(TImageContainer, PixelFormat) == 12, "four 32-bit fields come first");
VT_IMAGE_PLUGIN_LAYOUT_CHECK(offsetof(TImageContainer, Pixels) == 16, "the pointers follow at offset 16");
VT_IMAGE_PLUGIN_LAYOUT_CHECK(offsetof(TImageContainer, Palette) == 16 + sizeof(void *), "Palette");
VT_IMAGE_PLUGIN_LAYOUT_CHECK(offsetof(TImageContainer, ColorSpace) == 16 + 2 * sizeof(void *), "ColorSpace");
VT_IMAGE_PLUGIN_LAYOUT_CHECK(sizeof(TImageContainer) == 16 + 3 * sizeof(void *), "no padding at the end");
#undef VT_IMAGE_PLUGIN_LAYOUT_CHECK

/* What a plug-in exports. VT_IMAGE_PLUGIN_EXPORT makes them visible when the library is built with
   hidden visibility. */
#define VT_IMAGE_PLUGIN_EXPORT __attribute__((visibility("default")))

VT_IMAGE_PLUGIN_EXPORT int32_t LibLoadImage(const char *FileName, const char *Extension, TImageContainer *Container);
VT_IMAGE_PLUGIN_EXPORT int32_t LibLoadScaleImage(const char *FileName, const char *Extension,
                                                 TImageContainer *Container);
VT_IMAGE_PLUGIN_EXPORT int32_t LibSaveImage(const char *FileName, const char *Extension, TImageContainer *Container);
/* Returns 0, or 1 when Container is NULL. */
VT_IMAGE_PLUGIN_EXPORT int32_t LibFreeImage(TImageContainer *Container);
VT_IMAGE_PLUGIN_EXPORT const char *LibGetLoadFilter(void);
VT_IMAGE_PLUGIN_EXPORT const char *LibGetSaveFilter(void);

/* The same as pointer types, for hosts that look the functions up. */
typedef int32_t (*TLibImageFunction)(const char *FileName, const char *Extension, TImageContainer *Container);
typedef int32_t (*TLibFreeImageFunction)(TImageContainer *Container);
typedef const char *(*TLibFilterFunction)(void);

#ifdef __cplusplus
}
#endif

#endif /* VANTREL_IMAGE_PLUGIN_H */
