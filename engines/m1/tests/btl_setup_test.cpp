// Battle set-ups on the continued game's data: wild battles and the room a
// catch needs, trainer sides and their class music, link set-ups with every
// client's records, a regulation's limits, playback records, and what a
// free gives back.
#include <cstring>
#include <functional>

#include "m1_continued.h"
#include "m1/box_save.h"
#include "m1/btl_setup.h"
#include "m1/event_work.h"
#include "m1/heap.h"
#include "m1/player_info.h"
#include "m1/regulation.h"
#include "m1/trainer_battle_setup.h"
#include "m1/vsk.h"

using namespace QZ_NS;

namespace m1_btl_setup_test {

// The event callback below is a plain function and can capture nothing, so the test body reaches
// it through this global. It must be set before the event is made and run.
std::function<void(GameData *)> gWork;
bool gDone;

// Runs the stored work once and returns finished, so the event ends on its first call. An ASSERT
// that fails inside the work returns from the work alone, and gDone still becomes true: it tells
// that the work ran, not that its checks held.
int RunTheWork(GameEvent *event, int *, void *) {
  gWork(GSYS_GetGameData(GameEvent_GetGameSystem(event)));
  gDone = true;
  return GAME_EVENT_FINISHED;
}
GameEvent *MakeRunTheWork(GSYS *gsys, void *) { return GameEvent_Create(gsys, nullptr, RunTheWork, 0); }

class BattleSetup : public m1test::ContinuedGame {
 protected:
  // Runs `work` on the continued game's data as the game's first event.
  void OnTheGame(const std::function<void(GameData *)> &work) {
    // The saved game has to be written before Continue, which starts the game from it.
    m1test::WriteSavedGame(m1test::SavedGame());
    gWork = work;
    gDone = false;
    Continue(MakeRunTheWork, [] { return gDone; });
    // Without this check a test whose event never ran would pass, because all its expectations sit
    // inside the work.
    ASSERT_TRUE(gDone);
  }
  // Static, as is Field(), so that the lambdas, which capture nothing, can call it without a
  // fixture object.
  static PartyVsk Creature(u32 species, u32 level) {
    PartyVsk r;
    VoskParty_CreateVsk(&r, species, level, 0x00010002, 0, 0x2000);
    return r;
  }
  // Init fills every field first, then zone 7 and weather 2 are put in as marks that a test can
  // find again in the set-up.
  static BtlFieldStatus Field() {
    BtlFieldStatus f;
    BtlFieldEnv_Init(&f);
    f.zone = 7;
    f.weather = 2;
    return f;
  }
};

// One BtlSetup is filled twice, first with no free box slot and then with exactly one, so the
// no-room flag is seen both set and clear.
TEST_F(BattleSetup, AWildBattleWithAFullPartyAndFullBoxesHasNoRoomForACatch) {
  OnTheGame([](GameData *gd) {
    VoskParty *own = (VoskParty *)GameData_GetParty(gd);
    const PartyVsk r = Creature(1, 5);
    while (VoskParty_GetVskCount(own) < VoskParty_GetCapacity(own)) VoskParty_AddVsk(own, &r);
    // All boxes are unlocked before the filling loops run, so that the filled storage has no box
    // left to open and no free slot.
    BoxSaveAccessor *boxes = GameData_GetBoxSaveAccessor(gd);
    while (BoxSaveAccessor_GetAvailableBoxCount(boxes) < BOX_COUNT) BoxSaveAccessor_UnlockMoreBoxes(boxes);
    for (s32 b = 0; b < (s32)BOX_COUNT; b++)
      for (s32 s = 0; s < (s32)BOX_SLOTS; s++) BoxSaveAccessor_SetVsk(boxes, b, s, &r.box);
    const BtlFieldStatus field = Field();
    // The test keeps ownership of this party: it outlives both set-ups and is freed by the last
    // line, after the set-up itself.
    VoskParty *wild = VoskParty_Create(0);
    const PartyVsk w = Creature(2, 3);
    VoskParty_AddVsk(wild, &w);
    BtlSetup *setup = BtlSetup_Create(0);
    BtlSetup_SetWildNormal(setup, gd, wild, &field, BTL_RULE_SINGLE, 0);
    // CheckFlag gives back the masked bits rather than 0 or 1, so the result is compared with the
    // flag's own value.
    EXPECT_EQ(BtlSetup_CheckFlag(setup, BTL_FLAG_NO_ROOM), (u32)BTL_FLAG_NO_ROOM) << "24 full boxes";
    EXPECT_EQ(setup->competitor, (u32)BTL_COMPETITOR_WILD);
    EXPECT_EQ(VoskParty_GetVskCount(BtlSetup_GetParty(setup, BTL_CLIENT_OPPONENT)), 1);
    EXPECT_EQ(VoskParty_GetVskCount(BtlSetup_GetParty(setup, BTL_CLIENT_PLAYER)), 6);
    EXPECT_EQ(setup->field.zone, 7);
    EXPECT_EQ(setup->field.weather, 2);
    EXPECT_EQ(setup->battleBgm, BTL_BGM_BATTLE);
    EXPECT_EQ(setup->classBgm, BTL_BGM_CLASS);
    EXPECT_EQ(setup->clientMask, 0xFFFF);
    EXPECT_EQ(setup->result, 1u);
    EXPECT_EQ(setup->recorded, 1);
    // The player's record and the bag are borrowed from the game data: the pointers are the same,
    // not copies.
    EXPECT_EQ(setup->players[0], GetGameDataPlayerInfo(gd));
    EXPECT_EQ(setup->bag, GameData_GetBag(gd));
    // Boxes and slots count from 0. Emptying this single slot, in the last of the 24 boxes, is
    // enough to clear the flag in the next set-up.
    BoxSaveAccessor_ClearVsk(boxes, 23, 29);
    // Releases what the first set-up holds but keeps the struct, which the next call fills again.
    // BtlSetup_Free at the end releases both.
    BtlSetup_FreeContents(setup);
    BtlSetup_SetWildNormal(setup, gd, nullptr, &field, BTL_RULE_DOUBLE, 0);
    EXPECT_EQ(BtlSetup_CheckFlag(setup, BTL_FLAG_NO_ROOM), 0u) << "one free box slot";
    EXPECT_EQ(setup->rule, (u32)BTL_RULE_DOUBLE);
    BtlSetup_Free(setup);
    QJL_HeapFree(wild);
  });
}

TEST_F(BattleSetup, TrainerSidesLoadTheirPartiesAndTheLastTrainerChoosesTheMusic) {
  OnTheGame([](GameData *gd) {
    EventWork_FlagSet(GameData_GetEventWork(gd), 2413);
    const BtlFieldStatus field = Field();
    BtlSetup *setup = BtlSetup_Create(0);
    BtlSetup_SetTrainer1v1Double(setup, gd, &field, 1, 0);
    EXPECT_EQ(setup->competitor, (u32)BTL_COMPETITOR_TRAINER);
    EXPECT_EQ(setup->rule, (u32)BTL_RULE_DOUBLE);
    EXPECT_EQ(setup->trainers[BTL_CLIENT_OPPONENT]->trainerId, 1u);
    EXPECT_EQ(VoskParty_GetVskCount(setup->parties[BTL_CLIENT_OPPONENT]), 2);
    EXPECT_EQ(setup->classBgm, 1150) << "class 5's music group 3";
    EXPECT_EQ(BtlSetup_CheckFlag(setup, BTL_FLAG_EVENT), (u32)BTL_FLAG_EVENT);
    // Has to follow a trainer set-up, since it turns the competitor from TRAINER to QUIRROW. It
    // also replaces both tunes, so the class music goes from 1150 to 1149.
    BtlSetup_PostProcessQuirrow(setup);
    EXPECT_EQ(setup->competitor, (u32)BTL_COMPETITOR_QUIRROW);
    EXPECT_EQ(setup->battleBgm, 1131);
    EXPECT_EQ(setup->classBgm, 1149);
    BtlSetup_PostProcessQuirrow(setup);
    EXPECT_EQ(setup->competitor, (u32)BTL_COMPETITOR_QUIRROW) << "only a trainer battle";
    BtlSetup_FreeContents(setup);

    // The trainer numbers run partner, first opponent, second opponent, and each load sets the
    // class music anew. Trainer 1 comes last here and leaves 1150; in the one-against-two set-up
    // below trainer 2 comes last and leaves 1149.
    BtlSetup_SetTrainer2v2(setup, gd, &field, 2, 2, 1, 0);
    EXPECT_EQ(setup->multiMode, (u32)BTL_MULTI_PARTNER);
    EXPECT_EQ(setup->trainers[BTL_CLIENT_PARTNER]->trainerId, 2u);
    EXPECT_EQ(setup->trainers[BTL_CLIENT_OPPONENT2]->trainerId, 1u);
    EXPECT_EQ(setup->classBgm, 1150) << "the last loaded, trainer 1";
    BtlSetup_FreeContents(setup);
    BtlSetup_SetTrainer1v2(setup, gd, &field, 1, 2, 0);
    EXPECT_EQ(setup->multiMode, (u32)BTL_MULTI_VS_TWO);
    EXPECT_EQ(setup->classBgm, 1149) << "the last loaded, trainer 2 of class 0";
    BtlSetup_FreeContents(setup);

    BtlSetup_SetTrainerRotation(setup, gd, &field, 0, 0);
    // Trainer number 0 stands for no trainer, yet the client still gets a party. The pointer is
    // asserted first because the next line reads through it.
    ASSERT_NE(setup->parties[BTL_CLIENT_OPPONENT], nullptr) << "trainer 0: allocated";
    EXPECT_EQ(VoskParty_GetVskCount(setup->parties[BTL_CLIENT_OPPONENT]), 0) << "and empty";
    EXPECT_EQ(setup->rule, (u32)BTL_RULE_ROTATION);
    BtlSetup_Free(setup);
  });
}

TEST_F(BattleSetup, LinkSetUpsGiveEveryClientAPartyAndAPlayerRecord) {
  OnTheGame([](GameData *gd) {
    BtlSetup *setup = BtlSetup_Create(0);
    // A two-player single battle as the single set-up makes it (own id 1).
    BtlSetup_SetNetImpl(setup, gd, BTL_RULE_SINGLE, BTL_MULTI_NONE, nullptr, 7, 1, 0);
    EXPECT_EQ(setup->competitor, (u32)BTL_COMPETITOR_LINK);
    EXPECT_EQ(setup->ownId, 1);
    EXPECT_EQ(setup->linkMode, 7);
    EXPECT_EQ(setup->clientMask, 255);
    // The test hands in no field of its own, so background 9, ground 1 and hour 0 are the values a
    // link set-up chooses.
    EXPECT_EQ(setup->field.background, 9u);
    EXPECT_EQ(setup->field.ground, 1u);
    EXPECT_EQ(setup->field.hour, 0);
    // Slots that a two-player battle doesn't use are filled as well. Client 0 is left out because
    // its player record is the game data's own, as the end of this test shows.
    for (u32 c = 1; c < BTL_CLIENTS; c++) {
      EXPECT_NE(setup->parties[c], nullptr) << c;
      EXPECT_NE(setup->players[c], nullptr) << c;
    }
    BtlSetup_FreeContents(setup);
    BtlSetup_SetNetMultiVsAI(setup, gd, nullptr, 3, 2, 1, 2, 0);
    // Linked players against computer trainers count as a trainer battle, not a link battle, and
    // the last trainer number passed goes to the second opponent.
    EXPECT_EQ(setup->competitor, (u32)BTL_COMPETITOR_TRAINER);
    EXPECT_EQ(setup->multiMode, (u32)BTL_MULTI_LINKED_VS_AI);
    EXPECT_EQ(setup->ownId, 2);
    EXPECT_EQ(setup->trainers[BTL_CLIENT_OPPONENT2]->trainerId, 2u);
    // Freeing gives back everything but the game data's own player record.
    const PlayerInfo *own = setup->players[0];
    // The pointer was taken out beforehand because the set-up can't be read after this call.
    BtlSetup_Free(setup);
    EXPECT_EQ(own, GetGameDataPlayerInfo(gd));
    EXPECT_EQ(getTrainerID(own), getTrainerID((PlayerInfo *)GetGameDataPlayerInfo(gd)));
  });
}

TEST_F(BattleSetup, ARegulationSetsTimeLimitsFlagsAndTheParties) {
  OnTheGame([](GameData *gd) {
    Regulation reg{};
    // Parameter n sits at byte 164 + n here, so 15 is byte 179. The two limits are minutes and
    // become seconds: 5 * 60 = 300 and 2 * 60 = 120. The value 3 has both low bits set, and both
    // regulation flags are expected.
    reg.bytes[179] = 5, reg.bytes[180] = 2, reg.bytes[182] = 3;  // parameters 15, 16, 18
    reg.bytes[172] = 0x81;
    Regulation_SetParam(&reg, 4, 50);
    Regulation_SetParam(&reg, 5, 4);  // every level counts as 50
    const BtlFieldStatus field = Field();
    BtlSetup *setup = BtlSetup_Create(0);
    BtlSetup_SetTrainer1v1Single(setup, gd, &field, 1, 0);
    // Comes after the trainer set-up because it changes the parties already loaded; the opponent's
    // first creature is read back below with level 50.
    BtlSetup_ApplyRegulation(setup, &reg, 0);
    EXPECT_EQ(setup->timeLimitA, 300);
    EXPECT_EQ(setup->timeLimitB, 120);
    EXPECT_EQ(BtlSetup_CheckFlag(setup, BTL_FLAG_REGULATION_A | BTL_FLAG_REGULATION_B),
              (u32)(BTL_FLAG_REGULATION_A | BTL_FLAG_REGULATION_B));
    EXPECT_EQ(setup->shooter[0], 0x81);
    PartyVsk *first = VoskParty_GetVsk(setup->parties[BTL_CLIENT_OPPONENT], 0);
    EXPECT_EQ(VoskParty_GetParam(first, 158, nullptr), 50u);
    BtlSetup_Free(setup);
  });
}

TEST_F(BattleSetup, PlaybackOwnsAllItsRecords) {
  OnTheGame([](GameData *gd) {
    // Measured before the set-up is created and compared after the last free, so the whole life of
    // the playback set-up lies between the two readings.
    u32 before = QJL_HeapGetFreeSize(0);
    BtlSetup *setup = BtlSetup_Create(0);
    BtlSetup_InitForRecord(setup, gd, 0);
    EXPECT_EQ(setup->playback, 1);
    ASSERT_NE(setup->recBuffer, nullptr);
    ASSERT_NE(setup->options, nullptr);
    // Compares contents, not pointers: the options are a block of the set-up's own that starts
    // with the same four bytes as the save's trainer data.
    EXPECT_EQ(std::memcmp(setup->options, getTrainerDataBlkAddress(GameData_GetSaveControl(gd)), 4), 0);
    // Starts at client 0, unlike the link test: playback borrows no player record, not even the
    // player's own, so all of them can be freed with it.
    for (u32 c = 0; c < BTL_CLIENTS; c++) EXPECT_NE(setup->players[c], GetGameDataPlayerInfo(gd)) << c;
    // Releases the contents only. The struct needs the separate heap free that follows, or the
    // final size would fall short.
    BtlSetup_FreeForRecord(setup);
    QJL_HeapFree(setup);
    EXPECT_EQ(QJL_HeapGetFreeSize(0), before) << "nothing left behind";
  });
}

} // namespace m1_btl_setup_test
