#pragma once
// The sound output: pulls frames from an AudioMixer on its own thread. Game-visible audio state
// never depends on which device runs (or whether one runs at all).
#include <memory>
#include <string>

namespace engine {

class AudioMixer;

class IAudioDevice {
 public:
  virtual ~IAudioDevice() = default;
  // True when sound actually reaches a speaker.
  virtual bool IsAudible() const = 0;
  // App pause/resume of the output stream; the mixer keeps its state.
  virtual void SetPaused(bool paused) = 0;
  virtual std::string Name() const = 0;
};

// Outputs nothing; used headless and when no device opens.
std::unique_ptr<IAudioDevice> CreateNullAudioDevice();

// Opens the default output device through SDL (float stereo at mixer.SampleRate(), callback
// pulling mixer.Mix). Returns nullptr and fills `error` when no device opens. `driver`, when
// non-empty, selects an SDL audio driver by name (e.g. "dummy" in tests). The mixer must outlive
// the device.
std::unique_ptr<IAudioDevice> OpenSdlAudioDevice(AudioMixer& mixer, std::string& error,
                                                 const std::string& driver = {});

// The game's choice: the null device when `headless`, else SDL, falling back to the null device.
// Whenever the result is the null device, logs exactly one info line
// ("audio: no device (<reason>), running silent").
std::unique_ptr<IAudioDevice> OpenAudioDevice(AudioMixer& mixer, bool headless);

// A thread of the game's own that opened a device calls this before it ends: SDL keeps some state
// per thread and frees it by itself only on threads it made.
void EndAudioOpeningThread();

}  // namespace engine
