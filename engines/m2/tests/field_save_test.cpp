// The plain save scripts call: written step by step, counted in the
// records, and its answer 1 only when the write went through.
#include "game_system_fixture.h"

#include "m2/field_save.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/record.h"
#include "m2/save_control.h"
#include "m2/zuridovu.h"

using namespace QZ_NS;

namespace {

class FieldSave : public m2test::GameSystemTest {};

TEST_F(FieldSave, WritesStepByStepAndAnswersWhetherTheWriteWentThrough) {
  struct Case {
    u32 card;
    u16 result;
  } cases[] = {{0, 1}, {1, 0}};
  GameData *gd = GSYS_GetGameData(&sys_);
  RecordBlock *records = (RecordBlock *)GameData_GetRecords(gd);
  for (const Case &c : cases) {
    const u32 saves = RecordGet(records, 1);
    u16 result = 0xAAAA;
    GameEvent *ev = EventSaveData_Create(&sys_, &result);
    m2test::gCardResult = c.card;
    int frames = 0;
    bool done = false;
    for (; frames < 20000 && !done; frames++) done = ev->callback(ev, &ev->seq, ev->work);
    m2test::gCardResult = 0;
    ASSERT_TRUE(done) << c.card;
    EXPECT_GT(frames, 6) << "one step a frame";
    EXPECT_EQ(result, c.result) << c.card;
    EXPECT_EQ(RecordGet(records, 1), saves + 1) << c.card;
    EXPECT_FALSE(GameData_CheckEventsPaused(gd)) << "the save has let go";
    GameEvent_Free(ev);
  }
}

TEST_F(FieldSave, AScriptWithoutAnAnswerSlotStillSaves) {
  GameEvent *ev = EventSaveData_Create(&sys_, nullptr);
  bool done = false;
  for (int i = 0; i < 20000 && !done; i++) done = ev->callback(ev, &ev->seq, ev->work);
  EXPECT_TRUE(done);
  EXPECT_GT(SaveControl_GetBytesWritten(SaveControlWork), 0u);
  GameEvent_Free(ev);
}

// While a film runs, the game data holds the studio's system: the studio
// saves, as a sub-event, in place of the plain write.
TEST_F(FieldSave, WhileAFilmRunsTheStudiosSaveTakesThePlainWritesPlace) {
  GameData *gd = GSYS_GetGameData(&sys_);
  *GameData_GetZuridovuSystemPtr(gd) = ZuridovuSystem_Create(GAMESYS_EVENT_HEAP);
  u16 result = 0xAAAA;
  GameEvent *ev = EventSaveData_Create(&sys_, &result);
  GSYS_SetNowEvent(&sys_, ev);
  EXPECT_FALSE(ev->callback(ev, &ev->seq, ev->work));
  EXPECT_EQ(ev->seq, 2) << "past the write";
  GameEvent *studio = GSYS_GetNowEvent(&sys_);
  EXPECT_NE(studio, ev) << "the studio's save runs first";
  GSYS_SetNowEvent(&sys_, nullptr);
  if (studio != ev) GameEvent_Free(studio);
  GameEvent_Free(ev);
  EXPECT_EQ(SaveControl_GetBytesWritten(SaveControlWork), 0u);
  ZuridovuSystem_Free((ZuridovuSystem *)*GameData_GetZuridovuSystemPtr(gd));
  *GameData_GetZuridovuSystemPtr(gd) = nullptr;
}

} // namespace
