/*
 * Tests three separate parts of the engine core: raising events, a queue filled by several
 * threads, and random streams replayed from a seed. The event tests record calls in local vectors
 * and counters, so the expected values show which listeners ran and in what order. The random
 * replay test works through a global seed and named streams, so its draws mean something only
 * relative to the last SetSeed call.
 */
#include "engine/core/Event.h"
#include "engine/core/LockedQueue.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace engine;

TEST(EventTest, ListenersMayRemoveThemselvesAndOthersWhileRaised) {
    Event<int> ev;
    std::vector<std::string> calls;
    Event<int>::Id second = 0;
    Event<int>::Id first = ev.Add([&](int) {
        calls.push_back("first");
        ev.Remove(first);
    });
    second = ev.Add([&](int) {
        calls.push_back("second");
        // Counts on Add giving out consecutive ids: the next listener added gets second + 1. The
        // ids are captured by reference since they are assigned only once Add has returned.
        ev.Remove(second + 1);  // removes the third before it runs
    });
    ev.Add([&](int) { calls.push_back("third"); });
    ev.Add([&](int v) {
        calls.push_back("fourth" + std::to_string(v));
        ev.Add([&](int) { calls.push_back("added"); });  // waits for the next raise
    });
    ev.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "fourth1"}));
    calls.clear();
    ev.Invoke(2);
    // The fourth listener adds another one on this raise too, but only the one added during the
    // first raise is called.
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "fourth2", "added"}));
}

TEST(EventTest, RemoveOwnerDropsEveryListenerOfThatOwner) {
    Event<> ev;
    int a = 0, b = 0;
    int ownerA, ownerB;
    ev.Add([&] { ++a; }, &ownerA);
    ev.Add([&] { ++a; }, &ownerA);
    ev.Add([&] { ++b; }, &ownerB);
    ev.RemoveOwner(&ownerA);
    ev();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(ev.Count(), 1u);
}

TEST(LockedQueueTest, KeepsPushOrderPerThreadAcrossThreads) {
    LockedQueue<std::pair<int, int>> q;
    constexpr int kThreads = 4, kPerThread = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&q, t] {
            for (int i = 0; i < kPerThread; ++i) q.Push({t, i});
        });
    std::vector<std::pair<int, int>> drained;
    while (drained.size() < size_t(kThreads * kPerThread)) {
        auto batch = q.TakeAll();
        drained.insert(drained.end(), batch.begin(), batch.end());
    }
    for (auto& th : threads) th.join();
    std::vector<int> next(kThreads, 0);
    // Threads may interleave freely; next[t] holds the index due from thread t, so a lost,
    // repeated or swapped item fails here.
    for (auto [t, i] : drained) {
        ASSERT_EQ(i, next[t]) << "thread " << t << " out of order";
        ++next[t];
    }
}

TEST(RandomTest, StreamsReplayFromSeedIndependentlyOfEachOther) {
    Random::SetSeed(42);
    auto& shots = Random::Stream("shots");
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(shots.Range(0, 6));
    Random::SetSeed(42);
    auto& noise = Random::Stream("noise");
    for (int i = 0; i < 100; ++i) noise.NextU64();  // another stream's draws change nothing
    std::vector<int> second;
    for (int i = 0; i < 20; ++i) second.push_back(Random::Stream("shots").Range(0, 6));
    EXPECT_EQ(first, second);
    Random::SetSeed(43);
    std::vector<int> third;
    for (int i = 0; i < 20; ++i) third.push_back(Random::Stream("shots").Range(0, 6));
    EXPECT_NE(first, third);
}

TEST(RandomTest, RangesStayInBoundsAndCoverThem) {
    RandomStream r(7);
    std::vector<int> seen(5, 0);
    for (int i = 0; i < 5000; ++i) {
        int v = r.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        ++seen[v + 2];
        float f = r.Range(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.5f);
        float u = r.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
    }
    // 5000 draws over five values average 1000 apiece, so 800 leaves room for chance while
    // catching a skewed range.
    for (int n : seen) EXPECT_GT(n, 800);
    // An empty range gives its lower bound.
    EXPECT_EQ(r.Range(4, 4), 4);
}
