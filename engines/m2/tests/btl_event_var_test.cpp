// The battle events' variables: each access's rewrites, the multiplier's
// rounding and clamp, frames hiding their outer frames, and a stack run to
// its limit: a refused push, its pop, a full frame's setter.
#include <string>

#include "testsupport/capture.h"
#include "m2_test.h"
#include "m2/assert.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"

namespace btl_event_var_test {

using namespace QZ_NS;
using m2test::M2Test;

int gAsserts;
void CountAssert(const char *, int, const char *) { gAsserts++; }

class EventVar : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    gAsserts = 0;
    QJL_DebugSetAssertFailCallback(CountAssert);
    BattleEventVar_Init();
  }
  void TearDown() override {
    QJL_DebugSetAssertFailCallback(nullptr);
    M2Test::TearDown();
  }
};

TEST_F(EventVar, EachAccessTakesTheRewritesItAllows) {
  enum Setter { PLAIN, ONCE, CONST, MUL };
  struct Case {
    const char *what;
    Setter setter;
    bool first, second;  // what the two rewrites answer
    s32 after;
  } cases[] = {
      {"plain: every rewrite", PLAIN, true, true, 30},
      {"rewrite-once twice: the first holds", ONCE, true, false, 20},
      {"constant: none", CONST, false, false, 10},
      {"multiplier: only by multiplying", MUL, false, false, 10},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    BattleEventVar_Push();
    switch (c.setter) {
    case PLAIN: BattleEventVar_SetValue(VAR_AMOUNT, 10); break;
    case ONCE: BattleEventVar_SetRewriteOnceValue(VAR_AMOUNT, 10); break;
    case CONST: BattleEventVar_SetConstValue(VAR_AMOUNT, 10); break;
    case MUL: BattleEventVar_SetMulValue(VAR_AMOUNT, 10, 0, 0); break;
    }
    EXPECT_EQ(BattleEventVar_RewriteValue(VAR_AMOUNT, 20), c.first);
    EXPECT_EQ(BattleEventVar_RewriteValue(VAR_AMOUNT, 30), c.second);
    EXPECT_EQ(BattleEventVar_GetValue(VAR_AMOUNT), c.after);
    EXPECT_FALSE(BattleEventVar_RewriteValue(VAR_DAMAGE, 1)) << "an id the frame lacks";
    BattleEventVar_Pop();
  }
}

TEST_F(EventVar, MultipliersRoundAndClampOthersIgnoreTheRatio) {
  struct Case {
    const char *what;
    s32 value, ratio, minimum, maximum, after;
  } cases[] = {
      {"x1.5", 4096, 6144, 410, 0x20000, 6144},
      {"the 0x20000 clamp holds against x2", 0x20000, 8192, 410, 0x20000, 0x20000},
      {"below the minimum", 4096, 41, 410, 0x20000, 410},
      {"no limits: no clamp", 0x20000, 8192, 0, 0, 0x40000},
      {"half rounds up", 3, 2048, 0, 0, 2},
      {"under a half rounds down", 1, 2047, 0, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    BattleEventVar_Push();
    BattleEventVar_SetMulValue(VAR_RATIO, c.value, c.minimum, c.maximum);
    BattleEventVar_MulValue(VAR_RATIO, c.ratio);
    EXPECT_EQ(BattleEventVar_GetValue(VAR_RATIO), c.after);
    BattleEventVar_Pop();
  }
  BattleEventVar_Push();
  BattleEventVar_SetValue(VAR_DAMAGE, 100);
  BattleEventVar_SetRewriteOnceValue(VAR_AMOUNT, 100);
  BattleEventVar_MulValue(VAR_DAMAGE, 8192);
  BattleEventVar_MulValue(VAR_AMOUNT, 8192);
  EXPECT_EQ(BattleEventVar_GetValue(VAR_DAMAGE), 100);
  EXPECT_EQ(BattleEventVar_GetValue(VAR_AMOUNT), 100);
  // Setting the id again takes the setter's access and limits.
  BattleEventVar_SetMulValue(VAR_DAMAGE, 100, 0, 150);
  BattleEventVar_MulValue(VAR_DAMAGE, 8192);
  EXPECT_EQ(BattleEventVar_GetValue(VAR_DAMAGE), 150);
  BattleEventVar_Pop();
}

TEST_F(EventVar, AFrameSeesOnlyItsOwnVariables) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_VREN_ID, 3);
  BattleEventVar_SetValue(VAR_DAMAGE, 40);

  BattleEventVar_Push();
  s32 out = -1;
  EXPECT_EQ(BattleEventVar_GetValue(VAR_VREN_ID), 0) << "the outer frame's id is invisible";
  EXPECT_FALSE(BattleEventVar_GetValueIfExist(VAR_VREN_ID, &out));
  EXPECT_EQ(out, -1);
  EXPECT_FALSE(BattleEventVar_RewriteValue(VAR_DAMAGE, 1));
  BattleEventVar_SetValue(VAR_DAMAGE, 7);
  EXPECT_TRUE(BattleEventVar_GetValueIfExist(VAR_DAMAGE, &out));
  EXPECT_EQ(out, 7);
  BattleEventVar_Pop();

  EXPECT_EQ(BattleEventVar_GetValue(VAR_VREN_ID), 3);
  EXPECT_EQ(BattleEventVar_GetValue(VAR_DAMAGE), 40) << "the inner frame's own slot went with it";
  BattleEventVar_Pop();
  EXPECT_EQ(BattleEventVar_GetValue(VAR_VREN_ID), 0);
  // Pops on an empty stack change nothing; the next frame starts clean.
  BattleEventVar_Pop();
  BattleEventVar_Pop();
  BattleEventVar_Push();
  BattleEventVar_SetValue(VAR_AMOUNT, 1);
  EXPECT_EQ(BattleEventVar_GetValue(VAR_AMOUNT), 1);
  EXPECT_EQ(BattleEventVar_GetValue(VAR_DAMAGE), 0);
  BattleEventVar_Pop();
  EXPECT_EQ(gAsserts, 0);
}

TEST_F(EventVar, APushPastTheLimitIsRefusedAndItsPopLeavesTheOuterFrame) {
  // The outer event: a marker and two variables (slots 0-2); then frames
  // with a marker each, up to the last marker slot (94).
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_VREN_ID, 5);
  BattleEventVar_SetValue(VAR_DAMAGE, 77);
  u32 nested = 0;
  for (u32 marker = 3; marker <= BTL_EVENTVAR_MARKER_LAST; marker++, nested++) BattleEventVar_Push();
  EXPECT_EQ(gAsserts, 0);

  // A raise past the limit: its push asserts and pushes nothing, its pop pops nothing.
  BattleEventVar_Push();
  EXPECT_EQ(gAsserts, 1);
  BattleEventVar_SetValue(VAR_AMOUNT, 9);  // lands in the innermost open frame
  BattleEventVar_Pop();
  EXPECT_EQ(BattleEventVar_GetValue(VAR_AMOUNT), 9) << "the refused push's pop took a real frame";

  for (u32 i = 0; i < nested; i++) BattleEventVar_Pop();
  EXPECT_EQ(BattleEventVar_GetValue(VAR_VREN_ID), 5);
  EXPECT_EQ(BattleEventVar_GetValue(VAR_DAMAGE), 77);
  BattleEventVar_Pop();
  EXPECT_EQ(BattleEventVar_GetValue(VAR_VREN_ID), 0);
}

TEST_F(EventVar, ASetterInAFullFrameWritesNothingAndSaysSo) {
  // One frame: its marker in slot 0 and 95 variables to the stack's end.
  BattleEventVar_Push();
  for (u32 id = 2; id < 2 + BTL_EVENTVAR_SLOTS - 1; id++) BattleEventVar_SetValue(id, (s32)id);
  CaptureStderr();
  BattleEventVar_SetValue(200, 1);
  BattleEventVar_SetValue(2, -2);  // an id the frame holds still takes its slot
  const std::string err = CapturedStderr();
  EXPECT_EQ(err, "qzport: battle event variable 200 not set: its frame fills the stack\n");
  EXPECT_EQ(BattleEventVar_GetValue(200), 0);
  EXPECT_EQ(BattleEventVar_GetValue(2), -2);
  EXPECT_EQ(BattleEventVar_GetValue(96), 96);

  // No room for a nested frame either; the stack comes back whole.
  BattleEventVar_Push();
  EXPECT_EQ(gAsserts, 1);
  BattleEventVar_Pop();
  EXPECT_EQ(BattleEventVar_GetValue(96), 96);
  BattleEventVar_Pop();
  BattleEventVar_Push();
  BattleEventVar_SetValue(200, 1);
  EXPECT_EQ(BattleEventVar_GetValue(200), 1);
  BattleEventVar_Pop();
}

TEST_F(EventVar, AnUnbalancedStackIsResetOnCheck) {
  BattleEventVar_Push();
  BattleEventVar_SetValue(VAR_DAMAGE, 40);
  BattleEventVar_CheckReset();
  EXPECT_EQ(BattleEventVar_GetValue(VAR_DAMAGE), 0);
  // A balanced stack is left alone: variables set outside any frame stay.
  BattleEventVar_SetValue(VAR_DAMAGE, 41);
  BattleEventVar_CheckReset();
  EXPECT_EQ(BattleEventVar_GetValue(VAR_DAMAGE), 41);
}

} // namespace btl_event_var_test
