// MMPX over keys: the style-preserving magnification's rules deciding, for
// each quarter J (top left), K (top right), L (bottom left), M (bottom
// right) of E, which of E, B (up), D (left), F (right), H (down) it shows.
// k holds the 7 x 7 keys around E, row by row. The luma order counts the
// 3D sentinel as brighter than any colour.
#define UP_E 0u
#define UP_B 1u
#define UP_D 2u
#define UP_F 3u
#define UP_H 4u
#define UPK(dx, dy) k[((dy) + 3) * 7 + (dx) + 3]

uint up_luma(uint c) { return c == 0x7F000000u ? 256u : (c & 63u) + ((c >> 8) & 63u) + ((c >> 16) & 63u); }
bool up_all2(uint b, uint a0, uint a1) { return b == a0 && b == a1; }
bool up_all3(uint b, uint a0, uint a1, uint a2) { return b == a0 && b == a1 && b == a2; }
bool up_all4(uint b, uint a0, uint a1, uint a2, uint a3) { return b == a0 && b == a1 && b == a2 && b == a3; }
bool up_any3(uint b, uint a0, uint a1, uint a2) { return b == a0 || b == a1 || b == a2; }
bool up_none2(uint b, uint a0, uint a1) { return b != a0 && b != a1; }
bool up_none4(uint b, uint a0, uint a1, uint a2, uint a3) { return b != a0 && b != a1 && b != a2 && b != a3; }

uvec4 up_mmpx(uint k[49]) {
  uint A = UPK(-1, -1), B = UPK(0, -1), C = UPK(1, -1);
  uint D = UPK(-1, 0), E = UPK(0, 0), F = UPK(1, 0);
  uint G = UPK(-1, 1), H = UPK(0, 1), I = UPK(1, 1);
  uint J = UP_E, K = UP_E, L = UP_E, M = UP_E;
  if (A == E && B == E && C == E && D == E && F == E && G == E && H == E && I == E) return uvec4(UP_E);
  uint P = UPK(0, -2), S = UPK(0, 2), Q = UPK(-2, 0), R = UPK(2, 0);
  uint Bl = up_luma(B), Dl = up_luma(D), El = up_luma(E), Fl = up_luma(F), Hl = up_luma(H);

  // 1:1 slopes
  if ((D == B && D != H && D != F) && (El >= Dl || E == A) && up_any3(E, A, C, G) &&
      ((El < Dl) || A != D || E != P || E != Q))
    J = UP_D;
  if ((B == F && B != D && B != H) && (El >= Bl || E == C) && up_any3(E, A, C, I) &&
      ((El < Bl) || C != B || E != P || E != R))
    K = UP_B;
  if ((H == D && H != F && H != B) && (El >= Hl || E == G) && up_any3(E, A, G, I) &&
      ((El < Hl) || G != H || E != S || E != Q))
    L = UP_H;
  if ((F == H && F != B && F != D) && (El >= Fl || E == I) && up_any3(E, C, G, I) &&
      ((El < Fl) || I != H || E != R || E != S))
    M = UP_F;

  // Intersections
  if ((E != F && up_all4(E, C, I, D, Q) && up_all2(F, B, H)) && F != UPK(3, 0)) K = M = UP_F;
  if ((E != D && up_all4(E, A, G, F, R) && up_all2(D, B, H)) && D != UPK(-3, 0)) J = L = UP_D;
  if ((E != H && up_all4(E, G, I, B, P) && up_all2(H, D, F)) && H != UPK(0, 3)) L = M = UP_H;
  if ((E != B && up_all4(E, A, C, H, S) && up_all2(B, D, F)) && B != UPK(0, -3)) J = K = UP_B;

  // Triangle tips
  if (Bl < El && up_all4(E, G, H, I, S) && up_none4(E, A, D, C, F)) J = K = UP_B;
  if (Hl < El && up_all4(E, A, B, C, P) && up_none4(E, D, G, I, F)) L = M = UP_H;
  if (Fl < El && up_all4(E, A, D, G, Q) && up_none4(E, B, C, I, H)) K = M = UP_F;
  if (Dl < El && up_all4(E, C, F, I, R) && up_none4(E, B, A, G, H)) J = L = UP_D;

  // 2:1 slopes
  if (H != B) {
    if (H != A && H != E && H != C) {
      if (up_all3(H, G, F, R) && up_none2(H, D, UPK(2, -1))) L = M;
      if (up_all3(H, I, D, Q) && up_none2(H, F, UPK(-2, -1))) M = L;
    }
    if (B != I && B != G && B != E) {
      if (up_all3(B, A, F, R) && up_none2(B, D, UPK(2, 1))) J = K;
      if (up_all3(B, C, D, Q) && up_none2(B, F, UPK(-2, 1))) K = J;
    }
  }
  if (F != D) {
    if (D != I && D != E && D != C) {
      if (up_all3(D, A, H, S) && up_none2(D, B, UPK(1, 2))) J = L;
      if (up_all3(D, G, B, P) && up_none2(D, H, UPK(1, -2))) L = J;
    }
    if (F != E && F != A && F != G) {
      if (up_all3(F, C, H, S) && up_none2(F, B, UPK(-1, 2))) K = M;
      if (up_all3(F, I, B, P) && up_none2(F, H, UPK(-1, -2))) M = K;
    }
  }
  return uvec4(J, K, L, M);
}

// A neighbour index as an offset.
ivec2 up_nb(uint n) {
  return n == UP_B ? ivec2(0, -1) : n == UP_D ? ivec2(-1, 0) : n == UP_F ? ivec2(1, 0) : n == UP_H ? ivec2(0, 1) : ivec2(0);
}
