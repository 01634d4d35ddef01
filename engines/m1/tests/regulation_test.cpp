// Battle regulations and the tournament block: parameters kept inside their
// limits, bit sets read only inside their bytes, entry fields and the
// entry's checksum, and teams taken from a party. Then parties and picked
// teams checked against a regulation, and a regulation described.
#include <cstring>
#include <string>

#include "creature_test.h"
#include "m1/regulation.h"
#include "m1/strbuf.h"
#include "m1/vsk_regulation.h"
#include "m1/wordset.h"

using namespace QZ_NS;

namespace m1_regulation_test {

// The cases write rules into a regulation, a byte record reached by parameter number, and read
// them back as parameters, bits or raw bytes. Tournament entries embed such a regulation and close
// with a checksum, and tournament teams are packed from a party. The derived fixture further down
// adds a party and runs it, or a choice of its members, through the checks, where a result of 0
// means accepted. reg_ starts zeroed for each case, so a case sets only the rules it is about.
class Regulations : public m1test::CreatureTest {
 protected:
  Regulation reg_{};
};

TEST_F(Regulations, ASetAboveItsLimitKeepsTheOldValue) {
  // Most rows store a value on the limit and then one above it, which must be refused: 600 stays
  // when 601 follows. The row with 0 and then 600 shows that the limit itself is still allowed.
  struct Case {
    u32 n;
    s32 first, second, expect;
  } cases[] = {
      {6, 600, 601, 600}, {6, 0, 600, 600}, {4, 100, 101, 100}, {0, 6, 7, 6}, {11, 650, 651, 650},
      {12, 0, 255, 255},  // no limit
      {20, 99, 100, 99},  {3, 5, 6, 5},     {9, 0, 1, 0},        {23, 0, 1, 0},  // a bit set, none
  };
  for (const Case &c : cases) {
    Regulation_SetParam(&reg_, c.n, c.first);
    Regulation_SetParam(&reg_, c.n, c.second);
    EXPECT_EQ(Regulation_GetParam(&reg_, c.n), c.expect) << c.n;
  }
  // Parameter 6 is two bytes at 6; 11 two bytes at 168.
  EXPECT_EQ(reg_.bytes[6] | reg_.bytes[7] << 8, 600);
  EXPECT_EQ(reg_.bytes[168] | reg_.bytes[169] << 8, 650);
  Regulation copy;
  // The source comes first and the destination second.
  Regulation_Copy(&reg_, &copy);
  EXPECT_EQ(std::memcmp(&copy, &reg_, sizeof copy), 0);
}

TEST_F(Regulations, BitSetsAreReadInsideTheirBytesOnly) {
  // Bit n of a set lies in byte n / 8 at position n % 8. The species set starts at byte 10, so
  // species 25 is bit 1 of byte 13.
  reg_.bytes[10 + 25 / 8] |= 1 << (25 % 8);  // species 25 banned
  // 607 = 75 * 8 + 7, the top bit of the item set's 76th byte.
  reg_.bytes[92 + 75] = 0x80;                  // item 607, the last bit
  // Item 608 would fall on bit 0 of this byte. Filling it with ones makes a read past the set
  // return TRUE and fail the case.
  reg_.bytes[168] = 0xFF;                      // past the item set
  // The set of parameter 14 fills bytes 172 to 178. Bit 54 = 6 * 8 + 6 is mask 0x40 of the last
  // byte, and bit 56 is the first one outside.
  reg_.bytes[172] = 0x03, reg_.bytes[178] = 0x40;
  reg_.bytes[171] = 1;
  struct Case {
    u32 n, bit;
    BOOL set;
  } cases[] = {{9, 25, TRUE}, {9, 24, FALSE}, {9, 82 * 8, FALSE}, {10, 607, TRUE}, {10, 608, FALSE},
               {14, 1, TRUE}, {14, 54, TRUE},  {14, 56, FALSE},   {11, 0, FALSE}};
  for (const Case &c : cases) EXPECT_EQ(Regulation_CheckParamBit(&reg_, c.n, c.bit), c.set) << c.n << " " << c.bit;
  u8 shooter[8];
  // Seven set bytes from 172 come out first, then byte 171 as the eighth, although it lies before
  // them in the regulation.
  Regulation_GetShooterSettings(&reg_, shooter);
  EXPECT_EQ(shooter[0], 0x03);
  EXPECT_EQ(shooter[6], 0x40);
  EXPECT_EQ(shooter[7], 1);
}

TEST_F(Regulations, TheBattleTypeNamesItsString) {
  Regulation_SetParam(&reg_, 0, 3);
  QJL_StrBuf *b = makeStrbufLoadBattleTypeText(&reg_, 0);
  const u16 *c = QJL_StrBufGetStringPtr(b);
  EXPECT_EQ(std::u16string(c, c + QJL_StrBufGetCharCount(b)), u"BATTLE TYPE 3");
  QJL_StrBufFree(b);
}

TEST_F(Regulations, EntryFieldsAndTheChecksumOfTheFirst350Bytes) {
  static TournamentBlock block;
  clearTournamentBlock(&block);
  TournamentEntry *e = TournamentBlock_GetEntry(&block, 1);
  ASSERT_EQ((void *)e, (void *)((u8 *)&block + 352));
  EXPECT_EQ(TournamentBlock_GetEntry(&block, 2), nullptr);
  TournamentEntry_SetField(e, 1, 0x12345678);
  TournamentEntry_SetField(e, 2, -2);
  // The largest value is 12 * 20 = 240, which still fits a single byte.
  for (u32 n = 3; n <= 12; n++) TournamentEntry_SetField(e, n, (s32)(n * 20));
  // Field 13 doesn't exist: setting it is ignored and reading it gives 0.
  TournamentEntry_SetField(e, 13, 9);
  // The regulation sits at the very start of the entry, so its parameter 2 shows up as byte 2 of
  // the entry.
  Regulation_SetParam(TournamentEntry_GetRegulation(e), 2, 3);
  EXPECT_EQ(TournamentEntry_GetField(e, 1), 0x12345678);
  EXPECT_EQ(TournamentEntry_GetField(e, 2), -2);
  EXPECT_EQ(TournamentEntry_GetField(e, 12), 240);
  EXPECT_EQ(TournamentEntry_GetField(e, 13), 0);
  EXPECT_EQ(e->bytes[2], 3);
  EXPECT_EQ(TournamentEntry_GetCardData(e), e->bytes + 192);
  EXPECT_FALSE(TournamentEntry_CheckCRC(e));
  const u16 crc = CRC16_350bytes(e);
  // The checksum follows the 350 bytes it covers, low byte first, and completes the 352-byte
  // entry.
  e->bytes[350] = (u8)crc, e->bytes[351] = (u8)(crc >> 8);
  EXPECT_TRUE(TournamentEntry_CheckCRC(e));
  e->bytes[349] ^= 1;
  EXPECT_FALSE(TournamentEntry_CheckCRC(e)) << "the last checked byte";
  // The entry's checksum no longer matches at this point; it is copied byte for byte all the same.
  TournamentBlock_SetEntry(&block, 0, e);
  EXPECT_EQ(std::memcmp(&block.entries[0], e, sizeof *e), 0);
}

TEST_F(Regulations, ATeamFromAPartyKeepsSlotsWithoutASpeciesClear) {
  VoskParty *party = VoskParty_Create(0);
  PartyVsk a = Make(2, 10), none = Make(0, 1), b = Make(29, 20);
  Set(&a, 6, 50);  // holds an item
  VoskParty_AddVsk(party, &a);
  VoskParty_AddVsk(party, &none);
  VoskParty_AddVsk(party, &b);
  TournamentTeam team;
  // Filled with 0xAA so that any bit the conversion fails to clear would show in the masks below.
  std::memset(&team, 0xAA, sizeof team);
  // The slot without a species still counts, so the result is 3 and species 29 keeps slot 2. That
  // is why its sex bit is 1 << 2 = 0x4.
  EXPECT_EQ(TournamentTeam_SetFromParty(&team, party), 3);
  EXPECT_EQ(TournamentTeam_GetField(&team, 0, 0), 2u);
  EXPECT_EQ(TournamentTeam_GetField(&team, 0, 1), 0u);
  EXPECT_EQ(TournamentTeam_GetField(&team, 0, 2), 29u);
  EXPECT_EQ(team.itemBits, 0x1);
  EXPECT_EQ(team.sexBits, 0x4) << "species 2 is always male, 29 always female";
  EXPECT_EQ(TournamentTeam_GetField(&team, 0, 6), 0u);
  TournamentTeam_SetField(&team, 2, 1, 0);  // only a 1 sets a bit
  EXPECT_EQ(team.itemBits, 0x1);
  QJL_HeapFree(party);
}

} // namespace m1_regulation_test

// ---------------------------------------------------------------- the checks

namespace m1_regulation_test {

// Adds a party and the two sizes that the checks need: parameter 2, the fewest members a team may
// have, is 1, and parameter 3, the number chosen, is 3.
class RegulationChecks : public Regulations {
 protected:
  void SetUp() override {
    Regulations::SetUp();
    party_ = VoskParty_Create(0);
    Regulation_SetParam(&reg_, 2, 1);
    Regulation_SetParam(&reg_, 3, 3);
  }
  void TearDown() override {
    QJL_HeapFree(party_);
    Regulations::TearDown();
  }
  // Returns the party's own copy of the new member, not the local record, so a later Set on it
  // changes what the checks see.
  PartyVsk *Add(u32 species, u32 level) {
    PartyVsk r = Make(species, level);
    VoskParty_AddVsk(party_, &r);
    return VoskParty_GetVsk(party_, VoskParty_GetVskCount(party_) - 1);
  }
  u32 Party() { return VoskRegulation_CheckParty(&reg_, party_, nullptr); }
  VoskParty *party_ = nullptr;
};

TEST_F(RegulationChecks, WithoutARegulationEveryCheckPasses) {
  Add(1, 5), Add(1, 5);
  const u8 picks[6] = {1, 2, 0, 0, 0, 0};
  EXPECT_EQ(VoskRegulation_CheckParty(nullptr, party_, nullptr), 0u);
  EXPECT_EQ(VoskRegulation_CheckPartyCanEnter(nullptr, party_), 0u);
  EXPECT_EQ(VoskRegulation_CheckPicked(nullptr, party_, picks), 0u);
  // checkVoskel answers the other way round from the checks above: 1 means the creature is
  // allowed.
  EXPECT_EQ(checkVoskel(nullptr, VoskParty_GetVsk(party_, 0)), 1u);
}

TEST_F(RegulationChecks, LevelRulesRejectOrCountLevels) {
  Add(1, 49), Add(2, 50), Add(29, 70);
  // Parameter 4 is the level and parameter 5 says how it is applied: 1 rejects members below it, 3
  // counts higher ones as that level, 5 raises lower ones, and 4 brings all three members to it.
  Regulation_SetParam(&reg_, 4, 50);
  Regulation_SetParam(&reg_, 5, 1);  // at least 50
  u32 flags = 0;
  EXPECT_EQ(VoskRegulation_CheckParty(&reg_, party_, &flags), (u32)REG_RESULT_BANNED);
  EXPECT_EQ(flags, (u32)REG_FLAG_LEVEL);
  // Picks are party positions counted from 1, with 0 for none, so this picks only the level 49
  // creature.
  const u8 first[6] = {1, 0, 0, 0, 0, 0};
  EXPECT_EQ(VoskRegulation_CheckPicked(&reg_, party_, first), (u32)REG_RESULT_BANNED);
  Regulation_SetParam(&reg_, 5, 3);  // levels above 50 count as 50
  EXPECT_EQ(Party(), 0u);
  EXPECT_EQ(getLevel(&reg_, 49), 49u);
  EXPECT_EQ(getLevel(&reg_, 70), 50u);
  Regulation_SetParam(&reg_, 5, 5);
  EXPECT_EQ(getLevel(&reg_, 49), 50u);
  Regulation_SetParam(&reg_, 5, 4);
  VoskRegulation_ApplyLevelToParty(&reg_, party_);
  for (s32 i = 0; i < 3; i++) EXPECT_EQ(Get(VoskParty_GetVsk(party_, i), 158), 50u) << i;
}

TEST_F(RegulationChecks, RepeatsAndTheRequiredCreature) {
  Add(1, 5), Add(2, 5), Add(1, 6);
  EXPECT_EQ(Party(), (u32)REG_RESULT_SAME_SPECIES) << "even with a valid team of 1 and 2";
  // The party check refuses the repeat of species 1 outright, while the entry check only asks
  // whether some valid team exists. Leaving out one of the pair gives two members, enough for a
  // minimum of 1 but not for the 3 set next.
  EXPECT_EQ(VoskRegulation_CheckPartyCanEnter(&reg_, party_), 0u);
  Regulation_SetParam(&reg_, 2, 3);
  EXPECT_EQ(VoskRegulation_CheckPartyCanEnter(&reg_, party_), (u32)REG_RESULT_TOO_FEW) << "one of the pair left out";
  // Parameter 7 allows repeated species, and parameter 8 below does the same for held items.
  Regulation_SetParam(&reg_, 7, 1);
  EXPECT_EQ(Party(), 0u);
  Set(VoskParty_GetVsk(party_, 0), 6, 50);
  Set(VoskParty_GetVsk(party_, 1), 6, 50);
  EXPECT_EQ(Party(), (u32)REG_RESULT_SAME_ITEM);
  Regulation_SetParam(&reg_, 8, 1);
  Set(VoskParty_GetVsk(party_, 2), 5, 3);  // now species 3, form 0
  // Parameter 11 names the required species and parameter 12 its form. Species 3 is in the party
  // as form 0, so asking for form 1 fails and asking for form 0 passes.
  Regulation_SetParam(&reg_, 11, 3);
  Regulation_SetParam(&reg_, 12, 1);
  EXPECT_EQ(Party(), (u32)REG_RESULT_REQUIRED) << "present only in another form";
  const u8 picks[6] = {1, 2, 3, 0, 0, 0};
  EXPECT_EQ(VoskRegulation_CheckPicked(&reg_, party_, picks), (u32)REG_RESULT_REQUIRED);
  Regulation_SetParam(&reg_, 12, 0);
  EXPECT_EQ(Party(), 0u);
}

TEST_F(RegulationChecks, TheTotalLevelLimitAndTooManyPicks) {
  Add(1, 50), Add(2, 50), Add(29, 50), Add(32, 51);
  // Members 1, 2 and 3 total exactly 150, which is allowed; with member 4 instead of 3 the total
  // is 151.
  Regulation_SetParam(&reg_, 6, 150);
  const u8 three[6] = {1, 2, 3, 0, 0, 0}, withHigher[6] = {1, 2, 4, 0, 0, 0}, four[6] = {1, 2, 3, 4, 0, 0};
  EXPECT_EQ(VoskRegulation_CheckPicked(&reg_, party_, three), 0u);
  EXPECT_EQ(VoskRegulation_CheckPicked(&reg_, party_, four), (u32)REG_RESULT_TOO_FEW) << "more picked than chosen";
  u8 chosen[6];
  u32 flags;
  // The third pick would bring 100 up to 151, so it is left out and flagged. The remaining two
  // still meet the minimum of 1; once that is raised to 3 the same picks fail.
  EXPECT_TRUE(checkPicked(&reg_, party_, withHigher, chosen, &flags)) << "two of three chosen are enough";
  EXPECT_EQ(flags, (u32)REG_FLAG_TOTAL_LEVEL);
  Regulation_SetParam(&reg_, 2, 3);
  EXPECT_EQ(VoskRegulation_CheckPicked(&reg_, party_, withHigher), (u32)REG_RESULT_NO_TEAM);
  ASSERT_TRUE(VoskRegulation_PickTeam(&reg_, party_, chosen));
  // Positions run from 1 to 4, and 1 + 2 + 3 is the only way for three different ones to add up to
  // 6.
  EXPECT_EQ(chosen[0] + chosen[1] + chosen[2], 6) << "members 1, 2 and 3";
  // Now the lightest three total 50 + 50 + 51 = 151.
  Set(VoskParty_GetVsk(party_, 2), 158, 51);
  EXPECT_EQ(Party(), (u32)REG_RESULT_NO_TEAM) << "no three fit 150";
  EXPECT_EQ(VoskRegulation_CheckPartyCanEnter(&reg_, party_), (u32)REG_RESULT_NO_TEAM);
}

TEST_F(RegulationChecks, PickOrdersRunFromTheEarlyOnesWithANoneToTheLast) {
  u8 picks[6] = {};
  u32 orders = 0;
  u8 first[6] = {}, last[6] = {};
  // nextOrder steps the picks in place from all zeros and returns false after 6 5 4 3 2 1. With a
  // leading none there are 6 * 5 * 4 * 3 * 2 = 720 ways to fill the other five places, and without
  // it 6! = 720.
  while (nextOrder(picks)) {
    if (orders++ == 0) std::memcpy(first, picks, 6);
    std::memcpy(last, picks, 6);
  }
  const u8 early[6] = {0, 1, 2, 3, 4, 5}, final[6] = {6, 5, 4, 3, 2, 1};
  EXPECT_EQ(std::memcmp(first, early, 6), 0);
  EXPECT_EQ(std::memcmp(last, final, 6), 0);
  EXPECT_EQ(orders, 720u + 720u) << "each arrangement of 1-6, and those after a leading none";
}

TEST_F(RegulationChecks, NamesResetAndRegulationsLoadedAndDescribed) {
  PartyVsk *r = Add(2, 5);
  // 0xFFFF ends the string.
  u16 name[VSK_NAME_CHARS] = {'B', 'O', 'B', 0xFFFF};
  Set(r, 116, Ptr(name));
  Regulation_SetParam(&reg_, 17, 1);
  VoskRegulation_ApplyNicknamesToParty(&reg_, party_);
  EXPECT_EQ(Nickname(r), u"BOB") << "names kept";
  Regulation_SetParam(&reg_, 17, 0);
  VoskRegulation_ApplyNicknamesToParty(&reg_, party_);
  EXPECT_EQ(Nickname(r), u"SP2");
  Regulation *loaded = VoskRegulation_LoadNew(0, 0);
  EXPECT_EQ(Regulation_GetParam(loaded, 4), 50);
  // Loads over the same object, so the 0 read for parameter 4 also shows that nothing of the
  // earlier 50 remains. The caller frees what VoskRegulation_LoadNew returned.
  VoskRegulation_Load(1, loaded);
  EXPECT_EQ(Regulation_GetParam(loaded, 0), 4);
  EXPECT_EQ(Regulation_GetParam(loaded, 4), 0) << "a short record reads zeros past its end";
  VoskRegulation_Load(2, loaded);
  EXPECT_EQ(Regulation_GetParam(loaded, 0), 0) << "past the archive";
  QJL_HeapFree(loaded);

  // The species set starts at byte 10 with species 0, so species 1 is mask 0x02.
  reg_.bytes[10] = 0x02;  // species 1 banned
  reg_.bytes[3] = 6;  // choose six: above the limit a set keeps, as a file may hold
  Regulation_SetParam(&reg_, 5, 3);
  Regulation_SetParam(&reg_, 7, 1);
  reg_.bytes[171] = 2;  // the shooter as the caller says
  QJL_WordSet *set = QJL_WordSetSystemCreateDefault(0);
  // The texts depend on the rules set just above, so reg_ must be complete before this call. They
  // are freed as one block, ahead of the word set.
  RegulationTexts *t = VoskRegulation_CreatePrintMsg(&reg_, set, 0, 0);
  const auto text = [](QJL_StrBuf *b) {
    const u16 *c = QJL_StrBufGetStringPtr(b);
    return std::u16string(c, c + QJL_StrBufGetCharCount(b));
  };
  EXPECT_EQ(text(t->headings[5]), u"RULE 5");
  const char16_t *values[6] = {u"RULE 6", u"RULE 14", u"RULE 17", u"RULE 18", u"RULE 21", u"RULE 23"};
  for (u32 i = 0; i < 6; i++) EXPECT_EQ(text(t->values[i]), values[i]) << i;
  VoskRegulation_FreePrintMsg(t);
  QJL_WordSetSystemFree(set);
}

} // namespace m1_regulation_test
