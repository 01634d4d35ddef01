// The trade station's Partner screen: one search result in detail, the
// switch between results, and the offer of an own creature for it.
#include "m2/world_trade_upload.h"

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/g2d_io.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/vsk_data.h"
#include "m2/win_frame.h"
#include "m2/wipe.h"
#include "m2/wm_icon.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Shows one search result in detail and lets the player step to another, offer a creature for it
// or go back to the search. sub_seq picks a step from a table on each call of Main, and
// search_result_index picks the record. Choosing another result ends the screen and starts it
// again with partner_switch set, which makes End and Init keep the buttons. slide_offset is shared
// by the slide steps, Main and a vertical-blank callback, so that backgrounds and actors move
// together.
struct PartnerWinPos {
  u32 x, y, width, height, layer;
};
// Both fields are result indexes, not key codes; the row belongs to the result on show.
struct PartnerKeys {
  u8 left, right;
};
QZ_MACHDATA static PartnerWinPos sPartnerInfoWinPos[16];
QZ_ASSET(QZ_GAME_CODE, "world_trade_partner_sPartnerInfoWinPos", sPartnerInfoWinPos, "u32")
QZ_MACHDATA static PartnerKeys sPartnerKeyTbl[WORLDTRADE_SEARCH_MAX];
QZ_ASSET(QZ_GAME_CODE, "world_trade_partner_sPartnerKeyTbl", sPartnerKeyTbl, "u8")
QZ_MACHDATA static u8 sPartnerTouchRects[12];
// Two button rectangles of four bytes each, then the byte at index 8, which must be 255 before
// SubSeqMain uses the table.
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
  INFO_WINDOWS = 16,
  WIN_INFO = 16,
  WIN_OWNER = 23,
  // On the own-deposit screen slot 25 starts the wish. Here it starts the origin pair, followed by
  // the labels at 27 and 28, two place lines from 29 and the wish at 31, the last of the sixteen.
  WIN_ORIGIN = 25,
  WIN_LABEL_PLACE = 27,
  WIN_LABEL_WANT = 28,
  WIN_PLACE = 29,
  WIN_WANT = 31,
  MSG_PLACE_COUNTRY = 88,
  MSG_PLACE_PROVINCE = 89,
  MSG_LABEL_PLACE = 83,
  MSG_LABEL_WANT = 87,
  MSG_OFFER = 94,
  MSG_BACK = 115,
  SLOT_COUNTRY = 8,
  SLOT_PROVINCE = 9,
  LABEL_COLOUR = 15424,
  VALUE_COLOUR = 1088,
  MAIN_TEXT_LAYER = 2,
  SUB_TEXT_LAYER = 4,
  FRAME_CHARS = 1,
  FRAME_PALETTE = 2,
  ARC_WORLD_TRADE = 95,
  ARC_FONT = 23,
  FONT_PLTT = 5,
  PAGE_SCREEN = 30,
  SPECIES_SEX_NAMED_A = 29,
  SPECIES_SEX_NAMED_B = 32,
  SEX_X = 73,
  LEVEL_X = 104,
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

// An index outside the table falls back to result 0: -1 and 7 both give 0, so the record and key
// lookups stay in bounds.
static s32 Shown(const WorldTradeWork *w) {
  const s32 i = w->search_result_index;
  return i >= 0 && i < (s32)WORLDTRADE_SEARCH_MAX ? i : 0;
}

static XvwTrData *Shown_Record(WorldTradeWork *w) { return &w->search_results[Shown(w)]; }

static void PrintMsg(BmpWin *win, QJL_MsgData *msg, u32 id, s32 x, u32 align, u16 colour, WorldTradePrintWork *print) {
  if (!win || !msg) return;
  QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(msg, id);
  WorldTrade_SysPrint(win, s, x, 0, align, colour, print);
  QJL_StrBufFree(s);
}

static void ClearWin(BmpWin *win) {
  if (win) QJL_BitmapFill(BmpWin_GetBitmap(win), 0);
}

void Partner_WantVoskInfoPrint(BmpWin *win, QJL_MsgData *msg_main, QJL_MsgData *msg_species,
                               const XvwTrWantSimple *want, WorldTradePrintWork *print) {
  if (!win) return;
  ClearWin(win);
  WorldTrade_VoskNamePrintNoPut(win, msg_species, want->species, 0, VALUE_COLOUR, print);
  // These two species carry their sex in their names.
  if (want->species != SPECIES_SEX_NAMED_A && want->species != SPECIES_SEX_NAMED_B)
    WorldTrade_SexPrintNoPut(win, msg_main, want->sex, 0, SEX_X, 0, VALUE_COLOUR, print);
  WorldTrade_WantLevelPrint_XY(win, msg_main, WorldTrade_LevelTermGet(want->level_min, want->level_max, 0), 0, LEVEL_X,
                               0, VALUE_COLOUR, 0, print);
}

// PlaceStrings must have run before, since the place lines come from partner_place. The windows
// are cleared first, so a page already drawn can be drawn again, as YesNoSelect does.
static void Partner_ChangePage(WorldTradeWork *w) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_WORLD_TRADE, WORLDTRADE_HEAP);
  if (arc && QJL_BGSysIsScrHeapExists(1) && QJL_ArcToolGetDataLength(arc, PAGE_SCREEN))
    loadBGScrToVramByFileNoReserveNegAlign(arc, PAGE_SCREEN, 1, 0, 0, FALSE, WORLDTRADE_HEAP);
  if (arc) QJL_ArcToolFree(arc);
  for (u32 i = 0; i < 2; i++) {
    BmpWin *win = w->wins[WIN_PLACE + i];
    ClearWin(win);
    if (win && w->partner_place[i]) WorldTrade_SysPrint(win, w->partner_place[i], 0, 0, 0, VALUE_COLOUR, &w->print_work);
  }
  Partner_WantVoskInfoPrint(w->wins[WIN_WANT], w->msg_main, w->msg_species, &Shown_Record(w)->want_simple,
                            &w->print_work);
}

static void PrintLabels(WorldTradeWork *w) {
  ClearWin(w->wins[WIN_LABEL_PLACE]);
  ClearWin(w->wins[WIN_LABEL_WANT]);
  PrintMsg(w->wins[WIN_LABEL_PLACE], w->msg_main, MSG_LABEL_PLACE, 0, 0, VALUE_COLOUR, &w->print_work);
  PrintMsg(w->wins[WIN_LABEL_WANT], w->msg_main, MSG_LABEL_WANT, 0, 0, LABEL_COLOUR, &w->print_work);
}

// The index means the same as in the touch table: 0 offers a creature and 1 goes back.
static void PrintButtons(WorldTradeWork *w) {
  for (u32 i = 0; i < BUTTONS; i++) {
    ClearWin(w->wins[i]);
    PrintMsg(w->wins[i], w->msg_main, i == 0 ? MSG_OFFER : MSG_BACK, 0, 1, LABEL_COLOUR, &w->print_work);
  }
}

static void Partner_SubSeqMessagePrint(WorldTradeWork *w, u32 id) {
  Enter_MessagePrintNoStream(w, w->msg_main, id, 1, 0);
  if (w->talk_win) BmpWin_DrawFrame(w->talk_win, 0, FRAME_CHARS, FRAME_PALETTE);
}

// Refuses the result already on show and an index past the found results. Otherwise it draws no
// page itself but sends the sequence to its closing step, and the next Init draws the new result.
void Partner_DecidePartner(WorldTradeWork *w, s32 i) {
  if (i < 0 || i == w->search_result_index || i >= w->search_result_count || i >= (s32)WORLDTRADE_SEARCH_MAX) return;
  // For result 2 this is actor 3 with sequence 16 + 4 * 2 = 24.
  if (ClActor *figure = w->sublcd_actors[1 + i]) ClActor_SetSequence(figure, (u16)(16 + 4 * i));
  WorldTrade_SubProcessChange(w, WT_SUB_PARTNER, MODE_SWITCH);
  w->search_result_index = i;
  WorldTrade_SetPartnerCursorPos(w, i, -w->slide_offset);
  QJL_SndSEPlay(SE_DECIDE);
  w->keep_sublcd = 1;
  // End and the next Init read this to keep the button windows; Init clears it at its end.
  w->partner_switch = 1;
  w->sub_seq = PARTNER_SEQ_END;
}

// The cursor that marks the figure whose deposit is on show.
static void ShowPartnerCursor(WorldTradeWork *w, BOOL on) {
  if (ClActor *c = w->sublcd_actors[WT_SUBLCD_PARTNER_CURSOR]) ClActor_SetVisible(c, on);
}

static int SubSeqStart(WorldTradeWork *w) {
  if (ClActor *m = w->sublcd_actors[WT_SUBLCD_RETURN]) ClActor_SetVisible(m, FALSE);
  // In this mode the screen slides in, and the cursor waits until ReturnScreen1 is done.
  if (w->sub_process_mode == MODE_SLIDE_IN) {
    Fade(0, 1, SLIDE_FRAMES);
    return Go(w, PARTNER_SEQ_RETURN_SCREEN1);
  }
  ShowPartnerCursor(w, TRUE);
  return Go(w, PARTNER_SEQ_MAIN);
}

static void Offer(WorldTradeWork *w) {
  Partner_SubSeqMessagePrint(w, 16);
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

// A comes before B, B before the arrows and the arrows before touch; a key that is handled ends
// the step for this call.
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
    // The key table does not depend on how many results were found. With three results, an entry
    // of 4 fails 4 < 3 and is ignored.
    if (n != w->search_result_index && n < w->search_result_count) Partner_DecidePartner(w, n);
    return WT_SEQ_STAY;
  }
  const s32 figure = WorldTrade_SubLcdObjHitCheck(w->search_result_count);
  if (figure >= 0) Partner_DecidePartner(w, figure);
  // A touched figure may have set the closing step, which a button handled now would overwrite.
  if (w->sub_seq != PARTNER_SEQ_MAIN) return WT_SEQ_STAY;
  const s32 button = sPartnerTouchRects[4 * BUTTONS] == 255 ? QJL_HIDGetTouchPressedRect(sPartnerTouchRects) : -1;
  if (button == 0) Offer(w);
  else if (button == 1) Back(w);
  return WT_SEQ_STAY;
}

// Mode 15 gets no fade here, because ExchangeScreen2 asks for it after its own fade has finished.
// The box offer fades with kind 0 and the other modes with kind 3.
static int SubSeqEnd(WorldTradeWork *w) {
  ShowPartnerCursor(w, FALSE);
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

// As on the own-deposit screen, 0 is no answer yet and 1 is yes.
static int YesNoSelect(WorldTradeWork *w) {
  const u32 r = WorldTrade_TouchSwMain(w);
  if (r == 0) return WT_SEQ_STAY;
  WorldTrade_TouchWinYesNoDel(w);
  if (r == 1) {
    WorldTrade_SubProcessChange(w, WT_SUB_BOX, MODE_BOX_OFFER);
    PrintLabels(w);
    Partner_ChangePage(w);
    return Go(w, PARTNER_SEQ_END);
  }
  if (w->talk_win) {
    BmpWin_ClearFrame(w->talk_win, 0);
    WorldTrade_TalkClear(w->talk_win);
  }
  // The talk window covers rows 19 to 22 of the layer that also carries the buttons, at rows 21
  // and 22, so their text is printed again once it is cleared.
  PrintButtons(w);
  return Go(w, PARTNER_SEQ_MAIN);
}

// Started from -16, sixteen calls would bring the offset to 0. The wipe decides the end and not
// the count, so the offset is then set to 0 outright.
static int ReturnScreen1(WorldTradeWork *w) {
  w->slide_offset++;
  if (!QJL_WipeIsFinished()) return WT_SEQ_STAY;
  w->slide_offset = 0;
  ShowPartnerCursor(w, TRUE);
  return Go(w, PARTNER_SEQ_MAIN);
}

static int ExchangeScreen2(WorldTradeWork *w) {
  w->slide_offset--;
  if (!QJL_WipeIsFinished()) return WT_SEQ_STAY;
  // The screens are swapped back after the fade out has finished, so that the swap is not seen.
  GX_SetDispSelect(0);
  WorldTrade_SubProcessChange(w, WT_SUB_SEARCH, MODE_SEARCH_BACK);
  // The slide has counted down from 0 until now; 16 is the value left for the screen that follows.
  w->slide_offset = 16;
  return Go(w, PARTNER_SEQ_END);
}

typedef int (*PartnerStep)(WorldTradeWork *w);
// Positions follow the PARTNER_SEQ values, which Main uses as the index.
QZ_MACHDATA static PartnerStep sPartnerSubSeqTable[PARTNER_SEQ_COUNT] = {
    SubSeqStart, SubSeqMain, SubSeqEnd, MessageWait, YesNo, YesNoSelect, ReturnScreen1, ExchangeScreen2,
};

// Main and sub backgrounds move in opposite directions, and sub layer 1 carries a fixed shift of
// 32 lines as well. An offset of -16 gives -16 on the main screen, 16 on the sub screen and 16 -
// 32 = -16 on sub layer 1. arg must be the WorldTradeWork.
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

static void LoadGraphics(WorldTradeWork *w) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_WORLD_TRADE, WORLDTRADE_HEAP);
  if (QJL_ArcSysGetDataLength(ARC_FONT, FONT_PLTT))
    QJL_BGSysLoadVCLRDefault(ARC_FONT, FONT_PLTT, G2DIO_PLTT_MAIN_BG, 13 * 32, 32, WORLDTRADE_HEAP);
  if (QJL_BGSysGet() && QJL_BGSysIsScrHeapExists(SUB_TEXT_LAYER))
    LoadSysMsgBox(SUB_TEXT_LAYER, FRAME_CHARS, FRAME_PALETTE, 0, WORLDTRADE_HEAP);
  if (arc) {
    if (QJL_BGSysIsScrHeapExists(1) && QJL_ArcToolGetDataLength(arc, 16))
      QJL_BGSysLoadArcVCGRStatic(arc, 16, 1, 0, 0, FALSE, WORLDTRADE_HEAP);
    if (QJL_ArcToolGetDataLength(arc, 6)) QJL_G2DIOLoadArcVCLR(arc, 6, G2DIO_PLTT_MAIN_BG, 0, 0, 0, WORLDTRADE_HEAP);
    if (!w->partner_switch && QJL_BGSysIsScrHeapExists(6)) {
      if (QJL_ArcToolGetDataLength(arc, 15)) QJL_BGSysLoadArcVCGRStatic(arc, 15, 6, 0, 0, FALSE, WORLDTRADE_HEAP);
      if (QJL_ArcToolGetDataLength(arc, 35))
        loadBGScrToVramByFileNoReserveNegAlign(arc, 35, 6, 0, 0, FALSE, WORLDTRADE_HEAP);
    }
    QJL_ArcToolFree(arc);
  }
  if (!w->partner_switch && QJL_ArcSysGetDataLength(ARC_FONT, FONT_PLTT))
    QJL_BGSysLoadVCLRDefault(ARC_FONT, FONT_PLTT, G2DIO_PLTT_SUB_BG, 1 * 32, 32, WORLDTRADE_HEAP);
}

static void PlaceStrings(WorldTradeWork *w, const XvwTrData *r) {
  // Without this, a record with no country or province could be expanded with words set for an
  // earlier one.
  QJL_WordSetClearAll(w->word_set);
  if (r->country) loadCountryToStrbuf(w->word_set, SLOT_COUNTRY, r->country);
  if (r->province) loadCountryAreaToStrbuf(w->word_set, SLOT_PROVINCE, r->country, r->province);
  const u32 ids[2] = {MSG_PLACE_COUNTRY, MSG_PLACE_PROVINCE};
  for (u32 i = 0; i < 2; i++) {
    // The strings stay with the work until End frees them or another call here replaces them.
    if (w->partner_place[i]) QJL_StrBufFree(w->partner_place[i]);
    w->partner_place[i] = WorldTrade_ExpandMessage(w->word_set, w->msg_main, ids[i], WORLDTRADE_HEAP);
  }
}

// The order matters: place strings before the page, layers before graphics and windows, and the
// callback and screen swap after the drawing.
int WorldTrade_Partner_Init(WorldTradeWork *work, int) {
  XvwTrData *r = Shown_Record(work);
  if (!work->expand_buf) work->expand_buf = QJL_StrBufCreate(180, WORLDTRADE_HEAP);
  PlaceStrings(work, r);

  WorldTrade_LayerCreate(MAIN_TEXT_LAYER, 0);
  if (QJL_BGSysGet() && !QJL_BGSysIsScrHeapExists(1)) WorldTrade_LayerCreate(1, 0);
  else if (QJL_BGSysGet()) QJL_BGSysSetBGEnabled(1, TRUE);
  if (QJL_BGSysGet() && QJL_BGSysIsScrHeapExists(3)) QJL_BGSysSetBGEnabled(3, FALSE);
  WorldTrade_SubLcdBgInit(work, -work->slide_offset - 32, GXS_GetMasterBrightness() == 0);
  LoadGraphics(work);

  work->talk_win = WorldTrade_WinAdd(SUB_TEXT_LAYER, 2, 19, 27, 4, 1, 0);
  // On a switch End has left these two windows standing, so they must not be made again. They take
  // columns 1 to 13 and 17 to 29.
  if (!work->partner_switch)
    for (u32 i = 0; i < BUTTONS; i++) work->wins[i] = WorldTrade_WinAdd(SUB_TEXT_LAYER, i ? 17 : 1, 21, 13, 2, 1, 0);
  for (u32 i = 0; i < INFO_WINDOWS; i++) {
    const PartnerWinPos &p = sPartnerInfoWinPos[i];
    WorldTrade_WinDel(&work->wins[WIN_INFO + i]);
    if (p.width && p.height)
      work->wins[WIN_INFO + i] =
          WorldTrade_WinAdd(p.layer, p.x, p.y, p.width, p.height, p.layer == MAIN_TEXT_LAYER ? 13 : 1, 0);
  }

  work->info_actor = WorldTrade_ActorAdd(work, WT_RES_MAIN, 208, 58, 36, 1, 0);
  if (work->info_actor) ClActor_SetVisible(work->info_actor, TRUE);
  WorldTrade_WifiIconAdd();

  BoxVsk *creature = VoskParty_GetBoxVsk((PartyVsk *)r->vsk);
  WorldTrade_MyVoskInfoPrint(work->msg_main, work->msg_species, work->word_set, &work->wins[WIN_INFO], creature,
                             &r->post_simple, &work->print_work);
  WorldTrade_VoskInfoPrint2(work->msg_main, &work->wins[WIN_OWNER], r->trainer_name, creature, &work->wins[WIN_ORIGIN],
                            &work->print_work);
  WorldTrade_TransVoskGraphic(creature);
  PrintLabels(work);
  if (!work->partner_switch) PrintButtons(work);
  Partner_ChangePage(work);

  WorldTrade_SetPartnerCursorPos(work, Shown(work), -work->slide_offset);
  work->vblank_func = Partner_SlideScreenVFunc;
  GX_SetDispSelect(1);
  // The main screen is now the upper one; the icon goes with it.
  WmIcon_SetScreen(TRUE, WORLDTRADE_HEAP);
  if (work->sub_process_mode == MODE_SWITCH) {
    // A master brightness of -16 is full black. With just the main screen dark the fade is of kind
    // 3, with just the sub screen dark of kind 4, and otherwise of kind 0.
    const bool main_dark = GX_GetMasterBrightness() == -16, sub_dark = GXS_GetMasterBrightness() == -16;
    Fade(main_dark && !sub_dark ? 3 : sub_dark && !main_dark ? 4 : 0, 1, FADE_FRAMES);
  }
  work->sub_seq = PARTNER_SEQ_START;
  work->keep_sublcd = 0;
  // Cleared this late because LoadGraphics and the button code above still depend on it.
  work->partner_switch = 0;
  return WT_STEP_FADE_IN;
}

// The step runs first, so the actors are placed with the offset it has just set. Their added 32
// lines match the shift of sub layer 1.
int WorldTrade_Partner_Main(WorldTradeWork *work, int) {
  const s32 s = work->sub_seq;
  if (s < 0 || s >= (s32)PARTNER_SEQ_COUNT) return WT_SEQ_END;
  const int r = sPartnerSubSeqTable[s](work);
  // The trainer and figures follow the slide.
  for (u32 i = 0; i < WT_ACTOR_POS; i++)
    WorldTrade_ActPos(work->sublcd_actors[i], work->actor_pos[i].x, work->actor_pos[i].y + work->slide_offset + 32);
  // A larger background offset moves the picture up, so the actor's y is lowered to match: an
  // offset of -16 gives 58 + 16 = 74.
  if (work->info_actor) WorldTrade_CLACT_PosChange(work->info_actor, 208, 58 - work->slide_offset);
  WorldTrade_SetPartnerCursorPos(work, Shown(work), work->slide_offset);
  return r;
}

int WorldTrade_Partner_End(WorldTradeWork *work, int) {
  // Taken off first, so that the slide callback does not run during the teardown.
  work->vblank_func = nullptr;
  WorldTrade_ActorDel(&work->info_actor);
  for (QJL_StrBuf *&s : work->partner_place) {
    if (s) QJL_StrBufFree(s);
    // The null entry keeps PlaceStrings from freeing the same string a second time.
    s = nullptr;
  }
  WorldTrade_PrintClear(&work->print_work);
  WorldTrade_WinDel(&work->talk_win);
  // On a switch the button windows stay up and the next Init goes on using them.
  if (!work->partner_switch)
    for (u32 i = 0; i < BUTTONS; i++) WorldTrade_WinDel(&work->wins[i]);
  for (u32 i = 0; i < INFO_WINDOWS; i++) WorldTrade_WinDel(&work->wins[WIN_INFO + i]);
  WorldTrade_LayerRelease(1);
  WorldTrade_LayerRelease(2);
  WorldTrade_SubLcdBgExit(work);
  if (ClActor *m = work->sublcd_actors[WT_SUBLCD_RETURN]) ClActor_SetVisible(m, FALSE);
  WorldTrade_SubProcessUpdate(work);
  // A switch to another result keeps it where the next partner screen wants it.
  if (!work->partner_switch) WmIcon_SetScreen(FALSE, WORLDTRADE_HEAP);
  return WT_STEP_INIT;
}

} // namespace QZ_NS
