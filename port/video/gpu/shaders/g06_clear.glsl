// The clear, the rear-plane image and the edge coverage.
uniform highp usampler2D uClrImg; // 256 x 256: slot 2 colour | slot 3 depth and fog << 16

uint g6_depth(uint x) { return x * 0x200u + ((x + 1u) / 0x8000u) * 0x1FFu; }

uint g6_w6(uint c) { return c > 0u ? c * 2u + 1u : 0u; }

GPix g_clear(ivec2 p) {
  GPix px;
  uint cc = uClearColor;
  px.col = uvec4(g6_w6(cc & 31u), g6_w6((cc >> 5) & 31u), g6_w6((cc >> 10) & 31u), (cc >> 16) & 31u);
  px.depth = g6_depth(uClearDepth & 0x7FFFu);
  px.oid = (cc >> 24) & 63u;
  px.tid = 255u;
  px.flags = (cc & 0x8000u) != 0u ? PF_FOG : 0u;
  px.cov = 0u;
  px.last = 0xFFFFFFFFu;
  if ((uDisp3d & 0x4000u) != 0u) {
    int bx = (p.x / uScale + int(uClrOff & 0xFFu)) & 255;
    int by = (p.y / uScale + int((uClrOff >> 8) & 0xFFu)) & 255;
    uint v = texelFetch(uClrImg, g_at(by * 256 + bx), 0).r;
    uint c = v & 0xFFFFu, d = v >> 16;
    px.col = uvec4(g6_w6(c & 31u), g6_w6((c >> 5) & 31u), g6_w6((c >> 10) & 31u), (c & 0x8000u) != 0u ? 31u : 0u);
    px.depth = g6_depth(d & 0x7FFFu);
    px.flags = (d & 0x8000u) != 0u ? PF_FOG : 0u;
  }
  return px;
}

float g6_part(vec4 e, float x, float y, bool left) {
  float ax = e.x, ay = e.y, dx = e.z, dy = e.w;
  if (dy == 0.0) return 1.0;
  if (dx != 0.0 && abs(dx) > dy) {
    float yl = ay + (x - ax) * dy / dx;
    return clamp((dx > 0.0) == left ? 0.5 + (yl - y) : 0.5 - (yl - y), 0.0, 1.0);
  }
  if (dx != 0.0) ax = ax + (y - ay) * dx / dy;
  return clamp(left ? (x + 0.5) - ax : ax - (x - 0.5), 0.0, 1.0);
}

// Coverage 0 to 31 of pixel (x, y) by a span's left and right edges.
uint g_coverage(vec4 le, vec4 re, ivec2 lrun, ivec2 rrun, int x, int y) {
  bool inL = x >= lrun.x && x <= lrun.y, inR = x >= rrun.x && x <= rrun.y;
  uint cl = uint(min(g6_part(le, float(x), float(y), true) * 32.0, 31.0));
  uint cr = uint(min(g6_part(re, float(x), float(y), false) * 32.0, 31.0));
  if (inL && inR) return min(cl, cr);
  if (inL) return cl;
  if (inR) return cr;
  return 31u;
}
