// The walking companion talked to on the kit's continued game: A at it runs
// its script, whose talk command chooses a reaction from archive 222's
// rules and plays it; its question, gifts, hops, pulse, place swap and the
// companion commands through the real script machine.
#include <algorithm>
#include <cstddef>

#include "e/bottom_screen_manager.h"
#include "e/fashion_data.h"
#include "e/map_object.h"
#include "e/follow_vren_interact.h"
#include "e/math_util.h"
#include "e/movement_command.h"
#include "e/party.h"
#include "e/party_util.h"
#include "e/player_avatar.h"
#include "e/save_data.h"
#include "e/script.h"
#include "e/services.h"
#include "e/vars_flags.h"
#include "e/voskel.h"
#include "continued_field.h"
#include "e_test.h"
#include "script_ops.h"

using namespace QZ_NS;
using ekit::CompanionReaction;
using ekit::CompanionRule;
using ekit::Script;

namespace e_bottom_screen_test {
extern bool sMenuHasWork;
}

namespace e_follow_vren_interact_test {

constexpr u16 kA = 0x4080, kB = 0x4081, kC = 0x4082;

class CompanionTalk : public etest::ContinuedField {
 protected:
  void SetUp() override {
    ContinuedField::SetUp();
    etest::CopyKitArchives({ekit::kMessageArchive, ekit::kFieldScriptArchive, ekit::kCompanionRuleArchive,
                            ekit::kCompanionReactionArchive, ekit::kCompanionMovementArchive,
                            ekit::kCompanionSpeciesByteArchive, ekit::kPerformanceArchive});
    // The player on map A facing north at the companion one tile ahead.
    const Location at = {ekit::kMapA, -1, 7, 9, DIR_NORTH};
    const auto walking = [](romfix::ESaveGame &g) { g.blocks[33][4] = FOLLOW_MODE_WALKING; };
    ASSERT_NO_FATAL_FAILURE(ContinueAt(at, {SavedPlayer(at), SavedCompanion(at, ekit::kObjectCompanionSprite)}, walking));
    fs_ = sFieldSysPtr;
    companion_ = FollowVren_GetMapObject(fs_);
    ASSERT_NE(companion_, nullptr);
    ASSERT_TRUE(FollowVren_IsActive(fs_));
    e_bottom_screen_test::sMenuHasWork = false;
    e_field_system_test::sSoundsHeard.clear();
  }
  void TearDown() override {
    e_bottom_screen_test::sMenuHasWork = false;
    ContinuedField::TearDown();
  }
  Vren *Lead() { return GetFirstAliveVrenInParty_CrashIfNone(SaveArray_Party_Get(fs_->saveData)); }
  s32 Mood() { return FieldSystem_UnkSub108_GetVrenMood(fs_->companionMood); }
  u32 Friendship() { return GetVrenData(Lead(), VREN_FRIENDSHIP, nullptr); }
  void SetFriendship(u32 f) { SetVrenData(Lead(), VREN_FRIENDSHIP, &f); }
  // Archive 222: the general rules in slots 30 on, the map section's in 0 on.
  static void WriteRules(const std::vector<CompanionRule> &general, const std::vector<CompanionRule> &map) {
    auto member = [](const std::vector<CompanionRule> &rules) {
      romfix::Bytes b;
      for (const CompanionRule &r : rules) {
        const romfix::Bytes one = ekit::CompanionRuleBytes(r);
        b.insert(b.end(), one.begin(), one.end());
      }
      return b;
    };
    std::vector<romfix::Bytes> members(ekit::kMapASection + 2);
    members[0] = member(general);
    members[ekit::kMapASection + 1] = member(map);
    ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(ekit::kCompanionRuleArchive), romfix::Varc(members)));
  }
  static CompanionRule Rule(u32 reaction, u8 chance = 100) {
    CompanionRule r;
    r.word2 = ekit::CompanionReactionBits(reaction), r.chance = chance;
    return r;
  }
  static void WriteReactions(const std::vector<CompanionReaction> &reactions) {
    std::vector<romfix::Bytes> members;
    for (const CompanionReaction &r : reactions) members.push_back(ekit::CompanionReactionBytes(r));
    ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(ekit::kCompanionReactionArchive), romfix::Varc(members)));
  }
  // A at the companion; the talk's task has started.
  void StartTalk() {
    etest::PassPressingA();
    ASSERT_NE(fs_->task, nullptr) << "A at the companion started nothing";
  }
  // Passes until the field is idle, A pressed anew on every other pass
  // while a message shows; how many messages were dismissed.
  u32 UntilTalkEnds(u32 cap = 400) {
    u32 dismissed = 0;
    bool held = false;
    for (u32 i = 0; i < cap; i++) {
      const bool shown = (fs_->statusFlags & FIELD_STATUS_MESSAGE) != 0;
      held = shown && !held;
      etest::Press(held ? (u32)PAD_BUTTON_A : 0u);
      MainLoopPass();
      if (held && !(fs_->statusFlags & FIELD_STATUS_MESSAGE)) dismissed++;
      if (FieldSystem_IsFieldMapRunning(fs_) && !fs_->task) break;
    }
    etest::Press(0);
    return dismissed;
  }
  // Map A's script 1 run to its end with the companion out.
  void RunScript(const Script &script) {
    std::vector<romfix::Bytes> members(ekit::kCompanionScriptBank + 1);
    members[0] = romfix::Bytes(12, ekit::kScriptHeaderByte);
    members[ekit::kMapAScriptBank] = romfix::ScriptFile(std::vector<Script>{script});
    members[ekit::kCompanionScriptBank] = romfix::ScriptFile(std::vector<Script>{Script().Cmd("End")});
    ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(ekit::kFieldScriptArchive), romfix::Varc(members)));
    ASSERT_NE(StartMapSceneScript(fs_, 1, nullptr), nullptr);
    ASSERT_TRUE(etest::UntilFieldIdle(400)) << "the script never ended";
  }
  u16 Var(u16 id) { return FieldSystem_VarGet(fs_, id); }
  FieldSystem *fs_ = nullptr;
  MapObject *companion_ = nullptr;
};

// The kit's map rule (chance 50) when it passes: the hop with its sound,
// the text, mood +10 and friendship +3; when its chance fails the general
// rule's text, mood +1 and friendship +1. Both after the real A press.
TEST_F(CompanionTalk, AtTheCompanionTheMapRuleOrWhenItsChanceFailsTheGeneralRulePlays) {
  for (const u8 chance : {100, 0}) {
    SCOPED_TRACE(chance);
    CompanionRule map = Rule(ekit::kCompanionMapReaction, chance);
    map.map = ekit::kMapA + 1;
    std::vector<CompanionRule> general(12);
    general.push_back(Rule(ekit::kCompanionGeneralReaction));
    ASSERT_NO_FATAL_FAILURE(WriteRules(general, {map}));
    e_field_system_test::sSoundsHeard.clear();
    FieldSystem_UnkSub108_SetVrenMood(fs_->companionMood, 0);
    SetFriendship(100);
    const VEC_Vec before = *MapObject_GetPositionVector(companion_);
    const u32 free11 = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
    ASSERT_NO_FATAL_FAILURE(StartTalk());
    EXPECT_EQ(UntilTalkEnds(), 1u) << "one text, dismissed with A";
    const bool mapRule = chance == 100;
    EXPECT_EQ(Mood(), mapRule ? 10 : 1);
    EXPECT_EQ(Friendship(), mapRule ? 103u : 101u);
    const auto heard = std::count(e_field_system_test::sSoundsHeard.begin(), e_field_system_test::sSoundsHeard.end(),
                                  ekit::kCompanionSound);
    EXPECT_EQ(heard, mapRule ? 1 : 0) << "the hop's first record plays the step's sound";
    const VEC_Vec after = *MapObject_GetPositionVector(companion_);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.z, before.z) << "the movement puts it back";
    EXPECT_EQ(fs_->statusFlags & FIELD_STATUS_MESSAGE, 0);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free11) << "the run and its texts given back";
  }
}

// Rules 30-41 come before the map section's, which come before 42-99; an
// empty slot draws nothing, a rule of chance 0 draws once and fails.
TEST_F(CompanionTalk, TheRuleOrderAndTheDrawsFollowTheSlots) {
  struct Case {
    const char *what;
    std::vector<CompanionRule> general, map;
    u32 reaction, draws;
  };
  std::vector<CompanionRule> early(12), late(12);
  early[3] = Rule(ekit::kCompanionGeneralReaction);
  late.push_back(Rule(ekit::kCompanionGeneralReaction));
  std::vector<CompanionRule> zeroFirst = {Rule(ekit::kCompanionGeneralReaction, 0)};
  zeroFirst.resize(12);
  zeroFirst.push_back(Rule(ekit::kCompanionGeneralReaction));
  const std::vector<Case> cases = {
      {"an early general rule wins over the map's", early, {Rule(ekit::kCompanionMapReaction)}, ekit::kCompanionGeneralReaction, 1},
      {"the map's wins over a later general rule", late, {Rule(ekit::kCompanionMapReaction)}, ekit::kCompanionMapReaction, 1},
      {"chance 0 draws and fails; empty slots draw nothing", zeroFirst, {CompanionRule{}}, ekit::kCompanionGeneralReaction, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(WriteRules(c.general, c.map));
    const u32 seed = 12345;
    SetLCRNGSeed(seed);
    EXPECT_EQ(FollowVren_ChooseReaction(fs_), c.reaction);
    SetLCRNGSeed(seed);
    for (u32 i = 0; i < c.draws; i++) LCRandom();
    const u32 expected = GetLCRNGSeed();
    SetLCRNGSeed(seed);
    FollowVren_ChooseReaction(fs_);
    EXPECT_EQ(GetLCRNGSeed(), expected) << "one draw a non-empty rule tried";
  }
}

// Each condition against the moment: the lead's data set, a rule that
// names the condition matches or not.
TEST_F(CompanionTalk, EachConditionIsJudgedOnTheMoment) {
  Vren *lead = Lead();
  const u32 maxHp = GetVrenData(lead, VREN_MAX_HP, nullptr), item = 0, status = 0x09, friendship = 255;
  SetVrenData(lead, VREN_HP, &maxHp);
  SetVrenData(lead, VREN_HELD_ITEM, &item);
  SetVrenData(lead, VREN_STATUS, &status);
  SetVrenData(lead, VREN_FRIENDSHIP, &friendship);
  FieldSystem_UnkSub108_SetVrenMood(fs_->companionMood, 127);
  FollowVrenSituation s;
  FollowVren_BuildSituation(fs_, &s);
  EXPECT_EQ(s.hpClass, 1) << "full HP";
  EXPECT_EQ(s.statusClass, 5) << "bits 3 and 0: the 0x88 mask first";
  EXPECT_EQ(s.pocketClass, 8) << "no held item";
  EXPECT_EQ(s.mapId, ekit::kMapA);
  EXPECT_EQ(s.facingClass, 3) << "the companion faces north";
  struct Case {
    const char *what;
    CompanionRule rule;
    bool matches;
  };
  auto with = [](auto edit) {
    CompanionRule r = Rule(1);
    edit(r);
    return r;
  };
  const std::vector<Case> cases = {
      {"no condition", Rule(1), true},
      {"HP class 1", with([](CompanionRule &r) { r.hp = 1; }), true},
      {"HP class 2", with([](CompanionRule &r) { r.hp = 2; }), false},
      {"any status (7)", with([](CompanionRule &r) { r.word1 = 7u << 13; }), true},
      {"status class 5", with([](CompanionRule &r) { r.word1 = 5u << 13; }), true},
      {"holds any item (9)", with([](CompanionRule &r) { r.word1 = 9u << 16; }), false},
      {"no item's pocket class 8", with([](CompanionRule &r) { r.word1 = 8u << 16; }), true},
      {"map written as id + 1", with([](CompanionRule &r) { r.map = ekit::kMapA + 1; }), true},
      {"map id itself", with([](CompanionRule &r) { r.map = ekit::kMapA; }), false},
      {"mood 127 (range 1)", with([](CompanionRule &r) { r.word1 = 1; }), true},
      {"mood at most -1 (range 10)", with([](CompanionRule &r) { r.word1 = 10; }), false},
      {"friendship 255 (range 1)", with([](CompanionRule &r) { r.word1 = 1u << 4; }), true},
      {"friendship 90 or more (range 9)", with([](CompanionRule &r) { r.word1 = 9u << 4; }), true},
      {"friendship range 11 never", with([](CompanionRule &r) { r.word1 = 11u << 4; }), false},
      {"facing class 3", with([](CompanionRule &r) { r.word2 |= 3u << 13; }), true},
      {"facing class 4", with([](CompanionRule &r) { r.word2 |= 4u << 13; }), false},
      {"a mark row of mask 0", with([](CompanionRule &r) { r.mark = 5; }), true},
      {"a level condition never", with([](CompanionRule &r) { r.extra = 1 << 1; }), false},
      {"a special-object condition never", with([](CompanionRule &r) { r.extra = 1 << 3; }), false},
      {"an unset flag", with([](CompanionRule &r) { r.flag = 0x950; }), false},
  };
  for (const Case &c : cases) {
    const romfix::Bytes b = ekit::CompanionRuleBytes(c.rule);
    EXPECT_EQ(FollowVren_RuleMatches(fs_, b.data(), &s), c.matches) << c.what;
  }
}

// Five empty steps end in the talk's first pass and still change mood and
// friendship, kept within their ranges; a reaction past the table, or no
// rule at all, ends the talk with nothing changed.
TEST_F(CompanionTalk, EmptyStepsEndAtOnceAndTheChangesStayInTheirRanges) {
  CompanionReaction empty;
  for (auto &step : empty.steps) step.movement = 0;
  empty.mood = 10, empty.friendship = 10;
  CompanionReaction down;
  down.friendship = -10, down.mood = -10;
  ASSERT_NO_FATAL_FAILURE(WriteReactions({empty, down}));
  struct Case {
    u32 reaction;
    s32 mood;
    u32 friendship;
    s32 moodAfter;
    u32 friendshipAfter;
  };
  for (const Case &c : {Case{1, 120, 250, 127, 255}, Case{2, -120, 3, -127, 0}, Case{3, 5, 50, 5, 50}}) {
    SCOPED_TRACE(c.reaction);
    ASSERT_NO_FATAL_FAILURE(WriteRules({Rule(c.reaction)}, {}));
    FieldSystem_UnkSub108_SetVrenMood(fs_->companionMood, c.mood);
    SetFriendship(c.friendship);
    ASSERT_NO_FATAL_FAILURE(StartTalk());
    EXPECT_EQ(UntilTalkEnds(40), 0u);
    EXPECT_EQ(fs_->task, nullptr) << "over within the passes of the press";
    EXPECT_EQ(Mood(), c.moodAfter);
    EXPECT_EQ(Friendship(), c.friendshipAfter);
  }
  ASSERT_NO_FATAL_FAILURE(WriteRules({}, {}));
  FieldSystem_UnkSub108_SetVrenMood(fs_->companionMood, 3);
  etest::gAsserts = 0;
  ASSERT_NO_FATAL_FAILURE(StartTalk());
  UntilTalkEnds(40);
  EXPECT_EQ(fs_->task, nullptr) << "no rule: no reaction";
  EXPECT_EQ(Mood(), 3);
  EXPECT_GE(etest::gAsserts, 1u);
}

// A movement plays its records up to the tenth or its end byte, the step's
// sound on each record that asks for it, and puts the companion back.
TEST_F(CompanionTalk, AMovementPlaysUpToTenRecordsOrItsEnd) {
  CompanionReaction moving;
  moving.steps[0] = {1, 0, ekit::kCompanionSound, 0, 0};
  ASSERT_NO_FATAL_FAILURE(WriteReactions({moving}));
  ASSERT_NO_FATAL_FAILURE(WriteRules({Rule(1)}, {}));
  for (const u32 end : {10u, 3u}) {
    SCOPED_TRACE(end);
    std::vector<ekit::CompanionMove> moves(10, ekit::CompanionMove{0, 1, 1, 0, 0, 1});
    if (end < 10) moves[end].facing = 255;
    ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(ekit::kCompanionMovementArchive),
                                  romfix::Varc({ekit::CompanionMovementBytes(moves)})));
    const VEC_Vec before = *MapObject_GetPositionVector(companion_);
    e_field_system_test::sSoundsHeard.clear();
    ASSERT_NO_FATAL_FAILURE(StartTalk());
    UntilTalkEnds();
    const auto heard = std::count(e_field_system_test::sSoundsHeard.begin(), e_field_system_test::sSoundsHeard.end(),
                                  ekit::kCompanionSound);
    EXPECT_EQ(heard, (long)end);
    EXPECT_EQ(MapObject_GetPositionVector(companion_)->x, before.x) << "back where it stood";
  }
}

// The question waits under its text for the lower screen's answer: the
// first option's follow-up gives accessory 7 with the fanfare, the second
// gives mark 2 once (the flag set), then says it was had.
TEST_F(CompanionTalk, TheAnswerChoosesTheFollowUpAndItsGift) {
  ASSERT_NO_FATAL_FAILURE(WriteRules({Rule(ekit::kCompanionQuestion)}, {}));
  e_bottom_screen_test::sMenuHasWork = true;
  FashionCase *fashion = Save_FashionData_GetFashionCase(Save_FashionData_Get(fs_->saveData));
  const u32 accessories = sub_0202BA70(fashion, ekit::kCompanionAccessory);
  const u32 mark = 181 + ekit::kCompanionMark;
  for (const u16 answer : {0, 1, 1}) {
    SCOPED_TRACE(answer);
    ASSERT_NO_FATAL_FAILURE(StartTalk());
    // Printed, then asked on the lower screen with the text still up.
    BottomScreenAppWork *work = nullptr;
    for (u32 i = 0; i < 300 && !work; i++) {
      if (ov01_021F6B00(fs_) == BOTTOM_SCREEN_COMMAND_MENU && ov01_021F6AEC(fs_) == 3) {
        auto *menu = reinterpret_cast<u8 *>(ov01_021F6B20(fs_));
        work = reinterpret_cast<BottomScreenAppWork *>(menu - offsetof(BottomScreenAppWork, menu));
        break;
      }
      MainLoopPass();
    }
    ASSERT_NE(work, nullptr) << "never asked";
    EXPECT_NE(fs_->statusFlags & FIELD_STATUS_MESSAGE, 0) << "the question's text stays up";
    // The answer written where it was asked for, then told.
    u16 *out = static_cast<u16 *>(work->data);
    ASSERT_NE(out, nullptr);
    *out = answer;
    work->command = 6;
    EXPECT_EQ(UntilTalkEnds(), 2u) << "the question's text closed by the answer, the gift's by A";
  }
  EXPECT_EQ(sub_0202BA70(fashion, ekit::kCompanionAccessory), accessories + 1);
  EXPECT_EQ(GetVrenData(Lead(), mark, nullptr), 1u);
  EXPECT_TRUE(FieldSystem_FlagCheck(fs_, FLAG_UNK_99C));
  EXPECT_EQ(ov01_021F6B00(fs_), (u32)BOTTOM_SCREEN_MAIN_MENU) << "the touch menu back";
}

// The companion commands through the script machine: active and shown,
// its mood kept within 127, the lead's types, the hop and the pulse
// waited for, the party slot, the inhibit flag kept.
TEST_F(CompanionTalk, TheCompanionCommandsAnswerAndWaitForTheirTasks) {
  Vren *lead = Lead();
  const u32 type = GetVrenData(lead, VREN_TYPE1, nullptr);
  FieldSystem_UnkSub108_SetVrenMood(fs_->companionMood, 120);
  ASSERT_NO_FATAL_FAILURE(RunScript(Script()
                                        .Cmd("729", {kA})
                                        .Cmd("730", {kB})
                                        .Cmd("732", {20})
                                        .Cmd("733", {(u8)type, kC})
                                        .Cmd("734", {2})
                                        .Cmd("731")
                                        .Cmd("GetFollowVoskPartyIndex", {0x4083})
                                        .Cmd("SetFollowVrenInhibitState", {1})
                                        .Cmd("End")));
  EXPECT_EQ(Var(kA), 1);
  EXPECT_EQ(Var(kB), 0);
  EXPECT_EQ(Mood(), 127);
  EXPECT_EQ(Var(kC), 1);
  EXPECT_EQ(Var(0x4083), GetIdxOfFirstAliveVrenInParty_CrashIfNone(SaveArray_Party_Get(fs_->saveData)));
  EXPECT_NE(Save_FollowVren_GetInhibitFlagState(Save_FollowVren_Get(fs_->saveData)), 0);
  ASSERT_NO_FATAL_FAILURE(RunScript(Script().Cmd("732", {(u8)(s8)-128}).Cmd("732", {(u8)(s8)-128}).Cmd("End")));
  EXPECT_EQ(Mood(), -127);
}

// The placement and movement commands: 605 puts the companion a tile to
// the player's east facing west, 607 at the player's feet facing south,
// 602 pauses and resumes its movement (603 waits for the pause), 596 its
// class, 601 turns it to face the player.
TEST_F(CompanionTalk, ThePlacementAndMovementCommandsMoveTheCompanion) {
  MapObject *player = PlayerAvatar_GetMapObject(fs_->playerAvatar);
  const s32 px = MapObject_GetXCoord(player), pz = MapObject_GetZCoord(player);
  ASSERT_NO_FATAL_FAILURE(RunScript(Script().Cmd("605", {3, DIR_WEST}).Cmd("596", {kA}).Cmd("End")));
  EXPECT_EQ(MapObject_GetPositionVector(companion_)->x, MapObject_GetPositionVector(player)->x + 0x10000);
  EXPECT_EQ(MapObject_GetFacingDirection(companion_), DIR_WEST);
  EXPECT_EQ(Var(kA), ov01_022055DC(companion_));
  ASSERT_NO_FATAL_FAILURE(RunScript(Script().Cmd("607").Cmd("End")));
  EXPECT_EQ(MapObject_GetPositionVector(companion_)->x, MapObject_GetPositionVector(player)->x);
  EXPECT_EQ(MapObject_GetPositionVector(companion_)->z, MapObject_GetPositionVector(player)->z);
  EXPECT_EQ(MapObject_GetFacingDirection(companion_), DIR_SOUTH);
  ASSERT_NO_FATAL_FAILURE(RunScript(Script().Cmd("ToggleFollowingVoskelMovement", {1}).Cmd("WaitFollowingVoskelMovement").Cmd("SetVar", {kB, 1}).Cmd("End")));
  EXPECT_EQ(Var(kB), 1) << "the wait ended on the pause";
  ASSERT_NO_FATAL_FAILURE(RunScript(Script().Cmd("ToggleFollowingVoskelMovement", {1}).Cmd("End")));
  EXPECT_TRUE(MapObject_CheckMovementPaused(companion_));
  ASSERT_NO_FATAL_FAILURE(RunScript(Script().Cmd("ToggleFollowingVoskelMovement", {0}).Cmd("End")));
  EXPECT_FALSE(MapObject_CheckMovementPaused(companion_));
  EXPECT_EQ(MapObject_GetXCoord(player), px);
  EXPECT_EQ(MapObject_GetZCoord(player), pz);
}

// With no creature able to fight the companion is not out: 729 says 0, 730
// 1, and the commands that need it change nothing.
TEST_F(CompanionTalk, WithNobodyAbleToFightTheCompanionIsNotOut) {
  Party *party = SaveArray_Party_Get(fs_->saveData);
  const u32 none = 0;
  for (u32 i = 0; i < Party_GetCount(party); i++) SetVrenData(Party_GetVrenByIndex(party, i), VREN_HP, &none);
  const s32 facing = MapObject_GetFacingDirection(companion_);
  const VEC_Vec at = *MapObject_GetPositionVector(companion_);
  ASSERT_NO_FATAL_FAILURE(
      RunScript(Script().Cmd("729", {kA}).Cmd("730", {kB}).Cmd("FollowVrenFacePlayer").Cmd("605", {3, DIR_WEST}).Cmd("End")));
  EXPECT_EQ(Var(kA), 0);
  EXPECT_EQ(Var(kB), 1);
  EXPECT_EQ(MapObject_GetFacingDirection(companion_), facing);
  EXPECT_EQ(MapObject_GetPositionVector(companion_)->x, at.x);
}

// Command 734's hops take their movements' frames; a companion of species
// 50 or 51 never hops and the script goes on at once.
TEST_F(CompanionTalk, HopsTakeTheirFramesButSpecies50And51NeverHop) {
  auto passes = [&](u32 species) {
    if (species) FollowVren_SetObjectParams(companion_, species, 0, FALSE);
    std::vector<romfix::Bytes> members(ekit::kCompanionScriptBank + 1);
    members[0] = romfix::Bytes(12, ekit::kScriptHeaderByte);
    members[ekit::kMapAScriptBank] = romfix::ScriptFile(std::vector<Script>{Script().Cmd("734", {2}).Cmd("SetVar", {kA, 1}).Cmd("End")});
    EXPECT_TRUE(romfix::WriteFile(ekit::ArchivePath(ekit::kFieldScriptArchive), romfix::Varc(members)));
    FieldSystem_VarSet(fs_, kA, 0);
    EXPECT_NE(StartMapSceneScript(fs_, 1, nullptr), nullptr);
    u32 n = 0;
    while (Var(kA) == 0 && n < 200) MainLoopPass(), n++;
    EXPECT_TRUE(etest::UntilFieldIdle(20));
    return n;
  };
  const u32 hopping = passes(0);
  for (const u32 species : {50u, 51u}) EXPECT_LT(passes(species), hopping) << species;
  EXPECT_GE(hopping, 4u) << "two hops of the kit's movement";
}

// Command 598 with 1: the player walks onto the companion's tile and it
// onto his; he turns back to it and it takes his earlier facing.
TEST_F(CompanionTalk, ThePlaceSwapTradesTilesAndFacings) {
  MapObject *player = PlayerAvatar_GetMapObject(fs_->playerAvatar);
  const s32 px = MapObject_GetXCoord(player), pz = MapObject_GetZCoord(player);
  const s32 cx = MapObject_GetXCoord(companion_), cz = MapObject_GetZCoord(companion_);
  ASSERT_EQ(cz, pz - 1);
  ASSERT_NO_FATAL_FAILURE(RunScript(Script().Cmd("598", {1}).Cmd("End")));
  EXPECT_EQ(MapObject_GetXCoord(player), cx);
  EXPECT_EQ(MapObject_GetZCoord(player), cz);
  EXPECT_EQ(MapObject_GetXCoord(companion_), px);
  EXPECT_EQ(MapObject_GetZCoord(companion_), pz);
  EXPECT_EQ(MapObject_GetFacingDirection(player), DIR_SOUTH) << "back at the companion";
  EXPECT_EQ(MapObject_GetFacingDirection(companion_), DIR_NORTH) << "the player's earlier facing";
  etest::gAsserts = 0;
  ASSERT_NO_FATAL_FAILURE(RunScript(Script().Cmd("598", {3}).Cmd("End")));
  EXPECT_EQ(etest::gAsserts, 1u) << "an order other than 1 or 2";
}

} // namespace e_follow_vren_interact_test

namespace e_follow_vren_interact_test {

// The creature with two looks walking behind in its alternate form while
// the lead is back in form 0: the field's input runs script 2064, whose
// command 806 redraws the companion as sprite 974 behind the flash, once.
// A lead still in its alternate form, or a player mid-step, starts nothing.
TEST_F(CompanionTalk, ACompanionWhoseFormWentBackIsRedrawnOnce) {
  Vren *lead = Lead();
  const u32 species = FOLLOW_VREN_FORM_SPECIES;
  SetVrenData(lead, BOX_VREN_SPECIES, &species);
  fs_->walkingCompanion.species = FOLLOW_VREN_FORM_SPECIES;
  fs_->walkingCompanion.form = 1;
  struct Case {
    u32 leadForm;
    bool refreshed;
  };
  for (const Case &c : {Case{1, false}, Case{0, true}}) {
    SCOPED_TRACE(c.leadForm);
    SetVrenData(lead, VREN_FORM, &c.leadForm);
    EXPECT_EQ(FieldSystem_FollowVrenNeedsFormRefresh(fs_), c.refreshed);
    const u32 free11 = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
    bool ran = false;
    for (u32 i = 0; i < 80; i++) {
      MainLoopPass();
      ran = ran || fs_->task != nullptr;
      if (ran && !fs_->task) break;
    }
    EXPECT_EQ(ran, c.refreshed);
    EXPECT_EQ(MapObject_GetSpriteID(companion_) == FOLLOW_VREN_FORM_SPRITE, c.refreshed);
    EXPECT_EQ(fs_->walkingCompanion.form, c.refreshed ? 0 : 1);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free11);
  }
  EXPECT_FALSE(FieldSystem_FollowVrenNeedsFormRefresh(fs_)) << "done once";
}

} // namespace e_follow_vren_interact_test
