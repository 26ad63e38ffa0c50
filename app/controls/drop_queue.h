#pragma once

#include <chrono>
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
  // How long a piece waits after its drop before it may start. On Windows
  // the other program's DoDragDrop, after the window's Drop has returned,
  // still calls into this thread once (it lets go of the window's drop
  // target) and returns only when that call has been served: a piece that
  // kept the thread busy before then would hold the drag after all
  // (measured under wine: that call comes within 100 ms). On X11 the drag
  // is handed back when the drop returns, and nothing waits.
  static const std::chrono::milliseconds kSettleAfterDrop;

  // The work runs on `context`'s thread; queued work is dropped with it.
  explicit DropQueue(QObject& context, std::chrono::milliseconds settle = kSettleAfterDrop)
      : context_(context), settle_(settle) {}
  DropQueue(const DropQueue&) = delete;
  DropQueue& operator=(const DropQueue&) = delete;

  // Queues `work` behind what is queued already; it runs once control is
  // back in an event loop and its settle time has passed, never inside this
  // call.
  void add(std::function<void()> work);

  // Pieces added and not yet started.
  std::size_t waiting() const { return waiting_.size(); }

 private:
  using Clock = std::chrono::steady_clock;
  struct Piece {
    Clock::time_point ready;
    std::function<void()> work;
  };

  void run_waiting();

  QObject& context_;
  std::chrono::milliseconds settle_;
  std::deque<Piece> waiting_;
  bool running_ = false;
};

}  // namespace sorvane
