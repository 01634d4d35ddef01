// What the field task cases share: the field system's two heaps and a
// record over them, and one frame of it: the task stack, then the parent
// application or else the child, one step.
#pragma once
#include <cstring>

#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "voskel_fixture.h"

namespace ftest {

class FieldSystemTest : public VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    MakeField();
  }
  // The two heaps and the record; again after the heap system is reset.
  void MakeField() {
    ASSERT_TRUE(QZ_NS::Heap_Create(3, QZ_NS::HEAP_FIELD, 0x1C000));
    ASSERT_TRUE(QZ_NS::Heap_Create(3, QZ_NS::HEAP_FIELD_TASKS, 0x4000));
    fieldSystem_ = (QZ_NS::FieldSystem *)QZ_NS::Heap_Alloc(QZ_NS::HEAP_FIELD, sizeof(QZ_NS::FieldSystem));
    manager_ = (QZ_NS::FieldProcessManager *)QZ_NS::Heap_Alloc(QZ_NS::HEAP_FIELD, sizeof(QZ_NS::FieldProcessManager));
    std::memset(fieldSystem_, 0, sizeof *fieldSystem_);
    std::memset(manager_, 0, sizeof *manager_);
    fieldSystem_->processManager = manager_;
    fieldFree_ = QZ_NS::HeapExp_FndGetTotalFreeSize(QZ_NS::HEAP_FIELD);
    tasksFree_ = QZ_NS::HeapExp_FndGetTotalFreeSize(QZ_NS::HEAP_FIELD_TASKS);
  }
  // One frame; what the task stack answered.
  BOOL FieldFrame() {
    const BOOL ended = QZ_NS::FieldTask_Run(fieldSystem_);
    if (manager_->parent) {
      QZ_NS::ExecuteAndCleanupIfDone(&manager_->parent);
    } else if (manager_->child) {
      QZ_NS::ExecuteAndCleanupIfDone(&manager_->child);
    }
    frame_++;
    return ended;
  }
  // Both heaps hold what they held when the case began.
  bool HeapsBack() const {
    return QZ_NS::HeapExp_FndGetTotalFreeSize(QZ_NS::HEAP_FIELD) == fieldFree_ &&
           QZ_NS::HeapExp_FndGetTotalFreeSize(QZ_NS::HEAP_FIELD_TASKS) == tasksFree_;
  }
  QZ_NS::FieldSystem *fieldSystem_ = nullptr;
  QZ_NS::FieldProcessManager *manager_ = nullptr;
  u32 frame_ = 1;  // the frame the next FieldFrame runs
  u32 fieldFree_ = 0, tasksFree_ = 0;
};

} // namespace ftest
