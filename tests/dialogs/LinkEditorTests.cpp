// The link point editor on the offscreen platform: the list, the two prompts, reordering, the sample and
// placing a point with the mouse.
#include "dialogs/LinkEditor.h"

#include "DialogTestSupport.h"
#include "expr/widgets/ValueEdits.h"
#include "objects/StraightLineObject.h"

#include <QListWidget>

namespace vt::test {
namespace {

QStringList Lines(const TLinkEditorForm& form)
{
  QStringList lines;
  for (int i = 0; i < form.ListBox()->count(); ++i) lines.append(form.ListBox()->item(i)->text());
  return lines;
}

// Answers the two prompts of an edit with x and y; a null text cancels that prompt.
void AnswerPrompts(const char* x, const char* y, QString* xPrompt = nullptr)
{
  AnswerNextModal([=](QWidget& first) {
    if (xPrompt) *xPrompt = MessageOf(first);
    if (!x) {
      Press(first, "Cancel");
      return;
    }
    if (y) {
      AnswerNextModal([=](QWidget& second) {
        EXPECT_EQ(MessageOf(second), "Vertical (0-1):");
        Type(*second.findChild<TValueEdit*>(), QString::fromLatin1(y));
        Press(second, "OK");
      });
    } else {
      AnswerNextModal([](QWidget& second) { Press(second, "Cancel"); });
    }
    Type(*first.findChild<TValueEdit*>(), QString::fromLatin1(x));
    Press(first, "OK");
  });
}

TEST(LinkEditorTest, PointsAreAddedEditedAndOnlyConfirmedAnswersStored)
{
  TLinkEditorForm form({}, nullptr);
  EXPECT_EQ(form.windowTitle(), "Link point editor");
  EXPECT_EQ(form.SelectedIndex(), -1) << "an empty list shows no selection";

  // Edit without a selection adds a point, starting from the centre.
  QString prompt;
  AnswerPrompts("0.25", "1", &prompt);
  form.EditButton()->click();
  EXPECT_EQ(prompt, "Horizontal (0-1):");
  EXPECT_EQ(Lines(form), QStringList{"0.2500  1.0000"});
  EXPECT_EQ(form.SelectedIndex(), 0);

  // A cancelled prompt, the first or the second, stores nothing.
  AnswerPrompts(nullptr, nullptr);
  form.AddButton()->click();
  AnswerPrompts("0.75", nullptr);
  form.EditButton()->click();
  EXPECT_EQ(Lines(form), QStringList{"0.2500  1.0000"});

  AnswerPrompts("0.5", "0");
  form.AddButton()->click();
  form.ListBox()->setCurrentRow(0);
  AnswerPrompts("0", "0.125");
  form.EditButton()->click();
  EXPECT_EQ(Lines(form), (QStringList{"0.0000  0.1250", "0.5000  0.0000"}));
  EXPECT_EQ(form.SelectedIndex(), 0);
}

TEST(LinkEditorTest, ReorderingAndDeletingKeepASensibleSelection)
{
  TLinkEditorForm form({{0, 0}, {1, 0}, {1, 1}}, nullptr);
  EXPECT_EQ(form.SelectedIndex(), 2) << "the last point is selected first";
  form.MoveDownButton()->click();
  EXPECT_EQ(form.SelectedIndex(), 2) << "the last point cannot move down";
  form.MoveUpButton()->click();
  EXPECT_EQ(form.LinkPoints(), (TLinkPoints{{0, 0}, {1, 1}, {1, 0}}));
  EXPECT_EQ(form.SelectedIndex(), 1);
  form.ListBox()->setCurrentRow(0);
  form.MoveUpButton()->click();
  EXPECT_EQ(form.SelectedIndex(), 0);

  form.ListBox()->setCurrentRow(2);
  form.DeleteButton()->click();
  EXPECT_EQ(form.LinkPoints(), (TLinkPoints{{0, 0}, {1, 1}}));
  EXPECT_EQ(form.SelectedIndex(), 1) << "deleting the last point selects the new last one";
  QTest::keyClick(form.ListBox(), Qt::Key_Delete);
  QTest::keyClick(form.ListBox(), Qt::Key_Delete);
  EXPECT_TRUE(form.LinkPoints().empty());
  EXPECT_EQ(form.SelectedIndex(), -1);
}

TEST(LinkEditorTest, TheMousePlacesTheSelectedPointInsideTheObject)
{
  TLinkEditorForm form({{0.5, 0.5}}, nullptr);
  form.show();
  const struct {
    QPoint pixel;
    TFloatPoint point;
  } cases[] = {
      {{1, 1}, {0, 0}},
      {{59, 53}, {1, 1}},
      {{30, 27}, {29 / 58.0, 26 / 52.0}},
      {{-20, 100}, {0, 1}},  // dragged out of the sample: the nearest edge
      {{200, -5}, {1, 0}},
  };
  for (const auto& c : cases) {
    QTest::mousePress(form.SampleFrame(), Qt::LeftButton, {}, c.pixel);
    QTest::mouseRelease(form.SampleFrame(), Qt::LeftButton, {}, c.pixel);
    ASSERT_EQ(form.LinkPoints().size(), 1u);
    EXPECT_DOUBLE_EQ(form.LinkPoints()[0].X, c.point.X) << c.pixel.x();
    EXPECT_DOUBLE_EQ(form.LinkPoints()[0].Y, c.point.Y) << c.pixel.y();
  }
  EXPECT_EQ(Lines(form), QStringList{"1.0000  0.0000"});
}

TEST(LinkEditorTest, TheSampleDrawsOnlyObjectsItCanStretch)
{
  // A green line from corner to corner of its rectangle shows whatever the scale makes of it.
  const struct {
    TRect bounds;
    bool drawn;
  } cases[] = {
      {{1000, 2000, 101000, 52000}, true},
      {{1000, 2000, 1002, 2002}, true},
      {{1000, 2000, 1001, 52000}, false},  // one unit wide: the scale would divide by zero
      {{1000, 2000, 101000, 2001}, false},
      {{1000, 2000, 1000, 52000}, false},  // no width: the drawing would be turned over
      {{1000, 2000, 101000, 2000}, false},
  };
  const auto countOf = [](const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
    return n;
  };
  for (const auto& c : cases) {
    TStraightLineObject line;
    line.Bounds = c.bounds;
    line.SetProperty(piLineColor, TPropertyValue::Integer(int32_t(RGBColor(0, 200, 0))));
    line.SetProperty(piLineWidth, TPropertyValue::Integer(0));
    TLinkEditorForm form({{0, 0}}, &line);
    const QImage sample = form.SampleImage();
    ASSERT_EQ(sample.size(), QSize(61, 55));
    EXPECT_EQ(countOf(sample, qRgb(0, 200, 0)) > 0, c.drawn) << c.bounds.Right - c.bounds.Left;
    EXPECT_EQ(countOf(sample, qRgb(255, 0, 0)), 9) << "the selected point";
    for (const QPoint& outside : {QPoint(60, 0), QPoint(0, 54), QPoint(60, 54), QPoint(30, 0), QPoint(60, 27)})
      EXPECT_EQ(sample.pixel(outside), sample.pixel(60, 0)) << "the drawing stays inside the frame";
  }
  // Without an object (several objects edited): only the frame and the point.
  TLinkEditorForm alone({{1, 1}}, nullptr);
  const QImage sample = alone.SampleImage();
  EXPECT_EQ(sample.pixel(59, 53), qRgb(255, 0, 0)) << "the point at the bottom-right corner";
  EXPECT_EQ(countOf(sample, qRgb(255, 0, 0)), 9);
}

TEST(LinkEditorTest, OKHandsTheEditedPointsBackAndCancelLeavesThem)
{
  TLinkPoints points{{0.5, 0.5}};
  AnswerNextModal([](QWidget& window) {
    Press(window, "Delete");
    Press(window, "Cancel");
  });
  EXPECT_FALSE(EditLinkPoints(points, nullptr));
  EXPECT_EQ(points, (TLinkPoints{{0.5, 0.5}}));
  AnswerNextModal([](QWidget& window) {
    Press(window, "Delete");
    Press(window, "OK");
  });
  EXPECT_TRUE(EditLinkPoints(points, nullptr));
  EXPECT_TRUE(points.empty());
}

} // namespace
} // namespace vt::test
