// Scale2x over keys: the four quarters of E from its neighbours B (up),
// D (left), F (right) and H (down); 0 E itself, 2 D, 3 F.
uint up_scale2x(uint E, uint B, uint D, uint F, uint H) {
  if (B == H || D == F) return 0u;
  uint tl = D == B ? 2u : 0u, tr = B == F ? 3u : 0u, bl = D == H ? 2u : 0u, br = H == F ? 3u : 0u;
  return tl | tr << 3 | bl << 6 | br << 9;
}
