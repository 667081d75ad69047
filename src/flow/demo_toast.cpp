/*
 * Forwards messages to the platform toast; Awake claims the shared instance only while none is
 * set.
 */
#include "flow/demo_toast.h"

#include "platform/toast.h"

namespace flurry {

void DemoToast::Awake() {
  if (!instance) instance = this;
}

void DemoToast::ShowToastMessage(const std::string& message) { Toast::show(message); }

void DemoToast::ShowSampleToast() { Toast::show(text); }

void DemoToast::DismissToast() { Toast::dismiss(); }

}  // namespace flurry
