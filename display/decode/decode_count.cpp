/*
 * Counts, process-wide, how many picture decodes have started; each decoder bumps it and callers
 * read it.
 */
#include "display/decode/decode_count.h"

#include <atomic>

namespace sorvane {

namespace {
std::atomic<std::uint64_t> started{0};
}  // namespace

std::uint64_t decodes_started() noexcept { return started.load(std::memory_order_relaxed); }

// Relaxed ordering keeps the count exact but orders no other memory around it.
void count_decode() noexcept { started.fetch_add(1, std::memory_order_relaxed); }

}  // namespace sorvane
