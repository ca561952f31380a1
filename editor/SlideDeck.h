// The pages of a slide show and the slide bitmaps it keeps: the page shown, the one before it and the one
// after it, no more. Moving one page forward shifts the three along (the slide behind is dropped, the one
// ahead becomes the one shown), so a page that was rendered ahead appears at once; every jump further away
// drops all three and renders the new page when it is first shown.
//
// The slide after the shown one is rendered ahead on request (the show asks once the viewer has looked at
// a slide for a while), never while the viewer is waiting for a key to take effect. Each slide is rendered
// once: a page whose rendering fails keeps an empty slide, so that the next paint does not fail again.
//
// Rendering a slide fits the page into the screen with its aspect kept, at the screen's device pixels, and
// draws it with the output renderer on white.
#pragma once

#include "platform/Canvas.h"
#include "render/FastBitmap.h"

#include <functional>
#include <optional>

namespace vt {

class TDiagramContainer;

// The slide of page pageIndex of document fitted into screen (device pixels): round(width x scale) by
// round(height x scale) pixels at the scale min(screen height / page height, screen width / page width),
// white under the page's layers, antialiased when asked. A page without area, or one that fits into no
// whole pixel, gives an empty bitmap (0 x 0).
TFastBitmap RenderSlide(TDiagramContainer& document, int pageIndex, TSize screen, const TFont& defaultFont,
                        bool antialias);

class TSlideDeck {
public:
  using TRenderer = std::function<TFastBitmap(int pageIndex)>;

  // A show of pageCount pages starting at currentPage (kept within the pages).
  TSlideDeck(int pageCount, int currentPage, TRenderer render);

  int CurrentPage() const { return current_; }
  int PageCount() const { return pageCount_; }
  bool OnFirstPage() const { return current_ <= 0; }
  bool OnLastPage() const { return current_ >= pageCount_ - 1; }

  // Each answers whether another page is shown now.
  bool Next();
  bool Previous();
  bool First();
  bool Last();
  bool GoTo(int pageIndex);

  // The slide of the shown page, rendered now when it is not there yet. A rendering that raises leaves an
  // empty slide for the page and passes the error on.
  const TFastBitmap& CurrentSlide();
  // Renders the slide after the shown one when it is missing; false when there was nothing to render.
  bool RenderAhead();
  // Drops every slide, for a screen of another size.
  void DropSlides();

  // How many slide bitmaps exist (at most three).
  int SlideCount() const;
  bool NextSlideReady() const { return next_.has_value(); }

private:
  TFastBitmap& Render(std::optional<TFastBitmap>& slot, int pageIndex);
  void JumpTo(int pageIndex);

  int pageCount_;
  int current_;
  TRenderer render_;
  std::optional<TFastBitmap> previous_;
  std::optional<TFastBitmap> currentSlide_;
  std::optional<TFastBitmap> next_;
};

} // namespace vt
