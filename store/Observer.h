#pragma once
#include <list>

namespace dorvane {

class ObserverRegistry;

class Observer {
public:
    virtual ~Observer() = default;
    virtual void OnNotify(ObserverRegistry* registry) = 0;
};

// Keeps observers (not owned) in registration order and calls each of them
// when asked. An observer that adds or removes observers from inside
// OnNotify is safe: one removed during a notification is not called after
// its removal, and one added is called from the next notification on.
class ObserverRegistry {
public:
    virtual ~ObserverRegistry();
    virtual void AddObserver(Observer* observer);
    virtual void RemoveObserver(Observer* observer);
    virtual void NotifyObservers();

private:
    std::list<Observer*> mObservers;
    // Bumped on every removal so a running notification re-checks its copy.
    unsigned long mRemovals = 0;
};

// The member object through which a class observes without deriving from
// Observer itself: it forwards OnNotify to its owner's method.
template <class Owner>
class ForwardingObserver : public Observer {
public:
    using Handler = void (Owner::*)(ObserverRegistry*);
    ForwardingObserver(Owner* owner, Handler handler) : mOwner(owner), mHandler(handler) {}
    void OnNotify(ObserverRegistry* registry) override { (mOwner->*mHandler)(registry); }

private:
    Owner* mOwner;
    Handler mHandler;
};

}  // namespace dorvane
