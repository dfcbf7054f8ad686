#pragma once
// Template validation: every template of an asset folder loaded and built without running its hooks.
#include <string>

namespace levelcheck {

struct Validation {
  int templates = 0;
  int errors = 0;
};

// Loads and builds every template of `folder` (an asset folder such as "StageLevel" or "Shared")
// in a scratch scene; each error line logged while doing so counts, and so does every collider
// polygon the physics could not take, a transform that is not finite and a collider size that is
// not positive. Prints each template with errors and its first lines. Needs every component type
// registered and an engine alive.
Validation ValidateFolder(const std::string& folder);

}  // namespace levelcheck
