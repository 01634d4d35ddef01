// The medal information viewer: a trainer's medal with its icon, name and
// description on a page coloured by the medal rank, and the received
// beacons' medals browsed with previous and next arrows.
#include "m2/medal_info.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/edition.h"
#include "m2/fade.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/wordset.h"

namespace QZ_NS {

void QJL_NetSetIconScreen(u32 screen, HeapID heap);

// One background for QJL_BGSysCreateBG. The type list in the asset line below spells out these
// fields once for each of the five rows, so a change of layout here needs the same change there.
struct MedalInfoBGSetup {
  u32 layer;
  QJL_BGSysHeader header;
  u32 mode;
};

// Row 0 is the back button. Row 1 is the exit button in exit mode and the next arrow in browse
// mode, and row 2 is the previous arrow. The rows carry no end mark; Touched adds it.
QZ_MACHDATA static u8 sMedalInfoTouchRects[3][4] = {};
QZ_ASSET(QZ_GAME_CODE, "medal_info_sMedalInfoTouchRects", sMedalInfoTouchRects, "u8")
QZ_MACHDATA static QJL_BGSysVRAMBanks sMedalInfoVRAMConfig = {};
QZ_ASSET(QZ_GAME_CODE, "medal_info_sMedalInfoVRAMConfig", sMedalInfoVRAMConfig, "s32")
QZ_MACHDATA static QJL_BGSysLCDConfig sMedalInfoLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "medal_info_sMedalInfoLCDConfig", sMedalInfoLCDConfig, "s32")
QZ_MACHDATA static MedalInfoBGSetup sMedalInfoBGSetups[5] = {};
QZ_ASSET(QZ_GAME_CODE, "medal_info_sMedalInfoBGSetups", sMedalInfoBGSetups,
         "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32,u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32,u32,s32*2,u32*2,u8*4,u32,u8*4,"
         "s32,u32,u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32,u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32")

namespace {

enum : u32 {
  PAGE_ARC = 237,
  OBJ_ARC = 238,
  COMMON_ARC = 82,
  FONT_ARC = 23,
  TEXT_BANK = 82,
  DESCRIPTION_BANK = 80,
  BROWSE_COLOUR = 7,
  LAYERS = 5,
  // A row of sMedalInfoBGSetups, not a layer number: Layer turns one into the other.
  TEXT_LAYER_ROW = 3,
  SE_BACK = 1361,
  SE_EXIT = 1366,
  SE_ARROW = 1356,
  // Scroll positions carry 12 fraction bits, so 2048 is half a pixel per call. 0x100FFF is the
  // highest value whose whole part is still 256.
  SCROLL_STEP = 2048,
  SCROLL_WRAP = 0x100FFF,
  TEXT_CHARS = 128,
  ICON_ANIM_AT = 9,
};

// The usual path runs from ST_FADE_IN to ST_END in this order. ST_CHANGE is a side trip from
// ST_INPUT and back. ST_FADE_IN has to stay zero, because the cleared work starts in it.
enum : s32 { ST_FADE_IN, ST_WAIT_IN, ST_INPUT, ST_PRESSED, ST_WAIT_OUT, ST_END, ST_CHANGE };
enum : u32 { ACT_ICON, ACT_EXIT, ACT_BACK, ACT_PREV, ACT_NEXT, ACTORS };

const ClActSysSetup kClActSetup = {0, 0, 0, 128, 0, 128, 0, 128, 32, 32, 32, 32, 0, 0, 0};

}  // namespace

struct MedalInfoViewerWork {
  HeapID heap;
  QJL_TCB *vblank;
  ClActUnit *unit;
  ClActor *actors[ACTORS];
  // Handles of the loaded actor graphics, obj from OBJ_ARC and com from COMMON_ARC. A value of -1
  // means not loaded, since zero counts as a valid handle.
  s32 objCells, objPltt, objChars;
  s32 comCells, comPltt, comChars;
  s32 hasMedal;
  s32 state;
  PrintQueue *queue;
  BmpWin *window;
  BOOL windowPending;
  QJL_Font *font, *smallFont;
  QJL_MsgData *texts, *descriptions;
  s32 scroll;
  // Step within ST_CHANGE; Move sets it back to 0 for each new entry.
  s32 subStep;
  // 0 when left with the back button, 1 with the exit button. It also tells ST_PRESSED which
  // button's animation to wait for.
  s32 result;
  MedalInfoViewerParam *param;
  // Points into param->entries at index current, so Move has to change both together. The viewer
  // does not own the entries or their names.
  MedalInfoEntry *entry;
  s32 current;
  // TRUE while text for the window is still in the print queue. It holds back FlushText, so a half
  // drawn page is not sent to the screen.
  BOOL printing;
};

namespace {

// Guards the loads: a null archive or a file number past its end gives false, and the caller
// leaves that graphic out.
bool Has(QJL_ArcTool *arc, u32 file) { return arc && file < QJL_ArcToolGetDataMax(arc); }

u32 Layer(u32 i) { return i < LAYERS ? sMedalInfoBGSetups[i].layer : BG_NONE; }
// False for a row past the table, a layer number of 8 or more, or a background without a screen
// buffer. Drawing and release both ask this first, so a layer that was not set up is left alone.
bool LayerUp(u32 i) { return Layer(i) < 8 && QJL_BGSysIsScrHeapExists(Layer(i)); }

// A negative chars loads the screen alone, for a layer that uses characters already in place.
void LoadLayer(QJL_ArcTool *arc, u32 i, s32 chars, u32 screen, HeapID heap) {
  if (!LayerUp(i)) return;
  if (chars >= 0 && Has(arc, (u32)chars)) QJL_BGSysLoadArcVCGRStatic(arc, (u32)chars, Layer(i), 0, 0, FALSE, heap);
  if (Has(arc, screen)) QJL_G2DIOLoadVSCRSync(arc, screen, Layer(i), 0, 0, 0, FALSE, heap);
}

// Copies one palette of 32 bytes. Both from and to count whole palettes, so from 5 and to 2 read
// at byte 160 and write at byte 64.
void LoadPalette(QJL_ArcTool *arc, u32 file, u32 from, u32 type, u32 to, HeapID heap) {
  if (Has(arc, file)) QJL_G2DIOLoadArcVCLR(arc, file, type, from * 32, to * 32, 32, heap);
}

// The icon's animation from its member; a member that does not exist or is
// too short gives none.
s32 IconAnimation(u32 medal, HeapID heap) {
  const u32 member = medal < MEDALINFO_NO_MEDAL ? medal : 0;
  if (member >= QJL_ArcSysGetDataMax(MEDALINFO_ICON_ARC)) return -1;
  // The animation number is the single byte at offset 9, so a member needs at least 10 bytes; one
  // of exactly 9 is refused.
  if (QJL_ArcSysGetDataLength(MEDALINFO_ICON_ARC, member) <= ICON_ANIM_AT) return -1;
  u8 anim = 0;
  QJL_ArcSysReadRange(&anim, MEDALINFO_ICON_ARC, member, ICON_ANIM_AT, 1);
  (void)heap;
  return anim;
}

// A null actor is ignored, which lets Back, ExitToField and Move pass actors that could not be
// created.
void SetAnim(ClActor *a, u32 anim, BOOL automatic) {
  if (!a) return;
  ClActor_SetSequence(a, (u16)anim);
  ClActor_RestartAnim(a);
  ClActor_SetAutoAnim(a, automatic);
}

// Hides the icon when the entry has no medal or IconAnimation returns -1. Animation 0 is a real
// one, hence the test for zero or more.
void ShowIcon(MedalInfoViewerWork *w) {
  ClActor *icon = w->actors[ACT_ICON];
  if (!icon) return;
  const s32 anim = w->hasMedal ? IconAnimation(w->entry->medal, w->heap) : -1;
  if (anim >= 0) SetAnim(icon, (u32)anim, TRUE);
  ClActor_SetVisible(icon, anim >= 0);
}

// An arrow that leads nowhere gets its own animation, 17 for previous and 16 for next. With three
// entries, index 0 gives 17 and 2, index 1 gives 3 and 2, and index 2 gives 3 and 16.
void SetArrows(MedalInfoViewerWork *w) {
  const s32 last = w->param->count - 1;
  if (w->actors[ACT_PREV]) SetAnim(w->actors[ACT_PREV], w->current == 0 ? 17 : 3, TRUE);
  if (w->actors[ACT_NEXT]) SetAnim(w->actors[ACT_NEXT], w->current >= last ? 16 : 2, TRUE);
}

// Formats one message and puts it in the print queue; PrintQueue_Main works the queue off from
// MedalInfoViewer_Main. Without a set the message is copied as it stands, so it should hold no
// words to fill in.
void Print(MedalInfoViewerWork *w, u32 message, s32 x, s32 y, BOOL small, QJL_WordSet *set) {
  if (!w->window || !w->texts) return;
  QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(w->texts, message);
  QJL_StrBuf *out = QJL_StrBufCreate(TEXT_CHARS, w->heap);
  if (set) QJL_WordSetFormatStrbuf(set, out, raw);
  else QJL_StrBufCopy(out, raw);
  PrintQueue_PrintColor(w->queue, BmpWin_GetBitmap(w->window), x, y, out, small ? w->smallFont : w->font,
                        small ? QJL_TextRndPackColour(3, 4, 0) : QJL_TextRndPackColour(1, 2, 0));
  QJL_StrBufFree(out);
  QJL_StrBufFree(raw);
}

// Queues the whole text page for the current entry. Slot 0 of the word set serves in turn for the
// name, the count, the medal name and the year, so each Print has to come before the slot is
// cleared for the next use.
void PrintEntry(MedalInfoViewerWork *w) {
  if (!w->window) return;
  const MedalInfoEntry *e = w->entry;
  const BOOL browse = w->param->mode == MEDALINFO_MODE_BROWSE;
  QJL_WordSet *set = QJL_WordSetSystemCreateDefault(w->heap);
  if (e->name) QJL_WordSetSetStrbuf(set, 0, e->name, 0, TRUE);
  Print(w, 0, 8, 8, FALSE, set);
  QJL_WordSetClearAll(set);
  // The count stays in slot 0 until message 6 is printed, in either branch below.
  WordSetNumber(set, 0, e->count, 3, 1, TRUE);
  if (w->hasMedal) {
    Print(w, 1, 128, 29, TRUE, nullptr);
    Print(w, 6, 216, 28, FALSE, set);
    Print(w, 2, 48, 49, TRUE, nullptr);
    QJL_WordSetClearAll(set);
    loadMedalNameToStrbuf(set, 0, e->medal);
    Print(w, 3, 48, 64, FALSE, set);
    // Browsed entries carry no date: MedalInfoBeacon_LoadBeacons leaves those fields zero.
    if (!browse) {
      Print(w, 4, 48, 85, TRUE, nullptr);
      QJL_WordSetClearAll(set);
      WordSetNumber(set, 0, e->year, 2, 2, TRUE);
      WordSetNumber(set, 1, e->month, 2, 0, TRUE);
      WordSetNumber(set, 2, e->day, 2, 0, TRUE);
      Print(w, 5, 152, 84, FALSE, set);
    }
    // A medal the description bank does not hold shows no description.
    if (w->descriptions && e->medal < QJL_MsgDataGetLineCount(w->descriptions)) {
      QJL_StrBuf *d = QJL_MsgDataLoadStrbufNew(w->descriptions, e->medal);
      PrintQueue_PrintColor(w->queue, BmpWin_GetBitmap(w->window), 16, 108, d, w->font, QJL_TextRndPackColour(1, 2, 0));
      QJL_StrBufFree(d);
    }
  } else {
    Print(w, 1, 128, 57, TRUE, nullptr);
    Print(w, 6, 216, 56, FALSE, set);
    Print(w, 2, 8, 77, TRUE, nullptr);
    Print(w, 7, 8, 92, FALSE, nullptr);
  }
  QJL_WordSetSystemFree(set);
}

// Sends the finished window to the screen. Callers wait until printing is FALSE, so the text
// appears in one piece.
void FlushText(MedalInfoViewerWork *w) {
  if (!w->window) return;
  BmpWin_FlushChar(w->window);
  if (LayerUp(TEXT_LAYER_ROW)) QJL_BGSysQueueScrLoad(Layer(TEXT_LAYER_ROW));
}

// Swaps only the screen of row 1. Its characters and palettes stay as SetupGraphics loaded them.
void LoadFrame(MedalInfoViewerWork *w, u32 screen) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(PAGE_ARC, w->heap);
  if (!arc) return;
  if (LayerUp(1) && Has(arc, screen)) QJL_G2DIOLoadVSCRSync(arc, screen, Layer(1), 0, 0, 0, FALSE, w->heap);
  QJL_ArcToolFree(arc);
}

void VBlank(QJL_TCB *, void *work) {
  (void)work;
  QJL_BGSysUpdate();
  ClActSys_VBlank();
}

ClActor *NewActor(MedalInfoViewerWork *w, bool common, s16 x, s16 y, u16 anim) {
  const s32 c = common ? w->comChars : w->objChars, p = common ? w->comPltt : w->objPltt,
            a = common ? w->comCells : w->objCells;
  // A missing resource gives no actor. Without this test the casts below would turn -1 into 65535.
  if (c < 0 || p < 0 || a < 0) return nullptr;
  const ClActorSetup s = {x, y, anim, 0, 0};
  ClActor *actor = ClActor_Create(w->unit, (u16)c, (u16)p, (u16)a, &s, 0, w->heap);
  if (actor) ClActor_SetAutoAnim(actor, TRUE);
  return actor;
}

// Builds both screens, and the order matters: the backgrounds exist before LayerUp is asked about
// them, the actor system before its graphics and actors, and the window and print queue before
// PrintEntry uses them.
void SetupGraphics(MedalInfoViewerWork *w) {
  const HeapID h = w->heap;
  const s32 mode = w->param->mode;
  G2_BlendNone();
  G2S_BlendNone();
  QJL_BGSysSetVRAMBanks(&sMedalInfoVRAMConfig);
  QJL_BGSysSetDisplayLayout(0);
  QJL_BGSysEnableEngines();
  QJL_BGSysSetEnabledBGsA(0);
  QJL_BGSysCreate(h);
  QJL_BGSysSetLCDConfig(&sMedalInfoLCDConfig);
  for (const MedalInfoBGSetup &s : sMedalInfoBGSetups) {
    if (s.layer >= 8) continue;
    QJL_BGSysCreateBG(s.layer, &s.header, s.mode);
    QJL_BGSysClearScr(s.layer);
    QJL_BGSysSetBGEnabled(s.layer, TRUE);
  }
  // BG1 is drawn at full weight, 16 of 16, with 5 sixteenths of BG0 added from behind.
  G2_SetBlendAlpha(PLANE_BG1, PLANE_BG0, 16, 5);

  // The rank picks the page palette. Browsed beacons carry no rank and share palette 7, and rank 4
  // takes palette 5 instead when kEditionId is 23.
  u32 colour = (u32)w->entry->rank;
  if (mode == MEDALINFO_MODE_BROWSE) colour = BROWSE_COLOUR;
  else if (colour == 4 && kEditionId == 23) colour = 5;
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(PAGE_ARC, h)) {
    LoadPalette(arc, 0, colour, G2DIO_PLTT_MAIN_BG, 0, h);
    LoadPalette(arc, 0, 6, G2DIO_PLTT_MAIN_BG, 2, h);
    LoadPalette(arc, 0, colour, G2DIO_PLTT_SUB_BG, 0, h);
    LoadLayer(arc, 0, 1, 2, h);
    // Screen 3 is the frame for a single medal, 5 for a browsed one and 4 for none. Change repeats
    // this choice with 5 and 4 alone, because it runs only in browse mode.
    LoadLayer(arc, 1, -1, w->hasMedal ? (mode == MEDALINFO_MODE_BROWSE ? 5 : 3) : 4, h);
    LoadLayer(arc, 4, 1, 6, h);
    QJL_ArcToolFree(arc);
  }
  if (QJL_ArcTool *com = QJL_ArcSysCreateFileHandle(COMMON_ARC, h)) {
    LoadPalette(com, 27, 0, G2DIO_PLTT_MAIN_BG, 1, h);
    LoadLayer(com, 2, 28, 29, h);
    // The common palette was loaded into slot 1, so all 32 by 24 cells of this screen are switched
    // to palette 1 before the screen is queued.
    if (LayerUp(2)) QJL_BGSysSetScrPaletteNo(Layer(2), 0, 0, 32, 24, 1), QJL_BGSysQueueScrLoad(Layer(2));
    QJL_ArcToolFree(com);
  }

  BmpWin_InitAllocator(h);
  ClActSys_Create(&kClActSetup, &sMedalInfoVRAMConfig, h);
  w->unit = ClActUnit_Create(128, 0, h);
  ClActUnit_UseSystemRenderer(w->unit);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  // The cleared work holds zeros here, which would pass for loaded handles in NewActor and in
  // MedalInfoViewer_Delete.
  w->objCells = w->objPltt = w->objChars = w->comCells = w->comPltt = w->comChars = -1;
  if (QJL_ArcTool *obj = QJL_ArcSysCreateFileHandle(OBJ_ARC, h)) {
    if (Has(obj, 2) && Has(obj, 3)) w->objCells = ClActSys_LoadCellAnims(obj, 2, 3, h);
    if (Has(obj, 0)) w->objPltt = ClActSys_LoadPlttRange(obj, 0, CLACT_VRAM_MAIN, 0, 0, 6, h);
    if (Has(obj, 1)) w->objChars = ClActSys_LoadChars(obj, 1, FALSE, CLACT_VRAM_MAIN, h);
    QJL_ArcToolFree(obj);
  }
  if (QJL_ArcTool *com = QJL_ArcSysCreateFileHandle(COMMON_ARC, h)) {
    if (Has(com, 23) && Has(com, 26)) w->comCells = ClActSys_LoadCellAnims(com, 23, 26, h);
    // Starts at byte 192, just behind the six palettes of 32 bytes taken by the medal icons.
    if (Has(com, 19)) w->comPltt = ClActSys_LoadPlttRange(com, 19, CLACT_VRAM_MAIN, 6 * 32, 0, 4, h);
    if (Has(com, 20)) w->comChars = ClActSys_LoadChars(com, 20, FALSE, CLACT_VRAM_MAIN, h);
    QJL_ArcToolFree(com);
  }
  w->actors[ACT_ICON] = NewActor(w, false, 24, 64, 0);
  ShowIcon(w);
  w->actors[ACT_BACK] = NewActor(w, true, 232, 168, 1);
  w->actors[ACT_EXIT] = NewActor(w, true, 200, 168, 0);
  // The exit button is created in every mode but shown only in exit mode. In browse mode the next
  // arrow stands at the same place, 200 by 168.
  if (w->actors[ACT_EXIT]) ClActor_SetVisible(w->actors[ACT_EXIT], mode == MEDALINFO_MODE_EXIT);
  if (mode == MEDALINFO_MODE_BROWSE) {
    w->actors[ACT_PREV] = NewActor(w, true, 168, 168, 3);
    w->actors[ACT_NEXT] = NewActor(w, true, 200, 168, 2);
    SetArrows(w);
  }
  // The window spans 32 by 24 cells, the full 256 by 192 pixels, so the positions given to Print
  // are screen positions. Without the text layer it stays null and the text functions do nothing.
  if (LayerUp(TEXT_LAYER_ROW)) w->window = BmpWin_CreateDynamic(Layer(TEXT_LAYER_ROW), 0, 0, 32, 24, 2, 0);
  if (w->window) BmpWin_FlushMap(w->window);
  w->vblank = QJL_VBlankTCBAdd(VBlank, w, 0);
  w->queue = PrintQueue_CreateDefault(h);
  QJL_NetSetIconScreen(1, h);
  PrintEntry(w);
}

// Drifts rows 0 and 4 by one pixel every second call. The position restarts at 0 once it passes
// SCROLL_WRAP: 0x100800 is the last value used, and the next step would give 0x101000.
void Scroll(MedalInfoViewerWork *w) {
  w->scroll += SCROLL_STEP;
  if (w->scroll > (s32)SCROLL_WRAP) w->scroll = 0;
  for (u32 i : {0u, 4u})
    if (LayerUp(i)) QJL_BGSysMoveBGReq(Layer(i), 0, -(w->scroll >> 12));
}

// Tests one rectangle by building a list of just that row and an end mark of 0xFF. A hit therefore
// comes back as index 0.
BOOL Touched(u32 rect) {
  u8 table[8];
  std::memcpy(table, sMedalInfoTouchRects[rect], 4);
  table[4] = 0xFF, table[5] = table[6] = table[7] = 0;
  return QJL_HIDGetTouchPressedRect(table) == 0;
}

void Back(MedalInfoViewerWork *w, BOOL touch) {
  GCTX_HIDSetUsingTouch(touch);
  SetAnim(w->actors[ACT_BACK], 9, TRUE);
  w->state = ST_PRESSED;
  QJL_SndSEPlay(SE_BACK);
  w->result = 0;
}

void ExitToField(MedalInfoViewerWork *w, BOOL touch) {
  GCTX_HIDSetUsingTouch(touch);
  SetAnim(w->actors[ACT_EXIT], 8, TRUE);
  w->state = ST_PRESSED;
  QJL_SndSEPlay(SE_EXIT);
  w->result = 1;
}

// Steps to a neighbouring entry, or does nothing at either end of the list. The new entry is set
// at once, but the page keeps its old contents until Change redraws it.
void Move(MedalInfoViewerWork *w, s32 by) {
  const s32 to = w->current + by;
  if (to < 0 || to >= w->param->count || w->param->count < 2) return;
  SetAnim(w->actors[by < 0 ? ACT_PREV : ACT_NEXT], by < 0 ? 11 : 10, TRUE);
  // The other arrow shows its end-of-list animation during the change; SetArrows later gives both
  // the ones that fit the new position.
  SetAnim(w->actors[by < 0 ? ACT_NEXT : ACT_PREV], by < 0 ? 16 : 17, TRUE);
  QJL_SndSEPlay(SE_ARROW);
  w->current = to;
  w->entry = &w->param->entries[to];
  w->state = ST_CHANGE;
  w->subStep = 0;
}

// Handles at most one action per call, and the order sets the priority: keys come before touch,
// and in browse mode up and down come before B.
void Input(MedalInfoViewerWork *w) {
  const u32 keys = GCTX_HIDGetPressedKeys();
  const s32 mode = w->param->mode;
  if (mode == MEDALINFO_MODE_BROWSE && (keys & KEY_UP)) return Move(w, -1);
  if (mode == MEDALINFO_MODE_BROWSE && (keys & KEY_DOWN)) return Move(w, 1);
  if (mode == MEDALINFO_MODE_EXIT && (keys & KEY_X)) return ExitToField(w, FALSE);
  if (keys & KEY_B) return Back(w, FALSE);
  if (Touched(0)) return Back(w, TRUE);
  if (mode == MEDALINFO_MODE_EXIT && Touched(1)) return ExitToField(w, TRUE);
  if (mode == MEDALINFO_MODE_BROWSE && Touched(1)) return Move(w, 1);
  if (mode == MEDALINFO_MODE_BROWSE && Touched(2)) return Move(w, -1);
}

BOOL Animating(ClActor *a) { return a && ClActor_IsAnimActive(a); }

// Redraws the page over several calls, while MedalInfoViewer_Main keeps scrolling and works off
// the print queue in between. Input is not read until the last step returns to ST_INPUT.
void Change(MedalInfoViewerWork *w) {
  switch (w->subStep) {
  case 0:
    // The wait ends once either arrow has stopped; an arrow that does not exist counts as stopped.
    if (Animating(w->actors[ACT_PREV]) && Animating(w->actors[ACT_NEXT])) return;
    SetArrows(w);
    if (w->window) QJL_BitmapFill(BmpWin_GetBitmap(w->window), 0);
    w->subStep = 1;
    break;
  case 1:
    // Has to be renewed before the three calls below, which all depend on it.
    w->hasMedal = w->entry->medal < MEDALINFO_NO_MEDAL;
    ShowIcon(w);
    PrintEntry(w);
    LoadFrame(w, w->hasMedal ? 5 : 4);
    w->printing = TRUE;
    w->subStep = 2;
    break;
  default:
    if (w->printing) return;
    FlushText(w);
    w->state = ST_INPUT;
    break;
  }
}

}  // namespace

// Keeps param and its entries by pointer, so both must outlive the viewer. param->start must be a
// valid index, which means at least one entry.
MedalInfoViewerWork *MedalInfoViewer_Create(MedalInfoViewerParam *param) {
  const HeapID h = param->heapId;
  auto *w = (MedalInfoViewerWork *)QJL_HeapAlloc(h, sizeof(MedalInfoViewerWork), TRUE);
  std::memset(w, 0, sizeof *w);
  w->heap = h;
  w->param = param;
  w->current = param->start;
  w->entry = &param->entries[w->current];
  w->hasMedal = w->entry->medal < MEDALINFO_NO_MEDAL;
  w->font = QJL_FontCreate(FONT_ARC, 0, FONT_STREAMED, FALSE, h);
  w->smallFont = QJL_FontCreate(FONT_ARC, 2, FONT_STREAMED, FALSE, h);
  w->texts = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, TEXT_BANK, h);
  w->descriptions = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, DESCRIPTION_BANK, h);
  // Holds the first call of MedalInfoViewer_Main in ST_FADE_IN until the print queue has run at
  // least once.
  w->printing = TRUE;
  SetupGraphics(w);
  return w;
}

// Call once per frame until it returns TRUE. The state is handled first and the print queue after
// it, so each state sees the printing flag left by the call before.
BOOL MedalInfoViewer_Main(MedalInfoViewerWork *w) {
  BOOL end = FALSE;
  switch (w->state) {
  case ST_FADE_IN:
    if (w->printing) break;
    // The text goes out before the fade starts, so the page is complete when it becomes visible.
    FlushText(w);
    QJL_FadeSet(FADE_MAIN_BLACK | FADE_SUB_BLACK, 16, 0, 0);
    w->state = ST_WAIT_IN;
    break;
  case ST_WAIT_IN:
    if (!QJL_FadeIsRunning()) w->state = ST_INPUT;
    break;
  case ST_INPUT:
    Scroll(w);
    Input(w);
    break;
  case ST_PRESSED:
    if (Animating(w->actors[w->result ? ACT_EXIT : ACT_BACK])) break;
    QJL_FadeSet(FADE_MAIN_BLACK | FADE_SUB_BLACK, 0, 16, 0);
    w->state = ST_WAIT_OUT;
    break;
  case ST_WAIT_OUT:
    if (!QJL_FadeIsRunning()) w->state = ST_END;
    break;
  case ST_END:
    // Written only here; MedalInfoBeacon_LogExit reads it to learn which entry was showing at the
    // end.
    w->param->current = w->current;
    end = TRUE;
    break;
  case ST_CHANGE:
    Scroll(w);
    Change(w);
    break;
  default: break;
  }
  // Cleared first, then set again if the queue still holds work for the window's bitmap.
  w->printing = FALSE;
  PrintQueue_Main(w->queue);
  if (w->window && PrintQueue_IsBitmapPending(w->queue, BmpWin_GetBitmap(w->window))) w->printing = TRUE;
  ClActSys_Draw();
  return end;
}

// Takes the viewer down from users to resources: the print queue before the window it draws into,
// the actors before their graphics, and the backgrounds before the background system. The entries
// and names stay with the caller.
s32 MedalInfoViewer_Delete(MedalInfoViewerWork *w) {
  PrintQueue_Clear(w->queue);
  PrintQueue_Free(w->queue);
  if (w->vblank) QJL_TCBRemove(w->vblank);
  if (w->window) BmpWin_Free(w->window);
  for (ClActor *a : w->actors)
    if (a) ClActor_Delete(a);
  ClActUnit_Delete(w->unit);
  for (s32 c : {w->objChars, w->comChars})
    if (c >= 0) ClActSys_FreeChars((u32)c);
  for (s32 c : {w->objCells, w->comCells})
    if (c >= 0) ClActSys_FreeCellAnims((u32)c);
  for (s32 p : {w->objPltt, w->comPltt})
    if (p >= 0) ClActSys_FreePltt((u32)p);
  ClActSys_Delete();
  BmpWin_FreeAllocator();
  for (u32 i = 0; i < LAYERS; i++)
    if (LayerUp(i)) QJL_BGSysClearScr(Layer(i)), QJL_BGSysReleaseBG(Layer(i));
  G2S_SetBlendAlpha(0, 0, 31, 0);
  QJL_BGSysFree();
  if (w->texts) QJL_MsgDataFree(w->texts);
  if (w->descriptions) QJL_MsgDataFree(w->descriptions);
  QJL_FontFree(w->font);
  QJL_FontFree(w->smallFont);
  // Read before the work that holds it is freed.
  const s32 result = w->result;
  QJL_HeapFree(w);
  return result;
}

// ---------------------------------------------------------------- one medal

namespace {

// viewer.entries points at entry in this same block, so the struct must not be copied or moved
// while the viewer runs.
struct MedalWork {
  MedalInfoViewerParam viewer;
  MedalInfoEntry entry;
  MedalInfoViewerWork *view;
};

// Here the entries are a separate block made by MedalInfoBeacon_LoadBeacons. view stays null when
// none is set.
struct LogWork {
  MedalInfoViewerParam viewer;
  MedalInfoViewerWork *view;
  BOOL none;
};

}  // namespace

int MedalInfo_Init(QJL_Proc *proc, int *, void *param, void *) {
  auto *p = (MedalInfoParam *)param;
  // The heap comes first, because the process work and everything in the viewer are allocated from
  // it.
  QJL_HeapCreateChild(p->heap, MEDALINFO_HEAP, MEDALINFO_HEAP_SIZE);
  auto *w = (MedalWork *)QJL_ProcInitSubsystem(proc, sizeof(MedalWork), MEDALINFO_HEAP);
  std::memset(w, 0, sizeof *w);
  w->entry = {p->medal, p->name, p->count, p->rank, p->year, p->month, p->day, 0};
  w->viewer = {MEDALINFO_HEAP, &w->entry, 1, 0, p->exitButton ? MEDALINFO_MODE_EXIT : MEDALINFO_MODE_PLAIN, 0};
  w->view = MedalInfoViewer_Create(&w->viewer);
  return 1;
}

int MedalInfoBeacon_MedalMain(QJL_Proc *, int *, void *, void *work) {
  return MedalInfoViewer_Main(((MedalWork *)work)->view) ? 1 : 0;
}

// The result is stored in the caller's parameters before the work goes, and the heap is deleted
// last because the work lies in it.
int MedalInfoBeacon_MedalExit(QJL_Proc *proc, int *, void *param, void *work) {
  ((MedalInfoParam *)param)->result = MedalInfoViewer_Delete(((MedalWork *)work)->view);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(MEDALINFO_HEAP);
  return 1;
}

// ---------------------------------------------------------------- the beacon log

// A received beacon is listed only when it passes the format checks, is no
// gift, comes from one of the two editions and names a medal.
static bool Shown(const GameBeacon *b) {
  // The medal is left to the callers to test, because a beacon without one can still set the start
  // position in MedalInfoBeacon_LoadBeacons.
  if (GameBeacon_IsInvalid(b) || GameBeacon_IsGiftType(b)) return false;
  const u32 version = GameBeacon_GetVersion(b);
  return version == 22 || version == 23;
}

// Goes through the log twice, first to count and then to fill an array of just that size. The
// caller owns the array and each name in it. With nothing to list, it returns null and both
// outputs stay 0.
MedalInfoEntry *MedalInfoBeacon_LoadBeacons(GameData *gd, u32 selected, s32 *count, s32 *start, HeapID heap) {
  *count = 0;
  *start = 0;
  GameBeaconInfoTable *log = BeaconStatus_GetInfoTable(GameData_GetBeaconStatus(gd));
  const u32 n = log ? GameBeaconInfoTable_GetCount(log) : 0;
  GameBeacon *b = GameBeacon_Alloc(heap);
  u16 time = 0;
  s32 listed = 0;
  for (u32 i = 0; i < n; i++)
    if (GameBeaconInfoTable_RingGet(log, b, &time, i) && Shown(b) && GameBeacon_GetFavoriteMedal(b) != MEDALINFO_NO_MEDAL)
      listed++;
  MedalInfoEntry *entries = nullptr;
  if (listed > 0) {
    entries = (MedalInfoEntry *)QJL_HeapAlloc(heap, sizeof(MedalInfoEntry) * (u32)listed, TRUE);
    std::memset(entries, 0, sizeof(MedalInfoEntry) * (u32)listed);
  }
  s32 made = 0;
  for (u32 i = 0; i < n; i++) {
    if (!GameBeaconInfoTable_RingGet(log, b, &time, i) || !Shown(b)) continue;
    // Set before the medal test, so a selected beacon without a medal starts the viewer at the
    // next listed one. With medals at log places 0 and 2 and place 1 selected, start becomes 1,
    // which is the entry for place 2.
    if (i == selected) *start = made;
    const u32 medal = GameBeacon_GetFavoriteMedal(b);
    // The second test keeps the writes within the array sized by the first pass.
    if (medal == MEDALINFO_NO_MEDAL || made >= listed) continue;
    MedalInfoEntry &e = entries[made++];
    // Room for a longer name than the record holds: it is cut below.
    e.name = QJL_StrBufCreate(2 * MEDALINFO_NAME_CHARS + 1, heap);
    GameBeacon_GetName(b, e.name);
    // The sender's name is read to its 8 characters.
    if (QJL_StrBufGetCharCount(e.name) > MEDALINFO_NAME_CHARS) QJL_StrBufInsertTerminator(e.name, MEDALINFO_NAME_CHARS);
    e.medal = (u16)medal;
    e.count = (u16)GameBeacon_GetMedalCount(b);
    // The list leaves beacons out, so the place in the log is kept for MedalInfoBeacon_LogExit.
    e.logIndex = (u16)i;
  }
  QJL_HeapFree(b);
  *count = made;
  // A selected beacon without a medal and none listed after it: the last.
  if (made > 0 && *start >= made) *start = made - 1;
  return entries;
}

// Works out the log's top line after browsing. With startLog 10 on row 2 the top was 8, and a
// currentLog still within the rows from there returns oldTop. A currentLog of 7 becomes the top
// itself if enough beacons follow to fill the rows; otherwise the last full page is used, or 0 for
// a short log.
u32 MedalInfoBeacon_LogTop(u32 startLog, u32 currentLog, u32 row, u32 logCount, u32 oldTop) {
  // Signed, because row can be larger than startLog and first then falls below zero.
  const s32 first = (s32)startLog - (s32)row, c = (s32)currentLog;
  if (c >= first && c <= first + (s32)MEDALINFO_LOG_ROWS - 1) return oldTop;
  if (logCount >= currentLog + MEDALINFO_LOG_ROWS) return currentLog;
  return logCount > MEDALINFO_LOG_ROWS ? logCount - MEDALINFO_LOG_ROWS : 0;
}

int MedalInfoBeacon_LogInit(QJL_Proc *proc, int *, void *param, void *) {
  auto *p = (MedalInfoLogParam *)param;
  QJL_HeapCreateChild(1, MEDALINFO_HEAP, MEDALINFO_LOG_HEAP_SIZE);
  auto *w = (LogWork *)QJL_ProcInitSubsystem(proc, sizeof(LogWork), MEDALINFO_HEAP);
  std::memset(w, 0, sizeof *w);
  w->viewer.heapId = MEDALINFO_HEAP;
  w->viewer.mode = MEDALINFO_MODE_BROWSE;
  w->viewer.entries = MedalInfoBeacon_LoadBeacons(p->gameData, p->index, &w->viewer.count, &w->viewer.start,
                                                  MEDALINFO_HEAP);
  // Nothing to show: the process ends at once.
  w->none = w->viewer.count == 0;
  // The viewer needs at least one entry, so it is not created for an empty list.
  if (!w->none) w->view = MedalInfoViewer_Create(&w->viewer);
  return 1;
}

int MedalInfoBeacon_LogMain(QJL_Proc *, int *, void *, void *work) {
  auto *w = (LogWork *)work;
  // none is tested first, which keeps the null view from being used.
  return w->none || MedalInfoViewer_Main(w->view) ? 1 : 0;
}

int MedalInfoBeacon_LogExit(QJL_Proc *proc, int *, void *param, void *work) {
  auto *p = (MedalInfoLogParam *)param;
  auto *w = (LogWork *)work;
  p->result = 0;
  if (!w->none) {
    // The viewer goes first, yet viewer and its entries can still be read below: they belong to
    // LogWork, not to the view.
    p->result = (u8)MedalInfoViewer_Delete(w->view);
    BeaconStatus *status = GameData_GetBeaconStatus(p->gameData);
    GameBeaconInfoTable *log = BeaconStatus_GetInfoTable(status);
    const u32 logCount = log ? GameBeaconInfoTable_GetCount(log) : 0;
    const MedalInfoViewerParam &v = w->viewer;
    // Turns list positions back into log places, which is what MedalInfoBeacon_LogTop compares.
    const u32 startLog = v.entries[v.start].logIndex;
    const u32 currentLog = v.entries[v.current].logIndex;
    // 0xFFFFFFFF goes in as oldTop to mark no change, so the saved top is written only when the
    // view has to move.
    const u32 top = MedalInfoBeacon_LogTop(startLog, currentLog, p->row, logCount, 0xFFFFFFFFu);
    if (top != 0xFFFFFFFFu) BeaconStatus_SetLogTop(status, (u8)top);
  }
  // Runs for an empty list too, where count is 0 and entries is null.
  for (s32 i = 0; i < w->viewer.count; i++)
    if (w->viewer.entries[i].name) QJL_StrBufFree(w->viewer.entries[i].name);
  if (w->viewer.entries) QJL_HeapFree(w->viewer.entries);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(MEDALINFO_HEAP);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS MedalInfo_ProcFunctions = {MedalInfo_Init, MedalInfoBeacon_MedalMain,
                                                     MedalInfoBeacon_MedalExit};
QZ_MACHDATA PROC_FUNCTIONS MedalInfoBeacon_ProcFunctions = {MedalInfoBeacon_LogInit, MedalInfoBeacon_LogMain,
                                                           MedalInfoBeacon_LogExit};

} // namespace QZ_NS
