// The mail viewer as the mail application runs it over the field: the
// viewer's record while it waits for the player's keys, else null.
#pragma once
#include "f/application.h"
#include "f/field_system.h"
#include "f/mail_app.h"
#include "f/mail_viewer.h"

namespace ftest {

inline QZ_NS::MailViewer *WaitingMailViewer(QZ_NS::FieldSystem *fs) {
  using namespace QZ_NS;
  if (!fs || !fs->processManager) return nullptr;
  ApplicationManager *child = fs->processManager->child;
  if (!child || child->appTemplate.init != MailApp_Init || child->state != 2 || !child->data) return nullptr;
  ApplicationManager *viewer = ((MailApp *)child->data)->subApplication;
  if (!viewer || viewer->appTemplate.init != MailViewer_Init || viewer->state != 2 || !viewer->data) return nullptr;
  MailViewer *v = (MailViewer *)viewer->data;
  return v->state == 3 ? v : nullptr;
}

}  // namespace ftest
