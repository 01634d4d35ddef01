// The battlers' types, sides and partners as the animations name them,
// where their pictures stand by default, which way an effect mirrors, and
// the plane geometry the per-move code shares.
#include "f/battle_anim_util.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx.h"
#include "fx/fx_trig.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "f/battle_anim_system.h"
#include "f/heap.h"
#include "f/particle_system.h"
#include "f/services.h"
#include "f/sprite_system.h"
#include "f/voskel_sprite.h"

namespace QZ_NS {

// Default picture positions (x, y), two rows of six.
QZ_MACHDATA static s16 sBattleAnimBattlerPositions[2][6][2];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_util_sBattleAnimBattlerPositions", sBattleAnimBattlerPositions, "s16")
// Default anchors (x, y) by battler type, battles and contests.
QZ_MACHDATA static s16 sBattlerDefaultPos[6][2];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_util_sBattlerDefaultPos", sBattlerDefaultPos, "s16")
QZ_MACHDATA static s16 sBattlerDefaultPosContest[6][2];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_util_sBattlerDefaultPosContest", sBattlerDefaultPosContest, "s16")
// Particle-world positions: rows by battler type (6 and 7 a contest's
// types 0 and 1), two columns a kind (perspective, orthographic).
QZ_MACHDATA static VEC_Vec sBattlerWorldPos[8][24];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_util_sBattlerWorldPos", sBattlerWorldPos, "s32")
QZ_MACHDATA static VEC_Vec sUnitDown;
QZ_ASSET(QZ_GAME_CODE, "battle_anim_util_sUnitDown", sUnitDown, "s32")

namespace {

enum : u32 {
#define KIND(name) kWorld##name,
  BATTLE_ANIM_WORLD_POS_LIST(KIND)
#undef KIND
};

constexpr s32 kDefaultEv1 = 26, kDefaultEv2 = 5;
constexpr u32 kPlaneSprites = 16, kPlaneBackdrop = 32;

u32 Plane(s32 layer) { return 1u << (layer & 3); }

void Blend(u32 first, u32 second, s32 ev1, s32 ev2) {
  G2_SetBlendAlpha(first, second, (u32)(ev1 == -1 ? kDefaultEv1 : ev1), (u32)(ev2 == -1 ? kDefaultEv2 : ev2));
}

}  // namespace

u8 BattleAnimUtil_GetBattlerType(BattleAnimSystem *system, u32 battler) {
  return BattleAnimSystem_GetBattlerType(system, battler);
}

u32 BattleAnimUtil_GetBattlerSide(BattleAnimSystem *system, u32 battler) {
  const u8 type = BattleAnimUtil_GetBattlerType(system, battler);
  if (type > 5) return 0;
  return (type & 1) ? 4 : 3;
}

u32 BattleAnimUtil_GetBattlerOfType(BattleAnimSystem *system, u32 type) {
  for (u32 b = 0; b < 4; b++)
    if (BattleAnimUtil_GetBattlerType(system, b) == type) return b;
  return 0;
}

u32 BattleAnimUtil_GetAlliedBattler(BattleAnimSystem *system, u32 battler) {
  static constexpr u8 kPartner[6] = {0, 1, 4, 5, 2, 3};
  const u8 type = BattleAnimUtil_GetBattlerType(system, battler);
  if (type < 2) return type;
  if (type <= 5)
    for (u32 b = 0; b < 4; b++)
      if (BattleAnimUtil_GetBattlerType(system, b) == kPartner[type]) return b;
  // No partner: the battler stands for itself, so no caller reads past
  // the four.
  ErrorHandling_AssertFail();
  return battler & 3;
}

u32 BattleAnimUtil_GetOpposingBattlerType(u32 type) {
  if (type > 5) return ErrorHandling_AssertFail(), 0;
  return type ^ 1;
}

void BattleAnimUtil_GetBattlerTypeDefaultPos2(u32 row, u32 column, s16 *x, s16 *y) {
  if (row > 1 || column > 5) row = column = 0;
  if (x) *x = sBattleAnimBattlerPositions[row][column][0];
  if (y) *y = sBattleAnimBattlerPositions[row][column][1];
}

void BattleAnimUtil_GetBattlerDefaultPos2(BattleAnimSystem *system, u32 battler, s16 *x, s16 *y) {
  battler &= 3;
  if (BattleAnimSystem_IsContest(system)) BattleAnimUtil_GetBattlerTypeDefaultPos2(0, battler + 2, x, y);
  else if (BattleAnimSystem_IsDoubleBattle(system))
    BattleAnimUtil_GetBattlerTypeDefaultPos2(battler < 2 ? 0 : 1, battler < 2 ? battler + 4 : battler - 2, x, y);
  else BattleAnimUtil_GetBattlerTypeDefaultPos2(0, battler, x, y);
}

s16 BattleAnimUtil_GetBattlerPos(BattleAnimSystem *system, u32 battler, u32 coordinate) {
  const u32 row = BattleAnimSystem_IsDoubleBattle(system) ? 1 : 0;
  u32 column = BattleAnimUtil_GetBattlerType(system, battler) + (BattleAnimSystem_IsContest(system) ? 2 : 0);
  if (column > 5) column = 0;  // a slot without a creature reads the first
  s16 x = 0, y = 0;
  BattleAnimUtil_GetBattlerTypeDefaultPos2(row, column, &x, &y);
  switch (coordinate) {
  case 0:
  case 2: return x;
  case 1:
  case 3: return y;
  default: return ErrorHandling_AssertFail(), 0;
  }
}

s32 BattleAnimUtil_GetTransformDirectionX(BattleAnimSystem *system, u32 battler) {
  const u32 side = BattleAnimUtil_GetBattlerSide(system, battler);
  if (BattleAnimSystem_IsContest(system)) return side == 3 ? -1 : 1;
  return side == 4 ? -1 : 1;
}

s32 BattleAnimUtil_GetTransformDirectionY(BattleAnimSystem *system, u32 battler) {
  return BattleAnimUtil_GetBattlerSide(system, battler) == 4 ? -1 : 1;
}

void BattleAnimUtil_GetXYMean(s16 x1, s16 y1, s16 x2, s16 y2, s16 *meanX, s16 *meanY) {
  *meanX = (s16)(((s32)x1 + x2) / 2);
  *meanY = (s16)(((s32)y1 + y2) / 2);
}

void BattleAnimUtil_DistanceBetween(s16 x1, s16 y1, s16 x2, s16 y2, s32 *distance) {
  const s32 dx = (s16)(x1 - x2), dy = (s16)(y2 - y1);
  *distance = FX_Sqrt((dy * dy + dx * dx) * 4096);
}

void BattleAnimUtil_CalcAngleFromPoints(s16 x1, s16 y1, s16 x2, s16 y2, u16 *angle) {
  const s32 dx = (s16)(x1 - x2), dy = (s16)(y2 - y1);
  u16 a = FX_Atan2Idx(dy * 4096, dx * 4096);
  if (a != 0 && dy < 0) a = (u16)(0x7FFF - a);
  *angle = a;
}

void UnusedSpriteFunc(void) {}

// ---------------------------------------------------------------- positions

void BattleAnimUtil_GetBattlerTypeDefaultPos(u32 type, u32 isContest, s16 *out) {
  if (type > 5) type = 0;
  const s16 *p = isContest ? sBattlerDefaultPosContest[type] : sBattlerDefaultPos[type];
  out[0] = p[0], out[1] = p[1];
}

void BattleAnimUtil_GetBattlerDefaultPos(BattleAnimSystem *system, u32 battler, s16 *out) {
  BattleAnimUtil_GetBattlerTypeDefaultPos(BattleAnimUtil_GetBattlerType(system, battler),
                                          BattleAnimSystem_IsContest(system), out);
}

void BattleAnimUtil_GetVrenSpritePos(VoskelSprite *sprite, s16 *out) {
  if (!sprite || !VoskelSprite_IsActive(sprite)) {
    out[0] = out[1] = 0;
    return;
  }
  out[0] = (s16)VoskelSprite_GetAttribute(sprite, 0);
  out[1] = (s16)VoskelSprite_GetAttribute(sprite, 1);
}

void BattleAnimUtil_GetSpritePos(ManagedSprite *sprite, s16 *out) { ManagedSprite_GetPositionXY(sprite, &out[0], &out[1]); }

namespace {

// The world position of a kind; a type past the table reads row 0 and a
// projection other than 0 and 1 reads column 0.
VEC_Vec *WorldPos(u32 kind, u32 type, VEC_Vec *out, u32 isContest, u32 projection) {
  u32 row = type <= 5 ? type : 0;
  if (isContest == 1) {
    if (type <= 1) row = 6 + type;
    else ErrorHandling_AssertFail();
  }
  const u32 column = projection <= 1 ? 2 * kind + projection : 0;
  *out = sBattlerWorldPos[row][column];
  return out;
}

VEC_Vec *BattlerWorldPos(u32 kind, BattleAnimSystem *system, u32 battler, VEC_Vec *out) {
  ParticleSystem *ps = BattleAnimSystem_GetCurrentParticleSystem(system);
  const u32 projection = ps ? (u8)ParticleSystem_GetCameraProjection(ps) : 0;
  return WorldPos(kind, BattleAnimUtil_GetBattlerType(system, battler), out, BattleAnimSystem_IsContest(system),
                  projection);
}

}  // namespace

#define WORLD_POS(kind)                                                                                           \
  VEC_Vec *BattleAnimUtil_GetBattlerTypeWorldPos_##kind(u32 type, VEC_Vec *out, u32 isContest, u32 projection) { \
    return WorldPos(kWorld##kind, type, out, isContest, projection);                                              \
  }                                                                                                               \
  VEC_Vec *BattleAnimUtil_GetBattlerWorldPos_##kind(BattleAnimSystem *system, u32 battler, VEC_Vec *out) {       \
    return BattlerWorldPos(kWorld##kind, system, battler, out);                                                   \
  }
BATTLE_ANIM_WORLD_POS_LIST(WORLD_POS)
#undef WORLD_POS

VEC_Vec *BattleAnimUtil_GetBattlerTypeWorldPos(u32 type, VEC_Vec *out, u32 isContest, u32 projection) {
  return WorldPos(kWorldNormal, type, out, isContest, projection);
}

void BattleAnimUtil_GetParticleViewportTopPosition(VEC_Vec *out) { *out = {0, 26832, 0}; }

void BattleAnimUtil_GetUpVectorForBattler(u32 battler, VEC_Vec *out) {
  if (battler == 0) ParticleSystem_GetDefaultCameraUp(out);
  else *out = sUnitDown;
}

// ---------------------------------------------------------------- blending

void BattleAnimUtil_SetSpriteBgBlending(BattleAnimSystem *system, s32 ev1, s32 ev2) {
  Blend(0, Plane(0) | Plane(BattleAnimSystem_GetBgID(system, 2)), ev1, ev2);
}

void BattleAnimUtil_SetSpriteBlending(BattleAnimSystem *system, u32 planes, s32 ev1, s32 ev2) {
  Blend(0, planes, ev1, ev2);
}

void BattleAnimUtil_SetEffectBaseBgBlending(BattleAnimSystem *system, s32 ev1, s32 ev2) {
  Blend(Plane(BattleAnimSystem_GetBgID(system, 1)),
        Plane(BattleAnimSystem_GetBgID(system, 2)) | Plane(0) | kPlaneSprites, ev1, ev2);
}

void BattleAnimUtil_SetBackgroundWindowMask(BattleAnimSystem *system, u32 window, BOOL effectInside) {
  const u32 front = Plane(BattleAnimSystem_GetBgID(system, 0)) | Plane(BattleAnimSystem_GetBgID(system, 1)) |
                    Plane(0) | kPlaneSprites;
  const u32 inside = front | Plane(BattleAnimSystem_GetBgID(system, 2));
  if (window) G2_SetWnd1InsidePlane(inside, effectInside);
  else G2_SetWnd0InsidePlane(inside, effectInside);
  G2_SetWndOutsidePlane(front, TRUE);
}

// ---------------------------------------------------------------- lists

BOOL BattleAnimUtil_IsMaskSet(u32 mask, u32 bits) { return (mask & bits) == bits; }

namespace {

void AddBattler(BattleAnimSystem *system, u32 battler, BattlerSpriteInfo *entries, s32 *count) {
  if (*count >= 4) return;
  BattlerSpriteInfo &e = entries[*count];
  e.battlerSprite = BattleAnimSystem_GetBattlerSprite(system, battler);
  if (!e.battlerSprite) return;
  e.battler = (s32)battler;
  s16 pos[2];
  BattleAnimUtil_GetVrenSpritePos(e.battlerSprite, pos);
  e.x = pos[0], e.y = pos[1];
  (*count)++;
}

}  // namespace

void BattleAnimUtil_GetBattlerSprites(BattleAnimSystem *system, u32 mask, BattlerSpriteInfo *entries, s32 *count) {
  *count = 0;
  const u32 a = BattleAnimSystem_GetAttacker(system);
  const u32 opposing = BattleAnimUtil_GetBattlerOfType(
      system, BattleAnimUtil_GetOpposingBattlerType(BattleAnimUtil_GetBattlerType(system, a)));
  if (mask & 64) {
    AddBattler(system, a, entries, count);
    AddBattler(system, BattleAnimUtil_GetAlliedBattler(system, a), entries, count);
    AddBattler(system, opposing, entries, count);
    AddBattler(system, BattleAnimUtil_GetAlliedBattler(system, opposing), entries, count);
    return;
  }
  if (mask & 32) {
    for (u32 b : {BattleAnimUtil_GetAlliedBattler(system, a), opposing, BattleAnimUtil_GetAlliedBattler(system, opposing)})
      if (b != a) AddBattler(system, b, entries, count);
    return;
  }
  const u32 d = BattleAnimSystem_GetDefender(system);
  const BOOL doubles = BattleAnimSystem_IsDoubleBattle(system);
  if (mask & 2) AddBattler(system, a, entries, count);
  if ((mask & 4) && doubles) AddBattler(system, BattleAnimUtil_GetAlliedBattler(system, a), entries, count);
  if (mask & 8) AddBattler(system, d, entries, count);
  if ((mask & 16) && doubles) AddBattler(system, BattleAnimUtil_GetAlliedBattler(system, d), entries, count);
}

void BattleAnimUtil_GetVoskelSprites(BattleAnimSystem *system, u32 mask, BattlerSpriteInfo *entries, s32 *count) {
  *count = 0;
  for (u32 bit : {2u, 4u, 8u, 16u}) {
    if (!(mask & bit)) continue;
    BattlerSpriteInfo &e = entries[*count];
    e.copySprite = BattleAnimSystem_GetVoskelSprite(system, (u32)*count);
    s16 pos[2] = {0, 0};
    if (e.copySprite) BattleAnimUtil_GetSpritePos(e.copySprite, pos);
    e.x = pos[0], e.y = pos[1];
    (*count)++;
  }
}

// ---------------------------------------------------------------- routines

BattleAnimCommonData *BattleAnimSystem_GetCommonData(BattleAnimSystem *system, BattleAnimCommonData *out) {
  out->state = out->counter1 = out->counter2 = out->counter3 = 0;
  out->system = system;
  out->spriteSystem = BattleAnimSystem_GetSpriteSystem(system);
  out->copySpriteManager = BattleAnimSystem_GetVoskelSpriteManager(system);
  out->effectSpriteManager = BattleAnimSystem_GetPrimarySpriteManager(system);
  out->bgConfig = BattleAnimSystem_GetBgConfig(system);
  out->paletteData = BattleAnimSystem_GetPaletteData(system);
  return out;
}

void *BattleAnimUtil_Alloc(BattleAnimSystem *system, u32 size) {
  if (!system) return ErrorHandling_AssertFail(), nullptr;
  void *block = Heap_Alloc(BattleAnimSystem_GetHeapID(system), size);
  if (!block) return ErrorHandling_AssertFail(), nullptr;
  std::memset(block, 0, size);
  return block;
}

void BattleAnimUtil_Free(void *block) {
  if (!block) return ErrorHandling_AssertFail();
  Heap_Free(block);
}

}  // namespace QZ_NS
