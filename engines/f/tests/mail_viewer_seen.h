// The mail viewer as the mail application runs it over the field: the
// viewer's record while it waits for the player's keys, else null; the
// sentence editor it opens, and when that has settled.
#pragma once
#include <utility>
#include <vector>

#include "f/application.h"
#include "f/easy_chat_editor.h"
#include "f/field_system.h"
#include "f/mail_app.h"
#include "f/mail_viewer.h"

namespace ftest {

// The mail application's screen of this kind while its main step runs.
inline void *MailScreen(QZ_NS::FieldSystem *fs, int (*init)(QZ_NS::ApplicationManager *, int *)) {
  using namespace QZ_NS;
  if (!fs || !fs->processManager) return nullptr;
  ApplicationManager *child = fs->processManager->child;
  if (!child || child->appTemplate.init != MailApp_Init || child->state != 2 || !child->data) return nullptr;
  ApplicationManager *sub = ((MailApp *)child->data)->subApplication;
  if (!sub || sub->appTemplate.init != init || sub->state != 2) return nullptr;
  return sub->data;
}

inline QZ_NS::MailViewer *WaitingMailViewer(QZ_NS::FieldSystem *fs) {
  auto *v = (QZ_NS::MailViewer *)MailScreen(fs, QZ_NS::MailViewer_Init);
  return v && v->state == 3 ? v : nullptr;
}

inline QZ_NS::EasyChatApp *RunningMailEditor(QZ_NS::FieldSystem *fs) {
  return (QZ_NS::EasyChatApp *)MailScreen(fs, QZ_NS::EasyChat_Init);
}

// The viewer takes a key in its handlers, in a question once it is asked.
inline bool MailViewerReady(const QZ_NS::MailViewer *v) {
  if (v->handler == QZ_NS::MAIL_VIEWER_HANDLER_QUIT) return v->handlerStep == 2;
  if (v->handler == QZ_NS::MAIL_VIEWER_HANDLER_CONFIRM_EMPTY) return v->handlerStep == 1;
  return true;
}

// The editor has settled once its states stayed the same for three frames
// with its display idle; asked once a frame.
struct EditorSettling {
  QZ_NS::EasyChatStateFunc lastMain = nullptr, lastTask = nullptr;
  u32 lastMainState = ~0u, lastTaskState = ~0u, still = 0;
  bool Settled(const QZ_NS::EasyChatApp *e) {
    const bool same = e->mainFunc == lastMain && e->mainState == lastMainState && e->taskFunc == lastTask &&
                      e->taskState == lastTaskState;
    lastMain = e->mainFunc, lastMainState = e->mainState, lastTask = e->taskFunc, lastTaskState = e->taskState;
    still = same && QZ_NS::EasyChatDisplay_IsIdle(e->display) ? still + 1 : 0;
    if (still < 3) return false;
    still = 0;
    return true;
  }
};

// The player writing a mail: each key given once the viewer waits for one
// ('v') or the editor has settled ('e'), a frame without keys after each.
class MailWriter {
 public:
  explicit MailWriter(std::vector<std::pair<char, u32>> steps) : steps_(std::move(steps)) {}
  u32 Play(QZ_NS::FieldSystem *fs) {
    if (released_) return released_ = false, 0u;
    if (next_ >= steps_.size()) return 0;
    const auto [who, keys] = steps_[next_];
    QZ_NS::EasyChatApp *e = RunningMailEditor(fs);
    const QZ_NS::MailViewer *v = WaitingMailViewer(fs);
    const bool ready = who == 'v' ? v && MailViewerReady(v) : e && settling_.Settled(e);
    if (!ready) return 0;
    next_++;
    released_ = true;
    return keys;
  }
  bool Done() const { return next_ == steps_.size(); }

 private:
  std::vector<std::pair<char, u32>> steps_;
  size_t next_ = 0;
  bool released_ = false;
  EditorSettling settling_;
};

}  // namespace ftest
