// Battle regulations and the tournament block: parameters kept inside their
// limits, bit sets read only inside their bytes, entry fields and the
// entry's checksum, and teams taken from a party.
#include <cstring>
#include <string>

#include "creature_test.h"
#include "m1/regulation.h"
#include "m1/strbuf.h"

using namespace QZ_NS;

namespace m1_regulation_test {

class Regulations : public m1test::CreatureTest {
 protected:
  Regulation reg_{};
};

TEST_F(Regulations, ASetAboveItsLimitKeepsTheOldValue) {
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
  Regulation_Copy(&reg_, &copy);
  EXPECT_EQ(std::memcmp(&copy, &reg_, sizeof copy), 0);
}

TEST_F(Regulations, BitSetsAreReadInsideTheirBytesOnly) {
  reg_.bytes[10 + 25 / 8] |= 1 << (25 % 8);  // species 25 banned
  reg_.bytes[92 + 75] = 0x80;                  // item 607, the last bit
  reg_.bytes[168] = 0xFF;                      // past the item set
  reg_.bytes[172] = 0x03, reg_.bytes[178] = 0x40;
  reg_.bytes[171] = 1;
  struct Case {
    u32 n, bit;
    BOOL set;
  } cases[] = {{9, 25, TRUE}, {9, 24, FALSE}, {9, 82 * 8, FALSE}, {10, 607, TRUE}, {10, 608, FALSE},
               {14, 1, TRUE}, {14, 54, TRUE},  {14, 56, FALSE},   {11, 0, FALSE}};
  for (const Case &c : cases) EXPECT_EQ(Regulation_CheckParamBit(&reg_, c.n, c.bit), c.set) << c.n << " " << c.bit;
  u8 shooter[8];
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
  for (u32 n = 3; n <= 12; n++) TournamentEntry_SetField(e, n, (s32)(n * 20));
  TournamentEntry_SetField(e, 13, 9);
  Regulation_SetParam(TournamentEntry_GetRegulation(e), 2, 3);
  EXPECT_EQ(TournamentEntry_GetField(e, 1), 0x12345678);
  EXPECT_EQ(TournamentEntry_GetField(e, 2), -2);
  EXPECT_EQ(TournamentEntry_GetField(e, 12), 240);
  EXPECT_EQ(TournamentEntry_GetField(e, 13), 0);
  EXPECT_EQ(e->bytes[2], 3);
  EXPECT_EQ(TournamentEntry_GetCardData(e), e->bytes + 192);
  EXPECT_FALSE(TournamentEntry_CheckCRC(e));
  const u16 crc = CRC16_350bytes(e);
  e->bytes[350] = (u8)crc, e->bytes[351] = (u8)(crc >> 8);
  EXPECT_TRUE(TournamentEntry_CheckCRC(e));
  e->bytes[349] ^= 1;
  EXPECT_FALSE(TournamentEntry_CheckCRC(e)) << "the last checked byte";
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
  std::memset(&team, 0xAA, sizeof team);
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
