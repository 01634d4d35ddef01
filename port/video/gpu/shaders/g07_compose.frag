// Pass C. C_PLAN: engine A's 2D decisions once per handheld pixel, written
// as a plan. Otherwise: both screens at N x, the plan finished with the 3D
// layer, the other pictures from the 1x lines; with an UP_ style the
// handheld pixel each output pixel shows comes from the style's info.
uniform highp usampler2D cStage;
uniform highp usampler2D cPlan;
uniform highp usampler2D cSrc1x;
uniform highp usampler2D c3d;
uniform highp sampler2D cSmaa;
uniform highp usampler2D cUpInfo;
uniform highp usampler2D cCapBank;

uvec3 c_ch(uint c) { return uvec3(c & 63u, (c >> 8) & 63u, (c >> 16) & 63u); }
uint c_pk(uvec3 v) { return v.r | v.g << 8 | v.b << 16; }
uint c_to6(uint c) { return (c & 31u) << 1 | ((c >> 5) & 31u) << 9 | ((c >> 10) & 31u) << 17; }
uvec3 c_alpha(uvec3 a, uvec3 b, uint wa, uint wb) { return min(uvec3(63u), (a * wa + b * wb + 8u) >> 4); }
uvec3 c_bright(uvec3 c, uint y) { return c + (((63u - c) * y + 8u) >> 4); }
uvec3 c_dark(uvec3 c, uint y) { return c - ((c * y + 7u) >> 4); }
bool c_mb_none() { uint m = (cBright >> 14) & 3u; return (cBright & 31u) == 0u || m == 0u || m == 3u; }
uvec3 c_mb(uvec3 v) {
  if (c_mb_none()) return v;
  uint f = min(cBright & 31u, 16u);
  if (((cBright >> 14) & 3u) == 1u) return v + (((63u - v) * f) >> 4);
  return v - ((v * f + 15u) >> 4);
}

#ifdef C_PLAN
out uvec2 oPlan;

const int K_OBJ = 4;
const int K_BD = 5;
const uint K_NONE = 255u;

// How the top layer meets the second (-1 none): 0 none, 1 alpha, 2 brighten,
// 3 darken, with the alpha weights.
int c_effect(int top, int sec, uint obj, uint win, out uint wa, out uint wb) {
  wa = uint(cEva);
  wb = uint(cEvb);
  bool secT = sec >= 0 && ((cBld >> uint(8 + sec)) & 1u) != 0u;
  if (top == K_OBJ && (obj & 0xC0000u) != 0u && secT) {
    if ((obj & 0x80000u) != 0u) {
      uint a = (obj >> 24) & 15u;
      wa = a + 1u;
      wb = 15u - a;
    }
    return 1;
  }
  if ((win & 32u) == 0u || ((cBld >> uint(top)) & 1u) == 0u) return 0;
  uint e = (cBld >> 6) & 3u;
  if (e == 1u) return secT ? 1 : 0;
  return int(e);
}

uvec3 c_apply(int mode, uvec3 t, uvec3 b, uint wa, uint wb) {
  if (mode == 1) return c_alpha(t, b, wa, wb);
  if (mode == 2) return c_bright(t, uint(cEvy));
  if (mode == 3) return c_dark(t, uint(cEvy));
  return t;
}

void main() {
  ivec2 d = ivec2(gl_FragCoord.xy);
  uvec4 s = texelFetch(cStage, d, 0);
  uint win = s.w & 0xFFu;
  uint obj = (cObjOn != 0u && (win & 16u) != 0u) ? s.x : 0u;
  uint bgc[4] = uint[4](s.y & 0xFFFFu, s.y >> 16, s.z & 0xFFFFu, s.z >> 16);
  uint k1 = K_NONE, k2 = K_NONE, k3 = K_NONE;
  int t1 = -1, t2 = -1;
  if ((obj & 0x8000u) != 0u && !((obj & 0x80000u) != 0u && (obj & 0x0F000000u) == 0u)) {
    k1 = ((obj >> 16) & 3u) * 8u;
    t1 = K_OBJ;
  }
  bool bg0is3d = (s.w & 0x1000u) != 0u;
  for (int n = 0; n < 4; n++) {
    bool on = ((s.w >> uint(8 + n)) & 1u) != 0u && ((win >> uint(n)) & 1u) != 0u;
    uint key = ((cPrios >> uint(2 * n)) & 3u) * 8u + uint(n) + 1u;
    if (n == 0 && bg0is3d) {
      if (on) k3 = key;
      continue;
    }
    if (!on || (bgc[n] & 0x8000u) == 0u) continue;
    if (key < k1) {
      k2 = k1;
      t2 = t1;
      k1 = key;
      t1 = n;
    } else if (key < k2) {
      k2 = key;
      t2 = n;
    }
  }
  int top = t1 >= 0 ? t1 : K_BD;
  int sec = t2 >= 0 ? t2 : (t1 >= 0 ? K_BD : -1);
  uvec3 tc = top == K_BD ? c_ch(cBackdrop) : top == K_OBJ ? c_ch(c_to6(obj & 0x7FFFu)) : c_ch(c_to6(bgc[top] & 0x7FFFu));
  uvec3 sc = sec < 0 || sec == K_BD ? c_ch(cBackdrop)
                                    : sec == K_OBJ ? c_ch(c_to6(obj & 0x7FFFu)) : c_ch(c_to6(bgc[sec] & 0x7FFFu));
  uint wa, wb;
  int eff = c_effect(top, sec, obj, win, wa, wb);
  uvec3 c0 = c_mb(c_apply(eff, tc, sc, wa, wb));
  uint x = c_pk(c0), y = 0u;
  uint rank = 0u;
  if (k3 < k1) {
    rank = 1u;
    uint mode;
    if (((cBld >> uint(8 + top)) & 1u) != 0u) {
      mode = 1u;
    } else {
      int m = c_effect(0, -1, 0u, win, wa, wb);
      mode = m == 1 ? 0u : uint(m);
    }
    x = c_pk(c0) | 1u << 24;
    y = c_pk(tc) | mode << 24;
  } else if (k3 != K_NONE && k3 > k1 && k3 < k2) {
    int m = c_effect(top, 0, obj, win, wa, wb);
    if (m == 1) {
      rank = 2u;
      x = c_pk(c0) | 2u << 24 | wb << 26;
      y = c_pk(tc) | 1u << 24 | wa << 26;
    } else {
      uvec3 c = c_mb(c_apply(m, tc, tc, 0u, 0u));
      if (c_pk(c) != c_pk(c0)) {
        rank = 2u;
        x = c_pk(c0) | 2u << 24;
        y = c_pk(c);
      }
    }
  }
  if (cCapBg != 0u && int(cCapBg) == top && eff != 1 && rank != 2u) {
    x |= 1u << 31 | uint(eff) << 29;
    if (rank == 1u) y |= 1u << 31;
  }
  oPlan = uvec2(x, y);
}

#else
out vec4 oColor;

// A plan finished at output pixel q of handheld pixel d; own says d is the
// pixel's own handheld pixel (a captured bank is shown only there).
uvec3 c_finish(uvec2 pl, ivec2 q, ivec2 d, bool own, inout uvec3 fr) {
  int N = cScale;
  uint x = pl.x, y = pl.y;
  uvec3 c0 = c_ch(x);
  if (own && (x >> 31) != 0u && d.y >= cCapY0 && d.y < cCapY1) {
    ivec2 bt = ivec2(((d.x + cCapOx) & 255) * N + (q.x - d.x * N), (d.y + cCapOy) * N + (q.y - d.y * N));
    uint v = texelFetch(cCapBank, bt, 0).r;
    if ((v & 0x8000u) != 0u) {
      uvec3 vc = c_ch(c_to6(v & 0x7FFFu));
      uint m = (x >> 29) & 3u;
      c0 = c_mb(m == 2u ? c_bright(vc, uint(cEvy)) : m == 3u ? c_dark(vc, uint(cEvy)) : vc);
      if ((y >> 31) != 0u) y = (y & 0xFF000000u) | c_pk(vc);
    }
  }
  uint rank = (x >> 24) & 3u;
  if (rank == 0u || cHave3d == 0u) return c0;
  int pos = q.x + cHofs * N;
  if (pos >= 512 * N) pos -= 512 * N;
  if (pos >= 256 * N) return c0;
  ivec2 tq = ivec2(pos, q.y);
  if (cScale3d != N) tq = tq * cScale3d / N;
  uvec4 t = cSmaaOn != 0u ? g08_blend(c3d, cSmaa, tq) : texelFetch(c3d, tq, 0);
  uint a = t.a & 31u;
  if (a == 0u) return c0;
  uint k = (t.a >> 5) & 7u;
  uvec3 tc = t.rgb & 63u;
  uvec3 s = c_ch(y);
  uint mode = (y >> 24) & 3u;
  if (rank == 2u) {
    if (mode == 1u) return c_mb(c_alpha(s, tc, (y >> 26) & 31u, (x >> 26) & 31u));
    return s;
  }
  if (mode == 1u) return c_mb((tc * (a + 1u) + s * (31u - a) + 16u) >> 5);
  uvec3 c = c_mb(mode == 2u ? c_bright(tc, uint(cEvy)) : mode == 3u ? c_dark(tc, uint(cEvy)) : tc);
  if (k != 0u) return (c * (8u - k) + c0 * k + 4u) >> 3;
  if (mode == 0u && c_mb_none() && (uHiPrec & 2u) != 0u) fr = (t.rgb >> 6) & 3u;
  return c;
}

void main() {
  int N = cScale;
  ivec2 p = ivec2(gl_FragCoord.xy);
  bool top = p.y < 192 * N;
  ivec2 q = ivec2(p.x, top ? p.y : p.y - 192 * N);
  ivec2 d = ivec2(floor((vec2(q) + 0.5) / float(N)));
  bool isA = top == (cATop != 0u);
  ivec2 pick = d;
#if defined(UP_IDENTITY) || defined(UP_SCALE2X) || defined(UP_MMPX)
  uvec4 info = texelFetch(cUpInfo, ivec2(d.x, d.y + (isA ? 0 : 192)), 0);
  pick = clamp(d + up_pick(info, q - d * N, N), ivec2(0), ivec2(255, 191));
  // A captured bank already holds N x detail: where it shows, the style's
  // pick of a neighbour would put the neighbour's 1x colour in its place.
  if (isA && cCompose != 0u && pick != d && d.y >= cCapY0 && d.y < cCapY1 &&
      (texelFetch(cPlan, d, 0).x >> 31) != 0u)
    pick = d;
#endif
  uvec3 fr = uvec3(0u);
  uvec3 v;
  if (isA && cCompose != 0u) v = c_finish(texelFetch(cPlan, pick, 0).xy, q, pick, pick == d, fr);
  else v = c_ch(texelFetch(cSrc1x, ivec2(pick.x, pick.y + (isA ? 0 : 192)), 0).r);
  uvec3 o = min((v << 2 | v >> 4) + fr, uvec3(255u));
  oColor = vec4(vec3(o) / 255.0, 1.0);
}
#endif
