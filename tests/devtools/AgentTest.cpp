/*
 * Drives single inspector editors against a live component and checks both directions of the link
 * between them. The fixture creates one component and scans it, which leaves its record at the
 * front of Tessiv::Minions(). The helpers then build an editor from a field or method entry of
 * that record. A test either acts on the editor and reads the component's member, or changes the
 * member, calls Tick and reads what the editor shows. Method editors differ: their parameter
 * editors change stored arguments, which reach the component when Execute runs.
 */
#include <gtest/gtest.h>

#include "DevtoolsFixture.h"
#include "LogCapture.h"
#include "devtools/Agent.h"
#include "devtools/AgentFactory.h"
#include "devtools/CounterAgent.h"
#include "devtools/DropAgent.h"
#include "devtools/InputFieldAgent.h"
#include "devtools/MethodAgent.h"
#include "devtools/SliderAgent.h"
#include "devtools/ToggleAgent.h"
#include "devtools/VectorAgent.h"

namespace {

using devtools_test::Mode;
using devtools_test::Tunable;

// Base classes are constructed before members, so the world exists and the marks are registered by
// the time `tunable` is initialised from MakeTunable.
class AgentTest : public ::testing::Test, protected devtools_test::DevtoolsFixture {
protected:
    // Scan needs both the marks, registered by the base constructor, and a live component, made in
    // the initialiser. Passing just this component puts its record at index 0, which both helpers
    // below rely on.
    AgentTest() : tunable(MakeTunable("Target")) { Tessiv::Scan({&tunable}); }

    // Searches the scanned record by marked name, builds the editor the factory picks and hands it
    // back as the type the test expects. An unknown name or another editor type records a failure
    // and returns null, so callers assert on the result before using it.
    template <class A>
    std::unique_ptr<A> FieldAgent(const std::string& name) {
        for (const Tessiv::FieldReference& reference : Tessiv::Minions()[0].fields) {
            if (reference.name != name) continue;
            std::unique_ptr<Tessiv::Agent> agent = Tessiv::MakeFieldAgent(&tunable, reference);
            A* typed = dynamic_cast<A*>(agent.get());
            EXPECT_NE(typed, nullptr) << name;
            if (typed == nullptr) return nullptr;
            // Ownership moves in two steps: the base pointer lets go first, then the typed one
            // takes over. Without the release both would delete the same editor.
            agent.release();
            return std::unique_ptr<A>(typed);
        }
        ADD_FAILURE() << "no field " << name;
        return nullptr;
    }

    // The index follows the order in which methods were marked: 0 is JumpToLevel, 1 is Greet. It
    // isn't range-checked. The two numbers are text sizes that reappear in the label, 15.75 around
    // the method's name and 9 around its description.
    std::unique_ptr<Tessiv::MethodAgent> Method(size_t index) {
        auto method = std::make_unique<Tessiv::MethodAgent>();
        method->Setup(&tunable, Tessiv::Minions()[0].methods[index], 15.75f, 9.0f);
        return method;
    }

    Tunable& tunable;
};

TEST_F(AgentTest, FloatCounterStepsByItsStepAndLabelsItsButtons) {
    auto counter = FieldAgent<Tessiv::CounterAgent>("drift");
    ASSERT_TRUE(counter);
    EXPECT_EQ(counter->backwardText, "-0.5");
    EXPECT_EQ(counter->forwardText, "+0.5");
    EXPECT_EQ(counter->currentText, "1");
    counter->PressForward();
    EXPECT_FLOAT_EQ(tunable.drift, 1.5f);
    counter->Tick();
    EXPECT_EQ(counter->currentText, "1.5");
    // Two steps back from 1.5 at 0.5 each give 0.5, below the starting value of 1.
    counter->PressBackward();
    counter->PressBackward();
    EXPECT_FLOAT_EQ(tunable.drift, 0.5f);
}

TEST_F(AgentTest, IntCounterStaysWhole) {
    auto counter = FieldAgent<Tessiv::CounterAgent>("lives");
    ASSERT_TRUE(counter);
    EXPECT_EQ(counter->forwardText, "+1");
    counter->PressForward();
    counter->PressForward();
    EXPECT_EQ(tunable.lives, 5);
    // std::get throws if the variant holds another type, so this also proves that stepping kept
    // the value an int32_t and didn't turn it into a float.
    EXPECT_EQ(std::get<int32_t>(counter->Value()), 5);
}

TEST_F(AgentTest, SliderMapsItsPositionOntoTheRangeBothWays) {
    auto rate = FieldAgent<Tessiv::SliderAgent>("rate");
    ASSERT_TRUE(rate);
    EXPECT_EQ(rate->minText, "0");
    EXPECT_EQ(rate->maxText, "10");
    EXPECT_FLOAT_EQ(rate->slider, 0.4f);  // 4 of 0..10
    // Halfway along 0..10 is 5. The member changes at once, without a Tick.
    rate->MoveSlider(0.5f);
    EXPECT_EQ(tunable.rate, 5);
    rate->MoveSlider(0.56f);  // 5.6 rounds into the int field
    EXPECT_EQ(tunable.rate, 6);
    rate->Tick();
    EXPECT_EQ(rate->currentText, "6");

    auto glide = FieldAgent<Tessiv::SliderAgent>("glide");
    ASSERT_TRUE(glide);
    // On the range 0..2 a position of 0.75 gives 1.5.
    glide->MoveSlider(0.75f);
    EXPECT_FLOAT_EQ(tunable.glide, 1.5f);
    // While the finger is on the handle, a change from elsewhere does not move it.
    glide->pointed = true;
    tunable.glide = 0.5f;
    glide->Tick();
    EXPECT_FLOAT_EQ(glide->slider, 0.75f);
    EXPECT_EQ(glide->currentText, "0.5");
    glide->pointed = false;
    // With the finger lifted, the next Tick moves the handle to the member's value: 0.5 of 0..2 is
    // position 0.25. During the hold only the text had followed.
    glide->Tick();
    EXPECT_FLOAT_EQ(glide->slider, 0.25f);
}

TEST_F(AgentTest, TextFieldsReplaceNumbersOnlyWhenTheTextParses) {
    struct Case {
        const char* field;
        const char* typed;
        std::string shown;
    };
    // The member's type decides what parses: "12.5" suits the float and the string but not the
    // int, so score goes back to showing 7. A comma decimal is refused as well. A string takes any
    // of these texts, even the empty one.
    for (const Case& c : {Case{"score", "12", "12"}, Case{"score", "12.5", "7"}, Case{"score", "lots", "7"},
                          Case{"loose", "2.25", "2.25"}, Case{"loose", "2,25", "3"},
                          Case{"title", "12.5", "12.5"}, Case{"title", "", ""}}) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.typed);
        // Values are reset on each pass because an accepted Submit changes the component. The
        // editor is built afterwards, so it starts from 7, 3 or "hello", and a refused text has a
        // known value to fall back to.
        tunable.score = 7;
        tunable.loose = 3.0f;
        tunable.title = "hello";
        auto input = FieldAgent<Tessiv::InputFieldAgent>(c.field);
        ASSERT_TRUE(input);
        // Puts the editor in the state it has while someone types. Submit has to end the selection
        // and, for refused text, replace what was typed with the member's value.
        input->selected = true;
        input->text = c.typed;
        input->Submit(c.typed);
        EXPECT_FALSE(input->selected);
        EXPECT_EQ(input->text, c.shown);
    }
    // Being edited, the field keeps what is typed even when the value moves.
    auto input = FieldAgent<Tessiv::InputFieldAgent>("score");
    input->selected = true;
    input->text = "9";
    tunable.score = 40;
    input->Tick();
    EXPECT_EQ(input->text, "9");
}

TEST_F(AgentTest, ToggleDropAndVectorEditTheirFields) {
    auto toggle = FieldAgent<Tessiv::ToggleAgent>("armed");
    ASSERT_TRUE(toggle);
    toggle->Switch(true);
    EXPECT_TRUE(tunable.armed);

    auto drop = FieldAgent<Tessiv::DropAgent>("mode");
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->values, (std::vector<std::string>{"Calm", "Busy", "Wild"}));
    // The index is the position in the list of names, not the enumerator's number: Busy is second
    // in the list, though its value is 4. Choose(2) likewise stores Wild, whose value is 9.
    EXPECT_EQ(drop->selectedIndex, 1);
    EXPECT_FLOAT_EQ(drop->ContentHeight(), 300.0f);
    drop->Choose(2);
    EXPECT_EQ(tunable.mode, Mode::Wild);
    drop->Choose(7);  // no such option
    EXPECT_EQ(tunable.mode, Mode::Wild);

    auto offset = FieldAgent<Tessiv::VectorAgent>("offset");
    ASSERT_TRUE(offset);
    EXPECT_EQ(offset->count, 2);
    EXPECT_EQ(offset->inputs[0], "1");
    // Component 1 is y. The expected vector also checks that editing one component leaves x at 1.
    offset->EditComponent(1, "-4.5");
    EXPECT_EQ(tunable.offset, (engine::Vector2{1.0f, -4.5f}));
    auto aim = FieldAgent<Tessiv::VectorAgent>("aim");
    ASSERT_TRUE(aim);
    EXPECT_EQ(aim->count, 3);
    aim->EditComponent(0, "nonsense");  // keeps its component
    aim->EditComponent(2, "3");
    EXPECT_EQ(tunable.aim, (engine::Vector3{0.0f, 1.0f, 3.0f}));
}

TEST_F(AgentTest, EditStoresWritesAndTellsAndTheStoredValueOutlivesTheComponent) {
    auto counter = FieldAgent<Tessiv::CounterAgent>("lives");
    ASSERT_TRUE(counter);
    std::vector<Tessiv::FieldValue> told;
    // The listener captures `told` by reference and receives the new value. One Edit must both
    // write the member and notify exactly once.
    counter->onEdit.Add([&told](const Tessiv::FieldValue& v) { told.push_back(v); });
    counter->Edit(int32_t{9});
    EXPECT_EQ(tunable.lives, 9);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], Tessiv::FieldValue(int32_t{9}));

    // After this step `tunable` refers to a destroyed component, so the remaining checks read only
    // the editor, which keeps its own copy of the value.
    world.Destroy(tunable.Owner());
    world.StepFixed(1);
    EXPECT_FALSE(counter->target);
    EXPECT_EQ(counter->Value(), Tessiv::FieldValue(int32_t{9}));
    counter->PressForward();  // nothing to write to, but the editor keeps counting
    EXPECT_EQ(counter->Value(), Tessiv::FieldValue(int32_t{10}));
}

TEST_F(AgentTest, MethodArgumentsStartAtDefaultsOrTheZeroOfTheirKind) {
    auto jump = Method(0);
    ASSERT_EQ(jump->parametorObjects.size(), 1u);
    // The 3 comes from the default given in the method's mark, so Execute works without any
    // editing.
    EXPECT_EQ(jump->parametorObjects[0], Tessiv::FieldValue(int32_t{3}));
    EXPECT_TRUE(jump->Execute());
    EXPECT_EQ(tunable.lastLevel, 3);

    auto greet = Method(1);
    ASSERT_EQ(greet->parametorObjects.size(), 4u);
    // Greet's parameters are marked without defaults, so their types supply the start: the word
    // "string" for text, false, the first listed enumerator and 0.
    EXPECT_EQ(greet->parametorObjects[0], Tessiv::FieldValue(std::string("string")));
    EXPECT_EQ(greet->parametorObjects[1], Tessiv::FieldValue(false));
    EXPECT_EQ(Tessiv::ToText(greet->parametorObjects[2]), "Calm");  // the first value
    EXPECT_EQ(greet->parametorObjects[3], Tessiv::FieldValue(0.0f));
    ASSERT_EQ(greet->parameterAgents.size(), 4u);
    auto* name = dynamic_cast<Tessiv::InputFieldAgent*>(greet->parameterAgents[0].get());
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->noon, "name");
    EXPECT_EQ(name->text, "string");
    EXPECT_NE(dynamic_cast<Tessiv::ToggleAgent*>(greet->parameterAgents[1].get()), nullptr);
    auto* mode = dynamic_cast<Tessiv::DropAgent*>(greet->parameterAgents[2].get());
    ASSERT_NE(mode, nullptr);
    auto* scale = dynamic_cast<Tessiv::InputFieldAgent*>(greet->parameterAgents[3].get());
    ASSERT_NE(scale, nullptr);

    // Parameter editors replace their argument, and write nothing into the component.
    name->Submit("Ada");
    mode->Choose(1);
    scale->Submit("2.5");
    scale->Submit("wide");  // not a float: the argument stays
    EXPECT_EQ(tunable.title, "hello");
    EXPECT_TRUE(greet->Execute());
    // These members start as "", true, Wild and 0, so the expected values can't be leftovers:
    // Execute must have passed on the edited arguments, and the untouched flag as false.
    EXPECT_EQ(tunable.lastName, "Ada");
    EXPECT_FALSE(tunable.lastFlag);
    EXPECT_EQ(tunable.lastMode, Mode::Busy);
    EXPECT_FLOAT_EQ(tunable.lastScale, 2.5f);
}

// The sizes are those passed in by Method(), and the second line is the description from the mark.
// The exact string matters because a missing closing tag would let a size or colour run on into
// later text.
TEST_F(AgentTest, MethodLabelClosesEveryTag) {
    auto jump = Method(0);
    EXPECT_EQ(jump->label,
              "<size=15.75>JumpToLevel</size>\n<size=9><color=#808080>Skips to a level</color></size>");
}

TEST_F(AgentTest, RunningAMethodOfADestroyedComponentIsSkippedAndLogged) {
    auto jump = Method(0);
    world.Destroy(tunable.Owner());
    world.StepFixed(1);
    // Capturing starts after the component is gone, so the single warning counted below comes from
    // Execute and not from the destruction. The method's name must appear in it.
    LogCapture log;
    EXPECT_FALSE(jump->Execute());
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("JumpToLevel"), std::string::npos);
}

}  // namespace
