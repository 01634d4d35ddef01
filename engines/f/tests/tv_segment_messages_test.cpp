// The television's segments as the broadcast asks for them: a received
// catch show shown once its species is seen, with its sender's name;
// damaged received payloads never shown; rows without a segment and ids
// past the limits; the entries chosen by result, treat, size and map.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "f/math_util.h"
#include "f/save_data.h"
#include "f/small_save_blocks.h"
#include "f/wild_encounters.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/tv_broadcast.h"
#include "f/tv_segment.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f/voskzuv.h"
#include "field_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_tv_segment_messages_test {

class TVSegments : public ftest::FieldSaveTest {
 protected:
  void SetUp() override {
    FieldSaveTest::SetUp();
    ASSERT_TRUE(Heap_Create(3, HEAP_FIELD_MAP, 0x8000));
    tv_ = (TVBroadcast *)SaveData_GetTVBroadcast(save_);
    t_ = StringTemplate_Default(HEAP_FIELD);
    gAsserts = 0;
  }
  void TearDown() override {
    StringTemplate_Free(t_);
    Heap_Destroy(HEAP_FIELD_MAP);
    FieldSaveTest::TearDown();
  }
  static void Put16(u8 *at, u32 v) { at[0] = (u8)v, at[1] = (u8)(v >> 8); }
  // A record received from "ANN" in the kind's first received slot.
  TVSegment *Received(u32 kind, u8 id) {
    TVReceivedSegment *r = kind == 1 ? &tv_->received1[0] : kind == 2 ? &tv_->received2[0] : &tv_->received3[0];
    std::memset(r, 0, sizeof *r);
    const std::vector<u16> name = romfix::FCodes("ANN");
    for (u32 i = 0; i < 8; i++) r->name[i] = i < name.size() ? name[i] : 0xFFFF;
    r->language = 2, r->version = 12;
    r->segment.id = id;
    return &r->segment;
  }
  TVSegment *Own(u32 kind, u8 id) {
    TVSegment *s = kind == 1 ? &tv_->own1[0] : kind == 2 ? &tv_->own2[0] : &tv_->own3[0];
    std::memset(s, 0, sizeof *s);
    s->id = id;
    return s;
  }
  // Asks the broadcast's two questions of the kind's first received (or own)
  // instance.
  BOOL Eligible(u32 type, u8 instance) {
    SaveData_SetChecksum(27);  // the cases write the block in place
    TVEpisode *ep = TVEpisode_New(fieldSystem_, type, instance);
    const BOOL ok = TVSegment_IsEligible(type, fieldSystem_, ep);
    TVEpisode_Free(ep);
    return ok;
  }
  u32 Message(u32 type, u8 instance, u32 *bank = nullptr) {
    u32 b = 0;
    SaveData_SetChecksum(27);
    TVEpisode *ep = TVEpisode_New(fieldSystem_, type, instance);
    const u32 entry = TVSegment_LoadMessage(type, fieldSystem_, t_, ep, &b);
    TVEpisode_Free(ep);
    if (bank) *bank = b;
    return entry;
  }
  std::vector<u16> Slot(u32 slot) {
    const String *s = t_->args[slot].string;
    return std::vector<u16>(s->data, s->data + s->size);
  }
  static std::vector<u16> Digits(const char *number) {
    std::vector<u16> out;
    for (const char *c = number; *c; c++) out.push_back((u16)(fkit::kDigitCode0 + (*c - '0')));
    return out;
  }
  void See(u32 species) {
    Voskel *z = Voskel_New(HEAP_FIELD);
    Voskel_InitWith(z, species, 5, 10, TRUE, 0x10, OTID_SET, 1);
    Voskzuv_Capture(SaveData_GetVoskzuv(save_), z);
    Heap_Free(z);
  }
  static constexpr u8 kReceived1 = 0x81, kOwn1 = 1;
  TVBroadcast *tv_ = nullptr;
  StringTemplate *t_ = nullptr;
};

TEST_F(TVSegments, AReceivedCatchShowIsShownOnceItsSpeciesIsSeenAndNamesItsSender) {
  u8 *p = Received(2, 1)->content;
  p[0] = 4;
  Put16(p + 4, 3);
  Put16(p + 6, fkit::kSpeciesMale);
  Put16(p + 34, 4);
  EXPECT_FALSE(Eligible(2, kReceived1)) << "never seen";
  See(fkit::kSpeciesMale);
  EXPECT_TRUE(Eligible(2, kReceived1));
  u32 bank = 0;
  EXPECT_EQ(Message(2, kReceived1, &bank), 1u) << "no nickname";
  EXPECT_EQ(bank, fkit::kTVBank0 + 1);
  EXPECT_EQ(Slot(0), romfix::FCodes("ANN"));
  EXPECT_EQ(Slot(1), fkit::KitSpeciesName(fkit::kSpeciesMale));
  EXPECT_EQ(Slot(3), Digits("3"));
}

TEST_F(TVSegments, AReceivedPayloadNamingSomethingPastItsTableIsNeverShown) {
  See(fkit::kSpeciesMale);
  const struct {
    const char *what;
    u32 kind;
    u8 id;
    u32 at, value;
  } cases[] = {{"species 0", 2, 1, 6, 0},          {"species 494", 2, 1, 6, 494},
               {"an item past the table", 2, 1, 34, 0xFFF0}, {"a nickname without its end", 2, 1, 11, 1},
               {"an answer past the words", 1, 15, 0, 0x7FFF}, {"a nature past the natures", 1, 13, 30, 25}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    u8 *p = Received(c.kind, c.id)->content;
    Put16(p + 2, fkit::kSpeciesMale);  // the square walk's species
    Put16(p + 6, fkit::kSpeciesMale);  // the catch show's
    Put16(p + 34, 4);
    if (c.at == 11)
      p[11] = 1, std::memset(p + 12, 0x41, 22);
    else if (c.at == 30)
      p[30] = (u8)c.value;
    else
      Put16(p + c.at, c.value);
    EXPECT_FALSE(Eligible(c.kind, kReceived1));
  }
}

TEST_F(TVSegments, RowsWithoutASegmentAndIdsPastTheLimitAreNeverShown) {
  Own(2, 5);  // no segment
  EXPECT_FALSE(Eligible(2, kOwn1));
  Own(2, 17);  // its test refuses
  EXPECT_FALSE(Eligible(2, kOwn1));
  EXPECT_FALSE(Eligible(4, 7)) << "the matchup channel";
  EXPECT_EQ(gAsserts, 0u);
  Own(2, 27);
  EXPECT_FALSE(Eligible(2, kOwn1));
  EXPECT_FALSE(Eligible(5, 0));
  EXPECT_FALSE(Eligible(6, 1));  // the episode asks the block for a type it has no list of
  EXPECT_EQ(gAsserts, 4u);
  EXPECT_TRUE(Eligible(5, 6)) << "a generated segment without a test";
}

TEST_F(TVSegments, EntriesFollowTheResultTheTreatAndTheSize) {
  for (const auto &[result, entry] : {std::pair{1u, 2u}, {5u, 3u}, {6u, 3u}}) {
    u8 *p = Own(2, 2)->content;
    p[0] = (u8)result;
    Put16(p + 4, 4);
    EXPECT_EQ(Message(2, kOwn1), entry) << result;
  }
  for (const auto &[treat, entry] : {std::pair{25u, 39u}, {28u, 42u}, {29u, 38u}, {0u, 38u}}) {
    u8 *p = Own(1, 11)->content;
    p[1] = (u8)treat;
    EXPECT_EQ(Message(1, kOwn1), entry) << treat;
  }
  u8 *p = Own(3, 3)->content;
  Put16(p, fkit::kSpeciesMale);
  p[8] = 254;  // 254 measures 10.0
  EXPECT_EQ(Message(3, kOwn1), 2u);
  EXPECT_EQ(Slot(2), Digits("10"));
  EXPECT_EQ(Slot(3), Digits("0"));
}

TEST_F(TVSegments, TheTownsBestThreeFollowTheMapAndNameThePlayerAndRivalElsewhere) {
  const struct {
    s32 map;
    u32 entry;
  } cases[] = {{426, 15}, {411, 13}, {418, 14}, {3, 18}, {171, 26}, {427, 27}};
  for (const auto &c : cases) {
    fieldSystem_->location->mapId = c.map;
    EXPECT_EQ(Message(4, 3), c.entry) << c.map;
  }
}

// The group news over one valid listed entry: no twister value is drawn,
// the generator still is for the type, and a type draw of 9 names type 10
// (type 9 is never named) while 8 names 8.
TEST_F(TVSegments, TheGroupNewsOfOneEntryDrawsOnlyTheTypeAndSkipsTypeNine) {
  RecordMixedRNGEntry &e = SaveData_GetRecordMixedRNG(save_)->entries[2];
  e.groupName[0] = 0x41, e.groupName[1] = 0xFFFF, e.leaderName[0] = 0x42, e.leaderName[1] = 0xFFFF;
  ASSERT_TRUE(Eligible(4, 1));
  for (const auto &[draw, named] : {std::pair{9u, 10u}, {8u, 8u}}) {
    u32 seed = 0;
    for (;; seed++) {
      LCRNG_SetSeed(seed);
      if (LCRNG_RandMod(17) == draw) break;
    }
    const u32 after = LCRNG_GetSeed();
    MTRNG_SetSeed(77);
    const u32 firstTwister = MTRNG_Next();
    MTRNG_SetSeed(77);
    LCRNG_SetSeed(seed);
    EXPECT_EQ(Message(4, 1), 0u);
    EXPECT_EQ(LCRNG_GetSeed(), after) << "one draw for the type";
    EXPECT_EQ(MTRNG_Next(), firstTwister) << "no twister draw for one entry";
    EXPECT_EQ(Slot(2), romfix::FCodes(("TYPE" + std::to_string(named)).c_str())) << draw;
  }
}

// Episodes: another player's reports gender 0 and the sender's language and
// edition; a segment without stored data has no payload to ask for (an
// assertion, zeros) and no showings to count; a stored one counts up to 3.
TEST_F(TVSegments, EpisodesCarryTheirTrainerAndOnlyStoredOnesCountShowings) {
  TVSegment *received = Received(2, 1);
  TVReceivedSegment *r = &tv_->received2[0];
  r->gender = 1, r->language = 5, r->version = 11;
  SaveData_SetChecksum(27);  // the case writes the block in place
  TVEpisode *ep = TVEpisode_New(fieldSystem_, 2, kReceived1);
  EXPECT_EQ(TVEpisode_GetGender(ep), 0);
  EXPECT_EQ(TVEpisode_GetLanguage(ep), 5);
  EXPECT_EQ(TVEpisode_GetSegmentID(ep), 1);
  EXPECT_EQ(std::vector<u16>(TVEpisode_GetTrainerName(ep), TVEpisode_GetTrainerName(ep) + 3), romfix::FCodes("ANN"));
  for (int i = 0; i < 4; i++) TVEpisode_IncrementTimesPlayed(ep);
  EXPECT_EQ(received->timesShown, 3);
  TVEpisode_Free(ep);

  ep = TVEpisode_New(fieldSystem_, 4, 7);
  EXPECT_EQ(TVEpisode_GetSegmentID(ep), 7);
  EXPECT_EQ(TVEpisode_GetLanguage(ep), 2) << "the player's own";
  const u32 asserts = gAsserts;
  TVEpisode_IncrementTimesPlayed(ep);
  EXPECT_EQ(gAsserts, asserts);
  const u8 *payload = TVEpisode_GetSegment(ep);
  EXPECT_EQ(gAsserts, asserts + 1);
  EXPECT_EQ(std::count(payload, payload + TV_SEGMENT_CONTENT, 0), (long)TV_SEGMENT_CONTENT);
  TVEpisode_Free(ep);
}

}  // namespace f_tv_segment_messages_test
