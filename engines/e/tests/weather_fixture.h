// A weather's work record on heap 4 whose 64 objects each own a sprite
// record of their own (drawn by no list), over a field system with only
// its fog, the main task queue set up for the kinds' tasks.
#pragma once
#include <cstring>

#include "e/field_map.h"
#include "e/field_system.h"
#include "e/fog.h"
#include "e/heap.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/weather.h"
#include "e_test.h"

namespace etest {

class WeatherWorkTest : public HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    ASSERT_TRUE(QZ_NS::Heap_Create(3, QZ_NS::HEAP_FIELD_MAP, 0x10000));
    using namespace QZ_NS;
    gSystem.mainQueue = SysTaskQueue_PlacementNew(16, Heap_Alloc(HEAP_FIELD_MAP, SysTaskQueue_GetArenaSize(16)));
    std::memset(sprites_, 0, sizeof sprites_);
    std::memset(&fs_, 0, sizeof fs_);
    fs_.fog = Fog_New();
    system_.fieldSystem = &fs_;
    if ((work_ = static_cast<WeatherWork *>(Heap_Alloc(HEAP_FIELD_MAP, sizeof(WeatherWork)))) == nullptr)
      FAIL() << "no work record";
    std::memset(work_, 0, sizeof *work_);
    work_->system = &system_, work_->list.next = work_->list.prev = &work_->list;
    slot_ = {WEATHER_NO_SPRITES, -1, 0, work_, nullptr, WEATHER_SLOT_RUNNING, 0, nullptr, nullptr};
    work_->descriptor = &slot_;
    for (u32 i = 0; i < WEATHER_OBJECTS; i++) {
      work_->objects[i].sprite = &sprites_[i];
      sprites_[i].cellAnim.cell.animCtrl.pAnimSequence = &sequence_;
      sprites_[i].cellAnim.cell.animCtrl.pActiveCurrent = &frames_[0];
    }
  }
  // The animation frame a kind showed the object's sprite at (-1: none).
  s32 ShownFrame(u32 object) const {
    const G2dAnimFrame *at = sprites_[object].cellAnim.cell.animCtrl.pCurrent;
    return at ? (s32)(at - frames_) : -1;
  }
  // The kind's own work record, cleared, and its state and fog flag.
  void Kind(QZ_NS::SysTaskFunc task, u16 state) {
    using namespace QZ_NS;
    const u32 size = WeatherKind_WorkSize(task);
    work_->kindWork = size ? Heap_Alloc(HEAP_FIELD_MAP, size) : nullptr;
    if (size) std::memset(work_->kindWork, 0, size);
    work_->state = state, work_->fogFlag = 1, work_->request = 0;
  }
  s32 Live() const {
    s32 n = 0;
    for (const QZ_NS::WeatherObject *o = work_->list.next; o != &work_->list; o = o->next) n++;
    return n;
  }
  static inline QZ_NS::WeatherWork *work_ = nullptr;
  QZ_NS::FieldSystem fs_;
  QZ_NS::WeatherSystem system_{};
  QZ_NS::WeatherDescriptor slot_{};
  QZ_NS::Sprite sprites_[QZ_NS::WEATHER_OBJECTS];
  // Twenty frames that show nothing: a frame set is only remembered.
  static inline G2dAnimFrame frames_[20] = {};
  static inline G2dAnimSequence sequence_ = {20, 0, 0, 0, frames_};
};

} // namespace etest
