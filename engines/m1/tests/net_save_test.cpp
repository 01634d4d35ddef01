// The synchronised save in the running game, without a link: every timing
// wait passes at once, so the save takes the game data's steps plus a
// random wait of 1 to 60 frames.
#include <cstring>
#include <filesystem>

#include "m1_field_run.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/net_save.h"
#include "m1/player_save.h"
#include "m1/save_control.h"

using namespace QZ_NS;

namespace m1_net_save_test {

struct SaveRun {
  NetSave *save = nullptr;
  int updates = 0, waits = 0, callbacks = 0;
  bool done = false;
};
SaveRun gRun;

void Counted(void *user) { ((SaveRun *)user)->callbacks++; }

// Steps the save a frame at a time, as a communication application does.
int SaveTogether(GameEvent *event, int *seq, void *) {
  GSYS *gsys = GameEvent_GetGameSystem(event);
  if (*seq == 0) {
    gRun.save = NetSave_CreateWithCallback(((Field *)GSYS_GetField(gsys))->heapId, GSYS_GetGameData(gsys), Counted,
                                           &gRun);
    *seq = 1;
  }
  gRun.updates++;
  const s32 before = gRun.save->counter;
  gRun.done = NetSave_Update(gRun.save);
  if (gRun.save->counter < before) gRun.waits++;
  if (!gRun.done) return GAME_EVENT_CONTINUE;
  NetSave_Free(gRun.save);
  return GAME_EVENT_FINISHED;
}

class NetSaveTest : public m1test::FieldRunTest {
 protected:
  // Continues the kit's save into its field and runs the save there.
  static void SaveOnTheField() {
    gRun = SaveRun{};
    const bool up = ContinueIntoTheField(
        [](GSYS *gsys) { GSYS_SetNowEvent(gsys, GameEvent_Create(gsys, nullptr, SaveTogether, 0)); }, 0,
        [] { return gRun.done; });
    ASSERT_TRUE(up) << "the field came up";
  }
};

TEST_F(NetSaveTest, WithoutALinkTheSaveEndsAfterTheGamesStepsAndARandomWait) {
  SaveOnTheField();
  EXPECT_TRUE(gRun.done);
  EXPECT_GE(gRun.waits, 1);
  EXPECT_LE(gRun.waits, 60);
  EXPECT_GE(gRun.callbacks, 1) << "called in the final stage";
}

} // namespace m1_net_save_test
