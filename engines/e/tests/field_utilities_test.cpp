// The small services scripts share with the field, on the kit's continued
// map A: digit counts, the machine test, the professor's ratings, the
// party's leads and titans, and a person shaken and blinked by field tasks
// that the game's own loop runs.
#include <gtest/gtest.h>

#include <vector>

#include "e/field_message.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/map_object.h"
#include "e/party.h"
#include "e/services.h"
#include "e/voskel.h"
#include "e/window.h"
#include "continued_field.h"
#include "ekit.h"

using namespace QZ_NS;

namespace {

class FieldUtilities : public etest::ContinuedOnMapA {
 protected:
  Party *party() const { return SaveArray_Party_Get(fs_->saveData); }
  MapObject *Person() const {
    return MapObjectManager_GetFirstActiveObjectByID(fs_->mapObjectManager, ekit::kMapAPersonId);
  }
  // Runs `start` as the first step of a field task and the loop until the
  // field is idle again, `watch` after every pass; the passes it took.
  u32 RunTask(void (*start)(TaskManager *, MapObject *), const std::function<void()> &watch) {
    struct Env {
      void (*start)(TaskManager *, MapObject *);
      MapObject *object;
    };
    static Env env;
    env = {start, Person()};
    FieldSystem_CreateTask(fs_, [](TaskManager *task) -> BOOL {
      u32 *state = TaskManager_GetStatePtr(task);
      if ((*state)++ != 0) return TRUE;
      auto *e = static_cast<Env *>(TaskManager_GetEnvironment(task));
      e->start(task, e->object);
      return FALSE;
    }, &env);
    u32 passes = 0;
    for (; passes < 400 && fs_->task; passes++) MainLoopPass(), watch();
    return passes;
  }
};

TEST_F(FieldUtilities, DigitsMachinesRatingsAndStreaks) {
  const std::pair<u32, u32> digits[] = {{0, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {9999999, 7},
                                        {10000000, 8}, {99999999, 8}, {100000000, 1}, {0xFFFFFFFF, 1}};
  for (auto [value, count] : digits) EXPECT_EQ(CountDigits(value), count) << value;
  for (u32 item : {0u, 327u, 428u, 0x10000u + 327u}) EXPECT_FALSE(ItemIsTMOrHM((u16)item)) << item;
  for (u32 item : {328u, 400u, 427u, 0x10000u + 328u}) EXPECT_TRUE(ItemIsTMOrHM((u16)item)) << item;

  struct Rated {
    bool national;
    u32 count, complete;
    u16 message, bank;
  };
  const Rated rated[] = {{false, 0, 0, 28, 1194},     {false, 9, 0, 28, 1194},     {false, 10, 0, 29, 1194},
                         {false, 253, 1, 45, 1194},   {false, 254, 0, 22, 1199},   {false, 254, 1, 23, 1199},
                         {false, 0x10000, 0, 28, 1194}, {true, 100, 0, 46, 1194},  {true, 101, 0, 47, 1194},
                         {true, 483, 1, 56, 1194},    {true, 484, 0, 24, 1199},    {true, 484, 1, 25, 1199}};
  for (const Rated &r : rated) {
    u16 bank = 0;
    const u16 message = r.national ? GetKrothaNationalZuvRating(r.count, r.complete, &bank)
                                   : GetKrothaOlvarZuvRating(r.count, r.complete, &bank);
    EXPECT_EQ(message, r.message) << r.national << " " << r.count;
    EXPECT_EQ(bank, r.bank) << r.national << " " << r.count;
  }

  const std::pair<u32, u32> streaks[] = {{0, 0}, {1, 2}, {2, 4}, {3, 6}, {4, 8}, {6, 112}};
  for (auto [mode, stat] : streaks) EXPECT_EQ(BattleTower_GetRecordStreakStatIndex(mode), stat) << mode;
}

// The kit's party: species A then B, both with hit points.
TEST_F(FieldUtilities, TheLeadsSkipEggsAndTheFaintedAndTheTitansNeedEachSpecies) {
  Vren *first = Party_GetVrenByIndex(party(), 0);
  EXPECT_EQ(Save_GetPartyLead(fs_->saveData), 0u);
  EXPECT_EQ(Save_GetPartyLeadAlive(fs_->saveData), 0u);
  u32 hp = 0, egg = 1;
  SetVrenData(first, VREN_HP, &hp);
  EXPECT_EQ(Save_GetPartyLead(fs_->saveData), 0u);
  EXPECT_EQ(Save_GetPartyLeadAlive(fs_->saveData), 1u);
  SetVrenData(first, VREN_IS_EGG, &egg);
  EXPECT_EQ(Save_GetPartyLead(fs_->saveData), 1u);
  SetVrenData(Party_GetVrenByIndex(party(), 1), VREN_HP, &hp);
  EXPECT_EQ(Save_GetPartyLeadAlive(fs_->saveData), 0u) << "none alive reads slot 0";

  // The kit's titans are A, B and C: the party lacks C.
  EXPECT_FALSE(Save_PlayerHasAllTitansInParty(fs_->saveData));
  const u16 kept[TITANS] = {sTitans[0], sTitans[1], sTitans[2]};
  sTitans[2] = ekit::kSpeciesB;
  EXPECT_TRUE(Save_PlayerHasAllTitansInParty(fs_->saveData)) << "an egg's species counts";
  sTitans[1] = ekit::kSpeciesA, sTitans[2] = ekit::kSpeciesC;
  EXPECT_FALSE(Save_PlayerHasAllTitansInParty(fs_->saveData)) << "one species listed twice, another missing";
  std::copy(std::begin(kept), std::end(kept), sTitans);
}

// Nine degrees a frame: a cycle is 40 frames, the offset the rounded sine
// times the amplitude, zero again when the last cycle is done (its depth
// the person's renderer sets each frame).
TEST_F(FieldUtilities, AShakenPersonSwaysForItsCyclesThenStandsStill) {
  std::vector<VEC_Vec> offsets;
  const u32 passes = RunTask(
      [](TaskManager *task, MapObject *o) { FieldSystem_StartObjectShake(task, o, 2, 9, 2, 0); },
      [&] {
        VEC_Vec v;
        MapObject_CopyFacingVector(Person(), &v);
        offsets.push_back(v);
      });
  ASSERT_LT(passes, 400u) << "the shake never ended";
  ASSERT_GE(offsets.size(), 81u);
  u32 right = 0, left = 0, quarters = 0;
  for (const VEC_Vec &v : offsets) {
    EXPECT_EQ(v.y, 0);
    right += v.x > 0, left += v.x < 0;
    quarters += v.x == 2 * (1 << 12) || v.x == -2 * (1 << 12);
  }
  // Two cycles: 19 frames each way a cycle, the sine's top and bottom
  // (sin 90 is one unit) once each.
  EXPECT_EQ(right, 38u);
  EXPECT_EQ(left, 38u);
  EXPECT_EQ(quarters, 4u);
  EXPECT_EQ(offsets.back().x, 0);
}

// Two frames a phase, two toggles: shown 3 frames, hidden 3, shown 3, and
// the last flip (to hidden) never reaches the person.
TEST_F(FieldUtilities, ABlinkedPersonShowsFirstAndEndsShown) {
  std::vector<bool> hidden;
  const u32 passes = RunTask(
      [](TaskManager *task, MapObject *o) { FieldSystem_StartObjectBlink(task, o, 2, 2); },
      [&] { hidden.push_back(MapObject_GetFlags(Person()) & MAP_OBJ_HIDDEN); });
  ASSERT_LT(passes, 400u) << "the blink never ended";
  std::vector<bool> phases;
  for (bool h : hidden)
    if (phases.empty() || phases.back() != h) phases.push_back(h);
  EXPECT_EQ(phases, (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(hidden.back());
}

} // namespace

namespace {

// Kinds 0 and 1 leave room on the left for the wayfinding picture (the
// field sets up layer 3 only).
TEST_F(FieldUtilities, TheSignpostBoxMakesRoomForItsPicture) {
  struct Case {
    u32 kind, layer;
    u8 bg, x, width;
    u16 tile;
  };
  const Case cases[] = {{0, 3, 3, 9, 20, 567}, {1, 3, 3, 9, 20, 567}, {2, 3, 3, 2, 27, 567}, {5, 3, 3, 2, 27, 567}};
  for (const Case &c : cases) {
    Window w;
    InitWindow(&w);
    DialogBox_AddWindowToLayer3WithXOffset(fs_->bgConfig, &w, c.kind, c.layer);
    EXPECT_EQ(std::vector<u32>({w.bgId, w.x, w.y, w.width, w.height, w.paletteNum, w.baseTile}),
              std::vector<u32>({c.bg, c.x, 19, c.width, 4, 9, c.tile}))
        << "kind " << c.kind;
    RemoveWindow(&w);
  }
}

} // namespace
