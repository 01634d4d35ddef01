// Pass E at one sample per pixel: stage 0 marks the handheld pixels holding
// a fine edge mark, stage 1 widens that to their 3 x 3 neighbourhood, so
// pass P walks only where an outline can reach.
uniform highp usampler2D uEm;
out uint oEdge;

void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  uint v = 0u;
#if G_K == 1
  if (uStage == 0) {
    for (int j = 0; j < uScale && v == 0u; j++)
      for (int i = 0; i < uScale; i++) {
        ivec2 q = p * uScale + ivec2(i, j);
        if (p_fine(q, p_load(q))) {
          v = 1u;
          break;
        }
      }
  } else {
    for (int dy = -1; dy <= 1; dy++)
      for (int dx = -1; dx <= 1; dx++) {
        ivec2 n = p + ivec2(dx, dy);
        if (n.x >= 0 && n.y >= 0 && n.x < 256 && n.y < 192) v |= texelFetch(uEm, n, 0).r;
      }
  }
#endif
  oEdge = v;
}
