// The information bar: Update decides what changed and marks it, the
// V-blank task redraws the marked parts into the layer's screen and palette.
#include "m2/info_win.h"

#include <cstdlib>

#include "host/asset.h"
#include "base/machine_mem.h"
#include "os/os_system.h"

#include "m2/bg_sys.h"
#include "m2/g2d_io.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/rtc_cache.h"
#include "m2/services.h"
#include "m2/wih_xnc.h"

namespace QZ_NS {

// Keeps a two-row status bar with a clock, wireless, communication, signal and battery indicators.
// InfoWin_Update compares the current time, network and battery values with those held in the
// shared InfoWin and sets a mark for what must be redrawn. InfoWin_VBlank, the task that
// InfoWin_Init adds, draws the marked parts and clears their marks. Both reach the bar through
// sInfoWin and do nothing while it is null. InfoWin_Init must therefore run first, and
// InfoWin_Exit ends the cycle.
enum : u32 {
  ARC_INFOWIN = 49,
  CHAR_BYTES = 4096,
  TASK_PRIORITY = 1,
  CHAR_BLANK_TOP = 15,
  CHAR_COLON_TOP = 11,
  CHAR_SIGNAL = 32,
  BOTTOM = 16,  // the bottom half of a character sits one row of 16 below
  COL_CLOCK = 1,
  COL_WIRELESS = 9,
  COL_COMM = 13,
  COL_SIGNAL = 19,
  COL_BATTERY = 28,
  COLOUR_WIRELESS = 6,
  COLOUR_COMM = 8,
  COLOUR_SIGNAL = 10,
  COLOUR_BATTERY = 13,
  BATTERY_FRAMES = 60,
  PULSE_WRAP = 80,
  NO_BEACON = 30,
  KIND_WIRELESS = 3,
  GAME_ID_PULSE = 53,
  INIT_KIND_AT = 165,
  INIT_GAME_AT = 167,
  HFLIP = 0x400,
};

// Edition data: first characters of the indicators' states, their colours
// (two per state), the battery characters by icon and, on the successor
// console, the battery icon by level.
QZ_MACHDATA static u16 sWirelessTiles[2];
QZ_MACHDATA static u16 sWirelessColors[2][2];
QZ_MACHDATA static u16 sWifiTiles[2];
QZ_MACHDATA static u16 sWifiColors[2][2];
QZ_MACHDATA static u16 sSignalColors[2][2];
QZ_MACHDATA static u16 sBatteryColor[1];
QZ_MACHDATA static u16 sBatteryChars[6];
QZ_MACHDATA static u8 sBatteryIconMap[6];
QZ_ASSET(QZ_GAME_CODE, "info_win_sWirelessTiles", sWirelessTiles, "u16")
QZ_ASSET(QZ_GAME_CODE, "info_win_sWirelessColors", sWirelessColors, "u16")
QZ_ASSET(QZ_GAME_CODE, "info_win_sWifiTiles", sWifiTiles, "u16")
QZ_ASSET(QZ_GAME_CODE, "info_win_sWifiColors", sWifiColors, "u16")
QZ_ASSET(QZ_GAME_CODE, "info_win_sSignalColors", sSignalColors, "u16")
QZ_ASSET(QZ_GAME_CODE, "info_win_sBatteryColor", sBatteryColor, "u16")
QZ_ASSET(QZ_GAME_CODE, "info_win_sBatteryChars", sBatteryChars, "u16")
QZ_ASSET(QZ_GAME_CODE, "info_win_sBatteryIconMap", sBatteryIconMap, "u8")

QZ_MACHBSS InfoWin *sInfoWin;

// Packs a screen entry: the character in the low 10 bits, the flip bit above it, the palette slot
// in the top four bits. With charBase 0x100, character 5 in slot 14 gives 0xE105. A slot above 15
// would not fit.
static u16 Entry(const InfoWin *w, u32 character, bool flip = false) {
  return (u16)(((w->charBase + character) & 0x3FF) | (flip ? (u32)HFLIP : 0u) | (u32)w->paletteSlot << 12);
}

// A w x h block of the bar's characters from `first` at column `col`.
static void Block(const InfoWin *w, u32 first, u32 col, u32 width, u32 height) {
  // Holds 16 entries, so width times height must not pass that; the widest caller, the signal,
  // uses 7 x 2 = 14.
  u16 cells[2 * 8];
  for (u32 row = 0; row < height; row++)
    for (u32 x = 0; x < width; x++) cells[row * width + x] = Entry(w, first + x + BOTTOM * row);
  QJL_BGSysLoadScrArea(w->layer, (u8)col, 0, (u8)width, (u8)height, cells, 0, 0, (u8)width, (u8)height);
}

// A palette slot is 16 colours of two bytes, hence the 32. Slot 2 with first colour 6 starts at
// byte 64 + 12 = 76.
static void Colours(const InfoWin *w, u32 first, const u16 *colours, u32 count) {
  QJL_BGSysUploadStdPalette(w->layer, colours, count * 2, w->paletteSlot * 32u + first * 2);
}

static void DrawClock(const InfoWin *w) {
  // The top half of digit d is character d + 1. An hour below 10 gets a blank instead of a leading
  // zero, while minutes keep theirs: 9:05 gives 15, 10, colon or blank, 1, 6.
  const u32 top[5] = {
      w->hour < 10 ? (u32)CHAR_BLANK_TOP : w->hour / 10 + 1u,
      w->hour % 10 + 1u,
      w->colonOn ? (u32)CHAR_COLON_TOP : (u32)CHAR_BLANK_TOP,
      w->minute / 10 + 1u,
      w->minute % 10 + 1u,
  };
  // The first five cells are the upper row and the next five the lower, matching the 5 x 2 area
  // loaded below.
  u16 cells[10];
  for (u32 i = 0; i < 5; i++) {
    cells[i] = Entry(w, top[i]);
    cells[5 + i] = Entry(w, top[i] + BOTTOM);
  }
  QJL_BGSysLoadScrArea(w->layer, COL_CLOCK, 0, 5, 2, cells, 0, 0, 5, 2);
}

// Puts the same level in all three five-bit channels, so g must stay within 0 to 31.
static u16 Grey(u32 g) { return (u16)(g | g << 5 | g << 10); }

// Also advances the pulse, so the animation moves only when the signal is marked; InfoWin_Update
// has to mark it again for every step.
static void DrawSignal(InfoWin *w) {
  Block(w, CHAR_SIGNAL, COL_SIGNAL, 7, 2);
  const u16 *colours = sSignalColors[(w->flags & (INFOWIN_SIGNAL_ACTIVE | INFOWIN_BEACON_NOTICE)) ? 1 : 0];
  u16 greys[2];
  if (w->flags & INFOWIN_SIGNAL_PULSE) {
    // A double step at an update rate of 30 covers the same ground per second as single steps at
    // 60.
    w->pulse = (u8)((w->pulse + (GCTX_HIDGetUpdateRate() == 30 ? 2 : 1)) % PULSE_WRAP);
    colours = sSignalColors[0];
    // Counts 0 to 63 make four waves of 16; 64 to 79 are a pause in the first colour pair.
    if (w->pulse / 16 <= 3) {
      // k climbs from 0 to 8 at the middle of a wave and falls back to 1 at p = 15. The greys thus
      // run from 6 to 19 and from 9 to 31, the most a channel holds.
      const s32 p = w->pulse % 16, k = 8 - std::abs(p - 8);
      greys[0] = Grey((u32)(k * 13 / 8 + 6));
      greys[1] = Grey((u32)(k * 22 / 8 + 9));
      colours = greys;
    }
  }
  Colours(w, COLOUR_SIGNAL, colours, 2);
}

// On the successor console the level picks an icon from the map, with levels past the end using
// the last entry. Elsewhere only level 5 gets icon 5, and the rest share icon 4.
static void DrawBattery(const InfoWin *w) {
  u32 icon;
  if (OS_IsRunOnQvw())
    icon = w->battery < 6 ? sBatteryIconMap[w->battery] : sBatteryIconMap[5];
  else
    icon = w->battery == 5 ? 5 : 4;
  const u32 c = sBatteryChars[icon < 6 ? icon : 5];
  // The right column is the left one mirrored, so each icon needs just one column of characters.
  const u16 cells[4] = {Entry(w, c), Entry(w, c, true), Entry(w, c + BOTTOM), Entry(w, c + BOTTOM, true)};
  QJL_BGSysLoadScrArea(w->layer, COL_BATTERY, 0, 2, 2, cells, 0, 0, 2, 2);
  Colours(w, COLOUR_BATTERY, sBatteryColor, 1);
}

static void InfoWin_VBlank(QJL_TCB *, void *) {
  InfoWin *w = sInfoWin;
  if (!w) return;
  // Takes the marks once, so that the same set decides what is drawn and what is cleared at the
  // end.
  const u16 marks = w->flags & INFOWIN_MARK_ALL;
  if (marks & INFOWIN_MARK_CLOCK) DrawClock(w);
  if (marks & INFOWIN_MARK_WIRELESS) {
    const u32 mode = (w->flags & INFOWIN_WIRELESS_ON) ? 1 : 0;
    Block(w, sWirelessTiles[mode], COL_WIRELESS, 3, 2);
    Colours(w, COLOUR_WIRELESS, sWirelessColors[mode], 2);
  }
  if (marks & INFOWIN_MARK_COMM) {
    const u32 on = w->commOn ? 1 : 0;
    Block(w, sWifiTiles[on], COL_COMM, 6, 2);
    Colours(w, COLOUR_COMM, sWifiColors[on], 2);
  }
  if (marks & INFOWIN_MARK_SIGNAL) DrawSignal(w);
  if (marks & INFOWIN_MARK_BATTERY) DrawBattery(w);
  // One load of the screen serves however many parts were redrawn, and none happens when nothing
  // was marked.
  if (marks) QJL_BGSysLoadScr(w->layer);
  w->flags &= (u16)~marks;
}

// Sets the mark only on a real change, which spares the V-blank task a redraw when the state stays
// as it was.
static void SetFlag(InfoWin *w, u16 flag, bool on, u16 mark) {
  if (((w->flags & flag) != 0) == on) return;
  w->flags = on ? (u16)(w->flags | flag) : (u16)(w->flags & ~flag);
  w->flags |= mark;
}

// Returns early when already active. The network branch calls this before SignalPulse on each
// update, and resetting the count every time would hold the pulse at its start.
static void SignalActive(InfoWin *w) {
  if (w->flags & INFOWIN_SIGNAL_ACTIVE) return;
  w->flags = (u16)((w->flags | INFOWIN_SIGNAL_ACTIVE | INFOWIN_MARK_SIGNAL) & ~INFOWIN_SIGNAL_PULSE);
  w->pulse = 0;
}

static void SignalOff(InfoWin *w) {
  if (!(w->flags & INFOWIN_SIGNAL_ACTIVE)) return;
  w->flags = (u16)((w->flags | INFOWIN_MARK_SIGNAL) & ~(INFOWIN_SIGNAL_ACTIVE | INFOWIN_SIGNAL_PULSE));
  w->pulse = 0;
}

// Marks the signal on every call, even when already pulsing, because DrawSignal moves the pulse on
// only when it draws. The count is left alone so the wave continues.
static void SignalPulse(InfoWin *w) {
  w->flags |= INFOWIN_SIGNAL_ACTIVE | INFOWIN_SIGNAL_PULSE | INFOWIN_MARK_SIGNAL;
}

static void SetComm(InfoWin *w, bool on) {
  if ((w->commOn != 0) == on) return;
  w->commOn = on;
  w->flags |= INFOWIN_MARK_COMM;
}

void InfoWin_Update(void) {
  InfoWin *w = sInfoWin;
  if (!w) return;
  RTC_Time t;
  RTC_GetCachedTime(&t);
  // The low bit of the seconds shows the colon on odd seconds and hides it on even ones, so the
  // clock is redrawn about once a second.
  const u32 colon = t.second & 1;
  if (t.hour != w->hour || t.minute != w->minute || colon != w->colonOn) {
    w->hour = (u8)t.hour;
    w->afternoon = t.hour > 11;
    w->minute = (u8)t.minute;
    w->colonOn = colon;
    w->flags |= INFOWIN_MARK_CLOCK;
  }
  // The battery is read on every 61st update, since the count must pass 60 before it restarts.
  if (++w->frameCount > BATTERY_FRAMES) {
    const u8 level = GCTX_HIDGetBatteryLevel();
    if (level != w->battery) w->flags |= INFOWIN_MARK_BATTERY;
    w->battery = level;
    w->frameCount = 0;
  }
  // With a network session of more than one member, or over Wi-Fi, the session's init data decides
  // the indicators and the local wireless status below is not consulted.
  if (QJL_NetIsInitialized() && (QJL_NetGetNegotiatedCount() > 1 || QJL_NetIsWifi())) {
    const u8 *init = QJL_NetGetInitData();
    // Without init data the indicators keep their last state; clock and battery have been handled
    // already.
    if (!init) return;
    const u8 kind = init[INIT_KIND_AT];
    SetFlag(w, INFOWIN_WIRELESS_ON, kind == KIND_WIRELESS, INFOWIN_MARK_WIRELESS);
    if (kind == 0 || kind == 4 || kind == 5) {
      SignalActive(w);
      if (init[INIT_GAME_AT] == GAME_ID_PULSE) SignalPulse(w);
    } else {
      SignalOff(w);
    }
    SetComm(w, kind == 1 || kind == 2 || kind == 6);
    return;
  }
  const u32 s = WihXnc_GetStatus(w->wifiList);
  u32 index = 0;
  // While deviceOn is false the beacon system is not asked, and no notice shows.
  const bool notice = w->deviceOn && GameBeaconSys_GetNextNew(&index) != NO_BEACON;
  w->flags = notice ? (u16)(w->flags | INFOWIN_BEACON_NOTICE) : (u16)(w->flags & ~INFOWIN_BEACON_NOTICE);
  // Marked on every pass, because the notice can change the signal's colours without SignalActive
  // or SignalOff seeing any change.
  w->flags |= INFOWIN_MARK_SIGNAL;
  if (!(s & 0x2)) SetFlag(w, INFOWIN_WIRELESS_ON, false, INFOWIN_MARK_WIRELESS);
  // The pulse bits win over the steady ones: a status with both 0x4 and 0x10 set pulses.
  if (s & 0xC)
    SignalPulse(w);
  else if (s & 0x30)
    SignalActive(w);
  else
    SignalOff(w);
  SetComm(w, (s & 0x3C0) != 0);
}

void InfoWin_Init(u32 layer, u32 paletteSlot, GameData *gameData, HeapID heapId) {
  // Only one bar exists at a time; an earlier one is released before its pointer is replaced.
  if (sInfoWin) InfoWin_Exit();
  InfoWin *w = (InfoWin *)QJL_HeapAlloc(heapId, sizeof(InfoWin), TRUE);
  sInfoWin = w;
  w->layer = (u8)layer;
  w->paletteSlot = (u8)paletteSlot;
  const u32 at = QJL_BGSysAllocChar(layer, CHAR_BYTES, TRUE);
  w->charBase = at == BG_NONE ? 0 : at;
  // Layers 0 to 3 take their palette from the main screen's memory, higher ones from the sub
  // screen's.
  QJL_BGSysLoadVCLRDefault(ARC_INFOWIN, 0, layer < 4 ? G2DIO_PLTT_MAIN_BG : G2DIO_PLTT_SUB_BG, paletteSlot * 32u,
                           32, heapId);
  QJL_BGSysLoadVCGRStatic(ARC_INFOWIN, 1, layer, w->charBase, CHAR_BYTES, FALSE, heapId);
  // Blanks both full rows first, so the columns between the indicators show the bar's empty
  // character rather than old screen contents.
  u16 rows[2][32];
  for (u32 x = 0; x < 32; x++) {
    rows[0][x] = Entry(w, CHAR_BLANK_TOP);
    rows[1][x] = Entry(w, CHAR_BLANK_TOP + BOTTOM);
  }
  QJL_BGSysLoadScrArea(layer, 0, 0, 32, 2, rows, 0, 0, 32, 2);
  QJL_BGSysLoadScr(layer);
  w->task = QJL_VBlankTCBAdd(InfoWin_VBlank, w, TASK_PRIORITY);
  // Read now because InfoWin_Update does not look at the battery until its count runs out.
  w->battery = GCTX_HIDGetBatteryLevel();
  if (gameData) {
    w->wifiList = GameData_GetWifiList(gameData);
    w->deviceOn = GameData_IsHaloxOn(gameData);
  }
  InfoWin_Update();
  // Update has just filled in the clock values. Marking everything makes the first V-blank draw
  // the whole bar, whether or not a value changed.
  w->flags = INFOWIN_MARK_ALL;
}

// Removes the task before freeing the bar it draws from. Clearing sInfoWin last makes a second
// Exit, or a late Update, return at once.
void InfoWin_Exit(void) {
  InfoWin *w = sInfoWin;
  if (!w) return;
  if (w->task) QJL_TCBRemove(w->task);
  QJL_BGSysFreeCharMemory(w->layer, w->charBase, CHAR_BYTES);
  QJL_HeapFree(w);
  sInfoWin = nullptr;
}

} // namespace QZ_NS
