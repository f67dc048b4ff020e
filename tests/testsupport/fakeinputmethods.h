#pragma once
// Input methods a test sets up: the list it gives, the one that is active, and what the
// code under test asked to activate. Installs itself for its lifetime.
#include <QList>

#include "platform/sys/inputmethods.h"

namespace testsupport {

class FakeInputMethods : public platform::sys::InputMethods {
 public:
  // Starts with the one plain keyboard, active.
  FakeInputMethods();
  ~FakeInputMethods() override;

  // Replaces the set-up methods: names, with `ime` telling which are real input methods.
  void set(const QList<platform::sys::InputMethod>& methods, int current);
  // The examinee switches: index into the set-up methods (-1: none of them is active).
  void setCurrent(int index) { current_ = index; }
  int current() const { return current_; }
  // Indexes passed to activate(), in order.
  const QList<int>& activations() const { return activations_; }
  int listCalls() const { return listCalls_; }

  QList<platform::sys::InputMethod> list() override;
  bool activate(int index) override;

 private:
  QList<platform::sys::InputMethod> methods_;
  int current_ = 0;
  QList<int> activations_;
  int listCalls_ = 0;
};

// A method as FakeInputMethods::set takes it.
platform::sys::InputMethod ime(const QString& name);
platform::sys::InputMethod plainKeyboard();

}  // namespace testsupport
