// The shared forest's way in and out: the way in asks the link whether a
// visit may start, remembers where the player came from and when, and aims
// at the hub copy of the world entered; both end in a plain map change
// under the forest warp and a fade in.
#include "m1/event_mapchange_forest.h"

#include <cstdio>
#include <cstring>

#include "m1/enc_eff.h"
#include "m1/event_mapchange.h"
#include "m1/event_work.h"
#include "m1/field_event_check.h"
#include "m1/field_player.h"
#include "m1/field_rail.h"
#include "m1/field_transition.h"
#include "m1/fieldmap.h"
#include "m1/game_comm_sys.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/game_system.h"
#include "m1/hall_of_fame.h"
#include "m1/net_command.h"
#include "m1/player_save.h"
#include "m1/play_time.h"
#include "m1/snd.h"
#include "m1/vandrell_save.h"
#include "m1/zone_data.h"

namespace QZ_NS {

namespace {

// Takes the player into the shared forest and back with one common warp event.
// EventTessariWarpIn_Create stores the return location and start time and works out the
// destination; its callback then checks whether the visit may start, runs a script, updates the
// link state and chains EventTessariWarp_Create. That event plays the effect, changes the map and
// fades in. EventTessariWarp_CreateOut sends the stored return location through the same warp and
// puts the season and network settings back. In the way-in callback, step 3 means finished, both
// after a refusal and after a completed warp.
enum : u32 {
  FLAG_INTRUDE_A = 2431,
  FLAG_INTRUDE_B = 2432,
  LINK_VISITING = 3,
  HUB_COPY_APART = 0x400000,
  HUB_COPY_SELF = 0x10000,
  SCRIPT_ENTER = 10138,
  SCRIPT_ENTER_VISITING = 10139,
  SCRIPT_REFUSED = 10140,
  SCRIPT_REFUSED_BUSY = 10141,
  SCRIPT_WRONG_STATUS = 10143,
  SE_FOREST_WARP = 1907,
  ENC_EFF_FOREST = 36,
  WARP_DIR_UP = 1,
  WARP_DIR_DOWN = 2,
  FADE_SPEED = 2,
};
// Shared by both events: WarpInWork begins with these fields, so Fill can set up either one.
struct WarpWork {
  ZoneSpawnInfo dest;
  GSYS *gsys;
  GameData *gd;
  Field *field;
};

struct WarpInWork : WarpWork {
  u32 mode;
  u32 target;
  u32 refused;  // no copy of the hub to aim at
};

void Fill(WarpWork *w, GSYS *gsys, Field *field, const ZoneSpawnInfo *dest) {
  // The destination is copied because callers pass a local that is gone by the time the event
  // runs.
  w->dest = *dest;
  w->gsys = gsys;
  w->gd = GSYS_GetGameData(gsys);
  w->field = field;
}

BOOL StoryFlagsSet(GameData *gd) {
  EventWork *ev = GameData_GetEventWork(gd);
  return EventWork_FlagGet(ev, FLAG_INTRUDE_A) && EventWork_FlagGet(ev, FLAG_INTRUDE_B);
}

void *ForestBlockOf(GameData *gd) { return getVandrellBlockAddress(GameData_GetSaveControl(gd)); }

}  // namespace

void EventTessariWarp_CreateReturnLocation(ZoneSpawnInfo *out, Field *field) {
  GameData *gd = field->gameData;
  const u16 zone = PlayerState_GetZoneID(GameData_GetPlayerState(gd));
  FieldPlayer *player = Field_GetPlayer(field);
  // Any nonzero controller type counts as rail movement, whose position is a line, a progress and
  // a side instead of a world point.
  if (Field_GetResolvedControllerTypeID(field) != 0) {
    RailLocation at{};
    FieldPlayer_GetRailPos(player, &at);
    // The signed side goes through u16 so that only its low 16 bits are passed: -3 becomes 65533,
    // not a value with all the upper bits set.
    CreateZoneChangeDataRail(out, zone, WARP_DIR_DOWN, at.index, at.progress, (u32)(u16)at.side);
    return;
  }
  VEC_Vec at;
  FieldPlayer_GetWPos(player, &at);
  CreateZoneChangeData(out, zone, WARP_DIR_UP, at.x, at.y, at.z);
}

GameEvent *EventTessariWarpIn_Create(GSYS *gsys, u16 zone, const VEC_Vec *position, u32 mode) {
  GameData *gd = GSYS_GetGameData(gsys);
  auto *field = (Field *)GSYS_GetField(gsys);
  ZoneSpawnInfo parent;
  EventTessariWarp_CreateReturnLocation(&parent, field);
  // The return location and start time are stored when the event is created, ahead of the checks
  // in the callback; EventTessariWarp_CreateOut reads the location back.
  GameData_SetTessariParentSpawnInfo(gd, &parent);
  VandrellSave_TrackTime(ForestBlockOf(gd), GameData_GetPlayTime(gd), VANDRELL_TIME_START);
  VEC_Vec at = *position;
  u32 target = 0;
  bool refused = false;
  void *work = IntrudeComm_GetWork(GSYS_GetGameCommSystem(gsys));
  // Without a link or without both story flags, the position is used as given and the target stays
  // 0.
  if (work && StoryFlagsSet(gd)) {
    // Each linked player's copy of the hub lies 64 cells east of the last.
    target = IntrudeComm_GetTargetIndex(work, nullptr);
    // The distance is counted from this player's own id and wraps around the link: target 0 seen
    // by player 2 among 3 members gives -2, then 1. x then moves by 0x10000 + 0x400000, one cell
    // plus 64. Aiming at oneself gives 0 and moves x by one cell only.
    s32 d = (s32)target - (s32)GameData_GetNetID(gd);
    const u32 members = GameData_GetLastSubscreen(gd);
    // With no members, adding the count can't bring a negative distance back into range, so the
    // visit is marked as refused instead.
    if (d < 0 && members == 0) {
      std::fprintf(stderr, "qzport: forest: player %u lies before this one in a link of no members; no warp\n",
                   (unsigned)target);
      refused = true;
    }
    if (d < 0) d += (s32)members;
    at.x += HUB_COPY_SELF + d * HUB_COPY_APART;
  }
  ZoneSpawnInfo dest;
  CreateZoneChangeData(&dest, zone, ConvDirToWarpDir(0), at.x, at.y, at.z);
  // The core sets refused to 0, so the real value can be written only once it has returned.
  GameEvent *event = EventTessariWarpIn_CreateCore(gsys, field, &dest, mode, target);
  ((WarpInWork *)GameEvent_GetData(event))->refused = refused;
  return event;
}

GameEvent *EventTessariWarpIn_CreateCore(GSYS *gsys, Field *field, const ZoneSpawnInfo *dest, u32 mode, u32 target) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, EventTessariWarpIn_Callback, sizeof(WarpInWork));
  auto *w = (WarpInWork *)GameEvent_GetData(event);
  Fill(w, gsys, field, dest);
  w->mode = mode;
  w->target = target;
  w->refused = 0;
  return event;
}

int EventTessariWarpIn_Callback(GameEvent *event, int *step, void *work) {
  auto *w = (WarpInWork *)work;
  GameCommSys *comm = GSYS_GetGameCommSystem(w->gsys);
  // Fetched anew on every call because the link can end between steps; each use below therefore
  // tests for null.
  void *link = IntrudeComm_GetWork(comm);
  switch (*step) {
    case 0: {
      const BOOL busy = link && IntrudeComm_IsBusy(link);
      const BOOL visiting = IntrudeComm_GetLinkStatus(comm) == LINK_VISITING;
      // A refusal starts its script and goes to step 3, so the event ends without warping. A busy
      // link has a message of its own and takes precedence over the other reasons.
      if (busy || w->refused || !EventTessariWarpIn_CheckAllowed(w->gsys)) {
        EventScriptCall_Start(event, busy ? SCRIPT_REFUSED_BUSY : SCRIPT_REFUSED, nullptr, 0, w->field->heapId);
        *step = 3;
        return GAME_EVENT_CONTINUE;
      }
      EventScriptCall_Start(event, visiting ? SCRIPT_ENTER_VISITING : SCRIPT_ENTER, nullptr, 0, w->field->heapId);
      // Until both story flags are set the visit takes place without the link, so it is asked to
      // close here.
      if (!StoryFlagsSet(w->gd)) GameCommSys_ExitReq(comm);
      *step = 1;
      return GAME_EVENT_CONTINUE;
    }
    case 1:
      if (!StoryFlagsSet(w->gd)) {
        // Holds step 1 until the link has really stopped; the counter is cleared only after that.
        if (GameCommSys_BootCheck(comm)) return GAME_EVENT_CONTINUE;
        GameCommSys_ClearCounter(comm);
      }
      // Mode 1 goes on only if the link is still in the visiting state. The state is read again
      // here since it may have changed while the script ran.
      if (w->mode != 1 || IntrudeComm_GetLinkStatus(comm) == LINK_VISITING) {
        if (link) {
          // Marks the player as warping for the length of the chained warp; step 2 takes the mark
          // off again.
          IntrudeComm_SetWarping(link, 1);
          IntrudeComm_SetVisitTarget(link, w->target);
          if (w->mode == 1) IntrudeComm_MarkSelfEntering(link, nullptr);
        }
        // While sync is forced, GameData_GetSeasons reports the current season as the next one
        // too, so no season change is found. The way out lifts it.
        GameData_SetForceSeasonSync(w->gd, 1);
        GameData_SetNetID(w->gd, (u8)NetSystem_GetNetId());
        GameEvent_ChainNext(event, EventTessariWarp_Create(w->gsys, w->field, &w->dest));
        *step = 2;
      } else {
        EventScriptCall_Start(event, SCRIPT_WRONG_STATUS, nullptr, 0, w->field->heapId);
        *step = 3;
      }
      return GAME_EVENT_CONTINUE;
    case 2:
      if (link) IntrudeComm_SetWarping(link, 0);
      *step = 3;
      return GAME_EVENT_CONTINUE;
    default: return GAME_EVENT_FINISHED;
  }
}

GameEvent *EventTessariWarp_Create(GSYS *gsys, Field *field, const ZoneSpawnInfo *dest) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, EventTessariWarp_Callback, sizeof(WarpWork));
  Fill((WarpWork *)GameEvent_GetData(event), gsys, field, dest);
  return event;
}

int EventTessariWarp_Callback(GameEvent *event, int *step, void *work) {
  auto *w = (WarpWork *)work;
  switch (*step) {
    case 0:
      QJL_SndSEPlay(SE_FOREST_WARP);
      // Uses the field saved at creation, which is still open at this point because the map change
      // comes only in the next step.
      EncEff_StartEvent(Field_GetEncEff(w->field), event, ENC_EFF_FOREST);
      break;
    case 1: {
      // The map change event holds the record in its own work, so the record lives as long as that
      // event does.
      GameEvent *change = GameEvent_Create(w->gsys, nullptr, EventMapChange_Callback, sizeof(MapChangeRecord));
      auto *r = (MapChangeRecord *)GameEvent_GetData(change);
      // Must come before the assignments below, since it resets the season fields and fills in the
      // system and field pointers.
      InitMapChangeEvent(r, w->gsys);
      r->destination = w->dest;
      r->transitionKind = 0;
      r->seasonAllowed = 0;
      GameEvent_ChainNext(event, change);
      break;
    }
    case 2:
      // The map change closed the old field, so w->field is stale here and the new one is fetched
      // from the system.
      GameEvent_ChainNext(event, EventGameTransition_CreateFadeInEventWithBgRestore(
                                     w->gsys, (Field *)GSYS_GetField(w->gsys), 0, 0, FADE_SPEED));
      break;
    default: return GAME_EVENT_FINISHED;
  }
  ++*step;
  return GAME_EVENT_CONTINUE;
}

GameEvent *EventTessariWarp_CreateOut(GSYS *gsys) {
  GameData *gd = GSYS_GetGameData(gsys);
  auto *field = (Field *)GSYS_GetField(gsys);
  ZoneSpawnInfo dest;
  // Works on a copy, so adjusting the destination for the lobby zones below doesn't touch the
  // stored location.
  std::memcpy(&dest, GameData_GetTessariParentSpawnInfo(gd), sizeof dest);
  if (IsZoneMorvaneCityOrLunvaneForestLobby(dest.zone)) LoadZoneSpawnInfoCheckRail(&dest, dest.zone);
  GameEvent *event = EventTessariWarp_Create(gsys, field, &dest);
  // Pairs with the VANDRELL_TIME_START call on the way in.
  VandrellSave_TrackTime(ForestBlockOf(gd), GameData_GetPlayTime(gd), VANDRELL_TIME_ADD);
  GameCommSys *comm = GSYS_GetGameCommSystem(gsys);
  // The counter is cleared only when the link isn't running.
  if (!GameCommSys_BootCheck(comm)) GameCommSys_ClearCounter(comm);
  if (!FieldPlayer_CheckFormModel(Field_GetPlayer(field))) IntrudeComm_SetPlayerLook(nullptr, gsys, 0, 0, 0);
  GameData_SetForceSeasonSync(gd, 0);
  // With no visit link left, the ids go back to 0 and the member count to 1.
  // EventTessariWarpIn_Create reads that id and count for its distance, and with an own id of 0
  // the distance doesn't turn negative. All this happens when the event is created, before the
  // warp itself runs.
  if (!IntrudeComm_GetWork(comm)) {
    GameData_SetNetID(gd, 0);
    GameData_SetVisitNetID(gd, 0);
    GameData_SetLastSubscreen(gd, 1);
  }
  return event;
}

}  // namespace QZ_NS
