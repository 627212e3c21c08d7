#pragma once
// One worker thread that runs the store's jobs in order, so results reach the game from another
// thread as a phone's store delivers them. WaitIdle blocks until every job posted so far has run
// (tests join the worker this way instead of sleeping).

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace kits {

class StoreWorker {
public:
    StoreWorker();
    ~StoreWorker();
    StoreWorker(const StoreWorker&) = delete;
    StoreWorker& operator=(const StoreWorker&) = delete;

    void Post(std::function<void()> job);
    void WaitIdle();
    // Runs what is queued, then ends the thread; later posts are dropped.
    void Stop();

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace kits
