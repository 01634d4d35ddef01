// The answers of the battlers no player on this machine drives. The
// trainer AI answers from the battle's state; a recording replays the
// bytes it holds, and a byte no menu could give stops the playback and is
// never replied (the first valid answer is); a link partner's machine
// replies for its battlers, so those tasks only report done; the wild
// creatures of the safari and vid-aroz battles answer by their rules.
#include "f/battler_tasks.h"

#include <cstdio>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/divzero.h"
#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_move_checks.h"
#include "f/battle_system.h"
#include "f/battler.h"
#include "f/heap.h"
#include "f/party.h"
#include "f/services.h"
#include "f/species_data.h"
#include "f/sys_task.h"
#include "f/trainer_ai.h"
#include "f/voskel.h"

namespace QZ_NS {

namespace {

// {numerator, denominator} of the flee rate by the safari escape count.
QZ_MACHDATA u8 sFleeRateMultipliers[16][2];
QZ_ASSET(QZ_GAME_CODE, "battler_tasks_sFleeRateMultipliers", sFleeRateMultipliers, "u8")

constexpr u32 kMoveLast = 467, kSpeciesEgg = 494, kSpeciesFleeRate = 26, kPartySlots = 6;
constexpr u32 kAnswerFight = 1, kAnswerRun = 4, kAnswerWildWatches = 5, kAnswerYes = 1;
constexpr u32 kRangeUser = 0, kRangeAlly = 512;

template <typename Request>
void End(SysTask *task, Request *r) {
  BattleController_EmitClearCommand(r->battleSystem, r->battler, r->commandId);
  Heap_Free(r);
  SysTask_Done(task);
}

template <typename Request>
void Answer(SysTask *task, Request *r, void (*emit)(BattleSystem *, u32, u32), u32 value) {
  emit(r->battleSystem, r->battler, value);
  End(task, r);
}

BattleContext *Ctx(BattleSystem *sys) { return sys->battleCtx; }

// The first battler of the other side.
u32 FirstOpponent(BattleSystem *sys, u32 battler) {
  const u32 side = BattleSystem_GetBattlerSide(sys, battler);
  for (s32 b = 0; b < BattleSystem_GetMaxBattlers(sys); b++)
    if (BattleSystem_GetBattlerSide(sys, (u32)b) != side) return (u32)b;
  return battler ^ 1;
}

// Whether the party member at `slot` can be sent in by the battler.
bool Able(BattleSystem *sys, u32 battler, u32 slot) {
  Voskel *z = BattleSystem_GetPartyVoskel(sys, battler, slot);
  return z && Voskel_GetValue(z, VOSKEL_VALUE_CURRENT_HP, nullptr) &&
         Voskel_GetValue(z, VOSKEL_VALUE_SPECIES_OR_EGG, nullptr) != kSpeciesEgg;
}

// A recorded party answer: a slot + 1 of an able member, neither the
// battler's own nor the one its partner already chose.
bool PartyAnswerValid(PartyMenuRequest *r, u32 value) {
  BattleSystem *sys = r->battleSystem;
  const u32 b = r->battler & 3;
  if (value == 0 || value > kPartySlots) return false;
  if (value == Ctx(sys)->partySlot[b] + 1u || value == r->partnerChoice + 1u) return false;
  if (value > (u32)BattleSystem_GetPartyCount(sys, b)) return false;
  return Able(sys, b, value - 1);
}

// The battler's next recorded byte; out of data stops the playback
// (reason 2) and the byte read is still used.
u8 NextRecorded(BattleSystem *sys, u32 battler) {
  u8 value = 0;
  if (BattleSystem_ReadNextRecordedInput(sys, battler, &value) == 1) BattleDisplay_StopPlaybackAlt(sys);
  return value;
}

// A byte no menu could have given: the playback stops (reason 1).
u32 Checked(BattleSystem *sys, u32 battler, u32 value, bool valid, u32 fallback, const char *menu) {
  if (valid) return value;
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": battler %u: recorded %s answer %u is not one: the playback stops\n",
               battler, menu, value);
  BattleDisplay_StopPlayback(sys);
  return fallback;
}

}  // namespace

void BagMenuRequest_FreeRecord(BagMenuRequest *request) {
  BagRequestRecord *record = request->record;
  if (!record) return;
  if (record->party) {
    if (record->party->party) Heap_Free(record->party->party);
    Heap_Free(record->party);
  }
  Heap_Free(record);
  request->record = nullptr;
}

// ---------------------------------------------------------------- the trainer AI

void Task_TrainerSetCommandSelection(SysTask *task, void *param) {
  auto *r = (CommandSelectionRequest *)param;
  Answer(task, r, BattleController_EmitSelectedCommand, TrainerAI_PickCommand(r->battleSystem, r->battler));
}

// The AI picks for trainers and for the player's side; a wild creature
// takes one of its usable moves at random, its target chosen with it.
void Task_TrainerShowMoveSelectMenu(SysTask *task, void *param) {
  auto *r = (MoveSelectRequest *)param;
  BattleSystem *sys = r->battleSystem;
  const u32 b = r->battler & 3;
  if ((BattleSystem_GetBattleType(sys) & (BT_TRAINER | BT_ROAMER)) ||
      (BattleSystem_GetBattleStatusMask(sys) & BST_NO_CRITICALS) || BattleSystem_GetBattlerSide(sys, b) == 0) {
    const u32 move = TrainerAI_Main(sys, b);
    if (move == AI_NO_CHOICE) return;  // asked again next frame
    Answer(task, r, BattleController_EmitSelectedMove, move + 1);
    return;
  }
  u32 usable[4], count = 0;
  for (u32 slot = 0; slot < 4; slot++)
    if (!(r->invalidMoves & (1u << slot))) usable[count++] = slot;
  if (count == 0) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": battler %u: a wild creature with no usable move: slot 1\n", b);
    usable[count++] = 0;
  }
  const u32 slot = usable[BattleSystem_RandNext(sys) % count];
  const u32 target = BattleSystem_Defender(sys, Ctx(sys), b, r->moves[slot], TRUE, 0);
  BattleContext_Set(sys, Ctx(sys), BATTLE_CTX_AI_TARGET, b, target);
  Answer(task, r, BattleController_EmitSelectedMove, slot + 1);
}

void Task_TrainerShowTargetSelectMenu(SysTask *task, void *param) {
  auto *r = (TargetSelectRequest *)param;
  BattleSystem *sys = r->battleSystem;
  u32 target = BattleContext_Get(sys, Ctx(sys), BATTLE_CTX_AI_TARGET, r->battler & 3);
  if (target >= BATTLERS_MAX) {
    ErrorHandling_AssertFail();
    target = FirstOpponent(sys, r->battler);
  }
  Answer(task, r, BattleController_EmitSelectedTarget, target + 1);
}

// The item the AI chose is the battle's to read; the reply only says one.
void Task_TrainerShowBagMenu(SysTask *task, void *param) {
  auto *r = (BagMenuRequest *)param;
  BagMenuRequest_FreeRecord(r);
  Answer(task, r, BattleController_EmitSelectedBagItem, 1);
}

void Task_TrainerShowPartyMenu(SysTask *task, void *param) {
  auto *r = (PartyMenuRequest *)param;
  BattleSystem *sys = r->battleSystem;
  const u32 b = r->battler & 3, type = BattleSystem_GetBattleType(sys);
  u32 slot = BattleAI_SwitchedSlot(sys, b);
  if (slot == kPartySlots) slot = BattleAI_PostKOSwitchIn(sys, b);
  if (slot == kPartySlots) {
    const u32 partner = (type & (BT_TWO_FOES | BT_FOUR_PARTIES)) ? b : BattleSystem_GetPartner(sys, b) & 3;
    const u32 n = (u32)BattleSystem_GetPartyCount(sys, b);
    for (slot = 0; slot < n; slot++)
      if (slot != Ctx(sys)->partySlot[b] && slot != Ctx(sys)->partySlot[partner] &&
          Voskel_GetValue(BattleSystem_GetPartyVoskel(sys, b, slot), VOSKEL_VALUE_CURRENT_HP, nullptr))
        break;
  }
  Answer(task, r, BattleController_EmitPartyMenuResult, slot + 1);
}

void Task_TrainerShowYesNoMenu(SysTask *task, void *param) { End(task, (YesNoMenuRequest *)param); }

// ---------------------------------------------------------------- the recording

void Task_RecordingSetCommandSelection(SysTask *task, void *param) {
  auto *r = (CommandSelectionRequest *)param;
  const u32 v = NextRecorded(r->battleSystem, r->battler);
  const bool valid = v == 1 || v == 3 || v == 4;
  Answer(task, r, BattleController_EmitSelectedCommand,
         Checked(r->battleSystem, r->battler, v, valid, kAnswerFight, "command"));
}

void Task_RecordingShowMoveSelectMenu(SysTask *task, void *param) {
  auto *r = (MoveSelectRequest *)param;
  const u32 v = NextRecorded(r->battleSystem, r->battler);
  const u32 move = v >= 1 && v <= 4 ? Ctx(r->battleSystem)->battlers[r->battler & 3].moves[v - 1] : 0;
  const bool valid = move != 0 && move <= kMoveLast;
  Answer(task, r, BattleController_EmitSelectedMove, Checked(r->battleSystem, r->battler, v, valid, 1, "move"));
}

void Task_RecordingShowTargetSelectMenu(SysTask *task, void *param) {
  auto *r = (TargetSelectRequest *)param;
  BattleSystem *sys = r->battleSystem;
  const u32 v = NextRecorded(sys, r->battler);
  bool valid = v >= 1 && v <= 4;
  if (valid && r->range == kRangeUser && v == r->battler + 1u) valid = false;
  if (valid && r->range == kRangeAlly &&
      BattleSystem_GetBattlerSide(sys, v - 1) != BattleSystem_GetBattlerSide(sys, r->battler))
    valid = false;
  Answer(task, r, BattleController_EmitSelectedTarget,
         Checked(sys, r->battler, v, valid, FirstOpponent(sys, r->battler) + 1, "target"));
}

// Three bytes an answer: the item, low byte first, then the pocket.
void Task_RecordingShowBagMenu(SysTask *task, void *param) {
  auto *r = (BagMenuRequest *)param;
  const u32 lo = NextRecorded(r->battleSystem, r->battler), hi = NextRecorded(r->battleSystem, r->battler);
  const u32 pocket = NextRecorded(r->battleSystem, r->battler) & 0xF;
  BagMenuRequest_FreeRecord(r);
  Answer(task, r, BattleController_EmitSelectedBagItem, lo | hi << 8 | pocket << 16);
}

void Task_RecordingShowPartyMenu(SysTask *task, void *param) {
  auto *r = (PartyMenuRequest *)param;
  const u32 v = NextRecorded(r->battleSystem, r->battler);
  u32 first = (u32)BattleSystem_GetPartyCount(r->battleSystem, r->battler & 3) + 1;
  for (u32 s = 1; s <= kPartySlots; s++)
    if (PartyAnswerValid(r, s)) {
      first = s;
      break;
    }
  Answer(task, r, BattleController_EmitPartyMenuResult,
         Checked(r->battleSystem, r->battler, v, PartyAnswerValid(r, v), first, "party"));
}

void Task_RecordingShowYesNoMenu(SysTask *task, void *param) {
  auto *r = (YesNoMenuRequest *)param;
  const u32 v = NextRecorded(r->battleSystem, r->battler);
  Answer(task, r, BattleController_EmitSelectedCommand,
         Checked(r->battleSystem, r->battler, v, v == kAnswerYes || v == BTL_REPLY_BACK, BTL_REPLY_BACK, "yes/no"));
}

// ---------------------------------------------------------------- a link partner

void Task_LinkSetCommandSelection(SysTask *task, void *param) { End(task, (CommandSelectionRequest *)param); }
void Task_LinkShowMoveSelectMenu(SysTask *task, void *param) { End(task, (MoveSelectRequest *)param); }
void Task_LinkShowTargetSelectMenu(SysTask *task, void *param) { End(task, (TargetSelectRequest *)param); }
void Task_LinkShowBagMenu(SysTask *task, void *param) {
  auto *r = (BagMenuRequest *)param;
  BagMenuRequest_FreeRecord(r);
  End(task, r);
}
void Task_LinkShowPartyMenu(SysTask *task, void *param) { End(task, (PartyMenuRequest *)param); }
void Task_LinkShowYesNoMenu(SysTask *task, void *param) { End(task, (YesNoMenuRequest *)param); }

// ---------------------------------------------------------------- the wild creatures' rules

void Task_VidArozVoskelSetCommandSelection(SysTask *task, void *param) {
  Answer(task, (CommandSelectionRequest *)param, BattleController_EmitSelectedCommand, kAnswerRun);
}

// The creature flees (4) when a draw out of 255 is at most its species'
// flee rate, scaled by how often the player has thrown it off; it watches
// (5) otherwise.
void Task_SafariVoskelSetCommandSelection(SysTask *task, void *param) {
  auto *r = (CommandSelectionRequest *)param;
  BattleSystem *sys = r->battleSystem;
  u32 n = BattleSystem_GetSafariEscapeCount(sys);
  if (n > 15) n = 15;
  const s32 base = (s32)SpeciesData_GetSpeciesValue(Ctx(sys)->battlers[r->battler & 3].species, kSpeciesFleeRate);
  const s32 rate = (s32)(u32)_s32_div_f(base * sFleeRateMultipliers[n][0], sFleeRateMultipliers[n][1]);
  const s32 draw = (s32)(BattleSystem_RandNext(sys) % 255);
  Answer(task, r, BattleController_EmitSelectedCommand, draw <= rate ? kAnswerRun : kAnswerWildWatches);
}

}  // namespace QZ_NS
