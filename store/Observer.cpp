#include "store/Observer.h"

#include <algorithm>
#include <vector>

namespace dorvane {

ObserverRegistry::~ObserverRegistry() = default;

void ObserverRegistry::AddObserver(Observer* observer) { mObservers.push_back(observer); }

void ObserverRegistry::RemoveObserver(Observer* observer) {
    auto it = std::find(mObservers.begin(), mObservers.end(), observer);
    if (it == mObservers.end()) return;
    mObservers.erase(it);
    ++mRemovals;
}

void ObserverRegistry::NotifyObservers() {
    // Walk a snapshot: the list may change under us. An observer registered
    // twice appears twice in the snapshot, so each copy still counts.
    const std::vector<Observer*> snapshot(mObservers.begin(), mObservers.end());
    const unsigned long removalsAtStart = mRemovals;
    for (size_t i = 0; i < snapshot.size(); ++i) {
        Observer* observer = snapshot[i];
        if (mRemovals != removalsAtStart) {
            // Something was removed: call this entry only while the live list
            // still holds as many copies of it as the snapshot has up to here.
            const auto live = std::count(mObservers.begin(), mObservers.end(), observer);
            const auto seen = std::count(snapshot.begin(), snapshot.begin() + i + 1, observer);
            if (seen > live) continue;
        }
        observer->OnNotify(this);
    }
}

}  // namespace dorvane
