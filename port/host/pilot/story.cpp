// The story flag log: a snapshot of the engine's flags and work values at the
// first field frame, a line per later change, the story section of map
// dumps, and the conditions of the Ws token.
#include <cstdio>
#include <cstring>

#include "pilot/pilot.h"

using pilot::EnvOn;
using pilot::VBlank;

// Name tables per game label; Table decides which labels share one.
PortStoryNames gPortStoryNamesQZ, gPortStoryNamesKAVKXV, gPortStoryNamesKOV, gPortStoryNamesVAZ;

namespace {

// Ids below WORK_BASE are saved flags. From there on the same number means a temp flag when asked
// for as a flag and a work value when asked for as a work. The dump's text spells out the 12 of
// BRIEF_CHANGES.
enum : int { FLAGS_KEPT = 4096, WORKS_KEPT = 512, TEMP_FLAGS = 64, WORK_BASE = 0x4000, BRIEF_CHANGES = 12 };

// One shared record: every Fill overwrites it, so nothing read from it may be kept across a later
// call.
ZuraRizorStoryData sRec;
// -1 until the environment has been read.
int sOn = -1;
bool sLog, sHave;
int sNF, sNW;
// sBase stays as it was at the snapshot, for the dump's comparison. sCur follows each frame, so
// that a change is noticed once.
u8 sBaseF[FLAGS_KEPT / 8], sCurF[FLAGS_KEPT / 8], sCurT[8];
u16 sBaseW[WORKS_KEPT], sCurW[WORKS_KEPT];
// When and where each flag or work value last changed; an earlier change is overwritten.
u32 sWhenF[FLAGS_KEPT], sWhenW[WORKS_KEPT];
u16 sZoneF[FLAGS_KEPT], sZoneW[WORKS_KEPT];
u32 sStartV, sStartZone;
// The last unknown name reported, so a condition asked every frame complains once.
char sUnknown[64];

// The environment is read once, on the first call. Any of the three settings turns on the
// tracking, but only QZPORT_STORYLOG prints the lines.
bool On() {
  if (sOn < 0) {
    sLog = EnvOn("QZPORT_STORYLOG");
    sOn = sLog || pilot::Env("QZPORT_PILOT") || EnvOn("QZPORT_MAPDUMP");
  }
  return sOn;
}

int Bound(s32 v, int max) { return v < 0 ? 0 : v > max ? max : v; }

// The record as the engine fills it, its counts bounded.
bool Fill(bool lists) {
  std::memset(&sRec, 0, sizeof sRec);
  gZuraRizorStoryFill(&sRec, lists ? 1 : 0);
  if (!sRec.valid) return false;
  // A missing array gets a count of 0, so the loops and lookups that go by the count never touch
  // it.
  if (!sRec.flags) sRec.flagCount = 0;
  if (!sRec.works) sRec.workCount = 0;
  sRec.flagCount = Bound(sRec.flagCount, 0x7FFFFFFF);
  sRec.workCount = Bound(sRec.workCount, 0x7FFFFFFF);
  // These caps bound the loops over the record's lists, whatever counts the engine reports.
  sRec.personCount = Bound(sRec.personCount, 64);
  sRec.liveCount = Bound(sRec.liveCount, 64);
  sRec.bgCount = Bound(sRec.bgCount, 64);
  sRec.triggerCount = Bound(sRec.triggerCount, 64);
  sRec.sceneCount = Bound(sRec.sceneCount, 32);
  sRec.startCount = Bound(sRec.startCount, 16);
  return true;
}

// A null or unknown label falls back to the QZ table.
const PortStoryNames &Table(const char *label) {
  auto is = [label](const char *l) { return label && std::strcmp(label, l) == 0; };
  if (is("KOV")) return gPortStoryNamesKOV;
  if (is("VAZ") || is("KYV")) return gPortStoryNamesVAZ;
  if (is("KAV") || is("KXV")) return gPortStoryNamesKAVKXV;
  return gPortStoryNamesQZ;
}

// For printing with %s, which must not be given a null.
const char *Nm(const char *label, int id) {
  const char *n = ZuraRizorStory_Name(label, id);
  return n ? n : "";
}

// Lowest bit first: flag 10 is bit 2 of byte 1.
int Bit(const u8 *bytes, int i) { return bytes[i / 8] >> (i % 8) & 1; }

// Id 0 means no flag and reads clear, as does an id out of range.
int FlagNow(const ZuraRizorStoryData &r, u32 id) {
  if (id == 0) return 0;
  if (id < WORK_BASE) return (s64)id < r.flagCount ? Bit(r.flags, (int)id) : 0;
  return id - WORK_BASE < TEMP_FLAGS ? Bit(r.tempFlags, (int)(id - WORK_BASE)) : 0;
}

// -1 says that there is no such work value.
s32 WorkNow(const ZuraRizorStoryData &r, u32 id) {
  if (id < WORK_BASE || (s64)(id - WORK_BASE) >= r.workCount) return -1;
  return r.works[id - WORK_BASE];
}

// " NAME" when the id has a name, else nothing.
void SpacedName(const char *label, u32 id, const char **space, const char **name) {
  const char *n = ZuraRizorStory_Name(label, (int)id);
  *space = n && *n ? " " : "";
  *name = n ? n : "";
}

void FlagState(std::FILE *f, const char *label, const ZuraRizorStoryData &r, u32 id) {
  if (id == 0) {
    std::fprintf(f, "no flag: always");
    return;
  }
  const char *sp, *nm;
  SpacedName(label, id, &sp, &nm);
  std::fprintf(f, "flag 0x%04x%s%s %s", id, sp, nm, FlagNow(r, id) ? "set" : "clear");
}

}  // namespace

// ---------------------------------------------------------------- frame

void ZuraRizorStory_Frame(const char *label) {
  // On is asked first, so a run without any of the settings does not fill the record each frame.
  if (!On() || !gZuraRizorStoryFill || !Fill(false)) return;
  u32 v = VBlank(), zone = sRec.zone;
  int nf = sRec.flagCount < FLAGS_KEPT ? sRec.flagCount : FLAGS_KEPT;
  int nw = sRec.workCount < WORKS_KEPT ? sRec.workCount : WORKS_KEPT;
  // The first frame with valid data becomes the snapshot and is not compared with anything.
  if (!sHave) {
    sHave = true;
    sNF = nf;
    sNW = nw;
    // Whole bytes only: with 20 flags, the first 16 are followed.
    std::memcpy(sBaseF, sRec.flags, (size_t)sNF / 8);
    std::memcpy(sCurF, sRec.flags, (size_t)sNF / 8);
    for (int i = 0; i < sNW; i++) sBaseW[i] = sCurW[i] = sRec.works[i];
    std::memcpy(sCurT, sRec.tempFlags, sizeof sCurT);
    sStartV = v;
    sStartZone = zone;
    if (sLog)
      std::fprintf(stderr, "story: %s snapshot at V-blank %u in zone %u (%d flags, %d work values)\n", label, v, zone,
                   sNF, sNW);
    return;
  }
  // A later game may give fewer: compare what both have.
  int bytes = (nf < sNF ? nf : sNF) / 8;
  for (int b = 0; b < bytes; b++) {
    // Comparing bytes first skips eight unchanged flags at once.
    if (sRec.flags[b] == sCurF[b]) continue;
    for (int bit = 0; bit < 8; bit++) {
      int id = b * 8 + bit, was = sCurF[b] >> bit & 1, now = sRec.flags[b] >> bit & 1;
      if (was == now) continue;
      // Noted even when no lines are printed, because the dump shows it later.
      sWhenF[id] = v;
      sZoneF[id] = (u16)zone;
      if (sLog)
        std::fprintf(stderr, "story: flag 0x%04x %d -> %d (V-blank %u, zone %u) %s\n", id, was, now, v, zone,
                     Nm(label, id));
    }
    // Updated only after all eight bits, since was is read from it.
    sCurF[b] = sRec.flags[b];
  }
  int works = nw < sNW ? nw : sNW;
  for (int i = 0; i < works; i++) {
    if (sRec.works[i] == sCurW[i]) continue;
    sWhenW[i] = v;
    sZoneW[i] = (u16)zone;
    if (sLog)
      std::fprintf(stderr, "story: work 0x%04x %u -> %u (V-blank %u, zone %u) %s\n", WORK_BASE + i, sCurW[i],
                   sRec.works[i], v, zone, Nm(label, WORK_BASE + i));
    sCurW[i] = sRec.works[i];
  }
  // Temp flags are only logged as they change; they have no part in the snapshot.
  for (int i = 0; i < TEMP_FLAGS && sLog; i++) {
    int was = Bit(sCurT, i), now = Bit(sRec.tempFlags, i);
    if (was != now)
      std::fprintf(stderr, "story: temp flag 0x%04x %d -> %d (V-blank %u, zone %u)\n", WORK_BASE + i, was, now, v,
                   zone);
  }
  std::memcpy(sCurT, sRec.tempFlags, sizeof sCurT);
}

// ---------------------------------------------------------------- names and conditions

int ZuraRizorStory_Lookup(const char *label, const char *name) {
  const PortStoryNames &t = Table(label);
  for (int i = 0; i < t.count && t.rows; i++)
    if (t.rows[i].name && std::strcmp(t.rows[i].name, name) == 0) return t.rows[i].id;
  return -1;
}

// Null when the table has no row for the id. Only the low 16 bits of the id are compared.
const char *ZuraRizorStory_Name(const char *label, int id) {
  const PortStoryNames &t = Table(label);
  for (int i = 0; i < t.count && t.rows; i++)
    if (t.rows[i].id == (u16)id) return t.rows[i].name;
  return nullptr;
}

// Tests a flag by name or number, with a leading ! for clear, or a work value against a number
// after =. Without game data the answer is 0, with or without the !.
int ZuraRizorStory_Cond(const char *label, const char *text) {
  if (!gZuraRizorStoryFill || !Fill(false)) return 0;
  bool neg = *text == '!';
  if (neg) text++;
  char name[64];
  int n = 0;
  // Stops at 63 characters to leave room for the closing zero.
  while (text[n] && text[n] != ' ' && text[n] != '=' && n < 63) {
    name[n] = text[n];
    n++;
  }
  name[n] = 0;
  const char *after = text + n;
  while (*after && *after != ' ' && *after != '=') after++;  // past a name cut at 63
  s32 id;
  // A leading digit marks an id, so a name that starts with one cannot be looked up here.
  if (name[0] >= '0' && name[0] <= '9') {
    id = pilot::Num(name, name + n, nullptr, 0);
  } else {
    id = ZuraRizorStory_Lookup(label, name);
    // An unknown name fails the condition even behind a !, so a misspelt name does not pass as a
    // clear flag.
    if (id < 0) {
      if (std::strcmp(name, sUnknown) != 0)
        std::fprintf(stderr, "pilot: Ws: no flag or work value named %s (%s)\n", name, label ? label : "?");
      std::memcpy(sUnknown, name, (size_t)n + 1);
      return 0;
    }
  }
  if (*after == '=') {
    const char *v = after + 1;
    s32 want = pilot::Num(v, pilot::NextTok(v), nullptr, 0);
    s32 now = WorkNow(sRec, (u32)id);  // -1: no such work value, whatever is asked
    return now >= 0 && now == want;
  }
  // With !, a clear flag gives false != true, so the condition holds.
  return (FlagNow(sRec, (u32)id) != 0) != neg;
}

// ---------------------------------------------------------------- dump section

void ZuraRizorStory_Print(std::FILE *f, const char *label, int brief) {
  // Writes the state as it is now, from a fresh record with its lists. brief shortens each section
  // to what stands out and counts the entries left out of the later ones.
  if (!gZuraRizorStoryFill) return;
  if (!Fill(true)) {
    std::fprintf(f, "story: no game data\n");
    return;
  }
  const ZuraRizorStoryData &r = sRec;
  if (sHave)
    std::fprintf(f, "story (%s zone %u; the snapshot at V-blank %u in zone %u)\n", label, r.zone, sStartV, sStartZone);
  else
    std::fprintf(f, "story (%s zone %u; no snapshot: nothing changed is listed)\n", label, r.zone);
  // Changes against the snapshot, from the live record.
  int nf = sHave ? (r.flagCount < sNF ? r.flagCount : sNF) : 0;
  // Without a snapshot both counts are 0, so the loops below list nothing.
  int nw = sHave ? (r.workCount < sNW ? r.workCount : sNW) : 0;
  int changed = 0;
  // Rounded down to whole bytes, as the snapshot was copied. A value that changed and came back
  // does not count.
  for (int i = 0; i < nf / 8 * 8; i++) changed += Bit(r.flags, i) != Bit(sBaseF, i);
  for (int i = 0; i < nw; i++) changed += r.works[i] != sBaseW[i];
  std::fprintf(f, "changed since the snapshot (%d%s):\n", changed, brief && changed > BRIEF_CHANGES ? "; the first 12" : "");
  int shown = 0;
  for (int i = 0; i < nf / 8 * 8 && !(brief && shown >= BRIEF_CHANGES); i++) {
    if (Bit(r.flags, i) == Bit(sBaseF, i)) continue;
    std::fprintf(f, "  flag 0x%04x = %d (was %d; V-blank %u, zone %u) %s\n", i, Bit(r.flags, i), Bit(sBaseF, i),
                 sWhenF[i], sZoneF[i], Nm(label, i));
    shown++;
  }
  // shown carries on from the flags, so the limit of 12 covers both kinds together.
  for (int i = 0; i < nw && !(brief && shown >= BRIEF_CHANGES); i++) {
    if (r.works[i] == sBaseW[i]) continue;
    std::fprintf(f, "  work 0x%04x = %u (was %u; V-blank %u, zone %u) %s\n", WORK_BASE + i, r.works[i], sBaseW[i],
                 sWhenW[i], sZoneW[i], Nm(label, WORK_BASE + i));
    shown++;
  }
  std::fprintf(f, "temp flags set now:");
  int temps = 0;
  for (int i = 0; i < TEMP_FLAGS; i++)
    if (Bit(r.tempFlags, i)) std::fprintf(f, " 0x%04x", WORK_BASE + i), temps++;
  std::fprintf(f, temps ? "\n" : " none\n");

  std::fprintf(f, "scene table (%d; each field frame the first whose work has its value runs):\n", r.sceneCount);
  bool due = false;
  for (int i = 0; i < r.sceneCount; i++) {
    const ZuraRizorStoryScene &s = r.scenes[i];
    const char *sp, *nm;
    SpacedName(label, s.work, &sp, &nm);
    s32 now = WorkNow(r, s.work);
    // Only the first matching row is marked DUE, even if later rows match as well.
    bool first = !due && now == (s32)s.value;
    due |= first;
    std::fprintf(f, "  work 0x%04x%s%s == %u -> script %u: now %d%s\n", s.work, sp, nm, s.value, s.script, now,
                 first ? " DUE" : "");
  }
  std::fprintf(f, "init scripts (%d):", r.startCount);
  for (int i = 0; i < r.startCount; i++)
    std::fprintf(f, " type %u script %u%s", r.starts[i].kind, r.starts[i].script, i + 1 < r.startCount ? ";" : "");
  std::fprintf(f, "\n");

  std::fprintf(f, "actors (%d NPC entries; created while the spawn flag is clear%s):\n", r.personCount,
               brief ? "; only the hidden or absent ones are listed" : "");
  int quiet = 0;
  for (int i = 0; i < r.personCount; i++) {
    const ZuraRizorStoryPerson &p = r.persons[i];
    bool onMap = false;
    // An actor is on the map when its uid is among the live ones, whatever its spawn flag says, so
    // the two can disagree.
    for (int k = 0; k < r.liveCount; k++) onMap |= r.live[k] == p.uid;
    bool hidden = FlagNow(r, p.spawnFlag) != 0;
    // Even in brief form, an actor is listed if it is on the map while its flag is set, or missing
    // while its flag is clear.
    if (brief && onMap && !hidden) {
      quiet++;
      continue;
    }
    if (p.onRail) std::fprintf(f, "  uid %u (rail) script %u ev %u ", p.uid, p.script, p.eventType);
    else std::fprintf(f, "  uid %u at %d,%d script %u ev %u ", p.uid, p.x, p.z, p.script, p.eventType);
    FlagState(f, label, r, p.spawnFlag);
    std::fprintf(f, ": %s; %s\n", hidden ? "hidden" : "shown", onMap ? "on the map" : "not on the map");
  }
  if (brief && quiet) std::fprintf(f, "  (%d shown on the map)\n", quiet);

  std::fprintf(f, "triggers (%d; run when the work has the value, work 0 always%s):\n", r.triggerCount,
               brief ? "; only the live ones are listed" : "");
  quiet = 0;
  for (int i = 0; i < r.triggerCount; i++) {
    const ZuraRizorStoryTrigger &t = r.triggers[i];
    s32 now = WorkNow(r, t.work);
    // A missing work value reads -1 here, so it does not match a value of 0.
    bool live = t.work == 0 || now == (s32)t.value;
    if (brief && !live) {
      quiet++;
      continue;
    }
    if (t.onRail) std::fprintf(f, "  T%d (rail) script %u ", i, t.script);
    else std::fprintf(f, "  T%d %d,%d %ux%u script %u ", i, t.x, t.z, t.width, t.height, t.script);
    if (t.work == 0) {
      std::fprintf(f, "no work: LIVE\n");
      continue;
    }
    const char *sp, *nm;
    SpacedName(label, t.work, &sp, &nm);
    std::fprintf(f, "work 0x%04x%s%s == %u: now %d%s\n", t.work, sp, nm, t.value, now, live ? " LIVE" : "");
  }
  if (brief && quiet) std::fprintf(f, "  (%d not live)\n", quiet);

  std::fprintf(f, "bg events (%d%s):\n", r.bgCount, brief ? "; only the hidden items still there are listed" : "");
  quiet = 0;
  for (int i = 0; i < r.bgCount; i++) {
    const ZuraRizorStoryBg &b = r.bgs[i];
    // Kind 2 is a hidden item whose flag is set once it is found; for other kinds the number is
    // printed as the condition.
    bool item = b.kind == 2, found = item && FlagNow(r, b.flag);
    if (brief && !(item && !found)) {
      quiet++;
      continue;
    }
    if (b.onRail) std::fprintf(f, "  b%d (rail) script %u ", i, b.script);
    else std::fprintf(f, "  b%d %d,%d script %u ", i, b.x, b.z, b.script);
    if (item) {
      std::fprintf(f, "hidden item, ");
      FlagState(f, label, r, b.flag);
      std::fprintf(f, ": %s\n", found ? "found" : "there");
    } else {
      std::fprintf(f, "condition %u\n", b.kind);
    }
  }
  if (brief && quiet) std::fprintf(f, "  (%d others)\n", quiet);
}
