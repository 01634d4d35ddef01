// The mystery gift process: its own game data and gift store, the screens
// of archive 33, and the chain of steps from the top menu through the
// receive roads to the received card; it ends with a system reset.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"
#include "host/host_services.h"

#include "m2/mystery_gift.h"

#include "m2/app_params.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/extra_blocks.h"
#include "m2/fade.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/gift_save.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/mystery_album.h"
#include "m2/mystery_card_view.h"
#include "m2/mystery_net.h"
#include "m2/mystery_widgets.h"
#include "m2/ovl.h"
#include "m2/print_queue.h"
#include "m2/proc.h"
#include "m2/qjl_net.h"
#include "m2/rtc_cache.h"
#include "m2/save_data.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/title.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Filled from the ROM: the received card's title and text rows.
QZ_MACHDATA MysteryTextItem sCardWinTexts[2] = {};
QZ_ASSET(QZ_GAME_CODE, "mystery_gift_sCardWinTexts", sCardWinTexts, "u8*4,u32,ptr,u32,s16*2,u16")

QZ_MACHDATA PROC_FUNCTIONS MYSTERY_GIFT_PROC_FUNCTIONS = {MysteryProc_Init, MysteryProc_Main, MysteryProc_Exit};

namespace {

enum : u32 {
  HEAP = MYSTERY_GIFT_HEAP,
  TAIL = HEAPID_TAIL,
  ARC = MYSTERY_GIFT_ARC,
  FONT_ARC = 23,
  FONT_FILE = 0,
  FONT_PALETTE_FILE = 5,
  SYS_MSG_ARC = 3,
  SYS_MSG_FILE = 208,
  GIFT_MSG_FILE = 100,
  LOGIN_OVERLAY = 190,
  MUSIC = 1154,
  // Archive 33's members.
  PAL_BG = 6,
  PAL_SUB = 7,
  PAL_OBJ = 8,
  CHR_RECEIVED = 11,
  CHR_BG = 15,
  CHR_OBJ = 16,
  SCR_CARD_WIN = 21,
  SCR_RECEIVED = 28,
  SCR_LIST = 29,
  SCR_LIST_GIFT = 30,
  SCR_BACK = 31,
  CELLS = 34,
  ANIMS = 37,
  // Layers and palettes.
  LAYER_MSG = 0,
  LAYER_LIST = 1,
  LAYER_LIST_BG = 2,
  LAYER_BACK = 3,
  LAYER_CARD_TEXT = 4,
  LAYER_CARD_BG = 6,
  LAYER_SUB_BACK = 7,
  TEXT_PALETTE = 15,
  FRAME_PALETTE = 14,
  FRAME_CHAR = 10,
  YESNO_CHAR = 1,
  YESNO_FRAME_PALETTE = 13,
  LIST_COLOURS = 2,
  LIST_BG_ROW = 4,
  OBJ_ROWS = 7,
  STARS_FIRST = 1,
  // Blending.
  BLEND_FIRST = 4,
  BLEND_SECOND = 24,
  BLEND_A = 15,
  BLEND_B = 3,
  // Messages of the gift file (the system file's 22 aside).
  MSG_TOP = 0,
  MSG_ASK_RECEIVE = 4,
  MSG_YES = 5,
  MSG_NO = 6,
  MSG_METHOD = 7,
  MSG_ASK_BEACON = 17,
  MSG_ASK_IRC = 23,
  MSG_WAITING = 26,
  MSG_GIFT_FOUND = 27,
  MSG_ASK_GIVE_UP = 28,
  MSG_ASK_TAKE = 31,
  MSG_RECEIVING = 34,
  MSG_RECEIVED = 35,
  MSG_HELP = 47,
  MSG_HELP_PAGE = 53,
  MSG_FAILING = 57,
  MSG_FULL_UNDELIVERED = 58,
  MSG_ALREADY = 59,
  MSG_FAILED = 60,
  MSG_FULL_ASK_ALBUM = 62,
  MSG_INVALID = 65,
  MSG_FULL_OUTSIDE = 67,
  MSG_CLOSING = 76,
  SYS_MSG_WIRELESS_OFF = 22,
  SE_DECIDE = 1356,
  RECEIVE_LIMIT = 7200,
  WIND_DOWN_FRAMES = 30,
  CLOSING_AFTER = 240,
  FADE_OUT_FRAMES = 8,
  ONCE_PER_ID = 1,
  PHASE_STEP = 1024,
};

enum : s32 { YESNO_YES = 0, YESNO_NO = 1 };

MysteryWork *Work(void *w) { return (MysteryWork *)w; }

BOOL Has(u32 arc, u32 file) { return QJL_ArcSysGetDataLength(arc, file) != 0; }

void Print(MysteryWork *w, u32 number, u32 mode) {
  if (w->msgWin) MysteryMsgWin_Print(w->msgWin, w->msg, number, mode);
}

// Prints and waits in `wait`, then goes on at `next`.
void PrintWait(MysterySeq *seq, u32 *state, MysteryWork *w, u32 number, u32 wait, u32 next) {
  Print(w, number, MYSTERY_MSG_STREAM);
  MysterySeq_SetReturn(seq, next);
  *state = wait;
}

void WaitMsg(MysterySeq *seq, const MysteryWork *w) {
  // A missing window counts as finished, so a sequence can't hang on a message that was not
  // printed.
  if (!w->msgWin || MysteryMsgWin_IsDone(w->msgWin)) MysterySeq_Return(seq);
}

void MainBlend() { G2_SetBlendAlpha(BLEND_FIRST, BLEND_SECOND, BLEND_A, BLEND_B); }

void CreateMsgWin(MysteryWork *w) {
  // Asking again for a window that is open does nothing, which lets steps call this without
  // knowing whether the window survived. DeleteMsgWin clears the pointer so that the next call
  // makes a new one.
  if (w->msgWin) return;
  w->msgWin = MysteryMsgWin_Create(LAYER_MSG, TEXT_PALETTE, w->queue, w->font, HEAP);
  MysteryMsgWin_DrawFrame(w->msgWin, FRAME_CHAR, FRAME_PALETTE);
}

void DeleteMsgWin(MysteryWork *w) {
  MysteryMsgWin_Delete(w->msgWin);
  w->msgWin = nullptr;
}

// Below 0 means there is no answer yet, or no box; callers stay in their state until the value is
// 0 for yes or 1 for no.
s32 YesNo(MysteryWork *w) { return w->yesNo ? MysteryYesNo_Update(w->yesNo) : -1; }

// The graphic comes first because the sprites need its unit. MysteryBg_Init stores the heap that
// MysteryActors_LoadPalette uses later.
void CreateGraphics(MysteryWork *w) {
  w->graphic = MysteryGraphic_Create(1, HEAP);
  MysteryBg_Init(&w->actors.bg, HEAP);
  MysteryActors_Init(&w->actors, MysteryGraphic_GetClactUnit(w->graphic), HEAP);
}

void DeleteGraphics(MysteryWork *w) {
  // The sprites are deleted while the graphic that owns their unit still exists.
  MysteryActors_Exit(&w->actors);
  MysteryGraphic_Delete(w->graphic);
  w->graphic = nullptr;
}

ClActUnit *Unit(MysteryWork *w) { return w->graphic ? MysteryGraphic_GetClactUnit(w->graphic) : nullptr; }

BOOL FadeDone() { return !QJL_FadeIsRunning(); }

// The received record's title or text as a string of at most `chars`.
QJL_StrBuf *GiftText(const MysteryWork *w, u32 at, u32 chars) {
  QJL_StrBuf *s = QJL_StrBufCreate(chars + 1, HEAP);
  u16 text[MYSTERY_TEXT_CHARS + 1];
  std::memcpy(text, w->gift + at, chars * 2);
  // Writing the terminator after the copied characters bounds the string even when the field is
  // filled to its last character.
  text[chars] = QJL_StrBufGetTerminator();
  QJL_StrBufLoadFixedString(s, text, chars + 1);
  return s;
}

// One delivered card makes the answer FALSE. MysterySeq_Top uses this on a full store to choose
// between a plain refusal and an offer to open the album.
BOOL AllCardsUndelivered(MysteryWork *w) {
  const u32 n = MysteryGiftSave_GetCardMax(w->giftSave);
  for (u32 i = 0; i < n; i++)
    if (MysteryGiftSave_IsCardDelivered(w->giftSave, i)) return FALSE;
  return TRUE;
}

// The cancel of the receive road in progress, when it is at its wait.
BOOL CancelRoad(MysteryWork *w) {
  const u32 state = MysteryNet_GetState(w->net);
  switch (w->method) {
    case MYSTERY_METHOD_BEACON:
      if (state != MYSTERY_NET_BEACON_WAIT) return FALSE;
      MysteryNet_ChangeState(w->net, MYSTERY_NET_BEACON_END);
      return TRUE;
    case MYSTERY_METHOD_DOWNLOAD:
      if (state != MYSTERY_NET_WIFI_DOWNLOAD) return FALSE;
      MysteryNet_ChangeState(w->net, MYSTERY_NET_WIFI_CANCEL);
      return TRUE;
    // The infrared road is handled here, along with a method that is neither of the two above.
    default:
      if (state != MYSTERY_NET_IRC_WAIT) return FALSE;
      MysteryNet_ChangeState(w->net, MYSTERY_NET_IRC_END);
      return TRUE;
  }
}

u32 StoreSize(const MysteryGiftSave *s) {
  return s->kind == MYSTERY_GIFT_KIND_MAIN ? MYSTERY_GIFT_MAIN_SIZE : MYSTERY_GIFT_OUTSIDE_SIZE;
}

// The store as it was before the new card, kept until the save has ended.
void KeepStoreCopy(MysteryWork *w) {
  if (w->storeCopy || !w->giftSave->store) return;
  w->storeCopy = (u8 *)QJL_HeapAlloc(HEAP, StoreSize(w->giftSave), FALSE);
  std::memcpy(w->storeCopy, w->giftSave->store, StoreSize(w->giftSave));
}

void DropStoreCopy(MysteryWork *w) {
  if (w->storeCopy) QJL_HeapFree(w->storeCopy);
  w->storeCopy = nullptr;
}

// Writes back over the store in place and leaves the copy allocated; DropStoreCopy has to follow.
void RestoreStore(MysteryWork *w) {
  if (w->storeCopy && w->giftSave->store) std::memcpy(w->giftSave->store, w->storeCopy, StoreSize(w->giftSave));
}

BOOL NetErrorShown(MysteryWork *w) {
  const u32 e = MysteryNet_GetError(w->net);
  // Errors 1 and 2 send the caller back to the top menu and are cleared so they count once. Other
  // values are left in place and reported as no error.
  if (e != 1 && e != 2) return FALSE;
  MysteryNet_ClearError(w->net);
  return TRUE;
}

}  // namespace

// ---------------------------------------------------------------- the process

int MysteryProc_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_OvlLoad(MYSTERY_GIFT_PROC_OVERLAY);
  // The heap must exist before the work is allocated from it, and everything made below comes from
  // it too. MysteryProc_Exit deletes it last for the same reason.
  QJL_HeapCreateChild(1, HEAP, MYSTERY_GIFT_HEAP_SIZE);
  MysteryWork *w = (MysteryWork *)QJL_ProcInitSubsystem(proc, sizeof(MysteryWork), HEAP);
  // Zeroed pointers mean "not made yet" to the create and delete helpers, so this has to come
  // before their first use.
  std::memset(w, 0, sizeof *w);
  w->param = param;
  w->gameData = GameData_Create(HEAP);
  SaveControl *save = GameData_GetSaveControl(w->gameData);
  w->giftSave = mysteryGiftBlock(save, 1, HEAP);
  CreateGraphics(w);
  w->font = QJL_FontCreate(FONT_ARC, FONT_FILE, FONT_CACHED, FALSE, HEAP);
  w->queue = PrintQueue_CreateDefault(HEAP);
  w->sysMsg = QJL_MsgSysLoadData(MSG_LOAD_PRELOADED, SYS_MSG_ARC, SYS_MSG_FILE, HEAP);
  w->msg = QJL_MsgSysLoadData(MSG_LOAD_PRELOADED, MSG_ARCHIVE, GIFT_MSG_FILE, HEAP);
  w->words = QJL_WordSetSystemCreateDefault(HEAP);
  w->seq = MysterySeq_Create(w, MysterySeq_Start, HEAP);
  CreateMsgWin(w);
  w->net = MysteryNet_Create(save, HEAP);
  // The scroll reads the stars' starting heights, so the sprites have to be made first. Speed 0 on
  // the next line picks the slow step.
  MysteryBgScroll_Init(&w->scroll, &w->actors, HEAP);
  MysteryBgScroll_SetSpeed(&w->scroll, 0);
  MysteryBgScroll_SetEnabled(&w->scroll, TRUE);
  QJL_SndBGMPlay(MUSIC, 0xFFFF);
  return 1;
}

int MysteryProc_Main(QJL_Proc *, int *, void *, void *work) {
  MysteryWork *w = Work(work);
  // The network runs before the sequence, so a step sees the state reached in this frame. Printing
  // comes after both and picks up messages queued by the step.
  MysteryNet_Main(w->net);
  MysterySeq_Main(w->seq);
  // There is no graphic between the teardown and the rebuild in MysterySeq_WifiLogin.
  if (w->graphic) {
    MysteryGraphic_Update(w->graphic);
    MysteryGraphic_BeginFrame3D(w->graphic);
    MysteryGraphic_EndFrame3D(w->graphic);
  }
  MysteryBgScroll_Main(&w->scroll);
  PrintQueue_Main(w->queue);
  if (w->msgWin) MysteryMsgWin_Update(w->msgWin);
  if (w->cardWin) MysteryTextWin_Update(w->cardWin);
  if (w->list) MysteryList_UpdatePrint(w->list);
  // A result of 1 ends the process; it comes once MysterySeq_Exit has called MysterySeq_End.
  return MysterySeq_IsEnd(w->seq) ? 1 : 0;
}

int MysteryProc_Exit(QJL_Proc *proc, int *, void *, void *work) {
  MysteryWork *w = Work(work);
  MysteryBgScroll_Exit(&w->scroll);
  // A copy can still be held here if the process ends before the save has finished.
  DropStoreCopy(w);
  MysteryNet_Delete(w->net);
  DeleteMsgWin(w);
  MysterySeq_Delete(w->seq);
  QJL_WordSetSystemFree(w->words);
  QJL_MsgDataFree(w->msg);
  QJL_MsgDataFree(w->sysMsg);
  PrintQueue_Free(w->queue);
  QJL_FontFree(w->font);
  if (w->graphic) DeleteGraphics(w);
  // The gift store was taken from the game data's save control, so it is freed before the game
  // data.
  MysteryGiftSave_Free(w->giftSave);
  GameData_Free(w->gameData);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(HEAP);
  PORT_ResetSystem(0, "MysteryProc_Exit");
}

// ---------------------------------------------------------------- widgets

void Mystery_OnListMove(void *work, u32) { Work(work)->actors.phase = 0; }

void Mystery_CreateList(MysteryWork *w, u32 kind, HeapID heap) {
  // One list can be open at a time. A second request is ignored until Mystery_DeleteList has run,
  // even for another kind.
  if (w->list || kind >= MYSTERY_LIST_KINDS) return;
  // Message numbers of the four rows, one line for each list kind. The gift list has no use for
  // its line, as its single row shows the title from the record.
  static const u32 kItems[MYSTERY_LIST_KINDS][MYSTERY_LIST_ITEMS] = {
      {1, 2, 52, 3}, {8, 9, 10, 11}, {0, 0, 0, 0}, {48, 49, 50, 51}};
  MysteryListSetup s = {};
  s.msg = w->msg;
  s.font = w->font;
  s.queue = w->queue;
  s.cursorActor = w->actors.actors[MYSTERY_ACTOR_CURSOR];
  s.layer = LAYER_LIST;
  s.textPalette = TEXT_PALETTE;
  s.colourLine = LIST_COLOURS;
  s.count = MYSTERY_LIST_ITEMS;
  for (u32 i = 0; i < MYSTERY_LIST_ITEMS; i++) s.items[i] = kItems[kind][i];
  QJL_StrBuf *title = nullptr;
  if (kind == MYSTERY_LIST_GIFT) {
    title = GiftText(w, MYSTERY_AT_TITLE, MYSTERY_TITLE_CHARS);
    // The gift's row is a ready string instead of a message number, so the message data is left
    // out and the count drops to 1.
    s.msg = nullptr;
    s.count = 1;
    s.texts[0] = title;
    s.offsetY = -1;
    s.offsetX = -2;
    s.cursorAnim = 10;
  }
  s.onMove = Mystery_OnListMove;
  s.moveArg = w;
  // The remembered row lives in the work, one per kind, so it outlasts the list.
  s.remembered = (u32 *)&w->remembered[kind];
  // The palette and picture are loaded again for each list because other screens put their own
  // picture on this layer, such as kind 2 of MysteryBg_Load. 160 bytes are five rows of 16
  // colours.
  if (Has(ARC, PAL_BG)) QJL_BGSysLoadVCLRDefault(ARC, PAL_BG, G2DIO_PLTT_MAIN_BG, 0, 160, heap);
  if (Has(ARC, CHR_BG)) QJL_BGSysLoadVCGRStatic(ARC, CHR_BG, LAYER_LIST_BG, 0, 0, FALSE, heap);
  const u32 screen = kind == MYSTERY_LIST_GIFT ? SCR_LIST_GIFT : SCR_LIST;
  if (Has(ARC, screen)) loadBGScrToVramByVarcNoReserveNegAlign(ARC, screen, LAYER_LIST_BG, 0, 0, FALSE, heap);
  QJL_BGSysSetScrPaletteNo(LAYER_LIST_BG, 0, 0, 32, 24, LIST_BG_ROW);
  QJL_BGSysLoadScr(LAYER_LIST_BG);
  QJL_BGSysSetBGEnabled(LAYER_LIST_BG, TRUE);
  w->list = MysteryList_Create(&s, heap);
  // The title string belongs to this function and lasts just through the list's creation.
  if (title) QJL_StrBufFree(title);
  MainBlend();
  w->actors.phase = 0;
}

// The sprites' colours are updated even when no list is open. Values from 0 up are the chosen row.
s32 Mystery_UpdateList(MysteryWork *w) {
  const s32 r = w->list ? MysteryList_Update(w->list) : MYSTERY_LIST_NONE;
  MysteryActors_Update(&w->actors);
  return r;
}

// The screen is cleared before the layer is switched off, so old rows don't show when it is next
// switched on.
void Mystery_DeleteList(MysteryWork *w) {
  if (!w->list) return;
  QJL_BGSysClearScr(LAYER_LIST_BG);
  QJL_BGSysSetBGEnabled(LAYER_LIST_BG, FALSE);
  MysteryList_Delete(w->list);
  w->list = nullptr;
}

// The second parameter is not used. The options are given in the order yes, no, which is what
// makes the answers 0 and 1 match YESNO_YES and YESNO_NO.
void Mystery_CreateYesNo(MysteryWork *w, u32, HeapID heap) {
  if (w->yesNo) return;
  MysteryYesNoSetup s = {};
  s.msg = w->msg;
  s.font = w->font;
  s.queue = w->queue;
  s.options[0] = MSG_YES;
  s.options[1] = MSG_NO;
  s.count = 2;
  s.layer = LAYER_MSG;
  s.textPalette = TEXT_PALETTE;
  s.framePalette = FRAME_PALETTE;
  s.frameChar = YESNO_CHAR;
  w->yesNo = MysteryYesNo_Create(&s, heap);
}

void Mystery_DeleteYesNo(MysteryWork *w) {
  if (!w->yesNo) return;
  MysteryYesNo_Delete(w->yesNo);
  w->yesNo = nullptr;
}

// Shows the received title and text on the sub screen. Asking again while the window is open does
// nothing, so the receive step can come back here after a "no".
void Mystery_CreateCardWin(MysteryWork *w, HeapID heap) {
  if (w->cardWin) return;
  QJL_StrBuf *title = GiftText(w, MYSTERY_AT_TITLE, MYSTERY_TITLE_CHARS);
  QJL_StrBuf *text = GiftText(w, MYSTERY_AT_TEXT, MYSTERY_TEXT_CHARS);
  // The group keeps its rows: the table's own, with the texts only while
  // they print.
  sCardWinTexts[0].text = title;
  sCardWinTexts[1].text = text;
  w->cardWin = MysteryTextWin_Create(MYSTERY_TEXT_IMMEDIATE, sCardWinTexts, 2, LAYER_CARD_TEXT, TEXT_PALETTE,
                                     w->queue, w->msg, w->font, heap);
  sCardWinTexts[0].text = sCardWinTexts[1].text = nullptr;
  QJL_StrBufFree(title);
  QJL_StrBufFree(text);
  // Kind 1 puts the card's picture on layer 6 and its colours in the sub palette; the layer is
  // enabled after that.
  MysteryBg_Load(&w->actors.bg, 1);
  QJL_BGSysSetBGEnabled(LAYER_CARD_BG, TRUE);
  G2S_SetBlendAlpha(BLEND_FIRST, BLEND_SECOND, BLEND_A, BLEND_B);
}

// Undoes Mystery_CreateCardWin: the sub screen's blending goes first, then the texts, and last the
// picture layer is switched off.
void Mystery_DeleteCardWin(MysteryWork *w) {
  if (!w->cardWin) return;
  G2S_BlendNone();
  MysteryTextWin_Clear(w->cardWin);
  MysteryTextWin_Delete(w->cardWin);
  w->cardWin = nullptr;
  QJL_BGSysLoadScr(LAYER_CARD_TEXT);
  QJL_BGSysSetBGEnabled(LAYER_CARD_BG, FALSE);
}

// ---------------------------------------------------------------- backgrounds and actors

void MysteryBg_Init(MysteryBg *bg, HeapID heap) {
  // MysteryBg_Load takes its heap from the struct, so this must be set first.
  bg->heap = heap;
  MysteryBg_Load(bg, 0);
  QJL_BGSysSetBGEnabled(LAYER_CARD_BG, TRUE);
}

// Kind 0 loads the base screen on both displays, kind 1 the card window on layer 6 and kind 2 the
// receive picture on layer 2. Files that are empty are passed over, and an unknown kind loads
// nothing.
void MysteryBg_Load(MysteryBg *bg, u32 kind) {
  const HeapID heap = (HeapID)(bg->heap | TAIL);
  switch (kind) {
    case 0:
      if (Has(ARC, PAL_BG)) {
        QJL_BGSysLoadVCLRDefault(ARC, PAL_BG, G2DIO_PLTT_MAIN_BG, 0, 0, heap);
        QJL_BGSysLoadVCLRDefault(ARC, PAL_BG, G2DIO_PLTT_SUB_BG, 0, 128, heap);
      }
      // This replaces row 1 of the sub palette, which the load above has just filled with the
      // first four rows, so the two loads can't change places.
      if (Has(ARC, PAL_SUB)) QJL_BGSysLoadVCLRDefault(ARC, PAL_SUB, G2DIO_PLTT_SUB_BG, 32, 32, heap);
      for (u32 layer : {(u32)LAYER_BACK, (u32)LAYER_SUB_BACK}) {
        if (Has(ARC, CHR_BG)) QJL_BGSysLoadVCGRStatic(ARC, CHR_BG, layer, 0, 0, FALSE, heap);
        if (Has(ARC, SCR_BACK)) loadBGScrToVramByVarcNoReserveNegAlign(ARC, SCR_BACK, layer, 0, 0, FALSE, heap);
      }
      if (Has(FONT_ARC, FONT_PALETTE_FILE)) {
        // Byte 480 is row 15, since a row is 32 bytes. That is TEXT_PALETTE, which the text
        // windows print with.
        QJL_BGSysLoadVCLRDefault(FONT_ARC, FONT_PALETTE_FILE, G2DIO_PLTT_MAIN_BG, 480, 32, heap);
        QJL_BGSysLoadVCLRDefault(FONT_ARC, FONT_PALETTE_FILE, G2DIO_PLTT_SUB_BG, 480, 32, heap);
      }
      LoadSysMsgBox(LAYER_LIST, FRAME_CHAR, FRAME_PALETTE, 0, heap);
      LoadSysMsgBox(LAYER_MSG, YESNO_CHAR, YESNO_FRAME_PALETTE, 0, heap);
      // Character 0 of both text layers is blanked, so that screen entries left at 0 draw nothing.
      QJL_BGSysFillChar(LAYER_LIST, 0, 1, 0);
      QJL_BGSysFillChar(LAYER_MSG, 0, 1, 0);
      break;
    case 1:
      if (Has(ARC, PAL_BG)) QJL_BGSysLoadVCLRDefault(ARC, PAL_BG, G2DIO_PLTT_SUB_BG, 0, 192, heap);
      if (Has(ARC, CHR_BG)) QJL_BGSysLoadVCGRStatic(ARC, CHR_BG, LAYER_CARD_BG, 0, 0, FALSE, heap);
      if (Has(ARC, SCR_CARD_WIN))
        loadBGScrToVramByVarcNoReserveNegAlign(ARC, SCR_CARD_WIN, LAYER_CARD_BG, 0, 0, FALSE, heap);
      break;
    case 2:
      if (Has(ARC, CHR_RECEIVED)) QJL_BGSysLoadVCGRStatic(ARC, CHR_RECEIVED, LAYER_LIST_BG, 0, 0, FALSE, heap);
      if (Has(ARC, SCR_RECEIVED))
        loadBGScrToVramByVarcNoReserveNegAlign(ARC, SCR_RECEIVED, LAYER_LIST_BG, 0, 0, FALSE, heap);
      break;
    default: break;
  }
}

// Loads the shared sprite pictures and makes the cursor, the stars and the marker. If a resource
// is missing no sprite is made, and the users of this set test for null.
void MysteryActors_Init(MysteryActors *set, ClActUnit *unit, HeapID heap) {
  set->plttRes = set->charRes = set->cellRes = -1;
  if (QJL_ArcTool *a = QJL_ArcSysCreateFileHandle(ARC, heap)) {
    if (QJL_ArcToolGetDataLength(a, PAL_OBJ)) {
      set->plttRes = ClActSys_LoadPlttRange(a, PAL_OBJ, CLACT_VRAM_MAIN, 0, 0, OBJ_ROWS, heap);
      G2dPaletteData *pd = nullptr;
      if (void *raw = QJL_G2DIOReadVCLRArc(a, PAL_OBJ, &pd, heap)) {
        // Two full rows are needed, 64 bytes. The first goes to coloursB and the second to
        // coloursA, the two ends between which MysteryActors_Update moves the cursor.
        if (pd && pd->pRawData && pd->szByte >= 64) {
          std::memcpy(set->coloursB, pd->pRawData, 32);
          std::memcpy(set->coloursA, (const u8 *)pd->pRawData + 32, 32);
        }
        QJL_HeapFree(raw);
      }
    }
    if (QJL_ArcToolGetDataLength(a, CELLS) && QJL_ArcToolGetDataLength(a, ANIMS))
      set->cellRes = ClActSys_LoadCellAnims(a, CELLS, ANIMS, heap);
    if (QJL_ArcToolGetDataLength(a, CHR_OBJ)) set->charRes = ClActSys_LoadChars(a, CHR_OBJ, FALSE, CLACT_VRAM_MAIN, heap);
    QJL_ArcToolFree(a);
  }
  if (!unit || set->plttRes < 0 || set->charRes < 0 || set->cellRes < 0) return;
  // Sprites start hidden; the list, the star scroll and the closing message show their own when
  // they need them.
  const auto make = [&](s16 x, s16 y, u16 anim, u8 priority, u8 bgPriority) {
    const ClActorSetup s = {x, y, anim, priority, bgPriority};
    ClActor *a = ClActor_Create(unit, (u16)set->charRes, (u16)set->plttRes, (u16)set->cellRes, &s, 0, heap);
    if (a) ClActor_SetVisible(a, FALSE);
    return a;
  };
  set->actors[MYSTERY_ACTOR_CURSOR] = make(0, 0, 0, 0, 0);
  for (u32 i = STARS_FIRST; i < (u32)STARS_FIRST + (u32)MYSTERY_STARS; i++) {
    const s16 x = (s16)QJL_RandomLCAlt(256);
    // The stars wait between 272 and 17 pixels above the screen. The spread keeps them from
    // arriving together when the fast scroll brings them down.
    const s16 y = (s16)((s32)QJL_RandomLCAlt(256) - 272);
    set->actors[i] = make(x, y, (u16)(3 + QJL_RandomLCAlt(6)), 0, 3);
  }
  // The point 128, 177 is the middle of the closing message: its text starts at 96, 169 and is 8
  // by 2 characters, or 64 by 16 pixels.
  set->actors[MYSTERY_ACTOR_MARKER] = make(128, 177, 9, 1, 0);
}

void MysteryActors_Update(MysteryActors *set) {
  // The phase is 16 bits wide and wraps by itself: 65536 / 1024 makes a cycle of 64 updates.
  // Colours 0 to 4 of row 0 are blended.
  set->phase = (u16)(set->phase + PHASE_STEP);
  for (u32 c = 0; c < 5; c++)
    MysteryPal_BlendOne(MYSTERY_PAL_DEST_MAIN_OBJ, set->workPalette, set->phase, 0, c, set->coloursA, set->coloursB);
}

// Puts the sprite colours back after the card view has used the palette. Nothing happens if they
// were not loaded in the first place.
void MysteryActors_LoadPalette(MysteryActors *set) {
  if (set->plttRes < 0 || !Has(ARC, PAL_OBJ)) return;
  if (QJL_ArcTool *a = QJL_ArcSysCreateFileHandle(ARC, (HeapID)(set->bg.heap | TAIL))) {
    ClActSys_FreePltt((u32)set->plttRes);
    // The file handle above comes from the tail of the heap because it is closed at once, while
    // the palette stays and is taken from the normal side.
    set->plttRes = ClActSys_LoadPlttRange(a, PAL_OBJ, CLACT_VRAM_MAIN, 0, 0, OBJ_ROWS, (HeapID)set->bg.heap);
    QJL_ArcToolFree(a);
  }
}

void MysteryActors_Exit(MysteryActors *set) {
  for (ClActor *&a : set->actors) {
    if (a) ClActor_Delete(a);
    a = nullptr;
  }
  if (set->plttRes >= 0) ClActSys_FreePltt((u32)set->plttRes);
  if (set->charRes >= 0) ClActSys_FreeChars((u32)set->charRes);
  if (set->cellRes >= 0) ClActSys_FreeCellAnims((u32)set->cellRes);
  // With the pointers null and the numbers at -1, a second exit does nothing, and
  // MysterySeq_WifiLogin can build the set again.
  set->plttRes = set->charRes = set->cellRes = -1;
}

// ---------------------------------------------------------------- the steps

void MysterySeq_Start(MysterySeq *seq, u32 *, void *work) {
  MysteryWork *w = Work(work);
  Print(w, MSG_TOP, MYSTERY_MSG_QUEUE);
  Mystery_CreateList(w, MYSTERY_LIST_TOP, HEAP);
  MysterySeq_SetNext(seq, MysterySeq_FadeIn);
}

void MysterySeq_FadeIn(MysterySeq *seq, u32 *state, void *) {
  // The fade is started once in state 0 and then polled, so FadeDone is not asked before there is
  // a fade to wait for.
  if (*state == 0) {
    QJL_FadeSet(3, 16, 0, -1);
    *state = 1;
  } else if (FadeDone()) {
    MysterySeq_SetNext(seq, MysterySeq_Top);
  }
}

void MysterySeq_FadeOut(MysterySeq *seq, u32 *state, void *) {
  if (*state == 0) {
    QJL_FadeSet(12, 0, 16, -1);
    QJL_SndBGMFadeOut(FADE_OUT_FRAMES);
    *state = 1;
  } else if (FadeDone()) {
    MysterySeq_SetNext(seq, MysterySeq_Exit);
  }
}

// Reached from the menu as well as from the received card, so any of these parts may be missing.
// The album goes before the card resources it was made with.
void MysterySeq_Exit(MysterySeq *seq, u32 *, void *work) {
  MysteryWork *w = Work(work);
  Mystery_DeleteYesNo(w);
  Mystery_DeleteList(w);
  Mystery_DeleteCardWin(w);
  if (w->album) MysteryAlbum_Delete(w->album);
  w->album = nullptr;
  if (w->cardRes) MysteryCardRes_Delete(w->cardRes);
  w->cardRes = nullptr;
  MysterySeq_End(seq);
}

// States 0 and 1 are the menu, 2 to 4 ask whether to receive, 5 to 8 start the wireless and offer
// the methods, and 9 to 11 confirm one. States 12 to 15 stop the wireless to go on or back, 16 to
// 18 offer the album when the store is full, and 19 waits for messages.
void MysterySeq_Top(MysterySeq *seq, u32 *state, void *work) {
  MysteryWork *w = Work(work);
  switch (*state) {
    case 0:
      // Set by AlbumSteps when the player made room in a full album. The menu is passed over and
      // the question about receiving comes at once; the flag is cleared so that this happens a
      // single time.
      if (w->backToReceive) {
        w->backToReceive = 0;
        *state = 2;
        break;
      }
      Print(w, MSG_TOP, MYSTERY_MSG_QUEUE);
      Mystery_CreateList(w, MYSTERY_LIST_TOP, HEAP);
      *state = 1;
      break;
    case 1:
      switch (Mystery_UpdateList(w)) {
        case 0:
          Mystery_DeleteList(w);
          // A card needs a free slot before the wireless is started. With a full store, the album
          // is offered when at least one card has been delivered; otherwise a message is shown and
          // the menu returns.
          if (MysteryGiftSave_HasFreeSlot(w->giftSave)) {
            if (isWirelessEnabled()) *state = 2;
            else MysterySeq_SetNext(seq, MysterySeq_WirelessOff);
          } else if (AllCardsUndelivered(w)) {
            const u32 m = MysteryGiftSave_GetKind(w->giftSave) == MYSTERY_GIFT_KIND_OUTSIDE ? MSG_FULL_OUTSIDE
                                                                                            : MSG_FULL_UNDELIVERED;
            PrintWait(seq, state, w, m, 19, 0);
          } else {
            *state = 16;
          }
          break;
        case 1:
          Mystery_DeleteList(w);
          MysterySeq_SetNext(seq, MysterySeq_Album);
          break;
        case 2:
          Mystery_DeleteList(w);
          MysterySeq_SetNext(seq, MysterySeq_About);
          break;
        // The list stays on screen through the fade and is deleted in MysterySeq_Exit.
        case 3: MysterySeq_SetNext(seq, MysterySeq_FadeOut); break;
        default: break;
      }
      break;
    case 2: PrintWait(seq, state, w, MSG_ASK_RECEIVE, 19, 3); break;
    case 3:
      Mystery_CreateYesNo(w, 0, HEAP);
      *state = 4;
      break;
    case 4: {
      const s32 a = YesNo(w);
      if (a < 0) break;
      Mystery_DeleteYesNo(w);
      *state = a == YESNO_YES ? 5 : 0;
      break;
    }
    case 5:
      MysteryNet_ChangeState(w->net, MYSTERY_NET_WIRELESS_START);
      *state = 6;
      break;
    case 6:
      // The method list waits for the wireless, because its first row depends on the beacon flags
      // read in state 8.
      if (MysteryNet_GetState(w->net) == MYSTERY_NET_WIRELESS_READY) *state = 7;
      break;
    case 7:
      Mystery_DeleteList(w);
      Mystery_CreateList(w, MYSTERY_LIST_METHOD, HEAP);
      Print(w, MSG_METHOD, MYSTERY_MSG_QUEUE);
      *state = 8;
      break;
    case 8: {
      if (w->list)
        MysteryList_SetItemGrayed(w->list, 0, (MysteryNet_GetBeaconFlags(w->net) & MYSTERY_NET_BEACON_GIFT) != 0);
      const s32 r = Mystery_UpdateList(w);
      if (r < 0) break;
      Mystery_DeleteList(w);
      // Rows 0 and 2 ask for confirmation first, row 1 goes straight on to stopping the wireless,
      // and row 3 goes back. The method is stored for the first three rows alone.
      static const u32 kNext[4] = {9, 12, 9, 14};
      if (r < 3) w->method = r;
      *state = kNext[r & 3];
      break;
    }
    case 9:
      PrintWait(seq, state, w, w->method == MYSTERY_METHOD_IRC ? MSG_ASK_IRC : MSG_ASK_BEACON, 19, 10);
      break;
    case 10:
      Mystery_CreateYesNo(w, 0, HEAP);
      *state = 11;
      break;
    case 11: {
      const s32 a = YesNo(w);
      if (a < 0) break;
      Mystery_DeleteYesNo(w);
      *state = a == YESNO_YES ? 12 : 7;
      break;
    }
    case 12:
      // The wireless used while choosing must be stopped completely before the chosen road starts
      // its own connection, so this waits for READY, asks for the end and then waits for IDLE.
      if (MysteryNet_GetState(w->net) == MYSTERY_NET_WIRELESS_READY) {
        MysteryNet_ChangeState(w->net, MYSTERY_NET_WIRELESS_END);
        *state = 13;
      }
      break;
    case 13:
      if (MysteryNet_GetState(w->net) != MYSTERY_NET_IDLE) break;
      // The download needs a login first; the other two roads start receiving directly.
      MysterySeq_SetNext(seq, w->method == MYSTERY_METHOD_DOWNLOAD ? MysterySeq_WifiLogin : MysterySeq_Receive);
      break;
    case 14:
      // If the wireless isn't ready there is nothing to stop here, and the menu comes back at
      // once.
      if (MysteryNet_GetState(w->net) == MYSTERY_NET_WIRELESS_READY) {
        MysteryNet_ChangeState(w->net, MYSTERY_NET_WIRELESS_END);
        *state = 15;
      } else {
        *state = 0;
      }
      break;
    case 15:
      if (MysteryNet_GetState(w->net) == MYSTERY_NET_IDLE) *state = 0;
      break;
    case 16: PrintWait(seq, state, w, MSG_FULL_ASK_ALBUM, 19, 17); break;
    case 17:
      Mystery_CreateYesNo(w, 0, HEAP);
      *state = 18;
      break;
    case 18: {
      const s32 a = YesNo(w);
      if (a < 0) break;
      Mystery_DeleteYesNo(w);
      if (a == YESNO_YES) MysterySeq_SetNext(seq, MysterySeq_AlbumFull);
      else *state = 0;
      break;
    }
    case 19: WaitMsg(seq, w); break;
    default: break;
  }
}

void MysterySeq_WirelessOff(MysterySeq *seq, u32 *state, void *work) {
  MysteryWork *w = Work(work);
  if (*state == 0) {
    // This text is in the system message file, so the window is called directly; the Print helper
    // reads from the gift file.
    if (w->msgWin) MysteryMsgWin_Print(w->msgWin, w->sysMsg, SYS_MSG_WIRELESS_OFF, MYSTERY_MSG_STREAM);
    *state = 1;
  } else if (!w->msgWin || MysteryMsgWin_IsDone(w->msgWin)) {
    MysterySeq_SetNext(seq, MysterySeq_Top);
  }
}

namespace {

// Shared by the menu's album and the one opened for a full store. State 8 is the wait after a
// fade, and the return state set before it says where to go next: 0 leads to 1, 2 to 3, 4 to 5 and
// 6 to 7.
void AlbumSteps(MysterySeq *seq, u32 *state, MysteryWork *w, u32 mode) {
  switch (*state) {
    case 0:
      QJL_FadeSet(3, 0, 16, -1);
      MysterySeq_SetReturn(seq, 1);
      *state = 8;
      break;
    case 1: {
      // The screen is dark here. The stars stop and the list and message window go before the card
      // view is made on the same screen; state 5 brings them back in the opposite order.
      MysteryBgScroll_SetEnabled(&w->scroll, FALSE);
      Mystery_DeleteList(w);
      DeleteMsgWin(w);
      MysteryCardViewSetup s = {};
      s.mode = mode;
      s.unit = Unit(w);
      s.giftSave = w->giftSave;
      s.font = w->font;
      s.queue = w->queue;
      s.words = w->words;
      s.msg = w->msg;
      s.gameData = w->gameData;
      w->cardView = MysteryCardView_Create(&s, HEAP);
      *state = 2;
      break;
    }
    case 2:
      QJL_FadeSet(3, 16, 0, -1);
      MysterySeq_SetReturn(seq, 3);
      *state = 8;
      break;
    case 3:
      MysteryCardView_Main(w->cardView);
      if (MysteryCardView_IsEnd(w->cardView)) *state = 4;
      break;
    case 4:
      QJL_FadeSet(3, 0, 16, -1);
      MysterySeq_SetReturn(seq, 5);
      *state = 8;
      break;
    case 5:
      MysteryBgScroll_SetEnabled(&w->scroll, TRUE);
      MysteryCardView_Delete(w->cardView);
      w->cardView = nullptr;
      // The base pictures and the sprite colours are loaded again before the fade in, as the card
      // view has had its own on screen.
      MysteryBg_Load(&w->actors.bg, 0);
      MysteryActors_LoadPalette(&w->actors);
      CreateMsgWin(w);
      // The menu's list is rebuilt while the screen is dark. After a full-store visit it is left
      // out, since MysterySeq_Top may go straight to the receive question.
      if (mode == MYSTERY_VIEW_MODE_MENU) Mystery_CreateList(w, MYSTERY_LIST_TOP, HEAP);
      MainBlend();
      *state = 6;
      break;
    case 6:
      QJL_FadeSet(3, 16, 0, -1);
      MysterySeq_SetReturn(seq, 7);
      *state = 8;
      break;
    case 7:
      // Continue with receiving if the visit freed a slot; if it didn't, the top menu opens as
      // usual.
      if (mode == MYSTERY_VIEW_MODE_FULL) w->backToReceive = MysteryGiftSave_HasFreeSlot(w->giftSave) ? 1 : 0;
      MysterySeq_SetNext(seq, MysterySeq_Top);
      return;
    case 8:
      if (FadeDone()) MysterySeq_Return(seq);
      break;
    default: break;
  }
  // Runs in the fade states too, so the view stays drawn while the screen darkens or brightens.
  if (w->cardView) MysteryCardView_Draw(w->cardView);
}

}  // namespace

void MysterySeq_Album(MysterySeq *seq, u32 *state, void *work) {
  AlbumSteps(seq, state, Work(work), MYSTERY_VIEW_MODE_MENU);
}

void MysterySeq_AlbumFull(MysterySeq *seq, u32 *state, void *work) {
  AlbumSteps(seq, state, Work(work), MYSTERY_VIEW_MODE_FULL);
}

void MysterySeq_About(MysterySeq *seq, u32 *state, void *work) {
  MysteryWork *w = Work(work);
  switch (*state) {
    case 0:
      Print(w, MSG_HELP, MYSTERY_MSG_QUEUE);
      Mystery_CreateList(w, MYSTERY_LIST_HELP, HEAP);
      *state = 2;
      break;
    case 2: {
      const s32 r = Mystery_UpdateList(w);
      if (r < 0) break;
      Mystery_DeleteList(w);
      // Row 3 goes back to the menu. Rows 0 to 2 show messages 53 to 55, and state 0 then opens
      // the help list again.
      if (r >= 3) MysterySeq_SetNext(seq, MysterySeq_Top);
      else PrintWait(seq, state, w, MSG_HELP_PAGE + (u32)r, 3, 0);
      break;
    }
    case 3: WaitMsg(seq, w); break;
    default: break;
  }
}

// The states run 0, 1, 2, 3, 5, 4, 6, 7, 8. The mystery gift screen is taken down in the dark, the
// login process is queued, and the screen is rebuilt before the result is read.
void MysterySeq_WifiLogin(MysterySeq *seq, u32 *state, void *work) {
  MysteryWork *w = Work(work);
  if (NetErrorShown(w)) {
    MysterySeq_SetNext(seq, MysterySeq_Top);
    return;
  }
  switch (*state) {
    case 0:
      QJL_FadeSet(3, 0, 16, -1);
      *state = 1;
      break;
    case 1:
      if (!FadeDone()) break;
      // The scroll moves the star sprites, so it is stopped a state before DeleteGraphics removes
      // them.
      MysteryBgScroll_SetEnabled(&w->scroll, FALSE);
      *state = 2;
      break;
    case 2:
      DeleteMsgWin(w);
      DeleteGraphics(w);
      *state = 3;
      break;
    case 3: {
      // This block must stay allocated until state 8, where the login's result is read from it. It
      // is zeroed, so fields not set below start at 0.
      w->login = (WifiLoginParam *)QJL_HeapAlloc(HEAP, sizeof(WifiLoginParam), TRUE);
      WifiLoginParam *p = w->login;
      p->gameData = w->gameData;
      p->kind = 0;
      p->variant = 1;
      p->service = 9;
      p->token = nullptr;
      p->entryMode = MysteryGiftSave_GetKind(w->giftSave) == MYSTERY_GIFT_KIND_OUTSIDE ? 2 : 0;
      p->keepMusic = 0;
      p->callback = nullptr;
      GCTX_ProcMgrQueueProc(LOGIN_OVERLAY, &WIFILOGIN_PROC_FUNCTIONS, p);
      *state = 5;
      break;
    }
    case 5:
      CreateGraphics(w);
      CreateMsgWin(w);
      MainBlend();
      QJL_NetSetIconScreen(1, HEAP);
      // The music is started again along with the screen, since keepMusic was passed as 0.
      QJL_SndBGMPlay(MUSIC, 0xFFFF);
      MysteryBgScroll_SetEnabled(&w->scroll, TRUE);
      *state = 4;
      break;
    case 4: *state = 6; break;
    case 6:
      QJL_FadeSet(3, 16, 0, -1);
      *state = 7;
      break;
    case 7:
      if (FadeDone()) *state = 8;
      break;
    case 8: {
      // The result is taken before the block is freed. Any value but 0, or a missing block, leads
      // back to the top menu.
      const BOOL loggedIn = w->login && w->login->result == 0;
      QJL_HeapFree(w->login);
      w->login = nullptr;
      MysterySeq_SetNext(seq, loggedIn ? MysterySeq_Receive : MysterySeq_Top);
      break;
    }
    default: break;
  }
}

// States 0 and 1 run the road and wait, 2 to 4 wind it down after a failure or cancel, 5 to 10
// show the gift and ask, 11 to 13 refuse it, and 14 waits for messages. Accepting leads on to
// MysterySeq_Received.
void MysterySeq_Receive(MysterySeq *seq, u32 *state, void *work) {
  MysteryWork *w = Work(work);
  switch (*state) {
    case 0: {
      static const u32 kRoads[3] = {MYSTERY_NET_BEACON_START, MYSTERY_NET_WIFI_DOWNLOAD, MYSTERY_NET_IRC_START};
      // The table is in the order beacon, download, infrared. A method outside 0 to 2 takes the
      // beacon road.
      MysteryNet_ChangeState(w->net, kRoads[w->method >= 0 && w->method < 3 ? w->method : 0]);
      Print(w, MSG_WAITING, MYSTERY_MSG_QUEUE);
      w->frames = 0;
      *state = 1;
      break;
    }
    case 1: {
      // The road is over when the network is idle. A result that is neither received nor failed
      // falls through to the error and cancel checks below.
      if (MysteryNet_GetState(w->net) == MYSTERY_NET_IDLE) {
        switch (MysteryNet_GetRecvData(w->net, w->gift, sizeof w->gift)) {
          case MYSTERY_NET_RESULT_RECEIVED: {
            const u32 errors = MysteryCheck_CountErrors(w->gift, w->gameData, (HeapID)(HEAP | TAIL));
            *state = Mystery_IsRecvDataValid(w->gift, errors) ? 5 : 12;
            return;
          }
          case MYSTERY_NET_RESULT_FAILED: *state = 2; return;
          default: break;
        }
      }
      if (NetErrorShown(w)) {
        MysterySeq_SetNext(seq, MysterySeq_Top);
        return;
      }
      const BOOL b = (GCTX_HIDGetPressedKeys() & KEY_B) != 0;
      if (!b) w->frames++;
      // 7200 frames are two minutes at 60 a second. If the road can't be cancelled yet, the frame
      // count stays above the limit and the attempt is repeated on the next frame.
      if ((b || w->frames > RECEIVE_LIMIT) && CancelRoad(w)) {
        w->frames = 0;
        *state = 2;
      }
      break;
    }
    case 2:
      Print(w, MSG_FAILING, MYSTERY_MSG_WAIT_ICON);
      w->frames = 0;
      *state = 3;
      break;
    case 3:
      w->frames++;
      // Waits for the network to come to rest and also for more than 30 frames, so that the
      // waiting message stays readable when the road stops quickly.
      if (MysteryNet_GetState(w->net) == MYSTERY_NET_IDLE && w->frames > WIND_DOWN_FRAMES) {
        w->frames = 0;
        PrintWait(seq, state, w, MSG_FAILED, 14, 4);
      }
      break;
    case 4: MysterySeq_SetNext(seq, MysterySeq_Top); break;
    case 5:
      // Answering "no" to either question comes back to this state. The list and card window are
      // then still open and their create calls do nothing, so just the message changes.
      Mystery_CreateList(w, MYSTERY_LIST_GIFT, HEAP);
      Mystery_CreateCardWin(w, HEAP);
      Print(w, MSG_GIFT_FOUND, MYSTERY_MSG_QUEUE);
      *state = 6;
      break;
    case 6: {
      const s32 r = Mystery_UpdateList(w);
      if (r == 0) PrintWait(seq, state, w, MSG_ASK_TAKE, 14, 7);
      else if (r == MYSTERY_LIST_CANCEL) PrintWait(seq, state, w, MSG_ASK_GIVE_UP, 14, 9);
      break;
    }
    case 7:
      Mystery_CreateYesNo(w, 0, HEAP);
      *state = 8;
      break;
    case 8: {
      const s32 a = YesNo(w);
      if (a < 0) break;
      Mystery_DeleteYesNo(w);
      if (a != YESNO_YES) {
        *state = 5;
        break;
      }
      Mystery_DeleteList(w);
      const u32 id = MysteryGiftCard_Get16((const MysteryGiftCard *)w->gift, MYSTERY_AT_GIFT_ID);
      // Some records may be received once per id. This is tested before the store is touched, so a
      // repeated gift leaves nothing to undo.
      if ((w->gift[MYSTERY_AT_FLAGS] & ONCE_PER_ID) && MysteryGiftSave_IsIdReceived(w->giftSave, id)) {
        *state = 11;
        break;
      }
      RTC_Date d;
      RTC_GetCachedDate(&d);
      // Year, month and day are packed into one word, with the year in the upper half. Month 3 and
      // day 6 make the lower half 0x0306. The date goes into the record before the card is added,
      // so the stored card carries it.
      const u32 date = (d.year + 2000) << 16 | (d.month & 0xFF) << 8 | (d.day & 0xFF);
      std::memcpy(w->gift + MYSTERY_AT_DATE, &date, 4);
      // The copy has to be taken before both changes below, so that a failed save can take back
      // the card and the received id together.
      KeepStoreCopy(w);
      MysteryGiftSave_AddCard(w->giftSave, w->gift);
      MysteryGiftSave_SetIdReceived(w->giftSave, id);
      MysterySeq_SetNext(seq, MysterySeq_Received);
      break;
    }
    case 9:
      Mystery_CreateYesNo(w, 0, HEAP);
      *state = 10;
      break;
    case 10: {
      const s32 a = YesNo(w);
      if (a < 0) break;
      Mystery_DeleteYesNo(w);
      if (a == YESNO_YES) {
        Mystery_DeleteList(w);
        Mystery_DeleteCardWin(w);
        MysterySeq_SetNext(seq, MysterySeq_Top);
      } else {
        *state = 5;
      }
      break;
    }
    case 11: PrintWait(seq, state, w, MSG_ALREADY, 14, 13); break;
    case 12: PrintWait(seq, state, w, MSG_INVALID, 14, 13); break;
    // Common way out of a refusal. The list and card window may not have been opened, which their
    // delete functions accept.
    case 13:
      Mystery_DeleteList(w);
      Mystery_DeleteCardWin(w);
      MysterySeq_SetNext(seq, MysterySeq_Top);
      break;
    case 14: WaitMsg(seq, w); break;
    default: break;
  }
}

// States 0 to 3 play the fall, 4 and 5 save, 6 and 7 fade the colours back, 8 and 9 print the
// result, 10 to 14 change to the opened card, and 15 to 18 wait for the player and leave. States
// 19 and 20 belong to a failed save.
void MysterySeq_Received(MysterySeq *seq, u32 *state, void *work) {
  MysteryWork *w = Work(work);
  switch (*state) {
    case 0:
      if (w->graphic) MysteryGraphic_Start3D(w->graphic);
      QJL_BGSysSetBGEnabled(LAYER_LIST, TRUE);
      QJL_BGSysSetBGEnabled(LAYER_BACK, TRUE);
      // The effect takes the stars, background and scroll that the menu was using, so the stars
      // carry on from where they are.
      MysteryEffect_Init(&w->effect, Unit(w), w->gift, w->gameData, &w->actors, &w->actors.bg, &w->scroll, HEAP);
      MysteryEffect_Start(&w->effect, 0);
      Print(w, MSG_RECEIVING, MYSTERY_MSG_WAIT_ICON);
      *state = 1;
      break;
    case 1:
      QJL_BGSysSetBGEnabled(LAYER_MSG, TRUE);
      *state = 2;
      break;
    case 2:
      if (!w->msgWin || MysteryMsgWin_IsDone(w->msgWin)) *state = 3;
      break;
    // Both parts of the effect are played here: state 3 is the fall and leads to the save, state 7
    // the fade back and leads to the message.
    case 3:
    case 7:
      MysteryEffect_Main(&w->effect);
      if (MysteryEffect_IsEnd(&w->effect)) *state = *state == 3 ? 4 : 8;
      break;
    case 4:
      // The save starts after the gift has landed, and SaveStep then runs once a frame until it
      // reports an end.
      MysteryGiftSave_StartSave(w->giftSave, w->gameData);
      *state = 5;
      break;
    case 5: {
      const u32 r = MysteryGiftSave_SaveStep(w->giftSave, w->gameData);
      if (r == SAVE_STEP_DONE) {
        *state = 6;
      } else if (r == SAVE_STEP_FAILED) {
        // The write failed: the card is not kept, the top menu comes back.
        MysteryEffect_Exit(&w->effect);
        if (w->graphic) MysteryGraphic_End3D(w->graphic);
        // The store goes back to its contents from before the card while the copy still exists; it
        // is dropped below.
        RestoreStore(w);
        Mystery_DeleteCardWin(w);
        PrintWait(seq, state, w, MSG_FAILED, 19, 20);
      } else {
        // The save is still running. Leaving here skips DropStoreCopy, which must wait until the
        // save has succeeded or the store has been restored.
        break;
      }
      DropStoreCopy(w);
      break;
    }
    case 6:
      MysteryEffect_Start(&w->effect, 1);
      *state = 7;
      break;
    case 8:
      Print(w, MSG_RECEIVED, MYSTERY_MSG_STREAM);
      *state = 9;
      break;
    case 9:
      if (!w->msgWin || MysteryMsgWin_IsDone(w->msgWin)) *state = 10;
      break;
    case 10:
      // The effect's picture, sprite and window settings are cleared before the card is built on
      // the same layers.
      MysteryEffect_Exit(&w->effect);
      DeleteMsgWin(w);
      Mystery_DeleteList(w);
      G2_BlendNone();
      if (w->graphic) MysteryGraphic_End3D(w->graphic);
      QJL_BGSysSetBGEnabled(LAYER_LIST, TRUE);
      QJL_BGSysSetBGEnabled(LAYER_BACK, TRUE);
      *state = 11;
      break;
    case 11:
      QJL_BGSysSetBGEnabled(LAYER_MSG, TRUE);
      *state = 12;
      break;
    case 12: {
      QJL_BGSysSetBGEnabled(LAYER_LIST, FALSE);
      MysteryCardResSetup s = {};
      s.bgLayer = LAYER_LIST_BG;
      s.textLayer = LAYER_MSG;
      s.bgPalette = 8;
      s.textPalette = TEXT_PALETTE;
      s.iconSlot = 10;
      s.creatureSlot = 13;
      s.unit = Unit(w);
      s.giftSave = w->giftSave;
      s.msg = w->msg;
      s.font = w->font;
      s.queue = w->queue;
      s.words = w->words;
      w->cardRes = MysteryCardRes_Create(&s, HEAP);
      // The album works with the card resources, so these are made first and deleted after it in
      // MysterySeq_Exit.
      w->album = MysteryAlbum_CreateReceived((const MysteryGiftCard *)w->gift, w->cardRes, w->gameData, HEAP);
      *state = 13;
      break;
    }
    case 13:
      MysteryAlbum_Main(w->album);
      MysteryAlbum_StartOpen(w->album);
      *state = 14;
      break;
    case 14:
      MysteryAlbum_Main(w->album);
      // The frame count starts when the card is fully open, so the opening doesn't shorten the
      // time before the closing message.
      if (MysteryAlbum_IsOpened(w->album)) {
        w->frames = 0;
        *state = 15;
      }
      break;
    case 15:
      MysteryAlbum_Main(w->album);
      if (GCTX_HIDGetPressedKeys() & KEY_A) {
        QJL_SndSEPlay(SE_DECIDE);
        *state = 18;
      } else if (++w->frames > CLOSING_AFTER) {
        w->frames = 0;
        *state = 16;
      }
      break;
    case 16:
      MysteryAlbum_Main(w->album);
      MysteryOamMsg_Init(&w->oamMsg, &w->actors, Unit(w), w->queue, w->msg, MSG_CLOSING, w->font, HEAP);
      // Updated in the same frame it is made, so the text starts printing without a frame's delay.
      MysteryOamMsg_Update(&w->oamMsg);
      *state = 17;
      break;
    case 17:
      MysteryAlbum_Main(w->album);
      MysteryOamMsg_Update(&w->oamMsg);
      if (GCTX_HIDGetPressedKeys() & KEY_A) {
        QJL_SndSEPlay(SE_DECIDE);
        // The message is closed here because state 18 is also reached from state 15, where it has
        // not been made.
        MysteryOamMsg_Exit(&w->oamMsg);
        *state = 18;
      }
      break;
    case 18: MysterySeq_SetNext(seq, MysterySeq_FadeOut); break;
    case 19: WaitMsg(seq, w); break;
    case 20: MysterySeq_SetNext(seq, MysterySeq_Top); break;
    default: break;
  }
}

} // namespace QZ_NS
