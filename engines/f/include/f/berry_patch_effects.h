// The berry patches' field effects: the soil's moisture model under a
// planted patch (field effect kind 12) and the sparkle over a patch, whose
// shared billboard the counter of kind 28 loads for the first running
// sparkle and frees after the last.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

#include "f/billboard.h"
#include "f/simple3d.h"
#include "g3d/g3d_obj.h"

namespace QZ_NS {

struct FieldEffectManager;
struct MapObject;
struct OverworldAnimManager;

enum : u32 {
  BERRY_MOISTURE_RENDERER_KIND = 12,
  BERRY_SPARKLE_COUNTER_KIND = 28,
  BERRY_MOISTURE_LEVELS = 3,
  BERRY_SPARKLE_PLAYS = 5,
  BERRY_SPARKLE_SET = 13,
};

struct BerryPatchGraphicsManager {
  FieldEffectManager *manager;
  QVS_G3dRenderObj renderObjs[BERRY_MOISTURE_LEVELS];
  Simple3DModel models[BERRY_MOISTURE_LEVELS];
};
struct BerrySparkleCounter {
  s32 count;
  s32 enabled;
  FieldEffectManager *manager;
};
// The sparkle's billboard animation rows and the advance a frame of each of
// its five plays.
struct BerrySparkleEffectData {
  BillboardAnimRange animations[4];
  FX_fx32 speeds[BERRY_SPARKLE_PLAYS];
};

struct BerryEffectArgs {
  FieldEffectManager *manager;
  void *context;
  MapObject *object;
};
struct BerryMoistureEffect {
  u32 localID;
  u32 mapID;
  s32 hidden;
  s32 moisture;
  FieldEffectManager *manager;
  BerryPatchGraphicsManager *context;
  MapObject *object;
};
struct BerrySparkleEffect {
  s32 repeats;
  s32 animationFinished;
  FieldEffectManager *manager;
  BerrySparkleCounter *counter;
  Billboard *billboard;
};

OverworldAnimManager *BerryPatchGraphics_NewMoistureEffect(MapObject *object);
OverworldAnimManager *BerryPatchGraphics_NewSparkleEffect(MapObject *object);

} // namespace QZ_NS
