// The lower screen's still panels: the picture shown where the hub is not
// owned or not available, and the world tournament's panel with the
// tournament's name and battle style. Neither takes input.
#include "m2/no_gear.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/field_subscreen.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/wih_xnc.h"
#include "m2/zaln.h"
#include "m2/zaln_system.h"

namespace QZ_NS {

// Builds two lower-screen panels that stay unchanged until they are freed. Each create call
// allocates its work area on the heap picked by PanelHeap, turns the layers off, sets them up and
// loads their graphics; the tournament panel also makes text windows and prints two names into
// them. The update calls run an empty step function and poll the wireless helper, and the draw
// calls do nothing. The free calls undo the set-up in an order that keeps each layer until what
// depends on it is gone.
QZ_MACHDATA static QJL_BGSysHeader sNoGearBG6Setup;
QZ_ASSET(QZ_GAME_CODE, "no_gear_sNoGearBG6Setup", sNoGearBG6Setup, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static QJL_BGSysHeader sNoGearBG5Setup;
QZ_ASSET(QZ_GAME_CODE, "no_gear_sNoGearBG5Setup", sNoGearBG5Setup, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static QJL_BGSysHeader sNoGearBG4Setup;
QZ_ASSET(QZ_GAME_CODE, "no_gear_sNoGearBG4Setup", sNoGearBG4Setup, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static u32 sPaletteFileIds[2];
QZ_ASSET(QZ_GAME_CODE, "no_gear_sPaletteFileIds", sPaletteFileIds, "u32")
QZ_MACHDATA static ZalnSubscreenBGSetup sZalnSubscreenBGSetups[ZALN_SUBSCREEN_LAYERS];
QZ_ASSET(QZ_GAME_CODE, "no_gear_sZalnSubscreenBGSetups", sZalnSubscreenBGSetups,
         "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA static ZalnSubscreenFile sZalnSubscreenPalettes[ZALN_SUBSCREEN_LIST_ROWS];
QZ_ASSET(QZ_GAME_CODE, "no_gear_sZalnSubscreenPalettes", sZalnSubscreenPalettes, "u8")
QZ_MACHDATA static ZalnSubscreenFile sZalnSubscreenChars[ZALN_SUBSCREEN_LIST_ROWS];
QZ_ASSET(QZ_GAME_CODE, "no_gear_sZalnSubscreenChars", sZalnSubscreenChars, "u8")
QZ_MACHDATA static ZalnSubscreenFile sZalnSubscreenScreens[ZALN_SUBSCREEN_LIST_ROWS];
QZ_ASSET(QZ_GAME_CODE, "no_gear_sZalnSubscreenScreens", sZalnSubscreenScreens, "u8")
QZ_MACHDATA static ZalnSubscreenWindow sZalnSubscreenWindows[ZALN_SUBSCREEN_WINDOWS + 1];
QZ_ASSET(QZ_GAME_CODE, "no_gear_sZalnSubscreenWindows", sZalnSubscreenWindows, "u8")

namespace {

enum : u32 {
  NO_GEAR_ARCHIVE = 287,
  NO_GEAR_CHARS = 2,
  NO_GEAR_SCREEN = 3,
  ZALN_ARCHIVE = 245,
  FONT_ARC = 23,
  PALETTE_BYTES = 32,
  LAYER_4 = 4,
  LAYER_5 = 5,
  LAYER_6 = 6,
  LAYER_7 = 7,
  END = 255,
};

GameData *Data(GameSystem *system) { return GSYS_GetGameData(system); }

// The field's heap (21 while the field runs), which the lower screen's
// manager was made on.
HeapID PanelHeap(const FieldSubscreen *subscreen) { return subscreen ? (HeapID)subscreen->heapId : (HeapID)NO_GEAR_HEAP; }

void LayersOff() {
  // Hides all four layers first, so that leftovers of the previous screen do not show while the
  // new panel is being loaded.
  for (u32 l = LAYER_4; l <= LAYER_7; l++) QJL_BGSysSetBGEnabled(l, FALSE);
}

void ReleaseLayers() {
  for (u32 l : {LAYER_4, LAYER_5, LAYER_6}) {
    // Releases a layer only if it was really made: the tournament table may leave some out.
    if (QJL_BGSysIsScrHeapExists(l)) QJL_BGSysReleaseBG(l);
    QJL_BGSysSetBGEnabled(l, FALSE);
  }
}

// The wireless helper is asked as the hub asks it; the panels show nothing of it.
void PollWireless(GameSystem *system) { (void)WihXnc_GetStatus(GameData_GetWifiList(Data(system))); }

// Stands in the step field because NoGear_Update calls through it without a null test.
void NoGearIdle(NoGear *) {}

void ZalnEmpty(ZalnSubscreen *) {}

// The priority given here is set after the layer is made, so it replaces the one in the header.
void SetUpLayer(u32 layer, const QJL_BGSysHeader *setup, u32 priority) {
  QJL_BGSysCreateBG(layer, setup, BG_MODE_TEXT);
  QJL_BGSysSetBGPriority(layer, priority);
  QJL_BGSysSetBGEnabled(layer, TRUE);
  QJL_BGSysFillScr(layer, 0);
  QJL_BGSysLoadScr(layer);
}

// A list of up to four rows ended by a first byte of 255.
template <typename F> void EachRow(const ZalnSubscreenFile (&rows)[ZALN_SUBSCREEN_LIST_ROWS], F f) {
  for (const ZalnSubscreenFile &r : rows) {
    // The loop also ends after the fourth row, so a full list needs no end marker.
    if (r.a == END) break;
    f(r);
  }
}

// File numbers count from 0: in an archive of ten files 9 passes and 10 does not. A null archive
// has no files.
bool Has(QJL_ArcTool *arc, u32 file) { return arc && file < QJL_ArcToolGetDataMax(arc); }

void PrintCentred(ZalnSubscreen *w, BmpWin *win, const QJL_StrBuf *text) {
  // A window may be missing because its layer was not made, and the font may have failed; the text
  // is then left out and the panel still works.
  if (!win || !w->font) return;
  const s32 width = (s32)QJL_FontGetBlockWidth(text, w->font, 0);
  // A text 61 pixels wide starts 30 to the left of the centre. The width is signed, so a text too
  // wide for the window gives a negative start and not a huge one.
  QJL_TextRendererDrawToBitmapEx(BmpWin_GetBitmap(win), (s32)ZALN_SUBSCREEN_CENTRE_X - width / 2, 0, text, w->font,
                                 QJL_TextRndPackColour(15, 14, 0));
  // The window's tile numbers go into the layer's map, the map is loaded, and then the drawn
  // pixels are sent as characters. Both parts are needed for the text to show.
  BmpWin_FlushMap(win);
  QJL_BGSysLoadScr(BmpWin_GetBGIndex(win));
  BmpWin_FlushChar(win);
}

} // namespace

// ---------------------------------------------------------------- the hub unavailable

NoGear *NoGear_Create(HaloxSettings *, FieldSubscreen *subscreen, GameSystem *system) {
  const HeapID heapId = PanelHeap(subscreen);
  auto *w = (NoGear *)QJL_HeapAllocate(heapId, sizeof(NoGear), TRUE, __FILE_NAME__, __LINE__);
  // NoGear_Free takes a zero in layer6Chars to mean that no characters were loaded.
  std::memset(w, 0, sizeof *w);
  w->step = NoGearIdle;
  w->heapId = (u16)heapId;
  w->system = system;
  const HeapID heap = (HeapID)w->heapId;
  LayersOff();
  // A lower priority number is drawn in front, so layer 5 lies over layer 4, and layer 6 is at the
  // back.
  SetUpLayer(LAYER_6, &sNoGearBG6Setup, 3);
  SetUpLayer(LAYER_5, &sNoGearBG5Setup, 1);
  SetUpLayer(LAYER_4, &sNoGearBG4Setup, 2);
  // The mask keeps the index within the two palette files.
  const u32 gender = getTrainerGender(GetGameDataPlayerInfo(Data(system))) & 1;
  QJL_BGSysLoadVCLRDefault(NO_GEAR_ARCHIVE, sPaletteFileIds[gender], G2DIO_PLTT_SUB_BG, 0, PALETTE_BYTES, heap);
  // The result packs two numbers: the character position in the low 16 bits and the size in the
  // high 16. For 0x00400010 they are 0x10 and 0x40.
  w->layer6Chars = QJL_BGSysLoadVCGRDynamic(NO_GEAR_ARCHIVE, NO_GEAR_CHARS, LAYER_6, 0, FALSE, heap);
  // Comes after the characters, since the map has to be given the position at which they were
  // placed.
  loadBGScrToVramByVarcNoReserve(NO_GEAR_ARCHIVE, NO_GEAR_SCREEN, LAYER_6, 0, w->layer6Chars & 0xFFFF, 0, FALSE, heap);
  QJL_NetSetIconScreen(0, heap);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  return w;
}

void NoGear_Update(NoGear *w, BOOL) {
  if (!w) return;
  w->step(w);
  PollWireless(w->system);
}

void NoGear_Draw(NoGear *) {}

void NoGear_Free(NoGear *w) {
  if (!w) return;
  // Gives back the same position and size the load returned, and does so while layer 6 still
  // exists.
  if (w->layer6Chars) QJL_BGSysFreeCharMemory(LAYER_6, w->layer6Chars & 0xFFFF, w->layer6Chars >> 16);
  ReleaseLayers();
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, FALSE);
  G2S_BlendNone();
  QJL_HeapFree(w);
}

// ---------------------------------------------------------------- the world tournament

ZalnSubscreen *ZalnSubscreen_Create(HaloxSettings *, FieldSubscreen *subscreen, GameSystem *system) {
  const HeapID heapId = PanelHeap(subscreen);
  auto *w = (ZalnSubscreen *)QJL_HeapAllocate(heapId, sizeof(ZalnSubscreen), TRUE, __FILE_NAME__, __LINE__);
  std::memset(w, 0, sizeof *w);
  w->step = ZalnEmpty;
  w->heapId = (u16)heapId;
  w->system = system;
  const HeapID heap = (HeapID)w->heapId;
  LayersOff();
  for (const ZalnSubscreenBGSetup &s : sZalnSubscreenBGSetups) {
    // Rows whose layer number is out of range are skipped, so the table can hold unused entries.
    if (s.layer >= BG_LAYER_COUNT) continue;
    QJL_BGSysCreateBG(s.layer, &s.header, s.mode);
    QJL_BGSysClearScr(s.layer);
    QJL_BGSysSetBGEnabled(s.layer, s.visible != 0);
  }
  w->font = QJL_FontCreate(FONT_ARC, 0, 0, 0, heap);

  // If the archive cannot be opened the panel carries on without its pictures; the windows and
  // names are still made.
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ZALN_ARCHIVE, heap)) {
    EachRow(sZalnSubscreenPalettes, [&](const ZalnSubscreenFile &r) {
      // A palette is 32 bytes, 16 colours of two bytes. A row with first 2 and count 3 loads 96
      // bytes at offset 64. Here the row's first byte is the palette destination; in the two lists
      // below it is a layer.
      if (Has(arc, r.file)) QJL_G2DIOLoadArcVCLR(arc, r.file, r.a, 0, r.first * 32u, r.count * 32u, heap);
    });
    EachRow(sZalnSubscreenChars, [&](const ZalnSubscreenFile &r) {
      // Loading into a layer that was not made is avoided here and for the maps below.
      if (Has(arc, r.file) && QJL_BGSysIsScrHeapExists(r.a))
        QJL_BGSysLoadArcVCGRStatic(arc, r.file, r.a, r.first, 0, FALSE, heap);
    });
    EachRow(sZalnSubscreenScreens, [&](const ZalnSubscreenFile &r) {
      if (Has(arc, r.file) && QJL_BGSysIsScrHeapExists(r.a))
        QJL_G2DIOLoadVSCRSync(arc, r.file, r.a, 0, r.first, 0, FALSE, heap);
    });
    QJL_ArcToolFree(arc);
  }
  for (u32 i = 0; i < ZALN_SUBSCREEN_WINDOWS; i++) {
    const ZalnSubscreenWindow &d = sZalnSubscreenWindows[i];
    if (d.layer == END) break;
    // Skipping keeps the numbering: the slot stays null from the clearing above, and window 1 is
    // still the style's window even if window 0 is missing.
    if (!QJL_BGSysIsScrHeapExists(d.layer)) continue;
    w->windows[i] = BmpWin_CreateDynamic(d.layer, d.x, d.y, d.width, d.height, d.palette, 0);
  }

  void **slot = GameData_GetZalnSystemPtr(Data(system));
  // Both the slot and what it points to may be null; without a tournament the windows stay without
  // text.
  if (slot && *slot) {
    ZalnSystem *zaln = (ZalnSystem *)*slot;
    QJL_StrBuf *text = QJL_StrBufCreate(ZALN_SUBSCREEN_TEXT_CHARS, heap);
    ZalnSystem_LoadTournamentName(zaln, ZalnSystem_GetTournament(zaln), text);
    PrintCentred(w, w->windows[0], text);
    // The one buffer serves both names, so the first is cleared out before the second is loaded.
    QJL_StrBufClear(text);
    ZalnStyle_LoadName(ZalnSystem_GetStyle(zaln), text);
    PrintCentred(w, w->windows[1], text);
    QJL_StrBufFree(text);
  }
  QJL_NetSetIconScreen(0, heap);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  return w;
}

void ZalnSubscreen_Update(ZalnSubscreen *w, BOOL) {
  if (!w) return;
  w->step(w);
  PollWireless(w->system);
}

void ZalnSubscreen_Draw(ZalnSubscreen *) {}

void ZalnSubscreen_Free(ZalnSubscreen *w) {
  if (!w) return;
  // The windows go before their layers do.
  for (BmpWin *&win : w->windows)
    if (win) BmpWin_Free(win), win = nullptr;
  // Also turns the layers off, whether or not they were made.
  ReleaseLayers();
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, FALSE);
  if (w->font) QJL_FontFree(w->font);
  G2S_BlendNone();
  QJL_HeapFree(w);
}

} // namespace QZ_NS
