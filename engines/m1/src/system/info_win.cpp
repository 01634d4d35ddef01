// The information bar. One bar exists at a time; the frame's update turns
// the clock, the battery, the net system and the beacon scanner into
// request bits, and the V-blank task draws what was requested.
#include "m1/info_win.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "os/os_system.h"
#include "rtc/rtc.h"

#include "m1/arc.h"
#include "m1/bg_sys.h"
#include "m1/g2d_io.h"
#include "m1/game_data.h"
#include "m1/halox_save.h"
#include "m1/main.h"
#include "m1/player_info.h"
#include "m1/qjl_net.h"
#include "m1/rtc_cache.h"
#include "m1/services.h"
#include "m1/ui.h"
#include "m1/wih.h"

namespace QZ_NS {

// Keeps a two-row status bar on one background layer in step with the machine. Its state is one
// heap block reached through Bar(), whose flags word mixes one-shot request bits with lasting
// state bits such as signal shown or pulsing. InfoWin_Init loads the graphics and registers the
// V-blank task; InfoWin_Update compares fresh readings with the stored ones and raises requests;
// the task writes tiles and colours, then clears those requests. InfoWin_Exit undoes the setup.
QZ_MACHDATA char info_win_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "info_win_sFileName", info_win_sFileName, "u8")
QZ_MACHDATA u16 info_win_ICON_TABLE[11];
QZ_ASSET(QZ_GAME_CODE, "info_win_ICON_TABLE", info_win_ICON_TABLE, "u16")
QZ_MACHDATA u16 info_win_CONNECTION_COLORS[2][2];
QZ_ASSET(QZ_GAME_CODE, "info_win_CONNECTION_COLORS", info_win_CONNECTION_COLORS, "u16")
QZ_MACHDATA u16 info_win_SIGNAL_COLORS[2][2];
QZ_ASSET(QZ_GAME_CODE, "info_win_SIGNAL_COLORS", info_win_SIGNAL_COLORS, "u16")
QZ_MACHDATA u16 info_win_BATTERY_TILES[6];
QZ_ASSET(QZ_GAME_CODE, "info_win_BATTERY_TILES", info_win_BATTERY_TILES, "u16")
QZ_MACHBSS InfoWin *info_win_sInstance;

namespace {

enum : u32 {
  BAR_ARCHIVE = 50,
  BAR_PALETTE = 0,
  BAR_CHARS = 1,
  // Allocation, loading and freeing use this same size, so it has to change for the three of them
  // together.
  BAR_CHAR_BYTES = 4096,
  BAR_COLUMNS = 32,
  TILE_BLANK = 15,
  TILE_COLON = 11,
  // Glyphs are two tiles high on a sheet 16 tiles wide, so a lower half lies 16 tiles after its
  // upper half.
  LOWER_HALF = 16,
  TILE_SIGNAL = 32,
  MIRRORED = 0x400,
  BATTERY_COLOUR_INDEX = 13,
  BATTERY_COLOUR = 0x7FFF,
  NO_NEW_BEACON = 30,
  VBLANK_PRIORITY = 1,
  BATTERY_READ_AFTER = 60,
  PULSE_STEPS = 80,
  // Steps 0 to 63 of the 80 run the grey ramp; steps 64 to 79 rest on signal colour pair 0.
  PULSE_LIT = 64,
};

// Status bits of the beacon scanner.
enum : u32 { SCAN_NOTICE = 0x02, SCAN_SIGNAL = 0x3C, SCAN_PULSE = 0x0C, SCAN_CONNECTED = 0x3C0 };

// Indexed by battery level, giving an index into info_win_BATTERY_TILES: levels 0 and 1 share icon
// 0, 2 and 3 share icon 1, 4 gives 2 and 5 gives 3.
constexpr u8 kBatteryIcon[6] = {0, 0, 1, 1, 2, 3};

InfoWin *Bar() { return info_win_sInstance; }

void Request(InfoWin *w, u16 bits) { w->flags |= bits; }
bool Has(const InfoWin *w, u16 bits) { return (w->flags & bits) != 0; }

// Builds a screen entry: tile number in the low ten bits, palette from bit 12 up. With charOffset
// 64, palette 9 and tile 11 it is 64 + 36864 + 11 = 36939. Offset plus tile must stay below 1024,
// or the sum runs into the flip bits.
u16 Entry(const InfoWin *w, u32 tile, u8 palette) {
  return (u16)(w->charOffset + palette * 4096 + tile);
}

// Shows a steady signal: it also clears the pulsing bit and rewinds the pulse, so a caller that
// wants pulsing must call Pulse afterwards.
void ShowSignal(InfoWin *w) {
  Request(w, INFOWIN_REQ_SIGNAL);
  w->flags = (u16)((w->flags | INFOWIN_SIGNAL_SHOWN) & ~INFOWIN_SIGNAL_PULSING);
  w->pulse = 0;
}

void HideSignal(InfoWin *w) {
  Request(w, INFOWIN_REQ_SIGNAL);
  w->flags = (u16)(w->flags & ~(INFOWIN_SIGNAL_SHOWN | INFOWIN_SIGNAL_PULSING));
  w->pulse = 0;
}

// Raises the draw request along with the state bits. Calling it on each update is what keeps
// DrawSignal running and the animation moving.
void Pulse(InfoWin *w) { Request(w, INFOWIN_REQ_SIGNAL | INFOWIN_SIGNAL_SHOWN | INFOWIN_SIGNAL_PULSING); }

void SetNotice(InfoWin *w, bool variant) {
  // An unchanged variant raises no request, which spares the icon and its colours a needless
  // redraw.
  if (Has(w, INFOWIN_NOTICE_VARIANT) == variant) return;
  w->flags = (u16)(variant ? w->flags | INFOWIN_NOTICE_VARIANT : w->flags & ~INFOWIN_NOTICE_VARIANT);
  Request(w, INFOWIN_REQ_NOTICE);
}

// A connection through the net system: its kind decides the icons.
s32 ConnectedState(InfoWin *w, const QJL_Net *net) {
  const u32 kind = net->init.deviceKind;
  SetNotice(w, kind == 3);
  if (kind == 0 || kind == 4 || kind == 5) {
    if (!Has(w, INFOWIN_SIGNAL_SHOWN)) ShowSignal(w);
    if (net->init.serviceId == 2) Pulse(w);
  } else if (Has(w, INFOWIN_SIGNAL_SHOWN)) {
    HideSignal(w);
  }
  // The result selects the connection icon and colours; InfoWin_Update requests a redraw when it
  // differs from the stored one.
  return kind == 1 || kind == 2 || kind == 6;
}

// No connection: the beacon scanner and the beacon log decide.
s32 ScanningState(InfoWin *w) {
  const u32 status = WihXnc_GetStatus(w->friendList);
  u32 from = 0;
  // Requested on every scan, changed or not, because the new-beacon bit set below also decides the
  // signal's colours.
  Request(w, INFOWIN_REQ_SIGNAL);
  // With haloxOn clear the beacon log is not consulted, and the new-beacon bit is cleared.
  const bool fresh = w->haloxOn && GameBeaconSys_GetNextNew(&from) != NO_NEW_BEACON;
  w->flags = (u16)(fresh ? w->flags | INFOWIN_NEW_BEACON : w->flags & ~INFOWIN_NEW_BEACON);
  if (!(status & SCAN_NOTICE)) SetNotice(w, false);
  if (status & SCAN_SIGNAL) {
    // SCAN_PULSE is a subset of SCAN_SIGNAL: status 0x04 pulses, while 0x10 just shows the signal.
    if (status & SCAN_PULSE) Pulse(w);
    else if (!Has(w, INFOWIN_SIGNAL_SHOWN)) ShowSignal(w);
  } else if (Has(w, INFOWIN_SIGNAL_SHOWN)) {
    HideSignal(w);
  }
  return (status & SCAN_CONNECTED) != 0;
}

void DrawClock(const InfoWin *w) {
  // Digit d is tile d + 1, and a leading zero hour is blank. 9:05 with the colon lit gives tiles
  // 15, 10, 11, 1, 6, placed in columns 1 to 5.
  const u32 tiles[5] = {w->hour < 10 ? (u32)TILE_BLANK : w->hour / 10 + 1u, w->hour % 10 + 1u,
                        w->colon ? (u32)TILE_COLON : (u32)TILE_BLANK, w->minute / 10 + 1u, w->minute % 10 + 1u};
  for (u8 i = 0; i < 5; i++) {
    QJL_BGSysSetScrTile(w->layer, (u8)(1 + i), 0, Entry(w, tiles[i], w->palette));
    QJL_BGSysSetScrTile(w->layer, (u8)(1 + i), 1, Entry(w, tiles[i] + LOWER_HALF, w->palette));
  }
}

void DrawSignal(InfoWin *w) {
  InfoWin_LoadScreen(TILE_SIGNAL, w->palette, 19, 0, 7, 2);
  if (!Has(w, INFOWIN_SIGNAL_PULSING)) {
    // A new beacon lights the icon with pair 1 even when no signal is shown.
    InfoWin_LoadPalette(10, InfoWin_GetSignalColors(Has(w, INFOWIN_SIGNAL_SHOWN | INFOWIN_NEW_BEACON) ? 1 : 0), 2);
    return;
  }
  // At 30 updates a second the step doubles, so a full pulse takes the same time as at 60.
  w->pulse = (u8)(w->pulse + (GCTX_HIDGetUpdateRate() == 30 ? 2 : 1));
  if (w->pulse >= PULSE_STEPS) w->pulse = 0;
  if (w->pulse >= PULSE_LIT) {
    InfoWin_LoadPalette(10, InfoWin_GetSignalColors(0), 2);
    return;
  }
  // Folds the low four bits of the pulse into a triangle: f climbs from 0 to 7 over steps 0 to 7,
  // peaks at 8 on step 8 and falls to 1 on step 15. That makes four swells in the 64 lit steps.
  const s32 e = (w->pulse & 15) - 8;
  const s32 f = 8 - ((w->pulse & 8) ? e : -e);
  u16 greys[2];
  // The ranges are 6 to 19 and 9 to 31, so both fit a five-bit colour channel. At pulse 4, f is 4
  // and the levels are 12 and 20.
  const s32 levels[2] = {f * 13 / 8 + 6, f * 22 / 8 + 9};
  for (int i = 0; i < 2; i++) greys[i] = (u16)(levels[i] | levels[i] << 5 | levels[i] << 10);
  InfoWin_LoadPalette(10, greys, 2);
}

void DrawBattery(const InfoWin *w) {
  // Clamps the level to 5, the last index of kBatteryIcon.
  const u32 level = w->battery < 6 ? w->battery : 5;
  // Without Qvw only two icons are used: 5 for a full level, 4 for anything lower.
  const u32 icon = OS_IsRunOnQvw() ? kBatteryIcon[level] : level == 5 ? 5u : 4u;
  const u32 t = info_win_BATTERY_TILES[icon];
  QJL_BGSysSetScrTile(w->layer, 28, 0, Entry(w, t, w->palette));
  // The right half is the left tile flipped horizontally, so the sheet needs only one half of each
  // icon.
  QJL_BGSysSetScrTile(w->layer, 29, 0, (u16)(Entry(w, t, w->palette) | MIRRORED));
  QJL_BGSysSetScrTile(w->layer, 28, 1, Entry(w, t + LOWER_HALF, w->palette));
  QJL_BGSysSetScrTile(w->layer, 29, 1, (u16)(Entry(w, t + LOWER_HALF, w->palette) | MIRRORED));
  const u16 white = BATTERY_COLOUR;
  InfoWin_LoadPalette(BATTERY_COLOUR_INDEX, &white, 1);
}

} // namespace

void InfoWin_Init(u8 layer, u8 paletteNumber, GameData *gameData, HeapID heap) {
  auto *w = (InfoWin *)QJL_HeapAllocate(heap, sizeof(InfoWin), TRUE, info_win_sFileName, __LINE__);
  // The instance must be set before InfoWin_LoadGraphics, which stores the character offset
  // through Bar(); the drawing and InfoWin_Exit depend on that offset.
  info_win_sInstance = w;
  w->layer = layer;
  w->palette = (u8)(paletteNumber & 15);
  InfoWin_LoadGraphics(layer, w->palette, heap);
  w->vblankTask = QJL_VBlankTCBAdd(InfoWin_VBlankTask, w, VBLANK_PRIORITY);
  w->battery = GCTX_HIDGetBatteryLevel();
  if (gameData) {
    w->friendList = GameData_GetWifiList(gameData);
    w->haloxOn = Config_GetHaloxOn((const Config *)getTrainerDataBlkAddress(GameData_GetSaveControl(gameData)));
  }
  InfoWin_Update();
  // A plain assignment, made after the update so that it replaces whatever flags the update left;
  // the first V-blank then draws from a full set of requests.
  w->flags = INFOWIN_REQ_ALL;
}

void InfoWin_LoadGraphics(u8 layer, u8 paletteNumber, HeapID heap) {
  InfoWin *w = Bar();
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(BAR_ARCHIVE, heap);
  const s32 first = (s32)QJL_BGSysAllocChar(layer, BAR_CHAR_BYTES, FALSE);
  // Works without a bar too: the graphics are still loaded, but the offset is not recorded.
  if (w) w->charOffset = first;
  // Layers 0 to 3 belong to the main screen, the rest to the sub screen. A palette is 16 colours
  // of 2 bytes, so palette 9 starts at byte 288.
  QJL_G2DIOLoadArcVCLR(arc, BAR_PALETTE, layer < 4 ? G2DIO_PLTT_MAIN_BG : G2DIO_PLTT_SUB_BG, 0, paletteNumber * 32, 32,
                       heap);
  QJL_BGSysLoadArcVCGRStatic(arc, BAR_CHARS, layer, (u32)first, BAR_CHAR_BYTES, FALSE, heap);
  QJL_ArcToolFree(arc);
  // Blanks both rows first, so columns that no icon covers show the blank glyph.
  QJL_BGSysFillScrArea(layer, (u16)(first + TILE_BLANK), 0, 0, BAR_COLUMNS, 1, paletteNumber);
  QJL_BGSysFillScrArea(layer, (u16)(first + TILE_BLANK + LOWER_HALF), 0, 1, BAR_COLUMNS, 1, paletteNumber);
  QJL_BGSysLoadScr(layer);
}

void InfoWin_UpdateClock(void) {
  InfoWin *w = Bar();
  if (!w) return;
  RTC_Time t{};
  RTC_GetCachedTime(&t);
  // The colon is lit on odd seconds and dark on even ones, so the clock is redrawn once a second
  // even within the same minute.
  const u32 colon = t.second & 1;
  if (t.hour != w->hour || t.minute != w->minute || colon != w->colon) Request(w, INFOWIN_REQ_CLOCK);
  // The remainders keep the digits, and so the tile numbers DrawClock derives from them, within
  // the glyphs.
  w->hour = (u8)(t.hour % 24);
  w->minute = (u8)(t.minute % 60);
  w->colon = colon;
}

void InfoWin_Update(void) {
  InfoWin *w = Bar();
  if (!w) return;
  InfoWin_UpdateClock();
  // The increment comes before the test, so the battery is read on the 61st update and the count
  // starts again at 0.
  if (++w->frameCounter > BATTERY_READ_AFTER) {
    const u8 level = GCTX_HIDGetBatteryLevel();
    if (level != w->battery) Request(w, INFOWIN_REQ_BATTERY);
    w->battery = level;
    w->frameCounter = 0;
  }
  const QJL_Net *net = nullptr;
  u32 peers = 0;
  BOOL wifi = FALSE;
  if (QJL_NetIsInitialized()) {
    net = QJL_NetGetInitData();
    peers = QJL_NetGetNegotiatedCount();
    wifi = QJL_NetIsWifi();
  }
  s32 state;
  // Without an initialized net system, peers is 0 and wifi is FALSE, so the scanner decides. A
  // negotiated count of 1 is not a connection either.
  if (peers > 1 || wifi) {
    if (!net) return;
    state = ConnectedState(w, net);
  } else {
    state = ScanningState(w);
  }
  if (state != w->connection) {
    Request(w, INFOWIN_REQ_CONNECTION);
    w->connection = state;
  }
}

void InfoWin_Exit(void) {
  InfoWin *w = Bar();
  if (!w) return;
  // The task holds w as its work pointer, so it goes before the block is freed; the characters go
  // next, since their layer and offset are read from w.
  QJL_TCBRemove(w->vblankTask);
  QJL_BGSysFreeCharMemory(w->layer, (u32)w->charOffset, BAR_CHAR_BYTES);
  QJL_HeapFree(w);
  // Clearing the pointer turns later updates and draws into no-ops.
  info_win_sInstance = nullptr;
}

BOOL InfoWin_IsFlagSet(u16 mask) { return Bar() && (Bar()->flags & mask) != 0; }

void InfoWin_LoadScreen(u16 firstTile, u8 paletteNumber, u8 x, u8 y, u8 width, u8 height) {
  const InfoWin *w = Bar();
  if (!w) return;
  // Rows step by 16 in the sheet: the 7 by 2 signal icon at tile 32 uses tiles 32 to 38 and 48 to
  // 54. This only sets the entries; the V-blank task loads the screen afterwards.
  for (u8 j = 0; j < height; j++)
    for (u8 i = 0; i < width; i++)
      QJL_BGSysSetScrTile(w->layer, (u8)(x + i), (u8)(y + j), Entry(w, firstTile + i + 16u * j, paletteNumber));
}

void InfoWin_LoadPalette(u8 colourIndex, const u16 *colours, u8 count) {
  const InfoWin *w = Bar();
  if (!w) return;
  // Size and offset are in bytes: palette 9, colour 10 is (144 + 10) * 2 = 308.
  QJL_BGSysUploadStdPalette(w->layer, colours, (u16)(count * 2), (u16)((w->palette * 16 + colourIndex) * 2));
}

const u16 *InfoWin_GetSignalColors(u32 index) { return info_win_SIGNAL_COLORS[index & 1]; }

void InfoWin_VBlankTask(QJL_TCB *, void *work) {
  auto *w = (InfoWin *)work;
  bool drawn = false;
  if (Has(w, INFOWIN_REQ_CLOCK)) DrawClock(w);
  if (Has(w, INFOWIN_REQ_NOTICE)) {
    const bool variant = Has(w, INFOWIN_NOTICE_VARIANT);
    // The table mixes tiles and colours: entries 0 and 1 are the notice's first tiles, 2-3 and 4-5
    // its colour pairs, 6 and 7 the connection's first tiles.
    InfoWin_LoadScreen(info_win_ICON_TABLE[variant ? 1 : 0], w->palette, 9, 0, 3, 2);
    InfoWin_LoadPalette(6, &info_win_ICON_TABLE[variant ? 4 : 2], 2);
  }
  if (Has(w, INFOWIN_REQ_CONNECTION)) {
    const u32 state = w->connection ? 1 : 0;
    InfoWin_LoadScreen(info_win_ICON_TABLE[6 + state], w->palette, 13, 0, 6, 2);
    InfoWin_LoadPalette(8, info_win_CONNECTION_COLORS[state], 2);
  }
  if (Has(w, INFOWIN_REQ_SIGNAL)) DrawSignal(w);
  if (Has(w, INFOWIN_REQ_BATTERY)) DrawBattery(w);
  // Must be read before the requests are cleared below. One screen load then serves whatever was
  // drawn.
  drawn = Has(w, INFOWIN_REQ_CLOCK | INFOWIN_REQ_NOTICE | INFOWIN_REQ_CONNECTION | INFOWIN_REQ_SIGNAL |
                     INFOWIN_REQ_BATTERY);
  w->flags = (u16)(w->flags & ~(INFOWIN_REQ_ALL));
  if (drawn) QJL_BGSysLoadScr(w->layer);
}

} // namespace QZ_NS
