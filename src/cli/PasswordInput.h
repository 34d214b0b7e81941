#pragma once

#include <QString>

#include <optional>

namespace orbit {

// Where orbit-cli takes a password from. Never the command line: any user of the computer can read
// a process's arguments in the process list.
class PasswordInput {
public:
    // The first line of standard input, without its line end; none when the input ends first.
    static std::optional<QString> fromStandardInput();
    // Asks on the terminal with echo off; none when standard input is not a terminal or ends.
    static std::optional<QString> fromTerminal(const QString& prompt);
    static bool hasTerminal();
};

} // namespace orbit
