/*
 * Polls a condition about once a millisecond until it holds or the limit passes, asking once more
 * at the deadline.
 */
#include "testsupport/wait.h"

#include <chrono>
#include <thread>

bool WaitUntil(const std::function<bool()> &done, int limitMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
