// The values of engine F's ROM tables, by the table's name.
#include "fkit.h"

#include "romfix/sndfix.h"

namespace fkit {

void Add32(Bytes &b, uint32_t v) {
  for (int i = 0; i < 4; i++) b.push_back((uint8_t)(v >> (8 * i)));
}
void Add16(Bytes &b, uint16_t v) {
  b.push_back((uint8_t)v);
  b.push_back((uint8_t)(v >> 8));
}

namespace {

Bytes Words(std::initializer_list<uint32_t> values) {
  Bytes b;
  for (uint32_t v : values) Add32(b, v);
  return b;
}

// Text in a field of `size` bytes, NUL-padded.
Bytes Text(const std::string &text, size_t size) {
  Bytes b(text.begin(), text.end());
  b.resize(size, 0);
  return b;
}

// An application template: three step functions (the program's) and the
// overlay id.
Bytes AppTemplate(uint32_t overlay) { return Words({0, 0, 0, overlay}); }

} // namespace

std::vector<Table> Tables() {
  std::vector<Table> t;
  {
    Bytes b;
    for (const auto &h : kHeaps) Add32(b, h[0]), Add32(b, h[1]);
    t.push_back({"heap_sHeapInitParams", "u32", b});
  }
  {
    Bytes b;
    for (uint32_t n = 0; n < kArchives; n++) {
      std::string p = ArchivePath(n);
      b.insert(b.end(), p.begin(), p.end());
      b.push_back(0);
    }
    b.resize(kArchivePathText, 0);
    t.push_back({"varc_sVarcPathText", "u8", b});
  }
  {
    // Days before each month in a year without 29 February.
    Bytes b;
    for (uint16_t d : {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334}) Add16(b, d);
    t.push_back({"rtc_sMonthStart", "u16", b});
  }
  {
    // By hour: 4-9 morning (0), 10-16 day (1), 17-19 evening (2), 20-1 night
    // (3), 2-3 late night (4).
    Bytes b;
    for (int h = 0; h < 24; h++)
      b.push_back(h >= 4 && h <= 9 ? 0 : h >= 10 && h <= 16 ? 1 : h >= 17 && h <= 19 ? 2 : h >= 2 && h <= 3 ? 4 : 3);
    t.push_back({"rtc_sTimeOfDay", "u8", b});
  }
  // The clock's last instant: 2099-12-31 (a Thursday) 23:59:59.
  t.push_back({"rtc_sLastInstant", "u32", Words({99, 12, 31, 4, 23, 59, 59})});
  // MT19937: the matrix constant, and the index of a generator never seeded.
  t.push_back({"math_sMTRNGXor", "u32", Words({0, 0x9908B0DF})});
  t.push_back({"math_sMTRNGIndex", "u32", Words({625})});
  t.push_back({"sound_system_sArcPath", "u8", Text(kSoundArchivePath, 32)});
  t.push_back({"main_sOpeningCutsceneAppTemplate", "ptr*3,u32", AppTemplate(kOpeningOverlay)});
  t.push_back({"main_sGameStartLoadSaveAppTemplate", "ptr*3,u32", AppTemplate(kContinueOverlay)});
  {
    Bytes b;
    for (uint32_t id : kBattleOvls) Add32(b, id);
    t.push_back({"qzgame_battleOvls", "u32", b});
  }
  return t;
}

// The sound archive: eight players, an empty resident group and no sounds
// yet, so the sound system comes up silent.
Bytes SoundArchive() {
  romfix::SndArcSpec s;
  s.players.resize(8);
  for (auto &p : s.players) p = {1, 0xFFFF, 0, false};
  s.groups = {{}};
  return romfix::SndArchive(s);
}

std::string ArchivePath(uint32_t n) {
  return "a/" + std::to_string(n / 100) + "/" + std::to_string(n / 10 % 10) + "/" + std::to_string(n % 10);
}

std::vector<romfix::File> Files() {
  std::vector<romfix::File> f;
  // Archive 0: a few members.
  f.push_back({ArchivePath(0), romfix::Varc({romfix::Noise(kSeed + 2, 64), {}, romfix::Noise(kSeed + 3, 100)})});
  f.push_back({kSoundArchivePath, SoundArchive()});
  return f;
}

} // namespace fkit
