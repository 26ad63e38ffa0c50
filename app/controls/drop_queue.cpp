#include "app/controls/drop_queue.h"

#include <algorithm>
#include <utility>

#include <QMetaObject>
#include <QObject>
#include <QTimer>
#include <QtGlobal>

namespace sorvane {

#if defined(Q_OS_WIN)
const std::chrono::milliseconds DropQueue::kSettleAfterDrop{150};
#else
const std::chrono::milliseconds DropQueue::kSettleAfterDrop{0};
#endif

void DropQueue::add(std::function<void()> work) {
  waiting_.push_back({Clock::now() + settle_, std::move(work)});
  if (settle_.count() == 0)
    QMetaObject::invokeMethod(&context_, [this] { run_waiting(); }, Qt::QueuedConnection);
  else
    QTimer::singleShot(settle_, &context_, [this] { run_waiting(); });
}

void DropQueue::run_waiting() {
  // Called again from a nested event loop of the piece that runs now: the
  // outer call goes on with the next piece once that one has finished.
  if (running_) return;
  running_ = true;
  // A piece whose time has not come yet is left to its own timer, and so
  // is every piece behind it.
  while (!waiting_.empty() && waiting_.front().ready <= Clock::now()) {
    std::function<void()> work = std::move(waiting_.front().work);
    waiting_.pop_front();
    if (work) work();
  }
  running_ = false;
  // A timer may fire a little early: look again when the next piece is due.
  if (!waiting_.empty()) {
    const auto due = std::chrono::ceil<std::chrono::milliseconds>(waiting_.front().ready -
                                                                  Clock::now());
    QTimer::singleShot(std::max(due, std::chrono::milliseconds(1)), &context_,
                       [this] { run_waiting(); });
  }
}

}  // namespace sorvane
