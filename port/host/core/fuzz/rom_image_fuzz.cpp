// A ROM image from the user: its header, both programs, the overlay table
// and the overlays (backward LZ included), then the ROM fill over them. The
// input is the image. A module loads the same every time and from every
// reader; the fill copies exactly the bytes the table names, into its region
// and nowhere else, and succeeds only when the image has them all.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/asset_fill.h"
#include "hw/asset_rom.h"
#include "qzgen/qzfl_write.h"
#include "testsupport/fuzz_folder.h"

namespace {

constexpr u32 kPage = 4096, kCopy = 64;
alignas(4096) u8 sRegion[3 * kPage];  // the middle page is the fill's region

const int kModules[] = {-1, -2, 0, 1, 2, 3};

std::string ImagePath() {
  static const std::string path = fuzzfolder::TempDir("rom") + "/image.vhx";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1 << 20)) return 0;
  const std::string path = ImagePath();
  if (FILE *f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  static QzRomReader a, b;
  const bool opened = QzRom_Open(&a, path.c_str());
  QZ_FUZZ_CHECK(opened == (size >= QZROM_HEADER));
  if (!opened) return 0;
  QZ_FUZZ_CHECK(std::memcmp(a.header, data, QZROM_HEADER) == 0);
  QZ_FUZZ_CHECK(QzRom_Open(&b, path.c_str()));
  std::vector<std::vector<u8>> mods;
  for (int m : kModules) {
    u32 addr = 0, msize = 0, addr2 = 0, size2 = 0;
    const u8 *p = Module(&a, m, &addr, &msize);
    const u8 *again = Module(&a, m, &addr2, &size2);
    QZ_FUZZ_CHECK(again == p);
    const u8 *q = Module(&b, m, &addr2, &size2);
    QZ_FUZZ_CHECK((p == nullptr) == (q == nullptr));
    if (p) {
      QZ_FUZZ_CHECK(addr == addr2 && msize == size2 && std::memcmp(p, q, msize) == 0);
      mods.emplace_back(p, p + msize);
    } else {
      mods.emplace_back();
    }
  }
  QzRom_Close(&b);

  // The fill: 64 bytes from offset 0 of the main program, the second program
  // and overlay 0, side by side in the region.
  // Region and copy destinations count from the table's first byte.
  u8 *region = sRegion + kPage;
  static u8 sTable[512];
  const int64_t off = (int64_t)((uintptr_t)region - (uintptr_t)sTable);
  qzfl::Game g{"FUZZ", {}, QZ_FNV_BASIS};
  bool all = true;
  for (int k = 0; k < 3; k++) {
    g.copies.push_back({off + (int64_t)k * kCopy, kCopy, kModules[k], 0, false});
    if (mods[k].size() < kCopy) all = false;
    else g.hash = QzFnv1a(g.hash, mods[k].data(), kCopy);
  }
  const std::vector<u8> table = qzfl::Build({{off, kPage, 4}}, {g});
  QZ_FUZZ_CHECK(table.size() <= sizeof sTable);
  std::memcpy(sTable, table.data(), table.size());
  std::memset(sRegion, 0xA5, sizeof sRegion);
  FillTestReset(sTable, table.size());
  u64 bytes = 0;
  u32 copies = 0;
  char msg[256] = "";
  const int ok = FillImage(&a, "FUZZ", &bytes, &copies, msg, sizeof msg);
  FillTestReset(nullptr, 0);
  QZ_FUZZ_CHECK(ok == (all ? 1 : 0));
  QZ_FUZZ_CHECK(ok || msg[0]);
  for (u32 i = 0; i < sizeof sRegion; i++) {
    const u32 at = i - kPage;
    if (ok && i >= kPage && at < 3 * kCopy) QZ_FUZZ_CHECK(sRegion[i] == mods[at / kCopy][at % kCopy]);
    else if (i < kPage || at >= 3 * kCopy) QZ_FUZZ_CHECK(sRegion[i] == 0xA5);
  }
  if (ok) QZ_FUZZ_CHECK(bytes == 3 * kCopy && copies == 3);
  QzRom_Close(&a);
  return 0;
}
