#pragma once

#include "engine/render/PixelImage.h"

namespace game::content {

// The desktop window's icon: a gold blade across a blue rounded square, `size` pixels square.
engine::PixelImage BuildWindowIcon(int size);

}  // namespace game::content
