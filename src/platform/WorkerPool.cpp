#include "platform/WorkerPool.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace tess {
namespace {

struct Pool {
    std::mutex mutex;
    std::condition_variable wake; // a new batch
    std::condition_variable idle; // a batch finished
    std::vector<std::thread> threads;
    uint64_t generation = 0;
    int count = 0;   // jobs in the current batch
    int running = 0; // of them not yet returned
    std::function<void(int)> job;
};

// Never destroyed: its threads wait for work until the process ends.
Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

// Worker i takes job i of every batch that has more than i jobs.
void Work(int i, uint64_t seen) {
    Pool& p = ThePool();
    std::unique_lock<std::mutex> lock(p.mutex);
    for (;;) {
        p.wake.wait(lock, [&] { return p.generation != seen; });
        seen = p.generation;
        if (i >= p.count) continue;
        // The batch's job stays put until every job has returned.
        const std::function<void(int)>& job = p.job;
        lock.unlock();
        job(i);
        lock.lock();
        if (--p.running == 0) p.idle.notify_all();
    }
}

} // namespace

void WorkerPool::Dispatch(int count, std::function<void(int)> job) {
    if (count <= 0) return;
    Pool& p = ThePool();
    {
        std::unique_lock<std::mutex> lock(p.mutex);
        p.idle.wait(lock, [&] { return p.running == 0; });
        while (p.threads.size() < static_cast<size_t>(count))
            p.threads.emplace_back(&Work, static_cast<int>(p.threads.size()), p.generation);
        p.job = std::move(job);
        p.count = count;
        p.running = count;
        ++p.generation;
    }
    p.wake.notify_all();
}

void WorkerPool::Wait() {
    Pool& p = ThePool();
    std::unique_lock<std::mutex> lock(p.mutex);
    p.idle.wait(lock, [&] { return p.running == 0; });
}

size_t WorkerPool::Size() {
    Pool& p = ThePool();
    std::lock_guard<std::mutex> lock(p.mutex);
    return p.threads.size();
}

} // namespace tess
