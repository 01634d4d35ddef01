// The battle facilities' block: statistics and their caps, friend flags
// and roster removal, the streak flags, the facilities' challenge records
// over one area, and the tower's records.
#include <cstring>
#include <vector>

#include "rtc/rtc.h"

#include "e/frontier_save.h"
#include "e/save_data.h"
#include "ekit.h"
#include "save_fixture.h"

using namespace QZ_NS;

namespace etest {
// Count of assertions raised so far. Cases read it to tell a refused call that asserts from one
// that is quietly ignored.
extern u32 gAsserts;
}

namespace e_frontier_save_test {

// Each case gets its own new save, with f_ pointing at the resident copy of the block rather than
// at the saved one.
class Frontier : public etest::NewSaveTest {
 protected:
  void SetUp() override {
    NewSaveTest::SetUp();
    // Zeroed after the base SetUp, so an assertion raised while the save is being made can't reach
    // a case's count.
    etest::gAsserts = 0;
    f_ = Save_Frontier_GetStatic(save_);
  }
  FrontierSave *f_ = nullptr;
};

TEST_F(Frontier, ANewGameFillsTheBlockAndTheResidentCopyAlike) {
  // This is the block inside the save, at a different address from f_. The two must start equal
  // and may differ until a commit.
  const FrontierSave *block = static_cast<const FrontierSave *>(SaveArray_Get(save_, 19));
  EXPECT_EQ(std::memcmp(block, f_, sizeof *f_), 0);
  EXPECT_EQ(f_->tower.rank, 1);
  EXPECT_EQ(Save_FrontierData_Get(save_), &f_->tower);
  for (u32 k = 0; k < 4; k++) {
    MailMsg m;
    sub_0202D640(save_, k, &m);
    EXPECT_EQ(m.msgNo, ekit::kTowerSentencePatterns[k][1]) << k;
  }
  // Changes go to the resident copy only, until a write gives it back.
  sub_02031108(f_, 7, FRONTIER_NO_FRIEND, 44);
  EXPECT_EQ(block->stats[7], 0);
  Save_Frontier_Commit(save_);
  EXPECT_EQ(block->stats[7], 44);
}

TEST_F(Frontier, StatisticsAreCappedAtTheirLimit) {
  // The setter returns the value it stored, not the one it was given.
  EXPECT_EQ(sub_02031108(f_, 7, FRONTIER_NO_FRIEND, 12000), 9999);
  EXPECT_EQ(FrontierSave_GetStat(f_, 7, FRONTIER_NO_FRIEND), 9999);
  sub_02031108(f_, 8, FRONTIER_NO_FRIEND, 9998);
  // 9998 + 5 would be 10003, so the sum is held at 9999.
  sub_02031228(f_, 8, FRONTIER_NO_FRIEND, 5);
  EXPECT_EQ(f_->stats[8], 9999);
  sub_02031108(f_, 9, FRONTIER_NO_FRIEND, 3);
  // 3 - 10 stops at 0 instead of wrapping round the unsigned field.
  sub_02031248(f_, 9, FRONTIER_NO_FRIEND, 10);
  EXPECT_EQ(f_->stats[9], 0);
  // Raising to a record: same value unchanged, a stored 10000 brought down.
  sub_02031108(f_, 10, FRONTIER_NO_FRIEND, 50);
  EXPECT_EQ(sub_0203126C(f_, 10, FRONTIER_NO_FRIEND, 50), 50);
  EXPECT_EQ(sub_0203126C(f_, 10, FRONTIER_NO_FRIEND, 20), 50);
  EXPECT_EQ(sub_0203126C(f_, 10, FRONTIER_NO_FRIEND, 60), 60);
  // Written straight into the field, since the setter would have cut it to 9999.
  f_->stats[11] = 10000;
  EXPECT_EQ(FrontierSave_GetStat(f_, 11, FRONTIER_NO_FRIEND), 10000) << "older data read as stored";
  // The stored 10000 beats the offered 5, yet 9999 comes back: the cap is applied to the value
  // kept as well as to a new one.
  EXPECT_EQ(sub_0203126C(f_, 11, FRONTIER_NO_FRIEND, 5), 9999);
  EXPECT_EQ(etest::gAsserts, 0u);
  // A statistic below 100 with a friend is stored all the same, asserted.
  sub_02031108(f_, 12, 3, 5);
  EXPECT_EQ(f_->stats[12], 5);
  EXPECT_EQ(etest::gAsserts, 1u);
}

TEST_F(Frontier, FriendStatisticsAndFlagsNeedARosterSlot) {
  // Id 100 spreads its friends over 16-bit words: slot 3 is bit 3 of word 0, and slot 20 is bit 20
  // - 16 = 4 of word 1.
  sub_02031108(f_, 100, 20, 1);
  EXPECT_EQ(f_->friendFlags[1], 1 << 4) << "slot 20 is bit 4 of the next word";
  sub_02031108(f_, 100, 3, 1);
  EXPECT_EQ(f_->friendFlags[0], 1 << 3);
  EXPECT_EQ(FrontierSave_GetStat(f_, 100, 3), 1);
  EXPECT_EQ(FrontierSave_GetStat(f_, 100, 4), 0);
  sub_02031108(f_, 100, 3, 0);
  EXPECT_EQ(f_->friendFlags[0], 0);
  // Per-friend numbers start at id 112, so id 113 of slot 31 is friendStats[31][113 - 112].
  sub_02031108(f_, 113, 31, 77);
  EXPECT_EQ(f_->friendStats[31][1], 77);
  EXPECT_EQ(etest::gAsserts, 0u);

  // No friend, slots -1 and 32, and ids past the per-friend table: 0 read,
  // nothing written, one assertion each.
  const std::vector<u8> before(reinterpret_cast<u8 *>(f_), reinterpret_cast<u8 *>(f_) + sizeof *f_);
  // Each pair fails on its slot or its id. 32 is the first slot past the roster, and 144 is the
  // first id past the per-friend table, 112 + 32.
  struct Bad {
    u32 id, slot;
  } bad[] = {{100, FRONTIER_NO_FRIEND}, {112, FRONTIER_NO_FRIEND}, {112, (u32)-1}, {113, 32}, {102, 32}, {144, 0}, {400, 1}};
  for (const Bad &b : bad) {
    etest::gAsserts = 0;
    sub_02031108(f_, b.id, b.slot, 9);
    EXPECT_EQ(FrontierSave_GetStat(f_, b.id, b.slot), 0) << b.id << "/" << b.slot;
    // Two assertions, one from the write and one from the read that follows it.
    EXPECT_EQ(etest::gAsserts, 2u) << b.id << "/" << b.slot;
  }
  EXPECT_EQ(std::memcmp(before.data(), f_, sizeof *f_), 0);
  // An odd flag id past the words for a high slot writes nothing either.
  sub_02031108(f_, 111, 20, 1);
  EXPECT_EQ(std::memcmp(before.data(), f_, sizeof *f_), 0);
}

TEST_F(Frontier, RemovingARosterSlotMovesTheLaterOnesUp) {
  // Every slot gets its own number, s + 1, and a flag on each third slot, so a value that lands in
  // the wrong place after the removal shows up.
  for (u32 s = 0; s < 32; s++) {
    sub_02031108(f_, 112, s, (u16)(s + 1));
    sub_02031108(f_, 104, s, s % 3 == 0);
  }
  sub_020311AC(f_, 0);
  for (u32 s = 0; s < 31; s++) {
    // Slot s now holds what slot s + 1 had, which is (s + 1) + 1. The flags move up by one slot in
    // the same way.
    EXPECT_EQ(FrontierSave_GetStat(f_, 112, s), s + 2) << s;
    EXPECT_EQ(FrontierSave_GetStat(f_, 104, s), (s + 1) % 3 == 0) << s;
  }
  EXPECT_EQ(FrontierSave_GetStat(f_, 112, 31), 0);
  EXPECT_EQ(FrontierSave_GetStat(f_, 104, 31), 31 % 3 == 0) << "slot 31's flags stay";
  sub_02031108(f_, 120, 31, 5);
  // Removing the last slot has nothing to move up; it only zeroes that slot's numbers.
  sub_020311AC(f_, 31);
  EXPECT_EQ(FrontierSave_GetStat(f_, 120, 31), 0);
  // Slot 30 received slot 31's 32 in the first removal and must keep it through the second.
  EXPECT_EQ(FrontierSave_GetStat(f_, 112, 30), 32u) << "only slot 31 zeroed";
  // This call zeroes one slot's numbers without moving the others or touching flags. Slot 29's
  // flag is still set from the earlier shift, as 29 + 1 is a multiple of 3.
  sub_02031214(f_, 30, 0);
  EXPECT_EQ(FrontierSave_GetStat(f_, 112, 30), 0);
  EXPECT_EQ(FrontierSave_GetStat(f_, 104, 29), 1) << "flags stay";
  // Clears the flags and the per-friend numbers together, unlike the call before it.
  sub_02031188(f_);
  EXPECT_EQ(FrontierSave_GetStat(f_, 104, 29), 0);
  EXPECT_EQ(FrontierSave_GetStat(f_, 112, 0), 0);
}

TEST_F(Frontier, StreakFlagsTakeTheirFacilitysSelector) {
  const u8 on = 1, off = 0;
  u8 *factory = sub_02030AE8(save_);
  // Index 1 * 4 + 2 = 6 picks bit 6 of the first byte. Selector 10 is the one the factory accepts;
  // with 9 a read gives 0 and a write changes nothing.
  sub_02030AA4(factory, 10, 1 * 4 + 2, 0, &on);
  EXPECT_EQ(factory[0], 1 << 6);
  EXPECT_EQ(sub_02030AD4(factory, 10, 6, 0), 1u);
  EXPECT_EQ(sub_02030AD4(factory, 9, 6, 0), 0u);
  sub_02030AA4(factory, 9, 0, 0, &on);
  EXPECT_EQ(factory[0], 1 << 6);
  EXPECT_EQ(etest::gAsserts, 0u) << "the factory's wrong selector is quiet";

  u8 *hall = sub_02030C5C(save_);
  sub_02030C6C(hall, 5, 2, 0, &on);
  EXPECT_EQ(sub_02030CA0(hall, 5, 2, 0), 1u);
  EXPECT_EQ(sub_02030CA0(hall, 4, 2, 0), 0u);
  // The hall accepts selector 5 only. Clearing through 4 leaves bit 2 set, and the wrong read and
  // the wrong write assert once each, hence 2.
  sub_02030C6C(hall, 4, 2, 0, &off);
  EXPECT_EQ(hall[0], 1 << 2);
  EXPECT_EQ(etest::gAsserts, 2u);

  u8 *castle = sub_02030E08(save_);
  const u8 seven = 7;
  // The value counts only as zero or not zero here, so 7 reads back as 1.
  sub_02030E18(castle, 10, 0, 0, &seven);
  EXPECT_EQ(sub_02030E58(castle, 10, 0, 0), 1u) << "the marker stores 1";
  sub_02030E18(castle, 9, 1, 0, &on);
  // Only bit 1, from selector 9, is in the first byte; selector 10's marker is kept apart from
  // these bits.
  EXPECT_EQ(castle[0], 1 << 1);
  u8 *arcade = sub_02030FA0(save_);
  sub_02030FB0(arcade, 8, 3, 0, &on);
  sub_02030FB0(arcade, 8, 3, 0, &off);
  EXPECT_EQ(arcade[0], 0);
  etest::gAsserts = 0;
  sub_02030FB0(arcade, 8, 8, 0, &on);
  EXPECT_EQ(std::memcmp(arcade, "\0\0\0\0", 4), 0) << "a bit past the byte";
  // The arcade's four flag bytes end the whole block, so a write beyond them would leave the save
  // structure.
  EXPECT_EQ(f_->arcadeFlags + 4, reinterpret_cast<u8 *>(f_) + FRONTIER_SAVE_SIZE);
  sub_02030DFC(castle);
  EXPECT_EQ(sub_02030E58(castle, 10, 0, 0), 0u);
}

TEST_F(Frontier, ChallengeRecordsShareOneArea) {
  u8 *factory = sub_0203094C(save_);
  // The accessors return one address, so a record written for one facility overwrites another's.
  // Clear the area before using it for a different facility.
  EXPECT_EQ(factory, sub_02030CC8(save_));
  EXPECT_EQ(factory, reinterpret_cast<u8 *>(sub_0202D908(save_)));
  const u8 type = 3, level = 1, wide = 0xFF;
  sub_02030978(factory, 1, 0, &type);
  sub_02030978(factory, 0, 0, &level);
  // The level is bit 0 and the type is bits 1 to 3: 3 << 1 | 1 = 0b0111. The next call adds bit 4.
  EXPECT_EQ(factory[0], 0b0111);
  sub_02030964(factory, 1);
  EXPECT_EQ(factory[0], 0b10111);
  EXPECT_EQ(sub_0203095C(factory), 1u);
  sub_02030978(factory, 1, 0, &wide);
  // 0xFF is cut to 7 before it is shifted in, so bit 4 beside it is not disturbed: 16 + (7 << 1) +
  // 1 = 0b11111.
  EXPECT_EQ(factory[0], 0b11111) << "cut to three bits";
  const u32 personality = 0xA1B2C3D4;
  sub_02030978(factory, 9, 3, &personality);
  EXPECT_EQ(sub_02030A24(factory, 9, 3, 0), personality);
  EXPECT_EQ(std::memcmp(factory + 84, &personality, 4), 0);
  // The castle reads the factory's bytes.
  EXPECT_EQ(sub_02030D84(factory, 0, 0, 0), 0b111u);
  EXPECT_EQ(sub_02030CD8(factory), 1u) << "the type's top bit";

  u8 *castle = sub_02030CC8(save_);
  sub_02030CBC(castle);
  const u8 b = 0x5A;
  sub_02030CF4(castle, 3, 2, 1, &b);
  EXPECT_EQ(castle[51], 0x5A);
  const u16 last = 0x1234;
  sub_02030CF4(castle, 8, 15, 0, &last);
  EXPECT_EQ(castle[114] | castle[115] << 8, 0x1234);

  // Entries past a field's count, selectors past a table: nothing written.
  const std::vector<u8> before(castle, castle + FRONTIER_CHALLENGE_SIZE + 4);
  sub_02030CF4(castle, 8, 16, 0, &last);
  sub_02030CF4(castle, 3, 4, 0, &b);
  sub_02030CF4(castle, 3, 0, 4, &b);
  sub_02030978(castle, 3, 14, &last);
  sub_02030EB4(castle, 7, 15, 0, &last);
  // An entry past its field's count is dropped without an assertion. Only an unknown selector can
  // assert, as the next four calls show.
  EXPECT_EQ(etest::gAsserts, 0u);
  sub_02030CF4(castle, 9, 0, 0, &b);
  sub_02030B30(castle, 5, 0, 0, &b);
  sub_02030EB4(castle, 8, 0, 0, &b);
  sub_02030978(castle, 10, 0, &b);
  EXPECT_EQ(etest::gAsserts, 3u) << "hall, castle, arcade assert; the factory doesn't";
  EXPECT_EQ(std::vector<u8>(castle, castle + FRONTIER_CHALLENGE_SIZE + 4), before);
  // Reads follow the same limits and give 0, both for entry 16 of a field whose last is 15 and for
  // an unknown selector.
  EXPECT_EQ(sub_02030D84(castle, 8, 16, 0), 0u);
  EXPECT_EQ(sub_02030B88(castle, 5, 0), 0u);

  // The hall's clear takes the area and leaves the tower data.
  f_->tower.battlePoints = 321;
  u8 *hall = sub_02030B04(save_);
  const u16 h = 0xBEEF;
  sub_02030B30(hall, 4, 19, 0, &h);
  EXPECT_EQ(sub_02030B88(hall, 4, 19), 0xBEEFu);
  sub_02030AF8(hall);
  EXPECT_EQ(sub_02030B88(hall, 4, 19), 0u);
  // This byte held 0x12, the high half of the castle's last entry, before the hall's clear.
  EXPECT_EQ(castle[115], 0);
  EXPECT_EQ(f_->tower.battlePoints, 321);

  u8 *arcade = sub_02030E88(save_);
  const u8 one = 1;
  sub_02030EB4(arcade, 1, 0, 0, &one);
  sub_02030EA0(arcade, 1);
  // The hall's clear left the byte at 0, so bits 3 and 4 come from these two arcade calls alone.
  EXPECT_EQ(arcade[0], 0b11000);
}

TEST(FrontierNibbles, EighteenValuesInNineBytes) {
  u8 bytes[10] = {};
  // A guard byte behind the nine in use; it must survive both the writes and the clear.
  bytes[9] = 0xEE;
  for (u32 k = 0; k < 18; k++) sub_02030BF4(k, bytes, k % 16);
  // An even k takes the low nibble and the odd k after it the high one: 0 | 1 << 4 = 0x10.
  EXPECT_EQ(bytes[0], 0x10);
  EXPECT_EQ(bytes[8], 0x10) << "values 16 and 17 as 0 and 1";
  EXPECT_EQ(sub_02030BD0(5, bytes), 5u);
  EXPECT_EQ(sub_02030BD0(256 + 5, bytes), 5u) << "k as a byte";
  // Value 18 would fall in byte 9, so it is refused, and reading past the end gives 0.
  sub_02030BF4(18, bytes, 9);
  EXPECT_EQ(bytes[9], 0xEE);
  EXPECT_EQ(sub_02030BD0(19, bytes), 0u);
  sub_02030C34(bytes);
  for (u32 i = 0; i < 9; i++) EXPECT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(bytes[9], 0xEE);
}

TEST_F(Frontier, TheTowersRankPointsCountersAndRating) {
  FrontierData *d = Save_FrontierData_Get(save_);
  // Action 3 raises the rank and action 4 lowers it. Eleven calls are more than the range from 1
  // to 10 needs, so both ends are met.
  for (int i = 0; i < 11; i++) sub_0202D488(d, 3);
  EXPECT_EQ(d->rank, 10);
  for (int i = 0; i < 11; i++) sub_0202D488(d, 4);
  EXPECT_EQ(d->rank, 1);
  // Each action returns the new balance: 1 sets it, 5 adds and 6 subtracts. 20 - 50 stops at 0,
  // and 9990 + 20 at 9999.
  EXPECT_EQ(FrontierData_BattlePointAction(d, 12000, 1), 9999);
  EXPECT_EQ(FrontierData_BattlePointAction(d, 20, 1), 20);
  EXPECT_EQ(FrontierData_BattlePointAction(d, 50, 6), 0);
  EXPECT_EQ(FrontierData_BattlePointAction(d, 9990, 5), 9990);
  EXPECT_EQ(FrontierData_BattlePointAction(d, 20, 5), 9999);
  EXPECT_EQ(FrontierData_BattlePointAction(d, 1, 0), 9999) << "read only";

  // Order matters here: action 3 counts the streak up and action 2 ends it, and the query between
  // them answers 1 only while the count isn't 0.
  EXPECT_EQ(sub_0202D450(d, 3), 1u);
  EXPECT_EQ(sub_0202D5DC(d, 4, 0), 1u) << "a streak running";
  EXPECT_EQ(sub_0202D450(d, 3), 2u);
  EXPECT_EQ(sub_0202D450(d, 2), 0u);
  EXPECT_EQ(sub_0202D5DC(d, 4, 0), 0u);
  EXPECT_EQ(sub_0202D5DC(d, 16, 1), 0u);
  EXPECT_EQ(etest::gAsserts, 1u);

  // Index 5 has no counter, so both calls give 0 and store nothing. Later indices close the gap,
  // which puts index 6 in counters[5].
  EXPECT_EQ(sub_0202D57C(d, 5, 3), 0u);
  EXPECT_EQ(sub_0202D5C4(d, 5, 9), 0u);
  EXPECT_EQ(sub_0202D57C(d, 6, 3), 1u);
  EXPECT_EQ(d->counters[5], 1);
  sub_0202D5C4(d, 2, 65534);
  // Action 3 adds one but stops at 65534, one short of what 16 bits can hold; action 2 resets the
  // counter.
  EXPECT_EQ(sub_0202D57C(d, 2, 3), 65534u);
  EXPECT_EQ(sub_0202D57C(d, 2, 2), 0u);

  FrontierTowerChallenge *c = sub_0202D908(save_);
  const u8 battle = 3, mode = 6, partner = 5;
  sub_0202D308(c, 1, &battle);
  sub_0202D308(c, 0, &mode);
  sub_0202D308(c, 9, &partner);
  sub_0202D3E4(c, 1);
  // The mode starts at bit 2, the partner at bit 5, and the last call sets bit 1. The battle
  // number isn't kept in this byte.
  EXPECT_EQ(c->flags, 5 << 5 | 6 << 2 | 2);
  sub_0202D3B0(c, 2, 5, 100);
  EXPECT_EQ(sub_0202D4FC(d, c), 2890u);
  EXPECT_EQ(sub_0202D568(d), 2u);
  // The tallies stop short of their widths.
  sub_0202D3B0(c, 252, 65529, 65434);
  EXPECT_EQ(c->tally1, 254);
  EXPECT_EQ(c->tally2, 65534);
  EXPECT_EQ(c->tally3, 65534);
  sub_0202D3B0(c, 1, 1, 1);
  EXPECT_EQ(c->tally1 + c->tally2 + c->tally3, 254 + 65534 + 65534);
}

TEST_F(Frontier, BeatenOpponentsLastTheirDay) {
  FrontierRooms *r = sub_0202D928(save_);
  const RTC_Date today = {10, 6, 15, 2}, tomorrow = {10, 6, 16, 3}, nextMonth = {10, 7, 1, 4};
  sub_0202D678(r, 10, 200, &today);
  // Ranks and rooms count from 1, with 200 rooms to a rank: (10 - 1) * 200 + 199 = 1999, which is
  // bit 7 of byte 249, the last bit of the table.
  EXPECT_EQ(r->beaten[249], 0x80);
  EXPECT_TRUE(sub_0202D720(r, 10, 200, &today));
  EXPECT_FALSE(sub_0202D720(r, 1, 1, &today));
  for (const RTC_Date *later : {&tomorrow, &nextMonth}) {
    sub_0202D678(r, 1, 1, &today);
    EXPECT_TRUE(sub_0202D720(r, 1, 1, &today));
    // Asking with another date answers FALSE and also wipes the marks and their date, so this
    // query changes the save. The first of July has a lower day number than the 15th, so comparing
    // days alone isn't enough.
    EXPECT_FALSE(sub_0202D720(r, 1, 1, later));
    EXPECT_EQ(r->beaten[0], 0);
    EXPECT_EQ(r->beatenDate, 0u);
  }
  const std::vector<u8> before(reinterpret_cast<u8 *>(r), reinterpret_cast<u8 *>(r) + sizeof *r);
  // Rank 0 and 11 and room 0 and 201 lie just outside the ranges. The date was cleared above, so
  // even a stamp alone would show.
  for (auto [rank, room] : {std::pair{0u, 5u}, {11u, 5u}, {3u, 0u}, {3u, 201u}}) sub_0202D678(r, rank, room, &today);
  EXPECT_EQ(std::vector<u8>(reinterpret_cast<u8 *>(r), reinterpret_cast<u8 *>(r) + sizeof *r), before);

  // Downloaded opponents: the record's name ended within its field.
  std::vector<FrontierOpponentRecord> records(7);
  std::memset(records.data(), 0, records.size() * sizeof records[0]);
  for (u32 i = 0; i < 7; i++) {
    records[i].trainerClass = (u8)(40 + i);
    // The name is filled to its end with no terminator, to see that the conversion supplies one.
    for (u16 &u : records[i].name) u = (u16)(0x100 + i);
    records[i].team[0] = (u8)i;
  }
  sub_0202D7C0(r, records.data(), 4, 150);
  u8 where[2];
  sub_0202D7F0(r, where);
  EXPECT_EQ(where[0], 4);
  EXPECT_EQ(where[1], 150);
  EXPECT_EQ(sub_0202D7B0(r), 1u);
  FrontierTrainer t;
  sub_0202D804(r, &t, 6);
  EXPECT_EQ(t.id, 10000u);
  EXPECT_EQ(t.trainerClass, 46);
  EXPECT_EQ(t.name[0], 0x106);
  // The last unit is replaced by the terminator, so a full-length name loses its final character.
  EXPECT_EQ(t.name[7], 0xFFFF);
  EXPECT_EQ(t.team[0], 6);
  sub_0202D804(r, &t, 7);
  EXPECT_EQ(t.id, 0u) << "no record 7";
}

} // namespace e_frontier_save_test
