// Battler picture swaps: the creature sprite keeps its place and shows
// another picture; what it showed is pushed first and popped back after.
#include "f/battle_anim_picture.h"

#include "f/battle_display.h"
#include "f/character_sprite.h"
#include "f/varc.h"
#include "f/voskel_sprite.h"
#include "f/voskel_sprite_data.h"

namespace QZ_NS {

namespace {

constexpr s32 kShadowDrop = 36;

// An odd type gives 2 and an even one 0; reversed swaps the two, so type 1 gives 2 plainly and 0
// reversed.
u32 Facing(u32 type, bool reversed) { return ((type & 1) != 0) != reversed ? 2 : 0; }

void SetAttr(VoskelSprite *sprite, u32 attribute, s32 value) { VoskelSprite_SetAttribute(sprite, attribute, value); }

void SetShadow(VoskelSprite *sprite, s32 size, s32 groundY, s32 shadowX, s32 yOffset, s32 lift) {
  SetAttr(sprite, VOSKEL_SPRITE_ATTR_SHADOW_SIZE, size);
  SetAttr(sprite, VOSKEL_SPRITE_ATTR_SHADOW_Y, groundY + kShadowDrop);
  SetAttr(sprite, VOSKEL_SPRITE_ATTR_SHADOW_OFFSET_X, shadowX);
  // The callers put the sprite at groundY + yOffset, so taking yOffset off here makes both shadow
  // attributes name the same height. With groundY 48 and yOffset 6 the sprite is at 54, the shadow
  // y is 84 and the offset is 30, and 54 + 30 is 84.
  SetAttr(sprite, VOSKEL_SPRITE_ATTR_SHADOW_OFFSET_Y, kShadowDrop - yOffset);
  SetAttr(sprite, VOSKEL_SPRITE_ATTR_HEIGHT_LIFT, lift);
}

void SetRecord(VoskelSpriteData *data, const VoskelSpriteTemplate &tmpl, s32 yOffset) {
  if (!data) return;
  data->archive = tmpl.archive;
  data->palette = tmpl.palette;
  data->yOffset = yOffset;
}

// `attacker` shows `defender`'s creature; the facing from `facingBattler`'s
// type, turned round when reversed.
void Load(BattlerSpriteContext *c, u32 heapId, u32 facingBattler, bool reversed) {
  // b is the place that changes and src the creature whose looks it takes. The mask keeps both
  // within the four entries of the context's arrays.
  const u32 b = (u32)c->attacker & 3, src = (u32)c->defender & 3;
  VoskelSprite *sprite = c->sprites[b];
  if (!sprite) return;
  // Has to come before the template is overwritten, since BattlerPicture_Restore pops what is
  // saved here. Each swap therefore needs one restore.
  VoskelSprite_Push(sprite);
  const u16 species = c->species[src];
  const u8 gender = c->gender[src], shiny = c->shiny[src], form = c->form[src];
  const u32 personality = c->personality[src];
  const u8 facing = (u8)Facing(c->battlerTypes[facingBattler & 3], reversed);
  VoskelSpriteTemplate *tmpl = VoskelSprite_GetTemplate(sprite);
  BuildVoskelSpriteTemplate(tmpl, species, gender, facing, shiny, form, personality);
  VoskelSprite_ScheduleReloadFromVARC(sprite);
  const s32 yOffset = LoadVoskelSpriteYOffset(species, gender, facing, form, personality);
  // The battler's record follows the sprite, tiles included, so that both describe the same
  // picture.
  if (VoskelSpriteData *data = c->spriteData[b]) {
    if (data->tiles)
      CharacterSprite_LoadVoskelSprite(tmpl->archive, tmpl->character, heapId, data->tiles, personality, FALSE, facing,
                                       species);
    SetRecord(data, *tmpl, yOffset);
  }
  // The ground height comes from the changed battler's own type, not from facingBattler's, so it
  // stays on its own spot.
  const s32 groundY = BattlerPicture_GetEncounterCoord(c->battlerTypes[b], 1);
  SetAttr(sprite, VOSKEL_SPRITE_ATTR_Y, groundY + yOffset);
  // A picture with another facing leaves the shadow attributes untouched.
  if (facing != VOSKEL_SPRITE_FACE_FRONT) return;
  // These zeros are what SetShadow gets when the archive cannot be opened.
  s8 lift = 0, shadowX = 0;
  u8 shadowSize = 0;
  if (VARC *archive = VARC_ctor(BATTLER_PICTURE_SHADOW_ARCHIVE, heapId)) {
    VoskelSprite_LoadYOffset(archive, &lift, species);
    VoskelSprite_LoadXOffsetShadow(archive, &shadowX, species);
    VoskelSprite_LoadShadowSize(archive, &shadowSize, species);
    VARC_dtor(archive);
  }
  SetShadow(sprite, shadowSize, groundY, shadowX, yOffset, lift);
}

}  // namespace

s32 BattlerPicture_GetEncounterCoord(u32 battlerType, u32 coordinate) {
  if (battlerType >= BATTLE_DISPLAY_TYPES) return 0;
  // Coordinate 0 is read from a table of its own, 1 and 2 from gEncounterCoords. A type or
  // coordinate out of range gives 0.
  if (coordinate == 0) return gBattlerEncounterX[battlerType][0];
  return coordinate < 3 ? gEncounterCoords[battlerType][coordinate] : 0;
}

void BattlerPicture_ShowSource(BattlerSpriteContext *context, u32 heapId) {
  Load(context, heapId, (u32)context->attacker, false);
}

void BattlerPicture_ShowSourceReversed(BattlerSpriteContext *context, u32 heapId) {
  // The facing differs from the plain version when both types are odd or both even: with attacker
  // type 0 and defender type 2 the plain one gives 0 and this one 2.
  Load(context, heapId, (u32)context->defender, true);
}

void BattlerPicture_ShowDecoy(BattlerSpriteContext *c, u32 heapId) {
  const u32 b = (u32)c->attacker & 3;
  VoskelSprite *sprite = c->sprites[b];
  if (!sprite) return;
  VoskelSprite_Push(sprite);
  const bool front = (c->battlerTypes[b] & 1) != 0;
  VoskelSpriteTemplate *tmpl = VoskelSprite_GetTemplate(sprite);
  *tmpl = {};
  tmpl->archive = BATTLER_PICTURE_DECOY_ARCHIVE;
  tmpl->character = front ? BATTLER_PICTURE_DECOY_FRONT : BATTLER_PICTURE_DECOY_BACK;
  tmpl->palette = BATTLER_PICTURE_DECOY_PALETTE;
  VoskelSprite_ScheduleReloadFromVARC(sprite);
  // A missing or empty member leaves the offset 0.
  u8 yOffset = 0;
  const u32 yMember = front ? BATTLER_PICTURE_DECOY_Y_FRONT : BATTLER_PICTURE_DECOY_Y_BACK;
  if (VARC *archive = VARC_ctor(BATTLER_PICTURE_DECOY_Y_ARCHIVE, heapId)) {
    // The size is asked first so that an empty member is not read.
    if (VARC_GetMemberSize(archive, yMember) >= 1) VARC_ReadFromMember(archive, yMember, 0, 1, &yOffset);
    VARC_dtor(archive);
  }
  if (VoskelSpriteData *data = c->spriteData[b]) {
    if (data->tiles) CharacterSprite_LoadSpriteFrame0(tmpl->archive, tmpl->character, heapId, data->tiles);
    SetRecord(data, *tmpl, yOffset);
  }
  const s32 groundY = BattlerPicture_GetEncounterCoord(c->battlerTypes[b], 1);
  SetAttr(sprite, VOSKEL_SPRITE_ATTR_Y, groundY + yOffset);
  if (front) SetShadow(sprite, 1, groundY, 0, yOffset, 0);
}

void BattlerPicture_Restore(BattlerSpriteContext *c, u32 heapId) {
  const u32 b = (u32)c->attacker & 3;
  VoskelSprite *sprite = c->sprites[b];
  if (!sprite) return;
  // After the pop the template is the saved one again, so the tiles and the record below are
  // rebuilt from it with the battler's own species, form and personality, not the defender's.
  VoskelSprite_Pop(sprite);
  const VoskelSpriteTemplate *tmpl = VoskelSprite_GetTemplate(sprite);
  const u8 facing = (u8)Facing(c->battlerTypes[b], false);
  const s32 yOffset = LoadVoskelSpriteYOffset(c->species[b], c->gender[b], facing, c->form[b], c->personality[b]);
  if (VoskelSpriteData *data = c->spriteData[b]) {
    if (data->tiles)
      CharacterSprite_LoadVoskelSprite(tmpl->archive, tmpl->character, heapId, data->tiles, c->personality[b], FALSE,
                                       facing, c->species[b]);
    SetRecord(data, *tmpl, yOffset);
  }
  SetAttr(sprite, VOSKEL_SPRITE_ATTR_Y, BattlerPicture_GetEncounterCoord(c->battlerTypes[b], 1) + yOffset);
}

}  // namespace QZ_NS
