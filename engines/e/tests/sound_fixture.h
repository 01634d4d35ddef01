// The sound cases: the layer started over a small archive of their own at
// the path the kit's ROM names, the driver answered by the test runner, and
// the failed internal checks counted.
#pragma once
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "qvssnd/qvssnd_testing.h"
#include "romfix/sndfix.h"

#include "e/sound.h"
#include "e/sound_bgm.h"
#include "e_test.h"
#include "ekit.h"

namespace etest {

extern u32 gAsserts;
extern bool gVoiceChat;

// Sequences: a cry (player 0), two field musics (player 1, bank 702), a
// music (player 7), an effect (player 3, volume 100), one on player 9 and a
// field music on bank 700; past them the older console's versions of the
// music, the field music and the effect (ekit::kRetroSeqRows), the page
// effects, another effect and a fanfare. Group 0, resident, holds bank 0 and the cry;
// groups 1-15 each a bank file of their own (710 + the group).
enum : u16 { kCry = 1, kField = 2, kOtherField = 3, kMusic = 4, kEffect = 5, kPlayer9 = 6, kNoBankField = 7 };
enum : u16 { kFieldBank = 702, kSeqs = 8, kGroupBank0 = 710 };
enum : u16 { kPageSe = 1500, kPageSe2 = 1501, kOtherSe = 1502, kFanfare = 1503 };

inline romfix::SndArcSpec SoundSpec() {
  romfix::SndArcSpec s;
  s.players.resize(10);
  for (auto &p : s.players) p = {1, 0xFFFF, 0, false};
  const romfix::Bytes notes = {0x81, 0, 0x3C, 127, 0x7F, 0xFF};
  s.files = {romfix::SndSeqFile(notes), romfix::SndBank({}, {0, 0, 0, 0})};
  s.seqs.resize(kSeqs);
  s.seqs[0].absent = true;
  const uint8_t players[kSeqs] = {0, 0, 1, 1, 7, 3, 9, 1};
  const uint16_t banks[kSeqs] = {0, 0, kFieldBank, kFieldBank, 0, 0, 0, 700};
  const uint8_t volumes[kSeqs] = {0, 90, 80, 80, 110, 100, 100, 80};
  for (int i = 1; i < kSeqs; i++) s.seqs[size_t(i)] = {0, banks[i], volumes[i], 64, 64, players[i], false};
  auto put = [&](uint32_t n, romfix::SndArcSpec::Seq seq) {
    if (s.seqs.size() <= n) s.seqs.resize(n + 1u, romfix::SndArcSpec::Seq{0, 0, 0, 0, 0, 0, true});
    s.seqs[n] = seq;
  };
  // The older console's versions, on bank 701 like every one of them.
  for (const auto &row : ekit::kRetroSeqRows) put(row[1], {0, QZ_NS::SOUND_BANK_RETRO, 80, 64, 64, players[row[0]], false});
  // The page effects, another effect and a fanfare (player 2).
  for (uint32_t n : {kPageSe, kPageSe2, kOtherSe}) put(n, {0, 0, 100, 64, 64, 3, false});
  put(kFanfare, {0, 0, 100, 64, 64, 2, false});
  s.banks.resize(kGroupBank0 + 16);
  for (auto &b : s.banks) b.absent = true;
  for (uint32_t b : {0u, 700u, 701u, kFieldBank + 0u}) s.banks[b] = {1, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, false};
  s.groups.push_back({{1, 0xFF, 0}, {0, 1, kCry}});
  for (uint32_t g = 1; g < 16; g++) {
    s.files.push_back(romfix::SndBank({}, {0, 0, 0, 0}));
    s.banks[kGroupBank0 + g] = {uint32_t(s.files.size() - 1), {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, false};
    s.groups.push_back({{1, 0xFF, kGroupBank0 + g}});
  }
  return s;
}
inline romfix::Bytes SoundArchive() { return romfix::SndArchive(SoundSpec()); }

// The runner's answers to every command sent so far.
inline void SettleSound() {
  SND_FlushCommand(SND_COMMAND_BLOCK);
  for (int i = 0; i < 2000; i++) {
    while (SND_RecvCommandReply(SND_COMMAND_NOBLOCK)) {
    }
    if (SND_CountWaitingCommand() == 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}
// The sequence the handle's player plays, or -1.
inline int SeqOnHandle(u32 handle) { return QVS_SndPlayerGetSeqNo(QZ_NS::QJX_GetSoundHandle(handle)); }

class SoundTest : public ETest {
 protected:
  void SetUp() override {
    ETest::SetUp();
    ASSERT_TRUE(qvssndtest::UseRunner());
    const std::filesystem::path path(ekit::kSoundArchivePath);
    std::filesystem::create_directories(path.parent_path());
    const romfix::Bytes arc = Archive();
    std::ofstream(path, std::ios::binary).write((const char *)arc.data(), (std::streamsize)arc.size());
    options_ = 0;
    QZ_NS::InitSoundData(voice_, &options_);
    gAsserts = 0;
    gVoiceChat = false;
  }
  void TearDown() override {
    gVoiceChat = false;
    qvssndtest::UseDriver();
    ETest::TearDown();
  }
  virtual romfix::Bytes Archive() const { return SoundArchive(); }
  static QZ_NS::SoundWork *W() { return QZ_NS::GetSoundDataPointer(); }
  static int SeqOn(u32 handle) { return SeqOnHandle(handle); }
  static u32 Free() { return QVS_SndHeapGetFreeSize(W()->soundHeap); }
  // A sound frame each, and then the runner's answers to what it sent, so a
  // case reads the same state however late the link thread runs.
  static void Frames(int n) {
    for (int i = 0; i < n; i++) {
      QZ_NS::DoSoundUpdateFrame();
      Settle();
    }
  }
  static void Settle() { SettleSound(); }
  u8 voice_[1004] = {};
  u16 options_ = 0;
};

} // namespace etest
