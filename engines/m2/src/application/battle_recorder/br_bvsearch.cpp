// The recorder's battle video search. Every visit starts with no condition;
// the screen sends nothing itself: the ranking screen after it does.
#include "m2/br_bvsearch.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/bg_sys.h"
#include "m2/bmp_oam.h"
#include "m2/br_proc_sys.h"
#include "m2/country.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/print_queue.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/voskzuv.h"
#include "m2/wordset.h"

namespace QZ_NS {

// ProcInit makes one upper-screen window from each row. PrintMainDisplay later replaces the text
// of windows 1, 3 and 5, while the others keep their message.
QZ_MACHDATA static BrBvSearchWinRow sBrBvSearchMsgWins[BR_BVSEARCH_SUMMARY_WINS] = {};
QZ_ASSET(QZ_GAME_CODE, "br_bvsearch_sBrBvSearchMsgWins", sBrBvSearchMsgWins, "u8*4,u32")
QZ_MACHDATA static BrBvSearchWinRow sBrBvSearchMenuWins[BR_BVSEARCH_MENU_WINS] = {};
QZ_ASSET(QZ_GAME_CODE, "br_bvsearch_sBrBvSearchMenuWins", sBrBvSearchMenuWins, "u8*4,u32")
QZ_MACHDATA static BrBvSearchRect sBrBvSearchMenuRects[3] = {};
// The row order carries meaning: GetTrgMenu returns the row number and MenuMain acts on it, with 0
// for the battle mode, 1 for the creature and 2 for the area.
QZ_ASSET(QZ_GAME_CODE, "br_bvsearch_sBrBvSearchMenuRects", sBrBvSearchMenuRects, "u32*4")
QZ_MACHDATA static BrBvSearchBtnRow sBrBvSearchMenuBtns[2] = {};
QZ_ASSET(QZ_GAME_CODE, "br_bvsearch_sBrBvSearchMenuBtns", sBrBvSearchMenuBtns, "u8*4,u16")
QZ_MACHDATA static BrBvSearchBtnRow sBrBvSearchModeBtns[1] = {};
QZ_ASSET(QZ_GAME_CODE, "br_bvsearch_sBrBvSearchModeBtns", sBrBvSearchModeBtns, "u8*4,u16")
QZ_MACHDATA static BrListParam sBrBvSearchModeListParam = {};
// Serves as a template. ModeInit copies it and fills in the items, count, resources and effects in
// the copy.
QZ_ASSET(QZ_GAME_CODE, "br_bvsearch_sBrBvSearchModeListParam", sBrBvSearchModeListParam, "ptr,u32,u8*8,u32,ptr*5")

QZ_MACHDATA BrBvSearchPage sBrBvSearchPageFuncs[BR_BVSEARCH_PAGES] = {
    {BrBvSearch_MenuInit, BrBvSearch_MenuMain, BrBvSearch_MenuExit},
    {BrBvSearch_ModeInit, BrBvSearch_ModeMain, BrBvSearch_ModeExit},
    {BrBvSearch_VoskInit, BrBvSearch_VoskMain, BrBvSearch_VoskExit},
};

enum : u32 {
  COLOUR = 0x3DA0,
  UPPER_FRAME = 1,
  LOWER_FRAME = 4,
  WIN_PALETTE = 14,
  BG_SUMMARY = 25,
  BG_MENU = 26,
  BG_MODE = 27,
  OBJ_BUTTONS = 6,
  MSG_START = 107,
  MSG_MODE = 105,
  MSG_VOSK = 106,
  MSG_EMPTY = 108,
  MSG_NO_PLACE = 120,
  MSG_NONE = 117,
  MSG_AREA = 24,
  // Mode i is named by message 205 + i, so the 19 modes take messages 205 to 223.
  MSG_MODE_FIRST = 205,
  MODES = 19,
  SE_TOUCH = 1795,
  SE_REFUSED = 1796,
  FADE_ALPHA = 2,
  // Changing pages fades only the lower screen, so the summary above stays in view. Entering and
  // leaving the whole search fades both.
  FADE_LOWER = 2,
  FADE_BOTH = 3,
  FADE_IN = 0,
  FADE_OUT = 1,
  SCREEN_BVRANK = 5,
  BTN_BACK = 0,
  BTN_SEARCH = 1,
};

static void BrBvSearch_Spread(BrBvSearchWork *w, u32 x, u32 y) {
  // The effect receives a pointer to this point, so it is kept in the work and not on the stack.
  w->touch.x = (s32)x;
  w->touch.y = (s32)y;
  BrBallEff_Start(w->ballEff[1], BR_BALL_SEQ_SPREAD, &w->touch);
}

// Relies on the button OBJ data that ProcInit loads once for the whole visit, so pages can make
// and drop buttons without loading it again.
static BrBtn *BrBvSearch_Button(BrBvSearchWork *w, BrBvSearchParam *p, const BrBvSearchBtnRow *row) {
  BrResObjData obj = {};
  BrRes_GetObjData(p->res, OBJ_BUTTONS, &obj);
  const BrBtnPos pos = {row->x, row->y, row->anmSeq, 0, 1};
  return BrBtn_InitEx(&pos, row->msgId, 96, 1, p->clunit, w->bmpOam, BrRes_GetFont(p->res), BrRes_GetMsgData(p->res),
                      &obj, w->heap);
}

static BrMsgWin *BrBvSearch_Window(BrBvSearchWork *w, BrBvSearchParam *p, u32 frame, const BrBvSearchWinRow *row) {
  BrMsgWin *win = BrMsgWin_Init(frame, row->x, row->y, row->width, row->height, WIN_PALETTE, w->queue, w->heap);
  BrMsgWin_SetPos(win, 0, 1, BR_MSGWIN_POS_XY);
  BrMsgWin_Print(win, BrRes_GetMsgData(p->res), row->msgId, BrRes_GetFont(p->res), COLOUR);
  return win;
}

// Polls the touch itself and hands back only the row, so a caller that needs the coordinates must
// poll too. The edges belong to the rectangle, and if two overlapped the lower row number would
// win.
u32 BrBvSearch_GetTrgMenu(void) {
  u32 x = 0, y = 0;
  if (!QJL_HIDGetTouchPressedPoint(&x, &y)) return BR_BVSEARCH_MENU_NONE;
  for (u32 i = 0; i < 3; ++i) {
    const BrBvSearchRect &r = sBrBvSearchMenuRects[i];
    if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) return i;
  }
  return BR_BVSEARCH_MENU_NONE;
}

// Prints one summary line from the current condition, so callers change p->cond first and call
// this afterwards.
void BrBvSearch_PrintMainDisplay(BrBvSearchWork *w, BrBvSearchParam *p, u32 kind) {
  const BrBvSearchCond &c = p->cond;
  // Mode maps to window 1, creature to 3 and any other kind to the area in 5.
  BrMsgWin *win = w->summary[kind == BR_BVSEARCH_LINE_MODE ? 1 : kind == BR_BVSEARCH_LINE_VOSK ? 3 : 5];
  if (!win) return;
  QJL_Font *font = BrRes_GetFont(p->res);
  QJL_MsgData *msg = BrRes_GetMsgData(p->res);
  switch (kind) {
    case BR_BVSEARCH_LINE_MODE:
      // Mode 3 prints message 205 + 3 = 208. Values of 19 and up, which include the unset one,
      // print the message for no choice.
      BrMsgWin_Print(win, msg, c.mode < MODES ? MSG_MODE_FIRST + c.mode : MSG_NONE, font, COLOUR);
      break;
    case BR_BVSEARCH_LINE_VOSK:
      // The species number is used directly as a message number in the resident name data. While
      // that data isn't loaded, the line shows no choice instead of using a null pointer.
      if (c.species == BR_BVSEARCH_SPECIES_NONE || !g_QVLSpeciesNamesResident)
        BrMsgWin_Print(win, msg, MSG_NONE, font, COLOUR);
      else
        BrMsgWin_Print(win, g_QVLSpeciesNamesResident, c.species, font, COLOUR);
      break;
    default: {
      if (c.country == BR_BVSEARCH_AREA_NONE && c.region == BR_BVSEARCH_AREA_NONE) {
        BrMsgWin_Print(win, msg, MSG_NONE, font, COLOUR);
        break;
      }
      QJL_WordSet *words = BrRes_GetWordSet(p->res);
      QJL_WordSetClearAll(words);
      // Only a country with provinces uses the region. For the others the region is ignored and
      // the country's name alone goes into word 0.
      if (CountryHasProvinces(c.country))
        loadCountryAreaToStrbuf(words, 0, c.country, c.region);
      else
        loadCountryToStrbuf(words, 0, c.country);
      QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(msg, MSG_AREA);
      QJL_StrBuf *text = QJL_StrBufCreate(BR_MSGWIN_CHARS, w->heap);
      QJL_WordSetFormatStrbuf(words, text, raw);
      BrMsgWin_PrintBuf(win, text, font, COLOUR);
      QJL_StrBufFree(text);
      QJL_StrBufFree(raw);
      break;
    }
  }
}

// The country isn't tested by itself: the menu sets and clears it together with the region, so the
// region speaks for both.
static BOOL BrBvSearch_HasCondition(const BrBvSearchCond &c) {
  return c.species != BR_BVSEARCH_SPECIES_NONE || c.region != BR_BVSEARCH_AREA_NONE || c.mode != BR_BVSEARCH_MODE_NONE;
}

// ---------------------------------------------------------------- the condition menu

BOOL BrBvSearch_MenuInit(BrBvSearchWork *w, BrBvSearchParam *p) {
  BrRes_LoadBG(p->res, BG_MENU, w->heap);
  // The rows must be in the order of BTN_BACK and BTN_SEARCH, since MenuMain finds the buttons by
  // those indexes.
  for (u32 i = 0; i < 2; ++i) w->btn[i] = BrBvSearch_Button(w, p, &sBrBvSearchMenuBtns[i]);
  for (u32 i = 0; i < BR_BVSEARCH_MENU_WINS; ++i) {
    w->menuWin[i] = BrMsgWin_Init(LOWER_FRAME, sBrBvSearchMenuWins[i].x, sBrBvSearchMenuWins[i].y,
                                  sBrBvSearchMenuWins[i].width, sBrBvSearchMenuWins[i].height, WIN_PALETTE, w->queue,
                                  w->heap);
    BrMsgWin_Print(w->menuWin[i], BrRes_GetMsgData(p->res), sBrBvSearchMenuWins[i].msgId, BrRes_GetFont(p->res),
                   COLOUR);
  }
  if (w->text) BrText_Print(w->text, p->res, MSG_START);
  return TRUE;
}

// TRUE means that the page is finished and nextPage is set: a page number to change page, or -1 to
// leave the search. FALSE keeps the menu running.
BOOL BrBvSearch_MenuMain(BrBvSearchWork *w, BrBvSearchParam *p) {
  BrBvSearchCond &c = p->cond;
  u32 x = 0, y = 0;
  const BOOL pressed = QJL_HIDGetTouchPressedPoint(&x, &y);
  switch (BrBvSearch_GetTrgMenu()) {
    case 0:
      BrBvSearch_Spread(w, x, y);
      QJL_SndSEPlay(SE_TOUCH);
      // The old mode is dropped as soon as the list opens. Going back from the list without
      // choosing therefore leaves this condition unset.
      c.mode = BR_BVSEARCH_MODE_NONE;
      BrBvSearch_PrintMainDisplay(w, p, BR_BVSEARCH_LINE_MODE);
      BrText_Print(w->text, p->res, MSG_MODE);
      w->nextPage = BR_BVSEARCH_PAGE_MODE;
      return TRUE;
    case 1:
      BrBvSearch_Spread(w, x, y);
      QJL_SndSEPlay(SE_TOUCH);
      // As with the mode, opening the choice clears the old creature, and the summary is printed
      // again at once to show it.
      c.species = BR_BVSEARCH_SPECIES_NONE;
      BrBvSearch_PrintMainDisplay(w, p, BR_BVSEARCH_LINE_VOSK);
      BrText_Print(w->text, p->res, MSG_VOSK);
      w->nextPage = BR_BVSEARCH_PAGE_VOSK;
      return TRUE;
    case 2: {
      const PlayerInfo *info = GetGameDataPlayerInfo(p->gameData);
      // Missing player info is treated like country 0 and province 0, which is the case refused
      // below with a message.
      const u8 country = info ? RuderEdazuVisitor_GetCountry(info) : 0;
      const u8 province = info ? RuderEdazuVisitor_GetProvince(info) : 0;
      if (country != 0 || province != 0) {
        BrBvSearch_Spread(w, x, y);
        QJL_SndSEPlay(SE_TOUCH);
        // The area works as a switch. With the player's place at country 5 and province 2, the
        // first touch stores 5 and 2, and the next one sets both back to none. The menu stays open
        // either way.
        if (c.country == BR_BVSEARCH_AREA_NONE) {
          c.country = country;
          c.region = province;
        } else {
          c.country = c.region = BR_BVSEARCH_AREA_NONE;
        }
        BrBvSearch_PrintMainDisplay(w, p, BR_BVSEARCH_LINE_AREA);
        return FALSE;
      }
      BrText_Print(w->text, p->res, MSG_NO_PLACE);
      QJL_SndSEPlay(SE_REFUSED);
      break;
    }
    default:
      break;
  }
  // Without a press x and y are still 0, so the buttons must not be tested with them.
  if (!pressed) return FALSE;
  if (w->btn[BTN_BACK] && BrBtn_GetTrg(w->btn[BTN_BACK], x, y)) {
    BrBvSearch_Spread(w, x, y);
    w->nextPage = -1;
    BrProcSys_Pop(p->procSys);
    return TRUE;
  }
  if (w->btn[BTN_SEARCH] && BrBtn_GetHit(w->btn[BTN_SEARCH], x, y)) {
    // A search with no condition is refused here: the player hears the other sound, sees a message
    // and stays on the menu.
    if (!BrBvSearch_HasCondition(c)) {
      QJL_SndSEPlay(SE_REFUSED);
      BrText_Print(w->text, p->res, MSG_EMPTY);
      return FALSE;
    }
    QJL_SndSEPlay(SE_TOUCH);
    BrBvSearch_Spread(w, x, y);
    // The negative value makes ProcMain fade out both screens and end this process. The conditions
    // remain in p->cond after the work is gone.
    w->nextPage = -1;
    BrProcSys_Push(p->procSys, SCREEN_BVRANK);
    return TRUE;
  }
  return FALSE;
}

BOOL BrBvSearch_MenuExit(BrBvSearchWork *w, BrBvSearchParam *p) {
  // The pointers must be cleared as well as released, because ProcMain runs through menuWin on
  // every page and skips only nulls.
  for (BrMsgWin *&win : w->menuWin) {
    if (win) BrMsgWin_Exit(win);
    win = nullptr;
  }
  // btn is shared with the mode page, which puts its own button into index 0, so the slots are
  // left empty for it.
  for (BrBtn *&b : w->btn) {
    if (b) BrBtn_Exit(b);
    b = nullptr;
  }
  QJL_BGSysLoadScr(LOWER_FRAME);
  BrRes_UnloadBG(p->res, BG_MENU);
  return TRUE;
}

// ---------------------------------------------------------------- the battle mode list

BOOL BrBvSearch_ModeInit(BrBvSearchWork *w, BrBvSearchParam *p) {
  BrRes_LoadBG(p->res, BG_MODE, w->heap);
  w->options = (BrListItem *)QJL_HeapAlloc(w->heap, MODES * sizeof(BrListItem), TRUE);
  w->optionText = (QJL_StrBuf **)QJL_HeapAlloc(w->heap, MODES * sizeof(QJL_StrBuf *), TRUE);
  for (u32 i = 0; i < MODES; ++i) {
    // Each label is a buffer of its own that has to last as long as the list; ModeExit frees them.
    w->optionText[i] = QJL_MsgDataLoadStrbufNew(BrRes_GetMsgData(p->res), MSG_MODE_FIRST + i);
    // Each item carries its own index as its value, so item 4 stands for mode 4.
    w->options[i] = {w->optionText[i], i};
  }
  // Working on a copy keeps pointers to this visit's memory out of the static template.
  BrListParam param = sBrBvSearchModeListParam;
  param.items = w->options;
  param.count = MODES;
  param.res = p->res;
  param.cellUnit = p->clunit;
  param.cursorEffect = w->ballEff[0];
  param.touchEffect = w->ballEff[1];
  param.restore = nullptr;
  // The options array and both ball effects must exist by now, because the list is given pointers
  // to them.
  w->list = BrList_Init(&param, w->heap);
  w->btn[0] = BrBvSearch_Button(w, p, &sBrBvSearchModeBtns[0]);
  return TRUE;
}

BOOL BrBvSearch_ModeMain(BrBvSearchWork *w, BrBvSearchParam *p) {
  // The list runs before its selection is read, so a choice made in this pass is acted on in this
  // pass.
  BrList_Main(w->list);
  const s32 chosen = BrList_GetSelect(w->list);
  u32 x = 0, y = 0;
  const BOOL pressed = QJL_HIDGetTouchPressedPoint(&x, &y);
  // The selection is accepted only from 0 to 18. A negative value means nothing is chosen yet.
  if (chosen >= 0 && chosen < (s32)MODES) {
    BrBvSearch_Spread(w, x, y);
    p->cond.mode = (u32)chosen;
    BrBvSearch_PrintMainDisplay(w, p, BR_BVSEARCH_LINE_MODE);
    w->nextPage = BR_BVSEARCH_PAGE_MENU;
    return TRUE;
  }
  // Leaving by the button doesn't write the mode, so it keeps the unset value that the menu gave
  // it on opening.
  if (pressed && w->btn[0] && BrBtn_GetTrg(w->btn[0], x, y)) {
    BrBvSearch_Spread(w, x, y);
    w->nextPage = BR_BVSEARCH_PAGE_MENU;
    return TRUE;
  }
  return FALSE;
}

BOOL BrBvSearch_ModeExit(BrBvSearchWork *w, BrBvSearchParam *p) {
  if (w->btn[0]) BrBtn_Exit(w->btn[0]);
  w->btn[0] = nullptr;
  // The list was built on the options array, so it is released before the labels and the array
  // behind it.
  if (w->list) BrList_Exit(w->list);
  w->list = nullptr;
  // The array is tested before its entries are, so this also works if the page never got as far as
  // creating it. The entries must be freed before the array that holds them.
  if (w->optionText)
    for (u32 i = 0; i < MODES; ++i)
      if (w->optionText[i]) QJL_StrBufFree(w->optionText[i]);
  if (w->optionText) QJL_HeapFree(w->optionText);
  if (w->options) QJL_HeapFree(w->options);
  w->optionText = nullptr;
  w->options = nullptr;
  BrRes_UnloadBG(p->res, BG_MODE);
  QJL_BGSysLoadScr(LOWER_FRAME);
  return TRUE;
}

// ---------------------------------------------------------------- the creature choice

BOOL BrBvSearch_VoskInit(BrBvSearchWork *w, BrBvSearchParam *p) {
  // The creature choice borrows the button drawing system, the fade and both ball effects from
  // this screen, so it has to be gone before ProcExit releases them.
  w->vosk = BrVoskSearch_Init(GameData_GetVoskzuv(p->gameData), p->res, p->clunit, w->bmpOam, p->fade, w->ballEff[0],
                              w->ballEff[1], w->heap);
  BrVoskSearch_StartUp(w->vosk);
  BrVoskSearch_PrintMain(w->vosk);
  return TRUE;
}

BOOL BrBvSearch_VoskMain(BrBvSearchWork *w, BrBvSearchParam *p) {
  BrVoskSearch_Main(w->vosk);
  BrVoskSearch_PrintMain(w->vosk);
  u32 species = 0;
  const u32 result = BrVoskSearch_GetSelect(w->vosk, &species);
  if (result == BR_VOSKSEARCH_RESULT_NONE) return FALSE;
  // Any result other than none closes the page, but only a real choice writes the species.
  // Otherwise the species stays unset, as the menu left it.
  if (result == BR_VOSKSEARCH_RESULT_CHOSEN) {
    p->cond.species = (u16)species;
    BrBvSearch_PrintMainDisplay(w, p, BR_BVSEARCH_LINE_VOSK);
  }
  w->nextPage = BR_BVSEARCH_PAGE_MENU;
  return TRUE;
}

// CleanUp comes before Exit, mirroring Init and StartUp. Clearing the pointer makes a second call
// skip both.
BOOL BrBvSearch_VoskExit(BrBvSearchWork *w, BrBvSearchParam *) {
  if (w->vosk) {
    BrVoskSearch_CleanUp(w->vosk);
    BrVoskSearch_Exit(w->vosk);
  }
  w->vosk = nullptr;
  QJL_BGSysLoadScr(LOWER_FRAME);
  return TRUE;
}

// ---------------------------------------------------------------- process

static int BrBvSearch_ProcInit(QJL_Proc *proc, int *, void *param, void *) {
  BrBvSearchParam *p = (BrBvSearchParam *)param;
  const HeapID heap = BrProcSys_GetHeapID(p->procSys);
  BrBvSearchWork *w = (BrBvSearchWork *)QJL_ProcInitSubsystem(proc, sizeof(BrBvSearchWork), heap);
  // The draw and release code tests pointers for null, so windows and buttons that don't exist yet
  // must start out as zero.
  std::memset(w, 0, sizeof(*w));
  w->heap = heap;
  // The queue has to exist before the text and the summary windows, which are given it when they
  // are created.
  w->queue = PrintQueue_CreateDefault(heap);
  w->bmpOam = BmpOam_Init(heap, p->clunit);
  w->text = BrText_Init(p->res, w->queue, heap);
  BrText_Print(w->text, p->res, MSG_START);
  w->ballEff[0] = BrBallEff_Init(p->clunit, p->res, 0, heap);
  w->ballEff[1] = BrBallEff_Init(p->clunit, p->res, 1, heap);
  p->cond.species = BR_BVSEARCH_SPECIES_NONE;
  p->cond.country = p->cond.region = BR_BVSEARCH_AREA_NONE;
  p->cond.mode = BR_BVSEARCH_MODE_NONE;
  // Loaded before any page starts, since the menu and mode pages build their buttons from this
  // data.
  BrRes_LoadOBJ(p->res, OBJ_BUTTONS, heap);
  BrRes_LoadBG(p->res, BG_SUMMARY, heap);
  for (u32 i = 0; i < BR_BVSEARCH_SUMMARY_WINS; ++i)
    w->summary[i] = BrBvSearch_Window(w, p, UPPER_FRAME, &sBrBvSearchMsgWins[i]);
  w->page = BR_BVSEARCH_PAGE_MENU;
  return 1;
}

// A page number outside the table falls back to 0, so the lookup in ProcMain stays within bounds.
static u32 BrBvSearch_Page(const BrBvSearchWork *w) { return w->page < BR_BVSEARCH_PAGES ? w->page : 0; }

// Steps 0 to 2 open the first page and 3 runs it. A page change goes through 4 to 6, then 7 to 9
// with the new page, and back to 3. Leaving goes through 10 and 11 to the default case, which ends
// the process.
static int BrBvSearch_ProcMain(QJL_Proc *, int *seq, void *param, void *work) {
  BrBvSearchWork *w = (BrBvSearchWork *)work;
  BrBvSearchParam *p = (BrBvSearchParam *)param;
  // The page is looked up on each pass. When step 6 changes w->page, its exit still runs on the
  // old page and step 7 finds the new one on the next pass.
  const BrBvSearchPage &page = sBrBvSearchPageFuncs[BrBvSearch_Page(w)];
  switch (*seq) {
    case 0:
    case 7:
      if (page.init(w, p)) *seq = *seq == 0 ? 1 : 8;
      break;
    case 1:
    case 8:
    case 4:
    case 10:
      // Four fades share this code: 1 fades in both screens, 8 fades in the lower one, 4 fades out
      // the lower one and 10 fades out both.
      BrFade_StartFade(p->fade, FADE_ALPHA, *seq == 1 || *seq == 10 ? FADE_BOTH : FADE_LOWER,
                       *seq == 1 || *seq == 8 ? FADE_IN : FADE_OUT);
      ++*seq;
      break;
    case 2:
    case 5:
    case 9:
    case 11:
      // Step 9 ends a page change and returns to 3; the others go on by one, so 2 also leads to 3,
      // 5 to 6 and 11 to 12.
      if (BrFade_IsEnd(p->fade)) *seq = *seq == 9 ? 3 : *seq + 1;
      break;
    case 3:
      // nextPage is read only after the page reports that it is finished, and its sign picks
      // between leaving and changing page.
      if (page.main(w, p)) *seq = w->nextPage < 0 ? 10 : 4;
      break;
    case 6:
      if (page.exit(w, p)) {
        // A page number outside the table leads back to the menu.
        w->page = (u32)w->nextPage < BR_BVSEARCH_PAGES ? (u32)w->nextPage : (u32)BR_BVSEARCH_PAGE_MENU;
        *seq = 7;
      }
      break;
    default:
      // Step 12 ends up here with the screens faded out. The page releases its own things first,
      // and the process ends only when that succeeds.
      if (page.exit(w, p)) return 1;
      break;
  }
  for (BrMsgWin *win : w->menuWin)
    if (win) BrMsgWin_Main(win);
  for (BrMsgWin *win : w->summary)
    if (win) BrMsgWin_Main(win);
  if (w->text) BrText_Main(w->text);
  PrintQueue_Main(w->queue);
  BrBallEff_Main(w->ballEff[0]);
  BrBallEff_Main(w->ballEff[1]);
  return 0;
}

// Releases what the pages share: the summary, the button data, the effects, the text and the
// queue. Each page's own windows, buttons and lists are released by its exit function.
static int BrBvSearch_ProcExit(QJL_Proc *proc, int *, void *param, void *work) {
  BrBvSearchWork *w = (BrBvSearchWork *)work;
  BrBvSearchParam *p = (BrBvSearchParam *)param;
  for (BrMsgWin *&win : w->summary) {
    if (win) BrMsgWin_Exit(win);
    win = nullptr;
  }
  BrRes_UnloadBG(p->res, BG_SUMMARY);
  QJL_BGSysLoadScr(UPPER_FRAME);
  BrRes_UnloadOBJ(p->res, OBJ_BUTTONS);
  BrBallEff_Exit(w->ballEff[0]);
  BrBallEff_Exit(w->ballEff[1]);
  // The text window was created on the print queue, so it goes before the queue is freed.
  if (w->text) BrText_Exit(w->text, p->res);
  BmpOam_Exit(w->bmpOam);
  PrintQueue_Free(w->queue);
  QJL_ProcReleaseSubsystem(proc);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS BR_BVSEARCH_PROC_FUNCTIONS = {BrBvSearch_ProcInit, BrBvSearch_ProcMain,
                                                        BrBvSearch_ProcExit};

}  // namespace QZ_NS
