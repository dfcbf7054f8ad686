/*
 * Passes events by name to the attribution service, adding the currency pair itself so that
 * callers supply only their own data, and turns on ad-revenue reporting when the component starts.
 */
#include "game/services/AppsflyerController.h"

#include "sdk/Services.h"

namespace game {

void AppsflyerController::OnStart() {
  sdk::attribution::StartAdRevenue();
}

void AppsflyerController::LogEvent(const std::string& eventName) {
  sdk::attribution::SendEvent(eventName, {{"af_currency", "USD"}});
}

void AppsflyerController::LogCustomEvent(const std::string& eventName, const std::string& paramName,
                                         const std::string& value) {
  sdk::attribution::SendEvent(eventName, {{paramName, value}, {"af_currency", "USD"}});
}

SKYHOOK_REGISTER_APP_COMPONENT(AppsflyerController);

}  // namespace game
