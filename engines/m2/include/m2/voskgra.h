// Creature and trainer pictures: the file numbers inside their archives,
// the icons and their palettes, the loader records of the multi-cell
// sprites, the cell-actor loaders and the spotted species' own spots.
#pragma once
#include "base/qz_types.h"
#include "m2/arc.h"
#include "m2/heap.h"
#include "m2/mcss.h"

// Turns a creature's or trainer's identity into file numbers and loads those files for display. A
// creature is named by species, form, sex, rare flag, direction and egg flag, or by a BoxVsk or
// PartyVsk that supplies the identity itself. The number functions pick files within an archive,
// the loader records gather such numbers for a multi-cell sprite, and the cell-actor loaders take
// an open archive handle and give back resource indexes. Those indexes are signed, so 0 is a
// usable index and only -1 means failure.
struct G2dCharacterData;

namespace QZ_NS {

struct BoxVsk;
struct ClActor;
struct ClActUnit;
struct PartyVsk;

enum : u32 {
  ARC_VOSKEL_GRAPHICS = 4,
  ARC_VOSK_ICONS = 7,
  ARC_TRAINER_FRONT = 71,
  ARC_TRAINER_BACK = 72,
  ARC_INTERFACE = 82,
  VOSKGRA_PICTURE_BYTES = 4608,
  VOSK_ICON_PALETTE_ENTRIES = 756,
};

// ---- file numbers
u32 GetVoskelGraphicsARCID(void);
u32 GetTrainerSpriteARCID(u32 back);
// The base depends only on species, form and egg; sex, rare and direction are not parameters, so
// the functions below have to account for them. Two sexes of one form therefore share a base.
u32 GetVoskelDataIDBase(u32 species, u32 form, u32 egg);
// A file number means something only together with its archive, so pass the archive number that
// the file will then be read from. The arguments are all u32: the compiler won't notice two of
// them swapped.
u32 GetVoskelSingleCellCharacterDataNo(u32 archive, u32 species, u32 form, u32 sex, u32 rare, u32 direction, u32 egg);
u32 GetVoskelCharacterDataNo(u32 archive, u32 species, u32 form, u32 sex, u32 rare, u32 direction, u32 egg);
u32 GetVoskelCellsDataNo(u32 archive, u32 species, u32 form, u32 sex, u32 rare, u32 direction, u32 egg);
u32 GetVoskelCellAnimeDataNo(u32 archive, u32 species, u32 form, u32 sex, u32 rare, u32 direction, u32 egg);
u32 GetVoskelMultiCellsDataNo(u32 archive, u32 species, u32 form, u32 sex, u32 rare, u32 direction, u32 egg);
u32 GetVoskelMultiCellAnimeDataNo(u32 archive, u32 species, u32 form, u32 sex, u32 rare, u32 direction, u32 egg);
u32 GetVoskelBinFileDataNo(u32 archive, u32 species, u32 form, u32 sex, u32 rare, u32 direction, u32 egg);
u32 GetVoskelPaletteDataNo(u32 archive, u32 species, u32 form, u32 sex, u32 rare, u32 direction, u32 egg);
u32 GetTrSpriteCharacter1DatID(u32 trainerClass, u32 back);
u32 GetTrSpriteCharacter2DatID(u32 trainerClass, u32 back);
u32 GetTrSpriteCellDatID(u32 trainerClass, u32 back);
u32 GetTrSpriteCellAnmDatID(u32 trainerClass, u32 back);
u32 GetTrSpriteMultiCellDatID(u32 trainerClass, u32 back);
u32 GetTrSpriteMultiCellAnmDatID(u32 trainerClass, u32 back);
u32 GetTrSpriteBinDatID(u32 trainerClass, u32 back);
u32 GetTrSpritePaletteDatID(u32 trainerClass, u32 back);

// ---- icons
u32 VoskParty_GetIconIndex(u32 species, u32 form, u32 sex, u32 egg);
u32 VoskIcon_GetFileOfVsk(BoxVsk *creature);
u32 VoskIcon_GetPalette(u32 species, u32 form, u32 sex, u32 egg);
u32 VoskIcon_GetPaletteOfVsk(BoxVsk *creature);
u32 VoskIcon_GetPaletteFile(void);
u32 VoskIcon_GetAltPaletteFile(void);
u32 VoskIcon_GetCellFile_Main(void);
u32 VoskIcon_GetCellFile_Sub(void);
u32 getOBJTileMapping_MainEng(void);
// Each engine has its own OBJ tile mapping, and a cell's character numbers count in that mapping's
// step. A cell file therefore suits only an engine set to the matching mapping, which is why main
// and sub are asked separately.
u32 getOBJTileMapping_SubEng(void);
// Three values share 16 bits. A species number up to 649 needs ten of them, since 649 lies between
// 512 and 1023, which leaves at most six for form and sex together. Go through this pair rather
// than reading the bits directly.
u16 VoskIcon_PackSpecies(u32 species, u32 form, u32 sex);
void VoskIcon_UnpackSpecies(u16 value, u32 *species, u32 *form, u32 *sex);

// ---- loader records
MCSSLoadInfo *SetupVoskelLoaderFSTool(u32 species, u32 form, u32 sex, u32 rare, u32 egg, MCSSLoadInfo *info,
                                      u32 direction);
// SetupVoskelLoaderFSTool above takes egg before info and direction, whereas the file number
// functions take direction before egg. Check the order when moving a call from one to the other.
void SetupVoskelLoaderByBoxData(BoxVsk *creature, MCSSLoadInfo *info, u32 direction);
void SetupVoskelLoaderByPartyVsk(PartyVsk *creature, MCSSLoadInfo *info, u32 direction);
void GetTrainerSpriteResIDs(u32 trainerClass, MCSSLoadInfo *info, u32 back);

// ---- cell-actor loaders (resource indexes, -1 when none is free)
QJL_ArcTool *MakeVoskGraArcHandle(HeapID heap);
s32 VoskGra_LoadClActPalette(QJL_ArcTool *handle, u32 species, u32 form, u32 sex, u32 rare, u32 direction, u32 egg,
                             u32 screen, u32 position, HeapID heap);
// Personality is wanted here but not by the palette loader, because a creature's own spots change
// its characters and not its colours.
s32 VoskGra_LoadClActChars(QJL_ArcTool *handle, u32 species, u32 form, u32 sex, u32 rare, u32 direction, u32 egg,
                           u32 personality, u32 screen, HeapID heap);
s32 VoskGra_LoadClActCellAnims(u32 cellKind, HeapID heap);
void *LoadSingleCellTorofeGraphics(G2dCharacterData **out, u32 species, u32 form, u32 sex, u32 rare, u32 direction,
                                   u32 egg, u32 personality, HeapID heap);
s32 VoskGra_LoadClActPaletteByBoxData(QJL_ArcTool *handle, BoxVsk *creature, u32 direction, u32 screen, u32 position,
                                      HeapID heap);
s32 VoskGra_LoadClActCharsByBoxData(QJL_ArcTool *handle, BoxVsk *creature, u32 direction, u32 screen, HeapID heap);
s32 VoskGra_LoadClActCellAnimsByBoxData(BoxVsk *creature, u32 cellKind, HeapID heap);
void *LoadSingleCellTorofeGraphicsByBoxData(G2dCharacterData **out, BoxVsk *creature, u32 direction, HeapID heap);
// A creature's front picture as the one actor of its own cell-actor unit,
// its palette at the given offset; no actor when a file is missing.
struct VoskGraPictureActor {
  ClActUnit *unit;
  ClActor *actor;
  // Test each index against -1, not against 0, before releasing it, because a create that stopped
  // partway can leave some loaded and others not.
  s32 chars, pltt, cells;  // -1: not loaded
};
void VoskGraPictureActor_Create(VoskGraPictureActor *picture, u32 species, u32 form, u32 sex, u32 rare, u32 direction,
                                u32 paletteOffset, s16 x, s16 y, HeapID heap);
// There is no direction argument here, unlike the plain create above; the creature supplies the
// rest of the identity.
void VoskGraPictureActor_CreateByBoxData(VoskGraPictureActor *picture, BoxVsk *creature, u32 paletteOffset, s16 x,
                                         s16 y, HeapID heap);
void VoskGraPictureActor_Delete(VoskGraPictureActor *picture);
QJL_ArcTool *MakeTrGraArcHandle(HeapID heap);
// The trainer loaders have no back argument, although the trainer file numbers need one, so a
// caller can't choose the side here.
s32 TrGra_LoadClActPalette(QJL_ArcTool *handle, u32 trainerClass, u32 screen, u32 position, HeapID heap);
s32 TrGra_LoadClActChars(QJL_ArcTool *handle, u32 trainerClass, u32 screen, HeapID heap);
s32 TrGra_LoadClActCellAnims(u32 cellKind, HeapID heap);
// Changes the pictures behind two resources that already exist, so actors using them need not be
// rebuilt. The indexes are unsigned here: check the loaders' results for -1 first, or it arrives
// as 0xFFFFFFFF.
void TrGra_ReplaceClActCharsAndPalette(QJL_ArcTool *handle, u32 trainerClass, u32 charResource, u32 plttResource,
                                       HeapID heap);

// ---- the spotted species
void VoskGra_DrawTorofeSpots(u8 *picture, u32 personality);
// One buffer and no return value: the conversion happens in place, and ImageToCellChars turns the
// same buffer back. The spots have to be drawn between the two calls if the characters are to show
// them.
void VoskGra_CellCharsToImage(u8 *characters, HeapID heap);
void VoskGra_ImageToCellChars(u8 *picture, HeapID heap);

} // namespace QZ_NS
