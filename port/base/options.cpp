#include "base/options.h"

#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/spin_lock.h"

namespace {

struct Slot {
  const char *name = nullptr;
  unsigned gen = 0;              // the reset generation the value was read in
  const char *value = nullptr;
  const char *logged = nullptr;  // the value last logged, so each is logged once
};

// An earlier value, still held by its readers.
struct Replaced {
  const char *value;
  Replaced *next;
};

std::atomic<unsigned> sGen{1};
std::atomic<bool> sLog{true};

// A fixed table: a reader on a frame's path must not allocate, not even on
// its first read. Names and values are copied with malloc, once each.
struct Table {
  static constexpr unsigned kSlots = 1024;
  QzSpinLock lock;
  Slot slots[kSlots];
  Replaced *replaced = nullptr;
  Table() {
    // A fork while another thread holds the lock would leave the child's
    // copy held for good.
    pthread_atfork([] { Get().lock.lock(); }, [] { Get().lock.unlock(); }, [] { Get().lock.unlock(); });
  }
  static Table &Get() {
    // In static storage and never destroyed: read up to the last atexit
    // handler, and made without an allocation.
    alignas(Table) static unsigned char place[sizeof(Table)];
    static Table *t = new (place) Table;
    return *t;
  }
  void Keep(const char *old) {
    if (!old) return;
    auto *r = static_cast<Replaced *>(std::malloc(sizeof(Replaced)));
    if (!r) return;
    *r = {old, replaced};
    replaced = r;
  }
};

unsigned Hash(const char *name) {
  unsigned h = 2166136261u;
  for (; *name; name++) h = (h ^ (unsigned char)*name) * 16777619u;
  return h;
}

// The slot for name, read again when the cache was reset; null when the
// table is full. Values and names are copied and never freed, so what a
// caller was handed stays valid.
Slot *Find(Table &t, const char *name) {
  Slot *s = nullptr;
  for (unsigned i = Hash(name), n = 0; n < Table::kSlots; i++, n++) {
    Slot &c = t.slots[i % Table::kSlots];
    if (!c.name) {
      if (!(c.name = strdup(name))) return nullptr;
      s = &c;
      break;
    }
    if (std::strcmp(c.name, name) == 0) {
      s = &c;
      break;
    }
  }
  if (!s) return nullptr;
  const unsigned gen = sGen.load(std::memory_order_acquire);
  if (s->gen != gen) {
    const char *v = std::getenv(name);
    if (!v) {
      t.Keep(s->value);
      s->value = nullptr;
    } else if (!s->value || std::strcmp(s->value, v) != 0) {
      t.Keep(s->value);
      s->value = strdup(v);
    }
    s->gen = gen;
  }
  return s;
}

bool FirstUse(Slot *s) {
  if (!s || !s->value || s->logged == s->value) return false;
  s->logged = s->value;
  return sLog.load(std::memory_order_relaxed);
}

}  // namespace

const char *QzOptionText(const char *name) {
  Table &t = Table::Get();
  t.lock.lock();
  Slot *s = Find(t, name);
  const char *v = s ? s->value : std::getenv(name);
  const bool log = FirstUse(s);
  t.lock.unlock();
  if (log) std::fprintf(stderr, "qzport: option %s=%s\n", name, v);
  return v;
}

long QzOptionInt(const char *name, long def, long lo, long hi) {
  Table &t = Table::Get();
  t.lock.lock();
  Slot *s = Find(t, name);
  const char *v = s ? s->value : std::getenv(name);
  const bool log = FirstUse(s);
  t.lock.unlock();
  if (!v) return def;
  // Decimal digits after an optional minus, nothing else: "010" is ten.
  const char *digits = v + (*v == '-');
  char *end = nullptr;
  errno = 0;
  const long n = *digits >= '0' && *digits <= '9' ? std::strtol(v, &end, 10) : 0;
  const bool number = end && *end == 0 && errno == 0;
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

void QzOptionsLog(bool on) { sLog.store(on, std::memory_order_relaxed); }

static std::atomic<bool> sTestProgram{false};
void QzSetTestProgram(bool on) { sTestProgram.store(on, std::memory_order_relaxed); }
bool QzTestProgram(void) { return sTestProgram.load(std::memory_order_relaxed); }

void QzOptionsReset() { sGen.fetch_add(1, std::memory_order_acq_rel); }
