// Music players at game speed: the tempo ratio sent for music players is
// divided by the factor, restored at factor 1, and a new start on a music
// player is slowed at once.
#include <gtest/gtest.h>

#include <vector>

#include "hw/sim_pxi.h"
#include "hw/sim_pxi_testing.h"
#include "hw/sim_snd.h"
#include "snd/snd.h"
#include "testsupport/machine_fixture.h"

namespace {

struct Sent {
  u32 id;
  u64 arg[4];
};

// Which driver player carries music and its tempo ratio live in machine
// memory: put back as the program started before every case.
class SndMusic : public MachineMemoryTest {
 protected:
  void SetUp() override {
    MachineMemoryTest::SetUp();
    SIM_pxiInit();
    SIM_PxiTakeSent();
    SND_CommandInit();
    Drain();
  }
  void TearDown() override {
    SIM_Snd_SetMusicSlow(1);
    Drain();
  }
  // The commands flushed since the last call, and the driver's answer.
  static std::vector<Sent> Drain() {
    SND_FlushCommand(SND_COMMAND_NOBLOCK);
    std::vector<Sent> out;
    for (const SIM_PxiMessage &m : SIM_PxiTakeSent()) {
      if (m.tag != PXI_FIFO_TAG_SOUND || !m.data) continue;
      for (const SNDCommand *c = (const SNDCommand *)(uintptr_t)m.data; c; c = c->next)
        out.push_back(Sent{c->id, {c->arg[0], c->arg[1], c->arg[2], c->arg[3]}});
      SNDi_SharedWork->finishCommandTag++;
    }
    while (SND_RecvCommandReply(SND_COMMAND_NOBLOCK)) {
    }
    return out;
  }
  // The tempo ratios sent, as (player, ratio).
  static std::vector<std::pair<int, int>> Ratios(const std::vector<Sent> &s) {
    std::vector<std::pair<int, int>> r;
    for (const Sent &c : s)
      if (c.id == SND_COMMAND_PLAYER_PARAM && c.arg[1] == 26) r.push_back({(int)c.arg[0], (int)c.arg[2]});
    return r;
  }
};

TEST_F(SndMusic, RatiosOfMusicPlayersAreDividedByTheFactor) {
  EXPECT_EQ(SIM_Snd_MusicPlayerMask(), 0x41u);
  SIM_Snd_SeqPlayerAssign(2, 6);  // a music player
  SIM_Snd_SeqPlayerAssign(3, 1);  // a sound effect
  const struct {
    int factor, ratio, want;
  } cases[] = {{3, 256, 85}, {4, 1, 1}, {2, 200, 100}, {1, 200, 200}};
  for (const auto &c : cases) {
    SIM_Snd_SetMusicSlow(c.factor);
    Drain();
    SND_SetPlayerTempoRatio(2, c.ratio);
    SND_SetPlayerTempoRatio(3, c.ratio);
    const auto r = Ratios(Drain());
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], std::make_pair(2, c.want)) << c.factor << " " << c.ratio;
    EXPECT_EQ(r[1], std::make_pair(3, c.ratio)) << "a sound effect keeps the game's pace";
  }
}

TEST_F(SndMusic, TheFactorsChangeIsPushedAndAStartIsSlowedAtOnce) {
  SIM_Snd_SeqPlayerAssign(0, 0);
  SND_SetPlayerTempoRatio(0, 200);
  Drain();
  SIM_Snd_SetMusicSlow(2);
  EXPECT_EQ(Ratios(Drain()), (std::vector<std::pair<int, int>>{{0, 100}}));
  SIM_Snd_SetMusicSlow(1);
  EXPECT_EQ(Ratios(Drain()), (std::vector<std::pair<int, int>>{{0, 200}})) << "restored in full";
  SIM_Snd_SetMusicSlow(4);
  Drain();
  static u8 seq[4], bank[4];
  SND_StartSeq(0, seq, 0, bank);
  const std::vector<Sent> s = Drain();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].id, (u32)SND_COMMAND_START_SEQ);
  EXPECT_EQ(Ratios(s), (std::vector<std::pair<int, int>>{{0, 64}})) << "the new sequence starts slowed";
}

}  // namespace
