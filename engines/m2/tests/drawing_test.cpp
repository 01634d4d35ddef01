// The drawing board's strokes, stroke queue and commands, and the union
// application record that admits its members. No network layer runs: the
// machine is the parent, and the least link says which machines are still
// negotiated.
#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game_system_fixture.h"
#include "gx/gx_hw.h"
#include "kit_net.h"
#include "../port/pending_net_link.h"
#include "m2/drawing.h"
#include "m2/union_app.h"

namespace QZ_NS {
// The tests call this table's receive handlers by row: 0 takes picture chunks, 1 one child's
// touch, 2 the touches of all machines, 3 a newcomer, 5 a signal and 7 a machine that leaves.
extern NetCommandRow sDrawingCommandTable[DRAWING_COMMANDS];
}  // namespace QZ_NS

namespace drawing_test {

using namespace QZ_NS;

// The copy takes sizeof t bytes, so the kit's byte form must be at least as long as the struct.
// Touch({}) keeps the spec's defaults and serves as the idle pen.
DrawingTouch Touch(const m2kit::DrawingTouchSpec &s) {
  DrawingTouch t;
  const std::vector<uint8_t> b = m2kit::DrawingTouchBytes(s);
  std::memcpy(&t, b.data(), sizeof t);
  return t;
}

// The point count is fixed at 2, which marks a real line between two positions.
m2kit::DrawingTouchSpec Stroke(u8 x0, u8 y0, u8 x1, u8 y1, u8 size = 0, u8 colour = 0) {
  m2kit::DrawingTouchSpec s;
  s.x0 = x0, s.y0 = y0, s.x1 = x1, s.y1 = y1, s.points = 2, s.size = size, s.colour = colour;
  return s;
}

// A character-layout canvas of w by h characters.
struct Canvas {
  // The bitmap borrows the vector's memory, so a copied Canvas would still draw into the first
  // one's pixels. A character is 8 by 8 pixels at 4 bits, 32 bytes: 30 by 15 characters make 240
  // by 120 pixels in 14400 bytes.
  Canvas(u16 w, u16 h) : pixels(w * h * 32u, 0) { bitmap = {pixels.data(), (u16)(w * 8), (u16)(h * 8), 32, BITMAP_BORROWED}; }
  // Finds the character, then the row of 4 bytes in it, then the half byte; odd columns sit in the
  // high half. On a canvas 16 pixels wide, (9, 10) is in character 3, so byte 3 * 32 + 2 * 4 + 0 =
  // 104, high half. There is no bounds check: x and y must lie inside the bitmap.
  u8 At(u32 x, u32 y) const {
    const u8 v = pixels[((y / 8) * (bitmap.width / 8) + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
    return x & 1 ? v >> 4 : v & 0xF;
  }
  // Collects positions only, so overlapping prints count once and the drawing order doesn't
  // matter. A pixel of value 0 counts as unpainted.
  std::set<std::pair<u32, u32>> Painted() const {
    std::set<std::pair<u32, u32>> out;
    for (u32 y = 0; y < bitmap.height; y++)
      for (u32 x = 0; x < bitmap.width; x++)
        if (At(x, y)) out.insert({x, y});
    return out;
  }
  std::vector<u8> pixels;
  QJL_Bitmap bitmap;
};

// A 6 by 6 pattern whose pixel in column c is c + 1 (row 0 only when `dot`).
std::vector<u8> ColumnPattern(bool dot = false) {
  // Each row takes 4 bytes though six pixels fill only three of them; the fourth stays 0.
  std::vector<u8> p(DRAWING_BRUSH_BYTES, 0);
  for (u32 y = 0; y < 6; y++)
    for (u32 x = 0; x < 6; x++) {
      // With `dot` only the pixel at (0, 0) survives, so one print paints exactly one pixel, at
      // the position it is given.
      if (dot && (x || y)) continue;
      // Even columns go to the low half byte, matching Canvas::At. A full row reads 0x21, 0x43,
      // 0x65.
      p[y * 4 + x / 2] |= (u8)((dot ? 1 : x + 1) << (x & 1 ? 4 : 0));
    }
  return p;
}

// Sets up a DrawingWork by hand, with no process behind it: a zeroed struct given just a parameter
// block, a canvas and a state. Because everything else starts at 0, a test can read a nonzero
// nextSequence, requestCount or leavingMask as the effect of the command it has just delivered.
// The union record comes from the real UnionApp_Create.
class Drawing : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    // The link is a global, so it is reset here and again in TearDown; otherwise `gone` bits set
    // by one test would drop machines in the next.
    gNetLink = {};
    gNetLink.machines = 3;
    work_ = std::make_unique<DrawingWork>();
    std::memset(work_.get(), 0, sizeof(DrawingWork));
    unionWork_ = std::make_unique<UnionWork>();
    std::memset(unionWork_.get(), 0, sizeof(UnionWork));
    PlayerInfo own = {};
    own.id = 0x1234;
    app_ = UnionApp_Create(unionWork_.get(), GAMESYS_HEAP, UNION_MEMBERS, &own);
    param_.app = app_;
    work_->param = &param_;
    work_->canvas = &canvas_.bitmap;
    // State 1 is the one the board has while drawing; no process runs here to reach it.
    work_->state = 1;
  }
  // The record was made with GAMESYS_HEAP, so it is freed before the base fixture is taken down.
  void TearDown() override {
    UnionApp_Free(app_);
    gNetLink = {};
    GameSystemTest::TearDown();
  }
  // Hands a payload straight to a row's handler as if `sender` had sent it. An empty payload
  // arrives as a null pointer with size 0, which row 7 has to accept.
  void Recv(u32 row, s32 sender, const std::vector<u8> &payload) {
    sDrawingCommandTable[row].recv(sender, (s32)payload.size(), payload.empty() ? nullptr : payload.data(),
                                   work_.get(), nullptr);
  }
  std::unique_ptr<DrawingWork> work_;
  std::unique_ptr<UnionWork> unionWork_;
  UnionApp *app_ = nullptr;
  DrawingParam param_{};
  // 240 by 120 pixels, the size of the drawing area whose top left corner is (8, 16) on the
  // screen.
  Canvas canvas_{30, 15};
};

// ---------------------------------------------------------------- strokes

TEST(DrawingStroke, TouchInfoCarriesAStrokeOnlyBetweenTwoRealPoints) {
  // A sample of (0, 0) stands for no pen position: a stroke that starts or ends there keeps its
  // coordinates but gets a point count of 0. Coordinates are stored in one byte, so the 300 in the
  // three-point case comes out as 300 - 256 = 44.
  struct Case {
    const char *what;
    std::vector<u16> samples;
    u32 count;
    u8 start[2], end[2];
    u32 points;
  } cases[] = {
      {"two points", {10, 20, 30, 40}, 2, {10, 20}, {30, 40}, 2},
      {"a pen just put down", {0, 0, 30, 40}, 2, {0, 0}, {30, 40}, 0},
      {"ends at (0, 0)", {10, 20, 0, 0}, 2, {10, 20}, {0, 0}, 0},
      {"one point", {10, 20}, 1, {10, 20}, {10, 20}, 1},
      {"three points: first and last", {10, 20, 11, 21, 300, 40}, 3, {10, 20}, {44, 40}, 2},
      {"no points", {}, 0, {0, 0}, {0, 0}, 0},
  };
  for (const Case &k : cases) {
    DrawingTouch t;
    // Filled with junk first, so a field the function forgets to write can't pass as 0.
    std::memset(&t, 0xEE, sizeof t);
    Drawing_MakeTouchInfo(&t, k.samples.data(), k.count, 5, 2);
    EXPECT_EQ(t.startX, k.start[0]) << k.what;
    EXPECT_EQ(t.startY, k.start[1]) << k.what;
    EXPECT_EQ(t.endX, k.end[0]) << k.what;
    EXPECT_EQ(t.endY, k.end[1]) << k.what;
    EXPECT_EQ(Drawing_TouchPoints(&t), k.points) << k.what;
    EXPECT_EQ(t.flags & DRAWING_COLOUR_MASK, 5) << k.what;
    // The size occupies the top bits of the flags, above the colour and the point count, so a
    // shift alone reads it.
    EXPECT_EQ(t.flags >> DRAWING_SIZE_SHIFT, 2) << k.what;
    EXPECT_EQ(t.extra, 0) << k.what;
  }
}

TEST(DrawingStroke, TheBrushIsClippedAtEveryEdgeAndLeavesColourZeroAlone) {
  const std::vector<u8> pattern = ColumnPattern();
  {
    Canvas c(2, 2);
    // Columns 3 to 5 hold 4, 5 and 6 and land on x 0 to 2; six rows of three give 18 pixels.
    Drawing_DrawBrush(&c.bitmap, -3, 2, pattern.data());
    // Only the right three columns land, at x = 0.
    for (u32 y = 2; y < 8; y++) {
      EXPECT_EQ(c.At(0, y), 4);
      EXPECT_EQ(c.At(1, y), 5);
      EXPECT_EQ(c.At(2, y), 6);
      EXPECT_EQ(c.At(3, y), 0);
    }
    EXPECT_EQ(c.Painted().size(), 18u);
  }
  {
    Canvas c(2, 2);
    // Rows 4 and 5 of the pattern land on canvas rows 0 and 1.
    Drawing_DrawBrush(&c.bitmap, 2, -4, pattern.data());
    EXPECT_EQ(c.Painted().size(), 12u);  // two rows of six
    Drawing_DrawBrush(&c.bitmap, -7, 0, pattern.data());
    // At y -6 the last pattern row falls on -1, the nearest position above the canvas that still
    // paints nothing.
    Drawing_DrawBrush(&c.bitmap, 0, -6, pattern.data());
    EXPECT_EQ(c.Painted().size(), 12u);  // wholly outside
    Drawing_DrawBrush(&c.bitmap, 13, 13, pattern.data());
    EXPECT_EQ(c.Painted().size(), 12u + 9u);  // three by three inside the corner
    // The print starts at 13, so x 15 is pattern column 2, whose value is 3.
    EXPECT_EQ(c.At(15, 15), 3);
  }
  {
    Canvas c(1, 1);
    Drawing_DrawBrush(&c.bitmap, 0, 0, pattern.data());
    // Only (1, 0) changes, from 2 to 1; the neighbour at (2, 0) keeps the 3 of the first print.
    Drawing_DrawBrush(&c.bitmap, 1, 0, ColumnPattern(true).data());
    EXPECT_EQ(c.At(1, 0), 1);
    EXPECT_EQ(c.At(2, 0), 3) << "the dot pattern's zero pixels are transparent";
  }
}

TEST(DrawingStroke, LinesStepAlongTheLongerAxisIncludingBothEnds) {
  using P = std::set<std::pair<u32, u32>>;
  const std::vector<u8> dot = ColumnPattern(true);
  // With the one-pixel brush the painted set is the line's path itself. From (0, 0) to (4, 1) the
  // exact y at x 2 is 0.5 and stays on row 0 from whichever end the line is drawn, while 0.75 at x
  // 3 goes to row 1.
  struct Case {
    const char *what;
    s32 x0, y0, x1, y1;
    P painted;
  } cases[] = {
      {"shallow", 0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
      {"shallow, drawn backwards", 4, 1, 0, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
      {"steep", 0, 0, 1, 4, {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}}},
      {"a tie steps along y", 3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
      {"one point", 5, 5, 5, 5, {{5, 5}}},
  };
  for (const Case &k : cases) {
    Canvas c(1, 1);
    Drawing_DrawLine(&c.bitmap, k.x0, k.y0, k.x1, k.y1, dot.data());
    EXPECT_EQ(c.Painted(), k.painted) << k.what;
  }
}

TEST_F(Drawing, ReceivedStrokesAreClippedToTheAreaDrawnOnceAndForgotten) {
  // From (0, 0), outside the area: clipped to its corner (8, 16), the brush at (-1, -1).
  work_->received[1] = Touch(Stroke(0, 0, 12, 16, 0, 2));
  // Size 3 is one past the last brush, so this record must be dropped without reading a pattern.
  work_->received[2] = Touch(Stroke(100, 100, 120, 100, 3, 1));  // no fourth brush
  work_->received[3] = Touch({});                                 // an idle pen
  EXPECT_TRUE(Drawing_DrawTouches(work_.get(), TRUE));
  EXPECT_EQ(canvas_.At(0, 0), 3);  // colour 2's pixel of the kit's brush
  EXPECT_EQ(canvas_.At(4, 0), 3);
  EXPECT_EQ(canvas_.At(5, 0), 0);
  EXPECT_EQ(canvas_.At(0, 1), 0);
  // The clipped line runs from (8, 16) to (12, 16); less the area's corner that is canvas x 0 to 4
  // on row 0. The pixel count also shows that the bad size painted nothing.
  EXPECT_EQ(canvas_.Painted().size(), 5u);  // x 0 to 4 of row 0
  for (const DrawingTouch &t : work_->received) EXPECT_EQ(Drawing_TouchPoints(&t), 0u);
  // The last end keeps the screen coordinate, 12, not the canvas one, 4.
  EXPECT_EQ(work_->lastEnds[1].x, 12);
  EXPECT_EQ(work_->lastEnds[1].points, 2);
  EXPECT_EQ(work_->lastEnds[3].points, 0);
  EXPECT_FALSE(Drawing_DrawTouches(work_.get(), TRUE)) << "drawn once";
}

TEST_F(Drawing, ThePalettePulseReaches360AndWrapsOnTheStepAfter) {
  std::vector<u16> angles;
  u16 at100 = 0, at280 = 0;
  for (int i = 0; i < 20; i++) {
    // Each call adds 20 to the angle, so the 18th call gives 360, which is kept, and the 19th
    // gives 0.
    const u16 colour = Drawing_UpdatePalette(work_.get());
    angles.push_back(work_->paletteAngle);
    if (work_->paletteAngle == 100) at100 = colour;
    if (work_->paletteAngle == 280) at280 = colour;
    // Bytes 24 and 25 are entry 12 of the object palette, low byte first.
    EXPECT_EQ(s_HW_OBJ_PLTT[24] | s_HW_OBJ_PLTT[25] << 8, colour);
  }
  EXPECT_EQ(angles[17], 360);
  EXPECT_EQ(angles[18], 0);
  EXPECT_EQ(angles[19], 20);
  // sin 100 and sin 280 are 0.98 and -0.98 of 4096: 9 and -9 green steps, truncated.
  EXPECT_EQ(at100, 9 * 32 + 509);
  // Green starts at bit 5, so one step is 32. The base 509 is red 29 and green 15 (15 * 32 + 29);
  // the pulse takes green up to 24 and down to 6.
  EXPECT_EQ(at280, 509 - 9 * 32);
}

// ---------------------------------------------------------------- the stroke queue

TEST(DrawingQueue, AnIdlePenMakesOneEmptyEntryAndTheIndexWraps) {
  auto q = std::make_unique<DrawingQueue>();
  std::memset(q.get(), 0, sizeof *q);
  const DrawingTouch stroke = Touch(Stroke(10, 20, 30, 40)), idle = Touch({});
  Drawing_QueuePush(&idle, q.get(), 0);
  Drawing_QueueAdvanceParent(q.get());
  EXPECT_EQ(q->write, 0) << "idle from the start: no entry";
  Drawing_QueuePush(&stroke, q.get(), 0);
  Drawing_QueueAdvanceParent(q.get());
  // The first idle push after the stroke adds the empty entry, and the other four add nothing
  // because the entry before them is already empty.
  for (int i = 0; i < 5; i++) {
    Drawing_QueuePush(&idle, q.get(), 0);
    Drawing_QueueAdvanceParent(q.get());
  }
  EXPECT_EQ(q->write, 2) << "the stroke and one empty entry";
  // A child's stroke in its slot moves the parent's queue, not a child's.
  auto child = std::make_unique<DrawingQueue>();
  std::memset(child.get(), 0, sizeof *child);
  // Slot 3 belongs to another machine, so a child's write index stays at 0, while the same push
  // moves the parent's queue from 2 to 3.
  Drawing_QueuePush(&stroke, child.get(), 3);
  Drawing_QueueAdvanceChild(child.get());
  EXPECT_EQ(child->write, 0);
  Drawing_QueuePush(&stroke, q.get(), 3);
  Drawing_QueueAdvanceParent(q.get());
  EXPECT_EQ(q->write, 3);
  // Reading takes entries in order and clears them; an empty queue stays put.
  DrawingTouch packet[DRAWING_MACHINES];
  ASSERT_TRUE(Drawing_QueuePopAll(packet, q.get()));
  EXPECT_EQ(Drawing_TouchPoints(&packet[0]), 2u);
  // Popping copies the entry at the read index; this call then clears it and steps on. It must
  // stop at the write index, or the reader would run on through old slots of the ring.
  Drawing_QueueNext(q.get());
  EXPECT_EQ(Drawing_TouchPoints(&q->entries[0][0]), 0u);
  EXPECT_EQ(q->read, 1);
  q->read = q->write;
  EXPECT_FALSE(Drawing_QueuePopAll(packet, q.get()));
  Drawing_QueueNext(q.get());
  EXPECT_EQ(q->read, q->write);
  // From 99 the write index goes to 0, and 0's previous entry is 99.
  q->write = q->read = 99;
  Drawing_QueuePush(&stroke, q.get(), 0);
  Drawing_QueueAdvanceParent(q.get());
  EXPECT_EQ(q->write, 0);
  EXPECT_EQ(Drawing_QueuePrev(q.get()), 99);
}

// ---------------------------------------------------------------- commands from other machines

TEST_F(Drawing, ChunksAndTouchesFromOtherMachinesAreBoundedBeforeUse) {
  void *w = work_.get();
  // Only a length of exactly one chunk and a machine from 0 to 4 get a buffer; anything else gets
  // null.
  EXPECT_EQ(DrawingComm_GetPictureRecvBuffer(2, w, DRAWING_CHUNK_SIZE), work_->chunkRecv[2]);
  EXPECT_EQ(DrawingComm_GetPictureRecvBuffer(2, w, DRAWING_CHUNK_SIZE + 1), nullptr);
  EXPECT_EQ(DrawingComm_GetPictureRecvBuffer(2, w, DRAWING_CHUNK_SIZE - 1), nullptr);
  EXPECT_EQ(DrawingComm_GetPictureRecvBuffer(5, w, DRAWING_CHUNK_SIZE), nullptr);
  EXPECT_EQ(DrawingComm_GetPictureRecvBuffer(-1, w, DRAWING_CHUNK_SIZE), nullptr);
  // Touches: a child's lands in its slot; the parent's own id, a short record
  // and a sixth machine are dropped.
  Recv(1, 2, m2kit::DrawingTouchBytes(Stroke(1, 2, 3, 4)));
  Recv(1, 0, m2kit::DrawingTouchBytes(Stroke(9, 9, 9, 9)));
  // Five bytes, one short of a touch record.
  Recv(1, 3, {1, 2, 3, 4, 0x10});
  Recv(1, 5, m2kit::DrawingTouchBytes(Stroke(9, 9, 9, 9)));
  const DrawingTouch *e = work_->queue.entries[0];
  EXPECT_EQ(e[2].startX, 1);
  EXPECT_EQ(Drawing_TouchPoints(&e[2]), 2u);
  EXPECT_EQ(Drawing_TouchPoints(&e[0]), 0u);
  EXPECT_EQ(Drawing_TouchPoints(&e[3]), 0u);
  // All touches come only from the parent.
  std::vector<u8> all(30, 0);
  // The payload is five records of 6 bytes, and byte 4 is the flags of machine 0's record, here
  // with a point count of 2.
  all[4] = 2 << DRAWING_POINTS_SHIFT;
  Recv(2, 1, all);
  EXPECT_EQ(Drawing_TouchPoints(&work_->received[0]), 0u);
  // One byte short of the full 30, so the whole payload is dropped rather than read in part.
  Recv(2, 0, std::vector<u8>(all.begin(), all.end() - 1));
  EXPECT_EQ(Drawing_TouchPoints(&work_->received[0]), 0u);
  Recv(2, 0, all);
  EXPECT_EQ(Drawing_TouchPoints(&work_->received[0]), 2u);
  // A newcomer past the machines changes nothing; one within is admitted.
  Recv(3, 0, {9});
  EXPECT_EQ(work_->nextSequence, 0u);
  Recv(3, 0, {2});
  EXPECT_EQ(work_->nextSequence, 1u);
  EXPECT_EQ(work_->newcomer, 2u);
  EXPECT_EQ(work_->pictureCounter, 0u);
  EXPECT_EQ(work_->chunkAwaited, 1) << "chunk 0 is on its way";
  // The sender alone says who leaves: machine 3 sets bit 3.
  Recv(7, 3, {});
  EXPECT_EQ(work_->leavingMask, 1u << 3);
}

TEST_F(Drawing, TheParentSendsEachChunkOnlyAfterItsEchoAndDropsChunksPast14) {
  Recv(3, 0, {1});
  ASSERT_EQ(work_->chunkAwaited, 1);
  const u8 pic[1000] = {};
  // Chunk 14 is the last, so 15 is the first number out of range.
  std::vector<u8> past = m2kit::DrawingChunkBytes(15, pic, sizeof pic);
  Recv(0, 0, past);
  EXPECT_EQ(work_->pictureCounter, 0u);
  // The parent hears its own chunks back as sender 0, and only the echo of the awaited chunk moves
  // the counter on.
  Recv(0, 0, m2kit::DrawingChunkBytes(3, pic, sizeof pic));  // not the one sent
  EXPECT_EQ(work_->pictureCounter, 0u);
  Recv(0, 1, m2kit::DrawingChunkBytes(0, pic, sizeof pic));  // from a child
  EXPECT_EQ(work_->pictureCounter, 0u);
  for (u8 k = 0; k < DRAWING_LAST_CHUNK; k++) {
    Recv(0, 0, m2kit::DrawingChunkBytes(k, pic, sizeof pic));
    EXPECT_EQ(work_->pictureCounter, k + 1u);
    // The second echo of chunk k comes when k + 1 is awaited. Counting it would skip a chunk of
    // the newcomer's picture.
    Recv(0, 0, m2kit::DrawingChunkBytes(k, pic, sizeof pic));  // an echo twice
    EXPECT_EQ(work_->pictureCounter, k + 1u);
  }
  EXPECT_EQ(work_->requestCount, 0u);
  // Only the echo of the last chunk queues the message that ends the picture.
  Recv(0, 0, m2kit::DrawingChunkBytes(DRAWING_LAST_CHUNK, pic, sizeof pic));
  ASSERT_EQ(work_->requestCount, 1u);
  EXPECT_EQ(work_->requests[0].command, (u32)DRAWING_CMD_PICTURE_END);
}

TEST_F(Drawing, AChunkWithoutItsEchoFor600FramesIsSentAgain) {
  Recv(3, 0, {1});  // the layer takes no chunk while none runs
  ASSERT_EQ(work_->chunkAwaited, 1);
  EXPECT_EQ(work_->chunkUnsent, 1);
  Drawing_SendRequest(work_.get());
  EXPECT_EQ(work_->chunkUnsent, 1) << "refused again: tried each frame";
  // Taken but never echoed: the wait runs to 600 frames, then chunk 0 again.
  work_->chunkUnsent = 0;
  // Runs one call short of the limit, 599, so that the next call is the one that gives up waiting.
  for (u32 i = 1; i < DRAWING_ECHO_WAIT; i++) Drawing_SendRequest(work_.get());
  EXPECT_EQ(work_->chunkWait, DRAWING_ECHO_WAIT - 1);
  EXPECT_EQ(work_->chunkUnsent, 0);
  Drawing_SendRequest(work_.get());
  EXPECT_EQ(work_->chunkWait, 0);
  EXPECT_EQ(work_->chunkUnsent, 1) << "sent again, and refused";
  // The resend repeats the same chunk: neither the counter nor the awaited chunk has moved.
  EXPECT_EQ(work_->pictureCounter, 0u);
  EXPECT_EQ(work_->chunkAwaited, 1);
}

TEST_F(Drawing, AnEndRequestIsGrantedOnlyWhileNobodyIsBeingAdmitted) {
  app_->status.joined = 0x07;  // machines 0, 1 and 2
  // Three are recorded and three are joined, so nobody is halfway in and the end request is
  // granted.
  work_->recordedCount = 3;
  work_->recordedMask = 0x07;
  Recv(5, 2, {2, 0, DRAWING_SIGNAL_END, 0});
  work_->recordedCount = 2;  // a newcomer joined since the count was taken
  work_->recordedMask = 0x03;
  Recv(5, 1, {1, 0, DRAWING_SIGNAL_END, 0});
  Recv(5, 1, {1, 0, DRAWING_SIGNAL_END});  // short
  // Both relays wait their turn: the second doesn't push out the first.
  ASSERT_EQ(work_->requestCount, 2u);
  // The bytes are the machine asking, the recorded count, the signal and the answer. The refusal
  // carries 2, the count taken before the newcomer joined.
  const u8 granted[4] = {2, 3, DRAWING_SIGNAL_END, 1}, refused[4] = {1, 2, DRAWING_SIGNAL_END, 0};
  EXPECT_EQ(std::memcmp(work_->requests[0].signal, granted, 4), 0);
  EXPECT_EQ(std::memcmp(work_->requests[1].signal, refused, 4), 0);
  EXPECT_EQ(app_->mode, UNION_APP_OPEN) << "the grant opens the entry";
  // The layer refusing the sends keeps every request.
  for (int i = 0; i < 3; i++) Drawing_SendRequest(work_.get());
  EXPECT_EQ(work_->requestCount, 2u);
  // The two waiting signals and these three fill the list to its limit; the oldest must still be
  // at its head.
  for (int i = 0; i < 3; i++) Drawing_RequestSend(work_.get(), DRAWING_CMD_NEWCOMER, 1);
  EXPECT_EQ(work_->requestCount, (u32)DRAWING_REQUESTS);
  EXPECT_EQ(work_->requests[0].command, (u32)DRAWING_CMD_SIGNAL);
}

TEST_F(Drawing, SignalsFromTheParentSpeakOnlyToTheMachineTheyName) {
  // This machine is 0; a grant for machine 2 is not its own.
  Recv(5, 0, {2, 3, DRAWING_SIGNAL_END, 1});
  EXPECT_EQ(work_->endFlag, 0);
  EXPECT_EQ(work_->nextSequence, 0u);
  // Addressed to this machine with answer 0, a refusal: sequence 11.
  Recv(5, 0, {0, 3, DRAWING_SIGNAL_END, 0});
  EXPECT_EQ(work_->nextSequence, 11u);
  Recv(5, 0, {2, 3, DRAWING_SIGNAL_LEAVING, 0});
  EXPECT_EQ(work_->nextSequence, 24u);
  // Sets a known value, so that the two ignored signals below would show if they changed it.
  work_->nextSequence = 4;
  Recv(5, 0, {9, 3, DRAWING_SIGNAL_LEAVING, 0});  // no such machine
  Recv(5, 0, {0, 3, DRAWING_SIGNAL_LEAVING, 0});  // the own leaving
  EXPECT_EQ(work_->nextSequence, 4u);
  // Answer 1 grants the end: sequence 9, with the second byte kept as the granted count.
  Recv(5, 0, {0, 4, DRAWING_SIGNAL_END, 1});
  EXPECT_EQ(work_->nextSequence, 9u);
  EXPECT_EQ(work_->endFlag, 1);
  EXPECT_EQ(work_->grantedCount, 4);
  // Once the own end is granted a newcomer or a leaver changes nothing.
  Recv(3, 0, {2});
  Recv(5, 0, {1, 3, DRAWING_SIGNAL_LEAVING, 0});
  EXPECT_EQ(work_->nextSequence, 9u);
}

// ---------------------------------------------------------------- the application record

class UnionAppEntry : public Drawing {
 protected:
  // Logs machine and id in one number, so machine 4 with id 44 reads 4044. Left writes to the same
  // list, 100 plus the machine, which lets a test check the order of the calls as well.
  static void Joined(u32 machine, const UnionAppProfile *profile, void *user) {
    ((std::vector<u32> *)user)->push_back(machine * 1000 + profile->info.id);
  }
  static void Left(u32 machine, const UnionAppProfile *, void *user) {
    ((std::vector<u32> *)user)->push_back(100 + machine);
  }
  // Only the id and the last address byte are set, enough to tell whose profile ended up in a
  // slot.
  UnionAppProfile Profile(u32 id, u8 macLast) {
    UnionAppProfile p = {};
    p.info.id = id;
    p.mac[5] = macLast;
    return p;
  }
};

TEST_F(UnionAppEntry, EntryRequestsFollowTheModeTheLimitAndTheMembers) {
  EXPECT_EQ(app_->status.joined, 0x03) << "the two that started it";
  EXPECT_EQ(app_->mode, UNION_APP_CLOSED);
  EXPECT_TRUE(UnionApp_IsEntryClosed(app_));
  EXPECT_FALSE(UnionApp_IsEntryClosed(nullptr));
  EXPECT_FALSE(UnionApp_RequestEntry(app_, 2));
  UnionApp_OpenEntry(app_);
  EXPECT_FALSE(UnionApp_RequestEntry(app_, 7)) << "no such machine";
  EXPECT_TRUE(UnionApp_RequestEntry(app_, 2));
  EXPECT_FALSE(UnionApp_CloseEntry(app_)) << "machine 2 is entering";
  // 0x1F is machines 0 to 4, every slot taken.
  app_->status.joined = 0x1F;
  EXPECT_FALSE(UnionApp_RequestEntry(app_, 3)) << "five members";
  app_->status.joined = 0x03;
  // Limited to one newcomer: the second waits until the first drops out.
  app_->mode = UNION_APP_LIMITED;
  app_->limit = 1;
  // Clears what the entry of machine 2 above left behind, so the limit counts from 0.
  app_->accepted = 0;
  app_->entering = 0;
  EXPECT_TRUE(UnionApp_RequestEntry(app_, 2));
  // One accepted newcomer meets the limit of 1, so the entry reads as closed although the mode is
  // still limited.
  EXPECT_TRUE(UnionApp_IsEntryClosed(app_));
  EXPECT_FALSE(UnionApp_RequestEntry(app_, 3));
  const UnionAppProfile p2 = Profile(22, 0x22);
  UnionApp_SetMemberProfile(app_, unionWork_.get(), 2, &p2);
  // Machine 2 goes into the group's first member slot, not into slot 2.
  EXPECT_EQ(unionWork_->situ.group.members[0].mac[5], 0x22);
  gNetLink.gone = 1u << 2;
  // The update sees that the link has lost machine 2 and gives back its place, which frees the
  // limit for machine 3.
  UnionApp_Update(app_, unionWork_.get());
  EXPECT_EQ(app_->entering, 0);
  EXPECT_EQ(app_->accepted, 0);
  EXPECT_EQ(app_->profileKnown & (1u << 2), 0u);
  EXPECT_EQ(unionWork_->situ.group.members[0].flags, 0) << "left the group";
  EXPECT_TRUE(UnionApp_RequestEntry(app_, 3));
}

TEST_F(UnionAppEntry, TheTurnPassesInIdOrderAndConfirmedMachinesJoin) {
  std::vector<u32> calls;
  UnionApp_SetCallbacks(app_, Joined, Left, &calls);
  UnionApp_Enqueue(app_, 4);
  UnionApp_Enqueue(app_, 2);
  // Machine 9 doesn't exist and must not enter the queue, which the empty queue further down
  // confirms.
  UnionApp_Enqueue(app_, 9);
  UnionApp_Update(app_, unionWork_.get());
  // The lowest id goes first, although 4 asked before 2.
  EXPECT_EQ(app_->turnHolder, 2);
  EXPECT_EQ(app_->turnSend, 2) << "the layer refuses: the turn is sent again";
  // The holder drops out before confirming: 4 gets the turn in the same frame.
  gNetLink.gone = 1u << 2;
  UnionApp_Update(app_, unionWork_.get());
  EXPECT_EQ(app_->turnHolder, 4);
  EXPECT_EQ(app_->queue, 0);
  gNetLink.gone = 0;
  // 4 enters, shows its profile and confirms.
  app_->mode = UNION_APP_OPEN;
  ASSERT_TRUE(UnionApp_RequestEntry(app_, 4));
  // Confirming before the profile is known has no effect, so the same call is made again once the
  // profile is set.
  UnionApp_ConfirmEntry(app_, 4);
  EXPECT_EQ(app_->confirming, 0) << "no profile yet";
  const UnionAppProfile p4 = Profile(44, 0x44);
  UnionApp_SetMemberProfile(app_, unionWork_.get(), 4, &p4);
  EXPECT_EQ(UnionApp_GetMember(app_, 4), nullptr) << "known but not joined";
  UnionApp_ConfirmEntry(app_, 4);
  UnionApp_Update(app_, unionWork_.get());
  // 0x03 for the two starters plus 0x10 for machine 4.
  EXPECT_EQ(app_->status.joined, 0x13);
  EXPECT_EQ(app_->turnHolder, UNION_APP_NONE);
  ASSERT_NE(UnionApp_GetMember(app_, 4), nullptr);
  EXPECT_EQ(UnionApp_GetMember(app_, 4)->info.id, 44u);
  EXPECT_EQ(calls, std::vector<u32>{4044});
  // A joined member that drops out is told to the others and leaves.
  gNetLink.gone = 1u << 4;
  UnionApp_Update(app_, unionWork_.get());
  EXPECT_EQ(calls, (std::vector<u32>{4044, 104}));
  EXPECT_EQ(app_->profileKnown & (1u << 4), 0u);
  EXPECT_EQ(app_->profileKnown & 1u, 1u) << "the own profile stays";
  EXPECT_EQ(UnionApp_CountJoined(app_), 2u);
}

TEST_F(UnionAppEntry, AnotherMachinesStatusNamesOnlyTheFiveSlotsAndTheEndLeavesTheLink) {
  // The second byte names the joined machines and is cut to the five slots, 0xFF to 0x1F; the 9 in
  // the first must not raise the member limit.
  const u8 status[4] = {9, 0xFF, 0, 0};
  UnionApp_ReceiveStatus(app_, status);
  EXPECT_EQ(UnionApp_GetJoined(app_), 0x1F);
  EXPECT_EQ(app_->status.maxMembers, UNION_MEMBERS);
  UnionApp_RequestStart(app_);
  UnionApp_Update(app_, unionWork_.get());
  EXPECT_EQ(unionWork_->linkKind, UNION_LINK_LEAVE);
  EXPECT_EQ(app_->leaving, 1u);
  UnionApp_Update(app_, unionWork_.get());
  EXPECT_FALSE(UnionApp_IsStarted(app_)) << "the link request still runs";
  // Plays the union room finishing its link request; until the step is back at 0 the record
  // doesn't count as started.
  unionWork_->linkStep = 0;
  UnionApp_Update(app_, unionWork_.get());
  EXPECT_TRUE(UnionApp_IsStarted(app_));
}

}  // namespace drawing_test
