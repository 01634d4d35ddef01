// Whole-layer effects: the battler's picture in the effect layer ripples
// line by line while its amplitude flickers and a slope shears it, and a
// curtain window closes over the battle background as it flashes white.
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"

#include "f/battle_anim_funcs.h"
#include "f/battle_anim_motion.h"
#include "f/battle_anim_scroll.h"
#include "f/battle_anim_system.h"
#include "f/battle_anim_task.h"
#include "f/battle_anim_util.h"
#include "f/bg_config.h"
#include "f/palette.h"
#include "f/sys_task.h"
#include "f/voskel_sprite.h"
#include "fx/fx.h"
#include "fx/fx_trig.h"

namespace QZ_NS {

namespace {

using namespace anim_task;

enum : s32 { kLines = 192 };

u8 EffectLayer(BattleAnimSystem *system) { return (u8)BattleAnimSystem_GetBgLayer(system, 1); }

// The effect layer above the creatures, layer 0 just under them.
void RaiseLayer(BattleAnimSystem *system) {
  const u8 creatures = (u8)BattleAnimSystem_GetVoskelSpritePriority(system);
  Bg_SetPriority(EffectLayer(system), creatures);
  Bg_SetPriority(0, (u8)(creatures + 1));
}

// The priorities back and the effect layer emptied.
void CleanUpLayer(BattleAnimSystem *system) {
  const u8 layer = EffectLayer(system);
  Bg_SetPriority(layer, (u8)BattleAnimSystem_GetBgPriority(system, 1));
  Bg_SetPriority(0, (u8)BattleAnimSystem_GetVoskelSpritePriority(system));
  Bg_ClearTilesRange(layer, 0x4000, 0, BattleAnimSystem_GetHeapID(system));
  if (BgConfig *bg = BattleAnimSystem_GetBgConfig(system)) Bg_ClearTilemap(bg, layer);
}

// Line i's value goes to entry i - 1 (line 0's to the last).
void WriteLine(u32 *buffer, s32 line, u32 value) { buffer[(line + kLines - 1) % kLines] = value; }

// ---------------------------------------------------------------- extrasensory

struct ExtrasensoryData {
  BattleAnimSystem *system;
  CustomBgScrollContext *scroll;
  u32 step;
  VoskelSprite *defender;
  s32 top;
  s32 centre;
  u16 phase;
  FX_fx32 amplitude;
  s32 flicker;
  s32 slope;
  s32 timer;
  u32 passes;
  s32 offsetValue;
};

void ExtrasensoryContext_SetParameters(ExtrasensoryData *d) {
  static constexpr struct {
    s32 slope;
    FX_fx32 amplitude;
  } kPasses[3] = {{5, 0x10000}, {-5, -0x10000}, {10, 0x14000}};
  const auto &p = kPasses[d->passes % 3];
  d->slope = p.slope, d->amplitude = p.amplitude;
  d->phase = 0x7FFF;
  d->timer = 16;
}

// The standing wave, its amplitude a pixel up or down in two-line bands
// that swap each frame, sheared about the centre line.
void ExtrasensoryContext_UpdateScroll(ExtrasensoryData *d) {
  u32 *buffer = CustomBgScrollContext_GetWriteBuffer(d->scroll);
  const s32 from = d->top - 8 < 0 ? 0 : d->top - 8, to = d->top + 88 > kLines ? kLines : d->top + 88;
  d->flicker = -d->flicker;
  const s16 baseX = (s16)(d->offsetValue & 0xFFFF), baseY = (s16)((u32)d->offsetValue >> 16);
  for (s32 i = from; i < to; i++) {
    const FX_fx32 amplitude = d->amplitude + ((i & 2) ? 4096 : -4096) * d->flicker;
    const s32 wave = FX_MulFunc(FX_SinIdx((u16)(d->phase + (i - from) * 409)), amplitude) >> 12;
    const s32 x = wave + (i - d->centre) * d->slope / 10 + baseX;
    WriteLine(buffer, i, BattleAnimUtil_MakeBgOffsetValue((u32)x, (u32)(s32)baseY));
  }
}

void ShowUnlessAway(BattleAnimSystem *system, VoskelSprite *sprite, u32 battler, s32 hidden) {
  if (!BattleAnimSystem_IsBattlerSemiInvulnerable(system, battler)) SetAttr(sprite, VOSKEL_SPRITE_ATTR_HIDE, hidden);
}

void ExtrasensoryFree(void *param) {
  auto *d = (ExtrasensoryData *)param;
  if (d->scroll) {
    CustomBgScrollContext_Stop(d->scroll);
    CustomBgScrollContext_Free(d->scroll);
  }
  BattleAnimUtil_Free(d);
}

void BattleAnimTask_Extrasensory(SysTask *task, void *param) {
  auto *d = (ExtrasensoryData *)param;
  switch (d->step) {
    case 0:
      ExtrasensoryContext_SetParameters(d);
      ExtrasensoryContext_UpdateScroll(d);
      d->step = 1;
      return;
    case 1:
      d->timer--;
      ExtrasensoryContext_UpdateScroll(d);
      if (d->timer >= 0) return;
      d->step = ++d->passes > 2 ? 2 : 0;
      return;
    default: {
      BattleAnimSystem *system = d->system;
      ShowUnlessAway(system, d->defender, BattleAnimSystem_GetDefender(system), 0);
      BattleAnimSystem_EndAnimTask(system, task);
      ExtrasensoryFree(d);
      CleanUpLayer(system);
      return;
    }
  }
}

// ---------------------------------------------------------------- fake out curtain

struct CurtainData {
  BattleAnimSystem *system;
  u32 step;
  s32 wait;
  PosLerpContext width;
};

bool Fading(BattleAnimSystem *system) {
  PaletteData *p = BattleAnimSystem_GetPaletteData(system);
  return p && PaletteData_GetSelectedBuffersMask(p) != 0;
}

void Flash(BattleAnimSystem *system, bool back) {
  if (PaletteData *p = BattleAnimSystem_GetPaletteData(system))
    PaletteData_StartFade(p, 1, (u16)BattleAnimSystem_GetBaseBgPalettes(system), 0, back ? 16 : 0, back ? 0 : 16,
                          0xFFFF);
}

void CurtainFree(void *param) {
  GX_SetVisibleWnd(0);
  BattleAnimUtil_Free(param);
}

void BattleAnimTask_FakeOutCurtain(SysTask *task, void *param) {
  auto *d = (CurtainData *)param;
  switch (d->step) {
    case 0:
      PosLerpContext_Init(&d->width, 127, 0, 0, 0, 8);
      GX_SetVisibleWnd(1);
      BattleAnimUtil_SetBackgroundWindowMask(d->system, 0, FALSE);
      G2_SetWnd0Position(0, 0, 255, 191);
      d->wait = 7;
      d->step = 1;
      return;
    case 1:
      if (--d->wait >= 0) return;
      Flash(d->system, false);
      d->step = 2;
      return;
    case 2:
      if (PosLerpContext_Update(&d->width)) {
        const s32 v = d->width.x;
        G2_SetWnd0Position((u32)(127 - v), 0, (u32)(v + 128), 191);
      } else {
        d->step = 3;
      }
      return;
    case 3:
      if (Fading(d->system)) return;
      GX_SetVisibleWnd(0);
      Flash(d->system, true);
      d->step = 4;
      return;
    case 4:
      if (!Fading(d->system)) d->step = 5;
      return;
    default: BattleAnimFuncs_EndTask(d->system, task, d); return;
  }
}

}  // namespace

SysTask *BattleAnimScriptFunc_Extrasensory(BattleAnimSystem *system) {
  const u32 battler = BattleAnimSystem_GetDefender(system);
  VoskelSprite *defender = BattleAnimSystem_GetBattlerSprite(system, battler);
  auto *d = defender ? NewRecord<ExtrasensoryData>(system) : nullptr;
  if (!d) return nullptr;
  *d = {};
  d->system = system, d->defender = defender;
  const s32 x = Attr(defender, VOSKEL_SPRITE_ATTR_X), y = Attr(defender, VOSKEL_SPRITE_ATTR_Y),
            lift = Attr(defender, VOSKEL_SPRITE_ATTR_HEIGHT_LIFT);
  d->top = y - lift - 40, d->centre = y - lift;
  d->offsetValue = (s32)BattleAnimUtil_MakeBgOffsetValue((u32)(40 - x), (u32)-d->top);
  d->scroll = CustomBgScrollContext_New(BattleAnimUtil_GetHOffsetRegisterForBg((u32)BattleAnimSystem_GetBgID(system, 1)),
                                        (u32)d->offsetValue, BattleAnimSystem_GetHeapID(system));
  if (!d->scroll) {
    BattleAnimUtil_Free(d);
    return nullptr;
  }
  d->flicker = 1;
  SysTask *task = BattleAnimSystem_StartAnimTask(system, BattleAnimTask_Extrasensory, d);
  if (!task) {
    ExtrasensoryFree(d);
    return nullptr;
  }
  BattleAnimSystem_SetTaskRelease(system, task, ExtrasensoryFree);
  ShowUnlessAway(system, defender, battler, 1);
  const u8 type = BattleAnimUtil_GetBattlerType(system, battler);
  if (type == 3 || type == 4) RaiseLayer(system);
  return task;
}

SysTask *BattleAnimScriptFunc_FakeOutCurtain(BattleAnimSystem *system) {
  auto *d = NewRecord<CurtainData>(system);
  if (!d) return nullptr;
  *d = {};
  d->system = system;
  SysTask *task = BattleAnimSystem_StartAnimTask(system, BattleAnimTask_FakeOutCurtain, d);
  if (!task) {
    BattleAnimUtil_Free(d);
    return nullptr;
  }
  BattleAnimSystem_SetTaskRelease(system, task, CurtainFree);
  return task;
}

}  // namespace QZ_NS
