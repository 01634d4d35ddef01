// What the field task cases share: the field system's two heaps and a
// record over them, the main task list map objects run their tasks in,
// and one frame of it: the task stack, then the parent application or
// else the child, one step.
#pragma once
#include <algorithm>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

#include "f/battle_command_selection.h"
#include "f/battle_context.h"
#include "f/battle_system.h"
#include "f/battler_data.h"
#include "f/field_battle_dto.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/map_header_data.h"
#include "f/map_matrix.h"
#include "f/movement_action.h"
#include "kit_fieldmap.h"
#include "f/overworld_state.h"
#include "f/party.h"
#include "f/player_avatar.h"
#include "f/radar_chain.h"
#include "f/rtc.h"
#include "f/save_data.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_system.h"
#include "f/sprite_transfer.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/terrain_collision.h"
#include "f/vars_flags.h"
#include "fkit.h"
#include "qvssnd/qvssnd_testing.h"
#include "romfix/ffieldfix.h"
#include "romfix/battler_frame_writer.h"
#include "romfix/fsavefix.h"
#include "battle_menu_player.h"
#include "voskel_fixture.h"

namespace f_battle_start_test {
extern std::function<void(QZ_NS::BattleSystem *, QZ_NS::BattleContext *)> gAtFirstStep;
extern std::function<void(QZ_NS::BattleSystem *, QZ_NS::BattleContext *, int)> gAfterEachStep;
}  // namespace f_battle_start_test
namespace f_battle_fought_test {
extern std::function<void(char, u32, u32)> gChannelWatch;
}  // namespace f_battle_fought_test

namespace ftest {

// The kit files each field map start reads: its areas, props, textures,
// animations, lights, text palettes and the berries' growth; and its
// battle entry's graphics; the map objects' graphics and preloaded lists;
// the area name sign's frames.
constexpr u32 kBerryArchive = 68;
inline std::vector<std::string> FieldMapKitFiles() {
  std::vector<std::string> files = {fkit::kMaterialShapePath, "a/0/1/4"};  // and the text palettes
  for (u32 a : {fkit::kPropModelArchive, fkit::kAreaArchive, fkit::kPropListArchive, fkit::kMapTextureArchive,
                fkit::kPropTextureArchive, fkit::kPropAnimArchive, fkit::kPropAnimListArchive, fkit::kLightArchive,
                fkit::kEncEffectArchive, fkit::kTexAnimArchive, fkit::kFieldEffectArchive, fkit::kWeatherArchive,
                kBerryArchive, fkit::kObjGfxArchive, fkit::kPreloadArchive, fkit::kMapNameFrameArchive,
                fkit::kEffectObjectArchive, fkit::kKitWatchArchive})  // and the lower screen's
    files.push_back("a/" + std::to_string(a / 100) + "/" + std::to_string(a / 10 % 10) + "/" + std::to_string(a % 10));
  return files;
}

class FieldSystemTest : public VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    MakeField();
  }
  void TearDown() override {
    QZ_NS::gSystem.mainTaskMgr = nullptr;  // its memory goes with the case
    VoskelTest::TearDown();
  }
  // The two heaps and the record; again after the heap system is reset.
  void MakeField() {
    ASSERT_TRUE(QZ_NS::Heap_Create(3, QZ_NS::HEAP_FIELD, 0x1C000));
    ASSERT_TRUE(QZ_NS::Heap_Create(3, QZ_NS::HEAP_FIELD_TASKS, 0x4000));
    fieldSystem_ = (QZ_NS::FieldSystem *)QZ_NS::Heap_Alloc(QZ_NS::HEAP_FIELD, sizeof(QZ_NS::FieldSystem));
    manager_ = (QZ_NS::FieldProcessManager *)QZ_NS::Heap_Alloc(QZ_NS::HEAP_FIELD, sizeof(QZ_NS::FieldProcessManager));
    std::memset(fieldSystem_, 0, sizeof *fieldSystem_);
    std::memset(manager_, 0, sizeof *manager_);
    fieldSystem_->processManager = manager_;
    // The radar chain the field system makes for itself.
    fieldSystem_->radarChain = QZ_NS::RadarChain_Init(QZ_NS::HEAP_FIELD);
    QZ_NS::RadarChain_Clear((QZ_NS::RadarChain *)fieldSystem_->radarChain);
    tasks_.assign(QZ_NS::SysTaskManager_GetRequiredSize(QZ_NS::SYSTEM_MAIN_TASKS), 0);
    QZ_NS::gSystem.mainTaskMgr = QZ_NS::SysTaskManager_Init(QZ_NS::SYSTEM_MAIN_TASKS, tasks_.data());
    fieldFree_ = QZ_NS::HeapExp_FndGetTotalFreeSize(QZ_NS::HEAP_FIELD);
    tasksFree_ = QZ_NS::HeapExp_FndGetTotalFreeSize(QZ_NS::HEAP_FIELD_TASKS);
  }
  // One frame; what the task stack answered.
  BOOL FieldFrame() {
    const BOOL ended = QZ_NS::FieldTask_Run(fieldSystem_);
    if (manager_->parent) {
      QZ_NS::ExecuteAndCleanupIfDone(&manager_->parent);
    } else if (manager_->child) {
      QZ_NS::ExecuteAndCleanupIfDone(&manager_->child);
    }
    frame_++;
    return ended;
  }
  // Both heaps hold what they held when the case began.
  bool HeapsBack() const {
    return QZ_NS::HeapExp_FndGetTotalFreeSize(QZ_NS::HEAP_FIELD) == fieldFree_ &&
           QZ_NS::HeapExp_FndGetTotalFreeSize(QZ_NS::HEAP_FIELD_TASKS) == tasksFree_;
  }
  std::vector<u8> tasks_;
  QZ_NS::FieldSystem *fieldSystem_ = nullptr;
  QZ_NS::FieldProcessManager *manager_ = nullptr;
  u32 frame_ = 1;  // the frame the next FieldFrame runs
  u32 fieldFree_ = 0, tasksFree_ = 0;
};

// The field record over an erased save, the player's location in it.
class FieldSaveTest : public FieldSystemTest {
 protected:
  void SetUp() override {
    FieldSystemTest::SetUp();
    WriteSave(romfix::FSaveErased());
    QZ_NS::InitRTC();  // as the game's start does: the save and map changes read the clock
    save_ = QZ_NS::SaveData_Init();
    fieldSystem_->saveData = save_;
    fieldSystem_->location = QZ_NS::FieldOverworldState_GetPlayerLocation(State());
  }
  QZ_NS::FieldOverworldState *State() { return QZ_NS::SaveData_GetFieldOverworldState(save_); }
  QZ_NS::SaveData *save_ = nullptr;
};

// With the sound system over the kit's sound archive, answered by the
// runner.
class FieldSoundTest : public FieldSaveTest {
 protected:
  void SetUp() override {
    FieldSaveTest::SetUp();
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitFile(fkit::kSoundArchivePath);
    cry_ = QZ_NS::TislouthCry{};
    options_ = 0;
    QZ_NS::SoundSystem_Init(&cry_, &options_);
  }
  void TearDown() override {
    qvssndtest::UseDriver();
    FieldSaveTest::TearDown();
  }
  QZ_NS::TislouthCry cry_;
  QZ_NS::Options options_ = 0;
};

// The map's data and matrix made, the kit's map files, and the field
// system's own frame.
class FieldMapTest : public FieldSoundTest {
 protected:
  void TearDown() override {
    f_battle_start_test::gAtFirstStep = nullptr;
    f_battle_start_test::gAfterEachStep = nullptr;
    f_battle_fought_test::gChannelWatch = nullptr;
    FieldSoundTest::TearDown();
  }
  void SetUp() override {
    FieldSoundTest::SetUp();
    for (u32 a : {fkit::kMatrixArchive, fkit::kEventsArchive, fkit::kWildArchive, fkit::kInitScriptArchive,
                  fkit::kLandArchive})
      UseKitFile(PathOf(a).c_str());
    for (const std::string &file : FieldMapKitFiles()) UseKitFile(file.c_str());
    QZ_NS::MapHeaderData_Init(fieldSystem_, QZ_NS::HEAP_FIELD);
    fieldSystem_->mapMatrix = QZ_NS::MapMatrix_New();
    gAsserts = 0;
  }
  QZ_NS::VarsFlags *Vars() { return QZ_NS::SaveData_GetVarsFlags(save_); }
  // A wild battle's set-up of `type` against one creature of level 5.
  QZ_NS::FieldBattleDTO *WildDTO(u32 type) {
    QZ_NS::FieldBattleDTO *dto = QZ_NS::FieldBattleDTO_New(QZ_NS::HEAP_FIELD, type);
    QZ_NS::FieldBattleDTO_Init(dto, fieldSystem_);
    QZ_NS::Voskel *z = QZ_NS::Voskel_New(QZ_NS::HEAP_FIELD);
    Make(z, fkit::kSpeciesMixed, 5);
    QZ_NS::Party_AddVoskel(dto->parties[1], z);
    QZ_NS::Heap_Free(z);
    return dto;
  }
  // The player's party: one creature of the first kind at `level`.
  QZ_NS::Party *OneCreatureParty(u32 level) {
    QZ_NS::Party *party = QZ_NS::SaveData_GetParty(save_);
    QZ_NS::Party_InitWithCapacity(party, QZ_NS::PARTY_SIZE_MAX);
    QZ_NS::Voskel *z = QZ_NS::Voskel_New(QZ_NS::HEAP_FIELD);
    Make(z, fkit::kSpeciesMixed, level);
    QZ_NS::Party_AddVoskel(party, z);
    QZ_NS::Heap_Free(z);
    return party;
  }
  // A wild battle's set-up against a creature of the second kind at level 5
  // whose one move (10) hits.
  QZ_NS::FieldBattleDTO *HittingFoe() {
    QZ_NS::FieldBattleDTO *dto = WildDTO(0);
    QZ_NS::Voskel *z = QZ_NS::Party_GetVoskelBySlotIndex(dto->parties[1], 0);
    Make(z, fkit::kSpeciesMale, 5);
    for (u32 slot = 1; slot < 4; slot++) QZ_NS::Voskel_SetMoveSlot(z, 0, slot);
    return dto;
  }
  // The kit's battle scripts, and the party made to win the kit's battles.
  void StrongParty(QZ_NS::Party *party) {
    for (const char *file : kKitBattleScriptFiles) UseKitFile(file);
    MakePartyStrong(party);
  }
  // The players of the partner machines a link battle needs, over the
  // stand-in link: each menu the battle sends a battler another machine
  // drives is answered as its player would, through the link's arrival
  // road after the step that sent it: Fight with the second move (one the
  // kit's scripts give no effect), the first foe with HP, the first
  // creature able to come in, No; an alert is acknowledged. The player's own party is made strong,
  // so that its battles are won.
  void LinkPartners() {
    StrongParty(QZ_NS::SaveData_GetParty(save_));
    // The stand-in link's exchange gives the partners' machines no
    // creature: a single battle is won at its first turn's end, but a
    // double one's target menu has no foe to name and a four-party one
    // lays all four battlers on this machine. Without the partners'
    // machines those can't be fought, and end once their intros are over,
    // where the controller ends a battle.
    f_battle_start_test::gAtFirstStep = [](QZ_NS::BattleSystem *sys, QZ_NS::BattleContext *ctx) {
      if (QZ_NS::BattleSystem_GetBattleType(sys) & (QZ_NS::BT_DOUBLE | QZ_NS::BT_FOUR_PARTIES))
        ftest::EndBattleAfterLook(ctx);
    };
    partnerMenus_.clear();
    f_battle_fought_test::gChannelWatch = [this](char what, u32 b, u32 command) {
      if (what == 'e' && ((command >= QZ_NS::BTLIO_COMMAND_MENU && command <= QZ_NS::BTLIO_YES_NO_MENU) ||
                          command == QZ_NS::BTLIO_ALERT_MESSAGE))
        partnerMenus_.push_back({b, command});
    };
    f_battle_start_test::gAfterEachStep = [this](QZ_NS::BattleSystem *sys, QZ_NS::BattleContext *ctx, int) {
      const std::vector<std::pair<u32, u32>> menus = std::move(partnerMenus_);
      partnerMenus_.clear();
      for (auto [b, command] : menus) {
        if (b >= (u32)sys->maxBattlers || QZ_NS::BattlerData_GetBootState(sys->battlers[b]) != QZ_NS::BOOT_LINK)
          continue;
        u32 answer = 2;  // the move's slot; No
        if (command == QZ_NS::BTLIO_COMMAND_MENU || command == QZ_NS::BTLIO_ALERT_MESSAGE) answer = 1;
        if (command == QZ_NS::BTLIO_TARGET_MENU)
          for (u32 o = 0; o < (u32)sys->maxBattlers; o++)
            if (QZ_NS::BattleSystem_GetBattlerSide(sys, o) != QZ_NS::BattleSystem_GetBattlerSide(sys, b) &&
                ctx->battlers[o].curHP) {
              answer = o + 1;
              break;
            }
        if (command == QZ_NS::BTLIO_BAG_MENU + 1) {  // the party menu
          QZ_NS::Party *party = QZ_NS::BattleSystem_GetParty(sys, b);
          for (u32 i = 0; i < QZ_NS::Party_GetCurrentCount(party); i++)
            if (i != ctx->partySlot[b] && i != ctx->partySlot[QZ_NS::BattleSystem_GetPartner(sys, b) & 3] &&
                QZ_NS::Voskel_GetValue(QZ_NS::Party_GetVoskelBySlotIndex(party, (s32)i),
                                       QZ_NS::VOSKEL_VALUE_CURRENT_HP, nullptr)) {
              answer = i + 1;
              break;
            }
        }
        std::vector<u8> frame = romfix::BattlerFrame(romfix::kBattlerReply, (u8)b, romfix::ReplyPayload(answer));
        QZ_NS::BattleController_RecvCommMessage(sys, frame.data());
      }
    };
  }
  std::vector<std::pair<u32, u32>> partnerMenus_;
  // The field system's frame, the main task list's, then the screen
  // fade's, the V-blank callback's and the sound's, as the main loop runs
  // them; then the vertical blank: the OAM transfer of the field map's
  // (sprites drawn each frame, the weather's among them, fill the OAM buffer
  // otherwise) and the tasks of the V-blank lists (the battle entries'
  // window tools start there).
  void Frame() {
    BattleMenuPlayer::PlayDirect();
    // The link's update comes first, as in the main loop.
    QZ_NS::CommSys_Update();
    QZ_NS::HandleInputsEventsAndProcesses(fieldSystem_);
    QZ_NS::SysTaskManager_ExecuteTasks(QZ_NS::gSystem.mainTaskMgr);
    QZ_NS::ExecScreenFade();
    if (QZ_NS::gSystem.vBlankCallback) QZ_NS::gSystem.vBlankCallback(QZ_NS::gSystem.vBlankCallbackData);
    QZ_NS::SoundSystem_Tick();
    // An application's own vertical blank transfers its OAM; a second
    // transfer would send the emptied buffer.
    if (!QZ_NS::gSystem.vBlankCallback) QZ_NS::RenderOam_Transfer();
    QZ_NS::SysTaskManager_ExecuteTasks(QZ_NS::gSystem.vBlankTaskMgr);
    QZ_NS::SysTaskManager_ExecuteTasks(QZ_NS::gSystem.postVBlankTaskMgr);
  }
  // Frames until the task stack is empty; how many it took (0: never).
  u32 RunTasks(u32 limit = 300) {
    for (u32 n = 1; n <= limit; n++) {
      Frame();
      if (!fieldSystem_->task) return n;
    }
    return 0;
  }
  // Continues on `where` as the saved game's load does. A saved game holds
  // the player's object: where the case's block 11 is empty he stands at
  // `where`.
  void LoadSaved(const QZ_NS::Location &where) {
    *fieldSystem_->location = where;
    QZ_NS::FieldOverworldSave *objects = QZ_NS::SaveData_GetFieldOverworldSave(save_);
    const u8 *first = objects->objects[0];
    if (std::all_of(first, first + sizeof *objects, [](u8 b) { return b == 0; })) {
      romfix::FSavedMapObject player;
      player.localId = QZ_NS::PLAYER_LOCAL_ID, player.movementType = QZ_NS::PLAYER_MAP_OBJECT_MOVEMENT_TYPE;
      player.map = (u16)where.mapId, player.script = 0;
      player.x = player.initialX = (int16_t)where.x, player.z = player.initialZ = (int16_t)where.z;
      player.facing = player.moving = (int8_t)where.faceDirection;
      const romfix::Bytes block = romfix::FOverworldSaveBlock({player});
      std::memcpy(objects, block.data(), sizeof *objects);
    }
    QZ_NS::FieldSystem_SetLoadSavedGameMapTask(fieldSystem_);
    ASSERT_GT(RunTasks(), 0u);
    ASSERT_TRUE(fieldSystem_->runningFieldMap);
  }
};

// The player in building B, whose floor is the case's: its matrix and the
// simple collision manager.
class BuildingBTest : public FieldSaveTest {
 protected:
  void SetUp() override {
    FieldSaveTest::SetUp();
    for (u32 a : {fkit::kMatrixArchive, fkit::kLandArchive}) UseKitFile(PathOf(a).c_str());
    fieldSystem_->location->mapId = (s32)fkit::kMapB;
  }
  void TearDown() override {
    if (fieldSystem_->mapMatrix) {
      QZ_NS::TerrainAttributes_Free(fieldSystem_);
      QZ_NS::MapMatrix_Free(fieldSystem_->mapMatrix);
    }
    FieldSaveTest::TearDown();
  }
  void LayFloor(const std::vector<u16> &floor) {
    std::vector<Bytes> land(fkit::kLandMembers, romfix::FLandDataMember({}));
    land[fkit::kLandB] = romfix::FLandDataMember(floor);
    WriteArchive(fkit::kLandArchive, land);
    fieldSystem_->mapMatrix = QZ_NS::MapMatrix_New();
    QZ_NS::MapMatrix_Load(fkit::kMapB, fieldSystem_->mapMatrix);
    QZ_NS::TerrainCollisionManager_Init(&fieldSystem_->terrainCollisionMan, QZ_NS::TERRAIN_COLLISION_SIMPLE);
    QZ_NS::TerrainAttributes_New(fieldSystem_, 1);
  }
};

// A script's task that runs `gScriptStart` in its first step and ends when
// the tasks it started have: a battle started as a script starts one.
inline std::function<void(QZ_NS::FieldTask *)> gScriptStart;
inline BOOL ScriptStartTask(QZ_NS::FieldTask *task) {
  u32 *state = QZ_NS::FieldTask_GetState(task);
  if (*state == 0) {
    *state = 1;
    gScriptStart(task);
    return FALSE;
  }
  return TRUE;
}

} // namespace ftest
