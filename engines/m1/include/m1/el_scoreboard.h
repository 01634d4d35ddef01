// A line of text in a model's texture whose palette cycles through four
// colour sets, so the text seems to glow.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct QJL_G3DRes;
struct QJL_StrBuf;

enum : u32 { EL_SCOREBOARD_COLOUR_SETS = 4, EL_SCOREBOARD_SET_COLOURS = 4 };

struct ElScoreboard {
  u32 reserved;
  s16 widthIndex;
  s16 heightIndex;
  u32 textureKey;     // the texture's base, 8-byte units
  u32 paletteOffset;  // the palette's base, 8-byte units
  s32 textureVram;    // -1: none
  s32 paletteVram;    // -1: none, no palette animation
  u32 frame;
};

extern u16 el_scoreboard_sColourSets[EL_SCOREBOARD_COLOUR_SETS][EL_SCOREBOARD_SET_COLOURS];

ElScoreboard *ElScoreboard_Create(QJL_G3DRes *textureResource, const char *textureName, const char *paletteName,
                                  const QJL_StrBuf *text, s32 width, s32 lines, HeapID heap);
void ElScoreboard_Free(ElScoreboard *board);
void ElScoreboard_Update(ElScoreboard *board);
void ElScoreboard_UploadPalette(const ElScoreboard *board, u32 count);

} // namespace QZ_NS
