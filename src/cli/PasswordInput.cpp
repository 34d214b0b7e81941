#include "cli/PasswordInput.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <string>

namespace orbit {

namespace {

std::optional<QString> readLine() {
    std::string line;
    if (!std::getline(std::cin, line))
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

// Echo stays off only while the line is read, and comes back however the reading ends.
class EchoOff {
public:
    EchoOff() {
        if (tcgetattr(STDIN_FILENO, &saved_) != 0)
            return;
        termios quiet = saved_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff() {
        if (active_)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    termios saved_{};
    bool active_ = false;
};

} // namespace

bool PasswordInput::hasTerminal() {
    return isatty(STDIN_FILENO) == 1;
}

std::optional<QString> PasswordInput::fromStandardInput() {
    return readLine();
}

std::optional<QString> PasswordInput::fromTerminal(const QString& prompt) {
    if (!hasTerminal())
        return std::nullopt;
    // Echo goes off before the prompt shows, so nothing typed after it is ever echoed.
    EchoOff echoOff;
    std::cerr << prompt.toStdString() << std::flush;
    return readLine();
}

} // namespace orbit
