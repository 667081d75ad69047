#pragma once
// The tabs of the picker screen (skins / colours) and its two extra panels: the store and the
// daily rewards.
#include "platform/object.h"
#include "platform/ui.h"

namespace flurry {

class UIHandler : public Component {
 public:
  Ref<GameObject> skinPanel, colorsPanel, storePanel, dailyRewardPanel;
  /// The two tab images; the open one takes `selected` and full size, the other `unSelected`.
  Ref<Image> skinImage, colorsImage;
  Color selected = Color::hex(0xFFC234), unSelected = Color::hex(0x9AA6BC);

  void skins();
  void colors();
  void openStore();
  void closeStore();
  void dailyRewards();
  /// Opens on the skins tab.
  void Start() override;

 private:
  void tabs(bool skinsOpen);
};

}  // namespace flurry
