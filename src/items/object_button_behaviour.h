#pragma once
// One button of the item shop with its marks: owned, selected, locked, locked on preview and
// owned on preview. Each state sets every mark, so no earlier state shows through.
#include <functional>
#include <string>

#include "items/object_detail.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace flurry {

class ObjectButtonBehaviour : public Component {
 public:
  /// The state codes of updateButton.
  enum State { kOwned = 0, kSelected = 1, kLocked = 2, kLockedOnPreview = 3, kOwnedOnPreview = 4 };

  /// Marks; any may be missing.
  Ref<GameObject> selectImage, selectedImage, tempSelectedImage, lockedImage, lockedSelectedImage;
  Ref<GameObject> buySelectedImage, buySelectImage, buyImage, comingSooonPanel;
  /// The item's icon, and the two trail pictures (hidden by setValues).
  Ref<Image> objectImage, trailImage, tireSideImage;
  Ref<Button> thisButton;
  Ref<Text> priceText;
  /// The click action.
  std::function<void()> buyCalled;
  /// What the button sells.
  ObjectDetail objectDetail;
  /// The state shown last (-1 before any).
  int state = -1;

  /// Keeps the action, icon and detail, writes the price, and shows state 2 locked, 1
  /// selected or 0 owned.
  void setValues(int state, const std::string& sprite, std::function<void()> action, ObjectDetail detail,
                 const std::string& side);
  /// The state of `code` (0..3); other codes do nothing.
  void updateButton(int code);
  /// Runs the click action, then shows `sprite` as the icon.
  void buyButtonCalled(const std::string& sprite);
  /// Shows `sprite` as the side picture.
  void setTrailSideTire(const std::string& sprite);

  void setSelectImages();
  void setSelectedImages();
  void setLockedImages();
  void setLockedSelectedImages();
  void setTempSelectedImages();

 private:
  void show(bool select, bool selected, bool temp, bool locked, bool lockedSel, bool buySel, bool buy, bool price);
};

}  // namespace flurry
