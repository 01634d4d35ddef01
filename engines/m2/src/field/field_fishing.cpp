// The water in front of the player that surfing and fishing start on.
#include "m2/field_action.h"

#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_chunk_accessor.h"
#include "m2/field_g3d_mapper.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/map_tile.h"

#include "m2/btl_setup.h"
#include "m2/dide_dovuvi.h"
#include "m2/event_battle.h"
#include "m2/field_acmd.h"
#include "m2/field_battle_setup.h"
#include "m2/field_event_check.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/record.h"
#include "m2/script_event.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/trainer_eye.h"
#include "m2/vsk.h"

namespace QZ_NS {

// Finds the water tile ahead of the player and runs the fishing event on it. CreateSurfPos decides
// whether there is water and where; EventFieldFishing_Create keeps that answer in FishingWork,
// next to the battle setup for a possible catch, and EventFieldFishing_Callback walks a state
// number from the cast to an ending. The wait helpers share one frame counter, which returns to 0
// whenever a wait ends. A catch hands the setup to a battle event, while the failed endings free
// it and start a script before the player's form is restored.
enum : u32 { CONTROLLER_RAIL = 1 };
// Fixed point with 12 fraction bits: 0x14000 is 20 units, a little more than one 16-unit cell.
enum : s32 { SURF_HEIGHT_RANGE = 0x14000 };

// On FALSE out is left as it was, and it may be null when just the answer matters. The position
// written takes its height from the terrain, not from the player.
BOOL CreateSurfPos(GameData *, Field *field, VEC_Vec *out) {
  FieldPlayer *player = Field_GetPlayer(field);
  FieldActor *actor = FieldPlayer_GetActor(player);
  const u32 dir = GetActorFaceDir(actor);
  VEC_Vec pos;
  FieldPlayer_GetWPosInDir(player, dir, &pos);
  if (Field_GetResolvedControllerTypeID(field) == CONTROLLER_RAIL) return FALSE;
  FieldG3DMapper *mapper = Field_GetG3DMapper(field);
  MapTerrainBuf t;
  if (!FieldG3DMapper_GetTerrain(mapper, &pos, &t)) return FALSE;
  // Across the shore's edge tile the water starts one tile further on.
  if (MapTile_IsSurfEdge(GetTileClass(t.attr))) {
    ExpandVecInGridDir(dir, &pos, 1 << GRID_SHIFT);
    if (!FieldG3DMapper_GetTerrain(mapper, &pos, &t)) return FALSE;
  }
  if (!IsTileSurfWater(GetTileClass(t.attr))) return FALSE;
  // The player must be level with the water or above it by less than the range: a drop of 0
  // passes, 0x14000 fails, and so does water higher than the player. The 64-bit subtraction keeps
  // heights far apart from overflowing.
  const s64 drop = (s64)GetActorPosY(actor) - t.height;
  if (drop < 0 || drop >= SURF_HEIGHT_RANGE) return FALSE;
  if (out != nullptr) *out = VEC_Vec{pos.x, t.height, pos.z};
  return TRUE;
}

// ---------------------------------------------------------------- fishing

enum : u32 {
  SEQ_FISHING_FORM = 512,
  SEQ_RESTORE_FORM = 8,
  SE_CAST = 1668,
  BEACON_MISSION_HOOKED = 28,
  SCRIPT_HOOKED = 10134,
  SCRIPT_ENDINGS = 10130,
  RECORD_FISH_HOOKED = 8,
  RECORD_FISH_LOST = 80,
  AVENUE_ACTIVITY_FISHING = 13,
  KEY_A_BIT = 0x0001,
  TILE_FLAG_REFLECTION = 0x40,
};

struct FishingWork {
  GameSystem *system;
  GameData *gd;
  Field *field;
  EncSys *encount;
  void *records;
  FldActSys *actors;
  FieldPlayer *player;
  FieldActor *actor;
  u16 gridX, gridY, gridZ;
  s32 playerState;
  FldEffTask *bubble;
  FldEffTask *line;
  VEC_Vec playerPos;
  VEC_Vec surfPos;
  u8 dir;
  u8 specialSpot;
  u8 noWater;
  u8 hideReflection;
  u16 biteDelay;
  u16 frames;
  BtlSetup *setup;
};

// With n = 15 the first fifteen calls see 0 to 14 and return 0; the sixteenth sees 15, returns 1
// and clears the counter for the next wait.
static u32 Fishing_StepCounter(FishingWork *w, u32 n) {
  if (w->frames++ >= n) {
    w->frames = 0;
    return 1;
  }
  return 0;
}

// Returns 0 while waiting, 1 for A and 2 when the time is up. Time is tested first, so A pressed
// on the very call that ends the wait is not seen.
static u32 Fishing_WaitBite(FishingWork *w, u32 n) {
  if (w->frames++ >= n) {
    w->frames = 0;
    return 2;
  }
  if (GCTX_HIDGetPressedKeys() & KEY_A_BIT) {
    w->frames = 0;
    return 1;
  }
  return 0;
}

static void Fishing_StartLine(FishingWork *w) {
  // The last argument is true when the water lies exactly level with the player.
  w->line = FldeffFishing_Start(Field_GetFieldEffects(w->field), &w->surfPos, w->dir, w->surfPos.y == w->playerPos.y);
}

static void Fishing_ShowBite(FishingWork *w) {
  FldAct_SetDrawStatus(w->actor, 2);
  w->bubble = FldeffEmotionBubble_SetActor(Field_GetFieldEffects(w->field), w->actor, 0, TRUE);
  if (w->line) FldeffFishing_SetAnimeSpeed(w->line, 1);
}

static void Fishing_DeleteBubble(FishingWork *w) {
  if (w->bubble) FieldEffects_DeleteObject(w->bubble);
  w->bubble = nullptr;
}

static void Fishing_DeleteLine(FishingWork *w) {
  if (w->line) FieldEffects_DeleteObject(w->line);
  w->line = nullptr;
}

static void StartScript(GameEvent *ev, u32 id) { EventScriptCall_Start(ev, id, nullptr); }

// The endings after nothing bit (5), A too early (6) or the creature lost (7).
static void FishingEnd(GameEvent *ev, FishingWork *w, int state) {
  Fishing_DeleteLine(w);
  // A setup still held here never reached a battle, so it is freed. With one held, a failed
  // attempt also cancels the special spot.
  if (w->setup) {
    if (w->specialSpot) EncountSystem_CancelPhenomenon(w->encount);
    BtlSetup_Free(w->setup);
    w->setup = nullptr;
  }
  FldAct_SetDrawStatus(w->actor, 1);
  // State 5 starts script 10135, 6 starts 10136 and 7 starts 10137, so state numbers and script
  // numbers must be changed together.
  StartScript(ev, SCRIPT_ENDINGS + (u32)state);
}

static BOOL EventFieldFishing_Callback(GameEvent *ev, int *seq, void *data) {
  FishingWork *w = (FishingWork *)data;
  switch (*seq) {
  case 0:
    // With nothing to cast into, the event goes straight to restoring the form and starts no
    // script.
    if (w->noWater) {
      *seq = 8;
      break;
    }
    FieldPlayer_SetSpecialSeq(w->player, SEQ_FISHING_FORM);
    *seq = 1;
    [[fallthrough]];
  case 1:
    if (!FieldPlayer_StepFormChange(w->player)) break;
    FldAct_SetDrawStatus(w->actor, 0);
    SetActorReflectionHidden(w->actor, w->hideReflection);
    QJL_SndSEPlay(SE_CAST);
    *seq = 2;
    break;
  case 2:
    if (!Fishing_StepCounter(w, 15)) break;
    Fishing_StartLine(w);
    // Holding a setup means something can bite, after 30 frames plus a random part. Without one,
    // state 5 waits 120 frames and ends with nothing.
    if (w->setup) {
      w->biteDelay = (u16)(30 + QJL_RandomLCAlt(90));
      *seq = 3;
    } else {
      *seq = 5;
    }
    break;
  case 3:
    // In this state the time running out is the bite itself, and A pressed before it spoils the
    // attempt.
    switch (Fishing_WaitBite(w, w->biteDelay)) {
    case 1: *seq = 6; break;
    case 2:
      Fishing_ShowBite(w);
      *seq = 4;
      break;
    }
    break;
  case 4: {
    // A counts during the first 30 calls after the bite; the 31st is too late and is recorded as a
    // loss.
    const u32 r = Fishing_WaitBite(w, 30);
    if (r == 0) break;
    Fishing_DeleteBubble(w);
    if (r == 1) {
      Fishing_DeleteLine(w);
      FldAct_SetDrawStatus(w->actor, 3);
      // An empty party broadcasts 0 instead of reading from a null member.
      PartyVsk *first = VoskParty_GetVsk(BtlSetup_GetParty(w->setup, 1), 0);
      GameBeacon_BroadcastMission(BEACON_MISSION_HOOKED, first ? VoskParty_GetParam(first, 5, nullptr) : 0);
      StartScript(ev, SCRIPT_HOOKED);
      *seq = 10;
    } else {
      RecordAddOne((RecordBlock *)w->records, RECORD_FISH_LOST);
      *seq = 7;
    }
    break;
  }
  case 5:
    switch (Fishing_WaitBite(w, 120)) {
    case 1: *seq = 6; break;
    case 2:
      FishingEnd(ev, w, 5);
      *seq = 8;
      break;
    }
    break;
  case 6:
  case 7:
    FishingEnd(ev, w, *seq);
    *seq = 8;
    break;
  case 8:
    FieldPlayer_SetSpecialSeq(w->player, SEQ_RESTORE_FORM);
    *seq = 9;
    [[fallthrough]];
  case 9:
    // The form change takes several calls, so the event stays in this state until it is done and
    // brings the reflection back last.
    if (!FieldPlayer_StepFormChange(w->player)) break;
    SetActorReflectionHidden(w->actor, FALSE);
    return TRUE;
  case 10: {
    RecordAddOne((RecordBlock *)w->records, RECORD_FISH_HOOKED);
    DideDovuvi_RecordActivity(AVENUE_ACTIVITY_FISHING);
    // The work lets go of the setup before the battle event receives it, so that it has one holder
    // at a time.
    BtlSetup *setup = w->setup;
    w->setup = nullptr;
    GameEvent_Replace(ev, EventWildBattleCall_Create(w->system, w->field, setup, 0, w->specialSpot ? 1 : 4));
    return FALSE;
  }
  default:
    return TRUE;
  }
  return FALSE;
}

// The counter and the effect pointers get no starting value here, and noWater is written just on
// failure, so the work has to come zeroed from GameEvent_Create.
GameEvent *EventFieldFishing_Create(Field *field, GameSystem *system) {
  GameEvent *ev = GameEvent_Create(system, nullptr, EventFieldFishing_Callback, sizeof(FishingWork));
  FishingWork *w = (FishingWork *)GameEvent_GetData(ev);
  w->system = system;
  w->gd = GSYS_GetGameData(system);
  w->field = field;
  w->encount = Field_GetEncountSystem(field);
  w->records = GameData_GetRecords(w->gd);
  w->actors = Field_GetActorSystem(field);
  w->player = Field_GetPlayer(field);
  w->actor = FieldPlayer_GetActor(w->player);
  w->dir = (u8)GetActorFaceDir(w->actor);
  FieldPlayer_GetWPos(w->player, &w->playerPos);
  w->playerState = (s32)FieldPlayer_DeriveExState(w->player);
  if (!CreateSurfPos(w->gd, field, &w->surfPos)) w->noWater = 1;
  // A cell is 16 units of 4096 each: x = 0x58000 becomes 0x5800 after the shift and cell 5 after
  // the division.
  w->gridX = (u16)((w->surfPos.x >> 4) / 4096);
  w->gridY = (u16)((w->surfPos.y >> 4) / 4096);
  w->gridZ = (u16)((w->surfPos.z >> 4) / 4096);
  // The reflection stays hidden while fishing unless the cell below the player carries the
  // reflection flag; a failed terrain lookup also leaves it hidden.
  w->hideReflection = 1;
  VEC_Vec below = w->playerPos;
  ExpandVecInGridDir(DIR_DOWN, &below, 1 << GRID_SHIFT);
  MapTerrainBuf t;
  if (FieldG3DMapper_GetTerrain(Field_GetG3DMapper(field), &below, &t) && (GetTileFlags(t.attr) & TILE_FLAG_REFLECTION))
    w->hideReflection = 0;
  w->specialSpot = EncountState_CheckSpecialEncountPos(GameData_GetEncountState(w->gd), w->gridX, w->gridY, w->gridZ) ? 1 : 0;
  w->setup = BtlSetup_CreateFishing(w->encount, w->specialSpot);
  DisableAllActorsMovement(w->actors);
  return ev;
}

} // namespace QZ_NS
