// The draw commands and the object class each one draws with the mouse.
#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace vt {

class TBaseObject;

struct TDrawTool {
  QString ActionName;  // the command in the action table
  // An object of the class drawn; new objects are made with its CreateFrom.
  std::shared_ptr<const TBaseObject> Prototype;
};

// Line, arrow, connector, curve, text, rectangle and ellipse, in the tool bar's order.
const std::vector<TDrawTool>& DrawTools();

} // namespace vt
