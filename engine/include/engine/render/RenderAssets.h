#pragma once
// Pictures and fonts from the assets folder, loaded once per path and shared. A file that cannot be
// read logs one error naming it (once per path) and gives an empty picture / an unloaded font, which
// draw nothing.
#include <memory>
#include <string_view>

#include "engine/gfx/Font.h"
#include "engine/gfx/Image.h"

namespace engine {

// "Pictures/Hint.png" or "Pictures/Hint" (".png" is added when the path has no extension). Never null.
std::shared_ptr<const Image> LoadPicture(std::string_view assetPath);
// "fonts/DejaVuSans.ttf". Never null. A font that cannot be used logs one error and falls back to
// another bundled font (DejaVu Sans or its bold cut).
std::shared_ptr<Font> LoadFont(std::string_view assetPath);
// Drops the caches (tests that change the assets folder).
void ClearRenderAssetCache();

}  // namespace engine
