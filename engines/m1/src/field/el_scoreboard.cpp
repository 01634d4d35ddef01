// Electric scoreboards: the text is drawn once into the model's texture; each
// frame queues the next colour set over the first colours of its palette, the
// set changing every 8 frames.
#include "m1/el_scoreboard.h"

#include "base/machine_mem.h"
#include "gx/gx_queue.h"
#include "host/asset.h"
#include "m1/g3d_text_draw.h"

namespace QZ_NS {

// Keeps a board's texture and palette placement in one heap block and turns a frame counter into
// palette transfers. ElScoreboard_Create draws the text and records the placement,
// ElScoreboard_Update is to be called once a frame, and ElScoreboard_Free releases the block. A
// paletteVram of -1 marks a board whose text could not be drawn; such a board still counts frames
// but queues no transfer.
QZ_MACHDATA char el_scoreboard_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "el_scoreboard_sFileName", el_scoreboard_sFileName, "u8")
QZ_MACHDATA u16 el_scoreboard_sColourSets[EL_SCOREBOARD_COLOUR_SETS][EL_SCOREBOARD_SET_COLOURS];
QZ_ASSET(QZ_GAME_CODE, "el_scoreboard_sColourSets", el_scoreboard_sColourSets, "u16*4")

namespace {
constexpr u16 kTextColour = 3136;
}

ElScoreboard *ElScoreboard_Create(QJL_G3DRes *textureResource, const char *textureName, const char *paletteName,
                                  const QJL_StrBuf *text, s32 width, s32 lines, HeapID heap) {
  auto *b = (ElScoreboard *)QJL_HeapAllocate(heap, sizeof(ElScoreboard), TRUE, el_scoreboard_sFileName, __LINE__);
  // Until drawing succeeds, the indices name the last texture size and the addresses are -1.
  b->widthIndex = b->heightIndex = (s16)(G3DTextDraw_GetTexDimCount() - 1);
  b->textureVram = b->paletteVram = -1;
  G3DTextDrawPlacement drawn{};
  if (G3DTextDraw_CreateResource(textureResource, textureName, nullptr, paletteName, text, width, lines, kTextColour,
                                 heap, &drawn)) {
    b->widthIndex = (s16)drawn.widthIndex;
    b->heightIndex = (s16)drawn.heightIndex;
    b->textureKey = drawn.texBase;
    b->paletteOffset = drawn.plttBase;
    b->textureVram = (s32)drawn.texOffset;
    b->paletteVram = (s32)drawn.plttOffset;
    b->frame = 0;
  }
  return b;
}

void ElScoreboard_Free(ElScoreboard *board) {
  if (board) QJL_HeapFree(board);
}

void ElScoreboard_Update(ElScoreboard *board) {
  board->frame++;
  if (board->paletteVram != -1) ElScoreboard_UploadPalette(board, board->frame);
}

// Bits 3 and 4 of the count choose the set: counts 0 to 7 use set 0, 8 uses set 1, and 32 is back
// at set 0. The palette offset is in units of 8 bytes, so an offset of 3 adds 24 to the address.
void ElScoreboard_UploadPalette(const ElScoreboard *board, u32 count) {
  const u32 at = (u32)board->paletteVram + (u32)(u16)board->paletteOffset * 8;
  QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_3D_TEX_PLTT, at, el_scoreboard_sColourSets[(count >> 3) & 3],
                                     sizeof el_scoreboard_sColourSets[0]);
}

} // namespace QZ_NS
