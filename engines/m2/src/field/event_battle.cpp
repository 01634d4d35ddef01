// Battle calls from the field: every kind of battle runs the same event
// (music, cut-in, field close, battle, battle return, results, then the
// field again or the defeat); the creators choose who handles a defeat and
// whether the set-up outlives the event.
#include "m2/fes_gimmick.h"
#include "m2/event_battle.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/app_params.h"
#include "m2/area_data.h"
#include "m2/bg_sys.h"
#include "m2/btl_main.h"
#include "m2/btl_setup.h"
#include "m2/encount_save.h"
#include "m2/event_game_clear.h"
#include "m2/field_actor.h"
#include "m2/field_battle_setup.h"
#include "m2/field_events.h"
#include "m2/field_follow.h"
#include "m2/field_g3d.h"
#include "m2/field_player.h"
#include "m2/field_snd_event.h"
#include "m2/field_status.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/infinity_dungeon.h"
#include "m2/key_data_save.h"
#include "m2/map_tile.h"
#include "m2/quirrow.h"
#include "m2/record.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/traded_save.h"
#include "m2/trainer_data.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/weather.h"
#include "m2/zone_data.h"

namespace QZ_NS {

// Runs a battle as a stepped event. A creator fills a BattleCallWork and the BtlSetup it points
// to, and EventBattleCall_Callback takes one step per call, chaining sub-events between them. The
// battle leaves its result in the setup; step 6 copies it to the GameData and sends the beacons,
// so this has to come before the setup is freed. Wild battles add an outer event, which chains the
// shared one and afterwards reads the result back from the GameData. Trainer and facility creators
// return the shared event itself, with its flags set after the work was cleared.
enum : u32 {
  BATTLE_HEAP = 4,
  RECORD_WILD_BATTLES = 5,
  RECORD_TRAINER_BATTLES = 6,
  RECORD_TRAINER_BATTLES_ALL = 86,
  RECORD_WILD_FLED = 79,
  FADE_OUT_FRAMES = 30,
  ENCEFF_FACILITY = 9,
  ENCEFF_ZALN = 28,
  BGM_TRIAL_HOUSE = 1131,
  BGM_DUNGEON = 1130,
  BGM_DUNGEON_WIN = 1149,
  BGM_WILD = 1128,
  BGM_WILD_STRONG = 1129,
  BGM_TRAINER = 1130,
  PARENT_ZONE_STRONG = 214,
  DUNGEON_EDITION = 23,
  P_SPECIES = 5,
  P_ABILITY = 10,
  P_MOVE_FIRST = 54,
  P_PP_FIRST = 58,
  P_IS_EGG = 76,
  P_HAS_ABILITY = 113,
  P_FORM = 111,
  P_NICKNAME_BUF = 115,
  P_NICKNAME = 116,
  P_STATUS = 157,
  P_HP = 160,
  P_MAX_HP = 161,
  NAME_CHARS = 12,
  FOZO_SPECIES = 412,
};

enum : BOOL { WAIT = FALSE, END = TRUE };

// One byte for each pair of result and battle type, a row per result; a zero byte marks a defeat.
QZ_MACHDATA u8 BTL_RESULT_LUT[BTL_RESULT_ROWS * BTL_RESULT_TYPES];
QZ_ASSET(QZ_GAME_CODE, "event_battle_BTL_RESULT_LUT", BTL_RESULT_LUT, "u8")
QZ_MACHDATA u8 WILD_BATTLE_RESULT[WILD_BATTLE_RESULTS];
QZ_ASSET(QZ_GAME_CODE, "event_battle_WILD_BATTLE_RESULT", WILD_BATTLE_RESULT, "u8")
QZ_MACHDATA static u16 sSpecialBeaconTrainerClasses[8];
QZ_ASSET(QZ_GAME_CODE, "event_battle_sSpecialBeaconTrainerClasses", sSpecialBeaconTrainerClasses, "u16")
QZ_MACHDATA static u16 SPECIAL_TRAINER_BGM[16];
QZ_ASSET(QZ_GAME_CODE, "event_battle_SPECIAL_TRAINER_BGM", SPECIAL_TRAINER_BGM, "u16")
QZ_MACHDATA static u8 SPECIAL_TRAINER_ENCEFF[SPECIAL_TRAINER_ENCEFF_IDS];
QZ_ASSET(QZ_GAME_CODE, "event_battle_SPECIAL_TRAINER_ENCEFF", SPECIAL_TRAINER_ENCEFF, "u8")

QZ_MACHDATA static PROC_FUNCTIONS sBattleReturnProc = {EventBattleReturn_Init, EventBattleReturn_Main,
                                                       EventBattleReturn_Exit};

// A sub-event that could not be made is skipped: the sequence goes on.
// This event becomes the defeat; without one it just ends.
static BOOL HandOverDefeat(GameEvent *event, GameSystem *system) {
  // Callers free what they still own before this call, because the event that holds their work is
  // replaced here. WAIT is returned after a replacement, END only when there is no defeat event to
  // take over.
  GameEvent *lose = EventBattleLose_Create(system);
  if (!lose) return END;
  GameEvent_Replace(event, lose);
  return WAIT;
}

static GameData *GD(GameSystem *system) { return GSYS_GetGameData(system); }
static u32 PlayerZone(GameData *gd) { return PlayerState_GetZoneID(GameData_GetPlayerState(gd)); }
static RecordBlock *Records(GameData *gd) { return (RecordBlock *)GameData_GetRecords(gd); }
// Passes no buffer, so it serves number parameters only; the nickname is fetched by a direct call
// with a string.
static u32 Param(PartyVsk *c, u32 p) { return VoskParty_GetParam(c, p, nullptr); }

// Side 1 of the setup holds the opponents. A missing or empty party gives null, which callers turn
// into species 0 or skip.
static PartyVsk *FirstOpponent(BtlSetup *setup) {
  VoskParty *party = BtlSetup_GetParty(setup, 1);
  return party && VoskParty_GetVskCount(party) ? VoskParty_GetVsk(party, 0) : nullptr;
}

// ---------------------------------------------------------------- results

BOOL IsBattleResultDefeat(u32 result, u32 battleType) {
  // Tested before the range check, so this type is exempt whatever the result and whether or not
  // the table has a column for it.
  if (battleType == BTL_TYPE_NEVER_DEFEAT) return FALSE;
  // Past the table's rows or columns a result is not a defeat.
  if (result >= BTL_RESULT_ROWS || battleType >= BTL_RESULT_TYPES) return FALSE;
  // Result 2 with battle type 1 reads entry 2 * BTL_RESULT_TYPES + 1.
  return BTL_RESULT_LUT[result * BTL_RESULT_TYPES + battleType] == 0;
}

// Reads the live setup, so it must not be called once EventBattleCall_ReleaseBtlSetup has cleared
// the pointer.
BOOL EventBattleCall_IsResultDefeat(BattleCallWork *w) {
  return IsBattleResultDefeat((u32)w->setup->result, w->setup->battleType);
}

// An index past the table gives 0 and a stored 255 gives 1; other bytes come back unchanged.
u32 GetWildBattleResultByCombined(u32 index) {
  if (index >= WILD_BATTLE_RESULTS) return 0;
  const u8 v = WILD_BATTLE_RESULT[index];
  return v == 255 ? 1 : v;
}

// With keepSetup the setup stays with whoever made it. Otherwise it is freed once: the cleared
// pointer turns a second call into a no-op.
void EventBattleCall_ReleaseBtlSetup(BattleCallWork *w) {
  if (w->keepSetup || !w->setup) return;
  BtlSetup_Free(w->setup);
  w->setup = nullptr;
}

// Counts only wild battles that ended with BTL_RESULT_FLED; BTL_RESULT_RAN is a separate result,
// which sends the escape beacon instead.
void EventBattleCall_RecordEnemyFled(BattleCallWork *w) {
  if (w->setup->battleType == BTL_TYPE_WILD && (u32)w->setup->result == BTL_RESULT_FLED)
    RecordAddOne(Records(w->gameData), RECORD_WILD_FLED);
}

// Stores the result where EventWildBattleCall_Callback looks for it after the setup is gone. The
// other calls read the setup too, so all of this runs before the release.
void EventBattleCall_SyncGameDataOnReturn(BattleCallWork *w, GameData *gd) {
  GameData_SetLastBattleResult(gd, (u32)w->setup->result);
  EventBattleCall_BroadcastBattleResult(w);
  EventBattleCall_RecordEnemyFled(w);
  ResetWeather(w->system, PlayerZone(gd));
}

// ---------------------------------------------------------------- beacons

void EventBattleCall_BroadcastWildBattle(BtlSetup *setup, u32 kind) {
  // With no opponent the beacon still goes out, carrying species 0. Kinds above 2 send nothing.
  PartyVsk *c = FirstOpponent(setup);
  const u32 species = c ? Param(c, P_SPECIES) : 0;
  switch (kind) {
  case 0: GameBeacon_BroadcastWildBattleStart(species); break;
  case 1: GameBeacon_BroadcastWildBattleWin(species); break;
  case 2: GameBeacon_BroadcastBattleEscape(species); break;
  default: break;
  }
}

// Answers 0 for an ordinary trainer, 1 for a leader and 2 for a special one, the order
// EventBattleCall_BroadcastTrainerBattle builds on. A class in the table gives 2 even if its music
// group would say otherwise.
u32 EventBattleCall_GetTrainerBeaconKind(u32 trainerId) {
  const u32 cls = TrainerData_GetParam(trainerId, 1);
  const u32 group = GetTrainerClassBGMGroupId(cls);
  for (u32 i = 0; i < SPECIAL_BEACON_CLASSES; i++)
    if (sSpecialBeaconTrainerClasses[i] == cls) return 2;
  if (group == 0) return 1;
  if (group == 7 || group == 15) return 0;
  return 2;
}

void EventBattleCall_BroadcastTrainerBattle(u32 trainerId, u32 which) {
  // The kind picks a pair and which picks start (0) or win (1) within it: a leader's win is 1 * 2
  // + 1 = 3, and a special trainer's win, 5, falls to the default.
  switch (EventBattleCall_GetTrainerBeaconKind(trainerId) * 2 + which) {
  case 0: GameBeacon_BroadcastTrainerBattleStart(trainerId); break;
  case 1: GameBeacon_BroadcastTrainerBattleWin(trainerId); break;
  case 2: GameBeacon_BroadcastLeaderBattleStart(trainerId); break;
  case 3: GameBeacon_BroadcastLeaderBattleWin(trainerId); break;
  case 4: GameBeacon_BroadcastSpecialTrainerBattleStart(trainerId); break;
  default: GameBeacon_BroadcastSpecialTrainerBattleWin(trainerId); break;
  }
}

// Reports on the first party member that is not an egg. A party that is empty or all eggs sends
// nothing.
static void BroadcastLeadCondition(GameData *gd) {
  VoskParty *party = GameData_GetParty(gd);
  const u32 n = VoskParty_GetVskCount(party);
  PartyVsk *lead = nullptr;
  for (u32 i = 0; i < n && !lead; i++)
    if (Param(VoskParty_GetVsk(party, i), P_IS_EGG) != 1) lead = VoskParty_GetVsk(party, i);
  if (!lead) return;
  // One string serves all the beacons below and is freed after the last of them.
  QJL_StrBuf *name = QJL_StrBufCreate(NAME_CHARS, (HeapID)((u32)BATTLE_HEAP | HEAPID_TAIL));
  VoskParty_GetParam(lead, P_NICKNAME_BUF, name);
  const u32 species = Param(lead, P_SPECIES), hp = Param(lead, P_HP);
  // Fainted and low HP exclude each other. Low means half or less: with a maximum of 35, 17 HP
  // counts since 35 >= 34, but 18 does not since 35 < 36.
  if (hp == 0) GameBeacon_BroadcastFainted(species, name);
  else if (Param(lead, P_MAX_HP) >= hp * 2) GameBeacon_BroadcastLowHP(species, name);
  // Empty move slots are skipped, as their PP of 0 means nothing. The break keeps it to one beacon
  // even when several moves have run out.
  for (u32 m = 0; m < 4; m++) {
    if (Param(lead, P_MOVE_FIRST + m) && Param(lead, P_PP_FIRST + m) == 0) {
      GameBeacon_BroadcastLowPP(species, name);
      break;
    }
  }
  // Independent of the tests above, so a status beacon can follow a low HP or low PP one.
  if (Param(lead, P_STATUS)) GameBeacon_BroadcastStatusCondition(name);
  QJL_StrBufFree(name);
}

void EventBattleCall_BroadcastBattleResult(BattleCallWork *w) {
  BtlSetup *s = w->setup;
  const u32 result = (u32)s->result;
  // Results 0 and 2 send no condition of the lead; any other result does, in every type of battle.
  if (result != 0 && result != 2) BroadcastLeadCondition(w->gameData);
  if (s->battleType == BTL_TYPE_WILD) {
    // Other wild results send no beacon of their own here.
    if (result == BTL_RESULT_RAN) EventBattleCall_BroadcastWildBattle(s, 2);
    else if (result == BTL_RESULT_WON) EventBattleCall_BroadcastWildBattle(s, 1);
  } else if (s->battleType == BTL_TYPE_TRAINER) {
    // A battle with the festival's level boost sends no win.
    if (result == BTL_RESULT_WON && !(w->trainerFlags & TRAINER_CALL_FEST_BOOST) && s->trainers[1])
      EventBattleCall_BroadcastTrainerBattle(s->trainers[1]->trainerId, 1);
  }
}

// ---------------------------------------------------------------- cut-in and music

static u32 TileUnder(Field *field) {
  // Without a field or a player the answer is TILE_NONE, which callers rule out before they trust
  // a tile's flags or class.
  FieldPlayer *p = field ? Field_GetPlayer(field) : nullptr;
  return p ? FieldPlayer_GetTileTypeUnder(p) : TILE_NONE;
}

// Settles the choice in order of priority: listed species first, then kind 1, then the tile under
// the player and the zone.
void EventBattleCall_DecideEnvWild(u32 species, u32 form, u32 kind, BOOL isDouble, Field *field, u32 *effect,
                                   u16 *music) {
  struct Row {
    u16 effect, music;
  };
  // Music 0 stands for "no row chosen", so each row below needs a music number that is not zero.
  Row row{0, 0};
  switch (species) {
  case 377: case 378: case 379: case 486: row = {32, 1139}; break;
  case 480: case 481: case 482: row = {32, 1138}; break;
  case 485: row = {32, 1134}; break;
  case 494: row = {32, 1144}; break;
  case 571: row = {36, 1129}; break;
  case 638: case 639: case 640: case 647: row = {35, 1144}; break;
  case 641: case 642: case 645: row = {34, 1143}; break;
  case 643: row = {33, 1140}; break;
  case 644: row = {33, 1141}; break;
  // The form matters for this species alone: form 1 plays 1255, form 2 plays 1256 and any other
  // form 1142.
  case 646: row = {33, (u16)(form == 1 ? 1255 : form == 2 ? 1256 : 1142)}; break;
  case 380: case 381: case 488: case 612: case 637: row = {32, 1129}; break;
  default:
    // Kind 1 reaches only species without a row: species 571 keeps effect 36 even when its kind is
    // 1.
    if (kind == 1) row = {32, 1129};
    break;
  }
  // A chosen row is final; neither the tile nor the parent zone changes it.
  if (row.music) {
    *effect = row.effect;
    *music = row.music;
    return;
  }
  // In this parent zone the stronger music replaces the ordinary one on every tile. Without a
  // field the zone is not looked up.
  const BOOL strong = field && GetZoneParentZone(PlayerZone(GSYS_GetGameData(Field_GetGameSystem(field)))) == PARENT_ZONE_STRONG;
  u16 bgm = BGM_WILD;
  // Kind 4 takes the water effect without looking at the tile.
  if (kind == 4) {
    *effect = 2;
  } else {
    const u32 tile = TileUnder(field);
    const u32 cls = GetTileClass(tile);
    // The first match wins, so a water tile gets effect 2 whatever its class. The class is used
    // only after the TILE_NONE test.
    if (tile != TILE_NONE && (GetTileFlags(tile) & TILE_FLAG_WATER)) *effect = 2;
    else if (tile != TILE_NONE && MapTile_IsTallGrass(cls)) {
      *effect = isDouble ? 1 : 0;
      // Only a double battle in tall grass raises the music this way; a double on sand keeps
      // BGM_WILD unless the zone is the strong one.
      if (isDouble) bgm = BGM_WILD_STRONG;
    } else if (tile != TILE_NONE && MapTile_IsSwamp(cls)) *effect = 0;
    else if (tile != TILE_NONE && IsTileSand(cls)) *effect = 4;
    else *effect = field && GetZoneIsHiddenGroto(PlayerZone(GSYS_GetGameData(Field_GetGameSystem(field)))) ? 0 : 3;
  }
  *music = strong ? (u16)BGM_WILD_STRONG : bgm;
}

void EventBattleCall_DecideEnvTrainer(u32 trainerId, Field *field, u32 *effect, u16 *music) {
  const u32 cls = TrainerData_GetParam(trainerId, 1);
  const u32 group = GetTrainerClassBGMGroupId(cls);
  // A group inside the table decides both values and the terrain is not consulted. A special id
  // past the effect table gives effect 0 but keeps the group's music.
  if (group < SPECIAL_TRAINER_BGM_GROUPS) {
    *music = SPECIAL_TRAINER_BGM[group];
    const u32 special = GetTrainerClassSpecialId(cls);
    *effect = special < SPECIAL_TRAINER_ENCEFF_IDS ? SPECIAL_TRAINER_ENCEFF[special] : 0;
    return;
  }
  *music = BGM_TRAINER;
  // Other trainers take their effect from the ground: 6 on water, 8 on sand, then 5 outdoors and 7
  // elsewhere.
  const u32 tile = TileUnder(field);
  if (tile != TILE_NONE && (GetTileFlags(tile) & TILE_FLAG_WATER)) *effect = 6;
  else if (tile != TILE_NONE && IsTileSand(GetTileClass(tile))) *effect = 8;
  else {
    // Without a field there is no tile and no area, so the effect comes out as 7.
    AreaData *area = field ? Field_GetAreaData(field) : nullptr;
    *effect = area && AreaData_IsExterior(area) ? 5 : 7;
  }
}

// ---------------------------------------------------------------- the shared event

void EventBattleCall_Setup(BattleCallWork *w, GameSystem *system, BtlSetup *setup) {
  // Clearing first turns every flag off and sets effect 0, so a creator only sets what differs.
  // Anything written to the work before this call is lost.
  std::memset(w, 0, sizeof *w);
  w->system = system;
  w->gameData = GD(system);
  w->setup = setup;
  // The battle return process gets a pointer to this block, so it repeats the two pointers it
  // needs.
  w->returnParam.gameData = w->gameData;
  w->returnParam.setup = setup;
}

// The flags and the encounter effect can only be set after this returns, through the work handed
// back in out.
static GameEvent *NewBattleCall(GameSystem *system, BtlSetup *setup, BattleCallWork **out) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventBattleCall_Callback, sizeof(BattleCallWork));
  *out = (BattleCallWork *)GameEvent_GetData(event);
  EventBattleCall_Setup(*out, system, setup);
  return event;
}

// Steps 7 and 8 both ask this, so the setup and its result must stay in place until the choice in
// step 8 is made.
static BOOL Survives(BattleCallWork *w) { return w->neverLose || !EventBattleCall_IsResultDefeat(w); }

// Each call runs one step, then raises the step number at the bottom. A chained event or queued
// process has to end before the next step makes sense, for instance before step 6 reads the
// battle's result.
BOOL EventBattleCall_Callback(GameEvent *event, int *seq, void *work) {
  BattleCallWork *w = (BattleCallWork *)work;
  GameSystem *system = w->system;
  GameData *gd = w->gameData;
  // Looked up on each call, because the field is closed in step 2 and opened again in step 8.
  Field *field = GSYS_GetField(system);
  switch (*seq) {
  case 0:
    // The creator must have chosen battleBgm by now; nothing later in this event sets it.
    GameEvent_ChainNext(event, EventBattleBGMPlay_Create(system, w->setup->battleBgm));
    break;
  case 1: EncEff_StartEvent(field ? Field_GetEncEff(field) : nullptr, event, w->encountEffect); break;
  case 2: GameEvent_ChainNext(event, CreateFieldCloseEvent(system, field)); break;
  case 3:
    // The busy flag stays up through the battle and the return process and comes down in step 5.
    FieldStatus_SetBusyFlag(GameData_GetFieldStatus(gd), 1);
    CommPlayerSupport_Init(GameData_GetCommPlayerSupport(gd));
    // The battle works on this very setup and leaves its result there for step 6.
    GSYS_QueueProcAsEvent(event, BATTLE_MAIN_OVERLAY, &BATTLE_PROC_FUNCTIONS, w->setup);
    break;
  case 4:
    // The studio option skips the return process, yet the step still counts and step 5 clears the
    // busy flag as usual.
    if (!(w->setup->miscBits & BTL_OPT_STUDIO))
      GSYS_QueueProcAsEvent(event, BATTLE_RETURN_OVERLAY, &sBattleReturnProc, &w->returnParam);
    break;
  case 5:
    FieldStatus_SetBusyFlag(GameData_GetFieldStatus(gd), 0);
    CommPlayerSupport_EndBattle(GameData_GetCommPlayerSupport(gd));
    break;
  case 6:
    // Must precede steps 7 and 8: a defeat frees the setup in step 8.
    EventBattleCall_SyncGameDataOnReturn(w, gd);
    if (w->trialHouse) {
      // The run's own work takes its statistics from the setup while that still exists; without
      // such work nothing is copied.
      QuirrowWork *q = (QuirrowWork *)*GetQuirrowWkPPtr(gd);
      if (q) SyncQuirrowWkStatsFromBattle(q, w->setup);
    }
    break;
  case 7:
    // Only starts the fade. After a survived battle step 9 waits for it, so the field can open
    // meanwhile.
    GameEvent_ChainNext(event, Survives(w) ? EventBGMFadePop_Create(system) : EventBGMFadeStop_Create(system, FADE_OUT_FRAMES));
    break;
  case 8:
    if (Survives(w)) {
      // While the pair flag is set the party is healed after each survived battle, before the
      // field is back.
      if (GameData_CheckPairFlag(gd)) VoskParty_RecoverAll(GameData_GetParty(gd));
      GameEvent_ChainNext(event, EventFieldOpen_CreateHeadless(system));
      break;
    }
    // A defeat leaves the sequence here, so this is its only chance to free the setup. The field
    // has not been reopened at this point.
    EventBattleCall_ReleaseBtlSetup(w);
    // The caller learns of the defeat from the result stored in step 6 and has to bring the field
    // back or start the defeat itself.
    if (w->callerHandlesDefeat) return END;
    return HandOverDefeat(event, system);
  case 9: GameEvent_ChainNext(event, EventBGMFadeWait_Create(system)); break;
  case 10:
    // A caller that handles defeats also runs the entrance transition itself, as
    // EventWildBattleCall_Callback does; doing it here too would play it twice.
    if (!w->callerHandlesDefeat)
      GameEvent_ChainNext(event, CallFieldMapEntranceInTransition(system, field, 0, 0, 1, 0, 0));
    break;
  // The normal end: the setup goes unless keepSetup leaves it to its maker.
  default: EventBattleCall_ReleaseBtlSetup(w); return END;
  }
  ++*seq;
  return WAIT;
}

// ---------------------------------------------------------------- wild battles

GameEvent *EventWildBattleCall_CreateCore(GameSystem *system, Field *field, BtlSetup *setup, u32 isStatic, u32 kind,
                                          u32 swarmSlot) {
  // Uses up the encounter spot, sends the start beacon and counts the battle at once, so an event
  // made here should also be run.
  EffectEncount_ConsumeSpot(field ? Field_GetEncountSystem(field) : nullptr);
  GameEvent *event = GameEvent_Create(system, nullptr, EventWildBattleCall_Callback, sizeof(WildBattleCallWork));
  WildBattleCallWork *w = (WildBattleCallWork *)GameEvent_GetData(event);
  w->system = system;
  w->setup = setup;
  w->isStatic = (u8)isStatic;
  w->swarmSlot = (u8)swarmSlot;
  // Copied now because the shared event has freed the setup by the time step 1 asks about fishing.
  w->fishing = BtlSetup_CheckFlag(setup, BTL_FLAG_FISHING) ? 1 : 0;
  w->kind = kind;
  if (kind == 1) BtlSetup_SetFlag(setup, BTL_FLAG_PHENOMENON);
  EventBattleCall_BroadcastWildBattle(setup, 0);
  RecordAddOne(Records(GD(system)), RECORD_WILD_BATTLES);
  return event;
}

GameEvent *EventWildBattleCall_Create(GameSystem *system, Field *field, BtlSetup *setup, u32 isStatic, u32 kind) {
  return EventWildBattleCall_CreateCore(system, field, setup, isStatic, kind, SWARM_SLOT_NONE);
}

// Step 0 runs the shared event, step 1 deals with its result, and the later steps only let the
// entrance transition finish.
BOOL EventWildBattleCall_Callback(GameEvent *event, int *seq, void *work) {
  WildBattleCallWork *w = (WildBattleCallWork *)work;
  GameSystem *system = w->system;
  GameData *gd = GD(system);
  Field *field = GSYS_GetField(system);
  switch (*seq) {
  case 0: {
    BattleCallWork *call;
    GameEvent *sub = NewBattleCall(system, w->setup, &call);
    // Makes a defeat come back to step 1 here instead of replacing the inner event.
    call->callerHandlesDefeat = 1;
    PartyVsk *c = FirstOpponent(w->setup);
    // Writes the effect into the inner event's work and the music into the setup, so it has to run
    // before the inner event takes its first step.
    EventBattleCall_DecideEnvWild(c ? Param(c, P_SPECIES) : 0, c ? Param(c, P_FORM) : 0, w->kind,
                                  w->setup->battleStyle == 1, field, &call->encountEffect, &w->setup->battleBgm);
    GameEvent_ChainNext(event, sub);
    *seq = 1;
    return WAIT;
  }
  case 1: {
    // The setup may already be freed, so both the result and the battle type must come from
    // elsewhere: the GameData and the constant.
    const u32 result = GameData_GetLastBattleResult(gd);
    const BOOL defeated = IsBattleResultDefeat(result, BTL_TYPE_WILD);
    // Only a capture from a swarm slot is marked; SWARM_SLOT_NONE, which
    // EventWildBattleCall_Create passes, leaves the save alone.
    if (result == BTL_RESULT_CAUGHT && w->swarmSlot != SWARM_SLOT_NONE) SetQuorvVoskCaught(SaveControl_GetEncountSave(GameData_GetSaveControl(gd)), w->swarmSlot);
    // Shows the player's reflection again after fishing if it is still hidden.
    if (w->fishing && field) {
      FieldActor *player = FieldPlayer_GetActor(Field_GetPlayer(field));
      if (player && IsActorReflectionHidden(player)) SetActorReflectionHidden(player, 0);
    }
    if (!defeated && GameData_CheckPairFlag(gd)) VoskParty_RecoverAll(GameData_GetParty(gd));
    // A static battle ends here after a win and a defeat alike: its starter must check the last
    // result and run the entrance.
    if (w->isStatic) {
      CommPlayerSupport_Init(GameData_GetCommPlayerSupport(gd));
      return END;
    }
    if (defeated) {
      CommPlayerSupport_Init(GameData_GetCommPlayerSupport(gd));
      return HandOverDefeat(event, system);
    }
    GameEvent_ChainNext(event, CallFieldMapEntranceInTransition(system, field, 0, 0, 1, 0, 0));
    *seq = 2;
    return WAIT;
  }
  case 2: *seq = 3; return WAIT;
  // Every way out of this event, the static and defeat exits included, resets the player support
  // first.
  default: CommPlayerSupport_Init(GameData_GetCommPlayerSupport(gd)); return END;
  }
}

// ---------------------------------------------------------------- trainer and facility battles

GameEvent *EventTrainerBattleCall_Create(GameSystem *system, Field *field, u32 rule, u32 partner, u32 trainer1,
                                         u32 trainer2, u32 flags) {
  GameData *gd = GD(system);
  EncSys *enc = field ? Field_GetEncountSystem(field) : nullptr;
  EffectEncount_ConsumeSpot(enc);
  // The setup belongs to the event from here on: keepSetup stays 0, so the shared sequence frees
  // it.
  BtlSetup *setup = BtlSetup_Create(BATTLE_HEAP);
  BtlSetup_SetTrainerLocal(enc, setup, rule, partner, trainer1, trainer2, BATTLE_HEAP);
  const u32 zone = PlayerZone(gd);
  // Needs the finished parties, so it follows BtlSetup_SetTrainerLocal.
  adjustVskLvForChallengeKeys(setup, gd, zone);
  // Only the first trainer is announced, even when a second one or a partner takes part.
  EventBattleCall_BroadcastTrainerBattle(trainer1, 0);
  RecordAddOne(Records(gd), RECORD_TRAINER_BATTLES);
  RecordAddOne(Records(gd), RECORD_TRAINER_BATTLES_ALL);
  BattleCallWork *w;
  GameEvent *event = NewBattleCall(system, setup, &w);
  // Kept for the end of the battle, where the festival bit holds back the win beacon.
  w->trainerFlags = flags;
  w->callerHandlesDefeat = 1;
  // Told to both sides: the setup flag informs the battle and neverLose sends the shared event
  // down the survivor's path.
  if (flags & TRAINER_CALL_NEVER_LOSE) {
    BtlSetup_SetFlag(setup, BTL_FLAG_TRAINER_BIT0);
    w->neverLose = 1;
  }
  // Comes after the challenge keys' level change, so the boost starts from the adjusted levels.
  if (flags & TRAINER_CALL_FEST_BOOST) FesGimmick_BoostPartyLevels(field ? Field_GetFesGimmick(field) : nullptr, BtlSetup_GetParty(setup, 1));
  // The flag alone is not enough: the player's zone must also lie in an infinity dungeon area.
  if ((flags & TRAINER_CALL_DUNGEON) && AreaData_IsInfinityDungeon(ZoneData_GetAreaID(zone))) {
    setup->fieldStatus.background = KeyDataSave_GetArea(getKeyDataBlkAddress(GameData_GetSaveControl(gd)));
    InfinityDungeon *dungeon = InfinityDungeonGimmick_GetDungeon(field);
    // Any other edition, or no dungeon at all, gives ground 19.
    setup->fieldStatus.ground = dungeon && InfinityDungeon_GetVersion(dungeon) == DUNGEON_EDITION ? 18 : 19;
    setup->miscBits |= BTL_OPT_NO_BAG | BTL_OPT_NO_INDEX;
  }
  EventBattleCall_DecideEnvTrainer(trainer1, field, &w->encountEffect, &setup->battleBgm);
  return event;
}

// Builds the ordinary trainer battle first, then rebuilds the first opponent in place from the
// traded creature's saved data.
GameEvent *LoadTradedVoskelBattleStats(GameSystem *system, Field *field, u32 rule, u32 partner, u32 trainer1,
                                       u32 trainer2, u32 flags, u32 tradeIndex) {
  GameEvent *event = EventTrainerBattleCall_Create(system, field, rule, partner, trainer1, trainer2, flags);
  BattleCallWork *w = (BattleCallWork *)GameEvent_GetData(event);
  const TradedVoskelSave *block = (const TradedVoskelSave *)GetTradedVoskelBlock(GD(system));
  PartyVsk *c = FirstOpponent(w->setup);
  // Nothing traded under this index, or no opponent, leaves the trainer's own party as it was set
  // up.
  if (!c || !block || !TradedVoskelSave_IsTraded(block, tradeIndex)) return event;
  const u32 species = TradedVoskelSave_GetSpecies(tradeIndex);
  // Level, id and personality come from the save, while the IVs are rolled anew each battle. It
  // runs first because the calls below refine what it creates.
  VoskParty_CreateVsk(c, (u16)species, (u16)TradedVoskelSave_GetBattleLevel(block, tradeIndex),
                      TradedVoskelSave_GetId(block, tradeIndex), VSK_IVS_RANDOM,
                      TradedVoskelSave_GetPersonality(block, tradeIndex));
  // Without a saved ability the one from the creation stays.
  if (TradedVoskelSave_HasAbility(block, tradeIndex)) {
    const u32 one = 1, value = (u32)TradedVoskelSave_GetAbility(block, tradeIndex);
    VoskParty_SetParam(c, P_HAS_ABILITY, &one);
    VoskParty_SetParam(c, P_ABILITY, &value);
  }
  VoskParty_SetParam(c, P_NICKNAME, TradedVoskelSave_GetNickname(block, tradeIndex));
  setChangedVskSpecies(c, species);
  // Comes last so that the moves follow the final species and level.
  VoskParty_SetDefaultMoves(c);
  return event;
}

// Unlike the wild and trainer creators it sends no start beacon and adds to no record.
static GameEvent *FacilityCall(GameSystem *system, Field *field, BtlSetup *setup, BattleCallWork **out) {
  EffectEncount_ConsumeSpot(field ? Field_GetEncountSystem(field) : nullptr);
  return NewBattleCall(system, setup, out);
}

// The setup must outlive the event: the subway's script work still points to it and
// EventBSubwayBattle_Create frees it before the next battle.
GameEvent *EventBSubwayBattleCall_Create(GameSystem *system, Field *field, BtlSetup *setup) {
  BattleCallWork *w;
  GameEvent *event = FacilityCall(system, field, setup, &w);
  w->neverLose = w->keepSetup = 1;
  w->encountEffect = ENCEFF_FACILITY;
  return event;
}

// keepSetup stays 0, so the event frees the setup at its end; the run's statistics have been
// copied from it in step 6.
GameEvent *CreateQuirrowBattleEvent(GameSystem *system, Field *field, BtlSetup *setup) {
  BattleCallWork *w;
  GameEvent *event = FacilityCall(system, field, setup, &w);
  w->trialHouse = w->neverLose = 1;
  w->encountEffect = ENCEFF_FACILITY;
  setup->battleBgm = BGM_TRIAL_HOUSE;
  return event;
}

// A real defeat is possible here: the event then ends with the field closed, and after a win the
// entrance is still the caller's task.
GameEvent *EventInfinityDungeonBattleCall_Create(GameSystem *system, Field *field, BtlSetup *setup) {
  BattleCallWork *w;
  setup->miscBits |= BTL_OPT_NO_BAG | BTL_OPT_NO_INDEX;
  GameEvent *event = FacilityCall(system, field, setup, &w);
  w->callerHandlesDefeat = 1;
  w->encountEffect = ENCEFF_FACILITY;
  setup->battleBgm = BGM_DUNGEON;
  setup->winBgm = BGM_DUNGEON_WIN;
  return event;
}

// Since neverLose rules out the defeat path, callerHandlesDefeat only drops the entrance
// transition. The setup is kept because EventZalnBattle_Callback reads the result from it and then
// frees it.
GameEvent *EventZalnBattleCall_Create(GameSystem *system, Field *field, BtlSetup *setup) {
  BattleCallWork *w;
  GameEvent *event = FacilityCall(system, field, setup, &w);
  w->callerHandlesDefeat = w->neverLose = w->keepSetup = 1;
  w->encountEffect = ENCEFF_ZALN;
  return event;
}

// The party holds its own copy after the add, so the temporary creature is freed. A move of 0
// leaves that slot empty.
static void DemoCreature(VoskParty *party, u32 species, u32 level, const u16 (&moves)[4], HeapID heap) {
  PartyVsk *c = VoskParty_NewVsk((u16)species, (u16)level, VSK_TID_RANDOM, VSK_IVS_RANDOM, VSK_PID_RANDOM, heap);
  for (u32 m = 0; m < 4; m++) VoskParty_SetMove(c, moves[m], m);
  VoskParty_AddVsk(party, c);
  QJL_HeapFree(c);
}

GameEvent *EventCaptureDemo_Create(GameSystem *system, Field *field, HeapID heap) {
  GameData *gd = GD(system);
  BtlSetup *setup = BtlSetup_Create(heap);
  const HeapID tail = (HeapID)(heap | HEAPID_TAIL);
  VoskParty *player = VoskParty_Create(tail);
  VoskParty *opponent = VoskParty_Create(tail);
  DemoCreature(player, 506, 5, {33, 43, 316, 0}, tail);
  DemoCreature(opponent, 509, 2, {10, 45, 0, 0}, tail);
  BtlFieldStatus env;
  SaveBtlFieldStatus(&env, gd, field);
  // Overrides the ground and background taken from the field, so the demonstration looks the same
  // wherever it is started.
  env.ground = 5;
  env.background = 1;
  BtlSetup_SetCaptureDemo(setup, gd, player, opponent, &env, heap);
  // BtlSetup_SetCaptureDemo has taken what it needs by now, so both temporary parties can go.
  QJL_HeapFree(opponent);
  QJL_HeapFree(player);
  BattleCallWork *w;
  GameEvent *event = NewBattleCall(system, setup, &w);
  w->callerHandlesDefeat = 1;
  // Called for the music; kind 5 has no rule of its own, so tile and zone decide. The effect it
  // picks is replaced by 0 on the next line.
  EventBattleCall_DecideEnvWild(509, 0, 5, FALSE, field, &w->encountEffect, &setup->battleBgm);
  w->encountEffect = 0;
  return event;
}

// ---------------------------------------------------------------- reopening with the screens restored

void FieldG3D_RestoreSurface(Field *field) {
  // FieldG2D_SetLCDConfig can change which backgrounds are on, so both screens' masks are read
  // before it and put back after it.
  const u32 a = QJL_BGSysGetEnabledBGsA(), b = QJL_BGSysGetEnabledBGsB();
  FieldG2D_SetLCDConfig();
  QJL_BGSysSetEnabledBGsA(a);
  QJL_BGSysSetEnabledBGsB(b);
  FieldG2D_Prepare3DSurface(field);
}

namespace {
struct RestoreLCDWork {
  GameSystem *system;
  GameData *gameData;
};
} // namespace

// The restore waits for step 1, when the headless open has finished and the system has a field to
// hand over.
static BOOL EventFieldOpenRestoreLCD_Callback(GameEvent *event, int *seq, void *work) {
  RestoreLCDWork *w = (RestoreLCDWork *)work;
  switch (*seq) {
  case 0: GameEvent_ChainNext(event, EventFieldOpen_CreateHeadless(w->system)); break;
  case 1: FieldG3D_RestoreSurface(GSYS_GetField(w->system)); break;
  default: return END;
  }
  ++*seq;
  return WAIT;
}

GameEvent *EventFieldOpenRestoreLCD_Create(GameSystem *system) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventFieldOpenRestoreLCD_Callback, sizeof(RestoreLCDWork));
  RestoreLCDWork *w = (RestoreLCDWork *)GameEvent_GetData(event);
  w->system = system;
  w->gameData = GD(system);
  return event;
}

} // namespace QZ_NS
