// The companion world's postman over the bag and the save block, and the
// small field events run frame by frame on a stand-in field.
#include <vector>

#include "m2_test.h"
#include "hid_frames.h"
#include "shared_fakes.h"
#include "m2/key.h"
#include "m2/bag_save.h"
#include "m2/field_menu.h"
#include "m2/field_ui_events.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/save_control.h"
#include "m2/scrcmd_gift.h"
#include "m2/services.h"
#include "m2/script_helpers.h"
#include "m2/somnar_world.h"
#include "m2/strbuf.h"
#include "m2/trainer_card.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Drives item delivery and small field events by calling their functions and callbacks directly,
// with no main loop behind them. The fixture builds game data, hangs it on a bare GameSystem and
// keeps a pointer to the save's item slots, so a test can fill slots, run the code and read slots
// or bag back. An event that starts another leaves it as the system's current event; the test
// takes it from there, frees it and clears the current event. The greeting cases skip the input
// itself: they write the typed text into the event's work and call the storing step.
class FieldUiEvents : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    gd_ = StartGameData();
    sys_.gameData = gd_;
    // The block is reached through the game data's save control, so the game data has to exist
    // first.
    block_ = getSomnarWorldStuffAddress(GameData_GetSaveControl(gd_));
  }
  void TearDown() override {
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  // Item 77 no longer fits the bag.
  void FillWith77() {
    BagSaveData *bag = GameData_GetBag(gd_);
    // One item goes in at a time until the bag refuses; 70000 only bounds the loop. A failing
    // assertion below returns from this helper alone, and the calling test goes on.
    for (int i = 0; i < 70000 && BagSave_AddItem(bag, 77, 1); i++) {}
    ASSERT_FALSE(BagSave_CheckAvailItemSpace(bag, 77, 1));
  }
  // Runs an event's callback until it ends; the frames it took.
  int RunEvent(GameEvent *event, int limit = 20) {
    // Counts only the calls that did not end the event: one ending on its third call gives 2, and
    // one that does not end gives the limit. The event stays the caller's to free.
    int frames = 0;
    while (frames < limit && !GameEvent_RunCallback(event)) frames++;
    return frames;
  }

  GameData *gd_ = nullptr;
  GameSystem sys_{};
  SomnarWorldSave *block_ = nullptr;
};

TEST_F(FieldUiEvents, ItemsWithoutRoomStayInTheirSlotsAndAreNotListed) {
  FillWith77();
  SomnarWorldSave_SetItem(block_, 0, 77, 5);
  SomnarWorldSave_SetItem(block_, 3, 1, 2);
  SomnarWorldSave_SetItem(block_, 7, 77, 1);
  SomnarWorldSave_SetItem(block_, 9, 2, 1);
  u32 n = 0;
  VswPostmanEntry *list = VswPostman_CreateReceivableList(gd_, 0, block_, &n);
  ASSERT_EQ(n, 2u);
  EXPECT_EQ(list[0].item, 1);
  EXPECT_EQ(list[0].count, 2);
  EXPECT_EQ(list[1].item, 2);
  QJL_HeapFree(list);
  EXPECT_EQ(VswPostman_CountUnreceivable(gd_, 0, block_), 2u);
  // The last argument counts through the refused items, not the slots: 1 finds slot 7, and 2 is
  // past the last and gives 0.
  EXPECT_EQ(VswPostman_GetUnreceivableItem(gd_, 0, block_, 1), 77u);
  EXPECT_EQ(VswPostman_GetUnreceivableItem(gd_, 0, block_, 2), 0u);

  VswPostman_ReceiveItems(gd_, 0, block_);
  EXPECT_EQ(SomnarWorldSave_GetItem(block_, 0), 77u);
  EXPECT_EQ(SomnarWorldSave_GetItem(block_, 3), 0u);
  EXPECT_EQ(SomnarWorldSave_GetItem(block_, 7), 77u);
  EXPECT_EQ(SomnarWorldSave_GetItem(block_, 9), 0u);
  EXPECT_EQ(BagSave_GetItemCountByID(GameData_GetBag(gd_), 1), 2u);
}

TEST_F(FieldUiEvents, TheDeliveryListShowsSevenItemsAPageEachUntilAKey) {
  QJL_HeapCreateChild(1, GAMESYS_HEAP, GAMESYS_HEAP_SIZE);  // no field open: the game system's heap
  QJL_HIDInit(0, 0);
  for (u32 i = 0; i < 9; i++) SomnarWorldSave_SetItem(block_, i, 1 + i, 2);
  m2test::gMoneyWins.clear();
  m2test::gPrinted.clear();
  GameEvent *event = VswPostman_CreateListEvent(&sys_);
  int frames = 0, presses = 0;
  for (; frames < 100 && !GameEvent_RunCallback(event); frames++) {
    // A is down on frames 4, 9 and so on and up in between, so each page gets a fresh press. The
    // keys are updated after the callback, so the event meets a press on its next call.
    const bool press = frames % 5 == 4;
    presses += press;
    m2test::HoldKeys(press ? (u32)KEY_A : 0u);
    GCTX_HIDUpdate();
  }
  ASSERT_LT(frames, 100);
  ASSERT_EQ(m2test::gMoneyWins.size(), 2u);
  // The heights fit units of 8 pixels, rounded up: 7 x 14 = 98 gives 13, and 2 x 14 = 28 gives 4.
  EXPECT_EQ(m2test::gMoneyWins[0].h, 13);  // 7 lines of 14 pixels
  EXPECT_EQ(m2test::gMoneyWins[1].h, 4);   // the last 2
  EXPECT_EQ(m2test::gPrinted.size(), 18u);  // a name and a count a line
  EXPECT_EQ(presses, 2);
  GameEvent_Free(event);
}

TEST_F(FieldUiEvents, TheManualAnswersItsResultAndTheMenuReturnStoresTheMode) {
  GSYS_SetField(&sys_, &standInField_);
  // Starts at a value other than 0, so the 0 read later must have been written.
  u16 result = 7;
  GameEvent *manual = EventGameManual_Create(&sys_, &result);
  // The manual's stand-in answers 0: the caller reads 0.
  EXPECT_FALSE(GameEvent_RunCallback(manual));
  GameEvent *app = GSYS_GetNowEvent(&sys_);
  EXPECT_TRUE(GameEvent_RunCallback(manual));
  EXPECT_EQ(result, 0);
  // The current event may be absent or the manual itself, which is freed below; the check avoids
  // freeing it twice.
  if (app && app != manual) GameEvent_Free(app);
  GSYS_SetNowEvent(&sys_, nullptr);
  GameEvent_Free(manual);

  GameEvent *back = EventFieldMenuReturn_Create(&sys_, &standInField_, 3);
  EXPECT_EQ(RunEvent(back), 2);
  EXPECT_EQ(GameData_GetLastSubscreen(gd_), 3u);
  GameEvent_Free(back);
}

TEST_F(FieldUiEvents, TheErrorScreenClearsThePendingErrorAndTheEventEndsOnALoadedField) {
  GSYS_SetNetErrorPending(&sys_, TRUE);
  int seq = 0;
  EXPECT_EQ(CommErrorProc_Exit(nullptr, &seq, &sys_, nullptr), 1);
  EXPECT_FALSE(GSYS_IsNetErrorPending(&sys_));

  GSYS_SetField(&sys_, &standInField_);
  GameEvent *event = EventCommError_Create(&sys_, &standInField_);
  EXPECT_FALSE(GameEvent_RunCallback(event));
  GameEvent *screen = GSYS_GetNowEvent(&sys_);
  EXPECT_NE(screen, nullptr);
  EXPECT_TRUE(GameEvent_RunCallback(event));
  if (screen && screen != event) GameEvent_Free(screen);
  GSYS_SetNowEvent(&sys_, nullptr);
  GameEvent_Free(event);
}

} // namespace

namespace {

std::vector<u16> Chars(const u16 *text, u32 max) {
  std::vector<u16> out;
  for (u32 i = 0; i < max && text[i] != 0xFFFF; i++) out.push_back(text[i]);
  return out;
}

TEST_F(FieldUiEvents, PhraseLengthsComeFromTheTableButForTheShortKinds) {
  struct Case {
    s32 kind;
    u32 length;
  } cases[] = {{5, 8}, {7, 16}, {14, 8}, {15, 8}, {4, 0}, {16, 0}, {99, 0}};
  for (const Case &c : cases) EXPECT_EQ(PhraseInput_MaxLength(c.kind), c.length) << c.kind;
}

TEST_F(FieldUiEvents, AGreetingIsStoredUnlessCancelled) {
  TrainerGameInfo *card = getTrainerGameInfoAddress(GameData_GetSaveControl(gd_));
  const u16 old[] = {'H', 'i', 0xFFFF};
  TrainerGameInfo_SetGreeting(card, old);
  struct Case {
    s32 cancelled;
    u16 result;
    std::vector<u16> greeting;
  } cases[] = {{1, 0, {'H', 'i'}}, {0, 1, {'Y', 'o'}}};
  for (const Case &c : cases) {
    u16 result = 7;
    GameEvent *event = EventPhraseInput_Create(&sys_, &standInField_, nullptr, 5, &result);
    auto *w = (PhraseInputWork *)GameEvent_GetData(event);
    // The input starts from the current greeting.
    u16 start[16];
    for (u16 &ch : start) ch = 0xFFFF;
    QJL_StrBufStoreString(w->param->name, start, 16);
    EXPECT_EQ(Chars(start, 16), (std::vector<u16>{'H', 'i'}));
    const u16 typed[] = {'Y', 'o', 0xFFFF};
    QJL_StrBufCopyString(w->param->name, typed, 3);
    w->param->cancelled = c.cancelled;
    EventPhraseInput_StoreResult(w);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(Chars(TrainerGameInfo_GetGreeting(card), 9), c.greeting);
    // Puts the old greeting back so that the next case also starts from "Hi".
    TrainerGameInfo_SetGreeting(card, old);
    // The parameter block is reached through the event's data, so it goes before the event.
    NameEntryParam_Free(w->param);
    GameEvent_Free(event);
  }
}

} // namespace
