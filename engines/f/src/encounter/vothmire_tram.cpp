// The marsh tram: one prop on a north-south line between three stops, its
// stop kept in the saved map-feature area. A script either calls it to the
// player, who waits at a stop, or has the player ride it, the tram riding
// under him.
#include <cstring>

#include "base/machine_mem.h"
#include "g3d/g3d_res.h"

#include "f/area_data.h"
#include "f/dynamic_map_features.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/friend_lists.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/map_prop.h"
#include "f/map_prop_animation.h"
#include "f/misc_save_block.h"
#include "f/movement_action.h"
#include "f/player_avatar.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/vothmire_tram.h"

#include "host/asset.h"

namespace QZ_NS {

namespace {

enum : u32 {
  FEATURE_TRAM = 6,
  TRAM_MODEL = 475,
  TRAM_ANIMATION_TAG = 16,
  SPEED_LEVELS = 7,
  TOP_SPEED_LEVEL = 6,
  MODE_CALL = 3,
  MODE_RIDE_WITH_SIGNAL = 4,
  SE_RIDE_SPEEDS_UP = 1753,
  SE_TRAM_SPEEDS_UP = 1754,
  SE_DEPARTURE = 1755,
};

constexpr FX_fx32 kTile = 16 << 12;
constexpr FX_fx32 kHalfTile = kTile / 2;
constexpr FX_fx32 kStopZ[3] = {40 * kTile, 82 * kTile, 108 * kTile};
constexpr FX_fx32 kTramX = 66 * kTile, kTramY = 1 * kTile;

struct TramMove;
typedef BOOL (*TramMover)(FieldSystem *fieldSystem, TramMove *move, FX_fx32 targetZ, VEC_Vec *position);

struct TramMove {
  TramMover mover;
  u8 direction;  // 1 south (z grows), 0 north
  u8 state;
  u8 speedLevel;
  u8 frameCounter;
  u32 mode;
  FX_fx32 targetZ;
  u32 threshold;
};

}  // namespace

// Filled from the ROM: the called tram's step by speed level, the frames
// it keeps each level once past the threshold, and the riding player's
// movement by level each way.
QZ_MACHDATA static FX_fx32 sCalledTramSpeeds[SPEED_LEVELS];
QZ_ASSET(QZ_GAME_CODE, "vothmire_tram_sCalledTramSpeeds", sCalledTramSpeeds, "s32")
QZ_MACHDATA static u8 sCalledTramFramesPerSpeedLevel[TOP_SPEED_LEVEL];
QZ_ASSET(QZ_GAME_CODE, "vothmire_tram_sCalledTramFramesPerSpeedLevel", sCalledTramFramesPerSpeedLevel, "u8")
QZ_MACHDATA static u32 sRidingTramNorthMovements[SPEED_LEVELS];
QZ_ASSET(QZ_GAME_CODE, "vothmire_tram_sRidingTramNorthMovements", sRidingTramNorthMovements, "u32")
QZ_MACHDATA static u32 sRidingTramSouthMovements[SPEED_LEVELS];
QZ_ASSET(QZ_GAME_CODE, "vothmire_tram_sRidingTramSouthMovements", sRidingTramSouthMovements, "u32")

namespace {

u8 *SavedStop(FieldSystem *fs) {
  return PersistedMapFeatures_GetBuffer((PersistedMapFeatures *)MiscSaveBlock_GetPersistedMapFeatures(fs->saveData),
                                        FEATURE_TRAM);
}

// A saved stop outside the three reads as stop 0.
u16 ReadStop(FieldSystem *fs) {
  u16 stop;
  std::memcpy(&stop, SavedStop(fs), 2);
  return stop < 3 ? stop : 0;
}

MapProp *Tram(FieldSystem *fs) {
  return fs->mapPropMan ? MapPropManager_FindLoadedPropByModelID((MapPropManager *)fs->mapPropMan, TRAM_MODEL)
                        : nullptr;
}

s32 TileOf(FX_fx32 z) { return (z - kHalfTile) / kTile; }

// Past or at the threshold, counted in the direction of travel.
bool Reached(const TramMove *move, s32 tile) {
  return move->direction ? tile >= (s32)move->threshold : tile <= (s32)move->threshold;
}

BOOL CallTramToPlayer(FieldSystem *, TramMove *move, FX_fx32 targetZ, VEC_Vec *position) {
  const FX_fx32 step = sCalledTramSpeeds[move->speedLevel];
  position->z += move->direction ? step : -step;
  if (move->speedLevel < TOP_SPEED_LEVEL && Reached(move, TileOf(position->z))) {
    if (++move->frameCounter >= sCalledTramFramesPerSpeedLevel[move->speedLevel]) {
      if (move->speedLevel == 0) Sound_PlayEffect(SE_TRAM_SPEEDS_UP);
      move->speedLevel++;
      move->frameCounter = 0;
    }
  }
  // A step that would carry it past the stop ends there.
  const bool arrived = move->direction ? position->z >= targetZ : position->z <= targetZ;
  if (arrived) position->z = targetZ;
  return arrived;
}

BOOL RideTramToArea(FieldSystem *fs, TramMove *move, FX_fx32 targetZ, VEC_Vec *position) {
  MapObject *player = PlayerAvatar_GetMapObject(fs->playerAvatar);
  position->z = PlayerAvatar_GetPos(fs->playerAvatar)->z + kHalfTile;
  if (position->z == targetZ) return TRUE;
  if (!player || !LocalMapObj_IsAnimationSet(player)) return FALSE;
  const u32 *movements = move->direction ? sRidingTramSouthMovements : sRidingTramNorthMovements;
  LocalMapObj_SetAnimationCode(player, movements[move->speedLevel]);
  const s32 tile = PlayerAvatar_GetZPos(fs->playerAvatar);
  const bool before = move->direction ? tile < (s32)move->threshold : tile > (s32)move->threshold;
  if (move->speedLevel < TOP_SPEED_LEVEL && before) {
    if (move->speedLevel == 0) Sound_PlayEffect(SE_RIDE_SPEEDS_UP);
    move->speedLevel++;
  } else if (!before && move->speedLevel > 0) {
    if (move->speedLevel == TOP_SPEED_LEVEL) Sound_PlayEffect(SE_TRAM_SPEEDS_UP);
    move->speedLevel--;
  }
  return FALSE;
}

auto *Animations(FieldSystem *fs) { return (MapPropAnimationManager *)fs->mapPropAnimMan; }
auto *OneShots(FieldSystem *fs) { return (MapPropOneShotAnimationManager *)fs->mapPropOneShotAnimMan; }

BOOL MoveTram(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  auto *move = (TramMove *)FieldTask_GetEnv(task);
  switch (move->state) {
  case 0: {
    MapProp *tram = Tram(fs);
    auto *area = (AreaDataManager *)fs->areaDataMan;
    if (tram && area && OneShots(fs)) {
      void **file = AreaDataManager_GetMapPropModelFile(TRAM_MODEL, area);
      G3dModelSet *set = file && *file ? QVS_G3dGetMdlSet((const G3dRes *)*file) : nullptr;
      G3dModel *model = set ? QVS_G3dGetMdlByIdx(set, 0) : nullptr;
      MapPropOneShotAnimationManager_LoadPropAnimations(Animations(fs), OneShots(fs), TRAM_ANIMATION_TAG, TRAM_MODEL,
                                                        MapProp_GetRenderObj(tram), model,
                                                        AreaDataManager_GetMapPropTexture(area), 1, 1, 0);
      MapPropOneShotAnimationManager_PlayAnimation(OneShots(fs), TRAM_ANIMATION_TAG, 0);
    }
    move->state = 1;
    return FALSE;
  }
  case 1:
    if (move->mode == MODE_RIDE_WITH_SIGNAL) Sound_PlayEffect(SE_DEPARTURE);
    move->state = 2;
    [[fallthrough]];
  case 2:
    if (!Sound_IsEffectPlaying(SE_DEPARTURE)) move->state = 3;
    return FALSE;
  case 3: {
    MapProp *tram = Tram(fs);
    if (!tram) {  // nothing to move: the trip is over at once
      ErrorHandling_AssertFail();
      move->state = 4;
      return FALSE;
    }
    VEC_Vec at = *MapProp_GetPosition(tram);
    const BOOL arrived = move->mover(fs, move, move->targetZ, &at);
    MapProp_SetPosition(tram, &at);
    if (arrived) move->state = 4;
    return FALSE;
  }
  case 4:
    if (OneShots(fs))
      MapPropOneShotAnimationManager_UnloadAnimation(Animations(fs), OneShots(fs), TRAM_ANIMATION_TAG);
    move->state = 5;
    return FALSE;
  default:
    Heap_Free(move);
    return TRUE;
  }
}

}  // namespace

void VothmireTram_DynamicMapFeaturesInit(FieldSystem *fs) {
  if (!fs->mapPropMan) return;
  const VEC_Vec at = {kTramX, kTramY, kStopZ[ReadStop(fs)]};
  MapPropManager_LoadOne((MapPropManager *)fs->mapPropMan, (AreaDataManager *)fs->areaDataMan, TRAM_MODEL, &at,
                         nullptr, Animations(fs));
}

FieldTask *VothmireTram_MoveToLocation(FieldSystem *fs, u16 destination, u32 mode) {
  if (!fs->task) {  // a script's command: there is always a task to call on
    ErrorHandling_AssertFail();
    return nullptr;
  }
  auto *move = (TramMove *)Heap_AllocAtEnd(HEAP_FIELD_MAP, sizeof(TramMove));
  if (!move) return nullptr;
  std::memset(move, 0, sizeof *move);
  u16 stop = ReadStop(fs);
  switch (stop) {
  case 0:
    move->direction = 1;
    stop = destination == 1 ? 1 : 2;
    break;
  case 1:
    move->direction = destination ? 1 : 0;
    stop = destination ? 2 : 0;
    break;
  default:
    move->direction = 0;
    stop = destination ? 1 : 0;
    break;
  }
  static constexpr u32 kThresholds[2][3] = {{46, 88, 0}, {0, 74, 100}};  // by direction and new stop
  move->targetZ = kStopZ[stop];
  move->threshold = kThresholds[move->direction][stop];
  std::memcpy(SavedStop(fs), &stop, 2);
  move->mover = mode == MODE_CALL ? CallTramToPlayer : RideTramToArea;
  move->mode = mode;
  return FieldTask_InitCall(fs->task, MoveTram, move);
}

u32 VothmireTram_CheckLocation(FieldSystem *fs, u16 stop) { return ReadStop(fs) == stop ? 5 : 6; }

}  // namespace QZ_NS
