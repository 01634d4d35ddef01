// The fast renderer at four samples: one fragment per output pixel and
// triangle decides its four samples on the integer edges (the GPU's
// top-left rule on the 2N grid), grows top and left polygon edges, and
// applies the raster pass's per-pixel rules to each sample's state.
flat in ivec3 vA, vB, vC;
flat in ivec2 vG0;
flat in ivec4 vBox;
flat in vec3 vZ, vQ, vR, vGr, vBl, vS, vT;
flat in uint vFlags;
flat in int vK;
flat in vec4 vE0, vE1, vE2;

#ifdef G10_FETCH
layout(location = 0) inout uvec4 oS0;
layout(location = 1) inout uvec4 oS1;
layout(location = 2) inout uvec4 oS2;
layout(location = 3) inout uvec4 oS3;
#else
layout(rgba32ui, binding = 0) coherent uniform highp uimage2DArray uState;
#endif
#ifdef G10_ILOCK
layout(pixel_interlock_ordered) in;
#endif

GPix g10_unpack(uvec4 v) {
  GPix p;
  p.depth = v.x;
  p.oid = v.y & 255u;
  p.tid = (v.y >> 8) & 255u;
  p.flags = (v.y >> 16) & 255u;
  p.cov = v.y >> 24;
  p.col = uvec4(v.z & 255u, (v.z >> 8) & 255u, (v.z >> 16) & 255u, v.z >> 24);
  p.last = v.w;
  return p;
}

uvec4 g10_pack(GPix o) {
  return uvec4(o.depth, o.oid | (o.tid << 8) | (o.flags << 16) | (o.cov << 24),
               o.col.r | (o.col.g << 8) | (o.col.b << 16) | (o.col.a << 24), o.last);
}

float g10_at(vec3 pl, vec2 r) { return pl.x + pl.y * r.x + pl.z * r.y; }

uint g10_depth(vec2 r, bool wbuf) {
  if (wbuf) {
    float q = g10_at(vQ, r);
    return q > 0.0 ? uint(min(1.0 / q + 0.5, 16777215.0)) : 16777215u;
  }
  return uint(clamp(g10_at(vZ, r) + 0.5, 0.0, 16777215.0));
}

bool g10_tl(int a, int b) { return a > 0 || (a == 0 && b > 0); }

// The four samples' states on entry and exit; true when any changed.
bool g10_main(inout uvec4 s[4]) {
  ivec2 P = ivec2(gl_FragCoord.xy);
  vec4 E[3] = vec4[3](vE0, vE1, vE2);
  int n = int((vFlags >> 4) & 15u), t = int(vFlags >> 8);
  bool filled = (vFlags & 7u) == 0u, sliver = (vFlags & 4u) != 0u;
  bool wbuf = (uSwap & 2u) != 0u;
  bool hit[4], grown[4];
  bool any = false;
  for (int i = 0; i < 4; i++) {
    ivec2 r = 4 * P + 1 + 2 * ivec2(i & 1, i >> 1) - vG0;
    bool in3 = true;
    for (int j = 0; j < 3; j++) {
      int e = vA[j] * r.x + vB[j] * r.y + vC[j];
      in3 = in3 && (e > 0 || (e == 0 && g10_tl(vA[j], vB[j])));
    }
    grown[i] = false;
    hit[i] = in3 && !sliver;
    if (sliver) grown[i] = in3;
    if (!in3 && filled && n > 0) {
      // Within every polygon edge's reach, inside the fan's own inner
      // edges and inside the polygon's box.
      vec2 sp = vec2(r + vG0) * 0.5;
      bool ok = r.x >= vBox.x && r.x <= vBox.y && r.y >= vBox.z && r.y <= vBox.w;
      for (int j = 0; j < 3; j++) {
        float d = E[j].x * sp.x + E[j].y * sp.y + E[j].z;
        bool tl = E[j].x > 0.0 || (E[j].x == 0.0 && E[j].y > 0.0);
        float reach = !tl ? 0.0 : abs(E[j].y) > abs(E[j].x) ? 7.0 / 8.0 : 63.0 / 64.0;
        ok = ok && d >= -reach;
      }
      if (t != 1) ok = ok && vA[0] * r.x + vB[0] * r.y + vC[0] >= 0;
      if (t + 2 != n) ok = ok && vA[2] * r.x + vB[2] * r.y + vC[2] >= 0;
      grown[i] = ok;
    }
    any = any || hit[i] || grown[i];
  }
  if (!any) return false;

  uint pi = uint(vK);
  uvec4 q0 = texelFetch(uPoly, g_at(int(pi) * 3), 0), q1 = texelFetch(uPoly, g_at(int(pi) * 3 + 1), 0);
  uint attr = q0.x;
  GPix px[4];
  uint dep[4];
  bool early = uFlat == 0u && ((attr >> 4) & 3u) != 3u, pass = false;
  for (int i = 0; i < 4; i++) {
    px[i] = g10_unpack(s[i]);
    ivec2 r = 4 * P + 1 + 2 * ivec2(i & 1, i >> 1) - vG0;
    dep[i] = g10_depth(vec2(r), wbuf);
    if (grown[i]) {
      // Never nearer than the polygon at its nearest edge.
      vec2 sp = vec2(r + vG0) * 0.5;
      float d = 1e30;
      vec4 e = E[0];
      for (int j = 0; j < 3; j++) {
        float dj = E[j].x * sp.x + E[j].y * sp.y + E[j].z;
        if (dj < d) {
          d = dj;
          e = E[j];
        }
      }
      vec2 st = abs(e.x) >= abs(e.y) ? vec2(-d / e.x, 0.0) : vec2(0.0, -d / e.y);
      uint ed = g10_depth(vec2(r) + 2.0 * st, wbuf);
      dep[i] = min(max(dep[i], ed) + 256u, 16777215u);
    }
    if ((hit[i] || grown[i]) && g5_pass(attr, dep[i], px[i].depth)) pass = true;
  }
  if (early && !pass) return false;

  // Shaded once per output pixel, at sample 0.
  vec2 r0 = vec2(4 * P + 1 - vG0);
  float q = g10_at(vQ, r0);
  q = q != 0.0 ? q : 1.0;
  vec3 cv = vec3(g10_at(vR, r0), g10_at(vGr, r0), g10_at(vBl, r0)) / q;
  uvec3 vc = uvec3(clamp(floor((cv + 0.001) / 8.0), 0.0, 63.0));
  vec2 st = vec2(g10_at(vS, r0), g10_at(vT, r0)) / q;
  ivec2 sti = ivec2(floor(st + 0.001));
  uvec4 col = uvec4(63u, 63u, 63u, 31u);
  if (uFlat == 0u) {
    uvec2 stRange = texelFetch(uPoly, g_at(int(pi) * 3 + 2), 0).xy;
#ifdef G12_HW
    // Texel steps an output pixel (four units of the planes' grid) at
    // sample 0, where s and t were taken.
    g12Dx = vec2(vS.y - st.x * vQ.y, vT.y - st.y * vQ.y) * (4.0 / (16.0 * q));
    g12Dy = vec2(vS.z - st.x * vQ.z, vT.z - st.y * vQ.z) * (4.0 / (16.0 * q));
#endif
    col = g_texture(attr, q0.y, q0.z, sti, uvec4(vc, q1.w), pi, q0.w, stRange);
  }
  bool changed = false;
  for (int i = 0; i < 4; i++) {
    if (!hit[i] && !grown[i]) continue;
    vec2 sp = (vec2(4 * P + 1 + 2 * ivec2(i & 1, i >> 1))) * 0.5;
    float d = 1e30, c = 1e30;
    for (int j = 0; j < 3; j++) {
      float dj = E[j].x * sp.x + E[j].y * sp.y + E[j].z;
      d = min(d, dj);
      if (E[j].x != 0.0) c = min(c, dj);
    }
    bool edge = (vFlags & 1u) != 0u || d < 1.0;
    uint cov = c < 1.0 ? uint(round(clamp(c + 0.5, 0.0, 1.0) * 31.0)) : ((vFlags & 2u) != 0u ? 0u : 31u);
    if (uFlat != 0u) {
      px[i].col = col;
      px[i].flags = edge ? PF_EDGE : 0u;
      px[i].cov = edge ? cov : 31u;
      px[i].last = pi;
    } else {
      if (!g_plot(px[i], attr, col, dep[i], edge)) continue;
      px[i].cov = cov;
      px[i].last = pi;
      if (grown[i] && (px[i].flags & PF_TRANS) == 0u) px[i].flags |= PF_GROWN;
    }
    s[i] = g10_pack(px[i]);
    changed = true;
  }
  return changed;
}

void main() {
#ifdef G10_FETCH
  uvec4 s[4] = uvec4[4](oS0, oS1, oS2, oS3);
  if (!g10_main(s)) discard;
  oS0 = s[0];
  oS1 = s[1];
  oS2 = s[2];
  oS3 = s[3];
#else
  ivec2 p = ivec2(gl_FragCoord.xy);
#ifdef G10_ILOCK
  beginInvocationInterlockARB();
#else
  beginFragmentShaderOrderingINTEL();
#endif
  uvec4 s[4], o[4];
  for (int i = 0; i < 4; i++) s[i] = o[i] = imageLoad(uState, ivec3(p, i));
  if (g10_main(s))
    for (int i = 0; i < 4; i++)
      if (s[i] != o[i]) imageStore(uState, ivec3(p, i), s[i]);
#ifdef G10_ILOCK
  endInvocationInterlockARB();
#endif
#endif
}
