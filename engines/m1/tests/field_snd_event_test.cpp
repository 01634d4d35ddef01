// The field's music events in the running game: an entry event calls them
// one after another as field code does and resumes when each ends; what the
// music is then, and in how many frames each ended.
#include <string>
#include <vector>

#include "m1_sound_test.h"
#include "m1/field_snd.h"
#include "m1/field_snd_event.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/game_system.h"

using namespace QZ_NS;

namespace m1_field_snd_event_test {

int gPass = 0;
struct Step {
  int calledAt = 0;
  std::string seen;
};
std::vector<Step> gSteps;

std::string Seen(FieldSnd *f) {
  return "state " + std::to_string(f->state) + " bgm " + std::to_string(f->currentBGM) + " depth " +
         std::to_string(f->pushDepth) + " pushed " + std::to_string(f->pushedBGM) + " queued " +
         std::to_string(FieldSnd_GetCommandCountByID(f, FSND_CMD_POP) + FieldSnd_GetCommandCountByID(f, FSND_CMD_PUSH)) +
         " playing " + std::to_string(QJL_SndBGMGetID());
}

// Each call but the first records what the last event left and how many
// frames it took, then calls the next.
int Entry(GameEvent *event, int *state, void *) {
  GSYS *gsys = GameEvent_GetGameSystem(event);
  auto *f = (FieldSnd *)GameData_GetFieldSoundSystem(GSYS_GetGameData(gsys));
  if (*state > 0) {
    gSteps.back().calledAt = gPass - gSteps.back().calledAt;
    gSteps.back().seen = Seen(f);
  }
  GameEvent *next = nullptr;
  switch ((*state)++) {
    case 0:
      next = EventBGMPlay_Create(gsys, m1kit::kSndBgmC);
      break;
    case 1:
      next = EventBGMPopAll_Create(gsys, 0);
      break;
    case 2:
      next = EventBattleBGMPlay_Create(gsys, m1kit::kSndBgmB);
      break;
    case 3:
      next = EventBGMFadePop_Create(gsys);
      break;
    case 4:
      next = EventBGMFadeWait_Create(gsys);
      break;
    case 5:
      next = EventWaitFieldSound_Create(gsys);
      break;
    case 6:
      next = EventWaitFieldSound_Create(gsys);
      break;
    case 7:
      next = EventBGMFadeStop_Create(gsys, 0);
      break;
    default:
      return GAME_EVENT_FINISHED;
  }
  gSteps.push_back({gPass, ""});
  GameEvent_ChainNext(event, next);
  return GAME_EVENT_CONTINUE;
}
GameEvent *MakeEntry(GSYS *gsys, void *) { return GameEvent_Create(gsys, nullptr, Entry, 0); }

class FieldSoundEvents : public m1test::M1SoundTest {
 protected:
  void SetUp() override {
    M1SoundTest::SetUp();
    gSteps.clear();
    gPass = 0;
  }
};

TEST_F(FieldSoundEvents, CarryOutTheirRequestsAndEndWhenTheMusicIsReady) {
  ASSERT_TRUE(RunNewGame(MakeEntry, 800, &gPass));
  EXPECT_EQ(m1test::ResetCaught::Seen(), "0 GameSystem_End");
  ASSERT_EQ(gSteps.size(), 8u);
  const std::string b = std::to_string(m1kit::kSndBgmB), c = std::to_string(m1kit::kSndBgmC);
  const std::vector<std::pair<int, std::string>> expected = {
      // Play from rest: the fade-out is refused in Init, C plays; ends on the second call.
      {2, "state 1 bgm " + c + " depth 0 pushed 0 queued 0 playing " + c},
      // Popping all with nothing pushed sends nothing.
      {2, "state 1 bgm " + c + " depth 0 pushed 0 queued 0 playing " + c},
      // The battle music over the pushed field music.
      {0, "state 1 bgm " + b + " depth 1 pushed " + c + " queued 0 playing " + b},
      // The pop (30 frames out, 60 in) is sent and the event ends; the
      // next waits until the pop is done, which it is while C fades in.
      {2, "state 6 bgm " + b + " depth 1 pushed " + c + " queued 0 playing " + b},
      {0, "state 7 bgm " + c + " depth 0 pushed " + c + " queued 0 playing " + c},
      // Waiting for the music to settle takes the fade-in.
      {60, "state 1 bgm " + c + " depth 0 pushed " + c + " queued 0 playing " + c},
      // No change running: ends on the second call.
      {2, "state 1 bgm " + c + " depth 0 pushed " + c + " queued 0 playing " + c},
      // Faded out and released: nothing pushed, nothing current, the music stopped.
      {0, "state 0 bgm 0 depth 0 pushed 0 queued 0 playing 0"},
  };
  for (size_t i = 0; i < expected.size(); i++) {
    if (expected[i].first) {
      EXPECT_EQ(gSteps[i].calledAt, expected[i].first) << "event " << i;
    }
    if (!expected[i].second.empty()) {
      EXPECT_EQ(gSteps[i].seen, expected[i].second) << "event " << i;
    }
  }
}

} // namespace m1_field_snd_event_test
