// The work that drops leave behind: prepared on a worker thread, finished
// from the event loop, never inside the drop, one drop at a time and in the
// order of the drops, also when a Finish waits in a nested event loop (a
// message box).
#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/controls/drop_queue.h"

namespace sorvane {
namespace {

using Clock = std::chrono::steady_clock;
using Finish = DropQueue::Finish;

// Serves the event loop until the queue has finished every drop, or ten
// seconds have passed.
void take_in(const DropQueue& queue) {
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
  while (queue.waiting() > 0 && Clock::now() < deadline)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

TEST(DropQueue, PreparedOnAWorkerFinishedHereInTheOrderAdded) {
  QObject context;
  DropQueue queue(context, std::chrono::milliseconds(0));
  std::vector<std::string> finished;
  std::vector<bool> prepared_here;
  auto piece = [&](std::string name) {
    return [&, name]() -> Finish {
      prepared_here.push_back(QThread::currentThread() == context.thread());
      return [&, name] {
        EXPECT_EQ(QThread::currentThread(), context.thread());
        finished.push_back(name);
      };
    };
  };
  queue.add(piece("first"));
  queue.add(piece("second"));
  EXPECT_TRUE(finished.empty()) << "nothing runs inside the drop";
  EXPECT_EQ(queue.waiting(), 2u);
  take_in(queue);
  EXPECT_EQ(finished, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(prepared_here, (std::vector<bool>{false, false}));
  EXPECT_EQ(queue.waiting(), 0u);
  QCoreApplication::processEvents();
  EXPECT_EQ(finished.size(), 2u) << "nothing runs twice";
}

// While a drop is prepared (a 4K picture decoded), this thread goes on
// serving its event loop: here the preparation cannot end before the event
// loop has run a timer.
TEST(DropQueue, TheEventLoopRunsWhileADropIsPrepared) {
  QObject context;
  DropQueue queue(context, std::chrono::milliseconds(0));
  std::atomic<bool> loop_ran{false};
  bool finished = false;
  queue.add([&]() -> Finish {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    while (!loop_ran && Clock::now() < deadline) QThread::msleep(1);
    return [&] { finished = true; };
  });
  QTimer::singleShot(20, &context, [&] { loop_ran = true; });
  take_in(queue);
  EXPECT_TRUE(loop_ran);
  EXPECT_TRUE(finished);
}

// The first Finish shows a message: a nested event loop, during which a
// second drop arrives. The second is taken after the first has finished,
// not inside its message; a third, added after both, comes last.
TEST(DropQueue, ADropDuringAMessageOfTheOneBeforeWaitsForIt) {
  QObject context;
  DropQueue queue(context, std::chrono::milliseconds(0));
  std::vector<std::string> ran;
  auto simple = [&](std::string name) {
    return [&, name]() -> Finish { return [&, name] { ran.push_back(name); }; };
  };
  queue.add([&]() -> Finish {
    return [&] {
      ran.push_back("first begins");
      queue.add(simple("second"));
      QEventLoop message;
      // The message stays open over several turns of its loop.
      int turns = 0;
      QTimer ticks;
      QObject::connect(&ticks, &QTimer::timeout, [&] {
        if (++turns == 5) message.quit();
      });
      ticks.start(0);
      message.exec();
      ran.push_back("first ends");
    };
  });
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
  while (ran.empty() && Clock::now() < deadline)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  queue.add(simple("third"));
  take_in(queue);
  EXPECT_EQ(ran, (std::vector<std::string>{"first begins", "first ends", "second", "third"}));
}

// With a settle time each drop waits that long before it is prepared, and
// the drops still finish in order.
TEST(DropQueue, EachDropWaitsItsSettleTimeBeforeItIsPrepared) {
  QObject context;
  const std::chrono::milliseconds settle(40);
  DropQueue queue(context, settle);
  std::vector<std::pair<std::string, Clock::duration>> prepared;
  std::vector<std::string> finished;
  auto piece = [&](std::string name, Clock::time_point added) {
    return [&, name, added]() -> Finish {
      prepared.push_back({name, Clock::now() - added});
      return [&, name] { finished.push_back(name); };
    };
  };
  queue.add(piece("first", Clock::now()));
  QCoreApplication::processEvents();
  queue.add(piece("second", Clock::now()));
  take_in(queue);
  ASSERT_EQ(prepared.size(), 2u);
  EXPECT_EQ(finished, (std::vector<std::string>{"first", "second"}));
  EXPECT_GE(prepared[0].second, settle);
  EXPECT_GE(prepared[1].second, settle);
}

// A window that closes while its drops are queued, or one is prepared,
// takes them with it: no Finish runs after it has gone.
TEST(DropQueue, WorkLeftWhenItsWindowGoesIsDroppedWithIt) {
  auto context = std::make_unique<QObject>();
  auto queue = std::make_unique<DropQueue>(*context, std::chrono::milliseconds(0));
  std::atomic<bool> preparing{false};
  bool finished = false;
  queue->add([&]() -> Finish {
    preparing = true;
    QThread::msleep(50);
    return [&] { finished = true; };
  });
  queue->add([&]() -> Finish { return [&] { finished = true; }; });
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
  while (!preparing && Clock::now() < deadline)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  ASSERT_TRUE(preparing);
  queue.reset();  // waits for the worker
  QCoreApplication::processEvents();
  context.reset();
  QCoreApplication::processEvents();
  EXPECT_FALSE(finished);
}

}  // namespace
}  // namespace sorvane
