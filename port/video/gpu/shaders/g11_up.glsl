// The 2D upscaling framework: which handheld pixel, as an offset from its
// own, an output pixel shows. r is the output pixel within its handheld
// pixel; its centre 2r + 1 is compared with N instead of dividing.
// A pick: 6 bits, (dx + 2) | (dy + 2) << 3.
uint up_code(ivec2 o) { return uint(o.x + 2) | uint(o.y + 2) << 3; }
ivec2 up_uncode(uint c) { return ivec2(int(c & 7u) - 2, int((c >> 3) & 7u) - 2); }

// Pick k (0-15) of the 96 bits in x, y and z.
uint up_get96(uvec4 v, int k) {
  int b = 6 * k, w = b >> 5, s = b & 31;
  uint lo = (w == 0 ? v.x : w == 1 ? v.y : v.z) >> uint(s);
  if (s > 26) lo |= (w == 0 ? v.y : v.z) << uint(32 - s);
  return lo & 63u;
}

ivec2 up_pick(uvec4 info, ivec2 r, int N) {
  ivec2 f = 2 * r + 1;
#if defined(UP_SCALE2X)
  int quarter = (f.x < N ? 0 : 1) + (f.y < N ? 0 : 2);
  uint ch = (info.x >> uint(3 * quarter)) & 7u;
  return ch == 2u ? ivec2(-1, 0) : ch == 3u ? ivec2(1, 0) : ivec2(0);
#elif defined(UP_MMPX)
  if (N == 2) return up_uncode((info.x >> uint(6 * ((f.x < N ? 0 : 1) + (f.y < N ? 0 : 2)))) & 63u);
  ivec2 c = ivec2(greaterThanEqual(2 * f, ivec2(N))) + ivec2(greaterThanEqual(2 * f, ivec2(2 * N))) +
            ivec2(greaterThanEqual(2 * f, ivec2(3 * N)));
  return up_uncode(up_get96(info, c.y * 4 + c.x));
#else
  return ivec2(0);
#endif
}
