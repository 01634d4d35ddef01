// The error screen's frame wait presses A for one frame when this countdown
// reaches 0 (net_ldata_err_test.cpp wraps the wait); -1 leaves the keys.
#pragma once
#include <functional>

namespace m2test {
extern int gErrScreenPressIn;
// Called at each of those frame waits, before the keys are set.
extern std::function<void()> gErrScreenOnWait;
}
