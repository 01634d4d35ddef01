// Scripts run on a new game's actors, with no field or in a stand-in one:
// the script started from one member of the script archive.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "m2/event_work.h"
#include "m2/field_actor.h"
#include "m2/field_camera.h"
#include "m2/field_player.h"
#include "m2/field_task.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/script_event.h"
#include "m2/script_vm.h"
#include "m2/script_work.h"
#include "m2/services.h"

#include "hid_frames.h"
#include "m2_test.h"
#include "script_builder.h"
#include "stand_in_field_fixture.h"

namespace m2test {

// Writes the script archive with `s` as member 1234, the one script 2000
// starts.
inline void WriteScriptArchive(const m2kit::Script &s) {
  std::vector<romfix::Bytes> members(1235);
  members[1234] = m2kit::ScriptFile({s});
  std::filesystem::create_directories("a/0/5");
  ASSERT_TRUE(romfix::WriteFile("a/0/5/6", romfix::Varc(members)));
}

// A new game's actors, attached with no field, the script heap and quiet
// input, for scripts run on the actor system.
class NewGameActorsTest : public NewGameTest {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseKitArchive("a/0/4/7");  // the model infos
    StartNewGame();
    QZ_NS::FldActSys_AttachField(actors_, 0, gd_, nullptr, nullptr, nullptr, nullptr);
    QZ_NS::QJL_HeapCreateChild(1, QZ_NS::SCRIPT_HEAP, 0x20000);
    hid_ = m2test::QuietInput();
  }
  void TearDown() override {
    QZ_NS::GameData_Free(gd_);
    QZ_NS::SaveControl_Free();
    M2Test::TearDown();
  }
  // Script 2000, `s`, as the game system's event.
  void Start(const m2kit::Script &s) {
    ASSERT_NO_FATAL_FAILURE(WriteScriptArchive(s));
    script_ = QZ_NS::EventScriptCall_Create(&sys_, 2000, nullptr);
    work_ = QZ_NS::EventScriptCall_GetWork(script_);
    QZ_NS::GSYS_SetNowEvent(&sys_, script_);
  }
  uint16_t &Wk(uint16_t id) { return *QZ_NS::EventWork_GetWkPtr(QZ_NS::GameData_GetEventWork(gd_), id); }
  QZ_NS::QJL_HID *hid_ = nullptr;
  QZ_NS::GameEvent *script_ = nullptr;
  QZ_NS::ScriptWork *work_ = nullptr;
};

// The same in a stand-in field: the player at (4, 6) facing down, the
// field's task list and camera.
class ScriptActorTest : public NewGameActorsTest {
 protected:
  void SetUp() override {
    NewGameActorsTest::SetUp();
    sys_.field = &standInField_;
    standInField_.heapId = 0;
    standInField_.taskMgr = QZ_NS::FieldTaskManager_Create(QZ_NS::FIELD_TASK_SLOTS, 0);
    standInField_.actorSys = actors_;
    standInField_.camera = &camera_;
    player_ = QZ_NS::CreateNewActorByParam(actors_, 4, 6, 1, QZ_NS::FLDACT_PLAYER_ID, 3, 0, 0);
    core_.actor = player_;
    fieldPlayer_.core = &core_;
    fieldPlayer_.field = &standInField_;
    standInField_.player = &fieldPlayer_;
  }
  void TearDown() override {
    QZ_NS::FieldTaskManager_Free(standInField_.taskMgr);
    NewGameActorsTest::TearDown();
  }
  void Frames(int n) {
    for (int f = 0; f < n; f++) {
      QZ_NS::GSYS_UpdateEvents_game(&sys_);
      if (camera_.animator) camera_.animator(&camera_, camera_.animatorUser);  // the field's camera pass
    }
  }
  void Run(const m2kit::Script &s, int frames = 1) {
    Start(s);
    Frames(frames);
  }
  void Tasks(int n) {
    for (int f = 0; f < n; f++) QZ_NS::FieldTaskManager_Update(standInField_.taskMgr);
  }
  ::VEC_Vec Pos(QZ_NS::FieldActor *a) {
    ::VEC_Vec v;
    QZ_NS::CopyActorWPos(a, &v);
    return v;
  }
  QZ_NS::FieldCamera camera_{};
  QZ_NS::FieldActor *player_ = nullptr;
  QZ_NS::FieldPlayerCore core_{};
  QZ_NS::FieldPlayer fieldPlayer_{};
};

} // namespace m2test
