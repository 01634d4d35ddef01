// The six settings windows: Rendering, Speed, Sound, Controls, Display and
// metrics, Debug; and the texts of the binding buttons.
#include <SDL.h>
#include <imgui.h>

#include <cfloat>
#include <cstddef>
#include <cstring>
#include <string>

#include "frontend/sim_frontend.h"
#include "speed.h"
#include "ui/ui.h"

// Draws the settings windows in Dear ImGui's immediate style: a window function opens its window
// with BeginSettings, returns at once if that fails, and otherwise lays out rows of a label and a
// widget. Widgets work on local copies, and an edit goes straight into the live record from Cfg(),
// followed by MarkDirty, or through a setter such as SetDisplayCap. The binding rows share sCap,
// which points at the binding now being captured: KeyRow compares against it and asks StartCapture
// to begin or cancel, while ResetBindings clears it. KeyLabel and JoyLabel turn stored codes into
// the text on those buttons.
void SIM_Config_LoadDefaults(SIM_Config *cfg);

namespace SIM::GUI {
// Shortens SDL's key name so that it fits a binding button; a key without a name shows as "-".
std::string KeyLabel(i32 key) {
  const char *n = SDL_GetKeyName((SDL_Keycode)key);
  std::string s = n ? n : "";
  if (s.empty()) return "-";
  static const char *const kSwap[][2] = {
      {"Return", "Enter"},     {"Right Shift", "R-Shift"}, {"Left Shift", "L-Shift"}, {"Right Ctrl", "R-Ctrl"},
      {"Left Ctrl", "L-Ctrl"}, {"Right Alt", "R-Alt"},     {"Left Alt", "L-Alt"},     {"Backspace", "Bksp"},
      {"Keypad ", "KP "},      {"Escape", "Esc"},          {"Page Down", "PgDn"},     {"Page Up", "PgUp"},
      // SDL names the page keys without the blank.
      {"PageDown", "PgDn"},    {"PageUp", "PgUp"},         {"Delete", "Del"}};
  // Only the start of the name is compared and the rest is kept, so "Keypad 7" becomes "KP 7". The
  // first match wins. The arrow key "Left" stays as it is, because the entries "Left Shift", "Left
  // Ctrl" and "Left Alt" are longer than it.
  for (const auto &w : kSwap)
    if (s.compare(0, std::strlen(w[0]), w[0]) == 0) return w[1] + s.substr(std::strlen(w[0]));
  return s;
}

// One number holds the kind of input and its index. The ranges are tested from the highest down
// because each test has only a lower limit: 0x40001 gives "Axis 1-", 0x20001 gives "Axis 1+", and
// 3 falls through to "Button 3". -1 means unbound.
std::string JoyLabel(i32 code) {
  if (code == -1) return "-";
  if (code >= 0x40000) return "Axis " + std::to_string(code - 0x40000) + "-";
  if (code >= 0x20000) return "Axis " + std::to_string(code - 0x20000) + "+";
  if (code >= 0x10000) {
    // The cases are SDL's hat bits. A diagonal sets two of them, so up and right together (1 + 2)
    // reads "Hat 3".
    switch (code - 0x10000) {
    case 1: return "Hat up";
    case 2: return "Hat right";
    case 4: return "Hat down";
    case 8: return "Hat left";
    default: return "Hat " + std::to_string(code - 0x10000);
    }
  }
  return "Button " + std::to_string(code);
}

namespace {
const ImVec4 kGreen(0.55f, 0.9f, 0.55f, 1);

void Section(const char *title) {
  ImGui::Spacing();
  ImGui::TextUnformatted(title);
  ImGui::Separator();
}

// ImGui needs a bool, so the byte goes through a local copy. It is written only on a click: a
// stored 5 shows as ticked and stays 5 until then.
void Check(const char *id, u8 &field) {
  bool v = field != 0;
  if (ImGui::Checkbox(id, &v)) field = v, MarkDirty();
}

// A combo over a byte field; values above `maxShown` show as `shownAs`.
void ComboField(const char *id, u8 &field, const char *const *names, int n, int shownAs) {
  // An out of range value changes only what is shown, and the stored byte stays until the user
  // picks. With n = 3 and shownAs = 1, a stored 7 shows entry 1. The check against field, not
  // against the shown index, lets a pick of that entry replace the 7.
  int i = field < n ? field : shownAs;
  if (ComboIndex(id, &i, names, n) && i != field) field = (u8)i, MarkDirty();
}

// Asks about the last item drawn, so the call must come straight after the widget it explains. The
// flag is needed because ImGui does not report a disabled item as hovered by default.
void UnlimitedTip() {
  if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("no effect at Unlimited");
}



// Fills two table cells, the label and the button, so the table's column count must be a multiple
// of two.
void KeyRow(const char *label, i32 *binding, bool joy) {
  ImGui::TableNextColumn();
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted(label);
  ImGui::TableNextColumn();
  // The binding's address serves as the ID. The button's text would not do: several unbound rows
  // read "-" at once, and the text changes when a capture starts.
  ImGui::PushID(binding);
  // Read once, before the button: a click can change sCap halfway through, and the colour's push
  // and pop must still agree.
  const bool capturing = sCap == binding;
  std::string text = capturing ? (joy ? "press a gamepad input..." : "press a key... (Esc cancels)")
                               : (joy ? JoyLabel(*binding) : KeyLabel(*binding));
  if (capturing) ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.75f, 0.55f, 0.10f, 1));
  // A click on the row being captured passes null and cancels; a click on another row moves the
  // capture there. The width -FLT_MIN stretches the button to the cell's right edge.
  if (ImGui::Button(text.c_str(), ImVec2(-FLT_MIN, 0))) StartCapture(capturing ? nullptr : binding, joy);
  if (capturing) ImGui::PopStyleColor();
  ImGui::PopID();
}

// Four columns hold two label and button pairs, so the entries run left, right, left, right: A and
// Up share the first line. rows and kLabels must keep the same order, or a label would stand
// beside another key's binding.
void BindingTable(const char *id, bool joy) {
  SIM_Config &c = Cfg();
  i32 *const rows[12] = {joy ? &c.AJoyKey : &c.AKey,       joy ? &c.UpJoyKey : &c.UpKey,
                         joy ? &c.BJoyKey : &c.BKey,       joy ? &c.DownJoyKey : &c.DownKey,
                         joy ? &c.XJoyKey : &c.XKey,       joy ? &c.LeftJoyKey : &c.LeftKey,
                         joy ? &c.YJoyKey : &c.YKey,       joy ? &c.RightJoyKey : &c.RightKey,
                         joy ? &c.LJoyKey : &c.LKey,       joy ? &c.StartJoyKey : &c.StartKey,
                         joy ? &c.RJoyKey : &c.RKey,       joy ? &c.SelectJoyKey : &c.SelectKey};
  static const char *const kLabels[12] = {"A", "Up", "B", "Down", "X", "Left", "Y", "Right", "L", "Start", "R", "Select"};
  // EndTable may follow only a BeginTable that returned true, hence the early return.
  if (!ImGui::BeginTable(id, 4)) return;
  ImGui::TableSetupColumn("n1", ImGuiTableColumnFlags_WidthFixed, 56 * sUiScale);
  ImGui::TableSetupColumn("k1", ImGuiTableColumnFlags_WidthStretch);
  ImGui::TableSetupColumn("n2", ImGuiTableColumnFlags_WidthFixed, 56 * sUiScale);
  ImGui::TableSetupColumn("k2", ImGuiTableColumnFlags_WidthStretch);
  for (int i = 0; i < 12; i++) KeyRow(kLabels[i], rows[i], joy);
  ImGui::EndTable();
}
}  // namespace

// The 28 binding values from AKey to SelectJoyKey, and nothing else.
void ResetBindings() {
  // The defaults go into a scratch record first, so the other settings in the live one are
  // untouched.
  SIM_Config d{};
  SIM_Config_LoadDefaults(&d);
  SIM_Config &c = Cfg();
  // The copy takes every byte from AKey to the end of SelectJoyKey. It relies on the bindings
  // lying together in SIM_Config in that order; a field added between them would be reset too.
  const size_t from = offsetof(SIM_Config, AKey), to = offsetof(SIM_Config, SelectJoyKey) + sizeof(i32);
  std::memcpy((char *)&c + from, (const char *)&d + from, to - from);
  // Ends a capture in progress, so that the next key pressed does not replace a default just
  // restored.
  sCap = nullptr;
  MarkDirty();
}

void VideoWindow() {
  if (!BeginSettings(kWinVideo, "Rendering", 520)) return;
  SIM_Config &c = Cfg();
  Section("Renderer");
  if (BeginForm("##vr")) {
    FormRow("Renderer", "auto picks the GPU renderer when OpenGL is a real GPU, else vcore (the CPU)");
    ComboField("##renderer", c.Renderer, RendererNames, 3, 0);
    FormRow("3D renderer",
            "Exact: the VQH's 3D bit for bit. Fast: the GPU's own rasterizer, much cheaper, slightly off at polygon "
            "edges, gradients and outlines. The GPU renderer with Metal, or OpenGL with framebuffer fetch or fragment "
            "interlock (else the exact renderer draws)");
    ComboField("##renderer3d", c.Renderer3D, Renderer3DNames, 2, 0);
    // Only the Fast choice gets a note row. State 0 says that the exact renderer draws instead,
    // with the reason; a positive state shows its text unless Metal presents the picture; a
    // negative state shows nothing.
    if (c.Renderer3D == 1) {
      const char *text = "";
      const int st = SIM_Renderer3DFastState(&text);
      // The text is printed through "%s" below, so a null pointer must not get that far.
      if (!text) text = "";
      if (st == 0) {
        FormRow("", nullptr);
        ImGui::TextDisabled("Not on this GPU (%s): the exact renderer draws", text);
      } else if (st > 0 && !SIM_PresentMetal()) {
        FormRow("", nullptr);
        Grey(text);
      }
    }
    ImGui::EndTable();
  }
  Grey("Drawing now:");
  ImGui::SameLine();
  // Position 0 wraps at the window's right edge, so a long status runs over several lines instead
  // of being cut off.
  ImGui::PushTextWrapPos(0);
  ImGui::TextUnformatted(SIM_RendererStatus());
  ImGui::PopTextWrapPos();

  Section("Resolution");
  if (ImGui::BeginTable("##res", 3, ImGuiTableFlags_RowBg)) {
    ImGui::TableSetupColumn("Scale", ImGuiTableColumnFlags_WidthFixed, 60 * sUiScale);
    ImGui::TableSetupColumn("Picture", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableSetupColumn("Drawn by", ImGuiTableColumnFlags_WidthFixed, 130 * sUiScale);
    ImGui::TableHeadersRow();
    for (int f = 1; f <= 8; f++) {
      ImGui::TableNextRow(0, ImGui::GetFrameHeight());
      ImGui::TableNextColumn();
      char id[24];
      // ImGui shows only what stands before "##" and uses the whole string as the ID, so the row
      // for 2 reads "2x".
      std::snprintf(id, sizeof id, "%dx##res%d", f, f);
      // Spanning all columns makes the whole row clickable although the item sits in the first
      // cell. Clicking the current row changes nothing and leaves the record unmarked.
      if (ImGui::Selectable(id, c.Resolution == f, ImGuiSelectableFlags_SpanAllColumns) && c.Resolution != f)
        c.Resolution = (u8)f, MarkDirty();
      ImGui::TableNextColumn();
      int w, h;
      PictureAt(f, &w, &h);
      ImGui::Text("%d x %d", w, h);
      ImGui::TableNextColumn();
      if (c.Resolution == f) ImGui::TextColored(kGreen, "%s", RendererInUse());
    }
    ImGui::EndTable();
  }

  Section("Antialiasing");
  if (BeginForm("##va")) {
    FormRow("Samples",
            "smooth 3D edges, the 2D stays sharp. GPU: coverage and depth per sample, each polygon shaded once per "
            "pixel, at any Resolution. vcore: draws at Resolution x 2 and averages, not above 8x (Resolution 5 and "
            "up: not drawn, the status says so). SMAA: the GPU renderer at Resolution 2 and up finds the 3D edges and "
            "blends along them, for little more than off. Smooth edges: at Resolution 2 and up the dark outlines "
            "around 3D objects (the Edge setting) follow each edge's exact slope instead of stepping pixel by pixel, "
            "for about what off costs; the other 3D edges keep the VQH's own smoothing. 4 samples (lite): the GPU "
            "renderer's 4 samples without the VQH's own edge smoothing under them, about 30 % of 4 samples' extra "
            "cost saved (vcore draws 4 samples)");
    // The stored number and the menu position are not the same, so the value is converted both
    // ways. The comparison uses the stored form, which keeps a pick of the current entry from
    // marking the record dirty.
    int i = AntialiasIndex(c.Antialiasing);
    if (ComboIndex("##aa", &i, AntialiasNames, 5) && AntialiasStore(i) != c.Antialiasing)
      c.Antialiasing = (u8)AntialiasStore(i), MarkDirty();
    ImGui::EndTable();
  }

  Section("Look at 2x and above");
  // Follows the scale reported by the renderer side, not c.Resolution directly. When it is below
  // 2, both forms down to EndDisabled are greyed out.
  const bool low = SIM_RenderScale() < 2;
  if (low) {
    // TextDisabled does not wrap, so its colour is borrowed for a wrapped line.
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    ImGui::TextWrapped("%s", "Only at 2x and above (Resolution is 1x now)");
    ImGui::PopStyleColor();
  }
  ImGui::BeginDisabled(low);
  if (BeginForm("##vl")) {
    FormRow("Texture smoothing",
            "how textures are sampled when the picture is drawn at 2x and above (the GPU and vcore renderers)");
    // A stored value above 2 shows as the last entry and is not rewritten until another value is
    // picked.
    int t = c.TextureSmoothing > 2 ? 2 : c.TextureSmoothing;
    if (ComboIndex("##smooth", &t, SmoothNames, 3) && t != c.TextureSmoothing) c.TextureSmoothing = (u8)t, MarkDirty();
    FormRow("", nullptr);
    Grey("Mipmaps keep textures clean at a distance (Resolution 2x and above)");
    FormRow("2D filter",
            "smooths the 2D picture's hard pixel edges when it is drawn larger (Resolution 2x and above). Scale2x is "
            "the cheapest; MMPX keeps more detail");
    ComboField("##f2d", c.Filter2D, Filter2dNames, 3, 1);
    FormRow("", nullptr);
    Grey("Scale2x is fastest; MMPX keeps more detail");
    ImGui::EndTable();
  }
  // BeginForm runs only when the header is open, so a closed header leaves no table that would
  // need an EndTable.
  if (ImGui::CollapsingHeader("Advanced##look") && BeginForm("##vl2")) {
    FormRow("Dots", "this game never draws 1-dot polygons, so the setting changes nothing in it");
    ComboField("##dots", c.Dot, DotNames, 2, 0);
    FormRow("Lines", nullptr);
    ComboField("##lines", c.Line, LineNames, 2, 0);
    FormRow("Edge marking", nullptr);
    ComboField("##edge", c.Edge, EdgeNames, 2, 0);
    FormRow("Fog", "VQH: the fog table as the VQH steps it. Smooth: the fog blended smoothly (Resolution 2x and above)");
    ComboField("##fog", c.Fog, FogNames, 2, 0);
    FormRow("Colour", "VQH: the VQH's 6-bit 3D colour steps. Full: full-precision colour (Resolution 2x and above)");
    ComboField("##color", c.Color, ColorNames, 2, 0);
    ImGui::EndTable();
  }
  ImGui::EndDisabled();

  Section("Timing");
  if (BeginForm("##vw")) {
    FormRow("Smooth motion",
            "real in-between frames of the game's 3D when the game makes fewer frames than the Frame rate (the game's "
            "own 3D drawn at positions between two of its frames, not blended pictures). The 3D then shows one game "
            "frame later in 30 fps scenes. Needs a Frame rate above the game's picture rate (60 does it in 30 fps "
            "scenes, 120 more); no effect at Unlimited");
    // 3 is the Unlimited entry of the frame rate list. The tip is requested after EndDisabled,
    // which draws no item, so the checkbox is still the last one.
    ImGui::BeginDisabled(c.FrameRate == 3);
    Check("##interp", c.SmoothMotion);
    ImGui::EndDisabled();
    if (c.FrameRate == 3) UnlimitedTip();
    FormRow("Skip frames when slow",
            "when the computer cannot keep the game at full speed, draw only some of the pictures so the game itself "
            "keeps its speed. Off: draw every picture");
    // The byte has more states than the box. Any value but 0 shows as ticked and is kept until the
    // user toggles; ticking stores 255 and unticking stores 0.
    bool fk = c.FrameSkip != 0;
    if (ImGui::Checkbox("##fk", &fk) && fk != (c.FrameSkip != 0)) c.FrameSkip = fk ? 255 : 0, MarkDirty();
    ImGui::EndTable();
  }
  ImGui::End();
}

void SpeedWindow() {
  if (!BeginSettings(kWinSpeed, "Speed", 440)) return;
  SIM_Config &c = Cfg();
  if (BeginForm("##sp")) {
    // The rows come from kSpeedRows: get supplies the menu index and put receives the new one.
    // This loop writes no setting itself, so storing is left to put.
    for (int r = 0; r < 8; r++) {
      const SpeedRow &row = kSpeedRows[r];
      FormRow(row.label, row.tip);
      int i = row.get();
      // The rule is tied to position 0 in kSpeedRows. If the table is reordered, this test must
      // move with the row that has no effect at Unlimited.
      const bool off = r == 0 && c.FrameRate == 3;
      ImGui::BeginDisabled(off);
      if (ComboIndex(row.id, &i, row.names, row.count)) row.put(i);
      ImGui::EndDisabled();
      if (off) UnlimitedTip();
    }
    FormRow("Music at normal speed",
            "while fast forward runs at 2x-4x the music (the background music and jingles) keeps its normal tempo "
            "while sound effects and cries follow the speed");
    Check("##smn", c.MusicNormalSpeed);
    ImGui::EndTable();
  }
  Grey("Normal play is 1x. Space switches fast forward on and off.");
  ImGui::End();
}

void AudioWindow() {
  if (!BeginSettings(kWinSound, "Sound", 440)) return;
  SIM_Config &c = Cfg();
  if (BeginForm("##au")) {
    FormRow("Volume", nullptr);
    // The volume is stored as 0 to 127 and shown in percent. Both conversions add about half the
    // divisor to round to the nearest: 64 gives 6463 / 127 = 50, and 50 gives 6400 / 100 = 64
    // again.
    int p = (c.MasterVolume * 100 + 63) / 127;
    if (ImGui::SliderInt("##vol", &p, 0, 100, "%d%%")) {
      // A number typed into an ImGui slider can lie outside its range. Without the clamp, 150
      // percent would be stored as 191, above the top of 127.
      p = p < 0 ? 0 : p > 100 ? 100 : p;
      simfe::CfgStore(c.MasterVolume, (p * 127 + 50) / 100);  // the audio device's thread reads it
      MarkDirty();
    }
    FormRow("Sound quality",
            "VQH (exact): the sound as the VQH makes it, sample for sample: each sample held until the next, the "
            "10-bit output (a little crunchy, with its aliasing and noise floor). Enhanced: samples interpolated and "
            "the mix kept at 16 bits: smoother, cleaner highs, same game logic");
    ComboField("##asq", c.SoundQuality, SoundQualityNames, 2, 0);
    FormRow("Sound engine", "acore: the port's own VQH sound core; libqvt: libqvt's ARM7 driver");
    static const char *const kEngines[2] = {"libqvt (libqvt's sound driver)", "acore (the port's VQH sound core)"};
    // Only 1 selects acore; any other stored value shows as libqvt. The comparison below maps the
    // stored value in the same way, so just showing the window never rewrites it.
    int e = c.Sound == 1 ? 1 : 0;
    if (ComboIndex("##snd", &e, kEngines, 2) && e != (c.Sound == 1 ? 1 : 0)) c.Sound = (u8)e, MarkDirty();
    ImGui::EndTable();
  }
  ImGui::End();
}

void ControlsWindow() {
  if (!BeginSettings(kWinControls, "Controls", 560)) return;
  SIM_Config &c = Cfg();
  bool panel = c.ShowInputPanel != 0;
  if (ImGui::Checkbox("Show the controller panel (F1)", &panel)) c.ShowInputPanel = panel, MarkDirty();
  Grey("Click a button, then press the key (or the gamepad input) to assign.");
  if (ImGui::BeginTabBar("##ctab")) {
    // Only the selected tab's body runs, and EndTabItem belongs inside the branch because it may
    // follow only a true BeginTabItem.
    if (ImGui::BeginTabItem("Keyboard")) {
      BindingTable("##kb", false);
      Section("Program keys");
      // Two columns here, against four in BindingTable, since each KeyRow fills exactly two cells.
      // These keys use the same capture as the game buttons.
      if (ImGui::BeginTable("##kp", 2)) {
        ImGui::TableSetupColumn("label", ImGuiTableColumnFlags_WidthFixed, 200 * sUiScale);
        ImGui::TableSetupColumn("k", ImGuiTableColumnFlags_WidthStretch);
        KeyRow("Menu bar on/off", &c.GUIKey, false);
        KeyRow("Frame rate Unlimited on/off", &c.FrameCapToggleKey, false);
        KeyRow("Fast forward (tap or hold)", &c.FrameCapKey, false);
        ImGui::EndTable();
      }
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Gamepad")) {
      // Only the first device is named, and it is asked for only when SDL reports at least one.
      // The name can be null, which the next line replaces with a fixed text.
      const char *name = SDL_NumJoysticks() > 0 ? SDL_JoystickNameForIndex(0) : nullptr;
      Grey(name ? name : "No gamepad connected");
      BindingTable("##jp", true);
      if (BeginForm("##jd")) {
        FormRow("Stick dead zone", nullptr);
        int dz = c.JoyAxisDeadzone;
        // The unit is SDL's raw axis value, which runs from -32768 to 32767, so 30000 leaves only
        // the last part of the stick's travel.
        if (ImGui::SliderInt("##dz", &dz, 1000, 30000, "%d")) c.JoyAxisDeadzone = dz, MarkDirty();
        ImGui::EndTable();
      }
      ImGui::EndTabItem();
    }
    ImGui::EndTabBar();
  }
  ImGui::Separator();
  if (ImGui::Button("Reset the keys and the gamepad to the defaults")) ResetBindings();
  ImGui::End();
}

void DisplayWindow() {
  if (!BeginSettings(kWinDisplay, "Display and metrics", 460)) return;
  SIM_Config &c = Cfg();
  Section("Screens");
  if (BeginForm("##vs1")) {
    FormRow("Layout", nullptr);
    int lay = c.ScreenLayout < 3 ? (int)c.ScreenLayout : 0;
    if (ComboIndex("##layout", &lay, LayoutNames, 3) && (u32)lay != c.ScreenLayout) c.ScreenLayout = (u32)lay, MarkDirty();
    FormRow("Swap screens", nullptr);
    bool sw = c.SwapScreens != 0;
    if (ImGui::Checkbox("##swap", &sw)) c.SwapScreens = sw, MarkDirty();
    FormRow("Integer scale", "the screens at a whole multiple of the VQH size, centred");
    Check("##is", c.IntegerScale);
    FormRow("Fullscreen (F11)", nullptr);
    bool fs = c.FullScreen != 0;
    if (ImGui::Checkbox("##fs", &fs)) {
      c.FullScreen = fs;
      // The desktop flag covers the screen without changing the monitor's video mode. Without a
      // window the setting is still stored.
      if (sWindow) SDL_SetWindowFullscreen(sWindow, fs ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
      MarkDirty();
    }
    FormRow("Frame rate",
            "how many pictures a second the window shows: 60, 120, the monitor's refresh rate, or Unlimited (no cap, "
            "no VSync: as fast as the computer can; Tab switches to Unlimited and back). The game runs on its own "
            "clock (Fast-forward speed)");
    // SetDisplayCap receives the choice instead of the field being written here; a stored value
    // above 3 shows as the first entry.
    int cap = c.FrameRate <= 3 ? c.FrameRate : 0;
    if (ComboIndex("##dcap", &cap, DisplayCapNames, 4)) SetDisplayCap(cap);
    ImGui::EndTable();
  }
  Section("Metrics");
  if (BeginForm("##vs2")) {
    FormRow("Metrics",
            "the panel at the right: Compact = fps, game and draw time, what draws; Detailed adds the frame time "
            "graph, system lines and the breakdown");
    int m = MetricsIndex();
    if (ComboIndex("##met", &m, MetricsNames, 3) && m != MetricsIndex()) SetMetrics(m);
    StoreItemRect(kRectVmet);
    FormRow("Refresh", "The numbers show the average of this many seconds");
    // The refresh choice matters only while the panel is shown; the graph's period below needs
    // index 2, the Detailed panel.
    ImGui::BeginDisabled(!c.ShowMetrics);
    ComboField("##mref", c.MetricsRefresh, RefreshNames, 3, 1);
    ImGui::EndDisabled();
    FormRow("Frame time graph", "How many seconds the frame time graph shows");
    ImGui::BeginDisabled(MetricsIndex() != 2);
    ComboField("##gper", c.GraphPeriod, PeriodNames, 4, 1);
    ImGui::EndDisabled();
    ImGui::EndTable();
  }
  Section("Menu and text");
  if (BeginForm("##vs3")) {
    FormRow("Menu bar (`)", nullptr);
    Check("##mb", c.ShowMenuBar);
    FormRow("Menu bar in fullscreen",
            "Auto-hide: slides in over the picture at the top edge or with Alt. Always visible: stays, the screens "
            "start below it");
    ComboField("##fsmb", c.FullscreenMenuBar, FsBarNames, 2, 0);
    StoreItemRect(kRectVfsmb);
    FormRow("UI size", nullptr);
    // list holds pointers into these buffers, so they must stay alive until ComboIndex has
    // returned.
    char autoName[24], names[6][8];
    std::snprintf(autoName, sizeof autoName, "Auto (%d%%)", (int)(DisplayScale() * 100 + 0.5f));
    const char *list[7] = {autoName};
    // Sizes can be left out of the list, so a list position is not an index into UiScales, and of
    // translates between them. If only entries 1 and 3 are listed, of is {0, 1, 3} and picking
    // position 2 applies UiScales[3]. Position 0 is Auto, which also stays selected when no listed
    // size matches.
    int of[7] = {0}, n = 1, cur = 0;
    for (int i = 1; i < 7; i++) {
      // The size now in use stays in the list even when it is no longer offered; otherwise the
      // combo would wrongly show Auto.
      if (!UiScaleOffered(UiScales[i]) && c.UiScale != UiScales[i]) continue;
      std::snprintf(names[i - 1], sizeof names[0], "%d%%", UiScales[i]);
      if (c.UiScale == UiScales[i]) cur = n;
      of[n] = i;
      list[n++] = names[i - 1];
    }
    int pick = cur;
    if (ComboIndex("##uis", &pick, list, n)) SetUiScale(UiScales[of[pick]]);
    ImGui::EndTable();
  }
  ImGui::End();
}

void DebugWindow() {
  // Kept between frames for smoothing and updated only while the window is drawn. The period
  // starts at 16.7 so that the first division has a sensible value; the two work times climb from
  // 0.
  static float sPeriodMs = 16.7f, sGameMs, sRenderMs;
  if (!BeginSettings(kWinDebug, "Debug", 520)) return;
  ImGui::Text("Git rev: %s", SIM_GetLibqvtGitHash());
  ImGui::Text("Render time: %.3fms", SIM_GetRenderFrameTime() / 1e6);
  const float real = (float)(SIM_GetRealFrameTime() / 1e6);
  // Dividing nanoseconds by 1e6 gives milliseconds, and each frame moves the average a tenth of
  // the way: from 16.7, a frame of 26.7 ms leads to 17.7. A reading of 0 is skipped, as it would
  // pull the period down and push up the fps shown.
  if (real > 0) sPeriodMs += (real - sPeriodMs) * 0.1f;
  ImGui::Text("%.0ffps", 1000 / sPeriodMs);
  sGameMs += ((float)(SIM_GetGameWorkTime() / 1e6) - sGameMs) * 0.1f;
  sRenderMs += ((float)(SIM_GetRenderWorkTime() / 1e6) - sRenderMs) * 0.1f;
  // The share of one 16.715 ms frame taken by game and render work together: 5 ms and 3.3575 ms
  // make 50 percent. Above 100 the line turns red.
  const float budget = (sGameMs + sRenderMs) * 100 / 16.715f;
  ImGui::TextColored(budget > 100 ? ImVec4(1, 0.4f, 0.3f, 1) : ImVec4(0.5f, 1, 0.5f, 1), "Frame budget: %.0f%% of 16.7 ms",
                     budget);
  ImGui::Text("  game %.1f ms (%.0f%%), render %.1f ms (%.0f%%)", sGameMs, sGameMs * 100 / 16.715f, sRenderMs,
              sRenderMs * 100 / 16.715f);
  bool p = sPauseGameLogic != 0;
  // A flag of the running program, not part of the configuration record, so nothing is marked
  // dirty.
  if (ImGui::Checkbox("Pause game logic", &p)) sPauseGameLogic = p;
  Section("Tools");
  AppButton("Old Config window", kWinConfig, AppConfigInit);
  ImGui::SameLine();
  AppButton("Old Input window", kWinInput, AppPadInit);
  AppButton("Multiplayer", kWinNet, AppNetInit);
  ImGui::SameLine();
  // This button and the Application one have no start function and pass null.
  AppButton("ImGui demo", kWinDemo, nullptr);
  ImGui::SameLine();
  AppButton("Application", kWinApp, nullptr);
  // Called before End, so from here the file dialog is drawn only while the Debug window is.
  FileDialogDraw();
  ImGui::End();
}
}  // namespace SIM::GUI
