// The companion world's block and the radar's block and transfer record.
#include <cstring>

#include "m2_test.h"
#include "m2/ovl.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/somnar_world.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

class CompanionSaves : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    initTableArea(0);
  }
  // An unread record carrying the words, masked with the key.
  static SomnarRadarRecord Unread(u32 key, const u32 *words) {
    // Builds the record in the order its checksums need: words masked, key stored, state cleared,
    // and only then the two sums. Changing a covered field afterwards makes the record invalid.
    SomnarRadarRecord r{};
    std::memcpy(r.words, words, sizeof r.words);
    u32 plain[SOMNAR_RADAR_WORDS];
    // Run on plain words, Load yields the masked ones. Its result is ignored because the record
    // has no valid checksums yet.
    RavelleSaveData_Load(&r, key, plain);  // masking and unmasking are one step
    std::memcpy(r.words, plain, sizeof r.words);
    RavelleSaveData_Store(&r, key, 0);
    r.state = 0;
    r.headerCrc = getCRC16(&r, 16);
    // Taken over the masked words, so the data can be checked without knowing the key.
    r.dataCrc = getCRC16(r.words, sizeof r.words);
    return r;
  }
};

TEST_F(CompanionSaves, TheCompanionWorldBlock) {
  SomnarWorldSave w;
  // Filled with junk so that the defaults below can only come from Init.
  std::memset(&w, 0xCC, sizeof w);
  SomnarWorldSave_Init(&w);
  EXPECT_EQ(SomnarWorldSave_GetSyncDate(&w), 0xDA010100u);
  EXPECT_EQ(SomnarWorldSave_GetLastResultID(&w), 0xFFFFFFFFu);
  EXPECT_EQ(SomnarWorldSave_GetResultIndex(&w), 127u);
  EXPECT_EQ(*(u16 *)SomnarWorldSave_GetResult(&w, 4), 126);
  // Results 0 to 4 exist; an index past them gives null, which callers must check for.
  EXPECT_EQ(SomnarWorldSave_GetResult(&w, 5), nullptr);
  EXPECT_EQ(SomnarWorldSave_GetIDShown(&w), 0u);

  SomnarWorldSave_SetFlag(&w, TRUE);
  SomnarWorldSave_SetResultIndex(&w, 3);
  SomnarWorldSave_SetResultIndex(&w, 7);  // refused
  EXPECT_EQ(SomnarWorldSave_GetResultIndex(&w), 3u);
  EXPECT_TRUE(SomnarWorldSave_GetFlag(&w));
  // Written past the setter, which would refuse it. The getter checks the range again and answers
  // 127, the same value as after Init.
  w.resultIndex = 0x80 | 9;  // damaged
  EXPECT_EQ(SomnarWorldSave_GetResultIndex(&w), 127u);

  SomnarWorldSave_SetItem(&w, 0, 12, 3);
  SomnarWorldSave_SetItem(&w, 19, 639, 21);  // out of range values read as none
  SomnarWorldSave_SetItem(&w, 20, 5, 5);
  EXPECT_EQ(SomnarWorldSave_GetItem(&w, 0), 12u);
  EXPECT_EQ(SomnarWorldSave_GetItem(&w, 19), 0u);
  EXPECT_EQ(SomnarWorldSave_GetItemCount(&w, 19), 0u);
  EXPECT_EQ(SomnarWorldSave_GetItem(&w, 20), 0u);
  // Slots 0 and 19 count, although slot 19 reads as item 0; slot 20 lies past the end and was
  // never stored.
  EXPECT_EQ(SomnarWorldSave_CountItems(&w), 2u);
  const u8 bits[2] = {0, 0x04};
  // Flags are numbered from zero, lowest bit first: 10 is byte 1, bit 2, which is 0x04. Number 2
  // is the same bit of byte 0, which is clear.
  EXPECT_TRUE(SomnarWorldSave_TestSpeciesFlag(bits, 10));
  EXPECT_FALSE(SomnarWorldSave_TestSpeciesFlag(bits, 2));
}

TEST_F(CompanionSaves, TheRadarRecordIsCheckedBeforeUse) {
  u32 words[SOMNAR_RADAR_WORDS];
  for (u32 i = 0; i < SOMNAR_RADAR_WORDS; i++) words[i] = i * 0x01010101u;
  const SomnarRadarRecord good = Unread(77, words);
  struct Case {
    const char *what;
    void (*spoil)(SomnarRadarRecord &);
    u32 result;
  };
  // The results are 0 for a bad header or signature, 1 for a record already read, 2 for valid and
  // unread, and 3 for bad data. Cases that alter the header on purpose recompute its sum, or they
  // would all end as 0.
  const Case cases[] = {
      {"valid and unread", [](SomnarRadarRecord &) {}, 2},
      {"bad data", [](SomnarRadarRecord &r) { r.words[5] ^= 1; }, 3},
      {"read: the data is not looked at", [](SomnarRadarRecord &r) {
         r.state = 1;
         r.words[5] ^= 1;
         r.headerCrc = getCRC16(&r, 16);
       }, 1},
      {"wrong signature, good checksums", [](SomnarRadarRecord &r) {
         r.signature ^= 1;
         r.headerCrc = getCRC16(&r, 16);
       }, 0},
      {"bad header", [](SomnarRadarRecord &r) { r.key ^= 1; }, 0},
  };
  for (const Case &c : cases) {
    SomnarRadarRecord r = good;
    c.spoil(r);
    EXPECT_EQ(ValidateSomnarRadarSave(&r), c.result) << c.what;
  }
  u32 out[SOMNAR_RADAR_WORDS], other[SOMNAR_RADAR_WORDS];
  EXPECT_EQ(RavelleSaveData_Load(&good, 77, out), 2u);
  EXPECT_EQ(std::memcmp(out, words, sizeof out), 0);
  // A wrong key still returns 2, since the sums cover the masked words. The result says the record
  // is intact, not that the key fits.
  EXPECT_EQ(RavelleSaveData_Load(&good, 78, other), 2u);
  EXPECT_NE(std::memcmp(other, words, sizeof other), 0);

  // The kit's special creatures.
  u32 species, form, third;
  EXPECT_TRUE(SomnarRadar_GetVoskelByWord(0x103, &species, &form, &third));
  // Folds the three outputs into one comparison: 483, 1 and 3 give 48300 + 10 + 3.
  EXPECT_EQ(species * 100 + form * 10 + third, 48313u);
  EXPECT_EQ(SomnarRadar_GetVoskelBit(0x103), 8u);
  EXPECT_EQ(SomnarRadar_GetVoskelBit(0x200), 0u);
  EXPECT_FALSE(SomnarRadar_IsVoskelWord(0));
}

TEST_F(CompanionSaves, ASaveMarksTheRadarRecordRead) {
  QJL_OvlManagerInit(0, 20, 4, 4);
  mainBackupSystemInit(0, nullptr, nullptr);
  SaveControl *save = SaveControl_Create(0);
  u32 words[SOMNAR_RADAR_WORDS] = {0x100, 0x105};
  SomnarRadarRecord r = Unread(5, words);
  ASSERT_TRUE(BackupSystem_WriteWait(SOMNAR_RADAR_OFFSET, &r, sizeof r));
  EXPECT_EQ(SomnarRadar_LoadAndCheckSaveData(0), 1u);
  EXPECT_EQ(ValidateSomnarRadarSave(SomnarRadar_GetSaveData()), 2u);

  SomnarRadarSave *block = GetSomnarRadarSaveBlock(save);
  // Flag 1 ends up as the record's new key and flag 2 as its received value, both written out by
  // MarkRead.
  SetSomnarRadarFlag(block, 1, 99);
  SetSomnarRadarFlag(block, 2, 0x21);
  SetSomnarRadarFlag(block, 3, 1);  // no such flag
  EXPECT_EQ(GetSomnarRadarFlag(block, 3), 0u);
  SomnarRadar_MarkRead(save);
  SomnarRadarRecord back;
  ASSERT_TRUE(BackupSystem_Read(SOMNAR_RADAR_OFFSET, &back, sizeof back));
  EXPECT_EQ(ValidateSomnarRadarSave(&back), 1u);
  EXPECT_EQ(back.key, 99u);
  EXPECT_NE(back.received, 0x21u);  // masked with the new key
  // Only the header is renewed. The words stay masked with the old key 5, so the key now in the
  // record no longer unmasks them.
  EXPECT_EQ(std::memcmp(back.words, r.words, sizeof r.words), 0);

  SomnarRadar_EraseSaveData(0);
  EXPECT_EQ(SomnarRadar_LoadAndCheckSaveData(0), 0u);
  SaveControl_Free();
}

} // namespace
