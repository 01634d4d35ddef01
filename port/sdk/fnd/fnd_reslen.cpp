#include "fnd/fnd_reslen.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace {

struct File {
  u32 length;
  bool refused;
  std::string name;
};

// Host memory, outside the machine snapshot: the files' owners are host
// loaders. Keyed by the start address, so the file holding an address is the
// last one starting at or below it.
std::mutex sLock;
std::map<const u8 *, File> *sFiles;
std::set<std::pair<const u8 *, std::string>> *sLogged;
// Bumped by every change, so a thread's last answer can be reused.
std::atomic<u32> sGen{1};
struct Cached {
  u32 gen;
  const u8 *lo, *hi;
};
thread_local Cached tLast;

std::map<const u8 *, File> &Files() {
  if (!sFiles) sFiles = new std::map<const u8 *, File>;
  return *sFiles;
}

// A new file's bytes belong to it alone: files recorded inside them are gone.
void Place(const u8 *lo, u32 length, const char *name) {
  auto &m = Files();
  m.erase(m.lower_bound(lo), m.lower_bound(lo + length + (length == 0)));
  auto below = m.lower_bound(lo);
  if (below != m.begin()) {
    --below;
    if (below->first + below->second.length > lo) m.erase(below);  // it was freed, or this is a part of it
  }
  m[lo] = File{length, false, name ? name : ""};
  sGen.fetch_add(1, std::memory_order_relaxed);
  if (sLogged) sLogged->erase(sLogged->lower_bound({lo, std::string()}), sLogged->lower_bound({lo + 1, std::string()}));
}

qvsres::Extent HoldingLocked(const u8 *p) {
  auto &m = Files();
  auto it = m.upper_bound(p);
  if (it == m.begin()) return {};
  --it;
  if (p >= it->first + it->second.length && !(p == it->first)) return {};
  return {it->first, it->first + it->second.length};
}

u32 Rd32(const u8 *p) {
  u32 v;
  std::memcpy(&v, p, 4);
  return v;
}

}  // namespace

extern "C" {

void QVS_ResSetLength(const void *file, u32 length, const char *name) {
  if (!file) return;
  std::lock_guard<std::mutex> g(sLock);
  Place((const u8 *)file, length, name);
}

void QVS_ResForgetRange(const void *low, const void *high) {
  std::lock_guard<std::mutex> g(sLock);
  if (!sFiles) return;
  sFiles->erase(sFiles->lower_bound((const u8 *)low), sFiles->lower_bound((const u8 *)high));
  if (sLogged)
    sLogged->erase(sLogged->lower_bound({(const u8 *)low, std::string()}),
                   sLogged->lower_bound({(const u8 *)high, std::string()}));
  sGen.fetch_add(1, std::memory_order_relaxed);
}

}  // extern "C"

namespace qvsres {

Extent Holding(const void *p) {
  const u8 *q = (const u8 *)p;
  const u32 now = sGen.load(std::memory_order_relaxed);
  if (tLast.gen == now && q >= tLast.lo && q < tLast.hi) return {tLast.lo, tLast.hi};
  std::lock_guard<std::mutex> g(sLock);
  if (!sFiles) return {};
  const Extent e = HoldingLocked(q);
  if (e) tLast = {now, e.lo, e.hi};
  return e;
}

Extent AtFile(const void *file, size_t sizeAt) {
  if (!file) return {};
  const u8 *f = (const u8 *)file;
  {
    std::lock_guard<std::mutex> g(sLock);
    auto &m = Files();
    auto it = m.find(f);
    if (it != m.end()) return {f, f + it->second.length};
  }
  // Nobody said: the header's own word, when it gives one (reading it
  // trusts sizeAt + 4 bytes, which every caller's header holds). It is not
  // kept: nobody would say when the memory is reused.
  const u32 size = Rd32(f + sizeAt);
  return size ? Extent{f, f + size} : Extent{};
}

void Refuse(const Extent &file, const char *family, const char *what) {
  std::string name;
  {
    std::lock_guard<std::mutex> g(sLock);
    if (file) {
      auto it = Files().find(file.lo);
      if (it != Files().end()) {
        it->second.refused = true;
        name = it->second.name;
      }
    }
    char at[40];
    std::snprintf(at, sizeof at, "at %p", (const void *)file.lo);
    if (name.empty()) name = at;
    if (!sLogged) sLogged = new std::set<std::pair<const u8 *, std::string>>;
    if (!sLogged->insert({file.lo, what}).second) return;
  }
  if (file)
    std::fprintf(stdout, "qzport: %s file %s (%u bytes): %s\n", family, name.c_str(), (unsigned)(file.hi - file.lo),
                 what);
  else
    std::fprintf(stdout, "qzport: %s file %s: %s\n", family, name.c_str(), what);
  std::fflush(stdout);
}

bool Refused(const void *p) {
  std::lock_guard<std::mutex> g(sLock);
  if (!sFiles) return false;
  const Extent e = HoldingLocked((const u8 *)p);
  return e && Files()[e.lo].refused;
}

}  // namespace qvsres
