// The field sound in the running game: the game data's controller, updated
// by the game system each frame, serves an entry event's requests through
// the sound layer: a zone's music prepared paused and faded in, a change to
// the music already playing discarded, a push, a change and a pop with the
// music predicted before they run, the zone overrides and trainer music from
// the kit's tables, the fader ducked, and a release.
#include <string>
#include <vector>

#include "m1_sound_test.h"
#include "m1/event_work.h"
#include "m1/field_snd.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/game_system.h"
#include "m1/snd.h"
#include "m1kit.h"

using namespace QZ_NS;

namespace m1_field_snd_test {

// What the entry event saw, outside the machine memory.
struct SoundRun {
  std::vector<std::string> log;
  s32 nowBeforeQueue = -1, stackAfterPush = -1, nowWithQueue = -1;
  s32 overrideOn = 0, overrideOff = 0, cycleBGM = 0;
  BOOL overriden = FALSE;
  u16 eye3 = 0, eye7 = 0, eyeAfterEnd = 0, eyeUnlisted = 0;
  BOOL residentWhileLoading = FALSE, ownPlayerWhileLoading = TRUE, musicAWhileLoading = TRUE;
  u8 duckedVolume = 0;
  s32 releasedState = -1, releasedBGM = -1;
  u16 bgmAfterRelease = 0xFFFF;
  int frames = 0, duckFrame = 0;
};
SoundRun gRun;

std::string Seen(FieldSnd *f) {
  return "state " + std::to_string(f->state) + " bgm " + std::to_string(f->currentBGM) + " depth " +
         std::to_string(f->pushDepth) + " playing " + std::to_string(QJL_SndBGMGetID());
}

// Each step issues its requests once the controller rests.
int Entry(GameEvent *event, int *state, void *) {
  GameData *gd = GSYS_GetGameData(GameEvent_GetGameSystem(event));
  auto *f = (FieldSnd *)GameData_GetFieldSoundSystem(gd);
  if (++gRun.frames > 600) return GAME_EVENT_FINISHED;
  if (*state > 0 && FieldSnd_IsBusy(f)) return GAME_EVENT_CONTINUE;
  if (*state > 0 && *state < 7) gRun.log.push_back(Seen(f));
  switch ((*state)++) {
    case 0:
      FieldSnd_SetZoneBGM(f, gd, 40, 0);  // prepared: loaded, started, paused
      break;
    case 1:
      FieldSnd_FadeInImmediate(f, gd);
      break;
    case 2:
      FieldSnd_ChangeZoneBGM(f, gd, 40);  // already playing
      gRun.log.push_back(Seen(f) + (FieldSnd_IsBusy(f) ? " busy" : ""));
      break;
    case 3:
      gRun.nowBeforeQueue = FieldSnd_GetNowBGM(f);
      FieldSnd_SendRequest(f, FSND_CMD_PUSH, 0, 0, 0);
      gRun.stackAfterPush = FieldSnd_BGMGetStackIndex(f);
      FieldSnd_SendRequest(f, FSND_CMD_CHANGE, m1kit::kSndBgmB, 0, 0);
      FieldSnd_SendRequest(f, FSND_CMD_POP, 0, 0, 0);
      gRun.nowWithQueue = FieldSnd_GetNowBGM(f);
      break;
    case 4: {
      EventWork *ew = GameData_GetEventWork(gd);
      EventWork_FlagSet(ew, m1kit::kFieldSndOverrideFlag);
      gRun.overrideOn = GetZoneBGMOverrideID(gd, 1);
      gRun.overriden = GameData_IsZoneBGMOverriden(gd, 1);
      gRun.cycleBGM = GetMapBGMIDByPlayerState(gd, 1, 0);
      EventWork_FlagReset(ew, m1kit::kFieldSndOverrideFlag);
      gRun.overrideOff = GetZoneBGMOverrideID(gd, 1);
      gRun.eye3 = GetTrainerClassEyeBGMID(3);
      gRun.eye7 = GetTrainerClassEyeBGMID(7);
      gRun.eyeAfterEnd = GetTrainerClassEyeBGMID(9);
      gRun.eyeUnlisted = GetTrainerClassEyeBGMID(50);
      gRun.residentWhileLoading = FieldSnd_CanPlaySeqWhileLoading(m1kit::kSndSeResident);
      gRun.ownPlayerWhileLoading = FieldSnd_CanPlaySeqWhileLoading(m1kit::kSndSeOwnPlayer);
      gRun.musicAWhileLoading = FieldSnd_CanPlaySeqWhileLoading(m1kit::kSndBgmA);
      FieldSnd_ChangeZoneBGM(f, gd, 1);
      break;
    }
    case 5:
      FieldSnd_DuckVolume(f, nullptr);
      gRun.duckFrame = gRun.frames;
      break;
    case 6:
      return GAME_EVENT_CONTINUE;
    case 7:
      if (gRun.frames < gRun.duckFrame + 8) {
        (*state)--;
        return GAME_EVENT_CONTINUE;
      }
      gRun.duckedVolume = PlayerVolumeFader_CalcVolume(f->fader);
      FieldSnd_Release(f, gd);
      gRun.releasedState = f->state;
      gRun.releasedBGM = f->currentBGM;
      gRun.bgmAfterRelease = QJL_SndBGMGetID();
      return GAME_EVENT_FINISHED;
    default:
      return GAME_EVENT_FINISHED;
  }
  return GAME_EVENT_CONTINUE;
}
GameEvent *MakeEntry(GSYS *gsys, void *) { return GameEvent_Create(gsys, nullptr, Entry, 0); }

class FieldSoundRun : public m1test::M1SoundTest {
 protected:
  void SetUp() override {
    M1SoundTest::SetUp();
    gRun = SoundRun{};
  }
};

TEST_F(FieldSoundRun, ServesTheGamesRequestsFrameByFrame) {
  int passes = 0;
  ASSERT_TRUE(RunNewGame(MakeEntry, 800, &passes));
  EXPECT_EQ(m1test::ResetCaught::Seen(), "0 GameSystem_End");
  const std::string b = std::to_string(m1kit::kSndBgmB), c = std::to_string(m1kit::kSndBgmC);
  const std::vector<std::string> expected = {
      // Prepared: zone 40's music started and left paused in Idle.
      "state 2 bgm " + c + " depth 0 playing " + c,
      // Faded in.
      "state 1 bgm " + c + " depth 0 playing " + c,
      // The same music again is discarded in the frame it is taken, with no reload.
      "state 1 bgm " + c + " depth 0 playing " + c + " busy",
      "state 1 bgm " + c + " depth 0 playing " + c,
      // Push, change to B, pop: C again, unpushed.
      "state 1 bgm " + c + " depth 0 playing " + c,
      // The zone border into zone 1 (no override now) changes to B.
      "state 1 bgm " + b + " depth 0 playing " + b,
      // Ducking moves only the fader.
      "state 1 bgm " + b + " depth 0 playing " + b,
  };
  EXPECT_EQ(gRun.log, expected);
  EXPECT_EQ(gRun.nowBeforeQueue, (s32)m1kit::kSndBgmC);
  EXPECT_EQ(gRun.stackAfterPush, 1);
  EXPECT_EQ(gRun.nowWithQueue, (s32)m1kit::kSndBgmC) << "the pop brings back what the push saved";
  EXPECT_EQ(gRun.overrideOn, (s32)m1kit::kSndBgmC);
  EXPECT_TRUE(gRun.overriden);
  EXPECT_EQ(gRun.cycleBGM, (s32)m1kit::kSndBgmC);
  EXPECT_EQ(gRun.overrideOff, -1);
  EXPECT_EQ(gRun.eye3, 1001);
  EXPECT_EQ(gRun.eye7, 1033);
  EXPECT_EQ(gRun.eyeAfterEnd, 1114) << "rows past class 105 are not read";
  EXPECT_EQ(gRun.eyeUnlisted, 1114);
  EXPECT_TRUE(gRun.residentWhileLoading);
  EXPECT_FALSE(gRun.ownPlayerWhileLoading) << "not in the song list";
  EXPECT_FALSE(gRun.musicAWhileLoading) << "listed, but not in memory";
  EXPECT_EQ(gRun.duckedVolume, 64);
  EXPECT_EQ(gRun.releasedState, FSND_STATE_INIT);
  EXPECT_EQ(gRun.releasedBGM, 0);
  EXPECT_EQ(gRun.bgmAfterRelease, 0) << "stopped at once";
}

} // namespace m1_field_snd_test
