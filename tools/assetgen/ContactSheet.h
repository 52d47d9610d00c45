#pragma once

#include "tools/assetgen/LibraryWriter.h"

namespace assetgen {

// A review picture of a library: every symbol on its first frame, scaled into a cell with its name under it.
Surface contactSheet(Painter& painter, const LibraryWriter& writer);

} // namespace assetgen
