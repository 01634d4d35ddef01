// The touch mode's frame-rate box over a top corner of the screens.
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>

#include "frontend/sim_frontend.h"
#include "frontend/lag.h"
#include "frontend/later.h"
#include "frontend/pace.h"
#include "touch.h"
#include "ui/ui.h"

namespace SIM::GUI {
namespace {
// Takes the share of the configured speed reached: green from 0.95, yellow from 0.5, red below.
ImU32 SpeedColour(float ratio) {
  if (ratio >= 0.95f) return IM_COL32(140, 255, 140, 255);
  if (ratio >= 0.5f) return IM_COL32(255, 220, 90, 255);
  return IM_COL32(255, 110, 90, 255);
}

// Settings 1 to 4 are multiples of normal speed, so 3.0 measured at setting 4 gives 0.75. Above 4
// the measured speed is still held against 4, and a setting below 1 leaves it unscaled.
float SpeedRatio(float measured, int configured) {
  if (configured >= 1 && configured <= 4) return measured / (float)configured;
  if (configured > 4) return measured * 0.25f;
  return measured;
}

// The box's lines; returns their count.
int Lines(bool detailed, char (*line)[64]) {
  const float fps = SIM_PresentRate(), speed = SIM_GameSpeedNow();
  if (!detailed) {
    std::snprintf(line[0], 64, "%.0f fps  %.1fx", fps, speed);
    return 1;
  }
  std::snprintf(line[0], 64, "%.0f fps (%.0f sent)  %.1fx", fps, SIM_PresentSentRate(), speed);
  std::snprintf(line[1], 64, "%.1f ms (%.1f+%.1f)", sSnap.avg, sSnap.game, sSnap.draw);
  int w = 0, h = 0;
  SIM_RendererPicture(&w, &h);
  std::snprintf(line[2], 64, "%s %dx %dx%d", RendererInUse(), SIM_RenderScale(), w, h);
  float a = 0, second = 0;
  const float in = SIM_InputLatency(&a, &second);
  // A latency that is not positive counts as not measured and prints a dash.
  if (in > 0) std::snprintf(line[3], 64, "input %.0f ms (UIKit %.0f)", in, second);
  else std::snprintf(line[3], 64, "input -");
  const float press = SIM_InputGpuLatency(0, nullptr), release = SIM_InputGpuLatency(1, nullptr);
  if (press > 0 || release > 0) std::snprintf(line[4], 64, "to GPU: press %.0f, release %.0f ms", press, release);
  else std::snprintf(line[4], 64, "to GPU: -");
  int inFlight = 0, waiting = 0, hz = 0;
  float maxMs = 0;
  const float gpu = SIM_DisplayLag(&inFlight, &maxMs);
  const float shown = SIM_DisplayShown(&waiting, &hz);
  // With a positive rate the line leads with the shown lag and puts the GPU figure in brackets;
  // otherwise the GPU figure stands alone.
  if (hz > 0)
    std::snprintf(line[5], 64, "display lag %.0f ms (GPU %.0f) / %d in flight, %d waiting, %.0f Hz", shown, gpu,
                  inFlight, waiting, (double)hz);
  else std::snprintf(line[5], 64, "display lag %.0f ms / %d in flight", gpu, inFlight);
  // Emptied first, so a call that writes nothing is recognised below and ends the list at six
  // lines.
  line[6][0] = 0;
  qzport_sys_line(4, line[6], 64);
  line[6][63] = 0;
  if (!line[6][0]) return 6;
  char a5[32] = "", a7[32] = "";
  qzport_sys_line(5, a5, sizeof a5);
  qzport_sys_line(7, a7, sizeof a7);
  a5[31] = a7[31] = 0;
  std::snprintf(line[7], 64, "%s, %s", a5, a7);
  line[8][0] = 0;
  qzport_sys_line(6, line[8], 64);
  line[8][63] = 0;
  return 9;
}
}  // namespace

OverlayBox sOverlayLast;

// Measures the text before drawing, because the box is sized to its widest line and a box on the
// right is placed from its width.
void TouchOverlay() {
  const SIM_Config &c = Cfg();
  float r[4];
  SimTouch_Screens(r);
  // Cleared before the early return, so a hidden overlay leaves an empty box behind and not the
  // last one drawn.
  sOverlayLast = OverlayBox{};
  if (!c.Overlay || SimTouch_MenuOpen() || r[2] <= 0) return;
  char line[9][64];
  const int n = Lines(c.OverlayDetail != 0, line);
  const float u = SimTouch_Unit(), size = 9.5f * u, pad = 5 * u, gap = 2 * u;
  ImFont *font = ImGui::GetFont();
  float wide = 0;
  for (int i = 0; i < n; i++) wide = std::max(wide, font->CalcTextSizeA(size, FLT_MAX, 0, line[i]).x);
  // Gaps lie between lines, hence one fewer than the lines themselves.
  const float bw = wide + 2 * pad, bh = n * size + (n - 1) * gap + 2 * pad;
  const float top = r[1] + 4 * u, left = c.OverlayCorner ? r[0] + r[2] - 4 * u - bw : r[0] + 4 * u;
  const ImU32 first = SpeedColour(SpeedRatio(SIM_GameSpeedNow(), c.GameSpeed));
  sOverlayLast = OverlayBox{left, top, bw, bh, n, first};
  // The foreground list is drawn above the ImGui windows and needs no window of its own.
  ImDrawList *dl = ImGui::GetForegroundDrawList();
  dl->AddRectFilled(ImVec2(left, top), ImVec2(left + bw, top + bh), IM_COL32(0, 0, 0, 120), 5 * u);
  for (int i = 0; i < n; i++)
    dl->AddText(font, size, ImVec2(left + pad, top + pad + i * (size + gap)), i == 0 ? first : IM_COL32(235, 235, 240, 235),
                line[i]);
}
}  // namespace SIM::GUI
