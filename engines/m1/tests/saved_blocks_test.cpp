// The smaller save blocks: the day care and encounter block, the battle box
// and delivered exam, battle recordings, the adventure data's countdown, the scrambled records, the hall of fame, the
// gimmick state and link-feature levels, the HP gauge, mails and the mailbox, the shortcut slots, the
// met trainers and flags, the visitor town's start, the match records. Then
// the kit's saved game continued: the blocks read back, changed, saved and
// read again.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "creature_test.h"
#include "m1_continued.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/hall_of_fame.h"
#include "m1/adventure_data.h"
#include "m1/battle_box.h"
#include "m1/battle_rec.h"
#include "m1/day_care.h"
#include "m1/ev_time.h"
#include "m1/live_match.h"
#include "m1/mail_data.h"
#include "m1/misc_save.h"
#include "m1/record.h"
#include "m1kit.h"
#include "m1/player_info.h"
#include "m1/save_control.h"
#include "m1/shortcut_save.h"
#include "m1/std.h"
#include "m1/strbuf.h"
#include "m1/vsk.h"
#include "os/os_system.h"

using namespace QZ_NS;

namespace m1_saved_blocks_test {

using ContinuedBlocks = m1test::ContinuedGame;
using ContinuedRecording = m1test::ContinuedGame;

// Fixture for tests that work on a recording in memory. Heaps and the table area are set up before
// a test calls BattleRec_Init, and a test may leave its recording allocated, because TearDown
// releases it.
class BattleRecordings : public m1test::M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    initTableArea(0);
  }
  // The recording goes before the base class tears down, the reverse of the order in SetUp.
  void TearDown() override {
    freeVSPlayerBlkClearPtr();
    M1Test::TearDown();
  }
  // A recorded creature in the body's party of `client`.
  static void Put(u8 *body, u32 client, u32 i, u16 species, u8 formByte, bool egg = false, bool badEgg = false) {
    // The parties start at byte 3128 and lie 676 bytes apart: a 4-byte head and six creatures of
    // 112 bytes (4 + 6 * 112 = 676). Client 1's first creature is therefore at 3128 + 676 + 4 =
    // 3808.
    u8 *e = body + 3128 + 676 * client + 4 + 112 * i;
    e[4] = badEgg ? 4 : 0;
    // Stored low byte first: 650 is 0x028A, so byte 6 gets 0x8A and byte 7 gets 0x02.
    e[6] = (u8)species, e[7] = (u8)(species >> 8);
    e[47] = egg ? 0x40 : 0;
    // The form sits from bit 3 up with the gender in the bits below it, so form 3, female is 3 <<
    // 3 | 2 = 26.
    e[48] = formByte;
  }
};

// A header is built from the parties already in the body, so the creatures are put in first and
// BattleRec_MakeHeader is then run for one mode row after another over the same body.
TEST_F(BattleRecordings, HeadersFromTheModeAndTheScrambleTurnsBack) {
  EXPECT_EQ(getVSPlayerAllocation(), nullptr);
  BattleRec_Init(0);
  EXPECT_FALSE(BattleRec_HasVideo());
  u8 *body = BattleRec_GetBody();
  Put(body, 0, 0, 1, 0);
  Put(body, 0, 1, 4, 3 << 3 | 2);  // form 3, female
  Put(body, 0, 2, 7, 0, true);     // an egg
  Put(body, 1, 0, 25, 0);
  Put(body, 1, 1, 133, 0, false, true);  // a bad egg
  Put(body, 3, 2, 650, 0);
  // Nothing but the parties has been filled in since the check above gave false, so creatures
  // alone are enough for this to turn true.
  EXPECT_TRUE(BattleRec_HasVideo());

  // The row decides how many header places a client takes. Rows 17 and 22 give three, so client 1
  // starts at place 3; rows 0 and 20 give six, so it starts at place 6.
  struct {
    u32 row, clientOneAt;
  } modes[] = {{17, 3}, {22, 3}, {0, 6}, {20, 6}};
  for (const auto &m : modes) {
    // 12000 is more than the header keeps: value 2 reads back as 9999 below.
    BattleRec_MakeHeader(getVSPlayerAllocation(), m.row, 12000);
    const BattleRecHeader *h = BattleRec_GetHeader();
    // The second argument picks the kind of value and the third the place, where the kind has
    // places. At place 1 stands the creature with form byte 26: species 4, form 26 >> 3 = 3, and 1
    // for female.
    EXPECT_EQ(BattleRec_GetHeaderValue(h, 0, 1), 4u) << m.row;
    EXPECT_EQ(BattleRec_GetHeaderValue(h, 1, 1), 3u);
    EXPECT_EQ(BattleRec_GetHeaderValue(h, 6, 1), 1u);
    EXPECT_EQ(BattleRec_GetHeaderValue(h, 6, 0), 0u);
    EXPECT_EQ(BattleRec_GetHeaderValue(h, 0, 2), 0u) << "an egg leaves its place empty";
    EXPECT_EQ(BattleRec_GetHeaderValue(h, 0, m.clientOneAt), 25u) << m.row;
    EXPECT_EQ(BattleRec_GetHeaderValue(h, 0, m.clientOneAt + 1), 0u) << "a bad egg too";
    EXPECT_EQ(BattleRec_GetHeaderValue(h, 2, 0), 9999u);
    EXPECT_EQ(BattleRec_GetHeaderValue(h, 3, 0), m.row);
    EXPECT_EQ(BattleRec_GetHeaderValue(h, 7, 0), 100u);
  }
  BattleRec_MakeHeader(getVSPlayerAllocation(), 17, 1);
  // With three places a client, client 3's third is 3 * 3 + 2 = 11. The raw field keeps 650; the
  // limit on species is applied when the value is read, so GetHeaderValue gives 0 for the same
  // place.
  EXPECT_EQ(BattleRec_GetHeader()->species[11], 650) << "client 3's third place";
  EXPECT_EQ(BattleRec_GetHeaderValue(BattleRec_GetHeader(), 0, 11), 0u) << "650 is no species";
  EXPECT_EQ(BattleRec_GetHeaderValue(BattleRec_GetHeader(), 0, 12), 0u) << "past the header's places";
  // Value 3 is looked up from the stored mode, not returned as it stands. A mode without a row
  // reads 0, which a caller can't tell from row 0.
  BattleRec_GetHeader()->mode = 1;
  EXPECT_EQ(BattleRec_GetHeaderValue(BattleRec_GetHeader(), 3, 0), 0u) << "a mode not in the table";
  EXPECT_TRUE(BattleRec_IsVersionSupported(100));
  EXPECT_FALSE(BattleRec_IsVersionSupported(101));

  // The copy is taken before the CRC update and compared after decrypting, so neither the update
  // nor the scramble and its reversal may leave a change in these bytes.
  std::vector<u8> plain(body, body + BATTLE_REC_BODY_SIZE);
  BattleRec_UpdateBodyCRC(getVSPlayerAllocation());
  BattleRec_EncryptBody();
  EXPECT_NE(std::vector<u8>(body, body + BATTLE_REC_BODY_SIZE), plain);
  BattleRec_DecryptBody();
  EXPECT_EQ(std::vector<u8>(body, body + BATTLE_REC_BODY_SIZE), plain);

  // Classifying: a zeroed recording has no magics (empty, not damaged); a
  // byte changed after finishing breaks the body's check.
  BattleRecording *rec = getVSPlayerAllocation();
  EXPECT_TRUE(BattleRec_IsMagicInvalid(nullptr, rec));
  rec->header.magic = BATTLE_REC_MAGIC;
  // The header's check covers its first 56 bytes. The count is among them, which is why changing
  // it at the end, without a new CRC, makes the recording invalid.
  rec->header.crc = getCRC16(&rec->header, 56);
  // The body has a magic of its own at 6104, 0xE281 with the low byte first. It is put in before
  // the body's CRC is taken.
  body[6104] = 0x81, body[6105] = 0xE2;
  BattleRec_UpdateBodyCRC(rec);
  EXPECT_TRUE(BattleRec_IsValid(nullptr, rec));
  body[100] ^= 1;
  EXPECT_FALSE(BattleRec_IsValid(nullptr, rec));
  // A broken check with both magics in place counts as damaged, not as empty, so the two questions
  // need separate calls.
  EXPECT_FALSE(BattleRec_IsMagicInvalid(nullptr, rec));
  // The bit is turned back so that the next failure can come only from the header.
  body[100] ^= 1;
  rec->header.count = 5;
  EXPECT_FALSE(BattleRec_IsValid(nullptr, rec)) << "the header's check";
}

// What the event found, read by the test after the event ends. The load results start at 9, so a
// call that left its result alone shows up as 9 and not as a zero.
struct RecRun {
  bool done = false;
  u32 finish = 0, noCurrent = 0, loaded = 9, damaged = 9, empty = 9, species = 0;
  BOOL slotValid = FALSE, examSaved = FALSE, examValid = FALSE;
};
// The event gets no argument, so it shares its results with the test through this global. The
// finish field also tells the next run which half to do.
RecRun gRec;

// One event with two halves, chosen by gRec.finish. While that is 0 it records a battle and saves
// it over several calls with *seq at 1; in a later run finish holds the save's result, *seq is
// still 0, and control falls through to the loading half.
int RecordAndLoad(GameEvent *event, int *seq, void *) {
  GameData *gd = GSYS_GetGameData(GameEvent_GetGameSystem(event));
  SaveControl *sc = GameData_GetSaveControl(gd);
  // The save moves on a step per call and the event function returns in between, so its progress
  // has to outlive the call.
  static u16 step, saveStep;
  if (*seq == 0 && gRec.finish == 0) {
    u16 s0 = 0, s1 = 0;
    // Called before BattleRec_Init, so there is no recording to finish and it must fail. It gets
    // its own step counters to leave those of the real save alone.
    gRec.noCurrent = BattleRec_FinishAndSaveSlot(gd, 4, 0, 5, 0, &s0, &s1);
    BattleRec_Init(4);
    u8 *e = BattleRec_GetBody() + 3128 + 676 + 4;  // client 1's first
    e[6] = 133;
    // The statics keep their values from any earlier run, so a new save has to start them again at
    // 0.
    step = saveStep = 0;
    *seq = 1;
  }
  if (*seq == 1) {
    // Called again with the same arguments on each pass until it stops asking to continue. A
    // failure ends the event as well; the test tells the two apart by the stored result.
    gRec.finish = BattleRec_FinishAndSaveSlot(gd, 4, 3, 42, 0, &step, &saveStep);
    if (gRec.finish == SAVE_STEP_CONTINUE) return GAME_EVENT_CONTINUE;
    freeVSPlayerBlkClearPtr();
    gRec.done = true;
    return GAME_EVENT_FINISHED;
  }
  BattleRecording *rec = BattleRec_LoadVideo(sc, 4, &gRec.loaded, 0);
  // Six places a client put client 1's first creature at place 6. It is read now because the same
  // recording is handed to the load of slot 1 below.
  gRec.species = (u32)BattleRec_GetHeaderValue(&rec->header, 0, 6);
  gRec.slotValid = BattleRec_IsSlotValid(sc, 4, &gRec.damaged, 0);
  BattleRec_LoadSlot(sc, rec, 4, &gRec.empty, 1);
  BattleRec_FreeVideo(rec);
  // A delivered exam written to its block.
  static u8 exam[EXAM_SIZE];
  std::memset(exam, 0, sizeof exam);
  exam[1474] = (u8)EXAM_RECEIVED, exam[1475] = (u8)(EXAM_RECEIVED >> 8);
  // The CRC covers bytes 0 to 1477, so the mark at 1474 has to be in place first. The result goes
  // right behind the covered bytes, low byte first.
  const u16 crc = getCRC16(exam, 1478);
  exam[1478] = (u8)crc, exam[1479] = (u8)(crc >> 8);
  // In spite of its name this call stores the exam in the save. The block is then opened again,
  // and that copy is the one checked.
  gRec.examSaved = BattleExamination_Load(gd, exam, 4);
  SaveControl_OpenExtraBlock(sc, SAVE_EXTRA_EXAM, 4);
  gRec.examValid = BattleExamination_IsValid(getAddressOfExtraSaveBlk(sc, SAVE_EXTRA_EXAM, 0));
  // The opened block is released only after its last use, since the address passed to the check
  // points into it.
  freeIntermediateSaveExtraBlksAfterLoad(sc, SAVE_EXTRA_EXAM);
  gRec.done = true;
  return GAME_EVENT_FINISHED;
}
GameEvent *MakeRecordAndLoad(GSYS *gsys, void *) { return GameEvent_Create(gsys, nullptr, RecordAndLoad, 0); }

// Two runs over one save: the first records and saves, the second starts from a restored machine
// and loads, so what it sees has to come from the save and not from memory.
TEST_F(ContinuedRecording, ARecordingSavedToItsSlotLoadsBackValid) {
  m1test::WriteSavedGame(m1test::SavedGame());
  gRec = RecRun{};
  Continue(MakeRecordAndLoad, [] { return gRec.done; });
  ASSERT_TRUE(gRec.done);
  EXPECT_EQ(gRec.noCurrent, (u32)SAVE_STEP_FAILED) << "nothing recorded";
  ASSERT_EQ(gRec.finish, (u32)SAVE_STEP_DONE);

  RestoreMachine();
  const u32 finish = gRec.finish;
  gRec = RecRun{};
  // Carried over the reset, because a 0 here would make the event record again instead of load.
  gRec.finish = finish;
  Continue(MakeRecordAndLoad, [] { return gRec.done; });
  ASSERT_TRUE(gRec.done);
  EXPECT_EQ(gRec.loaded, (u32)BATTLE_REC_OK);
  EXPECT_EQ(gRec.species, 133u) << "client 1 of 2 x 6";
  EXPECT_TRUE(gRec.slotValid);
  EXPECT_EQ(gRec.empty, (u32)BATTLE_REC_NONE) << "a slot never written";
  EXPECT_TRUE(gRec.examSaved);
  EXPECT_TRUE(gRec.examValid);
}

// The beacon status the game data made when the game continued.
struct BeaconRun {
  // The two values expected to be 0, locked and changed, start at 9, so a 0 in the checks was
  // really read.
  bool done = false, tableClear = false;
  std::u16string greeting;
  u32 logTop = 0, locked = 9;
  u16 changed = 9;
};
BeaconRun gBeacon;

// Reads the status in a single call. The fresh values are copied out before the log top is set, so
// the setter can't colour them.
int ReadBeaconStatus(GameEvent *event, int *, void *) {
  BeaconStatus *status = GameData_GetBeaconStatus(GSYS_GetGameData(GameEvent_GetGameSystem(event)));
  QJL_StrBuf *greeting = BeaconStatus_GetGreeting(status);
  // The text is taken by the buffer's length, not up to a terminator.
  gBeacon.greeting.assign((const char16_t *)QJL_StrBufGetStringPtr(greeting), greeting->length);
  const u8 *table = (const u8 *)BeaconStatus_GetInfoTable(status);
  gBeacon.tableClear = std::all_of(table, table + BEACON_INFO_TABLE_SIZE, [](u8 b) { return b == 0; });
  gBeacon.changed = *BeaconStatus_GetGreetingChanged(status);
  BeaconStatus_SetLogTop(status, 7);
  // The log top set just before has to come through this call unchanged; it is read back as 7
  // afterwards.
  BeaconStatus_DoNothing(status);
  gBeacon.logTop = BeaconStatus_GetLogTop(status);
  gBeacon.locked = BeaconStatus_IsLocked(status);
  gBeacon.done = true;
  return GAME_EVENT_FINISHED;
}
GameEvent *MakeReadBeaconStatus(GSYS *gsys, void *) { return GameEvent_Create(gsys, nullptr, ReadBeaconStatus, 0); }

TEST_F(ContinuedRecording, TheBeaconStatusStartsClearWithTheDefaultGreeting) {
  m1test::WriteSavedGame(m1test::SavedGame());
  gBeacon = BeaconRun{};
  Continue(MakeReadBeaconStatus, [] { return gBeacon.done; });
  ASSERT_TRUE(gBeacon.done);
  EXPECT_EQ(gBeacon.greeting, u"HI 17");
  EXPECT_TRUE(gBeacon.tableClear);
  EXPECT_EQ(gBeacon.changed, 0u);
  EXPECT_EQ(gBeacon.logTop, 7u);
  EXPECT_EQ(gBeacon.locked, 0u);
}

class AdventureData : public m1test::M1Test {};

TEST_F(AdventureData, TheBlockStartsValidAndTheCountdownRunsOutAfterADay) {
  u8 block[ADVENTURE_DATA_SIZE];
  // Filled with a value other than 0, so the zeros found later must have been written by the init.
  std::memset(block, 0x5A, sizeof block);
  initAdventureDataBlk(block);
  auto *t = (AdventureTime *)(block + ADVENTURE_TIME_AT);
  EXPECT_EQ(t->valid, 1u);
  EXPECT_EQ(t->countdown, 0u);
  EXPECT_EQ(t->day, (u32)RTC_ConvertDateToDay(&t->date));
  EXPECT_EQ(block[0], 0) << "no offset stored yet";
  // The result runs against the function's name: it is true while minutes are left. A countdown of
  // 0 gives false, 1 gives true.
  EXPECT_FALSE(hasFullDayMinutesPassed(t));
  // Stores the clock offset and this console's address, among other things; the two checks after
  // it compare the stored values with the machine's own.
  setAdvTimeBlkRtcOffsetOwnerMacBdayMonthDay(block);
  EXPECT_TRUE(AdventureData_IsMacAddressMine(block));
  EXPECT_TRUE(hasClockNotBeenTampered(block));
  // Byte 9 belongs to the stored address, so a single changed bit makes the block another
  // console's.
  block[9] ^= 1;
  EXPECT_FALSE(AdventureData_IsMacAddressMine(block));

  // A day in minutes: 24 * 60 = 1440. The loop takes off 1439 of them, one at a time, and leaves
  // 1.
  setNewDayForCountdown(t);
  EXPECT_EQ(t->countdown, 1440u);
  for (u32 played = 0; played < 1439; played += 1) dayCountdownTest(t, 1);
  EXPECT_TRUE(hasFullDayMinutesPassed(t)) << "a minute left";
  dayCountdownTest(t, 1);
  EXPECT_EQ(t->countdown, 0u);
  EXPECT_FALSE(hasFullDayMinutesPassed(t));
  // The countdown stops at 0 and doesn't wrap (100 - 2000 gives 0). One above a day is lowered to
  // 1440 before the minutes are taken off: 5000 becomes 1440, then 1440 - 40 = 1400. Lowering it
  // afterwards would give 1440.
  struct {
    u32 countdown, minutes, after;
  } cases[] = {{100, 2000, 0}, {5000, 40, 1400}, {1440, 0, 1440}, {0, 5, 0}};
  for (const auto &c : cases) {
    t->countdown = c.countdown;
    dayCountdownTest(t, c.minutes);
    EXPECT_EQ(t->countdown, c.after) << c.countdown << " - " << c.minutes;
  }
}

class Records : public m1test::M1Test {};

// GetRecordCounter and SetRecordCounter work on the stored word as it is, while RecordGet and the
// other Record calls handle the scramble themselves. Mixing them up on record 1 or above gives a
// scrambled number.
TEST_F(Records, CapsScrambleAndTheBestDay) {
  u8 block[RECORDS_SIZE];
  initTrainerCardInfoBlk(block);
  u8 plain[RECORDS_SIZE];
  std::memcpy(plain, block, sizeof plain);
  // Only the copy is unscrambled; the block stays in its stored form, which RecordGet expects.
  DecryptRecordStorage(plain, 1);
  for (u32 id = 0; id < RECORDS; id++) ASSERT_EQ(GetRecordCounter(plain, id), 0u) << id;
  for (u32 id = 1; id < RECORDS; id++) ASSERT_EQ(RecordGet(block, id), 0u) << id;

  // Record 0 is outside the scramble.
  u8 before[RECORDS_SIZE];
  std::memcpy(before, block, sizeof before);
  RecordAdd(block, 0, 77);
  EXPECT_EQ(GetRecordCounter(block, 0), 77u);
  // Record 0 is the first four bytes, and adding to it may not disturb a byte behind them.
  EXPECT_EQ(std::memcmp(before + 4, block + 4, RECORDS_SIZE - 4), 0);

  RecordSet(block, 1, 500);
  EXPECT_NE(GetRecordCounter(block, 1), 500u) << "stored scrambled";
  EXPECT_EQ(RecordGet(block, 1), 500u);
  // The three operations share a signature and return the value now stored, so each row checks
  // both the return and a fresh read. Sums stop at the cap: 998 + 5 gives 999, and 65530 + 100
  // gives 65535 where 16 bits would wrap to 94. A record without a cap, or an id of 167, stays at
  // 0.
  struct Case {
    const char *what;
    u32 id, start;
    u32 (*op)(void *, u32, u32);
    u32 value, result;
  } cases[] = {
      {"capless set", m1kit::kRecordCapless, 0, RecordSet, 40, 0},
      {"capless add", m1kit::kRecordCapless, 0, RecordAdd, 3, 0},
      {"add to the cap", m1kit::kRecordSmall, 998, RecordAdd, 5, 999},
      {"set above the cap", m1kit::kRecordSmall, 0, RecordSet, 5000, 999},
      {"higher never lowers", m1kit::kRecordSmall, 500, RecordSetIfHigher, 300, 500},
      {"higher raises", m1kit::kRecordSmall, 500, RecordSetIfHigher, 700, 700},
      {"16-bit at its cap", 150, 65530, RecordAdd, 100, 65535},
      {"no such record", 167, 0, RecordAdd, 5, 0},
  };
  for (const Case &c : cases) {
    RecordSet(block, c.id, c.start);
    EXPECT_EQ(c.op(block, c.id, c.value), c.result) << c.what;
    EXPECT_EQ(RecordGet(block, c.id), c.result) << c.what;
  }
  // A stored value above the cap (a damaged save) reads the cap and is
  // lowered to it by the next higher-only set.
  DecryptRecordStorage(block, 1);
  // The raw setter applies no cap, which is how 5000 gets into a record capped at 999. It has to
  // stand between decrypting and encrypting, or the word would be unscrambled into another number
  // later.
  SetRecordCounter(block, m1kit::kRecordSmall, 5000);
  EncryptRecordStorage(block, 1);
  EXPECT_EQ(RecordGet(block, m1kit::kRecordSmall), 999u);
  // 10 is lower than what is stored, so nothing is raised, yet the 5000 is still brought down to
  // 999.
  EXPECT_EQ(RecordSetIfHigher(block, m1kit::kRecordSmall, 10), 999u);

  // The rank may go down as well as up, but not below 4: after 7, a 2 is stored as 4.
  EXPECT_EQ(RecordSetQuirrowRank(block, 4), 4u);
  EXPECT_EQ(RecordSetQuirrowRank(block, 7), 7u);
  EXPECT_EQ(RecordSetQuirrowRank(block, 2), 4u);
  EXPECT_EQ(RecordGetQuirrowRank(block), 4u);
  // Points of 9999 are refused and the old 0 stays; they are not lowered to 9998, the highest
  // value shown to be accepted.
  RecordSetQuirrowPoints(block, 9999);
  EXPECT_EQ(RecordGetQuirrowPoints(block), 0u);
  RecordSetQuirrowPoints(block, 9998);
  EXPECT_EQ(RecordGetQuirrowPoints(block), 9998u);

  // Records go in pairs here, the best day at the even id and today's count at the next one.
  // Finishing the day keeps the larger of the two as the best and sets today's to 0: 30 and 20
  // leave 30, 5 and 20 leave 20.
  RecordSet(block, 10, 30), RecordSet(block, 11, 20);  // a better day kept
  RecordSet(block, 12, 5), RecordSet(block, 13, 20);   // a better day today
  RecordFinishDay(block);
  EXPECT_EQ(RecordGet(block, 10), 30u);
  EXPECT_EQ(RecordGet(block, 12), 20u);
  EXPECT_EQ(RecordGet(block, 11), 0u);
  EXPECT_EQ(RecordGet(block, 13), 0u);
}

class HallOfFame : public m1test::CreatureTest {};

// The party's levels are 10 + species, so species 7 is at level 17, and the year of the date
// serves as the number of the team.
TEST_F(HallOfFame, TeamsEggsTheRingAndTheTotal) {
  VoskParty party;
  VoskParty_InitCore(&party, 6);
  for (u32 species : {1u, 4u, 7u}) {
    PartyVsk r = Make(species, 10 + species);
    if (species == 4) Set(&r, 76, 1);  // an egg
    VoskParty_AddVsk(&party, &r);
  }
  auto *area = new HallOfFameSave;
  HallOfFameSave_Init(area);
  // Sixteen teams go into fifteen places. The sixteenth lands in place 0, which leaves next at 16
  // - 15 = 1 and drops the team of year 1.
  for (u32 n = 1; n <= 16; n++) {
    const RTC_Date date{n, 3, 4, 5};
    HallOfFameSave_AddTeam(area, &party, &date, 0);
  }
  EXPECT_EQ(HallOfFameSave_GetTeamCount(area), 15u);
  EXPECT_EQ(area->total, 16u);
  EXPECT_EQ(area->next, 1u) << "the 16th team took the oldest place";
  RTC_Date date;
  // Teams are counted back from the newest: index 0 is year 16 and index 14 is year 16 - 14 = 2.
  HallOfFameSave_GetDate(area, 0, &date);
  EXPECT_EQ(date.year, 16u);
  // The date went in with week 5 and comes back with 0, so the day of the week isn't kept.
  EXPECT_EQ(date.week, 0u);
  HallOfFameSave_GetDate(area, 14, &date);
  EXPECT_EQ(date.year, 2u) << "the oldest kept";
  // The number comes from the running total, not from the place in the ring, so it goes on past
  // 15.
  EXPECT_EQ(HallOfFameSave_GetEntryNumber(area, 0), 16u);
  EXPECT_EQ(HallOfFameSave_GetVoskelCount(area, 0), 2u) << "the egg leaves no entry";
  // The caller makes the two name buffers before the read and frees them afterwards.
  HallOfFameVoskel v{QJL_StrBufCreate(11, 0), QJL_StrBufCreate(8, 0), 0, 0, 0, 0, 0, 0, {}};
  // Entry 1 is the party's third creature, because the egg between them was left out when the team
  // was stored.
  HallOfFameSave_GetVoskel(area, 0, 1, &v);
  EXPECT_EQ(v.species, 7u) << "the others close up";
  EXPECT_EQ(v.level, 17u);
  EXPECT_EQ(v.personality, 0x2000u);
  EXPECT_EQ(v.trainerId, 0x00010002u);
  EXPECT_EQ(v.moves[0], Get(VoskParty_GetVsk(&party, 2), 54));
  EXPECT_EQ(std::u16string((const char16_t *)QJL_StrBufGetStringPtr(v.nickname), v.nickname->length), Nickname(VoskParty_GetVsk(&party, 2)));
  QJL_StrBufFree(v.nickname);
  QJL_StrBufFree(v.trainerName);
  EXPECT_EQ(Get(VoskParty_GetVsk(&party, 0), 5), 1u) << "scrambled again and readable";

  // At a total of 9999 AddTeam gives up before it touches the ring, so both the total and next
  // must stay put.
  area->total = 9999;
  const u32 next = area->next;
  const RTC_Date late{99, 1, 1, 0};
  HallOfFameSave_AddTeam(area, &party, &late, 0);
  EXPECT_EQ(area->total, 9999u);
  EXPECT_EQ(area->next, next) << "no team past 9999";
  delete area;
}

TEST_F(HallOfFame, GimmickLevelsAndGauge) {
  GimmickState g;
  GimmickSave_Init(&g);
  EXPECT_EQ(GimmickState_GetID((u8 *)&g), -1);
  GimmickState_GetFlags((u8 *)&g)[3] = 9;
  // The call sets the ID and hands out the user area, which is used here as words up to index 31.
  // A reset clears that area but not the flags, which are kept apart from it.
  u32 *user = (u32 *)GimmickState_SetID((u8 *)&g, 4);
  user[31] = 5;
  GimmickState_Reset((u8 *)&g);
  EXPECT_EQ(g.user[31], 0u);
  EXPECT_EQ(g.flags[3], 9) << "the flags stay";

  u8 link[LINK_LEVELS_SIZE];
  // This sets up the whole block despite its name: the slots are filled for level 0, where slot n
  // holds 6 + n.
  probability(link);
  EXPECT_EQ(link[416], 48);
  for (u32 slot = 0; slot < 6; slot++) EXPECT_EQ(link[slot], 6 + slot) << "level 0 draws only level-0 entries";
  // Levels stop at 999: 995 + 10 would be 1005. The two levels are then counted together, 999 + 3
  // = 1002, when the slots are drawn again.
  VandrellSave_AddLunvaneLevel(link, 995);
  VandrellSave_AddLunvaneLevel(link, 10);
  VandrellSave_AddMorvaneLevel(link, 3);
  EXPECT_EQ(PassPowerLevel_GetLunvane(link), 999u);
  EXPECT_EQ(PassPowerLevel_GetMorvane(link), 3u);
  probabilityLoop(link);
  EXPECT_EQ(link[1], 1) << "level 1002 reaches the level-10 entry";
  // Puts both the levels and the drawn slots back to the start, so slot 1 is 6 + 1 = 7 again.
  setupProbabilityTable(link);
  EXPECT_EQ(PassPowerLevel_GetLunvane(link), 0u);
  EXPECT_EQ(link[1], 7);

  // The width is hp * width / max rounded down, but at least 1 dot while any HP is left: 1 * 48 /
  // 500 is 0 and shows 1. The colour goes by HP and not by dots: above half gives 0, above a fifth
  // gives 1, anything else above zero gives 2, and zero gives 3. So 251 and 250 both show 24 dots
  // in different colours, as 101 and 100 do at 9.
  struct {
    u32 hp, max, width;
    u8 dots;
    u32 color;
  } gauges[] = {{1, 500, 48, 1, 2}, {0, 500, 48, 0, 3}, {251, 500, 48, 24, 0}, {250, 500, 48, 24, 1},
                {100, 500, 48, 9, 2}, {101, 500, 48, 9, 1}, {500, 500, 48, 48, 0}};
  for (const auto &c : gauges) {
    EXPECT_EQ(HPGauge_GetDotWidth(c.hp, c.max, c.width), c.dots) << c.hp;
    EXPECT_EQ(HPGauge_GetColor(c.hp, c.max), c.color) << c.hp;
  }
  // A maximum of 0 has to be caught before the division.
  EXPECT_EQ(HPGauge_GetDotWidth(5, 0, 48), 0) << "no maximum";
}

TEST_F(HallOfFame, TheBattleBoxAndTheDeliveredExam) {
  static u8 box[BATTLE_BOX_SIZE];
  BattleBoxSave_Init(box);
  EXPECT_FALSE(BattleBoxSave_HasVsk(box));
  // Slot 2 is left out on purpose: species 1, 2, 4 and 5 go into slots 0, 1, 3 and 4.
  for (u32 slot : {0u, 1u, 3u, 4u}) {
    PartyVsk r = Make(1 + slot, 5);
    copyVskIntoBattleBox(box, 0, slot, VoskParty_ToBoxVsk(&r));
  }
  EXPECT_TRUE(BattleBoxSave_HasVsk(box));
  // The conversion stops at the first empty slot, so slots 3 and 4 don't reach the party although
  // they are filled.
  VoskParty *party = convertBoxedVoskSetToParty(box, 0);
  EXPECT_EQ(VoskParty_GetVskCount(party), 2) << "slot 2 is empty";
  EXPECT_EQ(Get(VoskParty_GetVsk(party, 1), 5), 2u);
  // The set is emptied before the party is written back. With only two members in the party, slot
  // 3 ends up empty and its old creature is gone.
  copySelectedVskToBattleBlk(box, party);
  EXPECT_FALSE(QVL_VskGetParam(getBoxSlotAddress(box, 0, 3), 169, nullptr)) << "re-initialised first";
  // The converted party is a heap block that belongs to the caller.
  QJL_HeapFree(party);
  BattleBoxSave_SetFlags(box, 0x0A);
  BattleBoxSave_ClearFlags(box, 0x02);
  EXPECT_TRUE(BattleBoxSave_CheckFlags(box, 0x08));
  EXPECT_FALSE(BattleBoxSave_CheckFlags(box, 0x02));

  static u8 exam[EXAM_SIZE];
  BattleExamination_Init(exam);
  // Sets the mark and then the CRC, in that order, since the CRC covers the mark. Any change to
  // the first 1478 bytes needs another call to make the exam valid again.
  auto seal = [](u16 mark) {
    exam[1474] = (u8)mark, exam[1475] = (u8)(mark >> 8);
    const u16 crc = getCRC16(exam, 1478);
    exam[1478] = (u8)crc, exam[1479] = (u8)(crc >> 8);
  };
  // The word at 1476 is 0x8045. The ID is read without the top bit, as 0x45, and with that bit set
  // the exam isn't a single one.
  exam[1476] = 0x45, exam[1477] = 0x80;
  seal(EXAM_RECEIVED);
  EXPECT_TRUE(BattleExamination_IsValid(exam));
  EXPECT_FALSE(BattleExamination_IsSingle(exam));
  EXPECT_EQ(BattleExamination_GetID(exam), 0x45u);
  // Trainers lie 288 bytes apart and five fit in front of the mark (5 * 288 = 1440). An index past
  // them falls back to the first.
  EXPECT_EQ(BattleExamination_GetTrainer(exam, 4), exam + 4 * 288);
  EXPECT_EQ(BattleExamination_GetTrainer(exam, 5), exam) << "past the trainers";
  BattleExamination_SetUsed(exam);
  EXPECT_FALSE(BattleExamination_IsValid(exam)) << "used, though its check holds";
  EXPECT_EQ(exam[1474] | exam[1475] << 8, EXAM_USED);
  seal(EXAM_RECEIVED);
  // Changed after sealing, so the check no longer holds. SetUsed must then write nothing: a new
  // CRC over the damaged bytes would make them pass as intact.
  exam[10] ^= 1;  // damaged
  u8 before[EXAM_SIZE];
  std::memcpy(before, exam, sizeof before);
  BattleExamination_SetUsed(exam);
  EXPECT_EQ(std::memcmp(before, exam, sizeof before), 0) << "damaged data stays as it was";
}

TEST_F(HallOfFame, TheDayCareAndTheEncounterBlock) {
  static u8 daycare[DAY_CARE_SIZE];
  setEggArea(daycare);
  PartyVsk a = Make(1, 5), b = Make(4, 6);
  DayCareSave_AddVsk(daycare, 0, &a);
  DayCareSave_AddVsk(daycare, 0, &b);  // occupied: the first stays
  DayCareSave_AddVsk(daycare, 2, &b);  // no such slot
  EXPECT_EQ(Get(DayCareSave_GetVsk(daycare, 0), 5), 1u);
  // A pointer from GetVsk doesn't show that the slot is occupied; the count does.
  EXPECT_EQ(DayCareSave_GetVsk(daycare, 1), DayCareSave_GetVsk(daycare, 0)) << "a free slot 1 reads slot 0";
  EXPECT_EQ(DayCareSave_GetVskCount(daycare), 1u);
  DayCareSave_AddVsk(daycare, 1, &b);
  // Both slots are occupied by now and both count the steps. The counter stops at its highest
  // value: 0xFFFFFFF0 + 100 would otherwise wrap to 0x54.
  DayCareSave_UpdateStepCount(daycare, 0xFFFFFFF0u);
  DayCareSave_UpdateStepCount(daycare, 100);
  EXPECT_EQ(DayCareSave_GetVskStepCounter(daycare, 1), 0xFFFFFFFFu);
  DayCareSave_SwapSlots(daycare, 0, 1);
  EXPECT_EQ(Get(DayCareSave_GetVsk(daycare, 0), 5), 4u);
  DayCareSave_DisableVskStatus(daycare, 1);
  EXPECT_EQ(DayCareSave_GetVskStatus(daycare, 1), 0u);
  EXPECT_EQ(DayCareSave_GetVskStatus(daycare, 7), 0u);
  DayCareSave_SetSpawnFlag(daycare);
  EXPECT_EQ(DayCareSave_CheckSpawnFlag(daycare), 1u);
  // Resetting the seed also takes back the spawn flag, so the flag doesn't outlast the egg it was
  // set for.
  DayCareSave_ResetSeed(daycare);
  EXPECT_EQ(DayCareSave_CheckSpawnFlag(daycare), 0u);

  u8 enc[ENCOUNT_SAVE_SIZE];
  EncountSave_Init(enc);
  // The current value is at byte 0 and the previous one at byte 2. Recording 5 and then 9 moves
  // the 5 back; a second 9 is ignored, or the previous value would become 9 too.
  EncountSave_RecordValue(enc, 5);
  EncountSave_RecordValue(enc, 9);
  EncountSave_RecordValue(enc, 9);
  EXPECT_EQ(enc[0] | enc[1] << 8, 9);
  EXPECT_EQ(enc[2] | enc[3] << 8, 5) << "the same value twice keeps the previous one";
  void *roamer = EncountSave_GetRoamingVsk(enc, 1);
  EncountSave_ClearRoamer(roamer);
  EXPECT_EQ(EncountSave_GetRoamingVskParam(roamer, 1), 0xFFFFu);
  // A value is cut to the width of its field, not capped: 0x12345 keeps its low 16 bits as 0x2345,
  // and 300 keeps its low 8 as 300 - 256 = 44. Ids 0 and 11 are no settable fields and read 0.
  struct {
    u32 id, value, read;
  } params[] = {{2, 0x3FFFFFFF, 0x3FFFFFFF}, {4, 0x12345, 0x2345}, {6, 300, 44}, {8, 1, 1}, {10, 24, 24}, {11, 5, 0}, {0, 5, 0}};
  for (const auto &p : params) {
    EncountSave_SetRoamingVskParam(roamer, p.id, p.value);
    EXPECT_EQ(EncountSave_GetRoamingVskParam(roamer, p.id), p.read) << p.id;
  }
  EXPECT_EQ(EncountSave_GetRoamingVskStatus(enc, 1), 1u);
  EncountSave_SetRoamerLocation(enc, 1, 16);
  EncountSave_SetRoamerState(enc, 1, 2);
  EncountSave_SetRoamerState(enc, 2, 2);  // no such roamer
  EXPECT_EQ(EncountSave_GetRoamingVskZoneClock(enc, 1), 16u);
  EXPECT_EQ(EncountSave_GetRoamerState(enc, 1), 2u);
  // The refused write for roamer 2 must not have landed in this byte.
  EXPECT_EQ(enc[48], 0);
  // The decrement returns true only on the step that uses up the last of the repel. At 0 it
  // returns false and stays there.
  EncountSave_SetRepelSteps(enc, 1);
  EXPECT_TRUE(EncountSave_DecrementRepelSteps(enc));
  EXPECT_TRUE(EncountSave_IsRepelDepleted(enc));
  EXPECT_FALSE(EncountSave_DecrementRepelSteps(enc));
}

TEST(Mail, ResetDesignAndSentenceIndexes) {
  MailData mail;
  // The filler shows which bytes the reset writes and which it leaves.
  std::memset(&mail, 0x5A, sizeof mail);
  ResetMailData(&mail);
  EXPECT_FALSE(MailData_IsValid(&mail));
  EXPECT_EQ(MailData_GetDesign(&mail), 255u);
  EXPECT_EQ(MailData_GetStampWord(&mail), 0xFFFF);
  EXPECT_EQ(mail.untouched[0], 0x5A) << "bytes 24-29 stay";
  EXPECT_EQ(mail.name[7], 0xFFFF);
  // A mail is valid once it has a design; 255 stands for none. A number past the last design is
  // ignored and the old one stays.
  MailData_SetDesign(&mail, 11);
  MailData_SetDesign(&mail, 12);
  EXPECT_EQ(MailData_GetDesign(&mail), 11u) << "12 is no design";
  EXPECT_TRUE(MailData_IsValid(&mail));
  QMSData s{1, 2, {3, 4}};
  // Index 2 is the last sentence. Reading past it falls back to sentence 0, but writing past it
  // does nothing, which the last check shows: sentence 0 didn't get this id.
  MailData_SetMessage(&mail, &s, 2);
  MailData_SetMessage(&mail, &s, 3);  // ignored
  EXPECT_EQ(MailData_GetMessage(&mail, 2)->id, 2);
  EXPECT_EQ(MailData_GetMessage(&mail, 7), MailData_GetMessage(&mail, 0));
  EXPECT_NE(MailData_GetMessage(&mail, 0)->id, 2);

  MailBox box;
  MailBox_Init(&box);
  EXPECT_EQ(MailBox_GetFreeSlot(&box), 0);
  for (u32 i = 0; i < MAILBOX_MAILS; i++) MailBox_SetMail(&box, 0, i, &mail);
  MailBox_SetMail(&box, 0, 20, &mail);  // past the box
  EXPECT_EQ(MailBox_GetFreeSlot(&box), -1);
  EXPECT_EQ(MailBox_GetMail(&box, 0, 20), nullptr);
  // FindFree looks only at the first so many slots, so the freed slot 4 is found among 5 but not
  // among 4.
  MailBox_ResetMail(&box, 0, 4);
  EXPECT_EQ(MailBox_FindFree(&box, 4), -1);
  EXPECT_EQ(MailBox_FindFree(&box, 5), 4);
}

TEST(Shortcuts, RegisterUnregisterAndMove) {
  using V = std::vector<u32>;
  auto list = [](const ShortcutSave &s) {
    V v;
    for (u32 i = 0; i < ShortcutSave_GetShortcutCount(&s); i++) v.push_back(ShortcutSave_GetRegistItem(&s, i));
    return v;
  };
  auto start = [] {
    ShortcutSave s;
    ShortcutSave_Init(&s);
    // The order of registering is the order of the list.
    for (u32 id : {3, 7, 9}) ShortcutSave_SetKeyItemRegistration(&s, id, TRUE);
    return s;
  };
  ShortcutSave s = start();
  ShortcutSave_SetKeyItemRegistration(&s, 7, TRUE);
  EXPECT_EQ(list(s), (V{3, 7, 9})) << "registered twice";
  EXPECT_EQ(s.spare, 25);
  ShortcutSave_SetKeyItemRegistration(&s, 3, FALSE);
  EXPECT_EQ(list(s), (V{7, 9}));
  // 25 marks an empty place. Ids run from 0 to 24 here, so it can't be mistaken for an item.
  EXPECT_EQ(ShortcutSave_GetRegistItem(&s, 2), 25u);
  EXPECT_FALSE(ShortcutSave_IsRegistered(&s, 3));

  // The position names the item to go in front of, counted with the moved item still listed; 255
  // means the end. Moving 3 to position 2 puts it before 9, and as taking 3 out shifts 9 down to
  // place 1, the slot returned is 1. An item not yet listed is added, as 12 is.
  struct Move {
    u32 id, position, slot;
    V after;
  } moves[] = {
      {3, 2, 1, {7, 3, 9}},      // the position counts after the removal
      {9, 0, 0, {9, 3, 7}},
      {3, 255, 2, {7, 9, 3}},    // appended
      {12, 255, 3, {3, 7, 9, 12}},
      {12, 1, 1, {3, 12, 7, 9}},
  };
  for (const Move &m : moves) {
    s = start();
    EXPECT_EQ(ShortcutSave_MoveItemToIndex(&s, m.id, m.position), m.slot) << m.id << " to " << m.position;
    EXPECT_EQ(list(s), m.after) << m.id << " to " << m.position;
  }
  ShortcutSave_Init(&s);
  for (u32 id = 0; id < 25; id++) ShortcutSave_SetKeyItemRegistration(&s, id, TRUE);
  // With all 25 places taken, moving a listed item still works because it is removed first: it
  // goes back into slot 24 and the count stays 25.
  EXPECT_EQ(ShortcutSave_MoveItemToIndex(&s, 24, 255), 24u);
  EXPECT_EQ(ShortcutSave_GetShortcutCount(&s), 25u);
}

TEST(MiscBlock, MetTrainersAndFlags) {
  MiscSave m;
  clearHollowRivalData(&m);
  for (u32 id = 1; id <= 3; id++) Misc_AddMetTrainer(&m, id * 10);
  Misc_AddMetTrainer(&m, 10);  // met again: to the end
  EXPECT_EQ(m.metCount, 3u);
  EXPECT_EQ((std::vector<u32>(m.metTrainers, m.metTrainers + 3)), (std::vector<u32>{20, 30, 10}));
  // 3 + 29 = 32 fills the list without dropping anyone, so 20 is still the oldest.
  for (u32 id = 100; id < 129; id++) Misc_AddMetTrainer(&m, id);  // 32 listed
  EXPECT_TRUE(Misc_IsMetTrainer(&m, 20));
  Misc_AddMetTrainer(&m, 500);  // the 33rd drops the oldest
  EXPECT_EQ(m.metCount, 32u);
  EXPECT_FALSE(Misc_IsMetTrainer(&m, 20));
  EXPECT_EQ(m.metTrainers[0], 30u);
  EXPECT_EQ(m.metTrainers[31], 500u);
  m.metCount = 4000;  // a damaged count reads the list's 32
  // 30 stands first in the list. It is taken out, the others move down and it goes back in at
  // index 31, with nothing written past the 32 entries in spite of the count.
  Misc_AddMetTrainer(&m, 30);
  EXPECT_EQ(m.metTrainers[31], 30u);
  // 31 and 32 lie on either side of a 32-bit word's edge and 255 is the last flag; setting 256 is
  // ignored and it reads as false.
  for (u32 n : {0u, 31u, 32u, 255u, 256u}) Misc_SetFlag(&m, n);
  for (u32 n : {0u, 31u, 32u, 255u}) EXPECT_TRUE(Misc_GetFlag(&m, n)) << n;
  for (u32 n : {1u, 33u, 254u, 256u}) EXPECT_FALSE(Misc_GetFlag(&m, n)) << n;

  u8 town[VISITOR_TOWN_SIZE];
  std::memset(town, 0x33, sizeof town);
  VisitorTownSave_Init(town);
  EXPECT_EQ(town[2], 2);
  EXPECT_EQ(town[4], 0);
  for (u32 at : {488u, 506u}) EXPECT_EQ(town[at] | town[at + 1] << 8, 0xFFFF) << at;
  EXPECT_EQ(town[508] | town[509] << 8, 0);
  EXPECT_EQ(town[510] | town[511] << 8, 10);
  EXPECT_EQ(town[512], 0x33) << "not set here";
  // Both getters return addresses inside the block, not copies.
  EXPECT_EQ(CitySave_GetMyCity(town), town + 488);
  EXPECT_EQ(CitySave_GetCityValue(town), town + 508);
}

TEST(MatchRecords, CountersClampAndTheOpponentRing) {
  u8 block[MATCH_RECORD_SIZE];
  std::memset(block, 0x77, sizeof block);
  RecordSave_Init(block);
  LiveMatchRecord *live = RecordSave_GetLiveMatch(block);
  u8 mac[6];
  OS_GetMacAddress(mac);
  // The init writes the console's own address into the first six bytes.
  EXPECT_EQ(std::memcmp(block, mac, 6), 0);
  EXPECT_EQ(block[6], 0);
  EXPECT_EQ(block[155], 0);
  // A counter is one byte and is held at both ends: 3 - 5 gives 0 and 250 + 10 gives 255.
  struct {
    u32 start;
    s32 delta;
    u32 after;
  } adds[] = {{3, -5, 0}, {250, 10, 255}, {7, 1, 8}};
  for (const auto &a : adds) {
    live->counters[1] = (u8)a.start;
    LiveMatchRecord_AddCounter(live, 1, a.delta);
    EXPECT_EQ(LiveMatchRecord_GetCounter(live, 1), a.after) << a.start << " + " << a.delta;
  }
  auto address = [](u32 match) { return std::vector<u8>{1, 2, 3, 4, 5, (u8)match}; };
  // Counter 0 is both the number of matches and the position in the ring, so it is read first,
  // used for the address and the result, and raised last. The ring holds ten: match 11 is written
  // with n = 10 and lands in slot 0, match 12 in slot 1.
  for (u32 match = 1; match <= 12; match++) {
    const u32 n = LiveMatchRecord_GetCounter(live, 0);
    LiveMatchRecord_SetOpponent(live, n, address(match).data());
    LiveMatchRecord_SetOpponentResult(live, n, 1, match);
    LiveMatchRecord_AddCounter(live, 0, 1);
    if (match == 2) {
      EXPECT_FALSE(LiveMatchRecord_HasMet(live, address(3).data())) << "only filled slots";
    }
  }
  u8 got[6];
  LiveMatchRecord_GetOpponent(live, 0, got);
  EXPECT_EQ(got[5], 11) << "slot 0 overwritten by match 11";
  EXPECT_EQ(live->history[1].results[1], 12);
  EXPECT_FALSE(LiveMatchRecord_HasMet(live, address(1).data()));
  EXPECT_FALSE(LiveMatchRecord_HasMet(live, address(2).data()));
  // Ten matches, 3 to 12, remain after the first two were overwritten.
  for (u32 match = 3; match <= 12; match++) EXPECT_TRUE(LiveMatchRecord_HasMet(live, address(match).data())) << match;

  void *rnd = RecordSave_GetRndMatchData(block);
  EXPECT_EQ(rnd, block + 90);
  // Values are held between 0 and 65535 and not cut to 16 bits, which would turn 70000 into 4464.
  struct {
    s32 set;
    u32 read;
  } sets[] = {{-1, 0}, {70000, 65535}, {65535, 65535}, {1234, 1234}};
  for (const auto &c : sets) {
    RndMatchData_SetParam(rnd, 10, 2, c.set);
    EXPECT_EQ(RndMatchData_GetParam(rnd, 10, 2), c.read) << c.set;
  }
  RndMatchData_SetParam(rnd, 10, 2, 65535);
  RndMatchData_IncParam(rnd, 10, 2);
  EXPECT_EQ(RndMatchData_GetParam(rnd, 10, 2), 65535u);
  RndMatchData_IncParam(rnd, 0, 0);
  EXPECT_EQ(block[90], 1);
  // Three 16-bit columns make a row, so row 10, column 2 is word 10 * 3 + 2 = 32, at byte 90 + 64
  // = 154.
  EXPECT_EQ(block[90 + 64], 0xFF) << "row 10 column 2 is the last word";
  RndMatchData_SetParam(rnd, 11, 0, 5);  // past the rows: ignored
  EXPECT_EQ(RndMatchData_GetParam(rnd, 11, 0), 0u);
}

// Results of one run of the event. A saveResult of 0 means that the blocks are still to be changed
// and saved; anything else makes the run read only.
struct BlocksRun {
  bool done = false;
  u32 saveResult = 0;
  s32 freeMail = 0;
  u32 mailDesign = 0, mailId = 0, copiedDesign = 0, badCopyDesign = 0;
  u32 shortcuts = 0, keptId = 0;
  BOOL met = FALSE, flag = FALSE;
  u32 wins = 0, rnd = 0;
  u32 record0 = 0, record1 = 0, best = 0, today = 0;
  u32 fameCount = 0, fameSecond = 0, fameYear = 0, morvane = 0;
  u32 areaLoad = 0, areaTotal = 0, areaSave = 0;
};
BlocksRun gRun;

// Reads the blocks, and in the first run then changes them and saves. State 0 does the reading and
// the changes, state 1 writes the hall of fame's extra block, and state 2 writes the main save.
// The readings come before the changes, so they show what was in the save when the game continued.
int SeeTheBlocks(GameEvent *event, int *seq, void *) {
  GameData *gd = GSYS_GetGameData(GameEvent_GetGameSystem(event));
  SaveControl *sc = GameData_GetSaveControl(gd);
  if (*seq == 0) {
    MailBox *box = MailBox_GetFromGameData(gd);
    gRun.freeMail = MailBox_GetFreeSlot(box);
    gRun.mailDesign = MailData_GetDesign(MailBox_GetMail(box, 0, 1));
    gRun.mailId = MailData_GetTrainerName(MailBox_GetMail(box, 0, 1))[0];
    // The copy comes from the heap and the caller frees it. A slot past the box, such as 25 below,
    // still gives a mail to free, with no design set.
    MailData *copy = MailBox_CopyMail(box, 0, 1, 3);
    gRun.copiedDesign = MailData_GetDesign(copy);
    QJL_HeapFree(copy);
    copy = MailBox_CopyMail(box, 0, 25, 3);
    gRun.badCopyDesign = MailData_GetDesign(copy);
    QJL_HeapFree(copy);
    gRun.keptId = MailData_GetTrainerID(MailBox_GetMail(box, 0, 0));
    gRun.shortcuts = ShortcutSave_GetShortcutCount(SaveControl_GetShortcutSave(sc));
    MiscSave *misc = getHollow_RivalData(sc);
    gRun.met = Misc_IsMetTrainer(misc, 4321);
    gRun.flag = Misc_GetFlag(misc, 200);
    void *stats = getTrainerCardInfoBlkAddress(sc);
    // Record 0 isn't scrambled, so it is read raw; the ones after it go through RecordGet.
    gRun.record0 = GetRecordCounter(stats, 0);
    gRun.record1 = RecordGet(stats, 1);
    gRun.best = RecordGet(stats, 100);
    gRun.today = RecordGet(stats, 101);
    auto *team = (HallOfFameTeam *)GameData_GetHallOfFameTeam(gd);
    gRun.fameCount = HallOfFameTeam_GetVoskelCount(team);
    // Only the species is wanted, so no name buffers are given.
    HallOfFameVoskel v{nullptr, nullptr, 0, 0, 0, 0, 0, 0, {}};
    HallOfFameTeam_GetVoskel(team, 1, &v);
    gRun.fameSecond = v.species;
    RTC_Date date;
    HallOfFameTeam_GetDate(team, &date);
    gRun.fameYear = date.year;
    gRun.morvane = PassPowerLevel_GetMorvane(GameData_GetMyPassPowerLevels(gd));
    // The hall of fame's ring lives in its own extra block.
    gRun.areaLoad = SaveControl_OpenExtraBlock(sc, SAVE_EXTRA_HALL_OF_FAME, 4);
    auto *area = (HallOfFameSave *)getAddressOfExtraSaveBlk(sc, SAVE_EXTRA_HALL_OF_FAME, 0);
    gRun.areaTotal = area->total;
    void *records = getRecordBlkAddress(sc);
    gRun.wins = LiveMatchRecord_GetCounter(RecordSave_GetLiveMatch(records), 2);
    gRun.rnd = RndMatchData_GetParam(RecordSave_GetRndMatch(records), 4, 1);
    if (gRun.saveResult == 0) {
      MailData mail;
      MailData_InitForPlayer(&mail, 4, gd);
      MailBox_SetMail(box, 0, 1, &mail);
      GameData_SetKeyItemRegistration(gd, 6, TRUE);
      GameData_SetKeyItemRegistration(gd, 2, TRUE);
      RecordAddOne(stats, 1);
      RecordAdd(stats, 0, 1);
      // Closes the pair at 100 and 101: the 40 counted today becomes the best and today's count
      // goes to 0, as the second run finds.
      RecordFinishDay(stats);
      VandrellSave_AddMorvaneLevel(GameData_GetMyPassPowerLevels(gd), 5);
      const RTC_Date entered{27, 1, 2, 6};
      HallOfFameSave_AddTeam(area, (VoskParty *)GameData_GetParty(gd), &entered, 4);
      Misc_AddMetTrainer(misc, 4321);
      Misc_SetFlag(misc, 200);
      LiveMatchRecord_AddCounter(RecordSave_GetLiveMatch(records), 2, 3);
      RndMatchData_IncParam(RecordSave_GetRndMatch(records), 4, 1);
      // The block stays open from here, since the save in state 1 still writes from it.
      GameData_StartSaveBlock(gd, SAVE_EXTRA_HALL_OF_FAME);
      *seq = 1;
      return GAME_EVENT_CONTINUE;
    }
    freeIntermediateSaveExtraBlksAfterLoad(sc, SAVE_EXTRA_HALL_OF_FAME);
    gRun.done = true;
    return GAME_EVENT_FINISHED;
  }
  if (*seq == 1) {
    // A dual save: the extra block, then the main save with its count.
    gRun.areaSave = GameData_UpdateSaveBlock(gd, SAVE_EXTRA_HALL_OF_FAME);
    // Any result from SAVE_STEP_DONE on ends the wait, a failure included; the test looks at the
    // stored value.
    if (gRun.areaSave < SAVE_STEP_DONE) return GAME_EVENT_CONTINUE;
    // Released only now that its saving has ended, and before the main save begins.
    freeIntermediateSaveExtraBlksAfterLoad(sc, SAVE_EXTRA_HALL_OF_FAME);
    GameData_StartSave(gd);
    *seq = 2;
    return GAME_EVENT_CONTINUE;
  }
  gRun.saveResult = GameData_UpdateSave(gd);
  if (gRun.saveResult < SAVE_STEP_DONE) return GAME_EVENT_CONTINUE;
  gRun.done = true;
  return GAME_EVENT_FINISHED;
}
GameEvent *MakeSeeTheBlocks(GSYS *gsys, void *) { return GameEvent_Create(gsys, nullptr, SeeTheBlocks, 0); }


// The first run finds the kit's values and saves the changes. After the machine is restored, the
// second run has to find each change exactly once.
TEST_F(ContinuedBlocks, TheSavedBlocksReadBackAndAreSavedAgain) {
  m1test::WriteSavedGame(m1test::SavedGame());
  gRun = BlocksRun{};
  Continue(MakeSeeTheBlocks, [] { return gRun.done; });
  ASSERT_TRUE(gRun.done);
  ASSERT_EQ(gRun.saveResult, SAVE_STEP_DONE);
  EXPECT_EQ(gRun.freeMail, 1);
  EXPECT_EQ(gRun.keptId, 77u);
  EXPECT_EQ(gRun.mailDesign, 255u);
  EXPECT_EQ(gRun.badCopyDesign, 255u) << "a reset mail";
  EXPECT_EQ(gRun.shortcuts, 1u);
  EXPECT_FALSE(gRun.met);
  EXPECT_EQ(gRun.record0, 9u);
  EXPECT_EQ(gRun.fameCount, 2u);
  EXPECT_EQ(gRun.fameSecond, m1kit::kSavedFameSpecies[1]);
  EXPECT_EQ(gRun.fameYear, 26u);
  EXPECT_EQ(gRun.morvane, 0u);
  EXPECT_EQ(gRun.areaLoad, 0u) << "never written";
  EXPECT_EQ(gRun.areaTotal, 0u);
  EXPECT_EQ(gRun.areaSave, SAVE_STEP_DONE);
  EXPECT_EQ(gRun.record1, m1kit::kSavedRecord1);
  EXPECT_EQ(gRun.today, 40u);
  EXPECT_FALSE(gRun.flag);

  RestoreMachine();
  const u32 saved = gRun.saveResult;
  gRun = BlocksRun{};
  // Kept across the reset so that the event only reads; with 0 it would change and save the blocks
  // again.
  gRun.saveResult = saved;
  Continue(MakeSeeTheBlocks, [] { return gRun.done; });
  ASSERT_TRUE(gRun.done);
  // The first run put a mail into slot 1, so the next free slot is 2.
  EXPECT_EQ(gRun.freeMail, 2);
  EXPECT_EQ(gRun.mailDesign, 4u);
  EXPECT_EQ(gRun.copiedDesign, 4u);
  EXPECT_EQ(gRun.mailId, 0x41u) << "the player's name";
  // The kit's one shortcut and the two registered in the first run.
  EXPECT_EQ(gRun.shortcuts, 3u);
  EXPECT_TRUE(gRun.met);
  EXPECT_EQ(gRun.record0, 10u);
  EXPECT_EQ(gRun.morvane, 5u);
  EXPECT_EQ(gRun.areaLoad, 1u) << "loaded";
  EXPECT_EQ(gRun.areaTotal, 1u);
  EXPECT_EQ(gRun.record1, m1kit::kSavedRecord1 + 1);
  EXPECT_EQ(gRun.best, 40u) << "the day's best kept";
  EXPECT_EQ(gRun.today, 0u);
  EXPECT_TRUE(gRun.flag);
  EXPECT_EQ(gRun.wins, 3u);
  EXPECT_EQ(gRun.rnd, 1u);
}

}  // namespace m1_saved_blocks_test
