// The picture loader.
#include <cstdint>
#include <span>

#include "engine/base/Log.h"
#include "engine/gfx/Image.h"

// Decodes the input as a PNG and reads the last pixel of any image it gets.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::log::SetQuiet(true), true);
  (void)quiet;
  engine::Image img = engine::Image::DecodePng(std::span<const uint8_t>(data, size), "fuzz.png");
  // A zero size would ask for pixel -1.
  if (!img.Empty()) (void)img.Get(img.Width() - 1, img.Height() - 1);
  return 0;
}
