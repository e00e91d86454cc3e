#pragma once
// The one formatter for every user text with placeholders or line breaks.
//   %1..%9  the argument with that number (the bare digit when there is none)
//   %n      CR LF,  %m  CR LF CR LF,  %t  tab
//   %x      x itself for any other character; a trailing % is dropped
// The expansion is a single pass: text taken from an argument is never expanded.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tavrik {

// One argument: a text, a whole number or a decimal. Whole numbers are written
// as plain digits (never grouped); decimals with the user's decimal separator.
class MsgArg {
public:
    MsgArg(std::string s) : v_(std::move(s)) {}
    MsgArg(std::string_view s) : v_(std::string(s)) {}
    MsgArg(const char* s) : v_(std::string(s ? s : "")) {}
    MsgArg(int n) : v_(static_cast<std::int64_t>(n)) {}
    MsgArg(long n) : v_(static_cast<std::int64_t>(n)) {}
    MsgArg(long long n) : v_(static_cast<std::int64_t>(n)) {}
    MsgArg(unsigned n) : v_(static_cast<std::int64_t>(n)) {}
    MsgArg(unsigned long n) : v_(static_cast<std::int64_t>(n)) {}
    MsgArg(unsigned long long n) : v_(static_cast<std::int64_t>(n)) {}
    MsgArg(double d) : v_(d) {}
    MsgArg(float f) : v_(static_cast<double>(f)) {}

    std::string Text() const;

private:
    std::variant<std::string, std::int64_t, double> v_;
};

std::string FormatMsg(std::string_view tpl, const std::vector<MsgArg>& args);
std::string FormatMsg(std::string_view tpl, std::initializer_list<MsgArg> args = {});

// Throws TavrikError with the error number and the formatted text.
[[noreturn]] void ThrowMsg(int number, std::string_view tpl, std::initializer_list<MsgArg> args = {});

}  // namespace tavrik
