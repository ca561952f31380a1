// TAxisLineObject, the orthogonal connector: routed from its start to its end point with one or two bends
// (AxisRouting.h), optionally rounded; and TConnectorObject, the same line with an arrow head at the end
// when it is made new. A connector is stored with the axis line's tag and comes back as an axis line.
//
// Which way the route leaves the start and reaches the end is not stored: it follows from where each end
// is glued (UpdateDirection), and is vertical for an end that is not glued.
//
// Stored record, after the connector's record (ConnectorObject.h):
//   CornerRadius  int32  document units   version 14 on (fvAxisCornerRadius); older files: 0
#pragma once

#include "objects/ConnectorObject.h"

namespace vt {

class TAxisLineObject : public TBaseConnectorObject {
public:
  static constexpr int Tag = 5;
  static constexpr uint32_t Mask = TBaseConnectorObject::Mask | PropertyBit(piCornerRadius);

  // Plain construction, for the loader and Clone.
  TAxisLineObject() = default;

  bool StartHorizontal = false;  // the first leg leaves the start horizontally
  bool EndHorizontal = false;    // the last leg reaches the end horizontally
  int32_t CornerRadius = 0;      // document units; 0 = sharp bends. Kept 0 for dashed lines.

  const char* ClassName() const override { return "TAxisLineObject"; }
  TPropertyValue GetProperty(int id) const override;
  // A corner radius is taken only by solid and double lines; dashed ones get 0.
  void SetProperty(int id, const TPropertyValue& value) override;
  void ResolveLinkIndices() override;
  std::unique_ptr<TBaseObject> CreateFrom(const TBaseObject* templ) const override;
  std::unique_ptr<TBaseObject> Clone() const override;
  // The routed line with its bends, the markers along the first and last legs, the text on a white box,
  // and the route with sharp bends on the hit canvas.
  void Draw(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor) override;
  // A dashed line drops any corner radius it still has; then as every connector.
  void DrawAntialiased(TCanvas& canvas, const TDrawContext& context) override;
  uint32_t GetPropertyMask() const override { return Mask; }
  int TypeTag() const override { return Tag; }
  void LoadVersioned(TBaseStream& stream, int version) override;
  void Connect(int end, TBaseObject& target, int linkPoint) override;

  // Sets the direction of end from the link point it is glued to: horizontal on the left and right edges,
  // vertical on the top and bottom edges, and inside by whichever offset from the centre is larger. An end
  // glued to a link point its target lacks is unglued.
  void UpdateDirection(int end);

protected:
  void SaveClassFields(TBaseStream& stream) override;

private:
  // Solid, double and markers-only lines are drawn as a polyline with bends; dash styles segment by segment.
  bool DrawsBends() const;
};

class TConnectorObject : public TAxisLineObject {
public:
  const char* ClassName() const override { return "TConnectorObject"; }
  // A line of three quarter points with a barbed arrow head at the end, named "Connector", then styled
  // from templ; its fill colour stays black.
  std::unique_ptr<TBaseObject> CreateFrom(const TBaseObject* templ) const override;
};

} // namespace vt
