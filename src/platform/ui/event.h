#pragma once
// An event of a control or window, e.g. `Command2.Click` or `TB.KeyPress`. Handlers are
// member functions connected by type, so renaming a control or a handler breaks the build.
// Arguments passed by reference (`int& keyAscii`) can be changed by the handler, which is
// how a handler cancels or replaces a key.
#include <functional>
#include <utility>
#include <vector>

namespace platform::ui {

template <class... A>
class Event {
 public:
  using Handler = std::function<void(A...)>;

  void connect(Handler h) { handlers_.push_back(std::move(h)); }
  template <class O, class B>
  void connect(O* object, void (B::*method)(A...)) {
    handlers_.push_back([object, method](A... a) { (object->*method)(std::forward<A>(a)...); });
  }
  void disconnectAll() { handlers_.clear(); }
  bool connected() const { return !handlers_.empty(); }

  // Runs the handlers in the order they were connected.
  void operator()(A... a) const {
    // A handler may connect another one; run the list as it stood.
    const auto handlers = handlers_;
    for (const auto& h : handlers) h(a...);
  }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace platform::ui
