// The field's async processes: slots taken and given back, the overlay held
// while a process runs, updates in priority order, and the manager's free
// ending what is still running.
#include "m2_test.h"
#include "m2/field_async_proc.h"
#include "m2/ovl.h"

#include <string>

using namespace QZ_NS;
using m2test::M2Test;

// Its own scope: the cases of a test program compile in batches.
namespace field_async_proc_test {
namespace {

std::string gLog;

void Note(FieldAsyncProc *p, const char *what) {
  gLog += what;
  gLog += std::to_string(p->desc->priority);
  gLog += ' ';
}
void Init(FieldAsyncProc *p, Field *, void *work) {
  if (work) *(u32 *)work = 7;
  Note(p, "i");
}
void End(FieldAsyncProc *p, Field *, void *) { Note(p, "e"); }
void Update(FieldAsyncProc *p, Field *, void *work) {
  if (work) (*(u32 *)work)++;
  Note(p, "u");
}
void Draw(FieldAsyncProc *p, Field *, void *) { Note(p, "d"); }

class AsyncProc : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    QJL_OvlManagerInit(0, 20, 4, 4);
    gLog.clear();
  }
  static int Loaded(s32 id) {
    int n = 0;
    QJL_OvlSlot *l = QJL_OvlGetList(OVL_REGION_MAIN);
    for (u32 i = 0; i < QJL_OvlGetListCount(OVL_REGION_MAIN); i++) n += l[i].loaded && l[i].id == id;
    return n;
  }
};

TEST_F(AsyncProc, RunsInPriorityOrderAndEndsOnce) {
  const u32 before = QJL_HeapGetFreeSize(0);
  FieldAsyncProcManager *m = FieldAsyncProcManager_Create(&standInField_, 0, 4);
  FieldAsyncProcDesc late = {9, 4, Init, End, Update, Draw};
  FieldAsyncProcDesc early = {2, 0, Init, End, Update, Draw};
  FieldAsyncProc *a = FieldAsyncProcManager_AddProc(40, m, &late);
  FieldAsyncProc *b = FieldAsyncProcManager_AddProc(-1, m, &early);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Loaded(40), 1);
  EXPECT_EQ(*(u32 *)FieldAsyncProc_GetData(a), 7u);
  EXPECT_EQ(FieldAsyncProc_GetData(b), nullptr);
  FieldAsyncProcManager_Update(m);
  FieldAsyncProcManager_Draw(m);
  EXPECT_EQ(gLog, "i9 i2 u2 u9 d2 d9 ");
  EXPECT_EQ(*(u32 *)FieldAsyncProc_GetData(a), 8u);
  gLog.clear();
  FieldAsyncProc_End(a);
  EXPECT_EQ(Loaded(40), 0);
  FieldAsyncProc_End(a);  // the slot is free: nothing
  FieldAsyncProcManager_Update(m);
  EXPECT_EQ(gLog, "e9 u2 ");
  // The freed slot is taken again; the manager's free ends what still runs.
  gLog.clear();
  EXPECT_EQ(FieldAsyncProcManager_AddProc(-1, m, &late), a);
  FieldAsyncProcManager_Free(m);
  EXPECT_EQ(gLog, "i9 e9 e2 ");
  EXPECT_EQ(QJL_HeapGetFreeSize(0), before);
}

TEST_F(AsyncProc, AFullManagerLoadsAndAllocatesNothing) {
  FieldAsyncProcManager *m = FieldAsyncProcManager_Create(&standInField_, 0, 32);
  FieldAsyncProcDesc bare = {1, 0, nullptr, nullptr, nullptr, nullptr};
  for (int i = 0; i < 32; i++) ASSERT_NE(FieldAsyncProcManager_AddProc(-1, m, &bare), nullptr) << i;
  // Callbacks left out still hold their tasks and do nothing.
  FieldAsyncProcManager_Update(m);
  FieldAsyncProcManager_Draw(m);
  const u32 free = QJL_HeapGetFreeSize(0);
  FieldAsyncProcDesc worked = {1, 64, Init, nullptr, nullptr, nullptr};
  EXPECT_EQ(FieldAsyncProcManager_AddProc(41, m, &worked), nullptr);
  EXPECT_EQ(Loaded(41), 0);
  EXPECT_EQ(QJL_HeapGetFreeSize(0), free);
  EXPECT_EQ(gLog, "");
  FieldAsyncProcManager_Free(m);
}

} // namespace
}  // namespace field_async_proc_test
