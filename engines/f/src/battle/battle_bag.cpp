// The battle's bag screen: the bag regrouped into four battle pockets, a
// page of six at a time; what may be used is decided here, healing items
// and balls are handed back to the caller, battle items used at once.
#include "f/battle_bag.h"

#include <cstring>

#include "base/machine_mem.h"
#include "f/bag.h"
#include "f/battle_context.h"
#include "f/battle_item_use.h"
#include "f/battle_sub_menu_cursor.h"
#include "f/battle_sub_menu_messages.h"
#include "f/battle_subscreen.h"
#include "f/battle_system.h"
#include "f/battler_data.h"
#include "f/font.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/message_bank.h"
#include "f/palette.h"
#include "f/party.h"
#include "f/sound_effects.h"
#include "f/sprite_system.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/touch_screen.h"
#include "f/voskel.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: the battle pocket of each bit of an item's
// battle-pocket mask (the fifth is 0), and each screen's touch rectangles
// in its buttons' order, a top of 0xFF closing the list.
QZ_MACHDATA static u8 sBattlePocketIndexes[BATTLE_POCKET_COUNT];
QZ_ASSET(QZ_GAME_CODE, "battle_bag_sBattlePocketIndexes", sBattlePocketIndexes, "u8")
QZ_MACHDATA static TouchScreenHitTable sMenuTouchRects[7];
QZ_ASSET(QZ_GAME_CODE, "battle_bag_sMenuTouchRects", sMenuTouchRects, "u8")
QZ_MACHDATA static TouchScreenHitTable sPocketMenuTouchRects[10];
QZ_ASSET(QZ_GAME_CODE, "battle_bag_sPocketMenuTouchRects", sPocketMenuTouchRects, "u8")
QZ_MACHDATA static TouchScreenHitTable sUseItemMenuTouchRects[3];
QZ_ASSET(QZ_GAME_CODE, "battle_bag_sUseItemMenuTouchRects", sUseItemMenuTouchRects, "u8")

namespace {

constexpr u16 kSoundPress = 1501;
constexpr u32 kMessageArchive = 26, kMessageBank = 2, kFieldBank = 213, kFont = 2;
constexpr u16 kFadeBuffers = 10, kFadeAll = 0xFFFF;
constexpr s8 kFadeDelay = -8;
constexpr u8 kFadeBlack = 16, kNoPrinter = 0xFF;
constexpr u32 kBagPockets = 8, kParamBattlePockets = 13, kParamKind = 7, kKindNoTarget = 3;
constexpr u16 kItemGuardSpec = 55, kBlockingMove = 373;
// kNoBoxWithRoom is the box number that TryUseItem reads as "every box is full".
constexpr u32 kBattleTypeTrainer = 0x1, kBattleTypeCatchTutorial = 0x400, kNoBoxWithRoom = 18;
constexpr u32 kContextPartySlot = 2;

enum : u32 {
  MSG_NO_EFFECT = 34, MSG_BOTH_OPPONENTS = 44, MSG_NO_ROOM = 45, MSG_BLOCKED = 46, MSG_SEMI_INVULNERABLE = 47,
  MSG_SUBSTITUTE = 48, MSG_NOT_NOW = 36,
};

// Buttons of the press animation.
enum : u8 {
  // The pocket buttons are 0 to 3, the same as their touch indexes, and 6 to 11 belong to the six
  // item slots. Touch and button numbers part on the later screens: the pocket screen's back
  // rectangle is 8, its button 14.
  BUTTON_LAST_USED = 4, BUTTON_CANCEL = 5, BUTTON_SLOT = 6, BUTTON_PREVIOUS = 12, BUTTON_NEXT = 13,
  BUTTON_BACK = 14, BUTTON_USE = 15, BUTTON_USE_BACK = 16,
};

// Touch index of each screen's way back, in the order of the screen numbers. ReadInput uses it to
// turn the back key into a press of that button.
const u8 kCancelIndex[BATTLE_BAG_SCREEN_COUNT] = {5, 8, 1};

const TouchScreenHitTable *TouchRects(u8 screen) {
  switch (screen) {
    case BATTLE_BAG_SCREEN_MENU: return sMenuTouchRects;
    case BATTLE_BAG_SCREEN_POCKET: return sPocketMenuTouchRects;
    default: return sUseItemMenuTouchRects;
  }
}

// Gives a button index in the order of the screen's touch rectangles, whether it came from the
// touch screen or the cursor. Touch goes first and hides the cursor, and keys are not looked at in
// that frame.
s32 ReadInput(BattleBag *bb, u8 screen) {
  const s32 touched = TouchScreen_CheckRectanglePressed(TouchRects(screen));
  if (touched >= 0) {
    BattleBagSprites_DisableCursor(bb);
    return touched;
  }
  if (!bb->cursor) return BATTLE_SUB_MENU_NONE;
  const s32 key = BattleSubMenuCursorTick(bb->cursor);
  return key == BATTLE_SUB_MENU_BACK ? kCancelIndex[screen] : key;
}

// Starts the press animation and parks the real destination in nextState. The screen change waits
// until BattleBagTask_ScreenTransition sees the animation far enough along.
u8 Transition(BattleBag *bb, u8 button, u8 next) {
  Sound_PlayEffect(kSoundPress);
  BattleBagButtons_PressButton(bb, button, 0);
  bb->nextState = next;
  return BATTLE_BAG_STATE_SCREEN_TRANSITION;
}

// Without palette data no fade counts as running, so states that wait for one go on instead of
// hanging.
bool FadeRuns(BattleBag *bb) { return bb->paletteData && PaletteData_GetSelectedBuffersMask(bb->paletteData) != 0; }
void Fade(BattleBag *bb, u8 from, u8 to) {
  if (bb->paletteData) PaletteData_StartFade(bb->paletteData, kFadeBuffers, kFadeAll, kFadeDelay, from, to, 0);
}

// Old windows are cleared before the new background is shown, and the new ones exist before text
// is printed into them. The cursors come last, after bb->screen names the new screen.
void ChangeScreen(BattleBag *bb, u8 screen) {
  BattleBagButtons_InitializeButtons(bb, screen);
  BattleBagText_ClearScreenWindows(bb);
  BattleBagGraphics_ShowScreen(bb, screen);
  BattleBagText_InitializeScreenWindows(bb, screen);
  BattleBagText_ChangeScreen(bb, screen);
  BattleBagSprites_SetupScreen(bb, screen);
  bb->screen = screen;
  BattleBagSprites_SetupCursor(bb, screen);
  BattleBagSprites_SetupCatchTutorialCursor(bb, screen);
}

// `errorString` = message `id` of `loader`, through the template.
void Format(BattleBag *bb, MessageLoader *loader, u32 id) {
  // Without a loader or a buffer errorString keeps what it held. Names the message needs must
  // already be in the template at this point.
  if (!loader || !bb->errorString) return;
  String *src = MessageLoader_GetNewString(loader, id);
  if (!src) return;
  if (bb->stringTemplate) StringTemplate_Format(bb->stringTemplate, bb->errorString, src);
  else String_Copy(bb->errorString, src);
  String_Free(src);
}

// Begins the refusal path: the text prints, a key or tap is awaited, the screen is redrawn, and
// the player is back at the use screen.
u8 Refuse(BattleBag *bb) {
  BattleBagText_DisplayMessage(bb);
  bb->nextState = BATTLE_BAG_STATE_CLEAR_ERROR_MESSAGE;
  return BATTLE_BAG_STATE_AWAITING_TEXT;
}

// Called for battle items alone. Balls and healing items leave with selectedItem set and are not
// taken from the bag here.
void SpendItem(BattleBag *bb) {
  BattleBagContext *c = bb->context;
  BattleSystem *sys = c->battleSystem;
  Bag_TryRemoveItem(c->bag, c->selectedItem, 1, c->heapID);
  if (sys->bagCursor) Bag_SetLastBattleItemUsed(sys->bagCursor, c->selectedItem, bb->currentPocket);
}

// What the chosen item leads to: the exit, or its refusal's message.
u8 TryUseItem(BattleBag *bb) {
  BattleBagContext *c = bb->context;
  BattleSystem *sys = c->battleSystem;
  switch (bb->currentPocket) {
    case BATTLE_POCKET_BALLS: {
      // 0 means nothing speaks against the ball. The first reason that holds is the one shown.
      u32 message = 0;
      if (c->bothOpponentsPresent) message = MSG_BOTH_OPPONENTS;
      else if (c->opponentSemiInvulnerable) message = MSG_SEMI_INVULNERABLE;
      else if (c->opponentBehindSubstitute) message = MSG_SUBSTITUTE;
      else if (Party_GetCurrentCount(BattleSystem_GetParty(sys, c->battler)) >= PARTY_SIZE_MAX &&
               PCBoxes_FirstEmptyBox((PCBoxes *)sys->pcBoxes) == kNoBoxWithRoom)
        message = MSG_NO_ROOM;
      // The ball is neither thrown nor removed here; the caller finds it in selectedItem.
      if (!message) return BATTLE_BAG_STATE_EXIT;
      Format(bb, bb->messageLoader, message);
      return Refuse(bb);
    }
    case BATTLE_POCKET_BATTLE_ITEMS: {
      const u32 kind = (u32)Item_LoadParam(c->selectedItem, kParamKind, c->heapID);
      const u8 slot = BattleBagTask_GetSelectedPartySlot(bb);
      // While itemBlockTurns is nonzero battle items are refused, except Guard Spec and the kind
      // that has no target.
      if (c->itemBlockTurns && c->selectedItem != kItemGuardSpec && kind != kKindNoTarget) {
        if (bb->stringTemplate) {
          StringTemplate_SetNickname(bb->stringTemplate, 0,
                                     Voskel_GetBoxVoskel(BattleSystem_GetPartyVoskel(sys, c->battler, slot)));
          StringTemplate_SetMoveName(bb->stringTemplate, 1, kBlockingMove);
        }
        Format(bb, bb->messageLoader, MSG_BLOCKED);
        return Refuse(bb);
      }
      // The item takes effect at once, and is spent only when the call reports success.
      if (BattleSystem_UseBagItem(sys, c->battler, slot, 0, c->selectedItem)) {
        SpendItem(bb);
        return BATTLE_BAG_STATE_EXIT;
      }
      if (kind != kKindNoTarget) {
        Format(bb, bb->messageLoader, MSG_NO_EFFECT);
        return Refuse(bb);
      }
      // A no-target item that had no effect through the call above is still spent outside trainer
      // battles, and the bag closes with it selected. In a trainer battle it is refused and kept.
      if (!(BattleSystem_GetBattleType(sys) & kBattleTypeTrainer)) {
        SpendItem(bb);
        return BATTLE_BAG_STATE_EXIT;
      }
      // This message lives in another bank, so a loader is opened just for it. It can go right
      // after Format, since the text has been written to errorString by then.
      MessageLoader *field = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, kMessageArchive, kFieldBank, c->heapID);
      if (bb->stringTemplate) StringTemplate_SetPlayerName(bb->stringTemplate, 0, c->trainerInfo);
      Format(bb, field, MSG_NOT_NOW);
      if (field) MessageLoader_Free(field);
      return Refuse(bb);
    }
    default: return BATTLE_BAG_STATE_EXIT;
  }
}

u8 UseChosen(BattleBag *bb) {
  BattleBagContext *c = bb->context;
  // selectedItem has to be set before TryUseItem, which reads it. A refusal leaves it set;
  // cancelling on the menu resets it to 0.
  c->selectedItem = BattleBag_GetItem(bb, c->pocketSlot[bb->currentPocket]);
  c->selectedPocket = bb->currentPocket;
  Sound_PlayEffect(kSoundPress);
  BattleBagButtons_PressButton(bb, BUTTON_USE, 0);
  return TryUseItem(bb);
}

// ---------------------------------------------------------------- states

u8 BattleBagTask_Initialize(BattleBag *bb) {
  BattleBagContext *c = bb->context;
  G2S_BlendNone();
  bb->cursor = MakeBattleSubMenuCursor(c->heapID);
  BattleSubMenu_OpenMessages(kMessageBank, c->heapID, &bb->messageLoader, &bb->stringTemplate, &bb->errorString);
  bb->fontSpecialChars = FontSpecialChars_Init(15, 14, 0, c->heapID);
  bb->textPrinterId = kNoPrinter;
  Font_InitManager(kFont, c->heapID);
  BagCursor *cursor = c->battleSystem->bagCursor;
  // The remainder keeps a remembered category within the four pockets; with no bag cursor the
  // first one is taken.
  bb->currentPocket = cursor ? (u8)(BagCursor_GetBattleCurrentCategory(cursor) % BATTLE_POCKET_NONE) : 0;
  // Comes before the drawing steps, because it fills the item lists and page limits of the bag.
  BattleBag_Init(bb);
  BattleBagGraphics_Initialize(bb);
  BattleBagButtons_InitializeButtons(bb, BATTLE_BAG_SCREEN_MENU);
  BattleBagText_InitializeWindows(bb);
  BattleBagGraphics_ShowScreen(bb, BATTLE_BAG_SCREEN_MENU);
  BattleBagText_InitializeScreenWindows(bb, BATTLE_BAG_SCREEN_MENU);
  BattleBagText_ChangeScreen(bb, BATTLE_BAG_SCREEN_MENU);
  BattleBagSprites_InitializeSprites(bb);
  BattleBagSprites_SetupScreen(bb, BATTLE_BAG_SCREEN_MENU);
  bb->screen = BATTLE_BAG_SCREEN_MENU;
  // Restores the cursor if it was showing when this context's bag last closed, as TearDown
  // recorded it.
  if (c->cursorVisible && bb->cursor) SetBattleSubMenuCursorVisibility(bb->cursor, 1);
  BattleBagSprites_SetupCursor(bb, BATTLE_BAG_SCREEN_MENU);
  BattleBagSprites_SetupCatchTutorialCursor(bb, BATTLE_BAG_SCREEN_MENU);
  // The fade in from black has only been started here. The menu and the tutorial ignore input
  // until FadeRuns says it is over.
  Fade(bb, kFadeBlack, 0);
  return c->isCatchTutorial ? BATTLE_BAG_STATE_CATCH_TUTORIAL : BATTLE_BAG_STATE_MENU_SCREEN;
}

u8 BattleBagTask_MenuScreen(BattleBag *bb) {
  constexpr u8 stay = BATTLE_BAG_STATE_MENU_SCREEN;
  if (FadeRuns(bb)) return stay;
  BattleBagContext *c = bb->context;
  const s32 in = ReadInput(bb, BATTLE_BAG_SCREEN_MENU);
  // The four pocket buttons share their numbers with the pockets, so the input serves as both.
  if (in >= 0 && in < BATTLE_POCKET_NONE) {
    bb->currentPocket = (u8)in;
    return Transition(bb, (u8)in, BATTLE_BAG_STATE_SETUP_POCKET_SCREEN);
  }
  if (in == BUTTON_LAST_USED) {
    if (!c->lastUsedItem) return stay;
    // The pocket must be set before BattleBag_SetLastUsedPocket, which searches in it. Going
    // straight to the use screen skips the pocket screen, yet its back button still finds the
    // right pocket and page.
    bb->currentPocket = c->lastUsedItemPocket % BATTLE_POCKET_NONE;
    BattleBag_SetLastUsedPocket(bb);
    return Transition(bb, BUTTON_LAST_USED, BATTLE_BAG_STATE_SETUP_USE_ITEM_SCREEN);
  }
  if (in == BUTTON_CANCEL) {
    // A zero item does more than tell the caller nothing was chosen: TearDown then leaves the
    // remembered pocket places alone.
    c->selectedItem = 0;
    c->selectedPocket = BATTLE_POCKET_NONE;
    Sound_PlayEffect(kSoundPress);
    BattleBagButtons_PressButton(bb, BUTTON_CANCEL, 0);
    return BATTLE_BAG_STATE_EXIT;
  }
  return stay;
}

u8 BattleBagTask_PocketMenuScreen(BattleBag *bb) {
  constexpr u8 stay = BATTLE_BAG_STATE_POCKET_SCREEN;
  const u8 pocket = bb->currentPocket;
  const s32 in = ReadInput(bb, BATTLE_BAG_SCREEN_POCKET);
  if (in >= 0 && in < BATTLE_BAG_ITEMS_PER_PAGE) {
    // An empty slot swallows the press without sound or animation.
    if (!BattleBag_GetItem(bb, (u32)in)) return stay;
    // UseChosen looks the item up again through this slot. Slot 3, for example, animates button 6
    // + 3 = 9.
    bb->context->pocketSlot[pocket] = (u8)in;
    return Transition(bb, (u8)(BUTTON_SLOT + in), BATTLE_BAG_STATE_SETUP_USE_ITEM_SCREEN);
  }
  if (in == 6 || in == 7) {
    // pocketMaxPage is the index of the last page, so 0 means one page and nothing to turn.
    if (bb->pocketMaxPage[pocket] == 0) return stay;
    // The turn itself happens in BattleBagTask_ChangePocketPage, after the press animation.
    bb->pageStep = in == 6 ? -1 : 1;
    return Transition(bb, in == 6 ? BUTTON_PREVIOUS : BUTTON_NEXT, BATTLE_BAG_STATE_CHANGE_POCKET_PAGE);
  }
  if (in == 8) return Transition(bb, BUTTON_BACK, BATTLE_BAG_STATE_SETUP_MENU_SCREEN);
  return stay;
}

u8 BattleBagTask_UseItemScreen(BattleBag *bb) {
  switch (ReadInput(bb, BATTLE_BAG_SCREEN_USE_ITEM)) {
    case 0: return UseChosen(bb);
    // Goes back to the pocket screen even when the last-used button led here.
    case 1: return Transition(bb, BUTTON_USE_BACK, BATTLE_BAG_STATE_SETUP_POCKET_SCREEN);
    default: return BATTLE_BAG_STATE_USE_ITEM_SCREEN;
  }
}

// Screen and following state are fixed at compile time, so each instance fits the state table as a
// plain function.
template <u8 screen, u8 next>
u8 SetupScreen(BattleBag *bb) {
  ChangeScreen(bb, screen);
  return next;
}

u8 BattleBagTask_ChangePocketPage(BattleBag *bb) {
  BattleBagContext *c = bb->context;
  const u8 pocket = bb->currentPocket, last = bb->pocketMaxPage[pocket];
  // Signed, so that going back from page 0 gives -1 and wraps to the last page. With a last page
  // of 2, forward from 2 gives 3 and wraps to 0.
  const s32 page = (s32)c->pocketPage[pocket] + bb->pageStep;
  c->pocketPage[pocket] = page < 0 ? last : page > last ? 0 : (u8)page;
  // The old slot could be empty on a shorter page, so the selection returns to the top.
  c->pocketSlot[pocket] = 0;
  BattleBagText_PrintAllPocketItemInfo(bb);
  BattleBagText_PrintPocketPageNums(bb);
  BattleBagSprites_SetupScreen(bb, bb->screen);
  BattleBagButtons_InitializeButtons(bb, bb->screen);
  BattleBagSprites_SetupCursor(bb, bb->screen);
  return BATTLE_BAG_STATE_POCKET_SCREEN;
}

// Redraws the current screen under the message. bb->screen has not changed, and a refusal arises
// on the use screen, hence the fixed return state.
u8 BattleBagTask_ClearErrorMessage(BattleBag *bb) {
  BattleBagText_ClearScreenWindows(bb);
  BattleBagGraphics_ShowScreen(bb, bb->screen);
  BattleBagText_InitializeScreenWindows(bb, bb->screen);
  BattleBagText_ChangeScreen(bb, bb->screen);
  return BATTLE_BAG_STATE_USE_ITEM_SCREEN;
}

u8 BattleBagTask_AwaitingTextFinish(BattleBag *bb) {
  return Text_IsPrinterActive(bb->textPrinterId) ? (u8)BATTLE_BAG_STATE_AWAITING_TEXT
                                                 : (u8)BATTLE_BAG_STATE_AWAITING_INPUT;
}

u8 BattleBagTask_AwaitingInput(BattleBag *bb) {
  // Either button or a tap dismisses the message; nextState was set by Refuse.
  if ((gSystem.pressedKeys & (PAD_BUTTON_A | PAD_BUTTON_B)) || TouchScreen_Tapped()) return bb->nextState;
  return BATTLE_BAG_STATE_AWAITING_INPUT;
}

// The press animation has shown its second frame.
u8 BattleBagTask_ScreenTransition(BattleBag *bb) {
  // Moves on at once when no animation is running. Otherwise BattleBagButtons_Tick, called after
  // each state, has to bring the step to 2.
  return bb->buttonBusy && bb->buttonStep < 2 ? (u8)BATTLE_BAG_STATE_SCREEN_TRANSITION : bb->nextState;
}

// The catching tutorial chooses a ball by itself, a step each time the
// pointing hand has dropped (none shown: at once).
u8 BattleBagTask_CatchTutorial(BattleBag *bb) {
  constexpr u8 stay = BATTLE_BAG_STATE_CATCH_TUTORIAL;
  // tutorialState counts 0 to 4. Even steps press a button once the hand has dropped, odd ones
  // change the screen: pocket, pocket screen, first slot, use screen, use. Transition returns to
  // this state each time.
  if (FadeRuns(bb)) return stay;
  const bool dropped = !bb->indicator || Indicator_GetHasDropped(bb->indicator);
  BattleBagContext *c = bb->context;
  // Between the presses, the next screen.
  if (bb->tutorialState & 1) {
    ChangeScreen(bb, bb->tutorialState == 1 ? BATTLE_BAG_SCREEN_POCKET : BATTLE_BAG_SCREEN_USE_ITEM);
    bb->tutorialState++;
    return stay;
  }
  if (!dropped) return stay;
  // The tutorial takes the top slot of the ball pocket's page, whatever was remembered.
  c->pocketSlot[BATTLE_POCKET_BALLS] = 0;
  switch (bb->tutorialState++) {
    case 0:
      bb->currentPocket = BATTLE_POCKET_BALLS;
      return Transition(bb, BATTLE_POCKET_BALLS, stay);
    case 2: return Transition(bb, BUTTON_SLOT, stay);
    default: return UseChosen(bb);
  }
}

// Only starts the fade to black. The finishing state waits for its end before anything is freed.
u8 BattleBagTask_Exit(BattleBag *bb) {
  Fade(bb, 0, kFadeBlack);
  return BATTLE_BAG_STATE_FINISH;
}

// Frees what BattleBagTask_Initialize made, so it must not run before that state has. The context
// belongs to the caller and outlives bb.
void TearDown(SysTask *task, BattleBag *bb) {
  BattleBagContext *c = bb->context;
  BattleBagSprites_CleanupSprites(bb);
  BattleBagText_ClearWindows(bb);
  BattleSubMenu_CloseMessages(&bb->messageLoader, &bb->stringTemplate, &bb->errorString);
  if (bb->fontSpecialChars) FontSpecialChars_Free(bb->fontSpecialChars);
  BattleBagGraphics_Cleanup(bb);
  if (bb->cursor) {
    // Read before the cursor is deleted, so the next bag opened with this context can show it
    // again.
    c->cursorVisible = IsBattleSubMenuCursorVisible(bb->cursor);
    DeleteBattleSubMenuCursor(bb->cursor);
  }
  Font_Free(kFont);
  // Places are remembered only when an item was chosen; after a cancel the bag cursor keeps its
  // earlier ones.
  if (BagCursor *cursor = c->battleSystem->bagCursor; cursor && c->selectedItem) {
    for (u32 p = 0; p < BATTLE_POCKET_COUNT; p++)
      BagCursor_SetBattleCategoryPosition(cursor, p, c->pocketSlot[p], c->pocketPage[p]);
    BagCursor_SetBattleCurrentCategory(cursor, bb->currentPocket);
  }
  // The task is ended before its parameter is freed, and isFinished is set last, when nothing of
  // the screen is left.
  SysTask_Done(task);
  Heap_Free(bb);
  c->isFinished = 1;
}

bool BattleBagTask_FinishTask(SysTask *task, BattleBag *bb) {
  if (FadeRuns(bb)) return false;
  TearDown(task, bb);
  return true;
}

using State = u8 (*)(BattleBag *);
// Indexed by bb->state, so the order must follow the BATTLE_BAG_STATE values.
// BATTLE_BAG_STATE_FINISH is the table's length and has no entry; the tick handles it apart.
QZ_MACHDATA State kStates[BATTLE_BAG_STATE_FINISH] = {
    BattleBagTask_Initialize,
    BattleBagTask_MenuScreen,
    BattleBagTask_PocketMenuScreen,
    BattleBagTask_UseItemScreen,
    SetupScreen<BATTLE_BAG_SCREEN_MENU, BATTLE_BAG_STATE_MENU_SCREEN>,
    SetupScreen<BATTLE_BAG_SCREEN_POCKET, BATTLE_BAG_STATE_POCKET_SCREEN>,
    SetupScreen<BATTLE_BAG_SCREEN_USE_ITEM, BATTLE_BAG_STATE_USE_ITEM_SCREEN>,
    BattleBagTask_ChangePocketPage,
    BattleBagTask_ClearErrorMessage,
    BattleBagTask_AwaitingTextFinish,
    BattleBagTask_AwaitingInput,
    BattleBagTask_ScreenTransition,
    BattleBagTask_CatchTutorial,
    BattleBagTask_Exit,
};

}  // namespace

void BattleBagTask_Tick(SysTask *task, void *param) {
  auto *bb = (BattleBag *)param;
  if (bb->state >= BATTLE_BAG_STATE_FINISH) {
    // Returns at once, because bb has been freed and the drawing below would use it.
    if (BattleBagTask_FinishTask(task, bb)) return;
  } else {
    bb->state = kStates[bb->state](bb);
  }
  // Runs after the state, so a press started in this frame is animated in the same frame.
  BattleBagButtons_Tick(bb);
  if (bb->spriteManager) SpriteSystem_DrawSprites(bb->spriteManager);
}

BattleBag *BattleBagTask_Start(BattleBagContext *context) {
  auto *bb = (BattleBag *)Heap_Alloc(context->heapID, sizeof(BattleBag));
  SysTask *task = bb ? SysTask_Start(BattleBagTask_Tick, bb, 100) : nullptr;
  if (!task) {
    // With no room for the screen nothing is chosen, and the caller is
    // not left waiting.
    if (bb) Heap_Free(bb);
    context->selectedItem = 0;
    context->selectedPocket = BATTLE_POCKET_NONE;
    context->isFinished = 1;
    return nullptr;
  }
  // Zeroing matters beyond tidiness: the item counts, tutorialState and the pointers tested for
  // null all start from 0.
  std::memset(bb, 0, sizeof *bb);
  BattleSystem *sys = context->battleSystem;
  bb->context = context;
  bb->bgConfig = BattleSystem_GetBgConfig(sys);
  bb->paletteData = (PaletteData *)BattleSystem_GetPaletteData(sys);
  bb->state = BATTLE_BAG_STATE_INITIALIZE;
  // A battle without the field's bag cursor starts every pocket at its
  // top and remembers nothing.
  if (BagCursor *cursor = sys->bagCursor) {
    for (u32 p = 0; p < BATTLE_POCKET_COUNT; p++)
      BagCursor_GetBattleCategoryPosition(cursor, p, &context->pocketSlot[p], &context->pocketPage[p]);
    context->lastUsedItem = BagCursor_GetLastUsedBattleItem(cursor);
    context->lastUsedItemPocket = (u8)BagCursor_GetLastUsedBattleItemCategory(cursor);
  }
  // Drops a last-used item that is no longer in the bag before the menu can offer it.
  BattleBag_CanUseLastUsedItem(bb);
  context->isCatchTutorial = (BattleSystem_GetBattleType(sys) & kBattleTypeCatchTutorial) ? 1 : 0;
  return bb;
}

// Closes the bag of one context from outside, at once and without a fade. If no task belongs to
// the context, nothing happens and isFinished keeps its value.
void BattleBagTask_EndForContext(BattleBagContext *context) {
  SysTaskManager *man = gSystem.mainTaskMgr;
  // The task list is a ring, so the walk stops on reaching the sentinel again.
  for (SysTask *t = man ? man->sentinel.next : nullptr; t && t != &man->sentinel; t = t->next) {
    // The callback is compared first, since only then is the parameter known to be a BattleBag.
    if (t->callback != BattleBagTask_Tick || ((BattleBag *)t->param)->context != context) continue;
    auto *bb = (BattleBag *)t->param;
    // Before the first state has run there are no sprites, windows or font to release, so just the
    // task and bb go.
    if (bb->state == BATTLE_BAG_STATE_INITIALIZE) {
      SysTask_Done(t);
      Heap_Free(bb);
      context->isFinished = 1;
    } else {
      context->selectedItem = 0;  // the bag cursor keeps its places
      TearDown(t, bb);
    }
    // The task has been ended, so the loop must not step on through it.
    return;
  }
}

// Clears the remembered item when it cannot be removed from the bag; the menu then ignores its
// last-used button.
BOOL BattleBag_CanUseLastUsedItem(BattleBag *battleBag) {
  BattleBagContext *c = battleBag->context;
  if (c->lastUsedItem && Bag_CanRemoveItem(c->bag, c->lastUsedItem, 1, c->heapID)) return TRUE;
  c->lastUsedItem = 0;
  c->lastUsedItemPocket = 0;
  return FALSE;
}

// Sorts the field bag's items into the battle pockets and works out the page limits. The counts
// must be zero on entry, as new items are appended after them.
void BattleBag_Init(BattleBag *battleBag) {
  BattleBagContext *c = battleBag->context;
  for (u32 pocket = 0; pocket < kBagPockets; pocket++) {
    for (u32 i = 0;; i++) {
      const BagItem *slot = Bag_GetItemSlot(c->bag, pocket, i);
      if (!slot) break;
      // An empty slot is passed over, not taken as the end; a null slot ends the pocket.
      if (!slot->item || !slot->quantity) continue;
      const u32 mask = (u32)Item_LoadParam(slot->item, kParamBattlePockets, c->heapID);
      // One item can land in several pockets. A mask of 5 has bits 0 and 2 set, so the item is
      // added to the pockets listed at entries 0 and 2.
      for (u32 k = 0; k < BATTLE_POCKET_COUNT; k++) {
        if (!(mask >> k & 1)) continue;
        const u8 to = sBattlePocketIndexes[k] % BATTLE_POCKET_COUNT;
        // A full list takes no more; the rest are not shown.
        u8 &n = battleBag->pocketItemCounts[to];
        if (n >= BATTLE_POCKET_ITEMS_MAX) continue;
        battleBag->pocketItems[to][n++] = {slot->item, slot->quantity};
      }
    }
  }
  for (u32 p = 0; p < BATTLE_POCKET_COUNT; p++) {
    const u8 n = battleBag->pocketItemCounts[p];
    // Six items give 5 / 6 = 0, a single page; seven give page 1 as the last. An empty pocket is
    // handled apart so that n - 1 does not go below zero.
    battleBag->pocketMaxPage[p] = n ? (u8)((n - 1) / BATTLE_BAG_ITEMS_PER_PAGE) : 0;
    // A remembered page may be gone since items were used up, so it is pulled back to the last
    // one.
    if (c->pocketPage[p] > battleBag->pocketMaxPage[p]) c->pocketPage[p] = battleBag->pocketMaxPage[p];
  }
}

// Returns the item at a slot of the current page, or 0 if there is none. Page 2, slot 3 is entry 2
// * 6 + 3 = 15.
u16 BattleBag_GetItem(BattleBag *battleBag, u32 slot) {
  const u8 pocket = battleBag->currentPocket % BATTLE_POCKET_COUNT;
  const u32 index = battleBag->context->pocketPage[pocket] * BATTLE_BAG_ITEMS_PER_PAGE + slot;
  if (index >= BATTLE_POCKET_ITEMS_MAX) return 0;
  const BattleBagItem &e = battleBag->pocketItems[pocket][index];
  return e.item && e.quantity ? e.item : 0;
}

// Points the current pocket at the last-used item so UseChosen finds it. Entry 8 becomes page 1,
// slot 2. If the item is not listed, slot and page stay as they were.
void BattleBag_SetLastUsedPocket(BattleBag *battleBag) {
  BattleBagContext *c = battleBag->context;
  const u8 pocket = battleBag->currentPocket % BATTLE_POCKET_COUNT;
  for (u32 i = 0; i < BATTLE_POCKET_ITEMS_MAX; i++) {
    if (battleBag->pocketItems[pocket][i].item != c->lastUsedItem) continue;
    c->pocketSlot[pocket] = (u8)(i % BATTLE_BAG_ITEMS_PER_PAGE);
    c->pocketPage[pocket] = (u8)(i / BATTLE_BAG_ITEMS_PER_PAGE);
    return;
  }
}

u8 BattleBagTask_GetSelectedPartySlot(BattleBag *battleBag) {
  BattleSystem *sys = battleBag->context->battleSystem;
  // The party slot comes from the battle context for this battler, so battle items act on the one
  // in battle without a party choice.
  return (u8)BattleContext_Get(sys, sys->battleCtx, kContextPartySlot, battleBag->context->battler);
}

}  // namespace QZ_NS
