#include "base/options.h"

#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/spin_lock.h"

namespace {

struct Slot {
  unsigned gen = 0;           // the reset generation the value was read in
  const char *value = nullptr;
  const char *logged = nullptr;  // the value last logged, so each is logged once
};

std::atomic<unsigned> sGen{1};

// Built on first use: options are read from static constructors too.
struct Table {
  QzSpinLock lock;
  std::unordered_map<std::string_view, Slot> slots;
  std::vector<const char *> replaced;  // earlier values, still held by their readers
  Table() {
    // A fork while another thread holds the lock would leave the child's
    // copy held for good.
    pthread_atfork([] { Get().lock.lock(); }, [] { Get().lock.unlock(); }, [] { Get().lock.unlock(); });
  }
  static Table &Get() {
    static Table *t = new Table;  // never destroyed: read up to the last atexit handler
    return *t;
  }
};

// The slot for name, read again when the cache was reset. Values and names
// are copied and never freed, so what a caller was handed stays valid.
Slot &Find(Table &t, const char *name) {
  auto it = t.slots.find(name);
  if (it == t.slots.end()) it = t.slots.emplace(strdup(name), Slot{}).first;
  Slot &s = it->second;
  const unsigned gen = sGen.load(std::memory_order_acquire);
  if (s.gen != gen) {
    const char *v = std::getenv(name);
    if (!v && s.value) t.replaced.push_back(s.value);
    if (!v) s.value = nullptr;
    else if (!s.value || std::strcmp(s.value, v) != 0) {
      if (s.value) t.replaced.push_back(s.value);
      s.value = strdup(v);
    }
    s.gen = gen;
  }
  return s;
}

bool FirstUse(Slot &s) {
  if (!s.value || s.logged == s.value) return false;
  s.logged = s.value;
  return true;
}

}  // namespace

const char *QzOptionText(const char *name) {
  Table &t = Table::Get();
  t.lock.lock();
  Slot &s = Find(t, name);
  const char *v = s.value;
  const bool log = FirstUse(s);
  t.lock.unlock();
  if (log) std::fprintf(stderr, "qzport: option %s=%s\n", name, v);
  return v;
}

long QzOptionInt(const char *name, long def, long lo, long hi) {
  Table &t = Table::Get();
  t.lock.lock();
  Slot &s = Find(t, name);
  const char *v = s.value;
  const bool log = FirstUse(s);
  t.lock.unlock();
  if (!v) return def;
  char *end = nullptr;
  errno = 0;
  const long n = std::strtol(v, &end, 0);
  const bool number = end != v && *end == 0 && errno == 0;
  if (number && n >= lo && n <= hi) {
    if (log) std::fprintf(stderr, "qzport: option %s=%ld\n", name, n);
    return n;
  }
  if (log) {
    if (!number) std::fprintf(stderr, "qzport: option %s=%s is not a number: %ld is used\n", name, v, def);
    else std::fprintf(stderr, "qzport: option %s=%s is out of bounds (%ld..%ld): %ld is used\n", name, v, lo, hi, def);
  }
  return def;
}

// Under the lock, so that no option reader's getenv races the change.
void QzOptionSet(const char *name, const char *value) {
  Table &t = Table::Get();
  t.lock.lock();
  if (value) setenv(name, value, 1);
  else unsetenv(name);
  t.lock.unlock();
  QzOptionsReset();
}

void QzOptionsReset() { sGen.fetch_add(1, std::memory_order_acq_rel); }
