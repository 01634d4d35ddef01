// The fast renderer's vertex at four samples: one invocation per triangle
// corner, the triangle read from uFastV. The corners move out to where the
// grown edge lines meet, so every pixel with a sample in the triangle, or a
// grown sample, gets a fragment; the fragment decides per sample from the
// integer edges and the planes passed flat.
uniform ivec4 hu; // the 2N grid doubled: width, height
uniform highp sampler2D uFastV; // 3 texels a vertex
uniform highp sampler2D uFastE; // 4 floats an entry: A, B, C, inner

flat out ivec3 vA, vB, vC; // the triangle's integer edges, relative to corner 0
flat out ivec2 vG0;
flat out ivec4 vBox; // x low, x high, y low, y high, relative to corner 0
flat out vec3 vZ, vQ, vR, vGr, vBl, vS, vT; // planes: value at corner 0, d/dx, d/dy
flat out uint vFlags;
flat out int vK;
flat out vec4 vE0, vE1, vE2; // polygon edges t - 1, t, t + 1 (S grid)

vec4 g10_v(int v, int g) {
  int i = v * 3 + g;
  return texelFetch(uFastV, ivec2(i & 1023, i >> 10), 0);
}

vec4 g10_edge(int k, int e) {
  int i = k * 10 + e;
  return texelFetch(uFastE, ivec2(i & 1023, i >> 10), 0);
}

// The plane through three values at the corners (relative positions).
vec3 g10_plane(vec3 v, vec2 p1, vec2 p2, float D) {
  float a = ((v.y - v.x) * p2.y - (v.z - v.x) * p1.y) / D;
  float b = ((v.z - v.x) * p1.x - (v.y - v.x) * p2.x) / D;
  return vec3(v.x, a, b);
}

void main() {
  int tri = gl_VertexID / 3, corner = gl_VertexID - tri * 3;
  vec4 p[3], c[3], m[3];
  ivec2 G[3];
  for (int j = 0; j < 3; j++) {
    p[j] = g10_v(tri * 3 + j, 0);
    c[j] = g10_v(tri * 3 + j, 1);
    m[j] = g10_v(tri * 3 + j, 2);
    G[j] = ivec2(round(2.0 * p[j].xy));
  }
  int D = (G[1].x - G[0].x) * (G[2].y - G[0].y) - (G[1].y - G[0].y) * (G[2].x - G[0].x);
  int s = D < 0 ? -1 : 1;
  int A[3], B[3], C[3];
  for (int j = 0; j < 3; j++) {
    ivec2 u = G[j], w = G[(j + 1) % 3];
    A[j] = -(w.y - u.y) * s;
    B[j] = (w.x - u.x) * s;
    C[j] = -(A[j] * (u.x - G[0].x) + B[j] * (u.y - G[0].y));
  }
  uint flags = uint(m[0].z);
  int n = int((flags >> 4) & 15u), t = int(flags >> 8);
  bool filled = (flags & 7u) == 0u;
  // Each line moves out by three quarters of a 2N pixel, a top or left
  // polygon edge of a filled polygon by one and a half.
  float g[3];
  for (int j = 0; j < 3; j++) {
    bool polyEdge = j == 1 || (j == 0 && t == 1) || (j == 2 && t + 2 == n);
    bool tl = A[j] > 0 || (A[j] == 0 && B[j] > 0);
    g[j] = float(abs(A[j]) + abs(B[j])) * (filled && polyEdge && tl && n > 0 ? 3.0 : 1.5);
  }
  vec2 at = vec2(G[corner] - G[0]);
  if (D != 0) {
    int e0 = (corner + 2) % 3, e1 = corner;
    float a0 = float(A[e0]), b0 = float(B[e0]), c0 = float(C[e0]) + g[e0];
    float a1 = float(A[e1]), b1 = float(B[e1]), c1 = float(C[e1]) + g[e1];
    float det = a0 * b1 - a1 * b0;
    if (det != 0.0) at = vec2((b0 * c1 - b1 * c0) / det, (a1 * c0 - a0 * c1) / det);
  }
  // The corner on the 2N grid (half of G), to clip space over hu.
  vec2 on2n = (at + vec2(G[0])) * 0.5;
  gl_Position = vec4(on2n.x / float(hu.x) * 2.0 - 1.0, on2n.y / float(hu.y) * 2.0 - 1.0, 0.0, 1.0);

  vA = ivec3(A[0], A[1], A[2]);
  vB = ivec3(B[0], B[1], B[2]);
  vC = ivec3(C[0], C[1], C[2]);
  vG0 = G[0];
  uint b0w = uint(m[0].w), b1w = uint(m[1].w);
  ivec2 lo = 2 * ivec2(int(b0w & 4095u), int(b0w >> 12)), hi = 2 * ivec2(int(b1w & 4095u), int(b1w >> 12)) + 2;
  vBox = ivec4(lo.x - G[0].x, hi.x - G[0].x, lo.y - G[0].y, hi.y - G[0].y);
  vec2 p1 = vec2(G[1] - G[0]), p2 = vec2(G[2] - G[0]);
  float fd = float(D == 0 ? 1 : D);
  vec3 q = vec3(1.0 / p[0].w, 1.0 / p[1].w, 1.0 / p[2].w);
  vZ = g10_plane(vec3(p[0].z, p[1].z, p[2].z), p1, p2, fd);
  vQ = g10_plane(q, p1, p2, fd);
  vR = g10_plane(vec3(c[0].x, c[1].x, c[2].x) * q, p1, p2, fd);
  vGr = g10_plane(vec3(c[0].y, c[1].y, c[2].y) * q, p1, p2, fd);
  vBl = g10_plane(vec3(c[0].z, c[1].z, c[2].z) * q, p1, p2, fd);
  vS = g10_plane(vec3(c[0].w, c[1].w, c[2].w) * q, p1, p2, fd);
  vT = g10_plane(vec3(m[0].x, m[1].x, m[2].x) * q, p1, p2, fd);
  int k = int(m[0].y);
  vK = k;
  vFlags = flags;
  vec4 far = vec4(0.0, 0.0, 1e9, 0.0);
  vE0 = far, vE1 = far, vE2 = far;
  if (n > 0) {
    t = t % n;
    vE0 = g10_edge(k, (t + n - 1) % n);
    vE1 = g10_edge(k, t);
    vE2 = g10_edge(k, (t + 1) % n);
  }
}
