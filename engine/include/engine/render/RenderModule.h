#pragma once
// The render phase: each frame (modules' OnRender) the render module clears the frame
// (Screen::width() x Screen::height(), default 540 x 960) with the lowest-depth camera's background
// (black without cameras; not the rows its renderers paint opaquely from side to side), draws the render
// layers of negative order, then every camera in depth order with its renderers in sorting order, then the
// layers of order >= 0; presents the frame to the display when there is one, keeps it for screenshots and
// writes the screenshots that are due. The frame is drawn the same way with a window or headless, so both
// give the same pixels.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/gfx/Canvas.h"
#include "engine/gfx/Display.h"
#include "engine/gfx/Geometry.h"
#include "engine/gfx/Image.h"

namespace engine {

class Camera;
class IRenderLayer;
class Renderer;

class RenderModule final : public EngineModule {
 public:
  // Registers the render component types. `display` may be null (nothing is shown).
  explicit RenderModule(std::unique_ptr<IDisplay> display = nullptr);
  ~RenderModule() override;

  static RenderModule* Find();
  IDisplay* Display() const { return display_.get(); }

  // Writes the frame shown at game time `atSeconds` (the first frame drawn at or after it) as PNG.
  // A file that cannot be written logs one error; the game goes on.
  void ScheduleScreenshot(float atSeconds, std::filesystem::path path);
  int PendingScreenshots() const { return static_cast<int>(shots_.size()); }

  // Draws the current scene into the frame now (OnRender does this, then presents).
  void RenderFrame();
  const Image& LastFrame() const { return frame_; }
  long FramesRendered() const { return frames_; }

  // false: simulation without drawing. Frames are not drawn (nor presented) except a frame with a
  // screenshot due, which is drawn as usual; nothing the game simulates depends on drawing, so a run
  // plays out the same either way. Default true.
  void SetDrawFrames(bool draw) { drawFrames_ = draw; }
  bool DrawFrames() const { return drawFrames_; }

  void OnRender() override;

  // Draws one camera's renderers into `canvas` (transform and clip are restored afterwards).
  static void DrawCamera(Canvas& canvas, const Camera& camera);

  // The retained backdrop (default on): when nothing is drawn under the first camera, the leading
  // renderers of its list whose fingerprints (Renderer::RetainKey) and camera stay the same from one
  // frame to the next are kept as a picture, copied in instead of clearing and drawing them again.
  // The pixels are the same either way; tests and benchmarks turn it off to compare.
  void SetRetainBackdrop(bool retain) { retain_ = retain; }
  // How many renderers the last frame took from the retained picture (0: none).
  size_t RetainedLastFrame() const { return retainedUsed_; }
  // How many rows of the last frame were cleared: none when it was copied from the retained
  // picture, nor where the first camera's renderers paint whole rows opaquely (Renderer::OpaqueRows)
  // and nothing is drawn before them.
  int ClearedRowsLastFrame() const { return clearedRows_; }

 private:
  struct Shot {
    float at;
    std::filesystem::path path;
  };
  std::unique_ptr<IDisplay> display_;
  Image frame_;
  Canvas canvas_{frame_};  // kept, with its scratch storage, from frame to frame
  std::vector<Camera*> cameras_;
  std::vector<IRenderLayer*> layers_;

  // Draws the first camera's renderers over a frame that holds nothing yet (not even the clear),
  // taking what it can from the retained picture.
  void DrawRetained(Canvas& canvas, const Camera& camera, uint32_t clearPixel);
  // DrawCamera, first clearing the rows of the frame its renderers do not cover with `*clearPixel`
  // (nothing when it is null); returns how many rows it cleared.
  int DrawCamera(Canvas& canvas, const Camera& camera, const uint32_t* clearPixel);
  int ClearUncovered(Image& frame, const std::vector<Renderer*>& list, const Camera& camera,
                     const Affine2D& view, uint32_t clearPixel);
  std::vector<uint8_t> rowsCovered_;
  int clearedRows_ = 0;
  struct Keyed {
    const void* renderer;
    uint64_t key;
    bool operator==(const Keyed&) const = default;
  };
  bool retain_ = true;
  std::vector<Keyed> keys_, lastKeys_;  // the leading retainable renderers, this and last frame
  Affine2D lastView_;
  uint32_t lastClear_ = 0;
  Color lastBackground_;
  Image retained_;            // the frame after the first retainedCount_ renderers
  size_t retainedCount_ = 0;  // 0: nothing retained
  Affine2D retainedView_;     // the camera and clear it was drawn with
  uint32_t retainedClear_ = 0;
  Color retainedBackground_;
  size_t retainedUsed_ = 0;
  std::vector<Shot> shots_;
  long frames_ = 0;
  bool drawFrames_ = true;
};

// Registers Camera, the renderers and the test-scene behaviours (PointerFollower, PointerSketch)
// for scene data. Safe to call more than once.
void RegisterRenderTypes();

}  // namespace engine
