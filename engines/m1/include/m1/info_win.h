// The information bar: the two-tile strip at the top of a background layer
// with the clock, the notice, connection and signal icons and the battery.
// Changes are requested by the frame's update and drawn by a V-blank task
// that rewrites only the changed blocks.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"
#include "m1/tcb.h"

namespace QZ_NS {

struct GameData;

enum : u16 {
  INFOWIN_REQ_CLOCK = 0x01,
  INFOWIN_REQ_NOTICE = 0x04,
  INFOWIN_REQ_CONNECTION = 0x08,
  INFOWIN_REQ_SIGNAL = 0x10,
  INFOWIN_REQ_BATTERY = 0x20,
  INFOWIN_REQ_ALL = 63,
  INFOWIN_NOTICE_VARIANT = 0x200,
  INFOWIN_SIGNAL_SHOWN = 0x400,
  INFOWIN_SIGNAL_PULSING = 0x800,
  INFOWIN_NEW_BEACON = 0x1000,
};

struct InfoWin {
  s32 charOffset;
  u16 flags;
  u8 layer;
  u8 palette;
  u8 pulse;
  void *friendList;
  u32 haloxOn;
  u32 colon;
  u8 minute, hour, frameCounter, battery;
  s32 connection;
  QJL_TCB *vblankTask;
};

// The ROM's tiles and colours: the icon table (notice tiles, the notice's
// two colour pairs, the connection tiles of states 0 and 1), a colour
// pair per connection state, the signal's two pairs, the battery tiles.
extern u16 info_win_ICON_TABLE[11];
extern u16 info_win_CONNECTION_COLORS[2][2];
extern u16 info_win_SIGNAL_COLORS[2][2];
extern u16 info_win_BATTERY_TILES[6];
extern char info_win_sFileName[32];
extern InfoWin *info_win_sInstance;

void InfoWin_Init(u8 layer, u8 paletteNumber, GameData *gameData, HeapID heap);
void InfoWin_LoadGraphics(u8 layer, u8 paletteNumber, HeapID heap);
void InfoWin_Update(void);
void InfoWin_UpdateClock(void);
void InfoWin_Exit(void);
BOOL InfoWin_IsFlagSet(u16 mask);
void InfoWin_LoadScreen(u16 firstTile, u8 paletteNumber, u8 x, u8 y, u8 width, u8 height);
void InfoWin_LoadPalette(u8 colourIndex, const u16 *colours, u8 count);
const u16 *InfoWin_GetSignalColors(u32 index);
void InfoWin_VBlankTask(QJL_TCB *task, void *work);

} // namespace QZ_NS
