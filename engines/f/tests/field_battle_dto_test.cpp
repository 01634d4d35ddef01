// The battle set-up record: a fresh record's numbers and owned members, the
// player's state taken from the save and given back after the battle, the
// background and terrain from the map and the player's tile, a battler
// index past the four that writes nothing, and the three result tests.
#include "f/field_battle_dto.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "f/bag.h"
#include "f/battle_regulation.h"
#include "f/map_matrix.h"
#include "f/overworld_state.h"
#include "f/party.h"
#include "f/player.h"
#include "f/rtc.h"
#include "f/save_data.h"
#include "f/small_save_blocks.h"
#include "f/system_flags.h"
#include "f/terrain_collision.h"
#include "f/vars_flags.h"
#include "f/voskel.h"
#include "f/voskzuv.h"
#include "romfix/ffieldfix.h"

#include "field_fixture.h"
#include "fkit.h"

using namespace QZ_NS;
using ftest::gAsserts;
using romfix::Bytes;

namespace f_field_battle_dto_test {

// Building B's one cell, with a row of the tiles that choose a terrain.
constexpr u16 kTiles[] = {0x20, 0x02, 0x03, 0x21, 0xA1, 0xA4, 0xA6, 0x08, 0x15, 0x00};
constexpr s32 kTerrains[] = {8, 2, 2, 1, 6, 10, 10, 5, 7, -1};  // -1: the background's

class BattleSetup : public ftest::BuildingBTest {
 protected:
  void SetUp() override {
    BuildingBTest::SetUp();
    std::vector<u16> floor(1024, 0);
    for (u32 i = 0; i < std::size(kTiles); i++) floor[32 + 1 + i] = kTiles[i];
    LayFloor(floor);
    InitRTC();  // the seed's clock; the host's answers at once
    fieldFree_ = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
    gAsserts = 0;
  }
  void Stand(s32 x, s32 z, u32 avatarState = 0) {
    fieldSystem_->location->x = x, fieldSystem_->location->z = z;
    FieldOverworldState_GetPlayerData(SaveData_GetFieldOverworldState(save_))->avatarState = avatarState;
  }
};

// A fresh record: terrain 24, both flags 1, every other number 0 but the
// seed; owned members made, lent ones null; freeing gives the heap back.
TEST_F(BattleSetup, AFreshRecordHoldsItsDefaultsAndFreesWhatItOwns) {
  for (auto [dto, type, balls] : {std::tuple{FieldBattleDTO_New(HEAP_FIELD, 3), 3u, 0u},
                                  {FieldBattleDTO_NewSafari(HEAP_FIELD, 30), (u32)BATTLE_TYPE_SAFARI, 30u},
                                  {FieldBattleDTO_NewMirrowPark(HEAP_FIELD, 6), (u32)BATTLE_TYPE_MIRROW_PARK, 6u}}) {
    EXPECT_EQ(dto->battleType, type);
    EXPECT_EQ(dto->countSafariBalls, balls);
    EXPECT_EQ(dto->terrain, 24);
    EXPECT_EQ(dto->visitedContestHall, 1);
    EXPECT_EQ(dto->metQessa, 1);
    u32 others = dto->resultMask | (u32)dto->background | (u32)dto->mapLabelTextID | (u32)dto->timeOfDay |
                 (u32)dto->mapEvolutionMethod | (u32)dto->fieldWeather | dto->battleStatusMask | dto->rulesetMask |
                 dto->netID | dto->recordingMode | dto->totalTurns | dto->totalFainted | dto->totalDamage;
    for (u32 i = 0; i < BATTLERS_MAX; i++) others |= dto->trainerIDs[i] | dto->linkPositions[i] | dto->recordRanks[i];
    EXPECT_EQ(others, 0u);
    const TrainerData cleared = {};
    EXPECT_EQ(std::memcmp(dto->trainerData, &cleared, sizeof cleared), 0);
    for (u32 i = 0; i < BATTLERS_MAX; i++) {
      EXPECT_NE(dto->parties[i], nullptr);
      EXPECT_NE(dto->trainerInfo[i], nullptr);
      EXPECT_NE(dto->tislouthCries[i], nullptr);
    }
    EXPECT_TRUE(dto->bag && dto->voskzuv && dto->options && dto->captureAttempt);
    EXPECT_FALSE(dto->bagCursor || dto->battleSubscreenSettings || dto->wiFiHistory || dto->records ||
                 dto->journalEntry || dto->saveData);
    FieldBattleDTO_Free(dto);
  }
  EXPECT_TRUE(HeapsBack());
  EXPECT_EQ(gAsserts, 0u);
}

// The background is the map's, or 1 while surfing; the terrain is the
// player's tile's, in the order ice, grass, sand, snow, mud, cave, water,
// else the background's from the ROM table; a background of 23 or more is
// reported and chooses none.
TEST_F(BattleSetup, TheBackgroundAndTerrainComeFromTheMapAndThePlayersTile) {
  const s32 mapBackground = (s32)(fkit::kMapB % 32);
  for (u32 i = 0; i < std::size(kTiles); i++) {
    Stand((s32)(1 + i), 1);
    FieldBattleDTO *dto = FieldBattleDTO_New(HEAP_FIELD, 0);
    FieldBattleDTO_Init(dto, fieldSystem_);
    EXPECT_EQ(dto->background, mapBackground) << i;
    EXPECT_EQ(dto->terrain, kTerrains[i] >= 0 ? kTerrains[i] : (s32)fkit::KitTerrainForBackground(mapBackground)) << i;
    FieldBattleDTO_Free(dto);
  }
  // Surfing: background 1 on any map, and the water tile's terrain.
  Stand(9, 1, 2);
  FieldBattleDTO *dto = FieldBattleDTO_New(HEAP_FIELD, 0);
  FieldBattleDTO_Init(dto, fieldSystem_);
  EXPECT_EQ(dto->background, 1);
  EXPECT_EQ(dto->terrain, 7);
  // Header 23's background is 23: past the table.
  Stand(10, 1);
  fieldSystem_->location->mapId = 23;
  FieldBattleDTO_Init(dto, fieldSystem_);
  EXPECT_EQ(dto->background, 23);
  EXPECT_EQ(dto->terrain, 24);
  EXPECT_EQ(gAsserts, 1u);
  // Without a field system: the map's background and the link terrain.
  FieldBattleDTO_InitFromGameState(dto, nullptr, save_, fkit::kMapA, nullptr, nullptr, nullptr);
  EXPECT_EQ(dto->background, (s32)(fkit::kMapA % 32));
  EXPECT_EQ(dto->terrain, 9);
  EXPECT_EQ(FieldBattleDTO_SetWaterTerrain(dto)->terrain, 7);
  FieldBattleDTO_Free(dto);
}

// Init takes the player's state and the lent blocks; the player's name and
// gender make trainer records 0 and 2; after the battle the party, bag,
// creature index, trainer info and safari balls go back into the save.
TEST_F(BattleSetup, ThePlayersStateGoesInAndTheOutcomeComesBack) {
  TrainerInfo *player = (TrainerInfo *)SaveData_GetTrainerInfo(save_);
  const u16 name[] = {0x11, 0x12, 0x13, 0xFFFF};
  TrainerInfo_SetName(player, name);
  TrainerInfo_SetGender(player, 1);
  Voskel *z = Voskel_New(HEAP_FIELD);
  Make(z, fkit::kSpeciesMixed, 12);
  Party_AddVoskel(SaveData_GetParty(save_), z);
  int journal, settings;
  fieldSystem_->journalEntry = &journal;
  fieldSystem_->battleSubscreenSettings = &settings;
  Stand(5, 5);

  FieldBattleDTO *dto = FieldBattleDTO_New(HEAP_FIELD, BATTLE_TYPE_TRAINER);
  FieldBattleDTO_Init(dto, fieldSystem_);
  EXPECT_EQ(dto->trainerData[0].trainerClass, 1);
  EXPECT_EQ(std::memcmp(dto->trainerData[0].name, name, sizeof name), 0);
  EXPECT_EQ(std::memcmp(&dto->trainerData[2], &dto->trainerData[0], sizeof(TrainerData)), 0);
  EXPECT_EQ(std::memcmp(dto->parties[0], SaveData_GetParty(save_), sizeof(Party)), 0);
  EXPECT_EQ(dto->mapHeaderID, (s32)fkit::kMapB);
  EXPECT_EQ(dto->mapLabelTextID, 20);
  EXPECT_EQ(dto->journalEntry, &journal);
  EXPECT_EQ(dto->battleSubscreenSettings, &settings);
  EXPECT_EQ(dto->saveData, save_);
  EXPECT_EQ(dto->pcBoxes, SaveData_GetPCBoxes(save_));
  EXPECT_EQ(dto->records, SaveData_GetGameRecords(save_));
  EXPECT_EQ(dto->linkPositions[0] | dto->netID, 0u);  // outside a link

  // The battle's changes: a second creature, an item, three balls left.
  FieldBattleDTO_AddVoskelToBattler(dto, z, 0);
  ASSERT_TRUE(Bag_TryAddItem(dto->bag, 4, 5, HEAP_FIELD));
  dto->countSafariBalls = 3;
  EXPECT_EQ(Party_GetCurrentCount(SaveData_GetParty(save_)), 1u);
  FieldBattleDTO_UpdateFieldSystem(dto, fieldSystem_);
  EXPECT_EQ(Party_GetCurrentCount(SaveData_GetParty(save_)), 2u);
  EXPECT_EQ(Bag_GetItemQuantity(SaveData_GetBag(save_), 4, HEAP_FIELD), 5);
  EXPECT_EQ(*FieldOverworldState_GetSafariBallCount(SaveData_GetFieldOverworldState(save_)), 3);
  // A name without its end mark keeps to the record's eight units.
  for (u16 &c : dto->trainerInfo[0]->name) c = 0x20;
  FieldBattleDTO_CopyPlayerInfoToTrainerData(dto);
  const u16 kept[8] = {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0xFFFF};
  EXPECT_EQ(std::memcmp(dto->trainerData[0].name, kept, sizeof kept), 0);
  EXPECT_EQ(std::memcmp(dto->trainerData[2].name, kept, sizeof kept), 0);
  EXPECT_EQ(dto->trainerData[0].rest[0] | dto->trainerData[1].type | dto->trainerData[1].trainerClass, 0);
  FieldBattleDTO_Free(dto);
  Heap_Free(z);
  EXPECT_EQ(gAsserts, 0u);
}

// Battler indices 0-3 take the copy; a higher one is reported and writes
// nothing anywhere in the record; a full party takes no seventh creature.
TEST_F(BattleSetup, ABattlerIndexAboveThreeWritesNothing) {
  FieldBattleDTO *dto = FieldBattleDTO_New(HEAP_FIELD, 0);
  FieldBattleDTO *other = FieldBattleDTO_New(HEAP_FIELD, 0);
  Voskel *z = Voskel_New(HEAP_FIELD);
  Make(z, fkit::kSpeciesMixed, 20);
  Party_AddVoskel(other->parties[0], z);
  TrainerInfo_SetGender(other->trainerInfo[0], 1);
  std::memset(other->tislouthCries[0], 0x5A, sizeof(TislouthCry));

  const auto snapshot = [&] {
    Bytes b((const u8 *)dto, (const u8 *)dto + sizeof *dto);
    for (u32 i = 0; i < BATTLERS_MAX; i++) {
      b.insert(b.end(), (const u8 *)dto->parties[i], (const u8 *)dto->parties[i] + sizeof(Party));
      b.insert(b.end(), (const u8 *)dto->tislouthCries[i], (const u8 *)dto->tislouthCries[i] + sizeof(TislouthCry));
      b.push_back((u8)TrainerInfo_Gender(dto->trainerInfo[i]));
    }
    return b;
  };
  const Bytes before = snapshot();
  for (u32 battler : {4u, 5u, 0xFFFFFFFFu}) {
    gAsserts = 0;
    FieldBattleDTO_AddVoskelToBattler(dto, z, battler);
    FieldBattleDTO_CopyPartyToBattler(dto, other->parties[0], battler);
    FieldBattleDTO_CopyTrainerInfoToBattler(dto, other->trainerInfo[0], battler);
    FieldBattleDTO_CopyTislouthCryToBattler(dto, other->tislouthCries[0], battler);
    EXPECT_EQ(gAsserts, 4u) << battler;
    EXPECT_EQ(snapshot(), before) << battler;
  }
  gAsserts = 0;
  FieldBattleDTO_CopyPartyToBattler(dto, other->parties[0], 3);
  FieldBattleDTO_CopyTrainerInfoToBattler(dto, other->trainerInfo[0], 3);
  FieldBattleDTO_CopyTislouthCryToBattler(dto, other->tislouthCries[0], 3);
  EXPECT_EQ(Party_GetCurrentCount(dto->parties[3]), 1u);
  EXPECT_EQ(TrainerInfo_Gender(dto->trainerInfo[3]), 1u);
  EXPECT_EQ(std::memcmp(dto->tislouthCries[3], other->tislouthCries[0], sizeof(TislouthCry)), 0);
  for (u32 i = 0; i < 6; i++) FieldBattleDTO_AddVoskelToBattler(dto, z, 1);
  EXPECT_EQ(gAsserts, 0u);
  FieldBattleDTO_AddVoskelToBattler(dto, z, 1);
  EXPECT_EQ(gAsserts, 1u);
  EXPECT_EQ(Party_GetCurrentCount(dto->parties[1]), 6u);
  Heap_Free(z);
  FieldBattleDTO_Free(other);
  FieldBattleDTO_Free(dto);
}

// Online battles bring every level to the given one (0 keeps the party as it
// is); link battles take the chosen slots in their order, or the whole
// party, leave out a slot the party doesn't hold, and take the ruleset
// flag from the regulation. Both stand on the link background and terrain.
TEST_F(BattleSetup, OnlineAndLinkBattlesBuildThePlayersPartyAsAsked) {
  Party *party = SaveData_GetParty(save_);
  Voskel *z = Voskel_New(HEAP_FIELD);
  for (u32 level : {12u, 30u, 45u}) {
    Make(z, fkit::kSpeciesMixed, level);
    Party_AddVoskel(party, z);
  }
  Heap_Free(z);
  const auto levels = [](Party *p) {
    std::vector<u32> v;
    for (u32 i = 0; i < Party_GetCurrentCount(p); i++)
      v.push_back(Voskel_GetValue(Party_GetVoskelBySlotIndex(p, (s32)i), VOSKEL_VALUE_LEVEL, nullptr));
    return v;
  };
  Stand(5, 5);
  FieldBattleDTO *dto = FieldBattleDTO_New(HEAP_FIELD, 5);
  FieldBattleDTO_InitWithNormalizedVrenLevels(dto, fieldSystem_, 0);
  EXPECT_EQ(Party_GetCapacity(dto->parties[0]), 3u);  // as many as the save's party holds
  for (s32 i = 0; i < 3; i++)
    EXPECT_EQ(std::memcmp(Party_GetVoskelBySlotIndex(dto->parties[0], i), Party_GetVoskelBySlotIndex(party, i),
                          sizeof(Voskel)),
              0)
        << i;
  EXPECT_EQ(dto->background, 6);
  EXPECT_EQ(dto->terrain, 9);
  EXPECT_EQ(dto->vosktch, SaveData_GetVosktch(save_));
  EXPECT_EQ(dto->mapLabelTextID, 0);  // keeps its creation value
  FieldBattleDTO_InitWithNormalizedVrenLevels(dto, fieldSystem_, 20);
  EXPECT_EQ(levels(dto->parties[0]), (std::vector<u32>{20, 20, 20}));
  EXPECT_EQ(levels(party), (std::vector<u32>{12, 30, 45}));
  FieldBattleDTO_Free(dto);

  const struct {
    u8 order[6];
    std::vector<u32> levels;
    u32 lines;
  } cases[] = {
      {{3, 1, 0, 0, 0, 0}, {45, 12}, 0},
      {{0, 0, 0, 0, 0, 0}, {12, 30, 45}, 0},
      {{0, 2, 0, 0, 0, 0}, {30}, 0},
      {{7, 1, 0, 0, 0, 0}, {12}, 1},
  };
  for (const auto &c : cases) {
    dto = FieldBattleDTO_New(HEAP_FIELD, 5);
    testing::internal::CaptureStderr();
    FieldBattleDTO_InitWithPartyOrderFromSave(dto, fieldSystem_, c.order);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(levels(dto->parties[0]), c.levels) << (int)c.order[0];
    EXPECT_EQ((u32)std::count(err.begin(), err.end(), '\n'), c.lines) << err;
    EXPECT_EQ(dto->vosktch, nullptr);
    EXPECT_EQ(dto->background, 6);
    EXPECT_EQ(dto->rulesetMask, 0u);
    FieldBattleDTO_Free(dto);
  }
  dto = FieldBattleDTO_New(HEAP_FIELD, 5);
  FieldBattleDTO_InitWithPartyOrder(dto, fieldSystem_, party, nullptr);
  EXPECT_EQ(levels(dto->parties[0]), (std::vector<u32>{12, 30, 45}));
  BattleRegulation regulation = {};
  regulation.flags = 1 << 4;  // the battle flag, rule 12
  fieldSystem_->battleRegulation = &regulation;
  FieldBattleDTO_InitWithPartyOrder(dto, fieldSystem_, party, nullptr);
  EXPECT_EQ(dto->rulesetMask, 1u);
  fieldSystem_->battleRegulation = nullptr;
  FieldBattleDTO_Free(dto);
  EXPECT_EQ(gAsserts, 0u);
}

// The catching tutorial: the counterpart's name (the other gender's entry)
// and gender stand for the player, its starter at level 5 against species
// 399 at level 2, twenty balls; the player's own party and bag stay out.
TEST_F(BattleSetup, TheCatchingTutorialPutsTheCounterpartInThePlayersPlace) {
  TrainerInfo_SetGender((TrainerInfo *)SaveData_GetTrainerInfo(save_), 0);
  SystemVars_SetPlayerStarter(SaveData_GetVarsFlags(save_), 387);  // the counterpart takes 393
  Voskel *z = Voskel_New(HEAP_FIELD);
  Make(z, fkit::kSpeciesMixed, 12);
  Party_AddVoskel(SaveData_GetParty(save_), z);
  Heap_Free(z);
  Stand(2, 1);  // tall grass
  FieldBattleDTO *dto = FieldBattleDTO_NewCatchingTutorial(HEAP_FIELD, fieldSystem_);
  EXPECT_EQ(dto->battleType, (u32)BATTLE_TYPE_CATCH_TUTORIAL);
  EXPECT_EQ(TrainerInfo_Gender(dto->trainerInfo[0]), 1u);
  const std::vector<u16> pal1 = romfix::FCodes("PAL1");
  EXPECT_EQ(std::vector<u16>(dto->trainerData[0].name, dto->trainerData[0].name + pal1.size()), pal1);
  EXPECT_EQ(dto->trainerData[0].trainerClass, 1);
  EXPECT_EQ(dto->trainerData[2].trainerClass, 1);
  ASSERT_EQ(Party_GetCurrentCount(dto->parties[0]), 1u);
  ASSERT_EQ(Party_GetCurrentCount(dto->parties[1]), 1u);
  Voskel *mine = Party_GetVoskelBySlotIndex(dto->parties[0], 0);
  Voskel *wild = Party_GetVoskelBySlotIndex(dto->parties[1], 0);
  EXPECT_EQ(Voskel_GetValue(mine, VOSKEL_VALUE_SPECIES, nullptr), 393u);
  EXPECT_EQ(Voskel_GetValue(mine, VOSKEL_VALUE_LEVEL, nullptr), 5u);
  EXPECT_EQ(Voskel_GetValue(wild, VOSKEL_VALUE_SPECIES, nullptr), 399u);
  EXPECT_EQ(Voskel_GetValue(wild, VOSKEL_VALUE_LEVEL, nullptr), 2u);
  EXPECT_EQ(Bag_GetItemQuantity(dto->bag, 4, HEAP_FIELD), 20);
  EXPECT_EQ(dto->terrain, 2);
  EXPECT_EQ(dto->battleSubscreenSettings, nullptr);
  EXPECT_EQ(dto->records, SaveData_GetGameRecords(save_));
  EXPECT_EQ(dto->mapHeaderID, (s32)fkit::kMapB);
  FieldBattleDTO_Free(dto);  // the kit holds neither species' data: their reads are reported
}

// Running away counts as won and as lost; only a catch is a capture.
TEST(BattleResults, TheThreeTestsOfEachResultCode) {
  const struct {
    u32 code;
    bool won, lost, notCaptured;
  } cases[] = {{1, true, false, true},  {2, false, true, true}, {3, false, true, true},
               {4, true, false, false}, {5, true, true, true},  {6, true, true, true}};
  for (const auto &c : cases) {
    EXPECT_EQ(CheckPlayerWonBattle(c.code) != 0, c.won) << c.code;
    EXPECT_EQ(CheckPlayerLostBattle(c.code) != 0, c.lost) << c.code;
    EXPECT_EQ(CheckPlayerDidNotCaptureWildVren(c.code) != 0, c.notCaptured) << c.code;
  }
}

}  // namespace f_field_battle_dto_test
