// The task queues: priority order, first in first run among equals, tasks
// made or destroyed while their queue runs, and a full queue.
#include <string>
#include <vector>

#include "e_test.h"
#include "e/sys_task.h"

using namespace QZ_NS;
using etest::ETest;

namespace e_sys_task_test {

struct Queue {
  alignas(8) u8 block[4096];
  SysTaskQueue *q;
  explicit Queue(u32 capacity) {
    EXPECT_LE(SysTaskQueue_GetArenaSize(capacity), sizeof block);
    q = SysTaskQueue_PlacementNew(capacity, block);
  }
};

std::vector<std::string> *sRan;
SysTaskQueue *sQueue;

// A task named by its data: runs, records its name and does what the name
// says: "make N" creates a task of priority N, "kill" destroys the task
// after it, "self" destroys itself and creates "late".
struct Named {
  std::string name;
  u32 makePriority;
  SysTask *victim;
};

void RunNamed(SysTask *task, void *data) {
  auto *n = static_cast<Named *>(data);
  sRan->push_back(n->name);
  if (n->makePriority) {
    static Named made{"made", 0, nullptr};
    SysTaskQueue_InsertTask(sQueue, RunNamed, &made, n->makePriority);
    n->makePriority = 0;
  }
  if (n->victim) {
    SysTask_Destroy(n->victim);
    n->victim = nullptr;
  }
  if (n->name == "self") {
    SysTask_Destroy(task);
    static Named late{"late", 0, nullptr};
    SysTaskQueue_InsertTask(sQueue, RunNamed, &late, 9);
  }
}

using Tasks = ETest;

TEST_F(Tasks, RunInPriorityOrderFirstInFirstRun) {
  Queue queue(8);
  std::vector<std::string> ran;
  sRan = &ran;
  Named a{"5a", 0, nullptr}, b{"1", 0, nullptr}, c{"5b", 0, nullptr}, d{"3", 0, nullptr};
  SysTaskQueue_InsertTask(queue.q, RunNamed, &a, 5);
  SysTaskQueue_InsertTask(queue.q, RunNamed, &b, 1);
  SysTaskQueue_InsertTask(queue.q, RunNamed, &c, 5);
  SysTaskQueue_InsertTask(queue.q, RunNamed, &d, 3);
  SysTaskQueue_RunTasks(queue.q);
  EXPECT_EQ(ran, (std::vector<std::string>{"1", "3", "5a", "5b"}));
}

// What a pass runs when a task makes or destroys tasks during it; the next
// pass runs every live task.
TEST_F(Tasks, TasksMadeOrDestroyedDuringAPass) {
  struct Case {
    const char *what;
    u32 makePriority;  // of the task the running one (priority 5) makes
    bool killNext, self;
    std::vector<std::string> first, second;
  } const kCases[] = {
      {"a later one made", 7, false, false, {"run", "after"}, {"run", "after", "made"}},
      {"an equal one made", 5, false, false, {"run", "after"}, {"run", "made", "after"}},
      {"an earlier one made", 2, false, false, {"run", "after"}, {"made", "run", "after"}},
      {"the next one destroyed", 0, true, false, {"run"}, {"run"}},
      {"itself destroyed, one made", 0, false, true, {"self", "after"}, {"after", "late"}},
  };
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.what);
    Queue queue(8);
    sQueue = queue.q;
    std::vector<std::string> ran;
    sRan = &ran;
    Named after{"after", 0, nullptr};
    Named run{c.self ? "self" : "run", c.makePriority, nullptr};
    SysTaskQueue_InsertTask(queue.q, RunNamed, &run, 5);
    SysTask *next = SysTaskQueue_InsertTask(queue.q, RunNamed, &after, 6);
    if (c.killNext) run.victim = next;
    SysTaskQueue_RunTasks(queue.q);
    EXPECT_EQ(ran, c.first);
    ran.clear();
    SysTaskQueue_RunTasks(queue.q);
    EXPECT_EQ(ran, c.second);
  }
}

TEST_F(Tasks, AFullQueueRefusesAndAFreedSlotIsReusedFirst) {
  Queue queue(3);
  Named n{"n", 0, nullptr};
  SysTask *t[3];
  for (SysTask *&x : t) ASSERT_NE(x = SysTaskQueue_InsertTask(queue.q, RunNamed, &n, 1), nullptr);
  EXPECT_EQ(SysTaskQueue_InsertTask(queue.q, RunNamed, &n, 1), nullptr);
  SysTask_Destroy(t[1]);
  SysTask_Destroy(t[1]);  // twice: the slot is left alone
  EXPECT_EQ(queue.q->used, 2u);
  EXPECT_EQ(SysTaskQueue_InsertTask(queue.q, RunNamed, &n, 1), t[1]);
  EXPECT_EQ(SysTaskQueue_InsertTask(queue.q, RunNamed, &n, 1), nullptr);
}

} // namespace e_sys_task_test
