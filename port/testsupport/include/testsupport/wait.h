// Waiting for a condition another thread or process makes true.
#pragma once
#include <functional>

// Polls `done` about once a millisecond until it holds. False when it still
// fails after `limitMs`: a guard against a hang, never a measure of time.
bool WaitUntil(const std::function<bool()> &done, int limitMs = 20000);
