// The capped rows of the span texture: one point a record, which reaches
// the single pixel of the target only when its row lost edge-flag runs;
// a samples-passed query counts them.
uniform highp usampler2D uSpan;

void main() {
  int i = 12 * gl_VertexID + 4;
  uint flags = uint(uintBitsToFloat(texelFetch(uSpan, ivec2(i & 1023, i >> 10), 0).z));
  gl_Position = (flags & 128u) != 0u ? vec4(0.0, 0.0, 0.0, 1.0) : vec4(4.0, 4.0, 4.0, 1.0);
  gl_PointSize = 1.0;
}
