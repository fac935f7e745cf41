/*
 * Tests ShowMessageBox through MessageBoxRecorder, which keeps each call's text, caption and flags
 * and answers from answers given in advance. Without a scripted answer, a question gets IDNO and a
 * 0x30 box gets IDOK. Recorders stack, and each one hands the handler back to the one before it
 * when destroyed. SetMessageBoxCheck installs a check that runs before and after each box, and it
 * returns the check it replaces.
 */
#include "platform/MessageBox.h"
#include "platform/Exceptions.h"
#include "platform/testing/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(MessageBoxTest, RecorderKeepsEveryCallAndAnswersFromItsScript) {
    MessageBoxRecorder recorder;
    // Only the first box uses this answer; the second question falls back to the unscripted
    // answer.
    recorder.Answer(mb::IDYES);
    EXPECT_EQ(ShowMessageBox(u8"更新しますか？"_sj, u8"確認"_sj, 0x40024), mb::IDYES);
    EXPECT_EQ(ShowMessageBox("second", "cap", 0x40024), mb::IDNO); // unscripted question: No
    EXPECT_EQ(ShowMessageBox("third", "cap", 0x30), mb::IDOK);
    ASSERT_EQ(recorder.Calls().size(), 3u);
    EXPECT_EQ(recorder.Calls()[0],
              (MessageBoxRecorder::Call{u8"更新しますか？"_sj, u8"確認"_sj, 0x40024}));
    EXPECT_EQ(recorder.Calls()[2].flags, 0x30u);
}

TEST(MessageBoxTest, RecordersNestAndRestoreThePreviousHandler) {
    MessageBoxRecorder outer;
    {
        MessageBoxRecorder inner;
        ShowMessageBox("a", "b", 0);
        EXPECT_EQ(inner.Calls().size(), 1u);
    }
    // With the inner recorder gone, boxes reach the outer one again, which saw nothing meanwhile.
    ShowMessageBox("c", "d", 0);
    ASSERT_EQ(outer.Calls().size(), 1u);
    EXPECT_EQ(outer.Calls()[0].text, AnsiString("c"));
}

// The check runs right before each box and right after its answer, whoever shows the box; what
// it raises ends the call there: before the box (no box), or in place of the answer.
TEST(MessageBoxTest, TheCheckRunsAroundEveryBoxAndCanEndTheCallerThere) {
    MessageBoxRecorder recorder;
    std::vector<std::string> order;
    recorder.OnShow([&](const MessageBoxRecorder::Call&) { order.push_back("box"); });
    // The size of `order` at which the check throws; -1 never matches.
    int raiseAt = -1;
    const MessageBoxCheck previous = SetMessageBoxCheck([&] {
        order.push_back("check");
        // The count includes the entry just pushed: 1 is the check before the box, and 3 the check
        // after it.
        if (static_cast<int>(order.size()) == raiseAt) {
            throw EAbort();
        }
    });

    EXPECT_EQ(ShowMessageBox("a", "b", 0x30), mb::IDOK);
    EXPECT_EQ(order, (std::vector<std::string>{"check", "box", "check"}));

    order.clear();
    raiseAt = 1;
    EXPECT_THROW(ShowMessageBox("before", "b", 0x30), EAbort);
    EXPECT_EQ(order, std::vector<std::string>{"check"}) << "no box after a raise before it";

    order.clear();
    raiseAt = 3;
    recorder.Answer(mb::IDYES);
    EXPECT_THROW(ShowMessageBox("after", "b", 0x40024), EAbort);
    EXPECT_EQ(order, (std::vector<std::string>{"check", "box", "check"}));
    // The boxes "a" and "after"; "before" ended before any box.
    EXPECT_EQ(recorder.Calls().size(), 2u);

    EXPECT_FALSE(previous);
    // Restores the empty earlier check and returns this test's check, so afterwards only "box" is
    // recorded.
    EXPECT_TRUE(SetMessageBoxCheck(previous)) << "hands back the check it replaces";
    order.clear();
    ShowMessageBox("c", "d", 0);
    EXPECT_EQ(order, std::vector<std::string>{"box"});
}

} // namespace
