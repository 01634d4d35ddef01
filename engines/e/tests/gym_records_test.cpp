// The gym puzzle record as the save brings it back: a saved state the
// puzzle can't be in starts anew with its entry script's data, a type past
// the nine is none; the gyms' init commands run from a script.
#include <cstring>
#include <string>
#include <vector>

#include "e/gymmick.h"
#include "e/save_misc.h"
#include "saved_gym.h"
#include "script_commands.h"

using namespace QZ_NS;
using ekit::Script;

namespace e_gym_records_test {

// Writes a gym puzzle record into a save, continues the game from it and checks what the field
// then holds. A case carries the bytes as saved and the bytes wanted after the load; where the two
// differ, the load must also have complained on stderr. The command tests need no such save: they
// run script commands on a live field and read the record those leave behind.
struct SavedCase {
  const char *what;
  u32 type;
  std::vector<u8> saved, loaded;
};

// The record saved on map A and the game continued.
class SavedGym : public etest::ContinuedField, public testing::WithParamInterface<SavedCase> {
 protected:
  // The record goes into the save before the field starts, so the load itself judges it. A fatal
  // failure in here ends just this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE
  // too.
  void Continue(u32 type, const std::vector<u8> &data) {
    const Location at = {ekit::kMapA, -1, 7, 9, DIR_SOUTH};
    ASSERT_NO_FATAL_FAILURE(
        ContinueAt(at, {SavedPlayer(at)}, [&](romfix::ESaveGame &g) { etest::PutGymRecord(g, type, data); }));
  }
  static std::vector<u8> Data(u32 n) {
    const Gymmick *r = Save_GetGymmickPtr(sFieldSysPtr->saveData);
    return std::vector<u8>(r->data, r->data + n);
  }
};

TEST_P(SavedGym, AStateThePuzzleCantBeInStartsAnewAndAPossibleOneStays) {
  const SavedCase &c = GetParam();
  testing::internal::CaptureStderr();
  ASSERT_NO_FATAL_FAILURE(Continue(c.type, c.saved));
  const std::string err = testing::internal::GetCapturedStderr();
  // Equal bytes mean the state was accepted, so the complaint must be absent: {0, 2, 0, 0} loaded
  // as zeros wants it, {1, 0, 1, 1} kept does not.
  const bool anew = c.saved != c.loaded;
  EXPECT_EQ(err.find("the saved gym puzzle (type " + std::to_string(c.type) + ") is in a state it can't be in") !=
                std::string::npos,
            anew)
      << err;
  EXPECT_TRUE(FieldSystem_IsSaveGymmickTypeEqualTo(sFieldSysPtr, c.type));
  EXPECT_EQ(Data((u32)c.loaded.size()), c.loaded);
}

// Several cases sit at a limit: for type 5 a stop of 11 stays but 12 is refused, switch bits of 3
// stay but 4 is refused, and two spiders on stop 1 are refused though 1 alone is allowed. A
// refused record goes back to its type's starting data, which isn't zero for types 5 and 6. The
// names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Records, SavedGym,
    testing::Values(SavedCase{"CandleFlagTwo", 1, {0, 2, 0, 0}, {0, 0, 0, 0}},
                    SavedCase{"CandlesOut", 1, {1, 0, 1, 1}, {1, 0, 1, 1}},
                    SavedCase{"WinchFlagTwo", 2, {2, 0, 0, 0}, {0, 0, 0, 0}},
                    SavedCase{"ElevatorUp", 4, {1, 0, 0, 0}, {1, 0, 0, 0}},
                    SavedCase{"ElevatorFlagHigh", 4, {0, 0, 1, 0}, {0, 0, 0, 0}},
                    SavedCase{"SpidersShareAStop", 5, {0, 1, 1, 7, 0, 0, 0, 0}, {0, 1, 2, 7, 0, 0, 0, 0}},
                    SavedCase{"SpiderPastTheStops", 5, {0, 1, 12, 7, 0, 0, 0, 0}, {0, 1, 2, 7, 0, 0, 0, 0}},
                    SavedCase{"SwitchBitsFour", 5, {0, 1, 2, 7, 4, 0, 0, 0}, {0, 1, 2, 7, 0, 0, 0, 0}},
                    SavedCase{"SpidersMoved", 5, {11, 3, 2, 9, 3, 0, 0, 0}, {11, 3, 2, 9, 3, 0, 0, 0}},
                    SavedCase{"PlatformTurnedFourTimes", 6,
                              {13, 0, 9, 0, 14, 0, 75, 0, 58, 0, 32, 0, 0, 4, 0},
                              {13, 0, 9, 0, 14, 0, 75, 0, 58, 0, 32, 0, 0, 1, 0}},
                    SavedCase{"LegendFour", 9, {4, 0, 0, 0}, {0, 0, 0, 0}},
                    SavedCase{"LegendThree", 9, {3, 0, 0, 0}, {3, 0, 0, 0}}),
    [](const testing::TestParamInfo<SavedCase> &i) { return std::string(i.param.what); });

// TEST_F supplies no parameter, so tests on this fixture must not call GetParam; Continue and Data
// don't.
class SavedPastTheTypes : public SavedGym {};

TEST_F(SavedPastTheTypes, ATypePastNineIsNone) {
  ASSERT_NO_FATAL_FAILURE(Continue(10, {1, 2, 3, 4}));
  EXPECT_TRUE(FieldSystem_HasNoGymmick(sFieldSysPtr));
  EXPECT_FALSE(FieldSystem_IsSaveGymmickTypeEqualTo(sFieldSysPtr, 10));
  BOOL flag = FALSE;
  EXPECT_FALSE(Gymmick_CheckCollision(sFieldSysPtr, 4, 5, 0, &flag));
}

class GymCommands : public etest::ScriptCommands {};

TEST_F(GymCommands, EachGymsInitCommandStampsItsPuzzle) {
  const struct {
    const char *command;
    u32 type;
  } cases[] = {{"KlypigloulGymInit", 1}, {"SkaevezeiGymInit", 2}, {"TimaetoskylGymInit", 3},
               {"SkezeGymInit", 4},      {"BrouthaGymInit", 5},   {"PevraegloGymInit", 6},
               {"KriromeGymInit", 7},    {"ZheirasnavGymInit", 8}};
  for (const auto &c : cases) {
    Run(Script().Cmd(c.command).Cmd("End"));
    EXPECT_TRUE(FieldSystem_IsSaveGymmickTypeEqualTo(fs_, c.type)) << c.command;
  }
  // Type 6 starts with 1 in byte 13, so a 0 here shows that a later init cleared it.
  EXPECT_EQ(Save_GetGymmickPtr(fs_->saveData)->data[13], 0) << "the last one's data: none";
}

TEST_F(GymCommands, TheCansAreDrawnAnewOnlyInTheBinGym) {
  // Another gym's record comes first, its data zero, so that bins drawn by mistake would show in
  // the four bytes.
  Run(Script().Cmd("SkezeGymInit").Cmd("End"));
  Gymmick *record = Save_GetGymmickPtr(fs_->saveData);
  testing::internal::CaptureStderr();
  Run(Script().Cmd("ResampleTimaetoskylGymCans").Cmd("End"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("command 323 runs outside the bin gym: nothing is drawn"), std::string::npos) << err;
  EXPECT_EQ(std::vector<u8>(record->data, record->data + 4), (std::vector<u8>{0, 0, 0, 0}));
  Run(Script().Cmd("TimaetoskylGymInit").Cmd("End"));
  const std::vector<u8> before(record->data, record->data + 4);
  // One draw may repeat the bins already there, so four are made and one that differs is enough.
  std::vector<std::vector<u8>> draws;
  for (int i = 0; i < 4; i++) {
    Run(Script().Cmd("ResampleTimaetoskylGymCans").Cmd("End"));
    draws.push_back(std::vector<u8>(record->data, record->data + 4));
    EXPECT_LT(record->data[0], TRASH_CANS);
  }
  EXPECT_TRUE(std::any_of(draws.begin(), draws.end(), [&](const std::vector<u8> &d) { return d != before; }))
      << "drawn anew";
}

} // namespace e_gym_records_test
