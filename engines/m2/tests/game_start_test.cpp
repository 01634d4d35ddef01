// The entry events of a field run through the game system: a new game
// enters the field in the start town, with the new-game bag only through
// the opening; a continued game keeps its saved place or respawns at the
// next-zone record.
#include <filesystem>

#include "kit_field_fixture.h"
#include "qvssnd/qvssnd_testing.h"

#include "m2/event_work.h"
#include "m2/field_player.h"
#include "m2/field_status.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_start.h"
#include "m2/key_data_save.h"
#include "m2/snd.h"
#include "m2/field_events.h"
#include "m2/zone_data.h"

void PORT_GameLock(void);
void PORT_GameUnlock(void);

using namespace QZ_NS;

namespace {
int gBagFills = 0;
}

extern "C" {
void __real__ZN3kav11InitItemBagEPNS_8GameDataEj(GameData *gd, u32 heap);
void __wrap__ZN3kav11InitItemBagEPNS_8GameDataEj(GameData *gd, u32 heap) {
  gBagFills++;
  __real__ZN3kav11InitItemBagEPNS_8GameDataEj(gd, heap);
}
}

namespace {

constexpr u16 kStartTown = 427;

class GameStart : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    gd_ = GSYS_GetGameData(&sys_);
    m2test::KitFieldTest::UseKitFieldArchives();
    LoadFieldGlueOverlay();
    // The zone's music plays on the kit's sound archive.
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitArchive("snd/sound.bin");
    PORT_GameLock();
    QJL_SndInit();
    gBagFills = 0;
  }
  void TearDown() override {
    StopLoadThread();
    PORT_GameUnlock();
    qvssndtest::UseDriver();
    GameSystemTest::TearDown();
  }
  // Runs the game system until the entry event ends; the frames it took.
  int Run(GameEvent *event) {
    GSYS_SetNowEvent(&sys_, event);
    int frames = 0;
    while (GSYS_CheckNowEvent(&sys_) && frames < 600) {
      GSYS_Update(&sys_);
      QJL_SndUpdate();
      frames++;
    }
    return frames;
  }
  PlayerState *Player() { return GSYS_GetPlayerState(&sys_); }
  GameData *gd_ = nullptr;
};

TEST_F(GameStart, ModesChooseTheirEventAndOthersNone) {
  for (u32 mode : {3u, 7u, 0xFFFFFFFFu}) {
    GameSysProcData *p = GameSystem_CreateProcData(mode, 0, nullptr, 0);
    EXPECT_EQ(CreateGameEntryPointEvent(&sys_, p), nullptr) << mode;
  }
}

TEST_F(GameStart, ANewGameEntersTheFieldInTheStartTownWithTheBagOnlyThroughTheOpening) {
  struct Case {
    u32 mode;
    int bagFills;
  } cases[] = {{START_MODE_FIRST, 0}, {START_MODE_OPENING, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mode);
    gBagFills = 0;
    GameSysProcData *p = GameSystem_CreateProcData(c.mode, 0, nullptr, 0);
    GameEvent *event = CreateGameEntryPointEvent(&sys_, p);
    ASSERT_NE(event, nullptr);
    ASSERT_LT(Run(event), 600) << "the entry event ends";
    Field *field = GSYS_GetField(&sys_);
    ASSERT_NE(field, nullptr) << "the field is open";
    EXPECT_TRUE(Field_CheckMapLoadFinished(field));
    EXPECT_EQ(field->zoneId, kStartTown);
    // The start town lies on matrix 0, whose first cell is zone 3's: the
    // first running frame walks the player into it without a reload.
    EXPECT_EQ(Player()->zoneId, 3);
    EXPECT_EQ(Field_GetPlayerStateZoneID(field), 3);
    // The start town's fly position, tile (4, 4).
    EXPECT_EQ(Player()->pos.x >> 16, 4);
    EXPECT_EQ(Player()->pos.z >> 16, 4);
    ASSERT_NE(Field_GetPlayer(field), nullptr);
    EXPECT_EQ(gBagFills, c.bagFills);
    const u16 *city = GameData_GetMyCityState(gd_);
    EXPECT_EQ(city[0], 1);
    EXPECT_TRUE(CityState_IsCityValid(city));
    for (int n = 0; n < 4; n++) {
      GSYS_Update(&sys_);
      QJL_SndUpdate();
    }
    EXPECT_EQ(field->routineState, FIELD_ROUTINE_RUN) << "the field keeps running";
    ASSERT_LT(Run(CreateFieldCloseEvent(&sys_, field)), 600);
  }
}

TEST_F(GameStart, ContinueKeepsTheSavedPlaceOrRespawnsAtTheNextZoneRecord) {
  EventWork *ev = GameData_GetEventWork(gd_);
  const VEC_Vec saved{(4 << 16) + (8 << 12), 0, (4 << 16) + (8 << 12)};
  for (bool respawn : {false, true}) {
    SCOPED_TRACE(respawn ? "respawn" : "saved place");
    Player()->zoneId = 0;
    Player()->pos = saved;
    ZoneSpawnInfo next{};
    next.kind = 1;
    next.zone = kStartTown;
    next.warp = 0xFFFF;
    next.pos = VEC_Vec{(2 << 16) + (8 << 12), 0, (3 << 16) + (8 << 12)};
    GameData_SetNextZone(gd_, &next);
    if (respawn) EventWork_FlagSet(ev, 2405);
    GameSysProcData *p = GameSystem_CreateProcData(START_MODE_CONTINUE, 0, nullptr, 0);
    GameEvent *event = CreateGameEntryPointEvent(&sys_, p);
    ASSERT_NE(event, nullptr);
    EXPECT_FALSE(EventWork_FlagGet(ev, 2405)) << "the flag is used up";
    ASSERT_LT(Run(event), 600);
    Field *field = GSYS_GetField(&sys_);
    ASSERT_NE(field, nullptr);
    // The field opens for the zone the player is placed in.
    if (respawn) {
      EXPECT_EQ(field->zoneId, kStartTown);
      EXPECT_EQ(Player()->pos.x, next.pos.x);
      EXPECT_EQ(Player()->pos.z, next.pos.z);
    } else {
      EXPECT_EQ(field->zoneId, 0);
      EXPECT_EQ(Player()->pos.x, saved.x);
      EXPECT_EQ(Player()->pos.z, saved.z);
    }
    ASSERT_LT(Run(CreateFieldCloseEvent(&sys_, field)), 600);
  }
}

TEST_F(GameStart, TheCityKeyPicksTheCityValue) {
  // The tests run the Morvane 2 copy: the key set gives 1, unset 0.
  KeyInfo *keys = getKeyInfoSaveBlk(GameData_GetSaveControl(gd_));
  for (u32 key : {0u, 1u}) {
    u16 state[2] = {0, 7};
    KeyInfo_SetCityKey(keys, key);
    CityState_InitFromSave(state, nullptr, GameData_GetSaveControl(gd_));
    EXPECT_EQ(state[0], 1);
    EXPECT_EQ(state[1], key);
  }
}

} // namespace
