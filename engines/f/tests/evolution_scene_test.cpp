// The evolution scene over the field: a field task on the field's stack
// creates it as the start menu does (on its own heap), polls it each frame
// through the engine's frame loop with the player's keys and frees it.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "f/application.h"
#include "f/bag.h"
#include "f/evolution_scene.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/field_transition.h"
#include "f/heap.h"
#include "f/main.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/system.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f/voskel_moves.h"
#include "f/voskel_sprite.h"
#include "f/voskel_summary_screen.h"
#include "f/voskzuv.h"
#include "f/vosktch_save.h"


#include "fkit.h"
#include "party_menu_fixture.h"

using namespace QZ_NS;

namespace f_evolution_scene_test {

constexpr u32 kHeap = 73, kHeapSize = 0x30000;

struct Scene {
  bool ended = false;
  bool began = false;
  u32 flags = 0, method = 0;
  u16 target = fkit::kSpeciesEvolvedByItem;
  s32 slot = 0;
  std::vector<u32> states;
  std::function<void(EvolutionScene *)> watch;
  std::function<void(SaveData *)> prepare;
  EvolutionScene *scene = nullptr;
  // The field map finished first and started again after, as the start
  // menu runs the scene between its applications: the summary it may open
  // takes the room the map holds.
  bool withoutMap = false;
};
Scene gScene;

BOOL SceneTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  u32 *state = FieldTask_GetState(task);
  SaveData *save = fs->saveData;
  if (*state == 0 && gScene.withoutMap) {
    FieldTransition_FinishMap(task);
    *state = 1;
    return FALSE;
  }
  if (*state <= 1) {
    Heap_Create(3, kHeap, kHeapSize);
    Party *party = SaveData_GetParty(save);
    if (gScene.prepare) gScene.prepare(save);
    if (Party_GetCurrentCount(party) == 0) ftest::FillParty(party, 1, 1, HEAP_FIELD);
    gScene.scene = Evolution_Begin(party, Party_GetVoskelBySlotIndex(party, gScene.slot), gScene.target,
                                   SaveData_GetOptions(save), FALSE, SaveData_GetVoskzuv(save), SaveData_GetBag(save),
                                   SaveData_GetGameRecords(save), SaveData_GetVosktch(save), gScene.method,
                                   gScene.flags, kHeap);
    gScene.began = gScene.scene != nullptr;
    *state = 2;
    return FALSE;
  }
  if (*state == 3) {
    gScene.ended = true;
    return TRUE;
  }
  EvolutionScene *s = gScene.scene;
  if (s && (gScene.states.empty() || gScene.states.back() != s->state)) gScene.states.push_back(s->state);
  if (s && gScene.watch) gScene.watch(s);
  if (s && !Evolution_IsDone(s)) return FALSE;
  if (s) Evolution_Free(s);
  gScene.scene = nullptr;
  Heap_Destroy(kHeap);
  if (gScene.withoutMap) {
    FieldTransition_StartMap(task);
    *state = 3;
    return FALSE;
  }
  gScene.ended = true;
  return TRUE;
}

class EvolutionScenes : public ftest::PartyMenuFieldFixture {
 protected:
  void SetUp() override {
    PartyMenuFieldFixture::SetUp();
    gScene = Scene{};
    for (u32 archive : {4u, 12u, 14u, 38u, 94u}) UseKitFile(PathOf(archive).c_str());
  }
  void TearDown() override {
    gScene = Scene{};
    PartyMenuFieldFixture::TearDown();
  }
  void Run(const std::function<u32(EvolutionScene *)> &keys, u32 frames = 4000) {
    PlayOverTheField(
        SceneTask, nullptr, &gScene.ended, [&](u32) -> u32 { return gScene.scene ? keys(gScene.scene) : 0u; },
        nullptr, frames);
  }
};

u32 Species(Party *party, s32 slot) {
  return Voskel_GetValue(Party_GetVoskelBySlotIndex(party, slot), VOSKEL_VALUE_SPECIES, nullptr);
}

// A stone's evolution (flags 0) plays to its end: the creature takes the
// new species, its name follows the species and the index counts it; B
// changes nothing. With flags 1, B while the sprites exchange sizes stops
// it: the old sprite whole, the new one hidden, the creature untouched.
TEST_F(EvolutionScenes, TheChangePlaysToItsEndAndBStopsItOnlyWhereAllowed) {
  const struct {
    const char *what;
    u32 flags;
    bool evolves;
  } cases[] = {{"a stone, B pressed", 0, true}, {"a level-up, B pressed", 1, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    if (&c != cases) TearDown(), SetUp();
    gScene.flags = c.flags;
    s32 oldScale = -1, newHidden = -1;
    gScene.watch = [&](EvolutionScene *s) {
      if (s->state == 42) {
        oldScale = VoskelSprite_GetAttribute(s->oldSprite, VOSKEL_SPRITE_ATTR_SCALE_X);
        newHidden = VoskelSprite_GetAttribute(s->newSprite, VOSKEL_SPRITE_ATTR_HIDE);
      }
    };
    Run([](EvolutionScene *s) { return s->state == 8 ? (u32)PAD_BUTTON_B : 0u; });
    ASSERT_TRUE(gScene.ended);
    Party *party = SaveData_GetParty(sFieldSystem->saveData);
    const std::vector<u32> &st = gScene.states;
    EXPECT_EQ(Species(party, 0), c.evolves ? (u32)fkit::kSpeciesEvolvedByItem : 1u);
    EXPECT_EQ(std::find(st.begin(), st.end(), 41u) != st.end(), !c.evolves);
    EXPECT_EQ(st.back(), c.evolves ? 40u : 45u);
    EXPECT_EQ((bool)Voskzuv_HasCaughtSpecies(SaveData_GetVoskzuv(sFieldSystem->saveData), (u16)fkit::kSpeciesEvolvedByItem), c.evolves);
    if (!c.evolves) {
      EXPECT_EQ(oldScale, 256);
      EXPECT_EQ(newHidden, 1);
    }
  }
}

// The paired evolution's shell creature joins only with a standard ball in
// the bag and room in the party; the ball is used up.
TEST_F(EvolutionScenes, ThePairedEvolutionAddsTheShellCreatureWhenThereIsRoomAndABall) {
  const struct {
    u32 balls, members;
    bool joins;
  } cases[] = {{1, 1, true}, {0, 1, false}, {1, 6, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.balls) + " balls, " + std::to_string(c.members) + " members");
    if (&c != cases) TearDown(), SetUp();
    gScene.method = 13;
    gScene.prepare = [&](SaveData *save) {
      ftest::FillParty(SaveData_GetParty(save), c.members, 1, HEAP_FIELD);
      if (c.balls) Bag_TryAddItem(SaveData_GetBag(save), 4, (u16)c.balls, HEAP_FIELD);
    };
    Run([](EvolutionScene *) { return 0u; });
    ASSERT_TRUE(gScene.ended);
    SaveData *save = sFieldSystem->saveData;
    Party *party = SaveData_GetParty(save);
    EXPECT_EQ(Party_GetCurrentCount(party), c.members + (c.joins ? 1 : 0));
    if (c.joins) {
      EXPECT_EQ(Species(party, (s32)c.members), (u32)EVOLUTION_SHELL_SPECIES);
    }
    EXPECT_EQ(Bag_GetItemQuantity(SaveData_GetBag(save), 4, HEAP_FIELD), c.joins ? 0u : c.balls);
  }
}

// With four moves known, the new species' move is offered: No to forgetting
// asks whether to give up, and No to that offers it again; Yes gives it up
// and the scene ends with the moves kept. Leaving the summary without a
// slot counts as No to forgetting; so does a summary that finds no room
// beside the running field map and ends at once with one line.
TEST_F(EvolutionScenes, WithFourMovesNoAsksToGiveUpAndNoAgainOffersTheMoveOnceMore) {
  const struct {
    const char *what;
    std::vector<u32> answers;  // to each question, in turn: A yes, B no
    u32 offers, summaries;
    bool overTheMap;
  } cases[] = {
      {"no, no, no, yes", {PAD_BUTTON_B, PAD_BUTTON_B, PAD_BUTTON_B, PAD_BUTTON_A}, 2, 0, false},
      {"the summary left without a slot", {PAD_BUTTON_A, PAD_BUTTON_A}, 1, 1, false},
      {"the summary over the running map", {PAD_BUTTON_A, PAD_BUTTON_A}, 1, 0, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    if (&c != cases) TearDown(), SetUp();
    gScene.withoutMap = !c.overTheMap;
    gScene.prepare = [](SaveData *save) {
      Voskel *z = Voskel_New(HEAP_FIELD);
      Voskel_InitWith(z, fkit::kSpeciesMixed, fkit::kEvolvedMoveLevel, 10, TRUE, 0x00A0B0C0, OTID_SET, 0x12345678);
      Party_AddVoskel(SaveData_GetParty(save), z);
      Heap_Free(z);
    };
    size_t answered = 0;
    u32 summaries = 0;
    bool released = true, inSummary = false;
    testing::internal::CaptureStderr();
    Run([&](EvolutionScene *s) -> u32 {
      if (!released) return released = true, 0u;
      const bool summary = s->summaryApp && s->summaryApp->state == 2 && s->summaryApp->data &&
                           s->summaryApp->subState == SUMMARY_STATE_MOVE_CHOICE;
      if (summary && !inSummary) summaries++;
      inSummary = summary;
      const bool asked = (s->state == 21 || s->state == 35) && s->yesNoMenu && answered < c.answers.size();
      const u32 keys = summary ? (u32)PAD_BUTTON_B : asked ? c.answers[answered++] : 0u;
      released = keys == 0;
      return keys;
    });
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(gScene.ended);
    EXPECT_EQ(err.find("summary not opened: no room for its heap") != std::string::npos, c.overTheMap) << err;
    Voskel *z = Party_GetVoskelBySlotIndex(SaveData_GetParty(sFieldSystem->saveData), 0);
    EXPECT_EQ(answered, c.answers.size());
    EXPECT_EQ(std::count(gScene.states.begin(), gScene.states.end(), 20u), (long)c.offers) << "the question opened";
    EXPECT_EQ(summaries, c.summaries);
    EXPECT_EQ(Species(SaveData_GetParty(sFieldSystem->saveData), 0), (u32)fkit::kSpeciesEvolvedByItem);
    const std::vector<u32> kept = {22, 73, 75, 77};
    for (u32 m = 0; m < 4; m++) EXPECT_EQ(Voskel_GetValue(z, VOSKEL_VALUE_MOVE1 + m, nullptr), kept[m]) << m;
    EXPECT_EQ(gScene.states.back(), 40u);
  }
}

// No creature in the slot, or a target that is no species: one line, no
// scene, and the caller's poll ends at once.
TEST_F(EvolutionScenes, AMissingMemberOrASpeciesPastTheTableShowsNothing) {
  for (const auto &[slot, target] : std::vector<std::pair<s32, u16>>{{3, 3}, {0, 0}, {0, 600}}) {
    SCOPED_TRACE(std::to_string(slot) + " " + std::to_string(target));
    if (slot != 3) TearDown(), SetUp();
    gScene.slot = slot, gScene.target = target;
    Run([](EvolutionScene *) { return 0u; }, 200);
    EXPECT_TRUE(gScene.ended);
    EXPECT_FALSE(gScene.began);
    EXPECT_EQ(Species(SaveData_GetParty(sFieldSystem->saveData), 0), 1u);
  }
}

}  // namespace f_evolution_scene_test
