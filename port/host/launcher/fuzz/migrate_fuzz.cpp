// The migration from the flat layout over any ROM image: the image (made the
// first edition's, its header's CRC mended and its padded digest the
// supported one), what it extracts to, a save and a configuration file lie
// in the library's root. A migration that fails leaves the root exactly as
// it was; one that succeeds has the image and the save in the game's folder
// and the save's kept copy beside them. Nothing outside the root changes.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "launcher/launcher_core.h"
#include "launcher/launcher_util.h"
#include "math/math_crc.h"
#include "testsupport/fuzz_folder.h"

namespace fs = std::filesystem;

namespace {

// Every path below `root` with its contents ("/" for a folder).
std::map<std::string, std::string> Tree(const fs::path &root) {
  std::map<std::string, std::string> s;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
       it.increment(ec))
    s[fuzzfolder::Below(root, it->path())] =
        it->is_directory() && !it->is_symlink() ? "/" : it->is_symlink() ? "->" : fuzzfolder::Slurp(it->path());
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const std::string top = fuzzfolder::TempDir("lcmig");
  static const fs::path root = fs::path(top) / "library", outside = fs::path(top) / "outside.txt";
  if (size < 512 || size > (1 << 20) || (data[20] & 15) > 3) return 0;
  const LC_Game *g = LC_Games(nullptr);
  // Kept from input to input, as are the padding and the save below: a fresh
  // megabyte for each input went on page faults.
  static std::string rom;
  rom.assign((const char *)data, size);
  std::memcpy(&rom[12], g->code, 4);
  const u16 crc = MATHi_CRC16CalcFrom(0xFFFF, rom.data(), 350);
  rom[350] = (char)(crc & 0xFF);
  rom[351] = (char)(crc >> 8);
  lc::Sha1 sha;
  lc::Sha1Init(&sha);
  lc::Sha1Update(&sha, rom.data(), rom.size());
  const size_t capacity = (size_t)131072 << (data[20] & 15);
  static const std::string ff(65536, '\xFF');
  for (size_t left = capacity > size ? capacity - size : 0; left;) {
    const size_t n = std::min(left, ff.size());
    lc::Sha1Update(&sha, ff.data(), n);
    left -= n;
  }
  char hex[41];
  lc::Sha1Hex(&sha, hex);

  std::error_code ec;
  fs::remove_all(root, ec);
  fs::create_directories(root / "x");
  fuzzfolder::Put(outside, "outside");
  LC_Init(root.c_str(), root.c_str());
  LC_SetTestDigest(g->code, hex);
  lc::ForgetIni();
  fuzzfolder::Put(root / "morvane.vhx", rom);
  LC_ExtractRom((root / "morvane.vhx").c_str(), (root / "x").c_str());
  for (const auto &e : fs::directory_iterator(root / "x", ec))
    if (!fs::exists(root / e.path().filename())) fs::rename(e.path(), root / e.path().filename(), ec);
  fs::remove_all(root / "x", ec);
  static const std::string save(LC_SAVE_SIZE, '\x5A');
  fuzzfolder::Put(root / "save.bin", save);
  fuzzfolder::Put(root / "sim_config.ini", "[General]\n");
  const auto before = Tree(root);
  char msg[600];
  const int rc = LC_Migrate(msg, sizeof msg);
  if (rc < 0) {
    QZ_FUZZ_CHECK(Tree(root) == before);
  } else if (rc == 0) {
    const fs::path game = root / g->folder;
    QZ_FUZZ_CHECK(fuzzfolder::Slurp(game / (std::string(g->folder) + ".vhx")) == rom);
    QZ_FUZZ_CHECK(fuzzfolder::Slurp(game / "save.bin") == save);
    QZ_FUZZ_CHECK(fuzzfolder::Slurp(game / "backups" / "save-before-launcher.bin") == save);
    QZ_FUZZ_CHECK(!fs::exists(root / "save.bin"));
  }
  QZ_FUZZ_CHECK(fuzzfolder::Slurp(outside) == "outside");
  LC_SetTestDigest(g->code, "");
  return 0;
}
