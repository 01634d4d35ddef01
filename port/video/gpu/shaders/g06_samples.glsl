// The sample image as passes E and P read it: one sample of the span grid,
// and the fine edge mark.
struct GSamp {
  uvec4 col; // r6, g6, b6 (times 4 with Color "full"), a5
  uint depth, oid, flags, cov;
};

int p_w() { return textureSize(uSamp, 0).x * G_K; }
int p_h() { return textureSize(uSamp, 0).y * G_K; }
uint p_up() { return (uHiPrec & 2u) != 0u ? 4u : 1u; }

// Sample (x, y) of the span grid.
GSamp p_load(ivec2 q) {
  GSamp s;
#if G_K == 1
  uvec4 v = texelFetch(uSamp, ivec3(q, 0), 0);
  s.depth = v.x;
  s.oid = v.y & 63u;
  s.flags = (v.y >> 16) & 255u;
  s.cov = (v.y >> 24) & 31u;
  s.col = uvec4(v.z & 63u, (v.z >> 8) & 63u, (v.z >> 16) & 63u, (v.z >> 24) & 31u);
#else
  uvec2 v = texelFetch(uSamp, ivec3(q / G_K, (q.y % G_K) * G_K + q.x % G_K), 0).xy;
  s.depth = v.x & 0xFFFFFFu;
  s.oid = (v.x >> 24) & 63u;
  s.flags = ((v.y >> 23) & 7u) | (((v.y >> 26) & 1u) << 4);
  s.cov = v.y >> 27;
  s.col = uvec4(v.y & 63u, (v.y >> 6) & 63u, (v.y >> 12) & 63u, (v.y >> 18) & 31u);
#endif
  s.col.rgb *= p_up();
  return s;
}

bool p_on(ivec2 q) { return q.x >= 0 && q.y >= 0 && q.x < p_w() && q.y < p_h(); }

const ivec2 P_DIR[4] = ivec2[4](ivec2(0, -1), ivec2(0, 1), ivec2(-1, 0), ivec2(1, 0));

// An edge sample with a 4-neighbour of another ID further back.
bool p_fine(ivec2 q, GSamp s) {
  if ((s.flags & PF_EDGE) == 0u) return false;
  for (int d = 0; d < 4; d++) {
    ivec2 n = q + P_DIR[d];
    if (!p_on(n)) {
      if (s.oid != ((uClearColor >> 24) & 63u)) return true;
      continue;
    }
    GSamp o = p_load(n);
    if (o.oid != s.oid && o.depth > s.depth) return true;
  }
  return false;
}
