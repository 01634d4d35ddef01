// The animation system of a running wild battle: scripts written into the
// move archive, a move started on the battle's own system with the
// battlers as the battle has them, and the script run to its end.
#pragma once
#include <functional>
#include <map>
#include <vector>

#include "romfix/anim_script_writer.h"

#include "battle_fixture.h"
#include "f/battle_anim_copies.h"
#include "f/battle_anim_system.h"
#include "f/battle_io.h"
#include "f/battler_data.h"
#include "f/voskel_sprite.h"
#include "f/voskel_sprite_data.h"
#include "f/particle_helper.h"
#include "f/sound_system.h"
#include "f/sys_task.h"
#include "f/system.h"

namespace ftest {

class BattleAnimTest : public BattleScriptTest {
 protected:
  static constexpr u32 kCallCap = 2000;
  // The battlers' creature sprite data entries Start hands over.
  inline static void *sSpriteData[4] = {};
  // The battlers' move-effect masks Start hands over.
  inline static u32 sMoveEffects[4] = {};
  void TearDown() override {
    for (void *&d : sSpriteData) d = nullptr;
    for (u32 &m : sMoveEffects) m = 0;
    BattleScriptTest::TearDown();
  }
  static s16 FieldX(s32 b) { return (s16)(60 + 100 * b); }
  static s16 FieldY(s32 b) { return (s16)(100 - 40 * b); }
  // Each battler a creature sprite where the send-out would put it, and
  // its sprite data entry with the tiles it shows.
  // (The case's set-up brings the kit's pictures, archives 4 and 117.)
  void Field(QZ_NS::BattleSystem *sys) {
    for (s32 b = 0; b < sys->maxBattlers; b++) {
      if (!sys->battlers[b]->voskelSprite) {
        QZ_NS::VoskelSpriteTemplate tmpl{fkit::kVoskelPicArchive, fkit::kVoskelPicMember, fkit::kVoskelPlttMember, 0, 0, 0};
        sys->battlers[b]->voskelSprite =
            QZ_NS::VoskelSpriteManager_CreateSprite(sys->voskelSpriteMan, &tmpl, FieldX(b), FieldY(b), 0, 1, nullptr, nullptr);
        made_.push_back(b);
      }
      tiles_[b].assign(QZ_NS::BATTLE_ANIM_COPY_TILES, (u8)(0x11 * (b + 1)));
      data_[b] = {tiles_[b].data(), fkit::kVoskelPicArchive, fkit::kVoskelPlttMember, 0};
      sSpriteData[b] = &data_[b];
    }
  }
  void Unfield(QZ_NS::BattleSystem *sys) {
    for (s32 b : made_) {
      QZ_NS::VoskelSprite_Delete(sys->battlers[b]->voskelSprite);
      sys->battlers[b]->voskelSprite = nullptr;
    }
    made_.clear();
  }
  std::vector<s32> made_;
  std::vector<u8> tiles_[4];
  QZ_NS::VoskelSpriteData data_[4];
  static void WriteAnims(const std::map<u32, romfix::AnimScriptWriter> &scripts) {
    std::map<u32, romfix::Bytes> members;
    for (const auto &[n, w] : scripts) members[n] = w.Bytes();
    WriteMembers(QZ_NS::BATTLE_ANIM_MOVE_ARCHIVE, members);
  }
  // Starts `animation` on the battle's own system, the battlers as the
  // battle has them; false when it would not start.
  static bool Start(QZ_NS::BattleSystem *sys, u16 animation, u32 terrain = 0, void *bgTiles = nullptr, s32 weather = 0,
                    s16 attacker = 0, s16 defender = 1) {
    QZ_NS::MoveAnimation request = {};
    request.commandId = 22;
    request.move = animation;
    request.attacker = attacker, request.defender = defender;
    request.terrain = terrain;
    request.weather = weather;
    QZ_NS::BattleAnimSetup setup = {};
    setup.spriteSystem = sys->spriteSystem;
    setup.bgConfig = sys->bgConfig;
    setup.paletteData = sys->palette;
    for (u8 b = 0; b < 4; b++) {
      setup.battlers.battlerTypes[b] = b < sys->maxBattlers ? b : 255;
      if (b < sys->maxBattlers) setup.battlers.battlerSprites[b] = sys->battlers[b]->voskelSprite;
    }
    for (u8 b = 0; b < 4; b++) setup.battlers.battlerSpriteData[b] = sSpriteData[b];
    for (u8 b = 0; b < 4; b++) setup.battlers.moveEffects[b] = sMoveEffects[b];
    setup.scriptArchive = QZ_NS::BATTLE_ANIM_MOVE_ARCHIVE;
    setup.baseBg = {fkit::kKitBattleGraphicsArchive, fkit::kKitBattleTilesFirst, fkit::kKitBattlePaletteFirst, 2, 0, 8};
    setup.bgTiles = bgTiles;
    return QZ_NS::BattleAnimSystem_StartMove(sys->animSystem, &request, animation, &setup);
  }
  // Frames of the battle's pumping until the commands' dones are taken
  // (at most 600), with the sound's step the game's loop takes.
  static u32 Frames(QZ_NS::BattleSystem *sys, const std::function<void()> &each = nullptr) {
    u32 f = 0;
    while (++f <= 600 && !QZ_NS::BattleIO_QueueIsEmpty(sys->battleCtx)) {
      Deliver(sys);
      QZ_NS::SoundSystem_Tick();
      if (each) each();
    }
    return f - 1;
  }
  // Calls until the animation is over (at most kCallCap), frees its
  // script, and gives the calls made.
  static u32 Run(QZ_NS::BattleSystem *sys) {
    u32 calls = 0;
    while (QZ_NS::BattleAnimSystem_IsMoveActive(sys->animSystem) && calls < kCallCap) {
      QZ_NS::BattleAnimSystem_ExecuteScript(sys->animSystem);
      calls++;
    }
    QZ_NS::BattleAnimSystem_FreeScriptData(sys->animSystem);
    return calls;
  }
  // As Run, with the tasks', the particles' and the after-blank tasks'
  // frame after each call and
  // `each(frame)` after that; the tasks' frames go on `after` more times
  // once the script is over, so what it started can end.
  template <typename Each>
  static u32 RunFrames(QZ_NS::BattleSystem *sys, Each each, u32 after = 4) {
    u32 frame = 0;
    for (; QZ_NS::BattleAnimSystem_IsMoveActive(sys->animSystem) && frame < kCallCap; frame++) {
      QZ_NS::BattleAnimSystem_ExecuteScript(sys->animSystem);
      QZ_NS::SysTaskManager_ExecuteTasks(QZ_NS::gSystem.mainTaskMgr);
      QZ_NS::ParticleHelper_DrawParticleSystems();
      QZ_NS::SysTaskManager_ExecuteTasks(QZ_NS::gSystem.postVBlankTaskMgr);
      each(frame);
    }
    for (u32 i = 0; i < after; i++) QZ_NS::SysTaskManager_ExecuteTasks(QZ_NS::gSystem.mainTaskMgr);
    QZ_NS::BattleAnimSystem_FreeScriptData(sys->animSystem);
    return frame;
  }
  // `script` as move 1 with every battler on the field, `each(frame)`
  // after each frame's tasks; the frames it took.
  template <typename Each>
  u32 PlayFielded(QZ_NS::BattleSystem *sys, const romfix::AnimScriptWriter &script, Each each, s16 attacker = 0,
                  s16 defender = 1) {
    WriteAnims({{1, script}});
    Field(sys);
    EXPECT_TRUE(Start(sys, 1, 0, nullptr, 0, attacker, defender));
    const u32 frames = RunFrames(sys, each);
    Unfield(sys);
    return frames;
  }
  // A script that makes copy 0 of the attacker, calls, waits and frees.
  static romfix::AnimScriptWriter WithCopy(std::vector<romfix::ScriptArg> call) {
    return romfix::AnimScriptWriter()
        .Op("InitVoskelSpriteManager")
        .Op("LoadVoskelSpriteDummyResources", {0})
        .Op("AddVoskelSprite", {0, 0, 0, 0})
        .Op("CallFunc", std::move(call))
        .Op("WaitForAnimTasks")
        .Op("RemoveVoskelSprite", {0})
        .Op("FreeVoskelSpriteManager")
        .Op("End");
  }
  static romfix::AnimScriptWriter CallAndWait(std::vector<romfix::ScriptArg> call) {
    return romfix::AnimScriptWriter().Op("CallFunc", std::move(call)).Op("WaitForAnimTasks").Op("End");
  }
};

// With the kit's creature pictures (archives 4 and 117) in the folder, for
// cases that put the battlers on the field.
class BattleAnimFieldedTest : public BattleAnimTest {
 protected:
  void SetUp() override {
    BattleAnimTest::SetUp();
    UseKitFile("a/0/0/4");
    UseKitFile("a/1/1/7");
  }
};

}  // namespace ftest
