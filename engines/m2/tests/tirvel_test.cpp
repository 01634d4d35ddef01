// The link application's radar transfer: the radar area's words turned into
// entries and judged against the main save's radar block, the reasons
// nothing can be received, the creatures and items received once (also
// when a reset falls between marking the card and saving), and the whole
// transfer from the link application's top menu by keys.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "gx/gx_hw.h"
#include "hw/sim_hw.h"
#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2/save_data.h"
#include "m2/bag_save.h"
#include "m2/box_save.h"
#include "m2/event_work.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/key_system.h"
#include "m2/proc.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/somnar_world.h"
#include "m2/strbuf.h"
#include "m2/tirvel.h"
#include "m2/trainer_card.h"
#include "m2/voskzuv.h"
#include "m2/vsk.h"
#include "m2/wipe.h"
#include "kit_radar_area.h"
#include "m2_test.h"
#include "sound_system_fixture.h"

namespace tirvel_test {
namespace {

namespace qz = QZ_NS;

// The tests write a radar area to the simulated card, let the transfer code load it, and compare
// the entries, boxes, bag, save block and card afterwards. One fixture calls the data functions
// directly in the order load, receive, commit, save; the other runs the link application frame by
// frame with key presses and collects the lines it shows. Both rest on the same shared state: the
// save block's value 1 holds the seed the area is built with, value 0 tells whether this game has
// received before, and value 2 has one bit for each featured catch already received.
constexpr u32 kTirvelSeed = 0x2468ACE1;
// The event flag the flow wants set before it offers the transfer; without it the answer is
// message 172.
constexpr u32 kTirvelFlag = 2401;
constexpr u32 kTirvelLevelParam = 158, kTirvelSpeciesParam = 5;

// Species in the upper half, form in bits 8 to 15, gender in the low byte: (3, 4, 2) gives
// 0x00030402.
u32 TirvelWord(u32 species, u32 form, u32 gender) { return species << 16 | form << 8 | gender; }
// Item in the upper half, quantity in the lower: (19, 256) gives 0x00130100, a quantity whose low
// byte is 0.
u32 TirvelItemWord(u32 item, u32 quantity) { return item << 16 | quantity; }

class TirvelDataTest : public m2test::CreatureGameSystemTest {
 protected:
  // The seed goes into the block before any test calls PutArea, which reads it back from there to
  // build an area that belongs to this save.
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    gd_ = qz::GSYS_GetGameData(&sys_);
    save_ = qz::GameData_GetSaveControl(gd_);
    block_ = qz::GetSomnarRadarSaveBlock(save_);
    qz::SetSomnarRadarFlag(block_, 1, kTirvelSeed);
    data_ = qz::TirvelData_Create(gd_, kHeap);
  }
  // Frees whatever data_ points to at the end, so a test that replaces the object must free the
  // old one itself and leave a valid one here. The base's teardown comes last because data_ lives
  // in a heap the base set up.
  void TearDown() override {
    qz::TirvelData_Free(data_);
    CreatureGameSystemTest::TearDown();
  }
  // The card's radar area as the radar product leaves it.
  void PutArea(const std::vector<u32> &words, bool dataCrcOk = true) {
    const romfix::Bytes area = m2kit::RadarArea(words, qz::GetSomnarRadarFlag(block_, 1), dataCrcOk);
    ASSERT_TRUE(qz::BackupSystem_WriteWait(m2kit::kRadarOffset, area.data(), (u32)area.size()));
  }
  // The numbers of the filled entries in entry order, species and item numbers mixed; a slot for
  // which GetEntry answers false is left out.
  std::vector<u32> Numbers() const {
    std::vector<u32> out;
    for (u32 i = 0; i < qz::TIRVEL_ENTRIES; i++) {
      u32 kind = 0, number = 0;
      if (qz::TirvelData_GetEntry(data_, i, &kind, &number)) out.push_back(number);
    }
    return out;
  }
  static constexpr qz::HeapID kHeap = (qz::HeapID)qz::GAMESYS_HEAP;
  qz::GameData *gd_ = nullptr;
  qz::SaveControl *save_ = nullptr;
  qz::SomnarRadarSave *block_ = nullptr;
  qz::TirvelData *data_ = nullptr;
};

TEST_F(TirvelDataTest, WordsBecomeEntriesLegendsFirstWithinTheirLimits) {
  struct Case {
    const char *what;
    std::vector<u32> words;
    u32 receivedBefore;
    std::vector<u32> numbers;
    u32 items;
  };
  // Words 0 to 7 carry featured catches, where 0x100 + i becomes species 480 + i; word 8 is a
  // further creature and words 14 to 19 are items 24 to 29. With eight catches the further
  // creature finds no room, and the last two items fall to the limit of four.
  std::vector<u32> eight(32, 0);
  for (u32 i = 0; i < 8; i++) eight[i] = 0x100 + i;
  eight[8] = TirvelWord(1, 0, 0);
  for (u32 i = 14; i < 20; i++) eight[i] = TirvelItemWord(10 + i, 1);
  // Words 8 to 13 are creatures and 14 to 16 items, with one rule tried per word. Species 3 passes
  // once, 29 passes with gender 1, and of the items just 637 has both a valid number and a
  // quantity.
  std::vector<u32> forms(32, 0);
  forms[8] = TirvelWord(3, 3, 2);    // form equal to the form count: taken
  forms[9] = TirvelWord(3, 4, 2);    // above it
  forms[10] = TirvelWord(3, 1, 0);   // a genderless one given a sex
  forms[11] = TirvelWord(29, 0, 1);  // always female
  forms[12] = TirvelWord(650, 0, 0);
  forms[13] = TirvelWord(0, 0, 0);
  forms[14] = TirvelItemWord(637, 2);
  forms[15] = TirvelItemWord(0, 2);
  forms[16] = TirvelItemWord(5, 0);
  // Bit 6 of the received mask stands for 0x106, so that catch drops out; 0x105 is left, and as
  // its bit is clear it gives one entry, 485.
  std::vector<u32> featuredAgain(32, 0);
  featuredAgain[0] = featuredAgain[1] = 0x105;  // one catch twice
  featuredAgain[2] = 0x106;
  featuredAgain[3] = 0x999;  // not a featured catch
  const Case cases[] = {
      {"the kit's: two legends first, one further creature fills six", m2kit::KitRadarWords(), 0,
       {481, 483, 480, 482, 484, 1, 17, 18}, 2},
      {"eight featured: no further creature, four items", eight, 0,
       {481, 483, 485, 480, 482, 484, 486, 487, 24, 25, 26, 27}, 4},
      {"species checks and item rules", forms, 0, {3, 29, 637}, 1},
      {"a received catch is skipped, a repeated one taken once", featuredAgain, 1u << 6, {485}, 0},
  };
  for (const Case &c : cases) {
    // Load judges the words against this mask, so it has to be set first.
    qz::SetSomnarRadarFlag(block_, 2, c.receivedBefore);
    PutArea(c.words);
    qz::TirvelData_Load(data_, kHeap);
    EXPECT_EQ(Numbers(), c.numbers) << c.what;
    EXPECT_EQ(qz::TirvelData_CountItems(data_), c.items) << c.what;
    EXPECT_EQ(qz::TirvelData_GetState(data_), (u32)qz::TIRVEL_STATE_RECEIVE) << c.what;
  }
  // Items are numbered from 1 in their order; the bag takes a quantity's low byte.
  PutArea(m2kit::KitRadarWords());
  // Clears the mask the last case left with bit 6 set.
  qz::SetSomnarRadarFlag(block_, 2, 0);
  qz::TirvelData_Load(data_, kHeap);
  // The argument counts items from 0 and the answer from 1: the kit's second item is number 2, and
  // there is no third, which reads 0.
  EXPECT_EQ(qz::TirvelData_GetItemNumber(data_, 1), 2u);
  EXPECT_EQ(qz::TirvelData_GetItemNumber(data_, 2), 0u);
  u32 item = 0;
  u8 quantity = 0;
  // Entries 0 to 5 are the kit's creatures and 6 and 7 its items, so entry 7 is item 18.
  ASSERT_TRUE(qz::TirvelData_GetItem(data_, 7, &item, &quantity));
  EXPECT_EQ(item, 18u);
  EXPECT_EQ(quantity, 44u);
  EXPECT_FALSE(qz::TirvelData_GetItem(data_, 0, &item, &quantity)) << "a creature entry";
  EXPECT_FALSE(qz::TirvelData_GetEntry(data_, 12, nullptr, nullptr));
  // The legends 481 and 483 sit at entries 0 and 1, so asking with 2 finds none.
  EXPECT_EQ(qz::TirvelData_FindLegend(data_, 1), 1);
  EXPECT_EQ(qz::TirvelData_FindLegend(data_, 2), -1);
}

TEST_F(TirvelDataTest, AnAreaWithoutUsableDataHasNothingAndATakenOneTellsWhoseIt) {
  // The kit's words are usable as they are; word 31 alone closes the area.
  std::vector<u32> closed = m2kit::KitRadarWords();
  closed[31] = 1;
  struct Case {
    const char *what;
    romfix::Bytes area;
    u32 receivedOnce;
    u32 state;
  };
  // An otherwise valid area whose leading record is then stamped as taken. The record is copied
  // out and back because the area is a plain byte buffer.
  romfix::Bytes taken = m2kit::RadarArea(m2kit::KitRadarWords(), kTirvelSeed);
  {
    qz::SomnarRadarRecord r;
    std::memcpy(&r, taken.data(), sizeof r);
    qz::RavelleSaveData_Store(&r, 99, 0);
    std::memcpy(taken.data(), &r, sizeof r);
  }
  // The last two cases hold the same bytes; the block's value 0 alone decides between taken
  // elsewhere and taken here. In the five before them the state is the same, whichever check
  // turned the area down.
  const Case cases[] = {
      {"blank card", romfix::Bytes(152, 0), 0, qz::TIRVEL_STATE_NOTHING},
      {"erased card", romfix::Bytes(152, 0xFF), 0, qz::TIRVEL_STATE_NOTHING},
      {"payload check fails", m2kit::RadarArea(m2kit::KitRadarWords(), kTirvelSeed, false), 0,
       qz::TIRVEL_STATE_NOTHING},
      {"word 31 set", m2kit::RadarArea(closed, kTirvelSeed), 0, qz::TIRVEL_STATE_NOTHING},
      {"nothing in it", m2kit::RadarArea(std::vector<u32>(32, 0), kTirvelSeed), 0, qz::TIRVEL_STATE_NOTHING},
      {"taken by another game", taken, 0, qz::TIRVEL_STATE_TAKEN_ELSEWHERE},
      {"taken after receiving here", taken, 1, qz::TIRVEL_STATE_TAKEN_HERE},
  };
  for (const Case &c : cases) {
    // The bytes are written directly, since PutArea always builds its area from words and could
    // not produce the blank, erased or taken ones.
    ASSERT_TRUE(qz::BackupSystem_WriteWait(m2kit::kRadarOffset, c.area.data(), (u32)c.area.size()));
    qz::SetSomnarRadarFlag(block_, 0, c.receivedOnce);
    qz::TirvelData_Load(data_, kHeap);
    EXPECT_EQ(qz::TirvelData_GetState(data_), c.state) << c.what;
    // A taken area offers no entries either, although its words are still on the card.
    EXPECT_EQ(qz::TirvelData_GetCount(data_), 0u) << c.what;
  }
}

TEST_F(TirvelDataTest, ACreaturesLevelFollowsTheBadgesCappedAtEight) {
  PutArea(m2kit::KitRadarWords());
  qz::TirvelData_Load(data_, kHeap);
  qz::TrainerGameInfo *card = qz::getTrainerCardData_wrapper(save_);
  struct Case {
    u32 badges;
    u32 level;
  };
  // The badges are bits, and the level is 5 plus 5 for each one set, up to eight: 0x7 has three
  // and gives 20, 0xFF has eight and gives 45, and the ten bits of 0x3FF give 45 as well.
  for (const Case &c : {Case{0, 5}, Case{0x7, 20}, Case{0xFF, 45}, Case{0x3FF, 45}}) {
    card->badges = c.badges;
    // The creature returned belongs to the caller, who frees it below.
    qz::PartyVsk *v = qz::TirvelData_CreateVoskel(data_, 5, kHeap);  // species 1
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(qz::VoskParty_GetParam(v, kTirvelLevelParam, nullptr), c.level) << "badges " << c.badges;
    qz::QJL_HeapFree(v);
  }
  EXPECT_EQ(qz::TirvelData_CreateVoskel(data_, 6, kHeap), nullptr) << "an item entry makes no creature";
}

// Stored creatures' species, box by box.
std::vector<u32> TirvelStored(qz::BoxSaveAccessor *boxes, u32 count) {
  std::vector<u32> out;
  // A species of 0 means an empty slot and is passed over; both loops stop once count species are
  // found, so fewer come back when the boxes hold fewer.
  for (u32 box = 0; box < 24 && out.size() < count; box++)
    for (u32 slot = 0; slot < 30 && out.size() < count; slot++)
      if (u32 s = qz::BoxSaveAccessor_GetVskParam(boxes, box, slot, kTirvelSpeciesParam, nullptr)) out.push_back(s);
  return out;
}

TEST_F(TirvelDataTest, TheTransferArrivesOnceAndMarksTheCardBeforeTheSave) {
  PutArea(m2kit::KitRadarWords());
  qz::TirvelData_Load(data_, kHeap);
  qz::BoxSaveAccessor *boxes = qz::GameData_GetBoxSaveAccessor(gd_);
  // Counted before the transfer, because the check below is on the difference: the kit's data
  // brings six creatures.
  const u32 empty = qz::BoxSaveAccessor_CountEmptySlots(boxes);
  qz::TirvelData_Receive(data_, kHeap);
  EXPECT_EQ(qz::BoxSaveAccessor_CountEmptySlots(boxes), empty - 6);
  EXPECT_EQ(TirvelStored(boxes, 6), (std::vector<u32>{481, 483, 480, 482, 484, 1}));
  // Receiving also records the species as caught, not just stored.
  EXPECT_TRUE(qz::VoskZuv_IsCaught(qz::GameData_GetVoskzuv(gd_), 483));
  qz::BagSaveData *bag = qz::GameData_GetBag(gd_);
  EXPECT_EQ(qz::BagSave_GetItemCountByID(bag, 17), 3u);
  EXPECT_EQ(qz::BagSave_GetItemCountByID(bag, 18), 44u);

  // A copy of the block from before Commit, which changes it in memory; it stands in for what the
  // main save on the card still holds until Save is done.
  const qz::SomnarRadarSave before = *block_;
  qz::TirvelData_Commit(data_);
  EXPECT_TRUE(qz::GCTX_HIDIsSoftResetBlocked(8)) << "no reset until both are written";
  qz::SomnarRadarRecord card;
  ASSERT_TRUE(qz::BackupSystem_Read(m2kit::kRadarOffset, &card, sizeof card));
  EXPECT_EQ(qz::ValidateSomnarRadarSave(&card), 1u) << "the card is marked before the game is saved";
  EXPECT_EQ(qz::GetSomnarRadarFlag(block_, 0), 1u);
  // Catches 0x100 to 0x104 set bits 0 to 4, which is 0x1F; the sixth creature is not a featured
  // one and has no bit.
  EXPECT_EQ(qz::GetSomnarRadarFlag(block_, 2), 0x1Fu) << "the five featured catches' bits";

  // A reset here: the main save on the card still holds the block as it was.
  {
    // With the old block back, value 0 is clear again, so the game takes the mark for another's;
    // it is the mark on the card that keeps the entries away. The committed block must return
    // afterwards, as the save below is to write that one.
    qz::SomnarRadarSave after = *block_;
    *block_ = before;
    qz::TirvelData_Load(data_, kHeap);
    EXPECT_EQ(qz::TirvelData_GetCount(data_), 0u) << "nothing a second time";
    EXPECT_EQ(qz::TirvelData_GetState(data_), (u32)qz::TIRVEL_STATE_TAKEN_ELSEWHERE);
    *block_ = after;
  }
  // Save does its work in steps and answers true when finished; the limit ends the loop if it
  // never does.
  int frames = 0;
  while (!qz::TirvelData_Save(data_) && frames < 10000) frames++;
  EXPECT_LT(frames, 10000);
  EXPECT_FALSE(qz::GCTX_HIDIsSoftResetBlocked(8));
  EXPECT_TRUE(qz::TirvelData_Save(data_)) << "a finished save stays finished";
  // The card's mark is the same as in the reset case above, but value 0 is now set, so the same
  // area reads as taken here.
  qz::TirvelData_Load(data_, kHeap);
  EXPECT_EQ(qz::TirvelData_GetState(data_), (u32)qz::TIRVEL_STATE_TAKEN_HERE);
  EXPECT_EQ(qz::TirvelData_GetCount(data_), 0u);

  // New data from the radar: the catches already received stay out.
  qz::TirvelData_Free(data_);
  // The new object goes into data_, so TearDown frees it.
  data_ = qz::TirvelData_Create(gd_, kHeap);
  std::vector<u32> next(32, 0);
  // 0x101 has bit 1, already set in 0x1F, and stays out; 0x107 has bit 7, still clear, and becomes
  // 487.
  next[0] = 0x101;
  next[1] = 0x107;
  PutArea(next);
  qz::TirvelData_Load(data_, kHeap);
  EXPECT_EQ(Numbers(), (std::vector<u32>{487}));
}

// Each wait for "above n" lasts n + 2 frames: 1 + 1 + 122 (white) + 1 + 12
// (fade in, the frame counter at 12) + 80 + 12 + 122 (colours) + 62 + 1.
TEST_F(TirvelDataTest, TheAppearanceRunsItsStepsForTheirFramesAndFadesInOverElevenFrames) {
  qz::TirvelAppear *a = qz::TirvelAppear_Create(nullptr, nullptr, kHeap);
  qz::TirvelAppear_Load(a, nullptr);
  qz::TirvelAppear_Start(a);
  // Cleared after the start, so the list compared below holds what the updates played.
  m2test::gSounds.clear();
  std::vector<u32> firstCoefficients;
  int frames = 0;
  while (!qz::TirvelAppear_IsDone(a) && frames < 1000) {
    // The step is read before and after the update, and a coefficient is kept if both are 3. That
    // leaves out the frame that enters the step and the one that leaves it, whose register values
    // belong to no fade frame.
    const u32 step = a->step;
    qz::TirvelAppear_Update(a);
    frames++;
    if (step == 3 && a->step == 3) firstCoefficients.push_back(GXi_Reg16(GX_REG_BLDALPHA) & 31);
  }
  EXPECT_EQ(frames, 414);
  // Value i is i * 16 / 10 rounded down, for i from 0 to 10: i = 3 gives 4 and i = 6 gives 9, and
  // the fade ends at the full 16.
  EXPECT_EQ(firstCoefficients, (std::vector<u32>{0, 1, 3, 4, 6, 8, 9, 11, 12, 14, 16}));
  EXPECT_EQ(GXi_Reg16(GX_REG_BLDCNT), 0) << "blending off at the end";
  EXPECT_EQ(m2test::gSounds, (std::vector<u16>{1939, 1940}));
  qz::TirvelAppear_Free(a);
}

TEST_F(TirvelDataTest, AQuantityWhoseLowByteIsZeroLeavesNoEmptyEntryInTheBag) {
  std::vector<u32> words(32, 0);
  // 256 has a low byte of 0 and 257 one of 1, so item 19 would arrive with none and item 20 with
  // one.
  words[14] = TirvelItemWord(19, 256);
  words[15] = TirvelItemWord(20, 257);
  PutArea(words);
  qz::TirvelData_Load(data_, kHeap);
  ASSERT_EQ(qz::TirvelData_CountItems(data_), 2u) << "both are entries";
  qz::TirvelData_Receive(data_, kHeap);
  qz::BagSaveData *bag = qz::GameData_GetBag(gd_);
  EXPECT_EQ(qz::BagSave_GetItemCountByID(bag, 20), 1u);
  // Asking for the count of item 19 could not tell a missing entry from one with quantity 0, so
  // the pockets' slots are searched for its number.
  for (u32 pocket = 0; pocket < 8; pocket++) {
    u32 n = 0;
    const qz::BagItem *items = qz::BagSave_GetPocketItems(bag, pocket, &n);
    for (u32 i = 0; items && i < n; i++) EXPECT_NE(items[i].id, 19) << "pocket " << pocket;
  }
}

TEST_F(TirvelDataTest, AFailedGameSaveEndsTheSaveStepAndFreesTheReset) {
  PutArea(m2kit::KitRadarWords());
  qz::TirvelData_Load(data_, kHeap);
  qz::TirvelData_Receive(data_, kHeap);
  qz::TirvelData_Commit(data_);
  // The memory goes away after Commit, so the card's mark is already written and just the game's
  // save fails. It has to be back before the card is read below.
  qz::svsys->devicePresent = 0;  // the card's backup memory gone: the save fails
  // The failure shows on the error stream, as Save's own answer says no more than that the step
  // has ended.
  testing::internal::CaptureStderr();
  int frames = 0;
  while (!qz::TirvelData_Save(data_) && frames < 10000) frames++;
  qz::svsys->devicePresent = 1;
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_LT(frames, 10000) << "the step ends";
  EXPECT_NE(err.find("radar transfer failed"), std::string::npos) << err;
  EXPECT_FALSE(qz::GCTX_HIDIsSoftResetBlocked(8));
  qz::SomnarRadarRecord card;
  ASSERT_TRUE(qz::BackupSystem_Read(m2kit::kRadarOffset, &card, sizeof card));
  EXPECT_EQ(qz::ValidateSomnarRadarSave(&card), 1u) << "the card's area stays taken: never twice";
}

TEST_F(TirvelDataTest, TheFlowNamesWhyNothingCanBeReceived) {
  qz::KeySystemParam param{};
  param.gameData = gd_;
  // Zeroed except for the game data and the radar data, which are enough to ask the flow for its
  // state.
  qz::KeySystemWork w{};
  w.param = &param;
  w.radarData = data_;
  qz::EventWork *events = qz::GameData_GetEventWork(gd_);
  qz::BoxSaveAccessor *boxes = qz::GameData_GetBoxSaveAccessor(gd_);
  // Loads again for each question, since the tests change the card and the block in between, and
  // clears the message so that an earlier answer's number cannot pass for a new one.
  auto state = [&](u32 *msg) {
    qz::TirvelData_Load(data_, kHeap);
    *msg = 0;
    return qz::TirvelFlow_GetState(&w, msg);
  };
  u32 msg = 0;
  // The conditions are met one after another from here, so each message is seen with the ones
  // before it already out of the way.
  PutArea(m2kit::KitRadarWords());
  EXPECT_EQ(state(&msg), (u32)qz::TIRVEL_FLOW_CANT);
  EXPECT_EQ(msg, 171u) << "no main save";
  // State 2 ends the save; the counter bounds the wait, and the check after the loop confirms that
  // a save is there.
  qz::GameData_StartSave(gd_);
  for (int n = 0; n < 10000 && qz::GameData_UpdateSave(gd_) != 2; n++) {
  }
  ASSERT_TRUE(qz::SaveControl_IsDataAlreadyPresent(save_));
  PutArea(m2kit::KitRadarWords());  // a first save marks the card's area as this game's
  EXPECT_EQ(state(&msg), (u32)qz::TIRVEL_FLOW_CANT);
  EXPECT_EQ(msg, 172u) << "the radar not yet met";
  qz::EventWork_FlagSet(events, kTirvelFlag);
  EXPECT_EQ(state(&msg), (u32)qz::TIRVEL_FLOW_RECEIVE);
  // Fill the boxes down to six free slots, then five.
  qz::PartyVsk *filler = qz::VoskParty_NewTempVsk(1, 5, 1, kHeap);
  while (qz::BoxSaveAccessor_CountEmptySlots(boxes) > 6)
    ASSERT_TRUE(qz::BoxSaveAccessor_InsertVsk(boxes, qz::VoskParty_GetBoxVsk(filler)));
  EXPECT_EQ(state(&msg), (u32)qz::TIRVEL_FLOW_RECEIVE) << "exactly six free slots";
  // The kit's data holds six creatures, so one more stored creature leaves too little room.
  ASSERT_TRUE(qz::BoxSaveAccessor_InsertVsk(boxes, qz::VoskParty_GetBoxVsk(filler)));
  qz::QJL_HeapFree(filler);
  EXPECT_EQ(state(&msg), (u32)qz::TIRVEL_FLOW_CANT);
  EXPECT_EQ(msg, 175u) << "five free slots";
  PutArea(std::vector<u32>(32, 0));
  EXPECT_EQ(state(&msg), (u32)qz::TIRVEL_FLOW_NOTHING) << "nothing to receive needs no room";
  // An area another game took, then one this game took.
  qz::SomnarRadarRecord taken;
  const romfix::Bytes area = m2kit::RadarArea(m2kit::KitRadarWords(), kTirvelSeed);
  std::memcpy(&taken, area.data(), sizeof taken);
  qz::RavelleSaveData_Store(&taken, 5, 0);
  ASSERT_TRUE(qz::BackupSystem_WriteWait(m2kit::kRadarOffset, &taken, sizeof taken));
  // The boxes still have five free slots, yet the answer is 173 and not 175: a taken area is
  // reported ahead of missing room.
  EXPECT_EQ(state(&msg), (u32)qz::TIRVEL_FLOW_CANT);
  EXPECT_EQ(msg, 173u);
  // Nothing on the card changes here; the block's value 0 alone turns message 173 into 174.
  qz::SetSomnarRadarFlag(block_, 0, 1);
  EXPECT_EQ(state(&msg), (u32)qz::TIRVEL_FLOW_CANT);
  EXPECT_EQ(msg, 174u);
}

// ---------------------------------------------------------------- from the top menu by keys

class TirvelApp : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    UseBagScreens();
    // Archives that are already in place are kept; the kit's stand in for those that are not.
    for (const char *a : {"a/2/7/7", "a/0/0/3", "a/1/9/5", "a/0/0/4", "a/0/0/7"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    m2test::StartSoundLibrary();
    // A fatal failure in the helper ends just the helper, so SetUp has to look for it. Returning
    // here leaves sound_ false and procs_ null, which TearDown relies on.
    if (HasFatalFailure()) return;
    sound_ = true;
    hid_ = m2test::QuietInput();
    qz::GCTX_HIDSetUsingTouch(FALSE);
    procs_ = qz::QJL_ProcMgrCreate(qz::GAMESYS_HEAP);
    gd_ = qz::GSYS_GetGameData(&sys_);
  }
  void TearDown() override {
    // Both are checked because SetUp may have stopped early. The processes go first, while the
    // sound library they play through is still running.
    if (procs_) qz::QJL_ProcMgrFree(procs_);
    if (sound_) m2test::EndSoundLibrary();
    CreatureGameSystemTest::TearDown();
  }
  // One frame of the machine with the given keys down. They are cleared again at the end, so a
  // press lasts one frame and the next call without keys is a release. The rest of the frame runs
  // even if the process has just ended; the answer tells whether it still runs.
  bool Frame(u32 keys = 0) {
    qz::QJL_HIDSetPressedKeys(hid_, keys, keys);
    qz::QJL_HIDSetTypedKeys(hid_, keys, keys);
    const bool running = qz::QJL_ProcMgrUpdate(procs_) != 0;
    // The machine's frame count, which the host clock follows: the icons drop in real time.
    __atomic_add_fetch((u32 *)(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_VBLANK_COUNT), 1, __ATOMIC_RELEASE);
    qz::QJL_WipeMain();
    qz::QJL_VBlankUpdate();
    qz::QJL_HIDSetPressedKeys(hid_, 0, 0);
    qz::QJL_HIDSetTypedKeys(hid_, 0, 0);
    return running;
  }
  // Null when no process is current, as before the first frame or after the application has ended.
  qz::KeySystemWork *Work() { return procs_->current ? (qz::KeySystemWork *)procs_->current->work : nullptr; }
  // Runs up to the given number of frames until the menu is ready for input: scene shown, no fade
  // running, list waiting for a choice, and the top menu's sequence on top. The test comes before
  // the frame, so it answers true at once if the menu is ready; it answers false when time runs
  // out or the process ends.
  bool AtTopMenu(int frames) {
    for (int n = 0; n < frames; n++) {
      qz::KeySystemWork *w = Work();
      if (w && w->list && w->scene->state == qz::KEYSYS_SCENE_SHOWN && !qz::QJL_FadeIsRunning() &&
          w->list->state == qz::KEYSYS_LIST_CHOOSING && !w->bg->fadeKind && w->seq->top == 1 &&
          w->seq->entries[0].state == 3 && w->seq->entries[1].state == 1)
        return true;
      if (!Frame()) return false;
    }
    return false;
  }
  // Cuts each character to one byte, which is enough for the plain letters and digits of the lines
  // compared here, such as R174.
  std::string Text(qz::QJL_StrBuf *s) {
    std::string out;
    const u32 n = qz::QJL_StrBufGetCharCount(s);
    for (u32 i = 0; i < n; i++) out.push_back((char)qz::QJL_StrBufGetStringPtr(s)[i]);
    return out;
  }
  // From the top menu: the radar entry, yes, then A now and then until the
  // top menu is back; the lines shown on the way.
  std::vector<std::string> RunRadarEntry() {
    std::vector<std::string> lines;
    qz::KeySystemWork *w = Work();
    if (!w) return lines;
    // The radar entry is at cursor 2; four presses at most, so a cursor that never gets there
    // cannot hang the test.
    for (int n = 0; n < 4 && w->list && qz::KeySystemList_GetCursor(w->list) != 2; n++) Frame(qz::KEY_DOWN);
    Frame(qz::KEY_A);
    for (int n = 0; n < 300 && !w->menu; n++) Frame();
    if (!w->menu) return lines;
    // A goes down on odd frames and up on even ones, so that each is a new press; it stops when
    // the menu is gone.
    for (int n = 0; n < 40 && w->menu; n++) Frame(n % 2 ? qz::KEY_A : 0u);
    for (int n = 0; n < 6000; n++) {
      if (w->msgWin) {
        const std::string t = Text(w->msgWin->text);
        // A line stays up for many frames and is noted once, when it differs from the last one
        // noted.
        if (!t.empty() && (lines.empty() || lines.back() != t)) lines.push_back(t);
      }
      if (w->seq->top == 1) break;  // the flow has popped: the top menu's own sequence is on top
      // A is pressed on every eighth frame, which moves on any message that waits for a key.
      Frame(n % 8 == 7 ? (u32)qz::KEY_A : 0u);
    }
    return lines;
  }
  bool sound_ = false;
  qz::QJL_HID *hid_ = nullptr;
  qz::QJL_ProcMgr *procs_ = nullptr;
  qz::GameData *gd_ = nullptr;
  // A member and not a local, because the queued process is handed its address and outlives the
  // call that queues it.
  qz::KeySystemParam param_{};
};

TEST_F(TirvelApp, TheRadarEntryReceivesTheKitsCatchesOnceAndThenReportsThemTaken) {
  qz::SaveControl *save = qz::GameData_GetSaveControl(gd_);
  qz::SomnarRadarSave *block = qz::GetSomnarRadarSaveBlock(save);
  // Seed, event flag and a finished main save are what the flow asks for before it offers to
  // receive.
  qz::SetSomnarRadarFlag(block, 1, kTirvelSeed);
  qz::EventWork_FlagSet(qz::GameData_GetEventWork(gd_), kTirvelFlag);
  qz::GameData_StartSave(gd_);
  for (int n = 0; n < 10000 && qz::GameData_UpdateSave(gd_) != 2; n++) {
  }
  // Written after the save, since a first save marks the card's area as this game's.
  const romfix::Bytes area = m2kit::RadarArea(m2kit::KitRadarWords(), kTirvelSeed);
  ASSERT_TRUE(qz::BackupSystem_WriteWait(m2kit::kRadarOffset, area.data(), (u32)area.size()));
  qz::BoxSaveAccessor *boxes = qz::GameData_GetBoxSaveAccessor(gd_);
  const u32 empty = qz::BoxSaveAccessor_CountEmptySlots(boxes);

  param_ = {qz::KEYSYS_MODE_START_MENU, gd_, 0};
  qz::QJL_ProcMgrQueueProc(procs_, -1, &qz::VELMORA_LINK_PROC_FUNCTIONS, &param_);
  // Queuing does not start the process; the first frame does.
  Frame();
  ASSERT_TRUE(AtTopMenu(300));
  // Cleared here so that the counts below cover this one run.
  m2test::gSounds.clear();
  const std::vector<std::string> first = RunRadarEntry();
  EXPECT_EQ(std::count(m2test::gSounds.begin(), m2test::gSounds.end(), 1649), 2) << "the two legends, one by one";
  EXPECT_EQ(std::count(m2test::gSounds.begin(), m2test::gSounds.end(), 1573), 8) << "every entry's icon landed";
  ASSERT_TRUE(AtTopMenu(600)) << "back at the top menu";
  // The lines are compared by their beginning; R166 with its space needs more text after it.
  for (const char *line : {"R164", "R166 ", "R165", "R167", "R176", "R177"})
    EXPECT_NE(std::find_if(first.begin(), first.end(), [&](const std::string &s) { return s.rfind(line, 0) == 0; }),
              first.end())
        << line;
  EXPECT_EQ(qz::BoxSaveAccessor_CountEmptySlots(boxes), empty - 6);
  EXPECT_EQ(qz::BagSave_GetItemCountByID(qz::GameData_GetBag(gd_), 18), 44u);
  qz::SomnarRadarRecord card;
  ASSERT_TRUE(qz::BackupSystem_Read(m2kit::kRadarOffset, &card, sizeof card));
  EXPECT_EQ(qz::ValidateSomnarRadarSave(&card), 1u) << "the card's area is taken";
  EXPECT_FALSE(qz::GCTX_HIDIsSoftResetBlocked(8));

  // The same area again, now marked: the flow answers with message 174, and the boxes and the bag
  // stay as the first run left them.
  const std::vector<std::string> second = RunRadarEntry();
  EXPECT_NE(std::find(second.begin(), second.end(), "R174"), second.end()) << "received before";
  EXPECT_EQ(std::find(second.begin(), second.end(), "R165"), second.end()) << "nothing received";
  EXPECT_EQ(qz::BoxSaveAccessor_CountEmptySlots(boxes), empty - 6);
  EXPECT_EQ(qz::BagSave_GetItemCountByID(qz::GameData_GetBag(gd_), 18), 44u);
  ASSERT_TRUE(AtTopMenu(600));
  // B leaves the top menu, and the loop runs until the process has ended, so TearDown does not
  // free it midway.
  Frame(qz::KEY_B);
  for (int n = 0; n < 600 && Frame(); n++) {
  }
}

TEST_F(TirvelApp, AnAreaWithNothingUsableIsStillMarkedTakenAndSaved) {
  qz::SomnarRadarSave *block = qz::GetSomnarRadarSaveBlock(qz::GameData_GetSaveControl(gd_));
  qz::SetSomnarRadarFlag(block, 1, kTirvelSeed);
  qz::EventWork_FlagSet(qz::GameData_GetEventWork(gd_), kTirvelFlag);
  qz::GameData_StartSave(gd_);
  for (int n = 0; n < 10000 && qz::GameData_UpdateSave(gd_) != 2; n++) {
  }
  std::vector<u32> unusable(32, 0);
  // Species 29 passes with gender 1, as an earlier test shows, and is refused with 0. Both words
  // are non-zero, so the area is not the empty kind that gives the nothing state, yet no entry
  // comes of it.
  unusable[8] = TirvelWord(29, 0, 0);      // fails its check
  unusable[14] = TirvelItemWord(700, 1);  // past the item table
  const romfix::Bytes area = m2kit::RadarArea(unusable, kTirvelSeed);
  ASSERT_TRUE(qz::BackupSystem_WriteWait(m2kit::kRadarOffset, area.data(), (u32)area.size()));
  qz::BoxSaveAccessor *boxes = qz::GameData_GetBoxSaveAccessor(gd_);
  const u32 empty = qz::BoxSaveAccessor_CountEmptySlots(boxes);
  param_ = {qz::KEYSYS_MODE_START_MENU, gd_, 0};
  qz::QJL_ProcMgrQueueProc(procs_, -1, &qz::VELMORA_LINK_PROC_FUNCTIONS, &param_);
  Frame();
  ASSERT_TRUE(AtTopMenu(300));
  const std::vector<std::string> lines = RunRadarEntry();
  // These lines are compared whole, unlike in the test above; R165, shown there when something was
  // received, must be missing.
  for (const char *line : {"R168", "R169", "R170"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "R165"), lines.end());
  EXPECT_EQ(qz::BoxSaveAccessor_CountEmptySlots(boxes), empty);
  qz::SomnarRadarRecord card;
  ASSERT_TRUE(qz::BackupSystem_Read(m2kit::kRadarOffset, &card, sizeof card));
  EXPECT_EQ(qz::ValidateSomnarRadarSave(&card), 1u) << "marked taken all the same";
  // Value 0 is set although nothing arrived, so this area reads as taken here from now on.
  EXPECT_EQ(qz::GetSomnarRadarFlag(block, 0), 1u);
  ASSERT_TRUE(AtTopMenu(600));
  Frame(qz::KEY_B);
  for (int n = 0; n < 600 && Frame(); n++) {
  }
}

} // namespace
} // namespace tirvel_test
