// The launcher's colours, textures and the controls it draws itself.
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

#include "launcher_ui.h"
#include "frontend/gl_table.h"

namespace lui {

namespace {
// Holds the drawing base the launcher's screens share: colours, texture lifetime, font scaling,
// hit areas and line-drawn glyphs. FreeTex puts textures on a queue that Reap deletes after a
// frame, or that ForgetTextures drops when the context is gone. PushFontAt and PopFontAt keep two
// stacks in step and must be paired. RoundButton and Pill take their input from Hit and then paint
// over the same area, with sizes scaled by S().
std::vector<ImTextureID> sDying;
std::vector<float> sFontScales;
std::vector<ImFont *> sFontStack;
}  // namespace

// Takes 0xRRGGBB and ignores higher bits: 0xFF8000 gives 1, about 0.502 and 0.
Col Hex(u32 v) { return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f}; }
ImU32 U32(Col c, float a) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, a)); }
Col Mix(Col a, Col b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// The texture is made here (Dear ImGui 1.86's back end has no user
// textures of its own); the OpenGL 3 back end draws any GL name it is given.
Tex MakeTex(const u8 *pixels, int w, int h) {
  Tex t;
  // Bad input or a GL table that isn't loaded yet gives an empty Tex, which callers treat as
  // having no picture.
  if (!pixels || w < 1 || h < 1 || !simgl.GenTextures) return t;
  GLuint name = 0;
  simgl.GenTextures(1, &name);
  if (!name) return t;
  simgl.BindTexture(GL_TEXTURE_2D, name);
  // Only level 0 is uploaded. GL's default minifying filter expects mipmaps, and without this line
  // the texture would be incomplete.
  simgl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  simgl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  simgl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  simgl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  simgl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  simgl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  simgl.BindTexture(GL_TEXTURE_2D, 0);
  // GL never generates the name 0, so a zero tex can stand for no texture.
  t.tex = (ImTextureID)(intptr_t)name;
  t.w = w, t.h = h;
  return t;
}

// Draw lists of the current frame may still hold the name, so it is queued rather than deleted.
// The caller's Tex is emptied, which makes a second call harmless.
void FreeTex(Tex &t) {
  if (t.tex) sDying.push_back(t.tex);
  t = Tex{};
}

// Called after a frame was rendered: nothing drawn before can still use
// the textures freed so far.
void Reap() {
  for (ImTextureID id : sDying) {
    const GLuint name = (GLuint)(intptr_t)id;
    if (simgl.DeleteTextures) simgl.DeleteTextures(1, &name);
  }
  sDying.clear();
}

// For a lost context: deleting the old names later could hit new textures that were given the same
// numbers.
void ForgetTextures() { sDying.clear(); }
int DyingCount() { return (int)sDying.size(); }

// Pixels per layout unit: the window's fit factor, set by Draw, times the global font scale.
float S() { return sK * ImGui::GetIO().FontGlobalScale; }
ImDrawList *DL() { return ImGui::GetWindowDrawList(); }

// Size leaves out FontGlobalScale, which Dear ImGui multiplies in itself. A 32 px font asked for
// at 15 gets a scale of 0.46875, and it must be set before PushFont, which measures the font at
// that moment.
void PushFontAt(ImFont *font, float size) {
  sFontStack.push_back(font);
  sFontScales.push_back(font->Scale);
  font->Scale = size / font->FontSize;
  ImGui::PushFont(font);
}

void PopFontAt() {
  ImGui::PopFont();
  ImFont *font = sFontStack.back();
  font->Scale = sFontScales.back();
  sFontStack.pop_back();
  sFontScales.pop_back();
  // The font under it was made current at this one's scale when the two
  // are one font: measure it again at its own.
  ImGui::SetCurrentFont(ImGui::GetFont());
}

// Size is in layout units. The explicit size makes the result independent of the font's own Scale,
// so it works inside or outside PushFontAt.
void Text(ImFont *font, float size, ImVec2 pos, ImU32 colour, const char *text, float wrap) {
  DL()->AddText(font, size * S(), pos, colour, text, nullptr, wrap);
}

ImVec2 TextSize(ImFont *font, float size, const char *text) {
  return font->CalcTextSizeA(size * S(), FLT_MAX, 0, text);
}

bool Hit(const char *id, ImVec2 p0, ImVec2 p1, bool *hovered, bool *active, bool overlap) {
  ImGui::SetCursorScreenPos(p0);
  // Dear ImGui asserts on a zero-sized button, hence at least one pixel each way. The calls after
  // it refer to the last item, so nothing may be submitted in between.
  const bool pressed = ImGui::InvisibleButton(id, ImVec2(std::max(p1.x - p0.x, 1.0f), std::max(p1.y - p0.y, 1.0f)));
  if (overlap) ImGui::SetItemAllowOverlap();
  if (hovered) *hovered = ImGui::IsItemHovered();
  if (active) *active = ImGui::IsItemActive();
  return pressed;
}

int RoundAlpha(int state, bool dark) {
  const int a = state == 2 ? 90 : state == 1 ? 70 : 46;
  // At rest, hovered and pressed this gives 46, 70 and 90 on dark pictures, and 29, 41 and 51 on
  // light ones.
  return dark ? a : a / 2 + 6;
}

bool RoundButton(const char *id, ImVec2 c, float r, int glyph, bool dark) {
  bool hovered = false, active = false;
  const bool pressed = Hit(id, ImVec2(c.x - r, c.y - r), ImVec2(c.x + r, c.y + r), &hovered, &active);
  const int a = RoundAlpha(active ? 2 : hovered ? 1 : 0, dark);
  DL()->AddCircleFilled(c, r, dark ? IM_COL32(255, 255, 255, a) : IM_COL32(0, 0, 0, a), 48);
  DrawGlyph(glyph, c, 0.42f * r, dark ? 0xebffffff : 0xeb1e1c1c);
  return pressed;
}

bool Pill(const char *id, ImVec2 p0, ImVec2 p1, ImU32 fill, ImU32 ink, const char *label, ImFont *font, float size,
          int glyph) {
  bool hovered = false, active = false;
  const bool pressed = Hit(id, p0, p1, &hovered, &active);
  const float w = p1.x - p0.x, h = p1.y - p0.y, rr = h / 2;
  DL()->AddRectFilled(p0, p1, fill, rr);
  if (hovered || active) DL()->AddRectFilled(p0, p1, active ? 0x28000000 : 0x1affffff, rr);
  const ImVec2 ts = TextSize(font, size, label);
  // Room for the glyph and its gap, counted in the centring. At scale 1, a 20 px high, 100 px wide
  // label in a 200 px pill gives g = 28 and x = 36 from the left; the glyph is centred at 45 and
  // the text starts at 64.
  const float g = glyph >= 0 ? ts.y * 0.9f + 10 * S() : 0;
  const float x = p0.x + (w - ts.x - g) / 2, y = p0.y + (h - ts.y) / 2;
  if (glyph >= 0) DrawGlyph(glyph, ImVec2(x + 0.45f * ts.y, p0.y + h / 2), 0.36f * ts.y, ink);
  Text(font, size, ImVec2(x + g, y), ink, label);
  return pressed;
}

void DrawGlyph(int glyph, ImVec2 c, float r, ImU32 colour) {
  ImDrawList *d = DL();
  const float t = std::max(0.16f * r, 1.5f), cx = c.x, cy = c.y;
  // Glyphs are laid out in units of r around the centre, with y pointing down, so they scale with
  // the button.
  auto P = [&](float x, float y) { return ImVec2(cx + x * r, cy + y * r); };
  switch (glyph) {
  case Plus:
    d->AddLine(P(-1, 0), P(1, 0), colour, t);
    d->AddLine(P(0, -1), P(0, 1), colour, t);
    break;
  case Gear:
    for (int k = 0; k < 8; k++) {
      const float a = k * IM_PI / 4;
      d->AddLine(P(0.62f * std::cos(a), 0.62f * std::sin(a)), P(std::cos(a), std::sin(a)), colour, 1.5f * t);
    }
    d->AddCircle(c, 0.62f * r, colour, 32, t);
    d->AddCircle(c, 0.26f * r, colour, 24, t);
    break;
  case Dots:
    for (int k = -1; k <= 1; k++) d->AddCircleFilled(P(k * 0.75f, 0), 0.17f * r, colour, 12);
    break;
  case Triangle: d->AddTriangleFilled(P(-0.6f, -0.8f), P(0.8f, 0), P(-0.6f, 0.8f), colour); break;
  case Share: {
    d->AddLine(P(0, 0.25f), P(0, -1), colour, t);
    d->AddLine(P(-0.4f, -0.6f), P(0, -1), colour, t);
    d->AddLine(P(0.4f, -0.6f), P(0, -1), colour, t);
    // The polyline stays open at the top, leaving a gap from -0.35 to 0.35 for the arrow's shaft.
    const ImVec2 tray[6] = {P(-0.35f, -0.3f), P(-0.8f, -0.3f), P(-0.8f, 1), P(0.8f, 1), P(0.8f, -0.3f), P(0.35f, -0.3f)};
    d->AddPolyline(tray, 6, colour, 0, t);
    break;
  }
  case History:
    // The arc covers 1.7 pi; the gap is on the left, and the triangle sits at the arc's start as
    // its arrowhead.
    d->PathArcTo(c, 0.85f * r, -0.95f * IM_PI, 0.75f * IM_PI, 40);
    d->PathStroke(colour, 0, t);
    d->AddTriangleFilled(P(-1.15f, -0.25f), P(-0.55f, -0.25f), P(-0.85f, 0.15f), colour);
    d->AddLine(c, P(0, -0.5f), colour, t);
    d->AddLine(c, P(0.35f, 0.2f), colour, t);
    break;
  default: break;
  }
}

}  // namespace lui
