// Met data by the way a creature was obtained, hatching, the trainer test,
// the special-event creatures and the names of met places.
#include <cstring>

#include "m2_test.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/rtc_cache.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/vsk_met.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Fixes the clock at 26/12/19, 10:00, and the player as Ann with id 0x12345678 and gender 1. Each
// expected date or trainer below depends on these values, so changing them here changes the tests'
// results.
class MetData : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QVL_SpeciesNamesResidentInit(0);
    // The read is finished by hand: the date and time go into the read buffers first, because
    // RTCCache_ReadDone is what makes them the current ones.
    sRTCCache.reading = 1;
    sRTCCache.readDate = {26, 12, 19, 6};
    sRTCCache.readTime = {10, 0, 0};
    RTCCache_ReadDone(0, &sRTCCache);
    PlayerInfo_Init(&me_);
    const u16 name[] = {'A', 'n', 'n', CHAR_EOM};
    copyTrainerName(&me_, name);
    setIDAsUInt(&me_, 0x12345678);
    setTrainerGender(&me_, 1);
  }
  // The null buffer suits parameters that come back as the return value; names need a buffer, so
  // the tests read those with QVL_VskGetParam directly.
  static u32 Get(BoxVsk *c, u32 p) { return QVL_VskGetParam(c, p, nullptr); }
  static void Set(BoxVsk *c, u32 p, u32 v) { QVL_VskSetParam(c, p, &v); }
  // A date is three parameters in a row, year, month and day: 146 to 148 for the meeting, 143 to
  // 145 for the egg.
  static void ExpectDate(BoxVsk *c, u32 first, u32 y, u32 m, u32 d) {
    EXPECT_EQ(Get(c, first), y);
    EXPECT_EQ(Get(c, first + 1), m);
    EXPECT_EQ(Get(c, first + 2), d);
  }
  PlayerInfo me_;
};

TEST_F(MetData, ACatchInAForestZoneRecordsTheForestPlace) {
  BoxVsk b;
  // The creature starts with an id that is not the player's, so the IsTrainerOT check further down
  // shows that the setup wrote the trainer too.
  QVL_CreateVsk(&b, 1, 12, 0x99999999, 0, 0);
  QVL_VskSetMetParamsEx(&b, 7, 1, 2, 3, 0);  // egg data to be cleared
  QVL_UtilSetupMetData(&b, 0, &me_, 80, 0);
  EXPECT_EQ(Get(&b, 150), MET_PLACE_TESSARI);
  ExpectDate(&b, 146, 26, 12, 19);
  EXPECT_EQ(Get(&b, 149), 0u);
  ExpectDate(&b, 143, 0, 0, 0);
  EXPECT_EQ(Get(&b, 153), QVL_VskGetLevel(&b));
  EXPECT_EQ(Get(&b, 119), 23u);
  EXPECT_TRUE(IsTrainerOT(&b, &me_));
  // Place 80 was replaced by the forest's own place, while 75 is stored as given.
  QVL_UtilSetupMetData(&b, 0, &me_, 75, 0);
  EXPECT_EQ(Get(&b, 150), 75u);
  // A trade keeps the trainer; kind 6 writes only place and date.
  QVL_UtilSetupMetData(&b, 1, nullptr, 0, 0);
  EXPECT_EQ(Get(&b, 150), MET_PLACE_TRADE);
  EXPECT_TRUE(IsTrainerOT(&b, &me_));
  // Cleared so that a rewrite would show: kind 0 set this parameter to 23, and kind 6 must leave
  // it at 0.
  Set(&b, 119, 0);
  QVL_UtilSetupMetData(&b, 6, nullptr, 33, 0);
  EXPECT_EQ(Get(&b, 150), 33u);
  EXPECT_EQ(Get(&b, 119), 0u);
}

TEST_F(MetData, TheTrainerTestComparesIdSexAndName) {
  BoxVsk b;
  QVL_CreateVsk(&b, 1, 5, 0x12345678, 0, 0);
  QVL_VskSetOT(&b, &me_, 0);
  // True means that the player is the creature's own trainer, whatever the name suggests.
  EXPECT_TRUE(QVL_UtilCheckForeignOT(&b, &me_));
  PlayerInfo other = me_;
  setTrainerGender(&other, 0);
  EXPECT_FALSE(IsTrainerOT(&b, &other));
  // Starting again from me_ leaves one difference at a time, so each refusal has a single cause.
  other = me_;
  const u16 name[] = {'A', 'n', 'o', CHAR_EOM};
  copyTrainerName(&other, name);
  EXPECT_FALSE(IsTrainerOT(&b, &other));
  other = me_;
  setIDAsUInt(&other, 0x12345679);
  EXPECT_FALSE(IsTrainerOT(&b, &other));
}

TEST_F(MetData, HatchingKeepsAnotherTrainersMetDataAsEggData) {
  PartyVsk p;
  // The id differs from the player's, which makes this another trainer's egg.
  VoskParty_CreateVsk(&p, 1, 1, 0x55555555, 0, 0);
  BoxVsk *b = VoskParty_GetBoxVsk(&p);
  Set(b, 76, 1);
  // The last argument picks the set: 1 the met data, 0 the egg data. Hatching must move place 44
  // and 20/5/6 from the first to the second, then write place 60 and today's date as the meeting.
  QVL_VskSetMetParamsEx(b, 44, 20, 5, 6, 1);
  const u16 nick[] = {'Z', CHAR_EOM};
  QVL_VskSetParam(b, 116, nick);
  hatchEgg(&p, &me_, 60, 0);
  EXPECT_EQ(Get(b, 76), 0u);
  EXPECT_EQ(Get(b, 9), 120u);
  EXPECT_EQ(Get(b, 149), 44u);
  ExpectDate(b, 143, 20, 5, 6);
  EXPECT_EQ(Get(b, 150), 60u);
  ExpectDate(b, 146, 26, 12, 19);
  EXPECT_TRUE(IsTrainerOT(b, &me_));
  u16 name[VSK_NAME_CHARS];
  QVL_VskGetParam(b, 116, name);
  // The nickname Z gives way to the species' name, S1, and the nickname mark in 117 is cleared.
  EXPECT_EQ(name[0], 'S');
  EXPECT_EQ(name[1], '1');
  EXPECT_EQ(name[2], CHAR_EOM);
  EXPECT_EQ(Get(b, 117), 0u);

  // An egg the player received keeps its egg data.
  PartyVsk q;
  VoskParty_CreateVsk(&q, 1, 1, 0x55555555, 0, 0);
  BoxVsk *e = VoskParty_GetBoxVsk(&q);
  Set(e, 76, 1);
  VoskParty_SetupMetData(&q, 5, &me_, 12, 0);
  EXPECT_EQ(Get(e, 149), 12u);
  // The clock moves on before hatching, so the egg's date (26/12/19) and the meeting's (27/1/2)
  // can be told apart.
  sRTCCache.readDate = {27, 1, 2, 6};
  RTCCache_ReadDone(0, &sRTCCache);
  hatchEgg(&q, &me_, 13, 0);
  EXPECT_EQ(Get(e, 149), 12u);
  ExpectDate(e, 143, 26, 12, 19);
  EXPECT_EQ(Get(e, 150), 13u);
  ExpectDate(e, 146, 27, 1, 2);
}

TEST_F(MetData, TheStoryCharactersCreaturesAreHis) {
  BoxVsk b;
  QVL_CreateVsk(&b, 1, 5, 0x12345678, 0, 0);
  // The player is passed in, yet kind 7 stores a fixed trainer name instead of Ann.
  QVL_UtilSetupMetData(&b, 7, &me_, 21, 0);
  EXPECT_EQ(Get(&b, 7), 2u);
  EXPECT_EQ(Get(&b, 154), 0u);
  EXPECT_EQ(Get(&b, 150), 21u);
  u16 name[VSK_TRAINER_CHARS];
  QVL_VskGetParam(&b, 142, name);
  const u16 want[] = {'Q', 'u', 'o', 'r', 'v', CHAR_EOM};
  // The size includes the end mark, so a longer name with the same beginning fails as well.
  EXPECT_EQ(std::memcmp(name, want, sizeof want), 0);
}

TEST_F(MetData, SpecialTransfersAndTheirUsedMark) {
  BoxVsk b;
  QVL_CreateVsk(&b, 251, 30, 0x12345678, 0, 0);  // not rare
  QVL_VskClearMetParams(&b, 0);
  setFatefulEncounterVskData(&b, MET_PLACE_TRANSFER_0, 1, 1, 1);
  // The last argument asks for an unused creature (0) or a used one (1); marking it changes the
  // met place, which swaps the two answers.
  EXPECT_TRUE(special_transfers(&b, 0, &me_));
  EXPECT_FALSE(special_transfers(&b, 1, &me_));
  QVL_VskSetSpecialTransferUsed(&b, 0, &me_);
  EXPECT_EQ(Get(&b, 150), MET_PLACE_TRANSFER_0_USED);
  EXPECT_FALSE(special_transfers(&b, 0, &me_));
  EXPECT_TRUE(special_transfers(&b, 1, &me_));
  EXPECT_FALSE(special_transfers(&b, 9, &me_));
  Set(&b, 149, 1);  // any egg data refuses every kind
  EXPECT_FALSE(special_transfers(&b, 1, &me_));

  // Kind 8: the radar's own catch, or the special-encounter bit.
  BoxVsk r;
  QVL_CreateVsk(&r, 645, 30, 0x12345678, 0, 0);
  Set(&r, 111, 1);
  QVL_VskSetOT(&r, &me_, 0);
  setSomnarRadarVoskMetInfo(&r);
  EXPECT_TRUE(special_transfers(&r, 8, &me_));
  PlayerInfo other = me_;
  setIDAsUInt(&other, 1);
  EXPECT_FALSE(special_transfers(&r, 8, &other));
  // With this bit set the trainer no longer matters: the same player was refused just before.
  Set(&r, 109, 1);
  EXPECT_TRUE(special_transfers(&r, 8, &other));
}

// Each file covers a run of places counted from its base, so 30015 - 30001 gives entry 14 of file
// 112. Just past a run (154, 30016, 40110) the answer is entry 2 of file 109, but from 60004 up it
// is entry 0 of file 111.
TEST_F(MetData, MetPlaceNames) {
  struct {
    u32 place, file, index;
  } cases[] = {{0, 109, 0},       {153, 109, 153},    {154, 109, 2},   {30001, 112, 0},  {30015, 112, 14},
               {30016, 109, 2},   {40001, 110, 0},    {40109, 110, 108}, {40110, 109, 2}, {60001, 111, 0},
               {60003, 111, 2},   {60004, 111, 0},    {65535, 111, 0}};
  for (auto c : cases) {
    EXPECT_EQ(MetLocation_GetNameFile(c.place), c.file) << c.place;
    EXPECT_EQ(MetLocation_GetNameIndex(c.place), c.index) << c.place;
  }
}

TEST_F(MetData, DefaultNamesClearTheNicknameMark) {
  const u16 own[] = {'S', '1', CHAR_EOM};
  const u16 nick[] = {'Z', 'z', CHAR_EOM};
  // Runs once with the species' own name and once with a nickname; both must end as S1 with the
  // mark clear.
  for (const u16 *n : {own, nick}) {
    PartyVsk p;
    VoskParty_CreateVsk(&p, 1, 5, 0x12345678, 0, 0);
    QVL_VskSetParam(VoskParty_GetBoxVsk(&p), 116, n);
    setNicknameToNick(&p);
    u16 name[VSK_NAME_CHARS];
    QVL_VskGetParam(VoskParty_GetBoxVsk(&p), 116, name);
    EXPECT_EQ(std::memcmp(name, own, sizeof own), 0);
    EXPECT_EQ(Get(VoskParty_GetBoxVsk(&p), 117), 0u);
  }
}

} // namespace
