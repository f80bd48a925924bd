/*
 * Checks the rules a MulticastEvent keeps for its list of handlers: the order of calls, removal of
 * one matching entry at a time, changes made while a raise is running, and whose answer is
 * returned. Listeners write to a shared journal, so one comparison shows both who ran and in what
 * order. The tests of changes during a raise give the listeners a pointer to the event itself.
 */
#include "hub/MulticastEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GameMain::Runtime {
namespace {

// A subscriber that writes what it was called with into a shared journal.
struct Listener {
    std::vector<std::string>* journal;
    std::string name;
    // RemoveSelf, AddA and RemoveOtherA use this unchecked, so a listener made without it may only
    // subscribe OnA and OnB.
    MulticastEvent<void()>* event = nullptr;

    void OnA() { journal->push_back(name + ".A"); }
    void OnB() { journal->push_back(name + ".B"); }
    void RemoveSelf() {
        journal->push_back(name + ".RemoveSelf");
        event->Remove(this, &Listener::RemoveSelf);
    }
    void AddA() {
        journal->push_back(name + ".AddA");
        event->Add(this, &Listener::OnA);
    }
    void RemoveOtherA();
    // The target whose OnA is taken out by RemoveOtherA. It is set after construction, because the
    // test makes c after b.
    Listener* other = nullptr;
};

void Listener::RemoveOtherA() {
    journal->push_back(name + ".RemoveOtherA");
    event->Remove(other, &Listener::OnA);
}

TEST(MulticastEvent, RaisingRunsHandlersInTheOrderOfAdding) {
    std::vector<std::string> journal;
    Listener a{&journal, "a"}, b{&journal, "b"};
    MulticastEvent<void()> event;
    // The order b, a, b would not survive sorting or grouping by target, so only the order of
    // adding can give the expected journal.
    event.Add(&b, &Listener::OnB);
    event.Add(&a, &Listener::OnA);
    event.Add(&b, &Listener::OnA);
    event.Raise();
    EXPECT_EQ(journal, (std::vector<std::string>{"b.B", "a.A", "b.A"}));
}

TEST(MulticastEvent, RemovingAnEqualPairRemovesOneOccurrenceOnly) {
    std::vector<std::string> journal;
    Listener a{&journal, "a"}, b{&journal, "b"};
    MulticastEvent<void()> event;
    event.Add(&a, &Listener::OnA);
    event.Add(&a, &Listener::OnA);
    event.Add(&a, &Listener::OnB);
    event.Add(&b, &Listener::OnA);

    // Four entries become three. The journal reads the same whichever of the two equal entries
    // goes, so the test does not fix which one it is.
    EXPECT_TRUE(event.Remove(&a, &Listener::OnA));
    EXPECT_EQ(event.Count(), 3);
    event.Raise();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.A", "a.B", "b.A"}));

    // Another target or another method is not equal.
    Listener c{&journal, "c"};
    EXPECT_FALSE(event.Remove(&c, &Listener::OnA));
    // This takes the second a.A and leaves two entries; the next call finds no match and changes
    // nothing.
    EXPECT_TRUE(event.Remove(&a, &Listener::OnA));
    EXPECT_FALSE(event.Remove(&a, &Listener::OnA));
    EXPECT_EQ(event.Count(), 2);
}

TEST(MulticastEvent, HandlersMayChangeTheListWhileItIsRaised) {
    std::vector<std::string> journal;
    MulticastEvent<void()> event;
    Listener a{&journal, "a", &event}, b{&journal, "b", &event}, c{&journal, "c", &event};
    b.other = &c;

    // a removes itself, b adds a handler (which waits for the next raise) and removes c's,
    // which therefore does not run although it was listed when the raise began.
    event.Add(&a, &Listener::RemoveSelf);
    event.Add(&b, &Listener::AddA);
    event.Add(&b, &Listener::RemoveOtherA);
    event.Add(&c, &Listener::OnA);
    event.Raise();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.RemoveSelf", "b.AddA", "b.RemoveOtherA"}));

    journal.clear();
    // After the raise the list holds b.AddA, b.RemoveOtherA and the newly added b.A. Taking out
    // the first two leaves b.A alone, and it runs for the first time now.
    event.Remove(&b, &Listener::AddA);
    event.Remove(&b, &Listener::RemoveOtherA);
    event.Raise();
    EXPECT_EQ(journal, (std::vector<std::string>{"b.A"}));
    EXPECT_EQ(event.Count(), 1);
}

TEST(MulticastEvent, AHandlerAddedDuringARaiseIsRemovableByItsPair) {
    std::vector<std::string> journal;
    MulticastEvent<void()> event;
    Listener a{&journal, "a", &event};
    event.Add(&a, &Listener::AddA);
    event.Raise();
    // The handler did not run in the raise that added it, but once that raise is over it must be
    // an ordinary entry that its pair can find.
    EXPECT_TRUE(event.Remove(&a, &Listener::OnA));
    EXPECT_TRUE(event.Remove(&a, &Listener::AddA));
    EXPECT_TRUE(event.Empty());
}

struct Tray {
    bool answer;
    int offered = 0;
    bool Take(int item) {
        // Adding up the items shows the argument and the number of calls together: two offers of 5
        // give 10.
        offered += item;
        return answer;
    }
};

TEST(MulticastEvent, TheLastSubscriberAnswersAndAnEmptyEventAnswersFalse) {
    MulticastEvent<bool(int)> event;
    EXPECT_FALSE(event.Raise(1));

    Tray yes{true}, no{false};
    event.Add(&yes, &Tray::Take);
    event.Add(&no, &Tray::Take);
    // Both trays are asked, and the later one decides: false while no is last, true once only yes
    // is left. The earlier offer of 1 reached nobody, so the sums are 10 and 5.
    EXPECT_FALSE(event(5));
    event.Remove(&no, &Tray::Take);
    EXPECT_TRUE(event(5));
    EXPECT_EQ(yes.offered, 10);
    EXPECT_EQ(no.offered, 5);
}

struct PanelBase {
    int calls = 0;
    void OnLanguage() { ++calls; }
};
// The virtual destructor and the field give this base a size, so that PanelBase lies behind it in
// Panel.
struct Sibling {
    virtual ~Sibling() = default;
    int pad = 0;
};
// The inherited part does not start at the object's address.
struct Panel : Sibling, PanelBase {};

TEST(MulticastEvent, ADerivedSubscriberAddsAndRemovesAnInheritedMethod) {
    MulticastEvent<void()> event;
    Panel panel;
    event.Add(&panel, &PanelBase::OnLanguage);
    event.Raise();
    EXPECT_EQ(panel.calls, 1);
    // Added through a Panel pointer and removed through a PanelBase pointer, which holds a
    // different address. The two match only if the event compares the target as the method's own
    // class sees it.
    EXPECT_TRUE(event.Remove(static_cast<PanelBase*>(&panel), &PanelBase::OnLanguage));
    EXPECT_TRUE(event.Empty());
}

int gFreeCalls = 0;
void FreeHandler() { ++gFreeCalls; }

TEST(MulticastEvent, FreeFunctionsAreAddedAndRemovedLikeMethods) {
    // The counter is global and outlives the test, so a repeated run in the same process would
    // start from the old count.
    gFreeCalls = 0;
    MulticastEvent<void()> event;
    event.Add(&FreeHandler);
    event.Add(&FreeHandler);
    event.Raise();
    EXPECT_TRUE(event.Remove(&FreeHandler));
    event.Raise();
    // Two calls in the first raise and one after the removal.
    EXPECT_EQ(gFreeCalls, 3);
}

}  // namespace
}  // namespace GameMain::Runtime
