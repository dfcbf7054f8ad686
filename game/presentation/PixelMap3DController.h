#pragma once
// Turns a small picture into a figure of blocks: one `pixelCubeTemplate` copy per visible pixel
// under `board`, laid out in the board's x-y plane (picture columns along x, rows along y from the
// bottom row up), centred on the board at a pitch of `DefaultCubeSize` + `pixelGap`. Blocks of one
// picture colour share one PixelMaterial; each block lists its up to eight surrounding blocks.
//
// There is no editor here: with `generateSampleTex` set in the data, the figure is generated from
// `tex` when the component is created. Pictures above MaxPixels pixels are refused with an error
// and build nothing.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Reflect.h"
#include "engine/gfx/Image.h"
#include "game/common/Singleton.h"
#include "game/presentation/PixelCube.h"

namespace game {

class PixelMap3DController : public Singleton<PixelMap3DController> {
 public:
  // 128 x 128: far more blocks than reads as a figure, and few enough to stay a playable scene.
  static constexpr int MaxPixels = 128 * 128;

  std::string pixelCubeTemplate;  // template path, e.g. "Shared/PixelCube"
  std::string tex;                // picture asset path
  engine::Ref<engine::Object> board;
  float pixelGap = 0.0f;
  bool generateSampleTex = false;
  std::vector<engine::Color> listLevelPixelColors;
  float DefaultCubeSize = 0.0f;
  float realPixelSize = 0.0f;
  std::vector<engine::Color> levelColors;
  // [x][y]; empty where the pixel is transparent.
  std::vector<std::vector<engine::Ref<PixelCube>>> ArrayPixels;
  std::map<uint32_t, std::shared_ptr<PixelMaterial>> DictPixelMaterials;  // by packed RGBA8
  std::vector<engine::Ref<PixelCube>> ListPixelCubes;
  static constexpr std::pair<int, int> neighborPositions[8] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                                               {0, 1},   {1, -1}, {1, 0},  {1, 1}};
  std::string cubeIndex;

  void OnCreate() override;
  // False (with an error line) when the picture is empty, too large or the template is missing.
  bool GenerateMap(const std::string& picturePath, engine::Vec3 boardPos);
  bool GenerateMap(const engine::Image& picture, engine::Vec3 boardPos);

  static void Reflect(engine::TypeBuilder<PixelMap3DController>& t);
};

}  // namespace game
