// Dragging a box in a diagram of 2,000 boxes, each the start of 3 glued connectors (one straight line and
// two orthogonal connectors to its neighbours to the right, below and diagonally), so that every box
// carries about six connector ends. One move step is what the editor does for every mouse move of a drag:
// the layer's MoveSelected on the one selected box, which notifies the glued connectors, which follow.
//
// The reference is the same step on the same box with its connectors unglued: the difference is the cost of
// the glue. The target is well under a millisecond per step, so dragging stays smooth at any mouse rate.
#include "RunTimeReporter.h"
#include "model/DiagramLayer.h"
#include "objects/AxisLineObject.h"
#include "objects/RectangleObject.h"
#include "objects/StraightLineObject.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace vt;

constexpr int BoxCount = 2000;
constexpr int Columns = 50;
constexpr int32_t Pitch = 60000;  // document units between neighbouring boxes
constexpr int32_t BoxSize = 20000;

// Link points of a rectangle.
constexpr int RightMiddle = 4, LeftMiddle = 3, BottomMiddle = 2, TopMiddle = 1, Centre = 0;

struct TDiagram {
  TDiagramLayer layer;
  std::vector<TRectangleObject*> boxes;

  explicit TDiagram(bool glued)
  {
    for (int i = 0; i < BoxCount; ++i) {
      auto box = std::make_unique<TRectangleObject>();
      const int32_t x = (i % Columns) * Pitch, y = (i / Columns) * Pitch;
      box->Bounds = {x, y, x + BoxSize, y + BoxSize};
      boxes.push_back(box.get());
      layer.AddObject(std::move(box));
    }
    for (int i = 0; i < BoxCount; ++i) {
      const int right = (i + 1) % BoxCount, below = (i + Columns) % BoxCount, diagonal = (i + Columns + 1) % BoxCount;
      AddConnector<TStraightLineObject>(glued, i, RightMiddle, right, LeftMiddle);
      AddConnector<TConnectorObject>(glued, i, BottomMiddle, below, TopMiddle);
      AddConnector<TConnectorObject>(glued, i, Centre, diagonal, Centre);
    }
  }

  template <class T>
  void AddConnector(bool glued, int from, int fromPoint, int to, int toPoint)
  {
    auto line = std::make_unique<T>();
    T& ref = *line;
    layer.AddObject(std::move(line));
    if (!glued) return;
    ref.Connect(ceStart, *boxes[from], fromPoint);
    ref.Connect(ceEnd, *boxes[to], toPoint);
  }
};

// Drags a box in the middle of the diagram back and forth by one grid step of 1 mm per move.
void DragBox(benchmark::State& state, bool glued)
{
  TDiagram diagram(glued);
  TRectangleObject& box = *diagram.boxes[BoxCount / 2 + Columns / 2];
  box.Selected = true;
  const TPoint grid{2520, 2520};
  int32_t step = 2520;
  for (auto _ : state) {
    TPoint delta;
    diagram.layer.MoveSelected(step, step, delta, 0, grid, hdSnapMove);
    benchmark::DoNotOptimize(delta);
    step = -step;
  }
  state.counters["connector ends"] = double(box.LinkedObjects().size());
}

void DragGluedBox(benchmark::State& state) { DragBox(state, true); }
void DragFreeBox(benchmark::State& state) { DragBox(state, false); }

} // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("DragGluedBox", DragGluedBox)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("DragFreeBox", DragFreeBox)->Unit(benchmark::kMicrosecond);
  vt::bench::TRunTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  const double glued = reporter.Times["DragGluedBox"], free = reporter.Times["DragFreeBox"];
  std::printf("\n%d boxes, 3 connectors each: %.3f us per move step with glue, %.3f us without (%.1fx); "
              "target below 1000 us: %s\n",
              BoxCount, glued, free, free > 0 ? glued / free : 0.0, glued < 1000 ? "met" : "missed");
  benchmark::Shutdown();
}
