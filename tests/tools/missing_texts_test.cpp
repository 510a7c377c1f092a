// Lists the source texts that code and QML under src/ hand to the localiser as literals but that
// the catalogue lacks. Recognised calls, first argument a literal:
//   C++:     Localizer::translate("…", …)  Localizer::translatePlural("…", …)
//   Qt C++:  qtr("…", …)  qtrPlural("…", …)
//   QML/JS:  Lang.translate("…", […])  Lang.translatePlural("…", …)  qsTr("…")  (also '…')
#include "core/localizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace tolvera;

namespace {

struct FoundText {
    std::string text;
    // Counted from 1, at the start of the call, even when its literal stands on a later line.
    int line = 0;
};

// Undoes the escapes a C++ or JS literal may hold; \uXXXX becomes UTF-8.
std::string unescape(std::string_view literal)
{
    std::string out;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is kept.
        if (literal[i] != '\\' || i + 1 == literal.size()) {
            out.push_back(literal[i]);
            continue;
        }
        const char c = literal[++i];
        switch (c) {
        case 'n': out.push_back('\n'); break;
        case 't': out.push_back('\t'); break;
        case 'u':
            // i stands on the 'u', so the four digits are i + 1 to i + 4 and the last of them must
            // still be inside the literal.
            if (i + 4 < literal.size()) {
                const unsigned code = unsigned(std::stoul(std::string(literal.substr(i + 1, 4)), nullptr, 16));
                i += 4;
                if (code < 0x80) {
                    out.push_back(char(code));
                } else if (code < 0x800) {
                    out.push_back(char(0xC0 | (code >> 6)));
                    out.push_back(char(0x80 | (code & 0x3F)));
                } else {
                    out.push_back(char(0xE0 | (code >> 12)));
                    out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
                    out.push_back(char(0x80 | (code & 0x3F)));
                }
            }
            break;
        // Quotes and backslashes stand for themselves once the leading backslash is dropped.
        default: out.push_back(c); break;
        }
    }
    return out;
}

// The literal first arguments of every recognised call in a file's text.
std::vector<FoundText> textsIn(const std::string& content)
{
    // Static, so the pattern is compiled once for all files. The \b before each name keeps myqtr(
    // out but lets a qualifier such as tolvera:: stand in front. Group 1 holds a double-quoted
    // literal and group 2 a single-quoted one; inside them a backslash takes the next character
    // along, so an escaped quote does not end the text.
    static const std::regex call(
        R"re((?:\bLocalizer::translate(?:Plural)?|\bqtr(?:Plural)?|\bLang\.translate(?:Plural)?|\bqsTr)\s*\(\s*(?:"((?:[^"\\\n]|\\.)*)"|'((?:[^'\\\n]|\\.)*)'))re");
    std::vector<FoundText> found;
    for (auto it = std::sregex_iterator(content.begin(), content.end(), call); it != std::sregex_iterator(); ++it) {
        const auto& match = *it;
        // Tests which group took part rather than which is non-empty, as an empty literal matches
        // too.
        const std::string literal = match[1].matched ? match[1].str() : match[2].str();
        const int line = 1 + int(std::count(content.begin(), content.begin() + match.position(0), '\n'));
        found.push_back({unescape(literal), line});
    }
    return found;
}

// The comparison is case-sensitive, and the .inc catalogue tables are left out.
bool scanned(const std::filesystem::path& path)
{
    const std::string ext = path.extension().string();
    return ext == ".cpp" || ext == ".h" || ext == ".qml" || ext == ".js";
}

} // namespace

TEST(MissingTextsTest, RecognisesEveryCallForm)
{
    // A raw string, so textsIn() sees the escapes just as they stand in a source file. The last
    // two calls must yield nothing: one passes a variable, the other only ends in a recognised
    // name.
    const std::string sample = R"(
        auto a = tolvera::Localizer::translate("Durang", {});
        auto b = Localizer::translatePlural("Qurbonlik: {0} piyoda", n);
        label->setText(tolvera::qtr("Bu \"matn\"\nyo'q", name));
        auto c = qtrPlural( "Ikki", 2);
        Text { text: Lang.translate('Oq yutdi', [x]) }
        Text { text: Lang.translatePlural("Uch", n) + qsTr("To\u02BBrt") }
        auto skipped = Localizer::translate(key);
        auto alsoSkipped = myqtr("Besh");
    )";
    const auto found = textsIn(sample);
    std::vector<std::string> texts;
    for (const auto& f : found)
        texts.push_back(f.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Durang", "Qurbonlik: {0} piyoda", "Bu \"matn\"\nyo'q", "Ikki", "Oq yutdi",
                                               "Uch", "To\xCA\xBBrt"}));
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front().line, 2);
}

// Gathers every missing text before it fails, so one run gives the whole list of rows to add. A
// text used in two places is listed twice, each time with its own position.
TEST(MissingTextsTest, EverySourceTextIsInTheCatalogue)
{
    const std::filesystem::path root = std::filesystem::path(TOLVERA_SOURCE_DIR) / "src";
    ASSERT_TRUE(std::filesystem::is_directory(root));
    std::vector<std::string> missing;
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || !scanned(entry.path()))
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream content;
        content << file.rdbuf();
        for (const FoundText& found : textsIn(content.str())) {
            // Counts calls, repeats included; the recorded number shows whether the scan found
            // anything, since a scan that matched nothing would pass as well.
            ++checked;
            if (!Localizer::catalogueValue(found.text)) {
                // Taken relative to the parent of src, so an entry reads like src/board/a.cpp:12:
                // "text".
                missing.push_back(std::filesystem::relative(entry.path(), root.parent_path()).string() + ":"
                                  + std::to_string(found.line) + ": \"" + found.text + "\"");
            }
        }
    }
    std::string list;
    for (const std::string& line : missing)
        list += "\n  " + line;
    EXPECT_TRUE(missing.empty()) << missing.size() << " source text(s) missing from the catalogue "
                                 << "(add a row to src/core/catalogue_NN.inc):" << list;
    RecordProperty("checked", checked);
}
