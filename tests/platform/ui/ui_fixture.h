#pragma once

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_system.h"

#include <gtest/gtest.h>

namespace sl {

// An engine with the input and UI systems, a 1280x720 window (one pixel per canvas unit) and helpers
// to tap like a finger would.
class UiTest : public ::testing::Test {
protected:
    UiTest() {
        Input::Reset();
        Input::SetWindowSize(1280, 720);
        engine.AddSystem(&input);
        engine.AddSystem(&ui);
    }
    ~UiTest() override {
        engine.RemoveSystem(&ui);
        engine.RemoveSystem(&input);
        Input::Reset();
    }

    void Frame() { engine.Frame(1.0f / 60.0f); }
    void Down(Vector2 p, int finger = 0) {
        Input::PushTouch(finger, TouchPhase::Began, Input::CanvasToPixels(p));
        Frame();
    }
    void Move(Vector2 p, int finger = 0) {
        Input::PushTouch(finger, TouchPhase::Moved, Input::CanvasToPixels(p));
        Frame();
    }
    void Up(Vector2 p, int finger = 0) {
        Input::PushTouch(finger, TouchPhase::Ended, Input::CanvasToPixels(p));
        Frame();
    }
    void Tap(Vector2 p, int finger = 0) {
        Down(p, finger);
        Up(p, finger);
    }

    Engine engine;
    InputSystem input;
    UiSystem ui;
};

}  // namespace sl
