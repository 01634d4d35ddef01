// SMAA's edge pass on the 3D layer: r = an edge on the left of the pixel,
// g = one above it. A luma step counts only where two polygons meet, so the
// pixel art inside a polygon is left alone.
out vec4 oEdge;

uniform highp usampler2D aLayer;

float e_luma(ivec2 q, ivec2 sz) {
  uvec4 t = texelFetch(aLayer, clamp(q, ivec2(0), sz - 1), 0);
  vec3 c = vec3(t.rgb & 63u);
  return dot(c, vec3(0.2126, 0.7152, 0.0722)) / 63.0 * (float(t.a & 31u) / 31.0);
}

struct ERec {
  uint depth, oid, flags, last;
};

ERec e_rec(ivec2 q, ivec2 sz) {
  uvec4 v = texelFetch(uSamp, ivec3(clamp(q, ivec2(0), sz - 1), 0), 0);
  ERec r;
  r.depth = v.x;
  r.oid = v.y & 63u;
  r.flags = (v.y >> 16) & 255u;
  r.last = v.w;
  return r;
}

// Whether two polygons meet between p and p - dir.
bool e_meet(ivec2 p, ivec2 dir, ivec2 sz) {
  ERec P = e_rec(p, sz), Q = e_rec(p - dir, sz);
  // One polygon on both sides is no edge, unless it is a translucent one
  // over the scene: then the opaque pixels beneath decide.
  bool trans = (P.flags & PF_TRANS) != 0u && (Q.flags & PF_TRANS) != 0u;
  if (P.last == Q.last && !trans) return false;
  // Without an edge flag it is an alpha-test cut-out or a translucent side.
  if (((P.flags | Q.flags) & PF_EDGE) == 0u) return false;
  if (P.oid != Q.oid) return true;
  // A silhouette or crease breaks the depth slope on both sides; 512 covers
  // the vertex depth step, so the triangles of one flat mesh never count.
  ERec PP = e_rec(p + dir, sz), QQ = e_rec(p - 2 * dir, sz);
  float d = float(P.depth) - float(Q.depth);
  float s1 = float(Q.depth) - float(QQ.depth), s2 = float(PP.depth) - float(P.depth);
  float tol = 512.0 + 0.25 * max(abs(s1), abs(s2));
  return abs(d - s1) > tol || abs(d - s2) > tol;
}

void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  ivec2 sz = textureSize(aLayer, 0);
  float l = e_luma(p, sz);
  vec2 e = vec2(0.0);
  if (p.x > 0 && abs(l - e_luma(p - ivec2(1, 0), sz)) >= aLuma && e_meet(p, ivec2(1, 0), sz)) e.r = 1.0;
  if (p.y > 0 && abs(l - e_luma(p - ivec2(0, 1), sz)) >= aLuma && e_meet(p, ivec2(0, 1), sz)) e.g = 1.0;
  oEdge = vec4(e, 0.0, 0.0);
}
