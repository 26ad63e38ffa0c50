// The work that drops leave behind: it runs from the event loop, never
// inside the drop, one piece at a time and in the order of the drops, also
// when a piece waits in a nested event loop (a message box).
#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/controls/drop_queue.h"

namespace sorvane {
namespace {

TEST(DropQueue, WorkRunsFromTheEventLoopInTheOrderAdded) {
  QObject context;
  DropQueue queue(context);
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
  DropQueue queue(context);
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

TEST(DropQueue, WorkLeftWhenItsWindowGoesIsDroppedWithIt) {
  auto context = std::make_unique<QObject>();
  auto queue = std::make_unique<DropQueue>(*context);
  bool ran = false;
  queue->add([&] { ran = true; });
  queue.reset();
  context.reset();
  QCoreApplication::processEvents();
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace sorvane
