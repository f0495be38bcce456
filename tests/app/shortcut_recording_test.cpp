#include "app/shortcut_recording.hpp"

#include <gtest/gtest.h>

#include "platform/sim/sim_hot_keys.hpp"

namespace tavorin {
namespace {

constexpr std::uint32_t kP = 35;
constexpr std::uint32_t kEscape = ShortcutRecording::escapeKeyCode;
constexpr std::uint32_t controlOption = hotKeyModifiers::control | hotKeyModifiers::option;

KeyEvent press(std::uint16_t keyCode, std::uint64_t flags = 0) {
  KeyEvent event;
  event.keyCode = keyCode;
  event.modifierFlags = flags;
  return event;
}

// A feature with one real hot key on the simulated desktop, which it gives back while held.
struct HotKeyFeature {
  sim::SimHotKeys& hotKeys;
  HotKeyRef ref = 0;
  void suspend(bool suspended) {
    if (suspended && ref != 0) {
      hotKeys.unregisterHotKey(ref);
      ref = 0;
    } else if (!suspended && ref == 0) {
      ref = hotKeys.registerHotKey(kP, controlOption, {fourCharCode("test"), 1}).ref;
    }
  }
};

class ShortcutRecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    feature.suspend(false);
    own->add([this](bool suspended) { feature.suspend(suspended); });
    recording.validate = [this](const KeyEvent& event) {
      seen.push_back(event);
      if ((event.modifierFlags & eventFlags::modifierMask) == 0) {
        return RecordVerdict::refuse("needs a modifier");
      }
      if (isHotKeyHeldElsewhere(hotKeys, event.keyCode,
                                hotKeyModifiersOfEventFlags(event.modifierFlags))) {
        return RecordVerdict::refuse("taken");
      }
      return RecordVerdict::accept();
    };
    recording.onStopped = [this](bool accepted) { stops.push_back(accepted); };
  }

  sim::SimHotKeys hotKeys;
  HotKeyFeature feature{hotKeys};
  std::shared_ptr<OwnHotKeys> own = std::make_shared<OwnHotKeys>();
  ShortcutRecording recording{own};
  std::vector<KeyEvent> seen;
  std::vector<bool> stops;
};

TEST_F(ShortcutRecordingTest, RefusalKeepsRecordingAndAcceptanceEndsIt) {
  recording.start();
  EXPECT_TRUE(own->isSuspended());
  EXPECT_EQ(feature.ref, 0U) << "the program's own hot key is given back while recording";

  EXPECT_TRUE(recording.keyDown(press(0)));
  EXPECT_TRUE(recording.isRecording());
  EXPECT_EQ(recording.error(), "needs a modifier");

  // The program's own ⌃⌥P is free while held back, so it can be recorded again.
  EXPECT_TRUE(recording.keyDown(press(kP, eventFlags::control | eventFlags::option)));
  EXPECT_FALSE(recording.isRecording());
  EXPECT_FALSE(recording.error());
  EXPECT_EQ(stops, std::vector<bool>{true});
  EXPECT_FALSE(own->isSuspended());
  EXPECT_NE(feature.ref, 0U) << "registered again when recording ends";
  EXPECT_FALSE(recording.keyDown(press(0))) << "no recording, nothing used up";
}

TEST_F(ShortcutRecordingTest, CombinationAnotherProgramHoldsIsRefusedAndNothingStaysRegistered) {
  hotKeys.takeByOtherApplication(kP, hotKeyModifiers::command);
  recording.start();
  recording.keyDown(press(kP, eventFlags::command));
  EXPECT_TRUE(recording.isRecording());
  EXPECT_EQ(recording.error(), "taken");
  // A free combination is probed and given back at once.
  recording.keyDown(press(kP, eventFlags::command | eventFlags::shift));
  EXPECT_FALSE(recording.isRecording());
  ASSERT_EQ(hotKeys.registered().size(), 1U);
  EXPECT_EQ(hotKeys.registered()[0].modifiers, controlOption) << "only the feature's own";
}

TEST_F(ShortcutRecordingTest, EscapeCancelsUnlessModifiersAreHeld) {
  struct Case {
    std::uint64_t flags;
    bool anyEscapeCancels;
    bool cancels;
  };
  for (const Case& c :
       {Case{0, false, true}, Case{eventFlags::capsLock, false, true},
        Case{eventFlags::control, false, false}, Case{eventFlags::control, true, true}}) {
    seen.clear();
    stops.clear();
    recording.anyEscapeCancels = c.anyEscapeCancels;
    recording.start();
    recording.keyDown(press(0));  // leaves an error behind
    recording.keyDown(press(kEscape, c.flags));
    // Cancelled, or recorded like any other combination.
    EXPECT_EQ(stops, std::vector<bool>{!c.cancels}) << c.flags << " " << c.anyEscapeCancels;
    EXPECT_EQ(seen.size(), c.cancels ? 1U : 2U) << "Escape that cancels is never validated";
    recording.stop();
    recording.start();
    EXPECT_FALSE(recording.error()) << "a new recording starts without the old error";
    recording.stop();
  }
  EXPECT_FALSE(own->isSuspended());
}

TEST_F(ShortcutRecordingTest, OwnCombinationsAreFoundWithTheHotKeysGivenBackForAMoment) {
  auto probe = [this](std::uint32_t keyCode, std::uint32_t modifiers) {
    return
        [this, keyCode, modifiers] { return isHotKeyHeldElsewhere(hotKeys, keyCode, modifiers); };
  };
  recording.start();
  EXPECT_FALSE(probe(kP, controlOption)()) << "held back, the feature's key looks free";
  EXPECT_TRUE(own->takenWithOwnHotKeys(probe(kP, controlOption)));
  EXPECT_FALSE(own->takenWithOwnHotKeys(probe(kP, hotKeyModifiers::command)));
  EXPECT_EQ(feature.ref, 0U) << "held back again afterwards";
  EXPECT_TRUE(own->isSuspended());
  recording.stop();
  EXPECT_TRUE(own->takenWithOwnHotKeys(probe(kP, controlOption))) << "not held back: as it is";
}

TEST(OwnHotKeysTest, OverlappingHoldsAndLateFeatures) {
  std::vector<bool> calls;
  OwnHotKeys own;
  own.add([&](bool suspended) { calls.push_back(suspended); });
  own.hold();
  own.hold();
  std::vector<bool> late;
  own.add([&](bool suspended) { late.push_back(suspended); });
  own.release();
  EXPECT_TRUE(own.isSuspended());
  own.release();
  own.release();  // one too many changes nothing
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));
  EXPECT_EQ(late, (std::vector<bool>{true, false}));
  EXPECT_FALSE(own.isSuspended());
}

TEST(ShortcutRecordingLifetimeTest, GoingAwayWhileRecordingGivesTheHotKeysBack) {
  auto own = std::make_shared<OwnHotKeys>();
  {
    ShortcutRecording recording(own);
    recording.start();
    recording.start();
    EXPECT_TRUE(own->isSuspended());
  }
  EXPECT_FALSE(own->isSuspended());
}

}  // namespace
}  // namespace tavorin
