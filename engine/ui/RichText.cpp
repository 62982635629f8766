/*
 * Splits tagged text into styled runs in one scan from left to right. Parse finds the brackets,
 * passes the text before a tag to AppendText and the tag's inside to ApplyTag, which changes the
 * current style or adds a sprite run. Sizes and colours are stacks and bold is a counter, so a
 * closing tag brings back the value before it. The three are independent: tags of different kinds
 * may overlap, and a tag left open lasts to the end of the text.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace engine {

namespace {

// Strips quotes only as a matching pair; a lone or mismatched quote stays in the value and makes
// the number, colour or sprite name fail.
std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::optional<float> ParseNumber(std::string_view value) {
    float number = 0.0f;
    const char* end = value.data() + value.size();
    auto [ptr, ec] = std::from_chars(value.data(), end, number);
    // The whole value must be a number: "24px" stops before the end and is refused, and the finite
    // test refuses "inf" and "nan", which from_chars accepts.
    if (ec != std::errc{} || ptr != end || !std::isfinite(number)) return std::nullopt;
    return number;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct Parser {
    // A reference, so the parser must not outlive the style given to Parse.
    const RichText::Style& base;
    std::vector<RichTextRun> runs;
    std::vector<float> sizes;
    std::vector<Color> colors;
    int boldDepth = 0;

    float Size() const { return sizes.empty() ? base.size : sizes.back(); }
    Color CurrentColor() const { return colors.empty() ? base.color : colors.back(); }
    bool Bold() const { return base.bold || boldDepth > 0; }

    void AppendText(std::string_view text) {
        if (text.empty()) return;
        // Text joins the last run when the style is equal, so "a<b></b>c" yields the single run
        // "ac". A sprite run always ends the run before it.
        if (!runs.empty() && !runs.back().IsSprite() && runs.back().size == Size() &&
            runs.back().bold == Bold() && runs.back().color == CurrentColor()) {
            runs.back().text.append(text);
            return;
        }
        RichTextRun run;
        run.text = std::string(text);
        run.size = Size();
        run.bold = Bold();
        run.color = CurrentColor();
        runs.push_back(std::move(run));
    }

    // Applies the tag between '<' and '>'; false leaves it to be shown literally.
    bool ApplyTag(std::string_view tag) {
        if (tag == "b") {
            ++boldDepth;
            return true;
        }
        if (tag == "/b") {
            if (boldDepth == 0) return false;
            --boldDepth;
            return true;
        }
        if (tag == "/size") {
            if (sizes.empty()) return false;
            sizes.pop_back();
            return true;
        }
        if (tag == "/color") {
            if (colors.empty()) return false;
            colors.pop_back();
            return true;
        }
        if (tag.starts_with("size=")) {
            std::string_view value = Unquote(tag.substr(5));
            bool percent = false;
            // A percentage applies to the size in force, not to the base, so nested ones multiply:
            // with base 20, 150% gives 30, and 50% inside that gives 15.
            if (!value.empty() && value.back() == '%') {
                percent = true;
                value.remove_suffix(1);
            }
            const std::optional<float> number = ParseNumber(value);
            if (!number || *number <= 0.0f) return false;
            sizes.push_back(percent ? Size() * *number / 100.0f : *number);
            return true;
        }
        if (tag.starts_with("color=")) {
            const std::optional<Color> color = RichText::ParseColor(Unquote(tag.substr(6)));
            if (!color) return false;
            colors.push_back(*color);
            return true;
        }
        std::string_view spriteName;
        if (tag.starts_with("sprite name=")) {
            spriteName = Unquote(tag.substr(12));
        } else if (tag.starts_with("sprite=")) {
            spriteName = Unquote(tag.substr(7));
        } else {
            return false;
        }
        // Blanks, quotes or '<' in the name refuse the tag, so it stays visible as text.
        if (spriteName.empty() || spriteName.find_first_of(" \t\"'<>") != std::string_view::npos)
            return false;
        RichTextRun run;
        run.spriteName = std::string(spriteName);
        // The sprite takes the style in force at its position, just as text does.
        run.size = Size();
        run.bold = Bold();
        run.color = CurrentColor();
        runs.push_back(std::move(run));
        return true;
    }
};

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        // Short forms such as #RGB are refused. With six digits the loop fills three channels and
        // alpha keeps its initial 1.
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (size_t i = 0; i < hex.size() / 2; ++i) {
            const int high = HexDigit(hex[2 * i]);
            const int low = HexDigit(hex[2 * i + 1]);
            if (high < 0 || low < 0) return std::nullopt;
            // Two digits make one byte: "80" is 8 * 16 + 0 = 128, which gives about 0.502.
            channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        return Color{channels[0], channels[1], channels[2], channels[3]};
    }
    struct Named {
        std::string_view name;
        Color color;
    };
    static const Named NAMES[] = {
        {"white", Colors::White},
        {"black", Colors::Black},
        {"red", Colors::Red},
        {"green", Colors::Green},
        {"blue", Colors::Blue},
        {"yellow", Colors::Yellow},
        {"grey", Colors::Gray},
        {"gray", Colors::Gray},
        {"orange", Color{1.0f, 0.5f, 0.0f, 1.0f}},
        {"cyan", Color{0, 1, 1, 1}},
        {"magenta", Color{1, 0, 1, 1}},
    };
    // The comparison is exact, so "Red" with a capital is not found.
    for (const Named& named : NAMES) {
        if (named.name == value) return named.color;
    }
    return std::nullopt;
}

std::vector<RichTextRun> RichText::Parse(std::string_view text, const Style& base) {
    Parser parser{base, {}, {}, {}, 0};
    size_t literalStart = 0;
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] != '<') {
            ++at;
            continue;
        }
        const size_t close = text.find('>', at + 1);
        // A second '<' before the '>' means this one is plain text.
        const size_t nextOpen = text.find('<', at + 1);
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            ++at;
            continue;
        }
        // Text before the tag keeps the style it was written in; a rejected tag is merged
        // back into the same run as plain text.
        parser.AppendText(text.substr(literalStart, at - literalStart));
        literalStart = at;
        // After a refused tag literalStart still points at its '<', so the tag goes out with the
        // text that follows. In "a<x>b", "a" is added first, then "<x>b" joins it, giving one run
        // with the text as written.
        if (parser.ApplyTag(text.substr(at + 1, close - at - 1))) {
            at = close + 1;
            literalStart = at;
        } else {
            ++at;
        }
    }
    // Adds what follows the last accepted tag. If the text ends with that tag, literalStart equals
    // the length, for which substr returns an empty view instead of throwing.
    parser.AppendText(text.substr(literalStart));
    return parser.runs;
}

}  // namespace engine
