// Encounters through the field task stack, their battles fought on the
// kit's scripts: a trainer battle started as a script starts it (the
// battle type from the three trainer ids, the result in the script's cell,
// records, score and journal, the overworld back, every record given
// back), a lost one ending with the field map stopped, a wild battle counted and a lost wild battle
// handed to the blackout; the records and journal by battle type and
// result; the link record; the recording mode.
#include "link_alone.h"
#include "f/encounter.h"

#include <cstring>
#include <functional>
#include <vector>

#include "f/battle_recording.h"
#include "f/battle_regulation.h"
#include "f/comm_system.h"
#include "f/enc_effects.h"
#include "f/sound_bgm.h"
#include "f/sound_system.h"
#include "f/system.h"
#include "f/field_battle_dto.h"
#include "f/map_change.h"
#include "f/game_records.h"
#include "f/heap.h"
#include "f/journal.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"
#include "f/voskel.h"

#include "field_fixture.h"

using namespace QZ_NS;

namespace f_encounter_test {
struct Seen {
  u32 type, status;
  u32 trainers[4];
  u32 recordingMode;
  s32 terrain;
  u32 species, fateful;  // of party 1's first creature
};
std::vector<Seen> gBattles;
std::vector<s32> gLinkRecords;
}  // namespace f_encounter_test
extern "C" void __real__ZN3kov30FieldSystem_StartBattleProcessEPNS_11FieldSystemEPNS_14FieldBattleDTOE(FieldSystem *,
                                                                                                        FieldBattleDTO *);
extern "C" void __wrap__ZN3kov30FieldSystem_StartBattleProcessEPNS_11FieldSystemEPNS_14FieldBattleDTOE(FieldSystem *fs,
                                                                                                        FieldBattleDTO *d) {
  f_encounter_test::gBattles.push_back(
      {d->battleType, d->battleStatusMask, {d->trainerIDs[0], d->trainerIDs[1], d->trainerIDs[2], d->trainerIDs[3]},
       d->recordingMode, d->terrain, 0, 0});
  if (Voskel *wild = Party_GetVoskelBySlotIndex(d->parties[1], 0)) {
    f_encounter_test::gBattles.back().species = Voskel_GetValue(wild, VOSKEL_VALUE_SPECIES, nullptr);
    f_encounter_test::gBattles.back().fateful = Voskel_GetValue(wild, VOSKEL_VALUE_FATEFUL_ENCOUNTER, nullptr);
  }
  __real__ZN3kov30FieldSystem_StartBattleProcessEPNS_11FieldSystemEPNS_14FieldBattleDTOE(fs, d);
}
// The Wi-Fi club's cases wrap the Wi-Fi entry; these call it itself.
extern "C" void __real__ZN3kov19Encounter_NewVsWiFiEPNS_9FieldTaskEijj(FieldTask *, s32, u32, u32);
extern "C" void __wrap__ZN3kov25CommInfo_UpdateLinkRecordEPNS_8SaveDataEi(SaveData *, s32 outcome) {
  f_encounter_test::gLinkRecords.push_back(outcome);
}

namespace f_encounter_test {

using ftest::gAsserts;


class Encounters : public ftest::FieldMapTest {
 protected:
  void SetUp() override {
    FieldMapTest::SetUp();
    for (u32 a : {14u, 57u, 58u, 59u, 137u}) UseKitFile(PathOf(a).c_str());
    // The link as a machine alone: the link battles install their commands
    // in its heap and hear their own messages.
    ASSERT_NO_FATAL_FAILURE(ftest::LinkAlone());
    gBattles.clear();
    gLinkRecords.clear();
  }
  void TearDown() override {
    ftest::gScriptStart = nullptr;
    FieldMapTest::TearDown();
  }
  // The player's creature, made to win the kit's battles, to lose them at
  // the foe's first hit, or fainted already (a battle with no creature to
  // send out is lost at its first turn's end).
  enum LeadKind { STRONG, WEAK, FAINTED };
  void Lead(LeadKind kind = STRONG) {
    Party *party = OneCreatureParty(10);
    StrongParty(party);
    if (kind == WEAK) ftest::MakePartyWeak(party);
    const u32 none = 0;
    if (kind == FAINTED) Voskel_SetValue(Party_GetVoskelBySlotIndex(party, 0), VOSKEL_VALUE_CURRENT_HP, &none);
  }

  GameRecords *Records() { return SaveData_GetGameRecords(save_); }
  // A battle started from a script's task; its frames (a link battle's
  // screens add some hundred).
  u32 FromScript(std::function<void(FieldTask *)> start) {
    ftest::gScriptStart = std::move(start);
    FieldSystem_CreateTask(fieldSystem_, ftest::ScriptStartTask, nullptr);
    return RunTasks(3000);
  }
};

TEST_F(Encounters, ATrainerBattleFromAScriptComesBackToTheField) {
  LoadSaved({(s32)fkit::kMapA, -1, 105, 106, 0});
  Lead();
  const u32 fieldFree = HeapExp_FndGetTotalFreeSize(HEAP_FIELD), tasksFree = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_TASKS);
  const u32 score = GameRecords_GetTrainerScore(Records());
  s32 result = -1;
  ASSERT_GT(FromScript([&](FieldTask *t) {
              Encounter_NewVsTrainer(t, fkit::kKitPlainTrainer, 0, 0, HEAP_FIELD, &result);
            }),
            0u);
  ASSERT_EQ(gBattles.size(), 1u);
  EXPECT_EQ(gBattles[0].type, 1u);
  EXPECT_EQ(gBattles[0].trainers[1], fkit::kKitPlainTrainer);
  EXPECT_EQ(result, 1) << "the script's cell";
  EXPECT_EQ(GameRecords_GetRecordValue(Records(), GAME_RECORD_TRAINER_BATTLES), 1u);
  EXPECT_GT(GameRecords_GetTrainerScore(Records()), score) << "a trainer defeated";
  EXPECT_TRUE(fieldSystem_->runningFieldMap) << "the overworld back";
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), fieldFree);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_TASKS), tasksFree);

  // The type from the three ids; the maps 573-583 mark the set-up.
  struct Case {
    s32 a, b, partner, map;
    u32 type, status;
  } const cases[] = {{3, 3, 0, 100, 3, 0}, {3, 4, 0, 100, 19, 0}, {3, 4, 5, 100, 75, 0}, {3, 0, 0, 575, 1, 0x80}};
  for (const Case &c : cases) {
    gBattles.clear();
    fieldSystem_->location->mapId = c.map;
    FromScript([&](FieldTask *t) { Encounter_NewVsTrainer(t, c.a, c.b, c.partner, HEAP_FIELD, &result); });
    ASSERT_EQ(gBattles.size(), 1u);
    EXPECT_EQ(gBattles[0].type, c.type) << c.a << "," << c.b << "," << c.partner;
    EXPECT_EQ(gBattles[0].status & 0x80, c.status);
    EXPECT_EQ(gBattles[0].trainers[1], (u32)c.a);
    EXPECT_EQ(gBattles[0].trainers[3], (u32)c.b);
    EXPECT_EQ(gBattles[0].trainers[2], (u32)c.partner);
  }
  fieldSystem_->location->mapId = (s32)fkit::kMapA;

  // Lost: the task ends at once with the field map stopped and the result
  // for the script, which starts the blackout.
  Lead(FAINTED);
  FromScript([&](FieldTask *t) { Encounter_NewVsFirstBattle(t, fkit::kKitTrainer, HEAP_FIELD, &result); });
  EXPECT_EQ(result, 2);
  EXPECT_EQ(gBattles.back().status & 0x01, 1u) << "the first battle's mark";
  EXPECT_FALSE(FieldSystem_HasParentProcess(fieldSystem_));
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_TASKS), tasksFree);
}

// A wild battle counts in record 7; won, the overworld comes back; lost,
// the task jumps to the blackout.
TEST_F(Encounters, AWildBattleIsCountedAndALostOneGoesToTheBlackout) {
  LoadSaved({(s32)fkit::kMapA, -1, 105, 106, 0});
  Lead();
  Encounter_NewVsWild(fieldSystem_, WildDTO(0));
  ASSERT_GT(RunTasks(3000), 0u);
  EXPECT_EQ(GameRecords_GetRecordValue(Records(), GAME_RECORD_WILD_BATTLES), 1u);
  EXPECT_EQ(fieldSystem_->journalBattleCount, 1u);
  EXPECT_TRUE(fieldSystem_->runningFieldMap);
  Lead(WEAK);
  Encounter_NewVsWild(fieldSystem_, HittingFoe());
  gSystem.pressedKeys = PAD_BUTTON_A;  // past the blackout's message
  ASSERT_GT(RunTasks(3000), 0u);
  gSystem.pressedKeys = 0;
  EXPECT_EQ(GameRecords_GetRecordValue(Records(), GAME_RECORD_WILD_BATTLES), 2u);
  EXPECT_EQ(gFieldLeastScriptId, 2020) << "the blackout point's script";
  EXPECT_EQ(fieldSystem_->location->mapId, (s32)fkit::KitSpawnLocation(1).blackOutMap);
  EXPECT_TRUE(fieldSystem_->runningFieldMap) << "restarted by the blackout";
}

// Score events by type and result; the journal's quiet first four wild
// defeats; link results by their low bits; the recording mode.
TEST_F(Encounters, RecordsJournalLinkResultsAndTheRecordingMode) {
  struct Case {
    u32 type, result;
    s32 scoreUp;  // 1 when the score rises
  } const cases[] = {{0, 1, 1}, {256, 1, 1}, {74, 4, 1}, {0, 2, 0}, {0x04, 1, 0}, {0x81, 1, 0},
                     {1, 1, 1}, {0x10, 1, 1}, {1, 2, 0}, {0x20, 4, 1}, {0x200, 4, 1}, {0x20, 1, 0}};
  for (const Case &c : cases) {
    FieldBattleDTO *dto = WildDTO(c.type);
    dto->resultMask = c.result;
    const u32 before = GameRecords_GetTrainerScore(Records());
    UpdateGameRecords(fieldSystem_, dto);
    EXPECT_EQ(GameRecords_GetTrainerScore(Records()) > before, c.scoreUp == 1)
        << c.type << " " << c.result << ": " << before << " -> " << GameRecords_GetTrainerScore(Records());
    FieldBattleDTO_Free(dto);
  }
  JournalEntry page = {};
  fieldSystem_->journalEntry = &page;
  fieldSystem_->journalBattleCount = 0;
  FieldBattleDTO *dto = WildDTO(0);
  dto->resultMask = 1;
  for (u32 n = 1; n <= 6; n++) {
    if (n == 6) {  // another creature, so that its event differs from the fifth
      Voskel *z = Party_GetVoskelBySlotIndex(dto->parties[1], 0);
      Make(z, fkit::kSpeciesMale, 5);
    }
    const JournalEntry before = page;
    UpdateJournal(fieldSystem_, dto);
    EXPECT_EQ(fieldSystem_->journalBattleCount, n);
    EXPECT_EQ(std::memcmp(&before, &page, sizeof page) != 0, n >= 5) << "defeat " << n;
  }
  dto->battleType = 0x04;
  const JournalEntry before = page;
  UpdateJournal(fieldSystem_, dto);
  EXPECT_EQ(std::memcmp(&before, &page, sizeof page), 0) << "a link battle writes nothing";
  EXPECT_EQ(fieldSystem_->journalBattleCount, 6u);
  FieldBattleDTO_Free(dto);
  fieldSystem_->journalEntry = nullptr;

  for (u32 r : {1u, 6u, 0x11u, 2u, 5u, 3u, 4u, 0u}) SetLinkBattleResult(r, fieldSystem_);
  EXPECT_EQ(gLinkRecords, (std::vector<s32>{1, 1, 1, -1, -1}));

  struct Mode {
    u32 type, mode;
  } const modes[] = {{0, 0}, {0x02, 7}, {0x08, 14}, {0x0A, 14}};
  for (const Mode &m : modes) EXPECT_EQ(GetBattleRecordingMode(nullptr, m.type), m.mode) << m.type;
}

// Link battles: the link record by the result, the trainer score's link
// event, the overworld back without a fade; a Wi-Fi battle from an online
// screen switches to the battle scene, takes its type and recording
// mode from the form and gives its recording back; the catching tutorial
// counts no wild battle.
TEST_F(Encounters, LinkWiFiAndTutorialBattles) {
  LoadSaved({(s32)fkit::kMapA, -1, 105, 106, 0});
  Lead();
  LinkPartners();
  const u32 fieldFree = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  const u32 score = GameRecords_GetTrainerScore(Records());
  FromScript([](FieldTask *t) { Encounter_NewVsLink(t, nullptr, 0x05); });
  ASSERT_EQ(gBattles.size(), 1u);
  EXPECT_EQ(gBattles[0].type, 0x05u);
  EXPECT_EQ(gLinkRecords, (std::vector<s32>{1}));
  EXPECT_GT(GameRecords_GetTrainerScore(Records()), score);
  EXPECT_TRUE(fieldSystem_->runningFieldMap);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), fieldFree);

  // The online screens run with no field map.
  FieldSystem_FlagNotRunningFieldMap(fieldSystem_);
  for (u32 n = 0; n < 5; n++) Frame();  // the map's last frame and its end over three
  ASSERT_FALSE(FieldSystem_HasParentProcess(fieldSystem_));
  struct WiFi {
    u32 form, type, mode;
    std::vector<s32> records;  // the double battle is not fought
  } const forms[] = {{0, 5, 0, {1}}, {1, 7, 7, {}}};
  for (const WiFi &w : forms) {
    gBattles.clear();
    gLinkRecords.clear();
    ASSERT_GT(FromScript([&](FieldTask *t) { __real__ZN3kov19Encounter_NewVsWiFiEPNS_9FieldTaskEijj(t, 0, 50, w.form); }), 0u);
    ASSERT_EQ(gBattles.size(), 1u) << w.form;
    EXPECT_EQ(gBattles[0].type, w.type);
    EXPECT_EQ(gBattles[0].recordingMode, w.mode);
    EXPECT_EQ(gLinkRecords, w.records);
    EXPECT_FALSE(BattleRecording_Exists());
  }
  EXPECT_EQ(*(const u8 *)SoundSystem_GetParam(SOUND_SYSTEM_PARAM_SCENE), SOUND_SCENE_BATTLE);

  // The tutorial over the field map again.
  FieldMapChange_DeleteObjects(fieldSystem_);
  FieldMapChange_RemoveTerrainCollisionManager(fieldSystem_);
  LoadSaved({(s32)fkit::kMapA, -1, 105, 106, 0});
  gBattles.clear();
  const u32 wild = GameRecords_GetRecordValue(Records(), GAME_RECORD_WILD_BATTLES);
  FromScript([](FieldTask *t) { Encounter_NewCatchingTutorial(t); });
  ASSERT_EQ(gBattles.size(), 1u);
  EXPECT_EQ(gBattles[0].type, 0x400u);
  EXPECT_EQ(GameRecords_GetRecordValue(Records(), GAME_RECORD_WILD_BATTLES), wild);
  EXPECT_TRUE(fieldSystem_->runningFieldMap);
}

// The scripted wild battles: the species at its level in party 1, the
// legendary mark, the fateful value, the origin battle's marks and
// terrain; each counts a wild battle and the script gets the result.
TEST_F(Encounters, ScriptedWildBattlesMarkTheirSetUp) {
  LoadSaved({(s32)fkit::kMapA, -1, 105, 106, 0});
  Lead();
  s32 result = -1;
  const u32 species = fkit::kSpeciesMixed;
  struct Case {
    void (*entry)(FieldTask *, u32, u32, s32 *, BOOL);
    BOOL legendary;
    u32 status, fateful;
    s32 terrain;  // -1: the map's
  } const cases[] = {
      {Encounter_NewVsSpeciesAtLevel, FALSE, 0, 0, -1},
      {Encounter_NewVsSpeciesAtLevel, TRUE, 0x08, 0, -1},
      {Encounter_NewFatefulVsSpeciesAtLevel, FALSE, 0, 1, -1},
      {Encounter_NewVsRikrukouthOrigin, TRUE, 0xC8, 0, 23},
  };
  u32 wild = GameRecords_GetRecordValue(Records(), GAME_RECORD_WILD_BATTLES);
  for (const Case &c : cases) {
    gBattles.clear();
    result = -1;
    FromScript([&](FieldTask *t) { c.entry(t, species, 7, &result, c.legendary); });
    ASSERT_EQ(gBattles.size(), 1u);
    EXPECT_EQ(gBattles[0].type, 0u);
    EXPECT_EQ(gBattles[0].status & 0xC8, c.status);
    EXPECT_EQ(gBattles[0].species, species);
    EXPECT_EQ(gBattles[0].fateful, c.fateful);
    if (c.terrain >= 0) {
      EXPECT_EQ(gBattles[0].terrain, c.terrain);
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(GameRecords_GetRecordValue(Records(), GAME_RECORD_WILD_BATTLES), ++wild);
  }
}

// The catching show's battle counts a wild battle and, with balls left,
// ends over the restarted field.
TEST_F(Encounters, TheCatchingShowsBattle) {
  LoadSaved({(s32)fkit::kMapA, -1, 105, 106, 0});
  Lead();
  const u32 fieldFree = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  const u32 wild = GameRecords_GetRecordValue(Records(), GAME_RECORD_WILD_BATTLES);
  Encounter_NewVsMirrowParkTransfer(fieldSystem_, WildDTO(0x200));
  ASSERT_GT(RunTasks(3000), 0u);
  ASSERT_EQ(gBattles.size(), 1u);
  EXPECT_EQ(gBattles[0].type, 0x200u);
  EXPECT_EQ(GameRecords_GetRecordValue(Records(), GAME_RECORD_WILD_BATTLES), wild + 1);
  EXPECT_TRUE(fieldSystem_->runningFieldMap);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), fieldFree);
}

}  // namespace f_encounter_test
