// Drawing the touch controls on Dear ImGui's background list: the buttons,
// the d-pad with its arrows, the menu and the fast-forward button.
#include <imgui.h>

#include <cfloat>
#include <cstdio>

#include "touch.h"
#include "ui/ui.h"

using simfe::TouchButton;

namespace {
// IM_COL32 takes red, green, blue and alpha; an alpha below 255 lets the picture behind the
// controls show through. The colours work in pairs: light kLabel goes on dark kFace, dark kLabelOn
// on bright kFaceOn, so changing a face means checking its label.
const ImU32 kShadow = IM_COL32(0, 0, 0, 70);
const ImU32 kFace = IM_COL32(30, 32, 46, 130);
const ImU32 kFaceOn = IM_COL32(255, 196, 64, 215);
const ImU32 kOutline = IM_COL32(215, 220, 238, 170);
const ImU32 kLabel = IM_COL32(245, 246, 250, 235);
const ImU32 kLabelOn = IM_COL32(28, 24, 12, 255);

// AddText places text by its top left corner, so the text is measured first and moved back by half
// its size. FLT_MAX and 0 mean no width limit and no wrapping.
void Text(ImDrawList *dl, float size, ImVec2 centre, ImU32 col, const char *text) {
  ImFont *font = ImGui::GetFont();
  const ImVec2 t = font->CalcTextSizeA(size, FLT_MAX, 0, text);
  dl->AddText(font, size, ImVec2(centre.x - t.x / 2, centre.y - t.y / 2), col, text);
}

// A rounded rectangle with its shadow and outline.
void Box(ImDrawList *dl, const TouchButton &b, float radius, bool on, float u) {
  const ImVec2 a(b.x, b.y), z(b.x + b.w, b.y + b.h);
  // The shadow goes first, since later shapes in a draw list paint over earlier ones.
  dl->AddRectFilled(ImVec2(a.x, a.y + 2 * u), ImVec2(z.x, z.y + 2 * u), kShadow, radius);
  dl->AddRectFilled(a, z, on ? kFaceOn : kFace, radius);
  dl->AddRect(a, z, kOutline, radius, 0, 2 * u);
}

// The radius comes from the width alone and b.h is never read, so the button's box must be square.
void Round(ImDrawList *dl, const TouchButton &b, bool on, float u) {
  const float r = b.w / 2;
  const ImVec2 c(b.x + r, b.y + r);
  dl->AddCircleFilled(ImVec2(c.x, c.y + 2 * u), r, kShadow, 32);
  dl->AddCircleFilled(c, r, on ? kFaceOn : kFace, 32);
  dl->AddCircle(c, r, kOutline, 32, 2 * u);
  Text(dl, b.w / 2, c, on ? kLabelOn : kLabel, b.label);
}

// A star-shaped outline filled as a fan around its centre.
void Fan(ImDrawList *dl, ImVec2 c, const ImVec2 *p, int n, ImU32 col) {
  // The modulo joins the last point back to the first and closes the fan. The plus sign is not
  // convex, so a convex fill would not do.
  for (int i = 0; i < n; i++) dl->AddTriangleFilled(c, p[i], p[(i + 1) % n], col);
}

// All sizes scale with K, the distance from the centre to each arrow: an arm is K wide and reaches
// 1.5 K out. With K = 100, h is 50, e is 150 and cut is 28.
void Dpad(ImDrawList *dl, const simfe::TouchLayout &L, u32 word, float u) {
  const float K = L.K, h = K / 2, e = 1.5f * K, cut = 0.28f * K;
  const ImVec2 c(L.dpadX, L.dpadY);
  // The plus sign's twelve corners, clockwise from the top arm's left, each cut.
  const ImVec2 corner[12] = {{-h, -e}, {h, -e}, {h, -h}, {e, -h}, {e, h}, {h, h},
                             {h, e},   {-h, e}, {-h, h}, {-e, h}, {-e, -h}, {-h, -h}};
  ImVec2 pts[24], shadow[24];
  for (int i = 0; i < 12; i++) {
    const ImVec2 p = corner[i], prev = corner[(i + 11) % 12], next = corner[(i + 1) % 12];
    // Neighbouring corners share an x or a y, so one of dx and dy is 0 and len is the other's
    // absolute value. With K = 100 the corner (-50, -150) gives (-50, -122) toward the previous
    // corner and (-22, -150) toward the next.
    auto toward = [&](ImVec2 q) {
      const float dx = q.x - p.x, dy = q.y - p.y;
      const float len = dx != 0 ? (dx > 0 ? dx : -dx) : (dy > 0 ? dy : -dy);
      return ImVec2(c.x + p.x + dx / len * cut, c.y + p.y + dy / len * cut);
    };
    // The point toward the previous corner must come first, or the outline would cross itself at
    // each cut.
    pts[2 * i] = toward(prev);
    pts[2 * i + 1] = toward(next);
  }
  for (int i = 0; i < 24; i++) shadow[i] = ImVec2(pts[i].x, pts[i].y + 2 * u);
  Fan(dl, ImVec2(c.x, c.y + 2 * u), shadow, 24, kShadow);
  Fan(dl, c, pts, 24, kFace);
  dl->AddPolyline(pts, 24, kOutline, ImDrawFlags_Closed, 2 * u);
  // Up, Down, Left, Right: bits 8 to 11.
  const float dir[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
  const float a = 0.22f * K, w = 1.2f * 0.22f * K;
  for (int d = 0; d < 4; d++) {
    const float dx = dir[d][0], dy = dir[d][1];
    const ImVec2 m(c.x + dx * K, c.y + dy * K);
    const bool on = word >> (8 + d) & 1;
    if (on) {
      // Half the side of the lit square, which leaves 3 units free on each side of the arm.
      const float s = (K - 6 * u) / 2;
      dl->AddRectFilled(ImVec2(m.x - s, m.y - s), ImVec2(m.x + s, m.y + s), kFaceOn, 0.7f * cut);
    }
    // (-dy, dx) is the direction turned by a right angle, so the same lines build the arrow for
    // all four directions.
    const ImVec2 tip(m.x + dx * a, m.y + dy * a), b(m.x - dx * a, m.y - dy * a);
    dl->AddTriangleFilled(tip, ImVec2(b.x - dy * w, b.y + dx * w), ImVec2(b.x + dy * w, b.y - dx * w),
                          on ? kLabelOn : kLabel);
  }
}

void Menu(ImDrawList *dl, const TouchButton &b, float u) {
  Box(dl, b, 12 * u, false, u);
  const float cy = b.y + b.h / 2, x0 = b.x + 12 * u, x1 = b.x + b.w - 12 * u;
  for (int i = -1; i <= 1; i++) {
    const float y = cy + i * 8 * u;
    dl->AddRectFilled(ImVec2(x0, y - 1.5f * u), ImVec2(x1, y + 1.5f * u), kLabel);
  }
}

void FastForward(ImDrawList *dl, const TouchButton &b, float u) {
  int done = 0, total = 0;
  const bool test = SIM_PerfTestProgress(&done, &total) != 0;
  const bool on = test || simfe::TouchFF();
  Box(dl, b, b.h / 2, on, u);
  const ImU32 ink = on ? kLabelOn : kLabel;
  char text[24];
  const float size = b.h > 40 * u ? 16 * u : 14 * u;
  if (test) {
    // With 0 of 5 done the text reads "TEST 1/5": the number of the run in progress, not of those
    // finished.
    std::snprintf(text, sizeof text, "TEST %d/%d", done + 1, total);
    Text(dl, size, ImVec2(b.x + b.w / 2, b.y + b.h / 2), ink, text);
    return;
  }
  const int ff = SIM::GUI::Cfg().FastForwardSpeed;
  if (ff > 4) std::snprintf(text, sizeof text, "MAX");
  else std::snprintf(text, sizeof text, "%dx", ff);
  ImFont *font = ImGui::GetFont();
  const ImVec2 t = font->CalcTextSizeA(size, FLT_MAX, 0, text);
  // lead covers both triangles, the 3 units between them and 6 more before the text; x0 then
  // centres triangles and text as one group.
  const float tw = 0.9f * 0.22f * b.h, th = 0.44f * b.h, lead = 2 * tw + 9 * u;
  const float x0 = b.x + (b.w - lead - t.x) / 2, cy = b.y + b.h / 2;
  for (int i = 0; i < 2; i++) {
    const float l = x0 + i * (tw + 3 * u);
    dl->AddTriangleFilled(ImVec2(l, cy - th / 2), ImVec2(l + tw, cy), ImVec2(l, cy + th / 2), ink);
  }
  dl->AddText(font, size, ImVec2(x0 + lead, cy - t.y / 2), ink, text);
}
}  // namespace

// Draws nothing before a layout is made or while the touch menu is open. Hidden controls still
// leave the menu and fast-forward buttons on screen. In the pressed word, bits 0 to 3 are the
// round buttons, 4 and 5 the shoulders, 6 and 7 the small pills and 8 to 11 the d-pad.
extern "C" void SimTouch_Draw(void) {
  const simfe::TouchLayout &L = simfe::TouchLayoutNow();
  if (!L.made || SimTouch_MenuOpen()) return;
  ImDrawList *dl = ImGui::GetBackgroundDrawList();
  const float u = SimTouch_Unit();
  const u32 word = simfe::TouchPressedNow();
  if (!simfe::TouchHidden()) {
    for (int i = 0; i < 4; i++) Round(dl, L.button[i], word >> i & 1, u);
    for (int i = 4; i < 8; i++) {
      const TouchButton &b = L.button[i];
      const bool on = word >> i & 1, shoulder = i < 6;
      Box(dl, b, shoulder ? 14 * u : b.h / 2, on, u);
      Text(dl, (shoulder ? 22 : 14) * u, ImVec2(b.x + b.w / 2, b.y + b.h / 2), on ? kLabelOn : kLabel, b.label);
    }
    Dpad(dl, L, word, u);
  }
  Menu(dl, L.menu, u);
  FastForward(dl, L.ff, u);
}
