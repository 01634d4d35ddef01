// Texture-cache sampling: the layer a polygon's texture was decoded into,
// read exactly (the handheld's texel) or filtered.
uniform highp usampler2D uTcPoly; // 4 texels per polygon
uniform highp sampler2DArray uTc0, uTc1, uTc2, uTc3, uTc4;
#ifdef G12_HW
// The fast renderer's texel steps a pixel along x and y, set before each
// g_texture from the GPU's own interpolation.
vec2 g12Dx, g12Dy;
#endif

// A layer texel (exact) or the level-0 bilinear sample at p; arrays of
// samplers take only constant indices, hence the chain.
vec4 g12_read(uint b, vec3 p, bool exact) {
  ivec3 e = ivec3(p);
  if (b == 0u) return exact ? texelFetch(uTc0, e, 0) : textureLod(uTc0, p, 0.0);
  if (b == 1u) return exact ? texelFetch(uTc1, e, 0) : textureLod(uTc1, p, 0.0);
  if (b == 2u) return exact ? texelFetch(uTc2, e, 0) : textureLod(uTc2, p, 0.0);
  if (b == 3u) return exact ? texelFetch(uTc3, e, 0) : textureLod(uTc3, p, 0.0);
  return exact ? texelFetch(uTc4, e, 0) : textureLod(uTc4, p, 0.0);
}

// A gradient sample: the sampler's filters (mips, anisotropy) do the rest.
vec4 g12_grad(uint b, vec3 p, vec2 dx, vec2 dy) {
  if (b == 0u) return textureGrad(uTc0, p, dx, dy);
  if (b == 1u) return textureGrad(uTc1, p, dx, dy);
  if (b == 2u) return textureGrad(uTc2, p, dx, dy);
  if (b == 3u) return textureGrad(uTc3, p, dx, dy);
  return textureGrad(uTc4, p, dx, dy);
}

// False when the polygon has no layer: the caller decodes from the slots.
bool g12_sample(uint pi, uint tp, ivec2 st, out uvec4 tx) {
  uvec4 t0 = texelFetch(uTcPoly, g_at(int(pi) * 4), 0);
  if ((t0.x & 1u) == 0u) return false;
  uint b = (t0.x >> 1) & 7u;
  int layer = int(t0.x >> 16), w = int(t0.y), h = int(t0.z);
  bool rs = (tp & 0x10000u) != 0u, rt = (tp & 0x20000u) != 0u;
  vec4 v;
  if ((t0.x & 16u) == 0u) {
    int ex = g4_axis(st.x >> 4, w, rs, (tp & 0x40000u) != 0u);
    int ey = g4_axis(st.y >> 4, h, rt, (tp & 0x80000u) != 0u);
    v = g12_read(b, vec3(ex, ey, layer), true);
  } else {
    vec2 c = (vec2(st) + 0.5) / 16.0;
    if (!rs) c.x = clamp(c.x, 0.0, float(w) - 1.0 / 64.0);
    if (!rt) c.y = clamp(c.y, 0.0, float(h) - 1.0 / 64.0);
    float inv = uintBitsToFloat(t0.w);
    vec2 dx = vec2(0.0), dy = vec2(0.0);
    float W = 0.0;
    uvec4 p2 = texelFetch(uTcPoly, g_at(int(pi) * 4 + 2), 0), p3 = texelFetch(uTcPoly, g_at(int(pi) * 4 + 3), 0);
#ifdef G12_HW
    // Perspective is the interpolation's own: a fragment's w is above 0.
    dx = g12Dx * inv;
    dy = g12Dy * inv;
    W = 1.0;
#else
    // The screen gradients from the set-up planes at the pixel's centre, in
    // layer units a pixel.
    uvec4 p1 = texelFetch(uTcPoly, g_at(int(pi) * 4 + 1), 0);
    vec3 As = uintBitsToFloat(p1.xyz), At = uintBitsToFloat(p2.xyz), Aq = uintBitsToFloat(p3.xyz);
    vec3 pc = vec3(vec2(ivec2(gl_FragCoord.xy) * G_K) + float(G_K) * 0.5, 1.0);
    W = dot(Aq, pc);
    if (W > 0.0) {
      float ps = dot(As, pc) / W, pt = dot(At, pc) / W, f = float(G_K) * inv / W;
      dx = vec2(As.x - ps * Aq.x, At.x - pt * Aq.x) * f;
      dy = vec2(As.y - ps * Aq.y, At.y - pt * Aq.y) * f;
    }
#endif
    float g2 = max(dot(dx, dx), dot(dy, dy));
    if ((t0.x & 32u) != 0u && g2 <= inv * inv) {
      int ex = g4_axis(st.x >> 4, w, rs, (tp & 0x40000u) != 0u);
      int ey = g4_axis(st.y >> 4, h, rt, (tp & 0x80000u) != 0u);
      v = g12_read(b, vec3(ex, ey, layer), true);
    } else {
      // Held half a footprint (at least half a texel) inside the polygon's
      // own s and t range on repeating axes, so that the filters do not
      // reach texels the polygon never shows.
      if ((t0.x & 64u) != 0u && W > 0.0) {
        uvec2 range = uvec2(p2.w, p3.w);
        bvec2 rep = bvec2(rs, rt);
        for (int a = 0; a < 2; a++) {
          uint rw = range[a];
          if (rw == 0u || !rep[a]) continue;
          float lo = float(int(rw << 16) >> 16) / 16.0, hi = float(int(rw) >> 16) / 16.0;
          float hf = max(0.5, 0.5 * max(abs(dx[a]), abs(dy[a])) / inv);
          c[a] = hi - lo < 2.0 * hf ? (lo + hi) * 0.5 : clamp(c[a], lo + hf, hi - hf);
        }
      }
      v = g12_grad(b, vec3(c * inv, float(layer)), dx, dy);
    }
  }
  uint fmt = (tp >> 26) & 7u;
  tx.rgb = uvec3(round(clamp(v.rgb, 0.0, 1.0) * 63.0));
  tx.a = (fmt == 1u || fmt == 6u) ? uint(round(clamp(v.a, 0.0, 1.0) * 31.0)) : (v.a >= 0.5 ? 31u : 0u);
  return true;
}
