// The work that drops leave behind: it runs from the event loop, never
// inside the drop, one piece at a time and in the order of the drops, also
// when a piece waits in a nested event loop (a message box).
#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/controls/drop_queue.h"

namespace sorvane {
namespace {

TEST(DropQueue, WorkRunsFromTheEventLoopInTheOrderAdded) {
  QObject context;
  DropQueue queue(context, std::chrono::milliseconds(0));
  std::vector<std::string> ran;
  queue.add([&] { ran.push_back("first"); });
  queue.add([&] { ran.push_back("second"); });
  EXPECT_TRUE(ran.empty()) << "nothing runs inside the drop";
  EXPECT_EQ(queue.waiting(), 2u);
  QCoreApplication::processEvents();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(queue.waiting(), 0u);
  QCoreApplication::processEvents();
  EXPECT_EQ(ran.size(), 2u) << "nothing runs twice";
}

// The first piece shows a message: a nested event loop, during which a
// second drop arrives. The second is taken after the first has finished,
// not inside its message; a third, added after both, comes last.
TEST(DropQueue, ADropDuringAMessageOfTheOneBeforeWaitsForIt) {
  QObject context;
  DropQueue queue(context, std::chrono::milliseconds(0));
  std::vector<std::string> ran;
  queue.add([&] {
    ran.push_back("first begins");
    queue.add([&] { ran.push_back("second"); });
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
  });
  QCoreApplication::processEvents();
  queue.add([&] { ran.push_back("third"); });
  QCoreApplication::processEvents();
  EXPECT_EQ(ran, (std::vector<std::string>{"first begins", "first ends", "second", "third"}));
}

// With a settle time each piece waits that long after its own drop, and
// the pieces still run in order.
TEST(DropQueue, EachPieceWaitsItsSettleTimeAfterItsDrop) {
  QObject context;
  const std::chrono::milliseconds settle(40);
  DropQueue queue(context, settle);
  using Clock = std::chrono::steady_clock;
  std::vector<std::pair<std::string, Clock::duration>> ran;
  const Clock::time_point first_added = Clock::now();
  queue.add([&] { ran.push_back({"first", Clock::now() - first_added}); });
  QCoreApplication::processEvents();
  EXPECT_TRUE(ran.empty());
  const Clock::time_point second_added = Clock::now();
  queue.add([&] { ran.push_back({"second", Clock::now() - second_added}); });
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
  while (ran.size() < 2 && Clock::now() < deadline)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  ASSERT_EQ(ran.size(), 2u);
  EXPECT_EQ(ran[0].first, "first");
  EXPECT_EQ(ran[1].first, "second");
  EXPECT_GE(ran[0].second, settle);
  EXPECT_GE(ran[1].second, settle);
}

TEST(DropQueue, WorkLeftWhenItsWindowGoesIsDroppedWithIt) {
  auto context = std::make_unique<QObject>();
  auto queue = std::make_unique<DropQueue>(*context, std::chrono::milliseconds(0));
  bool ran = false;
  queue->add([&] { ran = true; });
  queue.reset();
  context.reset();
  QCoreApplication::processEvents();
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace sorvane
