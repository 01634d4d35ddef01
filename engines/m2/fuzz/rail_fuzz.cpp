// Fuzz entry of the rail files: the input is a rail file as it lies expanded
// in memory, read as a zone's network; units are placed on every line and
// point, stepped in every direction, and the network is searched for world
// points. (The loader's expansion has its own entry with the archives.)
#include <cstdint>
#include <cstring>

#include "host/asset.h"
#include "m2_fuzz.h"
#include "m2/field_rail.h"
#include "m2/field_rail_tilemap.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 0x10000) size = 0x10000;
  if (!m2fuzz::LoadInput(data, size)) return 0;
  // The step table as a game gives it, so units really move.
  static const u8 steps[RAIL_PENDING_STEPS] = {1, 2, 4, 8, 16, 16, 16, 16, 16, 16, 16, 16};
  u32 tableSize = 0;
  if (void *t = PORT_AssetTestFind(QZ_GAME_CODE, "field_rail_sPendingSteps", &tableSize))
    std::memcpy(t, steps, tableSize < sizeof steps ? tableSize : sizeof steps);
  u8 *file = (u8 *)QJL_HeapAlloc(0, size ? (u32)size : 1, FALSE);
  if (size) std::memcpy(file, data, size);
  RailDataHandle handle;
  RailDataHandle_Fill(&handle, file, (u32)size);
  FieldRailSystem *sys = FieldRailSystem_Create(0, 2, nullptr);
  FieldRailSystem_Load(sys, &handle);
  RailUnit *u = FieldRailSystem_AcquireUnit(sys);
  const RailDataHandle &h = sys->data;
  FieldRailSystem_SetCameraParent(sys, u);
  for (u32 i = 0; i < 24; i++) {
    const u8 kind = i & 1 ? RAIL_LOC_LINE : RAIL_LOC_POINT;
    RailLocation loc = {(u16)(i / 2 % (h.lineCount + 2)), kind, (u8)(i % 5), (s16)(i % 3 - 1), (s16)(i % 7)};
    RailUnit_SetRailPos(u, &loc);
    for (u32 d = 0; d <= 4; d++) {
      for (u32 n = 0; n < 3; n++) {
        RailUnit_RequestMove(u, n, d);
        for (u32 f = 0; f < 4; f++) RailUnit_UpdateMove(u);
      }
      RailLocation out;
      RailUnit_PredictNextPos(u, d, &out, nullptr);
      VEC_Fx16 s;
      RailUnit_GetStepVector(u, &s);
    }
    FieldRailSystem_UpdateCamera(sys, TRUE);
    RailLocation c;
    FieldRailSystem_ClampLocation(sys, &loc, &c);
    VEC_Vec at;
    if (i < h.lineCount) RailMath_WorldToRailSlerp(i, sys, &u->pos, &c, &at);
  }
  const VEC_Vec top = {0x10000, 0x8000, 0x10000}, bottom = {0x10000, -0x8000, 0x10000};
  RailLocation found;
  VEC_Vec at;
  CalculateRailCurves(sys, &top, &bottom, &found, &at);
  FieldRailSystem_Free(sys);
  QJL_HeapFree(file);
  return 0;
}
