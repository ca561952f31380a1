// TSvgDevice, a paint device that writes SVG to a stream while it is painted on, element by element, so
// that a drawing of any size costs memory only for the element being written (a picture is encoded one at
// a time). Painted through TQtCanvas like every other Qt device, it keeps what the page is made of: paths
// stay paths, text stays text in its font, pictures become embedded PNG images.
//
// The engine behind it follows the painter's state: transforms become each element's transform, pens and
// brushes its stroke and fill (one-pixel pens as strokes that keep their width at any scale, pattern
// brushes as patterns defined where they are first used), and the clip a group of the elements drawn
// under it. Clips are combined here, in device coordinates, so the groups never nest.
//
// Writing never raises into the painter, which cannot pass errors on: the first failure (the stream's, or
// memory running out) is kept, nothing more is written, and Rethrow hands it to the caller once the
// painter has ended.
#pragma once

#include <QPaintDevice>

#include <exception>
#include <memory>
#include <string>

namespace vt {

class TBaseStream;
class TSvgPaintEngine;

struct TSvgPage {
  int Width = 0;       // the view box, in device pixels
  int Height = 0;
  double Dpi = 96;     // gives the printed size of a pixel
  std::string Title;   // UTF-8
};

class TSvgDevice : public QPaintDevice {
public:
  // Writes to out, which must outlive the device. The document starts when a painter begins on the device
  // and is complete when it ends.
  TSvgDevice(TBaseStream& out, const TSvgPage& page);
  ~TSvgDevice() override;

  QPaintEngine* paintEngine() const override;
  // Raises the first failure of writing, if there was one.
  void Rethrow() const;

protected:
  int metric(PaintDeviceMetric metric) const override;

private:
  TSvgPage page_;
  std::unique_ptr<TSvgPaintEngine> engine_;
};

} // namespace vt
