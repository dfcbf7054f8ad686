// The sound loader.
#include <cstdint>
#include <span>

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"

// Hands the input bytes to the WAV reader and drops the result; only getting through the call
// matters.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::log::SetQuiet(true), true);
  (void)quiet;
  std::span<const uint8_t> bytes(data, size);
  engine::AudioClip::FromWavBytes(bytes, "fuzz.wav");
  return 0;
}
