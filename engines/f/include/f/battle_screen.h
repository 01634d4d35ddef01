// The battle's screen: VRAM, layers, palettes, the message window, the
// sprite systems and the per-frame work, built when the battle starts and
// torn down when it ends, with the switches around the bag, party and
// naming screens.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct ApplicationManager;
struct BattleSystem;
struct BgConfig;
struct G3DPipelineBuffers;
struct Healthbox;
struct SysTask;

enum : u8 {
  BATTLE_SCREEN_BLEND_RESET = 0x01,
  BATTLE_SCREEN_BATTLE_VRAM = 0x02,
  BATTLE_SCREEN_MENU_VRAM = 0x04,
};

enum : u8 {
  BATTLE_RENDER_SCENE = 0,
  BATTLE_RENDER_FREED = 1,
  BATTLE_RENDER_RETURNED = 2,
  BATTLE_RENDER_SUB_MENU = 3,
};

void BattleMain_InitGraphics(ApplicationManager *app);
void BattleMain_InitBattleGraphics(BattleSystem *sys, BgConfig *bg);
void BattleSystem_SetupBattleScreen(BattleSystem *sys);
void BattleSystem_HideBattleScreen(BattleSystem *sys);
void BattleSystem_EnterSubMenu(BattleSystem *sys);
void BattleSystem_ExitSubMenu(BattleSystem *sys);
// 0 loads overlay 12, 1 overlay 14, in place of the other.
void BattleSystem_LoadFightOverlay(BattleSystem *sys, u32 which);
void BattleSystem_FreeGraphics(BattleSystem *sys);
void BattleMain_FreeBgLayers(BgConfig *bg);
void BattleMain_VBlankCallback(void *sys);
void SysTask_DrawSprites(SysTask *task, void *sys);
void SysTask_UpdateRedHPSound(SysTask *task, void *sys);
void SysTask_FlyInMessageBox(SysTask *task, void *sys);
void BattleMain_InitParticleSystem(void);
// Both sides' ground patches on the battle's terrain, each battler's
// send-out ball made ready, the link icon's strength.
void BattleMain_InitTerrains(BattleSystem *sys);
G3DPipelineBuffers *InitG3DPipelineBuffers(void);
void FreeG3DPipelineBuffers(G3DPipelineBuffers *buffers);
void G3DPipeline_SetupCallback(void);
void BattleSys_SetRenderControlFlags(BattleSystem *sys);
void Battle_SetDefaultBlend(void);
// The battler's health box (none past the battle's battlers).
Healthbox *BattleSystem_GetHealthBox(BattleSystem *sys, u32 battler);
// Every battler's health box made hidden with its kind's sprite; shown
// again where its creature has HP left; hidden; or its sprites removed.
void BattleSystem_CreateHealthboxes(BattleSystem *sys);
void BattleSystem_ShowHealthboxes(BattleSystem *sys);
void BattleSystem_HideHealthboxes(BattleSystem *sys);
void BattleSystem_DestroyHealthboxes(BattleSystem *sys);

}  // namespace QZ_NS
