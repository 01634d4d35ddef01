// The musical event: one single show run by the continued game from the
// hall through the dressing room, the stage and the show back to the hall,
// and the steps after the show over a stage of known totals: the photo and
// ranking, the audience's gifts, the records and the script queries.
#include <cstring>
#include <set>

#include "creature_test.h"
#include "m1_field_run.h"
#include "m1/game_beacon_sys.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/main.h"
#include "m1/musical_event.h"
#include "m1/musical_save.h"
#include "m1/player_info.h"
#include "m1/record.h"
#include "m1/vsk.h"

using namespace QZ_NS;

namespace m1_musical_event_test {
namespace {

// Tests the musical's event in two ways. The first test starts it inside a continued game, polls
// until it has left the event chain, and compares the save and records with values noted at the
// start. The other tests skip the event loop: their fixture fills a MusicalEventWork by hand,
// seats the player and three computer performers, and calls single steps on it. Totals are written
// straight into the stage there, so the expected winners, gifts and records follow from numbers in
// the test.
constexpr HeapID kHeap = 4;

// ---------------------------------------------------------------- the running show

class MusicalShowRun : public m1test::FieldRunTest {};

TEST_F(MusicalShowRun, ASingleShowGoesFromTheHallToTheStageAndBack) {
  GSYS *system = nullptr;
  MusicalLinkWork link{};
  MusicalEventWork *w = nullptr;
  std::set<u32> zones;
  u8 entryOrder[4] = {};
  u32 ownPos = 9, showsBefore = 0, recordBefore = 0;
  bool ran = false, ended = false, stageSeen = false;
  ContinueIntoTheField(
      [&](GSYS *gsys) {
        system = gsys;
        GameData *gd = GSYS_GetGameData(gsys);
        showsBefore = MusicalSave_GetShowCount(getAddressOfMusicalDataInfo(GameData_GetSaveControl(gd)));
        recordBefore = RecordGet(GameData_GetRecords(gd), 114);
        // Asked before the event is created, since creating it is what sends the beacon; the check
        // then holds whether or not the type may be sent.
        const bool mayBeacon = GameBeaconSys_CanSendType(GBTYPE_MUSICAL);
        GameEvent *event = MusicalEvent_Create(gsys, gd, 0, 0, &link);
        GameBeacon sent;
        GameBeaconSys_GetSendBeacon(&sent);
        EXPECT_EQ(sent.type == GBTYPE_MUSICAL, mayBeacon) << "the musical beacon when it ranks high enough";
        w = (MusicalEventWork *)GameEvent_GetData(event);
        ASSERT_EQ(link.event, w);
        ASSERT_GT(QJL_HeapGetSize(MUSICAL_EVENT_HEAP), 0u);
        EXPECT_EQ(w->state, 13);
        // Copied now, because the work goes away with the event and the checks on the order come
        // after that.
        std::memcpy(entryOrder, w->entryOrder, 4);
        ownPos = w->ownPos;
        GSYS_SetNowEvent(gsys, event);
        ran = true;
      },
      0,
      [&]() {
        if (!ran || ended) return ended;
        GameData *gd = GSYS_GetGameData(system);
        zones.insert(PlayerState_GetZoneID(GameData_GetPlayerState(gd)));
        if (m1test::InEventChain(system, MusicalEvent_Callback)) {
          // The work may be read only while the event is still in the chain. One poll that sees a
          // stage is enough, so the flag is never cleared.
          stageSeen |= w->stage != nullptr;
          return false;
        }
        ended = true;
        return true;
      });
  ASSERT_TRUE(ended) << "the show never ended";
  EXPECT_EQ(std::set<u8>(entryOrder, entryOrder + 4), (std::set<u8>{0, 1, 2, 3}));
  EXPECT_EQ(ownPos, entryOrder[0]) << "entry 0 is the player";
  EXPECT_TRUE(zones.count(MUSICAL_ZONE_DRESSING_ROOM)) << "the dressing room";
  GameData *gd = GSYS_GetGameData(system);
  EXPECT_EQ(PlayerState_GetZoneID(GameData_GetPlayerState(gd)), (u16)MUSICAL_ZONE_HALL);
  EXPECT_TRUE(stageSeen);
  EXPECT_EQ(link.event, nullptr) << "released";
  EXPECT_EQ(QJL_HeapGetSize(MUSICAL_EVENT_HEAP), 0u) << "the show's heap is gone";
  MusicalSave *save = getAddressOfMusicalDataInfo(GameData_GetSaveControl(gd));
  EXPECT_EQ(MusicalSave_GetShowCount(save), showsBefore + 1);
  EXPECT_EQ(RecordGet(GameData_GetRecords(gd), 114), recordBefore + 1) << "a single show";
}

// ---------------------------------------------------------------- after the show

class MusicalAfterShow : public m1test::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    // The event's work heap, as the field's start makes it.
    if (!QJL_HeapGetSize(kHeap)) {
      ASSERT_TRUE(QJL_HeapCreateChild(1, kHeap, 0x10000));
    }
    creature_ = Make(25, 30);
    std::memset(&w_, 0, sizeof w_);
    w_.gameData = gd_;
    w_.save = save_;
    w_.creature = &creature_;
    w_.musicalSave = getAddressOfMusicalDataInfo(save_);
    bytes_ = m1kit::KitMusicalProgram();
    // system_ only points into bytes_, so bytes_ must keep its size and outlive the program, and a
    // test that changes a byte changes what the program reads.
    system_.data = bytes_.data();
    system_.dataSize = (u32)bytes_.size();
    w_.program = MusicalProgram_Create(kHeap, &system_, 0);
    // Replaces the drawn performers by entries 0, 1 and 2, lowest byte first, so the tests don't
    // depend on the draw.
    MusicalProgram_UnpackNpcs(w_.program, 0x020100);
    w_.stage = MusicalStageParam_Create(kHeap, nullptr);
    for (u32 e = 0; e < 4; e++) w_.entryOrder[e] = (u8)((e + 2) & 3);  // the player on position 2
    w_.ownPos = 2;
    player_ = MusicalSystem_InitVosk(25, 1, 0, 1, 0x12345678, kHeap);
    w_.performer = player_;
    MusicalStageParam_SetPlayerVosk(w_.stage, 2, player_);
    // Entry 0 is the player, so the computer performers start at 1 and take the program's choices
    // 0 to 2: choice 0 on position 3, choice 1 on 0 and choice 2 on 1.
    for (u32 e = 1; e < 4; e++) MusicalProgram_PutNpcOnStage(w_.program, w_.stage, w_.entryOrder[e], e - 1, kHeap);
  }
  void TearDown() override {
    // Must come before the heap is deleted, because the program, the stage and the performers were
    // allocated on that heap.
    MusicalEvent_Release(&w_);
    QJL_HeapDelete(kHeap);
    GameDataTest::TearDown();
  }
  // Sets the totals by stage position, not by entry, so the player's own points are the third
  // value.
  void Totals(u16 a, u16 b, u16 c, u16 d) {
    const u16 t[4] = {a, b, c, d};
    for (u32 p = 0; p < 4; p++) w_.stage->performers[p]->totalPoints = t[p];
  }
  PartyVsk creature_;
  MusicalEventWork w_;
  std::vector<u8> bytes_;
  MusicalProgramData system_{};
  MusicalPerformer *player_ = nullptr;
};

TEST_F(MusicalAfterShow, ThePhotoMarksTheWinnersAndTheRankingKeepsTiesInOrder) {
  // Bit p of winners stands for position p, and each position with the highest total is marked:
  // 10, 30, 30, 5 sets bits 1 and 2. In the last case 259 would win as a full number, but only the
  // low byte counts, so 259 & 0xFF = 3 loses to 4.
  struct {
    u16 totals[4];
    u32 winners;
    u8 ranking[4];
  } const cases[] = {
      {{7, 7, 7, 7}, 0b1111, {0, 1, 2, 3}},
      {{0, 0, 0, 0}, 0b1111, {0, 1, 2, 3}},
      {{10, 30, 30, 5}, 0b0110, {1, 2, 0, 3}},
      {{259, 4, 1, 0}, 0b0010, {1, 0, 2, 3}},  // low 8 bits: 3
  };
  for (const auto &c : cases) {
    Totals(c.totals[0], c.totals[1], c.totals[2], c.totals[3]);
    MusicalEvent_TakeShot(&w_);
    const MusicalShot *shot = w_.show->shot;
    EXPECT_EQ(shot->header & 0x1F, (u32)m1kit::kKitMusicalBaseId);
    EXPECT_EQ(shot->header >> 5 & 0xF, c.winners) << c.totals[1];
    EXPECT_EQ(shot->header >> 27 & 3, 2u);
    EXPECT_EQ(shot->header >> 29, 0u);
    for (u32 r = 0; r < 4; r++) EXPECT_EQ(MusicalEvent_GetPosAtRank(&w_, r), c.ranking[r]) << r;
    // The shot goes first, as it is reached through the show; the null pointer then keeps
    // TearDown's release away from freed memory.
    QJL_HeapFree(w_.show->shot);
    QJL_HeapFree(w_.show);
    w_.show = nullptr;
  }
  MusicalEvent_TakeShot(&w_);
  const MusicalShot *shot = w_.show->shot;
  EXPECT_EQ(w_.show->state, 1u);
  EXPECT_EQ(w_.show->save, w_.musicalSave);
  EXPECT_EQ(shot->trailer[0], 21);
  EXPECT_EQ(shot->trailer[1], 1);
  const MusicalShotPerformer &own = shot->performers[2];
  EXPECT_EQ(own.species, 25u);
  EXPECT_EQ(own.look, 1 | 1 << 2);
  EXPECT_EQ(own.personality, 0x12345678u);
  EXPECT_EQ(std::memcmp(own.ownerName, GetGameDataPlayerInfo(gd_), 16), 0) << "the player's name";
  // Entry 1 stands on position 3: the kit's entry 0 with props 30 and 31 on
  // equipment entries 1 and 2, equip positions 0 and 1.
  const MusicalShotPerformer &npc = shot->performers[3];
  EXPECT_EQ(npc.species, 500u);
  EXPECT_EQ(npc.props[0].prop, 30u);
  EXPECT_EQ(npc.props[0].entry, 1u);
  EXPECT_EQ(npc.props[1].prop, 31u);
  for (u32 s = 2; s < 8; s++) EXPECT_EQ(npc.props[s].entry, 10u) << s;
  EXPECT_EQ(own.props[0].prop, (u16)MUSICAL_NO_PROP) << "the player wears nothing";
}

TEST_F(MusicalAfterShow, TheAudiencesGiftsFollowTheScoreThePointsAndTheCandidates) {
  MusicalSave *save = w_.musicalSave;
  // The number of gifts follows stored plus own points: 60 gives one, 50 + 150 = 200 three, 550 +
  // 255 = 805 nine and 900 + 100 = 1000 ten. A prop comes with a chance of own points out of 100,
  // so 0 never brings one and 150 does while candidates remain. With 38 props owned two remain, so
  // seven of the nine gifts have none.
  struct Case {
    u16 stored;  // the stored total before the show
    u16 own;
    u8 propList;
    u32 owned;  // the list's first props the player owns already
    u32 gifts, props;
  } const cases[] = {
      {0, 0, 3, 0, 0, 0},        // below every threshold
      {60, 0, 3, 0, 1, 0},       // own points 0: the kind, never a prop
      {50, 150, 3, 0, 3, 3},     // 200: three gifts, each with a prop (150 of 100)
      {550, 255, 3, 38, 9, 2},   // two candidates for nine gifts
      {900, 100, 7, 0, 10, 0},   // list 7: none
  };
  for (const Case &c : cases) {
    MusicalSave_Init(save);
    MusicalSave_AddTotalPoints(save, c.stored);
    for (u32 i = 0; i < c.owned; i++) MusicalSave_AddProp(save, m1kit::KitMusicalGiftProp(c.propList, i));
    // Byte 6 picks the prop list; the program made in SetUp sees the change through the system
    // data.
    bytes_[6] = c.propList;
    MusicalProgram_UnpackPoints(w_.program, 0x00300010);  // kind 2 on top
    Totals(0, 0, c.own, 0);
    MusicalEvent_DrawAudienceGifts(&w_);
    u32 gifts = 0, props = 0;
    std::set<u32> given;
    for (u32 i = 0; i < 10; i++) {
      const u8 *g = MusicalSave_GetAudienceGift(save, i);
      // Kind 4 marks an empty slot, which must not claim a prop. In a filled slot byte 1 tells
      // whether there is a prop and byte 2 which one.
      if (g[0] == 4) {
        EXPECT_EQ(g[1], 0);
        continue;
      }
      EXPECT_EQ(g[0], 2) << "the top kind";
      gifts++;
      if (g[1]) {
        props++;
        EXPECT_FALSE(MusicalSave_HasProp(save, g[2])) << "one the player lacks";
        EXPECT_TRUE(given.insert(g[2]).second) << "each prop once";
      }
    }
    EXPECT_EQ(gifts, c.gifts) << c.stored;
    EXPECT_EQ(props, c.props) << c.stored;
  }
}

TEST_F(MusicalAfterShow, TheRecordsCountAWinOnlyWithPoints) {
  // A tie for first place is a win, as 40 against 40 shows. With all totals at 0 everyone ties,
  // yet no win is counted, and 49 against 50 loses.
  struct {
    u16 totals[4];
    bool win;
  } const cases[] = {{{10, 3, 40, 40}, true}, {{0, 0, 0, 0}, false}, {{50, 0, 49, 0}, false}};
  MusicalSave *save = w_.musicalSave;
  void *records = GameData_GetRecords(gd_);
  for (const auto &c : cases) {
    Totals(c.totals[0], c.totals[1], c.totals[2], c.totals[3]);
    MusicalEvent_TakeShot(&w_);
    const u32 shows = MusicalSave_GetShowCount(save), wins = MusicalSave_GetWinCount(save);
    const u32 total = MusicalSave_GetTotalPoints(save), r114 = RecordGet(records, 114), r115 = RecordGet(records, 115),
              r118 = RecordGet(records, 118);
    MusicalEvent_RecordShow(&w_);
    EXPECT_EQ(MusicalSave_GetShowCount(save), shows + 1);
    EXPECT_EQ(MusicalSave_GetWinCount(save), wins + c.win);
    EXPECT_EQ(MusicalSave_GetLastPoints(save), c.totals[2]);
    EXPECT_EQ(MusicalSave_GetTotalPoints(save), total + c.totals[2]);
    EXPECT_EQ(RecordGet(records, 114), r114 + 1);
    EXPECT_EQ(RecordGet(records, 115), r115 + c.win);
    EXPECT_EQ(RecordGet(records, 116), 0u) << "linked shows";
    EXPECT_EQ(RecordGet(records, 118), r118 + c.totals[2]);
    QJL_HeapFree(w_.show->shot);
    QJL_HeapFree(w_.show);
    w_.show = nullptr;
  }
}

TEST_F(MusicalAfterShow, TheScriptsQueriesOverTheStage) {
  Totals(300, 12, 200, 0);
  EXPECT_EQ(MusicalEvent_GetPoints(&w_, 0), 255u) << "capped";
  EXPECT_EQ(MusicalEvent_GetMaxPoints(&w_), 300u) << "the 16-bit total";
  EXPECT_EQ(MusicalEvent_GetMinPoints(&w_), 0u);
  // The search for the least starts at 255, so totals that all lie above it, here 256 at the
  // lowest, still give 255.
  Totals(300, 400, 256, 999);
  EXPECT_EQ(MusicalEvent_GetMinPoints(&w_), 255u) << "from 255";
  EXPECT_EQ(MusicalEvent_GetPlayerPos(&w_), 2u);
  for (u32 e = 0; e < 4; e++) EXPECT_EQ(MusicalEvent_GetEntryIndex(&w_, (e + 2) & 3), e);
  // This index counts positions and leaves out the player's, so 0, 1, 3 become 0, 1, 2. It is not
  // the entry less one, which would give 0 for position 3.
  EXPECT_EQ(MusicalEvent_GetNpcIndex(&w_, 3), 2u);
  EXPECT_EQ(MusicalEvent_GetNpcIndex(&w_, 0), 0u);
  // Entries 1-3 (positions 3, 0, 1) are the kit's entries 0-2: classes 10-12.
  EXPECT_EQ(MusicalEvent_GetOwnerTrainerClass(&w_, 2), 0u) << "the player";
  EXPECT_EQ(MusicalEvent_GetOwnerTrainerClass(&w_, 3), 10u);
  EXPECT_EQ(MusicalEvent_GetOwnerTrainerClass(&w_, 0), 11u);
  EXPECT_EQ(MusicalEvent_GetOwnerTrainerClass(&w_, 1), 12u);
  MusicalProgram_UnpackPoints(w_.program, 0x00000900);
  EXPECT_EQ(MusicalEvent_GetTopPropKind(&w_), 1u);
  // Kind 4 means no clear best: no points at all, or two kinds level at the top. So 1, 5, 5, 0
  // gives 4 and not 1, unlike the program's top kind, which takes the first of equals.
  struct {
    u16 points[4];
    u32 best;
  } const kinds[] = {{{0, 0, 0, 0}, 4}, {{1, 5, 5, 0}, 4}, {{1, 5, 4, 0}, 1}, {{0, 0, 0, 9}, 3}};
  for (const auto &k : kinds) {
    std::memcpy(player_->kindPoints, k.points, sizeof k.points);
    EXPECT_EQ(MusicalEvent_GetBestPropKind(&w_, 2), k.best);
  }
  EXPECT_FALSE(MusicalEvent_IsNetError(&w_));
  MusicalEvent_CheckNetError(&w_);
  EXPECT_FALSE(MusicalEvent_IsNetError(&w_)) << "single mode never latches";
}

} // namespace
} // namespace m1_musical_event_test
