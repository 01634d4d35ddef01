// The kit's creature, deposit record and trade station block read back
// through the engine's own getters: every written field and the checksum.
#include <cstring>
#include <vector>

#include "m2_test.h"
#include "kit_world_trade_record.h"
#include "m2/vsk.h"
#include "m2/world_trade.h"
#include "m2/world_trade_data.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace world_trade_kit_record_test {
namespace {

// Checks byte images built by the test kit against the engine's own reading of them. Each image is
// copied with memcpy into an engine struct and read back through getters or plain struct fields,
// then compared with the kit value it was made from. ExpectFields is the shared core: it runs on a
// bare creature, on the one inside a deposit record and on the one taken out of a station block.
// The heaps and table area set up first belong to the engine side of that reading.
class WtKitRecord : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    initTableArea(0);
  }
  // Copies a whole PartyVsk without looking at the size of b, so the image must be at least that
  // long. Each call gives a fresh copy that a test may alter.
  static PartyVsk AsVsk(const m2kit::TradeBytes &b) {
    PartyVsk c;
    std::memcpy(&c, b.data(), sizeof c);
    return c;
  }
  // The kit's fields as the engine reads them.
  static void ExpectFields(PartyVsk *c, const m2kit::KitVsk &v) {
    EXPECT_EQ(VoskParty_GetParam(c, 0, nullptr), v.personality);
    EXPECT_EQ(VoskParty_GetParam(c, 3, nullptr), 0u) << "not marked invalid";
    EXPECT_EQ(VoskParty_GetParam(c, 5, nullptr), v.species);
    EXPECT_EQ(VoskParty_GetParam(c, 6, nullptr), v.item);
    EXPECT_EQ(VoskParty_GetParam(c, 7, nullptr), v.trainerId);
    EXPECT_EQ(VoskParty_GetParam(c, 8, nullptr), v.exp);
    EXPECT_EQ(VoskParty_GetParam(c, 9, nullptr), v.friendship);
    EXPECT_EQ(VoskParty_GetParam(c, 12, nullptr), v.language);
    for (u32 m = 0; m < 4; m++) {
      EXPECT_EQ(VoskParty_GetParam(c, 54 + m, nullptr), v.moves[m]) << m;
      EXPECT_EQ(VoskParty_GetParam(c, 58 + m, nullptr), v.pp[m]) << m;
    }
    // ivWord packs six 5-bit values, the lowest bits first: for s = 2 the shift is 10, so 3 << 10
    // reads back as 3.
    for (u32 s = 0; s < 6; s++) EXPECT_EQ(VoskParty_GetParam(c, 70 + s, nullptr), (v.ivWord >> (5 * s)) & 31) << s;
    EXPECT_EQ(VoskParty_GetParam(c, 112, nullptr), v.nature);
    EXPECT_EQ(VoskParty_GetParam(c, 119, nullptr), v.version);
    u16 nick[VSK_NAME_CHARS], trainer[VSK_TRAINER_CHARS];
    VoskParty_GetParam(c, 116, nick);
    VoskParty_GetParam(c, 142, trainer);
    // The whole buffer is compared, not just the name: with a two-character nickname, entries 2
    // onwards must all be 0xFFFF.
    for (u32 i = 0; i < VSK_NAME_CHARS; i++) EXPECT_EQ(nick[i], i < v.nickname.size() ? v.nickname[i] : 0xFFFF) << i;
    for (u32 i = 0; i < VSK_TRAINER_CHARS; i++)
      EXPECT_EQ(trainer[i], i < v.trainerName.size() ? v.trainerName[i] : 0xFFFF) << i;
    EXPECT_EQ(VoskParty_GetParam(c, 150, nullptr), v.metPlace);
    EXPECT_EQ(VoskParty_GetParam(c, 152, nullptr), v.ball);
    EXPECT_EQ(VoskParty_GetParam(c, 153, nullptr), v.metLevel);
    EXPECT_EQ(VoskParty_GetParam(c, 158, nullptr), v.level);
    EXPECT_EQ(VoskParty_GetParam(c, 160, nullptr), v.hp);
    for (u32 s = 0; s < 6; s++) EXPECT_EQ(VoskParty_GetParam(c, 161 + s, nullptr), v.stats[s]) << s;
  }
};

// Personalities whose block orders differ (rows 0, 14, 23 and a repeated
// row 31), each scrambled and plain.
TEST_F(WtKitRecord, AKitCreatureReadsBackInEveryBlockOrderAndItsChecksumHolds) {
  for (u32 row : {0u, 14u, 23u, 31u}) {
    for (bool scramble : {true, false}) {
      SCOPED_TRACE(testing::Message() << "row " << row << (scramble ? " scrambled" : " plain"));
      m2kit::KitVsk v = m2kit::KitDepositedVsk();
      // The row sits in bits 13 to 17 above a fixed low part: row 14 gives 0x1C000 | 0x5A =
      // 0x1C05A.
      v.personality = row << 13 | 0x5A;
      v.moves[3] = 33, v.pp[3] = 7, v.nature = 3, v.language = 1;
      // Six different values, so two swapped slots can't pass unnoticed.
      v.ivWord = 1 | 2 << 5 | 3 << 10 | 4 << 15 | 5 << 20 | 6 << 25;
      const m2kit::TradeBytes bytes = m2kit::KitVskImage(v, scramble);
      PartyVsk c = AsVsk(bytes);
      ExpectFields(&c, v);
      // The checks below compare scrambled bytes with unscrambled ones, so a plain image is done
      // after its fields.
      if (!scramble) continue;
      // Scrambled, the blocks aren't readable as they stand; plain, the
      // checksum is the data area's sum.
      PartyVsk plain = c;
      // Only the copy is unscrambled; c has to stay as it was for the memcmp below.
      ASSERT_TRUE(VoskParty_DecryptVsk(&plain));
      EXPECT_EQ(QVL_CryptoGenKey(plain.box.data, VSK_DATA_AREA), plain.box.checksum);
      EXPECT_NE(std::memcmp(plain.box.data, c.box.data, VSK_DATA_AREA), 0);
      // A flipped byte fails the checksum: the engine marks it invalid.
      PartyVsk bad = AsVsk(bytes);
      // XOR flips one bit, so the byte changes whatever it held; storing a constant could happen
      // to match it.
      bad.box.data[17] ^= 0x40;
      EXPECT_EQ(VoskParty_GetParam(&bad, 5, nullptr), (u32)SPECIES_EGG);
    }
  }
}

TEST_F(WtKitRecord, TheDepositRecordAndStationBlockHoldTheirFieldsWhereTheEngineReadsThem) {
  const m2kit::KitTradeRecord r = m2kit::KitDepositRecord();
  const m2kit::TradeBytes bytes = m2kit::KitTradeRecordImage(r);
  // Fatal on purpose: the memcpy below reads sizeof d bytes from this image.
  ASSERT_EQ(bytes.size(), sizeof(XvwTrData));
  XvwTrData d;
  std::memcpy(&d, bytes.data(), sizeof d);
  ExpectFields((PartyVsk *)d.vsk, r.creature);
  EXPECT_EQ(d.post_simple.species, r.postSpecies);
  EXPECT_EQ(d.post_simple.level, r.postLevel);
  EXPECT_EQ(d.want_simple.species, r.wish.species);
  EXPECT_EQ(d.want_simple.sex, r.wish.sex);
  EXPECT_EQ(d.want_simple.level_min, r.wish.levelMin);
  EXPECT_EQ(d.want_simple.level_max, r.wish.levelMax);
  EXPECT_EQ(d.owner_profile_id, r.profileId);
  EXPECT_EQ(d.trainer_id, r.trainerId);
  // The name is checked against literals, not against r, so a change to the kit's trainer name has
  // to be made here too.
  EXPECT_EQ(d.trainer_name[0], u'H');
  EXPECT_EQ(d.trainer_name[2], 0xFFFF);
  EXPECT_EQ(d.country, r.country);
  EXPECT_EQ(d.province, r.province);
  EXPECT_EQ(d.version, r.version);
  EXPECT_EQ(d.language, r.language);

  const m2kit::KitVsk kept = m2kit::KitDepositedVsk();
  // Every byte of the two dates differs, so swapped dates or a wrong byte order would show.
  const m2kit::TradeBytes block = m2kit::KitWorldTradeBlock(&kept, 3, 0x01020304, 0x05060708);
  ASSERT_EQ(block.size(), WorldTradeData_GetBlockSize());
  WorldTradeData w;
  std::memcpy(&w, block.data(), sizeof w);
  EXPECT_EQ(WorldTradeData_GetFlag(&w), 1u);
  EXPECT_EQ(WorldTradeData_GetReturnBox(&w), 3u);
  EXPECT_EQ(w.depositDate, 0x01020304u);
  EXPECT_EQ(w.exchangeDate, 0x05060708u);
  PartyVsk c;
  WorldTradeData_GetVsk(&w, &c);
  ExpectFields(&c, kept);
  const m2kit::TradeBytes empty = m2kit::KitWorldTradeBlock(nullptr);
  // Overwrites all of w, so the flag of 1 read earlier can't linger and the 0 comes from the empty
  // block.
  std::memcpy(&w, empty.data(), sizeof w);
  EXPECT_EQ(WorldTradeData_GetFlag(&w), 0u);
}

}  // namespace
}  // namespace world_trade_kit_record_test
