// The launcher's whole ROM import over any file: the header check, the copy
// with its digest, the move into place and the extraction. Nothing outside
// the game's folder changes; a refused import leaves no game folder and no
// temporary copy behind; an accepted one holds the file unchanged.
//
// To reach past the header's check and the digest, the target mends the
// header's CRC when the input's byte 511 is odd and makes the input's
// padded digest the supported one of the code it names. Chips above 1 MiB
// are skipped: their padding only costs time.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "launcher/launcher_core.h"
#include "launcher/launcher_util.h"
#include "math/math_crc.h"
#include "testsupport/fuzz_folder.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const fuzzfolder::Folders f = [] {
    fuzzfolder::Folders r = fuzzfolder::Make("lcrom");
    LC_Init(r.root.c_str(), r.root.c_str());
    return r;
  }();
  if (size > (1 << 20) || (size > 20 && (data[20] & 15) > 3)) return 0;
  std::string rom((const char *)data, size);
  if (size >= 512 && (data[511] & 1)) {
    const u16 crc = MATHi_CRC16CalcFrom(0xFFFF, rom.data(), 350);
    rom[350] = (char)(crc & 0xFF);
    rom[351] = (char)(crc >> 8);
  }
  const LC_Game *named = nullptr;
  if (size >= 21) {
    char code[5] = {};
    std::memcpy(code, rom.data() + 12, 4);
    named = LC_GameByCode(code);
    if (named) {
      lc::Sha1 sha;
      lc::Sha1Init(&sha);
      lc::Sha1Update(&sha, rom.data(), rom.size());
      const size_t capacity = (size_t)131072 << (data[20] & 15);
      const std::string ff(capacity > size ? capacity - size : 0, '\xFF');
      lc::Sha1Update(&sha, ff.data(), ff.size());
      char hex[41];
      lc::Sha1Hex(&sha, hex);
      LC_SetTestDigest(code, hex);
    }
  }
  fuzzfolder::Put(f.rom, rom);
  const auto before = fuzzfolder::Snapshot(f);
  const LC_Game *row = nullptr;
  char msg[600];
  const int rc = LC_ImportRom(f.rom.c_str(), &row, msg, sizeof msg);
  std::error_code ec;
  if (rc == 0) {
    QZ_FUZZ_CHECK(row && row == named);
    const fs::path game = f.root / row->folder;
    QZ_FUZZ_CHECK(fuzzfolder::Slurp(game / (std::string(row->folder) + ".vhx")) == rom);
    QZ_FUZZ_CHECK(!fs::exists(game / "import.tmp"));
    fs::remove_all(game, ec);
  } else if (named) {
    QZ_FUZZ_CHECK(!fs::exists(f.root / named->folder));
  }
  QZ_FUZZ_CHECK(fuzzfolder::Snapshot(f) == before);
  if (named) LC_SetTestDigest(named->code, "");
  return 0;
}
