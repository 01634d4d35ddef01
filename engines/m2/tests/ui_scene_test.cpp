// The scene runner's calls frame by frame, its counter and successors; the
// sprite resources loaded by descriptor and an actor made from them.
#include <cstring>
#include <string>
#include <vector>

#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "m2_test.h"
#include "mi/mi_compress.h"
#include "romfix/romfix.h"
#include "m2/cl_act.h"
#include "m2/ui_scene.h"

using namespace QZ_NS;
using m2test::M2Test;

// Its own scope: the cases of a test program compile in batches.
namespace ui_scene_test {
namespace {

constexpr HeapID kHeap = 7;

// What each frame called, as letters: p s m f r and the row.
struct Log {
  std::string calls;
  u32 prepareFrames = 0;  // frames prepare takes
  u32 counterAtMain = 99;
  s16 nextOfMain[2] = {1, UISCENE_END};
};

BOOL Prepare(UIScene *s, void *w) {
  Log *l = (Log *)w;
  l->calls += "p";
  UIScene_IncCounter(s);
  return UIScene_GetCounter(s) >= l->prepareFrames;
}
void Start(UIScene *, void *w) { ((Log *)w)->calls += "s"; }
BOOL Main(UIScene *s, void *w) {
  Log *l = (Log *)w;
  if (l->counterAtMain == 99) l->counterAtMain = UIScene_GetCounter(s);
  l->calls += "m" + std::to_string(s->current);
  UIScene_SetNext(s, l->nextOfMain[s->current]);
  return TRUE;
}
void Finish(UIScene *, void *w) { ((Log *)w)->calls += "f"; }
BOOL Release(UIScene *, void *w) {
  ((Log *)w)->calls += "r";
  return TRUE;
}

std::vector<BOOL> Frames(UIScene *s, Log *l, std::vector<std::string> *frames) {
  std::vector<BOOL> ended;
  for (int i = 0; i < 12; i++) {
    l->calls.clear();
    ended.push_back(UIScene_Main(s));
    frames->push_back(l->calls);
    if (ended.back()) break;
  }
  return ended;
}

using UISceneTest = M2Test;

TEST_F(UISceneTest, PhasesRunAcrossFrames) {
  Heaps();
  // Only a main: prepare and start pass through; it ends on its first call
  // and the sequence one call later.
  {
    static const UISceneFuncs rows[] = {{nullptr, nullptr, Main, nullptr, nullptr}};
    Log l;
    l.nextOfMain[0] = UISCENE_END;
    UIScene *s = UIScene_Create(kHeap, rows, 1, 0, &l);
    std::vector<std::string> frames;
    EXPECT_EQ(Frames(s, &l, &frames), (std::vector<BOOL>{FALSE, TRUE}));
    EXPECT_EQ(frames, (std::vector<std::string>{"m0", ""}));
    EXPECT_TRUE(UIScene_Main(s)) << "an ended sequence stays ended";
    UIScene_Free(s);
  }
  // A prepare of three frames, then row 1 with every callback.
  {
    static const UISceneFuncs rows[] = {{Prepare, Start, Main, Finish, nullptr},
                                        {Prepare, Start, Main, Finish, Release}};
    Log l;
    l.prepareFrames = 3;
    UIScene *s = UIScene_Create(kHeap, rows, 2, 0, &l);
    std::vector<std::string> frames;
    Frames(s, &l, &frames);
    EXPECT_EQ(frames, (std::vector<std::string>{"p", "p", "p", "sm0f", "", "p", "p", "p", "sm1f", "r", ""}));
    EXPECT_EQ(l.counterAtMain, 0u);
    UIScene_Free(s);
  }
}

TEST_F(UISceneTest, ASceneThatNamesNoSuccessorEndsTheSequence) {
  Heaps();
  static const UISceneFuncs rows[] = {{nullptr, nullptr, Main, nullptr, nullptr}};
  for (s16 next : {(s16)UISCENE_NONE, (s16)5}) {
    Log l;
    l.nextOfMain[0] = next;
    UIScene *s = UIScene_Create(kHeap, rows, 1, 0, &l);
    std::vector<std::string> frames;
    EXPECT_EQ(Frames(s, &l, &frames), (std::vector<BOOL>{FALSE, TRUE})) << next;
    UIScene_Free(s);
  }
}

class UIObjResTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    using namespace romfix;
    std::vector<u16> colours;
    for (u16 i = 0; i < 64; i++) colours.push_back((u16)(0x100 + i));
    Bytes pixels(256);
    for (u32 i = 0; i < 256; i++) pixels[i] = (u8)(i / 32 + 1);
    const Bytes chars = G2dFile({G2dChar(2, 4, 3, pixels)});
    Bytes packed(chars.size() * 2 + 16);
    packed.resize(MI_CompressLZImpl(chars.data(), (u32)chars.size(), packed.data(), 0));
    OneArchive({G2dFile({G2dPltt(3, colours)}), G2dFile({G2dPltt(3, colours), G2dPcmp({0, 1, 2, 3})}), chars,
                packed, G2dFile({G2dCebk({{0, {{{0, 0, 0}}}}})}),
                G2dFile({G2dAbnk({{1, 0, {{0, 1}}}, {1, 0, {{0, 1}}}})})});
    QJL_BGSysInitVRAM(0);
    QJL_BGSysSetVRAMBanks(&banks_);
    ClActSysSetup s = {0, 0, 0, 192, 0, 16, 0, 16, 4, 4, 4, 4, 0, 0, 0};
    ClActSys_Create(&s, &banks_, kHeap);
    std::memset(s_HW_OBJ_PLTT, 0, GX_PLTT_SIZE);
  }
  void TearDown() override {
    ClActSys_Delete();
    M2Test::TearDown();
  }
  static u16 Colour(u32 at) {
    u16 c;
    std::memcpy(&c, s_HW_OBJ_PLTT + at, 2);
    return c;
  }
  QJL_BGSysVRAMBanks banks_ = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, GX_VRAM_F, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
};

TEST_F(UIObjResTest, ARangeOrTheWholeFileAndPlainOrPackedCharacters) {
  // Flags 0: palettes 1-2 of the file at slot 4, plain characters.
  const UIObjResDesc range = {CLACT_VRAM_MAIN, 0, 0, 0, 2, 4, 5, 4, 1, 2};
  UIObjRes a;
  UIObjRes_Load(&a, &range, nullptr, kHeap);
  ASSERT_GE(a.chars, 0);
  EXPECT_EQ(Colour(4 * 32), 0x110);
  EXPECT_EQ(Colour(6 * 32 - 2), 0x12F);
  EXPECT_EQ(Colour(6 * 32), 0) << "two palettes only";
  const u8 *c = s_HW_OBJ_VRAM + ClActSys_GetCharVramAddr((u32)a.chars, FALSE);
  EXPECT_EQ(c[255], 8);
  // Flags 3: the whole file at slot 8, the characters unpacked.
  const UIObjResDesc whole = {CLACT_VRAM_MAIN, 3, 0, 1, 3, 4, 5, 8, 0, 0};
  UIObjRes b;
  UIObjRes_Load(&b, &whole, nullptr, kHeap);
  ASSERT_GE(b.chars, 0);
  EXPECT_EQ(Colour(8 * 32), 0x100);
  EXPECT_EQ(Colour(12 * 32 - 2), 0x13F);
  EXPECT_EQ(s_HW_OBJ_VRAM[ClActSys_GetCharVramAddr((u32)b.chars, FALSE) + 40], 2);

  ClActUnit *unit = ClActUnit_Create(2, 0, kHeap);
  ClActor *actor = UIObjRes_CreateActor(&b, unit, 200, 100, 1, kHeap);
  ASSERT_NE(actor, nullptr);
  s16 x, y;
  ClActor_GetPos(actor, &x, &y);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 100);
  EXPECT_EQ(ClActor_GetSequence(actor), 1u);
  ClActUnit_Delete(unit);
  const s32 first = a.chars;
  UIObjRes_Free(&a);
  UIObjRes_Free(&b);
  // Freed slots are taken again by the next load.
  UIObjRes c2;
  UIObjRes_Load(&c2, &range, nullptr, kHeap);
  EXPECT_EQ(c2.chars, first);
  UIObjRes_Free(&c2);
}

} // namespace
}  // namespace ui_scene_test
