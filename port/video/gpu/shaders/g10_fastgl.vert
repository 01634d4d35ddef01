// The fast renderer's vertex at one sample: the S-grid position to clip
// space without a flip (GL's row 0 is the handheld's), depth screen-linear,
// and the five polygon edges around the triangle.
layout(location = 0) in vec4 aPos;  // x, y, z, w
layout(location = 1) in vec4 aCol;  // red, green, blue, s
layout(location = 2) in vec4 aMore; // t, k, flags, box word
uniform vec2 uGrid;
uniform highp sampler2D uFastE; // 4 floats an entry: A, B, C, inner

out vec4 vCol; // colour (9-bit units) and s
out float vT;
out float vW;
flat out uint vFlags;
flat out int vK;
flat out vec4 vE0, vE1, vE2, vE3, vE4;

vec4 g10_edge(int k, int e) {
  int i = k * 10 + e;
  return texelFetch(uFastE, ivec2(i & 1023, i >> 10), 0);
}

void main() {
  float w = aPos.w;
  gl_Position = vec4((aPos.x / uGrid.x * 2.0 - 1.0) * w, (aPos.y / uGrid.y * 2.0 - 1.0) * w,
                     (aPos.z / 16777215.0 * 2.0 - 1.0) * w, w);
  vCol = aCol;
  vT = aMore.x;
  vW = w;
  int k = int(aMore.y);
  uint flags = uint(aMore.z);
  int n = int((flags >> 4) & 15u), t = int(flags >> 8);
  vK = k;
  vec4 far = vec4(0.0, 0.0, 1e9, 0.0);
  vE0 = far, vE1 = far, vE2 = far, vE3 = far, vE4 = far;
  if (n > 0) {
    t = t % n;
    vE0 = g10_edge(k, (t + n - 1) % n);
    vE1 = g10_edge(k, t);
    vE2 = g10_edge(k, (t + 1) % n);
    vE3 = g10_edge(k, 0);
    vE4 = g10_edge(k, n - 1);
  }
  uint inner = (vE0.w > 0.5 ? 1u : 0u) | (vE1.w > 0.5 ? 2u : 0u) | (vE2.w > 0.5 ? 4u : 0u) |
               (vE3.w > 0.5 ? 8u : 0u) | (vE4.w > 0.5 ? 16u : 0u);
  vFlags = (flags & 0xFFFFu) | inner << 16;
}
