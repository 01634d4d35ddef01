// A spin lock on std::atomic_flag, for short sections where a host mutex
// would be too heavy (or not yet made). Built on standard atomics, so the
// thread sanitizer sees what it orders.
#pragma once
#include <atomic>
#include <thread>

class QzSpinLock {
 public:
  void lock() {
    while (flag_.test_and_set(std::memory_order_acquire))
      while (flag_.test(std::memory_order_relaxed)) std::this_thread::yield();
  }
  void unlock() { flag_.clear(std::memory_order_release); }

 private:
  std::atomic_flag flag_ = ATOMIC_FLAG_INIT;
};
