// The battle bag's flow: its lists, the page states and the rules that
// refuse an item. One task of the battle view's task manager runs it; the
// bag frees itself and leaves its result in the caller's record.
#include "m2/b_bag.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bag_save.h"
#include "m2/bg_sys.h"
#include "m2/btlv_effect.h"
#include "m2/btlv_input.h"
#include "m2/cursor_move.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/palette_fade.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/shortcut.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/vsk_data.h"
#include "m2/wipe.h"

namespace QZ_NS {

// Which bag pockets are scanned, and the battle pocket of each pocket bit.
QZ_MACHDATA u8 sBBagScanPockets[BBAG_SCAN_POCKETS] = {};
QZ_ASSET(QZ_GAME_CODE, "b_bag_main_sBBagScanPockets", sBBagScanPockets, "u8")
QZ_MACHDATA u8 sBBagPocketMap[BBAG_POCKET_BITS] = {};
QZ_ASSET(QZ_GAME_CODE, "b_bag_main_sBBagPocketMap", sBBagPocketMap, "u8")

namespace {

enum : u32 {
  SE_DECIDE = 1357,
  SE_BACK = 1362,
  SE_MOVE = 1352,
  SE_MESSAGE = 1351,
  // Both fade slots go in one mask, so the two always start together and a single active-mask test
  // covers them.
  FADE_SLOTS = (1u << BBAG_FADE_SUB_BG) | (1u << BBAG_FADE_SUB_OBJ),
  ITEM_PARAM_BATTLE_USE = 7,
  BATTLE_USE_FIELD_ONLY = 3,
  DEMO_ITEM = 4,
  DEMO_COUNT = 30,
};

} // namespace

// The sounds of the bag's states all pass through here, and any value of notComm other than 1
// silences them.
static void PlaySE(const BBagWork *w, u32 se) {
  if (w->setup->notComm == 1) QJL_SndSEPlay((u16)se);
}

// Without a palette fade this answers FALSE, so the states that wait on a fade move on at once
// instead of waiting forever.
static BOOL FadeRunning(const BBagWork *w) { return w->fade && PaletteFade_GetActiveMask(w->fade) != 0; }

static void StartFade(BBagWork *w, u8 from, u8 to) {
  if (w->fade) PaletteFade_StartFade(w->fade, FADE_SLOTS, 0xFFFF, 0, from, to, 0, BtlvEffect_GetTCBManager());
}

// A missing queue counts as empty, because the printing waits would otherwise never end.
static BOOL QueueEmpty(const BBagWork *w) { return !w->queue || PrintQueue_IsEmpty(w->queue); }

// An out-of-range pocket falls back to 0, which keeps the reads of pocketCursor, pocketScroll and
// lastPage inside their arrays.
static u32 PocketOf(const BBagWork *w) { return w->pocket < BBAG_POCKETS ? w->pocket : 0; }

// ---------------------------------------------------------------- the lists

static BBagItemSlot *PocketList(BBagWork *w, u32 pocket) { return &w->items[pocket * BBAG_POCKET_ITEMS]; }

// Works out the pocket's last page from its item count and pulls the stored page back into range.
// It has to run after the list is filled, since a page kept from an earlier visit may no longer
// exist.
static void LowerStoredPage(BBagWork *w, u32 pocket) {
  BBagSetup *s = w->setup;
  const u32 n = w->itemCount[pocket];
  // Pages count from 0: with six slots a page, 13 items give (13 - 1) / 6 = 2, so pages 0 to 2,
  // while 12 items give 1. The test on n keeps an empty pocket from wrapping below zero.
  w->lastPage[pocket] = (u8)(n ? (n - 1) / BBAG_PAGE_SLOTS : 0);
  if (s->pocketScroll[pocket] < 0 || s->pocketScroll[pocket] > w->lastPage[pocket])
    s->pocketScroll[pocket] = w->lastPage[pocket];
}

// Walks the scanned bag pockets and sorts each held item into battle pockets by its byte in the
// archive table, one bit for each possible destination. Items keep the order in which the bag
// gives them.
void BBagItem_MakePocketLists(BBagWork *w) {
  BBagSetup *s = w->setup;
  u32 bitsLength = QJL_ArcSysGetDataLength(BBAG_POCKET_BITS_ARC, 0);
  u8 *bits = bitsLength ? (u8 *)QJL_ArcSysReadHeapNew(BBAG_POCKET_BITS_ARC, 0, s->heap) : nullptr;
  // If the table can't be read, its length becomes 0, so each item's byte reads as 0 below and all
  // the lists stay empty.
  if (!bits) bitsLength = 0;
  std::memset(w->items, 0, sizeof w->items);
  std::memset(w->itemCount, 0, sizeof w->itemCount);
  for (u32 scan = 0; scan < BBAG_SCAN_POCKETS && s->bag; scan++) {
    for (u32 i = 0;; i++) {
      const BagItem *e = BagSave_GetItemIndexHandle(s->bag, sBBagScanPockets[scan], i);
      // A null entry ends this bag pocket, whereas an entry with no quantity is merely skipped.
      if (!e) break;
      // The save is outside input: ids past the item table are never listed.
      if (e->id == 0 || e->id > BAG_ITEM_LAST || e->quantity == 0) continue;
      const u8 byte = e->id < bitsLength ? bits[e->id] : 0;
      // Bits are tested one by one, so an item can be listed in several pockets: a byte of 5 files
      // it under sBBagPocketMap[0] and sBBagPocketMap[2].
      for (u32 k = 0; k < BBAG_POCKET_BITS; k++) {
        if (!(byte >> k & 1)) continue;
        const u32 pocket = sBBagPocketMap[k];
        // Items that would overfill a pocket are dropped; writing on would run into the next
        // pocket's part of the shared array.
        if (pocket >= BBAG_POCKETS || w->itemCount[pocket] >= BBAG_POCKET_ITEMS) continue;
        PocketList(w, pocket)[w->itemCount[pocket]++] = {e->id, e->quantity};
      }
    }
  }
  if (bits) QJL_HeapFree(bits);
  for (u32 p = 0; p < BBAG_POCKETS; p++) LowerStoredPage(w, p);
}

// Packs the enabled shooter items into pocket 0 without gaps: if only indices 1 and 4 are enabled,
// they take slots 0 and 1.
void BBagItem_MakeShooterList(BBagWork *w) {
  BBagSetup *s = w->setup;
  std::memset(w->items, 0, sizeof w->items);
  std::memset(w->itemCount, 0, sizeof w->itemCount);
  u32 n = 0;
  for (u32 i = 0; i < BBAG_SHOOTER_ITEMS; i++) {
    if (!s->shooterSettings || !ShooterItem_IsEnabled(s->shooterSettings, i)) continue;
    // The count of 1 matters, since BBagItem_GetSlotItem treats an entry with a zero count as
    // empty.
    w->items[n++] = {(u16)ShooterItem_GetItem(i), 1};
  }
  w->itemCount[0] = (u8)n;
  w->lastPage[0] = (u8)(n ? (n - 1) / BBAG_PAGE_SLOTS : 0);
}

// Gives the demo a single fixed entry in the ball pocket and never reads the player's bag.
// StateDemo relies on it being in the first slot of the first page.
void BBagItem_MakeDemoList(BBagWork *w) {
  std::memset(w->items, 0, sizeof w->items);
  std::memset(w->itemCount, 0, sizeof w->itemCount);
  PocketList(w, BBAG_BALL_POCKET)[0] = {DEMO_ITEM, DEMO_COUNT};
  w->itemCount[BBAG_BALL_POCKET] = 1;
  w->lastPage[BBAG_BALL_POCKET] = 0;
}

// Finds the entry behind a slot of the page now shown. Pocket 1, page 2, slot 3 gives index
// BBAG_POCKET_ITEMS + 2 * 6 + 3. A slot outside the page or an index past the array gives null,
// which the two getters below turn into 0.
static const BBagItemSlot *SlotEntry(const BBagWork *w, u32 slot) {
  const u32 pocket = PocketOf(w);
  const s32 page = w->setup->pocketScroll[pocket];
  const u32 index = pocket * BBAG_POCKET_ITEMS + (u32)(page > 0 ? page : 0) * BBAG_PAGE_SLOTS + slot;
  if (slot >= BBAG_PAGE_SLOTS || index >= BBAG_LIST_ITEMS) return nullptr;
  return &w->items[index];
}

// Zero stands for an empty slot, and the pages, buttons and icons all test for it.
u16 BBagItem_GetSlotItem(const BBagWork *w, u32 slot) {
  const BBagItemSlot *e = SlotEntry(w, slot);
  return e && e->item && e->count ? e->item : (u16)0;
}

u16 BBagItem_GetSlotCount(const BBagWork *w, u32 slot) {
  const BBagItemSlot *e = SlotEntry(w, slot);
  return e && e->item && e->count ? e->count : (u16)0;
}

u32 BBagItem_GetShooterCost(u16 item) { return ShooterItem_GetCost(item); }
u16 BBagItem_GetShooterItem(u32 index) { return (u16)ShooterItem_GetItem(index); }

// Points the pocket's stored slot and page at the last used item, so that the chosen-item page
// opens on it. Found at index 14, it gives slot 14 % 6 = 2 on page 14 / 6 = 2. If the item isn't
// in the list, both stay as they were.
void BBagItem_SetCursorToLastItem(BBagWork *w) {
  if (w->lastPocket >= BBAG_POCKETS) return;
  const BBagItemSlot *list = PocketList(w, w->lastPocket);
  for (u32 i = 0; i < BBAG_POCKET_ITEMS; i++) {
    if (list[i].item != w->lastItem) continue;
    w->setup->pocketCursor[w->lastPocket] = (s16)(i % BBAG_PAGE_SLOTS);
    w->setup->pocketScroll[w->lastPocket] = (s16)(i / BBAG_PAGE_SLOTS);
    return;
  }
}

// A last item the bag no longer holds is forgotten; so is one of a pocket
// past the four (the cursor comes from the save).
void BBagItem_CheckLastItem(BBagWork *w) {
  BBagSetup *s = w->setup;
  // The order of the tests matters: the bag is queried only once it is known to exist. Clearing
  // lastItem also turns off the last-item button on the pocket page.
  if (w->lastItem && (w->lastPocket >= BBAG_POCKETS || !s->bag || !BagSave_CheckAmount(s->bag, w->lastItem, 1)))
    w->lastItem = w->lastPocket = 0;
}

// ---------------------------------------------------------------- start

void BBagMain_Start(BBagSetup *s) {
  QJL_TCBMgr *mgr = BtlvEffect_GetTCBManager();
  // With no task to run, the result is written at once as if the player had backed out, and
  // finished is set so that a caller waiting on it goes on.
  if (!mgr) {
    std::fprintf(stderr, "qzport: the battle bag has no task manager to run on; it closes with no item\n");
    s->selectedItem = 0;
    s->itemCost = 0;
    s->pocket = BBAG_BACK_POCKET;
    s->finished = 1;
    return;
  }
  BBagWork *w = (BBagWork *)QJL_HeapAlloc(s->heap, sizeof(BBagWork), TRUE);
  w->setup = s;
  w->fade = BtlvEffect_GetPaletteFade();
  // Minus one marks a resource as not loaded, because 0 can be a real index. BBagObj_Exit frees
  // only entries of 0 or more.
  for (s32 &r : w->charRes) r = -1;
  for (s32 &r : w->plttRes) r = -1;
  for (s32 &r : w->cellRes) r = -1;
  // The shooter and ball modes have no pocket page: they open straight on the items, and backing
  // out of that page ends the bag.
  if (s->mode == BBAG_MODE_SHOOTER) {
    w->page = BBAG_PAGE_ITEMS;
    w->pocket = 0;
    w->state = BBAG_ST_INIT_LAUNCHER;
  } else if (s->mode == BBAG_MODE_BALLS) {
    w->page = BBAG_PAGE_ITEMS;
    w->pocket = BBAG_BALL_POCKET;
    w->state = BBAG_ST_INIT;
  } else {
    w->page = BBAG_PAGE_POCKETS;
    w->pocket = 0;
    w->state = BBAG_ST_INIT;
  }
  if (s->mode == BBAG_MODE_SHOOTER) {
    // The shooter's list is not the bag's, so saved positions mean nothing for it and each pocket
    // starts at its first slot and page.
    for (u32 p = 0; p < BBAG_POCKETS; p++) s->pocketCursor[p] = s->pocketScroll[p] = 0;
  } else {
    for (u32 p = 0; p < BBAG_POCKETS; p++) {
      u16 row = 0, page = 0;
      if (s->cursor) BagCursor_GetBattlePocketPosition(s->cursor, p, &row, &page);
      // The cursor is saved data: a slot past the page's six starts at the
      // first; a page past the pocket's last is lowered with the lists.
      s->pocketCursor[p] = (s16)(row < BBAG_PAGE_SLOTS ? row : 0);
      s->pocketScroll[p] = (s16)(page < 0x8000 ? page : 0x7FFF);
    }
    if (s->cursor) {
      w->lastItem = BagCursor_GetBattleLastItem(s->cursor);
      w->lastPocket = BagCursor_GetBattleLastPocket(s->cursor);
    }
    BBagItem_CheckLastItem(w);
  }
  // From here on the work record belongs to the task, which frees it through BBagMain_Exit; the
  // caller learns the outcome from its own setup record.
  w->task = QJL_TCBMgrAddTask(mgr, BBagMain_Task, w, BBAG_TASK_PRIORITY);
}

// ---------------------------------------------------------------- the states

static u8 ToItemList(BBagWork *w, u8 next) {
  // Parks the target state until the pressed button's animation ends. Despite the name, the target
  // can be any page or a page step. Callers start the animation in the same step; with none
  // running, the wait would pass straight through.
  w->nextState = next;
  return BBAG_ST_WAIT_BUTTON_ANM;
}

// Clears the item and its cost but leaves the setup's pocket alone.
static void EndWithNothing(BBagWork *w) {
  w->setup->selectedItem = 0;
  w->setup->itemCost = 0;
}

// Builds the whole screen within one task step. The lists must exist before anything is drawn,
// since slots, buttons and icons all read them, and the buttons and actors must be created before
// they are placed for the page.
static u8 StateInitCommon(BBagWork *w, BOOL launcher) {
  BBagSetup *s = w->setup;
  w->tasks = QJL_TCBExMgrCreate(s->heap, s->heap, 1, 128);
  BBagMain_InitBG(w);
  BBagMain_LoadGraphics(w);
  BBagMain_InitText(w);
  if (launcher) BBagItem_MakeShooterList(w);
  else if (s->mode == BBAG_MODE_DEMO) BBagItem_MakeDemoList(w);
  else BBagItem_MakePocketLists(w);
  if (launcher) BBagMain_ScrollPage(w, w->page);
  BBagBmp_Init(w);
  BBagBmp_DrawPage(w, w->page);
  BBagAnm_CreateButtons(w);
  BBagAnm_PutPageButtons(w, w->page);
  BBagObj_Init(w);
  BBagObj_SetPage(w, w->page);
  // The caller's flag carries the key cursor's visibility into the bag. It is read before
  // BBagUi_ChangeCursorPage, which decides from it whether to draw the cursor.
  w->keyCursorShown = s->keyCursorFlag && *s->keyCursorFlag == 1;
  BBagUi_CreateCursor(w);
  u32 start = 0;
  if (w->page == BBAG_PAGE_POCKETS) start = w->lastPocket < BBAG_POCKETS ? w->lastPocket : 0;
  BBagUi_ChangeCursorPage(w, w->page, start);
  BBagBmp_TransferPage(w);
  QJL_NetSetIconScreen(0, s->heap);
  StartFade(w, 16, 0);
  if (!launcher && s->mode == BBAG_MODE_BALLS) BBagMain_ScrollPage(w, w->page);
  // Tells BBagMain_Exit that there are resources to release; an end requested before this point
  // frees just the record.
  w->initialised = 1;
  return BBAG_ST_START_WIPE;
}

static u8 StateInit(BBagWork *w) { return StateInitCommon(w, FALSE); }
static u8 StateInitLauncher(BBagWork *w) { return StateInitCommon(w, TRUE); }

static u8 StateStartWipe(BBagWork *w) {
  // The wipe is held back until printing is done, so the page isn't revealed with text still
  // missing.
  if (!QueueEmpty(w)) return BBAG_ST_START_WIPE;
  QJL_WipeSet(4, 1, 1, 0, 6, 1, w->setup->heap);
  return BBAG_ST_WAIT_WIPE;
}

static u8 StateWaitWipe(BBagWork *w) {
  if (!QJL_WipeIsFinished()) return BBAG_ST_WAIT_WIPE;
  // The first input state has to match the page chosen in BBagMain_Start. The demo shows the
  // pocket page, but StateDemo drives it instead of the player.
  switch (w->setup->mode) {
  case BBAG_MODE_DEMO: return BBAG_ST_DEMO;
  case BBAG_MODE_SHOOTER:
  case BBAG_MODE_BALLS: return BBAG_ST_ITEM_PAGE;
  default: return BBAG_ST_POCKET_PAGE;
  }
}

// Returns either the chosen position or a CURSOR_MOVE code. The movement sound is played here, so
// the page states only add sounds for their own actions.
static s32 ReadCursor(BBagWork *w) {
  const s32 r = w->cursor ? CursorMove_Update(w->cursor) : CURSOR_MOVE_NONE;
  if (r == CURSOR_MOVE_MOVED || r == CURSOR_MOVE_SHOWN) PlaySE(w, SE_MOVE);
  return r;
}

// A TRUE answer has already cleared the result, so the calling state only needs to go to the exit.
// It is asked before input is read, so a quit request beats a button pressed in the same step.
static BOOL Quit(BBagWork *w) {
  if (!w->setup->quitRequest) return FALSE;
  EndWithNothing(w);
  return TRUE;
}

static u8 StatePocketPage(BBagWork *w) {
  if (Quit(w)) return BBAG_ST_START_EXIT;
  // Input is ignored while the screen is still fading.
  if (FadeRunning(w)) return BBAG_ST_POCKET_PAGE;
  const s32 r = ReadCursor(w);
  if (r >= 0 && r < (s32)BBAG_POCKETS) {
    PlaySE(w, SE_DECIDE);
    w->pocket = (u8)r;
    BBagAnm_StartButtonAnm(w, BBAG_BTN_POCKET0 + (u32)r);
    return ToItemList(w, BBAG_ST_TO_PAGE1);
  }
  // Position 4 is the last-item button. It jumps past the item page, so the pocket and its stored
  // slot must be set here first. With no last item the press does nothing.
  if (r == 4 && w->lastItem) {
    PlaySE(w, SE_DECIDE);
    w->pocket = (u8)w->lastPocket;
    BBagItem_SetCursorToLastItem(w);
    BBagAnm_StartButtonAnm(w, BBAG_BTN_USE);
    return ToItemList(w, BBAG_ST_TO_PAGE2);
  }
  if (r == 5 || r == CURSOR_MOVE_CANCEL) {
    PlaySE(w, SE_BACK);
    w->setup->selectedItem = 0;
    w->setup->pocket = BBAG_BACK_POCKET;
    BBagAnm_StartButtonAnm(w, BBAG_BTN_BACK);
    return BBAG_ST_START_EXIT;
  }
  return BBAG_ST_POCKET_PAGE;
}

static u8 StateItemPage(BBagWork *w) {
  BBagSetup *s = w->setup;
  if (Quit(w)) return BBAG_ST_START_EXIT;
  if (FadeRunning(w)) return BBAG_ST_ITEM_PAGE;
  const u32 pocket = PocketOf(w);
  const s32 r = ReadCursor(w);
  if (r >= 0 && r < (s32)BBAG_PAGE_SLOTS) {
    // An empty slot is ignored without sound or animation.
    if (!BBagItem_GetSlotItem(w, (u32)r)) return BBAG_ST_ITEM_PAGE;
    PlaySE(w, SE_DECIDE);
    // The chosen-item page and TakeSlot find the item through this stored slot, so it must be
    // written before the page changes.
    s->pocketCursor[pocket] = (s16)r;
    BBagAnm_StartButtonAnm(w, BBAG_BTN_SLOT0 + (u32)r);
    return ToItemList(w, BBAG_ST_TO_PAGE2);
  }
  if (r == 6 || r == CURSOR_MOVE_CANCEL) {
    PlaySE(w, SE_BACK);
    BBagAnm_StartButtonAnm(w, BBAG_BTN_BACK);
    if (s->mode == BBAG_MODE_SHOOTER || s->mode == BBAG_MODE_BALLS) {
      s->selectedItem = 0;
      s->pocket = BBAG_BACK_POCKET;
      return BBAG_ST_START_EXIT;
    }
    return ToItemList(w, BBAG_ST_TO_PAGE0);
  }
  // Pages turn in two ways: by the buttons at positions 7 and 8, or by pushing the cursor left or
  // right where it can't move any further.
  const BOOL button = r == 7 || r == 8;
  if (button || r == CURSOR_MOVE_LEFT_REFUSED || r == CURSOR_MOVE_RIGHT_REFUSED) {
    if (w->lastPage[pocket] == 0) return BBAG_ST_ITEM_PAGE;
    const BOOL back = r == 7 || r == CURSOR_MOVE_LEFT_REFUSED;
    PlaySE(w, SE_DECIDE);
    w->pageStep = back ? -1 : 1;
    // The buttons send the stored slot back to the first; a push with the keys keeps it.
    if (button) s->pocketCursor[pocket] = 0;
    BBagAnm_StartButtonAnm(w, back ? BBAG_BTN_PREV : BBAG_BTN_NEXT);
    return ToItemList(w, BBAG_ST_STEP_PAGE);
  }
  return BBAG_ST_ITEM_PAGE;
}

static u8 OpenUseMessage(BBagWork *w, u32 message) {
  w->usedMessage = message;
  if (w->msg && w->str) QJL_MsgDataLoadStrbuf(w->msg, message, w->str);
  BBagBmp_OpenMessage(w);
  // This is where StateWaitMessageKey goes once the message is dismissed.
  w->nextState = BBAG_ST_CLOSE_MESSAGE;
  return BBAG_ST_PRINT_MESSAGE;
}

// The message a refused item gets, 0 when it is taken.
static u32 RefusalOf(const BBagWork *w, u16 item) {
  const BBagSetup *s = w->setup;
  // The first rule that matches gives the message, so too little energy hides the other reasons.
  // Energy equal to the cost is enough: 4 against a cost of 4 passes, 3 does not.
  if (s->mode == BBAG_MODE_SHOOTER && s->shooterEnergy < BBagItem_GetShooterCost(item)) return BBAG_MSG_NO_ENERGY;
  // The screenKind cases bar the ball pocket as a whole, whichever ball was chosen.
  if (w->pocket == BBAG_BALL_POCKET) {
    switch (s->screenKind) {
    case BBAG_BALL_BARRED: return BBAG_MSG_BARRED;
    case BBAG_BALL_TWO_FOES: return BBAG_MSG_TWO_FOES;
    case BBAG_BALL_NOT_FIRST: return BBAG_MSG_NOT_FIRST;
    case BBAG_BALL_HIDDEN: return BBAG_MSG_HIDDEN;
    case BBAG_BALL_NO_CATCH: return BBAG_MSG_NO_CATCH;
    default: break;
    }
  }
  if (!s->wildBattle && GetItemParam(item, ITEM_PARAM_BATTLE_USE, s->heap) == BATTLE_USE_FIELD_ONLY)
    return BBAG_MSG_NOT_HERE;
  return 0;
}

BOOL BBagMain_CheckUse(BBagWork *w) { return RefusalOf(w, w->setup->selectedItem) == 0; }

// Needs selectedItem to be filled in by TakeSlot beforehand. A refused item leads through the
// message back to the chosen-item page; an accepted one goes to the exit with the result already
// in the setup.
static u8 UseChosen(BBagWork *w) {
  const u32 refusal = RefusalOf(w, w->setup->selectedItem);
  if (!refusal) return BBAG_ST_START_EXIT;
  return OpenUseMessage(w, refusal);
}

// Copies the choice into the caller's record. The cost is nonzero only in shooter mode, because
// other modes spend no energy.
static void TakeSlot(BBagWork *w) {
  BBagSetup *s = w->setup;
  const u32 pocket = PocketOf(w);
  const u16 item = BBagItem_GetSlotItem(w, (u32)s->pocketCursor[pocket]);
  s->selectedItem = item;
  s->pocket = (u8)pocket;
  s->itemCost = (u8)(s->mode == BBAG_MODE_SHOOTER ? BBagItem_GetShooterCost(item) : 0);
}

static u8 StateUsePage(BBagWork *w) {
  if (Quit(w)) return BBAG_ST_START_EXIT;
  const s32 r = ReadCursor(w);
  if (r == 0) {
    PlaySE(w, SE_DECIDE);
    TakeSlot(w);
    BBagAnm_StartButtonAnm(w, BBAG_BTN_USE);
    // There is no wait for the button here: BBagMain_Task steps the animation whatever the state,
    // so it plays on during the message or the fade-out.
    return UseChosen(w);
  }
  if (r == 1 || r == CURSOR_MOVE_CANCEL) {
    PlaySE(w, SE_BACK);
    BBagAnm_StartButtonAnm(w, BBAG_BTN_BACK);
    return ToItemList(w, BBAG_ST_TO_PAGE1);
  }
  return BBAG_ST_USE_PAGE;
}

// Draws the new page first and shows it only when StateWaitPagePrint finds the print queue empty.
// w->page is set now because that later step reads it.
static u8 ToPage(BBagWork *w, u8 page, u8 next) {
  BBagBmp_DrawPage(w, page);
  w->page = page;
  w->nextState = next;
  return BBAG_ST_WAIT_PAGE_PRINT;
}

static u8 StateToPage0(BBagWork *w) { return ToPage(w, BBAG_PAGE_POCKETS, BBAG_ST_POCKET_PAGE); }
static u8 StateToPage1(BBagWork *w) { return ToPage(w, BBAG_PAGE_ITEMS, BBAG_ST_ITEM_PAGE); }
static u8 StateToPage2(BBagWork *w) { return ToPage(w, BBAG_PAGE_CHOSEN, BBAG_ST_USE_PAGE); }

static u8 StateWaitPagePrint(BBagWork *w) {
  if (!QueueEmpty(w)) return BBAG_ST_WAIT_PAGE_PRINT;
  BBagMain_ChangePage(w, w->page);
  return w->nextState;
}

static u8 StateStepPage(BBagWork *w) {
  BBagSetup *s = w->setup;
  const u32 pocket = PocketOf(w);
  // Page steps wrap at both ends. With a last page of 2, stepping on from 2 gives 3 and so 0, and
  // stepping back from 0 gives -1 and so 2.
  s32 page = s->pocketScroll[pocket] + w->pageStep;
  if (page > (s32)w->lastPage[pocket]) page = 0;
  else if (page < 0) page = w->lastPage[pocket];
  s->pocketScroll[pocket] = (s16)page;
  BBagBmp_DrawSlots(w);
  BBagBmp_PrintPageNumber(w);
  return BBAG_ST_WAIT_STEP_PAGE;
}

static u8 StateWaitStepPage(BBagWork *w) {
  if (!QueueEmpty(w)) return BBAG_ST_WAIT_STEP_PAGE;
  // Window text, icons and buttons change together only after printing ends, so the old icons
  // never stand beside the new names.
  BBagBmp_TransferPage(w);
  BBagObj_SetPage(w, BBAG_PAGE_ITEMS);
  BBagAnm_PutPageButtons(w, BBAG_PAGE_ITEMS);
  return BBAG_ST_ITEM_PAGE;
}

static u8 StateCloseMessage(BBagWork *w) {
  BBagBmp_CloseMessage(w);
  return BBAG_ST_USE_PAGE;
}

static u32 MessageKeys(void) { return KEY_A | KEY_B; }

static u8 StatePrintMessage(BBagWork *w) {
  PrintStream *p = w->printer;
  // With no print stream there is nothing to wait for, so the key wait follows at once.
  if (!p) return BBAG_ST_WAIT_MESSAGE_KEY;
  switch (PrintStream_GetState(p)) {
  case STREAM_DONE:
    PrintStream_Delete(p);
    // Cleared because BBagMain_Exit deletes any printer still set and would otherwise delete this
    // one twice.
    w->printer = nullptr;
    return BBAG_ST_WAIT_MESSAGE_KEY;
  case STREAM_WAITING:
    if ((GCTX_HIDGetPressedKeys() & MessageKeys()) || QJL_HIDIsTouchPressed()) {
      PlaySE(w, SE_MESSAGE);
      PrintStream_Continue(p);
    }
    break;
  default:
    // Holding a key or the screen speeds the text up, and letting go restores its pace. The check
    // repeats at each step, so the player can change speed in mid-message.
    if ((GCTX_HIDGetHeldKeys() & MessageKeys()) || QJL_HIDIsTouchHeld()) PrintStream_SetFastWait(p, 0);
    else PrintStream_ClearFast(p);
    break;
  }
  return BBAG_ST_PRINT_MESSAGE;
}

static u8 StateWaitMessageKey(BBagWork *w) {
  if (Quit(w)) return BBAG_ST_START_EXIT;
  // Takes a new press, not a held key, so holding a button to hurry the text doesn't also dismiss
  // the message.
  if ((GCTX_HIDGetPressedKeys() & MessageKeys()) || QJL_HIDIsTouchPressed()) return w->nextState;
  return BBAG_ST_WAIT_MESSAGE_KEY;
}

static u8 StateWaitButtonAnm(BBagWork *w) { return w->anm.running ? (u8)BBAG_ST_WAIT_BUTTON_ANM : w->nextState; }

// The capture demo: the finger touches, then lets go, on each step.
static u8 StateDemo(BBagWork *w) {
  BBagSetup *s = w->setup;
  const BOOL touched = BtlvFingerCursor_IsTouched(w->finger) != 0;
  // Even steps wait for the finger's touch and press a button; odd steps change the page. Each
  // sets DEMO as the state to return to, so the waits come back here with demoStep already
  // advanced.
  switch (w->demoStep) {
  case 0:
    if (!touched) break;
    w->pocket = BBAG_BALL_POCKET;
    BBagAnm_StartButtonAnm(w, (u32)BBAG_BTN_POCKET0 + (u32)BBAG_BALL_POCKET);
    w->demoStep++;
    w->nextState = BBAG_ST_DEMO;
    return BBAG_ST_WAIT_BUTTON_ANM;
  case 1:
    w->demoStep++;
    return ToPage(w, BBAG_PAGE_ITEMS, BBAG_ST_DEMO);
  case 2:
    if (!touched) break;
    s->pocketCursor[BBAG_BALL_POCKET] = 0;
    BBagAnm_StartButtonAnm(w, BBAG_BTN_SLOT0);
    w->demoStep++;
    w->nextState = BBAG_ST_DEMO;
    return BBAG_ST_WAIT_BUTTON_ANM;
  case 3:
    w->demoStep++;
    return ToPage(w, BBAG_PAGE_CHOSEN, BBAG_ST_DEMO);
  case 4:
    if (!touched) break;
    TakeSlot(w);
    s->pocket = BBAG_BALL_POCKET;
    s->itemCost = 0;
    BBagAnm_StartButtonAnm(w, BBAG_BTN_USE);
    w->demoStep++;
    w->nextState = BBAG_ST_DEMO;
    return BBAG_ST_WAIT_BUTTON_ANM;
  default:
    // Reached once the use button's animation is over; the demo's item passes the same refusal
    // rules as a player's choice.
    return UseChosen(w);
  }
  return BBAG_ST_DEMO;
}

static u8 StateStartExit(BBagWork *w) {
  StartFade(w, 0, 16);
  return BBAG_ST_WAIT_FADE_OUT;
}

static u8 StateWaitFadeOut(BBagWork *w) { return FadeRunning(w) ? BBAG_ST_WAIT_FADE_OUT : BBAG_ST_EXIT; }

typedef u8 (*BBagState)(BBagWork *w);
// Indexed by the state number, so the handlers must stand in the order of the BBAG_ST values.
// BBAG_ST_EXIT is the table's size and has no handler.
QZ_MACHDATA static BBagState sBBagStates[BBAG_ST_EXIT] = {
    StateInit,        StateInitLauncher, StateStartWipe,      StateWaitWipe,      StatePocketPage,
    StateItemPage,    StateUsePage,      StateToPage0,        StateToPage1,       StateToPage2,
    StateWaitPagePrint, StateStepPage,   StateWaitStepPage,   StateCloseMessage,  StatePrintMessage,
    StateWaitMessageKey, StateWaitButtonAnm, StateDemo,       StateStartExit,     StateWaitFadeOut,
};

// Each step runs one state, and its return value becomes the state for the next step. The tasks,
// button animation and window updates follow, so an animation started by a state begins in the
// same step.
void BBagMain_Task(QJL_TCB *, void *work) {
  BBagWork *w = (BBagWork *)work;
  BBagSetup *s = w->setup;
  // Checked ahead of the state, so an immediate end interrupts any wait, fade or message.
  if (s->immediateEnd) {
    EndWithNothing(w);
    w->state = BBAG_ST_EXIT;
  } else if (w->state < BBAG_ST_EXIT) {
    w->state = sBBagStates[w->state](w);
  }
  if (w->state == BBAG_ST_EXIT) {
    BBagMain_Exit(w);
    // The record may be gone by now, so nothing after this may touch it. If the exit had to wait,
    // the state is still BBAG_ST_EXIT and the next step tries again.
    return;
  }
  if (w->tasks) QJL_TCBExMgrUpdate(w->tasks);
  BBagAnm_MainButtonAnm(w);
  BBagBmp_FlushWindows(w);
}

// ---------------------------------------------------------------- the end

BOOL BBagMain_Exit(BBagWork *w) {
  BBagSetup *s = w->setup;
  if (w->initialised) {
    // An immediate end drops pending printing and forces the wipe to finish; a normal end waits
    // for both.
    if (s->immediateEnd) {
      if (w->queue) PrintQueue_Clear(w->queue);
      if (!QJL_WipeIsFinished()) QJL_WipeForceEnd();
    } else if (!QueueEmpty(w) || !QJL_WipeIsFinished()) {
      return FALSE;
    }
    if (w->printer) PrintStream_Delete(w->printer);
    w->printer = nullptr;
    BBagAnm_DeleteButtons(w);
    // Must come before BBagUi_DeleteCursor: it deletes the key cursor's actors through appCursor,
    // which that call frees and clears.
    BBagObj_Exit(w);
    BBagBmp_Exit(w);
    BBagMain_ExitText(w);
    BBagMain_ExitBG(w);
    if (w->tasks) QJL_TCBExMgrFree(w->tasks);
    w->tasks = nullptr;
    BBagUi_DeleteCursor(w);
    // Hands the key cursor's visibility back through the flag it was read from.
    if (s->keyCursorFlag) *s->keyCursorFlag = w->keyCursorShown ? 1 : 0;
  }
  // Set only after everything is released, so a caller that sees it can reuse what the bag was
  // holding.
  s->finished = 1;
  // The task goes before its work record, which it would otherwise still point to.
  if (w->task) QJL_TCBRemove(w->task);
  QJL_HeapFree(w);
  return TRUE;
}

} // namespace QZ_NS
