// The tool windows of the debug window: Config (the main settings in one
// list), Input (bindings) and Multiplayer (the network link and its
// players). Unlike the settings windows they write the file themselves.
#include <SDL.h>
#include <imgui.h>

#include <cstring>
#include <string>

#include "frontend/sim_frontend.h"
#include "frontend/later.h"
#include "ui/tools.h"
#include <algorithm>
#include "ui/ui.h"

namespace SIM::GUI {
namespace {
// Three windows are drawn anew each frame. Config copies the settings into local values, lets the
// widgets edit those, and after a change converts them back and saves. Input hands a binding to
// the shared capture through StartCapture, then watches sCap in later frames to learn that the
// capture has ended, and saves if the binding differs. Multiplayer edits a host text of its own
// and shows the link's state and players. Config and Input share this pointer, which either one
// fetches at first use.
SIM_Config *sConfig;
// Set when a capture ends with a different value, and used up by the save at the end of
// AppPadMain.
bool sConfigChanged;
// Holds 15 characters and the terminator.
char sHostBuf[16];
const ImVec2 BtnSize(100, 20);
// The binding the Input window waits for, and its value before.
i32 *sPadWaiting;
i32 sPadBefore;

// The position in this list is not the stored setting; AppConfigMain converts both ways.
const char *const AntialiasStrings[5] = {"off", "4 samples", "SMAA", "Smooth edges", "4 samples (lite)"};
const char *const FilterStrings[2] = {"nearest (the VQH look)", "bilinear"};
const char *const ScreenLayoutStrings[3] = {"Vertical", "Horizontal", "Large Screen"};
const int MinMasterVolume = 0, MaxMasterVolume = 127;

bool Combo(const char *label, int *v, const char *const *names, int n) {
  // Passing the entry count as the popup height too lets the list open without scrolling.
  return ImGui::Combo(label, v, names, n, n);
}

// Draws a label and a button showing the binding. A click starts a capture for it, and a click
// while it waits cancels that capture.
void WaitButton(const char *label, int id, i32 *binding, bool joy) {
  ImGui::TextUnformatted(label);
  ImGui::SameLine(0, 1);
  // ImGui tells buttons apart by their text, which changes here and can be the same for two
  // bindings; the pushed id keeps them distinct.
  ImGui::PushID(id);
  // Both must match: a capture of the same binding that another window started does not count as
  // this window's.
  const bool waiting = sCap == binding && sPadWaiting == binding;
  std::string text;
  if (waiting) text = joy ? "press a gamepad input..." : "press a key... (Esc cancels)";
  else if (!joy) text = SDL_GetKeyName((SDL_Keycode)*binding);
  else if (*binding >= 0x40000) text = "Axis " + std::to_string(*binding - 0x40000) + "-";
  else if (*binding >= 0x20000) text = "Axis " + std::to_string(*binding - 0x20000) + "+";
  else if (*binding >= 0x10000) text = "Hat " + std::to_string(*binding - 0x10000);
  else text = std::to_string(*binding);
  if (ImGui::Button(text.c_str(), BtnSize)) {
    if (waiting) {
      StartCapture(nullptr, false);
      sPadWaiting = nullptr;
    } else {
      StartCapture(binding, joy);
      sPadWaiting = binding;
      // Kept so that the end of the capture can tell a new binding from an unchanged one.
      sPadBefore = *binding;
    }
  }
  ImGui::PopID();
}
}  // namespace

u8 TextureSmoothingFor(bool filter, u8 current) {
  // Switching the filter on keeps mipmaps when they were chosen.
  return !filter ? 0 : current ? current : 1;
}

const char *NetHostText() { return sHostBuf; }

void KeySettingButton(const char *label, int id, i32 *binding) { WaitButton(label, id, binding, false); }
void JoystickKeySettingButton(const char *label, int id, i32 *binding) { WaitButton(label, id, binding, true); }

void AppConfigInit() { sConfig = SIM_GetConfigPtr(); }

void AppConfigMain(bool *open) {
  if (!sConfig) AppConfigInit();
  SIM_Config &c = *sConfig;
  // The widgets need bool and int variables, so they edit copies. The settings take these over
  // only after a change, further down.
  bool fullScreen = c.FullScreen, integer = c.IntegerScale, skip = c.FrameSkip != 0, panel = c.ShowInputPanel,
       swap = c.SwapScreens != 0, filter = c.TextureSmoothing != 0;
  // A stored renderer outside the list is shown as the first entry, since the combo indexes its
  // names with this value.
  int renderer = c.Renderer < 3 ? c.Renderer : 0, res = c.Resolution, dot = c.Dot, line = c.Line, edge = c.Edge;
  // Stored 2, 3, 4 and 5 become entries 1, 2, 3 and 4, while 0 and 1 both mean off. The way back
  // adds one, so off is stored as 1.
  int aa = c.Antialiasing == 5 ? 4 : c.Antialiasing == 4 ? 3 : c.Antialiasing == 3 ? 2 : c.Antialiasing > 1 ? 1 : 0;
  int layout = c.ScreenLayout < 3 ? (int)c.ScreenLayout : 0, rate = c.FrameRate > 3 ? 0 : c.FrameRate;
  const bool skipBefore = skip;
  bool changed = false;
  if (!ImGui::Begin("Config", open)) {
    ImGui::End();
    return;
  }
  // The |= evaluates its right side every time. A short-circuiting || would skip drawing the
  // remaining widgets after the first change.
  changed |= ImGui::Checkbox("Fullscreen (F11)", &fullScreen);
  changed |= ImGui::Checkbox("Integer scale", &integer);
  changed |= Combo("Renderer", &renderer, RendererNames, 3);
  changed |= ImGui::SliderInt("Resolution", &res, 1, 8, "%dx VQH");
  changed |= Combo("Antialiasing", &aa, AntialiasStrings, 5);
  ImGui::TextWrapped("%s", SIM_RendererStatus());
  // While these rows are hidden their copies keep the stored values, so writing them back loses
  // nothing.
  if (renderer != 1 && res > 1) {
    changed |= Combo("Dots", &dot, DotNames, 2);
    changed |= Combo("Lines", &line, LineNames, 2);
    changed |= Combo("Edge marking", &edge, EdgeNames, 2);
    int f = filter ? 1 : 0;
    if (Combo("Texture filter", &f, FilterStrings, 2)) filter = f != 0, changed = true;
  }
  changed |= ImGui::Checkbox("Skip frames when slow", &skip);
  changed |= ImGui::Checkbox("Input panel (F1)", &panel);
  changed |= Combo("Layout", &layout, ScreenLayoutStrings, 3);
  changed |= ImGui::Checkbox("Swap Screens", &swap);
  changed |= Combo("Frame rate", &rate, DisplayCapNames, 4);
  ImGui::TextUnformatted("Master Volume");
  ImU8 lo = MinMasterVolume, hi = MaxMasterVolume;
  // Unlike the others, this slider edits the setting itself, so the volume changes at once and
  // only the saving waits for the end.
  changed |= ImGui::SliderScalar("  ", ImGuiDataType_U8, &c.MasterVolume, &lo, &hi);
  ImGui::End();
  if (!changed) return;
  c.ScreenLayout = (u32)layout;
  c.SwapScreens = swap;
  c.ShowInputPanel = panel;
  c.Renderer = (u8)renderer;
  // A value typed into the slider can pass its ends, so it is clamped again before it is narrowed
  // to a byte: 0 becomes 1 and 300 becomes 8.
  c.Resolution = (u8)(res < 1 ? 1 : res > 8 ? 8 : res);
  c.Antialiasing = (u8)(aa >= 1 && aa <= 4 ? aa + 1 : 1);
  // Written only when the box was toggled, so a stored value other than 0 or 255 survives changes
  // to other settings.
  if (skip != skipBefore) c.FrameSkip = skip ? 255 : 0;
  c.Dot = (u8)dot, c.Line = (u8)line, c.Edge = (u8)edge;
  // The current value is passed along so that a stored 2 stays 2 while the filter is on; turning
  // it on from 0 gives 1.
  c.TextureSmoothing = TextureSmoothingFor(filter, c.TextureSmoothing);
  c.FullScreen = fullScreen;
  c.IntegerScale = integer;
  if (sWindow) SDL_SetWindowFullscreen(sWindow, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // FrameRateRestore keeps the last rate other than 3, the unlimited one. Going from 1 to 3 stores
  // 1, and choosing 2 stores 2. An out-of-range stored rate is shown as 0, so it differs here and
  // is replaced at the next change of any setting.
  if (rate != c.FrameRate) {
    if (rate == 3) {
      if (c.FrameRate <= 2) c.FrameRateRestore = c.FrameRate;
    } else {
      c.FrameRateRestore = (u8)rate;
    }
    c.FrameRate = (u8)rate;
  }
  SIM_Config_SaveConfigFile(&c);
}

void AppPadInit() { sConfig = SIM_GetConfigPtr(); }

// Must run each frame while a capture is pending, because its end is noticed only by comparing
// sCap here.
void AppPadMain(bool *open) {
  if (!sConfig) AppPadInit();
  SIM_Config &c = *sConfig;
  // A capture this window started has ended: stored or cancelled.
  if (sPadWaiting && sCap != sPadWaiting) {
    // An unchanged binding needs no save, whether the capture was cancelled or the same input was
    // chosen again.
    if (*sPadWaiting != sPadBefore) sConfigChanged = true;
    sPadWaiting = nullptr;
  }
  if (ImGui::Begin("Input", open)) {
    using F = i32 SIM_Config::*;
    // Pointers to members let the tables be static and shared, while the settings object is chosen
    // at the call.
    struct Row {
      const char *label;
      F field;
    };
    // The labels keep their trailing blanks: they align the buttons.
    static const Row kKeys1[] = {{"A   ", &SIM_Config::AKey},        {"B   ", &SIM_Config::BKey},
                                 {"X   ", &SIM_Config::XKey},        {"Y   ", &SIM_Config::YKey},
                                 {"L   ", &SIM_Config::LKey},        {"R   ", &SIM_Config::RKey},
                                 {"GUI ", &SIM_Config::GUIKey},      {"Fast forward   ", &SIM_Config::FrameCapKey},
                                 {"Frame Cap Toggle ", &SIM_Config::FrameCapToggleKey}};
    static const Row kKeys2[] = {{"Up     ", &SIM_Config::UpKey},    {"Down   ", &SIM_Config::DownKey},
                                 {"Left   ", &SIM_Config::LeftKey},  {"Right  ", &SIM_Config::RightKey},
                                 {"Start  ", &SIM_Config::StartKey}, {"Select ", &SIM_Config::SelectKey}};
    static const Row kJoy1[] = {{"A ", &SIM_Config::AJoyKey}, {"B ", &SIM_Config::BJoyKey}, {"X ", &SIM_Config::XJoyKey},
                                {"Y ", &SIM_Config::YJoyKey}, {"L ", &SIM_Config::LJoyKey}, {"R ", &SIM_Config::RJoyKey}};
    static const Row kJoy2[] = {{"Up     ", &SIM_Config::UpJoyKey},    {"Down   ", &SIM_Config::DownJoyKey},
                                {"Left   ", &SIM_Config::LeftJoyKey},  {"Right  ", &SIM_Config::RightJoyKey},
                                {"Start  ", &SIM_Config::StartJoyKey}, {"Select ", &SIM_Config::SelectJoyKey}};
    // Counts on through all four groups, 1 to 27, so no keyboard row shares an id with a gamepad
    // row.
    int id = 1;
    auto rows = [&](const Row *r, int n, bool joy) {
      for (int i = 0; i < n; i++) WaitButton(r[i].label, id++, &(c.*r[i].field), joy);
    };
    ImGui::TextUnformatted("Keyboard");
    ImGui::Columns(2, "padKeyboard", true);
    // The counts given to rows must match the table lengths; a new binding needs both changed.
    rows(kKeys1, 9, false);
    ImGui::NextColumn();
    rows(kKeys2, 6, false);
    ImGui::Columns(1, "pad2", false);
    ImGui::Separator();
    ImGui::TextUnformatted("Gamepad");
    ImGui::Columns(2, "padJoystick", true);
    rows(kJoy1, 6, true);
    ImGui::NextColumn();
    rows(kJoy2, 6, true);
    ImGui::Columns(1);
  }
  // ImGui wants End whatever Begin returned, so it stands outside the block.
  ImGui::End();
  // Closing the window cancels its capture.
  if (!*open && sPadWaiting && sCap == sPadWaiting) {
    StartCapture(nullptr, false);
    sPadWaiting = nullptr;
  }
  // Outside the window block, so a finished capture is saved even if the window is collapsed at
  // that moment.
  if (sConfigChanged) {
    sConfigChanged = false;
    ClearDirty();
    SIM_Config_SaveConfigFile(&c);
  }
}

// A name that fills its field has no terminator, so the scan stops at the field size: four letters
// in a field of four give all four. ValidUtf8 is applied before the text reaches ImGui.
std::string ShownName(const char *field, size_t size) {
  size_t n = 0;
  while (n < size && field[n]) n++;
  return ValidUtf8(std::string(field, n));
}

void AppNetInit() {
  const SIM_Config &c = Cfg();
  std::memset(sHostBuf, 0, sizeof sHostBuf);
  // The copy is limited to 15 bytes after the buffer was zeroed, so the text always ends in a
  // zero; strnlen keeps the read inside the setting's field.
  std::memcpy(sHostBuf, c.ServerIp, std::min(sizeof sHostBuf - 1, strnlen(c.ServerIp, sizeof c.ServerIp)));
}

void AppNetMain(bool *open) {
  if (!ImGui::Begin("Multiplayer", open)) {
    ImGui::End();
    return;
  }
  ImGui::TextUnformatted("Host:");
  ImGui::SameLine(0, 1);
  ImGui::InputText("##host", sHostBuf, sizeof sHostBuf);
  if (ImGui::Button("Connect", BtnSize)) SIM_Net_StartClient(sHostBuf);
  if (ImGui::Button("Start Host", BtnSize)) SIM_Net_StartHost();
  const u32 state = SIM_Net_GetCurrentState();
  static const char *const kStates[4] = {"Uninitialized", "Idle", "Hosting", "Client Connected"};
  // A state beyond the four names is shown as "Uninitialized", and the condition below then leaves
  // out the player list as well.
  ImGui::Text("State: %s", state < 4 ? kStates[state] : kStates[0]);
  if (state != 0 && state < 4) {
    ImGui::Text("Players: %u", SIM_Net_GetPlayerCount());
    SIM_NetPlayer list[SIM_NET_MAX_PLAYERS];
    const u32 me = SIM_Net_GetCurrentPlayerID();
    // The table is begun only when the list was delivered, and EndTable belongs inside this block
    // because ImGui allows it only after BeginTable returned true.
    if (SIM_Net_GetPlayerList(list) && ImGui::BeginTable("playersTable", 6, ImGuiTableFlags_SizingStretchSame, ImVec2(400, 800))) {
      ImGui::TableSetupColumn("ID", 0, 0.1f);
      ImGui::TableSetupColumn("Status", 0, 0.2f);
      ImGui::TableSetupColumn("Username", 0, 0.5f);
      ImGui::TableSetupColumn("AID", 0, 0.1f);
      ImGui::TableSetupColumn("MPState", 0, 0.2f);
      ImGui::TableSetupColumn("GGID", 0, 0.2f);
      ImGui::TableHeadersRow();
      for (int i = 0; i < 16; i++) {
        const SIM_NetPlayer &p = list[i];
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        // The star marks the row of this instance's own player.
        ImGui::Text(p.id == me ? "%u*" : "%u", p.id);
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(p.status == 1 ? "Client" : p.status == 2 ? "Host" : p.status == 4 ? "Disconnected" : "None");
        ImGui::TableNextColumn();
        const std::string name = ShownName(p.name, sizeof p.name);
        ImGui::TextUnformatted(name.c_str());
        ImGui::TableNextColumn();
        ImGui::Text("%u", p.aid);
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(p.mpState == 1 ? "Parent" : p.mpState == 2 ? "Child" : "Off");
        ImGui::TableNextColumn();
        ImGui::Text("%u", p.ggid);
      }
      ImGui::EndTable();
    }
  }
  ImGui::End();
}
}  // namespace SIM::GUI
