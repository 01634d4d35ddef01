// In-between pictures in the video core: frame records and the tape, the
// replay, the blend, pairing, cuts and jumps, texture hold and windows.
#include <gtest/gtest.h>

#include <memory>

#include "vcore_ip_testing.h"

using namespace iptest;

// Its own scope: the cases of a test program compile in batches.
namespace vcore_ip_test {
namespace {

struct Ctx {
  vcore *c = vcore_create();
  ~Ctx() { vcore_destroy(c); }
};

u32 fnv(std::initializer_list<u32> w) {
  u32 h = 2166136261u;
  for (u32 x : w) h = (h ^ x) * 16777619u;
  return h;
}

struct Pair {
  std::vector<s32> pairs;
  std::vector<u8> codes;
  IpPairReport rep{};
  Pair(const IpRecord &n, const IpRecord &o) : pairs(n.listCount + 1), codes(n.listCount + 1) {
    vc_ip_pair_how(&n, &o, pairs.data(), codes.data(), &rep);
  }
};

TEST(VcoreIpRecord, ListsHashesTagsAndTape) {
  Ctx x;
  Records r;
  std::vector<Quad> qs(3);
  qs[0].x = 100, qs[1].x = 900, qs[2].x = -900;
  qs[1].tag[0] = 0x1000005, qs[1].tag[1] = 7, qs[1].tag[2] = 2;
  qs[2].texParam = 3u << 26 | 2u << 20 | 1u << 16;
  record(x.c, frame_words(qs, 0), &r.a);
  ASSERT_EQ(r.a.listCount, 3u);
  EXPECT_EQ(r.a.vertexCount, 12u);
  EXPECT_EQ(r.a.swapped, 1u);
  EXPECT_EQ(r.a.projCount, 1u);
  EXPECT_EQ(r.a.taggedCount, 1u);
  const IpList &l = r.a.lists[0];
  EXPECT_EQ(l.firstVertex, 0u);
  EXPECT_EQ(l.primitive, 1);
  EXPECT_EQ(l.posHash, fnv({(u32)-200, (u32)-200, 0, 200, (u32)-200, 0, 200, 200, 0, (u32)-200, 200, 0}));
  EXPECT_EQ(l.texcoordHash, fnv({0, 0, 256, 0, 256, 256, 0, 256}));
  EXPECT_EQ(l.position[9], 100);
  EXPECT_EQ(l.tag[0], 0u);
  EXPECT_EQ(r.a.lists[1].tag[0], 0x1000005u);
  EXPECT_EQ(r.a.lists[1].tag[2], 2u);
  EXPECT_EQ(r.a.lists[2].texImageParam, qs[2].texParam);
  EXPECT_EQ(r.a.vertices[0].x, 100 - 200);
  EXPECT_EQ(r.a.vertices[0].w, 4096);
  const IpTape &t = x.c->ipTape;
  EXPECT_EQ(t.valid, 1u);
  EXPECT_EQ(t.complete, 1u);
  ASSERT_EQ(t.segmentCount, 3u);
  EXPECT_EQ(t.tapeVertexCount, 12u);
  EXPECT_EQ(t.segments[1].startVertex, 4u);
  EXPECT_EQ(t.segments[1].endVertex, 8u);
  EXPECT_EQ(t.segments[2].hasSwap, 0u);
  EXPECT_EQ(t.ops[t.opCount - 1].op, 6);
  EXPECT_EQ(t.keptPolygonCount, x.c->polygonCount);
  EXPECT_EQ(t.keptVertexCount, x.c->vertexCount);

  // No blocks: nothing listed; a swap inside an open block marks its segment.
  Gx g;
  g.op(0x40, {0}).vtx(0, 0, 0).op(0x50, {0});
  record(x.c, g, &r.b);
  EXPECT_EQ(r.b.listCount, 1u);
  EXPECT_EQ(x.c->ipTape.segments[0].hasSwap, 1u);
  Gx none;
  none.op(0x50, {0});
  record(x.c, none, &r.b);
  EXPECT_EQ(r.b.listCount, 0u);
  EXPECT_EQ(r.b.vertexCount, 0u);
}

TEST(VcoreIpRecord, EighthProjectionIsNotStoredAndTagsNeedRecordMode) {
  Ctx x;
  Records r;
  Gx g;
  for (int k = 0; k < 8; k++) {
    g.op(0x10, {0}).op(0x16, {(u32)(One + k), 0, 0, 0, 0, (u32)One, 0, 0, 0, 0, (u32)One, 0, 0, 0, 0, (u32)One});
    g.op(0x40, {0}).vtx(0, 0, 0).vtx(100, 0, 0).vtx(0, 100, 0).op(0x41);
  }
  record(x.c, g, &r.a);
  ASSERT_EQ(r.a.listCount, 8u);
  EXPECT_EQ(r.a.projCount, 7u);
  EXPECT_EQ(r.a.lists[6].projIndex, 6);
  EXPECT_EQ(r.a.lists[7].projIndex, 7);
  EXPECT_EQ(r.a.proj[6][0], One + 6);

  const u32 tag[3] = {5, 6, 7};
  vc_ip_tag(x.c, tag);
  EXPECT_EQ(x.c->ipTag[0], 0u);
}

TEST(VcoreIpReplay, EqualsTheGeometryAndReusesKeptLists) {
  Ctx x;
  EXPECT_EQ(vc_geo_replay(x.c), -1);
  Records r;
  record(x.c, frame_words(spread(20), 0), &r.a);
  const u32 np = x.c->polygonCount, nv = x.c->vertexCount;
  std::vector<VC_Poly> polys(x.c->polygons, x.c->polygons + np);
  std::vector<VC_Vertex> verts(x.c->vertices, x.c->vertices + nv);
  x.c->polygonCount = 0;
  EXPECT_EQ(vc_geo_replay(x.c), 1);
  ASSERT_EQ(x.c->polygonCount, np);
  ASSERT_EQ(x.c->vertexCount, nv);
  EXPECT_EQ(memcmp(x.c->polygons, polys.data(), np * sizeof(VC_Poly)), 0);
  EXPECT_EQ(memcmp(x.c->vertices, verts.data(), nv * sizeof(VC_Vertex)), 0);
  EXPECT_EQ(x.c->ipTape.reuseCount, 20);

  // In apply mode at weight 0 every list is unchanged and reused, except with
  // blending towards a moved older frame.
  record(x.c, frame_words(spread(20), 300), &r.b);
  std::vector<s32> pairs(20);
  std::vector<u8> flags(20, 0);
  for (int i = 0; i < 20; i++) pairs[i] = i;
  record(x.c, frame_words(spread(20), 0), &r.a);
  vc_ip_apply_begin(x.c, &r.b, pairs.data(), flags.data(), 2048);
  vc_ip_apply_keep(x.c, nullptr, 0);
  vc_ip_apply_enter(x.c, nullptr);
  EXPECT_EQ(vc_geo_replay(x.c), 1);
  EXPECT_EQ(x.c->ipTape.reuseCount, 0);
  // Vertex 0 of list 0 lies halfway to the older frame's.
  EXPECT_EQ(x.c->ipTape.blendedVertices[0].v.x, r.a.vertices[0].x + 150);
  vc_ip_apply_end(x.c);
  EXPECT_EQ(x.c->ipMode, 0u);

  // An overflowing frame replays vertex by vertex and overflows the same way.
  Gx big;
  big.op(0x29, {0xC0 | 31u << 16}).op(0x40, {0});
  for (int k = 0; k < 2100; k++) big.vtx(0, 0, 0).vtx(100, 0, 0).vtx(0, 100, 0);
  big.op(0x41).op(0x50, {0});
  record(x.c, big, &r.a);
  EXPECT_EQ(x.c->ipTape.complete, 0u);
  const u32 bp = x.c->polygonCount;
  EXPECT_EQ(vc_geo_replay(x.c), 1);
  EXPECT_EQ(x.c->polygonCount, bp);
  EXPECT_EQ(x.c->listOverflow, 1);
  EXPECT_EQ(x.c->ipTape.reuseCount, 0);
}

// One vertex blended against one older vertex at weight w.
struct BlendCase {
  s32 w;
  u8 flags;
  u32 texParam;
  s16 sNew, sOld;
  s16 sWant;
};

TEST(VcoreIpBlend, ThresholdsAndTextureWrap) {
  const u32 rep32 = 1u << 16 | 2u << 20 | 3u << 26; // repeat s, 32 texels, a format
  const BlendCase cases[] = {
      {0, 0, 0, 100, 300, 100},        // w = 0: unchanged
      {2048, 0, 0, 100, 300, 200},     // half way
      {2047, 1, 0, 100, 300, 100},     // held: still the newer value
      {2048, 1, 0, 100, 300, 300},     // held: switched at the half point
      {2048, 0, 0, 0, 2048, 0},        // a step of 128 texels is not blended
      {4096, 0, rep32, 0, 496, -16},   // +496 wraps to -16 with a period of 512
      {4096, 0, 0, 0, 496, 496},       // no repeat: no wrap
  };
  for (const BlendCase &k : cases) {
    Ctx x;
    IpVertex ov{1000, 0, 0, 4096, k.sOld, 0, 0, 0, 0};
    IpList ol{};
    ol.vertexCount = 1;
    ol.texImageParam = k.texParam;
    IpRecord older{};
    older.vertices = &ov;
    older.vertexCount = 1;
    older.lists = &ol;
    older.listCount = 1;
    const s32 pairs[1] = {0};
    const u8 flags[1] = {k.flags};
    x.c->texParam = k.texParam;
    vc_ip_apply_begin(x.c, &older, pairs, flags, k.w);
    x.c->ipListIndex = -1;
    vc_ip_begin(x.c);
    VC_VertexRec v{};
    v.v.x = 0, v.v.w = 4096, v.v.s = k.sNew;
    const int same = vc_ip_blend_list(x.c, &v, &v, 1);
    EXPECT_EQ(v.v.s, k.sWant) << "w " << k.w << " flags " << (int)k.flags;
    EXPECT_EQ(v.v.x, (s32)(1000LL * k.w >> 12));
    EXPECT_EQ(same, k.w == 0 ? 1 : 0);
  }
}

TEST(VcoreIpBlend, HiddenMovedAndAlpha) {
  Ctx x;
  IpVertex ov{0, 0, 0, 4096, 0, 0, 0, 0, 0};
  IpList ol{};
  ol.vertexCount = 1;
  ol.polygonAttr = 0u << 16;
  IpRecord older{};
  older.vertices = &ov;
  older.vertexCount = 1;
  older.lists = &ol;
  older.listCount = 1;
  double ws[32][16] = {};
  for (int e = 0; e < 32; e++)
    for (int k = 0; k < 4; k++) ws[e][k * 5] = 1;
  ws[3][12] = 1000; // motion 3 moves x by 1000 w units per unit of w
  const s32 hide[1] = {-2}, group[1] = {-67}, slide[1] = {-19};
  const u8 flags[1] = {8};
  struct Case {
    const s32 *pairs;
    s32 w;
    s32 wantX;
    int same;
  } cases[] = {{hide, 0, 5, 1}, {hide, 1, 8192, 0}, {group, 2047, 5 + (s32)(1000.0 * 4096 * 2047 / 4096 + 0.5), 0},
               {group, 2048, 8192, 0}, {slide, 4096, 5 + 1000 * 4096, 0}};
  for (const Case &k : cases) {
    vc_ip_apply_begin(x.c, &older, k.pairs, flags, k.w);
    vc_ip_apply_enter(x.c, ws);
    x.c->ipListIndex = -1;
    vc_ip_begin(x.c);
    VC_VertexRec v{};
    v.v.x = 5, v.v.w = 4096;
    EXPECT_EQ(vc_ip_blend_list(x.c, &v, &v, 1), k.same);
    EXPECT_EQ(v.v.x, k.wantX) << k.pairs[0] << " at " << k.w;
    vc_ip_apply_end(x.c);
  }
  // Alpha 31 blended toward 0 at full weight stays 1, never 0.
  ol.polygonAttr = 0;
  const s32 pair[1] = {0};
  x.c->polyAttrLatched = 31u << 16;
  vc_ip_apply_begin(x.c, &older, pair, flags, 4096);
  x.c->ipListIndex = -1;
  vc_ip_begin(x.c);
  EXPECT_EQ((x.c->polyAttrLatched >> 16) & 31, 1u);
  EXPECT_EQ(x.c->ipStateChanged, 1);
  vc_ip_apply_end(x.c);
}

TEST(VcoreIpPair, IdenticalRecordsAndTags) {
  Ctx x;
  Records r;
  std::vector<Quad> qs = spread(12);
  qs[3].tag[0] = 0x1000001, qs[3].tag[1] = 3;
  record(x.c, frame_words(qs, 0), &r.a);
  record(x.c, frame_words(qs, 0), &r.b);
  Pair p(r.a, r.b);
  for (int i = 0; i < 12; i++) EXPECT_EQ(p.pairs[i], i);
  EXPECT_EQ(p.codes[3], 2);
  EXPECT_EQ(p.codes[0], 1);
  EXPECT_EQ(p.rep.same, 1);
  EXPECT_EQ(p.rep.meanDistance, 0);
  EXPECT_EQ(p.rep.tagPairs, 1);
  EXPECT_EQ(p.rep.motionsValid, 1);

  // Tags that do not pair: kind 6, and kind 3 whose word 2 went down.
  struct TagCase {
    u32 w0, newW2, oldW2;
    bool pairs;
  } tags[] = {{0x6000001, 0, 0, false}, {0x3000001, 4, 5, false}, {0x3000001, 5, 4, true}};
  for (const TagCase &t : tags) {
    std::vector<Quad> a = spread(6), b = spread(6);
    a[2].tag[0] = b[2].tag[0] = t.w0;
    a[2].tag[2] = t.newW2, b[2].tag[2] = t.oldW2;
    b[2].x += 1000; // only a tag can pair a tagged list
    record(x.c, frame_words(a, 0), &r.a);
    record(x.c, frame_words(b, 0), &r.b);
    Pair q(r.a, r.b);
    EXPECT_EQ(q.codes[2] == 2, t.pairs) << std::hex << t.w0;
  }
}

TEST(VcoreIpPair, CameraPanMovedListsJumpsAndBehind) {
  Ctx x;
  Records r;
  std::vector<Quad> now = spread(16), before = spread(16);
  before[5].x += 13 * One; // moved on its own by 13 units
  record(x.c, frame_words(now, 100), &r.a);
  record(x.c, frame_words(before, 0), &r.b);
  Pair p(r.a, r.b);
  for (int i = 0; i < 16; i++) {
    if (i == 5) continue;
    EXPECT_EQ(p.pairs[i], i);
    EXPECT_EQ(p.codes[i], 1);
  }
  EXPECT_NE(p.codes[5], 1);
  ASSERT_GE(p.rep.motionsValid, 1);
  EXPECT_EQ(p.rep.slotMask & 1, 1u);
  EXPECT_NEAR(p.rep.slotMotions[0].m[9], -100 / 4096.0, 1e-9);

  // A tagged list that jumped by more than 128 pixels: code 4, not paired.
  now = spread(8), before = spread(8);
  now[1].tag[0] = before[1].tag[0] = 0x1000009;
  before[1].x += 2 * One;
  record(x.c, frame_words(now, 0), &r.a);
  record(x.c, frame_words(before, 0), &r.b);
  Pair j(r.a, r.b);
  EXPECT_EQ(j.codes[1], 4);
  EXPECT_EQ(j.pairs[1], -1);
  EXPECT_EQ(j.rep.jumpLists, 1);

  // A list behind the eye in the older frame only: code 5.
  Gx a, b;
  for (Gx *g : {&a, &b}) {
    g->op(0x10, {0}).op(0x15).op(0x10, {2}).op(0x15);
    g->op(0x40, {0});
    for (int k = 0; k < 3; k++) {
      g->op(0x20, {0x7FFF});
      g->vtx((s16)(k * 100), (s16)(k * 50), 0);
    }
    g->op(0x41).op(0x50, {0});
  }
  record(x.c, a, &r.a);
  record(x.c, b, &r.b);
  for (u32 k = 0; k < 3; k++) r.b.vertices[k].w = -4096;
  Pair h(r.a, r.b);
  EXPECT_EQ(h.codes[0], 5);
  EXPECT_EQ(h.pairs[0], -1);
  EXPECT_EQ(h.rep.behindLists, 1);
}

TEST(VcoreIpPair, AmbiguousGroupPairsNothing) {
  Ctx x;
  Records r;
  // Two groups of distinct lists set up two motions (a pan of 100 and one of 400).
  std::vector<Quad> now, before;
  for (int i = 0; i < 6; i++) {
    Quad q;
    q.x = -3000 + i * 1000, q.size = 60 + i;
    now.push_back(q);
    before.push_back(q);
  }
  Gx gn = frame_words(now, 0), gb;
  // The older frame: lists 0-2 moved by -100, lists 3-5 by -400.
  std::vector<Quad> b1(before.begin(), before.begin() + 3), b2(before.begin() + 3, before.end());
  for (Quad &q : b1) q.x -= 100;
  for (Quad &q : b2) q.x -= 400;
  std::vector<Quad> all = b1;
  all.insert(all.end(), b2.begin(), b2.end());
  // Plus one newer list with two equal older lists, one under each motion.
  Quad amb;
  amb.x = 0, amb.y = 2000, amb.size = 150;
  now.push_back(amb);
  Quad o1 = amb, o2 = amb;
  o1.x -= 100, o2.x -= 400;
  all.push_back(o1);
  all.push_back(o2);
  record(x.c, frame_words(now, 0), &r.a);
  record(x.c, frame_words(all, 0), &r.b);
  Pair p(r.a, r.b);
  EXPECT_NE(p.codes[6], 1);
}

TEST(VcoreIpCut, CutsJumpsAndNothingSeen) {
  Ctx x;
  Records r;
  std::vector<Quad> qs = spread(8);
  record(x.c, frame_words(qs, 0), &r.a);
  record(x.c, frame_words(qs, 0), &r.b);
  Pair same(r.a, r.b);
  s32 un = -1, seen = -1;
  EXPECT_EQ(vc_ip_cut_id(&r.a, &r.b, same.pairs.data(), same.codes.data(), &un, &seen), 0);
  EXPECT_EQ(seen, 8);
  EXPECT_EQ(un, 0);

  // Half the lists without partners: exactly half is explained, no cut; one
  // more is a cut.
  std::vector<s32> pairs = same.pairs;
  for (int i = 0; i < 4; i++) pairs[i] = -1;
  EXPECT_EQ(vc_ip_cut_id(&r.a, &r.b, pairs.data(), same.codes.data(), &un, &seen), 0);
  EXPECT_EQ(un, 4);
  pairs[4] = -1;
  EXPECT_EQ(vc_ip_cut_id(&r.a, &r.b, pairs.data(), same.codes.data(), nullptr, nullptr), 1);
  EXPECT_EQ(vc_ip_cut(&r.a, pairs.data(), nullptr, nullptr), 1);
  // Rest-round pairs explain nothing to the identity test, all to the simple one.
  std::vector<u8> loose(8, 3);
  EXPECT_EQ(vc_ip_cut_id(&r.a, &r.b, same.pairs.data(), loose.data(), nullptr, nullptr), 1);
  EXPECT_EQ(vc_ip_cut(&r.a, same.pairs.data(), nullptr, nullptr), 0);
  EXPECT_EQ(vc_ip_scene_cut(pairs.data(), 8, &un), 5);

  // A camera turning by more than half a screen: a jump.
  record(x.c, frame_words(qs, 0), &r.a);
  record(x.c, frame_words(qs, 6144), &r.b);
  Pair pan(r.a, r.b);
  EXPECT_EQ(vc_ip_cut_id(&r.a, &r.b, pan.pairs.data(), pan.codes.data(), nullptr, nullptr), 2);

  // Nothing seen: neither.
  std::vector<Quad> off = spread(4);
  for (Quad &q : off) q.x += 20 * One;
  record(x.c, frame_words(off, 0), &r.a);
  std::vector<s32> none(4, -1);
  EXPECT_EQ(vc_ip_cut_id(&r.a, &r.b, none.data(), loose.data(), nullptr, &seen), 0);
  EXPECT_EQ(seen, 0);
}

TEST(VcoreIpTexhold, CellStepsScrollsAndBillboards) {
  Ctx x;
  Records r;
  // Large lists (over 64 pixels) scrolled by 8 texels.
  std::vector<Quad> now(2), before(2);
  for (int i = 0; i < 2; i++) {
    now[i].size = before[i].size = 1200 + i;
    now[i].x = before[i].x = -1500 + 3000 * i;
  }
  now[0].s = 128;
  // A small billboard (kind 1) changing cell.
  Quad bb;
  bb.size = 100, bb.y = 2500, bb.tag[0] = 0x1000002, bb.tag[2] = 1;
  Quad bo = bb;
  bo.tag[2] = 0;
  now.push_back(bb);
  before.push_back(bo);
  record(x.c, frame_words(now, 0), &r.a);
  record(x.c, frame_words(before, 0), &r.b);
  const s32 pairs[3] = {0, 1, 2};
  u8 flags[3];
  s32 steps[6];
  vc_ip_texhold(&r.a, &r.b, pairs, flags, 128, 64.0, nullptr, steps);
  EXPECT_EQ(flags[0], 1);
  EXPECT_EQ(steps[0], 128);
  EXPECT_EQ(flags[1], 0);
  EXPECT_EQ(flags[2], 3);
  // The same step as the keyframe before: a scroll, not held; after a cut neither.
  const s32 prev[6] = {128, 0, 0, 0, 0, 0};
  vc_ip_texhold(&r.a, &r.b, pairs, flags, 128, 64.0, prev, steps);
  EXPECT_EQ(flags[0], 0);
  vc_ip_texhold(&r.a, &r.b, pairs, flags, 128, 64.0, vc_ip_nostep, steps);
  EXPECT_EQ(flags[0], 0);
  EXPECT_EQ(flags[2], 3);
  // The threshold for "no hold" keeps the tag rule.
  vc_ip_texhold(&r.a, &r.b, pairs, flags, 0x40000000, 64.0, nullptr, steps);
  EXPECT_EQ(flags[0], 0);
  EXPECT_EQ(flags[2], 3);
}

TEST(VcoreIpWindows, AppearingAndVanishingLists) {
  Ctx x;
  Records r;
  // The camera pans by 0.25 (32 pixels). Newer list 8 scrolled into view from
  // outside; newer list 9 was in view already; older list 8 leaves the view.
  std::vector<Quad> now = spread(8), before = spread(8);
  Quad in, stay, out;
  in.x = 4096 + 300, in.size = 90;      // in the older frame at 1.07 + 0.25: out of view
  stay.x = 0, stay.y = 3500, stay.size = 91;
  out.x = -4096 - 200 + 1024, out.size = 92; // older: at -0.8, moved by -0.25: off screen
  now.push_back(in);
  now.push_back(stay);
  before.push_back(out);
  record(x.c, frame_words(now, -1024), &r.a);
  record(x.c, frame_words(before, 0), &r.b);
  Pair p(r.a, r.b);
  ASSERT_EQ(p.pairs[8], -1);
  ASSERT_EQ(p.pairs[9], -1);
  std::vector<IpWindowItem> items(r.b.listCount);
  double ws[32][16];
  const int n = vc_ip_windows(&r.a, &r.b, p.pairs.data(), nullptr, nullptr, &p.rep, items.data(), ws);
  EXPECT_EQ(p.pairs[8], -16);
  EXPECT_EQ(p.pairs[9], -2);
  EXPECT_EQ(p.rep.enteringLists, 1);
  EXPECT_EQ(p.rep.hiddenLists, 1);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(items[0].list, 8);
  EXPECT_EQ(items[0].after, 7);
  EXPECT_EQ(items[0].leaves, 1);
  EXPECT_EQ(p.rep.leavingItems, 1);
  EXPECT_NEAR(items[0].screenMove[0], -32.0, 0.5);
}

TEST(VcoreIpWindows, ATagGroupInBothKeyframes) {
  Ctx x;
  Records r;
  // The object's quad pairs by its tag; its triangle (newer) and its second
  // quad (older) have no partner: they follow the object's motion.
  std::vector<Quad> now = spread(6), before = spread(6);
  Quad a, b, c;
  a.tag[0] = b.tag[0] = c.tag[0] = 0x1000010, a.tag[1] = b.tag[1] = c.tag[1] = 1;
  a.x = 500, a.y = 2000, a.size = 120;
  b = a, b.corners = 3, b.size = 110;
  c = a, c.size = 130, c.x = 800;
  Quad a0 = a, c0 = c;
  a0.x -= 300, c0.x -= 300; // the object moved right by 300 since
  now.push_back(a);
  now.push_back(b);
  before.push_back(a0);
  before.push_back(c0);
  record(x.c, frame_words(now, 0), &r.a);
  record(x.c, frame_words(before, 0), &r.b);
  Pair p(r.a, r.b);
  ASSERT_EQ(p.codes[6], 2);
  ASSERT_EQ(p.pairs[7], -1);
  std::vector<IpWindowItem> items(r.b.listCount);
  double ws[32][16];
  const int n = vc_ip_windows(&r.a, &r.b, p.pairs.data(), nullptr, nullptr, &p.rep, items.data(), ws);
  EXPECT_EQ(p.pairs[7], -64 - 8); // the first motion stored after the eight camera motions
  EXPECT_EQ(p.rep.groupLists, 1);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(items[0].list, 7);
  EXPECT_EQ(items[0].group, 1);
  EXPECT_EQ(items[0].leaves, 2);
  // The older quad moved toward the newer frame: 300 units, 9.4 pixels right.
  EXPECT_NEAR(items[0].screenMove[0], 300.0 / 4096 * 128, 0.1);
}

TEST(VcoreIpWindows, AVanishingListKeepsTheMotionOfItsCompanions) {
  Ctx x;
  Records r;
  IpRecord c{};
  // Lists 6 and 7 move right by 300 a keyframe; list 7 vanishes in the newest.
  auto keyframe = [](int step, bool seven) {
    std::vector<Quad> qs = spread(6);
    for (int k = 6; k < 8; k++) {
      if (k == 7 && !seven) break;
      Quad q;
      q.x = -1000 + 300 * step, q.y = 1500 + 600 * (k - 6), q.size = 100 + k;
      qs.push_back(q);
    }
    return frame_words(qs, 0);
  };
  record(x.c, keyframe(0, true), &c);
  record(x.c, keyframe(1, true), &r.b);
  record(x.c, keyframe(2, false), &r.a);
  Pair old(r.b, c);
  ASSERT_EQ(old.pairs[7], 7);
  for (const IpRecord *beforeOlder : {(const IpRecord *)nullptr, (const IpRecord *)&c}) {
    Pair p(r.a, r.b);
    ASSERT_EQ(p.pairs[6], 6);
    std::vector<IpWindowItem> items(r.b.listCount);
    double ws[32][16];
    const int n = vc_ip_windows(&r.a, &r.b, p.pairs.data(), beforeOlder, beforeOlder ? old.pairs.data() : nullptr,
                                &p.rep, items.data(), ws);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(items[0].list, 7);
    // Without the keyframe before it stays with the (still) camera; with it it moves on.
    EXPECT_NEAR(items[0].screenMove[0], beforeOlder ? 300.0 / 4096 * 128 : 0.0, 0.1);
  }
  vc_ip_free(&c);
}

TEST(VcoreIpReplay, WindowItemsAreDrawnAtTheirPlaceAndTheSwap) {
  Ctx x;
  Records r;
  std::vector<Quad> older = spread(4);
  older.push_back(spread(5)[4]);
  record(x.c, frame_words(older, 0), &r.b);
  record(x.c, frame_words(spread(4), 0), &r.a);
  const u32 plain = x.c->ipTape.keptPolygonCount;
  const s32 pairs[4] = {0, 1, 2, 3};
  const u8 flags[4] = {};
  IpWindowItem item{};
  item.list = 4;
  item.after = 3; // after the newer keyframe's last list: drawn at the swap
  for (int k = 0; k < 4; k++) item.motion[k * 5] = 1;
  struct Case {
    s32 group, w;
    bool drawn;
  } cases[] = {{0, 1, true}, {0, 0, false}, {1, 2047, false}, {1, 2048, true}};
  for (const Case &k : cases) {
    item.group = k.group;
    vc_ip_apply_begin(x.c, &r.b, pairs, flags, k.w);
    vc_ip_apply_keep(x.c, &item, 1);
    EXPECT_EQ(vc_geo_replay(x.c), 1);
    EXPECT_EQ(x.c->polygonCount, plain + (k.drawn ? 1 : 0)) << k.group << " at " << k.w;
    EXPECT_EQ(x.c->ipWindowNext, 1);
    vc_ip_apply_end(x.c);
  }
}

TEST(VcoreIpState, TextureSwitchAlphaAndDroppedItems) {
  Ctx x;
  vcstates::banks_3d(x.c->io);
  Records r;
  std::vector<Quad> now = spread(3), before = spread(3);
  const u32 tex = 3u << 26 | 1u << 20 | 1u << 23;
  now[0].texParam = tex | 0x10, before[0].texParam = tex | 0x20; // another image
  before[1].alpha = 16, now[1].alpha = 31;                         // a fade
  before[2].alpha = 0;                                             // from a wire frame
  record(x.c, frame_words(now, 0), &r.a);
  record(x.c, frame_words(before, 0), &r.b);
  vc_ip_texsig(x.c, &r.b);
  EXPECT_EQ(r.b.lists[1].texSignature, 1u);
  EXPECT_EQ(r.b.lists[0].texSignature & 1, 1u);
  const s32 pairs[3] = {0, 1, 2};
  u8 flags[3] = {};
  IpWindowItem items[1] = {};
  items[0].list = 0;
  EXPECT_EQ(vc_ip_state(x.c, &r.a, &r.b, const_cast<s32 *>(pairs), flags, items, 1), 1);
  EXPECT_EQ(flags[0], 7);
  EXPECT_EQ(flags[1], 8);
  EXPECT_EQ(flags[2], 0);
  // The older image overwritten: no switch, and its item is dropped.
  x.c->vram[vc_bank_offset[0] + 0x20 * 8] ^= 0xFF; // bank A is texture slot 0
  flags[0] = 0;
  EXPECT_EQ(vc_ip_state(x.c, &r.a, &r.b, const_cast<s32 *>(pairs), flags, items, 1), 0);
  EXPECT_EQ(flags[0], 0);
}

TEST(VcoreIpLog, StatisticsOfTwoFrames) {
  Ctx x;
  char *buf = nullptr;
  size_t len = 0;
  FILE *f = open_memstream(&buf, &len);
  ASSERT_NE(f, nullptr);
  // Frame 0: an object at x = 510; frame 1: at x = 2 and background 1 scrolled by 3.
  const u16 obj0[3] = {10, 510, 0}, obj1[3] = {10, 2, 0};
  for (int frame = 0; frame < 2; frame++) {
    memcpy(x.c->oam, frame ? obj1 : obj0, 6);
    const u16 scroll = frame ? 3 : 0;
    memcpy(x.c->io + 0x14, &scroll, 2);
    x.c->ipMode = 1;
    vcstates::set_words(x.c, frame_words(spread(2), 0).w);
    vcore_render(x.c);
    vc_ip_log_frame(x.c, f, (u32)frame);
    x.c->ipMode = 0;
  }
  fclose(f);
  const std::string s(buf, len);
  free(buf);
  EXPECT_EQ(s.rfind("f=0 on=0/1 nl=0/2 nv=0/8 npoly=2 str=0 loose=0 rem=0 add=2 ", 0), 0u) << s;
  const size_t second = s.find("\nf=1 on=1/1 nl=2/2 nv=8/8 npoly=2 str=2 loose=0 rem=0 add=0 jump=0 behind=0 vtp=8 "
                               "vtr=0 vta=0 same=1 dmean=0.00 dmax=0.0 | e0 scr=2 sd=3 aff=0 reg=0 obj=1 mv=1 mvmax=4 "
                               "chg=0 app=0 dis=0 pal=0 | e1 ");
  EXPECT_NE(second, std::string::npos) << s;
}

} // namespace
}  // namespace vcore_ip_test
