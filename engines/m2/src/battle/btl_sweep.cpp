// The battle client's test hooks. A move sweep (QZPORT_QZ_TESTLIST) forces
// one scripted pair of moves per turn, the player's and the foe's, and ends
// the run when the list is done or the battle is decided; the pilot
// (QZPORT_PILOT) picks the move that hurts most and switches away from a foe
// nothing hurts. Without their variables the hooks only pass their work on.
// Every line goes to standard error.
#include "m2/btl_sweep.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "base/machine_mem.h"
#include "base/options.h"
#include "host/frame_hooks.h"
#include "host/pilot.h"
#include "os/os_tick.h"

#include "m2/arc.h"
#include "m2/btl_action.h"
#include "m2/btl_adapter.h"
#include "m2/btl_calc.h"
#include "m2/btl_client.h"
#include "m2/btl_client_ai.h"
#include "m2/btl_client_check.h"
#include "m2/btl_client_select.h"
#include "m2/btl_event.h"
#include "m2/btl_main.h"
#include "m2/btl_vren.h"
#include "m2/btlv_core_ops.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {
// Forces scripted moves and steers a battle without a player, by standing between the battle
// client and its adapter, command queue and party list. The sweep counts the fight replies taken
// from each client and uses that count as the index of the move pair to write into the next one,
// which keeps player and foe on the same case. Replies, commands read and the opening of the party
// list can each end a running sweep. The pilot works apart from this: it finds a living foe
// opposite, scores the four moves against it, and rewrites the chosen action or replaces it with a
// switch.
enum : u32 {
  SC_EXP_GAIN = 69,
  SC_MOVE_MSG = 89,
  MOVE_SLOTS = 4,
  ACTION_BYTES = 4,
  ACTION_REPLY_MAX = 12,
  FIGHT_MOVE_MASK = 0xFFFFu << 7,
};
} // namespace

// The sweep's state for the whole run: the list (parsed on first use), the
// case running, each client id's action replies so far and the container
// the damage cap reads.
QZ_MACHDATA static s32 sCaseCount = -1;
// Stays at -1 until the first case starts, which keeps the checks for a decided battle quiet
// before then.
QZ_MACHDATA static s32 sCurrentCase = -1;
QZ_MACHBSS static u16 sOurMoves[SWEEP_CASES_MAX];
QZ_MACHBSS static u16 sFoeMoves[SWEEP_CASES_MAX];
QZ_MACHBSS static u32 sActionReplies[BTL_CLIENTS];
// Points into the main module's own server container and is null until a first fight reply has
// passed through PortSweep_Send.
QZ_MACHBSS static VoskCon *sDamageContainer;

namespace {

BOOL Listing() { return QzOptionFlag("QZPORT_QZ_TESTLIST"); }
int ExitAfter() { return QzOptionFlag("QZPORT_QZ_TESTEXIT") ? 1 : 0; }
BOOL Player(const BattleClient *client) { return client->kind == CLIENT_KIND_PLAYER; }
BOOL CaseRunning() { return sCurrentCase >= 0; }

// The list from outside: a move id must name a record of the move table.
BOOL InMoveTable(int move) { return move > 0 && move < (int)QJL_ArcSysGetDataMax(ARC_MOVES); }

// Accepts only the client's own action array holding one to three words (4, 8 or 12 bytes) with a
// fight first. The client id is bounded here because it later indexes sActionReplies.
BOOL IsActionReply(const BattleClient *client, const void *reply, u32 length) {
  return reply == client->actions && length % ACTION_BYTES == 0 && length >= ACTION_BYTES &&
         length <= ACTION_REPLY_MAX && client->clientId < BTL_CLIENTS &&
         BattleAction_GetAction(client->actions[0]) == BTL_ACTION_FIGHT;
}

u32 Species(const BattleVren *v) { return GetBattleVrenSpecies(v); }

// Rewrites the fight words of the reply in place and leaves other actions alone. Word i is matched
// with party member i, and index must be below the number of parsed cases.
void ForceMoves(BattleClient *client, u32 length, u32 index) {
  const u16 move = Player(client) ? sOurMoves[index] : sFoeMoves[index];
  for (u32 i = 0; i < length / ACTION_BYTES; i++) {
    if (BattleAction_GetAction(client->actions[i]) != BTL_ACTION_FIGHT) continue;
    BattleVren *member = BattleParty_GetVren(client->party, i);
    // The target is decided again because the old one was picked for another move.
    const u32 target = member ? DecideMoveTargetAutoForClient(client->mainModule, client->container, member, move,
                                                              &client->autoTargetRandom)
                              : (u32)BTL_POS_NONE;
    BattleAction_SetFightParam(&client->actions[i], move, target);
  }
}

// Both sides are refilled before the case is announced, so damage from the previous case doesn't
// carry over.
void StartCase(BattleClient *client, u32 index) {
  sCurrentCase = (s32)index;
  PortSweep_Refill(client->mainModule);
  char text[48];
  std::snprintf(text, sizeof text, "our %u foe %u", (unsigned)sOurMoves[index], (unsigned)sFoeMoves[index]);
  PORT_SweepCase((int)index, text);
}

} // namespace

// Reads pairs such as "33:45,10:7", which gives two cases if all four ids are in the move table.
// The first malformed or out-of-table pair ends the list and the pairs before it stay. Both arrays
// need room for SWEEP_CASES_MAX entries.
u32 PortSweep_Parse(const char *list, u16 *our, u16 *foe) {
  u32 count = 0;
  const char *at = list ? list : "";
  while (count < SWEEP_CASES_MAX) {
    int a = 0, b = 0, used = 0;
    // The %n field isn't counted in the result, so 2 means both numbers were read, and used then
    // holds the characters to step over.
    if (std::sscanf(at, "%d:%d%n", &a, &b, &used) != 2) break;
    if (!InMoveTable(a) || !InMoveTable(b)) break;
    our[count] = (u16)a;
    foe[count] = (u16)b;
    count++;
    at += used;
    if (*at == ',') at++;
  }
  return count;
}

// Restores HP and stat stages for the first two clients, in the client's container and the
// server's alike so that the two stay in agreement. PP and conditions are left as they are.
void PortSweep_Refill(BtlMainWork *mainModule) {
  if (!mainModule) return;
  for (VoskCon *container : {&mainModule->clientCon, &mainModule->serverCon})
    for (u32 client = 0; client < 2; client++) {
      BattleParty *party = GetClientParty(container, client);
      for (u32 n = 0; n < GetNumVrensInParty(party); n++) {
        BattleVren *v = BattleParty_GetVren(party, n);
        if (!v) continue;
        // HPAdd stops at the maximum, so adding the whole maximum fills any creature, a fainted
        // one included.
        HPAdd(v, (u32)GetBattleVrenStat(v, BVAL_MAX_HP));
        ResetStatStages(v);
      }
    }
}

VoskCon *PortSweep_GetDamageContainer(void) { return sDamageContainer; }

// The moves have to be forced before the adapter gets the reply, and the reply is counted after
// it.
BOOL PortSweep_Send(BattleClient *client, BtlAdapter *adapter, const void *reply, u32 length) {
  const BOOL action = IsActionReply(client, reply, length);
  if (action && client->mainModule) sDamageContainer = &client->mainModule->serverCon;
  if (Listing()) {
    if (action) {
      // The list is parsed once, while the count is still -1. An empty list gives 0 cases, so the
      // player's first fight reply ends the sweep.
      if (sCaseCount < 0) sCaseCount = (s32)PortSweep_Parse(QzOptionText("QZPORT_QZ_TESTLIST"), sOurMoves, sFoeMoves);
      const u32 index = sActionReplies[client->clientId];
      if (Player(client) && index >= (u32)sCaseCount) {
        PORT_SweepEnd("list", ExitAfter());
      } else if (index < (u32)sCaseCount) {
        // A reply sent again keeps its index, so the running case isn't started and refilled a
        // second time.
        if (Player(client) && (s32)index != sCurrentCase) StartCase(client, index);
        ForceMoves(client, length, index);
      }
    } else if (Player(client) && CaseRunning()) {
      const BattleVren *first = BattleParty_GetVren(client->party, 0);
      // Any other reply from the player, sent while the first party member has no HP, means the
      // battle is decided.
      if (first && GetBattleVrenStat(first, BVAL_HP) == 0) PORT_SweepEnd("battle", ExitAfter());
    }
  }
  if (action && Player(client) && QzOptionFlag("QZPORT_QZ_TESTSLOT")) {
    std::fprintf(stderr, "test: moves done at V-blank %u\n", (unsigned)OS_GetVBlankCount());
    if (ExitAfter()) {
      // _Exit doesn't flush open streams, so that is done first.
      std::fflush(nullptr);
      std::_Exit(0);
    }
  }
  const BOOL taken = BtlAdapter_SetReturnData(adapter, reply, length);
  // A refused reply isn't counted, so the next attempt uses the same case.
  if (taken && action) sActionReplies[client->clientId]++;
  return taken;
}

u32 PortSweep_ReadCmd(BattleClient *client, BtlServerCmdQueue *queue, s32 *args) {
  const u32 command = BtlServerCmdQueue_Read(queue, (u32 *)args);
  if (Player(client) && Listing()) {
    if (command == SC_MOVE_MSG)
      std::fprintf(stderr, "sweep: exec battler %u move %u at V-blank %u\n", (unsigned)args[0], (unsigned)args[1],
                   (unsigned)OS_GetVBlankCount());
    if (command == SC_EXP_GAIN && CaseRunning()) PORT_SweepEnd("battle", ExitAfter());
  }
  return command;
}

void PortSweep_VoskList(BtlvCore *core, u32 listType, u32 posIndex, BOOL barred, VoskSelect *select) {
  if (CaseRunning() && Listing()) PORT_SweepEnd("battle", ExitAfter());
  BattleClientCmd_StartVoskList(core, listType, posIndex, barred, select);
}

// ---------------------------------------------------------------- the pilot

BattleVren *PortTarget(BattleClient *client, BattleVren *creature) {
  if (!client || !creature) return nullptr;
  const u32 pos = VrenIDToBattlePos(client->mainModule, client->container, GetVrenID(creature));
  // Takes the first opposing position with a creature still standing; a position out of range
  // marks the end of the facing ones.
  for (u32 slot = 0; slot < BTL_POSITIONS; slot++) {
    const u32 facing = GetOpposingPos(client->mainModule, pos, slot);
    if (facing >= BTL_POSITIONS) break;
    BattleVren *v = VoskCon_GetPosVren(client->container, facing);
    if (v && !IsFainted(v)) return v;
  }
  return nullptr;
}

// Collects effectiveness, power and usability per slot and leaves the choice to
// ZuraRizor_BestMove. Empty slots stay at zero and so count as unusable, and a preferred move of 0
// means no preference.
s32 PortBestMove(BattleClient *client, BattleVren *creature, BattleVren *target, u16 preferred) {
  if (!creature || !target) return -1;
  int effectiveness[MOVE_SLOTS] = {}, power[MOVE_SLOTS] = {}, usable[MOVE_SLOTS] = {};
  int preferredSlot = -1;
  for (u32 slot = 0; slot < MOVE_SLOTS; slot++) {
    const u16 move = MoveGetID(creature, slot);
    if (!move) continue;
    usable[slot] = GetMovePP(creature, slot) > 0 && !IsUnselectableMove(client, creature, move, nullptr);
    effectiveness[slot] = QVL_MoveIsDamaging(move)
                              ? (int)BtlCalc_GetTypePairEffectiveness(QVL_MoveGetType(move), GetVoskType(target))
                              : 0;
    power[slot] = (int)QVL_MoveGetBasePower(move);
    if (preferred && move == preferred && preferredSlot < 0) preferredSlot = (int)slot;
  }
  return ZuraRizor_BestMove(MOVE_SLOTS, effectiveness, power, usable, preferredSlot);
}

// Replaces only bits 7 to 22 of the action word, so the target chosen for the old move is kept.
// Move 33 is stored there as 33 << 7, or 4224.
void PortBattle_PickMove(BattleClient *client, BattleVren *vren, u32 *action) {
  if (!QzOptionFlag("QZPORT_PILOT") || !action || BattleAction_GetAction(*action) != BTL_ACTION_FIGHT) return;
  BattleVren *target = PortTarget(client, vren);
  if (!target) return;
  const u16 chosen = BattleAction_GetFightMove(*action);
  const s32 best = PortBestMove(client, vren, target, chosen);
  if (best < 0) return;
  const u16 move = MoveGetID(vren, (u32)best);
  if (move == chosen) return;
  std::fprintf(stderr, "pilot: battle move: #%d's slot %d (move %d) against #%d, not move %d\n", (int)Species(vren),
               (int)best, (int)move, (int)Species(target), (int)chosen);
  *action = (*action & ~FIGHT_MOVE_MASK) | (u32)move << 7;
}

// Answers TRUE when it has taken over the choice. It stays put as long as the creature has a
// useful move of its own against the target.
BOOL PortBattle_Switch(BattleClient *client, BattleVren *vren) {
  if (!QzOptionFlag("QZPORT_PILOT")) return FALSE;
  BattleVren *target = PortTarget(client, vren);
  if (!target || PortBestMove(client, vren, target, 0) >= 0) return FALSE;
  // The search starts behind the members already on the field.
  const u32 from = GetNumVrensOnField(BtlSetup_GetBattleStyle(client->mainModule), client->positions);
  for (u32 i = from; i < GetNumVrensInParty(client->party); i++) {
    BattleVren *member = BattleParty_GetVren(client->party, i);
    // A reserved member is skipped so that two positions don't send in the same one.
    if (IsAISwitchReserved(client, i) || !member || !CanVoskelBattle(member) ||
        PortBestMove(client, member, target, 0) < 0)
      continue;
    std::fprintf(stderr, "pilot: battle switch: no move of #%d hurts #%d: party %u (#%d)\n", (int)Species(vren),
                 (int)Species(target), (unsigned)i, (int)Species(member));
    shooterWork_SetCost(client, client->currentIndex, 0);
    if (client->currentIndex < BTL_CLIENT_ACTIONS)
      BattleAction_SetChangeParam(&client->actions[client->currentIndex], client->currentIndex, i);
    BattleClient_SetSelActProc(client, BattleClient_ActionSelectAutoRest);
    return TRUE;
  }
  std::fprintf(stderr, "pilot: battle switch: no move of #%d hurts #%d, and no party member's does\n",
               (int)Species(vren), (int)Species(target));
  return FALSE;
}

} // namespace QZ_NS
