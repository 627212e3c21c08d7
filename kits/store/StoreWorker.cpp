/*
 * Runs posted jobs one at a time, in order, on a single thread. mutex_ guards the queue and both
 * flags; wake_ tells Run of work or a stop, idle_ tells WaitIdle that nothing is queued or
 * running.
 */
#include "kits/store/StoreWorker.h"

#include "engine/core/Log.h"

#include <exception>

namespace kits {

StoreWorker::StoreWorker() : thread_([this] { Run(); }) {}

StoreWorker::~StoreWorker() { Stop(); }

void StoreWorker::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void StoreWorker::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void StoreWorker::Stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ && !thread_.joinable()) return;
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void StoreWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // stopping_ ends the loop only once the queue is empty, so jobs accepted before Stop still
        // run.
        if (jobs_.empty()) {
            if (stopping_) break;
            continue;
        }
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // Unlocked while the job runs, so a job may itself call Post; busy_ keeps WaitIdle waiting
        // meanwhile.
        lock.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            engine::Log::Error("store: a job failed: {}", e.what());
        } catch (...) {
            engine::Log::Error("store: a job failed");
        }
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
}

}  // namespace kits
