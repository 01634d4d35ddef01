// The battle subway's zone commands: the work's create, forget and free,
// and the tool command whose sub-commands drive the facility and a ride.
// Sub-commands from 300 on need the ride's work; without it they do nothing.
#include "m2/battle_rec_tool.h"
#include "m2/scr_plugin.h"

#include "host/asset.h"
#include "base/machine_mem.h"
#include "host/host_services.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "m2/bsubway_scr.h"
#include "m2/bsubway_comm.h"
#include "m2/battle_box.h"
#include "m2/battle_rec.h"
#include "m2/btl_inst_event.h"
#include "m2/btl_setup.h"
#include "m2/event_battle.h"
#include "m2/event_bsubway.h"
#include "m2/event_irc.h"
#include "m2/event_wifi.h"
#include "m2/event_wifi_club.h"
#include "m2/script_event.h"
#include "m2/event_work.h"
#include "m2/field_actor.h"
#include "m2/fieldmap.h"
#include "m2/field_player.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/battle_proc.h"
#include "m2/hollow_rival.h"
#include "m2/iss.h"
#include "m2/misc_save.h"
#include "m2/player_info.h"
#include "m2/player_save.h"
#include "m2/regulation.h"
#include "m2/save_control.h"
#include "m2/script_env.h"
#include "m2/script_msg.h"
#include "m2/scrcmd_proc.h"
#include "m2/scrcmd_musical.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/vm.h"
#include "m2/vsk.h"
#include "m2/zone_data.h"

namespace QZ_NS {

// The score flag a script index names; 11 names none.
QZ_MACHDATA static u16 sTable701a[BSUBWAY_MODES];
// The string gives the layout of one element, here and for the tables below, so it must change
// together with the array's type.
QZ_ASSET(QZ_GAME_CODE, "scrcmd_bsubway_sTable701a", sTable701a, "u16")

// The departure hall of each line, and where in it the player arrives.
struct WarpPosition {
  // Passed on as fixed-point coordinates without any scaling.
  u32 x, y, z;
};
QZ_MACHDATA static u32 sWarpZones[BSUBWAY_MODES];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_bsubway_sWarpZones", sWarpZones, "u32")
QZ_MACHDATA static WarpPosition sWarpPositions[BSUBWAY_MODES];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_bsubway_sWarpPositions", sWarpPositions, "u32*3")

// The train's passengers: model, stage group (1-based into sStages), place
// and the three values of the entry a passenger offers (third 0: none).
struct PassengerEntry {
  // Eight 16-bit values in the order the asset's layout gives them; the unused one keeps z and the
  // offered values in their places.
  u16 objCode;
  u16 stageGroup;
  u16 x;
  u16 unused;
  u16 z;
  u16 values[3];
};
// An entry whose objCode is PASSENGER_END closes the list before the array's own end, so loops
// over it must test both.
enum : u32 { PASSENGER_ENTRIES = 81, STAGE_GROUPS = 22, PASSENGER_END = 0xFFFF };
QZ_MACHDATA static PassengerEntry sActors[PASSENGER_ENTRIES];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_bsubway_sActors", sActors, "u16*8")
QZ_MACHDATA static u32 sStages[STAGE_GROUPS];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_bsubway_sStages", sStages, "u32")

// Where the online line's leaders stand, and their models by id mod 10
// (the second table for leaders whose flag byte has bit 1).
struct LeaderPosition {
  u16 x, unusedY, z, unused;
};
// LEADER_FLAGS_AT is a byte offset into a leader's raw record, not an index into the tables.
enum : u32 { LEADER_PLACES = 5, LEADER_MODELS = 10, LEADER_FLAGS_AT = 24, LEADER_FLAG_ALT_MODEL = 0x02 };
QZ_MACHDATA static LeaderPosition sActorPositions[LEADER_PLACES];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_bsubway_sActorPositions", sActorPositions, "u16*4")
QZ_MACHDATA static u16 sTable702c[LEADER_MODELS];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_bsubway_sTable702c", sTable702c, "u16")
QZ_MACHDATA static u16 sTable7040[LEADER_MODELS];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_bsubway_sTable7040", sTable7040, "u16")

// The train effect's kind per script index, and its two parameter records.
enum : u32 { TRAIN_EFFECT_KINDS = 9, TRAIN_EFFECT_PARAMS = 2, TRAIN_EFFECT_DEFAULT_KIND = 7 };
struct TrainEffectParam {
  u32 values[3];
};
QZ_MACHDATA static u32 sTable706c[TRAIN_EFFECT_KINDS];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_bsubway_sTable706c", sTable706c, "u32")
QZ_MACHDATA static TrainEffectParam sTable7054[TRAIN_EFFECT_PARAMS];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_bsubway_sTable7054", sTable7054, "u32*3")

enum : u32 {
  // SHOWN_MAX caps the counts given to scripts and the battle record. FIRST_WORK_SUB splits the
  // tool's numbers between FacilitySub and ChallengeSub. IR_RESULT_AT is a byte offset into the
  // infrared parameter, checked by an assertion below.
  FLAG_RETURN_POINT = 2405,
  WARP_DIRECTION = 4,
  SCORE_FLAG_NONE = 11,
  SCORE_FLAG_ONLINE_SEEN = 1,
  SCORE_FLAG_10 = 10,
  SHOWN_MAX = 9999,
  FIRST_WORK_SUB = 300,
  LAST_SUB = 501,
  IR_RESULT_AT = 52,
  WIFI_EVENT_OVERLAY = 9,
  VP_SPECIES = 5,
  VP_HP = 160,
  VP_MAX_HP = 161,
};

// Derives the mode from the zone the player stands in, not from a running or saved ride. A zone
// outside the list gives 0.
u32 BSubway_GetZonePlayMode(GameData *gd) {
  switch (GameData_GetPlayerState(gd)->zoneId) {
  case 68: return 5;
  case 69: return 1;
  case 70: return 6;
  case 71: return 2;
  case 72: return 7;
  case 73: return 4;
  default: return 0;
  }
}

// Modes 1 and 6 are tested first and get 21; of the others, a multi mode gets 22 and the remaining
// ones 20.
u32 BSubway_GetModeRegulation(u32 mode) {
  if (mode == 1 || mode == 6) return 21;
  return BsubwayScr_IsMultiMode(mode) ? 22 : 20;
}

// The next zone is the line's departure hall.
static void WarpToHall(GameData *gd, u32 mode) {
  // The mode indexes two tables of BSUBWAY_MODES entries; a larger one leaves the next zone and
  // the flag unchanged.
  if (mode >= BSUBWAY_MODES) return;
  const WarpPosition &p = sWarpPositions[mode];
  ZoneSpawnInfo next{};
  CreateZoneChangeData(&next, (u16)sWarpZones[mode], WARP_DIRECTION, (FX_fx32)p.x, (FX_fx32)p.y, (FX_fx32)p.z);
  GameData_SetNextZone(gd, &next);
  // Set together with the next zone, as sub-command 4 does too; sub-command 5 takes the flag back.
  EventWork_FlagSet(GameData_GetEventWork(gd), FLAG_RETURN_POINT);
}

// The entry actor p1's passenger offers, or none (its user parameter 0
// past the table or at its end).
static const PassengerEntry *PassengerOf(FieldActor *actor) {
  if (!actor) return nullptr;
  // A negative parameter turns into a huge unsigned number and so fails the range test below.
  const u32 j = (u32)GetActorUserParam(actor, 0);
  // Looks for the end mark from the start up to and including j. With the mark at entry 50, j = 49
  // gives its entry while 50 and 60 give none.
  for (u32 i = 0; i < PASSENGER_ENTRIES && i <= j; i++)
    if (sActors[i].objCode == PASSENGER_END) return nullptr;
  return j < PASSENGER_ENTRIES ? &sActors[j] : nullptr;
}

// The online line shows its last five leaders in the saved list.
static void PlaceLeaders(BSubwayScrWork *work, u32 zone, FldActSys *actors) {
  // The list is allocated for this call and released at the end; without it no leader is placed.
  u8 *list = (u8 *)BSubwayWifiData_AllocLeaders(work->wifiData, BSUBWAY_WORK_HEAP);
  if (!list) return;
  const u32 count = BSubwayWifiLeader_CountList(list);
  for (u32 k = 0; k < LEADER_PLACES && k < count; k++) {
    // Counts back from the newest end of the list: of 7 leaders, 6, 5, 4, 3 and 2 are shown; of 3,
    // all of them.
    const u32 index = count - 1 - k;
    const u8 *leader = list + index * BSUBWAY_LEADER_SIZE;
    // An id of 27 uses entry 7 of whichever model table the flag byte selects.
    const u32 model = BSubwayWifiLeader_GetID(leader) % LEADER_MODELS;
    const u16 code = leader[LEADER_FLAGS_AT] & LEADER_FLAG_ALT_MODEL ? sTable7040[model] : sTable702c[model];
    const LeaderPosition &at = sActorPositions[k];
    // The leaders get actor ids 128 to 132, and k % 4 spreads the directions, so the fifth has the
    // first one's.
    FieldActor *a = CreateNewActorByParam(actors, at.x, at.z, k % 4, 128 + k, code, 2, zone);
    if (a) {
      SetActorSCRID(a, 5);
      // Parameter 0 holds the index in the saved list; sub-command 37 reads it back to start that
      // leader's message.
      SetActorUserParam(a, (s32)index, 0);
    }
  }
  QJL_HeapFree(list);
}

// Fills the train for the current stage. The ids start at 128, and each actor carries its table
// index so that later sub-commands can find its entry again.
void BSubway_PlacePassengers(BSubwayScrWork *work, GameData *gd, FldActSys *actors, Field *) {
  if (!actors) return;
  // Mode 4 shows saved leaders in place of table passengers, so parameter 0 has another meaning
  // there.
  if (work->mode == 4) {
    PlaceLeaders(work, GameData_GetPlayerState(gd)->zoneId, actors);
    return;
  }
  s32 stage = (s32)BSubwayScoreData_GetStage(work->scoreData, work->mode);
  // Super modes use the stage values 3 higher in the same table: stage 1 of a super mode looks for
  // groups marked 4.
  if (BsubwayScr_IsSuperMode(work->mode)) stage += 3;
  const u32 zone = GameData_GetPlayerState(gd)->zoneId;
  u32 id = 128;
  for (u32 j = 0; j < PASSENGER_ENTRIES && sActors[j].objCode != PASSENGER_END; j++) {
    const PassengerEntry &e = sActors[j];
    // Groups count from 1, so group 1 reads sStages[0]. The range is tested first to keep the
    // index inside the table.
    if (e.stageGroup == 0 || e.stageGroup > STAGE_GROUPS || (s32)sStages[e.stageGroup - 1] != stage) continue;
    // The direction follows the table index j, so it doesn't depend on how many passengers were
    // placed before.
    FieldActor *a = CreateNewActorByParam(actors, e.x, e.z, j % 4, id, e.objCode, 2, zone);
    if (a) {
      SetActorSCRID(a, 5);
      // PassengerOf reads parameter 0 as the table index, and sub-command 26 returns parameter 1.
      SetActorUserParam(a, (s32)j, 0);
      SetActorUserParam(a, e.values[0], 1);
    }
    // Moves on even if no actor could be made, and stays at 255 once it gets there.
    if (id < 255) id++;
  }
}

// The result depends on two things, the sex and whether the version is 22 or 23; other versions
// share the pair 4 and 1.
u32 BSubway_GetPlayerObjCode(const PlayerInfo *info) {
  const bool female = info->sex != 0;
  if (info->version == 22 || info->version == 23) return female ? 240 : 231;
  return female ? 4 : 1;
}

static u32 Capped(u32 v) { return v > SHOWN_MAX ? SHOWN_MAX : v; }

// The result is null outside a ride, so those who call this test it before use.
static BSubwayScrWork *Work(GameData *gd) { return (BSubwayScrWork *)GameData_GetBSubwayScrWork(gd); }

// With op set it first writes bit 0 of the value into the flag, then returns the flag's state
// either way. A value of 2 therefore clears it. With op 0 it is a plain read.
static u16 StateBit(BSubwayScrWork *w, u16 bit, u32 op, u32 value) {
  if (op) w->flags = (u16)(value & 1 ? w->flags | bit : w->flags & ~bit);
  return (w->flags & bit) ? 1 : 0;
}

u32 Scrcmd_Bsubway_ClearWork(VM *, FieldScriptEnv *env) {
  BsubwayScr_ClearWorkPtr(FieldScriptEnv_GetGameSystem(env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Bsubway_CreateWork(VM *vm, FieldScriptEnv *env) {
  // The resume operand is a plain number, while the mode may come from a script variable; the two
  // reads must stay in this order.
  const u16 resume = VM_Read16(vm);
  const u16 mode = ScriptReadAny(vm, env);
  BsubwayScr_CreateWork(FieldScriptEnv_GetGameSystem(env), resume, mode);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Bsubway_FreeWork(VM *, FieldScriptEnv *env) {
  GameSystem *system = FieldScriptEnv_GetGameSystem(env);
  BsubwayScr_DeleteWork(system, Work(GSYS_GetGameData(system)));
  return SCRCMD_CONTINUE;
}

// The sub-commands that need no work.
static void FacilitySub(u32 sub, u32 p1, u32 p2, u16 *var, GameSystem *system, GameData *gd, FldActSys *actors,
                        BSubwayScrWork *w) {
  // The play, score and online data come from the save blocks and not from the work, which lets
  // these sub-commands run without a ride. The work is used just by 11 and by 39 to 42, and those
  // test it.
  SaveControl *save = GameData_GetSaveControl(gd);
  auto *play = (BSubwayPlayData *)SaveControl_GetBlockPtr(save, 56);
  auto *score = (BSubwayScoreData *)SaveControl_GetBlockPtr(save, 57);
  auto *wifi = (BSubwayWifiData *)SaveControl_GetBlockPtr(save, 58);
  EventWork *events = GameData_GetEventWork(gd);
  // p1 is tried as an actor id whatever the sub-command is, so actor may be null and each case
  // that uses it tests for that.
  FieldActor *actor = actors ? FindFieldActor(actors, p1) : nullptr;
  const u32 sex = getTrainerGender(GetGameDataPlayerInfo(gd));
  const u32 savedMode = BSubwayPlayData_GetData(play, BSWPLAY_MODE, nullptr);
  // An index past the table counts as naming no flag, the same as an entry of 11.
  const u32 flagNo = p1 < BSUBWAY_MODES ? sTable701a[p1] : (u32)SCORE_FLAG_NONE;
  Field *field = GSYS_GetField(system);
  switch (sub) {
  case 0: *var = (u16)BSubway_GetZonePlayMode(gd); break;
  case 1: PORT_ResetSystem(0, "BSubwayTool"); break;
  case 2: BSubwayPlayData_Init(play); break;
  case 3: *var = (u16)BSubwayPlayData_GetSaveFlag(play); break;
  // Makes the player's present zone and position the next zone. Facings 0 to 3 become directions 1
  // to 4, and any other facing becomes 0.
  case 4: {
    PlayerState *player = GameData_GetPlayerState(gd);
    const u32 facing = PlayerState_CalcDirection(player);
    ZoneSpawnInfo back{};
    CreateZoneChangeData(&back, player->zoneId, (u16)(facing < 4 ? facing + 1 : 0), player->pos.x, player->pos.y,
                         player->pos.z);
    GameData_SetNextZone(gd, &back);
    EventWork_FlagSet(events, FLAG_RETURN_POINT);
    break;
  }
  case 5: EventWork_FlagReset(events, FLAG_RETURN_POINT); break;
  case 6: *var = (u16)Capped(BSubwayScoreData_GetStreak(score, p1)); break;
  case 7: *var = (u16)BsubwayScr_ResetSavedPlay(system); break;
  // Rounds are stored from 0, so the first one is told as 1. This is the saved round; 11 asks the
  // ride's own play data.
  case 8: *var = (u16)(BSubwayPlayData_GetRound(play) + 1); break;
  // Reads the ride's round: without a ride it writes 0.
  case 11: *var = w ? (u16)(BSubwayPlayData_GetRound(w->playData) + 1) : 0; break;
  case 12: *var = FieldPlayer_GetObjCodeByForme(sex, 0); break;
  case 13:
    if (actor) SetActorHidden(actor, p2 != 0);
    break;
  // The last argument 0 makes SetFlag a query whose return is the answer. An index that names no
  // flag answers 1, as if its flag were set.
  case 14: *var = flagNo == SCORE_FLAG_NONE ? 1 : (u16)BSubwayScoreData_SetFlag(score, flagNo, 0); break;
  case 15:
    if (flagNo != SCORE_FLAG_NONE) BSubwayScoreData_SetFlag(score, flagNo, 1);
    break;
  case 16: *var = (u16)BSubwayScoreData_SetFlag(score, SCORE_FLAG_10, 0); break;
  case 17: BSubwayScoreData_SetFlag(score, SCORE_FLAG_10, 1); break;
  // An index past the tables starts nothing.
  case 18:
    // Both indexes come from the script and each is checked against its own table.
    if (field && p1 < TRAIN_EFFECT_KINDS && p2 < TRAIN_EFFECT_PARAMS)
      FieldGimmickBSubway_StartTrainEffect(field, sTable706c[p1], &sTable7054[p2]);
    break;
  case 19:
    if (field) FldeffBtrain_SetAnime(FieldGimmickBSubway_GetTrainEffect(field), p1);
    break;
  case 20:
    if (field) FldeffBtrain_SetHidden(FieldGimmickBSubway_GetTrainEffect(field), p1 != 0);
    break;
  case 21: *var = (u16)savedMode; break;
  case 22: *var = BsubwayScr_IsMultiMode(p1) ? 1 : 0; break;
  case 23:
    // The height is p2 moved into the upper half: 2 gives 0x20000. Height calculation is then
    // switched off for this actor until sub-command 24 switches it on again.
    if (actor) {
      VEC_Vec pos;
      CopyActorWPos(actor, &pos);
      pos.y = (FX_fx32)(p2 << 16);
      SetActorWPosAll(actor, &pos, GetActorFaceDir(actor));
      FldAct_SetHeightCalcDisabled(actor, 1);
    }
    break;
  case 24:
    if (actor) FldAct_SetHeightCalcDisabled(actor, 0);
    break;
  case 25: *var = actor ? 1 : 0; break;
  case 26: *var = actor ? (u16)GetActorUserParam(actor, 1) : 0; break;
  case 27: {
    // A rank of 0 is told as 1.
    const u32 rank = BSubwayScoreData_GetWifiRank(score);
    *var = (u16)(rank ? rank : 1);
    break;
  }
  case 28: *var = (u16)BsubwayScr_UpdateStageRank(score, system, 3); break;
  case 29: *var = (u16)BsubwayScr_UpdateStageRank(score, system, 4); break;
  case 30: *var = (u16)BSubwayScoreData_GetStage(score, p1); break;
  // The lowest bit is flipped, so this asks for the model of the other sex, while 12 asks for the
  // player's own.
  case 31: *var = FieldPlayer_GetObjCodeByExState(sex ^ 1, 0); break;
  case 32: {
    // Answers 1 as soon as one slot has a nonzero species; the loop stops there.
    BattleBoxSave *box = getBattleBox(save);
    u16 any = 0;
    for (u32 i = 0; i < BATTLE_BOX_SLOTS && !any; i++)
      any = QVL_VskGetParam(&box->slots[i], VP_SPECIES, nullptr) != 0 ? 1 : 0;
    *var = any;
    break;
  }
  case 33: case 200: case 203: *var = 0; break;
  case 34:
    if (field) FieldGimmickBSubway_StartTrainEffect(field, TRAIN_EFFECT_DEFAULT_KIND, &sTable7054[0]);
    break;
  case 35:
    if (actor) CheckSetActorFaceDir(actor, (s32)p2);
    break;
  case 36:
    if (actor) DisableActorMovement(actor);
    break;
  case 38: *var = (u16)BSubwayScoreData_HasStage(score, p1); break;
  // 39 tells whether there is an offer, and 40, 41 and 42 give its three values. Without an offer
  // 42 answers 4 and the rest answer 0.
  case 39: case 40: case 41: case 42: {
    // They read the ride's mode: without a ride they write 0.
    const PassengerEntry *e = w ? PassengerOf(actor) : nullptr;
    // In mode 4 an actor's parameter 0 is a place in the leader list, so the table entry found
    // with it would mean nothing.
    const bool offers = e && e->values[2] != 0 && w->mode != 4;
    if (!w) *var = 0;
    else if (sub == 39) *var = offers ? 1 : 0;
    else *var = offers ? e->values[sub - 40] : sub == 42 ? 4 : 0;
    break;
  }
  case 43: {
    // The whole list is loaded just to be counted, then released; no list counts as 0.
    void *leaders = BSubwayWifiData_AllocLeaders(wifi, BSUBWAY_WORK_HEAP);
    *var = leaders ? (u16)BSubwayWifiLeader_CountList(leaders) : 0;
    if (leaders) QJL_HeapFree(leaders);
    break;
  }
  // Takes the line from the present zone; sub-command 322 takes it from the saved mode instead.
  case 45: WarpToHall(gd, BSubway_GetZonePlayMode(gd)); break;
  // A nonzero p1 passes 1 and zero passes 2, because 0 is the query that 101 uses.
  case 100: BSubwayScoreData_SetFlag(score, SCORE_FLAG_ONLINE_SEEN, p1 ? 1 : 2); break;
  case 101: *var = (u16)BSubwayScoreData_SetFlag(score, SCORE_FLAG_ONLINE_SEEN, 0); break;
  case 106: *var = (u16)BSubwayWifiData_GetPlayerRank(wifi); break;
  case 107: *var = (u16)BSubwayWifiData_HasPlayers(wifi); break;
  case 108: {
    // SetData takes the value by address, so the low byte of p1 is copied into a variable of its
    // own first.
    const u8 v = (u8)p1;
    BSubwayPlayData_SetData(play, BSWPLAY_WIFI_CHALLENGE, &v);
    break;
  }
  case 109: *var = (u16)BSubwayPlayData_GetData(play, BSWPLAY_WIFI_CHALLENGE, nullptr); break;
  case 110: *var = (u16)BSubwayWifiData_HasLeaders(wifi); break;
  case 112: *var = (u16)BSubwayWifiData_GetLeaderRank(wifi); break;
  case 113: *var = (u16)BSubwayWifiData_GetLeaderRoom(wifi); break;
  default: break;
  }
}

// The ride's sub-commands.
// Writes the value to the script variable a link wait keeps.
static void WriteKeptVar(FieldScriptEnv *env, BSubwayScrWork *w, u16 value) {
  // Looks the variable up again by its number when the answer arrives, so no pointer has to be
  // kept during the wait. Sub-commands 402 and 406 store that number.
  u16 *var = ScriptWork_GetWkAddr(FieldScriptEnv_GetScriptWork(env), w->gameData, w->resultVarId);
  if (var) *var = value;
}

static BSubwayScrWork *EnvWork(FieldScriptEnv *env) { return Work(FieldScriptEnv_GetGameData(env)); }

// Like the other waits here, it returns 0 to be asked again and 1 when the script may go on. It
// answers 1 when the awaited timing has come and 0 when the link failed.
static int ScriptNative_BSubwayTimingWait(VM *, FieldScriptEnv *env) {
  BSubwayScrWork *w = EnvWork(env);
  if (!w) return 1;
  // Tested before the timing, so a broken link ends the wait and doesn't leave the script waiting
  // for the other side.
  if (QJL_NetErrCheck()) {
    WriteKeptVar(env, w, 0);
    return 1;
  }
  if (!BSubwayComm_IsTimingRecv(w->timingNo)) return 0;
  WriteKeptVar(env, w, 1);
  return 1;
}

static int ScriptNative_BSubwaySendWait(VM *, FieldScriptEnv *env) {
  BSubwayScrWork *w = EnvWork(env);
  // Tries the send on each call until it succeeds; the script gets no answer from it.
  return !w || BSubwayComm_Send(w) ? 1 : 0;
}

static int ScriptNative_BSubwayRecvWait(VM *, FieldScriptEnv *env) {
  BSubwayScrWork *w = EnvWork(env);
  if (!w) return 1;
  u16 value = 0;
  // The kept variable is written only once something has been received, so it holds its old value
  // during the wait.
  if (!BSubwayComm_CheckRecv(w, &value)) return 0;
  WriteKeptVar(env, w, value);
  return 1;
}

static int ScriptNative_BSubwayBattleRecSaveWait(VM *, FieldScriptEnv *env) {
  BSubwayScrWork *w = EnvWork(env);
  if (!w) return 1;
  // Runs on each call and is handed the same two words of the work every time; sub-command 346
  // clears them before the first one. Results 2 and 3 end the wait.
  const u32 r = BattleRec_FinishAndSaveSlot(w->gameData, BSUBWAY_WORK_HEAP, BSubway_GetModeRegulation(w->mode),
                                            Capped(w->recValue), 0, &w->recSaveWords[0], &w->recSaveWords[1]);
  return r == 2 || r == 3 ? 1 : 0;
}

// The entry menus: the parent answers 0, 1 or 2, the child 0 or 1.
static int EntryMenuWait(FieldScriptEnv *env, bool child) {
  BSubwayScrWork *w = EnvWork(env);
  if (!w) return 1;
  // A result of 0 means the menu is still open. Any other closes it and drops both pointers, so
  // the work keeps no reference to the freed menu or to the script's variable.
  const u32 r = CommEntryMenu_Update(w->entryMenu);
  if (r == 0) return 0;
  CommEntryMenu_Free(w->entryMenu);
  w->entryMenu = nullptr;
  // Result 1 is told as 0 and result 2 as 1. Any further result is 2 for the parent, but 1 for the
  // child.
  if (w->entryResult) *w->entryResult = r == 1 ? 0 : child || r == 2 ? 1 : 2;
  w->entryResult = nullptr;
  return 1;
}

static int ScriptNative_BSubwayParentEntryMenuWait(VM *, FieldScriptEnv *env) { return EntryMenuWait(env, false); }
static int ScriptNative_BSubwayChildEntryMenuWait(VM *, FieldScriptEnv *env) { return EntryMenuWait(env, true); }

// The applications' parameters live in the work: nothing to free on return.
static void KeepParam(ScrCmdOverlayWait *) {}

// The parameters are built in place inside byte arrays of the work, so both their size and their
// alignment have to fit.
static_assert(sizeof(BattleRecSelectCall) <= BSUBWAY_VIEWER_PARAM, "the viewer parameter");
static_assert(offsetof(BSubwayScrWork, viewerParam) % alignof(BattleRecSelectCall) == 0, "the viewer parameter");
// Sub-command 409 reads the mode back by its byte offset, so the offset is pinned here as well as
// the size.
static_assert(sizeof(IrcMatchCall) <= BSUBWAY_IR_PARAM && offsetof(IrcMatchCall, mode) == IR_RESULT_AT,
              "the infrared parameter");
static_assert(offsetof(BSubwayScrWork, irParam) % alignof(IrcMatchCall) == 0, "the infrared parameter");

// Replaces the record state and leaves the other flags alone; the shift binds before the mask, so
// excess bits of the state are cut off. State 0 is undecided, 1 no valid record, 2 a record
// present.
static void SetRecState(BSubwayScrWork *w, u32 state) {
  w->flags = (u16)((w->flags & ~BSWSTATE_REC_MASK) | (state << BSWSTATE_REC_SHIFT & BSWSTATE_REC_MASK));
}

// The ride's sub-commands; true when the script waits.
static bool ChallengeSub(u32 sub, u32 p1, u32 p2, u16 varId, u16 *var, u16 *scriptVar, VM *vm, FieldScriptEnv *env,
                         GameSystem *system, FldActSys *actors, BSubwayScrWork *w) {
  BSubwayPlayData *play = w->playData;
  // The mode from the play data, which can be read apart from w->mode. The cases below differ in
  // which of the two they use, so one can't simply replace the other.
  const u32 savedMode = BSubwayPlayData_GetData(play, BSWPLAY_MODE, nullptr);
  const u32 round = BSubwayPlayData_GetRound(play);
  switch (sub) {
  case 301: *var = (u16)BsubwayScr_SetSelectedMembers(w); break;
  case 302: *var = 0; break;
  case 303: *var = (u16)BsubwayScr_IsWinMax(w); break;
  case 304: BsubwayScr_SetLoseScore(system, w); break;
  case 305: BsubwayScr_SetClearScore(w, system); break;
  case 306: BsubwayScr_SaveRestPlayData(w); break;
  case 307: BsubwayScr_CreateRoundTrainers(w); break;
  case 308: *var = (u16)BsubwayScr_GetTrainerObjCode(w, p1); break;
  case 310: *var = w->mode; break;
  // Two bits of the flags hold this value: p1 = 5 is stored as 1, and 312 reads it back. 314 and
  // 315 do the same with three bits.
  case 311: w->flags = (u16)((w->flags & ~BSWSTATE_REWARD_MASK) | (p1 & 3) << BSWSTATE_REWARD_SHIFT); break;
  case 312: *var = (u16)((w->flags & BSWSTATE_REWARD_MASK) >> BSWSTATE_REWARD_SHIFT); break;
  case 313: *var = (u16)BsubwayScr_AddBattlePoints(w); break;
  case 314: w->flags = (u16)((w->flags & ~BSWSTATE_PARTNER_MASK) | (p1 & 7) << BSWSTATE_PARTNER_SHIFT); break;
  case 315: *var = (u16)((w->flags & BSWSTATE_PARTNER_MASK) >> BSWSTATE_PARTNER_SHIFT); break;
  case 316: BsubwayScr_DrawTrainerNos(w); break;
  case 317: *var = p1 < BSUBWAY_MEMBER_SLOTS ? w->memberPos[p1] : 0; break;
  case 319:
    // The buffer and its count are reset together so that the count doesn't refer to cleared data.
    std::memset(w->recvBuffer, 0, sizeof w->recvBuffer);
    w->recvCount = 0;
    break;
  case 321: BsubwayScr_SavePlayDataMembers(w); break;
  case 323: BsubwayScr_LoadMembers(w); break;
  case 324: {
    const u8 v = (u8)p1;
    BSubwayPlayData_SetData(play, BSWPLAY_OWN_PARTY, &v);
    break;
  }
  case 325: BsubwayScr_ChangeCommMultiMode(w); break;
  case 326: *var = savedMode >= 5 && savedMode <= 8 ? 1 : 0; break;
  case 329: BSubway_PlacePassengers(w, w->gameData, actors, GSYS_GetField(system)); break;
  // 330 writes the bit and then answers with it, 331 just reads it; 337 and 338, and 354 and 355,
  // are such pairs too.
  case 330: case 331: *var = StateBit(w, BSWSTATE_FREE8, sub == 330, p1); break;
  case 332: *var = w->setup && w->setup->result == 1 ? 1 : 0; break;
  case 333: BsubwayScr_ClearStateBits(w); break;
  case 334: {
    ISS *iss = GameSystem_GetISS(system);
    ISSSwitchSys *switches = iss ? ISS_GetSwitchSys(iss) : nullptr;
    // Fades in one switch for each round so far, at most 8: round 3 asks for 1, 2 and 3, and round
    // 0 for none. Without a switch system the loop ends at once.
    for (u32 j = 1; switches && j <= round && j <= 8; j++) ISSSwitchSys_ReqSwitchFadeIn(switches, j);
    break;
  }
  case 335: BsubwayScr_CreatePartners(w, w->playerSex == 0); break;
  // 0 to 3 give the species and 4 to 7 the items, so 5 reads memberItems[1]. Anything higher gives
  // 0.
  case 336: *var = p1 < 4 ? w->memberSpecies[p1] : p1 < 8 ? w->memberItems[p1 - 4] : 0; break;
  case 337: case 338: *var = StateBit(w, BSWSTATE_LINK_COMMANDS, sub == 337, p1); break;
  case 339: {
    Regulation *regulation = VoskRegulation_LoadNew(BSubway_GetModeRegulation(savedMode), BSUBWAY_WORK_HEAP);
    // A nonzero setting means the battle box is checked in place of the party carried along.
    const bool fromBox = BSubwayPlayData_GetData(play, BSWPLAY_OWN_PARTY, nullptr) != 0;
    VoskParty *party = fromBox ? convertBoxedVoskSetToParty(getBattleBox(GameData_GetSaveControl(w->gameData)),
                                                            BSUBWAY_WORK_HEAP)
                               : GameData_GetParty(w->gameData);
    *var = regulation && party && VoskRegulation_CheckPartyCanEnter(regulation, party) < 2 ? 1 : 0;
    // The party converted from the box was allocated for this check and is released here; the
    // other one belongs to the game data and must stay.
    if (fromBox && party) QJL_HeapFree(party);
    if (regulation) QJL_HeapFree(regulation);
    break;
  }
  case 340: BsubwayScr_LoadPartyCopy(w); break;
  case 341: *var = (u16)BSubway_GetModeRegulation(savedMode); break;
  case 342: *var = (u16)BsubwayScr_GetMemberNum(savedMode); break;
  case 343:
    // The slot is examined only while the state is undecided, so repeated calls don't load it
    // again.
    if (!(w->flags & BSWSTATE_REC_MASK)) {
      u32 result = 0;
      SetRecState(w, BattleRec_IsSlotValid(GameData_GetSaveControl(w->gameData), BSUBWAY_WORK_HEAP, &result, 0) ? 2 : 1);
    }
    break;
  case 346:
    // The save starts from cleared words, and the state is set to 2 before the wait begins.
    w->recSaveWords[0] = w->recSaveWords[1] = 0;
    w->recValue = (u16)p1;
    SetRecState(w, 2);
    VM_SetNativeCallback(vm, ScriptNative_BSubwayBattleRecSaveWait);
    return true;
  // Only state 1 answers 0; an undecided state answers 1 just like a present record.
  case 344: *var = (w->flags & BSWSTATE_REC_MASK) >> BSWSTATE_REC_SHIFT == 1 ? 0 : 1; break;
  case 345:
    if (w->setup) {
      // The tool's overlay is loaded just around the one call that needs it.
      BattleRec_LoadToolOverlay();
      BattleRecTool_StoreSetup(w->setup);
      BattleRec_UnloadToolOverlay();
    }
    break;
  case 347:
    if (w->setup) {
      // The pointer is cleared after the free because 332, 345, 353 and 416 take a non-null setup
      // as usable.
      freeVSPlayerBlkClearPtr();
      BtlSetup_Free(w->setup);
      w->setup = nullptr;
    }
    break;
  case 348: {
    // Built inside the work, which has to outlive the viewer. KeepParam is passed as the return
    // handler for that reason: the memory is not a block of its own to be freed.
    auto *param = new (w->viewerParam) BattleRecSelectCall{
        w->gameData, 1, 0, 1, savedMode < BSUBWAY_MODES ? sTable7008[savedMode] : 0u, Capped(w->winCount)};
    CreateScrCmdOverlayProcess(vm, env, BATTLE_REC_SELECT_OVERLAY, &BtlRecSelProcFunctions, param, KeepParam, nullptr);
    return true;
  }
  case 350: FieldGimmickBSubway_StopShake(GSYS_GetField(system)); break;
  case 349: {
    const u8 zero = 0;
    BSubwayPlayData_SetData(play, BSWPLAY_ROUND, &zero);
    BSubwayScoreData_ResetStage(w->scoreData, savedMode);
    break;
  }
  case 351: {
    // Multi modes have two trainers a round: in round 3, p1 = 1 reads number 7. Other modes ignore
    // p1 and read number 3. An index past the list gives 0.
    const u32 at = BsubwayScr_IsMultiMode(savedMode) ? 2 * round + p1 : round;
    *var = at < BSUBWAY_TRAINER_NOS ? (u16)w->trainerNos[at] : 0;
    break;
  }
  case 353: {
    // The record gets the health lost, as the party's total maximum less its total left. Three
    // members with a maximum of 100 and 60, 0 and 100 left give 300 - 160 = 140.
    if (!w->setup) break;
    u32 hp = 0, maxHp = 0;
    if (VoskParty *party = w->setup->parties[0]) {
      for (u32 i = 0; i < VoskParty_GetVskCount(party); i++) {
        PartyVsk *c = VoskParty_GetVsk(party, i);
        hp += VoskParty_GetParam(c, VP_HP, nullptr);
        maxHp += VoskParty_GetParam(c, VP_MAX_HP, nullptr);
      }
    }
    BSubwayPlayData_AddWifiRecord(play, w->setup->resultStats[9], w->setup->resultStats[0], maxHp - hp);
    break;
  }
  case 354: case 355: *var = StateBit(w, BSWSTATE_FREE12, sub == 354, p1); break;
  case 356: *var = (u16)BSubwayPlayData_GetData(play, BSWPLAY_OWN_PARTY, nullptr); break;
  case 357:
    // The round and the win count go up together, and the script is told the new count, capped at
    // 9999.
    BSubwayPlayData_IncRound(play);
    BsubwayScr_IncWinCount(w);
    *var = (u16)Capped(w->winCount);
    break;
  case 358: *var = (u16)Capped(w->winCount); break;
  case 359:
    // A stage already under way keeps its round and win count; both are reset only when a new one
    // starts.
    if (!BSubwayScoreData_HasStage(w->scoreData, savedMode)) {
      BSubwayScoreData_StartStage(w->scoreData, savedMode);
      BSubwayPlayData_ResetRound(play);
      BsubwayScr_ClearWinCount(w);
    }
    break;
  case 322:
    if (savedMode < BSUBWAY_MODES) WarpToHall(w->gameData, savedMode);
    break;
  case 400:
    // A link that already has the commands flag set just gets its commands added; otherwise the
    // network is started first.
    if (w->flags & BSWSTATE_LINK_COMMANDS) BSubwayComm_AddCommands(w);
    else BSubwayComm_InitNet(w);
    break;
  case 402:
    // The number and the variable are stored before the timing is sent, because the wait reads
    // both from the work.
    w->timingNo = (u8)p1;
    w->resultVarId = varId;
    BSubwayComm_SendTiming(p1);
    VM_SetNativeCallback(vm, ScriptNative_BSubwayTimingWait);
    return true;
  case 405:
    BSubwayComm_SetSendData(w, p1, p2);
    VM_SetNativeCallback(vm, ScriptNative_BSubwaySendWait);
    return true;
  case 406:
    // The received value goes to the variable kept here, not to var, which may be a local of the
    // calling command.
    BSubwayComm_SetRecvMode(w, p1);
    w->resultVarId = varId;
    VM_SetNativeCallback(vm, ScriptNative_BSubwayRecvWait);
    return true;
  case 403: case 404:
    // Takes the script's own variable, which may be null. var could point to a local of
    // Scrcmd_Bsubway_Tool, which is gone when the menu is answered.
    w->entryResult = scriptVar;
    w->entryMenu = CommEntryMenu_Create(GetGameDataPlayerInfo(w->gameData), GSYS_GetField(system), 2, 2,
                                        BSUBWAY_WORK_HEAP, sub == 404, 2, nullptr);
    VM_SetNativeCallback(vm, sub == 403 ? ScriptNative_BSubwayParentEntryMenuWait : ScriptNative_BSubwayChildEntryMenuWait);
    return true;
  case 407: *var = (u16)GameData_GetNetID(w->gameData); break;
  case 408: {
    // The bytes are cleared and the parameter is built in place. The mode starts as 11, and after
    // the process has run 409 reads the same field as its result.
    std::memset(w->irParam, 0, sizeof w->irParam);
    auto *param = new (w->irParam) IrcMatchCall{};
    param->gameData = w->gameData;
    param->mode = 11;
    CreateScrCmdOverlayProcess(vm, env, IRC_MATCH_OVERLAY, &IRCBATTLEMATCH_PROC_FUNCTIONS, param, KeepParam, nullptr);
    return true;
  }
  case 410: {
    PlayerInfo partner;
    // The partner's data is copied from the work's bytes into a real PlayerInfo before any
    // function uses it, here and in 411 and 412.
    std::memcpy(&partner, w->partnerInfo, sizeof partner);
    Misc_AddMetTrainer((MiscBlock *)getHollow_RivalData(GameData_GetSaveControl(w->gameData)), getTrainerID(&partner));
    break;
  }
  case 411: case 412: {
    PlayerInfo partner;
    std::memcpy(&partner, w->partnerInfo, sizeof partner);
    // Both machines agree on the order: 411 gives the model of the player with net id 0 and 412
    // the other's. On net id 0, 411 takes the own player; on net id 1 it takes the partner.
    const bool partnerFirst = (GameData_GetNetID(w->gameData) != 0) == (sub == 411);
    *var = (u16)BSubway_GetPlayerObjCode(partnerFirst ? &partner : GetGameDataPlayerInfo(w->gameData));
    break;
  }
  case 416: *var = w->setup && BattleRec_IsVersionSupported(w->setup->commonVersion) ? 1 : 0; break;
  case 413: QJL_NetErrMarkShown(); break;
  case 414: GSYS_SetNetErrorPending(system, TRUE); break;
  case 415: *var = QJL_NetErrCheck() ? 1 : 0; break;
  case 409: {
    u32 code;
    // 11, the value that 408 put in, answers 0; 12 answers 1 and 13 answers 2. Any other code
    // answers 1.
    std::memcpy(&code, w->irParam + IR_RESULT_AT, 4);
    *var = code == 11 ? 0 : code == 12 ? 1 : code == 13 ? 2 : 1;
    break;
  }
  default: break;
  }
  return false;
}

// Holds a pointer to the ride's work without owning it, so the work must not be freed until the
// event has ended.
struct CommEndWork {
  BSubwayScrWork *work;
};

// Ends the link: the parent waits for the child to leave first.
static BOOL EventBSubwayCommEnd_Callback(GameEvent *, int *seq, void *data) {
  BSubwayScrWork *w = ((CommEndWork *)data)->work;
  switch (*seq) {
  case 0:
    // The child is about to leave on purpose, so the parent first stops treating a disconnection
    // as an error.
    if (QJL_NetIsParent()) QJL_NetSetDisconnectError(FALSE);
    if (w->flags & BSWSTATE_LINK_COMMANDS) BSubwayComm_RemoveCommands(w);
    *seq = 1;
    return FALSE;
  case 1:
    // The parent stays in this step while more than one machine is counted; a child goes straight
    // on to leave.
    if (QJL_NetIsParent() && QJL_NetGetNegotiatedCount() > 1) return FALSE;
    QJL_NetExit(nullptr);
    *seq = 2;
    return FALSE;
  // Once the exit has been asked for, the event ends when the network reports that it is down.
  default: return QJL_NetIsEnded();
  }
}

GameEvent *EventBSubwayCommEnd_Create(GameSystem *system, BSubwayScrWork *work) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventBSubwayCommEnd_Callback, sizeof(CommEndWork));
  ((CommEndWork *)GameEvent_GetData(event))->work = work;
  return event;
}

// The event's state between frames. The result may be null, in which case the question is asked
// but its answer is not stored.
struct MsgWindowWork {
  FieldScriptEnv *env;
  u16 *result;
  ListMenuUI *menu;
  u32 option;
};

// The facility's yes/no question: a frame's pause, then the menu until it
// is answered (0 yes, 1 anything else).
static BOOL EventBSubwayMsgWindow_Callback(GameEvent *, int *seq, void *data) {
  auto *w = (MsgWindowWork *)data;
  switch (*seq) {
  case 0:
    FieldScriptEnv_SetWaitCounter(w->env, 1);
    *seq = 1;
    return FALSE;
  case 1:
    // The menu is made only after the wait counter has run out, and its pointer is kept for the
    // steps that follow.
    if (!FieldScriptEnv_UpdateWaitCounter(w->env)) return FALSE;
    w->menu = MsgBGPrinter_CreateYesNoMenu(FieldScriptEnv_GetMsgBGSys(w->env), w->option);
    *seq = 2;
    return FALSE;
  default: {
    const u32 answer = MsgBGPrinter_YesNoMenuMain(w->menu);
    // 2 means that the player hasn't answered yet, so the event stays in this step.
    if (answer == 2) return FALSE;
    if (w->result) *w->result = answer != 0 ? 1 : 0;
    MsgBGPrinter_DeleteMenuFunc(w->menu);
    w->menu = nullptr;
    return TRUE;
  }
  }
}

GameEvent *EventBSubwayMsgWindow_Create(GameSystem *system, FieldScriptEnv *env, u32 option, u16 *result) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventBSubwayMsgWindow_Callback, sizeof(MsgWindowWork));
  auto *w = (MsgWindowWork *)GameEvent_GetData(event);
  w->env = env;
  w->result = result;
  w->option = option;
  return event;
}

// The sub-commands that hand the script an event; none for the others.
static GameEvent *StartEvent(u32 sub, u32 p1, u32 p2, u16 *var, FieldScriptEnv *env, GameSystem *system,
                             FldActSys *actors, BSubwayScrWork *w) {
  // Asked before the other handlers. A null means that the number starts no event or that what it
  // needs is absent; the caller then goes on to FacilitySub or ChallengeSub, which do nothing for
  // these numbers.
  switch (sub) {
  case 37: {
    // The greeting needs its leader's actor: without it nothing is said.
    FieldActor *actor = actors ? FindFieldActor(actors, p1) : nullptr;
    // Passes the list index that PlaceLeaders stored in the actor, and the actor's id.
    return actor ? EventBSubwayLeaderMsg_Create(system, (u32)GetActorUserParam(actor, 0), p1) : nullptr;
  }
  case 44: return EventBSubwayMsgWindow_Create(system, env, p1 == 1, var);
  case 103: case 104: case 105: {
    // 103, 104 and 105 become kinds 0, 1 and 2.
    WifiBSubwayArgs args{sub - 103u, var};
    return GameEvent_CreateOverlayDelegate(system, WIFI_EVENT_OVERLAY, EventWifiBSubway_CreateFromArgs, &args);
  }
  case 111: return EventBSubwayRecords_Create(system);
  default: break;
  }
  // The events from here on use the work, so without a ride they are not started.
  if (!w || sub < FIRST_WORK_SUB) return nullptr;
  switch (sub) {
  case 300: {
    BSubwayPlayData *play = w->playData;
    return EventBSubwayVoskSelect_Create(w, system, play && BSubwayPlayData_GetData(play, BSWPLAY_OWN_PARTY, nullptr));
  }
  case 309: return EventBSubwayBattle_Create(w, system, GSYS_GetField(system));
  case 401: return EventBSubwayCommEnd_Create(system, w);
  // A script's opponent past the two the work holds has nothing to say.
  case 320: return p1 < 2 ? EventBSubwayTrainerMsg_Create(w, system, p1, p2, 5) : nullptr;
  // The same event as 320 with 6 in place of 5 as its last argument, and with the same limit on
  // the opponent.
  case 352: return p1 < 2 ? EventBSubwayTrainerMsg_Create(w, system, p1, p2, 6) : nullptr;
  default: return nullptr;
  }
}

u32 Scrcmd_Bsubway_Tool(VM *vm, FieldScriptEnv *env) {
  // The five reads must keep the script's order. The last is the variable's number, not its value,
  // so that a wait can look the variable up later.
  const u16 sub = VM_Read16(vm);
  const u16 p1 = ScriptReadAny(vm, env);
  const u16 p2 = ScriptReadAny(vm, env);
  const u16 varId = VM_Read16(vm);
  GameSystem *system = FieldScriptEnv_GetGameSystem(env);
  GameData *gd = GSYS_GetGameData(system);
  // Events and waits that answer later keep the script's own variable (or
  // none); the immediate answers may go to a local stand-in.
  u16 *scriptVar = ScriptWork_GetWkAddr(FieldScriptEnv_GetScriptWork(env), gd, varId);
  u16 none = 0;
  // Lets the immediate sub-commands write their answer without a null test; with no script
  // variable it is dropped when the command returns.
  u16 *var = scriptVar ? scriptVar : &none;
  BSubwayScrWork *w = Work(gd);
  FldActSys *actors = GetScrEnvActorSys(env);
  if (sub > LAST_SUB) return SCRCMD_CONTINUE;
  // Events get scriptVar and not var, since they write after this function has returned.
  if (GameEvent *event = StartEvent(sub, p1, p2, scriptVar, env, system, actors, w)) {
    ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), event);
    return SCRCMD_WAIT;
  }
  // Below 300 the work may be null and is passed on as it is; from 300 on a null work skips the
  // call and the script continues.
  if (sub < FIRST_WORK_SUB) FacilitySub(sub, p1, p2, var, system, gd, actors, w);
  else if (w && ChallengeSub(sub, p1, p2, varId, var, scriptVar, vm, env, system, actors, w)) return SCRCMD_WAIT;
  return SCRCMD_CONTINUE;
}

// A command is found by its place in this table, so the order and the size of 4 are part of what
// scripts rely on.
QZ_MACHDATA VMCmdFunc BSUBWAY_SCRIPT_COMMANDS[4] = {
    Scrcmd_Bsubway_ClearWork, Scrcmd_Bsubway_CreateWork, Scrcmd_Bsubway_FreeWork, Scrcmd_Bsubway_Tool,
};

} // namespace QZ_NS
