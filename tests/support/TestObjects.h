// Small object classes for the model's tests: a box with the five link points of a shape and a few of the
// shape properties, and a connector that glues its two ends to link points of other objects with the
// stored (index, link point) pairs of the file format. The real classes come from the object libraries;
// these exercise the base contract without them.
#pragma once

#include "model/BaseObject.h"
#include "model/ObjectFactory.h"
#include "model/ObjectFieldVisitor.h"
#include "model/ObjectList.h"

#include <memory>

namespace vt::test {

class TTestBox : public TBaseObject {
public:
  static constexpr int Tag = 2;
  static constexpr uint32_t Mask = BaseObjectMask | PropertyBit(piBounds) | PropertyBit(piLineWidth) |
                                   PropertyBit(piLineColor) | PropertyBit(piText) | PropertyBit(piLinkPoints);

  TTestBox();
  explicit TTestBox(const TRect& bounds) : TTestBox() { Bounds = bounds; }

  int32_t LineWidth = 0;
  uint32_t LineColor = 0;
  std::string Text;

  const char* ClassName() const override { return "TTestBox"; }
  TPropertyValue GetProperty(int id) const override;
  void SetProperty(int id, const TPropertyValue& value) override;
  uint32_t GetPropertyMask() const override { return Mask; }
  std::unique_ptr<TBaseObject> CreateFrom(const TBaseObject* templ) const override;
  std::unique_ptr<TBaseObject> Clone() const override;
  int TypeTag() const override { return Tag; }
  void SaveToStream(TBaseStream& stream) override;
  void LoadVersioned(TBaseStream& stream, int version) override;
};

// A text-carrying class with a different mask, for Assign between classes: it has Text and LineWidth and the
// mask-only flag 13, but no Bounds, LineColor or link points.
class TTestLabel : public TBaseObject {
public:
  static constexpr uint32_t Mask =
      BaseObjectMask | PropertyBit(piLineWidth) | PropertyBit(piText) | PropertyBit(piBlockAlignOnly);

  int32_t LineWidth = 0;
  std::string Text;

  const char* ClassName() const override { return "TTestLabel"; }
  TPropertyValue GetProperty(int id) const override;
  void SetProperty(int id, const TPropertyValue& value) override;
  uint32_t GetPropertyMask() const override { return Mask; }
  std::unique_ptr<TBaseObject> CreateFrom(const TBaseObject* templ) const override;
  std::unique_ptr<TBaseObject> Clone() const override;
  int TypeTag() const override { return 1; }
};

class TTestConnector : public TBaseObject {
public:
  static constexpr int Tag = 5;

  struct TEnd {
    TBaseObject* Object = nullptr;
    int32_t Index = -1;
    int32_t LinkPoint = 0;
  };

  TTestConnector();
  ~TTestConnector() override;

  TEnd Start, End;
  // When set, following a moved object also detaches both ends of this other connector (one that changes
  // the attachments of its target while being notified).
  TTestConnector* DetachOnMove = nullptr;
  int MovedCalls = 0;

  const char* ClassName() const override { return "TTestConnector"; }
  std::unique_ptr<TBaseObject> CreateFrom(const TBaseObject* templ) const override;
  std::unique_ptr<TBaseObject> Clone() const override;
  int TypeTag() const override { return Tag; }

  void Connect(TEnd& end, TBaseObject& target, int linkPoint);
  void Detach(TEnd& end);

  bool LinkedObjectMoved(TBaseObject& source) override;
  void LinkedObjectDestroyed(TBaseObject& source) override;
  void LinkPointDeleted(TBaseObject& source, int index) override;
  void StoreLinkIndices() override;
  void ResolveLinkIndices() override;
  bool OffsetLinkIndices(int32_t offset) override;
  void SaveToStream(TBaseStream& stream) override;
  void SaveSelectionToStream(TBaseStream& stream) override;
  void LoadVersioned(TBaseStream& stream, int version) override;
  void DescribeFields(TObjectFieldVisitor& visitor) const override;

private:
  void SaveEnds(TBaseStream& stream, int32_t startIndex, int32_t endIndex) const;
};

// Registers the test classes as the classes of tags 2 (box) and 5 (connector) for one scope.
struct TTestClasses {
  TObjectClassRegistrar Box{TTestBox::Tag, [] { return std::unique_ptr<TBaseObject>(new TTestBox); }};
  TObjectClassRegistrar Connector{TTestConnector::Tag,
                                  [] { return std::unique_ptr<TBaseObject>(new TTestConnector); }};
};

// A box added to list, for brevity in the tests.
TTestBox& AddBox(TBaseObjectList& list, const TRect& bounds, bool selected = false);
TTestConnector& AddConnector(TBaseObjectList& list, bool selected = false);

} // namespace vt::test
