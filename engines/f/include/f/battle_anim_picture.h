// A battler's creature sprite shown with another picture in place (another
// creature's, its own turned round, or the decoy), its state saved first
// and given back after.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattlerSpriteContext;

enum : u32 {
  BATTLER_PICTURE_DECOY_ARCHIVE = 117,
  BATTLER_PICTURE_DECOY_BACK = 248,
  BATTLER_PICTURE_DECOY_FRONT = 249,
  BATTLER_PICTURE_DECOY_PALETTE = 250,
  BATTLER_PICTURE_DECOY_Y_ARCHIVE = 121,
  BATTLER_PICTURE_DECOY_Y_BACK = 134,
  BATTLER_PICTURE_DECOY_Y_FRONT = 135,
  BATTLER_PICTURE_SHADOW_ARCHIVE = 147,
};

// `attacker`'s sprite shows `defender`'s creature facing as `attacker`'s
// side does; reversed, facing the other way from `defender`'s side.
void BattlerPicture_ShowSource(BattlerSpriteContext *context, u32 heapId);
void BattlerPicture_ShowSourceReversed(BattlerSpriteContext *context, u32 heapId);
void BattlerPicture_ShowDecoy(BattlerSpriteContext *context, u32 heapId);
void BattlerPicture_Restore(BattlerSpriteContext *context, u32 heapId);
// Coordinate 0 the x a battler type stands at, 1 and 2 its y and depth
// where it is made; 0 for a type or coordinate past the tables.
s32 BattlerPicture_GetEncounterCoord(u32 battlerType, u32 coordinate);

}  // namespace QZ_NS
