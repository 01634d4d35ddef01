// The trade station's MyVosk screen: the player's own deposit with his
// wish, and taking it back; and the information layout it shares with the
// partner screen.
#include <initializer_list>

#include "m2/world_trade_upload.h"

#include "base/machine_mem.h"
#include "g2d/g2d_data.h"
#include "gx/gx_load.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/wm_icon.h"
#include "m2/voskgra.h"
#include "m2/wipe.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"
#include "m2/world_trade_data.h"

namespace QZ_NS {

// Shows the player's deposit and leads him either to the take-back upload or to the title. Init
// builds layers, graphics, windows and text and puts sub_seq on the first step. From then on each
// call of Main runs the step that sub_seq names in a table, and a step moves on by writing
// sub_seq. Messages pass through one wait step that continues at sub_seq_next. The closing step
// starts the fade out and returns WT_SEQ_END; End then takes down the actor, windows and layers.
struct MyVoskWinPos {
  u32 x, y, width, height;
};
QZ_MACHDATA static MyVoskWinPos sMyVoskInfoWinPos[14];
QZ_ASSET(QZ_GAME_CODE, "world_trade_myvosk_sMyVoskInfoWinPos", sMyVoskInfoWinPos, "u32")
static_assert(sizeof sMyVoskInfoWinPos == 224, "the own-deposit windows");

enum : u32 {
  MODE_TAKE_BACK = 8,
  SE_DECIDE = 1356,
  SE_QUIT = 1361,
  PARTY_MAX = 6,
  P_HELD_ITEM = 6,
  P_NICKNAME = 115,
  P_SHOW_SEX = 173,
  P_OT_NAME = 141,
  LABEL_COLOUR = 15424,
  VALUE_COLOUR = 1088,
  SEX_NONE = 3,
  FADE_FRAMES = 6,
  MSG_TRAINER = 55,
  MSG_FIRST_OWNER = 194,
  MSG_ITEM_NAMES = 64,
  NAME_CHARS = 12,
  PICTURE_AT = 16256,
  PICTURE_PALETTE = 13,
  PICTURE_FRONT = 0,
  INFO_WINDOWS = 14,
  // The fourteen information windows fill wins[16] to wins[29]: seven for the creature, two for
  // the owner from 23, three slots from 25 for the wish and two from 28 for the origin.
  WIN_INFO = 16,
  WIN_OWNER = 23,
  WIN_WANT = 25,
  WIN_ORIGIN = 28,
  WIN_PALETTE = 13,
  FRAME_CHARS = 1,
  FRAME_PALETTE = 14,
  ARC_WORLD_TRADE = 95,
  ARC_FONT = 23,
  FONT_PLTT = 5,
  INFO_X = 208,
  INFO_Y = 58,
  INFO_SEQ = 36,
};
// These values index sMyVoskSubSeqTable, so the order here and the order there must change
// together.
enum : s32 {
  MYVOSK_SEQ_START = 0,
  MYVOSK_SEQ_MAIN,
  MYVOSK_SEQ_END,
  MYVOSK_SEQ_MESSAGE_WAIT,
  MYVOSK_SEQ_YES_NO,
  MYVOSK_SEQ_YES_NO_SELECT,
  MYVOSK_SEQ_SELECT_LIST,
  MYVOSK_SEQ_SELECT_WAIT,
  MYVOSK_SEQ_COUNT,
};

u16 MyVosk_SexMarkColor(u32 sex) {
  switch (sex) {
  case 1: return 5312;
  case 2: return 3200;
  default: return 0;
  }
}

// Windows the screen has not made are left out.
static void PrintText(BmpWin *win, QJL_StrBuf *text, s32 x, u16 colour, WorldTradePrintWork *print) {
  if (win && text) WorldTrade_PrintColor(win, 0, text, x, 0, 0, colour, print);
}

// The loaded string belongs to this function, which frees it once it is printed.
static void PrintMessage(BmpWin *win, QJL_MsgData *msg, u32 id, s32 x, u16 colour, WorldTradePrintWork *print) {
  if (!win || !msg) return;
  QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(msg, id);
  PrintText(win, s, x, colour, print);
  QJL_StrBufFree(s);
}

void WorldTrade_MyVoskInfoPrint(QJL_MsgData *msg_main, QJL_MsgData *msg_species, QJL_WordSet *word_set, BmpWin **wins,
                                BoxVsk *box_vsk, XvwTrPostSimple *post_simple, WorldTradePrintWork *print) {
  if (!wins) return;
  for (u32 i = 0; i < 6; i++)
    if (wins[i]) QJL_BitmapFill(BmpWin_GetBitmap(wins[i]), 0);
  QJL_StrBuf *name = QJL_StrBufCreate(12, WORLDTRADE_HEAP);
  QVL_VskGetParam(box_vsk, P_NICKNAME, name);
  PrintText(wins[0], name, 0, VALUE_COLOUR, print);
  QJL_StrBufFree(name);
  // Sex values 0, 1 and 2 can pass; 3 means none and higher values are refused. The mark is also
  // left out when the creature's parameter 173 reads zero.
  if (post_simple->sex != SEX_NONE && QVL_VskGetParam(box_vsk, P_SHOW_SEX, nullptr) && post_simple->sex < 4)
    WorldTrade_SexPrint(wins[0], msg_main, post_simple->sex, 0, 0, 64, MyVosk_SexMarkColor(post_simple->sex), print);
  PrintMessage(wins[1], msg_species, post_simple->species, 7, VALUE_COLOUR, print);
  PrintMessage(wins[2], msg_main, 112, 0, LABEL_COLOUR, print);
  // The level must be in slot 3 before message 113 is expanded, as the expansion takes its words
  // from word_set.
  WordSetNumber(word_set, 3, post_simple->level, 3, 1, TRUE);
  QJL_StrBuf *level = WorldTrade_ExpandMessage(word_set, msg_main, 113, WORLDTRADE_HEAP);
  PrintText(wins[3], level, 0, VALUE_COLOUR, print);
  QJL_StrBufFree(level);
  PrintMessage(wins[4], msg_main, 79, 0, LABEL_COLOUR, print);
  // Item 0 means nothing is held: the window stays blank and the item names are not loaded.
  const u32 item = QVL_VskGetParam(box_vsk, P_HELD_ITEM, nullptr);
  if (wins[5] && item) {
    QJL_MsgData *items = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, MSG_ITEM_NAMES, WORLDTRADE_HEAP);
    PrintMessage(wins[5], items, item, 7, VALUE_COLOUR, print);
    if (items) QJL_MsgDataFree(items);
  }
  PrintMessage(wins[6], msg_main, 65, 0, LABEL_COLOUR, print);
}

// wins and wins2 are each a pair, label first and name second, and either pair may be null. One
// buffer serves both names in turn.
void WorldTrade_VoskInfoPrint2(QJL_MsgData *msg_main, BmpWin **wins, const u16 *trainer_name, BoxVsk *vsk,
                               BmpWin **wins2, WorldTradePrintWork *print) {
  QJL_StrBuf *name = QJL_StrBufCreate(NAME_CHARS, WORLDTRADE_HEAP);
  if (wins) {
    PrintMessage(wins[0], msg_main, MSG_TRAINER, 0, LABEL_COLOUR, print);
    // A record from the service: its name need not end within its 8 characters.
    if (trainer_name) {
      QJL_StrBufLoadFixedString(name, trainer_name, 8);
      PrintText(wins[1], name, 0, VALUE_COLOUR, print);
    }
  }
  if (wins2) {
    PrintMessage(wins2[0], msg_main, MSG_FIRST_OWNER, 0, LABEL_COLOUR, print);
    if (vsk) {
      QJL_StrBufClear(name);
      QVL_VskGetParam(vsk, P_OT_NAME, name);
      PrintText(wins2[1], name, 7, VALUE_COLOUR, print);
    }
  }
  QJL_StrBufFree(name);
}

void WorldTrade_TransVoskGraphic(BoxVsk *vsk) {
  if (!vsk) return;
  G2dCharacterData *chars = nullptr;
  if (void *file = LoadSingleCellTorofeGraphicsByBoxData(&chars, vsk, PICTURE_FRONT, WORLDTRADE_HEAP)) {
    // The copy must be done before the file is freed below. The size check keeps it from reading
    // past a short picture.
    if (chars && chars->pRawData && chars->szByte >= VOSKGRA_PICTURE_BYTES)
      GX_LoadOBJ(chars->pRawData, PICTURE_AT, VOSKGRA_PICTURE_BYTES);
    QJL_HeapFree(file);
  }
  // One decryption serves the four reads that follow, and its token must go back to
  // QVL_VskReEncrypt afterwards.
  const BOOL token = QVL_VskDecrypt(vsk);
  const u32 species = QVL_VskGetParam(vsk, 5, nullptr), form = QVL_VskGetParam(vsk, 111, nullptr);
  const u32 sex = QVL_VskGetParam(vsk, 110, nullptr), egg = QVL_VskGetParam(vsk, 76, nullptr);
  QVL_VskReEncrypt(vsk, token);
  const u32 file = GetVoskelPaletteDataNo(ARC_VOSKEL_GRAPHICS, species, form, sex, QVL_VskIsRare(vsk), PICTURE_FRONT,
                                          egg);
  if (!QJL_ArcSysGetDataLength(ARC_VOSKEL_GRAPHICS, file)) return;
  G2dPaletteData *pltt = nullptr;
  if (void *data = QJL_G2DIOReadVCLR(ARC_VOSKEL_GRAPHICS, file, &pltt, WORLDTRADE_HEAP)) {
    // Palette row 13 starts at byte 13 * 32 = 416 and takes 32 bytes, sixteen 16-bit colours.
    if (pltt && pltt->pRawData && pltt->szByte >= 32) GX_LoadOBJPltt(pltt->pRawData, PICTURE_PALETTE * 32, 32);
    QJL_HeapFree(data);
  }
}

// Returns WT_SEQ_STAY so that a step can change sub_seq and leave in one statement; the new step
// runs on the next call of Main.
static int Go(WorldTradeWork *w, s32 step) {
  w->sub_seq = step;
  return WT_SEQ_STAY;
}

static PartyVsk *Deposited(WorldTradeWork *w) { return WorldTradeData_GetVskPtr((WorldTradeData *)w->param->worldTrade); }

// The species name goes into word slot 0 before the message is printed, so that its text can name
// the creature.
static void MyVosk_SubSeqMessagePrint(WorldTradeWork *w, u32 id, PartyVsk *vsk) {
  setBoxVoskelSpeciesNameToStrbuf(w->word_set, 0, VoskParty_GetBoxVsk(vsk));
  Enter_MessagePrintNoStream(w, w->msg_main, id, 1, 0);
  if (w->talk_win) BmpWin_DrawFrame(w->talk_win, 0, FRAME_CHARS, FRAME_PALETTE);
}

static void Message(WorldTradeWork *w, u32 id) { MyVosk_SubSeqMessagePrint(w, id, Deposited(w)); }

void MyVosk_WantVoskPrintReWrite(WorldTradeWork *w) {
  const XvwTrWantSimple &want = w->upload_data.want_simple;
  WorldTrade_MyVoskWantPrint(w->msg_main, w->msg_species, w->word_set, &w->wins[WIN_WANT], want.species, want.sex,
                             WorldTrade_LevelTermGet(want.level_min, want.level_max, 0), &w->print_work);
}

// The step given as next is reached when the text is finished, as MessageWait reads it back from
// sub_seq_next.
static int MessageThen(WorldTradeWork *w, u32 id, s32 next) {
  Message(w, id);
  WorldTrade_SetNextSeq(w, MYVOSK_SEQ_MESSAGE_WAIT, (u32)next);
  return WT_SEQ_STAY;
}

static int ToTitle(WorldTradeWork *w) {
  WorldTrade_SubProcessChange(w, WT_SUB_TITLE, 0);
  return Go(w, MYVOSK_SEQ_END);
}

static int SubSeqStart(WorldTradeWork *w) { return Go(w, MYVOSK_SEQ_MAIN); }

// A touch anywhere counts as the A button, and both win over B in the same frame.
static int SubSeqMain(WorldTradeWork *w) {
  const u32 keys = GCTX_HIDGetPressedKeys();
  if ((keys & KEY_A) || QJL_HIDIsTouchPressed()) {
    QJL_SndSEPlay(SE_DECIDE);
    return MessageThen(w, 5, MYVOSK_SEQ_SELECT_LIST);
  }
  if (keys & KEY_B) {
    QJL_SndSEPlay(SE_QUIT);
    return ToTitle(w);
  }
  return WT_SEQ_STAY;
}

// sub_seq goes back to the first step, and WT_SEQ_END reports that the screen is done.
static int SubSeqEnd(WorldTradeWork *w) {
  QJL_WipeSet(3, 0, 0, 0, FADE_FRAMES, 1, WORLDTRADE_HEAP);
  w->sub_seq = MYVOSK_SEQ_START;
  return WT_SEQ_END;
}

static int MessageWait(WorldTradeWork *w) {
  if (!WorldTrade_PrintIsBusy(&w->print_work)) w->sub_seq = (s32)w->sub_seq_next;
  return WT_SEQ_STAY;
}

static int YesNo(WorldTradeWork *w) {
  WorldTrade_TouchWinYesNoMakeEx(w, 20, 362, 8, 2, 1);
  WorldTrade_ClearPassive();
  WorldTrade_SetPassiveKeepBG2(1);
  return Go(w, MYVOSK_SEQ_YES_NO_SELECT);
}

// A result of 0 means no answer yet, 1 is yes and other values are no. The choice is removed and
// the wish reprinted before either answer is acted on.
static int YesNoSelect(WorldTradeWork *w) {
  const u32 r = WorldTrade_TouchSwMain(w);
  if (r == 0) return WT_SEQ_STAY;
  WorldTrade_TouchWinYesNoDel(w);
  MyVosk_WantVoskPrintReWrite(w);
  if (r == 1) {
    w->keep_fade = 1;
    // Mode 8 asks the upload screen for the take-back; the deposit itself is not touched here.
    WorldTrade_SubProcessChange(w, WT_SUB_UPLOAD, MODE_TAKE_BACK);
    return Go(w, MYVOSK_SEQ_END);
  }
  if (w->talk_win) BmpWin_ClearFrame(w->talk_win, 0);
  return Go(w, MYVOSK_SEQ_START);
}

static int SelectList(WorldTradeWork *w) {
  WorldTrade_SelBoxInit(w, 2, 2, 20);
  WorldTrade_SetPassiveKeepBG2(1);
  return Go(w, MYVOSK_SEQ_SELECT_WAIT);
}

// A negative result means the list is still open. Result 1 asks for the creature back; another
// choice, such as 0, leads to the title.
static int SelectWait(WorldTradeWork *w) {
  const s32 r = WorldTrade_SelBoxMain(w);
  if (r < 0) return WT_SEQ_STAY;
  WorldTrade_SelBoxEnd(w);
  if (r != 1) return ToTitle(w);
  PartyVsk *kept = Deposited(w);
  const bool mail = QVL_ItemIsMail(VoskParty_GetParam(kept, P_HELD_ITEM, nullptr));
  // A creature holding mail needs a free place in the party. With mail and five members, 5 < 6
  // leads on to the question; with six, message 42 is shown and the screen returns to its main
  // step. Without mail the party size does not matter.
  if (!mail || VoskParty_GetVskCount((VoskParty *)w->param->partySave) < PARTY_MAX)
    return MessageThen(w, 6, MYVOSK_SEQ_YES_NO);
  return MessageThen(w, 42, MYVOSK_SEQ_MAIN);
}

typedef int (*MyVoskStep)(WorldTradeWork *w);
QZ_MACHDATA static MyVoskStep sMyVoskSubSeqTable[MYVOSK_SEQ_COUNT] = {
    SubSeqStart, SubSeqMain, SubSeqEnd, MessageWait, YesNo, YesNoSelect, SelectList, SelectWait,
};

// The layers must exist already, since background loads for a missing layer are skipped, as are
// archive members of length zero. The font colours go to palette row 13, the one the windows are
// made with.
static void LoadGraphics(void) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_WORLD_TRADE, WORLDTRADE_HEAP);
  if (arc) {
    if (QJL_ArcToolGetDataLength(arc, 6)) QJL_G2DIOLoadArcVCLR(arc, 6, G2DIO_PLTT_MAIN_BG, 0, 0, 0, WORLDTRADE_HEAP);
    if (QJL_BGSysIsScrHeapExists(1) && QJL_ArcToolGetDataLength(arc, 16))
      QJL_BGSysLoadArcVCGRStatic(arc, 16, 1, 0, 0, FALSE, WORLDTRADE_HEAP);
    if (QJL_BGSysIsScrHeapExists(1) && QJL_ArcToolGetDataLength(arc, 22))
      loadBGScrToVramByFileNoReserveNegAlign(arc, 22, 1, 0, 0, FALSE, WORLDTRADE_HEAP);
    QJL_ArcToolFree(arc);
  }
  if (QJL_ArcSysGetDataLength(ARC_FONT, FONT_PLTT))
    QJL_BGSysLoadVCLRDefault(ARC_FONT, FONT_PLTT, G2DIO_PLTT_MAIN_BG, WIN_PALETTE * 32, 32, WORLDTRADE_HEAP);
  if (QJL_BGSysGet() && QJL_BGSysIsScrHeapExists(2)) LoadSysMsgBox(2, FRAME_CHARS, FRAME_PALETTE, 0, WORLDTRADE_HEAP);
}

// Printing is cleared first, so that no print is left working on a window that is then deleted.
static void FreeWindows(WorldTradeWork *w) {
  WorldTrade_PrintClear(&w->print_work);
  WorldTrade_WinDel(&w->talk_win);
  WorldTrade_WinDel(&w->wins[0]);
  for (u32 i = 0; i < INFO_WINDOWS; i++) WorldTrade_WinDel(&w->wins[WIN_INFO + i]);
}

int WorldTrade_MyVosk_Init(WorldTradeWork *work, int) {
  // End does not free this buffer, so a later Init finds it here and keeps it.
  if (!work->expand_buf) work->expand_buf = QJL_StrBufCreate(180, WORLDTRADE_HEAP);
  WorldTrade_LayerCreate(2, 0);
  WorldTrade_LayerCreate(1, 0);
  WorldTrade_LayerCreate(3, 0);
  WorldTrade_SubLcdBgInit(work, 0, 0);
  LoadGraphics();
  WorldTrade_SubLcdWinGraphicSet(work);
  work->talk_win = WorldTrade_WinAdd(2, 2, 21, 27, 2, WIN_PALETTE, 0);
  work->wins[0] = WorldTrade_WinAdd(2, 21, 15, 10, 4, WIN_PALETTE, 0);
  for (u32 i = 0; i < INFO_WINDOWS; i++) {
    const MyVoskWinPos &p = sMyVoskInfoWinPos[i];
    // A row without width or height makes no window, and the printers above skip the null entry.
    work->wins[WIN_INFO + i] = p.width && p.height ? WorldTrade_WinAdd(3, p.x, p.y, p.width, p.height, WIN_PALETTE, 0)
                                                   : nullptr;
  }
  WorldTrade_SubLcdExplainPut(work, 2);
  work->info_actor = WorldTrade_ActorAdd(work, WT_RES_MAIN, INFO_X, INFO_Y, INFO_SEQ, 1, 0);
  if (work->info_actor) ClActor_SetVisible(work->info_actor, TRUE);
  WorldTrade_WifiIconAdd();
  // A partner screen may have left the icon on the other screen.
  WmIcon_SetScreen(FALSE, WORLDTRADE_HEAP);
  BoxVsk *kept = VoskParty_GetBoxVsk(Deposited(work));
  WorldTrade_MyVoskInfoPrint(work->msg_main, work->msg_species, work->word_set, &work->wins[WIN_INFO], kept,
                             &work->upload_data.post_simple, &work->print_work);
  WorldTrade_VoskInfoPrint2(work->msg_main, &work->wins[WIN_OWNER], work->upload_data.trainer_name, kept,
                            &work->wins[WIN_ORIGIN], &work->print_work);
  MyVosk_WantVoskPrintReWrite(work);
  WorldTrade_TransVoskGraphic(kept);
  QJL_WipeSet(3, 1, 1, 0, FADE_FRAMES, 1, WORLDTRADE_HEAP);
  work->sub_seq = MYVOSK_SEQ_START;
  work->keep_sublcd = 0;
  return WT_STEP_FADE_IN;
}

int WorldTrade_MyVosk_Main(WorldTradeWork *work, int) {
  const s32 s = work->sub_seq;
  // A step number outside the table ends the screen instead of indexing past it.
  if (s < 0 || s >= (s32)MYVOSK_SEQ_COUNT) return WT_SEQ_END;
  return sMyVoskSubSeqTable[s](work);
}

// The actor and the windows go before the layers they are shown on, and
// WorldTrade_SubProcessUpdate runs after the teardown.
int WorldTrade_MyVosk_End(WorldTradeWork *work, int) {
  WorldTrade_ActorDel(&work->info_actor);
  FreeWindows(work);
  for (u32 l : {0u, 1u, 2u, 3u}) WorldTrade_LayerRelease(l);
  WorldTrade_SubLcdBgExit(work);
  if (ClActor *r = work->sublcd_actors[WT_SUBLCD_RETURN]) ClActor_SetVisible(r, FALSE);
  WorldTrade_SubProcessUpdate(work);
  return WT_STEP_INIT;
}

} // namespace QZ_NS
