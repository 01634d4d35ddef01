// The walking companion follows the player one tile behind: each step of
// the player hands it his command and the tile he left (type 48 chases it,
// 55 copies his command toward it, 56 copies it as it is). Type 50 walks
// after its partner, never onto the partner's own tile.
#include "e/follow_movement.h"

#include <cstring>

#include "base/machine_mem.h"

#include "e/field_system.h"
#include "e/map_object.h"
#include "e/movement_command.h"
#include "e/player_avatar.h"
#include "e/port.h"
#include "e/port_speed.h"
#include "e/rom_table.h"
#include "e/services.h"
#include "e/system.h"
#include "e/terrain_collision.h"
#include "e/trainer_sight.h"
#include "e/walking_companion.h"

namespace QZ_NS {

// The turning movements' three categories, four commands each.
QZ_MACHDATA u32 sFollowTurnCategories[FOLLOW_TURN_CATEGORIES][4];
// Row 0 holds the commands of category 1, row 1 those of category 2 and row 2 those of category 3,
// as FollowVren_TurnCategoryOf numbers them.
VAZ_ROM_TABLE("follow_movement_sFollowTurnCategories", sFollowTurnCategories, "u32")

namespace {

// The STEP values drive FollowStep. FLAG_CATEGORY covers bits 1 and 2 of the flags, which is room
// for 0 to 3: no category, or one of the three.
enum : u32 {
  STEP_CHOOSE = 0,
  STEP_WAIT = 1,
  STEP_RETRY = 2,
  STEP_IDLE = 3,
  MARKER = 0xFF,
  FLAG_NO_REVEAL = 1u << 0,
  FLAG_CATEGORY = 3u << 1,
  PLAYER_STEP_FIRST = 0x58,
  PLAYER_STEP_LAST = 0x5B,
  TRANSLATED_STEP = 16,
  TURN_IN_PLACE_FIRST = 56,
  TURN_IN_PLACE_LAST = 59,
  NO_COMMAND = 255,
  ROW_WALK = 12,
  PLAYER_STEP_ENDED = 3,
  BEHAVIOR_TALL_GRASS = 2,
  BEHAVIOR_VERY_TALL_GRASS = 3,
  PARTNER_BUSY = 0x1840,
};

// Work kept for each companion object in its behavior data; the state shared with the rest of the
// field is in FollowVren. playerX and playerZ are the last tile of the player that was handled,
// not always his current one.
struct FollowWork {
  u8 step;
  u8 tracking;
  u8 retries;
  u8 frames;
  s16 playerX;
  s16 playerZ;
  u16 marker;
  u16 flags;
};
static_assert(sizeof(FollowWork) == 12);

// The partner is kept as a 32-bit address, not as a host pointer, which keeps the struct at 12
// bytes whatever the size of a pointer.
struct PartnerWork {
  u8 step;
  u8 tracking;
  s16 partnerX;
  s16 partnerZ;
  u16 marker;
  u32 partner;
};
static_assert(sizeof(PartnerWork) == 12);

FollowWork *Work(MapObject *o) { return static_cast<FollowWork *>(MapObject_GetBehaviorData(o)); }
FieldSystem *Fs(MapObject *o) { return MapObjectManager_GetFieldSystem(MapObject_GetManager(o)); }
// This state belongs to the field system, so each object that asks through the same field gets the
// same record.
FollowVren *State(MapObject *o) { return &Fs(o)->walkingCompanion; }
MapObject *PlayerObject(MapObject *o) { return MapObjectManager_GetFirstActiveObjectWithMovement1(MapObject_GetManager(o)); }

void ClearMoving(MapObject *o) { MapObject_ClearFlagsBits(o, MAP_OBJ_SINGLE_MOVEMENT | MAP_OBJ_END_MOVEMENT); }

// The player's object found this frame, its tile noted when tracking starts.
MapObject *Track(MapObject *o, FollowWork *w) {
  MapObject *player = PlayerObject(o);
  if (!player) {
    // Dropping the tracking makes the next successful search note the player's tile afresh.
    // Otherwise Copy would take the distance covered in between for a step.
    w->tracking = 0;
    return nullptr;
  }
  if (!w->tracking) {
    w->playerX = (s16)MapObject_GetXCoord(player);
    w->playerZ = (s16)MapObject_GetZCoord(player);
    w->marker = MARKER;
    w->tracking = 1;
  }
  return player;
}
// Marks the player's present tile as handled. Copy compares against it, so one step of the player
// is answered once.
void Record(FollowWork *w, MapObject *player) {
  w->playerX = (s16)MapObject_GetXCoord(player);
  w->playerZ = (s16)MapObject_GetZCoord(player);
}

bool OnPlayersPreviousTile(MapObject *o, MapObject *player) {
  return MapObject_GetXCoord(o) == MapObject_GetPreviousXCoord(player) &&
         MapObject_GetZCoord(o) == MapObject_GetPreviousZCoord(player);
}

// Maps the player's four step commands onto the follower's row: 0x58 becomes 16 and 0x5B becomes
// 19, each plus the port's run offset. Other commands pass unchanged.
u32 Translate(u32 command) {
  if (command >= PLAYER_STEP_FIRST && command <= PLAYER_STEP_LAST)
    return command - PLAYER_STEP_FIRST + TRANSLATED_STEP + (u32)PortSpeed4_FollowRunAdd();
  return command;
}
bool TurnsInPlace(u32 command) { return command >= TURN_IN_PLACE_FIRST && command <= TURN_IN_PLACE_LAST; }

// Aims at the tile the player left, not the one he is on, which keeps the companion behind him.
s32 TowardPrevious(MapObject *o, MapObject *player) {
  return GetDirectionToward(MapObject_GetXCoord(o), MapObject_GetZCoord(o), MapObject_GetPreviousXCoord(player),
                            MapObject_GetPreviousZCoord(player));
}

// A fast follower walks on while it is not yet where the player was.
bool FollowBehind(MapObject *o, MapObject *player) {
  return PortSpeed4_FollowFast() && !OnPlayersPreviousTile(o, player);
}

void Reveal(MapObject *o) {
  // The release effect belongs to the field map; the companion shows either way.
  if (FollowVren_HasAppearEffectBit(o)) FollowVren_SetAppearEffectBit(o, FALSE);
  FollowVren_SetHiddenUntilMove(o, FALSE);
  FollowVren_ShowGrassEffect(o);
}

// Starts a step toward the player's previous tile, or returns false if the companion is already
// there. It leaves MAP_OBJ_SINGLE_MOVEMENT to the caller.
bool ChooseStep(MapObject *o, FollowWork *w, MapObject *player) {
  if (OnPlayersPreviousTile(o, player)) return false;
  const u32 command = Translate(State(o)->stepCommand);
  const s32 d = TowardPrevious(o, player);
  // An in-place turn takes the player's facing, since the direction of travel computed above need
  // not match it.
  if (TurnsInPlace(command)) FollowVren_SetPendingFacing(o, MapObject_GetFacingDirection(player));
  MapObject_ForceSetHeldMovement(o, MovementCmd_ForDirection(d, command));
  w->step = STEP_WAIT;
  return true;
}

BOOL Chase(MapObject *o, FollowWork *w, MapObject *player) {
  ClearMoving(o);
  FollowVren *s = State(o);
  // State 1 is a new step, 2 an attempt to take it, 3 a step that was started, and any other value
  // means nothing to do. State 1 costs one frame unless fast following is on. State 3 comes back
  // here when the movement ends, and either goes on toward the player or returns to 0.
  switch (s->followState) {
  case 1:
    s->followState = 2;
    if (!PortSpeed4_FollowFast()) return FALSE;
    break;
  case 3:
    if (!FollowBehind(o, player)) {
      s->followState = 0;
      return FALSE;
    }
    s->followState = 2;
    break;
  case 2: break;
  default: return FALSE;
  }
  Record(w, player);
  // Already on the target tile, so no movement is needed. TRUE lets Idle look at the player in the
  // same frame; if that leads back here, state 0 ends the loop.
  if (MapObject_GetXCoord(o) == s->targetX && MapObject_GetZCoord(o) == s->targetZ) {
    s->followState = 0;
    w->step = STEP_IDLE;
    if (FollowVren_IsWaitingToReappear(o) && !(w->flags & FLAG_NO_REVEAL)) Reveal(o);
    if (TurnsInPlace(Translate(s->stepCommand))) FollowVren_SetPendingFacing(o, MapObject_GetFacingDirection(player));
    return TRUE;
  }
  // A refusal leaves the state at 2, so the attempt is repeated next frame.
  if (!ChooseStep(o, w, player)) return FALSE;
  // FLAG_NO_REVEAL is not consulted here: it holds back only the reveal on arrival, not the one on
  // a real step.
  if (FollowVren_IsWaitingToReappear(o)) Reveal(o);
  MapObject_SetFlagsBits(o, MAP_OBJ_SINGLE_MOVEMENT);
  s->followState = 3;
  // Returning TRUE lets WaitForEnd run the new movement in this frame.
  return TRUE;
}

// Rows B and C: the player's own command, toward his previous tile or as it is.
BOOL Copy(MapObject *o, FollowWork *w, MapObject *player, bool toward) {
  ClearMoving(o);
  // The same tile as last noted means that the player has not taken a new step.
  if (MapObject_GetXCoord(player) == w->playerX && MapObject_GetZCoord(player) == w->playerZ) return FALSE;
  // Recorded before the exits below, so a step that is turned down there is not tried again next
  // frame.
  Record(w, player);
  if (toward && FollowVren_IsWaitingToReappear(o)) Reveal(o);
  if (OnPlayersPreviousTile(o, player)) return FALSE;
  const u32 command = MapObject_GetMovementCommand(player);
  if (command == NO_COMMAND) {
    if (toward) QJX_AssertFail();
    return FALSE;
  }
  const u32 translated = Translate(command);
  MapObject_ForceSetHeldMovement(o, toward ? MovementCmd_ForDirection(TowardPrevious(o, player), translated) : translated);
  MapObject_SetFlagsBits(o, MAP_OBJ_SINGLE_MOVEMENT);
  w->step = STEP_WAIT;
  return TRUE;
}

// Runs the held movement and goes back to choosing when it ends. With fast following the choice
// falls in the same frame, so successive steps join without a pause; otherwise it waits for the
// next frame.
BOOL WaitForEnd(MapObject *o, FollowWork *w) {
  if (!MapObject_RunHeldMovementAndCheckDone(o)) return FALSE;
  MapObject_ClearFlagsBits(o, MAP_OBJ_SINGLE_MOVEMENT);
  w->step = STEP_CHOOSE;
  return PortSpeed4_FollowFast();
}

// Plays two movements in a row: the one already held, then the queued one when the first ends. The
// second end clears the counters and the category bits but keeps FLAG_NO_REVEAL. The frames field
// counts across both.
BOOL Retry(MapObject *o, FollowWork *w) {
  w->frames++;
  if (!MapObject_RunHeldMovementAndCheckDone(o)) return FALSE;
  if (++w->retries == 1) {
    MapObject_ForceSetHeldMovement(o, FollowVren_GetQueuedMovement(o));
    return FALSE;
  }
  MapObject_ClearFlagsBits(o, MAP_OBJ_SINGLE_MOVEMENT);
  w->step = STEP_CHOOSE;
  w->frames = 0;
  w->retries = 0;
  w->flags &= ~FLAG_CATEGORY;
  return FALSE;
}

// Leaves the idle step only when the player shows a held movement or his step has ended.
BOOL Idle(MapObject *o, FollowWork *w, MapObject *player) {
  const bool stepped = MapObject_TestFlagsBits(player, MAP_OBJ_HELD_MOVEMENT | MAP_OBJ_HELD_DONE) ||
                       PlayerAvatar_GetPlayerMoveState(Fs(o)->playerAvatar) == PLAYER_STEP_ENDED;
  if (!stepped) return FALSE;
  w->step = STEP_CHOOSE;
  return TRUE;
}

enum Row { ROW_CHASE, ROW_COPY_TOWARD, ROW_COPY };

void FollowStep(MapObject *o, Row row) {
  FollowWork *w = Work(o);
  MapObject *player = Track(o, w);
  if (!player) return;
  if (row == ROW_CHASE) MapObject_ClearFlagsBits(o, MAP_OBJ_PASSABLE);
  // The steps can hand over to one another within a frame, for example wait, choose, wait. The
  // limit of eight keeps a chain that goes on returning TRUE from hanging the game.
  for (u32 guard = 0; guard < 8; guard++) {
    BOOL again = FALSE;
    switch (w->step) {
    case STEP_CHOOSE:
      again = row == ROW_CHASE ? Chase(o, w, player) : Copy(o, w, player, row == ROW_COPY_TOWARD);
      break;
    case STEP_WAIT: again = WaitForEnd(o, w); break;
    case STEP_RETRY: again = Retry(o, w); break;
    default: again = Idle(o, w, player); break;
    }
    if (!again) return;
  }
}

// ---------------------------------------------------------------- the partner

PartnerWork *Partner(MapObject *o) { return static_cast<PartnerWork *>(MapObject_GetBehaviorData(o)); }

MapObject *FindAndTrack(MapObject *o, PartnerWork *w) {
  MapObject *partner = MapObject_FindPartner(o);
  if (!partner) {
    w->tracking = 0;
    return nullptr;
  }
  if (!w->tracking) {
    w->tracking = 1;
    w->partnerX = (s16)MapObject_GetXCoord(partner);
    w->partnerZ = (s16)MapObject_GetZCoord(partner);
    w->marker = MARKER;
    w->partner = PortVaz_DsAddr(partner);
  }
  return partner;
}

} // namespace

void FollowVren_MovementInit(MapObject *o) {
  MapObject_InitBehaviorData(o, sizeof(FollowWork));
  MapObject_SetAnimCode(o, 0);
  MapObject_ClearFlagsBits(o, MAP_OBJ_SINGLE_MOVEMENT);
}
void FollowVren_ChaseStep(MapObject *o) { FollowStep(o, ROW_CHASE); }
void FollowVren_CopyTowardStep(MapObject *o) { FollowStep(o, ROW_COPY_TOWARD); }
void FollowVren_CopyStep(MapObject *o) { FollowStep(o, ROW_COPY); }

// Cancels the movement under way and settles the object on its current tile with its current
// facing. followState 0 leaves Chase with nothing to do until a new step is handed over.
void FollowVren_ResetMovement(MapObject *o) {
  MapObject_ClearFlagsBits(o, MAP_OBJ_SINGLE_MOVEMENT | MAP_OBJ_END_MOVEMENT | MAP_OBJ_HELD_DONE);
  MapObject_SetMovementCommand(o, NO_COMMAND);
  MapObject_SetMovementStep(o, 0);
  Work(o)->step = STEP_CHOOSE;
  FollowVren *s = State(o);
  s->stepCommand = 0;
  s->followState = 0;
  s->targetX = s->targetZ = 0;
  MapObject_SetPositionFromXYZAndDirection(o, MapObject_GetXCoord(o), MapObject_GetYCoord(o), MapObject_GetZCoord(o),
                                           MapObject_GetFacingDirection(o));
}

u32 FollowVren_GetFrameCount(MapObject *o) { return Work(o)->frames; }
// For example, flags 5 keep bit 2 after the mask, which gives 4 and then category 2.
u32 FollowVren_GetTurnCategory(MapObject *o) { return (Work(o)->flags & FLAG_CATEGORY) >> 1; }
void FollowVren_SetNoRevealOnArrival(MapObject *o) { Work(o)->flags |= FLAG_NO_REVEAL; }

// Rows are searched from the last, so a command listed in two of them gets the higher category. An
// unlisted command asserts and gives 0.
u32 FollowVren_TurnCategoryOf(u32 command) {
  for (u32 c = FOLLOW_TURN_CATEGORIES; c > 0; c--)
    for (u32 command4 : sFollowTurnCategories[c - 1])
      if (command4 == command) return c;
  QJX_AssertFail();
  return 0;
}

void FollowVren_ShowGrassEffect(MapObject *o) {
  const u16 behavior = MapObject_GetTileBehavior(o);
  if (behavior == BEHAVIOR_TALL_GRASS) FieldEffect_StartGrass(o, 0);
  else if (behavior == BEHAVIOR_VERY_TALL_GRASS) FieldEffect_StartVeryTallGrass(o, 0);
  const s32 facing = MapObject_GetFacingDirection(o);
  // Takes the low four bits of the parameter's second byte: 0x1300 gives 3. Only a nonzero class
  // facing west or east gets grass on a second tile.
  const u32 sizeClass = (u32)MapObject_GetParam(o, 1) >> 8 & 0xF;
  if (sizeClass == 0 || (facing != DIR_WEST && facing != DIR_EAST)) return;
  s32 x = 0, z = 0;
  ov01_02205604(o, &x, &z);
  const u8 behind = GetMetatileBehavior(Fs(o), x, z);
  if (behind == BEHAVIOR_TALL_GRASS) ov01_021FF0E4(o, 0, x, z, 1);
  else if (behind == BEHAVIOR_VERY_TALL_GRASS) ov01_021FF964(o, 0, x, z, 1);
}

// The partner is the first other active object with the same map id and trainer number. Types
// outside 1 to 8 have none.
MapObject *MapObject_FindPartner(MapObject *o) {
  const u32 type = MapObject_GetType(o);
  if (type < 1 || type > 8) return nullptr;
  const u32 trainer = MapObject_GetTrainerNum(o);
  MapObject *other = nullptr;
  s32 index = 0;
  while (MapObjectManager_GetNextObjectWithFlagFromIndex(MapObject_GetManager(o), &other, &index, MAP_OBJ_ACTIVE))
    if (other != o && MapObject_GetMapID(other) == MapObject_GetMapID(o) && MapObject_GetTrainerNum(other) == trainer)
      return other;
  return nullptr;
}

void FollowPartner_MovementInit(MapObject *o) {
  PartnerWork *w = static_cast<PartnerWork *>(MapObject_InitBehaviorData(o, sizeof(PartnerWork)));
  std::memset(w, 0, sizeof *w);
  FindAndTrack(o, w);
  // Cleared again so that the first movement step notes the partner's tile and address anew.
  w->tracking = 0;
  MapObject_SetAnimCode(o, 0);
  MapObject_ClearFlagsBits(o, MAP_OBJ_SINGLE_MOVEMENT);
}

void FollowPartner_MovementStep(MapObject *o) {
  PartnerWork *w = Partner(o);
  MapObject *partner = FindAndTrack(o, w);
  if (!partner) return;
  if (w->step == 0) {
    ClearMoving(o);
    if (MapObject_GetXCoord(o) == MapObject_GetPreviousXCoord(partner) &&
        MapObject_GetZCoord(o) == MapObject_GetPreviousZCoord(partner))
      return;
    // Waits while the partner has one of the busy flags set without being in a single movement.
    if (!MapObject_CheckSingleMovement(partner) && (MapObject_GetFlags(partner) & PARTNER_BUSY)) return;
    const s32 d = GetDirectionToward(MapObject_GetXCoord(o), MapObject_GetZCoord(o), MapObject_GetPreviousXCoord(partner),
                                     MapObject_GetPreviousZCoord(partner));
    const s32 nx = MapObject_GetXCoord(o) + GetDeltaXByFacingDirection(d);
    const s32 nz = MapObject_GetZCoord(o) + GetDeltaYByFacingDirection(d);
    const s32 px = MapObject_GetXCoord(partner), pz = MapObject_GetZCoord(partner);
    // Stays put when the step would end on the partner's tile or when both already share one. With
    // the follower at (4,5) and the partner having gone from (6,5) to (5,5), the way to the
    // previous tile leads onto (5,5), so no step is taken.
    if ((nx == px && nz == pz) || (MapObject_GetXCoord(o) == px && MapObject_GetZCoord(o) == pz)) return;
    MapObject_ForceSetHeldMovement(o, MovementCmd_ForDirection(d, ROW_WALK));
    MapObject_SetFlagsBits(o, MAP_OBJ_SINGLE_MOVEMENT);
    w->step = 1;
  }
  // Tested apart from the block above, so a step chosen there starts moving in the same frame.
  if (w->step == 1 && MapObject_RunHeldMovementAndCheckDone(o)) {
    MapObject_ClearFlagsBits(o, MAP_OBJ_SINGLE_MOVEMENT);
    w->step = 0;
  }
}

void FollowPartner_MovementRestore(MapObject *o) { Partner(o)->tracking = 0; }

// ---------------------------------------------------------------- effect carriers

namespace {
// The effect is a 32-bit address, and 0 means none. It sits at offset 4, behind the three bytes
// and their padding.
struct EffectWork {
  u8 step;
  u8 direction;
  u8 detached;
  u32 effect;
};
static_assert(sizeof(EffectWork) == 8);
constexpr u32 EFFECT_CARRIER_FIRST = 51, EFFECT_CARRIER_LAST = 54;

// Only a carrier's work holds an effect: any other type's work is read as
// none and never written.
EffectWork *CarrierWork(MapObject *o) {
  // The type decides how the behavior data is laid out. In a FollowWork, the bytes of effect would
  // be the player's coordinates, and detached would overwrite retries.
  const u32 type = MapObject_GetMovement(o);
  if (type < EFFECT_CARRIER_FIRST || type > EFFECT_CARRIER_LAST) return nullptr;
  return static_cast<EffectWork *>(MapObject_GetBehaviorData(o));
}
} // namespace

FieldAnimManager *MapObject_GetAttachedEffect(MapObject *o) {
  const EffectWork *w = CarrierWork(o);
  return w && w->effect ? static_cast<FieldAnimManager *>(PortVaz_HostAddr(w->effect)) : nullptr;
}

void MapObject_SetEffectDetached(MapObject *o) {
  if (EffectWork *w = CarrierWork(o)) w->detached = 1;
}

} // namespace QZ_NS
