// The outside save: which gift copy a card's areas give, the step-wise save
// that rewrites the broken copy first and stops at a failed write, the copy
// into a new main save, the save control's view of it and the erasing.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "m2_test.h"
#include "romfix/romfix.h"

#include "m2/gift_save.h"
#include "m2/key.h"
#include "m2/key_data_save.h"
#include "m2/ovl.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/save_outside.h"
#include "m2/services.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

constexpr HeapID kOutsideTestHeap = 7;
// Offsets from the start of an area, the same for both gift copies and the key area. The four
// bytes before the counter are the mark that the tests damage to make an area count as absent.
constexpr u32 kCounterAt = 4, kDataAt = 12;

// A file that cannot be opened gives an empty vector and no error, which is why SetUp checks the
// kit's size.
romfix::Bytes OutsideReadFile(const std::string &path) {
  std::ifstream f(path, std::ios::binary);
  return romfix::Bytes(std::istreambuf_iterator<char>(f), {});
}
romfix::Bytes OutsideReadCard() { return OutsideReadFile("save.bin"); }
// ASSERT_TRUE returns from the function it stands in, so this must stay void; a failed write marks
// the test as failed but does not end the caller.
void OutsideWriteCard(const romfix::Bytes &b) { ASSERT_TRUE(romfix::WriteFile("save.bin", b)); }

class SaveOutsideTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    QJL_HIDInit(kOutsideTestHeap, 0);
    initTableArea(0);
    mainBackupSystemInit(kOutsideTestHeap, nullptr, nullptr);
    m2test::gOutsideReads = true;
    kit_ = OutsideReadFile(m2test::Kit("/KXCO-outside.bin"));
    // The tests index the image at fixed area offsets without bounds checks, so a short or missing
    // kit has to stop the test here.
    ASSERT_EQ(kit_.size(), 0x80000u);
  }
  void TearDown() override {
    // Still set when a test ends without freeing it, as after a failed ASSERT. Tests that free o_
    // themselves then clear or reload it, so it is not freed twice.
    if (o_) SaveOutside_Free(o_);
    m2test::gCardResult = 0;
    M2Test::TearDown();
  }
  // The gift bytes of the copy at `area` as the card holds them.
  romfix::Bytes CopyData(const romfix::Bytes &card, u32 area) const {
    // Leaves out the 12 header bytes, so two copies with different counters still compare equal
    // when their contents match.
    return romfix::Bytes(card.begin() + area + kDataAt, card.begin() + area + kDataAt + SAVE_OUTSIDE_GIFT_DATA);
  }
  // Compares the loaded store with the card byte for byte, both still scrambled. It needs a loaded
  // o_, and tells A from B only where their contents differ.
  bool Holds(u32 area, const romfix::Bytes &card) const {
    return std::memcmp(SaveOutside_GetGifts(o_), CopyData(card, area).data(), SAVE_OUTSIDE_GIFT_DATA) == 0;
  }
  // Carries on a save already started, from whatever step it has reached. The limit turns a save
  // that never ends into a WRITING result instead of a hang.
  u32 RunSave(int limit = 100) {
    u32 r = SAVE_OUTSIDE_WRITING;
    for (int n = 0; n < limit && r == SAVE_OUTSIDE_WRITING; n++) r = SaveOutside_Save(o_);
    return r;
  }
  // The unchanged card image; each case damages its own copy of it.
  romfix::Bytes kit_;
  SaveOutside *o_ = nullptr;
};

TEST_F(SaveOutsideTest, TheCardsAreasChooseTheGiftCopy) {
  enum Pick { PICK_A, PICK_B, PICK_NONE };
  struct Case {
    const char *name;
    // Equal counters pick A. 0 in A against 0xFFFFFFFF in B also picks A, as a wrapped and so
    // newer counter; the reverse pair, 0xFFFFFFFF in A against 0 in B, is expected to pick A as
    // well.
    u32 counterA, counterB;
    bool breakA, breakB, dropA, dropB;
    Pick pick;
    // Expected giftState: 1 when only A fails its check, 2 when only B does, 3 when no good copy
    // is left but at least one is there. An absent copy is no fault: B alone and good gives 0, and
    // so do two absent copies, while A alone and broken gives 3.
    u32 state;
  } cases[] = {
      {"the newer counter", 6, 5, false, false, false, false, PICK_A, 0},
      {"B newer", 4, 5, false, false, false, false, PICK_B, 0},
      {"equal counters", 5, 5, false, false, false, false, PICK_A, 0},
      {"A wrapped to 0", 0, 0xFFFFFFFF, false, false, false, false, PICK_A, 0},
      {"B at 0 after A's 0xFFFFFFFF", 0xFFFFFFFF, 0, false, false, false, false, PICK_A, 0},
      {"A broken", 6, 5, true, false, false, false, PICK_B, 1},
      {"B broken", 6, 5, false, true, false, false, PICK_A, 2},
      {"both broken", 6, 5, true, true, false, false, PICK_NONE, 3},
      {"only B there", 6, 5, false, false, true, false, PICK_B, 0},
      {"only A there, broken", 6, 5, true, false, false, true, PICK_NONE, 3},
      {"neither there", 6, 5, false, false, true, true, PICK_NONE, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    romfix::Bytes card = kit_;
    // The counters are patched without touching any checksum, and the undamaged cases still expect
    // state 0, so the check must not cover the counter.
    romfix::Put32(card, SAVE_OUTSIDE_GIFT_A + kCounterAt, c.counterA);
    romfix::Put32(card, SAVE_OUTSIDE_GIFT_B + kCounterAt, c.counterB);
    // The length field is not trusted: a wrong one changes nothing.
    card[SAVE_OUTSIDE_GIFT_A + 10] = 0x33;
    // One flipped bit in the contents, with the mark left whole, makes a copy broken rather than
    // absent.
    if (c.breakA) card[SAVE_OUTSIDE_GIFT_A + kDataAt + 300] ^= 0x40;
    if (c.breakB) card[SAVE_OUTSIDE_GIFT_B + kDataAt + 5] ^= 0x01;
    if (c.dropA) card[SAVE_OUTSIDE_GIFT_A] ^= 0xFF;
    if (c.dropB) card[SAVE_OUTSIDE_GIFT_B + 3] = 0;
    OutsideWriteCard(card);
    // Loading reports a failing copy on stderr, so the capture has to start before the load.
    testing::internal::CaptureStderr();
    o_ = SaveOutside_Load(kOutsideTestHeap);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(o_->giftState, c.state);
    EXPECT_EQ(SaveOutside_IsGiftsBroken(o_), c.state == 3 ? 1u : 0u);
    EXPECT_EQ(SaveOutside_IsGiftsLoaded(o_), c.pick == PICK_NONE ? 0u : 1u);
    if (c.pick == PICK_A) {
      EXPECT_TRUE(Holds(SAVE_OUTSIDE_GIFT_A, card));
    } else if (c.pick == PICK_B) {
      EXPECT_TRUE(Holds(SAVE_OUTSIDE_GIFT_B, card));
    }
    if (c.pick == PICK_NONE) {  // an empty store, scrambled
      // Decrypting works in place, so it is done on a copy to leave the store as loaded. The last
      // four bytes are left out of the comparison with zero.
      std::vector<u8> plain((u8 *)SaveOutside_GetGifts(o_), (u8 *)SaveOutside_GetGifts(o_) + SAVE_OUTSIDE_GIFT_DATA);
      mgDecryptData(plain.data(), MYSTERY_GIFT_KIND_OUTSIDE);
      EXPECT_EQ(std::vector<u8>(plain.begin(), plain.end() - 4), std::vector<u8>(SAVE_OUTSIDE_GIFT_DATA - 4, 0));
    }
    EXPECT_EQ(err.find("copy A fails") != std::string::npos, c.breakA);
    // An absent copy is not expected to be reported, whatever its contents. No case both breaks
    // and drops the same copy, so the line for A manages without that condition.
    EXPECT_EQ(err.find("copy B fails") != std::string::npos, c.breakB && !c.dropB);
    SaveOutside_Free(o_);
    o_ = nullptr;
  }
}

TEST_F(SaveOutsideTest, KeysAreLoadedFreshOrBroken) {
  struct Case {
    const char *name;
    int fault;  // 0 none, 1 a data byte, 2 the magic
    u32 loaded, broken;
  } cases[] = {{"good", 0, 1, 0}, {"checksum off", 1, 0, 1}, {"absent", 2, 0, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    romfix::Bytes card = kit_;
    if (c.fault == 1) card[SAVE_OUTSIDE_KEYS + kDataAt + 100] ^= 0x80;
    // The fill starts at the mark, so the area counts as absent: neither loaded nor broken, and
    // nothing is reported.
    if (c.fault == 2) std::memset(card.data() + SAVE_OUTSIDE_KEYS, 0xFF, 544);
    OutsideWriteCard(card);
    testing::internal::CaptureStderr();
    o_ = SaveOutside_Load(kOutsideTestHeap);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(SaveOutside_IsKeysLoaded(o_), c.loaded);
    EXPECT_EQ(SaveOutside_IsKeysBroken(o_), c.broken);
    EXPECT_EQ(err.find("key area fails") != std::string::npos, c.broken == 1);
    // Read in all three cases, since a failed or absent area must still give usable key data, with
    // key 0 locked.
    auto *keys = (KeySystemData *)SaveOutside_GetKeyData(o_);
    EXPECT_EQ(KeyInfo_IsKeyUnlocked(KeySystemData_GetKeyInfo(keys), 0), c.loaded);
    // Fresh key data holds no memory link.
    const u8 *link = (const u8 *)KeySystemData_GetMemoryLink(keys);
    // The kit fills the link so that byte i is (56 + i) * 7 cut to eight bits: for i = 10 that is
    // 462 - 256 = 206.
    EXPECT_EQ(link[10], c.loaded ? (u8)(66 * 7) : 0u);
    SaveOutside_Free(o_);
    o_ = nullptr;
  }
}

// Both copies end with the same contents and counter; the broken copy is
// rewritten first, so the good one stays on the card until then.
TEST_F(SaveOutsideTest, ASaveRewritesTheBrokenCopyFirstAndLeavesBothGood) {
  for (u32 broken : {SAVE_OUTSIDE_GIFT_A, SAVE_OUTSIDE_GIFT_B}) {
    SCOPED_TRACE(broken == SAVE_OUTSIDE_GIFT_A ? "A broken" : "B broken");
    romfix::Bytes card = kit_;
    card[broken + kDataAt + 40] ^= 0x10;
    OutsideWriteCard(card);
    o_ = SaveOutside_Load(kOutsideTestHeap);
    const u32 other = broken == SAVE_OUTSIDE_GIFT_A ? SAVE_OUTSIDE_GIFT_B : SAVE_OUTSIDE_GIFT_A;
    // The good copy's counter is the base for both copies; the broken copy's own counter plays no
    // part.
    const u32 counter = romfix::Get32(card, other + kCounterAt);
    SaveOutside_StartSave(o_);
    // Sleep and soft reset stay blocked from the start of a save until it ends, be it done or
    // failed.
    EXPECT_TRUE(GCTX_HIDIsSleepBlocked(128));
    EXPECT_TRUE(GCTX_HIDIsSoftResetBlocked(2));
    while (o_->saveStep < 2) ASSERT_EQ(SaveOutside_Save(o_), SAVE_OUTSIDE_WRITING);
    // At step 2 the first copy is written and the second not yet begun, the one point where the
    // card shows the new copy beside the old one.
    romfix::Bytes mid = OutsideReadCard();
    EXPECT_EQ(romfix::Get32(mid, broken + kCounterAt), counter + 1);
    EXPECT_EQ(CopyData(mid, other), CopyData(card, other));  // still the old good copy
    ASSERT_EQ(RunSave(), SAVE_OUTSIDE_DONE);
    EXPECT_FALSE(GCTX_HIDIsSleepBlocked(128));
    EXPECT_FALSE(GCTX_HIDIsSoftResetBlocked(2));
    EXPECT_EQ(o_->giftState, 0u);
    SaveOutside_Free(o_);
    o_ = nullptr;
    const romfix::Bytes after = OutsideReadCard();
    EXPECT_EQ(CopyData(after, SAVE_OUTSIDE_GIFT_A), CopyData(after, SAVE_OUTSIDE_GIFT_B));
    EXPECT_EQ(romfix::Get32(after, SAVE_OUTSIDE_GIFT_A + kCounterAt), counter + 1);
    EXPECT_EQ(romfix::Get32(after, SAVE_OUTSIDE_GIFT_B + kCounterAt), counter + 1);
    // The key area counts on its own: it goes up by one from its own old value, not from the
    // gifts' counter.
    EXPECT_EQ(romfix::Get32(after, SAVE_OUTSIDE_KEYS + kCounterAt), romfix::Get32(card, SAVE_OUTSIDE_KEYS + kCounterAt) + 1);
    // Loading again checks what reached the card, not just the state kept in memory.
    o_ = SaveOutside_Load(kOutsideTestHeap);
    EXPECT_EQ(o_->giftState, 0u);
    EXPECT_TRUE(Holds(SAVE_OUTSIDE_GIFT_A, after));
    EXPECT_EQ(SaveOutside_IsKeysLoaded(o_), 1u);
    SaveOutside_Free(o_);
    o_ = nullptr;
  }
}

// A write that ends in failure is reported, stops the save and leaves the
// copy it went to counted as broken; the keys' failure leaves the gifts,
// both written, good.
TEST_F(SaveOutsideTest, AFailedWriteIsReportedAndNotCountedAsWritten) {
  struct Case {
    const char *name;
    // Writes finish at the odd steps: 1 for the first gift copy, 3 for the second, 5 for the keys.
    // With both copies good the save begins with A, so a failure at 1 gives state 1 and at 3 state
    // 2.
    u32 failAtStep;  // the step whose finished write fails
    u32 state;
  } cases[] = {{"first gift copy", 1, 1}, {"second gift copy", 3, 2}, {"key area", 5, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    OutsideWriteCard(kit_);
    o_ = SaveOutside_Load(kOutsideTestHeap);
    SaveOutside_StartSave(o_);
    u32 r = SAVE_OUTSIDE_WRITING;
    testing::internal::CaptureStderr();
    for (int n = 0; n < 100 && r == SAVE_OUTSIDE_WRITING; n++) {
      // Set just before the call that handles this step, so the earlier writes have already
      // succeeded.
      if (o_->saveStep == c.failAtStep) m2test::gCardResult = 6;
      r = SaveOutside_Save(o_);
    }
    m2test::gCardResult = 0;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(r, SAVE_OUTSIDE_FAILED);
    EXPECT_NE(err.find("could not be written"), std::string::npos) << err;
    EXPECT_EQ(o_->giftState, c.state);
    EXPECT_FALSE(GCTX_HIDIsSoftResetBlocked(2));
    EXPECT_FALSE(GCTX_HIDIsSleepBlocked(128));
    EXPECT_EQ(SaveOutside_Save(o_), SAVE_OUTSIDE_FAILED);  // stays ended
    // The next save starts from the copy that failed and succeeds.
    SaveOutside_StartSave(o_);
    // copy is 0 for A and 1 for B. Only state 2 starts with B; after a key failure both gift
    // copies are good and the save starts with A.
    EXPECT_EQ(o_->copy, c.state == 2 ? 1u : 0u);
    EXPECT_EQ(RunSave(), SAVE_OUTSIDE_DONE);
    SaveOutside_Free(o_);
    o_ = nullptr;
  }
}

// The gift store without a main save saves through the outside save and
// hears of its failure.
TEST_F(SaveOutsideTest, TheGiftStoreHearsOfAFailedOutsideWrite) {
  OutsideWriteCard(kit_);
  QJL_OvlManagerInit(kOutsideTestHeap, 20, 4, 4);
  SaveControl *save = SaveControl_Create(kOutsideTestHeap);
  // The kit holds no main save, and that is what makes the gift store below work through the
  // outside save.
  ASSERT_FALSE(SaveControl_IsDataAlreadyPresent(save));
  MysteryGiftSave *g = mysteryGiftBlock(save, 1, kOutsideTestHeap);
  ASSERT_NE(g->outside, nullptr);
  EXPECT_EQ(MysteryGiftSave_GetKind(g), 0u);
  EXPECT_TRUE(MysteryGiftSave_IsSlotUsed(g, 1));  // copy A's second card
  MysteryGiftSave_StartSave(g, nullptr);
  // Set only after the save has started, so the failure shows up in the steps and must come back
  // as the gift store's own SAVE_STEP_FAILED.
  m2test::gCardResult = 6;
  testing::internal::CaptureStderr();
  u32 r = SAVE_STEP_CONTINUE;
  for (int n = 0; n < 100 && r == SAVE_STEP_CONTINUE; n++) r = MysteryGiftSave_SaveStep(g, nullptr);
  testing::internal::GetCapturedStderr();
  m2test::gCardResult = 0;
  EXPECT_EQ(r, (u32)SAVE_STEP_FAILED);
  MysteryGiftSave_Free(g);
  SaveControl_Free();
}

TEST_F(SaveOutsideTest, TheSaveControlTakesTheKeysAndTheGiftsGoIntoANewSave) {
  OutsideWriteCard(kit_);
  QJL_OvlManagerInit(kOutsideTestHeap, 20, 4, 4);
  SaveControl *save = SaveControl_Create(kOutsideTestHeap);
  // The mask covers two error bits, both clear for a good card; the end of this test expects both
  // set.
  EXPECT_EQ(SaveControl_GetErrors(save) & 0x1800000u, 0u);
  const u8 *link = (const u8 *)SaveControl_GetMemoryLink(save);
  // First, second and last checked bytes of the kit's pattern: 136, 143 and, for 475, 531 * 7 =
  // 3717, which leaves 133.
  for (u32 i : {0u, 1u, 475u}) EXPECT_EQ(link[i], (u8)((56 + i) * 7)) << i;
  o_ = SaveOutside_Load(kOutsideTestHeap);
  SaveOutside_CopyGiftsToSave(o_, save);
  SaveOutside_CopyKeysToSave(o_, save);
  std::vector<u8> block((u8 *)SaveControl_GetBlockPtr(save, SAVE_BLOCK_MYSTERY_GIFT),
                        (u8 *)SaveControl_GetBlockPtr(save, SAVE_BLOCK_MYSTERY_GIFT) + MYSTERY_GIFT_MAIN_SIZE);
  // The main block and the outside store are scrambled under different kinds, so each is decrypted
  // with its own before they can be compared.
  mgDecryptData(block.data(), MYSTERY_GIFT_KIND_MAIN);
  std::vector<u8> gifts((u8 *)SaveOutside_GetGifts(o_), (u8 *)SaveOutside_GetGifts(o_) + SAVE_OUTSIDE_GIFT_DATA);
  mgDecryptData(gifts.data(), MYSTERY_GIFT_KIND_OUTSIDE);
  EXPECT_TRUE(std::equal(gifts.begin(), gifts.begin() + 868, block.begin()));
  // Guards the comparison above, which two empty stores would pass as well.
  EXPECT_NE(gifts[256 + 204], 0u);  // the second card is there
  EXPECT_TRUE(KeyInfo_IsKeyUnlocked(getKeyInfoSaveBlk(save), 0));
  SaveOutside_Free(o_);
  o_ = nullptr;
  SaveControl_Free();

  // Broken areas reach the control's error word.
  romfix::Bytes card = kit_;
  // Both gift copies have to be damaged, as one good copy would be loaded and the gifts not count
  // as broken.
  card[SAVE_OUTSIDE_GIFT_A + kDataAt] ^= 1;
  card[SAVE_OUTSIDE_GIFT_B + kDataAt] ^= 1;
  card[SAVE_OUTSIDE_KEYS + kDataAt] ^= 1;
  OutsideWriteCard(card);
  testing::internal::CaptureStderr();
  save = SaveControl_Create(kOutsideTestHeap);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(SaveControl_GetErrors(save) & 0x1800000u, 0x1800000u);
  SaveControl_Free();
}

TEST_F(SaveOutsideTest, ErasingLeavesNothingToLoad) {
  OutsideWriteCard(kit_);
  SaveOutside_EraseKeys(kOutsideTestHeap);
  romfix::Bytes card = OutsideReadCard();
  // An area full of 0xFF has lost its mark, so the next load finds it absent rather than broken.
  EXPECT_EQ(std::vector<u8>(card.begin() + SAVE_OUTSIDE_KEYS, card.begin() + SAVE_OUTSIDE_KEYS + 768),
            std::vector<u8>(768, 0xFF));
  EXPECT_EQ(CopyData(card, SAVE_OUTSIDE_GIFT_A), CopyData(kit_, SAVE_OUTSIDE_GIFT_A));
  o_ = SaveOutside_Load(kOutsideTestHeap);
  EXPECT_EQ(SaveOutside_IsKeysLoaded(o_), 0u);
  EXPECT_EQ(SaveOutside_IsGiftsLoaded(o_), 1u);
  SaveOutside_Free(o_);
  SaveOutside_Erase(kOutsideTestHeap);
  card = OutsideReadCard();
  EXPECT_EQ(std::vector<u8>(card.begin() + SAVE_OUTSIDE_GIFT_A, card.begin() + SAVE_OUTSIDE_GIFT_A + 2816),
            std::vector<u8>(2816, 0xFF));
  // The first byte past the erased range must keep its old value.
  EXPECT_EQ(card[SAVE_OUTSIDE_GIFT_A + 2816], kit_[SAVE_OUTSIDE_GIFT_A + 2816]);
  o_ = SaveOutside_Load(kOutsideTestHeap);
  EXPECT_EQ(SaveOutside_IsGiftsLoaded(o_), 0u);
  // Erased areas are absent, so neither the gifts nor the keys may be reported as broken. TearDown
  // frees this last load.
  EXPECT_EQ(SaveOutside_IsGiftsBroken(o_), 0u);
  EXPECT_EQ(SaveOutside_IsKeysBroken(o_), 0u);
}

} // namespace
