// Creature and trainer pictures by number: the members of the creature
// graphics, creature icon and trainer sprite archives for a species, form,
// sex, colouring, facing and egg state (or a trainer type), their loading
// as cell-actor resources, and the spot pattern of the spotted species.
#pragma once
#include "base/qz_types.h"
#include "g2d/g2d_data.h"
#include "m1/arc.h"
#include "m1/heap.h"

namespace QZ_NS {

struct BoxVsk;

enum : u32 {
  ARC_VOSKEL_GRAPHICS = 4,
  ARC_VOSKEL_ICONS = 7,
  ARC_TRAINER_SPRITES = 72,
  ARC_TRAINER_SPRITES_2 = 73,
  VOSKGRA_MEMBERS_PER_ENTRY = 20,
  VOSKGRA_ENTRY_EGG = 650,
  VOSKGRA_ENTRY_EGG_490 = 651,
  VOSK_ICON_ENTRIES = 712,
  TR_SPRITE_TYPES = 106,
  TR_SPRITE_MEMBERS = 8,
  VOSKGRA_IMAGE_BYTES = 4608,  // 96 x 96 texels of 4 bits
};

// ---- icons
u32 VoskParty_GetIconIndex(u32 species, u32 form, u32 sex, u32 egg);
u32 VoskIcon_GetFileOfVsk(BoxVsk *record);
u32 VoskIcon_GetPalette(u32 species, u32 form, u32 sex, u32 egg);
u32 VoskIcon_GetPaletteOfVsk(BoxVsk *record);
u32 VoskIcon_GetPaletteFile(void);
u32 VoskIcon_GetCellFile_Main(void);
u32 VoskIcon_GetCellFile_Sub(void);
u32 getOBJTileMapping_MainEng(void);
u32 getOBJTileMapping_SubEng(void);

// ---- creature graphics members (archive, species, form, sex, rare, facing, egg)
u32 GetVoskelDataIDBase(u32 species, u32 form, u32 egg);
u32 GetVoskelSingleCellCharacterDataNo(u32 arc, u32 species, u32 form, u32 sex, u32 rare, u32 facing, u32 egg);
u32 GetVoskelCharacterDataNo(u32 arc, u32 species, u32 form, u32 sex, u32 rare, u32 facing, u32 egg);
u32 GetVoskelPaletteDataNo(u32 arc, u32 species, u32 form, u32 sex, u32 rare, u32 facing, u32 egg);
u32 GetVoskelCellsDataNo(u32 arc, u32 species, u32 form, u32 sex, u32 rare, u32 facing, u32 egg);
u32 GetVoskelCellAnimeDataNo(u32 arc, u32 species, u32 form, u32 sex, u32 rare, u32 facing, u32 egg);
u32 GetVoskelMultiCellsDataNo(u32 arc, u32 species, u32 form, u32 sex, u32 rare, u32 facing, u32 egg);
u32 GetVoskelMultiCellAnimeDataNo(u32 arc, u32 species, u32 form, u32 sex, u32 rare, u32 facing, u32 egg);
u32 GetVoskelBinFileDataNo(u32 arc, u32 species, u32 form, u32 sex, u32 rare, u32 facing, u32 egg);
u32 GetVoskelGraphicsARCID(void);
QJL_ArcTool *MakeVoskGraArcHandle(HeapID heap);

// ---- creature cell-actor resources (slot numbers, -1 when none)
s32 VoskGra_LoadClActPalette(QJL_ArcTool *handle, u32 species, u32 form, u32 sex, u32 rare, u32 facing, u32 egg,
                             u32 target, u32 offset, HeapID heap);
s32 VoskGra_LoadClActChars(QJL_ArcTool *handle, u32 species, u32 form, u32 sex, u32 rare, u32 facing, u32 egg,
                           u32 personality, u32 target, HeapID heap);
// The cells and animations every creature sprite shares, from the UI
// archive, for sprite mapping `mapping` (0-2).
s32 VoskGra_LoadClActCellAnims(u32 mapping, HeapID heap);
s32 VoskGra_LoadClActCellAnimsByBoxData(BoxVsk *record, u32 mapping, HeapID heap);
s32 VoskGra_LoadClActPaletteByBoxData(QJL_ArcTool *handle, BoxVsk *record, u32 facing, u32 target, u32 offset,
                                      HeapID heap);
s32 VoskGra_LoadClActCharsByBoxData(QJL_ArcTool *handle, BoxVsk *record, u32 facing, u32 target, HeapID heap);
// The single-cell characters read onto the heap (the returned block, the
// caller's to free); the spotted species' with its spots drawn.
void *LoadSingleCellTorofeGraphics(G2dCharacterData **out, u32 species, u32 form, u32 sex, u32 rare, u32 facing,
                                   u32 egg, u32 personality, HeapID heap);
void *LoadSingleCellTorofeGraphicsByBoxData(G2dCharacterData **out, BoxVsk *record, u32 facing, HeapID heap);
void VoskGra_CellCharsToImage(u8 *chars, HeapID heap);
void VoskGra_ImageToCellChars(u8 *image, HeapID heap);
void VoskGra_DrawTorofeSpots(u8 *image, u32 personality);

// ---- trainer sprites (trainer type, flag)
u32 GetTrainerSpriteARCID(u32 flag);
u32 GetTrSpriteCharacter1DatID(u32 trainerType, u32 flag);
u32 GetTrSpriteCharacter2DatID(u32 trainerType, u32 flag);
u32 GetTrSpriteCellDatID(u32 trainerType, u32 flag);
u32 GetTrSpriteCellAnmDatID(u32 trainerType, u32 flag);
u32 GetTrSpriteMultiCellDatID(u32 trainerType, u32 flag);
u32 GetTrSpriteMultiCellAnmDatID(u32 trainerType, u32 flag);
u32 GetTrSpriteBinDatID(u32 trainerType, u32 flag);
u32 GetTrSpritePaletteDatID(u32 trainerType, u32 flag);
QJL_ArcTool *MakeTrGraArcHandle(HeapID heap);
s32 TrGra_LoadClActPalette(QJL_ArcTool *handle, u32 trainerType, u32 target, u32 offset, HeapID heap);
s32 TrGra_LoadClActChars(QJL_ArcTool *handle, u32 trainerType, u32 target, HeapID heap);
s32 TrGra_LoadClActCellAnims(u32 mapping, HeapID heap);
void TrGra_ReplaceClActCharsAndPalette(QJL_ArcTool *handle, u32 trainerType, u32 charsResource, u32 paletteResource,
                                       HeapID heap);

// The spotted species' four spot shapes: (x, y) byte pairs ended by an x
// of 255 (mcss_tool registers them).
struct TorofeSpot {
  const u8 *pairs;
  u32 bytes;
};
TorofeSpot TorofeSpotShape(u32 spot);

} // namespace QZ_NS
