// Creature records over the kit's personal data, growth tables, level-up
// lists and moves: parameters, checksum and scrambling, creation, the rules
// (levels, stats, natures, personality values, hidden power), moves and the
// party.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "m2_test.h"
#include "m2/msgdata.h"
#include "m2/random.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/vsk_util.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Parameter numbers for the get and set calls. Several are the first of a run and get an offset
// added: P_MOVE, P_PP, P_RAISES and P_MAXPP cover four move slots, P_EV_HP and P_IV_HP six stats.
// Slot 2's power points are therefore 58 + 2 = 60.
enum : u32 {
  P_PID = 0, P_INVALID = 3, P_SPECIES = 5, P_ITEM = 6, P_TID = 7, P_EXP = 8, P_FRIENDSHIP = 9, P_ABILITY = 10,
  P_LANGUAGE = 12, P_EV_HP = 13, P_MOVE = 54, P_PP = 58, P_RAISES = 62, P_MAXPP = 66, P_IV_HP = 70, P_EGG = 76,
  P_FORM = 111, P_NATURE = 112, P_NICK = 115, P_NICK_RAW = 116, P_NICKNAMED = 117, P_VERSION = 119,
  P_METLEVEL = 153, P_BALL = 152, P_STATUS = 157, P_LEVEL = 158, P_HP = 160, P_MAXHP = 161, P_ATK = 162,
  P_DEF = 163, P_HAS_SPECIES = 169, P_IVS = 172, P_SEX_SIGN = 173, P_NICK_KEEP = 176,
};

// Widens each char to a 16-bit unit and adds no end mark.
std::vector<uint16_t> Name(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }

// Fixture that gives each test the creature data plus a bank of made-up species names, with short
// helpers for reading, writing and creating records.
class Vsk : public M2Test {
 protected:
  // The base set-up runs first, then the creature data, and the name bank is put in place last.
  // Tests create records straight after this, and the nickname checks compare against these names.
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    // Species names: "S<n>", and the damaged record's name at 651.
    std::vector<std::vector<uint16_t>> names;
    // The index in the bank is the species number, so names 0 to 651 must all be present and in
    // order for the damaged record's name to land at 651.
    for (u32 n = 0; n < 652; n++) names.push_back(Name(n == SPECIES_BAD_NAME ? "BAD" : "S" + std::to_string(n)));
    image_ = romfix::MessageFile({names});
    g_QVLSpeciesNamesResident = QJL_MsgDataCreateFromHandle(image_.data(), 0);
  }
  // Passing nullptr works for parameters whose value comes back as the return value. Names need a
  // real buffer, so tests call the library function directly for those.
  static u32 Get(BoxVsk *c, u32 p) { return QVL_VskGetParam(c, p, nullptr); }
  // The setter takes a pointer to the value. Taking v by value gives it an address, so callers can
  // pass plain constants.
  static void Set(BoxVsk *c, u32 p, u32 v) { QVL_VskSetParam(c, p, &v); }
  static u32 GetP(PartyVsk *c, u32 p) { return VoskParty_GetParam(c, p, nullptr); }
  static void SetP(PartyVsk *c, u32 p, u32 v) { VoskParty_SetParam(c, p, &v); }
  // Species 1 at a level, all individual values 10, a fixed personality.
  static void Make(PartyVsk *c, u16 species = 1, u16 level = 5, u32 pid = 0x12345678) {
    // The six individual values are packed five bits each, from bit 0 up to bit 29. The trainer id
    // is fixed at 0xBEEF and the personality is passed in, so the results can be worked out by
    // hand.
    VoskParty_CreateVsk(c, species, level, 0x0000BEEF, 10 | 10 << 5 | 10 << 10 | 10 << 15 | 10 << 20 | 10 << 25, pid);
  }
  // A member rather than a local in SetUp, so the bytes behind the global name bank last as long
  // as the test does.
  romfix::Bytes image_;
};

TEST_F(Vsk, EmptiedRecordsReadSpeciesZeroYetAreNotZeroBytes) {
  PartyVsk p;
  VoskParty_ClearVsk(&p);
  BoxVsk b;
  QVL_VskInit(&b);
  // Sized for the larger party record; the box comparison below uses just its first BOXVSK_SIZE
  // bytes.
  const u8 zero[PARTYVSK_SIZE] = {};
  EXPECT_NE(std::memcmp(&p, zero, PARTYVSK_SIZE), 0);
  EXPECT_NE(std::memcmp(&b, zero, BOXVSK_SIZE), 0);
  EXPECT_EQ(std::memcmp(&p.box, &b, BOXVSK_SIZE), 0);
  EXPECT_EQ(GetP(&p, P_SPECIES), 0u);
  EXPECT_EQ(GetP(&p, P_HAS_SPECIES), 0u);
  EXPECT_EQ(GetP(&p, P_INVALID), 0u);
  EXPECT_EQ(Get(&b, P_SPECIES), 0u);
  EXPECT_EQ(VoskParty_GetBoxVsk(&p), VoskParty_ToBoxVsk(&p));
  // The box record sits at offset 0 of the party record, so a pointer to one is also a pointer to
  // the other.
  EXPECT_EQ((void *)VoskParty_GetBoxVsk(&p), (void *)&p);
}

TEST_F(Vsk, AChangedByteWithoutANewChecksumMakesTheRecordInvalid) {
  PartyVsk p;
  Make(&p);
  SetP(&p, P_ITEM, 12);
  BoxVsk *b = &p.box;
  // Running the same scrambling twice with the same key restores the bytes. The first run lays the
  // data open, one byte is altered, and the second run hides it again. The checksum field is left
  // alone, so it no longer matches the data.
  QVL_CryptoRun(b->data, VSK_DATA_AREA, b->checksum);
  b->data[40] ^= 0x5A;
  QVL_CryptoRun(b->data, VSK_DATA_AREA, b->checksum);
  // Once the checksum fails, the record poses as an egg of the egg species, while P_HAS_SPECIES
  // still answers from what is stored.
  EXPECT_EQ(Get(b, P_SPECIES), (u32)SPECIES_EGG);
  EXPECT_EQ(Get(b, P_INVALID), 1u);
  EXPECT_EQ(Get(b, P_EGG), 1u);
  EXPECT_EQ(Get(b, 171), (u32)SPECIES_EGG);
  EXPECT_EQ(Get(b, P_HAS_SPECIES), 1u);  // the raw value
  const u32 item = Get(b, P_ITEM);
  // Writes to an invalid record are dropped, so the item read before must still be there
  // afterwards.
  Set(b, P_ITEM, 3);
  EXPECT_EQ(Get(b, P_ITEM), item);
  u16 name[VSK_NAME_CHARS];
  QVL_VskGetParam(b, P_NICK_RAW, name);
  // The name comes from entry 651 of the bank, "BAD": three letters, then the end mark at index 3.
  EXPECT_EQ(name[0], 'B');
  EXPECT_EQ(name[3], CHAR_EOM);
  // Reading it stored it again with a matching checksum; the mark stays.
  EXPECT_EQ(Get(b, P_INVALID), 1u);
  EXPECT_EQ(Get(b, P_SPECIES), (u32)SPECIES_EGG);
}

TEST_F(Vsk, EffortValuesKeepTheirTotalAndByteCaps) {
  struct Case {
    // The five other effort values, the first one's old value, the value written to it, and what
    // should be kept. The total stops at 510, so with 495 elsewhere at most 15 fits, and with 400
    // elsewhere 110. A single value stops at 255 even when the total has room.
    u32 others[5], old, value, stored;
  } cases[] = {
      {{100, 100, 100, 100, 0}, 0, 300, 110},   // 400 elsewhere
      {{100, 100, 100, 100, 100}, 0, 300, 10},  // 500 elsewhere
      {{100, 100, 100, 100, 95}, 5, 300, 15},   // old + room
      {{0, 0, 0, 0, 0}, 0, 300, 255},
      {{0, 0, 0, 0, 0}, 200, 20, 20},          // lowering needs no room
  };
  for (const Case &c : cases) {
    BoxVsk b;
    QVL_VskInit(&b);
    // The old value goes in first, while the others are still zero. No row's starting values add
    // up to more than 500, so none of this preparation is cut down by the cap under test.
    Set(&b, P_EV_HP, c.old);
    for (u32 i = 0; i < 5; i++) Set(&b, P_EV_HP + 1 + i, c.others[i]);
    Set(&b, P_EV_HP, c.value);
    EXPECT_EQ(Get(&b, P_EV_HP), c.stored) << c.value << " over " << c.old;
  }
}

TEST_F(Vsk, PackedIndividualValuesComeBackInStoredOrder) {
  BoxVsk b;
  QVL_VskInit(&b);
  // Creation order: hit points 1, attack 2, defence 3, special attack 4,
  // special defence 5, speed 6.
  const u32 packed = 1 | 2 << 5 | 3 << 10 | 4 << 15 | 5 << 20 | 6 << 25;
  // Writing takes the creation order, with speed last, but reading uses the stored order, with
  // speed fourth. A packed value read from a record therefore can't be written back unchanged
  // without mixing up speed and the two special stats.
  Set(&b, P_IVS, packed);
  const u32 want[6] = {1, 2, 3, 6, 4, 5};  // hit points, attack, defence, speed, special attack, special defence
  for (u32 i = 0; i < 6; i++) EXPECT_EQ(Get(&b, P_IV_HP + i), want[i]);
  EXPECT_EQ(Get(&b, P_IVS), 1u | 2 << 5 | 3 << 10 | 6 << 15 | 4 << 20 | 5 << 25);
  // Six values of five bits fill bits 0 to 29. The egg mark must not leak into the two bits above
  // them.
  Set(&b, P_EGG, 1);
  EXPECT_EQ(Get(&b, P_IVS) >> 30, 0u);
}

TEST_F(Vsk, NicknamesAndTheNicknamedBit) {
  PartyVsk p;
  Make(&p);
  EXPECT_EQ(GetP(&p, P_NICKNAMED), 0u);
  QJL_StrBuf *s = QJL_StrBufCreate(12, 0);
  const u16 zed[] = {'Z', 'e', 'd', CHAR_EOM};
  QJL_StrBufLoadString(s, zed);
  // P_NICK takes a string buffer object, whereas P_NICK_RAW takes a bare array of 16-bit units
  // closed by CHAR_EOM. Passing one where the other is expected would misread memory.
  VoskParty_SetParam(&p, P_NICK, s);
  EXPECT_EQ(GetP(&p, P_NICKNAMED), 1u);
  EXPECT_TRUE(QVL_VskIsNicknamed(&p.box));
  // "S1" is the bank's own name for species 1, so storing it counts as having no nickname and
  // clears the bit.
  const u16 own[] = {'S', '1', CHAR_EOM};
  VoskParty_SetParam(&p, P_NICK_RAW, own);
  EXPECT_EQ(GetP(&p, P_NICKNAMED), 0u);
  // P_NICK_KEEP changes the text only. The bit was 0 and remains 0, although the name is now
  // "Zed".
  VoskParty_SetParam(&p, P_NICK_KEEP, s);  // the bit stays
  EXPECT_EQ(GetP(&p, P_NICKNAMED), 0u);
  VoskParty_GetParam(&p, P_NICK, s);
  EXPECT_EQ(QJL_StrBufGetStringPtr(s)[0], 'Z');
  QJL_StrBufFree(s);
  // The sign beside the name: species 29 and 32 without a nickname only.
  struct Case {
    u16 species;
    bool nicknamed;
    u32 sign;
  } cases[] = {{29, false, 0}, {32, false, 0}, {29, true, 1}, {1, false, 1}};
  for (const Case &c : cases) {
    Make(&p, c.species);
    if (c.nicknamed) VoskParty_SetParam(&p, P_NICK_RAW, zed);
    EXPECT_EQ(GetP(&p, P_SEX_SIGN), c.sign) << c.species;
  }
}

TEST_F(Vsk, CreationFillsTheRecordFromTheSpecies) {
  PartyVsk p;
  Make(&p, 1, 5);
  EXPECT_EQ(GetP(&p, P_PID), 0x12345678u);
  EXPECT_EQ(GetP(&p, P_TID), 0xBEEFu);
  EXPECT_EQ(GetP(&p, P_EXP), 125u);  // 5 cubed
  EXPECT_EQ(GetP(&p, P_LEVEL), 5u);
  // The box part alone must give the same level as the party record around it.
  EXPECT_EQ(QVL_VskGetParam(&p.box, P_LEVEL, nullptr), 5u);
  EXPECT_EQ(GetP(&p, P_FRIENDSHIP), 70u);
  EXPECT_EQ(GetP(&p, P_LANGUAGE), 2u);
  EXPECT_EQ(GetP(&p, P_VERSION), 23u);
  EXPECT_EQ(GetP(&p, P_BALL), 4u);
  EXPECT_EQ(GetP(&p, P_METLEVEL), 5u);
  EXPECT_EQ(GetP(&p, P_ABILITY), 65u);
  EXPECT_EQ(GetP(&p, P_NICKNAMED), 0u);
  // The sex follows from the personality's low byte against the species ratio. Here 0x78 is 120,
  // which is not below 31, so the answer is 0.
  EXPECT_EQ(GetP(&p, 110), 0x78u < 31 ? 1u : 0u);
  EXPECT_EQ(GetP(&p, P_INVALID), 0u);
  // Moves 1-5 at level 1 and 6 at level 5: the last four.
  for (u32 s = 0; s < 4; s++) {
    EXPECT_EQ(GetP(&p, P_MOVE + s), 3 + s);
    EXPECT_EQ(GetP(&p, P_PP + s), GetP(&p, P_MAXPP + s));
  }
  // Base 45, individual value 10 and no effort at level 5: (90 + 10) * 5 / 100 is 5, plus the
  // level 5, plus 10, makes 20.
  EXPECT_EQ(GetP(&p, P_MAXHP), (2 * 45u + 10 + 0) * 5 / 100 + 5 + 10);
  EXPECT_EQ(GetP(&p, P_HP), GetP(&p, P_MAXHP));
  // At level 1 just moves 1 to 5 are due, so the last four are 2 to 5.
  Make(&p, 1, 1);
  for (u32 s = 0; s < 4; s++) EXPECT_EQ(GetP(&p, P_MOVE + s), 2 + s) << "at level 1";
  // The second ability follows bit 16 of the personality value.
  Make(&p, 2, 5, 0x10000);
  EXPECT_EQ(GetP(&p, P_ABILITY), 11u);
  Make(&p, 2, 5, 0);
  EXPECT_EQ(GetP(&p, P_ABILITY), 10u);
  // A box record made into a party record gets its party part afresh.
  PartyVsk *q = boxVskRegenToPartyVsk(&p.box, 0);
  // Only the box part is compared, since the party part is built anew. The returned record is on
  // the heap and the caller must free it.
  EXPECT_EQ(std::memcmp(q, &p, BOXVSK_SIZE), 0);
  EXPECT_EQ(GetP(q, P_LEVEL), 5u);
  EXPECT_EQ(GetP(q, P_HP), GetP(&p, P_MAXHP));
  QJL_HeapFree(q);
}

TEST_F(Vsk, ANonRareTrainerIdAndTheRareRules) {
  BoxVsk b;
  QVL_CreateVsk(&b, 1, 5, VSK_TID_NOT_RARE, 0, 0);
  EXPECT_EQ(Get(&b, P_TID), 8u);  // 1-7 would make personality 0 rare
  EXPECT_FALSE(QVL_VskIsRare(&b));
  // The generator draws at random, so each request is repeated over forty trainer ids that differ
  // in their upper half. The last argument of QVL_GenPID picks the kind: 1 gives a rare value and
  // 0 one that is not. With 2, the requested ability must show up in bit 16.
  for (u32 i = 0; i < 40; i++) {
    const u32 tid = 0x10000 * i + 77;
    EXPECT_TRUE(QVL_UtilPIDIsRare(tid, QVL_GenPID(tid, 1, 0, i % 3, i % 2, 1)));
    EXPECT_FALSE(QVL_UtilPIDIsRare(tid, QVL_GenPID(tid, 1, 0, i % 3, i % 2, 0)));
    EXPECT_EQ((QVL_GenPID(tid, 1, 0, 0, i % 2, 2) >> 16) & 1, i % 2);
    EXPECT_TRUE(QVL_UtilPIDIsRare(tid, makeSpecialPID(tid, 1, 0, 0, 1, TRUE)));
    EXPECT_FALSE(QVL_UtilPIDIsRare(tid, makeSpecialPID(tid, 1, 0, 0, 1, FALSE)));
  }
  // Sex choices against species 1's ratio of 31.
  for (u32 i = 0; i < 20; i++) {
    EXPECT_EQ(QVL_UtilDeriveVskSex(1, 0, QVL_GenPID(5, 1, 0, 0, 0, 0)), 0u);
    EXPECT_EQ(QVL_UtilDeriveVskSex(1, 0, QVL_GenPID(5, 1, 0, 1, 0, 0)), 1u);
  }
  // These species have a fixed sex whatever the personality. For species 1 a low byte of 0 would
  // mean 1 and 0xFF would mean 0; here species 3 answers 2, neither of the two.
  EXPECT_EQ(QVL_UtilDeriveVskSex(29, 0, 0), 1u);
  EXPECT_EQ(QVL_UtilDeriveVskSex(32, 0, 0xFF), 0u);
  EXPECT_EQ(QVL_UtilDeriveVskSex(3, 0, 0), 2u);
}

TEST_F(Vsk, BattleAddsStayInsideTheirRanges) {
  PartyVsk p;
  Make(&p);
  const u32 max = GetP(&p, P_MAXHP);
  // setVskBattleData adds a signed amount to the current value and clamps the result, so absurd
  // amounts in either direction stop at the ends of the range.
  setVskBattleData(&p, P_HP, 100000);
  EXPECT_EQ(GetP(&p, P_HP), max);
  setVskBattleData(&p, P_HP, -100000);
  EXPECT_EQ(GetP(&p, P_HP), 0u);
  setVskBattleData(&p, P_FRIENDSHIP, 1000);
  EXPECT_EQ(GetP(&p, P_FRIENDSHIP), 255u);
  setVskBattleData(&p, P_PP, -100);
  EXPECT_EQ(GetP(&p, P_PP), 0u);
  setVskBattleData(&p, P_PP, 100);
  EXPECT_EQ(GetP(&p, P_PP), GetP(&p, P_MAXPP));
  setVskBattleData(&p, P_RAISES, 9);
  EXPECT_EQ(GetP(&p, P_RAISES), 3u);
  // Experience never passes the level-100 total; the level stays 100.
  setVskBattleData(&p, P_EXP, 0x7FFFFFFF);
  EXPECT_EQ(GetP(&p, P_EXP), 1000000u);
  EXPECT_EQ(QVL_VskGetLevel(&p.box), 100u);
}

TEST_F(Vsk, LevelsFromExperience) {
  struct Case {
    u32 experience, level;
  } cases[] = {{0, 1}, {124999, 49}, {125000, 50}, {999999, 99}, {1000000, 100}, {0xFFFFFFFF, 100}};
  for (const Case &c : cases) EXPECT_EQ(CalcLevelByExp(1, 0, c.experience), c.level) << c.experience;
  EXPECT_EQ(QVL_UtilGetVskLvExp(2, 0, 50), 100000u);  // growth table 1
}

TEST_F(Vsk, StatsHitPointsAndNatures) {
  PartyVsk p;
  // Species 292 has a maximum of 1 hit point whatever its level.
  Make(&p, 292, 30);
  EXPECT_EQ(GetP(&p, P_MAXHP), 1u);
  EXPECT_EQ(GetP(&p, P_HP), 1u);
  // Recalculating must not revive: zero hit points under a non-zero maximum stay zero.
  SetP(&p, P_HP, 0);
  VoskParty_RecalcStats(&p);
  EXPECT_EQ(GetP(&p, P_HP), 0u);  // fainted
  // Current hit points follow a changed maximum.
  Make(&p, 1, 50);
  const u32 max = GetP(&p, P_MAXHP);
  struct Case {
    // The real maximum works out at 110. A rise from 105 adds its 5 points, so 20 becomes 25. A
    // fall from 145 takes nothing off, so 3 stays 3, but 115 is cut to 110. An old maximum of 0
    // marks a record never calculated, which starts full.
    u32 oldMax, hp, want;
  } cases[] = {{max - 5, 20, 25}, {max + 35, max + 5, max}, {max + 35, 3, 3}, {0, 0, max}, {max, 0, 0}};
  for (const Case &c : cases) {
    // Writing the maximum directly pretends that an earlier calculation gave that number. The
    // recalculation then replaces it and works from the difference.
    SetP(&p, P_MAXHP, c.oldMax);
    SetP(&p, P_HP, c.hp);
    VoskParty_RecalcStats(&p);
    EXPECT_EQ(GetP(&p, P_HP), c.want) << c.oldMax << " " << c.hp;
  }
  // Nature 1 raises attack and lowers defence; nature 0 changes nothing.
  VoskParty_SetNature(&p, 0);
  const u32 atk = GetP(&p, P_ATK), def = GetP(&p, P_DEF);
  VoskParty_SetNature(&p, 1);
  EXPECT_EQ(GetP(&p, P_ATK), atk * 110 / 100);
  EXPECT_EQ(GetP(&p, P_DEF), def * 90 / 100);
  EXPECT_EQ(statAffectedByNature(1, 1), 1);
  EXPECT_EQ(statAffectedByNature(1, 2), -1);
}

TEST_F(Vsk, HiddenPowerFromTheIndividualValues) {
  struct Case {
    // With all six values alike, bit 0 settles the type and bit 1 the power. A value of 1 sets
    // just the type bits, giving type 16 at power 30; a value of 2 sets just the power bits,
    // giving type 1 at power 70.
    u32 iv, type, power;
  } cases[] = {{31, 16, 70}, {0, 1, 30}, {1, 16, 30}, {2, 1, 70}};
  for (const Case &c : cases) {
    BoxVsk b;
    QVL_VskInit(&b);
    for (u32 i = 0; i < 6; i++) Set(&b, P_IV_HP + i, c.iv);
    EXPECT_EQ(getHiddenPowerType(&b), c.type) << c.iv;
    EXPECT_EQ(getHiddenPowerBasePwr(&b), c.power) << c.iv;
  }
  // The levels are steps, not a proportion: 99 is still level 0, 100 is the first to reach 1, and
  // the top value 255 gives 4.
  EXPECT_EQ(QVL_GetVoskstarFameLevel(99), 0u);
  EXPECT_EQ(QVL_GetVoskstarFameLevel(100), 1u);
  EXPECT_EQ(QVL_GetVoskstarFameLevel(255), 4u);
}

TEST_F(Vsk, PersonalRecordsFormsAndTheCacheAcrossArchives) {
  EXPECT_EQ(QVL_PersonalGetParamSingle(1, 0, PERSONAL_BASE_HP), 45u);
  // The same species and form read from another archive gives 46. Going back and forth shows that
  // a record cached from one archive is not handed out for the other.
  EXPECT_EQ(QVL_PersonalGetParamSingleQZ1(1, 0, PERSONAL_BASE_HP), 46u);
  EXPECT_EQ(QVL_PersonalGetParamSingle(1, 0, PERSONAL_BASE_HP), 45u);
  struct Case {
    // Species 3 keeps its extra forms in consecutive records, form 1 at 700 and form 2 at 701. A
    // form it doesn't have falls back to the species' own record, and species 650 with form 1 and
    // species 651 give record 0.
    u32 species, form, record;
  } cases[] = {{3, 0, 3}, {3, 1, 700}, {3, 2, 701}, {3, 3, 3}, {1, 2, 1}, {650, 1, 0}, {651, 0, 0}};
  for (const Case &c : cases) EXPECT_EQ(QVL_PersonalGetDatID(c.species, c.form), c.record) << c.species << "/" << c.form;
  EXPECT_EQ(QVL_PersonalGetParamSingle(3, 2, PERSONAL_BASE_HP), 99u);
  EXPECT_EQ(QVL_PersonalGetParamSingle(1, 0, 16), 1u);
  EXPECT_EQ(QVL_PersonalGetParamSingle(1, 0, 10), 1u);
  EXPECT_EQ(QVL_PersonalGetParamSingle(1, 0, 48), 0u);
  EXPECT_EQ(QVL_PersonalGetParamSingle(5000, 0, PERSONAL_BASE_HP), 0u);  // past the archive
  u32 count = 0;
  // The table is allocated for the caller, who must free it; its length comes back through count.
  u16 *order = QVL_PersonalLoadRegionalZuvTable(0, &count);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(order[2], 3u);
  QJL_HeapFree(order);
}

TEST_F(Vsk, MoveDataAndItsCache) {
  struct Case {
    // Each raise adds a fifth of the base, up to three raises: 35 + 3 * 7 = 56. Asking for five
    // raises gives no more than three do, and move 0 has no power points at all.
    u32 move, raises, max;
  } pp[] = {{1, 0, 35}, {1, 3, 56}, {1, 5, 56}, {1, 0x103, 56}, {2, 1, 18}, {0, 3, 0}};
  for (const Case &c : pp) EXPECT_EQ(QVL_MoveGetMaxPP(c.move, c.raises), c.max) << c.move << "+" << c.raises;
  // A move that always hits still reads 100 as its plain number, and one that always lands a
  // critical hit reads 0 below. Callers need the separate questions to learn about these cases.
  EXPECT_EQ(QVL_MoveGetParam(10, 4), 100u);
  EXPECT_TRUE(QVL_MoveIsAlwaysHit(10));
  EXPECT_FALSE(QVL_MoveIsAlwaysHit(9));
  EXPECT_EQ(QVL_MoveGetParam(11, 7), 0u);
  EXPECT_TRUE(QVL_MoveIsAlwaysCrit(11));
  EXPECT_EQ(QVL_MoveGetParam(7, 25), 0u);
  EXPECT_EQ(QVL_MoveGetParam(7, 30), 33u);
  EXPECT_EQ(QVL_MoveGetStatChangeStat(7), 2u);
  // Starts at a value no check expects, so a call that fails to write the stage is noticed. The -1
  // also shows that the stored byte is read as signed, and the unused third entry must write 0.
  s32 stage = 9;
  EXPECT_EQ(QVL_MoveGetStatChangeStage(7, 0, &stage), 1u);
  EXPECT_EQ(stage, -1);
  EXPECT_EQ(QVL_MoveGetStatChangeStage(7, 2, &stage), 0u);
  EXPECT_EQ(stage, 0);
  EXPECT_TRUE(getMoveFlag(5, 5));
  EXPECT_FALSE(getMoveFlag(5, 6));
  EXPECT_EQ(QVL_MoveGetParam(5, 32), 0u);
  EXPECT_EQ(GetMoveWeather(240), 2u);
  // Two entries, moves 10, 20 and 30: 30 takes the last entry.
  EXPECT_FALSE(QVL_MoveIsDataCachePresent());
  QVL_MoveInitDataCache(2, 0);
  EXPECT_TRUE(QVL_MoveIsDataCachePresent());
  // The third load overwrites the entry move 20 was using, so m20 now points at move 30's data. A
  // pointer from a full cache is good only until another move is loaded. Move 10's entry is
  // untouched and is found again.
  const u8 *m10 = QVL_MoveGetData(10), *m20 = QVL_MoveGetData(20), *m30 = QVL_MoveGetData(30);
  EXPECT_NE(m10, m20);
  EXPECT_EQ(m30, m20);
  EXPECT_EQ(QVL_MoveGetData(10), m10);
  // The test data's first byte is the move number modulo 17: 10 for move 10 and 13 for move 30.
  EXPECT_EQ(m10[0], 10 % 17);
  EXPECT_EQ(m30[0], 30 % 17);
  QVL_MoveFreeDataCache();
  EXPECT_FALSE(QVL_MoveIsDataCachePresent());
}

TEST_F(Vsk, LearningAndForgettingMoves) {
  PartyVsk p;
  Make(&p, 2, 5);  // knows move 10
  // The result is the move number on success, or one of two codes. Moves 20, 21 and 22 fill the
  // three free slots, so 23 finds none.
  EXPECT_EQ(VoskParty_LearnMove(&p, 10), (u32)MOVE_LEARNED_ALREADY);
  EXPECT_EQ(VoskParty_LearnMove(&p, 20), 20u);
  EXPECT_EQ(VoskParty_LearnMove(&p, 21), 21u);
  EXPECT_EQ(VoskParty_LearnMove(&p, 22), 22u);
  EXPECT_EQ(VoskParty_LearnMove(&p, 23), (u32)MOVE_SLOTS_FULL);
  // Keeping power points: 3 left of the old move stay 3.
  SetP(&p, P_PP + 1, 3);
  VoskParty_SetMoveKeepPP(&p, 1, 1);
  EXPECT_EQ(GetP(&p, P_MOVE + 1), 1u);
  EXPECT_EQ(GetP(&p, P_PP + 1), 3u);
  // The first move drops out, the others move up one slot and the new one goes last: 1 replaced 20
  // above, so 10, 1, 21, 22 becomes 1, 21, 22, 30.
  VoskParty_SetLastMove(&p, 30);
  const u32 after[4] = {1, 21, 22, 30};
  for (u32 s = 0; s < 4; s++) EXPECT_EQ(GetP(&p, P_MOVE + s), after[s]);
  EXPECT_EQ(GetP(&p, P_PP + 3), QVL_MoveGetParam(30, 5));
  // Takes out slot 1, closes the gap and clears the last slot, its power points included.
  shuffleMovesUpWriteLastSlot(&p, 1);
  const u32 shuffled[4] = {1, 22, 30, 0};
  for (u32 s = 0; s < 4; s++) EXPECT_EQ(GetP(&p, P_MOVE + s), shuffled[s]);
  EXPECT_EQ(GetP(&p, P_PP + 3), 0u);
  // Species 3 learns move 2 at levels 1 and 7: at level 7 it knows it.
  Make(&p, 3, 7);
  // The cursor is the place in the level-up list and is kept between calls. It passes the level 1
  // entry and stops after the level 7 one, which makes 2.
  u32 cursor = 0;
  EXPECT_EQ(VoskParty_LearnNextLevelMove(&p, &cursor, 0), (u32)MOVE_LEARNED_ALREADY);
  EXPECT_EQ(cursor, 2u);
  // Species 2 at level 7 learns move 11 again once it has room.
  Make(&p, 2, 7);
  VoskParty_SetMove(&p, 0, 1);
  // A cursor belongs to one creature's list, so a new creature starts again from zero.
  cursor = 0;
  EXPECT_EQ(VoskParty_LearnNextLevelMove(&p, &cursor, 0), 11u);
  EXPECT_EQ(GetP(&p, P_MOVE + 1), 11u);
  // The whole plate table, and the items on either side of it.
  const u32 plates[][2] = {{297, 0},  {298, 9},  {299, 10}, {300, 12}, {301, 11}, {302, 14}, {303, 1},
                           {304, 3},  {305, 4},  {306, 2},  {307, 13}, {308, 6},  {309, 5},  {310, 7},
                           {311, 15}, {312, 16}, {313, 8},  {314, 0}};
  for (const auto &pl : plates) EXPECT_EQ(QVL_ItemGetVraediaPlateType(pl[0]), pl[1]) << pl[0];
  EXPECT_EQ(QVL_ItemGetSkazhiaDriveForme(117), 2u);
}

TEST_F(Vsk, FormsSpeciesChangesAndMachines) {
  // Species 479: the form's own move takes the caller's slot, leaves again
  // with the later moves moving up, and move 84 fills an empty first slot.
  PartyVsk p;
  Make(&p, 479, 10);
  for (u32 s = 0; s < 4; s++) VoskParty_SetMove(&p, 1 + s, s);
  // None of the four moves belongs to a form, so the given slot 3 is used and move 4 gives way to
  // 41.
  EXPECT_TRUE(QVL_VskChangeFomaendForme(&p, 2, 3));
  const u32 form2[4] = {1, 2, 3, 41};
  for (u32 s = 0; s < 4; s++) EXPECT_EQ(GetP(&p, P_MOVE + s), form2[s]);
  EXPECT_EQ(GetP(&p, P_FORM), 2u);
  // Move 41 is already there as a form's move, so it is swapped in slot 3 and the slot passed in,
  // 0, is ignored.
  EXPECT_TRUE(QVL_VskChangeFomaendForme(&p, 1, 0));
  EXPECT_EQ(GetP(&p, P_MOVE + 3), 40u);  // replaced in place
  VoskParty_SetMove(&p, 1, 3);
  // The moves are now 1, 41, 3, 1. Form 0 has no move of its own, so 41 is removed from the middle
  // and the rest close up to 1, 3, 1, 0.
  VoskParty_SetMove(&p, 41, 1);
  EXPECT_TRUE(QVL_VskChangeFomaendForme(&p, 0, 0));
  const u32 form0[4] = {1, 3, 1, 0};
  for (u32 s = 0; s < 4; s++) EXPECT_EQ(GetP(&p, P_MOVE + s), form0[s]);
  // Leaves a form's move as the only one. Removing it would leave no moves at all, which is when
  // move 84 steps in.
  for (u32 s = 0; s < 4; s++) VoskParty_SetMove(&p, s ? 0 : 42, s);
  EXPECT_TRUE(QVL_VskChangeFomaendForme(&p, 0, 0));
  EXPECT_EQ(GetP(&p, P_MOVE), 84u);
  Make(&p, 1);
  EXPECT_FALSE(QVL_VskChangeFomaendForme(&p, 2, 0));
  // A species change renames only a creature without a nickname.
  setChangedVskSpecies(&p, 2);
  u16 name[VSK_NAME_CHARS];
  VoskParty_GetParam(&p, P_NICK_RAW, name);
  EXPECT_EQ(name[1], '2');
  // Bit 16 of 0x12345678 is clear, so the new species gives its first ability, 10.
  EXPECT_EQ(GetP(&p, P_ABILITY), 10u);
  const u16 zed[] = {'Z', 'e', 'd', CHAR_EOM};
  VoskParty_SetParam(&p, P_NICK_RAW, zed);
  setChangedVskSpecies(&p, 1);
  VoskParty_GetParam(&p, P_NICK_RAW, name);
  EXPECT_EQ(name[0], 'Z');
  EXPECT_EQ(GetP(&p, P_SPECIES), 1u);
  // The result tells whether the form changed, so asking for the same form again gives false.
  EXPECT_TRUE(VoskParty_ChangeForme(&p, 1));
  EXPECT_FALSE(VoskParty_ChangeForme(&p, 1));
  struct Case {
    // The two functions differ: sanitizing turns a form the species lacks into 0, while the sprite
    // form keeps 3 for species 1 but drops species 3's real form 2.
    u32 species, form, sanitized, sprite;
  } forms[] = {{3, 2, 2, 0}, {3, 3, 0, 0}, {3, 0, 0, 0}, {1, 3, 0, 3}, {650, 1, 1, 1}, {650, 2, 0, 2}};
  for (const Case &c : forms) {
    EXPECT_EQ(QVL_VskSanitizeForme(c.species, c.form), c.sanitized) << c.species << "/" << c.form;
    EXPECT_EQ(QVL_VskGetSpriteForme(c.species, c.form), c.sprite) << c.species << "/" << c.form;
  }
  EXPECT_TRUE(isNewFormTransformed(646, 1));
  EXPECT_TRUE(isNewFormTransformed(647, 2));
  EXPECT_FALSE(isNewFormTransformed(646, 0));
  // Species 1 takes machines 0 and 2; an egg none.
  Make(&p, 1);
  EXPECT_TRUE(canVskLearnTM(&p.box, 0));
  EXPECT_FALSE(canVskLearnTM(&p.box, 1));
  EXPECT_TRUE(canVskLearnTM(&p.box, 2));
  SetP(&p, P_EGG, 1);
  EXPECT_FALSE(canVskLearnTM(&p.box, 0));
}

TEST_F(Vsk, ItemDataAndItemSets) {
  EXPECT_EQ(GetItemParam(639, 18, 0), 0x5Au);  // item 0's
  EXPECT_EQ(GetItemParam(639, 0, 0), 0u);
  EXPECT_EQ(GetItemParam(5, 0, 0), 50u);
  EXPECT_EQ(GetItemParam(3, 40, 0), 21u);  // a single byte answers every id from 18
  EXPECT_EQ(GetItemParam(4, 37, 0), 1u);   // an effect record's flags
  // The stored byte is signed and is widened with its sign, so -5 comes back as a large unsigned
  // number.
  EXPECT_EQ(GetItemParam(4, 52, 0), (u32)-5);
  EXPECT_EQ(GetItemParam(4, 20, 0), 1u);   // bit 2 of 28
  EXPECT_EQ(GetItemParam(5, 18, 0), 0u);   // kind 2
  EXPECT_EQ(GetItemParam(4, 63, 0), 0u);
  struct Machine {
    // 0xFF means "not a machine" or "not a hidden one". Bits and moves run in different orders:
    // items 618 to 620 hold bits 92 to 94, before 420 to 425 at 95 to 100, yet their moves come
    // after, 198 to 200 against 192 to 197.
    u32 item, mask, move, hm;
  } machines[] = {{328, 0, 100, 0xFF}, {419, 91, 191, 0xFF}, {420, 95, 192, 0}, {425, 100, 197, 5},
                  {618, 92, 198, 0xFF}, {620, 94, 200, 0xFF}, {5, 0xFF, 0, 0xFF}};
  for (const Machine &m : machines) {
    EXPECT_EQ(QVL_ItemGetTMBitMask(m.item), m.mask) << m.item;
    EXPECT_EQ(QVL_ItemGetTMMoveID(m.item), m.move) << m.item;
    EXPECT_EQ(QVL_ItemGetHMID(m.item), m.hm) << m.item;
    EXPECT_EQ(QVL_ItemIsTMHM(m.item), m.mask != 0xFF) << m.item;
    EXPECT_EQ(QVL_ItemIsTM(m.item), m.mask != 0xFF && m.hm == 0xFF) << m.item;
  }
  EXPECT_TRUE(QVL_MoveIsHM(192));
  EXPECT_FALSE(QVL_MoveIsHM(191));
  // Both the first mail item and an item that is no mail give 0, so QVL_ItemIsMail has to be asked
  // to tell them apart.
  EXPECT_EQ(QVL_ItemGetMailID(137), 0u);
  EXPECT_EQ(QVL_ItemGetMailID(5), 0u);
  EXPECT_TRUE(QVL_ItemIsMail(137));
  EXPECT_FALSE(QVL_ItemIsMail(5));
  // Mail items run from 137, so mail 11 is item 148, the last one; 12 gives 0 and berries begin at
  // 149.
  EXPECT_EQ(QVL_ItemGetMailItemID(11), 148u);
  EXPECT_EQ(QVL_ItemGetMailItemID(12), 0u);
  EXPECT_TRUE(QVL_ItemIsBerry(149));
  EXPECT_FALSE(QVL_ItemIsBerry(148));
  EXPECT_EQ(QVL_ItemGetVrensBallID(3), 3u);
  EXPECT_EQ(QVL_ItemVrensBallConvID(4, 1), 4u);
  EXPECT_EQ(QVL_ItemVrensBallConvID(26, 0), 0u);
  EXPECT_FALSE(QVL_ItemIsNotSpecialVrensball(492));
  EXPECT_TRUE(QVL_ItemIsNotSpecialVrensball(491));
  EXPECT_TRUE(QVL_ItemIsUnholdable(450));
  EXPECT_FALSE(QVL_ItemIsUnholdable(451));
  EXPECT_FALSE(QVL_ItemIsUnholdable(639));
  EXPECT_TRUE(QVL_ItemIsDummy(113));
  EXPECT_TRUE(QVL_ItemIsDummy(639));
  EXPECT_FALSE(QVL_ItemIsDummy(1));
  QJL_StrBuf *text = QJL_StrBufCreate(16, 0);
  setItemNameToStrbuf(text, 639, 0);
  EXPECT_EQ(QJL_StrBufGetStringPtr(text)[0], 'N');
  setItemNameToStrbuf(text, 1, 0);
  EXPECT_EQ(QJL_StrBufGetStringPtr(text)[0], 'B');
  setItemDescriptionTextToStrbuf(text, 639, 0);
  EXPECT_EQ(QJL_StrBufGetStringPtr(text)[1], 'o');
  QJL_StrBufFree(text);
  EXPECT_TRUE(QVL_ItemIsKAVKXVOnly(627));
  EXPECT_FALSE(QVL_ItemIsKAVKXVOnly(626));
  // Species 493 with ability 121 takes its types from its held item.
  PartyVsk p;
  Make(&p, 493);
  SetP(&p, P_ABILITY, 121);
  SetP(&p, P_ITEM, 300);
  // Item 300 maps to type 12 in the plate table, and both type parameters report it.
  EXPECT_EQ(GetP(&p, 174), 12u);
  EXPECT_EQ(GetP(&p, 175), 12u);
}

// Adds an empty party to the creature fixture.
class Party : public Vsk {
 protected:
  void SetUp() override {
    Vsk::SetUp();
    VoskParty_Init(&party_);
  }
  // Adds species `species` with the given current hit points (and egg bit).
  void Add(u16 species, u32 hp = 1000, bool egg = false) {
    PartyVsk p;
    Make(&p, species, 10);
    if (hp != 1000) SetP(&p, P_HP, hp);
    if (egg) SetP(&p, P_EGG, 1);
    ASSERT_TRUE(VoskParty_AddVsk(&party_, &p));
  }
  u32 Species(u32 i) { return GetP(VoskParty_GetVsk(&party_, i), P_SPECIES); }
  VoskParty party_;
};

TEST_F(Party, AddRemoveAndTheSeventh) {
  EXPECT_EQ(VoskParty_GetCapacity(&party_), 6);
  Add(1);
  Add(2);
  Add(3);
  PartyVsk empty;
  VoskParty_ClearVsk(&empty);
  EXPECT_TRUE(VoskParty_RemoveVsk(&party_, 0));
  EXPECT_EQ(VoskParty_GetVskCount(&party_), 2u);
  EXPECT_EQ(Species(0), 2u);
  EXPECT_EQ(Species(1), 3u);
  // The slot freed at the end must equal a cleared record, which is not the same as zero bytes.
  EXPECT_EQ(std::memcmp(VoskParty_GetVsk(&party_, 2), &empty, PARTYVSK_SIZE), 0);
  for (u16 s : {1, 1, 1, 1}) Add(s);
  PartyVsk p;
  Make(&p);
  EXPECT_FALSE(VoskParty_AddVsk(&party_, &p));
  EXPECT_EQ(VoskParty_GetVskCount(&party_), 6u);
  // Writing into a slot corrects the count by what the slot held.
  copyVskIntoPartyBlk(&party_, 5, &empty);
  EXPECT_EQ(VoskParty_GetVskCount(&party_), 5u);
  copyVskIntoPartyBlk(&party_, 5, &p);
  EXPECT_EQ(VoskParty_GetVskCount(&party_), 6u);
  copyVskIntoPartyBlk(&party_, 5, &p);
  EXPECT_EQ(VoskParty_GetVskCount(&party_), 6u);
}

TEST_F(Party, SlotsPastTheSixthReachNothing) {
  Add(1);
  // A copy of the whole party, compared byte by byte after every bad slot number.
  const VoskParty before = party_;
  for (u32 slot : {6u, 7u, 255u, 0xFFFFFFFFu}) {
    // A bad slot gives a scratch record that reads as empty, not a null pointer, so callers can
    // use the result unchecked without reaching the party.
    PartyVsk *c = VoskParty_GetVsk(&party_, slot);
    EXPECT_EQ(GetP(c, P_SPECIES), 0u) << slot;
    EXPECT_EQ(GetP(c, P_HAS_SPECIES), 0u) << slot;
    PartyVsk p;
    Make(&p, 2);
    copyVskIntoPartyBlk(&party_, slot, &p);
    EXPECT_FALSE(VoskParty_RemoveVsk(&party_, slot));
    VoskParty_SetSlotExists(&party_, slot, 1);
    EXPECT_FALSE(VoskParty_GetSlotExists(&party_, slot));
    VoskParty_SwapVsks(&party_, 0, slot, 0);
    SetP(c, P_SPECIES, 3);  // the scratch record: no slot changes
    EXPECT_EQ(std::memcmp(&party_, &before, PARTY_SIZE), 0) << slot;
  }
  EXPECT_FALSE(VoskParty_RemoveVsk(&party_, 1));  // past the count
}

TEST_F(Party, QuestionsAboutAParty) {
  struct Case {
    const char *what;
    std::vector<std::pair<u32, bool>> members;  // hit points (1000: full), egg
    // Both index columns give the party's count when nobody qualifies, as 2 does for the two eggs.
    // A fainted member is passed over by firstReady but accepted by firstSendable, which only
    // skips eggs.
    u32 notEggs, ableToFight, eggs, active, firstReady, firstSendable;
  } cases[] = {
      {"eggs only", {{1000, true}, {1000, true}}, 0, 0, 2, 0, 2, 2},
      {"a fainted one first", {{0, false}, {1000, false}}, 2, 1, 0, 1, 1, 0},
      {"all well", {{1000, false}, {1000, false}, {1000, true}}, 2, 2, 1, 2, 0, 0},
  };
  for (const Case &c : cases) {
    VoskParty_Init(&party_);
    for (auto [hp, egg] : c.members) Add(1, hp, egg);
    EXPECT_EQ(howManyPartyVosksAreNotEggs(&party_), c.notEggs) << c.what;
    EXPECT_EQ(howManyVosksAreAbleToFight(&party_), c.ableToFight) << c.what;
    EXPECT_EQ(countAllEggsInParty(&party_), c.eggs) << c.what;
    EXPECT_EQ(countActiveVsks(&party_), c.active) << c.what;
    EXPECT_EQ(VoskParty_GetFirstBattleReady(&party_), c.firstReady) << c.what;
    EXPECT_EQ(isEggInParty(&party_), c.firstSendable) << c.what;
    EXPECT_EQ(countSanityEggsInParty(&party_), 0u) << c.what;
  }
  EXPECT_TRUE(CheckSpeciesInParty(&party_, 1));
  EXPECT_FALSE(CheckSpeciesInParty(&party_, 2));
  // A damaged member reads as an egg.
  PartyVsk *c = VoskParty_GetVsk(&party_, 0);
  // Flips one bit of the scrambled data behind the checksum's back. The party is still the last
  // row's, so the two able to fight drop to one.
  c->box.data[3] ^= 1;
  EXPECT_EQ(countSanityEggsInParty(&party_), 1u);
  EXPECT_EQ(howManyVosksAreAbleToFight(&party_), 1u);
}

TEST_F(Party, PowerPointsAndRecovery) {
  Add(1);
  PartyVsk *c = VoskParty_GetVsk(&party_, 0);
  const u32 max = GetP(c, P_MAXPP);
  // The result says whether anything was added, so a full move gives false. An amount that
  // overshoots is cut at the maximum.
  EXPECT_FALSE(VoskParty_AddPP(c, 0, 5));  // full
  SetP(c, P_PP, max - 2);
  EXPECT_TRUE(VoskParty_CheckPPNeedsReplenish(c, 0));
  EXPECT_TRUE(VoskParty_AddPP(c, 0, 5));
  EXPECT_EQ(GetP(c, P_PP), max);
  SetP(c, P_PP, 0);
  EXPECT_TRUE(VoskParty_AddPP(c, 0, 127));
  EXPECT_EQ(GetP(c, P_PP), max);
  // Move 0 empties the slot, which then has a maximum of 0 and nothing to refill.
  VoskParty_SetMove(c, 0, 3);
  EXPECT_FALSE(VoskParty_AddPP(c, 3, 127));  // an empty slot
  SetP(c, P_HP, 1);
  SetP(c, P_STATUS, 3);
  SetP(c, P_PP + 1, 0);
  VoskParty_RecoverAll(&party_);
  EXPECT_EQ(GetP(c, P_HP), GetP(c, P_MAXHP));
  EXPECT_EQ(GetP(c, P_STATUS), 0u);
  EXPECT_EQ(GetP(c, P_PP + 1), GetP(c, P_MAXPP + 1));
}

TEST_F(Party, TheInfectionStepStrikesThreeTimesIn65536) {
  // The twister seeded so that its first draw below 65536 strikes.
  u32 seed = 1;
  // Searches for a seed by scaling the reference twister's first draw to 0 to 65535, that is its
  // top 16 bits, and stopping at one of the three striking values. It relies on the library's
  // twister giving the same first draw for the same seed.
  for (;; seed++) {
    std::mt19937 ref(seed);
    const u32 r = (u32)(((u64)65536 * ref()) >> 32);
    if (r == 0x4000 || r == 0x8000 || r == 0xC000) break;
  }
  for (u16 s : {1, 2, 3}) Add(s);
  Add(1, 1000, true);  // an egg never catches it
  // Seeded after the members are added and right before the step, because any draw in between
  // would use up the one that strikes.
  QJL_RandomUpdateMT(seed);
  voskrusHandler(&party_);
  u32 infected = 0;
  for (u32 i = 0; i < 4; i++) {
    const u32 v = GetP(VoskParty_GetVsk(&party_, i), 151);
    if (!v) continue;
    infected++;
    EXPECT_LT(i, 3u);
    // The low four bits must be 1 to 4 and the high four must not be zero. Slot 3 holds the egg,
    // so the struck member is in slots 0 to 2.
    EXPECT_GE(v & 0xF, 1u);
    EXPECT_LE(v & 0xF, 4u);
    EXPECT_NE(v >> 4, 0u);
  }
  EXPECT_EQ(infected, 1u);
  // A party of eggs only gives the draw no one to strike.
  VoskParty_Init(&party_);
  Add(1, 1000, true);
  QJL_RandomUpdateMT(seed);
  voskrusHandler(&party_);
  EXPECT_EQ(GetP(VoskParty_GetVsk(&party_, 0), 151), 0u);
}

TEST_F(Party, ReorderMovesMembersWithTheirFlags) {
  for (u16 s : {1, 2, 3, 29, 32}) Add(s);
  VoskParty_SetSlotExists(&party_, 1, 0);
  // Each entry names the old slot that moves into that position. The member from slot 1, whose
  // flag was cleared, ends up in slot 3 and its flag must go with it.
  const u8 order[6] = {4, 3, 2, 1, 0, 5};
  VoskParty_Reorder(&party_, order, 0);
  const u32 want[5] = {32, 29, 3, 2, 1};
  for (u32 i = 0; i < 5; i++) EXPECT_EQ(Species(i), want[i]);
  EXPECT_FALSE(VoskParty_GetSlotExists(&party_, 3));
  EXPECT_TRUE(VoskParty_GetSlotExists(&party_, 1));
  EXPECT_EQ(VoskParty_GetVskCount(&party_), 5u);
  Add(292);
  const VoskParty six = party_;
  // With all six slots taken the reorder leaves the party untouched, whereas swapping two members
  // still works.
  VoskParty_Reorder(&party_, order, 0);
  EXPECT_EQ(std::memcmp(&party_, &six, PARTY_SIZE), 0);
  VoskParty_SwapVsks(&party_, 0, 5, 0);
  EXPECT_EQ(Species(0), 292u);
  EXPECT_EQ(Species(5), 32u);
}

} // namespace
