#pragma once
// The program's icon, drawn by the program: a two-leaf sprout on a mound of soil.
#include "host/canvas.h"

namespace sproutle::host {

Image drawProgramIcon(int sizePixels);

}  // namespace sproutle::host
