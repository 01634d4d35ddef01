// The per-frame statistics line used to tune the pairing: how the frame's
// lists pair with the frame before, and how each 2D engine's state moved.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "vcore/vcore_ip.h"

namespace {

// The last logged frame's record, owned here. It starts zeroed, so the first frame is paired
// against a record with no lists.
IpRecord sPrevRec;
struct {
  bool valid;
  u8 reg[2][0x70];
  u8 oam[VC_OAM_SIZE];
  u8 pltt[VC_PLTT_SIZE];
} sPrev;

u16 rd(const u8 *p, u32 off) { return (u16)(p[off] | p[off + 1] << 8); }

// An entry is off when bits 8-9 of its first word equal 2. One whose three words are all zero is
// treated as off too.
bool hidden(const u8 *e) {
  const u16 a0 = rd(e, 0), a1 = rd(e, 2), a2 = rd(e, 4);
  return ((a0 >> 8) & 3) == 2 || (a0 == 0 && a1 == 0 && a2 == 0);
}

// A change of a wrapping coordinate, taken the short way round.
int wrap_delta(int now, int before, int range) {
  // With range 512, a move from 510 to 2 gives -508, which becomes 4.
  int d = now - before;
  if (d > range / 2) d -= range;
  if (d < -range / 2) d += range;
  return d;
}

// oam already points at engine e's half, while pltt is the whole palette and gets its offset here,
// as the sPrev copies do.
void engine_part(FILE *f, int e, const u8 *reg, const u8 *oam, const u8 *pltt) {
  const u8 *pr = sPrev.reg[e], *po = sPrev.oam + e * 0x400, *pp = sPrev.pltt + e * 0x400;
  u32 scr = 0;
  long sd = 0;
  for (int b = 0; b < 4; b++)
    for (int k = 0; k < 2; k++) {
      const u32 off = 0x10 + 4 * b + 2 * k;
      const int now = rd(reg, off) & 0x1FF, before = rd(pr, off) & 0x1FF;
      if (now != before) scr |= 1u << b;
      sd += labs((long)(now - before));
    }
  u32 aff = 0;
  for (u32 off = 0x20; off < 0x40; off += 2)
    if (rd(reg, off) != rd(pr, off)) aff |= off < 0x30 ? 1 : 2;
  int regs = 0;
  // Offsets 0x10 to 0x3E are left out of this count because scr, sd and aff report them.
  for (u32 off = 0; off <= 0x0E; off += 2) regs += rd(reg, off) != rd(pr, off);
  for (u32 off = 0x40; off <= 0x6E; off += 2) regs += rd(reg, off) != rd(pr, off);
  int obj = 0, mv = 0, mvmax = 0, chg = 0, app = 0, dis = 0;
  for (int i = 0; i < 128; i++) {
    const u8 *a = oam + 8 * i, *b = po + 8 * i;
    const bool ha = hidden(a), hb = hidden(b);
    if (!ha) obj++;
    if (!ha && hb) app++;
    if (ha && !hb) dis++;
    // Movement needs a visible position in both frames; appearing and vanishing were counted
    // above.
    if (ha || hb) continue;
    const int dx = wrap_delta(rd(a, 2) & 0x1FF, rd(b, 2) & 0x1FF, 512);
    const int dy = wrap_delta(rd(a, 0) & 0xFF, rd(b, 0) & 0xFF, 256);
    if (dx || dy) mv++;
    mvmax = std::max(mvmax, std::max(abs(dx), abs(dy)));
    // Compares the third word and the bits beside the coordinates, so one sprite can count in both
    // mv and chg.
    if (rd(a, 4) != rd(b, 4) || (rd(a, 0) & 0xFF00) != (rd(b, 0) & 0xFF00) ||
        (rd(a, 2) & 0xFE00) != (rd(b, 2) & 0xFE00))
      chg++;
  }
  int pal = 0;
  for (u32 off = 0; off < 0x400; off += 2) pal += rd(pltt + e * 0x400, off) != rd(pp, off);
  fprintf(f, " | e%d scr=%x sd=%ld aff=%x reg=%d obj=%d mv=%d mvmax=%d chg=%d app=%d dis=%d pal=%d", e, scr, sd, aff,
          regs, obj, mv, mvmax, chg, app, dis, pal);
}

} // namespace

extern "C" {

void vc_ip_log_frame(vcore *c, FILE *f, u32 frame) {
  IpRecord &cur = c->ipRec;
  cur.swapped = c->swapSeen ? 1 : 0;
  cur.polygonCount = c->polygonCount;
  std::vector<s32> pairs(sPrevRec.listCount + 1);
  IpPairReport r;
  vc_ip_pair_how(&sPrevRec, &cur, pairs.data(), nullptr, &r);
  fprintf(f,
          "f=%u on=%d/%d nl=%d/%d nv=%u/%u npoly=%u str=%d loose=%d rem=%d add=%d jump=%d behind=%d vtp=%u vtr=%u "
          "vta=%u same=%d dmean=%.2f dmax=%.1f",
          frame, r.newerSwapped, r.olderSwapped, r.newerLists, r.olderLists, r.newerVertices, r.olderVertices,
          cur.polygonCount, r.strictPairs, r.loosePairs, r.removedLists, r.addedLists, r.jumpLists, r.behindLists,
          r.pairedVertices, r.removedVertices, r.addedVertices, r.same, r.meanDistance, r.maxDistance);
  const u8 *regs[2] = {c->io, c->iob};
  // The first frame has no snapshot to compare with, so its line ends after the pairing part.
  if (sPrev.valid)
    for (int e = 0; e < 2; e++) engine_part(f, e, regs[e], c->oam + e * 0x400, c->pltt);
  fputc('\n', f);
  sPrev.valid = true;
  memcpy(sPrev.reg[0], c->io, 0x70);
  memcpy(sPrev.reg[1], c->iob, 0x70);
  memcpy(sPrev.oam, c->oam, sizeof sPrev.oam);
  memcpy(sPrev.pltt, c->pltt, sizeof sPrev.pltt);
  // The old record is freed before sPrevRec takes over the current one by struct copy. Clearing
  // cur then leaves a single owner of the buffers and an empty record for the next frame.
  vc_ip_free(&sPrevRec);
  sPrevRec = cur;
  memset(&cur, 0, sizeof cur);
}

} // extern "C"
