// The extra areas: the counter-based read and two-copy write, the keyed
// read's table row by row, keyed writes under fresh keys, the set-up of
// areas 1-5, the check after a load, and ids, slots and buffers refused.
#include <cstring>

#include "f/heap.h"
#include "f/math_util.h"
#include "f/misc_save_block.h"
#include "f/save_extra.h"
#include "save_fixture.h"

using namespace QZ_NS;
using ftest::Bytes;
using ftest::SaveTest;

namespace f_save_extra_test {

// Writes extra areas straight into save.bin and then reads or saves them through the object, so a
// case controls both the bytes in the file and the keys the object remembers. Area 0 is chosen by
// the counters in its footers. Areas 1 to 5 are chosen by a key in their first four bytes,
// compared with the current key, the previous key and the newest-copy flag that the object keeps
// for them. SaveData_Init has to come before the keys are set, while the file can be replaced
// later because the areas are read from it on request.
class SaveExtra : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    WriteSave(romfix::FSaveErased());
    save_ = SaveData_Init();
  }
  // The key overwrites the first four fill bytes, so checks of the fill look at later bytes, such
  // as index 10 or 100.
  static Bytes Data(u32 id, u32 key, u8 fill) {
    Bytes b(fkit::kExtraBytes[id], fill);
    std::memcpy(b.data(), &key, 4);
    return b;
  }
  static bool Valid(const Bytes &file, u32 id, u32 copy, u32 *counter = nullptr) {
    return romfix::FSaveExtraValid(file, fkit::kExtraFirstSector[id], copy, (u16)id, fkit::kExtraBytes[id], counter);
  }
  // Hides the fixture's Put, which writes regions: in this class Put means an extra area.
  void Put(Bytes *file, u32 id, u32 copy, u32 key, u8 fill, u32 counter = 1) {
    romfix::FSavePutExtra(file, fkit::kExtraFirstSector[id], copy, (u16)id, Data(id, key, fill), counter);
  }
  // k is the current key, p the previous one, and f the copy that holds the newest data.
  void SetKeys(u32 id, u32 k, u32 p, u8 f) { SaveDataExtra_SetSaveKey(save_, id, k, p, f); }
  SaveData *save_ = nullptr;
};

TEST_F(SaveExtra, TheHallOfFameTakesTheNewerCopyAndWritesBothWithOneCounter) {
  Bytes file = romfix::FSaveErased();
  Put(&file, 0, 0, 0, 0x10, 0xFFFFFFFF);
  Put(&file, 0, 1, 0, 0x11, 0);  // 0 follows 0xFFFFFFFF
  WriteSave(file);
  u32 status;
  u8 *hall = (u8 *)SaveData_HallOfFame(save_, 3, &status);
  ASSERT_NE(hall, nullptr);
  EXPECT_EQ(status, EXTRA_STATUS_GOOD);
  EXPECT_EQ(hall[100], 0x11);
  EXPECT_EQ(save_->extraCopy, 1u);
  // The counter loaded was 0, from copy 1. Two saves in a row leave both copies valid with counter
  // 1, so repeating a save without a new load does not push the number further.
  EXPECT_EQ(SaveData_SaveHallOfFame(save_, hall), SAVE_DONE);
  EXPECT_EQ(SaveData_SaveHallOfFame(save_, hall), SAVE_DONE);
  Heap_Free(hall);
  const Bytes after = ReadSave();
  u32 c0, c1;
  EXPECT_TRUE(Valid(after, 0, 0, &c0));
  EXPECT_TRUE(Valid(after, 0, 1, &c1));
  EXPECT_EQ(c0, 1u);
  EXPECT_EQ(c1, 1u);
}

TEST_F(SaveExtra, ABrokenHallOfFameGivesCopyOnesBytes) {
  Bytes file = romfix::FSaveErased();
  // The last argument makes the footer invalid, and copy 0 stays erased, so neither copy passes.
  // The caller still gets a buffer with copy 1's bytes, which it has to free, and learns of the
  // damage from the status alone.
  romfix::FSavePutExtra(&file, fkit::kExtraFirstSector[0], 1, 0, Data(0, 0, 0x22), 1, false);
  WriteSave(file);
  u32 status;
  u8 *hall = (u8 *)SaveData_HallOfFame(save_, 3, &status);
  EXPECT_EQ(status, EXTRA_STATUS_BROKEN);
  EXPECT_EQ(hall[200], 0x22);
  EXPECT_EQ(save_->extraCounter, 0u);
  Heap_Free(hall);
}

TEST_F(SaveExtra, TheKeyedReadRowByRow) {
  // K is the current key, P the previous one and X a key the object does not know. In "both,
  // newest 0, previous in 1" copy 0 holds X and fails, copy 1 holds P and is taken; the current
  // key becomes P, the flag 1, and the change is reported.
  const u32 K = 0x100, P = 0x200, X = 0x300, NONE = 0xFFFFFFFF;
  struct Row {
    const char *name;
    bool valid0, valid1;
    u32 k0, k1;
    u8 f;
    int copy;  // -1 broken
    u32 k, p;
    u8 fAfter;
    bool changed;
  } rows[] = {
      {"only 0, its key", true, false, K, X, 0, 0, K, P, 0, false},
      {"only 0, newest 1", true, false, K, X, 1, 0, P, P, 0, true},
      {"only 1, its key", false, true, X, K, 1, 1, K, P, 1, false},
      {"only 1, newest 0", false, true, X, K, 0, 1, P, P, 1, true},
      {"both, newest 0", true, true, K, X, 0, 0, K, P, 0, false},
      {"both, newest 0, previous in 1", true, true, X, P, 0, 1, P, P, 1, true},
      {"both, newest 1", true, true, X, K, 1, 1, K, P, 1, false},
      {"both, newest 1, previous in 0", true, true, P, X, 1, 0, P, P, 0, true},
      {"only 0, another key", true, false, X, X, 0, -1, NONE, NONE, 0, false},
      {"none", false, false, K, K, 0, -1, NONE, NONE, 0, false},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.name);
    Bytes file = romfix::FSaveErased();
    if (r.valid0) Put(&file, 1, 0, r.k0, 0xA0);
    if (r.valid1) Put(&file, 1, 1, r.k1, 0xA1);
    WriteSave(file);
    // Set again for each row, because a read may rewrite the stored keys: a broken area leaves
    // both at 0xFFFFFFFF and the flag at 0.
    SetKeys(1, K, P, r.f);
    u32 status;
    BOOL changed;
    u8 *data = (u8 *)SaveDataExtra_Mirror(save_, 3, 1, &status, &changed);
    // The buffer exists for broken rows too, so it is freed at the end of each pass whatever the
    // result.
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(status, r.copy < 0 ? EXTRA_STATUS_BROKEN : EXTRA_STATUS_GOOD);
    // The fill names the copy that was read: 0xA0 for copy 0, 0xA1 for copy 1.
    if (r.copy >= 0) {
      EXPECT_EQ(data[10], r.copy ? 0xA1 : 0xA0);
    }
    EXPECT_EQ(!!changed, r.changed);
    u32 k, p;
    u8 f;
    SaveDataExtra_SaveKey(save_, 1, &k, &p, &f);
    EXPECT_EQ(k, r.k);
    EXPECT_EQ(p, r.p);
    EXPECT_EQ(f, r.fAfter);
    Heap_Free(data);
  }
}

// The set-up leaves areas 1 to 5 valid in both copies, with keys of 0xFFFFFFFF and flag 0. The
// first keyed write then goes to copy 1, moves the old key to "previous" and turns the flag to 1.
// Recording slot 1 is area 3.
TEST_F(SaveExtra, KeyedWritesGoToTheOtherCopyUnderAFreshKey) {
  SaveDataExtra_Init(save_);
  EXPECT_TRUE(SaveData_MiscSaveBlock_InitFlag(save_));
  const Bytes set = ReadSave();
  for (u32 id = 1; id < 6; id++) {
    EXPECT_TRUE(Valid(set, id, 0)) << id;
    EXPECT_TRUE(Valid(set, id, 1)) << id;
    u32 k, p;
    u8 f;
    SaveDataExtra_SaveKey(save_, id, &k, &p, &f);
    EXPECT_EQ(k, 0xFFFFFFFFu);
    EXPECT_EQ(p, 0xFFFFFFFFu);
    EXPECT_EQ(f, 0);
  }
  EXPECT_FALSE(Valid(set, 0, 0));  // the hall of fame is not set up here
  Bytes data = Data(3, 0, 0x33);
  data.resize(data.size() + SAVE_EXTRA_FOOTER_SIZE);  // the buffer holds the footer too
  EXPECT_EQ(SaveData_SaveBattleRecording(save_, data.data(), 1), SAVE_DONE);
  u32 k, p;
  u8 f;
  SaveDataExtra_SaveKey(save_, 3, &k, &p, &f);
  // The fresh key is derived from the old one, which is why the expected value can be computed
  // here.
  EXPECT_EQ(k, ARNG_Next(0xFFFFFFFF));
  EXPECT_EQ(p, 0xFFFFFFFFu);
  EXPECT_EQ(f, 1);
  const Bytes after = ReadSave();
  // Copy 1 of an area lies 64 sectors of 0x1000 bytes after copy 0, half the file further on.
  const u8 *copy1 = after.data() + (fkit::kExtraFirstSector[3] + 64) * 0x1000;
  u32 key;
  std::memcpy(&key, copy1, 4);
  // The buffer was passed in with key 0, so the save itself put the new key into the data.
  EXPECT_EQ(key, k);
  EXPECT_EQ(copy1[100], 0x33);
  u32 status;
  u8 *read = (u8 *)SaveData_GetBattleRecording(save_, 3, &status, 1);
  EXPECT_EQ(status, EXTRA_STATUS_GOOD);
  EXPECT_EQ(read[100], 0x33);
  Heap_Free(read);
}

TEST_F(SaveExtra, TheCheckAfterALoadReportsRepairedAndBrokenAreas) {
  // A fresh game reads nothing.
  u32 win, rec;
  SaveDataExtra_LoadCheck(save_, &win, &rec);
  EXPECT_EQ(win, 1u);
  EXPECT_EQ(rec, 1u);
  Bytes file = romfix::FSaveErased();
  // The win records: the newest copy under a key the image never saw
  // saved, the other under the previous key.
  Put(&file, 1, 0, 0x50, 1);
  Put(&file, 1, 1, 0x99, 1);
  Put(&file, 2, 0, 0x60, 2);  // a recording under no key the image knows
  WriteSave(file);
  // Without this flag the areas count as not set up, and the check would answer 1 and 1 again
  // without looking at the file.
  SaveData_MiscSaveBlock_SetInitFlag(save_);
  SetKeys(1, 0x51, 0x50, 1);
  SetKeys(2, 0x61, 0x62, 0);
  SaveDataExtra_LoadCheck(save_, &win, &rec);
  // 2 means repaired: copy 1 holds 0x99 instead of the current 0x51, but copy 0 matches the
  // previous key 0x50. 3 means broken: the recording's 0x60 is neither 0x61 nor 0x62.
  EXPECT_EQ(win, 2u);
  EXPECT_EQ(rec, 3u);
}

TEST_F(SaveExtra, IdsSlotsAndBuffersOutsideAreRefused) {
  u32 status = 0;
  EXPECT_EQ(SaveDataExtra_Get(save_, 3, 6, &status), nullptr);
  EXPECT_EQ(status, EXTRA_STATUS_BROKEN);
  // The status is cleared before each call, so that every refusal has to set it by itself.
  status = 0;
  EXPECT_EQ(SaveData_GetBattleRecording(save_, 3, &status, 4), nullptr);
  EXPECT_EQ(status, EXTRA_STATUS_BROKEN);
  status = 0;
  // Area 0 is chosen by counter and has no keys, so the keyed read turns it down.
  EXPECT_EQ(SaveDataExtra_Mirror(save_, 3, 0, &status, nullptr), nullptr);
  EXPECT_EQ(status, EXTRA_STATUS_BROKEN);
  status = 0;
  EXPECT_EQ(SaveDataExtra_Get(save_, 77, 0, &status), nullptr);  // no such heap
  EXPECT_EQ(status, EXTRA_STATUS_BROKEN);
  Bytes data(8000);
  EXPECT_EQ(SaveDataExtra_Save(save_, 6, data.data()), SAVE_FAILED);
  EXPECT_EQ(SaveData_SaveBattleRecording(save_, data.data(), 4), SAVE_FAILED);
  EXPECT_EQ(SaveDataExtra_SaveMirror(save_, 1, nullptr), SAVE_FAILED);
  // The refused saves must stop before touching the file, not merely return a failure.
  EXPECT_EQ(ReadSave(), romfix::FSaveErased());
}

} // namespace f_save_extra_test
