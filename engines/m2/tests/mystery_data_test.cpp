// The gift record's checks: the checksum and edition mask, every bound of
// the gift's contents counted as one error, and the creature each
// creature gift builds (freed again by the check).
#include <cstring>

#include "m2_test.h"
#include "kit_gift_record.h"
#include "m2/edition.h"
#include "m2/game_data.h"
#include "m2/gift_vsk.h"
#include "m2/heap.h"
#include "m2/msgdata.h"
#include "m2/mystery_data.h"
#include "m2/player_info.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/vsk.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Checks received gift records byte by byte against a game data instance with a named player. Each
// test starts from the kit's well-formed record in rec_, overwrites single fields by offset
// through Set, and reads the outcome through Errors or the Mystery_ functions. Cases in a loop
// rebuild the record first, so one case's damage can't reach the next. Error counting and validity
// are separate questions here: the counting tests never reseal the record, while the validity test
// passes the error count in by hand.
class MysteryData : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QVL_SpeciesNamesResidentInit(0);
    initTableArea(0);
    gd_ = StartGameData();
    const u16 name[] = {'A', 'n', 'n', CHAR_EOM};
    copyTrainerName(GetGameDataPlayerInfo(gd_), name);
    rec_ = m2kit::GiftRecord();
  }
  void TearDown() override {
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  // Writes value at byte offset at. Each width other than 1 or 2 is written as 32 bits, so a table
  // row of width 0 must be skipped by the caller. The checksum is left as it was.
  void Set(u32 at, u32 width, u32 value) {
    if (width == 1) rec_[at] = (u8)value;
    else if (width == 2) m2kit::GiftPut16(rec_, at, value);
    else m2kit::GiftPut32(rec_, at, value);
  }
  u32 Errors() { return MysteryCheck_CountErrors(rec_.data(), gd_, 0); }
  GameData *gd_ = nullptr;
  m2kit::GiftBytes rec_;
};

// Bounds come in pairs around the limit: species 649 gives 0 errors and 650 gives 1. A row of
// width 0 tests the untouched record.
TEST_F(MysteryData, EveryBoundIsACheckAndTheHeapIsBackAfterEach) {
  struct Case {
    const char *what;
    u32 at, width, value, errors;
  } cases[] = {
      {"the kit's gift", 0, 0, 0, 0},
      {"species 649", 26, 2, 649, 0},
      {"species 650", 26, 2, 650, 1},
      {"species 0", 26, 2, 0, 1},
      {"level 100", 91, 1, 100, 0},
      {"level 101", 91, 1, 101, 1},
      {"held item 638", 16, 2, 638, 0},
      {"held item 639", 16, 2, 639, 1},
      {"ability 4 (drawn)", 54, 1, 4, 0},
      {"ability 5", 54, 1, 5, 1},
      {"empty nickname", 30, 2, 0, 1},
      {"empty trainer name", 74, 2, 0, 1},
      {"gift id 2047", 176, 2, 2047, 0},
      {"gift id 2048", 176, 2, 2048, 1},
      {"kind 0", 179, 1, 0, 1},
      {"kind 5", 179, 1, 5, 1},
      {"an egg", 92, 1, 1, 0},
      {"six values of 255", 67, 4, 0xFFFFFFFF, 0},
  };
  // Taken once before the loop, so a block left behind by one case also fails the cases after it.
  const u32 free = QJL_HeapGetFreeSize(0);
  const u16 blocks = QJL_HeapGetAllocationCount(0);
  for (const Case &k : cases) {
    rec_ = m2kit::GiftRecord();
    if (k.width) Set(k.at, k.width, k.value);
    // The six values take bytes 67 to 72: the 4-byte write covers 67 to 70, this one 71 and 72.
    if (k.width == 4) Set(k.at + 4, 2, 0xFFFF);
    EXPECT_EQ(Errors(), k.errors) << k.what;
    EXPECT_EQ(QJL_HeapGetFreeSize(0), free) << k.what;
    EXPECT_EQ(QJL_HeapGetAllocationCount(0), blocks) << k.what;
  }
}

TEST_F(MysteryData, TextsMustEndWithinTheirRoom) {
  // A 37-character title without its terminator is one error even when
  // all else is right; so is a text without one in its 253 characters.
  for (u32 i = 0; i < MYSTERY_TITLE_CHARS; i++) Set(MYSTERY_AT_TITLE + 2 * i, 2, 'T');
  EXPECT_EQ(Errors(), 1u);
  EXPECT_EQ(MysteryCheck_CountGiftErrors(rec_.data(), gd_, 0), 1u);
  for (u32 i = 0; i < MYSTERY_TEXT_CHARS; i++) Set(MYSTERY_AT_TEXT + 2 * i, 2, 'x');
  // The title is still unterminated, so the two errors add up.
  EXPECT_EQ(Errors(), 2u);
  EXPECT_EQ(MysteryCheck_CountGiftErrors(rec_.data(), gd_, 0), 1u) << "the text is not the gift's";
  // The last place of the title may hold the terminator.
  rec_ = m2kit::GiftRecord();
  // Fills places 0 to 35 and leaves place 36 as the kit's record has it.
  for (u32 i = 0; i + 1 < MYSTERY_TITLE_CHARS; i++) Set(MYSTERY_AT_TITLE + 2 * i, 2, 'T');
  EXPECT_EQ(Errors(), 0u);
}

// A value counts only for its own kind; the other getters give their none: 0 for the item, 48 for
// the pass power, 127 for the one-shot power. Kind 1 with value 35 shows this, as 35 would be a
// pass power under kind 3.
TEST_F(MysteryData, ItemsAndPowersHaveTheirRangesAndTheirNone) {
  struct Case {
    u32 kind;
    s32 value;
    u32 item, pass, oneShot, errors;
  } cases[] = {
      {2, 638, 638, 48, 127, 0}, {2, 1, 1, 48, 127, 0},    {2, 639, 0, 48, 127, 1}, {2, 0, 0, 48, 127, 1},
      {2, -1, 0, 48, 127, 1},    {3, 33, 0, 33, 127, 0},   {3, 38, 0, 38, 127, 0},  {3, 32, 0, 48, 127, 1},
      {3, 39, 0, 48, 127, 1},    {4, 51, 0, 48, 51, 0},    {4, 54, 0, 48, 54, 0},   {4, 50, 0, 48, 127, 1},
      {4, 55, 0, 48, 127, 1},    {1, 35, 0, 48, 127, 0},
  };
  for (const auto &k : cases) {
    rec_ = m2kit::GiftRecord();
    Set(MYSTERY_AT_KIND, 1, k.kind);
    Set(MYSTERY_AT_VALUE, 4, (u32)k.value);
    EXPECT_EQ(Mystery_GetGiftItem(rec_.data()), k.item) << k.kind << " " << k.value;
    EXPECT_EQ(Mystery_GetGiftPassPower(rec_.data()), k.pass) << k.kind << " " << k.value;
    EXPECT_EQ(Mystery_GetGiftOneShotPower(rec_.data()), k.oneShot) << k.kind << " " << k.value;
    EXPECT_EQ(Errors(), k.errors) << k.kind << " " << k.value;
  }
}

TEST_F(MysteryData, TheChecksumAndTheEditionMaskDecideValidity) {
  const bool m2 = kIsMorvane2;
  struct Case {
    u32 mask;
    bool valid;
  } cases[] = {{0, true}, {0x400000, !m2}, {0x800000, m2}, {0xC00000, true}, {0x000001, false}};
  for (const Case &k : cases) {
    rec_ = m2kit::GiftRecord();
    Set(MYSTERY_AT_MASK, 4, k.mask);
    // Sealed after the mask is written, so that a refusal comes from the mask and not from a stale
    // checksum.
    m2kit::GiftSeal(rec_);
    EXPECT_EQ(Mystery_IsRecvDataValid(rec_.data(), 0), k.valid) << std::hex << k.mask;
    EXPECT_FALSE(Mystery_IsRecvDataValid(rec_.data(), 1)) << "an error count refuses it";
  }
  rec_ = m2kit::GiftRecord();
  rec_[100] ^= 1;  // unsealed
  EXPECT_FALSE(Mystery_IsRecvDataValid(rec_.data(), 0));
}

TEST_F(MysteryData, OpenValuesAreDrawnOneByOneAndRareModeTwoIsAlwaysRare) {
  Set(8, 4, 0);  // no personality
  Set(55, 1, 2);
  // 255 marks a value as open, to be drawn when the creature is built.
  for (u32 i = 0; i < 6; i++) Set(67 + i, 1, 255);
  bool differ = false;
  for (int n = 0; n < 8; n++) {
    PartyVsk *c = Mystery_CreateGiftVoskel(rec_.data(), 0, gd_);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(VoskParty_IsRare(c));
    u32 v[6];
    for (u32 i = 0; i < 6; i++) {
      v[i] = VoskParty_GetParam(c, 70 + i, nullptr);
      EXPECT_LT(v[i], 32u);
    }
    // Gathered over all eight creatures, since one creature may draw six equal values by chance. A
    // single draw copied to all six would leave differ false.
    for (u32 i = 1; i < 6; i++) differ |= v[i] != v[0];
    // The caller owns the built creature and must free it.
    QJL_HeapFree(c);
  }
  EXPECT_TRUE(differ) << "each value is its own draw";
}

} // namespace
