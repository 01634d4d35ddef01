// The frame capture: recorded words, streams and prologue, the gather, the
// ".vcs" files and H-blank DMA.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "testsupport/capture.h"
#include "testsupport/temp_folder.h"
#include "gx/g3_dl.h"
#include "hw/g3sim.h"
#include "gx/gx_hw.h"
#include "mi/mi_dma.h"
#include "vcore/vcore.h"
#include "vcap_testing.h"

using namespace vcaptest;
namespace fs = std::filesystem;

// Its own scope: the cases of a test program compile in batches.
namespace sim_vcap_test {
// Drives the capture through the G3, display list, DMA and frame calls, then checks what it kept.
// Commands collect in a stream until a swap closes it, and a gather hands out the stream closed
// last, led by a prologue that rebuilds the state the stream started from. The origin in each
// command word tells the sources apart: 0 for direct calls, 1 for the prologue, 2 for lists, 4 for
// the catch-up and 8 for tags. Several cases need their own environment. The variable is set here,
// before main, and the final 0 keeps a value that is already set.
static const int kEnv = setenv("QZPORT_VCAPTURE", "caps", 0);
namespace {

using VCapWords = RoadCase;
using VCapStreams = RoadCase;
using VCapPrologue = RoadCase;
using VCapGather = RoadCase;
using VCapFiles = RoadCase;
using VCapHDma = RoadCase;

// 1.0 with 12 fraction bits, so One / 2 is 2048.
constexpr FX_fx32 One = 4096;

// Packs each command as the recorder does: command in bits 0 to 7, parameter count from bit 8,
// origin from bit 16, then the parameters. Command 0x10 with one parameter from a list becomes
// 0x00020110.
std::vector<u32> Words(const std::vector<Cmd> &cmds) {
  std::vector<u32> w;
  for (const Cmd &c : cmds) {
    w.push_back(c.c | (u32)c.p.size() << 8 | c.origin << 16);
    w.insert(w.end(), c.p.begin(), c.p.end());
  }
  return w;
}

TEST_F(VCapWords, MessagesListsAndTagsAsConsoleWords) {
  EXPECT_EQ(Words(RecordedBy([] { G3_MtxMode(1); })), (std::vector<u32>{0x00000110, 1}));
  // Commands are packed low byte first: 0x10 takes the 2 and 0x15 takes no word.
  const u32 list[] = {0x00001510, 2};
  EXPECT_EQ(Words(RecordedBy([&] { SendList(list, sizeof list); })),
            (std::vector<u32>{0x00020110, 2, 0x00020015}));
  EXPECT_EQ(Words(RecordedBy([] { SIM_VCapTag(0xA, 0xB, 0xC); })), (std::vector<u32>{0x00080300, 0xA, 0xB, 0xC}));
  // The first word holds y = 2 above x = 1, and z = -1 fills only the low half of the second, as
  // 0xFFFF.
  EXPECT_EQ(Words(RecordedBy([] { G3_Vtx(1, 2, -1); })), (std::vector<u32>{0x00000223, 0x00020001, 0xFFFF}));
}

TEST_F(VCapWords, ShortVerticesOnceAndCatchUpBeforeTheNextVertex) {
  draw_msg diff{};
  diff.type = 27;
  const auto once = RecordedBy([&] { SIM_HandleG3Command(&diff); });
  ASSERT_EQ(once.size(), 1u);
  EXPECT_EQ(once[0].c, 0x28u);
  // X-Z form: the console word pairs x and z.
  draw_msg xz{};
  xz.type = 25;
  // The y of 99 is there to be dropped. Only 5 and 7 reach the word, as 0x00070005.
  const s16 v[3] = {5, 99, 7};
  std::memcpy(xz.params, v, 6);
  const auto pair = RecordedBy([&] { SIM_HandleG3Command(&xz); });
  ASSERT_EQ(pair.size(), 1u);
  EXPECT_EQ(pair[0], (Cmd{0x26, 0, {5u | 7u << 16}}));
  // The direct normal is recorded only when the vertex needs it, so it comes out with origin 4
  // just before that vertex. Its x of 0.5 goes from 12 to 9 fraction bits: 2048 >> 3 = 0x100.
  const auto caught = RecordedBy([] {
    G3_Normal(One / 2, 0, 0);
    G3_Vtx(0, 0, 0);
  });
  ASSERT_EQ(caught.size(), 2u);
  EXPECT_EQ(Words({caught[0]}), (std::vector<u32>{0x00040121, 0x100}));
  EXPECT_EQ(caught[1].c, 0x23u);
}

// The 3D layer the software core draws from the frame the capture closed last.
std::vector<u32> Replayed(u32 *polygons) {
  vcore *vc = vcore_create();
  u32 cap = 0;
  // The gather writes straight into the core's own registers, VRAM, palette and OAM, so the render
  // works on exactly the captured state.
  vc->gxCount = SIM_VCapGather(vc->io, vc->iob, vc->vram, vc->pltt, vc->oam, &vc->gx, &cap);
  vcore_render(vc);
  *polygons = vc->polygonCount;
  // The pixels are copied out because the core that holds them is destroyed before the return.
  std::vector<u32> out(vc->f3.out, vc->f3.out + VC_PIXELS);
  vcore_destroy(vc);
  return out;
}

// One lit triangle; `colourBetween` sends a COLOR after the first vertex and
// the same normal again, which lights the next vertices as before.
void LitTriangle(bool colourBetween) {
  G3_PolygonAttr(1, 0, 3, 0, 31, 0);
  G3_LightVector(0, 0, 0, -One + 1);
  G3_LightColor(0, 0x7FFF);
  G3_MaterialColorDiffAmb(0x7FFF, 0x4210, FALSE);
  G3_MaterialColorSpecEmi(0, 0, FALSE);
  G3_Begin(0);
  // One - 1 is the largest value that fits: 4095 >> 3 is 511, while One would give 512, which a
  // signed 10-bit field reads as -1.0.
  G3_Normal(0, 0, One - 1);
  G3_Vtx(-One / 2, -One / 2, 0);
  if (colourBetween) {
    G3_Color(0x001F);
    G3_Normal(0, 0, One - 1);
  }
  G3_Vtx(One / 2, -One / 2, 0);
  G3_Vtx(0, One / 2, 0);
  G3_End();
}

TEST_F(VCapWords, ARepeatedNormalIsRecordedAndReplaysToTheSamePicture) {
  u32 normals = 0;
  for (const Cmd &c : RecordedBy([] { LitTriangle(true); })) normals += c.c == 0x21;
  EXPECT_EQ(normals, 2u) << "the second, equal normal is a command of its own";
  u32 polygons = 0;
  const std::vector<u32> repeated = Replayed(&polygons);
  ASSERT_EQ(polygons, 1u);
  // The returned commands are not needed. The call is made to close a new stream, which the next
  // Replayed then picks up.
  RecordedBy([] { LitTriangle(false); });
  EXPECT_EQ(Replayed(&polygons), repeated) << "the COLOR between is overridden by the normal after it";
  // A normal that reached the stream from a message is not taken twice.
  draw_msg n{};
  n.type = 19;
  // Sets z alone, in bits 20 to 29, to 511, the same normal as LitTriangle sends.
  const u32 word = 0x1FF << 20;
  std::memcpy(n.params, &word, 4);
  normals = 0;
  for (const Cmd &c : RecordedBy([&] {
         SIM_HandleG3Command(&n);
         G3_Color(0x001F);
         G3_Vtx(0, 0, 0);
       }))
    normals += c.c == 0x21;
  EXPECT_EQ(normals, 1u);
}

TEST_F(VCapStreams, SwapInsideAListSplitsTheStreams) {
  u32 swaps, done, vb;
  SIM_VCapSwapInfo(&swaps, &done, &vb);
  EXPECT_EQ(swaps, 0u);
  EXPECT_EQ(done, 0u);
  // The swap is stamped with the V-blank count in force when it runs, hence the 40 read back
  // below.
  SetVBlank(40);
  // identity, swap(0), matrix mode 1
  const u32 list[] = {0x00105015, 0, 1};
  SendList(list, sizeof list);
  // The swap ends its stream even in mid-list, and the matrix mode behind it already belongs to
  // the next one.
  EXPECT_EQ(Words(DoneCommands()), (std::vector<u32>{0x00020015, 0x00020150, 0}));
  SIM_VCapSwapInfo(&swaps, &done, &vb);
  EXPECT_EQ(swaps, 1u);
  EXPECT_EQ(done, 40u);
  SetVBlank(41);
  G3_SwapBuffers(0, 0);
  // The matrix mode left over from the list keeps origin 2, while the direct swap that closes the
  // stream has origin 0.
  EXPECT_EQ(Words(DoneCommands()), (std::vector<u32>{0x00020110, 1, 0x00000150, 0}));
}

TEST_F(VCapStreams, CutShortListCommandKeepsTheWordsThatRemain) {
  // translate with one of three words, then a vertex that lacks both and an
  // identity that needs none.
  const u32 list[] = {0x0015231C, 7};
  const auto cmds = RecordedBy([&] { SendList(list, sizeof list); });
  ASSERT_EQ(cmds.size(), 3u);
  // The count field tells how many words really follow, not how many the command normally takes. A
  // reader that went by the command alone would take the next header for a parameter.
  EXPECT_EQ(cmds[0], (Cmd{0x1C, 0x02, {7}}));
  EXPECT_EQ(cmds[1], (Cmd{0x23, 0x02, {}}));
  EXPECT_EQ(cmds[2], (Cmd{0x15, 0x02, {}}));
}

TEST_F(VCapPrologue, ResetStateBeforeTheFirstSwap) {
  const Gathered g = Gather();
  // 16 commands with one header each, plus 8 mode words, 6 matrices of 16 words and 2 store
  // indices: 16 + 8 + 96 + 2 = 122.
  ASSERT_EQ(g.words.size(), 122u);
  const auto cmds = Split(g.words.data(), g.words.size());
  std::vector<u32> seq;
  for (const Cmd &c : cmds) {
    EXPECT_EQ(c.origin, 1u);
    // Folds the mode into the code, so that 0x1003 stands for matrix mode 3 and the order of modes
    // can be compared too.
    seq.push_back(c.c == 0x10 ? 0x1000 | c.p[0] : c.c);
  }
  // Modes 0 and 3 first get their stored slot. Mode 1 follows with nothing to push or store after
  // a reset, then come the current matrices of modes 0, 3, 2 and 1, and last the mode in force.
  EXPECT_EQ(seq, (std::vector<u32>{0x1000, 0x16, 0x13, 0x1003, 0x16, 0x13, 0x1001, 0x1000, 0x16, 0x1003, 0x16,
                                   0x1002, 0x16, 0x1001, 0x16, 0x1000}));
}

TEST_F(VCapPrologue, RebuildsStackLevelsStoredEntriesAndTheNormal) {
  G3_MtxMode(1);
  // Each push stores a matrix one step further along x and goes up a level, which fills entries 0
  // to 2.
  for (int i = 0; i < 3; i++) {
    G3_Translate(One, 0, 0);
    G3_PushMtx();
  }
  G3_MtxMode(2);
  G3_Normal(0, One / 2, 0);
  G3_Vtx(1, 2, 3);  // the catch-up records the normal
  G3_Scale(2 * One, 2 * One, 2 * One);
  G3_RotZ(One, 0);  // changes the vector matrix after the normal
  G3_MtxMode(1);
  G3_SwapBuffers(0, 0);  // the next stream starts from all of this
  G3_SwapBuffers(0, 0);
  const Gathered g = Gather();
  const auto cmds = Split(g.words.data(), g.words.size());
  int pushes = 0, stores = 0;
  std::vector<u32> normal;
  std::vector<u32> vecAtNormal;
  for (size_t i = 0; i < cmds.size(); i++) {
    // Only the prologue counts here; the stream's own commands have other origins.
    if (cmds[i].origin != 1) continue;
    pushes += cmds[i].c == 0x11;
    // The projection and texture stores use index 0, so they pass this test as well and are
    // counted in the 3 + 2 below.
    stores += cmds[i].c == 0x13 && cmds[i].p[0] < 3;
    // The vector matrix is loaded three commands before the normal. A command added between the
    // two in the prologue would shift this index.
    if (cmds[i].c == 0x21) normal = cmds[i].p, vecAtNormal = cmds[i - 3].p;
  }
  EXPECT_EQ(pushes, 3);
  EXPECT_EQ(stores, 3 + 2) << "three entries, and the projection and texture slots";
  // y = 0.5 is 0x100 and sits in bits 10 to 19.
  EXPECT_EQ(normal, (std::vector<u32>{0x100u << 10}));
  ASSERT_EQ(vecAtNormal.size(), 16u);
  // After the quarter turn this element would be 0, so One proves that the normal is replayed
  // under the matrix it was sent with, not under the current one.
  EXPECT_EQ((s32)vecAtNormal[0], One) << "the vector matrix from before the rotation";
}

// The prologue of the stream after the one f records.
std::vector<Cmd> PrologueAfter(const std::function<void()> &f) {
  f();
  G3_SwapBuffers(0, 0);
  // With one swap the gather would return the stream that f itself filled, whose prologue dates
  // from before f. The second swap closes the stream that starts from f's state.
  G3_SwapBuffers(0, 0);
  const Gathered g = Gather();
  std::vector<Cmd> out;
  for (const Cmd &c : Split(g.words.data(), g.words.size()))
    if (c.origin == 1) out.push_back(c);
  return out;
}

TEST_F(VCapPrologue, LightsAndMaterialComeFirstInTheirOrder) {
  const auto cmds = PrologueAfter([] {
    G3_MtxMode(2);
    G3_Translate(3 * One, 0, 0);
    G3_LightVector(1, 0, 0, -One);
    G3_LightColor(2, 0x1F);
    G3_MaterialColorDiffAmb(0x1234, 0x4321, TRUE);
    G3_PolygonAttr(1, 0, 3, 5, 31, 0);
    G3_ViewPort(0, 0, 255, 191);
  });
  std::vector<u32> head;
  for (const Cmd &c : cmds) {
    // The next switch to mode 0 begins the matrix part. The size test keeps the first commands
    // from being taken for that switch.
    if (c.c == 0x10 && c.p[0] == 0 && head.size() > 2) break;
    head.push_back(c.c);
  }
  EXPECT_EQ(head, (std::vector<u32>{0x10, 0x16, 0x32, 0x33, 0x30, 0x29, 0x60, 0x30}));
  // Element 12 of the 16 is the x translation, here 3 * 4096 = 12288.
  EXPECT_EQ((s32)cmds[1].p[12], 3 * One) << "the vector matrix at the light vector";
  EXPECT_EQ(cmds[4].p[0], 0x43211234u) << "material part without the vertex-colour bit";
  // The TRUE passed above is bit 15 of the low half: 0x1234 | 0x8000 = 0x9234.
  EXPECT_EQ(cmds[7].p[0], 0x43219234u) << "then as kept, to set the vertex colour";
}

TEST_F(VCapPrologue, StackLevelsFollowSignedPopsAndEntry31IsNotRestored) {
  const auto cmds = PrologueAfter([] {
    G3_MtxMode(1);
    for (int i = 0; i < 5; i++) G3_PushMtx();
    G3_PopMtx(2);   // level 3
    G3_PopMtx(-1);  // 6-bit 0x3F: level 4
    G3_StoreMtx(31);
  });
  int pushes = 0;
  std::vector<u32> stored;
  for (const Cmd &c : cmds) {
    pushes += c.c == 0x11;
    if (c.c == 0x13) stored.push_back(c.p[0]);
  }
  // Five pushes, two levels down and one up leave level 4.
  EXPECT_EQ(pushes, 4);
  // The first two zeros are the projection and texture slots. Entries 0 to 4 follow because the
  // five pushes wrote them, and entry 4 is kept although the level has dropped back to 4.
  EXPECT_EQ(stored, (std::vector<u32>{0, 0, 0, 1, 2, 3, 4}));
}

TEST_F(VCapPrologue, RestartsAStreamThatNeverSwaps) {
  // A tag takes four words, so these 4194306 tags come to 16777224 words, eight more than
  // 0x1000000.
  for (u32 i = 0; i < (0x1000000 / 4) + 2; i++) SIM_VCapTag(i, 0, 0);
  G3_MtxMode(1);
  G3_SwapBuffers(0, 0);
  const auto cmds = DoneCommands();
  // The restart dropped the millions of tags recorded before it, yet the swap still closes a
  // usable stream.
  EXPECT_LT(cmds.size(), 10u);
  EXPECT_EQ(cmds.back().c, 0x50u);
}

// Gather
TEST_F(VCapGather, FillsOnlyTheListedRegisters) {
  // Every register byte gets the same mark, so a byte that is copied without being listed shows up
  // against the zeros expected there.
  std::memset(s_ioreg9, 0xAB, SIM_IOREG9_SIZE);
  const Gathered g = Gather();
  // Pairs of offset and byte count. The run at 0x008 is 78 bytes long and ends at 0x055; the two
  // bytes at 0x04E are taken out again below.
  const std::vector<std::pair<u32, u32>> a = {{0x000, 6},  {0x008, 0x50 - 0x08 + 6}, {0x060, 2},  {0x064, 4},
                                              {0x06C, 2},  {0x240, 10},              {0x304, 2},  {0x320, 2},
                                              {0x330, 16}, {0x340, 2},               {0x350, 14}, {0x360, 32},
                                              {0x380, 64}, {0x610, 2}};
  std::vector<u8> want(VCAP_IO9_SIZE);
  for (auto [at, n] : a) std::memset(want.data() + at, 0xAB, n);
  std::memset(want.data() + 0x04E, 0, 2);  // between mosaic and the blend control
  EXPECT_EQ(g.io9, want);
  // The second engine's offsets count from its own first register, and its list is much shorter.
  std::vector<u8> wantB(VCAP_IO9B_SIZE);
  std::memset(wantB.data(), 0xAB, 4);
  std::memset(wantB.data() + 0x08, 0xAB, 0x4E - 0x08);
  std::memset(wantB.data() + 0x50, 0xAB, 6);
  std::memset(wantB.data() + 0x6C, 0xAB, 2);
  EXPECT_EQ(g.io9b, wantB);
}

TEST_F(VCapGather, CompareModeWritesOnlyTheBlocksThatDiffer) {
  const char *mode = std::getenv("QZPORT_VCAPGATHER");
  if (mode && std::string(mode) == "copy") GTEST_SKIP() << "compare mode only";
  const size_t size = VCAP_VRAM_SIZE;
  // mprotect works on whole pages, so the copy needs the page-aligned memory that mmap gives and a
  // vector does not promise.
  u8 *vram = (u8 *)mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(vram, MAP_FAILED);
  for (u32 b = 0, at = 0; b < 9; b++) {
    static const u32 kSize[9] = {0x20000, 0x20000, 0x20000, 0x20000, 0x10000, 0x4000, 0x4000, 0x8000, 0x4000};
    // Each bank gets its own non-zero value, so the copy starts out equal and a mix-up of banks
    // would count as a difference.
    std::memset(SIM_VCapBankHome(b), (int)b + 1, kSize[b]);
    std::memcpy(vram + at, SIM_VCapBankHome(b), kSize[b]);
    at += kSize[b];
  }
  EXPECT_EQ(SIM_VCapBankHome(9), nullptr);
  // The banks are packed one after another in the copy: bank 2 starts at 0x40000, which puts its
  // byte 0x1234 at 0x41234.
  SIM_VCapBankHome(2)[0x1234] = 0x77;  // block 0x41000 of the copy now differs
  // Every other block is read-only: a write there would fault.
  ASSERT_EQ(mprotect(vram, 0x41000, PROT_READ), 0);
  ASSERT_EQ(mprotect(vram + 0x42000, size - 0x42000, PROT_READ), 0);
  std::vector<u8> io9(VCAP_IO9_SIZE), io9b(VCAP_IO9B_SIZE), pltt(VCAP_PLTT_SIZE), oam(VCAP_OAM_SIZE);
  u32 *words = nullptr, cap = 0;
  // No swap has closed a stream yet, so the words are the 122 of the reset prologue.
  EXPECT_EQ(SIM_VCapGather(io9.data(), io9b.data(), vram, pltt.data(), oam.data(), &words, &cap), 122u);
  EXPECT_GE(cap, 122u);
  EXPECT_EQ(vram[0x41234], 0x77);
  // The gather allocated the words, starting from a null pointer, and the caller has to free them.
  std::free(words);
  munmap(vram, size);
}

TEST_F(VCapGather, CopyModeCopiesEverything) {
  VCAP_NEEDS_ENV("QZPORT_VCAPGATHER", "copy");
  std::memset(SIM_VCapBankHome(8), 0x5A, 0x4000);
  G3_SwapBuffers(0, 0);
  const Gathered g = Gather();
  // Bank 8 follows 0xA0000 bytes of other banks and is 0x4000 long, so these two checks are its
  // first and last byte.
  EXPECT_EQ(g.vram[0xA0000], 0x5A);
  EXPECT_EQ(g.vram[0xA3FFF], 0x5A);
  EXPECT_EQ(Split(g.words.data(), g.words.size()).back().c, 0x50u);
}

TEST_F(VCapGather, OtherModesCompareWithOneLine) {
  VCAP_NEEDS_ENV("QZPORT_VCAPGATHER", "copies");
  CaptureStderr();
  Gather();
  // The second gather must not repeat the message.
  Gather();
  EXPECT_EQ(CapturedStderr(), "qzport: QZPORT_VCAPGATHER=copies is not copy; comparing\n");
}

// Files
std::string CaptureDir() {
  // The folder is the part before the first comma, or the whole value if there is none. An unset
  // variable gives "".
  const char *v = std::getenv("QZPORT_VCAPTURE");
  std::string s = v ? v : "";
  return s.substr(0, s.find(','));
}

// The capture folder of the entry whose QZPORT_VCAPTURE holds mark, emptied;
// "" for any other entry.
std::string EntryDir(const char *mark) {
  const char *v = std::getenv("QZPORT_VCAPTURE");
  if (!v || std::string(v).find(mark) == std::string::npos) return "";
  const std::string dir = CaptureDir();
  std::error_code ec;
  // This removes the folder itself as well, so a case that needs it makes it again. With the error
  // code, a missing or unusable path does not throw.
  fs::remove_all(dir, ec);
  return dir;
}

// Runs one empty frame. The V-blank count has to be set first because it picks the frame and names
// the file: 5 gives f000005.vcs.
void Frame(u32 v) {
  SetVBlank(v);
  SIM_VCapFrameBegin();
  SIM_VCapFrameEnd(0, 0, 512, 768, 0, 1, true, true, true);
}

// Directory order is unspecified, hence the sort. A missing folder gives an empty list, not an
// exception.
std::vector<std::string> Listing(const std::string &dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto &e : fs::directory_iterator(dir, ec)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(VCapFiles, ChosenFramesAreWritten) {
  const std::string dir = EntryDir(",100-110/5,300");
  if (dir.empty()) GTEST_SKIP() << "needs the ranges entry";
  fs::create_directories(dir);
  CaptureStderr();
  // Goes a few frames past the last range, so that a capture which failed to stop would leave
  // extra files.
  for (u32 f = 0; f <= 305; f++) Frame(f);
  const std::string err = CapturedStderr();
  EXPECT_NE(err.find("qzport: QZPORT_VCAPTURE: x is not a frame range; skipped\n"), std::string::npos) << err;
  EXPECT_NE(err.find("qzport: QZPORT_VCAPTURE: 5 frame ranges into " + dir + "\n"), std::string::npos) << err;
  // A range includes its end: 100-110/5 gives 100, 105 and 110.
  EXPECT_EQ(Listing(dir), (std::vector<std::string>{"f000005.vcs", "f000006.vcs", "f000007.vcs", "f000008.vcs",
                                                    "f000009.vcs", "f000100.vcs", "f000105.vcs", "f000110.vcs",
                                                    "f000300.vcs"}));
}

TEST_F(VCapFiles, CapsAloneRecordsAndWritesNothing) {
  VCAP_NEEDS_ENV("QZPORT_VCAPTURE", "caps");
  CaptureStderr();
  Frame(0);
  // Without a comma there are no ranges. Recording is on all the same, as the last check shows,
  // but no folder or file may appear.
  EXPECT_EQ(CapturedStderr(), "qzport: QZPORT_VCAPTURE: 0 frame ranges into caps\n");
  EXPECT_FALSE(fs::exists("caps"));
  EXPECT_EQ(Words(RecordedBy([] { G3_Identity(); })), (std::vector<u32>{0x15}));
}

TEST_F(VCapFiles, AFileInPlaceOfTheFolderLosesOnlyThatFrame) {
  const std::string dir = EntryDir("notdir");
  if (dir.empty()) GTEST_SKIP() << "needs the notdir entry";
  // The temporary stream closes at the end of the statement, so the file is in place before the
  // frame runs.
  std::ofstream(dir) << "a file";
  CaptureStderr();
  Frame(1);
  const std::string err = CapturedStderr();
  EXPECT_NE(err.find("qzport: QZPORT_VCAPTURE: can't write " + dir + "/f000001.vcs\n"), std::string::npos) << err;
  // The file has to go first, because a folder can't be made under a name that is taken.
  fs::remove(dir);
  fs::create_directories(dir);
  Frame(1);
  EXPECT_EQ(Listing(dir), (std::vector<std::string>{"f000001.vcs"})) << "later frames try again";
}

TEST_F(VCapFiles, AFolderTooLongForThePathIsAFailure) {
  const std::string dir = EntryDir("aaaaaaaaaaaaaaaa");
  if (dir.empty()) GTEST_SKIP() << "needs the long entry";
  CaptureStderr();
  Frame(1);
  const std::string err = CapturedStderr();
  EXPECT_NE(err.find("qzport: QZPORT_VCAPTURE: can't write " + dir + "/f000001.vcs\n"), std::string::npos);
}

TEST_F(VCapFiles, AShortWriteLeavesNoFile) {
  const std::string dir = EntryDir("fsize");
  if (dir.empty()) GTEST_SKIP() << "needs the fsize entry";
  fs::create_directories(dir);
  // The file size limit holds for a whole process, so it is set in a child and can't spoil later
  // cases.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // By default this signal would kill the child. Ignored, it lets the write past the limit fail
    // with an error that the capture has to handle.
    std::signal(SIGXFSZ, SIG_IGN);
    // 300000 bytes is less than the window picture alone, which is 256 * 384 * 4 = 393216, so the
    // file is cut short.
    rlimit lim = {300000, 300000};
    setrlimit(RLIMIT_FSIZE, &lim);
    Frame(1);
    // _exit skips the exit handlers and buffered output that the child inherited from the test
    // program.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(Listing(dir).empty());
}

TEST_F(VCapFiles, TwoFrameSceneRoundTrip) {
  const std::string dir = EntryDir("scene");
  if (dir.empty()) GTEST_SKIP() << "needs the scene entry";
  fs::create_directories(dir);
  SIM_G3TagEnable(1);
  GXi_Reg32(GX_REG_POWCNT) = 0x8000;
  static u16 lines[192];
  for (u32 i = 0; i < 192; i++) lines[i] = (u16)i;
  for (u32 frame = 1; frame <= 2; frame++) {
    SetVBlank(frame);
    // The frame is closed before its scene is sent, so each file shows the scene before it: file 1
    // has none and file 3 holds the words of frame 2.
    SIM_VCapFrameBegin();
    SIM_VCapFrameEnd(0, 0, 512, 768, 0, 1, true, true, true);
    // The scene of the frame.
    G3_MtxMode(0);
    G3_Identity();
    G3_MtxMode(2);
    G3_Identity();
    G3_Translate(0, 0, -One * (s32)frame);
    SIM_G3Tag(0x05000001, SIM_G3TagId(lines), frame);
    u32 buf[64];
    GXDLInfo dl;
    G3_BeginMakeDL(&dl, buf, sizeof buf);
    G3B_PolygonAttr(&dl, 1, 0, 0, 1, 31, 0);
    G3B_TexImageParam(&dl, 3, 1, 3, 3, 0, 0, 0, 0);
    G3B_Normal(&dl, 0, 0, One - 1);
    G3B_Begin(&dl, 1);
    G3B_TexCoord(&dl, 0, 0);
    G3B_Vtx(&dl, -One, -One, 0);
    G3B_VtxXY(&dl, One, -One);
    G3B_VtxXY(&dl, One, One);
    G3B_VtxXY(&dl, -One, One);
    G3B_End(&dl);
    // G3_EndMakeDL gives the finished list's length in bytes, which is the size SendList expects.
    SendList(buf, G3_EndMakeDL(&dl));
    G3_SwapBuffers(0, 0);
    // Started after frame 1 was written, so file 1 has no HDMA chunk. The channel then stays
    // active until it is stopped after frame 3.
    if (frame == 1) MI_HBlankDmaCopy16If(1, lines, s_ioreg9 + 0x10, 2);
  }
  // A rectangle of no size cannot be read back even with the window readable.
  SetVBlank(3);
  SIM_VCapFrameBegin();
  SIM_VCapFrameEnd(0, 0, 0, 0, 0, 2, true, true, false);
  // Stopped only now, since the HDMA chunk of frame 3 needs the channel still running.
  MIi_PortHDmaStop(1);
  std::vector<VcsChunk> chunks;
  std::string why;
  // f000003.vcs is read last, so the checks that follow are on frame 3.
  for (const char *name : {"f000001.vcs", "f000003.vcs"}) {
    chunks.clear();
    ASSERT_TRUE(ReadVcs(dir + "/" + name, &chunks, &why)) << why;
  }
  std::vector<std::string> tags;
  for (auto &c : chunks) tags.push_back(c.tag);
  // No 3D layer is kept apart from the window's picture: its block is left
  // out and the notes say so, rather than a block of zeros that reads as a
  // blank layer.
  EXPECT_EQ(tags, (std::vector<std::string>{"INFO", "IO9 ", "IO9B", "VRAM", "PLTT", "OAM ", "GX3D", "LSHT", "HDMA"}));
  const std::string info(chunks[0].data.begin(), chunks[0].data.end());
  const auto words = chunks[6].data;
  const u32 *w = (const u32 *)words.data();
  const auto cmds = Split(w, words.size() / 4);
  EXPECT_EQ(InfoValue(info, "frame"), "3");
  EXPECT_EQ(InfoValue(info, "g3_commands"), std::to_string(cmds.size()));
  EXPECT_EQ(InfoValue(info, "g3_swap_frame"), "2");
  EXPECT_EQ(InfoValue(info, "libqvt"), SIM_GetLibqvtGitHash());
  EXPECT_EQ(InfoValue(info, "shot"), "libqvt window 0x0 (internal scale 2)");
  EXPECT_EQ(InfoValue(info, "l3d_screen"), "top");
  EXPECT_EQ(InfoValue(info, "notes"), "hblank_dma shot_not_read_metal_present l3d_not_captured ");
  u32 prologue = 0, tagsSeen = 0, listCmds = 0;
  for (const Cmd &c : cmds) {
    prologue += c.origin == 1;
    tagsSeen += c.origin == 8;
    listCmds += c.origin == 2;
  }
  EXPECT_EQ(InfoValue(info, "g3_prologue"), std::to_string(prologue));
  EXPECT_EQ(tagsSeen, 1u);
  // One for each G3B call of the scene, from the polygon attributes to the end.
  EXPECT_EQ(listCmds, 10u);
  EXPECT_EQ(cmds.back().c, 0x50u);
  // The HDMA record: engine A, BG0 offset, 2 bytes a line, line 1 = source 0.
  const auto &h = chunks[8].data;
  ASSERT_EQ(h.size(), 4u + 192 * 2);
  EXPECT_EQ(h[0], 0);
  EXPECT_EQ(h[1], 0x10);
  EXPECT_EQ(h[2], 2);
  EXPECT_EQ(h[4 + 2 * 5], 4);  // line 5 = source entry 4
  for (auto &c : chunks) {
    if (c.tag == "LSHT") {
      // An unread window picture is kept as a block of zeros at full size, unlike the 3D layer,
      // which is left out.
      EXPECT_EQ(c.data, std::vector<u8>(VCAP_LSHT_SIZE));
    }
  }
  // The first frame: no swap yet, no HDMA chunk.
  chunks.clear();
  ASSERT_TRUE(ReadVcs(dir + "/f000001.vcs", &chunks, &why)) << why;
  EXPECT_EQ(chunks.size(), 8u);
  const std::string info1(chunks[0].data.begin(), chunks[0].data.end());
  EXPECT_EQ(InfoValue(info1, "g3_commands"), "16");
  EXPECT_EQ(InfoValue(info1, "g3_prologue"), "16");
  EXPECT_EQ(InfoValue(info1, "g3_swap_frame"), "0");
  EXPECT_EQ(InfoValue(info1, "notes"), "no_swap_yet shot_not_read_metal_present l3d_not_captured ");
  // 122 words of 4 bytes: the reset prologue and nothing else.
  EXPECT_EQ(chunks[6].data.size(), 488u);

  // The files load and render: frame 3 holds frame 2's words, whose quad at
  // Z = -2.0 (W = 1.0) lies wholly before the near plane, so nothing is
  // listed and the 3D layer stays the transparent clear colour; frame 1 has
  // no swap and so no 3D at all.
  vcore *vc = vcore_create();
  ASSERT_NE(vc, nullptr);
  char msg[256] = "";
  ASSERT_EQ(vcore_load_vcs(vc, (dir + "/f000003.vcs").c_str(), msg, sizeof msg), 0) << msg;
  vcore_render(vc);
  EXPECT_EQ(vc->swapSeen, 1u);
  EXPECT_EQ(vc->vertexCount, 0u);
  EXPECT_EQ(vc->polygonCount, 0u);
  EXPECT_EQ(vc->f3.out[96 * 256 + 128], 0u);
  EXPECT_EQ(vc->f3.depth[96 * 256 + 128], 0u) << "CLEAR_DEPTH 0";
  const u32 shown = vc->screen[0][96 * 256 + 128];
  // Each channel has 6 bits, so 0x3F is full brightness.
  EXPECT_EQ(shown, 0x3F3F3Fu) << "display mode 0 shows white";
  std::vector<u8> rgba(256 * 384 * 4);
  vcore_frame_rgba(vc, rgba.data());
  EXPECT_EQ(vcore_write_png((PictureFolder("vcap") + "/two_frame_f3.png").c_str(), rgba.data(), 256, 384), 0);
  // The same core is loaded again, so the checks also show that frame 3's swap does not carry
  // over.
  ASSERT_EQ(vcore_load_vcs(vc, (dir + "/f000001.vcs").c_str(), msg, sizeof msg), 0) << msg;
  vcore_render(vc);
  EXPECT_EQ(vc->swapSeen, 0u);
  EXPECT_EQ(vc->f3.out[96 * 256 + 128], 0u);
  EXPECT_EQ(vc->screen[0][96 * 256 + 128], shown) << "the same 2D";
  vcore_destroy(vc);
}

// H-blank DMA
struct HDmaStop {
  // A destructor also runs when a failed ASSERT leaves the case early, so no channel stays active
  // into the next one.
  ~HDmaStop() {
    for (u32 ch = 0; ch < 4; ch++) MIi_PortHDmaStop(ch);
  }
};

TEST_F(VCapHDma, RegisterLinesAndTheLastLineWrittenBack) {
  HDmaStop stop;
  static u32 src[192];
  for (u32 i = 0; i < 192; i++) src[i] = 0x01000000u + i;
  GXi_Reg32(GX_REG_BG0OFS) = 0xCAFEBABE;
  MI_HBlankDmaCopy32If(0, src, s_ioreg9 + GX_REG_BG0OFS, 4);
  static u8 lines[192 * VCAP_HDMA_LINE];
  int engine = -1;
  u32 off = 0, n = 0;
  ASSERT_EQ(SIM_VCapHDma(0, &engine, &off, &n, lines, VCAP_HDMA_LINE), 1);
  EXPECT_EQ(engine, 0);
  EXPECT_EQ(off, 0x10u);
  EXPECT_EQ(n, 4u);
  EXPECT_EQ(SIM_Read<u32>(lines, 0), 0xCAFEBABEu);
  EXPECT_EQ(SIM_Read<u32>(lines, VCAP_HDMA_LINE * 7), src[6]);
  // Channel 4 does not exist and channel 1 is idle; both give 0.
  EXPECT_EQ(SIM_VCapHDma(4, &engine, &off, &n, lines, VCAP_HDMA_LINE), 0);
  EXPECT_EQ(SIM_VCapHDma(1, &engine, &off, &n, lines, VCAP_HDMA_LINE), 0);
  CaptureStderr();
  SetVBlank(9);
  SIM_HDmaFrameDone();
  // The second call repeats the same transfer and must not log it again.
  SIM_HDmaFrameDone();
  EXPECT_EQ(CapturedStderr(),
            "qzport: H-blank DMA ch 0 into engine A register 0x10, 4 bytes a line (V-blank 9)\n");
  EXPECT_EQ(GXi_Reg32(GX_REG_BG0OFS), src[191]);
}

TEST_F(VCapHDma, ClipAtMasterBrightAndMemoryDestinations) {
  HDmaStop stop;
  static u8 src[192 * 8];
  for (u32 i = 0; i < sizeof src; i++) src[i] = (u8)i;
  GXi_Reg16(GX_REG_SUB + GX_REG_MASTER_BRIGHT) = 0x1234;
  MI_HBlankDmaCopy32If(0, src, s_ioreg9 + GX_REG_SUB + GX_REG_MASTER_BRIGHT, 8);
  static u8 lines[192 * VCAP_HDMA_LINE];
  int engine;
  u32 off, n;
  ASSERT_EQ(SIM_VCapHDma(0, &engine, &off, &n, lines, VCAP_HDMA_LINE), 1);
  EXPECT_EQ(engine, 1);
  EXPECT_EQ(off, 0x6Cu);
  // Eight bytes were asked for, but only the four from 0x6C on are recorded.
  EXPECT_EQ(n, 4u);
  EXPECT_EQ((std::vector<u8>(lines, lines + 4)), (std::vector<u8>{0x34, 0x12, 0, 0}));
  MIi_PortHDmaStop(0);
  // 0x6E follows MASTER_BRIGHT and no register covers it: memory.
  MI_HBlankDmaCopy16If(2, src, s_ioreg9 + GX_REG_MASTER_BRIGHT + 2, 2);
  EXPECT_EQ(SIM_VCapHDma(2, &engine, &off, &n, lines, VCAP_HDMA_LINE), 0);
  CaptureStderr();
  SIM_HDmaFrameDone();
  const std::string err = CapturedStderr();
  EXPECT_NE(err.find("into memory"), std::string::npos) << err;
  // A memory target gives no recorded lines, yet it still ends up with the last line's value, from
  // byte 191 * 2 = 382 of the source.
  EXPECT_EQ(SIM_Read<u16>(s_ioreg9, GX_REG_MASTER_BRIGHT + 2), SIM_Read<u16>(src, 191 * 2));
}

TEST_F(VCapHDma, AtMostEightKindsAreLogged) {
  HDmaStop stop;
  static u8 src[192 * 16];
  CaptureStderr();
  // Each size counts as a new kind of transfer, so ten kinds are offered and the last two go
  // unlogged.
  for (u32 size = 1; size <= 10; size++) {
    MI_HBlankDmaCopy16If(3, src, s_ioreg9 + GX_REG_BG2PA, size);
    SIM_HDmaFrameDone();
  }
  SIM_HDmaFrameDone();
  const std::string err = CapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 8);
}

TEST_F(VCapHDma, NoChannelChangesNothing) {
  // Takes in the whole register block, so a stray write anywhere in it is noticed.
  std::vector<u8> before(s_ioreg9, s_ioreg9 + SIM_IOREG9_SIZE);
  CaptureStderr();
  SIM_HDmaFrameDone();
  EXPECT_EQ(CapturedStderr(), "");
  EXPECT_EQ(std::vector<u8>(s_ioreg9, s_ioreg9 + SIM_IOREG9_SIZE), before);
}

}  // namespace
}  // namespace sim_vcap_test
