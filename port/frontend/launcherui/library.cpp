// The library layout: the heading, the two round buttons and the grid of
// game cards with the add card; the empty library's message.
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "launcher_ui.h"

namespace lui {

namespace {
// cx is the middle of the text and y its top edge, so the measured width decides where the line
// starts.
void Centred(ImFont *font, float size, float cx, float y, ImU32 colour, const char *text) {
  const ImVec2 ts = TextSize(font, size, text);
  Text(font, size, ImVec2(cx - ts.x / 2, y), colour, text);
}
}  // namespace

// A row of n cards has n - 1 gaps, so n fit when n * (220 * s + gap) <= usable + gap. With s 1,
// gap 20 and usable 944 that is 964 / 240, so 4. The upper limit counts the add card as a cell:
// two games give at most 3 columns. The lower limit of 1 keeps Library's divisions by n defined
// however narrow the window is.
int Columns(float usable, float gap, float s, int games) {
  int n = (int)((usable + gap) / (220 * s + gap));
  return std::clamp(n, 1, games + 1);
}

// pos.x is the right edge of the gear button and pos.y the centre line of both. The add button's
// centre lies 2.4 radii further left, which leaves a gap of 0.4 * r between the circles.
void TopButtons(ImVec2 pos, float r, bool dark) {
  const float s = S();
  if (RoundButton("##add", ImVec2(pos.x - 3.4f * r, pos.y), r, Plus, dark)) OpenPicker(PickRom, nullptr);
  // IsItemHovered speaks of the last submitted item, so this has to stay directly after the add
  // button.
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Add Game");
  // The pivot (1, 0) pins the menu's top right corner below the gear, so the menu grows to the
  // left and stays clear of the right edge.
  if (RoundButton("##gear", ImVec2(pos.x - r, pos.y), r, Gear, dark))
    OpenMenu(MenuGlobal, ImVec2(pos.x, pos.y + r + 6 * s), ImVec2(1, 0));
}

void Empty(ImVec2 p0, ImVec2 p1, bool dark) {
  const float s = S(), cx = (p0.x + p1.x) / 2, cy = (p0.y + p1.y) / 2;
  const ImU32 head = dark ? 0xfff7f5f5 : 0xff1e1c1c, text = dark ? 0xffa8a0a0 : 0xff736e6e;
  // The heading's height is measured so that its bottom, not its top, sits 56 * s above the
  // centre.
  const ImVec2 hs = TextSize(sBold, 26, "No games yet");
  Centred(sBold, 26, cx, cy - hs.y - 56 * s, head, "No games yet");
  if (LC_HasDigests()) {
    Centred(sFont, 15, cx, cy - 46 * s, text, "Add your own ROM of a game this build plays:");
    char names[160];
    LC_PlayableNames(names, sizeof names);
    const std::string line = std::string("Voskel ") + names + " (a .vhx file).";
    Centred(sFont, 15, cx, cy - 24 * s, text, line.c_str());
  } else {
    // The one cause every import would meet.
    Centred(sFont, 15, cx, cy - 46 * s, text, "This build was made without the digests of the supported ROM dumps,");
    Centred(sFont, 15, cx, cy - 24 * s, text, "so it can't add a game: see the README.");
  }
  if (Pill("##addempty", ImVec2(cx - 100 * s, cy + 8 * s), ImVec2(cx + 100 * s, cy + 54 * s), U32(Hex(0x3D8BFF), 1),
           0xffffffff, "Add Game...", sBold, 17, Plus))
    OpenPicker(PickRom, nullptr);
}

void Library(ImVec2 p0, ImVec2 p1) {
  const float s = S(), M = 28 * s;
  DL()->AddRectFilled(p0, p1, 0xff0c0a0a);
  Text(sBold, 28, ImVec2(p0.x + M, p0.y + 18 * s), 0xfff7f5f5, "Games");
  TopButtons(ImVec2(p1.x - M, p0.y + 35 * s), 19 * s, true);
  const float T = p0.y + 82 * s;
  const int games = (int)sGames.size();
  if (!games) {
    // Menus still has to run on this early return, or the gear button's request would not open
    // anything.
    Empty(ImVec2(p0.x, T), p1, true);
    Menus(true);
    return;
  }
  const float G = 20 * s, U = p1.x - p0.x - 2 * M;
  const int n = Columns(U, G, s, games);
  // Cards stretch to fill the row up to 300 * s. At s 1 and a 1000 wide window U is 944: four
  // columns give 221 wide cards, while a single game gives two columns of 462, cut to 300.
  const float cw = std::min((U - (n - 1) * G) / n, 300 * s), ch = 1.25f * cw, L = p0.x + M;
  ImGui::SetCursorScreenPos(ImVec2(p0.x, T));
  if (ImGui::BeginChild("##cards", ImVec2(p1.x - p0.x, p1.y - T), false, ImGuiWindowFlags_NoBackground)) {
    // O.y moves with the child's scrolling, so cards are placed from it; L is fixed because only
    // rows scroll.
    const ImVec2 O = ImGui::GetCursorScreenPos();
    const float k = 22 * s;
    for (int i = 0; i <= games; i++) {
      const int row = i / n, column = i % n;
      const ImVec2 q0(L + (cw + G) * column, O.y + (ch + G) * row), q1(q0.x + cw, q0.y + ch);
      // The index keeps the repeated ids "##card" and "##more" distinct from card to card.
      ImGui::PushID(i);
      if (i == games) {
        bool hovered = false;
        if (Hit("##addcard", q0, q1, &hovered)) OpenPicker(PickRom, nullptr);
        DL()->AddRect(q0, q1, hovered ? 0x5affffff : 0x32ffffff, k, 0, 1.5f * s);
        const ImVec2 c((q0.x + q1.x) / 2, (q0.y + q1.y) / 2 - 14 * s);
        DL()->AddCircleFilled(c, 26 * s, hovered ? 0x2effffff : 0x1effffff, 48);
        DrawGlyph(Plus, c, 11 * s, 0xe6ffffff);
        Centred(sBold, 16, c.x, c.y + 38 * s, 0xfff0ebeb, "Add Game");
      } else {
        Game &g = sGames[(size_t)i];
        bool hovered = false, active = false;
        // Overlap is asked for because the "##more" button is submitted later inside this same
        // rectangle.
        const bool card = Hit("##card", q0, q1, &hovered, &active, true);
        Showcase(g, q0, q1, k, 84 * s, false);
        if (hovered) DL()->AddRect(q0, q1, U32(g.accent, 0.9f), k, 0, 2 * s);
        Icon(g, ImVec2(q0.x + 14 * s, q0.y + 14 * s), 36 * s);
        const ImVec2 b0(q0.x + 10 * s, q1.y - 84 * s), b1(q1.x - 10 * s, q1.y - 10 * s);
        DL()->AddRectFilled(b0, b1, g.dark ? 0xc8322a28 : 0xd7ffffff, 14 * s);
        DL()->AddRect(b0, b1, g.dark ? 0x1effffff : 0x12000000, 14 * s, 0, 1);
        Text(sBold, 20, ImVec2(b0.x + 12 * s, b0.y + 10 * s), g.dark ? 0xffffffff : 0xff161414, g.shortName.c_str());
        // A game this build can't play says why in place of its save.
        std::string summary = g.playable ? Summary(g) : g.why;
        // A reason longer than the card's two lines is said whole on hover.
        const float room = b1.x - b0.x - 24 * s;
        // The panel is 74 * s high and its text starts 38 * s down, which leaves 36 * s for the
        // wrapped reason.
        if (!g.playable && sFont->CalcTextSizeA(13 * s, FLT_MAX, room, summary.c_str()).y > b1.y - b0.y - 38 * s) {
          summary = "Can't be played in this build: point here for why.";
          if (hovered) ImGui::SetTooltip("%s", g.why.c_str());
        }
        DL()->PushClipRect(b0, b1, true);
        Text(sFont, 13, ImVec2(b0.x + 12 * s, b0.y + 38 * s), g.dark ? 0xdcd2c8c8 : 0xff605a5a, summary.c_str(), room);
        DL()->PopClipRect();
        // The button is tested before the card, so a click reported by both opens the menu and
        // doesn't start the game.
        if (RoundButton("##more", ImVec2(q1.x - 28 * s, q0.y + 32 * s), 16 * s, Dots, g.dark)) {
          sMenuFor = g.row;
          OpenMenu(MenuGame, ImVec2(q1.x - 12 * s, q0.y + 54 * s), ImVec2(1, 0));
        } else if (card) {
          Play(g);
        }
      }
      ImGui::PopID();
    }
    // Rounds up with the add card counted: 7 games in 4 columns give (7 + 1 + 3) / 4 = 2 rows.
    const int rows = (games + 1 + n - 1) / n;
    // The cards are placed by hand, so the cursor is moved below the last row and a dummy item
    // placed there to give the child its full scroll height.
    ImGui::SetCursorScreenPos(ImVec2(O.x, O.y + (ch + G) * rows));
    ImGui::Dummy(ImVec2(1, 28 * s));
  }
  // EndChild is due even when BeginChild returned false.
  ImGui::EndChild();
  Menus(true);
}

}  // namespace lui
