// The trade station's MyVosk screen: the player's own deposit with his
// wish, and taking it back; and the information layout it shares with the
// partner screen.
#include <initializer_list>

#include "m2/world_trade_upload.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/wipe.h"
#include "m2/wordset.h"
#include "m2/world_trade_data.h"

namespace QZ_NS {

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
};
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
  if (post_simple->sex != SEX_NONE && QVL_VskGetParam(box_vsk, P_SHOW_SEX, nullptr) && post_simple->sex < 4)
    WorldTrade_SexPrint(wins[0], msg_main, post_simple->sex, 0, 0, 64, MyVosk_SexMarkColor(post_simple->sex), print);
  PrintMessage(wins[1], msg_species, post_simple->species, 7, VALUE_COLOUR, print);
  PrintMessage(wins[2], msg_main, 112, 0, LABEL_COLOUR, print);
  WordSetNumber(word_set, 3, post_simple->level, 3, 1, TRUE);
  QJL_StrBuf *level = WorldTrade_ExpandMessage(word_set, msg_main, 113, WORLDTRADE_HEAP);
  PrintText(wins[3], level, 0, VALUE_COLOUR, print);
  QJL_StrBufFree(level);
  PrintMessage(wins[4], msg_main, 79, 0, LABEL_COLOUR, print);
  PrintMessage(wins[6], msg_main, 65, 0, LABEL_COLOUR, print);
}

static int Go(WorldTradeWork *w, s32 step) {
  w->sub_seq = step;
  return WT_SEQ_STAY;
}

static void Message(WorldTradeWork *w, u32 id) {
  setBoxVoskelSpeciesNameToStrbuf(w->word_set, 0, VoskParty_GetBoxVsk(WorldTradeData_GetVskPtr((WorldTradeData *)w->param->worldTrade)));
  Enter_MessagePrintNoStream(w, w->msg_main, id, 1, 0);
}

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

static int YesNoSelect(WorldTradeWork *w) {
  const u32 r = WorldTrade_TouchSwMain(w);
  if (r == 0) return WT_SEQ_STAY;
  WorldTrade_TouchWinYesNoDel(w);
  if (r == 1) {
    w->keep_fade = 1;
    WorldTrade_SubProcessChange(w, WT_SUB_UPLOAD, MODE_TAKE_BACK);
    return Go(w, MYVOSK_SEQ_END);
  }
  return Go(w, MYVOSK_SEQ_START);
}

static int SelectList(WorldTradeWork *w) {
  WorldTrade_SelBoxInit(w, 2, 2, 20);
  WorldTrade_SetPassiveKeepBG2(1);
  return Go(w, MYVOSK_SEQ_SELECT_WAIT);
}

static int SelectWait(WorldTradeWork *w) {
  const s32 r = WorldTrade_SelBoxMain(w);
  if (r < 0) return WT_SEQ_STAY;
  WorldTrade_SelBoxEnd(w);
  if (r != 1) return ToTitle(w);
  PartyVsk *kept = WorldTradeData_GetVskPtr((WorldTradeData *)w->param->worldTrade);
  const bool mail = QVL_ItemIsMail(VoskParty_GetParam(kept, P_HELD_ITEM, nullptr));
  if (!mail || VoskParty_GetVskCount((VoskParty *)w->param->partySave) < PARTY_MAX)
    return MessageThen(w, 6, MYVOSK_SEQ_YES_NO);
  return MessageThen(w, 42, MYVOSK_SEQ_MAIN);
}

typedef int (*MyVoskStep)(WorldTradeWork *w);
QZ_MACHDATA static MyVoskStep sMyVoskSubSeqTable[MYVOSK_SEQ_COUNT] = {
    SubSeqStart, SubSeqMain, SubSeqEnd, MessageWait, YesNo, YesNoSelect, SelectList, SelectWait,
};

int WorldTrade_MyVosk_Init(WorldTradeWork *work, int) {
  for (u32 l : {0u, 1u, 2u, 3u}) WorldTrade_LayerCreate(l, 0);
  WorldTrade_SubLcdBgInit(work, 0, 0);
  WorldTrade_SubLcdExplainPut(work, 2);
  WorldTrade_WifiIconAdd();
  QJL_WipeSet(3, 1, 1, 0, FADE_FRAMES, 1, WORLDTRADE_HEAP);
  work->sub_seq = MYVOSK_SEQ_START;
  work->keep_sublcd = 0;
  return WT_STEP_FADE_IN;
}

int WorldTrade_MyVosk_Main(WorldTradeWork *work, int) {
  const s32 s = work->sub_seq;
  if (s < 0 || s >= (s32)MYVOSK_SEQ_COUNT) return WT_SEQ_END;
  return sMyVoskSubSeqTable[s](work);
}

int WorldTrade_MyVosk_End(WorldTradeWork *work, int) {
  WorldTrade_PrintClear(&work->print_work);
  for (u32 l : {2u, 1u, 0u, 3u}) WorldTrade_LayerRelease(l);
  WorldTrade_SubLcdBgExit(work);
  WorldTrade_SubProcessUpdate(work);
  return WT_STEP_INIT;
}

} // namespace QZ_NS
