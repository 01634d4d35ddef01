// What the map object cases share: the field's heaps, record and main
// task list over an erased save (flags and variables), the manager of 64
// slots, and building B's floor through the simple terrain store.
#pragma once
#include <vector>

#include "f/map_header_data.h"
#include "f/map_matrix.h"
#include "f/game_records.h"
#include "f/map_object.h"
#include "f/player_avatar.h"
#include "f/save_data.h"
#include "f/sound_system.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/terrain_collision.h"
#include "romfix/ffieldfix.h"
#include "romfix/fsavefix.h"
#include "qvssnd/qvssnd_testing.h"

#include "field_fixture.h"
#include "f/overworld_state.h"
#include "fkit.h"

namespace ftest {

extern u32 gAsserts;

class MapObjectTest : public FieldSystemTest {
 protected:
  void SetUp() override {
    FieldSystemTest::SetUp();
    WriteSave(romfix::FSaveErased());
    fieldSystem_->saveData = QZ_NS::SaveData_Init();
    // In building B, as the map load leaves the player's location.
    fieldSystem_->location =
        QZ_NS::FieldOverworldState_GetPlayerLocation(QZ_NS::SaveData_GetFieldOverworldState(fieldSystem_->saveData));
    fieldSystem_->location->mapId = (s32)fkit::kMapB;
    for (u32 a : {fkit::kMatrixArchive, fkit::kLandArchive}) UseKitFile(PathOf(a).c_str());
    fieldSystem_->mapMatrix = QZ_NS::MapMatrix_New();
    QZ_NS::MapMatrix_Load(fkit::kMapB, fieldSystem_->mapMatrix);
    QZ_NS::TerrainCollisionManager_Init(&fieldSystem_->terrainCollisionMan, QZ_NS::TERRAIN_COLLISION_SIMPLE);
    QZ_NS::TerrainAttributes_New(fieldSystem_, 1);
    man_ = QZ_NS::MapObjectMan_New(fieldSystem_, QZ_NS::MAP_OBJECTS_FIELD, QZ_NS::MAP_OBJECTS_TASK_PRIORITY);
    fieldSystem_->mapObjMan = man_;
    gAsserts = 0;
  }
  void TearDown() override {
    QZ_NS::MapObjectMan_DeleteAll(man_);
    QZ_NS::MapObjectMan_Delete(man_);
    QZ_NS::TerrainAttributes_Free(fieldSystem_);
    QZ_NS::MapMatrix_Free(fieldSystem_->mapMatrix);
    FieldSystemTest::TearDown();
  }
  // One pass of the main task list: every object's frame.
  void Frame() { QZ_NS::SysTaskManager_ExecuteTasks(QZ_NS::gSystem.mainTaskMgr); }
  static QZ_NS::ObjectEvent Event(u16 localID, u16 x, u16 z, u16 script = 1, u16 hiddenFlag = 0) {
    QZ_NS::ObjectEvent e = {};
    e.localID = localID, e.graphicsID = 3, e.script = script, e.hiddenFlag = hiddenFlag;
    e.x = x, e.z = z, e.movementRangeX = e.movementRangeZ = -1;
    return e;
  }
  QZ_NS::MapObject *Slot(u32 i) { return &man_->objects[i]; }
  QZ_NS::MapObjectManager *man_ = nullptr;
};

// The player over building B's floor with the sound system over the kit's
// archive (the effects it lacks are one check each): placed, then moved a
// frame at a time through the move main and the objects' tasks.
class AvatarMoveTest : public MapObjectTest {
 protected:
  void SetUp() override {
    MapObjectTest::SetUp();
    ASSERT_TRUE(QZ_NS::Heap_Create(3, QZ_NS::HEAP_FIELD_MAP, 0x4000));
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitFile(fkit::kSoundArchivePath);
    QZ_NS::SoundSystem_Init(&cry_, &options_);
    gAsserts = 0;
    QZ_NS::PlayerData_Init(&data_);
  }
  void TearDown() override {
    if (avatar_) QZ_NS::PlayerAvatar_Free(avatar_);
    qvssndtest::UseDriver();
    MapObjectTest::TearDown();
  }
  // A player on building B's tile (x, z) facing `dir`; nothing is
  // streamed, so his height is not asked.
  QZ_NS::PlayerAvatar *Place(s32 x, s32 z, s32 dir, s32 state = QZ_NS::PLAYER_STATE_WALKING) {
    avatar_ = QZ_NS::PlayerAvatar_New(man_, x, z, dir, state, 0, FALSE, &data_);
    QZ_NS::PlayerAvatar_SetHeightCalculationEnabled(avatar_, 0);
    Frame();
    return avatar_;
  }
  // One field frame: the phase, the move main, the objects' tasks.
  void Step(u16 held, u16 pressed = 0) {
    QZ_NS::PlayerAvatar_UpdatePlayerMoveState(avatar_);
    QZ_NS::PlayerAvatar_MoveMain(avatar_, nullptr, -1, pressed, held, FALSE);
    Frame();
  }
  u32 Steps() { return QZ_NS::GameRecords_GetRecordValue(QZ_NS::SaveData_GetGameRecords(fieldSystem_->saveData), 0); }
  QZ_NS::TislouthCry cry_ = {};
  QZ_NS::Options options_ = 0;
  QZ_NS::PlayerData data_ = {};
  QZ_NS::PlayerAvatar *avatar_ = nullptr;
};

}  // namespace ftest
