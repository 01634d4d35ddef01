// The creature radar: the charge the bag's radar gathers a step at a time,
// the four rings of grass patches it shakes, the chain a patch battle
// continues, and the saved records of the longest chains.
#include "f/radar_chain.h"

#include <cstring>

#include "f/bag.h"
#include "f/field_music.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/map_matrix.h"
#include "f/map_object.h"
#include "f/overworld_anim_manager.h"
#include "f/player_avatar.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/services.h"
#include "f/special_encounters.h"
#include "f/terrain_collision.h"
#include "f/tile_behavior.h"
#include "f/wild_encounters.h"

namespace QZ_NS {

namespace {

constexpr u16 SCRIPT_RADAR_NOT_CHARGED = 8970, SCRIPT_RADAR_NO_GRASS = 8971;
constexpr u32 RESULT_WIN = 1, RESULT_CAPTURED = 4;
constexpr u32 RING_SIZES[RADAR_RINGS] = {32, 24, 16, 8};
// Continuation chances in percent by ring, outermost first. Ring 3 after
// a capture never continues: its entry is 0.
constexpr u16 CONTINUE_AFTER_WIN[RADAR_RINGS] = {88, 68, 48, 28};
constexpr u16 CONTINUE_AFTER_CAPTURE[RADAR_RINGS] = {98, 78, 58, 0};
constexpr u32 SHAKE_SHINY = 2, SHAKE_RADAR_KIND = 1, SHAKE_PLAIN = 0;

enum : u32 { USE_START, USE_MUSIC, USE_WAIT_SHAKE, USE_NO_GRASS, USE_END };

RadarChain *Chain(FieldSystem *fs) { return (RadarChain *)fs->radarChain; }
SpecialEncounter *Block(FieldSystem *fs) { return SaveData_GetSpecialEncounters(fs->saveData); }
RadarChainRecord *Records(FieldSystem *fs) { return SpecialEncounter_GetRadarChainRecords(Block(fs)); }

void ClearAndRestoreMusic(FieldSystem *fs, RadarChain *chain) {
  RadarChain_Clear(chain);
  FieldBGM_TryFadeOut(fs, FieldBGM_GetEffective(fs, (u32)fs->location->mapId), 1);
}

// The tile of ring j's m-th place, as offsets from the ring's square's
// corner four tiles up and left of the player.
void RingOffset(u32 j, u32 m, s32 *dx, s32 *dz) {
  const u32 side = 9 - 2 * j;
  if (m < side) {
    *dx = (s32)(j + m % side), *dz = (s32)j;
  } else if (m < 2 * side) {
    *dx = (s32)(j + m % side), *dz = (s32)(j + side - 1);
  } else {
    const u32 e = m - 2 * side;
    *dz = (s32)(j + 1 + e / 2);
    *dx = (s32)(m % 2 ? j + side - 1 : j);
  }
}

// A grass tile at the player's height on the current map; a tile off the
// matrix's low edges is none.
void CheckTileIsGrass(FieldSystem *fs, RadarPatch *patch, s32 x, s32 z) {
  patch->x = x, patch->z = z, patch->valid = 0;
  if (x < 0 || z < 0) return;
  if (!TileBehavior_IsTallGrass(TerrainCollisionManager_GetTileBehavior(fs, x, z))) return;
  const FX_fx32 playerY = PlayerAvatar_GetPos(fs->playerAvatar)->y;
  // The tile's centre in world units: the height is the patch's own and
  // the view test looks at the patch.
  const FX_fx32 wx = (x << 16) + (8 << 12), wz = (z << 16) + (8 << 12);
  const FX_fx32 height = TerrainCollisionManager_GetHeight(fs, playerY, wx, wz, nullptr);
  patch->position = {wx, height, wz};
  if (height != playerY) return;
  if (x / 32 >= fs->mapMatrix->width || z / 32 >= fs->mapMatrix->height) return;
  if (MapMatrix_GetMapHeaderIDAtCoords(fs->mapMatrix, x / 32, z / 32) != (u32)fs->location->mapId) return;
  patch->valid = 1;
}

RadarPatch *PlayerStandingInPatch(RadarChain *chain, s32 x, s32 z) {
  for (RadarPatch &p : chain->patches)
    if (p.valid && p.x == x && p.z == z) return &p;
  return nullptr;
}

void TryReplaceLowestChainRecord(FieldSystem *fs, RadarChain *chain) {
  RadarChainRecord *records = Records(fs);
  if (chain->recordSlot >= RADAR_CHAIN_RECORDS) chain->recordSlot = RadarChain_GetLowestRecordSlot(records);
  RadarChainRecord *own = &records[chain->recordSlot];
  if (own->chainLength >= chain->count) return;
  own->chainLength = (u16)chain->count;
  own->species = (u16)chain->species;
  RadarChainRecords_SortSavedRecords(records);
  if (records[chain->recordSlot].chainLength > chain->count) return;
  for (s32 i = RADAR_CHAIN_RECORDS - 1; i >= 0; i--) {
    if (records[i].chainLength == chain->count) {
      chain->recordSlot = (u8)i;
      return;
    }
  }
  ErrorHandling_AssertFail();  // the slot stays as it was
}

}  // namespace

RadarChain *RadarChain_Init(u32 heapId) {
  RadarChain *chain = (RadarChain *)Heap_Alloc(heapId, sizeof(RadarChain));
  std::memset(chain, 0, sizeof *chain);
  GFXBoxTest_MakeBox(0x10000, 0x8000, 0x10000, &chain->viewBox);
  return chain;
}

void RadarChain_Free(RadarChain *chain) { Heap_Free(chain); }

void RadarChain_Clear(RadarChain *chain) {
  chain->kind = 0, chain->count = 0, chain->species = 0, chain->level = 0, chain->active = 0;
  chain->recordSlot = 0;
  chain->fresh = 1;
  chain->patchEncounter = 0;
  std::memset(chain->patches, 0, sizeof chain->patches);
}

void RadarChargeStep(FieldSystem *fieldSystem) {
  u8 *charge = SpecialEncounter_GetRadarCharge(Block(fieldSystem));
  if (Bag_CanRemoveItem(SaveData_GetBag(fieldSystem->saveData), RADAR_ITEM, 1, HEAP_FIELD) && *charge < RADAR_FULL_CHARGE)
    (*charge)++;
}

BOOL RefreshRadarChain(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  u32 *state = (u32 *)FieldTask_GetEnv(task);
  RadarChain *chain = Chain(fs);
  switch (*state) {
  case USE_START: {
    MapObjectMan_PauseAllMovement(fs->mapObjMan);
    u8 *charge = SpecialEncounter_GetRadarCharge(Block(fs));
    if (*charge < RADAR_FULL_CHARGE) {
      const u16 missing = (u16)(RADAR_FULL_CHARGE - *charge);
      ScriptManager_Start(task, SCRIPT_RADAR_NOT_CHARGED, nullptr, nullptr);
      if (u16 *steps = (u16 *)FieldSystem_GetScriptMemberPtr(fs, SCRIPT_MANAGER_SPECIAL_VARS)) *steps = missing;
      *state = USE_END;
      break;
    }
    *charge = 0;
    if (RadarSpawnPatches(fs, PlayerAvatar_GetXPos(fs->playerAvatar), PlayerAvatar_GetZPos(fs->playerAvatar), chain)) {
      SetupGrassPatches(fs, RESULT_WIN, chain);
      FieldSystem_CreateShakingRadarPatches(fs, chain);
      *state = USE_MUSIC;
    } else {
      *state = USE_NO_GRASS;
    }
    break;
  }
  case USE_MUSIC:
    Sound_PlayBGM(FIELD_BGM_RADAR_CHAIN);
    *state = USE_WAIT_SHAKE;
    break;
  case USE_WAIT_SHAKE:
    if (RadarChain_FinishPatchAnimations(chain)) *state = USE_END;
    break;
  case USE_NO_GRASS:
    ScriptManager_Start(task, SCRIPT_RADAR_NO_GRASS, nullptr, nullptr);
    *state = USE_END;
    break;
  default:
    Heap_Free(state);
    MapObjectMan_UnpauseAllMovement(fs->mapObjMan);
    return TRUE;
  }
  return FALSE;
}

BOOL RadarSpawnPatches(FieldSystem *fieldSystem, s32 x, s32 z, RadarChain *chain) {
  BOOL any = FALSE;
  for (u32 j = 0; j < RADAR_RINGS; j++) {
    s32 dx, dz;
    RingOffset(j, LCRNG_RandMod((u16)RING_SIZES[j]), &dx, &dz);
    CheckTileIsGrass(fieldSystem, &chain->patches[j], x + dx - 4, z + dz - 4);
    any |= chain->patches[j].valid;
  }
  if (any) {
    chain->active = 1;
    return TRUE;
  }
  ClearAndRestoreMusic(fieldSystem, chain);
  return FALSE;
}

BOOL RadarChain_CheckPatchShiny(u32 count) {
  if (count == 0) return FALSE;
  const u32 odds = count >= 40 ? 200 : 8200 - 200 * count;
  return LCRNG_RandMod((u16)odds) == 0;
}

void SetupGrassPatches(FieldSystem *, u32 result, RadarChain *chain) {
  const u16 *chances = result == RESULT_CAPTURED ? CONTINUE_AFTER_CAPTURE : CONTINUE_AFTER_WIN;
  for (u32 i = 0; i < RADAR_RINGS; i++) {
    RadarPatch &p = chain->patches[i];
    if (!p.valid) continue;
    p.continues = LCRNG_RandMod(100) < chances[i];
    if (p.continues) {
      p.kind = chain->kind;
      p.shiny = RadarChain_CheckPatchShiny(chain->count);
    } else {
      p.kind = LCRNG_RandMod(100) >= 50 ? 1 : 0;
      p.shiny = 0;
    }
  }
}

void FieldSystem_CreateShakingRadarPatches(FieldSystem *fieldSystem, RadarChain *chain) {
  for (RadarPatch &p : chain->patches) {
    if (!p.valid) continue;
    const u32 style = p.shiny ? SHAKE_SHINY : p.kind != 0 ? SHAKE_RADAR_KIND : SHAKE_PLAIN;
    p.shake = RadarPatch_StartShakeAnim(fieldSystem, p.x, p.z, style);
  }
}

BOOL RadarChain_FinishPatchAnimations(RadarChain *chain) {
  BOOL done = TRUE;
  for (RadarPatch &p : chain->patches) {
    if (!p.shake) continue;
    if (RadarPatch_IsShakeAnimDone(p.shake)) {
      OverworldAnimManager_Finish(p.shake);
      p.shake = nullptr;
    } else {
      done = FALSE;
    }
  }
  return done;
}

BOOL VoskRadar_ShouldDoRadarEncounter(s32 x, s32 z, FieldSystem *fieldSystem, RadarChain *chain, u32 *outPatchKind,
                                      u32 *outContinuesChain, u32 *outShiny) {
  *outContinuesChain = 0, *outShiny = 0;
  RadarPatch *patch = PlayerStandingInPatch(chain, x, z);
  if (!patch) return FALSE;
  chain->patchEncounter = 1;
  *outPatchKind = (u32)patch->kind;
  if (chain->fresh) {
    chain->fresh = 0;
    chain->recordSlot = RadarChain_GetLowestRecordSlot(Records(fieldSystem));
    chain->kind = patch->kind;
  } else if (patch->continues) {
    if (chain->count < RADAR_CHAIN_CAP) chain->count++;
    *outContinuesChain = 1;
    TryReplaceLowestChainRecord(fieldSystem, chain);
    *outShiny = (u32)patch->shiny;
  } else {
    chain->kind = patch->kind;
  }
  return TRUE;
}

BOOL RadarChain_WasPatchEncounter(RadarChain *chain) { return chain->patchEncounter; }
BOOL GetRadarChainActive(RadarChain *chain) { return chain->active; }

void VoskRadar_ClearIfAllOutOfView(FieldSystem *fieldSystem) {
  RadarChain *chain = Chain(fieldSystem);
  if (!chain || !chain->active || FieldSystem_IsRunningTask(fieldSystem)) return;
  BOOL any = FALSE;
  for (RadarPatch &p : chain->patches) {
    if (p.valid && !GFXBoxTest_IsBoxAtPositionInView(&p.position, &chain->viewBox)) p.valid = 0;
    any |= p.valid;
  }
  if (!any) ClearAndRestoreMusic(fieldSystem, chain);
}

void SetRadarVren(RadarChain *chain, u16 species, u16 level) {
  if (species == 0) ErrorHandling_AssertFail();
  chain->species = species, chain->level = level;
}

void GetRadarVren(RadarChain *chain, u16 *outSpecies, u16 *outLevel) {
  *outSpecies = (u16)chain->species, *outLevel = (u16)chain->level;
}

void RadarChain_Increment(FieldSystem *fieldSystem) {
  RadarChain *chain = Chain(fieldSystem);
  if (chain->count < RADAR_CHAIN_CAP) chain->count++;
  TryReplaceLowestChainRecord(fieldSystem, chain);
}

u16 GetChainCount(RadarChain *chain) { return (u16)chain->count; }

u8 RadarChain_GetLowestRecordSlot(const RadarChainRecord *records) {
  for (u8 i = 0; i < RADAR_CHAIN_RECORDS; i++)
    if (records[i].species == 0) return i;
  const u8 low = records[1].chainLength <= records[0].chainLength ? 1 : 0;
  return records[2].chainLength <= records[low].chainLength ? 2 : low;
}

}  // namespace QZ_NS
