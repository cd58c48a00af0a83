// A long random editing session through the harness: every statement of it ends without an error,
// its Undo and Redo steps among them (each reads back the snapshot of a step taken earlier).

#include "harness_support.h"

#include <sstream>

using harness_test::HarnessTest;
using harness_test::kLibrary;
using harness_test::Outcome;
namespace fs = std::filesystem;

namespace {

std::string Replaced(std::string text, const std::string& what, const std::string& with)
{
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

} // namespace

// The first 21,344 statements of a session on the fuzz seed drawing: opens, saves, pastes, moves,
// scales, arrangements, zooms, undos and redos. A few same-width arrangements would carry a member
// past the bound of numbers of files (at zoom 1.0, as the XML holds it) and are refused; every Undo
// and Redo reads its step back.
TEST_F(HarnessTest, RandomEditingSessionUndoesEveryStep)
{
    const fs::path fixtures(VISTREL_FIXTURES_DIR), binary(VISTREL_BINARY_DIR);
    std::string script = test_files::ReadText((fixtures / "bounds" / "editing_session.txt").string());
    ASSERT_FALSE(script.empty());
    script = Replaced(Replaced(script, "@OUT@", dir.string()), "@PROJECT@", VISTREL_SOURCE_DIR);
    const std::string system = "VISTREL_SYSTEM_DIR='" + (binary / "system").string() + "'";
    const Outcome r = Harness("--library " + kLibrary, script, system);
    // A statement that fails makes the harness end with 1; it must not crash.
    EXPECT_TRUE(r.status == 0 || r.status == 1) << r.status;
    std::istringstream lines(r.out);
    int count = 0, refused = 0;
    for (std::string line; std::getline(lines, line);) {
        ++count;
        if (line.rfind("error:", 0) != 0)
            continue;
        // An arrangement that would carry a shape past the bound is refused, nothing else fails.
        EXPECT_EQ(line, "error: exception: the shape would leave the drawing's range") << "statement " << count;
        ++refused;
    }
    EXPECT_LT(refused, 20);
    EXPECT_EQ(count, 21344);
}
