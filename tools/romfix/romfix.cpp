// Synthetic ROM images: the console's cartridge layout filled with seeded
// pseudo-random bytes and text.
#include "romfix/romfix.h"

#include "hw/asset_rom.h"
#include "math/math_crc.h"
#include "dgt/dgt.h"
#include "base/qz_formats.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace romfix {

namespace {

// Builds repeatable test data: cartridge images with optional broken spots, save copies, archives,
// fonts, graphics, message texts and network packets. The generator below, seeded through SeedOf,
// drives Noise, Text and Compressible, so equal specs give equal bytes. Presets such as Newer and
// Hostile fill a Spec; Build lays out programs, overlays, name table, FAT and file data in
// sequence, then writes the header, its CRC and the requested faults, and returns the image with
// the files and digest a reader is expected to get. The save and format writers further down don't
// go through Build.
struct Rng {
  uint64_t s;
  // Multiplication by an odd constant maps distinct seeds to distinct states, so seeds 1 and 2
  // don't start out next to each other.
  explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t Next() {  // splitmix64
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Gives 0 to n - 1; n must not be 0, since it is the divisor.
  uint32_t Below(uint32_t n) { return (uint32_t)(Next() % n); }
};

// FNV-1a over the name, with the seed mixed into the starting value. Each named piece thus gets
// its own stream: adding a file to a spec doesn't change the bytes of the files already there.
uint32_t SeedOf(uint32_t seed, const std::string &s) {
  uint32_t h = 2166136261u ^ seed;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

// Words of one to three syllables, each followed by a blank or, one time in eight, a line break.
// The loop may run past n, so the final resize cuts the last word and the length is exactly n.
Bytes Text(uint32_t seed, size_t n) {
  static const char *const kSyl[] = {"ka", "ro", "mi", "ne", "su", "ta", "vo", "li", "qu", "ze", "an", "or"};
  Rng r(seed);
  Bytes b;
  while (b.size() < n) {
    int syl = 1 + r.Below(3);
    for (int i = 0; i < syl; i++)
      for (const char *p = kSyl[r.Below(12)]; *p; p++) b.push_back((uint8_t)*p);
    b.push_back(r.Below(8) == 0 ? '\n' : ' ');
  }
  b.resize(n);
  return b;
}

// Overwrites two bytes, low byte first; the vector must already reach off + 1, as nothing here
// grows it.
void Put16(Bytes &b, size_t off, uint32_t v) {
  b[off] = (uint8_t)v;
  b[off + 1] = (uint8_t)(v >> 8);
}

void Append(Bytes &b, const Bytes &more) { b.insert(b.end(), more.begin(), more.end()); }

// Rounds the size up to a multiple of 4 with zeros: 5 becomes 8, while 8 stays 8.
void Align4(Bytes &b) { b.resize((b.size() + 3) & ~size_t(3), 0); }

// ---- the file-name table ----

struct Entry {
  enum Kind { kFile, kDir, kLink } kind;  // kLink: names an existing directory (cycles)
  std::string name;
  int index;  // kFile: into Tree::files; else a directory index
};

// A directory's place in Tree::dirs is also the number that MakeFnt writes into its id, so
// directories must not be reordered or removed once an entry refers to them.
struct Dir {
  std::string name;
  int parent = 0;
  int firstId = -1;  // -1: the next free id
  std::vector<Entry> entries;
  int sharesWith = -1;  // >= 0: this directory's table entry is that one's
};

struct TreeFile {
  Bytes data;
  std::string path;    // the expected extraction's key; empty: not expected
  int aliasOf = -1;    // >= 0: no data of its own, the FAT entry of this id
  int id = -1;
};

struct Tree {
  // Directory 0 is the root and exists from the start, which is why the fault entries can be added
  // to parent 0 without any check.
  std::vector<Dir> dirs{Dir{}};
  std::vector<TreeFile> files;

  int AddDir(int parent, const std::string &name, Entry::Kind kind = Entry::kDir) {
    // The push may move the whole vector, so the parent is looked up by index afterwards; a Dir
    // reference held across this call would dangle.
    dirs.push_back(Dir{name, parent, -1, {}, -1});
    int k = (int)dirs.size() - 1;
    dirs[parent].entries.push_back({kind, name, k});
    return k;
  }
  // Returns the index into files, not the file's id. An empty path keeps the file out of the
  // expected extraction while its data still goes into the image.
  int AddFile(int dir, const std::string &name, Bytes data, std::string path) {
    files.push_back(TreeFile{std::move(data), std::move(path), -1, -1});
    dirs[dir].entries.push_back({Entry::kFile, name, (int)files.size() - 1});
    return (int)files.size() - 1;
  }
  // Matches plain directories only, so a kLink entry is not followed when a path is added.
  int FindDir(int parent, const std::string &name) const {
    for (const Entry &e : dirs[parent].entries)
      if (e.kind == Entry::kDir && e.name == name) return e.index;
    return -1;
  }
};

// Walks the path one part at a time, reusing directories that exist and creating the rest:
// "a/0/0/1" goes through "a", "0" and "0", then adds the file "1". An empty part, as in "a//b" or
// a trailing slash, throws.
void AddPath(Tree &t, const File &f) {
  int dir = 0;
  size_t pos = 0;
  for (;;) {
    size_t slash = f.path.find('/', pos);
    std::string part = f.path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    // The name table stores a name's length in the low seven bits of one byte, hence the limit of
    // 127.
    if (part.empty() || part.size() > 127) throw std::invalid_argument("romfix: bad path \"" + f.path + "\"");
    if (slash == std::string::npos) {
      for (const Entry &e : t.dirs[dir].entries)
        if (e.name == part) throw std::invalid_argument("romfix: \"" + f.path + "\" given twice");
      t.AddFile(dir, part, f.data, f.path);
      return;
    }
    int sub = t.FindDir(dir, part);
    dir = sub >= 0 ? sub : t.AddDir(dir, part);
    pos = slash + 1;
  }
}

// The regular tree, then the fault entries in the root list.
Tree MakeTree(const Spec &spec) {
  Tree t;
  // The regular files go in first, so those in the root get the lowest named ids; the broken FAT
  // entries that Build makes later rely on that.
  for (const File &f : spec.files) AddPath(t, f);
  uint32_t seed = spec.seed;
  // Raw names skip AddPath and its splitting at slashes, so "a/b" stays a single name in the root
  // list.
  for (const auto &[name, data] : spec.rawNames) {
    if (name.size() > 127) throw std::invalid_argument("romfix: a raw name longer than 127 bytes");
    if (name.empty()) t.AddDir(0, "");  // a 0x80 type byte
    else t.AddFile(0, name, data, "");
  }
  // Bit 0 makes a directory that contains itself; bit 1 below makes a loop of two levels, where
  // "up" leads from "inner" back to "cycle2".
  if (spec.dirCycle & 1) {
    int c = t.AddDir(0, "cycle1");
    t.dirs[c].entries.push_back({Entry::kLink, "self", c});
  }
  if (spec.dirCycle & 2) {
    int c = t.AddDir(0, "cycle2");
    int inner = t.AddDir(c, "inner");
    t.dirs[inner].entries.push_back({Entry::kLink, "up", c});
  }
  if (spec.nestDepth > 0) {
    int d = 0;
    for (int i = 1; i <= spec.nestDepth; i++) d = t.AddDir(d, "n" + std::to_string(i));
    t.AddFile(d, "leaf", Noise(SeedOf(seed, "leaf"), 40), "");
  }
  // The directory starts at id 0xFFFF, so its second file wraps round to id 0. That file carries
  // no data and is expected to read as whatever FAT entry 0 holds, which is the first overlay when
  // there is one.
  if (spec.firstIdWrap) {
    int w = t.AddDir(0, "wrap");
    t.dirs[w].firstId = 0xFFFF;
    t.AddFile(w, "w0", Noise(SeedOf(seed, "wrap/w0"), 48), "wrap/w0");
    t.AddFile(w, "w1", {}, "wrap/w1");
    t.files.back().aliasOf = 0;
  }
  // Picks the first directory that has a file of its own and lets "twin" point at the same name
  // list and first id. The picked one has the lower index, so its table row is complete when
  // MakeFnt copies it.
  if (spec.sharedList) {
    int withFiles = -1;
    for (size_t k = 0; k < t.dirs.size() && withFiles < 0; k++)
      for (const Entry &e : t.dirs[k].entries)
        if (e.kind == Entry::kFile && withFiles < 0) withFiles = (int)k;
    if (withFiles < 0) throw std::invalid_argument("romfix: a shared list needs a directory with files");
    t.dirs[t.AddDir(0, "twin")].sharesWith = withFiles;
  }
  // The nameless directory gives a type byte of 0x80 with more entries behind it, so the list goes
  // on after a name of length zero.
  if (spec.typeByte80MidList) {
    t.AddDir(0, "");
    t.AddFile(0, "after80", Noise(SeedOf(seed, "after80"), 24), "");
  }
  return t;
}

// Gives every file its id; returns the number of FAT entries.
uint32_t AssignIds(Tree &t, uint32_t overlays) {
  // Overlays own ids 0 up to their count, and named files follow. With two overlays and three
  // files the files get 2, 3 and 4, and the FAT has 5 entries.
  uint32_t next = overlays, count = overlays;
  // The name table records only a directory's first id, so the files of one directory must be
  // numbered consecutively in entry order. That is why ids are given per directory and not in the
  // order the files were added.
  for (Dir &d : t.dirs) {
    const bool fixed = d.firstId >= 0;
    uint32_t id = fixed ? (uint32_t)d.firstId : next;
    d.firstId = (int)id;
    for (const Entry &e : d.entries) {
      if (e.kind != Entry::kFile) continue;
      TreeFile &f = t.files[e.index];
      // Ids are 16 bits wide: after 0xFFFF comes 0. One file at 0xFFFF makes the FAT 65536 entries
      // long, most of them possibly unused.
      f.id = (int)(id & 0xFFFF);
      count = std::max(count, (uint32_t)f.id + 1);
      id++;
    }
    // A directory with a fixed first id stays outside the running count, so later directories
    // carry on where the last ordinary one ended.
    if (!fixed) next = id;
  }
  if (count > 0x10000) throw std::invalid_argument("romfix: more than 65536 files");
  return count;
}

// Eight bytes per directory (list offset, first id, parent), then the name lists. For a root
// holding only directory "a", the table takes 16 bytes, the root's list starts at 16 and takes 5
// bytes (0x81, 'a', 0x01, 0xF0, 0), and the list of "a" starts at 21. AssignIds must have run
// before, as the first ids are copied from the tree.
Bytes MakeFnt(const Tree &t) {
  size_t n = t.dirs.size();
  // A directory id is 0xF000 plus a 12-bit index, so index 0xFFF is the last one that fits.
  if (n > 0x1000) throw std::invalid_argument("romfix: more than 4096 directories");
  Bytes fnt(8 * n, 0);
  for (size_t k = 0; k < n; k++) {
    const Dir &d = t.dirs[k];
    // The list is appended right after this row is filled in, so the current size is its offset.
    Put32(fnt, 8 * k, (uint32_t)fnt.size());
    Put16(fnt, 8 * k + 4, (uint32_t)d.firstId);
    if (d.sharesWith >= 0) {  // written before this one
      Put32(fnt, 8 * k, Get32(fnt, 8 * (size_t)d.sharesWith));
      Put16(fnt, 8 * k + 4, (uint32_t)t.dirs[(size_t)d.sharesWith].firstId);
    }
    // The root has no parent; its field holds the number of directories instead, which tells a
    // reader how long the table is.
    Put16(fnt, 8 * k + 6, k == 0 ? (uint32_t)n : 0xF000 + (uint32_t)d.parent);
    for (const Entry &e : d.entries) {
      bool file = e.kind == Entry::kFile;
      // Bit 7 marks a directory and the low seven bits are the name's length; a zero byte would
      // end the list.
      fnt.push_back((uint8_t)((file ? 0 : 0x80) | e.name.size()));
      fnt.insert(fnt.end(), e.name.begin(), e.name.end());
      if (!file) {
        // The directory's id, low byte first: index 0x123 is written as 0x23, 0xF1.
        fnt.push_back((uint8_t)e.index);
        fnt.push_back((uint8_t)(0xF0 | e.index >> 8));
      }
    }
    fnt.push_back(0);
  }
  return fnt;
}

// ---- the banner ----

size_t BannerSize(int version) {
  switch (version) {
    case 2: return 0x940;
    case 3: return 0xA40;
    case 0x103: return 0x23C0;
    default: return 0x840;
  }
}

Bytes MakeBanner(const Spec &spec) {
  Bytes b(BannerSize(spec.bannerVersion), 0);
  // The stored version word may be set apart from the version that decided the size, which makes a
  // banner whose word and length disagree.
  Put16(b, 0, (uint32_t)(spec.bannerVersionWord >= 0 ? spec.bannerVersionWord : spec.bannerVersion));
  Bytes icon = Noise(SeedOf(spec.seed, "icon"), 512);
  std::copy(icon.begin(), icon.end(), b.begin() + 0x20);
  Rng r(SeedOf(spec.seed, "palette"));
  for (int i = 0; i < 16; i++) Put16(b, 0x220 + 2 * i, (uint32_t)(r.Next() & 0x7FFF));
  std::string title = spec.title + "\nSynthetic fixture\nqzport";
  // One title slot of 0x100 bytes per language: 6, 7 or 8 of them.
  for (size_t slot = 0x240; slot + 0x100 <= b.size() && slot < 0xA40; slot += 0x100)
    for (size_t i = 0; i < title.size() && i < 127; i++) Put16(b, slot + 2 * i, (uint8_t)title[i]);
  return b;
}

// Image fields are 32 bits wide; throwing here keeps a larger size from being silently cut to its
// low bits. `what` names the culprit in the message.
uint32_t CheckedSize(size_t n, const char *what) {
  if (n > 0xFFFFFFFFu) throw std::invalid_argument(std::string("romfix: ") + what + " too large");
  return (uint32_t)n;
}

}  // namespace

// Takes eight bytes from each draw, low byte first, so the result doesn't depend on the host's
// byte order. A longer request with the same seed starts with the same bytes as a shorter one.
Bytes Noise(uint32_t seed, size_t n) {
  Rng r(seed);
  Bytes b(n);
  for (size_t i = 0; i < n; i += 8) {
    uint64_t v = r.Next();
    for (size_t k = 0; k < 8 && i + k < n; k++) b[i + k] = (uint8_t)(v >> (8 * k));
  }
  return b;
}

// Mixes about 40% back references, 20% runs and 40% literals, so that BlzEncode finds both matches
// and plain bytes. The order of the draws is part of the result: one extra draw changes everything
// after it.
Bytes Compressible(uint32_t seed, size_t n) {
  Rng r(seed);
  Bytes b;
  b.reserve(n);
  while (b.size() < n) {
    uint32_t op = r.Below(10), len;
    if (op < 4 && b.size() >= 64) {  // a repeat of earlier bytes
      // Distances run from 3 to at most 4002, and never past the start of the buffer, so they lie
      // within what BlzEncode can express.
      uint32_t dist = 3 + r.Below((uint32_t)std::min<size_t>(b.size() - 3, 4000));
      len = 3 + r.Below(40);
      // The size grows with every push, so the distance stays constant, and a copy longer than its
      // distance repeats its own output.
      for (uint32_t k = 0; k < len; k++) b.push_back(b[b.size() - dist]);
    } else if (op < 6) {  // a run
      uint8_t v = (uint8_t)r.Next();
      len = 4 + r.Below(28);
      b.insert(b.end(), len, v);
    } else {  // literals
      len = 1 + r.Below(8);
      for (uint32_t k = 0; k < len; k++) b.push_back((uint8_t)r.Next());
    }
  }
  b.resize(n);
  return b;
}

// Compresses `tail` from its end towards its start and leaves `head` as it is in front. The result
// is head, packed bytes, 0xFF padding and an 8-byte footer. An empty result means the packed form
// isn't smaller or a length doesn't fit the footer, so callers must test for it.
Bytes BlzEncode(const Bytes &head, const Bytes &tail) {
  const size_t n = tail.size();
  enum { kMinLen = 3, kMaxLen = 18, kMinDist = 3, kMaxDist = 4098, kChain = 256, kHashBits = 15 };
  // Hash chains over 3-byte keys that end at a position and run towards the start.
  std::vector<int32_t> first(size_t(1) << kHashBits, -1), older(n, -1);
  auto key = [&](size_t p) {
    // The key reads positions p, p - 1 and p - 2, hence the early return in insert for p below 2.
    uint32_t v = tail[p] | tail[p - 1] << 8 | tail[p - 2] << 16;
    return (v * 2654435761u) >> (32 - kHashBits);
  };
  auto insert = [&](size_t p) {
    if (p < 2) return;
    uint32_t k = key(p);
    // Positions are inserted from high to low, so a chain starts at the nearest candidate and the
    // distance grows along it. The search relies on this when it breaks off at the first distance
    // that is too large.
    older[p] = first[k];
    first[k] = (int32_t)p;
  };

  Bytes r;  // read order
  r.reserve(n + n / 8 + 2);
  size_t flagAt = 0;
  int items = 8;
  size_t i = n;  // tail[i..n) is produced
  while (i > 0) {
    if (items == 8) {
      // One flag byte precedes each group of eight items. Its index is kept instead of a
      // reference, because r grows while the bits are still being set.
      flagAt = r.size();
      r.push_back(0);
      items = 0;
    }
    size_t cur = i - 1, produced = n - i;
    size_t bestLen = 0, bestDist = 0;
    if (cur >= 2 && produced >= kMinDist) {
      // Limiting the length to the i bytes left keeps cur - len from running below 0.
      size_t maxLen = std::min<size_t>(kMaxLen, i);
      int chain = kChain;
      // The hash can collide, so a chain entry is only a candidate and its bytes are compared
      // below. At most 256 candidates are tried, which bounds the time on repetitive data.
      for (int32_t p = first[key(cur)]; p >= 0 && chain-- > 0; p = older[p]) {
        size_t d = (size_t)p - cur;
        // Distances 1 and 2 have no encoding, but an older position in the chain may still do.
        if (d < kMinDist) continue;
        if (d > std::min<size_t>(kMaxDist, produced)) break;
        size_t len = 0;
        while (len < maxLen && tail[cur - len] == tail[cur - len + d]) len++;
        if (len > bestLen) {
          bestLen = len, bestDist = d;
          if (len == maxLen) break;
        }
      }
    }
    size_t step;
    if (bestLen >= kMinLen) {
      // Bits are used from the top down; a set bit means a two-byte reference, a clear one a
      // literal.
      r[flagAt] |= (uint8_t)(0x80 >> items);
      // Four bits of length - 3 and twelve of distance - 3: length 5 at distance 10 becomes 0x20,
      // 0x07. The extremes 18 and 4098 give 0xFF, 0xFF.
      r.push_back((uint8_t)((bestLen - 3) << 4 | (bestDist - 3) >> 8));
      r.push_back((uint8_t)((bestDist - 3) & 0xFF));
      step = bestLen;
    } else {
      r.push_back(tail[cur]);
      step = 1;
    }
    items++;
    // Positions inside a match are entered too, so later matches can start in the middle of it.
    for (size_t k = 0; k < step; k++) insert(i - 1 - k);
    i -= step;
  }

  // The padding depends on the head's length as well, so that the whole result is a multiple of 4.
  // With no head and 41 packed bytes, pad is 3, hdr is 11 and cl is 52; for a tail of 100 bytes
  // the second footer word is then 48.
  size_t pad = (4 - (head.size() + r.size()) % 4) % 4;
  size_t hdr = 8 + pad, cl = r.size() + hdr;
  if (n <= cl || cl > 0xFFFFFF || n - cl > 0xFFFFFFFFu) return {};
  Bytes out = head;
  // r is in reading order, and the decoder reads from the end downwards, so the bytes are stored
  // reversed.
  out.insert(out.end(), r.rbegin(), r.rend());
  out.resize(out.size() + pad, 0xFF);
  size_t at = out.size();
  out.resize(at + 8);
  // The low 24 bits hold the length of packed data, padding and footer; the top byte holds padding
  // plus footer, 8 to 11. The next word is how much the data grows when unpacked.
  Put32(out, at, (uint32_t)cl | (uint32_t)hdr << 24);
  Put32(out, at + 4, (uint32_t)(n - cl));
  return out;
}

// The order of the steps matters: a table must be placed before its offset is known, the header
// needs all the offsets, the CRC needs the finished header, and the expected files are read back
// after the faults are in.
Image Build(const Spec &spec) {
  if (spec.code.size() != 4) throw std::invalid_argument("romfix: the game code must have 4 letters");
  const uint32_t n = CheckedSize(spec.overlays.size(), "overlay count");
  Image img;
  Bytes rom(0x4000, 0);

  // The main program: the record, then the compressed head when asked for.
  Bytes arm9 = spec.arm9, arm9Stored;
  const uint32_t p = spec.arm9ParamOffset;
  if (spec.arm9Param) {
    // The record must be word-aligned, begin at 28 or later and below 0x8000, and lie wholly
    // inside the program.
    if (p % 4 || p < 28 || p >= 0x8000 || (size_t)p + 8 > arm9.size())
      throw std::invalid_argument("romfix: the module-parameter record doesn't fit the main program");
    Put32(arm9, p, 0xDEC00621);
    Put32(arm9, p + 4, 0x2106C0DE);
    // This word holds the end address of the packed program; zero marks it as not compressed. It
    // is replaced below when compression is asked for.
    Put32(arm9, p - 8, 0);
  }
  if (spec.arm9Compressed) {
    // Everything up to the end of the record stays unpacked, so the record and the end address can
    // be read before unpacking. Only bytes from head to len are packed; Newer packs up to 0x2000
    // of its 0x3000 bytes, and the last 0x1000 follow the block as they are.
    size_t head = (size_t)p + 8, len = spec.arm9Compressed;
    if (!spec.arm9Param || len <= head)
      throw std::invalid_argument("romfix: a compressed main program needs its record in the head");
    if (len > arm9.size()) throw std::invalid_argument("romfix: more compressed bytes than the main program has");
    Bytes block = BlzEncode(Bytes(arm9.begin(), arm9.begin() + head), Bytes(arm9.begin() + head, arm9.begin() + len));
    if (block.empty()) throw std::invalid_argument("romfix: the main program's data doesn't compress");
    uint32_t end = spec.arm9Load + CheckedSize(block.size(), "main program");
    Put32(arm9, p - 8, end);
    // The end address depends on the packed size, so it can only be filled in now. That works
    // because the head is copied unchanged, and p - 8 is the same place in the block as in the
    // program.
    Put32(block, p - 8, end);
    arm9Stored = block;
    arm9Stored.insert(arm9Stored.end(), arm9.begin() + len, arm9.end());
  } else {
    arm9Stored = arm9;
  }

  const uint32_t arm9Off = (uint32_t)rom.size();
  Append(rom, arm9Stored);
  Align4(rom);
  const uint32_t arm7Off = (uint32_t)rom.size();
  Append(rom, spec.arm7);
  Align4(rom);

  // Overlay table; the file ids and flags are filled in below.
  const uint32_t ovtOff = (uint32_t)rom.size();
  const uint32_t ovtSize = spec.overlayTableSize ? spec.overlayTableSize : 32 * n;
  // Room for all rows is kept even when the declared size is smaller, so the row writes below stay
  // inside the image. Hostile declares 70 bytes for two rows of 32.
  rom.resize(rom.size() + std::max<size_t>(32 * (size_t)n, ovtSize), 0);
  Align4(rom);
  std::vector<Bytes> ovlStored(n);
  for (uint32_t k = 0; k < n; k++) {
    const Overlay &o = spec.overlays[k];
    uint32_t flags = 0;
    if (o.compressed) {
      ovlStored[k] = BlzEncode({}, o.data);
      if (ovlStored[k].empty()) throw std::invalid_argument("romfix: overlay " + std::to_string(k) + " doesn't compress");
      if (ovlStored[k].size() > 0xFFFFFF) throw std::invalid_argument("romfix: overlay too large");
      // Bit 24 marks a packed overlay, and the low 24 bits give its stored size.
      flags = 0x01000000 | (uint32_t)ovlStored[k].size();
    } else {
      ovlStored[k] = o.data;
    }
    size_t row = ovtOff + 32 * (size_t)k;
    Put32(rom, row + 0, k);
    Put32(rom, row + 4, o.ramAddr);
    // A size of 0 in the spec means the length of the unpacked data, also for a compressed
    // overlay.
    Put32(rom, row + 8, o.ramSize ? o.ramSize : CheckedSize(o.data.size(), "overlay"));
    Put32(rom, row + 12, o.bssSize);
    // An overlay's file id is its own number, because AssignIds keeps the first n ids free for
    // them. The upper half can carry extra bits: overlay 1 with 0xABCD gives 0xABCD0001.
    Put32(rom, row + 24, k | o.fileIdHigh << 16);
    Put32(rom, row + 28, flags);
  }

  // File-name table and file allocation table.
  Tree tree = MakeTree(spec);
  const uint32_t fileCount = AssignIds(tree, n);
  const Bytes fnt = MakeFnt(tree);
  const uint32_t fntOff = (uint32_t)rom.size();
  Append(rom, fnt);
  Align4(rom);
  const uint32_t fatOff = (uint32_t)rom.size();
  // The table starts out as zeros, so ids without a file keep an empty range from 0 to 0.
  rom.resize(rom.size() + 8 * (size_t)fileCount, 0);

  // File data in id order: the overlays, then the named files.
  std::vector<const Bytes *> byId(fileCount, nullptr);
  for (uint32_t k = 0; k < n; k++) byId[k] = &ovlStored[k];
  for (const TreeFile &f : tree.files)
    if (f.aliasOf < 0) byId[f.id] = &f.data;
  for (uint32_t id = 0; id < fileCount; id++) {
    if (!byId[id]) continue;
    uint32_t start = CheckedSize(rom.size(), "image");
    Append(rom, *byId[id]);
    Put32(rom, fatOff + 8 * (size_t)id, start);
    // The end is taken before the alignment, so a file's range doesn't include its padding.
    Put32(rom, fatOff + 8 * (size_t)id + 4, CheckedSize(rom.size(), "image"));
    Align4(rom);
  }

  uint32_t bannerOff = 0;
  if (spec.bannerVersion) {
    bannerOff = (uint32_t)rom.size();
    Append(rom, MakeBanner(spec));
    Align4(rom);
  }

  // A chip smaller than the image needs an image above the smallest chip.
  auto codeFor = [](size_t size) {
    // Finds the smallest code whose chip, 0x20000 << code, holds the size; 15 is the ceiling.
    int c = 0;
    while (c < 15 && ((size_t)0x20000 << c) < size) c++;
    return c;
  };
  // A negative delta needs an image large enough that the lowered code isn't clamped at 0. For -1
  // the image is padded to 0x1FF7C, which the 0x88 bytes below bring to 0x20004; that needs code
  // 1, so code 0 gives a chip smaller than the image.
  if (spec.capacityCodeDelta < 0) {
    size_t want = ((size_t)0x20000 << (-spec.capacityCodeDelta - 1)) + 1;
    if (rom.size() + 0x88 < want) rom.resize((want - 0x88 + 3) & ~size_t(3), 0);
  }
  // Taken before the signature is added, so the size in the header doesn't count those 0x88 bytes.
  const uint32_t used = CheckedSize(rom.size(), "image");
  Append(rom, Noise(SeedOf(spec.seed, "signature"), 0x88));
  int code = std::max(0, std::min(15, codeFor(rom.size()) + spec.capacityCodeDelta));
  const size_t capacity = (size_t)0x20000 << code;

  // Header.
  std::string title = spec.title.substr(0, 12);
  // Fills the 12-byte field completely, leaving no zero byte to end the title; otherwise a shorter
  // title is followed by the zeros already there.
  if (spec.titleUnterminated) title.resize(12, 'X');
  memcpy(rom.data(), title.data(), title.size());
  memcpy(rom.data() + 0x0C, spec.code.data(), 4);
  rom[0x14] = (uint8_t)code;
  Put32(rom, 0x20, arm9Off);
  Put32(rom, 0x24, spec.arm9Load);
  Put32(rom, 0x28, spec.arm9Load);
  Put32(rom, 0x2C, CheckedSize(arm9Stored.size(), "main program"));
  Put32(rom, 0x30, arm7Off);
  Put32(rom, 0x34, spec.arm7Load);
  Put32(rom, 0x38, spec.arm7Load);
  Put32(rom, 0x3C, CheckedSize(spec.arm7.size(), "second program"));
  Put32(rom, 0x40, fntOff);
  Put32(rom, 0x44, (uint32_t)fnt.size());
  Put32(rom, 0x48, fatOff);
  Put32(rom, 0x4C, 8 * fileCount);
  Put32(rom, 0x50, ovtOff);
  Put32(rom, 0x54, ovtSize);
  Put32(rom, 0x68, bannerOff);
  Put32(rom, 0x80, used);
  // Covers the 350 bytes (0x15E) in front of the CRC field, so header writes below that offset
  // belong above this line. Flipping all 16 bits gives a value that is certain to differ.
  uint16_t crc = Crc16(rom.data(), 350);
  Put16(rom, 0x15E, spec.badHeaderCrc ? crc ^ 0xFFFF : crc);

  if (spec.untrimmed && rom.size() < capacity) rom.resize(capacity, 0xFF);

  // Broken FAT entries (the header CRC does not cover the FAT).
  const uint32_t firstNamed = n;
  // The first named file gets an end 4 bytes before its start; the second one's end is put 0x100
  // bytes past the image, which is why this has to come after the padding to chip size.
  if (spec.fatEndBeforeStart && firstNamed < fileCount) {
    size_t e = fatOff + 8 * (size_t)firstNamed;
    Put32(rom, e + 4, Get32(rom, e) - 4);
  }
  if (spec.fatBeyondImage && firstNamed + 1 < fileCount)
    Put32(rom, fatOff + 8 * (size_t)(firstNamed + 1) + 4, CheckedSize(rom.size() + 0x100, "image"));

  // Zero means no truncation. Cutting comes last, so the header and FAT still describe the full
  // image.
  if (spec.truncateTo && spec.truncateTo < rom.size()) rom.resize(spec.truncateTo);

  // The expected extraction: regular files whose range lies inside the image.
  for (const TreeFile &f : tree.files) {
    if (f.path.empty()) continue;
    // An aliased file is looked up under the id whose entry it borrows, so its expected bytes are
    // the owner's.
    uint32_t id = f.aliasOf >= 0 ? (uint32_t)f.aliasOf : (uint32_t)f.id;
    // Truncation may have removed part of the FAT itself, so the entry must be inside the image
    // before it is read.
    if (id >= fileCount || (size_t)fatOff + 8 * (size_t)id + 8 > rom.size()) continue;
    uint32_t start = Get32(rom, fatOff + 8 * (size_t)id), end = Get32(rom, fatOff + 8 * (size_t)id + 4);
    if (end < start || end > rom.size()) continue;
    if ((spec.fatEndBeforeStart && id == firstNamed) || (spec.fatBeyondImage && id == firstNamed + 1)) continue;
    img.files[f.path] = Bytes(rom.begin() + start, rom.begin() + end);
  }
  img.headerBin.assign(rom.begin(), rom.begin() + std::min<size_t>(rom.size(), 512));
  DGTHash2Context sha;
  DGT_Hash2Reset(&sha);
  DGT_Hash2SetSource(&sha, rom.data(), CheckedSize(rom.size(), "image"));
  static const Bytes kFF(0x10000, 0xFF);
  // The digest is taken as if the image were filled with 0xFF up to the chip's size, so a trimmed
  // image and its untrimmed twin give the same value. If the image is already as large as the chip
  // or larger, nothing is added.
  for (size_t at = rom.size(); at < capacity;) {
    size_t k = std::min(kFF.size(), capacity - at);
    DGT_Hash2SetSource(&sha, kFF.data(), (uint32_t)k);
    at += k;
  }
  uint8_t digest[DGT_HASH2_DIGEST_SIZE];
  DGT_Hash2GetDigest(&sha, digest);
  static const char kHex[] = "0123456789abcdef";
  for (uint8_t d : digest) img.sha1 += kHex[d >> 4], img.sha1 += kHex[d & 15];
  img.rom = std::move(rom);
  return img;
}

namespace {

Spec Base(const std::string &title, const std::string &code, uint32_t seed) {
  Spec s;
  s.title = title;
  s.code = code;
  s.seed = seed;
  s.arm9 = Compressible(SeedOf(seed, "arm9"), 0x3000);
  s.arm7 = Noise(SeedOf(seed, "arm7"), 0x800);
  return s;
}

File NoiseFile(uint32_t seed, const std::string &path, size_t n) { return {path, Noise(SeedOf(seed, path), n)}; }
File TextFile(uint32_t seed, const std::string &path, size_t n) { return {path, Text(SeedOf(seed, path), n)}; }

}  // namespace

// 10000 small files in 100 directories, each 64 to 320 bytes long. Content and length follow from
// the two numbers in the path, so a mixed-up file shows. Programs and overlays are those of Newer.
Spec ManyFiles() {
  Spec spec = Newer();
  spec.files.clear();
  for (int d = 0; d < 100; d++)
    for (int f = 0; f < 100; f++)
      spec.files.push_back({"d" + std::to_string(d) + "/f" + std::to_string(f),
                            Noise((uint32_t)(d * 100 + f), 64 + (size_t)((d * 7 + f * 13) % 257))});
  return spec;
}

Spec Newer() {
  Spec s = Base("SYNTH NEWER", "KXAO", 0x4E455745);
  s.arm9Compressed = 0x2000;
  Overlay plain, packed;
  // Both overlays load at the same address, so they can't be in memory together.
  plain.ramAddr = 0x02100000;
  plain.data = Noise(SeedOf(s.seed, "overlay0"), 0x600);
  packed.ramAddr = 0x02100000;
  packed.data = Compressible(SeedOf(s.seed, "overlay1"), 0x1800);
  packed.compressed = true;
  packed.bssSize = 0x40;
  s.overlays = {plain, packed};
  s.files = {NoiseFile(s.seed, "a/0/0/0", 0x300), NoiseFile(s.seed, "a/0/0/1", 0x155),
             TextFile(s.seed, "dir/Sub/File.TXT", 0x1A3)};
  return s;
}

// The plain counterpart to Newer: nothing is compressed and there is one overlay.
Spec Older() {
  Spec s = Base("SYNTH OLDER", "KXEE", 0x4F4C4445);
  Overlay o;
  o.data = Noise(SeedOf(s.seed, "overlay0"), 0x400);
  s.overlays = {o};
  s.files = {NoiseFile(s.seed, "a/0/0/1", 0x120), TextFile(s.seed, "dir/Sub/File.TXT", 0x99)};
  return s;
}

// Turns on most faults at once. With two overlays the first two files get ids 2 and 3, the entries
// Build breaks, so "end_before_start" and "beyond_image" must stay first in the list.
Spec Hostile() {
  Spec s = Base("HOSTILE IMAGE", "KXAO", 0x484F5354);
  s.titleUnterminated = true;
  Overlay a, b;
  a.data = Noise(SeedOf(s.seed, "overlay0"), 0x200);
  b.data = Compressible(SeedOf(s.seed, "overlay1"), 0x800);
  b.compressed = true;
  b.fileIdHigh = 0xABCD;
  s.overlays = {a, b};
  s.overlayTableSize = 70;
  s.files = {NoiseFile(s.seed, "end_before_start", 0x40), NoiseFile(s.seed, "beyond_image", 0x40),
             NoiseFile(s.seed, "a/0/0/0", 0x100), TextFile(s.seed, "dir/Sub/File.TXT", 0x80),
             NoiseFile(s.seed, "UPPER/Mixed.Bin", 0x30)};
  // Names that are awkward as paths on a host. The empty one becomes a nameless directory in
  // MakeTree, and none of them is part of the expected extraction.
  for (const char *name : {"..", "../x", "a/b", "a\\b", "c:d", "", ".", "save.bin"})
    s.rawNames.push_back({name, Text(SeedOf(s.seed, name), 16)});
  s.typeByte80MidList = true;
  s.dirCycle = 3;
  s.nestDepth = 20;
  s.firstIdWrap = true;
  s.fatEndBeforeStart = true;
  s.fatBeyondImage = true;
  s.bannerVersionWord = 4;
  return s;
}

// Writes beside the target and renames only after a complete write and close, so a failed write
// doesn't leave a half-written file under the real name. On failure the temporary file is removed.
bool WriteFile(const std::string &path, const Bytes &data) {
  std::string tmp = path + ".tmp";
  FILE *f = fopen(tmp.c_str(), "wb");
  if (!f) return false;
  bool ok = data.empty() || fwrite(data.data(), 1, data.size(), f) == data.size();
  // fclose stands first so that the file is closed even after a failed write; it can also report
  // an error from flushing the last bytes.
  ok = fclose(f) == 0 && ok;
  if (ok && std::rename(tmp.c_str(), path.c_str()) == 0) return true;
  std::remove(tmp.c_str());
  return false;
}

uint16_t Crc16(const uint8_t *p, size_t n) {
  return MATHi_CRC16CalcFrom(0xFFFF, p, (u32)n);
}

// Copies the decoder's buffer and frees it here, so the caller owns only the vector. Pass `ok` to
// tell a failure from an empty result; it may be null.
Bytes Unblz(const Bytes &block, bool *ok) {
  u32 size = 0;
  u8 *out = QzAsset_Unblz(block.data(), (u32)block.size(), &size);
  if (ok) *ok = out != nullptr;
  if (!out) return {};
  Bytes b(out, out + size);
  free(out);
  return b;
}

// A byte at a time through a table: the save fixtures run it over whole
// regions for every input of the save fuzz targets.
uint16_t CrcCcitt(const uint8_t *p, size_t n) {
  // The table is worked out at compile time, top bit first with polynomial 0x1021. Starting from
  // 0xFFFF with no final inversion, the text "123456789" gives 0x29B1 and empty input gives
  // 0xFFFF.
  static constexpr auto kTable = [] {
    std::array<uint16_t, 256> t{};
    for (int v = 0; v < 256; v++) {
      uint16_t crc = (uint16_t)(v << 8);
      for (int b = 0; b < 8; b++) crc = (uint16_t)(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
      t[v] = crc;
    }
    return t;
  }();
  uint16_t crc = 0xFFFF;
  for (size_t i = 0; i < n; i++) crc = (uint16_t)(crc << 8 ^ kTable[(crc >> 8 ^ p[i]) & 0xFF]);
  return crc;
}

static uint32_t SaveBlockSize(uint32_t size) { return (size + 3) & ~3u; }
// Two bytes per block CRC, padded to a whole word: three blocks take 8 bytes, four also take 8.
static uint32_t SaveArraySize(size_t count) { return (uint32_t)(count * 2 + (count & 1 ? 2 : 0)); }
static uint16_t Get16(const Bytes &b, size_t off) { return (uint16_t)(b[off] | b[off + 1] << 8); }
static void Put16(Bytes &b, size_t off, uint16_t v) {
  b[off] = (uint8_t)v;
  b[off + 1] = (uint8_t)(v >> 8);
}

// Returns one offset per block plus the end of the last. Each block is rounded to a word, gets a
// 4-byte trailer and is then rounded up to 256: size 250 takes 256 bytes, while size 253 takes
// 512.
std::vector<uint32_t> SaveOffsets(const std::vector<uint32_t> &sizes) {
  std::vector<uint32_t> at;
  uint32_t o = 0;
  for (uint32_t s : sizes) {
    at.push_back(o);
    o += (SaveBlockSize(s) + 4 + 255) & ~255u;
  }
  at.push_back(o);
  return at;
}

uint32_t SaveUsed(const std::vector<uint32_t> &sizes) {
  return SaveOffsets(sizes).back() + SaveArraySize(sizes.size()) + 16;
}

// Lays out the blocks with their trailers, the array of block CRCs and a 16-byte footer. Each
// block's CRC is stored twice, in its trailer and in the array, and the footer holds the CRC of
// the array, so the blocks must be done before the footer.
Bytes SaveCopy(const std::vector<uint32_t> &sizes, const std::vector<Bytes> &blocks, uint32_t magic,
               uint32_t counter, uint16_t writeCounter) {
  std::vector<uint32_t> at = SaveOffsets(sizes);
  uint32_t used = SaveUsed(sizes), array = used - 16 - SaveArraySize(sizes.size());
  Bytes b(used, 0);
  for (size_t i = 0; i < sizes.size(); i++) {
    uint32_t n = SaveBlockSize(sizes[i]);
    // A missing block stays zero, a short one is filled up with zeros and a long one is cut. The
    // CRC covers the padded length, not the length given.
    if (i < blocks.size()) std::copy_n(blocks[i].begin(), std::min<size_t>(n, blocks[i].size()), b.begin() + at[i]);
    uint16_t crc = CrcCcitt(b.data() + at[i], n);
    Put16(b, at[i] + n, writeCounter);
    Put16(b, at[i] + n + 2, crc);
    Put16(b, array + 2 * i, crc);
  }
  Put32(b, used - 16, counter);
  Put32(b, used - 12, used);
  Put32(b, used - 8, magic);
  Put16(b, used - 2, CrcCcitt(b.data() + array, SaveArraySize(sizes.size())));
  return b;
}

// Returns the first mismatch found, or an empty string when all match. The two counters are not
// compared, and bytes after the used size are ignored.
std::string CheckSaveCopy(const Bytes &copy, const std::vector<uint32_t> &sizes, uint32_t magic) {
  std::vector<uint32_t> at = SaveOffsets(sizes);
  uint32_t used = SaveUsed(sizes), array = used - 16 - SaveArraySize(sizes.size());
  // Must come first: the reads below assume the copy reaches the used size.
  if (copy.size() < used) return "the copy is shorter than its used size";
  if (Get32(copy, used - 12) != used) return "the footer's used size is wrong";
  if (Get32(copy, used - 8) != magic) return "the footer's magic is wrong";
  if (Get16(copy, used - 2) != CrcCcitt(copy.data() + array, SaveArraySize(sizes.size())))
    return "the footer's array CRC is wrong";
  for (size_t i = 0; i < sizes.size(); i++) {
    uint32_t n = SaveBlockSize(sizes[i]);
    uint16_t crc = CrcCcitt(copy.data() + at[i], n);
    if (Get16(copy, at[i] + n + 2) != crc) return "block " + std::to_string(i) + "'s trailer CRC is wrong";
    if (Get16(copy, array + 2 * i) != crc) return "block " + std::to_string(i) + "'s array CRC is wrong";
  }
  return "";
}

void Put32(Bytes &b, size_t off, uint32_t v) {
  for (int i = 0; i < 4; i++) b[off + i] = (uint8_t)(v >> (8 * i));
}

uint32_t Get32(const Bytes &b, size_t off) {
  return (uint32_t)b[off] | (uint32_t)b[off + 1] << 8 | (uint32_t)b[off + 2] << 16 | (uint32_t)b[off + 3] << 24;
}

Bytes EggMoveList(const std::vector<uint16_t> &moves) {
  const uint32_t n = CheckedSize(moves.size(), "egg move count");
  if (n > 0xFFFF) throw std::invalid_argument("romfix: an egg-move list holds at most 65535 moves");
  Bytes b = {(uint8_t)n, (uint8_t)(n >> 8)};
  for (uint16_t m : moves) b.insert(b.end(), {(uint8_t)m, (uint8_t)(m >> 8)});
  return b;
}

// Builds two archives that belong together: one member of 16-bit items per mart, and a single
// member with one count byte per mart in the same order. The count is a byte, hence the limit of
// 255.
MartStock MartStockFiles(const std::vector<std::vector<uint16_t>> &marts) {
  std::vector<Bytes> lists;
  Bytes counts;
  for (const auto &goods : marts) {
    if (goods.size() > 0xFF) throw std::invalid_argument("romfix: a mart's stock holds at most 255 goods");
    Bytes b;
    for (uint16_t item : goods) b.insert(b.end(), {(uint8_t)item, (uint8_t)(item >> 8)});
    lists.push_back(b);
    counts.push_back((uint8_t)goods.size());
  }
  return {Varc(lists), Varc({counts})};
}

Bytes SceneTemplateFile(const SceneTemplate &t) {
  Bytes b;
  auto put = [&b](uint16_t v) { b.insert(b.end(), {(uint8_t)v, (uint8_t)(v >> 8)}); };
  put(t.particle);
  put(0);
  for (uint16_t v : t.emitterDelay) put(v);
  for (uint16_t v : t.model) put(v);
  for (uint16_t v : t.objectDelay) put(v);
  for (const auto &object : t.anims)
    for (uint16_t v : object) put(v);
  put(t.dim);
  put(t.row);
  return b;
}

// A negative `count` means the real number of entries. Any other value is written as given while
// all entries still follow, so the count can disagree with the data. Each entry takes 48 bytes:
// two 20-byte names and eight single bytes.
Bytes PictureConversions(const std::vector<PictureConversion> &entries, int count, uint8_t textFlag) {
  const uint32_t n = count < 0 ? CheckedSize(entries.size(), "conversion count") : (uint32_t)count;
  if (n > 0xFF) throw std::invalid_argument("romfix: a cut-in holds at most 255 picture conversions");
  Bytes b = {(uint8_t)n, textFlag, 0, 0};
  auto name = [&b](const std::string &s) {
    if (s.size() > 16) throw std::invalid_argument("romfix: a cut-in texture name is at most 16 characters");
    for (size_t i = 0; i < 20; i++) b.push_back(i < s.size() ? (uint8_t)s[i] : 0);
  };
  for (const PictureConversion &e : entries) {
    name(e.texture);
    name(e.palette);
    b.insert(b.end(), {e.resource, e.characterFile, e.paletteFile, e.paletteOffset, e.width, e.height, e.stride, e.first});
  }
  return b;
}

// Four parts: a 16-byte header, the member ranges (12 + 8n bytes), a name block with no names, so
// members are found by index, and the image. Members of 5 and 3 bytes get the ranges 0-5 and 8-11
// in a 12-byte image, 80 bytes in all.
Bytes Varc(const std::vector<Bytes> &members) {
  const uint32_t h = 16, n = CheckedSize(members.size(), "member count");
  if (n > 0xFFFF) throw std::invalid_argument("romfix: a VARC holds at most 65535 members");
  const uint32_t f = 12 + 8 * n, t = 16;
  Bytes image;
  std::vector<std::pair<uint32_t, uint32_t>> ranges;
  for (const Bytes &m : members) {
    while (image.size() % 4) image.push_back(0xFF);
    uint32_t start = CheckedSize(image.size(), "VARC image");
    image.insert(image.end(), m.begin(), m.end());
    // Ranges count from the start of the image data, after the 8-byte GMIF header, and end before
    // the 0xFF padding.
    ranges.push_back({start, CheckedSize(image.size(), "VARC image")});
  }
  while (image.size() % 4) image.push_back(0xFF);
  Bytes v(h + f + t + 8 + image.size(), 0);
  auto put16 = [&](size_t at, uint32_t x) {
    v[at] = (uint8_t)x;
    v[at + 1] = (uint8_t)(x >> 8);
  };
  std::memcpy(v.data(), "VARC", 4);
  put16(4, 0xFFFE);
  put16(6, 0x0100);
  Put32(v, 8, CheckedSize(v.size(), "VARC"));
  put16(12, h);
  put16(14, 3);
  std::memcpy(v.data() + h, "BTAF", 4);
  Put32(v, h + 4, f);
  put16(h + 8, n);
  for (uint32_t i = 0; i < n; i++) {
    Put32(v, h + 12 + 8 * i, ranges[i].first);
    Put32(v, h + 16 + 8 * i, ranges[i].second);
  }
  std::memcpy(v.data() + h + f, "BTNF", 4);
  Put32(v, h + f + 4, t);
  Put32(v, h + f + 8, 4);
  put16(h + f + 14, 1);
  std::memcpy(v.data() + h + f + t, "GMIF", 4);
  Put32(v, h + f + t + 4, CheckedSize(image.size() + 8, "VARC image"));
  if (!image.empty()) std::memcpy(v.data() + h + f + t + 8, image.data(), image.size());
  return v;
}

}  // namespace romfix

namespace romfix {

namespace {
void LE16(Bytes &b, size_t at, uint32_t v) {
  b[at] = (uint8_t)v;
  b[at + 1] = (uint8_t)(v >> 8);
}
}  // namespace

Bytes G3dCurve(uint32_t frames, bool scale, bool rotation, bool translation, const std::vector<float> &values) {
  Bytes b(8, 0);
  Put32(b, 0, frames);
  b[4] = scale;
  b[5] = rotation;
  b[6] = translation;
  // Copies the bit pattern of each float and writes it low byte first after the 8-byte header.
  for (float v : values) {
    uint32_t w;
    std::memcpy(&w, &v, 4);
    b.resize(b.size() + 4);
    Put32(b, b.size() - 4, w);
  }
  return b;
}

MessageKey M2MessageKey() { return {QZ_MSG_SCRAMBLE_MUL, QZ_MSG_SCRAMBLE_ADD, QZ_MSG_SCRAMBLE_ROT, false}; }
MessageKey M1MessageKey() { return {QZ_M1_MSG_SCRAMBLE_MUL, QZ_M1_MSG_SCRAMBLE_ADD, QZ_M1_MSG_SCRAMBLE_ROT, true}; }

// The built-in system font: 288 glyphs of 8 rows after a 16-byte header
// (glyphs at 16, widths after them, height 8 at byte 13). Glyph g has a
// bar over its top row (0xFC), 0x84 in rows 1-6 and g's low byte in row 7;
// it is 6 pixels wide, glyph 0 is 8.
Bytes SystemFont() {
  constexpr uint32_t kGlyphs = 288, kAt = 16;
  Bytes b(kAt + 9 * kGlyphs, 0);
  b[0] = kAt;
  b[4] = (uint8_t)(kAt + 8 * kGlyphs);
  b[5] = (uint8_t)((kAt + 8 * kGlyphs) >> 8);
  b[13] = 8;
  for (uint32_t g = 0; g < kGlyphs; g++) {
    for (uint32_t r = 0; r < 8; r++) b[kAt + 8 * g + r] = r == 0 ? 0xFC : r == 7 ? (uint8_t)g : 0x84;
    b[kAt + 8 * kGlyphs + g] = g == 0 ? 8 : 6;
  }
  if (b.size() != 2608) throw std::runtime_error("the system font's size changed");
  return b;
}

// The system font printer's ASCII characters outside its ranges: {character, print code}
// with a pad byte; line break, tab, half tab, then glyphs.
Bytes SystemFontPunctuation() {
  static const struct {
    uint8_t ch;
    uint16_t code;
  } kRows[16] = {{'\n', 1}, {'\t', 2}, {' ', 3},    {':', 259}, {';', 260}, {'<', 261}, {'=', 262}, {'>', 263},
                 {'?', 264}, {'@', 265}, {'[', 266}, {']', 267}, {'_', 268}, {'~', 269}, {'|', 270}, {'^', 271}};
  Bytes b;
  for (const auto &r : kRows) {
    b.push_back(r.ch);
    b.push_back(0);
    b.push_back((uint8_t)r.code);
    b.push_back((uint8_t)(r.code >> 8));
  }
  return b;
}

// Two pixels share a byte, the left one in the low half, so a tile takes 32 bytes.
Bytes PatternTiles(uint32_t tiles, uint32_t seed) {
  Bytes b;
  for (uint32_t t = 0; t < tiles; t++)
    for (uint32_t y = 0; y < 8; y++)
      for (uint32_t x = 0; x < 8; x += 2)
        b.push_back((uint8_t)(PatternTilePixel(t, seed, x, y) | PatternTilePixel(t, seed, x + 1, y) << 4));
  return b;
}

Bytes Palette16(uint16_t base) {
  std::vector<uint16_t> colours;
  for (uint16_t i = 0; i < 16; i++) colours.push_back((uint16_t)(base + i));
  return G2dFile({G2dPltt(3, colours)});
}

// Makes a valid LZ stream without searching for matches: each flag byte is 0, so the eight bytes
// after it are literals. 16 bytes become 4 + 18 = 22, padded to 24. The size field has 24 bits,
// which limits the input.
Bytes LzLiterals(const Bytes &plain) {
  Bytes out{0x10, (uint8_t)plain.size(), (uint8_t)(plain.size() >> 8), (uint8_t)(plain.size() >> 16)};
  for (size_t i = 0; i < plain.size(); i += 8) {
    out.push_back(0);
    for (size_t k = i; k < i + 8 && k < plain.size(); k++) out.push_back(plain[k]);
  }
  while (out.size() % 4) out.push_back(0);
  return out;
}

// Each language becomes a block: its size, one 8-byte row per text (offset from the block's start,
// length), then the scrambled texts. All languages must have the same number of texts, since the
// header stores one count.
Bytes MessageFile(const std::vector<std::vector<std::vector<uint16_t>>> &texts, const MessageKey &mk) {
  uint32_t count = texts.empty() ? 0 : (uint32_t)texts[0].size();
  std::vector<Bytes> blocks;
  uint32_t maxBlock = 0;
  for (const auto &lang : texts) {
    if (lang.size() != count) throw std::runtime_error("message file: languages of different counts");
    Bytes b(4 + 8 * count, 0);
    for (uint32_t i = 0; i < count; i++) {
      // The starting key depends on the text's index, so equal texts look different. For text 0 it
      // is add * mul when addFirst is set, and just add otherwise.
      uint16_t key = mk.addFirst ? (uint16_t)((i + mk.add) * mk.mul) : (uint16_t)(i * mk.mul + mk.add);
      std::vector<uint16_t> text = lang[i];
      // The terminator is scrambled like any character and counts in the stored length.
      text.push_back(0xFFFF);
      Put32(b, 4 + 8 * i, (uint32_t)b.size());
      LE16(b, 8 + 8 * i, (uint32_t)text.size());
      for (uint16_t c : text) {
        uint16_t v = c ^ key;
        b.push_back((uint8_t)v);
        b.push_back((uint8_t)(v >> 8));
        // Rotates the 16-bit key after each character, so a reader has to decode a text from its
        // beginning.
        key = (uint16_t)(key << mk.rot | key >> (16 - mk.rot));
      }
    }
    Put32(b, 0, (uint32_t)b.size());
    maxBlock = std::max(maxBlock, (uint32_t)b.size());
    blocks.push_back(b);
  }
  Bytes f(12 + 4 * blocks.size(), 0);
  LE16(f, 0, (uint32_t)blocks.size());
  LE16(f, 2, count);
  Put32(f, 4, maxBlock);
  for (size_t l = 0; l < blocks.size(); l++) {
    Put32(f, 12 + 4 * l, (uint32_t)f.size());
    f.insert(f.end(), blocks[l].begin(), blocks[l].end());
  }
  return f;
}

Bytes Font(const FontSpec &f) {
  // Pixels are packed at two bits each, with no padding between rows: a 5 x 3 cell has 30 bits and
  // takes 4 bytes, 7 with its three metric bytes.
  const uint32_t rowBits = 2u * f.cellWidth, bitmapBytes = (rowBits * f.cellHeight + 7) / 8;
  const uint32_t cellSize = 3 + bitmapBytes, glyphAt = 44;
  Bytes b(glyphAt + 8, 0);
  b[25] = f.lineHeight;
  b[30] = f.defaultAdvance;
  b[glyphAt] = f.cellWidth;
  b[glyphAt + 1] = f.cellHeight;
  LE16(b, glyphAt + 2, cellSize);
  b[glyphAt + 6] = 2;  // bits per pixel
  for (const FontGlyph &g : f.glyphs) {
    Bytes cell(cellSize, 0);
    cell[0] = g.left;
    cell[1] = g.width;
    cell[2] = g.advance;
    for (uint32_t i = 0; i < g.pixels.size() && i < (uint32_t)f.cellWidth * f.cellHeight; i++) {
      uint32_t bit = 2 * i;  // most significant bits first
      // Pixel 5 starts at bit 10, so it goes to the second bitmap byte, shifted left by 4.
      cell[3 + bit / 8] |= (uint8_t)((g.pixels[i] & 3) << (6 - bit % 8));
    }
    b.insert(b.end(), cell.begin(), cell.end());
  }
  const uint32_t widthAt = (uint32_t)b.size();
  Bytes w(16, 0);
  std::memcpy(w.data(), f.common, 3);
  // The three offsets in this header (classes, hash, groups) count from the start of the width
  // section, unlike those at 32 to 40 below, which count from the start of the file.
  Put32(w, 4, 16);
  Bytes classes((f.classes.size() + 3) / 4, 0);
  for (size_t g = 0; g < f.classes.size(); g++) classes[g / 4] |= (uint8_t)((f.classes[g] & 3) << (6 - 2 * (g % 4)));
  w.insert(w.end(), classes.begin(), classes.end());
  Put32(w, 8, (uint32_t)w.size());
  for (int8_t h : f.hash) w.push_back((uint8_t)h);
  Put32(w, 12, (uint32_t)w.size());
  for (const auto &group : f.groups) {
    w.push_back((uint8_t)group.size());
    for (const auto &[glyph, advance] : group) {
      w.push_back((uint8_t)(glyph >> 8));  // high byte first
      w.push_back((uint8_t)glyph);
      w.push_back(advance);
    }
  }
  b.insert(b.end(), w.begin(), w.end());
  while (b.size() % 4) b.push_back(0);
  const uint32_t mapAt = (uint32_t)b.size();
  Put32(b, 32, glyphAt);
  Put32(b, 36, widthAt);
  Put32(b, 40, mapAt);
  for (size_t m = 0; m < f.maps.size(); m++) {
    const FontMap &map = f.maps[m];
    size_t at = b.size();
    b.resize(at + 12 + 2 * map.data.size(), 0);
    LE16(b, at, map.first);
    LE16(b, at + 2, map.last);
    LE16(b, at + 4, map.method);
    for (size_t i = 0; i < map.data.size(); i++) LE16(b, at + 12 + 2 * i, map.data[i]);
    while (b.size() % 4) b.push_back(0);
    // Maps form a chain: each holds the file offset of the next, set after padding so that it
    // points at the next map's start. The last keeps 0 as the end mark.
    if (m + 1 < f.maps.size()) Put32(b, at + 8, (uint32_t)b.size());
  }
  return b;
}

namespace {
void Add16(Bytes &b, uint32_t v) {
  b.push_back((uint8_t)v);
  b.push_back((uint8_t)(v >> 8));
}
void Add32(Bytes &b, uint32_t v) {
  Add16(b, v & 0xFFFF);
  Add16(b, v >> 16);
}
// Puts the first letter in the highest byte, so the little-endian write stores the name backwards:
// "CHAR" appears in the file as "RAHC".
uint32_t BlockKind(const char (&c)[5]) {
  return (uint32_t)(uint8_t)c[0] << 24 | (uint32_t)(uint8_t)c[1] << 16 | (uint32_t)(uint8_t)c[2] << 8 | (uint8_t)c[3];
}
}  // namespace

// The total size isn't known until all blocks are in, so byte 8 gets a placeholder that is filled
// in at the end. Each block's size counts its 8-byte header and its padding.
Bytes G2dFile(const std::vector<G2dBlock> &blocks, uint32_t signature) {
  Bytes f;
  Add32(f, signature);
  Add16(f, 0xFEFF);
  Add16(f, 0x0100);
  Add32(f, 0);
  Add16(f, 16);
  Add16(f, (uint32_t)blocks.size());
  for (const G2dBlock &b : blocks) {
    Bytes d = b.data;
    while (d.size() % 4) d.push_back(0);
    Add32(f, b.kind);
    Add32(f, (uint32_t)d.size() + 8);
    f.insert(f.end(), d.begin(), d.end());
  }
  Put32(f, 8, (uint32_t)f.size());
  return f;
}

G2dBlock G2dChar(uint16_t height, uint16_t width, uint32_t format, const Bytes &pixels) {
  Bytes d;
  Add16(d, height);
  Add16(d, width);
  // The 28 is where the pixels begin in the block's data: two halfwords and these six words.
  for (uint32_t v : {format, 0u, 0u, (uint32_t)pixels.size(), 28u, 0u}) Add32(d, v);
  d.insert(d.end(), pixels.begin(), pixels.end());
  return {BlockKind("CHAR"), d};
}

G2dBlock G2dPltt(uint32_t format, const std::vector<uint16_t> &colours, uint32_t extended) {
  Bytes d;
  for (uint32_t v : {format, extended, (uint32_t)colours.size() * 2, 16u}) Add32(d, v);
  for (uint16_t c : colours) Add16(d, c);
  return {BlockKind("PLTT"), d};
}

G2dBlock G2dPcmp(const std::vector<uint16_t> &palettes) {
  Bytes d;
  Add16(d, (uint32_t)palettes.size());
  Add16(d, 0);
  Add32(d, 8);
  for (uint16_t n : palettes) Add16(d, n);
  return {BlockKind("PCMP"), d};
}

G2dBlock G2dScrn(uint16_t width, uint16_t height, uint16_t colourMode, const std::vector<uint16_t> &entries) {
  Bytes d;
  for (uint32_t v : {(uint32_t)width, (uint32_t)height, (uint32_t)colourMode, 0u}) Add16(d, v);
  Add32(d, (uint32_t)entries.size() * 2);
  for (uint16_t e : entries) Add16(d, e);
  return {BlockKind("SCRN"), d};
}

// Cell rows and object attributes are collected apart and joined at the end. A row's offset counts
// bytes from the first object, so it is read from objects.size() before the cell's own objects are
// added.
G2dBlock G2dCebk(const std::vector<G2dCell> &cells, bool rects) {
  Bytes d, objects;
  for (uint32_t v : {(uint32_t)cells.size() | (rects ? 1u : 0u) << 16, 24u, 0u, 0u, 0u, 0u}) Add32(d, v);
  for (const G2dCell &c : cells) {
    Add16(d, (uint32_t)c.objects.size());
    Add16(d, c.attr);
    Add32(d, (uint32_t)objects.size());
    if (rects)
      for (int16_t r : c.rect) Add16(d, (uint16_t)r);
    for (const auto &o : c.objects)
      for (uint16_t a : o) Add16(objects, a);
  }
  d.insert(d.end(), objects.begin(), objects.end());
  return {BlockKind("CEBK"), d};
}

// Three tables joined at the end: 16 bytes per sequence, 8 per frame, then the elements. Sequences
// point into the frames and frames into the elements, each offset counted from its own table. One
// sequence of two frames puts the frames at 40 and the elements at 56.
G2dBlock G2dAbnk(const std::vector<G2dSequence> &sequences) {
  Bytes seqs, frames, elems;
  uint32_t total = 0;
  for (const G2dSequence &s : sequences) {
    for (uint32_t v : {(uint32_t)s.frames.size() | (uint32_t)s.loopStart << 16, s.kind, s.mode, (uint32_t)frames.size()})
      Add32(seqs, v);
    for (const G2dAnimFrame &f : s.frames) {
      Add32(frames, (uint32_t)elems.size());
      Add32(frames, f.duration);
      Add32(elems, f.cell);
      // Kind 2 adds a position to each element. The casts to 16 bits keep a negative x from
      // spreading its sign into the y half.
      if (s.kind == 2) Add32(elems, (uint16_t)f.x | (uint32_t)(uint16_t)f.y << 16);
    }
    total += (uint32_t)s.frames.size();
  }
  Bytes d;
  const uint32_t at = 24 + (uint32_t)seqs.size();
  for (uint32_t v : {(uint32_t)sequences.size() | total << 16, 24u, at, at + (uint32_t)frames.size(), 0u, 0u})
    Add32(d, v);
  for (const Bytes *b : {&seqs, &frames, &elems}) d.insert(d.end(), b->begin(), b->end());
  return {BlockKind("ABNK"), d};
}

// Rows of 8 bytes follow the 20-byte header, then nodes of 8 bytes each; node offsets count from
// the first node.
G2dBlock G2dMcbk(const std::vector<G2dMultiCell> &multiCells) {
  Bytes d, nodes;
  for (uint32_t v : {(uint32_t)multiCells.size(), 20u, 20u + 8 * (uint32_t)multiCells.size(), 0u, 0u}) Add32(d, v);
  for (const G2dMultiCell &m : multiCells) {
    Add16(d, (uint32_t)m.nodes.size());
    Add16(d, m.cellAnims);
    Add32(d, (uint32_t)nodes.size());
    for (const G2dMcNode &n : m.nodes)
      for (uint32_t v : {(uint32_t)n.sequence, (uint32_t)(uint16_t)n.x, (uint32_t)(uint16_t)n.y, (uint32_t)n.attr})
        Add16(nodes, v);
  }
  d.insert(d.end(), nodes.begin(), nodes.end());
  return {BlockKind("MCBK"), d};
}

Bytes McssQuads(const std::vector<std::array<int32_t, 12>> &records, const std::array<uint16_t, 4> &sizes,
                const std::vector<uint8_t> &idleNodes, uint8_t stopFlags) {
  Bytes b;
  Add32(b, (uint32_t)records.size());
  for (uint16_t v : sizes) Add16(b, v);
  for (const auto &r : records)
    for (int32_t v : r) Add32(b, (uint32_t)v);
  b.push_back((uint8_t)idleNodes.size());
  b.push_back(stopFlags);
  b.insert(b.end(), idleNodes.begin(), idleNodes.end());
  return b;
}

Bytes MusicalMcssQuads(const std::vector<MusicalQuadCell> &cells, const std::vector<MusicalMarker> &markers) {
  Bytes b;
  Add32(b, (uint32_t)cells.size());
  for (const MusicalQuadCell &c : cells) {
    for (int32_t v : c.quads) Add32(b, (uint32_t)v);
    // Always eight marker slots: unused ones hold 0xFF, and entries past the eighth are dropped.
    for (size_t i = 0; i < 8; i++) b.push_back(i < c.markers.size() ? c.markers[i] : 0xFF);
  }
  for (const MusicalMarker &m : markers)
    for (uint32_t v : {0u, m.kind, (uint32_t)m.x, (uint32_t)m.y, (uint32_t)m.step}) Add32(b, v);
  return b;
}

// This header is written high byte first, unlike most of the other formats here: a payload of 300
// bytes gives the length bytes 0x01, 0x2C.
Bytes NetCommand(uint16_t command, uint8_t mask, const Bytes &payload) {
  Bytes b = {(uint8_t)(command >> 8), (uint8_t)command, (uint8_t)(payload.size() >> 8), (uint8_t)payload.size(), mask};
  b.insert(b.end(), payload.begin(), payload.end());
  return b;
}

// Fills a packet of fixed size, which must be at least 6 so that the header bytes fit. Payload
// that doesn't fit after byte 6 is cut, while the length byte still reflects the full payload.
Bytes NetPacket(size_t size, const Bytes &payload, uint8_t sequence, uint8_t flags, uint8_t connectBits) {
  Bytes b(size, 0);
  const size_t length = payload.size();
  b[3] = connectBits;
  // From 256 bytes on, bit 3 of the flags marks a long payload and the length byte holds the low
  // byte of length + 1: 300 gives 301, or 0x12D, stored as 0x2D.
  b[4] = length >= 256 && flags != 0xFF ? (uint8_t)(flags | 8) : flags;
  b[2] = (uint8_t)(length >= 256 ? length + 1 : length);
  b[5] = sequence;
  for (size_t i = 0; i < length && 7 + i < size; i++) b[7 + i] = payload[i];
  // Runs last, because it covers everything from byte 2 to the end, including the zeros after the
  // payload. The two bytes in front are the CRC itself.
  const uint16_t crc = CrcCcitt(b.data() + 2, size - 2);
  b[0] = (uint8_t)crc;
  b[1] = (uint8_t)(crc >> 8);
  return b;
}

} // namespace romfix
