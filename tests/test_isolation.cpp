// What the game keeps for the length of a run (its settings and their storage, the pause switch,
// the clock)
// starts afresh for every test, so that a test sees the same game whether it runs alone, as
// CTest runs it, or after others in one run of the whole binary.
#include <gtest/gtest.h>

#include "boards/Board.h"
#include "flow/PlayStats.h"
#include "platform/Storage.h"
#include "save/Settings.h"

namespace {

class FreshRunState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        tess::Storage::Install(nullptr);
        tess::Settings::ResetForTests();
        tess::Board::paused = false;
        tess::PlayStats::Reset();
    }
};

const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRunState);
    return true;
}();

} // namespace
