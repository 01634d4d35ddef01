// The movie book's state, page program and input: the list page, the
// question that picks a movie or opens its cast, and the cast pages.
#include <cstring>

#include "base/machine_mem.h"

#include "m2/vskw_book.h"

#include "m2/app_task_menu.h"
#include "m2/bg_sys.h"
#include "m2/blink_pal_anm.h"
#include "m2/font.h"
#include "m2/frame_list.h"
#include "m2/key.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/print_queue.h"
#include "m2/snd.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/wipe.h"
#include "m2/wordset.h"
#include "m2/zuridovu.h"
#include "m2/zuridovu_save.h"

namespace QZ_NS {

// Three entries per page, in the order enter, run, leave. RunSequence calls the one at pageStep
// each frame, so a page moves on by raising pageStep by one, and a jump to another page sets it to
// that page's enter entry.
QZ_MACHDATA VskwBookPageFunc sVskwBookPageFuncs[VSKW_BOOK_PAGE_FUNCS] = {
    VskwBook_EnterList, VskwBook_RunList,    VskwBook_LeaveList,   VskwBook_EnterCast,  VskwBook_RunCast,
    VskwBook_LeaveCast, VskwBook_EnterVoskel, VskwBook_RunVoskel, VskwBook_LeaveVoskel};

namespace {

enum : u32 {
  FONT_ARCHIVE = 23,
  WORD_SLOTS = 8,
  WORD_CHARS = 64,
  MENU_LAYER = 4,
  MENU_PALETTE = 11,
  WIPE_STEPS = 6,
  WIPE_FRAMES = 1,
  SE_MOVE = 1352,
  SE_CHOSEN = 1356,
  SE_BAR = 1361,
  // Page-program indexes.
  PAGE_LIST = 0,
  // Bases step by 3 to match the enter, run and leave triples of sVskwBookPageFuncs; moving a
  // triple there means changing these and the pageStep values set in the Enter functions.
  PAGE_CAST = 3,
  PAGE_VOSKEL = 6,
  // Touch-bar actors and their sequences.
  BAR_RETURN = 0,
  // PlaceArrows and SetArrows address the arrows by the plain numbers 1 and 2, so these two values
  // must agree with them.
  BAR_LEFT = 1,
  BAR_RIGHT = 2,
  SEQ_RETURN = 9,
  SEQ_LEFT_PRESSED = 12,
  SEQ_RIGHT_PRESSED = 13,
  SEQ_LEFT = 4,
  SEQ_RIGHT = 5,
  HIGHLIGHT_PALETTE = 1,
  // Creature parameters.
  P_SPECIES = 5,
  P_ITEM = 6,
  P_ABILITY = 10,
  // First of four parameters in a row: ReadCast asks for P_MOVE + 0 to P_MOVE + 3, that is 54 to
  // 57.
  P_MOVE = 54,
  P_SEX = 110,
  P_LEVEL = 158,
  P_TYPE_1 = 174,
  P_TYPE_2 = 175,
  FIELD_TRAINER_MALE = 1,
  FIELD_TRAINER_FEMALE = 2,
};

// List results.
enum : u32 { RESULT_NONE = 0, RESULT_MOVED = 1, RESULT_CHOSEN = 2, RESULT_KEYS = 3 };

HeapID Heap(const VskwBookWork *w) { return (HeapID)w->heapId; }

// Without a parameter block or a player the answer is FALSE, which picks the male variant.
BOOL IsFemale(const VskwBookWork *w) {
  return w->param && w->param->player && getTrainerGender(w->param->player) != 0;
}

// Raising pageStep moves from the run entry to the leave entry, where ChangePage picks up
// nextPage. With next = -1 RunSequence finishes right after this frame's call, so the leave entry
// is not run.
void EndPage(VskwBookWork *w, s32 next) {
  w->nextPage = next;
  w->pageStep++;
}

void StartWipe(VskwBookWork *w, u32 kind) { QJL_WipeSet(0, kind, kind, WIPE_BLACK, WIPE_STEPS, WIPE_FRAMES, Heap(w)); }

BOOL TouchInUse() { return GCTX_HIDIsUsingTouch(); }

s32 SelectedMovie(const VskwBookWork *w) { return VskwBook_GetMovie(w, w->listPosition); }

// An empty list makes the highest position -1, and SetArrows then leaves the arrows as they are.
void SetListArrows(VskwBookWork *w) { VskwBook_SetArrows(w, 0, w->movieCount - 1, w->listPosition); }

// Brings the upper screen in line with the selected row: labels, texts, series colours and poster.
// It goes by listPosition, so SaveListPos has to run first. With no movie selected the old colours
// and poster stay.
void RedrawTop(VskwBookWork *w) {
  VskwBook_PrintLabels(w, 1, 0);
  VskwBook_PrintMovie(w, TRUE);
  const s32 movie = SelectedMovie(w);
  if (movie < 0) return;
  // Bits 8 to 14 of the entry hold the series that ListMovies stored; the mask drops bit 15.
  VskwBook_TransferSeriesPalette(w, (u32)(w->movieList[w->listPosition] >> 8) & 0x7F);
  VskwBook_LoadPoster(w, VskwBook_GetPosterGraphicIdx(movie), TRUE);
}

}  // namespace

// ---------------------------------------------------------------- the movies

s32 VskwBook_GetMovie(const VskwBookWork *w, s32 position) {
  // Any position outside the list gives -1, which callers test before using the number as an
  // index. Otherwise the low byte is the movie: entry 0x0205 gives movie 5.
  if (position < 0 || position >= w->movieCount || position >= (s32)VSKW_BOOK_MOVIES) return -1;
  return w->movieList[position] & 0xFF;
}

// Packs the unlocked movies to the front of movieList in movie order, so a list position is not a
// movie number. Slots past movieCount keep VSKW_BOOK_ENTRY_NONE, and without a save the count is
// 0.
void VskwBook_ListMovies(VskwBookWork *w) {
  for (u16 &e : w->movieList) e = VSKW_BOOK_ENTRY_NONE;
  const ZuridovuSave *save = w->param ? w->param->save : nullptr;
  s32 n = 0;
  for (u32 movie = 0; save && movie < VSKW_BOOK_MOVIES; movie++) {
    if (!ZuridovuSave_IsMovieUnlocked(save, movie)) continue;
    u16 entry = (u16)movie;
    if (!ZuridovuSave_IsMovieFilmed(save, movie)) entry |= VSKW_BOOK_ENTRY_NEW;
    // The series goes in bits 8 and 9, above the movie number: movie 5 of series 2 becomes 5 |
    // 0x200 = 0x205, before any new mark.
    entry |= (u16)((sVskwBookSeries[movie] & 3u) << 8);
    w->movieList[n++] = entry;
  }
  w->movieCount = n;
}

// Clearing the pointer lets this run again without a second free, as happens on exit, where both
// Exit and FreeScreen call it.
void VskwBook_FreeCast(VskwBookWork *w) {
  if (w->cast) QJL_HeapFree(w->cast);
  w->cast = nullptr;
}

// Copies what the cast pages show out of the party into plain records, so printing and icons never
// go back to the party. The size is capped at VSKW_BOOK_CAST, and a missing party gives size 0.
void VskwBook_ReadCast(VskwBookWork *w) {
  w->castSize = w->cast ? (s32)VoskParty_GetVskCount(w->cast) : 0;
  if (w->castSize > (s32)VSKW_BOOK_CAST) w->castSize = VSKW_BOOK_CAST;
  std::memset(w->castRecords, 0, sizeof w->castRecords);
  for (s32 i = 0; i < w->castSize; i++) {
    PartyVsk *c = VoskParty_GetVsk(w->cast, (u32)i);
    s32 *r = w->castRecords[i];
    auto get = [c](u32 p) { return (s32)VoskParty_GetParam(c, p, nullptr); };
    r[VSKW_BOOK_CAST_SPECIES] = get(P_SPECIES);
    r[VSKW_BOOK_CAST_GENDER] = get(P_SEX);
    r[VSKW_BOOK_CAST_LEVEL] = get(P_LEVEL);
    r[VSKW_BOOK_CAST_ITEM] = get(P_ITEM);
    r[VSKW_BOOK_CAST_ABILITY] = get(P_ABILITY);
    r[VSKW_BOOK_CAST_TYPE1] = get(P_TYPE_1);
    r[VSKW_BOOK_CAST_TYPE2] = get(P_TYPE_2);
    for (u32 m = 0; m < 4; m++) {
      const s32 move = get(P_MOVE + m);
      r[VSKW_BOOK_CAST_MOVE1 + m] = move;
      // An empty move slot is not looked up; its type stays 0 from the memset above.
      if (move) r[VSKW_BOOK_CAST_MOVE_TYPE1 + m] = (s32)QVL_MoveGetType((u32)move);
    }
  }
}

// Replaces the party held in cast, which this work owns until FreeCast. ReadCast must follow the
// party's creation, since the pages read only castRecords.
void VskwBook_LoadCast(VskwBookWork *w, s32 movie) {
  VskwBook_FreeCast(w);
  // On this early return castSize and castRecords keep their earlier values although the party is
  // gone.
  if (movie < 0 || !w->param) return;
  w->cast = VoskParty_Create(Heap(w));
  EventCinevra_CreateCastParty(w->param->player, w->cast, Heap(w), (u32)movie, 1);
  VskwBook_ReadCast(w);
}

// The co-star's class depends on the player's gender. ShowCast later hands trainerType to
// SetTrainer, so this has to run before the cast page is entered.
void VskwBook_LoadTrainerClass(VskwBookWork *w, s32 movie) {
  if (movie < 0) return;
  w->trainerType = (s16)Zuridovu_GetMovieField((u32)movie, IsFemale(w) ? FIELD_TRAINER_FEMALE : FIELD_TRAINER_MALE);
}

// The pages form a ring of castSize + 1: page 0 for the co-star, then one per creature. With three
// creatures, forward goes 0, 1, 2, 3, 0, and backwards from 0 goes to 3.
void VskwBook_TurnCastPage(VskwBookWork *w, BOOL backwards) {
  if (backwards) w->castPage = w->castPage == 0 ? w->castSize : w->castPage - 1;
  else w->castPage = w->castPage >= w->castSize ? 0 : w->castPage + 1;
  // Creature pages start at 1, so page 3 shows record 2; page 0 parks the index at 0.
  w->creatureIndex = w->castPage > 0 ? w->castPage - 1 : 0;
}

// ---------------------------------------------------------------- the list page

void VskwBook_SaveListPos(VskwBookWork *w) {
  // CreateList feeds cursorRow and listScroll back into a new list, so the place survives the list
  // being rebuilt after the cast pages.
  if (!w->list) return;
  w->listPosition = (s32)FrameList_GetSelected(w->list);
  w->cursorRow = FrameList_GetCursor(w->list);
  w->listScroll = (s32)FrameList_GetScroll(w->list);
}

// A negative nextPage leaves pageStep alone. Otherwise the next frame runs the enter entry of the
// chosen page.
void VskwBook_ChangePage(VskwBookWork *w) {
  if (w->nextPage >= 0) w->pageStep = (u32)w->nextPage;
}

void VskwBook_ClearList(VskwBookWork *w) {
  if (w->list) VskwBook_FreeList(w);
}

// Turns the frame list's code into one of four results. A row number means that row was chosen.
// Page and end-of-rows moves also raise the flag that makes ListInput play the matching arrow's
// press.
u32 VskwBook_HandleListResult(VskwBookWork *w, s32 code) {
  if (code >= 0 && code < (s32)VSKW_BOOK_LIST_ROWS) return RESULT_CHOSEN;
  switch (code) {
    case FRAMELIST_SHOW: return RESULT_KEYS;
    case FRAMELIST_MOVE:
    case FRAMELIST_SCROLL:
    case FRAMELIST_BAR: return RESULT_MOVED;
    case FRAMELIST_PAGE_UP:
    case FRAMELIST_FIRST_ROW: w->flags |= VSKW_BOOK_FLAG_MOVE_LEFT; return RESULT_MOVED;
    case FRAMELIST_PAGE_DOWN:
    case FRAMELIST_LAST_ROW: w->flags |= VSKW_BOOK_FLAG_MOVE_RIGHT; return RESULT_MOVED;
    case FRAMELIST_JUMP_TOP:
    case FRAMELIST_JUMP_BOTTOM:
      // A jump does not pass through the rows between, so the marks are placed afresh at their
      // resting positions rather than one step off for a slide.
      if (w->list) FrameList_SetCursor(w->list, FrameList_GetCursor(w->list));
      VskwBook_UpdateNewMarks(w, TRUE);
      return RESULT_MOVED;
    default: return RESULT_NONE;
  }
}

void VskwBook_ListInput(VskwBookWork *w) {
  // Nothing is accepted while text is still being printed, so a new choice cannot overlap the last
  // redraw.
  if (!PrintQueue_IsEmpty(w->queue)) return;
  const u32 result = VskwBook_HandleListResult(w, VskwBook_UpdateList(w));
  if (result == RESULT_MOVED) {
    // Step 300 keeps driving the list until it comes to rest.
    w->pageSubStep = 300;
    if (w->flags & VSKW_BOOK_FLAG_MOVE_LEFT) VskwBook_PlayAnim(w, VSKW_BOOK_LIST_BAR, BAR_LEFT, SEQ_LEFT_PRESSED);
    if (w->flags & VSKW_BOOK_FLAG_MOVE_RIGHT) VskwBook_PlayAnim(w, VSKW_BOOK_LIST_BAR, BAR_RIGHT, SEQ_RIGHT_PRESSED);
  } else if (result == RESULT_CHOSEN) {
    VskwBook_SaveListPos(w);
    w->pageSubStep = 310;
    QJL_SndSEPlay(SE_CHOSEN);
    // Makes step 310 turn the movie layers on once this frame's texts are printed, even when touch
    // had them off.
    w->flags |= VSKW_BOOK_FLAG_TOP_AFTER_QUESTION;
    if (w->list) FrameList_SetRowPalette(w->list, FrameList_GetCursor(w->list), HIGHLIGHT_PALETTE);
    SetListArrows(w);
  }
  if (result == RESULT_MOVED || result == RESULT_KEYS) VskwBook_ShowMovie(w, !TouchInUse());
  // Step 300 raises SETTLED when the list stops, so the poster and texts are redrawn once per move
  // and not for every row passed. A choice redraws at once.
  if ((w->flags & VSKW_BOOK_FLAG_SETTLED) || result == RESULT_CHOSEN) {
    w->flags &= ~VSKW_BOOK_FLAG_SETTLED;
    RedrawTop(w);
  }
  // The return button is read only when the list itself reported no move or choice in this frame.
  if (result == RESULT_NONE || result == RESULT_KEYS) {
    const BOOL touched = VskwBook_ReadTouch(w, 0) == 0;
    if (touched || (GCTX_HIDGetPressedKeys() & KEY_B)) {
      VskwBook_PlayAnim(w, VSKW_BOOK_LIST_BAR, BAR_RETURN, SEQ_RETURN);
      w->pageSubStep = 200;
      QJL_SndSEPlay(SE_BAR);
      w->touchUsed = touched ? 1 : 0;
      GCTX_HIDSetUsingTouch(touched);
    }
  }
  // EnterList clears the flag, so the cursor is brought up once per visit, and not at all if touch
  // is in use at that moment.
  if (!(w->flags & VSKW_BOOK_FLAG_CURSOR_SHOWN)) {
    w->flags |= VSKW_BOOK_FLAG_CURSOR_SHOWN;
    if (w->list && !TouchInUse()) FrameList_ShowCursor(w->list);
  }
  VskwBook_UpdateScrollBar(w);
}

// On the first visit InitScreen has already made the windows and the list. Coming back from a cast
// page they must be rebuilt, because CreateWindows freed the list page's windows when it made the
// cast page's.
void VskwBook_EnterList(VskwBookWork *w) {
  w->pageStep = 1;
  w->pageSubStep = 0;
  w->page = 0;
  if (w->flags & VSKW_BOOK_FLAG_LIST_ENTERED) {
    // Keeps the list's layer dark until step 0 of RunList sees it fully drawn.
    QJL_BGSysSetBGEnabled(6, FALSE);
    VskwBook_CreateWindows(w, 0, 0);
    VskwBook_PrintMovie(w, FALSE);
    VskwBook_PlaceArrows(w, 0);
    SetListArrows(w);
    VskwBook_RecreateList(w);
    VskwBook_ScrollBG(w, 0);
  }
  VskwBook_HideActors(w, FALSE);
  // Must come after HideActors, which also hides the knob and the marks; this call and the next
  // bring back those that apply.
  VskwBook_ShowScrollBar(w);
  VskwBook_UpdateNewMarks(w, TRUE);
  VskwBook_ShowMovie(w, !TouchInUse());
  w->flags &= ~VSKW_BOOK_FLAG_CURSOR_SHOWN;
  w->flags |= VSKW_BOOK_FLAG_LIST_ENTERED;
}

void VskwBook_UpdateMenu(VskwBookWork *w) {
  if (w->menu) AppTaskMenu_Update(w->menu);
}

void VskwBook_FreeMenu(VskwBookWork *w) {
  if (w->menu) AppTaskMenu_Free(w->menu);
  w->menu = nullptr;
}

static BlinkPalAnm *Blink(VskwBookWork *w) { return w->list ? FrameList_GetBlinkAnm(w->list) : nullptr; }

// Steps: 0 finishes drawing, 100 takes input, 200 leaves the book, 300 and 305 let a move settle,
// 310 and 320 blink the chosen row, 400 runs the question's menu.
void VskwBook_RunList(VskwBookWork *w) {
  switch (w->pageSubStep) {
    case 0:
      if (!w->list || FrameList_Draw(w->list)) w->flags |= VSKW_BOOK_FLAG_LIST_DRAWN;
      if (!(w->flags & VSKW_BOOK_FLAG_LIST_DRAWN)) break;
      QJL_BGSysSetBGEnabled(6, TRUE);
      w->pageSubStep = 100;
      break;
    case 100: VskwBook_ListInput(w); break;
    case 200:
      if (VskwBook_IsActorAnimating(w, VSKW_BOOK_LIST_BAR, BAR_RETURN)) break;
      // chosenMovie is still -1 here, so leaving this way reports no movie.
      EndPage(w, -1);
      break;
    case 300:
      if (VskwBook_UpdateList(w) != FRAMELIST_NONE) break;
      VskwBook_SaveListPos(w);
      w->flags |= VSKW_BOOK_FLAG_SETTLED;
      w->pageSubStep = 305;
      break;
    case 305:
      // SetListArrows restarts the arrows' sequences, so the press animation has to end first or
      // it would be cut short.
      if ((w->flags & VSKW_BOOK_FLAG_MOVE_LEFT) && VskwBook_IsActorAnimating(w, VSKW_BOOK_LIST_BAR, BAR_LEFT)) break;
      if ((w->flags & VSKW_BOOK_FLAG_MOVE_RIGHT) && VskwBook_IsActorAnimating(w, VSKW_BOOK_LIST_BAR, BAR_RIGHT)) break;
      w->flags &= ~(VSKW_BOOK_FLAG_MOVE_LEFT | VSKW_BOOK_FLAG_MOVE_RIGHT);
      w->pageSubStep = 100;
      SetListArrows(w);
      break;
    case 310:
      if (!PrintQueue_IsEmpty(w->queue)) break;
      if (w->flags & VSKW_BOOK_FLAG_TOP_AFTER_QUESTION) {
        VskwBook_ShowMovie(w, TRUE);
        w->flags &= ~VSKW_BOOK_FLAG_TOP_AFTER_QUESTION;
      }
      if (BlinkPalAnm *b = Blink(w)) BlinkPalAnm_StartBlink(b);
      w->pageSubStep = 320;
      break;
    case 320: {
      BlinkPalAnm *b = Blink(w);
      if (b) {
        BlinkPalAnm_Main(b);
        if (!BlinkPalAnm_IsBlinkEnd(b)) break;
        BlinkPalAnm_InitAnime(b);
      }
      VskwBook_PrintQuestion(w);
      VskwBook_CreateMenu(w);
      w->pageSubStep = 400;
      break;
    }
    case 400: {
      VskwBook_UpdateMenu(w);
      // Both conditions are needed: the choice is taken once the menu's flash has played out, as
      // the menu is freed below.
      if (!w->menu || !AppTaskMenu_IsDecided(w->menu) || !AppTaskMenu_IsFlashFinished(w->menu)) break;
      const u32 choice = AppTaskMenu_GetCursorPos(w->menu);
      if (choice == 0) {
        w->chosenMovie = SelectedMovie(w);
        EndPage(w, -1);
      } else if (choice == 1) {
        VskwBook_LoadCast(w, SelectedMovie(w));
        VskwBook_LoadTrainerClass(w, SelectedMovie(w));
        // A newly opened cast starts at the co-star's page, whatever page was last seen.
        w->castPage = 0;
        w->creatureIndex = 0;
        w->flags |= VSKW_BOOK_FLAG_CAST_LOADED;
        EndPage(w, PAGE_CAST);
      } else {
        w->pageSubStep = 100;
        VskwBook_ShowMovie(w, !TouchInUse());
        if (BlinkPalAnm *b = Blink(w)) BlinkPalAnm_InitAnime(b);
        if (TouchInUse() && w->list) FrameList_SetRowPalette(w->list, FrameList_GetCursor(w->list), 0);
      }
      VskwBook_ClearQuestion(w);
      VskwBook_FreeMenu(w);
      break;
    }
    default: break;
  }
}

void VskwBook_LeaveList(VskwBookWork *w) {
  VskwBook_ChangePage(w);
  QJL_BGSysClearScr(6);
  QJL_BGSysLoadScr(6);
  VskwBook_SaveListPos(w);
}

// ---------------------------------------------------------------- the cast pages

// The left and right arrows go to `next`; the return button to the list.
static void PageInput(VskwBookWork *w, s32 next) {
  // Touch rectangles 0, 1 and 2 are left, right and return, and keys count only when no rectangle
  // was hit. The nextPage set for an arrow is provisional: RunCastPage overwrites it after the
  // turn.
  if (!PrintQueue_IsEmpty(w->queue)) return;
  const s32 touch = VskwBook_ReadTouch(w, w->page);
  const u32 keys = GCTX_HIDGetPressedKeys();
  if (touch == 0 || (touch < 0 && (keys & KEY_LEFT))) {
    w->nextPage = next;
    VskwBook_PlayAnim(w, VSKW_BOOK_LIST_BAR, BAR_LEFT, SEQ_LEFT_PRESSED);
    w->pageSubStep = 220;
    QJL_SndSEPlay(SE_MOVE);
  } else if (touch == 1 || (touch < 0 && (keys & KEY_RIGHT))) {
    w->nextPage = next;
    VskwBook_PlayAnim(w, VSKW_BOOK_LIST_BAR, BAR_RIGHT, SEQ_RIGHT_PRESSED);
    w->pageSubStep = 210;
    QJL_SndSEPlay(SE_MOVE);
  } else if (touch == 2 || (touch < 0 && (keys & KEY_B))) {
    w->nextPage = PAGE_LIST;
    VskwBook_PlayAnim(w, VSKW_BOOK_LIST_BAR, BAR_RETURN, SEQ_RETURN);
    w->pageSubStep = 200;
    QJL_SndSEPlay(SE_BAR);
    w->touchUsed = touch == 2 ? 1 : 0;
    GCTX_HIDSetUsingTouch(touch == 2);
  }
}

void VskwBook_CastInput(VskwBookWork *w) { PageInput(w, PAGE_VOSKEL); }
void VskwBook_VoskelInput(VskwBookWork *w) { PageInput(w, PAGE_CAST); }

// After a turn the creature pages follow each other; page 0 is the co-star's.
static void RunCastPage(VskwBookWork *w, void (*input)(VskwBookWork *)) {
  switch (w->pageSubStep) {
    case 100: input(w); break;
    case 200:
      if (VskwBook_IsActorAnimating(w, VSKW_BOOK_LIST_BAR, BAR_RETURN)) break;
      w->pageStep++;
      w->flags &= ~VSKW_BOOK_FLAG_CAST_LOADED;
      break;
    case 210:
    case 220: {
      const BOOL back = w->pageSubStep == 220;
      if (VskwBook_IsActorAnimating(w, VSKW_BOOK_LIST_BAR, back ? BAR_LEFT : BAR_RIGHT)) break;
      // Moves to the leave entry, which runs next frame and reads nextPage, so the page turn and
      // nextPage must both be settled here. With three creatures, right from page 3 gives page 0
      // and PAGE_CAST; left from page 0 gives page 3 and PAGE_VOSKEL.
      w->pageStep++;
      VskwBook_TurnCastPage(w, back);
      w->nextPage = w->castPage != 0 ? PAGE_VOSKEL : PAGE_CAST;
      break;
    }
    default: break;
  }
}

// Hiding comes before showing, since ShowCast turns on only what this page needs. The page-number
// sprites are kept, as they are reprinted in place. Both arrows get their plain sequence because
// the ring of pages has no end.
void VskwBook_EnterCast(VskwBookWork *w) {
  w->pageStep = 4;
  w->pageSubStep = 100;
  w->page = 1;
  VskwBook_CreateWindows(w, 0, 1);
  VskwBook_PrintCast(w);
  VskwBook_HideActors(w, TRUE);
  VskwBook_ShowCast(w);
  VskwBook_PlaceArrows(w, 1);
  VskwBook_PlayAnim(w, VSKW_BOOK_LIST_BAR, BAR_LEFT, SEQ_LEFT);
  VskwBook_PlayAnim(w, VSKW_BOOK_LIST_BAR, BAR_RIGHT, SEQ_RIGHT);
  // UpdateScroll moves the background only after this page's texts have left the print queue.
  w->flags |= VSKW_BOOK_FLAG_SCROLL_WAITS;
}

void VskwBook_RunCast(VskwBookWork *w) { RunCastPage(w, VskwBook_CastInput); }
void VskwBook_LeaveCast(VskwBookWork *w) { VskwBook_ChangePage(w); }

// Also entered from itself: turning from one creature to the next runs leave and enter again,
// which rebuilds the windows for the new creatureIndex.
void VskwBook_EnterVoskel(VskwBookWork *w) {
  w->pageStep = 7;
  w->pageSubStep = 100;
  w->page = 2;
  VskwBook_CreateWindows(w, 0, 2);
  VskwBook_PrintVoskel(w);
  VskwBook_HideActors(w, TRUE);
  VskwBook_ShowVoskel(w);
  w->flags |= VSKW_BOOK_FLAG_SCROLL_WAITS;
}

void VskwBook_RunVoskel(VskwBookWork *w) { RunCastPage(w, VskwBook_VoskelInput); }
void VskwBook_LeaveVoskel(VskwBookWork *w) { VskwBook_ChangePage(w); }

// ---------------------------------------------------------------- the sequence

void VskwBook_RunSequence(VskwBookWork *w) {
  switch (w->sequenceStep) {
    case 0:
      // With an empty list GetMovie gives -1, the poster index becomes VSKW_BOOK_POSTERS, and
      // LoadPoster refuses it.
      VskwBook_LoadPoster(w, VskwBook_GetPosterGraphicIdx(VskwBook_GetMovie(w, 0)), TRUE);
      w->sequenceStep = 10;
      break;
    case 10:
      if (w->flags & VSKW_BOOK_FLAG_WIPED_IN) w->sequenceStep = 100;
      break;
    case 100:
      if (w->pageStep >= VSKW_BOOK_PAGE_FUNCS) {
        w->sequenceStep = VSKW_BOOK_DONE;
        break;
      }
      sVskwBookPageFuncs[w->pageStep](w);
      // Tested after the call, so a page that asks for -1 ends the program in the same frame.
      if (w->nextPage == -1) w->sequenceStep = VSKW_BOOK_DONE;
      break;
    default: break;
  }
}

// ---------------------------------------------------------------- the process

int VskwBook_Init(QJL_Proc *proc, int *, void *param, void *) {
  // The order matters: the work lives in the child heap, and the menu resources take fonts[0] and
  // the queue, so those come first. Exit undoes it, ending with the work, the heap and the
  // overlay.
  QJL_OvlLoad(VSKW_BOOK_OVERLAY);
  QJL_HeapCreateChild(1, VSKW_BOOK_HEAP, VSKW_BOOK_HEAP_SIZE);
  const HeapID heap = (HeapID)VSKW_BOOK_HEAP;
  auto *w = (VskwBookWork *)QJL_ProcInitSubsystem(proc, sizeof(VskwBookWork), heap);
  std::memset(w, 0, sizeof *w);
  w->heapId = (u16)heap;
  w->param = (ZuridovuBookParam *)param;
  w->chosenMovie = -1;
  // Holds only until InitScreen runs ListMovies, which counts the movies.
  w->movieCount = 20;
  w->castSize = 1;
  w->graphic = VskwBookGraphic_Create(1, heap);
  w->fonts[0] = QJL_FontCreate(FONT_ARCHIVE, 0, 0, FALSE, heap);
  w->fonts[1] = QJL_FontCreate(FONT_ARCHIVE, 3, 0, FALSE, heap);
  w->queue = PrintQueue_CreateDefault(heap);
  w->words = QJL_WordSetSystemCreate(WORD_SLOTS, WORD_CHARS, heap);
  w->menuRes = AppTaskMenuRes_Create(MENU_LAYER, MENU_PALETTE, w->fonts[0], w->queue, heap);
  VskwBook_InitScreen(w);
  StartWipe(w, WIPE_BRIGHTNESS_IN);
  return 1;
}

// Step 0 waits for the opening wipe and then lets the page program start, 1 waits for it to
// finish, 2 and 3 run the closing wipe. Pages, text and sprites are updated in all of them.
int VskwBook_Main(QJL_Proc *, int *, void *, void *work) {
  auto *w = (VskwBookWork *)work;
  int done = 0;
  switch (w->mainStep) {
    case 0:
      if (!QJL_WipeIsFinished()) break;
      w->flags |= VSKW_BOOK_FLAG_WIPED_IN;
      w->mainStep = 1;
      break;
    case 1:
      if (w->sequenceStep == VSKW_BOOK_DONE) w->mainStep = 2;
      break;
    case 2:
      StartWipe(w, WIPE_BRIGHTNESS_OUT);
      w->mainStep = 3;
      break;
    case 3:
      if (QJL_WipeIsFinished()) done = 1;
      break;
    default: done = 1; break;
  }
  // Pages first, so text queued by a page can be printed and flushed in the same frame.
  VskwBook_RunSequence(w);
  VskwBook_UpdateText(w);
  VskwBookGraphic_Update(w->graphic);
  return done;
}

int VskwBook_Exit(QJL_Proc *proc, int *, void *, void *work) {
  auto *w = (VskwBookWork *)work;
  // Returns 0 and runs the queue once per call until it is empty, because queued prints point at
  // window bitmaps that FreeScreen frees.
  if (!PrintQueue_IsEmpty(w->queue)) {
    PrintQueue_Main(w->queue);
    return 0;
  }
  // Written before the work is released. A chosenMovie of -1 arrives as 0xFFFF.
  if (w->param && w->param->result) *w->param->result = (u16)w->chosenMovie;
  VskwBook_FreeMenu(w);
  VskwBook_FreeCast(w);
  // Sprites and windows go before the graphic system they were made in, which is freed further
  // down.
  VskwBook_FreeScreen(w);
  if (w->menuRes) AppTaskMenuRes_Free(w->menuRes);
  if (w->words) QJL_WordSetSystemFree(w->words);
  PrintQueue_Clear(w->queue);
  PrintQueue_Free(w->queue);
  for (QJL_Font *f : w->fonts)
    if (f) QJL_FontFree(f);
  VskwBookGraphic_Free(w->graphic);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(VSKW_BOOK_HEAP);
  QJL_OvlUnload(VSKW_BOOK_OVERLAY);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS VSKW_BOOK_PROC_FUNCTIONS = {VskwBook_Init, VskwBook_Main, VskwBook_Exit};

}  // namespace QZ_NS
