// The tabs layout: one game at a time in its own colours, a strip of tabs
// that scrolls sideways, the picture and the game's buttons.
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <string>
#include <vector>

#include "launcher_ui.h"

namespace lui {

// Distance the strip is scrolled to the left, kept from one frame to the next.
float sTabOff;
// Selection the strip was last laid out for. It starts at -1, which matches no tab, so the first
// frame counts as a change and scrolls the selected tab into view.
int sTabSeen = -1;

// a and b are the selected tab's ends measured from the strip's start, v is the visible width, and
// t the length of all tabs with the gap after the last one.
float TabOffset(float off, bool changed, float a, float b, float v, float wheel, float t, float s) {
  if (changed) {
    if (v < b - off) off = b - v;
    // Runs after the right end is handled, so a tab wider than the strip shows its left end.
    if (off > a) off = a;
  }
  off -= 60 * wheel * s;
  // The gap after the last tab is taken off the range. The 0 is applied last, so tabs shorter than
  // the strip stay at its start: t = 230, v = 300, s = 1 gives -80, then 0.
  return std::max(std::min(t - 10 * s - v, off), 0.0f);
}

void Tabs(ImVec2 p0, ImVec2 p1) {
  const float s = S();
  // Has to come before the selection is made valid, since index 0 doesn't exist in an empty list.
  // Menus still runs, as in the normal path.
  if (sGames.empty()) {
    DL()->AddRectFilled(p0, p1, 0xff0c0a0a);
    TopButtons(ImVec2(p1.x - 24 * s, p0.y + 36 * s), 19 * s, true);
    Empty(p0, p1, true);
    Menus(true);
    return;
  }
  if (sSelected < 0 || sSelected >= (int)sGames.size()) sSelected = 0;
  // Refers into sGames, so it can't be used once Menus has run; D is a copy and is passed there by
  // value.
  Game &G = sGames[(size_t)sSelected];
  const bool D = G.dark;
  const Col top = Mix(G.base, G.glow, D ? 0.38f : 0.3f);
  // Packed with alpha in the top byte, then blue, green and red: 0xe6d2c8c8 is red c8, green c8,
  // blue d2 at alpha e6.
  const ImU32 TC = D ? 0xffffffff : 0xff161414, SC = D ? 0xe6d2c8c8 : 0xff565050, EC = D ? 0xdca09696 : 0xff7e7878;
  const float H = p1.y - p0.y;
  const ImU32 topC = U32(top, 1), baseC = U32(G.base, 1);
  DL()->AddRectFilledMultiColor(p0, ImVec2(p1.x, p0.y + 0.55f * H), topC, topC, baseC, baseC);
  // Starts one pixel above the gradient's end, in the same colour, so rounding leaves no gap
  // between the two.
  DL()->AddRectFilled(ImVec2(p0.x, p0.y + 0.55f * H - 1), p1, baseC);

  const float M = 24 * s, R = 19 * s, Y = p0.y + 16 * s, SH = 38 * s, SL = p0.x + M, SR = p1.x - M - 5 * R;
  std::vector<float> widths(sGames.size());
  float T = 0, a = 0, b = 0;
  for (size_t j = 0; j < sGames.size(); j++) {
    const bool sel = (int)j == sSelected;
    // The label starts 42 in (12, then 30 from the icon's left), which leaves 14 after it: 56
    // together. The selected label is bold, so the widths change with the selection.
    widths[j] = TextSize(sel ? sBold : sFont, 15, sGames[j].shortName.c_str()).x + 56 * s;
    if (sel) a = T, b = T + widths[j];
    T += widths[j] + 10 * s;
  }
  // A tab picked further down changes sSelected after this test, so the strip scrolls to it in the
  // next frame.
  const bool changed = sSelected != sTabSeen;
  sTabSeen = sSelected;
  const ImGuiIO &io = ImGui::GetIO();
  const ImVec2 mouse = io.MousePos;
  float wheel = 0;
  // The wheel moves the strip only over its own row, up to 8 below the tabs.
  if (io.MouseWheel != 0 && mouse.x < SR && mouse.y > p0.y && mouse.y < Y + SH + 8 * s) wheel = io.MouseWheel;
  sTabOff = TabOffset(sTabOff, changed, a, b, SR - SL, wheel, T, s);

  DL()->PushClipRect(ImVec2(SL - 2 * s, p0.y), ImVec2(SR, p1.y), true);
  float x = SL - sTabOff;
  int pick = -1;
  for (size_t j = 0; j < sGames.size(); j++) {
    Game &g = sGames[j];
    const bool sel = (int)j == sSelected;
    const ImVec2 t0(x, Y), t1(x + widths[j], Y + SH);
    bool hovered = false;
    ImGui::PushID((int)j);
    // A tab cut by the right edge reaches on under the round buttons; the mouse test keeps a press
    // there from picking it.
    if (t1.x > p0.x && t0.x < SR && mouse.x < SR && Hit("##tab", t0, t1, &hovered)) pick = (int)j;
    ImGui::PopID();
    const ImU32 fill = sel ? U32(g.accent, 1) : D ? (hovered ? 0x2cffffff : 0x1cffffff) : (hovered ? 0x1a000000 : 0x0e000000);
    DL()->AddRectFilled(t0, t1, fill, SH / 2);
    const ImVec2 i0(t0.x + 12 * s, t0.y + (SH - 22 * s) / 2);
    if (g.icon.tex)
      DL()->AddImageRounded(g.icon.tex, i0, ImVec2(i0.x + 22 * s, i0.y + 22 * s), ImVec2(0, 0), ImVec2(1, 1), 0xffffffff,
                            5 * s);
    else
      DL()->AddCircleFilled(ImVec2(i0.x + 11 * s, i0.y + 11 * s), 5 * s, sel ? 0xffffffff : U32(g.accent, 1), 16);
    const ImVec2 ls = TextSize(sel ? sBold : sFont, 15, g.shortName.c_str());
    Text(sel ? sBold : sFont, 15, ImVec2(i0.x + 30 * s, t0.y + (SH - ls.y) / 2), sel ? 0xffffffff : TC,
         g.shortName.c_str());
    x += widths[j] + 10 * s;
  }
  DL()->PopClipRect();
  if (x > SR) {
    DL()->AddRectFilledMultiColor(ImVec2(SR - 40 * s, Y), ImVec2(SR, Y + SH), U32(top, 0), U32(top, 1), U32(top, 1),
                                  U32(top, 0));
  }
  if (sTabOff > 0) {
    DL()->AddRectFilledMultiColor(ImVec2(SL - 6 * s, Y), ImVec2(SL + 34 * s, Y + SH), U32(top, 1), U32(top, 0),
                                  U32(top, 0), U32(top, 1));
  }
  TopButtons(ImVec2(p1.x - M, Y + SH / 2), R, D);

  const float CT = Y + SH + 22 * s, AW = p1.x - p0.x - 2 * M, AH = p1.y - CT - M;
  ImVec2 q0(p0.x + M, CT), q1;
  float IX, IY, IW;
  // Wide areas put the picture left and the text right, others stack them. At s = 1, AW = 1000 and
  // AH = 600 pass (1000 > 690): the picture is 560 wide and the text column 440 - 32 = 408.
  if (AW > 1.15f * AH) {
    q1 = ImVec2(p0.x + M + 0.56f * AW, CT + AH);
    IX = q1.x + 32 * s;
    IY = CT + std::max((AH - 300 * s) / 2, 0.0f);
    IW = p1.x - M - IX;
  } else {
    const float PH = std::max(AH - 300 * s, 120 * s);
    q1 = ImVec2(p1.x - M, CT + PH);
    IX = p0.x + M;
    IY = CT + PH + 22 * s;
    IW = AW;
  }
  Showcase(G, q0, q1, 24 * s, 0, true);

  float y = IY;
  Icon(G, ImVec2(IX, y), 48 * s);
  Text(sBold, 34, ImVec2(IX + 62 * s, y + 3 * s), TC, G.shortName.c_str());
  y += 62 * s;
  const std::string summary = Summary(G);
  Text(sFont, 16, ImVec2(IX, y), SC, summary.c_str(), IW);
  y += 26 * s;
  if (G.playable) {
    char edition[96];
    LC_Edition(G.row, edition, sizeof edition);
    Text(sFont, 14, ImVec2(IX, y), EC, edition);
    y += 36 * s;
  } else {
    // Why it can't be played, whole.
    Text(sFont, 14, ImVec2(IX, y), EC, G.why.c_str(), IW);
    // Measured with the same wrap width as the text above, so Play moves down by as many lines as
    // the reason takes.
    y += sFont->CalcTextSizeA(14 * s, FLT_MAX, IW, G.why.c_str()).y + 18 * s;
  }
  const float PW = std::min(IW, 420 * s);
  const bool play = Pill("##play", ImVec2(IX, y), ImVec2(IX + PW, y + 54 * s), U32(G.accent, 1), 0xffffffff,
                         G.hasSave ? "Continue" : "Play", sBold, 20, Triangle);
  y += 68 * s;
  // Three buttons and two gaps of 12 fill the Play button's width: (420 - 24) / 3 = 132 at s = 1.
  const float KW = (PW - 24 * s) / 3;
  static const char *const kLabels[3] = {"Save", "Backups", "More"};
  static const int kGlyphs[3] = {Share, History, Dots};
  int pressed = -1;
  ImVec2 k0s[3], k1s[3];
  for (int k = 0; k < 3; k++) {
    const ImVec2 k0(IX + (KW + 12 * s) * k, y), k1(k0.x + KW, y + 64 * s);
    k0s[k] = k0, k1s[k] = k1;
    bool hovered = false, active = false;
    ImGui::PushID(k);
    if (Hit("##sec", k0, k1, &hovered, &active)) pressed = k;
    ImGui::PopID();
    const ImU32 fill = D ? (active ? 0x32ffffff : hovered ? 0x26ffffff : 0x1affffff)
                         : (active ? 0x22000000 : hovered ? 0x18000000 : 0x0e000000);
    DL()->AddRectFilled(k0, k1, fill, 14 * s);
    DrawGlyph(kGlyphs[k], ImVec2((k0.x + k1.x) / 2, k0.y + 24 * s), 9 * s, TC);
    const ImVec2 ls = TextSize(sFont, 13, kLabels[k]);
    Text(sFont, 13, ImVec2((k0.x + k1.x - ls.x) / 2, k1.y - 9 * s - ls.y), TC, kLabels[k]);
  }
  if (pressed >= 0) {
    sMenuFor = G.row;
    if (pressed == 0) OpenMenu(MenuSave, ImVec2(k0s[0].x, k1s[0].y + 6 * s), ImVec2(0, 0));
    else if (pressed == 1) OpenBackups(G);
    else OpenMenu(MenuMore, ImVec2(k1s[2].x, k1s[2].y + 6 * s), ImVec2(1, 0));
  }
  if (play) Play(G);
  // Applied after the drawing, so one frame shows a single selection throughout.
  if (pick >= 0) sSelected = pick;
  // Last: a menu item may rebuild the list.
  Menus(D);
}

}  // namespace lui
