#include "app/platform.h"

namespace sorvane {

// fontconfig already substitutes a Chinese font for every character that
// the desktop's interface font lacks, so the desktop's font stays.
void use_chinese_interface_font() {}

}  // namespace sorvane
