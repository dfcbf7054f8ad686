#pragma once
// Draws a skeleton's draw list with the gfx rasterizer. The canvas's current transform must map
// skeleton space (y up, world units) to pixels; callers concat the owner's placement first.
#include <string>

#include "engine/anim/DrawList.h"
#include "engine/gfx/Canvas.h"

namespace engine {

void DrawSkeleton(Canvas& canvas, const DrawList& list);

// Pictures named by picture attachments, loaded once from the assets folder (Assets::Resolve). A
// missing file logs once and the picture is skipped from then on. Main thread only.
const Image* FindSkeletonPicture(const std::string& path);
void ClearSkeletonPictures();

}  // namespace engine
