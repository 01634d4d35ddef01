// The raster pass until its polygons are drawn: every sample holds the clear.
#if G_K == 1
out uvec4 oSamp0;
#else
out uvec2 oSamp[G_S];
#endif
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
#if G_K == 1
  GPix px = g_clear(p);
  oSamp0 = uvec4(px.depth, px.oid | (px.tid << 8) | (px.flags << 16) | (px.cov << 24),
                 px.col.r | (px.col.g << 8) | (px.col.b << 16) | (px.col.a << 24), px.last);
#else
  for (int j = 0; j < G_K; j++)
    for (int i = 0; i < G_K; i++) {
      GPix px = g_clear(p * G_K + ivec2(i, j));
      oSamp[j * G_K + i] = uvec2(px.depth | (px.oid << 24),
                                 px.col.r | (px.col.g << 6) | (px.col.b << 12) | (px.col.a << 18) |
                                     ((px.flags & 7u) << 23) | (px.cov << 27));
    }
#endif
}
