/*
 * Draws a stored text into an off-screen bitmap through a temporary text object, so the strip
 * follows the canvas's own drawing code. SetText only keeps the string and schedules a repaint;
 * each paint then renders anew at the widget's current size.
 */
#include "dialogs/TextPreview.h"

#include "objects/TextObject.h"
#include "platform/QtColor.h"
#include "platform/QtPixels.h"

#include <QPainter>

#include <cmath>

namespace vt {

TFastBitmap RenderTextPreview(const std::string& storedText, int width, int height, const TTextPreviewSetup& setup,
                              TColor background)
{
  // A side of zero or less becomes one pixel, so there is a bitmap to draw on.
  TFastBitmap picture(std::max(width, 1), std::max(height, 1), 32, background);
  TTextObject object;
  object.Text = storedText;
  object.TextHAlign = haLeft;
  object.TextColor = clBlack;
  // Pixels become document units: 300 pixels at scale 2 give a right edge of 150. The 2e9 cap
  // keeps a tiny scale from overflowing int32_t.
  object.Bounds = {0, 0, static_cast<int32_t>(std::lrint(std::min(width / setup.Scale, 2e9))), 0};
  TDrawContext context;
  context.OriginX = 0;
  // Integer division picks the middle row: 16 for a height of 33.
  context.OriginY = height / 2;
  context.ScaleX = context.ScaleY = setup.Scale;
  context.Mode = rmEditing;
  context.DefaultFont = &setup.DefaultFont;
  const auto canvas = picture.CreateCanvas();
  object.Draw(*canvas, context, 0);
  return picture;
}

TTextPreview::TTextPreview(const TTextPreviewSetup& setup, QWidget* parent) : QWidget(parent), setup_(setup)
{
  setObjectName(QStringLiteral("Preview"));
  setFixedHeight(StripHeight);
  setMinimumWidth(1);
  // Qt no longer clears the background first, so paintEvent must cover the whole widget; the
  // picture has its size and is filled with the window colour.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TTextPreview::SetText(const std::string& storedText)
{
  text_ = storedText;
  update();
}

void TTextPreview::paintEvent(QPaintEvent*)
{
  const TFastBitmap picture =
      RenderTextPreview(text_, width(), height(), setup_, ToTColor(palette().color(QPalette::Window)));
  QPainter painter(this);
  painter.drawImage(0, 0, WrapPixels(picture.View(), false));
}

} // namespace vt
