// Every picture the catalogue (splash scene) and the store (main scene) name is shipped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Reflect.h"

namespace {

namespace fs = std::filesystem;

// The file is read from the source assets, not from a built copy. A scene that cannot be opened
// gives the parser an empty stream, which throws, so the test fails instead of passing with
// nothing checked.
engine::Json Scene(const char* name) {
  std::ifstream f(fs::path(SKYHOOK_SOURCE_ASSETS) / "Scenes" / (std::string(name) + ".json"));
  return engine::Json::parse(f);
}

// Every component of `type` anywhere in the scene.
void Components(const engine::Json& o, const std::string& type, std::vector<engine::Json>& out) {
  // Objects without a component or child list fall back to an empty array, so leaves end the
  // recursion without a special case.
  for (const auto& c : o.value("components", engine::Json::array()))
    if (c.value("type", "") == type) out.push_back(c);
  for (const auto& child : o.value("children", engine::Json::array())) Components(child, type, out);
}

void ExpectPicture(const engine::Json& name, int& count) {
  ++count;
  const std::string path = name.get<std::string>();
  const fs::path file = fs::path(SKYHOOK_SOURCE_ASSETS) / path;
  // The order matters: file_size throws on a missing file, so the file test has to come first. The
  // size floor of 100 bytes also rejects empty files.
  EXPECT_TRUE(fs::is_regular_file(file) && fs::file_size(file) > 100) << path;
}

TEST(ItemPictures, EveryCatalogueAndStorePictureExists) {
  std::vector<engine::Json> catalogue, repository;
  const engine::Json splash = Scene("Splash"), game = Scene("Game");
  for (const auto& o : splash["objects"]) Components(o, "AssetController", catalogue);
  for (const auto& o : game["objects"]) Components(o, "RepositoryController", repository);
  // Exactly one of each is required, which also makes the [0] lookups below valid.
  ASSERT_EQ(catalogue.size(), 1u);
  ASSERT_EQ(repository.size(), 1u);
  int pictures = 0;
  for (const char* list : {"ListSkinSprites", "ListHeadsetSprites"})
    for (const auto& p : catalogue[0][list]) ExpectPicture(p, pictures);
  for (const char* list : {"ListSkinItemData", "ListHeadsetItemData"})
    for (const auto& item : catalogue[0][list])
      for (const char* field : {"AvatarSprite", "AvatarSpriteLock"}) ExpectPicture(item[field], pictures);
  for (const auto& item : repository[0]["ListItemInShop"]) ExpectPicture(item["sprite"], pictures);
  // The total is 14 + 5 + 38 + 14 = 71. Without it, a list that had become empty would pass, since
  // its loop would check nothing.
  EXPECT_EQ(pictures, 14 + 5 + 2 * (14 + 5) + 14);
}

}  // namespace
