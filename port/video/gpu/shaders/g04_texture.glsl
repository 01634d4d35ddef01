// Texture sampling from the raw slots, decoded as the 3D engine does, and the
// texture blend.
uniform highp usampler2D uTex;    // 131,072 words: the texture slots
uniform highp usampler2D uTexPal; // 24,576 palette words, then 16 of the toon table

uint g4_byte(uint a) {
  a &= 0x7FFFFu;
  uint w = texelFetch(uTex, g_at(int(a >> 2)), 0).r;
  return (w >> ((a & 3u) * 8u)) & 0xFFu;
}

uint g4_half(uint a) {
  a &= 0x7FFFEu;
  uint w = texelFetch(uTex, g_at(int(a >> 2)), 0).r;
  return (w >> ((a & 2u) * 8u)) & 0xFFFFu;
}

uint g4_pal(uint a) {
  a &= 0x1FFFEu;
  if (a >= 0x18000u) return 0u;
  uint w = texelFetch(uTexPal, g_at(int(a >> 2)), 0).r;
  return (w >> ((a & 2u) * 8u)) & 0xFFFFu;
}

uint g4_toon(uint i) {
  uint w = texelFetch(uTexPal, g_at(24576 + int(i >> 1)), 0).r;
  return (w >> ((i & 1u) * 16u)) & 0xFFFFu;
}

uint g4_w6(uint c) { return c > 0u ? c * 2u + 1u : 0u; }

uvec3 g4_rgb(uint c) { return uvec3(g4_w6(c & 31u), g4_w6((c >> 5) & 31u), g4_w6((c >> 10) & 31u)); }

int g4_axis(int v, int size, bool rep, bool flip) {
  if (!rep) return clamp(v, 0, size - 1);
  int m = v & (size - 1);
  if (flip && (v & size) != 0) m = size - 1 - m;
  return m;
}

// The texel at (s, t) in 12.4: r6, g6, b6, a5.
uvec4 g4_sample(uint tp, uint pb, int s, int t) {
  uint fmt = (tp >> 26) & 7u;
  if (fmt == 0u) return uvec4(0u);
  int w = 8 << int((tp >> 20) & 7u);
  int h = 8 << int((tp >> 23) & 7u);
  int x = g4_axis(s >> 4, w, (tp & 0x10000u) != 0u, (tp & 0x40000u) != 0u);
  int y = g4_axis(t >> 4, h, (tp & 0x20000u) != 0u, (tp & 0x80000u) != 0u);
  uint i = uint(y * w + x);
  uint base = (tp & 0xFFFFu) * 8u;
  bool c0 = (tp & 0x20000000u) != 0u;
  if (fmt == 1u) {
    uint b = g4_byte(base + i);
    uint a = b >> 5;
    return uvec4(g4_rgb(g4_pal(pb * 16u + (b & 31u) * 2u)), a * 4u + a / 2u);
  }
  if (fmt == 2u) {
    uint v = (g4_byte(base + i / 4u) >> ((i & 3u) * 2u)) & 3u;
    return uvec4(g4_rgb(g4_pal(pb * 8u + v * 2u)), c0 && v == 0u ? 0u : 31u);
  }
  if (fmt == 3u) {
    uint v = (g4_byte(base + i / 2u) >> ((i & 1u) * 4u)) & 15u;
    return uvec4(g4_rgb(g4_pal(pb * 16u + v * 2u)), c0 && v == 0u ? 0u : 31u);
  }
  if (fmt == 4u) {
    uint v = g4_byte(base + i);
    return uvec4(g4_rgb(g4_pal(pb * 16u + v * 2u)), c0 && v == 0u ? 0u : 31u);
  }
  if (fmt == 6u) {
    uint b = g4_byte(base + i);
    return uvec4(g4_rgb(g4_pal(pb * 16u + (b & 7u) * 2u)), b >> 3);
  }
  if (fmt == 7u) {
    uint c = g4_half(base + i * 2u);
    return uvec4(g4_rgb(c), (c & 0x8000u) != 0u ? 31u : 0u);
  }
  // 4x4 compressed.
  uint blk = uint((y >> 2) * (w >> 2) + (x >> 2));
  uint v = (g4_byte(base + blk * 4u + uint(y & 3)) >> (uint(x & 3) * 2u)) & 3u;
  uint pw = g4_half(0x20000u + ((base & 0x1FFFFu) >> 1) + ((base & 0x40000u) != 0u ? 0x10000u : 0u) + blk * 2u);
  uint off = pb * 16u + (pw & 0x3FFFu) * 4u;
  uint mode = pw >> 14;
  if (mode == 0u || mode == 2u) {
    if (mode == 0u && v == 3u) return uvec4(0u);
    return uvec4(g4_rgb(g4_pal(off + v * 2u)), 31u);
  }
  if (v < 2u) return uvec4(g4_rgb(g4_pal(off + v * 2u)), 31u);
  if (mode == 1u && v == 3u) return uvec4(0u);
  uint a = g4_pal(off), b = g4_pal(off + 2u);
  uvec3 ca = uvec3(a & 31u, (a >> 5) & 31u, (a >> 10) & 31u);
  uvec3 cb = uvec3(b & 31u, (b >> 5) & 31u, (b >> 10) & 31u);
  uvec3 m;
  if (mode == 1u) m = (ca + cb) / 2u;
  else if (v == 2u) m = (5u * ca + 3u * cb) / 8u;
  else m = (3u * ca + 5u * cb) / 8u;
  return uvec4(g4_w6(m.r), g4_w6(m.g), g4_w6(m.b), 31u);
}

// The texture blend of a polygon (attr, textured) with the pixel colour col.
uvec4 g_texture_blend(uint attr, uint tp, uvec4 tx, uvec4 col) {
  uint mode = (attr >> 4) & 3u;
  if (((tp >> 26) & 7u) == 0u) {
    if (mode == 2u) tx = uvec4(63u, 63u, 63u, 31u);
    else return col;
  } else if ((uDisp3d & 1u) == 0u) {
    return col;
  }
  if (mode == 0u)
    return uvec4(((tx.rgb + 1u) * (col.rgb + 1u) - 1u) / 64u, ((tx.a + 1u) * (col.a + 1u) - 1u) / 32u);
  if (mode == 1u || mode == 3u) {
    if (tx.a == 0u) return col;
    if (tx.a == 31u) return uvec4(tx.rgb, col.a);
    return uvec4((tx.rgb * tx.a + col.rgb * (31u - tx.a)) / 32u, col.a);
  }
  uvec3 toon = g4_rgb(g4_toon((col.r >> 1) & 31u));
  uvec3 rgb;
  if ((uDisp3d & 2u) == 0u) rgb = ((tx.rgb + 1u) * (toon + 1u) - 1u) / 64u;
  else rgb = min(((tx.rgb + 1u) * (col.r + 1u) - 1u) / 64u + toon, uvec3(63u));
  uint ta = tx.a * 2u + (tx.a > 0u ? 1u : 0u), ca = col.a * 2u + (col.a > 0u ? 1u : 0u);
  return uvec4(rgb, (((ta + 1u) * (ca + 1u) - 1u) / 64u) >> 1);
}

#ifdef G_TEXCACHE
bool g12_sample(uint pi, uint tp, ivec2 st, out uvec4 tx);
#endif

#ifdef G_FILTER
// Bilinear from the slots: four taps around (s - 8, t - 8), held inside the
// polygon's own s and t range on repeating axes.
uvec4 g4_filtered(uint tp, uint pb, ivec2 st, uvec2 range) {
  bvec2 rep = bvec2((tp & 0x10000u) != 0u, (tp & 0x20000u) != 0u);
  for (int a = 0; a < 2; a++) {
    uint rw = range[a];
    int lo = int(rw << 16) >> 16, hi = int(rw) >> 16;
    if (rw == 0u || !rep[a]) continue;
    st[a] = hi - lo < 16 ? (lo + hi) / 2 : clamp(st[a], lo + 8, hi - 8);
  }
  uvec4 nearest = g4_sample(tp, pb, st.x, st.y);
  uint fmt = (tp >> 26) & 7u;
  bool soft = fmt == 1u || fmt == 6u;
  if (!soft && nearest.a == 0u) return nearest;
  ivec2 b = st - 8;
  ivec2 f = b & 15, t0 = b >> 4;
  uvec3 sum = uvec3(0u);
  uint total = 0u, asum = 0u;
  for (int i = 0; i < 4; i++) {
    ivec2 d = ivec2(i & 1, i >> 1);
    uint w = uint((d.x == 1 ? f.x : 16 - f.x) * (d.y == 1 ? f.y : 16 - f.y));
    uvec4 tx = g4_sample(tp, pb, (t0.x + d.x) << 4, (t0.y + d.y) << 4);
    uint k = soft ? w * tx.a : (tx.a == 0u ? 0u : w);
    sum += k * tx.rgb;
    total += k;
    asum += w * tx.a;
  }
  if (total == 0u) return nearest;
  return uvec4((sum + total / 2u) / total, soft ? (asum + 128u) >> 8 : 31u);
}
#endif

// The texel polygon pi (flags qf, s and t range) reads at (s, t) and its
// blend with col.
uvec4 g_texture(uint attr, uint tp, uint pb, ivec2 st, uvec4 col, uint pi, uint qf, uvec2 range) {
  uvec4 tx = uvec4(0u);
  if (((tp >> 26) & 7u) != 0u) {
#ifdef G_FILTER
    if (uFilter != 0u && (qf & QF_SPRITE) == 0u) tx = g4_filtered(tp, pb, st, range);
    else tx = g4_sample(tp, pb, st.x, st.y);
#else
#ifdef G_TEXCACHE
    if ((qf & QF_SPRITE) != 0u || !g12_sample(pi, tp, st, tx)) tx = g4_sample(tp, pb, st.x, st.y);
#else
    tx = g4_sample(tp, pb, st.x, st.y);
#endif
#endif
  }
  return g_texture_blend(attr, tp, tx, col);
}
