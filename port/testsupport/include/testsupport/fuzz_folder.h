// The extraction fuzz targets' folders: a temporary root with a file outside
// the game folder and the host's own files inside it, a snapshot of
// everything that must not change, and clearing what an extraction wrote.
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "testsupport/fuzz_check.h"
#include "testsupport/temp_folder.h"

namespace fuzzfolder {

namespace fs = std::filesystem;

// What the host itself keeps in a game folder (which is also the working
// folder under QZPORT_DIR).
inline const char *const kHostFiles[] = {"save.bin", "sim_config.ini", "launcher.ini", "DbgLog.txt",
                                         "backups/save-1.bin"};

struct Folders {
  fs::path root, game, rom;
};

// A new folder qzfuzz-<tag>-XXXXXX in memory where the system has it,
// removed when the program ends.
inline std::string TempDir(const char *tag) { return NewScratchDir(("qzfuzz-" + std::string(tag)).c_str()); }

// The file's bytes ("" when it can't be read): the targets read whole trees
// for every input, so the file goes straight into a string of its size, and
// only what it grew by meanwhile through a buffer.
inline std::string Slurp(const fs::path &p) {
  std::string s;
  if (FILE *f = std::fopen(p.c_str(), "rb")) {
    struct stat st;
    if (fstat(fileno(f), &st) == 0 && st.st_size > 0) {
      s.resize((size_t)st.st_size);
      s.resize(std::fread(s.data(), 1, s.size(), f));
    }
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
    std::fclose(f);
  }
  return s;
}

inline void Put(const fs::path &p, const std::string &text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// <root>/outside/secret.txt, <root>/game with the host's files, the image
// at <root>/image.vhx.
inline Folders Make(const char *tag) {
  const std::string t = TempDir(tag);
  Folders f{t, fs::path(t) / "game", fs::path(t) / "image.vhx"};
  Put(f.root / "outside" / "secret.txt", "secret");
  for (const char *name : kHostFiles) Put(f.game / name, std::string("host's own ") + name);
  return f;
}

// `p`, which a walk of `root` found, relative to `root`: by its text, since
// fs::relative resolves every step of both paths on the disk, which cost
// the targets more than the walk itself.
inline std::string Below(const fs::path &root, const fs::path &p) {
  const std::string &r = root.native(), &s = p.native();
  size_t at = r.size();
  if (s.compare(0, at, r) != 0) return s;
  while (at < s.size() && s[at] == '/') at++;
  return s.substr(at);
}

// Every path below root but the game folder's extracted entries, with its
// contents ("/" for a folder).
inline std::map<std::string, std::string> Snapshot(const Folders &f) {
  std::map<std::string, std::string> s;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(f.root, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string r = Below(f.root, it->path());
    if (it->path() == f.rom) continue;
    if (r.rfind("game/", 0) == 0) {
      bool host = r == "game/backups";
      for (const char *name : kHostFiles) host = host || r == std::string("game/") + name;
      if (!host) continue;
    }
    s[r] = it->is_directory() && !it->is_symlink() ? "/" : it->is_symlink() ? "->" : Slurp(it->path());
  }
  return s;
}

// Removes what the extraction wrote; the host's files stay.
inline void Clear(const Folders &f) {
  std::error_code ec;
  for (auto &e : fs::directory_iterator(f.game, ec)) {
    const std::string name = e.path().filename().string();
    bool host = name == "backups";
    for (const char *h : kHostFiles) host = host || name == h;
    if (!host) fs::remove_all(e.path(), ec);
  }
}

}  // namespace fuzzfolder
