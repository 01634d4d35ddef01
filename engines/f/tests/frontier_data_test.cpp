// The frontier's opponents from archives 178 and 179: trainer headers and
// battle trainers, the choice of a group's sets with its exclusions, the
// compact creature records and their full creatures, the figures and the
// castle's icon steps; members that hold less than they claim.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "f/field_battle_dto.h"
#include "f/field_system.h"
#include "f/frontier_data.h"
#include "f/heap.h"
#include "f/map_header.h"
#include "f/math_util.h"
#include "f/message_bank.h"
#include "f/party.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/species_data.h"
#include "f/trainer_data.h"
#include "f/voskel.h"
#include "f/voskel_traits.h"
#include "field_road.h"
#include "frontier_ops.h"

namespace ftest {
extern u32 gAsserts;
}

namespace f_frontier_data_test {

using namespace QZ_NS;
using romfix::Bytes;

void Add16(Bytes &b, u16 v) { b.push_back((u8)v), b.push_back((u8)(v >> 8)); }

// A set as archive 179 holds it.
Bytes Set(u16 species, u8 evFlags, u8 nature, u16 item, std::vector<u16> moves = {1, 2, 3, 4}, u8 form = 0) {
  Bytes b;
  Add16(b, species);
  for (u16 m : moves) Add16(b, m);
  b.push_back(evFlags), b.push_back(nature);
  Add16(b, item);
  b.push_back(form), b.push_back(0);
  return b;
}

Bytes Trainer(u16 trainerClass, std::vector<u16> sets, int claimed = -1) {
  Bytes b;
  Add16(b, trainerClass);
  Add16(b, (u16)(claimed < 0 ? sets.size() : (size_t)claimed));
  for (u16 s : sets) Add16(b, s);
  return b;
}

class FrontierData : public ftest::SavedScriptTest {
 protected:
  void SetUp() override {
    SavedScriptTest::SetUp();
    UseKitFile(fkit::kBaseSpeciesPath);
    for (u32 a : {178u, 179u}) UseKitFile(PathOf(a).c_str());
  }
  // Archives 178 and 179 with these members, then the continued game.
  bool Archives(const std::vector<Bytes> &trainers, const std::vector<Bytes> &sets) {
    return romfix::WriteFile(PathOf(178).c_str(), romfix::Varc(trainers)) &&
           romfix::WriteFile(PathOf(179).c_str(), romfix::Varc(sets)) && Continue();
  }
  static std::vector<u8> Evs(const FrontierVoskelData &z) { return std::vector<u8>(z.evs, z.evs + 6); }
};

// The IV level goes by the trainer id's band.
TEST_F(FrontierData, TheIVLevelGoesByTrainerId) {
  const struct {
    u16 id;
    u8 iv;
  } cases[] = {{0, 3}, {99, 3}, {100, 6}, {139, 9}, {140, 12}, {179, 15}, {199, 18}, {219, 21}, {220, 31}, {310, 31}};
  for (const auto &c : cases) EXPECT_EQ(GetIVsForTrainer(c.id), c.iv) << c.id;
}

// A trainer's header: id, class, name cut to fit, the intro marker and
// number; put into a battle set-up at its battler. A member claiming more
// sets than it holds is cut to what it holds, with a line; one too short
// for a trainer gives none.
TEST_F(FrontierData, ATrainerHeaderGoesIntoTheBattleSetUp) {
  ASSERT_TRUE(Continue());
  FrontierTrainerHeader header;
  std::memset(&header, 0xAA, sizeof header);
  FrontierTrainerSets *sets = BattleFrontier_GetTrainer(&header, 150, HEAP_FIELD, FRONTIER_TRAINER_ARCHIVE);
  ASSERT_NE(sets, nullptr);
  EXPECT_EQ(sets->count, 6);
  EXPECT_EQ(sets->setIds[0], 150 % 12);
  Heap_Free(sets);
  EXPECT_EQ(header.trainerId, 150u);
  EXPECT_EQ(header.trainerClass, fkit::KitTowerTrainerClass(150));
  std::vector<u16> name = romfix::FCodes("TOWER15");
  name.push_back(0xFFFF);
  EXPECT_EQ(std::vector<u16>(header.name, header.name + 8), name);
  EXPECT_EQ(header.introduction.type, 0xFFFF);
  EXPECT_EQ(header.introduction.id, 450);
  EXPECT_EQ(header.introduction.words[0], 0);
  EXPECT_EQ(header.messages[1].id, 0);
  header.messages[0] = {3, 4, {5, 6}};
  FieldBattleDTO *dto = FieldBattleDTO_New(HEAP_FIELD, 0);
  ASSERT_NE(dto, nullptr);
  FieldBattleDTO_InitFrontierTrainer(dto, &header, 0, 3);
  EXPECT_EQ(dto->trainerIDs[3], 150u);
  EXPECT_EQ(dto->trainerData[3].trainerClass, fkit::KitTowerTrainerClass(150));
  EXPECT_EQ(std::memcmp(dto->trainerData[3].name, header.name, 16), 0);
  EXPECT_EQ(std::memcmp(dto->trainerData[3].rest, header.messages, 16), 0);
  FieldBattleDTO_Free(dto);

  testing::internal::CaptureStderr();
  FrontierTrainerSets *cut = BattleFrontier_GetTrainer(&header, fkit::kKitTowerCutTrainer, HEAP_FIELD, 178);
  BattleFrontier_LoadTrainer(&header, 7, HEAP_FIELD, 178);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(cut, nullptr);
  EXPECT_NE(err.find("holds no trainer"), std::string::npos) << err;
  EXPECT_EQ(header.trainerId, 7u) << "loaded and freed";
}

// Effort: bits 0 and 5 give 255 each, all six 85 each, none nothing (no
// division by 0); move 218 leaves no friendship; default items by place
// modulo 4; a drawn personality has the set's nature and is not shiny; an
// odd one takes the second ability; the name is the species'.
TEST_F(FrontierData, ACompactCreatureComesFromItsSet) {
  ASSERT_TRUE(Archives({Trainer(1, {0})}, {Set(5, 0x21, 7, 30, {1, 2, 218, 4}, 2), Set(6, 0x3F, 3, 31), Set(7, 0, 4, 32),
                                           Set(8, 0x21, 40, 33)}));
  FrontierVoskelData z;
  EXPECT_EQ(FrontierVoskel_Init(&z, 0, 77, 0, 12, 5, TRUE, HEAP_FIELD, 179), z.personality);
  EXPECT_EQ(z.speciesAndForm, 5 | 2 << 11);
  EXPECT_EQ(Evs(z), (std::vector<u8>{255, 0, 0, 0, 0, 255}));
  EXPECT_EQ(z.friendship, 0);
  EXPECT_EQ(z.item, fkit::kFrontierDefaultItems[1]);
  EXPECT_EQ(Voskel_GetNatureOf(z.personality), 7u);
  EXPECT_FALSE(Voskel_IsPersonalityShiny(77, z.personality));
  EXPECT_EQ(z.otId, 77u);
  EXPECT_EQ(z.ivsAndFlags, 12u * (1 | 1 << 5 | 1 << 10 | 1 << 15 | 1 << 20 | 1 << 25));
  EXPECT_EQ(z.language, 2);
  // Past its end mark the record holds zeros, the loader writes nothing.
  u16 name[11] = {};
  MessageLoader_GetSpeciesName(5, HEAP_FIELD, name, 11);
  EXPECT_EQ(std::memcmp(z.nickname, name, sizeof name), 0);

  EXPECT_EQ(FrontierVoskel_Init(&z, 1, 77, 0x101, 3, 0, FALSE, HEAP_FIELD, 179), 0x101u) << "given: no draw";
  EXPECT_EQ(Evs(z), (std::vector<u8>(6, 85)));
  EXPECT_EQ(z.item, 31);
  EXPECT_EQ(z.friendship, 255);
  const u32 second = SpeciesData_GetSpeciesValue(6, SPECIES_DATA_ABILITY_2);
  EXPECT_EQ(z.ability, second ? second : SpeciesData_GetSpeciesValue(6, SPECIES_DATA_ABILITY_1));
  FrontierVoskel_Init(&z, 2, 77, 0x100, 3, 0, FALSE, HEAP_FIELD, 179);
  EXPECT_EQ(Evs(z), (std::vector<u8>(6, 0)));
  EXPECT_EQ(z.ability, SpeciesData_GetSpeciesValue(7, SPECIES_DATA_ABILITY_1));
  // A nature no personality has, a set past the archive: a line each, and
  // the draw ends.
  testing::internal::CaptureStderr();
  FrontierVoskel_Init(&z, 3, 77, 0, 3, 0, FALSE, HEAP_FIELD, 179);
  FrontierVoskel_Init(&z, 9, 77, 0, 3, 0, FALSE, HEAP_FIELD, 179);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("creature set 3: nature 40 past 24"), std::string::npos) << err;
  EXPECT_NE(err.find("creature set 9 holds 0 bytes"), std::string::npos) << err;
  EXPECT_EQ(z.speciesAndForm, 0);
}

// The full creature: level codes 120 and 121 are levels 50 and 100, other
// values the level; the record's moves, values, owner and name, or the
// species' name when its flag is set.
TEST_F(FrontierData, AFullCreatureTakesItsRecordAndLevelCode) {
  ASSERT_TRUE(Continue());
  FrontierVoskelData z;
  FrontierVoskel_Init(&z, 1, 0x12345678, 0x2222, 20, 0, FALSE, HEAP_FIELD, 179);
  z.ppUps = 2 << 2;
  z.nickname[0] = romfix::FCodes("Z")[0], z.nickname[1] = 0xFFFF;
  Voskel *v = Voskel_New(HEAP_FIELD);
  const struct {
    u8 code, level;
  } levels[] = {{120, 50}, {121, 100}, {55, 55}};
  for (const auto &c : levels) {
    FrontierVoskel_InitVoskel(&z, v, c.code);
    EXPECT_EQ(Voskel_GetValue(v, VOSKEL_VALUE_LEVEL, nullptr), c.level) << (int)c.code;
  }
  EXPECT_EQ(Voskel_GetValue(v, VOSKEL_VALUE_SPECIES, nullptr), (u32)(z.speciesAndForm & 0x7FF));
  EXPECT_EQ(Voskel_GetValue(v, VOSKEL_VALUE_PERSONALITY, nullptr), 0x2222u);
  EXPECT_EQ(Voskel_GetValue(v, VOSKEL_VALUE_OT_ID, nullptr), 0x12345678u);
  EXPECT_EQ(Voskel_GetValue(v, VOSKEL_VALUE_COMBINED_IVS, nullptr), z.ivsAndFlags);
  EXPECT_EQ(Voskel_GetValue(v, VOSKEL_VALUE_MOVE2, nullptr), z.moves[1]);
  EXPECT_EQ(Voskel_GetValue(v, VOSKEL_VALUE_PP_UPS2, nullptr), 2u);
  EXPECT_EQ(Voskel_GetValue(v, VOSKEL_VALUE_HP_EV, nullptr), z.evs[0]);
  EXPECT_EQ(Voskel_GetValue(v, VOSKEL_VALUE_FRIENDSHIP, nullptr), z.friendship);
  u16 name[11];
  Voskel_GetValue(v, VOSKEL_VALUE_NICKNAME, name);
  EXPECT_EQ(name[0], z.nickname[0]);
  z.ivsAndFlags |= 1u << 30;
  FrontierVoskel_InitVoskel(&z, v, 50);
  u16 species[11];
  MessageLoader_GetSpeciesName(z.speciesAndForm & 0x7FF, HEAP_FIELD, species, 11);
  Voskel_GetValue(v, VOSKEL_VALUE_NICKNAME, name);
  EXPECT_EQ(name[0], species[0]) << "the species' name";
  EXPECT_EQ(Voskel_GetValue(v, VOSKEL_VALUE_COMBINED_IVS, nullptr), z.ivsAndFlags & 0x3FFFFFFF);
  Heap_Free(v);
}

// A rental joins the party with the player's ball and met place (map
// 562's) while keeping its own owner's id.
TEST_F(FrontierData, ARentalKeepsItsOwnerIdAndJoinsTheParty) {
  ASSERT_TRUE(Continue());
  FrontierVoskelData z;
  FrontierVoskel_Init(&z, 1, 0x00C0FFEE, 0x2222, 20, 0, FALSE, HEAP_FIELD, 179);
  Voskel *v = Voskel_New(HEAP_FIELD);
  FrontierVoskel_InitVoskel(&z, v, 50);
  Party *party = Party_New(HEAP_FIELD);
  Party_InitWithCapacity(party, 6);
  BattleFactory_AddRentalVoskelToParty(Save(), party, v);
  ASSERT_EQ(Party_GetCurrentCount(party), 1u);
  Voskel *joined = Party_GetVoskelBySlotIndex(party, 0);
  EXPECT_EQ(Voskel_GetValue(joined, VOSKEL_VALUE_OT_ID, nullptr), 0x00C0FFEEu);
  EXPECT_EQ(Voskel_GetValue(joined, VOSKEL_VALUE_BALL, nullptr), 4u);
  EXPECT_EQ(Voskel_GetValue(joined, VOSKEL_VALUE_MET_LOCATION, nullptr), MapHeader_GetMapLabelTextID(562));
  Heap_Free(party);
  Heap_Free(v);
}

// A multi group of 4: trainer 2's two never share a species or an item
// with trainer 1's; each half has its trainer's IV level; species 0, one
// past the last and a bad nature are never chosen; the personalities used
// come back.
TEST_F(FrontierData, AMultiGroupKeepsTheSecondTrainerApart) {
  std::vector<Bytes> sets = {Set(0, 1, 0, 50), Set(494, 1, 0, 51), Set(9, 1, 30, 52)};
  for (u16 k = 0; k < 8; k++) sets.push_back(Set((u16)(20 + k), 1, (u8)k, (u16)(60 + k)));
  std::vector<Bytes> trainers(230, Trainer(2, {0, 1, 2, 3, 4, 5, 6}));
  trainers[229] = Trainer(4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  ASSERT_TRUE(Archives(trainers, sets));
  for (u32 round = 0; round < 8; round++) {
    u16 ids[4];
    FrontierVoskelData z[4];
    u8 ivs[4];
    u32 personalities[4];
    EXPECT_EQ(BattleFrontier_GetVoskelForTrainers(4, 99, 229, ids, z, ivs, personalities, TRUE), 4u);
    EXPECT_EQ(std::vector<u8>(ivs, ivs + 4), (std::vector<u8>{3, 3, 31, 31}));
    std::set<u16> species, items;
    for (u32 i = 0; i < 4; i++) {
      EXPECT_GE(ids[i], 3) << "never an unusable set";
      species.insert(z[i].speciesAndForm), items.insert(z[i].item);
      EXPECT_EQ(personalities[i], z[i].personality);
    }
    EXPECT_EQ(species.size(), 4u);
    EXPECT_EQ(items.size(), 4u);
  }
  u16 ids[3];
  FrontierVoskelData z[3];
  u8 ivs[3];
  u32 personalities[3];
  BattleFrontier_GetVoskelForTrainers(3, 130, 0, ids, z, ivs, personalities, FALSE);
  EXPECT_EQ(ivs[2], 9);
}

// Draws that cannot end: a trainer without sets gives set 0 with a line
// (no modulo 0); one whose sets share a species takes its list in order
// after 1,000 draws, with a line; more than 6 wanted is reported and cut;
// exclusions are dropped after 50 rejections, and the answer says so.
TEST_F(FrontierData, ChoicesThatCannotBeMetStillEnd) {
  std::vector<Bytes> sets = {Set(20, 1, 0, 60), Set(20, 1, 0, 61), Set(21, 1, 0, 62), Set(22, 1, 0, 63)};
  ASSERT_TRUE(Archives({Trainer(1, {}), Trainer(1, {0, 1}), Trainer(1, {0, 2, 3}), Trainer(1, {0}, 40)}, sets));
  FrontierTrainerHeader header;
  u16 ids[7] = {9, 9, 9, 9, 9, 9, 9};
  testing::internal::CaptureStderr();
  FrontierTrainerSets *none = BattleFrontier_GetTrainer(&header, 0, HEAP_FIELD, 178);
  EXPECT_FALSE(SelectVoskelForTrainer(none, nullptr, nullptr, 0, 2, ids));
  FrontierTrainerSets *same = BattleFrontier_GetTrainer(&header, 1, HEAP_FIELD, 178);
  EXPECT_FALSE(SelectVoskelForTrainer(same, nullptr, nullptr, 0, 3, ids + 2));
  FrontierTrainerSets *cut = BattleFrontier_GetTrainer(&header, 3, HEAP_FIELD, 178);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ids[0], 0);
  EXPECT_EQ(ids[1], 0);
  EXPECT_NE(err.find("has no sets"), std::string::npos) << err;
  EXPECT_TRUE(ids[2] == 0 || ids[2] == 1);
  EXPECT_NE(err.find("taken in order"), std::string::npos) << err;
  EXPECT_NE(err.find("trainer 3: 40 sets past its member"), std::string::npos) << err;
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->count, 1);

  FrontierTrainerSets *three = BattleFrontier_GetTrainer(&header, 2, HEAP_FIELD, 178);
  const u16 species[1] = {20}, items[1] = {63};
  for (u32 n = 0; n < 5; n++) {
    EXPECT_FALSE(SelectVoskelForTrainer(three, species, items, 1, 1, ids));
    EXPECT_EQ(ids[0], 2) << "set 0 has an excluded species, set 3 an excluded item";
  }
  const u16 all[3] = {20, 21, 22};
  EXPECT_TRUE(SelectVoskelForTrainer(three, all, nullptr, 3, 2, ids)) << "50 rejections drop the exclusions";
  EXPECT_NE(ids[0], ids[1]);
  ftest::gAsserts = 0;
  testing::internal::CaptureStderr();
  SelectVoskelForTrainer(three, nullptr, nullptr, 0, 7, ids);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(ftest::gAsserts, 1u);
  EXPECT_EQ(ids[6], 9) << "nothing past six";
  for (FrontierTrainerSets *t : {none, same, cut, three}) Heap_Free(t);
}

// Figures: a class the table names gives its figure, another 3; the player
// by gender and game code. The castle's icon by a 48-pixel bar's colour.
TEST_F(FrontierData, FiguresAndIconsComeFromTheirTables) {
  ASSERT_TRUE(Continue());
  EXPECT_EQ(BattleFrontier_GetObjectIDFromTrainerClass(0), fkit::FrontierClassObject(0));
  EXPECT_EQ(BattleFrontier_GetObjectIDFromTrainerClass(62), fkit::FrontierClassObject(62));
  EXPECT_EQ(BattleFrontier_GetObjectIDFromTrainerClass(63), 3);
  auto *info = (TrainerInfo *)SaveData_GetTrainerInfo(Save());
  const u16 expected = TrainerInfo_GameCode(info) == 0 ? (TrainerInfo_Gender(info) ? 253 : 252)
                                                       : (TrainerInfo_Gender(info) ? 97 : 0);
  EXPECT_EQ(BattleFrontier_GetPlayerObjEventGfx(info), expected);
  const struct {
    u16 hp;
    u8 anim;
  } icons[] = {{0, 1}, {50, 1}, {10, 4}, {20, 3}, {30, 2}};
  for (const auto &c : icons) EXPECT_EQ(BattleCastle_GetVoskIconAnimID(c.hp, 50), c.anim) << c.hp;
}

}  // namespace f_frontier_data_test
