#include "app/controls/drop_queue.h"

#include <utility>

#include <QMetaObject>
#include <QObject>

namespace sorvane {

void DropQueue::add(std::function<void()> work) {
  waiting_.push_back(std::move(work));
  QMetaObject::invokeMethod(&context_, [this] { run_waiting(); }, Qt::QueuedConnection);
}

void DropQueue::run_waiting() {
  // Called again from a nested event loop of the piece that runs now: the
  // outer call goes on with the next piece once that one has finished.
  if (running_) return;
  running_ = true;
  while (!waiting_.empty()) {
    std::function<void()> work = std::move(waiting_.front());
    waiting_.pop_front();
    if (work) work();
  }
  running_ = false;
}

}  // namespace sorvane
