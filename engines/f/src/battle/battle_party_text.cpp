// The party screen's windows: the prompt and message boxes live as long
// as the screen, each screen's own windows as long as it shows.
#include "base/machine_mem.h"

#include "f/battle_party.h"
#include "f/bg_config.h"
#include "f/window.h"

#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: the prompt box and the message box, then each
// screen's windows (screens 6 and 8 share theirs).
QZ_MACHDATA static WindowTemplate sMessageBoxWindowTemplates[2];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sMessageBoxWindowTemplates", sMessageBoxWindowTemplates, "u8*6,u16")
QZ_MACHDATA static WindowTemplate sPartyVoskelScreenWindowTemplates[6];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sPartyVoskelScreenWindowTemplates", sPartyVoskelScreenWindowTemplates, "u8*6,u16")
QZ_MACHDATA static WindowTemplate sSelectVoskelScreenWindowTemplates[4];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sSelectVoskelScreenWindowTemplates", sSelectVoskelScreenWindowTemplates,
         "u8*6,u16")
QZ_MACHDATA static WindowTemplate sVoskelSummaryScreenWindowTemplates[35];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sVoskelSummaryScreenWindowTemplates", sVoskelSummaryScreenWindowTemplates,
         "u8*6,u16")
QZ_MACHDATA static WindowTemplate sVoskelMovesScreenWindowTemplates[11];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sVoskelMovesScreenWindowTemplates", sVoskelMovesScreenWindowTemplates, "u8*6,u16")
QZ_MACHDATA static WindowTemplate sMoveSummaryScreenWindowTemplates[17];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sMoveSummaryScreenWindowTemplates", sMoveSummaryScreenWindowTemplates, "u8*6,u16")
QZ_MACHDATA static WindowTemplate sRestoreMovePPScreenWindowTemplates[5];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sRestoreMovePPScreenWindowTemplates", sRestoreMovePPScreenWindowTemplates,
         "u8*6,u16")
QZ_MACHDATA static WindowTemplate sLearnMoveScreenWindowTemplates[6];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sLearnMoveScreenWindowTemplates", sLearnMoveScreenWindowTemplates, "u8*6,u16")
QZ_MACHDATA static WindowTemplate sConfirmLearnMoveScreenWindowTemplates[12];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sConfirmLearnMoveScreenWindowTemplates", sConfirmLearnMoveScreenWindowTemplates,
         "u8*6,u16")
QZ_MACHDATA static WindowTemplate sConfirmLearnMoveContestStatsWindowTemplates[7];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sConfirmLearnMoveContestStatsWindowTemplates",
         sConfirmLearnMoveContestStatsWindowTemplates, "u8*6,u16")

namespace {

struct ScreenWindows {
  const WindowTemplate *templates;
  u8 count;
};

ScreenWindows WindowsOf(u8 screen) {
  switch (screen) {
    case BATTLE_PARTY_SCREEN_PARTY:
      return {sPartyVoskelScreenWindowTemplates, 6};
    case BATTLE_PARTY_SCREEN_SELECT:
      return {sSelectVoskelScreenWindowTemplates, 4};
    case BATTLE_PARTY_SCREEN_SUMMARY:
      return {sVoskelSummaryScreenWindowTemplates, 35};
    case BATTLE_PARTY_SCREEN_MOVES:
      return {sVoskelMovesScreenWindowTemplates, 11};
    case BATTLE_PARTY_SCREEN_MOVE_SUMMARY:
      return {sMoveSummaryScreenWindowTemplates, 17};
    case BATTLE_PARTY_SCREEN_RESTORE_PP:
      return {sRestoreMovePPScreenWindowTemplates, 5};
    case BATTLE_PARTY_SCREEN_LEARN_MOVE:
    case BATTLE_PARTY_SCREEN_LEARN_MOVE_CONTEST:
      return {sLearnMoveScreenWindowTemplates, 6};
    case BATTLE_PARTY_SCREEN_CONFIRM_LEARN_MOVE:
      return {sConfirmLearnMoveScreenWindowTemplates, 12};
    case BATTLE_PARTY_SCREEN_CONFIRM_LEARN_MOVE_CONTEST:
      return {sConfirmLearnMoveContestStatsWindowTemplates, 7};
    default:
      return {nullptr, 0};
  }
}

}  // namespace

void BattlePartyText_InitializeWindows(BattleParty *bp) {
  if (!bp->bgConfig || bp->messageBoxWindows) return;
  bp->messageBoxWindows = Window_New(bp->context->heapID, 2);
  if (!bp->messageBoxWindows) return;
  for (u32 i = 0; i < 2; i++)
    Window_AddFromTemplate(bp->bgConfig, &bp->messageBoxWindows[i], &sMessageBoxWindowTemplates[i]);
}

void BattlePartyText_InitializeScreenWindows(BattleParty *bp, u8 screen) {
  const ScreenWindows w = WindowsOf(screen);
  if (!bp->bgConfig || !w.count || bp->windows) return;
  bp->windows = Window_New(bp->context->heapID, w.count);
  if (!bp->windows) return;
  bp->numWindows = w.count;
  for (u32 i = 0; i < w.count; i++) Window_AddFromTemplate(bp->bgConfig, &bp->windows[i], &w.templates[i]);
}

void BattlePartyText_ClearScreenWindows(BattleParty *bp) {
  Windows_Delete(bp->windows, bp->numWindows);
  bp->windows = nullptr;
  bp->numWindows = 0;
}

void BattlePartyText_ClearWindows(BattleParty *bp) {
  BattlePartyText_ClearScreenWindows(bp);
  if (!bp->messageBoxWindows) return;
  for (u32 i = 0; i < 2; i++) Window_Remove(&bp->messageBoxWindows[i]);
  Windows_Delete(bp->messageBoxWindows, 2);
  bp->messageBoxWindows = nullptr;
}

}  // namespace QZ_NS
