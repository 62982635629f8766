/*
 * Tests the layer beneath the panel: marks, scanning, the choice of editor, field access and
 * number text. Marks describe a component type once. Scan combines them with live components into
 * the shared list returned by Minions(), replacing what was there. An entry's access then reads or
 * writes the member through a variant value, and ChooseEditor maps such a value and its mark to an
 * editor kind. No panel or editor object is needed here.
 */
#include <gtest/gtest.h>

#include "DevtoolsFixture.h"
#include "devtools/AgentFactory.h"
#include "devtools/Tessiv.h"
#include "devtools/TessivMarkup.h"

namespace {

using devtools_test::Tunable;
using Tessiv::EditorKind;

class TessivTest : public ::testing::Test, protected devtools_test::DevtoolsFixture {};

// Creation order decides the order of the records, and the plain object between the two marked
// ones must leave no gap or empty record.
TEST_F(TessivTest, ScanRecordsEachMarkedComponentOnceWithItsMembersInOrder) {
    Tunable& first = MakeTunable("First");
    engine::SceneObject& plain = world.CreateObject("Plain");
    Tunable& second = MakeTunable("Second");
    Tunable::RegisterMarks();  // marking again replaces, it does not repeat

    Tessiv::Scan(Tessiv::ComponentsOfLoadedScenes(world));
    const std::vector<Tessiv::Minion>& minions = Tessiv::Minions();
    ASSERT_EQ(minions.size(), 2u);
    EXPECT_EQ(minions[0].component.Get(), &first);
    EXPECT_EQ(minions[1].component.Get(), &second);
    // All twelve marked fields are recorded, even the gadget that has no editor. Leaving it out is
    // up to the code that builds editors.
    ASSERT_EQ(minions[0].fields.size(), 12u);
    EXPECT_EQ(minions[0].fields.front().name, "drift");
    ASSERT_EQ(minions[0].methods.size(), 2u);
    EXPECT_EQ(minions[0].methods[0].name, "JumpToLevel");
    EXPECT_EQ(minions[0].methods[0].command.description, "Skips to a level");
    (void)plain;

    // An empty scan clears the list, so records of earlier components don't linger.
    Tessiv::Scan({});
    EXPECT_TRUE(Tessiv::Minions().empty());
}

// Marks just its own member below; the other twelve fields and both methods have to come from the
// marks registered for Tunable.
class Special : public Tunable {
public:
    float extra = 2.0f;
};

TEST_F(TessivTest, ADerivedComponentGetsItsBasesMarksAndItsOwn) {
    Tessiv::Mark<Special>().Field("extra", &Special::extra);
    Special& special = world.CreateObject("Special").AddComponent<Special>();
    Tessiv::Scan({&special});
    ASSERT_EQ(Tessiv::Minions().size(), 1u);
    const Tessiv::Minion& record = Tessiv::Minions()[0];
    // Twelve inherited fields plus one. Base marks come first, so `extra` is last and `drift`
    // stays in front.
    ASSERT_EQ(record.fields.size(), 13u);
    EXPECT_EQ(record.fields.back().name, "extra");
    EXPECT_EQ(record.methods.size(), 2u);
    // An accessor marked on the base type must work on the derived object handed to it.
    EXPECT_TRUE(record.fields.front().access.write(special, 6.0f));
    EXPECT_FLOAT_EQ(special.drift, 6.0f);
}

// A range wins over a step, and hints count only if their number type matches the value's: an int
// range on a float, or a float step on an int, falls back to text. A float range with both ends at
// 1e-6 counts as no range. Strings, bools, enumerations and vectors ignore hints.
TEST_F(TessivTest, EditorTableFollowsTheValueAndItsMark) {
    using Tessiv::Command;
    struct Case {
        const char* what;
        Tessiv::FieldValue value;
        Command command;
        EditorKind expected;
    };
    // A null description is enough here, because the choice depends on the type held and not on
    // the enumerator.
    const Tessiv::EnumValue choice{0, nullptr};
    const Case cases[] = {
        {"float with a range", 1.0f, Command(0.0f, 2.0f), EditorKind::Slider},
        {"float with a range and a step", 1.0f,
         [] {
             // The step is set by hand so that one mark carries both hints: two floats give a
             // range, a single one gives a step.
             Command c(0.0f, 2.0f);
             c.stepFloat = 0.5f;
             return c;
         }(),
         EditorKind::Slider},
        {"float with a step", 1.0f, Command(0.5f), EditorKind::Counter},
        {"float with a tiny range", 1.0f, Command(1e-6f, 1e-6f), EditorKind::Text},
        {"float with an int range", 1.0f, Command(0, 10), EditorKind::Text},
        {"plain float", 1.0f, Command(), EditorKind::Text},
        {"int with a range", int32_t{4}, Command(0, 10), EditorKind::Slider},
        {"int with a step", int32_t{4}, Command(2), EditorKind::Counter},
        {"int with a float step", int32_t{4}, Command(0.5f), EditorKind::Text},
        {"plain int", int32_t{4}, Command("just text"), EditorKind::Text},
        {"string", std::string("x"), Command(0, 10), EditorKind::Text},
        {"bool", true, Command(), EditorKind::Toggle},
        {"enumeration", choice, Command(), EditorKind::Drop},
        {"vector2", engine::Vector2{1.0f, 2.0f}, Command(), EditorKind::Vector},
        {"vector3", engine::Vector3{1.0f, 2.0f, 3.0f}, Command(), EditorKind::Vector},
        {"unsupported", Tessiv::Unsupported{"Gadget"}, Command(), EditorKind::None},
        {"none", std::monostate{}, Command(), EditorKind::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Tessiv::ChooseEditor(c.value, c.command), c.expected);
    }
}

TEST_F(TessivTest, FieldAccessConvertsBetweenMemberTypesAndValues) {
    Tunable& tunable = MakeTunable("Target");
    Tessiv::Scan({&tunable});
    // Returns a reference into the scanned list, good until the next Scan. An unknown name throws,
    // which fails the test instead of reading a wrong field.
    const auto field = [](const std::string& name) -> const Tessiv::FieldReference& {
        for (const Tessiv::FieldReference& reference : Tessiv::Minions()[0].fields) {
            if (reference.name == name) return reference;
        }
        throw std::runtime_error(name);
    };
    // A float written into an int lands on the nearest integer; mismatched kinds are refused.
    EXPECT_TRUE(field("score").access.write(tunable, 2.6f));
    EXPECT_EQ(tunable.score, 3);
    // Halves round away from zero: -2.5 becomes -3, where rounding to even would give -2.
    EXPECT_TRUE(field("score").access.write(tunable, -2.5f));
    EXPECT_EQ(tunable.score, -3);
    // A refused write returns false and leaves the member as it was. Text isn't parsed at this
    // level, even when it holds a number.
    EXPECT_FALSE(field("score").access.write(tunable, std::string("12")));
    EXPECT_EQ(tunable.score, -3);
    EXPECT_TRUE(field("loose").access.write(tunable, int32_t{5}));
    EXPECT_FLOAT_EQ(tunable.loose, 5.0f);

    const Tessiv::FieldValue mode = field("mode").access.read(tunable);
    ASSERT_TRUE(std::holds_alternative<Tessiv::EnumValue>(mode));
    EXPECT_EQ(Tessiv::ToText(mode), "Busy");
    const Tessiv::FieldValue gadget = field("gadget").access.read(tunable);
    ASSERT_TRUE(std::holds_alternative<Tessiv::Unsupported>(gadget));
    // The value carries the type's name, which the panel's warning about unsupported members
    // shows.
    EXPECT_EQ(std::get<Tessiv::Unsupported>(gadget).typeName, "devtools_test::Gadget");
}

TEST_F(TessivTest, NumbersParseAndPrintTheSameWhateverTheLocale) {
    // A process locale with comma decimals must not leak into the panel's numbers.
    struct CommaDecimals : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    // The locale object owns the facet and deletes it, so the bare `new` needs no matching delete.
    // The old locale is kept because the global one is shared by the whole process.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    EXPECT_EQ(Tessiv::FormatNumber(15.75f), "15.75");
    // Under this locale a default stream would write 1000 as 1.000 and 0.5 as 0,5, so both
    // grouping and decimal sign are covered.
    EXPECT_EQ(Tessiv::ToText(engine::Vector3{0.5f, 1000.0f, -2.25f}), "(0.5, 1000, -2.25)");
    EXPECT_EQ(Tessiv::ParseFloat("2.5"), 2.5f);
    EXPECT_EQ(Tessiv::ParseFloat("2,5"), std::nullopt);
    EXPECT_EQ(Tessiv::CardTitle(9.0f, 15.75f, "Rotator", "Fan"),
              "<size=9>Class </size><size=15.75><b>Rotator</b></size><size=9> Object "
              "</size><size=15.75><b>Fan</b></size>");
    // The checks above are EXPECTs, which carry on after a failure, so this restore still runs and
    // later tests get their usual locale.
    std::locale::global(previous);

    // Surrounding spaces and a leading plus are accepted, but the rest must be a number to its
    // end: "4x" gives nothing rather than 4, and "1.5" isn't cut down to 1.
    EXPECT_EQ(Tessiv::ParseInt(" 42 "), 42);
    EXPECT_EQ(Tessiv::ParseInt("+7"), 7);
    EXPECT_EQ(Tessiv::ParseInt("4x"), std::nullopt);
    EXPECT_EQ(Tessiv::ParseInt("1.5"), std::nullopt);
    EXPECT_EQ(Tessiv::ParseInt(""), std::nullopt);
    EXPECT_EQ(Tessiv::ParseFloat("-1e3"), -1000.0f);
}

}  // namespace
