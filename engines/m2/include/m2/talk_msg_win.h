// The speech balloons of the overworld: text windows on the talk layer with
// 3D tails toward their speakers.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/heap.h"

namespace QZ_NS {

struct BmpWin;
struct QJL_Font;
struct QJL_G3DCamera;

struct TalkMsgWinSysSetup {
  u16 heapId;
  QJL_G3DCamera *camera;
  QJL_Font *font;
  u16 frameCharBase;
  u32 layer;
  u8 framePalette;
  u8 textPalette;
};

// The balloon system; its set-up comes first.
struct TalkMsgWinSys {
  TalkMsgWinSysSetup setup;
};

enum : u32 {
  TALKMSG_FRAME_NORMAL = 0,
  TALKMSG_FRAME_SPIKY = 1,
  TALKMSG_FRAME_BUMPY = 2,
  TALKMSG_FRAME_ARCHIVE = 5,
  TALKMSG_FRAME_CHARS_FILE = 5,
  TALKMSG_FRAME_PALETTE_FILE = 0,
};

TalkMsgWinSys *TalkMsgWinSys_Create(const TalkMsgWinSysSetup *setup);
void loadTexture_wrapper(TalkMsgWinSys *system);
void TalkMsgWinSys_Update(TalkMsgWinSys *system);
void TalkMsgWinSys_Draw(TalkMsgWinSys *system);
void TalkMsgWinSys_Free(TalkMsgWinSys *system);

// Frames of balloons and plain windows around their bitmap windows.
void TalkMsgWinSys_LoadFrameResources(TalkMsgWinSys *system);
void TalkMsgWin_ReloadFrameGraphics(TalkMsgWinSys *system);
void TalkMsgWin_DrawFrameByType(TalkMsgWinSys *system, const BmpWin *window, u32 style, u32 tail);
BmpWin *TalkMsgWin_AddFrameWindow(TalkMsgWinSys *system, u8 x, u8 y, u8 width, u8 height, u32 style);
void TalkMsgWin_DrawWindowFrame(TalkMsgWinSys *system, const BmpWin *window, u32 style);
void TalkMsgWin_ClearFrame(TalkMsgWinSys *system, const BmpWin *window);
void TalkMsgWin_ClearWindowFrame(TalkMsgWinSys *system, const BmpWin *window);
void TalkMsgWin_DeleteFrameWindow(TalkMsgWinSys *system, BmpWin *window);

} // namespace QZ_NS
