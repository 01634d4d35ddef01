// The battle video frame, started by an event of the continued game.
#include <vector>

#include "m1_continued.h"
#include "host/ovl.h"
#include "m1/battle_video.h"
#include "m1/game_system.h"
#include "m1/proc.h"

using namespace QZ_NS;

namespace m1_battle_video_test {

using ContinuedBattleVideo = m1test::ContinuedGame;

// Runs the battle video process from an event and records which of its two overlays come in, and
// in what order. The event queues the process on its first call, samples the overlays on each
// later one, and finishes once the process has started and is no longer current. Everything is
// kept in gVideo, so the parameter handed to the process outlives the call that queued it.
struct VideoRun {
  bool started = false, done = false;
  BattleVideoParam param{};
  std::vector<u32> loads;  // each login or recorder overlay as it came in
  bool was115 = false, was187 = false;
};
VideoRun gVideo;

bool Running(GSYS *gsys) {
  return gsys->procMgr->current && gsys->procMgr->current->funcs == &BATTLE_VIDEO_PROC_FUNCTIONS;
}

int WatchBattleVideo(GameEvent *event, int *seq, void *) {
  GSYS *gsys = GameEvent_GetGameSystem(event);
  if (*seq == 0) {
    gVideo.param = {GSYS_GetGameData(gsys), 1};
    GSYS_QueueProc(gsys, -1, &BATTLE_VIDEO_PROC_FUNCTIONS, &gVideo.param);
    *seq = 1;
    return GAME_EVENT_CONTINUE;
  }
  const bool in115 = PortOvl_IsLoaded(BATTLE_VIDEO_LOGIN_OVERLAY), in187 = PortOvl_IsLoaded(BATTLE_VIDEO_RECORDER_OVERLAY);
  // Only a change from out to in is recorded, so an overlay that stays for many calls counts once,
  // and the login overlay's return adds a third entry.
  if (in115 && !gVideo.was115) gVideo.loads.push_back(BATTLE_VIDEO_LOGIN_OVERLAY);
  if (in187 && !gVideo.was187) gVideo.loads.push_back(BATTLE_VIDEO_RECORDER_OVERLAY);
  gVideo.was115 = in115, gVideo.was187 = in187;
  if (Running(gsys)) {
    gVideo.started = true;
    return GAME_EVENT_CONTINUE;
  }
  // Until the queued process has been seen running, its absence means that it has yet to start,
  // not that it has ended.
  if (!gVideo.started) return GAME_EVENT_CONTINUE;
  gVideo.done = true;
  return GAME_EVENT_FINISHED;
}
GameEvent *MakeWatchBattleVideo(GSYS *gsys, void *) { return GameEvent_Create(gsys, nullptr, WatchBattleVideo, 0); }

TEST_F(ContinuedBattleVideo, TheLoginTheRecorderAndTheLogoutRunInTurn) {
  m1test::WriteSavedGame(m1test::SavedGame());
  gVideo = VideoRun{};
  Continue(MakeWatchBattleVideo, [] { return gVideo.done; });
  ASSERT_TRUE(gVideo.done);
  EXPECT_EQ(gVideo.loads,
            (std::vector<u32>{BATTLE_VIDEO_LOGIN_OVERLAY, BATTLE_VIDEO_RECORDER_OVERLAY, BATTLE_VIDEO_LOGIN_OVERLAY}));
  EXPECT_FALSE(PortOvl_IsLoaded(BATTLE_VIDEO_LOGIN_OVERLAY));
  EXPECT_FALSE(PortOvl_IsLoaded(BATTLE_VIDEO_RECORDER_OVERLAY));
}

}  // namespace m1_battle_video_test
