#include "editor/canvas/CanvasToolsCursors.h"

#include <QHash>
#include <QPixmap>

// The cursor pictures live in the library's resources, which a static library must register itself.
static void InitCursorResources() { Q_INIT_RESOURCE(cursors); }

namespace vt {

namespace {

struct TCursorPicture {
  const char* Resource;
  int HotX, HotY;
};

// By cursor number 1..8; the hot spots are where draw-cursors.sh puts the point of each picture.
constexpr TCursorPicture Pictures[] = {
    {":/cursors/box-select.png", 1, 1},   {":/cursors/move.png", 16, 16},  {":/cursors/draw-rectangle.png", 8, 8},
    {":/cursors/hand.png", 15, 15},       {":/cursors/zoom.png", 12, 12},  {":/cursors/color-select.png", 15, 15},
    {":/cursors/pen.png", 1, 31},         {":/cursors/rotate.png", 16, 16},
};

QCursor OwnCursor(int number)
{
  static QHash<int, QCursor> loaded;
  if (auto it = loaded.constFind(number); it != loaded.constEnd()) return *it;
  InitCursorResources();
  const TCursorPicture& picture = Pictures[number - 1];
  const QCursor cursor(QPixmap(QString::fromLatin1(picture.Resource)), picture.HotX, picture.HotY);
  loaded.insert(number, cursor);
  return cursor;
}

} // namespace

QCursor CanvasCursor(TCanvasCursor cursor)
{
  switch (cursor) {
  case TCanvasCursor::Arrow: return Qt::ArrowCursor;
  case TCanvasCursor::SizeAll: return Qt::SizeAllCursor;
  case TCanvasCursor::SizeNWSE: return Qt::SizeFDiagCursor;
  case TCanvasCursor::SizeNESW: return Qt::SizeBDiagCursor;
  case TCanvasCursor::SizeNS: return Qt::SizeVerCursor;
  case TCanvasCursor::SizeWE: return Qt::SizeHorCursor;
  default: return OwnCursor(static_cast<int>(cursor));
  }
}

} // namespace vt
