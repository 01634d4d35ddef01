// The client's side of the server commands: the loop over a received packet,
// the command table, and each command's handler. The state operations replay
// the server's change on the client's own creatures and field, so both copies
// stay equal; the display commands show it and change the copy where the
// picture changes. A command the client can't apply (a creature id that names
// nobody, say) is dropped with one line and the packet goes on.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/divzero.h"

#include "m2/btl_adapter.h"
#include "m2/btl_calc.h"
#include "m2/btl_client.h"
#include "m2/btl_string.h"
#include "m2/btl_rule_lists.h"
#include "m2/btl_server.h"
#include "m2/btl_services.h"
#include "m2/btl_vren.h"
#include "m2/btlv_core_ops.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {
// The two TICK limits and PLURAL_IDS_MAX bound loops and local arrays in the handlers, so counts
// from a packet are cut to them before use. WEATHERS_SHOWN and ESCAPE_MESSAGES are the lengths of
// the tables indexed by a packet value; raise one only together with its table.
enum : u32 {
  SC_END = 94,
  SC_DAMAGE_PLURAL = 51,
  PLURAL_IDS_MAX = 6,
  TICK_VRENS_MAX = 6,
  TICK_CONDITIONS_MAX = 35,
  MOVE_CURSE = 174,
  MOVE_PARAM_ANIM_KIND = 27,
  EV_STATS = 6,
  EV_MAX = 255,
  WEATHERS_SHOWN = 5,
  ESCAPE_MESSAGES = 4,
  MSG_ESCAPED_ALL = 61,
};

// The loop's own state, kept by the caller between calls. FALSE is returned only from LOOP_RUN, so
// a call that follows an unfinished one goes straight back to the same handler without reading the
// packet again.
enum : u8 { LOOP_TAKE = 0, LOOP_NEXT = 1, LOOP_READ = 2, LOOP_RUN = 3 };
} // namespace

// Pairs a command id with its handler. The field order has to match the "u32,ptr" layout under
// which the table is registered below.
struct ServerCmdRow {
  u32 command;
  BtlClientServerCmd handler;
};

// ---------------------------------------------------------------- the handlers

#define SC_HANDLER(name) static BOOL name(BattleClient *client, u32 *step, const s32 *args)

namespace {

// The creature an id names in the client's container; none, said once per
// command, for an id that names nobody.
BattleVren *Vren(BattleClient *client, s32 id) {
  // The sign is tested before the cast, so a negative id can't become a large index. A miss prints
  // its line on every call, so handlers that run over several frames look the creature up in their
  // first step or after their wait has ended, not while polling.
  BattleVren *v = id >= 0 && id < (s32)BTL_VRENS ? GetVoskParam(client->container, (u32)id) : nullptr;
  if (!v)
    std::fprintf(stderr, "qzport: battle client %u: server command %u dropped: creature %d names nobody\n",
                 (unsigned)client->clientId, (unsigned)client->serverCmd, (int)id);
  return v;
}

// Same contract as Vren, for client ids: null after one printed line, and the caller then returns
// TRUE so that the loop moves on to the next command.
BattleParty *Party(BattleClient *client, s32 id) {
  if (id < 0 || id >= (s32)BTL_CLIENTS) {
    std::fprintf(stderr, "qzport: battle client %u: server command %u dropped: client %d is none\n",
                 (unsigned)client->clientId, (unsigned)client->serverCmd, (int)id);
    return nullptr;
  }
  return GetPartyData(client->container, (u32)id);
}

// Two party indices the party holds: a move within the party never brings
// an empty slot to the front.
BOOL InParty(BattleClient *client, const BattleParty *party, u32 a, u32 b) {
  // Both indices are unsigned, so a negative packet value arrives as a huge one and fails here
  // too. With three creatures in the party, 0 to 2 pass and 3 is refused.
  const u32 n = GetNumVrensInParty(party);
  if (a < n && b < n) return TRUE;
  std::fprintf(stderr, "qzport: battle client %u: server command %u dropped: index %u or %u is past the party\n",
               (unsigned)client->clientId, (unsigned)client->serverCmd, (unsigned)a, (unsigned)b);
  return FALSE;
}

// Handlers that only show something test this in step 0 and return TRUE before starting it. Those
// that also change the client's copy make the change first or regardless, since the copy has to
// follow the server even when nothing is drawn.
BOOL Skipping(const BattleClient *client) { return BattleClient_IsChapterSkipping(client); }
// Skipped while skipping, and without animations where the row says so.
BOOL Quiet(const BattleClient *client, BOOL animated) {
  return Skipping(client) || (animated && !IsBattleSceneOff(client->mainModule));
}
// The view uses two position numberings: damage, gauge and faint calls take a battle position,
// while visibility, stat effects, form change and transform take a view position. Check which one
// a view call expects before swapping these helpers.
u32 ViewPos(BattleClient *client, u32 id) { return VrenIDToViewPos(client->mainModule, client->container, id); }
u32 BattlePos(BattleClient *client, u32 id) { return VrenIDToBattlePos(client->mainModule, client->container, id); }

// A display step: started once, then polled with its own wait.
BOOL Wait(u32 *step, BOOL done) {
  // The caller starts its display before calling this, and the poll passed as done has already
  // been made by then, so a display that ends at once finishes the command in the same call. Only
  // step 0 is moved to 1; later steps are left alone.
  if (*step == 0) *step = 1;
  return done;
}
// The busy test names no effect, so this waits until the effect system as a whole is idle, not for
// one particular effect.
BOOL EffectIdle(u32 *step) { return Wait(step, !BtlvEffect_IsBusy()); }
BOOL WaitMsg(BattleClient *client) { return BtlvCore_WaitMsg(client->viewCore); }
// A message whose sound plays in the frame its text has all been printed.
BOOL WaitMsgWithSE(BattleClient *client, u32 se) {
  // The sound doesn't decide when the command ends: done is only the message's own state, and the
  // sound is started on the side in the frame where the text is reported as just finished.
  const BOOL done = WaitMsg(client);
  if (client->viewCore && BtlvCore_IsMsgJustDone(client->viewCore)) BtlvCore_PlaySE(client->viewCore, se);
  return done;
}


} // namespace

// ---- state operations

SC_HANDLER(BattleClient_ScOpSubtractHp) {
  // The pattern of the state operations: act at once, leave step alone and return TRUE in the same
  // call. TRUE is returned for an unknown creature as well, because FALSE would make the loop call
  // this handler again with the same arguments and the packet would never advance.
  if (BattleVren *v = Vren(client, args[0])) HPSub(v, (u32)args[1]);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpAddHp) {
  if (BattleVren *v = Vren(client, args[0])) HPAdd(v, (u32)args[1]);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpZeroHp) {
  if (BattleVren *v = Vren(client, args[0])) HPZero(v);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpSubtractPP) {
  if (BattleVren *v = Vren(client, args[0])) Move_DecrementPP(v, (u32)args[1], (u32)args[2]);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpSubtractOriginalPP) {
  if (BattleVren *v = Vren(client, args[0])) Move_DecrementPP_Org(v, (u32)args[1], (u32)args[2]);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpSetMoveUsed) {
  if (BattleVren *v = Vren(client, args[0])) Move_SetUsed(v, (u32)args[1]);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpAddPP) {
  if (BattleVren *v = Vren(client, args[0])) Move_IncrementPP(v, (u32)args[1], (u32)args[2]);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpAddOriginalPP) {
  if (BattleVren *v = Vren(client, args[0])) Move_IncrementPP_Org(v, (u32)args[1], (u32)args[2]);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpRaiseStatStage) {
  if (BattleVren *v = Vren(client, args[0])) BattleVren_RaiseStatStage(v, (u32)args[1], (u32)args[2]);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpLowerStatStage) {
  if (BattleVren *v = Vren(client, args[0])) BattleVren_LowerStatStage(v, (u32)args[1], (u32)args[2]);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpSetStatStages) {
  // Stat numbers 1 to 7 double as argument indices because args[0] holds the creature id: args[1]
  // is the stage of stat 1, args[7] that of stat 7.
  if (BattleVren *v = Vren(client, args[0]))
    for (u32 stat = 1; stat <= 7; stat++) BattleVren_SetStatStage(v, stat, (u32)args[stat]);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpRecoverStatStages) {
  if (BattleVren *v = Vren(client, args[0])) StatStageRecover(v);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpResetStatStages) {
  if (BattleVren *v = Vren(client, args[0])) StatStageReset(v);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpAddCritStage) {
  if (BattleVren *v = Vren(client, args[0])) BattleVren_AddCritStage(v, args[1]);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpSetCondition) {
  if (BattleVren *v = Vren(client, args[0])) SetMoveCondition(v, (u32)args[1], (u32)args[2]);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpCureCondition) {
  if (BattleVren *v = Vren(client, args[0])) CureCondition(v);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpCureMoveCondition) {
  if (BattleVren *v = Vren(client, args[0])) CureMoveCondition(v, (u32)args[1]);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpSendIn) {
  // Arguments are client, slot to fill, party index of the creature coming in, and the turn it
  // appears.
  BattleParty *party = Party(client, args[0]);
  if (!party) return TRUE;
  const u32 pos = (u32)args[1], index = (u32)args[2];
  if (!InParty(client, party, pos, index)) return TRUE;
  // After the swap the newcomer stands at pos, so it is fetched by pos and not by index. With pos
  // 0 and index 3, slots 0 and 3 trade places and the creature that was in slot 3 is then read
  // from slot 0. When both are equal there is nothing to move.
  if (pos != index) BattleParty_Swap(party, pos, index);
  BattleVren *in = BattleParty_GetVren(party, pos);
  BattleVren_SetAppearTurn(in, (u32)args[3]);
  BattleVren_ClearForSwitchIn(in);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpSetBaseStat) {
  // The packet carries these two values in the opposite order to SetBaseStatus's parameters, so
  // the crossed indices are needed.
  if (BattleVren *v = Vren(client, args[0])) SetBaseStatus(v, (u32)args[2], (u32)args[1]);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpSetWeight) {
  if (BattleVren *v = Vren(client, args[0])) SetWeight(v, (u32)args[1]);
  return TRUE;
}
// The creature and condition counts come from the packet: at most the six
// ids the packed word holds and the 35 conditions the list has.
SC_HANDLER(BattleClient_ScOpConditionTurnCheck) {
  // The casts to unsigned make a negative count large, so it is cut to the limit like any other
  // oversized one: both 9 and -1 give six creatures.
  const u32 n = (u32)args[0] < TICK_VRENS_MAX ? (u32)args[0] : (u32)TICK_VRENS_MAX;
  const u32 m = (u32)args[1] < TICK_CONDITIONS_MAX ? (u32)args[1] : (u32)TICK_CONDITIONS_MAX;
  u8 ids[TICK_VRENS_MAX];
  BtlCalc_UnpackVrenIDs((u32)args[2], ids);
  // Conditions are the outer loop, so one condition is ticked for all listed creatures before the
  // next is looked at. With two conditions and creatures A and B the order is first-A, first-B,
  // second-A, second-B. A condition of 0 ends the list early.
  for (u32 index = 0; index < m; index++) {
    const u32 condition = GetConditionByIndex(index);
    if (condition == 0) break;
    for (u32 i = 0; i < n; i++) {
      // The lookup bypasses Vren on purpose of silence: an id out of range is passed over without
      // a printed line, and so is a fainted creature, which gets no tick.
      BattleVren *v = ids[i] < BTL_VRENS ? GetVoskParam(client->container, ids[i]) : nullptr;
      if (!v || IsFainted(v)) continue;
      // The tick needs somewhere to put its results, but they aren't used here: this command only
      // advances the copy's counters and shows nothing.
      u32 value = 0;
      BOOL cured = FALSE;
      BattleVren_TickCondition(v, condition, &value, &cured);
    }
  }
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpChangeType) {
  if (BattleVren *v = Vren(client, args[0])) ChangeVoskType(v, (u16)args[1]);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpConsumeItem) {
  if (BattleVren *v = Vren(client, args[0])) ConsumeItem(v, (u16)args[1]);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpUpdateUsedMove) {
  if (BattleVren *v = Vren(client, args[0]))
    BattleVren_SetPrevMove(v, (u8)args[1], (u32)args[2], (u32)args[3], (u16)args[4], (u16)args[5]);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpSetConditionFlag) {
  if (BattleVren *v = Vren(client, args[0])) BattleVren_SetConditionFlag(v, (u32)args[1]);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpClearConditionFlag) {
  if (BattleVren *v = Vren(client, args[0])) BattleVren_ClearConditionFlag(v, (u32)args[1]);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpSetTurnFlag) {
  if (BattleVren *v = Vren(client, args[0])) BattleVren_SetTurnFlag(v, (u32)args[1]);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpClearTurnFlag) {
  if (BattleVren *v = Vren(client, args[0])) BattleVren_ClearTurnFlag(v, (u32)args[1]);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpChangeAbility) {
  if (BattleVren *v = Vren(client, args[0])) ChangeAbility(v, (u32)args[1]);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpSetItem) {
  if (BattleVren *v = Vren(client, args[0])) SetItem(v, (u16)args[1]);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpUpdateMove) {
  // Argument order differs between packet and call: args[4] is passed ahead of args[2], and
  // args[3] is reduced to a yes or no.
  if (BattleVren *v = Vren(client, args[0])) Move_UpdateID(v, (u32)args[1], (u16)args[4], (u32)args[2], args[3] != 0);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpClearForSwitch) {
  if (BattleVren *v = Vren(client, args[0])) Clear_ForSwitch(v);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpAddFieldEffect) {
  // A client without a field drops the change silently; the other field operations make the same
  // test.
  if (client->field) FieldStatusaddEffectCore(client->field, (u32)args[0], (u32)args[1], FALSE);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpAddFieldEffectDependVren) {
  if (client->field) BtlField_AddDependVosk(client->field, (u32)args[0], (u8)args[1]);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpRemoveFieldEffectDependVren) {
  if (client->field) BtlField_RemoveDependVosk(client->field, (u8)args[0]);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpRemoveFieldEffect) {
  if (client->field) BtlField_RemoveEffect(client->field, (u32)args[0]);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpSetCounter) {
  if (BattleVren *v = Vren(client, args[0])) COUNTER_Set(v, (u32)args[1], (u32)args[2]);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpBatonPass) {
  // args[0] receives and args[1] gives. The giver is looked up only once the receiver is found, so
  // a command with two bad ids still prints a single line.
  BattleVren *to = Vren(client, args[0]);
  BattleVren *from = to ? Vren(client, args[1]) : nullptr;
  if (to && from) CopyBatonPassParams(to, from);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpCreateSubstitute) {
  if (BattleVren *v = Vren(client, args[0])) BattleVren_SetSubstituteHP(v, (u32)args[1]);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpDeleteSubstitute) {
  // There is no separate removal: a substitute with 0 hp is how the copy records that none is
  // left.
  if (BattleVren *v = Vren(client, args[0])) BattleVren_SetSubstituteHP(v, 0);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpAddShooterEnergy) {
  // The client's own energy goes through its own routine, another client's through the main
  // module. An id outside the range is ignored without a line; as the value is compared unsigned,
  // that covers negative ones.
  if ((u32)args[0] == client->clientId) BattleClient_AddShooterEnergy(client, (u32)args[1]);
  else if ((u32)args[0] < BTL_CLIENTS) AddClientShooterEnergy(client->mainModule, (u32)args[0], (u32)args[1]);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpSetupIllusion) {
  if (BattleParty *party = Party(client, args[0])) UpdatePartyIllusionDisguises(client->mainModule, party, (u32)args[0]);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpClearConsumedItem) {
  if (BattleVren *v = Vren(client, args[0])) ClearConsumedItem(v);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpCureVrenDependentConditions) {
  if (BattleVren *v = Vren(client, args[0])) BattleVren_CureConditionsFromVren(v, (u8)args[1]);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpAddDamageRecord) {
  BattleVren *v = Vren(client, args[0]);
  if (!v) return TRUE;
  BattleVrenDamageRecord record;
  // The packet order is attacker id, attacker position, type, move, damage in args[1] to args[5],
  // while the init function takes move and damage first. The type, id and position are all u8, so
  // the compiler won't notice if they are mixed up.
  BattleVrenDamageRecord_Init(&record, (u16)args[4], (u16)args[5], (u8)args[3], (u8)args[1], (u8)args[2]);
  BattleVren_AddDamageRecord(v, &record);
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpTurnCheck) {
  if (BattleVren *v = Vren(client, args[0])) {
    BattleVren_EndTurn(v);
    ComboMove_ClearParam(v);
  }
  return TRUE;
}
SC_HANDLER(BattleClient_ScOpFieldTurnCheck) {
  // The server queues an ended effect's removal itself: the copy only counts.
  if (client->field) BtlField_TurnCheck(client->field, nullptr, nullptr);
  return TRUE;
}

// ---- display commands: moves, damage, creatures

SC_HANDLER(BattleClient_ScMoveAnim) {
  if (*step == 0) {
    // Returning here skips the wait as well, since no effect was started that could be polled. The
    // positions come ready in the packet, so no id is translated; args[0] also serves as the
    // attacker's position when the animation kind is chosen.
    if (Quiet(client, TRUE)) return TRUE;
    const u16 move = (u16)args[2];
    BtlvCore_StartMoveEffect(client->viewCore, (u32)args[0], (u32)args[1], move,
                             BattleClient_GetMoveAnimType(client, move, (u32)args[0]), (u32)args[3], 0);
  }
  return Wait(step, BtlvCore_WaitMoveEffect(client->viewCore));
}
SC_HANDLER(BattleClient_ScSetVrenVisible) {
  // There is no skip test: whether a creature is visible outlasts the command, so it is set even
  // while the chapter is being skipped.
  if (*step == 0) BtlvCore_SetVrenVisible(client->viewCore, ViewPos(client, (u32)args[0]), args[1] != 0);
  return EffectIdle(step);
}
SC_HANDLER(BattleClient_ScDamage) {
  if (*step == 0) BtlvCore_StartDamage(client->viewCore, (u16)args[2], BattlePos(client, (u32)args[0]), (u32)args[1]);
  return Wait(step, BtlvCore_WaitDamage(client->viewCore));
}
// The ids follow the command as single bytes: at most one per position, and
// only those inside the packet.
SC_HANDLER(BattleClient_ScDamagePlural) {
  // The ids are read in step 0 only. Reading moves the packet's shared read position, so a second
  // read on a later frame would eat the bytes of the next command.
  if (*step == 0) {
    const u32 n = (u32)args[0] < PLURAL_IDS_MAX ? (u32)args[0] : (u32)PLURAL_IDS_MAX;
    u8 ids[PLURAL_IDS_MAX];
    // Counts the bytes actually read, not the number announced: with a count of 3 and two bytes
    // left in the packet, the view is told 2.
    u32 shown = 0;
    for (u32 i = 0; i < n && client->packet->readPos < client->packet->length; i++)
      ids[shown++] = (u8)BtlServerCmdQueue_ReadByte(client->packet);
    BtlvCore_StartMultiDamage(client->viewCore, shown, (u32)args[1], ids, (u16)args[2]);
  }
  return Wait(step, BtlvCore_WaitMultiDamage(client->viewCore));
}
SC_HANDLER(BattleClient_ScOneHitKO) {
  if (*step == 0) {
    // The gauge starts moving together with message 97, and the end of the command is decided by
    // the message alone.
    BtlvCore_StartGaugeHP(client->viewCore, BattlePos(client, (u32)args[0]));
    const s32 none[BTLSTR_ARGS] = {0};
    BtlvCore_StartMsgStd(client->viewCore, 97, none);
    *step = 1;
  }
  return WaitMsg(client);
}
SC_HANDLER(BattleClient_ScSetGaugeStatus) {
  // Nothing can be polled for this change, so the command simply holds the packet until the next
  // call: FALSE once, then TRUE.
  if (*step == 0) {
    BtlvEffect_SetGaugeStatus((u32)args[1], ViewPos(client, (u32)args[0]));
    *step = 1;
    return FALSE;
  }
  return TRUE;
}
SC_HANDLER(BattleClient_ScConfusionDamage) {
  // Worked out on every call because both step 0 and step 1 need it and handlers keep nothing
  // between calls except step. Attacker and target are the same position, as the creature hits
  // itself.
  const u32 pos = BattlePos(client, (u32)args[0]);
  if (*step == 0) {
    if (!Skipping(client))
      BtlvCore_StartMoveEffect(client->viewCore, pos, pos, 1, BattleClient_GetMoveAnimType(client, 1, pos), 0, 0);
    *step = 1;
  }
  // The tests are separate and not chained with else, so a finished step runs on into the next one
  // in the same call. While skipping, step 0 starts no effect but still moves on, and the damage
  // is shown regardless.
  if (*step == 1) {
    if (!BtlvCore_WaitMoveEffect(client->viewCore)) return FALSE;
    BtlvCore_PlaySE(client->viewCore, BTLV_SE_DAMAGE);
    BtlvCore_StartDamage(client->viewCore, 1, pos, 1);
    *step = 2;
  }
  return BtlvCore_WaitDamage(client->viewCore);
}
SC_HANDLER(BattleClient_ScStatUpEffect) {
  if (*step == 0) {
    if (Quiet(client, TRUE)) return TRUE;
    BtlvCore_StartRankUpEffect(client->viewCore, ViewPos(client, (u32)args[0]));
  }
  return Wait(step, BtlvCore_WaitRankEffect(client->viewCore));
}
SC_HANDLER(BattleClient_ScStatDownEffect) {
  if (*step == 0) {
    if (Quiet(client, TRUE)) return TRUE;
    BtlvCore_StartRankDownEffect(client->viewCore, ViewPos(client, (u32)args[0]));
  }
  return Wait(step, BtlvCore_WaitRankEffect(client->viewCore));
}
SC_HANDLER(BattleClient_ScFaint) {
  if (*step == 0) BtlvCore_StartFaint(client->viewCore, BattlePos(client, (u32)args[0]));
  if (!Wait(step, BtlvCore_WaitFaint(client->viewCore))) return FALSE;
  // Runs once, after the faint animation has ended, because TRUE follows directly. The species is
  // noted before the clear, so it is the one the creature had when it fell.
  if (BattleVren *v = Vren(client, args[0])) {
    client->studio.faintedSpecies = GetBattleVrenSpecies(v);
    Clear_ForFainted(v);
  }
  return TRUE;
}
SC_HANDLER(BattleClient_ScShowVren) {
  if (*step == 0) BtlvCore_StartShowVren(client->viewCore, BattlePos(client, (u32)args[0]));
  return Wait(step, BtlvCore_WaitShowVren(client->viewCore));
}
SC_HANDLER(BattleClient_ScRecallMsg) {
  if (*step == 0) {
    if (Skipping(client)) return TRUE;
    // GetRecallMsg sets this along with the message. Texts about another client take the client
    // first and then the creature; the player's own text takes the creature alone, so the wrong
    // list would put a client id where the creature belongs.
    BOOL withClient = FALSE;
    const u32 msg = BattleClient_GetRecallMsg(client, (u32)args[0], &withClient);
    const s32 withId[BTLSTR_ARGS] = {args[0], args[1], 0}, without[BTLSTR_ARGS] = {args[1], 0};
    BtlvCore_StartMsgStd(client->viewCore, msg, withClient ? withId : without);
    *step = 1;
  }
  return WaitMsg(client);
}
SC_HANDLER(BattleClient_ScRecall) {
  if (*step == 0)
    BtlvCore_StartSwitchOut(client->viewCore, BattlePosToViewPos(client->mainModule, (u32)args[0]), (u32)args[1]);
  return Wait(step, BtlvCore_WaitSwitchOut(client->viewCore));
}
SC_HANDLER(BattleClient_ScSendOut) {
  if (*step == 0) {
    // args are client, position within that client, party index, and whether to announce. Without
    // the announcement step still becomes 1, and the message wait there is polled before the
    // switch-in starts.
    if (args[3] && !Skipping(client)) {
      const u32 from = (u32)args[0];
      // The player's own send-out picks its text from the foe's hp and names no client. Others do
      // name it: an opposing NPC trainer gets 14, while an ally or another opposing client gets
      // 17.
      u32 msg = 17;
      BOOL withClient = TRUE;
      if (from == client->clientId) {
        msg = BattleClient_GetPlayerSendOutMsg(client);
        withClient = FALSE;
      } else if (!IsAllyClientID(from, client->clientId)) {
        msg = IsClientNPCTrainer(client->mainModule, from) ? 14 : 17;
      }
      BattleParty *party = Party(client, args[0]);
      const BattleVren *in = party ? BattleParty_GetVren(party, (u32)args[2]) : nullptr;
      // A client or slot that yields no creature still gets its message, with BTL_VREN_NONE in
      // place of the id.
      const s32 id = in ? GetVrenID(in) : (s32)BTL_VREN_NONE;
      const s32 withId[BTLSTR_ARGS] = {(s32)from, id, 0}, without[BTLSTR_ARGS] = {id, 0};
      BtlvCore_StartMsgStd(client->viewCore, msg, withClient ? withId : without);
    }
    *step = 1;
  }
  if (*step == 1) {
    if (!WaitMsg(client)) return FALSE;
    BtlvCore_StartSwitchIn(client->viewCore, GetClientBattlePos(client->mainModule, (u32)args[0], (u32)args[1]),
                           (u32)args[0], (u32)args[2]);
    *step = 2;
  }
  if (!BtlvCore_WaitSwitchIn(client->viewCore)) return FALSE;
  // Reached once per send-out, when the switch-in has finished, whichever client sent the
  // creature. The fame points on the next line are counted only for this client's own creatures.
  BattleClient_SaveFrontVrenHp(client);
  if ((u32)args[0] == client->clientId) Studio_AddFamePoints(client, &client->studio, client->party);
  return TRUE;
}

// The effort tables: the six party-record values in the ROM's order.
QZ_MACHDATA static u32 sEVParams[EV_STATS];
QZ_ASSET(QZ_GAME_CODE, "btl_client_cmd_sEVParams", sEVParams, "u32")

// A sum past 255 is kept at 255; a gain of 0 leaves the value alone.
SC_HANDLER(BattleClient_ScAddEVs) {
  BattleVren *v = Vren(client, args[0]);
  // The gain goes to the party record behind the battle creature, not to the battle copy itself.
  // Without such a record the command is dropped.
  PartyVsk *source = v ? GetSrcData(v) : nullptr;
  if (!source) return TRUE;
  for (u32 i = 0; i < EV_STATS; i++) {
    if (args[1 + i] == 0) continue;
    // The cap is applied to the sum before it is written back: 250 plus a gain of 10 makes 260 and
    // is stored as 255.
    u32 value = VoskParty_GetParam(source, sEVParams[i], nullptr) + (u32)args[1 + i];
    if (value > EV_MAX) value = EV_MAX;
    VoskParty_SetParam(source, sEVParams[i], &value);
  }
  return TRUE;
}

// One row per weather, indexed by the weather number. The fields are filled as pairs of u16, so
// their order is part of the data layout even though the effect is shown before the message.
struct WeatherStart {
  u16 message;
  u16 effect;
};
QZ_MACHDATA static WeatherStart sWeatherStartTable[WEATHERS_SHOWN];
QZ_ASSET(QZ_GAME_CODE, "btl_client_cmd_sWeatherStartTable", sWeatherStartTable, "u16*2")

SC_HANDLER(BattleClient_ScWeatherStart) {
  const u32 weather = (u32)args[0];
  if (*step == 0) {
    // The field copy is set before the skip test, so it follows the server when nothing is shown.
    // It sits in step 0 so that it happens once, not again on each frame of the animation.
    if (client->field) BtlField_SetWeather(client->field, weather, (u32)args[1]);
    // The range test also guards the table: later steps index it without checking, and they can be
    // reached only through here.
    if (Skipping(client) || weather >= WEATHERS_SHOWN) return TRUE;
    BtlvEffect_Start(sWeatherStartTable[weather].effect);
    *step = 1;
  }
  if (*step == 1) {
    if (BtlvEffect_IsBusy()) return FALSE;
    const s32 none[BTLSTR_ARGS] = {0};
    BtlvCore_StartMsgStd(client->viewCore, sWeatherStartTable[weather].message, none);
    *step = 2;
  }
  return WaitMsg(client);
}
SC_HANDLER(BattleClient_ScWeatherEnd) {
  // Indexed by weather number: weather 3 ends with message 92 and weather 4 with 91. Slot 0 is a
  // filler, as weather 0 returns before the table is read.
  static const u16 kEnd[WEATHERS_SHOWN] = {0, 89, 90, 92, 91};
  const u32 weather = (u32)args[0];
  if (weather == 0 || weather >= WEATHERS_SHOWN) return TRUE;
  if (*step == 0) {
    const s32 none[BTLSTR_ARGS] = {0};
    BtlvCore_StartMsgStd(client->viewCore, kEnd[weather], none);
    *step = 1;
  }
  if (!WaitMsg(client)) return FALSE;
  // The copy keeps its weather until the message has been read to its end; the clear then runs
  // once, since the command finishes with it.
  if (client->field) BtlField_ClearWeather(client->field);
  return TRUE;
}
SC_HANDLER(BattleClient_ScUpdateHpGauge) {
  if (*step == 0) BtlvCore_StartGaugeHP(client->viewCore, BattlePos(client, (u32)args[0]));
  return Wait(step, BtlvCore_WaitGaugeHP(client->viewCore));
}
SC_HANDLER(BattleClient_ScUseHeldItem) {
  if (*step == 0) {
    if (Quiet(client, TRUE)) return TRUE;
    BtlvCore_StartUseItemEffect(client->viewCore, BattlePos(client, (u32)args[0]));
  }
  return Wait(step, BtlvCore_WaitUseItemEffect(client->viewCore));
}
SC_HANDLER(BattleClient_ScFaintHpGauge) {
  if (*step == 0) BtlvCore_StartGaugeHP(client->viewCore, BattlePos(client, (u32)args[0]));
  return Wait(step, BtlvCore_WaitGaugeHP(client->viewCore));
}
SC_HANDLER(BattleClient_ScSwapPos) {
  if (*step == 0) {
    BattleParty *party = Party(client, args[0]);
    // The packet names battle positions, and two translations are needed: into party indices for
    // swapping the data, and into view positions for moving the sprites.
    const u32 a = GetPosIndexInClient(client->mainModule, (u32)args[1]);
    const u32 b = GetPosIndexInClient(client->mainModule, (u32)args[2]);
    if (!party || !InParty(client, party, a, b)) return TRUE;
    // Must stay in step 0: run again on the next frame, the same swap would put both creatures
    // back where they were.
    BattleParty_Swap(party, a, b);
    BtlvCore_StartSwapVoskel(client->viewCore, (u32)args[0], BattlePosToViewPos(client->mainModule, (u32)args[1]),
                             BattlePosToViewPos(client->mainModule, (u32)args[2]), a, b);
  }
  return Wait(step, BtlvCore_WaitSwapVoskel(client->viewCore));
}

// ---- display commands, part 2

QZ_MACHDATA static u16 sEscapeMessages[ESCAPE_MESSAGES];
QZ_ASSET(QZ_GAME_CODE, "btl_client_cmd_sEscapeMessages", sEscapeMessages, "u16")

SC_HANDLER(BattleClient_ScBallThrow) {
  // Unpacked on every call because later steps choose the message and the outcome from these
  // values.
  const u32 pos = (u32)args[0], shakes = (u32)args[1];
  const BOOL caught = args[2] != 0;
  if (*step == 0) {
    BtlvEffect_StartBallThrow(BattlePosToViewPos(client->mainModule, pos), (u16)args[5], shakes, caught, args[4] != 0);
    *step = 1;
  }
  if (*step == 1) {
    if (BtlvEffect_IsBusy()) return FALSE;
    BattleVren *v = VoskCon_GetPosVren(client->container, pos);
    const s32 id = v ? GetVrenID(v) : (s32)BTL_VREN_NONE;
    const s32 withId[BTLSTR_ARGS] = {id, 0};
    // A catch gives 65 whatever the shake count. Otherwise 2 shakes use entry 2 of the table, and
    // 4 or more fall outside it and give 61.
    BtlvCore_StartMsgStd(client->viewCore, caught ? 65 : shakes < ESCAPE_MESSAGES ? (u16)sEscapeMessages[shakes] : (u16)MSG_ESCAPED_ALL,
                         withId);
    *step = 2;
  }
  if (!WaitMsg(client)) return FALSE;
  // The main module hears of the catch only after the message has been read, and just once: the
  // step moves to 3 and the command ends in the same call.
  if (caught && *step == 2) {
    if (BattleVren *v = VoskCon_GetPosVren(client->container, pos)) NotifyVrenCaught(client->mainModule, v);
    *step = 3;
  }
  return TRUE;
}
SC_HANDLER(BattleClient_ScBallThrowTrainer) {
  if (*step == 0) {
    BtlvEffect_StartEffect23D(BattlePosToViewPos(client->mainModule, (u32)args[0]));
    *step = 1;
  }
  if (*step == 1) {
    if (BtlvEffect_IsBusy()) return FALSE;
    const s32 none[BTLSTR_ARGS] = {0};
    BtlvCore_StartMsgStd(client->viewCore, 67, none);
    *step = 2;
  }
  return WaitMsg(client);
}
SC_HANDLER(BattleClient_ScRotation) {
  if (*step == 0) {
    BattleParty *party = Party(client, args[0]);
    // A rotation turns the three front slots.
    if (!party || !InParty(client, party, 0, 2)) return TRUE;
    // The rotation has to report who leaves and who enters, but only the order of the party
    // matters here, so both results are dropped.
    BattleVren *leaving = nullptr, *entering = nullptr;
    BattleParty_Rotate(party, (u32)args[1], &leaving, &entering);
    BtlvCore_StartRotation(client->viewCore, (u32)args[0], (u32)args[1]);
    *step = 1;
  }
  if (*step == 1) {
    if (!BtlvCore_WaitRotation(client->viewCore)) return FALSE;
    // Direction 1 ends silently. Direction 3 says 38 for an NPC trainer's side and 39 for another
    // client's; the remaining values say 40.
    if (args[1] == 1) return TRUE;
    const u32 msg = args[1] == 3 ? (IsClientNPCTrainer(client->mainModule, (u32)args[0]) ? 38 : 39) : 40;
    const s32 id[BTLSTR_ARGS] = {args[0], 0};
    BtlvCore_StartMsgStd(client->viewCore, msg, id);
    *step = 2;
  }
  return WaitMsg(client);
}
SC_HANDLER(BattleClient_ScChangeAbility) {
  if (BattleVren *v = Vren(client, args[0])) ChangeAbility(v, (u32)args[1]);
  return TRUE;
}
SC_HANDLER(BattleClient_ScSwapAbility) {
  // The packet brings the resulting abilities, args[2] for the first creature and args[3] for the
  // second, so nothing is read from the copies and no temporary is needed. If one creature can't
  // be found, neither is changed.
  BattleVren *a = Vren(client, args[0]);
  BattleVren *b = a ? Vren(client, args[1]) : nullptr;
  if (a && b) {
    ChangeAbility(a, (u32)args[2]);
    ChangeAbility(b, (u32)args[3]);
  }
  return TRUE;
}
SC_HANDLER(BattleClient_ScIllusionBreak) {
  if (*step == 0) {
    if (BattleVren *v = Vren(client, args[0])) IllusionBreak(v);
    // The skip state is handed to the view instead of ending the command here, because the
    // disguise has to go from the copy and the picture either way.
    BtlvCore_StartIllusionBreak(client->viewCore, BattlePos(client, (u32)args[0]), Skipping(client));
  }
  return Wait(step, BtlvCore_WaitIllusionBreak(client->viewCore));
}
SC_HANDLER(BattleClient_ScEffect) {
  if (*step == 0) {
    if (Skipping(client)) return TRUE;
    BtlvEffect_Start((u32)args[0]);
  }
  return EffectIdle(step);
}
SC_HANDLER(BattleClient_ScEffectByPos) {
  if (*step == 0) {
    // Stat effects get the same extra animation test that Quiet makes for the stat commands; other
    // positional effects are left out only while skipping.
    if (Skipping(client) || (IsStatEffectId((u32)args[1]) && !IsBattleSceneOff(client->mainModule))) return TRUE;
    BtlvCore_StartPosEffect(client->viewCore, BattlePosToViewPos(client->mainModule, (u32)args[0]), (u32)args[1]);
  }
  return Wait(step, BtlvCore_WaitPosEffect(client->viewCore));
}
SC_HANDLER(BattleClient_ScEffectBetweenPos) {
  if (*step == 0) {
    if (Skipping(client)) return TRUE;
    BtlvCore_StartAtkDefEffect(client->viewCore, BattlePosToViewPos(client->mainModule, (u32)args[0]),
                               BattlePosToViewPos(client->mainModule, (u32)args[1]), (u32)args[2]);
  }
  return Wait(step, BtlvCore_WaitAtkDefEffect(client->viewCore));
}
SC_HANDLER(BattleClient_ScChangeForm) {
  if (*step == 0) {
    // The copy takes its new form before the view starts the change, all within step 0, so both
    // happen once.
    if (BattleVren *v = Vren(client, args[0])) ChangeForm(v, (u32)args[1]);
    BtlvCore_StartFormChange(client->viewCore, ViewPos(client, (u32)args[0]));
  }
  return Wait(step, BtlvCore_WaitFormChange(client->viewCore));
}
// The effect first; then each pair in turn moves to the centre (index 1)
// as its sprites swap. Steps 2 and 4 start a pair, 3 and 5 wait for it.
SC_HANDLER(BattleClient_ScMoveToCenter) {
  if (*step == 0) {
    BtlvEffect_Start(641);
    *step = 1;
  }
  if (*step == 1) {
    if (BtlvEffect_IsBusy()) return FALSE;
    *step = 2;
  }
  while (*step < 6) {
    // Steps 2 and 3 give pair 0, steps 4 and 5 give pair 1. Pair 0 is client and index in args[0]
    // and args[1], pair 1 the same in args[2] and args[3].
    const u32 pair = (*step - 2) / 2;
    if ((*step & 1) == 0) {
      const u32 id = (u32)args[2 * pair], index = (u32)args[2 * pair + 1];
      BattleParty *party = Party(client, (s32)id);
      if (party && InParty(client, party, index, 1)) {
        BattleParty_Swap(party, index, 1);
        BtlMainWork *main = client->mainModule;
        BtlvCore_StartSwapVoskel(client->viewCore, id, BattlePosToViewPos(main, GetClientBattlePos(main, id, index)),
                                 BattlePosToViewPos(main, GetClientBattlePos(main, id, 1)), index, 1);
      }
      // Advances even when the pair was refused, so a bad first pair doesn't keep the second from
      // moving. An unfinished wait leaves the step odd, and the next call then skips the swap
      // above and can't undo it.
      ++*step;
    }
    if (!BtlvCore_WaitSwapVoskel(client->viewCore)) return FALSE;
    ++*step;
  }
  return TRUE;
}
SC_HANDLER(BattleClient_ScSubstituteCreate) {
  if (*step == 0) BtlvEffect_StartEffect26E(BattlePosToViewPos(client->mainModule, (u32)args[0]));
  return EffectIdle(step);
}
SC_HANDLER(BattleClient_ScSubstituteDelete) {
  if (*step == 0) BtlvEffect_StartEffect26F(BattlePosToViewPos(client->mainModule, (u32)args[0]));
  return EffectIdle(step);
}
SC_HANDLER(BattleClient_ScTransform) {
  if (*step == 0) {
    BattleVren *v = Vren(client, args[0]);
    BattleVren *model = v ? Vren(client, args[1]) : nullptr;
    // Done before the view starts its transformation and only when both creatures are known, as
    // the first takes on the data of the second.
    if (v && model) TransformSet(v, model);
    BtlvCore_StartTransform(client->viewCore, ViewPos(client, (u32)args[0]), ViewPos(client, (u32)args[1]));
  }
  return Wait(step, BtlvCore_WaitTransform(client->viewCore));
}
SC_HANDLER(BattleClient_ScDamageEffect) {
  if (*step == 0) {
    if (Skipping(client)) return TRUE;
    // The view wants a category, not the effectiveness value from the packet, hence the conversion
    // of args[1].
    BtlvCore_StartDamageEffect(client->viewCore, (u16)args[2], BattlePos(client, (u32)args[0]),
                               BtlCalc_GetEffectivenessCategory((u32)args[1]));
  }
  return Wait(step, BtlvCore_WaitDamageEffect(client->viewCore));
}
SC_HANDLER(BattleClient_ScPlayBgm) {
  BtlvEffect_PlayBgm((u32)args[0]);
  return TRUE;
}
SC_HANDLER(BattleClient_ScHideMsgWindow) {
  if (*step == 0) BtlvCore_StartHideMsgWin(client->viewCore);
  return Wait(step, BtlvCore_WaitHideMsgWin(client->viewCore));
}
SC_HANDLER(BattleClient_ScAbilityPopupIn) {
  if (*step == 0) {
    if (Skipping(client)) return TRUE;
    BtlvCore_ShowAbilityWin(client->viewCore, BattlePos(client, (u32)args[0]), FALSE);
  }
  // The wait is tied to the position, unlike EffectIdle, so the position is worked out again on
  // each poll.
  return Wait(step, BtlvCore_WaitShowAbilityWin(client->viewCore, BattlePos(client, (u32)args[0])));
}
SC_HANDLER(BattleClient_ScAbilityPopupOut) {
  if (*step == 0) BtlvCore_HideAbilityWin(client->viewCore, BattlePos(client, (u32)args[0]));
  return Wait(step, BtlvCore_WaitHideAbilityWin(client->viewCore, BattlePos(client, (u32)args[0])));
}
SC_HANDLER(BattleClient_ScMoveMsg) {
  if (*step == 0) {
    if (Skipping(client)) return TRUE;
    BtlvCore_StartMsgMove(client->viewCore, (u32)args[0], (u16)args[1]);
    *step = 1;
  }
  return WaitMsg(client);
}
SC_HANDLER(BattleClient_ScMsgStd) {
  if (*step == 0) {
    if (Skipping(client)) return TRUE;
    // args[0] is the text id, and the values the text refers to start right behind it.
    BtlvCore_StartMsgStd(client->viewCore, (u32)args[0], args + 1);
    *step = 1;
  }
  return WaitMsg(client);
}
SC_HANDLER(BattleClient_ScMsgSet) {
  if (*step == 0) {
    if (Skipping(client)) return TRUE;
    BtlvCore_StartMsgSet(client->viewCore, (u32)args[0], args + 1);
    *step = 1;
  }
  return WaitMsg(client);
}
SC_HANDLER(BattleClient_ScMsgStdSE) {
  if (*step == 0) {
    if (Skipping(client)) return TRUE;
    // The text's values start at args + 2 here because args[1] holds the sound that WaitMsgWithSE
    // plays.
    BtlvCore_StartMsgStd(client->viewCore, (u16)args[0], args + 2);
    *step = 1;
  }
  return WaitMsgWithSE(client, (u32)args[1]);
}
SC_HANDLER(BattleClient_ScMsgSetSE) {
  if (*step == 0) {
    if (Skipping(client)) return TRUE;
    BtlvCore_StartMsgSet(client->viewCore, (u16)args[0], args + 2);
    *step = 1;
  }
  return WaitMsgWithSE(client, (u32)args[1]);
}

#undef SC_HANDLER

// ---------------------------------------------------------------- the table and the loop

QZ_MACHDATA static ServerCmdRow sServerCmdTable[BTL_CLIENT_SERVER_CMDS] = {
    {0, BattleClient_ScMsgStd}, {0, BattleClient_ScMsgStdSE}, {0, BattleClient_ScMsgSet},
    {0, BattleClient_ScMsgSetSE}, {0, BattleClient_ScMoveMsg}, {0, BattleClient_ScMoveAnim},
    {0, BattleClient_ScSetVrenVisible}, {0, BattleClient_ScDamage}, {0, BattleClient_ScDamagePlural},
    {0, BattleClient_ScOneHitKO}, {0, BattleClient_ScSetGaugeStatus}, {0, BattleClient_ScConfusionDamage},
    {0, BattleClient_ScFaint}, {0, BattleClient_ScShowVren}, {0, BattleClient_ScRecallMsg},
    {0, BattleClient_ScRecall}, {0, BattleClient_ScSendOut}, {0, BattleClient_ScStatUpEffect},
    {0, BattleClient_ScStatDownEffect}, {0, BattleClient_ScAddEVs}, {0, BattleClient_ScWeatherStart},
    {0, BattleClient_ScWeatherEnd}, {0, BattleClient_ScUpdateHpGauge}, {0, BattleClient_ScUseHeldItem},
    {0, BattleClient_ScAbilityPopupIn}, {0, BattleClient_ScAbilityPopupOut}, {0, BattleClient_ScOpSubtractHp},
    {0, BattleClient_ScOpAddHp}, {0, BattleClient_ScOpZeroHp}, {0, BattleClient_ScOpSubtractPP},
    {0, BattleClient_ScOpSubtractOriginalPP}, {0, BattleClient_ScOpSetMoveUsed}, {0, BattleClient_ScOpAddPP},
    {0, BattleClient_ScOpAddOriginalPP}, {0, BattleClient_ScOpRaiseStatStage}, {0, BattleClient_ScOpLowerStatStage},
    {0, BattleClient_ScOpSetStatStages}, {0, BattleClient_ScOpRecoverStatStages},
    {0, BattleClient_ScOpResetStatStages}, {0, BattleClient_ScOpAddCritStage}, {0, BattleClient_ScOpSetCondition},
    {0, BattleClient_ScOpCureCondition}, {0, BattleClient_ScOpCureMoveCondition}, {0, BattleClient_ScOpSendIn},
    {0, BattleClient_ScOpSetBaseStat}, {0, BattleClient_ScOpSetWeight}, {0, BattleClient_ScOpChangeType},
    {0, BattleClient_ScOpConditionTurnCheck}, {0, BattleClient_ScOpConsumeItem}, {0, BattleClient_ScOpUpdateUsedMove},
    {0, BattleClient_ScOpSetConditionFlag}, {0, BattleClient_ScOpClearConditionFlag},
    {0, BattleClient_ScOpSetTurnFlag}, {0, BattleClient_ScOpClearTurnFlag}, {0, BattleClient_ScOpChangeAbility},
    {0, BattleClient_ScOpSetItem}, {0, BattleClient_ScOpUpdateMove}, {0, BattleClient_ScOpClearForSwitch},
    {0, BattleClient_ScOpAddFieldEffect}, {0, BattleClient_ScOpAddFieldEffectDependVren},
    {0, BattleClient_ScOpRemoveFieldEffectDependVren}, {0, BattleClient_ScOpRemoveFieldEffect},
    {0, BattleClient_ScOpSetCounter}, {0, BattleClient_ScOpBatonPass}, {0, BattleClient_ScOpCreateSubstitute},
    {0, BattleClient_ScOpDeleteSubstitute}, {0, BattleClient_ScOpAddShooterEnergy}, {0, BattleClient_ScOpSetupIllusion},
    {0, BattleClient_ScOpClearConsumedItem}, {0, BattleClient_ScOpCureVrenDependentConditions},
    {0, BattleClient_ScOpAddDamageRecord}, {0, BattleClient_ScOpTurnCheck}, {0, BattleClient_ScOpFieldTurnCheck},
    {0, BattleClient_ScFaintHpGauge}, {0, BattleClient_ScSwapPos}, {0, BattleClient_ScExpGain},
    {0, BattleClient_ScBallThrow}, {0, BattleClient_ScBallThrowTrainer}, {0, BattleClient_ScRotation},
    {0, BattleClient_ScChangeAbility}, {0, BattleClient_ScSwapAbility}, {0, BattleClient_ScIllusionBreak},
    {0, BattleClient_ScEffect}, {0, BattleClient_ScEffectByPos}, {0, BattleClient_ScEffectBetweenPos},
    {0, BattleClient_ScChangeForm}, {0, BattleClient_ScMoveToCenter}, {0, BattleClient_ScSubstituteCreate},
    {0, BattleClient_ScSubstituteDelete}, {0, BattleClient_ScTransform}, {0, BattleClient_ScDamageEffect},
    {0, BattleClient_ScPlayBgm}, {0, BattleClient_ScHideMsgWindow},
};
// The rows above are all written with id 0, so the lookup depends on the ids this asset supplies,
// and those meet the handlers by row order alone. Inserting or moving a row pairs handlers with
// the wrong commands.
QZ_ASSET(QZ_GAME_CODE, "btl_client_cmd_sServerCmdTable", sServerCmdTable, "u32,ptr")

BtlClientServerCmd BattleClient_GetServerCmdHandler(u32 command) {
  // A plain search in which the first matching row wins. Null means the command is unknown, which
  // the loop reports and passes over.
  for (const ServerCmdRow &row : sServerCmdTable)
    if (row.command == command) return row.handler;
  return nullptr;
}

void BtlServerCmdQueue_Setup(BtlServerCmdQueue *queue, const void *data, u32 length) {
  // An oversized block empties the queue instead of being cut, as a cut could end in the middle of
  // a command. Null data gives an empty queue too, and the read position is reset in each case.
  if (length > BTL_SVCMD_QUEUE_SIZE) length = 0;
  if (data && length) std::memcpy(queue->buffer, data, length);
  queue->length = data ? length : 0;
  queue->readPos = 0;
}

BOOL BtlServerCmdQueue_IsEmpty(const BtlServerCmdQueue *queue) { return queue->readPos >= queue->length; }

// The record is zeroed as a whole before it is filled, so a field that has no parameter here
// starts at 0 and not with stack contents.
void BattleVrenDamageRecord_Init(BattleVrenDamageRecord *record, u16 move, u16 damage, u8 type, u8 attackerId,
                                 u8 attackerPos) {
  *record = {};
  record->move = move;
  record->damage = damage;
  record->type = type;
  record->attackerId = attackerId;
  record->attackerPos = attackerPos;
}

// What the server sends whole in one block the adapter and the network layer
// carry whole.
static_assert((u32)BTL_SVCMD_QUEUE_SIZE == (u32)BTL_ADAPTER_DATA_MAX, "a full queue is one adapter block");

// Returns FALSE while a handler still has something to show and TRUE once the packet is finished,
// ended or refused. The caller keeps step between calls and has to set it to LOOP_TAKE, which is
// 0, for a new packet.
BOOL BattleClient_ServerCmdLoop(BattleClient *client, u32 *step) {
  if (*step == LOOP_TAKE) {
    const void *data = nullptr;
    const u32 length = BtlAdapter_GetRecvData(client->adapter, &data);
    // A packet larger than the queue is not taken: the dummy reply goes back.
    if (length > BTL_SVCMD_QUEUE_SIZE) {
      std::fprintf(stderr, "qzport: battle client %u: server packet of %u bytes refused: longer than %u\n",
                   (unsigned)client->clientId, (unsigned)length, (unsigned)BTL_SVCMD_QUEUE_SIZE);
      return TRUE;
    }
    // The raw block is compared before it is queued, and only when there is a server to ask, a
    // pending request and the flag set. The first mismatch is reported and clears the flag, so
    // later packets are no longer compared.
    if (client->cmdCheckServer && client->cmdCheckRequest && (client->flags & CLIENTFLAG_CMD_CHECK)) {
      if (BattleServer_CheckCmdMismatch(client->cmdCheckServer, client->cmdCheckRequest, (const u8 *)data, length)) {
        SetCmdCheckError(client->mainModule);
        client->flags &= (u8)~CLIENTFLAG_CMD_CHECK;
      }
    }
    // Cleared whether or not the comparison ran, so a request applies to one packet only.
    client->cmdCheckRequest = 0;
    // Copies the block into the client's own queue, so handlers that take many frames don't depend
    // on the adapter's buffer.
    BtlServerCmdQueue_Setup(client->packet, data, length);
    if (client->waitMsgShown) {
      client->waitMsgShown = 0;
      BtlvCore_EndWaitMsg(client->viewCore);
    }
    *step = LOOP_NEXT;
  }
  for (;;) {
    switch (*step) {
    case LOOP_NEXT:
      // The quit of a recorded battle is looked at only between commands, so a handler that has
      // begun is allowed to finish.
      if (BtlServerCmdQueue_IsEmpty(client->packet) || RecPlayer_IsQuitDone(&client->recPlayer)) return TRUE;
      *step = LOOP_READ;
      [[fallthrough]];
    case LOOP_READ: {
      // Wiped before each read so that arguments the command doesn't carry are 0 and not left over
      // from the previous command.
      std::memset(client->args, 0, sizeof client->args);
      const u32 command = PortSweep_ReadCmd(client, client->packet, client->args);
      if (command == SC_END) return TRUE;
      client->serverCmd = (u16)command;
      client->handler = BattleClient_GetServerCmdHandler(command);
      // The command has already been read from the packet at this point, so going back to
      // LOOP_NEXT continues with the one behind it.
      if (!client->handler) {
        std::fprintf(stderr, "qzport: battle client %u: server command %u dropped: no handler\n",
                     (unsigned)client->clientId, (unsigned)command);
        *step = LOOP_NEXT;
        continue;
      }
      // Handlers rely on finding 0 here on their first call: that is what tells them to start
      // rather than poll.
      client->handlerStep = 0;
      *step = LOOP_RUN;
      [[fallthrough]];
    }
    case LOOP_RUN:
      // The step and arguments live in the client, so a handler that returned FALSE is called
      // again next time with the same arguments and its own progress. One that returns TRUE lets
      // the loop go on at once, so many commands can run in one call.
      if (!client->handler(client, &client->handlerStep, client->args)) return FALSE;
      *step = LOOP_NEXT;
      continue;
    default: return TRUE;
    }
  }
}

BOOL BattleClient_RecPlayServerCmdLoop(BattleClient *client, u32 *step) {
  // Without a view the packet is reported as done and none of it is read, so the state operations
  // in it aren't applied either.
  return client->viewCore ? BattleClient_ServerCmdLoop(client, step) : TRUE;
}

// ---------------------------------------------------------------- message choices

u32 BattleClient_GetMoveAnimType(BattleClient *client, u16 move, u32 attackerPos) {
  // For this move the kind depends on who uses it, so the user is looked up by position. If nobody
  // stands there, the move's own entry is used as for other moves.
  if (move == MOVE_CURSE)
    if (BattleVren *v = VoskCon_GetPosVren(client->container, attackerPos)) return BtlCalc_GetCurseTarget(v);
  return QVL_MoveGetParam(move, MOVE_PARAM_ANIM_KIND);
}

// The hp the single-battle foe's front creature lost since it came out, in
// percent of what it has now; none lost, or none left, gives 0.
u32 BattleClient_GetFrontVrenHpLossRatio(BattleClient *client) {
  const u32 foe = GetOpponentClientID(client->mainModule, client->clientId, 0);
  const BattleVren *v = foe < BTL_CLIENTS ? BattleParty_GetVren(GetPartyData(client->container, foe), 0) : nullptr;
  if (!v) return 0;
  const u32 saved = client->frontSavedHp, now = (u32)GetBattleVrenStat(v, BVS_HP);
  // Because the loss is measured against what is left, the result can pass 100: from 100 down to
  // 80 gives 25, from 100 down to 40 gives 150. A foe that was healed above the saved value counts
  // as having lost nothing.
  if (now >= saved) return 0;
  return _u32_div_f((saved - now) * 100, now);
}

u32 BattleClient_GetRecallMsg(BattleClient *client, u32 recallingClient, BOOL *withClient) {
  // The caller is also told which argument list the text needs: 30 and 31 name the recalling
  // client, while the player's own texts, 25 to 29, don't.
  if (recallingClient != client->clientId) {
    *withClient = TRUE;
    return IsClientNPCTrainer(client->mainModule, recallingClient) ? 30 : 31;
  }
  *withClient = FALSE;
  // The comments on the foe's losses make sense only against a single front creature, and they are
  // left out in communication battles; those cases get the neutral 26.
  if (BtlSetup_GetBattleStyle(client->mainModule) != BTL_STYLE_SINGLE ||
      BtlSetup_GetBattleType(client->mainModule) == BTL_KIND_COMM)
    return 26;
  // A foe at 0 hp (fainted, not yet replaced) has lost all it had: the
  // message of the largest loss.
  const u32 foe = GetOpponentClientID(client->mainModule, client->clientId, 0);
  const BattleVren *v = foe < BTL_CLIENTS ? BattleParty_GetVren(GetPartyData(client->container, foe), 0) : nullptr;
  // Has to come before the ratio, which is 0 for a foe without hp and would choose 25, the message
  // for no loss at all.
  if (v && GetBattleVrenStat(v, BVS_HP) == 0 && client->frontSavedHp) return 29;
  const u32 ratio = BattleClient_GetFrontVrenHpLossRatio(client);
  // With a saved value of 100, a foe at 50 gives 100 and message 29, at 60 gives 66 and 28, at 70
  // gives 42 and 27, at 80 gives exactly 25 and so 26.
  if (ratio > 74) return 29;
  if (ratio > 50) return 28;
  if (ratio > 25) return 27;
  if (ratio > 0) return 26;
  return 25;
}

u32 BattleClient_GetPlayerSendOutMsg(BattleClient *client) {
  if (BtlSetup_GetBattleStyle(client->mainModule) != BTL_STYLE_SINGLE) return 11;
  const u32 foe = GetOpponentClientID(client->mainModule, client->clientId, 0);
  const BattleVren *v = foe < BTL_CLIENTS ? BattleParty_GetVren(GetPartyData(client->container, foe), 0) : nullptr;
  if (!v || IsFainted(v)) return 11;
  // Percent with 12 fraction bits.
  const u32 ratio = GetHPRatio(v);
  // Limits such as 77.5 percent are written as 775 * 4096 / 10 to stay in whole numbers, here
  // 317440. A foe at 80 percent gives 11, at 60 gives 21, at 50 gives 22, at 20 gives 23 and at 5
  // gives 24.
  if (ratio >= 775u * 4096 / 10) return 11;
  if (ratio >= 55u * 4096) return 21;
  if (ratio >= 325u * 4096 / 10) return 22;
  if (ratio < 10u * 4096) return 24;
  return 23;
}

} // namespace QZ_NS
