#include "companion/decimal.h"

namespace cellfit {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

bool readDecimal(const char*& text, const DecimalRule& rule, std::size_t& number) {
    number = 0;
    const char* const start = text;
    bool over = false;
    const auto room = [&] {
        return rule.digits == 0 || static_cast<std::size_t>(text - start) < rule.digits;
    };
    for (; isDigit(*text) && room(); ++text) {
        const auto digit = static_cast<std::size_t>(*text - '0');
        // number * 10 + digit > most, asked without computing it, so that nothing wraps
        over = over || number > (rule.most - digit) / 10 || digit > rule.most;
        number = over ? rule.most : number * 10 + digit;
    }
    if (text == start) {
        return false;
    }
    if (over && rule.overflow == Overflow::Refuse) {
        return false;
    }
    return number >= rule.least;
}

bool parseDecimal(const char* text, const DecimalRule& rule, std::size_t& number) {
    return readDecimal(text, rule, number) && *text == '\0';
}

} // namespace cellfit
