// The sound core's glue and capture hook: lists queued and waiting, driver
// information answered after its list, stuck waits released, and the ACST
// capture file's chunks, times and memory copies.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "bridge/acore_bridge.h"
#include "frontend/sim_audio.h"
#include "hw/sim_hw.h"
#include "pxi/pxi.h"
#include "hw/sim_pxi.h"
#include "sim7/snd7_testing.h"
#include "snd/snd.h"
#include "testsupport/capture.h"
#include "testsupport/temp_folder.h"
#include "testsupport/wait.h"

// Its own scope: the cases of a test program compile in batches.
namespace acore_glue_test {
namespace {

// Length of one frame in the core's cycles. Capture chunk times count in it from the capture's
// first frame, so a list sent at frame 110 of a capture from 100 carries 10 * kFrame.
constexpr u64 kFrame = 560190;

alignas(32) u8 sHeap[0x150000];

// The capture takes its frame numbers from this counter, so a case moves capture time by storing
// here; the core's own time moves only through Run.
void SetFrame(u32 f) { __atomic_store_n((u32 *)(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_VBLANK_COUNT), f, __ATOMIC_RELEASE); }

struct Chunk {
  std::string tag;
  std::vector<u8> data;
  // Timed chunks start with a 64-bit time. The information chunk is plain text and has none, so
  // this must not be asked of it. The copy avoids an unaligned read.
  u64 Time() const {
    u64 t = 0;
    std::memcpy(&t, data.data(), 8);
    return t;
  }
  // Offsets count from the chunk's data, past its tag and length. In a CMDS chunk 8 is the frame,
  // 12 the number of commands and 16 the first command's id; each command takes 20 bytes.
  u32 U32(size_t at) const {
    u32 v = 0;
    std::memcpy(&v, data.data() + at, 4);
    return v;
  }
};

std::vector<u8> ReadAll(const std::string &path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<u8>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

std::vector<Chunk> Chunks(const std::vector<u8> &b) {
  std::vector<Chunk> out;
  // The file's own header is 8 bytes, the first four of them "ACST".
  size_t at = 8;
  while (at + 8 <= b.size()) {
    u32 n;
    std::memcpy(&n, &b[at + 4], 4);
    Chunk c{std::string(b.begin() + at, b.begin() + at + 4), {}};
    c.data.assign(b.begin() + at + 8, b.begin() + at + 8 + n);
    out.push_back(c);
    // The stored length leaves out the padding to four bytes: 59 bytes of text move on by 8 + 60.
    at += 8 + ((n + 3) & ~3u);
  }
  return out;
}

// A list of game-side commands, linked in order.
struct List {
  std::vector<SNDCommand> c;
  List &Add(u32 id, u64 a0 = 0, u64 a1 = 0, u64 a2 = 0, u64 a3 = 0) {
    SNDCommand s{};
    s.id = id;
    s.arg[0] = a0, s.arg[1] = a1, s.arg[2] = a2, s.arg[3] = a3;
    c.push_back(s);
    return *this;
  }
  // Links are set only here, because push_back may move the commands and leave earlier pointers
  // dangling. The last command's next stays null from its initialisation. The address holds until
  // the next Add, and the List must outlive its Send.
  u64 Head() {
    for (size_t i = 0; i + 1 < c.size(); i++) c[i].next = &c[i + 1];
    return (u64)(uintptr_t)c.data();
  }
};

u64 P(const void *p) { return (u64)(uintptr_t)p; }

class AcoreGlue : public ::testing::Test {
 protected:
  TempFolder dir;
  // Capture and glue keep global state, so both are forgotten before and after each case. The
  // frame counter goes back to 0, which gives a capture without a range its start at frame 0.
  void SetUp() override {
    Snd7UseHeap(sHeap, sizeof sHeap);
    Snd7FillTables();
    acapture_forget_for_test();
    acglue_forget_for_test();
    SetFrame(0);
  }
  void TearDown() override {
    acapture_forget_for_test();
    acglue_forget_for_test();
    unsetenv("QZPORT_ACAPTURE");
  }
  void Live() {
    ASSERT_TRUE(acglue_backend()->Start(32768));
    ASSERT_NE(SIM_sndCaptureHook.load(), nullptr);
  }
  // The suffix carries the frame range, such as ",100-160", and is no part of the file's name; the
  // returned path is the file to read back.
  std::string Capture(const std::string &suffix = "") {
    const std::string path = dir / "a.acs";
    setenv("QZPORT_ACAPTURE", (path + suffix).c_str(), 1);
    acapture_init_from_env();
    return path;
  }
  // Needs Live or Capture first: the hook is null until one of them installs it.
  static void Send(List &l) { SIM_sndCaptureHook.load()(l.Head()); }
};

TEST_F(AcoreGlue, ListsBeyondTheQueueWaitAndMoveOnInOrder) {
  Live();
  // A command crosses the glue as five words, the id and four arguments.
  const u32 one[5] = {SND_COMMAND_MASTER_VOLUME, 100, 0, 0, 0};
  CaptureStderr();
  // The first 64 lists fill the queue. The 65th and 66th wait beyond it, and each of them prints
  // the count waiting so far.
  for (int i = 0; i < 66; i++) acglue_cmds(one, 1);
  const std::string err = CapturedStderr();
  ab_lock();
  EXPECT_EQ(ab_nqueue(), 64u);
  ab_unlock();
  EXPECT_NE(err.find("acore: the command queue is full, 1 lists wait for the next frame's step\n"), std::string::npos);
  EXPECT_NE(err.find("acore: the command queue is full, 2 lists wait for the next frame's step\n"), std::string::npos);
  char state[256];
  acglue_backend()->WaitStuck(state, sizeof state);
  EXPECT_NE(std::string(state).find("66 lists queued in all, 0 dropped, 66 waiting (2 beyond the queue)"),
            std::string::npos)
      << state;
  // A few frames of the core take every list, the waiting ones after the rest.
  s16 out[2048 * 2];
  // One Run returns at most 2048 stereo samples, so it repeats until it returns 0 for the target
  // time. Going frame by frame gives the waiting lists the steps at which they move into the
  // queue.
  for (u64 t = kFrame; t <= 8 * kFrame; t += kFrame)
    while (acglue_backend()->Run(t, out, 2048) > 0) {
    }
  acglue_backend()->WaitStuck(state, sizeof state);
  EXPECT_NE(std::string(state).find("(0 beyond the queue)"), std::string::npos) << state;
}

TEST_F(AcoreGlue, AListOf300CommandsArrivesWithItsFirst256) {
  Live();
  // Command 256 and command 300 each write the driver information somewhere.
  std::vector<u32> cmds(300 * 5, 0);
  // The filler commands leave the two marked places alone, so a change there can only come from
  // the driver information commands at index 255 and 299.
  for (int i = 0; i < 300; i++) cmds[5 * i] = SND_COMMAND_SURROUND_DECAY;
  const u32 kIn = 0x02300000, kOut = 0x02310000;
  cmds[5 * 255] = cmds[5 * 299] = SND_COMMAND_READ_DRIVER_INFO;
  cmds[5 * 255 + 1] = kIn;
  cmds[5 * 299 + 1] = kOut;
  ab_lock();
  // The mask turns a main memory address into an offset in the core's memory: 0x02300000 becomes
  // 0x300000. The 0xAA bytes show later whether anything was written.
  std::memset(ab_mem() + (kIn & 0x3FFFFF), 0xAA, 16);
  std::memset(ab_mem() + (kOut & 0x3FFFFF), 0xAA, 16);
  ab_unlock();
  acglue_cmds(cmds.data(), 300);
  s16 out[2048 * 2];
  while (acglue_backend()->Run(2 * kFrame, out, 2048) > 0) {
  }
  ab_lock();
  EXPECT_EQ(ab_nqueue(), 0u);
  EXPECT_NE(ab_mem()[kIn & 0x3FFFFF], 0xAA) << "the 256th command ran";
  EXPECT_EQ(ab_mem()[kOut & 0x3FFFFF], 0xAA) << "the 300th never arrived";
  ab_unlock();
}

TEST_F(AcoreGlue, DriverInformationIsAnsweredOnceItsListIsDone) {
  Live();
  // Static because the glue keeps both addresses after the calls return, until it is forgotten in
  // TearDown.
  static SNDSharedWork work;
  static u8 block[SND_DRIVER_INFO_SIZE];
  std::memset(block, 0xAA, sizeof block);
  acglue_shared(&work);
  acglue_info(block);
  s16 out[16];
  acglue_backend()->Run(0, out, 8);
  EXPECT_EQ(block[0], 0xAA) << "answered before its list finished";
  // The core's channel 2 links to channel 5; the finished tag reaches 1.
  const u32 workAt = 0x237D000, link = workAt + 5 * 84, tag = 1;
  acglue_mem(0x237D000 + 4544, &workAt, 4);
  acglue_mem(0x237D000 + 2 * 84 + 80, &link, 4);
  // The finished tag is written last, after the work area holds what the answer is to contain.
  acglue_mem(0x237F000, &tag, 4);
  acglue_backend()->Run(0, out, 8);
  void *self = nullptr, *chLink = nullptr;
  std::memcpy(&self, block + SND_DRIVER_INFO_WORK, sizeof self);
  std::memcpy(&chLink, block + 2 * 104 + 96, sizeof chLink);
  EXPECT_EQ(self, (void *)block);
  EXPECT_EQ(chLink, (void *)(block + 5 * 104));
  EXPECT_EQ(work.finishCommandTag, 1u);
}

TEST_F(AcoreGlue, AStuckWaitIsReleasedOnlyWithNothingQueued) {
  Live();
  char state[256];
  CaptureStderr();
  EXPECT_FALSE(acglue_backend()->WaitStuck(state, sizeof state));
  EXPECT_NE(std::string(state).find(", no shared work"), std::string::npos);
  static SNDSharedWork work;
  acglue_shared(&work);
  // With shared work known and no list queued, the call moves the finished tag from 0 to 1, which
  // is what a waiting game looks for.
  EXPECT_TRUE(acglue_backend()->WaitStuck(state, sizeof state));
  CapturedStderr();
  ab_lock();
  EXPECT_EQ(ab_finish_tag(), 1u);
  ab_unlock();
}

std::mutex sWordsM;
std::vector<u64> sWords;  // the sound words the game side's callback got
// May run on the link thread while the case reads the words, hence the lock.
void KeepSoundWord(PXIFifoTag tag, u64 data, int) {
  std::lock_guard<std::mutex> g(sWordsM);
  if (tag == PXI_FIFO_TAG_SOUND) sWords.push_back(data);
}

// The words are taken as the game side's callback gets them: served by this
// case, or by the link thread an earlier case of the program started.
TEST_F(AcoreGlue, AlarmFiringsGoToTheGameSide) {
  SIM_pxiInit();
  // The game side's own callback is kept and put back at the end, so later cases find it in place.
  const PXIFifoCallback game = PXI_WIN_GetCallback(PXI_FIFO_TAG_SOUND);
  PXI_SetFifoRecvCallback(PXI_FIFO_TAG_SOUND, KeepSoundWord);
  sWords.clear();
  Live();
  // Alarm 2 is set to a first firing after 10 ticks, then every 5, with id 9; the timer mask 0x4
  // is 1 << 2. At 64 cycles a tick the firings fall at 640, 960 and 1280, and a run to 1300 stops
  // before the next at 1600.
  const u32 cmds[] = {SND_COMMAND_SETUP_ALARM, 2, 10, 5, 9, SND_COMMAND_START_TIMER, 0, 0, 0x4, 0};
  acglue_cmds(cmds, 2);
  s16 out[2048 * 2];
  acglue_backend()->Run(1, out, 2048);
  acglue_backend()->Run(1300, out, 2048);
  WaitUntil([] {
    // Serve the link before taking the lock: the callback takes the same mutex and would deadlock
    // if called with it held.
    SIM_procPXI7to9();
    std::lock_guard<std::mutex> g(sWordsM);
    return sWords.size() >= 3;
  });
  // Served once more so that a surplus word still in the link shows up in the comparison.
  SIM_procPXI7to9();
  PXI_SetFifoRecvCallback(PXI_FIFO_TAG_SOUND, game);
  std::lock_guard<std::mutex> g(sWordsM);
  EXPECT_EQ(sWords, (std::vector<u64>{2 | 9 << 8, 2 | 9 << 8, 2 | 9 << 8})) << "at 640, 960 and 1280";
}

TEST_F(AcoreGlue, AStreamDecodedOutsideTheLockPlaysInTheCore) {
  // A header of 0x68 bytes, then 4000 samples of two bytes each.
  std::vector<u8> strm(0x68 + 2 * 4000, 0);
  std::memcpy(strm.data(), "STRM", 4);
  std::memcpy(strm.data() + 16, "HEAD", 4);
  const u32 head[] = {4000, 0x68, 1, 8000, 4000, 8000, 4000};  // samples .. last block's samples
  strm[24] = 1, strm[26] = 1;
  const u16 rate = 32728;
  std::memcpy(strm.data() + 28, &rate, 2);
  std::memcpy(strm.data() + 36, head, sizeof head);
  for (int i = 0; i < 4000; i++) strm[0x68 + 2 * i + 1] = 0x20;  // 0x2000
  EXPECT_EQ(ab_strm_load(strm.data(), strm.size()), 0) << "no core yet";
  Live();
  ASSERT_EQ(ab_strm_load(strm.data(), strm.size()), 1);
  // Fifty bytes do not even hold the header. The refusal leaves the stream loaded before it in
  // place, which the calls below go on to play.
  EXPECT_EQ(ab_strm_load(strm.data(), 50), 0) << "a refused file";
  ab_lock();
  ASSERT_EQ(ab_strm_set(127, 0), 1);
  ab_strm_start();
  ab_unlock();
  s16 out[2048 * 2];
  // A core sample takes 1024 cycles, so this is 2000 samples, or about 61 ms at 32728 Hz.
  const int n = acglue_backend()->Run(2000 * 1024, out, 2048);
  ASSERT_GT(n, 1000);
  int loud = 0;
  for (int i = 0; i < n; i++) loud += out[2 * i] != 0;
  EXPECT_GT(loud, n / 2);
  ab_lock();
  EXPECT_TRUE(ab_strm_playing());
  EXPECT_NEAR(ab_strm_pos(), 61u, 1u);  // 2000 samples at 32728 Hz
  ab_strm_stop(0);
  EXPECT_FALSE(ab_strm_playing());
  ab_unlock();
  ab_strm_free();
}

TEST_F(AcoreGlue, AMachineResetGivesAFreshCoreAndForgetsTheLists) {
  Live();
  static SNDSharedWork work;
  acglue_shared(&work);
  const u32 one[5] = {SND_COMMAND_MASTER_VOLUME, 100, 0, 0, 0};
  CaptureStderr();
  // Six more than the queue holds, so the reset has both queued and waiting lists to forget.
  for (int i = 0; i < 70; i++) acglue_cmds(one, 1);
  CapturedStderr();
  s16 out[2048 * 2];
  acglue_backend()->Run(kFrame, out, 2048);
  ab_lock();
  EXPECT_GE(ab_now(), kFrame);
  acglue_reset();
  EXPECT_EQ(ab_now(), 0u);
  EXPECT_EQ(ab_nqueue(), 0u);
  ab_unlock();
  char state[256];
  // Without shared work there is no tag to move, so false shows that the reset dropped the pointer
  // as well.
  EXPECT_FALSE(acglue_backend()->WaitStuck(state, sizeof state));
  EXPECT_NE(std::string(state).find("0 lists queued in all, 0 dropped, 0 waiting (0 beyond the queue)"),
            std::string::npos)
      << state;
  EXPECT_NE(std::string(state).find(", no shared work"), std::string::npos);
}

TEST_F(AcoreGlue, TheMusicBusSplitOutlivesAMachineReset) {
  Live();
  const SIM_SoundBackend *b = acglue_backend();
  s16 out[64 * 2];
  EXPECT_EQ(b->BusRun(out, 64), 0) << "no music bus before a split";
  b->BusSplit(1);
  EXPECT_EQ(b->BusRun(out, 64), 64);
  ab_lock();
  // The split is asked for once, before the reset, so the glue must apply it again to the new
  // core.
  acglue_reset();
  ab_unlock();
  EXPECT_EQ(b->BusRun(out, 64), 64) << "the fresh core splits again";
  b->BusSplit(0);
  EXPECT_EQ(b->BusRun(out, 64), 0);
}

TEST_F(AcoreGlue, AnUnwritableCaptureOnlySaysSo) {
  setenv("QZPORT_ACAPTURE", "/nonexistent/dir/a.acs,10", 1);
  CaptureStderr();
  acapture_init_from_env();
  EXPECT_EQ(CapturedStderr(), "acapture: cannot write /nonexistent/dir/a.acs\n");
  EXPECT_EQ(SIM_sndCaptureHook.load(), nullptr);
}

TEST_F(AcoreGlue, AnEmptyCaptureIsHeaderInfoAndEnd) {
  const std::string path = Capture();
  CaptureStderr();
  acapture_close();
  EXPECT_EQ(CapturedStderr(), "acapture: 0 lists, 0 commands, 0 wakes, 0 MEM (0 bytes), to frame 0\n");
  const std::vector<u8> b = ReadAll(path);
  // 8 for the file header, 8 + 60 for the padded text and 8 + 8 for the end chunk with its time.
  ASSERT_EQ(b.size(), 92u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "ACST");
  const std::vector<Chunk> c = Chunks(b);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(std::string(c[0].data.begin(), c[0].data.end()),
            "source=qzport acapture\nmode=driver\nframes=0\nfrom=0\ntick0=0\n");
  EXPECT_EQ(c[1].tag, "END ");
  EXPECT_EQ(c[1].Time(), kFrame);
}

TEST_F(AcoreGlue, ARangedCaptureKeepsTheSettingsSentBeforeItsStart) {
  const std::string path = Capture(",100-160");
  SetFrame(50);
  List early;
  // Of these two only the volume is a setting. It is written at time 0 of the capture, while the
  // stop belongs to a moment before the range and is left out.
  early.Add(SND_COMMAND_MASTER_VOLUME, 90).Add(SND_COMMAND_STOP_SEQ, 1);
  Send(early);
  SIM_sndCaptureHook.load()(0);  // a wake before the start writes nothing
  SetFrame(110);
  List late;
  late.Add(SND_COMMAND_STOP_SEQ, 2);
  Send(late);
  SetFrame(161);
  List after;
  after.Add(SND_COMMAND_STOP_SEQ, 3);
  CaptureStderr();
  Send(after);  // past the end: the file closes
  CapturedStderr();
  const std::vector<Chunk> c = Chunks(ReadAll(path));
  // Information, kept settings, the list of frame 110 and the end. The end stands at 160 - 100 =
  // 60 frames, not at frame 161, where the closing list came.
  ASSERT_EQ(c.size(), 4u);
  EXPECT_NE(std::string(c[0].data.begin(), c[0].data.end()).find("frames=60\nfrom=100\n"), std::string::npos);
  EXPECT_EQ(c[1].tag, "CMDS");
  EXPECT_EQ(c[1].Time(), 0u);
  EXPECT_EQ(c[1].U32(12), 1u) << "only the settings before the start";
  EXPECT_EQ(c[1].U32(16), (u32)SND_COMMAND_MASTER_VOLUME);
  EXPECT_EQ(c[2].Time(), 10 * kFrame);
  EXPECT_EQ(c[2].U32(8), 110u);
  EXPECT_EQ(c[3].tag, "END ");
  EXPECT_EQ(c[3].Time(), 60 * kFrame);
}

TEST_F(AcoreGlue, MemoryIsCopiedOnceAndWavesAreMappedOrRefused) {
  const std::string path = Capture();
  std::memset(sHeap, 0, 0x2000);
  // A bank with one wave archive, in the game's layout.
  u8 *bank = sHeap + 0x400, *arc = sHeap + 0x1000;
  std::memcpy(bank, "SBNK", 4);
  const u32 bankSize = 0x100;
  std::memcpy(bank + 8, &bankSize, 4);
  // The bank holds a host pointer to its archive, so the capture has to follow it and store the
  // archive too.
  std::memcpy(bank + 24, &arc, sizeof arc);
  std::memcpy(arc, "SWAR", 4);
  const u32 arcSize = 0x80, waves = 1, at = 0x40;
  std::memcpy(arc + 8, &arcSize, 4);
  std::memcpy(arc + 56, &waves, 4);
  std::memcpy(arc + 60, &at, 4);
  u8 *seq = sHeap + 0x100;
  std::memcpy(seq, "SSEQ", 4);
  const u32 seqSize = 0x40;
  std::memcpy(seq + 8, &seqSize, 4);
  u8 *high = sHeap + 0x140000;
  List l;
  // The length argument counts four-byte words: 8 is 32 bytes, and 0x20001 is 0x80004 bytes, just
  // over the limit. The sequence address points 0x20 into its file.
  l.Add(SND_COMMAND_START_SEQ, 0, P(seq + 0x20), 0, P(bank))
      .Add(SND_COMMAND_SETUP_CHANNEL_PCM, 0, P(sHeap + 0x1800), 8, 0)
      .Add(SND_COMMAND_SETUP_CHANNEL_PCM, 1, P(sHeap + 0x1800), 0x20001, 0)
      .Add(SND_COMMAND_SETUP_CHANNEL_PCM, 2, P(high), 8, 0);
  List again;
  again.Add(SND_COMMAND_START_SEQ, 0, P(seq + 0x20), 0, P(bank));
  CaptureStderr();
  Send(l);
  Send(again);
  acapture_close();
  const std::string err = CapturedStderr();
  EXPECT_NE(err.find("mapped through the ring"), std::string::npos);
  const std::vector<Chunk> c = Chunks(ReadAll(path));
  std::vector<u32> mem;
  const Chunk *cmds = nullptr;
  int nCmds = 0;
  for (const Chunk &k : c) {
    if (k.tag == "MEM ") mem.push_back(k.U32(8));
    // The counter moves only on CMDS chunks, and the pointer stays on the first of them, which
    // belongs to list l.
    if (k.tag == "CMDS" && !nCmds++) cmds = &k;
  }
  ASSERT_NE(cmds, nullptr);
  EXPECT_EQ(nCmds, 2);
  // The sequence file, the wave archive, the bank, the heap wave and the
  // high wave: once each, the second start changing nothing.
  EXPECT_EQ(mem.size(), 5u);
  // Skips the 16 bytes before the commands, 20 for each earlier command and the id: argument 1 of
  // command 1 is at 16 + 20 + 4 + 4 = 44.
  auto arg = [&](int cmd, int i) { return cmds->U32(16 + 20 * cmd + 4 + 4 * i); };
  // The start of the heap stands at 0x2100000 in the capture, so low heap addresses keep their
  // offset.
  EXPECT_EQ(arg(0, 1), 0x2100000u + 0x120);
  EXPECT_EQ(arg(0, 3), 0x2100000u + 0x400);
  EXPECT_EQ(arg(1, 1), 0x2100000u + 0x1800);
  EXPECT_EQ(arg(2, 1), 0u) << "a wave above 0x80000 bytes";
  // The ring's addresses end below 0x237D000, where the core's work area starts.
  EXPECT_GE(arg(3, 1), 0x2230000u);
  EXPECT_LT(arg(3, 1), 0x237D000u);
}

}  // namespace
}  // namespace acore_glue_test
