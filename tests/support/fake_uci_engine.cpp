// A scripted stand-in for a UCI engine, for the faults real engines rarely show on demand.
//
// The script comes from TOLVERA_FAKE_UCI_SCRIPT, one rule per line: "trigger: action | action ...".
// The trigger is the first word of a command ("uci", "isready", "go", "stop", "quit", "position",
// "setoption", "*" for any other) or "start" (run once at launch). An action is a line to print, or:
//   @sleep MS      pause
//   @exit CODE     end the process
//   @raw TEXT      print TEXT without a line end
//   @long N        print a line of N 'x'
//   @crlf          end every later printed line with "\r\n"
//   @ignore-term   ignore SIGTERM
//   @silent        do nothing (overrides a default)
// Texts may hold \r, \n and \xHH escapes. Without a rule: "uci" answers "id name Fake Engine" and
// "uciok", "isready" answers "readyok", "go" answers "bestmove e2e4", "quit" exits.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

bool crlf = false;

std::string trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::string unescape(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        if (c == 'r')
            out += '\r';
        else if (c == 'n')
            out += '\n';
        else if (c == 'x' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else
            out += c;
    }
    return out;
}

void print(const std::string& text, bool lineEnd)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (lineEnd)
        std::fputs(crlf ? "\r\n" : "\n", stdout);
    std::fflush(stdout);
}

void run(const std::vector<std::string>& actions)
{
    for (const std::string& a : actions) {
        if (a.rfind("@sleep ", 0) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(a.substr(7))));
        else if (a.rfind("@exit", 0) == 0)
            std::exit(a.size() > 6 ? std::stoi(a.substr(6)) : 0);
        else if (a.rfind("@raw ", 0) == 0)
            print(unescape(a.substr(5)), false);
        else if (a.rfind("@long ", 0) == 0)
            print(std::string(std::stoul(a.substr(6)), 'x'), true);
        else if (a == "@crlf")
            crlf = true;
        else if (a == "@ignore-term")
            std::signal(SIGTERM, SIG_IGN);
        else if (a == "@silent")
            ;
        else
            print(unescape(a), true);
    }
}

} // namespace

int main()
{
    std::map<std::string, std::vector<std::string>> rules = {
        {"uci", {"id name Fake Engine", "uciok"}},
        {"isready", {"readyok"}},
        {"go", {"bestmove e2e4"}},
        {"quit", {"@exit 0"}},
    };
    const char* script = std::getenv("TOLVERA_FAKE_UCI_SCRIPT");
    std::istringstream lines(script ? script : "");
    for (std::string line; std::getline(lines, line);) {
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::vector<std::string> actions;
        std::istringstream parts(line.substr(colon + 1));
        for (std::string part; std::getline(parts, part, '|');)
            if (auto t = trim(part); !t.empty())
                actions.push_back(t);
        rules[trim(line.substr(0, colon))] = actions;
    }

    if (auto it = rules.find("start"); it != rules.end())
        run(it->second);
    for (std::string command; std::getline(std::cin, command);) {
        const std::string word = command.substr(0, command.find(' '));
        auto it = rules.find(word);
        if (it == rules.end())
            it = rules.find("*");
        if (it != rules.end())
            run(it->second);
    }
    return 0;
}
