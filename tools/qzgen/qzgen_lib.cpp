#include "qzgen/qzgen.h"

#include <cxxabi.h>
#include <elf.h>
#include <cerrno>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "hw/asset_rom.h"

namespace qzgen {

static std::string Format(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
static std::string Format(const char *fmt, ...) {
  char buf[2048];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  return buf;
}

static bool ReadFile(const std::string &path, std::string *out, std::string *err) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    *err = path + ": can't open it (" + strerror(errno) + ")";
    return false;
  }
  std::ostringstream s;
  s << f.rdbuf();
  if (f.bad()) {
    *err = path + ": can't read it";
    return false;
  }
  *out = s.str();
  return true;
}

// Writes a file under a temporary name, then moves it into place.
static bool WriteFile(const std::string &path, const void *data, size_t size, std::string *err) {
  std::string tmp = path + ".tmp";
  FILE *f = fopen(tmp.c_str(), "wb");
  bool ok = f && fwrite(data, 1, size, f) == size;
  if (f && fclose(f) != 0) ok = false;
  if (!ok || rename(tmp.c_str(), path.c_str()) != 0) {
    *err = path + ": can't write it (" + strerror(errno) + ")";
    remove(tmp.c_str());
    return false;
  }
  return true;
}

static bool ParseU64(const std::string &t, uint64_t *v) {
  if (t.empty() || t[0] == '-' || t[0] == '+') return false;
  errno = 0;
  char *end = nullptr;
  unsigned long long x = strtoull(t.c_str(), &end, 0);
  if (errno || *end) return false;
  *v = x;
  return true;
}

static bool ParseModule(const std::string &t, int *m) {
  errno = 0;
  char *end = nullptr;
  long x = strtol(t.c_str(), &end, 10);
  if (t.empty() || errno || *end || x < -2 || x > 511) return false;
  *m = (int)x;
  return true;
}

bool ParseMap(const std::string &path, const std::string &text, Map *out, std::string *err) {
  *out = Map();
  out->path = path;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    n++;
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream ls(line);
    std::vector<std::string> tok;
    for (std::string t; ls >> t;) tok.push_back(t);
    if (tok.empty()) continue;
    auto bad = [&](const char *what) {
      *err = Format("%s:%d: %s", path.c_str(), n, what);
      return false;
    };
    if (tok[0] == "game") {
      if (tok.size() != 2 || tok[1].size() != 4) return bad("expected: game <CODE> (four letters)");
      if (!out->code.empty()) return bad("a second game line (one edition a map)");
      out->code = tok[1];
    } else if (tok[0] == "row") {
      Row r;
      uint64_t s, e;
      if (tok.size() != 6) return bad("expected: row <name> <module> <start> <end> <layout>");
      if (!ParseModule(tok[2], &r.module)) return bad("module: -1, -2 or an overlay id 0-511");
      if (!ParseU64(tok[3], &s) || !ParseU64(tok[4], &e) || s > 0xFFFFFFFFu || e > 0xFFFFFFFFu)
        return bad("start and end: 32-bit addresses");
      if (e < s) return bad("end is below start");
      r.name = tok[1];
      r.start = (uint32_t)s;
      r.end = (uint32_t)e;
      r.layout = tok[5];
      r.line = n;
      out->rows.push_back(r);
    } else if (tok[0] == "copy") {
      CopyItem c;
      c.shared = tok.back() == "shared";
      size_t last = tok.size() - (c.shared ? 1 : 0);  // one past <srcoffset>
      if (last < 5) return bad("expected: copy <symbol>[+<offset>] <length> <module> <srcoffset> [shared]");
      if (!ParseU64(tok[last - 3], &c.length)) return bad("length: a number");
      if (!ParseModule(tok[last - 2], &c.module)) return bad("module: -1, -2 or an overlay id 0-511");
      if (!ParseU64(tok[last - 1], &c.src)) return bad("srcoffset: a number");
      // A demangled name may hold spaces: "(anonymous namespace)::gTable".
      std::string sym = tok[1];
      for (size_t i = 2; i < last - 3; i++) sym += " " + tok[i];
      c.offset = 0;
      size_t plus = sym.rfind('+');
      uint64_t off;
      if (plus != std::string::npos && plus > 0 && ParseU64(sym.substr(plus + 1), &off)) {
        if (off > (uint64_t)INT64_MAX) return bad("offset too large");
        c.offset = (int64_t)off;
        sym.resize(plus);
      }
      c.symbol = sym;
      c.line = n;
      out->copies.push_back(c);
    } else {
      return bad("unknown item (game, row or copy)");
    }
  }
  if (out->code.empty()) {
    *err = path + ": no game line";
    return false;
  }
  return true;
}

bool ReadElf(const std::string &path, Elf *out, std::string *err) {
  std::string file;
  if (!ReadFile(path, &file, err)) return false;
  const uint8_t *b = (const uint8_t *)file.data();
  size_t size = file.size();
  auto fail = [&](const char *what) {
    *err = path + ": " + what;
    return false;
  };
  Elf64_Ehdr eh;
  if (size < sizeof eh) return fail("not an ELF file");
  memcpy(&eh, b, sizeof eh);
  if (memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0) return fail("not an ELF file");
  if (eh.e_ident[EI_CLASS] != ELFCLASS64 || eh.e_ident[EI_DATA] != ELFDATA2LSB)
    return fail("not a little-endian ELF64 file");
  if (eh.e_shentsize != sizeof(Elf64_Shdr) || eh.e_shoff > size ||
      (uint64_t)eh.e_shnum * sizeof(Elf64_Shdr) > size - eh.e_shoff || eh.e_shstrndx >= eh.e_shnum)
    return fail("bad section headers");
  std::vector<Elf64_Shdr> sh(eh.e_shnum);
  if (eh.e_shnum) memcpy(sh.data(), b + eh.e_shoff, eh.e_shnum * sizeof(Elf64_Shdr));
  auto inFile = [&](const Elf64_Shdr &s) {
    return s.sh_type == SHT_NOBITS || (s.sh_offset <= size && s.sh_size <= size - s.sh_offset);
  };
  // The name at `at` of a string table; empty when it is out of bounds.
  auto str = [&](const Elf64_Shdr &tab, uint64_t at) -> std::string {
    if (tab.sh_type == SHT_NOBITS || !inFile(tab) || at >= tab.sh_size) return "";
    const char *p = (const char *)b + tab.sh_offset + at;
    return std::string(p, strnlen(p, tab.sh_size - at));
  };
  const Elf64_Shdr &names = sh[eh.e_shstrndx];
  const Elf64_Shdr *symtab = nullptr;
  *out = Elf();
  for (const Elf64_Shdr &s : sh) {
    if (!inFile(s)) return fail("a section lies outside the file");
    std::string n = str(names, s.sh_name);
    if (!n.empty()) out->sections[n] = {s.sh_addr, s.sh_size, s.sh_type};
    if (s.sh_type == SHT_SYMTAB) symtab = &s;
  }
  if (!symtab) return fail("no symbol table (was it stripped?)");
  if (symtab->sh_link >= sh.size() || symtab->sh_entsize != sizeof(Elf64_Sym)) return fail("bad symbol table");
  const Elf64_Shdr &strtab = sh[symtab->sh_link];
  size_t count = symtab->sh_size / sizeof(Elf64_Sym);
  for (size_t i = 1; i < count; i++) {
    Elf64_Sym sym;
    memcpy(&sym, b + symtab->sh_offset + i * sizeof sym, sizeof sym);
    int type = ELF64_ST_TYPE(sym.st_info);
    if (sym.st_shndx == SHN_UNDEF || type == STT_SECTION || type == STT_FILE || type == STT_TLS) continue;
    std::string raw = str(strtab, sym.st_name);
    if (raw.empty()) continue;
    out->symbols[raw].push_back(sym.st_value);
    if (raw.compare(0, 2, "_Z") == 0) {
      int status = 0;
      std::unique_ptr<char, decltype(&free)> d(abi::__cxa_demangle(raw.c_str(), nullptr, nullptr, &status), free);
      if (status == 0 && d) out->symbols[d.get()].push_back(sym.st_value);
    }
  }
  return true;
}

// A C string literal.
static std::string Quote(const std::string &s) {
  std::string q = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      q += '\\';
      q += (char)c;
    } else if (c < 0x20 || c >= 0x7F) {
      q += Format("\\%03o", c);
    } else {
      q += (char)c;
    }
  }
  return q + "\"";
}

namespace {
// An open ROM image, closed on every path.
struct Rom {
  QzRomReader r;
  bool open = false;
  ~Rom() {
    if (open) QzRom_Close(&r);
  }
};
} // namespace

static bool OpenRom(const std::string &path, std::unique_ptr<Rom> *rom, std::string *err) {
  *rom = std::make_unique<Rom>();
  if (!QzRom_Open(&(*rom)->r, path.c_str())) {
    *err = path + ": can't read its header";
    return false;
  }
  (*rom)->open = true;
  return true;
}

static bool UniqueCodes(const std::vector<Pair> &pairs, std::string *err) {
  std::set<std::string> seen;
  for (const Pair &p : pairs)
    if (!seen.insert(p.map.code).second) {
      *err = p.map.path + ": game " + p.map.code + " has another map already";
      return false;
    }
  return true;
}

bool RowsSource(const std::vector<Pair> &pairs, std::string *source, std::string *err) {
  if (!UniqueCodes(pairs, err)) return false;
  std::string s = "// Generated by qzgen from the ROM images and their maps: do not edit.\n#include \"host/asset.h\"\n\n";
  std::string games;
  int set = 0;
  for (const Pair &p : pairs) {
    const Map &m = p.map;
    if (m.rows.empty()) continue;  // an edition with no registered tables has no row set
    std::unique_ptr<Rom> rom;
    if (!OpenRom(p.rom, &rom, err)) return false;
    uint64_t h = QZ_FNV_BASIS;
    s += Format("static const QzAssetRow sRows%d[] = {\n", set);
    for (const Row &r : m.rows) {
      u32 addr = 0, size = 0;
      const u8 *bytes = Module(&rom->r, r.module, &addr, &size);
      if (!bytes || r.start < addr || (uint64_t)r.end > (uint64_t)addr + size) {
        *err = Format("%s:%d: row %s: bytes %08x-%08x are not inside module %d of %s", m.path.c_str(), r.line,
                      r.name.c_str(), r.start, r.end, r.module, p.rom.c_str());
        return false;
      }
      if (r.module != -2) h = QzFnv1a(h, bytes + (r.start - addr), r.end - r.start);
      s += Format("  {%s, %d, 0x%08xu, 0x%08xu, %s},\n", Quote(r.name).c_str(), r.module, r.start, r.end,
                  Quote(r.layout).c_str());
    }
    s += "};\n";
    games += Format("  {%s, sRows%d, %zu, 0x%016" PRIx64 "ull},\n", Quote(m.code).c_str(), set, m.rows.size(), h);
    set++;
  }
  s += "\nextern const QzAssetGame qzasset_games[] = {\n" + games + "  {nullptr, nullptr, 0, 0},\n};\n";
  *source = s;
  return true;
}

bool QzflBlob(const Elf &elf, const std::vector<Pair> &pairs, qzfl::Bytes *blob, std::string *err) {
  if (!UniqueCodes(pairs, err)) return false;
  auto table = elf.sections.find("qzfl");
  if (table == elf.sections.end() || table->second.type == SHT_NOBITS) {
    *err = "the program has no qzfl section (is it linked with machine.ld and the host core?)";
    return false;
  }
  const uint64_t base = table->second.addr;
  std::vector<qzfl::Region> regions;
  for (auto [name, flags] : {std::pair<const char *, uint32_t>{"machdata", 6}, {"ovldata", 6}, {"qzrofill", 4}}) {
    auto s = elf.sections.find(name);
    if (s == elf.sections.end() || s->second.size == 0) continue;
    if (s->second.size > 0xFFFFFFFFu) {
      *err = Format("section %s is over 4 GB", name);
      return false;
    }
    regions.push_back({(int64_t)(s->second.addr - base), (uint32_t)s->second.size, flags});
  }

  std::vector<qzfl::Game> games;
  for (const Pair &p : pairs) {
    const Map &m = p.map;
    std::unique_ptr<Rom> rom;
    if (!OpenRom(p.rom, &rom, err)) return false;
    qzfl::Game g{m.code, {}, QZ_FNV_BASIS};
    for (const CopyItem &c : m.copies) {
      auto where = [&]() { return Format("%s:%d: copy to %s", m.path.c_str(), c.line, c.symbol.c_str()); };
      auto sym = elf.symbols.find(c.symbol);
      std::set<uint64_t> at;
      if (sym != elf.symbols.end()) at.insert(sym->second.begin(), sym->second.end());
      if (at.empty()) {
        *err = where() + ": no such symbol in the program";
        return false;
      }
      if (at.size() > 1) {
        *err = where() + ": the program has several symbols of that name";
        return false;
      }
      int64_t dest = (int64_t)(*at.begin() + (uint64_t)c.offset - base);
      bool inside = false;
      for (const qzfl::Region &r : regions)
        if (dest >= r.start && (uint64_t)(dest - r.start) <= r.size && c.length <= r.size - (uint64_t)(dest - r.start))
          inside = true;
      if (!inside) {
        *err = where() + Format("+%" PRId64 " (%" PRIu64 " bytes): not inside machdata, ovldata or qzrofill",
                                c.offset, c.length);
        return false;
      }
      u32 addr = 0, size = 0;
      const u8 *bytes = Module(&rom->r, c.module, &addr, &size);
      if (!bytes || c.length > size || c.src > size - c.length) {
        *err = where() + Format(": bytes %#" PRIx64 "+%#" PRIx64 " are not inside module %d of %s", c.src, c.length,
                                c.module, p.rom.c_str());
        return false;
      }
      g.hash = QzFnv1a(g.hash, bytes + c.src, c.length);
      g.copies.push_back({dest, c.length, c.module, (int64_t)c.src, c.shared});
    }
    games.push_back(g);
  }

  *blob = qzfl::Build(regions, games);
  if (blob->size() > table->second.size) {
    *err = Format("the ROM-fill table takes %zu bytes, more than the %" PRIu64
                  " the program reserves (raise QZPORT_QZFL_SIZE)",
                  blob->size(), table->second.size);
    return false;
  }
  blob->resize(table->second.size, 0);
  return true;
}

static int Usage(void) {
  fprintf(stderr, "usage: qzgen rows --out F.cpp (--map M --rom R)...\n"
                  "       qzgen qzfl --elf EXE --out BLOB (--map M --rom R)...\n");
  return 2;
}

int Main(int argc, char **argv) {
  if (argc < 2) return Usage();
  std::string cmd = argv[1], out, elfPath, err;
  std::vector<std::string> maps, roms;
  for (int i = 2; i < argc; i++) {
    std::string a = argv[i];
    if (i + 1 >= argc) return Usage();
    std::string v = argv[++i];
    if (a == "--out") out = v;
    else if (a == "--elf") elfPath = v;
    else if (a == "--map") maps.push_back(v);
    else if (a == "--rom") roms.push_back(v);
    else return Usage();
  }
  if ((cmd != "rows" && cmd != "qzfl") || out.empty() || maps.size() != roms.size() ||
      (cmd == "qzfl") != !elfPath.empty())
    return Usage();

  std::vector<Pair> pairs;
  for (size_t i = 0; i < maps.size(); i++) {
    Pair p;
    std::string text;
    if (!ReadFile(maps[i], &text, &err) || !ParseMap(maps[i], text, &p.map, &err)) {
      fprintf(stderr, "qzgen: %s\n", err.c_str());
      return 1;
    }
    p.rom = roms[i];
    pairs.push_back(std::move(p));
  }

  bool ok;
  if (cmd == "rows") {
    std::string src;
    ok = RowsSource(pairs, &src, &err) && WriteFile(out, src.data(), src.size(), &err);
  } else {
    Elf elf;
    qzfl::Bytes blob;
    ok = ReadElf(elfPath, &elf, &err) && QzflBlob(elf, pairs, &blob, &err) &&
         WriteFile(out, blob.data(), blob.size(), &err);
  }
  if (!ok) {
    fprintf(stderr, "qzgen: %s\n", err.c_str());
    return 1;
  }
  return 0;
}

} // namespace qzgen
