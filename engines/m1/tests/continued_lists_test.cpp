// The kit's saved game continued for its friend lists, battle subway, survey
// and hidden creatures: each block reads back as saved, is changed to its
// caps, saved by the game and read again on the next start.
#include <vector>

#include "m1_continued.h"
#include "m1kit.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/save_control.h"
#include "m1/subway_save.h"
#include "m1/survey_save.h"
#include "m1/wifi_list.h"

using namespace QZ_NS;

namespace m1_continued_lists_test {

using ContinuedBlocks = m1test::ContinuedGame;

// The event function and the captureless finish check passed to Continue share no other state, so
// the run's results travel through this struct. The field second is an input that picks the pass.
// The field roomNextDay starts at 9 so that a read which never happened cannot pass the later
// check for false.
struct ListsRun {
  bool second = false, done = false;
  u32 saveResult = 0;
  u32 friends = 0, friendCounter = 0, friendProfile = 0, friendYear = 0, friendName = 0;
  u32 rosterPlayers = 0, rosterKnown = 0, trades = 0;
  u32 round = 0, points = 0, roomMarked = 0, newRoomMarked = 0, roomNextDay = 9;
  u32 answer1 = 0, answer2 = 0, today0 = 0, total0 = 0;
  u32 symbolKnown = 0, newSymbolKnown = 0, freeSlot = 0;
};
ListsRun gLists;

// Packs species 26 in the low bits and 7 from bit 11: 26 + 14336 = 14362. It must match the 26 and
// 7 given to SymbolSave_AddVoskel below, whose remaining arguments are 0 and add no higher bits.
constexpr u32 kNewSymbol = 26 | 7u << 11;

// At step 0 this reads each block into gLists. The first pass then changes the blocks, starts a
// save and moves to step 1, which polls that save. The second pass finishes right after reading.
int SeeTheLists(GameEvent *event, int *seq, void *) {
  GameData *gd = GSYS_GetGameData(GameEvent_GetGameSystem(event));
  SaveControl *sc = GameData_GetSaveControl(gd);
  if (*seq == 1) {
    gLists.saveResult = GameData_UpdateSave(gd);
    // Results below SAVE_STEP_DONE mean the save is still running, so the event is called again.
    // Any other result ends it, a failure included, which is why the test compares saveResult for
    // equality.
    if (gLists.saveResult < SAVE_STEP_DONE) return GAME_EVENT_CONTINUE;
    gLists.done = true;
    return GAME_EVENT_FINISHED;
  }
  auto *list = (WifiList *)GameData_GetWifiList(gd);
  // All reads come before the changes further down, so in both passes they show what was loaded
  // and not what this run wrote.
  gLists.friends = WifiList_CountFriends(list);
  gLists.friendCounter = WifiList_GetFriendParam(list, 0, WIFI_FRIEND_COUNTER_A);
  gLists.friendProfile = WifiList_GetFriendParam(list, 0, WIFI_FRIEND_PROFILE_ID);
  gLists.friendYear = WifiList_GetFriendParam(list, 0, WIFI_FRIEND_YEAR);
  gLists.friendName = WifiList_GetFriendName(list, 0)[5];
  KibletFriendList *roster = getKibletFriendListAddress(sc);
  gLists.rosterPlayers = KibletFriendList_CountPlayers(roster);
  gLists.rosterKnown = KibletFriendList_HasPlayer(roster, m1kit::kSavedRosterId);
  gLists.trades = KibletFriendList_GetTradeCount(roster);
  auto *play = (BSubwayPlayData *)SaveControl_GetBlockPtr(sc, 57);
  auto *score = (BSubwayScoreData *)GameData_GetBSubwayScoreData(gd);
  auto *online = (BSubwayWifiData *)GameData_GetBSubwayWifiData(gd);
  gLists.round = BSubwayPlayData_GetRound(play);
  gLists.points = BSubwayScoreData_GetBattlePoints(score);
  gLists.roomMarked = BSubwayWifiData_GetRoomFlag(online, 2, 3, m1kit::kSavedSubwayDate);
  gLists.newRoomMarked = BSubwayWifiData_GetRoomFlag(online, 2, 4, m1kit::kSavedSubwayDate);
  SurveySave *survey = SurveySave_GetBlock(sc);
  gLists.answer1 = SurveyQuestion_GetAnswer(SurveySave_GetMyAnswers(survey), 1);
  gLists.answer2 = SurveyQuestion_GetAnswer(SurveySave_GetMyAnswers(survey), 2);
  gLists.today0 = SurveySave_GetTodayQuestionCount(survey, 0);
  gLists.total0 = SurveySave_GetTotalQuestionCount(survey, 0);
  SymbolSave *symbols = getAreaNPCData(sc);
  // The lookup takes the whole packed value: the saved species, 5 from bit 11 and a flag at bit
  // 21.
  gLists.symbolKnown = SymbolSave_HasVoskel(sc, m1kit::kSavedSymbolSpecies | 5u << 11 | 1u << 21, 4, 0);
  gLists.newSymbolKnown = SymbolSave_HasVoskel(sc, kNewSymbol, 4, 0);
  gLists.freeSlot = SymbolSave_FindFreeSlot(symbols, 0);
  // Stopping here keeps the second pass free of writes and of another save.
  if (gLists.second) {
    // The next day clears the marks.
    gLists.roomNextDay = BSubwayWifiData_GetRoomFlag(online, 2, 4, m1kit::kSavedSubwayDate + (1u << 8));
    gLists.done = true;
    return GAME_EVENT_FINISHED;
  }
  // Everything up against its cap, then saved.
  WifiList_AddFriendRecord(list, 0, 5, 0, 0);
  // Two increments from 99998: the first reaches the cap of 99999 and the second has to leave it
  // there.
  KibletFriendList_IncrementTradeCount(roster);
  KibletFriendList_IncrementTradeCount(roster);
  BSubwayPlayData_IncRound(play);
  BSubwayScoreData_AddBattlePoints(score, 20);
  BSubwayWifiData_SetRoomFlag(online, 2, 4, m1kit::kSavedSubwayDate);
  SurveyQuestion_SetAnswer(SurveySave_GetMyAnswers(survey), 2, 1);
  SurveySave_AddTodayQuestionCount(survey, 0, 3);
  SymbolSave_AddVoskel(symbols, 26, 7, 0, 0, 0, 0);
  // The save starts after the last change, so that the next start can find them all. Later calls
  // then go to the polling branch and do not apply the changes twice.
  GameData_StartSave(gd);
  *seq = 1;
  return GAME_EVENT_CONTINUE;
}
// Passes 0 and no work data, since the event function ignores its work pointer and keeps its
// results in gLists.
GameEvent *MakeSeeTheLists(GSYS *gsys, void *) { return GameEvent_Create(gsys, nullptr, SeeTheLists, 0); }

TEST_F(ContinuedBlocks, TheFriendSubwayAndSurveyBlocksReadBackAndAreSavedAgain) {
  m1test::WriteSavedGame(m1test::SavedGame());
  gLists = ListsRun{};
  Continue(MakeSeeTheLists, [] { return gLists.done; });
  // Stops the test if the event did not finish, because the fields would still hold their starting
  // values.
  ASSERT_TRUE(gLists.done);
  ASSERT_EQ(gLists.saveResult, SAVE_STEP_DONE);
  EXPECT_EQ(gLists.friends, 1u);
  EXPECT_EQ(gLists.friendCounter, m1kit::kSavedFriendCounter);
  EXPECT_EQ(gLists.friendProfile, m1kit::kSavedFriendProfile);
  EXPECT_EQ(gLists.friendYear, 26u);
  EXPECT_EQ(gLists.friendName, (u32)'D');
  EXPECT_EQ(gLists.rosterPlayers, 1u);
  EXPECT_TRUE(gLists.rosterKnown);
  EXPECT_EQ(gLists.trades, m1kit::kSavedTrades);
  EXPECT_EQ(gLists.round, m1kit::kSavedSubwayRound);
  EXPECT_EQ(gLists.points, m1kit::kSavedBattlePoints);
  EXPECT_TRUE(gLists.roomMarked);
  EXPECT_FALSE(gLists.newRoomMarked);
  EXPECT_EQ(gLists.answer1, 2u);
  EXPECT_EQ(gLists.answer2, 0u);
  EXPECT_EQ(gLists.today0, m1kit::kSavedSurveyToday);
  EXPECT_EQ(gLists.total0, m1kit::kSavedSurveyTotal);
  EXPECT_TRUE(gLists.symbolKnown) << "the card's copy unscrambled";
  EXPECT_FALSE(gLists.newSymbolKnown);
  EXPECT_EQ(gLists.freeSlot, 1u);

  // The second start must follow this, and gLists must be cleared before it: a done left true by
  // the first run would satisfy the finish check at once. The field second is set after the
  // clearing, which would otherwise reset it.
  RestoreMachine();
  gLists = ListsRun{};
  gLists.second = true;
  Continue(MakeSeeTheLists, [] { return gLists.done; });
  ASSERT_TRUE(gLists.done);
  EXPECT_EQ(gLists.friendCounter, 9999u) << "9998 + 5 stops at 9999";
  EXPECT_EQ(gLists.friendProfile, m1kit::kSavedFriendProfile);
  EXPECT_EQ(gLists.trades, 99999u) << "99998 + 2 stops at 99999";
  EXPECT_EQ(gLists.round, m1kit::kSavedSubwayRound + 1);
  EXPECT_EQ(gLists.points, 9999u) << "9990 + 20 stops at 9999";
  EXPECT_TRUE(gLists.roomMarked);
  EXPECT_TRUE(gLists.newRoomMarked);
  EXPECT_FALSE(gLists.roomNextDay);
  // Answer 1 keeps its saved 2 while answer 2 goes from 0 to 1, so setting one answer leaves its
  // neighbour alone.
  EXPECT_EQ(gLists.answer1, 2u);
  EXPECT_EQ(gLists.answer2, 1u);
  EXPECT_EQ(gLists.today0, 9999u) << "9998 + 3 stops at 9999";
  EXPECT_TRUE(gLists.symbolKnown);
  EXPECT_TRUE(gLists.newSymbolKnown) << "added, scrambled and saved";
  // The added symbol took slot 1, so the first free slot moves from 1 to 2.
  EXPECT_EQ(gLists.freeSlot, 2u);
}

} // namespace m1_continued_lists_test
