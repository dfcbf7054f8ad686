/*
 * Builds a figure of blocks from a picture, either at creation or on a call to GenerateMap. The
 * path overload loads the picture and hands it to the other one, which checks size and template
 * before it changes anything. One pass over the pixels then creates, places and colours the blocks
 * and records them both by grid cell and in a flat list. A second pass links neighbours through
 * the grid.
 */
#include "game/presentation/PixelMap3DController.h"

#include "engine/base/Log.h"
#include "engine/core/Assets.h"
#include "engine/render/RenderAssets.h"

namespace game {

void PixelMap3DController::OnCreate() {
  Singleton<PixelMap3DController>::OnCreate();
  // A duplicate of the singleton must not build a second figure.
  if (IsDuplicate()) return;
  if (generateSampleTex && !tex.empty()) {
    generateSampleTex = false;
    GenerateMap(tex, {0, 0, 0});
  }
}

bool PixelMap3DController::GenerateMap(const std::string& picturePath, engine::Vec3 boardPos) {
  auto picture = engine::LoadPicture(picturePath);
  if (!picture || picture->Empty()) {
    engine::LogError("PixelMap3DController: no picture at '" + picturePath + "'");
    return false;
  }
  return GenerateMap(*picture, boardPos);
}

bool PixelMap3DController::GenerateMap(const engine::Image& picture, engine::Vec3 boardPos) {
  const int width = picture.Width(), height = picture.Height();
  if (picture.Empty()) {
    engine::LogError("PixelMap3DController: the picture is empty");
    return false;
  }
  // Widened before multiplying so that a huge picture cannot overflow int and slip under the
  // limit. 128x128 gives 16384 and passes; 129x128 gives 16512 and is refused.
  if (static_cast<long long>(width) * height > MaxPixels) {
    engine::LogError("PixelMap3DController: a " + std::to_string(width) + "x" + std::to_string(height) +
                     " picture is over the limit of " + std::to_string(MaxPixels) +
                     " pixels; no figure was built");
    return false;
  }
  auto cubeTemplate = engine::Assets::LoadTemplate(pixelCubeTemplate);
  if (!cubeTemplate) {
    engine::LogError("PixelMap3DController: no block template '" + pixelCubeTemplate + "'");
    return false;
  }
  engine::Object* parent = board ? board.Get() : GetObject();
  parent->transform.SetLocalPosition(boardPos.XY());
  parent->transform.SetLocalZ(boardPos.z);
  realPixelSize = DefaultCubeSize + pixelGap;
  // Bottom row first, as the figure is built upwards.
  levelColors.clear();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) levelColors.push_back(picture.Get(x, height - 1 - y).ToColor());
  ArrayPixels.assign(width, std::vector<engine::Ref<PixelCube>>(height));
  // An even count of blocks is centred by half a pitch; odd counts have one in the middle.
  const float ox = width % 2 == 0 ? realPixelSize / 2 : 0.0f;
  const float oy = height % 2 == 0 ? realPixelSize / 2 : 0.0f;
  // One index covers the grid from the bottom left, in the order levelColors was filled. With
  // width 4, index 6 is column 2 of row 1.
  for (int i = 0; i < width * height; ++i) {
    const engine::Rgba8 pixel = picture.Get(i % width, height - 1 - i / width);
    // Only fully transparent pixels are left out; their grid cells stay empty, which the neighbour
    // pass relies on.
    if (pixel.a == 0) continue;
    const int x = i % width, y = i / width;
    const engine::Color colour = levelColors[i];
    listLevelPixelColors.push_back(colour);
    engine::Object* block = engine::Assets::Instantiate(cubeTemplate, parent);
    if (!block) continue;
    // The integer division truncates towards zero. Width 5 gives columns -2 to 2; width 4 gives -2
    // to 1, which the half pitch shifts to -1.5, -0.5, 0.5 and 1.5 pitches.
    block->transform.SetLocalPosition({realPixelSize * static_cast<float>(x + (-width) / 2) + ox,
                                       realPixelSize * static_cast<float>(y + (-height) / 2) + oy});
    cubeIndex = std::to_string(x) + "," + std::to_string(y);
    block->name = "Pixel " + cubeIndex;
    auto* cube = block->GetComponent<PixelCube>();
    if (!cube) {
      engine::LogError("PixelMap3DController: the block template '" + pixelCubeTemplate +
                       "' has no PixelCube");
      engine::Object::Destroy(block);
      return false;
    }
    ArrayPixels[x][y].Reset(cube);
    // The lookup adds an empty entry for a new colour, which the next line fills. Alpha is part of
    // the key, so equal colours of different opacity get separate materials.
    auto& material = DictPixelMaterials[engine::Image::Pack(pixel)];
    if (!material) material = std::make_shared<PixelMaterial>(PixelMaterial{colour});
    cube->SetUp(material, cubeIndex);
    cube->CurrentColor = colour;
    ListPixelCubes.emplace_back(cube);
  }
  // Needs all blocks in place, since a block's neighbours may come after it in creation order.
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y) {
      PixelCube* cube = ArrayPixels[x][y].Get();
      if (!cube) continue;
      // The pairs are row step first, column step second. Cells outside the grid are skipped, so a
      // corner block has at most three neighbours.
      for (auto [dy, dx] : neighborPositions) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
        if (PixelCube* other = ArrayPixels[nx][ny].Get()) cube->Neighbors.emplace_back(other);
      }
    }
  return true;
}

void PixelMap3DController::Reflect(engine::TypeBuilder<PixelMap3DController>& t) {
  t.Field("pixelCubeTemplate", &PixelMap3DController::pixelCubeTemplate)
      .Field("tex", &PixelMap3DController::tex)
      .Field("board", &PixelMap3DController::board)
      .Field("pixelGap", &PixelMap3DController::pixelGap)
      .Field("generateSampleTex", &PixelMap3DController::generateSampleTex)
      .Field("DefaultCubeSize", &PixelMap3DController::DefaultCubeSize);
}

SKYHOOK_REGISTER_COMPONENT(PixelMap3DController);

}  // namespace game
