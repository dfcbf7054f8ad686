#pragma once
// Sends attribution events, each stamped with the currency "USD", and starts the attribution
// service's ad-revenue module when first started.
#include <string>

#include "engine/core/Reflect.h"
#include "game/common/Singleton.h"

namespace game {

class AppsflyerController : public Singleton<AppsflyerController> {
 public:
  void OnStart() override;
  // eventName with { "af_currency": "USD" }.
  void LogEvent(const std::string& eventName);
  // eventName with { paramName: value, "af_currency": "USD" }, the caller's pair first.
  void LogCustomEvent(const std::string& eventName, const std::string& paramName, const std::string& value);
};

}  // namespace game
