// Each game's icon and big picture: artwork, else the cover over its
// blurred backdrop, else the theme gradient with its ring ornament.
#include <imgui.h>
#include <imgui_internal.h>
#include <stb_image.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "launcher_ui.h"
#include "picture_data.h"

namespace lui {

// Decodes a game's picture files, uploads them through MakeTex and draws the results. The loaders
// hand back or leave an empty Tex on failure, so Showcase and Icon pick what to draw by testing
// tex alone. Icon, artwork and cover are loaded while the game list is built; the gradient is made
// during drawing because it depends on the drawn size. Texture sizes stay beside the names since
// cropping and fitting need the aspect ratio.
Tex BannerIcon(const char *path) {
  std::vector<u8> rgba;
  if (!ReadBanner(path, &rgba)) return Tex{};
  return MakeTex(rgba.data(), 128, 128);
}

Tex LoadArtwork(const char *path) {
  int w = 0, h = 0;
  const char *why = nullptr;
  u8 *p = DecodeBounded(path, 4, kMaxArtworkSide, &w, &h, &why);
  if (!p) return Tex{};
  Tex t = MakeTex(p, w, h);
  stbi_image_free(p);
  return t;
}

// Needs game.dark, so Theme has to run first. When decoding fails the game keeps its empty cover
// and backdrop and Showcase falls through to the gradient.
void LoadCover(Game &game) {
  int w = 0, h = 0;
  const char *why = nullptr;
  u8 *p = DecodeBounded(CoverPath(game.row).c_str(), 4, kMaxArtworkSide, &w, &h, &why);
  if (!p) return;
  game.cover = MakeTex(p, w, h);
  int nw = 0, nh = 0;
  // The backdrop is computed from the decoded cover, so this comes before the pixels are freed.
  const std::vector<u8> back = BackdropPixels(p, w, h, game.dark, &nw, &nh);
  stbi_image_free(p);
  game.backdrop = MakeTex(back.data(), nw, nh);
  char name[64], link[256];
  if (LC_CoverSource(game.row, name, sizeof name, link, sizeof link) == 0) {
    game.coverSource = name;
    game.coverLink = link;
  }
}

namespace {
// A '2' anywhere in the short name counts; it moves the ring to the left and is passed on to the
// gradient.
bool Sequel(const Game &g) { return std::strchr(g.row->shortName, '2') != nullptr; }
Rgb R(Col c) { return {c.r, c.g, c.b}; }
}  // namespace

void MakeGradient(Game &game, int w, int h) {
  int gw, gh;
  GradientSize(w, h, &gw, &gh);
  const std::vector<u8> px = GradientPixels(R(game.base), R(game.glow), R(game.accent), game.dark, Sequel(game), gw, gh);
  // FreeTex only queues the old texture, which matters because Showcase calls this in the middle
  // of a frame.
  FreeTex(game.gradient);
  game.gradient = MakeTex(px.data(), gw, gh);
  // Keeps the requested size, not gw x gh, because Showcase compares it with the rectangle it
  // draws.
  game.gradientW = w;
  game.gradientH = h;
}

// Crops the texture evenly so that it covers the box undistorted. A 100 x 100 texture in a 200 x
// 100 box has ta 1 and ra 2, so v runs from 0.25 to 0.75 and the middle half is shown.
void Fill(ImVec2 p0, ImVec2 p1, int tw, int th, ImVec2 *uv0, ImVec2 *uv1) {
  const float ra = (p1.x - p0.x) / std::max(p1.y - p0.y, 1.0f);
  const float ta = (float)tw / std::max(th, 1);
  *uv0 = ImVec2(0, 0), *uv1 = ImVec2(1, 1);
  if (ta < ra) {
    uv0->y = 0.5f * (1 - ta / ra);
    uv1->y = 1 - uv0->y;
  } else {
    uv0->x = 0.5f * (1 - ra / ta);
    uv1->x = 1 - uv0->x;
  }
}

void Showcase(Game &game, ImVec2 p0, ImVec2 p1, float rounding, float inset, bool credit) {
  const int w = (int)(p1.x - p0.x), h = (int)(p1.y - p0.y);
  const float s = S();
  if (w < 4 || h < 4) return;
  ImDrawList *d = DL();
  ImVec2 uv0, uv1;
  if (game.artwork.tex) {
    Fill(p0, p1, game.artwork.w, game.artwork.h, &uv0, &uv1);
    d->AddImageRounded(game.artwork.tex, p0, p1, uv0, uv1, 0xffffffff, rounding);
    return;
  }
  if (game.cover.tex) {
    const float pad = std::max(std::min((float)h - inset, (float)w) * 0.06f, 10 * s);
    if (game.backdrop.tex) {
      Fill(p0, p1, game.backdrop.w, game.backdrop.h, &uv0, &uv1);
      d->AddImageRounded(game.backdrop.tex, p0, p1, uv0, uv1, 0xffffffff, rounding);
    }
    // The inset and the credit line are kept free at the bottom. With a 400 x 300 box, no inset,
    // scale 1 and a credit, pad is 18, leaving 364 x 246; a 600 x 800 cover is then drawn 184.5 x
    // 246.
    const float aw = w - 2 * pad, ah = h - inset - 2 * pad - (credit ? 18 * s : 0);
    if (aw > 8 && ah > 8) {
      const float k = std::min(ah / game.cover.h, aw / game.cover.w);
      const float dw = game.cover.w * k, dh = game.cover.h * k;
      const ImVec2 q0(p0.x + (w - dw) / 2, p0.y + pad + (ah - dh) / 2), q1(q0.x + dw, q0.y + dh);
      const float rr = std::min(rounding * 0.5f, 10 * s);
      // A soft shadow from three faint layers, widest first: at scale 1 they reach 9, 6 and 3
      // pixels down and half that to each side, so the overlap is darkest next to the cover.
      for (int j = 3; j >= 1; j--) {
        const float e = 3 * j * s;
        d->AddRectFilled(ImVec2(q0.x - e / 2, q0.y), ImVec2(q1.x + e / 2, q1.y + e), 0x22000000, rr + e);
      }
      d->AddImageRounded(game.cover.tex, q0, q1, ImVec2(0, 0), ImVec2(1, 1), 0xffffffff, rr);
    }
    if (credit && !game.coverSource.empty()) {
      const std::string text = "Cover art: " + game.coverSource;
      const ImVec2 ts = TextSize(sFont, 12, text.c_str());
      Text(sFont, 12, ImVec2(p1.x - 14 * s - ts.x, p1.y - 10 * s - ts.y), 0xaaffffff, text.c_str());
    }
    return;
  }
  // A gradient up to 6 pixels off in either direction is stretched instead of being rebuilt.
  if (!game.gradient.tex || std::abs(game.gradientW - w) > 6 || std::abs(game.gradientH - h) > 6)
    MakeGradient(game, w, h);
  d->AddImageRounded(game.gradient.tex, p0, p1, ImVec2(0, 0), ImVec2(1, 1), 0xffffffff, rounding);
  // The ring can reach past the picture: in a square its right edge is at 0.68 + 0.36 = 1.04
  // widths.
  d->PushClipRect(p0, p1, true);
  const float m = (float)std::min(w, h);
  const ImVec2 c(p0.x + (Sequel(game) ? 0.3f : 0.68f) * w, p0.y + 0.48f * h);
  const ImU32 colour = game.dark ? 0x38ffffff : U32(game.accent, 0.22f);
  d->AddCircle(c, 0.36f * m, colour, 96, 1.5f * s);
  d->PathArcTo(c, 0.25f * m, 0.3f, 2 * IM_PI - 0.9f, 72);
  d->PathStroke(colour, 0, 1.5f * s);
  d->PopClipRect();
}

void Icon(Game &game, ImVec2 pos, float size) {
  const ImVec2 q(pos.x + size, pos.y + size);
  const float r = 0.22f * size;
  if (game.icon.tex) {
    DL()->AddRectFilled(pos, q, 0xffffffff, r);
    DL()->AddImageRounded(game.icon.tex, pos, q, ImVec2(0, 0), ImVec2(1, 1), 0xffffffff, r);
    return;
  }
  DL()->AddRectFilled(pos, q, U32(game.accent, 1), r);
  char letter[2] = {game.shortName.empty() ? '?' : game.shortName[0], 0};
  const float px = 0.55f * size;
  // The size is already in pixels, so this bypasses TextSize, which would multiply by S() again.
  const ImVec2 ts = sBold->CalcTextSizeA(px, FLT_MAX, 0, letter);
  DL()->AddText(sBold, px, ImVec2(pos.x + (size - ts.x) / 2, pos.y + (size - ts.y) / 2), 0xffffffff, letter);
}

}  // namespace lui
