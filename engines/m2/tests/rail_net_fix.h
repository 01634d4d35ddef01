// A small rail network held in memory for the rail tests: line 0 runs right
// from P0 (0,0,0) to P1 eight steps on, two steps wide on each side; with
// the branch, line 1 leaves P1 upwards for four steps to P2.
#pragma once
#include "m2/field_rail.h"

namespace railfix {

constexpr FX_fx32 kStep = 16 << 12;

struct Network {
  QZ_NS::RailPoint points[3] = {};
  QZ_NS::RailLine lines[2] = {};
  QZ_NS::RailCurve curve = {};
  QZ_NS::RailDataHandle handle = {};
  explicit Network(bool branch) {
    using namespace QZ_NS;
    for (RailPoint &p : points) {
      for (u32 i = 0; i < RAIL_POINT_SLOTS; i++) p.lines[i] = RAIL_NONE;
      p.camera = RAIL_NONE;
    }
    points[0].lines[0] = 0, points[0].dirs[0] = RAIL_DIR_RIGHT, points[0].widths[0] = 32;
    points[1].lines[0] = 0, points[1].dirs[0] = RAIL_DIR_LEFT, points[1].widths[0] = 32;
    points[1].pos = {8 * kStep, 0, 0};
    lines[0] = {0, 1, RAIL_DIR_RIGHT, 0, RAIL_NONE, 8, {}};
    if (branch) {
      points[1].lines[1] = 1, points[1].dirs[1] = RAIL_DIR_UP, points[1].widths[1] = 32;
      points[2].lines[0] = 1, points[2].dirs[0] = RAIL_DIR_DOWN, points[2].widths[0] = 32;
      points[2].pos = {8 * kStep, 0, -4 * kStep};
      lines[1] = {1, 2, RAIL_DIR_UP, 0, RAIL_NONE, 4, {}};
    }
    RailDataHandle_Reset(&handle);
    handle.pointCount = branch ? 3 : 2, handle.lineCount = branch ? 2 : 1, handle.curveCount = 1;
    handle.points = points, handle.lines = lines, handle.curves = &curve;
    handle.unitWidth = 4096;
  }
};

} // namespace railfix
