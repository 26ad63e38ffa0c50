#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>

class QObject;
class QThread;

namespace sorvane {

// The work that drops leave behind. A drop only copies out what it needs and
// returns, so that the program it came from gets its drag back at once. The
// rest comes afterwards, one drop at a time and in the order the drops came,
// in two parts:
//  - `Prepare` runs on a worker thread: it reads and decodes, and touches
//    nothing but what it owns. Meanwhile this thread keeps serving its event
//    loop (the window repaints, and on Windows the other program's
//    DoDragDrop is answered).
//  - The `Finish` it returns runs on the context's thread from the event
//    loop: it changes the window or tells the user. A Finish that waits on
//    a message box runs a nested event loop; the drops that arrive
//    meanwhile wait until it has returned, and none is lost or taken twice.
class DropQueue {
 public:
  using Finish = std::function<void()>;
  using Prepare = std::function<Finish()>;

  // How long a drop waits before its Prepare starts. On Windows the other
  // program's DoDragDrop, after the window's Drop has returned, still calls
  // into this thread once (it lets go of the window's drop target) and
  // returns only when that call has been served (measured under wine: within
  // 100 ms). The wait lets that call come first, so that the drag has ended
  // before a message shows; as Prepare runs on a worker, a later call is
  // still served at once. On X11 the drag is handed back when the drop
  // returns, and nothing waits.
  static const std::chrono::milliseconds kSettleAfterDrop;

  // The Finish parts run on `context`'s thread; what is still queued when
  // the queue goes is dropped with it.
  explicit DropQueue(QObject& context, std::chrono::milliseconds settle = kSettleAfterDrop);
  ~DropQueue();
  DropQueue(const DropQueue&) = delete;
  DropQueue& operator=(const DropQueue&) = delete;

  // Queues a drop's work behind what is queued already; nothing of it runs
  // inside this call.
  void add(Prepare prepare);

  // Drops added whose Finish has not yet returned.
  std::size_t waiting() const { return waiting_.size() + (busy_ ? 1 : 0); }

 private:
  using Clock = std::chrono::steady_clock;
  struct Piece {
    Clock::time_point ready;
    Prepare prepare;
  };

  void start_next();
  void start_later(std::chrono::milliseconds delay);
  void finish(Finish finish);

  QObject& context_;
  std::chrono::milliseconds settle_;
  std::deque<Piece> waiting_;
  bool busy_ = false;  // a piece is being prepared or finished
  std::unique_ptr<QThread> worker_;
  // Callbacks posted to the event loop hold it weakly: one that arrives
  // after the queue has gone does nothing.
  std::shared_ptr<DropQueue*> self_;
};

}  // namespace sorvane
