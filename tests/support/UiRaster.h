// The draw list's UI worked out on the CPU the way its programs draw it, for tests that look at
// what a pixel shows without a GL context: the flat program's colour as it varies across a
// triangle, the shape program's soft edge. Glyphs are not read (no atlas here).
#pragma once

#include "platform/draw/DrawList.h"

namespace gf::test {

// How much of the device pixel (x, y) the UI covers, 0..1, the runs blended in order over an
// empty pixel. `pixelsPerUnit`: device pixels to the canvas unit.
float UiCoverage(const DrawList& list, int x, int y, float pixelsPerUnit);

}  // namespace gf::test
