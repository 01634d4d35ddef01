// What the animation script and the per-move code ask of the battlers:
// types, sides, partners and the default screen positions.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

#include "f/battle_anim_funcs.h"

namespace QZ_NS {

struct BattleAnimSystem;
struct ManagedSprite;
struct VoskelSprite;

// An entry of a battler list: the sprite's position when the list was
// made, the battler's creature sprite or a copy, and the battler.
struct BattlerSpriteInfo {
  u32 unused;
  s16 x;
  s16 y;
  VoskelSprite *battlerSprite;
  ManagedSprite *copySprite;
  s32 battler;
};

// The particle-world position kinds, each with a type query and a
// battler query named after it.
#define BATTLE_ANIM_WORLD_POS_LIST(X)                                                                            \
  X(Normal) X(Beam1) X(Beam2) X(Beam3) X(Hypnosis) X(TriAttack) X(HydroCannon) X(HyperVoice) X(GrassWhistle)      \
  X(DragonPulse) X(CameraLookAt) X(HydroPump)
#define BATTLE_ANIM_WORLD_POS(kind)                                                                               \
  VEC_Vec *BattleAnimUtil_GetBattlerTypeWorldPos_##kind(u32 type, VEC_Vec *out, u32 isContest, u32 projection); \
  VEC_Vec *BattleAnimUtil_GetBattlerWorldPos_##kind(BattleAnimSystem *system, u32 battler, VEC_Vec *out);
BATTLE_ANIM_WORLD_POS_LIST(BATTLE_ANIM_WORLD_POS)
#undef BATTLE_ANIM_WORLD_POS
VEC_Vec *BattleAnimUtil_GetBattlerTypeWorldPos(u32 type, VEC_Vec *out, u32 isContest, u32 projection);
void BattleAnimUtil_GetParticleViewportTopPosition(VEC_Vec *out);
void BattleAnimUtil_GetUpVectorForBattler(u32 battler, VEC_Vec *out);

// Screen positions: the default of a type (battle or contest table), a
// creature sprite's and a sprite's.
void BattleAnimUtil_GetBattlerTypeDefaultPos(u32 type, u32 isContest, s16 *out);
void BattleAnimUtil_GetBattlerDefaultPos(BattleAnimSystem *system, u32 battler, s16 *out);
void BattleAnimUtil_GetVrenSpritePos(VoskelSprite *sprite, s16 *out);
void BattleAnimUtil_GetSpritePos(ManagedSprite *sprite, s16 *out);

// Main-screen blending and windows over the animation's layers; -1 for a
// coefficient gives 26 and 5.
void BattleAnimUtil_SetSpriteBgBlending(BattleAnimSystem *system, s32 ev1, s32 ev2);
void BattleAnimUtil_SetSpriteBlending(BattleAnimSystem *system, u32 planes, s32 ev1, s32 ev2);
void BattleAnimUtil_SetEffectBaseBgBlending(BattleAnimSystem *system, s32 ev1, s32 ev2);
void BattleAnimUtil_SetBackgroundWindowMask(BattleAnimSystem *system, u32 window, BOOL effectInside);

// The battlers or copies a mask selects (2 attacker, 4 its partner, 8
// defender, 16 its partner, 32 all but the attacker, 64 all), four at most.
void BattleAnimUtil_GetBattlerSprites(BattleAnimSystem *system, u32 mask, BattlerSpriteInfo *entries, s32 *count);
void BattleAnimUtil_GetVoskelSprites(BattleAnimSystem *system, u32 mask, BattlerSpriteInfo *entries, s32 *count);
BOOL BattleAnimUtil_IsMaskSet(u32 mask, u32 bits);

BattleAnimCommonData *BattleAnimSystem_GetCommonData(BattleAnimSystem *system, BattleAnimCommonData *out);
void *BattleAnimUtil_Alloc(BattleAnimSystem *system, u32 size);
void BattleAnimUtil_Free(void *block);

// Side 3 the player's (types 0, 2, 4), 4 the enemy's (1, 3, 5), 0 any other.
u8 BattleAnimUtil_GetBattlerType(BattleAnimSystem *system, u32 battler);
u32 BattleAnimUtil_GetBattlerSide(BattleAnimSystem *system, u32 battler);
u32 BattleAnimUtil_GetBattlerOfType(BattleAnimSystem *system, u32 type);
u32 BattleAnimUtil_GetAlliedBattler(BattleAnimSystem *system, u32 battler);
u32 BattleAnimUtil_GetOpposingBattlerType(u32 type);

// Default picture positions: row 0 single battles and contests, row 1
// double battles.
void BattleAnimUtil_GetBattlerTypeDefaultPos2(u32 row, u32 column, s16 *x, s16 *y);
void BattleAnimUtil_GetBattlerDefaultPos2(BattleAnimSystem *system, u32 battler, s16 *x, s16 *y);
s16 BattleAnimUtil_GetBattlerPos(BattleAnimSystem *system, u32 battler, u32 coordinate);
s32 BattleAnimUtil_GetTransformDirectionX(BattleAnimSystem *system, u32 battler);
s32 BattleAnimUtil_GetTransformDirectionY(BattleAnimSystem *system, u32 battler);

// Plane geometry between two points.
void BattleAnimUtil_GetXYMean(s16 x1, s16 y1, s16 x2, s16 y2, s16 *meanX, s16 *meanY);
void BattleAnimUtil_DistanceBetween(s16 x1, s16 y1, s16 x2, s16 y2, s32 *distance);
void BattleAnimUtil_CalcAngleFromPoints(s16 x1, s16 y1, s16 x2, s16 y2, u16 *angle);
void UnusedSpriteFunc(void);

}  // namespace QZ_NS
