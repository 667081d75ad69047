#pragma once
// On a panel that carries the MREC: shown, the gameplay banner and the MREC; hidden, the banner
// again and the MREC away.
#include "platform/object.h"

namespace flurry {

class ShowMRec : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace flurry
