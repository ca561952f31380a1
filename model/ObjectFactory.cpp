/*
 * Keeps one table of factory functions, indexed by object type tag. Registrars fill and restore
 * its slots, and CreateObjectOfTag calls what it finds there. Tags start at 1, so slot tag - 1 is
 * used only after CheckTag has passed.
 */
#include "model/ObjectFactory.h"

#include "foundation/Errors.h"
#include "foundation/TextFormat.h"
#include "model/BaseObject.h"

#include <string>
#include <utility>

namespace vt {

namespace {

// Constant-initialised, so registrars in other translation units may run before this file's static
// initialisation.
constinit std::array<TObjectFactory, ObjectTypeCount> factories{};

void CheckTag(int tag)
{
  if (!IsObjectTypeTag(tag)) throw Exception(LookupString("Invalid diagram"));
}

} // namespace

std::string_view ObjectClassName(int tag)
{
  CheckTag(tag);
  return ObjectTypes[tag - 1].ClassName;
}

TObjectFactory FindObjectFactory(int tag)
{
  CheckTag(tag);
  return factories[tag - 1];
}

TObjectFactory SetObjectFactory(int tag, TObjectFactory factory)
{
  CheckTag(tag);
  return std::exchange(factories[tag - 1], factory);
}

std::unique_ptr<TBaseObject> CreateObjectOfTag(int tag)
{
  const TObjectFactory factory = FindObjectFactory(tag);
  // A valid tag still has a null slot while no factory is set for it.
  if (!factory)
    throw Exception(FormatText(LookupString("Object class %s is not available"), {ObjectClassName(tag)}));
  return factory();
}

TObjectClassRegistrar::TObjectClassRegistrar(int tag, TObjectFactory factory)
  : tag(tag), previous(SetObjectFactory(tag, factory))
{
}

TObjectClassRegistrar::~TObjectClassRegistrar()
{
  // Registrars of one tag must end in reverse order. If A, then B registered and A ended first, B
  // would later put A's factory back.
  SetObjectFactory(tag, previous);
}

} // namespace vt
