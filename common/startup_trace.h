#pragma once

// An opt-in trace of the start path, for finding where start-up time goes.
// With the environment variable SORVANE_STARTUP_TRACE set to a non-empty
// value, every step writes one line to standard error,
//
//   sorvane start-up:   12.345 ms  (+1.234 ms)  window shown
//
// giving the time since main began and since the step before. The trace
// ends with the step given to finish(); later steps, and every step of a
// process without the variable, print nothing and cost one test of a flag.
//
// Plain C++ so that the Qt-free libraries can name their steps too. Not
// thread-safe: like everything on the start path it runs on the one thread.

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace sorvane::startup_trace {

namespace detail {

struct State {
  bool on = false;
  std::chrono::steady_clock::time_point start;
  std::chrono::steady_clock::time_point last;
};

inline State& state() noexcept {
  static State s = [] {
    State fresh;
    const char* value = std::getenv("SORVANE_STARTUP_TRACE");
    fresh.on = value != nullptr && *value != '\0';
    fresh.start = fresh.last = std::chrono::steady_clock::now();
    return fresh;
  }();
  return s;
}

inline double milliseconds(std::chrono::steady_clock::duration d) noexcept {
  return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace detail

// Starts the clock; main calls it first. (Any first step starts it too.)
inline void begin() noexcept { detail::state(); }

// Whether steps are printed now.
inline bool enabled() noexcept { return detail::state().on; }

// Records that the named step has just ended.
inline void step(const char* what) noexcept {
  detail::State& s = detail::state();
  if (!s.on) return;
  const auto now = std::chrono::steady_clock::now();
  std::fprintf(stderr, "sorvane start-up: %9.3f ms  (+%.3f ms)  %s\n",
               detail::milliseconds(now - s.start), detail::milliseconds(now - s.last), what);
  std::fflush(stderr);
  s.last = now;
}

// The last step: printed like any other, after which the trace is silent.
inline void finish(const char* what) noexcept {
  step(what);
  detail::state().on = false;
}

}  // namespace sorvane::startup_trace
