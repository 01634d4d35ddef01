// The battle script machine's loading, cursor and call stack over the
// kit's archive 0 (members of 64, 0 and 100 bytes).
#include <cstring>

#include "f/battle_context.h"
#include "f/battle_script.h"
#include "f/varc.h"

#include "field_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_battle_script_test {

class BattleScriptMachine : public ftest::FieldMapTest {
 protected:
  void SetUp() override {
    FieldMapTest::SetUp();
    UseKitFile(PathOf(0).c_str());
    std::memset(&ctx_, 0, sizeof ctx_);
    gAsserts = 0;
  }
  static BattleContext ctx_;
};
BattleContext BattleScriptMachine::ctx_;

// A member is read whole from word 0; reads past its words read the end
// command, and a missing or empty member loads as a lone end command.
TEST_F(BattleScriptMachine, LoadsAMemberWholeAndReadsNothingPastIt) {
  s32 words[25];
  VARC_ReadWholeMemberByIndexPair(words, 0, 2);
  ctx_.scriptCursor = 7;
  BattleSystem_LoadScript(&ctx_, 0, 2);
  EXPECT_EQ(ctx_.scriptCursor, 0u);
  EXPECT_EQ(ctx_.scriptWords, 25u);
  for (u32 i = 0; i < 25; i++) ASSERT_EQ(BattleScript_Read(&ctx_), words[i]) << i;
  EXPECT_EQ(BattleScript_Read(&ctx_), (s32)BTLCMD_END) << "past the last word";
  BattleScript_Iter(&ctx_, -3);
  EXPECT_EQ(BattleScript_Read(&ctx_), words[23]) << "a jump back";
  BattleScript_Iter(&ctx_, -30);
  EXPECT_EQ(BattleScript_Read(&ctx_), (s32)BTLCMD_END) << "before the first word";
  EXPECT_EQ(gAsserts, 0u);

  for (u32 member : {1u, 9u}) {
    gAsserts = 0;
    BattleSystem_LoadScript(&ctx_, 0, member);
    EXPECT_EQ(ctx_.scriptId, member);
    EXPECT_EQ(ctx_.scriptWords, 1u) << member;
    EXPECT_EQ(BattleScript_Read(&ctx_), (s32)BTLCMD_END) << member;
    EXPECT_EQ(BattleScript_Read(&ctx_), (s32)BTLCMD_END) << member;
    EXPECT_GE(gAsserts, 1u) << member;
  }
}

// Calls nest four deep and each return resumes its caller where it left
// off; a fifth is refused and the caller goes on; a jump replaces the
// called script and returns to the same caller.
TEST_F(BattleScriptMachine, CallsNestFourDeepAndReturnInOrder) {
  s32 first[16];
  VARC_ReadWholeMemberByIndexPair(first, 0, 0);
  BattleSystem_LoadScript(&ctx_, 0, 0);
  BattleScript_Iter(&ctx_, 3);
  for (u32 d = 0; d < BATTLE_SCRIPT_MAX_DEPTH; d++) {
    BattleScript_Call(&ctx_, 0, d % 2 ? 0 : 2);
    EXPECT_EQ(ctx_.scriptDepth, d + 1);
    EXPECT_EQ(ctx_.scriptCursor, 0u);
    BattleScript_Iter(&ctx_, (s32)d + 4);
  }
  EXPECT_EQ(gAsserts, 0u);
  BattleScript_Call(&ctx_, 0, 2);
  EXPECT_EQ(gAsserts, 1u) << "the fifth call";
  EXPECT_EQ(ctx_.scriptDepth, 4u);
  EXPECT_EQ(ctx_.scriptId, 0u);
  EXPECT_EQ(ctx_.scriptCursor, 7u) << "the caller goes on";

  BattleScript_Jump(&ctx_, 0, 2);
  EXPECT_EQ(ctx_.scriptDepth, 4u) << "a jump keeps the depth";
  EXPECT_EQ(ctx_.scriptWords, 25u);
  for (u32 d = BATTLE_SCRIPT_MAX_DEPTH; d-- > 0;) {
    EXPECT_FALSE(BattleSystem_PopScript(&ctx_));
    EXPECT_EQ(ctx_.scriptDepth, d);
    EXPECT_EQ(ctx_.scriptId, d == 0 ? 0u : (d - 1) % 2 ? 0u : 2u) << d;
    EXPECT_EQ(ctx_.scriptCursor, d == 0 ? 3u : d + 3) << d;
  }
  EXPECT_EQ(BattleScript_Read(&ctx_), first[3]) << "the outermost resumes";
  EXPECT_TRUE(BattleSystem_PopScript(&ctx_));
  EXPECT_EQ(ctx_.scriptDepth, 0u);
  EXPECT_EQ(ctx_.scriptCursor, 4u) << "nothing to return to";
  EXPECT_EQ(gAsserts, 1u);
}

}  // namespace f_battle_script_test
