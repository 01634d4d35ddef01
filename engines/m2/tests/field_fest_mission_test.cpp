// Festival missions in the field: a mission's configuration from the
// mission archive and its texts, the seeded draws linked machines share,
// the glittering spots and people placed on zone entry with their history,
// and the hidden people.
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "m2_test.h"
#include "m2/arc.h"
#include "m2/edition.h"
#include "m2/field_actor.h"
#include "m2/field_fest_mission.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/link_festival.h"
#include "m2/heap.h"
#include "m2/msgdata.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/wordset.h"
#include "m2/zone_data.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Shift binds tighter than the mask, so the field is moved down to bit 0 before it is cut to
// width. The width must stay below 64, as a shift by 64 is undefined.
u64 Bits(u64 w, u32 first, u32 width) { return w >> first & ((1ull << width) - 1); }
// Clears the field first and masks the new value, so a value too wide loses its top bits and never
// spills into the next field. Put(0, 10, 10, 25) gives 25 << 10 = 25600; a value of 1024 in the
// same field would read back as 0.
u64 Put(u64 w, u32 first, u32 width, u64 v) {
  const u64 mask = ((1ull << width) - 1) << first;
  return (w & ~mask) | (v << first & mask);
}
// Stops at the 0xFFFF terminator or at the length, whichever comes first. A character past ASCII
// turns into '?', so a wrong glyph fails the comparison and still prints.
std::string Ascii(const QJL_StrBuf *s) {
  std::string out;
  for (u32 i = 0; i < s->length && s->chars[i] != 0xFFFF; i++) out += s->chars[i] < 128 ? (char)s->chars[i] : '?';
  return out;
}
// Copies bytes in the host's order to any offset, aligned or not. Nothing checks the end of the
// buffer: the caller keeps at + 2 within it.
void Put16(romfix::Bytes &b, u32 at, u16 v) { std::memcpy(b.data() + at, &v, 2); }
void Put32(romfix::Bytes &b, u32 at, u32 v) { std::memcpy(b.data() + at, &v, 4); }

// Zones 0-9 of the test: 3 of class 6, 4 of class 7, the others class 0.
void WriteZoneHeaders() {
  // The class sits in the top three bits of the 16-bit word at byte 20 of a header: 6 << 13 is
  // 0xC000 and 7 << 13 is 0xE000. The zero fill makes the other eight zones class 0.
  romfix::Bytes headers(10 * ZONE_HEADER_SIZE, 0);
  Put16(headers, 3 * ZONE_HEADER_SIZE + 20, 6 << 13);
  Put16(headers, 4 * ZONE_HEADER_SIZE + 20, 7 << 13);
  std::filesystem::create_directories("a/0/1");
  ASSERT_TRUE(romfix::WriteFile("a/0/1/2", romfix::Varc({headers})));
}

// A running mission: type, target, value, the place level of class 0 and
// the seed.
FestMissionConfig Mission(u32 type, u32 target, u32 value, u32 level, u32 seed) {
  // Starts from a cleared configuration, so a case sees only the fields set here. The mission
  // number is always 3, in bits 0 to 6. A level up to 7 fills only the lowest three of the 18
  // level bits and leaves the rest at 0.
  FestMissionConfig c;
  ClearFesMissionCfg(&c);
  c.mission = Put(Put(Put(0, 0, 7, 3), 10, 10, target), 20, 10, value);
  c.second = Put(0, 0, 18, level);
  c.kind[0] = (u8)type;
  c.instance = seed;
  return c;
}

// Gives each test a new game's data, an actor system and an event record of its own. Tests fill
// the record through Proxies and pass it to the placing functions directly; the zone entry test
// uses the game's own record instead.
class FestMissionTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseKitArchive("a/0/4/7");
    // The header archive has to be on disk before InitZoneDataSystem below.
    WriteZoneHeaders();
    gd_ = StartGameData();
    InitZoneDataSystem(0);
    actors_ = GameData_GetActorSystem(gd_);
    // Attached without a field or a map: the people tests only need actors to be created, found
    // and deleted.
    FldActSys_AttachField(actors_, 0, gd_, nullptr, nullptr, nullptr, nullptr);
    // Leaves the proxy list null and its count 0 until a test calls Proxies.
    std::memset(&ed_, 0, sizeof ed_);
  }
  // Frees in the reverse order of SetUp, with the base fixture last.
  void TearDown() override {
    FreeZoneDataSystem();
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  // The zone's proxy entries: kinds in order, grid entries at (i, 2i, 3).
  void Proxies(const std::vector<u16> &kinds) {
    // Replaces the whole list with zeroed entries, so no form or kind from an earlier case stays
    // behind.
    proxies_.assign(kinds.size(), BGEntity{});
    for (size_t i = 0; i < kinds.size(); i++) {
      proxies_[i].kind = kinds[i];
      proxies_[i].a = (s32)i;
      proxies_[i].b = (s32)(2 * i);
      proxies_[i].height = 3;
    }
    // The event record borrows the vector's storage. The pointer is set again on each call because
    // assign may move it; a test may change an entry in place but must not resize the vector.
    ed_.bgs = proxies_.data();
    ed_.bgCount = (u16)proxies_.size();
  }
  GameData *gd_ = nullptr;
  FldActSys *actors_ = nullptr;
  EventData ed_;
  std::vector<BGEntity> proxies_;
};

// ---------------------------------------------------------------- data and texts

// A record whose fields all differ, so a field put into the wrong bits shows.
romfix::Bytes Record() {
  romfix::Bytes r(FEST_RECORD_SIZE, 0);
  r[0] = 1;
  r[2] = 2;
  r[3] = 3;
  r[4] = 45;
  r[5] = 5;
  r[6] = 0;  // mission message
  r[7] = 1;  // result message
  Put16(r, 8, 777);
  Put16(r, 10, 25);   // target
  Put16(r, 12, 600);  // value
  Put16(r, 14, 901);
  Put16(r, 18, 3000);
  Put32(r, 20, 0x2ABCD);
  // Four bytes for each level from byte 24: level 2 lies at byte 32 and holds 102, 42 and 72, the
  // three numbers the loading test expects for that level.
  for (u32 l = 0; l < 4; l++) {
    Put16(r, 24 + 4 * l, (u16)(100 + l));
    r[26 + 4 * l] = (u8)(40 + l);  // goal
    r[27 + 4 * l] = (u8)(70 + l);
  }
  return r;
}

// The mission archive: headers of type 1 (a species target) and `records`
// records, mission 7 the one above.
void WriteMissionArchive(u32 records = FEST_MISSIONS) {
  // Four header bytes for each mission, and a body that may be cut short. The headers keep their
  // full count even then, so a mission can have a header and no record.
  romfix::Bytes headers(FEST_MISSIONS * 4, 0), body(records * FEST_RECORD_SIZE, 0);
  for (u32 n = 0; n < FEST_MISSIONS; n++) headers[4 * n] = 1;
  // The second header byte differs for mission 7 alone, so a load that takes another mission's
  // header shows up in kind[1].
  headers[4 * 7 + 1] = 9;
  // With seven records or fewer, mission 7 has no room in the body, and the copy would run past
  // its end.
  if (records > 7) {
    romfix::Bytes r = Record();
    std::memcpy(body.data() + 7 * FEST_RECORD_SIZE, r.data(), r.size());
  }
  std::filesystem::create_directories("a/2/8");
  ASSERT_TRUE(romfix::WriteFile("a/2/8/9", romfix::Varc({headers, body})));
}

TEST_F(FestMissionTest, ALevelOfAMissionFillsTheConfigurationFromHeaderAndRecord) {
  WriteMissionArchive();
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(FEST_MISSION_ARCHIVE, 0);
  FestMissionConfig c;
  // Filled with a pattern, so a field the load leaves untouched reads as garbage and not as a
  // plausible 0.
  std::memset(&c, 0xAA, sizeof c);
  FestMission_Load(arc, 7, 2, &c);
  EXPECT_EQ(Bits(c.mission, 0, 7), 7u);
  EXPECT_EQ(Bits(c.mission, 7, 3), 2u);
  EXPECT_EQ(Bits(c.mission, 10, 10), 25u);
  EXPECT_EQ(Bits(c.mission, 20, 10), 600u);
  EXPECT_EQ(Bits(c.mission, 30, 1), 0u);
  // The one bit here that depends on the edition the test is built for.
  EXPECT_EQ(Bits(c.mission, 31, 1), kIsMorvane2 ? 1u : 0u);
  EXPECT_EQ(Bits(c.mission, 32, 10), 901u);
  EXPECT_EQ(Bits(c.mission, 42, 7), 72u);
  EXPECT_EQ(Bits(c.mission, 49, 14), 42u);
  EXPECT_EQ(Bits(c.mission, 63, 1), 1u);
  EXPECT_EQ(Bits(c.second, 0, 18), 0x2ABCDu);
  EXPECT_EQ(Bits(c.second, 18, 12), 3000u);
  EXPECT_EQ(Bits(c.second, 30, 2), 3u);
  EXPECT_EQ(Bits(c.second, 32, 10), 0u);
  EXPECT_EQ(Bits(c.second, 42, 12), 102u);
  EXPECT_EQ(Bits(c.second, 54, 10), 777u);
  // Three fields packed side by side: 45 + (5 << 6) + (2 << 9) = 45 + 320 + 1024 = 1389.
  EXPECT_EQ(c.extra & 0xFFFF, 45u | 5u << 6 | 2u << 9);
  // The mission message, 0, is the low byte and the result message, 1, the high one.
  EXPECT_EQ(c.extra >> 16, 0x0100u);  // the two message numbers
  EXPECT_EQ(c.kind[0], 1);
  EXPECT_EQ(c.kind[1], 9);
  EXPECT_EQ(c.instance, 0u);  // the seed is the festival's to set
  EXPECT_EQ(s64{c.start}, -1) << "no timer yet";  // a copy: the field is packed
  QJL_ArcToolFree(arc);
}

// A mission number past the records, a level past 3 or a record missing
// from a short member loads no mission.
TEST_F(FestMissionTest, MissionsOutsideTheArchiveLoadNoMission) {
  struct Case {
    // In order: a number past the records, the largest number seven bits can hold, a level past 3,
    // and a body of records 0 to 6 that ends just before mission 7.
    u32 records, mission, level;
  } cases[] = {{FEST_MISSIONS, 55, 0}, {FEST_MISSIONS, 127, 0}, {FEST_MISSIONS, 7, 4}, {7, 7, 0}};
  for (const Case &k : cases) {
    std::filesystem::remove_all("a/2/8");
    WriteMissionArchive(k.records);
    QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(FEST_MISSION_ARCHIVE, 0);
    FestMissionConfig c;
    FestMission_Load(arc, k.mission, k.level, &c);
    EXPECT_FALSE(isFesMissionAvailable(&c)) << k.mission << " " << k.level;
    // Loads every mission whatever the case asks for, so mission 7 can be checked even where the
    // single load failed. The block belongs to the caller.
    u8 *all = FestMissionData_LoadAll(arc, 0);
    const u8 *seventh = all + 7 * FEST_DATA_SIZE;
    // Each entry is the four header bytes followed by the record, so 4 + 10 is the low byte of the
    // target, which is enough for 25.
    EXPECT_EQ(seventh[4 + 10], k.records > 7 ? 25 : 0) << "a missing record stays cleared";
    QJL_HeapFree(all);
    QJL_ArcToolFree(arc);
  }
}

TEST_F(FestMissionTest, TheMissionTextsNameTheTargetAndTheGoal) {
  WriteMissionArchive();
  QVL_SpeciesNamesResidentInit(0);
  FestMissionText *text = getTextFileForFestMissions(0);
  ASSERT_NE(text, nullptr);
  FestMissionConfig c;
  // Level 1 has the goal 40 + 1 = 41, and the target 25 becomes the name S25 in the kit's species
  // list.
  FestivalText_LoadMission(text, 7, 1, &c);
  QJL_StrBuf *out = QJL_StrBufCreate(200, 0);
  FestMission_GetMessage(text, out, &c, 0);
  EXPECT_EQ(Ascii(out), "Find S25 x41");
  FestMission_GetResultMessage(text, out, &c, 0);
  EXPECT_EQ(Ascii(out), "Done 41");
  // Only the type changes: the goal is still written, while the target's place stays empty and
  // leaves two spaces in a row.
  c.kind[0] = 0;  // a type without a target word
  FestMission_GetMessage(text, out, &c, 0);
  EXPECT_EQ(Ascii(out), "Find  x41");
  // A mission's text in a word slot: variants past 3 read as 0, missions
  // past the records leave the slot empty.
  QJL_WordSet *set = QJL_WordSetSystemCreate(2, 64, 0);
  // Variant 9 reads as 0, whose goal is 40, so the fallback can be told from variant 1 with its
  // 41.
  struct Case {
    u32 mission, variant;
    const char *expect;
  } cases[] = {{7, 1, "Find S25 x41"}, {7, 9, "Find S25 x40"}, {55, 0, ""}};
  for (const Case &k : cases) {
    WordSet_LoadFestivalMission(set, 1, k.mission, k.variant);
    QJL_StrBuf *msg = QJL_StrBufCreate(8, 0);
    // The message is nothing but a reference to slot 1, so the formatted text is exactly what the
    // slot holds, and an empty slot gives an empty string.
    const u16 slot1[] = {0xF000, 0x0100, 1, 1, 0xFFFF};
    QJL_StrBufLoadFixedString(msg, slot1, 5);
    QJL_WordSetFormatStrbuf(set, out, msg);
    EXPECT_EQ(Ascii(out), k.expect) << k.mission << " " << k.variant;
    QJL_StrBufFree(msg);
  }
  QJL_WordSetSystemFree(set);
  QJL_StrBufFree(out);
  FestivalText_Free(text);
  QJL_MsgDataFree(g_QVLSpeciesNamesResident);
  // Cleared after the free, so a later test doesn't find a pointer to freed names.
  g_QVLSpeciesNamesResident = nullptr;
}

// ---------------------------------------------------------------- the shared draws

TEST_F(FestMissionTest, TheSeedFillsBothHalvesAndTheMissionZoneSkipsDraws) {
  MATHRandContext32 rng;
  FestMission_InitRand(0x12345678u, 3, &rng);
  u64 x = 0x1234567812345678ull;
  // Repeats the generator by hand: three steps for the draws that zone 3 skips and a fourth for
  // the draw compared below. The product wraps at 64 bits, as the generator needs.
  for (int i = 0; i < 4; i++) x = x * 0x5D588B656C078965ull + 0x269EC3ull;
  // The upper 32 bits times 100, shifted down by 32, scale the draw to 0 to 99.
  EXPECT_EQ(MATH_Rand32(&rng, 100), (u32)(((x >> 32) * 100) >> 32));
  // Zones 300 and 301 share mission zone 5; a zone without a row is its own.
  EXPECT_EQ(FestMission_GetMissionZone(300), 5u);
  EXPECT_EQ(FestMission_GetMissionZone(301), 5u);
  EXPECT_EQ(FestMission_GetMissionZone(2), 2u);
}

TEST_F(FestMissionTest, DrawsWithoutRepeatsSkipTheListedValues) {
  MATHRandContext32 rng;
  FestMission_InitRand(9, 0, &rng);
  // Of the values 0 to 4 only 3 is left, so each draw has one right answer. Twenty draws make it
  // all but impossible to pass by luck.
  const u8 taken[] = {0, 1, 2, 4};
  for (int i = 0; i < 20; i++) EXPECT_EQ(FestMission_RandExcluding(&rng, 5, taken, 4), 3u);
}

// ---------------------------------------------------------------- glittering spots

TEST_F(FestMissionTest, SpotCountsFollowTheLevelAndAreCutToCandidatesAndEight) {
  // The count is the smallest of what the level asks for, the number of kind 4 entries and 8.
  // Level 1 asks for three, level 2 for eight and level 3 for twelve.
  struct Case {
    const char *name;
    std::vector<u16> kinds;
    u32 zone, level, count;
  } cases[] = {
      {"three of five", {4, 4, 3, 4, 4, 4, 5}, 0, 1, 3},
      {"eight wanted, two candidates", {4, 3, 4}, 0, 2, 2},
      {"twelve wanted, at most eight", std::vector<u16>(20, 4), 0, 3, 8},
      {"only candidates of kind 4", {5, 5, 3}, 0, 1, 0},
      {"no proxy entries", {}, 0, 1, 0},
      {"class 6", {4, 4, 4}, 3, 1, 0},
      {"class 7", {4, 4, 4}, 4, 1, 0},
      {"a level row of none", {4, 4, 4}, 0, 4, 0},
      {"level 7 has no row", {4, 4, 4}, 0, 7, 0},
  };
  for (const Case &k : cases) {
    Proxies(k.kinds);
    // A new work for each case, so the history count below is that of one zone entry.
    FestSparkleWork w{};
    // The place level of class 0 and of classes 6 and 7 (bits 18 and up
    // are not levels: class 6 and 7 read nothing).
    FestMissionConfig c = Mission(FEST_TYPE_SPOTS, 0, 0, k.level, 77);
    FestSparkle_PlaceInZone(&w, &c, &ed_, k.zone);
    EXPECT_EQ(w.chosenCount, k.count) << k.name;
    // A set drops duplicates, so its size equals the count only when all the chosen spots differ.
    std::set<u8> distinct(w.chosen, w.chosen + w.chosenCount);
    EXPECT_EQ(distinct.size(), k.count) << k.name << ": no spot twice";
    for (u32 i = 0; i < w.chosenCount; i++) {
      // The chosen numbers index the candidates, not the proxy entries: the first case has seven
      // entries but five candidates, so 5 and 6 would be out of range.
      EXPECT_LT(w.chosen[i], w.candidateCount) << k.name;
      EXPECT_EQ(w.candidates[w.chosen[i]].kind, 4) << k.name;
      EXPECT_GE(w.species[i], 10) << k.name;
      EXPECT_LE(w.species[i], 12) << k.name << ": only the weighted species of row 0";
    }
    EXPECT_EQ(w.historyCount, k.count ? 1 : 0) << k.name << ": no history without spots";
  }
}

TEST_F(FestMissionTest, TheSameSeedAndMissionZoneGiveTheSamePlacesOnEveryMachine) {
  Proxies(std::vector<u16>(12, 4));
  FestMissionConfig c = Mission(FEST_TYPE_SPOTS, 2, 0, 1, 0xCAFE);
  FestSparkleWork a{}, b{}, other{};
  FestSparkle_PlaceInZone(&a, &c, &ed_, 300);
  FestSparkle_PlaceInZone(&b, &c, &ed_, 301);  // the same mission zone
  // Whole arrays are compared, including the unused tail, which matches because both works start
  // zeroed.
  EXPECT_EQ(0, std::memcmp(a.chosen, b.chosen, sizeof a.chosen));
  EXPECT_EQ(0, std::memcmp(a.species, b.species, sizeof a.species));
  for (u32 i = 0; i < a.chosenCount; i++) EXPECT_TRUE(a.species[i] >= 30 && a.species[i] <= 32);
  c.instance = 0xBEEF;
  FestSparkle_PlaceInZone(&other, &c, &ed_, 300);
  // Either array may come out alike by chance under another seed, so a difference in one of them
  // is enough.
  EXPECT_NE(0, std::memcmp(a.chosen, other.chosen, sizeof a.chosen) | std::memcmp(a.species, other.species, 16));
}

TEST_F(FestMissionTest, SpeciesWithoutWeightsAndTargetsPastTheRowsReadTheirFallbacks) {
  Proxies(std::vector<u16>(8, 4));
  FestSparkleWork w{};
  // With no weight to draw by, the species is the row's first entry, 20, for every spot.
  FestMissionConfig c = Mission(FEST_TYPE_SPOTS, 1, 0, 2, 5);  // row 1: every weight 0
  FestSparkle_PlaceInZone(&w, &c, &ed_, 0);
  for (u32 i = 0; i < w.chosenCount; i++) EXPECT_EQ(w.species[i], 20) << "entry 0";
  c = Mission(FEST_TYPE_SPOTS, 17, 0, 2, 5);  // no row 17: row 0
  FestSparkle_PlaceInZone(&w, &c, &ed_, 0);
  for (u32 i = 0; i < w.chosenCount; i++) EXPECT_LE(w.species[i], 12);
}

TEST_F(FestMissionTest, HistoryKeepsVisitedZonesAndDropsTheOldestPastSix) {
  Proxies({4, 4, 4});
  FestMissionConfig c = Mission(FEST_TYPE_SPOTS, 0, 0, 0, 1);
  FestSparkleWork w{};
  FestSparkle_PlaceInZone(&w, &c, &ed_, 1);
  FestSparkle_PlaceInZone(&w, &c, &ed_, 2);
  EXPECT_EQ(w.historyCount, 1) << "nothing found in zone 1: its entry is reused";
  EXPECT_EQ(w.history[0].zone, 2);
  // A find is what protects an entry from reuse by the next zone.
  w.history[0].found[0] = 1;
  FestSparkle_PlaceInZone(&w, &c, &ed_, 2);
  EXPECT_EQ(w.historyCount, 1) << "a zone in the history keeps its entry";
  EXPECT_EQ(w.history[0].found[0], 1);
  for (u16 z : {5, 6, 7, 8, 9}) {
    FestSparkle_PlaceInZone(&w, &c, &ed_, z);
    // Marks a find in the zone just entered, so each of the five zones adds an entry: one for zone
    // 2 and five more make six.
    w.history[w.historyCount - 1].found[1] = 1;
  }
  ASSERT_EQ(w.historyCount, 6);
  FestSparkle_PlaceInZone(&w, &c, &ed_, 10);
  EXPECT_EQ(w.historyCount, 6);
  EXPECT_EQ(w.history[0].zone, 5) << "zone 2, the oldest, dropped";
  EXPECT_EQ(w.history[5].zone, 10);
  // This place held zone 9 with found[1] set until the entries moved down, so a 0 proves that the
  // new entry was wiped.
  EXPECT_EQ(w.history[5].found[1], 0) << "the new entry is cleared";
}

// ---------------------------------------------------------------- people

TEST_F(FestMissionTest, PeopleArePlacedAsActorsWithTheirParametersOnceUntilDone) {
  // Only three entries are of kind 5, so the four people expected below must use at least one of
  // kind 4 too.
  std::vector<u16> kinds = {5, 4, 5, 4, 5};
  Proxies(kinds);
  proxies_[1].form = 1;  // a rail proxy
  FestMissionConfig c = Mission(FEST_TYPE_PEOPLE, 2, 1, 2, 0x51);  // target 2: six people, value 1
  FestPeopleWork w{};
  FesMissionPeople_ChooseInZone(&w, &c, &ed_, 0);
  ASSERT_EQ(w.chosenCount, 4);
  FesMissionPeople_PlaceActors(&w, &c, actors_);
  for (u32 i = 0; i < 4; i++) {
    FieldActor *a = FindFieldActor(actors_, 236 + i);
    ASSERT_NE(a, nullptr) << i;
    EXPECT_EQ(w.actors[i], a);
    // The six people of target 2 start at code 202, so value 1 gives 203, the same code
    // FesMissionPeople_GetObjCode returns further down.
    EXPECT_EQ(FldAct_GetObjCode(a), 202 + 1) << "person `value` of the six";
    EXPECT_EQ(FldAct_GetSCRID(a), 10786 + 2);
    EXPECT_TRUE(CheckActorMovementFlag(a, 0x100000));
    EXPECT_EQ(GetActorUserParam(a, 2), 1) << "the value's parameter";
    const u32 p0 = (u32)GetActorUserParam(a, 0), p1 = (u32)GetActorUserParam(a, 1);
    EXPECT_TRUE(p0 <= 3 && p1 <= 3);
    // A 3 is exempt from the rule. Otherwise the two parameters must be neighbours in the cycle 0,
    // 1, 2, 0: for 2 and 0, (2 + 1) % 3 is 0 and passes, while two equal values fail.
    if (p0 != 3 && p1 != 3) {
      EXPECT_TRUE((p0 + 1) % 3 == p1 || (p1 + 1) % 3 == p0);
    }
  }
  EXPECT_EQ(FesMissionPeople_GetObjCode(&w, &c), 203u);
  EXPECT_EQ(FesMissionPeople_IsOnSale(&c), 1u);
  // The first four actors go away, so one found after the second placing can only come from that
  // placing.
  for (u32 i = 0; i < 4; i++) DeleteActor(w.actors[i]);
  // The index in done matches the person's place in the choice: 1 stands for the actor with id 236
  // + 1 = 237. The seed and zone are unchanged, so the same people are chosen again.
  FesMissionPeople_GetZone(&w, 0)->done[1] = 1;
  FesMissionPeople_ChooseInZone(&w, &c, &ed_, 0);
  FesMissionPeople_PlaceActors(&w, &c, actors_);
  EXPECT_EQ(FindFieldActor(actors_, 237), nullptr) << "a person already done is not placed again";
  EXPECT_NE(FindFieldActor(actors_, 236), nullptr);
}

TEST_F(FestMissionTest, PeopleParametersByTarget) {
  Proxies(std::vector<u16>(6, 5));
  struct Case {
    u32 target, value;
    // The first parameters a case allows. The empty set of target 1 is never looked up, as its
    // range is tested apart.
    std::set<u32> p0;
  } cases[] = {
      {1, 0, {}},                    // sRandomParams: 100-129
      {3, 2, {200, 201}},            // row 2, pair 0 or 1
      {6, 1, {11, 12, 13, 14, 15, 16}},
      {7, 1, {201}},                 // only entry 1 weighs
      {7, 5, {101}},                 // no row 5: row 0
  };
  for (const Case &k : cases) {
    FestPeopleWork w{};
    FestMissionConfig c = Mission(FEST_TYPE_PEOPLE, k.target, k.value, 2, 3);
    FesMissionPeople_ChooseInZone(&w, &c, &ed_, 0);
    ASSERT_EQ(w.chosenCount, 4) << k.target;
    std::set<u32> seen;
    for (u32 i = 0; i < 4; i++) {
      const u32 p0 = w.params[i][0];
      if (k.target == 1) {
        EXPECT_TRUE(p0 >= 100 && p0 < 130);
      } else {
        EXPECT_TRUE(k.p0.count(p0)) << k.target << " " << p0;
      }
      // The third parameter must come from the same pair as the first: 200 goes with 1200 and 201
      // with 1201.
      if (k.target == 3) {
        EXPECT_EQ(w.params[i][2], p0 + 1000);
      }
      seen.insert(p0);
    }
    // Six values are on offer for four people, so four different ones in the set mean that none
    // was drawn twice.
    if (k.target == 6) {
      EXPECT_EQ(seen.size(), 4u) << "battle parameters without repeats";
    }
  }
}

TEST_F(FestMissionTest, ASpeciesListShorterThanThePeoplePlacesAsManyAsItHolds) {
  // Target 8, value 1: member 3 of the festival archive, two species.
  romfix::Bytes two = {0x10, 0x01, 0x20, 0x02, 0x30};  // an odd byte is not a species
  std::filesystem::create_directories("a/2/8");
  // The three empty members only hold their places, so that the list becomes member 3.
  ASSERT_TRUE(romfix::WriteFile("a/2/8/9", romfix::Varc({{}, {}, {}, two})));
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(FEST_MISSION_ARCHIVE, 0);
  Proxies(std::vector<u16>(6, 5));
  FestMissionConfig c = Mission(FEST_TYPE_PEOPLE, 8, 1, 2, 3);
  FestPeopleWork w{};
  FesMissionPeople_LoadSpecies(arc, &c, &w);
  // The bytes pair up low byte first into 0x0110 and 0x0220; the fifth has no partner and isn't
  // counted.
  EXPECT_EQ(w.speciesBytes, 4u);
  FesMissionPeople_ChooseInZone(&w, &c, &ed_, 0);
  // Level 2 asks for four people, but species are not repeated, so the list of two is the limit.
  ASSERT_EQ(w.chosenCount, 2);
  // Compared as a set, since the seed decides which of the two comes first.
  std::set<u32> species = {w.params[0][0], w.params[1][0]};
  EXPECT_EQ(species, (std::set<u32>{0x110, 0x220}));
  c = Mission(FEST_TYPE_PEOPLE, 8, 40, 2, 3);  // a member the archive lacks
  FesMissionPeople_LoadSpecies(arc, &c, &w);
  // The failed load also discards the list from before, so the next choice can't reuse its two
  // species.
  EXPECT_EQ(w.speciesBytes, 0u);
  FesMissionPeople_ChooseInZone(&w, &c, &ed_, 0);
  EXPECT_EQ(w.chosenCount, 0);
  QJL_ArcToolFree(arc);
}

// Zone entry places what the running mission's type asks for, in the
// festival's mission work and the game's actors.
TEST_F(FestMissionTest, ZoneEntryPlacesTheRunningMissionsSpotsOrPeople) {
  GameSystem sys{};
  sys.gameData = gd_;
  sys.festival = CreateLinkFestival(0, &sys);
  EventData *ed = GameData_GetEventData(gd_);
  BGEntity proxies[3] = {};
  for (BGEntity &p : proxies) p.kind = 5;
  // The game's own event record is pointed at an array on this test's stack, so the old pointer
  // and count are kept and put back before the array goes out of scope.
  BGEntity *oldBgs = ed->bgs;
  const u16 oldCount = ed->bgCount;
  ed->bgs = proxies;
  ed->bgCount = 3;
  // One block serves both mission types. It must be read as the type of the mission last placed,
  // which is why the casts below change with the mission.
  u8 *work = LinkFestival_GetMissionWork(sys.festival);

  FestMission_OnZoneEnter(&sys, 0);
  EXPECT_EQ(((FestPeopleWork *)work)->chosenCount, 0) << "no mission running";

  FestMissionConfig people = Mission(FEST_TYPE_PEOPLE, 4, 0, 1, 8);
  LinkFestival_StartMission(sys.festival, &people, TRUE);
  FestMission_OnZoneEnter(&sys, 0);
  EXPECT_EQ(((FestPeopleWork *)work)->festival, sys.festival);
  EXPECT_EQ(((FestPeopleWork *)work)->chosenCount, 2);
  EXPECT_NE(FindFieldActor(actors_, 236), nullptr);
  EXPECT_NE(FindFieldActor(actors_, 237), nullptr);

  // The same three entries become spots, so this second mission finds candidates of its own kind.
  for (BGEntity &p : proxies) p.kind = 4;
  FestMissionConfig spots = Mission(FEST_TYPE_SPOTS, 0, 0, 1, 8);
  LinkFestival_StartMission(sys.festival, &spots, TRUE);
  FestMission_OnZoneEnter(&sys, 0);
  EXPECT_EQ(((FestSparkleWork *)work)->chosenCount, 3);
  // The block held the people's data a moment ago; a count of exactly 1 shows that none of it is
  // taken for history.
  EXPECT_EQ(((FestSparkleWork *)work)->historyCount, 1);

  ed->bgs = oldBgs;
  ed->bgCount = oldCount;
  FreeLinkFestival(sys.festival);
}

// ---------------------------------------------------------------- hidden people

TEST_F(FestMissionTest, HiddenPeopleTakeTenDistinctPlacesAndTwoMarks) {
  FestMissionConfig c = Mission(3, 5, 4, 0, 0x77);
  EXPECT_TRUE(FesMissionHollow_IsActive(&c));
  // A value of 0 makes the mission inactive. The assignment overwrites c, so the active mission is
  // built again below.
  EXPECT_FALSE(FesMissionHollow_IsActive(&(c = Mission(3, 5, 0, 0, 0x77))));
  c = Mission(3, 5, 4, 0, 0x77);
  FesMissionHollowPerson a[FEST_HOLLOW_PEOPLE], b[FEST_HOLLOW_PEOPLE];
  FesMissionHollow_Setup(a, &c);
  FesMissionHollow_Setup(b, &c);
  EXPECT_EQ(0, std::memcmp(a, b, sizeof a)) << "the same on every machine";
  std::set<u32> places;
  u32 marked = 0;
  for (const FesMissionHollowPerson &p : a) {
    places.insert(p.place);
    EXPECT_LT(p.place, 20);
    // Each mark adds 0 or 1, so the sum is the number of marked people.
    marked += p.marked;
    EXPECT_EQ(p.one, 1);
    EXPECT_EQ(p.species, 604);
    EXPECT_EQ(p.form, 1);
  }
  // Ten people on places 0 to 19: ten entries in the set mean that no two share a place.
  EXPECT_EQ(places.size(), 10u);
  EXPECT_EQ(marked, 2u);
  // 900 still fits the ten bits of the value field, so it reaches the lookup uncut and gives
  // species 0, where value 4 gave 604.
  FesMissionHollow_Setup(a, &(c = Mission(3, 5, 900, 0, 0x77)));  // a value past the rows
  EXPECT_EQ(a[0].species, 0);
}

}  // namespace
