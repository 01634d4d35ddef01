// Settings by key: how engines and shells read and set the configuration
// without touching the record's fields. Get runs on game threads while the
// frame writes, so every field is loaded and stored whole.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "host/host_services.h"
#include "frontend/sim_frontend.h"
#include "frontend/later.h"
#include "speed.h"

namespace {
using simfe::CfgLoad;
using simfe::CfgStore;
int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
int Bool(int v) { return v != 0 ? 1 : 0; }
// The movement and save multipliers: 1, 2 or 4.
int Mult(int v) { return v > 3 ? 4 : v >= 2 ? 2 : 1; }
// Percent to the stored 0 to 127, rounded to nearest. 50 becomes (6350 + 50) / 100 = 64, and the
// getter turns 64 back into (6400 + 63) / 127 = 50.
int FromVolume(int v) { return v < 0 ? 0 : (std::min(v, 100) * 127 + 50) / 100; }
bool Is(const char *a, const char *b) { return std::strcmp(a, b) == 0; }

// Experiments 1, 2 and 4 are marked off by a set bit, 8 on by a set bit.
int ExpBit(const char *key) { return SIM::GUI::PerfExpBit(key); }

// The byte fields read and written as 0/1.
u8 *BoolField(SIM_Config &c, const char *key) {
  // Pairs each key with a pointer to its member, so that one lookup serves both Get and Set. A new
  // on/off setting needs only a row here, unless its values need special handling earlier in those
  // chains.
  static const struct {
    const char *key;
    u8 SIM_Config::*field;
  } kRows[] = {{"fog", &SIM_Config::Fog},
               {"color", &SIM_Config::Color},
               {"renderer3d", &SIM_Config::Renderer3D},
               {"line", &SIM_Config::Line},
               {"edge", &SIM_Config::Edge},
               {"musicnormal", &SIM_Config::MusicNormalSpeed},
               {"soundquality", &SIM_Config::SoundQuality},
               {"overlay", &SIM_Config::Overlay},
               {"corner", &SIM_Config::OverlayCorner},
               {"detail", &SIM_Config::OverlayDetail},
               {"hidetouch", &SIM_Config::HideTouchWithController},
               {"haptics", &SIM_Config::Haptics},
               {"present", &SIM_Config::Present}};
  for (const auto &r : kRows)
    if (Is(key, r.key)) return &(c.*r.field);
  return nullptr;
}

// Returns null for a key that is no multiplier, which lets the callers' chains go on to the next
// test.
u8 *MultField(SIM_Config &c, const char *key) {
  if (Is(key, "walkspeed")) return &c.WalkSpeed;
  if (Is(key, "runspeed")) return &c.RunSpeed;
  if (Is(key, "surfspeed")) return &c.SurfSpeed;
  if (Is(key, "savespeed")) return &c.SaveSpeed;
  return nullptr;
}

// With touch active the metrics switch is the same byte as the "overlay" key, so setting either
// one changes both.
u8 &MetricsField(SIM_Config &c) { return SimTouch_Active() ? c.Overlay : c.ShowMetrics; }
}  // namespace

extern "C" {
// Returns -1 for a null or unknown key. Stored values outside a setting's range are mapped to a
// valid one on the way out, and the record itself is left as it is.
int SIM_UISettingGet(const char *key) {
  if (key == nullptr) return -1;
  SIM_Config &c = *SIM_GetConfigPtr();
  if (Is(key, "renderer")) return CfgLoad(c.Renderer) < 3 ? CfgLoad(c.Renderer) : 0;
  if (Is(key, "resolution")) return CfgLoad(c.Resolution);
  if (Is(key, "antialias")) {
    const int a = CfgLoad(c.Antialiasing);
    // Stored 0 and 1 both mean off, 2 reads as 1, and 3 to 5 read as 2 to 4; anything larger reads
    // as 1. The setter stores the level plus one, so level 4 is kept as 5 and comes back as 4.
    return a >= 3 && a <= 5 ? a - 1 : a > 1 ? 1 : 0;
  }
  // A zero from ExpBit means the key is no experiment, and the chain goes on.
  if (const int bit = ExpBit(key)) {
    const bool set = (CfgLoad(c.PerfExperiments) & bit) != 0;
    return bit == 8 ? Bool(set) : Bool(!set);
  }
  if (Is(key, "smooth")) return Bool(CfgLoad(c.SmoothMotion));
  if (Is(key, "filter")) return Bool(CfgLoad(c.TextureSmoothing));
  if (Is(key, "texsmooth")) return std::min<int>(CfgLoad(c.TextureSmoothing), 2);
  if (Is(key, "filter2d")) return CfgLoad(c.Filter2D) > 2 ? 1 : CfgLoad(c.Filter2D);
  // The lookup can be dereferenced unchecked because these keys have rows in the table.
  if (Is(key, "fog") || Is(key, "color") || Is(key, "renderer3d")) return Bool(CfgLoad(*BoolField(c, key)));
  if (Is(key, "fast3d")) return SIM_Renderer3DFastState(nullptr);
  if (Is(key, "line") || Is(key, "edge")) return Bool(CfgLoad(*BoolField(c, key)));
  if (Is(key, "speed")) return Clamp(CfgLoad(c.GameSpeed), 1, 4);
  if (Is(key, "framerate")) return CfgLoad(c.FrameRate) <= 3 ? CfgLoad(c.FrameRate) : 0;
  if (Is(key, "musicnormal") || Is(key, "soundquality")) return Bool(CfgLoad(*BoolField(c, key)));
  if (Is(key, "frameskip")) {
    const int f = CfgLoad(c.FrameSkip);
    // 255 is the stored form of choice 4; other values are capped at 3.
    return f == 255 ? 4 : std::min(f, 3);
  }
  if (Is(key, "ffspeed")) return Clamp(CfgLoad(c.FastForwardSpeed), 2, 5);
  if (Is(key, "textspeed")) return CfgLoad(c.TextSpeed) <= 3 ? CfgLoad(c.TextSpeed) : 0;
  if (Is(key, "fadespeed")) return CfgLoad(c.FadeSpeed) <= 3 ? CfgLoad(c.FadeSpeed) : 0;
  if (u8 *m = MultField(c, key)) return Mult(CfgLoad(*m));
  if (Is(key, "battlespeed")) return Clamp(CfgLoad(c.BattleSpeed), 1, 4);
  if (Is(key, "skipslow")) return Bool(CfgLoad(c.FrameSkip));
  if (Is(key, "volume")) return (CfgLoad(c.MasterVolume) * 100 + 63) / 127;
  // 0 is hidden, 1 shown and 2 shown with detail, put together from two fields.
  if (Is(key, "metrics")) return CfgLoad(MetricsField(c)) == 0 ? 0 : CfgLoad(c.OverlayDetail) ? 2 : 1;
  // Catches the table keys not named above, so it must come after the keys with their own rules.
  if (u8 *b = BoolField(c, key)) return Bool(CfgLoad(*b));
  if (Is(key, "presentnow")) return 0;
  if (Is(key, "active")) return SIM_RendererActive();
  if (Is(key, "scale")) return SIM_RenderScale();
  return -1;
}

int SIM_UISettingSet(const char *key, int v) {
  if (key == nullptr) return 1;
  SIM_Config &c = *SIM_GetConfigPtr();
  // Changes the volume without writing the file, unlike "volume", so it suits a slider that is
  // still moving.
  if (Is(key, "volumelive")) {
    CfgStore(c.MasterVolume, FromVolume(v));
    return 0;
  }
  if (Is(key, "renderer")) CfgStore(c.Renderer, Clamp(v, 0, 2));
  else if (Is(key, "resolution")) CfgStore(c.Resolution, Clamp(v, 1, 8));
  else if (Is(key, "antialias")) CfgStore(c.Antialiasing, Clamp(v, 0, 4) == 0 ? 1 : Clamp(v, 0, 4) + 1);
  else if (const int bit = ExpBit(key)) {
    const bool on = v != 0;
    const int e = CfgLoad(c.PerfExperiments);
    // For bits 1, 2 and 4 the sense is inverted: turning experiment 2 on clears its bit, turning
    // it off sets it.
    const bool setBit = bit == 8 ? on : !on;
    CfgStore(c.PerfExperiments, setBit ? e | bit : e & ~bit);
  } else if (Is(key, "smooth")) {
    CfgStore(c.SmoothMotion, Bool(v));
    // Smooth motion also moves the display cap, to 2 when on and 0 when off, so it overrides an
    // earlier "framerate" choice.
    SIM::GUI::SetDisplayCap(v ? 2 : 0);
  } else if (Is(key, "filter")) CfgStore(c.TextureSmoothing, Bool(v));
  else if (Is(key, "texsmooth")) CfgStore(c.TextureSmoothing, Clamp(v, 0, 2));
  else if (Is(key, "filter2d")) CfgStore(c.Filter2D, Clamp(v, 0, 2));
  else if (Is(key, "speed")) {
    const int s = Clamp(v, 1, 4);
    const int g = CfgLoad(c.GameSpeed);
    // The current speed counted from zero: stored 0 and 1 give 0, 3 gives 2, and anything above 4
    // gives 3. Asking for 3 while 3 is stored compares 2 with 2, and the speed is not applied
    // again.
    const int cur = g == 0 ? 0 : g > 4 ? 3 : g - 1;
    if (s - 1 != cur) {
      SIM_SpeedSetUser(s);
      CfgStore(SIM::GUI::sDirty, 1);
    }
  } else if (Is(key, "framerate")) SIM::GUI::SetDisplayCap(Clamp(v, 0, 3));
  else if (Is(key, "frameskip")) SIM::GUI::SetFrameSkip(Clamp(v, 0, 4));
  else if (Is(key, "ffspeed")) CfgStore(c.FastForwardSpeed, Clamp(v, 2, 5));
  else if (Is(key, "textspeed")) CfgStore(c.TextSpeed, Clamp(v, 0, 3));
  else if (Is(key, "fadespeed")) CfgStore(c.FadeSpeed, Clamp(v, 0, 3));
  else if (u8 *m = MultField(c, key)) CfgStore(*m, Mult(v));
  else if (Is(key, "battlespeed")) CfgStore(c.BattleSpeed, Clamp(v, 1, 4));
  else if (Is(key, "skipslow")) SIM::GUI::SetFrameSkip(v ? 4 : 0);
  else if (Is(key, "volume")) CfgStore(c.MasterVolume, FromVolume(v));
  else if (Is(key, "metrics")) {
    CfgStore(MetricsField(c), Bool(v));
    // Hiding the metrics leaves the detail choice alone; showing them sets it, 1 without detail
    // and 2 with.
    if (v) CfgStore(c.OverlayDetail, v > 1 ? 1 : 0);
  } else if (u8 *b = BoolField(c, key)) CfgStore(*b, Bool(v));
  else return 1;
  // Reached for each recognised key except "volumelive", even when the value did not change.
  SIM_Config_SaveConfigFile(&c);
  return std::fprintf(stderr, "qzport: setting %s=%d\n", key, v);
}

const char *SIM_UIStatus(void) { return SIM_RendererStatus(); }
}  // extern "C"
