// Helpers shared by the ROM fill tests: synthetic images on disk, the QZFL
// encoder and temporary folders.
#pragma once
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "hw/asset_rom.h"
#include "qzgen/qzfl_write.h"
#include "romfix/romfix.h"
#include "testsupport/child_process.h"
#include "testsupport/temp_folder.h"

namespace assettest {

// A fresh folder under the temporary folder, removed when the test program ends.
inline std::string TempDir() { return NewTempDir("qzasset"); }

inline std::string ReadText(const std::string &path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// A small image with every kind of module: the main program (its head
// compressed), the second program, a plain and a compressed overlay.
inline romfix::Spec SmallSpec(const std::string &code, uint32_t seed) {
  romfix::Spec s;
  s.code = code;
  s.seed = seed;
  s.arm9 = romfix::Compressible(seed * 7 + 1, 0x10000);
  s.arm9Compressed = 0x8000;
  s.arm7 = romfix::Noise(seed * 7 + 2, 0x2000);
  romfix::Overlay a, b;
  a.ramAddr = 0x02100000;
  a.data = romfix::Noise(seed * 7 + 3, 0x1000);
  b.ramAddr = 0x02110000;
  b.data = romfix::Compressible(seed * 7 + 4, 0x3000);
  b.compressed = true;
  s.overlays = {a, b};
  s.bannerVersion = 0;
  return s;
}

inline std::string WriteRom(const std::string &dir, const std::string &name, const romfix::Spec &spec) {
  std::string path = dir + "/" + name;
  if (!romfix::WriteFile(path, romfix::Build(spec).rom)) abort();
  return path;
}

// The loaded bytes of a module, read back through the ROM reader.
inline romfix::Bytes ModuleBytes(const std::string &rom, int module, uint32_t *addr = nullptr) {
  QzRomReader r;
  if (!QzRom_Open(&r, rom.c_str())) abort();
  u32 a = 0, n = 0;
  const u8 *p = Module(&r, module, &a, &n);
  romfix::Bytes b = p ? romfix::Bytes(p, p + n) : romfix::Bytes();
  QzRom_Close(&r);
  if (addr) *addr = a;
  return b;
}

inline uint64_t Fnv(const romfix::Bytes &b, size_t at, size_t n, uint64_t h = QZ_FNV_BASIS) {
  return QzFnv1a(h, b.data() + at, n);
}

// Pages of one protection outside the program image.
struct Pages {
  u8 *p;
  size_t n;
  Pages(size_t bytes, int prot) : n(bytes) {
    p = (u8 *)mmap(nullptr, n, prot, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) abort();
  }
  ~Pages() { munmap(p, n); }
};

// The perms field of /proc/self/maps for the page that holds `p` ("r--p").
inline std::string PermsAt(const void *p) {
  std::ifstream f("/proc/self/maps");
  for (std::string line; std::getline(f, line);) {
    unsigned long b, e;
    char perms[5];
    if (sscanf(line.c_str(), "%lx-%lx %4s", &b, &e, perms) == 3 && (uintptr_t)p >= b && (uintptr_t)p < e)
      return perms;
  }
  return "";
}

} // namespace assettest
