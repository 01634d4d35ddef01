// Pairing the display lists of two keyframes: the motion maths, identity
// pairing under the frame's common motions, tags, the rest rounds, and the
// cut and jump decision.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "vcore/vcore_ip.h"

namespace {



// Relative motion: inverse(newer) x older.
void relative(const double *newerInv, const double *older, double *r) { id_mul(newerInv, older, r); }

// Screen position in pixels measured from the centre of a 256 by 192 picture: x runs from -128 to
// 128 and y from -96 to 96 while the vertex is inside the clip volume.
struct Screen {
  double x, y;
};
// Perspective divide, so w must not be zero; the callers here skip vertices with w <= 0 first. A
// vertex with x equal to w lands at 128, the picture's edge.
Screen screen(double x, double y, double w) { return {x * 128.0 / w, y * 96.0 / w}; }
// Caps a position at twice the half picture, so a vertex close to the eye with a huge quotient
// cannot swamp an average. Two limited points are at most hypot(512, 384) = 640 pixels apart.
Screen limited(Screen s) {
  return {std::clamp(s.x, -256.0, 256.0), std::clamp(s.y, -192.0, 192.0)};
}
double dist(Screen a, Screen b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Exact equality of position, texture coordinates and colour, with no tolerance. The report's same
// flag rests on it.
bool vertex_same(const IpVertex &a, const IpVertex &b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w && a.s == b.s && a.t == b.t && a.r == b.r &&
         a.g == b.g && a.b == b.b;
}

// Hashes the words in the order given, so two keys compare only if their callers list the same
// fields in the same order.
u32 fnv_words(std::initializer_list<u32> w) {
  u32 h = IP_FNV_START;
  for (u32 x : w) h = ip_fnv(h, x);
  return h;
}

// Key under which lists of both frames count as the same object. Bits 16 to 20 of polygonAttr are
// ignored in both passes. Pass 1 also ignores the low half of texImageParam and the palette base,
// so a list whose texture address or palette changed can still find its partner. The position hash
// and projection index must agree in both.
u32 id_signature(const IpList &l, int pass) {
  return fnv_words({l.polygonAttr & 0xFFE0FFFFu, pass ? l.texImageParam & 0xFFFF0000u : l.texImageParam,
                    pass ? 0u : l.paletteBase, l.viewport, l.primitive, l.vertexCount, l.posHash, l.projIndex});
}

// One list in the signature tables. For the newer frame m holds the inverse of the list's matrix
// and inv says whether it exists; for the older frame m is the matrix itself, so a.m times b.m is
// directly the relative motion.
struct IdEntry {
  u32 sig;
  s32 idx;
  bool inv;
  double m[12];
};

// Tally for one quantised relative motion. groups counts distinct signature groups, which is
// stronger evidence than votes: four copies of one object give up to 16 votes but a single group.
// oneVotes counts votes from groups with one list on each side, and mask collects the projection
// slots that voted.
struct Vote {
  u32 key;
  s32 groups, lastGroup, votes, oneVotes;
  u8 mask;
  bool taken;
  double r[12];
};

// A possible pair. u is the index from id_plausible, where ms->count means standing still; key is
// u for a real motion and -1 for everything that must not pair by motion.
struct Cand {
  s32 newer, older, group, u, key;
  double r[12];
};

// Clamps before the cast because converting a double outside the s32 range is undefined.
s32 quant(double v) {
  v = std::round(v);
  if (v > 2e9) v = 2e9;
  if (v < -2e9) v = -2e9;
  return (s32)v;
}

u32 vote_key(const double *r) {
  u32 h = IP_FNV_START;
  for (int i = 0; i < 9; i++) h = ip_fnv(h, (u32)quant(r[i] / 0.00146484375));
  for (int i = 9; i < 12; i++) h = ip_fnv(h, (u32)quant(r[i] * 16.0));
  return h;
}

} // namespace

extern "C" {

// The environment is read once, on the first call; later changes have no effect while the process
// runs.
int vc_ip_restpx_on(void) {
  static const int on = !ip_env_off("QZPORT_INTERP_RESTPX");
  return on;
}

int vc_ip_cutid_on(void) {
  static const int on = !ip_env_off("QZPORT_INTERP_CUTID");
  return on;
}

// Inverts an affine motion stored as nine rotation and scale values by rows, then the translation.
// Points are row vectors, so the new translation is the negated old one times the inverted 3x3
// part. Returns 0 and leaves out untouched when the determinant is nearly zero. The result is
// built aside, so out may be m.
int id_inv(const double *m, double *out) {
  const double a = m[0], b = m[1], c = m[2], d = m[3], e = m[4], f = m[5], g = m[6], h = m[7], i = m[8];
  const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  if (std::fabs(det) < 1e-12) return 0;
  double r[12];
  r[0] = (e * i - f * h) / det;
  r[1] = (c * h - b * i) / det;
  r[2] = (b * f - c * e) / det;
  r[3] = (f * g - d * i) / det;
  r[4] = (a * i - c * g) / det;
  r[5] = (c * d - a * f) / det;
  r[6] = (d * h - e * g) / det;
  r[7] = (b * g - a * h) / det;
  r[8] = (a * e - b * d) / det;
  for (int col = 0; col < 3; col++)
    r[9 + col] = -(m[9] * r[col] + m[10] * r[3 + col] + m[11] * r[6 + col]);
  memcpy(out, r, sizeof r);
  return 1;
}

// Product for row vectors: the result applies a first and then b, which is why a's translation
// goes through b before b's own is added. out may be either input.
void id_mul(const double *a, const double *b, double *out) {
  double r[12];
  for (int row = 0; row < 3; row++)
    for (int col = 0; col < 3; col++)
      r[row * 3 + col] = a[row * 3] * b[col] + a[row * 3 + 1] * b[3 + col] + a[row * 3 + 2] * b[6 + col];
  for (int col = 0; col < 3; col++) r[9 + col] = a[9] * b[col] + a[10] * b[3 + col] + a[11] * b[6 + col] + b[9 + col];
  memcpy(out, r, sizeof r);
}

// Finds which known motion explains r. Returns the index of the first match, ms->count when only
// standing still matches, and -1 when nothing does. Callers use ms->count as a valid index for
// identity, so it must not be taken for a failure.
int id_plausible(const IpMotions *ms, const double *r) {
  for (int k = 0; k < ms->count; k++)
    if (ip_affine_match(ms->motion[k].m, r)) return k;
  return ip_affine_match(IP_IDENTITY3, r) ? ms->count : -1;
}

// Measures how far the newer list lies from where the main motion would put it. Zero means
// explained by some motion or by standing still, but also that nothing could be judged: no
// motions, or a newer matrix without an inverse. out receives the id_plausible index, or -1 in the
// cases without one.
double id_far(const IpMotions *ms, const IpList *newer, const IpList *older, int *out) {
  if (out) *out = -1;
  if (ms->count <= 0 || !ms->inverse0Valid) return 0;
  double n[12], ni[12], o[12], r[12];
  ip_affine_of(*newer, n);
  if (!id_inv(n, ni)) return 0;
  ip_affine_of(*older, o);
  relative(ni, o, r);
  const int u = id_plausible(ms, r);
  if (u >= 0) {
    if (out) *out = u;
    return 0;
  }
  // A motion carries newer positions to older ones, so the inverse of motion 0 carries the older
  // translation forward to the predicted newer one. The result is the distance between that
  // prediction and n's translation.
  const double *q = ms->inverse0.m;
  double d2 = 0;
  for (int col = 0; col < 3; col++) {
    const double p = o[9] * q[col] + o[10] * q[3 + col] + o[11] * q[6 + col] + q[9 + col];
    d2 += (p - n[9 + col]) * (p - n[9 + col]);
  }
  return std::sqrt(d2);
}

// Gauss-Jordan elimination on the matrix with an identity appended on the right; once the left
// half is identity, the right half is the inverse. Returns 0 without writing out when a column has
// no usable pivot.
int m4_inv(const double *m, double *out) {
  double a[4][8];
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 8; j++) a[i][j] = j < 4 ? m[i * 4 + j] : (j - 4 == i ? 1.0 : 0.0);
  for (int col = 0; col < 4; col++) {
    // Taking the largest remaining entry as pivot keeps the division below from magnifying
    // rounding errors, and copes with a zero on the diagonal.
    int piv = col;
    for (int r = col + 1; r < 4; r++)
      if (std::fabs(a[r][col]) > std::fabs(a[piv][col])) piv = r;
    if (std::fabs(a[piv][col]) < 1e-12) return 0;
    if (piv != col)
      for (int j = 0; j < 8; j++) std::swap(a[piv][j], a[col][j]);
    const double p = a[col][col];
    for (int j = 0; j < 8; j++) a[col][j] /= p;
    for (int r = 0; r < 4; r++) {
      if (r == col) continue;
      const double f = a[r][col];
      if (f == 0) continue;
      for (int j = 0; j < 8; j++) a[r][j] -= f * a[col][j];
    }
  }
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) out[i * 4 + j] = a[i][4 + j];
  return 1;
}

void m4_mul(const double *a, const double *b, double *out) {
  double r[16];
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++)
      r[i * 4 + j] = a[i * 4] * b[j] + a[i * 4 + 1] * b[4 + j] + a[i * 4 + 2] * b[8 + j] + a[i * 4 + 3] * b[12 + j];
  memcpy(out, r, sizeof r);
}

// Widens the four rows of three into a 4x4 matrix by adding the column 0, 0, 0, 1; the translation
// becomes the last row, as row vectors need.
void m4_of_affine(const double *a, double *out) {
  for (int row = 0; row < 4; row++) {
    for (int col = 0; col < 3; col++) out[row * 4 + col] = a[row * 3 + col];
    out[row * 4 + 3] = row == 3 ? 1.0 : 0.0;
  }
}

// Builds the matrix that takes a newer clip position to the older frame's clip space: undo the
// newer projection, apply the view motion v, then apply the older projection. Returns 0 for a slot
// the newer frame lacks or a projection that cannot be inverted.
int clip_motion(const IpRecord *newer, int slot, const IpRecord *older, const double *v, double *out) {
  if (slot < 0 || (u32)slot >= newer->projCount) return 0;
  double pn[16], pni[16], po[16];
  for (int i = 0; i < 16; i++) pn[i] = newer->proj[slot][i] / 4096.0;
  if (!m4_inv(pn, pni)) return 0;
  // Slot numbers may differ between frames, so the older projection is looked up by hash first,
  // then by the same slot number. If neither exists, the newer projection serves for both sides.
  const s32 *src = nullptr;
  for (u32 k = 0; k < older->projCount && !src; k++)
    if (older->projHash[k] == newer->projHash[slot]) src = older->proj[k];
  if (!src && (u32)slot < older->projCount) src = older->proj[slot];
  if (src)
    for (int i = 0; i < 16; i++) po[i] = src[i] / 4096.0;
  else
    memcpy(po, pn, sizeof po);
  double t[16];
  m4_mul(pni, v, t);
  m4_mul(t, po, out);
  return 1;
}

// Pairs lists by signature and relative motion. Pass 0 must run first: it clears pairs, back and
// ms and collects the motions. Pass 1 keeps all three and tries the lists still open under the
// looser signature. The return value counts the pairs of both passes together.
int ident_pair(const IpRecord *newer, const IpRecord *older, s32 *pairs, s32 *back, IpMotions *ms, int pass,
               const u8 *newerTagged, const u8 *olderTagged) {
  if (pass == 0) {
    for (u32 i = 0; i < newer->listCount; i++) pairs[i] = -1;
    for (u32 j = 0; j < older->listCount; j++) back[j] = -1;
    memset(ms, 0, sizeof *ms);
  }
  // The tag arrays may be null, which means no list is tagged. Tagged lists still vote for motions
  // in pass 0 but are not paired here.
  auto ntag = [&](s32 i) { return newerTagged && newerTagged[i]; };
  auto otag = [&](s32 j) { return olderTagged && olderTagged[j]; };
  std::vector<IdEntry> ne, oe;
  for (u32 i = 0; i < newer->listCount; i++) {
    const IpList &l = newer->lists[i];
    if (!l.vertexCount || pairs[i] >= 0 || (pass && ntag((s32)i))) continue;
    IdEntry e{id_signature(l, pass), (s32)i, false, {}};
    double m[12];
    ip_affine_of(l, m);
    // A list whose matrix has no inverse stays in the table, so it still counts towards its
    // group's size, but it cannot vote or be searched for.
    e.inv = id_inv(m, e.m) != 0;
    ne.push_back(e);
  }
  for (u32 j = 0; j < older->listCount; j++) {
    const IpList &l = older->lists[j];
    if (!l.vertexCount || back[j] >= 0 || (pass && otag((s32)j))) continue;
    IdEntry e{id_signature(l, pass), (s32)j, true, {}};
    ip_affine_of(l, e.m);
    oe.push_back(e);
  }
  // The index as second key makes the order, and with it the result, independent of how the sort
  // treats equal signatures.
  auto sigless = [](const IdEntry &a, const IdEntry &b) { return a.sig != b.sig ? a.sig < b.sig : a.idx < b.idx; };
  std::sort(ne.begin(), ne.end(), sigless);
  std::sort(oe.begin(), oe.end(), sigless);

  // Half-open ranges into ne and oe that share one signature; either range may be empty.
  struct Group {
    size_t n0, n1, o0, o1;
    bool ambiguous;
  };
  std::vector<Group> groups;
  // Walks both sorted tables together, taking the smaller signature at the two heads each time, so
  // a signature found in only one frame still gets a group.
  for (size_t a = 0, b = 0; a < ne.size() || b < oe.size();) {
    u32 sig = a < ne.size() ? ne[a].sig : oe[b].sig;
    if (b < oe.size() && oe[b].sig < sig) sig = oe[b].sig;
    Group g{a, a, b, b, false};
    while (g.n1 < ne.size() && ne[g.n1].sig == sig) g.n1++;
    while (g.o1 < oe.size() && oe[g.o1].sig == sig) g.o1++;
    groups.push_back(g);
    a = g.n1, b = g.o1;
  }

  std::vector<s32> uniqueNewer;
  std::vector<Vote> votes;
  std::unordered_map<u32, size_t> voteAt;
  std::vector<Cand> cands;
  std::vector<size_t> unvoted;
  s64 voteTotal = 0;
  auto pair_now = [&](s32 i, s32 j) {
    pairs[i] = j;
    back[j] = i;
  };
  for (size_t gi = 0; gi < groups.size(); gi++) {
    const Group &g = groups[gi];
    // Numbered from 1, because a fresh Vote has lastGroup 0 and its first vote must count as a new
    // group.
    const s32 gnum = (s32)gi + 1;
    const size_t n = g.n1 - g.n0, m = g.o1 - g.o0;
    // With one list on each side the pair is made at once, before any motion is known. It is
    // remembered in uniqueNewer so that the end of the pass can undo it, and the group still goes
    // on to vote.
    if (n == 1 && m == 1) {
      const IdEntry &a = ne[g.n0], &b = oe[g.o0];
      if (newer->lists[a.idx].vertexCount == older->lists[b.idx].vertexCount && !ntag(a.idx) && !otag(b.idx) &&
          pairs[a.idx] < 0 && back[b.idx] < 0) {
        pair_now(a.idx, b.idx);
        uniqueNewer.push_back(a.idx);
      }
    }
    const size_t nm = n * m;
    // Limits the all-pairs work to 1024 per group and 16384 per pass. A group of 32 by 32 still
    // votes; 32 by 33 makes 1056 and goes to the windowed search instead.
    if (nm >= 1 && nm <= 1024 && voteTotal + (s64)nm <= 16384) {
      voteTotal += (s64)nm;
      for (size_t x = g.n0; x < g.n1; x++) {
        const IdEntry &a = ne[x];
        if (!a.inv) continue;
        for (size_t y = g.o0; y < g.o1; y++) {
          const IdEntry &b = oe[y];
          if (newer->lists[a.idx].vertexCount != older->lists[b.idx].vertexCount) continue;
          double r[12];
          relative(a.m, b.m, r);
          ms->trials++;
          const u32 key = vote_key(r);
          auto it = voteAt.find(key);
          size_t vi;
          if (it == voteAt.end()) {
            vi = votes.size();
            voteAt.emplace(key, vi);
            Vote v{};
            v.key = key;
            memcpy(v.r, r, sizeof r);
            votes.push_back(v);
          } else {
            vi = it->second;
          }
          Vote &v = votes[vi];
          v.votes++;
          if (n == 1 && m == 1) v.oneVotes++;
          // Groups are visited in order, so comparing with the last one is enough to count
          // distinct groups.
          if (v.lastGroup != gnum) v.groups++, v.lastGroup = gnum;
          v.mask |= (u8)(1u << (newer->lists[a.idx].projIndex & 7));
          if (!ntag(a.idx) && !otag(b.idx)) {
            Cand c{a.idx, b.idx, gnum, 0, 0, {}};
            memcpy(c.r, r, sizeof r);
            cands.push_back(c);
          }
        }
      }
    } else if (nm > 0) {
      unvoted.push_back(gi);
    }
  }

  if (pass == 0) {
    // Takes motions from the strongest vote down. A motion needs at least two groups behind it,
    // and after the first also two votes from one-to-one groups, since repeated objects produce
    // many false relatives. Each turn marks a vote as taken, so the loop ends.
    for (;;) {
      Vote *best = nullptr;
      for (Vote &v : votes) {
        if (v.taken || v.groups < 2 || (ms->count > 0 && v.oneVotes < 2)) continue;
        if (!best) {
          best = &v;
          continue;
        }
        auto t2 = [](const Vote &q) { return q.r[9] * q.r[9] + q.r[10] * q.r[10] + q.r[11] * q.r[11]; };
        bool better;
        // Ties fall through from groups to one-to-one votes, all votes, the shorter translation
        // and last the key, so the choice does not depend on the order of the votes.
        if (v.groups != best->groups) better = v.groups > best->groups;
        else if (v.oneVotes != best->oneVotes) better = v.oneVotes > best->oneVotes;
        else if (v.votes != best->votes) better = v.votes > best->votes;
        else if (t2(v) != t2(*best)) better = t2(v) < t2(*best);
        else better = v.key < best->key;
        if (better) best = &v;
      }
      if (!best) break;
      best->taken = true;
      if (ms->count >= 64) break;
      int k = 0;
      while (k < ms->count && !ip_affine_match(ms->motion[k].m, best->r)) k++;
      // A vote from a neighbouring bucket may match a motion already kept; then only its
      // projection slots are added.
      if (k < ms->count) {
        ms->slotMask[k] |= best->mask;
      } else {
        memcpy(ms->motion[ms->count].m, best->r, sizeof best->r);
        ms->slotMask[ms->count] = best->mask;
        ms->count++;
      }
    }
    // Motion 0 is the best supported one; id_far predicts positions from its inverse alone.
    if (ms->count > 0) ms->inverse0Valid = id_inv(ms->motion[0].m, ms->inverse0.m) ? 1 : 0;
  }

  // Groups too large to vote: search by the predicted translation.
  for (size_t gi : unvoted) {
    const Group &g = groups[gi];
    // Sorted by x translation so that each prediction needs only a binary search and a short
    // window, not the whole group.
    std::vector<const IdEntry *> os;
    for (size_t y = g.o0; y < g.o1; y++) os.push_back(&oe[y]);
    std::sort(os.begin(), os.end(), [](const IdEntry *a, const IdEntry *b) {
      return a->m[9] != b->m[9] ? a->m[9] < b->m[9] : a->idx < b->idx;
    });
    // Older lists already offered to the current newer list. Two similar motions can reach the
    // same list, and in pass 1 a repeated candidate would mark the whole group ambiguous.
    std::vector<s32> claimed;
    for (size_t x = g.n0; x < g.n1; x++) {
      const IdEntry &a = ne[x];
      if (!a.inv || ntag(a.idx)) continue;
      claimed.clear();
      const s32 *pos = newer->lists[a.idx].position;
      const double tx = pos[9] / 4096.0, ty = pos[10] / 4096.0, tz = pos[11] / 4096.0;
      // Half width of the window. It grows with the distance from the origin, as a small error in
      // the rotation moves far points more: for a translation of 10, 0, -20 it is 30 *
      // 0.00146484375 + 0.0625, about 0.106.
      const double H = (std::fabs(tx) + std::fabs(ty) + std::fabs(tz)) * 0.00146484375 + 0.0625 + 1e-9;
      // The extra turn at k == ms->count tries standing still.
      for (int k = 0; k <= ms->count; k++) {
        const double *M = k < ms->count ? ms->motion[k].m : IP_IDENTITY3;
        const double p = tx * M[0] + ty * M[3] + tz * M[6] + M[9];
        auto lo = std::lower_bound(os.begin(), os.end(), p - H, [](const IdEntry *e, double v) { return e->m[9] < v; });
        for (; lo != os.end() && (*lo)->m[9] <= p + H; ++lo) {
          const IdEntry &b = **lo;
          if (std::find(claimed.begin(), claimed.end(), b.idx) != claimed.end()) continue;
          if (newer->lists[a.idx].vertexCount != older->lists[b.idx].vertexCount || otag(b.idx)) continue;
          double r[12];
          relative(a.m, b.m, r);
          ms->trials++;
          if (id_plausible(ms, r) < 0) continue;
          claimed.push_back(b.idx);
          Cand c{a.idx, b.idx, (s32)gi + 1, 0, 0, {}};
          memcpy(c.r, r, sizeof r);
          cands.push_back(c);
        }
      }
    }
  }

  // Candidates: ambiguous groups pair nothing.
  {
    std::unordered_map<s64, s32> olderU;
    std::unordered_map<s64, s32> newerSeen;
    const Cand *prev = nullptr;
    for (Cand &c : cands) {
      // Judged only now, because the votes' candidates were collected before the motions were
      // known.
      c.u = id_plausible(ms, c.r);
      // A candidate explained only by standing still gets no key, so it does not pair by motion,
      // yet it still counts in the ambiguity test below and may pair as a single survivor.
      c.key = c.u >= 0 && c.u < ms->count ? c.u : -1;
      if (c.u < 0) continue;
      Group &g = groups[(size_t)c.group - 1];
      const s64 ok = (s64)c.group << 32 | (u32)c.older, nk = (s64)c.group << 32 | (u32)c.newer;
      if (pass == 0) {
        // In pass 0 a group is ambiguous when one list has candidates under different motions.
        // Several candidates under the same motion are accepted. Comparing with the previous
        // candidate suffices for the newer side, as its candidates are stored next to each other.
        if (prev && prev->newer == c.newer && prev->group == c.group && prev->u != c.u) g.ambiguous = true;
        auto it = olderU.find(ok);
        if (it == olderU.end()) olderU.emplace(ok, c.u);
        else if (it->second != c.u) g.ambiguous = true;
      } else {
        // Pass 1 has a weaker signature and is stricter: a second plausible candidate for either
        // list is enough to void the group.
        if (!olderU.emplace(ok, c.u).second || !newerSeen.emplace(nk, 1).second) g.ambiguous = true;
      }
      prev = &c;
    }
    for (Cand &c : cands)
      if (groups[(size_t)c.group - 1].ambiguous) c.key = -1;
    // Stronger motions come first, then list order. Candidates without a key go last, which lets
    // the loop below stop at the first of them.
    std::stable_sort(cands.begin(), cands.end(), [](const Cand &a, const Cand &b) {
      const bool pa = a.key >= 0, pb = b.key >= 0;
      if (pa != pb) return pa;
      if (a.key != b.key) return a.key < b.key;
      if (a.newer != b.newer) return a.newer < b.newer;
      return a.older < b.older;
    });
    for (const Cand &c : cands) {
      if (c.key < 0) break;
      if (pairs[c.newer] < 0 && back[c.older] < 0) pair_now(c.newer, c.older);
    }
  }

  // Single survivors of a group.
  for (const Group &g : groups) {
    if (g.ambiguous) continue;
    // When exactly one untagged list is left open on each side, the two belong together by
    // elimination. The pair joins uniqueNewer, so the motions still have to agree.
    s32 a = -1, b = -1, na = 0, nb = 0;
    for (size_t x = g.n0; x < g.n1; x++)
      if (pairs[ne[x].idx] < 0 && !ntag(ne[x].idx)) a = ne[x].idx, na++;
    for (size_t y = g.o0; y < g.o1; y++)
      if (back[oe[y].idx] < 0 && !otag(oe[y].idx)) b = oe[y].idx, nb++;
    if (na == 1 && nb == 1 && newer->lists[a].vertexCount == older->lists[b].vertexCount) {
      pair_now(a, b);
      uniqueNewer.push_back(a);
    }
  }

  // Unique pairs stay only where the motions explain them.
  for (s32 i : uniqueNewer) {
    const s32 j = pairs[i];
    if (j < 0) continue;
    bool keep;
    if (pass == 0) {
      // Pass 0 accepts an object that moved by itself up to 12 units from the predicted place.
      // Without motions id_far gives 0 and the pair stays.
      keep = id_far(ms, &newer->lists[i], &older->lists[j], nullptr) <= 12.0;
    } else {
      // Pass 1 allows no such slack: the relative motion must match a known motion or identity,
      // and a matrix without an inverse loses the pair.
      double n[12], ni[12], o[12], r[12];
      ip_affine_of(newer->lists[i], n);
      keep = id_inv(n, ni) != 0;
      if (keep) {
        ip_affine_of(older->lists[j], o);
        relative(ni, o, r);
        keep = id_plausible(ms, r) >= 0;
      }
    }
    if (!keep) pairs[i] = -1, back[j] = -1;
  }
  int paired = 0;
  for (u32 i = 0; i < newer->listCount; i++) paired += pairs[i] >= 0;
  return paired;
}

} // extern "C"

namespace {

// Screen move of one list pair; -1 when no vertex pair lies in front on both sides.
double list_px(const IpRecord *newer, u32 a, const IpRecord *older, u32 b, const double *motion, const double *offset) {
  const IpList &la = newer->lists[a], &lb = older->lists[b];
  const u32 n = std::min(la.vertexCount, lb.vertexCount);
  double sum = 0;
  u32 cnt = 0;
  // Averages over vertex pairs in front of the eye on both sides. The test uses the unmoved w, so
  // for the same two lists the result is -1 either with every motion and offset or with none.
  for (u32 k = 0; k < n; k++) {
    const IpVertex &v = newer->vertices[la.firstVertex + k], &o = older->vertices[lb.firstVertex + k];
    if (v.w <= 0 || o.w <= 0) continue;
    double x = v.x, y = v.y, w = v.w;
    if (motion) {
      // Moves the newer vertex the whole way to the older frame; if vc_ip_moved reports less than
      // 1, the unmoved position is used.
      VC_Vertex q{};
      q.x = v.x, q.y = v.y, q.z = v.z, q.w = v.w;
      s32 m[4];
      if (vc_ip_moved(&q, motion, 1.0, m) >= 1) x = m[0], y = m[1], w = m[3];
    }
    Screen s = screen(x, y, w);
    if (offset) s.x += offset[0], s.y += offset[1];
    sum += dist(limited(s), limited(screen(o.x, o.y, o.w)));
    cnt++;
  }
  return cnt ? sum / cnt : -1;
}

// How each of the eight projection slots moved as a whole: a clip space matrix when a motion is
// known, otherwise possibly a plain screen offset in pixels.
struct Slots {
  bool clip[8];
  double clipM[8][16];
  bool off[8];
  double offset[8][2];
};

struct Pairing {
  // Borrowed pointers that the caller sets before use. The struct comes from calloc, and its
  // zeroed state array is what marks every clip motion as not yet made. The 65 rows are up to 64
  // motions plus identity at index ms->count.
  const IpRecord *newer, *older;
  const IpMotions *ms;
  const Slots *slots;
  // Clip motions per (motion, slot), made once: 0 not yet, 1 made, 2 impossible.
  u8 state[65][8];
  double clipM[65][8][16];

  const double *motion_clip(int k, int s) {
    // A failure is stored as 2, so a projection without an inverse is not tried again for each
    // pair.
    if (state[k][s] == 0) {
      double v[16];
      m4_of_affine(k < ms->count ? ms->motion[k].m : IP_IDENTITY3, v);
      state[k][s] = clip_motion(newer, s, older, v, clipM[k][s]) ? 1 : 2;
    }
    return state[k][s] == 1 ? clipM[k][s] : nullptr;
  }

  bool rest_jumped(u32 i, u32 j, int motionIndex, double *out, double *out2) {
    // Decides whether a pair moved too far on screen to be one object. c is the raw move and d the
    // move left after the slot's motion or offset. The pair is a jump only if every available
    // measure exceeds 48 pixels: with c = 60 and d = 50 it jumps, but a matching motion that
    // leaves 10 clears it. out and out2 return ranking values for round 0.
    const int s = newer->lists[i].projIndex & 7;
    const double c = list_px(newer, i, older, j, nullptr, nullptr);
    // Nothing visible to measure is not a jump, but the large values rank such a pair behind
    // measured ones.
    if (c < 0) {
      *out = *out2 = 1e9;
      return false;
    }
    double d = c;
    if (slots->clip[s]) d = list_px(newer, i, older, j, slots->clipM[s], nullptr);
    else if (slots->off[s]) d = list_px(newer, i, older, j, nullptr, slots->offset[s]);
    if (motionIndex >= 0) {
      if (const double *m = motion_clip(motionIndex, s)) {
        const double g = list_px(newer, i, older, j, m, nullptr);
        *out = g;
        *out2 = 0;
        return g > 48 && d > 48 && c > 48;
      }
    }
    *out = std::min(c, d);
    *out2 = motionIndex < 0 ? d : 0;
    return std::min(c, d) > 48;
  }
};

// Key for the rest rounds. Position hash and projection are left out, so lists whose shape changed
// can meet; the vertex count stays in, so partners have equal counts. Round 1 wants the full
// texture state, while rounds 0 and 2 drop the low half of texImageParam and use the palette base
// only for formats 1 to 6.
u32 rest_key(const IpList &l, int round) {
  const u32 fmt = (l.texImageParam >> 26) & 7;
  if (round == 1)
    return fnv_words({l.polygonAttr & 0xFFE0FFFFu, l.texImageParam, l.paletteBase, l.viewport, l.primitive,
                      l.vertexCount});
  return fnv_words({l.polygonAttr & 0xFFE0FFFFu, l.texImageParam & 0xFFFF0000u,
                    fmt >= 1 && fmt <= 6 ? l.paletteBase : 0u, l.viewport, l.primitive, l.vertexCount});
}

// Same fields as the round 1 key; used to prefer partners with unchanged state among equally good
// candidates.
u32 full_state(const IpList &l) {
  return fnv_words({l.polygonAttr & 0xFFE0FFFFu, l.texImageParam, l.paletteBase, l.viewport, l.primitive,
                    l.vertexCount});
}

// The cut test: without codes every pair explains its list; with them only
// identity and tag pairs and tag groups do, and the pairs' screen move
// decides a jump.
int cut_test(const IpRecord *newer, const IpRecord *older, const s32 *pairs, const u8 *codes, s32 *unexplained,
             s32 *seen) {
  // Returns 1 for a cut, 2 for a jump and 0 for neither. Only lists that vc_ip_list_seen accepts
  // are weighed, and by vertices rather than by lists.
  s32 un = 0, se = 0;
  u64 seenV = 0, explained = 0, counted = 0;
  double sum = 0;
  for (u32 i = 0; i < newer->listCount; i++) {
    const IpList &l = newer->lists[i];
    if (!vc_ip_list_seen(newer->vertices, &l)) continue;
    se++;
    seenV += l.vertexCount;
    const s32 p = pairs[i];
    // Negative entries carry meaning besides -1: -47 to -16 counts as explained when there are no
    // codes, -95 to -64 when there are, and -2 is left out of the unexplained count.
    const bool slides = p >= -47 && p <= -16;
    const bool strict = codes && p >= 0 && (codes[i] == 1 || codes[i] == 2);
    const bool expl = codes ? strict || (p >= -95 && p <= -64) : p >= 0 || slides;
    if (expl) explained += l.vertexCount;
    else if (p < 0 && p != -2 && !slides) un++;
    // Without codes strict is false, so older is not touched past this point; vc_ip_cut relies on
    // this when it passes null.
    if (!strict || (u32)p >= older->listCount) continue;
    const IpList &o = older->lists[p];
    for (u32 k = 0; k < std::min(l.vertexCount, o.vertexCount); k++) {
      const IpVertex &a = newer->vertices[l.firstVertex + k], &b = older->vertices[o.firstVertex + k];
      if (a.w <= 0 || b.w <= 0) continue;
      sum += dist(limited(screen(a.x, a.y, a.w)), limited(screen(b.x, b.y, b.w)));
      counted++;
    }
  }
  if (unexplained) *unexplained = un;
  if (seen) *seen = se;
  // A cut needs less than half of the seen vertices explained: 49 of 100 is a cut, 50 is not, and
  // a frame with nothing seen is none.
  if (2 * explained < seenV) return 1;
  // A mean move above 128 pixels, half the picture's width, means the view jumped even though the
  // objects were recognised.
  if (counted && sum > 128.0 * (double)counted) return 2;
  return 0;
}

} // namespace

extern "C" {

// Runs the whole pairing: tags are matched, identity pairs give the motions, the motions check the
// tag pairs, and the rest rounds take what is left. pairs needs room for one entry per newer list.
// Codes are 1 identity, 2 tag, 3 rest round, 4 tag pair refused, 5 dropped behind the eye, 0
// unpaired. codes may be null.
void vc_ip_pair_how(const IpRecord *newer, const IpRecord *older, s32 *pairs, u8 *codes, IpPairReport *rep) {
  memset(rep, 0, sizeof *rep);
  const u32 N = newer->listCount, M = older->listCount;
  for (u32 i = 0; i < N; i++) pairs[i] = -1;
  if (codes) memset(codes, 0, N);
  rep->newerLists = (s32)N, rep->olderLists = (s32)M;
  rep->newerVertices = newer->vertexCount, rep->olderVertices = older->vertexCount;
  rep->newerSwapped = (s32)newer->swapped, rep->olderSwapped = (s32)older->swapped;
  // With one side empty, everything on the other side counts as removed or added, and no pairing
  // is tried.
  if (!N || !M) {
    rep->removedLists = (s32)N, rep->addedLists = (s32)M;
    rep->removedVertices = newer->vertexCount, rep->addedVertices = older->vertexCount;
    return;
  }
  std::vector<u8> code(N, 0), ntag(N, 0), otag(M, 0);
  std::vector<s32> back(M, -1);

  // Tags.
  struct TagPair {
    u32 i, j;
  };
  std::vector<TagPair> tagPairs;
  // Tags count only if both frames carry some. Otherwise no list is marked, and tagged ones go
  // through identity and the rest rounds like the others.
  const bool tags = vc_ip_tags_on() && newer->taggedCount && older->taggedCount;
  if (tags) {
    struct TE {
      u32 w0, w1, list;
    };
    std::vector<TE> nt, ot;
    // A marked list is kept out of identity pairing and the rest rounds even if its tag finds no
    // partner.
    for (u32 i = 0; i < N; i++)
      if (newer->lists[i].tag[0] && newer->lists[i].vertexCount)
        ntag[i] = 1, nt.push_back({newer->lists[i].tag[0], newer->lists[i].tag[1], i});
    for (u32 j = 0; j < M; j++)
      if (older->lists[j].tag[0] && older->lists[j].vertexCount)
        otag[j] = 1, ot.push_back({older->lists[j].tag[0], older->lists[j].tag[1], j});
    auto tl = [](const TE &a, const TE &b) {
      if (a.w0 != b.w0) return a.w0 < b.w0;
      if (a.w1 != b.w1) return a.w1 < b.w1;
      return a.list < b.list;
    };
    std::sort(nt.begin(), nt.end(), tl);
    std::sort(ot.begin(), ot.end(), tl);
    std::vector<u8> taken(M, 0);
    size_t b = 0;
    // Walks the runs of equal tags in both sorted tables together; a to a1 and b to b1 are the
    // lists sharing one tag.
    for (size_t a = 0; a < nt.size();) {
      size_t a1 = a;
      while (a1 < nt.size() && nt[a1].w0 == nt[a].w0 && nt[a1].w1 == nt[a].w1) a1++;
      while (b < ot.size() && (ot[b].w0 < nt[a].w0 || (ot[b].w0 == nt[a].w0 && ot[b].w1 < nt[a].w1))) b++;
      size_t b1 = b;
      while (b1 < ot.size() && ot[b1].w0 == nt[a].w0 && ot[b1].w1 == nt[a].w1) b1++;
      // The top byte of the first tag word selects the rule: kind 6 makes no tag pairs, and kind 3
      // refuses a newer list whose third word is below the older one's.
      const u32 kind = nt[a].w0 >> 24;
      for (size_t x = a; x < a1 && kind != 6; x++) {
        const IpList &ln = newer->lists[nt[x].list];
        for (size_t y = b; y < b1; y++) {
          const IpList &lo = older->lists[ot[y].list];
          if (taken[ot[y].list] || ln.primitive != lo.primitive || ln.vertexCount != lo.vertexCount) continue;
          // With equal numbers under a tag, list order is enough to tell them apart. If the
          // numbers differ, a list was added or lost and the order has shifted, so the position
          // hash must agree too.
          if (a1 - a != b1 - b && ln.posHash != lo.posHash) continue;
          if (kind == 3 && ln.tag[2] < lo.tag[2]) continue;
          taken[ot[y].list] = 1;
          tagPairs.push_back({nt[x].list, ot[y].list});
          break;
        }
      }
      a = a1;
    }
  }

  // Identity.
  IpMotions *ms = (IpMotions *)calloc(1, sizeof(IpMotions));
  if (!ms) return;
  // Both passes share ms, and the second call's result already includes the pairs of the first, so
  // only that one goes into the report.
  ident_pair(newer, older, pairs, back.data(), ms, 0, ntag.data(), otag.data());
  rep->identityPairs = ident_pair(newer, older, pairs, back.data(), ms, 1, ntag.data(), otag.data());
  for (u32 i = 0; i < N; i++)
    if (pairs[i] >= 0) code[i] = 1;

  // Motions per projection slot.
  Slots *slots = (Slots *)calloc(1, sizeof(Slots));
  Pairing *pr = (Pairing *)calloc(1, sizeof(Pairing));
  if (!slots || !pr) {
    free(ms), free(slots), free(pr);
    return;
  }
  rep->motionsValid = ms->count > 0 && ms->inverse0Valid;
  if (rep->motionsValid)
    for (int v = 0; v < 8; v++) {
      // Motions are stored strongest first, so the first one whose mask holds the slot is the best
      // supported there. If clip_motion fails, the slot stays open for the offset below.
      for (int k = 0; k < ms->count; k++)
        if (ms->slotMask[k] & (1u << v)) {
          rep->slotMask |= 1u << v;
          rep->slotMotions[v] = ms->motion[k];
          double m4[16];
          m4_of_affine(ms->motion[k].m, m4);
          slots->clip[v] = clip_motion(newer, v, older, m4, slots->clipM[v]) != 0;
          break;
        }
    }
  const bool restpx = vc_ip_restpx_on();
  // Slots without a clip motion get a plain screen shift measured from pairs already made. Only
  // identity pairs exist at this point, as tag pairs are written later.
  if (restpx)
    for (int v = 0; v < 8; v++) {
      if (slots->clip[v]) continue;
      std::vector<double> xs, ys;
      for (u32 i = 0; i < N; i++) {
        const IpList &l = newer->lists[i];
        if (pairs[i] < 0 || l.projIndex != v || !l.vertexCount) continue;
        const IpList &o = older->lists[pairs[i]];
        double sx = 0, sy = 0;
        u32 cnt = 0;
        for (u32 k = 0; k < std::min(l.vertexCount, o.vertexCount); k++) {
          const IpVertex &a = newer->vertices[l.firstVertex + k], &b = older->vertices[o.firstVertex + k];
          if (a.w <= 0 || b.w <= 0) continue;
          const Screen sa = screen(a.x, a.y, a.w), sb = screen(b.x, b.y, b.w);
          // Older minus newer, so that adding the offset to a newer vertex brings it to the older
          // place, as list_px expects.
          sx += sb.x - sa.x, sy += sb.y - sa.y, cnt++;
        }
        if (cnt) xs.push_back(sx / cnt), ys.push_back(sy / cnt);
      }
      // At least three lists are needed, so the median can outvote one stray object. Shifts of 2,
      // 3 and 90 give 3, where a mean would give about 32.
      if (xs.size() >= 3) {
        std::sort(xs.begin(), xs.end());
        std::sort(ys.begin(), ys.end());
        slots->off[v] = true;
        slots->offset[v][0] = xs[xs.size() / 2];
        slots->offset[v][1] = ys[ys.size() / 2];
      }
    }

  // Tag pairs that jumped are refused.
  for (const TagPair &t : tagPairs) {
    const int v = newer->lists[t.i].projIndex & 7;
    // Refused only if the move exceeds 128 pixels both raw and after the slot's motion: 150 raw
    // but 20 after the motion is kept. A pair with no measurable vertex gives -1 and is kept.
    bool refuse = list_px(newer, t.i, older, t.j, nullptr, nullptr) > 128 &&
                  (!slots->clip[v] || list_px(newer, t.i, older, t.j, slots->clipM[v], nullptr) > 128);
    if (refuse) {
      code[t.i] = 4;
      rep->jumpLists++;
    } else {
      pairs[t.i] = (s32)t.j;
      back[t.j] = (s32)t.i;
      code[t.i] = 2;
      rep->tagPairs++;
    }
  }
  for (u32 i = 0; i < N; i++) rep->taggedLists += ntag[i];

  // Rest rounds.
  pr->newer = newer, pr->older = older, pr->ms = ms, pr->slots = slots;
  // Round 0 takes only pairs with a distance of exactly 0. Round 1 allows up to 12 units but wants
  // the full state unchanged. Round 2 allows 12 units under the loose key. Each round sees only
  // what the earlier ones left open.
  for (int round = 0; round < 3; round++) {
    // Renewed each round and shared by its groups. A group larger than what remains, such as 200
    // by 100, is skipped for that round.
    s64 budget = 16384;
    struct RE {
      u32 key, list;
    };
    std::vector<RE> nr, orr;
    for (u32 i = 0; i < N; i++)
      if (pairs[i] < 0 && !ntag[i] && code[i] != 4 && newer->lists[i].vertexCount)
        nr.push_back({rest_key(newer->lists[i], round), i});
    for (u32 j = 0; j < M; j++)
      if (back[j] < 0 && !otag[j] && older->lists[j].vertexCount) orr.push_back({rest_key(older->lists[j], round), j});
    auto rl = [](const RE &a, const RE &b) { return a.key != b.key ? a.key < b.key : a.list < b.list; };
    std::sort(nr.begin(), nr.end(), rl);
    std::sort(orr.begin(), orr.end(), rl);
    size_t b = 0;
    for (size_t a = 0; a < nr.size();) {
      size_t a1 = a;
      while (a1 < nr.size() && nr[a1].key == nr[a].key) a1++;
      while (b < orr.size() && orr[b].key < nr[a].key) b++;
      size_t b1 = b;
      while (b1 < orr.size() && orr[b1].key == nr[a].key) b1++;
      const size_t n = a1 - a, m = b1 - b;
      auto link = [&](u32 i, u32 j) {
        pairs[i] = (s32)j;
        back[j] = (s32)i;
      };
      // Equal numbers on both sides are matched by list order, without comparing every
      // combination. Pairs that fail the test stay open for the next round.
      if (round > 0 && n == m) {
        for (size_t k = 0; k < n; k++) {
          const u32 i = nr[a + k].list, j = orr[b + k].list;
          int mi;
          const double far = id_far(ms, &newer->lists[i], &older->lists[j], &mi);
          double o1, o2;
          const bool jumped = restpx && pr->rest_jumped(i, j, mi, &o1, &o2);
          // In round 2 the pixel test alone can accept a pair in spite of a large distance, which
          // admits objects that moved on their own but stayed close on screen.
          if ((far <= 12 && !jumped) || (round == 2 && restpx && !jumped)) link(i, j);
        }
      } else if (n * m != 0 && (s64)(n * m) <= budget) {
        budget -= (s64)(n * m);
        struct RC {
          double k1, k2;
          int differs;
          u32 i, j;
        };
        std::vector<RC> rc;
        for (size_t x = a; x < a1; x++)
          for (size_t y = b; y < b1; y++) {
            const u32 i = nr[x].list, j = orr[y].list;
            int mi;
            const double far = id_far(ms, &newer->lists[i], &older->lists[j], &mi);
            // Round 0 accepts only what a motion explains or what cannot be judged; both give
            // exactly 0.
            if (round == 0 ? far != 0 : far > 12) continue;
            double o1 = 0, o2 = 0;
            if (restpx && pr->rest_jumped(i, j, mi, &o1, &o2)) continue;
            RC c{};
            // Whole pixels only, so moves of 3.2 and 3.9 tie and the later keys decide between
            // them.
            if (round == 0) c.k1 = restpx ? std::floor(o1) : 0, c.k2 = restpx ? std::floor(o2) : 0;
            else c.k1 = far, c.k2 = 0;
            c.differs = full_state(newer->lists[i]) != full_state(older->lists[j]);
            c.i = i, c.j = j;
            rc.push_back(c);
          }
        // Best candidates first, with unchanged state ahead of changed and list order last, so the
        // greedy linking below has one definite outcome.
        std::sort(rc.begin(), rc.end(), [](const RC &p, const RC &q) {
          if (p.k1 != q.k1) return p.k1 < q.k1;
          if (p.k2 != q.k2) return p.k2 < q.k2;
          if (p.differs != q.differs) return p.differs < q.differs;
          if (p.i != q.i) return p.i < q.i;
          return p.j < q.j;
        });
        for (const RC &c : rc)
          if (pairs[c.i] < 0 && back[c.j] < 0) link(c.i, c.j);
      }
      a = a1;
    }
  }
  // Identity and tag pairs already have their codes, so a pair still at 0 came from a rest round.
  for (u32 i = 0; i < N; i++)
    if (pairs[i] >= 0 && code[i] == 0) code[i] = 3;

  // Final pass: lists behind the eye, distances and the report.
  double sum = 0;
  u32 sumCount = 0;
  bool allSame = N == M;
  for (u32 i = 0; i < N; i++) {
    if (pairs[i] < 0) continue;
    const IpList &l = newer->lists[i], &o = older->lists[pairs[i]];
    if (!l.vertexCount) continue;
    bool oneBehind = false, identical = l.vertexCount == o.vertexCount;
    double lsum = 0, lmax = 0;
    u32 lcnt = 0;
    for (u32 k = 0; k < std::min(l.vertexCount, o.vertexCount); k++) {
      const IpVertex &a = newer->vertices[l.firstVertex + k], &b = older->vertices[o.firstVertex + k];
      if (!vertex_same(a, b)) identical = false;
      if (a.w > 0 && b.w > 0) {
        const double d = dist(limited(screen(a.x, a.y, a.w)), limited(screen(b.x, b.y, b.w)));
        lsum += d;
        lmax = std::max(lmax, d);
        lcnt++;
      }
      if ((a.w < 1) != (b.w < 1)) oneBehind = true;
    }
    // Some vertex crossed the eye plane between the frames and no vertex pair is in front in both,
    // so there is no screen motion to follow. The pair is dissolved on both sides, before the
    // totals below count it.
    if (oneBehind && !lcnt) {
      back[pairs[i]] = -1;
      pairs[i] = -1;
      code[i] = 5;
      rep->behindLists++;
      continue;
    }
    if (!identical) allSame = false;
    rep->maxDistance = std::max(rep->maxDistance, lmax);
    rep->pairedVertices += l.vertexCount;
    sum += lsum;
    // Counts all vertices of the list, including those not measured, so the mean distance is
    // spread over them too.
    sumCount += l.vertexCount;
  }
  rep->meanDistance = sumCount ? sum / sumCount : 0;
  // Removed means newer lists without a partner, and added, further down, means older lists
  // without one.
  for (u32 i = 0; i < N; i++) {
    if (pairs[i] < 0) {
      rep->removedLists++;
      rep->removedVertices += newer->lists[i].vertexCount;
      allSame = false;
    } else if (code[i] == 3) {
      rep->loosePairs++;
    }
  }
  for (u32 j = 0; j < M; j++)
    if (back[j] < 0) {
      rep->addedLists++;
      rep->addedVertices += older->lists[j].vertexCount;
      allSame = false;
    }
  rep->strictPairs = rep->identityPairs + rep->tagPairs;
  rep->same = allSame ? 1 : 0;
  rep->trials = ms->trials;
  // The caller's codes are filled only here, after the final pass has made its changes.
  if (codes) memcpy(codes, code.data(), N);
  free(ms), free(slots), free(pr);
}

void vc_ip_pair(const IpRecord *newer, const IpRecord *older, s32 *pairs, IpPairReport *report) {
  vc_ip_pair_how(newer, older, pairs, nullptr, report);
}

// Each bit of oc stands for one side of the clip volume. The list is unseen only if all its
// vertices lie beyond the same side, so a list passing outside a corner can still count as seen.
// vertices is the frame's whole array, indexed from firstVertex.
int vc_ip_list_seen(const IpVertex *vertices, const IpList *l) {
  if (!l->vertexCount) return 0;
  u32 all = 63;
  for (u32 k = 0; k < l->vertexCount && all; k++) {
    const IpVertex &v = vertices[l->firstVertex + k];
    // Widened to 64 bits because negating the smallest s32 would overflow.
    const s64 w = v.w;
    u32 oc = 0;
    if ((s64)v.x < -w) oc |= 1;
    if ((s64)v.x > w) oc |= 2;
    if ((s64)v.y < -w) oc |= 4;
    if ((s64)v.y > w) oc |= 8;
    if ((s64)v.z < -w) oc |= 16;
    if ((s64)v.z > w) oc |= 32;
    all &= oc;
  }
  return all == 0;
}

// Counts every negative entry, including the special values that cut_test treats apart. out may be
// null, since the count is also returned.
int vc_ip_scene_cut(const s32 *pairs, s32 count, s32 *out) {
  s32 n = 0;
  for (s32 i = 0; i < count; i++) n += pairs[i] < 0;
  if (out) *out = n;
  return n;
}

int vc_ip_cut(const IpRecord *newer, const s32 *pairs, s32 *unexplained, s32 *seen) {
  // Without codes no pair is measured on screen, so the answer is 0 or 1 and never 2.
  return cut_test(newer, nullptr, pairs, nullptr, unexplained, seen);
}

int vc_ip_cut_id(const IpRecord *newer, const IpRecord *older, const s32 *pairs, const u8 *codes, s32 *unexplained,
                 s32 *seen) {
  // Dropping the codes makes the result the same as vc_ip_cut's: every pair explains its list and
  // no jump is reported.
  if (!vc_ip_cutid_on()) codes = nullptr;
  return cut_test(newer, older, pairs, codes, unexplained, seen);
}

} // extern "C"
