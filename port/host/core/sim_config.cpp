// The host's settings file: defaults, reading (inih), retired keys, the
// speed model, environment overrides and writing the whole file.
#include "core/sim_config.h"

#include <ini.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <initializer_list>

#include "base/line_read.h"
#include "core/calls_up.h"
#include "frontend/sim_frontend.h"
#include "hw/sim_hw.h"
#include "base/options.h"

// What the last load saw; reset at the start of each load.
static int sSeenMacAddr, sSeenGameSpeed, sSeenFrameRate, sSeenRestore, sSeenSmooth, sSeenFFSpeed;
// Set once Resolution has been read, so that Scale gives way to it whichever of the two comes
// first in the file.
static int sResolutionKey;
// Values of the retired keys Speed and CapFrameRate, held until FinishOldKeys. 0 means not seen,
// which works because a Speed that was read is clamped to 1..4.
static int sOldSpeed, sOldCapOff;
// Here -1 means not seen, because 0 is a real value for both: 60 for the display cap, off for
// interpolation.
static int sOldDisplayCap, sOldInterp;
static int sSeenTexSmooth;

// A locally administered prefix, so the address never collides with a real
// maker's; the last three bytes are drawn per library root.
static const u8 kMacPrefix[3] = {0x02, 0x51, 0x5A};

// The position in each list is the number stored in TextSpeed or FadeSpeed. The file reader, the
// environment overrides and the writer share the lists, so reordering them changes what stored
// numbers mean.
static const char *const kTextSpeeds[] = {"game", "faster", "fastest", "instant"};
static const char *const kFadeSpeeds[] = {"1", "2", "4", "instant"};

// ---- text converters ----

static bool Is(const char *a, const char *b) { return std::strcmp(a, b) == 0; }

// The leading decimal number, 0 when there is none (saturated, never UB).
static int Int(const char *v) {
  // strtoll saturates at the limits of long long, and the result is then held to int, so
  // 99999999999 becomes INT_MAX and doesn't wrap. "4 samples" gives 4 and "off" gives 0;
  // Antialiasing relies on both.
  long long n = std::strtoll(v, nullptr, 10);
  return n < INT_MIN ? INT_MIN : n > INT_MAX ? INT_MAX : (int)n;
}

// Both ends are included. lo must not be above hi.
static int Clamp(int n, int lo, int hi) { return n < lo ? lo : n > hi ? hi : n; }

static const char *BoolToString(int b) { return b ? "true" : "false"; }

// Exact and case-sensitive: null, "True" and "1" all read as 0.
static int StringToBool(const char *s) { return s && Is(s, "true"); }

// The layouts' names, in the order of their numbers: what the file is
// written with and what is read back. Older versions' default file said
// "Vertical"; it is read as the first.
static const char *const kScreenLayouts[] = {"vertical", "horizontal", "large"};
static const char kOldVertical[] = "Vertical";

// A number outside the table is written as "vertical", so a damaged record can't index past the
// three names.
static const char *ScreenLayoutTypeToString(u32 t) { return kScreenLayouts[t < 3 ? t : 0]; }

// -1 for a name the file may not hold.
static int ScreenLayoutIndex(const char *s) {
  for (int i = 0; i < 3; i++)
    if (Is(s, kScreenLayouts[i])) return i;
  // The capitalised old spelling is tried after the table, so it can be read but is not written
  // again.
  return Is(s, kOldVertical) ? 0 : -1;
}

// An unknown name falls back to layout 0. From the file this isn't reached, since Fits has already
// refused names that ScreenLayoutIndex doesn't know.
static u32 StringToScreenLayoutType(const char *s) {
  const int i = ScreenLayoutIndex(s);
  return i < 0 ? 0 : (u32)i;
}

// The codes are 0 for 60, 1 for 120, 2 for monitor and 3 for unlimited. Any other code is written
// as 60.
static const char *FrameRateToString(int r) {
  return r == 3 ? "unlimited" : r == 2 ? "monitor" : r == 1 ? "120" : "60";
}

// The words are tried first, then a number is sorted into one of two codes: "144" gives 1 and "90"
// gives 0. "off" is a second spelling of unlimited.
static u8 FrameRateFromString(const char *s) {
  if (!s) return 0;
  if (Is(s, "unlimited") || Is(s, "off")) return 3;
  if (Is(s, "monitor")) return 2;
  return Int(s) >= 120 ? 1 : 0;
}

// Accepts the three spellings of on. Anything else, null included, is off.
static int OnOffFromString(const char *s) {
  return s && (Is(s, "on") || Is(s, "1") || Is(s, "true"));
}

// Yields just 1, 2 or 4: a 3 is lowered to 2, and anything below 2 or without a number becomes 1.
// Speed124 applies the same steps when writing.
static u8 MoveSpeedFromString(const char *s) {
  if (!s || !*s) return 1;
  int n = Int(s);
  return n >= 4 ? 4 : n < 2 ? 1 : 2;
}

// Index of the name that the text spells (the text's letters folded to
// lower case), else a leading number below count, else -1.
static int SpOptIndex(const char *text, const char *const *names, int count) {
  // Names are tried before numbers, which matters for the fade speeds: "2" matches the name at
  // index 1 and isn't taken as index 2. "3" matches no name there and so becomes index 3,
  // "instant".
  if (!text) return -1;
  for (int i = 0; i < count; i++) {
    // Setting bit 0x20 lowers ASCII capitals and leaves digits as they are, so the names in the
    // table have to be lower case. Both strings must end together, so "fast" doesn't match
    // "faster".
    const char *t = text, *n = names[i];
    while (*t && *n && (char)(*t | 0x20) == *n) t++, n++;
    if (!*t && !*n) return i;
  }
  if (*text >= '0' && *text <= '9') {
    // A number at or above count isn't clamped: it falls through to -1, and the callers turn that
    // into option 0.
    int n = Int(text);
    if (n < count) return n;
  }
  return -1;
}

// A UTF-8 continuation byte. The terminating zero is not one, so the checks on p[1] and p[2] stop
// at the end of the string.
static bool IsCont(u8 b) { return b >= 0x80 && b <= 0xBF; }

// What the ini reader trims from the end of a value.
static bool IsBlank(unsigned c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// UTF-8 into at most max UTF-16 units (the rest of the buffer cleared);
// returns the number of units stored.
static int NvramTextFromIni(u16 *units, int max, const char *text) {
  // Clearing the whole field first means that a shorter text leaves nothing of the previous one
  // behind. A text that fills all max units has no terminating zero, so readers must go by the
  // length or by max.
  std::memset(units, 0, (size_t)max * sizeof *units);
  const u8 *p = (const u8 *)text;
  int n = 0;
  while (*p && n < max) {
    u8 c = *p;
    if (c < 0x80) {
      // Each branch stores one unit and moves p past what it used, so n counts units, not bytes.
      units[n] = c;
      p++;
    } else if (c >= 0xF0) {
      // Outside the 16-bit range.
      p++;
      while (IsCont(*p)) p++;
      // The lead byte and its continuation bytes together become a single '?', so one such
      // character takes up one unit.
      units[n] = '?';
    } else if (c >= 0xE0 && IsCont(p[1]) && IsCont(p[2])) {
      // Four, six and six payload bits are joined: E2 82 AC gives 0x2000, 0x80 and 0x2C, which is
      // 0x20AC.
      units[n] = (u16)((c & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
      p += 3;
    } else if (c >= 0xC0 && IsCont(p[1])) {
      // Five and six payload bits are joined: C3 A9 gives 0xC0 and 0x29, which is 0xE9.
      units[n] = (u16)((c & 0x1F) << 6 | (p[1] & 0x3F));
      p += 2;
    } else {
      // A stray or truncated byte is kept as a unit of the same value, so malformed text still
      // moves forward by one byte and the loop ends.
      units[n] = c;
      p++;
    }
    n++;
  }
  // Cut to the field: blanks before the cut would be trimmed when the file
  // is read again, so they go now.
  if (*p)
    while (n > 0 && IsBlank(units[n - 1])) units[--n] = 0;
  // The caller stores this as the field's length. It is taken after the trimming above, so it
  // matches the units that remain.
  return n;
}

// The reverse of NvramTextFromIni: stops at a zero unit or after max units, so a full field
// without a terminator is fine. Units are encoded one by one, and each takes at most three bytes.
static void NvramTextToIni(FILE *f, const u16 *units, int max) {
  for (int i = 0; i < max && units[i]; i++) {
    u16 u = units[i];
    // Control characters are replaced because a line break in a nickname or comment would end the
    // value and start a new line of the file.
    if (u < 32) {
      std::fputc('?', f);
    } else if (u < 128) {
      std::fputc(u, f);
    } else if (u < 2048) {
      std::fputc(0xC0 | u >> 6, f);
      std::fputc(0x80 | (u & 0x3F), f);
    } else {
      // The top four bits give a lead byte from E0 to EF, so the reader's F0 branch isn't met.
      // 0x20AC is written as E2 82 AC. Even a full comment of 26 such units stays well under the
      // 199-character line limit.
      std::fputc(0xE0 | u >> 12, f);
      std::fputc(0x80 | (u >> 6 & 0x3F), f);
      std::fputc(0x80 | (u & 0x3F), f);
    }
  }
}

// ---- reading ----

static u8 SoundQualityFrom(const char *v) { return !(Is(v, "vqh") || Is(v, "exact") || Is(v, "0")); }
// Anything but "off" or "0" is on. In the file Fits limits the words first, but QZPORT_MUSICNORMAL
// comes here unchecked, so there even "false" means on.
static u8 OnUnlessOff(const char *v) { return !(Is(v, "off") || Is(v, "0")); }

static u8 Antialiasing(const char *v) {
  // Number first, names after: "4 samples" starts with 4 and gives 2, and "off" has no number and
  // gives 1. "4 samples (lite)" would also give 2, so the names below must come later to replace
  // it with 5.
  u8 aa = Int(v) < 2 ? 1 : 2;
  if (Is(v, "SMAA") || Is(v, "smaa")) aa = 3;
  else if (Is(v, "Smooth edges") || Is(v, "edges")) aa = 4;
  else if (Is(v, "4 samples (lite)") || Is(v, "lite")) aa = 5;
  return aa;
}

// Ties a key's name to a record field through a member pointer, so a setting of this kind needs no
// branch of its own in ReadGeneral.
struct BoolKey { const char *key; u8 SIM_Config::*field; };
// Two spellings of the full-screen key set the same field; the later line in the file wins.
// WriteConfig writes the first spelling.
static const BoolKey kBoolKeys[] = {
  {"FullScreen", &SIM_Config::FullScreen}, {"Fullscreen", &SIM_Config::FullScreen},
  {"IntegerScale", &SIM_Config::IntegerScale}, {"ShowInputPanel", &SIM_Config::ShowInputPanel},
  {"ShowMetrics", &SIM_Config::ShowMetrics}, {"ShowMenuBar", &SIM_Config::ShowMenuBar},
};

// Keys whose value is 0 for "off" or "0", else 1.
static const BoolKey kOnOffKeys[] = {
  {"MusicNormalSpeed", &SIM_Config::MusicNormalSpeed}, {"Overlay", &SIM_Config::Overlay},
  {"HideTouchWithController", &SIM_Config::HideTouchWithController},
  {"Haptics", &SIM_Config::Haptics}, {"PresentSkip", &SIM_Config::PresentSkip},
};

// Keys that are 1 for one word and 0 for anything else.
struct WordKey { const char *key; u8 SIM_Config::*field; const char *word; };
// The word here is the one stored as 1. The other word of each pair appears just in kRules and in
// WriteConfig, so the three places must agree.
static const WordKey kWordKeys[] = {
  {"Dot", &SIM_Config::Dot, "fine"}, {"Line", &SIM_Config::Line, "thin"},
  {"Edge", &SIM_Config::Edge, "fine"}, {"Fog", &SIM_Config::Fog, "smooth"},
  {"Color", &SIM_Config::Color, "full"}, {"Renderer3D", &SIM_Config::Renderer3D, "fast"},
  {"OverlayCorner", &SIM_Config::OverlayCorner, "right"},
  {"OverlayDetail", &SIM_Config::OverlayDetail, "detailed"},
  {"Present", &SIM_Config::Present, "metal"},
};

// [PAD], in the order in which it is written.
struct PadKey { const char *key; i32 SIM_Config::*field; };
// One table serves RuleOf, ReadKey and WriteConfig. RuleOf picks the allowed range by looking for
// "Joy" in the name, so the name of a new controller key must contain it.
static const PadKey kPadKeys[] = {
  {"JoyAxisDeadzone", &SIM_Config::JoyAxisDeadzone},
  {"AKey", &SIM_Config::AKey}, {"BKey", &SIM_Config::BKey}, {"XKey", &SIM_Config::XKey},
  {"YKey", &SIM_Config::YKey}, {"UpKey", &SIM_Config::UpKey}, {"DownKey", &SIM_Config::DownKey},
  {"LeftKey", &SIM_Config::LeftKey}, {"RightKey", &SIM_Config::RightKey},
  {"LKey", &SIM_Config::LKey}, {"RKey", &SIM_Config::RKey},
  {"StartKey", &SIM_Config::StartKey}, {"SelectKey", &SIM_Config::SelectKey},
  {"GUIKey", &SIM_Config::GUIKey}, {"FrameCapKey", &SIM_Config::FrameCapKey},
  {"FrameCapToggleKey", &SIM_Config::FrameCapToggleKey},
  {"AJoyKey", &SIM_Config::AJoyKey}, {"BJoyKey", &SIM_Config::BJoyKey},
  {"XJoyKey", &SIM_Config::XJoyKey}, {"YJoyKey", &SIM_Config::YJoyKey},
  {"UpJoyKey", &SIM_Config::UpJoyKey}, {"DownJoyKey", &SIM_Config::DownJoyKey},
  {"LeftJoyKey", &SIM_Config::LeftJoyKey}, {"RightJoyKey", &SIM_Config::RightJoyKey},
  {"LJoyKey", &SIM_Config::LJoyKey}, {"RJoyKey", &SIM_Config::RJoyKey},
  {"StartJoyKey", &SIM_Config::StartJoyKey}, {"SelectJoyKey", &SIM_Config::SelectJoyKey},
};

// Stores one General value in the record. IniHandler has already checked the text against kRules,
// so the clamps here are a second limit and not the place where a bad value is reported. The
// tables are searched first, then the keys that need their own conversion.
static void ReadGeneral(SIM_Config *c, const char *k, const char *v) {
  for (const BoolKey &b : kBoolKeys)
    if (Is(k, b.key)) { c->*b.field = (u8)StringToBool(v); return; }
  for (const BoolKey &b : kOnOffKeys)
    if (Is(k, b.key)) { c->*b.field = OnUnlessOff(v); return; }
  for (const WordKey &w : kWordKeys)
    if (Is(k, w.key)) { c->*w.field = Is(v, w.word); return; }

  if (Is(k, "WindowHeight")) c->WindowHeight = (u32)Int(v);
  else if (Is(k, "WindowWidth")) c->WindowWidth = (u32)Int(v);
  else if (Is(k, "SwapScreens")) c->SwapScreens = (u32)StringToBool(v);
  else if (Is(k, "MasterVolume")) {
    // Held to 127 after the narrowing to a byte; Fits has already limited the number to 0..127.
    u8 b = (u8)Int(v);
    c->MasterVolume = b > 127 ? 127 : b;
  } else if (Is(k, "ScreenLayout")) c->ScreenLayout = StringToScreenLayoutType(v);
  else if (Is(k, "VsyncInterval")) c->VsyncInterval = (u8)Int(v);
  else if (Is(k, "MetricsRefresh")) {
    // The limits lie between the steps that WriteConfig writes, so 0.25, 0.5 and 1 come back as 0,
    // 1 and 2, and a hand-written 0.6 goes to 0.5.
    double s = std::strtod(v, nullptr);
    c->MetricsRefresh = s < 0.4 ? 0 : s < 0.75 ? 1 : 2;
  } else if (Is(k, "GraphPeriod")) {
    // Picks the step for 15, 30, 60 or 120: 45 is above 44 and becomes 2, written back as 60.
    // WriteConfig's kPeriod must stay in step with these limits.
    int s = Int(v);
    c->GraphPeriod = s <= 22 ? 0 : s <= 44 ? 1 : s <= 89 ? 2 : 3;
  } else if (Is(k, "FullscreenMenuBar")) c->FullscreenMenuBar = Is(v, "always") || Is(v, "1") || Is(v, "true");
  else if (Is(k, "UiScale")) {
    // 0 stands for automatic. Other sizes are held to 50..255 so that they fit the byte and can't
    // be mistaken for it.
    int n = Int(v);
    c->UiScale = (Is(v, "auto") || n == 0) ? 0 : n < 50 ? 50 : n > 255 ? 255 : (u8)n;
  } else if (Is(k, "Sound")) c->Sound = Is(v, "acore");
  else if (Is(k, "Renderer")) c->Renderer = Is(v, "gpu") ? 2 : Is(v, "vcore") ? 1 : 0;
  else if (Is(k, "Resolution")) {
    // Overwrites whatever an earlier Scale line put here, and the flag makes a later one ignored.
    c->Resolution = (u8)Clamp(Int(v), 1, 8);
    sResolutionKey = 1;
  } else if (Is(k, "Scale")) {
    if (!sResolutionKey) c->Resolution = (u8)Clamp(Int(v), 1, 8);
  } else if (Is(k, "Antialiasing")) c->Antialiasing = Antialiasing(v);
  else if (Is(k, "TextureSmoothing")) {
    // The flag lets this key outrank Filter. WriteConfig writes both, and for "mips" it writes
    // Filter=bilinear, which would otherwise lower 2 to 1 on the next load.
    c->TextureSmoothing = Is(v, "mips") ? 2 : Is(v, "bilinear") ? 1 : 0;
    sSeenTexSmooth = 1;
  } else if (Is(k, "Filter")) {
    if (Is(v, "bilinear") && !sSeenTexSmooth) c->TextureSmoothing = 1;
  } else if (Is(k, "Filter2D")) c->Filter2D = Is(v, "mmpx") ? 2 : Is(v, "scale2x") ? 1 : 0;
  else if (Is(k, "PerfExperiments")) c->PerfExperiments = Int(v) & 0xF;
  else if (Is(k, "GameSpeed")) {
    // Kept as read for now. SpeedModel later moves a value above 1 to the fast-forward speed when
    // the file has no FastForwardSpeed.
    c->GameSpeed = (u8)Clamp(Int(v), 1, 4);
    sSeenGameSpeed = 1;
  } else if (Is(k, "TextSpeed")) {
    int i = SpOptIndex(v, kTextSpeeds, 4);
    c->TextSpeed = i < 0 ? 0 : (u8)i;
  } else if (Is(k, "FadeSpeed")) {
    int i = SpOptIndex(v, kFadeSpeeds, 4);
    c->FadeSpeed = i < 0 ? 0 : (u8)i;
  } else if (Is(k, "WalkSpeed")) c->WalkSpeed = MoveSpeedFromString(v);
  else if (Is(k, "RunSpeed")) c->RunSpeed = MoveSpeedFromString(v);
  else if (Is(k, "SurfSpeed")) c->SurfSpeed = MoveSpeedFromString(v);
  else if (Is(k, "SaveSpeed")) c->SaveSpeed = MoveSpeedFromString(v);
  else if (Is(k, "BattleSpeed")) c->BattleSpeed = (u8)Clamp(Int(v), 1, 4);
  else if (Is(k, "FastForwardSpeed")) {
    // 5 stands for "max"; the numbered speeds run from 2 to 4.
    c->FastForwardSpeed = (Is(v, "max") || Is(v, "Max")) ? 5 : (u8)Clamp(Int(v), 2, 4);
    sSeenFFSpeed = 1;
  } else if (Is(k, "SoundQuality")) c->SoundQuality = SoundQualityFrom(v);
  else if (Is(k, "SmoothMotion")) {
    c->SmoothMotion = (u8)OnOffFromString(v);
    sSeenSmooth = 1;
  } else if (Is(k, "FrameRate")) {
    // Marking the key as seen stops FinishOldKeys from replacing it with CapFrameRate or
    // DisplayCap.
    c->FrameRate = FrameRateFromString(v);
    sSeenFrameRate = 1;
  } else if (Is(k, "FrameRateRestore")) {
    // This is the rate to go back to from unlimited, so unlimited itself makes no sense here and
    // becomes 0, which is 60.
    u8 r = FrameRateFromString(v);
    c->FrameRateRestore = r == 3 ? 0 : r;
    sSeenRestore = 1;
  } else if (Is(k, "FrameSkip")) c->FrameSkip = Is(v, "auto") ? 255 : (u8)Clamp(Int(v), 0, 60);
  else if (Is(k, "AudioRate")) c->AudioRate = (u32)Int(v);
  else if (Is(k, "MacAddr")) {
    // Twelve digits are read as six pairs: pair i starts at 2 * i. Setting the flag tells the
    // loader that it needn't append an address to the file.
    if (std::strlen(v) > 11) {
      for (int i = 0; i < 6; i++) {
        unsigned char b;
        if (std::sscanf(v + 2 * i, "%2hhx", &b) == 1) c->MacAddr[i] = b;
      }
      sSeenMacAddr = 1;
    }
  } else if (Is(k, "Speed")) sOldSpeed = Clamp(Int(v), 1, 4);
  else if (Is(k, "CapFrameRate")) sOldCapOff = !Is(v, "true");
  else if (Is(k, "DisplayCap")) {
    // Retired keys are set aside and not applied here, because a newer key that outranks them may
    // still follow further down the file.
    u8 r = FrameRateFromString(v);
    sOldDisplayCap = r == 3 ? 0 : r;
  } else if (Is(k, "Interpolation")) sOldInterp = OnOffFromString(v);
}

static void ReadOwner(SIM_OwnerBlock *o, const char *k, const char *v) {
  // Sets or clears one option bit and leaves the other bits of Option_Flags alone, so the option
  // keys can come in any order.
  auto flag = [&](u16 bit, bool on) { o->Option_Flags = on ? (o->Option_Flags | bit) : (o->Option_Flags & ~bit); };
  // Parsed once for the numeric keys and unused by the text ones. It saturates at the range of
  // int, so Option_RTCOffset parses the text itself as a long long.
  int n = Int(v);
  // The colour sits in the low four bits; the high four keep what the record held.
  if (Is(k, "Owner_FavoriteColor")) o->Owner_FavoriteColor = (u8)((o->Owner_FavoriteColor & 0xF0) | (n & 0x0F));
  else if (Is(k, "Owner_BirthdayMonth")) o->Owner_BirthdayMonth = (u8)n;
  else if (Is(k, "Owner_BirthdayDay")) o->Owner_BirthdayDay = (u8)n;
  else if (Is(k, "Owner_Nickname")) o->Owner_NicknameLength = (u16)NvramTextFromIni(o->Owner_Nickname, 10, v);
  else if (Is(k, "Owner_Comment")) o->Owner_CommentLength = (u16)NvramTextFromIni(o->Owner_Comment, 26, v);
  else if (Is(k, "Alarm_Hour")) o->Alarm_Hour = (u8)n;
  else if (Is(k, "Alarm_Minute")) o->Alarm_Minute = (u8)n;
  else if (Is(k, "Alarm_Second")) o->Alarm_Second = (u8)n;
  else if (Is(k, "Alarm_DaysOfWeek")) o->Alarm_Flags = (u16)((o->Alarm_Flags & ~SIM_ALARM_DAYS) | (n & SIM_ALARM_DAYS));
  else if (Is(k, "Alarm_Enabled"))
    o->Alarm_Flags = StringToBool(v) ? (o->Alarm_Flags | SIM_ALARM_ENABLED) : (o->Alarm_Flags & ~SIM_ALARM_ENABLED);
  else if (Is(k, "TP_RawX1")) o->TP_RawX1 = (u16)n;
  else if (Is(k, "TP_RawY1")) o->TP_RawY1 = (u16)n;
  else if (Is(k, "TP_dx1")) o->TP_dx1 = (u8)n;
  else if (Is(k, "TP_dy1")) o->TP_dy1 = (u8)n;
  else if (Is(k, "TP_RawX2")) o->TP_RawX2 = (u16)n;
  else if (Is(k, "TP_RawY2")) o->TP_RawY2 = (u16)n;
  else if (Is(k, "TP_dx2")) o->TP_dx2 = (u8)n;
  else if (Is(k, "TP_dy2")) o->TP_dy2 = (u8)n;
  else if (Is(k, "Option_Language")) o->Option_Flags = (u16)((o->Option_Flags & ~SIM_OPT_LANGUAGE) | (n & SIM_OPT_LANGUAGE));
  else if (Is(k, "Option_ZUPLCD")) flag(SIM_OPT_ZUPLCD, n & 1);
  else if (Is(k, "Option_PullOutCardFlag")) flag(SIM_OPT_PULLOUT_CARD, n & 1);
  else if (Is(k, "Option_PullOutCtrdgFlag")) flag(SIM_OPT_PULLOUT_CTRDG, n & 1);
  else if (Is(k, "Option_AutoBootFlag")) flag(SIM_OPT_AUTOBOOT, StringToBool(v));
  else if (Is(k, "Option_FavoriteColorSet")) flag(SIM_OPT_FAVORITE_COLOR_SET, StringToBool(v));
  else if (Is(k, "Option_TouchPanelCalibrated")) flag(SIM_OPT_TP_CALIBRATED, StringToBool(v));
  else if (Is(k, "Option_LanguageSet")) flag(SIM_OPT_LANGUAGE_SET, StringToBool(v));
  else if (Is(k, "Option_RTCSet")) flag(SIM_OPT_RTC_SET, StringToBool(v));
  else if (Is(k, "Option_NicknameSet")) flag(SIM_OPT_NICKNAME_SET, StringToBool(v));
  else if (Is(k, "Option_Timezone")) o->Option_Timezone = (u8)n;
  else if (Is(k, "Option_RTCClockAdjust")) o->Option_RTCClockAdjust = (u8)n;
  else if (Is(k, "Option_RTCOffset")) o->Option_RTCOffset = std::strtoll(v, nullptr, 10);
}

// ---- what the file may say ----

// The values a key takes: alternatives separated by '|', each a word (a
// leading '~' folds the value's case), a whole-number range "lo..hi", "#"
// any whole number, "real" a number above 0, "mac" twelve hexadecimal digits,
// "layout" a name of the layouts' table or "*" any text. A value outside them is out of range: the key's default
// is read in its place, so a typing slip never ends up at a maximum or
// unbinds a key.
struct Rule {
  // section and key are compared exactly, letter case included. forms is the list that Fits walks
  // through.
  const char *section, *key, *forms;
  // Give this a text where forms would mean nothing to a user, such as "layout" or "real".
  const char *what;  // how the log names the range; null: the forms
  // Needed for a key that WriteConfig doesn't write, such as Scale or Present, since DefaultText
  // would find nothing for it. Filter has one too, because the writer derives its text from
  // TextureSmoothing.
  const char *def;   // the default's text; null: as written for the defaults
};

#define KEYS_1_4 "1..4"
// The numbers are decimal forms of the codes in the record: the default UpJoyKey 0x10001 is 65537
// and LeftJoyKey 0x10008 is 65544. A default outside this list would be refused once written and
// read back.
static const char kJoy[] = "-1..255|65537|65538|65540|65544|131072..131327|262144..262399";
// The wide numeric range lets in rates such as 144, which FrameRateFromString then sorts into 60
// or 120.
static const char kRate[] = "60|120|monitor|unlimited|off|0..100000";
static const char kBool[] = "true|false";
static const char kOnOff[] = "on|off|0|1";
// IniHandler drops any General key without a row here before ReadGeneral sees it. A new setting
// therefore needs a row here, a reader, a default and normally a line in WriteConfig, and each
// word the writer can produce must be among the forms.
static const Rule kRules[] = {
  {"General", "WindowHeight", "0..65535", nullptr, nullptr},
  {"General", "WindowWidth", "0..65535", nullptr, nullptr},
  {"General", "FullScreen", kBool, nullptr, nullptr},
  {"General", "Fullscreen", kBool, nullptr, "false"},
  {"General", "IntegerScale", kBool, nullptr, nullptr},
  {"General", "MasterVolume", "0..127", nullptr, nullptr},
  {"General", "ScreenLayout", "layout", "vertical, horizontal or large", nullptr},
  {"General", "SwapScreens", kBool, nullptr, nullptr},
  {"General", "VsyncInterval", "0..8", nullptr, nullptr},
  {"General", "ShowInputPanel", kBool, nullptr, nullptr},
  {"General", "ShowMetrics", kBool, nullptr, nullptr},
  {"General", "ShowMenuBar", kBool, nullptr, nullptr},
  {"General", "FullscreenMenuBar", "always|autohide|1|0|true|false", nullptr, nullptr},
  {"General", "MetricsRefresh", "real", "seconds above 0", nullptr},
  {"General", "GraphPeriod", "0..100000", nullptr, nullptr},
  {"General", "UiScale", "auto|0|50..255", nullptr, nullptr},
  {"General", "Sound", "acore|libqvt", nullptr, nullptr},
  {"General", "Renderer", "auto|vcore|gpu|libqvt", nullptr, nullptr},
  {"General", "Resolution", "1..8", nullptr, nullptr},
  {"General", "Scale", "1..8", nullptr, "1"},
  {"General", "Antialiasing", "off|4 samples|SMAA|smaa|Smooth edges|edges|4 samples (lite)|lite|0..5", nullptr, nullptr},
  {"General", "Dot", "fine|block", nullptr, nullptr},
  {"General", "Line", "thin|wide", nullptr, nullptr},
  {"General", "Edge", "fine|vqh", nullptr, nullptr},
  {"General", "TextureSmoothing", "mips|bilinear|off", nullptr, nullptr},
  // "nearest" changes nothing, as the key's absence would.
  {"General", "Filter", "bilinear|nearest", nullptr, "nearest"},
  {"General", "Filter2D", "mmpx|scale2x|off", nullptr, nullptr},
  {"General", "Fog", "smooth|vqh", nullptr, nullptr},
  {"General", "Color", "full|vqh", nullptr, nullptr},
  {"General", "Renderer3D", "fast|exact", nullptr, nullptr},
  {"General", "PerfExperiments", "0..15", nullptr, nullptr},
  {"General", "GameSpeed", KEYS_1_4, nullptr, nullptr},
  {"General", "TextSpeed", "~game|~faster|~fastest|~instant|0..3", nullptr, nullptr},
  {"General", "FadeSpeed", "1|2|4|~instant|0|3", nullptr, nullptr},
  {"General", "WalkSpeed", KEYS_1_4, nullptr, nullptr},
  {"General", "RunSpeed", KEYS_1_4, nullptr, nullptr},
  {"General", "SurfSpeed", KEYS_1_4, nullptr, nullptr},
  {"General", "SaveSpeed", KEYS_1_4, nullptr, nullptr},
  {"General", "BattleSpeed", KEYS_1_4, nullptr, nullptr},
  {"General", "FastForwardSpeed", "2..4|max|Max", nullptr, nullptr},
  {"General", "SoundQuality", "enhanced|vqh|exact|0|1", nullptr, nullptr},
  {"General", "MusicNormalSpeed", kOnOff, nullptr, nullptr},
  {"General", "Overlay", kOnOff, nullptr, nullptr},
  {"General", "OverlayCorner", "left|right", nullptr, nullptr},
  {"General", "HideTouchWithController", kOnOff, nullptr, nullptr},
  {"General", "Haptics", kOnOff, nullptr, nullptr},
  {"General", "PresentSkip", kOnOff, nullptr, "on"},
  {"General", "OverlayDetail", "compact|detailed", nullptr, nullptr},
  {"General", "SmoothMotion", "on|off|0|1|true|false", nullptr, nullptr},
  {"General", "FrameRate", kRate, nullptr, nullptr},
  {"General", "FrameRateRestore", kRate, nullptr, nullptr},
  {"General", "FrameSkip", "auto|0..60", nullptr, nullptr},
  {"General", "Present", "metal|gl", nullptr, "gl"},
  {"General", "AudioRate", "0|8000..384000", nullptr, "0"},
  {"General", "MacAddr", "mac", "twelve hexadecimal digits", nullptr},
  {"General", "Speed", KEYS_1_4, nullptr, "1"},
  {"General", "CapFrameRate", kBool, nullptr, "true"},
  {"General", "DisplayCap", kRate, nullptr, "60"},
  {"General", "Interpolation", "on|off|0|1|true|false", nullptr, "off"},
  {"PAD", "JoyAxisDeadzone", "0..32767", nullptr, nullptr},
  {"LAN", "ServerIp", "*", nullptr, nullptr},
  {"Net", "ServerIp", "*", nullptr, "127.0.0.1"},
};
#undef KEYS_1_4

// Accepted with any text. The true/false keys among them treat everything but "true" as false and
// are not reported.
static const char *const kOwnerText[] = {"Owner_Nickname", "Owner_Comment", "Alarm_Enabled", "Option_AutoBootFlag",
                                         "Option_FavoriteColorSet", "Option_TouchPanelCalibrated",
                                         "Option_LanguageSet", "Option_RTCSet", "Option_NicknameSet"};
// Checked just for being whole numbers, with no range of their own.
static const char *const kOwnerNumbers[] = {
  "Owner_FavoriteColor", "Owner_BirthdayMonth", "Owner_BirthdayDay", "Alarm_Hour", "Alarm_Minute", "Alarm_Second",
  "Alarm_DaysOfWeek", "TP_RawX1", "TP_RawY1", "TP_dx1", "TP_dy1", "TP_RawX2", "TP_RawY2", "TP_dx2", "TP_dy2",
  "Option_Language", "Option_ZUPLCD", "Option_PullOutCardFlag", "Option_PullOutCtrdgFlag", "Option_Timezone",
  "Option_RTCClockAdjust", "Option_RTCOffset"};

// The rule of a key, in a rule of its own for the key tables; false when the
// file's key is not a setting.
static bool RuleOf(const char *section, const char *key, Rule *out) {
  // Fixed rows come first, so JoyAxisDeadzone gets its own range here although it is also in
  // kPadKeys.
  for (const Rule &r : kRules)
    if (Is(section, r.section) && Is(key, r.key)) return *out = r, true;
  // From here on the rule borrows the caller's section and key pointers, so it is good for as long
  // as those strings are and must not be kept after the handler returns.
  if (Is(section, "PAD"))
    for (const PadKey &p : kPadKeys)
      if (Is(key, p.key)) {
        // The deadzone has "Joy" in its name but is an amount, not an input.
        const bool joy = std::strstr(p.key, "Joy") && !Is(p.key, "JoyAxisDeadzone");
        *out = {section, key, joy ? kJoy : "1..2147483647", joy ? "a controller input" : "a key code", nullptr};
        return true;
      }
  if (Is(section, "OSNVRAM")) {
    for (const char *k : kOwnerText)
      if (Is(key, k)) return *out = {section, key, "*", nullptr, nullptr}, true;
    for (const char *k : kOwnerNumbers)
      if (Is(key, k)) return *out = {section, key, "#", "a whole number", nullptr}, true;
  }
  return false;
}

static bool WholeNumber(const char *v, long long *n) {
  // The whole text must be the number: end == v catches an empty value, *end catches trailing
  // characters as in "4x", and errno catches a number too large for long long.
  char *end;
  // strtoll sets errno on overflow but doesn't clear it on success, so an old error would
  // otherwise reject a good number.
  errno = 0;
  *n = std::strtoll(v, &end, 10);
  return end != v && !*end && errno == 0;
}

static bool FoldedIs(const char *a, const char *b) {
  // tolower needs the unsigned cast: a negative char would be undefined behaviour.
  for (; *a && *b; a++, b++)
    if (std::tolower((unsigned char)*a) != std::tolower((unsigned char)*b)) return false;
  return !*a && !*b;
}

// Tries the alternatives from left to right and accepts on the first match. With "auto|0..60",
// "auto" matches as a word, "5" fails that and passes the range, and "61" fails both.
static bool Fits(const char *v, const char *forms) {
  const char *p = forms;
  // Each alternative is copied here, so none may be longer than 39 characters; a longer one would
  // be cut and couldn't match.
  char alt[40];
  while (*p) {
    size_t n = std::strcspn(p, "|");
    std::snprintf(alt, sizeof alt, "%.*s", (int)n, p);
    // Steps over the separator when there is one, and at the end of the list stays on the
    // terminating zero so that the loop stops.
    p += n + (p[n] == '|');
    long long num, lo, hi;
    const char *dots = std::strstr(alt, "..");
    if (Is(alt, "*")) return true;
    if (Is(alt, "#")) {
      if (WholeNumber(v, &num)) return true;
    } else if (Is(alt, "real")) {
      char *end;
      // The comparison also refuses "nan", because it is false for a NaN.
      double d = std::strtod(v, &end);
      if (end != v && !*end && d > 0) return true;
    } else if (Is(alt, "layout")) {
      if (ScreenLayoutIndex(v) >= 0) return true;
    } else if (Is(alt, "mac")) {
      if (std::strlen(v) == 12 && std::strspn(v, "0123456789abcdefABCDEF") == 12) return true;
    } else if (dots && std::sscanf(alt, "%lld..%lld", &lo, &hi) == 2) {
      // The range is parsed from the table's text, so a negative low end works: "-1..255" gives -1
      // and 255.
      if (WholeNumber(v, &num) && num >= lo && num <= hi) return true;
    } else if (alt[0] == '~' ? FoldedIs(v, alt + 1) : Is(v, alt)) {
      return true;
    }
  }
  return false;
}

static void WriteConfig(FILE *f, const SIM_Config *c);

// The text the writer gives a key of the default record.
static std::string DefaultText(const char *section, const char *key) {
  // Built on first use and then kept. If the memory stream can't be opened the text stays empty,
  // and the next call tries again.
  static std::string sText;
  if (sText.empty()) {
    SIM_Config d;
    // The drawn MAC address makes this text differ between runs. That does no harm, since
    // IniHandler deals with a bad MacAddr before it asks for a default.
    SIM_Config_LoadDefaults(&d);
    char *buf = nullptr;
    size_t len = 0;
    if (FILE *f = open_memstream(&buf, &len)) {
      WriteConfig(f, &d);
      // The stream must be closed before buf and len are used: open_memstream brings them up to
      // date on flush or close. The buffer is then ours to free.
      std::fclose(f);
      sText.assign(buf ? buf : "", len);
    }
    std::free(buf);
  }
  // The newline in front of the key keeps "Speed=" from matching inside "GameSpeed=". For the
  // first key of a section, that newline is the one that ends the header.
  const std::string head = std::string("[") + section + "]\n", at = std::string("\n") + key + "=";
  size_t from = sText.find(head);
  if (from == std::string::npos) return "";
  size_t end = sText.find("\n[", from + 1);
  size_t k = sText.find(at, from);
  // A match beyond the next section's header belongs to another section, so it counts as not
  // found.
  if (k == std::string::npos || (end != std::string::npos && k > end)) return "";
  k += at.size();
  return sText.substr(k, sText.find('\n', k) - k);
}

// The file's own text as the log shows it: bytes outside printable ASCII
// as \xNN, so junk in the file can't reach the terminal raw.
static std::string Shown(const char *text, size_t n = std::string::npos) {
  std::string out;
  for (size_t i = 0; i < n && text[i]; i++) {
    const unsigned char c = (unsigned char)text[i];
    // The backslash is escaped as well, so a \x1B in the log stands for the byte 0x1B and not for
    // those four characters in the file.
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += (char)c;
    } else {
      char e[8];
      std::snprintf(e, sizeof e, "\\x%02X", c);
      out += e;
    }
  }
  return out;
}

// A line of the file that names no setting, or a value out of its range:
// one line each, with what is used instead.
static void Complain(const char *section, const char *name, const char *value, const char *instead) {
  std::fprintf(stderr, "qzport: sim_config.ini: [%s] %s=%s %s\n", Shown(section).c_str(), Shown(name).c_str(),
               Shown(value).c_str(), instead);
}

static void ReadKey(SIM_Config *c, const char *section, const char *name, const char *value);

// Called by inih once per key. Never stops the parse.
static int IniHandler(void *user, const char *section, const char *name, const char *value) {
  SIM_Config *c = static_cast<SIM_Config *>(user);
  Rule r;
  // Unknown keys are reported and skipped; they are not carried over when the file is next
  // written.
  if (!RuleOf(section, name, &r)) {
    Complain(section, name, value, "is not a setting: ignored");
    return 1;
  }
  if (Fits(value, r.forms)) {
    ReadKey(c, section, name, value);
    return 1;
  }
  // A bad address returns without going through ReadKey, so sSeenMacAddr stays 0. The record keeps
  // the address it already held, and SIM_Config_LoadConfigFile appends that one to the file.
  if (Is(name, "MacAddr")) {
    Complain(section, name, value, "is not twelve hexadecimal digits: a new address is used");
    return 1;
  }
  const std::string def = r.def ? r.def : DefaultText(section, name);
  char instead[160];
  std::string forms = r.what ? r.what : r.forms;
  // The '~' marks are meant for Fits and would only puzzle a reader of the log.
  forms.erase(std::remove(forms.begin(), forms.end(), '~'), forms.end());
  std::snprintf(instead, sizeof instead, "is out of its range (%s): the default %s is used", forms.c_str(),
                def.c_str());
  Complain(section, name, value, instead);
  // The default goes through the normal reader, so the key still counts as seen. With GameSpeed=9
  // and an old Speed=3 in the same file, GameSpeed becomes 1 and Speed is ignored.
  ReadKey(c, section, name, def.c_str());
  return 1;
}

static void ReadKey(SIM_Config *c, const char *section, const char *name, const char *value) {
  if (Is(section, "General")) {
    ReadGeneral(c, name, value);
  } else if (Is(section, "PAD")) {
    for (const PadKey &p : kPadKeys)
      if (Is(name, p.key)) { c->*p.field = Int(value); break; }
  } else if (Is(section, "OSNVRAM")) {
    ReadOwner(&c->Owner, name, value);
  } else if ((Is(section, "LAN") || Is(section, "Net")) && Is(name, "ServerIp")) {
    // Clearing the field and copying one byte less than its size guarantees a terminator. When the
    // text was cut, blanks left at the end are removed, as the ini reader would trim them on the
    // next load.
    std::memset(c->ServerIp, 0, sizeof c->ServerIp);
    std::strncpy(c->ServerIp, value, sizeof c->ServerIp - 1);
    if (std::strlen(value) >= sizeof c->ServerIp)
      for (size_t n = std::strlen(c->ServerIp); n > 0 && IsBlank((u8)c->ServerIp[n - 1]);) c->ServerIp[--n] = 0;
  }
}

// inih's line buffer is 200 bytes; given more, it would hand the tail of a
// long line over as a line of its own, which could set a key. So each line
// is cut at 199 characters here and the rest of it dropped.
// The reader also names each line that is neither a key, a section, a
// comment nor a continuation: inih skips such a line without a word.
static int sLine;
static char *ReadLine(char *str, int num, void *stream) {
  char *got = QzReadLineCut(str, num < 200 ? num : 200, static_cast<FILE *>(stream));
  if (!got) return got;
  const char *p = str;
  // Each line is counted before any test, so the number in the log matches an editor's. A byte
  // order mark is skipped on the first line alone.
  if (++sLine == 1 && std::strncmp(p, "\xEF\xBB\xBF", 3) == 0) p += 3;
  // A line that starts with a blank may continue the value above, so it isn't judged here.
  if (*p == ' ' || *p == '\t') return got;
  const char c = *p;
  // inih accepts '=' and ':' between a key and its value, so a line with either counts as a key
  // and is left to IniHandler.
  if (c != 0 && c != '\n' && c != '\r' && c != ';' && c != '#' && c != '[' && !std::strpbrk(p, "=:")) {
    const size_t n = std::strcspn(p, "\r\n");
    std::fprintf(stderr, "qzport: sim_config.ini: line %d (%s) is not a setting: ignored\n", sLine, Shown(p, n).c_str());
  }
  return got;
}

// ---- after the parse ----

static void FinishOldKeys(SIM_Config *c) {
  // Runs once the whole file has been read, when it is known which newer keys were there. An old
  // value is used just where its successor was missing.
  if (!sSeenGameSpeed && sOldSpeed > 0) c->GameSpeed = (u8)sOldSpeed;
  if (!sSeenSmooth && sOldInterp >= 0) c->SmoothMotion = (u8)sOldInterp;
  if (!sSeenFrameRate) {
    // An uncapped old file outranks its display cap: CapFrameRate=false with DisplayCap=monitor
    // gives FrameRate 3, and FrameRateRestore below becomes 2.
    if (sOldCapOff) c->FrameRate = 3;
    else if (sOldDisplayCap >= 0) c->FrameRate = (u8)sOldDisplayCap;
  }
  if (!sSeenRestore) {
    // Without an old cap, the rate in force becomes the one to restore. If that is unlimited, the
    // record's earlier value stays.
    if (sOldDisplayCap >= 0) c->FrameRateRestore = (u8)sOldDisplayCap;
    else if (c->FrameRate != 3) c->FrameRateRestore = c->FrameRate;
  }
}

// From the file, play starts at 1x and frame skipping is off or automatic.
static void SpeedModel(SIM_Config *c) {
  // The file's speed moves to fast-forward before it is reset: GameSpeed=3 without
  // FastForwardSpeed gives a fast-forward of 3 and a start at 1. These two lines can't change
  // places.
  if (!sSeenFFSpeed && c->GameSpeed > 1) c->FastForwardSpeed = c->GameSpeed;
  c->GameSpeed = 1;
  // Any skip count from the file becomes automatic: FrameSkip=5 ends as 255. An exact count can
  // still come from QZPORT_FRAMESKIP, which is read afterwards.
  if (c->FrameSkip != 0) c->FrameSkip = 255;
}

// The variable's value; null when it is unset or, with nonEmpty, empty.
static const char *Env(const char *name, bool nonEmpty) {
  const char *v = QzOptionText(name);
  // With nonEmpty false, a variable that is set but empty is returned as "" and still takes part:
  // an empty QZPORT_GPU_DOT sets Dot to 0.
  return v && nonEmpty && !*v ? nullptr : v;
}

// The first variable when it is set and not empty, else the second.
static const char *EnvOr(const char *first, const char *second) {
  const char *v = Env(first, true);
  return v ? v : Env(second, true);
}

// Overrides the loaded record for this run, game speeds and frame pacing included. The values
// don't pass through Fits, so each line has to cope with any text; several leave the field as it
// was when the word is unknown.
static void RendererFromEnv(SIM_Config *c) {
  const char *v;
  if ((v = Env("QZPORT_RENDERER", false))) {
    if (Is(v, "libqvt") || Is(v, "auto")) c->Renderer = 0;
    else if (Is(v, "vcore")) c->Renderer = 1;
    else if (Is(v, "gpu")) c->Renderer = 2;
  }
  // Both names are applied in turn, so if both hold a known word, QZPORT_GPU_API wins.
  for (const char *name : {"QZPORT_PRESENT", "QZPORT_GPU_API"})
    if ((v = Env(name, false))) {
      if (Is(v, "metal")) c->Present = 1;
      else if (Is(v, "gl")) c->Present = 0;
    }
  // Here the second name wins as well: with QZPORT_GPU_SCALE=2 and QZPORT_RESOLUTION=4 the result
  // is 4. A value below 1 or without a number changes nothing, and one above 8 becomes 8.
  for (const char *name : {"QZPORT_GPU_SCALE", "QZPORT_RESOLUTION"})
    if ((v = Env(name, false))) {
      int n = Int(v);
      if (n >= 1) c->Resolution = (u8)(n > 8 ? 8 : n);
    }
  if ((v = Env("QZPORT_AA", false))) {
    int n = Int(v);
    // The numeric choice is made first and then replaced for "edges" and "lite", which hold no
    // number and would otherwise end as 1.
    if (n == 3 || Is(v, "smaa")) c->Antialiasing = 3;
    else c->Antialiasing = n < 2 ? 1 : 2;
    if (Is(v, "edges")) c->Antialiasing = 4;
    else if (Is(v, "lite")) c->Antialiasing = 5;
  }
  if ((v = Env("QZPORT_GPU_DOT", false))) c->Dot = Is(v, "fine");
  if ((v = Env("QZPORT_GPU_LINE", false))) c->Line = Is(v, "thin");
  if ((v = Env("QZPORT_GPU_EDGE", false))) c->Edge = Is(v, "fine");
  if ((v = Env("QZPORT_GPU_FILTER", false))) c->TextureSmoothing = Is(v, "bilinear");
  if ((v = Env("QZPORT_RENDERER3D", false))) c->Renderer3D = Is(v, "fast");
  // Takes effect after SpeedModel has set the speed to 1, so this is how play can start faster
  // than 1x.
  if ((v = EnvOr("QZPORT_GAMESPEED", "QZPORT_SPEED"))) c->GameSpeed = (u8)Clamp(Int(v), 1, 4);
  if ((v = Env("QZPORT_TEXTSPEED", true))) {
    int i = SpOptIndex(v, kTextSpeeds, 4);
    c->TextSpeed = i < 0 ? 0 : (u8)i;
  }
  if ((v = Env("QZPORT_FADESPEED", true))) {
    int i = SpOptIndex(v, kFadeSpeeds, 4);
    c->FadeSpeed = i < 0 ? 0 : (u8)i;
  }
  if ((v = Env("QZPORT_WALKSPEED", true))) c->WalkSpeed = MoveSpeedFromString(v);
  if ((v = Env("QZPORT_RUNSPEED", true))) c->RunSpeed = MoveSpeedFromString(v);
  if ((v = Env("QZPORT_SURFSPEED", true))) c->SurfSpeed = MoveSpeedFromString(v);
  if ((v = Env("QZPORT_SAVESPEED", true))) c->SaveSpeed = MoveSpeedFromString(v);
  if ((v = Env("QZPORT_BATTLESPEED", true))) c->BattleSpeed = (u8)Clamp(Int(v), 1, 4);
  if ((v = Env("QZPORT_SOUNDQUALITY", true))) c->SoundQuality = SoundQualityFrom(v);
  if ((v = Env("QZPORT_MUSICNORMAL", true))) c->MusicNormalSpeed = OnUnlessOff(v);
  if ((v = EnvOr("QZPORT_FRAMERATE", "QZPORT_DISPLAYCAP"))) {
    c->FrameRate = FrameRateFromString(v);
    // The restore rate follows the override, except for unlimited, which isn't a rate to go back
    // to.
    if (c->FrameRate != 3) c->FrameRateRestore = c->FrameRate;
  }
  if ((v = EnvOr("QZPORT_SMOOTH", "QZPORT_INTERP"))) c->SmoothMotion = Is(v, "on") || Is(v, "1");
  if ((v = Env("QZPORT_FRAMESKIP", true))) {
    if (Is(v, "auto")) {
      c->FrameSkip = 255;
    } else {
      int n = Int(v);
      // The variable counts one higher than the setting: 3 stores 2, and 1 or less stores 0. The
      // cap of 60 also keeps the result clear of 255, which means automatic.
      c->FrameSkip = n > 1 ? (u8)(n - 1 > 60 ? 60 : n - 1) : 0;
    }
  }
}

static void SoundFromEnv(SIM_Config *c) {
  if (const char *v = Env("QZPORT_SOUND", false)) {
    // Unknown words, and an empty value, leave the setting alone.
    if (Is(v, "libqvt")) c->Sound = 0;
    else if (Is(v, "acore")) c->Sound = 1;
  }
}

// ---- writing ----

[[maybe_unused]] static const char *ErrTextOf(int r, const char *buf) { return r == 0 ? buf : "unknown error"; }
// strerror_r returns an int under POSIX and a char pointer in glibc's own form. Overloading on the
// result picks the right reading at compile time, and the other overload stays unused. The glibc
// form may return a text that isn't in buf, so its pointer is what counts.
[[maybe_unused]] static const char *ErrTextOf(const char *r, const char *) { return r; }

static const char *ErrText(int e, char *buf, size_t n) {
  // buf starts as an empty string, so it is terminated even if strerror_r leaves it alone.
  buf[0] = 0;
  return ErrTextOf(strerror_r(e, buf, n), buf);
}

// Writes the whole file to "<path>.tmp", syncs it and renames it over the
// old one, so that a failure at any step leaves the old file as it was.
template <class Body>
static void WriteWhole(const char *path, Body body) {
  // The four extra bytes hold ".tmp"; the terminator is already counted in the path's own size.
  char tmp[sizeof qzport_sim_config_path + 4];
  char eb[128];
  std::snprintf(tmp, sizeof tmp, "%s.tmp", path);
  FILE *f = std::fopen(tmp, "w");
  if (!f) {
    std::fprintf(stderr, "qzport: sim_config.ini: cannot write (%s); the old file stays\n", ErrText(errno, eb, sizeof eb));
    return;
  }
  // Cleared so that an error found by ferror isn't explained by something that happened before the
  // body ran. If no cause was recorded, EIO stands in.
  errno = 0;
  body(f);
  int err = std::ferror(f) ? (errno ? errno : EIO) : 0;
  if (!err && std::fflush(f) != 0) err = errno;
  // The data must reach the disk before the rename. Otherwise a crash could leave the new name on
  // a file whose contents were never stored.
  if (!err && fsync(fileno(f)) != 0) err = errno;
  // Closed whatever happened before, so the stream isn't leaked. Its own error counts just when
  // there was none earlier, which keeps the first cause for the log.
  if (std::fclose(f) != 0 && !err) err = errno;
  if (err) {
    std::fprintf(stderr, "qzport: sim_config.ini: write failed (%s); the old file stays\n", ErrText(err, eb, sizeof eb));
    std::remove(tmp);
    return;
  }
  // rename replaces the old file in one step, so a reader finds either the old file or the new
  // one, not half of each.
  if (std::rename(tmp, path) != 0)
    std::fprintf(stderr, "qzport: sim_config.ini: rename failed (%s)\n", ErrText(errno, eb, sizeof eb));
}

static void Put(FILE *f, const char *key, const char *v) { std::fprintf(f, "%s=%s\n", key, v); }
static void PutD(FILE *f, const char *key, long long v) { std::fprintf(f, "%s=%lld\n", key, v); }
static const char *OnOff(int b) { return b ? "on" : "off"; }
// Writes just the three speeds that MoveSpeedFromString can return, so what is written reads back
// unchanged.
static const char *Speed124(int s) { return s >= 4 ? "4" : s >= 2 ? "2" : "1"; }

// Writes a complete file from the record. It serves saving and also DefaultText, which looks up
// keys in its output, so the "key=value" lines and section headers must keep this form. Values
// that index a table are limited first, as the record may hold anything.
static void WriteConfig(FILE *f, const SIM_Config *c) {
  // Indexed by the stored number. 0 and 1 both mean off, and reading "off" back gives 1.
  static const char *const kAa[] = {"off", "off", "4 samples", "SMAA", "Smooth edges", "4 samples (lite)"};
  static const char *const kRefresh[] = {"0.25", "0.5", "1"};
  static const int kPeriod[] = {15, 30, 60, 120};

  std::fputs("[General]\n", f);
  PutD(f, "WindowHeight", (int)c->WindowHeight);
  PutD(f, "WindowWidth", (int)c->WindowWidth);
  Put(f, "FullScreen", BoolToString(c->FullScreen));
  Put(f, "IntegerScale", BoolToString(c->IntegerScale));
  PutD(f, "MasterVolume", c->MasterVolume);
  Put(f, "ScreenLayout", ScreenLayoutTypeToString(c->ScreenLayout));
  Put(f, "SwapScreens", BoolToString(c->SwapScreens));
  PutD(f, "VsyncInterval", c->VsyncInterval);
  Put(f, "ShowInputPanel", BoolToString(c->ShowInputPanel));
  Put(f, "ShowMetrics", BoolToString(c->ShowMetrics));
  Put(f, "ShowMenuBar", BoolToString(c->ShowMenuBar));
  Put(f, "FullscreenMenuBar", c->FullscreenMenuBar ? "always" : "autohide");
  Put(f, "MetricsRefresh", kRefresh[c->MetricsRefresh < 2 ? c->MetricsRefresh : 2]);
  // Codes above 3 are written as 120, the last step.
  PutD(f, "GraphPeriod", kPeriod[c->GraphPeriod < 3 ? c->GraphPeriod : 3]);
  if (c->UiScale == 0) Put(f, "UiScale", "auto");
  else PutD(f, "UiScale", c->UiScale);
  Put(f, "Sound", c->Sound ? "acore" : "libqvt");
  Put(f, "Renderer", c->Renderer == 2 ? "gpu" : c->Renderer == 1 ? "vcore" : "auto");
  PutD(f, "Resolution", c->Resolution);
  Put(f, "Antialiasing", kAa[c->Antialiasing <= 5 ? c->Antialiasing : 0]);
  Put(f, "Dot", c->Dot ? "fine" : "block");
  Put(f, "Line", c->Line ? "thin" : "wide");
  Put(f, "Edge", c->Edge ? "fine" : "vqh");
  Put(f, "TextureSmoothing", c->TextureSmoothing == 2 ? "mips" : c->TextureSmoothing == 1 ? "bilinear" : "off");
  // Derived from TextureSmoothing and not a setting of its own: both "mips" and "bilinear" give
  // "bilinear". On loading, the TextureSmoothing line outranks it.
  Put(f, "Filter", c->TextureSmoothing ? "bilinear" : "nearest");
  Put(f, "Filter2D", c->Filter2D == 2 ? "mmpx" : c->Filter2D == 1 ? "scale2x" : "off");
  Put(f, "Fog", c->Fog ? "smooth" : "vqh");
  Put(f, "Color", c->Color ? "full" : "vqh");
  Put(f, "Renderer3D", c->Renderer3D ? "fast" : "exact");
  PutD(f, "PerfExperiments", c->PerfExperiments);
  // A speed imposed for battles is not the user's own, in whatever record the
  // writer hands over (they hand over copies).
  u8 speed = PORT_SpeedForFile(c->GameSpeed);
  PutD(f, "GameSpeed", Clamp(speed, 1, 4));
  Put(f, "TextSpeed", kTextSpeeds[c->TextSpeed < 4 ? c->TextSpeed : 0]);
  Put(f, "FadeSpeed", kFadeSpeeds[c->FadeSpeed < 4 ? c->FadeSpeed : 0]);
  Put(f, "WalkSpeed", Speed124(c->WalkSpeed));
  Put(f, "RunSpeed", Speed124(c->RunSpeed));
  Put(f, "SurfSpeed", Speed124(c->SurfSpeed));
  Put(f, "SaveSpeed", Speed124(c->SaveSpeed));
  PutD(f, "BattleSpeed", Clamp(c->BattleSpeed, 1, 4));
  u8 ff = c->FastForwardSpeed;
  // Written as "max" from 5 up and as "2" below 3, so the text always fits the key's rule.
  Put(f, "FastForwardSpeed", ff >= 5 ? "max" : ff == 4 ? "4" : ff == 3 ? "3" : "2");
  Put(f, "SoundQuality", c->SoundQuality ? "enhanced" : "vqh");
  Put(f, "MusicNormalSpeed", OnOff(c->MusicNormalSpeed));
  Put(f, "Overlay", OnOff(c->Overlay));
  Put(f, "OverlayCorner", c->OverlayCorner ? "right" : "left");
  Put(f, "HideTouchWithController", OnOff(c->HideTouchWithController));
  Put(f, "Haptics", OnOff(c->Haptics));
  Put(f, "OverlayDetail", c->OverlayDetail ? "detailed" : "compact");
  Put(f, "SmoothMotion", OnOff(c->SmoothMotion));
  Put(f, "FrameRate", FrameRateToString(c->FrameRate));
  // A restore rate of unlimited isn't allowed, so it is written as 60, just as the reader would
  // turn it into 0.
  Put(f, "FrameRateRestore", c->FrameRateRestore >= 3 ? "60" : FrameRateToString(c->FrameRateRestore));
  if (c->FrameSkip == 255) Put(f, "FrameSkip", "auto");
  else PutD(f, "FrameSkip", c->FrameSkip);
  const u8 *m = c->MacAddr;
  // Two digits for each byte, zeros included, make exactly the twelve that the "mac" rule asks
  // for.
  std::fprintf(f, "MacAddr=%02x%02x%02x%02x%02x%02x\n", m[0], m[1], m[2], m[3], m[4], m[5]);

  std::fputs("\n[PAD]\n", f);
  for (const PadKey &p : kPadKeys) PutD(f, p.key, c->*p.field);

  const SIM_OwnerBlock &o = c->Owner;
  std::fputs("\n[OSNVRAM]\n", f);
  // Only the four colour bits are written; the reader likewise replaces just those.
  PutD(f, "Owner_FavoriteColor", o.Owner_FavoriteColor & 0x0F);
  PutD(f, "Owner_BirthdayMonth", o.Owner_BirthdayMonth);
  PutD(f, "Owner_BirthdayDay", o.Owner_BirthdayDay);
  std::fputs("Owner_Nickname=", f);
  NvramTextToIni(f, o.Owner_Nickname, 10);
  std::fputs("\nOwner_Comment=", f);
  NvramTextToIni(f, o.Owner_Comment, 26);
  std::fputc('\n', f);
  PutD(f, "Alarm_Hour", o.Alarm_Hour);
  PutD(f, "Alarm_Minute", o.Alarm_Minute);
  PutD(f, "Alarm_Second", o.Alarm_Second);
  PutD(f, "Alarm_DaysOfWeek", o.Alarm_Flags & SIM_ALARM_DAYS);
  // The masked bit may be any nonzero number; BoolToString turns it into "true".
  Put(f, "Alarm_Enabled", BoolToString(o.Alarm_Flags & SIM_ALARM_ENABLED));
  PutD(f, "TP_RawX1", o.TP_RawX1);
  PutD(f, "TP_RawY1", o.TP_RawY1);
  PutD(f, "TP_dx1", o.TP_dx1);
  PutD(f, "TP_dy1", o.TP_dy1);
  PutD(f, "TP_RawX2", o.TP_RawX2);
  PutD(f, "TP_RawY2", o.TP_RawY2);
  PutD(f, "TP_dx2", o.TP_dx2);
  PutD(f, "TP_dy2", o.TP_dy2);
  u16 opt = o.Option_Flags;
  PutD(f, "Option_Language", opt & SIM_OPT_LANGUAGE);
  // Written as 0 or 1 and not as the masked bit, because ReadOwner tests n & 1: a bare mask such
  // as 64 would read back as off.
  PutD(f, "Option_ZUPLCD", (opt & SIM_OPT_ZUPLCD) != 0);
  PutD(f, "Option_PullOutCardFlag", (opt & SIM_OPT_PULLOUT_CARD) != 0);
  PutD(f, "Option_PullOutCtrdgFlag", (opt & SIM_OPT_PULLOUT_CTRDG) != 0);
  Put(f, "Option_AutoBootFlag", BoolToString(opt & SIM_OPT_AUTOBOOT));
  Put(f, "Option_FavoriteColorSet", BoolToString(opt & SIM_OPT_FAVORITE_COLOR_SET));
  Put(f, "Option_TouchPanelCalibrated", BoolToString(opt & SIM_OPT_TP_CALIBRATED));
  Put(f, "Option_LanguageSet", BoolToString(opt & SIM_OPT_LANGUAGE_SET));
  Put(f, "Option_RTCSet", BoolToString(opt & SIM_OPT_RTC_SET));
  Put(f, "Option_NicknameSet", BoolToString(opt & SIM_OPT_NICKNAME_SET));
  PutD(f, "Option_Timezone", o.Option_Timezone);
  PutD(f, "Option_RTCClockAdjust", o.Option_RTCClockAdjust);
  PutD(f, "Option_RTCOffset", (long long)o.Option_RTCOffset);

  // Fifteen characters are enough for the longest dotted IPv4 address, as in 255.255.255.255. The
  // precision also bounds the read if the field has no terminator.
  std::fprintf(f, "\n[LAN]\nServerIp=%.15s\n\n", c->ServerIp);
}

// ---- interface ----

// A seed that differs between two roots set up in the same second.
static unsigned MacSeed() {
  unsigned seed;
  // GRND_NONBLOCK makes the call fail instead of waiting when the system has no randomness ready
  // yet; the clock and process id then stand in.
  if (getrandom(&seed, sizeof seed, GRND_NONBLOCK) == (ssize_t)sizeof seed) return seed;
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return (unsigned)ts.tv_sec ^ (unsigned)ts.tv_nsec ^ ((unsigned)getpid() << 16);
}

// Fills the record before the file is read over it, so this is what a missing key ends up as. It
// also supplies the text for values refused by IniHandler. Fields not set below keep what
// SIM_Config{} gives them.
void Host_SIM_Config_LoadDefaults(SIM_Config *c) {
  *c = SIM_Config{};
  c->MasterVolume = 127;
  c->VsyncInterval = 1;
  c->ShowInputPanel = c->ShowMetrics = c->ShowMenuBar = 1;
  c->MetricsRefresh = 1;
  c->GraphPeriod = 1;
  c->Sound = 1;
  c->Resolution = 1;
  c->Antialiasing = 1;
  c->TextureSmoothing = 2;
  c->Filter2D = 1;
  c->GameSpeed = 1;
  c->FastForwardSpeed = 4;
  c->BattleSpeed = 1;
  c->WalkSpeed = c->RunSpeed = c->SurfSpeed = c->SaveSpeed = 1;
  c->SoundQuality = 1;
  c->MusicNormalSpeed = 1;
  c->Overlay = 1;
  c->HideTouchWithController = 1;
  c->Haptics = 1;
  c->PresentSkip = 1;
  c->JoyAxisDeadzone = 8191;

  // These bindings differ in part from the ones WriteDefaultConfig puts into a new file: AKey is
  // 122 here and 120 there. The file's lines win where they are present and in range.
  c->AKey = 122;
  c->BKey = 120;
  c->XKey = 99;
  c->YKey = 118;
  c->UpKey = 0x40000052;
  c->DownKey = 0x40000051;
  c->LeftKey = 0x40000050;
  c->RightKey = 0x4000004F;
  c->LKey = 113;
  c->RKey = 101;
  c->StartKey = 13;
  c->SelectKey = 0x400000E5;
  c->GUIKey = 96;
  c->FrameCapToggleKey = 9;
  c->FrameCapKey = 32;

  c->AJoyKey = 0;
  c->BJoyKey = 1;
  c->XJoyKey = 2;
  c->YJoyKey = 3;
  // The direction codes differ in their low bits: 1 up, 2 right, 4 down and 8 left. In the file
  // they appear in decimal, 65537 for this one.
  c->UpJoyKey = 0x10001;
  c->DownJoyKey = 0x10004;
  c->LeftJoyKey = 0x10008;
  c->RightJoyKey = 0x10002;
  c->LJoyKey = 9;
  c->RJoyKey = 10;
  c->StartJoyKey = 6;
  c->SelectJoyKey = 4;

  std::memcpy(c->MacAddr, kMacPrefix, 3);
  // This reseeds the process-wide generator on every call, DefaultText's included, so other users
  // of rand() start a new sequence afterwards.
  std::srand(MacSeed());
  // Just the last three bytes are drawn. A MacAddr in the file replaces them on loading, so the
  // address stays the same from one run to the next.
  for (int i = 3; i < 6; i++) c->MacAddr[i] = (u8)(std::rand() & 0xFF);

  c->Owner.Owner_NicknameLength = (u16)NvramTextFromIni(c->Owner.Owner_Nickname, 10, "Player");
  c->Owner.Option_Flags = SIM_OPT_FAVORITE_COLOR_SET | SIM_OPT_TP_CALIBRATED | SIM_OPT_LANGUAGE_SET |
                          SIM_OPT_RTC_SET | SIM_OPT_NICKNAME_SET;
  std::strcpy(c->ServerIp, "127.0.0.1");
}

// Reads the file over a record that the caller has already filled with defaults: keys the file
// lacks keep what the record held. Returns 1 when the file could be opened and 0 otherwise. The
// environment is applied in both cases.
int SIM_Config_LoadConfigFile(SIM_Config *c) {
  sSeenMacAddr = sSeenGameSpeed = sSeenFrameRate = sSeenRestore = sSeenSmooth = sSeenFFSpeed = 0;
  sResolutionKey = 0;
  sOldSpeed = sOldCapOff = 0;
  // -1 and not 0, because 0 is a valid old value for both.
  sOldDisplayCap = sOldInterp = -1;
  // Per load, so a key seen in an earlier file does not mask `Filter` here.
  sSeenTexSmooth = 0;

  int opened = 0;
  if (FILE *f = std::fopen(qzport_sim_config_path, "r")) {
    opened = 1;
    // Bad lines are named and skipped, over-long ones cut; neither fails the load.
    sLine = 0;
    // The parse result isn't used, as the reader and the handler report bad lines themselves.
    ini_parse_stream(ReadLine, f, IniHandler, c);
    std::fclose(f);
    // Keep the drawn address from now on.
    if (!sSeenMacAddr) {
      // Opened for appending after the read stream is closed, so the user's own lines and comments
      // stay as they are. If this fails, the drawn address still serves this run.
      if (FILE *a = std::fopen(qzport_sim_config_path, "a")) {
        const u8 *m = c->MacAddr;
        // The header is repeated because the file may end inside another section, and the leading
        // line break covers a last line without one.
        std::fprintf(a, "\n[General]\nMacAddr=%02x%02x%02x%02x%02x%02x\n", m[0], m[1], m[2], m[3], m[4], m[5]);
        std::fclose(a);
      }
    }
  }
  // The order matters: the old keys must settle GameSpeed before SpeedModel moves it to
  // fast-forward, and the environment comes last so that its speed and frame skip aren't reset.
  FinishOldKeys(c);
  SpeedModel(c);
  RendererFromEnv(c);
  SoundFromEnv(c);
  return opened;
}

void Host_SIM_Config_SaveConfigFile(SIM_Config *c) {
  if (s_SIM_configNoSave) return;
  // The settings are adjusted on a copy, so what goes to the file can differ from the running
  // record without changing it.
  SIM_Config out = *c;
  PORT_TouchKeptSettings(&out);
  WriteWhole(qzport_sim_config_path, [&out](FILE *f) { WriteConfig(f, &out); });
}

static_assert(std::endian::native == std::endian::little, "the owner block is copied as it is");

void WriteDefaultConfig(void) {
  // Gives up unless the file is known to be absent. Any other failure, such as a folder without
  // search permission, also returns, so an existing file isn't replaced by mistake. The path is
  // relative, so PortStart enters the chosen folder first.
  if (access("sim_config.ini", F_OK) == 0 || errno != ENOENT) return;
  WriteWhole("sim_config.ini", [](FILE *f) {
    // Just a short selection of keys is written; the rest come from the default record at load
    // time. MacAddr is among those left out, so the first load appends the drawn one.
    std::fputs("; qz-port's defaults (port/src/main_start); delete this file for them again\n"
               "[General]\n"
               "Renderer=auto\n"
               "Resolution=1\n"
               "Sound=acore\n"
               "FullScreen=false\n"
               "MasterVolume=127\n",
               f);
    // Taken from the layouts' table, so the word written here is one that the reader knows.
    std::fprintf(f, "ScreenLayout=%s\n", ScreenLayoutTypeToString(0));
    std::fputs("SwapScreens=false\n"
               "FrameRate=60\n"
               "\n"
               "[PAD]\n"
               "AKey=120\n"
               "BKey=122\n"
               "XKey=115\n"
               "YKey=97\n"
               "UpKey=1073741906\n"
               "DownKey=1073741905\n"
               "LeftKey=1073741904\n"
               "RightKey=1073741903\n"
               "LKey=113\n"
               "RKey=119\n"
               "StartKey=13\n"
               "SelectKey=1073742053\n"
               "GUIKey=96\n"
               "FrameCapToggleKey=9\n"
               "FrameCapKey=32\n",
               f);
  });
}

// Returns the shared path itself and leaves buffer untouched, so callers must use the result.
// PORT_EnterGame rewrites this path when a game is entered, and a kept pointer then shows the new
// one.
char *ConfigSavePath(char *buffer, size_t size) { return qzport_sim_config_path; }

void PORT_LogSettings(void) {}
