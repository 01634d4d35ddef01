// Creature and trainer picture numbers, their cell-actor loaders and the
// spotted species' spots. Numbers past the ROM tables' rows read as their
// none: a species past 649 as entry 0, an icon entry past the palette table
// as palette 0; spot points outside the 96 x 96 picture are left out.
#include "m1/voskgra.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "host/asset.h"
#include "m1/app_menu_common.h"
#include "m1/cl_act.h"
#include "m1/g2d_io.h"
#include "m1/personal.h"
#include "m1/vsk.h"
#include "m1/voskzuv.h"

namespace QZ_NS {

QZ_MACHDATA char voskgra_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "voskgra_sFileName", voskgra_sFileName, "u8")
// Icon palette numbers by graphics entry: low nibble male or sexless,
// high nibble any other sex.
QZ_MACHDATA static u8 vosk_icon_data[VOSK_ICON_ENTRIES];
QZ_ASSET(QZ_GAME_CODE, "voskgra_vosk_icon_data", vosk_icon_data, "u8")
// The sprite of each trainer type below 106.
QZ_MACHDATA static u8 sTrainerSpriteIndex[TR_SPRITE_TYPES];
QZ_ASSET(QZ_GAME_CODE, "voskgra_sTrainerSpriteIndex", sTrainerSpriteIndex, "u8")

namespace {

enum : u32 {
  LAST_SPECIES = 649,
  SPECIES_EGG_490 = 490,
  // Within an entry, one facing's members start at 0 and the other's at 9; the palettes follow at
  // 18, plain then rare, and serve both facings.
  FACING_OFFSET = 9,
  PALETTE_OFFSET = 18,
  PALETTE_FORMS = 14251,  // palettes of the palette-only forms
  ICON_EGG = 1307,
  ICON_EGG_490 = 1309,
  // Parameter numbers for the personal data of a species; the VSK_ values are the ones for a
  // creature's own record.
  PERSONAL_GRAPHICS_INDEX = 31,
  PERSONAL_PALETTE_FORMS = 35,
  VSK_PERSONALITY = 0, VSK_SPECIES = 5, VSK_EGG = 76, VSK_SEX = 110, VSK_FORM = 111,
  SEX_FEMALE = 1,
  MAPPING_MASK = 0x300010, MAPPING_1D_32K = 0x10, MAPPING_1D_64K = 0x100010,
  // The single-cell picture: 12 x 12 tiles of 32 bytes.
  TILES = 12, TILE_BYTES = 32, TILE_ROW_BYTES = TILES * TILE_BYTES,
};

// A form counts when it is one the species has.
u32 FormOf(u32 species, u32 form) {
  // Form 0 and forms past the species' count both give 0. With a count of 3, forms 1 and 2 pass
  // and 3 reads as the base form.
  return form != 0 && form < QVL_PersonalGetParamSingle(species, 0, PERSONAL_FORM_COUNT) ? form : 0;
}
// Such forms share the base form's pictures and differ in colour alone, so Entry skips them and
// GetVoskelPaletteDataNo handles them.
bool PaletteOnly(u32 species) { return QVL_PersonalGetParamSingle(species, 0, PERSONAL_PALETTE_FORMS) != 0; }
u32 FirstGraphics(u32 species) { return QVL_PersonalGetParamSingle(species, 0, PERSONAL_GRAPHICS_INDEX); }

// The graphics (and icon) entry of a creature.
u32 Entry(u32 species, u32 form, u32 egg) {
  // Eggs are settled first, so neither species range nor form matters for them.
  if (egg) return species == SPECIES_EGG_490 ? VOSKGRA_ENTRY_EGG_490 : VOSKGRA_ENTRY_EGG;
  if (species > LAST_SPECIES) return 0;
  const u32 f = FormOf(species, form);
  // Form entries lie after the second egg's entry, at the species' first index plus the form. With
  // a first index of 10, form 1 is 11 entries past that egg.
  if (f && !PaletteOnly(species)) return VOSKGRA_ENTRY_EGG_490 + FirstGraphics(species) + f;
  return species;
}

u32 Facing(u32 facing) { return facing ? (u32)FACING_OFFSET : 0u; }

// The female variant (one member on) when the creature is female and the
// archive holds data there.
u32 FemaleOf(u32 arc, u32 member, u32 sex) {
  // An empty member after the plain one means both sexes share a picture. The archive is asked
  // only for females, and it must be the archive the member number belongs to.
  return sex == SEX_FEMALE && QJL_ArcSysGetDataLength((ARCID)arc, member + 1) != 0 ? member + 1 : member;
}

// The member number is the start of the entry, plus 9 for a nonzero facing, plus the place within
// that half: the other facing's place 2 is 11 past the start.
u32 Member(u32 species, u32 form, u32 facing, u32 egg, u32 at) {
  return GetVoskelDataIDBase(species, form, egg) + Facing(facing) + at;
}

// LooksOf fills these by position, so the order here must match its list.
struct Looks {
  u32 species, form, sex, rare, egg, personality;
};
// The record is opened once for the whole set of reads, and the token then puts it back in the
// state it was found in.
Looks LooksOf(BoxVsk *r) {
  const BOOL token = QVL_VskDecrypt(r);
  Looks l = {QVL_VskGetParam(r, VSK_SPECIES, nullptr), QVL_VskGetParam(r, VSK_FORM, nullptr),
             QVL_VskGetParam(r, VSK_SEX, nullptr), (u32)QVL_VskIsRare(r), QVL_VskGetParam(r, VSK_EGG, nullptr),
             QVL_VskGetParam(r, VSK_PERSONALITY, nullptr)};
  QVL_VskReEncrypt(r, token);
  return l;
}

// With bit 0 of the flag set, the low byte of the type is the sprite number itself. Otherwise the
// table translates it, and types past its end use sprite 0.
u32 TrainerSprite(u32 trainerType, u32 flag) {
  if (flag & 1) return trainerType & 0xFF;
  return trainerType < TR_SPRITE_TYPES ? sTrainerSpriteIndex[trainerType] : 0;
}
u32 TrainerMember(u32 trainerType, u32 flag, u32 at) {
  return TrainerSprite(trainerType, flag) * TR_SPRITE_MEMBERS + at;
}

u32 ObjMapping(BOOL sub) { return (sub ? GXS_GetOBJVRamModeChar() : GX_GetOBJVRamModeChar()) & MAPPING_MASK; }
// Cell files 2, 4 and 6 stand for the 32 KB mapping, the 64 KB mapping and the rest.
u32 IconCellFile(u32 mapping) { return mapping == MAPPING_1D_32K ? 2 : mapping == MAPPING_1D_64K ? 4 : 6; }

// The four blocks of the cell order: tile rows 0-7 of tiles 0-7 and 8-11,
// then rows 8-11 of the same.
struct Block {
  // The start is a byte offset in cell order; the other fields count tiles within the 12 x 12
  // picture.
  u32 at, firstRow, rows, firstTile, tiles;
};
// Each start is the sum of the sizes before it: 8 x 8 tiles make 2048 bytes, the next two blocks
// 1024 each and the last 512, ending at 4608, which is 12 x 12 tiles of 32 bytes.
constexpr Block kBlocks[4] = {{0, 0, 8, 0, 8}, {2048, 0, 8, 8, 4}, {3072, 8, 4, 0, 8}, {4096, 8, 4, 8, 4}};

// Converts in place, so it reads from a temporary copy; moving rows within one buffer would
// overwrite rows not yet read. The data must hold at least VOSKGRA_IMAGE_BYTES.
void Reorder(u8 *data, HeapID heap, bool toImage) {
  u8 *copy = (u8 *)QJL_HeapAllocate((HeapID)(heap | HEAPID_TAIL), VOSKGRA_IMAGE_BYTES, FALSE, voskgra_sFileName,
                                    __LINE__);
  std::memcpy(copy, data, VOSKGRA_IMAGE_BYTES);
  for (const Block &b : kBlocks)
    for (u32 r = 0; r < b.rows; r++) {
      // For row 1 of the second block, the cell offset is 2048 + 4 x 32 = 2176 and the image
      // offset 384 + 8 x 32 = 640; 128 bytes are moved.
      const u32 cells = b.at + r * b.tiles * TILE_BYTES;
      const u32 image = (b.firstRow + r) * TILE_ROW_BYTES + b.firstTile * TILE_BYTES;
      if (toImage) std::memcpy(data + image, copy + cells, b.tiles * TILE_BYTES);
      else std::memcpy(data + cells, copy + image, b.tiles * TILE_BYTES);
    }
  QJL_HeapFree(copy);
}

// The shared cells and animations of the UI archive.
s32 LoadUiCellAnims(u32 cells, u32 anims, HeapID heap) {
  // The archive is opened and closed here, so callers pass no handle. A failed open gives -1, a
  // negative slot like the one VoskGra_LoadClActChars checks for.
  QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), heap);
  if (!ui) return -1;
  const s32 slot = ClActSys_LoadCellAnims(ui, cells, anims, heap);
  QJL_ArcToolFree(ui);
  return slot;
}

} // namespace

// ---------------------------------------------------------------- icons

u32 VoskParty_GetIconIndex(u32 species, u32 form, u32 sex, u32 egg) {
  // The egg numbers continue the formula below: species 649 gives 1305, and 1307 and 1309 are what
  // 650 and 651 would give.
  if (egg) return species == SPECIES_EGG_490 ? ICON_EGG_490 : ICON_EGG;
  // Icons come in pairs from member 7, plain then female: species 1 has 9 and, if the archive
  // holds one, 10 for a female.
  const u32 icon = 2 * Entry(species, form, 0) + 7;
  return FemaleOf(ARC_VOSKEL_ICONS, icon, sex);
}

u32 VoskIcon_GetFileOfVsk(BoxVsk *record) {
  const Looks l = LooksOf(record);
  return VoskParty_GetIconIndex(l.species, l.form, l.sex, l.egg);
}

u32 VoskIcon_GetPalette(u32 species, u32 form, u32 sex, u32 egg) {
  const u32 e = Entry(species, form, egg);
  if (e >= VOSK_ICON_ENTRIES) return 0;
  // A byte of 0x21 gives palette 1 for sex 0 and palette 2 for any other value.
  return sex != 0 ? vosk_icon_data[e] >> 4 : vosk_icon_data[e] & 0xF;
}

u32 VoskIcon_GetPaletteOfVsk(BoxVsk *record) {
  const Looks l = LooksOf(record);
  return VoskIcon_GetPalette(l.species, l.form, l.sex, l.egg);
}

// Icons share one palette file; VoskIcon_GetPalette picks the palette within it.
u32 VoskIcon_GetPaletteFile(void) { return 0; }
u32 VoskIcon_GetCellFile_Main(void) { return IconCellFile(ObjMapping(FALSE)); }
u32 VoskIcon_GetCellFile_Sub(void) { return IconCellFile(ObjMapping(TRUE)); }
// One below the cell file, so 1, 3 or 5 according to the mapping.
u32 getOBJTileMapping_MainEng(void) { return VoskIcon_GetCellFile_Main() - 1; }
u32 getOBJTileMapping_SubEng(void) { return VoskIcon_GetCellFile_Sub() - 1; }

// ---------------------------------------------------------------- creature graphics

u32 GetVoskelDataIDBase(u32 species, u32 form, u32 egg) {
  return Entry(species, form, egg) * VOSKGRA_MEMBERS_PER_ENTRY;
}

// The unnamed argument is the rare flag: rare creatures use the same pictures and differ only by
// palette. The sexes can differ in characters, which is why place 1 is left for the female.
u32 GetVoskelSingleCellCharacterDataNo(u32 arc, u32 species, u32 form, u32 sex, u32, u32 facing, u32 egg) {
  return FemaleOf(arc, Member(species, form, facing, egg, 0), sex);
}
u32 GetVoskelCharacterDataNo(u32 arc, u32 species, u32 form, u32 sex, u32, u32 facing, u32 egg) {
  return FemaleOf(arc, Member(species, form, facing, egg, 2), sex);
}
// From here to the last of these getters no female variant is looked up; both sexes share cells,
// animations and the rest.
u32 GetVoskelCellsDataNo(u32, u32 species, u32 form, u32, u32, u32 facing, u32 egg) {
  return Member(species, form, facing, egg, 4);
}
u32 GetVoskelCellAnimeDataNo(u32, u32 species, u32 form, u32, u32, u32 facing, u32 egg) {
  return Member(species, form, facing, egg, 5);
}
u32 GetVoskelMultiCellsDataNo(u32, u32 species, u32 form, u32, u32, u32 facing, u32 egg) {
  return Member(species, form, facing, egg, 6);
}
u32 GetVoskelMultiCellAnimeDataNo(u32, u32 species, u32 form, u32, u32, u32 facing, u32 egg) {
  return Member(species, form, facing, egg, 7);
}
u32 GetVoskelBinFileDataNo(u32, u32 species, u32 form, u32, u32, u32 facing, u32 egg) {
  return Member(species, form, facing, egg, 8);
}

u32 GetVoskelPaletteDataNo(u32, u32 species, u32 form, u32, u32 rare, u32, u32 egg) {
  const u32 r = rare ? 1 : 0;
  if (!egg && species <= LAST_SPECIES) {
    const u32 f = FormOf(species, form);
    // Palette-only forms have pairs in a run of their own. With a first index of 3, form 2 and
    // rare set, the member is 14251 + 2 x 5 + 1 = 14262.
    if (f && PaletteOnly(species)) return PALETTE_FORMS + 2 * (FirstGraphics(species) + f) + r;
  }
  return GetVoskelDataIDBase(species, form, egg) + PALETTE_OFFSET + r;
}

u32 GetVoskelGraphicsARCID(void) { return ARC_VOSKEL_GRAPHICS; }
// The caller owns the handle and passes it to the loaders below.
QJL_ArcTool *MakeVoskGraArcHandle(HeapID heap) { return QJL_ArcSysCreateFileHandle(ARC_VOSKEL_GRAPHICS, heap); }

s32 VoskGra_LoadClActPalette(QJL_ArcTool *handle, u32 species, u32 form, u32 sex, u32 rare, u32 facing, u32 egg,
                             u32 target, u32 offset, HeapID heap) {
  const u32 m = GetVoskelPaletteDataNo(ARC_VOSKEL_GRAPHICS, species, form, sex, rare, facing, egg);
  return ClActSys_LoadPlttRange(handle, m, target, offset, 0, 1, heap);
}

s32 VoskGra_LoadClActChars(QJL_ArcTool *handle, u32 species, u32 form, u32 sex, u32 rare, u32 facing, u32 egg,
                           u32 personality, u32 target, HeapID heap) {
  const u32 m = GetVoskelSingleCellCharacterDataNo(ARC_VOSKEL_GRAPHICS, species, form, sex, rare, facing, egg);
  const s32 slot = ClActSys_LoadChars(handle, m, TRUE, target, heap);
  // A failed load returns its negative slot at once. For other species the plain picture is
  // already the final one.
  if (slot < 0 || species != SPECIES_TOROFE) return slot;
  G2dCharacterData *chars = nullptr;
  // The spotted picture takes the place of the plain one in the same slot. If it can't be read,
  // the plain picture stays and the slot is still valid.
  if (void *spotted = LoadSingleCellTorofeGraphics(&chars, species, form, sex, rare, facing, egg, personality, heap)) {
    ClActSys_ReplaceCharData((u32)slot, chars);
    QJL_HeapFree(spotted);
  }
  return slot;
}

s32 VoskGra_LoadClActCellAnims(u32 mapping, HeapID heap) {
  return LoadUiCellAnims(AppMenuCommon_GetVoskelSpriteCellFile(mapping), AppMenuCommon_GetVoskelSpriteAnimFile(mapping),
                         heap);
}

// The record is unused: the cells depend on the mapping alone, not on the creature.
s32 VoskGra_LoadClActCellAnimsByBoxData(BoxVsk *, u32 mapping, HeapID heap) {
  return VoskGra_LoadClActCellAnims(mapping, heap);
}

s32 VoskGra_LoadClActPaletteByBoxData(QJL_ArcTool *handle, BoxVsk *record, u32 facing, u32 target, u32 offset,
                                      HeapID heap) {
  const Looks l = LooksOf(record);
  return VoskGra_LoadClActPalette(handle, l.species, l.form, l.sex, l.rare, facing, l.egg, target, offset, heap);
}

s32 VoskGra_LoadClActCharsByBoxData(QJL_ArcTool *handle, BoxVsk *record, u32 facing, u32 target, HeapID heap) {
  const Looks l = LooksOf(record);
  return VoskGra_LoadClActChars(handle, l.species, l.form, l.sex, l.rare, facing, l.egg, l.personality, target, heap);
}

// The out pointer leads into the returned block, so the caller frees the block and must be done
// with the character data by then. Other species come back without spots, and null means the read
// failed.
void *LoadSingleCellTorofeGraphics(G2dCharacterData **out, u32 species, u32 form, u32 sex, u32 rare, u32 facing,
                                   u32 egg, u32 personality, HeapID heap) {
  const u32 m = GetVoskelSingleCellCharacterDataNo(ARC_VOSKEL_GRAPHICS, species, form, sex, rare, facing, egg);
  void *block = QJL_G2DIOReadOBJVCGR(ARC_VOSKEL_GRAPHICS, m, TRUE, out, heap);
  // A picture smaller than 96 x 96 has no room for the spots.
  if (block && species == SPECIES_TOROFE && (*out)->szByte >= VOSKGRA_IMAGE_BYTES) {
    u8 *texels = (u8 *)(*out)->pRawData;
    // The spot drawing addresses tiles in plain rows of 12, so the cell order is undone first and
    // restored afterwards, as the sprite's cells expect it.
    VoskGra_CellCharsToImage(texels, heap);
    VoskGra_DrawTorofeSpots(texels, personality);
    VoskGra_ImageToCellChars(texels, heap);
  }
  return block;
}

void *LoadSingleCellTorofeGraphicsByBoxData(G2dCharacterData **out, BoxVsk *record, u32 facing, HeapID heap) {
  const Looks l = LooksOf(record);
  return LoadSingleCellTorofeGraphics(out, l.species, l.form, l.sex, l.rare, facing, l.egg, l.personality, heap);
}

void VoskGra_CellCharsToImage(u8 *chars, HeapID heap) { Reorder(chars, heap, true); }
void VoskGra_ImageToCellChars(u8 *image, HeapID heap) { Reorder(image, heap, false); }

// Expects the plain tile order at 4 bits a pixel, as VoskGra_CellCharsToImage leaves it, and
// changes the picture in place.
void VoskGra_DrawTorofeSpots(u8 *image, u32 personality) {
  u32 v = personality;
  // Each spot uses one byte of the personality, lowest first: its low nibble shifts the spot right
  // by 0 to 15 pixels, its high nibble down by as much.
  for (u32 i = 0; i < 4; i++, v >>= 8) {
    const TorofeSpot spot = TorofeSpotShape(i);
    // The shape is a list of x, y pairs ended by 255 or by its length; testing k + 1 keeps the y
    // of the last pair inside it.
    for (u32 k = 0; k + 1 < spot.bytes && spot.pairs[k] != 255; k += 2) {
      // With a byte of 0x53, the pair (10, 4) lands at 10 + 3 + 14 = 27 and 4 + 5 + 8 = 17.
      const u32 px = spot.pairs[k] + (v & 15) + 14, py = spot.pairs[k + 1] + ((v >> 4) & 15) + 8;
      if (px >= TILES * 8 || py >= TILES * 8) continue;
      // Pixel (27, 17) is in tile 3 + 12 x 2 = 27, at column 3 of row 1: (3 + 8 + 1728) / 2 = byte
      // 869. An odd x takes the high nibble.
      u8 &b = image[((px % 8) + 8 * (py % 8) + 64 * (px / 8 + TILES * (py / 8))) / 2];
      const u32 shift = (px & 1) ? 4 : 0, colour = (b >> shift) & 15;
      // Only colours 1 to 3 change, to 6 to 8, so outlines and background stay. The sum fits the
      // nibble, and where spots overlap the pixel is no longer in range and isn't shifted twice.
      if (colour >= 1 && colour <= 3) b = (u8)(b + (5u << shift));
    }
  }
}

// ---------------------------------------------------------------- trainer sprites

u32 GetTrainerSpriteARCID(u32 flag) { return flag ? ARC_TRAINER_SPRITES_2 : ARC_TRAINER_SPRITES; }
// A sprite's members run from 0 to 7: two character files, cells, their animation, multi cells,
// their animation, the extra data and the palette. The number belongs to the archive that
// GetTrainerSpriteARCID gives for the flag.
u32 GetTrSpriteCharacter1DatID(u32 t, u32 flag) { return TrainerMember(t, flag, 0); }
u32 GetTrSpriteCharacter2DatID(u32 t, u32 flag) { return TrainerMember(t, flag, 1); }
u32 GetTrSpriteCellDatID(u32 t, u32 flag) { return TrainerMember(t, flag, 2); }
u32 GetTrSpriteCellAnmDatID(u32 t, u32 flag) { return TrainerMember(t, flag, 3); }
u32 GetTrSpriteMultiCellDatID(u32 t, u32 flag) { return TrainerMember(t, flag, 4); }
u32 GetTrSpriteMultiCellAnmDatID(u32 t, u32 flag) { return TrainerMember(t, flag, 5); }
u32 GetTrSpriteBinDatID(u32 t, u32 flag) { return TrainerMember(t, flag, 6); }
u32 GetTrSpritePaletteDatID(u32 t, u32 flag) { return TrainerMember(t, flag, 7); }

// Opens the first trainer archive, which suits the loaders below because they use flag 0.
QJL_ArcTool *MakeTrGraArcHandle(HeapID heap) { return QJL_ArcSysCreateFileHandle(ARC_TRAINER_SPRITES, heap); }

s32 TrGra_LoadClActPalette(QJL_ArcTool *handle, u32 trainerType, u32 target, u32 offset, HeapID heap) {
  return ClActSys_LoadPlttRange(handle, GetTrSpritePaletteDatID(trainerType, 0), target, offset, 0, 1, heap);
}

s32 TrGra_LoadClActChars(QJL_ArcTool *handle, u32 trainerType, u32 target, HeapID heap) {
  return ClActSys_LoadChars(handle, GetTrSpriteCharacter1DatID(trainerType, 0), TRUE, target, heap);
}

s32 TrGra_LoadClActCellAnims(u32 mapping, HeapID heap) {
  return LoadUiCellAnims(AppMenuCommon_GetTrainerSpriteCellFile(mapping),
                         AppMenuCommon_GetTrainerSpriteAnimFile(mapping), heap);
}

// Swaps the contents of resources already loaded, so actors using them keep their resource
// numbers. The two halves are independent: if one read fails, that resource keeps its old data.
void TrGra_ReplaceClActCharsAndPalette(QJL_ArcTool *handle, u32 trainerType, u32 charsResource, u32 paletteResource,
                                       HeapID heap) {
  G2dPaletteData *pltt = nullptr;
  if (void *b = QJL_G2DIOReadVCLRArc(handle, GetTrSpritePaletteDatID(trainerType, 0), &pltt, heap)) {
    ClActSys_ReplacePlttData(paletteResource, pltt, 1);
    QJL_HeapFree(b);
  }
  G2dCharacterData *chars = nullptr;
  if (void *b = QJL_G2DIOReadOBJVCGRArc(handle, GetTrSpriteCharacter1DatID(trainerType, 0), TRUE, &chars, heap)) {
    ClActSys_ReplaceCharData(charsResource, chars);
    QJL_HeapFree(b);
  }
}

} // namespace QZ_NS
