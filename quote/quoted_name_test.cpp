#include "quote/quoted_name.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

namespace cellfit {
namespace {

// The names are shown as a UTF-8 locale shows them; the commands' tests show them in the C
// locale and others, against ls.
const bool utf8Locale = setenv("LC_ALL", "C.UTF-8", 1) == 0;

std::string shownAs(const std::string& name, std::size_t room = quotedNameBytes) {
    static char text[quotedNameBytes];
    quoteName(name.c_str(), text, room);
    return text;
}

// What ls --quoting-style=shell-escape shows under C.UTF-8, coreutils 9.1 with the C
// library 2.36; the command tests hold the commands to ls itself.
TEST(QuoteName, AsCoreutilsShowsNames) {
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"plain-name_1.psf", "plain-name_1.psf"},
        {"a b", "'a b'"},
        {"", "''"},
        {"it's", "\"it's\""},
        {"~x", "'~x'"},
        {"x#", "x#"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"a\n\nb", "'a'$'\\n\\n''b'"},
        {"a\nb\nc", "'a'$'\\n''b'$'\\n''c'"},
        {"\n", "''$'\\n'"},
        {"\x1B]0;T\a", "''$'\\033'']0;T'$'\\a'"},
        {"a\x7F"
         "b",
         "'a'$'\\177''b'"},
        {"a\b"
         "b",
         "'a'$'\\b''b'"},
        {"a\vb", "'a'$'\\v''b'"},
        {"a\fb", "'a'$'\\f''b'"},
        {"a\rb", "'a'$'\\r''b'"},
        {"x\x01\x02y", "'x'$'\\001\\002''y'"},
        {"x\xC2\x9B"
         "2J",
         "'x'$'\\302\\233''2J'"},
        {"x\x9B"
         "2J",
         "'x'$'\\233''2J'"},
        {"\xC3", "''$'\\303'"},
        {"\xE0\x80\x80o", "''$'\\340\\200\\200''o'"},
        {"\xED\xA0\x80s", "''$'\\355\\240\\200''s'"},
        {"\xF4\x90\x80\x80z", "''$'\\364\\220\\200\\200''z'"},
        {"u\xE2\x80\xA8v", "'u'$'\\342\\200\\250''v'"},
        {"\xEF\xBF\xBE", "''$'\\357\\277\\276'"},
        {"a'\nb", "'a'\\'''$'\\n''b'"},
        {"'a b", "\"'a b\""},
        {"'%+,-.:@]_", "\"'%+,-.:@]_\""},
        {"'~", "''\\''~'"},
        {"it's #1", "'it'\\''s #1'"},
        {"a'(b)", "'a'\\''(b)'"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(shownAs(each.name), each.shown) << each.name;
    }
}

TEST(QuoteName, CutsShortBetweenPiecesClosesTheQuoteAndMarksTheCut) {
    // room for the quote and two escapes of four bytes, and the end, not for a third
    EXPECT_EQ(shownAs("\x01\x02\x03", 20), "''$'\\001\\002'...");
    EXPECT_EQ(shownAs("\x01\x02\x03", 21), "''$'\\001\\002\\003'");
    EXPECT_EQ(shownAs("\xC3\xA9\xC3\xA9", 8), "\xC3\xA9...");
    EXPECT_EQ(shownAs("it's a name", 10), "\"it's\"...");
    EXPECT_EQ(shownAs("a b c", 9), "'a b'...");
    EXPECT_EQ(shownAs("a\x01' b", 16), "'a'$'\\001'...");
}

// The worst a path can take: a control and a single quote in turn, or a control and a
// letter, to PATH_MAX less its NUL; shown whole, as a shell reads it back.
TEST(QuoteName, AnyPathFitsWhole) {
    for (const std::string pair : {"\x01'", "\x01a", "'\x01", "a\x01", "\x7F\x01"}) {
        std::string name;
        while (name.size() + pair.size() < PATH_MAX) {
            name += pair;
        }
        const std::string shown = shownAs(name);
        EXPECT_NE(shown.substr(shown.size() - 3), "...") << shown.size();
        EXPECT_EQ(shown.back(), '\'');
        EXPECT_LT(shown.size(), quotedNameBytes);
    }
    // longer than a path: cut, its quote closed, and the cut marked
    std::string name;
    while (name.size() < 2 * PATH_MAX) {
        name += "\x01'";
    }
    const std::string shown = shownAs(name);
    ASSERT_GT(shown.size(), 4U);
    EXPECT_EQ(shown.substr(shown.size() - 4), "'...");
    static char whole[4 * quotedNameBytes];
    quoteName(name.c_str(), whole, sizeof whole);
    const std::string cut = shown.substr(0, shown.size() - 4);
    EXPECT_EQ(std::string(whole).substr(0, cut.size()), cut);
}

TEST(PrintableName, IsTheNameItselfUnlessABytePrintsNot) {
    char text[quotedNameBytes];
    const char* plain = "it's a name";
    EXPECT_EQ(printableName(plain, text, sizeof text), plain);
    EXPECT_STREQ(printableName("in\x1B[2J", text, sizeof text), "'in'$'\\033''[2J'");
    EXPECT_FALSE(hasUnprintable("caf\xC3\xA9 \xE2\x80\xAE"));
    EXPECT_TRUE(hasUnprintable("\xEF\xB7\x90"));     // U+FDD0, a noncharacter
    EXPECT_TRUE(hasUnprintable("\xF4\x8F\xBF\xBF")); // U+10FFFF
    EXPECT_TRUE(hasUnprintable("\xC1\xBF"));         // an overlong form
}

} // namespace
} // namespace cellfit
