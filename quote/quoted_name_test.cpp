#include "quote/quoted_name.h"

#include <gtest/gtest.h>

#include <string>

namespace cellfit {
namespace {

std::string quoted(const std::string& name, std::size_t room = quotedNameBytes) {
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
        EXPECT_EQ(quoted(each.name), each.shown) << each.name;
    }
}

TEST(QuoteName, CutsShortBetweenPieces) {
    // room for the quote and two escapes of four bytes, not for a third
    EXPECT_EQ(quoted("\x01\x02\x03", 4 + 8 + 3), "''$'\\001\\002");
    EXPECT_EQ(quoted("\xC3\xA9\xC3\xA9", 4), "\xC3\xA9");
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
