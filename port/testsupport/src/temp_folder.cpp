/*
 * Makes uniquely named folders for tests and removes them with their contents when the owning
 * object goes. The random part of the name comes from mkdtemp, and the maker's process id is kept
 * so that a forked child removes nothing. NewTempDir and NewScratchDir put their folders in static
 * lists, so those last until the program exits. PictureFolder uses NewTempDir unless an option
 * names a lasting place.
 */
#include "testsupport/temp_folder.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>
#include "base/options.h"

namespace fs = std::filesystem;

std::string TempRoot() {
  const char *t = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. Trailing slashes go, but a lone "/" stays.
  std::string root = t && *t ? t : "/tmp";
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

TempFolder::TempFolder(const char *tag) : TempFolder(tag, TempRoot()) {}

TempFolder::TempFolder(const char *tag, const std::string &root) : owner_(getpid()) {
  std::string t = root + "/" + tag + "-XXXXXX";
  // mkdtemp writes the chosen name over the X's in place, so t is the real path afterwards.
  if (!mkdtemp(t.data())) {
    std::perror(t.c_str());
    std::abort();
  }
  path_ = t;
}

TempFolder::~TempFolder() {
  if (getpid() != owner_) return;
  std::error_code ec;
  // Tests take rights away from files and folders: give them back first so
  // that everything can go.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  // A folder gets its rights back before the increment descends into it.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    std::error_code e2;
    // is_directory follows links, so without the second test a link's target outside would be
    // changed.
    if (it->is_directory(e2) && !it->is_symlink(e2))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, e2);
  }
  ec.clear();
  fs::remove_all(path_, ec);
}

TempWorkDir::TempWorkDir(const char *tag) : TempFolder(tag), old_(fs::current_path().string()) {
  fs::current_path(path());
}

TempWorkDir::~TempWorkDir() {
  std::error_code ec;
  // Runs before the base destructor removes the folder, so the process is not left in a deleted
  // one.
  fs::current_path(old_, ec);
}

std::string NewTempDir(const char *tag) {
  static std::vector<std::unique_ptr<TempFolder>> made;
  made.push_back(std::make_unique<TempFolder>(tag));
  return made.back()->path();
}

std::string NewScratchDir(const char *tag) {
  static std::vector<std::unique_ptr<TempFolder>> made;
  if (access("/dev/shm", W_OK | X_OK) == 0)
    made.push_back(std::make_unique<TempFolder>(tag, "/dev/shm"));
  else
    made.push_back(std::make_unique<TempFolder>(tag));
  return made.back()->path();
}

std::string PictureFolder(const char *group) {
  static std::map<std::string, std::string> made;
  const char *keep = QzOptionText("QZPORT_TEST_PICTURES");
  // The option's value is part of the key, so a case that changes it gets another folder.
  const std::string key = std::string(keep && *keep ? keep : "") + "\n" + group;
  auto at = made.find(key);
  if (at != made.end()) return at->second;
  std::string dir;
  if (keep && *keep) {
    std::error_code ec;
    const fs::path p = fs::absolute(fs::path(keep) / group, ec);
    if (!ec) fs::create_directories(p, ec);
    if (ec || !fs::is_directory(p)) {
      std::fprintf(stderr, "testsupport: QZPORT_TEST_PICTURES: cannot make the folder %s: %s\n",
                   (fs::path(keep) / group).c_str(), ec ? ec.message().c_str() : "a file is in the way");
      std::exit(2);
    }
    dir = p.string();
  } else {
    dir = NewTempDir((std::string("qzpictures-") + group).c_str());
  }
  return made[key] = dir;
}
