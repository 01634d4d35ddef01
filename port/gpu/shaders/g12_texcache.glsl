// Texture-cache sampling: the layer a polygon's texture was decoded into,
// read exactly (the handheld's texel) or filtered.
uniform highp usampler2D uTcPoly; // 4 texels per polygon
uniform highp sampler2DArray uTc0, uTc1, uTc2, uTc3, uTc4;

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

// False when the polygon has no layer: the caller decodes from the slots.
bool g12_sample(uint pi, uint tp, ivec2 st, out uvec4 tx) {
  uvec4 t0 = texelFetch(uTcPoly, g_at(int(pi) * 4), 0);
  if ((t0.x & 1u) == 0u) return false;
  uint b = (t0.x >> 1) & 7u;
  int layer = int(t0.x >> 16), w = int(t0.y), h = int(t0.z);
  bool rs = (tp & 0x10000u) != 0u, rt = (tp & 0x20000u) != 0u;
  vec4 v;
  if ((t0.x & 16u) == 0u || (t0.x & 32u) != 0u) {
    int ex = g4_axis(st.x >> 4, w, rs, (tp & 0x40000u) != 0u);
    int ey = g4_axis(st.y >> 4, h, rt, (tp & 0x80000u) != 0u);
    v = g12_read(b, vec3(ex, ey, layer), true);
  } else {
    // Bilinear at level 0: the layer's own wrap does the rest.
    vec2 c = (vec2(st) + 0.5) / 16.0;
    if (!rs) c.x = clamp(c.x, 0.0, float(w) - 1.0 / 64.0);
    if (!rt) c.y = clamp(c.y, 0.0, float(h) - 1.0 / 64.0);
    v = g12_read(b, vec3(c * uintBitsToFloat(t0.w), float(layer)), false);
  }
  uint fmt = (tp >> 26) & 7u;
  tx.rgb = uvec3(round(clamp(v.rgb, 0.0, 1.0) * 63.0));
  tx.a = (fmt == 1u || fmt == 6u) ? uint(round(clamp(v.a, 0.0, 1.0) * 31.0)) : (v.a >= 0.5 ? 31u : 0u);
  return true;
}
