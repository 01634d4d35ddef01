// The frontier's scenes: one row each of which script and message bank run
// in it, its music and background graphics, and the set-up and tear-down
// its graphics need.
#include <cstdio>

#include "gx/gx_g2.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/bg_config.h"
#include "f/frontier_script.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/services.h"

namespace QZ_NS {

namespace {

constexpr u32 HEAP_FRONTIER_GRAPHICS = 94, SCENE_WORK_BYTES = 4;

// One table row. The order and widths of the fields must match the column string given to QZ_ASSET
// below the table.
struct FrontierScene {
  u32 layerMode;
  FrontierSceneFunc setup;
  FrontierSceneFunc destroy;
  u16 params[11];  // parameters 1-11
  u8 scrollMode;
  u8 secondLayerFollows;
};

// Gives the scene a small work block through the caller's pointer; FreeWork, in the same row,
// takes it back.
void AllocWork(FrontierGraphics *, void **work, u32) { *work = Heap_Alloc(HEAP_FRONTIER_GRAPHICS, SCENE_WORK_BYTES); }

// Accepts a scene whose work is already null, and clears the pointer so that a second call frees
// nothing.
void FreeWork(FrontierGraphics *, void **work, u32) {
  if (*work) Heap_Free(*work);
  *work = nullptr;
}

// Puts layer 3 in front of layer 2, since the lower priority number is drawn nearer the viewer.
void FactoryCorridor(FrontierGraphics *, void **, u32) {
  Bg_SetPriority(2, 3);
  Bg_SetPriority(3, 2);
}

void FactoryBattleRoom(FrontierGraphics *, void **, u32) { G2_SetBlendAlpha(1, 60, 20, 20); }

// Layer 1 comes to the front. Layers 0 and 2 share priority 2, where the hardware draws the
// lower-numbered layer in front.
void CastleBattleRoom(FrontierGraphics *, void **, u32) {
  Bg_SetPriority(1, 0);
  Bg_SetPriority(0, 2);
  Bg_SetPriority(2, 2);
  Bg_SetPriority(3, 3);
  G2_SetBlendAlpha(1, 60, 20, 20);
}

// Has the same effect as a null entry, which the two call functions below skip.
void Nothing(FrontierGraphics *, void **, u32) {}

void ArcadeBattleRoom(FrontierGraphics *, void **, u32) {
  Bg_SetPriority(0, 1);
  Bg_SetPriority(2, 2);
  Bg_SetPriority(3, 3);
  G2_SetBlendAlpha(1, 60, 20, 20);
  GXLayers_EngineAToggleLayers(4, FALSE);
}

}  // namespace

// Filled from the ROM but for the set-up and tear-down columns.
QZ_MACHDATA static FrontierScene sFrontierScenes[FRONTIER_SCENES] = {
    {0, AllocWork, FreeWork, {}, 0, 0},
    {},
    {},
    {0, FactoryCorridor, nullptr, {}, 0, 0},
    {0, FactoryBattleRoom, nullptr, {}, 0, 0},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {0, CastleBattleRoom, nullptr, {}, 0, 0},
    {},
    {},
    {0, Nothing, Nothing, {}, 0, 0},
    {0, ArcadeBattleRoom, nullptr, {}, 0, 0},
};
QZ_ASSET(QZ_GAME_CODE, "frontier_scenes_sFrontierScenes", sFrontierScenes, "u32,ptr*2,u16*11,u8*2")

u32 FrontierScene_GetParam(u32 scene, u32 parameter) {
  // An unknown scene is reported and reads as 0, so the table is never indexed past its end.
  if (scene >= FRONTIER_SCENES) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": frontier: no scene %u\n", (unsigned)scene);
    return 0;
  }
  const FrontierScene &row = sFrontierScenes[scene];
  switch (parameter) {
    case 0: return row.layerMode;
    case 12: return row.scrollMode;
    case 13: return row.secondLayerFollows;
    default:
      // Parameters count from 1 but the array from 0: parameter 1 reads params[0] and 11 reads
      // params[10].
      if (parameter >= 1 && parameter <= 11) return row.params[parameter - 1];
      ErrorHandling_AssertFail();
      return 0;
  }
}

// A scene out of range, or one with no set-up, is passed over without a message.
void FrontierScene_CallSetupFunc(FrontierGraphics *graphics, void **work, u32 scene) {
  if (scene < FRONTIER_SCENES && sFrontierScenes[scene].setup) sFrontierScenes[scene].setup(graphics, work, scene);
}

// Must be given the same work pointer as the set-up, since that is how scene 0 finds the block to
// free.
void FrontierScene_CallDestroyFunc(FrontierGraphics *graphics, void **work, u32 scene) {
  if (scene < FRONTIER_SCENES && sFrontierScenes[scene].destroy) sFrontierScenes[scene].destroy(graphics, work, scene);
}

}  // namespace QZ_NS
