// Whole-layer effects: the battler's picture in the effect layer melts,
// waves, or ripples line by line while its amplitude flickers and a slope
// shears it, and a curtain window closes over the battle background as it
// flashes white.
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

// The screen's height, and the length of the line buffers filled below.
enum : s32 { kLines = 192 };

u8 EffectLayer(BattleAnimSystem *system) { return (u8)BattleAnimSystem_GetBgLayer(system, 1); }

// The effect layer above the creatures, layer 0 just under them.
void RaiseLayer(BattleAnimSystem *system) {
  // A lower number is nearer the front. Layer 0 moves back by one so that the effect layer, at the
  // creatures' own priority, is not covered by it.
  const u8 creatures = (u8)BattleAnimSystem_GetVoskelSpritePriority(system);
  Bg_SetPriority(EffectLayer(system), creatures);
  Bg_SetPriority(0, (u8)(creatures + 1));
}

// The priorities back and the effect layer emptied.
void CleanUpLayer(BattleAnimSystem *system) {
  // Called last, after the task has ended and the line scroll is gone, so the picture is not
  // cleared while it is still being scrolled. Restores both priorities even if RaiseLayer was not
  // called.
  const u8 layer = EffectLayer(system);
  Bg_SetPriority(layer, (u8)BattleAnimSystem_GetBgPriority(system, 1));
  Bg_SetPriority(0, (u8)BattleAnimSystem_GetVoskelSpritePriority(system));
  Bg_ClearTilesRange(layer, 0x4000, 0, BattleAnimSystem_GetHeapID(system));
  if (BgConfig *bg = BattleAnimSystem_GetBgConfig(system)) Bg_ClearTilemap(bg, layer);
}

// A semi-invulnerable battler is neither hidden nor shown.
void ShowUnlessAway(BattleAnimSystem *system, VoskelSprite *sprite, u32 battler, s32 hidden) {
  if (!BattleAnimSystem_IsBattlerSemiInvulnerable(system, battler)) SetAttr(sprite, VOSKEL_SPRITE_ATTR_HIDE, hidden);
}

// Line i's value goes to entry i - 1 (line 0's to the last).
void WriteLine(u32 *buffer, s32 line, u32 value) { buffer[(line + kLines - 1) % kLines] = value; }

// ---------------------------------------------------------------- extrasensory

struct ExtrasensoryData {
  BattleAnimSystem *system;
  CustomBgScrollContext *scroll;
  u32 step;
  VoskelSprite *defender;
  // First line of the battler's 80-line picture; centre lies 40 lines below it and is the line the
  // shear leaves in place.
  s32 top;
  s32 centre;
  u16 phase;
  FX_fx32 amplitude;
  // 1 or -1, turned on each update. A value of 0 would stay 0 and switch the flicker off, so the
  // start function sets it to 1.
  s32 flicker;
  // In tenths of a pixel per line away from the centre.
  s32 slope;
  s32 timer;
  u32 passes;
  // X in the low half and Y in the high half, as the line buffer takes them.
  s32 offsetValue;
};

// Loads the numbers of the next of three passes. The second leans and waves the other way, the
// third is twice as steep as the first and stronger.
void ExtrasensoryContext_SetParameters(ExtrasensoryData *d) {
  static constexpr struct {
    s32 slope;
    FX_fx32 amplitude;
  } kPasses[3] = {{5, 0x10000}, {-5, -0x10000}, {10, 0x14000}};
  const auto &p = kPasses[d->passes % 3];
  d->slope = p.slope, d->amplitude = p.amplitude;
  // Just under half a turn, where the sine is close to 0, so the wave starts near rest at the top
  // line. The phase is not advanced afterwards, which keeps the wave standing.
  d->phase = 0x7FFF;
  d->timer = 16;
}

// The standing wave, its amplitude a pixel up or down in two-line bands
// that swap each frame, sheared about the centre line.
void ExtrasensoryContext_UpdateScroll(ExtrasensoryData *d) {
  u32 *buffer = CustomBgScrollContext_GetWriteBuffer(d->scroll);
  const s32 from = d->top - 8 < 0 ? 0 : d->top - 8, to = d->top + 88 > kLines ? kLines : d->top + 88;
  d->flicker = -d->flicker;
  // Both halves are read back as signed, since the layer's offset is often negative.
  const s16 baseX = (s16)(d->offsetValue & 0xFFFF), baseY = (s16)((u32)d->offsetValue >> 16);
  for (s32 i = from; i < to; i++) {
    const FX_fx32 amplitude = d->amplitude + ((i & 2) ? 4096 : -4096) * d->flicker;
    // 409 of 65536 a line makes one wave about 160 lines long. The product is fixed point with 12
    // fraction bits, so 0x10000 is a swing of 16 pixels.
    const s32 wave = FX_MulFunc(FX_SinIdx((u16)(d->phase + (i - from) * 409)), amplitude) >> 12;
    const s32 x = wave + (i - d->centre) * d->slope / 10 + baseX;
    WriteLine(buffer, i, BattleAnimUtil_MakeBgOffsetValue((u32)x, (u32)(s32)baseY));
  }
}


// Serves both the normal end and an early release. The scroll is stopped before it is freed, so
// nothing goes on reading its buffers.
void ExtrasensoryFree(void *param) {
  auto *d = (ExtrasensoryData *)param;
  if (d->scroll) {
    CustomBgScrollContext_Stop(d->scroll);
    CustomBgScrollContext_Free(d->scroll);
  }
  BattleAnimUtil_Free(d);
}

// Step 0 sets up a pass and step 1 runs it, three times over; then the battler is shown again and
// everything is put back.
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
      // From 16 the timer returns on sixteen calls, down to 0, and the seventeenth ends the pass.
      if (d->timer >= 0) return;
      // The first two passes go back to step 0, which loads the next set; after the third, passes
      // is 3 and the effect ends.
      d->step = ++d->passes > 2 ? 2 : 0;
      return;
    default: {
      // Kept in a local because d is freed before CleanUpLayer needs it.
      BattleAnimSystem *system = d->system;
      ShowUnlessAway(system, d->defender, BattleAnimSystem_GetDefender(system), 0);
      BattleAnimSystem_EndAnimTask(system, task);
      ExtrasensoryFree(d);
      CleanUpLayer(system);
      return;
    }
  }
}

// ---------------------------------------------------------------- acid armor

struct AcidArmorData {
  BattleAnimSystem *system;
  u32 step;
  s32 frames;
  VoskelSprite *attacker;
  s16 left, top;
  // Both lines are included in the loop, so lastLine can be 192; WriteLine's wrap puts that in
  // entry 191, inside the buffer.
  s16 firstLine, lastLine;
  BgScrollContext *scroll;
  PosLerpContext stretch;
  AlphaFadeContext fade;
};

void AcidArmorContext_ClearBuffer(u32 *buffer, u32 value) {
  for (s32 i = 0; i < kLines; i++) buffer[i] = value;
}

// The picture stretched down and sideways line by line from the box's
// place; each line from the fill value, never from the buffer.
BOOL AcidArmorContext_UpdateBgScroll(AcidArmorData *d) {
  u32 *buffer = BgScrollContext_GetWriteBuffer(d->scroll);
  // The whole buffer is refilled first, so lines outside the picture hold its plain place and no
  // shift builds up from frame to frame.
  AcidArmorContext_ClearBuffer(buffer, BattleAnimUtil_MakeBgOffsetValue((u32)-d->left, (u32)-d->top));
  const BOOL moved = PosLerpContext_Update(&d->stretch);
  const s32 lx = d->stretch.x, ly = d->stretch.y;
  for (s32 i = d->firstLine; i <= d->lastLine; i++) {
    const s32 x = -d->left - (d->firstLine + 40 - i) * lx / 100, y = -d->top - (d->lastLine - i) * ly / 100;
    WriteLine(buffer, i, BattleAnimUtil_MakeBgOffsetValue((u32)x, (u32)y));
  }
  return moved;
}

void AcidArmorFree(void *param) {
  auto *d = (AcidArmorData *)param;
  // The fade may still be running on an early release, so it is stopped before the record that
  // holds it is freed.
  AlphaFadeContext_Stop(&d->fade);
  if (d->scroll) {
    BgScrollContext_Stop(d->scroll);
    BgScrollContext_Free(d->scroll);
  }
  BattleAnimUtil_Free(d);
}

// Steps: stretch the picture, fade it out while holding the stretch, rest with the scroll stopped,
// fade it in undistorted, show the sprite, clean up.
void BattleAnimTask_AcidArmor(SysTask *task, void *param) {
  auto *d = (AcidArmorData *)param;
  switch (d->step) {
    case 0:
      if (AcidArmorContext_UpdateBgScroll(d)) return;
      BattleAnimUtil_SetEffectBaseBgBlending(d->system, 31, 0);
      AlphaFadeContext_Init(&d->fade, 31, 0, 0, 31, 16);
      d->step = 1;
      return;
    case 1:
      // Still called during the fade, because the write buffer has to be filled every frame for
      // the shape to hold.
      AcidArmorContext_UpdateBgScroll(d);
      if (!AlphaFadeContext_IsDone(&d->fade)) return;
      // Stopped once the picture has faded out, so the jump back to its normal shape is not seen.
      BgScrollContext_Stop(d->scroll);
      d->frames = 0;
      d->step = 2;
      return;
    case 2:
      if (BgConfig *bg = BattleAnimSystem_GetBgConfig(d->system)) {
        // With the line scroll off, the layer needs a plain offset to put the picture back over
        // the battler.
        Bg_SetOffset(bg, 2, BG_OP_SET_X, -d->left);
        Bg_SetOffset(bg, 2, BG_OP_SET_Y, -d->top);
      }
      // Eight calls return here and the ninth starts the fade in.
      if (++d->frames <= 8) return;
      AlphaFadeContext_Init(&d->fade, 0, 31, 31, 0, 16);
      d->step = 3;
      return;
    case 3:
      if (!AlphaFadeContext_IsDone(&d->fade)) return;
      // The sprite appears while the layer still shows the same picture; the layer is cleared a
      // run later, which avoids a gap.
      SetAttr(d->attacker, VOSKEL_SPRITE_ATTR_HIDE, 0);
      d->step = 4;
      return;
    default: {
      BattleAnimSystem *system = d->system;
      BattleAnimSystem_EndAnimTask(system, task);
      AcidArmorFree(d);
      CleanUpLayer(system);
      return;
    }
  }
}

// ---------------------------------------------------------------- spite

struct SpiteData {
  BattleAnimSystem *system;
  u32 step;
  // Progress of the fade, kept apart from step, which belongs to the task as a whole.
  u32 phase;
  VoskelSprite *defender;
  BgScrollContext *scroll;
  PaletteData *paletteData;
  AlphaFadeContext fade;
  s32 hold;
  ManagedSprite *copy;
};

void SpiteFreeScroll(SpiteData *d) {
  if (!d->scroll) return;
  BgScrollContext_Stop(d->scroll);
  BgScrollContext_Free(d->scroll);
  // Cleared because this runs twice in a normal course: at the end of the fade out and again from
  // SpiteFree.
  d->scroll = nullptr;
}

void SpiteFree(void *param) {
  auto *d = (SpiteData *)param;
  AlphaFadeContext_Stop(&d->fade);
  SpiteFreeScroll(d);
  BattleAnimUtil_Free(d);
}

// The wave in and held, then out; true once all is over.
bool SpiteContext_UpdateFade(SpiteData *d) {
  // From 32, hold returns on 32 calls and the next one starts the fade out, which takes the
  // weights 8 and 8 back to 0 and 16. The scroll is freed as soon as the picture is gone.
  switch (d->phase) {
    case 0:
      if (AlphaFadeContext_IsDone(&d->fade)) d->hold = 32, d->phase = 1;
      return false;
    case 1:
      if (--d->hold >= 0) return false;
      AlphaFadeContext_Init(&d->fade, 8, 0, 8, 16, 24);
      d->phase = 2;
      return false;
    case 2:
      if (!AlphaFadeContext_IsDone(&d->fade)) return false;
      SpiteFreeScroll(d);
      d->phase = 3;
      return false;
    default: return true;
  }
}

void BattleAnimTask_Spite(SysTask *task, void *param) {
  auto *d = (SpiteData *)param;
  BattleAnimSystem *system = d->system;
  const u32 battler = BattleAnimSystem_GetDefender(system);
  switch (d->step) {
    case 0:
      // The result is not needed: the first call can't be past phase 0.
      SpiteContext_UpdateFade(d);
      // The battler is hidden only if the script function chose to draw the sprite copy in its
      // place.
      if (d->copy && ManagedSprite_GetDrawFlag(d->copy)) ShowUnlessAway(system, d->defender, battler, 1);
      d->step = 1;
      return;
    case 1:
      if (SpiteContext_UpdateFade(d)) d->step = 2;
      return;
    default:
      ShowUnlessAway(system, d->defender, battler, 0);
      BattleAnimSystem_EndAnimTask(system, task);
      SpiteFree(d);
      CleanUpLayer(system);
      return;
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

// Fades the base background's palettes to white, or from white back to normal when back is set.
// Without palettes it does nothing, and Fading lets the task go on.
void Flash(BattleAnimSystem *system, bool back) {
  if (PaletteData *p = BattleAnimSystem_GetPaletteData(system))
    PaletteData_StartFade(p, 1, (u16)BattleAnimSystem_GetBaseBgPalettes(system), 0, back ? 16 : 0, back ? 0 : 16,
                          0xFFFF);
}

void CurtainFree(void *param) {
  // Needed on an early release: a window left on would keep cutting the battle background.
  GX_SetVisibleWnd(0);
  BattleAnimUtil_Free(param);
}

// Steps: open a window over the whole screen, wait, start the flash and close the window toward
// the middle, then remove it under full white and fade back.
void BattleAnimTask_FakeOutCurtain(SysTask *task, void *param) {
  auto *d = (CurtainData *)param;
  switch (d->step) {
    case 0:
      PosLerpContext_Init(&d->width, 127, 0, 0, 0, 8);
      GX_SetVisibleWnd(1);
      BattleAnimUtil_SetBackgroundWindowMask(d->system, 0, FALSE);
      // Starts at full size, so that turning the window on changes nothing until it begins to
      // close.
      G2_SetWnd0Position(0, 0, 255, 191);
      d->wait = 7;
      d->step = 1;
      return;
    case 1:
      // Seven calls return, with wait from 6 down to 0, and the eighth starts the flash.
      if (--d->wait >= 0) return;
      Flash(d->system, false);
      d->step = 2;
      return;
    case 2:
      if (PosLerpContext_Update(&d->width)) {
        const s32 v = d->width.x;
        // The edges close evenly: 127 gives 0 to 255, the full width, and 0 gives 127 to 128, a
        // slit in the middle.
        G2_SetWnd0Position((u32)(127 - v), 0, (u32)(v + 128), 191);
      } else {
        d->step = 3;
      }
      return;
    case 3:
      // The window is taken away only at full white, where the background's return can't be seen.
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

// Hides the attacker and melts its picture on the effect layer. Without a sprite for the attacker
// nothing starts.
SysTask *BattleAnimScriptFunc_AcidArmor(BattleAnimSystem *system) {
  const u32 battler = BattleAnimSystem_GetAttacker(system);
  VoskelSprite *attacker = BattleAnimSystem_GetBattlerSprite(system, battler);
  auto *d = attacker ? NewRecord<AcidArmorData>(system) : nullptr;
  if (!d) return nullptr;
  *d = {};
  d->system = system, d->attacker = attacker;
  // The task first: the wave's task runs right after it.
  SysTask *task = BattleAnimSystem_StartAnimTask(system, BattleAnimTask_AcidArmor, d);
  if (!task) {
    BattleAnimUtil_Free(d);
    return nullptr;
  }
  const s32 x = Attr(attacker, VOSKEL_SPRITE_ATTR_X), y = Attr(attacker, VOSKEL_SPRITE_ATTR_Y),
            lift = Attr(attacker, VOSKEL_SPRITE_ATTR_HEIGHT_LIFT);
  // The picture is 80 by 80, so its corner lies 40 up and left of the sprite's centre, corrected
  // by its height lift.
  d->left = (s16)(x - 40), d->top = (s16)(y - lift - 40);
  SetAttr(attacker, VOSKEL_SPRITE_ATTR_HIDE, 1);
  d->firstLine = (s16)(d->top - 8 < 0 ? 0 : d->top - 8);
  d->lastLine = (s16)(d->top + 88 > kLines ? kLines : d->top + 88);
  const s32 dir = BattleAnimUtil_GetTransformDirectionX(system, battler);
  d->scroll = BgScrollContext_New((u8)d->firstLine, (u8)(d->lastLine > 255 ? 255 : d->lastLine), 910,
                                  (FX_fx32)((u32)dir << 15), 80, (u32)BattleAnimSystem_GetBgID(system, 1),
                                  SysTask_GetPriority(task) + 1, BattleAnimUtil_MakeBgOffsetValue((u32)d->left, (u32)d->top),
                                  BattleAnimSystem_GetHeapID(system));
  if (!d->scroll) {
    // Undoes what was done so far by hand: the attacker was already hidden, and no release
    // function is registered yet to free the record.
    SetAttr(attacker, VOSKEL_SPRITE_ATTR_HIDE, 0);
    BattleAnimSystem_EndAnimTask(system, task);
    BattleAnimUtil_Free(d);
    return nullptr;
  }
  BattleAnimSystem_SetTaskRelease(system, task, AcidArmorFree);
  PosLerpContext_Init(&d->stretch, 0, 80, 0, 40, 24);
  // Done after the init, which would overwrite it; turns the sideways stretch to suit the
  // battler's direction.
  d->stretch.data[1] *= dir;
  const u8 type = BattleAnimUtil_GetBattlerType(system, battler);
  if (type == 3 || type == 4) RaiseLayer(system);
  // Runs step 0 once right away, so the stretch has begun and the buffer is filled before the
  // task's first turn.
  BattleAnimTask_AcidArmor(task, d);
  return task;
}

SysTask *BattleAnimScriptFunc_Spite(BattleAnimSystem *system) {
  const u32 battler = BattleAnimSystem_GetDefender(system);
  VoskelSprite *defender = BattleAnimSystem_GetBattlerSprite(system, battler);
  auto *d = defender ? NewRecord<SpiteData>(system) : nullptr;
  if (!d) return nullptr;
  *d = {};
  d->system = system, d->defender = defender;
  d->paletteData = BattleAnimSystem_GetPaletteData(system);
  const s32 x = Attr(defender, VOSKEL_SPRITE_ATTR_X), y = Attr(defender, VOSKEL_SPRITE_ATTR_Y),
            lift = Attr(defender, VOSKEL_SPRITE_ATTR_HEIGHT_LIFT);
  const s32 top = y - lift - 40;
  // Here the scroll comes before the task, so if it can't be made there is only the record to
  // free.
  d->scroll = BgScrollContext_New((u8)top, (u8)(top + 80), 910, 0x5000, 100, (u32)BattleAnimSystem_GetBgID(system, 1), 0,
                                  BattleAnimUtil_MakeBgOffsetValue((u32)(40 - x), (u32)-top),
                                  BattleAnimSystem_GetHeapID(system));
  if (!d->scroll) {
    BattleAnimUtil_Free(d);
    return nullptr;
  }
  SysTask *task = BattleAnimSystem_StartAnimTask(system, BattleAnimTask_Spite, d);
  if (!task) {
    // The fade has not been set up yet, but its fields were cleared with the record, and SpiteFree
    // also takes care of the scroll.
    SpiteFree(d);
    return nullptr;
  }
  BattleAnimSystem_SetTaskRelease(system, task, SpiteFree);
  BattleAnimUtil_SetEffectBaseBgBlending(system, 0, 16);
  // The picture's weight rises from 0 to 8 while the background's falls from 16 to 8, so it ends
  // half transparent.
  AlphaFadeContext_Init(&d->fade, 0, 8, 16, 8, 24);
  d->copy = BattleAnimSystem_GetVoskelSprite(system, 0);
  const u8 type = BattleAnimUtil_GetBattlerType(system, battler);
  // For these two types the layer stays at its own priority and a sprite copy is drawn, which
  // makes the task hide the battler. For the others the layer is raised, the copy is not drawn and
  // the battler stays visible.
  if (type == 5 || type == 2) {
    if (d->copy) {
      ManagedSprite_SetDrawFlag(d->copy, TRUE);
      ManagedSprite_SetExplicitPriority(d->copy, 2);
    }
  } else {
    RaiseLayer(system);
    if (d->copy) ManagedSprite_SetDrawFlag(d->copy, FALSE);
  }
  // Darkens the palette of bit 8 halfway, 8 of 16, toward colour 0.
  if (d->paletteData) PaletteData_BlendMulti(d->paletteData, 0, 0x100, 8, 0);
  return task;
}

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
  // Offsets move the layer's view, not the picture, so the place of the picture goes in with its
  // sign turned.
  d->offsetValue = (s32)BattleAnimUtil_MakeBgOffsetValue((u32)(40 - x), (u32)-d->top);
  d->scroll = CustomBgScrollContext_New(BattleAnimUtil_GetHOffsetRegisterForBg((u32)BattleAnimSystem_GetBgID(system, 1)),
                                        (u32)d->offsetValue, BattleAnimSystem_GetHeapID(system));
  if (!d->scroll) {
    BattleAnimUtil_Free(d);
    return nullptr;
  }
  // The record was cleared to 0 above, and UpdateScroll only turns the sign.
  d->flicker = 1;
  SysTask *task = BattleAnimSystem_StartAnimTask(system, BattleAnimTask_Extrasensory, d);
  if (!task) {
    ExtrasensoryFree(d);
    return nullptr;
  }
  BattleAnimSystem_SetTaskRelease(system, task, ExtrasensoryFree);
  // Hidden once the scroll and the task both exist, so that a failed start can't leave the battler
  // invisible.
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
  // The window is opened by the task, not here, so an early release goes through CurtainFree,
  // which closes it as well as freeing the record.
  BattleAnimSystem_SetTaskRelease(system, task, CurtainFree);
  return task;
}

}  // namespace QZ_NS
