// Creature records: the fixture builder's bytes read back, empty records,
// the write rules, a damaged record turning into a bad egg, brackets, the
// block order table and the party.
#include <cstring>

#include "host/asset.h"
#include "testsupport/capture.h"
#include "creature_test.h"
#include "romfix/vskfix.h"

using namespace QZ_NS;

namespace m1_vsk_test {

// Tests reading, writing, protecting and moving creature records. Records come from the fixture
// builder's bytes, from Make or from a clear call, and Get and Set then reach single fields by
// parameter id. An access opens a closed record and closes it again, unless an outer decrypt
// bracket is already open, so several tests compare the closed bytes before and after. The Party
// tests go on to slots, whose order and count must hold through adding, swapping, removing and
// overwriting.
class CreatureRecord : public m1test::CreatureTest {
 protected:
  static PartyVsk FromBytes(const romfix::Bytes &b) {
    PartyVsk r;
    EXPECT_EQ(b.size(), sizeof r);
    std::memcpy(&r, b.data(), sizeof r);
    return r;
  }
  static romfix::VskFields Fields() {
    romfix::VskFields f;
    // The row is bits 13 to 17 of the personality: the low half 0xE5A7 has 111 in its top three
    // bits and 0x1234 ends in 00, which makes 7.
    f.personality = 0x1234E5A7;  // order row 7
    f.species = 1, f.item = 700, f.trainerId = 0x00010002, f.exp = 1000;
    f.friendship = 70, f.ability = 65;
    f.effort[1] = 100, f.effort[2] = 200, f.effort[3] = 100;
    f.moves[0] = 3, f.pp[0] = 12, f.ppUps[0] = 2;
    // Six 5-bit values share this word: 31 goes to the first and 7 to the last, read back as ids
    // 70 and 75. Bit 31, set below, is the nickname flag behind id 117.
    f.ivWord = 31 | 7u << 25;
    f.nickname = u"ZIP";
    f.ivWord |= 1u << 31;
    f.trainerName = u"OWNER";
    f.level = 10, f.hp = 20, f.stats[0] = 30, f.stats[5] = 25;
    return f;
  }
};

TEST_F(CreatureRecord, ReadsTheFixtureBuildersRecordByParameter) {
  PartyVsk r = FromBytes(romfix::VskRecord(Fields(), romfix::M1VskStream()));
  // The bytes are copied before the first read, since this copy is what proves that reading left
  // the record unchanged.
  const romfix::Bytes closed(reinterpret_cast<u8 *>(&r), reinterpret_cast<u8 *>(&r) + sizeof r);
  struct Case {
    u32 id, value;
  } cases[] = {{5, 1},     {6, 0},   {7, 0x00010002}, {8, 1000}, {9, 70},  {10, 65}, {14, 100}, {15, 200},
               {54, 3},    {58, 12}, {62, 2},         {66, 18},  {70, 31}, {75, 7},  {117, 1},  {158, 10},
               {160, 20},  {161, 30}, {166, 25},      {168, 1},  {169, 1}, {171, 1}, {76, 0},   {3, 0}};
  for (const Case &c : cases) EXPECT_EQ(Get(&r, c.id), c.value) << c.id;
  EXPECT_EQ(QVL_VskGetParam(&r.box, 158, nullptr), 10u);  // computed from 1000 experience
  // Id 168 is 1 through the party record but 0 through its box part alone.
  EXPECT_EQ(QVL_VskGetParam(&r.box, 168, nullptr), 0u);
  EXPECT_EQ(Nickname(&r), u"ZIP");
  // Every access opens and closes: the bytes are as the builder left them.
  EXPECT_EQ(std::memcmp(&r, closed.data(), sizeof r), 0);
}

TEST_F(CreatureRecord, EmptyRecordsOpenWithTheirChecksum) {
  BoxVsk box;
  QVL_VskInit(&box);
  EXPECT_EQ(QVL_VskGetParam(&box, 5, nullptr), 0u);
  // Id 3 is the bad-egg mark; 0 shows that the cleared record passed its checksum when opened.
  EXPECT_EQ(QVL_VskGetParam(&box, 3, nullptr), 0u);
  EXPECT_EQ(QVL_VskGetParam(&box, 4, nullptr), 0u);
  PartyVsk party;
  VoskParty_ClearVsk(&party);
  EXPECT_EQ(Get(&party, 158), 0u);
  EXPECT_EQ(Get(&party, 169), 0u);
  EXPECT_EQ(Get(&party, 3), 0u);
}

TEST_F(CreatureRecord, WritesFollowTheFieldRules) {
  PartyVsk r = m1test::CreatureTest::Make(1, 5);
  // Effort values: the six stay within 510 and each within 255.
  for (auto [others, wanted, stored] : {std::tuple{400u, 300u, 110u}, {0u, 300u, 255u}}) {
    // All six are cleared first, or the last round's values would count towards the total. With
    // 400 in two others, 510 - 400 leaves 110; with none, the limit of 255 applies.
    for (u32 s = 0; s < 6; s++) Set(&r, 13 + s, 0);
    Set(&r, 14, others / 2);
    Set(&r, 15, others / 2);
    Set(&r, 13, wanted);
    EXPECT_EQ(Get(&r, 13), stored) << others;
  }
  Set(&r, 6, 626);
  // Item 627 is past the last valid one, so the write is dropped and 626 stays.
  Set(&r, 6, 627);
  EXPECT_EQ(Get(&r, 6), 626u);
  // Individual values come in the creation order and are kept in storage order.
  const u32 packed = 1 | 2 << 5 | 3 << 10 | 4 << 15 | 5 << 20 | 6 << 25;
  Set(&r, 172, packed);
  // The sixth value, Speed, moves to fourth place and the two after it shift up by one: 1, 2, 3,
  // 4, 5, 6 is stored as 1, 2, 3, 6, 4, 5.
  EXPECT_EQ(Get(&r, 172), 1u | 2 << 5 | 3 << 10 | 6 << 15 | 4 << 20 | 5 << 25);
  EXPECT_EQ(Get(&r, 73), 6u);  // Speed
  // Form keeps five bits, the level met seven; ribbons are bits.
  Set(&r, 111, 0x25);
  EXPECT_EQ(Get(&r, 111), 5u);
  Set(&r, 153, 200);
  // Only the low seven bits are kept: 200 - 128 = 72.
  EXPECT_EQ(Get(&r, 153), 72u);
  for (u32 ribbon : {25u, 53u, 77u, 108u, 120u, 140u}) {
    Set(&r, ribbon, 7);
    EXPECT_EQ(Get(&r, ribbon), 1u) << ribbon;
  }
  EXPECT_TRUE(VoskParty_CheckAnyRibbon(&r));
  // A nickname equal to the species' name is no nickname; 177 keeps the flag.
  const u16 same[11] = {'S', 'P', '1', 0xFFFF}, other[11] = {'Q', 0xFFFF};
  Set(&r, 116, Ptr(other));
  EXPECT_EQ(Get(&r, 117), 1u);
  Set(&r, 116, Ptr(same));
  EXPECT_EQ(Get(&r, 117), 0u);
  Set(&r, 177, Ptr(other));
  EXPECT_EQ(Get(&r, 117), 0u);
  EXPECT_EQ(Nickname(&r), u"Q");
  // The sex is the species', whatever is written; species 1's ratio is 31.
  Set(&r, 0, 0x00002010);
  Set(&r, 110, 0);
  EXPECT_EQ(Get(&r, 110), 1u);
  EXPECT_EQ(Get(&r, 175), 3u);  // second type of species 1
}

TEST_F(CreatureRecord, ADamagedRecordIsABadEggThatTakesNoWrites) {
  romfix::VskFields f = Fields();
  romfix::Bytes bytes = romfix::VskRecord(f, romfix::M1VskStream());
  // One bit is flipped after the builder has computed the checksum, so the sum no longer matches
  // when the record is opened.
  bytes[40] ^= 0x10;
  PartyVsk r = FromBytes(bytes);
  EXPECT_EQ(Get(&r, 5), 650u);
  EXPECT_EQ(Get(&r, 76), 1u);
  EXPECT_EQ(Get(&r, 3), 1u);
  EXPECT_EQ(Nickname(&r), u"BAD EGG");
  // Whatever experience the damaged data gives serves as the reference; what counts is that the
  // write does not change it.
  const u32 exp = Get(&r, 8);
  Set(&r, 8, exp + 5);
  Set(&r, 160, 1);
  EXPECT_EQ(Get(&r, 8), exp);
  EXPECT_EQ(Get(&r, 160), 20u);
  EXPECT_EQ(Get(&r, 5), 650u);  // closed again with a matching checksum, still marked
}

TEST_F(CreatureRecord, OnlyTheOutermostBracketCloses) {
  PartyVsk r = m1test::CreatureTest::Make(1, 5);
  const PartyVsk closed = r;
  // The result is the token for closing: TRUE means this call opened the record, FALSE that it was
  // open already. Closing with FALSE therefore leaves it open for the outer bracket.
  EXPECT_TRUE(VoskParty_DecryptVsk(&r));
  EXPECT_FALSE(VoskParty_DecryptVsk(&r));
  EXPECT_EQ(Get(&r, 5), 1u);  // reads inside the bracket leave it open
  EXPECT_FALSE(VoskParty_EncryptVsk(&r, FALSE));
  EXPECT_EQ(Get(&r, 1), 1u);
  EXPECT_TRUE(VoskParty_EncryptVsk(&r, TRUE));
  EXPECT_EQ(std::memcmp(&r, &closed, sizeof r), 0);
  EXPECT_TRUE(QVL_VskDecrypt(&r.box));
  EXPECT_FALSE(QVL_VskDecrypt(&r.box));
  EXPECT_TRUE(QVL_VskReEncrypt(&r.box, TRUE));
  EXPECT_EQ(std::memcmp(&r, &closed, sizeof r), 0);
}

TEST_F(CreatureRecord, AnOrderRowThatIsNoPermutationReadsInThePlainOrder) {
  u32 size = 0;
  u8 *table = (u8 *)PORT_AssetTestFind("KXAO", "vsk_blockShufLUT", &size);
  ASSERT_EQ(size, 128u);
  // A row lists the byte offsets of the four 32-byte blocks. This one names 96 twice and 200 is no
  // block start, so following it would mix up or overrun blocks.
  const u8 bad[4] = {0, 96, 96, 200};
  std::memcpy(table + 4 * 7, bad, 4);
  romfix::VskFields f = Fields();
  f.personality = 7u << 13;  // row 7, written in the plain order
  CaptureStderr();
  PartyVsk r;
  VoskParty_ClearVsk(&r);
  // The personality goes in first, because it selects the row used by the writes that follow;
  // stderr is captured from before that point.
  Set(&r, 0, f.personality);
  Set(&r, 5, 9);
  Set(&r, 150, 77);
  const std::string err = CapturedStderr();
  EXPECT_EQ(Get(&r, 5), 9u);
  EXPECT_EQ(Get(&r, 150), 77u);
  ASSERT_TRUE(QVL_VskDecrypt(&r.box));
  u16 species, place;
  // With the record open, the raw bytes show the plain order: species at the start of the first
  // block and place at byte 24 of the fourth, which begins at 96.
  std::memcpy(&species, r.box.data + 0, 2);
  std::memcpy(&place, r.box.data + 96 + 24, 2);
  EXPECT_EQ(species, 9);
  EXPECT_EQ(place, 77);
  EXPECT_NE(err.find("qzport: vsk_blockShufLUT row 7 (0 96 96 200) is no order of the four blocks"), std::string::npos)
      << err;
}

class Party : public m1test::CreatureTest {};

TEST_F(Party, AddRemoveSwapAndCountKeepTheSlotsPacked) {
  VoskParty *party = VoskParty_Create(0);
  EXPECT_EQ(VoskParty_GetCapacity(party), 6);
  EXPECT_EQ(VoskParty_GetVskCount(party), 0);
  for (s32 i = 0; i < 6; i++) EXPECT_EQ(Get(VoskParty_GetVsk(party, i), 5), 0u);
  for (u32 species : {1u, 2u, 3u, 29u, 32u, 292u}) {
    PartyVsk r = Make(species, 5);
    EXPECT_TRUE(VoskParty_AddVsk(party, &r));
  }
  PartyVsk seventh = Make(1, 5);
  EXPECT_FALSE(VoskParty_AddVsk(party, &seventh));
  EXPECT_EQ(VoskParty_GetVskCount(party), 6);
  EXPECT_EQ(party->slotFlags, 0x3F);
  VoskParty_SetSlotExists(party, 2, FALSE);
  // The existence flag moves with its creature: slot 2's cleared flag is now found at slot 0.
  EXPECT_TRUE(VoskParty_SwapVsks(party, 0, 2, 0));
  EXPECT_EQ(Get(VoskParty_GetVsk(party, 0), 5), 3u);
  EXPECT_FALSE(VoskParty_GetSlotExists(party, 0));
  EXPECT_TRUE(VoskParty_GetSlotExists(party, 2));
  // The order is now 3, 2, 1, 29, 32, 292. Removing slot 1 drops species 2, moves the rest up and
  // leaves slot 5 empty.
  EXPECT_TRUE(VoskParty_RemoveVsk(party, 1));
  EXPECT_EQ(VoskParty_GetVskCount(party), 5);
  EXPECT_EQ(Get(VoskParty_GetVsk(party, 1), 5), 1u);
  EXPECT_EQ(Get(VoskParty_GetVsk(party, 5), 5), 0u);
  EXPECT_FALSE(VoskParty_GetSlotExists(party, 0));  // flags stay where they were
  EXPECT_TRUE(CheckSpeciesInParty(party, 292));
  EXPECT_FALSE(CheckSpeciesInParty(party, 2));
  // Overwriting: another creature keeps the count, a cleared record lowers it.
  PartyVsk other = Make(2, 5), cleared;
  VoskParty_ClearVsk(&cleared);
  copyVskIntoPartyBlk(party, 0, &other);
  EXPECT_EQ(VoskParty_GetVskCount(party), 5);
  copyVskIntoPartyBlk(party, 4, &cleared);
  EXPECT_EQ(VoskParty_GetVskCount(party), 4);
  QJL_HeapFree(party);
}

TEST_F(Party, SlotsPastSixAndADamagedCountReachNoSlot) {
  VoskParty *party = VoskParty_Create(0);
  PartyVsk r = Make(1, 5);
  VoskParty_AddVsk(party, &r);
  const VoskParty before = *party;
  // Slot 6 does not exist, yet the call returns a record that can be read as empty and whose
  // writes never reach the party.
  Set(VoskParty_GetVsk(party, 6), 5, 2);
  EXPECT_EQ(Get(VoskParty_GetVsk(party, 6), 5), 0u);
  copyVskIntoPartyBlk(party, 7, &r);
  EXPECT_FALSE(VoskParty_SwapVsks(party, 0, 6, 0));
  VoskParty_SetSlotExists(party, 9, TRUE);
  EXPECT_FALSE(VoskParty_GetSlotExists(party, 9));
  EXPECT_EQ(std::memcmp(party, &before, sizeof before), 0);
  party->count = 40;
  // The stored count is limited to the capacity on reading, so loops over the party stay within
  // six slots. The five empty ones count as not eggs.
  EXPECT_EQ(VoskParty_GetVskCount(party), 6);
  EXPECT_EQ(howManyPartyVosksAreNotEggs(party), 6);
  QJL_HeapFree(party);
}

TEST_F(Party, QueriesAndHealing) {
  VoskParty *party = VoskParty_Create(0);
  PartyVsk egg = Make(1, 5), fainted = Make(2, 5), fine = Make(32, 5);
  Set(&egg, 76, 1);
  Set(&fainted, 160, 0);
  for (PartyVsk *r : {&egg, &fainted}) VoskParty_AddVsk(party, r);
  // With nobody fit to fight the result is the member count, 2. After the healthy creature joins
  // as member 2 the same number is a real slot, so callers must compare it with the count.
  EXPECT_EQ(VoskParty_GetFirstBattleReady(party), 2);
  EXPECT_EQ(isEggInParty(party), 1);
  EXPECT_EQ(countAllEggsInParty(party), 1);
  EXPECT_EQ(countSanityEggsInParty(party), 0);
  EXPECT_EQ(countActiveVsks(party), 0);
  VoskParty_AddVsk(party, &fine);
  EXPECT_EQ(howManyVosksAreAbleToFight(party), 1);
  EXPECT_EQ(VoskParty_GetFirstBattleReady(party), 2);
  // PP: move 5 has 5 PP.
  PartyVsk *r = VoskParty_GetVsk(party, 1);
  VoskParty_SetMove(r, m1kit::kMoveFivePP, 3);
  Set(r, 61, 3);
  EXPECT_TRUE(VoskParty_CheckPPNeedsReplenish(r, 3));
  // Adding 5 to 3 stops at the maximum of 5 and returns TRUE because something changed; at full PP
  // the same call returns FALSE.
  EXPECT_TRUE(VoskParty_AddPP(r, 3, 5));
  EXPECT_EQ(Get(r, 61), 5u);
  EXPECT_FALSE(VoskParty_AddPP(r, 3, 5));
  // Three PP ups raise the maximum from 5 to 8, which is where the request for 127 stops.
  Set(r, 65, 3);
  EXPECT_TRUE(VoskParty_AddPP(r, 3, 127));
  EXPECT_EQ(Get(r, 61), 8u);
  Set(r, 157, 4);
  VoskParty_RecoverAll(party);
  EXPECT_EQ(Get(r, 160), Get(r, 161));
  EXPECT_EQ(Get(r, 157), 0u);
  QJL_HeapFree(party);
}

} // namespace m1_vsk_test
