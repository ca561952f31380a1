// The document state of the main window: its caption, the active page and layer, and the layer a page
// opens on.
#include "editor/DocumentState.h"
#include "model/DiagramContainer.h"
#include "objects/TextObject.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(DocumentStateTest, CaptionsAndTheLayerAPageOpensOn)
{
  // "[*]" marks where the window shows the modified state; one in the name itself is escaped by doubling.
  EXPECT_EQ(WindowCaption("", "Vantrel"), "Vantrel[*]");
  EXPECT_EQ(WindowCaption("/d/plan.v2.vtl", "Vantrel"), "plan.v2[*] - Vantrel");
  EXPECT_EQ(WindowCaption("/d/a[*]b.vtl", "Vantrel"), "a[*][*]b[*] - Vantrel");

  TDiagramPage page;
  EXPECT_EQ(InitialLayerIndex(page), -1);
  for (int i = 0; i < 3; ++i) page.Add(new TDiagramLayer);
  EXPECT_EQ(InitialLayerIndex(page), 0);
  page[1]->AddObject(std::make_unique<TTextObject>("a"));
  EXPECT_EQ(InitialLayerIndex(page), 1);

  TDocumentState state;
  EXPECT_EQ(state.ActivePage(), nullptr);
  state.Document().New();
  state.ActivePageIndex = 0;
  state.ActiveLayerIndex = 5;
  EXPECT_EQ(state.ActiveLayer(), nullptr);
  state.ActiveLayerIndex = GlobalStencilLayerIndex;
  EXPECT_EQ(state.ActiveLayer(), state.Document().GlobalLayer.get());
}

} // namespace
} // namespace vt
