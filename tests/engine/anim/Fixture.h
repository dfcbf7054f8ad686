#pragma once
// A tiny skeleton shared by the runtime tests: a root, an arm at (1, 0) turned 90 degrees, three
// slots, a "Red" skin that adds a hat, and animations of one second each that key different parts.
#include <memory>

#include "engine/anim/SkeletonData.h"

namespace anim_test {

inline constexpr const char* kFixture = R"({
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 1, "rotation": 90}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "box"},
    {"name": "hand", "bone": "arm", "color": "#ff000080", "attachment": "dot"},
    {"name": "hat", "bone": "root", "attachment": "hat"}
  ],
  "skins": {
    "default": {
      "body": {"box": {"type": "polygon", "points": [0, 0, 1, 0, 1, 1, 0, 1], "color": "#00ff00"}},
      "hand": {"dot": {"type": "polyline", "points": [0, 0, 1, 0], "width": 0.5}}
    },
    "Red": {
      "hat": {"hat": {"type": "rect", "width": 2, "height": 1, "color": "#ff0000"}}
    }
  },
  "animations": {
    "Swing": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
    "Step": {"duration": 1,
             "bones": {"arm": {"rotate": [{"time": 0, "angle": 0, "curve": "stepped"}, {"time": 0.5, "angle": 40}]}}},
    "Lift": {"bones": {"root": {"translate": [{"time": 0}, {"time": 1, "y": 2}]}},
             "slots": {"body": {"color": [{"time": 0, "color": "#ffffff"}, {"time": 1, "color": "#ffffff00"}]}}},
    "Blink": {"duration": 1, "slots": {"hand": {"attachment": [{"time": 0, "name": "dot"}, {"time": 0.5, "name": null}]}}}
  },
  "mix": {"default": 0.5, "pairs": [{"from": "Swing", "to": "Lift", "duration": 0}]}
})";

inline std::shared_ptr<const engine::SkeletonData> Fixture() {
  return engine::ParseSkeletonData(kFixture, "fixture.json");
}

}  // namespace anim_test
