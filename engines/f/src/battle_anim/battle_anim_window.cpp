// Script routines that show a background layer only through a window: the
// attacker's silhouette rippling with the base background, and the
// defender drawn row by row as a window opens over it. Both close the
// windows before they end.
#include "f/battle_anim_funcs.h"
#include "f/battle_anim_motion.h"
#include "f/battle_anim_scroll.h"
#include "f/battle_anim_system.h"
#include "f/battle_anim_task.h"
#include "f/battle_anim_util.h"
#include "f/bg_config.h"
#include "f/sprite_system.h"
#include "f/sys_task.h"
#include "f/voskel_sprite.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"

namespace QZ_NS {

namespace {

using namespace anim_task;

// Window masks: every layer and sprites; all but layer 2; all but layer 3.
enum : u32 { kMaskAll = 31, kMaskNoLayer2 = 27, kMaskNoLayer3 = 23 };
enum : u32 { kWindow0 = 1, kSpriteWindow = 4, kWindowLayer = 2 };

// ---------------------------------------------------------------- camouflage

enum : u32 { kRippleFrames = 120, kRippleLines = 160, kRippleAngleStep = 364, kRippleSpeed = 200 };
enum : u16 { kCamoFadeFrames = 16 };

struct CamouflageData {
  s32 frame;
  BattleAnimCommonData common;
  ManagedSprite *copies[2];  // the window's shape, the translucent one
  BgScrollContext *scroll;
  AlphaFadeContext fade;
  VoskelSprite *attacker;
};

void BattleAnimTask_Camouflage(SysTask *task, void *param) {
  auto *d = (CamouflageData *)param;
  switch (d->common.state) {
    case 0:
      if (d->attacker) SetAttr(d->attacker, VOSKEL_SPRITE_ATTR_HIDE, 1);
      d->common.state = 1;
      break;
    case 1:
      if (!AlphaFadeContext_IsDone(&d->fade)) break;
      d->frame = 0;
      d->scroll = BgScrollContext_New(0, kRippleLines, kRippleAngleStep, 12 * 4096, kRippleSpeed,
                                      (u32)BattleAnimSystem_GetBgID(d->common.system, 1), 0, 0,
                                      BattleAnimSystem_GetHeapID(d->common.system));
      d->common.state = 2;
      break;
    case 2:
      if (++d->frame < (s32)kRippleFrames) break;
      if (d->scroll) BgScrollContext_Free(d->scroll);
      d->scroll = nullptr;
      AlphaFadeContext_Init(&d->fade, 2, 16, 16, 2, kCamoFadeFrames);
      d->common.state = 3;
      break;
    case 3:
      if (!AlphaFadeContext_IsDone(&d->fade)) break;
      if (d->attacker) SetAttr(d->attacker, VOSKEL_SPRITE_ATTR_HIDE, 0);
      d->common.state = 4;
      break;
    default:
      GX_SetVisibleWnd(0);
      BattleAnimSystem_UnloadBaseBg(d->common.system, kWindowLayer);
      End(d->common.system, task, d);
      return;
  }
  // The translucent copy first, then the window's shape.
  for (u32 i = 2; i-- > 0;)
    if (d->copies[i]) ManagedSprite_TickFrame(d->copies[i]);
  if (d->common.copySpriteManager) SpriteSystem_DrawSprites(d->common.copySpriteManager);
}

// ---------------------------------------------------------------- sketch

enum : s32 { kPicture = 80, kHalfPicture = 40, kSweepStep = 79, kStripHeight = 2, kLastRow = 38 };
enum : s32 { kSketchAlpha = 8 };

struct SketchData {
  s32 row;
  s32 top;
  s32 left;
  s32 bottom;
  s32 sweep;
  s32 side;
  s32 savedAlpha;
  VoskelSprite *sprite;
  BattleAnimCommonData common;
};

// Only the strip `height` high whose top is `rowTerm` above the picture's
// bottom is drawn, `width` wide from `x`.
void SetVrenPartialDraw(VoskelSprite *sprite, s32 x, s32 width, s32 rowTerm, s32 height) {
  VoskelSprite_SetPartialDraw(sprite, (u8)x, (u8)(kPicture - rowTerm), (u8)width, (u8)height);
}

void SetWindow(const SketchData *d) {
  G2_SetWnd0Position((u32)d->left, (u32)d->top, (u32)(d->left + kPicture), (u32)d->bottom);
}

void Widen(SketchData *d) {
  d->top--;
  d->bottom++;
  SetWindow(d);
}

void BattleAnimTask_Sketch(SysTask *task, void *param) {
  auto *d = (SketchData *)param;
  switch (d->common.state) {
    case 0:
      d->sweep += kSweepStep;
      if (d->sweep < kPicture) {
        SetVrenPartialDraw(d->sprite, d->side ? kPicture - d->sweep : 0, d->sweep, kStripHeight * (d->row + 2),
                           kStripHeight);
        return;
      }
      d->side ^= 1;
      d->sweep = 0;
      d->common.state = 1;
      return;
    case 1:
      Widen(d);
      d->common.state = 2;
      return;
    case 2:
      Widen(d);
      d->common.state = ++d->row > kLastRow ? 3 : 0;
      return;
    case 3:
      SetAttr(d->sprite, VOSKEL_SPRITE_ATTR_PARTIAL_DRAW, 0);
      d->common.state = 4;
      return;
    default:
      GX_SetVisibleWnd(0);
      G2_SetWnd0InsidePlane(0, FALSE);
      G2_SetWndOutsidePlane(0, FALSE);
      G2_SetWnd0Position(0, 0, 0, 0);
      SetAttr(d->sprite, VOSKEL_SPRITE_ATTR_ALPHA, d->savedAlpha);
      End(d->common.system, task, d);
      return;
  }
}

}  // namespace

SysTask *BattleAnimScriptFunc_Camouflage(BattleAnimSystem *system) {
  auto *d = NewRecord<CamouflageData>(system);
  if (!d) return nullptr;
  *d = {};
  BattleAnimSystem_GetCommonData(system, &d->common);
  d->attacker = AttackerSprite(system);
  for (u32 i = 0; i < 2; i++) d->copies[i] = BattleAnimSystem_GetVoskelSprite(system, i);
  if (d->copies[0]) ManagedSprite_SetExplicitOamMode(d->copies[0], GX_OAM_MODE_OBJWND);
  if (d->copies[1]) ManagedSprite_SetExplicitOamMode(d->copies[1], GX_OAM_MODE_XLU);
  SysTask *task = Start(system, BattleAnimTask_Camouflage, d);
  if (!task) return nullptr;
  GX_SetVisibleWnd(kSpriteWindow);
  G2_SetWndOutsidePlane(kMaskNoLayer2, FALSE);
  G2_SetWndOBJInsidePlane(kMaskNoLayer3, FALSE);
  // The fade's task reads the record: started once the record stays.
  AlphaFadeContext_Init(&d->fade, 16, 2, 2, 16, kCamoFadeFrames);
  BattleAnimSystem_SetTaskRelease(system, task, [](void *param) {
    auto *data = (CamouflageData *)param;
    AlphaFadeContext_Stop(&data->fade);
    if (data->scroll) BgScrollContext_Free(data->scroll);
    BattleAnimUtil_Free(data);
  });
  BattleAnimSystem_LoadBaseBg(system, kWindowLayer);
  Bg_ToggleLayer(kWindowLayer, 1);
  return task;
}

SysTask *BattleAnimScriptFunc_Sketch(BattleAnimSystem *system) {
  const u32 defender = BattleAnimSystem_GetDefender(system);
  VoskelSprite *sprite = BattleAnimSystem_GetBattlerSprite(system, defender);
  // Nothing to draw without the defender's creature.
  if (!sprite) return nullptr;
  auto *d = NewRecord<SketchData>(system);
  if (!d) return nullptr;
  *d = {};
  BattleAnimSystem_GetCommonData(system, &d->common);
  d->sprite = sprite;
  const u8 type = BattleAnimSystem_GetBattlerType(system, defender);
  if (type == 3 || type == 4) Bg_SetPriority(kWindowLayer, (u8)(BattleAnimSystem_GetVoskelSpritePriority(system) - 1));
  d->savedAlpha = Attr(sprite, VOSKEL_SPRITE_ATTR_ALPHA);
  SetAttr(sprite, VOSKEL_SPRITE_ATTR_ALPHA, kSketchAlpha);
  d->left = Attr(sprite, VOSKEL_SPRITE_ATTR_X) - kHalfPicture;
  d->top = d->bottom = Attr(sprite, VOSKEL_SPRITE_ATTR_Y) - Attr(sprite, VOSKEL_SPRITE_ATTR_HEIGHT_LIFT) + kHalfPicture;
  GX_SetVisibleWnd(kWindow0);
  G2_SetWnd0InsidePlane(kMaskAll, TRUE);
  G2_SetWndOutsidePlane(kMaskNoLayer2, TRUE);
  SetWindow(d);
  return Start(system, BattleAnimTask_Sketch, d);
}

}  // namespace QZ_NS
