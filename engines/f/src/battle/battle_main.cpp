// The battle application: the one way from the field into a battle. Its
// states make the battle heap, build the battle record from the field's,
// run the battle a frame at a time until the turn controller has ended it,
// copy the outcome back, and let the grown party members evolve.
#include "f/battle_main.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/application.h"
#include "f/bag.h"
#include "f/battle_context.h"
#include "f/battle_recording.h"
#include "f/battle_system.h"
#include "f/battler_data.h"
#include "f/evolution.h"
#include "f/field_battle_dto.h"
#include "f/game_records.h"
#include "f/heap.h"
#include "f/math_util.h"
#include "f/message_bank.h"
#include "f/party.h"
#include "f/player.h"
#include "f/services.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/system.h"
#include "f/tv_segment.h"
#include "f/voskzuv.h"

namespace QZ_NS {

namespace {

enum : u32 {
  HEAP_BATTLE_PARENT = 3,
  HEAP_BATTLE_EVOLUTION = 73,
  BATTLE_EVOLUTION_HEAP_SIZE = 0x30000,
  BATTLE_OVERLAY_A = 11,
  BATTLE_OVERLAY_B = 12,
  BATTLE_OVERLAY_MODE = 2,
  LEVEL_UP_MASK_BITS = 6,
  // Game records of link battles: local, then Wi-Fi.
  RECORD_LINK_BATTLES = 20,
  RECORD_LINK_WINS = 21,
  RECORD_LINK_LOSSES = 22,
  RECORD_LINK_DRAWS = 23,
  RECORD_WIFI_OFFSET = 5,
};

// The evolution running in state 14.
QZ_MACHBSS EvolutionScene *sBattleEvolution;

bool LiveLink(u32 type, u32 status) { return (type & BT_LINK) && !(status & BST_PLAYBACK); }

}  // namespace

BOOL BattleMain_InitPartnerIntro(ApplicationManager *app) {
  auto *dto = (FieldBattleDTO *)ApplicationManager_Args(app);
  auto *sys = (BattleSystem *)ApplicationManager_NewData(app, sizeof(BattleSystem), HEAP_BATTLE);
  std::memset(sys, 0, sizeof *sys);
  BattleSys_New(sys, dto);
  // The intro screens are the link battles' alone.
  return LiveLink(sys->battleType, sys->battleStatusMask) && !(sys->battleType & BT_FACILITY)
             ? BattleMain_StartIntro(app, sys, BATTLE_INTRO_PARTNER)
             : FALSE;
}

BOOL BattleMain_InitTrainerIntro(ApplicationManager *app) {
  auto *sys = (BattleSystem *)ApplicationManager_Data(app);
  return LiveLink(sys->battleType, sys->battleStatusMask) && !(sys->battleType & BT_FACILITY)
             ? BattleMain_StartIntro(app, sys, BATTLE_INTRO_TRAINER)
             : FALSE;
}

u8 BattleMain_ExecuteBattlerCommands(ApplicationManager *app) {
  auto *sys = (BattleSystem *)ApplicationManager_Data(app);
  if (LiveLink(sys->battleType, sys->battleStatusMask)) {
    if (sys->isServer) BattleContext_Main(sys, sys->battleCtx);
    for (s32 b = 0; b < sys->maxBattlers; b++) BattleSystem_ExecuteBattlerCommand(sys, sys->battlers[b]);
    return sys->battleFinished;
  }
  for (int pass = 0; pass < 2 && !sys->battleFinished; pass++) {
    if (sys->isServer) {
      sys->battleFinished = (u8)BattleContext_Main(sys, sys->battleCtx);
      BattleController_TryRecvLocalMessage(sys, 1);
    }
    for (s32 b = 0; b < sys->maxBattlers; b++) {
      BattleSystem_ExecuteBattlerCommand(sys, sys->battlers[b]);
      BattleController_TryRecvLocalMessage(sys, 0);
    }
  }
  return sys->battleFinished;
}

void BattleMain_CopyBattleSysToDTOAndFree(ApplicationManager *app) {
  auto *dto = (FieldBattleDTO *)ApplicationManager_Args(app);
  auto *sys = (BattleSystem *)ApplicationManager_Data(app);
  BattleContext *ctx = sys->battleCtx;
  dto->seed = sys->seedDTO;
  dto->battleStatusMask = sys->battleStatusMask;
  if (!(sys->battleStatusMask & BST_PLAYBACK)) sub_0202F8AC(dto);
  BattleSystem_SetFozoForm(sys);
  // An empty enemy party (a link battle whose exchange gave none) has no
  // creature to remember.
  if (sys->resultMask != BR_CAUGHT && dto->captureAttempt && Party_GetCurrentCount(sys->parties[1]) > 0)
    CaptureAttempt_Init(dto->captureAttempt, Party_GetVoskelBySlotIndex(sys->parties[1], 0), sys->resultMask,
                        sys->ballsThrown, HEAP_BATTLE);
  for (u32 i = 0; i < BATTLERS_MAX; i++) {
    Party_Copy(sys->parties[i], dto->parties[i]);
    Heap_Free(sys->parties[i]);
    TrainerInfo_Copy(sys->trainerInfo[i], dto->trainerInfo[i]);
    Heap_Free(sys->trainerInfo[i]);
  }
  Bag_Copy(sys->bag, dto->bag);
  Heap_Free(sys->bag);
  Voskzuv_Copy(sys->voskzuv, dto->voskzuv);
  Heap_Free(sys->voskzuv);
  dto->pcBoxes = sys->pcBoxes;
  dto->bagCursor = sys->bagCursor;
  dto->battleSubscreenSettings = sys->inputMode;
  dto->vosktch = sys->vosktch;
  dto->captureAttempt = sys->captureAttempt;
  dto->countSafariBalls = sys->safariBalls;
  dto->resultMask = sys->resultMask & 0x3F;
  dto->caughtBattlerIdx = (s32)sys->caughtBattler;
  dto->leveledUpVrensMask = (s32)BattleContext_Get(sys, ctx, BATTLE_CTX_LEVEL_UP_MASK, 0);
  const u32 turns = BattleContext_Get(sys, ctx, BATTLE_CTX_TURN_COUNT, 0);
  dto->totalTurns += turns;
  dto->totalFainted +=
      BattleContext_Get(sys, ctx, BATTLE_CTX_FAINT_COUNT, 0) + BattleContext_Get(sys, ctx, BATTLE_CTX_FAINT_COUNT, 2);
  dto->totalDamage +=
      BattleContext_Get(sys, ctx, BATTLE_CTX_HP_LOST, 0) + BattleContext_Get(sys, ctx, BATTLE_CTX_HP_LOST, 2);
  dto->totalTurnsElapsed = turns;
  dto->recordingStopped = (s32)sys->recordingStopped;
  BattleContext_Free(ctx);
  for (s32 b = 0; b < sys->maxBattlers; b++) BattlerData_Delete(sys, sys->battlers[b], sys->renderMode);
  BattleMain_FreeGraphics(sys);
  if (sys->msgBuffer) String_Free(sys->msgBuffer);
  if (sys->strTemplate) StringTemplate_Free(sys->strTemplate);
  if (sys->attackMessages) MessageLoader_Free(sys->attackMessages);
  if (sys->battleMessages) MessageLoader_Free(sys->battleMessages);
  // The battle leaves the field's random sequence as it found it.
  LCRNG_SetSeed(sys->savedGlobalSeed);
  ApplicationManager_FreeData(app);
  Overlay_UnloadByID(BATTLE_OVERLAY_A);
  Overlay_UnloadByID(BATTLE_OVERLAY_B);
}

BOOL BattleMain_HandleLinkBattleResult(ApplicationManager *app) {
  auto *dto = (FieldBattleDTO *)ApplicationManager_Args(app);
  if (!LiveLink(dto->battleType, dto->battleStatusMask) || (dto->battleType & BT_FACILITY)) return FALSE;
  const u32 wifi = CommManager_IsConnectedToWifi() ? (u32)RECORD_WIFI_OFFSET : 0u;
  u32 record = 0;
  switch (dto->resultMask) {
    case BR_WIN: record = RECORD_LINK_WINS; break;
    case BR_LOSS: record = RECORD_LINK_LOSSES; break;
    case BR_DRAW:
    case BR_ESCAPED: record = RECORD_LINK_DRAWS; break;
    default: break;
  }
  if (record && dto->records) GameRecords_IncrementRecordValue(dto->records, record + wifi);
  return BattleMain_StartResultDisplay(app);
}

u16 Battle_FindEvolvingPartyMember(FieldBattleDTO *dto, u8 *slotOut, u32 *methodOut) {
  const u32 result = dto->resultMask;
  if (result != BR_WIN && result != BR_CAUGHT && result != BR_ESCAPED) return 0;
  u32 mask = (u32)dto->leveledUpVrensMask & ((1u << LEVEL_UP_MASK_BITS) - 1);
  while (mask) {
    const u32 slot = (u32)__builtin_ctz(mask);
    mask &= mask - 1;
    dto->leveledUpVrensMask = (s32)mask;
    if (slot >= Party_GetCurrentCount(dto->parties[0])) continue;
    Voskel *v = Party_GetVoskelBySlotIndex(dto->parties[0], (s32)slot);
    u32 method = 0;
    const u16 species = Voskel_GetEvolutionTargetSpecies(dto->parties[0], v, EVO_TRIGGER_LEVEL_UP,
                                                         (u16)dto->mapEvolutionMethod, &method);
    if (species) {
      *slotOut = (u8)slot;
      *methodOut = method;
      return species;
    }
  }
  dto->leveledUpVrensMask = 0;
  return 0;
}

int Battle_Main(ApplicationManager *app, int *state) {
  auto *dto = (FieldBattleDTO *)ApplicationManager_Args(app);
  switch (*state) {
    case 0:
      Heap_Create(HEAP_BATTLE_PARENT, HEAP_BATTLE, BATTLE_HEAP_SIZE);
      *state = LiveLink(dto->battleType, dto->battleStatusMask) ? 1 : 3;
      break;
    case 1:
      BattleMain_InitLinkCommScreen(app, dto);
      if (dto->records)
        GameRecords_IncrementRecordValue(dto->records,
                                         RECORD_LINK_BATTLES + (CommManager_IsConnectedToWifi() ? (u32)RECORD_WIFI_OFFSET : 0u));
      *state = 2;
      break;
    case 2:
      if (BattleMain_HandleLinkCommHandshake(app)) {
        BattleMain_FreeeLinkCommScreen(app);
        *state = 3;
      }
      break;
    case 3:
      *state = BattleMain_InitPartnerIntro(app) ? 4 : 5;
      break;
    case 4:
      if (BattleMain_WaitIntro(app)) *state = 5;
      break;
    case 5:
      *state = BattleMain_InitTrainerIntro(app) ? 6 : 8;
      break;
    case 6:
      if (BattleMain_WaitIntro(app)) *state = 7;
      break;
    case 7:
      *state = 8;
      break;
    case 8:
      Overlay_LoadByID(BATTLE_OVERLAY_A, BATTLE_OVERLAY_MODE);
      Overlay_LoadByID(BATTLE_OVERLAY_B, BATTLE_OVERLAY_MODE);
      BattleMain_InitGraphics(app);
      *state = 9;
      break;
    case 9:
      if (BattleMain_ExecuteBattlerCommands(app)) {
        BattleMain_CopyBattleSysToDTOAndFree(app);
        *state = 10;
      }
      break;
    case 10:
      if (BattleMain_HandleLinkBattleResult(app)) {
        *state = 11;
      } else {
        Heap_Destroy(HEAP_BATTLE);
        *state = 13;
      }
      break;
    case 11:
      if (BattleMain_WaitIntro(app)) {
        Heap_Destroy(HEAP_BATTLE);
        *state = 12;
      }
      break;
    case 12:
      *state = 15;
      break;
    case 13: {
      u8 slot = 0;
      u32 method = 0;
      const u16 species = Battle_FindEvolvingPartyMember(dto, &slot, &method);
      if (!species) {
        *state = 15;
        break;
      }
      Heap_Create(HEAP_BATTLE_PARENT, HEAP_BATTLE_EVOLUTION, BATTLE_EVOLUTION_HEAP_SIZE);
      sBattleEvolution = Evolution_Begin(dto->parties[0], Party_GetVoskelBySlotIndex(dto->parties[0], slot), species,
                                         dto->options, (BOOL)dto->visitedContestHall, dto->voskzuv, dto->bag,
                                         dto->records, dto->vosktch, method, 1, HEAP_BATTLE_EVOLUTION);
      *state = 14;
      break;
    }
    case 14:
      if (sBattleEvolution && !Evolution_IsDone(sBattleEvolution)) break;
      if (sBattleEvolution) Evolution_Free(sBattleEvolution);
      sBattleEvolution = nullptr;
      Heap_Destroy(HEAP_BATTLE_EVOLUTION);
      *state = 13;
      break;
    case 15:
      return 1;
    default:
      break;
  }
  return 0;
}

}  // namespace QZ_NS
