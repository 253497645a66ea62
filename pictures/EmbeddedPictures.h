#pragma once

#include "Picture.h"

// The pictures carried inside the executable.
namespace EmbeddedPictures {

Picture task(int number);   // 1 to 10
Picture digit(int digit);   // 0 to 9: a seven-segment glyph
Picture mascot();

} // namespace EmbeddedPictures
