// Script routines that move the creature copies the script made: the
// copy drifting away as it fades, the copies shaken about the defender's
// place, the copy shrinking onto the ground, the dark copies trailing a
// punch, and the copy that brightens and flattens away. The copies stay
// the script's; these never delete them.
#include "base/machine_mem.h"

#include "f/battle_anim_funcs.h"
#include "f/battle_anim_motion.h"
#include "f/battle_anim_scroll.h"
#include "f/battle_anim_system.h"
#include "f/battle_anim_task.h"
#include "f/battle_anim_util.h"
#include "f/palette.h"
#include "f/pltt_transfer.h"
#include "f/sprite.h"
#include "f/sprite_system.h"
#include "f/sys_task.h"
#include "f/voskel_sprite.h"
#include "f/voskel_sprite_data.h"
#include "gx/gx_g2.h"

#include "host/asset.h"

namespace QZ_NS {

namespace {

using namespace anim_task;

// The backdrop's bit in the hardware's blend plane mask. Nightmare combines it with bit 0 and the
// bits of two backgrounds.
enum : u32 { kPlaneBackdrop = 32 };

void DrawCopies(SpriteManager *manager) {
  if (manager) SpriteSystem_DrawSprites(manager);
}

// Accepts a null copy, as do the other two helpers here. A copy the script did not make then drops
// out of the picture while the task keeps its timing.
void TickCopy(ManagedSprite *copy) {
  if (copy) ManagedSprite_TickFrame(copy);
}

// Coordinates arrive as s32, so callers can add offsets in full width. They are narrowed to s16
// here.
void PlaceCopy(ManagedSprite *copy, s32 x, s32 y) {
  if (copy) ManagedSprite_SetPositionXY(copy, (s16)x, (s16)y);
}

// ---------------------------------------------------------------- nightmare

enum : u32 { kDriftFrames = 20, kDriftFadeFrames = 15 };
// Pixels moved on each axis. The task multiplies this by the battler's direction on that axis.
enum : s32 { kDrift = 20 };

// State 0 drifts the copy and state 1 waits for the fade. The fade context lives inside this
// record, so the record must outlast the fade's task.
struct NightmareData {
  u8 state;
  u8 unused;
  s16 startX;
  s16 startY;
  BgConfig *bgConfig;
  BattleAnimSystem *system;
  SpriteManager *copyManager;
  VoskelSprite *sprite;
  ManagedSprite *copy;
  PosLerpContext pos;
  AlphaFadeContext fade;
};

// Runs once a frame. The drift lasts 20 frames and the fade 15, so state 1 normally finds the fade
// finished, but the task still checks before it gives up the record.
void BattleAnimTask_Nightmare(SysTask *task, void *param) {
  auto *d = (NightmareData *)param;
  if (d->state == 1) {
    // The fade's own task reads the record: it goes only once that is over.
    if (AlphaFadeContext_IsDone(&d->fade)) End(d->system, task, d);
    return;
  }
  // The state changes without returning, so the last position from the lerp is still placed and
  // drawn. Waiting for the fade begins on the next frame.
  if (!PosLerpContext_Update(&d->pos)) d->state = 1;
  PlaceCopy(d->copy, d->pos.x, d->pos.y);
  TickCopy(d->copy);
  DrawCopies(d->copyManager);
}

// ---------------------------------------------------------------- odor sleuth

enum : u32 { kSniffCycles = 10 };
// How far, in pixels, the shake carries a copy to either side of the defender.
enum : s16 { kSniffExtent = 20 };

// The positions are taken once, when the routine starts, so the copies swing about a fixed centre
// and their offsets do not build up from frame to frame.
struct OdorSleuthData {
  BattleAnimCommonData common;
  VoskelSprite *attacker;
  VoskelSprite *defender;
  ManagedSprite *copies[2];
  s16 attackerPos[2];
  s16 defenderPos[2];
  ShakeContext shake;
};

// State 0 sets up the shake and gives up one frame, state 1 swings the copies until the shake runs
// out, and the default state ends the task a frame after that.
void BattleAnimTask_OdorSleuth(SysTask *task, void *param) {
  auto *d = (OdorSleuthData *)param;
  switch (d->common.state) {
    case 0:
      ShakeContext_Init(&d->shake, kSniffExtent, 0, 0, kSniffCycles);
      d->common.state = 1;
      return;
    case 1:
      // When the shake is over the copies are not placed again, so they stay where the previous
      // frame put them.
      if (!ShakeContext_Update(&d->shake)) {
        d->common.state = 2;
        return;
      }
      // The two copies use the same offset with opposite signs, so they part and cross
      // symmetrically. With the defender at x 190 and an offset of 20, they stand at 210 and 170.
      // The height does not change.
      PlaceCopy(d->copies[0], d->defenderPos[0] + d->shake.x, d->defenderPos[1]);
      PlaceCopy(d->copies[1], d->defenderPos[0] - d->shake.x, d->defenderPos[1]);
      TickCopy(d->copies[0]);
      TickCopy(d->copies[1]);
      DrawCopies(d->common.copySpriteManager);
      return;
    default:
      End(d->common.system, task, d);
      return;
  }
}

// ---------------------------------------------------------------- mimic

enum : u32 { kMimicCopies = 3, kShrinkFrames = 10 };
// Scales in hundredths, since the full scale is also passed as the reference: 100/100 is life size
// and 20/100 is a fifth of it.
enum : s16 { kFullScale = 100, kShrunkScale = 20 };

// groundY and yOffset are read once at the start and feed the anchoring of copy 0. The other two
// copies are ticked but not scaled.
struct MimicData {
  BattleAnimCommonData common;
  VoskelSprite *defender;
  ManagedSprite *copies[kMimicCopies];
  s16 defenderY;
  s16 groundY;
  s16 yOffset;
  ScaleLerpContext scale;
};

// The scale lerp is the task's clock, with no state variable of its own. As soon as it reports no
// further step, the copies are hidden and the task ends without another draw.
void BattleAnimTask_Mimic(SysTask *task, void *param) {
  auto *d = (MimicData *)param;
  if (!ScaleLerpContext_Update(&d->scale)) {
    // The copies outlive this task, so they are hidden before it ends. Otherwise the shrunken one
    // would stay on screen.
    for (ManagedSprite *c : d->copies)
      if (c) ManagedSprite_SetDrawFlag(c, FALSE);
    End(d->common.system, task, d);
    return;
  }
  // The scale is applied before the position, and both come from the same lerp step. Anchoring
  // with an older step would make the feet slide against the ground.
  if (ManagedSprite *c = d->copies[0]) {
    ScaleLerpContext_ApplyToSprite(&d->scale, c);
    // Its feet stay on the defender's ground line as it shrinks.
    BattleAnimUtil_SetSpriteAnchoredPosition(c, d->groundY, d->yOffset, d->scale.data[4], 0);
  }
  for (ManagedSprite *c : d->copies) TickCopy(c);
  DrawCopies(d->common.copySpriteManager);
}

// ---------------------------------------------------------------- shadow punch

enum : u32 { kPunchCopies = 2, kPunchTint = 196, kPunchBlend = 8 };
// Pixels from the attacker's resting x to the far end of the punch.
enum : s16 { kPunchReach = 48 };

// pos[0] belongs to the attacker, and pos[1] and pos[2] to copies 0 and 1. pass is 0 on the way
// out and 1 on the way back, and it also picks the row of kPunchFrames.
struct ShadowPunchData {
  BattleAnimCommonData common;
  VoskelSprite *attacker;
  s16 x;
  s16 y;
  ManagedSprite *copies[kPunchCopies];
  PosLerpContext pos[3];
  u8 pass;
  u8 blend[3];
  s16 minusLift;
};

// Frames of the attacker's and the two copies' legs, out and back.
constexpr u16 kPunchFrames[2][3] = {{3, 6, 8}, {3, 6, 9}};

// State 0 prepares the three legs of a pass and state 1 runs them. The pair is gone through twice,
// out and then back, before the default state ends the task. The copies trail because their legs
// take more frames over the same distance.
void BattleAnimTask_ShadowPunch(SysTask *task, void *param) {
  auto *d = (ShadowPunchData *)param;
  switch (d->common.state) {
    case 0: {
      // The second pass swaps the ends of the first. With the attacker resting at x 60, pass 0
      // runs from 60 to 108 and pass 1 from 108 to 60.
      const s16 from = d->pass ? (s16)(d->x + kPunchReach) : d->x, to = d->pass ? d->x : (s16)(d->x + kPunchReach);
      // Copies are placed by their drawn height, while the attacker's Y attribute leaves out its
      // lift. The lift, already negated, is therefore added for the copies alone.
      const s16 copyY = (s16)(d->y + d->minusLift);
      for (u32 i = 0; i < 3; i++)
        PosLerpContext_Init(&d->pos[i], from, to, i ? copyY : d->y, i ? copyY : d->y, kPunchFrames[d->pass][i]);
      d->common.state = 1;
      break;
    }
    case 1: {
      // Every leg is updated on its own, whatever the others report, so the pass lasts as long as
      // its slowest leg: on the way out the attacker stops after 3 frames while the copies go on
      // for 6 and 8.
      bool moving = false;
      if (PosLerpContext_Update(&d->pos[0])) {
        moving = true;
        SetAttr(d->attacker, VOSKEL_SPRITE_ATTR_X, d->pos[0].x);
        SetAttr(d->attacker, VOSKEL_SPRITE_ATTR_Y, d->pos[0].y);
      }
      for (u32 i = 0; i < kPunchCopies; i++)
        if (PosLerpContext_Update(&d->pos[i + 1])) {
          moving = true;
          PlaceCopy(d->copies[i], d->pos[i + 1].x, d->pos[i + 1].y);
        }
      // The increment happens after the test. The first time, pass is 0, so the state returns to 0
      // with pass now 1; the second time, pass is 1 and the state becomes 2. State 0 therefore
      // does not index kPunchFrames with pass 2.
      if (!moving) d->common.state = d->pass++ ? 2 : 0;
      break;
    }
    default:
      // Puts the attacker exactly back at its resting x. Its y needs no such step, because both
      // passes run from d->y to d->y.
      SetAttr(d->attacker, VOSKEL_SPRITE_ATTR_X, d->x);
      End(d->common.system, task, d);
      return;
  }
  TickCopy(d->copies[0]);
  DrawCopies(d->common.copySpriteManager);
}

// ---------------------------------------------------------------- role play

enum : u32 { kRolePlayCopies = 3, kBrightenSteps = 15, kFadeTaskPriority = 1100, kSideFront = 3 };
// White in the hardware's 15-bit colour format, with the unused top bit also set.
enum : u16 { kWhite = 0xFFFF };
constexpr float kFlattenStep = 0.2f;

}  // namespace

// The flattening copy's start scales (x, y), and the y scale at which it is
// gone.
QZ_MACHDATA static float sRolePlayStartScale[2];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_copy_routines_sRolePlayStartScale", sRolePlayStartScale, "u32")
QZ_MACHDATA static double sRolePlayHideScale;
QZ_ASSET(QZ_GAME_CODE, "battle_anim_copy_routines_sRolePlayHideScale", sRolePlayHideScale, "u32*2")

namespace {

// ev1 and ev2 are the two blend weights and add up to 15 throughout. flip is 1 or -1 and carries
// the mirroring into the x scale. A null entry in fades means that no fade is held.
struct RolePlayData {
  BattleAnimCommonData common;
  ManagedSprite *copies[kRolePlayCopies];
  u8 frame;
  float scaleX;
  float scaleY;
  u8 ev1;
  u8 ev2;
  s8 flip;
  PaletteFadeContext *fades[2];  // copy 0's and copy 2's
};

// Toward white over 16 blends, or back from it, on a copy's colours.
PaletteFadeContext *Brighten(BattleAnimCommonData *common, ManagedSprite *copy, bool back) {
  // A null result is a normal outcome here. Fading treats it as finished and FreeFade skips it, so
  // callers store it without checking.
  if (!copy || !common->paletteData) return nullptr;
  // A palette slot holds 16 colours, so the slot number times 16 gives its first colour: slot 3
  // starts at colour 48.
  const u16 start = (u16)(16 * PlttTransfer_GetPlttOffset(Sprite_GetPaletteProxy(copy->sprite), 1));
  // The blend strength runs from 0 to 15 for the brightening, or from 15 to 0 when back is set.
  return PaletteFadeContext_New(common->paletteData, BattleAnimSystem_GetHeapID(common->system), 2, start, 16, 0, 1,
                                (u8)(back ? kBrightenSteps : 0u), (u8)(back ? 0u : kBrightenSteps), kWhite,
                                kFadeTaskPriority);
}

// A missing fade counts as finished. Otherwise a state waiting on it would not be left.
bool Fading(PaletteFadeContext *fade) { return fade && PaletteFadeContext_IsActive(fade); }

// Clears the caller's pointer as well, so the task and its release callback can both call this on
// one fade without freeing it twice.
void FreeFade(PaletteFadeContext **fade) {
  if (*fade) PaletteFadeContext_Free(*fade);
  *fade = nullptr;
}

// A flip of -1 makes the x scale negative, which mirrors the copy. The stored scaleX stays
// positive, so the flattening step can simply add to it.
void ScaleCopy(RolePlayData *d) {
  if (d->copies[0]) ManagedSprite_SetAffineScale(d->copies[0], d->scaleX * d->flip, d->scaleY);
}

// State 0 shifts the blend for 15 frames and then flattens copy 0 until it is hidden. State 1
// waits for the brightening to end and starts copy 2's return to its colours. The last state waits
// for that fade and then ends the task.
void BattleAnimTask_RolePlay(SysTask *task, void *param) {
  auto *d = (RolePlayData *)param;
  switch (d->common.state) {
    case 0:
      if (d->frame < kBrightenSteps) {
        d->frame++;
        // The weights change before they are sent, so the frames show 1 and 14, then 2 and 13, up
        // to 15 and 0. ev2 starts at 15 and is lowered 15 times, so it stops at 0 and does not
        // wrap.
        BattleAnimUtil_SetSpriteBgBlending(d->common.system, ++d->ev1, --d->ev2);
      } else {
        // Height lost is added to the width. A copy at 1.0 by 1.0 would be 1.2 wide and 0.8 high
        // after one step.
        d->scaleY -= kFlattenStep;
        d->scaleX += kFlattenStep;
        // Tested before the new scale is written, so the copy is hidden without being drawn at or
        // below the limit. The limit is a double, so the float height is widened for the
        // comparison.
        if (d->scaleY <= sRolePlayHideScale) {
          if (d->copies[0]) ManagedSprite_SetDrawFlag(d->copies[0], FALSE);
          d->common.state = 1;
        } else {
          ScaleCopy(d);
        }
      }
      break;
    case 1:
      // Only copy 2's fade is waited for. Copy 0 has already been hidden, so the state of its
      // colours no longer shows.
      if (Fading(d->fades[1])) break;
      FreeFade(&d->fades[0]);
      // The entry has to be freed before the next line reuses it for the return fade, or the first
      // fade would be lost.
      FreeFade(&d->fades[1]);
      d->fades[1] = Brighten(&d->common, d->copies[2], true);
      d->common.state = 2;
      break;
    default:
      if (Fading(d->fades[1])) return;
      TickCopy(d->copies[1]);
      // Leaves a null behind, so the release callback has nothing left to free in this entry.
      FreeFade(&d->fades[1]);
      End(d->common.system, task, d);
      return;
  }
  for (ManagedSprite *c : d->copies) TickCopy(c);
  DrawCopies(d->common.copySpriteManager);
}

// A missing creature gives position 0, 0, so a routine that can do without one need not test for
// it.
void SavePos(VoskelSprite *sprite, s16 *out) {
  out[0] = sprite ? (s16)Attr(sprite, VOSKEL_SPRITE_ATTR_X) : 0;
  out[1] = sprite ? (s16)Attr(sprite, VOSKEL_SPRITE_ATTR_Y) : 0;
}

}  // namespace

// Script variable 0 chooses whose copy drifts: non-zero takes the attacker, zero the defender.
SysTask *BattleAnimScriptFunc_Nightmare(BattleAnimSystem *system) {
  const u32 battler = BattleAnimSystem_GetScriptVar(system, 0) ? BattleAnimSystem_GetAttacker(system)
                                                               : BattleAnimSystem_GetDefender(system);
  VoskelSprite *sprite = BattleAnimSystem_GetBattlerSprite(system, battler);
  // Without the creature there is no place to drift from.
  if (!sprite) return nullptr;
  auto *d = NewRecord<NightmareData>(system);
  if (!d) return nullptr;
  *d = {};
  BattleAnimCommonData common;
  BattleAnimSystem_GetCommonData(system, &common);
  d->bgConfig = common.bgConfig;
  d->system = system;
  d->copyManager = common.copySpriteManager;
  d->sprite = sprite;
  d->copy = BattleAnimSystem_GetVoskelSprite(system, 0);
  d->startX = (s16)Attr(sprite, VOSKEL_SPRITE_ATTR_X);
  // The lift is subtracted because the copy is placed at its drawn height, which the creature's Y
  // attribute leaves out.
  d->startY = (s16)(Attr(sprite, VOSKEL_SPRITE_ATTR_Y) - Attr(sprite, VOSKEL_SPRITE_ATTR_HEIGHT_LIFT));
  const s32 dx = BattleAnimUtil_GetTransformDirectionX(system, battler);
  const s32 dy = BattleAnimUtil_GetTransformDirectionY(system, battler);
  // The x drift goes against the battler's direction and the y drift along it. From x 64 with a
  // direction of 1 the copy ends at 44; from y 112 with a direction of -1 it ends at 92.
  PosLerpContext_Init(&d->pos, d->startX, (s16)(d->startX - kDrift * dx), d->startY, (s16)(d->startY + kDrift * dy),
                      kDriftFrames);
  // One bit for each plane. If the two background IDs were 2 and 3, the mask would be 4 + 8 + 1 +
  // 32 = 45.
  const u32 planes =
      (1u << BattleAnimSystem_GetBgID(system, 2)) | (1u << BattleAnimSystem_GetBgID(system, 1)) | 1u | kPlaneBackdrop;
  BattleAnimUtil_SetSpriteBlending(system, planes, -1, -1);
  if (d->copy) ManagedSprite_SetExplicitOamMode(d->copy, GX_OAM_MODE_XLU);
  SysTask *task = Start(system, BattleAnimTask_Nightmare, d);
  // The fade's task reads the record, so it starts only once the record
  // is sure to stay.
  if (!task) return nullptr;
  // One blend weight falls from 31 to 0 while the other rises from 0 to 31, so the translucent
  // copy gives way to what lies behind it.
  AlphaFadeContext_Init(&d->fade, 31, 0, 0, 31, kDriftFadeFrames);
  // Covers the task being released before it finishes. The fade is stopped first, since its own
  // task would otherwise go on reading memory that has been freed.
  BattleAnimSystem_SetTaskRelease(system, task, [](void *param) {
    auto *data = (NightmareData *)param;
    AlphaFadeContext_Stop(&data->fade);
    BattleAnimUtil_Free(data);
  });
  return task;
}

// Neither creature is required here: SavePos gives zeros for a missing one, and missing copies are
// skipped by the helpers. The shake is set up later, in the task's first state.
SysTask *BattleAnimScriptFunc_OdorSleuth(BattleAnimSystem *system) {
  auto *d = NewRecord<OdorSleuthData>(system);
  if (!d) return nullptr;
  BattleAnimSystem_GetCommonData(system, &d->common);
  d->attacker = AttackerSprite(system);
  d->defender = DefenderSprite(system);
  for (u32 i = 0; i < 2; i++) d->copies[i] = BattleAnimSystem_GetVoskelSprite(system, i);
  SavePos(d->attacker, d->attackerPos);
  SavePos(d->defender, d->defenderPos);
  return Start(system, BattleAnimTask_OdorSleuth, d);
}

SysTask *BattleAnimScriptFunc_Mimic(BattleAnimSystem *system) {
  const u32 defender = BattleAnimSystem_GetDefender(system);
  VoskelSprite *sprite = BattleAnimSystem_GetBattlerSprite(system, defender);
  // The copy shrinks onto the defender's ground: none without it.
  if (!sprite) return nullptr;
  auto *d = NewRecord<MimicData>(system);
  if (!d) return nullptr;
  BattleAnimSystem_GetCommonData(system, &d->common);
  d->defender = sprite;
  d->defenderY = d->groundY = (s16)Attr(sprite, VOSKEL_SPRITE_ATTR_Y);
  d->yOffset = (s16)BattleAnimSystem_GetBattlerSpriteOffset(system, defender);
  const u8 type = BattleAnimSystem_GetBattlerType(system, defender);
  // Battler types 3 and 4 use the second row of priorities, so copies 0, 1 and 2 get 30, 50 and
  // 70. Other types get 60, 70 and 50.
  const bool back = type == 3 || type == 4;
  static constexpr u32 kPriorities[2][kMimicCopies] = {{60, 70, 50}, {30, 50, 70}};
  const u32 oam = BattleAnimSystem_GetVoskelSpritePriority(system);
  for (u32 i = 0; i < kMimicCopies; i++) {
    ManagedSprite *c = BattleAnimSystem_GetVoskelSprite(system, i);
    d->copies[i] = c;
    // The null has already been stored in the record, where the task tests for it, so a missing
    // copy does not stop the others from being set up.
    if (!c) continue;
    ManagedSprite_SetExplicitPriority(c, (u8)oam);
    ManagedSprite_SetPriority(c, kPriorities[back][i]);
  }
  if (d->copies[0]) ManagedSprite_SetAffineOverwriteMode(d->copies[0], 2);
  // Ten steps from 100/100 to 20/100, so copy 0 goes from full size to a fifth.
  ScaleLerpContext_Init(&d->scale, kFullScale, kFullScale, kShrunkScale, kShrinkFrames);
  return Start(system, BattleAnimTask_Mimic, d);
}

SysTask *BattleAnimScriptFunc_ShadowPunch(BattleAnimSystem *system) {
  const u32 attacker = BattleAnimSystem_GetAttacker(system);
  VoskelSprite *sprite = BattleAnimSystem_GetBattlerSprite(system, attacker);
  // Nothing punches without the attacker's creature.
  if (!sprite) return nullptr;
  auto *d = NewRecord<ShadowPunchData>(system);
  if (!d) return nullptr;
  *d = {};
  BattleAnimSystem_GetCommonData(system, &d->common);
  d->attacker = sprite;
  d->blend[1] = d->blend[2] = kPunchBlend;
  // Equal weights of 8 sixteenths, so copies and background show through each other in equal
  // parts.
  BattleAnimUtil_SetSpriteBgBlending(system, kPunchBlend, kPunchBlend);
  d->x = (s16)Attr(sprite, VOSKEL_SPRITE_ATTR_X);
  d->y = (s16)Attr(sprite, VOSKEL_SPRITE_ATTR_Y);
  // Stored negated so that the task can add it: with y 112 and a lift of 6, the copies move at
  // 106.
  d->minusLift = (s16)-Attr(sprite, VOSKEL_SPRITE_ATTR_HEIGHT_LIFT);
  // The mask keeps the index within 0 to 3. The entry may be null, in which case the copies keep
  // their present colours.
  const auto *data = (const VoskelSpriteData *)system->context->battlers.battlerSpriteData[attacker & 3];
  // One more than the priority Mimic gives its copies. On this hardware a higher number is drawn
  // further back.
  const u32 oam = BattleAnimSystem_GetVoskelSpritePriority(system) + 1;
  for (u32 i = 0; i < kPunchCopies; i++) {
    ManagedSprite *c = BattleAnimSystem_GetVoskelSprite(system, i);
    d->copies[i] = c;
    if (!c) continue;
    ManagedSprite_SetExplicitPriority(c, (u8)oam);
    // A darkened grey of the attacker's own colours.
    if (data && d->common.paletteData)
      PaletteData_LoadBufferFromFileStartWithTint(
          d->common.paletteData, data->archive, data->palette, BattleAnimSystem_GetHeapID(system), 2, 32,
          (u16)(16 * PlttTransfer_GetPlttOffset(Sprite_GetPaletteProxy(c->sprite), 1)), kPunchTint, kPunchTint,
          kPunchTint);
    ManagedSprite_SetExplicitOamMode(c, GX_OAM_MODE_XLU);
  }
  return Start(system, BattleAnimTask_ShadowPunch, d);
}

SysTask *BattleAnimScriptFunc_RolePlay(BattleAnimSystem *system) {
  auto *d = NewRecord<RolePlayData>(system);
  if (!d) return nullptr;
  *d = {};
  BattleAnimSystem_GetCommonData(system, &d->common);
  for (u32 i = 0; i < kRolePlayCopies; i++) d->copies[i] = BattleAnimSystem_GetVoskelSprite(system, i);
  ManagedSprite *copy = d->copies[0];
  const u32 attacker = BattleAnimSystem_GetAttacker(system), defender = BattleAnimSystem_GetDefender(system);
  const bool front = BattleAnimUtil_GetBattlerSide(system, attacker) == kSideFront;
  d->flip = BattleAnimSystem_ShouldBattlerSpriteBeFlipped(system, 1) ? -1 : 1;
  d->scaleX = sRolePlayStartScale[0];
  d->scaleY = sRolePlayStartScale[1];
  s16 x = 0, y = 0;
  // Copy 1 serves as the reference for the x position. Without it, x stays 0 before the shift of
  // 32 pixels against the attacker's direction.
  if (d->copies[1]) ManagedSprite_GetPositionXY(d->copies[1], &x, &y);
  x = (s16)(x - 32 * BattleAnimUtil_GetTransformDirectionX(system, attacker));
  if (copy) {
    ManagedSprite_SetAffineOverwriteMode(copy, 2);
    // Needs flip and both scales, which is why they are set above. The copy then has its starting
    // shape before it is shown.
    ScaleCopy(d);
    s16 home[2];
    BattleAnimUtil_GetBattlerTypeDefaultPos(BattleAnimSystem_GetBattlerType(system, attacker),
                                            BattleAnimSystem_IsContest(system), home);
    // The copy stands at the attacker's default place but takes its height offset from the
    // defender's species, gender, form and personality. The face is 0 for an attacker on the front
    // side and 2 otherwise.
    const s32 offset = LoadVoskelSpriteYOffset(BattleAnimSystem_GetBattlerSpecies(system, defender),
                                               BattleAnimSystem_GetBattlerGender(system, defender), front ? 0 : 2,
                                               BattleAnimSystem_GetBattlerForm(system, defender),
                                               BattleAnimSystem_GetBattlerPersonality(system, defender));
    ManagedSprite_SetPositionXY(copy, x, (s16)(home[1] + offset));
    ManagedSprite_SetExplicitPriority(copy, front ? 1 : 2);
    ManagedSprite_SetPriority(copy, 0);
    ManagedSprite_SetDrawFlag(copy, TRUE);
  }
  d->ev1 = 0;
  d->ev2 = kBrightenSteps;
  // Sends the starting weights 0 and 15. The task changes both by one on each of its first 15
  // runs.
  BattleAnimUtil_SetSpriteBgBlending(system, d->ev1, d->ev2);
  SysTask *task = Start(system, BattleAnimTask_RolePlay, d);
  if (!task) return nullptr;
  // The fades are the record's: they start once it is sure to stay.
  d->fades[0] = Brighten(&d->common, copy, false);
  d->fades[1] = Brighten(&d->common, d->copies[2], false);
  // Frees whichever fades are still held and then the record. The order matters, because the fade
  // pointers are stored in the record.
  BattleAnimSystem_SetTaskRelease(system, task, [](void *param) {
    auto *data = (RolePlayData *)param;
    for (PaletteFadeContext *&fade : data->fades) FreeFade(&fade);
    BattleAnimUtil_Free(data);
  });
  // Runs the first step at once, so the weights are already 1 and 14 and the copies are drawn on
  // this frame. State 0 cannot end the task, so the pointer returned below is still valid.
  BattleAnimTask_RolePlay(task, d);
  return task;
}

}  // namespace QZ_NS
