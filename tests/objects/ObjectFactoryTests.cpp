// The factories the loader makes objects with: each object starts from its class's initialisers, whatever
// the memory it is placed in held before.
#include "foundation/SmallBlockPool.h"
#include "model/ObjectFactory.h"
#include "objects/AxisLineObject.h"
#include "objects/BitmapObject.h"
#include "objects/CurveObject.h"
#include "objects/EllipseObject.h"
#include "objects/FlowchartObject.h"
#include "objects/GroupObject.h"
#include "objects/InheritedLayerObject.h"
#include "objects/MetafileObject.h"
#include "objects/PolygonObject.h"
#include "objects/RectangleObject.h"
#include "objects/StraightLineObject.h"
#include "objects/TextObject.h"
#include "tests/support/SavedBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace vt {
namespace {

using test::SavedBytes;

template <class T>
void ExpectMadeFromInitialisersInUsedMemory()
{
  SCOPED_TRACE(T().ClassName());
  // The pool gives the last block freed back first, so the object is made in these bytes.
  void* used = AllocateSmallBlock(sizeof(T));
  std::memset(used, 0xA5, sizeof(T));
  FreeSmallBlock(used, sizeof(T));
  const std::unique_ptr<TBaseObject> made = CreateObjectOfTag(T::Tag);
  ASSERT_EQ(static_cast<void*>(made.get()), used);

  T initialised{};
  EXPECT_EQ(SavedBytes(*made), SavedBytes(initialised));
  EXPECT_FALSE(made->Selected);
  EXPECT_EQ(made->Owner, nullptr);
  EXPECT_EQ(made->TreeNode, nullptr);
  EXPECT_TRUE(made->LinkedObjects().empty());
  EXPECT_EQ(made->LinkPoints, initialised.LinkPoints);
}

TEST(ObjectFactory, EveryClassStartsFromItsInitialisersInUsedMemory)
{
  ExpectMadeFromInitialisersInUsedMemory<TTextObject>();
  ExpectMadeFromInitialisersInUsedMemory<TRectangleObject>();
  ExpectMadeFromInitialisersInUsedMemory<TEllipseObject>();
  ExpectMadeFromInitialisersInUsedMemory<TStraightLineObject>();
  ExpectMadeFromInitialisersInUsedMemory<TAxisLineObject>();
  ExpectMadeFromInitialisersInUsedMemory<TBitmapObject>();
  ExpectMadeFromInitialisersInUsedMemory<TMetafileObject>();
  ExpectMadeFromInitialisersInUsedMemory<TGroupObject>();
  ExpectMadeFromInitialisersInUsedMemory<TPolygonObject>();
  ExpectMadeFromInitialisersInUsedMemory<TFlowchartObject>();
  ExpectMadeFromInitialisersInUsedMemory<TCurveLineObject>();
  ExpectMadeFromInitialisersInUsedMemory<TInheritedLayerObject>();
}

} // namespace
} // namespace vt
