// The kit's saved game continued onto the field: what the running save
// holds once the field runs, read by the field's own task.
#include <cstring>
#include <filesystem>
#include <string>

#include "f/bag.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/party.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/small_save_blocks.h"
#include "f/voskel.h"

#include "f_kit.h"
#include "field_road.h"

using namespace QZ_NS;

namespace f_kit_saved_game_test {

// Continues the kit's save and compares what the running field holds with the kit's constants. The
// test puts the file in place as save.bin and starts the field with ReadTask, which copies the
// values out of the live save into gSeen in a single call. The checks run only after the field run
// has returned, so they read these copies and not the save itself.
struct Seen {
  bool launched = false, ended = false;
  u32 id = 0, hours = 0, minutes = 0, party = 0, eggs = 0, capsuleOfFirst = 0;
  Bag bag{};
  TrainerCaseSaveData trainerCase{};
  SealCase seals{};
};
// Global because the task is a plain function and gets no pointer to the test.
Seen gSeen;

BOOL ReadTask(FieldTask *task) {
  SaveData *save = FieldTask_GetFieldSystem(task)->saveData;
  const TrainerInfo *trainer = (const TrainerInfo *)SaveData_GetTrainerInfo(save);
  gSeen.id = TrainerInfo_ID(trainer);
  const PlayTime *time = (const PlayTime *)SaveData_GetPlayTime(save);
  gSeen.hours = time->hours, gSeen.minutes = time->minutes;
  Party *party = SaveData_GetParty(save);
  gSeen.party = Party_GetCurrentCount(party);
  for (u32 i = 0; i < gSeen.party; i++)
    gSeen.eggs += Voskel_GetValue(Party_GetVoskelBySlotIndex(party, (s32)i), VOSKEL_VALUE_IS_EGG, nullptr);
  // Reads slot 0 without looking at the count, so the save needs a party of at least one.
  gSeen.capsuleOfFirst = Voskel_GetValue(Party_GetVoskelBySlotIndex(party, 0), VOSKEL_VALUE_BALL_CAPSULE_ID, nullptr);
  std::memcpy(&gSeen.bag, SaveData_GetBag(save), sizeof gSeen.bag);
  std::memcpy(&gSeen.trainerCase, SaveData_GetTrainerCaseSaveData(save), sizeof gSeen.trainerCase);
  std::memcpy(&gSeen.seals, SaveData_GetSealCase(save), sizeof gSeen.seals);
  // Set last, so that it stands for a complete reading.
  gSeen.ended = true;
  return TRUE;
}

class KitSavedGame : public ftest::FieldScreenTest {};

TEST_F(KitSavedGame, TheContinueRoadReadsItsTrainerPartyBagCaseAndSeals) {
  gSeen = Seen{};
  // copy_file throws if save.bin already exists, so none may be left from an earlier run.
  std::filesystem::copy_file(ftest::Kit((std::string("/") + fkit::kSavedGamePath).c_str()), "save.bin");
  ftest::RunOverTheField(ReadTask, nullptr, 300, gSeen.ended, gSeen.launched, [](u32) { return 0u; }, Press);
  // Stops here if the task never ran, as the zeros in gSeen would fail every check below.
  ASSERT_TRUE(gSeen.ended);
  EXPECT_EQ(gSeen.id, fkit::kSavedGameId);
  EXPECT_EQ(gSeen.hours, fkit::kSavedGameHours);
  EXPECT_EQ(gSeen.minutes, fkit::kSavedGameMinutes);
  EXPECT_EQ(gSeen.party, fkit::kSavedGameParty);
  EXPECT_EQ(gSeen.eggs, 1u);
  EXPECT_EQ(gSeen.capsuleOfFirst, 1u);
  EXPECT_EQ(gSeen.bag.pocket0[0].item, fkit::kSavedGameItems[0].item);
  EXPECT_EQ(gSeen.bag.pocket0[1].quantity, fkit::kSavedGameItems[1].quantity);
  EXPECT_EQ(gSeen.bag.pocket4[0].item, fkit::kSavedGameItems[2].item);
  EXPECT_EQ(gSeen.bag.pocket4[0].quantity, fkit::kSavedGameItems[2].quantity);
  for (u32 i = 0; i < TRAINER_CASE_SIGNATURE_BYTES; i++)
    ASSERT_EQ(gSeen.trainerCase.signature[i], fkit::KitSignatureByte(i)) << i;
  EXPECT_EQ(gSeen.seals.capsules[0].seals[1].type, 2);
  EXPECT_EQ(gSeen.seals.capsules[0].seals[1].y, 40);
  EXPECT_EQ(gSeen.seals.capsules[1].seals[0].type, 80);
  EXPECT_EQ(gSeen.seals.capsules[2].seals[0].type, 0);
  EXPECT_EQ(gSeen.seals.stock[0], 3);
  EXPECT_EQ(gSeen.seals.stock[79], 1);
}

}  // namespace f_kit_saved_game_test
