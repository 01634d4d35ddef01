// The trade station's Search screen: the wished species, sex, level range
// and country of a search of other players' deposits, the search request,
// and the results shown as figures on the sub screen.
#include "m2/world_trade_upload.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"
#include "xnc/xnc_services.h"

#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/g2d_io.h"
#include "m2/msgdata.h"
#include "m2/strbuf.h"
#include "m2/event_irc.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/net_layer.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/vsk_data.h"
#include "m2/wipe.h"

namespace QZ_NS {

// Runs the Search screen as a table of small steps. Init builds layers, actors, input lists and
// windows; Main calls the step that sub_seq names, then places the cursor; End takes everything
// down. From the idle step the player picks a condition, which opens an input list and returns, or
// starts a search, which is checked, sent, polled and reported before idling again. The
// conditions, last search and results live in the shared work, so they outlast this screen and the
// Partner screen can show the results. Steps change sub_seq themselves and return whether the
// screen stays or ends.
struct SearchCursorPos {
  u16 x, y, seq, decide_seq;
};
struct SearchWinPos {
  u16 x, y;
};
// Maps a touched rectangle to a cursor place: column 0 is the left side, and the row counts within
// its column.
struct SearchCursorCell {
  u8 column, row;
};

// Indexed by CursorPlace, so its order is the four left rows and then the three right ones. The
// tables have no initialiser here: each is registered as a named asset with its element width, and
// the size assertion below guards their layout.
QZ_MACHDATA static SearchCursorPos sSearchCursorPos[7];
QZ_ASSET(QZ_GAME_CODE, "world_trade_search_sSearchCursorPos", sSearchCursorPos, "u16")
QZ_MACHDATA static SearchWinPos sSearchInfoWinPos[6];
QZ_ASSET(QZ_GAME_CODE, "world_trade_search_sSearchInfoWinPos", sSearchInfoWinPos, "u16")
QZ_MACHDATA static u8 sSearchTouchRects[32];
// Seven rectangles of four bytes fill indices 0 to 27, and index 28 holds the end marker.
QZ_ASSET(QZ_GAME_CODE, "world_trade_search_sSearchTouchRects", sSearchTouchRects, "u8")
QZ_MACHDATA static SearchCursorCell sSearchCursorTable[7];
QZ_ASSET(QZ_GAME_CODE, "world_trade_search_sSearchCursorTable", sSearchCursorTable, "u8")
QZ_MACHDATA static SearchWinPos sSearchCountryWinPos[2];
QZ_ASSET(QZ_GAME_CODE, "world_trade_search_sSearchCountryWinPos", sSearchCountryWinPos, "u16")
QZ_MACHDATA static SearchWinPos sSearchButtonWinPos[3];
QZ_ASSET(QZ_GAME_CODE, "world_trade_search_sSearchButtonWinPos", sSearchButtonWinPos, "u16")
static_assert(sizeof sSearchCursorPos == 56 && sizeof sSearchInfoWinPos == 24 && sizeof sSearchCursorTable == 14 &&
                  sizeof sSearchCountryWinPos == 8 && sizeof sSearchButtonWinPos == 12,
              "the search screen's tables");

enum : u32 {
  MODE_FROM_TITLE = 13,
  MODE_FROM_PARTNER = 15,
  MODE_PARTNER_FIRST = 16,
  INPUT_SPECIES = 0,
  INPUT_SEX = 1,
  INPUT_LEVEL = 2,
  INPUT_COUNTRY = 3,
  SE_CURSOR = 1352,
  SE_DECIDE = 1356,
  SE_QUIT = 1361,
  SE_REFUSED = 1367,
  SE_SEARCH = 1599,
  SEARCH_SOUND_FRAMES = 118,
  // Counted in polls of an unfinished search; reaching it is treated as a fatal error.
  SEARCH_LIMIT = 7200,
  RESULT_MESSAGE_FRAMES = 45,
  PLACES = 7,
  LEFT_ROWS = 4,
  RIGHT_ROWS = 3,
  SEARCH_LEVEL_CANCEL = 11,
  SEX_EITHER = 3,
  FADE_FRAMES = 6,
  ARC_WORLD_TRADE = 95,
  // The screen's windows past the input lists' 16.
  WIN_CONDITION = 16,
  // The windows follow one another: conditions 16 to 21, country 22 and 23, buttons 24 to 26 with
  // the view button last, so WIN_END is 27. Changing one group moves all those after it.
  WIN_COUNTRY = WIN_CONDITION + 6,
  WIN_BUTTON = WIN_COUNTRY + 2,
  WIN_VIEW = WIN_BUTTON + 2,
  WIN_END = WIN_BUTTON + 3,
  MSG_SPECIES_LABEL = 67,
  MSG_SEX_LABEL = 69,
  MSG_LEVEL_LABEL = 71,
  MSG_COUNTRY_LABEL = 185,
  MSG_SEARCH_BUTTON = 73,
  MSG_QUIT_BUTTON = 252,
  MSG_VIEW_BUTTON = 75,
  COLOUR_ON = 1088,
  COLOUR_OFF = 15424,
  INPUT_BLEND = 9,
};
static_assert((u32)WIN_END <= (u32)WT_WINDOWS, "the search screen's windows");
// An input list reports its state as a negative number, so zero and above is free to mean a chosen
// entry.
enum : s32 { INPUT_RUNNING = -1, INPUT_CANCEL = -2 };

// Key sent with a country.
struct XvwTrSearchExData {
  u16 species;
  u8 sex, level_min, level_max, spare, max_count, country;
};
static_assert(sizeof(XvwTrSearchExData) == 8, "the search key with a country");

// The cursor's place: left rows 0-3, right rows 0-2 as 4-6.
static u32 CursorPlace(const WorldTradeWork *w) {
  return w->search_cursor_column ? (u32)w->search_cursor_right + LEFT_ROWS : w->search_cursor_left;
}

// The new step does not run now but on the next call of Main.
static int Go(WorldTradeWork *w, s32 step) {
  w->sub_seq = step;
  return WT_SEQ_STAY;
}

static void Fade(u32 kind, u32 in, u32 frames) {
  QJL_WipeSet(kind, in, in, 0, (s32)frames, 1, WORLDTRADE_HEAP);
}

static void Message(WorldTradeWork *w, u32 id) { Enter_MessagePrintNoStream(w, w->msg_main, id, 1, 0); }
// Prints a message and parks the screen in the message wait, which moves to the given step once no
// stream is busy. Most steps that speak to the player go through here.
static int MessageThen(WorldTradeWork *w, u32 id, s32 next) {
  Message(w, id);
  WorldTrade_SetNextSeq(w, SEARCH_SEQ_MESSAGE_WAIT, (u32)next);
  return WT_SEQ_STAY;
}

// The sound is stopped through the player its number belongs to. Each way out of a search has to
// call this, or the search sound would play on.
static void StopSearchSound(void) { QJL_SndPlayerStop(QJL_SndSeqGetPlayerIndex(SE_SEARCH)); }

// ---------------------------------------------------------------- drawing

static void Blank(BmpWin *win) {
  if (win) QJL_BitmapFill(BmpWin_GetBitmap(win), 0);
}

// Draws one fixed text at the window's top left. A missing window or missing message data is
// skipped, so callers need not test for them.
static void Label(BmpWin *win, QJL_MsgData *msg, u32 id, u16 colour, WorldTradePrintWork *print) {
  if (!win || !msg) return;
  Blank(win);
  QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(msg, id);
  WorldTrade_SysPrint(win, s, 0, 0, 0, colour, print);
  QJL_StrBufFree(s);
}

// Searching needs at least one result to look at: the button's area goes
// to palette 0 when it can be pressed, 2 when not.
static void Search_FriendViewButtonPrint(BmpWin *win, QJL_MsgData *msg, BOOL enabled, WorldTradePrintWork *print) {
  // Both the screen's palette and the text colour change with the state. The palette change is
  // made in the layer's screen buffer, so it needs that buffer and then a queued load to become
  // visible.
  if (QJL_BGSysGet() && QJL_BGSysIsScrHeapExists(1)) {
    QJL_BGSysSetScrPaletteNo(1, 17, 2, 15, 4, enabled ? 0 : 2);
    QJL_BGSysQueueScrLoad(1);
  }
  Label(win, msg, MSG_VIEW_BUTTON, enabled ? COLOUR_ON : COLOUR_OFF, print);
}

// A level darkens the chosen planes, 9 becoming a brightness of -9, and zero turns blending off
// again.
static void Search_BgBlendSet(u32 level) {
  if (level) G2_SetBlendBrightness(2 | 8, -(s32)level);
  else G2_BlendNone();
}

// The chosen species, sex, level range and country in their windows.
static void PrintConditions(WorldTradeWork *w) {
  WorldTradePrintWork *print = &w->print_work;
  BmpWin **c = &w->wins[WIN_CONDITION];
  for (u32 i = 1; i < 6; i += 2) Blank(c[i]);
  if (c[1] && w->search_key.species)
    WorldTrade_VoskNamePrintNoPut(c[1], w->msg_species, w->search_key.species, 0, COLOUR_ON, print);
  if (c[3]) WorldTrade_SexPrintNoPut(c[3], w->msg_main, w->search_key.sex, 1, 0, 0, COLOUR_ON, print);
  if (c[5])
    WorldTrade_WantLevelPrint(c[5], w->msg_main,
                              WorldTrade_LevelTermGet(w->search_key.level_min, w->search_key.level_max, 1), 0, 0,
                              COLOUR_ON, 1, print);
  if (BmpWin *v = w->wins[WIN_COUNTRY + 1]) {
    Blank(v);
    WorldTrade_CountryPrint(v, w->msg_country, w->msg_main, w->search_country, 0, 0, COLOUR_ON, print);
  }
}

// The condition windows come in pairs of label and value, and so do the two country windows. The
// values are printed from the key kept in the work, so earlier choices reappear when the screen is
// opened again.
static void CreateWindows(WorldTradeWork *w) {
  w->talk_win = WorldTrade_WinAdd(0, 2, 21, 27, 2, WT_WIN_PALETTE, 0);
  for (u32 i = 0; i < 6; i++)
    w->wins[WIN_CONDITION + i] =
        WorldTrade_WinAdd(3, sSearchInfoWinPos[i].x, sSearchInfoWinPos[i].y, 11, 2, WT_WIN_PALETTE, 0);
  for (u32 i = 0; i < 2; i++)
    w->wins[WIN_COUNTRY + i] =
        WorldTrade_WinAdd(3, sSearchCountryWinPos[i].x, sSearchCountryWinPos[i].y, 28, 2, WT_WIN_PALETTE, 0);
  // Layer 3's characters hold the conditions and countries only (its area
  // ends under the screens): the buttons' texts go with the message window.
  for (u32 i = 0; i < 3; i++)
    w->wins[WIN_BUTTON + i] =
        WorldTrade_WinAdd(0, sSearchButtonWinPos[i].x, sSearchButtonWinPos[i].y, 10, 2, WT_WIN_PALETTE, 0);
  WorldTradePrintWork *print = &w->print_work;
  Label(w->wins[WIN_CONDITION + 0], w->msg_main, MSG_SPECIES_LABEL, COLOUR_ON, print);
  Label(w->wins[WIN_CONDITION + 2], w->msg_main, MSG_SEX_LABEL, COLOUR_ON, print);
  Label(w->wins[WIN_CONDITION + 4], w->msg_main, MSG_LEVEL_LABEL, COLOUR_ON, print);
  Label(w->wins[WIN_COUNTRY], w->msg_main, MSG_COUNTRY_LABEL, COLOUR_ON, print);
  Label(w->wins[WIN_BUTTON + 0], w->msg_main, MSG_SEARCH_BUTTON, COLOUR_ON, print);
  Label(w->wins[WIN_BUTTON + 1], w->msg_main, MSG_QUIT_BUTTON, COLOUR_ON, print);
  PrintConditions(w);
  Search_FriendViewButtonPrint(w->wins[WIN_VIEW], w->msg_main, w->search_result_count > 0, print);
}

// Needs the layers to exist already, because each load is skipped when its layer has no screen
// buffer. A missing archive or an empty member is passed over, leaving that part of the picture
// unloaded.
static void LoadGraphics(void) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_WORLD_TRADE, WORLDTRADE_HEAP);
  if (!arc) return;
  if (QJL_ArcToolGetDataLength(arc, 2)) QJL_G2DIOLoadArcVCLR(arc, 2, G2DIO_PLTT_MAIN_BG, 0, 0, 0, WORLDTRADE_HEAP);
  if (QJL_BGSysIsScrHeapExists(1) && QJL_ArcToolGetDataLength(arc, 11))
    QJL_BGSysLoadArcVCGRStatic(arc, 11, 1, 0, 0, FALSE, WORLDTRADE_HEAP);
  if (QJL_BGSysIsScrHeapExists(2) && QJL_ArcToolGetDataLength(arc, 12))
    QJL_BGSysLoadArcVCGRStatic(arc, 12, 2, 0, 0, FALSE, WORLDTRADE_HEAP);
  if (QJL_BGSysIsScrHeapExists(1) && QJL_ArcToolGetDataLength(arc, 23))
    loadBGScrToVramByFileNoReserveNegAlign(arc, 23, 1, 0, 0, FALSE, WORLDTRADE_HEAP);
  QJL_ArcToolFree(arc);
}

// Rebuilds the last key from its two packed parts, the first four bytes and then two from
// level_max on. Species 25, sex 1 and lowest level 10 are kept as 0x0A010019. The spare byte is
// not compared, and the country is compared separately since the plain key has no room for it.
BOOL Search_XvwSearchCompare(const XvwTrWantSimple *key, u32 last, s16 last_levels, u32 country, u32 last_country) {
  XvwTrWantSimple before;
  std::memcpy(&before, &last, 4);
  std::memcpy(&before.level_max, &last_levels, 2);
  return key->species == before.species && key->sex == before.sex && key->level_min == before.level_min &&
         key->level_max == before.level_max && country == last_country;
}

static bool SameAsLastSearch(const WorldTradeWork *w) {
  return Search_XvwSearchCompare(&w->search_key, w->last_search, w->last_search_levels, w->search_country,
                                 w->last_search_country);
}

static bool FixedSex(const WorldTradeWork *w) {
  // The check works on a copy because it may alter the sex in the key it is given, and asking the
  // question must not change the player's choice.
  XvwTrWantSimple probe = w->search_key;
  return w->search_key.species != 0 && WorldTrade_SexSelectionCheck(&probe, w->search_gender_ratio);
}

// ---------------------------------------------------------------- steps

static int SubSeqStart(WorldTradeWork *w) {
  // Coming back from a result, the screen may still be black. Only then does it fade in and slide
  // back; later visits to this step, after an input list, find it lit and go straight to idling.
  if (w->sub_process_mode == MODE_FROM_PARTNER) {
    Message(w, w->search_result_count > 0 ? 38 : 8);
    if (GX_GetMasterBrightness() == -16) {
      Fade(0, 1, 16);
      return Go(w, SEARCH_SEQ_RETURN_SCREEN2);
    }
    return Go(w, SEARCH_SEQ_MAIN);
  }
  return MessageThen(w, 8, SEARCH_SEQ_MAIN);
}

// Plays the sound that fits the choice and moves to the wait step, which then acts on the same
// cursor place. Places 0 to 3 are species, sex, level and country, 4 is the view, 5 the search and
// 6 quits.
static int Decide(WorldTradeWork *w, u32 place) {
  switch (place) {
  case 1:
    // When the species allows no choice of sex, the list is never opened.
    if (FixedSex(w)) {
      QJL_SndSEPlay(SE_REFUSED);
      return WT_SEQ_STAY;
    }
    QJL_SndSEPlay(SE_DECIDE);
    break;
  case 4:
    QJL_SndSEPlay(w->search_result_count > 0 ? SE_DECIDE : SE_REFUSED);
    // Without results the view only sounds the refusal and returns to idling by a step of its own,
    // so the fade to the Partner screen never starts.
    if (w->search_result_count <= 0) return Go(w, SEARCH_SEQ_CURSOR_VIEW_WAIT);
    break;
  // Only the sound is chosen here. The search check makes the same two tests again and shows the
  // message that explains the refusal.
  case 5: QJL_SndSEPlay(w->search_key.species == 0 || SameAsLastSearch(w) ? SE_REFUSED : SE_DECIDE); break;
  case 6: QJL_SndSEPlay(SE_QUIT); break;
  default: QJL_SndSEPlay(SE_DECIDE); break;
  }
  return Go(w, SEARCH_SEQ_CURSOR_DECIDE_WAIT);
}

// The reverse of CursorPlace: place 5 becomes the right column, row 1. The other column keeps its
// row.
static void MoveCursorTo(WorldTradeWork *w, u32 place) {
  if (place >= LEFT_ROWS) {
    w->search_cursor_column = 1;
    w->search_cursor_right = (u8)(place - LEFT_ROWS);
  } else {
    w->search_cursor_column = 0;
    w->search_cursor_left = (u8)place;
  }
}

// The touch rectangles end with their marker, or none is tested.
static s32 TouchedItem(void) {
  if (sSearchTouchRects[4 * PLACES] != 255) return -1;
  return QJL_HIDGetTouchPressedRect(sSearchTouchRects);
}

static int SubSeqMain(WorldTradeWork *w) {
  const s32 touched = TouchedItem();
  // A touch both moves the cursor and decides at once, and is looked at before any key.
  if (touched >= 0 && touched < (s32)PLACES) {
    GCTX_HIDSetUsingTouch(TRUE);
    const SearchCursorCell cell = sSearchCursorTable[touched];
    MoveCursorTo(w, cell.column ? (u32)(cell.row + LEFT_ROWS) : cell.row);
    return Decide(w, CursorPlace(w));
  }
  const u32 keys = GCTX_HIDGetPressedKeys();
  // The first key after touch control only switches back to the keys. It is used up here, so it
  // neither moves the cursor nor decides.
  if (keys && GCTX_HIDIsUsingTouch()) {
    GCTX_HIDSetUsingTouch(FALSE);
    QJL_SndSEPlay(SE_CURSOR);
    return WT_SEQ_STAY;
  }
  if (keys & (KEY_UP | KEY_DOWN)) {
    u8 &row = w->search_cursor_column ? w->search_cursor_right : w->search_cursor_left;
    const u8 rows = w->search_cursor_column ? RIGHT_ROWS : LEFT_ROWS;
    const u8 before = row;
    // The rows stop at both ends instead of wrapping, and the cursor sound plays only when the row
    // really changed. If both directions are pressed, up wins unless the row is already 0.
    if ((keys & KEY_UP) && row > 0) row--;
    else if ((keys & KEY_DOWN) && row + 1 < rows) row++;
    if (row != before) QJL_SndSEPlay(SE_CURSOR);
    return WT_SEQ_STAY;
  }
  // Each column remembers its own row, so changing sides returns to the row last used there.
  if (keys & (KEY_LEFT | KEY_RIGHT)) {
    const u8 column = (keys & KEY_RIGHT) ? 1 : 0;
    if (column != w->search_cursor_column) {
      w->search_cursor_column = column;
      QJL_SndSEPlay(SE_CURSOR);
    }
    return WT_SEQ_STAY;
  }
  if (keys & KEY_A) return Decide(w, CursorPlace(w));
  // Shows the cursor on the quit place and asks the same question as choosing it would.
  if (keys & KEY_B) {
    MoveCursorTo(w, 6);
    QJL_SndSEPlay(SE_QUIT);
    return Go(w, SEARCH_SEQ_CURSOR_QUIT_WAIT);
  }
  return WT_SEQ_STAY;
}

static int SubSeqEnd(WorldTradeWork *w) {
  // After the way to the Partner screen the offset is -16 and the screen is already black, so a
  // second fade is left out.
  if (w->slide_offset == 0) Fade(3, 0, FADE_FRAMES);
  w->sub_seq = SEARCH_SEQ_START;
  return WT_SEQ_END;
}

// The way out after a lost connection: it ends the service session before the Enter screen is
// given control.
static int SubSeqEndToEnter(WorldTradeWork *w) {
  XvwTr_End();
  WorldTrade_TimeIconDel(w);
  Fade(0, 0, FADE_FRAMES);
  w->sub_seq = SEARCH_SEQ_START;
  return WT_SEQ_END;
}

static int StartInput(WorldTradeWork *w, u32 kind, s32 wait) {
  // Only the species list darkens the background; its wait step lifts this again whether or not a
  // species was chosen.
  if (kind == INPUT_SPECIES) Search_BgBlendSet(INPUT_BLEND);
  if (w->input_work) WorldTrade_Input_Start(w->input_work, kind);
  return Go(w, wait);
}

// Without an input object the answer is a cancel, so the waiting steps return to the start instead
// of waiting for ever.
static s32 InputResult(WorldTradeWork *w) { return w->input_work ? WorldTrade_Input_Main(w->input_work) : INPUT_CANCEL; }

static int SpeciesWait(WorldTradeWork *w) {
  const s32 r = InputResult(w);
  if (r == INPUT_RUNNING) return WT_SEQ_STAY;
  Search_BgBlendSet(0);
  if (r >= 0) {
    w->search_key.species = (u16)r;
    // The ratio must be read before the check below, which uses it to fit the chosen sex to the
    // new species. It is also kept for FixedSex, which decides whether the sex list may open.
    w->search_gender_ratio = QVL_PersonalGetParamSingle((u32)r, 0, PERSONAL_GENDER);
    WorldTrade_SexSelectionCheck(&w->search_key, w->search_gender_ratio);
    PrintConditions(w);
  }
  return Go(w, SEARCH_SEQ_START);
}

static int SexWait(WorldTradeWork *w) {
  const s32 r = InputResult(w);
  // The list's rows 0 to 2 become the key's values 1 to 3, so the third row stores 3. Any other
  // answer except a cancel keeps waiting.
  if (r >= 0 && r <= 2) {
    w->search_key.sex = (u8)(r + 1);
    PrintConditions(w);
  } else if (r == INPUT_CANCEL) {
    WorldTrade_TalkClear(w->talk_win);
  } else {
    return WT_SEQ_STAY;
  }
  return Go(w, SEARCH_SEQ_START);
}

static int LevelWait(WorldTradeWork *w) {
  const s32 r = InputResult(w);
  if (r == INPUT_RUNNING) return WT_SEQ_STAY;
  // Entry 11 is the list's own cancel line. It counts as a choice to the list, so it has to be
  // told apart here and leaves the level range as it was.
  if (r >= 0 && r != (s32)SEARCH_LEVEL_CANCEL) {
    WorldTrade_LevelMinMaxSet(&w->search_key, (u32)r, 1);
    PrintConditions(w);
  }
  return Go(w, SEARCH_SEQ_START);
}

static int CountryWait(WorldTradeWork *w) {
  const s32 r = InputResult(w);
  if (r == INPUT_RUNNING) return WT_SEQ_STAY;
  // The entry one past WT_COUNTRIES is the cancel line and leaves the country unchanged.
  if (r >= 0 && r != (s32)WT_COUNTRIES + 1) {
    WorldTrade_CountryCodeSet(w, (u32)r);
    PrintConditions(w);
  } else {
    WorldTrade_TalkClear(w->talk_win);
  }
  return Go(w, SEARCH_SEQ_START);
}

// Refuses a search without a species and one equal to the last, so the service is not asked the
// same thing twice in a row. An accepted search starts its sound and the delay that holds back the
// result.
static int SearchCheck(WorldTradeWork *w) {
  if (w->search_key.species == 0) return MessageThen(w, 12, SEARCH_SEQ_MAIN);
  if (SameAsLastSearch(w)) return MessageThen(w, 39, SEARCH_SEQ_MAIN);
  QJL_SndSEPlay(SE_SEARCH);
  w->result_delay_frames = SEARCH_SOUND_FRAMES;
  WorldTrade_SubLcdMatchObjHide(w);
  return MessageThen(w, 13, SEARCH_SEQ_SERVER_QUERY);
}

static int ServerQuery(WorldTradeWork *w) {
  // A country needs the extended request. Country 0 means no limit, and the plain key is then sent
  // as it stands.
  if (w->search_country) {
    const XvwTrSearchExData key = {w->search_key.species, w->search_key.sex,  w->search_key.level_min,
                                   w->search_key.level_max, w->search_key.spare, WORLDTRADE_SEARCH_MAX,
                                   (u8)w->search_country};
    XvwTr_SearchEx(&key, w->search_results);
  } else {
    XvwTr_Search(&w->search_key, WORLDTRADE_SEARCH_MAX, w->search_results);
  }
  // Remembered when the request is sent, not when it succeeds, so a failed search has to undo this
  // in QueryFailure.
  std::memcpy(&w->last_search, &w->search_key, 4);
  std::memcpy(&w->last_search_levels, &w->search_key.level_max, 2);
  w->last_search_country = w->search_country;
  w->poll_frames = 0;
  // Forbids the view until the new results have been announced, as the buffer is being filled
  // again.
  w->result_view_ok = 0;
  return Go(w, SEARCH_SEQ_SERVER_RESULT);
}

static int ServerResult(WorldTradeWork *w) {
  if (!XvwTr_IsFinished()) {
    // The count is compared before it rises, so the 7200th unfinished poll is the one that stops
    // the sound and raises the fatal error.
    if (w->poll_frames++ == (s32)SEARCH_LIMIT - 1) {
      StopSearchSound();
      WorldTrade_ShowFatalError(w);
    }
    return WT_SEQ_STAY;
  }
  w->poll_frames = 0;
  const s32 r = XvwTr_GetResult();
  // A result from zero up to the limit is the number of deposits found. The sound keeps playing
  // here, because ResultMessage stops it after the delay.
  if (r >= 0 && r <= (s32)WORLDTRADE_SEARCH_MAX) {
    w->search_result_count = r;
    return Go(w, SEARCH_SEQ_RESULT_MESSAGE);
  }
  switch (r) {
  case -15: case -12: StopSearchSound(); return Go(w, SEARCH_SEQ_QUERY_FAILURE);
  // These two end the session: the network layer is shut down and its error states are cleared
  // before the player is told, and the result count is dropped with the connection.
  case -14: case -2:
    StopSearchSound();
    w->search_result_count = 0;
    QJL_NetErrShutdown();
    NetState_ClearWifiError();
    QJL_NetErrClear();
    NetState_ClearError();
    return Go(w, SEARCH_SEQ_DISCONNECT1);
  case -13: StopSearchSound(); WorldTrade_ShowFatalError(w); return WT_SEQ_STAY;
  default: return WT_SEQ_STAY;
  }
}

static int ResultMessage(WorldTradeWork *w) {
  // Even a quick answer waits until the delay set by SearchCheck has run down, so the search sound
  // is not cut off.
  if (w->result_delay_frames != 0) return WT_SEQ_STAY;
  StopSearchSound();
  WorldTrade_SubLcdMatchObjAppear(w, w->search_result_count, 1);
  Search_FriendViewButtonPrint(w->wins[WIN_VIEW], w->msg_main, w->search_result_count > 0, &w->print_work);
  return Go(w, SEARCH_SEQ_RESULT_MESSAGE_WAIT);
}

// Finding nothing gives the refusal sound and returns to idling. Otherwise the frame count is
// cleared first, because the next step starts counting from it.
static int ResultMessageWait(WorldTradeWork *w) {
  if (w->search_result_count > 0) {
    w->msg_frames = 0;
    return MessageThen(w, 36, SEARCH_SEQ_RESULT_TOUCH_MESSAGE);
  }
  QJL_SndSEPlay(SE_REFUSED);
  return MessageThen(w, 14, SEARCH_SEQ_MAIN);
}

static int ResultTouchMessage(WorldTradeWork *w) {
  // Holds the found message for 45 calls; the 46th allows the view and shows the next message.
  if (++w->msg_frames <= RESULT_MESSAGE_FRAMES) return WT_SEQ_STAY;
  w->result_view_ok = 1;
  return MessageThen(w, 38, SEARCH_SEQ_MAIN);
}

static int QueryFailure(WorldTradeWork *w) {
  // The species lies in the low half, so 0x0A010019 becomes 0x0A010000. Species 0 is refused
  // before the comparison, so no later search can match this record.
  w->last_search &= 0xFFFF0000u;  // the species: the same search may go again
  QJL_SndSEPlay(SE_REFUSED);
  w->search_result_count = 0;
  Search_FriendViewButtonPrint(w->wins[WIN_VIEW], w->msg_main, FALSE, &w->print_work);
  return MessageThen(w, 44, SEARCH_SEQ_MAIN);
}

static int MessageWait(WorldTradeWork *w) {
  // The next step was stored by whoever printed the message, so it must be set before this wait
  // begins.
  if (!WorldTrade_PrintIsBusy(&w->print_work)) w->sub_seq = (s32)w->sub_seq_next;
  return WT_SEQ_STAY;
}

// Needs the message to be complete as well as a press, so a key during the text does not skip the
// notice.
static int MessageWaitKey(WorldTradeWork *w) {
  if (!WorldTrade_PrintIsBusy(&w->print_work) && (GCTX_HIDGetPressedKeys() || QJL_HIDIsTouchPressed()))
    w->sub_seq = (s32)w->sub_seq_next;
  return WT_SEQ_STAY;
}

static int YesNo(WorldTradeWork *w) {
  WorldTrade_TouchWinYesNoMake(w, 20, 288, 3, 1);
  return Go(w, SEARCH_SEQ_YES_NO_SELECT);
}

// Zero means no answer yet. The answer 1 leaves for the Title screen and drops the results; any
// other answer closes the question and goes back to the start.
static int YesNoSelect(WorldTradeWork *w) {
  const u32 r = WorldTrade_TouchSwMain(w);
  if (r == 0) return WT_SEQ_STAY;
  WorldTrade_TouchWinYesNoDel(w);
  if (r == 1) {
    WorldTrade_SubProcessChange(w, WT_SUB_TITLE, 0);
    WorldTrade_SubLcdMatchObjHide(w);
    w->search_result_count = 0;
    return Go(w, SEARCH_SEQ_END);
  }
  return Go(w, SEARCH_SEQ_START);
}

// A lost connection is told in two messages, each waiting for a press, before the session is
// closed and the player logs in again.
static int Disconnect1(WorldTradeWork *w) {
  Message(w, 171);
  w->msg_frames = 0;
  QJL_SndSEPlay(SE_REFUSED);
  WorldTrade_SetNextSeq(w, SEARCH_SEQ_MESSAGE_WAIT_KEY, SEARCH_SEQ_DISCONNECT2);
  return WT_SEQ_STAY;
}

static int Disconnect2(WorldTradeWork *w) {
  Message(w, 172);
  QJL_SndSEPlay(SE_REFUSED);
  WorldTrade_SubProcessChange(w, WT_SUB_ENTER, WT_MODE_RELOGIN);
  WorldTrade_SetNextSeq(w, SEARCH_SEQ_MESSAGE_WAIT_KEY, SEARCH_SEQ_END_TO_ENTER);
  return WT_SEQ_STAY;
}

// Slides the picture by one line per call while the fade runs. Once the screen is black the offset
// jumps to -16, from where the next screen can slide in, and the view opens at the first result.
static int ExchangeScreen1(WorldTradeWork *w) {
  w->slide_offset++;
  if (!QJL_WipeIsFinished()) return WT_SEQ_STAY;
  GX_SetDispSelect(1);
  w->slide_offset = -16;
  if (!w->result_view_ok) return WT_SEQ_STAY;
  WorldTrade_SubProcessChange(w, WT_SUB_PARTNER, MODE_PARTNER_FIRST);
  w->search_result_index = 0;
  return Go(w, SEARCH_SEQ_END);
}

static int ReturnScreen2(WorldTradeWork *w) {
  w->slide_offset--;
  if (!QJL_WipeIsFinished()) return WT_SEQ_STAY;
  // The offset is set to exactly zero because the number of lines moved depends on how long the
  // fade took; otherwise the screen could stay shifted.
  w->slide_offset = 0;
  return Go(w, SEARCH_SEQ_MAIN);
}

// Acts on the cursor place that Decide has already accepted. It is not tested again here, apart
// from the search, which has its own check step.
static int CursorDecideWait(WorldTradeWork *w) {
  switch (CursorPlace(w)) {
  case 0: return MessageThen(w, 9, SEARCH_SEQ_SPECIES_LIST);
  case 1: return MessageThen(w, 10, SEARCH_SEQ_SEX_LIST);
  case 2: return MessageThen(w, 11, SEARCH_SEQ_LEVEL_LIST);
  case 3: return MessageThen(w, 190, SEARCH_SEQ_COUNTRY_LIST);
  case 4:
    Fade(0, 0, 16);
    return Go(w, SEARCH_SEQ_EXCHANGE_SCREEN1);
  case 5: return Go(w, SEARCH_SEQ_SEARCH_CHECK);
  default: return MessageThen(w, 15, SEARCH_SEQ_YES_NO);
  }
}

static int CursorQuitWait(WorldTradeWork *w) { return MessageThen(w, 15, SEARCH_SEQ_YES_NO); }
static int CursorViewWait(WorldTradeWork *w) { return Go(w, SEARCH_SEQ_MAIN); }
static int SpeciesList(WorldTradeWork *w) { return StartInput(w, INPUT_SPECIES, SEARCH_SEQ_SPECIES_WAIT); }
static int SexList(WorldTradeWork *w) { return StartInput(w, INPUT_SEX, SEARCH_SEQ_SEX_WAIT); }
static int LevelList(WorldTradeWork *w) {
  w->list_cursor_last = -1;
  return StartInput(w, INPUT_LEVEL, SEARCH_SEQ_LEVEL_WAIT);
}
static int CountryList(WorldTradeWork *w) {
  w->list_cursor_last = -1;
  return StartInput(w, INPUT_COUNTRY, SEARCH_SEQ_COUNTRY_WAIT);
}

typedef int (*SearchStep)(WorldTradeWork *w);
// Indexed directly by sub_seq, so the order must match the SEARCH_SEQ values exactly. A new step
// needs its value and its entry at the same position.
QZ_MACHDATA static SearchStep sSearchSubSeqTable[SEARCH_SEQ_COUNT] = {
    SubSeqStart,     SubSeqMain,         SubSeqEnd,         SubSeqEndToEnter,  SpeciesList,
    SpeciesWait,     SexList,            SexWait,           LevelList,         LevelWait,
    CountryList,     CountryWait,        SearchCheck,       ServerQuery,       ServerResult,
    ResultMessage,   ResultMessageWait,  ResultTouchMessage, QueryFailure,     MessageWait,
    MessageWaitKey,  YesNo,              YesNoSelect,       Disconnect1,       Disconnect2,
    ExchangeScreen1, ReturnScreen2,      CursorDecideWait,  CursorQuitWait,    CursorViewWait,
};

// ---------------------------------------------------------------- the sub-process

static void Search_SlideScreenVFunc(void *arg) {
  const s32 y = ((WorldTradeWork *)arg)->slide_offset;
  G2_SetBG0Offset(0, y);
  G2_SetBG1Offset(0, y);
  G2_SetBG2Offset(0, y);
  G2_SetBG3Offset(0, y);
  G2S_SetBG0Offset(0, -y);
  G2S_SetBG1Offset(0, -y);
  G2S_SetBG2Offset(0, -y);
  G2S_SetBG3Offset(0, -y);
}

// The input lists draw into the screen's windows and move its button
// actor and sub-screen arrows; the search cursor hides under the lists.
static void CreateInput(WorldTradeWork *work) {
  work->list_data = (WorldTradeListData *)QJL_HeapAlloc(WORLDTRADE_HEAP, sizeof(WorldTradeListData), TRUE);
  std::memset(work->list_data, 0, sizeof *work->list_data);
  work->list_data->regional_flags = WorldTrade_TarskVoskzuvDataGet(WORLDTRADE_HEAP);

  const SearchCursorPos &at = sSearchCursorPos[0];
  work->cursor_actor = WorldTrade_ActorAdd(work, WT_RES_MAIN, at.x, at.y, at.seq, 0, 0);
  if (work->cursor_actor) ClActor_SetVisible(work->cursor_actor, !GCTX_HIDIsUsingTouch());
  work->button_actor = WorldTrade_ActorAdd(work, WT_RES_BUTTON, 160, 32, 4, 0, 0);
  if (work->button_actor) ClActor_SetVisible(work->button_actor, FALSE);
  ClActor *&next = work->sublcd_actors[WT_SUBLCD_NEXT_ARROW], *&prev = work->sublcd_actors[WT_SUBLCD_PREV_ARROW];
  next = WorldTrade_ActorAdd(work, WT_RES_MAIN, 228, 117, 38, 0, 0);
  prev = WorldTrade_ActorAdd(work, WT_RES_MAIN, 140, 117, 39, 0, 0);
  for (ClActor *a : {next, prev})
    if (a) ClActor_SetVisible(a, FALSE);

  WorldTradeInputInit init = {};
  // Passes the address of the window array, so windows that CreateWindows adds afterwards are
  // found through it.
  init.wins = work->wins;
  init.cursor_actor = work->button_actor;
  init.next_arrow = next;
  init.prev_arrow = prev;
  init.extra_actor = work->cursor_actor;
  init.msg_main = work->msg_main;
  init.msg_species = work->msg_species;
  init.msg_country = work->msg_country;
  init.vosk_index = work->param->index;
  init.regional_flags = work->list_data->regional_flags;
  init.config = work->param->trainerData;
  work->input_work = WorldTrade_Input_Init(&init, 2, 1);
}

int WorldTrade_Search_Init(WorldTradeWork *work, int) {
  // Made once and kept: End does not free it, so a later visit reuses the buffer.
  if (!work->expand_buf) work->expand_buf = QJL_StrBufCreate(180, WORLDTRADE_HEAP);
  WorldTrade_SelectListPosInit(&work->name_list_memory);
  // The layers come first, since the graphics and windows that follow are loaded into them.
  for (u32 l : {0u, 1u, 2u, 3u}) WorldTrade_LayerCreate(l, 0);
  LoadGraphics();
  WorldTrade_MainWinGraphicSet(0);
  WorldTrade_SubLcdBgInit(work, 0, 0);
  WorldTrade_SubLcdWinGraphicSet(work);
  WorldTrade_SubLcdExplainPut(work, 4);
  work->search_cursor_column = 0;
  work->search_cursor_left = 0;
  work->search_cursor_right = 0;
  // Results of an earlier search may be counted while the view is not
  // allowed: from the Title the old results are dropped, so the view never
  // waits for a permission that cannot come.
  if (work->sub_process_mode == MODE_FROM_TITLE && !work->result_view_ok) work->search_result_count = 0;
  CreateInput(work);
  CreateWindows(work);
  work->vblank_func = Search_SlideScreenVFunc;
  // Only the way from the Title fades in here. When returning from a partner, SubSeqStart sees the
  // black screen and starts the fade itself.
  if (work->sub_process_mode == MODE_FROM_TITLE) Fade(3, 1, FADE_FRAMES);
  work->sub_seq = SEARCH_SEQ_START;
  return WT_STEP_FADE_IN;
}

int WorldTrade_Search_Main(WorldTradeWork *work, int) {
  const s32 s = work->sub_seq;
  // A step number outside the table ends the screen instead of calling through a bad entry.
  if (s < 0 || s >= (s32)SEARCH_SEQ_COUNT) return WT_SEQ_END;
  const int r = sSearchSubSeqTable[s](work);
  if (work->cursor_actor) {
    const SearchCursorPos &at = sSearchCursorPos[CursorPlace(work)];
    // Placed after the step so that a move shows at once. Scrolling a background by y lifts its
    // picture by y lines, so the offset is subtracted: at -16 the cursor sits 16 lines lower,
    // along with the picture.
    WorldTrade_CLACT_PosChange(work->cursor_actor, at.x, at.y - work->slide_offset);
  }
  return r;
}

int WorldTrade_Search_End(WorldTradeWork *work, int) {
  // Cleared before anything is freed, so the blank function no longer scrolls layers that are
  // being released.
  work->vblank_func = nullptr;
  // The input object goes before the actors and windows it was given to work with.
  WorldTrade_Input_Exit(work->input_work);
  work->input_work = nullptr;
  WorldTrade_ActorDel(&work->cursor_actor);
  WorldTrade_ActorDel(&work->button_actor);
  WorldTrade_ActorDel(&work->sublcd_actors[WT_SUBLCD_NEXT_ARROW]);
  WorldTrade_ActorDel(&work->sublcd_actors[WT_SUBLCD_PREV_ARROW]);
  if (WorldTradeListData *d = work->list_data) {
    if (d->regional_flags) QJL_HeapFree(d->regional_flags);
    QJL_HeapFree(d);
  }
  work->list_data = nullptr;
  Search_BgBlendSet(0);
  WorldTrade_WinDel(&work->talk_win);
  // Deletes only this screen's windows, 16 to 26; the first 16 belong to the input lists.
  for (u32 i = WIN_CONDITION; i < WIN_END; i++) WorldTrade_WinDel(&work->wins[i]);
  for (u32 l : {2u, 1u, 0u, 3u}) WorldTrade_LayerRelease(l);
  // Has to be set before the sub screen's exit call and read before SubProcessUpdate, which comes
  // last because this test still needs the coming sub-process.
  if (work->sub_process_next == WT_SUB_TITLE) work->keep_sublcd = 1;
  WorldTrade_SubLcdBgExit(work);
  WorldTrade_SubProcessUpdate(work);
  return WT_STEP_INIT;
}

} // namespace QZ_NS
