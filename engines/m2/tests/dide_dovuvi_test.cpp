// The avenue's people: record checks, the save block's lists and merging,
// the avenue info with its daily reset, shop choice and recent activities,
// and the avenue's tables and work.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "m2_test.h"
#include "m2/dide_dovuvi.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/misc_save.h"
#include "m2/ovl.h"
#include "m2/random.h"
#include "m2/player_info.h"
#include "m2/record.h"
#include "m2/resort.h"
#include "m2/rtc_cache.h"
#include "m2/save_control.h"
#include "m2/services.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Drives the avenue's code against a save made in memory, with the clock and the random seed fixed
// so that results repeat. The fixture's builders make profiles, visitors and persons told apart by
// trainer id. Tests hand these to the add routine, which answers 0 for refused, 1 for matched with
// someone already there and 2 for stored as a newcomer, and then read the fields back by number.
// Other tests cover the info record, the shop choice, the player's own person and tables laid out
// by hand. Tests share the block and the clock between their steps, so the order of calls within a
// test matters.
constexpr HeapID kHeap = 7;
void NoError(int) {}

class Avenue : public M2Test {
 protected:
  // The heaps and the backup system must be up before the save is created, and the avenue's block
  // is a pointer into that save, so it is fetched last and then initialised.
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    QJL_OvlManagerInit(0, 20, 4, 4);
    initTableArea(0);
    mainBackupSystemInit(kHeap, NoError, NoError);
    save_ = SaveControl_Create(kHeap);
    // The global work pointer is aimed at the fixture's own frame, whose random state is seeded
    // next; a fixed seed keeps the numbers the same from run to run.
    sWork = &frame_;
    MATH_InitRand32(&frame_.lc, 1);
    // Arrival times in the tests count from this moment, 12:00 on day 20 of month 5 in year 10.
    SetClock(10, 5, 20, 12, 0);
    block_ = SaveControl_GetDideDovuvi(save_);
    DideDovuviSave_Init(block_);
    setImportantJABlockAddresses(save_);
  }
  void TearDown() override {
    SaveControl_Free();
    // The frame dies with the fixture, so the global pointer to it is dropped here.
    sWork = nullptr;
    M2Test::TearDown();
  }
  static void SetClock(u32 y, u32 m, u32 d, u32 h, u32 min, u32 s = 0) {
    sRTCCache.date = {y, m, d, 0};
    sRTCCache.time = {h, min, s};
  }
  // Two profiles with the same id and sex come out identical, which is what the matching tests
  // rely on. The name fills its whole array without a terminator, and the sex sits in the upper
  // four bits of its byte: sex 1 is stored as 0x10.
  static DideDovuviProfile Profile(u16 id, u8 sex = 0) {
    DideDovuviProfile p{};
    for (u32 i = 0; i < DIDE_NAME_CHARS; i++) p.name[i] = (u16)(0x100 + i);
    p.version = DIDE_VERSION_M2_A;
    p.sex = (u8)(sex << 4);
    p.trainerId = id;
    p.trainerType = UnionView_GetTrainerType(0);
    p.greeting[0] = CHAR_EOM;
    return p;
  }
  // With the default index the visitor brings no data block; a test that needs one passes its
  // number.
  static DideDovuviVisitor Visitor(u16 id, u32 index = DIDE_NO_DATA) {
    DideDovuviVisitor v{};
    v.profile = Profile(id);
    v.index = index;
    v.source = DIDE_SOURCE_BEACON;
    return v;
  }
  // Clears the record before filling it, so that fields a test does not set start from the cleared
  // state and not from stack contents.
  static DideDovuviPerson Person(u16 id) {
    DideDovuviPerson p;
    DideDovuviPerson_Clear(&p);
    p.profile = Profile(id);
    p.data[0][8] = 255;  // no medal
    return p;
  }
  u32 Add(void *newcomer, u32 kind) { return DideDovuvi_Add(block_, nullptr, newcomer, kind); }
  DideDovuviPersonList *List() { return DideDovuvi_GetPersonList(block_); }

  SaveControl *save_ = nullptr;
  DideDovuviSave *block_ = nullptr;
  QJL_FrameWork frame_{};
};

TEST_F(Avenue, ANewBlockHasItsListsAndInfo) {
  EXPECT_EQ(DideDovuviSave_GetSize(), 5800u);
  EXPECT_EQ(DideDovuviPersonList_GetCount(List()), 8u);
  EXPECT_EQ(DideDovuviEntryList_GetCount(DideDovuvi_GetEntryList(block_)), 12u);
  EXPECT_EQ(DideDovuviPersonList_CountUsed(List()), 0u);
  DideDovuviInfo *info = DideDovuvi_GetInfo(block_);
  EXPECT_EQ(DideDovuvi_GetParam(info, 2, nullptr), 1u);
  EXPECT_EQ(DideDovuvi_GetParam(info, 7, nullptr), 1u);  // entry 0 kept
  // 0xFFFF must not count as an id already seen when no visitor has come yet.
  EXPECT_FALSE(DideDovuviInfo_HasVisitorId(info, 0xFFFF));
  DideDovuviPerson *p = DideDovuviPersonList_Get(List(), 3);
  EXPECT_EQ(DideDovuviShop_GetField(DideDovuviPerson_GetShop(p), 0), 0xFFFFu);
  // The list has eight slots, 0 to 7, so index 8 is the first one past the end and gives null.
  EXPECT_EQ(DideDovuviPersonList_Get(List(), 8), nullptr);
}

std::u16string Chars(QJL_StrBuf *text) {
  std::u16string s;
  for (const u16 *p = QJL_StrBufGetStringPtr(text); *p != CHAR_EOM; p++) s += (char16_t)*p;
  return s;
}

TEST_F(Avenue, EmptyTextsReadAsEachPersonsDefaultLines) {
  std::filesystem::create_directories("a/0/0");
  UseKitArchive("a/0/0/2");
  UseKitArchive("a/0/0/3");
  // The archive number is the position in this list, so the two message archives have to stand at
  // 2 and 3; the first two positions just fill the places before them.
  static const char *const paths[] = {"a/0/0/0", "a/0/0/0", "a/0/0/2", "a/0/0/3"};
  QJL_ArcSysInit(paths, 4);
  QJL_StrBuf *text = QJL_StrBufCreate(32, kHeap);
  DideDovuviInfo info;
  DideDovuviInfo_Init(&info);
  DideDovuvi_GetParam(&info, 0, text);
  EXPECT_EQ(Chars(text), u"Main Street");
  DideDovuvi_GetParam(&info, 1, text);
  EXPECT_EQ(Chars(text), u"Second");
  // Twelve characters go in, two more than the field gives back, to show where the text is cut.
  const u16 longName[] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', CHAR_EOM};
  DideDovuviInfo_SetParam(&info, 1, (uintptr_t)longName);
  DideDovuvi_GetParam(&info, 1, text);
  EXPECT_EQ(Chars(text), u"ABCDEFGHIJ");  // ten and the terminator

  // Ids 0 and 64 must lead to the same default greeting, while 65 below reads the lines numbered
  // 1: the choice of default line repeats after 64 ids.
  for (u16 id : {0, 64}) {
    DideDovuviPerson p = Person(id);
    joinAveTextHandler(&p, 5, text);
    EXPECT_EQ(Chars(text), u"G0-abcde") << id;  // eight and the terminator
  }
  DideDovuviPerson p = Person(65);
  joinAveTextHandler(&p, 88, text);
  EXPECT_EQ(Chars(text), u"M1-1");
  joinAveTextHandler(&p, 89, text);
  EXPECT_EQ(Chars(text), u"M2-1");
  // Once a text of the person's own is set, it takes the place of the default line read from the
  // same field just above.
  const u16 own[8] = {'H', 'i', CHAR_EOM};
  DideDovuviPerson_SetParam(&p, 88, (uintptr_t)own);
  joinAveTextHandler(&p, 88, text);
  EXPECT_EQ(Chars(text), u"Hi");
  QJL_StrBufFree(text);
}

// The expected values are worked out here by hand with a 64-bit linear congruential step, whose
// upper 32 bits are the result.
TEST_F(Avenue, SeededNumbersFollowTheSequence) {
  const u32 seed = 0x12345678;
  // One step from the seed is the number at position 0; position n therefore takes n + 1 steps.
  u64 s = (u64)seed * 0x5D588B656C078965ull + 0x269EC3ull;
  EXPECT_EQ(DideDovuvi_RandomFromSeed(seed, 0, 0), (u32)(s >> 32));
  u64 s3 = s;
  // Two further steps after the first give position 2.
  for (int i = 0; i < 2; i++) s3 = s3 * 0x5D588B656C078965ull + 0x269EC3ull;
  EXPECT_EQ(DideDovuvi_RandomFromSeed(seed, 2, 0), (u32)(s3 >> 32));
  // A limit scales the upper half instead of taking a remainder: an upper half of 0x80000000 with
  // limit 10 gives 5, and the result stays within 0 to 9. A limit of 0 above returns the number
  // unscaled.
  EXPECT_EQ(DideDovuvi_RandomFromSeed(seed, 2, 10), (u32)(((s3 >> 32) * 10) >> 32));
  // This generator uses another multiplier and increment than the one above. It keeps no state, so
  // the same input gives the same output twice.
  EXPECT_EQ(gfRand(7), (u32)(((u64)7 * 0x5D583D6D6C078979ull + 0x26A693ull) >> 32));
  EXPECT_EQ(gfRand(7), gfRand(7));
}

// Writing the status field is not a plain store. A smaller value replaces a larger one, a larger
// one is dropped, and 0 counts as not set yet, so 3 is taken over 0 though it is larger.
TEST_F(Avenue, ArrivalStatusGivesWayOnlyToASmallerOne) {
  struct Case {
    u32 before, write, after;
  } cases[] = {{2, 4, 2}, {2, 1, 1}, {0, 3, 3}};
  for (const Case &c : cases) {
    DideDovuviPerson p = Person(1);
    DideDovuviPerson_SetParam(&p, 28, c.before);
    DideDovuviPerson_SetParam(&p, 28, c.write);
    EXPECT_EQ(joinAveTextHandler(&p, 28, nullptr), c.after) << c.before << " then " << c.write;
  }
}

// A bad value has one of two outcomes: the block holding it is cleared and the person still
// passes, or the person is refused altogether.
TEST_F(Avenue, ChecksCleanOrRefuseBadBlocks) {
  DideDovuviPerson p = Person(5);
  EXPECT_TRUE(DideDovuviPerson_IsValid(&p));
  p.data[4][2] = 33;
  // This byte is in the same block as the bad one; finding it zero afterwards shows that the block
  // is emptied as a whole and not just the offending byte.
  p.data[4][0] = 7;
  EXPECT_TRUE(DideDovuviPerson_IsValid(&p));
  for (u32 i = 0; i < 4; i++) EXPECT_EQ(p.data[4][i], 0) << i;
  p.data[3][0] = 200;  // above its limit
  EXPECT_TRUE(DideDovuviPerson_IsValid(&p));
  EXPECT_EQ(p.data[3][0], 0);
  // A number of 1000000000 in this block is not cleaned away like the two before it but makes the
  // whole person invalid.
  u32 big = 1000000000;
  std::memcpy(p.data[2] + 4, &big, 4);
  EXPECT_FALSE(DideDovuviPerson_IsValid(&p));

  // The first byte holds the short stay flag in bit 0 and the rank above it. So 200 is rank 100,
  // the highest accepted, and 202 is rank 101, refused. The value 2 is rank 1, refused here for
  // shop 321, one past the last; 3 is rank 1 with the short stay flag, which is refused even with
  // a good shop.
  struct Choice {
    u8 rankAndShortStay;
    u16 shop;
    bool valid;
  } choices[] = {{100 << 1, 320, true}, {101 << 1, 1, false}, {2, 321, false}, {3, 1, false}};
  for (const Choice &c : choices) {
    DideDovuviShopChoice sc{c.rankAndShortStay, 0, c.shop};
    EXPECT_EQ(!!DideDovuviShopChoice_IsValid(&sc), c.valid) << (int)c.rankAndShortStay << " " << c.shop;
  }
  // Index 7 stands for no data, as the beacon test shows, so 8 is the first value out of range.
  DideDovuviVisitor v = Visitor(9, 8);
  EXPECT_FALSE(DideDovuviVisitor_IsValid(&v));
  // The sex is part of who a person is: the same id and name with another sex is somebody else.
  DideDovuviProfile a = Profile(3, 0), b = Profile(3, 1);
  EXPECT_FALSE(DideDovuviProfile_IsSame(&a, &b));
  b.sex = 0;
  EXPECT_TRUE(DideDovuviProfile_IsSame(&a, &b));
}

TEST_F(Avenue, OnlyTheLaterEditionsBeaconsCarryData) {
  // Version and source must both fit before the data index is believed: source 8 with version 22
  // or 23. The last row has a good version but another source, and so ends without data.
  struct Case {
    u32 version, source;
    bool data;
  } cases[] = {{23, 8, true}, {22, 8, true}, {21, 8, false}, {20, 8, false}, {23, 9, false}};
  for (const Case &c : cases) {
    // Offsets within the beacon: 12 the version, 16 the low byte of the trainer id, 50 the data
    // index and 52 onwards the payload.
    u8 beacon[128] = {};
    beacon[12] = (u8)c.version;
    beacon[16] = 0x34;
    beacon[50] = 2;
    std::memset(beacon + 52, 0x11, 20);  // a filled payload
    DideDovuviVisitor v;
    DideDovuviVisitor_InitFromBeacon(&v, beacon, c.source);
    // A beacon that may not carry data yields index 7 although its bytes say 2; the id and the
    // source are taken over in either case.
    EXPECT_EQ(v.index, c.data ? 2u : 7u) << c.version << " " << c.source;
    EXPECT_EQ(v.profile.trainerId, 0x34);
    EXPECT_EQ(v.source, c.source);
  }
}

TEST_F(Avenue, AVisitorComesOncePerDay) {
  DideDovuviVisitor v = Visitor(40);
  EXPECT_EQ(Add(&v, DIDE_KIND_VISITOR), 2u);
  DideDovuviPerson *p = DideDovuviPersonList_Find(List(), &v.profile);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(joinAveTextHandler(p, 28, nullptr), 2u);
  EXPECT_EQ(joinAveTextHandler(p, 26, nullptr), 8u);
  // The new name makes this a different profile, so the refusal comes from the trainer id having
  // been noted for the day, not from a match in the list.
  DideDovuviVisitor other = Visitor(40);
  other.profile.name[0] = 0x200;  // another name, the same trainer id
  EXPECT_EQ(Add(&other, DIDE_KIND_VISITOR), 0u);
  EXPECT_EQ(DideDovuviPersonList_CountUsed(List()), 1u);
}

TEST_F(Avenue, TheTwoCallAddSplitsItsPasses) {
  DideDovuviVisitor v = Visitor(41);
  // Starts at a value that the add does not return, so a result that was not written would show.
  u32 result = 9;
  // The pass number lives outside the call's arguments, so a step left over from earlier use has
  // to be reset first.
  DideDovuvi_ResetAddStep();
  // A newcomer needs both calls. The first returns false with nothing stored yet, and the second,
  // with the same arguments, stores and reports.
  EXPECT_FALSE(DideDovuvi_AddStepwise(block_, nullptr, &v, DIDE_KIND_VISITOR, &result));  // a newcomer
  EXPECT_EQ(DideDovuviPersonList_CountUsed(List()), 0u);
  EXPECT_TRUE(DideDovuvi_AddStepwise(block_, nullptr, &v, DIDE_KIND_VISITOR, &result));
  EXPECT_EQ(result, 2u);
  // The finished add has put the step back to its start, so this visitor is checked at once; its
  // index is out of range and a single call ends with 0.
  DideDovuviVisitor bad = Visitor(42, 9);  // checked even without a reset
  EXPECT_TRUE(DideDovuvi_AddStepwise(block_, nullptr, &bad, DIDE_KIND_VISITOR, &result));
  EXPECT_EQ(result, 0u);
}

TEST_F(Avenue, APersonTwiceIsMergedTheSecondTime) {
  DideDovuviPerson p = Person(50);
  p.data[5][0] = 'a';
  // Each bit says that the data block of that number is present, here block 5.
  p.bits = 1u << 5;
  EXPECT_EQ(Add(&p, DIDE_KIND_PERSON), 2u);
  DideDovuviPerson again = Person(50);
  again.choice.shopId = 11;
  again.data[6][0] = 'b';
  again.bits = 1u << 6;
  // The merge goes block by block: the newcomer's block 6 is copied, block 5 stays, and the two
  // bit sets join, 0x20 and 0x40 giving 0x60. The shop choice is simply replaced.
  EXPECT_EQ(Add(&again, DIDE_KIND_PERSON), 1u);
  DideDovuviPerson *stored = DideDovuviPersonList_Find(List(), &p.profile);
  EXPECT_EQ(stored->data[5][0], 'a');  // a block the newcomer lacks stays
  EXPECT_EQ(stored->data[6][0], 'b');
  EXPECT_EQ(stored->choice.shopId, 11);
  EXPECT_EQ(joinAveTextHandler(stored, 33, nullptr), (1u << 5) | (1u << 6));
  EXPECT_EQ(joinAveTextHandler(stored, 28, nullptr), 2u);  // the smaller status stays

  // With the lock set, the very person who was merged a moment ago is refused.
  DideDovuviPerson_SetParam(stored, 27, 1);  // merge lock
  EXPECT_EQ(Add(&again, DIDE_KIND_PERSON), 0u);
}

TEST_F(Avenue, AFullListTakesANewcomerOnlyInPlaceOfAnExpiredOne) {
  for (u16 id = 1; id <= 8; id++) {
    DideDovuviVisitor v = Visitor(id);
    ASSERT_EQ(Add(&v, DIDE_KIND_VISITOR), 2u);
  }
  DideDovuviVisitor late = Visitor(9);
  // The refusal must not note id 9 for the day, or the second try below would fail as a repeated
  // visit.
  EXPECT_EQ(Add(&late, DIDE_KIND_VISITOR), 0u);
  // No data block: a stay of the first limit (one hour); the second person
  // arrived two hours earlier.
  DideDovuviPerson *second = DideDovuviPersonList_Get(List(), 1);
  // Field 24 is the arrival hour: 10 against a clock of 12 makes two hours, over the limit of one.
  // The others arrived at 12 and stay.
  DideDovuviPerson_SetParam(second, 24, 10);
  EXPECT_EQ(Add(&late, DIDE_KIND_VISITOR), 2u);
  EXPECT_EQ(second->profile.trainerId, 9);
  // Someone who takes over an expired slot gets status 1, where one put into a free slot gets 2.
  EXPECT_EQ(joinAveTextHandler(second, 28, nullptr), 1u);
}

TEST_F(Avenue, ShortStaysEndAfterThreeHours) {
  DideDovuviPerson p = Person(3);
  // Field 18 marks a short stay; 21 to 24 are the year, month, day and hour of arrival.
  DideDovuviPerson_SetParam(&p, 18, 1);
  DideDovuviPerson_SetParam(&p, 21, 10);
  DideDovuviPerson_SetParam(&p, 22, 5);
  DideDovuviPerson_SetParam(&p, 23, 20);
  DideDovuviPerson_SetParam(&p, 24, 9);
  RTC_Date d = {10, 5, 20, 0};
  RTC_Time t = {9, 0, 0};
  s64 arrival = RTC_ConvertDateTimeToSecond(&d, &t);
  // Three hours are 10800 seconds, and the limit itself still counts as staying; one second more
  // ends it.
  EXPECT_FALSE(DideDovuviPerson_IsExpired(&p, arrival + 10800));
  EXPECT_TRUE(DideDovuviPerson_IsExpired(&p, arrival + 10801));
  EXPECT_FALSE(DideDovuviPerson_IsExpired(&p, arrival - 100000));  // a clock set back
  // With field 38 set the stay does not run out, even more than eleven days after arrival.
  DideDovuviPerson_SetParam(&p, 38, 1);
  EXPECT_FALSE(DideDovuviPerson_IsExpired(&p, arrival + 999999));
}

// Both places are searched before the ordinary list, so a match there leaves that list empty. An
// occupant is updated, whereas a guest is left exactly as it was.
TEST_F(Avenue, OccupantsAndGuestsAreMatchedFirst) {
  DideDovuviOccupants *o = getAddressOfBeginningOfOccupants(block_);
  DideDovuviPerson *occupant = DideDovuviOccupants_GetPerson(o, 2);
  *occupant = Person(70);
  DideDovuviPerson n = Person(70);
  n.profile.trainerType = UnionView_GetTrainerType(1);
  // While the occupants are locked, a match among them still ends the search: the newcomer is
  // refused and not put into the ordinary list.
  DideDovuviOccupants_SetLocked(o, TRUE);
  EXPECT_EQ(Add(&n, DIDE_KIND_PERSON), 0u);
  DideDovuviOccupants_SetLocked(o, FALSE);
  EXPECT_EQ(Add(&n, DIDE_KIND_PERSON), 1u);
  EXPECT_EQ(joinAveTextHandler(occupant, 28, nullptr), 3u);  // the trainer type changed
  EXPECT_EQ(DideDovuviPersonList_CountUsed(List()), 0u);

  DideDovuviEntry *guest = DideDovuviEntryList_Get(DideDovuvi_GetEntryList(block_), 4);
  DideDovuviEntry_Clear(guest);
  guest->profile = Profile(80);
  // Copied after the guest is complete, so that the comparison below catches any byte the add
  // might change.
  DideDovuviEntry before = *guest;
  DideDovuviVisitor v = Visitor(80, 5);
  EXPECT_EQ(Add(&v, DIDE_KIND_VISITOR), 1u);
  EXPECT_EQ(std::memcmp(guest, &before, sizeof before), 0);
  EXPECT_EQ(DideDovuviPersonList_CountUsed(List()), 0u);
}

TEST_F(Avenue, EntriesKeepTheFirstSlotForTheGamesOwnGuests) {
  DideDovuviEntry e;
  DideDovuviEntry_Clear(&e);
  e.profile = Profile(90);
  EXPECT_EQ(Add(&e, DIDE_KIND_ENTRY), 2u);
  DideDovuviEntryList *list = DideDovuvi_GetEntryList(block_);
  // The search for a free slot starts at 1, so the first entry lands there although slot 0 is
  // empty.
  EXPECT_TRUE(DideDovuviEntry_IsEmpty(DideDovuviEntryList_Get(list, 0)));
  EXPECT_EQ(DideDovuviEntryList_Get(list, 1)->profile.trainerId, 90);
  DideDovuviEntry bad = e;
  bad.profile.sex = 3 << 4;
  // The id is changed as well, so that the refusal is due to the sex value and not to a match with
  // the entry stored before.
  bad.profile.trainerId = 91;
  EXPECT_EQ(Add(&bad, DIDE_KIND_ENTRY), 0u);
  EXPECT_EQ(DideDovuviEntryList_CountUsed(list), 1u);
}

TEST_F(Avenue, VisitorIdsOfADayAndTheDailyReset) {
  DideDovuviInfo *info = DideDovuvi_GetInfo(block_);
  // There is room for 32 ids, so the 33rd overwrites the oldest: id 1 is forgotten and 2 to 33
  // remain.
  for (u32 id = 1; id <= 33; id++) DideDovuviInfo_AddVisitorId(info, id);
  EXPECT_FALSE(DideDovuviInfo_HasVisitorId(info, 1));
  EXPECT_TRUE(DideDovuviInfo_HasVisitorId(info, 2));
  EXPECT_TRUE(DideDovuviInfo_HasVisitorId(info, 33));

  DideDovuviInfo_SetParam(info, 27, 1);
  DideDovuviInfo_SetParam(info, 26, 6);
  DideDovuviInfo_SetParam(info, 6, 1);
  // Read before either reset, so the last check shows that the seed moved exactly once: not at all
  // in the penalty reset, one step in the full one.
  u32 seed = DideDovuvi_GetParam(info, 4, nullptr);
  DideDovuviInfo_ResetDaily(info, TRUE);  // the clock penalty: only the counter moves
  EXPECT_TRUE(DideDovuviInfo_HasVisitorId(info, 33));
  EXPECT_EQ(DideDovuvi_GetParam(info, 26, nullptr), 0u);
  EXPECT_EQ(DideDovuvi_GetParam(info, 27, nullptr), 0u);
  EXPECT_EQ(DideDovuvi_GetParam(info, 4, nullptr), seed);
  DideDovuviInfo_ResetDaily(info, FALSE);
  EXPECT_FALSE(DideDovuviInfo_HasVisitorId(info, 33));
  EXPECT_EQ(DideDovuvi_GetParam(info, 6, nullptr), 0u);
  EXPECT_EQ(DideDovuvi_GetParam(info, 4, nullptr), gfRand(seed));
  EXPECT_EQ(DideDovuvi_GetParam(info, 7, nullptr), 1u);
}

TEST_F(Avenue, DefaultShopsByKindAndVersion) {
  // The kit's kinds are trainer id mod 7 in the first byte of each row.
  struct Case {
    // Both id and version count: kind 5 gives shop 1 for version 21 but 241 for 22. An unknown
    // version such as 99 still gets a shop, and id 9 falls back to kind 2.
    u32 id, version, shop;
  } cases[] = {{0, 21, 1}, {5, 21, 1}, {5, 22, 241}, {1, 20, 91}, {4, 23, 201}, {6, 99, 301}, {7 + 2, 21, 21}};
  for (const Case &c : cases)
    EXPECT_EQ(DideDovuvi_GetDefaultShop(c.id, c.version), c.shop) << c.id << " " << c.version;
}

TEST_F(Avenue, ShopChoiceFallsBackToTheDefault) {
  // Four rows, with row 0 unused as shop 0 means none; the size handed over below is in bytes, two
  // for each value.
  std::vector<u16> rows(4 * RESORT_SHOP_COLUMNS, 0);
  rows[1 * RESORT_SHOP_COLUMNS + 0] = 2;  // shop 1: kind 2
  rows[2 * RESORT_SHOP_COLUMNS + 0] = 5;  // shop 2: kind 5
  rows[3 * RESORT_SHOP_COLUMNS + 2] = 1;  // shop 3: column 2 set
  ResortBinary shops{RESORT_SHOP_COLUMNS, (u32)rows.size() * 2, rows.data(), 0};
  ResortShopData data{&shops, nullptr};
  DideDovuviInfo *info = DideDovuvi_GetInfo(block_);
  const u32 def = DideDovuvi_GetDefaultShop(1, 21);
  EXPECT_EQ(DideDovuvi_ChooseShop(0, 1, 21, 1, info, &data), def);
  EXPECT_EQ(DideDovuvi_ChooseShop(1, 1, 21, 0, info, &data), 1u);
  EXPECT_EQ(DideDovuvi_ChooseShop(2, 1, 21, 0, info, &data), def);
  // Kind 5 is closed until info field 13 is set, which turns the same request for shop 2 from the
  // default into shop 2.
  DideDovuviInfo_SetParam(info, 13, 1);
  EXPECT_EQ(DideDovuvi_ChooseShop(2, 1, 21, 0, info, &data), 2u);
  // A shop with column 2 set is given out when the fourth argument is 1 and falls back to the
  // default when it is 0.
  EXPECT_EQ(DideDovuvi_ChooseShop(3, 1, 21, 0, info, &data), def);
  EXPECT_EQ(DideDovuvi_ChooseShop(3, 1, 21, 1, info, &data), 3u);
  EXPECT_EQ(DideDovuvi_ChooseShop(300, 1, 21, 1, info, &data), def);  // beyond the table
}

TEST_F(Avenue, RecentActivitiesKeepOneSlotPerActivity) {
  DideDovuviPerson *own = DideDovuviOccupants_GetPlayerPerson(getAddressOfBeginningOfOccupants(block_));
  // Reads through the pointer at each call, so it shows the slots as they stand then, newest
  // first.
  auto ids = [own] {
    std::vector<u32> v;
    for (u32 i = 80; i <= 83; i++) v.push_back(joinAveTextHandler(own, i, nullptr));
    return v;
  };
  SetClock(10, 5, 17, 9, 0);
  DideDovuvi_RecordActivity(1);
  SetClock(10, 5, 18, 9, 0);
  DideDovuvi_RecordActivity(9);
  SetClock(10, 5, 19, 9, 0);
  DideDovuvi_RecordActivity(12);
  SetClock(10, 5, 20, 9, 0);
  DideDovuvi_RecordActivity(13);
  EXPECT_EQ(ids(), (std::vector<u32>{13, 12, 9, 1}));
  // Recording the newest activity again on the same day leaves the slots as they are instead of
  // using up a second one.
  DideDovuvi_RecordActivity(13);
  EXPECT_EQ(ids(), (std::vector<u32>{13, 12, 9, 1}));
  EXPECT_EQ(joinAveTextHandler(own, 84, nullptr), getYearMonthDay(10, 5, 20));
  DideDovuvi_RecordActivity(24);  // four full slots: the oldest goes
  EXPECT_EQ(ids(), (std::vector<u32>{24, 13, 12, 9}));
  // Activities 24 and 13 are dated the 20th and 12 the 19th, all later than the new date, so they
  // are emptied; 9 is from the 18th itself and stays behind the new 30.
  SetClock(10, 5, 18, 12, 0);  // the clock set back empties the later days
  DideDovuvi_RecordActivity(30);
  EXPECT_EQ(ids(), (std::vector<u32>{30, 9, 0, 0}));
}

TEST_F(Avenue, TheOwnPersonIsBuiltFromTheGame) {
  QJL_HeapCreateChild(1, 3, 0xC000);
  QJL_HIDInit(0, 0);
  GameData *gd = GameData_Create(3);
  PlayerInfo *info = GetGameDataPlayerInfo(gd);
  info->name[0] = 'Q';
  info->name[1] = CHAR_EOM;
  info->id = 0x12345;
  info->version = 21;
  info->unionView = 2;
  DideDovuviPerson *own = DideDovuviOccupants_GetPlayerPerson(getAddressOfBeginningOfOccupants(block_));
  // These two are set before the person is built, to prove that building it again refreshes the
  // game's facts without wiping what the player entered.
  DideDovuviPerson_SetParam(own, 64, 5);
  const u16 line[8] = {'y', 'o', CHAR_EOM};
  DideDovuviPerson_SetParam(own, 88, (uintptr_t)line);
  DideDovuviPerson_InitPlayer(own, gd);
  EXPECT_EQ(joinAveTextHandler(own, 64, nullptr), 5u);  // its own blocks survive being set up again
  EXPECT_EQ(own->data[5][0], 'y');
  // The bits 0 to 6 are all set: the player's person has every one of its seven blocks.
  EXPECT_EQ(joinAveTextHandler(own, 33, nullptr), 0x7Fu);
  // The field keeps the low 16 bits of 0x12345, while the default shop below is chosen from the
  // full id.
  EXPECT_EQ(joinAveTextHandler(own, 14, nullptr), 0x2345u);
  EXPECT_EQ(joinAveTextHandler(own, 3, nullptr), UnionView_GetTrainerType(2));
  EXPECT_EQ(joinAveTextHandler(own, 19, nullptr), DideDovuvi_GetDefaultShop(0x12345, 21));
  EXPECT_EQ(joinAveTextHandler(own, 17, nullptr), 1u);  // the avenue's rank
  EXPECT_EQ(joinAveTextHandler(own, 47, nullptr), 0u);  // an empty party
  AdventureTime *time = getSaveAdventureTimeBlock(GameData_GetSaveControl(gd));
  RTC_Date d;
  RTC_Time t;
  // The expected date is derived from the start time in this game's save, so the test does not
  // depend on a fixed day.
  RTC_ConvertSecondToDateTime(&d, &t, time->startSeconds);
  EXPECT_EQ(joinAveTextHandler(own, 44, nullptr), getYearMonthDay(d.year, d.month, d.day));
  EXPECT_EQ(joinAveTextHandler(own, 45, nullptr), 0u);  // no game clear yet

  DideDovuviVisitor v;
  DideDovuviVisitor_InitPlayer(&v, 9, gd);
  EXPECT_EQ(v.index, 0u);
  EXPECT_EQ(v.source, 8u);
  u8 beacon[128] = {};
  // Without a version of 22 or 23 here, reading the beacon back would drop the data and report
  // index 7.
  beacon[12] = 23;
  DideDovuviVisitor_StoreInBeacon(&v, beacon);
  DideDovuviVisitor back;
  DideDovuviVisitor_InitFromBeacon(&back, beacon, 8);
  EXPECT_EQ(back.index, 0u);
  EXPECT_EQ(std::memcmp(back.data, v.data, 16), 0);
  GameData_Free(gd);
}

TEST(AvenueTables, RaffleShopsAndGoods) {
  // One row of 22 values. The weight of pair n is at position 2 + 2n, so pair 0 weighs 10 and pair
  // 2 weighs 5. Draws 0 to 9 give pair 0, 10 to 14 give pair 2, and 15, beyond the total, gives
  // 10, one past the last pair.
  std::vector<u16> raffle(22, 0);
  raffle[2] = 10;
  raffle[6] = 5;
  ResortBinary table{22, 44, raffle.data(), 0};
  struct Case {
    u32 v, pair;
  } cases[] = {{9, 0}, {10, 2}, {14, 2}, {15, 10}};
  for (const Case &c : cases) EXPECT_EQ(join_ave_raffle_shop(&table, 0, c.v), c.pair) << c.v;

  std::vector<u16> shops(2 * RESORT_SHOP_COLUMNS, 0);
  shops[RESORT_SHOP_COLUMNS + 9] = 3;
  shops[RESORT_SHOP_COLUMNS + 10] = 4;
  // The goods table below has five rows, 0 to 4, so number 5 is not counted and the shop ends up
  // with two goods.
  shops[RESORT_SHOP_COLUMNS + 11] = 5;  // beyond the goods table
  std::vector<u16> goods(5 * RESORT_GOODS_COLUMNS, 0);
  ResortBinary s{RESORT_SHOP_COLUMNS, (u32)shops.size() * 2, shops.data(), 0};
  ResortBinary g{RESORT_GOODS_COLUMNS, (u32)goods.size() * 2, goods.data(), 0};
  ResortShopData data{&s, &g};
  EXPECT_EQ(ResortShopData_GetGoodsCount(&data, ResortShopData_GetShop(&data, 1)), 2u);
  // The table points at this vector and holds no copy, so the change is seen by the searches that
  // follow.
  shops[RESORT_SHOP_COLUMNS + 2] = 7;
  EXPECT_EQ(ResortShopData_FindShop(&data, 0, 0, 0), nullptr);  // row 0 matches but is no shop
  EXPECT_EQ(ResortShopData_FindShop(&data, 0, 7, 0), ResortShopData_GetShop(&data, 1));
  EXPECT_EQ(ResortShopData_GetShop(&data, 2), nullptr);

  // Two rows of first and last value, 5 to 9 and 10 to 20. A value of 2, below both, still gives
  // row 0.
  std::vector<u16> ranges = {5, 9, 10, 20};
  ResortBinary r{2, 8, ranges.data(), 0};
  EXPECT_EQ(ResortBinary_FindRange(&r, 2), 0u);
  EXPECT_EQ(ResortBinary_FindRange(&r, 12), 1u);
  EXPECT_EQ(ResortBinary_GetLastRangeEnd(&r), 20u);
}

TEST_F(Avenue, AvenueWorkSumsAreCapped) {
  auto *records = (RecordBlock *)SaveControl_GetBlockPtr(save_, 38);
  // Three records at 999999999 would add up to 2999999997, more than a signed 32-bit number holds;
  // the sum has to stop at 999999999.
  for (u32 r : {12u, 16u, 36u}) RecordSet(records, r, 999999999);
  RecordSet(records, 30, 4);
  ResortWork *work = ResortWork_Create(kHeap, save_);
  EXPECT_EQ(ResortWork_Get(work, 0), 999999999);
  EXPECT_EQ(ResortWork_Get(work, 1), 4);
  EXPECT_EQ(ResortWork_Get(work, 8), 0);
  EXPECT_EQ(ResortWork_Get(work, 19), 0);
  ResortWork_Free(work);
}

TEST_F(Avenue, TheLegendaryPairBlockKeepsTheCityState) {
  u8 block[224];
  // Filled with a pattern first, so that a byte the initialisation skips would show up as 0xAA.
  // The loop checks from byte 4 on.
  std::memset(block, 0xAA, sizeof block);
  FlaeftMolythSave_Init(block);
  for (u32 i = 4; i < 224; i++) ASSERT_EQ(block[i], 0) << i;
  const u16 in[2] = {7, 9};
  u16 out[2] = {};
  FlaeftMolythSave_SetCityState(block, in);
  FlaeftMolythSave_GetCityState(block, out);
  EXPECT_EQ(out[0], 7);
  EXPECT_EQ(out[1], 9);
  EXPECT_EQ((u8 *)FlaeftMolythSave_GetVsk(block), block + 4);
}

}  // namespace
