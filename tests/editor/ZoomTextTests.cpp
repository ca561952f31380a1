// The zoom box's texts: the expression read from an entry and the percentage shown for a zoom.
#include "editor/ZoomText.h"
#include "expr/ExpressionError.h"
#include "foundation/Errors.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(ZoomTextTest, TheTextBeforeThePercentSignIsEvaluated)
{
  EXPECT_DOUBLE_EQ(ZoomFactorFromText("150%"), 1.5);
  EXPECT_DOUBLE_EQ(ZoomFactorFromText(" 2*100 "), 2.0);
  EXPECT_DOUBLE_EQ(ZoomFactorFromText("50% of the page"), 0.5);
  for (const char* invalid : {"0", "-100", "10001", "0.001"}) {
    EXPECT_THROW(ZoomFactorFromText(invalid), Exception) << invalid;
  }
  EXPECT_THROW(ZoomFactorFromText("huge"), EExpressionError);

  EXPECT_EQ(ZoomPercentText(0.0625), "6%");  // 6.25 rounds to the even neighbour
  EXPECT_EQ(ZoomPercentText(16), "1600%");
}

TEST(ZoomTextTest, InfiniteAndNotANumberResultsAreRefusedLikeOutOfRangeOnes)
{
  for (const char* text : {"1e5000", "-1e5000", "0/0", "sqrt(-1)", "ln(0)", "1e5000-1e5000"}) {
    EXPECT_THROW(ZoomFactorFromText(text), Exception) << text;
  }
}

} // namespace
} // namespace vt
