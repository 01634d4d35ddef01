// The Y button's shortcuts in the running game: the kit's game with one
// registered shortcut uses it at once (no popup); a bag shortcut whose bag
// leads to the party list and a field move starts that move; the ribbon
// view without ribbons only runs the script that says so.
#include <algorithm>
#include <functional>
#include <vector>

#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1_test.h"
#include "m1/field_move.h"
#include "m1/field_actor.h"
#include "m1/field_player.h"
#include "m1/field_menu.h"
#include "m1/field_proc_link.h"
#include "m1/field_subscreen.h"
#include "m1/fieldmap.h"
#include "m1/game_system.h"
#include "m1/key.h"
#include "m1/shortcut_menu.h"

using namespace QZ_NS;

namespace m1_field_event_run_test {
struct ScriptCall {
  u32 script;
  s32 actor;
  bool operator==(const ScriptCall &) const = default;
};
extern std::vector<ScriptCall> gScriptCalls;
}  // namespace m1_field_event_run_test

namespace m1_shortcut_menu_run_test {
std::vector<u32> gMoves;  // the field moves asked for
}  // namespace m1_shortcut_menu_run_test

extern "C" GameEvent *__real__ZN3kmv16CreateHidenEventEjPNS_12FieldMoveUseEPKNS_16FieldMoveContextE(
    u32, FieldMoveUse *, const FieldMoveContext *);
extern "C" GameEvent *__wrap__ZN3kmv16CreateHidenEventEjPNS_12FieldMoveUseEPKNS_16FieldMoveContextE(
    u32 move, FieldMoveUse *args, const FieldMoveContext *p) {
  m1_shortcut_menu_run_test::gMoves.push_back(move);
  return __real__ZN3kmv16CreateHidenEventEjPNS_12FieldMoveUseEPKNS_16FieldMoveContextE(move, args, p);
}

namespace m1_shortcut_menu_run_test {

struct Seen {
  int closes = 0;          // frames on which the field went down
  bool shortcutRan = false;
  bool ended = false;      // the shortcut's event ran and is gone
  bool actorsFree = false; // the actors may move again after it
};

bool InChain(GSYS *gsys, GameEventFunc f) {
  for (GameEvent *e = GSYS_GetNowEvent(gsys); e; e = GameEvent_GetReturnEvent(e))
    if (e->callback == f) return true;
  return false;
}

class ShortcutRun : public m1test::FieldRunTest {
 protected:
  void SetUp() override {
    FieldRunTest::SetUp();
    gMoves.clear();
    m1_field_event_run_test::gScriptCalls.clear();
  }
  void TearDown() override {
    PortFieldApp_answers[FIELD_APP_BAG] = 1;
    PortFieldApp_answers[FIELD_APP_VOSKLIST] = 0;
    FieldRunTest::TearDown();
  }
  // The kit's game with `ids` registered; Y once the field runs.
  static Seen Run(const std::vector<u8> &ids) {
    std::vector<romfix::Bytes> save = m1test::SavedGame();
    std::fill(save[54].begin(), save[54].begin() + 25, 25);
    std::copy(ids.begin(), ids.end(), save[54].begin());
    Seen s;
    m1test::ResetCaught reset;
    ContinueTheSave(save);
    int n = -1;
    bool up = true, picked = false;
    int popupTicks = 0;
    for (int tick = 0; tick < 2400 && n < 400; tick++) {
      GSYS *gsys = PortTest_EntryGameSystem;
      Field *field = gsys ? (Field *)GSYS_GetField(gsys) : nullptr;
      if (n < 0 && field && Field_CheckMapLoadFinished(field) && !GSYS_GetNowEvent(gsys) && tick > 260) n = 0;
      // Y, then A once on the popup (at its remembered cursor).
      const bool popup = gsys && InChain(gsys, EventShortcutChoicePopup_Callback);
      u32 keys = n == 2 ? (u32)KEY_Y : 0u;
      popupTicks += popup ? 1 : 0;
      if (popupTicks >= 8 && !picked && n % 2 == 0) keys = KEY_A, picked = true;
      PressKeys(keys);
      QJLAppMainLoopPass();
      if (n < 0) continue;
      n++;
      field = (Field *)GSYS_GetField(gsys);
      const bool nowUp = field && Field_GetSubscreen(field);
      if (up && !nowUp) s.closes++;
      up = nowUp;
      const bool running = InChain(gsys, EventShortcutCallDirect_Callback) ||
                           InChain(gsys, EventShortcutChoicePopup_Callback);
      s.shortcutRan |= running;
      if (s.shortcutRan && !running && !s.ended && nowUp) {
        s.ended = true;
        s.actorsFree = !IsActorMovementDisabled(FieldPlayer_GetActor(Field_GetPlayer(field)));
      }
    }
    return s;
  }
};

// One registered bag shortcut opens the bag at once: the field closes once
// and the bag's "back" returns straight to the field, actors free.
TEST_F(ShortcutRun, OneShortcutOpensItsApplicationAtOnce) {
  const Seen s = Run({10});
  ASSERT_TRUE(s.shortcutRan);
  EXPECT_EQ(s.closes, 1);
  EXPECT_TRUE(s.ended);
  EXPECT_TRUE(s.actorsFree);
  EXPECT_TRUE(gMoves.empty());
}

// The bag leads to the party list (bag answer 2) and the list picks field
// move 0 (answer 11): the shortcut starts that move as the menu would.
TEST_F(ShortcutRun, AFieldMoveChosenThroughTheShortcutStartsTheMove) {
  bool first = true;
  // One shortcut (used at once) and two (picked from the popup at its cursor).
  for (const std::vector<u8> &ids : {std::vector<u8>{10}, std::vector<u8>{10, 11}}) {
    if (!first) RestoreMachine();  // which also puts the answers back
    first = false;
    PortFieldApp_answers[FIELD_APP_BAG] = 2;
    PortFieldApp_answers[FIELD_APP_VOSKLIST] = 11;
    gMoves.clear();
    const Seen s = Run(ids);
    ASSERT_TRUE(s.shortcutRan) << ids.size() << " shortcuts";
    EXPECT_EQ(s.closes, 1) << "bag and party list in one closing";
    EXPECT_EQ(gMoves, std::vector<u32>{0}) << ids.size() << " shortcuts";
    EXPECT_TRUE(s.ended);
  }
}

// The ribbon view (id 9) with no ribbon in the party runs script 2006 and
// opens nothing.
TEST_F(ShortcutRun, TheRibbonViewWithoutRibbonsRunsTheRefusalScript) {
  const Seen s = Run({9});
  ASSERT_TRUE(s.shortcutRan);
  EXPECT_EQ(s.closes, 0);
  const auto &calls = m1_field_event_run_test::gScriptCalls;
  EXPECT_NE(std::find_if(calls.begin(), calls.end(), [](const auto &c) { return c.script == SHORTCUT_BLOCKED_SCRIPT; }),
            calls.end());
  EXPECT_TRUE(s.ended);
}

}  // namespace m1_shortcut_menu_run_test
