/*
 * Holds a test-chosen list of input methods and a current index. list() copies the list, marks
 * only the method at that index as current and counts its calls. activate() records every index
 * asked for, even an invalid one, before moving the current method.
 */
#include "testsupport/fakeinputmethods.h"

namespace testsupport {

FakeInputMethods::FakeInputMethods() : methods_({plainKeyboard()}) { platform::sys::setInputMethods(this); }

FakeInputMethods::~FakeInputMethods() { platform::sys::setInputMethods(nullptr); }

void FakeInputMethods::set(const QList<platform::sys::InputMethod>& methods, int current) {
  methods_ = methods;
  current_ = current;
}

QList<platform::sys::InputMethod> FakeInputMethods::list() {
  ++listCalls_;
  QList<platform::sys::InputMethod> out = methods_;
  for (int i = 0; i < out.size(); ++i) out[i].isCurrent = i == current_;
  return out;
}

bool FakeInputMethods::activate(int index) {
  activations_ << index;
  // An out-of-range index stays recorded above but leaves the current method unchanged.
  if (index < 0 || index >= methods_.size()) return false;
  current_ = index;
  return true;
}

platform::sys::InputMethod ime(const QString& name) { return {name, name, true, false}; }

platform::sys::InputMethod plainKeyboard() {
  return {QStringLiteral("keyboard-us"), platform::sys::kPlainKeyboardName, false, false};
}

}  // namespace testsupport
