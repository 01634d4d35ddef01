// The hub's three beacon lamps and ten beacon dots: five blink patterns,
// each lamp's choice of colour and pattern from what the radio hears, the
// lamp colour of each frame, and the favourite colours of the last beacons.
#include "m2/halox_sw.h"

#include <initializer_list>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/arc.h"
#include "m2/cl_act.h"
#include "m2/colosseum_battle.h"
#include "m2/g2d_io.h"
#include "m2/game_beacon.h"
#include "m2/game_data.h"
#include "m2/palette_fade.h"
#include "m2/services.h"
#include "m2/wih_xnc.h"

#include "g2d/g2d_data.h"

namespace QZ_NS {

// A lamp's counter reaching its pattern's length makes UpdatePatterns choose again for that lamp,
// so these lengths set how often a lamp can change.
QZ_MACHDATA static u16 sPatternLengths[HALOX_PATTERNS];
QZ_ASSET(QZ_GAME_CODE, "halox_lamp_sPatternLengths", sPatternLengths, "u16")
QZ_MACHDATA static u8 sBlinkFractions[29];
QZ_ASSET(QZ_GAME_CODE, "halox_lamp_sBlinkFractions", sBlinkFractions, "u8")
QZ_MACHDATA static u8 sDoubleBlinkFractions[33];
QZ_ASSET(QZ_GAME_CODE, "halox_lamp_sDoubleBlinkFractions", sDoubleBlinkFractions, "u8")
QZ_MACHDATA static u8 sLightFractions[13];
QZ_ASSET(QZ_GAME_CODE, "halox_lamp_sLightFractions", sLightFractions, "u8")
QZ_MACHDATA static u32 sWirelessBits[3];
// One status mask for each turn of the rotation in Choose; sWirelessPalettes holds at the same
// index the colour lamp 1 takes for it.
QZ_ASSET(QZ_GAME_CODE, "halox_lamp_sWirelessBits", sWirelessBits, "u32")
QZ_MACHDATA static u32 sWirelessPalettes[3];
QZ_ASSET(QZ_GAME_CODE, "halox_lamp_sWirelessPalettes", sWirelessPalettes, "u32")

namespace {

enum : u8 { QUICK = 0, SLOW = 1, DOUBLE = 2, FAST = 3, LIGHT = 4 };

// Sprite colour 45 is entry 13 of palette 2, and the next lamps lie 16 colours on, at 61 and 77.
// The dots start at 81, entry 1 of palette 5. STATUS_ACCESS is the union of the four bits from
// 0x40 to 0x200.
enum : u32 {
  LAMP_COLOUR_FILE = 13,
  SPRITE_COLOUR_FILE = 14,  // + gender
  LAMP_COLOUR_FIRST = 45,
  DOT_COLOUR_FIRST = 144,
  DOT_SPRITE_COLOUR = 81,
  STATUS_CALL = 0x8,
  STATUS_LOCAL = 0x3C,
  STATUS_CONFIGURED = 0x40,
  STATUS_HOT_SPOT = 0x80,
  STATUS_OPEN = 0x100,
  STATUS_LOCKED = 0x200,
  STATUS_ACCESS = 0x3C0,
  INTRUDE_ALERT = 3,
  NO_NEW = 30,
  DOT_STEPS = 30,
  FAVOURITE_COLOURS = 16,
};

constexpr u8 kPatternStarts[HALOX_PATTERNS] = {0, 12, 3, 0, 0};
constexpr u8 kPatternLoops[HALOX_PATTERNS] = {1, 1, 1, 1, 0};

// Staggers the lamps: lamp 1 starts at 0, lamp 2 at the start value and lamp 0 at twice that. SLOW
// therefore starts at 24, 0 and 12, so lamp 0 runs ahead of the others.
void InitPattern(HaloxSw *w, u32 p) {
  HaloxPattern &r = w->patterns[p];
  const u16 s = kPatternStarts[p];
  r.counters[0] = (u16)(2 * s);
  r.counters[1] = 0;
  r.counters[2] = s;
  r.length = sPatternLengths[p];
  r.loops = kPatternLoops[p];
  r.active = 1;
}

struct Choice {
  HaloxSw *w;
  u32 pattern, lamp;
  BOOL startUp;
  // A rule takes effect only if it names the pattern and lamp now being chosen; otherwise nothing
  // changes. At start-up every rule counts as QUICK, so the QUICK pass accepts them all and the
  // last one for the lamp wins.
  BOOL Offer(u32 l, u32 c, u8 p) {
    if (startUp) p = QUICK;
    if (p != pattern || l != lamp) return FALSE;
    w->lampChosen[lamp] = (u16)c;
    w->lampPattern[lamp] = p;
    return TRUE;
  }
};

void Choose(HaloxSw *w, u32 pattern, u32 lamp, BOOL startUp, BOOL alert) {
  const u32 status = WihXnc_GetStatus(w->gameData ? GameData_GetWifiList(w->gameData) : nullptr);
  const u32 intrude = Intrude_GetAlertState();
  Choice c{w, pattern, lamp, startUp};
  BOOL call = FALSE;
  if (alert) {
    if (intrude == INTRUDE_ALERT) {
      c.Offer(1, 3, FAST);
    } else if (status & STATUS_CALL) {
      c.Offer(1, 2, FAST);
      call = TRUE;
    }
  }
  // The outer lamps light up and the return keeps the rules below from replacing that choice.
  if (call) {
    c.Offer(0, 5, LIGHT);
    c.Offer(2, 5, LIGHT);
    return;
  }
  if (status & STATUS_CONFIGURED) c.Offer(2, 3, DOUBLE);
  else if (status & STATUS_OPEN) c.Offer(2, 0, DOUBLE);
  else if (status & STATUS_HOT_SPOT) c.Offer(2, 1, DOUBLE);
  else if (status & STATUS_LOCKED) c.Offer(2, 0, DOUBLE);
  if (intrude == 0) {
    BOOL took = FALSE;
    // Tries the three kinds, beginning after the one shown last. Three failed turns bring the
    // rotation back to where it was, so only an accepted offer moves it: from 1 the order is 2, 0,
    // 1.
    for (u32 t = 0; t < 3 && !took; t++) {
      w->rotation = (u8)((w->rotation + 1) % 3);
      const u32 kind = w->rotation;
      if (!(status & sWirelessBits[kind]) && !(kind == 2 && w->newBeacon)) continue;
      if (c.Offer(1, sWirelessPalettes[kind], DOUBLE)) {
        // Cleared only once the lamp has taken the colour, which lets UpdateDots look for the next
        // new beacon.
        if (kind == 2) w->newBeacon = 0;
        took = TRUE;
      }
    }
    if (!took) c.Offer(1, 8, SLOW);
  } else if (intrude != INTRUDE_ALERT) {
    c.Offer(1, 3, DOUBLE);
  }
  c.Offer(0, 6, SLOW);
  if (!(status & STATUS_ACCESS)) c.Offer(2, 7, SLOW);
  if (!(status & STATUS_LOCAL)) c.Offer(1, 8, SLOW);
}

// The rising order matters: a later pattern that fits overwrites an earlier one. Lamp 1 may get
// colour 8 in the SLOW pass and then a wireless colour in the DOUBLE pass.
void ChooseAll(HaloxSw *w, u32 first, u32 last, BOOL startUp, BOOL alert) {
  for (u32 p = first; p <= last; p++)
    for (u32 l = 0; l < HALOX_LAMPS; l++) Choose(w, p, l, startUp, alert);
}

u32 Channel(u16 colour, u32 shift) { return (colour >> shift) & 0x1F; }

void WriteSpriteColour(HaloxSw *w, u32 index, u16 colour) {
  // Until the fade buffers exist the colour is dropped. Afterwards it goes into both buffers, so
  // they agree on this entry.
  if (!w->fade || !PaletteFade_GetFadedBuffer(w->fade, HALOX_FADE_OBJ)) return;
  PaletteFade_GetUnfadedBuffer(w->fade, HALOX_FADE_OBJ)[index] = colour;
  PaletteFade_GetFadedBuffer(w->fade, HALOX_FADE_OBJ)[index] = colour;
}

void SetLampFraction(HaloxSw *w, u32 lamp, u32 f) {
  if (f > 31) f = 31;
  const u16 rest = w->lampRest[lamp];
  const u32 number = w->lampChosen[lamp];
  const u16 chosen = number < HALOX_LAMP_COLOURS ? w->lampColours[number] : w->lampColours[0];
  u16 out = 0;
  for (u32 shift : {0u, 5u, 10u}) {
    const s32 r = (s32)Channel(rest, shift), c = (s32)Channel(chosen, shift);
    // Mixes each 5-bit channel on its own. Rest 4, chosen 20 and fraction 15 give 4 + 240 / 31 =
    // 11. With the fraction held to 31 the result stays between the two colours and cannot spill
    // into the next channel.
    out = (u16)(out | (u32)(r + ((c - r) * (s32)f) / 31) << shift);
  }
  w->lampCurrent[lamp] = out;
  WriteSpriteColour(w, LAMP_COLOUR_FIRST + 16 * lamp, out);
}

// A palette file's colours [first, first + count) into out; colours past
// the file stay as they were.
void ReadColours(QJL_ArcTool *arc, u32 file, u32 first, u32 count, u16 *out) {
  if (!arc) return;
  G2dPaletteData *p = nullptr;
  void *data = QJL_G2DIOReadVCLRArc(arc, file, &p, (HeapID)((u32)HALOX_HEAP | (u32)HEAPID_TAIL));
  if (!data) return;
  const u32 have = p ? p->szByte / 2 : 0;
  const u16 *colours = p ? (const u16 *)p->pRawData : nullptr;
  for (u32 i = 0; i < count; i++)
    if (first + i < have) out[i] = colours[first + i];
  QJL_HeapFree(data);
}

}  // namespace

void HaloxLamp_Load(HaloxSw *w) {
  for (u32 l = 0; l < HALOX_LAMPS; l++)
    ReadColours(w->archive, SPRITE_COLOUR_FILE + w->gender, LAMP_COLOUR_FIRST + 16 * l, 1, &w->lampRest[l]);
  // Takes the first colour of each 16-colour row, so a lamp colour number is a row number.
  for (u32 c = 0; c < HALOX_LAMP_COLOURS; c++) ReadColours(w->archive, LAMP_COLOUR_FILE, 16 * c, 1, &w->lampColours[c]);
  ReadColours(w->archive, LAMP_COLOUR_FILE, DOT_COLOUR_FIRST, HALOX_DOT_COLOURS, w->dotColours);
  for (u32 l = 0; l < HALOX_LAMPS; l++) w->lampCurrent[l] = w->lampRest[l];
}

void HaloxLamp_InitNormal(HaloxSw *w) {
  for (u32 p = 0; p < HALOX_PATTERNS; p++) InitPattern(w, p);
  w->patterns[QUICK].active = 0;
  ChooseAll(w, 0, HALOX_PATTERNS - 1, FALSE, FALSE);
}

// Only QUICK runs at first; the other four patterns wait until UpdatePatterns sees it end.
void HaloxLamp_InitStartUp(HaloxSw *w) {
  for (u32 p = 0; p < HALOX_PATTERNS; p++) InitPattern(w, p);
  for (u32 p = 1; p < HALOX_PATTERNS; p++) w->patterns[p].active = 0;
  ChooseAll(w, 0, HALOX_PATTERNS - 1, TRUE, w->alertOn);
}

void HaloxLamp_UpdatePatterns(HaloxSw *w) {
  BOOL quickEnded = FALSE;
  for (u32 p = 0; p < HALOX_PATTERNS; p++) {
    HaloxPattern &r = w->patterns[p];
    if (r.active)
      for (u16 &n : r.counters)
        if (n < r.length) n++;
    for (u32 l = 0; l < HALOX_LAMPS; l++) {
      const BOOL reached = r.counters[l] >= r.length;
      if (reached || w->repickLamps) {
        Choose(w, p, l, FALSE, w->alertOn);
        if (p == QUICK) quickEnded = TRUE;
      }
      // LIGHT does not loop: its counter stays at the length, so the lamp holds its last colour
      // and is chosen again every frame.
      if (reached && r.loops) r.counters[l] = 0;
    }
  }
  // Hands over from the start-up blink to the other patterns. A repick also comes through here, so
  // an alert cuts the start-up blink short.
  if (quickEnded) {
    for (u32 p = 1; p < HALOX_PATTERNS; p++) w->patterns[p].active = 1;
    ChooseAll(w, 1, HALOX_PATTERNS - 1, FALSE, w->alertOn);
    w->patterns[QUICK].active = 0;
  }
  w->repickLamps = 0;
}

void HaloxLamp_UpdateLamps(HaloxSw *w) {
  for (u32 l = 0; l < HALOX_LAMPS; l++) {
    const u32 p = w->lampPattern[l] < HALOX_PATTERNS ? (u32)w->lampPattern[l] : (u32)QUICK;
    // Outside a pattern's frame window the lamp keeps its last colour. The scaling spreads the
    // window over the table: SLOW at frame 62 reads entry 50 * 28 / 100 = 14, and at frame 112 the
    // last entry, 28.
    const u32 n = w->patterns[p].counters[l];
    switch (p) {
    case QUICK:
      if (n <= 20) SetLampFraction(w, l, sBlinkFractions[((n % 10) * 28) / 10]);
      break;
    case SLOW:
      if (n >= 12 && n <= 112) SetLampFraction(w, l, sBlinkFractions[((n - 12) * 28) / 100]);
      break;
    case DOUBLE:
      if (n >= 8 && n <= 78) SetLampFraction(w, l, sDoubleBlinkFractions[((n - 8) * 32) / 70]);
      break;
    case FAST:
      if (n >= 4 && n <= 36) SetLampFraction(w, l, sBlinkFractions[(((n - 4) % 8) * 28) / 8]);
      break;
    default:
      if (n <= 15) SetLampFraction(w, l, sLightFractions[(n * 12) / 15]);
      break;
    }
  }
}

void HaloxLamp_AllOut(HaloxSw *w) {
  for (u32 l = 0; l < HALOX_LAMPS; l++) SetLampFraction(w, l, 0);
}

// This also removes the stagger of InitPattern, so all lamps then blink in step.
void HaloxLamp_ResetCounters(HaloxSw *w) {
  for (HaloxPattern &r : w->patterns)
    for (u16 &n : r.counters) n = 0;
}

void HaloxLamp_UpdateDots(HaloxSw *w) {
  if (!w->hubOn || HaloxSw_IsCalled(w)) return;
  if (!w->newBeacon) {
    u32 cursor = 0;
    if (GameBeaconSys_GetNextNew(&cursor) < NO_NEW) w->newBeacon = 1;
  }
  s32 index = (s32)GameBeaconSys_GetReceiveCount() - 1;
  u32 filled = 0;
  // Walks from the newest beacon to older ones. A missing beacon uses up a step but no dot, hence
  // the separate limit of 30 steps. With three beacons received, the first three dots take their
  // colours and the other seven get colour 16, the one after the favourites.
  for (u32 step = 0; step < DOT_STEPS && filled < HALOX_DOTS; step++, index--) {
    if (index < 0) {
      WriteSpriteColour(w, DOT_SPRITE_COLOUR + filled++, w->dotColours[FAVOURITE_COLOURS]);
      continue;
    }
    const GameBeacon *b = GameBeaconSys_GetRecent((u32)index);
    if (!b) continue;
    // The colour comes from another machine's beacon: only its 16 are read.
    WriteSpriteColour(w, DOT_SPRITE_COLOUR + filled++, w->dotColours[GameBeacon_GetFavoriteColor(b) % FAVOURITE_COLOURS]);
    if (!w->beaconShown) {
      if (ClActor *s = w->sprites[HALOX_SPR_BEACON]) ClActor_SetVisible(s, TRUE);
      w->beaconShown = 1;
    }
  }
}

}  // namespace QZ_NS
