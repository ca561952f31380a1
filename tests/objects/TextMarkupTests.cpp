#include "objects/TextMarkup.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(StripMarkup, RemovesCodes)
{
  EXPECT_EQ(StripMarkup("\\Bab\\b"), "ab");
}

} // namespace
} // namespace vt
