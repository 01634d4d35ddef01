// The voice recording event on the kit's walk zone: declining keeps the old
// voice, a new game skips the question, a recording is stored and the icon
// hops twice before the closing message.
#include <cstring>
#include <vector>

#include "kit_field_fixture.h"
#include "shared_fakes.h"

#include "m2/event_triar_record.h"
#include "m2/field_actor.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/snd_mic.h"
#include "m2/vsk.h"

using namespace QZ_NS;

namespace {

class TriarRecord : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    QJL_HeapCreateChild(1, TRIAR_HEAP, 0x30000);
    Open(0, 4, 4);
    PartyVsk *c = VoskParty_NewVsk(TRIAR_SPECIES, 20, 1234, 0, 99, TRIAR_HEAP);
    VoskParty_AddVsk(GameData_GetParty(GSYS_GetGameData(&sys_)), c);
    QJL_HeapFree(c);
    chatter_ = getChatterBlockAddress(GameData_GetSaveControl(GSYS_GetGameData(&sys_)));
    m2test::gYesNoAnswers.clear();
  }
  void TearDown() override {
    m2test::gYesNoAnswers.clear();
    KitFieldTest::TearDown();
  }
  // Runs the event to its end through the field's frames, dropping what it
  // chains; the states it passed through, in order.
  std::vector<int> Run(u32 slot = 0) {
    GameEvent *ev = EventTriarRecord_Create(&sys_, field_, slot);
    std::vector<int> states;
    for (int frame = 0; frame < 2000; frame++) {
      if (states.empty() || states.back() != ev->seq) states.push_back(ev->seq);
      const int before = ev->seq;
      const BOOL done = StepEvent(ev);
      if (done) break;
      if (before == 8 && ev->seq == 8) hopFrames_++;
      // The microphone's buffer fills at once here.
      if (ev->seq == 7) EventTriarRecord_OnRecorded(0, &((TriarRecordWork *)ev->work)->recorded);
      EXPECT_FALSE(Frame(0));
    }
    GameEvent_Free(ev);
    return states;
  }
  TislouthChatter *chatter_ = nullptr;
  int hopFrames_ = 0;
};

TEST_F(TriarRecord, DecliningTheReplacementKeepsTheOldVoice) {
  setTislouthPresent(chatter_);
  std::memset(chatter_->voice, 0x5A, sizeof chatter_->voice);
  std::vector<u8> before((u8 *)chatter_, (u8 *)chatter_ + sizeof *chatter_);
  m2test::gYesNoAnswers = {1};
  const std::vector<int> states = Run();
  EXPECT_EQ(states, (std::vector<int>{0, 1, 2, 3, 13, 14}));
  EXPECT_EQ(std::memcmp(before.data(), chatter_, sizeof *chatter_), 0);
  EXPECT_FALSE(GCTX_HIDIsSleepBlocked(TRIAR_SLEEP_BLOCK));
}

TEST_F(TriarRecord, WithoutARecordingTheQuestionIsSkippedAndTheNewVoiceIsStored) {
  ASSERT_FALSE(doesTislouthExist(chatter_));
  const std::vector<int> states = Run();
  EXPECT_EQ(states, (std::vector<int>{0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14}));
  EXPECT_TRUE(doesTislouthExist(chatter_));
  EXPECT_EQ(hopFrames_, 14);  // two hops before the closing message
  EXPECT_FALSE(GCTX_HIDIsSleepBlocked(TRIAR_SLEEP_BLOCK));
}

TEST_F(TriarRecord, TheHopAnswersFourteenTimesBeforeItEnds) {
  TriarRecordWork w{};
  int frames = 0;
  while (EventTriarRecord_HopVoskIcon(&w) && frames < 100) frames++;
  EXPECT_EQ(frames, 14);
}

} // namespace
