// The fast renderer's four sample texels of a pixel into the raster pass's
// four-sample layers, with its edge and alike marks on sample 0.
uniform highp usampler2DArray uHw;
out uvec2 oL[4];

void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  uvec4 v[4];
  for (int i = 0; i < 4; i++) v[i] = texelFetch(uHw, ivec3(p, i), 0);
  bool edgeAny = false, alike = true;
  uint f0 = (v[0].y >> 16) & 255u;
  for (int i = 0; i < 4; i++) {
    uint f = (v[i].y >> 16) & 255u;
    edgeAny = edgeAny || (f & PF_EDGE) != 0u;
    alike = alike && v[i].z == v[0].z && f == f0 && (v[i].y & 63u) == (v[0].y & 63u);
  }
  if (edgeAny && (uDisp3d & 0x30u) != 0u) alike = false;
  if (alike && (uDisp3d & 0x80u) != 0u && (f0 & PF_FOG) != 0u)
    for (int i = 1; i < 4; i++) alike = alike && (v[i].x >> 9) == (v[0].x >> 9);
  for (int i = 0; i < 4; i++) {
    uint f = (v[i].y >> 16) & 255u, c = v[i].z;
    uint x = (v[i].x & 0xFFFFFFu) | ((v[i].y & 63u) << 24);
    if (i == 0) x |= (edgeAny ? 1u << 30 : 0u) | (alike ? 1u << 31 : 0u);
    oL[i] = uvec2(x, (c & 63u) | (((c >> 8) & 63u) << 6) | (((c >> 16) & 63u) << 12) | (((c >> 24) & 31u) << 18) |
                         ((f & 7u) << 23) | (((f >> 4) & 1u) << 26) | ((v[i].y >> 24) << 27));
  }
}
