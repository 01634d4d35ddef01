// Treat cooking: the minigame's frame. One to four players drop a berry
// each into one pot, stir it, and all take home copies of the one treat.
// The authority (net id 0, or the lone player) runs the rules and makes the
// treat; every machine, the authority too, moves on what it receives.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"

#include "f/bag.h"
#include "f/berry_selection.h"
#include "f/bg_config.h"
#include "f/cooking.h"
#include "f/friend_lists.h"
#include "f/game_records.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/journal.h"
#include "f/message_bank.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/skaskand.h"
#include "f/sound_bgm.h"
#include "f/sound_effects.h"
#include "f/sprite_transfer.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/system.h"
#include "f/touch_screen.h"
#include "f/yes_no_touch_menu.h"

#include "host/asset.h"

namespace QZ_NS {

namespace {

enum : u32 {
  HEAP_COOKING = 56,
  COOKING_STATES = 14,
  NO_FREE_SLOT = 0xFFFF,
  BERRY_POCKET = 4,
  TREATS_MAX = 99,
  JOURNAL_ONLINE = 4,
  SCORE_LINKED = 18,
  SCORE_ALONE = 12,
  RECORD_LINKED = 53,
  RECORD_ALONE = 52,
  PAD_A = 1,
  PAD_B = 2,
  SE_TICK = 1725,
  SE_TICK_LAST = 1726,
  SE_FINISH = 1730,
  SE_RESULT_LINE = 1731,
  PLANE_OBJ = 16,
};

// A state returns the index of the state to run next, and its own index to stay. It may count its
// progress in sub, which Main sets to zero whenever the index changes.
typedef u32 (*CookingStateFunc)(SkaskandBerrySelection *args, SkaskandCooking *c, u32 *sub);

// An entry's place in the table is its state number. A syncId of 0 means no meeting point after
// the state.
struct CookingStateEntry {
  CookingStateFunc func;
  s32 syncId;
};

}  // namespace

// Filled from the ROM: the sync points after set-up, the berries' load and
// the farewell.
QZ_MACHDATA static s32 sCookingSyncIds[3];
QZ_ASSET(QZ_GAME_CODE, "cooking_sCookingSyncIds", sCookingSyncIds, "s32")

namespace {

SkaskandCooking *Cooking(ApplicationManager *manager) { return (SkaskandCooking *)ApplicationManager_Data(manager); }
// ownNetId is zero from the cleared record until StartCooking fills it in, so before that every
// machine would look like the authority.
BOOL Authority(const SkaskandCooking *c) { return c->exchange.ownNetId == 0; }
BOOL WiFi(const SkaskandBerrySelection *args) { return args->online != 0; }

BOOL NewPress() { return TouchScreen_Tapped() || (gSystem.pressedKeys & (PAD_A | PAD_B)) != 0; }

void SetUpPlayers(SkaskandCooking *c, SkaskandBerrySelection *args) {
  CookingExchange *e = &c->exchange;
  // Unused places keep the no-player mark, which the loops over players skip by testing the id
  // against COOKING_PLAYERS.
  std::memset(e->players, COOKING_NO_PLAYER, sizeof e->players);
  if (c->linked) {
    const int connected = CommSys_ConnectedCount();
    // A count of zero or less becomes 1, and anything above COOKING_PLAYERS is held to it.
    c->playerCount = connected < 1 ? 1u : connected > (int)COOKING_PLAYERS ? COOKING_PLAYERS : (u32)connected;
    u32 n = 0;
    // Present players are packed to the front: with trainers at net ids 0 and 2, players begins 0,
    // 2. A place in players is therefore not a net id, while trainers is indexed by net id.
    for (u32 id = 0; id < COOKING_PLAYERS; id++) {
      e->trainers[id] = CommInfo_TrainerInfo((int)id);
      if (e->trainers[id]) e->players[n++] = (u8)id;
    }
  } else {
    c->playerCount = 1;
    e->players[0] = 0;
    e->trainers[0] = args->context->trainerInfo;
  }
  c->link = CookingLink_New(CookingLink_Commands(), COOKING_CMDS, c, c->linked, HEAP_COOKING);
}

// The callback is given the selection and finds the cooking through subAppData. It tests bgConfig
// because Init installs it before Setup has loaded the graphics.
void VBlank(void *data) {
  auto *args = (SkaskandBerrySelection *)data;
  auto *c = (SkaskandCooking *)args->subAppData;
  RenderOam_Transfer();
  if (c && c->bgConfig) Bg_RunScheduledUpdates(c->bgConfig);
  VramTransfer_Process();
}

void StartCooking(SkaskandCooking *c, SkaskandBerrySelection *args) {
  c->exchange.treat = Skaskand_New(HEAP_COOKING);
  c->exchange.ownNetId = (u8)CookingLink_NetId(c->link);
  // The strokes start at 128, 96, the middle of a 256 by 192 screen.
  for (CookingState &s : c->exchange.states) s.stroke.x = 128, s.stroke.y = 96;
  if (WiFi(args)) sub_02035938(2);
}

void EndCooking(SkaskandCooking *c, SkaskandBerrySelection *args) {
  if (!c->exchange.treat) ErrorHandling_AssertFail();
  if (c->exchange.treat) Heap_Free(c->exchange.treat), c->exchange.treat = nullptr;
  if (WiFi(args)) sub_02035938(0);
}

// Sub-state 0 loads everything, 1 starts the fade and the rest wait for it. StartCooking has to
// run first, since it sets the net id that the authority test on the next line reads.
u32 Setup(SkaskandBerrySelection *args, SkaskandCooking *c, u32 *sub) {
  switch (*sub) {
    case 0:
      StartCooking(c, args);
      if (Authority(c)) CookingGame_Init(&c->game);
      SkaskandCooking_LoadTexts(c);
      SkaskandCooking_LoadGraphics(c);
      NetworkIcon_Init();
      GXLayers_EngineAToggleLayers(PLANE_OBJ, TRUE);
      if (c->playerCount > 1) CookingMessageBox_Show(c, 0, 0);
      for (u32 i = 3; i <= 6; i++) SkaskandCooking_ShowPotImage(c, i, TRUE);
      (*sub)++;
      break;
    case 1:
      StartScreenFade(0, 1, 1, 0xFFFF, 6, 1, HEAP_COOKING);
      (*sub)++;
      break;
    default:
      if (IsScreenFadeDone()) return 1;
      break;
  }
  return 0;
}

// Only the authority sends. A refused send returns 1, so the same state tries again next frame,
// and the other machines go straight on to wait in state 2.
u32 RequestBerries(SkaskandBerrySelection *, SkaskandCooking *c, u32 *) {
  if (!Authority(c)) return 2;
  return CookingLink_Send(COOKING_CMD_TO_BERRIES, nullptr, 0, c->link) ? 2 : 1;
}

// Waits until a jump is requested, then clears the request so that a later wait cannot use it
// again. Self must equal the entry's own place in the table: WaitJump<4> returns 4 to stay, and
// any other number would count as a move.
template <u32 Self>
u32 WaitJump(SkaskandBerrySelection *, SkaskandCooking *c, u32 *) {
  if (!c->jumpRequested) return Self;
  c->jumpRequested = 0;
  return c->jumpTarget;
}

// Clears the received berries one frame before anything is sent, then resets the credits, then
// repeats the send until it is accepted. Clearing after the send could wipe a berry that had
// already arrived.
u32 SendBerry(SkaskandBerrySelection *args, SkaskandCooking *c, u32 *sub) {
  switch (*sub) {
    case 0:
      std::memset(&c->screen.drop.berries, 0, sizeof c->screen.drop.berries);
      c->screen.drop.count = c->playerCount;
      (*sub)++;
      return 3;
    case 1:
      c->exchange.ownBerry = args->berryItem;
      // Online, each peer starts with two sends in hand, which Exchange spends one at a time.
      for (u16 &credit : c->credits) credit = 2;
      c->parentCredit = 2;
      (*sub)++;
      return 3;
    case 2:
      return CookingLink_Send(COOKING_CMD_BERRY, &c->exchange.ownBerry, 4, c->link) ? 4 : 3;
    default:
      ErrorHandling_AssertFail();
      return 3;
  }
}

// Loads in a single frame and moves on. When linked, the machines then meet at a sync point before
// the drop begins.
u32 LoadBerrySprites(SkaskandBerrySelection *, SkaskandCooking *c, u32 *) {
  BerryDrop_Load(c);
  return 6;
}

// The countdown's ticks: a sound each time the start signal reaches a new
// third of its frames.
void CountDown(SkaskandCooking *c) {
  Sprite *start = c->screen.signals.start;
  const u32 f = start ? Sprite_GetAnimFrame(start) : 0;
  // Integer division changes the count at frames 2, 5, 8 and 11. The first three give the ordinary
  // tick, and 11, being past 9, gives the last one. Without a sprite the frame is 0 and the count
  // stays 0.
  if ((f + 1) / 3 != c->countdownTicks) {
    Sound_PlayEffect(f <= 9 ? SE_TICK : SE_TICK_LAST);
    c->countdownTicks = (f + 1) / 3;
  }
}

// Runs the drop, a short pause, the ready signal and the start signal in turn, then enters the
// stirring. The markers appear and the pulse restarts only once the start signal has ended.
u32 BerryDrop(SkaskandBerrySelection *, SkaskandCooking *c, u32 *sub) {
  switch (*sub) {
    case 0:
      if (!c->screen.yesNo) c->screen.yesNo = YesNoTouchMenu_New(HEAP_COOKING);
      (*sub)++;
      break;
    case 1:
      BerryDrop_Start(c);
      (*sub)++;
      break;
    case 2: {
      const u32 r = BerryDrop_Update(c);
      // The update returns 1 when the drop is over, and 2 or more to announce a berry: 3 means
      // entry 1 of netIds, whose player's berry is then named. An id out of range reads player 0's
      // berry rather than past the array.
      if (r >= 2) {
        const u32 k = r - 2;
        const u32 id = c->screen.drop.netIds[k];
        CookingMessageBox_Show(c, 1, c->exchange.start.berries[id < COOKING_PLAYERS ? id : 0]);
      } else if (r == 1) {
        CookingMessageBox_Clear(c);
        c->timer = 24;
        (*sub)++;
      }
      break;
    }
    case 3:
      // Decrements before testing, so a timer of 24 runs out on the 24th call.
      if (--c->timer <= 0) {
        CookingSignal_Show(c->screen.signals.ready, 168, 60);
        (*sub)++;
      }
      break;
    case 4:
      if (CookingSignal_Ended(c->screen.signals.ready)) {
        CookingMessageBox_ShowNameLabels(c);
        CookingSignal_Show(c->screen.signals.start, 128, 96);
        // Reset before the countdown starts, since CountDown plays a sound whenever the count
        // differs from the stored one.
        c->countdownTicks = 0;
        (*sub)++;
      }
      break;
    default:
      CountDown(c);
      if (CookingSignal_Ended(c->screen.signals.start)) {
        CookingMarkers_Show(c);
        CookingPot_RestartPulse(c);
        return 7;
      }
      break;
  }
  return 6;
}

// The frame's state message. A refused one is dropped and a fresh one goes
// later; the authority's pending events stay until one is accepted.
void Exchange(SkaskandBerrySelection *args, SkaskandCooking *c) {
  CookingExchange *e = &c->exchange;
  if (!WiFi(args)) {
    // Without Wi-Fi this runs each frame with no credits. The pending events are cleared only when
    // the send is accepted, so a refusal keeps them for the next message.
    if (CookingLink_Send(COOKING_CMD_STATE, &e->outState, sizeof e->outState, c->link)) e->statePending = 0;
    return;
  }
  // Online: every second frame, while the peers' credits last.
  if (++c->frameParity < 2) return;
  // Cleared before the credits are looked at, so a turn lost to missing credit is tried again two
  // frames later, not on the next one.
  c->frameParity = 0;
  // Other machines send only their own stroke, and pay a credit only if the send is accepted.
  if (!Authority(c)) {
    if (c->parentCredit > 0 && CookingLink_Send(COOKING_CMD_STROKE, &e->outState.stroke, sizeof e->outState.stroke, c->link))
      c->parentCredit--;
    return;
  }
  // One peer without credit holds back the state for everyone, since a single message serves them
  // all. The authority's own id and the empty places are passed over.
  for (u8 id : e->players)
    if (id < COOKING_PLAYERS && id != e->ownNetId && c->credits[id] == 0) return;
  if (!CookingLink_Send(COOKING_CMD_STATE, &e->outState, sizeof e->outState, c->link)) return;
  e->statePending = 0;
  for (u8 id : e->players)
    if (id < COOKING_PLAYERS && id != e->ownNetId) c->credits[id]--;
}

// The stroke is packed first so that the authority's game update can use this frame's touch, and
// the state block is filled before Exchange sends it. Both returns give 7, so the state is not
// left by its own result: Main's forced target can do that.
u32 Stir(SkaskandBerrySelection *args, SkaskandCooking *c, u32 *) {
  CookingExchange *e = &c->exchange;
  StirTouch_Update(&c->touch);
  StirTouch_PackStroke(&e->outState.stroke, &c->touch);
  if (Authority(c)) {
    if (CookingGame_Update(&c->game, e, c->playerCount)) {
      CookingLink_Send(COOKING_CMD_FINISH, nullptr, 0, c->link);
      return 7;
    }
    CookingLink_FillStateBlock(c);
  }
  Exchange(args, c);
  SkaskandCooking_ApplyPotState(c);
  return 7;
}

void CountRecords(SkaskandBerrySelection *args, SkaskandCooking *c) {
  SaveData *save = args->context->saveData;
  GameRecords *records = SaveData_GetGameRecords(save);
  if (c->linked) {
    GameRecords_IncrementTrainerScore(records, SCORE_LINKED);
    GameRecords_IncrementRecordValue(records, RECORD_LINKED);
    WiFiList *friends = SaveData_GetWiFiList(save);
    // Empty places hold an id outside the range and must be skipped before it is used to look up
    // friend data.
    for (u8 id : c->exchange.players) {
      if (id >= COOKING_PLAYERS) continue;
      int slot = 0;
      if (sub_0203909C(save, CommInfo_XNCFriendData(id), &slot) < 2) sub_0202B1D0(friends, (u32)slot, 1);
    }
  } else {
    GameRecords_IncrementTrainerScore(records, SCORE_ALONE);
    GameRecords_IncrementRecordValue(records, RECORD_ALONE);
  }
}

// Hides the arrows, shows the finish signal, fades out, counts the records, then has the authority
// send the treat and after it the results. A refused send leaves the sub-state unchanged, so that
// step runs again next frame.
u32 Finish(SkaskandBerrySelection *args, SkaskandCooking *c, u32 *sub) {
  CookingExchange *e = &c->exchange;
  switch (*sub) {
    case 0:
      CookingArrows_HideAll(c);
      CookingSignal_Show(c->screen.signals.finish, 128, 96);
      for (u16 se : {1722, 1723, 1727, 1729}) Sound_StopEffect(se, 0);
      Sound_PlayEffect(SE_FINISH);
      for (u32 i = 0; i <= 2; i++) SkaskandCooking_ShowPotImage(c, i, FALSE);
      (*sub)++;
      break;
    case 1:
      if (CookingSignal_Ended(c->screen.signals.finish)) {
        StartScreenFade(3, 0, 0, 0, 6, 1, HEAP_COOKING);
        (*sub)++;
      }
      break;
    case 2:
      if (IsScreenFadeDone()) {
        if (WiFi(args)) CommSys_SetSendEveryFrame(0);
        (*sub)++;
      }
      break;
    case 3:
      CountRecords(args, c);
      (*sub)++;
      break;
    case 4:
      if (Authority(c)) {
        // A temporary treat, made afresh on each attempt and freed whether or not it was sent.
        // exchange.treat is not written here, so the authority also takes the treat from what it
        // receives.
        Skaskand *treat = Skaskand_New(HEAP_COOKING);
        CookingGame_MakeSkaskand(&c->game, treat, e, c->playerCount, HEAP_COOKING);
        const BOOL sent = CookingLink_Send(COOKING_CMD_TREAT, treat, sizeof(Skaskand), c->link);
        Heap_Free(treat);
        if (!sent) break;
      }
      (*sub)++;
      break;
    case 5:
      if (Authority(c)) {
        // The results are filled again before each attempt, and the step advances only when the
        // link accepts them.
        CookingGame_FillResults(&c->game, e, c->playerCount);
        if (!CookingLink_Send(COOKING_CMD_RESULTS, &e->outResults, sizeof e->outResults, c->link)) break;
      }
      (*sub)++;
      break;
    case 6:
      return 9;
    default:
      ErrorHandling_AssertFail();
      break;
  }
  return 8;
}

// Adds the same treat once per player, so three players give three copies, and stops at the first
// one that finds no free slot.
void StoreSkaskands(SkaskandBerrySelection *args, SkaskandCooking *c) {
  auto *treats = (SkaskandCase *)args->context->skaskandCase;
  const Skaskand *treat = c->exchange.treat;
  if (!treats || !treat) return;
  for (u32 i = 0; i < c->playerCount; i++)
    if (SkaskandCase_AddSkaskand(treats, treat) == NO_FREE_SLOT) break;
  if (!WiFi(args))
    sub_0206CFCC(SaveData_GetTVBroadcast(args->context->saveData), (u8)Skaskand_GetAttribute(treat, 0));
}

// A lone player has nobody to wait for and sees no waiting message.
void ShowWaiting(SkaskandCooking *c) {
  if (c->playerCount <= 1) return;
  CookingDialog_ShowMessage(c, 6);
  CookingDialog_ShowWaitDial(c);
}

// Fades the results in, reveals them in stages, stores the treats and asks about another round.
// Both answers end in a send that is repeated until accepted, after which state 11 waits for the
// decision.
u32 Results(SkaskandBerrySelection *args, SkaskandCooking *c, u32 *sub) {
  switch (*sub) {
    case 0:
      CookingResults_Show(c, 0);
      // The layers are switched while the screen is still faded out from Finish, so the change is
      // not seen.
      Bg_ToggleLayer(0, FALSE);
      Bg_ToggleLayer(1, FALSE);
      Bg_ToggleLayer(2, TRUE);
      c->spritesUpdate = 0;
      CookingTreatSprite_Show(c, c->exchange.results.kind);
      StartScreenFade(3, 1, 0, 0, 6, 1, HEAP_COOKING);
      (*sub)++;
      break;
    case 1:
      if (IsScreenFadeDone()) c->timer = 30, (*sub)++;
      break;
    case 2:
      // Here the timer must go below zero, so a value of 30 lasts 31 calls, one more than the same
      // number would give in BerryDrop.
      if (--c->timer < 0) {
        CookingResults_Show(c, 1);
        Sound_PlayEffect(SE_RESULT_LINE);
        c->timer = 30;
        (*sub)++;
      }
      break;
    case 3:
      if (--c->timer < 0) {
        CookingResults_Show(c, 2);
        CookingTreatSprite_Draw(c);
        Sound_PlayEffect(SE_RESULT_LINE);
        c->timer = 600;
        (*sub)++;
      }
      break;
    case 4:
      CookingTreatSprite_Draw(c);
      if (--c->timer < 0 || NewPress()) (*sub)++;
      break;
    case 5:
      CookingTreatSprite_Free(c);
      CookingResults_Clear(c);
      // Stored in a sub-state that runs once. Repeating it on a later frame would add the copies
      // again.
      StoreSkaskands(args, c);
      CookingDialog_ShowMessage(c, 0);
      c->timer = 150;
      (*sub)++;
      break;
    case 6:
      if (--c->timer < 0 || NewPress()) (*sub)++;
      break;
    case 7:
      CookingDialog_ShowMessage(c, 1);
      CookingYesNo_Show(c);
      (*sub)++;
      break;
    case 8: {
      const u32 answer = CookingYesNo_Answer(c);
      // A yes reaches 9 only with space in the case and a berry in the pocket. Otherwise a message
      // gives the reason, and 10 leads on to 11, which sends a no. Any answer other than 1 or 2
      // leaves the question open.
      if (answer == 1) {
        if (SkaskandCase_CountFilledSlots((SkaskandCase *)args->context->skaskandCase) > TREATS_MAX) {
          CookingDialog_ShowMessage(c, 2);
          c->timer = 150;
          *sub = 10;
        } else if (!Bag_HasItemsInPocket(args->context->bag, BERRY_POCKET)) {
          CookingDialog_ShowMessage(c, 5);
          c->timer = 150;
          *sub = 10;
        } else {
          ShowWaiting(c);
          *sub = 9;
        }
      } else if (answer == 2) {
        ShowWaiting(c);
        *sub = 11;
      }
      break;
    }
    case 9:
      // While the link refuses, the return of 10 keeps both state and sub-state, so the yes is
      // sent again next frame.
      c->answer = 1;
      return CookingLink_Send(COOKING_CMD_ANSWER, &c->answer, 1, c->link) ? 11 : 10;
    case 10:
      if (--c->timer < 0 || NewPress()) {
        ShowWaiting(c);
        *sub = 11;
      }
      break;
    case 11:
      c->answer = 0;
      return CookingLink_Send(COOKING_CMD_ANSWER, &c->answer, 1, c->link) ? 11 : 10;
    default:
      ErrorHandling_AssertFail();
      break;
  }
  return 10;
}

// Stores the decision in cookAgain, which the berry selection reads once the cooking has ended. A
// lone player who stops skips the message and goes directly to the fade.
u32 Farewell(SkaskandBerrySelection *args, SkaskandCooking *c, u32 *sub) {
  switch (*sub) {
    case 0:
      if (c->exchange.decision == 1) {
        CookingDialog_ShowMessage(c, 3);
        args->cookAgain = 1;
      } else {
        args->cookAgain = 0;
        if (c->playerCount <= 1) {
          *sub = 2;
          break;
        }
        CookingDialog_ShowMessage(c, 4);
        if (c->linked)
          JournalEntry_SaveData((JournalEntry *)args->context->journal,
                                JournalEntry_CreateEventMadeSkaskands(HEAP_COOKING), JOURNAL_ONLINE);
      }
      c->timer = 60;
      (*sub)++;
      break;
    case 1:
      if (--c->timer < 0) (*sub)++;
      break;
    case 2:
      StartScreenFade(0, 0, 0, 0, 6, 1, HEAP_COOKING);
      (*sub)++;
      break;
    case 3:
      if (IsScreenFadeDone()) (*sub)++;
      break;
    default:
      // Freed only after the fade has finished, while nothing is visible, and before Teardown
      // checks that the parts are unloaded.
      BerryDrop_Free(c);
      SkaskandCooking_FreeGraphics(c);
      SkaskandCooking_FreeTexts(c);
      return 13;
  }
  return 12;
}

// Asserts for any screen part still marked as loaded, so a newly added part needs both its release
// before this point and an entry in this list. Setting done is what makes Main report the end. The
// returned 13 is its own index.
u32 Teardown(SkaskandBerrySelection *args, SkaskandCooking *c, u32 *) {
  const CookingScreen *s = &c->screen;
  for (u32 loaded : {s->drop.loaded, s->messageBox.loaded, s->signals.loaded, s->pot.loaded, s->markers.loaded,
                     s->dialog.loaded, s->particles.loaded, s->arrows.loaded, s->sparks.loaded})
    if (loaded) ErrorHandling_AssertFail();
  if (c->screen.yesNo) YesNoTouchMenu_Free(c->screen.yesNo), c->screen.yesNo = nullptr;
  EndCooking(c, args);
  c->done = 1;
  return 13;
}

// The order is the numbering used by the return values throughout, so an entry inserted here
// shifts the numbers after it, including those in WaitJump and SyncIdOf.
QZ_MACHDATA CookingStateEntry sSkaskandCookingStates[COOKING_STATES] = {
    {Setup, 0},           {RequestBerries, 0}, {WaitJump<2>, 0}, {SendBerry, 0}, {WaitJump<4>, 0},
    {LoadBerrySprites, 0}, {BerryDrop, 0},      {Stir, 0},        {Finish, 0},    {WaitJump<9>, 0},
    {Results, 0},         {WaitJump<11>, 0},   {Farewell, 0},    {Teardown, 0},
};

// States 0, 5 and 12 take their sync point from the loaded ids, and the others use the table's.
s32 SyncIdOf(u32 state) {
  switch (state) {
    case 0:
      return sCookingSyncIds[0];
    case 5:
      return sCookingSyncIds[1];
    case 12:
      return sCookingSyncIds[2];
    default:
      return sSkaskandCookingStates[state].syncId;
  }
}

}  // namespace

int SkaskandCooking_Init(ApplicationManager *manager, int *) {
  auto *args = (SkaskandBerrySelection *)ApplicationManager_Args(manager);
  Heap_Create(3, HEAP_COOKING, 0x20000);
  auto *c = (SkaskandCooking *)ApplicationManager_NewData(manager, sizeof(SkaskandCooking), HEAP_COOKING);
  std::memset(c, 0, sizeof *c);
  c->heapId = HEAP_COOKING;
  c->args = args;
  // Lets the VBlank callback and the selection reach the record. It is set before the callback is
  // installed.
  args->subAppData = c;
  VramTransfer_New(16, HEAP_COOKING);
  c->linked = args->linked == 1;
  StirTouch_Init(&c->touch);
  // Needs linked from above, which decides between the connected trainers and the lone one.
  SetUpPlayers(c, args);
  if (WiFi(args)) CommSys_SetSendEveryFrame(1);
  const Options *options = (const Options *)args->context->options;
  c->frameStyle = options ? Options_Frame(options) : 0;
  c->textDelay = (u8)(options ? Options_TextFrameDelay(options) : 1);
  c->spritesUpdate = 1;
  SetVBlankCallback(VBlank, args);
  DisableHBlank();
  Sound_SetSceneAndPlayBGM(12, 1183, 1);
  return 1;
}

// Step 0 runs the current state, step 1 starts a pending sync and step 2 waits for it. The frame
// is drawn in all three, so the picture stays live while the machines wait for each other.
int SkaskandCooking_Main(ApplicationManager *manager, int *step) {
  SkaskandCooking *c = Cooking(manager);
  auto *args = (SkaskandBerrySelection *)ApplicationManager_Args(manager);
  switch (*step) {
    case 0: {
      const u32 ran = c->state;
      if (ran < COOKING_STATES) {
        u32 next = sSkaskandCookingStates[ran].func(args, c, &c->subState);
        // A forced target replaces whatever the state returned and is used once. It overrides even
        // a state that wanted to stay.
        if (c->forced) {
          next = c->forcedTarget;
          c->forced = 0;
        }
        if (next != ran) {
          // A number outside the table keeps the old state, though its sub-state still restarts
          // from 0.
          c->state = next < COOKING_STATES ? next : ran;
          c->subState = 0;
          // The sync belongs to the state just left, not the one entered: leaving state 5 uses the
          // second id, and state 6 runs only after the machines have met.
          const s32 sync = SyncIdOf(ran);
          if (c->linked && sync != 0) {
            c->pendingSync = (u32)sync;
            *step = 1;
          }
        }
      }
      break;
    }
    case 1:
      CommTiming_StartSync((int)c->pendingSync);
      *step = 2;
      break;
    default:
      if (CommTiming_IsSyncState((int)c->pendingSync)) {
        *step = 0;
        c->pendingSync = 0;
      }
      break;
  }
  SkaskandCooking_DrawFrame(c);
  CommManager_DummyHook(c->heapId, c->bgConfig);
  return (int)c->done;
}

int SkaskandCooking_Exit(ApplicationManager *manager, int *) {
  SkaskandCooking *c = Cooking(manager);
  auto *args = (SkaskandBerrySelection *)ApplicationManager_Args(manager);
  // Read before the record is wiped below, since a cleared ownNetId would look like the
  // authority's.
  if (WiFi(args) && c->exchange.ownNetId == 0) QorvantYTC_ResetMatchmakingCancelState();
  CookingLink_Free(c->link);
  // The callback goes before the record is cleared and freed, because it would otherwise follow
  // subAppData into released memory.
  SetVBlankCallback(nullptr, nullptr);
  DisableHBlank();
  VramTransfer_Free();
  std::memset(c, 0, sizeof *c);
  ApplicationManager_FreeData(manager);
  // The selection outlives the cooking, so its pointer must not keep the freed record.
  args->subAppData = nullptr;
  Heap_Destroy(HEAP_COOKING);
  return 1;
}

}  // namespace QZ_NS
