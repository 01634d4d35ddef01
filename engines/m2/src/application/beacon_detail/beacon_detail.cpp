// The beacon detail application's process: the pages of the logged beacons
// that can be shown, its screens, sprites, panels and touch bar, the fades,
// and the beacon view's top row on the way out.
#include "m2/beacon_detail.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "g2d/g2d_data.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/beacon_status.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/fade.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_beacon.h"
#include "m2/game_data.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/print_queue.h"
#include "m2/qms_draw.h"
#include "m2/strbuf.h"
#include "m2/subscreen_events.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/touch_bar.h"
#include "m2/town_map_data.h"
#include "m2/voskgra.h"
#include "m2/wordset.h"

namespace QZ_NS {

// One background layer's set-up as it is laid out in the asset. The layer number is part of the
// row, so the order of the rows decides nothing but the order of creation.
struct BeaconDetailBGSetup {
  u32 layer;
  QJL_BGSysHeader header;
  u32 mode;
  u32 visible;
};

// Sprite resources: characters, palette, cells, animations, first palette
// and palette count.
struct BeaconDetailSpriteRes {
  // paletteAt counts whole palettes of 16 colours; LoadSprites turns it into bytes.
  u16 chars, palette, cells, anims, paletteAt, palettes;
};
// The rows are filled as a plain run of 16-bit values, so six fields must take exactly 12 bytes
// with no padding between them.
static_assert(sizeof(BeaconDetailSpriteRes) == 12, "a sprite resource row");

QZ_MACHDATA static QJL_BGSysVRAMBanks sBeaconDetailVRAMConfig;
QZ_ASSET(QZ_GAME_CODE, "beacon_detail_sBeaconDetailVRAMConfig", sBeaconDetailVRAMConfig, "s32")
QZ_MACHDATA static QJL_BGSysLCDConfig sBeaconDetailLCDConfig;
QZ_ASSET(QZ_GAME_CODE, "beacon_detail_sBeaconDetailLCDConfig", sBeaconDetailLCDConfig, "s32")
QZ_MACHDATA static BeaconDetailBGSetup sBeaconDetailBGSetups[8];
QZ_ASSET(QZ_GAME_CODE, "beacon_detail_sBeaconDetailBGSetups", sBeaconDetailBGSetups,
         "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA static ClActSysSetup sBeaconDetailClActSetup;
QZ_ASSET(QZ_GAME_CODE, "beacon_detail_sBeaconDetailClActSetup", sBeaconDetailClActSetup, "s16*4,u8*4,u32,u16*6")
QZ_MACHDATA static TouchBarItem sBeaconDetailTouchBarItems[3];
QZ_ASSET(QZ_GAME_CODE, "beacon_detail_sBeaconDetailTouchBarItems", sBeaconDetailTouchBarItems, "s32,s16*2,u16*8,s32*2")
QZ_MACHDATA static u8 sBeaconDetailRowWidths[4];
QZ_ASSET(QZ_GAME_CODE, "beacon_detail_sBeaconDetailRowWidths", sBeaconDetailRowWidths, "u8")
QZ_MACHDATA static BeaconDetailSpriteRes sBeaconDetailSpriteRes[2];
QZ_ASSET(QZ_GAME_CODE, "beacon_detail_sBeaconDetailSpriteRes", sBeaconDetailSpriteRes, "u16")

namespace {

enum : u32 {
  OVL_A = 139,
  OVL_B = 144,
  ARC_DETAIL = 171,
  ARC_MAP = 84,
  ARC_MAP_SPRITES = 31,
  FONT_ARC = 23,
  MSG_ARCHIVE = 2,
  MSG_FILE = 10,
  QUEUE_BYTES = 2048,
  WORD_SLOTS = 8,
  WORD_CHARS = 64,
  TASKS = 64,
  TASK_BYTES = 128,
  MAP_PICTURE_FIRST = 49,
  TRAINER_FIRST_CLASS = 2,
  TRAINER_PALETTE_SLOT = 8,
  SENTENCE_PALETTE = 10,
  SENTENCE_BACK = 4,
  BADGE_ANIM = 6,
  OBJ_MODE_XLU = 1,
  VIEW_ROWS = 4,
  LOG_ROWS = 30,
  INFO_LAYER = 1,
  TOUCH_LAYER = 0,
  ROW_FILL = 3,
};

// The normal path is INIT, FADE_IN, INPUT, with WAIT entered from input and returning to it, then
// FADE_OUT and DONE. BeaconDetail_Main ends the process in the frame that reaches DONE.
enum : s32 { ST_INIT, ST_FADE_IN, ST_INPUT, ST_WAIT, ST_FADE_OUT, ST_DONE };

HeapID Heap(const BeaconDetailWork *w) { return w->heapId; }

// Tests a file number against the archive's own count before a load. A null archive fails too, so
// callers need no check of their own.
bool Has(QJL_ArcTool *arc, u32 file) { return arc && file < QJL_ArcToolGetDataMax(arc); }

// The number is tested first because the system is asked about that layer by index. False also
// covers a layer that was not created.
bool LayerUp(u32 layer) { return layer < 8 && QJL_BGSysIsScrHeapExists(layer); }

// Sends the frame's background and sprite changes to the hardware during vertical blank, when the
// screen is not being drawn.
void VBlank(QJL_TCB *, void *) {
  QJL_BGSysUpdate();
  ClActSys_VBlank();
}

// The characters and the screen are checked separately, so one missing file does not keep the
// other from loading.
void LoadLayer(QJL_ArcTool *arc, u32 layer, u32 chars, u32 screen, HeapID heap) {
  if (!LayerUp(layer)) return;
  if (Has(arc, chars)) QJL_BGSysLoadArcVCGRStatic(arc, chars, layer, 0, 0, FALSE, heap);
  if (Has(arc, screen)) QJL_G2DIOLoadVSCRSync(arc, screen, layer, 0, 0, 0, FALSE, heap);
}

// A palette file kept unpacked; its colours and their count.
void *ReadColours(QJL_ArcTool *arc, u32 file, const u16 **colours, u32 *count, HeapID heap) {
  *colours = nullptr;
  *count = 0;
  if (!Has(arc, file)) return nullptr;
  G2dPaletteData *pd = nullptr;
  // The colours point into the returned block, so the caller must hold that block while using them
  // and free it afterwards. A colour is 2 bytes: 32 bytes of data count as 16 colours.
  void *data = QJL_G2DIOReadVCLRArc(arc, file, &pd, heap);
  if (data && pd) {
    *colours = (const u16 *)pd->pRawData;
    *count = pd->szByte / 2;
  }
  return data;
}

// A negative handle stands for a resource that did not load. The sprite is then left out and the
// result is null, which the callers test before using it.
ClActor *NewActor(BeaconDetailWork *w, s32 chars, s32 pltt, s32 cells, s16 x, s16 y, u16 anim, u16 surface) {
  if (chars < 0 || pltt < 0 || cells < 0) return nullptr;
  ClActUnit *unit = BeaconDetailGraphic_GetClActUnit(w->graphic);
  if (!unit) return nullptr;
  const ClActorSetup s = {x, y, anim, 0, 0};
  return ClActor_Create(unit, (u16)chars, (u16)pltt, (u16)cells, &s, surface, Heap(w));
}

// All three handles start at -1, so whatever is missing can be recognised later by NewActor and
// FreeSprites. A palette is 32 bytes, so a paletteAt of 3 loads at byte 96.
void LoadSprites(QJL_ArcTool *arc, const BeaconDetailSpriteRes &r, u32 vram, s32 *chars, s32 *pltt, s32 *cells,
                 HeapID heap) {
  *chars = *pltt = *cells = -1;
  if (!arc) return;
  if (Has(arc, r.chars)) *chars = ClActSys_LoadChars(arc, r.chars, FALSE, vram, heap);
  if (Has(arc, r.palette))
    *pltt = ClActSys_LoadPlttRange(arc, r.palette, vram, (u32)r.paletteAt * 32, 0, r.palettes, heap);
  // Cells and animations share one handle and are loaded only when both files are there.
  if (Has(arc, r.cells) && Has(arc, r.anims)) *cells = ClActSys_LoadCellAnims(arc, r.cells, r.anims, heap);
}

// Handle 0 is a real one, so the test is for negative values. Callers pass -1 for the parts they
// do not want freed.
void FreeSprites(s32 chars, s32 pltt, s32 cells) {
  if (chars >= 0) ClActSys_FreeChars((u32)chars);
  if (pltt >= 0) ClActSys_FreePltt((u32)pltt);
  if (cells >= 0) ClActSys_FreeCellAnims((u32)cells);
}

// ---------------------------------------------------------------- set-up

void InitSystems(BeaconDetailWork *w) {
  // These come before the backgrounds, sprites and panels, which use the archive, the queue and
  // the font.
  const HeapID h = Heap(w);
  w->tasks = QJL_TCBExMgrCreate(h, h, TASKS, TASK_BYTES);
  w->arc = QJL_ArcSysCreateFileHandle(ARC_DETAIL, h);
  w->queue = PrintQueue_Create(QUEUE_BYTES, h);
  w->font = QJL_FontCreate(FONT_ARC, 0, 0, 0, h);
  w->words = QJL_WordSetSystemCreate(WORD_SLOTS, WORD_CHARS, h);
  w->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, MSG_FILE, h);
  for (QJL_StrBuf *&s : w->str) s = QJL_StrBufCreate(BEACON_DETAIL_STR_CHARS, h);
}

void FreeSystems(BeaconDetailWork *w) {
  // The references let the array entries be nulled in place. The rest goes in the reverse of the
  // order it was created in.
  for (QJL_StrBuf *&s : w->str)
    if (s) QJL_StrBufFree(s), s = nullptr;
  if (w->msg) QJL_MsgDataFree(w->msg);
  if (w->words) QJL_WordSetSystemFree(w->words);
  if (w->font) QJL_FontFree(w->font);
  if (w->queue) PrintQueue_Free(w->queue);
  if (w->arc) QJL_ArcToolFree(w->arc);
  if (w->tasks) QJL_TCBExMgrFree(w->tasks);
  w->msg = nullptr, w->words = nullptr, w->font = nullptr, w->queue = nullptr, w->arc = nullptr, w->tasks = nullptr;
}

void LoadBGs(BeaconDetailWork *w) {
  const HeapID h = Heap(w);
  // The map archive is open just for this function, while the application's own stays open in the
  // work until FreeSystems.
  QJL_ArcTool *map = QJL_ArcSysCreateFileHandle(ARC_MAP, h);
  QJL_ArcTool *own = w->arc;
  if (Has(map, 0)) QJL_G2DIOLoadArcVCLR(map, 0, G2DIO_PLTT_MAIN_BG, 0, 0, 512, h);
  if (Has(own, 28)) QJL_G2DIOLoadArcVCLR(own, 28, G2DIO_PLTT_SUB_BG, 0, 0, 512, h);
  // The two panel layers share one character file and one screen file; they differ in palette and
  // in the text drawn on them.
  LoadLayer(own, 4, 30, 32, h);
  LoadLayer(own, 5, 30, 32, h);
  LoadLayer(own, 7, 30, 33, h);
  // This has to follow the screen load, which writes palette numbers of its own. The area of 32 by
  // 24 tiles covers the whole visible screen, and the changed map is queued to be sent.
  if (LayerUp(5)) {
    // The second panel slot uses palette 1.
    QJL_BGSysSetScrPaletteNo(5, 0, 0, 32, 24, 1);
    QJL_BGSysQueueScrLoad(5);
  }
  LoadLayer(own, 1, 31, 34, h);
  LoadLayer(map, 2, 5, 17, h);
  LoadLayer(map, 3, 7, 16, h);
  if (map) QJL_ArcToolFree(map);
  // The unpacked file is kept in the work because the edition colours are read out of it later.
  // FreeBGs releases it.
  w->editionPaletteFile = ReadColours(own, 29, &w->editionPalettes, &w->editionPaletteColours, h);
  // The two weights are in sixteenths and add up to 16 on each screen, so blending does not change
  // the overall brightness.
  G2_SetBlendAlpha(2, 30, 11, 5);
  G2S_SetBlendAlpha(3, 31, 13, 3);
}

// editionPalettes points into the file's block, so it is nulled along with it.
void FreeBGs(BeaconDetailWork *w) {
  if (w->editionPaletteFile) QJL_HeapFree(w->editionPaletteFile);
  w->editionPaletteFile = nullptr;
  w->editionPalettes = nullptr;
}

void CreateInfoWindow(BeaconDetailWork *w) {
  // Without its layer the window stays null, and BeaconDetail_Exit tests for that.
  if (!LayerUp(INFO_LAYER)) return;
  w->infoWin = BmpWin_CreateDynamic(INFO_LAYER, 2, 22, 28, 6, 11, 0);
  if (w->infoWin) BmpWin_FlushMap(w->infoWin);
}

void CreateSprites(BeaconDetailWork *w) {
  const HeapID h = Heap(w);
  // The common set is loaded for both screens: the badges on the sub screen and the activity
  // sprite on the main screen are made from it.
  LoadSprites(w->arc, sBeaconDetailSpriteRes[0], CLACT_VRAM_BOTH, &w->commonChars, &w->commonPltt, &w->commonCells, h);
  w->trArc = MakeTrGraArcHandle(h);
  // The work was zeroed, and 0 would pass for a loaded resource. The trainer handles are therefore
  // set to -1 before anything can skip their loading.
  w->trainerCells = -1;
  for (u32 i = 0; i < BEACON_DETAIL_SLOTS; i++) {
    w->trainerChars[i] = w->trainerPltt[i] = -1;
    if (!w->trArc) continue;
    // Each slot has its own palette place so that two trainers can be shown together: slot 0 loads
    // at byte 256 and slot 1 at byte 288.
    w->trainerPltt[i] =
        TrGra_LoadClActPalette(w->trArc, TRAINER_FIRST_CLASS + i, CLACT_VRAM_SUB, (TRAINER_PALETTE_SLOT + i) * 32, h);
    w->trainerChars[i] = TrGra_LoadClActChars(w->trArc, TRAINER_FIRST_CLASS + i, CLACT_VRAM_SUB, h);
  }
  // One set of cells serves the trainers of all slots, so it is loaded once, outside the loop.
  if (w->trArc) w->trainerCells = TrGra_LoadClActCellAnims(0, h);
  // Needs the sprite unit, the queue and the font, all made earlier in BeaconDetail_Init.
  w->sentences = QMSDraw_Create(BeaconDetailGraphic_GetClActUnit(w->graphic), CLACT_VRAM_SUB, w->queue, w->font,
                                SENTENCE_PALETTE, BEACON_DETAIL_SLOTS, h);
  if (w->sentences) {
    QMSDraw_SetBackColor(w->sentences, SENTENCE_BACK);
    // The text's background colour matches the back colour set above, so the letters do not stand
    // in boxes of another colour.
    QMSDraw_SetColor(w->sentences, QJL_TextRndPackColour(15, 14, SENTENCE_BACK));
    QMSDraw_SetFollowScroll(w->sentences, TRUE);
  }
}

void FreeSprites(BeaconDetailWork *w) {
  if (w->sentences) QMSDraw_Delete(w->sentences);
  w->sentences = nullptr;
  // Cells are passed as -1 here because the slots share them; the next line frees them once.
  for (u32 i = 0; i < BEACON_DETAIL_SLOTS; i++) FreeSprites(w->trainerChars[i], w->trainerPltt[i], -1);
  FreeSprites(-1, -1, w->trainerCells);
  if (w->trArc) QJL_ArcToolFree(w->trArc);
  w->trArc = nullptr;
  FreeSprites(w->commonChars, w->commonPltt, w->commonCells);
}

void CreateMapSprites(BeaconDetailWork *w) {
  const HeapID h = Heap(w);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_MAP_SPRITES, h);
  // These are for the main screen only, where the map is.
  LoadSprites(arc, sBeaconDetailSpriteRes[1], CLACT_VRAM_MAIN, &w->mapChars, &w->mapPltt, &w->mapCells, h);
  for (u32 i = 0; i < BEACON_DETAIL_MAP_PICTURES; i++) {
    if (!Has(arc, MAP_PICTURE_FIRST + i)) continue;
    G2dCharacterData *cd = nullptr;
    // The character data points into the file's block, so both are kept: mapPictures for use and
    // mapPictureFiles for freeing. A picture that is absent leaves both null.
    w->mapPictureFiles[i] = QJL_G2DIOReadOBJVCGRArc(arc, MAP_PICTURE_FIRST + i, FALSE, &cd, h);
    w->mapPictures[i] = w->mapPictureFiles[i] ? cd : nullptr;
  }
  w->mapPaletteFile = ReadColours(arc, 0, &w->mapPalettes, &w->mapPaletteColours, h);
  if (arc) QJL_ArcToolFree(arc);
  // The activity sprite uses the common set, so CreateSprites must have run before this. Both
  // sprites are animated but hidden at first.
  w->marker = NewActor(w, w->mapChars, w->mapPltt, w->mapCells, 0, 0, 0, CLACT_VRAM_MAIN);
  w->activity = NewActor(w, w->commonChars, w->commonPltt, w->commonCells, 0, 0, 0, CLACT_VRAM_MAIN);
  for (ClActor *a : {w->marker, w->activity})
    if (a) ClActor_SetAutoAnim(a, TRUE), ClActor_SetVisible(a, FALSE);
}

void FreeMapSprites(BeaconDetailWork *w) {
  // The sprites are deleted before the resources they were made from are released. The activity
  // sprite also borrows the common set, which is why this runs before FreeSprites in
  // BeaconDetail_Exit.
  for (ClActor **a : {&w->marker, &w->activity})
    if (*a) ClActor_Delete(*a), *a = nullptr;
  for (u32 i = 0; i < BEACON_DETAIL_MAP_PICTURES; i++) {
    if (w->mapPictureFiles[i]) QJL_HeapFree(w->mapPictureFiles[i]);
    w->mapPictureFiles[i] = w->mapPictures[i] = nullptr;
  }
  if (w->mapPaletteFile) QJL_HeapFree(w->mapPaletteFile);
  w->mapPaletteFile = nullptr;
  w->mapPalettes = nullptr;
  FreeSprites(w->mapChars, w->mapPltt, w->mapCells);
}

// Returns null for a missing layer or a width of 0, so an empty entry in the row width table
// simply has no window. A new row is filled and sent at once, which keeps old characters from
// showing.
BmpWin *NewRow(u32 layer, u8 x, u8 y, u8 width, u8 height, u8 palette) {
  if (!LayerUp(layer) || width == 0) return nullptr;
  BmpWin *win = BmpWin_CreateDynamic(layer, x, y, width, height, palette, 0);
  if (!win) return nullptr;
  QJL_BitmapFill(BmpWin_GetBitmap(win), ROW_FILL);
  BmpWin_FlushMap(win);
  BmpWin_FlushChar(win);
  return win;
}

void CreatePanels(BeaconDetailWork *w) {
  for (u32 i = 0; i < BEACON_DETAIL_SLOTS; i++) {
    BeaconDetailPanel &p = w->panels[i];
    // Slot 0 draws on layer 4 and slot 1 on layer 5, each with the palette of its own number,
    // matching the palette change made in LoadBGs.
    p.layer = 4 + i;
    // The first four rows are 2 tiles high and sit at y 1, 3, 5 and 7, with their widths from the
    // table. The taller ones below have fixed places.
    for (u32 r = 0; r < 4; r++) p.rows[r] = NewRow(p.layer, 2, (u8)(1 + 2 * r), sBeaconDetailRowWidths[r], 2, (u8)i);
    p.rows[4] = NewRow(p.layer, 2, 9, 19, 2, (u8)i);
    p.rows[5] = NewRow(p.layer, 3, 11, 28, 4, (u8)i);
    p.rows[6] = NewRow(p.layer, 4, 19, 27, 4, (u8)i);
    p.sentence = NewRow(p.layer, 2, 15, 28, 4, (u8)i);
    p.trainer = NewActor(w, w->trainerChars[i], w->trainerPltt[i], w->trainerCells, 220, 44, 0, CLACT_VRAM_SUB);
    p.badge = NewActor(w, w->commonChars, w->commonPltt, w->commonCells, 200, 80, BADGE_ANIM, CLACT_VRAM_SUB);
    // The badge starts hidden and in translucent mode, so it takes part in the sub screen's
    // blending once shown.
    if (p.badge) {
      ClActor_SetObjMode(p.badge, OBJ_MODE_XLU);
      ClActor_SetVisible(p.badge, FALSE);
    }
  }
}

void FreePanels(BeaconDetailWork *w) {
  // Each window and sprite is tested and nulled on its own, since any of them may not have been
  // created.
  for (BeaconDetailPanel &p : w->panels) {
    for (BmpWin *&r : p.rows)
      if (r) BmpWin_Free(r), r = nullptr;
    if (p.sentence) BmpWin_Free(p.sentence), p.sentence = nullptr;
    if (p.trainer) ClActor_Delete(p.trainer), p.trainer = nullptr;
    if (p.badge) ClActor_Delete(p.badge), p.badge = nullptr;
  }
}

void CreateTouchBar(BeaconDetailWork *w) {
  ClActUnit *unit = BeaconDetailGraphic_GetClActUnit(w->graphic);
  // Without a sprite unit or the layer there is no bar. The other code that runs it checks the
  // pointer first.
  if (!unit || !LayerUp(TOUCH_LAYER)) return;
  const TouchBarSetup s = {sBeaconDetailTouchBarItems, 3, unit, TOUCH_LAYER, 13, 11, 0, FALSE};
  w->touchBar = TouchBar_Create(&s, Heap(w));
}

// ---------------------------------------------------------------- sequences

s32 SeqInit(BeaconDetailWork *w) {
  // The first page is started once, on the first call. The following calls only wait for the print
  // queue to empty, so that the text is complete before the screen fades in.
  if (w->initStep == 0) {
    BeaconDetailSub_Start(w);
    w->initStep = 1;
  }
  return PrintQueue_IsEmpty(w->queue) ? ST_FADE_IN : ST_INIT;
}

// The first call starts the fade and the later ones poll it, returning here until it ends and then
// next. fading is cleared at the end so the next fade can use the same flag.
s32 Fade(BeaconDetailWork *w, s32 from, s32 to, s32 next, s32 here) {
  if (!w->fading) {
    QJL_FadeSet(3, from, to, 0);
    w->fading = TRUE;
    return here;
  }
  if (QJL_FadeIsRunning()) return here;
  w->fading = FALSE;
  return next;
}

s32 SeqWait(BeaconDetailWork *w) {
  // Input stays closed while busy is not zero. The end-of-wait step runs once, in the frame the
  // state goes back to input.
  if (w->busy != 0) return ST_WAIT;
  BeaconDetailSub_EndWait(w);
  return ST_INPUT;
}

s32 SeqFadeOut(BeaconDetailWork *w) {
  // The player's leave waits for the return icon's press to show; the bar
  // runs on meanwhile, or the press would never be decided.
  if (!w->fading && w->param->answer == 0 && w->touchBar && !w->returnDecided) {
    TouchBar_Main(w->touchBar);
    // The fade starts in the same frame the return icon is decided. returnDecided then keeps the
    // later calls from asking the bar again. An answer other than 0 skips this wait.
    if (TouchBar_GetDecided(w->touchBar) != BEACON_DETAIL_ICON_RETURN) return ST_FADE_OUT;
    w->returnDecided = TRUE;
  }
  return Fade(w, 0, 16, ST_DONE, ST_FADE_OUT);
}

} // namespace

// ---------------------------------------------------------------- graphics set

BeaconDetailGraphic *BeaconDetailGraphic_Create(u32 layout, HeapID heap) {
  BeaconDetailGraphic *g = (BeaconDetailGraphic *)QJL_HeapAlloc(heap, sizeof(BeaconDetailGraphic), TRUE);
  std::memset(g, 0, sizeof *g);
  g->layout = layout;
  g->heap = heap;
  G2_BlendNone();
  G2S_BlendNone();
  // The memory banks are assigned before the background and sprite systems are created, and all
  // planes are off until their layers have been set up.
  QJL_BGSysSetVRAMBanks(&sBeaconDetailVRAMConfig);
  QJL_BGSysSetDisplayLayout(layout);
  QJL_BGSysEnableEngines();
  QJL_BGSysSetEnabledBGsA(0);
  QJL_BGSysSetEnabledBGsB(0);
  QJL_BGSysCreate(heap);
  QJL_BGSysSetLCDConfig(&sBeaconDetailLCDConfig);
  for (const BeaconDetailBGSetup &s : sBeaconDetailBGSetups) {
    // A row with a layer number of 8 or more is passed over, since the two screens have eight
    // layers between them.
    if (s.layer >= 8) continue;
    QJL_BGSysCreateBG(s.layer, &s.header, s.mode);
    QJL_BGSysClearScr(s.layer);
    // The map is cleared before the layer can be shown, so leftovers in video memory do not
    // appear.
    QJL_BGSysSetBGEnabled(s.layer, s.visible != 0);
  }
  BmpWin_InitAllocator(heap);
  ClActSys_Create(&sBeaconDetailClActSetup, &sBeaconDetailVRAMConfig, heap);
  g->unit = ClActUnit_Create(128, 0, heap);
  if (g->unit) ClActUnit_UseSystemRenderer(g->unit);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  // Added last: the handler updates the background and sprite systems, so both have to exist by
  // the time it can run.
  g->vblank = QJL_VBlankTCBAdd(VBlank, g, 0);
  return g;
}

void BeaconDetailGraphic_Update(BeaconDetailGraphic *g) {
  if (g && g->unit) ClActSys_Draw();
}

ClActUnit *BeaconDetailGraphic_GetClActUnit(BeaconDetailGraphic *g) { return g ? g->unit : nullptr; }

void BeaconDetailGraphic_Free(BeaconDetailGraphic *g) {
  if (!g) return;
  // The handler goes first, so no vertical blank can reach the systems being taken down below. The
  // sprite unit then goes before the sprite system it belongs to.
  if (g->vblank) QJL_TCBRemove((QJL_TCB *)g->vblank);
  if (g->unit) ClActUnit_Delete(g->unit);
  ClActSys_Delete();
  BmpWin_FreeAllocator();
  for (const BeaconDetailBGSetup &s : sBeaconDetailBGSetups)
    if (s.layer < 8 && LayerUp(s.layer)) QJL_BGSysReleaseBG(s.layer);
  QJL_BGSysFree();
  G2_BlendNone();
  G2S_BlendNone();
  QJL_HeapFree(g);
}

// ---------------------------------------------------------------- data

void BeaconDetail_InitData(BeaconDetailWork *w) {
  // One record is reused for each log entry read, so its contents last only until the next read.
  w->record = GameBeacon_Alloc(Heap(w));
  w->status = GameData_GetBeaconStatus(w->param->gameData);
  w->log = w->status ? BeaconStatus_GetInfoTable(w->status) : nullptr;
  const u32 count = w->log ? GameBeaconInfoTable_GetCount(w->log) : 0;
  bool found = false;
  w->pageCount = 0;
  // pages maps a page number to a log index, leaving out invalid and gift records. In a log of
  // five where 1 and 3 are left out, pages holds 0, 2, 4, and an entry of 4 opens page 2.
  for (u32 i = 0; i < count && i < BEACON_DETAIL_PAGES; i++) {
    u16 time = 0;
    if (!GameBeaconInfoTable_RingGet(w->log, w->record, &time, i)) continue;
    if (GameBeacon_IsInvalid(w->record) || GameBeacon_IsGiftType(w->record)) continue;
    if (i == w->param->entry) {
      w->currentPage = w->pageCount;
      found = true;
    }
    w->pages[w->pageCount++] = (u8)i;
  }
  // The entry asked for may itself have been left out; the first page is shown then. With no pages
  // at all, end makes BeaconDetail_Main finish on its first call.
  if (!found) w->currentPage = 0;
  if (w->pageCount == 0) w->end = TRUE;
  // Remembered for the way out, where BeaconDetail_ExitTop works out which rows the beacon view
  // was showing.
  w->firstRecord = w->pageCount ? w->pages[w->currentPage] : 0;
  w->townMap = TownMapData_Load(Heap(w));
}

u32 BeaconDetail_ExitTop(u32 firstRecord, u32 current, u32 row, u32 logCount, u32 oldTop) {
  // The view's old top is the opened record less its row: record 5 in row 2 means records 3 to 6
  // were visible. Signed arithmetic keeps this right when the row is larger than the record.
  const s32 first = (s32)firstRecord - (s32)row, c = (s32)current;
  if (c >= first && c <= first + (s32)VIEW_ROWS - 1) return oldTop;
  // A record outside the old view becomes the top if a full view fits below it. Record 8 in a log
  // of 12 gives 8; in a log of 10 it gives 6, so the last four records fill the view.
  if (current + VIEW_ROWS <= logCount) return current;
  return logCount > VIEW_ROWS ? logCount - VIEW_ROWS : 0;
}

namespace {

void FreeData(BeaconDetailWork *w) {
  // With no page shown there is no place to go back to, so the beacon view's top is left as it
  // was.
  if (!w->end && w->status) {
    const u32 count = w->log ? GameBeaconInfoTable_GetCount(w->log) : 0;
    const u32 current = w->pages[w->currentPage < w->pageCount ? w->currentPage : 0];
    // The value passed as the old top is one no real row can have, so getting it back means the
    // record is still in view and nothing needs to be stored.
    const u32 top = BeaconDetail_ExitTop(w->firstRecord, current, w->param->top, count, 0xFFFFFFFFu);
    if (top != 0xFFFFFFFFu) BeaconStatus_SetLogTop(w->status, (u8)top);
  }
  // The log and the status come from the game data and are not freed here.
  if (w->townMap) TownMapData_Free(w->townMap);
  if (w->record) QJL_HeapFree(w->record);
  w->townMap = nullptr;
  w->record = nullptr;
}

} // namespace

// ---------------------------------------------------------------- the process

int BeaconDetail_Init(QJL_Proc *proc, int *, void *param, void *) {
  // The overlays are loaded before anything else, and BeaconDetail_Exit unloads them last and in
  // reverse.
  QJL_OvlLoad(OVL_A);
  QJL_OvlLoad(OVL_B);
  // The work and nearly all it creates live in this heap, so it has to exist before the work is
  // allocated.
  QJL_HeapCreateChild(1, BEACON_DETAIL_HEAP, BEACON_DETAIL_HEAP_SIZE);
  auto *w = (BeaconDetailWork *)QJL_ProcInitSubsystem(proc, sizeof(BeaconDetailWork), BEACON_DETAIL_HEAP);
  std::memset(w, 0, sizeof *w);
  w->heapId = BEACON_DETAIL_HEAP;
  // The same heap, allocating from its far end, which keeps short-lived blocks away from the
  // lasting ones.
  w->tmpHeapId = (HeapID)((u32)BEACON_DETAIL_HEAP | (u32)HEAPID_TAIL);
  w->param = (BeaconDetailParam *)param;
  w->graphic = BeaconDetailGraphic_Create(0, Heap(w));
  // The order matters from here on: the sprites need the graphic set's unit and the queue, and the
  // panels need the trainer and common sprites. An empty page list does not cut this short, so the
  // exit has the same things to free either way.
  BeaconDetail_InitData(w);
  InitSystems(w);
  LoadBGs(w);
  CreateInfoWindow(w);
  CreateSprites(w);
  CreateMapSprites(w);
  CreatePanels(w);
  CreateTouchBar(w);
  return 1;
}

int BeaconDetail_Main(QJL_Proc *, int *seq, void *, void *work) {
  auto *w = (BeaconDetailWork *)work;
  if (w->end) return 1;
  // The bar is run here only while input is open or waiting. During the fade out SeqFadeOut runs
  // it itself, so it does not advance twice in a frame.
  if ((*seq == ST_INPUT || *seq == ST_WAIT) && w->touchBar) TouchBar_Main(w->touchBar);
  switch (*seq) {
  case ST_INIT: *seq = SeqInit(w); break;
  case ST_FADE_IN: *seq = Fade(w, 16, 0, ST_INPUT, ST_FADE_IN); break;
  case ST_INPUT: *seq = BeaconDetailSub_Input(w); break;
  case ST_WAIT: *seq = SeqWait(w); break;
  case ST_FADE_OUT: *seq = SeqFadeOut(w); break;
  default: break;
  }
  // These run in each state, fades included, so printing and tasks started by the step above go on
  // without a break. The sprites are drawn last, after everything that may have moved them.
  if (w->tasks) QJL_TCBExMgrUpdate(w->tasks);
  if (w->queue) PrintQueue_Main(w->queue);
  if (w->sentences) QMSDraw_Main(w->sentences);
  BeaconDetailGraphic_Update(w->graphic);
  return *seq == ST_DONE ? 1 : 0;
}

int BeaconDetail_Exit(QJL_Proc *proc, int *, void *, void *work) {
  auto *w = (BeaconDetailWork *)work;
  if (w->touchBar) TouchBar_Free(w->touchBar);
  w->touchBar = nullptr;
  // The panels, the map sprites and the touch bar go before the sprite resources they use, and the
  // windows before the background system.
  FreePanels(w);
  FreeMapSprites(w);
  FreeSprites(w);
  if (w->infoWin) BmpWin_Free(w->infoWin);
  w->infoWin = nullptr;
  FreeBGs(w);
  FreeSystems(w);
  // Reads the current page to store the view's top, so it has to run while the work still exists.
  FreeData(w);
  BeaconDetailGraphic_Free(w->graphic);
  QJL_ProcReleaseSubsystem(proc);
  // The heap is deleted after the process has released the work that was allocated in it.
  QJL_HeapDelete(BEACON_DETAIL_HEAP);
  QJL_OvlUnload(OVL_B);
  QJL_OvlUnload(OVL_A);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS BeaconDetail_ProcFunctions = {BeaconDetail_Init, BeaconDetail_Main, BeaconDetail_Exit};

} // namespace QZ_NS
