// The fast renderer at one sample: the GPU's rasteriser gives the
// fragments, and each applies the raster pass's per-pixel rules to the
// pixel's state, read and written in drawing order (framebuffer fetch, or
// an image inside fragment interlock or ordering).
in vec4 vCol;
in float vT;
in float vW;
flat in uint vFlags;
flat in int vK;
flat in vec4 vE0, vE1, vE2, vE3, vE4;

#ifdef G10_FETCH
layout(location = 0) inout uvec4 oSamp0;
#else
layout(rgba32ui, binding = 0) coherent uniform highp uimage2D uState;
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

uint g10_cov(float c) { return uint(clamp(floor((c + 0.5) * 32.0), 0.0, 31.0)); }

// Depth of a screen position's z (0..1) or w on the handheld's 24 bits.
uint g10_depth(float v, bool wbuf) {
  float d = wbuf ? min(max(v, 0.0) + 0.5, 16777215.0) : clamp(v, 0.0, 1.0) * 16777215.0 + 0.5;
  return uint(min(d, 16777215.0));
}

// True when the state changed; s is the pixel's state on entry and exit.
bool g10_main(inout uvec4 s) {
  // Derivatives before any branch: the 2 x 2 quads stay whole.
  float dzx = dFdx(gl_FragCoord.z), dzy = dFdy(gl_FragCoord.z);
  float dwx = dFdx(vW), dwy = dFdy(vW);
  vec4 dcx = dFdx(vCol), dcy = dFdy(vCol);
  float dtx = dFdx(vT), dty = dFdy(vT);

  bool wbuf = (uSwap & 2u) != 0u;
  vec4 colst = vCol;
  float tt = vT;
  float zv = wbuf ? vW : gl_FragCoord.z;
  float dvx = wbuf ? dwx : dzx, dvy = wbuf ? dwy : dzy;
  uint depth = g10_depth(zv, wbuf);
  bool edge = (vFlags & 1u) != 0u;
  uint cov = (vFlags & 2u) != 0u ? 0u : 31u;

  vec2 pp = gl_FragCoord.xy;
  vec4 E[5] = vec4[5](vE0, vE1, vE2, vE3, vE4);
  float d = 1e30;
  int near = 0;
  for (int i = 0; i < 5; i++) {
    float di = E[i].x * pp.x + E[i].y * pp.y + E[i].z;
    if (di < d) {
      d = di;
      near = i;
    }
  }
  bool sil0 = false, grown = false;
  if (d < 1.0) {
    edge = true;
    float cmin = 1e30, smin = 1e30;
    for (int i = 0; i < 5; i++) {
      float ci = E[i].x * pp.x + E[i].y * pp.y + E[i].z + 0.5 * (E[i].x + E[i].y);
      cmin = min(cmin, ci);
      if (((vFlags >> (16 + i)) & 1u) == 0u) smin = min(smin, ci);
    }
    uint ci = g10_cov(cmin), cs = g10_cov(smin);
    cov = (ci > 0u || d < -1.0 / 512.0) ? ci : cs;
    sil0 = cs == 0u;
    if (d < -1.0 / 512.0) {
      // Outside the polygon: never nearer than the polygon at its nearest
      // edge, shaded just inside that edge.
      grown = true;
      vec4 e = E[near];
      bool xs = abs(e.x) >= abs(e.y);
      vec2 st = xs ? vec2(-d / e.x, 0.0) : vec2(0.0, -d / e.y);
      vec2 in64 = xs ? vec2((1.0 / 64.0 - d) / e.x, 0.0) : vec2(0.0, (1.0 / 64.0 - d) / e.y);
      uint ed = g10_depth(zv + st.x * dvx + st.y * dvy, wbuf);
      bool innerEdge = ((vFlags >> (16 + near)) & 1u) != 0u;
      depth = min(max(depth, ed) + (innerEdge ? 0u : 256u), 16777215u);
      colst = vCol + in64.x * dcx + in64.y * dcy;
      tt = vT + in64.x * dtx + in64.y * dty;
    }
  }
  // The handheld ends a right edge's span before its coverage-0 pixel.
  if ((uDisp3d & 0x10u) != 0u && (vFlags & 3u) == 0u && sil0 && !grown && d < 1.0) return false;

  uint pi = uint(vK);
  uvec4 q0 = texelFetch(uPoly, g_at(int(pi) * 3), 0), q1 = texelFetch(uPoly, g_at(int(pi) * 3 + 1), 0);
  uint attr = q0.x;
  GPix px = g10_unpack(s);
  if (uFlat == 0u && ((attr >> 4) & 3u) != 3u && !g5_pass(attr, depth, px.depth)) return false;
  uvec3 vc = uvec3(clamp(floor((colst.rgb + 0.001) / 8.0), 0.0, 63.0));
  ivec2 sti = ivec2(floor(vec2(colst.a, tt) + 0.001));
  if (uFlat != 0u) {
    px.col = uvec4(63u, 63u, 63u, 31u);
    px.flags = edge ? PF_EDGE : 0u;
    px.cov = edge ? cov : 31u;
    px.last = pi;
    s = g10_pack(px);
    return true;
  }
  uvec2 stRange = texelFetch(uPoly, g_at(int(pi) * 3 + 2), 0).xy;
#ifdef G12_HW
  g12Dx = vec2(dcx.a, dtx) / 16.0;
  g12Dy = vec2(dcy.a, dty) / 16.0;
#endif
  uvec4 col = g_texture(attr, q0.y, q0.z, sti, uvec4(vc, q1.w), pi, q0.w, stRange);
  if (!g_plot(px, attr, col, depth, edge)) return false;
  px.cov = cov;
  px.last = pi;
  if (grown && (px.flags & PF_TRANS) == 0u) px.flags |= PF_GROWN;
  s = g10_pack(px);
  return true;
}

void main() {
#ifdef G10_FETCH
  uvec4 s = oSamp0;
  if (!g10_main(s)) discard;
  oSamp0 = s;
#else
  ivec2 p = ivec2(gl_FragCoord.xy);
#ifdef G10_ILOCK
  beginInvocationInterlockARB();
#else
  beginFragmentShaderOrderingINTEL();
#endif
  uvec4 s = imageLoad(uState, p);
  if (g10_main(s)) imageStore(uState, p, s);
#ifdef G10_ILOCK
  endInvocationInterlockARB();
#endif
#endif
}
