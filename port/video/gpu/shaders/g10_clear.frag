// The fast renderer's clear at one sample: every pixel state as the clear
// or the rear plane gives it. Also the probe's program: its last-polygon
// word of all ones marks a filled pixel.
out uvec4 oSamp0;

void main() {
  GPix o = g_clear(ivec2(gl_FragCoord.xy));
  oSamp0 = uvec4(o.depth, o.oid | (o.tid << 8) | (o.flags << 16) | (o.cov << 24),
                 o.col.r | (o.col.g << 8) | (o.col.b << 16) | (o.col.a << 24), o.last);
}
