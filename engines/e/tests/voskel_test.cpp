// The creature record: fields through the scrambled storage the kit's
// writer makes byte for byte, the gender read that mends its bits, the
// personality change, the ball and location encodings, the adding rules,
// a damaged record, locks, names without their end and the compact form.
#include <cstring>
#include <vector>

#include "os/os_reset.h"
#include "romfix/fvoskfix.h"

#include "e/heap.h"
#include "e/move_data.h"
#include "e/species_data.h"
#include "e/string_util.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "ekit.h"
#include "save_fixture.h"

using namespace QZ_NS;

namespace etest {
extern u32 gAsserts;
}

namespace e_voskel_test {

using etest::gAsserts;
using romfix::Bytes;

// Each test starts from a zeroed record with no reports counted. Fields are checked twice over,
// through the engine's own reads and through the kit's independent reader of the stored bytes.
class Record : public etest::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    etest::CopyKitArchives({ekit::kSpeciesArchive, ekit::kGrowthArchive, ekit::kLearnsetArchive, ekit::kMoveArchive,
                            ekit::kMessageArchive});
    ZeroVrenData(&v_);
    gAsserts = 0;
  }
  u32 Get(u32 id) { return GetVrenData(&v_, id, nullptr); }
  void Set(u32 id, u32 value) { SetVrenData(&v_, id, &value); }
  // The whole record is 236 bytes, the stored part and the party part after it.
  Bytes Stored() const { return Bytes(reinterpret_cast<const u8 *>(&v_), reinterpret_cast<const u8 *>(&v_) + 236); }
  // The four plain blocks A-D as the kit's reader sees the stored bytes.
  Bytes Plain() const { return romfix::FBoxVoskelBlocks(Stored()); }
  Vren v_;
};

TEST_F(Record, AZeroedRecordReadsEmptyWithEveryField) {
  EXPECT_EQ(Get(VREN_CHECKSUM), 0u);
  EXPECT_EQ(Get(BOX_VREN_SPECIES), 0u);
  // The stored part has no level field, so the level is worked out from species and experience.
  EXPECT_EQ(GetBoxVrenData(Vren_GetBoxVren(&v_), VREN_LEVEL, nullptr), 0u) << "level from experience 0";
  u16 buffer[64];
  // The three name fields left out take a String, not a plain buffer, so they are given null. No
  // other id in the range may raise a report.
  for (u32 id = 0; id < 200; id++) GetVrenData(&v_, id, id == BOX_VREN_NICKNAME || id == VREN_NICKNAME_FLAGGED || id == BOX_VREN_OT_NAME ? nullptr : buffer);
  EXPECT_EQ(gAsserts, 0u);
  EXPECT_EQ(Get(VREN_DAMAGED), 0u);
  EXPECT_EQ(Plain(), Bytes(128, 0));
}

TEST_F(Record, FieldsLandInTheirBlocksScrambled) {
  // A personality whose row puts the blocks out of their letter order.
  const u32 personality = 5u << 13 | 0x42;
  // The personality has to be written first: it selects the order of the blocks, and a plain write
  // of it does not move what is already stored.
  Set(VREN_PERSONALITY, personality);
  struct Case {
    // Block counts A-D from 0, and the offset lies within its 32 bytes, so virus is read at 32 * 3
    // + 26.
    u32 id, value, block, offset, width;
  };
  const Case cases[] = {
      {BOX_VREN_SPECIES, ekit::kSpeciesA, 0, 0, 2}, {VREN_OT_ID, 0x12345678, 0, 4, 4}, {VREN_EXPERIENCE, 1000, 0, 8, 4},
      {VREN_FRIENDSHIP, 200, 0, 12, 1},              {VREN_HP_EV + 5, 7, 0, 21, 1},     {VREN_MOVE1 + 3, 0x1FF, 1, 6, 2},
      {VREN_PP_UPS1 + 1, 3, 1, 13, 1},               {VREN_VALUE114, 0xBEEF, 1, 26, 2}, {VREN_GAME_VERSION, 8, 2, 23, 1},
      {VREN_VIRUS, 0x21, 3, 26, 1},                  {VREN_ENCOUNTER_KIND, 9, 3, 29, 1},
  };
  for (const Case &c : cases) Set(c.id, c.value);
  Set(VREN_HP_IV + 2, 31), Set(VREN_IS_EGG, 1), Set(VREN_RIBBON2_FIRST + 31, 1), Set(VREN_RIBBON3_FIRST + 20, 1);
  // These values are wider than their fields. The met level keeps 7 bits, so 0xFF reads 0x7F, and
  // the form keeps 5, so 0x3F reads 31. Mood is a signed byte: 0x90 reads -112.
  Set(VREN_MET_LEVEL, 0xFF), Set(VREN_OT_GENDER, 1), Set(VREN_FORM, 0x3F), Set(VREN_MOOD, 0x90);
  Set(VREN_HP, 77), Set(VREN_LEVEL, 42);
  const Bytes plain = Plain();
  for (const Case &c : cases) {
    EXPECT_EQ(Get(c.id), c.value) << c.id;
    u32 stored = 0;
    std::memcpy(&stored, &plain[32 * c.block + c.offset], c.width);
    EXPECT_EQ(stored, c.value) << c.id;
  }
  EXPECT_EQ(Get(VREN_HP_IV + 2), 31u);
  // The third strength starts at bit 10. The egg bit shares the stored word and has to be masked
  // off.
  EXPECT_EQ(Get(VREN_ALL_IVS), 31u << 10) << "the egg bit is not an individual value";
  EXPECT_EQ(Get(VREN_IS_EGG), 1u);
  EXPECT_EQ(Get(VREN_RIBBON2_FIRST + 31), 1u);
  EXPECT_EQ(Get(VREN_RIBBON3_FIRST + 20), 1u);
  EXPECT_EQ(plain[64 + 24 + 2], 0x10) << "ribbon 20 of set 3 in its third byte";
  EXPECT_EQ(Get(VREN_MET_LEVEL), 0x7Fu);
  EXPECT_EQ(Get(VREN_OT_GENDER), 1u);
  EXPECT_EQ(Get(VREN_FORM), 31u);
  EXPECT_EQ((s32)Get(VREN_MOOD), -112);
  EXPECT_EQ(Get(VREN_HP), 77u);
  EXPECT_EQ(Get(VREN_LEVEL), 42u);
  EXPECT_EQ(Get(VREN_DAMAGED), 0u);
  EXPECT_EQ(gAsserts, 0u);
  // The kit's writer makes the same stored record from the plain blocks.
  const Bytes rewritten = romfix::FBoxVoskel(personality, 0, plain);
  const Bytes stored = Stored();
  // The stored part is 136 bytes, an 8-byte head and the four 32-byte blocks. The party part has
  // no counterpart in the kit's writer.
  EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 136), rewritten);
  // A stored record holds none of the party fields.
  BoxVren *box = Vren_GetBoxVren(&v_);
  const u32 hp = 5;
  // Writing HP through the stored part is ignored. The level below is 10, worked out from the
  // experience, not the 42 in the party part.
  SetBoxVrenData(box, VREN_HP, &hp);
  EXPECT_EQ(GetBoxVrenData(box, VREN_HP, nullptr), 0u);
  EXPECT_EQ(GetBoxVrenData(box, VREN_LEVEL, nullptr), 10u) << "experience 1000 of growth rate 0";
}

TEST_F(Record, ReadingTheGenderMendsItsStoredBits) {
  // Species A splits at 127: a low byte of 0x10 is female; the stored bits say male.
  Set(BOX_VREN_SPECIES, ekit::kSpeciesA);
  // Bits 13 and up stay 0, so the block order is unchanged and the species written before is still
  // found.
  Set(VREN_PERSONALITY, 0x10);
  EXPECT_EQ(Plain()[32 + 24] >> 1 & 3, 0);
  // This read also writes: it works out the gender from species and personality and stores it in
  // bits 1-2 of block B's byte 24. The checksum has to be renewed with it, or the next read would
  // find the record damaged.
  EXPECT_EQ(Get(VREN_GENDER), 1u);
  EXPECT_EQ(Plain()[32 + 24] >> 1 & 3, 1);
  EXPECT_EQ(Get(VREN_DAMAGED), 0u) << "the sum was stored again";
  EXPECT_EQ(gAsserts, 0u);
  EXPECT_EQ(Get(VREN_CHECKSUM), CalcVrenChecksum(Plain().data(), 128));
}

TEST_F(Record, APersonalityChangeMovesTheBlocksWritingIdZeroDoesNot) {
  Set(BOX_VREN_SPECIES, ekit::kSpeciesB);
  Set(VREN_MOVE1, 33), Set(VREN_VIRUS, 5), Set(VREN_HP, 12);
  const u32 sum = Get(VREN_CHECKSUM);
  // The record is opened under the old personality, its blocks are put into the new order, and it
  // is sealed again. The contents are the same, so the checksum does not change.
  SetVrenPersonality(&v_, 7u << 13);
  EXPECT_EQ(Get(VREN_PERSONALITY), 7u << 13);
  EXPECT_EQ(Get(BOX_VREN_SPECIES), ekit::kSpeciesB);
  EXPECT_EQ(Get(VREN_MOVE1), 33u);
  EXPECT_EQ(Get(VREN_VIRUS), 5u);
  EXPECT_EQ(Get(VREN_HP), 12u) << "the party part sealed with the new personality";
  EXPECT_EQ(Get(VREN_CHECKSUM), sum);
  // A plain write changes the number alone. The blocks stay where they were and are now looked up
  // in another row's order.
  Set(VREN_PERSONALITY, 0);
  EXPECT_NE(Get(BOX_VREN_SPECIES), ekit::kSpeciesB) << "the blocks read in another order";
}

TEST_F(Record, TheBallInBothEncodings) {
  struct Case {
    u32 item, version, read, older;
  };
  // Items 492 and 499 read as 17 and 24, the item less 475, but only under versions 7 and 8. Under
  // version 0 they read as ball 4. The older field cannot hold them and gets 4 in each case.
  const Case cases[] = {{5, 7, 5, 5}, {16, 0, 16, 16}, {492, 7, 17, 4}, {492, 8, 17, 4}, {492, 0, 4, 4}, {499, 7, 24, 4}};
  for (const Case &c : cases) {
    ZeroVrenData(&v_);
    // The version comes before the ball, since the ball write depends on it.
    Set(VREN_GAME_VERSION, c.version);
    Set(VREN_BALL, c.item);
    EXPECT_EQ(Get(VREN_BALL), c.read) << c.item << " " << c.version;
    EXPECT_EQ(Get(VREN_BALL_OLD), c.older) << c.item;
  }
  EXPECT_EQ(gAsserts, 0u);
  // The last case left 4 in the older field, and these writes must not replace it.
  for (u32 item : {0u, 17u, 500u}) Set(VREN_BALL, item);
  EXPECT_EQ(Get(VREN_BALL_OLD), 4u) << "0 and other items change nothing";
  EXPECT_EQ(gAsserts, 1u) << "0 is reported";
}

TEST_F(Record, LocationsTheOlderEncodingCannotHold) {
  Set(VREN_EGG_LOCATION, 2011);
  Set(VREN_MET_LOCATION2, 50);
  const Bytes plain = Plain();
  // The older field in block D gets the placeholder 3002, while the true 2011 goes to block B at
  // offset 28. Reading through either id gives 2011. The met location 50 fits the older field as
  // it is.
  EXPECT_EQ(plain[96 + 22] | plain[96 + 23] << 8, 3002);
  EXPECT_EQ(plain[32 + 28] | plain[32 + 29] << 8, 2011);
  EXPECT_EQ(plain[96 + 24] | plain[96 + 25] << 8, 50);
  EXPECT_EQ(Get(VREN_EGG_LOCATION), 2011u);
  EXPECT_EQ(Get(VREN_EGG_LOCATION2), 2011u);
  EXPECT_EQ(Get(VREN_MET_LOCATION), 50u);
}

TEST_F(Record, AddingKeepsEachFieldsBounds) {
  Set(BOX_VREN_SPECIES, ekit::kSpeciesA);
  Set(VREN_MOVE1, 1);
  // Three boosts on move 1 set the limit of 56 for the points case, and the maximum of 40 set next
  // is the limit for HP.
  Set(VREN_PP_UPS1, 3);
  Set(VREN_MAX_HP, 40), Set(VREN_HP, 30);
  struct Case {
    u32 id, start;
    s32 amount;
    u32 result;
  };
  // Most sums stop at their field's limit: 30 + 5 gives 31, and 999990 + 20 gives 1000000. Effort
  // is the exception: it wraps in its byte, so 250 + 10 = 260 is stored as 4.
  const Case cases[] = {
      {VREN_FRIENDSHIP, 250, 10, 255}, {VREN_FRIENDSHIP, 10, -20, 0},   {VREN_CONTEST1, 250, 9, 255},
      {VREN_HP_EV, 250, 10, 4},        {VREN_HP_IV + 1, 30, 5, 31},    {VREN_PP_UPS1 + 1, 2, 4, 3},
      {VREN_PP1, 50, 20, 56},          {VREN_EXPERIENCE, 999990, 20, 1000000}, {VREN_HP, 30, 25, 40},
      {VREN_HP, 30, -31, 0},
  };
  for (const Case &c : cases) {
    Set(c.id, c.start);
    AddVrenData(&v_, c.id, c.amount);
    EXPECT_EQ(Get(c.id), c.result) << c.id << " " << c.amount;
  }
  EXPECT_EQ(gAsserts, 0u);
  AddVrenData(&v_, VREN_MAX_PP1, 5);
  EXPECT_EQ(gAsserts, 0u) << "the most points take no add, silently";
  // These fields accept no add. Each call is reported once and leaves the value alone.
  for (u32 id : std::initializer_list<u32>{VREN_STATUS, VREN_LEVEL, VREN_MAX_HP, VREN_OT_ID}) AddVrenData(&v_, id, 1);
  EXPECT_EQ(gAsserts, 4u);
  EXPECT_EQ(Get(VREN_LEVEL), 0u);
  EXPECT_EQ(Get(VREN_MAX_HP), 40u);
}

TEST_F(Record, ACorruptedBlockReadsAsADamagedEgg) {
  Set(BOX_VREN_SPECIES, ekit::kSpeciesA);
  Set(VREN_LEVEL, 9);
  // Byte 40 lies in the scrambled blocks after the 8-byte head, so one flipped bit makes the
  // checksum disagree.
  reinterpret_cast<u8 *>(&v_)[40] ^= 1;
  EXPECT_EQ(Get(BOX_VREN_SPECIES), 494u);
  EXPECT_EQ(gAsserts, 1u);
  EXPECT_EQ(Get(VREN_DAMAGED), 1u);
  EXPECT_EQ(Get(VREN_IS_EGG), 1u);
  EXPECT_EQ(Get(VREN_EGG_OR_DAMAGED), 1u);
  EXPECT_EQ(Get(VREN_SPECIES_PRESENT), 1u) << "the raw species is there";
  // The copy is taken after the reads above, so that whatever those reads stored does not count as
  // a change.
  const Bytes before = Stored();
  Set(VREN_LEVEL, 50);
  AddVrenData(&v_, VREN_FRIENDSHIP, 5);
  Get(VREN_GENDER);
  EXPECT_EQ(Stored(), before) << "neither set, add nor the gender read write";
  // The party part lies outside the damaged blocks and can still be read.
  EXPECT_EQ(Get(VREN_LEVEL), 9u);
}

TEST_F(Record, LocksNestAndTheOutermostSeals) {
  Set(BOX_VREN_SPECIES, ekit::kSpeciesC);
  const Bytes sealed = Stored();
  // The result says whether this call opened the record and must be handed to the matching
  // release. An inner lock gets FALSE, and its release then leaves the record open for the outer
  // holder.
  const BOOL outer = AcquireVrenLock(&v_);
  EXPECT_TRUE(outer);
  EXPECT_EQ(v_.box.flags & 3, 3);
  const BOOL inner = AcquireVrenLock(&v_);
  EXPECT_FALSE(inner);
  EXPECT_FALSE(AcquireBoxVrenLock(Vren_GetBoxVren(&v_)));
  Set(VREN_FRIENDSHIP, 3);
  EXPECT_FALSE(ReleaseVrenLock(&v_, inner));
  EXPECT_EQ(v_.box.flags & 3, 3) << "still open";
  EXPECT_TRUE(ReleaseVrenLock(&v_, outer));
  EXPECT_EQ(v_.box.flags & 3, 0);
  EXPECT_EQ(Get(VREN_FRIENDSHIP), 3u);
  EXPECT_EQ(Get(VREN_DAMAGED), 0u);
  EXPECT_NE(Stored(), sealed);
  // The party lock over a box lock is a caller's fault.
  const BOOL box = AcquireBoxVrenLock(Vren_GetBoxVren(&v_));
  AcquireVrenLock(&v_);
  EXPECT_EQ(gAsserts, 1u);
  // TRUE is passed as if this had been the outermost lock, and the release closes both parts. The
  // box holder's own release then finds nothing open and returns FALSE.
  ReleaseVrenLock(&v_, TRUE);
  EXPECT_FALSE(ReleaseBoxVrenLock(Vren_GetBoxVren(&v_), box)) << "the full release sealed it";
  EXPECT_EQ(Get(VREN_FRIENDSHIP), 3u);
}

TEST_F(Record, NamesWithoutTheirEndAreCutAndEnded) {
  std::vector<u16> eleven(11), eight(8);
  for (u16 i = 0; i < 11; i++) eleven[i] = (u16)(0x100 + i);
  for (u16 i = 0; i < 8; i++) eight[i] = (u16)(0x200 + i);
  SetVrenData(&v_, VREN_NICKNAME_UNITS, eleven.data());
  SetVrenData(&v_, VREN_OT_NAME_UNITS, eight.data());
  const Bytes plain = Plain();
  EXPECT_EQ(plain[64 + 20] | plain[64 + 21] << 8, 0xFFFF) << "the eleventh code is the end";
  EXPECT_EQ(plain[96 + 14] | plain[96 + 15] << 8, 0xFFFF) << "the eighth code is the end";
  // Each buffer is one code longer than the field, and the 0x7777 left in the last place shows
  // that the read stops in time.
  std::vector<u16> name(12, 0x7777), ot(9, 0x7777);
  GetVrenData(&v_, VREN_NICKNAME_UNITS, name.data());
  GetVrenData(&v_, VREN_OT_NAME_UNITS, ot.data());
  EXPECT_EQ(std::vector<u16>(name.begin(), name.begin() + 10), std::vector<u16>(eleven.begin(), eleven.begin() + 10));
  EXPECT_EQ(name[10], 0xFFFF);
  EXPECT_EQ(name[11], 0x7777) << "eleven codes written";
  EXPECT_EQ(ot[7], 0xFFFF);
  EXPECT_EQ(ot[8], 0x7777);
}

TEST_F(Record, AFlaggedNameMarksANicknameByTheSpeciesOwnName) {
  Set(BOX_VREN_SPECIES, ekit::kSpeciesA);
  std::vector<u16> own = ekit::KitName(ekit::kSpeciesBank, ekit::kSpeciesA), other = {0x140, 0x141};
  own.push_back(0xFFFF), other.push_back(0xFFFF);
  // The flagged write compares the new name with the species' own name and sets the flag only when
  // they differ. The species therefore has to be set first.
  SetVrenData(&v_, VREN_NICKNAME_UNITS_FLAGGED, other.data());
  EXPECT_EQ(Get(VREN_HAS_NICKNAME), 1u);
  SetVrenData(&v_, VREN_NICKNAME_UNITS_FLAGGED, own.data());
  EXPECT_EQ(Get(VREN_HAS_NICKNAME), 0u);
  String *s = String_New(12, 0);
  CopyU16ArrayToString(s, other.data());
  SetVrenData(&v_, VREN_NICKNAME_FLAGGED, s);
  EXPECT_EQ(GetVrenData(&v_, VREN_NICKNAME_FLAGGED, s), 1u) << "the string form reads the flag";
  EXPECT_EQ(String_cstr(s)[1], 0x141);
  // This field takes its text from the species, so no data is passed.
  SetVrenData(&v_, VREN_SPECIES_NAME, nullptr);
  EXPECT_EQ(Get(VREN_HAS_NICKNAME), 1u) << "the species' name written, the flag left";
  u16 name[11];
  GetVrenData(&v_, VREN_NICKNAME_UNITS, name);
  EXPECT_EQ(name[0], own[0]);
  String_Delete(s);
}

TEST_F(Record, TheCompactFormKeepsWhatItHolds) {
  CreateVren(&v_, ekit::kSpeciesA, 12, 20, TRUE, 0x00ABCDEF, OT_ID_GIVEN, 0x1111);
  Set(VREN_MET_LOCATION, 77), Set(VREN_RIBBON1_FIRST, 1), Set(VREN_STATUS, 0x40), Set(VREN_HP, 3);
  Set(VREN_BALL, 495);
  u8 compact[112] = {};
  Voskel_PackCompact(&v_, compact);
  // Left unfilled on purpose of the check: what is read from it below has to come from the
  // unpacking.
  Vren back;
  Voskel_UnpackCompact(compact, &back);
  for (u32 id : std::initializer_list<u32>{BOX_VREN_SPECIES, VREN_PERSONALITY, VREN_OT_ID, VREN_EXPERIENCE, VREN_MOVE1, VREN_MOVE1 + 3, VREN_PP1,
                 VREN_ALL_IVS, VREN_GENDER, VREN_STATUS, VREN_LEVEL, VREN_HP, VREN_MAX_HP, VREN_SP_DEFENCE, VREN_LANGUAGE})
    EXPECT_EQ(GetVrenData(&back, id, nullptr), Get(id)) << id;
  u16 a[11], b[11];
  GetVrenData(&v_, VREN_NICKNAME_UNITS, a), GetVrenData(&back, VREN_NICKNAME_UNITS, b);
  EXPECT_EQ(0, std::memcmp(a, b, sizeof a));
  // Of the two ball fields only the older one is carried, and it holds 4 for item 495. Both reads
  // of the copy therefore give 4. Met location and ribbons have no place in the compact form and
  // read 0.
  EXPECT_EQ(GetVrenData(&back, VREN_BALL_OLD, nullptr), 4u) << "the older encoding travels";
  EXPECT_EQ(GetVrenData(&back, VREN_BALL, nullptr), 4u);
  EXPECT_EQ(GetVrenData(&back, VREN_MET_LOCATION, nullptr), 0u);
  EXPECT_EQ(GetVrenData(&back, VREN_RIBBON1_FIRST, nullptr), 0u);
  EXPECT_EQ(GetVrenData(&back, VREN_DAMAGED, nullptr), 0u);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(Record, ABlockTableRowThatIsNoOrderStopsTheGame) {
  u32 size = 0;
  u8 *rows = static_cast<u8 *>(PORT_AssetTestFind("KXFE", "voskel_kuvasset_GetSubstruct_offsets", &size));
  ASSERT_EQ(size, 128u);
  // The table holds 32 rows of four bytes. Row 3's second entry is made equal to its first, so the
  // row names one block twice and leaves another out.
  rows[4 * 3 + 1] = rows[4 * 3];
  Set(BOX_VREN_SPECIES, 1);
  // Bits 13 and up select the row, so this brings the spoilt row into use. The species was written
  // while the personality still selected row 0.
  Set(VREN_PERSONALITY, 3u << 13);
  EXPECT_STOPS(Get(BOX_VREN_SPECIES));
}

} // namespace e_voskel_test
