// The side strip: the metrics panel above, the controller picture below.
// The picture mirrors what the game sees held; its one control is the
// caption strip that switches the labels between keys and gamepad inputs.
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "ui/side.h"
#include "ui/ui.h"

namespace SIM::GUI {
namespace {
// DrawSide records the strip's place and modes for other code, paints its background, and has
// SideSplit divide the height between the metrics panel and the controller picture. SideController
// draws the picture in a fixed space of 240 by 300 units, which Canvas scales and centres in the
// area it gets. The bits of the held mask choose the colours of each button. This flag decides
// whether the labels name keys or gamepad inputs, and a click on the caption strip flips it.
bool sShowJoy;

const ImU32 kStrip = IM_COL32(22, 22, 28, 255), kBody = IM_COL32(52, 54, 68, 255), kIdle = IM_COL32(86, 88, 104, 255),
            kHeld = IM_COL32(255, 205, 60, 255), kOutline = IM_COL32(150, 152, 168, 255),
            kLabelIdle = IM_COL32(235, 235, 240, 255), kLabelHeld = IM_COL32(20, 20, 24, 255),
            kHint = IM_COL32(160, 162, 176, 255);

float Rnd(float v) { return std::round(v); }

// Maps units of the picture to whole screen pixels. With ox 10 and s 1.5, u = 45 lands on 77.5 and
// is rounded to 78.
struct Canvas {
  float ox, oy, s;
  ImVec2 At(float u, float v) const { return ImVec2(Rnd(ox + u * s), Rnd(oy + v * s)); }
};

std::string Binding(i32 key, i32 joy) { return sShowJoy ? JoyLabel(joy) : KeyLabel(key); }

// Centres the text on the given point. The size and the width limit are in picture units, but the
// font never goes below 7 pixels, so a very long text can still pass the limit.
void Label(ImDrawList *dl, const Canvas &cv, const std::string &text, float cu, float cvv, float size, float limit,
           ImU32 colour) {
  ImFont *font = ImGui::GetFont();
  float fs = std::max(7.0f, Rnd(size * cv.s));
  ImVec2 t = font->CalcTextSizeA(fs, FLT_MAX, 0, text.c_str());
  if (t.x > limit * cv.s) {
    // Text width grows about in step with the font size, so one division finds the fit: 45 pixels
    // wide at size 15 with 30 allowed gives size 10. The text is then measured again, as the
    // centring needs its real width.
    fs = std::max(7.0f, std::floor(limit * cv.s * fs / t.x));
    t = font->CalcTextSizeA(fs, FLT_MAX, 0, text.c_str());
  }
  const ImVec2 c = cv.At(cu, cvv);
  dl->AddText(font, fs, ImVec2(Rnd(c.x - t.x / 2), Rnd(c.y - t.y / 2)), colour, text.c_str());
}

void RectButton(ImDrawList *dl, const Canvas &cv, float x, float y, float w, float h, float r, bool held, float lw) {
  // Both corners go through At, instead of adding a scaled width to the first, so buttons that
  // touch in picture units share the same pixel edge at any scale.
  const ImVec2 a = cv.At(x, y), b = cv.At(x + w, y + h);
  dl->AddRectFilled(a, b, held ? kHeld : kIdle, r * cv.s);
  dl->AddRect(a, b, kOutline, r * cv.s, 0, lw);
}

void CircleButton(ImDrawList *dl, const Canvas &cv, float x, float y, bool held, float lw) {
  const float r = 19 * cv.s;
  // Larger circles get more segments to stay round: a radius of 38 pixels gives 57, and small ones
  // keep at least 24.
  const int seg = std::max(24, (int)(1.5f * r));
  const ImVec2 c = cv.At(x, y);
  dl->AddCircleFilled(c, r, held ? kHeld : kIdle, seg);
  dl->AddCircle(c, r, kOutline, seg, lw);
}
}  // namespace

// Gamepad texts lose their leading word to fit the small buttons: "Button 3" becomes "3". Key
// names pass unchanged.
std::string SideShort(const std::string &t, bool joy) {
  if (!joy) return t;
  if (t.rfind("Button ", 0) == 0) return t.substr(7);
  if (t.rfind("Hat ", 0) == 0) return t.substr(4);
  return t;
}

SideLayout SideSplit(float h, int metrics, int controller) {
  SideLayout L{};
  if (metrics && controller) {
    // An open breakdown takes the whole height, and the controller picture is left out.
    if (sPerfOpenLast) {
      L.metricsH = h;
    } else {
      // The panel gets the height its content needs, held between 40 and 75 percent of the strip.
      // At a height of 800, content of 200 still gets 320, and content of 700 is cut to 600,
      // leaving 200 for the picture.
      float m = std::max(sMetricsContentH, 0.4f * h);
      m = std::min(m, 0.75f * h);
      L.metricsH = std::floor(m);
      L.controllerH = L.metricsH < h ? h - L.metricsH : 0;
    }
  } else if (metrics) {
    L.metricsH = h;
  } else if (controller) {
    L.controllerH = h;
  }
  return L;
}

void SideController(float x, float y, float w, float h, unsigned held) {
  ImGui::SetNextWindowPos(ImVec2(x, y));
  ImGui::SetNextWindowSize(ImVec2(w, h));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  const ImGuiWindowFlags fl = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                              ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                              ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoBackground |
                              ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                              ImGuiWindowFlags_NoNav;
  const bool vis = ImGui::Begin("##pad", nullptr, fl);
  // Begin has already read the padding, so it is restored here, ahead of both early returns, to
  // keep the style stack balanced.
  ImGui::PopStyleVar();
  if (!vis) {
    // ImGui needs End after every Begin, even one that returned false.
    ImGui::End();
    return;
  }
  // The body spans 256 by 316 units, from -8 to 248 and from -8 to 308; 264 by 324 leaves 4 units
  // free on each side. A width of 528 and a height of 972 give min(3, 2) = 2.
  const float s = std::min(h / 324, w / 264);
  if (s <= 0) {
    ImGui::End();
    return;
  }
  const Canvas cv{Rnd((w - 240 * s) / 2 + x), Rnd((h - 300 * s) / 2 + y), s};
  const float lw = std::max(1.0f, Rnd(s));
  ImDrawList *dl = ImGui::GetWindowDrawList();
  const SIM_Config &c = Cfg();
  // Bits 0 to 11 stand for A, B, X, Y, L, R, START, SELECT, up, down, left and right, as the calls
  // below use them.
  auto on = [&](int bit) { return (held >> bit & 1) != 0; };
  auto lc = [&](int bit) { return on(bit) ? kLabelHeld : kLabelIdle; };
  dl->AddRectFilled(cv.At(-8, -8), cv.At(248, 308), kBody, 16 * s);
  RectButton(dl, cv, 8, 6, 100, 30, 8, on(4), lw);
  Label(dl, cv, "L   " + Binding(c.LKey, c.LJoyKey), 58, 21, 13, 92, lc(4));
  RectButton(dl, cv, 132, 6, 100, 30, 8, on(5), lw);
  Label(dl, cv, "R   " + Binding(c.RKey, c.RJoyKey), 182, 21, 13, 92, lc(5));
  // Fills the square between the four arms so the pad reads as one cross; it has no held state.
  dl->AddRectFilled(cv.At(45, 98), cv.At(79, 132), kIdle);
  const struct {
    float x, y;
    int bit;
    i32 key, joy;
  } pad[4] = {{45, 64, 8, c.UpKey, c.UpJoyKey},
              {45, 132, 9, c.DownKey, c.DownJoyKey},
              {11, 98, 10, c.LeftKey, c.LeftJoyKey},
              {79, 98, 11, c.RightKey, c.RightJoyKey}};
  for (const auto &p : pad) {
    RectButton(dl, cv, p.x, p.y, 34, 34, 5, on(p.bit), lw);
    Label(dl, cv, SideShort(Binding(p.key, p.joy), sShowJoy), p.x + 17, p.y + 17, 11, 30, lc(p.bit));
  }
  const struct {
    const char *name;
    float x, y;
    int bit;
    i32 key, joy;
  } face[4] = {{"X", 178, 78, 2, c.XKey, c.XJoyKey},
               {"Y", 144, 112, 3, c.YKey, c.YJoyKey},
               {"A", 212, 112, 0, c.AKey, c.AJoyKey},
               {"B", 178, 146, 1, c.BKey, c.BJoyKey}};
  for (const auto &f : face) {
    CircleButton(dl, cv, f.x, f.y, on(f.bit), lw);
    Label(dl, cv, f.name, f.x, f.y - 7, 15, 30, lc(f.bit));
    Label(dl, cv, SideShort(Binding(f.key, f.joy), sShowJoy), f.x, f.y + 9, 10, 32, lc(f.bit));
  }
  RectButton(dl, cv, 130, 196, 102, 28, 14, on(6), lw);
  Label(dl, cv, "START  " + Binding(c.StartKey, c.StartJoyKey), 181, 210, 12, 94, lc(6));
  RectButton(dl, cv, 130, 232, 102, 28, 14, on(7), lw);
  Label(dl, cv, "SELECT  " + Binding(c.SelectKey, c.SelectJoyKey), 181, 246, 12, 94, lc(7));

  // The hints always name keyboard keys and share one size.
  const std::string hints[4] = {"F1  hide this panel", KeyLabel(c.FrameCapToggleKey) + "  unlimited frame rate on/off",
                                KeyLabel(c.FrameCapKey) + "  fast forward: tap on/off, or hold",
                                KeyLabel(c.GUIKey) + "  menu bar"};
  ImFont *font = ImGui::GetFont();
  float hs = std::max(7.0f, Rnd(10 * s));
  for (const auto &t : hints) {
    const float tw = font->CalcTextSizeA(hs, FLT_MAX, 0, t.c_str()).x;
    // Each hint is measured at the size the earlier ones left, so the result suits the widest. At
    // scale 2, a hint 265 pixels wide at size 20 has 212 allowed and brings all four to 16.
    if (tw > 106 * s) hs = std::max(7.0f, std::floor(106 * s * hs / tw));
  }
  const float cy[4] = {206, 222, 238, 254};
  for (int i = 0; i < 4; i++)
    dl->AddText(font, hs, ImVec2(cv.At(10, 0).x, Rnd(cv.At(0, cy[i]).y - hs / 2)), kHint, hints[i].c_str());

  const ImVec2 a = cv.At(8, -2), b = cv.At(232, 4);
  ImGui::SetCursorScreenPos(a);
  // ImGui does not accept an invisible button without a size, and the lower limits also keep the
  // strip clickable at small scales. The labels above are already drawn, so they follow a click in
  // the next frame, while the caption below changes at once.
  if (ImGui::InvisibleButton("##joy", ImVec2(std::max(1.0f, b.x - a.x), std::max(6.0f, b.y - a.y)))) {
    sShowJoy = !sShowJoy;
    sJoyClicks++;
  }
  StoreItemRect(kRectJoy);
  const float cs = std::max(7.0f, Rnd(9 * s));
  dl->AddText(font, cs, ImVec2(a.x + 4 * s, Rnd(a.y - cs / 2)), kHint,
              sShowJoy ? "gamepad (click: keyboard)" : "keyboard (click: gamepad)");
  ImGui::End();
}

void DrawSide(float x, float y, float w, float h, unsigned held, int metrics, int controller) {
  // Stored before the size check, so a strip without area is recorded too.
  sSideMetrics = metrics;
  sSideController = controller;
  sSideRect[0] = x, sSideRect[1] = y, sSideRect[2] = w, sSideRect[3] = h;
  if (w <= 0 || h <= 0) return;
  // The background list lies beneath all ImGui windows, so the panels drawn next appear on top.
  ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(x, y), ImVec2(x + w, y + h), kStrip);
  sSideH = h;
  const SideLayout L = SideSplit(h, metrics, controller);
  if (L.metricsH > 0) SideMetrics(x, y, w, L.metricsH);
  // Only the twelve button bits are passed on.
  if (L.controllerH > 0) SideController(x, y + L.metricsH, w, L.controllerH, held & 0xFFFu);
}
}  // namespace SIM::GUI
