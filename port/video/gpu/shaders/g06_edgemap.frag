// Pass E: where an outline can be, so pass P walks only there. Stage 0
// marks the handheld pixels holding a fine edge mark, stage 1 widens that to
// their 3 x 3 neighbourhood. With four samples stage 0 keeps every sample's
// fine mark and anti-aliasing neighbour per output pixel, stage 2 gathers
// the fine marks per handheld pixel before stage 1, and stage 3 walks the
// thickening for the four samples of a pixel together, so that pass P reads
// each sample's mark and neighbour instead of searching the sample grid.
uniform highp usampler2D uEm;
#if G_K == 2
uniform highp usampler2D uEdgeMap;
#endif
out uint oEdge;

#if G_K == 2
// Sample s (= 2 j + i) of pixel p.
ivec2 e_at(ivec2 p, int s) { return p * 2 + ivec2(s & 1, s >> 1); }

// Stage 0: bit s the fine mark of sample s, bits 4 + 3 s its neighbour
// behind (0 up, 1 down, 2 left, 3 right, 4 none). Only pixels with an edge
// sample can hold either; the samples outside the pixel are fetched once.
uint e_samples(ivec2 p) {
  if ((texelFetch(uSamp, ivec3(p, 0), 0).x & 0x40000000u) == 0u) return 0u;
  GSamp in4[4], out8[8];
  bool on8[8];
  for (int s = 0; s < 4; s++) in4[s] = p_load(e_at(p, s));
  // Outside, per direction d and line l: index 2 d + l.
  ivec2 q0 = p * 2;
  for (int o = 0; o < 8; o++) {
    int l = o & 1, d = o >> 1;
    ivec2 q = d == 0 ? q0 + ivec2(l, -1) : d == 1 ? q0 + ivec2(l, 2) : d == 2 ? q0 + ivec2(-1, l) : q0 + ivec2(2, l);
    on8[o] = p_on(q);
    if (on8[o]) out8[o] = p_load(q);
  }
  uint clearId = (uClearColor >> 24) & 63u;
  uint v = 0u;
  for (int s = 0; s < 4; s++) {
    int i = s & 1, j = s >> 1;
    GSamp c = in4[s];
    bool fine = false;
    uint nb = 4u, best = c.depth;
    for (int d = 0; d < 4; d++) {
      // The neighbour inside the pixel, else the one outside on this line.
      bool inside = d == 0 ? j == 1 : d == 1 ? j == 0 : d == 2 ? i == 1 : i == 0;
      int ni = d < 2 ? i + 2 * (1 - j) : 2 * j + 1 - i;
      int oi = 2 * d + (d < 2 ? i : j);
      if (!inside && !on8[oi]) {
        if (c.oid != clearId) fine = true;
        continue;
      }
      GSamp o = inside ? in4[ni] : out8[oi];
      if (o.oid != c.oid && o.depth > c.depth) fine = true;
      if (o.depth > best) {
        best = o.depth;
        nb = uint(d);
      }
    }
    if (fine && (c.flags & PF_EDGE) != 0u) v |= 1u << s;
    v |= nb << (4 + 3 * s);
  }
  return v;
}

// Stage 3: bit s set when sample s is edge-marked: a fine mark, or a
// written sample that reaches a fine mark of its own ID within T - 1 steps
// along a direction before another ID or the border. Per direction and
// sample line, the leading sample (the one further along) walks; the
// trailing one reaches what the leading reaches a step later.
uint e_marks(ivec2 p) {
  int N = uScale / G_K;
  if (texelFetch(uEdgeMap, p / N, 0).r == 0u) return 0u;
  uint fine = texelFetch(uEm, p, 0).r & 15u, v = fine;
  int T = (uEdgeFine & 1u) != 0u ? uSnap : uScale;
  if (T <= 1) return v;
  GSamp in4[4];
  bool written = false;
  for (int s = 0; s < 4; s++) {
    in4[s] = p_load(e_at(p, s));
    written = written || (in4[s].flags & PF_WRITTEN) != 0u;
  }
  if (!written) return v;
  for (int d = 0; d < 4; d++)
    for (int l = 0; l < 2; l++) {
      int lead = d == 0 ? l : d == 1 ? 2 + l : d == 2 ? 2 * l : 2 * l + 1;
      int trail = d < 2 ? lead ^ 2 : lead ^ 1;
      uint id = in4[lead].oid;
      // The first fine sample ahead while the ID holds: its step.
      int found = 0;
      ivec2 q = e_at(p, lead);
      for (int t = 1; t < T; t++) {
        q += P_DIR[d];
        if (!p_on(q)) break;
        if (p_load(q).oid != id) break;
        if (((texelFetch(uEm, q / 2, 0).r >> ((q.y & 1) * 2 + (q.x & 1))) & 1u) != 0u) {
          found = t;
          break;
        }
      }
      if (found > 0 && (in4[lead].flags & PF_WRITTEN) != 0u) v |= 1u << lead;
      bool leadFine = ((fine >> lead) & 1u) != 0u;
      if ((in4[trail].flags & PF_WRITTEN) != 0u && in4[trail].oid == id && (leadFine || (found > 0 && found <= T - 2)))
        v |= 1u << trail;
    }
  return v;
}
#endif

void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  uint v = 0u;
#if G_K == 1
  if (uStage == 0) {
    for (int j = 0; j < uScale && v == 0u; j++)
      for (int i = 0; i < uScale; i++) {
        ivec2 q = p * uScale + ivec2(i, j);
        if (p_fine(q, p_load(q))) {
          v = 1u;
          break;
        }
      }
  }
#else
  if (uStage == 0) {
    v = e_samples(p);
  } else if (uStage == 2) {
    int N = uScale / G_K;
    for (int j = 0; j < N; j++)
      for (int i = 0; i < N; i++) v |= (texelFetch(uEm, p * N + ivec2(i, j), 0).r & 15u) != 0u ? 1u : 0u;
  } else if (uStage == 3) {
    v = e_marks(p);
  }
#endif
  if (uStage == 1) {
    for (int dy = -1; dy <= 1; dy++)
      for (int dx = -1; dx <= 1; dx++) {
        ivec2 n = p + ivec2(dx, dy);
        if (n.x >= 0 && n.y >= 0 && n.x < 256 && n.y < 192) v |= texelFetch(uEm, n, 0).r;
      }
  }
  oEdge = v;
}
