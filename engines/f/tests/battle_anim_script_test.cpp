// The battle animation machine on the system a running wild battle made:
// waits, loops, calls and jumps by the frames they take, the member a
// request picks, every command's operands against the writer's list, and
// broken scripts that each end at once while the battle goes on.
#include "romfix/anim_script_writer.h"

#include "battle_anim_fixture.h"
#include "f/battle_anim_scroll.h"
#include "f/battle_anim_system.h"
#include "f/battle_anim_util.h"
#include "f/battler_data.h"
#include "f/palette.h"
#include "f/sound_effects.h"
#include "f/voskel_sprite.h"

using namespace QZ_NS;
using romfix::AnimScriptWriter;

namespace f_battle_anim_script_test {

class BattleAnimScript : public ftest::BattleAnimTest {};

// Calls taken: Delay d holds the next command back for d + 2 calls, End
// takes two; a loop body of Delay 1 costs three a pass.
TEST_F(BattleAnimScript, WaitsLoopsCallsAndJumpsTakeTheirFrames) {
  const struct {
    const char *what;
    AnimScriptWriter script;
    u32 calls;
    s32 var0, var1;
  } cases[] = {
      {"Delay 3", AnimScriptWriter().Op("Delay", {3}).Op("SetVar", {0, 5}).Op("End"), 5 + 2, 5, 0},
      {"BeginLoop 3", AnimScriptWriter().Op("BeginLoop", {3}).Op("Delay", {1}).Op("EndLoop").Op("End"), 3 * 3 + 2, 0, 0},
      {"BeginLoop 0 runs 256 times", AnimScriptWriter().Op("BeginLoop", {0}).Op("Delay", {1}).Op("EndLoop").Op("End"),
       3 * 256 + 2, 0, 0},
      {"nested calls return inner first",
       AnimScriptWriter()
           .Op("Call", {"outer"})
           .Op("SetVar", {1, 3})
           .Op("End")
           .Label("outer")
           .Op("Call", {"inner"})
           .Op("SetVar", {0, 2})
           .Op("Return")
           .Label("inner")
           .Op("SetVar", {0, 1})
           .Op("SetVar", {1, 1})
           .Op("Return"),
       2, 2, 3},
      {"SetVar 10 ignored", AnimScriptWriter().Op("SetVar", {10, 9}).Op("SetVar", {1, 4}).Op("End"), 2, 0, 4},
      {"Jump skips", AnimScriptWriter().Op("Jump", {"on"}).Op("SetVar", {0, 9}).Label("on").Op("End"), 2, 0, 0},
      {"JumpIfEqual to a word",
       AnimScriptWriter().Op("JumpIfEqual", {0, 0, "on"}).Op("SetVar", {0, 9}).Label("on").Op("SetVar", {1, 1}).Op("End"),
       2, 0, 1},
      {"JumpIfUnk_01 not taken",
       AnimScriptWriter().Op("JumpIfUnk_01", {"on"}).Op("SetVar", {0, 7}).Label("on").Op("End"), 2, 7, 0},
      {"JumpIfBattlerSide of the enemy defender",
       AnimScriptWriter()
           .Op("JumpIfBattlerSide", {1, "player", "enemy"})
           .Label("player")
           .Op("SetVar", {0, 3})
           .Op("End")
           .Label("enemy")
           .Op("SetVar", {0, 4})
           .Op("End"),
       2, 4, 0},
      {"JumpIfWeather without weather",
       AnimScriptWriter()
           .Op("JumpIfWeather", {"none", "a", "a", "a", "a"})
           .Label("a")
           .Op("SetVar", {0, 1})
           .Label("none")
           .Op("End"),
       2, 0, 0},
      {"CallFunc clears the variables past its list",
       AnimScriptWriter().Op("SetVar", {5, 8}).Op("CallFunc", {0, 7, 9}).Op("End"), 2, 7, 9},
      {"LoadParticleSystem pauses",
       AnimScriptWriter().Op("LoadParticleSystem", {0, 1}).Op("SetVar", {0, 1}).Op("End"), 2 + 2 + 2, 1, 0},
  };
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    for (const auto &c : cases) {
      WriteAnims({{1, c.script}});
      ASSERT_TRUE(Start(sys, 1)) << c.what;
      EXPECT_EQ(Run(sys), c.calls) << c.what;
      EXPECT_EQ(BattleAnimSystem_GetScriptVar(sys->animSystem, 0), c.var0) << c.what;
      EXPECT_EQ(BattleAnimSystem_GetScriptVar(sys->animSystem, 1), c.var1) << c.what;
      EXPECT_EQ(BattleAnimSystem_GetScriptVar(sys->animSystem, 5), 0) << c.what;
    }
  });
}

// Animation 0 and any past 467 load member 1; the terrain-varied move
// takes its terrain's member, 161 from terrain 13 on.
TEST_F(BattleAnimScript, TheRequestPicksItsMember) {
  std::map<u32, AnimScriptWriter> scripts;
  for (u32 m : {1u, 7u, 161u, 405u}) scripts[m] = AnimScriptWriter().Op("SetVar", {0, (int)m}).Op("End");
  scripts[467] = AnimScriptWriter().Op("End");
  const struct {
    u16 animation;
    u32 terrain;
    s32 member;
  } cases[] = {{0, 0, 1}, {468, 0, 1}, {0xFFFF, 0, 1}, {7, 0, 7}, {290, 5, 405}, {290, 13, 161}, {290, 200, 161}};
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    WriteAnims(scripts);
    for (const auto &c : cases) {
      ASSERT_TRUE(Start(sys, c.animation, c.terrain)) << c.animation;
      Run(sys);
      EXPECT_EQ(BattleAnimSystem_GetScriptVar(sys->animSystem, 0), c.member) << c.animation << " " << c.terrain;
    }
    // An empty member does not start.
    EXPECT_FALSE(Start(sys, 2));
  });
}

// Each command of the writer's list, written with zero words and labels
// to the next command, moves past exactly its operands: the SetVar after
// it runs. The reserved ones, the parameter block and the buttons' wait
// never move on, and the table has no command past 84.
TEST_F(BattleAnimScript, EveryCommandTakesTheWritersOperands) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    for (const romfix::BattleCmd &c : romfix::kAnimCmds) {
      std::vector<romfix::ScriptArg> args;
      for (std::string k, s = std::string(c.operands) + " "; !s.empty(); s.erase(0, s.find(' ') + 1))
        if (!(k = s.substr(0, s.find(' '))).empty() && k != "list")
          args.push_back(k == "word" ? romfix::ScriptArg(0) : romfix::ScriptArg("next"));
      WriteAnims({{1, AnimScriptWriter().Op(c.name, args).Label("next").Op("SetVar", {9, 77}).Op("End")}});
      ASSERT_TRUE(Start(sys, 1)) << c.name;
      RunFrames(sys, [](u32) {});
      // A cry or effect a command started stops before the next command.
      Sound_StopVoskelCries(0);
      Sound_StopAllEffects(0);
      const bool stays = std::string(c.name).rfind("Nop", 0) == 0 || c.number == 4 || c.number == 9 || c.number == 55 || c.number == 84;
      EXPECT_EQ(BattleAnimSystem_GetScriptVar(sys->animSystem, 9), stays ? 0 : 77) << c.number << " " << c.name;
      EXPECT_EQ(BattleAnimSystem_GetScriptCmd(c.number) != nullptr, true) << c.name;
    }
    EXPECT_EQ(BattleAnimSystem_GetScriptCmd(BATTLE_ANIM_CMDS), nullptr);
    EXPECT_EQ(BattleAnimSystem_GetScriptCmd(BATTLE_ANIM_CMDS + 1), nullptr);
  });
}

// Scripts that break the member or the tables end at once (clean-up done,
// no longer active) and the next animation plays as usual.
TEST_F(BattleAnimScript, BrokenScriptsEndAndTheBattleGoesOn) {
  AnimScriptWriter self;
  self.Label("top").Op("Call", {"top"});
  AnimScriptWriter loops;
  loops.Op("BeginLoop", {2}).Op("BeginLoop", {2}).Op("BeginLoop", {2}).Op("BeginLoop", {2}).Op("End");
  AnimScriptWriter spin;
  spin.Label("top").Op("Jump", {"top"});
  spin.Op("End");
  const struct {
    const char *what;
    AnimScriptWriter script;
  } cases[] = {
      {"a jump past the member", AnimScriptWriter().Op("Jump", {0x1000}).Op("End")},
      {"a jump back before it", AnimScriptWriter().Op("Jump", {0xFFFFFF00u}).Op("End")},
      {"a target past it", AnimScriptWriter().Op("JumpIfEqual", {0, 0, 999}).Op("End")},
      {"operands cut off", AnimScriptWriter().Word(0)},
      {"no End", AnimScriptWriter().Op("SetVar", {0, 1})},
      {"a command past the table", AnimScriptWriter().Word(85).Op("End")},
      {"a huge command word", AnimScriptWriter().Word(0xFFFFFFFF).Op("End")},
      {"a reserved command", AnimScriptWriter().Op("Nop0").Op("End")},
      {"a parameter block run", AnimScriptWriter().Op("SetExtraParams", {1, 2}).Op("End")},
      {"a fourth call", self},
      {"a fourth loop", loops},
      {"eleven values", AnimScriptWriter().Op("CallFunc", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}).Op("End")},
      {"a particle system past 15", AnimScriptWriter().Op("SetCameraProjection", {16, 0}).Op("End")},
      {"an emitter slot past 19", AnimScriptWriter().Op("CreateEmitterEx", {0, 20, 0, 0}).Op("End")},
      {"a sprite slot past 9", AnimScriptWriter().Op("AddSprite", {0, 10, 0, 0, 0, 0, 0, 0}).Op("End")},
      {"a manager past 3", AnimScriptWriter().Op("FreeSpriteManager", {4}).Op("End")},
      {"a variable past 9", AnimScriptWriter().Op("JumpIfEqual", {10, 0, 0}).Op("End")},
      {"a jump onto itself", spin},
      {"a switch mode past its table", AnimScriptWriter().Op("SwitchBg", {0, 6}).Op("End")},
      {"a restore mode past its table", AnimScriptWriter().Op("RestoreBg", {0, 3}).Op("End")},
      {"a copy slot past 4", AnimScriptWriter().Op("RemoveVoskelSprite", {5}).Op("End")},
      {"a tracker past 4", AnimScriptWriter().Op("CancelTrackingTask", {5}).Op("End")},
      {"a draw slot past 1", AnimScriptWriter().Op("StopVoskelSpriteDrawTask", {2}).Op("End")},
  };
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    for (const auto &c : cases) {
      WriteAnims({{1, c.script}, {2, AnimScriptWriter().Op("SetVar", {0, 6}).Op("End")}});
      ASSERT_TRUE(Start(sys, 1)) << c.what;
      EXPECT_EQ(Run(sys), 1u) << c.what;
      EXPECT_EQ(sys->animSystem->endEntered, 0) << c.what;
      EXPECT_EQ(sys->animSystem->callStack[0], nullptr) << c.what;
      ASSERT_TRUE(Start(sys, 2)) << c.what;
      EXPECT_EQ(Run(sys), 2u) << c.what;
      EXPECT_EQ(BattleAnimSystem_GetScriptVar(sys->animSystem, 0), 6) << c.what;
    }
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before) << "every script's block back";
  });
}

// The battlers' queries: roles, sides, partners and the plane geometry.
TEST_F(BattleAnimScript, BattlerQueriesAndGeometry) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    WriteAnims({{1, AnimScriptWriter().Op("End")}});
    ASSERT_TRUE(Start(sys, 1));
    BattleAnimSystem *a = sys->animSystem;
    EXPECT_EQ(BattleAnimSystem_GetBattlerWithRole(a, 0), 0u);
    EXPECT_EQ(BattleAnimSystem_GetBattlerWithRole(a, 1), 1u);
    EXPECT_EQ(BattleAnimSystem_GetBattlerWithRole(a, 2), 0u) << "a single battler is its own partner";
    EXPECT_EQ(BattleAnimSystem_GetBattlerWithRole(a, 5), 1u);
    EXPECT_EQ(BattleAnimSystem_GetBattlerWithRole(a, 6), 0u) << "no type-4 battler";
    EXPECT_EQ(BattleAnimSystem_GetBattlerWithRole(a, 9), 0u);
    EXPECT_EQ(BattleAnimUtil_GetBattlerSide(a, 0), 3u);
    EXPECT_EQ(BattleAnimUtil_GetBattlerSide(a, 1), 4u);
    EXPECT_EQ(BattleAnimUtil_GetBattlerSide(a, 2), 0u) << "type 255";
    EXPECT_EQ(BattleAnimUtil_GetAlliedBattler(a, 2), 2u) << "no partner: the battler itself";
    EXPECT_EQ(BattleAnimUtil_GetOpposingBattlerType(3), 2u);
    EXPECT_EQ(BattleAnimUtil_GetTransformDirectionX(a, 1), -1);
    EXPECT_EQ(BattleAnimUtil_GetBattlerPos(a, 1, 0), fkit::kKitAnimBattlerPositions[1][0]);
    EXPECT_EQ(BattleAnimUtil_GetBattlerPos(a, 1, 3), fkit::kKitAnimBattlerPositions[1][1]);
    EXPECT_EQ(BattleAnimUtil_GetBattlerPos(a, 2, 0), fkit::kKitAnimBattlerPositions[0][0]) << "type 255 reads the first";
    BattleAnimSystem_SetIsContest(a, 1);
    EXPECT_EQ(BattleAnimUtil_GetTransformDirectionX(a, 0), -1);
    BattleAnimSystem_SetIsContest(a, 0);
    Run(sys);
  });
  s16 mx = 0, my = 0;
  BattleAnimUtil_GetXYMean(-3, 0, 0, 0, &mx, &my);
  EXPECT_EQ(mx, -1);
  s32 d = 0;
  BattleAnimUtil_DistanceBetween(0, 0, 3, 4, &d);
  EXPECT_EQ(d, 5 * 4096);
  u16 angle = 1;
  BattleAnimUtil_CalcAngleFromPoints(7, 7, 7, 7, &angle);
  EXPECT_EQ(angle, 0);
}

// End waits for the tasks the per-move code started through the system,
// then frees what the script made: its sprite managers (a second one into
// an occupied slot frees the first) and every block.
TEST_F(BattleAnimScript, EndWaitsForTasksAndFreesWhatTheScriptMade) {
  struct Work {
    BattleAnimSystem *system;
    u32 frames;
  };
  static Work work;
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    WriteAnims({{1, AnimScriptWriter()
                        .Op("InitSpriteManager", {0, 2, 1, 1, 1, 1, 0, 0})
                        .Op("InitSpriteManager", {0, 2, 1, 1, 1, 1, 0, 0})
                        .Op("WaitForAnimTasks")
                        .Op("SetVar", {0, 1})
                        .Op("End")}});
    ASSERT_TRUE(Start(sys, 1));
    work = {sys->animSystem, 0};
    BattleAnimSystem_StartAnimTask(sys->animSystem, [](SysTask *task, void *) {
      if (++work.frames == 5) BattleAnimSystem_EndAnimTask(work.system, task);
    }, nullptr);
    u32 calls = 0;
    for (; BattleAnimSystem_IsMoveActive(sys->animSystem) && calls < kCallCap; calls++) {
      BattleAnimSystem_ExecuteScript(sys->animSystem);
      if (calls == 0) {
        EXPECT_NE(sys->animSystem->spriteManagers[0], nullptr);
      }
      EXPECT_EQ(BattleAnimSystem_GetScriptVar(sys->animSystem, 0), work.frames < 5 ? 0 : 1) << calls;
      SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
    }
    EXPECT_EQ(calls, 5u + 2) << "the wait's five frames, then End's two";
    EXPECT_EQ(sys->animSystem->animTaskCount, 0u);
    EXPECT_EQ(sys->animSystem->spriteManagers[0], nullptr);
    BattleAnimSystem_FreeScriptData(sys->animSystem);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before);
  });
}

// The battler lists by mask in a single battle (each creature its own
// partner), and the position tables: out-of-range rows, a contest's rows
// and projections other than 0 and 1.
TEST_F(BattleAnimScript, BattlerListsAndPositionTables) {
  struct Case {
    u32 mask;
    std::vector<s32> battlers;
  };
  const Case cases[] = {{2 | 8, {0, 1}}, {2 | 4 | 8 | 16, {0, 1}}, {8, {1}}, {64, {0, 0, 1, 1}}, {32, {1, 1}}, {0, {}}};
  UseKitFile("a/0/0/4");
  UseKitFile("a/1/1/7");
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    // Each creature on the field where the send-out puts it.
    std::vector<VoskelSprite *> made;
    for (s32 b = 0; b < sys->maxBattlers; b++)
      if (!sys->battlers[b]->voskelSprite) {
        VoskelSpriteTemplate tmpl{fkit::kVoskelPicArchive, fkit::kVoskelPicMember, fkit::kVoskelPlttMember, 0, 0, 0};
        sys->battlers[b]->voskelSprite =
            VoskelSpriteManager_CreateSprite(sys->voskelSpriteMan, &tmpl, 60 + 100 * b, 100 - 40 * b, 0, 1, nullptr, nullptr);
        made.push_back(sys->battlers[b]->voskelSprite);
      }
    WriteAnims({{1, AnimScriptWriter().Op("End")}});
    ASSERT_TRUE(Start(sys, 1));
    BattleAnimSystem *a = sys->animSystem;
    for (const Case &c : cases) {
      BattlerSpriteInfo list[4] = {};
      s32 count = -1;
      BattleAnimUtil_GetBattlerSprites(a, c.mask, list, &count);
      ASSERT_EQ(count, (s32)c.battlers.size()) << c.mask;
      for (s32 i = 0; i < count; i++) {
        EXPECT_EQ(list[i].battler, c.battlers[i]) << c.mask;
        VoskelSprite *sprite = sys->battlers[c.battlers[i]]->voskelSprite;
        EXPECT_EQ(list[i].battlerSprite, sprite);
        EXPECT_EQ(list[i].x, VoskelSprite_GetAttribute(sprite, 0));
        EXPECT_EQ(list[i].y, VoskelSprite_GetAttribute(sprite, 1));
      }
    }
    s16 pos[2] = {1, 1};
    BattleAnimUtil_GetVrenSpritePos(nullptr, pos);
    EXPECT_EQ(pos[0], 0);
    EXPECT_EQ(pos[1], 0);
    BattleAnimUtil_GetBattlerDefaultPos(a, 1, pos);
    EXPECT_EQ(pos[0], fkit::KitAnimDefaultX(1, false));
    BattleAnimSystem_SetIsContest(a, 1);
    BattleAnimUtil_GetBattlerDefaultPos(a, 1, pos);
    EXPECT_EQ(pos[1], fkit::KitAnimDefaultY(1, true));
    BattleAnimSystem_SetIsContest(a, 0);
    const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    auto *block = (u8 *)BattleAnimUtil_Alloc(a, 40);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[0] | block[39], 0);
    BattleAnimUtil_Free(block);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before);
    Run(sys);
    for (s32 b = 0; b < sys->maxBattlers; b++)
      for (VoskelSprite *m : made)
        if (sys->battlers[b]->voskelSprite == m) {
          VoskelSprite_Delete(m);
          sys->battlers[b]->voskelSprite = nullptr;
        }
  });
  const struct {
    u32 type, contest, projection, row, column;
  } world[] = {{1, 0, 1, 1, 2 * 2 + 1}, {0, 1, 0, 6, 4}, {1, 1, 1, 7, 5}, {3, 1, 0, 3, 4}, {9, 0, 0, 0, 4},
               {2, 0, 7, 2, 0}};
  for (const auto &w : world) {
    VEC_Vec v = {};
    EXPECT_EQ(BattleAnimUtil_GetBattlerTypeWorldPos_Beam2(w.type, &v, w.contest, w.projection), &v);
    EXPECT_EQ(v.x, fkit::KitAnimWorldPos(w.row, w.column, 0)) << w.type << " " << w.contest << " " << w.projection;
    EXPECT_EQ(v.z, fkit::KitAnimWorldPos(w.row, w.column, 2));
  }
  VEC_Vec v = {};
  BattleAnimUtil_GetBattlerTypeWorldPos_HydroPump(0, &v, 0, 0);
  EXPECT_EQ(v.y, fkit::KitAnimWorldPos(0, 22, 1));
  BattleAnimUtil_GetUpVectorForBattler(2, &v);
  EXPECT_EQ(v.y, -4096);
  BattleAnimUtil_GetParticleViewportTopPosition(&v);
  EXPECT_EQ(v.y, 26832);
}

// A palette fade blends its fractions a frame apart (delay 0) and ends on
// its last one; grey keeps white white and turns red to 9 a channel;
// grey-out and restore act on the battle's background palettes; a custom
// scroll context starts with its fill value on every line.
TEST_F(BattleAnimScript, PaletteFadesGreyOutAndScrollBuffers) {
  const struct {
    u8 start, end;
    s8 step;
    std::vector<u8> fractions;
  } fades[] = {{0, 16, 4, {0, 4, 8, 12, 16}}, {16, 0, 4, {16, 12, 8, 4, 0}}, {0, 10, 4, {0, 4, 8, 10}}, {5, 5, 1, {5}}};
  u16 grey[3] = {0x001F, 0x7FFF, 0x03E0};
  BattleAnimUtil_ConvertColorsToGrayscale(grey, 3);
  EXPECT_EQ(grey[0], 0x2529);
  EXPECT_EQ(grey[1], 0x7FFF);
  EXPECT_EQ(grey[2], 18 * 1057);
  EXPECT_EQ(BattleAnimUtil_MakeBgOffsetValue(0xFFFF, 1), 0x1FFFFu);
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    const u16 base = 0x0842;  // 2 in each channel
    PaletteData_LoadBuffer(sys->palette, &base, 0, 0, sizeof base);
    for (const auto &f : fades) {
      PaletteFadeContext *fade =
          PaletteFadeContext_New(sys->palette, HEAP_BATTLE, 0, 0, 1, 0, f.step, f.start, f.end, 0x7FFF, 1);
      ASSERT_NE(fade, nullptr);
      for (u8 frac : f.fractions) {
        EXPECT_TRUE(PaletteFadeContext_IsActive(fade));
        SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
        const u16 ch = (u16)(2 + ((31 - 2) * frac >> 4));
        EXPECT_EQ(PaletteData_GetFadedBuffer(sys->palette, 0)[0], (u16)(ch | ch << 5 | ch << 10))
            << (int)f.start << "->" << (int)f.end << " at " << (int)frac;
      }
      EXPECT_FALSE(PaletteFadeContext_IsActive(fade));
      PaletteFadeContext_Free(fade);
    }
    WriteAnims({{1, AnimScriptWriter().Op("End")}});
    ASSERT_TRUE(Start(sys, 1));
    PaletteData_LoadBuffer(sys->palette, &base, 0, 0, sizeof base);  // the last fade's colour gone
    BattleAnimUtil_MakeBgPalsGrayscale(sys->animSystem);
    EXPECT_EQ(PaletteData_GetFadedBuffer(sys->palette, 0)[0], 2 * 1057);
    BattleAnimUtil_ReturnBgPalsToNormal(sys->animSystem);
    EXPECT_EQ(PaletteData_GetFadedBuffer(sys->palette, 0)[0], base);
    Run(sys);
    CustomBgScrollContext *scroll =
        CustomBgScrollContext_New(BattleAnimUtil_GetHOffsetRegisterForBg(2), 0x100000, HEAP_BATTLE);
    ASSERT_NE(scroll, nullptr);
    const u32 *lines = CustomBgScrollContext_GetWriteBuffer(scroll);
    EXPECT_EQ(lines[0], 0x100000u);
    EXPECT_EQ(lines[191], 0x100000u);
    CustomBgScrollContext_Stop(scroll);
    CustomBgScrollContext_Free(scroll);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before);
  });
}

// The kit's two moves play to their end in the battle; the base
// background goes into a layer behind the others, from the battle's tiles
// snapshot, and the layer comes back.
TEST_F(BattleAnimScript, KitMovesPlayAndTheBaseBackgroundComesAndGoes) {
  UseKitFile(PathOf(BATTLE_ANIM_MOVE_ARCHIVE).c_str());
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    for (u16 move : {1, 2}) {
      ASSERT_TRUE(Start(sys, move)) << move;
      EXPECT_LT(RunFrames(sys, [](u32) {}), 100u) << move;
      EXPECT_FALSE(BattleAnimSystem_IsMoveActive(sys->animSystem));
    }
    EXPECT_EQ(BattleAnimSystem_GetScriptVar(sys->animSystem, 0), 1) << "move 2's called block";
    std::vector<u8> tiles(65536, 0x11);
    ASSERT_TRUE(Start(sys, 1, 0, tiles.data()));
    const u8 layer = (u8)BattleAnimSystem_GetBgLayer(sys->animSystem, 2);
    BattleAnimSystem_LoadBaseBg(sys->animSystem, layer);
    EXPECT_EQ(Bg_GetPriority(sys->bgConfig, layer), 3);
    BattleAnimSystem_UnloadBaseBg(sys->animSystem, layer);
    EXPECT_EQ(Bg_GetPriority(sys->bgConfig, layer), 1);
    Run(sys);
  });
}

// JumpIfWeather takes the first mask that shares a bit with the weather;
// a weather no mask names goes on after the five offsets.
TEST_F(BattleAnimScript, JumpIfWeatherTakesTheFirstMatchingMask) {
  AnimScriptWriter w;
  w.Op("JumpIfWeather", {"none", "m0", "m1", "m2", "m3"}).Op("SetVar", {0, 9}).Op("End");
  for (int m = 0; m < 4; m++) w.Label(("m" + std::to_string(m)).c_str()).Op("SetVar", {0, m + 1}).Op("End");
  w.Label("none").Op("SetVar", {0, 5}).Op("End");
  const struct {
    s32 weather, var0;
  } cases[] = {{0, 5}, {0x1, 1}, {0x4 | 0x10, 2}, {0x80, 4}, {0x100, 9}};
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    WriteAnims({{1, w}});
    for (const auto &c : cases) {
      ASSERT_TRUE(Start(sys, 1, 0, nullptr, c.weather));
      Run(sys);
      EXPECT_EQ(BattleAnimSystem_GetScriptVar(sys->animSystem, 0), c.var0) << c.weather;
    }
  });
}

// End waits for a sound effect that never stops for 91 frames after its
// first, then ends all the same.
TEST_F(BattleAnimScript, EndGivesASoundThatNeverStopsNinetyOneFrames) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    ASSERT_TRUE(Sound_PlayEffect(7));
    ASSERT_TRUE(Sound_IsAnyEffectPlaying());
    WriteAnims({{1, AnimScriptWriter().Op("End")}});
    ASSERT_TRUE(Start(sys, 1));
    EXPECT_EQ(Run(sys), 1u + 91);
    EXPECT_TRUE(Sound_IsAnyEffectPlaying());
    Sound_StopAllEffects(0);
  });
}

}  // namespace f_battle_anim_script_test
