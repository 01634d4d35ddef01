// Cases whose threads outlive them in the SDK's thread list (the task
// threads a start-up begins): the threads a case added are ended, taken out
// of the list and joined when it ends, so the next case finds the list as
// this one did and no host thread is left behind.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "os/os_thread.h"
#include "testsupport/seen.h"
#include "testsupport/wait.h"

class KeepsThreadList : public ::testing::Test {
 protected:
  void SetUp() override { before_ = Listed(); }
  void TearDown() override {
    std::vector<OS_Thread *> added;
    for (OS_Thread *t : Listed())
      if (t != &OSi_LauncherThread && t != &OSi_IdleThread && std::find(before_.begin(), before_.end(), t) == before_.end())
        added.push_back(t);
    for (OS_Thread *t : added) OS_DestroyThread(t);
    // A destroyed thread leaves at its next sleep; a case whose thread has
    // no host thread left (a reset's stop joined it) takes it out itself.
    for (OS_Thread *t : added) {
      EXPECT_TRUE(WaitUntil([t] { return Seen(t->started) == 2; })) << t->name << " still runs once destroyed";
      OS_JoinThread(t);
    }
  }

 private:
  static std::vector<OS_Thread *> Listed() {
    std::vector<OS_Thread *> v;
    for (OS_Thread *t = OS_GetThreadInfo()->list; t; t = t->next) v.push_back(t);
    return v;
  }
  std::vector<OS_Thread *> before_;
};
