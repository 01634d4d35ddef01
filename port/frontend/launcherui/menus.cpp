// The four popup menus: game, save, more and global.
#include <imgui.h>

#include <string>

#include "launcher_ui.h"
#include "frontend/sim_gui.h"

namespace lui {

// A request, not a state: OpenMenu sets it, and the next Menus call opens that popup and resets it
// to 0.
int sOpenMenu;
// While set, the next Menus call closes whichever of its popups is open, then clears the flag.
bool sCloseMenus;
// The row the game, save and more menus act on. It is set before OpenMenu and looked up anew
// through Find on each Menus call, so no Game pointer is kept between frames.
const LC_Game *sMenuFor;

namespace {
ImVec2 sMenuAt, sMenuPivot;

// Pushes four style variables, six colours and the font; PopMenuStyle pops exactly these counts,
// so a push added here needs its count raised there.
void PushMenuStyle(bool dark) {
  const float s = S();
  ImGui::PushStyleVar(ImGuiStyleVar_PopupRounding, 12 * s);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8 * s, 8 * s));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(12 * s, 9 * s));
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(10 * s, 6 * s));
  const ImVec4 border = dark ? ImVec4(1, 1, 1, 0.1f) : ImVec4(0, 0, 0, 0.1f);
  ImGui::PushStyleColor(ImGuiCol_PopupBg, dark ? ImVec4(0.13f, 0.13f, 0.15f, 0.98f) : ImVec4(0.97f, 0.97f, 0.98f, 0.98f));
  ImGui::PushStyleColor(ImGuiCol_Text, dark ? ImVec4(0.95f, 0.95f, 0.97f, 1) : ImVec4(0.11f, 0.11f, 0.12f, 1));
  ImGui::PushStyleColor(ImGuiCol_TextDisabled, dark ? ImVec4(0.55f, 0.55f, 0.6f, 1) : ImVec4(0.55f, 0.55f, 0.58f, 1));
  ImGui::PushStyleColor(ImGuiCol_HeaderHovered, dark ? ImVec4(1, 1, 1, 0.1f) : ImVec4(0, 0, 0, 0.07f));
  ImGui::PushStyleColor(ImGuiCol_Border, border);
  ImGui::PushStyleColor(ImGuiCol_Separator, border);
  PushFontAt(sFont, 16 * sK);
}

void PopMenuStyle() {
  PopFontAt();
  ImGui::PopStyleColor(6);
  ImGui::PopStyleVar(4);
}

// part 0 shows everything, 1 only the save items, 2 only the artwork, cover and removal items. The
// separator between the halves appears only when both are shown.
void GameMenuItems(Game &g, int part) {
  const LC_Game *row = g.row;
  if (part != 2) {
    if (ImGui::MenuItem("Export Save...", nullptr, false, g.hasSave)) OpenPicker(PickSaveOut, row);
    if (ImGui::MenuItem("Import Save...")) OpenPicker(PickSaveIn, row);
    if (ImGui::MenuItem("Backups")) OpenBackups(g);
  }
  if (part == 0) ImGui::Separator();
  if (part != 1) {
    if (ImGui::MenuItem("Set Artwork...")) OpenPicker(PickArtwork, row);
    // The item exists only while there is artwork. After the removal the function returns at once,
    // so nothing below works on the changed record in this frame.
    if (g.artwork.tex && ImGui::MenuItem("Remove Artwork")) {
      RemoveArtwork(g);
      return;
    }
    // Greyed out while downloads are switched off or a fetch for this row is still running.
    if (ImGui::MenuItem("Download Cover Again", nullptr, false, LC_CoverDownloads() && !Fetching(row)))
      FetchCover(row, true);
    if (!g.coverSource.empty()) {
      const std::string label = "Cover art: " + g.coverSource + "...";
      if (ImGui::MenuItem(label.c_str())) OpenCoverLink(g.coverLink);
    }
    ImGui::Separator();
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 0.27f, 0.23f, 1));
    // The click is remembered so that the red text colour is popped before Remove runs.
    const bool remove = ImGui::MenuItem("Remove Game...");
    ImGui::PopStyleColor();
    if (remove) Remove(g);
  }
}

void GlobalMenuItems() {
  if (ImGui::BeginMenu("Settings")) {
    // The position in this table is the number handed to SIM_GuiOpenSettings, so the order
    // matters.
    static const char *const kSettings[4] = {"Video...", "Audio...", "Controls...", "View..."};
    for (int i = 0; i < 4; i++)
      if (ImGui::MenuItem(kSettings[i])) SIM_GuiOpenSettings(i);
    ImGui::EndMenu();
  }
  if (ImGui::BeginMenu("On Start, Open")) {
    if (ImGui::MenuItem("The Last Game", nullptr, LC_StartMode() == 0)) LC_SetStartMode(0);
    // Any mode other than 0 ticks this entry, so one of the two is ticked whatever value is
    // stored.
    if (ImGui::MenuItem("This Screen", nullptr, LC_StartMode() != 0)) LC_SetStartMode(1);
    ImGui::EndMenu();
  }
  if (ImGui::MenuItem("Download Artwork", nullptr, LC_CoverDownloads() != 0)) {
    LC_SetCoverDownloads(!LC_CoverDownloads());
    Reload();
  }
  if (ImGui::MenuItem("Skip Title and Menu", nullptr, LC_SkipMenu() != 0)) LC_SetSkipMenu(!LC_SkipMenu());
  if (ImGui::BeginMenu("Layout")) {
    // sLayout switches the running window, LC_SetLayout passes the choice to the launcher core;
    // both must change together.
    if (ImGui::MenuItem("Library", nullptr, sLayout == 0)) sLayout = 0, LC_SetLayout(0);
    if (ImGui::MenuItem("Tabs", nullptr, sLayout == 1)) sLayout = 1, LC_SetLayout(1);
    ImGui::EndMenu();
  }
}
}  // namespace

// Only records the request. A popup's id depends on the id stack, and callers may be inside a
// card's PushID, so Menus does both OpenPopup and BeginPopup at one level.
void OpenMenu(int code, ImVec2 at, ImVec2 pivot) {
  sOpenMenu = code;
  sMenuAt = at;
  sMenuPivot = pivot;
}

void Menus(bool dark) {
  static const char *const kNames[5] = {"", "##gamemenu", "##globalmenu", "##savemenu", "##moremenu"};
  // A code outside 1 to 4 becomes 0, which keeps the index into kNames in range and opens nothing.
  const int code = sOpenMenu >= 1 && sOpenMenu <= 4 ? sOpenMenu : 0;
  if (code) ImGui::OpenPopup(kNames[code]);
  // Cleared at once, or the popup would be reopened every frame and couldn't be dismissed.
  sOpenMenu = 0;
  PushMenuStyle(dark);
  for (int m : {MenuGame, MenuSave, MenuMore, MenuGlobal}) {
    // Applies to the next window begun, so it must come before BeginPopup, and only for the menu
    // being opened.
    if (m == code) ImGui::SetNextWindowPos(sMenuAt, ImGuiCond_Always, sMenuPivot);
    if (!ImGui::BeginPopup(kNames[m])) continue;
    if (sCloseMenus) ImGui::CloseCurrentPopup();
    if (m == MenuGlobal) {
      GlobalMenuItems();
    } else if (Game *g = Find(sMenuFor)) {
      // When Find no longer knows the row, the popup stays without items.
      if (m == MenuGame) ImGui::TextDisabled("%s", g->title.c_str());
      GameMenuItems(*g, m == MenuGame ? 0 : m == MenuSave ? 1 : 2);
    }
    ImGui::EndPopup();
  }
  // Cleared even if no popup was open, so that a stale request can't close a menu opened later.
  sCloseMenus = false;
  PopMenuStyle();
}

}  // namespace lui
