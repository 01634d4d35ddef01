// mkrom: writes a synthetic ROM image (and what extracting it must give).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "romfix/romfix.h"

// Printed when the fixture name or the output path is missing; later mistakes get a single message
// through Fail instead.
static const char kUsage[] =
    "usage: mkrom newer|older|hostile OUT.vhx [options]\n"
    "       mkrom synth OUT.vhx [--arm9-size N] [--arm9-compressed N] [--arm7-size N]\n"
    "                           [--overlays K] [--overlay-size N] [--seed S] [options]\n"
    "options: --code XXXX     the game code\n"
    "         --untrimmed     pad the image with 0xFF to its chip capacity\n"
    "         --flip OFFSET   invert one byte of the image after building it\n"
    "         --extract-dir DIR  write the files an extraction must give into DIR\n"
    "         --header-bin FILE  write the expected header.bin\n"
    "         --sha1 FILE     write the expected padded SHA-1 (before --flip)\n";

// Returns the exit status 1, so a caller can report an error and leave main in one statement.
static int Fail(const std::string &msg) {
  fprintf(stderr, "mkrom: %s\n", msg.c_str());
  return 1;
}

// Base 0 lets the prefix choose the radix: "0x10" is 16 and "010" is 8. Empty text, trailing
// characters, overflow (through errno, hence the reset) and a leading minus, which strtoull would
// wrap to a huge value, give false. *out is written even then, so callers must stop on false.
static bool Number(const char *text, unsigned long long *out) {
  char *end = nullptr;
  errno = 0;
  *out = strtoull(text, &end, 0);
  return *text && *end == 0 && errno == 0 && text[0] != '-';
}

// The image for `mkrom synth`: a compressed main program (when asked) with its
// record, a second program and overlays that alternate compressed and plain.
static romfix::Spec Synth(unsigned long long arm9Size, unsigned long long arm9Compressed,
                          unsigned long long arm7Size, unsigned long long overlays,
                          unsigned long long overlaySize, uint32_t seed) {
  romfix::Spec s;
  s.seed = seed;
  // Each part gets its own generator seed derived from the one given: with seed 1, the main
  // program uses 9, the second program 10, overlay 0 uses 11 and overlay 1 uses 988. Changing
  // these offsets changes the bytes a given --seed produces.
  s.arm9 = romfix::Compressible(seed * 8 + 1, arm9Size);
  s.arm9Compressed = arm9Compressed;
  s.arm7 = romfix::Noise(seed * 8 + 2, arm7Size);
  uint32_t addr = 0x02100000;
  for (unsigned long long k = 0; k < overlays; k++) {
    romfix::Overlay o;
    o.ramAddr = addr;
    o.compressed = k % 2 == 0;
    o.data = romfix::Compressible(seed * 8 + 3 + (uint32_t)k * 977, overlaySize);
    s.overlays.push_back(o);
    // Rounds the size up to a multiple of 0x1000 so that overlays don't overlap in memory: 0x1001
    // bytes move the next address by 0x2000.
    addr += (uint32_t)((overlaySize + 0xFFF) & ~0xFFFull);
  }
  s.files = {{"a/0/0/0", romfix::Noise(seed * 8 + 4, 0x200)},
             {"a/0/0/1", romfix::Noise(seed * 8 + 5, 0x100)},
             {"dir/Sub/File.TXT", romfix::Noise(seed * 8 + 6, 0x80)}};
  return s;
}

int main(int argc, char **argv) {
  if (argc < 3) {
    fputs(kUsage, stderr);
    return 1;
  }
  const std::string kind = argv[1], out = argv[2];
  std::string code, extractDir, headerBin, sha1File;
  bool untrimmed = false, flip = false;
  unsigned long long flipAt = 0, arm9Size = 0x4000, arm9Compressed = 0, arm7Size = 0x800, overlays = 0,
                     overlaySize = 0x1000, seed = 1;
  // Ties an option name to the local it sets, so an option not given keeps the default above.
  struct NumOpt { const char *name; unsigned long long *value; };
  const NumOpt nums[] = {{"--arm9-size", &arm9Size},     {"--arm9-compressed", &arm9Compressed},
                         {"--arm7-size", &arm7Size},     {"--overlays", &overlays},
                         {"--overlay-size", &overlaySize}, {"--seed", &seed},
                         {"--flip", &flipAt}};
  for (int i = 3; i < argc; i++) {
    std::string a = argv[i];
    if (a == "--untrimmed") {
      untrimmed = true;
      continue;
    }
    // Every option but --untrimmed takes a value, so this test comes before the name is looked up:
    // an unknown option in last place is reported as lacking a value.
    if (i + 1 >= argc) return Fail(a + ": a value is missing (see mkrom without arguments)");
    const char *v = argv[++i];
    if (a == "--code") code = v;
    else if (a == "--extract-dir") extractDir = v;
    else if (a == "--header-bin") headerBin = v;
    else if (a == "--sha1") sha1File = v;
    else {
      const NumOpt *o = nullptr;
      for (const NumOpt &n : nums)
        if (a == n.name) o = &n;
      if (!o) return Fail("unknown option " + a);
      if (!Number(v, o->value)) return Fail(a + ": \"" + v + "\" is not a number");
      // The target's address tells --flip from the other numbers. A separate flag is needed
      // because offset 0 is a valid byte to flip.
      if (o->value == &flipAt) flip = true;
      bool synthOnly = o->value != &flipAt;
      if (synthOnly && kind != "synth") return Fail(a + " is an option of mkrom synth");
    }
  }
  if (!code.empty() && code.size() != 4) return Fail("--code takes 4 letters");
  // Must come before Synth: the bound on the seed makes its cast to 32 bits lossless.
  if (overlays > 512 || seed > 0xFFFFFFFFull) return Fail("--overlays is at most 512, --seed a 32-bit number");

  romfix::Spec spec;
  if (kind == "newer") spec = romfix::Newer();
  else if (kind == "older") spec = romfix::Older();
  else if (kind == "hostile") spec = romfix::Hostile();
  else if (kind == "synth") spec = Synth(arm9Size, arm9Compressed, arm7Size, overlays, overlaySize, (uint32_t)seed);
  else return Fail("unknown fixture \"" + kind + "\" (newer, older, hostile or synth)");
  // Replaces the code the chosen fixture came with; without --code that one stays.
  if (!code.empty()) spec.code = code;
  spec.untrimmed = untrimmed;

  romfix::Image img;
  try {
    img = romfix::Build(spec);
  } catch (const std::exception &e) {
    return Fail(e.what());
  }
  // Done after Build, so the expected hash, header and files still describe the intact image. The
  // offset can't be checked earlier, as the image size is known only now.
  if (flip) {
    if (flipAt >= img.rom.size()) return Fail("--flip: the image has " + std::to_string(img.rom.size()) + " bytes");
    img.rom[flipAt] ^= 0xFF;
  }
  // The image goes out first; if a later output fails, it stays on disk although the exit status
  // is 1.
  if (!romfix::WriteFile(out, img.rom)) return Fail("can't write " + out);
  if (!headerBin.empty() && !romfix::WriteFile(headerBin, img.headerBin)) return Fail("can't write " + headerBin);
  if (!sha1File.empty()) {
    std::string text = img.sha1 + "\n";
    if (!romfix::WriteFile(sha1File, romfix::Bytes(text.begin(), text.end()))) return Fail("can't write " + sha1File);
  }
  if (!extractDir.empty()) {
    for (const auto &[path, data] : img.files) {
      std::filesystem::path p = std::filesystem::path(extractDir) / path;
      std::error_code ec;
      // The error_code overload reports failure through ec instead of throwing, since no try block
      // covers this call. A directory that exists already is not an error.
      std::filesystem::create_directories(p.parent_path(), ec);
      if (ec || !romfix::WriteFile(p.string(), data)) return Fail("can't write " + p.string());
    }
  }
  return 0;
}
