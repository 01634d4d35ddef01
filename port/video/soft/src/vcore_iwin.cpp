// Lists that appear or vanish between two keyframes (windows), and the
// texture side of a pair: held coordinates, texture signatures and state.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "vcore/vcore_ip.h"

namespace {


// The environment is read on the first call and the answer kept, so a later change to the variable
// has no effect.
int windows_on() {
  static const int on = !ip_env_off("QZPORT_INTERP_WINDOWS");
  return on;
}

// One resolved tag. Failures are kept too, with found at 0 and an identity motion, so the search
// is not repeated for them.
struct GroupCache {
  u32 w0, w1;
  int found;
  double m[12];
};

// The motion of the object a tag belongs to: the largest cluster of the
// relative motions of its paired lists.
int tag_group_d(const IpRecord *newer, const IpRecord *older, const s32 *pairs, u32 w0, u32 w1, GroupCache *cache,
                int *cacheCount, double *out) {
  // The top byte of the first tag word is the tag's kind, and it decides how lists are matched
  // below. Kind 6 gets the identity without any search.
  const u32 k = w0 >> 24;
  if (k == 6) {
    memcpy(out, IP_IDENTITY3, sizeof IP_IDENTITY3);
    return 1;
  }
  // The second tag word is part of the key just for kind 2, because pass 0 is the one search that
  // depends on it.
  for (int i = 0; i < *cacheCount; i++)
    if (cache[i].w0 == w0 && (k != 2 || cache[i].w1 == w1)) {
      memcpy(out, cache[i].m, sizeof cache[i].m);
      return cache[i].found;
    }
  int found = 0;
  // Kind 2 first looks at pairs of other kinds that share its second word, and falls back to an
  // exact match of the first word. Other kinds start at that second pass.
  for (int pass = k == 2 ? 0 : 1; pass < 2 && !found; pass++) {
    double rep[8][12];
    int members[8] = {}, clusters = 0, any = 0;
    for (u32 j = 0; j < newer->listCount; j++) {
      const s32 p = pairs[j];
      if (p < 0 || (u32)p >= older->listCount) continue;
      const IpList &a = newer->lists[j], &b = older->lists[p];
      if (!a.tag[0] || a.tag[0] != b.tag[0] || a.tag[1] != b.tag[1]) continue;
      if (pass == 0) {
        const u32 kk = a.tag[0] >> 24;
        if (kk == 2 || kk == 6 || a.tag[1] != w1) continue;
      } else if (a.tag[0] != w0) {
        continue;
      }
      any = 1;
      double n[12], ni[12], o[12], r[12];
      ip_affine_of(a, n);
      if (!id_inv(n, ni)) continue;
      ip_affine_of(b, o);
      // The inverse of the newer matrix combined with the older one: r carries a position in the
      // newer frame back to the older frame. Callers that need the other direction must invert the
      // result.
      id_mul(ni, o, r);
      int c = 0;
      while (c < clusters && !ip_affine_match(rep[c], r)) c++;
      if (c == clusters) {
        // A ninth distinct motion is ignored, while lists that match one of the first eight still
        // add to its count.
        if (clusters == 8) continue;
        memcpy(rep[clusters++], r, sizeof r);
      }
      members[c]++;
    }
    if (!any || !clusters) continue;
    int best = 0;
    // The strict comparison gives a tie to the motion met first, so the result follows list order.
    for (int c = 1; c < clusters; c++)
      if (members[c] > members[best]) best = c;
    memcpy(out, rep[best], sizeof rep[best]);
    found = 1;
  }
  // With 32 tags stored, further ones are still answered but get searched again on each call.
  if (*cacheCount < 32) {
    GroupCache &g = cache[(*cacheCount)++];
    g.w0 = w0, g.w1 = w1, g.found = found;
    memcpy(g.m, found ? out : IP_IDENTITY3, sizeof g.m);
  }
  return found;
}

// Tests whether a list can be on screen after a clip motion. Each vertex gets one bit per clip
// plane it lies outside, and the bits are ANDed: if every vertex has x < -w, bit 1 survives and
// the result is 0. A result of 1 is cautious, since a list can miss the view without all its
// vertices being beyond one same plane.
int seen_moved(const IpRecord *rec, u32 list, const double *motion) {
  const IpList &l = rec->lists[list];
  if (!l.vertexCount) return 0;
  u32 all = 63;
  for (u32 k = 0; k < l.vertexCount && all; k++) {
    const IpVertex &v = rec->vertices[l.firstVertex + k];
    double m[4];
    for (int j = 0; j < 4; j++)
      m[j] = v.x * motion[j] + v.y * motion[4 + j] + v.z * motion[8 + j] + v.w * motion[12 + j];
    u32 oc = 0;
    if (m[0] < -m[3]) oc |= 1;
    if (m[0] > m[3]) oc |= 2;
    if (m[1] < -m[3]) oc |= 4;
    if (m[1] > m[3]) oc |= 8;
    if (m[2] < -m[3]) oc |= 16;
    if (m[2] > m[3]) oc |= 32;
    all &= oc;
  }
  return all == 0;
}

// Stores a clip motion once among entries 8-31; -1 when no entry is left.
int store_motion(double (*ws)[16], int &used, const double *m) {
  // Entries 0-7 belong to the projection slots, so the search starts at 8. The match is bit for
  // bit; nearly equal motions take separate entries.
  for (int e = 8; e < used; e++)
    if (memcmp(ws[e], m, sizeof ws[e]) == 0) return e;
  if (used >= 32) return -1;
  memcpy(ws[used], m, sizeof ws[used]);
  return used++;
}

// Sort key for finding the same tag among the unpaired lists of both frames.
struct TagEntry {
  u32 w0, w1, list;
};
// The list number breaks ties, so a probe with list 0 sorts no later than any entry with its tag
// and can find the start of that run.
bool tag_less(const TagEntry &a, const TagEntry &b) {
  if (a.w0 != b.w0) return a.w0 < b.w0;
  if (a.w1 != b.w1) return a.w1 < b.w1;
  return a.list < b.list;
}

// The longer side of the list's bounding box in pixels of a 256x192 screen: x running from -w to w
// measures 256. A vertex with w below 1 cannot be projected usefully, so the list counts as
// infinitely large. An empty list measures 0.
double extent_of(const IpRecord *r, const IpList &l, bool *behind) {
  double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
  *behind = false;
  for (u32 k = 0; k < l.vertexCount; k++) {
    const IpVertex &v = r->vertices[l.firstVertex + k];
    if (v.w <= 0) *behind = true;
    if (v.w < 1) return INFINITY;
    const double x = v.x * 128.0 / v.w, y = v.y * 96.0 / v.w;
    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  if (!l.vertexCount) return 0;
  return std::max(x1 - x0, y1 - y0);
}

u64 mix(u64 d, u64 w) { return (d ^ w) * 0x9E3779B97F4A7C15ull; }

// A hash of `length` bytes of a VRAM view, page piece by page piece.
u64 rgn_hash(const vc_vram_view *view, u32 address, u32 length, u64 seed) {
  // The length goes in first, so even an empty range depends on the seed and the length.
  u64 d = mix(seed, length);
  if (!view->pages || !length) return d;
  while (length) {
    // Pages are 16 KB and the address wraps at the end of the view. Eight bytes from 0x3FFC are
    // read as four from page 0 and four from the page after it.
    const u32 page = (address / 16384) % view->pages, off = address % 16384;
    const u32 piece = std::min(16384 - off, length);
    const vc_vram_page &pg = view->page[page];
    // A page with no source adds a marker with the piece length, which keeps it apart from a
    // mapped page full of zeros.
    if (!pg.count) {
      d = mix(d, piece | 0x5A000000u);
    } else {
      u32 i = 0;
      auto byte = [&](u32 at) {
        u8 b = 0;
        // Where several sources are mapped to one page, their bytes are ORed together.
        for (int s = 0; s < pg.count; s++) b |= pg.src[s][off + at];
        return b;
      };
      for (; i + 8 <= piece; i += 8) {
        u64 w = 0;
        // Words are put together low byte first, so the hash does not depend on the host's byte
        // order.
        for (int b = 0; b < 8; b++) w |= (u64)byte(i + b) << (8 * b);
        d = mix(d, w);
        d ^= d >> 31;
      }
      for (; i < piece; i++) d = (d ^ byte(i)) * 0x100000001B3ull;
    }
    address += piece;
    length -= piece;
  }
  return d;
}

// Each byte finds its own page, so a value may straddle two pages or wrap at the end of the view.
// Unmapped bytes read as 0.
u16 view_u16(const vc_vram_view *view, u32 address) {
  if (!view->pages) return 0;
  u16 v = 0;
  for (int b = 0; b < 2; b++) {
    const u32 a = address + b;
    const vc_vram_page &pg = view->page[(a / 16384) % view->pages];
    u8 x = 0;
    for (int s = 0; s < pg.count; s++) x |= pg.src[s][a % 16384];
    v |= (u16)(x << (8 * b));
  }
  return v;
}

// Setting the low bit keeps the result from being 0, which sig_intact takes to mean that no
// signature was stored.
u32 fold(u64 h) { return (u32)((h >> 32) ^ h) | 1u; }

// Signature of the texels and palette bytes a list would sample from VRAM as it is mapped now.
// Untextured lists give 1. The caller has to run vc_vram_map first, since the views are read as
// they stand.
u32 tex_hash(const vcore *c, u32 param, u32 pal) {
  const u32 f = (param >> 26) & 7;
  if (!f) return 1;
  static const u32 kBits[8] = {0, 8, 2, 4, 8, 2, 8, 16};
  const u32 S = (param >> 20) & 7, T = (param >> 23) & 7;
  const u32 texels = (8u << S) * (8u << T);
  const vc_vram_view *img = &c->views[VC_VIEW_TEX];
  // Format 3 at 64x64 is 4096 texels of 4 bits, so 2048 bytes are hashed. The format is in the
  // seed because the same bytes look different under another format.
  u64 h = rgn_hash(img, (param & 0xFFFF) * 8, kBits[f] * texels / 8, 0xCBF29CE484222325ull ^ f);
  u32 palLen;
  if (f == 5) {
    // Format 5 keeps a 16-bit word for each 4x4 block in a separate area, at half the texel
    // offset. That makes texels / 8 bytes: 8 for an 8x8 texture.
    const u32 at = 0x20000 + ((param & 0x8000) ? 0x10000 : 0) + (param & 0x3FFF) * 4;
    const u32 len = texels / 8;
    h = rgn_hash(img, at, len, h);
    u32 top = 0;
    for (u32 i = 0; i + 2 <= len; i += 2) top = std::max(top, (u32)(view_u16(img, at + i) & 0x3FFF));
    // The palette length is not fixed for this format, so it is taken from the highest offset in
    // use. Offsets count 4-byte units and a block can read four 2-byte colours: a top of 3 gives
    // 20 bytes.
    palLen = top * 4 + 8;
  } else if (f == 7) {
    // Format 7 holds its colours in the texels, so there is no palette to add.
    return fold(h);
  } else {
    static const u32 kPal[8] = {0, 64, 8, 32, 512, 0, 16, 0};
    palLen = kPal[f];
  }
  h = rgn_hash(&c->views[VC_VIEW_TEXPAL], pal * (f == 2 ? 8 : 16), palLen, h);
  return fold(h);
}

// A stored 0 carries no information and passes as intact. An untextured list has no VRAM to
// recheck, so its signature must simply be the 1 that tex_hash gives.
bool sig_intact(const vcore *c, const IpList &o) {
  if (o.texSignature == 0) return true;
  if ((o.texImageParam >> 26) & 7) return tex_hash(c, o.texImageParam, o.paletteBase) == o.texSignature;
  return o.texSignature == 1;
}

} // namespace

extern "C" {

// A marker recognised by its address, not its contents: vc_ip_texhold compares previousSteps with
// this pointer and must not index it by list.
const s32 vc_ip_nostep[2] = {0, 0};

int vc_ip_state_on(void) {
  static const int on = !ip_env_off("QZPORT_INTERP_STATE");
  return on;
}

// Replaces the -1 entries of visible lists in pairs with codes, and fills items with the visible
// older lists that have no partner. The codes are -2 for hidden, -16-e for entering with motion
// ws[e], and -64-e for a list whose tag is also unpaired in the older frame. The caller provides
// 32 entries in ws and room in items for every older list. An early return of 0 leaves pairs,
// items and ws untouched.
int vc_ip_windows(const IpRecord *newer, const IpRecord *older, s32 *pairs, const IpRecord *beforeOlder,
                  const s32 *olderPairs, IpPairReport *rep, IpWindowItem *items, double (*ws)[16]) {
  rep->hiddenLists = rep->enteringLists = rep->leavingItems = rep->stayingItems = rep->groupLists = 0;
  if (!windows_on() || !newer->listCount || !older->listCount) return 0;
  for (int e = 0; e < 32; e++) memcpy(ws[e], IP_IDENTITY4, sizeof IP_IDENTITY4);
  double V[8][16], Vi[8][16];
  bool camOk[8];
  for (int s = 0; s < 8; s++) {
    if (rep->slotMask & (1u << s)) m4_of_affine(rep->slotMotions[s].m, V[s]);
    else memcpy(V[s], IP_IDENTITY4, sizeof IP_IDENTITY4);
    // A motion without an inverse is replaced by the identity in both directions, so V and Vi stay
    // inverses of each other.
    if (!m4_inv(V[s], Vi[s])) {
      memcpy(V[s], IP_IDENTITY4, sizeof IP_IDENTITY4);
      memcpy(Vi[s], IP_IDENTITY4, sizeof IP_IDENTITY4);
    }
    double m[16];
    camOk[s] = clip_motion(newer, s, older, V[s], m) != 0;
    if (camOk[s]) memcpy(ws[s], m, sizeof m);
  }
  const u32 N = newer->listCount, M = older->listCount;
  // The pairing seen from the older side; -1 marks an older list without a partner.
  std::vector<s32> back(M, -1);
  for (u32 i = 0; i < N; i++)
    if (pairs[i] >= 0 && (u32)pairs[i] < M) back[pairs[i]] = (s32)i;

  const bool tagMotions = vc_ip_tags_on() && newer->taggedCount && older->taggedCount;
  const bool groupMarks = tagMotions && vc_ip_state_on();
  // Marks visible unpaired lists whose full tag occurs on both sides. These are treated as one
  // object whose lists changed, not as something coming or going. Kind 3 is left out.
  std::vector<u8> nmark(N, 0), omark(M, 0);
  if (groupMarks) {
    std::vector<TagEntry> nt, ot;
    for (u32 i = 0; i < N; i++) {
      const IpList &l = newer->lists[i];
      if (pairs[i] == -1 && l.tag[0] && l.vertexCount && (l.tag[0] >> 24) != 3 && vc_ip_list_seen(newer->vertices, &l))
        nt.push_back({l.tag[0], l.tag[1], i});
    }
    for (u32 j = 0; j < M; j++) {
      const IpList &l = older->lists[j];
      if (back[j] < 0 && l.tag[0] && l.vertexCount && (l.tag[0] >> 24) != 3 && vc_ip_list_seen(older->vertices, &l))
        ot.push_back({l.tag[0], l.tag[1], j});
    }
    std::sort(nt.begin(), nt.end(), tag_less);
    std::sort(ot.begin(), ot.end(), tag_less);
    size_t b = 0;
    // Both vectors are sorted alike, so b moves forward alone and a single walk finds the shared
    // tags. Every list in a shared run is marked, even if the two runs differ in length.
    for (size_t a = 0; a < nt.size();) {
      size_t a1 = a;
      while (a1 < nt.size() && nt[a1].w0 == nt[a].w0 && nt[a1].w1 == nt[a].w1) a1++;
      while (b < ot.size() && tag_less(ot[b], TagEntry{nt[a].w0, nt[a].w1, 0})) b++;
      size_t b1 = b;
      while (b1 < ot.size() && ot[b1].w0 == nt[a].w0 && ot[b1].w1 == nt[a].w1) b1++;
      if (b1 > b) {
        for (size_t x = a; x < a1; x++) nmark[nt[x].list] = 1;
        for (size_t y = b; y < b1; y++) omark[ot[y].list] = 1;
      }
      a = a1;
    }
  }

  GroupCache cache[32];
  int cacheCount = 0, used = 8;
  const s32 *const orig = pairs;
  // The pairing as it came in. Motion lookups below use this copy, so the codes being written to
  // pairs do not reach them.
  std::vector<s32> base(orig, orig + N);
  for (u32 i = 0; i < N; i++) {
    const IpList &l = newer->lists[i];
    if (base[i] != -1 || !l.vertexCount || !vc_ip_list_seen(newer->vertices, &l)) continue;
    const int s = l.projIndex;
    const u32 k = l.tag[0] >> 24;
    double G[12], G4[16], cm[16];
    if (nmark[i]) {
      // The fallback code needs an entry from 0 to 7, so a projection index beyond the slots uses
      // slot 0.
      const int s2 = s < 8 ? s : 0;
      bool ok = false;
      if (k == 6) {
        memcpy(cm, IP_IDENTITY4, sizeof cm);
        ok = true;
      } else if (tag_group_d(newer, older, base.data(), l.tag[0], l.tag[1], cache, &cacheCount, G)) {
        m4_of_affine(G, G4);
        ok = clip_motion(newer, s, older, G4, cm) != 0;
      }
      const int e = ok ? store_motion(ws, used, cm) : -1;
      // A stored motion gives -72 to -95; without one, the slot's motion gives -64 to -71.
      // vc_ip_state relies on this range.
      pairs[i] = e >= 0 ? -64 - e : -64 - s2;
      rep->groupLists++;
      continue;
    }
    if (l.tag[0] && tagMotions) {
      // Kinds 3 and 6 do not take part in entering, so an unmarked one stays hidden.
      if (groupMarks && (k == 3 || k == 6)) {
        pairs[i] = -2, rep->hiddenLists++;
        continue;
      }
      if (tag_group_d(newer, older, base.data(), l.tag[0], l.tag[1], cache, &cacheCount, G)) {
        m4_of_affine(G, G4);
        if (clip_motion(newer, s, older, G4, cm)) {
          // A list that would already be in view at its older position did not come in over the
          // edge, so it is hidden instead of moved. It is hidden as well when ws is full.
          const int e = seen_moved(newer, i, cm) ? -1 : store_motion(ws, used, cm);
          if (e < 0) pairs[i] = -2, rep->hiddenLists++;
          else pairs[i] = -16 - e, rep->enteringLists++;
          continue;
        }
      }
    }
    // Without a usable group motion, the slot's own motion makes the same decision, and codes run
    // from -16 to -23.
    if (s < 8 && camOk[s] && !seen_moved(newer, i, ws[s])) pairs[i] = -16 - s, rep->enteringLists++;
    else pairs[i] = -2, rep->hiddenLists++;
  }

  // Momentum: the relative motions of the step before, built on first need.
  struct Clu {
    // Lists that moved alike in the step before. has stays false when no other list of the group
    // shows how it moves now.
    double prev[12];
    bool has;
    double motion[12];
  };
  std::vector<Clu> clusters;
  std::vector<u8> hasPrev, hasCur;
  std::vector<double> prevM, curM;
  bool momentumBuilt = false;
  auto build_momentum = [&] {
    momentumBuilt = true;
    // Both tables are indexed by older list: prevM leads from the older frame to the one before
    // it, curM from the newer frame to the older.
    hasPrev.assign(M, 0), hasCur.assign(M, 0), prevM.assign(M * 12, 0), curM.assign(M * 12, 0);
    for (u32 j = 0; j < M; j++) {
      const IpList &l = older->lists[j];
      double o[12], oi[12];
      ip_affine_of(l, o);
      if (!l.vertexCount || !id_inv(o, oi)) continue;
      if (olderPairs[j] >= 0 && (u32)olderPairs[j] < beforeOlder->listCount) {
        double b[12];
        ip_affine_of(beforeOlder->lists[olderPairs[j]], b);
        id_mul(oi, b, &prevM[j * 12]);
        hasPrev[j] = 1;
      }
      if (back[j] >= 0) {
        double n[12], ni[12];
        ip_affine_of(newer->lists[back[j]], n);
        if (id_inv(n, ni)) {
          id_mul(ni, o, &curM[j * 12]);
          hasCur[j] = 1;
        }
      }
    }
  };

  int count = 0;
  // The newer partner of the nearest paired list before this one in the older order, or -1 ahead
  // of the first. It tells where in the newer frame's order the item belongs.
  s32 after = -1;
  for (u32 j = 0; j < M; j++) {
    if (back[j] >= 0) {
      after = back[j];
      continue;
    }
    const IpList &l = older->lists[j];
    if (!l.vertexCount || !vc_ip_list_seen(older->vertices, &l)) continue;
    const int s = l.projIndex;
    const u32 k = l.tag[0] >> 24;
    double Mc[16], G[12], Gi[12], G4[16];
    bool noMotion = false, fromGroup = false;
    // The group motion leads from newer to older, and an older list has to go the other way, hence
    // the inverse.
    if (tagMotions && l.tag[0] && tag_group_d(newer, older, base.data(), l.tag[0], l.tag[1], cache, &cacheCount, G) &&
        id_inv(G, Gi)) {
      m4_of_affine(Gi, G4);
      fromGroup = clip_motion(older, s, newer, G4, Mc) != 0;
    }
    if (!fromGroup && !(s < 8 && clip_motion(older, s, newer, Vi[s], Mc))) {
      memcpy(Mc, IP_IDENTITY4, sizeof Mc);
      noMotion = true;
    }
    int leaves;
    if (groupMarks && k == 6) {
      memcpy(Mc, IP_IDENTITY4, sizeof Mc);
      // 2 means the list stays and 1 means its motion carries it out of view. Without a known
      // motion, or with its tag present in both frames, it is taken to stay.
      leaves = 2;
    } else if (noMotion || omark[j] || (groupMarks && (k == 3 || k == 6))) {
      leaves = 2;
    } else {
      leaves = seen_moved(older, j, Mc) ? 2 : 1;
    }
    // A list still in view under the slot's motion may belong to an object that moves by itself.
    // Lists that shared its motion in the step before then suggest where it goes now. leaves is
    // not worked out again afterwards.
    if (beforeOlder && olderPairs && !fromGroup && !noMotion && leaves == 2) {
      if (!momentumBuilt) build_momentum();
      if (hasPrev[j]) {
        const double *pv = &prevM[j * 12];
        size_t c = 0;
        while (c < clusters.size() && !ip_affine_match(clusters[c].prev, pv)) c++;
        // After 16 groups no new one is added; c then equals the size and the list keeps the
        // motion it has.
        if (c == clusters.size() && clusters.size() < 16) {
          Clu nc{};
          memcpy(nc.prev, pv, sizeof nc.prev);
          double seen[8][12];
          int hits[8] = {}, distinct = 0;
          // The voters are other lists with the same earlier motion and a partner in the newer
          // frame. Their most frequent current motion wins, and the first one met takes a tie.
          for (u32 m = 0; m < M; m++) {
            if (m == j || !hasPrev[m] || !hasCur[m] || !ip_affine_match(&prevM[m * 12], pv)) continue;
            int d = 0;
            while (d < distinct && !ip_affine_match(seen[d], &curM[m * 12])) d++;
            if (d == distinct) {
              if (distinct == 8) continue;
              memcpy(seen[distinct++], &curM[m * 12], sizeof seen[0]);
            }
            hits[d]++;
          }
          if (distinct) {
            int best = 0;
            for (int d = 1; d < distinct; d++)
              if (hits[d] > hits[best]) best = d;
            nc.has = true;
            memcpy(nc.motion, seen[best], sizeof nc.motion);
          }
          // Stored even without a vote, so the next list of this group skips the search.
          clusters.push_back(nc);
        }
        if (c < clusters.size() && clusters[c].has) {
          double mi[12], m4[16], t[16];
          if (id_inv(clusters[c].motion, mi)) {
            m4_of_affine(mi, m4);
            if (s < 8 && clip_motion(older, s, newer, m4, t)) memcpy(Mc, t, sizeof t);
          }
        }
      }
    }
    IpWindowItem &it = items[count++];
    memset(&it, 0, sizeof it);
    it.list = (s32)j;
    it.after = after;
    it.leaves = leaves;
    memcpy(it.motion, Mc, sizeof Mc);
    it.group = omark[j];
    // Averages the shift in pixels over vertices in front of the viewer at both ends. With w at
    // 128, x going from 64 to 80 adds 16.
    double sx = 0, sy = 0;
    u32 cnt = 0;
    for (u32 q = 0; q < l.vertexCount; q++) {
      const IpVertex &v = older->vertices[l.firstVertex + q];
      if (v.w <= 0) continue;
      VC_Vertex src{};
      src.x = v.x, src.y = v.y, src.z = v.z, src.w = v.w;
      s32 m[4];
      if (vc_ip_moved(&src, Mc, 1.0, m) <= 0) continue;
      sx += m[0] * 128.0 / m[3] - v.x * 128.0 / v.w;
      sy += m[1] * 96.0 / m[3] - v.y * 96.0 / v.w;
      cnt++;
    }
    if (cnt) it.screenMove[0] = (float)(sx / cnt), it.screenMove[1] = (float)(sy / cnt);
    if (leaves == 1) rep->leavingItems++;
    else rep->stayingItems++;
  }
  // Pairs may cross, so after does not have to rise with the older list number. Sorting puts items
  // in insertion order and keeps the older order among those sharing a place.
  std::sort(items, items + count, [](const IpWindowItem &a, const IpWindowItem &b) {
    return a.after != b.after ? a.after < b.after : a.list < b.list;
  });
  return count;
}

// Decides for each pair whether texture coordinates are held instead of blended: bit 0 holds s,
// bit 1 holds t. If steps is given, it receives two values per newer list, which can serve as
// previousSteps for the next pair of frames, where this frame is the older one.
void vc_ip_texhold(const IpRecord *newer, const IpRecord *older, const s32 *pairs, u8 *flags, s32 t, double extent,
                   const s32 *previousSteps, s32 *steps) {
  const bool stateOn = vc_ip_state_on();
  for (u32 i = 0; i < newer->listCount; i++) {
    flags[i] = 0;
    if (steps) steps[2 * i] = steps[2 * i + 1] = 0;
    const s32 p = pairs[i];
    if (p < 0 || (u32)p >= older->listCount) continue;
    const IpList &n = newer->lists[i], &o = older->lists[p];
    bool nb, ob;
    const double en = extent_of(newer, n, &nb), eo = extent_of(older, o, &ob);
    const bool large = en > extent || (o.vertexCount && (eo > extent || ob));
    const u32 m = std::min(n.vertexCount, o.vertexCount);
    if (large) {
      // On a large list an axis is held just when all vertices shift by one same nonzero multiple
      // of 128 that is at least t. A shift of 256 at every vertex qualifies; 256 at one and 255 at
      // another does not.
      if (t > 0 && n.vertexCount && n.vertexCount == o.vertexCount) {
        for (int a = 0; a < 2; a++) {
          auto coord = [a](const IpVertex &v) { return (s32)(a ? v.t : v.s); };
          const s32 d = coord(newer->vertices[n.firstVertex]) - coord(older->vertices[o.firstVertex]);
          bool even = true;
          for (u32 k = 1; k < n.vertexCount && even; k++)
            even = coord(newer->vertices[n.firstVertex + k]) - coord(older->vertices[o.firstVertex + k]) == d;
          if (!even || d == 0 || d % 128 != 0 || std::abs(d) < t) continue;
          if (steps) steps[2 * i + a] = d;
          // The same step twice running is a steady scroll and is not held. A null previousSteps
          // holds every qualifying step, and vc_ip_nostep holds none.
          const bool repeat = previousSteps && previousSteps != vc_ip_nostep && previousSteps[2 * p + a] == d;
          if (previousSteps != vc_ip_nostep && !repeat) flags[i] |= (u8)(1 << a);
        }
      }
    } else {
      // On a smaller list, a single vertex jumping by t or more holds both axes.
      for (u32 k = 0; k < m; k++) {
        const IpVertex &a = newer->vertices[n.firstVertex + k], &b = older->vertices[o.firstVertex + k];
        if (std::abs(a.s - b.s) >= t || std::abs(a.t - b.t) >= t) {
          flags[i] = 3;
          break;
        }
      }
    }
    // For kind 1 with an unchanged tag this overrides the result above: any change in the third
    // tag word or in a coordinate holds both axes, and no change clears both.
    if (stateOn && n.vertexCount && n.tag[0] >= 0x1000000u && n.tag[0] <= 0x1FFFFFFu && o.tag[0] == n.tag[0] &&
        o.tag[1] == n.tag[1]) {
      bool differ = o.tag[2] != n.tag[2];
      for (u32 k = 0; k < m && !differ; k++) {
        const IpVertex &a = newer->vertices[n.firstVertex + k], &b = older->vertices[o.firstVertex + k];
        differ = a.s != b.s || a.t != b.t;
      }
      if (differ) flags[i] |= 3;
      else flags[i] &= (u8)~3u;
    }
  }
}

// Stores in each list a signature of the VRAM contents at the time of the call, which vc_ip_state
// later compares with what VRAM holds then.
void vc_ip_texsig(vcore *c, IpRecord *rec) {
  vc_vram_map(c);
  u32 lastParam = 0, lastPal = 0, lastSig = 0;
  bool have = false;
  for (u32 i = 0; i < rec->listCount; i++) {
    IpList &l = rec->lists[i];
    if (!((l.texImageParam >> 26) & 7)) {
      l.texSignature = 1;
      continue;
    }
    // Neighbouring lists often share a texture, so the last hash is reused while the parameters
    // and palette base stay the same.
    if (!have || l.texImageParam != lastParam || l.paletteBase != lastPal) {
      lastParam = l.texImageParam, lastPal = l.paletteBase;
      lastSig = tex_hash(c, lastParam, lastPal);
      have = true;
    }
    l.texSignature = lastSig;
  }
}

// Runs after vc_ip_windows, as it reads the codes and items made there. It adds state flags to the
// pairs, drops items that can no longer be drawn with their old texture, and returns the new item
// count.
int vc_ip_state(vcore *c, const IpRecord *newer, const IpRecord *older, s32 *pairs, u8 *flags, IpWindowItem *items,
                int count) {
  if (!vc_ip_state_on()) return count;
  vc_vram_map(c);
  for (u32 i = 0; i < newer->listCount; i++) {
    const s32 p = pairs[i];
    const IpList &n = newer->lists[i];
    if (p < 0 || (u32)p >= older->listCount || !n.vertexCount) continue;
    const IpList &o = older->lists[p];
    // The pair switched texture or palette. The flags are set when the old texture is still
    // unchanged in VRAM; an older list without a signature is left out, since nothing can be
    // checked.
    if ((o.texImageParam != n.texImageParam || o.paletteBase != n.paletteBase) && o.texSignature != 0) {
      const bool textured = (o.texImageParam >> 26) & 7;
      if ((textured && tex_hash(c, o.texImageParam, o.paletteBase) == o.texSignature) ||
          (!textured && o.texSignature == 1))
        flags[i] |= 7;
    }
    // Bits 16-20 of the attribute. A change from or to 0 does not set the flag.
    const u32 ao = (o.polygonAttr >> 16) & 31, an = (n.polygonAttr >> 16) & 31;
    if (ao && an && ao != an) flags[i] |= 8;
  }
  int kept = 0;
  bool droppedGroup = false;
  // Kept items move down in place, so the order made by vc_ip_windows survives.
  for (int k = 0; k < count; k++) {
    const IpWindowItem &it = items[k];
    const bool ok = it.list >= 0 && (u32)it.list < older->listCount && sig_intact(c, older->lists[it.list]);
    if (ok) items[kept++] = it;
    else droppedGroup |= it.group != 0;
  }
  // A group code assumes an older list with the same tag is still shown. Where none is left,
  // adding 48 turns -64-e into the entering code -16-e for the same motion: -72 becomes -24, both
  // entry 8.
  if (droppedGroup)
    for (u32 i = 0; i < newer->listCount; i++) {
      if (pairs[i] < -95 || pairs[i] > -64) continue;
      const IpList &n = newer->lists[i];
      bool shown = false;
      for (int k = 0; k < kept && !shown; k++) {
        const IpList &o = older->lists[items[k].list];
        shown = items[k].group && o.tag[0] == n.tag[0] && o.tag[1] == n.tag[1];
      }
      if (!shown) pairs[i] += 48;
    }
  return kept;
}

} // extern "C"
