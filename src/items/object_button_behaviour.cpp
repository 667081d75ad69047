/*
 * Switches a shop button between its looks and runs its click action. setValues prepares the
 * button and picks the first look; later changes come through updateButton or the image setters,
 * which pass one set of flags to show and then record the state. The click listener and
 * buyButtonCalled both run the action kept in buyCalled.
 */
#include "items/object_button_behaviour.h"

namespace flurry {

namespace {
void shown(const Ref<GameObject>& g, bool on) {
  if (GameObject* o = g.get()) o->SetActive(on);
}
}  // namespace

void ObjectButtonBehaviour::show(bool select, bool selected, bool temp, bool locked, bool lockedSel, bool buySel, bool buy,
                                 bool price) {
  shown(selectImage, select);
  shown(selectedImage, selected);
  shown(tempSelectedImage, temp);
  shown(lockedImage, locked);
  shown(lockedSelectedImage, lockedSel);
  shown(buySelectedImage, buySel);
  shown(buySelectImage, false);
  shown(buyImage, buy);
  if (Text* t = priceText.get()) t->gameObject()->SetActive(price);
  // Clickable in every state: a locked item must still run its action when clicked.
  if (Button* b = thisButton.get()) b->interactable = true;
}

void ObjectButtonBehaviour::setSelectImages() {
  show(true, false, false, false, false, false, false, false);
  state = kOwned;
}
void ObjectButtonBehaviour::setSelectedImages() {
  show(false, true, false, false, false, true, false, false);
  state = kSelected;
}
void ObjectButtonBehaviour::setLockedImages() {
  show(false, false, false, true, false, false, false, true);
  state = kLocked;
}
void ObjectButtonBehaviour::setLockedSelectedImages() {
  show(false, false, false, true, true, false, true, true);
  state = kLockedOnPreview;
}
void ObjectButtonBehaviour::setTempSelectedImages() {
  show(false, false, true, false, false, false, false, false);
  state = kOwnedOnPreview;
}

void ObjectButtonBehaviour::setValues(int st, const std::string& sprite, std::function<void()> action, ObjectDetail detail,
                                      const std::string&) {
  buyCalled = std::move(action);
  if (Image* i = objectImage.get()) i->setSprite(sprite);
  objectDetail = detail;
  if (Text* t = priceText.get()) t->text = std::to_string(detail.objectPrice);
  if (Button* b = thisButton.get()) {
    // Without this, a second setValues would leave two listeners and run the action twice per
    // click.
    b->onClick.RemoveAllListeners();
    Ref<ObjectButtonBehaviour> self(this);
    // Reads buyCalled at click time, so an action replaced later is the one that runs.
    b->onClick.AddListener([self] {
      if (self && self->buyCalled) self->buyCalled();
    });
  }
  // Other codes, such as 3, leave the marks and the state as they were.
  if (st == 2) setLockedImages();
  else if (st == 1) setSelectedImages();
  else if (st == 0) setSelectImages();
  if (Image* t = trailImage.get()) {
    t->setSprite(sprite);
    t->gameObject()->SetActive(false);
  }
  if (Image* i = objectImage.get()) i->gameObject()->SetActive(true);
  if (Image* s = tireSideImage.get()) s->gameObject()->SetActive(false);
}

void ObjectButtonBehaviour::updateButton(int code) {
  switch (code) {
    case 0: setSelectImages(); break;
    case 1: setSelectedImages(); break;
    case 2: setLockedImages(); break;
    case 3: setLockedSelectedImages(); break;
    // kOwnedOnPreview (4) lands here too; that look is reached only through setTempSelectedImages.
    default: break;
  }
}

void ObjectButtonBehaviour::buyButtonCalled(const std::string& sprite) {
  if (buyCalled) buyCalled();
  // Set after the action, so this icon wins over one the action may have set.
  if (Image* i = objectImage.get()) i->setSprite(sprite);
}

void ObjectButtonBehaviour::setTrailSideTire(const std::string& sprite) {
  if (Image* s = tireSideImage.get()) s->setSprite(sprite);
}

}  // namespace flurry
