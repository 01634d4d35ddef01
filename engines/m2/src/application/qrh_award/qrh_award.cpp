// The battle trial facility's certificate: the kind of trial or the stored
// name, the score, the rank title, the creatures that fought and a row of
// rank icons, with the rank's fanfare right after a trial. It only reads
// the facility's save block.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/app_graphic.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/fade.h"
#include "m2/field_save.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/proc.h"
#include "m2/qjl_net.h"
#include "m2/quirrow.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/voskgra.h"
#include "m2/vsk.h"
#include "m2/wordset.h"

namespace QZ_NS {

struct QrhAwardRankInfo {
  u32 title;
  u8 iconCount;
  u8 reserved;
  u16 level;
  u32 fanfare;
};
// The row is filled straight from asset data laid out as 4 + 1 + 1 + 2 + 4 bytes, so the struct
// must hold no padding.
static_assert(sizeof(QrhAwardRankInfo) == 12, "a rank's row");
struct QrhAwardPos {
  u16 x, y;
};
struct QrhAwardWinSetup {
  u8 layer, x, y, width, height, palette, fromTail;
};

// QRH_RANK_NONE equals the number of ranks and so lies one past the table; test for it before
// using a rank as an index.
enum : u32 { QRH_RANKS = 7, QRH_RANK_NONE = 7, QRH_ICONS = 4, QRH_WINDOWS = 4 };

QZ_MACHDATA QrhAwardRankInfo sQrhAwardRankInfos[QRH_RANKS] = {};
QZ_ASSET(QZ_GAME_CODE, "qrh_award_sQrhAwardRankInfos", sQrhAwardRankInfos, "u32,u8*2,u16,u32")
QZ_MACHDATA QrhAwardPos sQrhAwardIconPositionsSingle[QRH_ICONS] = {};
QZ_ASSET(QZ_GAME_CODE, "qrh_award_sQrhAwardIconPositionsSingle", sQrhAwardIconPositionsSingle, "u16*2")
QZ_MACHDATA QrhAwardPos sQrhAwardIconPositionsDouble[QRH_ICONS] = {};
QZ_ASSET(QZ_GAME_CODE, "qrh_award_sQrhAwardIconPositionsDouble", sQrhAwardIconPositionsDouble, "u16*2")
QZ_MACHDATA QrhAwardPos sQrhAwardRankIconPositions[QRH_RANKS] = {};
QZ_ASSET(QZ_GAME_CODE, "qrh_award_sQrhAwardRankIconPositions", sQrhAwardRankIconPositions, "u16*2")
QZ_MACHDATA QrhAwardWinSetup sQrhAwardWindowSetups[QRH_WINDOWS] = {};
QZ_ASSET(QZ_GAME_CODE, "qrh_award_sQrhAwardWindowSetups", sQrhAwardWindowSetups, "u8*7")
QZ_MACHDATA u8 sQrhAwardTextY[QRH_WINDOWS] = {};
QZ_ASSET(QZ_GAME_CODE, "qrh_award_sQrhAwardTextY", sQrhAwardTextY, "u8")
QZ_MACHDATA AppGraphicBGSetup sQrhAwardSubBGSetups = {};
QZ_ASSET(QZ_GAME_CODE, "qrh_award_sQrhAwardSubBGSetups", sQrhAwardSubBGSetups, "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")

namespace {

enum : u32 {
  HEAP = 131,
  HEAP_PARENT = 1,
  HEAP_SIZE = 0x50000,
  ARCHIVE = 198,
  LOWER_ARCHIVE = 287,
  ICON_ARCHIVE = 7,
  FONT_ARC = 23,
  FONT_PALETTE = 5,
  MSG_ARC = 3,
  MSG_FILE = 661,
  MSG_TRIPLE = 38,
  MSG_DOUBLE = 39,
  MSG_AFTER_TITLE = 40,
  MSG_AFTER_SCORE = 41,
  MSG_SCORE = 42,
  NAME_AT = 56,
  NAME_CHARS = 17,
  // The second record follows directly on the first, whose size is 20 bytes.
  SECOND_RECORD_AT = 20,
  SCORE_MAX = 9999,
  COLOUR = 0x440,
  GAP = 8,
  MUSIC_FADE = 6,
  // Marks a resource that is not loaded. A loader's -1 turns into this value when cast to u32, so
  // one comparison covers both cases.
  NONE = 0xFFFFFFFFu,
};

struct QrhCreature {
  u16 species;
  u8 form;
  u8 variant;
};
// Laid directly over the save block's bytes, so field order and size are fixed: 1 + 1 + 2 + 4 * 4
// = 20.
struct QrhRecord {
  u8 valid;
  u8 isDouble;
  u16 score;
  QrhCreature creatures[QRH_ICONS];
};
static_assert(sizeof(QrhRecord) == 20, "a result record");

struct QrhAwardWork {
  u16 heap;
  QuirrowAwardParam *param;
  AppGraphic *graphic;
  QJL_Font *font;
  PrintQueue *printQueue;
  QJL_TCB *vblank;
  u8 iconCount;
  u32 iconRes[QRH_ICONS][3];  // characters, palette, cells
  ClActor *icons[QRH_ICONS];
  QJL_MsgData *msg;
  BmpWin *windows[QRH_WINDOWS];
  // One flag per window, set once its finished text has been sent to the screen.
  u32 transferred[QRH_WINDOWS];
  u32 allTransferred;
  u8 rankIconCount;
  u32 rankRes[3];
  ClActor *rankIcons[QRH_RANKS];
  u32 rank;
};

HeapID Heap(const QrhAwardWork *w) { return (HeapID)w->heap; }
// Init, and two states of Main, ask this separately. They must agree, or the music would be
// stopped without being brought back; both inputs stay unchanged while the screen runs.
BOOL Fanfare(const QrhAwardWork *w) { return w->param->valueB != 0 && w->rank != QRH_RANK_NONE; }

} // namespace

// valueA picks the first or the second record. Null means there is no parameter or no save block,
// and a record that is returned still needs its valid flag tested.
static const QrhRecord *QrhAward_GetRecord(const QuirrowAwardParam *p) {
  if (!p || !p->save) return nullptr;
  return (const QrhRecord *)((const u8 *)p->save + (p->valueA ? (u32)SECOND_RECORD_AT : 0u));
}

static u32 QrhAward_GetRankIdx(u32 score) {
  // One level per thousand points, capped at 6: a score of 3456 gives level 3, and 6000 or more
  // gives 6.
  const u32 level = score >= 6000 ? 6 : score / 1000;
  // The row is looked up by its level field, so the table's order does not matter. A level that is
  // not in the table falls back to row 0.
  for (u32 i = 0; i < QRH_RANKS; i++)
    if (sQrhAwardRankInfos[i].level == level) return i;
  return 0;
}

static void QrhAward_VBlank(QJL_TCB *, void *) {}

static void QrhAward_LoadGraphics(QrhAwardWork *w) {
  QJL_G2DIOLoadVCLR(ARCHIVE, 0, G2DIO_PLTT_MAIN_BG, 0, 0, 64, Heap(w));
  QJL_BGSysLoadVCGRStatic(ARCHIVE, 2, 2, 0, 0, FALSE, Heap(w));
  loadBGScrToVramByVarcNoReserve(ARCHIVE, 4, 2, 0, 0, 0, FALSE, Heap(w));
  loadBGScrToVramByVarcNoReserve(ARCHIVE, 5, 1, 0, 0, 0, FALSE, Heap(w));
  QJL_BGSysLoadScr(2);
  QJL_BGSysLoadScr(1);
}

static void QrhAward_InitIcons(QrhAwardWork *w) {
  // Comes before the early returns because QrhAward_FreeIcons runs in any case and would take the
  // zeros of a cleared work for handles to free.
  for (auto &r : w->iconRes) r[0] = r[1] = r[2] = NONE;
  const QrhRecord *rec = QrhAward_GetRecord(w->param);
  if (!rec || !rec->valid) return;
  // A double trial shows four creatures, any other three. The position table is chosen by the same
  // flag.
  w->iconCount = rec->isDouble ? 4 : 3;
  const QrhAwardPos *pos = rec->isDouble ? sQrhAwardIconPositionsDouble : sQrhAwardIconPositionsSingle;
  ClActUnit *unit = QrhAwardGraphic_GetClActUnit(w->graphic);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ICON_ARCHIVE, Heap(w));
  if (!arc || !unit) {
    if (arc) QJL_ArcToolFree(arc);
    return;
  }
  for (u32 n = 0; n < w->iconCount; n++) {
    const QrhCreature &c = rec->creatures[n];
    // All icons share one palette, loaded once and kept in slot 0. The palette entries of the
    // other slots stay NONE, so it is freed just once.
    if (n == 0) w->iconRes[0][1] = (u32)ClActSys_LoadPltt(arc, VoskIcon_GetPaletteFile(), CLACT_VRAM_MAIN, 32, Heap(w));
    w->iconRes[n][0] = (u32)ClActSys_LoadChars(arc, VoskParty_GetIconIndex(c.species, c.form, c.variant, 0), FALSE,
                                               CLACT_VRAM_MAIN, Heap(w));
    w->iconRes[n][2] =
        (u32)ClActSys_LoadCellAnims(arc, VoskIcon_GetCellFile_Main(), getOBJTileMapping_MainEng(), Heap(w));
    // An icon with a failed load is skipped, but what did load stays in iconRes and is released on
    // exit.
    if (w->iconRes[n][0] == NONE || w->iconRes[0][1] == NONE || w->iconRes[n][2] == NONE) continue;
    const ClActorSetup s = {(s16)pos[n].x, (s16)pos[n].y, 1, 0, 0};
    ClActor *a = ClActor_Create(unit, (u16)w->iconRes[n][0], (u16)w->iconRes[0][1], (u16)w->iconRes[n][2], &s,
                                CLACT_VRAM_MAIN, Heap(w));
    w->icons[n] = a;
    if (!a) continue;
    // The creature icons stand still, unlike the rank icons below, which animate by themselves.
    ClActor_SetAutoAnim(a, FALSE);
    ClActor_SetPalette(a, VoskIcon_GetPalette(c.species, c.form, c.variant, 0), 0);
  }
  QJL_ArcToolFree(arc);
}

static void QrhAward_InitRankIcons(QrhAwardWork *w) {
  w->rankRes[0] = w->rankRes[1] = w->rankRes[2] = NONE;
  if (w->rank == QRH_RANK_NONE) return;
  const u8 count = sQrhAwardRankInfos[w->rank].iconCount;
  // The count comes from asset data and is held to 7, the size of both the position table and the
  // sprite array.
  w->rankIconCount = count < QRH_RANKS ? count : (u8)QRH_RANKS;
  if (!w->rankIconCount) return;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARCHIVE, Heap(w));
  ClActUnit *unit = QrhAwardGraphic_GetClActUnit(w->graphic);
  if (!arc || !unit) {
    if (arc) QJL_ArcToolFree(arc);
    return;
  }
  // One set of palette, characters and cells serves the whole row of rank icons.
  w->rankRes[1] = (u32)ClActSys_LoadPlttRange(arc, 1, CLACT_VRAM_MAIN, 0, 0, 1, Heap(w));
  w->rankRes[0] = (u32)ClActSys_LoadChars(arc, 3, FALSE, CLACT_VRAM_MAIN, Heap(w));
  w->rankRes[2] = (u32)ClActSys_LoadCellAnims(arc, 6, 7, Heap(w));
  QJL_ArcToolFree(arc);
  // If one of the three is missing no icon is made; the others are freed by
  // QrhAward_FreeRankIcons.
  if (w->rankRes[0] == NONE || w->rankRes[1] == NONE || w->rankRes[2] == NONE) return;
  for (u32 i = 0; i < w->rankIconCount; i++) {
    const ClActorSetup s = {(s16)sQrhAwardRankIconPositions[i].x, (s16)sQrhAwardRankIconPositions[i].y, 0, 0, 0};
    w->rankIcons[i] = ClActor_Create(unit, (u16)w->rankRes[0], (u16)w->rankRes[1], (u16)w->rankRes[2], &s,
                                     CLACT_VRAM_MAIN, Heap(w));
    if (w->rankIcons[i]) ClActor_SetAutoAnim(w->rankIcons[i], TRUE);
  }
}

// Two texts side by side, 8 pixels apart, centred as a group in the window.
static void QrhAward_PrintPair(QrhAwardWork *w, u32 win, const QJL_StrBuf *a, const QJL_StrBuf *b) {
  BmpWin *window = w->windows[win];
  if (!window) return;
  const s32 room = BmpWin_GetSizeX(window) * 8;
  const s32 wa = (s32)QJL_FontGetBlockWidth(a, w->font, 0), wb = (s32)QJL_FontGetBlockWidth(b, w->font, 0);
  const s32 group = wa + GAP + wb;
  // In a window 160 pixels wide, texts of 60 and 32 make a group of 100, so the first starts at 30
  // and the second at 98. A group wider than the window starts at 0 and is not shifted to the
  // left.
  const s32 x = group <= room ? (room - group) / 2 : 0;
  const s32 y = sQrhAwardTextY[win];
  PrintQueue_PrintColor(w->printQueue, BmpWin_GetBitmap(window), x, y, a, w->font, COLOUR);
  PrintQueue_PrintColor(w->printQueue, BmpWin_GetBitmap(window), x + wa + GAP, y, b, w->font, COLOUR);
}

// Sends each window once, as soon as the print queue has no more work on its bitmap. Called every
// frame until the flags are all set, after which it does nothing.
static void QrhAward_TransferPrinted(QrhAwardWork *w) {
  for (u32 i = 0; i < QRH_WINDOWS; i++) {
    if (w->transferred[i] || !w->windows[i]) continue;
    if (PrintQueue_IsBitmapPending(w->printQueue, BmpWin_GetBitmap(w->windows[i]))) continue;
    BmpWin_Transfer(w->windows[i]);
    w->transferred[i] = 1;
  }
}

static void QrhAward_InitText(QrhAwardWork *w) {
  w->msg = nullptr;
  for (u32 i = 0; i < QRH_WINDOWS; i++) w->windows[i] = nullptr, w->transferred[i] = 0;
  // Window 0 gets no text in this code, so it counts as sent from the start and the loops over
  // text windows begin at 1.
  w->transferred[0] = 1;
  w->allTransferred = 0;
  const QrhRecord *rec = QrhAward_GetRecord(w->param);
  // Without a valid record no message file or window is made; the printing and freeing functions
  // pass over the null pointers.
  if (!rec || !rec->valid) return;
  // Goes to byte 64 of the background palettes, right behind the 64 bytes QrhAward_LoadGraphics
  // filled.
  QJL_G2DIOLoadVCLR(FONT_ARC, FONT_PALETTE, G2DIO_PLTT_MAIN_BG, 0, 64, 32, Heap(w));
  w->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_FILE, Heap(w));
  for (u32 i = 0; i < QRH_WINDOWS; i++) {
    const QrhAwardWinSetup &s = sQrhAwardWindowSetups[i];
    // A setup row with a layer out of range makes no window, and the text meant for it is left
    // out.
    if (s.layer >= BG_LAYER_COUNT) continue;
    w->windows[i] = BmpWin_CreateDynamic(s.layer, s.x, s.y, s.width, s.height, s.palette, s.fromTail);
    if (!w->windows[i]) continue;
    QJL_BitmapFill(BmpWin_GetBitmap(w->windows[i]), 0);
    BmpWin_FlushChar(w->windows[i]);
  }
  QJL_StrBuf *a = QJL_StrBufCreate(64, Heap(w)), *b = QJL_StrBufCreate(64, Heap(w));
  QJL_StrBuf *format = QJL_StrBufCreate(64, Heap(w));
  QJL_WordSet *words = QJL_WordSetSystemCreateDefault(Heap(w));
  auto load = [&](u32 n, QJL_StrBuf *to) {
    if (w->msg) QJL_MsgDataLoadStrbuf(w->msg, n, to);
  };
  // With valueA set the heading is the 17-character name stored in the save block; otherwise it is
  // the message for the kind of trial.
  if (w->param->valueA)
    QJL_StrBufLoadFixedString(a, (const u16 *)((const u8 *)w->param->save + NAME_AT), NAME_CHARS);
  else
    load(rec->isDouble ? MSG_DOUBLE : MSG_TRIPLE, a);
  load(MSG_AFTER_TITLE, b);
  QrhAward_PrintPair(w, 1, a, b);
  // The number is printed with four digits, so a larger stored score shows as 9999. The rank below
  // uses the stored score itself.
  const u32 score = rec->score > SCORE_MAX ? (u32)SCORE_MAX : rec->score;
  WordSetNumber(words, 0, (s32)score, 4, 0, TRUE);
  load(MSG_SCORE, format);
  QJL_WordSetFormatStrbuf(words, a, format);
  load(MSG_AFTER_SCORE, b);
  QrhAward_PrintPair(w, 2, a, b);
  load(sQrhAwardRankInfos[QrhAward_GetRankIdx(rec->score)].title, a);
  // The rank title stands alone, so it is centred here without QrhAward_PrintPair, with the same
  // rule for a text that is too wide.
  if (BmpWin *win = w->windows[3]) {
    const s32 room = BmpWin_GetSizeX(win) * 8, width = (s32)QJL_FontGetBlockWidth(a, w->font, 0);
    PrintQueue_PrintColor(w->printQueue, BmpWin_GetBitmap(win), width <= room ? (room - width) / 2 : 0,
                          sQrhAwardTextY[3], a, w->font, COLOUR);
  }
  QJL_WordSetSystemFree(words);
  for (QJL_StrBuf *s : {a, b, format}) QJL_StrBufFree(s);
  // Puts the windows on their layers at once. Text still in the queue is not complete yet and
  // follows through QrhAward_TransferPrinted.
  for (u32 i = 1; i < QRH_WINDOWS; i++)
    if (w->windows[i]) BmpWin_Transfer(w->windows[i]);
  QrhAward_TransferPrinted(w);
}

// Runs the queue until it is done with a window's bitmap before freeing that window, since a
// waiting print would draw into freed memory. The print queue must therefore still exist when this
// is called.
static void QrhAward_FreeText(QrhAwardWork *w) {
  for (BmpWin *&win : w->windows)
    if (win) {
      while (PrintQueue_IsBitmapPending(w->printQueue, BmpWin_GetBitmap(win))) PrintQueue_Main(w->printQueue);
      BmpWin_Free(win), win = nullptr;
    }
  if (w->msg) QJL_MsgDataFree(w->msg);
  w->msg = nullptr;
}

static void QrhAward_FreeRankIcons(QrhAwardWork *w) {
  // The sprites go before the cells, characters and palette they were made from, and the handles
  // are set back to NONE afterwards.
  for (ClActor *&a : w->rankIcons)
    if (a) ClActor_Delete(a), a = nullptr;
  if (w->rankRes[2] != NONE) ClActSys_FreeCellAnims(w->rankRes[2]);
  if (w->rankRes[0] != NONE) ClActSys_FreeChars(w->rankRes[0]);
  if (w->rankRes[1] != NONE) ClActSys_FreePltt(w->rankRes[1]);
  w->rankRes[0] = w->rankRes[1] = w->rankRes[2] = NONE;
}

static void QrhAward_FreeIcons(QrhAwardWork *w) {
  for (u32 n = 0; n < QRH_ICONS; n++) {
    if (w->icons[n]) ClActor_Delete(w->icons[n]), w->icons[n] = nullptr;
    if (w->iconRes[n][2] != NONE) ClActSys_FreeCellAnims(w->iconRes[n][2]);
    if (w->iconRes[n][0] != NONE) ClActSys_FreeChars(w->iconRes[n][0]);
    if (w->iconRes[n][1] != NONE) ClActSys_FreePltt(w->iconRes[n][1]);
    w->iconRes[n][0] = w->iconRes[n][1] = w->iconRes[n][2] = NONE;
  }
}

static void QrhAward_InitSubScreen(QrhAwardWork *w) {
  G2S_BlendNone();
  GXS_SetVisibleWnd(0);
  GXS_DispOn();
  QJL_BGSysDisableAllB();
  GXS_SetGraphicsMode(0);
  const AppGraphicBGSetup &s = sQrhAwardSubBGSetups;
  // The layer number comes from asset data. KwAward_Exit makes the same comparison, so it releases
  // the layer exactly when it was created here.
  if (s.layer < BG_LAYER_COUNT) {
    QJL_BGSysCreateBG(s.layer, &s.header, s.kind);
    QJL_BGSysClearBG(s.layer);
    QJL_BGSysSetBGEnabled(s.layer, s.visible);
  }
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, 1);
  // playerSex picks the palette file: 1 takes member 1 and any other value member 0.
  QJL_BGSysLoadVCLRDefault(LOWER_ARCHIVE, w->param->playerSex == 1 ? 1 : 0, G2DIO_PLTT_SUB_BG, 0, 0, Heap(w));
  QJL_BGSysLoadVCGRStatic(LOWER_ARCHIVE, 2, 4, 0, 0, FALSE, Heap(w));
  loadBGScrToVramByVarcNoReserve(LOWER_ARCHIVE, 3, 4, 0, 0, 0, FALSE, Heap(w));
  QJL_BGSysLoadScr(4);
}

// Sets the whole screen up behind a black fade. The rank is worked out before the rank icons and
// before the fanfare test, both of which read it.
int KwAward_Init(QJL_Proc *proc, int *, void *param, void *) {
  // The heap comes first because the work itself is allocated from it.
  QJL_HeapCreateChild(HEAP_PARENT, HEAP, HEAP_SIZE);
  auto *w = (QrhAwardWork *)QJL_ProcInitSubsystem(proc, sizeof(QrhAwardWork), HEAP);
  std::memset(w, 0, sizeof *w);
  w->heap = HEAP;
  w->param = (QuirrowAwardParam *)param;
  w->graphic = QrhAwardGraphic_Create(1, Heap(w));
  w->font = QJL_FontCreate(FONT_ARC, 0, 0, 0, Heap(w));
  w->printQueue = PrintQueue_CreateDefault(Heap(w));
  QJL_BGSysSetBGPriority(1, 2);
  QJL_BGSysSetBGPriority(2, 1);
  // A lower number lies in front, so layer 3 is on top, then 2, then 1.
  QJL_BGSysSetBGPriority(3, 0);
  w->vblank = QJL_VBlankTCBAdd(QrhAward_VBlank, w, 1);
  const QrhRecord *rec = QrhAward_GetRecord(w->param);
  w->rank = rec && rec->valid ? QrhAward_GetRankIdx(rec->score) : (u32)QRH_RANK_NONE;
  QrhAward_LoadGraphics(w);
  QrhAward_InitIcons(w);
  QrhAward_InitRankIcons(w);
  QrhAward_InitText(w);
  QrhAward_InitSubScreen(w);
  // Starts and ends at 16, so the screen stays covered until Main fades from 16 to 0.
  QJL_FadeSet(3, 16, 16, 0);
  QJL_NetSetIconScreen(0, Heap(w));
  // Starts fading the running music now; state 0 of Main waits for this before it plays the
  // fanfare.
  if (Fanfare(w)) QJL_SndBGMFadeOut(MUSIC_FADE);
  return 1;
}

// Runs as a small state machine: 0 starts fanfare and fade-in, 1 waits for the fade, 2 waits for
// the fanfare, 3 waits for a key or touch, 4 waits for the fade-out, and 5 ends the process.
// Printing goes on below in all states but the last.
int KwAward_Main(QJL_Proc *, int *seq, void *, void *work) {
  auto *w = (QrhAwardWork *)work;
  switch (*seq) {
  case 0:
    if (Fanfare(w)) {
      // Leaves only the switch, so the texts continue to print while the music fades.
      if (QJL_SndBGMIsFading()) break;
      QJL_SndBGMSetPaused(TRUE);
      // The interrupted music is put aside before the fanfare takes its place; state 2 pops it,
      // ends the pause and fades it in.
      QJL_SndBGMPush();
      QJL_SndBGMPlay((u16)sQrhAwardRankInfos[w->rank].fanfare, 0xFFFF);
    }
    QJL_FadeSet(3, 16, 0, 0);
    *seq = 1;
    break;
  case 1:
    // Without a fanfare state 2 has to be skipped, because it would pop music that was never
    // pushed.
    if (!QJL_FadeIsRunning()) *seq = Fanfare(w) ? 2 : 3;
    break;
  case 2:
    if (QJL_SndBGMIsPlaying()) break;
    QJL_SndBGMPop();
    QJL_SndBGMSetPaused(FALSE);
    QJL_SndBGMFadeIn(MUSIC_FADE);
    *seq = 3;
    break;
  case 3: {
    BOOL go = FALSE;
    if (GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) {
      // Records whether keys or touch closed the screen, so that the next screen can go on with
      // the same kind of input.
      GCTX_HIDSetUsingTouch(FALSE);
      go = TRUE;
    } else if (QJL_HIDIsTouchPressed()) {
      GCTX_HIDSetUsingTouch(TRUE);
      go = TRUE;
    }
    if (go) {
      QJL_FadeSet(3, 0, 16, 0);
      *seq = 4;
    }
    break;
  }
  case 4:
    if (!QJL_FadeIsRunning()) *seq = 5;
    break;
  default: return 1;
  }
  // When the queue first reports true the text windows are all sent once more; the flag keeps this
  // from repeating every frame.
  if (PrintQueue_Main(w->printQueue) && !w->allTransferred) {
    for (u32 i = 1; i < QRH_WINDOWS; i++)
      if (w->windows[i]) BmpWin_Transfer(w->windows[i]);
    w->allTransferred = 1;
  }
  QrhAward_TransferPrinted(w);
  QrhAwardGraphic_Update(w->graphic);
  return 0;
}

// Takes things down so that each part outlives its users: texts before the print queue, sprites
// before the graphic that holds their unit, and the heap at the very end, after the work inside
// it.
int KwAward_Exit(QJL_Proc *proc, int *, void *, void *work) {
  auto *w = (QrhAwardWork *)work;
  if (sQrhAwardSubBGSetups.layer < BG_LAYER_COUNT) QJL_BGSysReleaseBG(sQrhAwardSubBGSetups.layer);
  G2S_BlendNone();
  GXS_SetVisibleWnd(0);
  QrhAward_FreeText(w);
  QrhAward_FreeRankIcons(w);
  QrhAward_FreeIcons(w);
  if (w->vblank) QJL_TCBRemove(w->vblank);
  PrintQueue_Clear(w->printQueue);
  PrintQueue_Free(w->printQueue);
  QJL_FontFree(w->font);
  QrhAwardGraphic_Free(w->graphic);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(HEAP);
  return 1;
}

} // namespace QZ_NS
