// Battles started from the field for the cases that run battle scripts:
// the case's look happens at the turn controller's first step, where a
// script runs frame by frame as the script state runs it, the battlers'
// display records stepping after each frame's step.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_script.h"
#include "f/battle_system.h"
#include "f/battler.h"
#include "f/battler_data.h"
#include "f/encounter.h"
#include "f/field_battle_dto.h"
#include "f/heap.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/voskel.h"
#include "romfix/battle_script_writer.h"
#include "romfix/romfix.h"

#include "field_fixture.h"

namespace f_battle_start_test {
extern std::function<void(QZ_NS::BattleSystem *, QZ_NS::BattleContext *)> gAtFirstStep;
extern std::function<void(QZ_NS::BattleSystem *, QZ_NS::BattleContext *, int)> gAfterEachStep;
}

namespace ftest {

using Script = romfix::BattleScriptWriter;

class BattleScriptTest : public FieldMapTest {
 protected:
  using Look = std::function<void(QZ_NS::BattleSystem *, QZ_NS::BattleContext *)>;
  // The player's party of `n` creatures of level 5, and `look` once at the
  // turn controller's first step, the battlers entered as its first state
  // has them.
  void Watch(u32 n, bool *ran, Look look) {
    QZ_NS::Party *party = QZ_NS::SaveData_GetParty(save_);
    QZ_NS::Party_InitWithCapacity(party, QZ_NS::PARTY_SIZE_MAX);
    QZ_NS::Voskel *z = QZ_NS::Voskel_New(QZ_NS::HEAP_FIELD);
    for (u32 i = 0; i < n; i++) {
      Make(z, fkit::kSpeciesMixed, 5);
      QZ_NS::Party_AddVoskel(party, z);
    }
    QZ_NS::Heap_Free(z);
    f_battle_start_test::gAtFirstStep = [ran, look](QZ_NS::BattleSystem *sys, QZ_NS::BattleContext *ctx) {
      if (*ran) return;
      *ran = true;
      for (s32 b = 0; b < sys->maxBattlers; b++) QZ_NS::BattleSystem_InitBattleVren(sys, ctx, (u32)b, ctx->partySlot[b]);
      gAsserts = 0;
      look(sys, ctx);
    };
  }
  void SetUp() override {
    FieldMapTest::SetUp();
    for (u32 a : {7u, 14u, 19u, 26u, 27u, 35u, 38u, 57u, 58u, 59u, 137u, 147u, 194u}) UseKitFile(PathOf(a).c_str());
    LoadSaved({(s32)fkit::kMapA, -1, 105, 106, 0});
    gAsserts = 0;
  }
  void TearDown() override {
    f_battle_start_test::gAtFirstStep = nullptr;
    f_battle_start_test::gAfterEachStep = nullptr;
    FieldMapTest::TearDown();
  }
  // The archive as the battle reads it: the members given, the rest empty.
  static void WriteScripts(u32 archive, const std::map<u32, Script> &members) {
    std::vector<romfix::Bytes> all(members.empty() ? 0 : members.rbegin()->first + 1);
    for (const auto &[n, s] : members) all[n] = s.Bytes();
    ASSERT_TRUE(romfix::WriteFile(PathOf(archive), romfix::Varc(all)));
  }
  static void WriteMembers(u32 archive, const std::map<u32, romfix::Bytes> &members) {
    std::vector<romfix::Bytes> all(members.empty() ? 0 : members.rbegin()->first + 1);
    for (const auto &[n, b] : members) all[n] = b;
    ASSERT_TRUE(romfix::WriteFile(PathOf(archive), romfix::Varc(all)));
  }
  // A wild battle of the player's creature of level 5 against one of the
  // same kind; `look` runs at the turn controller's first step, the
  // battlers' records filled from their first creatures. The player then
  // runs from it at its menus (the two are as fast, so the first try
  // escapes).
  void InWildBattle(Look look) {
    bool ran = false;
    Watch(1, &ran, [&look](QZ_NS::BattleSystem *sys, QZ_NS::BattleContext *ctx) {
      look(sys, ctx);
      BattleMenuPlayer::Flee(true);
    });
    QZ_NS::Encounter_NewVsWild(fieldSystem_, WildDTO(0));
    const u32 frames = RunTasks(kBattleFrames);
    BattleMenuPlayer::Flee(false);
    ASSERT_GT(frames, 0u);
    ASSERT_TRUE(ran);
  }
  // A double battle against the kit's trainer 3 on both sides, the player
  // with two creatures. A trainer battle can't be run from: after the look
  // the battle is ended at its controller's end.
  void InDoubleBattle(Look look) {
    bool ran = false;
    Watch(2, &ran, [&look](QZ_NS::BattleSystem *sys, QZ_NS::BattleContext *ctx) {
      look(sys, ctx);
      EndBattleAfterLook(ctx);
    });
    s32 result = 0;
    gScriptStart = [&](QZ_NS::FieldTask *t) { QZ_NS::Encounter_NewVsTrainer(t, 3, 3, 0, QZ_NS::HEAP_FIELD, &result); };
    QZ_NS::FieldSystem_CreateTask(fieldSystem_, ScriptStartTask, nullptr);
    const u32 frames = RunTasks(kBattleFrames);
    gScriptStart = nullptr;
    ASSERT_GT(frames, 0u);
    ASSERT_TRUE(ran);
  }
  // The case's look in a battle it runs itself: a wild one the player
  // then runs from at its menus (the kit's escape subscript lent where the
  // case wrote none, its menus answered even where the case held them);
  // a double one, a trainer's, or one whose case keeps runFromWild_ off,
  // is ended at its controller's end.
  void InRunningBattle(bool doubles, const Look &look) {
    const bool held = BattleMenuPlayer::Held();
    std::vector<std::string> lent;
    const Look run = [&](QZ_NS::BattleSystem *sys, QZ_NS::BattleContext *ctx) {
      look(sys, ctx);
      if (doubles || !runFromWild_) return EndBattleAfterLook(ctx);
      for (const char *file : kKitBattleScriptFiles)
        if (!std::filesystem::exists(file)) UseKitFile(file), lent.push_back(file);
      BattleMenuPlayer::Hold(false);
      BattleMenuPlayer::Flee(true);
    };
    bool ran = false;
    Watch(doubles ? 2 : 1, &ran, run);
    s32 result = 0;
    if (doubles) {
      gScriptStart = [&](QZ_NS::FieldTask *t) { QZ_NS::Encounter_NewVsTrainer(t, 3, 3, 0, QZ_NS::HEAP_FIELD, &result); };
      QZ_NS::FieldSystem_CreateTask(fieldSystem_, ScriptStartTask, nullptr);
    } else {
      QZ_NS::Encounter_NewVsWild(fieldSystem_, WildDTO(0));
    }
    const u32 frames = RunTasks(kBattleFrames);
    gScriptStart = nullptr;
    BattleMenuPlayer::Flee(false);
    BattleMenuPlayer::Hold(held);
    for (const std::string &file : lent) std::filesystem::remove(file);
    ASSERT_GT(frames, 0u);
    ASSERT_TRUE(ran);
  }
  static constexpr u32 kBattleFrames = 3000;
  // Off where a case's look watches the whole battle or leaves it where
  // its menus can't run.
  bool runFromWild_ = true;


 public:
  // What follows a controller step in a frame: the command handed out,
  // every battler's command carried out, a reply or a done taken; then the
  // frame's tasks, the battlers' answering tasks among them.
  static void Deliver(QZ_NS::BattleSystem *sys) {
    QZ_NS::BattleController_TryRecvLocalMessage(sys, 1);
    for (s32 b = 0; b < sys->maxBattlers; b++) QZ_NS::BattleSystem_ExecuteBattlerCommand(sys, sys->battlers[b]);
    QZ_NS::BattleController_TryRecvLocalMessage(sys, 0);
    BattleMenuPlayer::PlayDirect();
    QZ_NS::SysTaskManager_ExecuteTasks(QZ_NS::gSystem.mainTaskMgr);
  }
  // The battle's frames, two controller steps each with the presentation
  // after each, until the controller reaches `state`: false when it never
  // did. `each` looks after every step.
  static bool RunUntil(QZ_NS::BattleSystem *sys, QZ_NS::BattleContext *ctx, u32 state,
                       const std::function<void()> &each = nullptr, u32 frames = 400) {
    for (u32 frame = 0; frame < frames; frame++) {
      for (int pass = 0; pass < 2; pass++) {
        QZ_NS::BattleContext_Main(sys, ctx);
        if (each) each();
        if (ctx->controlState == state) return true;
        Deliver(sys);
      }
    }
    return false;
  }
  // Runs the member as the script state does until the outermost script
  // ends: the frames it took, or `limit` + 1 when it never ended.
  static u32 RunScript(QZ_NS::BattleSystem *sys, QZ_NS::BattleContext *ctx, u32 archive, u32 member, u32 limit = 100) {
    QZ_NS::BattleSystem_LoadScript(ctx, archive, member);
    for (u32 frame = 1; frame <= limit; frame++) {
      const u32 ended = QZ_NS::BattleScript_Exec(sys, ctx);
      Deliver(sys);
      if (ended) {
        ctx->scriptCursor = 0;
        return frame;
      }
    }
    return limit + 1;
  }
};

}  // namespace ftest
