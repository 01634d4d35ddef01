// The battle application's steps, run by the field's battle template.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct ApplicationManager;
struct BattleSystem;
struct FieldBattleDTO;

enum : u32 {
  BATTLE_INTRO_PARTNER = 0,
  BATTLE_INTRO_TRAINER = 1,
  BATTLE_INTRO_RESULT = 2,
};

// One step a frame; 1 once the application has finished.
int Battle_Main(ApplicationManager *app, int *state);
BOOL BattleMain_InitPartnerIntro(ApplicationManager *app);
BOOL BattleMain_InitTrainerIntro(ApplicationManager *app);
u8 BattleMain_ExecuteBattlerCommands(ApplicationManager *app);
void BattleMain_CopyBattleSysToDTOAndFree(ApplicationManager *app);
// A live link battle's result screen and its records; 1 if one started.
BOOL BattleMain_HandleLinkBattleResult(ApplicationManager *app);
// The species the next grown party member evolves into, or 0.
u16 Battle_FindEvolvingPartyMember(FieldBattleDTO *dto, u8 *slotOut, u32 *methodOut);

// Of the link screens, the intro display and the battle screen.
void BattleMain_InitLinkCommScreen(ApplicationManager *app, FieldBattleDTO *dto);
BOOL BattleMain_HandleLinkCommHandshake(ApplicationManager *app);
void BattleMain_FreeeLinkCommScreen(ApplicationManager *app);
BOOL BattleMain_StartIntro(ApplicationManager *app, BattleSystem *sys, u32 mode);
BOOL BattleMain_WaitIntro(ApplicationManager *app);
BOOL BattleMain_StartResultDisplay(ApplicationManager *app);
void BattleMain_InitGraphics(ApplicationManager *app);
void BattleMain_FreeGraphics(BattleSystem *sys);

}  // namespace QZ_NS
