// The trade station's Partner screen: one search result in detail, the
// switch between results, and the offer of an own creature for it.
#include "m2/world_trade_upload.h"

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/key.h"
#include "m2/snd.h"
#include "m2/wipe.h"
#include "m2/wordset.h"

namespace QZ_NS {

struct PartnerWinPos {
  u32 x, y, width, height, layer;
};
struct PartnerKeys {
  u8 left, right;
};
QZ_MACHDATA static PartnerWinPos sPartnerInfoWinPos[16];
QZ_ASSET(QZ_GAME_CODE, "world_trade_partner_sPartnerInfoWinPos", sPartnerInfoWinPos, "u32")
QZ_MACHDATA static PartnerKeys sPartnerKeyTbl[WORLDTRADE_SEARCH_MAX];
QZ_ASSET(QZ_GAME_CODE, "world_trade_partner_sPartnerKeyTbl", sPartnerKeyTbl, "u8")
QZ_MACHDATA static u8 sPartnerTouchRects[12];
QZ_ASSET(QZ_GAME_CODE, "world_trade_partner_sPartnerTouchRects", sPartnerTouchRects, "u8")
static_assert(sizeof sPartnerInfoWinPos == 320 && sizeof sPartnerKeyTbl == 14, "the partner screen's tables");

enum : u32 {
  MODE_SLIDE_IN = 16,
  MODE_SWITCH = 17,
  MODE_BOX_OFFER = 6,
  MODE_SEARCH_BACK = 15,
  SE_DECIDE = 1356,
  SE_QUIT = 1361,
  BUTTONS = 2,
  FADE_FRAMES = 6,
  SLIDE_FRAMES = 16,
};
enum : s32 {
  PARTNER_SEQ_START = 0,
  PARTNER_SEQ_MAIN,
  PARTNER_SEQ_END,
  PARTNER_SEQ_MESSAGE_WAIT,
  PARTNER_SEQ_YES_NO,
  PARTNER_SEQ_YES_NO_SELECT,
  PARTNER_SEQ_RETURN_SCREEN1,
  PARTNER_SEQ_EXCHANGE_SCREEN2,
  PARTNER_SEQ_COUNT,
};

static int Go(WorldTradeWork *w, s32 step) {
  w->sub_seq = step;
  return WT_SEQ_STAY;
}

static void Fade(u32 kind, u32 in, u32 frames) { QJL_WipeSet(kind, in, in, 0, (s32)frames, 1, WORLDTRADE_HEAP); }

static s32 Shown(const WorldTradeWork *w) {
  const s32 i = w->search_result_index;
  return i >= 0 && i < (s32)WORLDTRADE_SEARCH_MAX ? i : 0;
}

void Partner_DecidePartner(WorldTradeWork *w, s32 i) {
  if (i < 0 || i == w->search_result_index || i >= w->search_result_count || i >= (s32)WORLDTRADE_SEARCH_MAX) return;
  WorldTrade_SubProcessChange(w, WT_SUB_PARTNER, MODE_SWITCH);
  w->search_result_index = i;
  WorldTrade_SetPartnerCursorPos(w, i, -w->slide_offset);
  QJL_SndSEPlay(SE_DECIDE);
  w->keep_sublcd = 1;
  w->partner_switch = 1;
  w->sub_seq = PARTNER_SEQ_END;
}

static int SubSeqStart(WorldTradeWork *w) {
  if (w->sub_process_mode == MODE_SLIDE_IN) {
    Fade(0, 1, SLIDE_FRAMES);
    return Go(w, PARTNER_SEQ_RETURN_SCREEN1);
  }
  return Go(w, PARTNER_SEQ_MAIN);
}

static void Offer(WorldTradeWork *w) {
  Enter_MessagePrintNoStream(w, w->msg_main, 16, 1, 0);
  WorldTrade_SetNextSeq(w, PARTNER_SEQ_MESSAGE_WAIT, PARTNER_SEQ_YES_NO);
  QJL_SndSEPlay(SE_DECIDE);
}

static void Back(WorldTradeWork *w) {
  Fade(0, 0, SLIDE_FRAMES);
  w->sub_seq = PARTNER_SEQ_EXCHANGE_SCREEN2;
  QJL_SndSEPlay(SE_QUIT);
}

// The result the key leads to from the one on show, when there is one.
static s32 Neighbour(const WorldTradeWork *w, bool right) {
  const PartnerKeys k = sPartnerKeyTbl[Shown(w)];
  return right ? k.right : k.left;
}

static int SubSeqMain(WorldTradeWork *w) {
  const u32 keys = GCTX_HIDGetPressedKeys();
  if (keys & KEY_A) {
    Offer(w);
    return WT_SEQ_STAY;
  }
  if (keys & KEY_B) {
    Back(w);
    return WT_SEQ_STAY;
  }
  if (keys & (KEY_LEFT | KEY_RIGHT)) {
    const s32 n = Neighbour(w, (keys & KEY_RIGHT) != 0);
    if (n != w->search_result_index && n < w->search_result_count) Partner_DecidePartner(w, n);
    return WT_SEQ_STAY;
  }
  const s32 figure = WorldTrade_SubLcdObjHitCheck(w->search_result_count);
  if (figure >= 0) Partner_DecidePartner(w, figure);
  if (w->sub_seq != PARTNER_SEQ_MAIN) return WT_SEQ_STAY;
  const s32 button = sPartnerTouchRects[4 * BUTTONS] == 255 ? QJL_HIDGetTouchPressedRect(sPartnerTouchRects) : -1;
  if (button == 0) Offer(w);
  else if (button == 1) Back(w);
  return WT_SEQ_STAY;
}

static int SubSeqEnd(WorldTradeWork *w) {
  if (w->sub_process_mode != MODE_SEARCH_BACK) Fade(w->sub_process_mode == MODE_BOX_OFFER ? 0 : 3, 0, FADE_FRAMES);
  w->sub_seq = PARTNER_SEQ_START;
  return WT_SEQ_END;
}

static int MessageWait(WorldTradeWork *w) {
  if (!WorldTrade_PrintIsBusy(&w->print_work)) w->sub_seq = (s32)w->sub_seq_next;
  return WT_SEQ_STAY;
}

static int YesNo(WorldTradeWork *w) {
  WorldTrade_TouchWinYesNoMakeEx(w, 18, 302, 3, 4, 1);
  return Go(w, PARTNER_SEQ_YES_NO_SELECT);
}

static int YesNoSelect(WorldTradeWork *w) {
  const u32 r = WorldTrade_TouchSwMain(w);
  if (r == 0) return WT_SEQ_STAY;
  WorldTrade_TouchWinYesNoDel(w);
  if (r == 1) {
    WorldTrade_SubProcessChange(w, WT_SUB_BOX, MODE_BOX_OFFER);
    return Go(w, PARTNER_SEQ_END);
  }
  return Go(w, PARTNER_SEQ_MAIN);
}

static int ReturnScreen1(WorldTradeWork *w) {
  w->slide_offset++;
  if (!QJL_WipeIsFinished()) return WT_SEQ_STAY;
  w->slide_offset = 0;
  return Go(w, PARTNER_SEQ_MAIN);
}

static int ExchangeScreen2(WorldTradeWork *w) {
  w->slide_offset--;
  if (!QJL_WipeIsFinished()) return WT_SEQ_STAY;
  GX_SetDispSelect(0);
  WorldTrade_SubProcessChange(w, WT_SUB_SEARCH, MODE_SEARCH_BACK);
  w->slide_offset = 16;
  return Go(w, PARTNER_SEQ_END);
}

typedef int (*PartnerStep)(WorldTradeWork *w);
QZ_MACHDATA static PartnerStep sPartnerSubSeqTable[PARTNER_SEQ_COUNT] = {
    SubSeqStart, SubSeqMain, SubSeqEnd, MessageWait, YesNo, YesNoSelect, ReturnScreen1, ExchangeScreen2,
};

static void Partner_SlideScreenVFunc(void *arg) {
  const s32 y = ((WorldTradeWork *)arg)->slide_offset;
  G2_SetBG0Offset(0, y);
  G2_SetBG1Offset(0, y);
  G2_SetBG2Offset(0, y);
  G2_SetBG3Offset(0, y);
  G2S_SetBG0Offset(0, -y);
  G2S_SetBG1Offset(0, -y - 32);
  G2S_SetBG2Offset(0, -y);
  G2S_SetBG3Offset(0, -y);
}

int WorldTrade_Partner_Init(WorldTradeWork *work, int) {
  QJL_WordSetClearAll(work->word_set);
  WorldTrade_SubLcdBgInit(work, -work->slide_offset - 32, GXS_GetMasterBrightness() == 0);
  WorldTrade_WifiIconAdd();
  WorldTrade_SetPartnerCursorPos(work, Shown(work), -work->slide_offset);
  work->vblank_func = Partner_SlideScreenVFunc;
  GX_SetDispSelect(1);
  if (work->sub_process_mode == MODE_SWITCH) {
    const bool main_dark = GX_GetMasterBrightness() == -16, sub_dark = GXS_GetMasterBrightness() == -16;
    Fade(main_dark && !sub_dark ? 3 : sub_dark && !main_dark ? 4 : 0, 1, FADE_FRAMES);
  }
  work->sub_seq = PARTNER_SEQ_START;
  work->keep_sublcd = 0;
  work->partner_switch = 0;
  return WT_STEP_FADE_IN;
}

int WorldTrade_Partner_Main(WorldTradeWork *work, int) {
  const s32 s = work->sub_seq;
  if (s < 0 || s >= (s32)PARTNER_SEQ_COUNT) return WT_SEQ_END;
  const int r = sPartnerSubSeqTable[s](work);
  WorldTrade_SetPartnerCursorPos(work, Shown(work), work->slide_offset);
  return r;
}

int WorldTrade_Partner_End(WorldTradeWork *work, int) {
  work->vblank_func = nullptr;
  WorldTrade_PrintClear(&work->print_work);
  WorldTrade_SubLcdBgExit(work);
  WorldTrade_SubProcessUpdate(work);
  return WT_STEP_INIT;
}

} // namespace QZ_NS
