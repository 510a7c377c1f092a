// Our PGN against pgn-extract: what we write it reads without complaint, and the import forms we
// accept it reads into the same moves.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/pgn.h"

namespace tolvera {
namespace {

// Gives the first path that may be executed, or an empty text, which SetUp turns into a skip.
std::string findPgnExtract()
{
    for (const char* candidate : {"/usr/games/pgn-extract", "/usr/bin/pgn-extract"})
        if (::access(candidate, X_OK) == 0)
            return candidate;
    return {};
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

struct PeerReading {
    std::string output;
    std::string complaints;
};

// Owns one file on disk from construction to destruction. Copying is deleted, as two owners would
// unlink the same path.
class TempFile {
public:
    TempFile()
    {
        // mkstemp writes the chosen name over the six X characters inside m_path, so the member
        // must be a writable string ending in them. The descriptor is closed at once because only
        // the path is used.
        const int fd = ::mkstemp(m_path.data());
        if (fd >= 0)
            ::close(fd);
    }
    ~TempFile() { ::unlink(m_path.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path = "/tmp/tolvera-pgn-peer-XXXXXX";
};

PeerReading readWithPgnExtract(const std::string& tool, const std::string& pgn)
{
    TempFile input, output, complaints;
    { std::ofstream(input.path(), std::ios::binary) << pgn; }
    // The block above closes the input stream, so the text is in the file before the child starts.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The child sends both streams to files, so the parent can simply wait with no pipe to
        // fill up. If a step fails it leaves through _exit, which does not flush buffered output
        // inherited from the parent a second time.
        const int out = ::open(output.path().c_str(), O_WRONLY | O_TRUNC);
        const int err = ::open(complaints.path().c_str(), O_WRONLY | O_TRUNC);
        if (out < 0 || err < 0)
            ::_exit(126);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        ::execl(tool.c_str(), tool.c_str(), "-s", input.path().c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    // A failed run, including the child's own 126 and 127, becomes a non-empty complaint, so it
    // can't pass for a silent one.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {{}, "pgn-extract did not run"};
    return {readFile(output.path()), readFile(complaints.path())};
}

// The SAN moves of the first game in pgn-extract's output (its movetext without numbers and result).
std::vector<std::string> peerMoves(const std::string& output)
{
    // The first blank line ends the tags and the next one ends the movetext; without a next one
    // the rest is taken.
    const std::size_t start = output.find("\n\n");
    if (start == std::string::npos)
        return {};
    const std::size_t end = output.find("\n\n", start + 2);
    std::stringstream movetext(output.substr(start + 2, end == std::string::npos ? std::string::npos : end - start - 2));
    std::vector<std::string> moves;
    std::string token;
    // Tokens made of digits and dots are move numbers. From "1. e4 e5 1-0" this keeps e4, e5 and
    // 1-0, which has a dash, and the last token is then removed as the result.
    while (movetext >> token)
        if (token.find_first_not_of("0123456789.") != std::string::npos)
            moves.push_back(token);
    if (!moves.empty())
        moves.pop_back();
    return moves;
}

class PGNPeer : public testing::Test {
protected:
    void SetUp() override
    {
        m_tool = findPgnExtract();
        if (m_tool.empty())
            GTEST_SKIP() << "pgn-extract is not installed";
    }
    std::string m_tool;
};

TEST_F(PGNPeer, ReadsWhatWeWriteEvenFromControlCharactersInTags)
{
    Game g;
    for (const char* san : {"e4", "e5", "Nf3", "Nc6", "Bb5", "a6"})
        g.playSan(san);
    // The literal is split after the 01 escape because a hex escape would go on to take the e of
    // "end".
    const std::string text = PGN::exportGame(
        g, {{"White", "Ann\nLee"}, {"Black", "Bo\r\n[Event \"x\"]"}, {"Event", "Cup\t\"7\" \\ \x01" "end"}, {"Annotator", "a\x7F"}});
    const PeerReading peer = readWithPgnExtract(m_tool, text);
    EXPECT_EQ(peer.complaints, "");
    EXPECT_EQ(peerMoves(peer.output), g.sanMoves()) << peer.output;
    EXPECT_NE(peer.output.find("[White \"Ann Lee\"]"), std::string::npos) << peer.output;
    // Carriage return and line feed each become one space, hence the two spaces after Bo.
    EXPECT_NE(peer.output.find("[Black \"Bo  [Event \\\"x\\\"]\"]"), std::string::npos) << peer.output;
    EXPECT_NE(peer.output.find("[Event \"Cup \\\"7\\\" \\\\  end\"]"), std::string::npos) << peer.output;
    EXPECT_EQ(PGN::parse(text).tag("White"), "Ann Lee");
}

TEST_F(PGNPeer, ReadsTheImportFormsWeAcceptIntoTheSameMoves)
{
    const std::string knights = "1. Nf3 Nf6 2. Ng1 Ng8 3. Nf3 Nf6 4. Ng1 Ng8 ";
    const char* const fixtures[] = {
        "1 e4 e5 2 Nf3 Nc6 *",
        "% private data\n[Event \"x\"]\n% [Site \"y\"]\n\n1. e4\n% e5 (junk\ne5 *",
        "[FEN \"7k/8/6K1/8/8/8/8/R7 w - - 99 80\"]\n[SetUp \"1\"]\n\n80. Ra2 Kg8 81. Rb2 Kh8 82. Rb8# 1-0",
        "[FEN \"4k3/8/8/8/8/8/8/4KN2 w - - 0 1\"]\n[SetUp \"1\"]\n\n1. Ng3 Kd7 2. Ne4 1/2-1/2",
    };
    std::vector<std::string> texts(std::begin(fixtures), std::end(fixtures));
    texts.push_back(knights + "5. e4 e5 6. Qh5 Nc6 7. Bc4 Nf6 8. Qxf7# 1-0");
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const PeerReading peer = readWithPgnExtract(m_tool, text);
        // Complaints are printed on a mismatch but need not be empty here, unlike in the test
        // above.
        EXPECT_EQ(peerMoves(peer.output), PGN::parse(text).game.sanMoves()) << peer.output << peer.complaints;
    }
}

} // namespace
} // namespace tolvera
