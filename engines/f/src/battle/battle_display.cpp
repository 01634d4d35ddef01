// The frame every display task shares: a context from the battle heap,
// the task's state from 0, and exactly one done for its command, on the
// ways out that end early too.
#include "f/battle_display.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "f/battle_system.h"
#include "f/battler_channel.h"
#include "f/battler_data.h"
#include "f/heap.h"
#include "f/intro.h"
#include "f/palette.h"
#include "f/battler_tasks.h"
#include "f/sound_effects.h"
#include "f/sys_task.h"
#include "f/window_frame.h"

namespace QZ_NS {

void *BattleDisplay_NewTask(BattleSystem *sys, BattlerData *data, u32 commandId, u32 size) {
  auto *ctx = (BattleDisplayTask *)Heap_Alloc(HEAP_BATTLE, size);
  if (!ctx) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": battler %u: command %u: no room for its display: done at once\n",
                 data->battler, commandId);
    BattleController_EmitClearCommand(sys, data->battler, commandId);
    return nullptr;
  }
  std::memset(ctx, 0, size);
  ctx->battleSystem = sys;
  ctx->battlerData = data;
  ctx->commandId = (u8)commandId;
  ctx->battler = data->battler;
  return ctx;
}

void BattleDisplay_StartTask(SysTaskFunc func, BattleDisplayTask *ctx, u32 priority) {
  if (SysTask_Start(func, ctx, priority)) {
    ctx->battleSystem->displayTasks++;
    return;
  }
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": battler %u: command %u: no task for its display: done at once\n",
               ctx->battler, ctx->commandId);
  BattleController_EmitClearCommand(ctx->battleSystem, ctx->battler, ctx->commandId);
  Heap_Free(ctx);
}

void BattleDisplay_EndTask(SysTask *task, BattleDisplayTask *ctx) {
  if (ctx->battleSystem->displayTasks) ctx->battleSystem->displayTasks--;
  BattleController_EmitClearCommand(ctx->battleSystem, ctx->battler, ctx->commandId);
  Heap_Free(ctx);
  SysTask_Done(task);
}

u32 BattleDisplay_Facing(u32 battlerType) { return (battlerType & 1) ? 2 : 0; }

void BattlerData_ClearSavedCursorPosition(BattlerData *data) {
  std::memset(data->savedCursorPosition, 0, sizeof data->savedCursorPosition);
}

// ---------------------------------------------------------------- the intro

namespace {

enum : u32 {
  kBackgrounds = 24,
  kTerrains = 24,
  kIntroFirstSound = 2127,
  kIntroSecondSound = 2128,
  kFadeFrame = 10,
  kSecondFlashFrame = 20,
  kSecondSoundFrame = 23,
  kFadeBackFrame = 28,
  kLastFadeFrame = 50,
  kGreyLevels = 16,
  kSavedPaletteBytes = 224,
  kMainBgFaded = 0xF3FF,  // all but palettes 10 and 11, the text's
  kMainObjFaded = 0x3FFF,
  kTextPalettes = 0x0C00,
};

// The colour the screens fade toward, by background; the first flash's
// particle resource, by terrain (the second flash takes the next one).
QZ_MACHDATA u32 sFadeTargets[kBackgrounds];
QZ_ASSET(QZ_GAME_CODE, "battle_display_sFadeTargets", sFadeTargets, "u32")
QZ_MACHDATA u8 sTerrainFlashAnimIDs[kTerrains];
QZ_ASSET(QZ_GAME_CODE, "battle_display_sTerrainFlashAnimIDs", sTerrainFlashAnimIDs, "u8")

struct IntroTask {
  BattleSystem *battleSystem;
  ParticleEffectList *effects;
  ParticleEffect *flashA, *flashB;
  u8 state;
  u8 frame;
  u8 grey;
};

// Sprite palettes the battle's kind loads: its trainers' and creatures'.
u32 SavedObjBytes(u32 type) {
  if (type == (BT_DOUBLE | BT_FOUR_PARTIES | BT_AI_PARTNER)) return 160;
  if (type & BT_DOUBLE) return 224;
  return (type & BT_TRAINER) ? 160 : 128;
}

u16 FadeTarget(BattleSystem *sys) {
  const u32 bg = BattleSystem_GetBackground(sys);
  return bg < kBackgrounds ? (u16)sFadeTargets[bg] : 0;
}

void Fade(PaletteData *pal, u32 slots, u32 palettes, u32 from, u32 to, u16 color) {
  if (pal) PaletteData_StartFade(pal, (u16)slots, (u16)palettes, 0, (u8)from, (u8)to, color);
}

void IntroFrame(IntroTask *t) {
  BattleSystem *sys = t->battleSystem;
  auto *pal = (PaletteData *)BattleSystem_GetPaletteData(sys);
  const u16 color = FadeTarget(sys);
  if (t->frame == kFadeFrame) {
    Fade(pal, 1u << PLTTBUF_MAIN_BG, kMainBgFaded, 0, 16, color);
    Fade(pal, 1u << PLTTBUF_MAIN_OBJ, kMainObjFaded, 0, 16, color);
  }
  if (t->frame >= kFadeFrame && t->grey < kGreyLevels) {
    t->grey++;
    const u16 c = (u16)(t->grey * 31 / kGreyLevels);
    if (u16 *faded = pal ? PaletteData_GetFadedBuffer(pal, PLTTBUF_SUB_BG) : nullptr)
      for (u32 i = 0; i < 256; i++) faded[i] = (u16)(c | c << 5 | c << 10);
  }
  if (t->frame == kSecondFlashFrame && t->flashB) ParticleEffect_Start(t->flashB);
  if (t->frame == kSecondSoundFrame) Sound_PlayEffect(kIntroSecondSound);
  if (t->frame == kFadeBackFrame) {
    const u16 *bg = BattleSystem_GetSavedBgPalettes(sys), *obj = BattleSystem_GetSavedObjPalettes(sys);
    if (pal && bg) std::memcpy(PaletteData_GetUnfadedBuffer(pal, PLTTBUF_MAIN_BG), bg, kSavedPaletteBytes);
    if (pal && obj)
      std::memcpy(PaletteData_GetUnfadedBuffer(pal, PLTTBUF_MAIN_OBJ), obj, SavedObjBytes(BattleSystem_GetBattleType(sys)));
    Fade(pal, 1u << PLTTBUF_MAIN_BG, kMainBgFaded, 16, 0, color);
    Fade(pal, 1u << PLTTBUF_MAIN_OBJ, kMainObjFaded, 16, 0, color);
    Fade(pal, 1u << PLTTBUF_SUB_BG | 1u << PLTTBUF_SUB_OBJ, 0xFFFF, 16, 0, color);
  }
  if (t->frame >= kLastFadeFrame) {
    Fade(pal, 1u << PLTTBUF_MAIN_BG, kTextPalettes, 16, 0, 0);
    t->state = 2;
  }
}

void SysTask_SetupUI(SysTask *task, void *param) {
  auto *t = (IntroTask *)param;
  t->frame++;
  switch (t->state) {
    case 0: {
      const u32 terrain = BattleSystem_GetTerrain(t->battleSystem);
      const u32 resource = sTerrainFlashAnimIDs[terrain < kTerrains ? terrain : 0];
      t->effects = ParticleEffectList_New(HEAP_BATTLE, nullptr);
      const ParticleEffectParams a = {resource, 1}, b = {resource + 1, 1};
      if (t->effects) t->flashA = ParticleEffectList_Add(t->effects, &a), t->flashB = ParticleEffectList_Add(t->effects, &b);
      if (t->flashA) ParticleEffect_Start(t->flashA);
      Sound_PlayEffect(kIntroFirstSound);
      t->state = 1;
      IntroFrame(t);
      return;
    }
    case 1: IntroFrame(t); return;
    case 2:
      if (t->flashB && ParticleEffect_IsActive(t->flashB)) return;
      if (t->effects) ParticleEffectList_Free(t->effects);
      t->state = 3;
      return;
    default:
      sub_02015738(BattleSystem_GetPaletteAnimator(t->battleSystem), 0);
      t->battleSystem->introTask = nullptr;
      Heap_Free(t);
      SysTask_Done(task);
      return;
  }
}

}  // namespace

void BattleDisplay_InitTaskSetupUI(BattleSystem *sys) {
  auto *t = (IntroTask *)Heap_Alloc(HEAP_BATTLE, sizeof(IntroTask));
  if (!t) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": no room for the battle's intro: none shown\n");
    return;
  }
  std::memset(t, 0, sizeof *t);
  t->battleSystem = sys;
  // A second opening replaces the first.
  BattleDisplay_EndBattle(sys);
  sys->introTask = SysTask_Start(SysTask_SetupUI, t, BATTLE_DISPLAY_PRIORITY);
  if (!sys->introTask) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": no task for the battle's intro: none shown\n");
    Heap_Free(t);
  }
}

void BattleDisplay_EndBattle(BattleSystem *sys) {
  BattleDisplay_EndPlayerMenus(sys);
  // The screens go with the battle: the dial stops without drawing again
  // (a restore on the next blank would read the freed window).
  if (sys->waitDial) DestroyWaitDialTaskOnly(sys->waitDial), sys->waitDial = nullptr;
  SysTask *task = sys->introTask;
  if (!task) return;
  auto *t = (IntroTask *)SysTask_GetParam(task);
  if (t->effects) ParticleEffectList_Free(t->effects);
  Heap_Free(t);
  SysTask_Done(task);
  sys->introTask = nullptr;
}

}  // namespace QZ_NS
