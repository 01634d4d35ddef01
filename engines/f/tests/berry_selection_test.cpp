// The treat berry selection over the field: a field task starts it through
// its launcher as the cooking script command does, waits for it and frees
// the context; the engine's start and frame loop run the bag and the tag
// inside it and the frame hook presses the player's keys.
#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <vector>

#include "f/bag.h"
#include "f/bag_app.h"
#include "f/bag_context.h"
#include "f/berry_selection.h"
#include "f/berry_tag.h"
#include "f/cooking.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/journal.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/skaskand.h"
#include "f/treat_sprites.h"
#include "f/yes_no_touch_menu.h"
#include "fx/fx_trig.h"
#include "gx/gx_hw.h"

#include "f_frames.h"
#include "field_child_fixture.h"
#include "fkit.h"
#include "link_fakes.h"

using namespace QZ_NS;

namespace f_berry_selection_test {

struct Env {
  u32 mode = BERRY_SELECTION_ALONE;
  std::vector<std::pair<u16, u16>> items;
  // A saved bag's first berry slot, as a damaged save may hold it.
  BagItem savedSlot = {0, 0};
  // Treats put in the case before the selection opens.
  u32 treats = 0;
  // The player holds the journal: the field keeps today's page.
  bool journal = false;
  // Started by the online club with this voice chat setting (none: -1).
  s32 clubVoiceChat = -1;
  bool ended = false;
};
Env gEnv;
// The voice chat's starts (their heaps) and ends.
std::vector<u32> gVoiceChatStarts;
u32 gVoiceChatEnds = 0;

} // namespace f_berry_selection_test

extern "C" {
void __real__ZN3kov25QorvantYTC_StartVoiceChatEj(u32);
void __real__ZN3kov29QorvantYTC_TerminateVoiceChatEv();
void __wrap__ZN3kov25QorvantYTC_StartVoiceChatEj(u32 heapId) {
  f_berry_selection_test::gVoiceChatStarts.push_back(heapId);
  __real__ZN3kov25QorvantYTC_StartVoiceChatEj(heapId);
}
void __wrap__ZN3kov29QorvantYTC_TerminateVoiceChatEv() {
  f_berry_selection_test::gVoiceChatEnds++;
  __real__ZN3kov29QorvantYTC_TerminateVoiceChatEv();
}
}

namespace f_berry_selection_test {

BOOL SelectionTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  u32 *state = FieldTask_GetState(task);
  auto **context = (SkaskandBerrySelectionContext **)FieldTask_GetEnv(task);
  if (*state == 0) {
    Bag *bag = SaveData_GetBag(fs->saveData);
    for (auto [item, quantity] : gEnv.items) Bag_TryAddItem(bag, item, quantity, HEAP_FIELD);
    if (gEnv.savedSlot.item) bag->pocket4[0] = gEnv.savedSlot;
    if (gEnv.journal) fs->journalEntry = Journal_GetSavedPage(SaveData_GetJournal(fs->saveData), TRUE);
    const Skaskand treat = {1, {10, 0, 0, 0, 0}, 5, 0};
    for (u32 i = 0; i < gEnv.treats; i++) SkaskandCase_AddSkaskand(SaveData_GetSkaskandCase(fs->saveData), &treat);
    *context = gEnv.clubVoiceChat < 0
                   ? SkaskandBerrySelectionContext_Create(fs, gEnv.mode, HEAP_FIELD)
                   : SkaskandBerrySelectionContext_CreateVoiceChat(fs, HEAP_FIELD, (u32)gEnv.clubVoiceChat);
    *state = 1;
    return FALSE;
  }
  if (FieldSystem_IsRunningApplication(fs)) return FALSE;
  Heap_Free(*context);
  gEnv.ended = true;
  return TRUE;
}

// What the player sees: the selection's record and its running bag or tag.
struct SelectionView {
  SkaskandBerrySelection *selection = nullptr;
  int state = -1;
  BagApplication *bag = nullptr;
  int bagState = -1;
  BerryTag *tag = nullptr;
  int tagState = -1;
  SkaskandCooking *cooking = nullptr;
};

SelectionView Look() {
  SelectionView s;
  if (!sFieldSystem || !sFieldSystem->processManager) return s;
  ApplicationManager *child = sFieldSystem->processManager->child;
  if (!child || child->appTemplate.init != SkaskandBerrySelection_Init || child->state != 2 || !child->data) return s;
  s.selection = (SkaskandBerrySelection *)child->data;
  s.state = child->subState;
  ApplicationManager *sub = s.selection->subApp;
  if (!sub || sub->state != 2 || !sub->data) return s;
  if (sub->appTemplate.init == BagApplication_Init) s.bag = (BagApplication *)sub->data, s.bagState = sub->subState;
  if (sub->appTemplate.init == BerryTag_Init) s.tag = (BerryTag *)sub->data, s.tagState = sub->subState;
  if (sub->appTemplate.init == SkaskandCooking_Init) s.cooking = (SkaskandCooking *)sub->data;
  return s;
}

using Player = std::function<u32(const SelectionView &)>;

class BerrySelection : public ftest::FieldChildFixture {
 protected:
  void SetUp() override {
    FieldChildFixture::SetUp();
    UseKitFile(fkit::kSoundArchivePath);
    UseKitFile(fkit::kSpriteAnimPath);
    for (u32 archive : {2u, 3u, 4u, 5u, 9u, 13u, 15u, 16u, 26u, 27u, 33u, 34u, 53u, 62u, 68u, 88u, 122u})
      UseKitFile(PathOf(archive).c_str());
    ftest::gFrames = 0;
    gEnv = Env{};
    gVoiceChatStarts.clear();
    gVoiceChatEnds = 0;
  }
  // One key press at a time, released between presses. In the cooking the
  // finger stirs circles around the pot, and the answer to going on is
  // `goOn`.
  void Run(const Player &player, bool goOn = false) {
    bool released = true;
    void *context = nullptr;
    u32 stir = 0;
    PlayOverTheField(SelectionTask, &context, &gEnv.ended, [&](u32) -> u32 {
      const SelectionView s = Look();
      if (s.cooking) return Cook(s.cooking, &stir, goOn, &released);
      if (s.selection) {
        if (s.bag && !lastBag) bagOpenings++;
        lastBag = s.bag != nullptr;
        if (s.tag) sawTag = true;
        if (states.empty() || states.back() != s.state) states.push_back(s.state);
      }
      u32 keys = 0;
      if (released) keys = player(s);
      released = keys == 0;
      return keys;
    }, [&] {
      s_tpData = {};
      if (afterFrame) afterFrame();
    }, 6000);
  }
  // The player in the cooking: circles while stirring, A through the
  // results, then a touch on yes or no.
  u32 Cook(SkaskandCooking *c, u32 *stir, bool goOn, bool *released) {
    lastCookState = c->state;
    if (c->state == 7) {
      std::memcpy(startBerries, c->exchange.start.berries, sizeof startBerries);
      // The order's way round, and no faster than the pot takes.
      const CookingStateBlock &b = c->exchange.states[0].block;
      if (b.speed < 2000) *stir += b.direction ? -0x400 : 0x400;
      const u16 a = (u16)*stir;
      s_tpData = {(u16)(128 + 40 * FX_CosIdx(a) / 4096), (u16)(96 + 40 * FX_SinIdx(a) / 4096), 1, 0};
      stirFrames++;
      return 0;
    }
    if (c->state == 10 && !cookStates.count(10)) results = c->exchange.results, treatKind = c->exchange.treat->type;
    cookStates.insert(c->state);
    cookSteps.insert(c->state * 100 + c->subState);
    // The treat sprite beside the results, as sent to the main screen.
    const SkaskandSprite *treat = c->screen.treatSprite;
    if (c->state == 10 && c->subState == 4 && treat && treat->holder->sprite)
      std::memcpy(&treatColour, s_HW_OBJ_PLTT + Sprite_GetExplicitPalette(treat->holder->sprite) * 32, 2);
    const bool press = *released;
    *released = !press;
    if (!press) return 0;
    if (c->state == 10 && (c->subState == 4 || c->subState == 6 || c->subState == 10)) return PAD_BUTTON_A;
    if (c->state == 10 && c->subState == 8 && c->screen.yesNo) {
      const TouchScreenHitTable &r = c->screen.yesNo->hitTable[goOn ? 0 : 1];
      s_tpData = {(u16)((r.rect.left + r.rect.right) / 2), (u16)((r.rect.top + r.rect.bottom) / 2), 1, 0};
      answered++;
    }
    return 0;
  }
  std::set<u32> cookStates, cookSteps;
  u32 stirFrames = 0, lastCookState = 0;
  CookingResults results{};
  u8 treatKind = 0xFF;
  u16 treatColour = 0;
  u32 startBerries[COOKING_PLAYERS] = {};
  std::function<void()> afterFrame;
  u32 answered = 0;
  static u16 Count(u16 item) {
    Bag *bag = SaveData_GetBag(sFieldSystem ? sFieldSystem->saveData : nullptr);
    return bag ? Bag_GetItemQuantity(bag, item, HEAP_FIELD) : 0;
  }
  void ChooseOrClose(u32 key, u16 left);
  void GoOnRefused(u16 berries, u32 treats, u32 left);
  void CookLinked(u32 peers, u32 treats, bool peerStops, s32 clubVoiceChat = -1);
  bool lastBag = false, sawTag = false;
  u32 bagOpenings = 0;
  std::vector<int> states;
};

// Alone: a berry chosen in the bag is taken out before cooking, and the
// selection ends when nobody goes on; closing the bag instead takes
// nothing.
void BerrySelection::ChooseOrClose(u32 key, u16 left) {
  gEnv.items = {{150, 2}};
  u16 before = 0xFFFF;
  Run([&](const SelectionView &s) -> u32 {
    if (s.bag) before = Count(150);
    if (s.bagState == BAG_STATE_LIST) return key;
    return s.bagState == BAG_STATE_ACTION_MENU ? (u32)PAD_BUTTON_A : 0u;
  });
  ASSERT_TRUE(gEnv.ended);
  EXPECT_EQ(before, 2);
  EXPECT_EQ(Count(150), left);
  const bool cooked = std::find(states.begin(), states.end(), (int)BERRY_SELECTION_COOKING) != states.end();
  EXPECT_EQ(cooked, key == PAD_BUTTON_A);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BERRY_SELECTION), 0u);  // the heap is gone
}
TEST_F(BerrySelection, AChosenBerryIsTakenOut) { ChooseOrClose(PAD_BUTTON_A, 1); }
TEST_F(BerrySelection, ClosingTheBagTakesNothing) { ChooseOrClose(PAD_BUTTON_B, 2); }

// A damaged save's berry pocket holding an item of another pocket: chosen,
// it is not in the bag to take, so the bag opens again and nothing cooks.
TEST_F(BerrySelection, AChosenItemNotInTheBagReturnsToTheBag) {
  gEnv.savedSlot = {1, 1};
  u32 picks = 0;
  Run([&](const SelectionView &s) -> u32 {
    if (s.bagState == BAG_STATE_LIST) return picks < 1 ? (u32)PAD_BUTTON_A : (u32)PAD_BUTTON_B;
    if (s.bagState == BAG_STATE_ACTION_MENU) {
      picks++;
      return PAD_BUTTON_A;
    }
    return 0;
  });
  ASSERT_TRUE(gEnv.ended);
  EXPECT_EQ(picks, 1u);
  EXPECT_EQ(bagOpenings, 2u);
  EXPECT_EQ(std::find(states.begin(), states.end(), (int)BERRY_SELECTION_COOKING), states.end());
  EXPECT_EQ(SaveData_GetBag(sFieldSystem->saveData)->pocket4[0].item, 1);
}

// Alone, the chosen berry goes through the whole cooking: it drops, the
// pot is stirred to the end, the results pass, one treat lands in the case
// and "no" ends the selection.
TEST_F(BerrySelection, CookingAloneStoresOneTreatAndNoEnds) {
  gEnv.items = {{150, 2}};
  Run([&](const SelectionView &s) -> u32 {
    if (s.bagState == BAG_STATE_LIST) return PAD_BUTTON_A;
    return s.bagState == BAG_STATE_ACTION_MENU ? (u32)PAD_BUTTON_A : 0u;
  });
  ASSERT_TRUE(gEnv.ended);
  for (u32 state : {6u, 8u, 10u, 12u}) EXPECT_TRUE(cookStates.count(state)) << state;
  EXPECT_GE(answered, 1u);
  const SkaskandCase *treats = SaveData_GetSkaskandCase(sFieldSystem->saveData);
  ASSERT_EQ(SkaskandCase_CountFilledSlots(treats), 1u);
  // The treat by hand from the kit's berry 150 (number 1) and the game's
  // frames (from the results' clock: 30 frames a second) and mishaps.
  u32 frames = results.minutes * 1800u + results.seconds * 30u;
  for (u32 r = 0; r < 30; r++)
    if (r * 100 / 30 == results.hundredths) frames += r;
  EXPECT_GT(frames, 600u);
  EXPECT_LE(frames, stirFrames);
  EXPECT_GE(frames + 3, stirFrames);
  const auto f = fkit::KitBerryFlavours(1);
  s32 d[5];
  u32 negative = 0;
  for (u32 k = 0; k < 5; k++) d[k] = f[k] - f[(k + 1) % 5], negative += d[k] < 0;
  u32 t = 1800000 / frames;
  t = (t % 10 >= 5 ? t + 10 : t) / 10;
  u8 values[5];
  for (u32 k = 0; k < 5; k++) {
    s32 v = (d[k] - (s32)negative) * (s32)t;
    v = (v % 100 >= 50 ? v + 100 : v) / 100 - (s32)(results.spills + results.burns);
    values[k] = (u8)(v < 0 ? 0 : v);
  }
  const Skaskand &got = treats->slots[0];
  EXPECT_EQ(std::vector<u8>(got.strengths, got.strengths + 5), std::vector<u8>(values, values + 5));
  EXPECT_EQ(got.sixth, f[5] - 1);  // the smoothness less one player
  EXPECT_EQ(got.type, treatKind);
  EXPECT_EQ(results.kind, got.type);
  EXPECT_EQ(results.level, got.strengths[got.type / 5]);
  EXPECT_EQ(treatColour, fkit::KitTreatSpriteColour(results.kind));
  EXPECT_EQ(Count(150), 1);
  EXPECT_EQ(bagOpenings, 1u);
}

// Alone, going on is refused with a full treat case (message 24: its copy
// finds no slot) or an empty berry pocket (message 25): the answer sent is
// no and the selection ends.
void BerrySelection::GoOnRefused(u16 berries, u32 treats, u32 left) {
  gEnv.items = {{150, berries}};
  gEnv.treats = treats;
  Run(
      [&](const SelectionView &s) -> u32 {
        if (s.bagState == BAG_STATE_LIST) return PAD_BUTTON_A;
        return s.bagState == BAG_STATE_ACTION_MENU ? (u32)PAD_BUTTON_A : 0u;
      },
      true);
  ASSERT_TRUE(gEnv.ended);
  EXPECT_TRUE(cookSteps.count(10 * 100 + 10));
  EXPECT_EQ(bagOpenings, 1u);
  EXPECT_EQ(SkaskandCase_CountFilledSlots(SaveData_GetSkaskandCase(sFieldSystem->saveData)), left);
}
TEST_F(BerrySelection, GoingOnWithAFullCaseIsRefused) { GoOnRefused(2, 100, 100); }
TEST_F(BerrySelection, GoingOnWithNoBerryLeftIsRefused) { GoOnRefused(1, 0, 1); }

// Alone and going on: the bag opens again for the next berry.
TEST_F(BerrySelection, GoingOnOpensTheBagAgain) {
  gEnv.items = {{150, 2}};
  Run(
      [&](const SelectionView &s) -> u32 {
        if (s.bagState == BAG_STATE_LIST) return bagOpenings >= 2 ? (u32)PAD_BUTTON_B : (u32)PAD_BUTTON_A;
        return s.bagState == BAG_STATE_ACTION_MENU ? (u32)PAD_BUTTON_A : 0u;
      },
      true);
  ASSERT_TRUE(gEnv.ended);
  EXPECT_EQ(bagOpenings, 2u);
  EXPECT_EQ(Count(150), 1);
  EXPECT_EQ(SkaskandCase_CountFilledSlots(SaveData_GetSkaskandCase(sFieldSystem->saveData)), 1u);
}

// Players over the link, this machine the authority (net id 0): every
// command it sends comes back to it as the link would deliver it, and each
// peer (net ids 1 on) answers through the registered table: its berry
// (after a sender that is no player and a short command, both dropped), its
// state each frame, its "no". All berries drop, the game ends in no, the
// own case takes a copy a player (as many as fit) and the journal the made
// treats.
void BerrySelection::CookLinked(u32 peers, u32 treats, bool peerStops, s32 clubVoiceChat) {
  gEnv.mode = BERRY_SELECTION_LINKED;
  gEnv.clubVoiceChat = clubVoiceChat;
  gEnv.items = {{150, 1}};
  gEnv.treats = treats;
  gEnv.journal = true;
  ftest::LinkComm comm;
  ftest::gLinkComm = &comm;
  ftest::gLink = ftest::LinkFake();
  ftest::gLink.on = true, ftest::gLink.connected = (s32)(peers + 1), ftest::gLink.infos = (s32)(peers + 1);
  u32 dropped = 0;
  std::set<int> seen;
  auto recv = [&](int cmd, int netId, const void *data, int size) {
    comm.table[cmd - (int)COOKING_CMD_FIRST].recv(netId, size, (void *)data, comm.context);
  };
  afterFrame = [&] {
    if (!comm.table) return;
    auto sent = std::move(comm.sent);
    comm.sent.clear();
    for (auto &[cmd, data] : sent) {
      seen.insert(cmd);
      recv(cmd, 0, data.data(), (int)data.size());
      for (int peer = 1; peer <= (int)peers; peer++) {
        const u32 berry = 150 + (u32)peer;
        if (cmd == COOKING_CMD_TO_BERRIES) {
          recv(COOKING_CMD_BERRY, 5, &berry, 4);
          recv(COOKING_CMD_BERRY, peer, &berry, 3);
          dropped += (u32)seen.count(COOKING_CMD_START);
          recv(COOKING_CMD_BERRY, peer, &berry, 4);
        }
        if (peerStops) continue;
        if (cmd == COOKING_CMD_STATE) {
          CookingState state{};
          state.stroke = {(u8)(160 + peer), 96, 0, 0, {}};
          recv(COOKING_CMD_STATE, peer, &state, sizeof state);
        }
        if (cmd == COOKING_CMD_RESULTS) {
          const u8 no = 0;
          recv(COOKING_CMD_ANSWER, peer, &no, 1);
        }
      }
    }
  };
  Run([&](const SelectionView &s) -> u32 {
    if (s.bagState == BAG_STATE_LIST) return PAD_BUTTON_A;
    return s.bagState == BAG_STATE_ACTION_MENU ? (u32)PAD_BUTTON_A : 0u;
  });
  ftest::gLinkComm = nullptr;
  ftest::gLink = ftest::LinkFake();
  EXPECT_EQ(dropped, 0u);  // the bad sender and the short berry started nothing
  // Only the online club's treat making with voice chat on talks, on the
  // selection's heap, until the selection ends.
  const bool talks = clubVoiceChat == 1;
  EXPECT_EQ(gVoiceChatStarts, talks ? std::vector<u32>{HEAP_BERRY_SELECTION} : std::vector<u32>{});
  if (!peerStops) {
    EXPECT_EQ(gVoiceChatEnds, talks ? 1u : 0u);
  }
  if (peerStops) {
    // Only a command ends a wait: the game goes on without the peer's
    // strokes and then waits for its answer for good.
    EXPECT_FALSE(gEnv.ended);
    EXPECT_EQ(lastCookState, 11u);
    EXPECT_FALSE(seen.count(COOKING_CMD_DECISION));
    EXPECT_EQ(SkaskandCase_CountFilledSlots(SaveData_GetSkaskandCase(sFieldSystem->saveData)), treats + peers + 1);
    return;
  }
  ASSERT_TRUE(gEnv.ended);
  for (int cmd : {22, 24, 25, 26, 27, 28, 29, 30}) EXPECT_TRUE(seen.count(cmd)) << cmd;
  for (u32 id = 0; id <= peers; id++) EXPECT_EQ(startBerries[id], 150 + id);
  const SkaskandCase *cased = SaveData_GetSkaskandCase(sFieldSystem->saveData);
  const u32 copies = std::min(peers + 1, SKASKAND_CASE_SLOTS - treats);
  ASSERT_EQ(SkaskandCase_CountFilledSlots(cased), treats + copies);
  for (u32 i = 1; i < copies; i++)
    EXPECT_EQ(std::memcmp(&cased->slots[treats], &cased->slots[treats + i], sizeof(Skaskand)), 0);
  EXPECT_EQ(results.kind, cased->slots[treats].type);
  JournalEntryOnline *made = JournalEntry_CreateEventMadeSkaskands(HEAP_FIELD);
  const u8 kind = made->kind;
  Heap_Free(made);
  const auto *page = (const JournalEntry *)sFieldSystem->journalEntry;
  ASSERT_NE(page, nullptr);
  bool journaled = false;
  for (const JournalOnlineSlot &slot : page->online) journaled = journaled || slot.kind == kind;
  EXPECT_TRUE(journaled);
}
TEST_F(BerrySelection, TwoPlayersCookOneTreatTwiceOverTheLink) { CookLinked(1, 0, false); }
TEST_F(BerrySelection, ThreePlayersTakeThreeCopies) { CookLinked(2, 0, false); }
TEST_F(BerrySelection, ThreePlayersTakeFewerCopiesWhenTheCaseFills) { CookLinked(2, 98, false); }
TEST_F(BerrySelection, APeerThatStopsAfterItsBerryLeavesTheWaitForItsAnswer) { CookLinked(1, 0, true); }
TEST_F(BerrySelection, FromTheOnlineClubWithVoiceChatOnTheyTalk) { CookLinked(1, 0, false, 1); }
TEST_F(BerrySelection, FromTheOnlineClubWithVoiceChatOffTheyDoNot) { CookLinked(1, 0, false, 0); }

// Linked, the bag has no way out: B does nothing until a berry is chosen.
TEST_F(BerrySelection, LinkedTheBagMustGiveABerry) {
  gEnv.mode = BERRY_SELECTION_LINKED;
  gEnv.items = {{151, 1}};
  u32 bees = 0;
  Run([&](const SelectionView &s) -> u32 {
    if (s.bagState == BAG_STATE_LIST) return bees++ < 3 ? (u32)PAD_BUTTON_B : (u32)PAD_BUTTON_A;
    return s.bagState == BAG_STATE_ACTION_MENU ? (u32)PAD_BUTTON_A : 0u;
  });
  // The berry went to the cooking, which waits there for the other players.
  EXPECT_NE(std::find(states.begin(), states.end(), (int)BERRY_SELECTION_COOKING), states.end());
  EXPECT_EQ(cookStates.count(3u) + cookStates.count(4u), 0u);
  EXPECT_GE(bees, 4u);
  EXPECT_EQ(Count(151), 0);
}

// The tag from the bag's menu lists each berry the bag holds once, the
// chosen one first; stepping in it moves the bag's place, and the bag opens
// again there.
TEST_F(BerrySelection, TheTagListsEachBerryOnceAndTheBagReopensWhereItLeft) {
  gEnv.items = {{149, 3}, {151, 1}, {155, 5}};
  u32 phase = 0, wait = 0;
  std::vector<u8> listed;
  u8 shownFirst = 0xFF, listLength = 0;
  u8 rowAfter = 0;
  Run([&](const SelectionView &s) -> u32 {
    switch (phase) {
      case 0:  // the second berry, then its tag from the menu
        if (s.bagState == BAG_STATE_LIST) return wait++ == 0 ? (u32)PAD_KEY_DOWN : wait > 3 ? (u32)PAD_BUTTON_A : 0u;
        if (s.bagState == BAG_STATE_ACTION_MENU) {
          phase = 1;
          return PAD_KEY_DOWN;
        }
        return 0;
      case 1:
        if (s.bagState == BAG_STATE_ACTION_MENU) {
          phase = 2;
          return PAD_BUTTON_A;
        }
        return 0;
      case 2:
        if (s.tagState != BERRY_TAG_STATE_INPUT) return 0;
        for (u8 b = 0; b < ITEM_BERRY_COUNT; b++)
          if (BerryTagData_Contains(s.tag->args, b)) listed.push_back(b);
        shownFirst = s.tag->args->shownFirst;
        listLength = s.tag->args->listLength;
        phase = 3;
        return PAD_KEY_DOWN;
      case 3:
        if (s.tagState != BERRY_TAG_STATE_INPUT) return 0;
        phase = 4;
        return PAD_BUTTON_B;
      case 4:
        if (s.bagState != BAG_STATE_LIST) return 0;
        rowAfter = (u8)s.bag->context->pockets[0].cursorPos;
        phase = 5;
        return PAD_BUTTON_B;
      default:
        return 0;
    }
  });
  ASSERT_TRUE(gEnv.ended);
  EXPECT_TRUE(sawTag);
  EXPECT_EQ(listed, (std::vector<u8>{0, 2, 6}));
  EXPECT_EQ(shownFirst, 2);
  EXPECT_EQ(listLength, 3 + 2);
  // The tag stepped from the second berry to the third: the bag's cursor
  // came back one row further down.
  EXPECT_EQ(rowAfter, 3);
  EXPECT_EQ(Count(149), 3);
  EXPECT_EQ(Count(151), 1);
}

}  // namespace f_berry_selection_test
