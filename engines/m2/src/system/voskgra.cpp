// Creature and trainer picture numbers, their loader records and loaders,
// and the spots of the spotted species. Spots that the ROM's tables would
// put outside the picture are left out.
#include "m2/voskgra.h"

#include <cstring>

#include "g2d/g2d_data.h"
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/cl_act.h"
#include "m2/g2d_io.h"
#include "m2/services.h"
#include "m2/trainer_data.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// Files come in blocks of 20: 0 to 8 for the front, 9 to 17 for the back, then the plain and rare
// palettes at 18 and 19. Within a direction, 0/1 and 2/3 are two character sets with the female
// file second, 4 to 7 hold cells, cell animations, multi-cells and multi-cell animations, and 8 is
// the binary file.
enum : u32 {
  FILES_PER_BASE = 20,
  BACK_OFFSET = 9,
  PALETTE_OFFSET = 18,
  BASE_EGG = 13660, BASE_EGG_490 = 13680, SPECIES_EGG_490 = 490,
  BASE_FORMS = 13700, PALETTE_SHARED_FORMS = 15033,
  SPECIES_SHIFTED = 651,
  TRAINER_FILES = 8,
  CELLS_VOSKEL = 81, ANIMS_VOSKEL = 84, CELLS_TRAINER = 166, ANIMS_TRAINER = 169,
  PERSONAL_FORM_SPRITE_INDEX = 31, PERSONAL_FORMS_SHARE_SPRITE = 35,
  SPOT_SHAPES = 4,
  SPECIES_TOROFE_PICTURE = 327,
  PICTURE_TILE_ROWS = 12, TILE_BYTES = 32,
};

// Bytes go in x, y pairs, and an x of 255 ends the shape early; 106 bytes hold at most 53 pairs.
QZ_MACHDATA static u8 sTorofeSpot1[106];
QZ_ASSET(QZ_GAME_CODE, "voskgra_sTorofeSpot1", sTorofeSpot1, "u8")
QZ_MACHDATA static u8 sTorofeSpot2[106];
QZ_ASSET(QZ_GAME_CODE, "voskgra_sTorofeSpot2", sTorofeSpot2, "u8")
QZ_MACHDATA static u8 sTorofeSpot3[104];
QZ_ASSET(QZ_GAME_CODE, "voskgra_sTorofeSpot3", sTorofeSpot3, "u8")
QZ_MACHDATA static u8 sTorofeSpot4[150];
QZ_ASSET(QZ_GAME_CODE, "voskgra_sTorofeSpot4", sTorofeSpot4, "u8")

struct SpotShape {
  const u8 *pairs;
  u32 size;
};
// The arrays differ in length, so the size has to travel with the pointer. An index above 2 gets
// the fourth shape.
static SpotShape TorofeSpot(u32 i) {
  switch (i) {
  case 0: return {sTorofeSpot1, sizeof sTorofeSpot1};
  case 1: return {sTorofeSpot2, sizeof sTorofeSpot2};
  case 2: return {sTorofeSpot3, sizeof sTorofeSpot3};
  default: return {sTorofeSpot4, sizeof sTorofeSpot4};
  }
}

// ---------------------------------------------------------------- numbers

u32 GetVoskelGraphicsARCID(void) { return ARC_VOSKEL_GRAPHICS; }
// Front and back pictures lie in separate archives, so a trainer file number only fits the archive
// picked with the same back value.
u32 GetTrainerSpriteARCID(u32 back) { return back ? ARC_TRAINER_BACK : ARC_TRAINER_FRONT; }

// The form counted: one not below the species' form count counts as 0.
static u32 CountedForm(u32 species, u32 form) {
  // Testing form first spares the base form a table read. With a form count of 3, forms 1 and 2
  // pass and 3 becomes 0.
  return form && form < QVL_PersonalGetParamSingle(species, 0, PERSONAL_FORM_COUNT) ? form : 0;
}

// Finds where a picture's block starts. An egg wins over species and form. A counted form with its
// own pictures goes by the species' sprite index: index 10 and form 2 give 13700 + 20 * (10 + 2 -
// 1) = 13920. A form that shares the species' pictures falls through to the species' own block.
u32 GetVoskelDataIDBase(u32 species, u32 form, u32 egg) {
  if (egg) return species == SPECIES_EGG_490 ? BASE_EGG_490 : BASE_EGG;
  const u32 f = form ? CountedForm(species, form) : 0;
  if (f && !QVL_PersonalGetParamSingle(species, 0, PERSONAL_FORMS_SHARE_SPRITE))
    return BASE_FORMS + FILES_PER_BASE * (QVL_PersonalGetParamSingle(species, 0, PERSONAL_FORM_SPRITE_INDEX) + f - 1);
  // Numbers above 651 lose two, so 652 starts at 650 * 20 = 13000.
  return (species > SPECIES_SHIFTED ? species - 2 : species) * FILES_PER_BASE;
}

static u32 DirectionOffset(u32 direction) { return direction ? (u32)BACK_OFFSET : 0u; }

// Sex 1 takes the female file of that kind when the archive holds one.
static u32 Female(u32 archive, u32 file, u32 sex) {
  // The + 1 works because the callers pass the first file of a pair. A length of 0 means the
  // female slot is empty, and the ordinary number stands.
  return sex == 1 && QJL_ArcSysGetDataLength((ARCID)archive, file + 1) != 0 ? 1 : 0;
}

// Picks from slots 0 and 1 of a direction, while GetVoskelCharacterDataNo picks from 2 and 3. For
// species 1 from the back, n is 20 + 9 = 29, and sex 1 gives 30 if that file has data.
u32 GetVoskelSingleCellCharacterDataNo(u32 archive, u32 species, u32 form, u32 sex, u32, u32 direction, u32 egg) {
  const u32 n = GetVoskelDataIDBase(species, form, egg) + DirectionOffset(direction);
  return n + Female(archive, n, sex);
}

u32 GetVoskelCharacterDataNo(u32 archive, u32 species, u32 form, u32 sex, u32, u32 direction, u32 egg) {
  const u32 n = GetVoskelDataIDBase(species, form, egg) + DirectionOffset(direction) + 2;
  return n + Female(archive, n, sex);
}

// These files have no female copy, so sex plays no part. Species 1 from the back has its cell
// animations at 20 + 9 + 5 = 34.
static u32 Offset(u32 species, u32 form, u32 direction, u32 egg, u32 offset) {
  return GetVoskelDataIDBase(species, form, egg) + DirectionOffset(direction) + offset;
}
u32 GetVoskelCellsDataNo(u32, u32 species, u32 form, u32, u32, u32 direction, u32 egg) {
  return Offset(species, form, direction, egg, 4);
}
u32 GetVoskelCellAnimeDataNo(u32, u32 species, u32 form, u32, u32, u32 direction, u32 egg) {
  return Offset(species, form, direction, egg, 5);
}
u32 GetVoskelMultiCellsDataNo(u32, u32 species, u32 form, u32, u32, u32 direction, u32 egg) {
  return Offset(species, form, direction, egg, 6);
}
u32 GetVoskelMultiCellAnimeDataNo(u32, u32 species, u32 form, u32, u32, u32 direction, u32 egg) {
  return Offset(species, form, direction, egg, 7);
}
u32 GetVoskelBinFileDataNo(u32, u32 species, u32 form, u32, u32, u32 direction, u32 egg) {
  return Offset(species, form, direction, egg, 8);
}

// Both directions and sexes share one palette pair, so neither is used. Species 1 in its rare
// colours gives 20 + 18 + 1 = 39.
u32 GetVoskelPaletteDataNo(u32, u32 species, u32 form, u32, u32 rare, u32, u32 egg) {
  const u32 r = rare ? 1 : 0;
  if (!egg && form) {
    const u32 f = CountedForm(species, form);
    // These forms have no block of their own, so their colours sit in a separate run of plain and
    // rare pairs: sprite index 10, form 2, rare gives 15033 + 2 * 11 + 1 = 15056.
    if (f && QVL_PersonalGetParamSingle(species, 0, PERSONAL_FORMS_SHARE_SPRITE))
      return PALETTE_SHARED_FORMS + 2 * (QVL_PersonalGetParamSingle(species, 0, PERSONAL_FORM_SPRITE_INDEX) + f - 1) + r;
  }
  return GetVoskelDataIDBase(species, form, egg) + PALETTE_OFFSET + r;
}

// A trainer has eight files, the last a palette: base 3 has it at 3 * 8 + 7 = 31. The back flag
// takes part in choosing the base number as well as the archive.
static u32 TrainerFile(u32 trainerClass, u32 back, u32 offset) {
  return GetTrSpriteBaseDatID(trainerClass, back) * TRAINER_FILES + offset;
}
u32 GetTrSpriteCharacter1DatID(u32 c, u32 back) { return TrainerFile(c, back, 0); }
u32 GetTrSpriteCharacter2DatID(u32 c, u32 back) { return TrainerFile(c, back, 1); }
u32 GetTrSpriteCellDatID(u32 c, u32 back) { return TrainerFile(c, back, 2); }
u32 GetTrSpriteCellAnmDatID(u32 c, u32 back) { return TrainerFile(c, back, 3); }
u32 GetTrSpriteMultiCellDatID(u32 c, u32 back) { return TrainerFile(c, back, 4); }
u32 GetTrSpriteMultiCellAnmDatID(u32 c, u32 back) { return TrainerFile(c, back, 5); }
u32 GetTrSpriteBinDatID(u32 c, u32 back) { return TrainerFile(c, back, 6); }
u32 GetTrSpritePaletteDatID(u32 c, u32 back) { return TrainerFile(c, back, 7); }

// ---------------------------------------------------------------- loader records

MCSSLoadInfo *SetupVoskelLoaderFSTool(u32 species, u32 form, u32 sex, u32 rare, u32 egg, MCSSLoadInfo *info,
                                      u32 direction) {
  const u32 a = GetVoskelGraphicsARCID();
  info->archiveId = a;
  // Takes character slots 2 and 3, not the single-cell picture, since this record also names the
  // multi-cell files.
  info->charFile = GetVoskelCharacterDataNo(a, species, form, sex, rare, direction, egg);
  info->paletteFile = GetVoskelPaletteDataNo(a, species, form, sex, rare, direction, egg);
  info->cellFile = GetVoskelCellsDataNo(a, species, form, sex, rare, direction, egg);
  info->animFile = GetVoskelCellAnimeDataNo(a, species, form, sex, rare, direction, egg);
  info->mcFile = GetVoskelMultiCellsDataNo(a, species, form, sex, rare, direction, egg);
  info->mcAnimFile = GetVoskelMultiCellAnimeDataNo(a, species, form, sex, rare, direction, egg);
  info->quadFile = (s32)GetVoskelBinFileDataNo(a, species, form, sex, rare, direction, egg);
  info->loadToBack = 0;
  return info;
}

// A snapshot of what decides a creature's picture, so that one decryption serves however many file
// numbers are worked out from it.
struct Looks {
  // VoskGraPictureActor_Create fills these by position, so the order matters.
  u32 species, form, sex, rare, egg, personality;
};
static Looks LooksOf(BoxVsk *c) {
  Looks l;
  l.rare = QVL_VskIsRare(c);
  // The reads stay between this call and QVL_VskReEncrypt, which takes the token back; a return in
  // between would skip the re-encryption.
  const BOOL token = QVL_VskDecrypt(c);
  l.species = QVL_VskGetParam(c, 5, nullptr);
  l.form = QVL_VskGetParam(c, 111, nullptr);
  l.sex = QVL_VskGetParam(c, 110, nullptr);
  l.egg = QVL_VskGetParam(c, 76, nullptr);
  l.personality = QVL_VskGetParam(c, 0, nullptr);
  QVL_VskReEncrypt(c, token);
  return l;
}

void SetupVoskelLoaderByBoxData(BoxVsk *creature, MCSSLoadInfo *info, u32 direction) {
  const Looks l = LooksOf(creature);
  SetupVoskelLoaderFSTool(l.species, l.form, l.sex, l.rare, l.egg, info, direction);
}

void SetupVoskelLoaderByPartyVsk(PartyVsk *creature, MCSSLoadInfo *info, u32 direction) {
  SetupVoskelLoaderByBoxData(VoskParty_GetBoxVsk(creature), info, direction);
}

// Uses file 1 of the trainer's eight for the characters, where TrGra_LoadClActChars uses file 0.
// Creature records differ in loadToBack, which is 0 there.
void GetTrainerSpriteResIDs(u32 c, MCSSLoadInfo *info, u32 back) {
  info->archiveId = GetTrainerSpriteARCID(back);
  info->charFile = GetTrSpriteCharacter2DatID(c, back);
  info->paletteFile = GetTrSpritePaletteDatID(c, back);
  info->cellFile = GetTrSpriteCellDatID(c, back);
  info->animFile = GetTrSpriteCellAnmDatID(c, back);
  info->mcFile = GetTrSpriteMultiCellDatID(c, back);
  info->mcAnimFile = GetTrSpriteMultiCellAnmDatID(c, back);
  info->quadFile = (s32)GetTrSpriteBinDatID(c, back);
  info->loadToBack = 1;
}

// ---------------------------------------------------------------- spots

void VoskGra_DrawTorofeSpots(u8 *picture, u32 personality) {
  for (u32 i = 0; i < SPOT_SHAPES; i++) {
    // Byte i of the personality places shape i: its low four bits move the shape right, its high
    // four bits down.
    const u32 p = personality >> (8 * i);
    const SpotShape s = TorofeSpot(i);
    for (u32 k = 0; k + 1 < s.size && s.pairs[k] != 255; k += 2) {
      // With personality 0x21, shape 0 and a pair (5, 6), px is 5 + 1 + 14 = 20 and py is 6 + 2 +
      // 8 = 16.
      const u32 px = s.pairs[k] + (p & 15) + 14;
      const u32 py = s.pairs[k + 1] + ((p >> 4) & 15) + 8;
      // Tiles are 8 x 8 pixels, 12 to a row, with two pixels to a byte. Pixel (20, 16) is pixel 4
      // of tile 2 + 2 * 12 = 26, so it lies in byte (4 + 26 * 64) / 2 = 834.
      const u32 at = ((px % 8) + (py % 8) * 8 + ((px / 8) + (py / 8) * PICTURE_TILE_ROWS) * 64) / 2;
      // A px of 96 would land in the first tile of the next tile row, which at alone cannot
      // detect, so both coordinates are tested before the picture is touched.
      if (px >= 96 || py >= 96 || at >= VOSKGRA_PICTURE_BYTES) continue;
      u8 &b = picture[at];
      const u32 shift = px & 1 ? 4 : 0;
      const u32 colour = (b >> shift) & 15;
      // Colours 1 to 3 become 6 to 8 and others stay: recolouring the low pixel of 0x52 gives
      // 0x57. The results lie outside 1 to 3, so a pixel covered by two shapes shifts only once.
      if (colour >= 1 && colour <= 3) b = (u8)((b & ~(15u << shift)) | (colour + 5) << shift);
    }
  }
}

// The file's four sprites: 64 x 64, 32 x 64 beside it, 64 x 32 and 32 x 32
// below; in picture order each of the 12 tile rows is 384 bytes.
struct SpriteRows {
  // first is the byte where the sprite begins; rowBytes is one row of its tiles at 32 bytes each,
  // 256 for 8 tiles and 128 for 4.
  u32 first, rowBytes;
};
// Converts in place, in either direction. Both layouts occupy the same bytes, so rows are read
// from a temporary copy; otherwise a write could destroy rows still to be read. data must hold
// VOSKGRA_PICTURE_BYTES.
static void Reorder(u8 *data, HeapID heap, bool toImage) {
  u8 *tmp = (u8 *)QJL_HeapAlloc((HeapID)(heap | HEAPID_TAIL), VOSKGRA_PICTURE_BYTES, FALSE);
  std::memcpy(tmp, data, VOSKGRA_PICTURE_BYTES);
  static constexpr SpriteRows kSprites[4] = {{0, 256}, {2048, 128}, {3072, 256}, {4096, 128}};
  for (u32 r = 0; r < PICTURE_TILE_ROWS; r++) {
    // Rows 0 to 7 cross the two upper sprites, rows 8 to 11 the two lower ones. Row 9 is row 1 of
    // the lower pair, so it pairs 256 bytes at 3072 + 256 = 3328 with 128 bytes at 4096 + 128 =
    // 4224.
    const SpriteRows &left = kSprites[r < 8 ? 0 : 2], &right = kSprites[r < 8 ? 1 : 3];
    const u32 row = r < 8 ? r : r - 8;
    if (toImage) {
      u8 *picture = data + r * 384;
      std::memcpy(picture, tmp + left.first + row * left.rowBytes, 256);
      std::memcpy(picture + 256, tmp + right.first + row * right.rowBytes, 128);
    } else {
      const u8 *src = tmp + r * 384;
      std::memcpy(data + left.first + row * left.rowBytes, src, 256);
      std::memcpy(data + right.first + row * right.rowBytes, src + 256, 128);
    }
  }
  QJL_HeapFree(tmp);
}

void VoskGra_CellCharsToImage(u8 *characters, HeapID heap) { Reorder(characters, heap, true); }
void VoskGra_ImageToCellChars(u8 *picture, HeapID heap) { Reorder(picture, heap, false); }

// ---------------------------------------------------------------- loaders

QJL_ArcTool *MakeVoskGraArcHandle(HeapID heap) { return QJL_ArcSysCreateFileHandle(ARC_VOSKEL_GRAPHICS, heap); }

// The handle must be open on the creature archive, as MakeVoskGraArcHandle opens it, because the
// file number is worked out for that archive.
s32 VoskGra_LoadClActPalette(QJL_ArcTool *handle, u32 species, u32 form, u32 sex, u32 rare, u32 direction, u32 egg,
                             u32 screen, u32 position, HeapID heap) {
  const u32 file = GetVoskelPaletteDataNo(ARC_VOSKEL_GRAPHICS, species, form, sex, rare, direction, egg);
  return ClActSys_LoadPlttRange(handle, file, screen, position, 0, 1, heap);
}

// The caller owns the returned buffer and frees it with QJL_HeapFree, but only after it has
// finished with *out.
void *LoadSingleCellTorofeGraphics(G2dCharacterData **out, u32 species, u32 form, u32 sex, u32 rare, u32 direction,
                                   u32 egg, u32 personality, HeapID heap) {
  const u32 file = GetVoskelSingleCellCharacterDataNo(ARC_VOSKEL_GRAPHICS, species, form, sex, rare, direction, egg);
  void *data = QJL_G2DIOReadOBJVCGR(ARC_VOSKEL_GRAPHICS, file, TRUE, out, heap);
  // data is tested before *out is read, and the size test protects the fixed-size copies in
  // Reorder.
  if (data && species == SPECIES_TOROFE_PICTURE && (*out)->szByte >= VOSKGRA_PICTURE_BYTES) {
    u8 *pixels = (u8 *)(*out)->pRawData;
    // Spots are placed by picture coordinates, so the four sprites are joined into one image first
    // and split again for the cells afterwards.
    VoskGra_CellCharsToImage(pixels, heap);
    VoskGra_DrawTorofeSpots(pixels, personality);
    VoskGra_ImageToCellChars(pixels, heap);
  }
  return data;
}

// The ordinary load provides the slot. For the spotted species the file is then read again, drawn
// on and put over the slot's characters. If that second read fails, the slot is still returned,
// with the unspotted picture.
s32 VoskGra_LoadClActChars(QJL_ArcTool *handle, u32 species, u32 form, u32 sex, u32 rare, u32 direction, u32 egg,
                           u32 personality, u32 screen, HeapID heap) {
  const u32 file = GetVoskelSingleCellCharacterDataNo(ARC_VOSKEL_GRAPHICS, species, form, sex, rare, direction, egg);
  const s32 slot = ClActSys_LoadChars(handle, file, TRUE, screen, heap);
  if (slot < 0 || species != SPECIES_TOROFE_PICTURE) return slot;
  G2dCharacterData *cd = nullptr;
  void *data = LoadSingleCellTorofeGraphics(&cd, species, form, sex, rare, direction, egg, personality, heap);
  if (data) {
    // cd describes the contents of data, so the replacement has to come before the free.
    ClActSys_ReplaceCharData((u32)slot, cd);
    QJL_HeapFree(data);
  }
  return slot;
}

static s32 LoadInterfaceCellAnims(u32 cells, u32 anims, HeapID heap) {
  QJL_ArcTool *h = QJL_ArcSysCreateFileHandle(ARC_INTERFACE, heap);
  const s32 slot = ClActSys_LoadCellAnims(h, cells, anims, heap);
  QJL_ArcToolFree(h);
  return slot;
}

s32 VoskGra_LoadClActCellAnims(u32 cellKind, HeapID heap) {
  // Cells and animations start three files apart, so cellKind must be 0 to 2: kind 2 loads 83 and
  // 86, but kind 3 would take animation file 84 as cells.
  return LoadInterfaceCellAnims(CELLS_VOSKEL + cellKind, ANIMS_VOSKEL + cellKind, heap);
}

s32 VoskGra_LoadClActPaletteByBoxData(QJL_ArcTool *handle, BoxVsk *creature, u32 direction, u32 screen, u32 position,
                                      HeapID heap) {
  const Looks l = LooksOf(creature);
  return VoskGra_LoadClActPalette(handle, l.species, l.form, l.sex, l.rare, direction, l.egg, screen, position, heap);
}

s32 VoskGra_LoadClActCharsByBoxData(QJL_ArcTool *handle, BoxVsk *creature, u32 direction, u32 screen, HeapID heap) {
  const Looks l = LooksOf(creature);
  return VoskGra_LoadClActChars(handle, l.species, l.form, l.sex, l.rare, direction, l.egg, l.personality, screen,
                                heap);
}

s32 VoskGra_LoadClActCellAnimsByBoxData(BoxVsk *, u32 cellKind, HeapID heap) {
  return VoskGra_LoadClActCellAnims(cellKind, heap);
}

void *LoadSingleCellTorofeGraphicsByBoxData(G2dCharacterData **out, BoxVsk *creature, u32 direction, HeapID heap) {
  const Looks l = LooksOf(creature);
  return LoadSingleCellTorofeGraphics(out, l.species, l.form, l.sex, l.rare, direction, l.egg, l.personality, heap);
}

// The fields get their empty values first, -1 for slots because 0 is a usable one. On failure the
// actor stays null and whatever did load is kept, so VoskGraPictureActor_Delete is still needed.
static void CreatePictureActor(VoskGraPictureActor *p, const Looks &l, u32 direction, u32 paletteOffset, s16 x,
                               s16 y, HeapID heap) {
  p->chars = p->pltt = p->cells = -1;
  p->actor = nullptr;
  p->unit = ClActUnit_Create(1, 0, heap);
  if (QJL_ArcTool *arc = MakeVoskGraArcHandle(heap)) {
    p->chars = VoskGra_LoadClActChars(arc, l.species, l.form, l.sex, l.rare, direction, l.egg, l.personality,
                                      CLACT_VRAM_MAIN, heap);
    p->pltt = VoskGra_LoadClActPalette(arc, l.species, l.form, l.sex, l.rare, direction, l.egg, CLACT_VRAM_MAIN,
                                       paletteOffset, heap);
    QJL_ArcToolFree(arc);
  }
  p->cells = VoskGra_LoadClActCellAnims(0, heap);
  // The u16 casts below would turn -1 into 65535, so a failed load has to stop here.
  if (!p->unit || p->chars < 0 || p->pltt < 0 || p->cells < 0) return;
  ClActorSetup setup{};
  setup.x = x;
  setup.y = y;
  p->actor = ClActor_Create(p->unit, (u16)p->chars, (u16)p->pltt, (u16)p->cells, &setup, CLACT_VRAM_MAIN, heap);
}

void VoskGraPictureActor_Create(VoskGraPictureActor *picture, u32 species, u32 form, u32 sex, u32 rare, u32 direction,
                                u32 paletteOffset, s16 x, s16 y, HeapID heap) {
  // There is no creature to ask, so the personality is 0 and spots stay at their base offset, 14
  // right and 8 down.
  CreatePictureActor(picture, Looks{species, form, sex, rare, FALSE, 0}, direction, paletteOffset, x, y, heap);
}

void VoskGraPictureActor_CreateByBoxData(VoskGraPictureActor *picture, BoxVsk *creature, u32 paletteOffset, s16 x,
                                         s16 y, HeapID heap) {
  CreatePictureActor(picture, LooksOf(creature), 0, paletteOffset, x, y, heap);
}

// Undoes creation from whatever stage it reached, so a Create call must have filled the fields
// before. The actor goes first because it was built from the resources and the unit. The reset at
// the end makes a second call do nothing.
void VoskGraPictureActor_Delete(VoskGraPictureActor *p) {
  if (p->actor) ClActor_Delete(p->actor);
  if (p->chars >= 0) ClActSys_FreeChars((u32)p->chars);
  if (p->pltt >= 0) ClActSys_FreePltt((u32)p->pltt);
  if (p->cells >= 0) ClActSys_FreeCellAnims((u32)p->cells);
  if (p->unit) ClActUnit_Delete(p->unit);
  p->actor = nullptr;
  p->unit = nullptr;
  p->chars = p->pltt = p->cells = -1;
}

// Opens the front archive, which is why the TrGra functions pass 0 for back when they work out
// file numbers.
QJL_ArcTool *MakeTrGraArcHandle(HeapID heap) { return QJL_ArcSysCreateFileHandle(ARC_TRAINER_FRONT, heap); }

s32 TrGra_LoadClActPalette(QJL_ArcTool *handle, u32 trainerClass, u32 screen, u32 position, HeapID heap) {
  return ClActSys_LoadPlttRange(handle, GetTrSpritePaletteDatID(trainerClass, 0), screen, position, 0, 1, heap);
}

s32 TrGra_LoadClActChars(QJL_ArcTool *handle, u32 trainerClass, u32 screen, HeapID heap) {
  return ClActSys_LoadChars(handle, GetTrSpriteCharacter1DatID(trainerClass, 0), TRUE, screen, heap);
}

s32 TrGra_LoadClActCellAnims(u32 cellKind, HeapID heap) {
  return LoadInterfaceCellAnims(CELLS_TRAINER + cellKind, ANIMS_TRAINER + cellKind, heap);
}

// Puts another trainer into existing slots. The two halves are independent: if one file cannot be
// read, that resource is left alone and the other is still replaced.
void TrGra_ReplaceClActCharsAndPalette(QJL_ArcTool *handle, u32 trainerClass, u32 charResource, u32 plttResource,
                                       HeapID heap) {
  G2dPaletteData *pd = nullptr;
  void *palette = QJL_G2DIOReadVCLRArc(handle, GetTrSpritePaletteDatID(trainerClass, 0), &pd, heap);
  if (palette) {
    ClActSys_ReplacePlttData(plttResource, pd, 1);
    QJL_HeapFree(palette);
  }
  G2dCharacterData *cd = nullptr;
  void *chars = QJL_G2DIOReadOBJVCGRArc(handle, GetTrSpriteCharacter1DatID(trainerClass, 0), TRUE, &cd, heap);
  if (chars) {
    ClActSys_ReplaceCharData(charResource, cd);
    QJL_HeapFree(chars);
  }
}

} // namespace QZ_NS
