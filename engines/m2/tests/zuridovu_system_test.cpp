// The film studio's system over the kit's tables and movie files: cast
// choice and copy, the take, and what a filmed or watched movie leaves in
// the save.
#include <gtest/gtest.h>
#include <cstring>

#include "game_system_fixture.h"
#include "m2/btl_setup.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/medal_box.h"
#include "m2/record.h"
#include "m2/save_data.h"
#include "m2/voskgra.h"
#include "m2/vosk_list.h"
#include "m2/vsk.h"
#include "m2/vstatus.h"
#include "m2/zuridovu.h"
#include "m2/zuridovu_save.h"

using namespace QZ_NS;

namespace {

// Drives the film studio's system through one movie's life: a cast is chosen, copied and acted,
// the take is recorded, and its results reach the save, the records, the medals and the cast's
// fame. Each test gets its own system over a freshly initialised studio save, and the choice of
// movie comes first wherever cast size, series or record slot follow from it. Tests often write
// the take and ending straight into the system instead of playing a movie, then read the outcome
// back from the save, the party or the record block.
enum : u32 { ZS_P_FAME = 179, ZS_P_HP = 160, ZS_P_MAX_HP = 161 };

class StudioSystem : public m2test::CreatureGameSystemTest {
 protected:
  // The base set-up has to run first, as the game system and the event heap come from it. The new
  // system's pointer is also stored in the game data, because the save event is created from the
  // game system alone and is never handed the studio system.
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    UseKitArchive("a/2/6/9");
    gd_ = GSYS_GetGameData(&sys_);
    save_ = ZuridovuSave_Get(gd_);
    ZuridovuSave_Init(save_);
    sys_z_ = ZuridovuSystem_Create(GAMESYS_EVENT_HEAP);
    *GameData_GetZuridovuSystemPtr(gd_) = sys_z_;
    ZuridovuSystem_SetResultVar(sys_z_, &result_);
  }
  // Undoes SetUp in reverse: the pointer in the game data is cleared once its system is freed, so
  // the base tear-down can't meet a stale one.
  void TearDown() override {
    ZuridovuSystem_Free(sys_z_);
    *GameData_GetZuridovuSystemPtr(gd_) = nullptr;
    CreatureGameSystemTest::TearDown();
  }
  // Adds a level 10 creature to the player's party. The party keeps its own copy, which is why the
  // created one is freed here and the returned pointer is the last entry inside the party; a
  // change made through it changes the party itself.
  PartyVsk *AddOwn(u16 species, u32 fame) {
    PartyVsk *c = VoskParty_NewVsk(species, 10, 1, 0, species, GAMESYS_EVENT_HEAP);
    VoskParty_SetParam(c, ZS_P_FAME, &fame);
    VoskParty_AddVsk(GameData_GetParty(gd_), c);
    QJL_HeapFree(c);
    VoskParty *party = GameData_GetParty(gd_);
    return VoskParty_GetVsk(party, VoskParty_GetVskCount(party) - 1);
  }
  u32 Fame(u32 i) { return VoskParty_GetParam(VoskParty_GetVsk(GameData_GetParty(gd_), i), ZS_P_FAME, nullptr); }
  // Chooses a cast of movie `movie` through the party list's record.
  void ChooseCast(u16 movie, std::initializer_list<u8> positions) {
    // The movie must be set before the list is set up, since the list's regulation takes its
    // numbers from the movie's cast size.
    ZuridovuSystem_SetMovie(sys_z_, movie);
    VoskListParam list{};
    ZuridovuSystem_SetupVoskList(sys_z_, gd_, &list);
    u32 i = 0;
    // Positions count from 1. The list starts zeroed, so a position left out stays 0, which later
    // acts as the first creature.
    for (u8 p : positions) list.entryOrder[i++] = p;
    // Confirming with result 0 is one of the combinations that make the choice count.
    list.position = VOSK_LIST_POS_CONFIRM;
    list.result = 0;
    ZuridovuSystem_SetCastFromVoskList(sys_z_, &list);
  }
  // Replaces the whole record, so star or species bytes from an earlier take in the same test
  // can't carry over. The ending is kept beside the record, not in it.
  void Take(s32 score, u32 ending) {
    sys_z_->take = ZuridovuRecord{};
    sys_z_->take.score = score;
    sys_z_->ending = ending;
  }
  RecordBlock *Records() { return (RecordBlock *)GameData_GetRecords(gd_); }
  MedalBox *Medals() { return SaveControl_GetMedalBox(GameData_GetSaveControl(gd_)); }

  GameData *gd_ = nullptr;
  ZuridovuSave *save_ = nullptr;
  ZuridovuSystem *sys_z_ = nullptr;
  // Starts at 77, which is neither of the two answers 0 and 1, so a test can tell a written result
  // from an untouched one.
  u16 result_ = 77;
};

// The kit's movie f: row value 2 + 2 (f % 4), cast size f % 3 + 1,
// category f % 5, co-star types 30 + f and 50 + f.
TEST_F(StudioSystem, MovieFieldsReadTheDefinitionFile) {
  // Field 0 gives the movie's own number, fields 1 and 2 its co-stars (movie 2: 32 and 52) and
  // field 3 the row value: 2 + 2 * (2 % 4) = 6, and for movie 7 2 + 2 * 3 = 8. Field 4, the empty
  // movie 41 and the far number 300 all read as 0.
  struct Case {
    u32 movie, field, want;
  } cases[] = {
      {2, 0, 2}, {2, 1, 32}, {2, 2, 52}, {2, 3, 6}, {7, 3, 8}, {2, 4, 0}, {41, 0, 0}, {300, 1, 0},
  };
  for (const Case &c : cases) EXPECT_EQ(Zuridovu_GetMovieField(c.movie, c.field), c.want) << c.movie << "/" << c.field;
  void *file = Zuridovu_LoadMovie(GAMESYS_EVENT_HEAP, 2);
  ASSERT_NE(file, nullptr);
  // Byte 6 of the loaded file holds the cast size: 2 % 3 + 1 = 3.
  EXPECT_EQ(((const u8 *)file)[6], 3);
  QJL_HeapFree(file);
  EXPECT_EQ(Zuridovu_LoadMovie(GAMESYS_EVENT_HEAP, 41), nullptr);  // an empty member
}

TEST_F(StudioSystem, TheCastChoiceUsesTheMoviesCastSize) {
  ZuridovuSystem_SetMovie(sys_z_, 2);
  VoskListParam list{};
  ZuridovuSystem_SetupVoskList(sys_z_, gd_, &list);
  EXPECT_EQ(list.mode, 22u);
  EXPECT_EQ(list.party, GameData_GetParty(gd_));
  ASSERT_EQ(list.regulation, &sys_z_->regulation);
  // Both bytes take the movie's cast size, 3 for movie 2.
  EXPECT_EQ(list.regulation->bytes[2], 3);
  EXPECT_EQ(list.regulation->bytes[3], 3);
  const auto *rule = (const RegulationExtraRule *)list.extraRule;
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->type, 17);
  EXPECT_EQ(rule->banListedMoves, 1);
  EXPECT_EQ(rule->bannedMove, 144);
  EXPECT_EQ(list.battleKind, 0u);
  EXPECT_EQ(ZuridovuSystem_GetCastSize(sys_z_), 3u);

  AddOwn(1, 0);
  AddOwn(2, 0);
  VStatusParam status;
  // Filled with a pattern first, so the zero expected in exitRequest below must have been written
  // by the call.
  std::memset(&status, 0xEE, sizeof status);
  ZuridovuSystem_SetupVStatus(sys_z_, gd_, &status);
  EXPECT_EQ(status.source, GameData_GetParty(gd_));
  EXPECT_EQ(status.gameData, gd_);
  EXPECT_EQ(status.count, 2);
  EXPECT_EQ(status.sourceKind, 1);
  EXPECT_EQ(status.exitRequest, 0u);

  // The pick counts only when the list was left with a choice.
  struct Case {
    // Positions 6 and 2 with result 0 count as a choice. Positions 7 and 8 don't, and neither does
    // position 6 once the result is 1.
    u32 position, result;
    u16 want;
  } cases[] = {{6, 0, 1}, {2, 0, 1}, {7, 0, 0}, {8, 0, 0}, {6, 1, 0}};
  for (const Case &c : cases) {
    list.entryOrder[0] = 2;
    list.entryOrder[1] = 1;
    list.position = c.position;
    list.result = c.result;
    // Reset before each case, so that an answer left by the previous case can't pass for a new
    // one.
    result_ = 77;
    ZuridovuSystem_SetCastFromVoskList(sys_z_, &list);
    EXPECT_EQ(result_, c.want) << c.position << "/" << c.result;
    // The cast and the list's position are stored even when the choice doesn't count; only the
    // result variable tells the two outcomes apart.
    EXPECT_EQ(sys_z_->cast[0], 2);
    EXPECT_EQ(sys_z_->listReturnMode, (s16)c.position);
  }
}

// Position 0 acts as the first creature; the actors are healed copies.
TEST_F(StudioSystem, CopyCastTakesHealedCopiesInCastOrder) {
  AddOwn(1, 0);
  PartyVsk *second = AddOwn(2, 0);
  const u32 hurt = 1;
  VoskParty_SetParam(second, ZS_P_HP, &hurt);
  ChooseCast(2, {2, 0, 0});  // cast size 3
  VoskParty *party = VoskParty_Create(GAMESYS_EVENT_HEAP);
  // Measured after the party is created, so the difference covers only what CopyCast itself
  // allocates.
  const u32 before = QJL_HeapGetFreeSize(GAMESYS_EVENT_HEAP);
  ZuridovuSystem_CopyCast(sys_z_, gd_, party);
  EXPECT_EQ(QJL_HeapGetFreeSize(GAMESYS_EVENT_HEAP), before) << "the buffer is freed";
  ASSERT_EQ(VoskParty_GetVskCount(party), 3u);
  // Cast {2, 0, 0} gives the second creature, then the first one twice, because 0 falls back to
  // the first.
  const u32 species[3] = {2, 1, 1};
  for (u32 i = 0; i < 3; i++) EXPECT_EQ(VoskParty_GetParam(VoskParty_GetVsk(party, i), 5, nullptr), species[i]) << i;
  // The healing reaches the original as well: the creature set to 1 HP above is back at its
  // maximum in the player's own party, not only in the copy.
  EXPECT_EQ(VoskParty_GetParam(second, ZS_P_HP, nullptr), VoskParty_GetParam(second, ZS_P_MAX_HP, nullptr))
      << "healed in the player's party";
  EXPECT_EQ(VoskParty_GetCapacity(party), 6);
  QJL_HeapFree(party);
}

TEST_F(StudioSystem, SetRecordPacksTheActingPartyAndStars) {
  BtlSetup setup{};
  VoskParty *party = VoskParty_Create(GAMESYS_EVENT_HEAP);
  for (u32 i = 0; i < 3; i++) {
    PartyVsk *c = VoskParty_NewVsk((u16)(4 + i), 10, 1, 0, 0, GAMESYS_EVENT_HEAP);
    // The three values lie around a level's edge: 149 is still level 1 while 150 is already level
    // 2.
    const u32 fame = i == 0 ? 149 : i == 1 ? 150 : 255;  // levels 1, 2, 4
    VoskParty_SetParam(c, ZS_P_FAME, &fame);
    VoskParty_AddVsk(party, c);
    QJL_HeapFree(c);
  }
  setup.parties[0] = party;
  setup.studioScore = 4321;
  setup.studioResult = 2;
  ZuridovuSystem_SetRecord(sys_z_, &setup, 5);
  EXPECT_EQ(sys_z_->take.score, 4321);
  EXPECT_EQ(sys_z_->ending, 2u);
  // One bit for each party position, set from fame level 2 on. Position 0 is at level 1, positions
  // 1 and 2 are at 2 and 4, so the mask is 2 + 4 = 6.
  EXPECT_EQ(sys_z_->take.tail[0], 0x06) << "the star mask";
  for (u32 i = 0; i < 6; i++) {
    // Each member takes two bytes, low byte first; the entries past the three members must be 0.
    const u16 packed = (u16)(sys_z_->take.data[2 * i] | sys_z_->take.data[2 * i + 1] << 8);
    if (i < 3) {
      PartyVsk *c = VoskParty_GetVsk(party, i);
      EXPECT_EQ(packed, VoskIcon_PackSpecies(4 + i, VoskParty_GetParam(c, 111, nullptr),
                                             VoskParty_GetParam(c, 110, nullptr)));
    } else {
      EXPECT_EQ(packed, 0) << i;
    }
  }
  QJL_HeapFree(party);
}

TEST_F(StudioSystem, BestTakeAndPlayRecords) {
  ZuridovuSystem_SetMovie(sys_z_, 4);
  // Record 131 is compared with this starting value, so the test doesn't depend on the counter
  // beginning at 0.
  const u32 takes = RecordGet(Records(), 131);
  // A take of 0 beats the new save's -9999 but scores nothing.
  Take(0, 1);
  Zuridovu_KeepMovieResults(sys_z_, gd_, save_, 0);
  EXPECT_EQ(save_->records[4].score, 0);
  EXPECT_EQ(RecordGet(Records(), 51), 0u);
  EXPECT_EQ(RecordGet(Records(), 52), 0u);
  EXPECT_EQ(RecordGet(Records(), 131), takes + 1);
  EXPECT_TRUE(ZuridovuSave_IsMovieFilmed(save_, 4));

  Take(300, 1);
  Zuridovu_KeepMovieResults(sys_z_, gd_, save_, 0);
  // Marking the record as seen clears isNew, which lets the lower take below show that it leaves
  // the flag alone.
  ZuridovuSave_MarkRecordSeen(save_, 4);
  Take(200, 1);  // lower: kept out, but it still scores
  Zuridovu_KeepMovieResults(sys_z_, gd_, save_, 0);
  EXPECT_EQ(save_->records[4].score, 300);
  EXPECT_EQ(save_->records[4].isNew, 0);
  // Record 51 holds the best score and record 52 the running sum: after 0, 300 and 200 they read
  // 300 and 500.
  EXPECT_EQ(RecordGet(Records(), 51), 300u);
  EXPECT_EQ(RecordGet(Records(), 52), 500u);

  Take(300, 1);  // equal: replaces, and the seen record is new again
  // Equal scores look the same, so this byte is what shows that the later take replaced the stored
  // one.
  sys_z_->take.tail[0] = 0x21;
  Zuridovu_KeepMovieResults(sys_z_, gd_, save_, 0);
  EXPECT_EQ(save_->records[4].tail[0], 0x21);
  EXPECT_EQ(save_->records[4].seen, 1);
  EXPECT_EQ(save_->records[4].isNew, 1);
  // All four takes are counted, the one kept out of the save included.
  EXPECT_EQ(RecordGet(Records(), 131), takes + 4);
}

// Level points come once per stored film, and stop at 99.
TEST_F(StudioSystem, LevelPointsForTheFirstWatchingOfASlot) {
  // The last two arguments are the ending and the film's slot. Ending 1 is worth 10 points and
  // ending 2 is worth 20, which makes the 30 further down.
  ZuridovuSystem_AddGradePoints(gd_, sys_z_, 1, 3);
  EXPECT_EQ(ZuridovuSave_GetLevelPoints(save_), 10u);
  ZuridovuSave_SetSlotWatched(save_, 3, 1);
  ZuridovuSystem_AddGradePoints(gd_, sys_z_, 2, 3);
  EXPECT_EQ(ZuridovuSave_GetLevelPoints(save_), 10u) << "watched already";
  // A new film in the slot clears its watched byte.
  ZuridovuSystem_SetMovie(sys_z_, 1);
  Take(10, 2);
  Zuridovu_KeepMovieResults(sys_z_, gd_, save_, 3);
  EXPECT_EQ(ZuridovuSave_IsSlotWatched(save_, 3), 0u);
  ZuridovuSystem_AddGradePoints(gd_, sys_z_, 2, 3);
  EXPECT_EQ(ZuridovuSave_GetLevelPoints(save_), 30u);

  // 95 + 20 would be 115, so the sum is cut to 99. Slots 4 and 5 are used because a watched slot
  // would give nothing and hide the limit.
  save_->levelPoints = 95;
  ZuridovuSystem_AddGradePoints(gd_, sys_z_, 2, 4);
  EXPECT_EQ(ZuridovuSave_GetLevelPoints(save_), 99u);
  ZuridovuSystem_AddGradePoints(gd_, sys_z_, 2, 5);
  EXPECT_EQ(ZuridovuSave_GetLevelPoints(save_), 99u);
  ZuridovuSystem_AddGradePoints(gd_, sys_z_, 3, 6);  // no such ending
  EXPECT_EQ(ZuridovuSave_GetLevelPoints(save_), 99u);
}

TEST_F(StudioSystem, CastFameFollowsTheEnding) {
  AddOwn(1, 250);
  AddOwn(2, 20);
  ChooseCast(2, {0, 2, 0});  // the first creature twice: cast size 3
  struct Case {
    u32 ending;
    u16 playerCast;
    u32 want0, want1;
  } cases[] = {
      {2, 1, 255, 80},   // +60 three times over two creatures, capped
      {0, 1, 195, 50},   // -30 x2, -30
      {0, 0, 195, 50},   // the movie's own cast acted: nothing
      {1, 1, 215, 60},
      {5, 1, 215, 60},   // no such ending
  };
  // Each case starts from the fame the one before it left, so their order matters. Ending 0 takes
  // 30 for each part played: 255 - 60 = 195 and 80 - 30 = 50. Ending 1 gives 10 for each part: 195
  // + 20 = 215 and 50 + 10 = 60.
  for (const Case &c : cases) {
    ZuridovuSystem_SetUsePlayerCast(sys_z_, c.playerCast);
    sys_z_->ending = c.ending;
    ZuridovuSystem_UpdateCastFame(gd_, sys_z_);
    EXPECT_EQ(Fame(0), c.want0) << c.ending;
    EXPECT_EQ(Fame(1), c.want1) << c.ending;
  }
  // 10 - 30 would wrap round in an unsigned value; the result has to stop at 0.
  const u32 low = 10;
  VoskParty_SetParam(VoskParty_GetVsk(GameData_GetParty(gd_), 1), ZS_P_FAME, &low);
  sys_z_->ending = 0;
  ZuridovuSystem_SetUsePlayerCast(sys_z_, 1);
  ZuridovuSystem_UpdateCastFame(gd_, sys_z_);
  EXPECT_EQ(Fame(1), 0u) << "fame stays at 0";
}

// The kit's movie n is in series n / 3 (36-39: 12); the ring keeps entries
// 1-3 only while a slot still holds their series.
TEST_F(StudioSystem, TheLastSeriesRing) {
  ZuridovuSystem_SetMovie(sys_z_, 7);  // series 2
  ZuridovuSystem_PushLastSeries(gd_, sys_z_, 0);
  // Entries hold the series plus one, so series 2 is stored as 3 and 0 can mean an empty entry.
  EXPECT_EQ(save_->lastSeries[0], 3);

  // The slot information uses the same plus-one form. Slot 1 still holds 3, so the push below
  // moves that entry to place 1 instead of dropping it.
  const u8 slots[8] = {0, 3, 0, 0, 0, 0, 0, 0};
  ZuridovuSystem_SetSlotInfo(sys_z_, slots);
  ZuridovuSystem_SetMovie(sys_z_, 37);  // series 12
  ZuridovuSystem_PushLastSeries(gd_, sys_z_, 0);
  EXPECT_EQ(save_->lastSeries[0], 13);
  EXPECT_EQ(save_->lastSeries[1], 3);

  // With no slot holding 13 or 3, both old entries go and only the new movie's series 0, stored as
  // 1, is left.
  const u8 none[8] = {};
  ZuridovuSystem_SetSlotInfo(sys_z_, none);
  ZuridovuSystem_SetMovie(sys_z_, 1);
  ZuridovuSystem_PushLastSeries(gd_, sys_z_, 2);
  const u8 want[4] = {1, 0, 0, 0};
  EXPECT_EQ(std::memcmp(save_->lastSeries, want, 4), 0);

  ZuridovuSystem_SetMovie(sys_z_, 40);
  ZuridovuSystem_PushLastSeries(gd_, sys_z_, 2);
  EXPECT_EQ(std::memcmp(save_->lastSeries, want, 4), 0) << "movie 40 pushes nothing";
}

TEST_F(StudioSystem, ResultFlagsByEnding) {
  // Each ending marks the movie in a flag list of its own; an ending past 2 marks none of the
  // lists 1 to 6.
  struct Case {
    u32 ending, list;
  } cases[] = {{0, 6}, {1, 2}, {2, 4}};
  for (const Case &c : cases) {
    ZuridovuSystem_SetResultFlag(sys_z_, gd_, 9, c.ending);
    EXPECT_TRUE(ZuridovuSave_CheckFlag(save_, c.list, 9)) << c.ending;
  }
  ZuridovuSystem_SetResultFlag(sys_z_, gd_, 10, 3);
  for (u32 list = 1; list < 7; list++) EXPECT_FALSE(ZuridovuSave_CheckFlag(save_, list, 10)) << list;
}

// Series s < 12: movies 3s-3s+2, medal 200 + s; series 12 fills five bytes.
TEST_F(StudioSystem, Medals) {
  MedalBox *box = Medals();
  // Two of the three movies in series 0 are not enough for its medal; movie 2 completes it below.
  for (u32 n : {0u, 1u}) ZuridovuSave_SetFlag(save_, 1, n);
  Zuridovu_CheckMedals(gd_);
  EXPECT_LT(MedalBox_GetMedalStatus(box, 200), (u32)MEDAL_EARNED);
  ZuridovuSave_SetFlag(save_, 1, 2);
  EXPECT_TRUE(Zuridovu_IsSeriesComplete(save_, 0));
  // Series 12 has four movies, so its fifth byte reads as movie 0. It counts as complete here
  // because movie 0 was already flagged above.
  for (u32 n = 36; n < 40; n++) ZuridovuSave_SetFlag(save_, 1, n);
  EXPECT_TRUE(Zuridovu_IsSeriesComplete(save_, 12)) << "all five bytes read, movie 0 among them";
  EXPECT_FALSE(Zuridovu_IsSeriesComplete(save_, 1));
  EXPECT_FALSE(Zuridovu_IsSeriesComplete(save_, 13));
  Zuridovu_CheckMedals(gd_);
  EXPECT_EQ(MedalBox_GetMedalStatus(box, 200), (u32)MEDAL_EARNED);
  EXPECT_EQ(MedalBox_GetMedalStatus(box, 212), (u32)MEDAL_EARNED);
  EXPECT_EQ(MedalBox_GetMedalStatus(box, 201), (u32)MEDAL_UNKNOWN);
  EXPECT_EQ(MedalBox_GetMedalStatus(box, 216), (u32)MEDAL_UNKNOWN);
  EXPECT_EQ(MedalBox_GetMedalStatus(box, 217), (u32)MEDAL_UNKNOWN);

  // Together these two changes bring medal 219 to earned and 217 only to hinted, while 220 stays
  // unknown.
  save_->levelPoints = 40;  // level 2
  ZuridovuSave_SetFlag(save_, 4, 5);
  Zuridovu_CheckMedals(gd_);
  EXPECT_EQ(MedalBox_GetMedalStatus(box, 217), (u32)MEDAL_HINTED);
  EXPECT_EQ(MedalBox_GetMedalStatus(box, 219), (u32)MEDAL_EARNED);
  EXPECT_EQ(MedalBox_GetMedalStatus(box, 220), (u32)MEDAL_UNKNOWN);

  // All 40 movies in list 1 earn medal 216 and move 220 on to a hint.
  for (u32 n = 0; n < 40; n++) ZuridovuSave_SetFlag(save_, 1, n);
  Zuridovu_CheckMedals(gd_);
  EXPECT_EQ(MedalBox_GetMedalStatus(box, 216), (u32)MEDAL_EARNED);
  EXPECT_EQ(MedalBox_GetMedalStatus(box, 220), (u32)MEDAL_HINTED);
  // Lists 2 and 4 are the ones endings 1 and 2 mark. Filling both for all 40 movies completes 217
  // and 220.
  for (u32 n = 0; n < 40; n++) {
    ZuridovuSave_SetFlag(save_, 2, n);
    ZuridovuSave_SetFlag(save_, 4, n);
  }
  Zuridovu_CheckMedals(gd_);
  EXPECT_EQ(MedalBox_GetMedalStatus(box, 217), (u32)MEDAL_EARNED);
  EXPECT_EQ(MedalBox_GetMedalStatus(box, 220), (u32)MEDAL_EARNED);
  Zuridovu_CheckMedals(gd_);  // giving a held medal changes nothing
  EXPECT_EQ(MedalBox_GetMedalStatus(box, 220), (u32)MEDAL_EARNED);
}

TEST_F(StudioSystem, TheScreensParametersComeFromTheGameSystem) {
  u16 var = 0;
  ZuridovuBookParam *book = ZuridovuSetup_CreateBookParam(GAMESYS_EVENT_HEAP, &sys_, &var);
  EXPECT_EQ(book->player, GetGameDataPlayerInfo(gd_));
  EXPECT_EQ(book->save, save_);
  EXPECT_EQ(book->result, &var);
  ZuridovuSetup_FreeBookParam(book);
  ZuridovuMenuParam *menu = ZuridovuSetup_CreateMenuParam(GAMESYS_EVENT_HEAP, &sys_, 0x10003, &var);
  EXPECT_EQ(menu->saveControl, GameData_GetSaveControl(gd_));
  EXPECT_EQ(menu->save, save_);
  EXPECT_EQ(menu->mode, 3u) << "the script's 16-bit argument";
  EXPECT_EQ(menu->result, &var);
  ZuridovuSetup_FreeMenuParam(menu);
  ZuridovuRecordMonitorParam *monitor = ZuridovuSetup_CreateRecordMonitorParam(GAMESYS_EVENT_HEAP, &sys_);
  EXPECT_EQ(monitor->save, save_);
  ZuridovuSetup_FreeRecordMonitorParam(monitor);
}

// A film whose bytes changed after its checksum was stamped is refused:
// it neither counts nor gives fields.
TEST_F(StudioSystem, ASlotFailingItsChecksumCountsAsAbsent) {
  SaveControl *control = GameData_GetSaveControl(gd_);
  for (u32 slot : {2u, 5u}) {
    u8 *m = (u8 *)getZuridovuBlock();
    std::memset(m, 0, ZURIDOVU_BUFFER_SIZE);
    // Byte 52 of the film is what field 0 reads back, hence the 9 expected for slot 2 at the end.
    m[52] = 9;
    // The save runs in steps kept in `step`, and this first call already stamps the checksum. A
    // change made after it therefore reaches the slot with a checksum that no longer fits.
    u32 step = 0, r = Zuridovu_SaveDownloadedMovie(gd_, GAMESYS_EVENT_HEAP, slot, &step);
    if (slot == 5) m[52] = 8;  // after the stamp, before the write
    // 2 and 3 both end the save. The count is bounded so that a save that never ends fails the
    // test instead of hanging it.
    for (int i = 0; i < 2000 && r != 2 && r != 3; i++) r = Zuridovu_SaveDownloadedMovie(gd_, GAMESYS_EVENT_HEAP, slot, &step);
    ASSERT_EQ(r, 2u);
  }
  // The write of slot 5 itself succeeded; the mismatch shows only when the film is loaded.
  EXPECT_EQ(Zuridovu_LoadDownloadedMovie(control, GAMESYS_EVENT_HEAP, 5), 2u);
  EXPECT_EQ(Zuridovu_CountDownloadedMovies(control, GAMESYS_EVENT_HEAP), 1u);
  EXPECT_TRUE(Zuridovu_CheckDownloadedMovie(control, GAMESYS_EVENT_HEAP, 2));
  EXPECT_FALSE(Zuridovu_CheckDownloadedMovie(control, GAMESYS_EVENT_HEAP, 5));
  EXPECT_EQ(Zuridovu_GetDownloadedMovieField(control, GAMESYS_EVENT_HEAP, 2, 0, nullptr), 9u);
  EXPECT_EQ(Zuridovu_GetDownloadedMovieField(control, GAMESYS_EVENT_HEAP, 5, 0, nullptr), 0u);
}

// Saving into slot 8 (the studio's own film) or past the slots keeps the
// take's results but writes no film: slot 0's film stays.
TEST_F(StudioSystem, SavingOutsideTheSlotsFailsAndKeepsSlotZero) {
  SaveControl *control = GameData_GetSaveControl(gd_);
  u8 *m = (u8 *)getZuridovuBlock();
  std::memset(m, 0, ZURIDOVU_BUFFER_SIZE);
  m[52] = 6;
  u32 step = 0, r = 0;
  for (int i = 0; i < 2000 && (i == 0 || (r != 2 && r != 3)); i++)
    r = Zuridovu_SaveDownloadedMovie(gd_, GAMESYS_EVENT_HEAP, 0, &step);
  ASSERT_EQ(r, 2u);
  for (s16 slot : {(s16)8, (s16)-1}) {
    ZuridovuSystem_SetMovie(sys_z_, 3);
    ZuridovuSystem_SetSaveSlot(sys_z_, slot);
    Take(100, 1);
    // A different movie number from slot 0's film: if the film were written there after all, field
    // 0 would read 3 instead of 6.
    static_cast<u8 *>(ZuridovuSystem_GetZuridovuBlk(sys_z_))[52] = 3;
    // Starts at -1, so the 0 expected afterwards has to come from the event.
    s16 saved = -1;
    GameEvent *ev = EventZuridovuSave_Create(&sys_, &saved);
    bool done = false;
    // Calls the event's callback by hand until it reports its end, as no event loop runs here; the
    // test then frees the event itself.
    for (int i = 0; i < 20000 && !done; i++) done = ev->callback(ev, &ev->seq, ev->work);
    GameEvent_Free(ev);
    ASSERT_TRUE(done);
    EXPECT_EQ(saved, 0) << slot;
    EXPECT_TRUE(ZuridovuSave_IsMovieFilmed(save_, 3));
    EXPECT_EQ(save_->records[3].score, 100);
    EXPECT_EQ(Zuridovu_GetDownloadedMovieField(control, GAMESYS_EVENT_HEAP, 0, 0, nullptr), 6u) << slot;
  }
}

}  // namespace
