// The table of stored object classes: the one-byte type tag that precedes every object record in a file,
// the class each tag stands for, and the factory that makes an empty object of that class for the loader.
//
// The tags and class names are fixed by the file format and listed here. The factories are filled in by the
// libraries that implement the classes: each registers its classes with a TObjectClassRegistrar at static
// initialisation, so a program that links such a library whole (CMake: $<LINK_LIBRARY:WHOLE_ARCHIVE,...>)
// knows its classes. A file with a tag outside 1..12 is not a diagram; a tag whose class this program does
// not contain fails the load with its own message.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace vt {

class TBaseObject;

using TObjectFactory = std::unique_ptr<TBaseObject> (*)();

struct TObjectTypeInfo {
  uint8_t Tag;
  std::string_view ClassName;  // the class a loaded record becomes
};

constexpr int ObjectTypeCount = 12;

// An arrow is stored with the tag of the straight line and a connector with that of the axis line; they come
// back as those classes with the same property values.
inline constexpr std::array<TObjectTypeInfo, ObjectTypeCount> ObjectTypes = {{
    {1, "TTextObject"},
    {2, "TRectangleObject"},
    {3, "TEllipseObject"},
    {4, "TStraightLineObject"},
    {5, "TAxisLineObject"},
    {6, "TBitmapObject"},
    {7, "TMetafileObject"},
    {8, "TGroupObject"},
    {9, "TPolygonObject"},
    {10, "TFlowchartObject"},
    {11, "TCurveLineObject"},
    {12, "TInheritedLayerObject"},
}};

constexpr bool IsObjectTypeTag(int tag) { return tag >= 1 && tag <= ObjectTypeCount; }

// The class name of a valid tag.
std::string_view ObjectClassName(int tag);

// The factory registered for a valid tag, or none.
TObjectFactory FindObjectFactory(int tag);

// The factory of class T. Its objects are default-initialised, as every field has its initialiser: the
// value-initialisation of make_unique<T>() would first clear the whole object, a run of stores that a load
// pays for every object it reads.
template <class T>
std::unique_ptr<TBaseObject> MakeObjectOfClass()
{
  return std::unique_ptr<TBaseObject>(new T);
}

// Installs factory for tag (none removes it) and returns the factory it replaces.
TObjectFactory SetObjectFactory(int tag, TObjectFactory factory);

// Makes an empty object for a stored tag. A tag outside 1..12 raises "Invalid diagram"; a tag without a
// registered class raises "Object class %s is not available".
std::unique_ptr<TBaseObject> CreateObjectOfTag(int tag);

// Registers a class for as long as the registrar lives and restores the previous entry afterwards: a static
// instance registers for the whole program, a local one (in a test) for one scope.
class TObjectClassRegistrar {
public:
  TObjectClassRegistrar(int tag, TObjectFactory factory);
  ~TObjectClassRegistrar();
  TObjectClassRegistrar(const TObjectClassRegistrar&) = delete;
  TObjectClassRegistrar& operator=(const TObjectClassRegistrar&) = delete;

private:
  int tag;
  TObjectFactory previous;
};

} // namespace vt
