// The trade station's box screen: the party or one box as a page of 30
// icons, from which the player picks the creature to deposit or to offer
// for a partner's deposit, under the station's rules on what may go.
#include "m2/world_trade.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_load.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/assert.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmp_menu_list.h"
#include "m2/bmpwin.h"
#include "m2/box_save.h"
#include "m2/cl_act.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/voskgra.h"
#include "m2/wipe.h"
#include "m2/wordset.h"

namespace QZ_NS {

// One x, y pair for each cursor position. Rows 0 to 29 also place the slot icons and held-item
// marks in WorldTrade_Box_Init, so changing a row moves the creature and the cursor together.
QZ_MACHDATA static u16 sCursorPos[32][2];
QZ_ASSET(QZ_GAME_CODE, "world_trade_box_sCursorPos", sCursorPos, "u16")
QZ_MACHDATA static u8 sBoxTouchRects[34][4];
QZ_ASSET(QZ_GAME_CODE, "world_trade_box_sBoxTouchRects", sBoxTouchRects, "u8")
QZ_MACHDATA static u8 sCursorMoveTable[32][4];
QZ_ASSET(QZ_GAME_CODE, "world_trade_box_sCursorMoveTable", sCursorMoveTable, "u8")
QZ_MACHDATA static u32 sRibbonCheckTable[15];
QZ_ASSET(QZ_GAME_CODE, "world_trade_box_sRibbonCheckTable", sRibbonCheckTable, "u32")
QZ_MACHDATA static u16 sBoxArrowPos[2][2];
QZ_ASSET(QZ_GAME_CODE, "world_trade_box_sBoxArrowPos", sBoxArrowPos, "u16")
static_assert(sizeof sCursorPos == 128 && sizeof sBoxTouchRects == 136 && sizeof sCursorMoveTable == 128 &&
                  sizeof sRibbonCheckTable == 60,
              "the box screen's tables");

namespace {

// ICON_BYTES is ICON_TILES times 32 bytes, so those two must change together. POS_TITLE and
// TOUCH_NEXT are both 31 but belong to different number ranges, the first to cursor positions and
// the second to touch rectangles.
enum : u32 {
  ARC_WORLD_TRADE = 95,
  ARC_ICONS = 7,
  ICON_BYTES = 512,
  ICON_FIRST_TILE = 28,
  ICON_TILES = 16,
  ICON_PALETTE_BASE = 5,
  DARK_PALETTES = 3,
  P_SPECIES = 5,
  P_ITEM = 6,
  P_EGG = 76,
  P_SEX = 110,
  P_FORM = 111,
  P_EXISTS = 169,
  SPECIES_FORM_RESET = 492,
  PARTY_MAX = 6,
  POS_BACK = 30,
  POS_TITLE = 31,
  TOUCH_NEXT = 31,
  TOUCH_PREV = 32,
  MOVE_PREV_BOX = 99,
  MOVE_NEXT_BOX = 101,
  BOX_PARTY = 255,
  BOX_MAX = 24,
  MODE_DEPOSIT = 5,
  MODE_OFFER = 6,
  MODE_PARTNER_BACK = 17,
  MODE_UPLOAD_EXCHANGE = 9,
  MSG_PARTY = 98,
  MSG_BACK = 115,
  MSG_CHOOSE_DEPOSIT = 21,
  MSG_CHOOSE_OFFER = 17,
  MSG_DEPOSIT_THIS = 22,
  MSG_OFFER_THIS = 18,
  MSG_LAST_ONE = 26,
  MSG_EGG = 33,
  MSG_MAIL_FULL_PARTY = 41,
  MSG_RIBBON = 43,
  MSG_NEW_FORM = 191,
  SE_CURSOR = 1352,
  SE_DECIDE = 1356,
  SE_CANCEL = 1361,
  SEQ_CURSOR = 4,
  SEQ_ICON = 6,
  SEQ_ITEM = 40,
  SEQ_MAIL = 41,
  SEQ_NEXT = 38,
  SEQ_PREV = 39,
  SEQ_BACK = 12,
  FADE_ALL = 0,
  FADE_MAIN = 3,
};

// These values index sBoxSubSeqTable directly, so a new step needs its handler in the row of the
// same number.
enum : s32 {
  BOX_START = 0,
  BOX_MAIN = 1,
  BOX_END = 2,
  BOX_MESSAGE_WAIT = 3,
  BOX_MESSAGE_CLEAR_WAIT = 4,
  BOX_SELECT_LIST = 7,
  BOX_SELECT_WAIT = 8,
  BOX_EXCHANGE_SELECT_LIST = 9,
  BOX_EXCHANGE_SELECT_WAIT = 10,
  BOX_CANCEL_WAIT = 17,
};

VoskParty *Party(WorldTradeWork *work) { return (VoskParty *)work->param->partySave; }
// The screen has two modes, and whatever is not an offer is handled as a deposit.
BOOL Offering(WorldTradeWork *work) { return work->sub_process_mode == MODE_OFFER; }

// The creature of the cursor: its stored-record view, and its summary.
BoxVsk *Chosen(WorldTradeWork *work) {
  return WorldTrade_GetVoskPtr(Party(work), work->param->boxes, work->box_no, work->box_pos);
}

// Returns null for the back and title positions, which have no slot behind them.
const XvwTrPostSimple *Summary(WorldTradeWork *work, u32 pos) {
  return work->box_slot_data && pos < WT_BOX_SLOTS ? &work->box_slot_data[pos] : nullptr;
}

// An index outside the results falls back to the first entry, so callers get a pointer into the
// array whatever the index holds.
const XvwTrData *Partner(WorldTradeWork *work) {
  s32 i = work->search_result_index;
  if (i < 0 || i >= (s32)WORLDTRADE_SEARCH_MAX) i = 0;
  return &work->search_results[i];
}

void MoveCursor(WorldTradeWork *work) {
  const u32 p = work->box_pos < 32 ? work->box_pos : 0;
  if (!work->cursor_actor) return;
  WorldTrade_CLACT_PosChange(work->cursor_actor, sCursorPos[p][0], sCursorPos[p][1]);
  // A lower number draws in front: positions 0 to 5 and the title put the cursor at background
  // priority 0, the rest at 1.
  ClActor_SetBgPriority(work->cursor_actor, p <= 5 || p == POS_TITLE ? 0 : 1);
}

void ShowCursor(WorldTradeWork *work, BOOL on) {
  if (work->cursor_actor) ClActor_SetVisible(work->cursor_actor, on);
}

// Starts the message and parks the step machine until it is done, then moves to the step given in
// then. The window decides the kind of wait: info_talk_win also needs a key or touch and is
// cleared, while another window keeps its text on screen.
void Say(WorldTradeWork *work, BmpWin *win, u32 id, s32 then) {
  WorldTrade_TalkPrint(work, win, id);
  work->sub_seq = win == work->info_talk_win ? BOX_MESSAGE_CLEAR_WAIT : BOX_MESSAGE_WAIT;
  work->sub_seq_next = (u32)then;
}

// ---------------------------------------------------------------- the page

void IconTransfer(void *arg) {
  WorldTradeWork *work = (WorldTradeWork *)arg;
  WorldTradeIconTransfer *t = work->icon_transfer;
  if (!t) return;
  for (u32 i = 0; i < WT_BOX_SLOTS; i++) {
    // The actor stays null for an empty slot, because SlotIcon returns before filling the entry.
    if (!t[i].actor) continue;
    GX_LoadOBJ(t[i].tiles, t[i].vram_offset, ICON_BYTES);
    ClActor_SetPalette(t[i].actor, t[i].palette, 0);
  }
  QJL_HeapFree(t);
  work->icon_transfer = nullptr;
}

// Fills three things for one slot: the summary that Decide tests later, the pending tile transfer,
// and the visibility of the two actors. It needs box_slot_data and icon_transfer to be allocated
// already.
void SlotIcon(WorldTradeWork *work, QJL_ArcTool *icons, u32 slot, BoxVsk *c) {
  XvwTrPostSimple &s = work->box_slot_data[slot];
  // Clearing first leaves species 0 for an empty slot, which is how Decide recognises one.
  s = {};
  ClActor *icon = work->icon_actors[slot], *item = work->item_actors[slot];
  // The record is opened once around the run of reads, and the token hands its earlier state back
  // to QVL_VskReEncrypt. The closing call comes before the early return for an empty slot, so both
  // paths restore the record.
  const BOOL token = c ? QVL_VskDecrypt(c) : FALSE;
  const BOOL exists = c && QVL_VskGetParam(c, P_EXISTS, nullptr) != 0;
  u32 species = 0, form = 0, egg = 0, held = 0, sex = 0;
  if (exists) {
    species = QVL_VskGetParam(c, P_SPECIES, nullptr);
    form = QVL_VskGetParam(c, P_FORM, nullptr);
    egg = QVL_VskGetParam(c, P_EGG, nullptr);
    held = QVL_VskGetParam(c, P_ITEM, nullptr);
    sex = QVL_VskGetParam(c, P_SEX, nullptr);
  }
  if (c) QVL_VskReEncrypt(c, token);
  if (!exists) {
    if (icon) ClActor_SetVisible(icon, FALSE);
    if (item) ClActor_SetVisible(item, FALSE);
    return;
  }
  s.species = (u16)species;
  // Shifted up by one to match the trade records, where WorldTrade_WishIsMet compares it with the
  // wanted value.
  s.sex = (u8)(sex + 1);
  // An egg gets level 0, which WorldTrade_WishIsMet refuses whatever the species.
  s.level = egg ? 0 : (u8)QVL_VskGetLevel(c);
  WorldTradeIconTransfer &t = work->icon_transfer[slot];
  // Each slot has its own 16 tiles after the first 28. Slot 2 starts at tile 28 + 32 = 60, byte
  // offset 1920.
  t.vram_offset = (ICON_FIRST_TILE + ICON_TILES * slot) * 32;
  t.palette = VoskIcon_GetPalette(species, form, sex, egg) + ICON_PALETTE_BASE;
  // While offering, creatures that do not meet the partner's wish are shown in the palette three
  // further on, using the same test that Decide applies when one is picked.
  if (Offering(work) && !WorldTrade_WishIsMet(&Partner(work)->want_simple, &s)) t.palette += DARK_PALETTES;
  t.actor = icon;
  const u32 file = VoskParty_GetIconIndex(species, form, sex, egg);
  // If the file is missing or shorter than 512 bytes, the remaining tiles stay zero from the
  // memset in Box_NowBoxPageInfoGet, so no pixels of the previous page are left in the slot.
  if (icons && QJL_ArcToolGetDataLength(icons, file)) {
    G2dCharacterData *chars = nullptr;
    if (void *f = QJL_G2DIOReadOBJVCGRArc(icons, file, FALSE, &chars, WORLDTRADE_HEAP)) {
      if (chars && chars->pRawData)
        std::memcpy(t.tiles, chars->pRawData, chars->szByte < ICON_BYTES ? chars->szByte : ICON_BYTES);
      QJL_HeapFree(f);
    }
  }
  if (icon) ClActor_SetVisible(icon, TRUE);
  if (item) {
    ClActor_SetVisible(item, held != 0);
    if (held) ClActor_SetSequence(item, QVL_ItemIsMail(held) ? SEQ_MAIL : SEQ_ITEM);
  }
}

// Rebuilds the page for box_no: summaries, icons and title. The summaries change at once, but the
// icon tiles wait in icon_transfer until IconTransfer runs.
void Box_NowBoxPageInfoGet(WorldTradeWork *work) {
  QJL_ASSERT(work->box_no == BOX_PARTY || work->box_no < work->box_count);
  // An index past the available boxes falls back to the party, which needs no box to exist.
  if (work->box_no != BOX_PARTY && work->box_no >= work->box_count) work->box_no = BOX_PARTY;
  // An array is still here if the page turned again before its transfer ran; its contents are out
  // of date and would leak if overwritten.
  if (work->icon_transfer) QJL_HeapFree(work->icon_transfer);
  work->icon_transfer = (WorldTradeIconTransfer *)QJL_HeapAlloc(
      (HeapID)(1 | HEAPID_TAIL), sizeof(WorldTradeIconTransfer) * WT_BOX_SLOTS, TRUE);
  std::memset(work->icon_transfer, 0, sizeof(WorldTradeIconTransfer) * WT_BOX_SLOTS);
  QJL_ArcTool *icons = QJL_ArcSysCreateFileHandle(ARC_ICONS, WORLDTRADE_HEAP);
  for (u32 slot = 0; slot < WT_BOX_SLOTS; slot++)
    SlotIcon(work, icons, slot, WorldTrade_GetVoskPtr(Party(work), work->param->boxes, work->box_no, slot));
  if (icons) QJL_ArcToolFree(icons);

  // The party has no stored box name, so its title comes from the message file. It is copied into
  // box_name_buf so that both cases print from the same buffer.
  if (work->box_no == BOX_PARTY) {
    QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(work->msg_main, MSG_PARTY);
    QJL_StrBufCopy(work->box_name_buf, s);
    QJL_StrBufFree(s);
  } else {
    loadBoxNameToStrbuf(work->param->boxes, work->box_no, work->box_name_buf);
  }
  if (work->box_name_win) {
    // Wiped first, because a shorter name would leave the end of the longer one visible.
    QJL_BitmapFill(BmpWin_GetBitmap(work->box_name_win), 0);
    WorldTrade_SysPrint(work->box_name_win, work->box_name_buf, 0, 5, 1, 1088, &work->print_work);
  }
  work->vblank_once = IconTransfer;
}

// Leaves box_pos alone, so the cursor keeps its slot when the page turns.
void ChangeBox(WorldTradeWork *work, s32 delta) {
  work->box_no = (u16)WorldTrade_BoxStep(work->box_no, delta, work->box_count);
  ClActor *arrow = work->sublcd_actors[delta > 0 ? WT_SUBLCD_NEXT_ARROW : WT_SUBLCD_PREV_ARROW];
  if (arrow) ClActor_RestartAnim(arrow);
  Box_NowBoxPageInfoGet(work);
  QJL_SndSEPlay(SE_CURSOR);
}

// ---------------------------------------------------------------- deciding

void Back(WorldTradeWork *work) {
  if (work->back_actor) {
    ClActor_SetVisible(work->back_actor, TRUE);
    ClActor_SetAutoAnim(work->back_actor, TRUE);
    ClActor_RestartAnim(work->back_actor);
  }
  work->box_pos = POS_BACK;
  work->sub_seq = BOX_CANCEL_WAIT;
  QJL_SndSEPlay(SE_CANCEL);
}

// Filters the pick and asks for confirmation; nothing is handed over until Give. A return without
// Say leaves the step at BOX_MAIN, so the player can choose again straight away.
void Decide(WorldTradeWork *work) {
  if (work->box_pos == POS_BACK) return Back(work);
  if (work->box_pos >= WT_BOX_SLOTS) return;
  BoxVsk *c = Chosen(work);
  const XvwTrPostSimple *s = Summary(work, work->box_pos);
  // An empty slot is silent when depositing and plays the cancel sound when offering.
  if (!c || !s || s->species == 0) {
    if (Offering(work)) QJL_SndSEPlay(SE_CANCEL);
    return;
  }
  const BOOL egg = QVL_VskGetParam(c, P_EGG, nullptr) != 0;
  // A party of one may not give up its member. Creatures in a box are exempt, whatever the party
  // count.
  const BOOL lastOfParty = work->box_no == BOX_PARTY && VoskParty_GetVskCount(Party(work)) < 2;
  if (!Offering(work)) {
    QJL_SndSEPlay(SE_DECIDE);
    if (egg) return Say(work, work->info_talk_win, MSG_EGG, BOX_MAIN);
    if (lastOfParty) return Say(work, work->info_talk_win, MSG_LAST_ONE, BOX_MAIN);
    // The name has to be in the word set before Say, which starts the printing.
    loadBoxVoskelNameToStrbuf(work->word_set, 0, c);
    return Say(work, work->talk_win, MSG_DEPOSIT_THIS, BOX_SELECT_LIST);
  }
  // When offering, an egg or a creature that misses the wish gets only a sound, since its darker
  // icon already marks it.
  if (egg || !WorldTrade_WishIsMet(&Partner(work)->want_simple, s)) {
    QJL_SndSEPlay(SE_CANCEL);
    return;
  }
  if (lastOfParty) return Say(work, work->info_talk_win, MSG_LAST_ONE, BOX_MAIN);
  loadBoxVoskelNameToStrbuf(work->word_set, 0, c);
  Say(work, work->talk_win, MSG_OFFER_THIS, BOX_EXCHANGE_SELECT_LIST);
  QJL_SndSEPlay(SE_DECIDE);
}

BOOL RibbonRefused(BoxVsk *c) {
  for (u32 id : sRibbonCheckTable)
    if (id && QVL_VskGetParam(c, id, nullptr) != 0) return TRUE;
  return FALSE;
}

// Builds the record uploaded for an exchange. The posted side is the player's creature; the wanted
// side is read from the partner's actual creature, so it names exactly that species and sex. Needs
// select_vsk to be set first.
void ExchangeRecord(WorldTradeWork *work) {
  BoxVsk *c = (BoxVsk *)work->select_vsk;
  XvwTrData *r = &work->upload_data;
  r->post_simple.species = (u16)QVL_VskGetParam(c, P_SPECIES, nullptr);
  r->post_simple.sex = (u8)(QVL_VskGetParam(c, P_SEX, nullptr) + 1);
  r->post_simple.level = (u8)QVL_VskGetLevel(c);
  WorldTrade_PostVoskelBaseDataMake(r, work);
  PartyVsk *theirs = (PartyVsk *)const_cast<XvwTrData *>(Partner(work))->vsk;
  r->want_simple.species = (u16)VoskParty_GetParam(theirs, P_SPECIES, nullptr);
  r->want_simple.sex = (u8)(VoskParty_GetParam(theirs, P_SEX, nullptr) + 1);
  // Zero means no limit at either end, as WorldTrade_WishIsMet reads it.
  r->want_simple.level_min = 0;
  r->want_simple.level_max = 0;
}

// Carries out a confirmed pick. The ribbon and form checks are made here rather than in Decide, so
// the player can still view the status of a creature that will be refused. Each refusal shows a
// message and returns to BOX_MAIN.
void Give(WorldTradeWork *work) {
  BoxVsk *c = Chosen(work);
  if (!c) return void(work->sub_seq = BOX_MAIN);
  // Applies to deposits and offers alike, as it comes before the two split.
  if (RibbonRefused(c)) return Say(work, work->info_talk_win, MSG_RIBBON, BOX_MAIN);
  if (hasVoskelChangedForm(c)) return Say(work, work->info_talk_win, MSG_NEW_FORM, BOX_MAIN);
  if (!Offering(work)) {
    // A party member's stored view starts its party record: the deposit body reads either.
    work->select_vsk = c;
    WorldTrade_SubProcessChange(work, WT_SUB_DEPOSIT, 0);
    work->sub_seq = BOX_END;
    return;
  }
  if (QVL_VskGetParam(c, P_SPECIES, nullptr) == SPECIES_FORM_RESET) {
    // The setter takes the address of the value, hence the local.
    const u32 form = 0;
    QVL_VskSetParam(c, P_FORM, &form);
  }
  PartyVsk *theirs = (PartyVsk *)const_cast<XvwTrData *>(Partner(work))->vsk;
  // Refused only when all three hold: the partner's creature carries mail, the offered one comes
  // from a box, and the party has six. Offering a party member frees a place for the arrival, so a
  // full party is then no obstacle.
  if (QVL_ItemIsMail(VoskParty_GetParam(theirs, P_ITEM, nullptr)) && work->box_no != BOX_PARTY &&
      VoskParty_GetVskCount(Party(work)) >= PARTY_MAX)
    return Say(work, work->info_talk_win, MSG_MAIL_FULL_PARTY, BOX_MAIN);
  // Must come before ExchangeRecord, which reads the creature back through select_vsk.
  work->select_vsk = c;
  work->sub_seq = BOX_END;
  // Set by hand because Box_SubSeqEnd sets it just for the enter, status and partner screens, and
  // the upload is not among them.
  work->keep_fade = 1;
  WorldTrade_SubProcessChange(work, WT_SUB_UPLOAD, MODE_UPLOAD_EXCHANGE);
  ExchangeRecord(work);
  work->search_result_count = 0;
}

// Adds three consecutive messages with result values 1 to 3. With first at 104, messages 104, 105
// and 106 give 1, 2 and 3, the numbers SelectWait switches on.
void OpenSelect(WorldTradeWork *work, u32 first, s32 then) {
  work->option_list = ListMenuCore_CreateOptionList(3, WORLDTRADE_HEAP);
  for (u32 i = 0; i < 3; i++)
    ListMenuCore_AppendMsgOption(work->option_list, work->msg_main, first + i, (s32)(i + 1), WORLDTRADE_HEAP);
  WorldTrade_SelBoxInit(work, 0, 3, 20);
  work->sub_seq = then;
}

// The menu is ended before its options are freed, and the strings go before the list because they
// are reached through it.
void CloseSelect(WorldTradeWork *work) {
  WorldTrade_SelBoxEnd(work);
  if (work->option_list) {
    ListMenuCore_FreeStrBufs(work->option_list);
    ListMenuCore_FreeOptionList(work->option_list);
  }
  work->option_list = nullptr;
}

// Serves both the deposit and the offer menu. A negative result means no choice yet; 1 opens the
// status screen, 2 goes to Give, and any other value cancels.
int SelectWait(WorldTradeWork *work) {
  const s32 r = WorldTrade_SelBoxMain(work);
  if (r < 0) return WT_SEQ_STAY;
  CloseSelect(work);
  switch (r) {
  case 1:
    if (!Offering(work)) WorldTrade_TalkClear(work->talk_win);
    WorldTrade_SubProcessChange(work, WT_SUB_STATUS, work->sub_process_mode);
    work->sub_seq = BOX_END;
    break;
  case 2:
    if (Offering(work)) WorldTrade_TalkClear(work->talk_win);
    Give(work);
    break;
  default:
    WorldTrade_TalkClear(work->talk_win);
    // Going through BOX_START prints the prompt again, since the question had replaced it in the
    // same window.
    work->sub_seq = BOX_START;
    break;
  }
  return WT_SEQ_STAY;
}

// ---------------------------------------------------------------- steps

int Box_SubSeqStart(WorldTradeWork *work) {
  // Holds the prompt and all input back until the fade-in has finished.
  if (!QJL_WipeIsFinished()) return WT_SEQ_STAY;
  Say(work, work->talk_win, Offering(work) ? MSG_CHOOSE_OFFER : MSG_CHOOSE_DEPOSIT, BOX_MAIN);
  ShowCursor(work, !GCTX_HIDIsUsingTouch());
  return WT_SEQ_STAY;
}

// Touch is read first and ends the step for this frame, so keys pressed at the same moment are
// ignored.
int Box_SubSeqMain(WorldTradeWork *work) {
  const int hit = QJL_HIDGetTouchPressedRect(&sBoxTouchRects[0][0]);
  if (hit >= 0) {
    ShowCursor(work, FALSE);
    GCTX_HIDSetUsingTouch(TRUE);
    if (hit == (int)POS_BACK) Back(work);
    else if (hit == (int)TOUCH_NEXT) ChangeBox(work, 1);
    else if (hit == (int)TOUCH_PREV) ChangeBox(work, -1);
    else if (hit < (int)WT_BOX_SLOTS) work->box_pos = (u16)hit, MoveCursor(work), Decide(work);
    return WT_SEQ_STAY;
  }
  const u32 pressed = GCTX_HIDGetPressedKeys(), typed = GCTX_HIDGetTypedKeys();
  // After touch use, the first key only brings the cursor back and is consumed, so the player sees
  // where it stands before a key moves or picks anything.
  if (GCTX_HIDIsUsingTouch()) {
    if (pressed || typed) {
      ShowCursor(work, TRUE);
      GCTX_HIDSetUsingTouch(FALSE);
      QJL_SndSEPlay(SE_CURSOR);
    }
    return WT_SEQ_STAY;
  }
  const u32 dirs[4] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT};
  // One direction is taken per frame, in the order up, down, left, right: up and left together
  // move up. Movement uses the typed keys, while A and B below use the pressed ones.
  for (u32 d = 0; d < 4; d++) {
    if (!(typed & dirs[d])) continue;
    const u32 to = sCursorMoveTable[work->box_pos < 32 ? work->box_pos : 0][d];
    if (to == MOVE_PREV_BOX) ChangeBox(work, -1);
    else if (to == MOVE_NEXT_BOX) ChangeBox(work, 1);
    else if (to < 32 && to != work->box_pos) work->box_pos = (u16)to, MoveCursor(work), QJL_SndSEPlay(SE_CURSOR);
    break;
  }
  // Checked after the move, so a direction and A in the same frame act on the new position. B wins
  // over A.
  if (pressed & KEY_B) Back(work);
  else if (pressed & KEY_A) Decide(work);
  return WT_SEQ_STAY;
}

int Box_SubSeqEnd(WorldTradeWork *work) {
  const u32 next = work->sub_process_next;
  // These three screens fade everything and set keep_fade; the others fade with FADE_MAIN alone.
  if (next == WT_SUB_ENTER || next == WT_SUB_STATUS || next == WT_SUB_PARTNER) {
    WorldTrade_FadeOut(FADE_ALL);
    work->keep_fade = 1;
  } else {
    WorldTrade_FadeOut(FADE_MAIN);
  }
  // Reset here so that no later call of WorldTrade_Box_Main runs the closing step again.
  work->sub_seq = BOX_START;
  return WT_SEQ_END;
}

int Box_SubSeqMessageWait(WorldTradeWork *work) {
  if (!WorldTrade_PrintIsBusy(&work->print_work)) work->sub_seq = (s32)work->sub_seq_next;
  return WT_SEQ_STAY;
}

int Box_SubSeqMessageClearWait(WorldTradeWork *work) {
  if (WorldTrade_PrintIsBusy(&work->print_work)) return WT_SEQ_STAY;
  // Input counts only once printing has finished, so a press made during the text does not dismiss
  // it.
  if (!GCTX_HIDGetPressedKeys() && !QJL_HIDIsTouchPressed()) return WT_SEQ_STAY;
  WorldTrade_TalkClear(work->info_talk_win);
  work->sub_seq = (s32)work->sub_seq_next;
  return WT_SEQ_STAY;
}

int Box_SubSeqSelectList(WorldTradeWork *work) {
  OpenSelect(work, 104, BOX_SELECT_WAIT);
  return WT_SEQ_STAY;
}

int Box_SubSeqExchangeSelectList(WorldTradeWork *work) {
  OpenSelect(work, 93, BOX_EXCHANGE_SELECT_WAIT);
  return WT_SEQ_STAY;
}

int Box_SubSeqCancelWait(WorldTradeWork *work) {
  // Without a button actor there is no animation to wait for, and the step goes on at once.
  if (work->back_actor && ClActor_IsAnimActive(work->back_actor)) return WT_SEQ_STAY;
  if (Offering(work)) WorldTrade_SubProcessChange(work, WT_SUB_PARTNER, MODE_PARTNER_BACK);
  else WorldTrade_SubProcessChange(work, WT_SUB_TITLE, 0);
  work->sub_seq = BOX_END;
  return WT_SEQ_STAY;
}

// Rows this screen never enters.
int Box_SubSeqNone(WorldTradeWork *) { return WT_SEQ_STAY; }

} // namespace

typedef int (*BoxStep)(WorldTradeWork *work);
// Eighteen rows, one for each step number 0 to 17. Rows 8 and 10 share SelectWait, which asks
// Offering for the mode instead of relying on the step.
QZ_MACHDATA static BoxStep sBoxSubSeqTable[18] = {
    Box_SubSeqStart,      Box_SubSeqMain,         Box_SubSeqEnd,      Box_SubSeqMessageWait,
    Box_SubSeqMessageClearWait, Box_SubSeqNone,   Box_SubSeqNone,     Box_SubSeqSelectList,
    SelectWait,           Box_SubSeqExchangeSelectList, SelectWait,   Box_SubSeqNone,
    Box_SubSeqNone,       Box_SubSeqNone,         Box_SubSeqNone,     Box_SubSeqNone,
    Box_SubSeqNone,       Box_SubSeqCancelWait,
};

// ---------------------------------------------------------------- shared creature access

u32 WorldTrade_GetPPorPPP(u32 box) { return box == BOX_PARTY ? 1 : 0; }

// Returns null outside the party's count or the box's 30 slots. A non-null box pointer may still
// be an empty slot, which is why SlotIcon checks P_EXISTS as well.
BoxVsk *WorldTrade_GetVoskPtr(VoskParty *party, BoxSaveAccessor *boxes, u32 box, u32 pos) {
  if (WorldTrade_GetPPorPPP(box)) {
    if (!party || pos >= VoskParty_GetVskCount(party)) return nullptr;
    return VoskParty_GetBoxVsk(VoskParty_GetVsk(party, pos));
  }
  return boxes && pos < WT_BOX_SLOTS ? BoxSaveAccessor_GetVsk(boxes, box, pos) : nullptr;
}

u32 WorldTrade_GetBoxVoskNum(VoskParty *party, BoxSaveAccessor *boxes, u32 box) {
  if (WorldTrade_GetPPorPPP(box)) return party ? VoskParty_GetVskCount(party) : 0;
  return boxes ? howManyVosksInGeneralAreInBox(boxes, box) : 0;
}

u32 WorldTrade_VoskelMailCheck(BoxVsk *creature) {
  return creature && QVL_ItemIsMail(QVL_VskGetParam(creature, P_ITEM, nullptr)) ? 1 : 0;
}

// Level 0 fails outright, covering eggs and empty slots. A wanted sex of 3 accepts any, and a
// limit of 0 is open. Limits are inclusive: with 10 to 20 wanted, 9 and 21 fail while 10 and 20
// pass.
BOOL WorldTrade_WishIsMet(const XvwTrWantSimple *want, const XvwTrPostSimple *have) {
  if (have->species != want->species || have->level == 0) return FALSE;
  if (want->sex != 3 && want->sex != have->sex) return FALSE;
  if (want->level_min != 0 && have->level < want->level_min) return FALSE;
  if (want->level_max != 0 && have->level > want->level_max) return FALSE;
  return TRUE;
}

// The party sits between the last box and the first in a ring. With 18 boxes, stepping forward
// from 17 gives the party and then 0; stepping back from 0 gives the party and then 17.
u32 WorldTrade_BoxStep(u32 box, s32 delta, u32 count) {
  if (box == BOX_PARTY) return delta > 0 ? 0 : (count ? count - 1 : BOX_PARTY);
  const s32 to = (s32)box + delta;
  return to < 0 || to >= (s32)count ? BOX_PARTY : (u32)to;
}

// ---------------------------------------------------------------- the screen

static void BoxCount(WorldTradeWork *work) {
  BoxSaveAccessor *boxes = work->param->boxes;
  u32 count = boxes ? BoxSaveAccessor_GetAvailableBoxCount(boxes) : 0;
  // Below 24 boxes, more are unlocked once every available box holds at least one creature. One
  // empty box is enough to stop this.
  if (boxes && count < BOX_MAX) {
    BOOL allUsed = count > 0;
    for (u32 b = 0; b < count && allUsed; b++) allUsed = howManyVosksInGeneralAreInBox(boxes, b) != 0;
    if (allUsed) count = BoxSaveAccessor_UnlockMoreBoxes(boxes);
  }
  work->box_count = count;
}

// Needs the layers from WorldTrade_LayerCreate: a load for a layer with no screen buffer is
// skipped, as is an archive entry of zero length.
static void LoadGraphics(void) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_WORLD_TRADE, WORLDTRADE_HEAP);
  if (!arc) return;
  if (QJL_ArcToolGetDataLength(arc, 1)) QJL_G2DIOLoadArcVCLR(arc, 1, G2DIO_PLTT_MAIN_BG, 0, 0, 0, WORLDTRADE_HEAP);
  if (QJL_BGSysIsScrHeapExists(1) && QJL_ArcToolGetDataLength(arc, 10))
    QJL_BGSysLoadArcVCGRStatic(arc, 10, 1, 0, 0, FALSE, WORLDTRADE_HEAP);
  if (QJL_BGSysIsScrHeapExists(1) && QJL_ArcToolGetDataLength(arc, 21))
    loadBGScrToVramByFileNoReserveNegAlign(arc, 21, 1, 0, 0, FALSE, WORLDTRADE_HEAP);
  if (QJL_BGSysIsScrHeapExists(2) && QJL_ArcToolGetDataLength(arc, 31))
    loadBGScrToVramByFileNoReserveNegAlign(arc, 31, 2, 0, 0, FALSE, WORLDTRADE_HEAP);
  QJL_ArcToolFree(arc);
}

int WorldTrade_Box_Init(WorldTradeWork *work, int) {
  BoxCount(work);
  work->box_name_buf = QJL_StrBufCreate(18, WORLDTRADE_HEAP);
  // Kept across screens: it is created only if absent, and WorldTrade_Box_End does not free it.
  if (!work->expand_buf) work->expand_buf = QJL_StrBufCreate(180, WORLDTRADE_HEAP);
  work->back_label_buf = QJL_MsgDataLoadStrbufNew(work->msg_main, MSG_BACK);
  // Leaving by the back button stored position 30, so the cursor would otherwise start on the
  // button. Other positions are kept, which returns the player to the same slot.
  if (work->box_pos == POS_BACK) work->box_pos = 0;
  work->box_slot_data = (XvwTrPostSimple *)QJL_HeapAlloc(WORLDTRADE_HEAP, sizeof(XvwTrPostSimple) * WT_BOX_SLOTS, TRUE);
  std::memset(work->box_slot_data, 0, sizeof(XvwTrPostSimple) * WT_BOX_SLOTS);

  GX_SetDispSelect(0);
  for (u32 l : {0u, 1u, 2u, 3u}) WorldTrade_LayerCreate(l, 0);
  WorldTrade_SubLcdBgInit(work, 0, 0);
  WorldTrade_SubLcdBgGraphicSet(work);
  LoadGraphics();
  WorldTrade_MainWinGraphicSet(0);

  work->box_name_win = WorldTrade_WinAdd(3, 4, 0, 13, 3, 1, 0);
  work->talk_win = WorldTrade_WinAdd(0, 2, 21, 27, 2, 13, 15);
  work->info_talk_win = WorldTrade_WinAdd(0, 2, 19, 27, 4, 13, 15);
  work->back_win = WorldTrade_WinAdd(1, 24, 16, 6, 2, 1, 4);
  if (work->back_win)
    WorldTrade_SysPrint(work->back_win, work->back_label_buf, 0, 0, 1, 15 * 1024 + 14 * 32 + 4, &work->print_work);
  WorldTrade_SubLcdExplainPut(work, Offering(work) ? 1 : 3);

  work->cursor_actor = WorldTrade_ActorAdd(work, WT_RES_MAIN, 0, 0, SEQ_CURSOR, 1, 0);
  MoveCursor(work);
  ShowCursor(work, FALSE);
  for (u32 i = 0; i < WT_BOX_SLOTS; i++) {
    // Each slot uses its own animation sequence, 6 to 35, so the slot order must match the tile
    // offsets written by SlotIcon.
    work->icon_actors[i] = WorldTrade_ActorAdd(work, WT_RES_MAIN, sCursorPos[i][0], sCursorPos[i][1], SEQ_ICON + i, 1, 0);
    work->item_actors[i] =
        WorldTrade_ActorAdd(work, WT_RES_MAIN, sCursorPos[i][0], sCursorPos[i][1] + 6, SEQ_ITEM, 1, 0);
  }
  work->sublcd_actors[WT_SUBLCD_NEXT_ARROW] =
      WorldTrade_ActorAdd(work, WT_RES_MAIN, sBoxArrowPos[0][0], sBoxArrowPos[0][1], SEQ_NEXT, 1, 0);
  work->sublcd_actors[WT_SUBLCD_PREV_ARROW] =
      WorldTrade_ActorAdd(work, WT_RES_MAIN, sBoxArrowPos[1][0], sBoxArrowPos[1][1], SEQ_PREV, 1, 0);
  work->back_actor = WorldTrade_ActorAdd(work, WT_RES_BUTTON, 239, 136, SEQ_BACK, 1, 0);
  // Hidden and still until Back shows it and starts its animation.
  if (work->back_actor) ClActor_SetAutoAnim(work->back_actor, FALSE), ClActor_SetVisible(work->back_actor, FALSE);
  if (ClActor *r = work->sublcd_actors[WT_SUBLCD_RETURN]) {
    WorldTrade_ActPos(r, 55, 168);
    ClActor_SetVisible(r, TRUE);
  }
  WorldTrade_SetPartnerExchangePos(work);

  // Brightness 0 on the sub screen means it was left lit, so only the main fade is needed;
  // otherwise everything fades in.
  WorldTrade_FadeIn(GXS_GetMasterBrightness() == 0 ? FADE_MAIN : FADE_ALL);
  // Comes after the actors, title window and summary array are made, because it fills or shows all
  // of them.
  Box_NowBoxPageInfoGet(work);
  WorldTrade_WifiIconAdd();
  work->sub_seq = BOX_START;
  work->keep_sublcd = 0;
  return WT_STEP_FADE_IN;
}

// Runs one step per call. A step number outside the table ends the screen instead of reading past
// it.
int WorldTrade_Box_Main(WorldTradeWork *work, int) {
  const s32 step = work->sub_seq;
  if (step < 0 || step >= (s32)(sizeof sBoxSubSeqTable / sizeof sBoxSubSeqTable[0])) return WT_SEQ_END;
  return sBoxSubSeqTable[step](work);
}

int WorldTrade_Box_End(WorldTradeWork *work, int) {
  if (GXS_GetMasterBrightness() != 0) WorldTrade_SetPartnerExchangePosIsReturns(work);
  WorldTrade_PrintDrop(&work->print_work);
  // The hook is removed before its array is freed below, so it has nothing left to work on, and
  // only if it is this screen's own.
  if (work->vblank_once == IconTransfer) work->vblank_once = nullptr;
  if (work->icon_transfer) QJL_HeapFree(work->icon_transfer), work->icon_transfer = nullptr;
  WorldTrade_ActorDel(&work->cursor_actor);
  WorldTrade_ActorDel(&work->back_actor);
  for (u32 i = 0; i < WT_BOX_SLOTS; i++) WorldTrade_ActorDel(&work->icon_actors[i]), WorldTrade_ActorDel(&work->item_actors[i]);
  WorldTrade_ActorDel(&work->sublcd_actors[WT_SUBLCD_NEXT_ARROW]);
  WorldTrade_ActorDel(&work->sublcd_actors[WT_SUBLCD_PREV_ARROW]);
  for (QJL_StrBuf **b : {&work->box_name_buf, &work->back_label_buf})
    if (*b) QJL_StrBufFree(*b), *b = nullptr;
  if (work->box_slot_data) QJL_HeapFree(work->box_slot_data), work->box_slot_data = nullptr;
  // Windows go before the layers they are drawn on.
  for (BmpWin **w : {&work->box_name_win, &work->talk_win, &work->info_talk_win, &work->back_win}) WorldTrade_WinDel(w);
  for (u32 l : {2u, 1u, 0u, 3u}) WorldTrade_LayerRelease(l);
  WorldTrade_SubLcdBgExit(work);
  // Only hidden, not deleted: WorldTrade_Box_Init found this actor already made and did not create
  // it.
  if (ClActor *r = work->sublcd_actors[WT_SUBLCD_RETURN]) ClActor_SetVisible(r, FALSE);
  WorldTrade_SubProcessUpdate(work);
  return WT_STEP_INIT;
}

} // namespace QZ_NS
