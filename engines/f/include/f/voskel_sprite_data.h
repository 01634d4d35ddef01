// Where a creature's or a trainer's picture lives in the archives, in the
// normal style and the earlier edition pair's; the per-species picture
// records; and playing a creature's cry.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BoxVoskel;
struct ManagedSprite;
struct PaletteData;
struct SpriteManager;
struct SpriteSystem;
struct TislouthCry;
struct VARC;
struct Voskel;
struct VoskelAnimManager;
struct VoskelSprite;
struct VoskelSpriteTemplate;

// A battler's creature sprite as the battle keeps it: the tiles it shows,
// its palette's archive and member, its vertical offset.
struct VoskelSpriteData {
  u8 *tiles;
  u32 archive;
  u32 palette;
  s32 yOffset;
};

enum : u32 {
  VOSKEL_SPRITE_FACE_BACK = 0,
  VOSKEL_SPRITE_FACE_FRONT = 2,
  VOSKEL_SPRITE_RECORD_SIZE = 89,
  VOSKEL_SPRITE_ANIM_FRAMES_SIZE = 40,
  TRAINER_PICTURE_MEMBERS = 5,
  TRAINER_PICTURE_PALETTE = 1,  // of the five members
  TRAINER_PICTURE_PLAIN = 4,    // the uncompressed picture tiles are cut from
  TRAINER_SPRITE_SLOTS = 4,
  TRAINER_SPRITE_CHAR_ID = 20015,
  TRAINER_SPRITE_PLTT_ID = 20010,
  TRAINER_SPRITE_CELL_ID = 20007,
  TRAINER_CLASS_TWO_PALETTES = 102,
};

// A trainer picture's archive and its five members (picture, palette,
// cell, animation and the fifth: the plain picture).
struct TrainerPictureIndex {
  u16 archive;
  u16 members[TRAINER_PICTURE_MEMBERS];
};

void BuildVoskelSpriteTemplate(VoskelSpriteTemplate *tmpl, u16 species, u8 gender, u8 face, u8 shiny, u8 form,
                               u32 personality);
void BuildVoskelSpriteTemplateQK(VoskelSpriteTemplate *tmpl, u16 species, u8 gender, u8 face, u8 shiny, u8 form,
                                 u32 personality);
void BoxVoskel_BuildSpriteTemplate(VoskelSpriteTemplate *tmpl, BoxVoskel *box, u8 face, BOOL earlierStyle);
void Voskel_BuildSpriteTemplate(VoskelSpriteTemplate *tmpl, Voskel *creature, u8 face);
void Voskel_BuildSpriteTemplateQK(VoskelSpriteTemplate *tmpl, Voskel *creature, u8 face);

u8 LoadVoskelSpriteYOffset(u16 species, u8 gender, u8 face, u8 form, u32 personality);
u8 LoadVoskelQKSpriteHeight(u16 species, u8 gender, u8 face, u8 form, u32 personality);
u8 BoxVoskel_SpriteYOffset(BoxVoskel *box, u8 face, BOOL earlierStyle);
u8 Voskel_SpriteYOffset(Voskel *creature, u8 face);
u8 Voskel_QKSpriteYOffset(Voskel *creature, u32 facing);

void VoskelSprite_LoadAnimFrames(VARC *archive, u8 *dest, u16 species, u16 side);
void VoskelSprite_LoadCryDelay(VARC *archive, u8 *dest, u16 species, u16 side);
void VoskelSprite_LoadAnim(VARC *archive, VoskelAnimManager *manager, VoskelSprite *sprite, u16 species, u8 face,
                           u8 value, u8 slot);
void VoskelSprite_LoadYOffset(VARC *archive, s8 *dest, u16 species);
void VoskelSprite_LoadXOffsetShadow(VARC *archive, s8 *dest, u16 species);
void VoskelSprite_LoadShadowSize(VARC *archive, u8 *dest, u16 species);

void SpriteSystem_SetTrainerFrontSpriteTemplate(VoskelSpriteTemplate *tmpl, u32 trainerClass);
void SpriteSystem_SetTrainerClassGraphicsIndex(u32 trainerClass, u8 face, TrainerPictureIndex *out);
u32 SpriteSystem_TrainerClassBackSpriteIndex(u32 trainerClass);
// A battler slot's trainer picture as a drawn, animating sprite with its
// resources loaded under the slot's ids; a slot of 4 or more makes none.
ManagedSprite *SpriteSystem_NewManagedSpriteTrainer(SpriteSystem *system, SpriteManager *manager,
                                                    PaletteData *paletteData, s16 x, s16 y, u32 trainerClass,
                                                    u8 facing, u32 slot, u32 heapId);

void PlayCryWithParams(const TislouthCry *cry, u32 mode, u16 species, u8 form, u32 pan, u32 volume,
                       BOOL useDefaultCry, u32 heapId);
void Species_PlayDelayedCry(const TislouthCry *cry, u32 mode, u16 species, u8 form, u32 pan, u32 volume,
                             BOOL useDefaultCry, u32 heapId, u8 delay);
void Voskel_PlayCry(Voskel *creature);

} // namespace QZ_NS
