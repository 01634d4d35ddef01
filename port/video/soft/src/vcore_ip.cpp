// Frame records and the command tape filled while a keyframe's 3D runs,
// the blend of each list during an in-between picture, and the replay of
// the tape that draws a keyframe again without the matrix work.
#include "vcore/vcore_ip.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Grows an array to hold `need` items; 0 when the memory is not there.
template <class T> bool grow(T *&a, u32 &cap, u32 need, u32 first) {
  // A need within the capacity leaves the array where it is, so pointers into it stay good; past
  // that, realloc may move it, and callers take references to elements only after this returns.
  if (need <= cap) return true;
  // Doubling from the current capacity keeps growth rare: with 256 held and 257 needed, n becomes
  // 512.
  u32 n = cap ? cap : first;
  while (n < need) n *= 2;
  T *p = (T *)realloc(a, (size_t)n * sizeof(T));
  // A failed realloc leaves the old block alive, so the array and its capacity stay as they were
  // and the owner can still free them.
  if (!p) return false;
  a = p;
  cap = n;
  return true;
}

// Marks the recording as failed without stopping the command stream. vc_ip_record clears the flag
// before it starts and reads it at the end, and vc_geo_replay refuses a tape that is not valid.
void oom(vcore *c) {
  c->ipOom = 1;
  c->ipTape.valid = 0;
  c->ipTape.complete = 0;
}

// One byte per edge, X1 lowest and Y2 highest, the order in which tape op 4 and vc_ip_draw_kept
// unpack it. Edges 0, 0, 255, 191 give 0xBFFF0000.
u32 packed_vp(const vcore *c) { return c->vpX1 | c->vpY1 << 8 | c->vpX2 << 16 | c->vpY2 << 24; }

// Puts back the texture words that vc_ip_begin replaced with the other frame's. Clearing the bits
// makes a second call do nothing, so every exit path may call it.
void restore_saved(vcore *c) {
  if (c->ipSavedBits & 1) c->texParam = c->ipSavedTexParam;
  if (c->ipSavedBits & 2) c->palBase = c->ipSavedPalBase;
  c->ipSavedBits = 0;
}

// Ends are exclusive: they are the counts at this moment, taken before the closing op is appended.
// With no segment open it does nothing, so vc_ip_record can call it after any stream.
void close_segment(vcore *c) {
  IpTape &t = c->ipTape;
  if (!t.segmentOpen) return;
  IpSegment &s = t.segments[t.segmentCount - 1];
  s.endOp = t.opCount;
  s.endVertex = t.tapeVertexCount;
  s.endPolygons = c->polygonCount;
  s.endVertices = c->vertexCount;
  t.segmentOpen = 0;
}

// Halves round upwards, so 2.5 gives 3 and -2.5 gives -2. The limits are tested before the cast
// because converting an out-of-range double to an integer is undefined.
s32 clamp_round(double v) {
  v = std::floor(v + 0.5);
  if (v < -2147483648.0) return INT32_MIN;
  if (v > 2147483647.0) return INT32_MAX;
  return (s32)v;
}

// With x at twice w the point lies outside the -w to w range, so a list whose vertices are all put
// here has nothing in view. Colour and texture coordinates keep their values.
void hide(VC_Vertex *v) {
  v->x = 8192;
  v->y = 0;
  v->z = 0;
  v->w = 4096;
}

const double (*motions_of(const vcore *c))[16] { return (const double (*)[16])c->ipWindowMotions; }

// Runs one tape op against the live state. Op 5 takes the next vertex through src and advances it;
// a null src makes op 5 do nothing.
void replay_op(vcore *c, const IpOp &op, const VC_VertexRec **src) {
  switch (op.op) {
  case 0:
    c->polyAttr = c->polyAttrLatched = op.value;
    c->primType = op.arg;
    c->beginOpen = 1;
    c->primTaken = c->stripParity = 0;
    // This must come before vc_ip_begin, which advances ipListIndex: the position passed is still
    // that of the previous list, or -1 ahead of the first. The kept lists put back the state set
    // just above.
    if (c->ipWindowItems && c->ipWindowNext < c->ipWindowCount) vc_ip_draw_kept(c, c->ipListIndex);
    if (c->ipMode) vc_ip_begin(c);
    break;
  case 1:
    c->beginOpen = 0;
    if (c->ipMode) vc_ip_end(c);
    break;
  case 2:
    c->texParam = op.value;
    // The tape has now written the register itself, so the saved value is stale; with the bit left
    // set, restore_saved would overwrite this write at the end of the list.
    c->ipSavedBits &= ~1u;
    break;
  case 3:
    c->palBase = op.value;
    c->ipSavedBits &= ~2u;
    break;
  case 4:
    c->vpX1 = op.value & 0xFF, c->vpY1 = (op.value >> 8) & 0xFF, c->vpX2 = (op.value >> 16) & 0xFF,
    c->vpY2 = op.value >> 24;
    break;
  case 5: {
    if (!src || !*src) break;
    const VC_VertexRec *v = (*src)++;
    VC_VertexRec rec;
    memset(&rec, 0, sizeof rec);
    rec.v = v->v;
    rec.v.clipped = 0;
    // An index below zero says the vertex has no place in the output list yet; an index from the
    // recording would point into the wrong list.
    rec.outIndex = -1;
    rec.screenValid = 0;
    vc_assemble(c, &rec);
    break;
  }
  case 6: {
    // Kept order can stand in for the swap's work only if all segments were copied and no window
    // list added polygons or is still waiting. Otherwise the swap command runs in full on the new
    // polygons.
    const IpTape &t = c->ipTape;
    // Every list came from the kept copies: the recorded order holds.
    if (t.keptOrderValid && (u32)t.reuseCount == t.segmentCount && c->polygonCount == t.keptPolygonCount &&
        !(c->ipWindowItems && c->ipWindowNext < c->ipWindowCount)) {
      c->swapFlags = op.value & 3;
      c->swapSeen = 1;
      memcpy(c->order, t.keptOrder, t.keptPolygonCount * sizeof *c->order);
      break;
    }
    const u32 p = op.value;
    vc_cmd_swap(c, &p, 1);
    break;
  }
  default: break;
  }
}

} // namespace

extern "C" {

int vc_ip_tags_on(void) {
  // The static is set on the first call and held, so later changes to the setting have no effect.
  static const int on = !ip_env_off("QZPORT_INTERP_TAGS");
  return on;
}

int vc_ip_texwrap_on(void) {
  static const int on = !ip_env_off("QZPORT_INTERP_TEXWRAP");
  return on;
}

int vc_ip_reset(vcore *c) {
  // The first begin advances this to 0, which keeps list numbers equal to the indices of the pair
  // arrays.
  c->ipListIndex = -1;
  c->ipInList = 0;
  c->ipWindowNext = 0;
  memset(c->ipTag, 0, sizeof c->ipTag);
  c->ipStateChanged = 0;
  c->ipSavedBits = 0;
  if (c->ipMode == 1) {
    IpRecord &r = c->ipRec;
    // Only the counts go back to zero; the arrays and their capacities stay for the next
    // recording.
    r.vertexCount = r.listCount = r.swapped = r.polygonCount = r.projCount = r.taggedCount = 0;
  }
  return -1;
}

// The tag stays in force for each list begun after it until another tag or a reset replaces it. A
// first word of zero means no tag.
void vc_ip_tag(vcore *c, const u32 *words) {
  if (c->ipMode == 1) memcpy(c->ipTag, words, sizeof c->ipTag);
}

void vc_ip_begin(vcore *c) {
  // The index advances in every mode, and even when the recording runs out of memory, so it counts
  // begins and not stored lists.
  c->ipListIndex++;
  c->ipListVertex = 0;
  c->ipInList = 1;
  if (c->ipMode == 1) {
    IpRecord &r = c->ipRec;
    if (!grow(r.lists, r.listCap, r.listCount + 1, 256)) {
      oom(c);
      // Without this, vc_ip_vertex would add this list's vertices to the list before it.
      c->ipInList = 0;
      return;
    }
    IpList &l = r.lists[r.listCount++];
    memset(&l, 0, sizeof l);
    l.firstVertex = r.vertexCount;
    l.polygonAttr = c->polyAttrLatched;
    l.texImageParam = c->texParam;
    l.paletteBase = c->palBase;
    l.viewport = packed_vp(c);
    l.primitive = (u8)c->primType;
    l.posHash = l.texcoordHash = IP_FNV_START;
    if (c->ipTag[0]) {
      memcpy(l.tag, c->ipTag, sizeof l.tag);
      r.taggedCount++;
    }
    return;
  }
  if (c->ipMode != 2) return;
  // A list that never saw its end may still have the other frame's texture words in place; they
  // are put back before new ones are saved.
  restore_saved(c);
  c->ipStateChanged = 0;
  if (c->ipListIndex < 0 || !c->ipPairs || !c->ipPairFlags || !c->ipOther) return;
  const s32 p = c->ipPairs[c->ipListIndex];
  const u8 f = c->ipPairFlags[c->ipListIndex];
  if (p < 0 || (u32)p >= c->ipOther->listCount || !(f & 12) || c->ipWeight <= 0) return;
  const IpList &q = c->ipOther->lists[p];
  // Texture words cannot be mixed, so they switch at half way: the weight is in 4096ths, and 2048
  // is the first that takes the other frame's. The change flag keeps replay from copying polygons
  // built with the recorded words.
  if ((f & 4) && c->ipWeight > 2047) {
    if (c->texParam != q.texImageParam) {
      c->ipSavedBits |= 1;
      c->ipSavedTexParam = c->texParam;
      c->texParam = q.texImageParam;
      c->ipStateChanged = 1;
    }
    if (c->palBase != q.paletteBase) {
      c->ipSavedBits |= 2;
      c->ipSavedPalBase = c->palBase;
      c->palBase = q.paletteBase;
      c->ipStateChanged = 1;
    }
  }
  if (f & 8) {
    const s32 a = (s32)((c->polyAttrLatched >> 16) & 31), b = (s32)((q.polygonAttr >> 16) & 31);
    // Alpha is the five bits from bit 16. From 31 towards 11 at weight 2048 the step is -20 * 2048
    // >> 12 = -10, giving 21. The shift rounds down, and results below 2 become 1, so a fade never
    // reaches 0.
    s32 n = a + (s32)(((s64)(b - a) * c->ipWeight) >> 12);
    if (n < 2) n = 1;
    if (n != a) {
      c->polyAttrLatched = (c->polyAttrLatched & ~(31u << 16)) | (u32)n << 16;
      c->ipStateChanged = 1;
    }
  }
}

// While blending, the vertex is changed in place; while recording, it is appended to the newest
// list of the record. Outside a list it does nothing.
void vc_ip_vertex(vcore *c, VC_VertexRec *v) {
  if (!c->ipInList) return;
  if (c->ipMode == 2) {
    vc_ip_blend_list(c, v, v, 1);
    return;
  }
  if (c->ipMode != 1) return;
  IpRecord &r = c->ipRec;
  if (!r.listCount) return;
  if (!grow(r.vertices, r.vertexCap, r.vertexCount + 1, 4096)) {
    oom(c);
    return;
  }
  IpList &l = r.lists[r.listCount - 1];
  IpVertex &o = r.vertices[r.vertexCount++];
  o.x = v->v.x, o.y = v->v.y, o.z = v->v.z, o.w = v->v.w;
  o.s = v->v.s, o.t = v->v.t;
  o.r = v->v.r, o.g = v->v.g, o.b = v->v.b;
  // The matrices are taken with the first vertex, when they are the ones in use, and not at the
  // begin. The position matrix loses its fourth column.
  if (l.vertexCount == 0) {
    for (int row = 0; row < 4; row++)
      for (int col = 0; col < 3; col++) l.position[row * 3 + col] = c->pos[row * 4 + col];
    u32 h = IP_FNV_START;
    for (int i = 0; i < 16; i++) h = ip_fnv(h, (u32)c->proj[i]);
    u32 slot = 0;
    while (slot < r.projCount && r.projHash[slot] != h) slot++;
    if (slot == r.projCount) {
      // Slots 0 to 6 hold distinct projections, matched by hash alone; index 7 means the table was
      // full and no matrix was stored.
      if (r.projCount < 7) {
        r.projHash[slot] = h;
        memcpy(r.proj[slot], c->proj, sizeof r.proj[slot]);
        r.projCount++;
      } else {
        slot = 7;
      }
    }
    l.projIndex = (u8)slot;
  }
  // The hash takes the latched position and not the transformed one stored above, so a model that
  // only moves keeps its hash.
  l.posHash = ip_fnv(ip_fnv(ip_fnv(l.posHash, (u32)c->curX), (u32)c->curY), (u32)c->curZ);
  // The casts to u16 stop sign extension: -1 is hashed as 0xFFFF.
  l.texcoordHash = ip_fnv(ip_fnv(l.texcoordHash, (u16)v->v.s), (u16)v->v.t);
  l.vertexCount++;
  if (v->v.w <= 0) l.behind = 1;
}

u32 vc_ip_end(vcore *c) {
  c->ipInList = 0;
  // Read first, because restore_saved clears the bits; the caller learns which registers were put
  // back.
  const u32 bits = c->ipSavedBits;
  restore_saved(c);
  return bits;
}

void vc_ip_tape_op(vcore *c, u32 op, u8 arg, u32 value) {
  IpTape &t = c->ipTape;
  // Both a begin and an end close the open segment, so a segment covers its begin op up to, but
  // not including, its end op.
  if (op <= 1) close_segment(c);
  if (op == 0) {
    if (!grow(t.segments, t.segmentCap, t.segmentCount + 1, 256)) return oom(c);
    IpSegment &s = t.segments[t.segmentCount++];
    memset(&s, 0, sizeof s);
    // This is the index the begin op itself is about to get, as it is appended below.
    s.startOp = s.endOp = t.opCount;
    s.startVertex = s.endVertex = t.tapeVertexCount;
    s.startPolygons = s.endPolygons = c->polygonCount;
    s.startVertices = s.endVertices = c->vertexCount;
    t.segmentOpen = 1;
  }
  // A segment with a swap inside cannot be replaced by copied polygons, and vc_geo_replay always
  // reassembles it.
  if (op == 6 && t.segmentOpen) t.segments[t.segmentCount - 1].hasSwap = 1;
  if (!grow(t.ops, t.opCap, t.opCount + 1, 4096)) return oom(c);
  t.ops[t.opCount++] = IpOp{(u8)op, arg, value};
}

void vc_ip_tape_vtx(vcore *c, const VC_VertexRec *v) {
  IpTape &t = c->ipTape;
  if (t.tapeVertexCount >= t.tapeVertexCap) {
    // The two arrays share one capacity, since blended output goes to the same indices as its
    // source. Growing through local copies means a failure of the second leaves the shared
    // capacity at its old value, which both blocks still satisfy.
    u32 cap = t.tapeVertexCap, cap2 = cap;
    if (!grow(t.tapeVertices, cap, t.tapeVertexCount + 1, 4096) ||
        !grow(t.blendedVertices, cap2, t.tapeVertexCount + 1, 4096))
      return oom(c);
    t.tapeVertexCap = cap < cap2 ? cap : cap2;
  }
  t.tapeVertices[t.tapeVertexCount++] = *v;
  // The op carries no index: replay reads vertices in order from the segment's start, so each
  // stored vertex needs exactly one op 5.
  vc_ip_tape_op(c, 5, 0, 0);
}

int vc_ip_record(vcore *c) {
  const u32 mode = c->ipMode;
  c->ipMode = 1;
  c->ipOom = 0;
  IpTape &t = c->ipTape;
  t.segmentCount = t.tapeVertexCount = t.opCount = 0;
  t.segmentOpen = 0;
  // The tape stays invalid until all copies below are made, so a failed recording is never
  // replayed.
  t.valid = 0;
  geometry_stream(c);
  c->ipRec.swapped = c->swapSeen ? 1 : 0;
  c->ipRec.polygonCount = c->polygonCount;
  close_segment(c);
  // The counts can pass the size of the lists, so only what the arrays hold is copied.
  const u32 np = c->polygonCount < VC_MAX_POLYGONS ? c->polygonCount : VC_MAX_POLYGONS;
  const u32 nv = c->vertexCount < VC_MAX_VERTICES ? c->vertexCount : VC_MAX_VERTICES;
  if (np > t.keptPolygonCap) {
    VC_Poly *p = (VC_Poly *)realloc(t.keptPolygons, (size_t)np * 2 * sizeof *p);
    if (p) t.keptPolygons = p, t.keptPolygonCap = np * 2;
    else oom(c);
  }
  if (nv > t.keptVertexCap) {
    VC_Vertex *p = (VC_Vertex *)realloc(t.keptVertices, (size_t)nv * 2 * sizeof *p);
    if (p) t.keptVertices = p, t.keptVertexCap = nv * 2;
    else oom(c);
  }
  if (!c->ipOom) {
    t.keptPolygonCount = np;
    t.keptVertexCount = nv;
    if (np) memcpy(t.keptPolygons, c->polygons, np * sizeof *c->polygons);
    if (nv) memcpy(t.keptVertices, c->vertices, nv * sizeof *c->vertices);
    // After a list overflow, the segments' ranges no longer describe whole lists; replay then
    // reassembles all of them from the tape's vertices.
    t.complete = c->listOverflow ? 0 : 1;
    u32 swaps = 0, lastSwap = 0, lastBegin = 0;
    for (u32 k = 0; k < t.opCount; k++) {
      if (t.ops[k].op == 6) swaps++, lastSwap = k;
      if (t.ops[k].op == 0) lastBegin = k;
    }
    // The order is worth keeping only with a single swap after the last begin. A tape with no
    // begin and its swap at op 0 fails the test, as 0 < 0, and goes through the normal swap.
    t.keptOrderValid = swaps == 1 && lastBegin < lastSwap && np == c->polygonCount;
    if (t.keptOrderValid) memcpy(t.keptOrder, c->order, np * sizeof *c->order);
    // Replay does not run the commands that set these, so their final values are stored and put
    // back at its end.
    t.posLatch[0] = c->curX, t.posLatch[1] = c->curY, t.posLatch[2] = c->curZ;
    memcpy(t.posTest, c->posTest, sizeof t.posTest);
    t.valid = 1;
  } else {
    t.keptPolygonCount = t.keptVertexCount = 0;
  }
  c->ipMode = mode;
  return c->ipOom ? 0 : 1;
}

void vc_ip_free(IpRecord *r) {
  free(r->vertices);
  free(r->lists);
  memset(r, 0, sizeof *r);
}

void vc_ip_take(vcore *c, IpRecord *out) {
  // Taking a record into itself would free the arrays it is about to keep.
  if (out == &c->ipRec) return;
  free(out->vertices);
  free(out->lists);
  *out = c->ipRec;
  // The arrays now belong to out. Clearing the pointers without freeing them leaves one owner, and
  // the next recording allocates its own.
  memset(&c->ipRec, 0, sizeof c->ipRec);
}

void vc_ip_tape_free(vcore *c) {
  IpTape &t = c->ipTape;
  free(t.ops);
  free(t.tapeVertices);
  free(t.blendedVertices);
  free(t.segments);
  free(t.keptPolygons);
  free(t.keptVertices);
  memset(&t, 0, sizeof t);
  vc_ip_free(&c->ipRec);
}

// The pointers are borrowed and must live until vc_ip_apply_end. Pairs and flags are indexed by
// list number, so they need an entry for each list begun.
void vc_ip_apply_begin(vcore *c, const IpRecord *other, const s32 *pairs, const u8 *flags, s32 weight) {
  c->ipMode = 2;
  c->ipOther = other;
  c->ipPairs = pairs;
  c->ipPairFlags = flags;
  c->ipWeight = weight;
}

// Items must be in rising order of `after`, because vc_ip_draw_kept stops at the first one that is
// not yet due.
void vc_ip_apply_keep(vcore *c, IpWindowItem *items, s32 count) {
  c->ipWindowItems = items;
  c->ipWindowCount = items ? count : 0;
  c->ipWindowNext = 0;
}

void vc_ip_apply_enter(vcore *c, const double (*windowState)[16]) { c->ipWindowMotions = (void *)windowState; }

void vc_ip_apply_end(vcore *c) {
  restore_saved(c);
  c->ipStateChanged = 0;
  c->ipMode = 0;
  c->ipOther = nullptr;
  c->ipPairs = nullptr;
  c->ipPairFlags = nullptr;
  c->ipWindowItems = nullptr;
  c->ipWindowCount = c->ipWindowNext = 0;
  c->ipWindowMotions = nullptr;
}

// Multiplies the vertex as a row vector by M, then goes the fraction f of the way there: 100 moved
// to 200 with f at 0.25 gives 125. The result returned is the new w.
double vc_ip_moved(const VC_Vertex *v, const double *M, double f, s32 *out) {
  const double in[4] = {(double)v->x, (double)v->y, (double)v->z, (double)v->w};
  for (int j = 0; j < 4; j++) {
    const double m = in[0] * M[j] + in[1] * M[4 + j] + in[2] * M[8 + j] + in[3] * M[12 + j];
    out[j] = clamp_round(in[j] + (m - in[j]) * f);
  }
  return (double)out[3];
}

// Shortens a texture step on a repeating axis to the nearest equal one. It applies only when both
// lists agree on repeat, flip and size for that axis; otherwise d comes back unchanged.
s32 vc_ip_tex_step(u32 param, u32 other, int axis, s32 d) {
  const u32 R = 1u << (16 + axis), F = 1u << (18 + axis);
  const u32 shift = axis ? 23 : 20;
  const u32 S = (param >> shift) & 7;
  if (!vc_ip_texwrap_on() || !(param & R) || !((param >> 26) & 7)) return d;
  if ((param & R) != (other & R) || (param & F) != (other & F) || S != ((other >> shift) & 7)) return d;
  // With S = 0 the period is 128, or 256 with the flip bit. A step of 120 over 128 becomes -8,
  // while over 256 it stays 120; exactly half a period is left alone.
  const s32 P = (128 << S) << ((param & F) ? 1 : 0);
  const s32 r = d % P;
  if (2 * r > P) return r - P;
  if (2 * r < -P) return r + P;
  return r;
}

// Returns 1 when the result equals the source and no state changed, so the kept polygons still
// serve, and 0 when the list must be assembled again.
int vc_ip_blend_list(vcore *c, const VC_VertexRec *src, VC_VertexRec *dst, u32 n) {
  // Copying first means each early return leaves dst complete.
  if (src != dst && n) memcpy(dst, src, (size_t)n * sizeof *dst);
  if (!c->ipInList || c->ipMode != 2) return 1;
  // The position runs on across calls, so single vertices from vc_ip_vertex and a whole list from
  // replay meet the same counterparts.
  const u32 first = c->ipListVertex;
  c->ipListVertex += n;
  if (c->ipListIndex < 0 || !c->ipPairs) return 1;
  const s32 p = c->ipPairs[c->ipListIndex];
  const s32 w = c->ipWeight;
  int motion = -1;
  if (p == -2) {
    if (w <= 0) return 1;
    for (u32 i = 0; i < n; i++) hide(&dst[i].v);
    return 0;
  }
  // Pair values from -95 to -64 select motions 31 down to 0 and hide the list past half way; -47
  // to -16 select the same motions without hiding. So -70 is motion 6, and -20 is motion 4.
  if (p >= -95 && p <= -64) {
    if (w > 2047) {
      for (u32 i = 0; i < n; i++) hide(&dst[i].v);
      return 0;
    }
    motion = -64 - p;
  } else if (p >= -47 && p <= -16) {
    motion = -16 - p;
  }
  if (motion >= 0) {
    const double (*ms)[16] = motions_of(c);
    if (!ms || w <= 0) return 1;
    for (u32 i = 0; i < n; i++) {
      s32 o[4];
      vc_ip_moved(&dst[i].v, ms[motion], w / 4096.0, o);
      dst[i].v.x = o[0], dst[i].v.y = o[1], dst[i].v.z = o[2], dst[i].v.w = o[3];
    }
    return 0;
  }
  if (p < 0 || !c->ipOther || (u32)p >= c->ipOther->listCount) return 1;
  const IpList &q = c->ipOther->lists[p];
  if (first >= q.vertexCount) return c->ipStateChanged ? 0 : 1;
  // Vertices beyond the other list's count keep their own values.
  const u32 m = n < q.vertexCount - first ? n : q.vertexCount - first;
  const u8 flags = c->ipPairFlags ? c->ipPairFlags[c->ipListIndex] : 0;
  // vc_ip_begin may already have put the other frame's word in texParam; comparing that with q
  // would always match, so the saved word is used.
  const u32 texParam = (c->ipSavedBits & 1) ? c->ipSavedTexParam : c->texParam;
  bool changed = false;
  for (u32 i = 0; i < m; i++) {
    VC_Vertex &v = dst[i].v;
    const IpVertex &o = c->ipOther->vertices[q.firstVertex + first + i];
    if (v.x == o.x && v.y == o.y && v.z == o.z && v.w == o.w && v.r == o.r && v.g == o.g && v.b == o.b && v.s == o.s &&
        v.t == o.t)
      continue;
    const VC_Vertex before = v;
    // The difference is widened to 64 bits before the product. From 100 to 200 at weight 1024 the
    // step is 25; negative steps round down.
    v.x += (s32)(((s64)o.x - v.x) * w >> 12);
    v.y += (s32)(((s64)o.y - v.y) * w >> 12);
    v.z += (s32)(((s64)o.z - v.z) * w >> 12);
    v.w += (s32)(((s64)o.w - v.w) * w >> 12);
    v.r = (u8)(v.r + (((s32)o.r - v.r) * w >> 12));
    v.g = (u8)(v.g + (((s32)o.g - v.g) * w >> 12));
    v.b = (u8)(v.b + (((s32)o.b - v.b) * w >> 12));
    const s16 os[2] = {o.s, o.t};
    s16 *vs[2] = {&v.s, &v.t};
    for (int a = 0; a < 2; a++) {
      if (os[a] == *vs[a]) continue;
      const s32 d = vc_ip_tex_step(texParam, q.texImageParam, a, (s32)os[a] - *vs[a]);
      // Bit 0 is s and bit 1 is t: a flagged axis jumps at half way instead of sliding.
      if (flags & (1 << a)) {
        if (w > 2047) *vs[a] = os[a];
      } else if (d >= -2047 && d <= 2047) {
        *vs[a] = (s16)(*vs[a] + (d * w >> 12));
      }
    }
    // Small steps can round to nothing, such as 1 * 100 >> 12, and then the list still counts as
    // unchanged.
    if (memcmp(&before, &v, sizeof v) != 0) changed = true;
  }
  if (changed) return 0;
  return c->ipStateChanged ? 0 : 1;
}

// Returns -1 without a valid tape, otherwise whether a swap was seen.
int vc_geo_replay(vcore *c) {
  IpTape &t = c->ipTape;
  if (!t.valid) return -1;
  vc_reset_geo(c);
  c->polyAttr = c->polyAttrLatched = c->texParam = c->palBase = 0;
  c->vpX1 = 0, c->vpY1 = 0, c->vpX2 = 255, c->vpY2 = 191;
  c->beginOpen = c->primType = c->primTaken = c->stripParity = 0;
  memset(c->slots, 0, sizeof c->slots);
  vc_ip_reset(c);
  t.reuseCount = 0;
  u32 s = 0;
  for (u32 i = 0; i < t.opCount;) {
    const IpOp &op = t.ops[i];
    // Ops outside segments run singly. Counting segments by begins relies on the tape opening
    // exactly one for each begin op.
    if (op.op != 0 || s >= t.segmentCount) {
      replay_op(c, op, nullptr);
      i++;
      continue;
    }
    const IpSegment &g = t.segments[s++];
    replay_op(c, op, nullptr);
    const u32 nv = g.endVertex - g.startVertex;
    // Outside the apply mode nothing blends: the tape's own vertices serve.
    const bool apply = c->ipMode == 2;
    const int same = apply ? vc_ip_blend_list(c, t.tapeVertices + g.startVertex, t.blendedVertices + g.startVertex, nv)
                           : 1;
    const u32 segPolys = g.endPolygons - g.startPolygons, segVerts = g.endVertices - g.startVertices;
    // At least one op is consumed, so the loop always advances.
    const u32 end = g.endOp > i ? g.endOp : i + 1;
    if (same && t.complete && !g.hasSwap && g.endPolygons <= t.keptPolygonCount && g.endVertices <= t.keptVertexCount &&
        c->polygonCount + segPolys <= VC_MAX_POLYGONS && c->vertexCount + segVerts <= VC_MAX_VERTICES) {
      // Polygon vertex indices are absolute. If a segment began at vertex 100 when recorded and
      // begins at 112 now, because lists before it grew, each index moves by 12.
      const s32 shift = (s32)c->vertexCount - (s32)g.startVertices;
      // An empty segment may come from a tape that kept nothing (no arrays).
      if (segVerts)
        memcpy(c->vertices + c->vertexCount, t.keptVertices + g.startVertices, segVerts * sizeof *c->vertices);
      if (segPolys)
        memcpy(c->polygons + c->polygonCount, t.keptPolygons + g.startPolygons, segPolys * sizeof *c->polygons);
      // In place (the usual case) the copies already hold their indices.
      if (shift != 0 || c->polygonCount != g.startPolygons)
        for (u32 k = 0; k < segPolys; k++) {
          VC_Poly &pl = c->polygons[c->polygonCount + k];
          for (int j = 0; j < pl.count; j++) pl.vtx[j] = (u16)(pl.vtx[j] + shift);
          pl.index = (u16)(c->polygonCount + k);
        }
      for (u32 k = 0; k < segPolys; k++) c->order[c->polygonCount + k] = (u16)(c->polygonCount + k);
      c->polygonCount += segPolys;
      c->vertexCount += segVerts;
      t.reuseCount++;
      // State ops inside a copied segment still run, since later lists depend on them; the
      // vertices are skipped.
      for (u32 k = i + 1; k < end && k < t.opCount; k++)
        if (t.ops[k].op != 5) replay_op(c, t.ops[k], nullptr);
    } else {
      const VC_VertexRec *cur = (apply ? t.blendedVertices : t.tapeVertices) + g.startVertex;
      for (u32 k = i + 1; k < end && k < t.opCount; k++) replay_op(c, t.ops[k], &cur);
    }
    i = end;
  }
  // Covers a tape that stops inside a list, whose borrowed texture words would otherwise remain.
  if (c->ipMode) vc_ip_end(c);
  c->curX = t.posLatch[0], c->curY = t.posLatch[1], c->curZ = t.posLatch[2];
  memcpy(c->posTest, t.posTest, sizeof c->posTest);
  return c->swapSeen ? 1 : 0;
}

// Draws lists that exist only in the other record and are due by this position, in the middle of a
// begin. Everything it changes to do so is saved first and put back after.
void vc_ip_draw_kept(vcore *c, int position) {
  if (c->ipMode != 2 || !c->ipOther) return;
  const IpRecord &o = *c->ipOther;
  const u32 attr = c->polyAttrLatched, prim = c->primType, tex = c->texParam, pal = c->palBase;
  const u32 x1 = c->vpX1, y1 = c->vpY1, x2 = c->vpX2, y2 = c->vpY2;
  const u32 open = c->beginOpen, taken = c->primTaken, parity = c->stripParity;
  VC_VertexRec slots[4];
  memcpy(slots, c->slots, sizeof slots);
  bool drew = false;
  const s32 w = c->ipWeight;
  while (c->ipWindowItems && c->ipWindowNext < c->ipWindowCount) {
    const IpWindowItem &it = c->ipWindowItems[c->ipWindowNext];
    if (it.after > position) break;
    // Advanced before the tests below, so a skipped item is not looked at again.
    c->ipWindowNext++;
    // Group 0 shows at any positive weight, the other groups only past half way.
    if (!(w > 0 && (w > 2047 || it.group == 0))) continue;
    if (it.list < 0 || (u32)it.list >= o.listCount) continue;
    const IpList &l = o.lists[it.list];
    drew = true;
    c->polyAttrLatched = l.polygonAttr;
    c->primType = l.primitive;
    c->texParam = l.texImageParam;
    c->palBase = l.paletteBase;
    c->vpX1 = l.viewport & 0xFF, c->vpY1 = (l.viewport >> 8) & 0xFF, c->vpX2 = (l.viewport >> 16) & 0xFF,
    c->vpY2 = l.viewport >> 24;
    c->beginOpen = 1;
    c->primTaken = c->stripParity = 0;
    for (u32 k = 0; k < l.vertexCount && l.firstVertex + k < o.vertexCount; k++) {
      const IpVertex &ov = o.vertices[l.firstVertex + k];
      VC_VertexRec rec;
      memset(&rec, 0, sizeof rec);
      rec.outIndex = -1;
      VC_Vertex src{};
      src.x = ov.x, src.y = ov.y, src.z = ov.z, src.w = ov.w;
      s32 m[4];
      // The motion runs backwards: at weight 1024 three quarters of it applies, and at 4096 none,
      // so the list arrives at its own recorded place.
      vc_ip_moved(&src, it.motion, (4096 - w) / 4096.0, m);
      rec.v.x = m[0], rec.v.y = m[1], rec.v.z = m[2], rec.v.w = m[3];
      rec.v.r = ov.r, rec.v.g = ov.g, rec.v.b = ov.b;
      rec.v.s = ov.s, rec.v.t = ov.t;
      vc_assemble(c, &rec);
    }
  }
  if (!drew) return;
  c->polyAttrLatched = attr, c->primType = prim, c->texParam = tex, c->palBase = pal;
  c->vpX1 = x1, c->vpY1 = y1, c->vpX2 = x2, c->vpY2 = y2;
  c->beginOpen = open, c->primTaken = taken, c->stripParity = parity;
  memcpy(c->slots, slots, sizeof slots);
}

} // extern "C"
