// SMAA's neighbourhood blending of the integer 3D layer (r6 g6 b6, a5 with
// the empty eighths in alpha bits 5-7): two texels interpolated along the
// blend axis, colour premultiplied by alpha, the same form written back.
vec4 g08_texel(highp usampler2D layer, ivec2 p, ivec2 sz, out float cov) {
  uvec4 t = texelFetch(layer, clamp(p, ivec2(0), sz - 1), 0);
  float a = float(t.a & 31u) / 31.0;
  vec3 c = vec3(t.rgb & 63u);
  if ((uHiPrec & 2u) != 0u) c += vec3((t.rgb >> 6) & 3u) * 0.25;
  cov = (t.a & 31u) != 0u ? 1.0 : 0.0;
  return vec4(c / 63.0 * a, a);
}

// The layer sampled at p moved by f texels along dir: (colour x alpha, alpha)
// and the coverage in cov.
vec4 g08_at(highp usampler2D layer, ivec2 p, ivec2 dir, float f, ivec2 sz, out float cov) {
  float c0, c1;
  vec4 a = g08_texel(layer, p, sz, c0);
  vec4 b = g08_texel(layer, p + dir, sz, c1);
  cov = mix(c0, c1, f);
  return mix(a, b, f);
}

uvec4 g08_blend(highp usampler2D layer, highp sampler2D weights, ivec2 p) {
  ivec2 sz = textureSize(layer, 0);
  vec4 a;
  a.x = texelFetch(weights, min(p + ivec2(1, 0), sz - 1), 0).a;
  a.y = texelFetch(weights, min(p + ivec2(0, 1), sz - 1), 0).g;
  a.zw = texelFetch(weights, p, 0).br;
  if (dot(a, vec4(1.0)) < 0.00001) return texelFetch(layer, p, 0);
  bool h = max(a.x, a.z) > max(a.y, a.w);
  vec2 off = h ? a.xz : a.yw;
  vec2 wt = off / (off.x + off.y);
  ivec2 ax = h ? ivec2(1, 0) : ivec2(0, 1);
  float v0, v1;
  vec4 s = g08_at(layer, p, ax, off.x, sz, v0) * wt.x + g08_at(layer, p, -ax, off.y, sz, v1) * wt.y;
  float cov = v0 * wt.x + v1 * wt.y;
  uint al = uint(round(s.a * 31.0));
  if (al == 0u) return uvec4(0u);
  uint empty = uint(min(round((1.0 - cov) * 8.0), 7.0));
  vec3 c = s.rgb / s.a;
  uvec3 o;
  if ((uHiPrec & 2u) != 0u) {
    uvec3 v = uvec3(clamp(round(c * 252.0), 0.0, 252.0));
    o = v >> 2 | (v & 3u) << 6;
  } else {
    o = uvec3(clamp(round(c * 63.0), 0.0, 63.0));
  }
  return uvec4(o, al | empty << 5);
}
