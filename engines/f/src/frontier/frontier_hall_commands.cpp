// The battle hall's script commands: the record made and freed, the hall's
// small functions, the won battle read back, the win record of the chosen
// creature updated.
#include "f/frontier_commands.h"

#include "host/host_services.h"

#include "f/battle_frontier.h"
#include "f/battle_frontier_app.h"
#include "f/battle_hall.h"
#include "f/frontier_data.h"
#include "f/frontier_link.h"
#include "f/frontier_script.h"
#include "f/gx_layers.h"
#include "f/party.h"
#include "f/voskel.h"

namespace QZ_NS {

namespace {

// Runs the script side of the battle hall around one BattleHall record, installed in the frontier
// app by the init command and removed by the free command. Numbered functions read or change that
// record, with answers going to an optional script variable. The player's creatures are not
// copied: they are reached through party slots kept in the record, so changes land in the save's
// own party. Operands are read before anything is done, and ctx->overrun stops a command whose
// reads failed.
enum : u32 { BG_LAYER_2 = 4 };

BattleFrontierApp *Owner(FrontierScriptContext *ctx) { return ctx->manager->owner; }

// The installed record; without one the script ends.
BattleHall *Hall(FrontierScriptContext *ctx) {
  auto *h = (BattleHall *)BattleFrontier_GetFacilityStruct(Owner(ctx));
  if (!h) FrontierScriptContext_End(ctx, "no hall record is installed");
  return h;
}

Voskel *SavedVoskel(BattleHall *h, u32 i) {
  // partySlots turns the hall's own index into a slot of the player's party, so the pointer
  // returned belongs to the save and must not be freed.
  return Party_GetVoskelBySlotIndex(SaveData_GetParty(h->saveData), h->partySlots[i]);
}

// Function 2 stores any byte as the challenge type, so the mask keeps the row within 0 to 3; a
// type of 6 would use row 2.
u8 *Ranks(BattleHall *h) { return h->typeRanks[h->challengeType & 3]; }

// The trainer at `index` of the list; past it reads trainer 0.
u16 TrainerAt(const BattleHall *h, u32 index) { return index < HALL_TRAINERS ? h->trainerIds[index] : 0; }

void CallFunction(FrontierScriptContext *ctx, BattleHall *h, u8 function, u8 p1, u16 *var) {
  auto set = [var](u32 value) {
    if (var) *var = (u16)value;
  };
  // A cell past the end is read as the last cell. Functions 28 and 33 both use this value, so they
  // always speak of the same rank.
  const u32 cell = h->typeCell < HALL_CELLS ? h->typeCell : HALL_CELLS - 1;
  switch (function) {
  case 2: h->challengeType = p1; break;
  case 3: set(h->selectedCell); break;
  case 4: set(h->winStreak); break;
  case 5: if (h->winStreak < HALL_STREAK_MAX) h->winStreak++; break;
  // There is no break here: the case relies on PORT_ResetSystem not returning, as control would
  // otherwise run on into function 9.
  case 7: PORT_ResetSystem(0, "FrontierScrCmd_CallBattleHallFunction");
  case 9: set(BattleHallSave_HasSaved(h->challenge)); break;
  case 10: BattleHall_Save(h, 2); break;
  case 14: set(BattleHall_IncrementCurrentBattle(h)); break;
  case 15: set(Voskel_GetValue(SavedVoskel(h, 0), VOSKEL_VALUE_SPECIES, nullptr)); break;
  case 17: set(h->challengeType); break;
  // Challenge type 2 answers a fixed 10 instead of the stored round count.
  case 19: set(h->challengeType == 2 ? 10u : h->rounds); break;
  case 20: set(BattleHall_GetNextOpponentObjectID(h, p1)); break;
  case 21: BattleHall_SaveOnLoss(h); break;
  case 22: BattleHall_SaveOnCompletingRound(h); break;
  case 23: set(h->currentBattle); break;
  case 24: set(h->partnerValue); break;
  case 27:
    for (u32 i = 0; i < BattleHall_GetPlayerPartySize(h->challengeType); i++) {
      // Puts the kept items back on the creatures in the player's party. The setter takes an
      // address, hence the local copy.
      const u32 item = h->keptItems[i];
      Voskel_SetValue(SavedVoskel(h, i), VOSKEL_VALUE_HELD_ITEM, &item);
    }
    break;
  case 28: {
    const u32 rank = BattleHall_GetRankOfType(cell, Ranks(h));
    // The rank goes up by one and stays put once it has reached HALL_RANK_MAX.
    if (rank < HALL_RANK_MAX) BattleHall_SetRankOfType(cell, Ranks(h), rank + 1);
    break;
  }
  case 29: sub_0209BA80(h); break;
  case 30: set(BattleHall_IsMultiPlayerChallenge(h->challengeType)); break;
  // The sense is inverted: a p1 of 0 passes true for the layer, any other value false.
  case 31: GXLayers_EngineAToggleLayers(BG_LAYER_2, p1 == 0); break;
  case 32: {
    // Trainers are stored in neighbouring pairs, so battle 3 loads entries 6 and 7.
    const u32 at = h->currentBattle * 2u;
    BattleFrontier_LoadTrainer(&h->trainers[0], TrainerAt(h, at), HALL_HEAP, FRONTIER_TRAINER_ARCHIVE);
    BattleFrontier_LoadTrainer(&h->trainers[1], TrainerAt(h, at + 1), HALL_HEAP, FRONTIER_TRAINER_ARCHIVE);
    break;
  }
  case 33: set(BattleHall_GetRankOfType(cell, Ranks(h))); break;
  case 34: set(BattleHall_GetEarnedBP(h)); break;
  case 35: BattleHall_CapTypeRanks(h); break;
  case 36: BattleHall_CalcPlayerLevelSqrt(h); break;
  case 37: {
    // The answer looks one win ahead, and only for challenge type 0: a streak of 49 gives 1, a
    // streak of 169 gives 2, anything else 0.
    u32 leader = 0;
    if (h->challengeType == 0 && h->winStreak + 1 == 50) leader = 1;
    else if (h->challengeType == 0 && h->winStreak + 1 == 170) leader = 2;
    set(leader);
    break;
  }
  default: break;
  }
  (void)ctx;
}

}  // namespace

BOOL FrontierScrCmd_BattleHall_UpdateWinRecord(FrontierScriptContext *ctx) {
  u16 *var = FrontierScriptContext_TryGetVarPointer(ctx);
  if (ctx->overrun) return FALSE;
  if (BattleHall *h = Hall(ctx)) {
    // Starts at 0 so that the script variable gets a definite value even if the update writes
    // nothing.
    u16 changed = 0;
    BattleHall_UpdateWinRecordForCurrentZuz(h, &changed);
    if (var) *var = changed;
  }
  return TRUE;
}

BOOL FrontierScrCmd_InitBattleHall(FrontierScriptContext *ctx) {
  const u16 resume = FrontierScriptContext_GetVar(ctx);
  const u16 type = FrontierScriptContext_GetVar(ctx);
  const u16 slot1 = FrontierScriptContext_GetVar(ctx);
  const u16 slot2 = FrontierScriptContext_GetVar(ctx);
  if (ctx->overrun) return FALSE;
  FrontierFieldData *data = BattleFrontier_GetFieldData(Owner(ctx));
  BattleFrontier_SetFacilityStruct(Owner(ctx),
                                   BattleHall_Init(data->saveData, resume, (u8)type, (u8)slot1, (u8)slot2));
  return FALSE;
}

// The record is gone: nothing may reach it through the frontier after.
BOOL FrontierScrCmd_FreeBattleHall(FrontierScriptContext *ctx) {
  BattleHall_Free((BattleHall *)BattleFrontier_GetFacilityStruct(Owner(ctx)));
  BattleFrontier_SetFacilityStruct(Owner(ctx), nullptr);
  return FALSE;
}

BOOL FrontierScrCmd_CallBattleHallFunction(FrontierScriptContext *ctx) {
  const u8 function = FrontierScriptContext_ReadByte(ctx);
  const u8 p1 = FrontierScriptContext_ReadByte(ctx);
  // This byte is not used but must be read: skipping it would make the variable operand start one
  // byte too early.
  FrontierScriptContext_ReadByte(ctx);
  u16 *var = FrontierScriptContext_TryGetVarPointer(ctx);
  if (ctx->overrun) return FALSE;
  if (BattleHall *h = Hall(ctx)) CallFunction(ctx, h, function, p1, var);
  return FALSE;
}

BOOL FrontierScrCmd_BattleHall_CheckWonBattle(FrontierScriptContext *ctx) {
  u16 *var = FrontierScriptContext_TryGetVarPointer(ctx);
  if (ctx->overrun) return FALSE;
  BattleHall *h = Hall(ctx);
  if (h && var) *var = (u16)h->battleResult;
  return FALSE;
}

}  // namespace QZ_NS
