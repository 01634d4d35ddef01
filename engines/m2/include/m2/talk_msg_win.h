// The speech balloons of the overworld: text windows on the talk layer with
// 3D tails toward their speakers.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/heap.h"

namespace QZ_NS {

struct QJL_Font;
struct QJL_G3DCamera;
struct TalkMsgWinSys;

struct TalkMsgWinSysSetup {
  u16 heapId;
  QJL_G3DCamera *camera;
  QJL_Font *font;
  u16 frameCharBase;
  u32 layer;
  u8 framePalette;
  u8 textPalette;
};

TalkMsgWinSys *TalkMsgWinSys_Create(const TalkMsgWinSysSetup *setup);
void loadTexture_wrapper(TalkMsgWinSys *system);
void TalkMsgWinSys_Update(TalkMsgWinSys *system);
void TalkMsgWinSys_Draw(TalkMsgWinSys *system);
void TalkMsgWinSys_Free(TalkMsgWinSys *system);
void TalkMsgWin_ReloadFrameGraphics(TalkMsgWinSys *system);

} // namespace QZ_NS
