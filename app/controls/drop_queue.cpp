#include "app/controls/drop_queue.h"

#include <algorithm>
#include <utility>

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <QtGlobal>

namespace sorvane {

#if defined(Q_OS_WIN)
const std::chrono::milliseconds DropQueue::kSettleAfterDrop{150};
#else
const std::chrono::milliseconds DropQueue::kSettleAfterDrop{0};
#endif

DropQueue::DropQueue(QObject& context, std::chrono::milliseconds settle)
    : context_(context), settle_(settle), self_(std::make_shared<DropQueue*>(this)) {}

DropQueue::~DropQueue() {
  // The worker's Finish was posted to the context and goes unrun: its hold
  // on this queue has expired by then.
  *self_ = nullptr;
  if (worker_) worker_->wait();
}

void DropQueue::add(Prepare prepare) {
  waiting_.push_back({Clock::now() + settle_, std::move(prepare)});
  start_later(settle_);
}

void DropQueue::start_later(std::chrono::milliseconds delay) {
  std::weak_ptr<DropQueue*> self = self_;
  auto start = [self] {
    if (const auto queue = self.lock(); queue && *queue) (*queue)->start_next();
  };
  if (delay.count() <= 0)
    QMetaObject::invokeMethod(&context_, start, Qt::QueuedConnection);
  else
    QTimer::singleShot(delay, &context_, start);
}

void DropQueue::start_next() {
  // Called again from a nested event loop of the Finish that runs now: the
  // next piece starts once that one has returned.
  if (busy_ || waiting_.empty()) return;
  const Clock::time_point now = Clock::now();
  if (waiting_.front().ready > now) {
    // A timer may fire a little early: look again when the piece is due.
    const auto due =
        std::chrono::ceil<std::chrono::milliseconds>(waiting_.front().ready - now);
    start_later(std::max(due, std::chrono::milliseconds(1)));
    return;
  }
  busy_ = true;
  Prepare prepare = std::move(waiting_.front().prepare);
  waiting_.pop_front();
  std::weak_ptr<DropQueue*> self = self_;
  QObject* const context = &context_;
  worker_.reset(QThread::create([self, context, prepare = std::move(prepare)] {
    Finish finish;
    try {
      if (prepare) finish = prepare();
    } catch (...) {
      // Work that could not even be prepared leaves the window as it was.
      finish = nullptr;
    }
    QMetaObject::invokeMethod(
        context,
        [self, finish = std::move(finish)]() mutable {
          if (const auto queue = self.lock(); queue && *queue) (*queue)->finish(std::move(finish));
        },
        Qt::QueuedConnection);
  }));
  worker_->start();
}

void DropQueue::finish(Finish finish) {
  // The worker posted this as its last act; it is ending, if not gone.
  if (worker_) {
    worker_->wait();
    worker_.reset();
  }
  // A Finish that waits on a message box may outlive the queue (its window
  // closed meanwhile): then nothing here is touched again.
  const std::shared_ptr<DropQueue*> alive = self_;
  if (finish) finish();
  if (*alive == nullptr) return;
  busy_ = false;
  start_next();
}

}  // namespace sorvane
