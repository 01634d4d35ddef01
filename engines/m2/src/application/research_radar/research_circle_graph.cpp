// The research graph's pie chart: a flat disc on the lower screen's 3D
// layer cut into one slice per answer, each as large as its whole-percent
// share, with the grow and shrink animations and their request queue, and
// the slices' label anchors in screen pixels.
#include <cmath>
#include <cstdio>

#include "base/machine_mem.h"
#include "g3d/g3d_glb.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "host/asset.h"

#include "m2/heap.h"
#include "m2/research_radar.h"

namespace QZ_NS {

// {K1, K2}: a slice's label sits at angle K2 - (first + last + 1) x pi x K1.
QZ_MACHDATA float sCircleGraphLabelAngle[2] = {};
QZ_ASSET(QZ_GAME_CODE, "research_circle_graph_sCircleGraphLabelAngle", sCircleGraphLabelAngle, "u32")

namespace {

// A slice under BORDER_PERCENT gets no border line, and ITEM_RISE lifts item k by k x 205 along z.
enum : u32 { PRIM_TRIANGLES = 0, POLY_MODULATE = 0, CULL_NONE = 3, OPAQUE = 31, BORDER_PERCENT = 3 };
// Positions are fixed point with 4096 as 1.0, so RADIUS 2011 is about 0.49 and CENTRE_Z is -1.0.
enum : s32 { RADIUS = 2011, CENTRE_X = -2863, CENTRE_Y = -201, CENTRE_Z = -4096, ITEM_RISE = 205, BORDER_Z = 0x4000 };

constexpr float kPi = 3.14159265358979f;
// Smaller than the disc's radius of about 0.49, so a label anchor falls just inside the rim.
constexpr float kLabelRadius = 0.42f;

// Rounds halves away from zero: 0.42 x 4096 = 1720.32 gives 1720. The result is an s16, so v must
// stay within about -8 to 8.
s16 ToFixed(float v) {
  const float s = v * 4096.0f;
  return (s16)(s32)(s > 0 ? s + 0.5f : s - 0.5f);
}

// Frames an animation state lasts. 0 means the state has no end of its own.
// CircleGraph_VisibleSteps repeats these numbers as divisors, so change both together.
u32 Length(u32 state) {
  switch (state) {
  case CIRCLE_GRAPH_GROW_SLOW: return 120;
  case CIRCLE_GRAPH_GROW_FAST: return 30;
  case CIRCLE_GRAPH_SHRINK: return 20;
  case CIRCLE_GRAPH_GROW: return 60;
  default: return 0;
  }
}

u16 Rgb(const u8 *c) { return (u16)((c[0] & 31) | (c[1] & 31) << 5 | (c[2] & 31) << 10); }

// Writes three vertices per percent step, in step order. The percents add up to 100, so triangle n
// belongs to ring step n, and CircleGraph_Draw relies on that when it indexes by step x 3.
void BuildVertices(CircleGraph *g) {
  u32 n = 0;
  for (u32 k = 0; k < g->count; k++) {
    const CircleGraphItem &it = g->items[k];
    const CircleGraphVec16 c = {g->centre.x, g->centre.y, (s16)(g->centre.z + (s32)k * ITEM_RISE)};
    // The percent test matters for an empty item at step 0, whose lastStep wraps to 255.
    for (s32 j = it.firstStep; j <= (s32)it.lastStep && it.percent; j++) {
      if (n + 3 > CIRCLE_GRAPH_VERTICES) return;
      // The modulo joins the last step back to ring point 0 and closes the disc.
      const CircleGraphVec16 &a = g->ring[j], &b = g->ring[(j + 1) % CIRCLE_GRAPH_STEPS];
      g->vertices[n++] = {c, Rgb(it.centre), (u8)k};
      g->vertices[n++] = {{(s16)(c.x + a.x), (s16)(c.y + a.y), (s16)(c.z + a.z)}, Rgb(it.outer), (u8)k};
      g->vertices[n++] = {{(s16)(c.x + b.x), (s16)(c.y + b.y), (s16)(c.z + b.z)}, Rgb(it.outer), (u8)k};
    }
  }
}

// Lays the slices end to end: percents of 60, 25 and 15 become steps 0-59, 60-84 and 85-99. An
// empty item gets a lastStep one below its firstStep.
void CalcRanges(CircleGraph *g) {
  u32 s = 0;
  for (u32 k = 0; k < g->count; k++) {
    g->items[k].firstStep = (u8)s;
    s += g->items[k].percent;
    g->items[k].lastStep = (u8)(s - 1);
  }
}

// Only queues the state; CircleGraph_Main takes it up once the graph rests in NONE or FULL. A null
// graph is ignored.
void Request(CircleGraph *g, u32 state) {
  if (g) Queue_Push(g->requests, (s32)state);
}

// The G3 matrices and the G3dGlb camera get the same view and must stay equal, or labels drift off
// the slices. 5460 to 4096 is 4:3, the shape of the 256 x 192 screen, so the disc stays round.
void SetCamera() {
  const VEC_Vec eye = {0, 0, 4096}, up = {0, 4096, 0}, at = {0, 0, 0};
  G3i_LookAt_(&eye, &up, &at, TRUE, nullptr);
  G3i_OrthoW_(4096, -4096, -5460, 5460, 410, 20480, 4096, TRUE, nullptr);
  QVS_G3dGlbInit();
  QVS_G3dGlbLookAt(&eye, &up, &at);
  QVS_G3dGlbOrtho(4096, -4096, -5460, 5460, 410, 20480);
  QVS_G3dGlbFlush();
}

void Vertex(const CircleGraphVertex &v) {
  G3_Color(v.colour);
  G3_Vtx(v.pos.x, v.pos.y, v.pos.z);
}

} // namespace

// Bubble sort, largest value first; equal values keep their order. Writing i + 1 < count rather
// than i < count - 1 keeps a count of 0 from wrapping.
void CircleGraph_SortItems(CircleGraphItem *items, u32 count) {
  for (u32 i = 0; i + 1 < count; i++)
    for (u32 j = 0; j + 1 < count - i; j++)
      if (items[j].value < items[j + 1].value) {
        const CircleGraphItem t = items[j];
        items[j] = items[j + 1];
        items[j + 1] = t;
      }
}

// Expects sorted items, since the rounding remainder is handed out from index 0. Three equal
// values give 33 each, 99 in sum, and the first becomes 34. With a total of 0, three items get 34,
// 33 and 33. A value above 42949672 would overflow the 32-bit product.
void CircleGraph_CalcPercents(CircleGraphItem *items, u32 count) {
  if (!count) return;
  u32 total = 0;
  for (u32 k = 0; k < count; k++) total += items[k].value;
  u32 sum = 0;
  for (u32 k = 0; k < count; k++) {
    items[k].percent = total ? (u8)((u32)(items[k].value * 100u) / total) : 0;
    sum += items[k].percent;
  }
  // The remainder goes one point at a time from the largest slice on; with
  // a total, never to a slice of nothing.
  for (u32 k = 0; sum < 100;) {
    if (!total || items[k].value) items[k].percent++, sum++;
    k = (k + 1) % count;
  }
}

CircleGraph *CircleGraph_Create(HeapID heap) {
  CircleGraph *g = (CircleGraph *)QJL_HeapAlloc(heap, sizeof(CircleGraph), TRUE);
  if (!g) return nullptr;
  g->heapId = (u16)heap;
  g->radius = RADIUS;
  g->centre = {(s16)CENTRE_X, (s16)CENTRE_Y, (s16)CENTRE_Z};
  g->requests = Queue_Create(10, heap);
  const float r = (float)g->radius / 4096.0f;
  for (u32 i = 0; i < CIRCLE_GRAPH_STEPS; i++) {
    // Point 0 is at the top and the steps run clockwise: i = 25 gives angle 0, the rightmost
    // point.
    const float angle = kPi / 2 - 2 * kPi * (float)i / 100.0f;
    g->ring[i] = {ToFixed(std::cos(angle) * r), ToFixed(std::sin(angle) * r), 0};
  }
  return g;
}

void CircleGraph_Delete(CircleGraph *g) {
  if (!g) return;
  Queue_Delete(g->requests);
  QJL_HeapFree(g);
}

// A refused count leaves the old graph as it was. On success the state returns to NONE and pending
// requests are dropped, so a grow has to be requested afterwards. Visibility and a running wait
// are kept.
BOOL CircleGraph_SetData(CircleGraph *g, const CircleGraphItemData *items, u32 count) {
  if (!g) return FALSE;
  if (count < 1 || count > CIRCLE_GRAPH_ITEMS) {
    std::fprintf(stderr, "qzport: a circle graph of %u items (1 to %u) is refused\n", (unsigned)count,
                 (unsigned)CIRCLE_GRAPH_ITEMS);
    return FALSE;
  }
  g->count = 0;
  Queue_Clear(g->requests);
  g->state = CIRCLE_GRAPH_NONE;
  g->frame = 0;
  for (u32 k = 0; k < count; k++) {
    const CircleGraphItemData &d = items[k];
    g->items[k] = {d.id, d.value, 0, 0, 0, {d.outerR, d.outerG, d.outerB}, {d.centreR, d.centreG, d.centreB}};
  }
  g->count = (u8)count;
  // The order is fixed: percents need sorted items, ranges need percents, and vertices need
  // ranges.
  CircleGraph_SortItems(g->items, count);
  CircleGraph_CalcPercents(g->items, count);
  CalcRanges(g);
  BuildVertices(g);
  return TRUE;
}

// Call once per frame. A wait freezes the state changes but not the frame counter.
void CircleGraph_Main(CircleGraph *g) {
  if (!g) return;
  if (!g->waiting) {
    switch (g->state) {
    case CIRCLE_GRAPH_NONE:
    case CIRCLE_GRAPH_FULL:
      if (!Queue_IsEmpty(g->requests)) {
        g->state = (u32)Queue_Pop(g->requests);
        g->frame = 0;
      }
      break;
    case CIRCLE_GRAPH_SHRINK:
      if (g->frame >= Length(g->state)) g->state = CIRCLE_GRAPH_NONE;
      break;
    default:
      if (g->frame >= Length(g->state)) g->state = CIRCLE_GRAPH_FULL;
      break;
    }
  }
  g->frame++;
  // Holding the counter at the length keeps CircleGraph_VisibleSteps at 100 or less while growing.
  if (const u32 len = Length(g->state); len && g->frame > len) g->frame = len;
  if (g->waiting && g->wait) {
    if (--g->wait == 0) g->waiting = 0;
  }
}

// Percent steps on show: CIRCLE_GRAPH_GROW at frame 15 gives 15 x 100 / 60 = 25, and a shrink at
// frame 5 gives 75.
u32 CircleGraph_VisibleSteps(const CircleGraph *g) {
  switch (g->state) {
  case CIRCLE_GRAPH_GROW_SLOW: return g->frame * 100 / 120;
  case CIRCLE_GRAPH_GROW_FAST: return g->frame * 100 / 30;
  case CIRCLE_GRAPH_SHRINK: return (20 - (g->frame < 20 ? g->frame : 20)) * 100 / 20;
  case CIRCLE_GRAPH_FULL: return 100;
  case CIRCLE_GRAPH_GROW: return g->frame * 100 / 60;
  default: return 0;
  }
}

void CircleGraph_Draw(CircleGraph *g) {
  // A graph without items is never shown.
  if (!g || !g->visible || g->state == CIRCLE_GRAPH_NONE || !g->count) return;
  SetCamera();
  u32 n = CircleGraph_VisibleSteps(g);
  if (n > CIRCLE_GRAPH_STEPS) n = CIRCLE_GRAPH_STEPS;
  // Shows the last n steps, so the disc grows backwards from the top: n = 25 draws steps 75 to 99,
  // the upper left quarter.
  for (u32 step = CIRCLE_GRAPH_STEPS - n; step < CIRCLE_GRAPH_STEPS; step++) {
    const CircleGraphVertex *v = &g->vertices[step * 3];
    // The item index serves as polygon ID, so a slice's triangles share one and slices differ.
    G3_PolygonAttr(0, POLY_MODULATE, CULL_NONE, v[0].item, OPAQUE, 0);
    G3_Begin(PRIM_TRIANGLES);
    for (u32 i = 0; i < 3; i++) Vertex(v[i]);
    G3_End();
  }
  if (CircleGraph_IsMoving(g)) return;
  for (u32 k = 0; k < g->count; k++) {
    const CircleGraphItem &it = g->items[k];
    // This also keeps an empty item's firstStep of 100 from indexing past the ring.
    if (it.percent < BORDER_PERCENT) continue;
    const CircleGraphVec16 &p = g->ring[it.firstStep];
    G3_PolygonAttr(0, POLY_MODULATE, CULL_NONE, 0, OPAQUE, 0);
    G3_Begin(PRIM_TRIANGLES);
    G3_Color(0);
    // Two corners coincide at the centre, which flattens the triangle to a line out to the slice's
    // first ring point.
    G3_Vtx(g->centre.x, g->centre.y, (s16)BORDER_Z);
    G3_Color(0);
    G3_Vtx(g->centre.x, g->centre.y, (s16)BORDER_Z);
    G3_Color(0);
    G3_Vtx((s16)(g->centre.x + p.x), (s16)(g->centre.y + p.y), (s16)BORDER_Z);
    G3_End();
  }
}

void CircleGraph_RequestGrowSlow(CircleGraph *g) { Request(g, CIRCLE_GRAPH_GROW_SLOW); }
void CircleGraph_RequestGrowFast(CircleGraph *g) { Request(g, CIRCLE_GRAPH_GROW_FAST); }
void CircleGraph_RequestShrink(CircleGraph *g) { Request(g, CIRCLE_GRAPH_SHRINK); }
void CircleGraph_RequestGrow(CircleGraph *g) { Request(g, CIRCLE_GRAPH_GROW); }
void CircleGraph_SetVisible(CircleGraph *g, BOOL visible) { g->visible = visible ? 1 : 0; }

// Holds queued requests for the given number of CircleGraph_Main calls. Pass at least 1: the
// countdown runs only on a nonzero wait, so 0 would keep the graph held.
void CircleGraph_SetWait(CircleGraph *g, u32 frames) {
  g->waiting = 1;
  g->wait = frames;
}

// The vertices store absolute z, so they have to be rebuilt.
void CircleGraph_SetDepth(CircleGraph *g, s16 z) {
  g->centre.z = z;
  BuildVertices(g);
}

// An unknown id gives 0, which is also the index of the largest slice.
u8 CircleGraph_GetItemIndex(const CircleGraph *g, u8 id) {
  for (u8 k = 0; k < g->count; k++)
    if (g->items[k].id == id) return k;
  return 0;
}

u8 CircleGraph_GetItemId(const CircleGraph *g, u8 index) { return index < g->count ? g->items[index].id : 0; }
u8 CircleGraph_GetPercent(const CircleGraph *g, u8 index) { return index < g->count ? g->items[index].percent : 0; }
u8 CircleGraph_GetPercentById(const CircleGraph *g, u8 id) { return CircleGraph_GetPercent(g, CircleGraph_GetItemIndex(g, id)); }

BOOL CircleGraph_IsMoving(const CircleGraph *g) {
  return g->state == CIRCLE_GRAPH_GROW_SLOW || g->state == CIRCLE_GRAPH_GROW_FAST || g->state == CIRCLE_GRAPH_SHRINK ||
         g->state == CIRCLE_GRAPH_GROW;
}

s32 CircleGraph_GetLabelScreenPos(const CircleGraph *g, u8 index, s32 *x, s32 *y) {
  const CircleGraphItem &it = g->items[index < CIRCLE_GRAPH_ITEMS ? index : 0];
  // first + last + 1 is twice the slice's middle in steps: 0 to 24 gives 25, a middle of 12.5.
  const float angle =
      sCircleGraphLabelAngle[1] - (float)(it.firstStep + it.lastStep + 1) * kPi * sCircleGraphLabelAngle[0];
  // An empty item's lastStep can be 255, past the ring.
  const u32 last = it.lastStep < CIRCLE_GRAPH_STEPS ? it.lastStep : CIRCLE_GRAPH_STEPS - 1;
  const VEC_Vec p = {ToFixed((float)g->centre.x / 4096.0f + std::cos(angle) * kLabelRadius),
                     ToFixed((float)g->centre.y / 4096.0f + std::sin(angle) * kLabelRadius),
                     ToFixed((float)g->centre.z / 4096.0f + (float)g->ring[last].z / 4096.0f)};
  int px = 0, py = 0;
  const int r = QVS_G3dWorldPosToScrPos(&p, &px, &py);
  *x = px;
  *y = py;
  return r;
}

s32 CircleGraph_GetLabelScreenPosById(const CircleGraph *g, u8 id, s32 *x, s32 *y) {
  return CircleGraph_GetLabelScreenPos(g, CircleGraph_GetItemIndex(g, id), x, y);
}

} // namespace QZ_NS
