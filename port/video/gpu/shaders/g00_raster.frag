// Pass R: one fragment per output pixel holds its k x k samples, starts
// from the clear and visits the polygons of its bin in drawing order.
#if G_K == 1
out uvec4 oSamp0;
#else
out uvec2 oSamp[G_S];
#endif

void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  int sx = p.x * G_K, sy = p.y * G_K;
  GPix px[G_S];
  for (int j = 0; j < G_K; j++)
    for (int i = 0; i < G_K; i++) px[j * G_K + i] = g_clear(ivec2(sx + i, sy + j));
  uvec2 bin = texelFetch(uBand, g_at((sy / uBandRows) * uTilesX + sx / uTileW), 0).xy;
  bool wbuf = (uSwap & 2u) != 0u;
  for (uint e = 0u; e < bin.y; e++) {
    uvec4 le = texelFetch(uList, g_at(int(bin.x + e)), 0);
    uint attr = le.y;
    int rlo = int(le.w & 0xFFFFu), rhi = int(le.w >> 16);
    int base = int(le.z) - 1048576;
    bool early = uFlat == 0u && ((attr >> 4) & 3u) != 3u;
    int shadeRec = -1;
    bool clampf = G_K > 1;
    bool covd[G_S];
    uint dep[G_S], ec[G_S];
    bool any = false;
    for (int j = 0; j < G_K; j++) {
      for (int i = 0; i < G_K; i++) covd[j * G_K + i] = false;
      int row = sy + j;
      if (row < rlo || row > rhi) continue;
      int r = base + row;
      uvec4 t0 = g3_rec(r, 0);
      float xs = g3_f(t0.x), xe = g3_f(t0.y);
      if (xe < float(sx) || xs > float(sx + G_K - 1)) continue;
      uvec4 t1 = g3_rec(r, 1), t4 = g3_rec(r, 4);
      uint flags = uint(g3_f(t4.z));
      bool aa = (flags & RF_AA) != 0u;
      if (shadeRec < 0) {
        shadeRec = r;
        clampf = clampf || aa;
      }
      // The inner run: no edge flag or partial coverage there.
      bool inner = false;
#ifndef R_LITE
      if ((uExp & 1u) == 0u)
#endif
      {
        uvec4 t10 = g3_rec(r, 10);
        inner = float(sx) >= g3_f(t10.z) && float(sx + G_K - 1) <= g3_f(t10.w);
      }
      if (inner && (flags & RF_WIRE) != 0u) continue;
      float x0 = g3_f(t4.w);
      for (int i = 0; i < G_K; i++) {
        int x = sx + i, si = j * G_K + i;
        if (float(x) < xs || float(x) > xe) continue;
        if (early && !wbuf) {
          // A float estimate within 4 of the exact depth skips hidden samples.
          float da = g3_f(t1.z) + (g3_f(t1.w) - g3_f(t1.z)) * ((float(x) - x0) / g3_f(t0.w));
          float diff = da - float(px[si].depth);
          if ((attr & 0x4000u) != 0u ? abs(diff) > 520.0 : diff > 8.0) continue;
        }
        uint d = g3_depth(r, t0, t1, x0, aa, x, wbuf);
        if (early && !g5_pass(attr, d, px[si].depth)) continue;
        uint c = inner ? ((flags & RF_COV0) != 0u ? 0u : 31u) | ((flags & RF_ALLEDGE) != 0u ? 256u : 0u)
                       : g3_edge(r, flags, x);
        if (c == 0xFFFFFFFFu) continue;
        covd[si] = true;
        dep[si] = d;
        ec[si] = c;
        any = true;
      }
    }
    if (!any) continue;
    uint pi = le.x;
    if (uFlat != 0u) {
      for (int s = 0; s < G_S; s++) {
        if (!covd[s]) continue;
        bool edge = (ec[s] & 256u) != 0u;
        px[s].col = uvec4(63u, 63u, 63u, 31u);
        px[s].flags = edge ? PF_EDGE : 0u;
        px[s].cov = edge ? (ec[s] & 255u) : 31u;
        px[s].last = pi;
      }
      continue;
    }
    uvec4 q0 = texelFetch(uPoly, g_at(int(pi) * 3), 0), q1 = texelFetch(uPoly, g_at(int(pi) * 3 + 1), 0);
    uvec3 vc;
    ivec2 st;
    g3_shade(shadeRec, sx, clampf, vc, st);
    uvec2 stRange = texelFetch(uPoly, g_at(int(pi) * 3 + 2), 0).xy;
    uvec4 col = g_texture(attr, q0.y, q0.z, st, uvec4(vc, q1.w), pi, q0.w, stRange);
    for (int s = 0; s < G_S; s++) {
      if (!covd[s]) continue;
      bool edge = (ec[s] & 256u) != 0u;
      if (g_plot(px[s], attr, col, dep[s], edge)) {
        px[s].cov = edge ? (ec[s] & 255u) : 31u;
        px[s].last = pi;
      }
    }
  }
#if G_K == 1
  GPix o = px[0];
  oSamp0 = uvec4(o.depth, o.oid | (o.tid << 8) | (o.flags << 16) | (o.cov << 24),
                 o.col.r | (o.col.g << 8) | (o.col.b << 16) | (o.col.a << 24), o.last);
#else
  bool edgeAny = false, alike = true;
  for (int s = 0; s < G_S; s++) {
    edgeAny = edgeAny || (px[s].flags & PF_EDGE) != 0u;
    alike = alike && px[s].col == px[0].col && px[s].flags == px[0].flags && px[s].oid == px[0].oid;
  }
  if ((px[0].flags & PF_EDGE) != 0u && (uDisp3d & 0x30u) != 0u) alike = false;
  if (alike && (uDisp3d & 0x80u) != 0u && (px[0].flags & PF_FOG) != 0u)
    for (int s = 1; s < G_S; s++) alike = alike && (px[s].depth >> 9) == (px[0].depth >> 9);
  for (int s = 0; s < G_S; s++) {
    uint x = px[s].depth | (px[s].oid << 24);
    if (s == 0) x |= (edgeAny ? 1u << 30 : 0u) | (alike ? 1u << 31 : 0u);
    oSamp[s] = uvec2(x, px[s].col.r | (px[s].col.g << 6) | (px[s].col.b << 12) | (px[s].col.a << 18) |
                            ((px[s].flags & 7u) << 23) | (((px[s].flags >> 4) & 1u) << 26) | (px[s].cov << 27));
  }
#endif
}
