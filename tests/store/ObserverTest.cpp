/*
 * Checks that an ObserverRegistry calls its observers in the order they were added, once per
 * entry, passing itself to each. Observers may add or remove entries while a notification is under
 * way. Recorder appends its name to a shared log and may run an extra action during its call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "store/Observer.h"

using namespace dorvane;

namespace {
struct Recorder : Observer {
    Recorder(std::string name, std::string* log) : name(std::move(name)), log(log) {}
    void OnNotify(ObserverRegistry* registry) override {
        *log += name;
        lastRegistry = registry;
        if (action) action();
    }
    std::string name;
    std::string* log;
    ObserverRegistry* lastRegistry = nullptr;
    std::function<void()> action;
};
}  // namespace

TEST(ObserverRegistry, OrderDuplicatesAndRemoval) {
    std::string log;
    ObserverRegistry registry;
    // Notifying an empty registry calls nothing.
    registry.NotifyObservers();
    EXPECT_EQ(log, "");

    Recorder a("a", &log), b("b", &log), c("c", &log);
    registry.AddObserver(&a);
    registry.AddObserver(&b);
    // The same observer may be added twice and is then called twice.
    registry.AddObserver(&a);
    registry.NotifyObservers();
    EXPECT_EQ(log, "aba");
    EXPECT_EQ(a.lastRegistry, &registry);

    log.clear();
    registry.RemoveObserver(&a);  // the first copy only
    registry.RemoveObserver(&c);  // never added: nothing happens
    registry.NotifyObservers();
    EXPECT_EQ(log, "ba");
}

TEST(ObserverRegistry, ObserversMayChangeTheListWhileNotified) {
    std::string log;
    ObserverRegistry registry;
    Recorder a("a", &log), b("b", &log), c("c", &log), d("d", &log);
    registry.AddObserver(&a);
    registry.AddObserver(&b);
    registry.AddObserver(&c);
    // a removes c (not yet called) and itself, and registers d.
    a.action = [&] {
        registry.RemoveObserver(&c);
        registry.RemoveObserver(&a);
        registry.AddObserver(&d);
    };
    registry.NotifyObservers();
    // c is skipped because it was removed before its turn. d, added during the pass, is first
    // called on the next one.
    EXPECT_EQ(log, "ab");

    log.clear();
    registry.NotifyObservers();
    EXPECT_EQ(log, "bd");
}

TEST(ObserverRegistry, ForwardingObserverCallsItsOwner) {
    struct Owner {
        int calls = 0;
        ObserverRegistry* from = nullptr;
        void Changed(ObserverRegistry* r) { ++calls; from = r; }
    } owner;
    // The notification becomes a call of the given member function on its owner, with the registry
    // passed through.
    ForwardingObserver<Owner> observer(&owner, &Owner::Changed);
    ObserverRegistry registry;
    registry.AddObserver(&observer);
    registry.NotifyObservers();
    EXPECT_EQ(owner.calls, 1);
    EXPECT_EQ(owner.from, &registry);
}
