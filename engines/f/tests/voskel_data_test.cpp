// The creatures' data from the archives: move records and maximum PP,
// item ids, parameters and ranges, species records by species and form,
// experience tables and the levels they give, and the index numbers.
#include "testsupport/capture.h"

#include "f/heap.h"
#include "f/item.h"
#include "f/move_table.h"
#include "f/species_data.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::Bytes;
using ftest::VoskelTest;

namespace f_voskel_data_test {

// Compares each data reader's answers with fixed numbers, at the edges of its range as well as
// inside it. VoskelTest names the kit's archives and clears the assertion count before each case.
// A case then either reads those archives or first replaces one through WriteArchive, where a
// record's position in the list is the id it is read by. Bad ids are expected to give zero, null
// or a fallback; where a report matters, the case resets gAsserts or starts capturing stderr just
// before the call, so that earlier calls don't count.
class VoskelData : public VoskelTest {};

TEST_F(VoskelData, MaximumPPGrowsAFifthAPPUpToThree) {
  std::vector<Bytes> moves;
  // The first record, with 0 PP, only fills member 0, so 40, 5 and 35 belong to moves 1, 2 and 3.
  for (u8 pp : {0, 40, 5, 35}) {
    romfix::FMove m;
    m.pp = pp;
    moves.push_back(romfix::FMoveMember(m));
  }
  WriteArchive(VARC_MOVE_TABLE, moves);
  struct Case {
    u32 move;
    u8 ups, max;
  } cases[] = {{1, 3, 64}, {2, 3, 8}, {3, 1, 42}, {1, 7, 64}, {1, 0, 40}};
  // Each up adds a fifth of the base: 40 with three ups is 40 + 3 * 8 = 64, and 35 with one is 42.
  // Seven ups are held to three and give 64 again.
  for (const Case &c : cases) EXPECT_EQ(MoveTable_CalcMaxPP(c.move, c.ups), c.max) << c.move << "+" << (int)c.ups;
}

TEST_F(VoskelData, MoveFieldsPrioritySignedAndOutOfRange) {
  romfix::FMove m;
  m.effect = 300, m.power = 90, m.priority = -1, m.flags = 0xC0, m.contestType = 4;
  WriteArchive(VARC_MOVE_TABLE, {Bytes(16, 0), romfix::FMoveMember(m)});
  EXPECT_EQ(MoveTable_LoadParam(1, MOVEATTRIBUTE_EFFECT), 300u);
  EXPECT_EQ(MoveTable_LoadParam(1, MOVEATTRIBUTE_POWER), 90u);
  // The stored -1 must be sign-extended on its way out; read as unsigned it would come back as a
  // positive number.
  EXPECT_EQ((s32)MoveTable_LoadParam(1, MOVEATTRIBUTE_PRIORITY), -1);
  EXPECT_EQ(MoveTable_LoadParam(1, MOVEATTRIBUTE_CONTEST_TYPE), 4u);
  EXPECT_EQ(MoveTable_LoadParam(1, 12), 0u);
  // The empty slot's numbers past the archive read as zeroes, said once.
  CaptureStderr();
  EXPECT_EQ(MoveTable_LoadParam(0xFFFF, MOVEATTRIBUTE_PP), 0u);
  EXPECT_NE(CapturedStderr().find("member 65535"), std::string::npos);
}

TEST_F(VoskelData, TheWholeMoveTableComesInOneRead) {
  // MoveTable_Load gets only a pointer and no size, so the buffer has to hold MOVE_TABLE_BYTES
  // beforehand.
  std::vector<u8> table(MOVE_TABLE_BYTES);
  MoveTable_Load(table.data());
  const MoveTable *t = (const MoveTable *)table.data();
  for (u32 m : {1u, 7u, 200u, 467u}) EXPECT_EQ(MoveTable_Get(&t[m], MOVEATTRIBUTE_PP), fkit::KitMovePP(m)) << m;
}

TEST_F(VoskelData, ItemMembersAndOlderIds) {
  EXPECT_EQ(Item_FileID(0, ITEM_FILE_TYPE_ICON), 707);
  EXPECT_EQ(Item_FileID(0, ITEM_FILE_TYPE_PALETTE), 708);
  EXPECT_EQ(Item_FileID(0xFFFF, ITEM_FILE_TYPE_ICON), 709);
  EXPECT_EQ(Item_FileID(0xFFFF, ITEM_FILE_TYPE_PALETTE), 710);
  // Both ends of the id range have an icon and a palette of their own, but share member 0 for the
  // other two file types.
  for (u16 item : {0, 0xFFFF}) {
    EXPECT_EQ(Item_FileID(item, ITEM_FILE_TYPE_DATA), 0);
    EXPECT_EQ(Item_FileID(item, ITEM_FILE_TYPE_YVA_ID), 0);
  }
  EXPECT_EQ(Item_FileID(5, ITEM_FILE_TYPE_ICON), 711 + 10);
  EXPECT_EQ(Item_FileID(5, 4), 0);
  // Counting restarts here so that the single assertion expected below can only come from item
  // 468.
  ftest::gAsserts = 0;
  EXPECT_EQ(Item_FileID(468, ITEM_FILE_TYPE_DATA), 0);
  EXPECT_EQ(ftest::gAsserts, 1u);
  EXPECT_EQ(Item_FromYVAID(1005), 5);
  EXPECT_EQ(Item_FromYVAID(999), 0);
  // An id past the table reads row 0.
  ItemData *past = (ItemData *)Item_Load(900, ITEM_FILE_TYPE_DATA, 0);
  ASSERT_NE(past, nullptr);
  EXPECT_EQ(past->price, 0);
  Heap_Free(past);
  // Type 3 loads nothing and gives null, so there is no block to free, unlike the record above.
  EXPECT_EQ(Item_Load(5, 3, 0), nullptr);
}

TEST_F(VoskelData, ItemParametersByPartyUseKind) {
  EXPECT_EQ(Item_LoadParam(17, ITEM_PARAM_PRICE, 0), 170);
  EXPECT_EQ(Item_LoadParam(17, 38, 0), 1);
  EXPECT_EQ(Item_LoadParam(17, 39, 0), 0);
  EXPECT_EQ(Item_LoadParam(17, 54, 0), 20);
  EXPECT_EQ(Item_LoadParam(17, 59, 0), 0);
  // Parameters can be negative, so the result has to keep its sign.
  EXPECT_EQ(Item_LoadParam(61, 48, 0), -10);
  // Item 60 answers ids spread from 15 to 80 with one and the same value, while item 17 above
  // gives different values for 38, 39 and 54.
  for (u32 p : {15u, 30u, 48u, 58u, 80u}) EXPECT_EQ(Item_LoadParam(60, p, 0), 0x5A) << p;
  EXPECT_EQ(Item_LoadParam(50, ITEM_PARAM_HOLD_EFFECT, 0), 53);
  ItemData d{};
  // Five fields share 16 bits: type in bits 0-4, the toss flag in bit 5, the registrable flag in
  // bit 6 (left clear), field pocket in bits 7-10 and battle pocket in bits 11-15. Together they
  // make 0xACB3, and a wrong shift or mask would mix neighbours.
  d.packed = (u16)(0x13 | 1 << 5 | 9 << 7 | 0x15 << 11);
  EXPECT_EQ(Item_Get(&d, ITEM_PARAM_NATURAL_GIFT_TYPE), 0x13);
  EXPECT_EQ(Item_Get(&d, ITEM_PARAM_PREVENT_TOSS), 1);
  EXPECT_EQ(Item_Get(&d, ITEM_PARAM_IS_REGISTRABLE), 0);
  EXPECT_EQ(Item_Get(&d, ITEM_PARAM_FIELD_POCKET), 9);
  EXPECT_EQ(Item_Get(&d, ITEM_PARAM_BATTLE_POCKET), 0x15);
  d.partyUse = 2;
  EXPECT_EQ(Item_Get(&d, 15), 0);
  ItemData *table = ItemTable_Load(0);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(ItemTable_Index(table, 17)->price, 170);
  Heap_Free(table);
}

TEST_F(VoskelData, ItemIdRanges) {
  struct Case {
    u16 item;
    u8 machine, berry;
  } cases[] = {{327, 0, 178}, {328, 0, 179}, {427, 99, 22}, {428, 0, 23}, {148, 0, 255}, {149, 0, 0}};
  // Machine numbers count from item 328, so 427 gives 99; 0 means either the first machine or no
  // machine at all. Berry numbers are the id minus 149 cut to eight bits with no range check: 427
  // gives 278 - 256 = 22, and 148 wraps to 255. Callers must test the id with Item_IsBerry first.
  for (const Case &c : cases) {
    EXPECT_EQ(Item_TMHMNumber(c.item), c.machine) << c.item;
    EXPECT_EQ(Item_BerryNumber(c.item), c.berry) << c.item;
  }
  EXPECT_EQ(Item_MoveForTMHM(330), 202);
  EXPECT_EQ(Item_MoveForTMHM(428), 0);
  EXPECT_TRUE(Item_IsHMMove(292));
  EXPECT_FALSE(Item_IsHMMove(291));
  // Berry 63 is item 149 + 63 = 212, the last one; the number after it gives 0xFFFF rather than 0.
  EXPECT_EQ(Item_ForBerryNumber(64), 0xFFFF);
  EXPECT_EQ(Item_ForBerryNumber(63), 212);
  // Item 140 being type 3 puts type 0 at item 137 and type 11 at 148, the last mail, so type 12 is
  // one too many.
  EXPECT_EQ(Item_ForMailType(12), 0);
  EXPECT_EQ(Item_GetMailType(140), 3);
  EXPECT_TRUE(Item_IsMail(148));
  EXPECT_TRUE(Item_IsBerry(149));
  EXPECT_FALSE(Item_IsHerbalMedicine(33));
  EXPECT_TRUE(Item_IsHerbalMedicine(37));
}

TEST_F(VoskelData, BerryRecordsAndTheTagScreensSet) {
  // The size takes the first two bytes, low byte first: 0x012C is 300. The other attributes are
  // one byte each, which puts attribute n at offset n + 1.
  Bytes berry = {0x2C, 0x01, 3, 4, 5, 6, 10, 20, 30, 40, 50, 60};
  WriteArchive(VARC_BERRY_DATA, {Bytes(12, 0), berry, {0x10, 0x00}});
  // Item 150 is berry number 1, and so reads member 1.
  BerryData *b = BerryData_LoadDataByItemID(150, 0);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(BerryData_GetAttribute(b, BERRY_ATTRIBUTE_SIZE), 300u);
  EXPECT_EQ(BerryData_GetAttribute(b, BERRY_ATTRIBUTE_FIRMNESS), 3u);
  EXPECT_EQ(BerryData_GetAttribute(b, BERRY_ATTRIBUTE_GROWTH_4), 6u);  // attribute 4 at offset 5
  EXPECT_EQ(BerryData_GetAttribute(b, BERRY_ATTRIBUTE_SMOOTHNESS), 60u);
  EXPECT_EQ(BerryData_GetAttribute(b, 11), 0u);
  // A short record reads its missing attributes as 0.
  BerryData *s = BerryData_Load(2, 0);
  EXPECT_EQ(BerryData_GetAttribute(s, BERRY_ATTRIBUTE_SIZE), 16u);
  EXPECT_EQ(BerryData_GetAttribute(s, BERRY_ATTRIBUTE_SMOOTHNESS), 0u);
  BerryTagData *tag = BerryTagData_Alloc(0);
  // Adding takes an item id, while Contains and shownFirst use the berry number, hence the 149
  // added here. The last argument decides whether the berry becomes shownFirst; the second call
  // passes 0 and must leave 40 in place.
  BerryTagData_Add(tag, 149 + 40, 1);
  BerryTagData_Add(tag, 149 + 3, 0);
  EXPECT_TRUE(BerryTagData_Contains(tag, 40));
  EXPECT_TRUE(BerryTagData_Contains(tag, 3));
  EXPECT_FALSE(BerryTagData_Contains(tag, 4));
  EXPECT_EQ(tag->shownFirst, 40);
}

TEST_F(VoskelData, FormsSelectTheirOwnMembers) {
  struct Case {
    u32 species, form, member;
  } cases[] = {{386, 2, 497}, {386, 4, 386}, {413, 2, 500}, {487, 1, 501}, {487, 2, 487},
               {492, 1, 502}, {479, 5, 507}, {479, 6, 479}, {1, 3, 1}};
  // A form the species has leads to a separate member, as form 2 of 386 does to 497. A form it
  // lacks, such as 4 for 386 or 6 for 479, falls back to the member numbered like the species.
  for (const Case &c : cases) EXPECT_EQ(Voskel_GetFormVarcIndex(c.species, c.form), c.member) << c.species;
  EXPECT_EQ(SpeciesData_GetFormValue(fkit::kSpeciesForms, 1, SPECIES_DATA_ABILITY_1), 26u);
  EXPECT_EQ(SpeciesData_GetFormValue(fkit::kSpeciesForms, 0, SPECIES_DATA_ABILITY_1), 46u);
}

TEST_F(VoskelData, SpeciesFieldsAndAMemberPastTheArchive) {
  WriteArchive(VARC_SPECIES_DATA, {Bytes(44, 0), [] {
                                     romfix::FSpecies s;
                                     // The yields are packed into one word, HP from bit 0 and
                                     // special defense from bit 10.
                                     s.evYields = 2 | 3 << 10;
                                     // One byte holds two values: 0x85 is 5 in the low seven bits
                                     // and the no-flip flag in the top bit.
                                     s.field27 = 0x85;
                                     s.machines[3] = 0xABCD;
                                     return romfix::FSpeciesMember(s);
                                   }()});
  SpeciesData *d = SpeciesData_FromVrenSpecies(1, 0);
  EXPECT_EQ(SpeciesData_GetValue(d, SPECIES_DATA_EV_HP_YIELD), 2u);
  EXPECT_EQ(SpeciesData_GetValue(d, SPECIES_DATA_EV_SP_DEFENSE_YIELD), 3u);
  EXPECT_EQ(SpeciesData_GetValue(d, SPECIES_DATA_FIELD_27), 5u);
  EXPECT_EQ(SpeciesData_GetValue(d, SPECIES_DATA_NO_FLIP), 1u);
  EXPECT_EQ(SpeciesData_GetValue(d, SPECIES_DATA_TM_LEARNSET_MASK_4), 0xABCDu);
  EXPECT_EQ(SpeciesData_GetValue(d, 33), 0u);
  SpeciesData_Free(d);
  CaptureStderr();
  EXPECT_EQ(SpeciesData_GetSpeciesValue(7, SPECIES_DATA_BASE_HP), 0u);
  const std::string said = CapturedStderr();
  EXPECT_NE(said.find("member 7"), std::string::npos);
  // The first newline is also the last character, so exactly one line was reported.
  EXPECT_EQ(said.find('\n'), said.size() - 1);
}

TEST_F(VoskelData, LevelsFromExperienceAndTheLastLevel) {
  const u32 s = fkit::kSpeciesMixed;  // rate 0: the cube
  EXPECT_EQ(Voskel_GetSpeciesLevelAt(s, 0), 1u);
  EXPECT_EQ(Voskel_GetSpeciesLevelAt(s, 1000000), 100u);
  // Level 100 starts at 100 cubed, so one point less still counts as 99, and anything above stays
  // at 100.
  EXPECT_EQ(Voskel_GetSpeciesLevelAt(s, 999999), 99u);
  EXPECT_EQ(Voskel_GetSpeciesLevelAt(s, 0xFFFFFFFF), 100u);
  EXPECT_EQ(Voskel_GetSpeciesBaseExpAt(fkit::kSpeciesMale, 10), fkit::KitExp(1, 10));
  ftest::gAsserts = 0;
  EXPECT_EQ(Voskel_GetExpRateBaseExpAt(0, 101), 1000000u);  // reported, no read past the table
  EXPECT_EQ(ftest::gAsserts, 1u);
  Voskel z;
  Make(&z, s, 10);
  Set<u32>(&z, VOSKEL_VALUE_EXPERIENCE, 1000 + 331 / 2);  // short of halfway to level 11 (1331)
  // 331 / 2 is cut to 165, and 165 * 100 / 331 is 49.8, which is rounded down to 49.
  EXPECT_EQ(Voskel_GetPercentToNextLevel(&z), 49u);
  EXPECT_EQ(Voskel_GetExpToNextLevel(&z), 1331u - 1165u);
  EXPECT_EQ(Voskel_GetCurrentLevelBaseExp(&z), 1000u);
  Make(&z, s, 100);
  // The last level has no next one to measure against, so both answers are 0.
  EXPECT_EQ(Voskel_GetExpToNextLevel(&z), 0u);
  EXPECT_EQ(Voskel_GetPercentToNextLevel(&z), 0u);
}

TEST_F(VoskelData, IndexNumbersAndBaseSpecies) {
  EXPECT_EQ(Voskel_TarskZuvNumber(150), 150);
  EXPECT_EQ(Voskel_NationalZuvNumber(210), 210);
  // A species outside the regional index, which ends at 210, gives 0 without any message, unlike a
  // read past an archive.
  CaptureStderr();
  EXPECT_EQ(Voskel_NationalZuvNumber(211), 0);
  EXPECT_EQ(CapturedStderr(), "");
  EXPECT_EQ(Voskel_GetBaseSpeciesForBattle(fkit::kSpeciesMale), fkit::kSpeciesMixed);
  // This stays at the end because the base-species file is gone for the rest of the case; a
  // species then counts as its own base.
  std::filesystem::remove(fkit::kBaseSpeciesPath);
  EXPECT_EQ(Voskel_GetBaseSpeciesForBattle(358), 358u);  // without the file
}

} // namespace f_voskel_data_test
