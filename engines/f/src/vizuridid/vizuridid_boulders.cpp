// The boulder puzzle: three boulders pushed over the floor's edges drop
// to the floor below, sink into a pit and fill it, or fall away and come
// back to their start. Where each one is, which pits are filled and which
// tutorials were seen are flags of the saved area.
#include "f/vizuridid.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/dynamic_map_features.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/pre_move_checks.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/sound_effects.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"

namespace QZ_NS {

// Decides what happens to a boulder standing on a listed fall tile and plays the fall out tick by
// tick. VizuRididFallingBoulder_New looks up the boulder's tile and settles the kind of fall from
// the entry's value and the pit flags. VizuRididFallingBoulder_Tick then runs that kind's steps
// until it reports the end and frees the state. The outcome is written to a word of flags in the
// saved area, which the next fall reads in turn, so a pit filled once sends later boulders away.
struct VizuRididBoulderFallLocation {
  u32 mapId;  // 593 ends the table
  s16 x, z;
  u32 value;
};

enum : u32 { BOULDER_FALL_LOCATIONS = 32 };

QZ_MACHDATA static VizuRididBoulderFallLocation sBoulderFallLocations[BOULDER_FALL_LOCATIONS];
// The layout string must follow the struct field by field: a 32-bit map, two 16-bit coordinates
// and a 32-bit value.
QZ_ASSET(QZ_GAME_CODE, "vizuridid_boulders_sBoulderFallLocations", sBoulderFallLocations, "u32,s16*2,u32")

struct VizuRididFallingBoulder {
  VizuRididSystem *system;
  FieldSystem *fieldSystem;
  FieldTask *fieldTask;
  MapObject *boulder;
  // The stage within a pit fall or a fall away; the drop to the floor below has a single stage and
  // leaves it at 0.
  u16 step;
  s16 kind;
  // The table's value for the tile. From 6 to 8 it is also the number of the pit's filled flag; 0
  // means the tile was not listed.
  u32 location;
  // Ticks spent in the current stage. The stages share it, so it must go back to 0 at each change.
  s32 counter;
  s32 baseSpriteOffsetY;
  s32 shakeAmplitude;
};

namespace {

constexpr size_t kBoulderPuzzleFlagsAt = 12;
constexpr u32 kBoulderPuzzleFlagLast = 16;
// 17 lies past the last valid flag, 16, so it marks a drop without clashing with a flag number.
constexpr u32 kFloorBelow = 580, kDropsBelow = 17, kFirstPit = 6, kLastPit = 8;
constexpr u32 kFirstBoulder = 128, kBoulders = 3, kFirstFilledBoulder = 144;
// One bit per boulder from each base: 0 to 2 for the start, 3 to 5 for the floor below, just under
// the pits' 6 to 8. Boulder 129 uses bits 1 and 4.
constexpr u32 kFlagAtStart = 0, kFlagBelow = 3;
constexpr FX_fx32 kRestingY = 0x730000;
constexpr u16 SE_BOULDER_LANDS = 1571;
constexpr u32 kPuzzleFinishedSet = 1;

enum : s16 { FALL_TO_FLOOR_BELOW, FALL_INTO_PIT, FALL_AWAY };

u32 ReadFlags(const VizuRididSystem *system) { return VizuRididFile_Read<u32>(system->persisted + kBoulderPuzzleFlagsAt); }

void WriteFlags(VizuRididSystem *system, u32 flags) {
  std::memcpy(system->persisted + kBoulderPuzzleFlagsAt, &flags, sizeof flags);
}

// The current map's entry for the tile, none when it is not listed.
const VizuRididBoulderFallLocation *FindFallLocation(FieldSystem *fs, s32 x, s32 z) {
  const u32 map = (u32)fs->location->mapId;
  // The loop also ends with the array, so a full table needs no end mark.
  for (const VizuRididBoulderFallLocation &l : sBoulderFallLocations) {
    if (l.mapId == VIZURIDID_MAP_NONE) break;
    if (l.mapId == map && l.x == x && l.z == z) return &l;
  }
  return nullptr;
}

// Which of the three boulders this is, 3 (and an assertion) for another.
u32 BoulderIndex(u32 localId) {
  if (localId >= kFirstBoulder && localId < kFirstBoulder + kBoulders) return localId - kFirstBoulder;
  ErrorHandling_AssertFail();
  // Callers must test for this value before using it: added to kFlagAtStart it would give 3, the
  // first boulder's flag for the floor below.
  return kBoulders;
}

void MoveY(MapObject *boulder, FX_fx32 by) {
  VEC_Vec pos;
  MapObject_GetPosPtr(boulder, &pos);
  pos.y += by;
  MapObject_SetPos(boulder, &pos);
}

// A tile forward and half a tile down over eight ticks; then it sinks.
bool SlideOverTheEdge(VizuRididFallingBoulder *b) {
  // Eight ticks of 0x2000 add up to 0x10000, both downwards and forwards.
  MoveY(b->boulder, -0x2000);
  MapObject_MovePosInDir(b->boulder, MapObject_GetMovingDir(b->boulder), 0x2000);
  return ++b->counter >= 8;
}

bool Sink(VizuRididFallingBoulder *b, s32 ticks) {
  MoveY(b->boulder, -0x4000);
  return ++b->counter >= ticks;
}

BOOL VizuRididFallingBoulder_TickToB6F(VizuRididFallingBoulder *b) {
  VEC_Vec pos;
  MapObject_GetPosPtr(b->boulder, &pos);
  pos.y -= 0x8000;
  // Still falling while above the resting height. The step that would reach or pass it lands
  // instead and is clamped: from 0x740000 the first tick gives 0x738000, the second lands at
  // 0x730000.
  if (pos.y >= kRestingY + 1) {
    MapObject_SetPos(b->boulder, &pos);
    return FALSE;
  }
  Sound_PlayEffect(SE_BOULDER_LANDS);
  pos.y = kRestingY;
  MapObject_SetPosDirFromVec(b->boulder, &pos, MapObject_GetFacingDir(b->boulder));
  // The object is kept and handed to the lower map, with its flag moved from the start group to
  // the below group to match.
  MapObject_SetMapHeaderID(b->boulder, kFloorBelow);
  const u32 i = BoulderIndex(MapObject_GetLocalID(b->boulder));
  if (i < kBoulders) {
    SetPersistedBoulderPuzzleFlag(b->system, kFlagBelow + i);
    ClearPersistedBoulderPuzzleFlag(b->system, kFlagAtStart + i);
  }
  return TRUE;
}

// The pit's tutorial flag it clears and the script it starts.
struct PitScene {
  u32 tutorialFlag;
  u16 script;
};
// Indexed by the pit's flag minus 6: pit 7 takes entry 1, which clears flag 14 and starts script
// 7.
constexpr PitScene kPitScenes[3] = {{15, 5}, {14, 7}, {13, 6}};

BOOL VizuRididFallingBoulder_TickToCorrectPit(VizuRididFallingBoulder *b) {
  switch (b->step) {
  case 0:
    if (SlideOverTheEdge(b)) b->step = 1, b->counter = 0;
    return FALSE;
  case 1: {
    if (!Sink(b, 4)) return FALSE;
    SetPersistedBoulderPuzzleFlag(b->system, b->location);
    // The index must be read before the ID changes. Boulder 129 becomes 145, which BoulderIndex no
    // longer accepts.
    const u32 i = BoulderIndex(MapObject_GetLocalID(b->boulder));
    if (i < kBoulders) {
      MapObject_SetLocalID(b->boulder, kFirstFilledBoulder + i);
      ClearPersistedBoulderPuzzleFlag(b->system, kFlagBelow + i);
    }
    const s32 dir = MapObject_GetMovingDir(b->boulder);
    // The slide worked on the position vector; the tile coordinates catch up here, one tile along
    // the moving direction and 4 down in Y.
    MapObject_SetX(b->boulder, MapObject_GetX(b->boulder) + MapObject_GetDxFromDir(dir));
    MapObject_SetY(b->boulder, MapObject_GetY(b->boulder) - 4);
    MapObject_SetZ(b->boulder, MapObject_GetZ(b->boulder) + MapObject_GetDzFromDir(dir));
    MapObject_UpdateCoords(b->boulder);
    VEC_Vec offset;
    MapObject_GetSpritePosOffset(b->boulder, &offset);
    b->baseSpriteOffsetY = offset.y;
    b->shakeAmplitude = 0x1000;
    Sound_PlayEffect(SE_BOULDER_LANDS);
    b->counter = 0;
    b->step = 2;
    return FALSE;
  }
  case 2: {
    VEC_Vec offset;
    MapObject_GetSpritePosOffset(b->boulder, &offset);
    offset.y = b->baseSpriteOffsetY + b->shakeAmplitude;
    MapObject_SetSpritePosOffset(b->boulder, &offset);
    // The sprite jumps up and down by 0x1000 around its base offset for seven ticks. The amplitude
    // then becomes 0, which puts it back on the base from the eighth tick until the script starts
    // on the 32nd.
    b->shakeAmplitude = -b->shakeAmplitude;
    b->counter++;
    if (b->counter == 7) b->shakeAmplitude = 0;
    if (b->counter < 32) return FALSE;
    const PitScene &scene = kPitScenes[b->location - kFirstPit];
    ClearPersistedBoulderPuzzleFlag(b->system, scene.tutorialFlag);
    // The script runs over the pushing task before the next tick.
    ScriptManager_Start(b->fieldTask, scene.script, nullptr, nullptr);
    b->step = 3;
    return FALSE;
  }
  default:
    // Reached on the tick after the script was started. The pit's own flag was set on landing, so
    // the third filled pit passes this test whatever the order of filling.
    if (CheckPersistedBoulderPuzzleFlag(b->system, 6) && CheckPersistedBoulderPuzzleFlag(b->system, 7) &&
        CheckPersistedBoulderPuzzleFlag(b->system, 8))
      SystemFlag_HandleVaskmirePuzzleFinished(SaveData_GetVarsFlags(b->fieldSystem->saveData), kPuzzleFinishedSet);
    return TRUE;
  }
}

BOOL VizuRididFallingBoulder_TickToWrongPit(VizuRididFallingBoulder *b) {
  switch (b->step) {
  case 0:
    if (SlideOverTheEdge(b)) b->step = 1, b->counter = 0;
    return FALSE;
  case 1:
    if (Sink(b, 4)) b->step = 2, b->counter = 0;
    return FALSE;
  default: {
    // Falls on for 40 ticks, 40 * 0x8000 = 0x140000 in all, before the object is removed.
    MoveY(b->boulder, -0x8000);
    if (++b->counter < 40) return FALSE;
    // The ID has to be read while the object still exists. Only the flags then remember the
    // boulder, now back in the start group.
    const u32 i = BoulderIndex(MapObject_GetLocalID(b->boulder));
    if (i < kBoulders) {
      SetPersistedBoulderPuzzleFlag(b->system, kFlagAtStart + i);
      ClearPersistedBoulderPuzzleFlag(b->system, kFlagBelow + i);
    }
    DeleteMapObject(b->system, b->boulder);
    b->boulder = nullptr;
    return TRUE;
  }
  }
}

VizuRididSystem *SystemOf(FieldSystem *fs) {
  // The data pointer is cast without a check of its type, so the features must be known to be set
  // up before it is fetched.
  return VizuRidid_ArePersistedFeaturesInit(fs) ? (VizuRididSystem *)DynamicMapFeatures_GetData(fs) : nullptr;
}

}  // namespace

BOOL CheckPersistedBoulderPuzzleFlag(VizuRididSystem *system, u32 index) {
  if (index > kBoulderPuzzleFlagLast) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  return (ReadFlags(system) >> index) & 1;
}

void SetPersistedBoulderPuzzleFlag(VizuRididSystem *system, u32 index) {
  if (index > kBoulderPuzzleFlagLast) return ErrorHandling_AssertFail();
  WriteFlags(system, ReadFlags(system) | 1u << index);
}

void ClearPersistedBoulderPuzzleFlag(VizuRididSystem *system, u32 index) {
  if (index > kBoulderPuzzleFlagLast) return ErrorHandling_AssertFail();
  WriteFlags(system, ReadFlags(system) & ~(1u << index));
}

// Tests the tile one step ahead in the given direction, before the boulder has moved; the next
// function tests the tile it stands on.
BOOL VizuRidid_WillBoulderBeAtFallLocation(MapObject *boulder, s32 dir) {
  return FindFallLocation(MapObject_FieldSystem(boulder), MapObject_GetX(boulder) + MapObject_GetDxFromDir(dir),
                          MapObject_GetZ(boulder) + MapObject_GetDzFromDir(dir)) != nullptr;
}

BOOL VizuRidid_IsBoulderAtFallLocation(MapObject *boulder) {
  return FindFallLocation(MapObject_FieldSystem(boulder), MapObject_GetX(boulder), MapObject_GetZ(boulder)) != nullptr;
}

// The boulder must already stand on its fall tile, since the lookup uses its current coordinates.
// Returns null when the features are not set up or memory runs out, which the tick treats as a
// finished fall.
VizuRididFallingBoulder *VizuRididFallingBoulder_New(FieldSystem *fieldSystem, FieldTask *fieldTask, MapObject *boulder) {
  VizuRididSystem *system = SystemOf(fieldSystem);
  if (!system) return nullptr;
  auto *b = (VizuRididFallingBoulder *)Heap_AllocAtEnd(HEAP_FIELD_MAP, sizeof(VizuRididFallingBoulder));
  if (!b) return nullptr;
  std::memset(b, 0, sizeof *b);
  b->system = system;
  b->fieldSystem = fieldSystem;
  b->fieldTask = fieldTask;
  b->boulder = boulder;
  const VizuRididBoulderFallLocation *at = FindFallLocation(fieldSystem, MapObject_GetX(boulder), MapObject_GetZ(boulder));
  b->location = at ? at->value : 0;
  // An empty pit takes whichever boulder arrives; a filled one sends it away. An unlisted tile has
  // value 0 and also ends in a fall away.
  if (b->location >= kFirstPit && b->location <= kLastPit)
    b->kind = CheckPersistedBoulderPuzzleFlag(system, b->location) ? FALL_AWAY : FALL_INTO_PIT;
  else
    b->kind = b->location == kDropsBelow ? FALL_TO_FLOOR_BELOW : FALL_AWAY;
  return b;
}

BOOL VizuRididFallingBoulder_Tick(VizuRididFallingBoulder *b) {
  // A fall that could not start is over at once.
  if (!b) return TRUE;
  BOOL done;
  switch (b->kind) {
  case FALL_TO_FLOOR_BELOW: done = VizuRididFallingBoulder_TickToB6F(b); break;
  case FALL_INTO_PIT: done = VizuRididFallingBoulder_TickToCorrectPit(b); break;
  default: done = VizuRididFallingBoulder_TickToWrongPit(b); break;
  }
  // Once TRUE is returned the state is gone and must not be ticked again. After a fall away the
  // boulder object is gone as well.
  if (done) Heap_Free(b);
  return done;
}

}  // namespace QZ_NS
