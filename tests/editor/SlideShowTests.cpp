// The slide show: the deck's moves and the slides it keeps, slides fitted to the screen, the window's keys,
// mouse and menu, and the page the main window shows after a show.
#include "MainWindowFixture.h"

#include "editor/Actions.h"
#include "editor/SlideDeck.h"
#include "editor/SlideShow.h"
#include "expr/widgets/ValueEdits.h"
#include "model/DiagramContainer.h"
#include "objects/RectangleObject.h"
#include "objects/TextObject.h"
#include "tests/support/WidgetTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

namespace vt::test {
namespace {

// Tests the slide show at four levels: the deck alone, the rendering of one slide, the show's
// window, and the main window that opens it. The deck tests replace rendering with a callback that
// counts its calls and marks each slide with its page number by its width. The window tests build
// the form on a small document and send it real key, mouse and wheel events; where a slide
// rendered ahead matters, they run the timer's handler by hand instead of waiting. Page numbers
// count from 0 in the code and from 1 in the page prompt.
enum class TMove { Next, Previous, First, Last, GoTo };

// Lets a table row or a random number choose the move. The result is the deck's own answer, which
// the table test expects to be true just when the page changed; page matters for GoTo alone.
bool Apply(TSlideDeck& deck, TMove move, int page = 0)
{
  switch (move) {
  case TMove::Next: return deck.Next();
  case TMove::Previous: return deck.Previous();
  case TMove::First: return deck.First();
  case TMove::Last: return deck.Last();
  case TMove::GoTo: return deck.GoTo(page);
  }
  return false;
}

// A deck whose slides are one pixel high and as wide as their page number plus one, so that a slide shows
// which page it was made for; every rendering is recorded.
struct TCountingDeck {
  // Declared before Deck, because the deck's callback writes here: members are built in this order
  // and destroyed in reverse, so the list outlives the deck.
  std::vector<int> Rendered;
  TSlideDeck Deck;

  // The callback keeps this, so the object has to stay where it was built; a copy's deck would go
  // on recording into the original.
  TCountingDeck(int pages, int start)
      : Deck(pages, start, [this](int page) {
          // Page 0 gives width 1 and page 3 width 4, so width 0 is left for a slide that belongs
          // to no page.
          Rendered.push_back(page);
          return TFastBitmap(page + 1, 1, 32, clWhite);
        })
  {
  }
};

struct TMoveCase {
  int Pages;
  int Start;
  TMove Move;
  int Target;  // for GoTo
  int Shown;   // the page shown afterwards
  bool Renders;  // showing it needs a new rendering (it was not kept or rendered ahead)
};

// Covers the edges too: moves past the first or last page, GoTo to the current page or beyond the
// end, and a deck of one page.
TEST(SlideDeck, MovesKeepTheSlidesTheyCanAndRenderOnlyWhatIsMissing)
{
  // Each case starts with the start page shown and the next one rendered ahead.
  const TMoveCase cases[] = {
      {4, 0, TMove::Next, 0, 1, false},     {4, 1, TMove::Previous, 0, 0, true},
      {4, 1, TMove::First, 0, 0, true},     {4, 2, TMove::First, 0, 0, true},
      {4, 2, TMove::Last, 0, 3, false},     {4, 0, TMove::Last, 0, 3, true},
      {4, 3, TMove::Next, 0, 3, false},     {4, 0, TMove::Previous, 0, 0, false},
      {4, 1, TMove::GoTo, 2, 2, false},     {4, 1, TMove::GoTo, 0, 0, true},
      {4, 1, TMove::GoTo, 1, 1, false},     {4, 0, TMove::GoTo, 3, 3, true},
      {4, 0, TMove::GoTo, 4, 0, false},     {1, 0, TMove::Next, 0, 0, false},
      {1, 0, TMove::Previous, 0, 0, false}, {1, 0, TMove::First, 0, 0, false},
      {1, 0, TMove::Last, 0, 0, false},
  };
  for (const TMoveCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Pages << " pages from " << c.Start << ", move " << int(c.Move) << " to "
                                    << c.Target);
    TCountingDeck counting(c.Pages, c.Start);
    TSlideDeck& deck = counting.Deck;
    // Brings the deck to the state the table assumes. From page 2 of 4 this renders 2 and 3, so
    // Last needs nothing new, while First has to render page 0. The list is cleared afterwards so
    // that it holds what the move itself causes.
    deck.CurrentSlide();
    deck.RenderAhead();
    counting.Rendered.clear();
    // A refused move must say so: GoTo 4 in a deck of 4 pages returns false and stays on page 0.
    EXPECT_EQ(Apply(deck, c.Move, c.Target), c.Shown != c.Start);
    EXPECT_EQ(deck.CurrentPage(), c.Shown);
    EXPECT_EQ(deck.CurrentSlide().Width(), c.Shown + 1);
    // Compared after CurrentSlide, since asking for the slide may be what renders it. The whole
    // list has to match, so rendering a second page along with the one shown fails as well.
    EXPECT_EQ(counting.Rendered, c.Renders ? std::vector<int>{c.Shown} : std::vector<int>{});
  }
}

// A random walk of 2000 steps over 9 pages, mixing moves, rendering ahead and showing in orders
// the table does not list.
TEST(SlideDeck, NeverHoldsMoreThanThreeSlidesAndAlwaysShowsTheRightOne)
{
  TCountingDeck counting(9, 4);
  TSlideDeck& deck = counting.Deck;
  // The fixed seed repeats the same walk on each run, so a failing step number can be reproduced.
  std::mt19937 random(24);
  for (int step = 0; step < 2000; ++step) {
    // 0 to 4 are the values of TMove in their declared order, 5 renders ahead and 6 checks the
    // slide; a new move in the enum shifts these numbers.
    const int choice = std::uniform_int_distribution<int>(0, 6)(random);
    if (choice == 5) {
      deck.RenderAhead();
    } else if (choice == 6) {
      ASSERT_EQ(deck.CurrentSlide().Width(), deck.CurrentPage() + 1) << "step " << step;
    } else {
      // The valid pages are 0 to 8, so -1 and 9 try GoTo just outside both ends.
      Apply(deck, TMove(choice), std::uniform_int_distribution<int>(-1, 9)(random));
    }
    ASSERT_LE(deck.SlideCount(), 3) << "step " << step;
  }
}

// The failure is reported once by an exception; after that the page counts as done, with an empty
// slide. The two attempts are one for page 0 and one for page 1.
TEST(SlideDeck, APageThatCannotBeRenderedIsTriedOnce)
{
  int attempts = 0;
  TSlideDeck deck(2, 0, [&attempts](int) -> TFastBitmap {
    ++attempts;
    throw std::runtime_error("no memory for the slide");
  });
  EXPECT_THROW(deck.CurrentSlide(), std::runtime_error);
  EXPECT_EQ(deck.CurrentSlide().Width(), 0) << "an empty slide";
  EXPECT_THROW(deck.RenderAhead(), std::runtime_error);
  // The next slide counts as ready although its rendering failed, so asking whether it is ready
  // gives no reason to try again.
  EXPECT_TRUE(deck.NextSlideReady());
  EXPECT_EQ(attempts, 2);
}

// Page sizes are in document units, 2520 to the millimetre (529200 is 210 mm); Screen and Slide
// are in pixels.
struct TFitCase {
  int32_t PageWidth;
  int32_t PageHeight;
  TSize Screen;
  TSize Slide;
};

// The smaller of the two screen-to-page ratios sets the scale, and the sizes are rounded. For
// portrait A4 it is 1080 / 748440, which makes the width 763.6, so 764; for the strip it is 1920 /
// 2000000, which makes the height 96. When either side comes out as nothing, both are 0.
TEST(RenderSlide, FitsThePageIntoTheScreenAndLeavesPagesWithoutAreaEmpty)
{
  const TFitCase cases[] = {
      {529200, 748440, {1920, 1080}, {764, 1080}},   // portrait A4: as high as the screen
      {748440, 529200, {1920, 1080}, {1527, 1080}},  // landscape A4
      {2000000, 100000, {1920, 1080}, {1920, 96}},   // a strip: as wide as the screen
      {0, 748440, {1920, 1080}, {0, 0}},
      {529200, -10, {1920, 1080}, {0, 0}},
      {1, 748440, {1920, 1080}, {0, 0}},             // narrower than a pixel
      {529200, 748440, {0, 1080}, {0, 0}},
  };
  for (const TFitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.PageWidth << " x " << c.PageHeight);
    TDiagramContainer document;
    document[0]->Width = c.PageWidth;
    document[0]->Height = c.PageHeight;
    const TFastBitmap slide = RenderSlide(document, 0, c.Screen, TFont{}, true);
    EXPECT_EQ(slide.Width(), c.Slide.Width);
    EXPECT_EQ(slide.Height(), c.Slide.Height);
  }
}

TEST(RenderSlide, DrawsThePageOnWhiteAtTheSlideScale)
{
  TDiagramContainer document;
  auto box = TRectangleObject().CreateFrom(nullptr);
  // Half the page each way: on the slide of 764 x 1080 the box ends near (382, 540), so (100, 100)
  // lies inside it and (664, 1000) outside.
  box->Bounds = {0, 0, 529200 / 2, 748440 / 2};
  box->SetProperty(piFillColor, TPropertyValue::Integer(0));
  (*document[0])[0]->AddObject(std::move(box));
  const TFastBitmap slide = RenderSlide(document, 0, {1920, 1080}, TFont{}, false);
  ASSERT_EQ(slide.Height(), 1080);
  // A pixel takes four bytes, and the first is enough here because black and white have the same
  // value in each colour channel.
  const auto pixel = [&](int x, int y) { return slide.Row(y)[4 * x]; };
  EXPECT_EQ(pixel(100, 100), 0) << "inside the black box, the top-left quarter";
  EXPECT_EQ(pixel(slide.Width() - 100, 1000), 255) << "the white page";
}

// A document of n pages, each with its number as text.
std::unique_ptr<TDiagramContainer> PagesDocument(int pages)
{
  auto document = std::make_unique<TDiagramContainer>();
  // Starts at 1 because a new container already has its first page.
  for (int i = 1; i < pages; ++i) {
    auto page = std::make_unique<TDiagramPage>();
    page->Reset(nullptr);
    document->Add(std::move(page));
  }
  for (int i = 0; i < pages; ++i) {
    auto text = std::make_unique<TTextObject>(std::to_string(i + 1));
    text->Bounds = {50000, 50000, 200000, 100000};
    (*(*document)[i])[0]->AddObject(std::move(text));
  }
  return document;
}

// Owns a document and a show built directly on it, without the main window. Show can be called
// repeatedly within one test.
class SlideShowFormTest : public testing::Test {
protected:
  void Show(int pages, int start)
  {
    // A styled window takes the active window as its owner; the show of an earlier case goes first.
    form_.reset();
    // Replaced after the old form is gone, since that form was built on the old document.
    document_ = PagesDocument(pages);
    form_ = std::make_unique<TSlideShowForm>(*document_, start, TFont{}, true, nullptr);
    // A small fixed size, so that the points used for clicks and the wheel lie inside the window.
    form_->resize(320, 240);
    form_->show();
    QCoreApplication::processEvents();
  }

  TSlideShowForm& Form() { return *form_; }
  TDiagramContainer& Document() { return *document_; }

  // Finds an entry by its caption without the mnemonic marks; text() returns a copy, so the menu
  // keeps them. The result is null when nothing matches, and the tests use it unchecked.
  QAction* MenuEntry(const QString& caption)
  {
    for (QAction* action : form_->Menu()->actions())
      if (action->text().remove('&') == caption) return action;
    return nullptr;
  }

  // delta is the vertical angle in Qt's unit, where 120 is one notch of a usual wheel; a negative
  // one turns towards the user, which moves the show forward.
  void Wheel(int delta)
  {
    const QPointF at(100, 100);
    QWheelEvent event(at, form_->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(form_.get(), &event);
  }

  // Answers the page prompt with text, or cancels it for none; returns the number the prompt offered.
  static void AnswerPagePrompt(std::optional<QString> text, QString* offered = nullptr, QString* caption = nullptr)
  {
    // Must be called before the input that opens the prompt, because that input does not return
    // until the prompt is closed. The text and the pointers are copied into the handler, so the
    // strings pointed to have to live until then.
    AnswerNextModal([=](QWidget& prompt) {
      auto* box = prompt.findChild<TIntegerEdit*>();
      // Read before anything is typed, or it would return the answer instead of the number
      // offered.
      if (offered) *offered = box->text();
      if (caption) *caption = prompt.windowTitle();
      if (!text) {
        FindByText<QPushButton>(prompt, QStringLiteral("Cancel"))->click();
        return;
      }
      // Selected first so that the text replaces the offered number: "4" over "2" gives 4, not 24
      // or 42.
      box->selectAll();
      box->insert(*text);
      FindByText<QPushButton>(prompt, QStringLiteral("OK"))->click();
    });
  }

private:
  // Declared before form_, so that the form is destroyed first and its document outlives it.
  std::unique_ptr<TDiagramContainer> document_;
  std::unique_ptr<TSlideShowForm> form_;
};

struct TMenuCase {
  int Pages;
  int Start;
  bool Forward;  // Next and Last offered
  bool Back;     // Previous and First offered
};

TEST_F(SlideShowFormTest, TheMenuOffersOnlyTheMovesThatLeadSomewhere)
{
  const TMenuCase cases[] = {{1, 0, false, false}, {3, 0, true, false}, {3, 1, true, true}, {3, 2, false, true}};
  for (const TMenuCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Pages << " pages, on " << c.Start);
    Show(c.Pages, c.Start);
    // Started by hand so that there is a running timer for the opening menu to stop.
    Form().RenderTimer()->start();
    // popup returns at once, unlike exec, so the entries can be checked while the menu is open.
    Form().Menu()->popup(Form().mapToGlobal(QPoint(10, 10)));
    EXPECT_FALSE(Form().RenderTimer()->isActive()) << "the viewer is choosing";
    EXPECT_EQ(MenuEntry("Next")->isEnabled(), c.Forward);
    EXPECT_EQ(MenuEntry("Last")->isEnabled(), c.Forward);
    EXPECT_EQ(MenuEntry("Previous")->isEnabled(), c.Back);
    EXPECT_EQ(MenuEntry("First")->isEnabled(), c.Back);
    EXPECT_TRUE(MenuEntry("Go to page")->isEnabled());
    EXPECT_TRUE(MenuEntry("Close")->isEnabled());
    Form().Menu()->hide();
  }
}

TEST_F(SlideShowFormTest, KeysClicksAndTheWheelMoveThroughThePages)
{
  Show(5, 0);
  struct TStep {
    std::function<void()> Input;
    int Page;
  };
  // Only builds the input; the key is pressed when the step runs.
  const auto key = [this](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return [this, k, modifiers] { QTest::keyClick(&Form(), k, modifiers); };
  };
  // The steps share one window, so each starts on the page the one before it left. At the last
  // page Return stays there, and at the first PageUp does. The last two half notches add up: the
  // first -60 leaves page 2, the second completes -120 and reaches page 3.
  const TStep steps[] = {
      {key(Qt::Key_PageDown), 1},
      {key(Qt::Key_Space), 2},
      {key(Qt::Key_Down), 3},
      {key(Qt::Key_Backspace), 2},
      {key(Qt::Key_Up), 1},
      {key(Qt::Key_End, Qt::ControlModifier), 4},
      {key(Qt::Key_Return), 4},
      {key(Qt::Key_Home), 0},
      {key(Qt::Key_PageUp), 0},
      {key(Qt::Key_End), 4},
      {key(Qt::Key_Home, Qt::ControlModifier), 0},
      {key(Qt::Key_Enter), 1},
      {[this] { QTest::mouseClick(&Form(), Qt::LeftButton, {}, {100, 100}); }, 2},
      {[this] { Wheel(-120); }, 3},
      {[this] { Wheel(120); }, 2},
      {[this] { Wheel(-60); }, 2},
      {[this] { Wheel(-60); }, 3},
  };
  int index = 0;
  for (const TStep& step : steps) {
    step.Input();
    EXPECT_EQ(Form().CurrentPage(), step.Page) << "step " << index++;
  }
  QTest::keyClick(&Form(), Qt::Key_Escape);
  EXPECT_FALSE(Form().isVisible());
}

TEST_F(SlideShowFormTest, GoToPageJumpsToTheChosenPageOnly)
{
  Show(5, 1);
  QString offered, caption;
  AnswerPagePrompt(QStringLiteral("4"), &offered, &caption);
  QTest::keyClick(&Form(), Qt::Key_G);
  // Page 1 of the code is offered as "2", and the answer "4" leads to page 3.
  EXPECT_EQ(offered, QStringLiteral("2"));
  EXPECT_EQ(caption, QStringLiteral("Go to page"));
  EXPECT_EQ(Form().CurrentPage(), 3);

  // The page shown, or a cancelled prompt, leaves the show as it is, its slides included.
  Form().repaint();
  // Called directly instead of waiting for the delay. After the repaint page 3 has its slide and
  // this adds page 4, which makes the two slides counted next.
  Form().RenderTimerTimer();
  ASSERT_EQ(Form().Deck().SlideCount(), 2);
  AnswerPagePrompt(QStringLiteral("4"));
  QTest::keyClick(&Form(), Qt::Key_G);
  AnswerPagePrompt(std::nullopt);
  MenuEntry("Go to page")->trigger();
  EXPECT_EQ(Form().CurrentPage(), 3);
  EXPECT_EQ(Form().Deck().SlideCount(), 2);
  EXPECT_FALSE(Form().RenderTimer()->isActive()) << "nothing moved, nothing to wait for";
}

TEST_F(SlideShowFormTest, AfterAMoveTheNextSlideIsRenderedAheadAndShownAtOnce)
{
  Show(3, 0);
  Form().repaint();
  // The move starts the delay; the next slide waits for the timer, so it does not hold up the key
  // press.
  QTest::keyClick(&Form(), Qt::Key_PageDown);
  EXPECT_TRUE(Form().RenderTimer()->isActive());
  EXPECT_EQ(Form().RenderTimer()->interval(), TSlideShowForm::RenderAheadDelayMs);
  Form().repaint();
  Form().RenderTimerTimer();
  EXPECT_TRUE(Form().Deck().NextSlideReady());
  QTest::keyClick(&Form(), Qt::Key_PageDown);
  EXPECT_EQ(Form().CurrentPage(), 2);
  // The two are page 1, kept as the previous slide, and page 2, which was ready before the key was
  // pressed.
  EXPECT_EQ(Form().Deck().SlideCount(), 2) << "the slide rendered ahead is the one shown";
}

TEST_F(SlideShowFormTest, APageWithoutAreaShowsAsABlackScreen)
{
  Show(2, 0);
  // Changed before the show moves there, so the slide is made from a page without width.
  Document()[1]->Width = 0;
  QTest::keyClick(&Form(), Qt::Key_PageDown);
  // grab paints the window into a picture, so the test needs nothing from the real screen.
  const QImage picture = Form().grab().toImage();
  EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2), QColor(Qt::black));
  QTest::keyClick(&Form(), Qt::Key_PageUp);
  const QImage first = Form().grab().toImage();
  EXPECT_EQ(first.pixelColor(first.width() / 2, first.height() / 2), QColor(Qt::white)) << "page 1 is shown";
}

class SlideShowWindowTest : public MainWindowTest {};

TEST_F(SlideShowWindowTest, ThePageShownLastBecomesTheActivePage)
{
  ASSERT_NE(Start({WriteDocument("four.vtl", 4)}), nullptr);
  bool fullScreen = false;
  // The show is modal: trigger returns after Escape has closed it, so the keys have to come from a
  // handler set beforehand. Two steps forward from page 0 end on page 2.
  AnswerNextModal([&fullScreen](QWidget& show) {
    // Noted while the show is open, as it can no longer be asked after trigger has returned; the
    // cast gives null for any other kind of window.
    fullScreen = show.isFullScreen() && qobject_cast<TSlideShowForm*>(&show);
    QTest::keyClick(&show, Qt::Key_PageDown);
    QTest::keyClick(&show, Qt::Key_Space);
    QTest::keyClick(&show, Qt::Key_Escape);
  });
  Window().Actions()["SlideShowAction"]->trigger();
  EXPECT_TRUE(fullScreen);
  EXPECT_EQ(Window().ActivePageIndex(), 2);
}

} // namespace
} // namespace vt::test
