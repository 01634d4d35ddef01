// The launcher's saves and backups driven by a script with the clock as an
// input: copies that were already there, imports, restores, deletes, the
// game writing its save and entering it, and the clock moved either way.
// Whatever the clock says, a change's copy before it holds the save the
// change replaced or deleted.
//
// Input: a u32 start (seconds after 2024-06-01 12:00 UTC), then one byte per
// step (its value modulo 9), some with an argument:
//   0 the clock goes on a second       1 X import a save marked X
//   2 a copy before a change is there  3 a copy before a change is made
//   4 X the game writes a save marked X 5 the game is entered (kept copy)
//   6 X restore the X-th backup        7 i32 the clock moves by i32 seconds
//   8 the save is deleted
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "launcher/launcher_core.h"
#include "romfix/romfix.h"
#include "testsupport/fuzz_check.h"
#include "testsupport/temp_folder.h"

namespace fs = std::filesystem;

namespace {

const time_t kBase = 1717243200;  // 2024-06-01 12:00:00 UTC
const time_t kSpan = 5 * 366 * 86400;

// The file's bytes into `out`, whose room is kept from input to input: the
// saves are half a megabyte, read many times an input.
void SlurpInto(const fs::path &p, std::string &out) {
  out.clear();
  if (FILE *f = std::fopen(p.c_str(), "rb")) {
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    std::fclose(f);
  }
}

// A file of the same size (and no other name) is written over in place:
// cutting it and filling it again freed and took back every page of it.
void Put(const fs::path &p, const std::string &bytes) {
  fs::create_directories(p.parent_path());
  struct stat st;
  const bool same = lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
                    (size_t)st.st_size == bytes.size();
  if (FILE *f = std::fopen(p.c_str(), same ? "r+b" : "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

// A save the check accepts, told apart by its marker (in a buffer the next
// call reuses).
const std::string &Save(const LC_Game *g, uint32_t marker) {
  static const std::string accepted = [g] {
    romfix::Bytes b = romfix::Noise(0x5A5E, LC_SAVE_SIZE);
    for (u32 base : {0u, g->copyOffset}) {
      romfix::Put32(b, base + g->saveEnd - 12, g->saveEnd);
      romfix::Put32(b, base + g->saveEnd - 8, 0x31053527);
    }
    return std::string(b.begin(), b.end());
  }();
  static std::string s;
  s = accepted;
  for (int i = 0; i < 4; i++) s[LC_SAVE_SIZE - 4 + i] = (char)(marker >> (8 * i));
  return s;
}

// Some copy before a change holds `bytes`.
bool InABefore(const LC_Game *g, const fs::path &dir, const std::string &bytes) {
  static LC_Backup list[512];
  static std::string copy;
  const int n = LC_ListBackups(g, list, 512);
  std::error_code ec;
  for (int i = 0; i < n; i++) {
    if (list[i].kind != 0 || fs::file_size(dir / list[i].name, ec) != bytes.size()) continue;
    SlurpInto(dir / list[i].name, copy);
    if (copy == bytes) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const std::string root = [] {
    setenv("TZ", "UTC", 1);
    tzset();
    std::string r = NewScratchDir("qzfuzz-lcsaves");
    LC_Init(r.c_str(), r.c_str());
    return r;
  }();
  if (size < 4 || size > 256) return 0;
  const LC_Game *g = LC_GameByCode("KXAO");
  const fs::path game = fs::path(root) / g->folder, save = game / "save.bin", dir = game / "backups";
  const fs::path incoming = fs::path(root) / "incoming.sav";
  std::error_code ec;
  fs::remove_all(game, ec);
  fs::create_directories(game);
  uint32_t start;
  std::memcpy(&start, data, 4);
  time_t clock = kBase + (time_t)(start % (366u * 86400u));
  char msg[600];
  size_t at = 4;
  auto arg = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
  for (int steps = 0; at < size && steps < 48; steps++) {
    LC_SetClock(clock);
    const bool had = fs::exists(save);
    const uint8_t step = data[at++] % 9;
    // Only an import, a restore and a delete replace the save.
    static std::string before;
    if (had && (step == 1 || step == 6 || step == 8)) SlurpInto(save, before);
    bool changed = false;
    switch (step) {
      case 0:
        clock++;
        break;
      case 1:
        Put(incoming, Save(g, arg()));
        changed = LC_ImportSave(g, incoming.c_str(), msg, sizeof msg) == 0;
        break;
      case 2: {
        char name[64];
        struct tm tm;
        gmtime_r(&clock, &tm);
        std::strftime(name, sizeof name, "save-%Y-%m-%d-%H%M%S-before.bin", &tm);
        Put(dir / name, Save(g, 0xB0000000u | (uint32_t)(clock - kBase)));
        clock++;
        break;
      }
      case 3:
        LC_BackupBefore(g, msg, sizeof msg);
        break;
      case 4:
        Put(save, Save(g, 0x5A000000u | arg()));
        break;
      case 5:
        LC_TierBackup(g);
        break;
      case 6: {
        static LC_Backup list[512];
        const int n = LC_ListBackups(g, list, 512);
        const uint8_t pick = arg();
        if (n) changed = LC_RestoreBackup(g, list[pick % n].name, msg, sizeof msg) == 0;
        break;
      }
      case 7: {
        int32_t d = 0;
        for (int i = 0; i < 4; i++) d |= (int32_t)((uint32_t)arg() << (8 * i));
        clock = std::clamp<time_t>(clock + d, kBase - kSpan, kBase + kSpan);
        break;
      }
      case 8:
        changed = had && LC_DeleteSave(g, msg, sizeof msg) == 0;
        break;
    }
    if (changed && had) QZ_FUZZ_CHECK(InABefore(g, dir, before));
  }
  LC_SetClock(0);
  return 0;
}
