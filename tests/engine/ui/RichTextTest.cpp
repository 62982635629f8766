/*
 * Checks how marked-up text is split into runs that each carry text or a sprite name with a size,
 * weight and colour. Parse is given a base style and returns the runs in reading order, and the
 * tests compare the whole vector, so an extra split or a lost character fails. Tags nest, and
 * closing one brings back the style around it. A tag that can't be understood is kept as ordinary
 * text.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

using namespace engine;

namespace {

// Grey, unlike the tag colours used below, so a run that wrongly keeps or loses the base colour
// shows up.
const Color BASE_COLOR{0.5f, 0.5f, 0.5f, 1.0f};
const RichText::Style BASE{20.0f, false, BASE_COLOR};

// Expected text run. The defaults equal the base style, so a case names only what its tags change.
RichTextRun TextRun(std::string text, float size = 20.0f, bool bold = false, Color color = BASE_COLOR) {
    return RichTextRun{std::move(text), {}, size, bold, color};
}
// Expected sprite run: the name goes into the second field and the text stays empty.
RichTextRun SpriteRun(std::string name, float size = 20.0f) {
    return RichTextRun{{}, std::move(name), size, false, BASE_COLOR};
}

}  // namespace

TEST(RichTextTest, TagsProduceStyledRuns) {
    struct Case {
        const char* text;
        std::vector<RichTextRun> runs;
    };
    const Color red{1, 0, 0, 1};
    // A percentage is taken of the surrounding size, not of the base: 50% of 20 is 10, and 200%
    // inside it is 20 again. Tags left open last to the end of the text, and a pair with nothing
    // between it gives no run.
    const Case cases[] = {
        {"plain words", {TextRun("plain words")}},
        {"", {}},
        {"<b>bold</b> after", {TextRun("bold", 20, true), TextRun(" after")}},
        {"<b>a<size=30>b</size>c</b>d",
         {TextRun("a", 20, true), TextRun("b", 30, true), TextRun("c", 20, true), TextRun("d")}},
        {"<size=12.5>s</size>", {TextRun("s", 12.5f)}},
        {"<size=50%>half<size=200%>back</size></size>", {TextRun("half", 10), TextRun("back", 20)}},
        {"<color=#FF0000>r</color>", {TextRun("r", 20, false, red)}},
        {"<color=#00FF0080>g", {TextRun("g", 20, false, Color{0, 1, 0, 128.0f / 255.0f})}},
        {"<color=red><color=#0000ff>b</color>r</color>x",
         {TextRun("b", 20, false, Color{0, 0, 1, 1}), TextRun("r", 20, false, red), TextRun("x")}},
        {"<b><size=40>unclosed", {TextRun("unclosed", 40, true)}},
        {"<b></b>empty tags vanish", {TextRun("empty tags vanish")}},
    };
    for (const Case& c : cases) EXPECT_EQ(RichText::Parse(c.text, BASE), c.runs) << c.text;
}

TEST(RichTextTest, MalformedTagsStayInTheTextAsWritten) {
    // Each of these must come back as one run in the base style, with no character dropped and no
    // split at the broken tag.
    const char* literals[] = {
        "a<b",               // no closing bracket
        "</b>stray close",   // nothing open
        "</size></color>",   //
        "<size=abc>x",       // not a number
        "<size=-3>x",        // not positive
        "<size=>x",          //
        "<color=#12345>x",   // wrong length
        "<color=#GG0000>x",  // not hex
        "<color=mauve>x",    // unknown name
        "a < b > c",         // comparison, not a tag
        "<unknown>tag",      //
        "<sprite name=>",    // no name
        "<sprite>",          //
        "x<",                //
        "<>",                //
        "<B>upper case",     //
    };
    for (const char* text : literals)
        EXPECT_EQ(RichText::Parse(text, BASE), std::vector<RichTextRun>{TextRun(text)}) << text;

    // A broken tag next to good ones: only the good ones act.
    EXPECT_EQ(RichText::Parse("<<b>x</b>>", BASE),
              (std::vector<RichTextRun>{TextRun("<"), TextRun("x", 20, true), TextRun(">")}));
    // No size tag is open, so the closing one is plain text inside the bold run and doesn't end
    // it.
    EXPECT_EQ(RichText::Parse("<b>x</size>y</b>", BASE),
              (std::vector<RichTextRun>{TextRun("x</size>y", 20, true)}));
}

TEST(RichTextTest, SpriteTagsBecomeSpriteRunsInTheCurrentSize) {
    EXPECT_EQ(RichText::Parse("<sprite name=error> failed", BASE),
              (std::vector<RichTextRun>{SpriteRun("error"), TextRun(" failed")}));
    // Quotes around the name are optional and not part of it. The sprite takes the size 40 open
    // around it, and the text after the closing tag is back at 20.
    EXPECT_EQ(RichText::Parse("a<size=40><sprite name=\"warning\"></size>b", BASE),
              (std::vector<RichTextRun>{TextRun("a"), SpriteRun("warning", 40), TextRun("b")}));
    // Neighbouring sprites stay separate runs even when they are the same.
    EXPECT_EQ(RichText::Parse("<sprite=log><sprite=log>", BASE),
              (std::vector<RichTextRun>{SpriteRun("log"), SpriteRun("log")}));
}

TEST(RichTextTest, ColoursParseSixAndEightDigitHex) {
    EXPECT_EQ(RichText::ParseColor("#808080"), Color(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1.0f));
    // The last two of eight digits are the alpha, here 0. With six digits the alpha is 1.
    EXPECT_EQ(RichText::ParseColor("#ff000000"), Color(1, 0, 0, 0));
    // Digits without the leading # give no colour, and neither does a # without digits.
    EXPECT_FALSE(RichText::ParseColor("808080"));
    EXPECT_FALSE(RichText::ParseColor("#"));
}
