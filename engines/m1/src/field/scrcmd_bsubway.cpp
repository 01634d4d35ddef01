// The battle subway's script commands: create, clear and free the work, and
// the multi-purpose command whose first operand picks one of its
// sub-commands. Sub-commands from 300 need the work and do nothing without
// it; numbers the table doesn't hold do nothing and don't wait.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/battle_box.h"
#include "m1/battle_rec.h"
#include "m1/bsubway_scr.h"
#include "m1/btl_setup.h"
#include "m1/event_work.h"
#include "m1/field_actor.h"
#include "m1/fieldmap.h"
#include "m1/field_player_core.h"
#include "m1/player_info.h"
#include "m1/player_save.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/iss.h"
#include "m1/misc_save.h"
#include "m1/net_command.h"
#include "m1/net_err.h"
#include "m1/qjl_net.h"
#include "m1/save_control.h"
#include "m1/script_work.h"
#include "m1/subway_save.h"
#include "m1/vm.h"
#include "m1/vsk.h"

namespace QZ_NS {

enum : u32 { BSUBWAY_FLAG_MAP = 16, BSUBWAY_PASSENGER_STAGES = 22 };

// The score flag of each script flag number; 11 is none.
QZ_MACHDATA static u16 sFlagMap[BSUBWAY_FLAG_MAP];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_bsubway_sFlagMap", sFlagMap, "u16")
// The train's passengers: appearance, stage-table index (from 1), x, a
// field not read, z and the script's values a, b, c; 0xFFFF ends them.
QZ_MACHDATA static u16 sPassengers[BSUBWAY_PASSENGERS * 8];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_bsubway_sPassengers", sPassengers, "u16*8")
QZ_MACHDATA static u32 sPassengerStages[BSUBWAY_PASSENGER_STAGES];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_bsubway_sPassengerStages", sPassengerStages, "u32")
// Each mode's boarding zone and the player's place in it.
QZ_MACHDATA static u32 sBoardingZones[BSUBWAY_MODES];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_bsubway_sBoardingZones", sBoardingZones, "u32")
QZ_MACHDATA static u32 sBoardingPositions[BSUBWAY_MODES * 3];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_bsubway_sBoardingPositions", sBoardingPositions, "u32*3")

namespace {

enum : u32 {
  NO_FLAG = 11,
  FLAG_RETURN_WARP = 2406,
  SHOWN_MAX = 9999,
  SUB_NEEDS_WORK = 300,
  SUB_LAST = 501,
  RESULT_OK = 1,
  FIRST_PASSENGER_ID = 128,
  LAST_PASSENGER_ID = 255,
  PASSENGER_MOVE_CODE = 2,
  PASSENGER_SCRIPT = 5,
  MODE_ONLINE = 4,
  NO_APPEARANCE = 0xFFFF,
};

// Rows are eight values wide, so row 3 starts at value 24. Nothing is checked here: callers keep j
// below BSUBWAY_PASSENGERS.
const u16 *Passenger(u32 j) { return &sPassengers[8 * j]; }

// The return warp set to the boarding zone of `mode`.
void WarpToBoarding(GSYS *gsys, u32 mode) {
  GameData *gd = GSYS_GetGameData(gsys);
  // Each mode has three coordinates, so mode 2 uses values 6 to 8. Neither boarding table is range
  // checked here, so mode must be below BSUBWAY_MODES; sub-command 322 tests that before calling.
  // The coordinates go in without a shift.
  const u32 *at = &sBoardingPositions[3 * mode];
  ZoneSpawnInfo next;
  CreateZoneChangeData(&next, sBoardingZones[mode], 4, (s32)at[0], (s32)at[1], (s32)at[2]);
  GameData_SetNextZone(gd, &next);
  EventWork_FlagSet(GameData_GetEventWork(gd), FLAG_RETURN_WARP);
}
u32 PlayerGender(GSYS *gsys) {
  return getTrainerGender((const PlayerInfo *)GetGameDataPlayerInfo(GSYS_GetGameData(gsys)));
}

// Null both when no field is loaded and when no actor has the id, so the sub-commands test a
// single pointer for both cases.
FldActor *ActorOf(GSYS *gsys, u32 id) {
  Field *field = (Field *)GSYS_GetField(gsys);
  return field ? FindFieldActor(Field_GetActorSystem(field), (u16)id) : nullptr;
}

GSYS *SystemOf(void *env) { return ScriptWork_GetGameSystem(FieldScriptEnv_GetScriptWork((FieldScriptEnv *)env)); }
BSubwayScrWork *WorkOf(GSYS *gsys) { return (BSubwayScrWork *)GameData_GetBSubwayScrWork(GSYS_GetGameData(gsys)); }
BSubwayPlayData *PlayOf(GSYS *gsys) {
  return (BSubwayPlayData *)SaveControl_GetBlockPtr(GameData_GetSaveControl(GSYS_GetGameData(gsys)), 57);
}
BSubwayScoreData *ScoreOf(GSYS *gsys) {
  return (BSubwayScoreData *)GameData_GetBSubwayScoreData(GSYS_GetGameData(gsys));
}
BSubwayWifiData *WifiOf(GSYS *gsys) { return (BSubwayWifiData *)GameData_GetBSubwayWifiData(GSYS_GetGameData(gsys)); }
// Clamps before narrowing, so a large count shows as 9999 instead of wrapping in 16 bits: 70000
// would otherwise become 4464.
u16 Shown(u32 v) { return (u16)(v > SHOWN_MAX ? SHOWN_MAX : v); }
// Numbers from 16 up count as unmapped, which keeps the lookup inside the table.
u32 MappedFlag(u32 p1) { return p1 < BSUBWAY_FLAG_MAP ? sFlagMap[p1] : (u32)NO_FLAG; }
u32 PlayMode(GSYS *gsys) { return BSubwayPlayData_GetData(PlayOf(gsys), BSWPLAY_MODE, nullptr); }

// The variable a wait writes once it ends.
u16 *ResultVar(void *env, u16 id) {
  ScriptWork *script = FieldScriptEnv_GetScriptWork((FieldScriptEnv *)env);
  return ScriptWork_GetWkAddr(script, GSYS_GetGameData(ScriptWork_GetGameSystem(script)), id);
}

// Ends the wait by returning TRUE. The net error is tested first, so a broken connection ends the
// wait with 0 rather than leaving the script waiting for a timing that may not come; 1 means the
// timing arrived.
BOOL ScriptNative_BSubwayTimingWait(VM *vm, void *env) {
  BSubwayScrWork *work = WorkOf(SystemOf(env));
  u16 *out = ResultVar(env, work->resultVar);
  if (GetPendingNetError()) {
    if (out) *out = 0;
    return TRUE;
  }
  if (!BSubwayComm_IsTimingRecv(work->timing)) return FALSE;
  if (out) *out = 1;
  return TRUE;
}

// Tries the send again on each call until it reports success; no result variable is written.
BOOL ScriptNative_BSubwaySendWait(VM *, void *env) { return BSubwayComm_Send(WorkOf(SystemOf(env))); }

BOOL ScriptNative_BSubwayRecvWait(VM *vm, void *env) {
  BSubwayScrWork *work = WorkOf(SystemOf(env));
  u16 value = 0;
  if (!BSubwayComm_CheckRecv(work, &value)) return FALSE;
  // If a net error is pending when the receive ends, the script's variable keeps its old value, so
  // the script must not take it for received data.
  if (u16 *out = ResultVar(env, work->resultVar); out && !GetPendingNetError()) *out = value;
  return TRUE;
}

// Sub-commands that need no work; false for a number the table lacks.
bool RunSaveRows(GSYS *gsys, u32 sub, u32 p1, u32 p2, u16 *out) {
  GameData *gd = GSYS_GetGameData(gsys);
  BSubwayPlayData *play = PlayOf(gsys);
  BSubwayScoreData *score = ScoreOf(gsys);
  // Results are cut to 16 bits, and dropped when the script's operand gave no variable.
  const auto put = [out](u32 v) {
    if (out) *out = (u16)v;
  };
  (void)p2;
  switch (sub) {
    case 0: put(BSubway_GetZonePlayMode(GSYS_GetPlayerState(gsys)->zoneId)); return true;
    case 2: BSubwayPlayData_Init(play); return true;
    case 4: {
      PlayerState *state = GSYS_GetPlayerState(gsys);
      const u32 face = PlayerState_CalcDirection(state);
      ZoneSpawnInfo here;
      // Saves the player's own spot as the return point. Directions 0 to 3 are stored as 1 to 4,
      // so 2 becomes 3; anything else is stored as 0.
      CreateZoneChangeData(&here, state->zoneId, face < 4 ? face + 1 : 0, state->pos.x, state->pos.y, state->pos.z);
      GameData_SetNextZone(gd, &here);
      EventWork_FlagSet(GameData_GetEventWork(gd), FLAG_RETURN_WARP);
      return true;
    }
    case 3: put(BSubwayPlayData_GetSaveFlag(play)); return true;
    case 5: EventWork_FlagReset(GameData_GetEventWork(gd), FLAG_RETURN_WARP); return true;
    case 6: put(Shown(BSubwayScoreData_GetStreak(score, p1))); return true;
    case 7: {
      const u32 mode = BSubwayPlayData_GetData(play, BSWPLAY_MODE, nullptr);
      BSubwayPlayData_ResetRound(play);
      BSubwayScoreData_ResetStage(score, mode);
      put(mode);
      return true;
    }
    // The saved round counts from 0 and the script's from 1: before the first win the script reads
    // 1.
    case 8: put(BSubwayPlayData_GetRound(play) + 1); return true;
    case 12: put(FieldPlayer_GetObjCodeByForme(PlayerGender(gsys), 0)); return true;
    // The flag is 1 for gender 0 and 0 otherwise, the reverse of the gender that sub-command 12
    // passes.
    case 31: put(FieldPlayer_GetObjCodeByExState(PlayerGender(gsys) == 0 ? 1 : 0, 0)); return true;
    case 45: WarpToBoarding(gsys, BSubway_GetZonePlayMode(GSYS_GetPlayerState(gsys)->zoneId)); return true;
    case 13:
      if (FldActor *a = ActorOf(gsys, p1)) SetActorHidden(a, p2 != 0);
      return true;
    case 25: put(ActorOf(gsys, p1) != nullptr); return true;
    case 26: {
      FldActor *a = ActorOf(gsys, p1);
      // User parameter 1 is the script value a that BSubway_PlacePassengers stored on the actor; a
      // missing actor reads as 0.
      put(a ? (u32)GetActorUserParam(a, 1) : 0);
      return true;
    }
    case 35:
      if (FldActor *a = ActorOf(gsys, p1)) SetActorFaceDir(a, (s32)p2);
      return true;
    case 14: {
      const u32 flag = MappedFlag(p1);
      // An unmapped number answers 1 without touching the score data. For example, p1 of 20 is
      // past the map, becomes NO_FLAG and gives 1.
      put(flag == NO_FLAG ? 1 : BSubwayScoreData_SetFlag(score, flag, 0));
      return true;
    }
    case 15:
      if (MappedFlag(p1) != NO_FLAG) BSubwayScoreData_SetFlag(score, MappedFlag(p1), 1);
      return true;
    case 16: put(BSubwayScoreData_SetFlag(score, 10, 0)); return true;
    case 17: BSubwayScoreData_SetFlag(score, 10, 1); return true;
    case 21: put(PlayMode(gsys)); return true;
    case 22: put(BsubwayScr_IsMultiMode(p1)); return true;
    case 27: {
      const u32 rank = BSubwayScoreData_GetWifiRank(score);
      // Rank 0 is reported as 1, so the script sees no rank below 1.
      put(rank ? rank : 1);
      return true;
    }
    case 28: put(BsubwayScr_UpdateStageRank(score, gsys, 3)); return true;
    case 29: put(BsubwayScr_UpdateStageRank(score, gsys, 4)); return true;
    case 30: put(BSubwayScoreData_GetStage(score, p1)); return true;
    case 32: put(BattleBoxSave_HasVsk(getBattleBox(GameData_GetSaveControl(gd)))); return true;
    case 33:
    case 200:
    case 203:
    case 302: put(0); return true;
    case 38: put(BSubwayScoreData_HasStage(score, p1)); return true;
    case 39:
    case 40:
    case 41:
    case 42: {
      FldActor *a = ActorOf(gsys, p1);
      BSubwayScrWork *work = WorkOf(gsys);
      // These four are numbered below 300, so Scrcmd_Bsubway_Tool hasn't tested the work for them;
      // it has to be tested here, along with the actor.
      if (!a || !work) {
        put(0);
        return true;
      }
      // User parameter 0 holds the actor's row in the passenger table, as written when it was
      // placed.
      const u32 index = (u32)GetActorUserParam(a, 0);
      if (sub == 39) {
        put(BSubwayCmd_IsNpcEntryAvailable(work, index));
        return true;
      }
      u16 v[3];
      BSubwayCmd_GetNpcEntryInfo(work, index, &v[0], &v[1], &v[2]);
      // Sub-commands 40, 41 and 42 pick the row's values a, b and c in that order.
      put(v[sub - 40]);
      return true;
    }
    case 100: BSubwayScoreData_SetFlag(score, 1, p1 ? 1 : 2); return true;
    case 101: put(BSubwayScoreData_SetFlag(score, 1, 0)); return true;
    case 106: put(BSubwayWifiData_GetPlayerRank(WifiOf(gsys))); return true;
    case 107: put(BSubwayWifiData_HasPlayers(WifiOf(gsys))); return true;
    case 108: {
      // The setter takes a pointer to the value, so the operand is first cut to a byte: 256 would
      // be stored as 0.
      const u8 flag = (u8)p1;
      BSubwayPlayData_SetData(play, BSWPLAY_RANK_CHECK, &flag);
      return true;
    }
    case 109: put(BSubwayPlayData_GetData(play, BSWPLAY_RANK_CHECK, nullptr)); return true;
    case 110: put(BSubwayWifiData_HasLeaders(WifiOf(gsys))); return true;
    case 112: put(BSubwayWifiData_GetLeaderRank(WifiOf(gsys))); return true;
    case 113: put(BSubwayWifiData_GetLeaderRoom(WifiOf(gsys))); return true;
    default: return false;
  }
}

// Sub-commands from 300, on the work; the value is 1 when the script waits.
u32 RunWorkRows(VM *vm, void *env, GSYS *gsys, BSubwayScrWork *w, u32 sub, u32 p1, u32 p2, u16 resultId, u16 *out) {
  BSubwayPlayData *play = w->playData;
  const auto put = [out](u32 v) {
    if (out) *out = (u16)v;
  };
  // Only the lowest bit of `on` counts: 3 sets the mask, 2 clears it. The other state bits are
  // kept, since the one word is shared by several sub-commands.
  const auto bit = [w](u32 mask, u32 on) { w->state = (u16)(on & 1 ? w->state | mask : w->state & ~mask); };
  switch (sub) {
    case 301: put(BsubwayScr_SetSelectedMembers(w)); break;
    case 303: put(BsubwayScr_IsWinMax(w)); break;
    case 304: BsubwayScr_SetLoseScore(w); break;
    case 305: BsubwayScr_SetClearScore(w); break;
    case 306: BsubwayScr_SaveRestPlayData(w); break;
    case 307: BsubwayScr_CreateRoundTrainers(w); break;
    case 308: put(BsubwayScr_GetTrainerObjCode(w, p1)); break;
    case 309:
      ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork((FieldScriptEnv *)env),
                           EventBSubwayBattle_Create(w, gsys, GSYS_GetField(gsys)));
      // The battle runs as an event called from the script, which has to wait until it is over.
      return 1;
    case 310: put(w->mode); break;
    // A two-bit value stored from bit 1 up: p1 of 2 puts 4 in the state, and sub-command 312
    // shifts it back to 2. Higher operand bits are masked off so they can't spill into
    // neighbouring fields.
    case 311: w->state = (u16)((w->state & ~BSWSTATE_FLAT_POINTS) | (p1 & 3) << 1); break;
    case 312: put((w->state & BSWSTATE_FLAT_POINTS) >> 1); break;
    case 313: put(BsubwayScr_AddBattlePoints(w)); break;
    case 314: w->state = (u16)((w->state & ~BSWSTATE_PARTNER) | (p1 & 7) << BSWSTATE_PARTNER_SHIFT); break;
    case 315: put(BSubwayWork_PartnerIndex(w)); break;
    case 316: BsubwayScr_DrawTrainerNos(w); break;
    case 317: put(p1 < BSUBWAY_MEMBERS ? w->memberPos[p1] : 0); break;
    case 319:
      w->recvCount = 0;
      std::memset(w->sendBuffer, 0, sizeof w->sendBuffer);
      break;
    case 321: BsubwayScr_SavePlayDataMembers(w); break;
    case 322:
      // The saved mode is checked because WarpToBoarding indexes its tables with it directly.
      if (PlayMode(gsys) < BSUBWAY_MODES) WarpToBoarding(gsys, PlayMode(gsys));
      break;
    case 323: BsubwayScr_LoadMembers(w); break;
    case 324: {
      const u8 flag = (u8)p1;
      BSubwayPlayData_SetData(play, BSWPLAY_BATTLE_BOX, &flag);
      break;
    }
    case 325: BsubwayScr_ChangeCommMultiMode(w); break;
    case 326: put(BsubwayScr_IsSuperMode(PlayMode(gsys))); break;
    case 329: BSubway_PlacePassengers(w, GSYS_GetGameData(gsys), nullptr, GSYS_GetField(gsys)); break;
    case 330: bit(BSWSTATE_SCRIPT_A, p1); break;
    case 331: put(w->state & BSWSTATE_SCRIPT_A ? 1 : 0); break;
    // Reads 0 for any other result and also when there is no battle setup, such as after
    // sub-command 347.
    case 332: put(w->setup && w->setup->result == RESULT_OK); break;
    case 334: {
      const u32 won = BSubwayPlayData_GetRound(play);
      ISSSwitchSys *sw = ISS_GetSwitchSys(GameSystem_GetISS(gsys));
      // Fades in one switch for each round won, numbered from 1 and at most 8: three wins request
      // switches 1, 2 and 3. With no wins, or no switch system, nothing is requested.
      for (u32 i = 1; sw && i <= won && i <= 8; i++) ISSSwitchSys_ReqSwitchFadeIn(sw, i);
      break;
    }
    case 333: BsubwayScr_ClearStateBits(w); break;
    case 335: BsubwayScr_CreatePartners(w, w->playerGender == 0); break;
    case 336: put(p1 < BSUBWAY_MEMBERS ? w->memberSpecies[p1] : 0); break;
    case 337: bit(BSWSTATE_ADD_COMMANDS, p1); break;
    case 338: put(w->state & BSWSTATE_ADD_COMMANDS ? 1 : 0); break;
    case 340: BsubwayScr_LoadPartyCopy(w); break;
    case 341: put(BSubway_GetModeRegulation(PlayMode(gsys))); break;
    case 342: put(BsubwayScr_GetMemberNum(PlayMode(gsys))); break;
    case 343:
      // The field is 0 until the record slot has been checked, then 1 for no valid record or 2 for
      // a valid one. The check therefore runs once, and later calls keep its answer until the bits
      // are cleared.
      if ((w->state & BSWSTATE_RECORD) == 0) {
        u32 result = 0;
        const bool stored = BattleRec_IsSlotValid(GameData_GetSaveControl(GSYS_GetGameData(gsys)), BSUBWAY_HEAP, &result, 0);
        w->state = (u16)((w->state & ~BSWSTATE_RECORD) | (stored ? 2u : 1u) << BSWSTATE_RECORD_SHIFT);
      }
      break;
    // Gives 0 only when the check found no valid record. A slot not yet checked also reads 1, so
    // sub-command 343 has to run first for the answer to mean anything.
    case 344: put((w->state & BSWSTATE_RECORD) >> BSWSTATE_RECORD_SHIFT == 1 ? 0 : 1); break;
    case 347:
      if (w->setup) {
        // The player blocks are released while the setup still exists. Clearing the pointer
        // afterwards makes a second call do nothing and keeps sub-command 332 from reading freed
        // memory.
        freeVSPlayerBlkClearPtr();
        BtlSetup_Free(w->setup);
        w->setup = nullptr;
      }
      break;
    case 349:
      BSubwayPlayData_ResetRound(play);
      BSubwayScoreData_ResetStage(w->scoreData, PlayMode(gsys));
      break;
    case 351: {
      const u32 n = BSubwayPlayData_GetRound(play);
      // Multi modes use two trainers a round, with p1 choosing between them: round 3 with p1 of 1
      // reads entry 7. Other modes use one, so round 3 reads entry 3 and p1 is ignored. Past the
      // end the answer is 0.
      const u32 at = BsubwayScr_IsMultiMode(PlayMode(gsys)) ? 2 * n + p1 : n;
      put(at < BSUBWAY_TRAINER_NOS ? (u16)w->trainerNos[at] : 0);
      break;
    }
    case 354: bit(BSWSTATE_SCRIPT_B, p1); break;
    case 355: put(w->state & BSWSTATE_SCRIPT_B ? 1 : 0); break;
    case 356: put(BSubwayPlayData_GetData(play, BSWPLAY_BATTLE_BOX, nullptr)); break;
    case 357:
      // Advances both the saved round and the work's win count. The script gets the new count,
      // capped at 9999; sub-command 358 reads it without advancing anything.
      BSubwayPlayData_IncRound(play);
      BsubwayScr_IncWinCount(w);
      put(Shown(w->winCount));
      break;
    case 358: put(Shown(w->winCount)); break;
    case 359:
      // A stage already under way is left alone, so its round and win count survive. Only when
      // there is none are they cleared for a new start.
      if (!BSubwayScoreData_HasStage(w->scoreData, PlayMode(gsys))) {
        BSubwayScoreData_StartStage(w->scoreData, PlayMode(gsys));
        BSubwayPlayData_ResetRound(play);
        BsubwayScr_ClearWinCount(w);
      }
      break;
    case 400:
      if (w->state & BSWSTATE_ADD_COMMANDS) BSubwayComm_AddCommands(w);
      else BSubwayComm_InitNet(w);
      break;
    case 402:
      // The timing and the result variable's id are kept in the work because the wait callback
      // receives only the VM and the script environment. Both must be set before the callback is
      // installed.
      w->timing = (u8)p1;
      w->resultVar = resultId;
      BSubwayComm_SendTiming(w->timing);
      VM_SetNativeCallback(vm, ScriptNative_BSubwayTimingWait);
      return 1;
    case 405:
      // The data must be in place before the wait starts, because the callback itself does the
      // sending.
      BSubwayComm_SetSendData(w, p1, (u16)p2);
      VM_SetNativeCallback(vm, ScriptNative_BSubwaySendWait);
      return 1;
    case 406:
      BSubwayComm_SetRecvMode(w, p1);
      // Shares resultVar with the timing wait, which works because the script is held at one wait
      // at a time.
      w->resultVar = resultId;
      VM_SetNativeCallback(vm, ScriptNative_BSubwayRecvWait);
      return 1;
    case 407: put((u32)NetSystem_GetNetId()); break;
    case 409: put(w->matching[0] == 11 ? 0 : w->matching[0] == 13 ? 2 : 1); break;
    case 410: {
      PlayerInfo partner;
      std::memcpy(&partner, w->partnerInfo, sizeof partner);
      Misc_AddMetTrainer(getHollow_RivalData(GameData_GetSaveControl(GSYS_GetGameData(gsys))), getIDAsUInt(&partner));
      break;
    }
    case 411:
    case 412: {
      // 411 the partner's look on a child, the player's on the parent; 412 the other.
      const bool child = NetSystem_GetNetId() != 0;
      // Net id 0 is the parent. On the child, 411 gives the partner, who is the parent; on the
      // parent it gives the player. Both machines therefore show the parent's player for 411 and
      // the child's for 412.
      const bool partner = sub == 411 ? child : !child;
      put(FieldPlayer_GetObjCodeByForme(partner ? w->partnerGender : PlayerGender(gsys), 0));
      break;
    }
    case 413: GSYS_SetNetErrorPending(gsys, FALSE); break;
    case 414: GSYS_SetNetErrorPending(gsys, TRUE); break;
    case 415: put(GSYS_IsNetErrorPending(gsys)); break;
    default: break;
  }
  return 0;
}

}  // namespace

// Returns 0 for every zone not listed, so 0 alone doesn't tell the caller that the player is in
// one of these zones. Mode 3 is never returned.
u32 BSubway_GetZonePlayMode(u32 zone) {
  switch (zone) {
    case 68: return 5;
    case 69: return 1;
    case 70: return 6;
    case 71: return 2;
    case 72: return 7;
    case 73: return 4;
    default: return 0;
  }
}

BOOL BSubwayCmd_IsNpcEntryAvailable(BSubwayScrWork *work, u32 index) {
  // A last value of 0 marks a row with no entry. The index is tested before the row is read, and
  // the online mode has no entries at all.
  return work->mode != MODE_ONLINE && index < BSUBWAY_PASSENGERS && Passenger(index)[7] != 0;
}

// Without an available entry the outputs are 0, 0 and 4, so the third value is never 0 and the
// caller can't use it to detect a missing entry.
void BSubwayCmd_GetNpcEntryInfo(BSubwayScrWork *work, u32 index, u16 *a, u16 *b, u16 *c) {
  if (!BSubwayCmd_IsNpcEntryAvailable(work, index)) {
    *a = 0, *b = 0, *c = 4;
    return;
  }
  *a = Passenger(index)[5], *b = Passenger(index)[6], *c = Passenger(index)[7];
}

u32 BSubwayCmd_GetActorParam1(FldActor *actor) { return (u32)GetActorUserParam(actor, 1); }

void BSubway_PlacePassengers(BSubwayScrWork *work, GameData *gd, FldActSys *actors, void *field) {
  // Callers may pass the actor system or just the field; sub-command 329 passes the field. With
  // neither, nobody is placed.
  if (!actors && field) actors = Field_GetActorSystem((Field *)field);
  if (!actors || work->mode == MODE_ONLINE) return;
  // Super modes have their own stages, three above the normal ones: stage 2 in a super mode looks
  // for passengers of stage 5.
  const u32 stage = BSubwayScoreData_GetStage(work->scoreData, work->mode) + (BsubwayScr_IsSuperMode(work->mode) ? 3 : 0);
  const u16 zone = GameData_GetPlayerState(gd)->zoneId;
  u32 id = FIRST_PASSENGER_ID;
  // The table is read to its rows even when no entry ends it.
  for (u32 j = 0; j < BSUBWAY_PASSENGERS && Passenger(j)[0] != NO_APPEARANCE; j++) {
    const u16 *e = Passenger(j);
    // Stage-table indexes count from 1, so 1 reads the first entry. Index 0 and indexes past the
    // table are skipped before the lookup, and so are passengers of another stage.
    if (e[1] == 0 || e[1] > BSUBWAY_PASSENGER_STAGES || sPassengerStages[e[1] - 1] != stage) continue;
    FldActor *a = CreateNewActorByParam(actors, e[2], e[4], j % 4, (u16)id, e[0], PASSENGER_MOVE_CODE, zone);
    if (a) {
      // These two parameters tie the actor to its row: sub-commands 39 to 42 look the row up
      // through parameter 0, and 26 reads parameter 1. Changing either slot here means changing
      // those too.
      SetActorUserParam(a, (s32)j, 0);
      SetActorUserParam(a, e[5], 1);
      SetActorSCRID(a, PASSENGER_SCRIPT);
    }
    // Ids run from 128 up to 255 and go no further. The number moves on even when the actor
    // couldn't be created, but not for rows skipped above.
    if (id < LAST_PASSENGER_ID) id++;
  }
}

u32 BSubway_GetModeRegulation(u32 mode) {
  // Modes 1 and 6 are settled before the multi-mode test, so they get 21 whatever that test would
  // say.
  if (mode == 1 || mode == 6) return 21;
  return BsubwayScr_IsMultiMode(mode) ? 22 : 20;
}

u32 Scrcmd_Bsubway_CreateWork(VM *vm, void *env) {
  // The operands differ in form: the first is a plain 16-bit value, where anything but 0 means
  // resume, and the second is read by ScriptReadAny. They must be read in this order to match the
  // script.
  const u16 resume = VM_Read16(vm);
  const u16 mode = ScriptReadAny(vm, env);
  BsubwayScr_CreateWork(SystemOf(env), resume != 0, mode);
  return 0;
}

u32 Scrcmd_Bsubway_ClearWork(VM *, void *env) {
  BsubwayScr_ClearWorkPtr(SystemOf(env));
  return 0;
}

u32 Scrcmd_Bsubway_FreeWork(VM *, void *env) {
  GSYS *gsys = SystemOf(env);
  BsubwayScr_DeleteWork(gsys, WorkOf(gsys));
  return 0;
}

u32 Scrcmd_Bsubway_Tool(VM *vm, void *env) {
  // All four operands are read before any early return, even for numbers that do nothing.
  // Otherwise the VM would take the leftover operands for its next command.
  const u16 sub = VM_Read16(vm);
  const u16 p1 = ScriptReadAny(vm, env);
  const u16 p2 = ScriptReadAny(vm, env);
  const u16 resultId = VM_Read16(vm);
  GSYS *gsys = SystemOf(env);
  u16 *out = ResultVar(env, resultId);
  BSubwayScrWork *work = WorkOf(gsys);
  if (sub > SUB_LAST) return 0;
  // Like sub-command 8 but taken from the work's play data, so it is handled before the split at
  // 300. Without a work the variable is left unchanged.
  if (sub == 11) {
    if (work && out) *out = (u16)(BSubwayPlayData_GetRound(work->playData) + 1);
    return 0;
  }
  if (sub < SUB_NEEDS_WORK) {
    // The answer for an unknown number is ignored: the variable keeps its value and the script
    // goes on.
    RunSaveRows(gsys, sub, p1, p2, out);
    return 0;
  }
  // Passes on the 1 that makes the script wait, which only the battle and the three network waits
  // return.
  return work ? RunWorkRows(vm, env, gsys, work, sub, p1, p2, resultId, out) : 0;
}

}  // namespace QZ_NS
