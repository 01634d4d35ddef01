// Pass P: edge marking (thickened to T samples), fog and the handheld's
// anti-aliasing per sample, then the resolve of a pixel's k x k samples.
out uvec4 oPic;

#if G_K == 1
uniform highp usampler2D uEdgeMap;
#else
// Pass E's maps: each sample's edge mark, and its neighbour behind.
uniform highp usampler2D uMark;
uniform highp usampler2D uAaNb;
#endif

// A fog shift of 11 or more makes the step 0: below the offset entry 0,
// from it on entry 31.
int p_density(uint d15) {
  int st = 0x400 >> ((uDisp3d >> 8) & 15u);
  int off = int(uFogOffset), d = int(d15), D;
  if (d < off + st) {
    D = int(uFogTab[0]);
  } else if (st == 0 || d >= off + 32 * st) {
    D = int(uFogTab[31]);
  } else {
    int n = (d - off) / st, a = int(uFogTab[n - 1]), b = int(uFogTab[n]);
    int x = (b - a) * (d - (off + st * n) + 1);
    int num = b > a ? x - 1 : x;
    D = a + (num >= 0 ? num / st : -((st - 1 - num) / st));
  }
  return D == 127 ? 128 : D;
}

// Fog "smooth": the density at the unrounded 15-bit depth, in floats.
float p_density_f(uint depth) {
  float st = float(0x400 >> ((uDisp3d >> 8) & 15u)), off = float(uFogOffset), d = float(depth) / 512.0;
  float D;
  if (d < off + st) {
    D = float(uFogTab[0]);
  } else if (st == 0.0 || d >= off + 32.0 * st) {
    D = float(uFogTab[31]);
  } else {
    float u = (d - off) / st;
    int n = clamp(int(u), 1, 31);
    float a = float(uFogTab[n - 1]), b = float(uFogTab[n]);
    D = a + (b - a) * (u - float(n));
  }
  return D > 126.0 ? 126.0 + (D - 126.0) * 2.0 : D;
}

uint p_w6(uint c) { return c > 0u ? c * 2u + 1u : 0u; }

// Steps 2 and 3: the edge colour where marked, then fog.
// w: the outline's weight in units of 1/32 (32: marked).
uvec4 p_base(GSamp s, uint w) {
  uvec4 c = s.col;
  if (w > 0u) {
    uint e = uEdgeCol[s.oid >> 3];
    uvec3 ec = uvec3(p_w6(e & 31u), p_w6((e >> 5) & 31u), p_w6((e >> 10) & 31u)) * p_up();
    c = w >= 32u ? uvec4(ec, 31u) : uvec4((ec * w + c.rgb * (32u - w) + 16u) / 32u, c.a);
  }
  if ((uDisp3d & 0x80u) != 0u && (s.flags & PF_FOG) != 0u) {
    uint fc = uFogColor;
    uvec3 F = uvec3(p_w6(fc & 31u), p_w6((fc >> 5) & 31u), p_w6((fc >> 10) & 31u)) * p_up();
    uint fa = (fc >> 16) & 31u;
    if ((uHiPrec & 1u) != 0u) {
      float Df = p_density_f(s.depth);
      uint D = uint(floor(Df + 0.5));
      if ((uDisp3d & 0x40u) == 0u) c.rgb = uvec3(floor(vec3(c.rgb) + (vec3(F) - vec3(c.rgb)) * (Df / 128.0) + 0.001));
      c.a = (fa * D + c.a * (128u - D)) >> 7;
    } else {
      uint D = uint(p_density(s.depth >> 9));
      if ((uDisp3d & 0x40u) == 0u) c.rgb = (F * D + c.rgb * (128u - D)) >> 7;
      c.a = (fa * D + c.a * (128u - D)) >> 7;
    }
  }
  return c;
}

// Step 4's blend of an opaque edge sample over the one behind it, a its
// weight.
uvec4 p_blend(GSamp s, uvec4 own, uvec4 under, uint a) {
  if (under.a == 0u) return uvec4(own.rgb, (s.flags & PF_GROWN) != 0u ? 31u : a);
  return uvec4(((a + 1u) * own.rgb + (31u - a) * under.rgb) / 32u, max(under.a, a));
}

bool p_blends(GSamp s) { return (uDisp3d & 0x10u) != 0u && (s.flags & (PF_EDGE | PF_TRANS)) == PF_EDGE; }

uvec4 p_store(uvec4 v) {
  if ((uHiPrec & 2u) == 0u) return v;
  uvec3 c = min(v.rgb, uvec3(252u));
  return uvec4((c >> 2) | ((c & 3u) << 6), v.a);
}

#if G_K == 1
// A fine mark within the handheld pixels around q (pass E's map).
bool p_near(ivec2 q) { return texelFetch(uEdgeMap, q / uScale, 0).r != 0u; }

int p_t() { return (uEdgeFine & 1u) != 0u ? uSnap : uScale; }

bool p_marked(ivec2 q, GSamp s) {
  if ((uDisp3d & 0x20u) == 0u) return false;
  if (p_fine(q, s)) return true;
  int T = p_t();
  if (T <= 1 || (s.flags & PF_WRITTEN) == 0u || !p_near(q)) return false;
  for (int d = 0; d < 4; d++) {
    ivec2 n = q;
    for (int i = 1; i < T; i++) {
      n += P_DIR[d];
      if (!p_on(n)) break;
      GSamp o = p_load(n);
      if (o.oid != s.oid) break;
      if ((o.flags & PF_EDGE) != 0u && p_fine(n, o)) return true;
    }
  }
  return false;
}

// Smooth edges: the outline's weight in units of 1/32, from the nearest fine mark
// within T steps and, at the last step, that mark's coverage.
uint p_weight(ivec2 q, GSamp s) {
  if ((uDisp3d & 0x20u) == 0u) return 0u;
  if (p_fine(q, s)) return 32u;
  if ((s.flags & PF_WRITTEN) == 0u || !p_near(q)) return 0u;
  bool fine = (uEdgeFine & 1u) != 0u;
  int T = fine ? 1 : uScale;
  uint best = 0u;
  for (int d = 0; d < 4; d++) {
    ivec2 n = q;
    for (int i = 1; i <= T; i++) {
      n += P_DIR[d];
      if (!p_on(n)) break;
      GSamp o = p_load(n);
      if (o.oid != s.oid) break;
      if ((o.flags & PF_EDGE) != 0u && p_fine(n, o)) {
        uint c = o.cov, w;
        if (i < T) w = 32u;
        else if (fine && c <= 15u) w = 24u - (16u * c + 15u) / 31u;
        else w = ((31u - c) * 32u + 15u) / 31u;
        best = max(best, w);
        break;
      }
    }
  }
  return best;
}

uint p_mark_weight(ivec2 q, GSamp s) {
  if ((uEdgeFine & 2u) != 0u) return p_weight(q, s);
  return p_marked(q, s) ? 32u : 0u;
}

uvec4 p_sample(ivec2 q) {
  GSamp s = p_load(q);
  bool soft = (uEdgeFine & 2u) != 0u;
  uint w = p_mark_weight(q, s);
  bool marked = w >= 32u;
  uvec4 own = p_base(s, w);
  if (!p_blends(s)) return own;
  uint g = min(marked ? 16u : s.cov, 31u);
  if (soft && marked) g = (uEdgeFine & 1u) != 0u ? (s.cov <= 15u ? (s.cov + 1u) / 2u : s.cov - 8u) : s.cov;
  uint best = s.depth;
  bool have = false;
  ivec2 nb = q;
  GSamp ns = s;
  for (int d = 0; d < 4; d++) {
    ivec2 n = q + P_DIR[d];
    if (!p_on(n)) continue;
    GSamp o = p_load(n);
    if (o.depth > best) {
      best = o.depth;
      nb = n;
      ns = o;
      have = true;
    }
  }
  uvec4 under = have ? p_base(ns, p_mark_weight(nb, ns)) : uvec4(0u);
  return p_blend(s, own, under, g);
}

void main() { oPic = p_store(p_sample(ivec2(gl_FragCoord.xy))); }

#else
// Sample s (= 2 j + i) of pixel p on the span grid.
ivec2 p_at(ivec2 p, int s) { return p * 2 + ivec2(s & 1, s >> 1); }

// Pass E's mark of sample q (0 with edge marking off: pass E did not run).
bool p_mark_at(ivec2 q) {
  if ((uDisp3d & 0x20u) == 0u) return false;
  return ((texelFetch(uMark, q / 2, 0).r >> ((q.y & 1) * 2 + (q.x & 1))) & 1u) != 0u;
}

void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  bool edgeOn = (uDisp3d & 0x20u) != 0u;
  uint marks = edgeOn ? texelFetch(uMark, p, 0).r & 15u : 0u;
  uvec4 v[4];
  if ((texelFetch(uSamp, ivec3(p, 0), 0).x & 0x80000000u) != 0u) {
    // Alike: sample 0 is the pixel, its marked samples take the edge colour.
    GSamp s0 = p_load(p * 2);
    uvec4 b0 = p_base(s0, 0u);
    if (marks == 0u) {
      oPic = p_store(b0);
      return;
    }
    uvec4 e = p_base(s0, 32u);
    for (int s = 0; s < 4; s++) v[s] = ((marks >> s) & 1u) != 0u ? e : b0;
  } else {
    GSamp S[4];
    for (int s = 0; s < 4; s++) S[s] = p_load(p_at(p, s));
#ifdef P_FAST
    // A sample to blend makes the pixel slow: the other program draws it.
    for (int s = 0; s < 4; s++)
      if (p_blends(S[s])) discard;
#endif
    for (int s = 0; s < 4; s++) v[s] = p_base(S[s], ((marks >> s) & 1u) != 0u ? 32u : 0u);
#ifndef P_FAST
    if ((uDisp3d & 0x10u) != 0u) {
      uvec4 b[4] = v;
      uint nbs = edgeOn ? texelFetch(uAaNb, p, 0).r >> 4 : 0u;
      for (int s = 0; s < 4; s++) {
        if (!p_blends(S[s])) continue;
        ivec2 q = p_at(p, s);
        // The neighbour behind: pass E's with edge marking, else searched.
        int d = 4;
        if (edgeOn) {
          d = int((nbs >> (3 * s)) & 7u);
        } else {
          uint best = S[s].depth;
          for (int e = 0; e < 4; e++) {
            ivec2 n = q + P_DIR[e];
            if (!p_on(n)) continue;
            uint nd = n / 2 == p ? S[(n.y & 1) * 2 + (n.x & 1)].depth : p_load(n).depth;
            if (nd > best) {
              best = nd;
              d = e;
            }
          }
        }
        uvec4 under = uvec4(0u);
        if (d < 4) {
          ivec2 n = q + P_DIR[d];
          if (n / 2 == p) under = b[(n.y & 1) * 2 + (n.x & 1)];
          else under = p_base(p_load(n), p_mark_at(n) ? 32u : 0u);
        }
        bool marked = ((marks >> s) & 1u) != 0u;
        v[s] = p_blend(S[s], v[s], under, min(marked ? 16u : S[s].cov, 31u));
      }
    }
#endif
  }
  bool same = true;
  uint sa = 0u, empty = 0u;
  uvec3 sum = uvec3(0u);
  for (int s = 0; s < 4; s++) {
    same = same && v[s] == v[0];
    sa += v[s].a;
    sum += v[s].a * v[s].rgb;
    if (v[s].a == 0u) empty++;
  }
  if (same) {
    oPic = p_store(v[0]);
  } else if (sa == 0u) {
    oPic = uvec4(0u);
  } else {
    uvec4 o = p_store(uvec4((sum + sa / 2u) / sa, (sa + 2u) / 4u));
    oPic = uvec4(o.rgb, o.a | ((empty * 2u) << 5));
  }
}
#endif
