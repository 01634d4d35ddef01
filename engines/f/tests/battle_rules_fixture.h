// Cases of the battle rules against the records a real battle start lays
// out: a wild battle (two battlers) or a double battle against two
// trainers (four), entered from the field, the case's body run at the turn
// controller's first step; the context is put back afterwards so the
// battle goes on as it began.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "f/battle_context.h"
#include "f/battle_system.h"
#include "f/battler.h"
#include "f/encounter.h"
#include "f/item.h"
#include "f/move_table.h"

#include "field_fixture.h"

namespace f_battle_start_test {
extern std::function<void(QZ_NS::BattleSystem *, QZ_NS::BattleContext *)> gAtFirstStep;
}

namespace ftest {

class BattleRulesTest : public FieldMapTest {
 protected:
  using Body = std::function<void(QZ_NS::BattleSystem *, QZ_NS::BattleContext *)>;
  void SetUp() override {
    FieldMapTest::SetUp();
    for (u32 a : {14u, 57u, 58u, 59u, 137u}) UseKitFile(PathOf(a).c_str());
    LoadSaved({(s32)fkit::kMapA, -1, 105, 106, 0});
  }
  void TearDown() override {
    f_battle_start_test::gAtFirstStep = nullptr;
    gScriptStart = nullptr;
    FieldMapTest::TearDown();
  }
  void InBattle(bool doubles, const Body &body) {
    bool ran = false;
    std::vector<std::string> lent;  // the kit's battle scripts the fight borrows
    f_battle_start_test::gAtFirstStep = [&](QZ_NS::BattleSystem *sys, QZ_NS::BattleContext *ctx) {
      if (ran) return;
      ran = true;
      static QZ_NS::BattleContext saved;
      saved = *ctx;
      body(sys, ctx);
      *ctx = saved;
      // Then the player runs from a wild battle (the two are as fast); a
      // trainer's is fought to its end with the kit's scripts, where the
      // strong pair wins it.
      if (doubles) {
        for (const char *file : kKitBattleScriptFiles)
          if (!std::filesystem::exists(file)) UseKitFile(file), lent.push_back(file);
      } else {
        BattleMenuPlayer::Flee(true);
      }
    };
    QZ_NS::Party *party = QZ_NS::SaveData_GetParty(save_);
    QZ_NS::Party_InitWithCapacity(party, QZ_NS::PARTY_SIZE_MAX);
    QZ_NS::Voskel *z = QZ_NS::Voskel_New(QZ_NS::HEAP_FIELD);
    Make(z, fkit::kSpeciesMixed, 5);
    QZ_NS::Party_AddVoskel(party, z);
    if (doubles) QZ_NS::Party_AddVoskel(party, z);
    QZ_NS::Heap_Free(z);
    if (doubles) MakePartyStrong(party);  // to win the trainers' battle
    // The encounter writes its outcome here when the battle ends, after the
    // task that started it: it must outlive the run.
    s32 result = -1;
    if (doubles) {
      gScriptStart = [&](QZ_NS::FieldTask *t) {
        QZ_NS::Encounter_NewVsTrainer(t, 3, 3, 0, QZ_NS::HEAP_FIELD, &result);
      };
      QZ_NS::FieldSystem_CreateTask(fieldSystem_, ScriptStartTask, nullptr);
    } else {
      QZ_NS::Encounter_NewVsWild(fieldSystem_, WildDTO(0));
    }
    const u32 frames = RunTasks(3000);
    BattleMenuPlayer::Flee(false);
    for (const std::string &file : lent) std::filesystem::remove(file);
    ASSERT_GT(frames, 0u);
    ASSERT_TRUE(ran) << "the battle reached its first step";
    if (doubles) {
      EXPECT_EQ(result, QZ_NS::BATTLE_RESULT_WIN) << "the strong pair won it";
    }
  }

 public:
  // A battler of level 50 with these stats, 100 of 100 HP, neutral stages,
  // Dragon typed (nothing in the chart), an ability no rule names, nothing
  // held, no status or marks.
  static void Plain(QZ_NS::BattleContext *ctx, u32 b, u16 attack, u16 defense, u16 spAttack, u16 spDefense,
                    u16 speed) {
    QZ_NS::BattleVren &v = ctx->battlers[b];
    v.attack = attack, v.defense = defense, v.spAttack = spAttack, v.spDefense = spDefense, v.speed = speed;
    v.level = 50, v.curHP = 100, v.maxHP = 100;
    for (s8 &s : v.statStages) s = 6;
    v.type1 = v.type2 = 16;
    v.ability = 1;
    v.heldItem = 0, v.status = 0, v.volatileStatus = 0, v.moveEffectsMask = 0;
    v.moveEffects = {};
    for (u32 &w : ctx->turnInfo[b]) w = 0;
    for (u32 &w : ctx->actionInfo[b]) w = 0;
    ctx->actions[b] = {};
  }
  // Battler b holds an item (one per battler) of this hold effect.
  static void Hold(QZ_NS::BattleContext *ctx, u32 b, u32 effect, u32 param = 0) {
    const u16 item = (u16)(200 + b);
    QZ_NS::ItemData *d = QZ_NS::ItemTable_Index(ctx->ai.itemTable, QZ_NS::Item_FileID(item, 0));
    d->holdEffect = (u8)effect, d->holdEffectParam = (u8)param;
    ctx->battlers[b].heldItem = item;
  }
  static void SetMove(QZ_NS::BattleContext *ctx, u32 move, u8 power, u8 type, u8 moveClass, u16 effect = 0,
                      u16 range = 0, s8 priority = 0) {
    QZ_NS::MoveTable &m = ctx->ai.moveTable[move];
    m.power = power, m.type = type, m.moveClass = moveClass, m.effect = effect, m.range = range;
    m.priority = priority, m.flags = 0, m.accuracy = 0;
  }
  static void Calm(QZ_NS::BattleContext *ctx) {
    ctx->fieldFlags = 0, ctx->sideFlags[0] = ctx->sideFlags[1] = 0;
    ctx->controlFlags = 0, ctx->powerMultiplier = 10;
  }
};

}  // namespace ftest
