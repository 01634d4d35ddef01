// The battle factory's script commands: the record made and freed, rounds
// loaded, the factory's screens run with their choice stored back, the
// trade and the next opponent, the factory's many small functions, link
// messages sent and waited for, and the opponent's intro printed.
#include "f/frontier_commands.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/host_services.h"

#include "f/battle_factory.h"
#include "f/battle_frontier.h"
#include "f/battle_frontier_app.h"
#include "f/bg_config.h"
#include "f/frontier_graphics.h"
#include "f/frontier_link.h"
#include "f/frontier_messages.h"
#include "f/frontier_script.h"
#include "f/heap.h"
#include "f/party.h"
#include "f/string_template.h"
#include "f/sys_task.h"
#include "f/voskel.h"

namespace QZ_NS {

// Runs the script side of the battle factory around one BattleFactory record, which the init
// command installs in the frontier app and the free command takes out again; the commands in
// between need it there. Commands with operands read them first and do nothing if ctx->overrun is
// set. Larger jobs are passed on to BattleFactory functions, while small queries and changes go by
// number through CallFunction, which answers into an optional script variable. Screens get a heap
// block of arguments, and a callback moves their result into the record and frees the block. Waits
// pause the script on a polling function.
QZ_MACHDATA static ApplicationManagerTemplate sBattleFactoryAppTemplate = {
    BattleFactoryApp_Init, BattleFactoryApp_Main, BattleFactoryApp_Exit, -1};
// Holds the same values as the template above; the two screens are told apart by the screen byte
// in their arguments, 0 or 1, not by the template.
QZ_MACHDATA static ApplicationManagerTemplate sBattleFactoryAppTradeTemplate = {
    BattleFactoryApp_Init, BattleFactoryApp_Main, BattleFactoryApp_Exit, -1};

namespace {

// NO_TYPE lies outside 0 to 17, so a script can tell it from any real type number.
enum : u32 {
  TYPES = 18,
  NO_TYPE = 255,
  CORRIDOR_LAYER = 2,
  PANEL_LAYER = 3,
  CORRIDOR_PRIORITY = 5,
  CORRIDOR_WRAP = 255,
};

BattleFrontierApp *Owner(FrontierScriptContext *ctx) { return ctx->manager->owner; }

// The installed record; without one the script ends.
BattleFactory *Factory(FrontierScriptContext *ctx) {
  // The facility slot is untyped and the hall keeps its record there too, so this cast is right
  // only while the factory's own init command was the last to fill it.
  auto *f = (BattleFactory *)BattleFrontier_GetFacilityStruct(Owner(ctx));
  // Ending the script does not leave this function: null is still returned, and callers must test
  // it before touching the record.
  if (!f) FrontierScriptContext_End(ctx, "no factory record is installed");
  return f;
}

// Takes over the argument block that OpenApp allocated. The result has to be copied into the
// factory before the block is freed, and the factory is reached through the block because no
// script context is passed here.
void StoreBattleFactoryAppResult(void *block) {
  auto *args = (BattleFactoryAppArgs *)block;
  BattleFactory_GetVrenSelectionAppResult(args->factory, args);
  Heap_Free(args);
}

// The arguments live on the heap because they must outlast this call; StoreBattleFactoryAppResult
// frees them. The parties are handed over as pointers, so the screen works on the record's own
// parties and the record must stay alive until the callback has run.
void OpenApp(FrontierScriptContext *ctx, BattleFactory *f, u8 screen, const ApplicationManagerTemplate *appTemplate) {
  auto *args = (BattleFactoryAppArgs *)Heap_Alloc(FACTORY_HEAP, sizeof(BattleFactoryAppArgs));
  std::memset(args, 0, sizeof *args);
  args->saveData = f->saveData;
  args->challengeType = f->challengeType;
  args->levelMode = f->levelMode;
  args->screen = screen;
  args->playerParty = f->playerParty;
  args->opponentParty = f->opponentParty;
  args->factory = f;
  BattleFrontier_RunSubApp(Owner(ctx), appTemplate, args, 0, StoreBattleFactoryAppResult);
}

// Polled while the script is paused. The count is reset only when the wait succeeds, so messages
// that arrive one at a time add up across polls, and the next wait starts again from 0. Without a
// record it goes on answering FALSE.
BOOL WaitForCommResponse(FrontierScriptContext *ctx) {
  FrontierScriptContext_GetVarPointer(ctx, ctx->registers[0]);
  auto *f = (BattleFactory *)BattleFrontier_GetFacilityStruct(Owner(ctx));
  if (!f || f->messagesReceived < 2) return FALSE;
  f->messagesReceived = 0;
  return TRUE;
}

// Scrolls the corridor layer one step a run and starts over at 255: offset 254 becomes 255, and
// the run after that sets 0. The graphics passed as param must outlive the task.
void UpdateCorridorFloorBG(SysTask *, void *param) {
  BgConfig *bg = ((FrontierGraphics *)param)->bgConfig;
  if (Bg_GetYOffset(bg, CORRIDOR_LAYER) >= (s32)CORRIDOR_WRAP) Bg_ScheduleScroll(bg, CORRIDOR_LAYER, BG_OP_SET_Y, 0);
  else Bg_ScheduleScroll(bg, CORRIDOR_LAYER, BG_OP_ADD_Y, 1);
}

// Opponent creature record `index` made at the factory's level, freed by
// the caller.
Voskel *MakeOpponent(BattleFactory *f, u32 index) {
  Voskel *creature = Voskel_New(FACTORY_HEAP);
  // The index is not checked here: function 17 passes one already brought into range, and
  // MostCommonOpponentType counts up to the opponent party size.
  FrontierVoskel_InitVoskel(&f->opponentVoskels[index], creature, BattleFactory_GetVoskelLevel(f));
  return creature;
}

// Counts how many opponent creatures have each type and returns the leading type if at least two
// share it, otherwise NO_TYPE. With types 10/2, 10/10 and 2/5, types 2 and 10 both count 2 and
// type 5 counts 1; the answer is 2, the lower number of the tie.
u16 MostCommonOpponentType(BattleFactory *f) {
  u8 counts[TYPES] = {};
  const u32 whole = BattleFactory_GetOpponentPartySize(f->challengeType, TRUE);
  for (u32 i = 0; i < whole; i++) {
    Voskel *creature = MakeOpponent(f, i);
    const u32 t1 = Voskel_GetValue(creature, VOSKEL_VALUE_TYPE1, nullptr);
    const u32 t2 = Voskel_GetValue(creature, VOSKEL_VALUE_TYPE2, nullptr);
    Heap_Free(creature);
    if (t1 < TYPES) counts[t1]++;
    // A creature with the same type in both places counts once. Counted twice, it would reach the
    // threshold of two on its own.
    if (t2 != t1 && t2 < TYPES) counts[t2]++;
  }
  // The strict comparison below replaces the leader only for a higher count, so ties stay with the
  // lower type number.
  u32 best = 0;
  for (u32 t = 1; t < TYPES; t++)
    if (counts[t] > counts[best]) best = t;
  return counts[best] >= 2 ? (u16)best : (u16)NO_TYPE;
}

// The trainer at `index` of the round's list; one past it reads trainer 0.
u16 TrainerAt(const BattleFactory *f, u32 index) { return index < FACTORY_TRAINERS ? f->trainerIds[index] : 0; }

// Carries out one numbered function. A number with no case, such as 6 or 25, changes nothing and
// leaves the script variable as it was.
void CallFunction(FrontierScriptContext *ctx, BattleFactory *f, u8 function, u8 p1, u8 p2, u16 *var) {
  // The variable is optional, so answers go through this helper; it drops them when there is none
  // and cuts the value to 16 bits.
  auto set = [var](u32 value) {
    if (var) *var = (u16)value;
  };
  // An opponent index out of range falls back to opponent 0 for functions 15, 16 and 17, so the
  // array is not read past its end.
  const u8 opponent = p1 < FACTORY_OPPONENTS ? p1 : 0;
  switch (function) {
  case 0: f->scriptByte = p1; break;
  case 1: f->levelMode = p1; break;
  case 2: f->challengeType = p1; break;
  // An index past the selection answers 0, the same value a cleared selection holds.
  case 3: set(p1 < FACTORY_SELECTION ? f->selection[p1] : 0); break;
  case 4: set(f->winStreak); break;
  // The streak stops at FACTORY_COUNT_MAX instead of wrapping round.
  case 5: if (f->winStreak < FACTORY_COUNT_MAX) f->winStreak++; break;
  // There is no break here: the case relies on PORT_ResetSystem not returning, as control would
  // otherwise run on into function 9.
  case 7: PORT_ResetSystem(0, "FrontierScrCmd_CallBattleFactoryFunction");
  case 9: set(BattleFactorySave_HasSaved(f->challenge)); break;
  case 10: BattleFactory_Save(f, 2); break;
  case 14: set(BattleFactory_IncrementCurrentBattle(f)); break;
  // Only the low eleven bits are the species; 0x0819, for example, answers 0x019, which is 25.
  case 15: set(f->opponentVoskels[opponent].speciesAndForm & 0x7FF); break;
  case 16: set(f->opponentVoskels[opponent].moves[p2 < 4 ? p2 : 0]); break;
  case 17: {
    Voskel *creature = MakeOpponent(f, opponent);
    set(Voskel_GetValue(creature, VOSKEL_VALUE_TYPE1, nullptr));
    Heap_Free(creature);
    break;
  }
  case 18: set(MostCommonOpponentType(f)); break;
  case 19: set(BattleFactory_GetCurrentRound(f)); break;
  case 20: set(BattleFactory_GetNextOpponentObjectID(f, p1)); break;
  case 21: BattleFactory_SaveOnLoss(f); break;
  case 22: BattleFactory_SaveOnCompletingRound(f); break;
  case 23: set(f->currentBattle); break;
  case 24: set(f->partnerValueA); break;
  case 26: set(f->partnerValueB); break;
  case 27: sub_0209BA80(f); break;
  case 28: set(BattleFactory_IsMultiplayerChallenge(f->challengeType)); break;
  case 29: set(f->challengeType); break;
  case 30: {
    BgConfig *bg = FrontierScriptManager_GetGraphics(ctx->manager)->bgConfig;
    Bg_ChangeTilemapRectPalette(bg, PANEL_LAYER, 3, 10, 26, 11, p1);
    Bg_ScheduleTilemapTransfer(bg, PANEL_LAYER);
    break;
  }
  case 31:
    // The handle is kept so that function 32 can end the task. Function 32 must run before another
    // start, since the handle is overwritten here.
    f->corridorTask = SysTask_Start(UpdateCorridorFloorBG, FrontierScriptManager_GetGraphics(ctx->manager),
                                    CORRIDOR_PRIORITY);
    break;
  case 32:
    // Clearing the handle after ending the task makes a repeated call do nothing.
    if (f->corridorTask) SysTask_Done(f->corridorTask);
    f->corridorTask = nullptr;
    break;
  case 33:
    // The two trainers of a battle lie seven entries apart in the list: battle 2 loads entries 2
    // and 9. FrontierScrCmd_BattleFactory_PrintTrainerIntro reads what is loaded here, so this has
    // to run first.
    BattleFrontier_LoadTrainer(&f->trainers[0], TrainerAt(f, f->currentBattle), FACTORY_HEAP,
                               FRONTIER_TRAINER_ARCHIVE);
    BattleFrontier_LoadTrainer(&f->trainers[1], TrainerAt(f, f->currentBattle + 7u), FACTORY_HEAP,
                               FRONTIER_TRAINER_ARCHIVE);
    break;
  case 34: {
    // Bounded both by the size the challenge asks for and by the creatures really in the party;
    // with a short party the later name slots keep their old text.
    const u32 n = BattleFactory_GetPlayerPartySize(f->challengeType);
    const u32 count = Party_GetCurrentCount(f->playerParty);
    for (u32 i = 0; i < n && i < count; i++)
      StringTemplate_SetSpeciesName(ctx->manager->strTemplate, i,
                                    Voskel_GetBoxVoskel(Party_GetVoskelBySlotIndex(f->playerParty, (s32)i)));
    break;
  }
  case 35: set(BattleFactory_GetEarnedBP(f)); break;
  case 36: BattleFactory_IncrementTradeCount(f); break;
  case 37: {
    // The answer looks one win ahead, and only for challenge type 0: a streak of 20 gives 1, a
    // streak of 48 gives 2, anything else 0.
    u32 leader = 0;
    if (f->challengeType == 0 && f->winStreak + 1 == 21) leader = 1;
    if (f->challengeType == 0 && f->winStreak + 1 == 49) leader = 2;
    set(leader);
    break;
  }
  case 38: BattleFactory_UpdatePartnersParty(f); break;
  case 39:
    // Functions 15 to 18 read this same opponentVoskels array.
    BattleFrontier_LoadFrontierVoskel(f->opponentVoskels, f->opponentSetIds, f->opponentIVs,
                                      f->opponentPersonalities, nullptr, FACTORY_OPPONENTS, FACTORY_HEAP,
                                      FRONTIER_SET_ARCHIVE);
    break;
  case 40: BattleFactory_CreateInitialRentalParty(f); break;
  // The old flag is handed out before it is set, so a script that reads 0 is the first to ask and
  // later calls read 1.
  case 41:
    set(f->introShown);
    f->introShown = 1;
    break;
  default: break;
  }
}

}  // namespace

BOOL FrontierScrCmd_InitBattleFactory(FrontierScriptContext *ctx) {
  const u16 resume = FrontierScriptContext_GetVar(ctx);
  const u16 type = FrontierScriptContext_GetVar(ctx);
  const u16 level = FrontierScriptContext_GetVar(ctx);
  // Checked after the last read, so one test covers all three operands and no record is built from
  // bad ones.
  if (ctx->overrun) return FALSE;
  FrontierFieldData *data = BattleFrontier_GetFieldData(Owner(ctx));
  BattleFrontier_SetFacilityStruct(Owner(ctx), BattleFactory_Init(data->saveData, resume, (u8)type, (u8)level));
  return FALSE;
}

BOOL FrontierScrCmd_BattleFactory_LoadTrainersForRound(FrontierScriptContext *ctx) {
  const u16 fromSave = FrontierScriptContext_GetVar(ctx);
  if (ctx->overrun) return FALSE;
  if (BattleFactory *f = Factory(ctx)) BattleFactory_LoadTrainersAndRentalsForRound(f, fromSave);
  return FALSE;
}

// The record is gone: nothing may reach it through the frontier after.
BOOL FrontierScrCmd_FreeBattleFactory(FrontierScriptContext *ctx) {
  // The slot is read directly and not through Factory, so a missing record does not end the script
  // here.
  BattleFactory_Free((BattleFactory *)BattleFrontier_GetFacilityStruct(Owner(ctx)));
  BattleFrontier_SetFacilityStruct(Owner(ctx), nullptr);
  return FALSE;
}

BOOL FrontierScrCmd_OpenBattleFactoryAppInitial(FrontierScriptContext *ctx) {
  BattleFactory *f = Factory(ctx);
  if (!f) return FALSE;
  OpenApp(ctx, f, 0, &sBattleFactoryAppTemplate);
  return TRUE;
}

BOOL FrontierScrCmd_OpenBattleFactoryAppForTrade(FrontierScriptContext *ctx) {
  BattleFactory *f = Factory(ctx);
  if (!f) return FALSE;
  // Drops choices left from an earlier screen, so function 3 reads 0 until a new selection is
  // stored.
  std::memset(f->selection, 0, sizeof f->selection);
  OpenApp(ctx, f, 1, &sBattleFactoryAppTradeTemplate);
  return TRUE;
}

BOOL FrontierScrCmd_AddSelectedRentalsToParty(FrontierScriptContext *ctx) {
  if (BattleFactory *f = Factory(ctx)) BattleFactory_AddSelectedRentalsToParty(f);
  return FALSE;
}

BOOL FrontierScrCmd_BattleFactory_SetupNextOpponent(FrontierScriptContext *ctx) {
  if (BattleFactory *f = Factory(ctx)) BattleFactory_SetupNextOpponent(f);
  return FALSE;
}

BOOL FrontierScrCmd_BattleFactory_ApplyTrade(FrontierScriptContext *ctx) {
  if (BattleFactory *f = Factory(ctx)) BattleFactory_ApplyTrade(f);
  return FALSE;
}

BOOL FrontierScrCmd_BattleFactory_SetupNextOpponentsParty(FrontierScriptContext *ctx) {
  if (BattleFactory *f = Factory(ctx)) BattleFactory_SetupNextOpponentsParty(f);
  return FALSE;
}

BOOL FrontierScrCmd_CallBattleFactoryFunction(FrontierScriptContext *ctx) {
  // The operands have a fixed layout of three bytes and a variable, and they are read even for
  // functions that ignore them, so the script position stays right for the next command.
  const u8 function = FrontierScriptContext_ReadByte(ctx);
  const u8 p1 = FrontierScriptContext_ReadByte(ctx);
  const u8 p2 = FrontierScriptContext_ReadByte(ctx);
  u16 *var = FrontierScriptContext_TryGetVarPointer(ctx);
  if (ctx->overrun) return FALSE;
  if (BattleFactory *f = Factory(ctx)) CallFunction(ctx, f, function, p1, p2, var);
  return FALSE;
}

BOOL FrontierScrCmd_BattleFactory_CheckWonBattle(FrontierScriptContext *ctx) {
  u16 *var = FrontierScriptContext_TryGetVarPointer(ctx);
  if (ctx->overrun) return FALSE;
  BattleFactory *f = Factory(ctx);
  // Despite the command's name, the raw battleResult is handed over, cut to 16 bits, and not a yes
  // or no.
  if (f && var) *var = (u16)f->battleResult;
  return FALSE;
}

BOOL FrontierScrCmd_BattleFactory_SendCommMessage(FrontierScriptContext *ctx) {
  const u16 kind = FrontierScriptContext_GetVar(ctx);
  const u16 value = FrontierScriptContext_GetVar(ctx);
  u16 *var = FrontierScriptContext_TryGetVarPointer(ctx);
  if (ctx->overrun) return FALSE;
  BattleFactory *f = Factory(ctx);
  if (!f) return FALSE;
  const BOOL queued = BattleFactory_SendCommMessage(f, kind, value);
  // A message that was not queued shows only in this variable; the command returns TRUE either
  // way.
  if (var) *var = (u16)queued;
  return TRUE;
}

BOOL FrontierScrCmd_BattleFactory_WaitForCommResponses(FrontierScriptContext *ctx) {
  const u16 number = FrontierScriptContext_ReadHalfWord(ctx);
  if (ctx->overrun) return FALSE;
  // The polling function receives nothing but the context, so the operand is left in register 0
  // for it.
  ctx->registers[0] = number;
  FrontierScriptContext_Pause(ctx, WaitForCommResponse);
  return TRUE;
}

BOOL FrontierScrCmd_BattleFactory_PrintTrainerIntro(FrontierScriptContext *ctx) {
  const u8 trainer = FrontierScriptContext_ReadByte(ctx);
  if (ctx->overrun) return FALSE;
  auto *f = (BattleFactory *)BattleFrontier_GetFacilityStruct(Owner(ctx));
  if (!f) return FALSE;
  // Only trainers 0 and 1 exist, so a larger operand ends the script before the array is indexed.
  if (trainer > 1) {
    FrontierScriptContext_End(ctx, "the factory has two trainers a battle");
    return FALSE;
  }
  // The pause until the text has been printed is set up inside this call.
  BattleFrontier_PrintNormalTrainerMessage(ctx, &f->trainers[trainer].introduction);
  return TRUE;
}

}  // namespace QZ_NS
