// plot(expression, x) through the evaluator: the window it opens, the range it remembers, its copy formats,
// and the redraws that must not run out of the evaluation's allowance.
#include "expr/windows/ExpressionPlotForm.h"
#include "expr/windows/PlotFunction.h"

#include "expr/ExpressionError.h"
#include "expr/ExpressionEval.h"
#include "expr/SymbolTable.h"
#include "expr/widgets/ValueEdits.h"
#include "tests/support/WidgetTestSupport.h"

#include <QMimeData>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vt {
namespace {

class PlotWindow : public testing::Test {
protected:
  // The global table, as in the program: the range boxes evaluate with it too.
  PlotWindow() { table_.Define("plot", plot_); }
  ~PlotWindow() override
  {
    TPlotFunction::SetShowWindow([](TExpressionPlotForm& form) { form.exec(); });
    table_.Remove("plot");
    table_.WorkLimit = workLimit_;
  }

  // Evaluates text with the window driven by drive instead of a person; gives the error message.
  std::string Evaluate(const std::string& text, std::function<void(TExpressionPlotForm&)> drive)
  {
    TPlotFunction::SetShowWindow([&](TExpressionPlotForm& form) {
      form.resize(400, 300);
      form.show();
      drive(form);
    });
    try {
      vt::Evaluate(text, &table_, true);
    } catch (const EExpressionError& e) {
      return e.Message();
    }
    ADD_FAILURE() << "a plot always ends its evaluation with an error";
    return {};
  }

  TSymbolTable& table_ = GlobalSymbolTable();
  const size_t workLimit_ = table_.WorkLimit;
  std::shared_ptr<TPlotFunction> plot_ = std::make_shared<TPlotFunction>();
};

TEST_F(PlotWindow, SineOverTheRememberedRange)
{
  EXPECT_EQ(Evaluate("plot(sin(x), x)", [](TExpressionPlotForm& form) {
              EXPECT_EQ(form.windowTitle(), "Plot of sin(x)");
              EXPECT_EQ(form.RangeMin(), -10);
              EXPECT_EQ(form.RangeMax(), 10);
              form.DoPlot();
              EXPECT_TRUE(form.Outcome().Drawn);
              EXPECT_EQ(form.Outcome().YMin, -1);
              EXPECT_EQ(form.Outcome().YMax, 1);
              form.MinEdit().SetValue(0);
              form.MaxEdit().SetValue(3);
            }),
            "Plot");
  Evaluate("2 + plot(x, x)", [](TExpressionPlotForm& form) {
    EXPECT_EQ(form.RangeMin(), 0);
    EXPECT_EQ(form.RangeMax(), 3);
  });
  // The variable was bound only for the plot.
  EXPECT_EQ(table_.Find("x"), nullptr);
}

TEST_F(PlotWindow, APlotInsideAPlotDoesNothing)
{
  int windows = 0;
  Evaluate("plot(x, x)", [&](TExpressionPlotForm& form) {
    ++windows;
    EXPECT_EQ(Evaluate("plot(x, x)", [&](TExpressionPlotForm&) { ++windows; }), "");
  });
  EXPECT_EQ(windows, 1);
}

TEST_F(PlotWindow, ArgumentErrorsAreTheSolvers)
{
  EXPECT_EQ(Evaluate("plot(x)", [](TExpressionPlotForm&) { ADD_FAILURE(); }), ", expected");
  EXPECT_EQ(Evaluate("plot(x, 3)", [](TExpressionPlotForm&) { ADD_FAILURE(); }), "Name expected");
}

TEST_F(PlotWindow, RedrawsNeverSpendTheOuterAllowance)
{
  // Small enough that a few hundred redraws would spend one allowance.
  table_.WorkLimit = 20000;
  Evaluate("plot(x^2, x)", [](TExpressionPlotForm& form) {
    form.resize(200, 120);
    for (int i = 0; i < 10000; ++i) form.DoPlot();
    EXPECT_TRUE(form.Outcome().Drawn);
    EXPECT_EQ(form.Outcome().YMax, 100);
    // A definition typed into a range box evaluates with its own allowance and leaves nothing dangling.
    form.MaxEdit().setText(QStringLiteral(":x = 5; 20"));
    EXPECT_TRUE(form.MaxEdit().TextValid());
    form.DoPlot();
    EXPECT_TRUE(form.Outcome().Drawn);
  });
  EXPECT_EQ(table_.Find("x"), nullptr);
}

TEST_F(PlotWindow, CopyOffersMetafileSvgAndPicture)
{
  Evaluate("plot(sin(x)/x, x)", [](TExpressionPlotForm& form) {
    form.DoPlot();
    const std::unique_ptr<QMimeData> data(form.CopiedGraph());
    const QByteArray emf = data->data(QStringLiteral("image/x-emf"));
    ASSERT_GT(emf.size(), 44);
    EXPECT_EQ(emf.mid(40, 4), QByteArray(" EMF"));
    EXPECT_TRUE(data->data(QStringLiteral("image/svg+xml")).contains("<svg"));
    EXPECT_TRUE(data->data(QStringLiteral("image/png")).startsWith("\x89PNG\r\n\x1a\n"));
  });
}

} // namespace
} // namespace vt
