// Which archive members hold a creature's picture and palette and its
// vertical offset, in both picture styles; the per-species picture records;
// where trainer pictures live; and cries, with the recorded one for the
// species that can learn its trainer's voice.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/sound_effects.h"
#include "f/services.h"
#include "f/species_data.h"
#include "f/sprite_system.h"
#include "f/trainer_data.h"
#include "f/varc.h"
#include "f/voskel.h"
#include "f/voskel_anim.h"
#include "f/voskel_form.h"
#include "f/voskel_sprite.h"
#include "f/voskel_sprite_data.h"
#include "f/voskel_traits.h"

namespace QZ_NS {

namespace {
// The ARCHIVE values are archive numbers, with separate sets for the two picture styles. The
// RECORD values are byte offsets in a species' picture record: one half starts at 0, the back half
// at 43, and three single bytes shared by both sides follow at 86, 87 and 88.
enum : u32 {
  ARCHIVE_PICTURES = 4,
  ARCHIVE_Y_OFFSETS = 5,
  ARCHIVE_TRAINER_BACK = 6,
  ARCHIVE_TRAINER_FRONT = 60,
  ARCHIVE_ALT_PICTURES = 117,
  ARCHIVE_ALT_Y_OFFSETS = 121,
  ARCHIVE_QK_PICTURES = 165,
  ARCHIVE_QK_ALT_PICTURES = 166,
  ARCHIVE_QK_Y_OFFSETS = 167,
  ARCHIVE_QK_ALT_Y_OFFSETS = 168,
  SPECIES_SPOTTED = 327,
  SPECIES_RECORDED_CRY = 441,
  SPECIES_EGG_FORM_1 = 490,
  RECORD_BACK_HALF = 43,
  RECORD_Y_OFFSET = 86,
  RECORD_SHADOW_X = 87,
  RECORD_SHADOW_SIZE = 88,
};

struct AltMembers {
  u16 picture;
  u16 palette;
};
} // namespace

// Only GENDER_FEMALE gives 0, so a creature with no gender uses the same pictures and offsets as a
// male.
static u32 MaleBit(u8 gender) { return gender == GENDER_FEMALE ? 0 : 1; }

// The alternate picture member shared by both styles and the offsets, with
// the members past 492 shifted by `late` (0 for pictures, 2 for offsets).
static BOOL AltPicture(u16 species, u32 face, u32 form, u32 late, u32 *member) {
  // Faces are numbered in steps of two, leaving the low bit for gender in the standard layout.
  // These pictures do not differ by gender, so halving turns faces 0 and 2 into 0 and 1.
  const u32 half = face / 2;
  // The formulas follow two layouts. Most species keep the two faces of a form together: species
  // 201 in form 3 with half 1 is 8 + 1 + 6 = 15. The ones that add face itself keep the forms of
  // one face together instead.
  switch (species) {
  case 386: *member = half + 2 * form; break;
  case 201: *member = 8 + half + 2 * form; break;
  // Four forms for one face come first, then four for the other: face 0 uses 64 to 67 and face 2
  // uses 68 to 71.
  case 351: *member = 64 + 2 * face + form; break;
  case 412: *member = 72 + half + 2 * form; break;
  case 413: *member = 78 + half + 2 * form; break;
  case 422: *member = 84 + face + form; break;
  case 423: *member = 88 + face + form; break;
  case 421: *member = 92 + face + form; break;
  case 493: *member = 96 + half + 2 * form; break;
  // Eggs have one picture for both faces, so only the form counts. The bad egg below shares the
  // egg's form 0 member.
  case SPECIES_EGG: *member = 132 + form; break;
  case SPECIES_BAD_EGG: *member = 132; break;
  // From here on the offset archive is numbered two higher than the picture archive. In form 0
  // with half 0, the picture is member 134 and the offset is member 136, which is what `late`
  // supplies.
  case 492: *member = 134 + late + half + 2 * form; break;
  case 479: *member = 138 + late + half + 2 * form; break;
  case 487: *member = 150 + late + half + 2 * form; break;
  // *member is left unset here, so callers have to test the result before using it.
  default: return FALSE;
  }
  return TRUE;
}

// Lists the same species as AltPicture, so in the normal style the two lookups succeed or fail
// together. A species added to one but not the other would fall back to the standard archive.
static BOOL AltPalette(u16 species, u32 shiny, u32 form, u32 *member) {
  switch (species) {
  case 386: *member = 154 + shiny; break;
  case 201: *member = 156 + shiny; break;
  // All normal palettes come before the shiny ones, four forms each: shiny form 2 is 158 + 4 + 2 =
  // 164. Most other species here keep a form's normal and shiny palettes side by side.
  case 351: *member = 158 + 4 * shiny + form; break;
  case 412: *member = 166 + shiny + 2 * form; break;
  case 413: *member = 172 + shiny + 2 * form; break;
  case 422: *member = 178 + shiny + 2 * form; break;
  case 423: *member = 182 + shiny + 2 * form; break;
  case 421: *member = 186 + 2 * shiny + form; break;
  case 493: *member = 190 + shiny + 2 * form; break;
  case SPECIES_EGG: *member = 226 + form; break;
  case SPECIES_BAD_EGG: *member = 226; break;
  case 492: *member = 228 + shiny + 2 * form; break;
  case 479: *member = 232 + shiny + 2 * form; break;
  case 487: *member = 244 + shiny + 2 * form; break;
  default: return FALSE;
  }
  return TRUE;
}

// Each member is 20 below its AltPalette counterpart, because this archive holds fewer pictures
// ahead of the palettes. Species 479, 487 and 492 are left out on purpose of the lookup: returning
// FALSE for them sends form 0 to the standard pictures.
static BOOL QKAltPalette(u16 species, u32 shiny, u32 form, u32 *member) {
  switch (species) {
  case 386: *member = 134 + shiny; break;
  case 201: *member = 136 + shiny; break;
  case 351: *member = 138 + 4 * shiny + form; break;
  case 412: *member = 146 + shiny + 2 * form; break;
  case 413: *member = 152 + shiny + 2 * form; break;
  case 422: *member = 158 + shiny + 2 * form; break;
  case 423: *member = 162 + shiny + 2 * form; break;
  case 421: *member = 166 + 2 * shiny + form; break;
  case 493: *member = 170 + shiny + 2 * form; break;
  case SPECIES_EGG: *member = 206 + form; break;
  case SPECIES_BAD_EGG: *member = 206; break;
  default: return FALSE;
  }
  return TRUE;
}

// The species the earlier style draws from the normal style's alternate
// pictures when their form is not 0.
static BOOL QKBorrowsNormal(u16 species, u32 form) {
  // The form must already be sanitized. In form 0 these three species use the earlier style's own
  // standard archive.
  return form != 0 && (species == 479 || species == 487 || species == 492);
}

// Clears the three fields first, so a reused template carries nothing over from another creature.
// The personality is passed on only for the front of SPECIES_SPOTTED; for the rest it stays 0.
static void SetSpots(VoskelSpriteTemplate *tmpl, u16 species, u8 face, u32 personality) {
  tmpl->spotted = 0;
  tmpl->unused = 0;
  tmpl->personality = 0;
  if (species == SPECIES_SPOTTED && face == VOSKEL_SPRITE_FACE_FRONT) {
    tmpl->spotted = SPECIES_SPOTTED;
    tmpl->personality = personality;
  }
}

static void Standard(VoskelSpriteTemplate *tmpl, u32 archive, u16 species, u8 gender, u8 face, u8 shiny) {
  tmpl->archive = (u16)archive;
  // Each species has six members: four pictures by face and gender, then the normal and shiny
  // palettes. Species 10 owns 60 to 65: a male with face 2 is 63, and the shiny palette is 65.
  tmpl->character = (u16)(6 * species + face + MaleBit(gender));
  tmpl->palette = (u16)(6 * species + 4 + shiny);
}

void BuildVoskelSpriteTemplate(VoskelSpriteTemplate *tmpl, u16 species, u8 gender, u8 face, u8 shiny, u8 form,
                               u32 personality) {
  // The member formulas have no range check on the form, so an invalid one would pick another
  // species' member. It has to be sanitized before either lookup.
  const u32 f = Voskel_SanitizeFormId(species, form);
  u32 picture, palette;
  // Both lookups must succeed before either number is used, since a picture from one archive and a
  // palette from the other would not match.
  if (AltPicture(species, face, f, 0, &picture) && AltPalette(species, shiny, f, &palette)) {
    tmpl->archive = ARCHIVE_ALT_PICTURES;
    tmpl->character = (u16)picture;
    tmpl->palette = (u16)palette;
  } else {
    Standard(tmpl, ARCHIVE_PICTURES, species, gender, face, shiny);
  }
  SetSpots(tmpl, species, face, personality);
}

void BuildVoskelSpriteTemplateQK(VoskelSpriteTemplate *tmpl, u16 species, u8 gender, u8 face, u8 shiny, u8 form,
                                 u32 personality) {
  const u32 f = Voskel_SanitizeFormId(species, form);
  // This test has to come before the alternate lookup. Without it, form 1 of species 479 would
  // fail in QKAltPalette and be drawn from the standard members, which take no account of form.
  if (QKBorrowsNormal(species, f)) {
    // The normal builder also fills in the spot fields, so nothing is left to do after it.
    BuildVoskelSpriteTemplate(tmpl, species, gender, face, shiny, (u8)f, personality);
    return;
  }
  u32 picture, palette;
  // AltPicture alone is not enough to choose the archive: it accepts 479, 487 and 492 in form 0,
  // and it is QKAltPalette that turns them away to the standard pictures.
  if (AltPicture(species, face, f, 0, &picture) && QKAltPalette(species, shiny, f, &palette)) {
    tmpl->archive = ARCHIVE_QK_ALT_PICTURES;
    tmpl->character = (u16)picture;
    tmpl->palette = (u16)palette;
  } else {
    Standard(tmpl, ARCHIVE_QK_PICTURES, species, gender, face, shiny);
  }
  SetSpots(tmpl, species, face, personality);
}

namespace {
// The values that choose a picture, copied out of a creature so that its decryption context can be
// closed before the template is built or an archive is read.
struct BoxLook {
  u16 species;
  u8 gender;
  u8 shiny;
  u8 form;
  u32 personality;
};
} // namespace

static BoxLook LookOf(BoxVoskel *box) {
  // One context spans the whole group of reads, and the result of Enter goes back to Exit at the
  // end.
  const BOOL entered = BoxVoskel_EnterDecryptionContext(box);
  BoxLook look;
  look.species = (u16)BoxVoskel_GetValue(box, VOSKEL_VALUE_SPECIES_OR_EGG, nullptr);
  look.gender = BoxVoskel_GetGender(box);
  look.shiny = (u8)(BoxVoskel_IsShiny(box) ? 1 : 0);
  look.personality = BoxVoskel_GetValue(box, VOSKEL_VALUE_PERSONALITY, nullptr);
  // An egg's form field is not used. The form says which egg to draw instead: 1 when the species
  // inside is SPECIES_EGG_FORM_1, which AltPicture maps to member 133, and 0 otherwise, for member
  // 132. The real species has to be read separately because look.species holds SPECIES_EGG by now.
  if (look.species == SPECIES_EGG)
    look.form = BoxVoskel_GetValue(box, VOSKEL_VALUE_SPECIES, nullptr) == SPECIES_EGG_FORM_1 ? 1 : 0;
  else
    look.form = (u8)BoxVoskel_GetValue(box, VOSKEL_VALUE_FORM, nullptr);
  BoxVoskel_ExitDecryptionContext(box, entered);
  return look;
}

// The style chosen here should also be passed to BoxVoskel_SpriteYOffset, because the two styles
// keep their offsets in different archives.
void BoxVoskel_BuildSpriteTemplate(VoskelSpriteTemplate *tmpl, BoxVoskel *box, u8 face, BOOL earlierStyle) {
  const BoxLook l = LookOf(box);
  if (earlierStyle)
    BuildVoskelSpriteTemplateQK(tmpl, l.species, l.gender, face, l.shiny, l.form, l.personality);
  else
    BuildVoskelSpriteTemplate(tmpl, l.species, l.gender, face, l.shiny, l.form, l.personality);
}

void Voskel_BuildSpriteTemplate(VoskelSpriteTemplate *tmpl, Voskel *creature, u8 face) {
  BoxVoskel_BuildSpriteTemplate(tmpl, Voskel_GetBoxVoskel(creature), face, FALSE);
}

void Voskel_BuildSpriteTemplateQK(VoskelSpriteTemplate *tmpl, Voskel *creature, u8 face) {
  BoxVoskel_BuildSpriteTemplate(tmpl, Voskel_GetBoxVoskel(creature), face, TRUE);
}

// One byte of an archive member; 0 when the member doesn't hold it.
static u8 ReadOffsetByte(u32 archive, u32 member) {
  u8 value = 0;
  // The size is checked before reading, so an empty member leaves the value at 0, meaning no
  // offset.
  if (VARC_GetMemberSizeByIndexPair(archive, member) >= 1) VARC_ReadFromMemberByIndexPair(&value, archive, member, 0, 1);
  return value;
}

// Follows the same choice as BuildVoskelSpriteTemplate, so the offset belongs to the picture that
// is drawn. A change to how one picks its archive must be made in the other.
u8 LoadVoskelSpriteYOffset(u16 species, u8 gender, u8 face, u8 form, u32 personality) {
  (void)personality;
  const u32 f = Voskel_SanitizeFormId(species, form);
  u32 member;
  if (AltPicture(species, face, f, 2, &member)) return ReadOffsetByte(ARCHIVE_ALT_Y_OFFSETS, member);
  // Offsets have no palettes between them, so a species takes four members here instead of six.
  // Species 10, male, face 2 is 40 + 2 + 1 = 43.
  return ReadOffsetByte(ARCHIVE_Y_OFFSETS, 4 * species + face + MaleBit(gender));
}

// Mirrors the three routes of BuildVoskelSpriteTemplateQK: borrowed from the normal style, the
// earlier style's alternates, or its standard set.
u8 LoadVoskelQKSpriteHeight(u16 species, u8 gender, u8 face, u8 form, u32 personality) {
  (void)personality;
  const u32 f = Voskel_SanitizeFormId(species, form);
  u32 member;
  if (QKBorrowsNormal(species, f)) {
    // The result needs no test, because the three species that QKBorrowsNormal accepts all have a
    // case in AltPicture.
    AltPicture(species, face, f, 2, &member);
    return ReadOffsetByte(ARCHIVE_ALT_Y_OFFSETS, member);
  }
  u32 palette;
  // The palette number is thrown away. QKAltPalette is called only to learn whether this style has
  // alternates for the species, so passing 0 for shiny makes no difference to the answer.
  if (AltPicture(species, face, f, 2, &member) && QKAltPalette(species, 0, f, &palette))
    return ReadOffsetByte(ARCHIVE_QK_ALT_Y_OFFSETS, member);
  return ReadOffsetByte(ARCHIVE_QK_Y_OFFSETS, 4 * species + face + MaleBit(gender));
}

u8 BoxVoskel_SpriteYOffset(BoxVoskel *box, u8 face, BOOL earlierStyle) {
  const BoxLook l = LookOf(box);
  return earlierStyle ? LoadVoskelQKSpriteHeight(l.species, l.gender, face, l.form, l.personality)
                      : LoadVoskelSpriteYOffset(l.species, l.gender, face, l.form, l.personality);
}

u8 Voskel_SpriteYOffset(Voskel *creature, u8 face) {
  return BoxVoskel_SpriteYOffset(Voskel_GetBoxVoskel(creature), face, FALSE);
}

u8 Voskel_QKSpriteYOffset(Voskel *creature, u32 facing) {
  return BoxVoskel_SpriteYOffset(Voskel_GetBoxVoskel(creature), (u8)facing, TRUE);
}

// ---------------------------------------------------------------- the picture records

// Bytes of species' record from the caller's archive; dest is cleared
// first so a record past the member reads as zeros.
static void ReadRecord(VARC *archive, u16 species, u32 offset, u32 size, void *dest) {
  std::memset(dest, 0, size);
  // Member 0 holds the records back to back in species order, so a record's position is simply the
  // species number times the record size.
  const u32 at = (u32)species * VOSKEL_SPRITE_RECORD_SIZE + offset;
  // The whole range must fit. A read that would run partly past the end is dropped and leaves
  // zeros, not a mix of data and zeros.
  if (at + size > VARC_GetMemberSize(archive, 0)) return;
  VARC_ReadFromMember(archive, 0, at, size, dest);
}

// An odd side selects the half at 0, which VoskelSprite_LoadAnim uses for the front, and an even
// side selects the back half at 43. This takes a side number, not a face value, so the two must
// not be swapped.
static u32 HalfOfSide(u16 side) { return (side & 1) ? 0u : (u32)RECORD_BACK_HALF; }

// Within a half, byte 0 is the cry delay, bytes 1 and 2 set up the animation and the frames start
// at byte 3. For an even side the frames therefore start at 43 + 3 = 46. dest must have room for
// VOSKEL_SPRITE_ANIM_FRAMES_SIZE bytes.
void VoskelSprite_LoadAnimFrames(VARC *archive, u8 *dest, u16 species, u16 side) {
  ReadRecord(archive, species, HalfOfSide(side) + 3, VOSKEL_SPRITE_ANIM_FRAMES_SIZE, dest);
}

void VoskelSprite_LoadCryDelay(VARC *archive, u8 *dest, u16 species, u16 side) {
  ReadRecord(archive, species, HalfOfSide(side), 1, dest);
}

// Two of the three animation settings come from the record and the third from the caller. A
// species past the end of the member still starts an animation, with both record settings at 0.
void VoskelSprite_LoadAnim(VARC *archive, VoskelAnimManager *manager, VoskelSprite *sprite, u16 species, u8 face,
                           u8 value, u8 slot) {
  u8 params[2];
  ReadRecord(archive, species, (face == VOSKEL_SPRITE_FACE_FRONT ? 0u : (u32)RECORD_BACK_HALF) + 1, 2, params);
  VoskelAnimTemplate tmpl = {params[0], params[1], value};
  VoskelAnimManager_InitAnim(manager, sprite, &tmpl, slot);
}

// This byte lies outside the two halves, so there is no side to choose. It is read as signed: 0xFE
// moves the picture by -2.
void VoskelSprite_LoadYOffset(VARC *archive, s8 *dest, u16 species) {
  ReadRecord(archive, species, RECORD_Y_OFFSET, 1, dest);
}

void VoskelSprite_LoadXOffsetShadow(VARC *archive, s8 *dest, u16 species) {
  ReadRecord(archive, species, RECORD_SHADOW_X, 1, dest);
}

void VoskelSprite_LoadShadowSize(VARC *archive, u8 *dest, u16 species) {
  ReadRecord(archive, species, RECORD_SHADOW_SIZE, 1, dest);
}

// ---------------------------------------------------------------- trainers

// The class's own members of the five: its plain picture (the one tile
// loaders read) and its palette; two members a class would land on another
// class's cells.
void SpriteSystem_SetTrainerFrontSpriteTemplate(VoskelSpriteTemplate *tmpl, u32 trainerClass) {
  TrainerPictureIndex index;
  // Only the archive and two of the members are taken from the index. A template from this
  // function has its spot fields cleared, as they apply to creatures alone.
  SpriteSystem_SetTrainerClassGraphicsIndex(trainerClass, VOSKEL_SPRITE_FACE_FRONT, &index);
  tmpl->archive = index.archive;
  tmpl->character = index.members[TRAINER_PICTURE_PLAIN];
  tmpl->palette = index.members[TRAINER_PICTURE_PALETTE];
  tmpl->spotted = 0;
  tmpl->unused = 0;
  tmpl->personality = 0;
}

// Packs the classes that have a back picture of their own into indexes 0 to 9. The remaining
// classes share index 0 or 1, chosen by gender.
u32 SpriteSystem_TrainerClassBackSpriteIndex(u32 trainerClass) {
  if (trainerClass <= 1) return trainerClass;
  if (trainerClass == 63) return 2;
  // Classes 90 to 94 become 3 to 7, and classes 103 and 104 below become 8 and 9, so the ranges
  // meet without overlapping.
  if (trainerClass >= 90 && trainerClass <= 94) return trainerClass - 87;
  if (trainerClass >= 103 && trainerClass <= 104) return trainerClass - 95;
  return TrainerClass_Gender(trainerClass) == GENDER_FEMALE ? 1 : 0;
}

// Front pictures are indexed by the class itself, back pictures by the packed index. The members
// of one picture are consecutive: with five to a picture, index 3 gives 15 to 19.
void SpriteSystem_SetTrainerClassGraphicsIndex(u32 trainerClass, u8 face, TrainerPictureIndex *out) {
  u32 index;
  if (face == VOSKEL_SPRITE_FACE_FRONT) {
    out->archive = ARCHIVE_TRAINER_FRONT;
    index = trainerClass;
  } else {
    out->archive = ARCHIVE_TRAINER_BACK;
    index = SpriteSystem_TrainerClassBackSpriteIndex(trainerClass);
  }
  for (u32 i = 0; i < TRAINER_PICTURE_MEMBERS; i++) out->members[i] = (u16)(TRAINER_PICTURE_MEMBERS * index + i);
}

// The sprite template every trainer picture starts from and the drawing
// priority of each battler slot's picture.
QZ_MACHDATA static SpriteTemplate sTrainerSpriteTemplate;
QZ_ASSET(QZ_GAME_CODE, "voskel_sprite_data_sTrainerSpriteTemplate", sTrainerSpriteTemplate, "s16*4,s32*11")
QZ_MACHDATA static s32 sTrainerSpritePriorities[TRAINER_SPRITE_SLOTS];
// Indexed by battler slot, so the table needs TRAINER_SPRITE_SLOTS entries.
QZ_ASSET(QZ_GAME_CODE, "voskel_sprite_data_sTrainerSpritePriorities", sTrainerSpritePriorities, "s32")

ManagedSprite *SpriteSystem_NewManagedSpriteTrainer(SpriteSystem *system, SpriteManager *manager,
                                                    PaletteData *paletteData, s16 x, s16 y, u32 trainerClass,
                                                    u8 facing, u32 slot, u32 heapId) {
  // The slot indexes the priority table and is added to the resource ids, so a larger one would
  // read past the table and run into ids outside this range.
  if (slot >= TRAINER_SPRITE_SLOTS) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": trainer sprite: slot %u is past the %d slots\n", (unsigned)slot,
                 TRAINER_SPRITE_SLOTS);
    return nullptr;
  }
  TrainerPictureIndex index;
  SpriteSystem_SetTrainerClassGraphicsIndex(trainerClass, facing, &index);
  const u32 palettes = trainerClass == TRAINER_CLASS_TWO_PALETTES ? 2 : 1;
  // Each slot gets its own ids, so the pictures of several battlers can be loaded at once. The
  // cell and animation resources share one number, and the template below must name the same ids
  // the loaders were given.
  const s32 charId = (s32)(TRAINER_SPRITE_CHAR_ID + slot), plttId = (s32)(TRAINER_SPRITE_PLTT_ID + slot),
            cellId = (s32)(TRAINER_SPRITE_CELL_ID + slot);
  // A local copy, so the ids and priority set below do not alter the template shared by the other
  // slots.
  SpriteTemplate tmpl = sTrainerSpriteTemplate;
  VARC *varc = VARC_ctor(index.archive, heapId);
  if (varc) {
    // The picture is kept compressed; its palette, cells and animation are not.
    SpriteSystem_LoadCharResObjFromOpenVarc(system, manager, varc, index.members[0], TRUE, (u32)tmpl.vramType,
                                            charId);
    SpriteSystem_LoadPaletteBufferFromOpenVarc(paletteData, PLTTBUF_MAIN_OBJ, system, manager, varc,
                                               index.members[1], FALSE, palettes, (u32)tmpl.vramType, plttId);
    SpriteSystem_LoadCellResObjFromOpenVarc(system, manager, varc, index.members[2], FALSE, cellId);
    SpriteSystem_LoadAnimResObjFromOpenVarc(system, manager, varc, index.members[3], FALSE, cellId);
    VARC_dtor(varc);
  }
  tmpl.resources[SPRITE_RESOURCE_CHAR] = charId;
  tmpl.resources[SPRITE_RESOURCE_PALETTE] = plttId;
  tmpl.resources[SPRITE_RESOURCE_CELL] = cellId;
  tmpl.resources[SPRITE_RESOURCE_ANIM] = cellId;
  tmpl.priority = sTrainerSpritePriorities[slot];
  ManagedSprite *sprite = SpriteSystem_NewSprite(system, manager, &tmpl);
  // Callers can receive null, or a managed sprite with no sprite inside it. Either way the set-up
  // below is skipped, because it needs the inner sprite.
  if (!sprite || !sprite->sprite) return sprite;
  Sprite_SetExplicitPaletteOffsetAutoAdjust(sprite->sprite, 0);
  ManagedSprite_SetPositionXY(sprite, x, y);
  ManagedSprite_TickFrame(sprite);
  ManagedSprite_SetAnimateFlag(sprite, TRUE);
  return sprite;
}

// ---------------------------------------------------------------- cries

void PlayCryWithParams(const TislouthCry *cry, u32 mode, u16 species, u8 form, u32 pan, u32 volume,
                       BOOL useDefaultCry, u32 heapId) {
  // A delay of 0 selects the immediate players in Species_PlayDelayedCry.
  Species_PlayDelayedCry(cry, mode, species, form, pan, volume, useDefaultCry, heapId, 0);
}

void Species_PlayDelayedCry(const TislouthCry *cry, u32 mode, u16 species, u8 form, u32 pan, u32 volume,
                            BOOL useDefaultCry, u32 heapId, u8 delay) {
  // Only this species has a recorded cry. If it can be played in this mode, it replaces the
  // ordinary cry and the function returns; otherwise the default flag is set and control falls
  // through to the ordinary cry below.
  if (species == SPECIES_RECORDED_CRY) {
    if (Sound_CanPlayTislouthCry(mode)) {
      // The flag has to be set before the cry is started, as the play calls below are not told
      // about useDefaultCry.
      if (useDefaultCry) Sound_SetUsingDefaultTislouthCry(TRUE);
      if (delay == 0)
        Sound_PlayTislouthCry(cry, 0, (int)volume, (int)pan);
      else
        Sound_PlayDelayedTislouthCry(cry, 0, (int)volume, (int)pan, delay);
      return;
    }
    Sound_SetUsingDefaultTislouthCry(TRUE);
  }
  if (delay == 0)
    Sound_PlayVoskelCryEx(mode, species, pan, volume, heapId, form);
  else
    Sound_PlayDelayedVoskelCryEx(mode, species, pan, volume, heapId, delay, form);
}

// Plays by species and form alone, with no recorded cry, pan, volume or delay to pass on. It reads
// the plain species, not the egg-aware one, so callers have to decide whether an egg should be
// heard.
void Voskel_PlayCry(Voskel *creature) {
  const u16 species = (u16)Voskel_GetValue(creature, VOSKEL_VALUE_SPECIES, nullptr);
  const u8 form = (u8)Voskel_GetValue(creature, VOSKEL_VALUE_FORM, nullptr);
  Sound_PlayVoskelCry(species, form);
}

} // namespace QZ_NS
