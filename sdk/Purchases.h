#pragma once
// Our own local in-app purchase stand-in: the game asks to buy a product, a confirm panel is drawn
// over the game (like the ad network's placeholders: a card on its own canvas above every game
// canvas, in the scene that survives loads), and the player confirms or cancels. No money is
// involved and nothing leaves the device.
//
// While the panel is up it takes all input (the game's frame sees no press or key); the back key
// cancels. The answer reaches the caller's callback on the main thread at the start of a later
// frame (never inside the call that caused it), from PurchaseModule. A second purchase asked while
// one is pending is answered Busy at once (at the next frame) and leaves the first one alone.
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace sdk::purchases {

struct Product {
  std::string id;     // the game's product name, e.g. "coins_900"
  std::string title;  // what the panel says is bought, e.g. "900 coins"
};

enum class Result { Purchased, Cancelled, Busy };

using Callback = std::function<void(Result)>;

// Opens the confirm panel for `product`; `done` gets the player's answer.
void Purchase(const Product& product, Callback done);

// ---- the confirm panel, as the player sees it (tests and input scripts) ----
bool PanelShown();
// The product the panel offers (empty when none is shown).
std::string PanelProductId();
void PressConfirm();
void PressCancel();
engine::Object* ConfirmButton();  // null when no panel is shown
engine::Object* CancelButton();

// Delivers answers and takes the panel's input. Add it once at start-up, after the engine's own
// modules.
class PurchaseModule final : public engine::EngineModule {
 public:
  void OnFrameBegin(float realDelta) override;
};

// Closes the panel and forgets pending answers (app start, tests).
void Reset();

}  // namespace sdk::purchases
