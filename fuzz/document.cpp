// Fuzz target for the document loader: header, compressed body, pages, layers, the object-list framing with
// its type-tag dispatch and the glue re-indexing. A document that loads must save and load again.
//
// Classes that this build does not contain are stood in for by a probe object: the common record part and
// one stored glue index, which exercises the loader's index offset and resolution like a connector does.
#include "LoadInput.h"

#include "foundation/Errors.h"
#include "foundation/MemStream.h"
#include "model/DiagramContainer.h"
#include "model/ObjectFactory.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

using namespace vt;

class TProbeObject : public TBaseObject {
public:
  explicit TProbeObject(int tag) : tag(tag) {}

  int32_t TargetIndex = -1;
  TBaseObject* Target = nullptr;

  ~TProbeObject() override
  {
    if (Target) Target->RemoveLinkedObject(*this);
  }
  const char* ClassName() const override { return "TProbeObject"; }
  std::unique_ptr<TBaseObject> CreateFrom(const TBaseObject*) const override
  {
    return std::make_unique<TProbeObject>(tag);
  }
  std::unique_ptr<TBaseObject> Clone() const override { return std::make_unique<TProbeObject>(tag); }
  int TypeTag() const override { return tag; }
  void LinkedObjectDestroyed(TBaseObject& source) override
  {
    if (&source == Target) Target = nullptr;
  }
  bool OffsetLinkIndices(int32_t offset) override
  {
    if (TargetIndex >= 0) TargetIndex += offset;
    return true;
  }
  void ResolveLinkIndices() override
  {
    if (Target) Target->RemoveLinkedObject(*this);
    Target = TargetIndex >= 0 && TargetIndex < Owner->Count() ? (*Owner)[TargetIndex] : nullptr;
    if (Target) Target->AddLinkedObject(*this);
  }
  void SaveToStream(TBaseStream& stream) override
  {
    TBaseObject::SaveToStream(stream);
    WriteValue<int32_t>(stream, Target ? Owner->IndexOf(Target) : -1);
  }
  void LoadVersioned(TBaseStream& stream, int version) override
  {
    TBaseObject::LoadVersioned(stream, version);
    TargetIndex = ReadValue<int32_t>(stream);
  }

private:
  int tag;
};

template <int Tag>
std::unique_ptr<TBaseObject> MakeProbe()
{
  return std::make_unique<TProbeObject>(Tag);
}

template <int... Tags>
void RegisterProbes(std::integer_sequence<int, Tags...>)
{
  ((FindObjectFactory(Tags + 1) ? void() : void(SetObjectFactory(Tags + 1, MakeProbe<Tags + 1>))), ...);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool registered = (RegisterProbes(std::make_integer_sequence<int, ObjectTypeCount>()), true);
  (void)registered;
  TDiagramContainer doc;
  if (!fuzz::LoadInput(doc, data, size)) return 0;
  TMemStream saved;
  doc.SaveToStream(saved);
  saved.Seek(0);
  TDiagramContainer again;
  again.LoadFromStream(saved);
  if (again.Count() != doc.Count()) std::abort();
  return 0;
}
