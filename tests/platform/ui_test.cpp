/*
 * Builds small UI trees and checks what comes out of them: laid-out rects, the draw list, pointer
 * events and control values. A typical test makes a canvas, hangs rects and components on it, runs
 * layout or a frame and reads the result; pointer tests feed a position and step one frame for
 * each press, drag and lift. On the fixture's 1080×1920 screen the canvas scale is 1, so canvas
 * units equal pixels. Anchors and offsets count up from the bottom, while screen rects and pointer
 * positions count down from the top.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "platform/log.h"
#include "platform/ui.h"
#include "ui_fixture.h"

using namespace flurry;
using flurry::testing::UiFixture;

namespace {

// A mismatch is reported at these lines and not at the caller's, so the loop over screen sizes
// needs its SCOPED_TRACE to tell which size failed.
void expectRect(UiRect r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.w, w, 1e-3f);
  EXPECT_NEAR(r.h, h, 1e-3f);
}

}  // namespace

class UiLayout : public UiFixture {};

TEST_F(UiLayout, CanvasKeepsTheWholeReferenceOnScreenAndAnchorsFollowTheEdges) {
  struct Case {
    int w, h;
    float scale;
  };
  // A tall phone matches width; a wide window matches height.
  for (Case c : {Case{540, 960, 0.5f}, Case{1280, 720, 0.375f}, Case{1080, 2400, 1.0f}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    // The expected scale is the smaller of width / 1080 and height / 1920. For 1280×720 these are
    // about 1.185 and 0.375, so 0.375; for 1080×2400 they are 1 and 1.25, so 1.
    Canvas::setScreenSize(c.w, c.h);
    auto* cv = canvas();
    EXPECT_FLOAT_EQ(cv->GetComponent<Canvas>()->scaleFactor(), c.scale);
    // A badge in the top-right corner, 20 in and 30 down.
    auto* badge = rect(cv, {1, 1}, {200, 100}, {-20, -30}, {1, 1});
    // Its content fills it less a 20-unit margin.
    auto* inner = GameObject::create("Inner", badge->transform());
    auto* irt = inner->AddComponent<RectTransform>();
    irt->stretch();
    // On a stretched rect the size is relative to the parent: 40 less in each direction leaves 20
    // on every side, so 200×100 becomes 160×60.
    irt->sizeDelta = {-40, -40};
    // A bottom bar spanning the width.
    auto* bar = GameObject::create("Bar", cv->transform());
    auto* brt = bar->AddComponent<RectTransform>();
    brt->anchorMin = {0, 0};
    brt->anchorMax = {1, 0};
    brt->pivot = {0.5f, 0};
    brt->sizeDelta = {0, 150};
    // No frame is stepped in this loop, so layout is run by hand before the rects are read.
    e.system<UiSystem>().layout();

    const float s = c.scale;
    // The badge's right edge is 20 units in and it is 200 wide, so its left edge is 220 units from
    // the right. At 540×960 with scale 0.5 that is x 430, y 15, 100×50 pixels.
    expectRect(badge->GetComponent<RectTransform>()->screenRect(), c.w - 220 * s, 30 * s, 200 * s, 100 * s);
    expectRect(irt->screenRect(), c.w - 200 * s, 50 * s, 160 * s, 60 * s);
    expectRect(brt->screenRect(), 0, c.h - 150 * s, float(c.w), 150 * s);
    Destroy(cv);
    // Destroy alone leaves the canvas in place until a frame ends. Flushing here clears it before
    // the next screen size builds its own.
    e.flushDestroys();
  }
}

TEST_F(UiLayout, ScaleActsAboutThePivotOnTheWholeSubtree) {
  auto* cv = canvas();
  auto* panel = rect(cv, {0.5f, 0.5f}, {400, 200});
  // Anchor and pivot are both (0, 0), which puts the child's lower-left corner on the panel's
  // lower-left corner.
  auto* child = rect(panel, {0, 0}, {100, 100}, {0, 0}, {0, 0});
  panel->transform()->localScale = {0.5f, 0.5f, 1};
  e.system<UiSystem>().layout();
  // The panel keeps its centre at (540, 960) while 400×200 halves to 200×100, so it spans x 440 to
  // 640 and y 910 to 1010. The child's corner moves with it to (440, 1010), and its 50-pixel
  // height puts its top at 960.
  expectRect(panel->GetComponent<RectTransform>()->screenRect(), 540 - 100, 960 - 50, 200, 100);
  // The child sat at the panel's lower-left corner; it shrinks towards the panel's centre.
  expectRect(child->GetComponent<RectTransform>()->screenRect(), 540 - 100, 960 + 50 - 50, 50, 50);
}

TEST_F(UiLayout, DrawListCarriesGroupAlphaTintOutlinesAndFills) {
  auto* cv = canvas();
  auto* outer = rect(cv, {0.5f, 0.5f}, {600, 600});
  outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
  auto* inner = rect(outer, {0.5f, 0.5f}, {300, 300});
  // Nested groups multiply: 0.5 from the outer, 0.5 from this one and the image's own alpha of 1
  // give the 0.25 expected in the quad.
  inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
  auto* img = inner->AddComponent<Image>();
  img->color = Color(1, 0, 0, 1);
  img->cornerRadius = 10;
  img->fillMethod = UiFill::Radial360;
  img->fillAmount = 0.25f;
  auto* label = rect(cv, {0.5f, 0}, {800, 100}, {0, 100});
  auto* txt = label->AddComponent<Text>();
  txt->text = "AB C";
  txt->color = Color::white();
  txt->outlineWidth = 3;
  txt->outlineColor = Color(0, 0, 0, 1);
  frame();

  // Held by reference on purpose: the same list is read again after the second frame below.
  const UiDrawList& dl = e.system<UiSystem>().drawList();
  ASSERT_TRUE(Font::main().loaded());
  EXPECT_EQ(dl.screenWidth, 1080);
  // Image, then eight outline copies of three glyphs (the space draws nothing), then the glyphs.
  ASSERT_EQ(dl.quads.size(), 1u + 8 * 3 + 3);
  const UiQuad& q = dl.quads[0];
  EXPECT_FLOAT_EQ(q.color.a, 0.25f);
  EXPECT_EQ(q.fill, UiFill::Radial360);
  EXPECT_FLOAT_EQ(q.fillAmount, 0.25f);
  EXPECT_FLOAT_EQ(q.cornerRadius, 10);
  // Quads 1 to 24 are the outline copies and 25 to 27 the glyphs. The outlines have to come first,
  // or they would be painted over the letters.
  for (size_t i = 1; i < 25; ++i) EXPECT_EQ(dl.quads[i].color, Color(0, 0, 0, 1));
  for (size_t i = 25; i < 28; ++i) {
    EXPECT_EQ(dl.quads[i].color, Color::white());
    EXPECT_EQ(dl.quads[i].texture, Font::main().texture());
  }
  // An empty fill draws nothing at all.
  img->fillAmount = 0;
  // Only the 27 text quads are left, so the image gives no quad at all rather than one of zero
  // size.
  frame();
  EXPECT_EQ(dl.quads.size(), 8u * 3 + 3);
}

// The window bakes the font on a helper thread while it opens; the atlas still joins the
// texture registry on the thread that draws, once, and only when the font is first used there.
TEST_F(UiLayout, AFontBakedOnAHelperThreadIsRegisteredWhereItIsUsed) {
  std::thread helper([] { Font::prepare(); });
  // Joining makes the bake complete before this thread touches the font.
  helper.join();
  Font::prepare();  // again: nothing more
  // A one-pixel texture takes an id now, as a marker: an atlas registered during the bake would
  // have a lower id than this one.
  const int before = UiTextures::add(UiTexture{1, 1, {0, 0, 0, 0}, 1});
  ASSERT_TRUE(Font::main().loaded());
  EXPECT_GT(Font::main().texture(), before);  // registered after, by main(), not by the bake
  EXPECT_EQ(Font::main().texture(), Font::main().texture());
  const UiTexture* atlas = UiTextures::get(Font::main().texture());
  ASSERT_NE(atlas, nullptr);
  // Four bytes for each pixel of the atlas.
  EXPECT_EQ(atlas->rgba.size(), size_t(atlas->width) * size_t(atlas->height) * 4);
  EXPECT_GT(Font::main().measure("Flurry", 50), 0);
}

TEST_F(UiLayout, LongTextWrapsAtSpacesWithinItsWidth) {
  Text t;
  t.fontSize = 50;
  t.text = "one two three four five six seven";
  float full = Font::main().measure(t.text, 50);
  // Half of the full width cannot hold the text on one line, so at least two must come back, and
  // each has to fit the width it was given.
  auto lines = t.lines(full * 0.5f);
  ASSERT_GE(lines.size(), 2u);
  for (auto& l : lines) EXPECT_LE(Font::main().measure(l, 50), full * 0.5f);
  t.wrap = false;
  // With wrapping off the width is ignored: even 10 units give a single line.
  EXPECT_EQ(t.lines(10).size(), 1u);
  t.text = "a\nb";
  // Wrapping is still off here, so the second line comes from the newline in the text alone.
  EXPECT_EQ(t.lines(1000).size(), 2u);
}

TEST_F(UiLayout, ProceduralSpritesAreRegisteredByName) {
  for (const std::string& name : {"coin", "lock", "play", "video", "star", "arrow", "pause", "home", "restart", "bag",
                                  "snowflake", "check", "cross", "circle", "ring"}) {
    SCOPED_TRACE(name);
    int id = Sprites::get(name);
    ASSERT_NE(id, 0);
    EXPECT_EQ(Sprites::get(name), id);  // made once
    const UiTexture* t = UiTextures::get(id);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->width, Sprites::kSize);
    int opaque = 0, clear = 0;
    // Starts at byte 3 and steps by 4 to read only the alpha of each RGBA pixel. An icon needs
    // both solid and empty pixels; a blank or a completely filled square would fail one of the two
    // counts.
    for (size_t i = 3; i < t->rgba.size(); i += 4) {
      opaque += t->rgba[i] > 250;
      clear += t->rgba[i] < 5;
    }
    EXPECT_GT(opaque, 200);
    EXPECT_GT(clear, 200);
  }
  // The error below is expected, so it is kept quiet. The count still rises while quiet, and quiet
  // is turned off again at the end because it is global state.
  Log::setQuiet(true);
  int errors = Log::errorCount();
  // An unknown name gives 0, which the loop above shows no real sprite uses as its id.
  EXPECT_EQ(Sprites::get("no such icon"), 0);
  EXPECT_EQ(Log::errorCount(), errors + 1);
  Log::setQuiet(false);
}

class UiHits : public UiFixture {};

TEST_F(UiHits, HitTestingRespectsGroupsInteractableActiveFlagsAndDrawOrder) {
  enum class Over { None, Panel, PanelNoBlock, PanelHidden, PanelNotTarget, PanelBelow };
  enum class Button_ { Plain, NotInteractable, GroupOff, GrandGroupOff, GroupIgnoresParents };
  struct Case {
    const char* name;
    Over over;
    Button_ button;
    int clicks;
    bool overUi;
  };
  // The pointer counts as over the UI in every row, even where the click is refused: a button that
  // is not interactable still catches the touch, and only its click is lost.
  const Case cases[] = {
      {"plain", Over::None, Button_::Plain, 1, true},
      {"panel on top blocks", Over::Panel, Button_::Plain, 0, true},
      {"panel group lets rays through", Over::PanelNoBlock, Button_::Plain, 1, true},
      {"hidden panel", Over::PanelHidden, Button_::Plain, 1, true},
      {"panel not a raycast target", Over::PanelNotTarget, Button_::Plain, 1, true},
      {"panel on a lower canvas", Over::PanelBelow, Button_::Plain, 1, true},
      {"button not interactable", Over::None, Button_::NotInteractable, 0, true},
      {"group not interactable", Over::None, Button_::GroupOff, 0, true},
      {"grandparent group not interactable", Over::None, Button_::GrandGroupOff, 0, true},
      {"group ignoring parents", Over::None, Button_::GroupIgnoresParents, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* cv = canvas(0);
    auto* grand = rect(cv, {0.5f, 0.5f}, {1000, 1000});
    auto* parent = rect(grand, {0.5f, 0.5f}, {800, 800});
    int clicks = 0;
    Button* b = centreButton(parent, &clicks);
    if (c.button == Button_::NotInteractable) b->interactable = false;
    if (c.button == Button_::GroupOff) parent->AddComponent<CanvasGroup>()->interactable = false;
    if (c.button == Button_::GrandGroupOff) {
      grand->AddComponent<CanvasGroup>()->interactable = false;
      // This group is interactable itself, but that does not win over the one above it: a single
      // switched-off group up the chain is enough to refuse the click.
      parent->AddComponent<CanvasGroup>();
    }
    if (c.button == Button_::GroupIgnoresParents) {
      grand->AddComponent<CanvasGroup>()->interactable = false;
      // Cuts the chain at the parent, so the switched-off group above it no longer counts and the
      // button clicks again.
      parent->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    }
    GameObject* top = nullptr;
    if (c.over != Over::None) {
      // The button's canvas has sort order 0, so 1 puts the panel in front of it and -1 behind. At
      // 600×600 the panel covers the whole 400×400 button, so only its settings decide who gets
      // the touch.
      top = canvas(c.over == Over::PanelBelow ? -1 : 1);
      auto* panel = rect(top, {0.5f, 0.5f}, {600, 600});
      auto* img = panel->AddComponent<Image>();
      if (c.over == Over::PanelNoBlock) panel->AddComponent<CanvasGroup>()->blocksRaycasts = false;
      if (c.over == Over::PanelHidden) panel->SetActive(false);
      if (c.over == Over::PanelNotTarget) img->raycastTarget = false;
    }
    // The question is asked between press and lift, while the pointer is still down on the spot.
    press(centre());
    EXPECT_EQ(EventSystem::IsPointerOverGameObject(), c.overUi);
    lift(centre());
    EXPECT_EQ(clicks, c.clicks);
    Destroy(cv);
    if (top) Destroy(top);
    // Carries out the destroys before the next row, so that its canvases do not compete with
    // these. It also ends the button's life before the clicks counter it points to goes out of
    // scope.
    frame();
  }
}

TEST_F(UiHits, ReleaseAwayFromTheButtonIsNoClickAndEmptyScreenIsNotUi) {
  auto* cv = canvas();
  int clicks = 0;
  centreButton(cv, &clicks);
  press(centre());
  // The press landed on the button but the lift is at the screen's corner, and a click needs both
  // on the same button.
  lift({10, 10});
  EXPECT_EQ(clicks, 0);
  press({10, 10});
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
  lift({10, 10});
  // A tap that goes down and up between two frames still clicks.
  Input::feedPointer(540, 960, true);
  // Both changes arrive before one frame is run. Input that kept just the latest state would see
  // the pointer up and lose the tap.
  Input::feedPointer(540, 960, false);
  frame();
  EXPECT_EQ(clicks, 1);
  // Asked between frames, after the button's canvas was freed at the end of the last one.
  Destroy(cv);
  frame();
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

TEST_F(UiHits, RemoveAllListenersThenAddListenerLeavesExactlyOne) {
  auto* cv = canvas();
  int oldClicks = 0, newClicks = 0;
  Button* b = centreButton(cv, &oldClicks);
  // The button already has the listener from centreButton, so two are attached when they are all
  // removed.
  b->onClick.AddListener([&] { ++oldClicks; });
  b->onClick.RemoveAllListeners();
  b->onClick.AddListener([&] { ++newClicks; });
  EXPECT_EQ(b->onClick.listenerCount(), 1);
  tap(centre());
  EXPECT_EQ(oldClicks, 0);
  EXPECT_EQ(newClicks, 1);
  // A listener that rewires the button while it runs: this click still runs the old set only.
  b->onClick.RemoveAllListeners();
  // This listener removes itself and then goes on using its captures to add another, so the set
  // being run must stay intact until the click is over.
  b->onClick.AddListener([&] {
    ++oldClicks;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([&] { ++newClicks; });
  });
  // The first call runs the rewiring listener alone, making oldClicks 1. The second runs its
  // replacement, which takes newClicks from the 1 of the tap above to 2.
  EXPECT_TRUE(b->click());
  EXPECT_TRUE(b->click());
  EXPECT_EQ(oldClicks, 1);
  EXPECT_EQ(newClicks, 2);
}

TEST_F(UiHits, HeldButtonDipsAndComesBack) {
  auto* cv = canvas();
  int clicks = 0;
  Button* b = centreButton(cv, &clicks);
  press(centre());
  // The dip is spread over frames, so ten are given for it to arrive at exactly the pressed scale;
  // the way back gets the same.
  frames(10);
  EXPECT_FLOAT_EQ(b->visualScale(), b->pressedScale);
  // The drawn rect shrinks with it; its tint darkens.
  UiRect r = b->gameObject()->GetComponent<RectTransform>()->screenRect();
  EXPECT_NEAR(r.w, 400 * b->pressedScale, 1e-3f);
  // The button's image is the only thing on the canvas, so it is quad 0.
  EXPECT_EQ(e.system<UiSystem>().drawList().quads[0].color, b->pressedColor);
  lift(centre());
  frames(10);
  EXPECT_FLOAT_EQ(b->visualScale(), 1.0f);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiHits, ToggleFlipsAndSliderFollowsTheDrag) {
  auto* cv = canvas();
  auto* tg = rect(cv, {0.5f, 0.75f}, {200, 200});
  tg->AddComponent<Image>();
  auto* check = rect(tg, {0.5f, 0.5f}, {100, 100});
  auto* toggle = tg->AddComponent<Toggle>();
  toggle->graphic = check->AddComponent<Image>();
  std::vector<bool> heard;
  toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
  frame();
  // A toggle that is off hides its mark by disabling the image component and not by deactivating
  // the object.
  EXPECT_FALSE(toggle->graphic->enabled());
  // The anchor at 0.75 counts from the bottom, which is a quarter of the way down in pointer
  // coordinates, y 480.
  Vector2 tgAt{540, 1920 * 0.25f};
  tap(tgAt);
  tap(tgAt);
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));

  // A 1000-wide slider from x 40 to 1040 at the bottom quarter.
  auto* sl = rect(cv, {0.5f, 0.25f}, {1000, 80});
  sl->AddComponent<Image>();
  auto* fill = rect(sl, {0, 0}, {0, 0});
  fill->AddComponent<Image>();
  auto* slider = sl->AddComponent<Slider>();
  slider->maxValue = 10;
  slider->fillRect = fill->GetComponent<RectTransform>();
  std::vector<float> values;
  slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
  const float y = 1920 * 0.75f;
  // The value is the share of the width times the maximum: 250 of 1000 gives 2.5 and 700 gives 7.
  // At x 2000 the share is clamped to 1, giving 10, and the lift at the same place reports nothing
  // more.
  press({40 + 250, y});
  drag({40 + 700, y});
  drag({2000, y});
  lift({2000, y});
  EXPECT_EQ(values, (std::vector<float>{2.5f, 7.0f, 10.0f}));
  frame();
  // At the maximum the fill covers the whole slider: 1000 wide from x 40, and 80 high around y.
  expectRect(slider->fillRect->screenRect(), 40, y - 40, 1000, 80);
  slider->setValue(-5);
  EXPECT_FLOAT_EQ(slider->value(), 0);
  slider->wholeNumbers = true;
  slider->setValue(3.6f);
  // Whole numbers round to the nearest, so 3.6 gives 4 and not 3.
  EXPECT_FLOAT_EQ(slider->value(), 4);
}

TEST_F(UiHits, ScrollListSnapsToItemsAndClipsThem) {
  auto* cv = canvas();
  // A 600-wide viewport at the centre with five 600-wide pages in a row.
  auto* view = rect(cv, {0.5f, 0.5f}, {600, 400});
  view->AddComponent<Image>()->color = Color(0, 0, 0, 0.2f);
  auto* content = rect(view, {0, 0.5f}, {0, 400}, {0, 0}, {0, 0.5f});
  auto* lg = content->AddComponent<LayoutGroup>();
  lg->kind = LayoutKind::Horizontal;
  // The content starts with no width and grows to its five pages, 3000 units, which is what the
  // pages are scrolled across.
  lg->fitContent = true;
  int clicks[5] = {};
  for (int i = 0; i < 5; ++i) {
    auto* page = rect(content, {0, 0.5f}, {600, 400});
    page->AddComponent<Image>();
    page->AddComponent<Button>()->onClick.AddListener([&clicks, i] { ++clicks[i]; });
  }
  auto* snap = view->AddComponent<ScrollSnap>();
  snap->content = content->GetComponent<RectTransform>();
  std::vector<int> pages;
  snap->onPageChanged.AddListener([&](int p) { pages.push_back(p); });
  frames(30);
  ASSERT_EQ(snap->pageCount(), 5);
  auto pageRect = [&](int i) { return content->transform()->child(i)->gameObject()->GetComponent<RectTransform>()->screenRect(); };
  EXPECT_NEAR(pageRect(0).x, 240, 0.5f);  // page 0 centred

  // A short flick to the left goes on to the next page and cancels the press on page 0.
  press({540, 960});
  drag({440, 960});
  // The finger has moved 110 pixels, less than a fifth of a 600-wide page. Going by the nearest
  // page alone would return to page 0, so it is the flick that moves it on.
  lift({430, 960});
  frames(60);
  EXPECT_EQ(snap->currentPage(), 1);
  EXPECT_TRUE(snap->isSettled());
  EXPECT_NEAR(pageRect(1).x, 240, 0.5f);
  EXPECT_EQ(clicks[0], 0);
  EXPECT_EQ(clicks[1], 0);

  snap->goToScreen(7);  // clamped to the last page
  frames(60);
  // Pages count from 0, so the last of five is 4.
  EXPECT_EQ(snap->currentPage(), 4);
  EXPECT_NEAR(pageRect(4).x, 240, 0.5f);
  // Coming to rest on page 0 at the start is not reported, and neither are pages 2 and 3, which
  // the jump from 1 to 4 only passes.
  EXPECT_EQ(pages, (std::vector<int>{1, 4}));

  // A tap on the centred page clicks it; its neighbour, outside the viewport, is clipped away.
  tap({540, 960});
  EXPECT_EQ(clicks[4], 1);
  // Page 3 spans x -360 to 240, so x 140 is inside its rect but left of the viewport's edge at
  // 240. Hit testing has to apply the clip as well as drawing.
  tap({540 - 400, 960});
  EXPECT_EQ(clicks[3], 0);
  const auto& quads = e.system<UiSystem>().drawList().quads;
  EXPECT_NEAR(quads.back().clip.x, 240, 0.5f);
  EXPECT_NEAR(quads.back().clip.w, 600, 0.5f);
}

TEST_F(UiHits, InstantiatedButtonsFillAGridAndKeepTheirOwnListeners) {
  auto* cv = canvas();
  auto* tmpl = rect(cv, {0.5f, 0.5f}, {100, 100});
  tmpl->AddComponent<Image>();
  tmpl->AddComponent<Button>();
  auto* label = GameObject::create("Label", tmpl->transform());
  RectTransform::of(label)->stretch();
  label->AddComponent<Text>()->text = "?";
  // The template is kept out of sight and out of reach; its copies come out inactive too, which is
  // why each is activated below.
  tmpl->SetActive(false);

  // A 1080-wide grid of 300×300 cells at the top: three to a row.
  auto* grid = rect(cv, {0.5f, 1}, {1080, 0}, {0, 0}, {0.5f, 1});
  auto* lg = grid->AddComponent<LayoutGroup>();
  lg->kind = LayoutKind::Grid;
  lg->cellSize = {300, 300};
  lg->spacing = {60, 40};
  // With 30 on the left, three cells and two gaps end at 30 + 3 × 300 + 2 × 60 = 1050, inside
  // 1080. A fourth cell would not fit.
  lg->paddingLeft = 30;
  lg->fitContent = true;
  std::vector<int> clicked;
  for (int i = 0; i < 5; ++i) {
    GameObject* b = Instantiate(tmpl, grid->transform());
    b->SetActive(true);
    b->GetComponentInChildren<Text>()->text = std::to_string(i + 1);
    auto* btn = b->GetComponent<Button>();
    btn->onClick.RemoveAllListeners();
    // The index is captured by value because the listener runs after the loop, when i no longer
    // exists.
    btn->onClick.AddListener([&clicked, i] { clicked.push_back(i); });
  }
  frame();
  // Five cells at three to a row need two rows, so the fitted height is two cells and one gap,
  // 640.
  EXPECT_FLOAT_EQ(grid->GetComponent<RectTransform>()->sizeDelta.y, 300 * 2 + 40);
  auto cell = [&](int i) { return grid->transform()->child(i)->gameObject()->GetComponent<RectTransform>()->screenRect(); };
  expectRect(cell(0), 30, 0, 300, 300);
  expectRect(cell(4), 30 + 360, 340, 300, 300);
  // Cell 4 is the second in the second row, with its corner at (390, 340), so this is its middle.
  // The next tap is the middle of cell 2, the last in the first row.
  tap({30 + 360 + 150, 340 + 150});
  tap({30 + 720 + 150, 150});
  EXPECT_EQ(clicked, (std::vector<int>{4, 2}));
}

TEST_F(UiLayout, UiTweensStopWithTheirObjectOrComponent) {
  auto* cv = canvas();
  auto* panel = rect(cv, {0.5f, 0.5f}, {100, 100});
  auto* group = panel->AddComponent<CanvasGroup>();
  auto* img = panel->AddComponent<Image>();
  img->fillMethod = UiFill::Horizontal;
  img->fillAmount = 0;
  UiTween::fill(img, 1, 1.0f).setEase(Ease::Linear);
  UiTween::fade(group, 0, 1.0f).setEase(Ease::Linear).setUpdate(true);
  Time::timeScale = 0;  // the unscaled fade goes on, the fill waits
  // Half of the one-second fade takes alpha from 1 to about 0.5. The tolerance of 0.02 leaves room
  // for one frame, which is worth about 0.017.
  e.runFor(0.5);
  EXPECT_FLOAT_EQ(img->fillAmount, 0);
  EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
  Time::timeScale = 1;
  // Both tweens were started on components, yet killing by the object that holds them finds the
  // two.
  EXPECT_EQ(Tween::kill(panel), 2);
  e.runFor(0.2);
  EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
  // A tween whose image goes before its object runs out without touching it.
  UiTween::fill(img, 1, 1.0f);
  Destroy(img);
  // Only the image is gone and the panel stays, so 1.1 s is long enough for the one-second tween
  // to leave the list by either route.
  e.runFor(1.1);
  EXPECT_EQ(e.tweens().count(), 0u);
}

TEST_F(UiLayout, WorldSpaceTagsFollowTheirObjectUnderTheScreenUi) {
  // A camera looking down +z from the origin: 100 px per world unit at depth 5, centred.
  Canvas::setWorldProjector([](Vector3 p, Canvas::WorldPoint& out) {
    // Returning false tells the canvas that the point has no place on the screen, which is how the
    // tag at z -3 ends up with no quad.
    if (p.z <= 0) return false;
    out.pixelsPerUnit = 500 / p.z;
    out.screen = {540 + p.x * out.pixelsPerUnit, 960 - p.y * out.pixelsPerUnit};
    out.depth = p.z;
    return true;
  });
  auto* hud = canvas(-5);  // a screen canvas, even with a low sort order, draws over the tags
  rect(hud, {0.5f, 0.5f}, {50, 50})->AddComponent<Image>()->color = Color(0, 1, 0, 1);
  auto makeTag = [&](Vector3 at) {
    auto* racer = GameObject::create("racer");
    racer->transform()->localPosition = at;
    auto* tagGo = GameObject::create("tag", racer->transform());
    auto* c = tagGo->AddComponent<Canvas>();
    c->worldSpace = true;
    // 200×50 canvas units at 0.01 make a tag of 2×0.5 world units, or 200×50 pixels where a world
    // unit is 100 pixels.
    c->worldSize = {200, 50};
    c->worldScale = 0.01f;
    auto* img = GameObject::create("bg", tagGo->transform());
    RectTransform::of(img)->stretch();
    return img->AddComponent<Image>();
  };
  Image* near = makeTag({1, 2, 5});
  Image* far = makeTag({0, 0, 10});
  Image* behind = makeTag({0, 0, -3});
  near->color = Color(1, 0, 0, 1);
  far->color = Color(0, 0, 1, 1);
  behind->color = Color(1, 1, 0, 1);
  frame();
  const auto& quads = e.system<UiSystem>().drawList().quads;
  ASSERT_EQ(quads.size(), 3u);
  // Tags are drawn from far to near, so a closer one covers a distant one, and the screen canvas
  // comes last.
  EXPECT_EQ(quads[0].color, far->color);
  expectRect(quads[0].rect, 540 - 50, 960 - 12.5f, 100, 25);  // half as big twice as far
  EXPECT_EQ(quads[1].color, near->color);
  // At depth 5 the point (1, 2) projects to 540 + 100 = 640 and 960 - 200 = 760, the centre of
  // this tag.
  expectRect(quads[1].rect, 640 - 100, 760 - 25, 200, 50);
  EXPECT_EQ(quads[2].color, Color(0, 1, 0, 1));
  // The tags never catch a touch.
  EXPECT_EQ(EventSystem::raycast({560, 760}), nullptr);
  Canvas::setWorldProjector({});
  // Without a projector the world tags have nowhere to be drawn, so just the screen canvas's quad
  // is left.
  frame();
  EXPECT_EQ(e.system<UiSystem>().drawList().quads.size(), 1u);
}

TEST_F(UiHits, BuilderMadeControlsRespondThroughTheirLabelsAndMarks) {
  GameObject* cv = UiBuilder::canvas("Menu", 3);
  int clicks = 0;
  UiBuilder::button(cv, "Play", {0.5f, 0.5f}, {500, 160}, {}, "PLAY", Color::hex(0x33AA44), [&] { ++clicks; });
  Toggle* music = UiBuilder::toggle(cv, "Music", {0.5f, 0.75f}, 120, {}, true);
  Slider* volume = UiBuilder::slider(cv, "Volume", {0.5f, 0.25f}, {1000, 60}, {}, Color(0, 0, 0, 0.3f), Color::white());
  frame();
  tap(centre());  // lands on the label
  // The toggle was made switched on, so this single tap turns it off and hides the mark.
  tap({540, 480});  // lands on the check mark
  // The slider runs from x 40 to 1040, so 750 along it is 0.75 of its default range.
  press({40 + 750, 1440});
  lift({40 + 750, 1440});
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(music->isOn);
  EXPECT_FALSE(music->graphic->enabled());
  EXPECT_FLOAT_EQ(volume->value(), 0.75f);
}

TEST_F(UiLayout, ValuesThatAreNotNumbersDrawNothingAndSayWhereOnce) {
  const float nan = std::nanf("");
  struct Case {
    const char* name;
    int expectQuads;  // drawn of the broken element and its child label
    bool logs;
  };
  // A broken size, offset or scale spoils the rect, so the element and its child label both vanish
  // and one error is logged. A broken font size, fill or corner leaves one quad and logs nothing.
  const Case cases[] = {{"size", 0, true}, {"offset", 0, true}, {"scale", 0, true}, {"font size", 1, false},
                        {"fill", 1, false}, {"corner", 1, false}};
  Log::setQuiet(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* cv = canvas();
    rect(cv, {0.5f, 0.5f}, {10, 10})->AddComponent<Image>();  // a healthy neighbour
    auto* bad = rect(cv, {0.5f, 0.5f}, {100, 100});
    auto* img = bad->AddComponent<Image>();
    auto* label = GameObject::create("label", bad->transform())->AddComponent<Text>();
    label->text = "x";
    std::string n = c.name;
    auto* rt = bad->GetComponent<RectTransform>();
    if (n == "size") rt->sizeDelta.x = nan;
    if (n == "offset") rt->setAnchoredPosition({0, nan});
    if (n == "scale") bad->transform()->localScale.x = nan;
    if (n == "font size") label->fontSize = nan;
    if (n == "fill") img->fillMethod = UiFill::Horizontal, img->fillAmount = nan;
    // The label is emptied here so that the one expected quad must be the image, still drawn
    // although its radius was not a number.
    if (n == "corner") img->cornerRadius = nan, label->text = "";
    int errors = Log::errorCount();
    frames(3);
    // Three frames were drawn but at most one error is allowed, so the message must not repeat on
    // each frame.
    EXPECT_EQ(Log::errorCount(), errors + (c.logs ? 1 : 0));
    const auto& quads = e.system<UiSystem>().drawList().quads;
    ASSERT_EQ(int(quads.size()), 1 + c.expectQuads);
    // One sum checks all five values, since a NaN or an infinity in any of them leaves the total
    // not finite.
    for (const UiQuad& q : quads) EXPECT_TRUE(std::isfinite(q.rect.x + q.rect.y + q.rect.w + q.rect.h + q.cornerRadius));
    Destroy(cv);
    frame();
  }
  // A pointer fed a position that is not a number is dropped.
  Input::feedPointer(nan, 5, true);
  frame();
  EXPECT_EQ(Input::touchCount(), 0);
  Log::setQuiet(false);
}

TEST_F(UiHits, FreeScrollListStaysWhereDroppedWithinItsContent) {
  struct Case {
    int items;
    float dragUp;   // pixels the finger moves up
    float restsAt;  // content offset once settled
  };
  // A 400-high viewport over 100-high rows.
  for (Case c : {Case{6, 150, 150}, Case{6, 450, 200}, Case{6, -300, 0}, Case{2, 150, 0}}) {
    SCOPED_TRACE(std::to_string(c.items) + " rows, up " + std::to_string(c.dragUp));
    auto* cv = canvas();
    auto* view = rect(cv, {0.5f, 0.5f}, {600, 400});
    view->AddComponent<Image>();
    // Anchored and pivoted at the top, so an offset of 0 shows the first row and a growing offset
    // moves the content up.
    auto* content = rect(view, {0.5f, 1}, {600, 0}, {0, 0}, {0.5f, 1});
    auto* lg = content->AddComponent<LayoutGroup>();
    lg->fitContent = true;
    for (int i = 0; i < c.items; ++i) rect(content, {0.5f, 1}, {600, 100})->AddComponent<Image>();
    auto* list = view->AddComponent<ScrollSnap>();
    list->content = content->GetComponent<RectTransform>();
    list->horizontal = false;
    list->snap = false;
    frame();
    press({540, 960});
    drag({540, 960 - c.dragUp / 2});
    drag({540, 960 - c.dragUp});
    lift({540, 960 - c.dragUp});
    // A second and a half for content dragged past its limits to come back.
    frames(90);
    EXPECT_NEAR(list->content->anchoredPosition().y, c.restsAt, 0.5f);
    Destroy(cv);
    frame();
  }
}

TEST_F(UiHits, PointerAreaReportsPressDragAndReleaseEvenOffItself) {
  auto* cv = canvas();
  auto* pad = rect(cv, {0.5f, 0.5f}, {400, 400});
  // Fully transparent, yet the image still gives the pad something for a touch to hit.
  pad->AddComponent<Image>()->color = Color::clear();
  auto* area = pad->AddComponent<PointerArea>();
  std::vector<std::string> heard;
  // Makes a listener that writes its event's name and the pointer's x as a whole number, so one
  // list shows both the order and the places.
  auto note = [&](const char* what) {
    return [&heard, what](Vector2 p) { heard.push_back(std::string(what) + " " + std::to_string(int(p.x))); };
  };
  area->onDown.AddListener(note("down"));
  area->onDrag.AddListener(note("drag"));
  area->onUp.AddListener(note("up"));
  press({540, 960});
  EXPECT_TRUE(area->isHeld());
  drag({600, 960});
  // The pad ends at x 740. Whoever took the press keeps getting the drag and the release until the
  // pointer goes up.
  drag({1000, 960});  // off the pad, still its drag
  lift({1000, 960});
  EXPECT_FALSE(area->isHeld());
  EXPECT_EQ(heard, (std::vector<std::string>{"down 540", "drag 600", "drag 1000", "up 1000"}));
}

TEST_F(UiLayout, BestFitShrinksTextUntilItFits) {
  Text t;
  t.text = "FREE COINS";
  t.fontSize = 120;
  t.wrap = false;
  const float natural = Font::main().measure(t.text, 120);
  EXPECT_FLOAT_EQ(t.fittedSize(natural / 2, 500), 120);  // off: the size as set
  t.bestFit = true;
  float s = t.fittedSize(natural / 2, 500);
  // Text width grows about in proportion to font size, so half the natural width asks for about
  // half of 120. The height of 500 does not limit it.
  EXPECT_NEAR(s, 60, 1.0f);
  EXPECT_LE(Font::main().measure(t.text, s), natural / 2);
  EXPECT_FLOAT_EQ(t.fittedSize(natural * 2, 500), 120);  // fits already
  t.minFontSize = 100;
  // Fitting would need about 60, but the floor wins and the text is left wider than its space.
  EXPECT_FLOAT_EQ(t.fittedSize(natural / 2, 500), 100);  // never below the floor
}

// The quad that hides the scene and all UI under it: only a plain, fully opaque, square,
// unfilled quad over the whole unclipped screen, and the last of them. Anything less would
// leave a renderer that trusted it showing a stale frame through the gap.
TEST(UiDrawList, TheCoverIsTheLastOpaqueQuadOverTheWholeScreen) {
  auto full = [] {
    UiQuad q;
    q.rect = {0, 0, 540, 960};
    q.color = Color(0.2f, 0.4f, 0.7f, 1.0f);
    return q;
  };
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*spoil)(UiQuad&);
  };
  const Case spoiled[] = {
      {"see-through", [](UiQuad& q) { q.color.a = 0.99f; }},
      {"textured", [](UiQuad& q) { q.texture = 1; }},
      {"rounded", [](UiQuad& q) { q.cornerRadius = 4; }},
      {"filled part way", [](UiQuad& q) { q.fill = UiFill::Horizontal, q.fillAmount = 0.5f; }},
      {"a pixel short", [](UiQuad& q) { q.rect.w = 539; }},
      {"moved down", [](UiQuad& q) { q.rect.y = 1; }},
      {"clipped", [](UiQuad& q) { q.clip = {0, 0, 540, 900}; }},
      {"not a number", [](UiQuad& q) { q.color.a = std::nanf(""); }},
  };
  UiDrawList list;
  list.screenWidth = 540, list.screenHeight = 960;
  EXPECT_EQ(list.cover(), -1);
  for (const Case& c : spoiled) {
    SCOPED_TRACE(c.name);
    // Each row starts from a fresh full quad, so exactly one property is wrong at a time.
    UiQuad q = full();
    c.spoil(q);
    list.quads = {q};
    EXPECT_EQ(list.cover(), -1);
  }
  UiQuad bigger = full();
  // Spans -10 to 590 across and -10 to 990 down, which contains the 540×960 screen: covering more
  // than the screen still counts.
  bigger.rect = {-10, -10, 600, 1000};
  UiQuad label;
  label.rect = {10, 10, 50, 20};
  list.quads = {full(), label, bigger, label, label};
  // Quads 0 and 2 both qualify and the later one wins. The small labels after it do not cover the
  // screen and leave the answer as it is.
  EXPECT_EQ(list.cover(), 2);
  list.screenWidth = 0;  // no screen to judge by
  EXPECT_EQ(list.cover(), -1);
}
