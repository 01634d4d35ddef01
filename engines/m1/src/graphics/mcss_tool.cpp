// The loaders of creature and trainer multi-cell sprites, and the spotted
// species' spot shapes, painted into its texture as it loads.
#include "m1/mcss.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/vsk.h"
#include "m1/voskgra.h"

namespace QZ_NS {

// Fills in the archive and file numbers that a multi-cell sprite load needs, from a creature
// record or from a trainer type, and hooks extra work onto the load. For a party record, the load
// callback is set first, then the parameters are gathered, then the sprite is added. When the
// loaded cell data is the spotted species', the callback recolours texels in the character data,
// moving four fixed shapes by offsets taken from the personality value. The shapes are lists of x,
// y byte pairs held in the arrays below.
QZ_MACHDATA static u8 sTorofeSpot0[106];
QZ_ASSET(QZ_GAME_CODE, "mcss_tool_sTorofeSpot0", sTorofeSpot0, nullptr)
QZ_MACHDATA static u8 sTorofeSpot1[106];
QZ_ASSET(QZ_GAME_CODE, "mcss_tool_sTorofeSpot1", sTorofeSpot1, nullptr)
QZ_MACHDATA static u8 sTorofeSpot2[104];
QZ_ASSET(QZ_GAME_CODE, "mcss_tool_sTorofeSpot2", sTorofeSpot2, nullptr)
QZ_MACHDATA static u8 sTorofeSpot3[150];
QZ_ASSET(QZ_GAME_CODE, "mcss_tool_sTorofeSpot3", sTorofeSpot3, nullptr)

// A switch rather than a table of pointers, which would lie outside the
// machine's memory.
TorofeSpot TorofeSpotShape(u32 spot) {
  // Spot numbers above 2 share the last shape, so no input leaves the result undefined.
  switch (spot) {
  case 0: return {sTorofeSpot0, sizeof sTorofeSpot0};
  case 1: return {sTorofeSpot1, sizeof sTorofeSpot1};
  case 2: return {sTorofeSpot2, sizeof sTorofeSpot2};
  default: return {sTorofeSpot3, sizeof sTorofeSpot3};
  }
}

namespace {

enum : u32 {
  TOROFE_CELL_DATA = 6548,  // the spotted species' cell data member
  SPOT_END = 255,
  ROW_BYTES = 128,        // 256 texels of 4 bits
  SECOND_IMAGE_ROWS = 40, // the same point in the sprite's second image
  VSK_PERSONALITY = 0, VSK_SPECIES = 5, VSK_EGG = 76, VSK_SEX = 110, VSK_FORM = 111,
};

// Body colours 1-3 of the texel at byte `at` become 6-8; a byte past the
// characters is left alone.
void Brighten(G2dCharacterData *chars, u32 at, bool high) {
  if (at >= chars->szByte) return;
  u8 &b = ((u8 *)chars->pRawData)[at];
  // Two texels share a byte, the left one in the low half. A half of 1 to 3 grows to at most 8, so
  // the addition cannot carry into its neighbour.
  const u32 texel = high ? b >> 4 : b & 0xF;
  if (texel >= 1 && texel <= 3) b = (u8)(b + (high ? 0x50 : 0x05));
}

void MCSS_RestartOnAnimationEnd(uintptr_t sprite, u32) { MCSS_RequestRestart((MCSS *)sprite); }

} // namespace

MCSSLoadParams *SetupVoskelLoaderFSTool(u32 species, u32 form, u32 sex, u32 rare, u32 egg, MCSSLoadParams *params,
                                        u32 direction) {
  const u32 a = GetVoskelGraphicsARCID();
  params->arcId = (s32)a;
  // The lookups take direction before egg, while this method takes egg before direction. All are
  // u32, so the compiler would not catch a swap.
  params->charFile = (s32)GetVoskelCharacterDataNo(a, species, form, sex, rare, direction, egg);
  params->plttFile = (s32)GetVoskelPaletteDataNo(a, species, form, sex, rare, direction, egg);
  params->cellFile = (s32)GetVoskelCellsDataNo(a, species, form, sex, rare, direction, egg);
  params->cellAnimFile = (s32)GetVoskelCellAnimeDataNo(a, species, form, sex, rare, direction, egg);
  params->mcFile = (s32)GetVoskelMultiCellsDataNo(a, species, form, sex, rare, direction, egg);
  params->mcAnimFile = (s32)GetVoskelMultiCellAnimeDataNo(a, species, form, sex, rare, direction, egg);
  params->cellDataFile = (s32)GetVoskelBinFileDataNo(a, species, form, sex, rare, direction, egg);
  params->heapEnd = 0;
  return params;
}

MCSSLoadParams *SetupVoskelLoaderByBoxData(BoxVsk *record, MCSSLoadParams *params, u32 direction) {
  const u32 rare = (u32)QVL_VskIsRare(record);
  const BOOL token = QVL_VskDecrypt(record);
  // Parameters are read between the decrypt and the re-encrypt, and the token from the first goes
  // back to the second. A further parameter belongs inside that pair.
  const u32 species = QVL_VskGetParam(record, VSK_SPECIES, nullptr), form = QVL_VskGetParam(record, VSK_FORM, nullptr),
            sex = QVL_VskGetParam(record, VSK_SEX, nullptr), egg = QVL_VskGetParam(record, VSK_EGG, nullptr);
  QVL_VskReEncrypt(record, token);
  return SetupVoskelLoaderFSTool(species, form, sex, rare, egg, params, direction);
}

MCSSLoadParams *SetupVoskelLoaderByPartyVsk(PartyVsk *record, MCSSLoadParams *params, u32 direction) {
  return SetupVoskelLoaderByBoxData(VoskParty_ToBoxVsk(record), params, direction);
}

MCSSLoadParams *GetTrainerSpriteResIDs(u32 trainerType, MCSSLoadParams *params, u32 back) {
  // The archive and the file numbers both depend on `back`, so the same value must reach all of
  // these calls.
  params->arcId = (s32)GetTrainerSpriteARCID(back);
  params->charFile = (s32)GetTrSpriteCharacter2DatID(trainerType, back);
  params->plttFile = (s32)GetTrSpritePaletteDatID(trainerType, back);
  params->cellFile = (s32)GetTrSpriteCellDatID(trainerType, back);
  params->cellAnimFile = (s32)GetTrSpriteCellAnmDatID(trainerType, back);
  params->mcFile = (s32)GetTrSpriteMultiCellDatID(trainerType, back);
  params->mcAnimFile = (s32)GetTrSpriteMultiCellAnmDatID(trainerType, back);
  params->cellDataFile = (s32)GetTrSpriteBinDatID(trainerType, back);
  params->heapEnd = 1;
  return params;
}

MCSS *MCSSSys_AddPartyVsk(MCSSSys *sys, PartyVsk *record, u32 direction, FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  // Set before MCSSSys_Add, so that the callback is in place for the load which that call
  // requests.
  MCSSSys_SetTorofeLoadCallback(sys, VoskParty_GetParam(record, VSK_PERSONALITY, nullptr));
  MCSSLoadParams params;
  std::memset(&params, 0, sizeof params);
  SetupVoskelLoaderByPartyVsk(record, &params, direction);
  return MCSSSys_Add(sys, x, y, z, &params);
}

void MCSSSys_SetTorofeLoadCallback(MCSSSys *sys, u32 personality) {
  MCSSSys_SetLoadCallback(sys, MCSS_TorofeLoadCallback, personality);
}

// Whatever the species, one load uses the callback up.
BOOL MCSS_TorofeLoadCallback(const MCSSLoadParams *params, MCSSLoadTask *task, u32 personality) {
  // The file number identifies the species here, so no species has to be passed along with the
  // personality.
  if (params->cellDataFile == (s32)TOROFE_CELL_DATA && task->chars) MCSS_DrawTorofeSpots(task->chars, personality);
  return 1;
}

void MCSS_DrawTorofeSpots(G2dCharacterData *chars, u32 personality) {
  for (u32 i = 0; i < 4; i++) {
    // Each spot takes its own byte of the personality, the low half for x and the high half for y,
    // giving shifts of -8 to 7. A byte of 0x3A moves spot 0 by dx = 10 - 8 = 2 and dy = 3 - 8 =
    // -5.
    const u32 p = personality >> (8 * i);
    const s32 dx = (s32)(p & 0xF) - 8, dy = (s32)((p >> 4) & 0xF) - 8;
    const TorofeSpot spot = TorofeSpotShape(i);
    // 255 ends the list only where an x is expected, and the k + 1 test keeps a pair from being
    // read half outside the array.
    for (u32 k = 0; k + 1 < spot.bytes && spot.pairs[k] != SPOT_END; k += 2) {
      const u8 x = (u8)(spot.pairs[k] + dx), y = (u8)(spot.pairs[k + 1] + dy);
      // Texel (21, 10) is the high half of byte 10 + 10 * 128 = 1290, and its twin is 40 rows on,
      // at byte 6410. Where spots overlap, the first leaves 6 to 8, which Brighten skips, so no
      // texel is raised twice.
      Brighten(chars, x / 2u + y * ROW_BYTES, x & 1);
      Brighten(chars, x / 2u + (y + SECOND_IMAGE_ROWS) * ROW_BYTES, x & 1);
    }
  }
}

void MCSS_SetLoopAnimation(MCSS *sprite) {
  // The sprite is passed as its own callback argument, which MCSS_RestartOnAnimationEnd casts back
  // to request the restart.
  MCSS_SetAnimationEndCallback(sprite, (uintptr_t)sprite, MCSS_RestartOnAnimationEnd);
}

} // namespace QZ_NS
