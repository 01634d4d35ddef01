// Display capture at N x into a bank texture (BGR555 with bit 15 the alpha
// bit, as in VRAM); K_SHOW: a bank's N x rows drawn over pass C's output.
uniform highp usampler2D kBank;
uniform uint kRows[8];
uniform int kN;

bool k_marked(int r) { return ((kRows[r >> 5] >> uint(r & 31)) & 1u) != 0u; }

#ifdef K_SHOW
uniform uint kBright;
uniform int kY0;
out vec4 oColor;

void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  int y = p.y - kY0;
  int row = int(floor((float(y) + 0.5) / float(kN)));
  if (!k_marked(row)) discard;
  uint v = texelFetch(kBank, ivec2(p.x, y), 0).r;
  uvec3 c = uvec3(v & 31u, (v >> 5) & 31u, (v >> 10) & 31u) * 2u;
  uint m = (kBright >> 14) & 3u, f = min(kBright & 31u, 16u);
  if (f != 0u && m == 1u) c = c + (((63u - c) * f) >> 4);
  if (f != 0u && m == 2u) c = c - ((c * f + 15u) >> 4);
  oColor = vec4(vec3(c << 2 | c >> 4) / 255.0, 1.0);
}

#else
uniform highp sampler2D kSrcA;
uniform highp usampler2D k3d;
uniform highp usampler2D kBank1x;
uniform int k3dScale;
uniform uint kCnt;
uniform int kRoff;
uniform int kHaveB;
out uint oCap;

void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  ivec2 d = ivec2(floor((vec2(p) + 0.5) / float(kN)));
  uint sel = (kCnt >> 29) & 3u;
  uint a = 0u, b = 0u;
  if (sel != 1u) {
    if ((kCnt & (1u << 24)) != 0u) {
      if (k3dScale != 0) {
        uvec4 t = texelFetch(k3d, k3dScale == kN ? p : p * k3dScale / kN, 0);
        a = ((t.r & 63u) >> 1) | ((t.g & 63u) >> 1) << 5 | ((t.b & 63u) >> 1) << 10 | ((t.a & 31u) != 0u ? 0x8000u : 0u);
      }
    } else {
      uvec3 v = uvec3(round(texelFetch(kSrcA, p, 0).rgb * 255.0)) >> 3;
      a = v.r | v.g << 5 | v.b << 10 | 0x8000u;
    }
  }
  if (sel != 0u && kHaveB != 0) {
    int r = (kRoff + d.y) & 255;
    b = k_marked(r) ? texelFetch(kBank, ivec2(p.x, r * kN + p.y - d.y * kN), 0).r : texelFetch(kBank1x, ivec2(d.x, r), 0).r;
  }
  if (sel == 0u) {
    oCap = a;
  } else if (sel == 1u) {
    oCap = b;
  } else {
    uint eva = min(kCnt & 31u, 16u), evb = min((kCnt >> 8) & 31u, 16u);
    uint wa = (a & 0x8000u) != 0u ? eva : 0u, wb = (b & 0x8000u) != 0u ? evb : 0u;
    uvec3 ca = uvec3(a & 31u, (a >> 5) & 31u, (a >> 10) & 31u), cb = uvec3(b & 31u, (b >> 5) & 31u, (b >> 10) & 31u);
    uvec3 c = min(uvec3(31u), (ca * wa + cb * wb + 8u) >> 4);
    oCap = c.r | c.g << 5 | c.b << 10 | ((wa > 0u || wb > 0u) ? 0x8000u : 0u);
  }
}
#endif
