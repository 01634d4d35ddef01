// Script routines of single moves on the attacker: Strength's swell and
// red pulses, BulkUp's flexing, DoubleTeam's copies, Growth, Meditate,
// Teleport, Flash, Splash's hops, Harden's gleam, Minimize's copies and
// Earthquake's shaking. Their steps and levels are in code or small ROM
// tables; scales are hundredths, base 100.
#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "f/battle_anim_funcs.h"
#include "f/battle_anim_motion.h"
#include "f/battle_anim_system.h"
#include "f/battle_anim_util.h"
#include "f/bg_config.h"
#include "f/palette.h"
#include "f/pltt_transfer.h"
#include "f/sprite.h"
#include "f/sprite_system.h"
#include "f/sys_task.h"
#include "f/voskel_sprite.h"

namespace QZ_NS {

namespace {

// The Meditate, Splash, Minimize and Earthquake tables are indexed straight from a counter with no
// range check, so their row counts are tied to the limits in the tasks; raising such a limit needs
// more rows here. Growth and DoubleTeam pick rows by parity, and Teleport by which half of the
// move is running.
QZ_MACHDATA u8 sGrowthScaleTable[2][3];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_move_effects_sGrowthScaleTable", sGrowthScaleTable, "u8*3")
QZ_MACHDATA u8 sMeditateScaleTable[3][5];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_move_effects_sMeditateScaleTable", sMeditateScaleTable, "u8*5")
QZ_MACHDATA u8 sTeleportScaleTable[2][5];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_move_effects_sTeleportScaleTable", sTeleportScaleTable, "u8*5")
QZ_MACHDATA u8 sSplashScaleTable[3][5];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_move_effects_sSplashScaleTable", sSplashScaleTable, "u8*5")
QZ_MACHDATA u8 sSplashPosTable[3][3];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_move_effects_sSplashPosTable", sSplashPosTable, "u8*3")
QZ_MACHDATA s16 sDoubleTeamPositions[4][3];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_move_effects_sDoubleTeamPositions", sDoubleTeamPositions, "s16*3")
QZ_MACHDATA u8 sMinimizeSpriteDelays[3];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_move_effects_sMinimizeSpriteDelays", sMinimizeSpriteDelays, "u8")
QZ_MACHDATA s16 sEarthquakeShakeExtents[8];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_move_effects_sEarthquakeShakeExtents", sEarthquakeShakeExtents, "s16")

s32 Var(BattleAnimSystem *system, u32 index) { return BattleAnimSystem_GetScriptVar(system, index); }
void SetAttr(VoskelSprite *sprite, u32 attribute, s32 value) { VoskelSprite_SetAttribute(sprite, attribute, value); }
s32 Attr(VoskelSprite *sprite, u32 attribute) { return VoskelSprite_GetAttribute(sprite, attribute); }

// What most of these keep: the attacker, its ground and a scale.
struct AttackerData {
  // Shared head of the per-move blocks. None of the setup functions write state or counter, so the
  // tasks count on the allocator returning zeroed memory: state 0 has to be the first step.
  BattleAnimSystem *system;
  VoskelSprite *sprite;
  u8 state;
  u8 counter;
  // Baseline for the foot anchoring. Teleport replaces it halfway through the move, and Minimize
  // replaces it at setup with a value that leaves out the height lift.
  s16 groundY;
  s16 spriteOffset;
  ScaleLerpContext scale;
};

// The scale written and the feet kept on the ground.
void ApplyScale(AttackerData *d) {
  // Call this after a context update, because the offset is worked out from data[4] as the update
  // left it. Y is rebuilt from groundY on each call instead of being added to, so the offsets of
  // successive ticks do not pile up.
  ScaleLerpContext_ApplyToVren(&d->scale, d->sprite);
  SetAttr(d->sprite, VOSKEL_SPRITE_ATTR_Y,
          d->groundY + BattleAnimUtil_GetGroundAnchoredScaleOffset(d->groundY, d->spriteOffset, d->scale.data[4]));
}

// Row order is x start, x end, y start, y end, steps. The 100 between them is the base that the
// percentages refer to.
void InitRow(ScaleLerpContext *scale, const u8 *row) {
  ScaleLerpContext_InitXY(scale, row[0], row[1], row[2], row[3], 100, row[4]);
}

// Undoes ApplyScale. Strength and BulkUp call it one tick before they end; Growth, Meditate and
// Splash end without it, so the size their last table row leads to is what they leave on the
// sprite.
void Restore(AttackerData *d) {
  ResetVrenScale(d->sprite);
  SetAttr(d->sprite, VOSKEL_SPRITE_ATTR_Y, d->groundY);
}

// The attacker's block, its ground Y attribute 1; null without a sprite.
template <typename Data>
Data *NewForAttacker(BattleAnimSystem *system) {
  // Data needs a member a of type AttackerData. The sprite is looked up before anything is
  // allocated, so the early return has no block to give back.
  const u32 attacker = BattleAnimSystem_GetAttacker(system);
  VoskelSprite *sprite = BattleAnimSystem_GetBattlerSprite(system, attacker);
  if (!sprite) return nullptr;
  auto *d = (Data *)BattleAnimUtil_Alloc(system, sizeof(Data));
  if (!d) return nullptr;
  d->a.system = system;
  d->a.sprite = sprite;
  d->a.groundY = (s16)Attr(sprite, VOSKEL_SPRITE_ATTR_Y);
  d->a.spriteOffset = (s16)BattleAnimSystem_GetBattlerSpriteOffset(system, attacker);
  return d;
}

bool FadeOver(VoskelSprite *sprite) { return !VoskelSprite_IsFadeActive(sprite); }

// data is the start of the whole allocated block, while a only supplies the system. Nothing may
// touch either of them after this call, so callers return at once.
void EndAttacker(SysTask *task, void *data, AttackerData *a) { BattleAnimFuncs_EndTask(a->system, task, data); }

// ---------------------------------------------------------------- strength

struct StrengthData {
  AttackerData a;
  ShakeContext shake;
};

// States run 0 swell with shake, 1 to 3 one colour pulse, 4 second scale, 5 restore, 6 end. States
// 1 to 3 loop until three pulses are done.
void BattleAnimTask_Strength(SysTask *task, void *param) {
  auto *d = (StrengthData *)param;
  AttackerData *a = &d->a;
  switch (a->state) {
    case 0:
      // The scale's length decides how long this state lasts: when it runs out, the function
      // returns before the shake is stepped, so the shake stops with it whatever it has left.
      if (!ScaleLerpContext_Update(&a->scale)) {
        a->state = 1;
        return;
      }
      ShakeContext_Update(&d->shake);
      ApplyScale(a);
      VoskelSprite_AddAttribute(a->sprite, VOSKEL_SPRITE_ATTR_X, d->shake.x);
      return;
    case 1:
      VoskelSprite_StartFade(a->sprite, 0, 10, 0, 31);
      a->state = 2;
      return;
    case 2:
      if (!FadeOver(a->sprite)) return;
      VoskelSprite_StartFade(a->sprite, 10, 0, 0, 31);
      a->state = 3;
      return;
    case 3:
      if (!FadeOver(a->sprite)) return;
      // The count goes up after a full pulse, in and out. Results 1 and 2 go back to state 1, and
      // 3 moves on, giving three pulses.
      if (++a->counter < 3) {
        a->state = 1;
        return;
      }
      // The second scale reads the script's variables as they are now.
      ScaleLerpContext_Init(&a->scale, (s16)Var(a->system, 0), 100, (s16)Var(a->system, 1), Var(a->system, 3));
      a->state = 4;
      return;
    case 4:
      if (ScaleLerpContext_Update(&a->scale))
        ApplyScale(a);
      else
        a->state = 5;
      return;
    case 5:
      Restore(a);
      a->state = 6;
      return;
    default: EndAttacker(task, d, a); return;
  }
}

// ---------------------------------------------------------------- bulk up

struct BulkUpData {
  AttackerData a;
};

// Each row is x start, x end, y start, y end, steps, and starts where the one before it stopped.
// Row 0 ends at x 150, y 50 and row 1 begins there; the last row returns to 100, 100. Keep that
// chain when editing, or the sprite will jump between legs.
constexpr s16 kBulkUpLegs[5][5] = {
    {100, 150, 100, 50, 10}, {150, 50, 50, 150, 10}, {50, 100, 150, 100, 5}, {100, 150, 100, 150, 5}, {150, 100, 150, 100, 5}};

// counter is the leg number while it is 0 to 4, then 5 means restore and 6 means end. state only
// tells whether the current leg's context has been set up.
void BattleAnimTask_BulkUp(SysTask *task, void *param) {
  auto *d = (BulkUpData *)param;
  AttackerData *a = &d->a;
  // Both checks come before the table lookup, which keeps the row index below 5.
  if (a->counter > 5) {
    EndAttacker(task, d, a);
    return;
  }
  if (a->counter == 5) {
    Restore(a);
    a->counter = 6;
    return;
  }
  if (a->state == 0) {
    const s16 *leg = kBulkUpLegs[a->counter];
    ScaleLerpContext_InitXY(&a->scale, leg[0], leg[1], leg[2], leg[3], 100, leg[4]);
    a->state = 1;
  }
  // The update that reports the end of a leg draws nothing. The next leg is set up on the
  // following tick, so the last applied size holds for one tick in between.
  if (ScaleLerpContext_UpdateXY(&a->scale)) {
    ApplyScale(a);
    return;
  }
  a->state = 0;
  a->counter++;
}

// ---------------------------------------------------------------- growth, meditate

void BattleAnimTask_Growth(SysTask *task, void *param) {
  // param points at the a member of PlainAttacker. As that is its first member, the address is
  // also the start of the block, which is why a can be handed to EndAttacker as the data pointer.
  auto *a = (AttackerData *)param;
  if (a->state == 0) {
    // Even legs fade the sprite up to level 6 and odd legs bring it back to 0. With four legs in
    // all, the fade goes up and down twice and finishes at 0.
    const u8 *row = sGrowthScaleTable[a->counter % 2];
    ScaleLerpContext_Init(&a->scale, row[0], 100, row[1], row[2]);
    if (a->counter % 2 == 0)
      VoskelSprite_StartFade(a->sprite, 0, 6, 0, 0x7FFF);
    else
      VoskelSprite_StartFade(a->sprite, 6, 0, 0, 0x7FFF);
    a->state = 1;
  }
  // The scale and the fade start together but may differ in length. The leg is over when both are;
  // if the fade is slower, this keeps being called with nothing left to apply. Y is left alone
  // here, unlike in Meditate.
  const BOOL moved = ScaleLerpContext_Update(&a->scale);
  if (moved) ScaleLerpContext_ApplyToVren(&a->scale, a->sprite);
  if (moved || !FadeOver(a->sprite)) return;
  a->state = 0;
  if (++a->counter >= 4) EndAttacker(task, a, a);
}

void BattleAnimTask_Meditate(SysTask *task, void *param) {
  auto *a = (AttackerData *)param;
  if (a->state == 0) {
    InitRow(&a->scale, sMeditateScaleTable[a->counter]);
    a->state = 1;
  }
  // ApplyScale runs even on the tick that reports the end, so the context's final values also
  // reach the sprite before the next row is loaded.
  const BOOL moved = ScaleLerpContext_UpdateXY(&a->scale);
  ApplyScale(a);
  if (moved) return;
  a->state = 0;
  if (++a->counter >= 3) EndAttacker(task, a, a);
}

// ---------------------------------------------------------------- teleport

struct TeleportData {
  AttackerData a;
  // Y before the move began. groundY cannot serve for this, as state 4 overwrites it with the
  // height reached by the rise.
  s16 startY;
};

// States 0 and 1 play the first scale row, 2 and 3 the rise, 4 and 5 the second row at the top,
// and 6 puts things back. The paired cases share code and advance by state++, so the numbering has
// to stay consecutive.
void BattleAnimTask_Teleport(SysTask *task, void *param) {
  auto *d = (TeleportData *)param;
  AttackerData *a = &d->a;
  switch (a->state) {
    case 0:
    case 4:
      // The second scaling happens where the rise left the sprite, so the anchor is read again.
      // With the old groundY the sprite would be placed back at its starting height.
      if (a->state == 4) a->groundY = (s16)Attr(a->sprite, VOSKEL_SPRITE_ATTR_Y);
      // The comparison serves as the row index: 0 on the first pass, 1 on the second.
      InitRow(&a->scale, sTeleportScaleTable[a->state == 4]);
      a->state++;
      return;
    case 1:
    case 5:
      if (ScaleLerpContext_UpdateXY(&a->scale)) {
        ScaleLerpContext_ApplyToVren(&a->scale, a->sprite);
        BattleAnimUtil_SetVoskelSpriteAnchoredPosition(a->sprite, a->groundY, a->spriteOffset, a->scale.data[4],
                                                       a->state == 5 ? 1 : 0);
      } else {
        a->state++;
      }
      return;
    case 2:
      // The rise off the top of the screen, in the scale's storage.
      PosLerpContext_Init(&a->scale, 0, 0, (s16)Attr(a->sprite, VOSKEL_SPRITE_ATTR_Y), 0, 5);
      a->state = 3;
      return;
    case 3:
      if (PosLerpContext_Update(&a->scale))
        SetAttr(a->sprite, VOSKEL_SPRITE_ATTR_Y, a->scale.y);
      else
        a->state = 4;
      return;
    default:
      // The position is restored and the sprite hidden in the same tick. The scale is reset as
      // well, so whatever shows the sprite later finds it at its normal height and size.
      SetAttr(a->sprite, VOSKEL_SPRITE_ATTR_Y, d->startY);
      SetAttr(a->sprite, VOSKEL_SPRITE_ATTR_HIDE, 1);
      ResetVrenScale(a->sprite);
      EndAttacker(task, d, a);
      return;
  }
}

// ---------------------------------------------------------------- flash

struct FlashData {
  AttackerData a;
  PaletteData *palettes;
};

// Starts two fades together: the base background palettes towards 0x7FFF and the sprite towards
// colour 0. With in set, both go from 0 to 16; without it, from 16 back to 0.
void StartFlashFades(FlashData *d, bool in) {
  const u16 mask = (u16)BattleAnimSystem_GetBaseBgPalettes(d->a.system);
  if (d->palettes) PaletteData_StartFade(d->palettes, 1, mask, (s8)-2, in ? 0 : 16, in ? 16 : 0, 0x7FFF);
  VoskelSprite_StartFade(d->a.sprite, in ? 0 : 16, in ? 16 : 0, 0, 0);
}

// No palette data counts as finished, because StartFlashFades started no palette fade in that
// case. Without that test the null pointer would be passed on.
bool FlashFadesOver(FlashData *d) {
  return (!d->palettes || PaletteData_GetSelectedBuffersMask(d->palettes) == 0) && FadeOver(d->a.sprite);
}

// Fade in, wait, hold, fade out, wait, end. States 0 and 3 share a case and so do 1 and 4, with
// state 0 marking the inward fade.
void BattleAnimTask_Flash(SysTask *task, void *param) {
  auto *d = (FlashData *)param;
  AttackerData *a = &d->a;
  switch (a->state) {
    case 0:
    case 3:
      StartFlashFades(d, a->state == 0);
      a->state++;
      return;
    case 1:
    case 4:
      if (FlashFadesOver(d)) a->state++;
      return;
    case 2:
      // The state changes on the sixth tick, when the count reaches 6.
      if (++a->counter > 5) a->state = 3;
      return;
    default: EndAttacker(task, d, a); return;
  }
}

// ---------------------------------------------------------------- splash

struct SplashData {
  AttackerData a;
  PosLerpContext hop;
  u8 series;
};

// Loads the scale row and the position row for the same counter, so the two tables have to be
// edited together. The third position column is the step count, which need not equal the one in
// the scale row.
void StartHop(SplashData *d) {
  const u8 k = d->a.counter;
  InitRow(&d->a.scale, sSplashScaleTable[k]);
  const u8 *pos = sSplashPosTable[k];
  PosLerpContext_Init(&d->hop, 0, 0, (s16)(d->a.groundY + pos[0]), (s16)(d->a.groundY + pos[1]), pos[2]);
}

// counter picks one of three legs and series counts full sets, so nine legs play before the end.
void BattleAnimTask_Splash(SysTask *task, void *param) {
  auto *d = (SplashData *)param;
  AttackerData *a = &d->a;
  if (a->state == 0) {
    StartHop(d);
    a->state = 1;
  }
  // Both contexts are stepped into variables first. Joining the calls in one condition with ||
  // would skip the second while the first was still running.
  const BOOL scaled = ScaleLerpContext_UpdateXY(&a->scale);
  const BOOL moved = PosLerpContext_Update(&d->hop);
  ScaleLerpContext_ApplyToVren(&a->scale, a->sprite);
  // The anchor is the hop's current height, not groundY, so the squash is corrected relative to
  // the moving position.
  SetAttr(a->sprite, VOSKEL_SPRITE_ATTR_Y,
          d->hop.y + BattleAnimUtil_GetGroundAnchoredScaleOffset(d->hop.y, a->spriteOffset, a->scale.data[4]));
  if (scaled || moved) return;
  a->state = 0;
  if (++a->counter < 3) return;
  a->counter = 0;
  if (++d->series >= 3) EndAttacker(task, d, a);
}

// ---------------------------------------------------------------- copies

void TickCopies(ManagedSprite *const *copies, u32 n, SpriteManager *manager) {
  for (u32 i = 0; i < n; i++)
    if (copies[i]) ManagedSprite_TickFrame(copies[i]);
  if (manager) SpriteSystem_DrawSprites(manager);
}

// The attacker's sprite palette, tinted, into the copy's palette slot.
void TintIntoCopy(BattleAnimSystem *system, ManagedSprite *copy, int r, int g, int b) {
  PaletteData *palettes = BattleAnimSystem_GetPaletteData(system);
  if (!copy || !palettes) return;
  const u32 attacker = BattleAnimSystem_GetAttacker(system);
  // The slot number becomes a colour index at 16 colours a slot: slot 3 starts at colour 48. The
  // size of 32 passed with it is one such slot in bytes, at two bytes a colour.
  const u32 offset = PlttTransfer_GetPlttOffset(Sprite_GetPaletteProxy(copy->sprite), 1);
  PaletteData_LoadBufferFromFileStartWithTint(palettes, BattleAnimSystem_GetBattlerSpriteVarcID(system, attacker),
                                              BattleAnimSystem_GetBattlerSpritePaletteIndex(system, attacker),
                                              BattleAnimSystem_GetHeapID(system), 2, 32, (u16)(offset * 16), r, g, b);
}

struct HardenData {
  BattleAnimSystem *system;
  SpriteManager *copyManager;
  ManagedSprite *copies[2];
  u8 state;
  u8 counter;
};

void SetCopiesShown(ManagedSprite *const *copies, u32 n, BOOL shown) {
  for (u32 i = 0; i < n; i++)
    if (copies[i]) ManagedSprite_SetDrawFlag(copies[i], shown);
}

// Ten ticks of waiting, one that shows the copies, ten more of counting, then one to end. The
// copies are hidden on the tenth count before that tick's draw, so they are on for ten draws.
void BattleAnimTask_Harden(SysTask *task, void *param) {
  auto *d = (HardenData *)param;
  switch (d->state) {
    case 0:
      if (++d->counter >= 10) d->state = 1, d->counter = 0;
      break;
    case 1:
      SetCopiesShown(d->copies, 2, TRUE);
      if (d->copies[1]) ManagedSprite_SetExplicitOamMode(d->copies[1], 2);
      d->state = 2;
      break;
    case 2:
      if (++d->counter < 10) break;
      // Both masks become 31 first, so the inside of the window is treated like the outside by the
      // time the copies that shaped it go away. The window itself is switched off one tick later.
      G2_SetWndOutsidePlane(31, FALSE);
      G2_SetWndOBJInsidePlane(31, FALSE);
      SetCopiesShown(d->copies, 2, FALSE);
      d->state = 3;
      break;
    default:
      GX_SetVisibleWnd(0);
      BattleAnimFuncs_EndTask(d->system, task, d);
      return;
  }
  TickCopies(d->copies, 2, d->copyManager);
}

// state is 0 while waiting for its delay, 1 while shrinking and 2 when done. The growth at the end
// uses the same scale context but ignores state.
struct MinimizeCopy {
  u8 state;
  u8 delay;
  ManagedSprite *copy;
  ScaleLerpContext scale;
};

struct MinimizeData {
  AttackerData a;
  MinimizeCopy copies[3];
  s8 mirror;
  SpriteManager *copyManager;
  u8 series;
};

// Steps a copy's scale with its feet on the ground; false once over.
bool StepCopy(MinimizeData *d, MinimizeCopy *c) {
  // The caller must make sure that c->copy is set, as it is used here unchecked. On the final
  // update nothing is written, so the copy keeps the size of the step before.
  if (!ScaleLerpContext_UpdateXY(&c->scale)) return false;
  float x, y;
  ScaleLerpContext_GetAffineScale(&c->scale, &x, &y);
  // mirror is 1 or -1; a negative x factor is how a flipped battler's copies get flipped too.
  ManagedSprite_SetAffineScale(c->copy, x * d->mirror, y);
  BattleAnimUtil_SetSpriteAnchoredPosition(c->copy, d->a.groundY, d->a.spriteOffset, c->scale.data[4], 0);
  return true;
}

// States 0 and 1 repeat for three series of staggered shrinking, 2 sets up the growth, 3 runs it
// and 4 ends. The attacker's partial draw attribute stays set from the first tick to the last.
void BattleAnimTask_Minimize(SysTask *task, void *param) {
  auto *d = (MinimizeData *)param;
  AttackerData *a = &d->a;
  switch (a->state) {
    case 0:
      SetAttr(a->sprite, VOSKEL_SPRITE_ATTR_PARTIAL_DRAW, 1);
      a->state = 1;
      break;
    case 1: {
      u32 done = 0;
      for (u32 i = 0; i < 3; i++) {
        MinimizeCopy *c = &d->copies[i];
        // This must come before the tests below: state 2 keeps StepCopy from being reached with a
        // null copy, and still lets the count of finished copies get to 3.
        if (!c->copy) c->state = 2;  // a missing copy has nothing to shrink
        // The delay is counted up before the comparison, so an entry of 4 starts its copy on the
        // fourth tick of the series. The first StepCopy follows one tick later because of the
        // else.
        if (c->state == 0 && ++c->delay >= sMinimizeSpriteDelays[i]) {
          ScaleLerpContext_InitXY(&c->scale, 100, 5, 100, 5, 100, 5);
          c->state = 1;
        } else if (c->state == 1 && !StepCopy(d, c)) {
          c->state = 2;
        }
        if (c->copy) ManagedSprite_TickFrame(c->copy);
        done += c->state == 2;
      }
      if (done < 3) break;
      if (++d->series >= 3) {
        a->state = 2;
        break;
      }
      // Rewinds for the next series. Y is set back because the anchoring moved it, and the zero
      // scale stays until the copy's own delay has passed again.
      for (MinimizeCopy &c : d->copies) {
        if (!c.copy) continue;
        s16 x, y;
        ManagedSprite_GetPositionXY(c.copy, &x, &y);
        ManagedSprite_SetPositionXY(c.copy, x, a->groundY);
        ManagedSprite_SetAffineScale(c.copy, 0, 0);
        c.state = 0, c.delay = 0;
      }
      a->state = 0;
      break;
    }
    case 2:
      for (MinimizeCopy &c : d->copies) {
        if (c.copy) ManagedSprite_SetExplicitOamMode(c.copy, 0);
        ScaleLerpContext_InitXY(&c.scale, 5, 100, 5, 100, 100, 5);
      }
      a->state = 3;
      break;
    case 3: {
      bool running = false;
      for (MinimizeCopy &c : d->copies)
        if (c.copy && StepCopy(d, &c)) running = true;
      if (!running) a->state = 4;
      break;
    }
    default:
      SetAttr(a->sprite, VOSKEL_SPRITE_ATTR_PARTIAL_DRAW, 0);
      EndAttacker(task, d, a);
      return;
  }
  if (d->copyManager) SpriteSystem_DrawSprites(d->copyManager);
}

struct DoubleTeamData {
  BattleAnimSystem *system;
  SpriteManager *copyManager;
  ManagedSprite *copies[4];
  s16 x;
  s16 y;
  s32 a;
  s32 b;
  u8 state;
  u8 cycle;
  PosLerpContext lerps[4];
};

// Nine sweeps of two mirrored pairs, then the blend fades the copies out. x and y were taken at
// setup, so the sweeps are centred there.
void BattleAnimTask_DoubleTeam(SysTask *task, void *param) {
  auto *d = (DoubleTeamData *)param;
  switch (d->state) {
    case 0: {
      // Even cycles use rows 0 and 1, odd cycles rows 2 and 3. Within those, copies 0 and 1 take
      // the first row and 2 and 3 the second, with the sign sending the two of a pair to opposite
      // sides.
      const u32 r = d->cycle % 2 ? 2 : 0;
      // Sweeps get quicker: cycles 0, 1, 2, 3, 4 take off 0, 1, 1, 2, 2 steps, up to 4 in cycle 8.
      // The clamp below keeps a small table value from turning into a huge unsigned count.
      const s32 shorter = (d->cycle + 1) / 2;
      for (u32 i = 0; i < 4; i++) {
        const s16 *row = sDoubleTeamPositions[r + i / 2];
        const s32 sign = i % 2 ? -1 : 1;
        const s32 frames = row[2] - shorter;
        PosLerpContext_Init(&d->lerps[i], (s16)(d->x + sign * row[0]), (s16)(d->x + sign * row[1]), d->y, d->y,
                            (u16)(frames > 0 ? frames : 0));
      }
      d->cycle++;
      d->state = 1;
    }
      [[fallthrough]];
    case 1: {
      bool running = false;
      for (u32 i = 0; i < 4; i++) {
        // The path is stepped whether or not the copy exists, so the timing is the same when some
        // sprites are null.
        if (PosLerpContext_Update(&d->lerps[i])) {
          running = true;
          if (d->copies[i]) ManagedSprite_SetPositionXY(d->copies[i], d->lerps[i].x, d->lerps[i].y);
        }
        if (d->copies[i]) ManagedSprite_TickFrame(d->copies[i]);
      }
      if (!running) d->state = d->cycle >= 9 ? 2 : 0;
      break;
    }
    case 2:
      // From the setup values 8 and 6, the first reaches 0 after 8 ticks and the second 15 after
      // 9, so this state lasts 9 ticks.
      if (d->a > 0) d->a--;
      if (d->b < 15) d->b++;
      G2_ChangeBlendAlpha((u32)d->a, (u32)d->b);
      if (d->a == 0 && d->b == 15) d->state = 3;
      break;
    default: BattleAnimFuncs_EndTask(d->system, task, d); return;
  }
  if (d->copyManager) SpriteSystem_DrawSprites(d->copyManager);
}

// ---------------------------------------------------------------- earthquake

struct EarthquakeData {
  BattleAnimSystem *system;
  BgConfig *bg;
  PaletteData *palettes;
  BattlerSpriteInfo sprites[4];
  s32 count;
  u8 state;
  u8 shakes;
  u8 white;
  u8 hold;
  ShakeContext shake;
};

// A background fade, then eight shakes, each with a short flash. State 1 falls through to 2 and 2
// to 3, so a shake is set up and takes its first step within one tick.
void BattleAnimTask_Earthquake(SysTask *task, void *param) {
  auto *d = (EarthquakeData *)param;
  switch (d->state) {
    case 0:
      if (d->palettes)
        PaletteData_StartFade(d->palettes, 1, (u16)BattleAnimSystem_GetBaseBgPalettes(d->system), 1, 0, 10, 0);
      d->state = 1;
      return;
    case 1:
      if (d->palettes && PaletteData_GetSelectedBuffersMask(d->palettes) != 0) return;
      d->state = 2;
      [[fallthrough]];
    case 2:
      // shakes is the index before it is incremented, and state 3 returns here only while it is
      // below 8, so the index stays within 0 to 7.
      ShakeContext_Init(&d->shake, sEarthquakeShakeExtents[d->shakes], 0, 0, 5);
      if (d->palettes) PaletteData_BlendMulti(d->palettes, 0, 255, 10, d->white ? 0x7FFF : 0);
      d->white ^= 1;
      d->hold = 3;
      d->shakes++;
      d->state = 3;
      [[fallthrough]];
    case 3:
      if (!ShakeContext_Update(&d->shake)) d->state = d->shakes < 8 ? 2 : 4;
      // hold is set to 3 and already counted down in the tick that starts the flash, so the blend
      // is cleared on the third tick of the shake, counting that one.
      if (d->hold && --d->hold == 0 && d->palettes) PaletteData_BlendMulti(d->palettes, 0, 255, 0, 0);
      // X is the stored starting value plus the shake, written whole each tick, so the sprites
      // cannot drift. Background 3 gets the same offset.
      for (s32 i = 0; i < d->count; i++)
        SetAttr(d->sprites[i].battlerSprite, VOSKEL_SPRITE_ATTR_X, d->sprites[i].x + d->shake.x);
      if (d->bg) Bg_SetOffset(d->bg, 3, BG_OP_SET_X, d->shake.x);
      return;
    default: BattleAnimFuncs_EndTask(d->system, task, d); return;
  }
}

}  // namespace

SysTask *BattleAnimScriptFunc_Strength(BattleAnimSystem *system) {
  auto *d = NewForAttacker<StrengthData>(system);
  if (!d) return nullptr;
  // Variables 0 and 2 give the swell's target and steps. The task later scales from variable 0 to
  // variable 1 over the steps in variable 3.
  ScaleLerpContext_Init(&d->a.scale, 100, 100, (s16)Var(system, 0), Var(system, 2));
  ShakeContext_Init(&d->shake, 2, 0, 0, 10);
  return BattleAnimFuncs_StartTask(system, BattleAnimTask_Strength, d);
}

SysTask *BattleAnimScriptFunc_BulkUp(BattleAnimSystem *system) {
  auto *d = NewForAttacker<BulkUpData>(system);
  return d ? BattleAnimFuncs_StartTask(system, BattleAnimTask_BulkUp, d) : nullptr;
}

namespace {
struct PlainAttacker {
  AttackerData a;
};
}  // namespace

SysTask *BattleAnimScriptFunc_Growth(BattleAnimSystem *system) {
  auto *d = NewForAttacker<PlainAttacker>(system);
  return d ? BattleAnimFuncs_StartTask(system, BattleAnimTask_Growth, &d->a) : nullptr;
}

SysTask *BattleAnimScriptFunc_Meditate(BattleAnimSystem *system) {
  auto *d = NewForAttacker<PlainAttacker>(system);
  return d ? BattleAnimFuncs_StartTask(system, BattleAnimTask_Meditate, &d->a) : nullptr;
}

SysTask *BattleAnimScriptFunc_Teleport(BattleAnimSystem *system) {
  auto *d = NewForAttacker<TeleportData>(system);
  if (!d) return nullptr;
  d->startY = d->a.groundY;
  return BattleAnimFuncs_StartTask(system, BattleAnimTask_Teleport, d);
}

SysTask *BattleAnimScriptFunc_Flash(BattleAnimSystem *system) {
  auto *d = NewForAttacker<FlashData>(system);
  if (!d) return nullptr;
  d->palettes = BattleAnimSystem_GetPaletteData(system);
  return BattleAnimFuncs_StartTask(system, BattleAnimTask_Flash, d);
}

SysTask *BattleAnimScriptFunc_Splash(BattleAnimSystem *system) {
  auto *d = NewForAttacker<SplashData>(system);
  return d ? BattleAnimFuncs_StartTask(system, BattleAnimTask_Splash, d) : nullptr;
}

SysTask *BattleAnimScriptFunc_Harden(BattleAnimSystem *system) {
  auto *d = (HardenData *)BattleAnimUtil_Alloc(system, sizeof(HardenData));
  if (!d) return nullptr;
  d->system = system;
  d->copyManager = BattleAnimSystem_GetVoskelSpriteManager(system);
  for (u32 i = 0; i < 2; i++) d->copies[i] = BattleAnimSystem_GetVoskelSprite(system, i);
  SysTask *task = BattleAnimFuncs_StartTask(system, BattleAnimTask_Harden, d);
  if (!task) return nullptr;
  // Display registers are changed only after the task has started, so a failed start leaves the
  // window settings as they were. The copies are then hidden until the task has counted its first
  // ten ticks.
  GX_SetVisibleWnd(4);
  G2_SetWndOutsidePlane(31, FALSE);
  G2_SetWndOBJInsidePlane(18, FALSE);
  TintIntoCopy(system, d->copies[0], 256, 256, 256);
  SetCopiesShown(d->copies, 2, FALSE);
  return task;
}

SysTask *BattleAnimScriptFunc_Minimize(BattleAnimSystem *system) {
  auto *d = NewForAttacker<MinimizeData>(system);
  if (!d) return nullptr;
  // Replaces the ground value from NewForAttacker: with the height lift taken out, the copies are
  // anchored to the unlifted position.
  d->a.groundY = (s16)(Attr(d->a.sprite, VOSKEL_SPRITE_ATTR_Y) - Attr(d->a.sprite, VOSKEL_SPRITE_ATTR_HEIGHT_LIFT));
  d->copyManager = BattleAnimSystem_GetVoskelSpriteManager(system);
  BattleAnimUtil_SetSpriteBgBlending(system, -1, -1);
  G2_ChangeBlendAlpha(12, 6);
  d->mirror = BattleAnimSystem_ShouldBattlerSpriteBeFlipped(system, 0) == 1 ? -1 : 1;
  for (u32 i = 0; i < 3; i++) {
    ManagedSprite *copy = d->copies[i].copy = BattleAnimSystem_GetVoskelSprite(system, i);
    if (!copy) continue;
    ManagedSprite_SetAffineOverwriteMode(copy, 2);
    ManagedSprite_SetExplicitOamMode(copy, 1);
    ManagedSprite_SetPriority(copy, i + 1);
    // The copies begin at scale 0 and keep it until their first StepCopy, which comes after their
    // own delay.
    ManagedSprite_SetAffineScale(copy, 0, 0);
  }
  return BattleAnimFuncs_StartTask(system, BattleAnimTask_Minimize, d);
}

SysTask *BattleAnimScriptFunc_DoubleTeam(BattleAnimSystem *system) {
  VoskelSprite *sprite = BattleAnimSystem_GetBattlerSprite(system, BattleAnimSystem_GetAttacker(system));
  if (!sprite) return nullptr;
  auto *d = (DoubleTeamData *)BattleAnimUtil_Alloc(system, sizeof(DoubleTeamData));
  if (!d) return nullptr;
  d->system = system;
  d->copyManager = BattleAnimSystem_GetVoskelSpriteManager(system);
  d->x = (s16)Attr(sprite, VOSKEL_SPRITE_ATTR_X);
  d->y = (s16)(Attr(sprite, VOSKEL_SPRITE_ATTR_Y) - Attr(sprite, VOSKEL_SPRITE_ATTR_HEIGHT_LIFT));
  BattleAnimUtil_SetSpriteBgBlending(system, -1, -1);
  d->a = 8, d->b = 6;
  G2_ChangeBlendAlpha(8, 6);
  // Decides which pair is which. On side 3, copies 0 and 1 get priority 10 and tint 128, and 2 and
  // 3 get 20 and 196; otherwise the pairs swap. Priority 10 thus goes with 128 either way, so keep
  // the two choices in step.
  const bool player = BattleAnimUtil_GetBattlerSide(system, BattleAnimSystem_GetAttacker(system)) == 3;
  for (u32 i = 0; i < 4; i++) {
    ManagedSprite *copy = d->copies[i] = BattleAnimSystem_GetVoskelSprite(system, i);
    if (!copy) continue;
    ManagedSprite_SetExplicitOamMode(copy, 1);
    ManagedSprite_SetPriority(copy, (i < 2) == player ? 10 : 20);
    ManagedSprite_SetExplicitPriority(copy, (u8)BattleAnimSystem_GetVoskelSpritePriority(system));
  }
  const int near = player ? 128 : 196, far = player ? 196 : 128;
  // The tint is loaded through the first copy of each pair only, with equal red, green and blue.
  TintIntoCopy(system, d->copies[0], near, near, near);
  TintIntoCopy(system, d->copies[2], far, far, far);
  return BattleAnimFuncs_StartTask(system, BattleAnimTask_DoubleTeam, d);
}

SysTask *BattleAnimScriptFunc_Earthquake(BattleAnimSystem *system) {
  auto *d = (EarthquakeData *)BattleAnimUtil_Alloc(system, sizeof(EarthquakeData));
  if (!d) return nullptr;
  d->system = system;
  d->bg = BattleAnimSystem_GetBgConfig(system);
  d->palettes = BattleAnimSystem_GetPaletteData(system);
  BattleAnimUtil_GetBattlerSprites(system, BattleAnimSystem_IsDoubleBattle(system) ? 64 : 10, d->sprites, &d->count);
  // These starting positions are the base for the shake, so they have to be read before the task
  // first writes X.
  for (s32 i = 0; i < d->count; i++) {
    d->sprites[i].x = (s16)Attr(d->sprites[i].battlerSprite, VOSKEL_SPRITE_ATTR_X);
    d->sprites[i].y = (s16)Attr(d->sprites[i].battlerSprite, VOSKEL_SPRITE_ATTR_Y);
  }
  return BattleAnimFuncs_StartTask(system, BattleAnimTask_Earthquake, d);
}

}  // namespace QZ_NS
