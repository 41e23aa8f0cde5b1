/*
 * Builds test names out of plain text in a single pass over the characters, with one flag that
 * remembers whether the next letter starts a word.
 */
#include "support/case_name.hpp"

#include <cctype>
#include <cstddef>
#include <sstream>

namespace test_support {

namespace {

bool is_alnum(char c) {
    // A negative char passed to isalnum without the cast would be undefined behaviour.
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

bool is_digit(std::string_view text, std::size_t i) {
    // The bound test lets case_name ask about the character after the last one.
    return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0;
}

} // namespace

std::string case_name(std::string_view text) {
    std::string name;
    bool word_start = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && i > 0 && is_digit(text, i - 1) && is_digit(text, i + 1)) {
            name += 'p';
            continue;
        }
        // With a letter or digit before it a minus just parts words: "wait-1" gives Wait1.
        if (c == '-' && is_digit(text, i + 1) && (i == 0 || !is_alnum(text[i - 1]))) {
            name += "Minus";
            word_start = false;
            continue;
        }
        if (!is_alnum(c)) {
            word_start = true;
            continue;
        }
        name += word_start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        word_start = false;
    }
    return name;
}

std::string number_text(float value) {
    // Six significant digits: a float's own digits, without the noise of its double.
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace test_support
