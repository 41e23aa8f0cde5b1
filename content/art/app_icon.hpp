#pragma once

#include "content/art/raster.hpp"

namespace content {

// The game's icon, `size` pixels square: a car sliding out of a bend, its tyre marks behind it,
// on a dark rounded tile. Drawn in the tile's own units, so every size shows the same picture.
engine::rgba_image draw_app_icon(int size);

} // namespace content
