// Fishing on zone A's fishing edge, started as the menu's common event 4:
// the cast, the bite and the catch that hands over to the wild battle, a
// press too early, a bite missed, and no water at all.
#include "m1/field_fishing.h"

#include <algorithm>
#include <string>
#include <vector>

#include "m1/field_actor.h"
#include "m1/field_player.h"
#include "m1/field_ui_events.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/key.h"
#include "m1/record.h"

#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1_test.h"

using namespace QZ_NS;

namespace m1_field_encount_test {
extern bool gChainOn;
extern std::vector<std::string> gChain;
}  // namespace m1_field_encount_test

namespace m1_print_stream_test {
extern std::vector<u32> g_sounds;  // every sound effect played
}

namespace m1_field_fishing_test {

using m1_field_encount_test::gChain;

class Fishing : public m1test::FieldRunTest {
 protected:
  enum Press { NEVER, ON_BITE, EARLY };
  struct Seen {
    int castAt = -1, biteAt = -1, endAt = -1;
    u32 catches = 0, late = 0, exState = 99;
    bool moved = false;
    std::vector<std::string> chain;
  };
  // Fishes from the tile east of the edge (or from `x`), A pressed as asked.
  static Seen Fish(Press press, u32 x = m1kit::kKitFishingWaterX + 1) {
    Seen s;
    int pressAt = -1;
    bool ended = false;
    const auto &sounds = m1_print_stream_test::g_sounds;
    m1_print_stream_test::g_sounds.clear();
    gChain.clear();
    RunMainFrames(
        SavedGameAt(x, m1kit::kKitFishingZ, 2, {}),
        [](Field *field) {
          m1_field_encount_test::gChainOn = true;
          GSYS *gsys = Field_GetGameSystem(field);
          GSYS_SetNowEvent(gsys, CallFieldCommonEventFunc(4, gsys, field));
        },
        nullptr,
        [&](Field *, int n) {
          GSYS *gsys = PortTest_EntryGameSystem;
          Field *field = gsys ? (Field *)GSYS_GetField(gsys) : nullptr;
          if (ended || !field || !Field_GetPlayer(field)) return;
          if (s.castAt < 0 && std::count(sounds.begin(), sounds.end(), 1668u)) s.castAt = n;
          FldActor *a = FieldPlayer_GetActor(Field_GetPlayer(field));
          if (s.biteAt < 0 && s.castAt >= 0 && a->blActWork[2] == 2) {
            s.biteAt = n;
            if (press == ON_BITE) pressAt = n + 1;
          }
          if (press == EARLY && s.castAt >= 0 && pressAt < 0) pressAt = s.castAt + 20;
          if (GSYS_GetNowEvent(gsys) || s.chain.size() > 0) return;
          ended = true;
          s.endAt = n;
          GameData *gd = GSYS_GetGameData(gsys);
          s.catches = RecordGet(GameData_GetRecords(gd), 8);
          s.late = RecordGet(GameData_GetRecords(gd), 80);
          s.exState = FieldPlayer_GetExState(Field_GetPlayer(field));
          s.moved = !IsActorMovementDisabled(a);
        },
        400, [&](int n) { return n == pressAt ? (u32)KEY_A : 0u; });
    m1_field_encount_test::gChainOn = false;
    s.chain = gChain;
    if (!ended) {
      // A battle closed the field: read what it left.
      GameData *gd = GSYS_GetGameData(PortTest_EntryGameSystem);
      s.catches = RecordGet(GameData_GetRecords(gd), 8);
      s.late = RecordGet(GameData_GetRecords(gd), 80);
    }
    return s;
  }
  static std::vector<std::string> Scripts(const std::vector<std::string> &chain) {
    std::vector<std::string> out;
    for (const std::string &step : chain)
      if (step.rfind("script ", 0) == 0) out.push_back(step);
    return out;
  }
};

// A bite comes 30-119 frames after the line is out; A on it reels in: the
// catch script, record 8, then the wild battle of the fishing slots.
TEST_F(Fishing, ABiteCaughtStartsTheWildBattle) {
  const Seen s = Fish(ON_BITE);
  RestoreMachine();
  ASSERT_GE(s.castAt, 0) << "the cast's sound";
  ASSERT_GE(s.biteAt, 0);
  // The line goes out 16 frames after the cast, the bite 31-120 after it.
  EXPECT_GE(s.biteAt - s.castAt, 16 + 31);
  EXPECT_LE(s.biteAt - s.castAt, 16 + 121);
  EXPECT_EQ(s.catches, 1u);
  EXPECT_EQ(s.late, 0u);
  ASSERT_FALSE(s.chain.empty());
  EXPECT_EQ(s.chain[0], "script 10134");
  EXPECT_NE(std::find(s.chain.begin(), s.chain.end(), "music 1128"), s.chain.end()) << "the battle's call";
}

// A before the bite is too early (10136), no press the bite missed (10137,
// record 80); both end in the normal form with the actors free again.
// Without water ahead nothing is cast.
TEST_F(Fishing, AnEarlyPressAMissedBiteAndNoWaterEndWithoutABattle) {
  const struct {
    Press press;
    u32 x;
    std::vector<std::string> scripts;
    u32 late;
    bool cast;
  } cases[] = {
      {EARLY, m1kit::kKitFishingWaterX + 1, {"script 10136"}, 0, true},
      {NEVER, m1kit::kKitFishingWaterX + 1, {"script 10137"}, 1, true},
      {NEVER, m1kit::kKitFishingWaterX + 2, {}, 0, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.x * 10 + c.press);
    const Seen s = Fish(c.press, c.x);
    RestoreMachine();
    EXPECT_EQ(s.castAt >= 0, c.cast);
    EXPECT_GE(s.endAt, 0) << "the event ended";
    EXPECT_EQ(Scripts(s.chain), c.scripts);
    EXPECT_EQ(s.catches, 0u);
    EXPECT_EQ(s.late, c.late);
    EXPECT_EQ(s.exState, 0u);
    EXPECT_TRUE(s.moved);
  }
}

// Sweet scent from the saved tile (no grass: nothing comes): from an item
// (common event 3) or a party creature (field move 8), in clear weather the
// tint rises over 24 frames, holds 30 and falls over 24, then script 10131;
// in other weather no tint and script 10132.
TEST_F(Fishing, SweetScentTintsTheScreenOnlyInClearWeather) {
  // {from an item, weather, the script it ends with}
  const struct {
    bool fromItem;
    u8 weather;
    const char *script;
  } cases[] = {{true, 0, "script 10131"}, {false, 0, "script 10131"}, {true, 1, "script 10132"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.fromItem * 10 + c.weather);
    const auto &sounds = m1_print_stream_test::g_sounds;
    m1_print_stream_test::g_sounds.clear();
    gChain.clear();
    int tintAt = -1, endAt = -1, frames = 0;
    GSYS *system = nullptr;
    ContinueIntoTheField(
        [&](GSYS *gsys) {
          system = gsys;
          m1_field_encount_test::gChainOn = true;
          Field *field = (Field *)GSYS_GetField(gsys);
          SetNowWeather(GSYS_GetGameData(gsys), c.weather);
          GSYS_SetNowEvent(gsys, c.fromItem ? CallFieldCommonEventFunc(3, gsys, field)
                                            : EventSweetScent_CreateFromPartySlot(gsys, field, 0));
        },
        0,
        [&] {
          if (!system || endAt >= 0) return endAt >= 0;
          frames++;
          if (tintAt < 0 && std::count(sounds.begin(), sounds.end(), 1667u)) tintAt = frames;
          if (!GSYS_GetNowEvent(system) && frames > 1) endAt = frames;
          return frames > 1000;
        });
    m1_field_encount_test::gChainOn = false;
    const std::vector<std::string> scripts = Scripts(gChain);
    RestoreMachine();
    EXPECT_GE(endAt, 0) << "the event ended";
    EXPECT_EQ(scripts, std::vector<std::string>{c.script});
    EXPECT_EQ(tintAt >= 0, c.weather == 0);
    // The field's frames come every other pass.
    if (c.weather == 0) {
      EXPECT_GE(endAt - tintAt, 2 * (24 + 30 + 24));
      EXPECT_LE(endAt - tintAt, 2 * (24 + 30 + 24) + 12) << endAt - tintAt;
    }
  }
}

}  // namespace m1_field_fishing_test
