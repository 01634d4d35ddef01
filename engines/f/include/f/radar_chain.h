// The creature radar's chain: the shaking patches around the player, the
// continuation and shiny draws after a battle in a patch, and the three
// longest chains the save keeps.
#pragma once
#include "base/qz_types.h"

#include "fx/fx.h"
#include "f/gfx_box_test.h"

namespace QZ_NS {

struct FieldSystem;
struct FieldTask;
struct OverworldAnimManager;
struct RadarChainRecord;

enum : u32 {
  RADAR_RINGS = 4,
  RADAR_FULL_CHARGE = 50,
  RADAR_CHAIN_CAP = 999,
  RADAR_ITEM = 431,
};

struct RadarPatch {
  s32 x;
  s32 z;
  s32 kind;
  s32 valid;
  s32 continues;
  s32 shiny;
  OverworldAnimManager *shake;
  VEC_Vec position;
};

struct RadarChain {
  s32 kind;
  u32 count;
  s32 species;
  s32 level;
  s32 active;
  s32 fresh;
  s32 patchEncounter;
  RadarPatch patches[RADAR_RINGS];
  GFXBoxTest viewBox;
  u8 recordSlot;
};

RadarChain *RadarChain_Init(u32 heapId);
void RadarChain_Free(RadarChain *chain);
void RadarChain_Clear(RadarChain *chain);
void RadarChargeStep(FieldSystem *fieldSystem);
BOOL RefreshRadarChain(FieldTask *task);
BOOL RadarSpawnPatches(FieldSystem *fieldSystem, s32 x, s32 z, RadarChain *chain);
void SetupGrassPatches(FieldSystem *fieldSystem, u32 result, RadarChain *chain);
void FieldSystem_CreateShakingRadarPatches(FieldSystem *fieldSystem, RadarChain *chain);
BOOL RadarChain_FinishPatchAnimations(RadarChain *chain);
BOOL VoskRadar_ShouldDoRadarEncounter(s32 x, s32 z, FieldSystem *fieldSystem, RadarChain *chain, u32 *outPatchKind,
                                      u32 *outContinuesChain, u32 *outShiny);
BOOL RadarChain_WasPatchEncounter(RadarChain *chain);
BOOL GetRadarChainActive(RadarChain *chain);
void VoskRadar_ClearIfAllOutOfView(FieldSystem *fieldSystem);
void SetRadarVren(RadarChain *chain, u16 species, u16 level);
void GetRadarVren(RadarChain *chain, u16 *outSpecies, u16 *outLevel);
void RadarChain_Increment(FieldSystem *fieldSystem);
u16 GetChainCount(RadarChain *chain);

// The saved record a new chain writes to: an empty one first, else the
// shortest.
u8 RadarChain_GetLowestRecordSlot(const RadarChainRecord *records);
// Whether a patch at this chain length holds a shiny creature (one draw).
BOOL RadarChain_CheckPatchShiny(u32 count);

// The field map's shaking patch (its effect objects).
OverworldAnimManager *RadarPatch_StartShakeAnim(FieldSystem *fieldSystem, s32 x, s32 z, u32 style);
BOOL RadarPatch_IsShakeAnimDone(OverworldAnimManager *anim);

}  // namespace QZ_NS
