// The largest single allocation made through operator new since the last reset, for tests that show that a
// reader takes memory only as its data arrives. The test program that links LargestAllocation.cpp replaces
// the global operator new and delete with counting forms over malloc and free; it is a program of its own so
// that no other test runs without the sanitizer's own operator new.
#pragma once

#include <cstddef>

namespace vt::test {

size_t LargestAllocation();
void ResetLargestAllocation();

} // namespace vt::test
