/*
 * Renders a page into a bitmap that fits the screen, and keeps up to three such bitmaps around the
 * page shown. Steps to a neighbouring page move the bitmaps between the slots, while longer jumps
 * empty them. Moving does not render anything: a missing slide is made when CurrentSlide or
 * RenderAhead asks for it, through the callback given to the constructor.
 */
#include "editor/SlideDeck.h"

#include "model/DiagramContainer.h"
#include "render/PageRenderer.h"
#include "render/RenderModes.h"

#include <algorithm>
#include <cmath>

namespace vt {

TFastBitmap RenderSlide(TDiagramContainer& document, int pageIndex, TSize screen, const TFont& defaultFont,
                        bool antialias)
{
  if (pageIndex < 0 || pageIndex >= document.Count() || screen.Width <= 0 || screen.Height <= 0) return {};
  TDiagramPage& page = *document[pageIndex];
  // A page without area has no scale to fit it by.
  if (page.Width <= 0 || page.Height <= 0) return {};
  // A page of 1000 x 1000 on a screen of 1920 x 1080 gets min(1.08, 1.92) = 1.08 and becomes 1080
  // x 1080.
  const double scale = std::min(double(screen.Height) / page.Height, double(screen.Width) / page.Width);
  // The smaller ratio keeps both sides within the screen, so the sizes stay within int32.
  const auto width = static_cast<int32_t>(std::nearbyint(page.Width * scale));
  const auto height = static_cast<int32_t>(std::nearbyint(page.Height * scale));
  if (width <= 0 || height <= 0) return {};

  TDrawContext context;
  context.ScaleX = context.ScaleY = scale;
  context.Mode = rmOutput;
  context.DefaultFont = &defaultFont;
  context.PageIndex = pageIndex;
  context.Document = &document;
  TFastBitmap slide(width, height, 32, clWhite);
  RenderPageBitmap(page, slide, context, clWhite, antialias);
  return slide;
}

// With no pages the current index is 0, and both OnFirstPage and OnLastPage hold. The clamp reads
// pageCount_, so that member has to stay declared before current_.
TSlideDeck::TSlideDeck(int pageCount, int currentPage, TRenderer render)
    : pageCount_(std::max(pageCount, 0)), current_(std::clamp(currentPage, 0, std::max(pageCount_ - 1, 0))),
      render_(std::move(render))
{
}

bool TSlideDeck::Next()
{
  if (OnLastPage()) return false;
  previous_ = std::move(currentSlide_);
  currentSlide_ = std::move(next_);
  // Moving from an optional leaves it holding a moved-from bitmap, so without the reset the next
  // page would seem to be rendered already.
  next_.reset();
  ++current_;
  return true;
}

bool TSlideDeck::Previous()
{
  if (OnFirstPage()) return false;
  next_ = std::move(currentSlide_);
  currentSlide_ = std::move(previous_);
  previous_.reset();
  --current_;
  return true;
}

bool TSlideDeck::First()
{
  // From page index 1 a plain step back does, which keeps the slides. After this line, an index
  // below 2 can only mean the first page.
  if (current_ == 1) return Previous();
  if (current_ < 2) return false;
  JumpTo(0);
  return true;
}

bool TSlideDeck::Last()
{
  // With 5 pages, index 3 steps forward, index 4 is already the end, and 0 to 2 jump.
  if (pageCount_ == current_ + 2) return Next();
  if (current_ >= pageCount_ - 2) return false;
  JumpTo(pageCount_ - 1);
  return true;
}

bool TSlideDeck::GoTo(int pageIndex)
{
  if (pageIndex < 0 || pageIndex >= pageCount_ || pageIndex == current_) return false;
  if (pageIndex == current_ - 1) return Previous();
  if (pageIndex == current_ + 1) return Next();
  JumpTo(pageIndex);
  return true;
}

void TSlideDeck::JumpTo(int pageIndex)
{
  DropSlides();
  current_ = pageIndex;
}

// The reference points into the slot and holds only until the next move or DropSlides.
const TFastBitmap& TSlideDeck::CurrentSlide()
{
  if (currentSlide_) return *currentSlide_;
  return Render(currentSlide_, current_);
}

bool TSlideDeck::RenderAhead()
{
  // An empty slide left by a failed rendering counts as present, so it is not tried again here.
  if (next_ || OnLastPage()) return false;
  Render(next_, current_ + 1);
  return true;
}

TFastBitmap& TSlideDeck::Render(std::optional<TFastBitmap>& slot, int pageIndex)
{
  // The slot is taken before rendering, so that a page that cannot be drawn is tried only once.
  slot.emplace();
  if (pageCount_ > 0) *slot = render_(pageIndex);
  return *slot;
}

void TSlideDeck::DropSlides()
{
  previous_.reset();
  currentSlide_.reset();
  next_.reset();
}

int TSlideDeck::SlideCount() const
{
  return int(previous_.has_value()) + int(currentSlide_.has_value()) + int(next_.has_value());
}

} // namespace vt
