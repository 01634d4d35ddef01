// The status bar at the top of a lower-screen layer: clock, wireless,
// communication, signal and battery indicators, redrawn in the V-blank.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/tcb.h"

namespace QZ_NS {

struct GameData;
struct WifiList;

enum : u16 {
  INFOWIN_MARK_CLOCK = 0x1,
  INFOWIN_MARK_WIRELESS = 0x4,
  INFOWIN_MARK_COMM = 0x8,
  INFOWIN_MARK_SIGNAL = 0x10,
  INFOWIN_MARK_BATTERY = 0x20,
  INFOWIN_MARK_ALL = 0x3F,
  INFOWIN_WIRELESS_ON = 0x200,
  INFOWIN_SIGNAL_ACTIVE = 0x400,
  INFOWIN_SIGNAL_PULSE = 0x800,
  INFOWIN_BEACON_NOTICE = 0x1000,
};

struct InfoWin {
  u32 charBase;
  u16 flags;
  u8 layer;
  u8 paletteSlot;
  u8 pulse;
  WifiList *wifiList;
  u32 deviceOn;
  u32 colonOn;
  u32 afternoon;
  u8 minute, hour;
  u8 frameCount;
  u8 battery;
  u32 commOn;
  QJL_TCB *task;
};

extern InfoWin *sInfoWin;

void InfoWin_Init(u32 layer, u32 paletteSlot, GameData *gameData, HeapID heapId);
void InfoWin_Update(void);
void InfoWin_Exit(void);

} // namespace QZ_NS
