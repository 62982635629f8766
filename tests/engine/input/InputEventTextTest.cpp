/*
 * Writes input events to text and parses them back, then feeds the parser lines it must refuse.
 * The first test appends each sample event to an empty string, parses that string into a fresh
 * event and compares the fields. The second checks the failure side: a false return, a message
 * naming the trouble, and an untouched output event.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/InputEventText.h"

namespace {

using engine::InputEvent;
using Kind = engine::InputEvent::Kind;

TEST(InputEventTextTest, EveryKindReadsBackToTheSameBitsItWasWrittenWith) {
    // Finger 1023 is the highest id the parser takes, and 0 the lowest; the refusal messages below
    // name the same range.
    const std::vector<InputEvent> events = {
        InputEvent::Touch(Kind::TouchBegin, 0, {270.0f, 480.0f}),
        // Positions a finger's slide gives: no short decimal form.
        InputEvent::Touch(Kind::TouchMove, 3, {std::nextafter(123.456f, 200.0f), 1.0f / 3.0f}),
        InputEvent::Touch(Kind::TouchEnd, 1023, {-0.0f, 1e-7f}),
        InputEvent::Touch(Kind::TouchCancel, 2, {539.99994f, 959.5f}),
        InputEvent::Key(Kind::KeyDown, engine::KeyCode::Escape),
        InputEvent::Key(Kind::KeyUp, engine::KeyCode::M),
        InputEvent::Mouse(Kind::MouseMove, 0, {12.25f, 7.0f}),
        InputEvent::Mouse(Kind::MouseButtonDown, 2, {1.5f, 2.5f}),
        InputEvent::Mouse(Kind::MouseButtonUp, 0, {3e4f, 0.1f}),
    };
    for (const InputEvent& event : events) {
        std::string text;
        engine::AppendInputEventText(text, event);
        SCOPED_TRACE(text);
        InputEvent read;
        std::string problem;
        ASSERT_TRUE(engine::ParseInputEventText(text, read, problem)) << problem;
        EXPECT_EQ(read.kind, event.kind);
        EXPECT_EQ(read.fingerId, event.fingerId);
        EXPECT_EQ(read.key, event.key);
        EXPECT_EQ(read.mouseButton, event.mouseButton);
        // Negative zero compares equal to zero, so the value check below would miss a lost minus
        // sign. The TouchEnd sample has x = -0.0f for this.
        EXPECT_EQ(std::signbit(read.position.x), std::signbit(event.position.x));
        EXPECT_EQ(read.position.x, event.position.x);
        EXPECT_EQ(read.position.y, event.position.y);
    }
}

TEST(InputEventTextTest, DamagedWordsAreRefusedWithWhatIsWrong) {
    struct Case {
        const char* text;
        const char* says;
    };
    // Some entries are numbers that do not fit: 1e39 is beyond the largest float, about 3.4e38,
    // and 99999999999 does not fit a 32-bit integer.
    const Case cases[] = {
        {"", "no event"},
        {"touch-hover 0 1 2", "'touch-hover' is not an input event"},
        {"touch-begin 0 1", "touch-begin takes 3 numbers"},
        {"touch-begin 0 1 2 3", "touch-begin takes 3 numbers"},
        {"touch-begin -1 1 2", "finger '-1' is not a whole number from 0 to 1023"},
        {"touch-begin 99999999999 1 2", "finger '99999999999'"},
        {"touch-move 0 nan 2", "position 'nan' is not a finite number"},
        {"touch-move 0 1 inf", "position 'inf' is not a finite number"},
        {"touch-move 0 1e39 2", "position '1e39'"},
        {"touch-move 0 1,5 2", "position '1,5'"},
        {"key-down 0", "key '0' is not a whole number from 1"},
        {"key-down 100000", "key '100000'"},
        {"key-up", "key-up takes 1 number"},
        {"mouse-down 16 1 2", "mouse button '16'"},
        {"mouse-move 1", "mouse-move takes 2 numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts as a known key, so a parser that wrote fields before finding the error would be
        // caught.
        InputEvent read = InputEvent::Key(Kind::KeyDown, engine::KeyCode::A);
        std::string problem;
        EXPECT_FALSE(engine::ParseInputEventText(c.text, read, problem));
        EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
        EXPECT_EQ(read.key, engine::KeyCode::A) << "a refused line leaves the event alone";
    }
}

}  // namespace
