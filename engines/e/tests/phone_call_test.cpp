// The phone on the kit's continued game: the ring manager the field keeps,
// the calls that start while the player stands on map A once the minutes
// add up, the caller's data the phone gear reads, and the phone book file.
#include <gtest/gtest.h>

#include <filesystem>

#include "continued_field.h"
#include "rtc/rtc.h"
#include "scene_scripts_seen.h"

#include "e/math_util.h"
#include "e/msg_data.h"
#include "e/phone_call.h"
#include "e/save_misc.h"
#include "e/string_util.h"
#include "e/sys_info.h"
#include "e/vars_flags.h"
#include "e/voskgear_save.h"
#include "kit_phone.h"

using namespace QZ_NS;

namespace e_phone_call_test {

enum : u32 { MINUTE = 60, kPasses = 40 };
// Passed with a count of 0 to leave the gear with no registered numbers.
const u8 kNone[1] = {0xFF};

// A fixture that continues a game at 9:00 with no trigger set and no number registered, so a call
// can come only from what the case sets up. Cases reach the ring manager in two ways: through the
// main loop by moving the host clock, or directly through TryWith with seeded draws. m_ belongs to
// the field.
class PhoneCalls : public etest::ContinuedField {
 protected:
  void SetUp() override {
    ContinuedField::SetUp();
    etest::CopyKitArchives({ekit::kMessageArchive});
    const std::filesystem::path book = ekit::kPhoneBookPath;
    std::filesystem::create_directories(book.parent_path());
    // A working copy at the path the game reads. The last case rewrites and then removes it, so it
    // is put back here, over whatever is there.
    std::filesystem::copy_file(etest::Kit("/game/KXFE/") + book.string(), book,
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_NO_FATAL_FAILURE(ContinueAtNine({ekit::kMapA, -1, 7, 9, DIR_SOUTH}, 10));
    fs_ = sFieldSysPtr;
    m_ = FieldSystem_GetGearPhoneRingManager(fs_);
    ASSERT_NE(m_, nullptr);
    for (u32 j = 0; j < PHONE_CALL_FLAGS; j++) PhoneCallPersistentState_ClearCallTriggerFlag(m_->callState, j);
    SaveVoskgear_SetPhonebookFromBuffer(m_->gear, kNone, 0);
    etest::gAsserts = 0;
  }
  // The host clock `seconds` past 9:00, then passes until the phone rings
  // or the cap (the clock is read every few passes).
  bool ClockThenUntilRinging(u32 seconds, u32 cap = kPasses) {
    // The hour stays 9, so seconds must be below 3600. For example, 65 gives 9:01:05.
    RTC_SetHostClock(2027, 1, 10, 9, seconds / MINUTE, seconds % MINUTE);
    for (u32 i = 0; i < cap; i++) {
      MainLoopPass();
      if (GearPhoneRingManager_IsRinging(m_)) return true;
    }
    return false;
  }
  void Register(std::initializer_list<u32> contacts) {
    for (u32 c : contacts) SaveVoskgear_RegisterPhoneNumber(m_->gear, c);
  }
  // The saved clock's sixth word, which decides contact 8's days.
  void SetClockWord5(u32 value) {
    // Writes straight into the saved clock record. TryWith runs no main loop pass, so the try sees
    // this value as written.
    u32 *words = reinterpret_cast<u32 *>(Save_SysInfo_RTC_Get(fs_->saveData));
    words[5] = value;
  }
  // MT and LC seeds whose first draws give r = MTRandom() % 100 and a
  // category-0 draw of LCRandom() % 1000.
  static u32 MtSeedFor(u32 r) {
    // Tries seeds from 1 until the first draw fits. The generator is left one draw past the seed,
    // so the caller has to seed it again before use.
    for (u32 seed = 1;; seed++) {
      SetMTRNGSeed(seed);
      if (MTRandom() % 100 == r) return seed;
    }
  }
  static u32 LcSeedForCategory(u32 category) {
    for (u32 seed = 1;; seed++) {
      SetLCRNGSeed(seed);
      const u32 c = LCRandom() % 1000;
      // The draw splits into 0 to 499 for category 0, 500 to 799 for category 1 and 800 to 999 for
      // category 2. A draw of 640, for instance, gives category 1.
      if ((c < 500 ? 0u : c < 800 ? 1u : 2u) == category) return seed;
    }
  }
  // One try with the counter at its threshold, the draws seeded.
  BOOL TryWith(u32 r, u32 category) {
    m_->minuteCounter = m_->callThreshold;
    // Both searches use up draws from the generators they test, so the seeds are set for good only
    // after each search has ended.
    const u32 lc = LcSeedForCategory(category);
    SetMTRNGSeed(MtSeedFor(r));
    SetLCRNGSeed(lc);
    // FALSE comes back even when a random call was found, so the cases look at IsRinging and the
    // caller to learn the outcome.
    return GearPhoneRingManager_TryStartCall(m_);
  }
  FieldSystem *fs_ = nullptr;
  GearPhoneRingManager *m_ = nullptr;
};

TEST_F(PhoneCalls, AScheduledCallRingsOnceTheMinutesAddUpAndStopsAfterThirtySeconds) {
  // The defaults that the numbers in the other cases rest on: no try before 10 minutes, and a
  // random draw passes up to and including 50.
  EXPECT_EQ(m_->callThreshold, 10);
  EXPECT_EQ(m_->randomCallChance, 50u);
  EXPECT_EQ(m_->caller, PHONE_NO_CALLER);
  // Trigger 0 (caller 0, who lives in the house) due soon: one more
  // minute brings the call.
  sub_02092E14(m_, 0, TRUE);
  // One short of the threshold of 10, so a single whole minute on the clock is enough.
  EXPECT_EQ(m_->minuteCounter, 9);
  EXPECT_FALSE(ClockThenUntilRinging(30)) << "no whole minute yet";
  // 65 seconds is 9:01:05. One whole minute has passed, the counter goes from 9 to 10 and the call
  // is due.
  ASSERT_TRUE(ClockThenUntilRinging(MINUTE + 5));
  EXPECT_EQ(m_->caller, 0u);
  EXPECT_EQ(m_->callType, PHONE_CALL_SCHEDULED);
  EXPECT_EQ(m_->callParameter, 5u) << "the parameter's low byte";
  EXPECT_EQ(m_->triggerIndex, 0u);
  EXPECT_TRUE(m_->flags & PHONE_RING_TASK) << "the ringing sound runs";
  EXPECT_EQ(m_->minuteCounter, 10) << "a scheduled call keeps the time";
  u8 info[5] = {};
  // The return value is the caller. In the five bytes the call type comes fourth and the parameter
  // last.
  EXPECT_EQ(GearPhoneRingManager_GetCallInfo(m_, info), 0u);
  EXPECT_EQ(std::vector<u8>(info, info + 5), std::vector<u8>({0xFF, 0, 0, PHONE_CALL_SCHEDULED, 5}));
  String *name = GetPhoneBookEntryName(m_, HEAP_FIELD);
  String *expected = ReadMsgData_NewVarc_NewString(ekit::kMessageArchive, ekit::kPhoneBanks, 0, HEAP_FIELD);
  EXPECT_EQ(String_Compare(name, expected), 0) << "message 0 of caller 0's bank";
  String_Delete(name), String_Delete(expected);
  // The ring's start is noted on the next second; 30 seconds later it
  // still rings, 31 seconds later it stops.
  for (u32 i = 0; i < kPasses; i++) ClockThenUntilRinging(MINUTE + 6, 1);
  EXPECT_NE(m_->ringStart, 0u);
  // The helper returns at the first ringing pass, so a cap of 40 would run just one pass here. A
  // cap of 1 inside this loop runs all 40. The ring began at second 66, which makes 96 the
  // thirtieth second and 97 the one that ends it.
  for (u32 i = 0; i < kPasses; i++) ClockThenUntilRinging(MINUTE + 36, 1);
  EXPECT_TRUE(GearPhoneRingManager_IsRinging(m_)) << "30 seconds";
  for (u32 i = 0; i < kPasses; i++) ClockThenUntilRinging(MINUTE + 37, 1);
  EXPECT_FALSE(GearPhoneRingManager_IsRinging(m_));
  EXPECT_EQ(m_->caller, PHONE_NO_CALLER);
  EXPECT_FALSE(m_->flags & PHONE_RING_TASK);
  EXPECT_EQ(m_->minuteCounter, 0);
}

TEST_F(PhoneCalls, ASceneCallStartsItsScriptWithoutRingingAndTheFamilyCallNeedsItsNumber) {
  etest::SceneScriptsStarted().clear();
  // Row 1's caller is the family contact: unregistered it never calls, and
  // a random call is drawn instead (no contact fits: the time is cleared).
  PhoneCallPersistentState_SetCallTriggerFlag(m_->callState, 1);
  // The draw of 99 is above the chance of 50, so the random try brings no call either and the
  // counter falls from 10 to 0.
  EXPECT_FALSE(TryWith(99, 0));
  EXPECT_FALSE(GearPhoneRingManager_IsRinging(m_));
  EXPECT_EQ(m_->minuteCounter, 0);
  Register({6});
  sub_02092E14(m_, 1, TRUE);
  // The trigger is due in one more minute, as in the first case, and 9:01:00 completes it. The
  // loop then watches the started scripts, since this call makes no ringing sound.
  RTC_SetHostClock(2027, 1, 10, 9, 1, 0);
  bool started = false;
  for (u32 i = 0; i < kPasses && !started; i++) {
    MainLoopPass();
    for (const auto &s : etest::SceneScriptsStarted()) started |= s.first == PHONE_CALL_SCENE_SCRIPT;
  }
  EXPECT_TRUE(started) << "scene script 2047";
  EXPECT_TRUE(fs_->statusFlags & FIELD_STATUS_PHONE_CALL);
  EXPECT_EQ(m_->caller, 6u);
  EXPECT_EQ(m_->triggerIndex, 1u);
  EXPECT_FALSE(m_->flags & PHONE_RING_TASK) << "no ringing sound";
}

TEST_F(PhoneCalls, TheChanceLetsARandomCallBeTriedForFiftyOneOfAHundredDraws) {
  Register({1});
  EXPECT_FALSE(TryWith(51, 0));
  EXPECT_FALSE(GearPhoneRingManager_IsRinging(m_));
  EXPECT_EQ(m_->minuteCounter, 0) << "a draw above the chance clears the time";
  // 50 is the last draw that passes, so 0 to 50 make the fifty-one. The call is found although the
  // return is FALSE.
  EXPECT_FALSE(TryWith(50, 0));
  ASSERT_TRUE(GearPhoneRingManager_IsRinging(m_));
  EXPECT_EQ(m_->caller, 1u);
  EXPECT_EQ(m_->callType, PHONE_CALL_RANDOM);
  EXPECT_EQ(m_->category, 0u);
  EXPECT_EQ(m_->candidates, 1u);
  EXPECT_TRUE(m_->flags & PHONE_RING_TASK);
  EXPECT_EQ(m_->minuteCounter, 10) << "a call found keeps the time";
  // Ringing, or short of the threshold, or on a map without calls: no try.
  m_->minuteCounter = 50;
  // The first draw after seed 7 is noted and the seed set again. If the try drew anything, the
  // next draw would differ. The counter of 50 is well past the threshold, so only the ringing
  // holds the try back.
  SetMTRNGSeed(7);
  const u32 before = MTRandom();
  SetMTRNGSeed(7);
  EXPECT_FALSE(GearPhoneRingManager_TryStartCall(m_));
  EXPECT_EQ(MTRandom(), before) << "no draw while it rings";
  GearPhoneRingManager_ResetIfActive(m_);
  EXPECT_EQ(m_->caller, PHONE_NO_CALLER);
  EXPECT_FALSE(m_->flags & PHONE_RING_TASK);
  m_->minuteCounter = 9;
  EXPECT_FALSE(GearPhoneRingManager_TryStartCall(m_));
  EXPECT_FALSE(GearPhoneRingManager_IsRinging(m_));
}

TEST_F(PhoneCalls, WhoMayCallAtRandom) {
  // The draw is 0 in each row and passes the chance, so only the contact rules decide. A row
  // without a caller must also have its counter cleared.
  const struct {
    const char *what;
    std::vector<u32> registered;
    u32 category;
    u32 clockWord5;
    bool contest;
    int caller;  // -1 none
  } cases[] = {
      {"a contact on the current map never calls", {2}, 0, 0, false, -1},
      {"a type that never calls at random", {4}, 0, 0, false, -1},
      {"the category must match", {1}, 1, 0, false, -1},
      {"category 1", {1, 7}, 1, 0, false, 7},
      {"category 2, type 0", {11}, 2, 0, false, 11},
      {"contact 8 on a day word of 2", {8}, 0, 2, false, -1},
      {"contact 8 on a day word of 5", {8}, 0, 5, false, -1},
      {"contact 8 on a day word of 4", {8}, 0, 4, false, 8},
      {"the contest's map during the contest", {5}, 0, 0, true, -1},
      {"the contest's map otherwise", {5}, 0, 0, false, 5},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // A ringing manager tries nothing, so the call of the row before has to end first. The contest
    // flag is kept in the save and is likewise set or cleared anew for each row.
    GearPhoneRingManager_ResetIfActive(m_);
    SaveVoskgear_SetPhonebookFromBuffer(m_->gear, kNone, 0);
    for (u32 r : c.registered) SaveVoskgear_RegisterPhoneNumber(m_->gear, r);
    SetClockWord5(c.clockWord5);
    VarsFlags *flags = Save_VarsFlags_Get(fs_->saveData);
    if (c.contest) SetScriptFlag(flags, FLAG_UNK_996);
    else ClearScriptFlag(flags, FLAG_UNK_996);
    EXPECT_FALSE(TryWith(0, c.category));
    EXPECT_EQ(GearPhoneRingManager_IsRinging(m_), c.caller >= 0 ? TRUE : FALSE);
    if (c.caller >= 0) EXPECT_EQ(m_->caller, (u32)c.caller);
    else EXPECT_EQ(m_->minuteCounter, 0);
  }
  // Contact 9 is of type 14.
  GearPhoneRingManager_ResetIfActive(m_);
  SaveVoskgear_SetPhonebookFromBuffer(m_->gear, kNone, 0);
  Register({9});
  EXPECT_FALSE(TryWith(0, 2));
  EXPECT_EQ(m_->caller, 9u);
}

TEST_F(PhoneCalls, WhenEveryCandidateWasCalledTheRecordClearsAndTheyMayCallAgain) {
  Register({1, 3, 10});
  SaveMisc *misc = Save_Misc_Get(fs_->saveData);
  sub_0202AA9C(misc, 0);
  // Marks contact 1 as called in category 0. sub_0202AAD4 counts these marks.
  sub_0202AB18(misc, 0, 0, 1);
  // Contacts 1 and 3 both count as candidates, but 1 is marked, so the choice falls on 3 whatever
  // the draw.
  EXPECT_FALSE(TryWith(0, 0));
  ASSERT_TRUE(GearPhoneRingManager_IsRinging(m_));
  EXPECT_EQ(m_->caller, 3u) << "1 was called already";
  EXPECT_EQ(m_->candidates, 2u) << "10 is of category 1";
  sub_0202AB18(misc, 0, 0, 3);
  GearPhoneRingManager_ResetIfActive(m_);
  EXPECT_EQ(sub_0202AAD4(misc, 0), 2u);
  // Two marks now meet two candidates, so nobody is left to choose. The marks are dropped, the
  // count returns to 0, and either contact may be drawn again.
  EXPECT_FALSE(TryWith(0, 0));
  ASSERT_TRUE(GearPhoneRingManager_IsRinging(m_));
  EXPECT_EQ(sub_0202AAD4(misc, 0), 0u) << "both candidates called: the record cleared";
  EXPECT_TRUE(m_->caller == 1 || m_->caller == 3) << (int)m_->caller;
}

TEST_F(PhoneCalls, TheCallersDataAndNameRefuseACallerPastTheBook) {
  // The refused caller leaves caller, category and candidates at their empty values, while the
  // last argument, 4, is still stored.
  GearPhoneRingManager_SetCallerParams(m_, 75, 1, 2, 0, 4);
  EXPECT_EQ(etest::gAsserts, 1u);
  EXPECT_EQ(m_->caller, PHONE_NO_CALLER);
  EXPECT_EQ(m_->category, 0xFFu);
  EXPECT_EQ(m_->candidates, 0u);
  EXPECT_EQ(m_->callParameter, 4u) << "type and parameter always stored";
  // Filled with ones so that the 0xFF in the first byte can only have been written by the call.
  u8 info[5] = {1, 1, 1, 1, 1};
  EXPECT_EQ(GearPhoneRingManager_GetCallInfo(m_, info), PHONE_NO_CALLER);
  EXPECT_EQ(info[0], 0xFFu);
  String *name = GetPhoneBookEntryName(m_, HEAP_FIELD);
  EXPECT_EQ(String_GetLength(name), 0u) << "not ringing: an empty name";
  String_Delete(name);
}

TEST_F(PhoneCalls, TheBookReadsTheEntriesItHoldsAndAMissingFileIsReported) {
  PhoneBook *book = AllocAndReadPhoneBook(HEAP_FIELD);
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->count, ekit::kPhoneContacts);
  ASSERT_NE(PhoneBook_GetEntry(book, 6), nullptr);
  EXPECT_EQ(PhoneBook_GetEntry(book, 6)[0], 6u);
  EXPECT_EQ(PhoneBook_GetEntry(book, ekit::kPhoneContacts), nullptr);
  FreePhoneBook(book);
  // A count past the file's entries reads those there are.
  romfix::Bytes file = ekit::KitPhoneBook();
  file[0] = 200;
  // A 4-byte header, three entries of 20 bytes and 7 stray bytes make 71. The claimed 200 entries
  // come down to (71 - 4) / 20 = 3, and the incomplete fourth is dropped.
  file.resize(4 + 3 * 20 + 7);
  ASSERT_TRUE(romfix::WriteFile(ekit::kPhoneBookPath, file));
  book = AllocAndReadPhoneBook(HEAP_FIELD);
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->count, 3u);
  FreePhoneBook(book);
  std::filesystem::remove(ekit::kPhoneBookPath);
  EXPECT_EQ(AllocAndReadPhoneBook(HEAP_FIELD), nullptr);
  // The only report is for the missing file. The shortened one was read without any.
  EXPECT_EQ(etest::gAsserts, 1u);
  // At the threshold, so the time is not what prevents the call.
  m_->minuteCounter = 10;
  EXPECT_FALSE(GearPhoneRingManager_TryStartCall(m_)) << "no book, no call";
}

} // namespace e_phone_call_test
