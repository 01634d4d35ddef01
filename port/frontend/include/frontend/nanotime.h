// A monotonic nanosecond clock, a sleep, a spin hint, a wrap-safe interval
// and a fixed-rate stepper whose record the caller owns.
#pragma once
#include <sched.h>
#include <time.h>

#include <cassert>
#include <cstdint>

// Paces a loop at a fixed rate on a monotonic clock. nanotime_step_init fills the caller's record
// once, then each nanotime_step waits until sleep_duration has passed since sleep_point, less the
// lateness carried in accumulated. The clock and sleep are function pointers in the record, so
// others can stand in for the ones here.
inline uint64_t nanotime_now(void) {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (uint64_t)ts.tv_sec * UINT64_C(1000000000) + (uint64_t)ts.tv_nsec;
}

// The monotonic clock counts ns directly, so it wraps only at the top.
inline uint64_t nanotime_now_max(void) { return UINT64_MAX; }

inline void nanotime_sleep(uint64_t ns) {
  if (ns < 100) {
    sched_yield();
    return;
  }
  // The timer's 100 ns granularity.
  ns = ns / 100 * 100;
  timespec ts{(time_t)(ns / UINT64_C(1000000000)), (long)(ns % UINT64_C(1000000000))};
  // A signal ends nanosleep early and leaves the remaining time in ts, so the loop sleeps only the
  // rest.
  while (nanosleep(&ts, &ts) != 0) {
  }
}

inline void nanotime_yield(void) {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Both ends must be at most max. With max 255, start 250 and end 4 the result is 5 + 4 + 1 = 10.
inline uint64_t nanotime_interval(uint64_t start, uint64_t end, uint64_t max) {
  assert(max > UINT64_C(0));
  assert(start <= max);
  assert(end <= max);
  return end >= start ? end - start : (max - start) + end + 1;
}

struct nanotime_step_data {
  uint64_t sleep_duration;
  uint64_t now_max;
  uint64_t (*now)(void);
  void (*sleep)(uint64_t ns);
  uint64_t overhead_max;
  uint64_t accumulated;
  uint64_t sleep_point;
};

inline void nanotime_step_init(nanotime_step_data *stepper, uint64_t sleep_duration, uint64_t now_max,
                               uint64_t (*now)(void), void (*sleep)(uint64_t)) {
  assert(stepper != NULL);
  assert(sleep_duration > UINT64_C(0));
  assert(now_max > UINT64_C(0));
  assert(now != NULL);
  assert(sleep != NULL);
  stepper->sleep_duration = sleep_duration;
  stepper->now_max = now_max;
  stepper->now = now;
  stepper->sleep = sleep;
  const uint64_t a = now();
  sleep(0);
  stepper->overhead_max = nanotime_interval(a, now(), now_max);
  stepper->accumulated = 0;
  stepper->sleep_point = now();
}

// True when it slept; false when the step was skipped so the caller catches up.
inline bool nanotime_step(nanotime_step_data *stepper) {
  assert(stepper != NULL);
  nanotime_step_data &s = *stepper;
  const uint64_t max = s.now_max;
  const uint64_t start = s.now();
  // More than 100 ms beyond a full step, the schedule restarts from now, so a long stall isn't
  // followed by a burst of skipped steps.
  if (nanotime_interval(s.sleep_point, start, max) > s.sleep_duration + UINT64_C(100000000)) {
    s.sleep_point = start;
    s.accumulated = 0;
  }
  // With a step of 16 and 20 accumulated, this call skips and leaves 4, so the next one aims at
  // 12.
  if (s.accumulated >= s.sleep_duration) {
    s.accumulated -= s.sleep_duration;
    return false;
  }
  const uint64_t target = s.sleep_duration - s.accumulated;
  auto since = [&] { return nanotime_interval(s.sleep_point, s.now(), max); };
  auto timed = [&](uint64_t ns) {
    const uint64_t a = s.now();
    s.sleep(ns);
    return nanotime_interval(a, s.now(), max);
  };
  // m is the longest 1 ms sleep measured so far; sleeping stops once another that long could pass
  // the target.
  for (uint64_t m = UINT64_C(1000000); since() + m < target;) {
    const uint64_t t = timed(UINT64_C(1000000));
    if (t > m) m = t;
  }
  const uint64_t sinceStart = nanotime_interval(start, s.now(), max);
  if (sinceStart < target) {
    uint64_t chunk = (target - sinceStart) / 16;
    uint64_t r = s.overhead_max;
    while (since() + r < target && chunk != 0) {
      r = s.overhead_max;
      while (r < s.sleep_duration && since() + r < target) {
        const uint64_t t = timed(chunk);
        if (t > r) r = t;
      }
      chunk /= 16;
    }
  }
  for (uint64_t r = s.overhead_max; since() + r < target;) {
    s.overhead_max = timed(0);
    if (s.overhead_max > r) r = s.overhead_max;
  }
  // The last stretch spins, since even a zero sleep might overshoot.
  while (since() < target) {
  }
  const uint64_t end = s.now();
  // Can't underflow, as the wait lasted at least sleep_duration minus accumulated.
  s.accumulated = nanotime_interval(s.sleep_point, end, max) + s.accumulated - s.sleep_duration;
  s.sleep_point = end;
  return true;
}
