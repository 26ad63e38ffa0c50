#pragma once

#include <cstddef>
#include <deque>
#include <functional>

class QObject;

namespace sorvane {

// The work that drops leave behind. A drop only copies out what it needs and
// returns, so that the program it came from gets its drag back at once; the
// work of taking it in runs afterwards from the event loop, one piece at a
// time and in the order the drops came. A piece that waits on a message
// box runs a nested event loop: the drops that arrive meanwhile wait until
// it has finished, and none is lost or taken twice.
class DropQueue {
 public:
  // The work runs on `context`'s thread; queued work is dropped with it.
  explicit DropQueue(QObject& context) : context_(context) {}
  DropQueue(const DropQueue&) = delete;
  DropQueue& operator=(const DropQueue&) = delete;

  // Queues `work` behind what is queued already; it runs once control is
  // back in an event loop, never inside this call.
  void add(std::function<void()> work);

  // Pieces added and not yet started.
  std::size_t waiting() const { return waiting_.size(); }

 private:
  void run_waiting();

  QObject& context_;
  std::deque<std::function<void()>> waiting_;
  bool running_ = false;
};

}  // namespace sorvane
