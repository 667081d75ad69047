/*
 * Feeds raw key, pointer, touch and pad events and checks what a component reads from them during
 * its Update. Events are fed between frames, and frame() turns them into edges, touch phases and
 * joystick values, so the order of feeds and frames is what each test is about. Reader samples
 * Input and, if it has one, a Joystick in every Update; the tests then compare its records with
 * the expected values. The joystick tests add a full-screen stick on a canvas and also cover
 * scripted, keyboard and pad input.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/input.h"
#include "platform/joystick.h"
#include "ui_fixture.h"

using namespace flurry;
using flurry::testing::UiFixture;

namespace {

// Records what the game would read in its Update.
struct Reader : Component {
  // Gets one entry per Update, even when nothing is pressed, so the entries also count frames.
  // Words are added in a fixed order, each with a trailing space, and the expected strings must
  // match that exactly.
  std::vector<std::string> seen;
  Ref<Joystick> stick;
  Vector2 value;
  bool held = false;
  void Update() override {
    std::string s;
    if (Input::GetKeyDown(Key::Space)) s += "down ";
    if (Input::GetKey(Key::Space)) s += "held ";
    if (Input::GetKeyUp(Key::Space)) s += "up ";
    if (Input::pausePressed()) s += "pause ";
    seen.push_back(s);
    if (stick) {
      // Sampled inside Update, so tests see the value that game code would get in that frame and
      // not one read after it.
      value = stick->Direction();
      held = stick->isHeld();
    }
  }
};

}  // namespace

class InputFeed : public UiFixture {};

TEST_F(InputFeed, KeyEdgesLastOneFrameAndEscapeOrStartMeanPause) {
  auto* r = GameObject::create("reader")->AddComponent<Reader>();
  frame();  // Start
  // The first frame also ran Update and left an entry, which is dropped so that the seven entries
  // below match the seven frames that follow.
  r->seen.clear();
  Input::feedKey(Key::Space, true);
  frame();
  frame();
  Input::feedKey(Key::Space, false);
  frame();
  frame();
  Input::feedKey(Key::Escape, true);
  frame();
  Input::feedKey(Key::Escape, false);
  // Escape goes up and Start goes down before the same frame, so the pad's press counts as a new
  // pause. The last frame still has Start held and reports nothing, which shows that pause is an
  // edge and not a state.
  Input::feedPadButton(PadButton::Start, true);
  frame();
  frame();
  EXPECT_EQ(r->seen, (std::vector<std::string>{"down held ", "held ", "up ", "", "pause ", "pause ", ""}));
}

TEST_F(InputFeed, TouchPhasesRunBeganMovedStationaryEndedAndTheMouseIsFingerZero) {
  struct Step {
    const char* feed;  // what happens before the frame
    int count;
    TouchPhase phase;
  };
  // The sequence starts at x = 100, and the move takes it to 125 with a delta of (25, 0). A lifted
  // touch is still counted for one frame as Ended, and only the next frame has none; the phase in
  // that last row is not compared.
  const Step steps[] = {
      {"down", 1, TouchPhase::Began},    {"none", 1, TouchPhase::Stationary}, {"move", 1, TouchPhase::Moved},
      {"none", 1, TouchPhase::Stationary}, {"up", 1, TouchPhase::Ended},    {"none", 0, TouchPhase::Ended},
  };
  for (bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "finger");
    // Clears what the finger pass left behind, so the mouse pass starts with nothing pressed.
    Input::reset();
    float x = 100;
    for (const Step& s : steps) {
      SCOPED_TRACE(s.feed);
      std::string f = s.feed;
      if (f == "move") x += 25;
      if (f != "none") {
        bool down = f != "up";
        // The finger uses id 7 so that a real id is seen to pass through unchanged, while the
        // mouse must always report 0.
        mouse ? Input::feedPointer(x, 200, down) : Input::feedTouch(7, x, 200, down);
      }
      frame();
      ASSERT_EQ(Input::touchCount(), s.count);
      if (s.count) {
        Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.phase, s.phase);
        EXPECT_EQ(t.fingerId, mouse ? 0 : 7);
        EXPECT_EQ(t.position, Vector2(x, 200));
        EXPECT_EQ(t.deltaPosition, f == "move" ? Vector2(25, 0) : Vector2());
      }
    }
  }
  // A real finger hides the mouse's touch; the pointer follows the finger.
  Input::feedPointer(10, 10, true);
  Input::feedTouch(3, 500, 600, true);
  frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::mousePosition(), Vector2(500, 600));
}

// Puts a stick over the whole canvas with a reader watching it. The radius of 100 makes the
// expected values easy to read: 50 pixels of offset is 0.5. The closing frame lets both components
// start before a test feeds any input.
class JoystickTest : public UiFixture {
 protected:
  Joystick* stick = nullptr;
  Reader* reader = nullptr;
  void SetUp() override {
    UiFixture::SetUp();
    auto* cv = canvas();
    auto* area = GameObject::create("Joystick", cv->transform());
    area->AddComponent<RectTransform>()->stretch();
    stick = area->AddComponent<Joystick>();
    stick->radius = 100;
    reader = GameObject::create("reader")->AddComponent<Reader>();
    reader->stick = stick;
    frame();
  }
};

TEST_F(JoystickTest, AppearsWhereTheFingerGoesDownAndValuesAreOffsetOverRadius) {
  // Screen 1080×1920 at scale 1: pixels are canvas units, y flipped.
  Input::feedTouch(1, 300, 1500, true);
  // The stick centres itself on the point of first contact, so it is held at once but its value is
  // still zero.
  frame();
  EXPECT_TRUE(reader->held);
  EXPECT_EQ(reader->value, Vector2());
  EXPECT_TRUE(stick->background->gameObject()->activeSelf());
  EXPECT_NEAR(stick->background->screenRect().x + stick->background->screenRect().w / 2, 300, 1e-3f);

  struct Case {
    float dx, dy;  // pixels from where it went down
    float h, v;
  };
  // The value is the offset divided by 100, with y negated because screen y grows downwards.
  // Beyond the radius the length is cut to 1 and the direction kept: (600, -800) is 1000 pixels
  // long and gives the same (0.6, 0.8) as (60, -80).
  for (Case c : {Case{50, 0, 0.5f, 0}, Case{0, 25, 0, -0.25f}, Case{-300, 0, -1, 0}, Case{60, -80, 0.6f, 0.8f},
                 Case{600, -800, 0.6f, 0.8f}}) {
    Input::feedTouch(1, 300 + c.dx, 1500 + c.dy, true);
    frame();
    EXPECT_NEAR(reader->value.x, c.h, 1e-5f);
    EXPECT_NEAR(reader->value.y, c.v, 1e-5f);
  }
  // The handle is drawn at the clamped offset.
  UiRect hr = stick->handle->screenRect();
  EXPECT_NEAR(hr.x + hr.w / 2, 300 + 60, 1e-3f);
  Input::feedTouch(1, 900, 700, false);
  frame();
  EXPECT_FALSE(reader->held);
  EXPECT_EQ(reader->value, Vector2());
  EXPECT_FALSE(stick->background->gameObject()->activeSelf());
  // Nothing of it is drawn while released.
  EXPECT_TRUE(e.system<UiSystem>().drawList().quads.empty());
}

TEST_F(JoystickTest, ATouchOnAButtonDoesNotGrabIt) {
  int clicks = 0;
  // The button shares the canvas with the full-screen stick area, so a touch at the screen's
  // centre, (540, 960), lies inside both. The button must win and still get its click on release.
  centreButton(stick->gameObject()->transform()->parent()->gameObject(), &clicks);
  Input::feedTouch(1, 540, 960, true);
  frame();
  EXPECT_FALSE(reader->held);
  Input::feedTouch(1, 540, 960, false);
  frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(JoystickTest, DeadZoneCountsTheExactThresholdAsStanding) {
  struct Case {
    float h, v;
    bool standing;
  };
  // The threshold of 0.01 applies to the length and not to each axis: (0.008, 0.008) has length of
  // about 0.0113 and counts as moving, though both parts are below it.
  for (Case c : {Case{0, 0, true}, Case{0.01f, 0, true}, Case{0, -0.01f, true}, Case{0.0101f, 0, false},
                 Case{0.008f, 0.008f, false}, Case{-1, 0, false}}) {
    SCOPED_TRACE(std::to_string(c.h) + "," + std::to_string(c.v));
    EXPECT_EQ(Joystick::isStanding(c.h, c.v), c.standing);
    // Scripted values reach the game exactly as given.
    Joystick::setScripted(c.h, c.v);
    frame();
    EXPECT_EQ(reader->value.x, c.h);
    EXPECT_EQ(reader->value.y, c.v);
    EXPECT_EQ(stick->standing(), c.standing);
  }
  // Scripted values are set on the class and not on one stick, so they have to be cleared or they
  // would carry on past this test.
  Joystick::clearScripted();
  frame();
  EXPECT_EQ(reader->value, Vector2());
}

TEST_F(JoystickTest, KeyboardAndPadFeedTheSameValues) {
  struct Case {
    std::vector<Key> keys;
    Vector2 stick;
    Vector2 expect;
  };
  // One over the square root of two: a diagonal from two keys is scaled to length 1, so it is no
  // faster than a straight direction. Opposite keys cancel to zero.
  const float d = 0.70710678f;
  const Case cases[] = {
      {{Key::Right}, {1, 0}, {1, 0}},       {{Key::A}, {-1, 0}, {-1, 0}},      {{Key::W}, {0, 1}, {0, 1}},
      {{Key::Down}, {0, -1}, {0, -1}},      {{Key::D, Key::Up}, {d, d}, {d, d}}, {{Key::Left, Key::Right}, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    for (Key k : c.keys) Input::feedKey(k, true);
    frame();
    Vector2 fromKeys = reader->value;
    // The keys are released before the pad is fed, so the second reading comes from the pad alone.
    for (Key k : c.keys) Input::feedKey(k, false);
    Input::feedPadStick(c.stick);
    frame();
    Vector2 fromPad = reader->value;
    Input::feedPadStick({0, 0});
    frame();
    EXPECT_NEAR(fromKeys.x, c.expect.x, 1e-6f);
    EXPECT_NEAR(fromKeys.y, c.expect.y, 1e-6f);
    EXPECT_NEAR(fromPad.x, c.expect.x, 1e-6f);
    EXPECT_NEAR(fromPad.y, c.expect.y, 1e-6f);
    EXPECT_EQ(reader->value, Vector2());
  }
  // A stick resting in its dead zone leaves the keys in charge; a finger outranks both.
  Input::feedPadStick({0.005f, 0});
  Input::feedKey(Key::Left, true);
  frame();
  EXPECT_EQ(reader->value, Vector2(-1, 0));
  Input::feedTouch(2, 500, 500, true);
  frame();
  // The first touch only sets the centre at x = 500. The move to 550 gives 50 / 100 = 0.5, which
  // replaces the -1 from the key that is still held.
  Input::feedTouch(2, 550, 500, true);
  frame();
  EXPECT_NEAR(reader->value.x, 0.5f, 1e-6f);
}

TEST_F(InputFeed, MouseMovementAndWheelCountForOneFrame) {
  // This first frame sets the starting position, so the next delta is exactly 130 - 100 and 90 -
  // 100. Pointer deltas keep the screen's y direction, unlike the joystick. The two scroll feeds
  // before one frame add up to 3.
  Input::feedPointer(100, 100, false);
  frame();
  Input::feedPointer(130, 90, false);
  Input::feedScroll(1);
  Input::feedScroll(2);
  frame();
  EXPECT_EQ(Input::mouseDelta(), Vector2(30, -10));
  EXPECT_FLOAT_EQ(Input::mouseScrollDelta(), 3);
  EXPECT_EQ(Input::touchCount(), 0);  // a hovering mouse is no touch
  frame();
  EXPECT_EQ(Input::mouseDelta(), Vector2());
  EXPECT_FLOAT_EQ(Input::mouseScrollDelta(), 0);
}
