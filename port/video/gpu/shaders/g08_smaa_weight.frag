// SMAA's blending weights (1x, eight search steps, no diagonals or
// corners): rg for the line above the pixel, ba for the line on its left.
// Coordinates are in texels; the edge fetches between texels read two or
// four edges at once, which the search table decodes.
out vec4 oWeights;

uniform highp sampler2D aEdges;
uniform highp sampler2D aArea;
uniform highp sampler2D aSearch;

vec2 w_edges(vec2 at) { return textureLod(aEdges, at * aMetrics.xy, 0.0).rg; }

// How many pixels of the last fetch still carry the line (0 to 2).
float w_len(vec2 e, float right) {
  vec2 t = vec2(32.0 * e.x + 0.5 + 33.0 * right, 32.5 - 32.0 * e.y);
  return textureLod(aSearch, t / vec2(64.0, 16.0), 0.0).r * (255.0 / 127.0);
}

// Follows the line from pos two pixels a step, at most eight steps, until a
// fetch shows a gap or a crossing edge; the centre of its last pixel along
// the axis. e.x is the crossing edges, e.y the line's.
float w_search(vec2 pos, vec2 stp, bool vert, float right) {
  vec2 e = vec2(0.0, 1.0);
  for (int i = 0; i < 8 && e.y > 0.8281 && e.x == 0.0; i++) {
    e = vert ? w_edges(pos).gr : w_edges(pos).rg;
    pos += stp;
  }
  float a = vert ? pos.y : pos.x;
  float off = 3.25 - w_len(e, right);
  return right > 0.5 ? a - off : a + off;
}

// The area table at distances d with the ends' crossing values e1, e2.
vec2 w_area(vec2 d, float e1, float e2) {
  vec2 t = 16.0 * round(4.0 * vec2(e1, e2)) + sqrt(d) + 0.5;
  return textureLod(aArea, t / vec2(160.0, 560.0), 0.0).rg;
}

void main() {
  vec2 c = gl_FragCoord.xy;
  vec2 e = texelFetch(aEdges, ivec2(c), 0).rg;
  vec4 w = vec4(0.0);
  if (e.g > 0.0) {
    float l = w_search(c + vec2(-0.25, -0.125), vec2(-2.0, 0.0), false, 0.0);
    float r = w_search(c + vec2(1.25, -0.125), vec2(2.0, 0.0), false, 1.0);
    vec2 d = abs(round(vec2(l, r) - c.x));
    // The crossing edges at both ends, the pixel's own row weighted 3/4.
    float e1 = w_edges(vec2(c.x - d.x, c.y - 0.25)).r;
    float e2 = w_edges(vec2(c.x + d.y + 1.0, c.y - 0.25)).r;
    w.rg = w_area(d, e1, e2);
  }
  if (e.r > 0.0) {
    float t = w_search(c + vec2(-0.125, -0.25), vec2(0.0, -2.0), true, 0.0);
    float b = w_search(c + vec2(-0.125, 1.25), vec2(0.0, 2.0), true, 1.0);
    vec2 d = abs(round(vec2(t, b) - c.y));
    float e1 = w_edges(vec2(c.x - 0.25, c.y - d.x)).g;
    float e2 = w_edges(vec2(c.x - 0.25, c.y + d.y + 1.0)).g;
    w.ba = w_area(d, e1, e2);
  }
  oWeights = w;
}
