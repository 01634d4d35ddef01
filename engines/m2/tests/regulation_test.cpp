// Regulations: the record's parameters and their accepted ranges, the
// tournament block, and the checks of creatures, parties and teams against
// a regulation on the kit's species.
#include <cstring>

#include "m2_test.h"
#include "m2/msgdata.h"
#include "m2/random.h"
#include "m2/regulation.h"
#include "m2/save_blocks.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/wordset.h"

using namespace QZ_NS;
using m2test::M2Test;

// Its own scope: the cases of a test program compile in batches.
namespace regulation_test {
namespace {

// Builds a regulation record and a party by hand, runs the checks over them and compares the
// result codes and reason bits. The fixture starts each test with a zeroed record and an empty
// party; tests then set parameters, or write record bytes directly where the setter would not do,
// and add members one at a time. Several tests go on changing the same record and party, so a
// later step relies on the parameters set before it. The last test takes its records from the
// kit's archive and reads the printed texts back through Ascii.
std::string Ascii(const QJL_StrBuf *s) {
  std::string out;
  for (u32 i = 0; i < s->length; i++) out += (char)s->chars[i];
  return out;
}

class Regulations : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    std::memset(&reg_, 0, sizeof reg_);
    VoskParty_Init(&party_);
  }
  void Set(u32 p, u32 v) { Regulation_SetParam(&reg_, p, v); }
  // A member of a species at a level, holding an item.
  PartyVsk *Add(u16 species, u16 level, u32 item = 0) {
    // The last argument differs for each member, 0x100 for the first and 0x101 for the second. The
    // pointer returned leads into party_, not to the local copy, so a parameter set through it
    // changes the member that the checks will see.
    PartyVsk c;
    VoskParty_CreateVsk(&c, species, level, 1, 0, 0x100 + VoskParty_GetVskCount(&party_));
    if (item) VoskParty_SetParam(&c, 6, &item);
    VoskParty_AddVsk(&party_, &c);
    return VoskParty_GetVsk(&party_, VoskParty_GetVskCount(&party_) - 1);
  }
  static u32 Level(PartyVsk *c) { return VoskParty_GetParam(c, 158, nullptr); }
  // One bit per species from byte 10 on, lowest bit first: species 17 is bit 1 of byte 12, since
  // 17 = 2 * 8 + 1.
  static void BanSpecies(Regulation *r, u32 s) { r->bytes[10 + s / 8] |= (u8)(1u << (s % 8)); }
  Regulation reg_;
  VoskParty party_;
};

// Most parameters are tried on both sides of their upper limit, such as 100 and 101 for parameter
// 4.
TEST_F(Regulations, SetsAreIgnoredOutsideTheirRanges) {
  struct Case {
    u32 param, value;
    bool stored;
  } cases[] = {{4, 101, false}, {4, 100, true}, {11, 686, false}, {11, 685, true}, {0, 7, false}, {0, 6, true},
               {1, 6, false},   {1, 5, true},   {2, 6, false},    {3, 5, true},    {5, 6, true},  {5, 7, false},
               {6, 601, false}, {6, 600, true}, {20, 100, false}, {20, 99, true},  {15, 255, true}};
  for (const Case &c : cases) {
    // Clearing the record each time is what lets a 0 read back stand for a refused value.
    std::memset(&reg_, 0, sizeof reg_);
    Set(c.param, c.value);
    EXPECT_EQ(Regulation_GetParam(&reg_, c.param), c.stored ? c.value : 0u) << c.param << " " << c.value;
  }
  Set(6, 600);
  EXPECT_EQ(reg_.bytes[6] | reg_.bytes[7] << 8, 600);  // the sum cap is 16 bits at 6
  // 9, 10 and 14 are the bit arrays, which are read with Regulation_CheckParamBit; the plain
  // getter answers 0 for them.
  for (u32 p : {9u, 10u, 14u, 23u, 1000u}) EXPECT_EQ(Regulation_GetParam(&reg_, p), 0u) << p;
}

TEST_F(Regulations, BitArraysAndTheShooter) {
  reg_.bytes[12] = 0x02;  // species 17
  reg_.bytes[92 + 2] = 0x01;  // item 16
  reg_.bytes[172 + 6] = 0x80;  // shooter item 55
  EXPECT_TRUE(Regulation_CheckParamBit(&reg_, 9, 17));
  EXPECT_FALSE(Regulation_CheckParamBit(&reg_, 9, 16));
  EXPECT_TRUE(Regulation_CheckParamBit(&reg_, 10, 16));
  EXPECT_TRUE(Regulation_CheckParamBit(&reg_, 14, 55));
  EXPECT_FALSE(Regulation_CheckParamBit(&reg_, 14, 56));  // past the seven bytes
  // Parameter 4 is no bit array, so the answer is false whatever the number asked for.
  EXPECT_FALSE(Regulation_CheckParamBit(&reg_, 4, 17));
  reg_.bytes[171] = 2;  // a received record may carry 2
  u8 out[8];
  // Seven bytes of item bits come first, then the flag, which reads 1 although the record holds 2.
  Regulation_GetShooterSettings(&reg_, out);
  EXPECT_EQ(out[6], 0x80);
  EXPECT_EQ(out[7], 1);
  QJL_StrBuf *name = makeStrbufLoadBattleTypeText(&reg_, 0);
  EXPECT_EQ(Ascii(name), "Single");
  QJL_StrBufFree(name);
}

TEST_F(Regulations, TournamentEntriesAndLineUps) {
  TournamentBlock block;
  std::memset(&block, 0xAA, sizeof block);
  clearTournamentBlock(&block);
  TournamentEntry *e = TournamentBlock_GetEntry(&block, 1);
  // An entry is 352 bytes: 350 of data and the two of its CRC.
  EXPECT_EQ((u8 *)e, (u8 *)&block + 352);
  // Field 2 is signed and must bring -3 back through the unsigned interface; field 1 has to hold
  // at least 24 bits.
  TournamentEntry_SetField(e, 2, (u32)-3);
  TournamentEntry_SetField(e, 1, 1u << 23);
  TournamentEntry_SetField(e, 12, 9);
  EXPECT_EQ((s32)TournamentEntry_GetField(e, 2), -3);
  EXPECT_EQ(TournamentEntry_GetField(e, 1), 1u << 23);
  EXPECT_EQ(TournamentEntry_GetField(e, 12), 9u);
  EXPECT_EQ(TournamentEntry_GetField(e, 13), 0u);
  // The CRC covers the first 350 bytes, so it is computed after the last field is set and stored
  // right behind them. One bit flipped in the card data afterwards must make the check fail.
  const u16 crc = CRC16_350bytes(e);
  std::memcpy(e->bytes + 350, &crc, 2);
  EXPECT_TRUE(TournamentEntry_CheckCRC(e));
  ((u8 *)TournamentEntry_GetCardData(e))[5] ^= 1;
  EXPECT_FALSE(TournamentEntry_CheckCRC(e));
  EXPECT_EQ(TournamentBlock_GetEntry(&block, 2), nullptr);

  Add(1, 5, 12);
  Add(3, 5);
  Add(29, 5);
  Add(2, 5);
  TournamentTeam *team = TournamentBlock_GetTeam(&block, 0);
  // Filled with ones so that the zeros expected below, in the two empty slots and in bytes 20 to
  // 29, can only come from TournamentTeam_SetFromParty.
  std::memset(team, 0xFF, sizeof *team);
  TournamentTeam_SetFromParty(team, &party_);
  EXPECT_EQ(TournamentTeam_GetField(team, 0, 0), 1u);
  EXPECT_EQ(TournamentTeam_GetField(team, 0, 3), 2u);
  // Only whether an item is held is kept: item 12 reads back as 1.
  EXPECT_EQ(TournamentTeam_GetField(team, 2, 0), 1u);
  EXPECT_EQ(TournamentTeam_GetField(team, 2, 1), 0u);
  EXPECT_EQ(TournamentTeam_GetField(team, 3, 2), 1u);  // species 29 is always female
  for (u32 s : {4u, 5u}) EXPECT_EQ(TournamentTeam_GetField(team, 0, s), 0u);
  for (u32 i = 20; i < 30; i++) EXPECT_EQ(team->bytes[i], 0) << i;
}

TEST_F(Regulations, PartyChecksGiveTheirCodes) {
  Set(REG_MIN_COUNT, 2);
  Set(REG_LINEUP, 3);
  // Five eggs and one creature: too few battle-ready members.
  Add(1, 5);
  const u32 egg = 1;
  for (int i = 0; i < 5; i++) VoskParty_SetParam(Add(2, 5), 76, &egg);
  // Cleared before each check that looks at it, so that a bit left from an earlier party cannot
  // satisfy the test.
  u32 bits = 0;
  EXPECT_EQ(VoskRegulation_CheckParty(&reg_, &party_, &bits), REGR_TOO_FEW);
  EXPECT_TRUE(bits & REGP_COUNT);
  EXPECT_TRUE(VoskRegulation_PartyHasEgg(&reg_, &party_));

  // Two level-50 creatures of one species.
  VoskParty_Init(&party_);
  Add(1, 50);
  Add(1, 50);
  bits = 0;
  EXPECT_EQ(VoskRegulation_CheckParty(&reg_, &party_, &bits), REGR_SAME_SPECIES);
  // At 0 the parameter forbids two of a species; at 1 the same party passes with no reason bits.
  Set(REG_SAME_SPECIES, 1);
  bits = 0;
  EXPECT_EQ(VoskRegulation_CheckParty(&reg_, &party_, &bits), REGR_OK);
  EXPECT_EQ(bits, 0u);
  // The same held item twice.
  VoskParty_Init(&party_);
  Add(1, 50, 20);
  Add(2, 50, 20);
  bits = 0;
  EXPECT_EQ(VoskRegulation_CheckParty(&reg_, &party_, &bits), REGR_SAME_ITEM);
  // A creature above the rule's level.
  Set(REG_LEVEL_RULE, 2);
  Set(REG_LEVEL, 40);
  // The two still hold the same item, so that has to be allowed for the level to be the only
  // complaint: 50 against a limit of 40.
  Set(REG_SAME_ITEM, 1);
  bits = 0;
  EXPECT_EQ(VoskRegulation_CheckParty(&reg_, &party_, &bits), REGR_CREATURE);
  EXPECT_EQ(bits, REGP_LEVEL);
  // Without a regulation even the party just refused is accepted.
  EXPECT_EQ(VoskRegulation_CheckParty(nullptr, &party_, &bits), REGR_OK);
}

TEST_F(Regulations, TheLevelCapAndTheLineUp) {
  Set(REG_MIN_COUNT, 1);
  Set(REG_LINEUP, 3);
  Set(REG_LEVEL_SUM, 155);
  // All four members are of one species, which would otherwise be refused before the sum matters.
  Set(REG_SAME_SPECIES, 1);
  for (int i = 0; i < 4; i++) Add(1, 50);
  // Picks are slot numbers counted from 1, and 0 marks an unused place. Three level-50 members sum
  // to 150, within 155 but over the 149 set later.
  const u8 three[6] = {1, 2, 3, 0, 0, 0}, four[6] = {1, 2, 3, 4, 0, 0};
  EXPECT_EQ(VoskRegulation_CheckPicked(&reg_, &party_, three), REGR_OK);
  EXPECT_EQ(VoskRegulation_CheckPicked(&reg_, &party_, four), REGR_TOO_FEW);  // one past the line-up
  Set(REG_LEVEL_SUM, 149);
  EXPECT_EQ(VoskRegulation_CheckPicked(&reg_, &party_, three), REGR_NO_TEAM);  // the third passes the cap
  const u8 past[6] = {9, 0, 0, 0, 0, 0};  // a slot past the party is skipped
  EXPECT_EQ(VoskRegulation_CheckPicked(&reg_, &party_, past), REGR_TOO_FEW);
}

TEST_F(Regulations, TeamSearchAndEntry) {
  Set(REG_MIN_COUNT, 2);
  Set(REG_LINEUP, 2);
  BanSpecies(&reg_, 1);
  for (int i = 0; i < 4; i++) Add(1, 10);
  Add(2, 10);
  Add(29, 10);
  u8 order[6];
  EXPECT_TRUE(VoskRegulation_PickTeam(&reg_, &party_, order));
  // The banned species fills slots 1 to 4, so the team is slots 5 and 6, counted from 1, with
  // zeros behind them.
  EXPECT_EQ(order[0], 5);
  EXPECT_EQ(order[1], 6);
  EXPECT_EQ(order[2], 0);
  EXPECT_EQ(VoskRegulation_CheckPartyCanEnter(&reg_, &party_), REGR_OK);
  // Only two members are eligible, so a minimum of three cannot be met; the search then fails, and
  // it takes a null order when only the answer is wanted.
  Set(REG_MIN_COUNT, 3);
  EXPECT_EQ(VoskRegulation_CheckPartyCanEnter(&reg_, &party_), REGR_TOO_FEW);
  EXPECT_FALSE(VoskRegulation_PickTeam(&reg_, &party_, nullptr));
  // Two eligible creatures of one species count once.
  std::memset(&reg_, 0, sizeof reg_);
  // Clearing the record also lifted the ban and left the same-species parameter at 0, so the two
  // members of species 2 fill one place until species 3 joins.
  Set(REG_MIN_COUNT, 2);
  Set(REG_LINEUP, 2);
  VoskParty_Init(&party_);
  Add(2, 10);
  Add(2, 20);
  EXPECT_EQ(VoskRegulation_CheckPartyCanEnter(&reg_, &party_), REGR_TOO_FEW);
  Add(3, 10);
  EXPECT_EQ(VoskRegulation_CheckPartyCanEnter(&reg_, &party_), REGR_OK);
}

TEST_F(Regulations, TheRequiredCreatureMustHaveItsForm) {
  Set(REG_MIN_COUNT, 1);
  Set(REG_LINEUP, 3);
  Set(REG_REQUIRED_SPECIES, 3);
  Set(REG_REQUIRED_FORM, 1);
  Add(3, 10);  // form 0
  Add(1, 10);
  u32 bits = 0;
  EXPECT_EQ(VoskRegulation_CheckParty(&reg_, &party_, &bits), REGR_REQUIRED);
  EXPECT_TRUE(bits & REGP_REQUIRED);
  const u32 form = 1;
  // The species was there all along; changing the form of the member in slot 0 is enough to turn
  // the refusal into a pass.
  VoskParty_SetParam(VoskParty_GetVsk(&party_, 0), 111, &form);
  bits = 0;
  EXPECT_EQ(VoskRegulation_CheckParty(&reg_, &party_, &bits), REGR_OK);
}

TEST_F(Regulations, LevelRulesBringThePartyIntoLine) {
  // With the regulation's level at 50, rule 5 raises lower levels and keeps higher ones, rule 3
  // lowers higher ones and keeps lower ones, rule 4 brings 30 up to 50, and rules 0 and 1 leave
  // the levels tried here alone.
  struct Case {
    u32 rule, level, expect;
  } cases[] = {{5, 30, 50}, {5, 70, 70}, {3, 70, 50}, {3, 30, 30}, {4, 30, 50}, {1, 30, 30}, {0, 70, 70}};
  for (const Case &c : cases) {
    Set(REG_LEVEL_RULE, c.rule);
    Set(REG_LEVEL, 50);
    VoskParty_Init(&party_);
    Add(1, (u16)c.level);
    VoskRegulation_ApplyLevelToParty(&reg_, &party_);
    EXPECT_EQ(Level(VoskParty_GetVsk(&party_, 0)), c.expect) << c.rule << " " << c.level;
    // getLevel must give the same level for a number as the party change gives for a real member.
    EXPECT_EQ(getLevel(&reg_, c.level), c.expect) << c.rule;
  }
  Set(REG_NICKNAMES, 1);
  EXPECT_EQ(VoskRegulation_ApplyNicknamesToParty(&reg_, &party_), 1u);
}

TEST_F(Regulations, TheExtraRuleBansMovesAndAsksForAType) {
  PartyVsk *c = Add(1, 10);
  const u32 move = 329;
  VoskParty_SetParam(c, 55, &move);
  const u32 type = VoskParty_GetParam(c, 174, nullptr);
  const u16 first = (u16)VoskParty_GetParam(c, 54, nullptr);
  // Type 17 asks for no type. The rules differ from the first in one field each: the second turns
  // on the list of banned moves, which has 329, the third names the creature's own first move, and
  // the last asks for a type.
  RegulationExtraRule any = {17, 0, 0}, listed = {17, 1, 0}, banned = {17, 0, first}, typed = {(u8)(type + 1), 0, 0};
  // The type asked for must be neither of the creature's two: with types 3 and 4 the rule asks for
  // 5.
  if (VoskParty_GetParam(c, 175, nullptr) == type + 1u) typed.type = (u8)(type + 2);
  EXPECT_EQ(VoskRegulation_CheckVoskelExtraRule(&reg_, &any, c), 0u);
  EXPECT_EQ(VoskRegulation_CheckVoskelExtraRule(&reg_, nullptr, c), 0u);
  EXPECT_EQ(VoskRegulation_CheckVoskelExtraRule(&reg_, &listed, c), REGP_MOVE);
  EXPECT_EQ(VoskRegulation_CheckVoskelExtraRule(&reg_, &banned, c), REGP_MOVE);
  EXPECT_EQ(VoskRegulation_CheckVoskelExtraRule(&reg_, &typed, c), REGP_TYPE);
  const u32 egg = 1;
  VoskParty_SetParam(c, 76, &egg);
  // The rule that passed before now refuses the same creature, because an egg is never accepted.
  EXPECT_EQ(VoskRegulation_CheckVoskelExtraRule(&reg_, &any, c), REGP_EGG);
  EXPECT_EQ(checkVoskel(nullptr, c), 1u);
  EXPECT_TRUE(QVL_VskIsLegendNational(379));
  EXPECT_FALSE(QVL_VskIsLegendNational(1));
}

TEST_F(Regulations, LoadedFromTheArchiveAndPrinted) {
  UseKitArchive("a/1/0/6");
  // The loader allocates this record, and it is freed at the end of the test. The loads after it
  // reuse the same memory, so values such as the level of 50 must not survive into the next
  // record.
  Regulation *r = VoskRegulation_LoadNew(0, 0);
  EXPECT_EQ(Regulation_GetParam(r, REG_LEVEL), 50u);
  EXPECT_EQ(Regulation_GetParam(r, REG_LINEUP), 3u);
  VoskRegulation_Load(1, r);  // a short member: the rest stays zero
  EXPECT_EQ(Regulation_GetParam(r, REG_LINEUP), 6u);
  EXPECT_EQ(Regulation_GetParam(r, REG_LEVEL), 0u);
  VoskRegulation_Load(7, r);  // no such member
  EXPECT_EQ(Regulation_GetParam(r, REG_LINEUP), 0u);

  // The failed load left the record empty, so member 0 is read again before printing.
  VoskRegulation_Load(0, r);
  QJL_WordSet *words = QJL_WordSetSystemCreateDefault(0);
  RegulationPrintMsg *p = VoskRegulation_CreatePrintMsg(r, words, 0, 1);
  EXPECT_EQ(Ascii(p->titles[0]), "R0");
  EXPECT_EQ(Ascii(p->texts[0]), "M9");  // a minimum of 1, three enter
  EXPECT_EQ(Ascii(p->texts[1]), "M12");
  EXPECT_EQ(Ascii(p->texts[2]), "M16");
  EXPECT_EQ(Ascii(p->texts[3]), "M18");  // two of a species allowed
  EXPECT_EQ(Ascii(p->texts[4]), "M21");
  EXPECT_EQ(Ascii(p->texts[5]), "M23");  // the byte is 0: the mode argument is not used
  EXPECT_EQ(p->mode, 0);
  VoskRegulation_FreePrintMsg(p);
  // The texts are made when the message is created, so changed bytes show only in a new one, and
  // the old one is freed before its pointer is reused.
  r->bytes[171] = 2;
  r->bytes[2] = 3;
  r->bytes[5] = 4;
  p = VoskRegulation_CreatePrintMsg(r, words, 0, 1);
  // The minimum equals the line-up: one digit goes in; the level three.
  EXPECT_EQ(Ascii(p->texts[0]).substr(0, 2), "M7");
  // The two characters of M7 and one digit.
  EXPECT_EQ(p->texts[0]->length, 3u);
  EXPECT_EQ(Ascii(p->texts[1]).substr(0, 3), "M11");
  EXPECT_GT(p->texts[1]->length, 3u);
  EXPECT_EQ(Ascii(p->texts[5]), "M22");
  VoskRegulation_FreePrintMsg(p);
  QJL_WordSetSystemFree(words);
  QJL_HeapFree(r);
}

} // namespace
}  // namespace regulation_test
