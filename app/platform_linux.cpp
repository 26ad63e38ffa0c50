#include "app/platform.h"

#include <malloc.h>

namespace sorvane {

// fontconfig already substitutes a Chinese font for every character that
// the desktop's interface font lacks, so the desktop's font stays.
void use_chinese_interface_font() {}

// glibc maps a block of its own for an allocation above a threshold and
// unmaps it when it is freed; but the threshold rises with every such
// block freed (up to 32 MB), after which pictures come from the heap, whose
// freed middle stays with the process. A fixed threshold of 1 MiB keeps
// every picture in a mapping of its own.
void return_large_blocks_when_freed() { mallopt(M_MMAP_THRESHOLD, 1 << 20); }

}  // namespace sorvane
