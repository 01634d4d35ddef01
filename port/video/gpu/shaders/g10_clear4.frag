// The fast renderer's clear at four samples: all four start as the clear or
// the rear plane at the pixel's first sample.
out uvec4 oS[4];

void main() {
  GPix o = g_clear(2 * ivec2(gl_FragCoord.xy));
  uvec4 v = uvec4(o.depth, o.oid | (o.tid << 8) | (o.flags << 16) | (o.cov << 24),
                  o.col.r | (o.col.g << 8) | (o.col.b << 16) | (o.col.a << 24), o.last);
  for (int i = 0; i < 4; i++) oS[i] = v;
}
