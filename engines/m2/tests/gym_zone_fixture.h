// A kit gym zone entered through the real field, and its scripts run by
// the script machine, for the gym gimmicks' cases.
#pragma once
#include <filesystem>

#include "hid_frames.h"
#include "kit_field_process.h"

#include "m2/event_work.h"
#include "m2/field_exp_obj.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/gimmick_state.h"
#include "m2/script_event.h"
#include "m2/services.h"
#include "m2/wipe.h"

namespace m2test {

using namespace QZ_NS;

// Field frames a gym event may take before a case gives up on it.
constexpr int kGymEventFrames = 600;

class GymZone : public KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    for (const char *a : {"a/1/0/2", "a/2/9/2", "a/0/5/6", "a/1/6/0"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
  }
  // The zone entered as a map change does, the player on a tile; then
  // the field open event.
  Field *EnterZone(u32 zone, s32 x = 4, s32 z = 2) {
    FieldMapControl_LoadZone(&sys_, zone);
    ZoneSpawnInfo request{};
    request.kind = 1;
    request.zone = zone;
    request.direction = 0;
    request.pos = {(x << 16) + (8 << 12), 0, (z << 16) + (8 << 12)};
    FieldMapControl_InitSpawn(&sys_, &request);
    LoadFieldGlueOverlay();
    EXPECT_LT(Run(EventFieldOpen_Create(&sys_)), 100);
    return GSYS_GetField(&sys_);
  }
  Field *Reload(Field *field) {
    Leave(field);
    EXPECT_LT(Run(EventFieldOpen_Create(&sys_)), 100);
    return GSYS_GetField(&sys_);
  }
  // Field frames: the field runs in every second game frame; the wipes
  // run once a game frame, as in the main loop.
  void Frames(int n) {
    for (int i = 0; i < 2 * n; i++) {
      GCTX_HIDUpdate();
      GSYS_Update(&sys_);
      QJL_WipeMain();
    }
  }
  // The zone's script by its number, in field frames until it has ended;
  // the field frames taken, or -1 when it outlasts the limit.
  int Script(u16 id) {
    GSYS_SetNowEvent(&sys_, EventScriptCall_Create(&sys_, id, nullptr));
    for (int i = 0; i < kGymEventFrames; i++) {
      if (!GSYS_CheckNowEvent(&sys_)) return i;
      Frames(1);
    }
    return -1;
  }
  u16 &Wk(u32 number) { return *EventWork_GetWkPtr(GameData_GetEventWork(GSYS_GetGameData(&sys_)), number); }
  void *UserWords(u32 id) {
    return GimmickState_GetUserData(GameData_GetGimmickState(GSYS_GetGameData(&sys_)), id);
  }
  FieldExpObj *Set(Field *field) { return Field_GetExpObjSystem(field); }
  // The field torn down, the gimmick state through the save block and
  // back, as a save and a continue carry it, then the field rebuilt.
  Field *SaveAndRebuild(Field *field) {
    void *state = GameData_GetGimmickState(GSYS_GetGameData(&sys_));
    SaveControl *save = GameData_GetSaveControl(GSYS_GetGameData(&sys_));
    Leave(field);
    GimmickState_StoreSave(state, save);
    GimmickState_Reset(state);
    GimmickState_LoadSave(save, state);
    EXPECT_LT(Run(EventFieldOpen_Create(&sys_)), 100);
    return GSYS_GetField(&sys_);
  }
  VEC_Vec PlayerPos(Field *field) {
    VEC_Vec v;
    FieldPlayer_GetWPos(Field_GetPlayer(field), &v);
    return v;
  }
};

}  // namespace m2test
