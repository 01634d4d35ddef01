// The animation controller's traces, cell animations with their transfer
// states, and multi-cell animations.
#include <gtest/gtest.h>

#include "g2d/g2d_anim.h"
#include "g2d_fixture.h"
#include "gx/gx_queue.h"
#include "testsupport/machine_fixture.h"

using namespace g2dfix;

namespace {

// A sequence over index-only elements: frame i shows cell i.
struct SeqFix {
  // Each frame points into cells and seq points into frames, so both vectors must keep their
  // buffers while a controller is bound. A copied SeqFix would still point at the source's
  // vectors.
  std::vector<u16> cells;
  std::vector<G2dAnimFrame> frames;
  G2dAnimSequence seq{};
  SeqFix(std::vector<u16> durations, u32 mode, u16 loopStart = 0) : cells(durations.size()) {
    for (size_t i = 0; i < durations.size(); i++) cells[i] = (u16)i;
    for (size_t i = 0; i < durations.size(); i++) frames.push_back({&cells[i], durations[i], 0});
    seq = {(u16)durations.size(), loopStart, 0, mode, frames.data()};
  }
};

// A fresh controller bound to a sequence.
G2dAnimController Bound(const G2dAnimSequence *seq, FX_fx32 speed = 4096) {
  // The speed is set after init, so that init cannot replace it, and before bind, since bind picks
  // the starting frame by it: the negative-speed trace below expects play to start at the last
  // frame.
  G2dAnimController c;
  QVS_G2dInitAnimCtrl(&c);
  c.speed = speed;
  QVS_G2dBindAnimCtrl(&c, seq);
  return c;
}

// Ticks and then reads the frame, so entry i is the frame shown after tick i + 1, and the frame
// shown at bind is not in the result. 4096 is 1.0 in fixed point, one video frame at normal speed.
// stepped, if given, collects the tick's return values.
std::vector<int> Trace(G2dAnimController &c, int ticks, FX_fx32 step = 4096, std::vector<int> *stepped = nullptr) {
  std::vector<int> out;
  for (int i = 0; i < ticks; i++) {
    BOOL s = QVS_G2dTickAnimCtrl(&c, step);
    if (stepped) stepped->push_back(s);
    out.push_back(QVS_G2dGetAnimCtrlCurrentFrame(&c));
  }
  return out;
}

// Sum of the params passed to OnEnd. The tests register it with param 1, which makes this a call
// count, and set it to 0 before the part they measure.
int gEnds;
u32 gLastValue;
void OnEnd(uintptr_t param, u32 value) {
  gEnds += (int)param;
  gLastValue = value;
}

TEST(G2dAnimCtrl, ForwardStopsAtTheEndWithOneEndCallback) {
  SeqFix s({2, 2, 2}, G2D_ANIMPLAY_FORWARD);
  G2dAnimController c = Bound(&s.seq);
  gEnds = 0;
  QVS_G2dSetAnimCtrlCallBackFunctor(&c, G2D_ANMCALLBACKTYPE_LAST_FRM, 1, OnEnd);
  std::vector<int> stepped;
  // Frame 0 lasts two ticks, so tick 2 shows frame 1 and tick 4 shows frame 2. Tick 6 uses up
  // frame 2 and reports a step, though the index stays 2 because forward play ends there; ticks 7
  // and 8 report none.
  EXPECT_EQ(Trace(c, 8, 4096, &stepped), (std::vector<int>{0, 1, 1, 2, 2, 2, 2, 2}));
  EXPECT_EQ(stepped, (std::vector<int>{0, 1, 0, 1, 0, 1, 0, 0}));
  EXPECT_FALSE(c.bActive);
  EXPECT_EQ(gEnds, 1);
}

TEST(G2dAnimCtrl, PlayModeTraces) {
  struct Case {
    const char *name;
    std::vector<u16> durations;
    u32 mode;
    u16 loopStart;
    FX_fx32 speed;
    // Frames after each tick, without the starting one. The first row begins with 2, so play has
    // to start at loop frame 1, not at 0. In ping-pong the end frame is held for two ticks, giving
    // 1, 2, 2, 1. At speed 2048 a tick is half a frame, so frame 0 is still shown after tick 1.
    std::vector<int> trace;
    bool activeAfter;
  } cases[] = {
      {"forward loop resumes at the loop start", {1, 1, 1}, G2D_ANIMPLAY_FORWARD_LOOP, 1, 4096, {2, 1, 2, 1, 2}, true},
      {"ping-pong stops at the backward end", {1, 1, 1}, G2D_ANIMPLAY_REVERSE, 0, 4096, {1, 2, 2, 1, 0, 0, 0}, false},
      {"ping-pong loop goes on", {1, 1, 1}, G2D_ANIMPLAY_REVERSE_LOOP, 0, 4096,
       {1, 2, 2, 1, 0, 0, 1, 2, 2, 1, 0, 0}, true},
      {"negative speed plays backward from the last frame", {1, 1, 1}, G2D_ANIMPLAY_FORWARD, 0, -4096, {1, 0, 0}, false},
      {"half speed", {1, 1}, G2D_ANIMPLAY_FORWARD_LOOP, 0, 2048, {0, 1, 1, 0}, true},
      {"a zero-duration frame is passed over", {1, 0, 1}, G2D_ANIMPLAY_FORWARD_LOOP, 0, 4096, {2, 0, 2, 0}, true},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    SeqFix s(k.durations, k.mode, k.loopStart);
    G2dAnimController c = Bound(&s.seq, k.speed);
    EXPECT_EQ(Trace(c, (int)k.trace.size()), k.trace);
    EXPECT_EQ(c.bActive != 0, k.activeAfter);
  }
}

TEST(G2dAnimCtrl, PingPongEndCallbackOnlyAtTheBackwardEnd) {
  SeqFix s({1, 1, 1}, G2D_ANIMPLAY_REVERSE_LOOP);
  G2dAnimController c = Bound(&s.seq);
  gEnds = 0;
  QVS_G2dSetAnimCtrlCallBackFunctor(&c, G2D_ANMCALLBACKTYPE_LAST_FRM, 1, OnEnd);
  // Ticks 1 to 5 show 1, 2, 2, 1, 0. They include the turn at frame 2, which must not call back;
  // tick 6 ends the backward pass at frame 0 and must.
  Trace(c, 5);
  EXPECT_EQ(gEnds, 0);
  Trace(c, 1);
  EXPECT_EQ(gEnds, 1);
}

TEST(G2dAnimCtrl, ZeroDurationFramesAreNeverShown) {
  SeqFix s({1, 0, 1}, G2D_ANIMPLAY_FORWARD_LOOP);
  G2dAnimController c = Bound(&s.seq);
  for (int i = 0; i < 6; i++) {
    QVS_G2dTickAnimCtrl(&c, 4096);
    EXPECT_NE(*(u16 *)QVS_G2dGetAnimCtrlCurrentElement(&c), 1);
  }
}

TEST(G2dAnimCtrl, AnAllZeroLoopingSequenceStaysPut) {
  SeqFix s({0, 0, 0}, G2D_ANIMPLAY_FORWARD_LOOP);
  G2dAnimController c = Bound(&s.seq);  // returns: the reset's zero tick is bounded
  QVS_G2dTickAnimCtrl(&c, 4096);
  QVS_G2dTickAnimCtrl(&c, 4096);
  EXPECT_TRUE(c.bActive);
  EXPECT_LT(QVS_G2dGetAnimCtrlCurrentFrame(&c), 3);
  SeqFix p({0, 0}, G2D_ANIMPLAY_REVERSE_LOOP);
  QVS_G2dBindAnimCtrl(&c, &p.seq);
  QVS_G2dTickAnimCtrl(&c, 4096);
  EXPECT_LT(QVS_G2dGetAnimCtrlCurrentFrame(&c), 2);
  // A shown frame before the loop does not make the loop's empty frames
  // safe: they are stepped within the same bound.
  SeqFix r({5, 0, 0}, G2D_ANIMPLAY_FORWARD_LOOP, 1);
  QVS_G2dBindAnimCtrl(&c, &r.seq);
  QVS_G2dTickAnimCtrl(&c, 5 * 4096);
  EXPECT_TRUE(c.bActive);
  EXPECT_GE(QVS_G2dGetAnimCtrlCurrentFrame(&c), 1);
}

TEST(G2dAnimCtrl, SetFrameAndFrameCallbacks) {
  SeqFix s({1, 1, 1}, G2D_ANIMPLAY_FORWARD_LOOP);
  G2dAnimController c = Bound(&s.seq);
  EXPECT_FALSE(QVS_G2dSetAnimCtrlCurrentFrame(&c, 3));
  EXPECT_EQ(QVS_G2dGetAnimCtrlCurrentFrame(&c), 0);
  EXPECT_TRUE(QVS_G2dSetAnimCtrlCurrentFrame(&c, 2));
  EXPECT_EQ(QVS_G2dGetAnimCtrlCurrentFrame(&c), 2);
  gEnds = 0;
  QVS_G2dSetAnimCtrlCallBackFunctorAtAnimFrame(&c, 1, OnEnd, 1);
  // From frame 2 the six ticks show 0, 1, 2, 0, 1, 2, so frame 1 comes up twice.
  Trace(c, 6);
  EXPECT_EQ(gEnds, 2);
  EXPECT_EQ(gLastValue, 1u);
  gEnds = 0;
  QVS_G2dSetAnimCtrlCallBackFunctor(&c, G2D_ANMCALLBACKTYPE_EVER_FRM, 1, OnEnd);
  // With durations of 1 each tick enters a frame: 0, 1, 2, 0. The new functor must have replaced
  // the one for frame 1, which would have added a fifth call.
  Trace(c, 4);
  EXPECT_EQ(gEnds, 4);
  EXPECT_TRUE(QVSi_G2dIsAnimCtrlLoopAnim(&c));
  EXPECT_EQ(QVS_G2dCalcAnimSequenceTotalVideoFrames(&s.seq), 3u);
}

// Cell animations over unpacked files.
class G2dCellAnim : public MachineMemoryTest {
 protected:
  void TearDown() override { WIN_G2dResetUnpacked(); }
  G2dCellDataBank *Cells(File &f) {
    G2dCellDataBank *b;
    EXPECT_TRUE(QVS_G2dGetUnpackedCellBank(f.data(), &b));
    return b;
  }
  G2dAnimBank *Anims(File &f) {
    G2dAnimBank *a;
    EXPECT_TRUE(QVS_G2dGetUnpackedAnimBank(f.data(), &a));
    return a;
  }
};

// The V-blank queue's registration is the manager's usual one.
static_assert(std::is_same_v<decltype(&QVS_GfdRegisterNewVramTransferTask), G2dCellTransferTaskRegister>);

struct Task {
  u32 type, addr;
  const void *src;
  u32 size;
};
std::vector<Task> gTasks;
// While false, Register acts as a queue that refuses work: it returns FALSE and records nothing.
bool gAccept = true;
BOOL Register(u32 type, u32 addr, const void *src, u32 size) {
  if (!gAccept) return FALSE;
  gTasks.push_back({type, addr, src, size});
  return TRUE;
}

TEST_F(G2dCellAnim, ElementsSetCellAndTransform) {
  // The three sequences use three element layouts: index with translation, index with rotation,
  // scale and translation, and index alone. The last names cell 7 in a bank of two.
  File f = Build({Cebk({{0, {{0, 0, 0}}}, {0, {{0, 0, 1}}}}),
                  Abnk({{2, 2, 0, {{IdxT(1, 5, -6), 1}}},
                        {1, 2, 0, {{IdxSRT(0, 0x4000, 8192, 4096, 3, 4), 1}}},
                        {0, 2, 0, {{Idx(7), 1}}}})});
  G2dCellDataBank *cells = Cells(f);
  G2dAnimBank *anims = Anims(f);
  G2dCellAnimation a;
  QVS_G2dInitCellAnimation(&a, QVS_G2dGetAnimSequenceByIdx(anims, 0), cells);
  EXPECT_EQ(a.pCurrentCell, QVS_G2dGetCellDataByIdx(cells, 1));
  EXPECT_EQ(a.srtCtrl.srtData.flag, G2D_SRTFLAG_TRANS);
  EXPECT_EQ(a.srtCtrl.srtData.transY, -6);
  QVS_G2dSetCellAnimationSequence(&a, QVS_G2dGetAnimSequenceByIdx(anims, 1));
  EXPECT_EQ(a.srtCtrl.srtData.flag, G2D_SRTFLAG_TRANS | G2D_SRTFLAG_ROTZ | G2D_SRTFLAG_SCALE);
  EXPECT_EQ(a.srtCtrl.srtData.scaleX, 8192);
  EXPECT_EQ(a.srtCtrl.srtData.rotZ, 0x4000);
  // An index past the bank: no current cell.
  QVS_G2dSetCellAnimationSequence(&a, QVS_G2dGetAnimSequenceByIdx(anims, 2));
  EXPECT_EQ(a.pCurrentCell, nullptr);
  EXPECT_EQ(a.srtCtrl.srtData.flag, 0);
}

TEST_F(G2dCellAnim, TransfersQueueOnlyForDrawnKindsAndRetry) {
  CellBankOpts o;
  o.transfers = {{0, 64}, {64, 128}};
  o.transferMax = 128;
  File f = Build({Cebk({{0, {{0, 0, 0}}}, {0, {{0, 0, 0}}}}, o), Abnk({{0, 2, 0, {{Idx(0), 1}, {Idx(1), 1}}}})});
  G2dCellTransferState states[2];
  // The manager works in this caller's array, which lets the test read and set states[h] directly.
  // Two states give two handles, so the third request gets none.
  QVS_G2dInitCellTransferStateManager(states, 2, Register);
  u32 h = QVS_G2dGetNewCellTransferStateHandle();
  ASSERT_EQ(h, 0u);
  EXPECT_EQ(QVS_G2dGetNewCellTransferStateHandle(), 1u);
  EXPECT_EQ(QVS_G2dGetNewCellTransferStateHandle(), G2D_CELL_TRANSFER_NONE);
  static u8 chars[256], bitmap[256];
  G2dCellAnimation a;
  QVS_G2dInitCellAnimationVramTransfered(&a, QVS_G2dGetAnimSequenceByIdx(Anims(f), 0), Cells(f), h, 0xFFFFFFFF,
                                         0x800, 0x400, chars, bitmap, 256);
  EXPECT_EQ(states[h].szDst, 128u);
  gTasks.clear();
  gAccept = true;
  QVS_G2dUpdateCellTransferStateManager();  // requested, not drawn
  EXPECT_TRUE(gTasks.empty());
  // bDrawn has one bit for each VRAM type and is set by hand, since nothing is drawn here. Without
  // it the request waits, as the update above shows.
  states[h].bDrawn = 1u << G2D_VRAM_TYPE_2DMAIN;
  QVS_G2dTickCellAnimation(&a, 4096);  // frame 1: cell 1's transfer
  gAccept = false;
  QVS_G2dUpdateCellTransferStateManager();
  EXPECT_TRUE(gTasks.empty());
  // The mark is cleared even though the registration was refused, so the retry needs a fresh one.
  EXPECT_EQ(states[h].bDrawn, 0u);
  states[h].bDrawn = 1u << G2D_VRAM_TYPE_2DMAIN;
  gAccept = true;
  QVS_G2dUpdateCellTransferStateManager();  // the failed registration is retried
  ASSERT_EQ(gTasks.size(), 1u);
  EXPECT_EQ(gTasks[0].type, 19u);
  EXPECT_EQ(gTasks[0].addr, 0x800u);
  // Cell 1's transfer has offset 64 and size 128. The tick replaced cell 0's request before it was
  // queued, so there is one task.
  EXPECT_EQ(gTasks[0].src, chars + 64);
  EXPECT_EQ(gTasks[0].size, 128u);
  states[h].bDrawn = 1u << G2D_VRAM_TYPE_2DMAIN;
  QVS_G2dUpdateCellTransferStateManager();  // done: nothing more
  EXPECT_EQ(gTasks.size(), 1u);
  // Handles the manager does not have are ignored.
  QVS_G2dSetCellTransferStateRequested(7, 0, 0);
  QVS_G2dFreeCellTransferStateHandle(7);
  EXPECT_EQ(QVSi_G2dGetCellTransferState(7), nullptr);
  QVS_G2dFreeCellTransferStateHandle(h);
  EXPECT_EQ(QVS_G2dGetNewCellTransferStateHandle(), h);
}

// Multi-cells over unpacked files: nodes' sequences in one animation bank,
// the multi-cell sequence in another.
class G2dMultiCell : public G2dCellAnim {
 protected:
  // A multi-cell node is sequence, x, y and attribute. For the shared type the attribute's high
  // byte names the cell animation record: 0x0101 uses record 1, 0x0700 record 7.
  File files_ = Build({Cebk({{0, {{0, 0, 0}}}, {0, {{0, 0, 1}}}, {0, {{0, 0, 2}}}}),
                       Abnk({{0, 1, 0, {{Idx(0), 2}, {Idx(1), 2}, {Idx(2), 2}}},
                             {0, 2, 0, {{Idx(0), 1}, {Idx(1), 1}, {Idx(2), 1}}}}),
                       Mcbk({{2, {{0, 0, 0, 0x0000}, {1, 8, 0, 0x0101}, {1, 16, 0, 0x0101}}},
                             {2, {{0, 0, 0, 0x0000}, {1, 8, 0, 0x0101}, {0, 16, 0, 0x0700}}}})});
  File mcAnims_ = Build({Abnk({{0, 2, 0, {{Idx(0), 3}, {Idx(1), 3}}}, {0, 1, 0, {{Idx(0), 1}, {Idx(1), 1}, {Idx(0), 1}}}})});
  G2dMultiCellDataBank *Mcs() {
    G2dMultiCellDataBank *m;
    EXPECT_TRUE(QVS_G2dGetUnpackedMultiCellBank(files_.data(), &m));
    return m;
  }
  // m_ of the given type playing the multi-cell bank's sequence seq.
  G2dMultiCellDataBank *Start(u32 type, u16 seq) {
    G2dMultiCellDataBank *mcs = Mcs();
    // The instance is built on work_, so the buffer is sized for the bank and type first and must
    // not be resized while m_ is in use.
    work_.assign(QVS_G2dGetMCWorkAreaSize(mcs, type), 0);
    QVS_G2dInitMCAnimationInstance(&m_, work_.data(), Anims(files_), Cells(files_), mcs, type);
    QVS_G2dSetAnimSequenceToMCAnimation(&m_, QVS_G2dGetAnimSequenceByIdx(Anims(mcAnims_), seq));
    return mcs;
  }
  std::vector<u8> work_;
  G2dMultiCellAnimation m_;
};

TEST_F(G2dMultiCell, OwnNodesRestartOrFollowTheElapsedFrames) {
  G2dMultiCellDataBank *mcs = Start(G2D_MCTYPE_DONOT_SHARE_CELLANIM, 0);
  G2dMultiCellAnimation &m = m_;
  EXPECT_EQ(m.multiCellInstance.pCurrentMultiCell, QVS_G2dGetMultiCellDataByIdx(mcs, 0));
  for (int i = 0; i < 2; i++) QVS_G2dTickMCAnimation(&m, 4096);
  G2dNode *nodes = (G2dNode *)m.multiCellInstance.pCellAnimInstasnces;
  EXPECT_EQ(QVS_G2dGetAnimCtrlCurrentFrame(&nodes[0].pCellAnim->animCtrl), 1);
  QVS_G2dTickMCAnimation(&m, 4096);  // multi-cell frame 1 after 3 frames
  EXPECT_EQ(m.totalVideoFrame, 3);
  EXPECT_EQ(m.multiCellInstance.pCurrentMultiCell, QVS_G2dGetMultiCellDataByIdx(mcs, 1));
  // Sequence 0 shows each cell for two frames, so without a restart node 0 would still be on frame
  // 1 after three ticks.
  EXPECT_EQ(QVS_G2dGetAnimCtrlCurrentFrame(&nodes[0].pCellAnim->animCtrl), 0);  // restarted
  EXPECT_EQ(QVS_G2dGetAnimCtrlCurrentFrame(&nodes[1].pCellAnim->animCtrl), 0);  // 3 frames into a 3-frame loop
  EXPECT_EQ(nodes[1].srtCtrl.srtData.transX, 8);
  EXPECT_TRUE(nodes[1].bVisible);
}

TEST_F(G2dMultiCell, OnlyThePreTickFramesDurationIsAdded) {
  Start(G2D_MCTYPE_DONOT_SHARE_CELLANIM, 1);
  G2dMultiCellAnimation &m = m_;
  QVS_G2dTickMCAnimation(&m, 2 * 4096);  // passes two frames of 1
  EXPECT_EQ(QVS_G2dGetAnimCtrlCurrentFrame(&m.animCtrl), 2);
  // What is added is the duration of frame 0, current before the tick: the total is 1 although two
  // frames have passed.
  EXPECT_EQ(m.totalVideoFrame, 1);
}

struct Visit {
  std::vector<u16> nodes;
  std::vector<G2dCellAnimation *> anims;
  // Node index at which the visit ends; 0xFFFF matches none of the three nodes and lets the
  // traversal run on.
  u16 stopAt;
};
BOOL VisitNode(uintptr_t p, const G2dMultiCellHierarchyData *, G2dCellAnimation *a, u16 i) {
  Visit *v = (Visit *)p;
  v->nodes.push_back(i);
  v->anims.push_back(a);
  return i != v->stopAt;
}

TEST_F(G2dMultiCell, SharedNodesSetOnceAndTraversalStops) {
  G2dMultiCellDataBank *mcs = Start(G2D_MCTYPE_SHARE_CELLANIM, 0);
  G2dMultiCellAnimation &m = m_;
  Visit v{{}, {}, 0xFFFF};
  QVS_G2dTraverseMCNodes(&m.multiCellInstance, VisitNode, (uintptr_t)&v);
  ASSERT_EQ(v.nodes.size(), 3u);
  EXPECT_EQ(v.anims[1], v.anims[2]);  // nodes 1 and 2 share record 1
  EXPECT_NE(v.anims[0], v.anims[1]);
  Visit w{{}, {}, 1};
  QVS_G2dTraverseMCNodes(&m.multiCellInstance, VisitNode, (uintptr_t)&w);
  EXPECT_EQ(w.nodes, (std::vector<u16>{0, 1}));
  // Multi-cell 1's third node names record 7, past the two the bank needs.
  for (int i = 0; i < 3; i++) QVS_G2dTickMCAnimation(&m, 4096);
  ASSERT_EQ(m.multiCellInstance.pCurrentMultiCell, QVS_G2dGetMultiCellDataByIdx(mcs, 1));
  Visit x{{}, {}, 0xFFFF};
  QVS_G2dTraverseMCNodes(&m.multiCellInstance, VisitNode, (uintptr_t)&x);
  // stopAt is 0xFFFF, so node 2 is missing because of its record and not because the callback
  // ended the traversal.
  EXPECT_EQ(x.nodes, (std::vector<u16>{0, 1}));
}

}  // namespace
