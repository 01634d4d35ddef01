// A 2D upscaling style's analysis at 1x: one info texel per handheld pixel
// of both screens (rows 0-191 engine A, 192-383 engine B).
uniform highp usampler2D uUpPlan;
uniform highp usampler2D uUpSrc;
uniform highp usampler2D uUpInfo1;
out uvec4 oInfo;

// What the styles compare: the plan's picture, the 3D sentinel where the 3D
// layer lies on top, or the 1x line; neighbours clamped within the screen.
uint up_key(ivec2 p, int base) {
  p = clamp(p, ivec2(0), ivec2(255, 191));
  if (base == 0 && cCompose != 0u) {
    uvec2 pl = texelFetch(uUpPlan, p, 0).xy;
    uint rank = (pl.x >> 24) & 3u;
    if (rank == 0u || cHave3d == 0u) return pl.x & 0x3F3F3Fu;
    if (rank == 1u) return 0x7F000000u;
    return (pl.y & 0x3F3F3Fu) | 1u << 30;
  }
  return texelFetch(uUpSrc, ivec2(p.x, p.y + base), 0).r & 0x3F3F3Fu;
}

void main() {
  ivec2 g = ivec2(gl_FragCoord.xy);
  int base = g.y >= 192 ? 192 : 0;
  ivec2 p = ivec2(g.x, g.y - base);
  uint E = up_key(p, base);
#if defined(UP_SCALE2X)
  uint q = up_scale2x(E, up_key(p + ivec2(0, -1), base), up_key(p + ivec2(-1, 0), base),
                      up_key(p + ivec2(1, 0), base), up_key(p + ivec2(0, 1), base));
  oInfo = uvec4(q, E, 0u, 0u);
#elif defined(UP_MMPX)
  uint k[49];
  for (int j = 0; j < 7; j++)
    for (int i = 0; i < 7; i++) k[j * 7 + i] = up_key(p + ivec2(i - 3, j - 3), base);
  uvec4 n = up_mmpx(k);
  oInfo = uvec4(up_code(up_nb(n.x)) | up_code(up_nb(n.y)) << 6 | up_code(up_nb(n.z)) << 12 | up_code(up_nb(n.w)) << 18,
                0u, 0u, E);
#elif defined(UP_MMPX2)
  // The 2x picture around p's four 2x pixels (2x columns 2 p.x - 3 to 2 p.x + 4
  // and rows alike, clamped to the screen's 512 x 384): each shows the
  // handheld pixel the first stage picked for it.
  ivec2 h[64];
  uint kk[64];
  for (int j = 0; j < 8; j++)
    for (int i = 0; i < 8; i++) {
      ivec2 X = clamp(2 * p + ivec2(i - 3, j - 3), ivec2(0), ivec2(511, 383));
      ivec2 hp = X >> 1;
      uint first = texelFetch(uUpInfo1, ivec2(hp.x, hp.y + base), 0).x;
      ivec2 at = clamp(hp + up_uncode((first >> uint(6 * ((X.x & 1) + 2 * (X.y & 1)))) & 63u), ivec2(0), ivec2(255, 191));
      h[j * 8 + i] = at;
      kk[j * 8 + i] = up_key(at, base);
    }
  uvec3 cells = uvec3(0u);
  for (int q = 0; q < 4; q++) {
    int qi = q & 1, qj = q >> 1;
    uint k[49];
    for (int j = 0; j < 7; j++)
      for (int i = 0; i < 7; i++) k[j * 7 + i] = kk[(qj + j) * 8 + qi + i];
    uvec4 n = up_mmpx(k);
    for (int c = 0; c < 4; c++) {
      ivec2 o = up_nb(c == 0 ? n.x : c == 1 ? n.y : c == 2 ? n.z : n.w);
      ivec2 at = h[(qj + 3 + o.y) * 8 + qi + 3 + o.x];
      int cell = (2 * qj + (c >> 1)) * 4 + 2 * qi + (c & 1);
      uint code = up_code(at - p);
      int b = 6 * cell, w = b >> 5, s = b & 31;
      if (w == 0) cells.x |= code << uint(s); else if (w == 1) cells.y |= code << uint(s); else cells.z |= code << uint(s);
      if (s > 26) {
        if (w == 0) cells.y |= code >> uint(32 - s); else cells.z |= code >> uint(32 - s);
      }
    }
  }
  oInfo = uvec4(cells, E);
#else
  oInfo = uvec4(0u, E, 0u, E);
#endif
}
