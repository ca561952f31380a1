// The document the benchmarks save and load: 50,000 objects on 10 pages of 5,000, cycling through the twelve
// stored classes and styled through the property holder the editor uses for new objects, each with the
// content a real diagram gives it: texts, curve points, polygon vertices, small bitmaps and metafiles, groups
// with members. A class that this build does not contain yet is stood in for by a sample shape (name,
// rectangle, anchors, line and fill, a short text).
#pragma once

namespace vt {
class TDiagramContainer;
}

namespace vt::bench {

constexpr int SampleObjectCount = 50000;

// Replaces the contents of document with the sample.
void FillSampleDocument(TDiagramContainer& document);

} // namespace vt::bench
