#include "engine/InputStack.h"

#include <algorithm>
#include <vector>

#include "engine/Input.h"

namespace engine {

InputHandler::~InputHandler() { InputStack::Remove(this); }

namespace InputStack {
namespace {

struct Entry {
  InputHandler* handler;
  InputLayer layer;
};

// Bottom first: the top of the stack is the back. Never freed, so handlers that die at exit can
// still take themselves off.
std::vector<Entry>& Entries() {
  static auto* entries = new std::vector<Entry>;
  return *entries;
}

// The handlers in the order an event is offered, kept between events so a frame allocates nothing.
std::vector<InputHandler*>& Order() {
  static auto* order = new std::vector<InputHandler*>;
  return *order;
}

// Offers an event top first to the handlers on the stack when it comes; one taken off meanwhile
// is skipped.
template <typename Offer>
void OfferTopFirst(Offer offer) {
  std::vector<InputHandler*>& order = Order();
  order.clear();
  for (auto it = Entries().rbegin(); it != Entries().rend(); ++it) order.push_back(it->handler);
  for (InputHandler* handler : order)
    if (Contains(handler) && offer(*handler)) return;
}

}  // namespace

void Push(InputHandler* handler, InputLayer layer) {
  Remove(handler);
  auto& entries = Entries();
  auto above = std::find_if(entries.begin(), entries.end(), [layer](const Entry& e) { return e.layer > layer; });
  entries.insert(above, Entry{handler, layer});
}

void Remove(InputHandler* handler) {
  auto& entries = Entries();
  entries.erase(std::remove_if(entries.begin(), entries.end(), [handler](const Entry& e) { return e.handler == handler; }),
                entries.end());
}

bool Contains(const InputHandler* handler) {
  const auto& entries = Entries();
  return std::any_of(entries.begin(), entries.end(), [handler](const Entry& e) { return e.handler == handler; });
}

void Dispatch() {
  bool pressed = false;
  for (const PointerEvent& event : Input::PointerEvents()) {
    pressed |= event.phase == PointerPhase::Down;
    OfferTopFirst([&event](InputHandler& h) { return h.OnPointer(event); });
  }
  if (!pressed && Input::GetMouseButton()) {
    const PointerEvent held{PointerPhase::Held, Input::mousePosition()};
    OfferTopFirst([&held](InputHandler& h) { return h.OnPointer(held); });
  }
  if (Input::GetKeyDown(KeyCode::Escape)) OfferTopFirst([](InputHandler& h) { return h.OnBack(); });
}

}  // namespace InputStack
}  // namespace engine
