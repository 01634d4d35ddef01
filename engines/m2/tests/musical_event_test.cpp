// The musical event: a single show from the lobby back to the hall with its
// records, the photograph's top scores and ranking, and the audience's gifts.
#include <cstring>
#include <set>

#include "game_system_fixture.h"
#include "m2/field_events.h"
#include "m2/game_data.h"
#include "m2/mus_comm.h"
#include "m2/musical_event.h"
#include "m2/musical_save.h"
#include "m2/record.h"
#include "m2/vsk.h"

using namespace QZ_NS;

namespace QZ_NS {
void MusicalSave_Init(void *block);
}

namespace {

int Ends(QJL_Proc *, int *, void *, void *) { return 1; }

class MusicalShow : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    // The dressing room, the stage and the photo have their own cases; here they end at once.
    MUSICAL_DRESSUP_PROC_FUNCTIONS = {Ends, Ends, Ends};
    MUSICAL_STAGE_PROC_FUNCTIONS = {Ends, Ends, Ends};
    MUSICAL_SHOT_PROC_FUNCTIONS = {Ends, Ends, Ends};
    gd_ = GSYS_GetGameData(&sys_);
    PartyVsk *c = VoskParty_NewVsk(25, 20, 1, 0, 0, 0);
    VoskParty_AddVsk(GameData_GetParty(gd_), c);
    QJL_HeapFree(c);
    save_ = getAddressOfMusicalDataInfo(GameData_GetSaveControl(gd_));
  }
  // A work after the show: four computer performers with these totals, the
  // program's prop list as given, the player on the own position.
  void Stage(const u16 totals[4], u32 ownPos, u8 propList) {
    std::memset(&w_, 0, sizeof w_);
    w_.gameData = gd_;
    w_.save = GameData_GetSaveControl(gd_);
    w_.musicalSave = save_;
    w_.creature = VoskParty_GetVsk(GameData_GetParty(gd_), 0);
    w_.programData = MusicalSystem_InitProgramData(GAMESYS_EVENT_HEAP);
    w_.programData->definitionSize = 12 + 6 * 44;
    w_.programData->definition = QJL_HeapAlloc(GAMESYS_EVENT_HEAP, w_.programData->definitionSize, TRUE);
    ((u8 *)w_.programData->definition)[6] = propList;
    w_.program = MusicalProgram_Create(GAMESYS_EVENT_HEAP, w_.programData, 0);
    w_.stage = MusicalStageParam_Create(GAMESYS_EVENT_HEAP, nullptr);
    for (u32 p = 0; p < 4; p++) {
      w_.positions[p] = (u8)p;
      MusicalStageParam_CreateNpcVosk(w_.stage, p, 1, 0, p, 0, GAMESYS_EVENT_HEAP);
      w_.stage->performers[p]->totalPoints = totals[p];
    }
    w_.ownPos = (u8)ownPos;
  }
  GameData *gd_ = nullptr;
  MusicalSave *save_ = nullptr;
  MusicalEventWork w_{};
};

TEST_F(MusicalShow, ASingleShowEndsInTheHallWithItsRecords) {
  MusicalLinkRecord link{};
  const u32 heap1 = QJL_HeapGetFreeSize(1);
  GameEvent *event = MusicalEvent_Create(&sys_, gd_, 0, 0, &link);
  MusicalEventWork *w = (MusicalEventWork *)GameEvent_GetData(event);
  EXPECT_EQ(link.event, w) << "the link record points at the running show";
  EXPECT_EQ(w->step, 13u);
  std::set<u8> positions(w->positions, w->positions + 4);
  EXPECT_EQ(positions, (std::set<u8>{0, 1, 2, 3})) << "the positions are shuffled, not lost";
  EXPECT_EQ(w->ownPos, w->positions[0]);
  ASSERT_TRUE(RunEvent(event));
  EXPECT_EQ(link.event, nullptr) << "released";
  EXPECT_EQ(MusicalSave_GetShowCount(save_), 1u);
  RecordBlock *records = (RecordBlock *)GameData_GetRecords(gd_);
  EXPECT_EQ(RecordGet(records, 114), 1u);
  EXPECT_EQ(RecordGet(records, 116), 0u);
  // The hall's field is up now: once it is closed, everything the show took is back.
  ASSERT_TRUE(RunEvent(EventFieldCloseKeepSound_Create(&sys_, GSYS_GetField(&sys_))));
  EXPECT_EQ(QJL_HeapGetFreeSize(1), heap1) << "the show's heap is gone";
}

TEST_F(MusicalShow, LinkedPlayWaitsForThePlayersAndANetworkErrorEndsInTheHall) {
  const u32 heap1 = QJL_HeapGetFreeSize(1);
  MusCommWork comm{};  // the link's work as its boot leaves it
  MusicalLinkRecord link{nullptr, &comm};
  GameEvent *event = MusicalEvent_Create(&sys_, gd_, 0, 1, &link);
  MusicalEventWork *w = (MusicalEventWork *)GameEvent_GetData(event);
  EXPECT_EQ(w->step, 11u);
  EXPECT_EQ(w->comm, &comm);
  GSYS_SetNowEvent(&sys_, event);
  for (int n = 0; n < 10; n++) GSYS_Update(&sys_);
  EXPECT_EQ(w->step, 11u) << "nobody's information has come";
  EXPECT_FALSE(MusicalEvent_IsNetError(w));
  w->netError = 1;
  for (int n = 0; n < 300 && GSYS_CheckNowEvent(&sys_); n++) GSYS_Update(&sys_);
  EXPECT_FALSE(GSYS_CheckNowEvent(&sys_)) << "released, warped and ended";
  EXPECT_EQ(link.event, nullptr);
  EXPECT_EQ(MusicalSave_GetShowCount(save_), 0u) << "no show was recorded";
  // The hall's field is up now: once it is closed, everything is back.
  if (Field *hall = GSYS_GetField(&sys_)) {
    ASSERT_TRUE(RunEvent(EventFieldCloseKeepSound_Create(&sys_, hall)));
  }
  MusComm_Quit(&comm);  // as the script's quit does
  EXPECT_EQ(QJL_HeapGetFreeSize(1), heap1);
}

TEST_F(MusicalShow, ThePhotographMarksEveryTopScoreAndRanksTiesByPosition) {
  struct Case {
    u16 totals[4];
    u32 topBits;
    u8 ranking[4];
  } cases[] = {
      {{30, 50, 50, 10}, 0b0110, {1, 2, 0, 3}},
      {{60, 50, 70, 70}, 0b1100, {2, 3, 0, 1}},  // the earlier best is cleared
      {{0, 0, 0, 0}, 0b1111, {0, 1, 2, 3}},
      {{0x150, 0x60, 0, 0}, 0b0010, {1, 0, 2, 3}},  // totals compared by their low byte
  };
  for (const Case &c : cases) {
    Stage(c.totals, 2, 0);
    MusicalEvent_MakeShot(&w_);
    ASSERT_NE(w_.shot, nullptr);
    const MusicalShotData *shot = w_.shot->shot;
    EXPECT_EQ((shot->header >> 5) & 0xF, c.topBits) << c.totals[0];
    EXPECT_EQ((shot->header >> 27) & 3, 2u) << "the player's position";
    EXPECT_EQ(w_.shot->mode, 1u);
    EXPECT_EQ(w_.shot->save, save_);
    EXPECT_EQ(shot->trailer[0], 23);
    EXPECT_EQ(shot->trailer[1], 1);
    EXPECT_EQ(shot->vosks[3].personality, 3u);
    // Position 1 holds the first computer performer: its trainer's name from the kit.
    EXPECT_EQ(shot->vosks[1].ownerName[0], 'A');
    EXPECT_EQ(shot->vosks[1].ownerName[2], 'a');
    EXPECT_EQ(shot->vosks[1].ownerName[3], 0xFFFF);
    EXPECT_EQ(shot->vosks[0].props[0].prop, MUSICAL_NO_PROP);
    EXPECT_EQ(shot->vosks[0].props[0].equipPos, 10);
    for (u32 r = 0; r < 4; r++) EXPECT_EQ(MusicalEvent_GetPosAtRank(&w_, r), c.ranking[r]) << r;
    MusicalEvent_Release(&w_);
  }
}

TEST_F(MusicalShow, TheAudienceGivesByScoreAndPropsByThePlayersPoints) {
  struct Case {
    u16 savedTotal, own;
    u8 propList;
    u32 filled, props;
  } cases[] = {
      {400, 0, 0, 9, 0},    // no points of the show's own: no prop, however many candidates
      {0, 255, 7, 6, 0},    // a prop list of 7 or more offers nothing
      {0, 5, 0, 0, 0},      // no threshold at or below the score
      {0, 255, 1, 6, 6},    // every gift carries a prop while candidates last (8 here)
      {200, 255, 2, 10, 8},  // two of the list's ten are owned: 25, and 28 from a new save
  };
  for (const Case &c : cases) {
    MusicalSave_Init(save_);
    MusicalSave_AddTotalPoints(save_, c.savedTotal);
    MusicalSave_AddProp(save_, 25);
    const u16 totals[4] = {c.own, 1, 2, 3};
    Stage(totals, 0, c.propList);
    MusicalEvent_DrawGifts(&w_);
    u32 filled = 0, props = 0;
    std::set<u16> given;
    for (u32 i = 0; i < MUSICAL_GIFTS; i++) {
      const u8 *g = MusicalSave_GetAudienceGift(save_, i);
      if (g[0] == MUSICAL_GIFT_NONE) continue;
      filled++;
      EXPECT_EQ(g[0], MusicalEvent_GetTopPropKind(&w_));
      if (!g[1]) continue;
      props++;
      u16 prop;
      std::memcpy(&prop, g + 2, 2);
      EXPECT_EQ(prop / 10, c.propList) << "from the program's row";
      EXPECT_FALSE(MusicalSave_HasProp(save_, prop)) << "never one the player owns";
      EXPECT_TRUE(given.insert(prop).second) << "each prop once";
    }
    EXPECT_EQ(filled, c.filled) << c.savedTotal << "+" << c.own;
    EXPECT_EQ(props, c.props) << c.savedTotal << "+" << c.own;
    MusicalEvent_Release(&w_);
  }
}

TEST_F(MusicalShow, TheShowIsWonOnlyWithTheTopScoreAboveZero) {
  struct Case {
    u16 totals[4];
    u32 wins;
  } cases[] = {{{80, 80, 10, 0}, 1}, {{0, 0, 0, 0}, 0}, {{10, 90, 0, 0}, 0}};
  for (const Case &c : cases) {
    MusicalSave_Init(save_);
    Stage(c.totals, 0, 0);
    MusicalEvent_MakeShot(&w_);
    MusicalEvent_RecordShow(&w_);
    EXPECT_EQ(MusicalSave_GetWinCount(save_), c.wins) << c.totals[1];
    EXPECT_EQ(MusicalSave_GetLastPoints(save_), c.totals[0]);
    EXPECT_EQ(MusicalSave_GetTotalPoints(save_), c.totals[0]);
    MusicalEvent_Release(&w_);
  }
  // The best kind: 4 when two kinds tie, so also when every kind has none.
  const u16 totals[4] = {0, 0, 0, 0};
  Stage(totals, 0, 0);
  EXPECT_EQ(MusicalEvent_GetBestPropKind(&w_, 0), 4u);
  w_.stage->performers[1]->kindPoints[2] = 9;
  EXPECT_EQ(MusicalEvent_GetBestPropKind(&w_, 1), 2u);
  w_.stage->performers[1]->kindPoints[0] = 9;
  EXPECT_EQ(MusicalEvent_GetBestPropKind(&w_, 1), 4u);
  EXPECT_EQ(MusicalEvent_GetOwnerTrainerClass(&w_, 0), 0u) << "the player";
  MusicalEvent_Release(&w_);
}

} // namespace
